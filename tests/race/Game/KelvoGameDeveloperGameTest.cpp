// The developer's side of the race game on the bundled Oval, booted as the
// program boots it with a "debugconf.scr": the keys and pad buttons acting
// on the level played, its racers, the race camera and the free camera, the
// route recorded from the start line, and the track the engine is told is
// loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/media/debug_draw.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/input_capture.h"
#include "platform/filesystem/fs.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Cameras/FreeCamera.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Progression/RaceInfo.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

constexpr int kNumDivide = 181;
constexpr int kKeyShift = 42, kKeyM = 50, kKeyJ = 36, kKeyK = 37;
constexpr int kPadHold = 3844;
constexpr const char* kDebugKeysOn = "!UseDeveloperKeys()\n!EnableDebugKeys(i)\nUseDeveloperKeys()\nEnableDebugKeys(1)\n";

class KelvoGameDeveloperGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    g_GameDeveloperState = GameDeveloperState{};
    UseGameRace();
  }
  GameModeKelvo* Boot(const std::string& debugconf) {
    WriteDataFile("debugconf.scr", debugconf);
    return BootGameOval(1);
  }
  void Tap(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  void ShiftTap(int key) {
    engine::Devices().InjectKey(kKeyShift, true);
    Tap(key);
    engine::Devices().InjectKey(kKeyShift, false);
    Frames(1);
  }
  // A pad button pressed and let go, with the shoulder button held or not.
  void PadTap(int code, bool hold) {
    if (hold) engine::Devices().InjectJoyButton(0, kPadHold, true);
    engine::Devices().InjectJoyButton(0, code, true);
    Frames(1);
    engine::Devices().InjectJoyButton(0, code, false);
    if (hold) engine::Devices().InjectJoyButton(0, kPadHold, false);
    Frames(1);
  }
  static float TimeScale() {
    const EngineVariable scale = engine::GetEngineVariable("TimeScale");
    return scale.kind == EngineVariable::Kind::Float ? scale.floatValue : 1.0f;
  }
};

TEST_F(KelvoGameDeveloperGameTest, ADeveloperKeyActsOnTheLevelPlayedWithoutAnyoneHandingItTheFreeCamera) {
  ASSERT_NE(Boot(kDebugKeysOn), nullptr);
  auto* game = dynamic_cast<Game*>(g_pGame);
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->GetFreeCamera(), nullptr);
  EXPECT_EQ(g_GameDeveloperState.freeCameraLevel, Module());
  Tap(kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 10.0f);
  Tap(kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

  // The level goes; the camera stays with the game, and the keys wait.
  IGSObject* camera = game->GetFreeCamera();
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  EXPECT_EQ(g_GameDeveloperState.freeCameraLevel, nullptr);
  EXPECT_EQ(game->GetFreeCamera(), camera);
  EXPECT_NE(engine::ObjectManager().FindObjectByID(camera->GetID()), nullptr);
  Tap(kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(KelvoGameDeveloperGameTest, WithoutEnableDebugKeysTheLevelKeepsItsViewAndTheKeysDoNothing) {
  ASSERT_NE(Boot("!UseDeveloperKeys()\nUseDeveloperKeys()\n"), nullptr);
  EXPECT_EQ(g_GameDeveloperState.freeCameraLevel, nullptr);
  Tap(kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  ShiftTap(kKeyM);
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    auto* car = dynamic_cast<RaceCar*>(racer->GetRacerObject());
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->IsDead()) << "Shift+M is a debug key";
  }
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  PadTap(3852, true);
  EXPECT_EQ(camera->m_SpecialCamera, 0) << "the pad's special cameras are debug input";
}

// Shift+M drops racers out: the player's quad each time, the others only a
// few times in a program's life, so a tester cannot empty the field.
TEST_F(KelvoGameDeveloperGameTest, ShiftMKillsThePlayerAndAtMostThreeOthersAndEachIsGoneTwoSecondsLater) {
  GameModeKelvo* mode = Boot(kDebugKeysOn);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  struct Racer {
    int id;
    bool player;
  };
  std::vector<Racer> racers;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    racers.push_back({racer->GetRacerObject()->GetID(), mode->IsPlayerVehicle(racer)});
  }
  const auto others = std::count_if(racers.begin(), racers.end(), [](const Racer& r) { return !r.player; });
  ASSERT_GT(others, 3) << "the Oval must have more opponents than the key may kill";
  const auto car = [](int id) { return dynamic_cast<RaceCar*>(engine::ObjectManager().FindObjectByID(id)); };

  Tap(kKeyM);
  for (const Racer& r : racers) EXPECT_FALSE(car(r.id)->IsDead()) << "M alone kills nobody";

  ShiftTap(kKeyM);
  int deadOthers = 0;
  std::vector<int> dead;
  for (const Racer& r : racers) {
    ASSERT_NE(car(r.id), nullptr) << "nobody is gone at once";
    if (!car(r.id)->IsDead()) continue;
    dead.push_back(r.id);
    if (!r.player) ++deadOthers;
  }
  EXPECT_EQ(deadOthers, 3);
  EXPECT_EQ(dead.size(), 4u) << "the player's quad dies too";

  // A second press finds the others' allowance spent.
  ShiftTap(kKeyM);
  int deadNow = 0;
  for (const Racer& r : racers) deadNow += car(r.id)->IsDead() ? 1 : 0;
  EXPECT_EQ(deadNow, 4);

  Seconds(1.5f);
  for (int id : dead) EXPECT_NE(car(id), nullptr) << "still there before two seconds";
  Seconds(0.6f);
  for (const Racer& r : racers) {
    const bool killed = std::find(dead.begin(), dead.end(), r.id) != dead.end();
    EXPECT_EQ(car(r.id) == nullptr, killed) << "racer " << r.id;
  }
}

