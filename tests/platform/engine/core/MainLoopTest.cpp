/*
 * Starts small games against the real engine, pumps its messages by hand, and checks what the run
 * leaves behind: calls in the frame log, refusals in the crash log, lines in the run report and
 * save files on disk. Switches go from a command line through the parser into engine-wide
 * settings, so the fixture resets the engine around every test. Tests that need frames call
 * Initialize first and RunLoop after it. The save tests build on the same fixture and add a write
 * directory of their own, which has to be set up before the save manager can write files.
 */
#include "platform/engine/core/main_loop.h"
#include "platform/engine/net/net_discovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <optional>

#include "tests/platform/engine/FrameTestClasses.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/run_report.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace engine_test {
namespace {

// Puts every start-up call into the shared frame log, so that one comparison checks both which
// calls came and in what order. Frames are counted apart from it, which keeps the log to the
// start-up sequence however long the run is.
class StartupGame : public IGame {
 public:
  void OnCreate() override { FrameLog().push_back("OnCreate"); }
  void LoadConfiguration(char** arguments, int count) override {
    // The count is tested before the first argument is read, so an empty command line logs
    // "LoadConfiguration 0 " with nothing after the space.
    FrameLog().push_back("LoadConfiguration " + std::to_string(count) + " " + (count > 0 ? arguments[0] : ""));
  }
  void OnInitialize() override { FrameLog().push_back("OnInitialize"); }
  void OnRendererInitialized() override { FrameLog().push_back("OnRendererInitialized"); }
  void OnFrame() override { ++frames; }
  int frames = 0;
};

// The launcher's loop: a quit message ends it with its code, else one frame.
int RunLoop(IGame& game, int maxFrames) {
  // The bound is on turns, not on painted frames: a turn that takes a message uses one up too.
  // Tests therefore pass a bound well above the frames they expect.
  for (int i = 0; i < maxFrames; ++i) {
    EngineMessage message;
    if (engine::GetEngineMessage(message)) {
      // Messages are taken before painting, so a quit that is already waiting lets no further
      // frame through.
      if (message.id == kEngineMessageQuit) return message.code;
      continue;
    }
    game.OnPaint();
  }
  // Tells a run that used up its turns from one that quit with code 0, so a limit that fails to
  // end the run shows as a failed comparison and not as a hang.
  return -1;
}

// Engine state is reached through global functions, so tests would see each other's switches,
// messages and reports without the resets here.
class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // Tests compare the whole log or expect it empty, so entries of an earlier test would break
    // them.
    FrameLog().clear();
  }
  // The engine is reset while the file system is still up. The shutdown also runs for tests that
  // never set a write directory themselves.
  void TearDown() override {
    engine::ResetEngine();
    fs::shutdown();
  }
};

TEST_F(MainLoopTest, InitializeRunsTheCreationOperationsAndFrameSwitchesEndTheRun) {
  StartupGame game;
  ASSERT_EQ(game.Initialize("-frames 5 -step 0.5 -level Dunes", 1, nullptr, 0, 0), 0);
  // The game is given all six words of the line, the engine's own switches included, and the first
  // is "-frames": no program name stands in front.
  const std::vector<std::string> expected = {"OnCreate", "LoadConfiguration 6 -frames", "OnInitialize",
                                             "OnRendererInitialized"};
  EXPECT_EQ(FrameLog(), expected);
  EXPECT_EQ(RunLoop(game, 100), 0);
  EXPECT_EQ(game.frames, 5);
  // Game time follows the fixed step and not the clock: 5 frames of 0.5 seconds are 2.5 seconds,
  // however fast the loop ran.
  EXPECT_DOUBLE_EQ(engine::Tools().GetTime(), 2.5);
}

