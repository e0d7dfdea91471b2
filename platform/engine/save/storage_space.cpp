#include "platform/engine/save/storage_space.h"

#include <sys/statvfs.h>

#include <limits>
#include <string>

#include "platform/engine/core/host_call_log.h"
#include "platform/filesystem/fs.h"

namespace {

uint64_t FreeBytesOf(const struct statvfs& info) {
  const uint64_t blocks = info.f_bavail;
  const uint64_t blockSize = info.f_frsize ? info.f_frsize : info.f_bsize;
  // Counted in 64 bits and saturated: a large disk must not read as a full one.
  if (blockSize && blocks > std::numeric_limits<uint64_t>::max() / blockSize) {
    return std::numeric_limits<uint64_t>::max();
  }
  return blocks * blockSize;
}

// The write directory may not exist yet: the nearest folder above it that
// does tells the same device's room.
uint64_t FreeBytesAt(std::string path) {
  for (;;) {
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) == 0) return FreeBytesOf(info);
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || path == "/") return 0;
    path = slash == 0 ? std::string("/") : path.substr(0, slash);
  }
}

class CStorageSpace final : public IStorageSpace {
 public:
  uint64_t GetFreeBytes() override {
    // Where a file written to the write directory would land; its folder is the one asked.
    const std::string probe = fs::full_path("out/space.probe");
    const size_t slash = probe.find_last_of('/');
    return slash == std::string::npos ? 0 : FreeBytesAt(slash == 0 ? std::string("/") : probe.substr(0, slash));
  }
  bool OpenDeleteSaveGameUtility() override {
    engine::HostCallLog().Add("StorageSpace::OpenDeleteSaveGameUtility");
    return false;
  }
};

IStorageSpace*& StorageSpaceOverride() {
  static IStorageSpace* fake = nullptr;
  return fake;
}

}  // namespace

namespace engine {

IStorageSpace& StorageSpace() {
  static CStorageSpace real;
  IStorageSpace* fake = StorageSpaceOverride();
  return fake ? *fake : real;
}

void SetStorageSpaceOverride(IStorageSpace* fake) { StorageSpaceOverride() = fake; }

}  // namespace engine
