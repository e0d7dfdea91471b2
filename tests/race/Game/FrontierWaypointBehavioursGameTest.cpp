// Behaviours a designer hangs on a townsman's first waypoint, met in the
// running race: the stable hand looks at the ford, idles through each of his
// clips, sits out his ten seconds (or not at all when alarmed), plays a clip
// with physics off and gets it back even when an event cuts it short, aims
// in a single batch and starts a look's forced loop only once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Animation/AnimObject.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/Condition.h"
#include "tests/race/Game/FrontierBrainNames.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierWaypointBehavioursGameTest : public FrontierGameFixture {
 protected:
  bool Boot() {
    BootFrontier(1);
    hand = Find<NewAIHuman>("StableHand");
    brain = hand ? dynamic_cast<AIController*>(hand->GetAIControllerObject()) : nullptr;
    return hand && brain && Find<Waypoint>("StreetStable");
  }
  std::string Activity() const { return ActivityOf(*brain); }
  std::string Scenario() const { return ScenarioOf(*brain); }
  // Steps until the activity is the named one; false when it never comes.
  bool RunUntilActivity(const char* name, int limit = 2400) {
    for (int f = 0; f < limit && Activity() != name; ++f) Frames(1);
    return Activity() == name;
  }
  float Now() const { return static_cast<float>(brain->GetTime()); }
  // An object made as a level script would make it.
  template <class T>
  T* Make(const char* name) {
    auto* made = dynamic_cast<T*>(Module()->CreateObjectUncreated(&T::s_RTTI, name));
    if (made) made->CompleteCreation(true);
    return made;
  }
  cnd_TimePassed* After(const char* name, float seconds) {
    auto* time = dynamic_cast<cnd_TimePassed*>(Module()->CreateObjectUncreated(&cnd_TimePassed::s_RTTI, name));
    if (!time) return nullptr;
    time->fInterval = seconds;
    time->CompleteCreation(true);
    return time;
  }
  // A behaviour hung on his first waypoint, after those hung before it, as
  // a designer would list them.
  template <class T>
  T* HangOnPost(const char* name) {
    T* made = Make<T>(name);
    auto* post = Find<Waypoint>("StreetStable");
    if (!made || !post) return nullptr;
    post->aBehaviors.push_back(made);
    return made;
  }
  // His watch of the ford, his idles and his sitting, hung in that order.
  void HangTheWatch() {
    auto* look = HangOnPost<bhv_LookAt>("HandWatchesFord");
    look->cTarget = Find<ControlObject>("Ford");
    look->cEndCondition = After("HandWatchTime", 4.0f);
    auto* idles = HangOnPost<bhv_PlayRandomAnim>("HandIdles");
    for (const char* clip : {"C_N_S_Idle_Scratch", "C_N_S_Idle_Stretch", "C_N_S_Idle_LookAround"}) {
      auto* anim = Make<AnimObjectInst>((std::string("Hand") + clip).c_str());
      anim->sAnimName = clip;
      idles->aAnims.push_back(anim);
    }
    idles->cEndCondition = After("HandIdleTime", 8.0f);
    auto* sit = HangOnPost<bhv_SitOnGround>("HandSits");
    sit->sAnimName = "C_N_S_SitGround";
    sit->sSitDownAnimName = "C_N_S_SitGround_Down";
    sit->sStandUpAnimName = "C_N_S_SitGround_Up";
    sit->fSitDuration = 10.0f;
  }
  NewAIHuman* hand = nullptr;
  AIController* brain = nullptr;
};

TEST_F(FrontierWaypointBehavioursGameTest, HeWatchesTheFordIdlesThroughEachClipAndSitsOutHisTenSeconds) {
  ASSERT_TRUE(Boot());
  HangTheWatch();
  ASSERT_TRUE(RunUntilActivity("bhv_LookAt"));
  const float lookStart = Now();
  auto* ford = Find<IGSObject>("Ford");
  bool trackedFord = false;
  while (Activity() == "bhv_LookAt" && Now() - lookStart < 10.0f) {
    Frames(1);
    trackedFord = trackedFord || hand->GetTrackedObject() == ford;
  }
  EXPECT_TRUE(trackedFord);
  ASSERT_EQ(Activity(), "bhv_PlayRandomAnim");
  // Its end condition holds after 4 s; the look's batches are half a second.
  EXPECT_GT(Now() - lookStart, 4.0f);
  EXPECT_LT(Now() - lookStart, 5.0f);

  std::vector<std::string> idles;
  while (Activity() == "bhv_PlayRandomAnim" && idles.size() < 4) {
    Frames(1);
    const std::string clip = hand->GetAnimName();
    if (clip.rfind("C_N_S_Idle_", 0) == 0 && (idles.empty() || idles.back() != clip)) idles.push_back(clip);
  }
  ASSERT_GE(idles.size(), 3u);
  EXPECT_EQ(std::set<std::string>(idles.begin(), idles.begin() + 3).size(), 3u) << "each idle once before any repeats";

  ASSERT_TRUE(RunUntilActivity("bhv_SitOnGround", 600));
  EXPECT_EQ(Scenario(), "ESoG");
  const float sitStart = Now();
  int loopCount = -1;
  bool sat = false;
  while (Activity() == "bhv_SitOnGround" && Now() - sitStart < 20.0f) {
    Frames(1);
    sat = sat || brain->IsSitting();
    if (auto* play = dynamic_cast<TaskPlayAnim*>(brain->GetCurrentTask()); play && play->GetName() == "C_N_S_SitGround")
      loopCount = play->GetCount();
  }
  EXPECT_TRUE(sat);
  EXPECT_FALSE(brain->IsSitting()) << "stood up again";
  EXPECT_EQ(loopCount, 3) << "10 s of a 3 s loop";
  // Sitting down, three loops and standing up.
  EXPECT_GT(Now() - sitStart, 10.5f);
  EXPECT_EQ(Activity(), "mt_Move") << "on along the street";
}

