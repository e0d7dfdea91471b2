/*
 * Checks the crash log by reading back what it wrote to three places: a Capture in memory, a log
 * file in a temporary folder and a temporary file standing in for the terminal. The path, exit
 * handler, terminal and verbosity are shared by the whole process, so whatever a test or fixture
 * sets is put back afterwards. Log files are read only after CrashClose, which also writes out the
 * counts of repeated lines still pending.
 */
#include "platform/filesystem/crash_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(CrashLogTest, CaptureCollectsFormattedLines) {
  fs::crashlog::Capture capture;
  CrashLog("Parser: cant parse file '%s'\n", "game.ini");
  CrashLog("%d of %d", 3, 4);
  // Lines come without their newline, and a last text that has none, such as "3 of 4", still
  // counts as a line.
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Parser: cant parse file 'game.ini'", "3 of 4"}));
  capture.clear();
  // A text that formats to nothing adds no line, not even an empty one.
  CrashLog("%s", "");
  EXPECT_TRUE(capture.lines().empty());
}

std::string g_logged_before_exit;
int g_exit_code = -1;
// The exit handler is a plain function pointer and cannot carry state, so it finds the capture
// through this global. It must point to a live Capture whenever record_exit can run.
fs::crashlog::Capture* g_capture = nullptr;

void record_exit(int code) {
  g_exit_code = code;
  // The text is copied at the moment of the exit call. Anything logged after the handler would be
  // missing from the copy, which is how the test proves the order.
  g_logged_before_exit = g_capture->text();
}

TEST(CrashLogTest, CrashExitLogsBeforeCallingTheExitHandler) {
  fs::crashlog::Capture capture;
  g_capture = &capture;
  fs::crashlog::set_exit_handler(&record_exit);
  // The handler returns here, and so does CrashExit, which lets the test go on to its checks.
  CrashExit("fatal: %s\n", "no memory");
  fs::crashlog::set_exit_handler(nullptr);
  g_capture = nullptr;
  EXPECT_EQ(g_exit_code, fs::crashlog::kCrashExitCode);
  EXPECT_EQ(g_logged_before_exit, "fatal: no memory\n");
}

TEST(CrashLogTest, FileSinkWritesToTheSetPathAndReopensAfterClose) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zx_crashlog_XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in the string's own buffer, so from here on
  // pattern names the new folder.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path log = std::filesystem::path(pattern) / "crash.log";
  fs::crashlog::set_path(log.string());
  EXPECT_EQ(fs::crashlog::path(), log.string());
  CrashLog("first %d\n", 1);
  CrashClose();
  // Logging after a close opens the file again and appends: the first line is still there at the
  // end.
  CrashLog("second\n");
  CrashClose();
  fs::crashlog::set_path("");

  std::ifstream in(log, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "first 1\nsecond\n");
  std::filesystem::remove_all(pattern);
}

class CrashLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zx_crashlog_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    log_ = dir_ / "crash.log";
    fs::crashlog::set_path(log_.string());
  }
  void TearDown() override {
    // Closing comes first, so the log is no longer open when its folder is removed.
    CrashClose();
    fs::crashlog::set_path("");
    std::filesystem::remove_all(dir_);
  }
  std::string Read(const std::filesystem::path& file) const {
    // A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
    // comparison.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::filesystem::path dir_;
  std::filesystem::path log_;
};

TEST_F(CrashLogFileTest, ALinkPlantedAtTheLogsNameIsNeverWrittenThrough) {
  const std::filesystem::path outside = dir_ / "outside.txt";
  {
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // link is made.
    std::ofstream(outside) << "kept\n";
  }
  std::filesystem::create_symlink(outside, log_);
  CrashLog("[LoadLevel] a line of the level's choice\n");
  CrashClose();
  EXPECT_EQ(Read(outside), "kept\n");
  // The link is neither followed nor replaced by a new file; the line is simply not written there.
  EXPECT_TRUE(std::filesystem::is_symlink(log_));
  // Nor through a link to a folder, nor into anything but a plain file.
  std::filesystem::remove(log_);
  std::filesystem::create_directory(log_);
  CrashLog("into a folder\n");
  CrashClose();
  EXPECT_TRUE(std::filesystem::is_empty(log_));
}

