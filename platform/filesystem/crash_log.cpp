#include "platform/filesystem/crash_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using fs::crashlog::Severity;

// A sink that also hears what each text is; the public one ignores it.
using TaggedSink = std::function<void(Severity, std::string_view)>;

// A line seen in this second: how often it was written, and how often it
// came again since without being written.
struct FoldedLine {
  uint64_t written = 1;
  uint64_t repeats = 0;
};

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
  // The whole lines written in the current fold window, by severity and text,
  // in the order they first came (their summaries keep that order).
  std::map<std::pair<Severity, std::string>, FoldedLine> folded;
  std::vector<std::map<std::pair<Severity, std::string>, FoldedLine>::iterator> folded_order;
  std::chrono::steady_clock::time_point window_start{};
  // What this opening of the file and this process's terminal took, and the
  // lines each had to leave out past its budget.
  uint64_t run_file_bytes = 0;
  uint64_t file_dropped = 0;
  uint64_t terminal_bytes = 0;
  uint64_t terminal_dropped = 0;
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

void rotate_locked(CrashLogState& s) {
  std::fclose(s.file);
  s.file = nullptr;
  const std::string old_path = s.path + ".old";
  std::rename(s.path.c_str(), old_path.c_str());
  s.refused = false;
  open_file_locked(s);
}

// The log is appended across runs: past its size it moves to "<path>.old"
// (replacing the one before), so the newest lines are kept and the two files
// together stay bounded. A run takes at most half a file, and starts a new one
// when its lines might not fit, so its first lines (the diagnostics that
// explain the rest) never rotate away under its own flood.
void open_for_run_locked(CrashLogState& s) {
  if (!open_file_locked(s)) return;
  s.run_file_bytes = 0;
  s.file_dropped = 0;
  if (s.file_bytes > fs::crashlog::kMaxFileBytes - fs::crashlog::kMaxRunBytes) rotate_locked(s);
}

void rotate_if_full_locked(CrashLogState& s, size_t adding) {
  if (s.file_bytes + adding <= fs::crashlog::kMaxFileBytes) return;
  rotate_locked(s);
}

std::FILE* terminal_locked(const CrashLogState& s) { return s.terminal != nullptr ? s.terminal : stderr; }

// Past its budget a sink keeps what the run's user must see: details stop a
// reserve short of it, so the stages and warnings of a flooded run (its end
// among them) still get through.
bool within_budget(uint64_t used, size_t adding, uint64_t budget, Severity severity) {
  const uint64_t limit = severity == Severity::kDetail ? budget - fs::crashlog::kBudgetReserveBytes : budget;
  return used + adding <= limit;
}

// False when the run's share of the file has no room for the text.
bool write_file_locked(CrashLogState& s, Severity severity, const std::string& text) {
  if (s.file == nullptr) open_for_run_locked(s);
  if (s.file == nullptr) return true;
  if (!within_budget(s.run_file_bytes, text.size(), fs::crashlog::kMaxRunBytes, severity)) {
    ++s.file_dropped;
    return false;
  }
  rotate_if_full_locked(s, text.size());
  if (s.file == nullptr) return true;
  std::fwrite(text.data(), 1, text.size(), s.file);
  // The log exists to be read after a crash: nothing may wait in a buffer.
  std::fflush(s.file);
  s.file_bytes += text.size();
  s.run_file_bytes += text.size();
  return true;
}

void write_terminal_locked(CrashLogState& s, Severity severity, const std::string& text) {
  if (!within_budget(s.terminal_bytes, text.size(), fs::crashlog::kMaxTerminalBytes, severity)) {
    if (s.terminal_dropped++ == 0) {
      const std::string note = "[log] the terminal shows no more details or warnings of this run; the log file keeps them\n";
      std::fwrite(note.data(), 1, note.size(), terminal_locked(s));
      s.terminal_bytes += note.size();
    }
    return;
  }
  std::fwrite(text.data(), 1, text.size(), terminal_locked(s));
  s.terminal_bytes += text.size();
}

void emit_locked(CrashLogState& s, Severity severity, std::string_view raw) {
  if (s.path.empty()) {
    write_terminal_locked(s, severity, std::string(raw));
    return;
  }
  const std::string text = printable(raw);
  const bool kept = write_file_locked(s, severity, text);
  // The headless game has no window to show trouble in: whoever runs it
  // reads it on the terminal. The game's chatter stays in the file, where
  // it would bury that trouble on the terminal. A verbose terminal shows
  // what the file keeps, within the file's own bounds.
  if (s.verbose) {
    if (kept) std::fwrite(text.data(), 1, text.size(), terminal_locked(s));
  } else if (severity != Severity::kDetail) {
    write_terminal_locked(s, severity, text);
  }
}

void flush_repeats_locked(CrashLogState& s) {
  const auto order = std::move(s.folded_order);
  s.folded_order.clear();
  for (const auto& entry : order) {
    if (entry->second.repeats == 0) continue;
    // The note names its line: on a terminal other output comes between.
    const std::string note =
        "[log] " + std::to_string(entry->second.repeats) + " more times: " + entry->first.second;
    emit_locked(s, entry->first.first, note);
  }
  s.folded.clear();
}

// A line that comes again and again (a per-frame complaint, or a dozen of them
// taking turns) is written at most twice a second and counted past that; only
// whole lines, since a line may be written in parts.
bool fold_locked(CrashLogState& s, Severity severity, std::string_view text) {
  const auto now = std::chrono::steady_clock::now();
  if (now - s.window_start >= fs::crashlog::kFoldWindow) {
    flush_repeats_locked(s);
    s.window_start = now;
  }
  auto key = std::make_pair(severity, std::string(text));
  if (auto it = s.folded.find(key); it != s.folded.end()) {
    // A line that comes twice (two refused joins) is read as it happens;
    // only past that does the count wait for the second's end.
    if (it->second.written < fs::crashlog::kWrittenPerFoldWindow) {
      ++it->second.written;
      return false;
    }
    ++it->second.repeats;
    return true;
  }
  // Past so many different lines a second the text is no repeat: written as is.
  if (s.folded.size() < fs::crashlog::kMaxFoldedLines) {
    s.folded_order.push_back(s.folded.emplace(std::move(key), FoldedLine{}).first);
  }
  return false;
}

void write_locked(CrashLogState& s, Severity severity, std::string_view text) {
  if (s.sink) {
    s.sink(severity, text);
    return;
  }
  const bool whole_line = !text.empty() && text.back() == '\n';
  if (whole_line && fold_locked(s, severity, text)) return;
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
  if (s.file != nullptr && s.file_dropped > 0) {
    const std::string note = "[log] " + std::to_string(s.file_dropped) +
                             " more lines of this run are not kept: the run filled its share of the log\n";
    std::fwrite(note.data(), 1, note.size(), s.file);
    s.file_bytes += note.size();
  }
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
