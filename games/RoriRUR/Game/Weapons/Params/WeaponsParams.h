#pragma once
// The weapon definitions of a level, read from "Traces.scr" and
// "WeaponsParams.scr": the shared parameter components by name, the weapons
// that bind components to a weapon name, and the named melee trace lines.
// Components are engine objects on the owner's level; the database only
// points to them and never deletes them.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "scripting/Expressions/Loader.h"

namespace parser {
class function_iterator;
}

class IGSObject;
class IWpnParamModule;
class WpnAI;
class WpnAmmo;
class WpnParam;

struct TraceLine {
  vec3 from;
  vec3 to;
};

struct WeaponDefinition {
  // Attack kind (0 or 1) and index.
  using AttackKey = std::pair<int, int>;

  // Logic, visual and attack components are of classes looked up by name
  // ("WpnLogic", "WpnVisual", "WpnAttack"), checked when they are bound.
  WpnParam* visual = nullptr;
  WpnParam* logic = nullptr;
  WpnAI* ai = nullptr;
  std::map<int, WpnAmmo*> ammo;
  std::map<AttackKey, WpnParam*> attacks;
  std::string firstText;
  std::string name;

  WpnParam* FindAttack(int kind, int index) const;
  WpnAmmo* FindAmmo(int index) const;
};

class WeaponsParams {
 public:
  static constexpr const char* kWeaponScript = "WeaponsParams.scr";
  static constexpr const char* kTraceScript = "Traces.scr";

  // Components are created on `creator` (the module, or the current level's
  // object for the process-wide database); `module` may be null.
  WeaponsParams(IWpnParamModule* module, IGSObject* creator);
  ~WeaponsParams();
  WeaponsParams(const WeaponsParams&) = delete;
  WeaponsParams& operator=(const WeaponsParams&) = delete;

  void Clear();
  bool LoadTraces();
  bool LoadWeaponsParams();

  WpnParam* FindParam(const char* name) const;
  const WeaponDefinition* FindWeapon(const char* name) const;
  const std::vector<TraceLine>* FindTraces(const char* name) const;
  // Appends everything the named weapon uses; nothing for an unknown name.
  void GetWeaponResources(const char* name, std::vector<std::string>& resources) const;

  const std::map<std::string, WpnParam*>& Params() const { return m_Params; }
  const std::map<std::string, WeaponDefinition>& Weapons() const { return m_Weapons; }
  const std::map<std::string, std::vector<TraceLine>>& Traces() const { return m_Traces; }
  // Parsed scripts shared by components that read further files while the
  // weapon script loads.
  parser::script_cache& ScriptCache() { return m_ScriptCache; }

 private:
  void LoadParamDefinitions(const parser::sub* main);
  void LoadWeaponDefinitions(const parser::sub* main);
  void ReadWeaponBody(WeaponDefinition& weapon, const parser::function_iterator& statement);

  const std::string m_WeaponScript = kWeaponScript;
  const std::string m_TraceScript = kTraceScript;
  IWpnParamModule* m_Module = nullptr;
  IGSObject* m_Creator = nullptr;
  std::map<std::string, WpnParam*> m_Params;
  std::map<std::string, WeaponDefinition> m_Weapons;
  std::map<std::string, std::vector<TraceLine>> m_Traces;
  parser::script_cache m_ScriptCache;
};
