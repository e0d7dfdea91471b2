/*
 * Declares four level-script actions that keep their target and settings in public fields and do
 * their work in InvokeAction. RegisterFields and the static s_RTTI describe each class to the
 * script type system, and GetRTTI returns that same static object for an instance. Targets are
 * pointers that start as null; where an action has several operations, an enum field holds the
 * choice.
 */
#pragma once
// Level-script actions that drive the action framework's vehicles: a rail
// trolley's mode, speed and path, an actor boarding or leaving a vehicle, the
// speed an AI driver keeps, and objects hung on or taken off a parent.

#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "scripting/LevelScript/Action.h"

class Actor;
class ControlObject;
class IGetInOutVehicle;
class IJeep;
class IRailTrolley;
class IWaypoint;

// IRailTrolley::SetControlMode takes its mode as a plain int, so renumbering an entry changes the
// number that a cast hands over.
enum class ERailTrolleyControlMode : int {
  LEAVE = 0,
  STATIC = 1,
  FREE_NO_PATH = 2,
  ON_PATH_FREE = 3,
  ON_PATH_MOTORED_BY_PHYSICS = 4,
  ON_PATH_MOTORED_BY_POSITION = 5
};

enum class ERailTrolleyAction : int {
  PUSH = 0,
  SET_SPEED = 1,
  GOTO_PATH = 2,
  ACCEL_TO_WAYPOINT = 3,
  SET_GRAVITY_COEFF = 4,
  INVOKE_ACTION = 5
};

class act_RailTrolleyControl : public Action {
 public:
  static constexpr int kClassId = 0x22191;
  static CRTTIGameScript<act_RailTrolleyControl> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  // A plain pointer, as are the others below: this class declares no destructor that would delete
  // what they point to.
  IRailTrolley* cTrolley = nullptr;
  IWaypoint* cStartWaypoint = nullptr;
  float fSpeed = 0.0f;
  float fAccelDistance = 0.0f;
  ERailTrolleyControlMode eControlMode = ERailTrolleyControlMode::LEAVE;
  // Left at its defaults, the action holds SET_SPEED with a speed of 0 and the LEAVE control mode.
  ERailTrolleyAction eAction = ERailTrolleyAction::SET_SPEED;
  ControlObject* cPusher = nullptr;
  float fGravityCoeff = 1000.0f;
  ActionList m_Actions;
};

// Counting starts at 1, so a zeroed value matches no entry.
enum class EGetInOut : int { _GET_IN = 1, _GET_OUT = 2, _TOGGLE_GET_IN_OUT = 3, _LEAVE = 4 };

class act_ActorGetInOut : public Action {
 public:
  static constexpr int kClassId = 0x22178;
  static CRTTIGameScript<act_ActorGetInOut> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
  virtual void GetIn();
  virtual void GetOut();
  virtual void ToggleGetInOut();

  IGetInOutVehicle* cVehicle = nullptr;
  Actor* cActor = nullptr;
  EGetInOut eAction = EGetInOut::_GET_IN;
};

class act_CarControl : public Action {
 public:
  static constexpr int kClassId = 0x221D5;
  // The default of fMoveSpeed; being negative, it stays distinct from a wanted speed of 0.
  static constexpr float kLeaveSpeed = -1.0f;
  static CRTTIGameScript<act_CarControl> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  IJeep* cCar = nullptr;
  float fMoveSpeed = kLeaveSpeed;
};

enum class EAttach : int { _ATTACH = 1, _DETACH = 2 };

class act_Attach : public Action {
 public:
  static constexpr int kClassId = 0x2217A;
  static CRTTIGameScript<act_Attach> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  ControlObject* cChild = nullptr;
  ControlObject* cParent = nullptr;
  EAttach cType = EAttach::_ATTACH;
};
