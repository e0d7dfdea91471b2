#include "platform/filesystem/crash_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

using fs::crashlog::Severity;

// A sink that also hears what each text is; the public one ignores it.
using TaggedSink = std::function<void(Severity, std::string_view)>;

struct CrashLogState {
  std::mutex lock;
  TaggedSink sink;
  bool verbose = false;
  std::FILE* terminal = nullptr;  // null: standard error
  std::string path;
  std::FILE* file = nullptr;
  uint64_t file_bytes = 0;
  // The path would not open (a link, a folder): asked again only for a new path.
  bool refused = false;
  // The last whole line written, and how many times it came again since.
  std::string last_line;
  Severity last_severity = Severity::kDetail;
  uint64_t repeats = 0;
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

// What reaches the file and the terminal: a text quoted from a data file may
// carry control bytes (a carriage return, a terminal escape) and any length.
std::string printable(std::string_view text) {
  std::string out(text.substr(0, fs::crashlog::kMaxTextBytes));
  if (text.size() > fs::crashlog::kMaxTextBytes) out += text.back() == '\n' ? "...\n" : "...";
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7f) c = '?';
  }
  return out;
}

bool open_file_locked(CrashLogState& s) {
  if (s.refused) return false;
  s.file = fs::crashlog::open_append(s.path);
  s.refused = s.file == nullptr;
  if (s.file == nullptr) return false;
  struct stat st {};
  s.file_bytes = ::fstat(::fileno(s.file), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  return true;
}

// The log is appended across runs: past its size it moves to "<path>.old"
// (replacing the one before), so the newest lines are kept and the two files
// together stay bounded.
void rotate_if_full_locked(CrashLogState& s, size_t adding) {
  if (s.file_bytes + adding <= fs::crashlog::kMaxFileBytes) return;
  std::fclose(s.file);
  s.file = nullptr;
  const std::string old_path = s.path + ".old";
  std::rename(s.path.c_str(), old_path.c_str());
  open_file_locked(s);
}

std::FILE* terminal_locked(const CrashLogState& s) { return s.terminal != nullptr ? s.terminal : stderr; }

void emit_locked(CrashLogState& s, Severity severity, std::string_view raw) {
  if (s.path.empty()) {
    std::fwrite(raw.data(), 1, raw.size(), terminal_locked(s));
    return;
  }
  const std::string text = printable(raw);
  if (s.file == nullptr) open_file_locked(s);
  if (s.file != nullptr) rotate_if_full_locked(s, text.size());
  if (s.file != nullptr) {
    std::fwrite(text.data(), 1, text.size(), s.file);
    // The log exists to be read after a crash: nothing may wait in a buffer.
    std::fflush(s.file);
    s.file_bytes += text.size();
  }
  // The headless game has no window to show trouble in: whoever runs it
  // reads it on the terminal. The game's chatter stays in the file, where
  // it would bury that trouble on the terminal.
  if (s.verbose || severity != Severity::kDetail) std::fwrite(text.data(), 1, text.size(), terminal_locked(s));
}

void flush_repeats_locked(CrashLogState& s) {
  if (s.repeats == 0) return;
  // The note names its line: on a terminal other output comes between.
  const std::string note = "[log] " + std::to_string(s.repeats) + " more times: " + s.last_line;
  s.repeats = 0;
  emit_locked(s, s.last_severity, note);
}

void write_locked(CrashLogState& s, Severity severity, std::string_view text) {
  if (s.sink) {
    s.sink(severity, text);
    return;
  }
  // A line that comes again and again (a per-frame complaint) is counted, not
  // repeated; only whole lines, since a line may be written in parts.
  const bool whole_line = !text.empty() && text.back() == '\n';
  if (whole_line && !s.last_line.empty() && text == s.last_line && severity == s.last_severity) {
    ++s.repeats;
    return;
  }
  flush_repeats_locked(s);
  if (whole_line) {
    s.last_line.assign(text);
    s.last_severity = severity;
  } else {
    s.last_line.clear();
  }
  emit_locked(s, severity, text);
}

void write(Severity severity, std::string_view text) {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  write_locked(s, severity, text);
}

void write_formatted(Severity severity, const char* format, va_list args) {
  const std::string text = format_text(format, args);
  write(severity, text);
}

void set_tagged_sink(TaggedSink sink) {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  s.sink = std::move(sink);
}

void close_locked(CrashLogState& s) {
  flush_repeats_locked(s);
  s.last_line.clear();
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
}

}  // namespace

void CrashLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_formatted(Severity::kDetail, format, args);
  va_end(args);
}

void CrashLogStage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_formatted(Severity::kStage, format, args);
  va_end(args);
}

void CrashLogWarning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_formatted(Severity::kWarning, format, args);
  va_end(args);
}

void CrashExit(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_formatted(Severity::kWarning, format, args);
  va_end(args);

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

std::FILE* open_append(const std::string& os_path) {
  // A link planted at the name would append outside the write directory.
  const int fd = ::open(os_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == ELOOP) std::fprintf(stderr, "[log] %.300s is a link: nothing is written through it\n", os_path.c_str());
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* stream = ::fdopen(fd, "ab");
  if (stream == nullptr) ::close(fd);
  return stream;
}

void set_sink(Sink sink) {
  if (!sink) {
    set_tagged_sink(nullptr);
    return;
  }
  set_tagged_sink([sink = std::move(sink)](Severity, std::string_view text) { sink(text); });
}

void set_verbose(bool verbose) {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  s.verbose = verbose;
}

bool verbose() {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  return s.verbose;
}

void set_terminal(std::FILE* terminal) {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  s.terminal = terminal;
}

void set_path(const std::string& new_path) {
  CrashLogState& s = state();
  std::lock_guard guard(s.lock);
  if (new_path == s.path) return;
  close_locked(s);
  s.path = new_path;
  s.refused = false;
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
  set_tagged_sink([this](Severity severity, std::string_view text) {
    text_.append(text);
    if (severity != Severity::kDetail) terminal_.append(text);
  });
}

Capture::~Capture() { set_tagged_sink(nullptr); }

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
