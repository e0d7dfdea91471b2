/*
 * Makes a mutex shared between processes out of a lock file whose name is derived from the mutex
 * name. The service opens the file and tries flock without waiting; the returned handle owns the
 * descriptor, and the lock lasts until that is closed, at the latest when the process ends. The
 * file stays on disk, so its existence alone does not mean the mutex is held.
 */
#include "platform/os/named_mutex.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace os {
namespace {

// Long names are cut so the file name stays well inside NAME_MAX.
constexpr size_t kMaxMutexNameBytes = 60;

// Sole owner of the descriptor; a copy would close it twice.
class LockFileMutex final : public NamedMutex {
 public:
  explicit LockFileMutex(int fd) : fd_(fd) {}
  ~LockFileMutex() override { close(fd_); }  // closing drops the lock
  LockFileMutex(const LockFileMutex&) = delete;
  LockFileMutex& operator=(const LockFileMutex&) = delete;

 private:
  int fd_;
};

bool IsPlainNameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

std::string DefaultLockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute path is accepted; an unset, empty or relative value falls back to /tmp.
  if (runtime != nullptr && runtime[0] == '/') return runtime;
  return "/tmp";
}

}  // namespace

std::string MutexLockFileName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Cut before escaping: 60 bytes grow to at most 180, or 194 with prefix and suffix. Names that
  // agree in their first 60 bytes share one lock.
  if (name.size() > kMaxMutexNameBytes) name = name.substr(0, kMaxMutexNameBytes);
  std::string file = "zephyrix-";
  for (char ch : name) {
    // Unsigned, so that bytes above 127 give a shift result from 0 to 15. A backslash (0x5C)
    // becomes %5C, and "%" itself becomes %25, which keeps escaped and literal text apart.
    const auto c = static_cast<unsigned char>(ch);
    if (IsPlainNameByte(c)) {
      file += ch;
      continue;
    }
    file += '%';
    file += kHex[c >> 4];
    file += kHex[c & 0xF];
  }
  return file + ".lock";
}

LockFileMutexService::LockFileMutexService() : folder_(DefaultLockFolder()) {}

LockFileMutexService::LockFileMutexService(std::string folder) : folder_(std::move(folder)) {}

MutexResult LockFileMutexService::CreateNamedMutex(std::string_view name) {
  const std::string path = folder_ + "/" + MutexLockFileName(name);
  // O_NOFOLLOW: the folder may be shared (/tmp); a planted link must not
  // make us create or lock some other file.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // ELOOP is what O_NOFOLLOW yields for a link, and it is reported as denied access.
    const bool denied = errno == EACCES || errno == EPERM || errno == ELOOP;
    return {denied ? MutexStatus::kAccessDenied : MutexStatus::kFailed, nullptr};
  }
  auto handle = std::make_unique<LockFileMutex>(fd);
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return {MutexStatus::kCreated, std::move(handle)};
  // This handle is open but holds no lock. Closing it leaves the holder's lock alone, since flock
  // belongs to each separate open of the file.
  if (errno == EWOULDBLOCK) return {MutexStatus::kAlreadyExists, std::move(handle)};
  return {MutexStatus::kFailed, nullptr};
}

}  // namespace os