TEST_F(CrashLogFileTest, ARepeatedLineIsCountedAndControlBytesAreDefused) {
  // Of 1000 equal lines two are written and 998 counted. The count comes out at the close, which
  // is why its note stands after lines logged later.
  for (int i = 0; i < 1000; ++i) CrashLog("[CWVParse] unknown keyword %s\n", "boom");
  // Repeats are judged by whole lines and not by calls: the two equal pieces join into one line
  // that ends with the third call.
  CrashLog("partial ");
  CrashLog("partial ");
  CrashLog("\n");
  CrashLog("a \x1b[2Jclear\rscreen\n");
  CrashLog("a \x1b[2Jclear\rscreen\n");
  CrashClose();
  EXPECT_EQ(Read(log_),
            "[CWVParse] unknown keyword boom\n"
            "[CWVParse] unknown keyword boom\n"
            "partial partial \n"
            "a ?[2Jclear?screen\n"
            "a ?[2Jclear?screen\n"
            "[log] 998 more times: [CWVParse] unknown keyword boom\n");
}

// How often `line` was logged, reading its "N more times" notes too; `written`
// gets how often it stands in the text itself.
uint64_t TimesLogged(const std::string& text, const std::string& line, uint64_t& written) {
  const std::string note_tail = " more times: " + line;
  uint64_t total = 0;
  written = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string each = text.substr(start, end - start);
    // Without a final newline, end is npos and end + 1 would wrap to 0, starting the text over;
    // the last line therefore moves start to the end.
    start = end == std::string::npos ? text.size() : end + 1;
    if (each == line) {
      ++written;
      ++total;
    } else if (each.rfind("[log] ", 0) == 0 && each.size() > note_tail.size() &&
               each.compare(each.size() - note_tail.size(), note_tail.size(), note_tail) == 0) {
      // Six characters are skipped for "[log] ", and stoull stops at the first non-digit. Two
      // written lines and "[log] 998 more times: ..." give written 2 and a total of 1000.
      total += std::stoull(each.substr(6));
    }
  }
  return total;
}

TEST_F(CrashLogFileTest, LinesTakingTurnsAreFoldedAsOneRepeatEach) {
  // A looping level script: fifty conditions complaining in turn, frame after frame.
  const auto start = std::chrono::steady_clock::now();
  // No line ever follows itself here, so folding only direct repeats would write all 100000. Each
  // of the fifty texts needs a count of its own.
  for (int frame = 0; frame < 2000; ++frame) {
    for (int condition = 0; condition < 50; ++condition) CrashLog("[Condition] cnd_%02d refers to itself\n", condition);
  }
  // The cast drops the fraction of a second, and the + 1 below makes up for it: a loop of 0.4 s
  // gives 0 and allows 2 written lines, one of 2.7 s gives 2 and allows 6.
  const auto windows = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  CrashClose();
  const std::string text = Read(log_);
  for (int condition = 0; condition < 50; ++condition) {
    char line[64];
    std::snprintf(line, sizeof line, "[Condition] cnd_%02d refers to itself", condition);
    uint64_t written = 0;
    EXPECT_EQ(TimesLogged(text, line, written), 2000u) << line;
    // Written at most twice in each second the loop ran, counted past that.
    EXPECT_GE(written, 2u) << line;
    EXPECT_LE(written, 2 * (static_cast<uint64_t>(windows.count()) + 1)) << line;
  }
}

