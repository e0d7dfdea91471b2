#include "platform/filesystem/pak_archive.h"

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/vfs_internal.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs::detail {
namespace {

// Members are read whole; the recorded size only reserves this much up front,
// so a header that lies about its size cannot force a huge allocation.
constexpr uint64_t kPakReserveLimit = uint64_t{64} << 20;
constexpr size_t kPakReadChunk = 64 * 1024;
// Deflate gives at most about 1032 bytes for one packed byte; a member that
// claims more than that of what it takes in the archive is a bomb, whatever
// its method says, and a small archive must not cost gigabytes to read.
constexpr uint64_t kPakMaxRatio = 1032;

// Whether the member's size can come of the bytes it takes in the archive.
bool SizeFitsPacked(const zip_stat_t& st, uint64_t archive_bytes) {
  if ((st.valid & ZIP_STAT_COMP_SIZE) == 0 || (st.valid & ZIP_STAT_COMP_METHOD) == 0) return false;
  if (st.comp_size > archive_bytes) return false;
  if (st.comp_method == ZIP_CM_STORE) return st.size <= st.comp_size;
  return st.size / kPakMaxRatio <= st.comp_size;
}

// Members are read whole into memory. No file of the game comes near these
// sizes; a member or an archive that claims more is a zip bomb or a broken
// archive, and its members stay out of the index rather than being inflated.
PakLimits g_PakLimits;

}  // namespace

PakLimits get_pak_limits() { return g_PakLimits; }
void set_pak_limits(const PakLimits& limits) { g_PakLimits = limits; }

std::unique_ptr<PakArchive> PakArchive::open(const std::string& os_path) {
  std::unique_ptr<PakArchive> archive(new PakArchive(os_path));
  if (!archive->load()) return nullptr;
  return archive;
}

PakArchive::~PakArchive() { close_archive(); }

void PakArchive::close_archive() {
  if (zip_ != nullptr) zip_discard(zip_);
  zip_ = nullptr;
  index_.clear();
}

bool PakArchive::load() {
  int error = 0;
  zip_ = zip_open(path_.c_str(), ZIP_RDONLY, &error);
  if (zip_ == nullptr) return false;
  const zip_int64_t count = zip_get_num_entries(zip_, 0);
  std::error_code size_error;
  const uint64_t archive_bytes = std::filesystem::file_size(path_, size_error);
  if (size_error) {
    close_archive();
    return false;
  }
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    if ((st.valid & ZIP_STAT_NAME) == 0 || (st.valid & ZIP_STAT_SIZE) == 0) continue;
    std::string name(st.name);
    if (name.empty() || name.back() == '/') continue;  // folder records
    const std::string normal = path_normalize(name);
    // A member named "../x" can never be asked for; keep it out of searches too.
    if (normal.empty() || normal == ".." || normal.rfind("../", 0) == 0) continue;
    if (st.size > g_PakLimits.member) {
      CrashLogWarning("[pak] %s: member %.200s claims %llu bytes, more than a member may hold; left out\n",
                      path_.c_str(), normal.c_str(), static_cast<unsigned long long>(st.size));
      continue;
    }
    if (!SizeFitsPacked(st, archive_bytes)) {
      CrashLogWarning("[pak] %s: member %.200s claims %llu bytes, more than its packed bytes can hold; left out\n",
                      path_.c_str(), normal.c_str(), static_cast<unsigned long long>(st.size));
      continue;
    }
    if (st.size > g_PakLimits.total - total) {
      CrashLogWarning("[pak] %s: members beyond %.200s would hold more than an archive may; left out\n", path_.c_str(),
                      normal.c_str());
      break;
    }
    total += st.size;
    // The first of two names that differ only in case wins.
    index_.try_emplace(ascii_lower(normal), Entry{static_cast<uint64_t>(i), st.size, normal});
  }
  return true;
}

bool PakArchive::reload() {
  close_archive();
  return load();
}

const PakArchive::Entry* PakArchive::find(const std::string& key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &it->second;
}

bool PakArchive::read(const Entry& entry, std::vector<uint8_t>& out) const {
  out.clear();
  if (zip_ == nullptr) return false;
  zip_file_t* member = zip_fopen_index(zip_, entry.index, 0);
  if (member == nullptr) return false;
  out.reserve(static_cast<size_t>(std::min(entry.size, kPakReserveLimit)));
  bool ok = true;
  while (out.size() < entry.size) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kPakReadChunk, entry.size - out.size()));
    const size_t at = out.size();
    out.resize(at + want);
    const zip_int64_t got = zip_fread(member, out.data() + at, want);
    if (got <= 0) {
      ok = false;
      break;
    }
    out.resize(at + static_cast<size_t>(got));
  }
  // One more read at the end makes libzip check the member's checksum.
  uint8_t probe = 0;
  if (ok && zip_fread(member, &probe, 1) != 0) ok = false;
  zip_fclose(member);
  if (!ok) out.clear();
  return ok;
}

}  // namespace fs::detail
