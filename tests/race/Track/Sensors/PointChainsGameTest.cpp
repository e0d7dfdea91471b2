// Force and bend point chains in a booted race level: inert in the game,
// gathered by their manager, and linked by the editor as the designer adds,
// copies and deletes points.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/editor_notices.h"
#include "race/Track/Sensors/PointChains.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// Boots a level with a three-point bend chain, a two-point force chain and a force manager, then
// reads the links between the points. One test looks at them as a running game leaves them. The
// other two switch the editor flag on after the boot, send delete, clone and add notices, and
// check the link fields of the points next to the change. The flag outlives the fixture, so the
// teardown has to put it back.
class PointChainsGameTest : public RaceCarFixture {
 protected:
  // Also runs after a failed ASSERT has left the test body early, so the editor flag cannot stay
  // on for the next test.
  void TearDown() override {
    IGame::SetGameInEditor(false);
    RaceCarFixture::TearDown();
  }
  // The bend points name both neighbours, while Force1 names Force2 and nothing points back.
  bool BootChains() {
    const std::string objects =
        "!ref(s, s)\n"
        "object(\"PerfectBendPoint\", \"Bend1\") {\n  position([1000, 0, 1000])\n  ref(\"m_Next\", \"Bend2\")\n}\n"
        "object(\"PerfectBendPoint\", \"Bend2\") {\n  position([2000, 0, 1000])\n  ref(\"m_Prev\", \"Bend1\")\n"
        "  ref(\"m_Next\", \"Bend3\")\n}\n"
        "object(\"PerfectBendPoint\", \"Bend3\") {\n  position([3000, 0, 1000])\n  ref(\"m_Prev\", \"Bend2\")\n}\n"
        "object(\"AdditionalForcePoint\", \"Force1\") {\n  position([1000, 0, 3000])\n  ref(\"m_Next\", \"Force2\")\n}\n"
        "object(\"AdditionalForcePoint\", \"Force2\") {\n  position([2000, 0, 3000])\n}\n"
        "object(\"AdditionalForcePointsManager\", \"Forces\")\n";
    return Boot(1, objects) != nullptr;
  }
  // Gives null for an unknown name and for an object of another class alike. Module() is used
  // unchecked, so this needs a successful boot first.
  template <typename T>
  static T* Named(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
};

TEST_F(PointChainsGameTest, InTheGameThePointsAreInertAndTheManagerHoldsTheForcePoints) {
  ASSERT_TRUE(BootChains());
  EXPECT_FALSE(Named<PerfectBendPoint>("Bend2")->IsActiveOnModule());
  auto* manager = Named<AdditionalForcePointsManager>("Forces");
  ASSERT_NE(manager, nullptr);
  const std::vector<AdditionalForcePoint*> expected = {Named<AdditionalForcePoint>("Force1"),
                                                       Named<AdditionalForcePoint>("Force2")};
  // Order counts in this comparison: Force1 has to come before Force2, as in the level file.
  EXPECT_EQ(manager->GetPoints(), expected);
  // The editor's notices do not reach a game.
  EXPECT_EQ(engine::EditorCloneObject(expected[0], false, "Copy"), nullptr);
}

TEST_F(PointChainsGameTest, DeletingTheMiddleBendPointRelinksItsNeighboursBothWays) {
  ASSERT_TRUE(BootChains());
  // Switched on only after the boot, so the level itself is loaded as in the game.
  IGame::SetGameInEditor(true);
  auto* first = Named<PerfectBendPoint>("Bend1");
  auto* last = Named<PerfectBendPoint>("Bend3");
  engine::EditorDeleteObject(Named<PerfectBendPoint>("Bend2"));
  EXPECT_EQ(Module()->GetObjectByName("Bend2"), nullptr);
  EXPECT_EQ(first->m_Next, last);
  EXPECT_EQ(last->m_Prev, first);
  // The mark is checked on the point that holds the rewritten link: m_Next in Bend1, m_Prev in
  // Bend3.
  EXPECT_TRUE(first->IsEditorAttributeMarkedToSave("m_Next"));
  EXPECT_TRUE(last->IsEditorAttributeMarkedToSave("m_Prev"));
  // Deleting the end leaves the chain ending one point earlier.
  engine::EditorDeleteObject(last);
  EXPECT_EQ(first->m_Next, nullptr);
}

TEST_F(PointChainsGameTest, CopiesAndAdditionsExtendTheChains) {
  ASSERT_TRUE(BootChains());
  IGame::SetGameInEditor(true);
  auto* force = Named<AdditionalForcePoint>("Force1");
  auto* forceCopy = dynamic_cast<AdditionalForcePoint*>(engine::EditorCloneObject(force, false, "Force1b"));
  ASSERT_NE(forceCopy, nullptr);
  // A force point keeps a list of successors, so the copy is appended behind Force2 and the chain
  // forks. A bend point has a single m_Next, which is why the bend half below copies the chain's
  // last point.
  const std::vector<AdditionalForcePoint*> successors = {Named<AdditionalForcePoint>("Force2"), forceCopy};
  EXPECT_EQ(std::vector<AdditionalForcePoint*>(force->m_Next.begin(), force->m_Next.end()), successors);
  EXPECT_TRUE(forceCopy->m_Next.empty()) << "the copy starts with no successors";

  auto* bend = Named<PerfectBendPoint>("Bend3");
  auto* bendCopy = dynamic_cast<PerfectBendPoint*>(engine::EditorCloneObject(bend, false, "Bend4"));
  ASSERT_NE(bendCopy, nullptr);
  EXPECT_EQ(bend->m_Next, bendCopy);
  EXPECT_EQ(Named<PerfectBendPoint>("Bend2")->m_Next, bend) << "the rest of the chain stays";
  EXPECT_EQ(bendCopy->m_Prev, bend);

  auto* added = dynamic_cast<PerfectBendPoint*>(
      engine::EditorAddObject(bendCopy, &PerfectBendPoint::s_RTTI, "Bend5", false));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(bendCopy->m_Next, added) << "placed beside the selected point, it follows it";
  EXPECT_EQ(added->m_Prev, bendCopy);
}

}  // namespace
}  // namespace kelvo_test
