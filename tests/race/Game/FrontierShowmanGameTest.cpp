// The showman behind the saloon acts out his written turn in the race's own
// frames: his brain walks the scripted behaviour's steps one at a time, each
// step posting its tasks and handing the brain back when they are done; the
// fire step aims, fires its two shots at the nearest of the act's targets
// and the reload step plays the reload. A looped act goes round for as long
// as its end condition stays false; an act without a loop, or without an
// end condition, ends; a step whose condition fails stalls the act or, when
// it may, is skipped. A save in the middle of the act loads on the same step.
// Given a staged film fight on his stage instead, he plays its animation on
// the named parts of his body and keeps his eyes on its target until its end
// condition holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Activities/ScriptedBehavior.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "games/RoriRUR/Game/Weapons/TargetObjects.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "scripting/LevelScript/Condition.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

constexpr int kAim1Slot = 70;
constexpr int kAim3Slot = 72;
constexpr int kFire1RightSlot = 106;
constexpr int kFire3RightSlot = 114;
constexpr int kReloadSlot = 45;

// One task as the brain holds it: its class and, for a play, its slot.
struct HeldTask {
  std::string kind;
  int slot = -1;
};

class FrontierShowmanGameTest : public FrontierGameFixture {
 protected:
  static AIControllerHuman* Brain() {
    auto* showman = Find<NewAI>("Showman");
    return showman ? dynamic_cast<AIControllerHuman*>(showman->GetAIControllerObject()) : nullptr;
  }
  static bhv_Scripted* Act() { return Find<bhv_Scripted>("ShowmanAct"); }
  static bool OnTheAct() { return Brain() && Brain()->GetCurrActivity() == Act(); }
  // The Frontier booted, up to the frame the showman's brain wakes, which is
  // before his act starts.
  bool Boot() {
    BootFrontier(0);
    for (int frame = 0; frame < 1200 && !Brain(); ++frame) Frames(1);
    return Brain() && Brain()->GetMicroBehaviorIndex() < 0;
  }

  // The steps entered, in order, and the shots fired, over `frames` frames;
  // `onEnter` sees the brain in the frame each step is entered.
  template <typename OnEnter>
  std::vector<int> Watch(int frames, OnEnter onEnter) {
    std::vector<int> entered;
    const MicroBehavior* last = Brain()->GetCurrMicroBehavior();
    for (int frame = 0; frame < frames; ++frame) {
      Frames(1);
      const MicroBehavior* now = Brain()->GetCurrMicroBehavior();
      if (now == last || !now) continue;
      last = now;
      entered.push_back(Brain()->GetMicroBehaviorIndex());
      onEnter(*Brain());
    }
    return entered;
  }
  std::vector<int> Watch(int frames) {
    return Watch(frames, [](AIControllerHuman&) {});
  }

  // The running task and the queue behind it.
  static std::vector<HeldTask> Held(AIControllerHuman& brain) {
    std::vector<HeldTask> held;
    auto add = [&held](Task* task) {
      if (!task) return;
      auto* play = dynamic_cast<TaskPlayAnim*>(task);
      held.push_back({task->GetRTTI()->GetClassNameA(), play ? play->GetSlot() : -1});
    };
    add(brain.GetCurrentTask());
    for (int i = 0; i < brain.GetTasks().Size(); ++i) add(brain.GetTasks().At(i));
    return held;
  }
  static int CountKind(const std::vector<HeldTask>& held, const std::string& kind, int slot = -1) {
    int count = 0;
    for (const HeldTask& task : held) count += task.kind == kind && (slot < 0 || task.slot == slot);
    return count;
  }
};

// He has no gun of his own: the level's script hands him his revolver two
// seconds in. That gun gives him the pistol stance the fire tasks read, as
// an editor weapon would; without one, a fire sequence ends at its first shot.
TEST_F(FrontierShowmanGameTest, TheRevolverTheScriptHandsHimGivesHimThePistolStance) {
  ASSERT_TRUE(Boot());
  auto* showman = Find<NewAI>("Showman");
  auto* revolver = Find<Weapon>("ShowmansRevolver");
  ASSERT_TRUE(showman && revolver);
  EXPECT_EQ(showman->GetActiveRightWeapon(), nullptr) << "placed without an editor weapon";
  EXPECT_EQ(showman->GetWeaponStance(), -1) << "unarmed before the script's hand-over";
  for (int frame = 0; frame < 600 && showman->GetHandWeapon(0) != revolver; ++frame) Frames(1);
  ASSERT_EQ(showman->GetHandWeapon(0), revolver);
  EXPECT_EQ(showman->GetWeaponStance(), 0);
  Frames(600);
  EXPECT_EQ(showman->GetWeaponStance(), 0) << "through his act";
}