// The pad's special cameras while its shoulder button is held: each of the
// three buttons its own view on the race camera, any other turns them off.
TEST_F(KelvoGameDeveloperGameTest, ThePadsSpecialCameraButtonsPickTheRaceCamerasSpecialViewWhileTheShoulderIsHeld) {
  ASSERT_NE(Boot(kDebugKeysOn), nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  struct Case {
    int button;
    bool hold;
    int special;
  };
  const Case cases[] = {{3852, false, 0}, {3852, true, 1}, {3851, true, 2}, {3851, false, 2},
                        {3853, true, 3}, {3841, true, 0},  {3851, true, 2}, {3840, true, 0}};
  for (const Case& c : cases) {
    PadTap(c.button, c.hold);
    EXPECT_EQ(camera->m_SpecialCamera, c.special) << "button " << c.button << (c.hold ? " held" : "");
  }
}

// The free camera in the level's view: the level's first tool use makes the
// level its laser owner, J and K then pick the model under the crosshair (J
// keeps the offset to fly beside it), and the owner goes with the level.
TEST_F(KelvoGameDeveloperGameTest, TheLevelsToolHandsTheFreeCameraItsLaserAndJAndKPickTheQuadInView) {
  GameModeKelvo* mode = Boot(kDebugKeysOn);
  ASSERT_NE(mode, nullptr);
  auto* free = dynamic_cast<FreeCamera*>(g_GameDeveloperState.freeCamera);
  ASSERT_NE(free, nullptr);
  Tap(DeveloperKeyCodes::kPause);
  ASSERT_EQ(Module()->GetViewCamera(0), free) << "the pause key switches the free camera in";

  IControlObject* quad = mode->GetLocalRacer()->GetRacerBody();
  ASSERT_NE(quad, nullptr);
  const vec3 eye = quad->GetWorldPosition() + vec3(0.0f, 50.0f, 600.0f);
  const auto aim = [&] { free->FromForwardUpPos(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), eye); };
  aim();
  free->OnInputKey(kKeyJ, true);
  free->OnInputKey(kKeyJ, false);
  EXPECT_FALSE(free->m_SelectionMode) << "no pick before a level asked for the laser";
  EXPECT_EQ(free->m_Selected, nullptr);

  // The pad's trigger fires the level's tool.
  engine::Devices().InjectJoyAxis(0, Level::kShootJoyAxis, 1.0f);
  Frames(1);
  engine::Devices().InjectJoyAxis(0, Level::kShootJoyAxis, 0.0f);
  Frames(1);
  EXPECT_EQ(free->GetLaserOwner(), Module()) << "without the pointer's class only the owner is kept";

  // J and K go to the camera alone here: in a race the race mode's K and
  // the bindings' J answer first.
  const auto press = [&](int key) {
    aim();
    free->OnInputKey(key, true);
    free->OnInputKey(key, false);
  };
  press(kKeyJ);
  ASSERT_TRUE(free->m_SelectionMode);
  ModelObject* picked = free->m_Selected;
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(free->m_FollowModel, picked);
  EXPECT_LT((picked->GetWorldPosition() - quad->GetWorldPosition()).Length(), 200.0f) << "the quad or its rider";
  EXPECT_GT(free->m_FollowOffset.Length(), 400.0f) << "J keeps the camera's offset";
  press(kKeyJ);
  EXPECT_FALSE(free->m_SelectionMode);
  EXPECT_EQ(free->m_Selected, nullptr);

  press(kKeyK);
  EXPECT_TRUE(free->m_SelectionMode);
  EXPECT_EQ(free->m_Selected, picked);
  EXPECT_EQ(free->m_FollowOffset, vec3()) << "K picks without the offset";

  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  EXPECT_EQ(free->GetLaserOwner(), nullptr) << "no owner outlives its level";
}

