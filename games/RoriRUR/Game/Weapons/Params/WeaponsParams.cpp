#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"

#include <strings.h>

#include <algorithm>
#include <set>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAI.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnVisual.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/Expressions/Program.h"

namespace {

// Attack indices a resource walk visits, each for both kinds.
constexpr int kAttackIndices = 99;

bool IsStatement(const parser::function_iterator& it, const char* name) {
  return strcasecmp(it.current()->name.c_str(), name) == 0;
}

// A missing argument reads as its default without a word; a mistyped one
// is the reader's to report.
std::string Text(const parser::function_iterator& it, int n) {
  const parser::param_iterator param = it.param(n);
  return param.empty() ? std::string() : std::string(param.get_string().c_str());
}

int Int(const parser::function_iterator& it, int n) {
  const parser::param_iterator param = it.param(n);
  return param.empty() ? 0 : param.get_int();
}

bool Flag(const parser::function_iterator& it, int n) {
  const parser::param_iterator param = it.param(n);
  return !param.empty() && param.get_bool();
}

vec3 Point(const parser::function_iterator& it, int n) {
  const parser::param_iterator param = it.param(n);
  return param.empty() ? vec3() : param.get_vec3();
}

// The statements the reader yields from "main", calls and taken branches
// followed.
template <class Visit>
void ForEachStatement(const parser::sub* main, Visit&& visit) {
  parser::function_iterator it;
  for (it.start(main); it.current(); it.advance(), it.next()) visit(it);
}

// The statements of the block in braces after a statement.
template <class Visit>
void ForEachInBody(const parser::function_iterator& statement, Visit&& visit) {
  if (!statement.current() || statement.current()->statements.count() == 0) return;
  parser::function_iterator body;
  body.start_block(&statement, &statement.current()->statements);
  for (; body.current(); body.advance(), body.next()) visit(body);
}

// A "Param" or "Weapon" statement before its body is read. Bodies are kept
// as copies of the reader standing on their statement: a copy carries the
// frames of the calls that led there, so a body inside a called sub reads
// the same when the walk has long left that sub.
struct PendingEntry {
  std::string firstText;
  std::string parent;
  std::vector<parser::function_iterator> bodies;
};
using PendingEntries = std::map<std::string, PendingEntry>;

void Remember(PendingEntry& entry, const parser::function_iterator& it) {
  const std::string first = Text(it, 0);
  const std::string parent = Text(it, 2);
  if (!first.empty()) entry.firstText = first;
  if (!parent.empty()) entry.parent = parent;
}

// The entry, its parent, that one's parent …; ends at an empty or unknown
// parent name, or at a name already in the chain.
std::vector<const PendingEntry*> InheritanceChain(const PendingEntries& entries, const std::string& name) {
  std::vector<const PendingEntry*> chain;
  std::set<std::string> seen;
  for (std::string next = name; !next.empty() && seen.insert(next).second;) {
    auto found = entries.find(next);
    if (found == entries.end()) break;
    chain.push_back(&found->second);
    next = found->second.parent;
  }
  return chain;
}

template <class T>
T* ComponentAs(WpnParam* component) {
  return dynamic_cast<T*>(component);
}

// Kinds whose classes arrive later are checked by their registered names.
WpnParam* ComponentOfClass(WpnParam* component, const char* className) {
  CRTTI* kind = FindGameClass(className);
  return component && kind && component->GetRTTI()->FromClass(kind) ? component : nullptr;
}

void AddResourcesOf(const WpnParam* component, std::vector<std::string>& resources) {
  if (!component) return;
  qrv::vector<qrv::string> names;
  component->GetResourcesUsed(names);
  for (const qrv::string& name : names) resources.emplace_back(name.c_str());
}

}  // namespace

// ---- WeaponDefinition ------------------------------------------------------------------

WpnParam* WeaponDefinition::FindAttack(int kind, int index) const {
  auto found = attacks.find({kind, index});
  return found == attacks.end() ? nullptr : found->second;
}

WpnAmmo* WeaponDefinition::FindAmmo(int index) const {
  auto found = ammo.find(index);
  return found == ammo.end() ? nullptr : found->second;
}

// ---- WeaponsParams ---------------------------------------------------------------------

WeaponsParams::WeaponsParams(IWpnParamModule* module, IGSObject* creator) : m_Module(module), m_Creator(creator) {}

WeaponsParams::~WeaponsParams() { Clear(); }

void WeaponsParams::Clear() {
  m_Params.clear();
  parser::ReleaseScripts(m_ScriptCache);
  m_Traces.clear();
  m_Weapons.clear();
}

bool WeaponsParams::LoadTraces() {
  parser::program program;
  parser::sub* main = program.load(m_TraceScript.c_str(), &m_ScriptCache);
  program.clear();
  if (!main) return false;
  ForEachStatement(main, [this](const parser::function_iterator& it) {
    if (!IsStatement(it, "TracesDefinition")) return;
    std::vector<TraceLine>& lines = m_Traces[Text(it, 0)];
    ForEachInBody(it, [&lines](const parser::function_iterator& line) {
      if (!IsStatement(line, "Trace")) return;
      // A one-point line runs to the weapon's origin.
      lines.push_back({Point(line, 0), Point(line, 1)});
    });
  });
  parser::ReleaseSharedTree(main);
  return true;
}

bool WeaponsParams::LoadWeaponsParams() {
  parser::program program;
  parser::sub* main = program.load(m_WeaponScript.c_str(), &m_ScriptCache);
  program.clear();
  if (!main) return false;
  LoadParamDefinitions(main);
  LoadWeaponDefinitions(main);
  parser::ReleaseSharedTree(main);
  parser::ReleaseScripts(m_ScriptCache);
  return true;
}

