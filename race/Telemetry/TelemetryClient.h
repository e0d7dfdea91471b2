#pragma once
// Loading of the telemetry client library. The race game loads it before the
// configuration is read, so the developer file's host and port keys reach
// the collector. The library is taken only from the running program's own
// folder under its fixed file name; neither the command line, the
// configuration nor the environment can point it elsewhere. A missing
// library or entry is silent: the game simply runs without telemetry.

#include <functional>
#include <string>

#include "platform/telemetry/vardex_spy_client.h"

namespace telemetry_client {

// Waits the given milliseconds between calls of the entry.
using WaitFn = std::function<void(int milliseconds)>;

inline constexpr int kEntryAttempts = 3;
inline constexpr int kEntryRetryWaitMs = 500;

// The entry's first non-null answer in up to three calls; after every null
// answer (the third too) the wait runs with 500 ms.
VardexSpy::IDataCollector* AcquireCollector(VardexSpy::GetDataCollectorFn entry, const WaitFn& wait);

// The absolute path the library is loaded from; empty when the program's
// folder is unknown (nothing is loaded then).
std::string ClientLibraryPath();

// Loads the library (once; the library stays loaded) and, when no collector
// is stored yet, stores the one its entry answers (VardexSpy::SetDataCollector).
// True when a collector is stored afterwards. Without `wait` the thread sleeps.
bool LoadTelemetryClient(const WaitFn& wait = {});
bool IsTelemetryClientLoaded();
// Clears the collector and unloads the library; for shutdown paths of tools
// and tests; the game itself keeps the library for the whole run.
void UnloadTelemetryClient();

}  // namespace telemetry_client