TEST_F(MainLoopTest, SecondsSwitchAndQuitMessageCode) {
  StartupGame game;
  ASSERT_EQ(game.Initialize("-seconds 1", 1, nullptr, 0, 0), 0);
  EXPECT_EQ(RunLoop(game, 1000), 0);
  // The limit is in game seconds. With no step given a frame lasts a sixtieth of a second, so one
  // second is 60 frames, far below the 1000 turns allowed.
  EXPECT_EQ(game.frames, 60);

  StartupGame other;
  // The first game's limit and quit belong to the engine and not to the game object, so the reset
  // has to come before the second Initialize.
  engine::ResetEngine();
  ASSERT_EQ(other.Initialize("", 1, nullptr, 0, 0), 0);
  other.OnPaint();
  PostQuitMessage(7);
  EngineMessage peeked;
  // Peeking leaves the message in the queue, which is why RunLoop still finds the 7 below.
  ASSERT_TRUE(engine::PeekEngineMessage(peeked));
  EXPECT_EQ(peeked.code, 7);
  EXPECT_EQ(RunLoop(other, 1000), 7);
  // The single frame is the direct OnPaint call above; the loop met the quit on its first turn and
  // painted nothing.
  EXPECT_EQ(other.frames, 1);
}

TEST_F(MainLoopTest, MalformedEngineSwitchesFailInitialize) {
  fs::crashlog::Capture capture;
  // The cases cover a missing value, trailing letters, values just past a bound such as 604801 and
  // numbers too long for 64 bits. "nan" needs its own case because each ordered comparison with it
  // is false, so a plain range test can let it through. A good switch ahead of a bad one does not
  // save the line.
  for (const char* line : {"-frames", "-frames 0", "-frames 3x", "-seconds -1", "-step nan", "-step 0", "-step 1e300",
                           "-step 1.5", "-step inf", "-frames 10 -step 1e300", "-frames 100000001",
                           "-frames 9223372036854775807", "-frames 99999999999999999999", "-seconds 1e300",
                           "-seconds 604801"}) {
    StartupGame game;
    EXPECT_EQ(game.Initialize(line, 1, nullptr, 0, 0), 1) << line;
    // The log is not cleared between rounds, so an empty one means that none of the games so far
    // got even OnCreate: switches are checked before the game is touched.
    EXPECT_TRUE(FrameLog().empty()) << line;
  }
  EXPECT_NE(capture.text().find("refused engine switch \"-step 1e300\""), std::string::npos) << capture.text();

  // The same object goes through all three parses below, so the last check can see whether a
  // refused line changed it.
  EngineSwitches switches;
  ASSERT_TRUE(engine::ParseEngineSwitches({"-realtime", "-step", "0.02"}, switches));
  EXPECT_TRUE(switches.realtime);
  EXPECT_DOUBLE_EQ(switches.step, 0.02);
  // The bounds themselves are usable values.
  ASSERT_TRUE(engine::ParseEngineSwitches({"-step", "1", "-frames", "100000000", "-seconds", "604800"}, switches));
  EXPECT_DOUBLE_EQ(switches.step, 1.0);
  EXPECT_EQ(switches.frameLimit, 100000000);
  EXPECT_DOUBLE_EQ(switches.secondsLimit, 604800.0);
  // A refused switch leaves what was set before untouched.
  std::string refused;
  // The 0.5 is valid and comes before the bad switch, yet the step stays at 1.0: values are taken
  // over once the whole line has passed, not one by one.
  EXPECT_FALSE(engine::ParseEngineSwitches({"-step", "0.5", "-frames", "-3"}, switches, &refused));
  // The refusal names the switch and its value together, which is also the form the crash log
  // quotes.
  EXPECT_EQ(refused, "-frames -3");
  EXPECT_DOUBLE_EQ(switches.step, 1.0);
}

