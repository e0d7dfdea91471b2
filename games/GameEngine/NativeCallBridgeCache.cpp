// The type cache: the class list with each class's direct bases, so a later
// run skips the enumeration. The file is outside input like any other: every
// count and text is bounded, and each record must agree with the
// debug-information source, or the whole file is ignored and rebuilt.

#include <string>
#include <unordered_set>
#include <vector>

#include "games/GameEngine/NativeCallBridge.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace {

constexpr int32_t kMaxCachedClasses = 1 << 16;
constexpr int32_t kMaxCachedBases = 64;
constexpr uint64_t kMaxCacheFileBytes = uint64_t{8} << 20;
constexpr size_t kMaxCachePlainBytes = size_t{32} << 20;

bool ReadCacheFile(const char* path, std::vector<uint8_t>& bytes) {
  fs::file in;
  if (!in.open(path, fs::kModeRead)) return false;
  const uint64_t length = in.length();
  if (length == 0 || length > kMaxCacheFileBytes) return false;
  bytes.resize(static_cast<size_t>(length));
  return in.read(bytes.data(), bytes.size()) == bytes.size();
}

bool ReadCachedText(fs::ifile& in, std::string& text) {
  in >> text;
  return in.good() && !text.empty() && text.size() <= NativeCallBridge::kMaxNameLength;
}

bool ReadCachedClass(fs::ifile& in, DebugClassInfo& info) {
  int32_t baseCount = 0;
  if (!ReadCachedText(in, info.name)) return false;
  in >> baseCount;
  if (in.failed() || baseCount < 0 || baseCount > kMaxCachedBases) return false;
  for (int32_t i = 0; i < baseCount; ++i) {
    DebugBaseInfo base;
    if (!ReadCachedText(in, base.name)) return false;
    in >> base.offset;
    if (in.failed()) return false;
    info.bases.push_back(std::move(base));
  }
  return true;
}

}  // namespace

bool NativeCallBridge::ReadTypeCache() {
  std::vector<uint8_t> bytes;
  if (!ReadCacheFile(kCachePath, bytes)) return false;
  fs::izipped_buffer_file in(bytes.data(), bytes.size(), kMaxCachePlainBytes);
  int32_t stampLow = 0;
  int32_t stampHigh = 0;
  int32_t count = 0;
  in >> stampLow >> stampHigh >> count;
  const uint64_t stamp = static_cast<uint64_t>(static_cast<uint32_t>(stampLow)) |
                         (static_cast<uint64_t>(static_cast<uint32_t>(stampHigh)) << 32);
  if (in.failed() || stamp != source_->GetStamp() || count < 0 || count > kMaxCachedClasses) return false;

  // The whole file is checked before any of it is taken.
  std::vector<DebugClassInfo> cached;
  std::unordered_set<std::string> names;
  std::vector<DebugBaseInfo> expected;
  for (int32_t i = 0; i < count; ++i) {
    DebugClassInfo info;
    if (!ReadCachedClass(in, info) || !IsListedClassName(info.name) || !names.insert(info.name).second) return false;
    if (!source_->GetClassBases(info.name, expected) || expected != info.bases) return false;
    cached.push_back(std::move(info));
  }
  // A listed base left out of the file would cut its members and functions
  // off every class built on it.
  for (const DebugClassInfo& info : cached) {
    for (const DebugBaseInfo& base : info.bases) {
      if (names.count(base.name) == 0 && IsListedClassName(base.name) && source_->GetClassBases(base.name, expected)) {
        return false;
      }
    }
  }
  for (const DebugClassInfo& info : cached) AddClass(info.name, info.bases);
  return true;
}

void NativeCallBridge::WriteTypeCache() const {
  std::vector<uint8_t> packed;
  fs::izipped_buffer_file out(packed);
  const uint64_t stamp = source_->GetStamp();
  out << static_cast<int32_t>(static_cast<uint32_t>(stamp & 0xffffffffu))
      << static_cast<int32_t>(static_cast<uint32_t>(stamp >> 32)) << static_cast<int32_t>(classes_.size());
  for (const auto& entry : classes_) {
    out << entry->name << static_cast<int32_t>(entry->baseNames.size());
    for (size_t i = 0; i < entry->baseNames.size(); ++i) out << entry->baseNames[i] << entry->baseOffsets[i];
  }
  if (out.failed() || !out.close()) return;
  // The cache only saves time: a file that cannot be written is skipped.
  fs::file file;
  if (!file.open(kCachePath, fs::kModeWrite)) return;
  if (file.write(packed.data(), packed.size()) != packed.size()) {
    file.abandon();
    return;
  }
  file.close();
}
