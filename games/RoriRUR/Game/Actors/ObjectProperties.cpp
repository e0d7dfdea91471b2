/*
 * Turns character class scripts into ObjectProperties records and keeps them, along with the
 * animation tables and state machines, in a store made on first use. A request by class name
 * passes a name check and a lower-case lookup, and only a miss reads the script. Its keywords are
 * walked in order and matched against the tables and rules below, so a later line can overwrite,
 * extend or remove what an earlier one left. The free functions at the end reach the one
 * process-wide store, whose animation tables can be dropped while the class records stay.
 */
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"

#include <cstring>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Animation/AnimatedMeshProperties.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/services/tools.h"

namespace {

// The constructor tries kinds 0 to 9 and skips one for which CreateStateMashine gives null.
constexpr int32_t kStateMashineKinds = 10;

// Ties a script keyword to the member it fills, so a further plain keyword needs a table row and
// no parsing code.
template <typename T>
struct ObjPropKey {
  const char* keyword;
  T ObjectProperties::*field;
};

// Keywords whose presence alone sets the flag.
constexpr ObjPropKey<uint8_t> kObjPropFlagKeys[] = {
    {"AlternateFire", &ObjectProperties::m_AlternateFire}, {"BreakOffDoor", &ObjectProperties::m_BreakOffDoor},
    {"ShelfClimbing", &ObjectProperties::m_ShelfClimbing}, {"BulletTime", &ObjectProperties::m_BulletTime},
    {"Spurs", &ObjectProperties::m_Spurs},
};

constexpr ObjPropKey<float> kObjPropFloatKeys[] = {
    {"DamageMul", &ObjectProperties::m_DamageMul},
    {"BlastDamageMul", &ObjectProperties::m_BlastDamageMul},
    {"AccuracyMul", &ObjectProperties::m_AccuracyMul},
    {"ArmorStopDamageProbability", &ObjectProperties::m_ArmorStopDamageProbability},
    {"MaxCarrySize", &ObjectProperties::m_MaxCarrySize},
    {"MaxCarryMass", &ObjectProperties::m_MaxCarryMass},
    {"HeavyCarryMass", &ObjectProperties::m_HeavyCarryMass},
    {"JumpHeight", &ObjectProperties::m_JumpHeight},
    {"MoveSpeed", &ObjectProperties::m_MoveSpeed},
    {"SmallSpeed", &ObjectProperties::m_SmallSpeed},
    {"MoveAcceleration", &ObjectProperties::m_MoveAcceleration},
    {"MoveDeceleration", &ObjectProperties::m_MoveDeceleration},
    {"StopDeceleration", &ObjectProperties::m_StopDeceleration},
    {"ZeroDeceleration", &ObjectProperties::m_ZeroDeceleration},
    {"Buoyancy", &ObjectProperties::m_Buoyancy},
    {"HealthRecoveryStartTime", &ObjectProperties::m_HealthRecoveryStartTime},
    {"SprintMul", &ObjectProperties::m_SprintMul},
    {"Cash", &ObjectProperties::m_Cash},
};

constexpr ObjPropKey<qrv::string> kObjPropTextKeys[] = {
    {"MeshFileName", &ObjectProperties::m_MeshFileName},
    {"SkinName", &ObjectProperties::m_SkinName},
    {"SkinIcon", &ObjectProperties::m_SkinIcon},
    {"NetSpeechDir", &ObjectProperties::m_NetSpeechDir},
    {"NetSpeechPrefix", &ObjectProperties::m_NetSpeechPrefix},
    {"PhysicsScriptFileName", &ObjectProperties::m_PhysicsScriptFileName},
    {"PhysicsScriptNotOwnerFileName", &ObjectProperties::m_PhysicsScriptNotOwnerFileName},
    {"RagdollScriptFileName", &ObjectProperties::m_RagdollScriptFileName},
    {"RagdollScriptNotOwnerFileName", &ObjectProperties::m_RagdollScriptNotOwnerFileName},
    {"PlayerIcon", &ObjectProperties::m_PlayerIcon},
    {"PlayerIconArmored", &ObjectProperties::m_PlayerIconArmored},
    {"PlayerIconMask", &ObjectProperties::m_PlayerIconMask},
    {"NetDefaultWeaponL", &ObjectProperties::m_NetDefaultWeaponL},
    {"NetDefaultWeaponR", &ObjectProperties::m_NetDefaultWeaponR},
    {"Name", &ObjectProperties::m_Name},
    {"FlavourText", &ObjectProperties::m_FlavourText},
};

// Unlike the presence flags, these read an argument: "CanKick" with 0 clears the flag, and any
// other number stores 1.
constexpr ObjPropKey<uint8_t> kObjPropIntFlagKeys[] = {
    {"CanKick", &ObjectProperties::m_CanKick},
    {"CanSprint", &ObjectProperties::m_CanSprint},
};

// Index of the first element whose key field equals key, or size() when none.
template <typename T, typename K>
uint32_t ObjPropFindEntry(const qrv::vector<T>& items, K T::*keyField, K key) {
  uint32_t i = 0;
  while (i < items.size() && items[i].*keyField != key) ++i;
  return i;
}

// A slot set to nothing is taken out; one never held is not added.
void ObjPropApplySlot(ObjectProperties& p, const ScriptRef& k) {
  const SlotEntry entry{k.GetInt(0), k.GetInt(1)};
  const uint32_t i = ObjPropFindEntry(p.m_Slots, &SlotEntry::slot, entry.slot);
  if (i < p.m_Slots.size()) {
    // With slot 2 held at 5, a line with 2 and 7 makes it 7, and a line with 2 and 0 removes it. A
    // negative value removes it too.
    if (entry.value > 0) p.m_Slots[i].value = entry.value;
    else p.m_Slots.remove_at(i);
    return;
  }
  if (entry.value > 0) p.m_Slots.push_back(entry);
}

// Follows the slot rule, judged by the amount. A held counter is replaced whole, so the third
// argument also overwrites a threshold that an earlier NetAmmoTreshold line set.
void ObjPropApplyAmmoCounter(ObjectProperties& p, const ScriptRef& k) {
  const AmmoCounterEntry entry{k.GetInt(0), k.GetInt(1), k.GetInt(2)};
  const uint32_t i = ObjPropFindEntry(p.m_AmmoCounters, &AmmoCounterEntry::counter, entry.counter);
  if (i < p.m_AmmoCounters.size()) {
    if (entry.amount > 0) p.m_AmmoCounters[i] = entry;
    else p.m_AmmoCounters.remove_at(i);
    return;
  }
  if (entry.amount > 0) p.m_AmmoCounters.push_back(entry);
}

void ObjPropApplyHealthRecovery(ObjectProperties& p, const ScriptRef& k) {
  const int32_t row = k.GetInt(0);
  const int32_t column = k.GetInt(1);
  // The indexes come straight from the script, so they are checked before the array write: rows 0
  // to 3 and columns 0 to 5 are accepted, and any other pair leaves the table as it was.
  if (row < 0 || row >= kHealthRecoveryRows || column < 0 || column >= kHealthRecoveryColumns) return;
  p.m_HealthRecoverySpeed[row][column] = k.GetFloat(2);
}

// Argument 0 is the map key and the colour is read from argument 1 on. Alpha is fixed at 1, and a
// repeated key replaces the earlier colour.
void ObjPropApplyColor(ObjectProperties& p, const ScriptRef& k) {
  const vec3 c = k.GetVec3(1);
  p.m_Colors[k.GetInt(0)] = vec4(c.x, c.y, c.z, 1.0f);
}

void ObjPropApplyColorI(ObjectProperties& p, const ScriptRef& k) {
  // Scales channels written as 0 to 255 down to 0 to 1: 255, 51, 0 becomes 1.0, 0.2, 0.0. The
  // casts come before the division, since integer division would turn 51 into 0.
  p.m_Colors[k.GetInt(0)] = vec4(static_cast<float>(k.GetInt(1)) / 255.0f, static_cast<float>(k.GetInt(2)) / 255.0f,
                                 static_cast<float>(k.GetInt(3)) / 255.0f, 1.0f);
}

// Touches only counters already in the record, so the keyword has to follow the AmmoCounter line
// that adds its counter.
void ObjPropApplyNetAmmoThreshold(ObjectProperties& p, const ScriptRef& k) {
  for (AmmoCounterEntry& counter : p.m_AmmoCounters) {
    if (counter.counter == k.GetInt(0)) counter.threshold = k.GetInt(1);
  }
}

void ObjPropApplyCanNotUseWeapon(ObjectProperties& p, const ScriptRef& k) {
  const int32_t weapon = k.GetInt(0);
  for (int32_t held : p.m_CanNotUseWeapon) {
    if (held == weapon) return;
  }
  p.m_CanNotUseWeapon.push_back(weapon);
}

// The two default weapons go with the list, so weapon lines before this keyword are lost and lines
// after it start from nothing.
void ObjPropClearNetWeapons(ObjectProperties& p, const ScriptRef&) {
  p.m_NetWeapons.destroy();
  p.m_NetDefaultWeaponL = "";
  p.m_NetDefaultWeaponR = "";
}

void ObjPropAppendNetWeapon(ObjectProperties& p, const ScriptRef& k) { p.m_NetWeapons.push_back(k.GetString(0)); }

// Appends without looking for the same kind, so two lines for one kind give two entries.
void ObjPropAppendNetAmmo(ObjectProperties& p, const ScriptRef& k) {
  const qrv::string kind = k.GetString(0);
  p.m_NetAmmo.push_back(NetAmmoEntry{AmmoTypeFromName(kind.c_str()), k.GetInt(1)});
}

void ObjPropClearNetAmmo(ObjectProperties& p, const ScriptRef&) { p.m_NetAmmo.destroy(); }

// Read with GetInt and then converted, which is why this keyword has a rule and no row in the
// float table.
void ObjPropMaxHealth(ObjectProperties& p, const ScriptRef& k) { p.m_MaxHealth = static_cast<float>(k.GetInt(0)); }

struct ObjPropRule {
  const char* keyword;
  void (*apply)(ObjectProperties&, const ScriptRef&);
};

constexpr ObjPropRule kObjPropRules[] = {
    {"MaxHealth", ObjPropMaxHealth},
    {"NetWeapon", ObjPropAppendNetWeapon},
    {"ClearNetWeapons", ObjPropClearNetWeapons},
    {"NetAmmo", ObjPropAppendNetAmmo},
    {"NetAmmoTreshold", ObjPropApplyNetAmmoThreshold},
    {"ClearNetAmmo", ObjPropClearNetAmmo},
    {"HealthRecoverySpeed", ObjPropApplyHealthRecovery},
    {"Color", ObjPropApplyColor},
    {"ColorI", ObjPropApplyColorI},
    {"Slot", ObjPropApplySlot},
    {"AmmoCounter", ObjPropApplyAmmoCounter},
    {"CanNotUseWeapon", ObjPropApplyCanNotUseWeapon},
};

// The keyword names are all distinct, so the first match is the only match.
void ObjPropApplyKeyword(ObjectProperties& p, const ScriptRef& k) {
  // A match ends the search at once. A keyword that no table knows falls through them all and
  // leaves the record unchanged.
  for (const auto& key : kObjPropFlagKeys) {
    if (k.IsKeyword(key.keyword)) {
      p.*key.field = 1;
      return;
    }
  }
  for (const auto& key : kObjPropFloatKeys) {
    if (k.IsKeyword(key.keyword)) {
      p.*key.field = k.GetFloat(0);
      return;
    }
  }
  for (const auto& key : kObjPropTextKeys) {
    if (k.IsKeyword(key.keyword)) {
      p.*key.field = k.GetString(0);
      return;
    }
  }
  for (const auto& key : kObjPropIntFlagKeys) {
    if (k.IsKeyword(key.keyword)) {
      p.*key.field = k.GetInt(0) != 0 ? 1 : 0;
      return;
    }
  }
  for (const ObjPropRule& rule : kObjPropRules) {
    if (k.IsKeyword(rule.keyword)) return rule.apply(p, k);
  }
}

void ReadObjectProperties(ObjectProperties& properties, const qrv::string& className) {
  // The longer file name wins, and "<class>.scr" is tried only when it does not load. The name
  // keeps the caller's letter case here, so the first spelling requested is the one used for the
  // file.
  ScriptRef script = LoadScript((className + "Properties.scr").c_str());
  if (!script) script = LoadScript((className + ".scr").c_str());
  properties.m_FromScript = static_cast<bool>(script);
  // The walk has its own handle, so script still refers to the first entry when it is released.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) ObjPropApplyKeyword(properties, keyword);
  script.Release();
}

// The class name is glued into a file name: a separator or a parent step would
// let a name from a level file or the network read any script on the machine.
bool IsSafeClassName(const char* className) {
  return std::strpbrk(className, "/\\") == nullptr && std::strstr(className, "..") == nullptr;
}

// Hands out the holder without filling it, so releasing or resetting can see that no store exists
// instead of creating one.
std::unique_ptr<ObjectPropertiesStore>& ObjPropProcessStore() {
  static std::unique_ptr<ObjectPropertiesStore> store;
  return store;
}

}  // namespace

