/*
 * Takes BrimelGame through start-up: command line, developer file, dedicated server file, profile
 * wait, intro and the first frames. WriteFile lays out the files, MakeGame builds a game and
 * Configure feeds it arguments; the outcome is read from the game's members, the global game
 * state, the recorded engine requests and the captured log. Since that state is global, tests that
 * start several games reset it between them. Waits are checked through the list of sleeps, and
 * refusals that would end the program through an exit handler that only notes the code.
 */
#include "games/RoriRUR/Game/Game/BrimelGame.h"

#include <gtest/gtest.h>

#include "platform/engine/net/net_session.h"

#include <mutex>
#include <string>
#include <vector>

#include "BrimelGameTestFixture.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Intro/IntroLogoGate.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/profile_store.h"
#include "platform/filesystem/crash_log.h"

namespace {

using brimel_test::BrimelGameFixture;
using brimel_test::TestBrimelGame;

// Calls on the intro in the order they came; whole-list comparisons below therefore check order as
// well as content.
std::vector<std::string> g_bgIntroEvents;

// An intro module whose logo plays for as many polls as the test says.
class BgIntro : public ILevel, public IIntroLogoGate, public IIntroLoadingText {
 public:
  static CRTTIGameScript<BgIntro> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::mutex& FlagLock() override { return lock; }
  void BeginKeyWaitLocked() override { g_bgIntroEvents.push_back("key-wait"); }
  // Counts down on each question: with 3 it answers true three times and false on the fourth, with
  // 0 false at once. The counter is mutable because the method is const.
  bool IsLogoPlayingLocked() const override { return logoPolls-- > 0; }
  void RequestSkipLocked() override { g_bgIntroEvents.push_back("skip"); }
  void WaitForLogoEnd() override { g_bgIntroEvents.push_back("logo-end"); }
  void ContinueAfterStartUp() override { g_bgIntroEvents.push_back("continue"); }
  void SetLoadingInfoText(const char* text) override { g_bgIntroEvents.push_back(std::string("text ") + text); }
  void Start() override { g_bgIntroEvents.push_back("start"); }

  std::mutex lock;
  mutable int logoPolls = 0;
};

CRTTIGameScript<BgIntro> BgIntro::s_RTTI("BgTestIntro", 0x2F6A1, &NoRTTIFields, nullptr, ILevel::GetNativeClass());

class BrimelGameTest : public BrimelGameFixture {
 protected:
  void SetUp() override {
    BrimelGameFixture::SetUp();
    g_bgIntroEvents.clear();
  }
  // Null when no intro was created or when it is of another class.
  BgIntro* Intro() { return dynamic_cast<BgIntro*>(g_BrimelGameState.introModule); }
};

TEST_F(BrimelGameTest, RegisteredUnderGameWithMenuAndCreatableByName) {
  // The record is found by name alone, as a script would find it, and the game is then created
  // from it by the object manager.
  CRTTI* record = engine::rtti::FindClassByName("BrimelGame");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetClassId(), 0x22134);
  EXPECT_TRUE(record->FromClass(&GameWithMenu::s_RTTI));
  IGSObject* created = engine::ObjectManager().CreateObject(record, nullptr);
  auto* made = dynamic_cast<BrimelGame*>(created);
  ASSERT_NE(made, nullptr);
  // Creating the game is enough to make it the global one; no start-up call is needed.
  EXPECT_EQ(g_pBrimelGame, made);
  for (const char* name : {"ActivateMenu", "RunLevelOrMenu", "RunLevelOrMenuStartIntro"}) {
    EXPECT_NE(record->FindMethod(name), nullptr) << name;
  }
  std::string text;
  made->GetLoadingInfoText(text);
  EXPECT_EQ(text, "&LOADING_TEXT&");
  // 0x22107 is still reserved and 0x22108 is not, which pins the upper end of that run; 0x2004E is
  // reserved on its own.
  EXPECT_TRUE(made->IsReservedUIClassId(0x22002));
  EXPECT_TRUE(made->IsReservedUIClassId(0x22107));
  EXPECT_FALSE(made->IsReservedUIClassId(0x22108));
  EXPECT_TRUE(made->IsReservedUIClassId(0x2004E));
  // Created through the object manager, so it has to be deleted there too.
  engine::ObjectManager().DeleteObject(created);
}

