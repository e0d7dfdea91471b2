/*
 * Starts a program with posix_spawn, pipes its standard input and output, and gathers what it
 * prints as lines. A reader thread splits the output and shares m_Lines and m_OutputEnded with the
 * waiting methods under m_Mutex, announcing changes through m_Changed. The exit status is
 * collected once, in Reap, and from then on the pid is neither waited for nor signalled.
 * ProcessFolder prepares a directory on disk and builds the options that a ChildProcess is started
 * from, so it has to outlive that process.
 */
#include "tests/netsuite/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

extern char** environ;

namespace netsuite {

namespace {

// Writing to a process that has died must fail the write, not end the tests.
void IgnoreBrokenPipes() {
  static std::once_flag once;
  std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

// An override takes the place of an inherited entry with the same name. With "A=1" and "B=2"
// inherited, the override "A=9" gives "B=2", "A=9".
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const std::string& over : overrides) {
      replaced = replaced || std::string_view(over).substr(0, over.find('=')) == name;
    }
    if (!replaced) merged.emplace_back(text);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

// The pointers lead into the strings themselves, so the vector passed in must stay alive and
// unchanged until posix_spawn has returned. The closing null marks the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Never negative, because poll takes a negative timeout as no limit. Part milliseconds are
// dropped, so 0.4 ms left counts as 0, and the cap of 1 << 30 ms (about 12 days) keeps the value
// within an int.
int MillisecondsUntil(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// Resetting to -1 makes a second call harmless; the old number may by then belong to another open
// file.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const Options& options) {
  IgnoreBrokenPipes();
  Spawn(options);
  if (Started()) {
    // The thread uses m_Output and m_WakeRead without the lock, so it may start only after Spawn
    // has set them.
    m_Reader = std::thread([this] { ReadOutput(); });
  } else {
    // There is no reader to set this after a failed start, and without it WaitForLine would sit
    // out its whole deadline.
    m_OutputEnded = true;
  }
}

// On failure this sets m_StartError, closes the pipes it made and leaves m_Pid at -1, which is
// what Started() tests.
void ChildProcess::Spawn(const Options& options) {
  if (options.argv.empty()) {
    m_StartError = "no program given";
    return;
  }
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  int wake[2] = {-1, -1};
  // Close-on-exec keeps this process's pipe ends out of the children. A child holding the write
  // end of its own input would never see that input end. The copies that dup2 makes on descriptors
  // 0 and 1 do stay open.
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(wake, O_CLOEXEC) != 0) {
    m_StartError = std::string("pipe: ") + std::strerror(errno);
    for (int fd : {input[0], input[1], output[0], output[1], wake[0], wake[1]}) CloseFd(fd);
    return;
  }
  // The path is resolved before the child changes its directory.
  std::vector<std::string> argv = options.argv;
  // PATH is not searched: with /tmp as the current directory, "sh" becomes "/tmp/sh".
  argv[0] = std::filesystem::absolute(argv[0]).string();
  std::vector<std::string> env = MergedEnvironment(options.environment);
  const std::string errPath = options.stderrFile.empty() ? std::string("/dev/null")
                                                         : std::filesystem::absolute(options.stderrFile).string();
  const std::string dir = options.workingDirectory.string();

  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!dir.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // The tests ignore broken pipes; the program gets the default handling of
  // every signal and an empty mask.
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  // An ignored signal stays ignored across exec, so without the full set of defaults the program
  // would inherit the SIG_IGN from IgnoreBrokenPipes.
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  ::posix_spawnattr_setsigdefault(&attributes, &all);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  // Each child leads a process group of its own beneath the suite: a group
  // shared with whatever started the suite may be orphaned (ctest's own
  // group, a shell gone), and the kernel hangs up a stopped member of an
  // orphaned group when another process of it exits, which ended the stall
  // scenarios' stopped programs now and then.
  ::posix_spawnattr_setpgroup(&attributes, 0);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(env);
  pid_t pid = -1;
  const int result = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, argvPointers.data(),
                                   envPointers.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  ::close(input[0]);
  ::close(output[1]);
  // posix_spawn returns its error number, hence strerror(result) and not errno. The child's pipe
  // ends are closed by now on either path; if output[1] stayed open here, the reader would never
  // see the output end.
  if (result != 0) {
    m_StartError = "posix_spawn " + argv[0] + ": " + std::strerror(result);
    for (int fd : {input[1], output[0], wake[0], wake[1]}) CloseFd(fd);
    return;
  }
  m_Pid = pid;
  m_Input = input[1];
  m_Output = output[0];
  m_WakeRead = wake[0];
  m_WakeWrite = wake[1];
  // This is -1 when the kernel refuses the call; WaitExit then falls back to short waits.
  m_PidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// The order matters. SIGKILL ends even a stopped process, so the blocking Reap returns; the wake
// byte then releases the reader; and the descriptors are closed only after the join, because the
// reader polls them until it leaves. After a failed start there is no thread and every descriptor
// is still -1.
ChildProcess::~ChildProcess() {
  if (Started()) {
    Kill();
    Reap(true);
    // Output still held open elsewhere must not keep the reader alive.
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_WakeWrite, &wake, 1);
  }
  if (m_Reader.joinable()) m_Reader.join();
  for (int* fd : {&m_Input, &m_Output, &m_PidFd, &m_WakeRead, &m_WakeWrite}) CloseFd(*fd);
}

// A write may take only part of the text, so done marks where the next one goes on. With SIGPIPE
// ignored, a reader that has gone shows up as a failed write and returns false.
bool ChildProcess::WriteLine(std::string_view line) {
  if (m_Input < 0) return false;
  std::string text(line);
  text.push_back('\n');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(m_Input, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

void ChildProcess::CloseInput() { CloseFd(m_Input); }

// Runs on the reader thread until the output ends, an error occurs or the destructor wakes it.
void ChildProcess::ReadOutput() {
  std::string partial;
  char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{m_Output, POLLIN, 0}, {m_WakeRead, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // The wake comes before the output, so once the destructor has asked for the end, whatever is
    // still in the pipe stays unread.
    if (fds[1].revents != 0) break;
    const ssize_t got = ::read(m_Output, buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    partial.append(buffer, static_cast<std::size_t>(got));
    std::size_t end;
    std::vector<std::string> complete;
    // Bytes after the last newline wait in partial for the next read: "ab\ncd" yields "ab" and
    // keeps "cd", and a following "e\n" completes "cde".
    while ((end = partial.find('\n')) != std::string::npos) {
      std::string line = partial.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      complete.push_back(std::move(line));
      partial.erase(0, end + 1);
    }
    if (complete.empty()) continue;
    std::lock_guard lock(m_Mutex);
    for (std::string& line : complete) m_Lines.push_back(std::move(line));
    m_Changed.notify_all();
  }
  std::lock_guard lock(m_Mutex);
  // A last line without a newline still counts. It is added under the same lock that sets
  // m_OutputEnded, so whoever sees the end also sees every line.
  if (!partial.empty()) m_Lines.push_back(partial);
  m_OutputEnded = true;
  m_Changed.notify_all();
}

// Only a match moves m_Cursor. With lines "a", "b", "c", finding "b" sets it to 2 and the next
// wait starts at "c"; a failed wait leaves it alone, so another pattern can still find the lines
// passed over.
std::optional<std::string> ChildProcess::WaitForLine(const std::regex& pattern, Deadline deadline) {
  std::unique_lock lock(m_Mutex);
  std::size_t next = m_Cursor;
  for (;;) {
    for (; next < m_Lines.size(); ++next) {
      if (std::regex_search(m_Lines[next], pattern)) {
        m_Cursor = next + 1;
        return m_Lines[next];
      }
    }
    // Tested after the scan, so lines that came together with the end are still searched.
    if (m_OutputEnded) return std::nullopt;
    // A line may arrive just as the time runs out. Then next is below the size, and the loop scans
    // once more before giving up.
    if (m_Changed.wait_until(lock, deadline) == std::cv_status::timeout && next == m_Lines.size()) {
      return std::nullopt;
    }
  }
}

// Hands out a copy, since the reader may add lines and move the vector's storage at any moment.
std::vector<std::string> ChildProcess::Lines() const {
  std::lock_guard lock(m_Mutex);
  return m_Lines;
}

// Searches from the first line, whatever m_Cursor says, and does not move it.
bool ChildProcess::SawLine(const std::regex& pattern) const {
  std::lock_guard lock(m_Mutex);
  for (const std::string& line : m_Lines) {
    if (std::regex_search(line, pattern)) return true;
  }
  return false;
}

bool ChildProcess::OutputEnded() const {
  std::lock_guard lock(m_Mutex);
  return m_OutputEnded;
}

bool ChildProcess::Signal(int signal) {
  // Until it is reaped the pid stays this process's, even as a zombie.
  if (!Started() || m_ExitStatus) return false;
  return ::kill(m_Pid, signal) == 0;
}

// Returns true once the status is known, including on later calls, and false for a process that
// never started or, without blocking, still runs.
bool ChildProcess::Reap(bool block) {
  if (!Started() || m_ExitStatus) return Started();
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(m_Pid, &status, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done != m_Pid) return false;
  // Exit code 3 stays 3; a process ended by SIGKILL (9) gives 137.
  m_ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

// Only sends the signal; both callers follow it with Reap(true) to collect the status.
void ChildProcess::Kill() {
  if (Started() && !m_ExitStatus) ::kill(m_Pid, SIGKILL);
}

// Reaps before looking at the clock, so a process already gone is reported even when the deadline
// has passed.
std::optional<int> ChildProcess::WaitExit(Deadline deadline) {
  if (!Started()) return std::nullopt;
  while (!Reap(false)) {
    const int wait = MillisecondsUntil(deadline);
    if (wait == 0) break;
    // A pid descriptor becomes readable when its process ends, so poll returns then and not at the
    // deadline.
    if (m_PidFd >= 0) {
      pollfd fd = {m_PidFd, POLLIN, 0};
      ::poll(&fd, 1, wait);
    } else {
      // Without a pid descriptor the output's end is the next best sign.
      std::unique_lock lock(m_Mutex);
      // Capped at 20 ms because an exit need not notify m_Changed, for instance while another
      // process holds the output open.
      m_Changed.wait_until(lock, std::min(deadline, In(std::chrono::milliseconds(20))));
    }
  }
  // Nothing is returned here, yet Reap has stored the status, so ExitStatus() has a value
  // afterwards.
  if (!m_ExitStatus) {
    Kill();
    Reap(true);
    return std::nullopt;
  }
  // What it printed last is read before the caller looks at the lines.
  std::unique_lock lock(m_Mutex);
  // Allows at least 2 seconds even when the deadline is nearer, and stays bounded because another
  // process may keep the output open. The status is returned either way.
  m_Changed.wait_until(lock, std::max(deadline, In(std::chrono::seconds(2))), [this] { return m_OutputEnded; });
  return m_ExitStatus;
}

ProcessFolder::ProcessFolder(const std::string& name) : ProcessFolder(name, ZX_BUNDLED_DATA_DIR) {}

ProcessFolder::ProcessFolder(const std::string& name, const std::filesystem::path& data) {
  std::string test = "notest";
  if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    test = std::string(info->test_suite_name()) + "." + info->name();
  }
  // The pid keeps suites running at the same time apart, and the name separates several folders
  // within one test.
  std::string leaf = "zx_netsuite_" + std::to_string(::getpid()) + "_" + test + "_" + name;
  // A parameterized test's name contains slashes, which would add directory levels: "A/B.C/0"
  // becomes "A_B.C_0".
  for (char& c : leaf) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') c = '_';
  }
  m_Folder = std::filesystem::temp_directory_path() / leaf;
  std::error_code error;
  std::filesystem::remove_all(m_Folder, error);
  std::filesystem::create_directories(m_Folder, error);
  std::filesystem::copy(data, GameDir(), std::filesystem::copy_options::recursive, error);
  // Leaves m_Ready false, so a test can stop at Ready() before it starts anything.
  if (error) return;
  // A fresh write directory: nothing of a run on the source tree carries over.
  std::filesystem::remove_all(WriteDir(), error);
  std::filesystem::create_directories(ProfilesDir(), error);
  std::filesystem::create_directories(RuntimeDir(), error);
  // The XDG base directory specification wants the runtime directory open to its owner alone, mode
  // 0700.
  std::filesystem::permissions(RuntimeDir(), std::filesystem::perms::owner_all, error);
  m_Ready = !error;
}

// Declare the folder before the process that runs in it, so that the process is destroyed, and
// thereby ended, first.
ProcessFolder::~ProcessFolder() {
  if (::testing::Test::HasFailure()) return;
  std::error_code error;
  std::filesystem::remove_all(m_Folder, error);
}

// The caller may still add to the returned options before starting a process with them.
ChildProcess::Options ProcessFolder::Command(const std::filesystem::path& program,
                                             const std::vector<std::string>& args) const {
  ChildProcess::Options options;
  options.argv.push_back(program.string());
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  options.workingDirectory = GameDir();
  options.environment.push_back("XDG_RUNTIME_DIR=" + RuntimeDir().string());
  options.stderrFile = StderrFile();
  return options;
}

std::optional<std::uint16_t> WaitListeningPort(ChildProcess& child, Deadline deadline) {
  // At most five digits keeps stoul from overflowing; the range check below then turns away 0 and
  // 65536 to 99999.
  static const std::regex listening("^LISTENING ([0-9]{1,5})$");
  const std::optional<std::string> line = child.WaitForLine(listening, deadline);
  if (!line) return std::nullopt;
  std::smatch match;
  // WaitForLine returns only the text, so the line is matched again to get at the digits.
  if (!std::regex_search(*line, match, listening)) return std::nullopt;
  const unsigned long port = std::stoul(match[1].str());
  if (port == 0 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

// A file that cannot be opened gives no lines, just like an empty one. "a\r\nb" gives "a" and "b",
// the last line needing no newline.
std::vector<std::string> ReadFileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace netsuite
