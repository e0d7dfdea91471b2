#include "race/Track/Sensors/ZoneSensors.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/level/level.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "foundation/Random.h"
#include "scripting/LevelScript/Condition.h"

namespace zone_sensors {

vec3 WindDirectionOf(float angleDegrees) {
  const float radians = angleDegrees * 3.14159265358979f / 180.0f;
  return vec3(std::sin(radians), 0.0f, std::cos(radians));
}

namespace {
NoPressureSensorsManager* ManagerOf(GameModeKelvo* mode) {
  return mode ? dynamic_cast<NoPressureSensorsManager*>(mode->GetNoPressureSensorsManager()) : nullptr;
}
}  // namespace

}  // namespace zone_sensors

// ---- sensor_NoPressure ----

CRTTIGameScript<sensor_NoPressure> sensor_NoPressure::s_RTTI("sensor_NoPressure", sensor_NoPressure::kClassId,
                                                             &NoRTTIFields, &sensor_TrackBox::s_RTTI);

void sensor_NoPressure::OnCreate() {
  sensor_TrackBox::OnCreate();
  if (NoPressureSensorsManager* manager = zone_sensors::ManagerOf(CurrentRaceMode())) manager->AddSensor(this);
  // The manager tests these every frame; a check of their own would only
  // fire their lists.
  DisableCallMethods();
}

// ---- NoPressureSensorsManager ----

CRTTIGameScript<NoPressureSensorsManager> NoPressureSensorsManager::s_RTTI("NoPressureSensorsManager",
                                                                           NoPressureSensorsManager::kClassId,
                                                                           &NoRTTIFields, &GameObject::s_RTTI);

void NoPressureSensorsManager::OnCreate() {
  GameObject::OnCreate();
  // Made active, the engine tells it no activation of its own.
  if (IsActiveOnModule()) RegisterFrameHandler(0x2000000);
  // The race mode starts after the level's objects are made, so the sensors
  // already standing are taken up here; later ones add themselves.
  ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjectsOfClass(&sensor_NoPressure::s_RTTI)) {
    AddSensor(dynamic_cast<sensor_NoPressure*>(object));
  }
}

void NoPressureSensorsManager::OnActivateOnModule() {
  GameObject::OnActivateOnModule();
  RegisterFrameHandler(0x2000000);
}

void NoPressureSensorsManager::OnDeactivateOnModule() {
  GameObject::OnDeactivateOnModule();
  UnregisterFrameHandler();
}

void NoPressureSensorsManager::AddSensor(sensor_NoPressure* sensor) {
  if (!sensor || std::find(m_Sensors.begin(), m_Sensors.end(), sensor) != m_Sensors.end()) return;
  m_Sensors.push_back(sensor);
}

void NoPressureSensorsManager::OnPostUpdate() {
  GameModeKelvo* mode = CurrentRaceMode();
  IControlObject* vehicle = mode ? mode->GetPlayerVehicle() : nullptr;
  auto* car = dynamic_cast<RaceCar*>(vehicle);
  if (!car) return;
  car->SetNoPressure(false);
  const vec3 position = vehicle->GetWorldPosition();
  for (sensor_NoPressure* sensor : m_Sensors) {
    if (!sensor->IsPointInside(position)) continue;
    car->SetNoPressure(true);
    return;
  }
}

// ---- sensor_Wind ----

CRTTIGameScript<sensor_Wind> sensor_Wind::s_RTTI("sensor_Wind", sensor_Wind::kClassId, &sensor_Wind::RegisterFields,
                                                 &sensor_TrackBox::s_RTTI);

void sensor_Wind::RegisterFields() {
  RTTIFields<sensor_Wind> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&sensor_Wind::m_WindAngle, "m_WindAngle", "f:EDIT;e:EDIT;c:sensor_Wind;d:Wind angle;");
  fields.Value<CRTTIFieldFloat>(&sensor_Wind::m_WindStrength, "m_WindStrength",
                                "f:EDIT;e:EDIT;c:sensor_Wind;d:Wind strength;");
}

void sensor_Wind::OnCreate() {
  // The first check's phase is drawn on a stream of its own: a wind zone
  // only ever pushes the player, and placing one must not change how the
  // AI riders draw.
  RandomStream(rnd::GetState()).Run([this] { sensor_TrackBox::OnCreate(); });
  m_WindDirection = zone_sensors::WindDirectionOf(m_WindAngle);
}

void sensor_Wind::Check() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!GetRaceMode() || !mode || !bEnabled) return;
  if (m_Condition && !m_Condition->Evaluate(nullptr)) return;
  IControlObject* placed = mode->GetPlayerVehicle();
  auto* vehicle = dynamic_cast<GameObject*>(placed);
  if (!vehicle) return;
  const vec3 position = placed->GetWorldPosition();
  const vec3 local = ToSensorSpace(position);
  const bool inside = IsPointInside(position);
  bool enter = false;
  bool leave = false;
  ClassifyMove(position, local, inside, enter, leave);
  StoreSample(position, local, inside);
  // A crossing between two checks enters and leaves, in that order: no wind
  // is left behind.
  if (enter) OnVehicleEnter(vehicle);
  if (leave) OnVehicleLeave(vehicle);
  StopWhenSpent();
}

void sensor_Wind::StopWhenSpent() {
  if (nOnEnterTimes == 0 && nOnLeaveTimes != 0) DisableCallMethod(&g_SensorCheckMethod);
}

// The vehicle's wind zones are its pushing areas: one entry per sensor.
void sensor_Wind::OnVehicleEnter(GameObject* vehicle) {
  if (auto* client = dynamic_cast<IAreaClient*>(vehicle)) client->OnPushAreaEntered(this, m_WindStrength, m_WindDirection);
}

void sensor_Wind::OnVehicleLeave(GameObject* vehicle) {
  if (auto* client = dynamic_cast<IAreaClient*>(vehicle)) client->OnAreaLeft(this);
}