TEST_F(BrimelGameTest, ProfileFileNameKeepsOnlyAllowedCharacters) {
  struct Case {
    const char* override;
    const char* user;
    bool dedicated;
    const char* expected;
  };
  // A user name is cut to 15 bytes before ".pro" is added: the 20 letters end at "o". Characters
  // that are not allowed turn into underscores byte by byte, so the two-byte letter in the second
  // name leaves two. No user name gives default.pro. An override gets no ending and keeps its
  // dots, but its slashes become underscores.
  const Case cases[] = {
      {"", "abcdefghijklmnopqrst", false, "abcdefghijklmno.pro"},
      {"", "jo.ann m\xC3\xBCller", false, "jo_ann m__ller.pro"},
      {"", "a~!@#$^()-+={}[]_", false, "a~!@#$^()-+={}[.pro"},
      {"", nullptr, false, "default.pro"},
      {"", "", true, "default.pro"},
      // A developer's name as given, never a way out of the profiles folder.
      {"../../etc/passwd", "user", false, ".._.._etc_passwd"},
      {"bb", "user", true, "bb"},
  };
  TestBrimelGame& made = MakeGame();
  for (const Case& c : cases) {
    g_BrimelGameState.profileNameOverride = c.override;
    made.m_Dedicated = c.dedicated;
    EXPECT_EQ(made.MakeProfileFileName(c.user), c.expected) << (c.user ? c.user : "(none)");
  }
  // Set by the first case and left on by the later ones; it is global, so it is switched off again
  // here.
  EXPECT_TRUE(g_bSettingsSaveSuspended) << "the cut user name suspends saving";
  g_bSettingsSaveSuspended = false;
}

TEST_F(BrimelGameTest, CommandLineSwitches) {
  // The level exists only under MapsTest, which makes the lookup go past Data/Maps.
  WriteFile("Data/MapsTest/Forest/Forest_StartProp.scr", "");
  TestBrimelGame& made = MakeGame();
  Configure({"game", "-level", "-server", "-gamemode", "ctf", "-join", "10.0.0.1:99", "-spy", "-level", "Forest",
             "-gamemode"});
  const BrimelGameState& state = g_BrimelGameState;
  // A following switch is taken as the value and still acts as a switch.
  EXPECT_TRUE(made.m_AutostartServer);
  // The last -gamemode has nothing after it and must leave the earlier value alone.
  EXPECT_EQ(state.gameModeName, "ctf");
  EXPECT_TRUE(made.m_AutostartClient);
  EXPECT_EQ(made.m_JoinAddress, "10.0.0.1:99");
  EXPECT_EQ(state.profileNameOverride, "bb");
  EXPECT_TRUE(state.debug.SkipPressAnyKeyOnStart);
  EXPECT_FALSE(made.m_PlayInput);
  // The last -level wins over the first, which had taken "-server" as its value.
  EXPECT_EQ(state.levelName, "Data/MapsTest/Forest/Forest_StartProp.scr");

  MakeGame();
  g_BrimelGameState = BrimelGameState{};
  // Without a value the switch sets no level.
  Configure({"game", "-level"});
  EXPECT_EQ(g_BrimelGameState.levelName, "");
  Configure({"game", "-level", "-server"});
  // No file of that name exists in either folder, so the path under Data/Maps is used.
  EXPECT_EQ(g_BrimelGameState.levelName, "Data/Maps/-server/-server_StartProp.scr");
}

