#pragma once
// The faces through which parameter objects reach AI characters, AI groups,
// cannons and horses. The actor, pawn and weapon faces live with their
// classes (Actor.h, Pawn.h, BrimelActor.h, Weapon.h); a class that takes one
// of these settings inherits the face beside its primary base.

#include "scripting/LevelScript/SharedFaces.h"

class Actor;
class CRTTIInterface;

class ipar_FollowPlayer {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_FollowPlayer() = default;
  virtual void SetFollowPlayer(bool followPlayerOnWaypoints, bool smoothFollow, bool runOnlyFollow) = 0;
};
class ipar_FollowOffset {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_FollowOffset() = default;
  virtual void SetFollowOffset(float offset) = 0;
  virtual float GetDefaultFollowOffset() = 0;
};
class ipar_Forced_MoveSpeed {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_Forced_MoveSpeed() = default;
  virtual void SetForcedMoveSpeed(int speed) = 0;
  virtual int GetForcedMoveSpeed() = 0;
};
class ipar_MotionSpeed {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_MotionSpeed() = default;
  virtual void SetSpeedNotAlarmed(int speed, float value) = 0;
  virtual void SetSpeed(int alarmLevel, int speed, float value) = 0;
  virtual void SetSpeedMultiplierNotAlarmed(int speed, float multiplier) = 0;
  virtual void SetSpeedMultiplier(int alarmLevel, int speed, float multiplier) = 0;
};
class ipar_CoopMoveAnim {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_CoopMoveAnim() = default;
  virtual void SetForcedMoveAnim(int moveAnim, int alarmLevel) = 0;
  virtual void SetForcedMoveAnimActive(bool active) = 0;
};
class ipar_CanAvoidObstacles {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_CanAvoidObstacles() = default;
  virtual void SetCanAvoidObstacles(bool value) = 0;
};
class ipar_CanAvoidBigObstacles {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_CanAvoidBigObstacles() = default;
  virtual void SetCanAvoidBigObstacles(bool value) = 0;
};
class ipar_CanStopAndWait {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_CanStopAndWait() = default;
  virtual void SetCanStopAndWait(bool value) = 0;
};
class ipar_DisableTeleport {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_DisableTeleport() = default;
  virtual void SetTeleportDisabled(bool value) = 0;
};
class ipar_BehaviorPreset {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_BehaviorPreset() = default;
  virtual void SetBehaviorPreset(int preset) = 0;
};
class ipar_CanEngageFight {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_CanEngageFight() = default;
  virtual void SetCanEngageFight(bool canFight, bool stopAttack) = 0;
};
class ipar_MaxDistToEnemyToAttack {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_MaxDistToEnemyToAttack() = default;
  virtual void SetMaxDistToEnemyToAttack(float distance) = 0;
};
class ipar_ShotDeviation {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_ShotDeviation() = default;
  virtual void SetShotDeviation(float deviation) = 0;
};
class ipar_HitReaction {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_HitReaction() = default;
  virtual void SetHitReactionEnabled(bool enabled) = 0;
};
class ipar_ExtinguishFire {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_ExtinguishFire() = default;
  virtual void SetExtinguishFire(bool enable) = 0;
};
class ipar_SightRange {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_SightRange() = default;
  virtual void SetSightRange(float sightRange, float minRecognitionRange, float maxRecognitionRange) = 0;
};
class ipar_HearingRange {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_HearingRange() = default;
  virtual void SetHearingRange(float range) = 0;
};
class ipar_CanThrowLamp {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_CanThrowLamp() = default;
  virtual void SetCanThrowLamp(bool value) = 0;
};
class ipar_ForcedStationaryCannonTarget {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_ForcedStationaryCannonTarget() = default;
  virtual void SetForcedTarget(Actor* target, bool forceShoot) = 0;
  virtual Actor* GetForcedTarget() = 0;
  virtual bool GetForceShoot() = 0;
};
// No class of the game takes these two yet: their parameter objects load and
// apply without a target.
class ipar_VisibilityFactor {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_VisibilityFactor() = default;
  virtual void SetVisibilityFactor(int speed, float factor) = 0;
};
class ipar_FallDamage {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_FallDamage() = default;
  virtual void SetGetsFallDamage(bool value) = 0;
};
// Faces no parameter object calls yet; the editor knows their names.
class ipar_MovieVehicle {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_MovieVehicle() = default;
};
class ipar_Camouflage {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_Camouflage() = default;
};
class ipar_Gravity {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_Gravity() = default;
};

// What parameter objects need of classes that later parts of the game build
// (AI characters, cows, spline movers and wagons). Their references are typed
// by the class once it is registered (ParamFields.h) and each Apply asks the
// object for the face, so a target without it is skipped.
class IChaseDistanceTarget {
 public:
  static constexpr const char* kClass = "NewAI";
  virtual ~IChaseDistanceTarget() = default;
  virtual void SetChaseDistance(float minDistance, float maxDistance, float third, bool flag) = 0;
  virtual float GetChaseMinDistance() = 0;
  virtual float GetChaseMaxDistance() = 0;
  // The AI's bIsInjuried: an injured AI limps.
  virtual void SetInjuried(bool injuried) = 0;
};
class ISplineSpeedTarget {
 public:
  static constexpr const char* kMoverClass = "ObjectMovedAlongSpline";
  static constexpr const char* kWagonClass = "Wagon";
  virtual ~ISplineSpeedTarget() = default;
  virtual void SetSplineSpeed(float speed) = 0;
  virtual void SetSplineAcceleration(float acceleration) = 0;
};
// A wagon whose wheels throw dirt and spray while it runs fast.
class IWagonWheelFX {
 public:
  virtual ~IWagonWheelFX() = default;
  virtual void SetShowWheelFX(bool show) = 0;
  virtual bool GetShowWheelFX() const = 0;
};
class ICowTarget {
 public:
  static constexpr const char* kClass = "Cow";
  virtual ~ICowTarget() = default;
  // The cow's m_WalkType, m_CanEatGrass, m_RunSpeed, m_WalkSpeed and the
  // speed it moves at now.
  virtual void SetWalkType(int walkType) = 0;
  virtual void SetCanEatGrass(bool canEat) = 0;
  virtual float GetRunSpeed() const = 0;
  virtual float GetWalkSpeed() const = 0;
  virtual void SetMoveSpeed(float speed) = 0;
};
