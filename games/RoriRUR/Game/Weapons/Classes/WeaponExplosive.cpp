/*
 * Keeps a thrown explosive's fuse as a state and a time left, both registered as replicated
 * fields, with the fuse's length read from the weapon's logic component. Ignite takes an unlit
 * fuse to burning with its whole length, and SetTimeToExplosion changes the time only while that
 * state lasts.
 */
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"

#include <algorithm>

#include "games/RoriRUR/Game/Weapons/Params/WpnLogicExplosive.h"

CRTTIAbstract<WeaponExplosive> WeaponExplosive::s_RTTI("WeaponExplosive", WeaponExplosive::kClassId,
                                                       &WeaponExplosive::RegisterFields, &WeaponThrow::s_RTTI);

void WeaponExplosive::RegisterFields() {
  RTTIFields<WeaponExplosive> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&WeaponExplosive::m_TimeToExplosion, "m_TimeToExplosion", "f:S_REPLICATE;")
      .Compress<float>(5, 0.0f, 100.0f, 10000, "float");
  fields.Value<CRTTIFieldChar>(&WeaponExplosive::m_ReplFuseState, "m_ReplFuseState", "f:S_REPLICATE;")
      .Compress<char>(2, kFuseUnlit, kFuseBurnt, 0, "char");
}

WpnLogicExplosive* WeaponExplosive::GetExplosiveLogic(const Weapon* weapon) {
  return weapon ? dynamic_cast<WpnLogicExplosive*>(weapon->GetLogicComponent()) : nullptr;
}

void WeaponExplosive::SetTimeToExplosion(WeaponExplosive* weapon, float seconds) {
  if (!weapon || weapon->m_ReplFuseState != kFuseBurning) return;
  const WpnLogicExplosive* logic = GetExplosiveLogic(weapon);
  const float whole = logic ? logic->m_fExplodeTime : 0.0f;
  // With a 5 s fuse, 8 becomes 5 and -1 becomes 0; without explosive logic the time becomes 0. The
  // inner max keeps the upper bound from falling below the lower, which std::clamp requires.
  weapon->m_TimeToExplosion = std::clamp(seconds, 0.0f, std::max(0.0f, whole));
}

float WeaponExplosive::GetFuseLength() const {
  const WpnLogicExplosive* logic = GetExplosiveLogic(this);
  return logic ? logic->m_fExplodeTime : 0.0f;
}

void WeaponExplosive::Ignite() {
  if (m_ReplFuseState != kFuseUnlit) return;
  m_ReplFuseState = kFuseBurning;
  m_TimeToExplosion = GetFuseLength();
}