TEST_F(BrimelGameTest, PlaybackTakesTheLevelOfTheRecordingAndRecordNeedsALevel) {
  WriteFile("Data/Maps/Forest/Forest_StartProp.scr", "");
  // The first line names the level; playback takes it from there, so no -level switch is needed.
  WriteFile("rec/forest.rec", "Data/Maps/Forest/Forest_StartProp.scr\ngrain 25\nvalue 0\nvalue 0\nframe\n");
  TestBrimelGame& made = MakeGame();
  Configure({"game", "-input=rec/forest.rec", "-play2avi", "-autocodec"});
  EXPECT_TRUE(made.m_PlayInput);
  EXPECT_TRUE(made.RacesOnScratchProfile());
  EXPECT_EQ(g_BrimelGameState.levelName, "Data/Maps/Forest/Forest_StartProp.scr");
  EXPECT_TRUE(engine::GameRequests().aviEnabled);
  EXPECT_EQ(engine::GameRequests().aviFile, "output.avi");
  EXPECT_FALSE(engine::GameRequests().aviFlag);

  // Static so that the lambda can set it without a capture.
  static int exitCode = 0;
  // Stands in for leaving the program, so Configure returns and the result can be checked. It is
  // removed right after, so that a real crash in a later test is not swallowed.
  fs::crashlog::set_exit_handler([](int code) { exitCode = code; });
  fs::crashlog::Capture log;
  Configure({"game", "-record"});
  fs::crashlog::set_exit_handler(nullptr);
  EXPECT_EQ(exitCode, fs::crashlog::kCrashExitCode);
  EXPECT_NE(log.text().find("Trial of recording input without level specified!\n"), std::string::npos);
  EXPECT_FALSE(made.m_RecordInput);
}

// The recording's level line by the level's start file or by its name, and
// -level beside it: the same level either way plays; another, or a line that
// names no level, ends the run with the reason.
TEST_F(BrimelGameTest, PlaybackLevelLineByFileOrNameAndTheLevelSwitchBesideIt) {
  WriteFile("Data/Maps/Forest/Forest_StartProp.scr", "");
  WriteFile("Data/Maps/Arena/Arena_StartProp.scr", "");
  WriteFile("Data/MapsTest/Cave/Cave_StartProp.scr", "");
  struct Case {
    const char* levelLine;
    std::vector<std::string> switches;
    const char* playedLevel;  // null: refused with this problem
    const char* problem;
  };
  // A plain name is looked up in Data/Maps and then in Data/MapsTest, which is where "Cave" is
  // found. A path may differ in case and slashes from what -level leads to and still count as the
  // same level; it is then kept as written. A name that steps out of the folder is refused like an
  // unknown one.
  const Case cases[] = {
      {"Data/Maps/Forest/Forest_StartProp.scr", {}, "Data/Maps/Forest/Forest_StartProp.scr", nullptr},
      {"Forest", {}, "Data/Maps/Forest/Forest_StartProp.scr", nullptr},
      {"Cave", {}, "Data/MapsTest/Cave/Cave_StartProp.scr", nullptr},
      {"Forest", {"-level", "Forest"}, "Data/Maps/Forest/Forest_StartProp.scr", nullptr},
      {"data\\maps\\forest\\forest_startprop.scr", {"-level", "Forest"}, "data\\maps\\forest\\forest_startprop.scr",
       nullptr},
      {"Forest", {"-level", "Arena"}, nullptr, "-level Arena names another level than the input recording"},
      {"Nowhere", {}, nullptr, "line 1: \"Nowhere\" names no level"},
      {"Data/Maps/Nowhere/Nowhere_StartProp.scr", {}, nullptr, "names no level"},
      {"../Forest", {}, nullptr, "line 1: \"../Forest\" names no level"},
  };
  static int exitCode = 0;
  fs::crashlog::set_exit_handler([](int code) { exitCode = code; });
  for (const Case& c : cases) {
    // The switch list is either empty or a pair, so index 1 is the level name given to -level.
    const std::string shown = std::string(c.levelLine) + (c.switches.empty() ? "" : " beside -level " + c.switches[1]);
    WriteFile("rec/case.rec", std::string(c.levelLine) + "\ngrain 25\nvalue 0\nvalue 0\nframe 3\n");
    // Without the reset the level of the previous case would still be set and could pass for this
    // one's.
    g_BrimelGameState = BrimelGameState{};
    TestBrimelGame& made = MakeGame();
    exitCode = 0;
    // Made anew for each case, so the text holds only what this case logged.
    fs::crashlog::Capture log;
    std::vector<std::string> arguments = {"game", "-input=rec/case.rec", "-play"};
    // -level before the recording: the order of the two does not matter.
    arguments.insert(arguments.begin() + 1, c.switches.begin(), c.switches.end());
    Configure(arguments);
    if (c.playedLevel) {
      EXPECT_EQ(exitCode, 0) << shown << ": " << log.text();
      EXPECT_TRUE(made.m_PlayInput) << shown;
      EXPECT_EQ(g_BrimelGameState.levelName, c.playedLevel) << shown;
    } else {
      EXPECT_EQ(exitCode, fs::crashlog::kCrashExitCode) << shown;
      EXPECT_NE(log.text().find(c.problem), std::string::npos) << shown << ": " << log.text();
      // A refusal must also say which recording it is about.
      EXPECT_NE(log.text().find("rec/case.rec"), std::string::npos) << shown << ": " << log.text();
    }
  }
  fs::crashlog::set_exit_handler(nullptr);
}