TEST_F(FrontierWaypointBehavioursGameTest, AnAlarmedTownsmanGoesOnWithoutTakingASeat) {
  ASSERT_TRUE(Boot());
  HangTheWatch();
  ASSERT_TRUE(RunUntilActivity("bhv_PlayRandomAnim"));
  // Kept on alarm (a calm spell would bring him down again) until the sit.
  for (int f = 0; f < 1200 && Activity() != "bhv_SitOnGround"; ++f) {
    brain->SetAlarmLevelRaw(1);
    Frames(1);
  }
  ASSERT_EQ(Activity(), "bhv_SitOnGround");
  EXPECT_NE(brain->GetAlarmLevel(), 0);
  const float sitStart = Now();
  bool sat = false;
  while (Activity() == "bhv_SitOnGround" && Now() - sitStart < 20.0f) {
    Frames(1);
    sat = sat || brain->IsSitting();
  }
  EXPECT_FALSE(sat);
  EXPECT_LT(Now() - sitStart, 1.0f);
}

TEST_F(FrontierWaypointBehavioursGameTest, AClipPlayedWithPhysicsOffGetsItsPhysicsBackEvenWhenAnEventCutsItShort) {
  ASSERT_TRUE(Boot());
  bhv_PlayAnimation* whole = HangOnPost<bhv_PlayAnimation>("HandStretchesOff");
  bhv_PlayAnimation* cut = HangOnPost<bhv_PlayAnimation>("HandStretchesCut");
  ASSERT_TRUE(whole && cut);
  for (bhv_PlayAnimation* play : {whole, cut}) {
    play->sAnimName = "C_N_S_Idle_LookAround";
    play->m_DisablePhysics = true;
  }
  // Not critical, so an event may break in.
  cut->SetCritical(false);
  hand->ChangePhysicsType(NewAI::kWalkerPhysicsType);

  ASSERT_TRUE(RunUntilActivity("bhv_PlayAnimation"));
  ASSERT_EQ(brain->GetCurrActivity(), whole);
  Frames(10);
  EXPECT_EQ(Scenario(), "EPA");
  EXPECT_EQ(hand->GetPhysicsType(), 0);
  for (int f = 0; f < 400 && brain->GetCurrActivity() == whole; ++f) Frames(1);
  ASSERT_EQ(brain->GetCurrActivity(), cut);
  EXPECT_EQ(hand->GetPhysicsType(), NewAI::kWalkerPhysicsType) << "back after the whole clip";

  Frames(10);
  ASSERT_EQ(hand->GetPhysicsType(), 0);
  brain->RequestEvent(_EV_PAIN, true);
  Frames(2);
  EXPECT_EQ(hand->GetPhysicsType(), NewAI::kWalkerPhysicsType) << "back after the cut";
}

TEST_F(FrontierWaypointBehavioursGameTest, AnAimWithoutAnEndConditionEndsOnItsFirstBatch) {
  ASSERT_TRUE(Boot());
  auto* aim = HangOnPost<bhv_AimAt>("HandAimsAtTheFord");
  ASSERT_NE(aim, nullptr);
  aim->cTarget = Find<ControlObject>("Ford");
  ASSERT_NE(aim->cTarget, nullptr);
  ASSERT_TRUE(RunUntilActivity("bhv_AimAt"));
  int aimingFrames = 0;
  for (int f = 0; f < 600 && Activity() == "bhv_AimAt"; ++f) {
    aimingFrames += Scenario() == "EAA";
    Frames(1);
  }
  EXPECT_EQ(Activity(), "mt_Move");
  EXPECT_GE(aimingFrames, 1);
  // A chain of batches would last at least their 0.1 s waits.
  EXPECT_LT(aimingFrames, 6) << "one batch: the turn, then the end";
}

TEST_F(FrontierWaypointBehavioursGameTest, ALookWithAForcedLoopStartsTheLoopOnlyOnItsFirstBatch) {
  ASSERT_TRUE(Boot());
  auto* look = HangOnPost<bhv_LookAt>("HandLooksAroundAtTheFord");
  cnd_TimePassed* time = After("HandLoopTime", 2.5f);
  ASSERT_TRUE(look && time);
  look->cTarget = Find<ControlObject>("Ford");
  look->cEndCondition = time;
  look->sForcedLoopAnimName = "C_N_S_Idle_LookAround";
  ASSERT_TRUE(RunUntilActivity("bhv_LookAt"));
  ASSERT_EQ(brain->GetCurrActivity(), look);
  // The loop's place in its 3 s clip as each batch starts its wait: started
  // again by every batch, it would stand near its start each time.
  std::vector<float> phases;
  std::set<const Task*> waits;
  const int clip = hand->IModelObject::GetAnimID("C_N_S_Idle_LookAround");
  ASSERT_GE(clip, 0);
  for (int f = 0; f < 1200 && brain->GetCurrActivity() == look; ++f) {
    Frames(1);
    const Task* task = brain->GetCurrentTask();
    if (dynamic_cast<const TaskWait*>(task) && waits.insert(task).second)
      phases.push_back(hand->GetAnimFrame(clip) / hand->GetLastFrame(clip));
  }
  ASSERT_GE(phases.size(), 4u) << "a batch every half second for 2.5 s";
  EXPECT_EQ(std::string(hand->GetAnimName()), "C_N_S_Idle_LookAround");
  for (size_t i = 1; i < 4; ++i) EXPECT_GT(phases[i], phases[i - 1] + 0.1f) << "batch " << i;
}

}  // namespace
}  // namespace frontier_test
