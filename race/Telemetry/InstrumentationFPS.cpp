// The automatic frame-rate survey: from each racing-line path point it looks
// in eight directions and reports the frame rate of each view.

#include <algorithm>
#include <cmath>
#include <limits>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/counters_system.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "race/Telemetry/Instrumentation.h"

namespace {

struct SurveyDirection {
  const char* name;
  float x;
  float z;
};
// Clockwise from south-west, with +x as east and +z as north; a walk takes its views in this
// order.
constexpr SurveyDirection kSurveyDirections[] = {
    {"SW", -1.0f, -1.0f}, {"W", -1.0f, 0.0f}, {"NW", -1.0f, 1.0f}, {"N", 0.0f, 1.0f},
    {"NE", 1.0f, 1.0f},   {"E", 1.0f, 0.0f},  {"SE", 1.0f, -1.0f}, {"S", 0.0f, -1.0f},
};
constexpr const char* kPathPointClassName = "TarskPathPoint";
const vec3 kSurveyWorldUp{0.0f, 1.0f, 0.0f};

// Gives the diagonals the same length as the straight views: (-1, -1) becomes about (-0.707,
// -0.707). A vector of almost no length is returned unscaled, which avoids dividing by zero.
vec3 NormalisedSurveyVector(float x, float z) {
  const float length = std::sqrt(x * x + z * z);
  if (length <= 1e-6f) return vec3{x, 0.0f, z};
  return vec3{x / length, 0.0f, z / length};
}

// Without the tools service each tick is 0, so no delay ever elapses and no sample is taken.
uint32_t SurveyTick() { return g_pTools ? g_pTools->GetTickCount() : 0; }

}  // namespace

InstrumentationFPS::InstrumentationFPS() { Stop(); }

// Also sets the constructor's defaults. The directions are rebuilt because Sample overwrites the
// first one when the survey isn't walking. The points stay until the next Start.
void InstrumentationFPS::Stop() {
  lastTick = startTick = 0;
  frameAccumulator = 0.0f;
  counter0 = counter1 = counter2 = counter3 = 0.0f;
  frameCount = 0;
  delay = delayStep = kDefaultDelay;
  running = false;
  game = nullptr;
  counters = nullptr;
  measuringCamera = observedCamera = nullptr;
  pointIndex = directionIndex = 0;
  warmupFrames = 5;
  measuredFrames = 8;
  directions.clear();
  for (const SurveyDirection& entry : kSurveyDirections) {
    directions.push_back({entry.name, NormalisedSurveyVector(entry.x, entry.z)});
  }
  waitMs = 0;
}

void InstrumentationFPS::Start(ILevel* level, IBaseCamera* camera, bool walkPointsFlag) {
  walkPoints = walkPointsFlag;
  points.clear();
  CRTTI* pathPointClass = g_pClassLookup ? g_pClassLookup->FindClass(kPathPointClassName) : nullptr;
  if (level && pathPointClass) {
    for (IGSObject* point : level->GetObjectsOfClass(pathPointClass)) points.push_back(point->GetID());
  }
  // Sorting by id makes the walk independent of the order in which the level lists its objects.
  std::sort(points.begin(), points.end());
  game = dynamic_cast<Game*>(g_pGame);
  counters = g_pGame ? g_pGame->GetCountersSystem() : nullptr;
  observedCamera = camera;
  if (auto* module = dynamic_cast<IInstrumentedModule*>(level)) module->RaiseInstrumentationLimit();
  pointIndex = directionIndex = 0;
  running = true;
  waitMs = kStartWaitMs;
  RestartTimer();

  VardexSpy::IDataCollector* collector = VardexSpy::GetDataCollector();
  // The survey is fully set up by now, so a missing collector only drops this announcement.
  if (!collector) return;
  VardexSpy::SEventAutomation& automation = InstrumentationEvents().automation;
  automation.Stamp(level);
  const size_t samples = directions.size() * points.size();
  automation.value = static_cast<int32_t>(std::min<size_t>(samples, std::numeric_limits<int32_t>::max()));
  VardexSpy::SendNow(*collector, automation);
}

void InstrumentationFPS::RestartTimer() {
  frameCount = 0;
  frameAccumulator = 0.0f;
  startTick = lastTick = SurveyTick();
}

void InstrumentationFPS::Update(ILevel* level, IBaseCamera* camera) {
  if (!running || !level) return;
  // A walk is over once the index passes the last point; with no points it never begins.
  if (walkPoints && pointIndex >= points.size()) return;
  if (waitMs > 0) {
    const float frameMs = g_pTools ? g_pTools->GetTimeDelta() * 1000.0f : 0.0f;
    waitMs -= TruncateMeasurement(frameMs);
    // A wait that ends on exactly 0 still gives up this frame; one that drops below 0 lets the
    // frame go on.
    if (waitMs >= 0) return;
    waitMs = 0;
  }
  if (level->MovieIsPlaying()) {
    level->MovieStopAll(false);
    waitMs = kMovieWaitMs;
    return;
  }
  // The measuring camera is null after Stop, so the first pass falls through to choose one. A
  // different camera passed in later does the same and waits again.
  if (measuringCamera && camera == observedCamera) {
    MeasureFrame(level);
    return;
  }
  observedCamera = camera;
  measuringCamera = camera;
  if (walkPoints && game) {
    measuringCamera = dynamic_cast<IBaseCamera*>(game->GetFreeCamera());
    if (!game->IsFreeCameraActive()) game->ToggleFreeCamera();
  }
  waitMs = kCameraChangeWaitMs;
}