TEST_F(BrimelGameTest, DeveloperFileOptionsNeedTheDeveloperKeys) {
  WriteFile("Data/Maps/Arena/Arena_StartProp.scr", "");
  // Each command is declared with its argument types before it is called; the file is read as part
  // of the start-up that Configure runs.
  WriteFile("debugconf.scr",
            "!UseDeveloperKeys()\n!AutostartLevel(s,s)\n!ForceControlsPreset(i)\n!AutoProfile(s)\n"
            "!ConsoleCommand(s)\n!NoMenu()\n"
            "UseDeveloperKeys()\nAutostartLevel(\"Data/Maps/Arena/Arena_StartProp.scr\", \"duel\")\n"
            "ForceControlsPreset(2)\nAutoProfile(\"dev/one\")\nConsoleCommand(\"r_stats 1\")\nNoMenu()\n");
  TestBrimelGame& made = MakeGame();
  Configure({"game"});
  const BrimelGameState& state = g_BrimelGameState;
  // The level lies under Data/Maps and a mode is given, so the developer file starts a server much
  // as -server would.
  EXPECT_TRUE(state.debug.AutostartServer);
  EXPECT_EQ(state.gameModeName, "duel");
  EXPECT_EQ(g_DeveloperOptions.ForceControlsPreset, 2);
  // The options and g_bNoMenu are globals outside the game state, so the state resets further down
  // would not clear them.
  g_DeveloperOptions = DeveloperOptions{};
  EXPECT_TRUE(g_bNoMenu);
  g_bNoMenu = false;
  // The override becomes a file name too.
  EXPECT_EQ(made.MakeProfileFileName("user"), "dev_one");

  fs::crashlog::Capture log;
  // The commands read from the file are only kept until this call hands them to the engine and
  // logs them.
  made.RunConsoleCommands();
  EXPECT_EQ(engine::GameRequests().consoleCommands, std::vector<std::string>{"r_stats 1"});
  EXPECT_NE(log.text().find("console command 'r_stats 1'"), std::string::npos);

  // A level outside the multiplayer maps starts no server.
  g_BrimelGameState = BrimelGameState{};
  // The file is rewritten under the same path, and a cached copy would hide the new text.
  ClearScriptCache();
  WriteFile("debugconf.scr", "!UseDeveloperKeys()\n!AutostartLevel(s,s)\n!ConsoleCommand(s)\n"
                             "UseDeveloperKeys()\nAutostartLevel(\"Data/Story/a.scr\", \"duel\")\n");
  MakeGame();
  Configure({"game"});
  EXPECT_EQ(g_BrimelGameState.levelName, "Data/Story/a.scr");
  EXPECT_FALSE(g_BrimelGameState.debug.AutostartServer);
  EXPECT_EQ(g_BrimelGameState.gameModeName, "");

  // Without the developer keys the same file does nothing at all.
  g_BrimelGameState = BrimelGameState{};
  // The request list still holds "r_stats 1" from the first part, and the check for an empty list
  // would fail on it.
  engine::ResetGameRequests();
  ClearScriptCache();
  WriteFile("debugconf.scr", "!AutoProfile(s)\n!ConsoleCommand(s)\nAutoProfile(\"x\")\nConsoleCommand(\"quit\")\n");
  TestBrimelGame& plain = MakeGame();
  Configure({"game"});
  plain.RunConsoleCommands();
  EXPECT_EQ(g_BrimelGameState.profileNameOverride, "");
  EXPECT_TRUE(engine::GameRequests().consoleCommands.empty());
}

