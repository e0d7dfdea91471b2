#pragma once
// Named mutexes. On Linux a named mutex is an exclusive advisory lock on a
// lock file named after the mutex, so it is released by the kernel however the
// process ends. The lock belongs to one open file description: a second
// handle of the same name, even in the same process, does not get it.

#include <memory>
#include <string>
#include <string_view>

namespace os {

enum class MutexStatus {
  kCreated,        // the mutex is ours
  kAlreadyExists,  // another holder has it; the handle is still open
  kAccessDenied,   // the mutex belongs to someone we may not open
  kFailed,
};

// Held while alive; destroying it releases the mutex.
class NamedMutex {
 public:
  virtual ~NamedMutex() = default;
};

struct MutexResult {
  MutexStatus status = MutexStatus::kFailed;
  std::unique_ptr<NamedMutex> handle;  // null on kAccessDenied and kFailed
};

class IMutexService {
 public:
  virtual ~IMutexService() = default;
  // Creates the mutex initially owned, or opens the existing one.
  virtual MutexResult CreateNamedMutex(std::string_view name) = 0;
};

// The lock file's name for a mutex name: every byte outside letters, digits,
// '-', '_' and '.' is written as '%' and two hex digits, so no name can reach
// outside the folder and two names never share a file.
std::string MutexLockFileName(std::string_view name);

// Lock files in `folder`; the default folder is $XDG_RUNTIME_DIR when it is an
// absolute path, else /tmp.
class LockFileMutexService final : public IMutexService {
 public:
  LockFileMutexService();
  explicit LockFileMutexService(std::string folder);
  MutexResult CreateNamedMutex(std::string_view name) override;

 private:
  std::string folder_;
};

}  // namespace os
