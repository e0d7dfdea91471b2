/*
 * Caches effect definitions by lower-cased file name for one level and hands out plain integer
 * handles, where 0 means nothing is loaded. OnCreate reads the hit-trace scripts into trace sets,
 * and LoadTraceSetHandles turns their names into handle lists indexed by surface material. The
 * entries in m_Defs own the engine handles; the lists hold copies, so they must be dropped when
 * ReleaseAll gives the handles back. The free functions at the end choose between the level's
 * manager and a direct engine load.
 */
#include "games/RoriRUR/Game/World/FXDefsManager.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/SharedEffects.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

CRTTIGameScript<FXDefsManager> FXDefsManager::s_RTTI("FXDefsManager", FXDefsManager::kClassId,
                                                     &FXDefsManager::RegisterFields, &GameObject::s_RTTI);

namespace fx_defs {
namespace {

// The position in this table is the material index: ReadTraceSet stores by it, and GetBloodTrace
// and its siblings look up by it. SRF_Metal, for example, lands in slot 16. Reordering the names
// would shift traces to other materials.
constexpr std::array<const char*, FXTraceSet::kMaterials> kMaterialNames = {
    "Unknown", "Flexible", "Fire",  "Water", "Snow",       "Grass", "Ground", "Mud",   "Gravel", "Flesh",
    "Rubber",  "Wood",     "Plastic", "Plexiglass", "Glass", "Ice",   "Metal",  "Stone", "NoRide", "Destroyable"};
constexpr std::array<const char*, FXTraceSet::kLeaves> kLeafNames = {"LEAF_GREEN", "LEAF_YELLOW", "LEAF_NEEDLE"};
constexpr const char* kSurfacePrefix = "SRF_";

// One counter for the whole process. LoadDef raises it for a non-zero handle and ReleaseAll lowers
// it again; direct loads through LoadEffectDefOf are not counted.
int& LiveHandles() {
  static int count = 0;
  return count;
}

std::string Lower(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The engine's loaders: whole effect files for every kind but sequences,
// which are effect templates the engine plays on its own.
int EngineLoad(const std::string& name, int kind) {
  if (kind == FXDefEntry::kSequence) return engine::FXManager().LoadTemplate(name.c_str());
  return g_pTools ? g_pTools->LoadEffectFile(name.c_str()) : 0;
}

// The kind must be the one the handle was loaded with, since templates and effect files go back
// through different interfaces.
void EngineRelease(int handle, int kind) {
  if (handle == 0) return;
  if (kind == FXDefEntry::kSequence) {
    engine::FXManager().ReleaseTemplate(handle);
  } else if (g_pTools) {
    g_pTools->ReleaseEffectFile(handle);
  }
}

// "SRF_<name>" or "SRF_<name>_W" of one of the names: the index and whether
// it is the "_W" form; -1 for none.
int MatchSurface(const char* keyword, const char* const* names, int count, bool& wet) {
  // Whole keywords are compared, ignoring case, so no name can match as a prefix of another. With
  // the material table, srf_wood_w gives 11 with wet true. On -1, wet is left as the caller set
  // it.
  for (int i = 0; i < count; ++i) {
    const std::string plain = std::string(kSurfacePrefix) + names[i];
    if (strcasecmp(keyword, plain.c_str()) == 0) {
      wet = false;
      return i;
    }
    if (strcasecmp(keyword, (plain + "_W").c_str()) == 0) {
      wet = true;
      return i;
    }
  }
  return -1;
}

void ReadTraceSet(const std::string& path, FXTraceSet& set) {
  if (!fs::exists(path)) return;
  ScriptRef root = LoadScript(path.c_str());
  if (!root) return;
  // Sized only once the script is open, so a missing script leaves the lists empty, which
  // LoadTraceSetHandles takes as nothing to load. A material the script does not mention keeps an
  // empty string.
  set.materialTraces.resize(FXTraceSet::kMaterials, qrv::string());
  set.materialWTraces.resize(FXTraceSet::kMaterials, qrv::string());
  set.leafTraces.resize(FXTraceSet::kLeaves, qrv::string());
  set.leafWTraces.resize(FXTraceSet::kLeaves, qrv::string());
  for (ScriptRef key = root; key; key = key.Next()) {
    const char* name = key.Get()->name;
    if (!name) continue;
    bool wet = false;
    if (const int m = MatchSurface(name, kMaterialNames.data(), FXTraceSet::kMaterials, wet); m >= 0) {
      (wet ? set.materialWTraces : set.materialTraces)[static_cast<uint32_t>(m)] = key.GetString(0);
    } else if (const int l = MatchSurface(name, kLeafNames.data(), FXTraceSet::kLeaves, wet); l >= 0) {
      (wet ? set.leafWTraces : set.leafTraces)[static_cast<uint32_t>(l)] = key.GetString(0);
    } else if (strncasecmp(name, kSurfacePrefix, 4) == 0) {
      // A surface the material table does not have (a misspelt name, an
      // index past the table): its trace would never be asked for.
      CrashLogWarning("FXDefsManager: '%s' names no surface material, skipped (%s)\n", name, path.c_str());
    }
  }
  root.Release();
}

std::string HitScriptPath(const std::string& fileName) { return std::string(FXDefsManager::kHitEffectFolder) + "/" + fileName; }

}  // namespace
}  // namespace fx_defs

FXDefsManager::~FXDefsManager() {
  for (auto it = m_Defs.begin(); it != m_Defs.end(); ++it) delete it->value;
  for (auto it = m_TraceSets.begin(); it != m_TraceSets.end(); ++it) delete it->value;
}

int FXDefsManager::GetLiveHandleCount() { return fx_defs::LiveHandles(); }

void FXDefsManager::OnCreate() {
  GameObject::OnCreate();
  LoadSharedEffectDefs(this);
  LoadDefaultTraces();
}

// The lists of copied handles are emptied before ReleaseAll makes those handles invalid.
void FXDefsManager::OnDestroy() {
  ClearSharedEffectHandles();
  ClearTraceHandles();
  ReleaseAll();
  GameObject::OnDestroy();
}

// Gives back each live handle under the kind stored with it; an entry with handle 0 holds nothing
// in the engine. The flesh trace is zeroed here because ClearTraceHandles covers just the three
// material lists.
void FXDefsManager::ReleaseAll() {
  for (auto it = m_Defs.begin(); it != m_Defs.end(); ++it) {
    FXDefEntry* entry = it->value;
    if (entry && entry->handle != 0) {
      fx_defs::EngineRelease(entry->handle, entry->kind);
      --fx_defs::LiveHandles();
      entry->handle = 0;
    }
    delete entry;
  }
  m_Defs.clear();
  for (auto it = m_TraceSets.begin(); it != m_TraceSets.end(); ++it) delete it->value;
  m_TraceSets.clear();
  m_FleshTrace = 0;
}

// The const_cast is needed because ListTraceSetFiles goes through GetTraceSet, which parses a
// script on first use and stores the result in m_TraceSets.
void FXDefsManager::GetResourcesUsed(std::vector<std::string>& list) const {
  auto* self = const_cast<FXDefsManager*>(this);
  for (const std::string* file : {&m_BloodTraceName, &m_OilTraceName, &m_WaterTraceName}) {
    self->ListTraceSetFiles(*file, list);
  }
  list.push_back(m_FleshTraceName);
  ListSharedEffectFiles(list);
}

// The lookup uses the lower-cased path, while the file is read under the name as given. A set is
// stored even when its script is missing, so the disk is not asked again. The manager owns the
// set, and the pointer is valid until ReleaseAll.
FXTraceSet* FXDefsManager::GetTraceSet(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string key = fx_defs::Lower(name);
  if (FXTraceSet* found = FindTraceSet(key)) return found;
  auto* set = new FXTraceSet;
  fx_defs::ReadTraceSet(name, *set);
  m_TraceSets[qrv::string(key.c_str())] = set;
  return set;
}

void FXDefsManager::GetTraceSetLists(const std::string& name, qrv::vector<qrv::string>& materials,
                                     qrv::vector<qrv::string>& materialsW, qrv::vector<qrv::string>& leaves,
                                     qrv::vector<qrv::string>& leavesW) {
  const FXTraceSet* set = GetTraceSet(name);
  if (!set) return;
  materials = set->materialTraces;
  materialsW = set->materialWTraces;
  leaves = set->leafTraces;
  leavesW = set->leafWTraces;
}

// An index outside the list gives 0, the same value as a trace that is not loaded. With 20
// entries, 19 is the last valid index.
int FXDefsManager::GetListEntry(const qrv::vector<int32_t>& list, int index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= list.size()) return 0;
  return list[static_cast<uint32_t>(index)];
}

