#pragma once
// Box sensors that change how the local player's vehicle behaves while it is
// inside them: the zones without automatic pressure, which the race mode's
// manager evaluates every frame rather than on the sensors' own schedule,
// and the wind zones, which hand the vehicle a push for as long as it stays.

#include <vector>

#include "race/Track/Sensors/TrackSensorBox.h"

class sensor_NoPressure : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x223C3;
  static CRTTIGameScript<sensor_NoPressure> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
};

// Kept by the race mode; holds the level's no-pressure sensors without owning
// them.
class NoPressureSensorsManager : public GameObject {
 public:
  static constexpr int kClassId = 0x2816E;
  static constexpr const char* kClassName = "NoPressureSensorsManager";
  static CRTTIGameScript<NoPressureSensorsManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnDeactivateOnModule() override;
  void OnPostUpdate() override;

  void AddSensor(sensor_NoPressure* sensor);
  const std::vector<sensor_NoPressure*>& GetSensors() const { return m_Sensors; }

 private:
  std::vector<sensor_NoPressure*> m_Sensors;
};

class sensor_Wind : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x28177;
  static CRTTIGameScript<sensor_Wind> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void Check() override;
  void StopWhenSpent() override;
  virtual void OnVehicleEnter(GameObject* vehicle);
  virtual void OnVehicleLeave(GameObject* vehicle);

  const vec3& GetWindDirection() const { return m_WindDirection; }

  float m_WindAngle = 0.0f;
  float m_WindStrength = 1.0f;

 private:
  vec3 m_WindDirection{0.0f, 0.0f, 0.0f};
};

namespace zone_sensors {
// (0, 0, 1) turned about the up axis by the angle.
vec3 WindDirectionOf(float angleDegrees);
}  // namespace zone_sensors
