#include "foundation/ScriptFileSource.h"

#include <atomic>

namespace {

// Set before scripts are read (start-up or a test's set-up), read by any thread.
std::atomic<bool (*)(const char*, std::wstring&)> g_scriptLoadWide{nullptr};
std::atomic<std::string (*)(const char*)> g_scriptRootPath{nullptr};

}  // namespace

namespace script_files {

void SetSource(const Source& source) {
  g_scriptLoadWide.store(source.loadWide);
  g_scriptRootPath.store(source.rootPath);
}

bool LoadWide(const char* path, std::wstring& out) {
  auto* load = g_scriptLoadWide.load();
  return load && path && load(path, out);
}

std::string RootPath(const char* path) {
  auto* root = g_scriptRootPath.load();
  return root && path ? root(path) : std::string(path ? path : "");
}

}  // namespace script_files
