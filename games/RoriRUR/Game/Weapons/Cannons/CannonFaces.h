#pragma once
// What other code reaches of a mounted gun's controller, and the two faces of
// the gun family that only name themselves.

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"

class Actor;
class Pawn;
class StationaryCannon;

class ICannonController {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ICannonController() = default;
  virtual void SetCannon(StationaryCannon* cannon) = 0;
  virtual void MountAI(Pawn* pawn) = 0;
  virtual void StartAutomatic(int side) = 0;
  virtual void DismountAI() = 0;
  virtual void SetConeAngle(float degrees) = 0;
  virtual float GetConeAngle() const = 0;
  virtual void SetMaxHAngle(float degrees) = 0;
  virtual float GetMaxHAngle() const = 0;
  virtual void SetMinVAngle(float degrees) = 0;
  virtual float GetMinVAngle() const = 0;
  virtual void SetMaxVAngle(float degrees) = 0;
  virtual float GetMaxVAngle() const = 0;
  virtual void SetPlayerTurnSpeedH(float degreesPerSecond) = 0;
  virtual float GetTurnSpeedH() const = 0;
  virtual void SetPlayerTurnSpeedV(float degreesPerSecond) = 0;
  virtual float GetTurnSpeedV() const = 0;
  virtual float GetPitch() const = 0;
  // -1 keeps a value.
  virtual void SetFireParams(int shots, float rate, float longDelay, float range, float damage) = 0;
  virtual void SetAmmoCount(int count) = 0;
  virtual void SetShootVisibleDelay(float seconds) = 0;
  virtual StationaryCannon* GetCannon() const = 0;
  virtual Actor* GetTarget() const = 0;
  virtual bool IsAimedAndClear() const = 0;
  virtual vec3 GetShotDirection() = 0;
  virtual vec3 GetMuzzlePosition() const = 0;
  virtual vec3 GetVerticalPivotPosition() const = 0;
  virtual void AimAt(const vec3& point) = 0;
  virtual float GetAimValue1() const = 0;
  virtual float GetAimValue2() const = 0;
  virtual void SetBlastEffect(const char* name) = 0;
  virtual void SetSmokeEffects(const char* name) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  virtual void StartFire(int mode) = 0;
  virtual void StopFire() = 0;
  virtual void StartFireIfAllowed(int mode) = 0;
  virtual void SetAimValues(float first, float second) = 0;
  virtual void Die() = 0;
  virtual vec3 GetAimPoint() const = 0;
  virtual void SetControllerFlag(bool flag) = 0;
  // The gun's current ammunition and whether it may fire now, for the
  // cannon's replication.
  virtual int GetAmmoCount() const = 0;
  virtual bool IsReadyToFire() const = 0;
  virtual void StartReload() = 0;
  virtual float GetElevation() const = 0;
};

// Named by the engine's reflection only: no class of the game takes them.
class ICannonMesh {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ICannonMesh() = default;
};
class IControlableTurret {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IControlableTurret() = default;
};
