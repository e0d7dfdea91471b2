#include "games/RoriRUR/Game/Weapons/Params/WeaponsParamsObject.h"

#include <cstdio>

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

void WeaponsParamsObject::LoadDefinitions() {
  IGSObject* level = dynamic_cast<IGSObject*>(GetLevel());
  Load(nullptr, level ? level : this);
}

void WeaponsParamsObject::GetWeaponResources(const char* weaponClass, std::vector<std::string>& list) {
  if (m_Table) m_Table->GetWeaponResources(weaponClass, list);
}

WpnParam* WeaponsParamsObject::FindParam(const char* name) { return m_Table ? m_Table->FindParam(name) : nullptr; }

// The icon, ratings and attack values are read by the visual and attack
// components, which no weapon of the table carries yet: every weapon answers
// as one without statistics.
bool WeaponsParamsObject::FindNetWeaponStats(const std::string& weaponClass, NetWeaponStats& out) {
  (void)weaponClass, (void)out;
  return false;
}

void WeaponsParamsObject::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof(text), "%s params=%zu weapons=%zu traces=%zu", m_Table ? "loaded" : "empty",
                m_Table ? m_Table->Params().size() : 0u, m_Table ? m_Table->Weapons().size() : 0u,
                m_Table ? m_Table->Traces().size() : 0u);
  out = text;
}
