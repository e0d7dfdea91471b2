// The race car's black screen and time control, its in-air helpers, the
// places it last stood on valid ground, its ground probe, collide flags,
// special zones and sensors: the race game booted by class name, a race level
// loaded, frames stepped; the HUD, the zones and the online manager are test
// doubles under the class names the game asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/Track/Sensors/TrackSensor.h"
#include "tests/race/RaceCar/RaceCarFixture.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/HUDScreen.h"
#include "race/HUD/Widgets/Status/HUDKelvoBlackScreen.h"

namespace kelvo_test {
namespace {

// A bare game object that also serves as a special zone. Its kind picks the announcement: the zone
// test hears Shortcut.wav for the default 0 and Recharge.wav for 1.
class TcSpecialZone : public GameObject, public IRaceSpecialZone {
 public:
  static CRTTIGameScript<TcSpecialZone> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetZoneKind() const override { return kind; }
  int kind = 0;
};
CRTTIGameScript<TcSpecialZone> TcSpecialZone::s_RTTI("TcSpecialZone", 0x3A702, &NoRTTIFields, &GameObject::s_RTTI);

// Stands in for the manager of the online offer. A test sets mainState and pending to steer what
// the car sees, then reads back in decisions what the rider answered. The remaining calls do
// nothing, so the offer never moves on by itself.
class TcMpFromSp : public GameObject, public IMpFromSpManager {
 public:
  static CRTTIGameScript<TcMpFromSp> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetMainState() const override { return mainState; }
  int GetMultiplayerState() const override { return 0; }
  void Stop(bool) override {}
  void SetReloadFlag(bool) override {}
  void OnNetworkEvent(int) override {}
  void DecisionStep() override {}
  void OnDecision(int decision) override { decisions.push_back(decision); }
  bool IsDecisionPending() const override { return pending; }
  void NotEnoughPlayersStep() override {}
  void SetGameMode(int) override {}
  void Update() override {}
  int mainState = 0;
  bool pending = false;
  std::vector<int> decisions;
};
CRTTIGameScript<TcMpFromSp> TcMpFromSp::s_RTTI("TcMpFromSp", 0x3A703, &NoRTTIFields, &GameObject::s_RTTI);

// A track sensor that logs its notices in order. A call without a car is logged under its own
// text, so comparing the whole list also checks that a car was passed.
class TcSensor : public sensor_Track, public IRaceCurrentSensor {
 public:
  static CRTTIGameScript<TcSensor> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCurrentSensorEnter(RaceCar* car) override { events.push_back(car ? "enter" : "enter none"); }
  void OnCurrentSensorLeave(RaceCar* car) override { events.push_back(car ? "leave" : "leave none"); }
  int GetSensorIndex() const override { return 7; }
  std::vector<std::string> events;
};
CRTTIGameScript<TcSensor> TcSensor::s_RTTI("TcSensor", 0x3A704, &NoRTTIFields, &sensor_Track::s_RTTI);

// Tests call BootPlayer first, since it fills in the mode that the other helpers work on.
// LoadBlackScreen copes with a missing mode, but FirstAI and StartRace use it unchecked, which is
// why the tests assert the player before going on.
class RaceCarTimeControlTest : public RaceCarFixture {
 protected:
  void SetUp() override {
    RaceCarFixture::SetUp();
    // The boot creates its objects by class name, so the doubles have to be registered before Boot
    // runs.
    names.names["MpFromSpManager"] = &TcMpFromSp::s_RTTI;
    // The game's own HUD, on a layout of the black screen alone.
    names.names["HUDManagerKelvo"] = &HUDManagerKelvo::s_RTTI;
    names.names["HUDManager"] = &HUDManagerKelvo::s_RTTI;
  }
  RaceCar* BootPlayer() {
    mode = Boot();
    return mode ? Player(mode) : nullptr;
  }
  // The race HUD with a layout of its black screen alone; null when the
  // widget did not come up.
  HUDKelvoBlackScreen* LoadBlackScreen() {
    // Returns null at the first thing that is missing: the mode, its HUD, the layout or the
    // widget.
    HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
    if (!hud) return nullptr;
    // The layout has two stretches of frames: ShowIn runs from 0 and stops at 20, ShowOut runs
    // from 30 and stops at 50. The file is written with forward slashes and a capital D but loaded
    // with backslashes in lower case, so the load has to resolve both spellings to the same file.
    WriteDataFile("Data/menu/hud/HUD_Test.xui",
                  "screen(\"HUDScreen\")\nsize(1280.0, 720.0)\n"
                  "element(\"HUDKelvoBlackScreen\", \"HUDKelvoBlackScreen\") {\n"
                  "  frame(\"ShowIn\", 0.0)\n  stopframe(\"ShowInEnd\", 20.0)\n"
                  "  frame(\"ShowOut\", 30.0)\n  stopframe(\"Hidden\", 50.0)\n"
                  "  element(\"IUIImage\", \"Image2\") {}\n  element(\"IUIText\", \"RespawnTime\") {}\n}\n");
    // A negative result means that the layout was not loaded.
    if (hud->LoadHudScreen("data\\menu\\hud\\HUD_Test.xui", 0) < 0) return nullptr;
    return hud->GetBlackScreen();
  }
  // Takes the first computer racer in the mode's order. The result is null when there is none, or
  // when that racer is not a RaceCar.
  RaceCar* FirstAI() const {
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (racer->IsAIRacer()) return dynamic_cast<RaceCar*>(racer);
    }
    return nullptr;
  }
  void StartRace() {
    RunToStart(mode);
    Seconds(3.0);
  }
  static float TimeScale() { return engine::GetEngineVariable("TimeScale").floatValue; }
  // Counts the log lines that contain the name. The log is not cleared in these tests, so the
  // result is a running total since the boot and later checks build on earlier counts.
  static int CountSounds(const std::string& name) {
    int n = 0;
    for (const std::string& line : engine::Sound().GetLog()) n += line.find(name) != std::string::npos ? 1 : 0;
    return n;
  }
  // Four bytes are enough for the file to be found; it holds no sound data.
  void WriteSound(const std::string& name) { WriteDataFile("Data/Sounds/" + name, "RIFF"); }
  // Looks the object up by its number, because a pointer to a deleted object could not be asked.
  // It also answers false when the object manager itself is gone.
  static bool Alive(int id) { return g_pObjectManager && g_pObjectManager->FindObjectByID(id) != nullptr; }
  // Frames until the pending respawn is served; false when it is not
  // within a minute.
  bool ServeRespawn(RaceCar* car) {
    // At 60 frames a second 3600 frames make the minute. A car with no respawn pending returns
    // true without a single frame, so true alone does not prove that a respawn took place.
    for (int frame = 0; frame < 3600 && car->m_RespawnReason != kRespawnReason_NONE; ++frame) Frames(1);
    return car->m_RespawnReason == kRespawnReason_NONE;
  }

