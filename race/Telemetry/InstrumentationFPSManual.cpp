// The manual frame-rate measurement: whatever the player's camera sees,
// reported once a second with the lowest frame rate of the second.

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/counters_system.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "race/Telemetry/Instrumentation.h"

namespace {

// The engine's frame setting, which the measurement holds at -1 while it runs.
constexpr const char* kManualFrameSettingName = "FrameSetting";
// Seconds on the ManualClock scale. Update reports on the first frame at or past this, so a real
// interval can run slightly longer.
constexpr double kManualReportInterval = 1.0;

// Milliseconds, as MeasureFrame's factor of 0.001 shows; 0 while there are no tools.
uint32_t ManualTick() { return g_pTools ? g_pTools->GetTickCount() : 0; }
double ManualClock() { return g_pTools ? g_pTools->GetTime() : 0.0; }

// A null level or one that is no IInstrumentedModule gives false, since dynamic_cast of null is
// null; value is then left untouched.
bool ModuleQuality(ILevel* level, float& value) {
  const auto* module = dynamic_cast<const IInstrumentedModule*>(level);
  return module && module->GetInstrumentationQuality(value);
}

}  // namespace

void InstrumentationFPSManual::Start(ILevel* level, IBaseCamera* /*camera*/, bool /*walkPoints*/) {
  // Read before the -1 goes in, or Stop would give back the measurement's own value. A setting
  // that is not an integer leaves savedHostSetting as it was.
  const EngineVariable setting = engine::GetEngineVariable(kManualFrameSettingName);
  if (setting.kind == EngineVariable::Kind::Int) savedHostSetting = setting.intValue;
  if (g_pGame) g_pGame->SetEngineVariable(kManualFrameSettingName, -1);
  counters = g_pGame ? g_pGame->GetCountersSystem() : nullptr;
  // Without this the first frame's elapsed time would count from an older tick.
  lastTick = ManualTick();
  // A measurement started late in the level must not average over the time
  // before it existed.
  ResetInterval(level, ManualClock());
  running = true;
}

void InstrumentationFPSManual::Stop() {
  running = false;
  // A null level has no module quality, so quality falls back to 1.
  ResetInterval(nullptr, ManualClock());
  if (g_pGame) g_pGame->SetEngineVariable(kManualFrameSettingName, savedHostSetting);
}

void InstrumentationFPSManual::Update(ILevel* level, IBaseCamera* camera) {
  // Without a collector nothing is measured at all, not just left unsent.
  if (!running || !level || !camera || !VardexSpy::GetDataCollector()) return;
  if (level->IsTimerFreezed()) {
    skipNext = true;
    return;
  }
  const double now = ManualClock();
  if (skipNext) {
    skipNext = false;
    ResetInterval(level, now);
    return;
  }
  MeasureFrame(level, camera, ManualTick());
  const float counter = counters ? counters->GetValue(0) : 0.0f;
  // Negative counters count as 0 and fractions are cut, so 12.7 enters the maximum as 12.
  counterMax = std::max(counterMax, static_cast<uint32_t>(std::max(0, TruncateMeasurement(counter))));
  // Running mean without a stored sum: two samples averaging 10 and a new 16 give (16 + 2 * 10) /
  // 3 = 12. The sample count must rise only after this line.
  counterAverage = (counter + static_cast<float>(counterSamples) * counterAverage) / static_cast<float>(counterSamples + 1);
  ++counterSamples;
  if (now < intervalStart + kManualReportInterval) return;
  Report(level, camera, now);
  ResetInterval(level, now);
}

// Counts the frame and, when it is the slowest of the interval so far, records where the camera
// was in the shared performance event that Report later submits.
void InstrumentationFPSManual::MeasureFrame(ILevel* level, IBaseCamera* camera, uint32_t tick) {
  ++frameCount;
  // Unsigned subtraction stays right when the tick counter wraps past its maximum.
  const uint32_t elapsed = tick - lastTick;
  lastTick = tick;
  // Two frames inside one tick give no rate of their own.
  if (elapsed == 0) return;
  // 16 ms gives 62.5 frames a second, 40 ms gives 25.
  const float instantFps = 1.0f / (static_cast<float>(elapsed) * 0.001f);
  // A negative minFps means no rate yet, so the first measurable frame is taken whatever its rate.
  if (minFps >= 0.0f && instantFps >= minFps) return;
  minFps = instantFps;
  VardexSpy::SEventPerformance& slowest = InstrumentationEvents().performance;
  slowest.Stamp(level);
  slowest.position = camera->GetPosition();
  slowest.direction = camera->GetForwardVector();
  slowest.fps = instantFps;
  slowest.UpdateFromEngine();
}

void InstrumentationFPSManual::Report(ILevel* level, IBaseCamera* camera, double now) {
  VardexSpy::IDataCollector* collector = VardexSpy::GetDataCollector();
  if (!collector) return;
  const double span = now - intervalStart;
  // Divides by the time that really passed, not the nominal second: 61 frames in 1.02 s give about
  // 59.8.
  averageFps = span > 0.0 ? static_cast<float>(frameCount / span) : 0.0f;
  float moduleValue = 0.0f;
  // Mean of the module's quality at the interval's start and now: 0.8 then 0.6 reports 0.7. A
  // level without a quality reports 1.
  const float q = ModuleQuality(level, moduleValue) ? (moduleValue + quality) * 0.5f : 1.0f;

  InstrumentationEventSet& events = InstrumentationEvents();
  VardexSpy::SEventPerformanceEx& report = events.performanceEx;
  report.Stamp(level);
  report.position = camera->GetPosition();
  report.direction = camera->GetForwardVector();
  report.fps = averageFps;
  report.minFps = minFps;
  report.quality = q;
  report.UpdateFromEngine();
  report.stat[0] = TruncateMeasurement(counterAverage);
  // Limited before the cast, so a large unsigned maximum cannot turn negative.
  report.maxStat = static_cast<int32_t>(std::min<uint32_t>(counterMax, INT32_MAX));
  collector->Submit(report);
  collector->Submit(events.performance);
  events.statistics.Stamp(level);
  // Statistics go out only when their value differs from the last one sent, while the two
  // performance events go out with each report.
  if (events.statistics.value != events.lastStatisticsValue) {
    collector->Submit(events.statistics);
    events.lastStatisticsValue = events.statistics.value;
  }
  collector->Flush();
}

void InstrumentationFPSManual::ResetInterval(ILevel* level, double now) {
  frameCount = 0;
  averageFps = 0.0f;
  counterAverage = 0.0f;
  counterMax = 0;
  counterSamples = 0;
  minFps = -1.0f;
  intervalStart = now;
  float moduleValue = 0.0f;
  // Kept as the starting half of the mean that Report forms at the end of this interval.
  quality = ModuleQuality(level, moduleValue) ? moduleValue : 1.0f;
}