// The test runs' pace under -realtime: a number of game seconds a wall
// second from 1 to 64, or the run refuses to start rather than race at a
// pace nobody asked for.
TEST_F(MainLoopTest, TheRealtimeScaleIsANumberFromOneToSixtyFourOrTheRunIsRefused) {
  struct Case {
    const char* value;  // nullptr: unset
    // No value stands for a refused text, which differs from the scale of 1.0 that an unset
    // variable gives.
    std::optional<double> scale;
  };
  for (const Case& c : {Case{nullptr, 1.0}, Case{"", 1.0}, Case{"1", 1.0}, Case{"4", 4.0}, Case{"2.5", 2.5},
                        Case{"64", 64.0}, Case{"0.5", std::nullopt}, Case{"0", std::nullopt},
                        Case{"65", std::nullopt}, Case{"4x", std::nullopt}, Case{"nan", std::nullopt},
                        Case{"-4", std::nullopt}}) {
    // The environment belongs to the process and outlasts each round, so every case sets or
    // removes the variable itself. The test removes it at the end, or later runs with -realtime
    // would start with the 0.5 set below.
    if (c.value) {
      ::setenv("ZX_REALTIME_SCALE", c.value, 1);
    } else {
      ::unsetenv("ZX_REALTIME_SCALE");
    }
    EXPECT_EQ(engine::RealtimeScaleFromEnvironment(), c.scale) << (c.value ? c.value : "(unset)");
  }
  ::setenv("ZX_REALTIME_SCALE", "0.5", 1);
  fs::crashlog::Capture capture;
  StartupGame game;
  // The 0.5 is refused in the same way as a bad switch: Initialize gives 1 and the game gets no
  // call.
  EXPECT_EQ(game.Initialize("-realtime -frames 1", 1, nullptr, 0, 0), 1);
  EXPECT_TRUE(FrameLog().empty());
  EXPECT_NE(capture.text().find("refused ZX_REALTIME_SCALE"), std::string::npos) << capture.text();
  ::unsetenv("ZX_REALTIME_SCALE");
}

// -verbose is a flag: the switch after it is read as a switch, and the
// terminal then shows every crash-log line until the engine starts afresh.
TEST_F(MainLoopTest, VerboseTakesNoValueAndEchoesTheWholeLogUntilTheEngineIsReset) {
  StartupGame game;
  ASSERT_EQ(game.Initialize("-verbose -frames 2", 1, nullptr, 0, 0), 0);
  EXPECT_TRUE(engine::GetEngineSwitches().verbose);
  EXPECT_TRUE(fs::crashlog::verbose());
  EXPECT_EQ(RunLoop(game, 100), 0);
  // Had -verbose taken "-frames" as its value, the limit would be lost and the loop would give -1
  // after 100 turns.
  EXPECT_EQ(game.frames, 2);

  // The echo is held by the crash log and not by the switches, so the reset has to turn it off
  // there as well.
  engine::ResetEngine();
  EXPECT_FALSE(fs::crashlog::verbose());
  StartupGame quiet;
  // A word the engine does not know is no error, as with "-level" in the first test: Initialize
  // still succeeds. Only malformed values of known switches are refused.
  ASSERT_EQ(quiet.Initialize("-frames 2 -verbosely", 1, nullptr, 0, 0), 0);
  EXPECT_FALSE(engine::GetEngineSwitches().verbose) << "only the whole token is the switch";
  EXPECT_FALSE(fs::crashlog::verbose());
}

TEST_F(MainLoopTest, APortIsZeroOrAPortNumber) {
  const struct {
    std::vector<std::string> tokens;
    bool ok;
    // The port is -1 when none was given or the line was refused, which keeps it apart from an
    // explicit 0. "00" is refused although its number would be 0, so the spelling counts and not
    // just the value.
    int port;
  } cases[] = {{{"-port", "0"}, true, 0},      {{"-port", "65535"}, true, 65535}, {{}, true, -1},
               {{"-port", "65536"}, false, -1}, {{"-port", "-1"}, false, -1},     {{"-port", "00"}, false, -1},
               {{"-port", "80x"}, false, -1},  {{"-port"}, false, -1}};
  for (const auto& c : cases) {
    EngineSwitches switches;
    EXPECT_EQ(engine::ParseEngineSwitches(c.tokens, switches), c.ok) << c.tokens.size();
    // The size is tested first because some cases have no second word to print.
    EXPECT_EQ(switches.port, c.port) << (c.tokens.size() > 1 ? c.tokens[1] : "");
  }
}