TEST_F(BrimelGameTest, DedicatedServerReadsItsSettingsFile) {
  // A setting nobody knows must not stop the rest from being read, which is why Unknown stands
  // among the valid ones.
  WriteFile("DedicatedServerSettings.scr",
            "!Map(s,s)\n!InternetServer(i)\n!PublicSlots(i)\n!TimeLimit(i)\n!LoopMaps(f)\n!Unknown(i)\n"
            "Map(\"Arena\", \"ctf\")\nInternetServer(1)\nPublicSlots(12)\nTimeLimit(20)\nLoopMaps(1.0)\nUnknown(3)\n");
  TestBrimelGame& made = MakeGame();
  Configure({"game", "-dedicated"});
  made.OnInitialize();
  const BrimelGameState& state = g_BrimelGameState;
  EXPECT_TRUE(engine::GameRequests().dedicated);
  EXPECT_TRUE(state.debug.AutostartServer);
  EXPECT_EQ(state.levelName, "Arena");
  EXPECT_EQ(state.gameModeName, "ctf");
  EXPECT_TRUE(state.InternetServer);
  EXPECT_EQ(state.serverSettings.PublicSlots, 12);
  // TimeLimit ends up in the first entry of the limits.
  EXPECT_EQ(state.serverSettings.Limits[0], 20);
  EXPECT_FALSE(state.serverSettings.LoopMaps);  // a float is no integer
}

// A server hosted from the command line plays by the rules stored in the
// profile; a dedicated server by its own file's, even after a profile load
// has put the stored ones into the profile's server settings. Only the rules
// are read again: the map to host stays what start-up chose.
TEST_F(BrimelGameTest, ACommandLineServerTakesTheProfilesStoredRulesADedicatedOneKeepsItsFiles) {
  WriteFile("DedicatedServerSettings.scr", "!Map(s,s)\n!TimeLimit(i)\nMap(\"Arena\", \"ctf\")\nTimeLimit(20)\n");
  g_pSettings = new brimel_test::BrimelTestSettings;
  TestBrimelGame& made = MakeGame();
  // The rules belong to the profile settings set just above; without those there is nothing to ask
  // for.
  MultiplayerServerSettings* rules = ProfileServerSettings();
  ASSERT_NE(rules, nullptr);
  // The stored limit of 45 differs from the file's 20, so the value found later tells which source
  // was used.
  engine::Profiles().SetInt("MP_Server_limitplayer0t", 45);
  for (auto [dedicated, expected] : {std::pair{true, 20}, std::pair{false, 45}}) {
    // The server file names the map Arena. If taking the rules read the map as well, the level
    // name would change from Quarry.
    g_BrimelGameState.levelName = "Data/Maps/Quarry/Quarry_StartProp.scr";
    rules->Load(true);
    ASSERT_EQ(rules->GetTimeLimit(0, false), 45);
    // Moves the rule away from the stored value first, so a 45 afterwards proves that the profile
    // was read again and did not simply stay.
    if (!dedicated) rules->SetTimeLimit(0, false, 20);
    made.m_Dedicated = dedicated;
    made.TakeStoredServerRules();
    EXPECT_EQ(rules->GetTimeLimit(0, false), expected) << dedicated;
    EXPECT_EQ(g_BrimelGameState.levelName, "Data/Maps/Quarry/Quarry_StartProp.scr") << dedicated;
  }
  // Removes the stored rule so that later tests do not find it in the profile store.
  engine::Profiles().Delete("MP_Server_limitplayer0t");
}

