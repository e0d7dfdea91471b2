// The race's level-script steps and conditions on a race level booted
// through the game: real race cars, the real simple race, the real chase
// camera and rumble manager, frames stepped.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/media/sound_layer.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "race/AI/TarskPathPoint.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/RaceInfo.h"
#include "race/Track/Script/RaceConditions.h"
#include "race/Track/Script/RaceScriptFaces.h"
#include "race/Track/Script/RaceFlowScript.h"
#include "tests/race/GameModes/Multiplayer/InProcessServer.h"
#include "tests/race/RaceCar/RaceCarFixture.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"

namespace kelvo_test {
namespace {


// The career's answers on the selected race, in place of the game's records.
class ScriptLogicRecord : public IKelvoLogicRecord, public IRaceScriptLogic {
 public:
  void SetGameModeType(int) override {}
  void ReadScript(const char*) override {}
  void CreateCarSlots() override {}
  int GetCarCount() const override { return 0; }
  CarInfo* GetCar(int) const override { return nullptr; }
  int FindRaceContentIndex(const char*, int) const override { return -1; }
  bool IsTutorialRace(const RaceInfo*) const override { return tutorial; }
  bool IsTournamentStart(const RaceInfo*) const override { return tournament; }
  bool IsBoostFeatUnlocked(int feat) const override { return feat == unlockedFeat; }
  bool IsPlayerDriverKind1() const override { return driverKind1; }
  // The selected race; its "TrackNum" is the definition's own.
  RaceInfo race;
  bool tutorial = true;
  bool tournament = true;
  int unlockedFeat = -1;
  bool driverKind1 = false;
};
// The race HUD's hint box, made in the level and given its HUD entry as a
// layout would give it.
HUDKelvoHints* AddHintBox(BrimelModule* module, HUDManagerKelvo* hud) {
  auto* hints = dynamic_cast<HUDKelvoHints*>(module->CreateObject(&HUDKelvoHints::s_RTTI, false, "HintBox"));
  if (hints) hud->RegisterComponent(HUDKelvoHints::kHudIndex, hints);
  return hints;
}

// Puts the record in as the career and takes it out again.
struct CareerScope {
  explicit CareerScope(ScriptLogicRecord* record) {
    g_KelvoLogic.logic = {record};
    g_KelvoLogic.currentLogicIndex = 0;
    g_KelvoLogic.currentRace = &record->race;
  }
  ~CareerScope() {
    g_KelvoLogic.logic.clear();
    g_KelvoLogic.currentLogicIndex = -1;
    g_KelvoLogic.currentRace = nullptr;
  }
};

class RaceFlowScriptTest : public RaceCarFixture {
 protected:
  template <typename T>
  T* Place() {
    return Make<T>(Module());
  }
  // Drives the car straight along its heading at `cmPerSecond`.
  static float SetSpeed(RaceCar* car, float cmPerSecond) {
    EXPECT_TRUE(car->OdePhysicsBind()->SetBodyVelocity(car->m_hChassisBody, car->GetForwardVector() * cmPerSecond));
    car->m_SpeedKmhDirty = true;  // the speed is read once per frame
    return car->GetSpeedKmh();
  }
  static ActionList Chain(Action* first, Action* second) {
    ActionList list;
    list.push_back(first);
    list.push_back(second);
    return list;
  }
  // The volumes the wind sound started at, oldest first.
  static std::vector<float> WindVolumes() {
    std::vector<float> volumes;
    for (int handle : engine::Sound().GetPlayingHandles()) {
      const engine::sound::Start* start = engine::Sound().GetStart(handle);
      if (start && start->name.find("offraod_wind.ogg") != std::string::npos) volumes.push_back(start->volume);
    }
    return volumes;
  }
  size_t PendingCalls(IGSObject* object) const { return engine::Scheduler().GetCalls(object).size(); }
};

TEST_F(RaceFlowScriptTest, TheCountdownWaitsForThePreparationWithOneRetryAndTheRaceStartsOnRequest) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  // The game prepared the race as the level loaded; back in idle it stands
  // for a race not prepared yet.
  ASSERT_EQ(mode->GetRaceState(), race_mode::kPreparing);
  mode->SetRaceState(race_mode::kIdle);
  auto* countdown = Place<InstantStartCountdown>();
  // Fired again and again before the race prepares, it keeps one retry.
  for (int i = 0; i < 3; ++i) countdown->Execute();
  ASSERT_EQ(PendingCalls(countdown), 1u);
  Frames(60);  // one second: still nothing to end
  EXPECT_EQ(mode->GetRaceState(), 0);
  mode->StartPreparing();
  EXPECT_EQ(mode->GetRaceState(), race_mode::kPreparing);
  Frames(70);  // the retry, two seconds after the last execution
  EXPECT_EQ(mode->GetRaceState(), race_mode::kCountdown);
  EXPECT_EQ(PendingCalls(countdown), 0u);

