// What a level must have loaded for an AI character: its meshes with the
// highlight and mark skins, the skins its spawn data may choose, its weapons
// and the variants they may turn into, what it carries and drops, and, for
// the first AI a process asks, every file the screams scripts name.
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/AIScreamTable.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAISpawnData.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/fs.h"

namespace {

constexpr const char* kVariantWords[] = {"Rusty", "Alpha", "Beta"};

bool g_ListScreamFiles = true;

void Add(qrv::vector<qrv::string>& list, const std::string& entry) { list.push_back(qrv::string(entry.c_str())); }

void AddSkinned(qrv::vector<qrv::string>& list, const std::string& mesh, const std::string& skin) {
  Add(list, mesh + ";skins=" + skin);
  Add(list, mesh + ";skins=" + skin + "_highlight");
  Add(list, mesh + ";skins=" + skin + "_marked");
}

// The level's weapon-variant entry of a weapon class; null without one.
const LevelRandomWeapon* VariantEntry(const char* className) {
  // The weights are the single-player level list's, for the level the module runs.
  const auto* single = dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule);
  const auto* info = single ? dynamic_cast<const GameInitInfo*>(single->GetInitInfo()) : nullptr;
  const LevelContent* level = info && info->GetLevelsManager() ? info->GetLevelsManager()->GetCurrent() : nullptr;
  if (!level || !className) return nullptr;
  for (const LevelRandomWeapon& entry : level->m_RandomWeapons)
    if (entry.className == className) return &entry;
  return nullptr;
}

// What a weapon definition of the level's database uses; nothing without one.
void AddDefinitionResources(const IGSObject& ai, const std::string& name, qrv::vector<qrv::string>& list) {
  const auto* module = dynamic_cast<const BrimelModuleNet*>(ai.GetLevel());
  auto* table = module ? dynamic_cast<IModuleWeaponsParams*>(module->GetWeaponsParams()) : nullptr;
  if (!table || !table->FindWeapon(name.c_str())) return;
  std::vector<std::string> names;
  table->GetWeaponResources(name.c_str(), names);
  for (const std::string& entry : names) Add(list, entry);
}

// The screams scripts' files, listed once in a process: each script is read
// for the level and its files listed. A table the running level already
// built stays for its AIs and is listed as it is.
void AddScreamFiles(const IGSObject& ai, qrv::vector<qrv::string>& list) {
  const ILevel* level = ai.GetLevel();
  std::string name = ScreamLevelName(level ? level->GetLevelFileName() : "");
  if (const size_t map = name.rfind(".map"); map != std::string::npos) name.erase(map);
  std::vector<std::string> files;
  if (HasScreamTable()) {
    GatherScreamTableSounds(files);
  } else {
    std::vector<std::string> scripts = fs::search("data/sounds/ai", "AIScreams*.scr");
    if (scripts.empty()) scripts.emplace_back();
    for (const std::string& script : scripts) {
      BuildScreamTable(name, script);
      ListScreamTableSounds(files);
    }
  }
  for (const std::string& file : files) Add(list, file);
}

}  // namespace

void NewAI::ListScreamFilesAgain() { g_ListScreamFiles = true; }

void NewAI::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  const_cast<NewAI*>(this)->PawnArmed::GetResourcesUsed(resources);
  AddWeaponResources(m_PrimaryRightWeapon, resources);
  AddWeaponResources(m_PrimaryLeftWeapon, resources);
  AddWeaponResources(m_SecondaryRightWeapon, resources);
  for (const InvObject* item : aItems) {
    if (item) Add(resources, std::string(item->m_sMeshName.c_str()) + ";skins=" + item->m_sSkinName.c_str());
  }
  if (fTimeBTWDynamiteThrows - -1.0f >= 0.001f || fTimeBTWDynamiteThrows - -1.0f <= -0.001f)
    Add(resources, "dynamite.msh;skins=Default");
  const std::string mesh = m_MeshName.c_str();
  Add(resources, mesh + ";skins=" + m_SkinName.c_str() + "_highlight");
  Add(resources, mesh + ";skins=" + m_SkinName.c_str() + "_marked");
  if (m_NewAISpawnData && !m_NewAISpawnData->m_Skins.empty()) {
    const std::string skins = m_NewAISpawnData->m_Skins.c_str();
    for (size_t start = 0; start <= skins.size();) {
      const size_t end = std::min(skins.find(';', start), skins.size());
      if (end > start) AddSkinned(resources, mesh, skins.substr(start, end - start));
      start = end + 1;
    }
  }
  Add(resources, "nomesh.msh;skins=default");
  Add(resources, "GoldSack.msh;skins=Default");
  Add(resources, "data/sounds/money_taking.wav");
  if (g_ListScreamFiles) {
    AddScreamFiles(*this, resources);
    g_ListScreamFiles = false;
  }
  for (const char* box : {"AmmoShort.msh", "AmmoLong.msh", "AmmoGauge.msh", "quiver.MSH"})
    Add(resources, std::string(box) + ";skins=default,open");
  AddDefinitionResources(*this, "WeaponDynamiteStick", resources);
  AddDefinitionResources(*this, "Lamp", resources);
  AddLampResources(resources);
}

void NewAI::AddWeaponResources(const Weapon* weapon, qrv::vector<qrv::string>& resources) const {
  if (!weapon) return;
  weapon->GetResourcesUsed(resources);
  if (!m_CanRandomizeWeaponClass || !GetLevel()) return;
  const LevelRandomWeapon* entry = VariantEntry(weapon->GetClassNameA());
  if (!entry) return;
  for (int variant = 0; variant < 3; ++variant)
    if (entry->values[static_cast<size_t>(variant + 1)] > 0)
      AddDefinitionResources(*this, std::string(weapon->GetClassNameA()) + kVariantWords[variant], resources);
}

void NewAI::RandomizeWeaponClass(Weapon* weapon) {
  if (!weapon || !m_CanRandomizeWeaponClass) return;
  const LevelRandomWeapon* entry = VariantEntry(weapon->GetClassNameA());
  if (!entry) return;
  const auto& w = entry->values;
  const int drawn = RandomInt(w[0] + w[1] + w[2] + w[3]);
  const char* word = drawn < w[1]                ? kVariantWords[0]
                     : drawn < w[1] + w[2]        ? kVariantWords[1]
                     : drawn < w[1] + w[2] + w[3] ? kVariantWords[2]
                                                  : nullptr;
  if (!word) return;
  const std::string variant = std::string(weapon->GetClassNameA()) + word;
  auto* module = dynamic_cast<IWpnParamModule*>(GetLevel());
  if (module && module->FindWeapon(variant.c_str())) weapon->UseDefinition(variant.c_str());
}
