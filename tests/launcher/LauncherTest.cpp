/*
 * Runs the launcher against fakes for the operating system, the engine and the file system, and
 * checks the exit code, the order of calls and the boxes shown. The recording engine and file
 * system append to one log, so calls to both can be compared as a single sequence; mounted sources
 * go to a list of their own. The fakes keep their state from one Run to the next within a test, so
 * a test that runs more than once clears what it wants to see afresh. Configuration scripts come
 * from a static map that SetUp empties.
 */
#include "launcher/Launcher.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ScriptFileSource.h"
#include "platform/filesystem/crash_log.h"
#include "platform/os/fake_services.h"

namespace launcher {
namespace {

// "game.ini" and friends, served to the script reader from memory.
std::map<std::string, std::string>& TestScripts() {
  // Static because the script reader is given plain functions, which cannot reach the fixture. The
  // map outlives each test.
  static std::map<std::string, std::string> scripts;
  return scripts;
}

// A path that is not in the map answers false, like a file that does not exist; tests that add no
// game.ini rely on this. Characters are widened one by one, so the scripts must stay plain ASCII.
bool LoadTestScript(const char* path, std::wstring& out) {
  const auto it = TestScripts().find(path);
  if (it == TestScripts().end()) return false;
  out.assign(it->second.begin(), it->second.end());
  return true;
}

// Returns the path unchanged, so the map's keys are the paths just as the launcher asks for them.
std::string TestScriptRoot(const char* path) { return path; }

using CallLog = std::vector<std::string>;

// Records every engine call in order; frames run until `frames_before_quit`,
// then the queue answers a quit message with `quit_code`.
class RecordingEngine final : public ILauncherEngine {
 public:
  explicit RecordingEngine(CallLog* log) : log_(log) {}

  int GetEngineDllVersion() override { return version; }
  void ShowSplashscreen(int bitmap_id, int title_id) override {
    Log("ShowSplashscreen(" + std::to_string(bitmap_id) + "," + std::to_string(title_id) + ")");
  }
  void HideSplashscreen() override { Log("HideSplashscreen"); }
  bool BindLinkedGameLibrary() override { return Log("BindLinkedGameLibrary"), true; }
  bool InitializeGameScript(const std::string& library, bool fast_pdb) override {
    Log("InitializeGameScript(" + library + "," + (fast_pdb ? "fast" : "slow") + ")");
    return true;
  }
  bool CreateGame(const std::string& class_name, const std::string& product_folder) override {
    Log("CreateGame(" + class_name + "," + product_folder + ")");
    return creates_game;
  }
  int InitializeGame(const std::string& command_line, int show_command) override {
    Log("InitializeGame(" + command_line + "," + std::to_string(show_command) + ")");
    return initialize_result;
  }
  void OnPaint() override {
    ++frames;
    Log("OnPaint");
  }
  bool TryQuit() override { return Log("TryQuit"), true; }
  void DestroyGame() override { Log("DestroyGame"); }
  void UninitializeGameScript() override { Log("UninitializeGameScript"); }
  void DeleteSaves(const std::string& write_directory) override { Log("DeleteSaves(" + write_directory + ")"); }
  // Queued messages go out before the quit message. After that, false means an idle queue and lets
  // the launcher paint: with the default of 2 there are two frames, then the quit. The quit
  // message is never used up, and frames keeps counting across runs, so a later run in the same
  // test meets it at the first look.
  bool PeekMessage(LauncherMessage* message) override {
    if (!messages.empty()) {
      *message = messages.front();
      messages.pop_front();
      return true;
    }
    if (frames < frames_before_quit) return false;
    *message = LauncherMessage{true, quit_code, 0};
    return true;
  }
  void DispatchMessage(const LauncherMessage& message) override {
    Log("DispatchMessage(" + std::to_string(message.id) + ")");
  }

  // The defaults describe a run that succeeds; a test changes one of them before Run to steer it
  // elsewhere.
  int version = kRequiredEngineVersion;
  bool creates_game = true;
  int initialize_result = 0;
  int frames = 0;
  int frames_before_quit = 2;
  int quit_code = 0;
  std::deque<LauncherMessage> messages;

