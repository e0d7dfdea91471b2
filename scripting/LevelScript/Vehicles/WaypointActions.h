#pragma once
// Level-script actions that steer AI characters: new waypoints for each of
// them (or for whole groups), and their alarm level.

#include <vector>

#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/SharedFaces.h"

class INewAI;
class IWaypoint;
class iact_ChangeWaypoint;

enum class EChangeWaypointMode : int { _SINGLE = 1, _RANDOM = 2, _NEAREST = 3, _NEAREST_NOBACKTRACK = 4, _OVERWRITE = 5 };

class act_ChangeWaypoint : public Action {
 public:
  static constexpr int kClassId = 0x2217C;
  static CRTTIGameScript<act_ChangeWaypoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
  int GetStatusEditor(const char* fieldName) override;
  // The editor's check of the placed object: no targets, or nothing to go to.
  virtual void Validate();

  // An AI character, or an AI group standing for its members.
  GameObject* cTarget = nullptr;
  qrv::vector<GameObject*> aTargets;
  IWaypoint* cNewWaypoint = nullptr;
  qrv::vector<IWaypoint*> aWaypointsArray;
  EChangeWaypointMode cChangeMode = EChangeWaypointMode::_SINGLE;
  bool bNoRepetition = false;
  bool bStopCurrActivity = true;
  bool bInstant = true;

 private:
  qrv::vector<iact_ChangeWaypoint*> CollectTargets() const;
  // The waypoint given to `target`, or null when it was left alone.
  IWaypoint* ChangeOne(iact_ChangeWaypoint& target, const std::vector<IWaypoint*>& candidates) const;
  IWaypoint* Nearest(iact_ChangeWaypoint& target, const std::vector<IWaypoint*>& candidates, bool noBacktrack) const;
  bool HasNoTargets() const;
  bool HasNoWaypoints() const;
};

class act_SetAlarmLevel : public Action {
 public:
  static constexpr int kClassId = 0x221D7;
  static CRTTIGameScript<act_SetAlarmLevel> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  qrv::vector<INewAI*> aTargets;
  EAlarmLevels cAlarmLevel = EAlarmLevels::_CALM;
};
