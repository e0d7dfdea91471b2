#pragma once
// A race-mode racer double that gates and sensors can see as a track racer:
// it keeps no pending sensors, cooldowns, boosts or feats, so a gate only
// counts it and runs its enter lists. The double decides what "AI" and
// "airborne" mean for itself.

#include "race/Track/Script/TrackRaceFaces.h"

namespace track_test {

template <class Racer>
class PassiveTrackRacer : public Racer, public ITrackRacer {
 public:
  void CountAirborneGate() override {}
  void AddPendingSensor(sensor_Track*) override {}
  void RemovePendingSensor(sensor_Track*) override {}
  void SetCurrentSensor(sensor_Track*) override {}
  sensor_Track* GetCurrentSensor() const override { return nullptr; }
  vec3 GetPreviousPosition() const override { return this->GetWorldPosition(); }
  float GetSensorCooldown(const sensor_Track*) const override { return 0.0f; }
  void SetSensorCooldown(sensor_Track*, float) override {}
  void AddForcedBoostTime(float) override {}
  void AddPowerPlayLevel(int, bool) override {}
  void UnlinkPowerPlaySensor(IGSObject*) override {}
  bool IsSkillAvailable(int) const override { return false; }
  bool IsBoostFeatAvailable(int) const override { return false; }
  IGSObject* GetBoostFeatClient() const override { return nullptr; }
};

}  // namespace track_test
