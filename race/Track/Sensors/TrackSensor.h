#pragma once
// The race game's trigger sensor: who is tested (the local player, a placed
// object or a team), the action lists run on entering, on leaving and once
// when the sensor goes live, firing budgets and the default sphere test.
// The box, gate and zone sensors build on it. The cylinder, which only
// changes the point test, lives here too.

#include "games/RoriRUR/Game/World/Sensor.h"
#include "race/Track/Script/TrackRaceFaces.h"

class IModulePlayerPosition;

class sensor_Track : public Sensor {
 public:
  static constexpr int kClassId = 0x223BA;
  static constexpr int kSaveChunkId = 1132;
  // Who is tested.
  static constexpr int kSideObject = 0;
  static constexpr int kSidePlayer = 1;
  static constexpr int kSideTeamBlue = 2;
  static constexpr int kSideTeamRed = 3;
  static constexpr int kSideNobody = -1;

  static CRTTIGameScript<sensor_Track> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Check() override;
  virtual bool IsPointInside(const vec3& point);
  // Firing runs the list with its budget; nothing at all without a race mode.
  virtual void FireEnter(GameObject* object);
  virtual void FireEnterNoObject();
  virtual void FireLeave(GameObject* object);
  virtual void FireLeaveNoObject();
  // Stops the periodic check once neither list can run any more.
  virtual void StopWhenSpent();
  // Called each post-update by a racer holding this sensor as pending.
  virtual void OnSensorHook(GameObject* object) { (void)object; }

  void OnCreate() override;
  void OnDestroy() override { Sensor::OnDestroy(); }
  void OnActivateOnModule() override;
  // Sensor's chunk, then chunk 1132: inside flag and the budgets left.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool IsInside() const { return m_InsideFlag; }
  int GetSideState() const { return m_SideState; }

  int cSide = kSidePlayer;
  ControlObject* cObject = nullptr;
  ActionList cOnEnter;
  ActionList cOnLeave;
  ActionList cOnInit;
  // Negative: unlimited; 0: spent.
  int nOnEnterTimes = -1;
  int nOnLeaveTimes = -1;
  float m_WalletForInvoking = -1.0f;

 protected:
  ITrackRaceMode* GetRaceMode() const { return FindTrackRaceMode(this); }
  // The level module's idea of where the local player is; the origin
  // without a module.
  vec3 GetPlayerPosition() const;
  // The local player's vehicle as the module knows it, null without one.
  GameObject* GetPlayerVehicleObject() const;
  // The point in the sensor's own space, its scale taken out as well (the
  // engine keeps scale beside the matrix).
  vec3 ToSensorSpace(const vec3& point) const;

  bool m_InsideFlag = false;
  int m_SideState = kSideNobody;
  IModulePlayerPosition* m_Module = nullptr;

 private:
  void Fire(const ActionList& actions, int& budget, bool& fired, GameObject* object, bool withObject);
};

// A vertical cylinder of the sensor's radius with optional height limits
// (-1: no limit on that side).
class sensor_TrackCylinder : public sensor_Track {
 public:
  static constexpr int kClassId = 0x223C1;
  static CRTTIGameScript<sensor_TrackCylinder> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsPointInside(const vec3& point) override;
  virtual bool IsWithinHeight(float height) const;

  float fMaxHeight = -1.0f;
  float fMinHeight = -1.0f;
};
