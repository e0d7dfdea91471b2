/*
 * Reads the fuse and noise settings of a thrown explosive and finds the attack that its explosion
 * uses. The script gives that attack by name only; creation, in game or editor, looks the name up
 * in the database and caches the pointer. GetExplodeAttack is the way to ask for it, since it
 * repeats a failed lookup and then falls back to the module's own explode attack.
 */
#include "games/RoriRUR/Game/Weapons/Params/WpnLogicExplosive.h"

#include <cstdio>

#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnParamKeys.h"
#include "scripting/Expressions/Reader.h"

CRTTIGameScript<WpnLogicExplosive> WpnLogicExplosive::s_RTTI("WpnLogicExplosive", WpnLogicExplosive::kClassId,
                                                             &NoRTTIFields, &WpnLogicThrow::s_RTTI);

namespace {

// The inventory slots a thrown explosive fits.
constexpr int kExplosiveSlotA = 4;
// The slot that WpnLogic allows by default.
constexpr int kExplosiveSlotB = 10;

}  // namespace

WpnLogicExplosive::WpnLogicExplosive() {
  m_eWeaponTypeForStat = kStatsExplosive;
  // Replaces the inherited list, so the default slot is named again beside the new one.
  m_InventorySlotsThatThisItemFits = {kExplosiveSlotA, kExplosiveSlotB};
}

void WpnLogicExplosive::ReadParams(const parser::function_iterator& statement) {
  if (statement.is_named("ExplodeTime")) {
    m_fExplodeTime = statement.param(0).get_float();
  } else if (statement.is_named("FuseFireNoise")) {
    m_fFuseFireNoise = statement.param(0).get_float();
  } else if (statement.is_named("FuseFireNoiseType")) {
    m_iFuseFireNoiseType = statement.param(0).get_int();
  } else if (statement.is_named("FuseFireNoiseUpdateTime")) {
    m_fFuseFireNoiseUpdateTime = statement.param(0).get_float();
  } else if (statement.is_named("AttackExplodeClass")) {
    // Only the name is stored here. A statement without an argument leaves it empty, which makes
    // GetExplodeAttack use the module's attack.
    m_sAttackExplodeClass = wpn_keys::Text(statement);
  } else {
    WpnLogic::ReadParams(statement);
  }
}

// Const because GetExplodeAttack calls it; the cache it writes is mutable. The cast leaves null
// when the name belongs to a component of another kind.
void WpnLogicExplosive::ResolveExplodeAttack() const {
  if (!module || !database || m_sAttackExplodeClass.empty()) return;
  m_ExplodeAttack = dynamic_cast<WpnAttackExplode*>(database->FindParam(m_sAttackExplodeClass.c_str()));
}

void WpnLogicExplosive::OnCreate() {
  ResolveExplodeAttack();
  WpnLogicThrow::OnCreate();
}

void WpnLogicExplosive::OnCreateEditor() {
  ResolveExplodeAttack();
  WpnLogicThrow::OnCreateEditor();
}

WpnAttackExplode* WpnLogicExplosive::GetExplodeAttack() const {
  if (!m_ExplodeAttack) ResolveExplodeAttack();
  if (m_ExplodeAttack) return m_ExplodeAttack;
  // The fallback is not cached, so a later call can still find the named attack once the database
  // has it.
  return module ? dynamic_cast<WpnAttackExplode*>(module->GetParamOfClass(&WpnAttackExplode::s_RTTI)) : nullptr;
}

void WpnLogicExplosive::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  WpnParam::GetResourcesUsed(resources);
  // The attack may be null, and then only the component's own resources are listed.
  if (const WpnAttackExplode* attack = GetExplodeAttack()) attack->GetResourcesUsed(resources);
}

void WpnLogicExplosive::DescribeState(std::string& out) {
  WpnLogic::DescribeState(out);
  char text[160];
  // With the defaults this appends " fuse=3.00 noise=1000/5 every 0.50 explode=-". A long attack
  // name is cut at the buffer's end.
  std::snprintf(text, sizeof text, " fuse=%.2f noise=%.0f/%d every %.2f explode=%s",
                static_cast<double>(m_fExplodeTime), static_cast<double>(m_fFuseFireNoise), m_iFuseFireNoiseType,
                static_cast<double>(m_fFuseFireNoiseUpdateTime),
                m_sAttackExplodeClass.empty() ? "-" : m_sAttackExplodeClass.c_str());
  out += text;
}
