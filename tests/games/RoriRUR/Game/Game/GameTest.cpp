/*
 * Drives the game through its arguments, developer script files and key events, and checks what
 * arrives in the engine's request record, the engine variables and the global developer options.
 * These are shared by the whole process, so the fixture resets them around each test. Most tests
 * build a Game directly and call Load; the developer-key tests also need a free camera attached to
 * a level before keys act. One test instead takes the full route from class registration through
 * CreateGame and Initialize to painted frames and shutdown.
 */
#include "games/RoriRUR/Game/Game/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/GameFonts.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/core/process_binding.h"
#include "platform/filesystem/fs.h"

// Declared here so that their addresses can be handed to InitializeGameScriptFn when the engine
// creates the game itself.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

// A camera the level's views can show.
class ViewCamera : public IBaseCamera, public IGSObject {
 public:
  // Reports the native camera class. The object is both a camera, which a view needs, and an
  // IGSObject, which the free-camera pointer needs.
  CRTTI* GetRTTI() const override { return IBaseCamera::GetNativeClass(); }
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // These globals survive from test to test, so an option switched on by one developer file
    // would otherwise leak into the next test.
    g_DeveloperOptions = DeveloperOptions{};
    g_GameDeveloperState = GameDeveloperState{};
    g_bNetTimerToggleBlocked = false;
    writeDir_ = std::filesystem::temp_directory_path() /
                ("zx_game_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(writeDir_);
    // The file system must be up before the data directory can be added as a source. A failed
    // assertion skips the test body but not TearDown.
    ASSERT_TRUE(fs::init(writeDir_.string(), fs::kWriteModeEnabled, "out/cache", false, true));
    std::filesystem::create_directories(writeDir_ / "data");
    ASSERT_TRUE(fs::add_source((writeDir_ / "data").string(), 2));
    // Several tests write different text to debugconf.scr, so a script cached under that name must
    // not carry over.
    ClearScriptCache();
  }
  void TearDown() override {
    ClearScriptCache();
    // The file system is shut down before its directory is deleted beneath it.
    fs::shutdown();
    std::filesystem::remove_all(writeDir_);
    engine::ResetEngine();
  }

  // A data file the game reads as installed (the developer files among them).
  void WriteFile(const std::string& name, const std::string& text) {
    // No parent directories are created, so the name must be a plain file name.
    std::ofstream(writeDir_ / "data" / name) << text;
  }

  // Arguments as the engine hands them: pointers into strings that live on.
  void Load(Game& game, std::vector<std::string> arguments) {
    // The strings move into the member first and the pointers are taken afterwards, so they stay
    // valid until the next Load.
    arguments_ = std::move(arguments);
    pointers_.clear();
    for (std::string& argument : arguments_) pointers_.push_back(argument.data());
    game.LoadConfiguration(pointers_.data(), static_cast<int>(pointers_.size()));
  }

