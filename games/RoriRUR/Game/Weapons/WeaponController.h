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
// pawns answer neutrally, the armed pawns for real. The first 24 operations
// keep the order the weapons were written against; docs/design/weapons.md
// maps them slot by slot.
class IWeaponController : public IWeaponHolder {
 public:
  // 0 armed pawn (the race's player being), 2 AI character, 3 aiming
  // controller; weapons also test 1, which no controller answers.
  virtual int GetWeaponControllerKind() const { return 0; }
  virtual float ScaleDamage(float amount) const { return amount; }
  // True when the weapon's attacks should not wait out their attack time.
  virtual bool SkipsAttackTime(const InvObject* weapon) const { return (void)weapon, false; }
  // In a network game, true when the controller's weapon state counts as
  // the local one (state 0).
  virtual bool IsLocalKindState() const { return false; }
  // No weapon reads it yet; kept so the order of the slots holds.
  virtual float GetControllerBias() const { return 0.0f; }
  // A weapon hands an integer notice to its controller.
  virtual void OnWeaponNotice(int value) { (void)value; }
  // The weapon started an attack of this kind and index.
  virtual void OnWeaponAttack(int kind, int index) { (void)kind, (void)index; }
  // Scale of the weapon's frame time; below 0 the frame time is used as it is.
  virtual float GetFrameTimeScale() const { return -1.0f; }
  // Factor of every attack time of the controller's weapons.
  virtual float GetAttackTimeMultiplier() const { return 1.0f; }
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
  // The weapon's attached, 3D and 2D sounds, played in its place.
  virtual void PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) = 0;
  virtual void PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) = 0;
  virtual void PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) = 0;
  // The shooter's identifier in the network game mode's shot reports; 0
  // reports nothing.
  virtual int GetShotReportId() const { return 0; }
  // No weapon asks it yet; kept so the order of the slots holds.
  virtual bool IsWeaponSlotLocked(int value) const { return (void)value, false; }

  // Beyond the 24: where a throw of the weapon starts (unchanged by default).
  virtual vec3 AdjustThrowStart(InvObject* weapon, const vec3& position) { return (void)weapon, position; }
  // Primary (0) or alternative (1) fire, where the weapon leaves it open.
  virtual int ChooseFireKind(const InvObject* weapon) { return (void)weapon, 0; }
};
