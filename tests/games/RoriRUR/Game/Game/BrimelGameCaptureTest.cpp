/*
 * Runs a BrimelGame against the engine's in-process services and checks what it writes to disk and
 * what it asks of the pawn, the level and the menu. The fixture resets the engine and the global
 * state before each test, points the file system at a scratch directory and plugs in settings it
 * owns. The tests then place fake modules in the global slots where the game looks for the running
 * level and the menu, call the game directly or step it through the frame loop, and read the
 * counters, event lists or files left behind. A level counts as running only while the active
 * module pointer is set.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/services/input_capture.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

namespace {

// Lifts the capture switches and the save error flag into public reach through using declarations,
// so the tests work on the real members and no game behaviour is overridden.
class CapGame : public BrimelGame {
 public:
  using BrimelGame::m_InputFile;
  using BrimelGame::m_PlayInput;
  using BrimelGame::m_RecordInput;
  using BrimelGame::m_SaveLoadErrorPending;
};

// Describes no actions at all; what matters to these tests is the pair of presets that the base
// class keeps.
class CapInputSettings : public InputSettings {
 public:
  const char* GetActionName(int) const override { return ""; }
  int GetActionGroup(int) const override { return 1; }
  int GetActionCount() const override { return 0; }
};

// Both factories answer null, so the input settings in use are the ones the fixture assigns to
// m_InputSettings.
class CapSettings : public Settings {
 public:
  InputSettings* CreateInputSettings(const InputSettings*) override { return nullptr; }
  InputSettings* CreateDefaultInputSettings() override { return nullptr; }
};

// Counts record and play calls and keeps the last cheat values. The survey value starts at -1,
// which tells an untouched pawn from one that was switched off and given 0.
class CapPawn : public ControlObject, public IPlayerInput, public IPlayerCheat, public IPawnSurveyValue {
 public:
  void RecordInput() override { ++recorded; }
  void PlayInput() override { ++played; }
  void SetCheatMode(bool on) override { cheat = on; }
  void SetSurveyValue(float value) override { survey = value; }
  int recorded = 0;
  int played = 0;
  bool cheat = false;
  float survey = -1.0f;
};

// Its eye position is the origin on purpose: the camera file test gives the object another
// position and so shows which of the two is written.
class CapLookingPawn : public CapPawn, public IPlayerLook {
 public:
  vec3 GetLookDirection() const override { return vec3{0.0f, 0.0f, 1.0f}; }
  vec3 GetEyePosition() const override { return vec3{}; }
  vec3 GetLookUpVector() const override { return vec3{0.0f, 0.6f, 0.8f}; }
};

class CapCamera : public IGSObject, public IBaseCamera {};

// Stands for the running level. Pause requests are kept in order with their argument, so a test
// can tell a pause from a release and also see that no request came.
class CapModule : public ILevel, public IModuleCaptureView, public IDashboardPausable {
 public:
  IGSObject* GetPlayerPawn() const override { return pawn; }
  IBaseCamera* GetModuleViewCamera() const override { return camera; }
  void SetRenderWater(bool on) override {
    water = on;
    // The override hides the base handling, so the value is passed on; without this the view
    // switches that the cheat test reads would not follow.
    ViewRenderWater(on);
  }
  std::string GetLoadedSaveName() const override { return "slot3"; }
  void RequestPause(bool pause) override { pauses.push_back(pause); }
  IGSObject* pawn = nullptr;
  IBaseCamera* camera = nullptr;
  bool water = true;
  std::vector<bool> pauses;
};

// Refuses to close unless a test sets closable, and counts the times it was told to close.
class CapScreen : public IGSObject, public IMenuScreenPlatform {
 public:
  bool AcceptsClose() const override { return closable; }
  void CloseSelf() override { ++closes; }
  bool closable = false;
  int closes = 0;
};

class CapLoadingScreen : public ILevelLoadingScreen {
 public:
  void OnLevelLoadFailed(bool) override {}
  void EndFadeOut() override {}
  void ContinueAfterLoad() override {}
  void OnLoadingEnded() override {}
};

// Logs the screen changes by name in the order they arrive. The loading screen and the current
// screen are null until a test sets them, which is how the menu's state is chosen.
class CapMenu : public ILevel, public ILevelLoadMenu, public IMenuPlatformDialogs {
 public:
  void SetBackgroundMode(int) override {}
  void RefreshMenu() override {}
  void OnGameModuleDestroyed() override {}
  void SwitchToMainMenuScreen() override { events.push_back("main"); }
  void SetReturnReason(int) override {}
  void ShowInGameMenuScreen() override { events.push_back("in-game"); }
  void ShowLoadingScreen(IGameInitInfo*) override {}
  ILevelLoadingScreen* GetCurrentLoadingScreen() override { return loading; }
  void FadeInMenu() override { events.push_back("fade-in"); }
  IGSObject* GetCurrentMenuScreen() const override { return screen; }
  ILevelLoadingScreen* loading = nullptr;
  CapScreen* screen = nullptr;
  std::vector<std::string> events;
};

class BrimelGameCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the global pointers are taken and before the game is built, so no
    // test starts with state from an earlier one.
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_GameMenuModules = GameMenuModules{};
    g_GameDeveloperState = GameDeveloperState{};
    g_DeveloperOptions = DeveloperOptions{};
    g_BrimelGameState = BrimelGameState{};
    BrimelGame::GetLevelLoadState() = BrimelGame::LevelLoadState{};
    g_WeaponCheatFlags = {false, false};
    // The process id in the name keeps test processes that run side by side out of each other's
    // directory.
    writeDir = std::filesystem::temp_directory_path() / ("zx_capture_" + std::to_string(::getpid()));
    std::filesystem::remove_all(writeDir);
    ASSERT_TRUE(fs::init(writeDir.string(), fs::kWriteModeEnabled, "out/cache", false, true));
    game_thread::RecordMainThread();
    game = std::make_unique<CapGame>();
    g_pSettings = new CapSettings;
    g_pSettings->m_InputSettings = &input;
  }
  void TearDown() override {
    // The module and menu are fixture members that die after this method, so the globals must let
    // go of them here, before the game and the engine are torn down.
    g_BrimelGameState.activeGameModule = nullptr;
    g_GameMenuModules = GameMenuModules{};
    // The input settings are a fixture member and not a heap object, so they are detached before
    // the settings object is deleted.
    g_pSettings->m_InputSettings = nullptr;
    delete g_pSettings;
    g_pSettings = nullptr;
    game.reset();
    engine::ResetEngine();
    game_thread::ForgetMainThread();
    fs::shutdown();
    std::filesystem::remove_all(writeDir);
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
  }

  void EnterLevel() {
    module.pawn = &pawn;
    g_BrimelGameState.activeGameModule = &module;
  }

  void UseMenu(bool active) {
    menu.Activate(active);
    g_GameMenuModules.mainMenuModule = &menu;
  }

  std::string ReadWritten(const std::string& name) {
    // Binary mode keeps the carriage returns, which the camera file test compares literally. A
    // file that cannot be opened reads as an empty string, so a test that expects emptiness has to
    // check existence separately.
    std::ifstream in(writeDir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Records `frames` input frames of a level, then plays them back into
  // fresh presets; answers the generator's next draw after each run.
  std::pair<int32_t, int32_t> RecordThenPlay(int frames) {
    // Both runs start from seed 77 and last the same number of frames. If the playback draws from
    // the generator as the recording did, the next draw after each run is the same number.
    EnterLevel();
    game->m_RecordInput = true;
    RandomSetSeed(77);
    game->StartInputCapture();
    engine::FrameLoop().RunFrames(frames, game.get());
    const int32_t afterRecording = RandomInt(1000000);
    engine::capture::ResetCapture();
    // Clearing the presets between the runs makes sure that values seen afterwards were brought
    // back by the playback and were not simply left over.
    input.SetPresets(0, 0);
    game->m_RecordInput = false;
    game->m_PlayInput = true;
    RandomSetSeed(77);
    game->StartInputCapture();
    engine::FrameLoop().RunFrames(frames, game.get());
    return {afterRecording, RandomInt(1000000)};
  }

  std::filesystem::path writeDir;
  std::unique_ptr<CapGame> game;
  CapInputSettings input;
  CapModule module;
  CapMenu menu;
  CapPawn pawn;
};

TEST_F(BrimelGameCaptureTest, PlaybackRestoresThePresetsAndReplaysTheGeneratorAndThePawn) {
  input.SetPresets(2, 3);
  const auto [recorded, played] = RecordThenPlay(5);
  EXPECT_EQ(recorded, played);
  EXPECT_EQ(pawn.recorded, 5);
  EXPECT_EQ(pawn.played, 5);
  EXPECT_EQ(input.GetKeyboardPreset(), 2);
  EXPECT_EQ(input.GetPadPreset(), 3);
  // The level name heads the file, as the "-play" switch reads it.
  g_BrimelGameState.levelName = "Data/Maps/x/x_StartProp.scr";
  // The level name was set after the earlier runs, so a new recording is started to write it. No
  // frame is run before the read: the name has to be in the file as soon as the capture starts.
  game->m_PlayInput = false;
  game->m_RecordInput = true;
  game->StartInputCapture();
  EXPECT_EQ(game->ReadAdditionalTextFromInputFile("demo.rec"), "Data/Maps/x/x_StartProp.scr");
}

TEST_F(BrimelGameCaptureTest, ForcedGamepadInputRecordsAndPlaysOneAndOne) {
  input.SetPresets(2, 3);
  g_DeveloperOptions.ForceGamepadInput = true;
  RecordThenPlay(1);
  const std::string file = ReadWritten("demo.rec");
  EXPECT_NE(file.find("value 1\nvalue 1\n"), std::string::npos) << file;
  // The option is switched off before the presets are read, so the ones must come from the played
  // file: the recording began with 2 and 3, and the playback began with 0 and 0.
  g_DeveloperOptions.ForceGamepadInput = false;
  EXPECT_EQ(input.GetKeyboardPreset(), 1);
  EXPECT_EQ(input.GetPadPreset(), 1);
}

// The pad's events are kept; the keys the game's converters make of them
// are not, for playing the pad makes them again.
TEST_F(BrimelGameCaptureTest, ARecordingKeepsThePadButNotTheKeysTheGameMadeOfIt) {
  EnterLevel();
  game->m_RecordInput = true;
  game->StartInputCapture();
  // 0xF0B is 3851 in decimal, the number searched for below. The same code arrives once as a pad
  // button and once as a key with an extra argument of 257, and only the pad event may be in the
  // file; the plain key 57 must be kept.
  engine::Devices().InjectJoyButton(0, 0xF0B, true);
  engine::Devices().InjectKey(0xF0B, true, 257);
  engine::Devices().InjectKey(57, true);
  engine::FrameLoop().RunFrame(game.get());
  const std::string file = ReadWritten("demo.rec");
  EXPECT_NE(file.find("event 3 0 3851 0 0 1\n"), std::string::npos) << file;
  EXPECT_NE(file.find("event 0 -1 57 0 0 1\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("event 0 -1 3851"), std::string::npos) << file;
}

TEST_F(BrimelGameCaptureTest, RecordingWithoutInputSettingsStoresZeros) {
  // With no settings to ask, the two preset values are still written, as zeros, so the layout of
  // the file does not change.
  g_pSettings->m_InputSettings = nullptr;
  game->m_RecordInput = true;
  game->StartInputCapture();
  engine::FrameLoop().RunFrame(game.get());
  const std::string file = ReadWritten("demo.rec");
  EXPECT_NE(file.find("value 0\nvalue 0\n"), std::string::npos) << file;
}

TEST_F(BrimelGameCaptureTest, CameraFileDescribesTheRightCamera) {
  CapLookingPawn looking;
  CapCamera freeCamera;
  mtx43 freeMatrix;
  freeMatrix.SetIdentity();
  freeMatrix.SetRow(3, vec3{7.0f, 8.0f, 9.0f});
  freeCamera.SetMatrix(freeMatrix);
  pawn.SetLocalPosition(vec3{1.5f, -2.0f, 3.25f});
  looking.SetLocalPosition(vec3{4.0f, 5.0f, 6.0f});
  struct Case {
    const char* what;
    IGSObject* pawnInLevel;
    bool freeCameraIn;
    const char* expected;
  };
  // The looking pawn's direction (0,0,1) is written negated, and negating a zero gives the
  // "-0.0000" in the text, while its up vector is written as it stands. The free camera has an
  // identity matrix with the position in row 3, which gives forward (0,0,1) and up (0,1,0).
  const Case cases[] = {
      {"pawn without look", &pawn, false,
       "CameraPos(1.5000,-2.0000,3.2500)\r\nCameraFwd(1.0000,0.0000,0.0000)\r\nCameraUp(0.0000,1.0000,0.0000)\r\n"},
      {"pawn with look", &looking, false,
       "CameraPos(4.0000,5.0000,6.0000)\r\nCameraFwd(-0.0000,-0.0000,-1.0000)\r\nCameraUp(0.0000,0.6000,0.8000)\r\n"},
      {"free camera beats the pawn", &pawn, true,
       "CameraPos(7.0000,8.0000,9.0000)\r\nCameraFwd(0.0000,0.0000,1.0000)\r\nCameraUp(0.0000,1.0000,0.0000)\r\n"},
  };
  g_BrimelGameState.activeGameModule = &module;
  // The free camera is present in all the cases; only the switched-in flag decides whether it is
  // used.
  g_GameDeveloperState.freeCamera = &freeCamera;
  for (const Case& c : cases) {
    module.pawn = c.pawnInLevel;
    g_GameDeveloperState.freeCameraSwitchedIn = c.freeCameraIn;
    // The cases share one file name, and the whole content is compared, so each call has to
    // replace the earlier text and not append to it.
    game->WriteCameraPosition("shot");
    EXPECT_EQ(ReadWritten("shot.scr"),
              std::string(c.expected) + "LevelName(\"\")\r\nBitmap(\"shot\")\r\n\r\n")
        << c.what;
  }
}

TEST_F(BrimelGameCaptureTest, CameraFileStaysEmptyInTheMenu) {
  // No level is active here. The file is still created, which is checked apart from its content
  // because a missing file would read as empty too.
  game->WriteCameraPosition("menu");
  EXPECT_TRUE(std::filesystem::exists(writeDir / "menu.scr"));
  EXPECT_EQ(ReadWritten("menu.scr"), "");
}

TEST_F(BrimelGameCaptureTest, FreeCameraTogglesOnlyInsideALevel) {
  CapCamera freeCamera;
  g_GameDeveloperState.freeCamera = &freeCamera;
  // The camera and its level are both known, yet the first toggle must do nothing, because the
  // active module pointer is still null.
  g_GameDeveloperState.freeCameraLevel = &module;
  game->ToggleFreeCamera();
  EXPECT_FALSE(game->IsFreeCameraActive());
  EnterLevel();
  game->ToggleFreeCamera();
  EXPECT_TRUE(game->IsFreeCameraActive());
}

TEST_F(BrimelGameCaptureTest, CheatMenuParametersReachPawnWeaponsAndView) {
  EnterLevel();
  // A reference to the live settings block, so the later change to it is seen by the second call
  // without storing it again.
  CheatMenuParams& block = g_pSettings->m_CheatMenu;
  block.pawnSurveyValue = true;
  block.pawnCheat = true;
  block.weaponCheat = true;
  block.renderWater = false;
  block.renderSky = false;
  block.odeRender = true;
  game->ApplyCheatMenuParams();
  // Switched on, the survey value is the largest float; switched off further down, it becomes 0
  // and not the pawn's initial -1, so the off state is actively sent.
  EXPECT_EQ(pawn.survey, FLT_MAX);
  EXPECT_TRUE(pawn.cheat);
  EXPECT_TRUE(g_WeaponCheatFlags[0] && g_WeaponCheatFlags[1]);
  EXPECT_FALSE(module.water);
  const ILevel::SViewRenderSwitches& view = module.GetViewRenderSwitches();
  EXPECT_FALSE(view.water);
  EXPECT_FALSE(view.sky);
  EXPECT_TRUE(view.odeDebug);
  // The trees switch was not changed in the block and must stay on, which shows that the other
  // switches are not cleared along with water and sky.
  EXPECT_TRUE(view.trees);
  block.pawnSurveyValue = false;
  game->ApplyCheatMenuParams();
  EXPECT_EQ(pawn.survey, 0.0f);
}

TEST_F(BrimelGameCaptureTest, PauseActiveGameAnswersByMenuState) {
  CapLoadingScreen loading;
  CapScreen screen;
  screen.closable = true;
  // The answers checked are 0 with no level, 2 when the level is asked to pause, 1 while a loading
  // screen is up and 3 when a menu screen was closed instead.
  EXPECT_EQ(game->PauseActiveGame(true), 0);
  EnterLevel();
  EXPECT_EQ(game->PauseActiveGame(true), 2);  // no menu: the level pauses itself
  UseMenu(false);
  EXPECT_EQ(game->PauseActiveGame(true), 2);
  EXPECT_EQ(module.pauses, (std::vector<bool>{true, true}));
  UseMenu(true);
  menu.loading = &loading;
  EXPECT_EQ(game->PauseActiveGame(true), 1);
  // During loading a pause is answered but not passed to the level, so the list stays at two
  // entries. The release that follows is passed on and makes it three.
  EXPECT_EQ(module.pauses.size(), 2u);
  EXPECT_EQ(game->PauseActiveGame(false), 1);
  EXPECT_EQ(module.pauses.size(), 3u);
  menu.loading = nullptr;
  menu.screen = &screen;
  EXPECT_EQ(game->PauseActiveGame(true), 3);
  EXPECT_EQ(screen.closes, 1);
}

TEST_F(BrimelGameCaptureTest, StorageLossWhileLoadingASaveShowsTheInGameMenu) {
  CapLoadingScreen loading;
  EnterLevel();
  UseMenu(true);
  menu.loading = &loading;
  // The name matches the one the module reports as its loaded save, which together with the
  // loading screen makes this a save being loaded.
  BrimelGame::GetLevelLoadState().survivingName = "slot3";
  game->OnStorageDeviceChanged();
  EXPECT_TRUE(game->m_SaveLoadErrorPending);
  EXPECT_EQ(menu.events, (std::vector<std::string>{"in-game"}));
}

TEST_F(BrimelGameCaptureTest, NetworkLossInANetworkLevelReturnsToTheMenu) {
  CInProcessNetwork network;
  auto link = network.Listen("capture-host");
  // A running server is what makes this a network level. It gets a plain pointer to the link, so
  // it is stopped at the end of the test while link and network still exist.
  ASSERT_TRUE(engine::Network().StartServer(link.get()));
  EnterLevel();
  UseMenu(true);
  game->OnNetworkCableUnplugged();
  EXPECT_TRUE(BrimelGame::GetLevelLoadState().returningToMenu);
  EXPECT_EQ(menu.events, (std::vector<std::string>{"main", "fade-in"}));
  // A second way back while the menu still fades in does nothing more.
  game->ReturnToMenuAfterConnectionLoss();
  // The count stays at two because returningToMenu is already set. The invitation's fade is not
  // held back by that flag and adds another two events.
  EXPECT_EQ(menu.events.size(), 2u);
  // The invitation's fade takes the running level back to the menu anew.
  game->InvitationConfirmedFade();
  EXPECT_EQ(menu.events.size(), 4u);
  engine::Network().Stop();
}

TEST_F(BrimelGameCaptureTest, SinglePlayerProfileChangeAndInvitationShowTheInGameMenu) {
  // No server is started here, so neither call takes the route back to the main menu; each shows
  // the in-game screen once.
  EnterLevel();
  UseMenu(true);
  game->HandleProfileChange(true);
  game->ContinueInvitationAfterMpNotifcationShuttingDown();
  EXPECT_EQ(menu.events, (std::vector<std::string>{"in-game", "in-game"}));
}

}  // namespace
