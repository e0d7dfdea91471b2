// The level module's one instrumentation, the events it sends, and the
// conversion of measurements into report integers.

#include <cmath>
#include <limits>

#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/level/level.h"
#include "race/Telemetry/Instrumentation.h"

// Owned by this file's create and destroy functions; null means no measurement exists, which the
// other functions test for.
InstrumentationBase* g_pInstrumentation = nullptr;

// A null module or camera returns false before the old measurement is touched. Otherwise the old
// one is stopped first, so its settings are restored before the new Start reads them.
bool CreateInstrumentation(ILevel* module, IBaseCamera* camera, bool walkPoints) {
  if (!module || !camera) return false;
  DestroyInstrumentation();
  if (walkPoints) {
    g_pInstrumentation = new InstrumentationFPS();
  } else {
    g_pInstrumentation = new InstrumentationFPSManual();
  }
  g_pInstrumentation->Start(module, camera, walkPoints);
  return true;
}

void UpdateInstrumentation(ILevel* module, IBaseCamera* camera) {
  // Creates the manual measurement on demand once there is a collector for performance events. If
  // module or camera is null, creation fails and the next update tries again.
  if (!g_pInstrumentation && VardexSpy::GetCollectorFor(VardexSpy::kEventPerformance)) {
    CreateInstrumentation(module, camera, false);
  }
  if (g_pInstrumentation) g_pInstrumentation->Update(module, camera);
}

void DestroyInstrumentation() {
  // A running measurement holds engine settings of its own; give them back.
  if (g_pInstrumentation && g_pInstrumentation->IsRunning()) g_pInstrumentation->Stop();
  // Deleting null does nothing, so this may be called with no measurement present.
  delete g_pInstrumentation;
  g_pInstrumentation = nullptr;
}

namespace {

// Holds no state of its own; each method forwards to the one global measurement.
class ModuleInstrumentation final : public IModuleInstrumentation {
 public:
  bool Create(ILevel* level, IBaseCamera* camera, bool automatic) override {
    return CreateInstrumentation(level, camera, automatic);
  }
  bool Exists() const override { return g_pInstrumentation != nullptr; }
  bool IsActive() const override { return g_pInstrumentation && g_pInstrumentation->IsRunning(); }
  bool IsRecording() const override { return g_pInstrumentation && g_pInstrumentation->GetMode(); }
  bool ToggleRecording() override { return g_pInstrumentation && g_pInstrumentation->ToggleMode(); }
  void Tick(ILevel* level, IBaseCamera* camera) override {
    // Unlike UpdateInstrumentation, this never creates a measurement.
    if (g_pInstrumentation) g_pInstrumentation->Update(level, camera);
  }
  void Destroy() override { DestroyInstrumentation(); }
};

}  // namespace

IModuleInstrumentation& GameInstrumentation() {
  static ModuleInstrumentation instrumentation;
  return instrumentation;
}

InstrumentationEventSet& InstrumentationEvents() {
  static InstrumentationEventSet events;
  return events;
}

// Replaces the whole set, so the last sent statistics value goes back to its default too.
void ResetInstrumentationEvents() { InstrumentationEvents() = InstrumentationEventSet(); }

int32_t TruncateMeasurement(float value) {
  // Must come first: both range comparisons are false for NaN, and converting it to an integer is
  // undefined.
  if (std::isnan(value)) return 0;
  constexpr float kLowest = static_cast<float>(std::numeric_limits<int32_t>::min());
  // The largest float below 2^31, so the conversion stays in range.
  constexpr float kHighest = 2147483520.0f;
  if (value <= kLowest) return std::numeric_limits<int32_t>::min();
  if (value >= kHighest) return std::numeric_limits<int32_t>::max();
  // Cuts towards zero: 59.9 becomes 59 and -0.5 becomes 0.
  return static_cast<int32_t>(value);
}
