// Where the armed storekeeper of the bundled Frontier would lean out past a
// cover at a fight node made at run time out on the open ground: how high
// the cover must stand, which side of it hides her, the second's rest
// between two searches, and the enemies that spoil a lean.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/LeanPositions.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "tests/race/Game/StorekeeperFirePlanFixture.h"

namespace frontier_lean_positions_test {
namespace {

// 3 m long, 80 cm deep and 110 cm high before scaling, its long side across
// the enemy's line.
constexpr float kBalesHeight = 110.0f;

class FrontierLeanPositionsGameTest : public frontier_test::StorekeeperFirePlanFixture {
 protected:
  // A stack of bales at `at` under a node behind it (east), the enemy
  // `enemyDistance` west of the node; she holds the node.
  void SetUpCover(const vec3& at, float enemyDistance) {
    ArmHer();
    cover = dynamic_cast<ModelObject*>(Module()->CreateObjectUncreated(&ModelObject::s_RTTI, "LeanCover"));
    ASSERT_NE(cover, nullptr);
    cover->m_sMeshName = "frontier_hay_bales.msh";
    cover->SetWorldPosition(at);
    cover->CompleteCreation(true);
    node = dynamic_cast<FightNode*>(Module()->CreateObjectUncreated(&FightNode::s_RTTI, "LeanNode"));
    ASSERT_NE(node, nullptr);
    node->SetWorldPosition(at + vec3(150, 0, 0));
    node->CompleteCreation(true);
    node->AddHideout(cover);
    ASSERT_TRUE(node->HasHideouts());
    Body()->SetWorldPosition(node->GetWorldPosition());
    enemy = node->GetWorldPosition() - vec3(enemyDistance, 0, 0);
    Drifter()->SetWorldPosition(enemy);
    Brain()->SetActiveEnemy(Drifter());
    Brain()->GetFightData()->SetFightNode(node);
    Frames(2);
  }
  void SetCoverHeight(float height) { cover->SetLocalScale(vec3(1.0f, height / kBalesHeight, 1.0f)); }
  // A search as from scratch: the last one's second is over.
  std::vector<LeanRecord> Search() {
    Brain()->GetFightData()->m_LeanNode = nullptr;
    std::vector<LeanRecord> out;
    FindLeanPositions(Brain(), node, enemy, out);
    return out;
  }
  const FightData::Lean* Chosen() const { return Brain()->GetFightData()->GetChosenLean(); }

