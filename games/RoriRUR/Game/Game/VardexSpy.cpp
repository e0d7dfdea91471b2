// Telemetry events: their byte layouts and the gate in front of the collector.

#include "games/RoriRUR/Game/Game/VardexSpy.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/media/counters_system.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/services/tools.h"

namespace VardexSpy {
namespace {

constexpr const char* kEventTypeNames[] = {
    "SEventSession",    "SEventPerformance", "SEventPerformanceEx", "SEventShot",      "SEventHit",
    "SEventDeath",      "SEventInventory",   "SEventLoad",          "SEventBubble",    "SEventAutomation",
    "SEventStatistics", "SEventMission",     "SEventStop",          "SEventCustom",
};

IDataCollector* s_LoadedCollector = nullptr;

void WriteVec(IStreamWriter& stream, const vec3& v) { stream.WriteVec3(v.x, v.y, v.z); }
bool ReadVec(IStreamReader& stream, vec3& v) { return stream.ReadVec3(v.x, v.y, v.z); }

// The stats from stat1 on, shared by both performance layouts, then the
// engine floats.
void WritePerformanceTail(IStreamWriter& stream, const SPerformanceCommon& p) {
  for (int i = 1; i < 11; ++i) stream.WriteInt(p.stat[i]);
  stream.WriteFloat(p.engineFloat1);
  stream.WriteFloat(p.engineFloat2);
}
bool ReadPerformanceTail(IStreamReader& stream, SPerformanceCommon& p) {
  for (int i = 1; i < 11; ++i) {
    if (!stream.ReadInt(p.stat[i])) return false;
  }
  return stream.ReadFloat(p.engineFloat1) && stream.ReadFloat(p.engineFloat2);
}

}  // namespace

const char* GetEventTypeName(int type) {
  constexpr int kCount = static_cast<int>(sizeof(kEventTypeNames) / sizeof(kEventTypeNames[0]));
  return type >= 0 && type < kCount ? kEventTypeNames[type] : "";
}

SEventBase::SEventBase(int32_t eventType) : type(eventType), name(GetEventTypeName(eventType)) {}

void SEventBase::Write(IStreamWriter& stream) const {
  stream.WriteInt(type);
  stream.WriteInt(reserved);
  stream.WriteFloat(time);
  stream.WriteFloat(levelTime);
}

bool SEventBase::Read(IStreamReader& stream) {
  const bool ok = stream.ReadInt(type) && stream.ReadInt(reserved) && stream.ReadFloat(time) &&
                  stream.ReadFloat(levelTime);
  name = GetEventTypeName(type);
  return ok;
}

void SEventBase::Stamp(const IGSObject* timeSource) {
  reserved = 0;
  time = g_pTools ? static_cast<float>(g_pTools->GetTime()) : 0.0f;
  levelTime = timeSource ? static_cast<float>(timeSource->GetTime()) : 0.0f;
}

void SPerformanceCommon::UpdateFromEngine() {
  if (!g_pGame) return;
  SpyEngineValues values;
  for (int i = 0; i < SpyEngineValues::kStatCount; ++i) values.stats[i] = stat[i];
  values.engineFloat1 = engineFloat1;
  values.engineFloat2 = engineFloat2;
  g_pGame->UpdateSpy(values);
  for (int i = 0; i < SpyEngineValues::kStatCount; ++i) stat[i] = values.stats[i];
  engineFloat1 = values.engineFloat1;
  engineFloat2 = values.engineFloat2;
}

void SEventPerformance::Write(IStreamWriter& stream) const {
  SEventBase::Write(stream);
  WriteVec(stream, position);
  WriteVec(stream, direction);
  stream.WriteFloat(fps);
  stream.WriteFloat(quality);
  stream.WriteInt(stat[0]);
  WritePerformanceTail(stream, *this);
}

bool SEventPerformance::Read(IStreamReader& stream) {
  return SEventBase::Read(stream) && ReadVec(stream, position) && ReadVec(stream, direction) &&
         stream.ReadFloat(fps) && stream.ReadFloat(quality) && stream.ReadInt(stat[0]) &&
         ReadPerformanceTail(stream, *this);
}

void SEventPerformanceEx::Write(IStreamWriter& stream) const {
  SEventBase::Write(stream);
  WriteVec(stream, position);
  WriteVec(stream, direction);
  stream.WriteFloat(fps);
  stream.WriteFloat(minFps);
  stream.WriteFloat(quality);
  stream.WriteInt(stat[0]);
  stream.WriteInt(maxStat);
  WritePerformanceTail(stream, *this);
}

bool SEventPerformanceEx::Read(IStreamReader& stream) {
  return SEventBase::Read(stream) && ReadVec(stream, position) && ReadVec(stream, direction) &&
         stream.ReadFloat(fps) && stream.ReadFloat(minFps) && stream.ReadFloat(quality) &&
         stream.ReadInt(stat[0]) && stream.ReadInt(maxStat) && ReadPerformanceTail(stream, *this);
}

void SEventValue::Write(IStreamWriter& stream) const {
  SEventBase::Write(stream);
  stream.WriteInt(value);
}

bool SEventValue::Read(IStreamReader& stream) { return SEventBase::Read(stream) && stream.ReadInt(value); }

void SEventLoad::Write(IStreamWriter& stream) const {
  SEventBase::Write(stream);
  stream.WriteText(levelName.c_str());
  stream.WriteFloat(loadTime);
}

bool SEventLoad::Read(IStreamReader& stream) {
  return SEventBase::Read(stream) && stream.ReadText(levelName) && stream.ReadFloat(loadTime);
}

void SEventDeath::Write(IStreamWriter& stream) const {
  SEventBase::Write(stream);
  stream.WriteText(name.c_str());
  WriteVec(stream, position);
}

bool SEventDeath::Read(IStreamReader& stream) {
  return SEventBase::Read(stream) && stream.ReadText(name) && ReadVec(stream, position);
}

SEventDeath& GetDeathEvent() {
  static SEventDeath event;
  return event;
}

void SetDataCollector(IDataCollector* collector) { s_LoadedCollector = collector; }

IDataCollector* GetLoadedCollector() { return s_LoadedCollector; }

IDataCollector* GetDataCollector() { return g_DeveloperOptions.VardexSpyEnable ? s_LoadedCollector : nullptr; }

IDataCollector* GetCollectorFor(int type) {
  IDataCollector* collector = GetDataCollector();
  return collector && collector->IsEnabled(type) ? collector : nullptr;
}

void SendNow(IDataCollector& collector, const SEventBase& event) {
  collector.Submit(event);
  collector.Flush();
}

void ConfigureHost(const char* host) {
  if (s_LoadedCollector) s_LoadedCollector->SetHost(host ? host : "");
}

void ConfigurePort(int port) {
  if (s_LoadedCollector) s_LoadedCollector->SetPort(port);
}

}  // namespace VardexSpy
