#pragma once
// The thrown explosives among the weapons: a thrown weapon with a fuse whose
// state and time left the server hands every peer. What lights the fuse and
// burns it down belongs to the explosive classes built on it.

#include "games/RoriRUR/Game/Weapons/Classes/WeaponThrow.h"

class WpnLogicExplosive;

class WeaponExplosive : public WeaponThrow {
 public:
  static constexpr int kClassId = 0x223F2;
  // The fuse's replicated states.
  static constexpr char kFuseUnlit = 0;
  static constexpr char kFuseBurning = 1;
  static constexpr char kFuseBurnt = 2;

  static CRTTIAbstract<WeaponExplosive> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The weapon's logic when it is an explosive's (its definition's, else the
  // module's of the weapon's logic class); null otherwise.
  static WpnLogicExplosive* GetExplosiveLogic(const Weapon* weapon);
  // While the fuse burns the time left becomes the seconds, within the
  // logic's whole fuse; an unlit or burnt fuse keeps its time.
  static void SetTimeToExplosion(WeaponExplosive* weapon, float seconds);

  // The fuse's own length, from the explosive logic; 0 without one.
  float GetFuseLength() const;
  bool IsBurning() const { return m_ReplFuseState == kFuseBurning; }
  // Lights an unlit fuse with its whole length to burn; a burning or burnt
  // one stays as it is.
  using WeaponThrow::Ignite;
  virtual void Ignite();
  // The time left on a burning fuse, within its length.
  virtual void SetFuseTime(float seconds) { SetTimeToExplosion(this, seconds); }
  // The stick has left the hand; its flight belongs to the explosive kinds.
  virtual void OnThrown() {}

  float m_TimeToExplosion = 0.0f;
  char m_ReplFuseState = kFuseUnlit;
};