// The first request for a name fixes its kind; later ones, in any letter case, find the stored
// entry. If Hit.fx is first asked for as a trace and gets handle 7, hit.fx as a trace gives 7
// again, but as an emitter gives 0. The handle stays the manager's, and ReleaseAll gives it back.
int FXDefsManager::LoadDef(const std::string& name, int kind) {
  if (name.empty()) return 0;
  const std::string key = fx_defs::Lower(name);
  FXDefEntry* entry = FindDef(key);
  if (!entry) {
    entry = new FXDefEntry;
    entry->kind = kind;
    // A file that is not there is remembered as 0, so it is asked of the
    // file system once per level, not at every request.
    if (kind >= FXDefEntry::kEmitter && kind <= FXDefEntry::kFleshTrace && IFXManager::EffectFileExists(name)) {
      entry->handle = fx_defs::EngineLoad(name, kind);
      if (entry->handle != 0) ++fx_defs::LiveHandles();
    }
    m_Defs[qrv::string(key.c_str())] = entry;
  }
  return entry->kind == kind ? entry->handle : 0;
}

void FXDefsManager::GetDebugText(std::string& out) const {
  out = "Currently is " + std::to_string(fx_defs::LiveHandles()) + " loaded FXes";
}

// Kept for the editor's listing; the game has nothing to do per definition.
void FXDefsManager::VisitDefs() const {}

