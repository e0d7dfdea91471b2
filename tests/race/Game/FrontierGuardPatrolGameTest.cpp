// The town's guard walks his four posts on Main Street as the designer laid
// them out: the move scenario carries each leg, walking and then running the
// last stretch, and moves him on at each post once what he does there is
// done (a look at the river, his idles, a sit); a quick save in the middle
// of a leg loads into a fresh game whose guard walks on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "tests/race/Game/FrontierGameFixture.h"
#include "tests/games/RoriRUR/Game/AI/Scenarios/EditorBlockingCases.h"

namespace frontier_test {
namespace guard_patrol {

constexpr int kSpeedWalk = 4;
constexpr int kSpeedRun = 5;

std::string WaypointName(const NewAI& pawn) {
  const auto* placed = dynamic_cast<const Waypoint*>(pawn.GetCurrentWaypoint());
  return placed ? placed->GetName() : "none";
}

// The move scenario walks his legs; at his posts the scenarios of the look,
// the idles and the sit run what he does there.
bool IsPatrolScenario(const std::string& scenario) {
  return scenario == "EM" || scenario == "ELA" || scenario == "EPRA" || scenario == "ESoG";
}
// The keg behind the stable twenty seconds in raises his guard once his walk
// lets him mind it; nothing else breaks his round.
bool IsRoundScenario(const std::string& scenario) {
  return IsPatrolScenario(scenario) || scenario == "ALI" || scenario == "ALD";
}

std::string ScenarioName(const NewAI& pawn) {
  const AIController* brain = pawn.GetBrain();
  const IAIScenario* scenario = brain ? brain->GetCurrScenario() : nullptr;
  return scenario ? scenario->GetShortName() : "none";
}

class FrontierGuardPatrolGameTest : public FrontierGameFixture {
 protected:
  // Steps `seconds` of game time, noting each post the guard walks to (once
  // per leg), the paces he walks them at and the scenario that walks him.
  struct Patrol {
    std::vector<std::string> posts;
    std::vector<std::vector<int>> paces;
    std::vector<std::string> scenarios;
  };
  Patrol Walk(NewAI& guard, int seconds) {
    Patrol patrol;
    for (int step = 0; step < seconds * 4; ++step) {
      Frames(15);
      const std::string post = WaypointName(guard);
      if (patrol.posts.empty() || patrol.posts.back() != post) {
        patrol.posts.push_back(post);
        patrol.paces.emplace_back();
      }
      if (guard.GetTargetMotion().IsMoving()) patrol.paces.back().push_back(guard.GetTargetMotion().SpeedKind);
      // Before his first walk he has chosen nothing yet.
      const std::string scenario = ScenarioName(guard);
      if (patrol.scenarios.empty() && scenario == "none") continue;
      if (patrol.scenarios.empty() || patrol.scenarios.back() != scenario) patrol.scenarios.push_back(scenario);
    }
    return patrol;
  }
  static bool AllAre(const std::vector<int>& paces, int pace) {
    if (paces.empty()) return false;
    for (int seen : paces)
      if (seen != pace) return false;
    return true;
  }
};

TEST_F(FrontierGuardPatrolGameTest, TheGuardWalksHisLoopOfPostsAndRunsTheLastStretch) {
  BootFrontier(2);
  NewAI* guard = Find<NewAI>("Guard");
  ASSERT_NE(guard, nullptr);
  ASSERT_NE(guard->GetBrain(), nullptr);
  const Patrol patrol = Walk(*guard, 160);
  const std::vector<std::string> loop = {"GuardSouthPost", "GuardBankPost", "GuardHallPost", "GuardNorthPost",
                                         "GuardSouthPost"};
  ASSERT_GE(patrol.posts.size(), loop.size());
  for (size_t i = 0; i < loop.size(); ++i) EXPECT_EQ(patrol.posts[i], loop[i]) << "post " << i;
  EXPECT_TRUE(AllAre(patrol.paces[1], kSpeedWalk)) << "he walks to the bank";
  EXPECT_TRUE(AllAre(patrol.paces[2], kSpeedWalk)) << "and on to the hall";
  EXPECT_TRUE(AllAre(patrol.paces[3], kSpeedRun)) << "he runs the stretch to the north post";
  EXPECT_TRUE(AllAre(patrol.paces[4], kSpeedWalk)) << "and walks back to the south post";
  ASSERT_FALSE(patrol.scenarios.empty());
  for (const std::string& scenario : patrol.scenarios) EXPECT_TRUE(IsRoundScenario(scenario)) << scenario;
  EXPECT_EQ(patrol.scenarios.front(), "EM") << "the move scenario walks him";
  const std::string line = Lines("NewAIHuman")["Guard"];
  EXPECT_TRUE(Has(line, " activity mt_Move started")) << line;
  EXPECT_TRUE(Has(line, " scenario EM ")) << line;
}

TEST_F(FrontierGuardPatrolGameTest, AQuickSaveInTheMiddleOfALegLoadsIntoAGameWhoseGuardWalksOn) {
  BootFrontier(60 * 20);
  NewAI* guard = Find<NewAI>("Guard");
  ASSERT_NE(guard, nullptr);
  ASSERT_EQ(WaypointName(*guard), "GuardBankPost") << "twenty seconds in, he is on his way to the bank";
  ASSERT_EQ(ScenarioName(*guard), "EM");
  const std::vector<uint8_t> bytes = SaveToBytes("guard_leg");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("guard_leg", bytes));
  NewAI* loaded = Find<NewAI>("Guard");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(WaypointName(*loaded), "GuardBankPost");
  // The walk's end, kept in the queue, names its scenario by number: it
  // still ends the leg in the loaded game.
  const Patrol patrol = Walk(*loaded, 40);
  ASSERT_GE(patrol.posts.size(), 2u);
  EXPECT_EQ(patrol.posts[0], "GuardBankPost");
  EXPECT_EQ(patrol.posts[1], "GuardHallPost");
  ASSERT_FALSE(patrol.scenarios.empty());
  EXPECT_EQ(patrol.scenarios.front(), "EM");
  for (const std::string& scenario : patrol.scenarios) EXPECT_TRUE(IsRoundScenario(scenario)) << scenario;
}

// On his round the walk is critical: the variants that look at it block
// everything but the designer's activity event and the few each lets by.
TEST_F(FrontierGuardPatrolGameTest, OnHisCriticalRoundEachWayOfBlockingLetsItsOwnEventsThrough) {
  BootFrontier(60 * 12);
  NewAI* guard = Find<NewAI>("Guard");
  ASSERT_NE(guard, nullptr);
  AIController* brain = guard->GetBrain();
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(AsActivity(brain->GetCurrActivity()), nullptr);
  ASSERT_TRUE(AsActivity(brain->GetCurrActivity())->IsCritical());
  using editor_scenarios::Blocking;
  editor_blocking::ExpectBlocking(brain, {
      {Blocking::kNever, {false, false, false, false, false}},
      {Blocking::kCriticalNoActivityBlocks, {false, true, true, true, true}},
      {Blocking::kCritical, {false, true, true, true, true}},
      {Blocking::kCriticalMicroBehaviorEndAllowed, {false, true, false, true, true}},
      {Blocking::kCriticalBurningStopAllowed, {false, true, true, false, true}},
      {Blocking::kCriticalScenarioEndAllowed, {false, false, true, true, true}},
      {Blocking::kAllButScenarioEnd, {true, false, true, true, true}},
  });
  // His own walk lets the batch's end, the activity, a critical hit and the
  // halt for the player through, and nothing else.
  IAIScenario* walking = brain->GetCurrScenario();
  ASSERT_NE(walking, nullptr);
  for (int event : {_EV_SCENARIO_END, _EV_EDITOR_ACTIVITY, _EV_CRITICAL_HIT, _EV_SHOULD_STOP_AND_WAIT})
    EXPECT_FALSE(walking->HandlesEvent(brain, event)) << event;
  for (int event : {_EV_PAIN, _EV_NOISE_EXPLOSION, _EV_ORDER_CHANGED, _EV_NOISE_ENEMY_SHOT})
    EXPECT_TRUE(walking->HandlesEvent(brain, event)) << event;
}

class FrontierGuardSentGameTest : public FrontierGuardPatrolGameTest {};

TEST_F(FrontierGuardSentGameTest, SentAtOnceToAnotherPostTheGuardWalksThereAndOnAlongItsLoop) {
  BootFrontier(2);
  NewAI* guard = Find<NewAI>("Guard");
  ASSERT_NE(guard, nullptr);
  Walk(*guard, 30);
  auto* north = Find<IWaypoint>("GuardNorthPost");
  ASSERT_NE(north, nullptr);
  ASSERT_NE(guard->GetCurrentWaypoint(), north);
  // What a level script's act_ChangeWaypoint asks, at once and afresh.
  guard->ChangeWaypoint(north, true, true);
  EXPECT_EQ(guard->GetHomeWaypoint(), north);
  const Patrol patrol = Walk(*guard, 80);
  ASSERT_GE(patrol.posts.size(), 2u);
  EXPECT_EQ(patrol.posts[0], "GuardNorthPost") << "never left without a post";
  EXPECT_EQ(patrol.posts[1], "GuardSouthPost") << "reached, and on along the loop from there";
  for (const std::string& scenario : patrol.scenarios) EXPECT_TRUE(IsRoundScenario(scenario)) << scenario;
}

class FrontierGuardBlastGameTest : public FrontierGuardPatrolGameTest {
 protected:
  // The guard half a second after the blast upsets him on his walk to the
  // bank; null when it never reaches him.
  NewAI* UpsetOnHisWalk() {
    BootFrontier(2);
    NewAI* guard = Find<NewAI>("Guard");
    if (!guard) return nullptr;
    for (int frames = 0; guard->GetBrain()->GetAlarmLevel() == 0 && frames < 60 * 40; ++frames) Frames(1);
    if (guard->GetBrain()->GetAlarmLevel() == 0) return nullptr;
    Frames(30);
    return guard;
  }
};

// The keg behind the stable goes off while he walks to the bank: his walk
// minds no noise, so he walks on upset; at the post the choice that follows
// the walk raises his guard and he turns toward the blast, calms down there
// and goes on with his round to the hall.
TEST_F(FrontierGuardBlastGameTest, TheStableYardBlastUpsetsHimAtTheNextPostHeTurnsToItCalmsAndWalksOn) {
  BootFrontier(2);
  NewAI* guard = Find<NewAI>("Guard");
  ASSERT_NE(guard, nullptr);
  AIController* brain = guard->GetBrain();
  ASSERT_NE(brain, nullptr);
  auto* keg = Find<IControlObject>("StableYardKegSpot");
  ASSERT_NE(keg, nullptr);
  int frames = 0;
  while (brain->GetAlarmLevel() == 0 && frames++ < 60 * 40) Frames(1);
  ASSERT_GT(brain->GetAlarmLevel(), 0) << "the blast never reached him";
  EXPECT_EQ(ScenarioName(*guard), "EM") << Lines("NewAIHuman")["Guard"];
  EXPECT_EQ(WaypointName(*guard), "GuardBankPost");
  EXPECT_TRUE(guard->GetTargetMotion().IsMoving()) << "upset, he walks on";
  const vec3 heard = guard->GetWorldPosition();

  frames = 0;
  while (ScenarioName(*guard) != "ALI" && frames++ < 60 * 30) Frames(1);
  ASSERT_EQ(ScenarioName(*guard), "ALI") << Lines("NewAIHuman")["Guard"];
  const vec3 post = Find<IControlObject>("GuardBankPost")->GetWorldPosition();
  EXPECT_LT(guard->GetHorizontalDistance(post), 150.0f) << "not before his walk is over";
  EXPECT_GT(guard->GetHorizontalDistance(heard), 500.0f);
  EXPECT_GT(brain->GetAlarmLevel(), 0);
  frames = 0;
  while (ScenarioName(*guard) == "ALI" && frames++ < 60 * 10) Frames(1);
  vec3 toKeg = keg->GetWorldPosition() - guard->GetWorldPosition();
  toKeg.y = 0.0f;
  toKeg.Normalize();
  vec3 facing = guard->GetForwardVector();
  facing.y = 0.0f;
  facing.Normalize();
  EXPECT_GT(Dot(facing, toKeg), std::cos(15.0f / kDegrees)) << "he faces the stable yard: " << Lines("NewAIHuman")["Guard"];

  frames = 0;
  while (brain->GetAlarmLevel() > 0 && frames++ < 60 * 30) Frames(1);
  EXPECT_EQ(brain->GetAlarmLevel(), 0) << "calm again";
  frames = 0;
  while (WaypointName(*guard) == "GuardBankPost" && frames++ < 60 * 30) Frames(1);
  EXPECT_EQ(WaypointName(*guard), "GuardHallPost") << Lines("NewAIHuman")["Guard"];
  Frames(120);
  EXPECT_EQ(ScenarioName(*guard), "EM");
  EXPECT_TRUE(guard->GetTargetMotion().IsMoving()) << "on along his round";
  EXPECT_EQ(brain->GetAlarmLevel(), 0);
}

// Saved while he walks on upset, the game loads with him still owing the
// blast its reaction: at the post he turns to it as in the game that saved.
TEST_F(FrontierGuardBlastGameTest, SavedWhileHeWalksUpsetTheLoadedGuardStillTurnsToTheBlastAtThePost) {
  NewAI* guard = UpsetOnHisWalk();
  ASSERT_NE(guard, nullptr) << "the blast never reached him";
  ASSERT_EQ(ScenarioName(*guard), "EM");
  const int change = guard->GetBrain()->AlarmLevelChange();
  ASSERT_NE(change, 0);
  const vec3 suspect = guard->GetBrain()->GetLastSuspectPos();
  const float suspectTime = guard->GetBrain()->GetLastSuspectPosTime();
  ASSERT_NE(suspect, vec3()) << "the blast placed something suspect";
  const std::vector<uint8_t> bytes = SaveToBytes("guard_upset");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("guard_upset", bytes));
  NewAI* loaded = Find<NewAI>("Guard");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetBrain()->AlarmLevelChange(), change);
  EXPECT_EQ(loaded->GetBrain()->GetLastSuspectPos(), suspect) << "where he is to turn once his walk is over";
  EXPECT_EQ(loaded->GetBrain()->GetLastSuspectPosTime(), suspectTime);
  EXPECT_GT(loaded->GetBrain()->GetAlarmLevel(), 0);
  EXPECT_EQ(ScenarioName(*loaded), "EM");
  int frames = 0;
  while (ScenarioName(*loaded) == "EM" && frames++ < 60 * 30) Frames(1);
  EXPECT_EQ(ScenarioName(*loaded), "ALI") << Lines("NewAIHuman")["Guard"];
  EXPECT_EQ(WaypointName(*loaded), "GuardBankPost");
}

