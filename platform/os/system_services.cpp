/*
 * Answers the launcher's small system questions on Linux from environment variables, /proc and
 * system calls. The folder, disk and process classes keep no state, so each call reads the current
 * value; only the sticky-keys record and the message-box settings live in objects. Queries that
 * can fail return a bool and write their result only on success. Folder lookups accept absolute
 * values only and strip trailing slashes, and the OS version is parsed from the kernel's release
 * text.
 */
#include "platform/os/system_services.h"

#include <limits.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace os {
namespace {

// An XDG variable counts only when it holds an absolute path.
bool AbsoluteFromEnvironment(const char* variable, std::string* path) {
  const char* value = std::getenv(variable);
  // An empty value fails here too, since its first character is the terminator, so unset, empty
  // and relative values all send the caller to its fallback.
  if (value == nullptr || value[0] != '/') return false;
  *path = value;
  while (path->size() > 1 && path->back() == '/') path->pop_back();
  return true;
}

// A HOME of "/" becomes an empty prefix, so "Documents" gives "/Documents" and not "//Documents".
bool UnderHome(const char* relative, std::string* path) {
  std::string home;
  if (!AbsoluteFromEnvironment("HOME", &home)) return false;
  *path = (home == "/" ? std::string() : home) + "/" + relative;
  return true;
}

// Takes the first absolute entry and skips relative and empty ones: "share::/opt/data/:/usr/share"
// gives "/opt/data". Without a usable entry the default is written, so this never returns false.
bool FirstDataDir(std::string* path) {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string_view list = dirs != nullptr ? dirs : "";
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') {
      *path = std::string(entry);
      while (path->size() > 1 && path->back() == '/') path->pop_back();
      return true;
    }
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  *path = "/usr/local/share";
  return true;
}

bool ReadNumber(std::string_view* text, uint32_t* number) {
  uint64_t value = 0;
  size_t digits = 0;
  while (digits < text->size() && (*text)[digits] >= '0' && (*text)[digits] <= '9') {
    value = value * 10 + static_cast<uint64_t>((*text)[digits] - '0');
    // Checked after every digit, so value is at most UINT32_MAX before the next multiplication and
    // the 64-bit arithmetic cannot wrap, however long the digit run: 4294967295 passes, 4294967296
    // fails.
    if (value > UINT32_MAX) return false;
    ++digits;
  }
  if (digits == 0) return false;
  *number = static_cast<uint32_t>(value);
  text->remove_prefix(digits);
  return true;
}

const char* IconTag(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::kError: return "error";
    case MessageBoxIcon::kWarning: return "warning";
    case MessageBoxIcon::kNone: break;
  }
  return "message";
}

}  // namespace

bool InMemoryAccessibility::GetStickyKeys(StickyKeysRecord* record) {
  *record = record_;
  return true;
}

bool InMemoryAccessibility::SetStickyKeys(const StickyKeysRecord& record, bool /*save_to_profile*/) {
  record_ = record;
  return true;
}

HeadlessMessageBoxes::HeadlessMessageBoxes(std::FILE* out, MessageBoxAnswer ok_cancel_answer)
    : out_(out), ok_cancel_answer_(ok_cancel_answer) {}

MessageBoxAnswer HeadlessMessageBoxes::Show(std::string_view text, std::string_view caption,
                                            MessageBoxButtons buttons, MessageBoxIcon icon) {
  const MessageBoxAnswer answer = Answer(buttons);
  // A null stream silences the box, but the answer is still given.
  if (out_ != nullptr) {
    // Written as data, never as a format: the texts may come from settings.
    std::fprintf(out_, "[%s] %.*s: %.*s -> %s\n", IconTag(icon), static_cast<int>(caption.size()),
                 caption.data(), static_cast<int>(text.size()), text.data(),
                 answer == MessageBoxAnswer::kOk ? "OK" : "Cancel");
    std::fflush(out_);
  }
  return answer;
}

MessageBoxAnswer HeadlessMessageBoxes::ShowSaidOnTerminal(std::string_view /*text*/, std::string_view /*caption*/,
                                                          MessageBoxButtons buttons, MessageBoxIcon /*icon*/) {
  return Answer(buttons);
}

MessageBoxAnswer HeadlessMessageBoxes::Answer(MessageBoxButtons buttons) const {
  return buttons == MessageBoxButtons::kOk ? MessageBoxAnswer::kOk : ok_cancel_answer_;
}

MessageBoxAnswer MessageBoxAnswerFromEnvironment() {
  const char* value = std::getenv("ZEPHYRIX_MESSAGE_BOX_ANSWER");
  if (value != nullptr && strcasecmp(value, "cancel") == 0) return MessageBoxAnswer::kCancel;
  return MessageBoxAnswer::kOk;
}

bool XdgShellFolders::GetFolderPath(ShellFolder folder, std::string* path) {
  switch (folder) {
    case ShellFolder::kPersonal:
      return AbsoluteFromEnvironment("XDG_DOCUMENTS_DIR", path) || UnderHome("Documents", path);
    case ShellFolder::kDesktop:
      return AbsoluteFromEnvironment("XDG_DESKTOP_DIR", path) || UnderHome("Desktop", path);
    case ShellFolder::kLocalAppData:
      return AbsoluteFromEnvironment("XDG_DATA_HOME", path) || UnderHome(".local/share", path);
    case ShellFolder::kCommonAppData:
      return FirstDataDir(path);
    // The remaining ids, such as kWindows, fail and leave the path untouched.
    default:
      return false;
  }
}

bool StatvfsDiskSpace::GetFreeBytesAvailable(const std::string& directory, uint64_t* bytes) {
  struct statvfs info {};
  if (statvfs(directory.c_str(), &info) != 0) return false;
  const uint64_t blocks = info.f_bavail;
  // Block counts are in units of f_frsize; f_bsize steps in only when that is zero. The product
  // below is capped at UINT64_MAX instead of wrapping.
  const uint64_t block_size = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  *bytes = (block_size != 0 && blocks > UINT64_MAX / block_size) ? UINT64_MAX : blocks * block_size;
  return true;
}

bool LinuxProcess::GetModulePath(std::string* path) {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no terminator and cuts silently, so a result that fills the buffer may be
  // incomplete and is refused.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return false;
  path->assign(buffer, static_cast<size_t>(length));
  return true;
}

bool LinuxProcess::GetCurrentDirectory(std::string* path) {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return false;
  *path = buffer;
  return true;
}

bool LinuxProcess::SetCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

bool LinuxProcess::GetOsVersion(OsVersion* version) {
  struct utsname name {};
  if (uname(&name) != 0) return false;
  return ParseKernelRelease(name.release, version);
}

// Looks at the effective id, so a set-user-ID root program counts even when an ordinary user
// started it.
bool LinuxProcess::IsUserAnAdmin() { return geteuid() == 0; }

bool ParseKernelRelease(std::string_view release, OsVersion* version) {
  // Parsed into a local so that a failure at the second number, as in "6.x", leaves the caller's
  // version untouched. For "5.15.0" the first read takes 5, the dot is dropped, 15 is read and
  // ".0" is ignored.
  OsVersion parsed;
  if (!ReadNumber(&release, &parsed.major)) return false;
  if (release.empty() || release.front() != '.') return false;
  release.remove_prefix(1);
  if (!ReadNumber(&release, &parsed.minor)) return false;
  *version = parsed;
  return true;
}

}  // namespace os
