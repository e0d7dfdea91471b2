/*
 * Checks the process and folder helpers against real processes. Most tests run a short /bin/sh
 * script whose output, exit code and reaction to signals are known, and the last one starts the
 * program at ZX_PROGRAM_PATH. Deadlines of 10 or 30 seconds only bound a failure, while those of
 * 100 or 200 ms are meant to run out. Where a folder is used, it is declared before its process so
 * that it is removed after the process has ended.
 */
#include "tests/netsuite/ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

namespace netsuite {
namespace {

using namespace std::chrono_literals;

// The empty members leave the script in the suite's own directory with an unchanged environment,
// and its standard error goes to /dev/null.
ChildProcess::Options Shell(const std::string& script) { return {{"/bin/sh", "-c", script}, {}, {}, {}}; }

TEST(ChildProcessTest, TalksLineByLineAndEndsWithItsInput) {
  ChildProcess child(Shell("echo ready; while read line; do echo \"got $line\"; done; echo bye; exit 3"));
  ASSERT_TRUE(child.Started()) << child.StartError();
  ASSERT_EQ(child.WaitForLine(std::regex("^ready$"), In(10s)), "ready");
  // The two spaces show that the text passes through unchanged; the script quotes $line, so the
  // shell does not fold them.
  ASSERT_TRUE(child.WriteLine("one  two"));
  ASSERT_TRUE(child.WriteLine("three"));
  // A wait looks past what an earlier wait returned, so the second answer is
  // found after the first even when both came at once.
  EXPECT_EQ(child.WaitForLine(std::regex("^got "), In(10s)), "got one  two");
  EXPECT_EQ(child.WaitForLine(std::regex("^got "), In(10s)), "got three");
  // End of input makes read fail, which ends the loop and lets the script reach "bye" and exit 3.
  child.CloseInput();
  EXPECT_EQ(child.WaitExit(In(10s)), 3);
  // No wait for "bye" is needed, since WaitExit holds back until the output has ended.
  EXPECT_EQ(child.Lines(), (std::vector<std::string>{"ready", "got one  two", "got three", "bye"}));
  EXPECT_TRUE(child.OutputEnded());
  // Returns at once despite the 10 seconds, because the output has already ended.
  EXPECT_FALSE(child.WaitForLine(std::regex("never"), In(10s)));
  EXPECT_FALSE(child.WriteLine("too late"));
}

TEST(ChildProcessTest, WaitsEndAtTheirDeadline) {
  // exec puts cat in the shell's place under the same pid, so the kill reaches the process that
  // holds the pipes. With no input, cat runs on until then.
  ChildProcess child(Shell("echo half; exec cat"));
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForLine(std::regex("half"), In(10s)));
  const auto before = Clock::now();
  EXPECT_FALSE(child.WaitForLine(std::regex("whole"), In(200ms)));
  // The deadline is computed after before is taken, so a wait that ran its full time cannot
  // measure less than 200 ms.
  EXPECT_GE(Clock::now() - before, 200ms);
  // A process still running at its deadline is killed and reaped.
  EXPECT_FALSE(child.WaitExit(In(100ms)));
  EXPECT_EQ(child.ExitStatus(), 128 + SIGKILL);
  // The process is reaped, so Signal refuses without calling kill.
  EXPECT_FALSE(child.Signal(SIGCONT));
}

TEST(ChildProcessTest, SignalsReachItByPid) {
  // Thanks to exec, the stop and resume signals act on cat itself and not on a shell waiting for
  // it.
  ChildProcess child(Shell("echo up; exec cat"));
  ASSERT_TRUE(child.WaitForLine(std::regex("up"), In(10s)));
  // Stopped, it takes no input; resumed, it answers what was queued.
  ASSERT_TRUE(child.Signal(SIGSTOP));
  // The write succeeds although the process is stopped, because the pipe holds the bytes.
  ASSERT_TRUE(child.WriteLine("queued"));
  EXPECT_FALSE(child.WaitForLine(std::regex("queued"), In(200ms)));
  ASSERT_TRUE(child.Signal(SIGCONT));
  EXPECT_EQ(child.WaitForLine(std::regex("queued"), In(10s)), "queued");
  ASSERT_TRUE(child.Signal(SIGTERM));
  EXPECT_EQ(child.WaitExit(In(10s)), 128 + SIGTERM);
}

TEST(ChildProcessTest, AProgramThatCannotStartSaysSo) {
  ChildProcess child({{"/nonexistent/zephyrix-program"}, {}, {}, {}});
  EXPECT_FALSE(child.Started());
  EXPECT_NE(child.StartError().find("posix_spawn"), std::string::npos);
  // Both waits return immediately: a failed start marks the output as ended, and WaitExit finds no
  // process.
  EXPECT_FALSE(child.WaitForLine(std::regex("."), In(10s)));
  EXPECT_FALSE(child.WaitExit(In(10s)));
  EXPECT_FALSE(child.WriteLine("x"));
}

TEST(ChildProcessTest, ReadsTheListeningPort) {
  struct Case {
    const char* script;
    std::optional<std::uint16_t> port;
  };
  // In the second case the wait already returns at "LISTENING 0", which is out of range. In the
  // third, the pattern's end anchor rejects the trailing words, and the wait finishes when the
  // output does.
  const Case cases[] = {
      {"echo starting; echo 'LISTENING 4242'", 4242},
      {"echo 'LISTENING 0'; echo 'LISTENING 70000'", std::nullopt},
      {"echo 'LISTENING 12 more'", std::nullopt},
      {"echo nothing", std::nullopt},
  };
  for (const Case& c : cases) {
    ChildProcess child(Shell(c.script));
    EXPECT_EQ(WaitListeningPort(child, In(10s)), c.port) << c.script;
  }
}

TEST(ChildProcessTest, AFolderRunsTheProcessInItsOwnCopyOfTheData) {
  ProcessFolder folder("server");
  ASSERT_TRUE(folder.Ready());
  EXPECT_TRUE(std::filesystem::exists(folder.GameDir() / "game.ini"));
  EXPECT_TRUE(std::filesystem::exists(folder.GameDir() / "Zephyrix" / "Data" / "Maps" / "Quarry"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.ProfilesDir()));
  EXPECT_EQ(std::filesystem::status(folder.RuntimeDir()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  ChildProcess::Options options =
      folder.Command("/bin/sh", {"-c", "pwd; echo \"$XDG_RUNTIME_DIR\"; echo \"$ZX_EXTRA\"; echo oops >&2"});
  options.environment.push_back("ZX_EXTRA=extra");
  ChildProcess child(options);
  // Waiting for the exit first means both the lines and the standard error file are complete when
  // they are compared.
  ASSERT_EQ(child.WaitExit(In(10s)), 0);
  // The shell's pwd reports the directory with symbolic links resolved, and the temporary
  // directory may lie behind one, hence canonical. The runtime directory is compared as the plain
  // text it was passed as.
  EXPECT_EQ(child.Lines(), (std::vector<std::string>{std::filesystem::canonical(folder.GameDir()).string(),
                                                      folder.RuntimeDir().string(), "extra"}));
  EXPECT_EQ(ReadFileLines(folder.StderrFile()), std::vector<std::string>{"oops"});
}

// The program itself: a dedicated server on a free port says where it
// listens and ends, with code 0, when its input does.
TEST(ChildProcessTest, ADedicatedServerListensAndEndsWithItsInput) {
  ProcessFolder folder("dedicated");
  ASSERT_TRUE(folder.Ready());
  ChildProcess server(folder.Command(ZX_PROGRAM_PATH, {"--wd", "-dedicated", "-port", "0"}));
  ASSERT_TRUE(server.Started()) << server.StartError();
  const std::optional<std::uint16_t> port = WaitListeningPort(server, In(30s));
  ASSERT_TRUE(port);
  EXPECT_NE(*port, 0);
  // The end of its input is the only request to stop that the server gets; no signal is sent.
  server.CloseInput();
  EXPECT_EQ(server.WaitExit(In(30s)), 0);
  // The log is expected even after a run that ended with code 0.
  EXPECT_TRUE(std::filesystem::exists(folder.CrashLog()));
}

}  // namespace
}  // namespace netsuite