// How the guard's walk to the post ends, counted in the frames the level's
// clock moves: whether his body plays the stop clip, how long he stands at
// the post before his choice raises his guard, and how long he turns to the
// blast.
struct Arrival {
  bool stopClip = false;
  int standing = 0;
  int turning = 0;
};

class FrontierGuardArrivalGameTest : public FrontierGuardBlastGameTest {
 protected:
  Arrival ArriveAtPost(NewAI& guard) {
    Arrival arrival;
    int stepped = 0;
    const auto step = [&] {
      const float before = guard.GetTime();
      Frames(1);
      return guard.GetTime() != before;
    };
    while (ScenarioName(guard) == "EM" && guard.GetTargetMotion().IsMoving() && stepped++ < 60 * 30) {
      step();
      if (Has(Lines("NewAIHuman")["Guard"], "stop_forward")) arrival.stopClip = true;
    }
    while (ScenarioName(guard) == "EM" && stepped++ < 60 * 30)
      if (step()) ++arrival.standing;
    while (ScenarioName(guard) == "ALI" && stepped++ < 60 * 30)
      if (step()) ++arrival.turning;
    return arrival;
  }
};

// Saved upset on his walk, the loaded guard ends it as the saving one does:
// on the stop clip his body prepared before the blast, his choice at the
// post waiting for it to play out, and the turn to the blast as long.
TEST_F(FrontierGuardArrivalGameTest, SavedUpsetOnHisWalkTheLoadedGuardStopsAndTurnsAtThePostAsTheSavingOne) {
  NewAI* guard = UpsetOnHisWalk();
  ASSERT_NE(guard, nullptr) << "the blast never reached him";
  ASSERT_EQ(ScenarioName(*guard), "EM");
  ASSERT_TRUE(guard->GetTargetMotion().IsMoving());
  const std::vector<uint8_t> bytes = SaveToBytes("guard_arrival");
  ASSERT_FALSE(bytes.empty());
  const Arrival saving = ArriveAtPost(*guard);
  ASSERT_TRUE(saving.stopClip) << "the saving game's guard ends his walk on the stop clip";
  ASSERT_GT(saving.turning, 1) << "he turns to the blast";

  ASSERT_TRUE(LoadInFreshGame("guard_arrival", bytes));
  NewAI* loaded = Find<NewAI>("Guard");
  ASSERT_NE(loaded, nullptr);
  const Arrival again = ArriveAtPost(*loaded);
  EXPECT_TRUE(again.stopClip) << "the loaded body lost the stop clip it had prepared";
  EXPECT_EQ(again.standing, saving.standing);
  EXPECT_EQ(again.turning, saving.turning);
}

}  // namespace guard_patrol
}  // namespace frontier_test
