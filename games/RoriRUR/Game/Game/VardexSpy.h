#pragma once
// Telemetry events and the process-wide telemetry collector. The collector
// comes from the telemetry client library that the race game loads at
// start-up; telemetry stays off unless the developer file switches it on
// ("VardexSpyEnable 1" in "debugconf.scr"), so a player's game never reports.
// Every sender asks GetCollectorFor(type) and sends nothing on null.
//
// Events are small records that write themselves into the collector's
// stream, base fields first. The base's `reserved` field is always 0: no
// event carries a player's platform id.

#include <cstdint>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "platform/telemetry/vardex_spy_client.h"

class IGSObject;
struct SpyEngineValues;

namespace VardexSpy {

enum EEventType : int32_t {
  kEventSession = 0,
  kEventPerformance = 1,
  kEventPerformanceEx = 2,
  kEventShot = 3,
  kEventHit = 4,
  kEventDeath = 5,
  kEventInventory = 6,
  kEventLoad = 7,
  kEventBubble = 8,
  kEventAutomation = 9,
  kEventStatistics = 10,
  kEventMission = 11,
  kEventStop = 12,
  kEventCustom = 13,
};

// "SEventSession" ... "SEventCustom"; empty for any other number.
const char* GetEventTypeName(int type);

class SEventBase : public IEvent {
 public:
  explicit SEventBase(int32_t eventType);
  virtual ~SEventBase() = default;

  void Write(IStreamWriter& stream) const override;
  // False when the stream ran out; the name follows the type read.
  bool Read(IStreamReader& stream) override;
  // `time` from the host clock, `levelTime` from the object's time (0
  // without one); `reserved` back to 0.
  void Stamp(const IGSObject* timeSource);

  int32_t type;
  std::string name;
  int32_t reserved = 0;
  float time = 0.0f;
  float levelTime = 0.0f;
};

// The parts both performance events share: the engine fills its own entries
// of `stat` and the two engine floats (IGame::UpdateSpy).
struct SPerformanceCommon {
  vec3 position;
  vec3 direction;
  float fps = -1.0f;
  float quality = 1.0f;
  // stat0 ... stat10.
  int32_t stat[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  float engineFloat1 = -1.0f;
  float engineFloat2 = -1.0f;

  // Runs the engine's UpdateSpy over the stats and engine floats.
  void UpdateFromEngine();
};

class SEventPerformance : public SEventBase, public SPerformanceCommon {
 public:
  SEventPerformance() : SEventBase(kEventPerformance) {}
  void Write(IStreamWriter& stream) const override;
  bool Read(IStreamReader& stream) override;
};

class SEventPerformanceEx : public SEventBase, public SPerformanceCommon {
 public:
  SEventPerformanceEx() : SEventBase(kEventPerformanceEx) {}
  void Write(IStreamWriter& stream) const override;
  bool Read(IStreamReader& stream) override;

  float minFps = -1.0f;
  int32_t maxStat = -1;
};

// Events that carry one number.
class SEventValue : public SEventBase {
 public:
  explicit SEventValue(int32_t eventType) : SEventBase(eventType) {}
  void Write(IStreamWriter& stream) const override;
  bool Read(IStreamReader& stream) override;

  int32_t value = 0;
};

class SEventAutomation : public SEventValue {
 public:
  SEventAutomation() : SEventValue(kEventAutomation) {}
};
class SEventStatistics : public SEventValue {
 public:
  SEventStatistics() : SEventValue(kEventStatistics) {}
};
class SEventMission : public SEventValue {
 public:
  SEventMission() : SEventValue(kEventMission) {}
};

class SEventLoad : public SEventBase {
 public:
  SEventLoad() : SEventBase(kEventLoad) {}
  void Write(IStreamWriter& stream) const override;
  bool Read(IStreamReader& stream) override;

  std::string levelName;
  float loadTime = 0.0f;
};

// A pawn died. Its `name` is the dead object's name; the base's type name
// stays reachable as SEventBase::name.
class SEventDeath : public SEventBase {
 public:
  SEventDeath() : SEventBase(kEventDeath) {}
  void Write(IStreamWriter& stream) const override;
  bool Read(IStreamReader& stream) override;

  std::string name;
  vec3 position;
};
// The one death event, made on first use: a battle of many deaths builds no
// event of its own for each.
SEventDeath& GetDeathEvent();

// The collector the telemetry client library answered (the loader sets it),
// whether or not telemetry is switched on.
void SetDataCollector(IDataCollector* collector);
IDataCollector* GetLoadedCollector();
// The collector to send to: null unless one is loaded and the developer
// file switched telemetry on.
IDataCollector* GetDataCollector();
// GetDataCollector() when it also accepts events of the type, else null.
IDataCollector* GetCollectorFor(int type);
// Submit, then flush.
void SendNow(IDataCollector& collector, const SEventBase& event);
// The debug keys "VardexSpyHost" and "VardexSpyPort" reach a loaded collector.
void ConfigureHost(const char* host);
void ConfigurePort(int port);

}  // namespace VardexSpy
