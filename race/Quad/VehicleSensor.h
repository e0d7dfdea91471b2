#pragma once
// The trigger that hands the local player's quad to a vehicle controller
// while it is inside, and gives it back on leaving when asked to.

#include <vector>

#include "race/Track/Sensors/TrackSensorBox.h"

class RaceCar;
class VehicleWaypoint;

class sensor_Vehicle : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x2816D;
  static constexpr int kSaveChunkId = 1340;

  static CRTTIGameScript<sensor_Vehicle> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  // The box reports the player's vehicle with its events; the sensor acts
  // the same with or without it.
  void FireEnter(GameObject* object) override;
  void FireEnterNoObject() override;
  void FireLeave(GameObject* object) override;
  void FireLeaveNoObject() override;
  // The sensor's work is its own, not its (hidden) action lists: it never
  // counts as spent.
  void StopWhenSpent() override {}

  // The box's chunks, then chunk 1340: the vehicle it switched.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  RaceCar* GetSwitchedVehicle() const { return m_Vehicle; }

  int m_Type = 2;
  std::vector<VehicleWaypoint*> m_PathPoints;
  float m_Timeout = 10.0f;
  float m_Proximity = 500.0f;
  float m_DistanceDelta = 10.0f;
  float m_AutoModeRatio = 1.0f;
  float m_AngleTollerance = 360.0f;
  bool m_StopOnLeave = false;
  float m_DriveSoft = 20.0f;

 private:
  void OnVehicleEnter();
  void OnVehicleLeave();

  RaceCar* m_Vehicle = nullptr;
};