  // Starting is the race mode's: it takes the request once the countdown ran.
  auto* start = Place<InstantStartRace>();
  for (int i = 0; i < 400 && mode->GetRaceState() != race_mode::kFinalCountdown; ++i) Frames(1);
  start->Execute();
  EXPECT_TRUE(mode->IsRacing());
}

TEST_F(RaceFlowScriptTest, InANetworkGameTheCountdownLeavesThePreparationToTheServerAndStopsRetrying) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  mode->SetRaceState(race_mode::kIdle);
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  auto* countdown = Place<InstantStartCountdown>();
  countdown->Execute();
  Frames(130);  // past one retry: the race still waits for its preparation
  EXPECT_EQ(PendingCalls(countdown), 1u) << "it keeps retrying every two seconds";
  mode->StartPreparing();
  ASSERT_EQ(mode->GetRaceState(), race_mode::kPreparing);
  Frames(130);
  EXPECT_EQ(mode->GetRaceState(), race_mode::kPreparing) << "the countdown is the server's to start";
  EXPECT_EQ(PendingCalls(countdown), 0u) << "no retry once the race prepares";
}

TEST_F(RaceFlowScriptTest, BlockingThePathBlocksFirstAndTouchesOnlyItsOwnFlag) {
  ASSERT_NE(Boot(), nullptr);
  struct Case {
    bool onlyForAI;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    auto* a = Place<TarskPathPoint>();
    auto* both = Place<TarskPathPoint>();
    // The flag the action does not own starts set and must stay so.
    for (TarskPathPoint* point : {a, both}) (c.onlyForAI ? point->m_Closed : point->m_BlockAI) = true;
    auto* action = Place<act_BlockPath>();
    action->m_OnlyForAI = c.onlyForAI;
    action->m_BlockPathPoints = {a, both, nullptr};
    action->m_UnblockPathPoints = {both};
    action->InvokeAction();
    EXPECT_TRUE(c.onlyForAI ? a->m_BlockAI : a->m_Closed) << c.onlyForAI;
    EXPECT_FALSE(c.onlyForAI ? both->m_BlockAI : both->m_Closed) << c.onlyForAI;
    for (TarskPathPoint* point : {a, both}) EXPECT_TRUE(c.onlyForAI ? point->m_Closed : point->m_BlockAI);
  }
}

TEST_F(RaceFlowScriptTest, SpeedConditionBoundsAreInclusiveAndUnsetBoundsPass) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  const float v = SetSpeed(car, 1500.0f);
  ASSERT_GT(v, 50.0f);
  auto* speed = Place<cnd_Speed>();
  const struct {
    float min, max;
    bool expected;
  } cases[] = {{v, -1.0f, true},           {v + 0.1f, -1.0f, false}, {-1.0f, v, true},
               {-1.0f, v - 0.1f, false},   {-1.0f, -1.0f, true},     {v - 1.0f, v + 1.0f, true}};
  for (const auto& c : cases) {
    speed->m_MinSpeed = c.min;
    speed->m_MaxSpeed = c.max;
    EXPECT_EQ(speed->Evaluate(car), c.expected) << c.min << " " << c.max;
  }
  // Without a context (an action's own condition) it always holds.
  speed->m_MinSpeed = v + 100.0f;
  EXPECT_TRUE(speed->Evaluate(nullptr));
}

TEST_F(RaceFlowScriptTest, LapConditionFollowsTheLocalRacerAndIsFalseWithoutOne) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  auto* lap = Place<cnd_IsLap>();
  const int laps = mode->GetRacerLapCount(mode->GetLocalRacer());
  lap->m_Lap = laps;
  EXPECT_TRUE(lap->Evaluate(nullptr));
  lap->m_Lap = laps + 1;
  EXPECT_FALSE(lap->Evaluate(nullptr));
  // A spectator has no lap, not even lap -1.
  mode->SetLocalRacer(nullptr);
  for (int wanted : {-1, 0, laps}) {
    lap->m_Lap = wanted;
    EXPECT_FALSE(lap->Evaluate(nullptr)) << wanted;
  }
}

