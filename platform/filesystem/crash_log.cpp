#include "platform/filesystem/crash_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

struct CrashLogState {
  std::mutex lock;
  fs::crashlog::Sink sink;
  std::string path;
  std::FILE* file = nullptr;
  fs::crashlog::ExitHandler exit_handler = nullptr;
};

CrashLogState& state() {
  static CrashLogState s;
  return s;
}

std::string format_text(const char* format, va_list args) {
  if (format == nullptr) return {};
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return {};
  std::string text(static_cast<size_t>(needed), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

void write_locked(CrashLogState& s, std::string_view text) {
  if (s.sink) {
    s.sink(text);
    return;
  }
  if (s.path.empty()) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    return;
  }
  if (s.file == nullptr) s.file = std::fopen(s.path.c_str(), "ab");
  if (s.file == nullptr) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), s.file);
  // The log exists to be read after a crash: nothing may wait in a buffer.
  std::fflush(s.file);
  // The headless game has no window to show trouble in: whoever runs it
  // reads the same lines on the terminal.
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void write(std::string_view text) {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  write_locked(s, text);
}

void close_locked(CrashLogState& s) {
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
}

}  // namespace

void CrashLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = format_text(format, args);
  va_end(args);
  write(text);
}

void CrashExit(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = format_text(format, args);
  va_end(args);
  write(text);

  fs::crashlog::ExitHandler handler;
  {
    CrashLogState& s = state();
    std::lock_guard guard(s.lock);
    handler = s.exit_handler;
    if (handler == nullptr) close_locked(s);
  }
  if (handler != nullptr) {
    handler(fs::crashlog::kCrashExitCode);
    return;
  }
  std::_Exit(fs::crashlog::kCrashExitCode);
}

void CrashClose() {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  close_locked(s);
}

namespace smart_assert {
std::recursive_mutex& write_access_cs() {
  static std::recursive_mutex cs;
  return cs;
}
}  // namespace smart_assert

namespace fs::crashlog {

void set_sink(Sink sink) {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  s.sink = std::move(sink);
}

void set_path(const std::string& new_path) {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  if (new_path == s.path) return;
  close_locked(s);
  s.path = new_path;
}

std::string path() {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  return s.path;
}

void set_exit_handler(ExitHandler handler) {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  s.exit_handler = handler;
}

Capture::Capture() {
  set_sink([this](std::string_view text) { text_.append(text); });
}

Capture::~Capture() { set_sink(nullptr); }

std::vector<std::string> Capture::lines() const {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text_.size()) {
    const size_t end = text_.find('\n', start);
    if (end == std::string::npos) {
      out.push_back(text_.substr(start));
      break;
    }
    out.push_back(text_.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace fs::crashlog