 private:
  void Log(std::string call) { log_->push_back(std::move(call)); }
  CallLog* log_;
};

// Init and the closing calls share the engine's log, which shows their order against the engine's
// calls. Sources are kept apart because there are dozens of them in every normal run.
class RecordingFileSystem final : public ILauncherFileSystem {
 public:
  explicit RecordingFileSystem(CallLog* log) : log_(log) {}
  bool Init(const std::string& write_directory, int write_mode, const std::string& cache_folder,
            bool read_membuffer, bool create_dirs) override {
    // The last two digits are read_membuffer and create_dirs, so an entry ending in ",01)" means
    // no and yes.
    log_->push_back("Init(" + write_directory + "," + std::to_string(write_mode) + "," + cache_folder + "," +
                    (read_membuffer ? "1" : "0") + (create_dirs ? "1" : "0") + ")");
    return true;
  }
  bool AddSource(const std::string& path, int type) override {
    sources.push_back(path + "|" + std::to_string(type));
    return true;
  }
  void CrashClose() override { log_->push_back("CrashClose"); }
  void Shutdown() override { log_->push_back("Shutdown"); }

  std::vector<std::string> sources;

 private:
  CallLog* log_;
};

constexpr uint32_t kPlayerStickyFlags = 0x4 | 0x8 | 0x20;  // hot key on, feature off

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestScripts().clear();
    // The source is global to the script reader, so TearDown replaces it with an empty one and
    // later tests do not read from this map.
    script_files::SetSource({&LoadTestScript, &TestScriptRoot});
    os.process.module_path = "/opt/zx/Zephyrix";
    os.process.current_directory = "/home/player/run";
    os.shell_folders.folders[os::ShellFolder::kPersonal] = "/home/player/Documents";
    os.accessibility.current.flags = kPlayerStickyFlags;
  }
  void TearDown() override { script_files::SetSource({}); }

  // Each run stands for a fresh process: the previous run's mutex is let go.
  int Run(std::string_view command_line) {
    // Without this, a second Run in the same test would find the name still held and stop as if
    // another instance were running.
    platform.instance_mutex.reset();
    return RunLauncher(platform, command_line, 1);
  }
  void SetRegistry(std::string_view name, std::string_view value) {
    os.registry.values.Set(os::kGameRegistryKey, name, value);
  }
  // Compares whole entries, arguments included. A check that something was not called therefore
  // covers only that exact text.
  bool Called(std::string_view call) const { return std::find(log.begin(), log.end(), call) != log.end(); }
  // The calls from `first` on.
  CallLog From(std::string_view first) const {
    // If `first` was never logged the result is empty, so the comparison fails and shows the
    // difference.
    const auto it = std::find(log.begin(), log.end(), first);
    return CallLog(it, log.end());
  }
  void ExpectStickyKeysRestored() const {
    ASSERT_FALSE(os.accessibility.writes.empty());
    EXPECT_EQ(os.accessibility.current.flags, kPlayerStickyFlags);
    // The last write must be for the session only, so the setting stored in the player's profile
    // is not replaced.
    EXPECT_FALSE(os.accessibility.writes.back().save_to_profile);
  }

  os::FakeServices os;
  CallLog log;
  RecordingEngine engine{&log};
  RecordingFileSystem files{&log};
  // Members are set up in the order they are declared, and this one is built from those above it,
  // so it stays last.
  LauncherPlatform platform{os.services, engine, files, nullptr};
};