  GameModeKelvoSimpleRace* mode = nullptr;
};

TEST_F(RaceCarTimeControlTest, ARespawnShowsTheBlackScreenForItsDelayAndHidesItOnceServed) {
  WriteSound("zephy_screen.wav");
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  HUDKelvoBlackScreen* black = LoadBlackScreen();
  ASSERT_NE(black, nullptr);
  HUDManagerKelvo* hud = mode->GetHUDManager();
  StartRace();
  GetVehicleParams().SlowMotionOnCrashTimeMult = 0.5f;

  // A reset comes at once and shows nothing.
  car->Respawn(kRespawnReason_RESET, false, false);
  EXPECT_FALSE(black->IsShown());
  EXPECT_EQ(CountSounds("zephy_screen.wav"), 0);

  // The HUD screen is turned away from its rest when the screen goes black.
  HUDScreen* screen = hud->GetFirstHUDScreen();
  ASSERT_NE(screen, nullptr);
  // A turn of 5 differs from the rest value, so the 0 read after the respawn can only come from
  // the screen being put back.
  screen->SetRotation(5.0f);
  car->Respawn(kRespawnReason_USER, false, false);
  EXPECT_FLOAT_EQ(screen->GetRotation(), 0.0f) << "back at rest as the screen goes black";
  EXPECT_FALSE(screen->IsMoving());
  EXPECT_TRUE(black->IsShown());
  EXPECT_TRUE(black->IsVisible());
  EXPECT_TRUE(car->m_BlackScreen);
  EXPECT_EQ(CountSounds("zephy_screen.wav"), 1);
  // A single-player respawn counts nothing down: the time reads 0.0.
  Frames(2);
  EXPECT_EQ(black->GetTimeText()->GetShownText(), L"0.0");
  // The tick belongs to the hiding: none is logged while the screen is up, and one has been added
  // once the respawn is served.
  EXPECT_EQ(CountSounds(HUDKelvoBlackScreen::kTickSound), 0);
  ASSERT_TRUE(ServeRespawn(car));
  EXPECT_FALSE(black->IsShown());
  EXPECT_FALSE(black->IsVisible());
  EXPECT_FALSE(car->m_BlackScreen);
  EXPECT_EQ(CountSounds(HUDKelvoBlackScreen::kTickSound), 1) << "the screen that goes ticks once";

  // Without a respawn screen the element stays down.
  GetVehicleParams().RespawnScreenDelay = -1.0f;
  Seconds(3.0);
  // The negative delay set above turns the screen off for this respawn, although the reason is the
  // same one that showed it before.
  car->Respawn(kRespawnReason_USER, false, false);
  EXPECT_FALSE(black->IsShown());
  EXPECT_FALSE(car->m_BlackScreen);
}

TEST_F(RaceCarTimeControlTest, OnlyTheViewedPlayerShowsTheBlackScreenUnlessTheModeOverrides) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  RaceCar* ai = FirstAI();
  ASSERT_NE(ai, nullptr);
  HUDKelvoBlackScreen* black = LoadBlackScreen();
  ASSERT_NE(black, nullptr);
  StartRace();
  // The computer's car asks first, while the screen is still down. After the player's call the
  // element would be up anyway and the check would say nothing.
  ai->SetBlackScreen(true, 2.0f, 0.0f);
  EXPECT_FALSE(black->IsShown());
  car->SetBlackScreen(true, 2.0f, 0.0f);
  EXPECT_TRUE(black->IsShown());
  // Called by name through the type information, so renaming or unregistering the method breaks
  // this test even where the C++ callers still build.
  car->GetRTTI()->FindMethod("HideBlackScreenAndSlowDownTime")->Invoke(car);
  EXPECT_FALSE(black->IsShown());
  EXPECT_FALSE(car->m_BlackScreen);
  car->GetRTTI()->FindMethod("ShowBlackScreenAndSpeedUpTime")->Invoke(car);
  EXPECT_TRUE(black->IsShown());
  car->HideBlackScreenAndSlowDownTime();

