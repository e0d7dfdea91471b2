#pragma once
// Frame-rate instrumentation inside a level. The automatic survey
// (InstrumentationFPS) walks the level's racing-line path points and looks
// in eight horizontal directions at each; the manual one
// (InstrumentationFPSManual) measures whatever the player's camera sees and
// reports once a second. The level module owns at most one of them through
// g_pInstrumentation (CreateInstrumentation / UpdateInstrumentation /
// DestroyInstrumentation).
//
// Ticks and clocks are the engine's: headless, a survey measures the fixed
// frame step, which keeps runs repeatable.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Game/VardexSpy.h"

class Game;
class IBaseCamera;
class ICountersSystem;
class ILevel;

// What a single-player level module offers the measurements; a level that
// is none answers null to dynamic_cast and the defaults apply.
class IInstrumentedModule {
 public:
  virtual ~IInstrumentedModule() = default;
  // Lifts the module's current object's limit to the largest float, so the
  // survey is never cut short by it.
  virtual void RaiseInstrumentationLimit() = 0;
  // The current value of the module's mode object; false without one.
  virtual bool GetInstrumentationQuality(float& value) const = 0;
};

class InstrumentationBase {
 public:
  virtual ~InstrumentationBase() = default;
  virtual void Start(ILevel* level, IBaseCamera* camera, bool walkPoints) = 0;
  virtual void Stop() = 0;
  virtual void Update(ILevel* level, IBaseCamera* camera) = 0;
  virtual bool IsRunning() const = 0;
  virtual bool ToggleMode() = 0;
  virtual bool GetMode() const = 0;
};

class InstrumentationFPS : public InstrumentationBase {
 public:
  struct Direction {
    std::string name;
    vec3 vector;
  };
  static constexpr float kDefaultDelay = 0.4f;
  static constexpr int kStartWaitMs = 3000;
  static constexpr int kCameraChangeWaitMs = 500;
  static constexpr int kMovieWaitMs = 1000;
  static constexpr float kCameraHeight = 180.0f;

  InstrumentationFPS();
  ~InstrumentationFPS() override = default;

  void Start(ILevel* level, IBaseCamera* camera, bool walkPoints) override;
  void Stop() override;
  void Update(ILevel* level, IBaseCamera* camera) override;
  bool IsRunning() const override { return running; }
  bool ToggleMode() override { return walkPoints = !walkPoints; }
  bool GetMode() const override { return walkPoints; }

  // Path points are kept by engine object id (ascending) and looked up in
  // the level when needed, so a point deleted meanwhile is never touched.
  std::vector<int> points;
  std::vector<Direction> directions;
  size_t pointIndex = 0;
  size_t directionIndex = 0;
  uint32_t lastTick = 0;
  uint32_t startTick = 0;
  float frameAccumulator = 0.0f;
  float counter0 = 0.0f;
  float counter1 = 0.0f;
  float counter2 = 0.0f;
  float counter3 = 0.0f;
  int warmupFrames = 5;
  int measuredFrames = 8;
  int frameCount = 0;
  float delay = kDefaultDelay;
  float delayStep = kDefaultDelay;
  Game* game = nullptr;
  ICountersSystem* counters = nullptr;
  IBaseCamera* measuringCamera = nullptr;
  IBaseCamera* observedCamera = nullptr;
  bool running = false;
  bool walkPoints = false;
  int32_t waitMs = 0;

 private:
  void RestartTimer();
  void MeasureFrame(ILevel* level);
  void Sample(ILevel* level);
  void SendSample(ILevel* level, const vec3& position, const vec3& direction);
  void MoveCameraToCurrentSample(ILevel* level);
  vec3 PointPosition(ILevel* level, size_t index) const;
};

class InstrumentationFPSManual : public InstrumentationBase {
 public:
  static constexpr int kDefaultHostSetting = 67;

  ~InstrumentationFPSManual() override = default;

  void Start(ILevel* level, IBaseCamera* camera, bool walkPoints) override;
  void Stop() override;
  void Update(ILevel* level, IBaseCamera* camera) override;
  bool IsRunning() const override { return running; }
  bool ToggleMode() override { return false; }
  bool GetMode() const override { return false; }

  bool running = false;
  int frameCount = 0;
  float averageFps = 0.0f;
  double intervalStart = 0.0;
  int savedHostSetting = kDefaultHostSetting;
  float quality = 1.0f;
  ICountersSystem* counters = nullptr;
  bool skipNext = false;
  float counterAverage = 0.0f;
  uint32_t counterMax = 0;
  int counterSamples = 0;
  float minFps = -1.0f;
  uint32_t lastTick = 0;

 private:
  void MeasureFrame(ILevel* level, IBaseCamera* camera, uint32_t tick);
  void Report(ILevel* level, IBaseCamera* camera, double now);
  void ResetInterval(ILevel* level, double now);
};

// The one instrumentation of the running level module, or null.
extern InstrumentationBase* g_pInstrumentation;

// The module's create operation: replaces any existing instrumentation with
// an automatic (walkPoints true) or manual one and starts it. Nothing without
// a level or a camera; answers whether one was created.
bool CreateInstrumentation(ILevel* module, IBaseCamera* camera, bool walkPoints);
// The module's frame: a manual instrumentation appears once the collector
// wants performance events; the existing one is updated.
void UpdateInstrumentation(ILevel* module, IBaseCamera* camera);
// The module's destroy operation.
void DestroyInstrumentation();

// The one instrumentation as the level modules reach it (installed by the
// race game with SetModuleInstrumentation).
class IModuleInstrumentation;
IModuleInstrumentation& GameInstrumentation();

// The process-wide events instrumentation sends: built on first use and
// reused; `lastStatisticsValue` is the statistics value last sent (-1 before
// the first, so the statistics go out once per process).
struct InstrumentationEventSet {
  VardexSpy::SEventPerformance performance;
  VardexSpy::SEventPerformanceEx performanceEx;
  VardexSpy::SEventAutomation automation;
  VardexSpy::SEventStatistics statistics;
  int32_t lastStatisticsValue = -1;
};
InstrumentationEventSet& InstrumentationEvents();
// Test seam: the events and the "sent once" memory back to a fresh start.
void ResetInstrumentationEvents();

// A measured float as the int a report carries: truncated toward zero, NaN
// as 0, out-of-range values held at the ends of the int range.
int32_t TruncateMeasurement(float value);