TEST_F(RaceFlowScriptTest, PowerPlayPointsClampToTheRange) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  auto* points = Place<act_PowerPlayPoints>();
  points->AwardPoints(5);  // no instigator: the local player's racer
  EXPECT_EQ(car->m_PowerPlayLevel, 3);
  points->AwardPoints(-7);
  EXPECT_EQ(car->m_PowerPlayLevel, 0);
  // Points whose racer went before they arrived go to nobody, not to the
  // player; a chain run without one again gives them to the player.
  auto* earner = Place<TarskPathPoint>();
  points->SetInstigator(earner);
  engine::ObjectManager().DeleteObject(earner);
  points->AwardPoints(2);
  EXPECT_EQ(car->m_PowerPlayLevel, 0);
  points->SetInstigator(nullptr);
  points->AwardPoints(2);
  EXPECT_EQ(car->m_PowerPlayLevel, 2);
  EXPECT_TRUE(act_PowerPlayPoints::s_RTTI.IsFieldHidden("fDelay"));
  EXPECT_TRUE(act_PowerPlayPoints::s_RTTI.IsFieldHidden("bDelayWaits"));
}

TEST_F(RaceFlowScriptTest, SpeedFractionStepsAtEqualBoundsAndStaysFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float speed, low, high, expected;
  } cases[] = {{70, 60, 120, 1.0f / 6.0f}, {50, 60, 120, 0}, {200, 60, 120, 1}, {80, 80, 80, 1},
               {79.9f, 80, 80, 0},          {90, 100, 80, 0}, {90, 80, inf, 0},  {NAN, 60, 120, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SpeedFraction(c.speed, c.low, c.high), c.expected) << c.speed;
}

TEST_F(RaceFlowScriptTest, SpeedEffectsPlayTheWindShakeTheChaseCameraRumbleAndEndTheChain) {
  // The race game's own managers under the names the plain module asks for.
  names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
  names.names["CForceFeedbackManager"] = &KelvoForceFeedbackManager::s_RTTI;
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  auto* cameras = dynamic_cast<CamerasManagerKelvo*>(Module()->GetCamerasManager());
  ASSERT_NE(cameras, nullptr);
  cameras->SetViewCamera(0);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  auto* rumble = dynamic_cast<KelvoForceFeedbackManager*>(Module()->GetForceFeedbackManager());
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(rumble, nullptr);
  Frames(30);

  auto* shake = Place<ActionShakeCameraAndPlaySound>();
  // An action after the effect, whose work shows whether the chain went on.
  auto* marker = Place<TarskPathPoint>();
  auto* after = Place<act_BlockPath>();
  after->m_BlockPathPoints = {marker};
  const float v = SetSpeed(car, 70.0f / 0.036f);
  engine::Sound().ClearLog();
  RunActionChain(Chain(shake, after));
  // 70 km/h: a sixth of the wind's range (against a play above the range,
  // as the sound group scales both), below the shake's lower bound.
  ASSERT_EQ(WindVolumes().size(), 1u);
  EXPECT_FLOAT_EQ(camera->GetScriptSpeedShake().amplitude, 0.0f);
  ASSERT_EQ(rumble->GetEffects().size(), 2u);
  EXPECT_NEAR(rumble->GetEffects()[0].strength, v / 80.0f * 25.0f * 0.01f + 0.1f, 1e-4f);
  EXPECT_FALSE(marker->m_BlockAI);  // the chain ended at the effect

  Frames(30);
  SetSpeed(car, 150.0f / 0.036f);
  shake->Invoke();
  ASSERT_EQ(WindVolumes().size(), 2u);
  EXPECT_NEAR(WindVolumes()[0] / WindVolumes()[1], (v - 60.0f) / 60.0f, 1e-4f);

  // Equal shake bounds step at the bound; a non-positive lower bound plays no rumble.
  Frames(30);
  shake->mMinSpeedForShake = shake->mMaxSpeedForShake = 0.0f;
  shake->mSoundName = "";
  shake->Invoke();
  EXPECT_FLOAT_EQ(camera->GetScriptSpeedShake().amplitude, 2.0f);
  EXPECT_FLOAT_EQ(camera->GetScriptSpeedShake().lifeTime, 1.0f);
  EXPECT_TRUE(rumble->GetEffects().empty());

  auto* splat = Place<ActionWaterSplat>();
  splat->mLifeTime = 0.05f;  // too short to show
  RunActionChain(Chain(splat, after));
  EXPECT_FALSE(camera->IsWaterSplatRequested());
  splat->mLifeTime = 2.0f;
  RunActionChain(Chain(splat, after));
  EXPECT_TRUE(camera->IsWaterSplatRequested());
  EXPECT_FALSE(marker->m_BlockAI);
}