// The server search's range moves as a whole: its first port and the seven after it.
TEST_F(MainLoopTest, TheDiscoveryRangeStartsAtAGivenPortAndEndsWithinTheNumbers) {
  const struct {
    std::vector<std::string> tokens;
    bool ok;
    // The last port of the range has to be a valid number too: 65528 + 7 is 65535 and passes,
    // 65529 + 7 is 65536 and is refused.
    int first;
  } cases[] = {{{"-discovery-ports", "20000"}, true, 20000}, {{"-discovery-ports", "65528"}, true, 65528},
               {{}, true, -1},
               {{"-discovery-ports", "65529"}, false, -1},   {{"-discovery-ports", "0"}, false, -1},
               {{"-discovery-ports", "x"}, false, -1},       {{"-discovery-ports"}, false, -1}};
  for (const auto& c : cases) {
    EngineSwitches switches;
    EXPECT_EQ(engine::ParseEngineSwitches(c.tokens, switches), c.ok) << c.tokens.size();
    EXPECT_EQ(switches.discoveryPort, c.first) << (c.tokens.size() > 1 ? c.tokens[1] : "");
  }
  EngineSwitches moved;
  ASSERT_TRUE(engine::ParseEngineSwitches({"-discovery-ports", "24008"}, moved));
  // Parsing only fills the structure; the discovery range moves when the switches are set on the
  // engine.
  engine::SetEngineSwitches(moved);
  EXPECT_EQ(engine::Discovery().GetFirstPort(), 24008);
  EXPECT_EQ(engine::Discovery().GetPortCount(), 8);
  engine::SetEngineSwitches(EngineSwitches{});
  EXPECT_EQ(engine::Discovery().GetFirstPort(), 24008) << "a run without the switch keeps what it has";
  // Default switches do not bring the old range back, as the check above shows, so the test has to
  // undo the move itself.
  engine::Discovery().Reset();
}

TEST_F(MainLoopTest, DumpUiTakesNoValueAndEndsTheRunReportWithTheSnapshot) {
  EngineSwitches switches;
  ASSERT_TRUE(engine::ParseEngineSwitches({"-dump-ui", "-frames", "3"}, switches));
  EXPECT_TRUE(switches.dumpUI);
  EXPECT_EQ(switches.frameLimit, 3);
  // The reporter supplies the game's part of the report. It stays registered for the whole engine
  // until it is replaced, hence the nullptr at the end.
  engine::SetRunReporter([] { return std::string("results\n"); });
  engine::SetEngineSwitches(switches);
  // The snapshot comes after the game's lines, and this test opens no screen, so its count is
  // zero.
  EXPECT_EQ(engine::RunReport(), "results\nUI: 0 visible screen(s)\n");
  engine::SetEngineSwitches(EngineSwitches{});
  EXPECT_EQ(engine::RunReport(), "results\n");
  engine::SetRunReporter(nullptr);
}

// What the keys did comes before the game's own lines: a lasting effect is
// summed over its starts, a line of its own keeps its place, and a flood of
// them is cut short rather than burying the results.
TEST_F(MainLoopTest, TheRunReportSaysWhatTheKeysDidBeforeTheGamesLines) {
  // True marks a new start and false adds time to an effect already running. For "boost spent"
  // that makes two starts and 1.0 + 0.5 + 0.5 = 2.0 seconds.
  engine::run_report::AddSpan("boost spent", true, 1.0);
  engine::run_report::AddSpan("boost spent", false, 0.5);
  engine::run_report::AddSpan("skid", false, 3.0);  // never started: nothing to say
  engine::run_report::AddSpan("boost spent", true, 0.5);
  engine::run_report::AddSpan("horn", true, 0.3);
  engine::run_report::Note("view changed to chase");
  engine::SetRunReporter([] { return std::string("results\n"); });
  // Summed effects come first, then the notes, then the reporter's text. A count of one is written
  // "time" and not "times".
  EXPECT_EQ(engine::RunReport(), "boost spent 2 times (2.0 s)\nhorn 1 time (0.3 s)\nview changed to chase\nresults\n");
  engine::SetRunReporter(nullptr);

  // Drops the spans and notes gathered above. The reporter is already gone, so nothing is left to
  // report and the count below starts from zero.
  engine::ResetMainLoop();
  EXPECT_EQ(engine::RunReport(), "");
  for (int i = 0; i < 40; ++i) engine::run_report::Note("view changed " + std::to_string(i));
  const std::string lines = engine::run_report::Lines();
  // Of the 40 notes the first 32, numbered 0 to 31, are kept, and one closing line counts the
  // other 8, which makes 33 lines.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 33);
  EXPECT_NE(lines.find("view changed 31\n(8 more of these)\n"), std::string::npos) << lines;
}

