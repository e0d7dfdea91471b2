#include "platform/filesystem/crash_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(CrashLogTest, CaptureCollectsFormattedLines) {
  fs::crashlog::Capture capture;
  CrashLog("Parser: cant parse file '%s'\n", "game.ini");
  CrashLog("%d of %d", 3, 4);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Parser: cant parse file 'game.ini'", "3 of 4"}));
  capture.clear();
  CrashLog("%s", "");
  EXPECT_TRUE(capture.lines().empty());
}

std::string g_logged_before_exit;
int g_exit_code = -1;
fs::crashlog::Capture* g_capture = nullptr;

void record_exit(int code) {
  g_exit_code = code;
  g_logged_before_exit = g_capture->text();
}

TEST(CrashLogTest, CrashExitLogsBeforeCallingTheExitHandler) {
  fs::crashlog::Capture capture;
  g_capture = &capture;
  fs::crashlog::set_exit_handler(&record_exit);
  CrashExit("fatal: %s\n", "no memory");
  fs::crashlog::set_exit_handler(nullptr);
  g_capture = nullptr;
  EXPECT_EQ(g_exit_code, fs::crashlog::kCrashExitCode);
  EXPECT_EQ(g_logged_before_exit, "fatal: no memory\n");
}

TEST(CrashLogTest, FileSinkWritesToTheSetPathAndReopensAfterClose) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zx_crashlog_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path log = std::filesystem::path(pattern) / "crash.log";
  fs::crashlog::set_path(log.string());
  EXPECT_EQ(fs::crashlog::path(), log.string());
  CrashLog("first %d\n", 1);
  CrashClose();
  CrashLog("second\n");
  CrashClose();
  fs::crashlog::set_path("");

  std::ifstream in(log, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "first 1\nsecond\n");
  std::filesystem::remove_all(pattern);
}

}  // namespace