  // While the mode overrides the respawns, no car respawns.
  mode->SetRespawnOverride(true);
  car->Respawn(kRespawnReason_USER, false, false);
  EXPECT_EQ(car->m_RespawnReason, kRespawnReason_NONE);
  mode->SetRespawnOverride(false);
}

TEST_F(RaceCarTimeControlTest, ControlTimeSpeedsUpThePlayersTimeUntilItFinishes) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  RaceCar* ai = FirstAI();
  ASSERT_NE(ai, nullptr);
  StartRace();
  const CRTTIVoidMethod* control = car->GetRTTI()->FindMethod("ControlTime");
  ASSERT_NE(control, nullptr);
  // The rule the rows trace: the call acts for the player, or for another car while the mode
  // overrides respawns. A finished car at scale 10 then leaves the time at 0.5, while one at scale
  // 1 still sets it to 1.
  const struct {
    RaceCar* car;
    bool finished;
    float respawnScale;
    bool override;
    float expected;
  } cases[] = {
      {car, false, 10.0f, false, 10.0f},  // the player, still racing
      {car, true, 10.0f, false, 0.5f},    // finished: no faster time
      {car, true, 1.0f, false, 1.0f},     // finished at scale 1: set anyway
      {ai, false, 10.0f, false, 0.5f},    // another car: only with the override
      {ai, false, 10.0f, true, 10.0f},
  };
  for (const auto& c : cases) {
    // Starting from 0.5, which is neither of the scales asked for, makes a refused call visible as
    // an unchanged value.
    g_pGame->SetEngineVariable("TimeScale", 0.5f);
    // A finish time of 0 stands for still racing; a positive one marks the car as finished.
    c.car->SetFinishTime(c.finished ? 60.0f : 0.0f);
    c.car->m_RespawnTimeScale = c.respawnScale;
    mode->SetRespawnOverride(c.override);
    control->Invoke(c.car);
    EXPECT_FLOAT_EQ(TimeScale(), c.expected) << (c.car == car ? "player" : "ai") << " " << c.finished << " "
                                             << c.respawnScale << " " << c.override;
    // Both cars go through the table more than once, so the finish time and the scale are put back
    // after a row.
    c.car->SetFinishTime(0.0f);
    c.car->m_RespawnTimeScale = 10.0f;
  }
  mode->SetRespawnOverride(false);
  // A respawn served sets the time back.
  g_pGame->SetEngineVariable("TimeScale", 10.0f);
  // No frame runs before the check, so a reset respawn has to set the time back within the call
  // itself.
  car->Respawn(kRespawnReason_RESET, false, false);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(RaceCarTimeControlTest, ValidGroundPositionsFollowTheLivingCarEveryFifthOfASecond) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  // With its physics off the car stays where the test puts it instead of falling or rolling away.
  car->OdePhysicsBind()->Enable(false);
  car->m_LastValidGroundPos = vec3(100.0f, 0.0f, 200.0f);
  car->SetWorldPosition(vec3(3000.0f, 50.0f, 3000.0f));
  // A quarter of a second is longer than the fifth between two updates, so at least one update
  // falls inside it wherever the timer stood.
  Seconds(0.25);
  // The first two places hold the last valid ground, and the third holds where the living car is.
  // Once the car is dead the third falls back to the last valid ground as well.
  EXPECT_EQ(car->m_ValidGroundPositions[0], car->m_LastValidGroundPos);
  EXPECT_EQ(car->m_ValidGroundPositions[1], car->m_LastValidGroundPos);
  EXPECT_NEAR((car->m_ValidGroundPositions[2] - vec3(3000.0f, 50.0f, 3000.0f)).Length(), 0.0f, 1.0f);
  car->BlowUp();
  ASSERT_TRUE(car->IsDead());
  Seconds(0.25);
  EXPECT_EQ(car->m_ValidGroundPositions[2], car->m_LastValidGroundPos);
  // The respawn puts all three where the car comes back.
  ASSERT_TRUE(ServeRespawn(car));
  // The car comes back at the x and z of the last valid ground, 100 and 200, at a height of 50.
  EXPECT_NEAR((car->m_ValidGroundPositions[0] - vec3(100.0f, 50.0f, 200.0f)).Length(), 0.0f, 1.0f);
}