// His body carries the three clips his act plays with the gun in hand: the
// aim, the shot and the reload, so each step takes its time.
TEST_F(FrontierShowmanGameTest, HisBodyPlaysTheActsAimShotAndReloadClipsWithTheRevolverInHand) {
  ASSERT_TRUE(Boot());
  auto* showman = Find<NewAI>("Showman");
  auto* revolver = Find<WeaponBullet>("ShowmansRevolver");
  ASSERT_TRUE(showman && revolver);
  for (int frame = 0; frame < 600 && showman->GetHandWeapon(0) != revolver; ++frame) Frames(1);
  ASSERT_EQ(showman->GetHandWeapon(0), revolver);
  Frames(60);
  for (const int slot : {kAim1Slot, kFire1RightSlot, kReloadSlot})
    EXPECT_GT(showman->GetSlotAnimLength(slot), 0.0f) << "slot " << slot;
}

TEST_F(FrontierShowmanGameTest, TheLoopedActFiresTwoShotsAtItsBoardThenReloadsAndGoesRoundWhileTheLevelRuns) {
  ASSERT_TRUE(Boot());
  ASSERT_NE(Act(), nullptr);
  ASSERT_NE(Brain(), nullptr);
  Frames(900);
  ASSERT_TRUE(OnTheAct()) << "the act hangs on his stage's waypoint";
  EXPECT_STREQ(Brain()->GetCurrScenario()->GetShortName(), "EScr");
  EXPECT_EQ(Brain()->GetTarget(), Find<IGSObject>("ShowBoard")) << "the act's only target";

  // Step, the shots the brain counted during it and those the revolver fired.
  struct StepShots {
    int step, counted, fired;
  };
  const auto* revolver = Find<WeaponBullet>("ShowmansRevolver");
  ASSERT_NE(revolver, nullptr);
  std::vector<StepShots> shotsPerStep;
  int countedBefore = Brain()->GetShotsFired(), firedBefore = revolver->GetShotsFired();
  int stepBefore = Brain()->GetMicroBehaviorIndex();
  std::vector<HeldTask> reload;
  const std::vector<int> entered = Watch(1800, [&](AIControllerHuman& brain) {
    shotsPerStep.push_back({stepBefore, brain.GetShotsFired() - countedBefore, revolver->GetShotsFired() - firedBefore});
    countedBefore = brain.GetShotsFired();
    firedBefore = revolver->GetShotsFired();
    stepBefore = brain.GetMicroBehaviorIndex();
    if (stepBefore == 1 && reload.empty()) reload = Held(brain);
  });
  ASSERT_GE(entered.size(), 6u) << "thirty seconds hold several turns";
  for (size_t i = 0; i < entered.size(); ++i) EXPECT_EQ(entered[i], static_cast<int>(i + entered[0]) % 2) << i;
  // A fire step pulls twice, a shot's clip apart, and his revolver's 90
  // shots a minute take both pulls of every turn; the brain counts what
  // the revolver fired. The reload fires none.
  int fired = 0;
  for (size_t i = 1; i < shotsPerStep.size(); ++i) {
    EXPECT_EQ(shotsPerStep[i].counted, shotsPerStep[i].fired) << "step " << i;
    EXPECT_EQ(shotsPerStep[i].fired, shotsPerStep[i].step == 0 ? 2 : 0) << "step " << i;
    fired += shotsPerStep[i].fired;
  }
  EXPECT_GE(fired, 4) << "the act goes on firing";
  EXPECT_EQ(revolver->GetMagazine(), revolver->GetMagazineCapacity() - revolver->GetShotsFired())
      << "each shot takes its round; the act's reload is its clip alone";
  EXPECT_EQ(CountKind(reload, "TaskPlayAnimWithOffset", kReloadSlot), 1) << "the reload plays the gun's reload";
  EXPECT_EQ(CountKind(reload, "TaskMicroBehaviorEnd"), 1);
  EXPECT_TRUE(OnTheAct()) << "a false end condition keeps the loop going";

  const std::string line = Lines("AIControllerHuman")["Controller_of_Showman"];
  EXPECT_TRUE(Has(line, " scenario EScr ")) << line;
  EXPECT_TRUE(Has(line, " activity bhv_Scripted ")) << line;
  EXPECT_TRUE(Has(line, " target ShowBoard")) << line;
}

