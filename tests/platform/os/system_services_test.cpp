/*
 * Checks the Linux services against the machine the tests run on: folders from environment
 * variables, free disk space, this program's path and message boxes without a screen.
 * ScopedEnvironment sets each variable for one block and puts the old value back, so the results
 * don't depend on the user's settings and tests don't disturb one another. Kernel release parsing
 * is fed fixed texts instead. Message box output goes to a temporary file that is read back at the
 * end.
 */
#include "platform/os/system_services.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace os {
namespace {

// Sets (or, with nullopt, removes) an environment variable for one test.
class ScopedEnvironment {
 public:
  // The old value is copied into a string before the change, because the pointer from getenv may
  // no longer hold it after setenv. A variable that was not set leaves old_ empty.
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // An unset variable is removed again instead of being set to "", since code can tell the two
  // apart.
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps after another guard had changed it.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(XdgShellFoldersTest, TakesAbsoluteXdgValuesElseFoldersUnderHome) {
  XdgShellFolders folders;
  std::string path;
  {
    ScopedEnvironment home("HOME", "/home/player");
    ScopedEnvironment documents("XDG_DOCUMENTS_DIR", "/data/docs/");
    ScopedEnvironment data("XDG_DATA_HOME", "relative/share");  // relative: ignored
    // The relative first entry is skipped and the first absolute one wins, so the answer is
    // "/usr/share".
    ScopedEnvironment dirs("XDG_DATA_DIRS", "relative:/usr/share:/opt/share");
    // Removed explicitly, as a desktop session may have set it and would hide the fallback under
    // HOME.
    ScopedEnvironment desktop("XDG_DESKTOP_DIR", std::nullopt);
    ASSERT_TRUE(folders.GetFolderPath(ShellFolder::kPersonal, &path));
    // The trailing slash of "/data/docs/" is dropped, so callers can append a separator without
    // doubling it.
    EXPECT_EQ(path, "/data/docs");
    ASSERT_TRUE(folders.GetFolderPath(ShellFolder::kLocalAppData, &path));
    EXPECT_EQ(path, "/home/player/.local/share");
    ASSERT_TRUE(folders.GetFolderPath(ShellFolder::kCommonAppData, &path));
    EXPECT_EQ(path, "/usr/share");
    ASSERT_TRUE(folders.GetFolderPath(ShellFolder::kDesktop, &path));
    EXPECT_EQ(path, "/home/player/Desktop");
    EXPECT_FALSE(folders.GetFolderPath(ShellFolder::kProgramFiles, &path));
    EXPECT_FALSE(folders.GetFolderPath(ShellFolder::kWindows, &path));
  }
  {
    ScopedEnvironment home("HOME", std::nullopt);
    ScopedEnvironment documents("XDG_DOCUMENTS_DIR", std::nullopt);
    ScopedEnvironment dirs("XDG_DATA_DIRS", std::nullopt);
    // Without HOME a personal folder has no base and the call fails, while the shared data folder
    // still has a fixed default.
    EXPECT_FALSE(folders.GetFolderPath(ShellFolder::kPersonal, &path));
    ASSERT_TRUE(folders.GetFolderPath(ShellFolder::kCommonAppData, &path));
    EXPECT_EQ(path, "/usr/local/share");
  }
}

TEST(StatvfsDiskSpaceTest, AnswersForAFolderAndFailsForAMissingOne) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  StatvfsDiskSpace disk;
  uint64_t bytes = 0;
  const uintmax_t before = std::filesystem::space(folder).available;
  ASSERT_TRUE(disk.GetFreeBytesAvailable(folder.string(), &bytes));
  const uintmax_t after = std::filesystem::space(folder).available;
  // Other programs write to the same disk meanwhile: the answer must lie
  // between the two readings, give or take what they may have written.
  constexpr uintmax_t kSlack = 256ull << 20;
  // The slack of 256 MiB is added to the left side, not taken from the right: these numbers are
  // unsigned, and on a nearly full disk the subtraction would wrap round to a huge value.
  EXPECT_GE(bytes + kSlack, std::min(before, after));
  EXPECT_LE(bytes, std::max(before, after) + kSlack);
  EXPECT_FALSE(disk.GetFreeBytesAvailable((folder / "zx-no-such-folder" / "x").string(), &bytes));
}

TEST(LinuxProcessTest, ModulePathIsThisProgramAndKernelReleaseParses) {
  LinuxProcess process;
  std::string path;
  ASSERT_TRUE(process.GetModulePath(&path));
  // Tied to the name of the test executable; renaming that build target breaks this check.
  EXPECT_EQ(std::filesystem::path(path).filename(), "os_tests");

  OsVersion version;
  ASSERT_TRUE(ParseKernelRelease("6.1.0-18-amd64", &version));
  EXPECT_EQ(version.major, 6u);
  EXPECT_EQ(version.minor, 1u);
  ASSERT_TRUE(ParseKernelRelease("5.15", &version));
  EXPECT_EQ(version.minor, 15u);
  // In turn: nothing, no dot, no minor number, a leading letter, and a major number too large for
  // 32 bits.
  for (const char* bad : {"", "6", "6.", "x6.1", "99999999999.1"}) {
    EXPECT_FALSE(ParseKernelRelease(bad, &version)) << bad;
  }
}

TEST(HeadlessMessageBoxesTest, PrintsTheTextAsDataAndAnswersTheConfiguredDefault) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // Cancel is configured so that it can be told apart from OK, the answer a box with a single
  // button must give.
  HeadlessMessageBoxes boxes(out, MessageBoxAnswer::kCancel);
  EXPECT_EQ(boxes.Show("Free up %d MB on %s", "Warning", MessageBoxButtons::kOkCancel,
                       MessageBoxIcon::kWarning),
            MessageBoxAnswer::kCancel);
  // Said on the terminal already: answered the same, and not printed twice.
  EXPECT_EQ(boxes.ShowSaidOnTerminal("Game is already running", "Error", MessageBoxButtons::kOkCancel,
                                     MessageBoxIcon::kError),
            MessageBoxAnswer::kCancel);
  // Cancel is not among this box's buttons, so the configured answer gives way to OK.
  EXPECT_EQ(boxes.Show("Invalid engine dll version!", "Error...", MessageBoxButtons::kOk,
                       MessageBoxIcon::kError),
            MessageBoxAnswer::kOk);
  // Moves back to the start; C also requires a reposition or flush between writing to a stream and
  // reading from it.
  std::rewind(out);
  char buffer[256] = {};
  const size_t read = std::fread(buffer, 1, sizeof buffer - 1, out);
  std::fclose(out);
  // Comparing the whole output proves both that "%d" and "%s" were printed untouched and that the
  // box already said on the terminal left no line.
  EXPECT_EQ(std::string(buffer, read),
            "[warning] Warning: Free up %d MB on %s -> Cancel\n"
            "[error] Error...: Invalid engine dll version! -> OK\n");

  {
    ScopedEnvironment answer("ZEPHYRIX_MESSAGE_BOX_ANSWER", "Cancel");
    EXPECT_EQ(MessageBoxAnswerFromEnvironment(), MessageBoxAnswer::kCancel);
  }
  // An unknown word is not an error and falls back to OK.
  ScopedEnvironment answer("ZEPHYRIX_MESSAGE_BOX_ANSWER", "maybe");
  EXPECT_EQ(MessageBoxAnswerFromEnvironment(), MessageBoxAnswer::kOk);
}

}  // namespace
}  // namespace os
