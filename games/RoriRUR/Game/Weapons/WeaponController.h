#pragma once
// How a weapon talks to whoever holds it.

#include "foundation/Math/MathTypes.h"

class IGSObject;
class InvObject;
class Pawn;

// How a weapon handles in its holder's hands.
struct SWeaponHandling {
  float values[6] = {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
  int mode = 1;
};

// The carrier of a weapon: its velocity and the pawn behind it.
class IWeaponHolder {
 public:
  virtual ~IWeaponHolder() = default;
  virtual vec3 GetCarrierVelocity() const = 0;
  virtual Pawn* GetHolderPawn() = 0;
};

// The holder's weapon controller (aim points, barrel, sounds); the inventory
// pawns answer neutrally, the armed pawns for real.
class IWeaponController : public IWeaponHolder {
 public:
  // 0 armed pawn, 2 AI character, 3 aiming controller; weapons also test 1.
  virtual int GetWeaponControllerKind() const { return 0; }
  // Primary (0) or alternative (1) fire, where the weapon leaves it open.
  virtual int ChooseFireKind(const InvObject* weapon) { return (void)weapon, 0; }
  virtual IGSObject* GetControllerReservedObject() const { return nullptr; }
  virtual float ScaleDamage(float amount) const { return amount; }
  virtual bool IsControllerReservedQuery1(int value) const { return (void)value, false; }
  virtual bool IsControllerReservedQuery2() const { return false; }
  virtual float GetControllerReservedValue1() const { return 0.0f; }
  virtual void ControllerReservedHook1(int value) { (void)value; }
  virtual void ControllerReservedHook2(int a, int b) { (void)a, (void)b; }
  virtual float GetControllerReservedValue2() const { return -1.0f; }
  virtual float GetControllerReservedValue3() const { return 1.0f; }
  virtual void GetHandlingParams(SWeaponHandling& out) const { out = SWeaponHandling{}; }
  virtual bool IsNetOwner() const = 0;
  virtual vec3 GetWeaponBonePosition(InvObject* weapon) { return (void)weapon, vec3(); }
  virtual vec3 GetAimDirection() { return vec3(); }
  virtual vec3 GetAimDirection2() { return vec3(); }
  virtual vec3 GetMuzzlePosition(InvObject* weapon) { return (void)weapon, vec3(); }
  virtual vec3 GetMuzzleDirection() { return vec3(); }
  virtual vec3 GetMuzzleDirection2() { return vec3(); }
  virtual vec3 GetWeaponReferencePosition() { return vec3(); }
  virtual vec3 GetAimTarget(InvObject* item, const vec3& wanted) = 0;
  virtual void PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) = 0;
  virtual void PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) = 0;
  virtual void PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) = 0;
  virtual int GetControllerReservedInt() const { return 0; }
  virtual bool IsControllerReservedQuery3(int value) const { return (void)value, false; }
};