TEST_F(FrontierShowmanGameTest, AFireStepFromThePoseItNamesAimsThenFiresEachRoundWithItsFireAnimation) {
  ASSERT_TRUE(Boot());
  auto* fires = Find<mbhv_Fire>("ShowmanFires");
  auto* reloads = Find<mbhv_PlayAnim>("ShowmanReloads");
  ASSERT_NE(fires, nullptr);
  // The act held at its reload, the brain idle: what one more fire step
  // posts stands alone in the queue.
  reloads->m_EnterCondition = Find<Condition>("ShowNeverEnds");
  Watch(1800);
  ASSERT_EQ(Brain()->GetCurrMicroBehavior(), reloads);
  ASSERT_TRUE(Held(*Brain()).empty());
  struct Case {
    int pos;
    int aim;
    int fire;
  };
  for (const Case& c : {Case{mbhv_Fire::POS_3, kAim3Slot, kFire3RightSlot}, Case{mbhv_Fire::POS_1, kAim1Slot,
                                                                                  kFire1RightSlot}}) {
    fires->m_ShootPos = c.pos;
    fires->Perform(Brain());
    const std::vector<HeldTask> held = Held(*Brain());
    Brain()->GetTasks().Clear();
    ASSERT_FALSE(held.empty());
    int firstPlay = -1;
    for (const HeldTask& task : held)
      if (firstPlay < 0 && task.kind == "TaskPlayAnim") firstPlay = task.slot;
    EXPECT_EQ(firstPlay, c.aim) << "the aim plays first";
    EXPECT_EQ(CountKind(held, "TaskInstantFire"), 2) << "m_BulletsNum";
    EXPECT_EQ(CountKind(held, "TaskPlayAnim", c.fire), 2) << "the right hand's fire animation of the pose";
    // Each shot comes right before its fire animation.
    for (size_t i = 0; i + 1 < held.size(); ++i)
      if (held[i].kind == "TaskInstantFire") {
        EXPECT_EQ(held[i + 1].slot, c.fire) << i;
      }
    EXPECT_EQ(held.back().kind, "TaskMicroBehaviorEnd") << "the step hands the brain back last";
  }
}

TEST_F(FrontierShowmanGameTest, TheActTakesTheNearestOfItsTargetsWhicheverIsListedFirst) {
  ASSERT_TRUE(Boot());
  auto* near = dynamic_cast<FakeTarget*>(Module()->CreateObjectUncreated(&FakeTarget::s_RTTI, "ShowNearBoard"));
  ASSERT_NE(near, nullptr);
  near->SetWorldPosition(Find<NewAI>("Showman")->GetWorldPosition() + vec3(600.0f, 0.0f, 0.0f));
  near->CompleteCreation(true);
  Act()->m_Targets.push_back(near);
  Frames(900);
  ASSERT_TRUE(OnTheAct());
  EXPECT_EQ(Brain()->GetTarget(), near) << "listed after the board, but nearer";
}

TEST_F(FrontierShowmanGameTest, AnActWithoutLoopPlaysEachStepOnceAndEnds) {
  ASSERT_TRUE(Boot());
  Act()->m_Loop = false;
  const std::vector<int> once = Watch(1800);
  EXPECT_EQ(once, (std::vector<int>{0, 1})) << "each step once";
  EXPECT_FALSE(OnTheAct()) << "after the last step the act is over";
  // Both pulls of the one fire step leave: the revolver is ready again a
  // shot's clip after the first.
  const int shots = Brain()->GetShotsFired();
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(Find<WeaponBullet>("ShowmansRevolver")->GetShotsFired(), shots);
  Frames(600);
  EXPECT_EQ(Brain()->GetShotsFired(), shots) << "nothing fires after the act";
}

TEST_F(FrontierShowmanGameTest, AnActWithoutEndConditionEndsAtOnce) {
  ASSERT_TRUE(Boot());
  Act()->m_EndCondition = nullptr;
  EXPECT_TRUE(Watch(1800).empty()) << "no step is ever entered";
  EXPECT_FALSE(OnTheAct());
  EXPECT_EQ(Brain()->GetShotsFired(), 0);
}

TEST_F(FrontierShowmanGameTest, AStepWhoseConditionFailsStallsTheAct) {
  ASSERT_TRUE(Boot());
  auto* reloads = Find<mbhv_PlayAnim>("ShowmanReloads");
  reloads->m_EnterCondition = Find<Condition>("ShowNeverEnds");
  const std::vector<int> stalled = Watch(1800);
  EXPECT_EQ(stalled, (std::vector<int>{0, 1})) << "waits at the reload for good";
  EXPECT_EQ(Brain()->GetShotsFired(), 2) << "the one fire step's two shots";
  EXPECT_TRUE(OnTheAct()) << "stalled, not ended";
  EXPECT_EQ(Brain()->GetCurrMicroBehavior(), reloads);
  EXPECT_NE(Brain()->GetEndedMicroBehavior(), reloads);
}