TEST(RunSummaryLevelName, IsTheNameThePlayerGaveNotTheFileLoaded) {
  // The name is the last part of the path without its extension. Both kinds of slash separate
  // parts, letter case is kept, and ".exp" stays whole because nothing stands before its dot.
  const std::pair<const char*, const char*> cases[] = {
      {"Data/Maps/Oval/Oval.exp", "Oval"},
      {"data/maps/Quarry/Quarry.exp", "Quarry"},  // a client's level, as the server spelt it
      {"Data\\MapsTest\\Dunes\\Dunes.exp", "Dunes"},
      {"Meadow", "Meadow"},
      {"Data/Maps/.exp", ".exp"},
      {"", ""},
  };
  for (const auto& [file, name] : cases) EXPECT_EQ(engine::LevelNameOfFile(file), name) << file;
}

TEST_F(MainLoopTest, SplashAndTryQuitAreRecorded) {
  ShowSplashscreen(nullptr, 159, 160, nullptr);
  EXPECT_TRUE(engine::IsSplashscreenShown());
  HideSplashscreen();
  // A plain IGame and not StartupGame, so it is the base class's own TryQuit that agrees to quit
  // and logs itself.
  IGame game;
  EXPECT_TRUE(game.TryQuit());
  // The splash size reaches the log and the null arguments leave no trace. The order of entries is
  // the order of the calls.
  const std::vector<std::string> expected = {"ShowSplashscreen 159 160", "HideSplashscreen", "IGame::TryQuit"};
  EXPECT_EQ(engine::HostCallLog().Entries(), expected);
}

// Gives each test an empty write directory on the real disk, so that files can be checked, cut
// short and planted behind the manager's back.
class SaveFilesTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    // The process id keeps test programs running side by side out of each other's files. The
    // removal below clears what a stopped run with the same id may have left.
    dir = std::filesystem::temp_directory_path() / ("zx_saves_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // A failure here skips the test body, while TearDown still runs.
    ASSERT_TRUE(fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true));
  }
  void TearDown() override {
    // The base class shuts the file system down first, so the directory goes only after the engine
    // has finished with it.
    MainLoopTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // A save whose root holds one int and a string.
  std::unique_ptr<ISaveFile> MakeSave(std::vector<uint8_t>& work, int value) {
    // The save is built in the caller's buffer, so the buffer has to outlive it. Each test
    // declares the vector first, which makes it the last to be destroyed. The returned pointer is
    // the caller's to free.
    std::unique_ptr<ISaveFile> file(manager.CreateSaveFile(work.data(), static_cast<int>(work.size())));
    // Values carry no names, so a reader has to take the int first and the string second.
    file->GetChunk()->WriteInt(value);
    file->GetChunk()->WriteString("Dunes");
    return file;
  }
  std::filesystem::path dir;
  // Bound when the fixture is built, before SetUp resets the engine, so the reset has to leave the
  // manager at the same address.
  CSaveManager& manager = engine::SaveManager();
};