TEST_F(RaceCarTimeControlTest, ThePlayersAirHelpersGoWithItsDeathAndRespawn) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  RaceCar* ai = FirstAI();
  ASSERT_NE(ai, nullptr);
  StartRace();
  // Gives the owner two helper objects and returns their numbers rather than pointers, since the
  // checks run after the helpers may have been deleted.
  const auto addHelpers = [&](RaceCar* owner) {
    std::vector<int> ids;
    for (int i = 0; i < 2; ++i) {
      IGSObject* helper = Module()->CreateObject(&GameObject::s_RTTI, true, nullptr);
      owner->m_AirHelpers.push_back(helper);
      ids.push_back(helper->GetID());
    }
    return ids;
  };
  std::vector<int> ids = addHelpers(car);
  car->Wreck(false);
  EXPECT_TRUE(car->m_AirHelpers.empty());
  for (int id : ids) EXPECT_FALSE(Alive(id));
  ids = addHelpers(car);
  car->Respawn(kRespawnReason_RESET, false, false);
  EXPECT_TRUE(car->m_AirHelpers.empty());
  for (int id : ids) EXPECT_FALSE(Alive(id));
  // Another racer's helpers stay.
  ids = addHelpers(ai);
  ai->Wreck(false);
  EXPECT_EQ(ai->m_AirHelpers.size(), 2u);
  for (int id : ids) EXPECT_TRUE(Alive(id));
  // Called directly, the deletion works for a computer's car too, so it is the wreck that spares
  // its helpers and not DeleteAirHelpers.
  ai->DeleteAirHelpers();
  for (int id : ids) EXPECT_FALSE(Alive(id));
}

TEST_F(RaceCarTimeControlTest, TheGroundProbeMeasuresBelowTheLeftWheels) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  // The ground here lies at height 0, so a wheel's own height is also the distance the probe
  // should measure below it.
  car->RespawnAt(vec3(3000.0f, 0.0f, 3000.0f), vec3(0.0f, 0.0f, 1.0f));
  Seconds(1.0);
  car->MeasureGroundDistances();
  EXPECT_FLOAT_EQ(car->m_GroundCheckValue, 0.02f);
  const float front = car->OdePhysicsBind()->GetBodyPosition(car->m_ahWheelBody[0]).y;
  const float rear = car->OdePhysicsBind()->GetBodyPosition(car->m_ahWheelBody[2]).y;
  // The comparisons below allow an error of 1. At a wheel height of 0.5 a measured distance of 0
  // would pass, so the wheel must stand higher than that.
  ASSERT_GT(front, 1.0f);
  EXPECT_NEAR(car->m_GroundDistances.first, front, 1.0f);
  EXPECT_NEAR(car->m_GroundDistances.second, rear, 1.0f);
  EXPECT_NEAR(car->m_GroundDistances.hitPoint.y, 0.0f, 1.0f);
  // Out of reach of the ground nothing is hit.
  IOdePhysicsBind* bind = car->OdePhysicsBind();
  // Bodies 0 and 2 are the two wheels the probe starts from. No frame runs after the move, so the
  // physics cannot pull them back before the measurement.
  for (int i : {0, 2}) {
    bind->SetBodyPosition(car->m_ahWheelBody[i], bind->GetBodyPosition(car->m_ahWheelBody[i]) + vec3(0.0f, 1000.0f, 0.0f));
  }
  car->MeasureGroundDistances();
  // A miss is reported as a distance of 10000 with a fixed hit point just below the origin, so
  // callers have to tell it by the distance.
  EXPECT_FLOAT_EQ(car->m_GroundDistances.first, 10000.0f);
  EXPECT_FLOAT_EQ(car->m_GroundDistances.second, 10000.0f);
  EXPECT_EQ(car->m_GroundDistances.hitPoint, vec3(0.0f, -1.0f, 0.0f));
}

