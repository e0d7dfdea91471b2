// The AI's controller on a racer of the booted Oval: where it aims, how it
// steers, the speed it picks and when it would park a racer far from the
// player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "OvalRaceFixture.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "race/AI/TarskAIControllerVariants.h"
#include "race/GameModes/Multiplayer/GameModeKelvoDetonator.h"
#include "race/RaceCar/BoostFeatClient.h"

namespace ai_test {
namespace {

constexpr float kKmh = 1.0f / 0.036f;

class AIControllerTest : public OvalRaceFixture {
 protected:
  // A race with `opponents` AI racers, started; the first AI's controller.
  TarskAIController* Boot(int opponents) {
    mode = BootOval(2, opponents);
    if (!mode) return nullptr;
    RunToStart(mode);
    ai = AI(mode, 0);
    player = Racer(mode->GetLocalRacer());
    return ai && player ? dynamic_cast<TarskAIController*>(ai->Tarsk()) : nullptr;
  }
  static void Place(TestLineRacer* racer, const vec3& position, const vec3& forward = vec3(0, 0, 1)) {
    racer->FromUpForwardPos(vec3(0, 1, 0), forward, position);
  }
  TestRecordingRace* mode = nullptr;
  TestLineRacer* ai = nullptr;
  TestLineRacer* player = nullptr;
};

TEST_F(AIControllerTest, AimsFurtherAheadTheFasterItGoes) {
  TarskAIController* controller = Boot(1);
  ASSERT_NE(controller, nullptr);
  TarskPathManager* path = Path(mode);
  const vec3 start = path->m_Start->GetWorldPosition();
  struct Case {
    float kmh;
    bool airborne;
    float ahead;
  };
  for (const Case& c : {Case{50, false, 700}, Case{150, false, 1500}, Case{150, true, 750}}) {
    controller->Reset();
    controller->m_LaneOffset = controller->m_LaneTarget = controller->m_AvoidOffset = 0.0f;
    const float height = c.airborne ? 500.0f : 0.0f;
    Place(ai, start + vec3(0, height, 0));
    ai->speed = c.kmh * kKmh;
    ai->airborne = c.airborne;
    controller->UpdatePathPosition();
    vec3 aim;
    controller->ComputeAimPoint(aim);
    const vec3 flat(aim.x - start.x, 0.0f, aim.z - start.z);
    EXPECT_NEAR(flat.Length(), c.ahead, 1.0f) << c.kmh << " km/h" << (c.airborne ? " airborne" : "");
    EXPECT_NEAR(aim.y, height, 1.0f) << "airborne racers aim at their own height";
  }
}

TEST_F(AIControllerTest, SteersOnlyOutsideItsDeadZone) {
  TarskAIController* controller = Boot(1);
  ASSERT_NE(controller, nullptr);
  const vec3 at(8000, 0, 6000);
  struct Case {
    float degreesLeft;
    float steer;
  };
  for (const Case& c : {Case{5, 0}, Case{-7.5f, 0}, Case{20, -0.6f}, Case{-20, 0.6f}}) {
    Place(ai, at);
    ai->steer = 0.3f;
    const float a = c.degreesLeft * 3.14159265f / 180.0f;
    controller->m_AimPoint = at + vec3(std::sin(a), 0, std::cos(a)) * 1000.0f;
    controller->UpdateSteering();
    EXPECT_NEAR(ai->steer, c.steer, 1e-3f) << c.degreesLeft << " degrees to the left";
  }
}

TEST_F(AIControllerTest, SpeedWindowForcedStopAndCoastingNearThePlayer) {
  TarskAIController* controller = Boot(1);
  ASSERT_NE(controller, nullptr);
  TarskPathPoint* window = controller->m_PassedPoint;
  ASSERT_NE(window, nullptr);
  Place(ai, window->GetWorldPosition());
  Place(player, window->GetWorldPosition() + vec3(300, 0, 0));
  // A point whose minimum lies above its maximum: the minimum wins.
  window->m_MaxSpeedKHM = 60;
  window->m_MinSpeedKHM = 100;
  ai->speed = 0.0f;
  controller->UpdateSpeed();
  EXPECT_FLOAT_EQ(controller->m_DesiredSpeed, 100.0f);
  EXPECT_FLOAT_EQ(ai->throttle, 1.0f);
  // Told to stand: below 10 km/h the handbrake goes on and no throttle.
  controller->m_ForcedSpeed = 0.0f;
  ai->throttle = 0.0f;
  ai->speed = 5.0f * kKmh;
  controller->UpdateSpeed();
  EXPECT_TRUE(ai->handbrake);
  EXPECT_FLOAT_EQ(ai->throttle, 0.0f);
  // Too fast, just ahead of the player: it coasts; further ahead it brakes.
  auto* playerController = player->Tarsk();
  struct Case {
    float lead;
    float brake;
  };
  for (const Case& c : {Case{0.005f, 0.0f}, Case{0.02f, 0.1f}}) {
    controller->m_ForcedSpeed = 60.0f;
    ai->speed = 150.0f * kKmh;
    ai->throttle = ai->brake = 0.5f;
    playerController->m_Progress = 0.3f;
    controller->m_Progress = 0.3f + c.lead;
    controller->UpdateSpeed();
    EXPECT_FLOAT_EQ(ai->brake, c.brake) << "lead " << c.lead;
    EXPECT_FLOAT_EQ(ai->throttle, 0.0f) << "lead " << c.lead;
  }
}

TEST_F(AIControllerTest, ParksFarFromThePlayerAndNeverTheRival) {
  TarskAIController* controller = Boot(2);
  ASSERT_NE(controller, nullptr);
  TestLineRacer* rival = AI(mode, 1);
  ASSERT_NE(rival, nullptr);
  const float raceLength = 2.0f * Path(mode)->m_OpenRouteLength;
  struct Case {
    int mode;
    float behind;    // cm along the race behind the player
    float straight;  // cm between the two in a straight line
    bool parked;
  };
  const Case cases[] = {
      {1, 15000, 9000, true},    // a parked racer 150 m behind stays parked
      {1, 9000, 9000, false},    // it comes back within 100 m along the race
      {1, 15000, 6000, false},   // or within 70 m in a straight line
      {0, 15000, 9000, false},   // a shown racer behind parks only beyond 200 m,
      {0, 16500, 9000, false},   // which on this short oval is more than half a lap
  };
  for (const Case& c : cases) {
    rival->Tarsk()->m_Progress = 0.9f;
    player->Tarsk()->m_Progress = 0.6f;
    controller->m_Progress = 0.6f - c.behind / raceLength;
    mode->UpdatePlaces(false);
    auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
    ASSERT_NE(manager, nullptr);
    manager->m_PlayerPlace = player->GetPlace();
    Place(player, vec3(1000, 0, 1000));
    Place(ai, vec3(1000 + c.straight, 0, 1000));
    controller->m_Mode = c.mode;
    controller->m_ModeTime = -1.0f;
    EXPECT_EQ(controller->ShouldUseNoPhysics(), c.parked)
        << "mode " << c.mode << ", " << c.behind << " behind, " << c.straight << " away";
  }
  // The rival (second while the player leads) stays on the track however
  // far back it has dropped.
  auto* rivalController = dynamic_cast<TarskAIController*>(rival->Tarsk());
  player->Tarsk()->m_Progress = 0.6f;
  rivalController->m_Progress = 0.6f - 15000.0f / raceLength;
  controller->m_Progress = 0.2f;
  mode->UpdatePlaces(false);
  auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  manager->m_PlayerPlace = player->GetPlace();
  ASSERT_EQ(manager->GetRivalAI(), rival);
  Place(rival, vec3(1000 + 9000, 0, 1000));
  rivalController->m_Mode = 1;
  EXPECT_FALSE(rivalController->ShouldUseNoPhysics());
}

TEST_F(AIControllerTest, AParkedRacerMovesAlongTheLineAndComesBackOnTheGround) {
  TarskAIController* controller = Boot(1);
  ASSERT_NE(controller, nullptr);
  TarskPathPoint* start = controller->m_PassedPoint;
  TarskPathPoint* first = controller->GetTargetPoint();
  ASSERT_TRUE(start && first);
  Place(ai, start->GetWorldPosition());
  controller->UpdatePathPosition();
  controller->EnterNoPhysics();
  EXPECT_TRUE(controller->IsNoPhysics());
  EXPECT_FALSE(ai->physicsEnabled);
  EXPECT_FALSE(ai->shown);
  EXPECT_NEAR(ai->GetWorldPosition().y, 10000.0f, 1.0f) << "hidden high above the track";
  // One second at 72 km/h: 20 m along the line, past the first point.
  controller->m_ForcedSpeed = 72.0f;
  const float step = controller->GetTimeDelta();
  ASSERT_GT(step, 0.0f);
  const int steps = static_cast<int>(std::lround(1.0f / step));
  for (int i = 0; i < steps; ++i) controller->UpdateNoPhysics();
  EXPECT_EQ(controller->m_PassedPoint, first);
  const float beyond = (first->GetWorldPosition() - start->GetWorldPosition()).Length();
  EXPECT_NEAR((controller->m_PathPosition - first->GetWorldPosition()).Length(), 2000.0f - beyond, 1.0f);
  EXPECT_EQ(controller->m_ParkedPosition, controller->m_PathPosition);
  controller->LeaveNoPhysics(true);
  EXPECT_FALSE(controller->IsNoPhysics());
  EXPECT_TRUE(ai->physicsEnabled);
  EXPECT_TRUE(ai->shown);
  const vec3 placed = ai->GetWorldPosition() - controller->m_ParkedPosition;
  EXPECT_NEAR(placed.Length(), 50.0f, 1.0f) << "put down just above the ground where it was";
  EXPECT_NEAR(ai->GetUpVector().y, 1.0f, 1e-4f);
  EXPECT_NEAR(ai->restoredVelocity.z, 2000.0f, 1.0f) << "moving on along the line at its pace";
}

TEST_F(AIControllerTest, ReachingAPointTakesTheNextFromItsRouteAndCountsLaps) {
  TarskAIController* controller = Boot(1);
  ASSERT_NE(controller, nullptr);
  TarskPathManager* path = Path(mode);
  TarskPathPoint* first = controller->GetTargetPoint();
  ASSERT_NE(first, nullptr);
  // Walking ahead fills the route; reaching the target takes its first entry.
  controller->m_LaneOffset = controller->m_AvoidOffset = 0.0f;
  ai->speed = 200.0f * kKmh;
  Place(ai, first->GetWorldPosition() - vec3(0, 0, 100));
  controller->UpdatePathPosition();
  vec3 aim;
  controller->ComputeAimPoint(aim);
  ASSERT_FALSE(controller->m_Route.empty());
  TarskPathPoint* cached = controller->m_Route.front();
  controller->OnTargetPointReached();
  EXPECT_EQ(controller->m_PassedPoint, first);
  EXPECT_EQ(controller->GetTargetPoint(), cached);
  // AI racers count laps at the finish like everyone.
  controller->m_Progress = 0.45f;
  controller->SetTargetPoint(path->m_Finish);
  controller->OnTargetPointReached();
  EXPECT_EQ(controller->m_LapsDone, 1);
  EXPECT_EQ(controller->GetTargetPoint(), path->m_Start);
}

// ---- the race modes' AI controllers ----

// The detonator race whose carriers the test chooses.
class TestDetonatorRace : public GameModeKelvoDetonator {
 public:
  static CRTTIGameScript<TestDetonatorRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool HasBomb(const IRaceModeRacer* racer) const override { return carriers.count(racer) > 0; }
  std::set<const IRaceModeRacer*> carriers;
};
CRTTIGameScript<TestDetonatorRace> TestDetonatorRace::s_RTTI("TestDetonatorRace", 0x7E3104, &NoRTTIFields,
                                                             &GameModeKelvoDetonator::s_RTTI);

// A boost-feat manager that notes the feats it is asked to perform.
class TestAIFeatCalls : public kelvo_test::TestFeatManager, public IBoostFeatManagerCalls {
 public:
  static CRTTIGameScript<TestAIFeatCalls> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void TouchFeat(IGSObject*, int) override {}
  void RestartRepeatTimer(int) override {}
  void InvokeFeat(IGSObject* client, int feat, float duration) override {
    invoked.push_back(feat);
    clients.push_back(client);
    durations.push_back(duration);
  }
  float GetFeatTime(int) const override { return 1.0f; }
  float GetFeatMinSpeed(int) const override { return 0.0f; }
  float GetFeatMaxSpeed(int) const override { return 1000.0f; }
  // The AI's feats never wait in a trick combo.
  bool IsComboQueueEmpty() const override { return true; }
  bool IsComboEvaluated() const override { return true; }
  void SetComboEvaluated(bool) override {}
  void CloseCombo() override {}
  void DiscardCombo() override {}
  std::vector<int> invoked;
  std::vector<IGSObject*> clients;
  std::vector<float> durations;
};
CRTTIGameScript<TestAIFeatCalls> TestAIFeatCalls::s_RTTI("TestAIFeatCalls", 0x7E3105, &NoRTTIFields,
                                                     &kelvo_test::TestFeatManager::s_RTTI);

class AIVariantTest : public AIControllerTest {
 protected:
  // A mode rule's controller of its own on the first AI racer; the racer
  // keeps the plain controller the race gave it.
  template <class Variant>
  Variant* Variant_() {
    auto* variant = dynamic_cast<Variant*>(Module()->CreateObject(&Variant::s_RTTI, false, nullptr));
    if (variant) variant->SetVehicle(ai);
    return variant;
  }
  float Now() const { return static_cast<float>(g_pTools->GetTime()); }
};

TEST_F(AIVariantTest, TheDetonatorCarrierPullsFeatsOnlyFarFromThePlayer) {
  names.names["GameModeKelvoDetonator"] = &TestDetonatorRace::s_RTTI;
  names.names["BoostFeatManager"] = &TestAIFeatCalls::s_RTTI;
  source.race.mode = 1;
  BootOval(2, 1);
  auto* detonator = dynamic_cast<TestDetonatorRace*>(CurrentRaceMode());
  ASSERT_NE(detonator, nullptr);
  RunToStart(detonator);
  ai = AI(detonator, 0);
  ASSERT_NE(ai, nullptr);
  auto* feats = dynamic_cast<TestAIFeatCalls*>(detonator->GetBoostFeatManager());
  ASSERT_NE(feats, nullptr);
  auto* controller = Variant_<TarskAIControllerDET>();
  ASSERT_NE(controller, nullptr);
  controller->Start();
  // Boost-feat skill 1: a feat 10 s after the last one, at most half the time.
  EXPECT_FLOAT_EQ(controller->m_FeatInterval, 10.0f);
  EXPECT_FLOAT_EQ(controller->m_FeatChanceMax, 0.5f);
  EXPECT_FLOAT_EQ(controller->m_LastFeatTime, Now());
  detonator->carriers.insert(ai);
  struct Case {
    float playerDistance;  // cm the racer leads the player by
    float sinceLastFeat;
    bool carrier;
    int lowest, highest;  // feats in 400 checks
  };
  const Case cases[] = {{3000.0f, 10.0f, true, 0, 0},     {5999.0f, 10.0f, true, 0, 0},
                        {-999.0f, 10.0f, true, 0, 0},     {7000.0f, 10.0f, false, 0, 0},
                        {7000.0f, 10.0f, true, 160, 240}, {-1000.0f, 10.0f, true, 160, 240},
                        {6000.0f, 0.0f, true, 0, 0},      {6000.0f, 2.5f, true, 60, 140}};
  for (const Case& c : cases) {
    if (c.carrier) detonator->carriers.insert(ai);
    else detonator->carriers.erase(ai);
    feats->invoked.clear();
    controller->m_FeatChance = 0.0f;
    for (int check = 0; check < 400; ++check) {
      controller->m_PlayerDistance = c.playerDistance;
      controller->m_LastFeatTime = Now() - c.sinceLastFeat;
      controller->m_FeatPending = false;
      controller->CheckBoostfeats();
    }
    const int performed = static_cast<int>(feats->invoked.size());
    EXPECT_GE(performed, c.lowest) << c.playerDistance << " cm ahead, " << c.sinceLastFeat << " s";
    EXPECT_LE(performed, c.highest) << c.playerDistance << " cm ahead, " << c.sinceLastFeat << " s";
    if (c.highest == 0) {
      EXPECT_FLOAT_EQ(controller->m_FeatChance, 0.0f) << "nothing is weighed " << c.playerDistance << " cm ahead";
    }
  }
  // Each feat is one of types 4 to 9, for this racer, of its own length.
  ASSERT_FALSE(feats->invoked.empty());
  EXPECT_GE(*std::min_element(feats->invoked.begin(), feats->invoked.end()), 4);
  EXPECT_LE(*std::max_element(feats->invoked.begin(), feats->invoked.end()), 9);
  EXPECT_EQ(feats->clients.front(), static_cast<IGSObject*>(ai));
  EXPECT_FLOAT_EQ(feats->durations.front(), -1.0f);
  const auto& log = engine::HostCallLog().Entries();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& entry) {
    return entry.rfind("DeveloperMessage AI boostfeat!", 0) == 0 && entry.find("(1, 1, 1)") != std::string::npos;
  }));
  // The feat it caused itself earns it no nitro; one it did not, near the
  // player, does.
  player = Racer(detonator->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  Place(ai, player->GetWorldPosition() + vec3(300, 0, 0));
  for (const bool pending : {true, false}) {
    ai->nitroInput = false;
    controller->m_FeatPending = pending;
    controller->m_FeatChance = 0.4f;
    controller->m_LastFeatTime = 0.0f;
    controller->OnBoostFeat(8, 0.5f);
    EXPECT_EQ(ai->nitroInput, !pending) << (pending ? "its own feat" : "a feat it did not cause");
    EXPECT_FALSE(controller->m_FeatPending);
    EXPECT_FLOAT_EQ(controller->m_FeatChance, 0.0f);
    EXPECT_FLOAT_EQ(controller->m_LastFeatTime, Now());
  }
  engine::ObjectManager().DeleteObject(controller);
}