ObjectPropertiesStore::ObjectPropertiesStore() {
  TellAnimationFolders();
  for (int32_t kind = 0; kind < kStateMashineKinds; ++kind) {
    if (PlayerStateMashine* machine = CreateStateMashine(kind)) m_StateMashines.push_back(machine);
  }
}

ObjectPropertiesStore::~ObjectPropertiesStore() {
  m_AnimatedMeshes.clear();
  m_ClassProperties.clear();
  // The vector holds plain pointers and frees nothing itself, so the store, as their owner,
  // deletes the machines here.
  for (PlayerStateMashine* machine : m_StateMashines) delete machine;
  m_StateMashines.clear();
}

ObjectProperties* ObjectPropertiesStore::GetObjectProperties(const char* className) {
  if (className == nullptr || className[0] == '\0') return nullptr;
  if (!IsSafeClassName(className)) return nullptr;
  // The key is lower case, so "Miner" and "MINER" share one record.
  const qrv::string key = qrv::string(className).to_lower_copy();
  auto it = m_ClassProperties.find(key);
  if (it != m_ClassProperties.end()) return it->value.get();
  auto properties = std::make_unique<ObjectProperties>();
  properties->m_ClassName = className;
  ReadObjectProperties(*properties, properties->m_ClassName);
  // The map owns the record through a pointer, so a growing map moves the pointer and not the
  // record that callers hold. A class without a script is stored as well, which spares later
  // requests another file search.
  std::unique_ptr<ObjectProperties>& slot = m_ClassProperties[key];
  slot = std::move(properties);
  return slot.get();
}