TEST_F(RaceCarTimeControlTest, CollideFlagsAreSavedClearedAndRestoredPerGeometry) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  IOdePhysicsBind* bind = car->OdePhysicsBind();
  // The car's other geometries come first and the four wheels follow, so the first wheel's index
  // is also the number of geometries before the wheels.
  const int firstWheel = bind->GetWheelGeom(0);
  ASSERT_GT(firstWheel, 0);
  // Gives every geometry its own value, for example 0x102 for geometry 2, so that flags restored
  // to the wrong geometry would show.
  for (int geom = 0; geom < firstWheel + 4; ++geom) bind->SetGeomCollideFlags(geom, 0x100u + static_cast<uint32_t>(geom));
  car->SaveCollideFlags();
  // The flags are kept in two lists, one for the geometries before the wheels and one for the four
  // wheels, which lets the wheels be saved on their own later.
  ASSERT_EQ(car->m_SavedCollideFlags.size(), static_cast<size_t>(firstWheel));
  ASSERT_EQ(car->m_SavedWheelCollideFlags.size(), 4u);
  EXPECT_EQ(car->m_SavedWheelCollideFlags[3], 0x100u + static_cast<uint32_t>(bind->GetWheelGeom(3)));
  car->ClearCollideFlags();
  for (int geom = 0; geom < firstWheel + 4; ++geom) EXPECT_EQ(bind->GetGeomCollideFlags(geom), 0u) << geom;
  car->RestoreCollideFlags();
  for (int geom = 0; geom < firstWheel + 4; ++geom) {
    EXPECT_EQ(bind->GetGeomCollideFlags(geom), 0x100u + static_cast<uint32_t>(geom)) << geom;
  }
  // The wheels alone, as the pre-step of a remote car keeps them.
  bind->SetGeomCollideFlags(bind->GetWheelGeom(1), 0x42u);
  car->SaveWheelCollideFlags();
  EXPECT_EQ(car->m_SavedWheelCollideFlags[1], 0x42u);
  EXPECT_EQ(car->m_SavedCollideFlags[0], 0x100u);
}

TEST_F(RaceCarTimeControlTest, SpecialZonesAnnounceThemselvesToThePlayerAtMostEveryFiveSeconds) {
  for (const char* sound : {"Shortcut.wav", "Recharge.wav"}) WriteSound(sound);
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  RaceCar* ai = FirstAI();
  ASSERT_NE(ai, nullptr);
  StartRace();
  auto* shortcut = Make<TcSpecialZone>(Module());
  auto* recharge = Make<TcSpecialZone>(Module());
  recharge->kind = 1;

  car->OnSpecialZone(shortcut);
  EXPECT_EQ(CountSounds("Shortcut.wav"), 1);
  EXPECT_EQ(car->m_SpecialZone, shortcut);
  // Reporting the same zone again is not a new entry, so it stays silent whatever the time.
  car->OnSpecialZone(shortcut);  // still inside
  car->OnSpecialZone(nullptr);
  car->OnSpecialZone(recharge);  // too soon
  EXPECT_EQ(CountSounds("Recharge.wav"), 0);
  // The car leaves first, so that the report after the wait counts as an entry and not as a stay
  // in the same zone.
  car->OnSpecialZone(nullptr);
  Seconds(5.0);
  car->OnSpecialZone(recharge);
  EXPECT_EQ(CountSounds("Recharge.wav"), 1);
  EXPECT_EQ(CountSounds("Shortcut.wav"), 1);
  // Other racers are never told.
  ai->OnSpecialZone(shortcut);
  EXPECT_EQ(CountSounds("Shortcut.wav"), 1);
  // The zone is still recorded for the computer's car; just the announcement is left out.
  EXPECT_EQ(ai->m_SpecialZone, shortcut);
}

