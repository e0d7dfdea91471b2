// Parameter zones and special areas of the track, checked a few times a
// second from the car's post-update.

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "race/Track/Sensors/PowerPlaySensor.h"
#include "race/Track/Sensors/RaceZones.h"

namespace race_car_zones {
constexpr float kAreaPeriod = 0.5f;
constexpr float kPowerPlaySoundInterval = 5.0f;
constexpr float kPowerPlaySoundVolume = 1.5f;
constexpr int kPowerPlaySoundGroup = 6;
// The race mode's zone list of hill colliders, and how far below the car a
// hill is looked for.
constexpr int kHillZoneKind = 0;
constexpr float kHillProbeDepth = 40000.0f;

// Gives back the entry for a name, created if need be and reset to defaults. The reset keeps a
// name that changes its kind from carrying the old kind's value along; the setter then fills in
// the one field that belongs to its kind.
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

// The kind numbers 0 to 3 given by these four setters are the ones the switch in UpdateZones reads
// from a zone's slots, so the two have to stay in step.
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
  // The timer starts afresh from the full interval, so time by which the frame overshot is dropped
  // and not carried over.
  m_ZoneTimer = m_ZoneInterval;
  // Entries are marked and not erased: after the car leaves a zone its values are still there, and
  // active tells whether they count. Setting a name again below makes it active.
  for (auto& [name, entry] : m_ZoneParams) entry.active = false;
  const GameModeKelvo* mode = GetRaceMode();
  if (!mode) return;
  const vec3 position = GetWorldPosition();
  // Zones may overlap. Each one that contains the car is applied, so for a name they share the
  // later zone in the list wins.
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

// Looks for the first special area that contains the car, twice a second. It goes through the
// lists of every zone kind, as an area is recognised by its interface and not by the list it is
// in.
void RaceCar::UpdateAreas(float frameTime) {
  m_AreaTimer -= frameTime;
  if (m_AreaTimer > 0.0f) return;
  m_AreaTimer = race_car_zones::kAreaPeriod;
  // m_AreaValues keeps its old numbers when no area is found, so they are to be read just while
  // m_InArea is true.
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

void RaceCar::UpdateHillCollider() {
  // The last result is put aside before it is cleared, so that entering or leaving a hill can be
  // told by comparing the two. This comes ahead of the early returns, which then count as being
  // off the hill.
  m_WasOnHill = m_OnHill;
  m_WasUphill = m_Uphill;
  m_OnHill = false;
  m_Uphill = false;
  m_HillCollider = nullptr;
  const GameModeKelvo* mode = GetRaceMode();
  if (!mode) return;
  const std::vector<IGSObject*>& hills = mode->GetZoneObjects(race_car_zones::kHillZoneKind);
  if (hills.empty()) return;
  // The cast hills are kept between calls and rebuilt when the mode's list has another address or
  // length, which saves casting each object on every update.
  if (hills.data() != m_HillsSource || hills.size() != m_HillsSourceCount) {
    m_HillsSource = hills.data();
    m_HillsSourceCount = hills.size();
    m_Hills.clear();
    for (IGSObject* object : hills) {
      if (auto* hill = dynamic_cast<HillCollider*>(object)) m_Hills.push_back(hill);
    }
  }
  const vec3 from = GetWorldPosition();
  const vec3 to = from - vec3(0.0f, race_car_zones::kHillProbeDepth, 0.0f);
  for (HillCollider* hill : m_Hills) {
    // Tests a ray straight down from the car; the first hill it meets is taken, and the rest are
    // not tested.
    if (!hill->RaytestMe(from, to)) continue;
    m_OnHill = true;
    m_Uphill = hill->m_Up;
    m_HillCollider = hill;
    return;
  }
}

void RaceCar::SetPowerPlaySensor(IGSObject* sensor) {
  // Stored before the checks below, since TriggerPowerPlay needs the sensor for every car and not
  // just where a sound is played. A null sensor clears it.
  m_PowerPlaySensor = sensor;
  auto* zone = dynamic_cast<sensor_PowerPlay*>(sensor);
  if (!zone || !IsLocalPlayerCar()) return;
  const float now = static_cast<float>(GetTime());
  // Within five seconds of the last sound nothing is played, and the time is not renewed, so the
  // wait is counted from the sound that was heard.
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
  // A level equal to the cost is enough: at a cost of 30, a level of 30 passes and 29 does not.
  // The cast also turns away a null sensor.
  if (!sensor || !sensor->IsEnabled() || GetPowerPlayLevel() < sensor->GetPointCost()) return false;
  // The points are taken before the sensor is activated, so the sensor already sees the lowered
  // level.
  AddPowerPlayLevel(-sensor->GetPointCost(), false);
  sensor->Activate(this, false);
  return true;
}
