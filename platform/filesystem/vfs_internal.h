#pragma once
// Inside the file-system library only: path rules shared by the mount table
// and the file streams.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fs::detail {

std::string ascii_lower(std::string_view text);
// "*" and "?" wildcards, without regard to ASCII case.
bool wildcard_match(std::string_view pattern, std::string_view name);

// A virtual path taken apart: "out" as first component sets out and is not
// among parts; empty and "." components are gone, ".." is applied.
struct VirtualPath {
  bool out = false;
  std::vector<std::string> parts;
};
// Nothing when a ".." would climb above the root (or out of "out").
std::optional<VirtualPath> parse_virtual(std::string_view path);
// Starts with a separator or a drive letter ("C:").
bool is_absolute_text(std::string_view path);
std::string join_parts(std::span<const std::string> parts);

// Whether a path outside "out" (as parse_virtual's parts) names one of the
// files the game writes under a plain name and reads back under it; only
// those may come from the write directory (write_dir_names.cpp).
bool is_read_back_name(std::span<const std::string> parts);

// A folder as a lookup saw it: while it keeps its identity and times, the
// answers its listing gave stand. kept is false when its listing was not kept
// (it may still change without its times moving).
struct FolderStamp {
  std::string path;
  uint64_t device = 0;
  uint64_t inode = 0;
  timespec changed{};
  timespec modified{};
  bool kept = false;
};
// The first entry of folder whose name equals name without regard to case,
// from the folder's listing as last read while the folder is unchanged
// (folder_listing.cpp). Nothing when the folder cannot be listed or lacks it.
// stamp, when given, gets the folder as it was seen.
std::optional<std::string> listed_entry_ci(const std::string& folder, std::string_view name,
                                           FolderStamp* stamp = nullptr);
// A walk's answer (nothing for a miss) and every folder whose listing it used.
struct RememberedWalk {
  std::optional<std::string> found;
  std::vector<FolderStamp> consulted;
};
// The remembered answer of the walk key, when every folder it consulted is
// unchanged and what it found still exists; the outer nothing when there is
// none, or it no longer holds.
std::optional<std::optional<std::string>> recall_walk(const std::string& key);
void remember_walk(const std::string& key, RememberedWalk walk);
// Drops every kept listing and remembered walk; called when the file system
// changes a folder.
void forget_listings();
// How many times a folder was listed from disk since the process started.
uint64_t listing_reads();
// How many case-blind walks were remembered since then (a recalled one is not
// remembered again).
uint64_t walks_remembered();

// Walks root/parts, each component matched exactly first, else without regard
// to case among the folder's entries. Nothing when a component is missing.
std::optional<std::filesystem::path> find_ci(const std::filesystem::path& root, std::span<const std::string> parts);
// The same walk, creating the folders that are missing (with the given
// spelling). Nothing when a component exists as a non-folder or a link, or
// cannot be made.
std::optional<std::filesystem::path> make_dirs_ci(const std::filesystem::path& root,
                                                  std::span<const std::string> parts);
// Whether path names a symbolic link itself (not what it points at).
bool is_link(const std::filesystem::path& path);
// Whether any component of path below root is a link (or climbs out with
// ".."); a link found is reported on the crash log, for the use refused.
enum class LinkUse { kWrite, kRead };
bool link_below(const std::filesystem::path& root, const std::filesystem::path& path, LinkUse use = LinkUse::kWrite);
// A folder below the write directory (its path relative to it, any case)
// whose link is followed; see fs::trust_folder_link.
void trust_link(const std::string& relative);
void forget_trusted_links();
// An operating-system path ("\" accepted) made absolute and walked without
// regard to case; missing components keep their spelling (created when asked).
std::optional<std::filesystem::path> resolve_os_path_ci(std::string_view text, bool create);

// What fs::file needs to read a file: either an open stream or the content.
struct ReadOpen {
  std::FILE* stream = nullptr;
  std::vector<uint8_t> memory;
  bool in_memory = false;
  uint64_t length = 0;
};
bool open_for_read(const std::string& path, int flags, ReadOpen& out);

// A temporary file beside the target, which closing renames into place.
struct WriteOpen {
  std::FILE* stream = nullptr;
  std::string temp_path;
  std::string final_path;
};
bool open_for_write(const std::string& path, int flags, WriteOpen& out);

}  // namespace fs::detail