void WeaponsParams::LoadParamDefinitions(const parser::sub* main) {
  PendingEntries entries;
  ForEachStatement(main, [&entries](const parser::function_iterator& it) {
    if (!IsStatement(it, "Param")) return;
    PendingEntry& entry = entries[Text(it, 1)];
    Remember(entry, it);
    entry.bodies.push_back(it);
  });
  std::vector<WpnParam*> made;
  for (const auto& [name, entry] : entries) {
    // A class that is no component is never made: a level or a quad made
    // half-way and torn down again is no weapon's business.
    CRTTI* record = FindGameClass(entry.firstText.c_str());
    if (!record || !record->FromClass(&WpnParam::s_RTTI) || !m_Creator) continue;
    IGSObject* object = m_Creator->CreateObjectUncreated(record, nullptr);
    auto* component = dynamic_cast<WpnParam*>(object);
    if (!component) {
      if (object) engine::ObjectManager().DeleteObject(object);
      continue;
    }
    component->Init(m_Module, this);
    m_Params[name] = component;
    component->SetName(name.c_str());
    const std::vector<const PendingEntry*> chain = InheritanceChain(entries, name);
    // Ancestors first, so the component's own values land last; within one
    // name the last statement is read first.
    for (auto member = chain.rbegin(); member != chain.rend(); ++member) {
      for (auto body = (*member)->bodies.rbegin(); body != (*member)->bodies.rend(); ++body) {
        ForEachInBody(*body, [component](const parser::function_iterator& it) { component->ReadParams(it); });
      }
    }
    made.push_back(component);
  }
  // Creation runs once every value is read: set-up loads what they name.
  std::sort(made.begin(), made.end(),
            [](const WpnParam* a, const WpnParam* b) { return std::string(a->GetName()) < b->GetName(); });
  for (WpnParam* component : made) {
    component->CompleteCreation(false);
    component->InitObject(nullptr);
  }
}

void WeaponsParams::LoadWeaponDefinitions(const parser::sub* main) {
  PendingEntries entries;
  ForEachStatement(main, [&entries](const parser::function_iterator& it) {
    if (!IsStatement(it, "Weapon")) return;
    PendingEntry& entry = entries[Text(it, 1)];
    Remember(entry, it);
    // The last statement of a name gives the weapon its body.
    entry.bodies.assign(1, it);
  });
  for (const auto& [name, entry] : entries) {
    WeaponDefinition& weapon = m_Weapons[name];
    weapon.firstText = entry.firstText;
    weapon.name = name;
    const std::vector<const PendingEntry*> chain = InheritanceChain(entries, name);
    for (auto member = chain.rbegin(); member != chain.rend(); ++member) ReadWeaponBody(weapon, (*member)->bodies.front());
  }
}

void WeaponsParams::ReadWeaponBody(WeaponDefinition& weapon, const parser::function_iterator& statement) {
  bool attacksCleared = false;
  bool ammoCleared = false;
  ForEachInBody(statement, [&](const parser::function_iterator& it) {
    if (it.is_named("WpnLogicName")) {
      weapon.logic = ComponentOfClass(FindParam(Text(it, 0).c_str()), "WpnLogic");
    } else if (it.is_named("WpnVisualName")) {
      weapon.visual = ComponentOfClass(FindParam(Text(it, 0).c_str()), "WpnVisual");
    } else if (it.is_named("WpnAIName")) {
      weapon.ai = ComponentAs<WpnAI>(FindParam(Text(it, 0).c_str()));
    } else if (it.is_named("AttackParam")) {
      if (!std::exchange(attacksCleared, true)) weapon.attacks.clear();
      const int kind = Flag(it, 0) ? 1 : 0;
      weapon.attacks[{kind, Int(it, 1)}] = ComponentOfClass(FindParam(Text(it, 2).c_str()), "WpnAttack");
    } else if (it.is_named("AmmoIdx")) {
      if (!std::exchange(ammoCleared, true)) weapon.ammo.clear();
      weapon.ammo[Int(it, 0)] = ComponentAs<WpnAmmo>(FindParam(Text(it, 1).c_str()));
    }
  });
}

WpnParam* WeaponsParams::FindParam(const char* name) const {
  auto found = name ? m_Params.find(name) : m_Params.end();
  return found == m_Params.end() ? nullptr : found->second;
}

const WeaponDefinition* WeaponsParams::FindWeapon(const char* name) const {
  auto found = name ? m_Weapons.find(name) : m_Weapons.end();
  return found == m_Weapons.end() ? nullptr : &found->second;
}

const std::vector<TraceLine>* WeaponsParams::FindTraces(const char* name) const {
  auto found = name ? m_Traces.find(name) : m_Traces.end();
  return found == m_Traces.end() ? nullptr : &found->second;
}

void WeaponsParams::GetWeaponResources(const char* name, std::vector<std::string>& resources) const {
  const WeaponDefinition* weapon = FindWeapon(name);
  if (!weapon) return;
  if (const auto* visual = dynamic_cast<const WpnVisual*>(weapon->visual)) visual->AddResources(resources, "");
  AddResourcesOf(weapon->visual, resources);
  AddResourcesOf(weapon->logic, resources);
  for (int index = 0; index < kAttackIndices; ++index) {
    for (const int kind : {0, 1}) AddResourcesOf(weapon->FindAttack(kind, index), resources);
  }
  // Indices run up to the number of entries, not to the highest index.
  for (int index = 0; index < static_cast<int>(weapon->ammo.size()); ++index) {
    AddResourcesOf(weapon->FindAmmo(index), resources);
  }
}
