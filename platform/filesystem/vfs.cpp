// The mount table and the write directory. Lookups run under one lock: the
// archive reader is not safe to share between threads.

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "platform/filesystem/pak_archive.h"
#include "platform/filesystem/vfs_internal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace stdfs = std::filesystem;

namespace fs {
namespace {

// One entry of the mount table. The resolved root identifies it, while given keeps the caller's
// own text so that rem_source can still match it when the path no longer resolves. For an archive,
// root is the path of the archive file itself.
struct MountedSource {
  std::string given;
  stdfs::path root;
  int type = 0;
  std::unique_ptr<detail::PakArchive> pak;  // null for a folder
};

// All state of the file system, guarded by lock. The resolve and found helpers take it by
// reference without locking, so their callers must already hold the lock.
struct VfsState {
  std::recursive_mutex lock;
  std::vector<MountedSource> sources;  // newest first
  std::optional<stdfs::path> write_dir;
  int write_mode = 0;
  std::string cache_dir;
  bool read_membuffer = false;
  std::map<handle, std::unique_ptr<file>> handles;
  handle next_handle = 1;
};

// Built on first use, which makes it usable from other static initialisers; the language makes
// that first construction thread-safe.
VfsState& vfs_state() {
  static VfsState s;
  return s;
}

enum class FoundKind { kNone, kDisk, kPak };

// The result of a lookup; kNone means not found. pak and entry point into the mount table and are
// set only for kPak. They hold only while the lock is held, since a refresh or an unmount destroys
// what they point to.
struct FoundFile {
  FoundKind kind = FoundKind::kNone;
  stdfs::path os_path;
  const detail::PakArchive* pak = nullptr;
  const detail::PakArchive::Entry* entry = nullptr;
  std::string root_path;
};

// The error_code form turns a missing or unreadable path into false instead of an exception. Links
// are followed.
bool is_regular_os_file(const stdfs::path& p) {
  std::error_code ec;
  return stdfs::is_regular_file(p, ec);
}

bool is_os_folder(const stdfs::path& p) {
  std::error_code ec;
  return stdfs::is_directory(p, ec);
}

std::string with_cache_dir(const VfsState& s, const std::string& path, int flags) {
  if ((flags & kFlagCache) == 0) return path;
  return s.cache_dir + "/" + path;
}

// Where the operating system's own lookup starts, the last resort of a read.
stdfs::path os_lookup_root(std::string_view path) {
  // Either slash counts as absolute: "\maps\a" starts at "/", while "maps/a" and an empty path
  // start at the working directory.
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ? stdfs::path("/") : stdfs::path(".");
}

FoundFile found_on_disk(const std::optional<stdfs::path>& p, const stdfs::path& root, const std::string& prefix) {
  if (!p || !is_regular_os_file(*p)) return {};
  FoundFile f;
  f.kind = FoundKind::kDisk;
  f.os_path = *p;
  // Works on the path text alone, without touching the disk. With root "/game/data", file
  // "/game/data/Maps/a.txt" and prefix "out/" it gives "out/Maps/a.txt", in the spelling found on
  // disk.
  f.root_path = prefix + p->lexically_relative(root).generic_string();
  return f;
}

// Anyone may plant a file in the write directory: a link there (to a file or
// to a folder on the way) is never read through, as it is never written
// through. Links the player named himself are trusted (fs::trust_folder_link).
FoundFile found_in_write_dir(const VfsState& s, std::span<const std::string> parts) {
  // Callers check first that write_dir is set; it is dereferenced here without a test.
  const std::optional<stdfs::path> p = detail::find_ci(*s.write_dir, parts);
  if (!p || detail::link_below(*s.write_dir, *p, detail::LinkUse::kRead)) return {};
  return found_on_disk(p, *s.write_dir, "out/");
}

// Finds the file a read of path gets; the first match wins. A path under "out/" looks in the write
// directory and nowhere else. Other paths try the mounted sources from newest to oldest, then the
// operating system's own lookup, and last the write directory for the few names that
// is_read_back_name admits.
FoundFile resolve_read(const VfsState& s, const std::string& path, int flags) {
  const std::string text = with_cache_dir(s, path, flags);
  const std::optional<detail::VirtualPath> vp = detail::parse_virtual(text);
  if (!vp || vp->parts.empty()) return {};
  if (vp->out) {
    return s.write_dir ? found_in_write_dir(s, vp->parts) : FoundFile{};
  }
  std::string key;  // the archives' name for it, made at the first archive
  for (const MountedSource& src : s.sources) {
    if (src.pak == nullptr) {
      FoundFile f = found_on_disk(detail::find_ci(src.root, vp->parts), src.root, "");
      if (f.kind != FoundKind::kNone) return f;
      continue;
    }
    // The parts are not empty at this point, so an empty key can only mean it has not been made
    // yet.
    if (key.empty()) key = detail::ascii_lower(detail::join_parts(vp->parts));
    if (const detail::PakArchive::Entry* e = src.pak->find(key)) {
      // os_path is the archive's path with the member name appended. It serves for display, as in
      // full_path, and no system call can open it.
      return FoundFile{FoundKind::kPak, src.root / e->name, src.pak.get(), e, e->name};
    }
  }
  const stdfs::path os_root = os_lookup_root(text);
  FoundFile installed = found_on_disk(detail::find_ci(os_root, vp->parts), os_root, os_root == "/" ? "/" : "");
  // Past "out/" the write directory answers only for what the game itself
  // reads back from it, and only where nothing installed has the name.
  if (installed.kind != FoundKind::kNone || !s.write_dir || !detail::is_read_back_name(vp->parts)) return installed;
  return found_in_write_dir(s, vp->parts);
}

// The operating-system path a write of path goes to, inside the write
// directory; parent folders are made when create is set.
std::optional<stdfs::path> resolve_write(const VfsState& s, const std::string& path, int flags, bool create) {
  if (!s.write_dir || (s.write_mode & kWriteModeEnabled) == 0) return std::nullopt;
  // Tested on the caller's text, before the cache folder is put in front: with kFlagCache, "/x"
  // would become the cache folder plus "//x" and no longer look absolute.
  if (detail::is_absolute_text(path)) return std::nullopt;
  const std::optional<detail::VirtualPath> vp = detail::parse_virtual(with_cache_dir(s, path, flags));
  // No parts would mean the write directory itself; refusing that keeps rem_dir from deleting it
  // whole.
  if (!vp || vp->parts.empty()) return std::nullopt;
  const std::span<const std::string> parents(vp->parts.data(), vp->parts.size() - 1);
  const std::optional<stdfs::path> folder =
      create ? detail::make_dirs_ci(*s.write_dir, parents) : detail::find_ci(*s.write_dir, parents);
  if (!folder) {
    if (create) return std::nullopt;
    // Nothing is created in this mode. The path still tells full_path where a write would land,
    // although its folders do not exist yet.
    return *s.write_dir / detail::join_parts(vp->parts);
  }
  // The folder is checked once it has been found or made, so that a link on the way does not lead
  // the write elsewhere.
  if (detail::link_below(*s.write_dir, *folder)) return std::nullopt;
  // Replacing a file keeps the spelling it already has on disk.
  std::optional<stdfs::path> existing = detail::find_ci(*folder, std::span(&vp->parts.back(), 1));
  if (existing) return existing;
  return *folder / vp->parts.back();
}

// Matches found by a search: lower-case path below the folder -> its spelling.
using SearchHits = std::map<std::string, std::string>;

// Adds the regular files of one folder whose name matches; the pattern sees the file name alone,
// never the folders before it. An error of the iterator ends the walk quietly with the hits so
// far, while a failed type check, kept in its own error code, skips just that entry.
template <typename Iterator>
void collect_folder_hits(const stdfs::path& folder, const std::string& pattern, SearchHits& hits) {
  std::error_code ec;
  Iterator it(folder, ec);
  for (; !ec && it != Iterator(); it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    if (!detail::wildcard_match(pattern, it->path().filename().string())) continue;
    const std::string below = it->path().lexically_relative(folder).generic_string();
    // try_emplace keeps the first spelling stored under a key, so the order in which the caller
    // visits the places decides which one is shown.
    hits.try_emplace(detail::ascii_lower(below), below);
  }
}

void collect_disk_hits(const std::optional<stdfs::path>& folder, const std::string& pattern, bool recursive,
                       SearchHits& hits) {
  if (!folder || !is_os_folder(*folder)) return;
  if (recursive) {
    collect_folder_hits<stdfs::recursive_directory_iterator>(*folder, pattern, hits);
  } else {
    collect_folder_hits<stdfs::directory_iterator>(*folder, pattern, hits);
  }
}

// Lists a folder of an archive as a range of its sorted index. The closing slash of the prefix
// keeps "maps2/x" out of a search in "maps". An empty folder key gives an empty prefix, which
// matches the whole archive.
void collect_pak_hits(const detail::PakArchive& pak, const std::string& folder_key, const std::string& pattern,
                      bool recursive, SearchHits& hits) {
  const std::string prefix = folder_key.empty() ? std::string() : folder_key + "/";
  const auto& entries = pak.entries();
  for (auto it = entries.lower_bound(prefix); it != entries.end(); ++it) {
    // The keys are sorted, so the first one without the prefix ends the range.
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    const std::string below_key = it->first.substr(prefix.size());
    // With folder "maps", the key "maps/a/b.txt" leaves "a/b.txt"; the slash shows that it lies
    // deeper, so only a recursive search takes it.
    if (!recursive && below_key.find('/') != std::string::npos) continue;
    // The stored name can be cut at the length of the lower-case prefix because lowering ASCII
    // letters does not change the length.
    const std::string below = it->second.name.substr(prefix.size());
    const size_t slash = below.rfind('/');
    if (!detail::wildcard_match(pattern, slash == std::string::npos ? below : below.substr(slash + 1))) continue;
    hits.try_emplace(below_key, below);
  }
}

}  // namespace

namespace detail {

// Fills out in one of two forms: the whole content in memory, or an open stream that the receiver
// must then close. Archive members always come in memory, whatever read_membuffer says.
bool open_for_read(const std::string& path, int flags, ReadOpen& out) {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  const FoundFile found = resolve_read(s, path, flags);
  if (found.kind == FoundKind::kPak) {
    if (!found.pak->read(*found.entry, out.memory)) return false;
    out.in_memory = true;
    out.length = out.memory.size();
    return true;
  }
  if (found.kind != FoundKind::kDisk) return false;
  std::FILE* stream = std::fopen(found.os_path.c_str(), "rb");
  if (stream == nullptr) return false;
  struct stat st {};
  // Asks the opened stream, not the path, so the type and the length belong to the very file that
  // will be read even if the name was replaced meanwhile.
  if (::fstat(::fileno(stream), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(stream);
    return false;
  }
  out.length = static_cast<uint64_t>(st.st_size);
  if (!s.read_membuffer) {
    out.stream = stream;
    return true;
  }
  out.memory.resize(static_cast<size_t>(out.length));
  const size_t got = std::fread(out.memory.data(), 1, out.memory.size(), stream);
  std::fclose(stream);
  // A file that shrank after its length was taken fails the open instead of leaving zero bytes at
  // the end.
  if (got != out.memory.size()) return false;
  out.in_memory = true;
  return true;
}

// Opens a new temporary file next to the target and hands over both names. The target itself is
// not touched here, so its old content stays readable while the new one is written.
bool open_for_write(const std::string& path, int flags, WriteOpen& out) {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  const std::optional<stdfs::path> target = resolve_write(s, path, flags, true);
  if (!target || is_os_folder(*target)) return false;
  std::string temp = target->string() + ".XXXXXX";
  // mkstemp writes the name it chose over the X's in temp, so from here on temp is the real path.
  const int fd = ::mkstemp(temp.data());
  // The folder has gained a name, and a listing taken earlier would not show it.
  detail::forget_listings();
  if (fd < 0) return false;
  out.stream = ::fdopen(fd, "wb");
  if (out.stream == nullptr) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  out.temp_path = std::move(temp);
  out.final_path = target->string();
  return true;
}

}  // namespace detail

// Starts from a clean state by way of shutdown, which also closes open handles, drops every mount
// and forgets trusted links. Sources and trusted links must therefore be set up after this call.
bool init(const std::string& write_dir, int write_mode, const std::string& cache_dir, bool read_membuffer,
          bool create_dirs) {
  shutdown();
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  s.write_mode = write_mode;
  s.cache_dir = cache_dir;
  s.read_membuffer = read_membuffer;
  s.write_dir = detail::resolve_os_path_ci(write_dir, create_dirs);
  if (!s.write_dir) return false;
  // The crash log lives with everything else the game writes: "<write dir>/crash.log".
  crashlog::set_path((*s.write_dir / "crash.log").string());
  if (create_dirs && (write_mode & kWriteModeEnabled) != 0) {
    const std::optional<detail::VirtualPath> cache = detail::parse_virtual(cache_dir);
    if (cache) detail::make_dirs_ci(*s.write_dir, cache->parts);
  }
  // The resolver also answers for plain files, as add_source relies on, so a resolved path still
  // has to prove that it is a folder.
  return is_os_folder(*s.write_dir);
}

// Takes only paths below "out/", and not "out/" itself. The link is recorded by its path inside
// the write directory, and nothing checks here that it exists.
bool trust_folder_link(const std::string& path) {
  const std::optional<detail::VirtualPath> vp = detail::parse_virtual(path);
  if (!vp || !vp->out || vp->parts.empty()) return false;
  detail::trust_link(detail::join_parts(vp->parts));
  return true;
}

void shutdown() {
  VfsState& s = vfs_state();
  std::map<handle, std::unique_ptr<file>> still_open;
  {
    std::lock_guard guard(s.lock);
    // The open files are moved out under the lock and closed after it is released, so finishing
    // them does not hold up other threads.
    still_open.swap(s.handles);
    s.sources.clear();
    s.write_dir.reset();
    s.write_mode = 0;
    s.cache_dir.clear();
    s.read_membuffer = false;
    s.next_handle = 1;
  }
  detail::forget_trusted_links();
  // A handle left open still completes its file rather than losing it.
  for (auto& entry : still_open) entry.second->close();
  crashlog::set_path("");
}

// Mounts a folder or an archive in front of all earlier sources. The archive is opened and indexed
// before the lock is taken and before the table changes, so a failed mount leaves an older mount
// of the same path in place.
bool add_source(const std::string& path, int type, bool* is_archive) {
  if (is_archive != nullptr) *is_archive = false;
  const std::optional<stdfs::path> root = detail::resolve_os_path_ci(path, false);
  if (!root) return false;
  MountedSource src{path, *root, type, nullptr};
  if (!is_os_folder(*root)) {
    if (!is_regular_os_file(*root)) return false;
    src.pak = detail::PakArchive::open(root->string());
    if (src.pak == nullptr) return false;
  }
  if (is_archive != nullptr) *is_archive = src.pak != nullptr;
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  // Mounting the same root again replaces the old entry and moves it to the front, so no root is
  // listed twice.
  std::erase_if(s.sources, [&](const MountedSource& m) { return m.root == src.root; });
  s.sources.insert(s.sources.begin(), std::move(src));
  return true;
}

bool rem_source(const std::string& path) {
  const std::optional<stdfs::path> root = detail::resolve_os_path_ci(path, false);
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  return std::erase_if(s.sources, [&](const MountedSource& m) { return m.given == path || (root && m.root == *root); }) >
         0;
}

// Only archives are reloaded, since folders hold no index here. An archive that fails to reopen
// stays mounted with an empty index: its files are then looked for in older sources, and the next
// refresh tries it again.
void refresh() {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  for (MountedSource& src : s.sources) {
    if (src.pak != nullptr) src.pak->reload();
  }
}

bool exists(const std::string& path) {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  return resolve_read(s, path, 0).kind != FoundKind::kNone;
}

bool does_file_exist(const std::string& path) { return exists(path); }

// Answers where a read would find the file or, when nothing has the name, where a write would put
// it. The result is empty when neither applies, for example when writing is not enabled.
std::string full_path(const std::string& path) {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  const FoundFile found = resolve_read(s, path, 0);
  if (found.kind != FoundKind::kNone) {
    std::error_code ec;
    const stdfs::path absolute = stdfs::absolute(found.os_path, ec);
    return ec ? found.os_path.string() : absolute.lexically_normal().string();
  }
  const std::optional<stdfs::path> target = resolve_write(s, path, 0, false);
  return target ? target->string() : std::string();
}

bool modification_time(const std::string& path, std::tm& out) {
  stdfs::path os_path;
  {
    VfsState& s = vfs_state();
    std::lock_guard guard(s.lock);
    const FoundFile found = resolve_read(s, path, 0);
    // Archive members have no time here and answer false, just like missing files.
    if (found.kind != FoundKind::kDisk) return false;
    os_path = found.os_path;
  }
  struct stat info {};
  if (::stat(os_path.c_str(), &info) != 0) return false;
  const time_t when = info.st_mtime;
  return localtime_r(&when, &out) != nullptr;
}

std::string root_path(const std::string& path) {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  return resolve_read(s, path, 0).root_path;
}

// Gathers matches from all places a read would try, so each name appears once however many places
// hold it. Names differing only in case count as one and keep the spelling of the newest source.
// The result is ordered by lower-case path.
std::vector<std::string> search(const std::string& folder, const std::string& pattern, bool recursive) {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  const std::optional<detail::VirtualPath> vp = detail::parse_virtual(folder);
  if (!vp) return {};
  SearchHits hits;
  // No folder the game searches outside "out/" holds a file it reads back
  // from the write directory, so only "out/" lists what lies there.
  if (vp->out) {
    if (s.write_dir) collect_disk_hits(detail::find_ci(*s.write_dir, vp->parts), pattern, recursive, hits);
  } else {
    const std::string key = detail::ascii_lower(detail::join_parts(vp->parts));
    for (const MountedSource& src : s.sources) {
      if (src.pak != nullptr) {
        collect_pak_hits(*src.pak, key, pattern, recursive, hits);
      } else {
        collect_disk_hits(detail::find_ci(src.root, vp->parts), pattern, recursive, hits);
      }
    }
    // Comes last, so these files add only names that no mounted source has.
    collect_disk_hits(detail::find_ci(os_lookup_root(folder), vp->parts), pattern, recursive, hits);
  }
  std::string prefix = path_normalize(folder);
  if (os_lookup_root(folder) == "/") prefix.insert(prefix.begin(), '/');
  if (!prefix.empty() && prefix.back() != '/') prefix.push_back('/');
  std::vector<std::string> names;
  names.reserve(hits.size());
  // Puts the searched folder back in front, so each name can be passed to open as it is: folder
  // "maps" and hit "a/B.txt" give "maps/a/B.txt".
  for (const auto& hit : hits) names.push_back(prefix + hit.second);
  return names;
}

// Affects later opens only; a file already open keeps the form it was opened in.
void enable_read_membuffer(bool enable) {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  s.read_membuffer = enable;
}

bool rem_file(const std::string& path) {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  const std::optional<stdfs::path> target = resolve_write(s, path, 0, false);
  if (!target || !is_regular_os_file(*target)) return false;
  std::error_code ec;
  const bool removed = stdfs::remove(*target, ec);
  detail::forget_listings();
  return removed;
}

bool rem_dir(const std::string& path) {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  const std::optional<stdfs::path> target = resolve_write(s, path, 0, false);
  if (!target || !is_os_folder(*target)) return false;
  std::error_code ec;
  // On an error part of the tree may already be gone, so the listings are dropped even when the
  // answer is false.
  stdfs::remove_all(*target, ec);
  detail::forget_listings();
  return !ec;
}

// Opens the file first and gives it a number afterwards, so a failed open uses up no handle. 0
// means failure and is never handed out.
handle open(const std::string& path, int mode, int flags) {
  if (path.empty()) return 0;
  auto opened = std::make_unique<file>();
  if (!opened->open(path, mode, flags)) return 0;
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  // The search for a free number skips handles still open, which matters once the counter has
  // wrapped from INT32_MAX back to 1.
  handle h = s.next_handle;
  while (h == 0 || s.handles.count(h) != 0) h = (h == INT32_MAX) ? 1 : h + 1;
  s.next_handle = (h == INT32_MAX) ? 1 : h + 1;
  s.handles.emplace(h, std::move(opened));
  return h;
}

bool close(handle h) {
  std::unique_ptr<file> closing;
  {
    VfsState& s = vfs_state();
    std::lock_guard guard(s.lock);
    const auto it = s.handles.find(h);
    if (it == s.handles.end()) return false;
    // Once out of the table the handle is unknown to other callers, and the close itself runs
    // without the lock.
    closing = std::move(it->second);
    s.handles.erase(it);
  }
  return closing->close();
}

// The table keeps ownership: the pointer is valid only until close or shutdown removes the handle.
file* get_file(handle h) {
  VfsState& s = vfs_state();
  std::lock_guard guard(s.lock);
  const auto it = s.handles.find(h);
  return it == s.handles.end() ? nullptr : it->second.get();
}

// An unknown handle gives 0, which looks the same as reading nothing.
size_t read(handle h, void* buffer, size_t size) {
  file* f = get_file(h);
  return f == nullptr ? 0 : f->read(buffer, size);
}

size_t write(handle h, const void* data, size_t size) {
  file* f = get_file(h);
  return f == nullptr ? 0 : f->write(data, size);
}

}  // namespace fs