TEST_F(RaceCarTimeControlTest, ThePlayersCurrentSensorHearsItIsLeftAndTheNextEntered) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  RaceCar* ai = FirstAI();
  ASSERT_NE(ai, nullptr);
  auto* first = Make<TcSensor>(Module());
  auto* second = Make<TcSensor>(Module());
  ASSERT_NE(first, nullptr);
  // Moving from the first sensor to the second sends a leave to the one and an enter to the other.
  // Setting null sends the leave alone.
  car->SetCurrentSensor(first);
  car->SetCurrentSensor(second);
  car->SetCurrentSensor(nullptr);
  EXPECT_EQ(first->events, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(second->events, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(car->m_CurrentSensor, nullptr);
  ai->SetCurrentSensor(first);
  EXPECT_EQ(ai->m_CurrentSensor, first);
  // The computer's car holds the sensor without notifying it, so the two events from the player
  // are still all there are.
  EXPECT_EQ(first->events.size(), 2u);
}

TEST_F(RaceCarTimeControlTest, TheRiderAnswersTheOnlineOfferOnlyWhileADecisionIsAwaited) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  // The cast succeeds only if the game created its manager under the name registered in SetUp, so
  // it also proves that the double is in place.
  auto* manager = dynamic_cast<TcMpFromSp*>(game->GetMpFromSpManager());
  ASSERT_NE(manager, nullptr);
  StartRace();
  ASSERT_TRUE(car->IsControllable());
  car->OnInputAction(24, 1.0f);  // nothing awaited
  manager->mainState = IMpFromSpManager::kStateDecisionA;
  car->OnInputAction(24, 0.0f);  // released
  car->OnInputAction(24, 1.0f);
  manager->pending = true;
  car->OnInputAction(24, 1.0f);  // already decided
  manager->pending = false;
  manager->mainState = IMpFromSpManager::kStateDecisionB;
  car->OnInputAction(24, 1.0f);
  // Of the five calls two get through: the full press in state A and the one in state B, both with
  // nothing pending. Either state gives decision 4.
  EXPECT_EQ(manager->decisions, (std::vector<int>{4, 4}));
}

TEST_F(RaceCarTimeControlTest, CrashShakesReachTheRaceCameraAlongTheCarsMotion) {
  // The race camera comes from this manager, so its names have to be registered before the boot.
  names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
  names.names["CamerasManagerKelvo"] = &CamerasManagerKelvo::s_RTTI;
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  Module()->SetViewCamera(camera);
  camera->SetTarget(car);
  ASSERT_EQ(car->GetCamera(), dynamic_cast<IGSObject*>(camera));
  // The camera may have no shake list yet, which counts as zero shakes.
  const auto count = [&] { return camera->m_Shakes ? camera->m_Shakes->GetCount() : 0u; };
  const unsigned before = count();
  car->OdePhysicsBind()->SetBodyVelocity(car->m_hChassisBody, vec3(0.0f, 0.0f, 1000.0f));
  // A timed crash shake turns by the clamped strength times the spin.
  car->StartCrashCameraShake(2.0f, 1.5f, 0.25f);
  ASSERT_EQ(count(), before + 1);
  // The reference is read before the next shake is added, because a growing list may move its
  // elements.
  const CameraShake& rotating = camera->m_Shakes->GetShakes().back();
  EXPECT_FLOAT_EQ(rotating.m_Weights[3], 0.25f);
  EXPECT_FLOAT_EQ(rotating.m_Weights[5], 0.25f);
  // With 0 as the second argument the weight reads 1.0, although 0.5 times 4.0 would be 2.0.
  car->StartCrashCameraShake(0.5f, 0.0f, 4.0f);
  ASSERT_EQ(count(), before + 2);
  EXPECT_FLOAT_EQ(camera->m_Shakes->GetShakes().back().m_Weights[3], 1.0f);
  // Without the race camera nothing shakes.
  Module()->SetViewCamera(static_cast<IBaseCamera*>(nullptr));
  car->StartCrashCameraShake(1.0f, 1.0f, 1.0f);
  EXPECT_EQ(count(), before + 2);
}

}  // namespace
}  // namespace kelvo_test
