// The brain's whole mind through the game's save: what it knew of enemies
// and noises comes back as it was when saved, whatever the brain learnt
// after, delayed reactions never come back, and the objects the brain is
// told about when they go are exactly the ones it loaded.
#include <gtest/gtest.h>

#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace ai_task_test {
namespace {

// The hearing's kind for steps and other suspicious sounds.
constexpr int kSuspiciousNoise = 12;

class AIControllerSaveTest : public AITaskTest {
 protected:
  void SetUp() override {
    AITaskTest::SetUp();
    ASSERT_TRUE(LoadPeople({"Walker", "Stranger"}));
    stranger = Person("Stranger");
    ASSERT_TRUE(stranger && Brain());
    Person("Walker")->SetConflictSide(static_cast<int>(EConflictSide::_PRO_PLAYER));
    stranger->SetConflictSide(static_cast<int>(EConflictSide::_COUNTER_PLAYER));
  }
  static size_t Pairs(const IGSObject* object, const IGSObject* watcher) {
    return GetScriptManager()->CountGuardedPairs(object, watcher);
  }
  void Save() { ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk); }
  void Load() { ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk); }
  // What the brain learns of the stranger: his steps, a shot of his still to
  // be reacted to, and him as the enemy it fights.
  void LearnOfStranger(AIController* brain) {
    brain->OnNoise(stranger, 1.0f, kSuspiciousNoise, false);
    brain->RegisterSeenPawn(stranger, static_cast<float>(brain->GetTime()));
    brain->SetActiveEnemy(stranger);
    brain->AddPendingReaction(stranger, 1.0f, kSuspiciousNoise);
  }

  NewAI* stranger = nullptr;
  SgMemory image;
};

TEST_F(AIControllerSaveTest, ABrainSavedKnowingNothingLoadsKnowingNothingWhatItLearntAfterTheSave) {
  AIController* brain = Brain();
  ASSERT_EQ(brain->GetLastNoisePos(), nullptr);
  ASSERT_EQ(brain->GetEnemyRecordCount(), 0u);
  Save();
  LearnOfStranger(brain);
  ASSERT_NE(brain->GetLastNoisePos(), nullptr) << "the steps were heard";
  ASSERT_EQ(brain->GetActiveEnemy(), stranger);
  ASSERT_EQ(Pairs(stranger, brain), 2u) << "the enemy and the delayed reaction are both guarded";
  Load();
  brain = Brain();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->GetLastNoisePos(), nullptr) << "no noise was known when saved";
  EXPECT_EQ(brain->GetEnemyRecordCount(), 0u);
  EXPECT_EQ(brain->GetActiveEnemy(), nullptr);
  EXPECT_EQ(brain->GetPendingReactionCount(), 0u);
  EXPECT_EQ(Pairs(stranger, brain), 0u) << "nothing the brain held before the load stays guarded";
  std::string line;
  brain->DescribeState(line);
  EXPECT_NE(line.find(" enemies 0 friends 0"), std::string::npos) << line;
}

TEST_F(AIControllerSaveTest, ABrainSavedMidFightLoadsItsEnemyAndTheNoiseButNoDelayedReaction) {
  AIController* brain = Brain();
  LearnOfStranger(brain);
  const vec3 heard = *brain->GetLastNoisePos();
  const size_t records = brain->GetEnemyRecordCount();
  ASSERT_EQ(records, 1u) << "the stranger is of the other side";
  ASSERT_EQ(brain->GetPendingReactionCount(), 1u);
  Save();
  brain->SetActiveEnemy(nullptr);
  Load();
  brain = Brain();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->GetActiveEnemy(), stranger);
  EXPECT_EQ(brain->GetEnemyRecordCount(), records);
  ASSERT_NE(brain->GetLastNoisePos(), nullptr);
  EXPECT_EQ(*brain->GetLastNoisePos(), heard);
  EXPECT_EQ(brain->GetPendingReactionCount(), 0u) << "delayed reactions are not kept";
  EXPECT_EQ(Pairs(stranger, brain), 1u) << "the loaded enemy alone is guarded, once";
}

}  // namespace
}  // namespace ai_task_test
