// A Frontier townsman's brain given the task to break the panes in front of
// him, booted as the program boots the level: the panes (damage receivers
// standing in for window glass) break on his clip's blow and only then,
// once whatever the clip does after; a townswoman, whose mesh has no such
// clip, breaks nothing; and a save before or after the blow, loaded into a
// fresh Frontier, breaks each pane exactly once.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskBreakPanes.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Props/Receivers/Receivers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_break_panes_test {
namespace {

// Exact health tells the number of blows: an untouched pane keeps 1000, a pane struck once is left
// with kOneBlow, and a further blow that took anything off would no longer match it. kOneBlow
// follows TaskBreakPanes::kDamage, so a change of the damage needs no change here.
constexpr float kPaneHealth = 1000.0f;
constexpr float kOneBlow = kPaneHealth - TaskBreakPanes::kDamage;

// Each test starts on a booted Frontier and makes its own panes there. The helpers look people and
// panes up by name in whichever level is running, so the same checks work before and after a load.
class FrontierBreakPanesGameTest : public ai_test::OvalRaceFixture {
 protected:
  // The save controller gets its manager only once the level has booted. The 600 frames then let
  // the level run on before a test gives anyone a task.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    ASSERT_NE(BootWithLevel("Frontier"), nullptr);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    Frames(600);
  }
  void TearDown() override {
    // The controller is a singleton and outlives the test, so it must let go of the engine's
    // manager before the base fixture tears down.
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  // Null when no level runs, when the name is unknown or when the object is of another type. Call
  // it again after a load: a pointer found before belongs to the destroyed level.
  template <typename T>
  static T* Find(const char* name) {
    const ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  static AIController* BrainOf(NewAI* ai) { return ai ? dynamic_cast<AIController*>(ai->GetAIControllerObject()) : nullptr; }
  // Takes the object's line from the world dump, or an empty string when there is none, in which a
  // search for a task finds nothing. It needs a running level.
  static std::string Line(const char* className, const char* name) {
    std::istringstream in(
        engine::world::DumpObjects(*engine::world::RunningLevel(), {engine::rtti::FindClassByName(className)}));
    // The closing quote is part of the key, so a name that merely begins with this one does not
    // match.
    const std::string key = std::string(className) + " \"" + name + "\"";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) return line;
    return "";
  }
  // Two panes at chest height a metre in front of the AI, a pace apart.
  std::vector<IGSObject*> PanesBefore(NewAI& ai) {
    // For a man at the origin facing +z the panes stand at z 100, height 120, and 40 to either
    // side, so 80 apart.
    const vec3 ahead = ai.GetWorldPosition() + ai.GetForwardVector() * 100.0f + vec3(0.0f, 120.0f, 0.0f);
    const vec3 side = ai.GetLeftVector() * 40.0f;
    return {MakePane("PaneLeft", ahead + side), MakePane("PaneRight", ahead - side)};
  }
  DamageReceiver* MakePane(const char* name, const vec3& at) {
    auto* pane = dynamic_cast<DamageReceiver*>(Module()->CreateObjectUncreated(&DamageReceiver::s_RTTI, name));
    if (!pane) return nullptr;
    pane->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    pane->CompleteCreation(true);
    // Set after creation is complete, so this value stands whatever creation left in the field.
    pane->fHealth = kPaneHealth;
    return pane;
  }
  // Left pane first, then right. A missing pane reads -1, which equals neither expected health, so
  // the comparison fails instead of crashing.
  static std::vector<float> PaneHealth() {
    std::vector<float> health;
    for (const char* name : {"PaneLeft", "PaneRight"}) {
      const auto* pane = Find<DamageReceiver>(name);
      health.push_back(pane ? pane->fHealth : -1.0f);
    }
    return health;
  }
  // Gives the AI the task as a scenario would and starts it.
  static void BreakPanes(NewAI& ai, const std::vector<IGSObject*>& panes) {
    AIController* brain = BrainOf(&ai);
    ASSERT_NE(brain, nullptr);
    // Appending only queues the task; PerformNextTask below takes it off the queue and starts it,
    // which is why the dump then shows "queue 0".
    brain->AppendTask(new TaskBreakPanes(panes));
    ASSERT_TRUE(brain->PerformNextTask());
  }
  void SaveAs(const char* name) {
    auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
    ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), name, nullptr, description, L"", nullptr), SgResult::kOk);
  }
  // Ends the running level before the save is loaded by its name, so what the tests find
  // afterwards comes from the load. Every object pointer taken earlier is dead from here on.
  void LoadIntoAFreshFrontier(const char* name) {
    g_pBrimelGame->DestroyActiveGameModule(false);
    Frames(1);
    BrimelGame::LoadLevel(name, nullptr);
    Frames(1);
    RunThroughLoadingScreen();
  }
};

