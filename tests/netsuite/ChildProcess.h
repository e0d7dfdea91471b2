#pragma once
// Real processes of the program, driven as a player or an admin would drive
// them: started with posix_spawn, fed lines on standard input, read line by
// line from standard output, stopped and resumed by pid. Every wait takes a
// deadline, which bounds a failure; nothing here sleeps.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace netsuite {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

// A deadline that far from now.
inline Deadline In(Clock::duration span) { return Clock::now() + span; }

class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::filesystem::path workingDirectory;
    // "NAME=value" entries over this process's own environment.
    std::vector<std::string> environment;
    // Standard error goes here (truncated); empty means /dev/null.
    std::filesystem::path stderrFile;
  };

  // Started() tells whether the spawn worked; a failed start has no pid and
  // every wait on it ends at once.
  explicit ChildProcess(const Options& options);
  // Kills a process still running and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return m_Pid > 0; }
  pid_t Pid() const { return m_Pid; }
  const std::string& StartError() const { return m_StartError; }

  // Writes the text and a newline to its standard input; false once the
  // process no longer reads it.
  bool WriteLine(std::string_view line);
  // Its standard input ends: what a closed terminal does.
  void CloseInput();

  // The first line of standard output after the last one a wait returned
  // that the pattern finds (std::regex_search), or nothing when the output
  // ended or the deadline passed first.
  std::optional<std::string> WaitForLine(const std::regex& pattern, Deadline deadline);
  // Every line of standard output so far, without its line end.
  std::vector<std::string> Lines() const;
  // Whether any line so far matches, without waiting.
  bool SawLine(const std::regex& pattern) const;
  // Standard output has ended (the process closed it or exited).
  bool OutputEnded() const;

  // Sends the signal to the process by its pid, while it is not yet reaped.
  bool Signal(int signal);
  // Its exit code (128 + the signal for one killed by a signal), or nothing
  // when it was still running at the deadline: then it is killed and reaped.
  std::optional<int> WaitExit(Deadline deadline);
  // The status WaitExit found, if it found one.
  std::optional<int> ExitStatus() const { return m_ExitStatus; }

 private:
  void Spawn(const Options& options);
  void ReadOutput();
  bool Reap(bool block);
  void Kill();

  pid_t m_Pid = -1;
  int m_Input = -1;
  int m_Output = -1;
  int m_PidFd = -1;
  // Wakes the reader when the process is gone but its output never ended.
  int m_WakeRead = -1;
  int m_WakeWrite = -1;
  std::string m_StartError;
  std::optional<int> m_ExitStatus;

  mutable std::mutex m_Mutex;
  std::condition_variable m_Changed;
  std::vector<std::string> m_Lines;
  std::size_t m_Cursor = 0;
  bool m_OutputEnded = false;
  std::thread m_Reader;
};

// A folder of its own for one process: a copy of the bundled data as the
// program's working directory (with an empty write directory), a runtime
// directory for XDG_RUNTIME_DIR, and its standard error file. The folder is
// made afresh; it is removed at the end unless the test failed, so what a
// failed run wrote can be read.
class ProcessFolder {
 public:
  // The data is the source tree's bundled data unless another is given.
  explicit ProcessFolder(const std::string& name);
  ProcessFolder(const std::string& name, const std::filesystem::path& data);
  ~ProcessFolder();
  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;

  bool Ready() const { return m_Ready; }
  const std::filesystem::path& Folder() const { return m_Folder; }
  // The program's working directory: the copy of the data.
  std::filesystem::path GameDir() const { return m_Folder / "game"; }
  std::filesystem::path WriteDir() const { return GameDir() / "Zephyrix" / "out"; }
  std::filesystem::path ProfilesDir() const { return WriteDir() / "Profiles"; }
  std::filesystem::path CrashLog() const { return WriteDir() / "crash.log"; }
  std::filesystem::path RuntimeDir() const { return m_Folder / "run"; }
  std::filesystem::path StderrFile() const { return m_Folder / "stderr.txt"; }

  // The options that start the program with these arguments in this folder.
  ChildProcess::Options Command(const std::filesystem::path& program, const std::vector<std::string>& args) const;

 private:
  std::filesystem::path m_Folder;
  bool m_Ready = false;
};

// The port of the server's "LISTENING <port>" line, or nothing by the deadline.
std::optional<std::uint16_t> WaitListeningPort(ChildProcess& child, Deadline deadline);

// The lines of a file as they stand now (a crash log, a standard error file).
std::vector<std::string> ReadFileLines(const std::filesystem::path& file);

}  // namespace netsuite