// Slot i belongs to material i, so a material without a trace keeps its place with 0 instead of
// being skipped. Materials that name the same trace share one definition through LoadTraceDef.
// When the script gave no lists, handles is left as it was.
void FXDefsManager::LoadTraceSetHandles(const std::string& fileName, qrv::vector<int32_t>& handles) {
  const FXTraceSet* set = GetTraceSet(fx_defs::HitScriptPath(fileName));
  const uint32_t n = set ? set->materialTraces.size() : 0;
  if (n == 0) return;
  handles.resize(n, 0);
  for (uint32_t i = 0; i < n; ++i) {
    const qrv::string& base = set->materialTraces[i];
    handles[i] = base.empty() ? 0 : LoadTraceDef(GetTraceFxName(base.c_str()));
  }
}

void FXDefsManager::LoadDefaultTraces() {
  LoadTraceSetHandles(m_BloodTraceName, m_BloodTraces);
  LoadTraceSetHandles(m_OilTraceName, m_OilTraces);
  LoadTraceSetHandles(m_WaterTraceName, m_WaterTraces);
  m_FleshTrace = LoadFleshTraceDef(m_FleshTraceName);
}

void FXDefsManager::ListTraceSetFiles(const std::string& fileName, std::vector<std::string>& list) {
  const FXTraceSet* set = GetTraceSet(fx_defs::HitScriptPath(fileName));
  if (!set) return;
  // A material the script names nothing for has no file to list.
  for (const qrv::string& base : set->materialTraces) {
    if (!base.empty()) list.push_back(GetTraceFxName(base.c_str()));
  }
}

void FXDefsManager::ClearTraceHandles() {
  m_BloodTraces.clear();
  m_OilTraces.clear();
  m_WaterTraces.clear();
}

FXTraceSet* FXDefsManager::FindTraceSet(const std::string& lowerName) const {
  auto it = m_TraceSets.find(qrv::string(lowerName.c_str()));
  return it == m_TraceSets.end() ? nullptr : it->value;
}

FXDefEntry* FXDefsManager::FindDef(const std::string& lowerName) const {
  auto it = m_Defs.find(qrv::string(lowerName.c_str()));
  return it == m_Defs.end() ? nullptr : it->value;
}

// Entries remembered with handle 0 are not counted: three names of which one file is missing make
// three definitions and two loaded.
int FXDefsManager::GetLoadedCount() const {
  int loaded = 0;
  for (auto it = m_Defs.begin(); it != m_Defs.end(); ++it) loaded += it->value && it->value->handle != 0 ? 1 : 0;
  return loaded;
}

void FXDefsManager::DescribeState(std::string& out) {
  int traces = 0;
  for (const qrv::vector<int32_t>* list : {&m_BloodTraces, &m_OilTraces, &m_WaterTraces}) {
    for (int32_t handle : *list) traces += handle != 0 ? 1 : 0;
  }
  // The live figure covers the whole process, so it can exceed the loaded one while another
  // manager holds handles.
  out += "defs=" + std::to_string(GetDefinitionCount()) + " loaded=" + std::to_string(GetLoadedCount()) +
         " tracesets=" + std::to_string(GetTraceSetCount()) + " hittraces=" + std::to_string(traces) +
         " flesh=" + (m_FleshTrace != 0 ? "yes" : "no") + " live=" + std::to_string(GetLiveHandleCount());
}

FXDefsManager* FindFXDefsManager(const IGSObject* object) {
  auto* module = object ? dynamic_cast<IWpnParamModule*>(object->GetLevel()) : nullptr;
  return module ? module->GetFXDefsManager() : nullptr;
}

namespace fx_defs {
namespace {
// Definitions loaded with no manager to hold them, by kind and handle: only
// these are handed back one by one. A manager's go with it, even when it
// went first.
std::multiset<std::pair<int, int>>& DirectLoads() {
  // A multiset, because two loads may return the same handle and each then needs its own release.
  // The kind is part of the key since templates and effect files come from different loaders.
  static std::multiset<std::pair<int, int>> loads;
  return loads;
}
}  // namespace
}  // namespace fx_defs

int LoadEffectDefOf(const IGSObject* object, const std::string& name, int kind) {
  if (name.empty()) return 0;
  // A handle from the manager is not entered in DirectLoads, which is how ReleaseEffectDefOf knows
  // to leave it loaded.
  if (FXDefsManager* manager = FindFXDefsManager(object)) return manager->LoadDef(name, kind);
  const int handle = fx_defs::EngineLoad(name, kind);
  if (handle != 0) fx_defs::DirectLoads().emplace(kind, handle);
  return handle;
}

void ReleaseEffectDefOf(int& handle, int kind) {
  auto& loads = fx_defs::DirectLoads();
  // Erasing by iterator removes one entry, so with (2, 5) recorded twice the first release leaves
  // the second load on record. A handle without an entry is just zeroed.
  if (auto it = loads.find({kind, handle}); handle != 0 && it != loads.end()) {
    loads.erase(it);
    fx_defs::EngineRelease(handle, kind);
  }
  handle = 0;
}