TEST_F(LauncherTest, NormalRunEndsWithTheQuitCodeAndShutsDownInReverseOrder) {
  // The first line declares the keyword and its argument type, the second calls it. A call without
  // the declaration makes the parser reject the file.
  TestScripts()["game.ini"] = "!GameClassName(s)\nGameClassName(\"RaceGame\")\n";
  engine.quit_code = 7;
  // An ordinary message ahead of the quit: it must be dispatched before the first frame is
  // painted.
  engine.messages.push_back({false, 0, 42});

  EXPECT_EQ(Run("-frames 2"), 7);

  // The hot key was off while the game ran.
  ASSERT_GE(os.accessibility.writes.size(), 2u);
  // The player's flags are 0x2C; clearing 0x4 and 0x8 leaves 0x20, so other bits pass through
  // unchanged.
  EXPECT_EQ(os.accessibility.writes.front().record.flags, 0x20u);
  EXPECT_FALSE(os.accessibility.writes.front().save_to_profile);
  ExpectStickyKeysRestored();
  // The splash goes away after the game is created and before it is initialized. On the way out
  // the game is asked to quit before it is destroyed, then the script library is released, and the
  // file system closes last.
  EXPECT_EQ(From("ShowSplashscreen(159,160)"),
            (CallLog{"ShowSplashscreen(159,160)", "Init(/opt/zx/Zephyrix/out,5,out/cache,01)",
                     "BindLinkedGameLibrary", "CreateGame(RaceGame,Zephyrix)", "HideSplashscreen",
                     "InitializeGame(-frames 2,1)", "DispatchMessage(42)", "OnPaint", "OnPaint", "TryQuit",
                     "DestroyGame", "UninitializeGameScript", "CrashClose", "Shutdown"}));
  // The program's path is cut behind its last slash: /opt/zx/Zephyrix gives /opt/zx/.
  EXPECT_EQ(os.process.directory_changes, std::vector<std::string>{"/opt/zx/"});
  // The platform owns the mutex, so the name stays taken after RunLauncher returns.
  EXPECT_TRUE(os.mutexes.IsHeld(std::string(kInstanceMutexName)));
}

TEST_F(LauncherTest, StickyKeysInUseAreLeftAlone) {
  os.accessibility.current.flags = os::kStickyKeysOn | 0x4;
  Run("");
  // Only the restore: the player's own setting is never touched.
  ASSERT_EQ(os.accessibility.writes.size(), 1u);
  EXPECT_EQ(os.accessibility.writes[0].record.flags, os::kStickyKeysOn | 0x4);
}

TEST_F(LauncherTest, WrongEngineVersionStopsWithABox) {
  engine.version = 0x10002;
  EXPECT_EQ(Run(""), kExitStopped);
  ASSERT_EQ(os.message_boxes.shown.size(), 1u);
  EXPECT_EQ(os.message_boxes.shown[0].text, "Invalid engine dll version!");
  EXPECT_EQ(os.message_boxes.shown[0].caption, "Error...");
  EXPECT_EQ(os.message_boxes.shown[0].icon, os::MessageBoxIcon::kError);
  // The version is checked before the mutex is requested and before the splash or the file system,
  // so the sticky keys are all there is to restore.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(os.mutexes.created.empty());
  ExpectStickyKeysRestored();
}

TEST_F(LauncherTest, SecondInstanceStopsUnlessAmi) {
  // Kept in a local so that the name stays held through all the runs below.
  const os::MutexResult first = os.mutexes.CreateNamedMutex(kInstanceMutexName);
  // Refused, and a script that started it must see that nothing ran.
  EXPECT_EQ(Run(""), kExitAlreadyRunning);
  EXPECT_NE(kExitAlreadyRunning, 0);
  ASSERT_EQ(os.message_boxes.shown.size(), 1u);
  EXPECT_EQ(os.message_boxes.shown[0].caption, "VardexEngine Game Error");
  EXPECT_EQ(os.message_boxes.shown[0].text, "VardexEngine Game is already running");
  // The launcher's own terminal line says it; the headless box must not echo it again.
  EXPECT_TRUE(os.message_boxes.shown[0].said_on_terminal);
  EXPECT_TRUE(log.empty());
  ExpectStickyKeysRestored();

  SetRegistry("AlreadyRunningCaption", "Zephyrix");
  SetRegistry("AlreadyRunningText", "");  // empty counts as missing
  Run("");
  EXPECT_EQ(os.message_boxes.shown[1].caption, "Zephyrix");
  EXPECT_EQ(os.message_boxes.shown[1].text, "VardexEngine Game is already running");

  // "-ami" goes on, and still asks for the mutex.
  const size_t asked = os.mutexes.created.size();
  EXPECT_EQ(Run("-ami"), 0);
  EXPECT_EQ(os.mutexes.created.size(), asked + 1);
  EXPECT_TRUE(Called("OnPaint"));
  // Still the two boxes from the refused runs: "-ami" goes on without showing one.
  EXPECT_EQ(os.message_boxes.shown.size(), 2u);
}

