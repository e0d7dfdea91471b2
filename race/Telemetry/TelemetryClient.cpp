// The telemetry client library: found beside the program, loaded with dlopen.

#include "race/Telemetry/TelemetryClient.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

#include "games/RoriRUR/Game/Game/VardexSpy.h"
#include "platform/engine/core/process_binding.h"

namespace telemetry_client {
namespace {

// Null while nothing is loaded. Once set, later loads skip dlopen and go straight to the entry.
void* s_ClientLibrary = nullptr;

void SleepMilliseconds(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

VardexSpy::IDataCollector* AcquireCollector(VardexSpy::GetDataCollectorFn entry, const WaitFn& wait) {
  if (!entry) return nullptr;
  for (int attempt = 0; attempt < kEntryAttempts; ++attempt) {
    if (VardexSpy::IDataCollector* collector = entry()) return collector;
    // An empty wait makes the attempts follow each other at once. With the default sleep, three
    // null answers hold the calling thread for about 1.5 seconds.
    if (wait) wait(kEntryRetryWaitMs);
  }
  return nullptr;
}

std::string ClientLibraryPath() {
  // A relative folder would make the working directory choose the library.
  const std::string folder = engine::ProgramFolder();
  if (folder.empty() || folder.front() != '/') return {};
  return folder + "/" + VardexSpy::kClientLibraryFileName;
}

bool LoadTelemetryClient(const WaitFn& wait) {
  if (!s_ClientLibrary) {
    const std::string path = ClientLibraryPath();
    if (path.empty()) return false;
    // RTLD_NOW makes a library with unresolved functions fail here rather than at a later call;
    // RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
    s_ClientLibrary = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!s_ClientLibrary) return false;
  }
  auto entry = reinterpret_cast<VardexSpy::GetDataCollectorFn>(dlsym(s_ClientLibrary, VardexSpy::kCollectorEntryName));
  // The library stays open here, so another call looks up the entry again without reloading.
  if (!entry) return false;
  // A collector already stored is kept, and the entry is not asked again.
  if (!VardexSpy::GetLoadedCollector()) {
    VardexSpy::SetDataCollector(AcquireCollector(entry, wait ? wait : WaitFn(SleepMilliseconds)));
  }
  return VardexSpy::GetLoadedCollector() != nullptr;
}

bool IsTelemetryClientLoaded() { return s_ClientLibrary != nullptr; }

void UnloadTelemetryClient() {
  // Cleared before dlclose, since a collector from the library must not be reachable once its code
  // is unmapped.
  VardexSpy::SetDataCollector(nullptr);
  if (!s_ClientLibrary) return;
  dlclose(s_ClientLibrary);
  s_ClientLibrary = nullptr;
}

}  // namespace telemetry_client
