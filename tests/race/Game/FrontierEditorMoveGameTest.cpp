// The move scenario's batches, planned afresh for the sheriff on his round:
// the walk as placed, the jump-over run, a walk to a free position of the
// move, and the rest at a waypoint a level script sent him to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Object/Marker.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace editor_move {

constexpr int kSpeedWalk = 4;
constexpr int kSpeedHideoutRun = 6;

class FrontierEditorMoveGameTest : public FrontierGameFixture {
 protected:
  void SetUp() override {
    FrontierGameFixture::SetUp();
    BootFrontier(2);
    sheriff = Find<NewAI>("Sheriff");
    ASSERT_NE(sheriff, nullptr);
    brain = sheriff->GetBrain();
    ASSERT_NE(brain, nullptr);
    for (int frame = 0; frame < 600 && !brain->GetCurrScenario(); ++frame) Frames(1);
    ASSERT_NE(brain->GetCurrScenario(), nullptr);
    ASSERT_STREQ(brain->GetCurrScenario()->GetShortName(), "EM") << "the move scenario walks his round";
    move = dynamic_cast<mt_Move*>(brain->GetCurrActivity());
    ASSERT_NE(move, nullptr);
  }

  // One batch, planned with nothing else queued: each task's class and
  // whether it is kept past the batch's end.
  struct Step {
    std::string name;
    bool kept;
  };
  std::vector<Step> Plan() {
    brain->ClearTasks(0);
    // What the clearing keeps of the last batch is not this one's.
    first = brain->GetTasks().Size();
    dynamic_cast<Scenario*>(brain->GetCurrScenario())->Perform(brain);
    std::vector<Step> steps;
    for (int i = first; i < brain->GetTasks().Size(); ++i) {
      Task* task = brain->GetTasks().At(i);
      steps.push_back({task->GetRTTI()->GetClassNameA(), task->IsKept()});
    }
    return steps;
  }
  template <class T>
  T* Queued(int skip = 0) {
    for (int i = first; i < brain->GetTasks().Size(); ++i)
      if (auto* task = dynamic_cast<T*>(brain->GetTasks().At(i)); task && skip-- == 0) return task;
    return nullptr;
  }
  // Whether the queued walk goes to `to`.
  bool WalksTo(const vec3& to) {
    auto* walk = Queued<TaskGoToPos>();
    return walk && (walk->GetDestination() - to).Length() < 1.0f;
  }
  vec3 Waypoint() const { return sheriff->GetCurrentWaypoint()->GetWaypointPosition(); }
  static const Step* StepNamed(const std::vector<Step>& steps, const char* name) {
    for (const Step& step : steps)
      if (step.name == name) return &step;
    return nullptr;
  }
  // The step that ends the activity: the last before the batch's terminator.
  static std::string Ending(const std::vector<Step>& steps) {
    return steps.size() < 2 ? "none" : steps[steps.size() - 2].name;
  }

  NewAI* sheriff = nullptr;
  AIController* brain = nullptr;
  mt_Move* move = nullptr;
  int first = 0;
};

TEST_F(FrontierEditorMoveGameTest, AsPlacedHeWalksToHisWaypointAndEndsTheLegOnlyWithinItsRadius) {
  const std::vector<Step> steps = Plan();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back().name, "TaskTerminator");
  EXPECT_TRUE(WalksTo(Waypoint()));
  EXPECT_FALSE(StepNamed(steps, "TaskGoToPos")->kept);
  EXPECT_EQ(Ending(steps), "TaskConditionalAddTask");
  auto* pace = Queued<TaskMotionStateChange>();
  ASSERT_NE(pace, nullptr);
  EXPECT_EQ(pace->m_Kind, kSpeedWalk) << "his round is walked";
  // A forced pace wins over the move's own.
  sheriff->SetForcedMoveSpeed(kSpeedHideoutRun);
  Plan();
  ASSERT_NE(Queued<TaskMotionStateChange>(), nullptr);
  EXPECT_EQ(Queued<TaskMotionStateChange>()->m_Kind, kSpeedHideoutRun);
}

TEST_F(FrontierEditorMoveGameTest, JumpingOverHeRunsAKeptWalkAndEndsTheLegUnconditionally) {
  move->bJumpOver = true;
  const std::vector<Step> steps = Plan();
  ASSERT_NE(Queued<TaskMotionStateChange>(), nullptr);
  EXPECT_EQ(Queued<TaskMotionStateChange>()->m_Kind, kSpeedHideoutRun);
  const Step* walk = StepNamed(steps, "TaskGoToPos");
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->kept) << "the run survives the batch's end";
  EXPECT_EQ(Ending(steps), "TaskEditorActivityEnd");
  EXPECT_TRUE(StepNamed(steps, "TaskEditorActivityEnd")->kept);
}

TEST_F(FrontierEditorMoveGameTest, AFreePositionOfTheMoveIsHeldByHimAndAHeldOneIsPassedOver) {
  auto* post = dynamic_cast<Marker*>(Module()->CreateObjectUncreated(&Marker::s_RTTI, "SheriffsPost"));
  auto* other = dynamic_cast<Marker*>(Module()->CreateObjectUncreated(&Marker::s_RTTI, "SheriffsOtherPost"));
  ASSERT_TRUE(post && other);
  post->SetWorldPosition(sheriff->GetWorldPosition() + vec3(300.0f, 0.0f, 0.0f));
  other->SetWorldPosition(sheriff->GetWorldPosition() + vec3(900.0f, 0.0f, 0.0f));
  post->CompleteCreation(true);
  other->CompleteCreation(true);
  move->m_Positions.push_back(other);
  move->m_Positions.push_back(post);
  move->OnPostCreate();
  ASSERT_TRUE(move->IsPositionFree(post));

  std::vector<Step> steps = Plan();
  EXPECT_TRUE(WalksTo(post->GetWorldPosition())) << "the nearer free position";
  EXPECT_FALSE(move->IsPositionFree(post)) << "he holds it now";
  EXPECT_EQ(Ending(steps), "TaskEditorActivityEnd") << "a position ends the leg on arrival, radius or not";
  // Held by a live townsman, the near one is passed over for the far one.
  NewAI* banker = Find<NewAI>("Banker");
  ASSERT_NE(banker, nullptr);
  move->OnPostCreate();
  ASSERT_TRUE(move->HoldPosition(post, banker));
  Plan();
  EXPECT_TRUE(WalksTo(other->GetWorldPosition()));
  // With both held, he walks to his waypoint.
  ASSERT_TRUE(move->HoldPosition(other, banker));
  steps = Plan();
  EXPECT_TRUE(WalksTo(Waypoint()));
  EXPECT_EQ(Ending(steps), "TaskConditionalAddTask");
}

TEST_F(FrontierEditorMoveGameTest, AtTheWaypointALevelScriptSentHimToHeRestsAndTheLegEnds) {
  NewAIData* data = sheriff->GetAIData();
  ASSERT_NE(data, nullptr);
  data->MoveTargetObject = dynamic_cast<IGSObject*>(sheriff->GetCurrentWaypoint());
  const std::vector<Step> steps = Plan();
  std::vector<std::string> names;
  for (const Step& step : steps) names.push_back(step.name);
  EXPECT_EQ(names, (std::vector<std::string>{"TaskGoToFinished", "TaskWait", "TaskEditorActivityEnd", "TaskTerminator"}));
}

}  // namespace editor_move
}  // namespace frontier_test