bool ObjectPropertiesStore::GetAnimatedMeshProperties(IModelObject* model, int unused) {
  if (!model) return false;
  const qrv::string key = AnimatedMeshProperties::GetBaseName(model->GetMeshName());
  if (key.empty()) return false;
  // The folders must be known before a table is built. The flag is false again after
  // ReleaseAnimatedMeshProperties, so the first model after that tells them anew.
  if (!m_AnimationFoldersTold) TellAnimationFolders();
  std::unique_ptr<AnimatedMeshProperties>& slot = m_AnimatedMeshes[key];
  // Only the model that creates the table supplies its mesh name, hash and extra argument. Later
  // models with the same base name get that table as it stands.
  if (!slot) slot = std::make_unique<AnimatedMeshProperties>(model->GetMeshName(), model->GetAnimHash(), unused);
  slot->ApplyToModel(model);
  return true;
}

ObjectPropertiesStore& GetObjectPropertiesStore() {
  std::unique_ptr<ObjectPropertiesStore>& store = ObjPropProcessStore();
  if (!store) store = std::make_unique<ObjectPropertiesStore>();
  return *store;
}

void ObjectPropertiesStore::TellAnimationFolders() {
  if (g_pTools) g_pTools->SetAnimationFolders("data/player/", "animations/");
  m_AnimationFoldersTold = true;
}

// Class records and state machines stay, so pointers to them remain valid across this call.
void ObjectPropertiesStore::ReleaseAnimatedMeshProperties() {
  m_AnimatedMeshes.clear();
  // The next game may run on an engine started anew, which knows no folders.
  m_AnimationFoldersTold = false;
}

void ReleaseAnimatedMeshTables() {
  if (ObjPropProcessStore()) ObjPropProcessStore()->ReleaseAnimatedMeshProperties();
}

// Pointers obtained from the old store dangle after this, and the next request builds a new one.
void ResetObjectPropertiesStore() { ObjPropProcessStore().reset(); }