TEST_F(SaveFilesTest, SavesRoundTripThroughMemoryAndFiles) {
  std::vector<uint8_t> work(256);
  std::unique_ptr<ISaveFile> file = MakeSave(work, 42);
  const uint8_t* image = nullptr;
  int length = 0;
  // This commit hands back an image and its length, and no "Slot 1" exists until the next commit
  // names it.
  ASSERT_TRUE(manager.CommitSaveFile(file.get(), "", L"", &image, &length));
  std::unique_ptr<ISaveFile> memory(manager.OpenImage(image, length));
  EXPECT_EQ(memory->GetChunk()->ReadInt(), 42);
  EXPECT_EQ(memory->GetChunk()->ReadString(), "Dunes");
  EXPECT_FALSE(manager.QuerySave("Slot 1"));

  // The same save can be committed again. Null for the last two arguments means that no image is
  // wanted, and the accented letter checks that the description keeps more than ASCII.
  ASSERT_TRUE(manager.CommitSaveFile(file.get(), "Slot 1", L"Dunes \u00e9tape", nullptr, nullptr));
  SaveEntry entry;
  ASSERT_TRUE(manager.FindEntry("Slot 1", true, entry));
  EXPECT_EQ(entry.description, L"Dunes \u00e9tape");
  // Gives up the image from the first commit, so what is read below comes from the file. The save
  // opened on that image is not read after this.
  manager.ReleaseMemoryImage();
  // Zero is success here, unlike the bool calls around it; other values say why the read failed.
  ASSERT_EQ(manager.ReadSaveToMemory("Slot 1", &image, &length), 0);
  std::unique_ptr<ISaveFile> loaded(manager.OpenImage(image, length));
  EXPECT_EQ(loaded->GetChunk()->ReadInt(), 42);
  EXPECT_EQ(loaded->GetChunk()->ReadString(), "Dunes");
  // Ends the load only after the last read from the image.
  manager.EndLoad();

  fs::crashlog::Capture capture;
  EXPECT_EQ(manager.ReadSaveToMemory("Missing", &image, &length), engine::saves::kReadNoSave);
  // A name is a single file name: one with a slash in it is refused, so a save cannot land outside
  // its folder.
  EXPECT_FALSE(manager.CommitSaveFile(file.get(), "../escape", L"", nullptr, nullptr));
  EXPECT_FALSE(manager.CommitSaveFile(file.get(), "a/b", L"", nullptr, nullptr));
  // Damaged: cut short.
  const std::filesystem::path path = dir / "saves" / "Slot 1.sav";
  // One missing byte is enough for the save to count as damaged, and that has its own code, apart
  // from a missing save.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
  EXPECT_EQ(manager.ReadSaveToMemory("Slot 1", &image, &length), engine::saves::kReadDamaged);
}

// A save that reached its file is told in the run's report; one refused is not.
TEST_F(SaveFilesTest, AWrittenSaveIsToldInTheRunReport) {
  std::vector<uint8_t> work(256);
  std::unique_ptr<ISaveFile> file = MakeSave(work, 7);
  fs::crashlog::Capture capture;
  EXPECT_FALSE(manager.CommitSaveFile(file.get(), "../escape", L"", nullptr, nullptr));
  EXPECT_EQ(engine::run_report::Lines(), "");
  ASSERT_TRUE(manager.CommitSaveFile(file.get(), "quicksave_0", L"", nullptr, nullptr));
  // The report gives the engine's path, in which "out" stands for the write directory; on disk the
  // file is in the "saves" folder below dir.
  EXPECT_EQ(engine::run_report::Lines(), "save written to out/saves/quicksave_0.sav\n");
}