TEST_F(FrontierBreakPanesGameTest, ATownsmanBreaksEachPaneOnHisBlowAndTheClipsSecondKnockBreaksNothing) {
  NewAI* bartender = Find<NewAI>("Bartender");
  ASSERT_NE(bartender, nullptr);
  EXPECT_FLOAT_EQ(bartender->GetSlotAnimLength(TaskBreakPanes::kAnimSlot), 1.6f) << "the townsman's clip";
  const std::vector<IGSObject*> panes = PanesBefore(*bartender);
  ASSERT_NE(panes[0], nullptr);
  ASSERT_NE(panes[1], nullptr);
  BreakPanes(*bartender, panes);
  EXPECT_STREQ(bartender->GetAnimName(), "A_BREAK_PANES");
  Frames(1);
  EXPECT_NE(Line("NewAIHuman", "Bartender").find(" task BreakPanes queue 0"), std::string::npos)
      << Line("NewAIHuman", "Bartender");

  // The checks bracket the clip's moments: 0.4 s is before the blow, 0.6 s after it, 1.1 s past
  // the second knock, and 1.7 s past the clip's end at 1.6 s.
  Seconds(0.4);
  EXPECT_EQ(PaneHealth(), std::vector<float>({kPaneHealth, kPaneHealth})) << "nothing breaks before the blow";
  Seconds(0.2);
  EXPECT_EQ(PaneHealth(), std::vector<float>({kOneBlow, kOneBlow}));
  EXPECT_EQ(Find<DamageReceiver>("PaneLeft")->GetHitsTaken(), 1);
  Seconds(0.5);
  EXPECT_EQ(PaneHealth(), std::vector<float>({kOneBlow, kOneBlow})) << "the knock at 1.0 s is past";
  EXPECT_NE(Line("NewAIHuman", "Bartender").find(" task BreakPanes queue 0"), std::string::npos) << "the clip lasts 1.6 s";
  Seconds(0.6);
  EXPECT_NE(Line("NewAIHuman", "Bartender").find(" task none queue 0"), std::string::npos) << Line("NewAIHuman", "Bartender");
}

TEST_F(FrontierBreakPanesGameTest, ATownswomanWithoutTheClipEndsAtOnceAndBreaksNothing) {
  NewAI* courier = Find<NewAI>("Courier");
  ASSERT_NE(courier, nullptr);
  EXPECT_FLOAT_EQ(courier->GetSlotAnimLength(TaskBreakPanes::kAnimSlot), 0.0f);
  AIController* brain = BrainOf(courier);
  ASSERT_NE(brain, nullptr);
  brain->AppendTask(new TaskBreakPanes(PanesBefore(*courier)));
  // The wait shows that the pane task ended: it can only be running, with nothing queued, if the
  // task before it has finished. Its 5 s outlast the checks below.
  brain->AppendTask(new TaskWait(5.0f, 0, 0.2f));
  brain->PerformNextTask();
  Frames(1);
  EXPECT_NE(Line("NewAIHuman", "Courier").find(" task TaskWait(5.00) queue 0"), std::string::npos)
      << "the next task runs: " << Line("NewAIHuman", "Courier");
  EXPECT_STRNE(courier->GetAnimName(), "A_BREAK_PANES");
  // Longer than the townsman's whole clip, so a late blow would show as well.
  Seconds(2.0);
  EXPECT_EQ(PaneHealth(), std::vector<float>({kPaneHealth, kPaneHealth}));
}

TEST_F(FrontierBreakPanesGameTest, ASaveBeforeOrAfterTheBlowLoadsIntoAFreshFrontierAndBreaksEachPaneOnce) {
  NewAI* bartender = Find<NewAI>("Bartender");
  ASSERT_NE(bartender, nullptr);
  BreakPanes(*bartender, PanesBefore(*bartender));
  // Still before the blow, which the first test finds between 0.4 and 0.6 s. The next step ends at
  // 0.75 s, after the blow but before the knock at 1.0 s.
  Seconds(0.25);
  SaveAs("panes_before");
  Seconds(0.5);
  ASSERT_EQ(PaneHealth(), std::vector<float>({kOneBlow, kOneBlow}));
  const auto* task = dynamic_cast<const TaskBreakPanes*>(BrainOf(bartender)->GetCurrentTask());
  ASSERT_NE(task, nullptr);
  // Both panes, 0 and 1, are done, so the index stands one past the last.
  EXPECT_EQ(task->GetNextPane(), 2);
  SaveAs("panes_after");

  // Loaded between the blow and the knock: the knock still comes, and the
  // loaded task knows its panes are broken.
  LoadIntoAFreshFrontier("panes_after");
  EXPECT_NE(Line("NewAIHuman", "Bartender").find(" task BreakPanes queue 0"), std::string::npos)
      << Line("NewAIHuman", "Bartender");
  EXPECT_EQ(PaneHealth(), std::vector<float>({kOneBlow, kOneBlow}));
  // From 0.75 s this runs to about 1.75 s, past both the knock and the clip's end.
  Seconds(1.0);
  EXPECT_EQ(PaneHealth(), std::vector<float>({kOneBlow, kOneBlow})) << "broken once, not again";
  EXPECT_NE(Line("NewAIHuman", "Bartender").find(" task none queue 0"), std::string::npos) << Line("NewAIHuman", "Bartender");

  // Loaded before the blow: the loaded clip strikes it, once.
  LoadIntoAFreshFrontier("panes_before");
  EXPECT_EQ(PaneHealth(), std::vector<float>({kPaneHealth, kPaneHealth}));
  // From 0.25 s to about 0.75 s, so the blow falls within this step; the second after it covers
  // the knock.
  Seconds(0.5);
  EXPECT_EQ(PaneHealth(), std::vector<float>({kOneBlow, kOneBlow})) << "the loaded task keeps its panes";
  Seconds(1.0);
  EXPECT_EQ(PaneHealth(), std::vector<float>({kOneBlow, kOneBlow}));
}

}  // namespace
}  // namespace frontier_break_panes_test
