#pragma once
// What the level script asks of the action framework's vehicles, mounted
// weapons and torch-carrying AI. None of these classes stands in this game
// yet: a class that arrives later offers the interface, and a reference to an
// object without it holds null, so the action that names it does nothing.

#include "foundation/Math/MathTypes.h"

class CRTTIInterface;

class Actor;
class IGSObject;
class Pawn;
class SeatInfo;

// An AI path's waypoint: where it stands and the next one of its path.
class IWaypoint {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IWaypoint() = default;
  virtual vec3 GetWaypointPosition() const = 0;
  virtual IWaypoint* GetNextWaypoint() const = 0;
};

// A trolley on rails, driven by position or physics along its path.
class IRailTrolley {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IRailTrolley() = default;
  virtual void SetControlMode(int mode) = 0;
  virtual void SetTargetSpeed(float speed) = 0;
  // Below a distance of 0.1 the speed changes at once.
  virtual void SetSpeed(float speed, float distance) = 0;
  // The sign turns when the pusher stands ahead along the direction of travel.
  virtual void Push(float speed, IGSObject* pusher) = 0;
  virtual void GoToPath(IWaypoint* waypoint) = 0;
  virtual void AccelerateToWaypoint(float speed, IWaypoint* waypoint) = 0;
  // 0 or less: gravity leaves the trolley alone.
  virtual void SetGravityCoeff(float coefficient) = 0;
};

// A vehicle an actor boards and leaves; what it refuses is its own business.
class IGetInOutVehicle {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IGetInOutVehicle() = default;
  virtual void GetIn(Actor* actor) = 0;
  virtual void GetOut(Actor* actor) = 0;
  virtual Actor* GetOccupant() const = 0;
};

// A car driven by an AI.
class IJeep {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IJeep() = default;
  virtual void SetMoveSpeed(float speed) = 0;
};

// The tuning of a mounted gun's aiming that scripts may rewrite.
struct AimingTuning {
  float m_fMinTargetDistance = 0.0f;
  float m_fMaxTargetDistance = 0.0f;
  float m_fReactionTimeRandomMin = 0.0f;
  float m_fReactionTimeRandomMax = 0.0f;
  float m_fTimeBetweenShotsRandomMin = 0.0f;
  float m_fTimeBetweenShotsRandomMax = 0.0f;
};

// A mounted gun's aiming: 0 idle, 1 turn toward the direction point, 2
// engage targets.
class IAdvancedAimingController {
 public:
  static CRTTIInterface s_RTTI;
  static constexpr int kAimIdle = 0;
  static constexpr int kAimTurnToPoint = 1;
  static constexpr int kAimEngage = 2;
  virtual ~IAdvancedAimingController() = default;
  virtual bool IsShootingEnabled() const = 0;
  virtual void EnableShooting() = 0;
  virtual void DisableShooting() = 0;
  virtual void SetAimMode(int mode) = 0;
  virtual void SetDirectionPoint(const vec3& point) = 0;
  virtual void SetHorizontalRotateSpeed(float degreesPerSecond) = 0;
  virtual void SetVerticalRotateSpeed(float degreesPerSecond) = 0;
  virtual void SetTarget(IGSObject* target) = 0;
  virtual void SetUsableByPlayer(bool usable) = 0;
  virtual AimingTuning& Tuning() = 0;
};

// The holder of a mounted weapon.
class IWeaponHolderMount {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IWeaponHolderMount() = default;
  virtual IAdvancedAimingController* GetAimingController() const = 0;
};

// A human AI's torch: its controller lights and puts it out, the AI drops it.
class IAITorchController {
 public:
  virtual ~IAITorchController() = default;
  virtual void EnableTorch(float lightSize) = 0;
  virtual void DisableTorch() = 0;
};

class INewAIHuman {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INewAIHuman() = default;
  virtual IAITorchController* GetTorchController() const = 0;
  virtual void DropTorch() = 0;
};
