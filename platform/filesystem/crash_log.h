#pragma once
// The crash log of the file-system library: one process-wide text log that
// survives a crash (every write is flushed), plus the assertion lock.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Appends one printf-formatted text to the crash log.
void CrashLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends the text and ends the process through the exit handler.
void CrashExit(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Closes the log file; a later write opens it again.
void CrashClose();

namespace smart_assert {
// The process-wide assertion critical section (re-entrant, like the Windows one).
std::recursive_mutex& write_access_cs();
}

namespace fs::crashlog {

// Receives every text written to the log. An empty sink restores the file.
using Sink = std::function<void(std::string_view)>;
void set_sink(Sink sink);

// Where the file sink writes; empty means standard error (before fs::init).
// The file is never opened through a link; past kMaxFileBytes it moves to
// "<path>.old" and a new one starts. A whole line repeated at once is counted
// and written once with its count; control bytes become "?" and a text is cut
// at kMaxTextBytes (the capture sink sees the texts as logged).
void set_path(const std::string& path);
std::string path();

// Called by CrashExit with the exit code. The default ends the process at once;
// a test installs one that records the call and returns.
using ExitHandler = void (*)(int code);
void set_exit_handler(ExitHandler handler);
inline constexpr int kCrashExitCode = 1;
inline constexpr uint64_t kMaxFileBytes = 1u << 20;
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
  // The text split at line feeds (a last line without a line feed included).
  std::vector<std::string> lines() const;
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace fs::crashlog