TEST_F(CrashLogFileTest, AFloodingRunKeepsItsFirstLinesAndItsWarningsWithinItsShare) {
  {
    // Leaves a log nearly full from before. With the newline it holds kMaxFileBytes - 999 bytes,
    // the size crash.log.old must have at the end, which shows it was moved aside whole.
    std::ofstream(log_) << std::string(fs::crashlog::kMaxFileBytes - 1000, 'o') << "\n";
  }
  CrashLog("[LoadLevel] the first diagnostic\n");
  // The number makes every line different, so folding cannot help and only the run's share limits
  // the file.
  for (int i = 0; i < 200000; ++i) CrashLog("[Trigger] check %d of a runaway loop\n", i);
  // By now the plain lines have used up their part, yet a warning must still get in.
  CrashLogWarning("[Game] the run's last warning\n");
  CrashClose();
  const std::string text = Read(log_);
  EXPECT_LE(text.size(), fs::crashlog::kMaxRunBytes + 200);
  EXPECT_EQ(text.rfind("[LoadLevel] the first diagnostic\n", 0), 0u) << "the run started a file of its own";
  EXPECT_NE(text.find("[Game] the run's last warning\n"), std::string::npos);
  EXPECT_NE(text.find("more lines of this run are not kept"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "crash.log.old"), fs::crashlog::kMaxFileBytes - 999);
}

TEST_F(CrashLogFileTest, TheLogStaysBoundedAcrossRunsAndKeepsItsNewestLines) {
  for (int run = 0; run < 3; ++run) {
    for (int i = 0; i < 12000; ++i) CrashLog("[LoadLevel] run %d: bad line %d\n", run, i);
    // Closing ends a run, so each pass starts with a fresh share.
    CrashClose();
  }
  const std::string long_text(3 * fs::crashlog::kMaxTextBytes, 'x');
  CrashLog("%s\n", long_text.c_str());
  CrashLog("the newest line\n");
  CrashClose();
  const uint64_t size = std::filesystem::file_size(log_);
  const uint64_t old_size = std::filesystem::file_size(dir_ / "crash.log.old");
  EXPECT_LE(size, fs::crashlog::kMaxFileBytes);
  EXPECT_LE(old_size, fs::crashlog::kMaxFileBytes);
  // One file may hold at most kMaxFileBytes, so a larger sum means both files are really in use.
  EXPECT_GT(size + old_size, fs::crashlog::kMaxFileBytes) << "the log rotated rather than stopped";
  const std::string text = Read(log_);
  EXPECT_NE(text.find("the newest line\n"), std::string::npos);
  EXPECT_NE(text.find("run 2: bad line 11999\n"), std::string::npos);
  // The long text is cut to exactly kMaxTextBytes characters and "..." is added. The next check
  // finds no longer row of x's in the file.
  EXPECT_NE(text.find(std::string(fs::crashlog::kMaxTextBytes, 'x') + "...\n"), std::string::npos);
  EXPECT_EQ(text.find(std::string(fs::crashlog::kMaxTextBytes + 1, 'x')), std::string::npos);
}

// The terminal's copy of the log, read back from a temporary file.
class CrashLogTerminalTest : public CrashLogFileTest {
 protected:
  void SetUp() override {
    CrashLogFileTest::SetUp();
    terminal_ = std::tmpfile();
    ASSERT_NE(terminal_, nullptr);
    fs::crashlog::set_terminal(terminal_);
  }
  void TearDown() override {
    // The log lets go of the stream before it is closed. The base's TearDown still calls
    // CrashClose after that, and must not write to a closed file.
    fs::crashlog::set_terminal(nullptr);
    fs::crashlog::set_verbose(false);
    if (terminal_ != nullptr) std::fclose(terminal_);
    CrashLogFileTest::TearDown();
  }
  std::string Terminal() const {
    // The log writes through this same stream, and C requires a flush or a reposition between
    // writing and reading it.
    std::fflush(terminal_);
    std::rewind(terminal_);
    std::string text;
    // c stays an int so that EOF differs from a byte of value 255.
    for (int c = std::fgetc(terminal_); c != EOF; c = std::fgetc(terminal_)) text.push_back(static_cast<char>(c));
    return text;
  }
  std::FILE* terminal_ = nullptr;
};