// Hears which actions the game's input controller hands its group.
class ActionSpy : public IInputTarget {
 public:
  explicit ActionSpy(int group) : group_(group) {
    if (g_pGameInputController) g_pGameInputController->AddListener(this);
  }
  ~ActionSpy() override {
    if (g_pGameInputController) g_pGameInputController->RemoveListener(this);
  }
  int GetInputGroup() const override { return group_; }
  void OnInputAction(int action, float value) override {
    if (value > 0.5f) pressed.push_back(action);
  }
  std::vector<int> pressed;

 private:
  int group_;
};

// J and K in a race played from a recording: with the race camera in view
// they are the race's (K puts the player's quad back on the track, J is the
// keyboard layout's binding of action 24); once the free camera flies they
// are the camera's alone (K picks the quad in view, K again lets go, J picks
// it) and neither the race mode nor the bindings hear them.
TEST_F(KelvoGameDeveloperGameTest, JAndKAreTheRacesUntilTheFreeCameraFliesAndThenTheCamerasAlone) {
  constexpr int kBindingOfJ = 24;
  const int first = static_cast<int>((test_support::kOvalFilmSeconds + test_support::kOvalStartSeconds + 2.0) / 0.02);
  const std::string k = std::to_string(kKeyK), j = std::to_string(kKeyJ), pause = std::to_string(DeveloperKeyCodes::kPause);
  const std::string down = " 0 0 1\n", up = " 0 0 0\n";
  const std::vector<std::pair<int, std::string>> marks = {
      {first, "event 0 -1 " + k + down},        {first + 1, "event 0 -1 " + k + up},
      {first + 300, "event 0 -1 " + j + down},  {first + 301, "event 0 -1 " + j + up},
      {first + 310, "event 0 -1 " + pause + down}, {first + 311, "event 0 -1 " + pause + up},
      {first + 320, "event 4 0 " + std::to_string(Level::kShootJoyAxis) + " 1 0 0\n"},
      {first + 321, "event 4 0 " + std::to_string(Level::kShootJoyAxis) + " 0 0 0\n"},
      {first + 330, "event 0 -1 " + k + down},  {first + 331, "event 0 -1 " + k + up},
      {first + 400, "event 0 -1 " + k + down},  {first + 401, "event 0 -1 " + k + up},
      {first + 410, "event 0 -1 " + j + down},  {first + 411, "event 0 -1 " + j + up}};
  std::string recording = "Data/Maps/Oval/Oval_StartProp.scr\ngrain 25\nvalue 0\nvalue 0\n";
  size_t next = 0;
  for (int frame = 0; frame < first + 500; ++frame) {
    for (; next < marks.size() && marks[next].first == frame; ++next) recording += marks[next].second;
    recording += "frame\n";
  }
  ownDataFiles = {{"Data/Recordings/FreeCameraKeys.rec", recording}};
  levelSwitch = "-input=Data/Recordings/FreeCameraKeys.rec -play -level";
  GameModeKelvo* mode = Boot(kDebugKeysOn);
  ASSERT_NE(mode, nullptr);
  auto* free = dynamic_cast<FreeCamera*>(g_GameDeveloperState.freeCamera);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_TRUE(free && player && g_pGameInputController && g_pSettings);
  ActionSpy spy(g_pSettings->GetInputSettings()->GetActionGroup(kBindingOfJ));
  const auto playTo = [&](int frame) {
    while (engine::capture::Capture().mode == engine::capture::Mode::kPlaying &&
           engine::capture::Capture().frames < frame) {
      Frames(1);
    }
    ASSERT_EQ(engine::capture::Capture().frames, frame) << "the recording still plays";
  };
  const auto heardJ = [&] { return std::count(spy.pressed.begin(), spy.pressed.end(), kBindingOfJ); };

  RunToStart(mode);
  ASSERT_LT(engine::capture::Capture().frames, first) << "the race runs before the first key";
  playTo(first + 5);
  EXPECT_EQ(player->GetRespawnReasonInProgress(), race_mode::kRespawnUser)
      << "K with the race camera puts the player's quad back on the track";
  EXPECT_FALSE(free->m_SelectionMode);
  playTo(first + 305);
  EXPECT_EQ(heardJ(), 1) << "J with the race camera is the binding's";

  playTo(first + 325);
  ASSERT_EQ(Module()->GetViewCamera(0), free) << "the pause key switches the free camera in";
  ASSERT_EQ(free->GetLaserOwner(), Module()) << "the pad's trigger fired the level's tool";
  ASSERT_FALSE(player->IsInRespawnState()) << "the quad could be put back again";
  const int respawns = player->GetRespawnCount();
  ASSERT_EQ(respawns, 1);
  // From behind the quad, looking along its heading (the camera's forward
  // points back at the eye).
  const auto aimAtThePlayer = [&] {
    const vec3 heading = player->GetForwardVector();
    const vec3 eye = player->GetWorldPosition() - heading * 600.0f + vec3(0.0f, 50.0f, 0.0f);
    free->FromForwardUpPos(heading * -1.0f, vec3(0.0f, 1.0f, 0.0f), eye);
  };
  aimAtThePlayer();
  playTo(first + 332);
  EXPECT_TRUE(free->m_SelectionMode) << "K reached the free camera";
  ASSERT_NE(free->m_Selected, nullptr);
  EXPECT_LT((free->m_Selected->GetWorldPosition() - player->GetWorldPosition()).Length(), 200.0f);
  EXPECT_EQ(free->m_FollowModel, free->m_Selected) << "the camera follows what K picked";
  EXPECT_FALSE(player->IsInRespawnState()) << "the race mode never heard the camera's K";
  playTo(first + 399);
  EXPECT_EQ(player->GetRespawnCount(), respawns);

  playTo(first + 402);
  EXPECT_FALSE(free->m_SelectionMode) << "K again lets go";
  aimAtThePlayer();
  playTo(first + 412);
  EXPECT_TRUE(free->m_SelectionMode) << "J reached the free camera";
  EXPECT_NE(free->m_Selected, nullptr);
  EXPECT_GT(free->m_FollowOffset.Length(), 400.0f) << "J keeps the camera where it was, beside the quad";
  EXPECT_EQ(heardJ(), 1) << "the binding never heard the camera's J";
}