TEST_F(SaveFilesTest, TheSaveFolderStaysBelowTheWriteDirectory) {
  const struct {
    const char* folder;
    bool taken;
    // The folder expected after the call. The rows build on one another: a refused folder leaves
    // the last accepted one in place, so the order of rows matters. Prefixes match in any letter
    // case and with either slash, a trailing slash is dropped, and ".._.._etc" passes because dots
    // count only as a whole path part.
    const char* kept;
  } cases[] = {{"out/saves/Rider/", true, "out/saves/Rider"},
               {"OUT\\saves\\Two", true, "OUT\\saves\\Two"},
               {"saves/Rider", false, "OUT\\saves\\Two"},
               {"out/saves/../../etc", false, "OUT\\saves\\Two"},
               {"out\\..\\x", false, "OUT\\saves\\Two"},
               {"out/c:/x", false, "OUT\\saves\\Two"},
               {"", false, "OUT\\saves\\Two"},
               {"out/saves/.._.._etc", true, "out/saves/.._.._etc"}};
  fs::crashlog::Capture capture;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(manager.SetSaveFolder(c.folder), c.taken);
    EXPECT_EQ(manager.GetSaveFolder(), c.kept);
  }
  manager.Refresh();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "saves" / ".._.._etc")) << "a refresh makes the folder";
  std::vector<uint8_t> work(64);
  std::unique_ptr<ISaveFile> file = MakeSave(work, 3);
  ASSERT_TRUE(manager.CommitSaveFile(file.get(), "Slot", L"", nullptr, nullptr));
  EXPECT_TRUE(std::filesystem::exists(dir / "saves" / ".._.._etc" / "Slot.sav"));
  EXPECT_TRUE(manager.QuerySave("Slot"));
}

// The game's record as its generator gives it, or none.
class RecordingGenerator final : public ISaveDescriptionGenerator {
 public:
  // Fills the record even when it declines, so the test can tell that the return value decides and
  // not the contents.
  bool DescribeSave(const char* name, SaveDescriptionRecord& out) override {
    // A null name is logged as an empty string, since a std::string must not be built from null.
    asked.push_back(name ? name : "");
    out = record;
    return give;
  }
  SaveDescriptionRecord record;
  bool give = true;
  std::vector<std::string> asked;
};