TEST_F(LauncherTest, DeniedMutexCountsAsAnotherInstance) {
  // Being refused access is treated like finding the mutex held: the same exit code and a single
  // box.
  os.mutexes.deny_access = true;
  EXPECT_EQ(Run(""), kExitAlreadyRunning);
  EXPECT_EQ(os.message_boxes.shown.size(), 1u);
  EXPECT_FALSE(Called("CreateGame(Game,Zephyrix)"));
}

TEST_F(LauncherTest, OperatingSystemSwitchesStopBeforeTheSplash) {
  os.process.version = {6, 1};
  for (const char* line : {"-uninstallSupportTasks", "-installSupportTasks", "-addFirewallException"}) {
    SCOPED_TRACE(line);
    log.clear();
    // Each switch is a job of its own: the launcher does it and stops before the splash and before
    // the file system starts.
    EXPECT_EQ(Run(line), kExitStopped);
    EXPECT_TRUE(log.empty());
    ExpectStickyKeysRestored();
  }
  EXPECT_TRUE(os.game_explorer.queries.empty());      // only 6.0 installs tasks
  EXPECT_EQ(os.firewall.apps.size(), 1u);              // the firewall switch ran its task
}

TEST_F(LauncherTest, LowDiskSpaceAsksToFreeTheDifference) {
  // The launcher wants 200 MB. With 150 MB free the box asks for 50, and the odd 1000 bytes do not
  // change that number.
  os.disk_space.free_bytes = uint64_t{150} * 1048576 + 1000;
  os.message_boxes.answers = {os::MessageBoxAnswer::kOk};
  EXPECT_EQ(Run(""), kExitStopped);
  ASSERT_EQ(os.message_boxes.shown.size(), 1u);
  const auto& box = os.message_boxes.shown[0];
  EXPECT_EQ(box.caption, "Free disk space warning");
  EXPECT_EQ(box.text,
            "You have insufficient disk space on drive /opt/zx/Zephyrix/out\nPlease free up 50 MB of disk "
            "space and run this game again.");
  EXPECT_EQ(box.buttons, os::MessageBoxButtons::kOkCancel);
  EXPECT_EQ(box.icon, os::MessageBoxIcon::kWarning);
  EXPECT_FALSE(Called("BindLinkedGameLibrary"));
  // The file system is closed on this way out too, although no game library was bound.
  EXPECT_EQ(From("CrashClose"), (CallLog{"CrashClose", "Shutdown"}));
  ExpectStickyKeysRestored();

  // OK stops so that the player can free space; Cancel carries on in spite of the warning.
  os.message_boxes.answers = {os::MessageBoxAnswer::kCancel};
  EXPECT_EQ(Run(""), 0);
  EXPECT_TRUE(Called("OnPaint"));
}

TEST_F(LauncherTest, FreeSpaceTextFromTheRegistryIsNeverAFormat) {
  os.disk_space.free_bytes = 0;
  os.message_boxes.answers = {os::MessageBoxAnswer::kOk, os::MessageBoxAnswer::kOk};
  SetRegistry("FreeDiskSpaceWarningCaption", "Disk");
  // This text has the number before the drive and a further placeholder, so the built-in wording
  // is shown instead. With nothing free, the shortfall is the full 200 MB.
  SetRegistry("FreeDiskSpaceWarningText", "%d MB short on %s %n");
  Run("");
  EXPECT_EQ(os.message_boxes.shown[0].caption, "Disk");
  EXPECT_NE(os.message_boxes.shown[0].text.find("Please free up 200 MB"), std::string::npos);

  // A text with %s first and %d second is accepted: the write directory goes in first, then the
  // megabytes.
  SetRegistry("FreeDiskSpaceWarningText", "Need %s: %d MB");
  Run("");
  EXPECT_EQ(os.message_boxes.shown[1].text, "Need /opt/zx/Zephyrix/out: 200 MB");
}