  std::filesystem::path writeDir_;
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

// Lines starting with "!" declare a keyword and its argument types; the others use it. Some are
// wrong on purpose: SandsOfTimeAmount is declared as an integer, CanMoveHud as a float, and
// NoSuchKey is unknown to the game.
constexpr const char* kDeveloperFile =
    "!UseDeveloperKeys()\n!enabledebugkeys(i)\n!SandsOfTimeAmount(i)\n!UiWorkMode(s)\n!RecordRoute(i)\n"
    "!ConsoleCommand(s)\n!DieInfo(i, i, v3)\n!CanMoveHud(f)\n!NoSuchKey()\n"
    "UseDeveloperKeys()\nenabledebugkeys(1)\nSandsOfTimeAmount(3)\nUiWorkMode(\"PS3\")\nRecordRoute(0)\n"
    "ConsoleCommand(\"r_stats 1\")\nConsoleCommand(\"r_stats 0\")\nDieInfo(1, 0, [0.5, 0.25, 1])\nCanMoveHud(0.0)\n"
    "NoSuchKey()\n";

TEST_F(GameTest, DeveloperSwitchesFollowArgumentOrder) {
  struct Case {
    std::vector<std::string> arguments;
    bool avi;
    std::string aviFile;
    float aviRate;
  };
  // The frame rate counts only if it comes before "-avirec": "-fps=50" first gives 50, while
  // afterwards the default 25 stays. A rate of 0 also falls back to 25, and a missing file name to
  // VideoCapture.avi. Absolute paths and paths climbing out with ".." start no recording, and
  // switches are case-sensitive.
  const Case cases[] = {
      {{"-fps=50", "-avirec", "clip.avi"}, true, "clip.avi", 50.0f},
      {{"-avirec", "clip.avi", "-fps=50"}, true, "clip.avi", 25.0f},
      {{"-avirec"}, true, "VideoCapture.avi", 25.0f},
      {{"-fps=0", "-avirec"}, true, "VideoCapture.avi", 25.0f},
      {{"-avirec", "/tmp/elsewhere.avi"}, false, "", 0.0f},
      {{"-avirec", "../../escape.avi"}, false, "", 0.0f},
      {{"-AVIREC"}, false, "", 0.0f},
  };
  for (const Case& c : cases) {
    // Requests left by the previous case would make a refused recording look accepted.
    engine::ResetGameRequests();
    g_GameDeveloperState = GameDeveloperState{};
    Game game;
    Load(game, c.arguments);
    // Labels failures with the first argument only, so cases that start alike share a label.
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(game.IsAVIRecording(), c.avi);
    EXPECT_EQ(engine::GameRequests().aviEnabled, c.avi);
    EXPECT_EQ(engine::GameRequests().aviFile, c.aviFile);
    EXPECT_FLOAT_EQ(engine::GameRequests().aviFrameRate, c.aviRate);
    if (c.avi) {
      EXPECT_TRUE(engine::GameRequests().aviFlag);
    }
  }
}

TEST_F(GameTest, OtherSwitchesReachTheEngine) {
  Game game;
  // "-cssrec" swallows the first "-sssize", which leaves "4" as a stray argument that sets
  // nothing. The final "-sssize" checks that reading a value stops at the end of the list.
  Load(game, {"-cssrec", "-sssize", "4", "-safemode", "-nologos", "-ingamenosprites", "-reconstart",
              "-drawmovieframe", "-sssize"});
  const GameRequestState& requests = engine::GameRequests();
  EXPECT_TRUE(requests.screenshotsEnabled);
  // "-cssrec" takes the next argument as its name, whatever it is.
  EXPECT_EQ(requests.screenshotName, "-sssize");
  EXPECT_EQ(requests.screenshotSlices, 0);  // the last "-sssize" has no value
  EXPECT_TRUE(requests.safeMode);
  EXPECT_TRUE(g_DeveloperOptions.NoLogos);
  EXPECT_TRUE(g_GameDeveloperState.inGameNoSprites);
  EXPECT_TRUE(g_GameDeveloperState.recordingRunning);
  EXPECT_EQ(engine::GetEngineVariable("DrawMovieFrame").intValue, 1);
  EXPECT_EQ(requests.gameName, "Generic Orvenhal game");
  EXPECT_EQ(engine::GetEngineVariable("DeveloperConfig").intValue, 5);
}

TEST_F(GameTest, DebugConfigPathFromArguments) {
  Game game;
  // The last path given wins. No such file exists here, and the path is kept all the same.
  Load(game, {"-debugconf=first.scr", "-debugconf=second.scr"});
  EXPECT_EQ(game.GetDebugConfigPath(), "second.scr");
  // A space before the equals sign is accepted.
  Load(game, {"-debugconf =a.scr"});
  EXPECT_EQ(game.GetDebugConfigPath(), "a.scr");
  // A refused path is skipped and does not clear the good one accepted before it.
  Load(game, {"-debugconf=good.scr", "-debugconf=/etc/passwd", "-debugconf=../../x.scr"});
  EXPECT_EQ(game.GetDebugConfigPath(), "good.scr");
}

TEST_F(GameTest, DeveloperFileWithDeveloperKeys) {
  WriteFile("dev.scr", kDeveloperFile);
  Game game;
  Load(game, {"-debugconf=dev.scr"});
  EXPECT_TRUE(game.AreDeveloperKeysActive());
  EXPECT_TRUE(game.IsDebugConfigLoaded());
  EXPECT_TRUE(g_DeveloperOptions.UseDeveloperKeys);
  // The file spells this keyword in lower case, so keywords match without regard to case.
  EXPECT_TRUE(g_DeveloperOptions.EnableDebugKeys);
  // The default is 10, so 0 shows that the line was handled and the failed float read was stored.
  EXPECT_FLOAT_EQ(g_DeveloperOptions.SandsOfTimeAmount, 0.0f);  // an int is no float
  EXPECT_EQ(engine::GetEngineVariable("UiWorkMode").intValue, 2);
  // The file says RecordRoute(0), yet the option is on: the keyword's presence counts, not its
  // argument.
  EXPECT_TRUE(g_DeveloperOptions.RecordRoute);
  EXPECT_FALSE(g_DeveloperOptions.CanMoveHud);  // a float is no int
  // DieInfo(1, 0, [0.5, 0.25, 1]) fills the two flags in order and then the colour, whose y is
  // 0.25.
  EXPECT_TRUE(g_DeveloperOptions.DieInfo);
  EXPECT_FALSE(g_DeveloperOptions.DieInfoSecond);
  EXPECT_FLOAT_EQ(g_DeveloperOptions.DieInfoColour.y, 0.25f);
  // Commands are only collected while the file is read; RunConsoleCommands sends them on, in file
  // order.
  ASSERT_EQ(game.GetConsoleCommands().size(), 2u);
  game.RunConsoleCommands();
  EXPECT_EQ(engine::GameRequests().consoleCommands, (std::vector<std::string>{"r_stats 1", "r_stats 0"}));
}

TEST_F(GameTest, DeveloperFileWithoutDeveloperKeysChangesNothing) {
  // The file never calls UseDeveloperKeys, so everything else in it must be ignored. Its name is
  // the one read when no "-debugconf" is given.
  WriteFile("debugconf.scr",
            "!EnableDebugKeys(i)\n!ConsoleCommand(s)\n!UiWorkMode(s)\n!SandsOfTimeAmount(f)\n"
            "EnableDebugKeys(1)\nConsoleCommand(\"quit\")\nUiWorkMode(\"pc\")\nSandsOfTimeAmount(2.0)\n");
  Game game;
  Load(game, {});
  EXPECT_FALSE(game.AreDeveloperKeysActive());
  EXPECT_FALSE(game.IsDebugConfigLoaded()) << "an ignored file is no developer's configuration";
  EXPECT_FALSE(g_DeveloperOptions.EnableDebugKeys);
  EXPECT_FLOAT_EQ(g_DeveloperOptions.SandsOfTimeAmount, 10.0f);
  EXPECT_TRUE(game.GetConsoleCommands().empty());
  // Kind None means the variable was never set, which a value of 0 could not prove.
  EXPECT_EQ(engine::GetEngineVariable("UiWorkMode").kind, EngineVariable::Kind::None);

  // Commands gathered some other way still wait for the developer keys.
  WriteFile("cmds.scr", "!ConsoleCommand(s)\n!UiWorkMode(s)\nConsoleCommand(\"quit\")\nUiWorkMode(\"pc\")\n");
  ScriptRef script = LoadScript("cmds.scr");
  // Feeds each keyword of the chain to the reader directly, bypassing the check Load makes on the
  // whole file.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) EXPECT_TRUE(game.ReadDebugConfig(keyword));
  script.Release();
  EXPECT_EQ(engine::GetEngineVariable("UiWorkMode").intValue, 0);
  game.RunConsoleCommands();
  // The command was gathered, but running it is gated a second time on the developer keys.
  EXPECT_TRUE(engine::GameRequests().consoleCommands.empty());
}

TEST_F(GameTest, ReservedUIClassIdsAndFontScale) {
  Game game;
  // Constructing the game is enough to announce the range; nothing has been loaded yet.
  ASSERT_EQ(engine::GameRequests().uiClassIdRanges.size(), 1u);
  EXPECT_EQ(engine::GameRequests().uiClassIdRanges[0], (std::pair<int, int>{131149, 131192}));
  // Both bounds are exclusive: 131149 and 131192 are free, and the 42 ids from 131150 to 131191
  // are reserved.
  EXPECT_FALSE(game.IsReservedUIClassId(131149));
  EXPECT_TRUE(game.IsReservedUIClassId(131150));
  EXPECT_TRUE(game.IsReservedUIClassId(131191));
  EXPECT_FALSE(game.IsReservedUIClassId(131192));

  engine::SetEngineVariableDirect("FontScale", EngineVariable{EngineVariable::Kind::Float, 0, 1.5f});
  // The FontScale variable applies only when the flag is set and the font has a name other than
  // the two MSSansSerif ones; otherwise the scale is 1.
  EXPECT_FLOAT_EQ(game.GetProperFontScale("Tahoma 12", 12, true), 1.5f);
  EXPECT_FLOAT_EQ(game.GetProperFontScale("Tahoma 12", 12, false), 1.0f);
  EXPECT_FLOAT_EQ(game.GetProperFontScale("MSSansSerif8", 8, true), 1.0f);
  EXPECT_FLOAT_EQ(game.GetProperFontScale("MSSansSerif10", 10, true), 1.0f);
  EXPECT_FLOAT_EQ(game.GetProperFontScale("", 10, true), 1.0f);
  EXPECT_FLOAT_EQ(game.GetProperFontScale(nullptr, 10, true), 1.0f);
}

TEST_F(GameTest, EngineVariableText) {
  Game game;
  game.SetEngineVariable("TimeScale", 0.1f);
  game.SetEngineVariable("UiWorkMode", 2);
  // The overload chosen by the argument's type decides the text: a float prints with four
  // decimals, an int plainly. Names are found without regard to case, and an unknown one gives an
  // empty string.
  EXPECT_STREQ(game.GetEngineVariableText("timescale").c_str(), "0.1000");
  EXPECT_STREQ(game.GetEngineVariableText("UiWorkMode").c_str(), "2");
  EXPECT_STREQ(game.GetEngineVariableText("Unknown").c_str(), "");
}

// A level and a stand-in camera object for the free-camera hand-over.
class DeveloperKeysTest : public GameTest {
 protected:
  void EnableKeys(Game& game) {
    // Both keywords are needed: UseDeveloperKeys makes the file count, and EnableDebugKeys lets
    // key presses through.
    WriteFile("debugconf.scr", "!UseDeveloperKeys()\n!EnableDebugKeys(i)\nUseDeveloperKeys()\nEnableDebugKeys(1)\n");
    Load(game, {});
  }
  float TimeScale() { return engine::GetEngineVariable("TimeScale").floatValue; }
  // The flag is false for a key being released, which is when the developer keys act.
  void Press(Game& game, int key) { game.OnInputKey(key, false); }
};

TEST_F(DeveloperKeysTest, NothingBeforeALevelGotTheFreeCamera) {
  Game game;
  EnableKeys(game);
  // The file has enabled the keys, but no level is attached, so the press must leave TimeScale
  // unset.
  Press(game, DeveloperKeyCodes::kNumDivide);
  EXPECT_EQ(engine::GetEngineVariable("TimeScale").kind, EngineVariable::Kind::None);
  // Without the free camera class there is no free camera, so attaching does not arm the keys.
  EXPECT_EQ(game.GetFreeCamera(), nullptr);
  ILevel level;
  game.AttachFreeCamera(&level, 0);
  Press(game, DeveloperKeyCodes::kNumDivide);
  EXPECT_EQ(engine::GetEngineVariable("TimeScale").kind, EngineVariable::Kind::None);
}

TEST_F(DeveloperKeysTest, KeysNeedEnableDebugKeys) {
  ILevel level;
  IGSObject camera;
  IGSObject freeCamera;
  // The free camera has to be in place before AttachFreeCamera, which arms the keys only if there
  // is one.
  g_GameDeveloperState.freeCamera = &freeCamera;
  Game game;
  // EnableDebugKeys is left out while everything else is ready, so it alone accounts for the
  // ignored key.
  WriteFile("debugconf.scr", "!UseDeveloperKeys()\nUseDeveloperKeys()\n");
  Load(game, {});
  game.AttachFreeCamera(&level, 0);
  Press(game, DeveloperKeyCodes::kNumDivide);
  EXPECT_EQ(engine::GetEngineVariable("TimeScale").kind, EngineVariable::Kind::None);
  g_GameDeveloperState.freeCamera = nullptr;
  (void)camera;
}

TEST_F(DeveloperKeysTest, TimeScaleKeysAndFreeCameraSwitch) {
  ILevel level;
  ViewCamera camera;
  ViewCamera freeCamera;
  // The view gets index 0, the index AttachFreeCamera is given below.
  ASSERT_EQ(level.AddView("main", &camera, 0.0f, 0.0f, 1.0f, 1.0f), 0);
  g_GameDeveloperState.freeCamera = &freeCamera;
  Game game;
  EnableKeys(game);
  game.AttachFreeCamera(&level, 0);
  EXPECT_EQ(freeCamera.GetLevel(), &level);

  // Divide speeds time up and Num Lock slows it down, through the steps 0.1, 1 and 10. From 0.1,
  // Divide needs two presses to reach 10, and from 10 Num Lock goes back to 1, not straight to
  // 0.1.
  Press(game, DeveloperKeyCodes::kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 10.0f);
  Press(game, DeveloperKeyCodes::kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  Press(game, DeveloperKeyCodes::kNumLock);
  EXPECT_FLOAT_EQ(TimeScale(), 0.1f);
  Press(game, DeveloperKeyCodes::kNumDivide);
  Press(game, DeveloperKeyCodes::kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 10.0f);
  Press(game, DeveloperKeyCodes::kNumLock);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  // A key going down (flag set) does nothing.
  EXPECT_FALSE(game.OnInputKey(DeveloperKeyCodes::kNumLock, true));
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

  Press(game, DeveloperKeyCodes::kPause);
  EXPECT_TRUE(game.IsFreeCameraActive());
  EXPECT_EQ(level.GetViewCamera(0), static_cast<IBaseCamera*>(&freeCamera));
  // The UI is hidden by hand so that the check below proves that leaving the free camera shows it
  // again.
  level.ShowUIManager(false);
  Press(game, DeveloperKeyCodes::kPause);
  EXPECT_FALSE(game.IsFreeCameraActive());
  // The view gets back the camera it had before the switch.
  EXPECT_EQ(level.GetViewCamera(0), static_cast<IBaseCamera*>(&camera));
  EXPECT_TRUE(level.IsUIManagerShown());

  // F12 needs Ctrl.
  Press(game, DeveloperKeyCodes::kF12);
  EXPECT_EQ(engine::GetEngineVariable("DebugSwitch").kind, EngineVariable::Kind::None);
  // Ctrl is the exception to acting on release: its going down has to be remembered so that F12
  // can see it held.
  game.OnInputKey(DeveloperKeyCodes::kRightCtrl, true);
  Press(game, DeveloperKeyCodes::kF12);
  EXPECT_EQ(engine::GetEngineVariable("DebugSwitch").intValue, 1);
  // The camera is a local object, so the global pointer is cleared before it goes out of scope.
  g_GameDeveloperState.freeCamera = nullptr;
}

TEST_F(DeveloperKeysTest, F9StopsTimersUnlessRecordingOrNetworkGame) {
  ILevel level;
  IGSObject freeCamera;
  g_GameDeveloperState.freeCamera = &freeCamera;
  Game game;
  EnableKeys(game);
  game.AttachFreeCamera(&level, 0);
  Press(game, DeveloperKeyCodes::kF9);
  EXPECT_TRUE(engine::GameRequests().timersStopped);
  // A blocked press is dropped, not queued: the timers stay stopped, and it takes another F9 after
  // unblocking to restart them.
  g_bNetTimerToggleBlocked = true;
  Press(game, DeveloperKeyCodes::kF9);
  EXPECT_TRUE(engine::GameRequests().timersStopped);
  g_bNetTimerToggleBlocked = false;
  Press(game, DeveloperKeyCodes::kF9);
  EXPECT_FALSE(engine::GameRequests().timersStopped);
  g_GameDeveloperState.freeCamera = nullptr;
}

TEST_F(GameTest, EngineCreatesAndDrivesTheGame) {
  // The module has to be registered first, because CreateGame finds the class by its name.
  ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
  IGame* created = CreateGame("Game", nullptr, 1, "");
  ASSERT_NE(created, nullptr);
  auto* game = dynamic_cast<Game*>(created);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(g_pCurrentGame, game);
  EXPECT_EQ(created->GetRTTI()->GetClassId(), 0x20003);
  EXPECT_TRUE(created->GetRTTI()->FromClass("GameObject"));
  EXPECT_TRUE(created->GetRTTI()->FromClass(IGame::GetNativeClass()));

  // The engine and the game share one command line: "-frames 3" limits the run, while "-nologos"
  // reaches the game's own options.
  ASSERT_EQ(created->Initialize("--wd -frames 3 -nologos", 1, nullptr, 0, 0), 0);
  EXPECT_TRUE(g_DeveloperOptions.NoLogos);
  const GameRequestState& requests = engine::GameRequests();
  ASSERT_EQ(requests.fonts.size(), 2u);
  EXPECT_EQ(requests.fonts[0].name, GameFonts::kDefaultFont8);
  EXPECT_EQ(requests.fonts[1].size, 10);
  EXPECT_EQ(requests.defaultFont, "MSSansSerif8");
  EXPECT_EQ(requests.fontStyleScripts, (std::vector<std::string>{"FontStyles.scr"}));
  EXPECT_EQ(requests.fontScripts, (std::vector<std::string>{"BasicFonts.scr"}));

  EngineMessage message;
  int frames = 0;
  // The message is polled before each paint. Three polls find nothing and three frames are
  // painted, then the fourth poll returns the quit message. The limit of 10 keeps a missing quit
  // from hanging the test.
  while (!engine::GetEngineMessage(message) && frames < 10) {
    created->OnPaint();
    ++frames;
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(message.id, kEngineMessageQuit);
  EXPECT_TRUE(created->TryQuit());
  // Shutting the module down also ends the game, so neither pointer to it is used after this.
  UninitializeGameScript();
  EXPECT_EQ(g_pCurrentGame, nullptr);
  EXPECT_TRUE(engine::GameRequests().fonts.empty());
}

}  // namespace

namespace {

// In a running game the keys come through the engine's input stage.
TEST_F(DeveloperKeysTest, InjectedKeysReachTheGameInAFrame) {
  ILevel level;
  IGSObject freeCamera;
  g_GameDeveloperState.freeCamera = &freeCamera;
  Game game;
  EnableKeys(game);
  game.OnInitialize();
  game.AttachFreeCamera(&level, 0);
  // Injecting only queues the key. The check before RunFrame shows that nothing happens until a
  // frame runs the input stage.
  engine::Devices().InjectKey(DeveloperKeyCodes::kNumDivide, false);
  EXPECT_EQ(engine::GetEngineVariable("TimeScale").kind, EngineVariable::Kind::None);
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_FLOAT_EQ(TimeScale(), 10.0f);
  g_GameDeveloperState.freeCamera = nullptr;
}

}  // namespace
