/*
 * Routes the script reader's file access through two replaceable function pointers, which start
 * out at the file-system library. Each pointer is atomic by itself, but SetSource stores them one
 * after the other, so a source has to be set before other threads read scripts.
 */
#include "foundation/ScriptFileSource.h"

#include <atomic>

#include "platform/filesystem/fs.h"

namespace {

bool LoadWideFromFileSystem(const char* path, std::wstring& out) {
  std::optional<std::wstring> text = fs::load_wide_string(path);
  if (!text) return false;
  out = std::move(*text);
  return true;
}

std::string RootPathFromFileSystem(const char* path) {
  std::string root = fs::root_path(path);
  // A path the file system cannot resolve comes back as given.
  return root.empty() ? std::string(path) : root;
}

constexpr auto kDefaultLoadWide = &LoadWideFromFileSystem;
constexpr auto kDefaultRootPath = &RootPathFromFileSystem;

// Set before scripts are read (start-up or a test's set-up), read by any thread.
std::atomic<bool (*)(const char*, std::wstring&)> g_scriptLoadWide{kDefaultLoadWide};
std::atomic<std::string (*)(const char*)> g_scriptRootPath{kDefaultRootPath};

}  // namespace

namespace script_files {

void SetSource(const Source& source) {
  g_scriptLoadWide.store(source.loadWide ? source.loadWide : kDefaultLoadWide);
  g_scriptRootPath.store(source.rootPath ? source.rootPath : kDefaultRootPath);
}

bool LoadWide(const char* path, std::wstring& out) {
  auto* load = g_scriptLoadWide.load();
  // A null path counts as unreadable and does not reach the source.
  return load && path && load(path, out);
}

std::string RootPath(const char* path) {
  auto* root = g_scriptRootPath.load();
  return root && path ? root(path) : std::string(path ? path : "");
}

}  // namespace script_files