TEST_F(LauncherTest, UnreadableFreeSpaceGoesOn) {
  os.disk_space.answers = false;
  // The figure of zero would bring up the warning if it were used; a failed query must not count
  // as a full disk.
  os.disk_space.free_bytes = 0;
  EXPECT_EQ(Run(""), 0);
  EXPECT_TRUE(os.message_boxes.shown.empty());
  EXPECT_TRUE(Called("OnPaint"));
}

struct WriteDirCase {
  const char* name;
  const char* registry_value;  // null: no value
  bool documents_known;
  const char* command_line;
  const char* expected_init;
};

TEST_F(LauncherTest, WriteDirectoryMatrix) {
  // The number after the path tells the two kinds of place apart: 1 goes with a folder under the
  // documents, 5 with an out folder. A value must stay below the documents: "Games/../../x" goes
  // down one level and up two, so it is refused. With "-deleteFromMyDocs" a missing or refused
  // value means Documents/Zephyrix, while an empty one still means the out folder.
  const WriteDirCase cases[] = {
      {"value", "My Games", true, "", "Init(/home/player/Documents/My Games,1,out/cache,01)"},
      {"no value", nullptr, true, "", "Init(/opt/zx/Zephyrix/out,5,out/cache,01)"},
      {"no documents", "My Games", false, "", "Init(/opt/zx/Zephyrix/out,5,out/cache,01)"},
      {"empty value", "", true, "-deleteFromMyDocs", "Init(/opt/zx/Zephyrix/out,5,out/cache,01)"},
      {"no value, from docs", nullptr, true, "-deleteFromMyDocs",
       "Init(/home/player/Documents/Zephyrix,1,out/cache,01)"},
      {"climbs out", "../../etc", true, "", "Init(/opt/zx/Zephyrix/out,5,out/cache,01)"},
      {"climbs out inside", "Games/../../x", true, "", "Init(/opt/zx/Zephyrix/out,5,out/cache,01)"},
      {"absolute", "/etc", true, "", "Init(/opt/zx/Zephyrix/out,5,out/cache,01)"},
      {"drive", "C:\\Windows", true, "", "Init(/opt/zx/Zephyrix/out,5,out/cache,01)"},
      {"refused, from docs", "/etc", true, "-deleteFromMyDocs",
       "Init(/home/player/Documents/Zephyrix,1,out/cache,01)"},
      {"working directory", nullptr, true, "--wd", "Init(/home/player/run/Zephyrix/out,5,out/cache,01)"},
  };
  for (const WriteDirCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fakes remember the case before. The registry and the folders are built anew and the log
    // is cleared, or an Init entry from an earlier case could satisfy the check.
    os.registry.values = os::RegistryValues();
    if (c.registry_value != nullptr) SetRegistry("WriteDir", c.registry_value);
    os.shell_folders.folders.clear();
    if (c.documents_known) os.shell_folders.folders[os::ShellFolder::kPersonal] = "/home/player/Documents";
    // Runs without "--wd" change the directory, so the player's own is set again before each case.
    os.process.current_directory = "/home/player/run";
    log.clear();
    Run(c.command_line);
    EXPECT_TRUE(Called(c.expected_init));
  }
}

