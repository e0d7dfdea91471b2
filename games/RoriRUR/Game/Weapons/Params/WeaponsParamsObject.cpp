#include "games/RoriRUR/Game/Weapons/Params/WeaponsParamsObject.h"

#include <cstdio>

#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnVisual.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<WeaponsParamsObject> WeaponsParamsObject::s_RTTI("WeaponsParams", WeaponsParamsObject::kClassId,
                                                                 &NoRTTIFields, &GameObject::s_RTTI);

WeaponsParamsObject::WeaponsParamsObject() = default;

WeaponsParamsObject::~WeaponsParamsObject() = default;

// Both loads report their own failures; the owners go on without weapon
// definitions, and weapons fall back to the module's default components.
void WeaponsParamsObject::Load(IWpnParamModule* module, IGSObject* creator) {
  m_Table = std::make_unique<WeaponsParams>(module, creator);
  const bool traces = m_Table->LoadTraces();
  const bool weapons = m_Table->LoadWeaponsParams();
  CrashLog("[WeaponsParams] Traces.scr %s, WeaponsParams.scr %s: %zu params, %zu weapons, %zu traces\n",
           traces ? "read" : "not read", weapons ? "read" : "not read", m_Table->Params().size(),
           m_Table->Weapons().size(), m_Table->Traces().size());
}

void WeaponsParamsObject::LoadForModule(IWpnParamModule* module) {
  Load(module, dynamic_cast<IGSObject*>(module));
}

// Made as a network race's level starts, the components stand on that level
// (it lists them, and its end drops the table with them) and load their
// effects through its module's definitions; made for the menus, they are
// the table's own and load none.
void WeaponsParamsObject::LoadDefinitions() {
  IGSObject* level = dynamic_cast<IGSObject*>(GetLevel());
  if (!level && g_pGame && g_pGame->IsNetGame()) level = dynamic_cast<IGSObject*>(g_BrimelGameState.activeGameModule);
  Load(dynamic_cast<IWpnParamModule*>(level), level ? level : this);
}

void WeaponsParamsObject::GetWeaponResources(const char* weaponClass, std::vector<std::string>& list) {
  if (m_Table) m_Table->GetWeaponResources(weaponClass, list);
}

WpnParam* WeaponsParamsObject::FindParam(const char* name) { return m_Table ? m_Table->FindParam(name) : nullptr; }

const WeaponDefinition* WeaponsParamsObject::FindWeapon(const char* name) {
  return m_Table ? m_Table->FindWeapon(name) : nullptr;
}

// The menus draw the weapon's look: its icon and three of its HUD ratings
// (fire power, rate of fire, range), and rate its aim by the accuracy of
// its two fire attacks. A weapon without a look has no statistics.
bool WeaponsParamsObject::FindNetWeaponStats(const std::string& weaponClass, NetWeaponStats& out) {
  const WeaponDefinition* weapon = m_Table ? m_Table->FindWeapon(weaponClass.c_str()) : nullptr;
  const auto* visual = weapon ? dynamic_cast<const WpnVisual*>(weapon->visual) : nullptr;
  if (!visual) return false;
  out = NetWeaponStats();
  out.iconName = visual->m_sIconTextureName;
  out.showsStatistics = visual->m_ShowHudInfo;
  out.statistics[0] = visual->m_FirePowerInfo;
  out.statistics[1] = visual->m_RateOfFireInfo;
  out.statistics[2] = visual->m_RangeInfo;
  const int fireAttacks[2] = {WpnLogic::kFireAttack, WpnLogic::kSecondFireAttack};
  for (int i = 0; i < 2; ++i) {
    const auto* attack = dynamic_cast<const WpnAttack*>(weapon->FindAttack(0, fireAttacks[i]));
    out.hasAttack[i] = attack != nullptr;
    out.attackValue[i] = attack ? attack->m_fAccuracy : 0.0f;
  }
  return true;
}

void WeaponsParamsObject::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof(text), "%s params=%zu weapons=%zu traces=%zu", m_Table ? "loaded" : "empty",
                m_Table ? m_Table->Params().size() : 0u, m_Table ? m_Table->Weapons().size() : 0u,
                m_Table ? m_Table->Traces().size() : 0u);
  out = text;
}