TEST_F(CrashLogTerminalTest, TheFileKeepsEveryLineAndAQuietTerminalOnlyStagesAndWarnings) {
  CrashLog("[LoadLevel] a detail\n");
  CrashLogStage("Level %s loaded\n", "Data/Maps/Oval/Oval.exp");
  CrashLogWarning("[LoadLevel] %s: no such file\n", "NoSuch.exp");
  for (int i = 0; i < 3; ++i) CrashLog("[CWVParse] a chatty line\n");
  // Each severity keeps its own count. The file gets two of the three warnings and then the plain
  // line with the same text, so three copies stand in a row, while the note counts only the one
  // warning left out.
  for (int i = 0; i < 3; ++i) CrashLogWarning("[Profiles] refused profile name\n");
  // The same text at another severity is another line, not a repeat.
  CrashLog("[Profiles] refused profile name\n");
  CrashClose();
  EXPECT_EQ(Read(log_),
            "[LoadLevel] a detail\n"
            "Level Data/Maps/Oval/Oval.exp loaded\n"
            "[LoadLevel] NoSuch.exp: no such file\n"
            "[CWVParse] a chatty line\n"
            "[CWVParse] a chatty line\n"
            "[Profiles] refused profile name\n"
            "[Profiles] refused profile name\n"
            "[Profiles] refused profile name\n"
            "[log] 1 more times: [CWVParse] a chatty line\n"
            "[log] 1 more times: [Profiles] refused profile name\n");
  // A note goes where its line would go: the one for the warning is shown, the one for the chatty
  // line stays in the file.
  EXPECT_EQ(Terminal(),
            "Level Data/Maps/Oval/Oval.exp loaded\n"
            "[LoadLevel] NoSuch.exp: no such file\n"
            "[Profiles] refused profile name\n"
            "[Profiles] refused profile name\n"
            "[log] 1 more times: [Profiles] refused profile name\n");
}

TEST_F(CrashLogTerminalTest, AVerboseTerminalShowsWhatTheFileHolds) {
  fs::crashlog::set_verbose(true);
  EXPECT_TRUE(fs::crashlog::verbose());
  CrashLog("a detail\n");
  CrashLog("in ");
  CrashLog("parts\n");
  CrashLogStage("a stage\n");
  // The escape byte is replaced for the terminal as well as for the file.
  CrashLogWarning("a \x1b[2Jwarning\n");
  CrashClose();
  EXPECT_EQ(Read(log_), "a detail\nin parts\na stage\na ?[2Jwarning\n");
  EXPECT_EQ(Terminal(), Read(log_));
}

TEST_F(CrashLogTerminalTest, BeforeTheLogHasAFileEveryLineReachesTheTerminal) {
  fs::crashlog::set_path("");
  CrashLog("[Launcher] a detail with nowhere else to go\n");
  // Read without a CrashClose: the line has to be out as soon as it is logged, though it is a
  // plain one and the terminal is quiet.
  EXPECT_EQ(Terminal(), "[Launcher] a detail with nowhere else to go\n");
}

TEST_F(CrashLogTerminalTest, ACrashExitIsShownOnAQuietTerminal) {
  fs::crashlog::set_exit_handler(&record_exit);
  fs::crashlog::Capture capture;
  // Set before CrashExit, because record_exit reads through it.
  g_capture = &capture;
  CrashExit("[KelvoGame] unknown mutator \"%s\"\n", "Turbo");
  g_capture = nullptr;
  fs::crashlog::set_exit_handler(nullptr);
  EXPECT_EQ(capture.text(), "[KelvoGame] unknown mutator \"Turbo\"\n");
  // Equal texts mean the exit message counts as one that a quiet terminal shows.
  EXPECT_EQ(capture.terminal_text(), capture.text());
}

TEST(CrashLogCaptureTest, TheCaptureHoldsEveryTextAndTellsWhatAQuietTerminalShows) {
  fs::crashlog::Capture capture;
  CrashLog("detail\n");
  CrashLogStage("stage\n");
  CrashLogWarning("warning\n");
  EXPECT_EQ(capture.text(), "detail\nstage\nwarning\n");
  EXPECT_EQ(capture.terminal_text(), "stage\nwarning\n");
  // One clear empties both the full text and the terminal's part of it.
  capture.clear();
  EXPECT_TRUE(capture.text().empty());
  EXPECT_TRUE(capture.terminal_text().empty());
}

}  // namespace