TEST_F(AIVariantTest, TheStuntChallengeAIEarnsPointsInStepsOfFive) {
  ASSERT_NE(Boot(1), nullptr);
  auto* controller = Variant_<TarskAIControllerSCH>();
  ASSERT_NE(controller, nullptr);
  controller->Start();
  EXPECT_FLOAT_EQ(controller->m_StuntTime, 20.0f) << "stunt skill 1";
  EXPECT_FLOAT_EQ(controller->m_LastStuntTime, Now());
  EXPECT_FLOAT_EQ(controller->m_PointsPerSecond, 1.0f);
  controller->m_StartDistance = 0.0f;
  controller->m_Progress = 0.1f;
  struct Case {
    float since;
    bool finished;
    int lowest, highest;  // successes in 400 checks
  };
  // 12 s after its last success: chance 12 / 20 per check, 37 + 12 -> 45.
  for (const Case& c : {Case{12.0f, false, 200, 280}, Case{4.9f, false, 0, 0}, Case{12.0f, true, 0, 0}}) {
    ai->finishedMark = c.finished;
    int successes = 0;
    for (int check = 0; check < 400; ++check) {
      ai->score = 37.0f;
      controller->m_LastStuntTime = Now() - c.since;
      controller->CheckBoostfeats();
      if (ai->score != 37.0f) {
        ++successes;
        EXPECT_FLOAT_EQ(ai->score, 45.0f);
        EXPECT_FLOAT_EQ(controller->m_LastStuntTime, Now());
      }
    }
    EXPECT_GE(successes, c.lowest) << c.since << " s" << (c.finished ? ", finished" : "");
    EXPECT_LE(successes, c.highest) << c.since << " s" << (c.finished ? ", finished" : "");
    if (c.since >= 5.0f) {
      EXPECT_FLOAT_EQ(controller->m_StuntChance, 0.6f);
    }
  }
  ai->finishedMark = false;
  // Nothing before the racer has moved off its start.
  controller->m_Progress = 0.0f;
  ai->score = 37.0f;
  controller->m_StuntChance = 0.0f;
  for (int check = 0; check < 50; ++check) {
    controller->m_LastStuntTime = Now() - 19.0f;
    controller->CheckBoostfeats();
  }
  EXPECT_FLOAT_EQ(ai->score, 37.0f);
  EXPECT_FLOAT_EQ(controller->m_StuntChance, 0.0f);
  // A feat starts the wait over.
  controller->m_StuntChance = 0.5f;
  controller->OnBoostFeat(4, 0.0f);
  EXPECT_FLOAT_EQ(controller->m_StuntChance, 0.0f);
  EXPECT_FLOAT_EQ(controller->m_LastStuntTime, Now());
  engine::ObjectManager().DeleteObject(controller);
}

}  // namespace
}  // namespace ai_test