TEST_F(RaceFlowScriptTest, TrackNumberAndTutorialsFollowTheSelectedRace) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  auto* track = Place<cnd_TrackNum>();
  // A level given at start-up races the game's race being set up (track 0).
  ASSERT_NE(g_KelvoLogic.currentRace, nullptr);
  EXPECT_EQ(track->Evaluate(nullptr), track->m_Track0);
  track->m_Track0 = !track->m_Track0;
  EXPECT_EQ(track->Evaluate(nullptr), track->m_Track0);
  track->m_Track0 = true;
  g_KelvoLogic.currentRace = nullptr;
  EXPECT_FALSE(track->Evaluate(nullptr)) << "no race selected";
  ScriptLogicRecord career;
  CareerScope scope(&career);
  track->m_Track3 = false;
  const struct {
    int number;
    bool expected;
  } cases[] = {{3, false}, {4, true}, {0, true}, {9, true}, {12, false}, {-1, false}};
  for (const auto& c : cases) {
    career.race.m_TrackNum = c.number;
    EXPECT_EQ(track->Evaluate(nullptr), c.expected) << c.number;
  }

  WriteDataFile("Tutorial_Info.scr", "!Info(s)\n!InfoText(s)\nInfo(\"jump\") {\n  InfoText(\"&JUMP&\")\n}\n");
  mode->ReadTutorialTable();
  auto* tutorial = Place<act_ShowTutorial>();
  tutorial->m_InfoId = "jump";
  career.tournament = false;  // started outside the tournament menu
  tutorial->InvokeAction();
  EXPECT_EQ(PendingCalls(tutorial), 0u);
  career.tournament = true;
  tutorial->InvokeAction();
  EXPECT_EQ(PendingCalls(tutorial), 1u) << "the page waits a second";
}

TEST_F(RaceFlowScriptTest, SteeringHintsPickTheirHintAndFlipInfoDependsOnTheUnlocks) {
  names.names["HUDManagerKelvo"] = &HUDManagerKelvo::s_RTTI;
  names.names["HUDManager"] = &HUDManagerKelvo::s_RTTI;
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(mode->GetHUDManager(), nullptr);
  HUDKelvoHints* hints = AddHintBox(Module(), mode->GetHUDManager());
  ASSERT_NE(hints, nullptr);
  ASSERT_EQ(mode->GetHUDManager()->GetHints(), hints);
  ScriptLogicRecord career;
  CareerScope scope(&career);
  auto* steering = Place<act_ShowVerticalSteering>();
  const struct {
    EVerticalSteeringType type;
    int unlocked;
    int expectedHint;  // 13: nothing switched on
  } cases[] = {{EVerticalSteeringType::LEFT_RIGHT, -1, 0}, {EVerticalSteeringType::UP_DOWN, -1, 1},
               {EVerticalSteeringType::POWER_JUMP, -1, 6}, {EVerticalSteeringType::FLIP_INFO, 13, 3},
               {EVerticalSteeringType::FLIP_INFO, 14, 2},  {EVerticalSteeringType::FLIP_INFO, -1, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expectedHint);
    hints->Hide();
    career.unlockedFeat = c.unlocked;
    steering->m_VerticalSteeringType = c.type;
    steering->m_ShowVerticalSteering = true;
    steering->InvokeAction();
    EXPECT_EQ(hints->GetCurrentHint(), c.expectedHint) << c.unlocked;
    // The same action with the flag clear takes its hint off again.
    steering->m_ShowVerticalSteering = false;
    steering->InvokeAction();
    EXPECT_TRUE(hints->GetActiveHints().empty());
  }
  // A rider of driver kind 1 is told of no flips.
  career.unlockedFeat = 13;
  career.driverKind1 = true;
  steering->m_ShowVerticalSteering = true;
  steering->InvokeAction();
  EXPECT_TRUE(hints->GetActiveHints().empty());
}

TEST_F(RaceFlowScriptTest, RespawnNeedsItsMarker) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  auto* respawn = Place<InstantRespawn>();
  const vec3 before = car->GetWorldPosition();
  respawn->Execute();  // no marker
  EXPECT_EQ(car->GetWorldPosition(), before);
  // With one the racer stands there at once, facing the marker's way.
  auto* marker = Place<Spawner>();
  marker->SetWorldPosition(vec3(3000.0f, 0.0f, 5000.0f));
  respawn->m_Marker = marker;
  respawn->Execute();
  Frames(2);
  const vec3 now = car->GetWorldPosition();
  EXPECT_NEAR(now.x, 3000.0f, 1.0f);
  EXPECT_NEAR(now.z, 5000.0f, 1.0f);
  EXPECT_NEAR(Dot(car->GetForwardVector(), marker->GetForwardVector()), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace kelvo_test