void InstrumentationFPS::MeasureFrame(ILevel* level) {
  const uint32_t tick = SurveyTick();
  ++frameCount;
  // With 5 warm-up and 8 measured frames this is frame 12, so the time steps of frames 5 to 12 are
  // summed.
  const int lastMeasured = warmupFrames + measuredFrames - 1;
  if (frameCount >= warmupFrames && frameCount <= lastMeasured) {
    frameAccumulator += static_cast<float>(tick - lastTick);
    if (frameCount == lastMeasured) {
      // No tick passed over the measured frames: no rate to divide out.
      const float average = frameAccumulator / static_cast<float>(measuredFrames);
      // From here the accumulator holds frames per second instead of milliseconds: 128 ms over 8
      // frames average 16 ms, which gives 62.5.
      frameAccumulator = average > 0.0f ? 1000.0f / average : 0.0f;
    }
  }
  lastTick = tick;
  // The unsigned difference stays right when the tick counter wraps around.
  if (tick - startTick >= static_cast<uint32_t>(TruncateMeasurement(1000.0f * delay))) Sample(level);
}

void InstrumentationFPS::Sample(ILevel* level) {
  // Too few frames came within the delay, so the view is measured afresh with a longer one. At 50
  // ms a frame, 0.4 s gives 8 of the 13 frames needed; the retry at 0.8 s gives 16.
  if (frameCount < warmupFrames + measuredFrames) {
    delay += delayStep;
    RestartTimer();
    return;
  }
  counter0 = counters ? counters->GetValue(0) : 0.0f;
  counter1 = counters ? counters->GetValue(1) : 0.0f;
  counter2 = counters ? counters->GetValue(2) : 0.0f;
  counter3 = counters ? counters->GetValue(3) : 0.0f;
  vec3 position;
  vec3 direction;
  if (walkPoints) {
    position = PointPosition(level, pointIndex);
    direction = directions[directionIndex].vector;
  } else if (measuringCamera) {
    position = measuringCamera->GetPosition();
    directions[0].vector = measuringCamera->GetForwardVector();
    direction = directions[0].vector;
  }
  SendSample(level, position, direction);
  // Directions turn fastest: after the eighth view the walk returns to the first direction at the
  // next point.
  if (walkPoints && ++directionIndex >= directions.size()) {
    directionIndex = 0;
    ++pointIndex;
  }
  // Drops any lengthening, so one slow view doesn't prolong the next.
  delay = std::min(delay, kDefaultDelay);
  // The camera moves before the timer restarts, so the warm-up frames fall on the new view.
  if (walkPoints && pointIndex < points.size()) MoveCameraToCurrentSample(level);
  RestartTimer();
}

void InstrumentationFPS::SendSample(ILevel* level, const vec3& position, const vec3& direction) {
  VardexSpy::IDataCollector* collector = VardexSpy::GetCollectorFor(VardexSpy::kEventPerformance);
  if (!collector) return;
  VardexSpy::SEventPerformanceEx& event = InstrumentationEvents().performanceEx;
  event.Stamp(level);
  event.position = position;
  event.direction = direction;
  event.fps = frameAccumulator;
  event.UpdateFromEngine();
  event.stat[0] = TruncateMeasurement(counter0);
  // Slots 1 and 2 take counters 2 and 1, not the counters of the same number.
  event.stat[1] = TruncateMeasurement(counter2);
  event.stat[2] = TruncateMeasurement(counter1);
  event.stat[3] = TruncateMeasurement(counter3);
  VardexSpy::SendNow(*collector, event);
}

void InstrumentationFPS::MoveCameraToCurrentSample(ILevel* level) {
  if (!measuringCamera) return;
  vec3 position = PointPosition(level, pointIndex);
  // Only the camera is raised; the reported position stays that of the point itself.
  position.y += kCameraHeight;
  measuringCamera->FromForwardUpPos(directions[directionIndex].vector, kSurveyWorldUp, position);
}

vec3 InstrumentationFPS::PointPosition(ILevel* level, size_t index) const {
  if (!level || index >= points.size()) return vec3{};
  auto* point = dynamic_cast<IControlObject*>(level->GetObjectByID(points[index]));
  // A point that has left the level counts as the origin, and the walk still spends its eight
  // views there.
  return point ? point->GetWorldPosition() : vec3{};
}