// The mouse's right button is the level's shoot tool: clicked from the
// device with the free camera in view, its first use hands the camera the
// level as its laser owner.
TEST_F(KelvoGameDeveloperGameTest, TheRightMouseButtonReachesTheLevelsShootTool) {
  ASSERT_NE(Boot(kDebugKeysOn), nullptr);
  auto* free = dynamic_cast<FreeCamera*>(g_GameDeveloperState.freeCamera);
  ASSERT_NE(free, nullptr);
  Tap(DeveloperKeyCodes::kPause);
  ASSERT_EQ(Module()->GetViewCamera(0), free);
  ASSERT_EQ(free->GetLaserOwner(), nullptr);
  engine::Devices().InjectMouseButton(1, true);
  Frames(1);
  engine::Devices().InjectMouseButton(1, false);
  Frames(1);
  EXPECT_EQ(free->GetLaserOwner(), Module());
}

TEST_F(KelvoGameDeveloperGameTest, TheRouteIsRecordedFromTheRaceStartDrawnEachFrameAndWrittenWhenTheRaceGoes) {
  GameModeKelvo* mode = Boot("!UseDeveloperKeys()\n!RecordRoute()\nUseDeveloperKeys()\nRecordRoute()\n");
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(g_pKelvoGame, nullptr);
  EXPECT_FALSE(g_pKelvoGame->IsRecordingRoute()) << "not before the start";
  RunToStart(mode);
  EXPECT_TRUE(g_pKelvoGame->IsRecordingRoute());
  IControlObject* player = nullptr;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (mode->IsPlayerVehicle(racer)) player = racer->GetRacerBody();
  }
  ASSERT_NE(player, nullptr);
  // Nobody rides the player's quad here: it is carried along the track.
  const vec3 start = player->GetWorldPosition();
  for (int step = 1; step <= 4; ++step) {
    player->SetWorldPosition(start + vec3(0.0f, 0.0f, 60.0f * static_cast<float>(step)));
    Frames(1);
  }
  const std::vector<vec3> route = g_pKelvoGame->GetRoute();
  ASSERT_GE(route.size(), 2u);
  for (size_t i = 1; i < route.size(); ++i) EXPECT_GT(KelvoGame::Distance(route[i - 1], route[i]), 100.0f);
  // The engine has the game draw it every frame.
  Frames(1);
  EXPECT_GE(engine::DebugDraw().GetLines().size(), route.size() - 1);

  EXPECT_FALSE(fs::exists(KelvoGame::kRoutePath));
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(2);
  EXPECT_FALSE(g_pKelvoGame->IsRecordingRoute());
  ASSERT_TRUE(fs::exists(KelvoGame::kRoutePath));
  g_pKelvoGame->ReadRoute();
  EXPECT_EQ(g_pKelvoGame->GetRoute().size(), route.size());
}

