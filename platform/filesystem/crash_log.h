#pragma once
// The crash log of the file-system library: one process-wide text log that
// survives a crash (every write is flushed), plus the assertion lock.
//
// The file keeps every text. The terminal is for whoever runs the game: it
// shows what the caller marks as a stage of the run or as trouble the user
// must act on, and everything else only when asked to be verbose. The caller
// chooses by the function it calls, since only it knows what its line means.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Appends one printf-formatted text to the crash log: a detail, for the file
// (and a verbose terminal).
void CrashLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A stage of the run (a level loaded, the race started or finished): the file
// and the terminal.
void CrashLogStage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Trouble the user must act on (a missing level, a refused switch or file):
// the file and the terminal.
void CrashLogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends the text (shown on the terminal, like a warning) and ends the
// process through the exit handler.
void CrashExit(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Closes the log file; a later write opens it again.
void CrashClose();

namespace smart_assert {
// The process-wide assertion critical section (re-entrant, like the Windows one).
std::recursive_mutex& write_access_cs();
}

namespace fs::crashlog {

enum class Severity : uint8_t { kDetail, kStage, kWarning };

// Receives every text written to the log. An empty sink restores the file.
using Sink = std::function<void(std::string_view)>;
void set_sink(Sink sink);

// Verbose: the terminal shows every text, details too (the "-verbose" switch).
// Before the log has a file, every text goes to the terminal: there is
// nowhere else to keep it.
void set_verbose(bool verbose);
bool verbose();
// Where the terminal's copy goes; null restores standard error. For tests.
void set_terminal(std::FILE* terminal);

// Where the file sink writes; empty means standard error (before fs::init).
// The file is never opened through a link; past kMaxFileBytes it moves to
// "<path>.old" and a new one starts, and one opening of it (a run) writes at
// most kMaxRunBytes, so a flood cannot rotate the run's first lines away. A
// whole line that comes more than kWrittenPerFoldWindow times within
// kFoldWindow is counted past that, the count written once the window ends
// (or the log closes);
// the terminal shows at most kMaxTerminalBytes a process. Control bytes become
// "?" and a text is cut at kMaxTextBytes (the capture sink sees the texts as
// logged).
void set_path(const std::string& path);
std::string path();

// Called by CrashExit with the exit code. The default ends the process at once;
// a test installs one that records the call and returns.
using ExitHandler = void (*)(int code);
void set_exit_handler(ExitHandler handler);
inline constexpr int kCrashExitCode = 1;
inline constexpr uint64_t kMaxFileBytes = 1u << 20;
inline constexpr uint64_t kMaxRunBytes = kMaxFileBytes / 2;
inline constexpr uint64_t kMaxTerminalBytes = 256u << 10;
// What a budget keeps back from details for the stages and warnings.
inline constexpr uint64_t kBudgetReserveBytes = 64u << 10;
inline constexpr size_t kMaxFoldedLines = 256;
inline constexpr uint64_t kWrittenPerFoldWindow = 2;
inline constexpr std::chrono::seconds kFoldWindow{1};
inline constexpr size_t kMaxTextBytes = 2048;

// Opens an operating-system path for appending, refusing a link at its name
// (reported on standard error) and anything but a regular file; null then.
std::FILE* open_append(const std::string& os_path);

// Captures the log while alive, for tests that assert exact log text.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::string& text() const { return text_; }
  // What a quiet terminal would have shown: the stages and warnings only.
  const std::string& terminal_text() const { return terminal_; }
  // The text split at line feeds (a last line without a line feed included).
  std::vector<std::string> lines() const;
  void clear() {
    text_.clear();
    terminal_.clear();
  }

 private:
  std::string text_;
  std::string terminal_;
};

}  // namespace fs::crashlog
