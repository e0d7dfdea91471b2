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

  float m_TimeToExplosion = 0.0f;
  char m_ReplFuseState = kFuseUnlit;
};