  ModelObject* cover = nullptr;
  FightNode* node = nullptr;
  vec3 enemy;
};

const vec3 kOpenGround(23000, 0, 30000);

// Too low a cover hides nothing; from 90 she crouches behind it, from 190
// she stands. Each spot is behind the cover's far side, beside one of the
// two corners the enemy sees, out of the enemy's sight past that corner,
// and looks back through the cover at him.
TEST_F(FrontierLeanPositionsGameTest, CoverHeightGivesNoLeanACrouchedOneOrAStandingOne) {
  SetUpCover(kOpenGround, 1000);
  struct Case {
    float height;
    int records;
    int stance;
  } cases[] = {{89, 0, -1}, {90, 2, 0}, {189, 2, 0}, {190, 2, 1}, {260, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cover " << c.height << " high");
    SetCoverHeight(c.height);
    const std::vector<LeanRecord> found = Search();
    ASSERT_EQ(static_cast<int>(found.size()), c.records);
    EXPECT_EQ(Chosen() != nullptr, c.records > 0);
    for (const LeanRecord& record : found) {
      EXPECT_EQ(record.stance, c.stance);
      EXPECT_GT(record.position.x, kOpenGround.x + 40.0f) << "behind the far side";
      EXPECT_LT(std::fabs(record.position.z - kOpenGround.z), 150.0f) << "within the cover's length";
      EXPECT_GT(std::fabs(record.position.z - kOpenGround.z), 20.0f) << "beside a corner, not the middle";
      EXPECT_NEAR(record.direction.x, 1.0f, 1e-3f) << "out from the far side; she looks back west";
    }
    if (c.records == 2) {
      EXPECT_LT((found[0].position.z - kOpenGround.z) * (found[1].position.z - kOpenGround.z), 0.0f) << "one each side";
    }
  }
}

// Asked again within a second for the same node, the search keeps its
// answer even when the enemy moved round to the side; a second on it looks
// again and leans past the corners the enemy sees from there.
TEST_F(FrontierLeanPositionsGameTest, ASecondSearchWithinASecondChangesNothing) {
  SetUpCover(kOpenGround, 1000);
  SetCoverHeight(110);
  std::vector<LeanRecord> out = Search();
  ASSERT_EQ(out.size(), 2u);
  const std::vector<LeanRecord> before = out;
  const vec3 chosen = Chosen()->first;
  const float searched = Brain()->GetFightData()->m_fLeanTime;
  const vec3 aside = node->GetWorldPosition() + vec3(-700, 0, 900);
  Brain()->GetFightData()->m_fLeanTime -= 0.99f;
  FindLeanPositions(Brain(), node, aside, out);
  ASSERT_NE(Chosen(), nullptr) << "kept from the last search";
  EXPECT_EQ(Chosen()->first, chosen);
  ASSERT_EQ(out.size(), before.size());
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].position, before[i].position) << i;
  EXPECT_EQ(Brain()->GetFightData()->m_fLeanTime, searched - 0.99f);
  // The search as if made a little over a second ago.
  Brain()->GetFightData()->m_fLeanTime -= 1.01f;
  FindLeanPositions(Brain(), node, aside, out);
  EXPECT_GT(Brain()->GetFightData()->m_fLeanTime, searched - 1.0f) << "a second on, it looks again";
  bool moved = out.size() != before.size();
  for (size_t i = 0; !moved && i < out.size(); ++i) moved = !(out[i].position == before[i].position);
  EXPECT_TRUE(moved) << "from the side the enemy sees other corners";
}

// No lean without cover or without an enemy; the chosen lean of the last
// search goes all the same.
TEST_F(FrontierLeanPositionsGameTest, NoCoverOrNoEnemyGivesNothing) {
  SetUpCover(kOpenGround, 1000);
  SetCoverHeight(110);
  ASSERT_EQ(Search().size(), 2u);
  ASSERT_NE(Chosen(), nullptr);
  node->RemoveHideout(cover);
  EXPECT_TRUE(Search().empty());
  EXPECT_EQ(Chosen(), nullptr);
  EXPECT_EQ(Brain()->GetFightData()->m_LeanRequestNode, node);
  node->AddHideout(cover);
  Brain()->SetActiveEnemy(nullptr);
  std::vector<LeanRecord> out{LeanRecord{}};
  FindLeanPositions(Brain(), node, enemy, out);
  EXPECT_TRUE(out.empty()) << "without an enemy the list is emptied";
  FindLeanPositions(Brain(), nullptr, enemy, out);
  EXPECT_EQ(Brain()->GetFightData()->m_LeanRequestNode, nullptr);
}

// The records' own helpers: a record made anew stands; the two pushes put
// it first or last.
TEST(LeanRecordTest, InitStandsTheRecordAndThePushesOrderTheList) {
  LeanRecord record;
  record.stance = 0;
  record.Init(1, 2, 3, 0, 0, 1);
  EXPECT_EQ(record.position, vec3(1, 2, 3));
  EXPECT_EQ(record.direction, vec3(0, 0, 1));
  EXPECT_EQ(record.stance, 1);
  std::vector<LeanRecord> list;
  LeanRecord other;
  other.Init(9, 9, 9, 1, 0, 0);
  PushBackLean(list, record);
  PushFrontLean(list, other);
  PushBackLean(list, other);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].position, vec3(9, 9, 9));
  EXPECT_EQ(list[1].position, vec3(1, 2, 3));
  EXPECT_EQ(list[2].position, vec3(9, 9, 9));
}

}  // namespace
}  // namespace frontier_lean_positions_test