TEST_F(SaveFilesTest, ASaveKeepsTheGameRecordOfItsLevelAndOlderSavesStayReadable) {
  std::vector<uint8_t> work(256);
  std::unique_ptr<ISaveFile> file = MakeSave(work, 7);
  RecordingGenerator generator;
  generator.record = {"Data/Maps/Oval/Oval.exp", false};
  manager.RegisterDescriptionGenerator(&generator);
  ASSERT_TRUE(manager.CommitSaveFile(file.get(), "Level", L"Oval", nullptr, nullptr));
  generator.record = {"", true};
  ASSERT_TRUE(manager.CommitSaveFile(file.get(), "Profile", L"", nullptr, nullptr));
  // The record still says "not a level save", yet "Plain" is expected to have none of it: what a
  // declining generator filled in is dropped.
  generator.give = false;
  ASSERT_TRUE(manager.CommitSaveFile(file.get(), "Plain", L"", nullptr, nullptr));
  // The generator is asked once for each commit, in order, including the one it declines.
  EXPECT_EQ(generator.asked, (std::vector<std::string>{"Level", "Profile", "Plain"}));

  const struct {
    const char* name;
    bool hasRecord;
    std::string levelPath;
    bool notLevelSave;
  } cases[] = {{"Level", true, "Data/Maps/Oval/Oval.exp", false}, {"Profile", true, "", true}, {"Plain", false, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveEntry entry;
    ASSERT_TRUE(manager.FindEntry(c.name, true, entry));
    EXPECT_EQ(entry.hasRecord, c.hasRecord);
    EXPECT_EQ(entry.record.levelPath, c.levelPath);
    EXPECT_EQ(entry.record.notLevelSave, c.notLevelSave);
    const uint8_t* image = nullptr;
    int length = 0;
    ASSERT_EQ(manager.ReadSaveToMemory(c.name, &image, &length), 0);
    std::unique_ptr<ISaveFile> loaded(manager.OpenImage(image, length));
    EXPECT_EQ(loaded->GetChunk()->ReadInt(), 7) << "the image follows the record";
    manager.EndLoad();
  }

  // A save written before the record: version 1, description "Old", an
  // image of one int.
  std::vector<uint8_t> old = {'Z', 'X', 'S', 'V', 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0,
                              'O', 0,   'l', 0,   'd', 0, 4, 0, 0, 0, 5, 0, 0, 0};
  // Binary mode keeps the bytes as they are. The temporary stream closes at the end of the
  // statement, so the file is complete before it is looked up, and the folder exists because of
  // the commits above.
  std::ofstream(dir / "saves" / "Old.sav", std::ios::binary).write(reinterpret_cast<const char*>(old.data()),
                                                                    static_cast<std::streamsize>(old.size()));
  SaveEntry entry;
  ASSERT_TRUE(manager.FindEntry("Old", true, entry));
  EXPECT_EQ(entry.description, L"Old");
  EXPECT_EQ(entry.stamp, 9);
  EXPECT_FALSE(entry.hasRecord);
  const uint8_t* image = nullptr;
  int length = 0;
  ASSERT_EQ(manager.ReadSaveToMemory("Old", &image, &length), 0);
  // The length is that of the image alone, one int, and not of the whole file.
  EXPECT_EQ(length, 4);

  // A record whose path runs past the file's end damages the save.
  const std::filesystem::path level = dir / "saves" / "Level.sav";
  // Keeps 43 bytes: the sum counts two bytes for each of the four letters of "Oval" and leaves ten
  // bytes of the 23-character level path. A longer description in the first commit would move the
  // cut.
  std::filesystem::resize_file(level, 20 + 2 * 4 + 1 + 4 + 10);
  fs::crashlog::Capture capture;
  EXPECT_FALSE(manager.FindEntry("Level", true, entry));
  EXPECT_EQ(manager.ReadSaveToMemory("Level", &image, &length), engine::saves::kReadDamaged);
}

TEST_F(SaveFilesTest, ASaveThatOutgrowsItsBufferIsNotCommitted) {
  // An int takes 4 bytes and "Dunes" at least 5 more, so 8 bytes cannot hold both. The writes
  // themselves report nothing here; the overflow comes out at the commit, which then leaves no
  // file.
  std::vector<uint8_t> work(8);
  std::unique_ptr<ISaveFile> file = MakeSave(work, 1);
  fs::crashlog::Capture capture;
  const uint8_t* image = nullptr;
  int length = 0;
  EXPECT_FALSE(manager.CommitSaveFile(file.get(), "Slot", L"", &image, &length));
  EXPECT_FALSE(manager.QuerySave("Slot"));
}

TEST_F(SaveFilesTest, DeleteSavesRemovesOnlyTheSaveFiles) {
  std::vector<uint8_t> work(256);
  std::unique_ptr<ISaveFile> file = MakeSave(work, 1);
  ASSERT_TRUE(manager.CommitSaveFile(file.get(), "One", L"", nullptr, nullptr));
  ASSERT_TRUE(manager.CommitSaveFile(file.get(), "Two", L"", nullptr, nullptr));
  // A profile's saves sit in its own folder below the others.
  ASSERT_TRUE(manager.SetSaveFolder("out/saves/Rider"));
  ASSERT_TRUE(manager.CommitSaveFile(file.get(), "Three", L"", nullptr, nullptr));
  ASSERT_TRUE(std::filesystem::exists(dir / "saves" / "Rider" / "Three.sav"));
  // Files that are not saves, one of them right beside the saves, to show that the folder is not
  // simply emptied.
  std::ofstream(dir / "saves" / "notes.txt") << "keep";
  std::ofstream(dir / "profile.dat") << "keep";
  EXPECT_EQ(DeleteSaves("/nonexistent/elsewhere"), 0);
  // The count is 3 because the search goes below the given directory, whichever save folder is
  // current. A directory that does not exist gives 0.
  EXPECT_EQ(DeleteSaves(dir.string().c_str()), 3);
  EXPECT_FALSE(manager.QuerySave("Three"));
  // A query looks in the current save folder, so the folder has to be set back before asking about
  // "One".
  ASSERT_TRUE(manager.SetSaveFolder("out/saves"));
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_TRUE(std::filesystem::exists(dir / "saves" / "notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "profile.dat"));
  EXPECT_FALSE(manager.QuerySave("One"));
}

}  // namespace
}  // namespace engine_test
