// Parameter zones and special areas of the track, checked a few times a
// second from the car's post-update.

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "race/Track/PowerPlaySensor.h"

namespace race_car_zones {
constexpr float kAreaPeriod = 0.5f;
constexpr float kPowerPlaySoundInterval = 5.0f;
constexpr float kPowerPlaySoundVolume = 1.5f;
constexpr int kPowerPlaySoundGroup = 6;

RaceCar::ZoneParam& Entry(std::unordered_map<std::string, RaceCar::ZoneParam>& params, const std::string& name,
                          int kind) {
  RaceCar::ZoneParam& entry = params[name];
  entry = RaceCar::ZoneParam{};
  entry.name = name;
  entry.kind = kind;
  entry.active = true;
  return entry;
}
}  // namespace race_car_zones

void RaceCar::SetZoneString(const std::string& name, const std::string& value) {
  race_car_zones::Entry(m_ZoneParams, name, 0).stringValue = value;
}
void RaceCar::SetZoneFloat(const std::string& name, float value) {
  race_car_zones::Entry(m_ZoneParams, name, 1).floatValue = value;
}
void RaceCar::SetZoneInt(const std::string& name, int value) {
  race_car_zones::Entry(m_ZoneParams, name, 2).intValue = value;
}
void RaceCar::SetZoneObject(const std::string& name, IGSObject* value) {
  race_car_zones::Entry(m_ZoneParams, name, 3).objectValue = value;
}

void RaceCar::UpdateZones(float frameTime) {
  m_ZoneTimer -= frameTime;
  if (m_ZoneTimer > 0.0f) return;
  m_ZoneTimer = m_ZoneInterval;
  for (auto& [name, entry] : m_ZoneParams) entry.active = false;
  const GameModeKelvo* mode = GetRaceMode();
  if (!mode) return;
  const vec3 position = GetWorldPosition();
  for (IGSObject* object : mode->GetZoneObjects(GameModeKelvo::kParamsZoneKind)) {
    const auto* zone = dynamic_cast<const IRaceParamsZone*>(object);
    if (!zone || !zone->IsPointInside(position)) continue;
    for (int i = 0; i < 3; ++i) {
      // A level that leaves a name empty still sets the entry "".
      const IRaceParamsZone::Slot slot = zone->GetParamSlot(i);
      switch (slot.kind) {
        case 0: SetZoneString(slot.name, slot.stringValue); break;
        case 1: SetZoneFloat(slot.name, slot.floatValue); break;
        case 2: SetZoneInt(slot.name, slot.intValue); break;
        case 3: SetZoneObject(slot.name, slot.objectValue); break;
        default: break;
      }
    }
  }
}

void RaceCar::UpdateAreas(float frameTime) {
  m_AreaTimer -= frameTime;
  if (m_AreaTimer > 0.0f) return;
  m_AreaTimer = race_car_zones::kAreaPeriod;
  m_InArea = false;
  const GameModeKelvo* mode = GetRaceMode();
  if (!mode) return;
  const vec3 position = GetWorldPosition();
  for (size_t kind = 0; kind < mode->GetZoneKindCount(); ++kind) {
    for (IGSObject* object : mode->GetZoneObjects(static_cast<int>(kind))) {
      const auto* area = dynamic_cast<const IRaceSpecialArea*>(object);
      if (!area || !area->IsPointInside(position)) continue;
      m_InArea = true;
      for (int i = 0; i < 3; ++i) m_AreaValues[i] = area->GetAreaValue(i);
      return;
    }
  }
}

void RaceCar::SetPowerPlaySensor(IGSObject* sensor) {
  m_PowerPlaySensor = sensor;
  auto* zone = dynamic_cast<sensor_PowerPlay*>(sensor);
  if (!zone || !IsLocalPlayerCar()) return;
  const float now = static_cast<float>(GetTime());
  if (now - m_LastPowerPlaySoundTime < race_car_zones::kPowerPlaySoundInterval) return;
  m_LastPowerPlaySoundTime = now;
  const bool recharge = zone->IsRechargeSound();
  for (const char* name : {recharge ? sensor_PowerPlay::kRechargeSound : sensor_PowerPlay::kShortcutSound,
                           recharge ? sensor_PowerPlay::kRechargeCommentator : sensor_PowerPlay::kShortcutCommentator}) {
    SoundPlaySound2D(this, name, false, race_car_zones::kPowerPlaySoundVolume, race_car_zones::kPowerPlaySoundGroup, 0);
  }
}

bool RaceCar::TriggerPowerPlay() {
  auto* sensor = dynamic_cast<sensor_PowerPlay*>(m_PowerPlaySensor);
  if (!sensor || !sensor->IsEnabled() || GetPowerPlayLevel() < sensor->GetPointCost()) return false;
  AddPowerPlayLevel(-sensor->GetPointCost(), false);
  sensor->Activate(this, false);
  return true;
}