TEST_F(BrimelGameTest, StartUpGivesUpWaitingForABusyProfileStore) {
  auto* settings = new brimel_test::BrimelTestSettings;
  // Start-up waits for the profile only when the settings ask for it.
  settings->m_WaitForProfile = true;
  g_pSettings = settings;
  engine::Profiles().SetBusy(true);
  TestBrimelGame& made = MakeGame();
  Configure({"game"});
  fs::crashlog::Capture log;
  made.OnInitialize();
  // One sleep is made for each millisecond of the limit, and then start-up goes on with a line in
  // the log instead of hanging.
  EXPECT_EQ(sleeps.size(), static_cast<size_t>(BrimelGame::kProfileWaitLimitMs));
  EXPECT_NE(log.text().find("profile still loading"), std::string::npos);
  EXPECT_TRUE(game_thread::IsMainThread());

  // A store that settles ends the wait at once.
  sleeps.clear();
  engine::Profiles().SetBusy(false);
  made.OnInitialize();
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(BrimelGameTest, StartUpWithoutALogoMovieNeverWaitsForAKey) {
  // Has to be set before OnRendererInitialized, which creates the intro by this class name.
  lookup.names["IntroModule"] = &BgIntro::s_RTTI;
  TestBrimelGame& made = MakeGame();
  Configure({"game"});
  made.OnInitialize();
  made.OnRendererInitialized();
  ASSERT_NE(Intro(), nullptr);
  EXPECT_EQ(engine::Tools().GetDisplayedModule(), static_cast<IGSObject*>(Intro()));

  engine::FrameLoop().RunFrame(&made);  // RunLevelOrMenu at the end of the first frame
  // logoPolls is 0, so the logo counts as over at the first question: no "skip" appears and only
  // the single first wait of 50 is made.
  EXPECT_EQ(g_bgIntroEvents, (std::vector<std::string>{"start", "key-wait", "logo-end"}));
  EXPECT_EQ(sleeps, std::vector<int>{50});
  engine::FrameLoop().RunFrame(&made);  // the intro is started at the end of the next
  EXPECT_EQ(engine::Tools().GetDisplayedModule(), nullptr);
  engine::FrameLoop().RunFrame(&made);
  // The intro continues a frame after it stopped being the displayed module, so three frames are
  // needed in all.
  EXPECT_EQ(g_bgIntroEvents.back(), "continue");
}

TEST_F(BrimelGameTest, AKeyDuringTheLogoSkipsIt) {
  lookup.names["IntroModule"] = &BgIntro::s_RTTI;
  TestBrimelGame& made = MakeGame();
  made.OnRendererInitialized();
  Intro()->logoPolls = 3;
  // The key is held down before the wait begins and stays down until it is released below.
  engine::Devices().InjectKey(28, true);
  made.RunLevelOrMenu();
  EXPECT_EQ(g_bgIntroEvents, (std::vector<std::string>{"start", "key-wait", "skip", "logo-end"}));

  // Without a key the wait polls every 10 ms until the logo ends.
  engine::Devices().InjectKey(28, false);
  // Both lists are emptied so that the second run is compared on its own; "start" does not come
  // again for the same intro.
  g_bgIntroEvents.clear();
  sleeps.clear();
  Intro()->logoPolls = 3;
  made.RunLevelOrMenu();
  // The first wait is 50, then one of 10 follows each of the three times the logo is still
  // playing.
  EXPECT_EQ(sleeps, (std::vector<int>{50, 10, 10, 10}));
  EXPECT_EQ(g_bgIntroEvents, (std::vector<std::string>{"key-wait", "logo-end"}));
}

TEST_F(BrimelGameTest, LevelFromTheCommandLineGoesStraightToTheMenuAndAutostartIsAScriptMethod) {
  TestBrimelGame& made = MakeGame();
  // The name alone is what matters here, and no such file is written. With a level set, the wait
  // for a key is left out and the intro counts as finished.
  g_BrimelGameState.levelName = "Data/Maps/Arena/Arena_StartProp.scr";
  made.m_AutostartServer = true;
  fs::crashlog::Capture log;
  made.RunLevelOrMenu();
  EXPECT_TRUE(sleeps.empty());
  EXPECT_TRUE(g_BrimelGameState.introFinished);
  // The autostart is looked up as a script method by name; this text in the log would mean the
  // lookup failed.
  EXPECT_EQ(log.text().find("is not available"), std::string::npos);
  for (const char* method : {"AutostartServer", "AutostartServerInternet", "AutostartClient"}) {
    EXPECT_NE(made.GetRTTI()->FindMethod(method), nullptr) << method;
  }
}

TEST_F(BrimelGameTest, AClientJoinsOnlyAServerOnThisMachine) {
  TestBrimelGame& made = MakeGame();
  // A foreign machine, a host name without a port, and an address in the loopback range that is
  // still refused. None of them may open a network game.
  for (const char* address : {"10.0.0.7:5000", "example.org", "127.0.0.2:80"}) {
    fs::crashlog::Capture log;
    made.m_JoinAddress = address;
    made.AutostartClient();
    EXPECT_NE(log.text().find("only a server on this machine can be joined"), std::string::npos) << address;
    EXPECT_FALSE(engine::Network().IsNetGame()) << address;
  }
}

TEST_F(BrimelGameTest, LoadingTextGoesToTheIntroUntilTheMenuTakesOver) {
  lookup.names["IntroModule"] = &BgIntro::s_RTTI;
  TestBrimelGame& made = MakeGame();
  made.OnInitialize();
  made.OnRendererInitialized();
  g_bgIntroEvents.clear();
  made.SetLoadingInfo(2);
  EXPECT_EQ(g_bgIntroEvents, std::vector<std::string>{"text &Loading_Achievements&"});
  // The intro has been given the text directly, so no change is left waiting for the menu.
  EXPECT_FALSE(made.m_LoadingInfoChanged);

  // From here on texts no longer go to the intro: its event count stays at 1 and the change is
  // only marked, to be fetched with GetLoadingInfoText.
  made.ActivateMenu();
  made.SetLoadingInfo(1);
  EXPECT_EQ(g_bgIntroEvents.size(), 1u);
  EXPECT_TRUE(made.m_LoadingInfoChanged);
  std::string text;
  made.GetLoadingInfoText(text);
  EXPECT_EQ(text, "&Loading_DLC&");
  // Takes the mark away but leaves the text; only ClearLoadingInfo brings back the default.
  made.RefreshLoadingInfo();
  EXPECT_FALSE(made.m_LoadingInfoChanged);
  made.ClearLoadingInfo();
  made.GetLoadingInfoText(text);
  EXPECT_EQ(text, "&LOADING_TEXT&");
}

}  // namespace
