// Path rules of the virtual file system: the data mixes "Data\Logic\" and
// "data/...", so every lookup folds separators and ASCII case.

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/vfs_internal.h"

#include <set>

#include <sys/stat.h>

#include <system_error>

namespace stdfs = std::filesystem;

namespace fs::detail {
namespace {

char fold_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Splits at both separators; empty and "." components are dropped.
std::vector<std::string> split_path_components(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

bool same_name_ci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold_ascii(a[i]) != fold_ascii(b[i])) return false;
  }
  return true;
}

// Appends a component the way std::filesystem's "/" does for the plain names
// a walk takes, without taking the path apart at every step.
void append_component(std::string& path, std::string_view name) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path += name;
}

// Steps from the folder current into its entry name: the exact spelling when
// it exists, else the first the folder lists under any case. current is left
// as it was when there is neither. A folder whose listing chose goes to walk,
// when given; remembered is cleared when that listing was not kept.
bool enter_entry_ci(std::string& current, const std::string& name, RememberedWalk* walk = nullptr,
                    bool* remembered = nullptr) {
  const size_t folder_length = current.size();
  append_component(current, name);
  struct stat st {};
  if (::stat(current.c_str(), &st) == 0) return true;
  current.resize(folder_length);
  FolderStamp stamp;
  const std::optional<std::string> listed = listed_entry_ci(current, name, &stamp);
  if (remembered != nullptr && !stamp.kept) *remembered = false;
  if (walk != nullptr) walk->consulted.push_back(std::move(stamp));
  if (!listed) return false;
  append_component(current, *listed);
  return true;
}

// The walk's key: its root and the components as asked, for the exact
// spellings tried first depend on how they were asked.
std::string walk_key(const std::string& root, std::span<const std::string> parts) {
  std::string key = root;
  for (const std::string& part : parts) {
    key.push_back('\0');
    key += part;
  }
  return key;
}

std::optional<stdfs::path> find_entry_ci(const stdfs::path& folder, const std::string& name) {
  std::string current = folder.native();
  if (!enter_entry_ci(current, name)) return std::nullopt;
  return stdfs::path(std::move(current));
}

}  // namespace

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = fold_ascii(c);
  return out;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;
  size_t star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || fold_ascii(pattern[p]) == fold_ascii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<VirtualPath> parse_virtual(std::string_view path) {
  std::vector<std::string> parts = split_path_components(path);
  VirtualPath result;
  size_t first = 0;
  if (!parts.empty() && same_name_ci(parts[0], "out")) {
    result.out = true;
    first = 1;
  }
  for (size_t i = first; i < parts.size(); ++i) {
    if (parts[i] != "..") {
      result.parts.push_back(std::move(parts[i]));
      continue;
    }
    if (result.parts.empty()) return std::nullopt;
    result.parts.pop_back();
  }
  return result;
}

bool is_absolute_text(std::string_view path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  return path.size() >= 2 && path[1] == ':';
}

std::string join_parts(std::span<const std::string> parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out.push_back('/');
    out += part;
  }
  return out;
}

// A level load asks again and again for the same names, most of them in no
// source, so a walk's answer is kept and checked with a stat of each folder
// whose listing it used (and of what it found) instead of one per component.
std::optional<stdfs::path> find_ci(const stdfs::path& root, std::span<const std::string> parts) {
  if (parts.empty()) return root;
  const std::string key = walk_key(root.native(), parts);
  if (std::optional<std::optional<std::string>> recalled = recall_walk(key)) {
    if (!*recalled) return std::nullopt;
    return stdfs::path(std::move(**recalled));
  }
  RememberedWalk walk;
  bool remembered = true;
  std::string current = root.native();
  bool found = true;
  for (const std::string& part : parts) {
    if (!enter_entry_ci(current, part, &walk, &remembered)) {
      found = false;
      break;
    }
  }
  if (found) walk.found = current;
  if (remembered) remember_walk(key, std::move(walk));
  if (!found) return std::nullopt;
  return stdfs::path(std::move(current));
}

bool is_link(const stdfs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

namespace {

// Folders below the write directory the player named on the command line:
// a link there is his own choice, not a planted one. Set at start-up only.
std::set<std::string>& trusted_links() {
  static std::set<std::string> folders;
  return folders;
}

bool trusted(const stdfs::path& root, const stdfs::path& path) {
  const std::set<std::string>& folders = trusted_links();
  return !folders.empty() && folders.count(ascii_lower(path.lexically_relative(root).generic_string())) != 0;
}

}  // namespace

void trust_link(const std::string& relative) { trusted_links().insert(ascii_lower(relative)); }
void forget_trusted_links() { trusted_links().clear(); }

void report_link(const stdfs::path& path, LinkUse use) {
  CrashLogWarning("[fs] %.300s is a link: nothing is %s through it\n", path.c_str(),
                  use == LinkUse::kRead ? "read" : "written");
}

bool link_below(const stdfs::path& root, const stdfs::path& path, LinkUse use) {
  stdfs::path current = root;
  for (const stdfs::path& component : path.lexically_relative(root)) {
    if (component.empty() || component == ".") continue;
    if (component == "..") return true;
    current /= component;
    if (is_link(current) && !trusted(root, current)) {
      report_link(current, use);
      return true;
    }
  }
  return false;
}

std::optional<stdfs::path> make_dirs_ci(const stdfs::path& root, std::span<const std::string> parts) {
  std::error_code ec;
  if (!stdfs::is_directory(root, ec)) {
    const bool made = stdfs::create_directories(root, ec);
    forget_listings();
    if (!made) return std::nullopt;
  }
  stdfs::path current = root;
  for (const std::string& part : parts) {
    std::optional<stdfs::path> next = find_entry_ci(current, part);
    if (!next) {
      next = current / part;
      stdfs::create_directory(*next, ec);
      forget_listings();
    }
    // A folder planted as a link would take what follows out of the root.
    if (is_link(*next) && !trusted(root, *next)) {
      report_link(*next, LinkUse::kWrite);
      return std::nullopt;
    }
    if (!stdfs::is_directory(*next, ec)) return std::nullopt;
    current = std::move(*next);
  }
  return current;
}

std::optional<stdfs::path> resolve_os_path_ci(std::string_view text, bool create) {
  std::string slashed(text);
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  if (slashed.empty()) return std::nullopt;
  std::error_code ec;
  const stdfs::path absolute = stdfs::absolute(stdfs::path(slashed), ec).lexically_normal();
  if (ec) return std::nullopt;
  stdfs::path current = absolute.root_path();
  for (const stdfs::path& component : absolute.relative_path()) {
    const std::string name = component.string();
    if (name.empty()) continue;  // a trailing separator
    std::optional<stdfs::path> next = find_entry_ci(current, name);
    if (!next) {
      next = current / name;
      if (create) {
        stdfs::create_directory(*next, ec);
        forget_listings();
      }
    }
    current = std::move(*next);
  }
  return current;
}

}  // namespace fs::detail

namespace fs {

std::string path_normalize(const std::string& path, bool lower_case) {
  std::vector<std::string> parts = detail::split_path_components(path);
  std::vector<std::string> kept;
  for (std::string& part : parts) {
    if (part == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
      continue;
    }
    kept.push_back(std::move(part));
  }
  std::string out = detail::join_parts(kept);
  return lower_case ? detail::ascii_lower(out) : out;
}

bool same_path(const std::string& a, const std::string& b) { return path_normalize(a, true) == path_normalize(b, true); }

}  // namespace fs
