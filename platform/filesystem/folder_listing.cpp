// Folder listings kept between case-blind lookups. A level load asks for
// thousands of names no source has (sound variants probed digit by digit,
// effect files tried bare and under "Data/Fx/"), and each of them falls through
// to the working directory, so without this every miss read the whole of it.
//
// A listing is keyed by the folder's identity, not its path, so "." stays
// right across a change of directory. It is trusted while the folder's
// modification and change times are what they were when it was read.
// The kernel stamps a change with its coarse clock, so a folder modified in
// the same tick as it was read may change again without its time moving. A
// listing is kept only when that clock had already passed the folder's time
// when it was read: every later change then stamps a later time. Otherwise it
// is used once and read again next time, which lasts one tick of the clock (a
// few milliseconds), not a fixed margin, so folders a moment old (a copy just
// made, a save just written) are kept almost at once. Our own writes drop every
// listing outright.

#include "platform/filesystem/vfs_internal.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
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

// Walks remembered at once are bounded the same way.
constexpr size_t kMaxWalks = 16384;

struct ListingCache {
  std::mutex lock;
  std::unordered_map<FolderId, Listing, FolderIdHash> listings;
  std::unordered_map<std::string, RememberedWalk> walks;
  uint64_t reads = 0;
  uint64_t walks_remembered = 0;
};

// Never destroyed: lookups may still run from exit handlers.
ListingCache& cache() {
  static ListingCache* c = new ListingCache;
  return *c;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether the folder may still change without its modification time moving:
// the coarse clock, read before the listing, has not yet passed that time. A
// file system that keeps whole seconds only (some keep two) is not trusted
// until two whole seconds have passed.
bool modified_too_recently(const timespec& modified) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  if (modified.tv_nsec == 0) return now.tv_sec < modified.tv_sec + 2;
  return now.tv_sec < modified.tv_sec || (now.tv_sec == modified.tv_sec && now.tv_nsec <= modified.tv_nsec);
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

void stamp_folder(const std::string& folder, const struct stat& st, bool kept, FolderStamp* stamp) {
  if (stamp == nullptr) return;
  stamp->path = folder;
  stamp->device = st.st_dev;
  stamp->inode = st.st_ino;
  stamp->changed = st.st_ctim;
  stamp->modified = st.st_mtim;
  stamp->kept = kept;
}

bool unchanged(const FolderStamp& stamp) {
  struct stat st {};
  return ::stat(stamp.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == stamp.device &&
         st.st_ino == stamp.inode && same_time(st.st_ctim, stamp.changed) && same_time(st.st_mtim, stamp.modified);
}

}  // namespace

std::optional<std::string> listed_entry_ci(const std::string& folder, std::string_view name, FolderStamp* stamp) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  ListingCache& c = cache();
  std::lock_guard guard(c.lock);
  const FolderId id{st.st_dev, st.st_ino};
  const auto it = c.listings.find(id);
  if (it != c.listings.end() && same_time(it->second.changed, st.st_ctim) &&
      same_time(it->second.modified, st.st_mtim)) {
    stamp_folder(folder, st, true, stamp);
    return lookup(it->second, name);
  }
  if (it != c.listings.end()) c.listings.erase(it);
  Listing fresh;
  fresh.changed = st.st_ctim;
  fresh.modified = st.st_mtim;
  const bool keep = !modified_too_recently(st.st_mtim);
  ++c.reads;
  if (!read_listing(folder, fresh)) return std::nullopt;
  std::optional<std::string> found = lookup(fresh, name);
  stamp_folder(folder, st, keep, stamp);
  if (!keep) return found;
  if (c.listings.size() >= kMaxListings) c.listings.clear();
  c.listings.emplace(id, std::move(fresh));
  return found;
}

std::optional<std::optional<std::string>> recall_walk(const std::string& key) {
  ListingCache& c = cache();
  std::lock_guard guard(c.lock);
  const auto it = c.walks.find(key);
  if (it == c.walks.end()) return std::nullopt;
  const RememberedWalk& walk = it->second;
  bool holds = std::all_of(walk.consulted.begin(), walk.consulted.end(), unchanged);
  // A step taken under its exact spelling stays taken while the path through
  // it resolves; the folders whose listings chose the other steps are above.
  struct stat st {};
  if (holds && walk.found) holds = ::stat(walk.found->c_str(), &st) == 0;
  if (!holds) {
    c.walks.erase(it);
    return std::nullopt;
  }
  return walk.found;
}

void remember_walk(const std::string& key, RememberedWalk walk) {
  ListingCache& c = cache();
  std::lock_guard guard(c.lock);
  ++c.walks_remembered;
  if (c.walks.size() >= kMaxWalks) c.walks.clear();
  c.walks.insert_or_assign(key, std::move(walk));
}

void forget_listings() {
  ListingCache& c = cache();
  std::lock_guard guard(c.lock);
  c.listings.clear();
  c.walks.clear();
}

uint64_t listing_reads() {
  ListingCache& c = cache();
  std::lock_guard guard(c.lock);
  return c.reads;
}

uint64_t walks_remembered() {
  ListingCache& c = cache();
  std::lock_guard guard(c.lock);
  return c.walks_remembered;
}

}  // namespace fs::detail