TEST_F(LauncherTest, DeleteSavesBindsDeletesAndStopsWithoutSplash) {
  SetRegistry("WriteDir", "Zephyrix Saves");
  EXPECT_EQ(Run("-deleteSaves"), kExitStopped);
  // The library is bound first and released afterwards, around the deletion; no game is created in
  // between.
  EXPECT_EQ(From("BindLinkedGameLibrary"),
            (CallLog{"BindLinkedGameLibrary", "DeleteSaves(/home/player/Documents/Zephyrix Saves)",
                     "UninitializeGameScript", "CrashClose", "Shutdown"}));
  EXPECT_FALSE(Called("ShowSplashscreen(159,160)"));
  ExpectStickyKeysRestored();

  // Without a registry value the saves are those in the out folder beside the program.
  os.registry.values = os::RegistryValues();
  log.clear();
  EXPECT_EQ(Run("-deleteSaves"), kExitStopped);
  EXPECT_TRUE(Called("DeleteSaves(/opt/zx/Zephyrix/out)"));

  // The other switch picks the game's folder under the documents, even though the registry still
  // holds no value.
  log.clear();
  EXPECT_EQ(Run("-deleteFromMyDocs"), kExitStopped);
  EXPECT_TRUE(Called("DeleteSaves(/home/player/Documents/Zephyrix)"));
  EXPECT_FALSE(Called("ShowSplashscreen(159,160)"));
}

TEST_F(LauncherTest, DeleteSwitchesInsideAnIniPathDoNothing) {
  // Both switch names occur in this path, but only as part of a longer token, and switches count
  // only as whole tokens.
  TestScripts()["/srv/-deleteSaves-deleteFromMyDocs/game.ini"] = "!GameClassName(s)\nGameClassName(\"Race\")\n";
  EXPECT_EQ(Run("ini=/srv/-deleteSaves-deleteFromMyDocs/game.ini"), 0);
  // Searching backwards from position 0 tests for a prefix, so a deletion is caught whatever
  // folder it names.
  for (const std::string& call : log) EXPECT_EQ(call.rfind("DeleteSaves", 0), std::string::npos) << call;
  EXPECT_TRUE(Called("ShowSplashscreen(159,160)"));
  EXPECT_TRUE(Called("CreateGame(Race,Zephyrix)"));
}

TEST_F(LauncherTest, UnknownGameClassEndsWithOneAfterTheNormalShutDown) {
  engine.creates_game = false;
  fs::crashlog::Capture capture;
  EXPECT_EQ(Run(""), kExitGameFailed);
  // There is no game to quit or destroy, so TryQuit and DestroyGame are absent; the rest of the
  // shutdown runs as usual.
  EXPECT_EQ(From("CreateGame(Game,Zephyrix)"),
            (CallLog{"CreateGame(Game,Zephyrix)", "HideSplashscreen", "UninitializeGameScript", "CrashClose",
                     "Shutdown"}));
  EXPECT_EQ(capture.text(), "Launcher: no game of class 'Game'\n");
  EXPECT_EQ(capture.terminal_text(), capture.text()) << "a quiet terminal still tells why nothing ran";
  ExpectStickyKeysRestored();
}

// The launcher logs before the engine reads its switches: a whole "-verbose"
// token makes those lines verbose too, from the start of the run.
TEST_F(LauncherTest, VerboseOnTheCommandLineTakesEffectBeforeTheGameStarts) {
  Run("-verbose -frames 2");
  EXPECT_TRUE(fs::crashlog::verbose());
  // Here the word is only part of another token. The setting from the run before must be switched
  // off again, so each run sets it either way.
  Run("-frames 2 -ini=my-verbose.ini");
  EXPECT_FALSE(fs::crashlog::verbose());
}

TEST_F(LauncherTest, FailedGameInitializeEndsWithOneAfterTheNormalShutDown) {
  // By now the game exists, so it is still asked to quit and destroyed, but no frame is painted.
  // The exit code is the launcher's own and not the -5.
  engine.initialize_result = -5;
  EXPECT_EQ(Run(""), kExitGameFailed);
  EXPECT_EQ(From("InitializeGame(,1)"),
            (CallLog{"InitializeGame(,1)", "TryQuit", "DestroyGame", "UninitializeGameScript", "CrashClose",
                     "Shutdown"}));
  EXPECT_FALSE(Called("OnPaint"));
  ExpectStickyKeysRestored();
}

