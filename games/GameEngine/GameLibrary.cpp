// The library's two exports, the only symbols it shows the engine, and the
// record of where it was loaded.

#include <dlfcn.h>

#include "games/GameEngine/KelvoScriptManager.h"

namespace {

const void* LoadedLibraryBase() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&LoadedLibraryBase), &info) == 0) return nullptr;
  return info.dli_fbase;
}

// Recorded while the library loads, before the engine calls into it.
const void* const g_libraryBase = LoadedLibraryBase();

}  // namespace

const void* GetGameLibraryBase() { return g_libraryBase; }

extern "C" __attribute__((visibility("default"))) IScriptManager* InitializeGameScriptDLL() {
  return GetScriptManager();
}

extern "C" __attribute__((visibility("default"))) void ShutdownGameScriptDLL() { GetScriptManager()->Shutdown(); }
