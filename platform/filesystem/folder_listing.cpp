// Folder listings kept between case-blind lookups. A level load asks for
// thousands of names no source has (sound variants probed digit by digit,
// effect files tried bare and under "Data/Fx/"), and each of them falls through
// to the working directory, so without this every miss read the whole of it.
//
// A listing is keyed by the folder's identity, not its path, so "." stays
// right across a change of directory. It is trusted while the folder's
// modification and change times are what they were when it was read.
// Timestamps come from a coarse clock, so a folder modified just before it was
// read may change again without its time moving: such a listing is used once
// and read again next time, until the folder has been quiet for longer than
// the clock's step. Our own writes drop every listing outright.

#include "platform/filesystem/vfs_internal.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <mutex>
#include <unordered_map>

namespace fs::detail {
namespace {

struct FolderId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
  size_t operator()(const FolderId& id) const {
    return std::hash<uint64_t>()(static_cast<uint64_t>(id.inode) * 31u + static_cast<uint64_t>(id.device));
  }
};

struct Listing {
  timespec changed{};
  timespec modified{};
  // Folded name -> the first entry of that name in the order the folder lists them.
  std::unordered_map<std::string, std::string> by_folded;
};

// Listings of more folders than a game ever looks into are dropped wholesale
// rather than tracked one by one.
constexpr size_t kMaxListings = 4096;

struct ListingCache {
  std::mutex lock;
  std::unordered_map<FolderId, Listing, FolderIdHash> listings;
  uint64_t reads = 0;
};

// Never destroyed: lookups may still run from exit handlers.
ListingCache& cache() {
  static ListingCache* c = new ListingCache;
  return *c;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether the folder may still change without its modification time moving. A file system
// that keeps whole seconds only gets a margin of two of them.
bool modified_too_recently(const timespec& modified) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const int64_t margin_ns = modified.tv_nsec == 0 ? 2'000'000'000 : 100'000'000;
  const int64_t age_ns = (static_cast<int64_t>(now.tv_sec) - modified.tv_sec) * 1'000'000'000 +
                         (static_cast<int64_t>(now.tv_nsec) - modified.tv_nsec);
  return age_ns < margin_ns;
}

bool read_listing(const std::string& folder, Listing& out) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    out.by_folded.try_emplace(ascii_lower(name), name);
  }
  ::closedir(dir);
  return true;
}

std::optional<std::string> lookup(const Listing& listing, std::string_view name) {
  const auto it = listing.by_folded.find(ascii_lower(name));
  if (it == listing.by_folded.end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::optional<std::string> listed_entry_ci(const std::string& folder, std::string_view name) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  ListingCache& c = cache();
  std::lock_guard guard(c.lock);
  const FolderId id{st.st_dev, st.st_ino};
  const auto it = c.listings.find(id);
  if (it != c.listings.end() && same_time(it->second.changed, st.st_ctim) &&
      same_time(it->second.modified, st.st_mtim)) {
    return lookup(it->second, name);
  }
  if (it != c.listings.end()) c.listings.erase(it);
  Listing fresh;
  fresh.changed = st.st_ctim;
  fresh.modified = st.st_mtim;
  ++c.reads;
  if (!read_listing(folder, fresh)) return std::nullopt;
  std::optional<std::string> found = lookup(fresh, name);
  if (modified_too_recently(st.st_mtim)) return found;
  if (c.listings.size() >= kMaxListings) c.listings.clear();
  c.listings.emplace(id, std::move(fresh));
  return found;
}

void forget_listings() {
  ListingCache& c = cache();
  std::lock_guard guard(c.lock);
  c.listings.clear();
}

uint64_t listing_reads() {
  ListingCache& c = cache();
  std::lock_guard guard(c.lock);
  return c.reads;
}

}  // namespace fs::detail