TEST_F(LauncherTest, SourcesInOrderWithTwoLocales) {
  // Keywords match in any case, as LOCALE and fastinitializepdb show. The Locale inside the Nested
  // block must not count, so only EN and DE become sources.
  TestScripts()["game.ini"] =
      "!GameClassName(s)\n!GameDLL(s)\n!Locale(s)\n!FastInitializePDB()\n!Other(s)\n!Nested(s)\n"
      "Locale(\"EN\")\nOther(\"x\")\nNested(\"n\") { Locale(\"XX\") }\nLOCALE(\"DE\")\n"
      "GameDLL(\"Zephyrix_x86\")\nfastinitializepdb()\n";
  Run("--wd");
  std::vector<std::string> expected;
  // The order of the sources is part of the contract: 64 numbered archives, then three folders,
  // then for each locale its archive before its folder. The number behind the bar is the source
  // type.
  for (int i = 0; i < 64; ++i) expected.push_back("/home/player/run/Zephyrix/data" + std::to_string(i) + ".pak|1");
  expected.insert(expected.end(), {"/home/player/run/Zephyrix|2", "/home/player/run/Zephyrix/data|7",
                                   "/home/player/run/engine/data|7", "/home/player/run/Zephyrix/DataEN.pak|1",
                                   "/home/player/run/Zephyrix/DataEN|1", "/home/player/run/Zephyrix/DataDE.pak|1",
                                   "/home/player/run/Zephyrix/DataDE|1"});
  EXPECT_EQ(files.sources, expected);
  // A library named by GameDLL is loaded by that name, and the linked one is then not bound.
  EXPECT_TRUE(Called("InitializeGameScript(Zephyrix_x86,fast)"));
  EXPECT_FALSE(Called("BindLinkedGameLibrary"));
  EXPECT_TRUE(os.process.directory_changes.empty());  // "--wd" keeps the current directory
}

TEST_F(LauncherTest, ConfigurationKeywordsWithoutAStringAreIgnored) {
  // GameDLL is declared with a number and Locale with nothing, so both calls parse but carry no
  // string to use. Of two class names the later one wins.
  TestScripts()["game.ini"] =
      "!GameClassName(s)\n!GameDLL(i)\n!Locale()\nGameClassName(\"Race\")\nGameClassName(\"Kept\")\n"
      "GameDLL(3)\nLocale()\n";
  Run("");
  EXPECT_TRUE(Called("CreateGame(Kept,Zephyrix)"));
  EXPECT_TRUE(Called("BindLinkedGameLibrary"));
  // The 64 archives and three folders of every run, with nothing added for a locale.
  EXPECT_EQ(files.sources.size(), 67u);
}

TEST_F(LauncherTest, TwoIniTokensReadTheLaterFile) {
  TestScripts()["a.ini"] = "!GameClassName(s)\nGameClassName(\"FromA\")\n";
  TestScripts()["b.ini"] = "!GameClassName(s)\nGameClassName(\"FromB\")\n";
  Run("ini=a.ini ini=b.ini");
  EXPECT_TRUE(Called("CreateGame(FromB,Zephyrix)"));
}

TEST_F(LauncherTest, MissingOrBrokenIniKeepsTheDefaults) {
  fs::crashlog::Capture capture;
  Run("");
  EXPECT_TRUE(Called("CreateGame(Game,Zephyrix)"));
  EXPECT_TRUE(Called("BindLinkedGameLibrary"));

  // Rejecting the whole script has the same effect as a missing one: the class name stays Game.
  TestScripts()["game.ini"] = "GameClassName(\"Undeclared\")\n";
  // The first run logged the same CreateGame entry, which would otherwise satisfy the check below.
  log.clear();
  Run("");
  EXPECT_TRUE(Called("CreateGame(Game,Zephyrix)"));
  EXPECT_NE(capture.text().find("Parser: cant parse file 'game.ini'\n"), std::string::npos);
}

}  // namespace
}  // namespace launcher