TEST_F(KelvoGameDeveloperGameTest, TheLoadingTrackIsTheRaceChosenToRunAndNoneWithoutOne) {
  GameModeKelvo* mode = Boot("");
  ASSERT_NE(mode, nullptr);
  auto* chosen = dynamic_cast<RaceInfo*>(g_KelvoLogic.currentRace);
  ASSERT_NE(chosen, nullptr);
  chosen->m_TrackNum = 7;
  EXPECT_EQ(g_pGame->GetCurrentlyLoadingTrack(), 7);

  // Another race definition chosen, as the menus choose one.
  auto* other = dynamic_cast<RaceInfo*>(g_pKelvoGame->CreateObject(&RaceInfo::s_RTTI, true, nullptr));
  ASSERT_NE(other, nullptr);
  other->m_TrackNum = 31;
  g_KelvoLogic.currentRace = other;
  EXPECT_EQ(g_pGame->GetCurrentlyLoadingTrack(), 31);

  g_KelvoLogic.currentRace = nullptr;
  EXPECT_NE(g_pKelvoGame->GetCurrentRaceInfo(), nullptr) << "the scratch definition is still there";
  EXPECT_EQ(g_pGame->GetCurrentlyLoadingTrack(), -1);
}

TEST_F(KelvoGameDeveloperGameTest, WithoutTheirFileThereAreNoDeveloperTimes) {
  ASSERT_NE(Boot(""), nullptr);
  EXPECT_TRUE(g_pKelvoGame->GetDevTimes().empty());
}

TEST_F(KelvoGameDeveloperGameTest, TheDeveloperTimesAreEveryAddTimeOfTheirFile) {
  ownDataFiles = {{KelvoGame::kDevTimesPath,
                   "!AddTime(s, s, s, s, f)\n!Other(s)\n"
                   "AddTime(\"Oval\", \"Simple\", \"Easy\", \"Dev\", 61.5)\n"
                   "Other(\"skipped\")\naddtime(\"Oval\", \"Simple\", \"Hard\", \"Dev\", 58.25)\n"}};
  ASSERT_NE(Boot(""), nullptr);
  const auto& times = g_pKelvoGame->GetDevTimes();
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(times[0].texts[2], "Easy");
  EXPECT_EQ(times[0].texts[3], "Dev");
  EXPECT_FLOAT_EQ(times[0].time, 61.5f);
  EXPECT_EQ(times[1].texts[2], "Hard");
  EXPECT_FLOAT_EQ(times[1].time, 58.25f);
}

}  // namespace
}  // namespace ai_test