TEST_F(FrontierShowmanGameTest, AStepWhoseConditionFailsIsSkippedWhenItMayBe) {
  ASSERT_TRUE(Boot());
  auto* reloads = Find<mbhv_PlayAnim>("ShowmanReloads");
  reloads->m_EnterCondition = Find<Condition>("ShowNeverEnds");
  reloads->m_FailedConditionSkipsBehavior = true;
  bool played = false;
  const std::vector<int> skipped = Watch(1800, [&](AIControllerHuman& brain) {
    played = played || CountKind(Held(brain), "TaskPlayAnimWithOffset", kReloadSlot) > 0;
  });
  ASSERT_GE(skipped.size(), 4u);
  for (size_t i = 0; i < skipped.size(); ++i) EXPECT_EQ(skipped[i], static_cast<int>(i % 2)) << i;
  EXPECT_FALSE(played) << "a skipped step posts nothing";
  // Each fire step fires its two shots; the last one watched may still be
  // under way.
  const int fireSteps = static_cast<int>(std::count(skipped.begin(), skipped.end(), 0));
  const int finished = fireSteps - (skipped.back() == 0 ? 1 : 0);
  EXPECT_GE(Brain()->GetShotsFired(), 2 * finished) << "the fire steps go on";
  EXPECT_LE(Brain()->GetShotsFired(), 2 * fireSteps);
}

TEST_F(FrontierShowmanGameTest, ASaveDuringTheReloadLoadsOnTheSameStepAndTheActGoesOn) {
  ASSERT_TRUE(Boot());
  Frames(900);
  for (int frame = 0; frame < 900 && Brain()->GetMicroBehaviorIndex() != 1; ++frame) Frames(1);
  ASSERT_EQ(Brain()->GetMicroBehaviorIndex(), 1);
  const std::vector<uint8_t> bytes = SaveToBytes("showman");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("showman", bytes));
  ASSERT_NE(Brain(), nullptr);
  EXPECT_TRUE(OnTheAct());
  EXPECT_EQ(Brain()->GetMicroBehaviorIndex(), 1);
  EXPECT_EQ(Brain()->GetCurrMicroBehavior(), Find<MicroBehavior>("ShowmanReloads"));
  EXPECT_EQ(Brain()->GetTarget(), Find<IGSObject>("ShowBoard"));
  const int shotsLoaded = Brain()->GetShotsFired();
  const std::vector<int> after = Watch(900);
  ASSERT_GE(after.size(), 2u) << "the act goes on from the reload";
  EXPECT_EQ(after[0], 0);
  EXPECT_GE(Brain()->GetShotsFired(), shotsLoaded + 2) << "and fires again";
}

TEST_F(FrontierShowmanGameTest, AStagedFightOnTheStagePlaysItsAnimationAndTracksItsTargetUntilItsEndCondition) {
  BootFrontier(0);
  ASSERT_EQ(Brain(), nullptr) << "changed before his brain wakes";
  auto* fight = dynamic_cast<bhv_MovieFight*>(Module()->CreateObjectUncreated(&bhv_MovieFight::s_RTTI, "ShowFight"));
  ASSERT_NE(fight, nullptr);
  auto* board = Find<ControlObject>("ShowBoard");
  fight->cTarget = board;
  fight->sAnimName = "A_BREAK_PANES";
  fight->sAnimatedElements = "rclavicle;lclavicle";
  fight->cEndCondition = Find<Condition>("ShowNeverEnds");
  fight->bFailedConditionSkipsBehavior = false;
  fight->CompleteCreation(true);
  auto* stage = Find<Waypoint>("ShowStage");
  ASSERT_NE(stage, nullptr);
  stage->aBehaviors.clear();
  stage->aBehaviors.push_back(fight);

  auto* showman = Find<NewAI>("Showman");
  const int clip = showman->IModelObject::GetAnimID("A_BREAK_PANES");
  ASSERT_GE(clip, 0);
  bool played = false;
  bool tracked = false;
  for (int frame = 0; frame < 1200; ++frame) {
    Frames(1);
    if (!Brain() || Brain()->GetCurrActivity() != fight) continue;
    const std::string element = showman->GetAnimElement();
    played = played || (showman->IsPlayingAnimOnElement(-1, clip) && showman->IsAnimLooping() &&
                        (element == "rclavicle" || element == "lclavicle"));
    tracked = tracked || showman->GetTrackedObject() == board;
  }
  ASSERT_EQ(Brain()->GetCurrActivity(), fight) << "a false end condition holds the fight";
  EXPECT_STREQ(Brain()->GetCurrScenario()->GetShortName(), "EMF");
  EXPECT_TRUE(played) << "its animation, looped, on the parts it names";
  EXPECT_TRUE(tracked) << "his eyes on the board";

  fight->cEndCondition = nullptr;
  Frames(120);
  EXPECT_NE(Brain()->GetCurrActivity(), fight) << "without an end condition the fight is over";
  EXPECT_NE(showman->GetTrackedObject(), board) << "and he lets the board go";
}

}  // namespace
}  // namespace frontier_test
