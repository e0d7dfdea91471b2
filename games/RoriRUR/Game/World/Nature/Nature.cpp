/*
 * Sets up a level's trees, tree creatures, falling leaves, weather and ambient sound, keeps them
 * going on each update, and saves part of their state. Creation resets the shared random streams,
 * matches tree records to the level's static meshes, picks parameters, lays the map's own entry
 * over them and then schedules the timed cycles. The table from mesh index to tree record is
 * shared by the lookups: an instance is turned into its mesh index first, then searched for there.
 * A level without static instances gets an empty table and no tree cycles.
 */
#include "games/RoriRUR/Game/World/Nature/Nature.h"

#include <cstdio>
#include <memory>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/Ambience/RainSoundSystem.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"
#include "games/RoriRUR/Game/World/Nature/NatureParams.h"
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"
#include "games/RoriRUR/Game/World/Nature/TreeBeetle.h"
#include "games/RoriRUR/Game/World/Nature/TreeBird.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"

CRTTIGameScript<Nature> Nature::s_RTTI("Nature", Nature::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

// The cycles' script methods (NatureCreatures.cpp, NatureBeetles.cpp).
extern const CRTTIVoidMethod g_NatureSpawnTreeBirdsMethod;
extern const CRTTIVoidMethod g_NatureSpawnSingleTreeBirdMethod;
extern const CRTTIVoidMethod g_NatureSpawnFallingLeavesMethod;
extern const CRTTIVoidMethod g_NatureSpawnTreeBeetlesMethod;

namespace {

constexpr const char* kLeavesDropFX[] = {"LeavesDrop1", "LeavesDrop2"};
constexpr const char* kDryFXFar = "TD_DustSmokeFar";
constexpr const char* kDryFX = "TD_DustSmoke";

// An effect is a pair of files sharing one base name: "GroundDust" gives "GroundDust_emiter.fx"
// here and "GroundDust_particle.fx" below. The suffixes are file names, spelling included.
std::string EmitterFile(const std::string& name) { return name + "_emiter.fx"; }
std::string ParticleFile(const std::string& name) { return name + "_particle.fx"; }

bool InNetGame() { return g_pGame && g_pGame->IsNetGame(); }

void AddEffectFiles(std::vector<std::string>& list, const std::string& name) {
  list.push_back(EmitterFile(name));
  list.push_back(ParticleFile(name));
}

}  // namespace

// Set by map entries and kept for the levels after, as the data expects.
std::string& Nature::GroundDustFXName() {
  // One string for the whole process, handed out by reference, so an assignment through the result
  // is seen by every later caller.
  static std::string name = "GroundDust";
  return name;
}

std::string& Nature::BirdFlockClassName() {
  static std::string name;
  return name;
}

// Null when there is no level or the level has no static instances, so callers have to test the
// result before using it.
ISimpleObjects* Nature::SimpleObjects() const {
  const ILevel* level = GetLevel();
  return level ? level->GetSimpleObjects() : nullptr;
}

// ---- lifecycle ----

void Nature::OnCreate() {
  GameObject::OnCreate();
  RegisterKeyRequest();
  // Saved with the level's objects, not inside the module's own chunk.
  SetMarks(SaveMarks::kSaveable);
  Init();
}

// A single stream shared by all callers and outliving any one level, which is why Init puts it
// back to its starting state.
RandomStream& Nature::Random() {
  static RandomStream stream;
  return stream;
}

void Nature::Init() {
  Random() = RandomStream();
  AmbienceRandom() = RandomStream();
  // The gap between leaf sounds counts in this level's time.
  ::PhysicsTree::ResetLeafSoundTime();
  LoadNatureScript();
  // Must run before StartSystems: the falling leaves cycle is scheduled only if this has filled
  // m_LeavesMeshes.
  BuildTreeTable();
  StartSystems();
  // The flag is read only now because StartSystems may just have replaced it with the value from
  // the level's parameters.
  if (m_AmbientSoundSystemAllowed) CreateAmbientSoundsSystem();
  EnableAmbientSoundNearPlayer(m_AmbientSoundSystemAllowed);
}

void Nature::OnPostCreate() {
  GameObject::OnPostCreate();
  m_MusicSystem.Init(this, static_cast<float>(GetTime()));
}

void Nature::OnDestroy() {
  m_LeavesMeshes.clear();
  m_BeetlePhysicsTrees.clear();
  // The handles are released while the list still holds them; clearing it first would lose the
  // only record here of what to release.
  for (const LeavesEffect& effect : m_LeavesEffects) engine::FXManager().ReleaseAttached(effect.handle);
  m_LeavesEffects.clear();
  m_TreesToDelete.clear();
  ForgetFlocks();
  m_NewFlocks.clear();
  m_BirdFlockId = 0;
  ReleaseGroundFX();
  ReleaseFallingLeavesFX();
  EnableAmbientSoundNearPlayer(false);
  const ILevel* level = GetLevel();
  // While the level is shutting down the sound system is not deleted from here. In every other
  // case, including no level at all, it is. The id is zeroed either way.
  if (IGSObject* sounds = GetAmbientSoundsSystem(); sounds && !(level && level->IsShuttingDown())) {
    engine::ObjectManager().DeleteObject(sounds);
  }
  m_AmbientSoundsId = 0;
  GameObject::OnDestroy();
}

void Nature::PostUpdate() {
  DeleteRevertedTrees();
  ActivateNearWalkingPlayer();
  ReleaseSpentLeavesEffects();
  m_MusicSystem.Update();
  StartNewFlocks();
}

// ---- parameters ----

void Nature::CopyParams(const NatureParams& params) {
  m_Butterflies = params.bButterfliesAllowed;
  m_TreeBirds = params.bTreeBirdsAllowed;
  m_TreeBeetles = params.bTreeBeetlesAllowed;
  m_FallingLeavesFX = params.bFallingLeavesFXAllowed;
  m_GrassPollenFX = params.bGrassPollenFXAllowed;
  m_GroundDustFX = params.bGroundDustFXAllowed;
  m_NumActiveButterflies = params.nNumActiveButterflies;
  m_FishFlocks = params.bFishFlocksAllowed;
  m_GoatFlocks = params.bGoatFlocksAllowed;
  m_HenFlocks = params.bHenFlocksAllowed;
  m_BirdFlocks = params.bBirdFlocksAllowed;
  m_MaxGrassDensityForGroundDust = params.fMaxGrassDensityForGroundDust;
  m_AmbientSoundSystemAllowed = params.m_AmbientSoundSystemAllowed;
  m_FishToFishpointProbability = params.m_FishToFishpointProbability;
  m_FishActionInterval = params.m_FishActionInterval;
  m_MaxFishesPerforming = params.m_MaxFishesPerforming;
  m_FallingLeavesAmount = params.m_FallingLeavesAmount;
  // Taken from the object's own run-time type, so the state dump shows which class supplied the
  // values, including when a fallback was used.
  m_ParamsClass = params.GetRTTI()->GetClassNameA();
}

void Nature::StartSystems() {
  // If the level is some other class, the members keep the values they already have and the steps
  // after this block still run.
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (module) {
    // A level without its own parameters gets the defaults of its kind of
    // game, made for the copy only.
    std::unique_ptr<NatureParams> fallback;
    // The cast gives null both for a missing parameter object and for one of an unrelated class,
    // so both cases end up with the fallback.
    const auto* params = dynamic_cast<const NatureParams*>(module->cNatureParams);
    if (!params) {
      fallback = InNetGame() ? std::unique_ptr<NatureParams>(new NatureParamsNet)
                             : std::unique_ptr<NatureParams>(new NatureParamsNormal);
      params = fallback.get();
    }
    // Copies by value, which it has to: a fallback object is destroyed at the end of this block.
    CopyParams(*params);
    // Either source is enough: a rain strength of 0.2 turns rain on even when the parameters do
    // not ask for its sound.
    m_Rain = params->m_RainSoundPresent || module->GetRainStrength() > 0.0f;
  }
  // Comes after the copy so that what the map entry sets on this object is not overwritten by the
  // general parameters, and before the cycles so that they start from the final values.
  ApplyMapSpecificData();
  StartWeather();
  ScheduleTreeCycles();
  StartCreatureCycles();
  StartFlockChecks();
}

// The trees' own cycles, their first times from the nature's own stream; a
// restart (the replay's) schedules each afresh rather than twice. A level
// without static instances has no trees for them.
void Nature::ScheduleTreeCycles() {
  // Cancelling comes before the early return and the flag tests, so a cycle that is no longer
  // wanted does not stay pending from an earlier start.
  DisableCallMethod(&g_NatureSpawnTreeBirdsMethod);
  DisableCallMethod(&g_NatureSpawnTreeBeetlesMethod);
  DisableCallMethod(&g_NatureSpawnFallingLeavesMethod);
  if (!SimpleObjects()) return;
  // The birds' cycle is also started when only the falling leaves effect is allowed; in that case
  // no bird is fetched and hidden beforehand.
  if (m_TreeBirds || m_FallingLeavesFX) {
    if (m_TreeBirds) HideCreature(dynamic_cast<IGSObject*>(GetFreeTreeBird()));
    CallMethodIn(&g_NatureSpawnTreeBirdsMethod, Random().FloatInRange(m_TreeBirdsPeriodMin, m_TreeBirdsPeriodMax));
  }
  if (m_TreeBeetles) {
    HideCreature(dynamic_cast<IGSObject*>(GetFreeTreeBeetle()));
    CallMethodIn(&g_NatureSpawnTreeBeetlesMethod,
                 Random().FloatInRange(m_BeetleStartDelayMin, m_BeetleStartDelayMax));
  }
  if (m_FallingLeavesAmount > 0.0f && !m_LeavesMeshes.empty()) {
    LoadFallingLeavesFX();
    // One handle out of the four is enough to start the cycle, so a single effect that failed to
    // load does not stop the leaves.
    const bool loaded = m_LeavesDrop[0].emitter || m_LeavesDrop[0].particle || m_LeavesDrop[1].emitter ||
                        m_LeavesDrop[1].particle;
    if (loaded) CallMethodIn(&g_NatureSpawnFallingLeavesMethod, 1.0f);
  }
}

// Accepts null, so callers can pass the result of a failed cast straight in. Rendering is switched
// off only for creatures that are model objects.
void Nature::HideCreature(IGSObject* creature) {
  if (!creature) return;
  creature->DeactivateOnModule();
  if (auto* model = dynamic_cast<IModelObject*>(creature)) model->EnableRendering(false);
}

void Nature::ApplyMapSpecificData() {
  // Cleared first, so a net game, an unknown map or a map without an entry leaves it empty and the
  // dump prints "none".
  m_AppliedMapEntry.clear();
  if (InNetGame()) return;
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  const auto* info = dynamic_cast<const GameInitInfoSingle*>(module ? module->GetInitInfo() : nullptr);
  // The level's own description is preferred; the game's current one is used only when the module
  // gives none of the single-player kind.
  if (!info) info = dynamic_cast<const GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  std::string map;
  const LevelContent* current = info && info->GetLevelsManager() ? info->GetLevelsManager()->GetCurrent() : nullptr;
  if (current && !current->m_MapPath.empty()) {
    map = ExtractFileBaseName(qrv::string(current->m_MapPath.c_str())).c_str();
  } else if (const ILevel* level = GetLevel()) {
    // A race loaded by its path has no description: its map is its file.
    map = ExtractFileBaseName(qrv::string(level->GetLevelFileName())).c_str();
  }
  const MapSpecificData* data = map.empty() ? nullptr : FindMapSpecific(map);
  if (!data) return;
  data->Apply(*this);
  m_AppliedMapEntry = map;
}

// ---- the tree table ----

void Nature::BuildTreeTable() {
  m_TreeTable.clear();
  m_LeavesMeshes.clear();
  ISimpleObjects* objects = SimpleObjects();
  if (!objects) return;
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  auto* defs = dynamic_cast<FXDefsManager*>(module ? module->GetFXDefsManager() : nullptr);
  // Taken by reference because the effect handles are written into the record itself, before the
  // table takes its copy.
  for (TreeMesh& record : m_TreeRecords) {
    const int mesh = objects->GetMeshIndex(record.mesh.c_str(), record.skin.c_str());
    // A negative index means the level does not use this mesh with this skin, so the record gets
    // no table entry.
    if (mesh < 0) continue;
    if (defs && !record.leavesEffects.empty()) {
      // When a record names several leaf effects, only the last one is loaded here, while
      // AddResources lists them all.
      record.leavesEmitter = defs->LoadEmitterDef(EmitterFile(record.leavesEffects.back()));
      record.leavesParticle = defs->LoadParticleDef(ParticleFile(record.leavesEffects.back()));
      record.leavesReady = record.leavesEmitter != 0 && record.leavesParticle != 0;
    }
    // The first record for a mesh wins. If two records both resolve to mesh 12, the second is
    // dropped, and skipping the rest of the loop also keeps 12 from entering m_LeavesMeshes twice.
    if (!m_TreeTable.emplace(mesh, record).second) continue;
    const bool dropsLeaves = record.leafType == kLeafOrdinary || record.leafType == kLeafYellow ||
                             !record.leavesFallPositions.empty();
    if (dropsLeaves) m_LeavesMeshes.push_back(mesh);
  }
}

// Hands out a copy, which stays valid after the table is rebuilt. On false, the caller's record is
// left as it was.
bool Nature::GetTreeInfoByMesh(int meshIndex, TreeMesh& out) const {
  if (meshIndex == -1) return false;
  const auto found = m_TreeTable.find(meshIndex);
  if (found == m_TreeTable.end()) return false;
  out = found->second;
  return true;
}

// The pointer leads into m_TreeTable, so it must not be kept across BuildTreeTable, which clears
// the table. Null means no static instances, no mesh for the instance, or a mesh that is not a
// known tree.
const Nature::TreeMesh* Nature::FindTree(int instance) const {
  ISimpleObjects* objects = SimpleObjects();
  const int mesh = objects ? objects->GetInstanceMeshIndex(instance) : -1;
  const auto found = mesh < 0 ? m_TreeTable.end() : m_TreeTable.find(mesh);
  return found == m_TreeTable.end() ? nullptr : &found->second;
}

bool Nature::GetTreeInfo(TreeMesh& out, int instance) const {
  const TreeMesh* found = FindTree(instance);
  if (!found) return false;
  out = *found;
  return true;
}

bool Nature::TreeChecker::Check(const Nature& nature, int instance) {
  const TreeMesh* tree = nature.FindTree(instance);
  if (!tree || !Accepts(*tree)) return false;
  // Set only on success: after a refusal m_Tree still holds the tree accepted before, so the
  // return value has to be tested first.
  m_Tree = tree;
  return true;
}

int Nature::CountTreeInstances() const {
  ISimpleObjects* objects = SimpleObjects();
  if (!objects) return 0;
  int count = 0;
  // Instances are numbered from 1 up to and including the count, so a count of 3 visits 1, 2 and
  // 3. Each one costs a table lookup.
  for (int i = 1; i <= objects->GetInstanceCount(); ++i) count += FindTree(i) ? 1 : 0;
  return count;
}

// ---- resources ----

void Nature::AddResources(std::vector<std::string>& list) const {
  ::PhysicsTree::ListTreeSoundFiles(list);
  TreeBird::ListResources(list);
  TreeBeetle::ListResources(list);
  list.push_back(RainSoundSystem::kOutsideSound);
  list.push_back(RainSoundSystem::kInsideSound);
  AddEffectFiles(list, GroundDustFXName());
  AddEffectFiles(list, kPollenFXName);
  for (const char* name : kLeavesDropFX) AddEffectFiles(list, name);
  list.push_back(ParticleFile(kDryFXFar));
  list.push_back(EmitterFile(kDryFXFar));
  list.push_back(ParticleFile(kDryFX));
  list.push_back(EmitterFile(kDryFX));
  ISimpleObjects* objects = SimpleObjects();
  for (const TreeMesh& record : m_TreeRecords) {
    // Leaf effects are listed only for trees whose mesh the level has; without static instances
    // none are.
    if (!objects || objects->GetMeshIndex(record.mesh.c_str(), "") < 0) continue;
    for (const std::string& name : record.leavesEffects) AddEffectFiles(list, name);
  }
  for (const PhysicsTree& record : m_PhysicsTrees) {
    if (record.staticMeshIndex < 0) continue;
    // The skin is appended to the mesh name in the same string, so "oak.msh" would be listed as
    // "oak.msh;skins=default".
    list.push_back(record.dynamicMesh + ";skins=default");
    AddEffectFiles(list, record.smallLeavesFX);
    AddEffectFiles(list, record.bigLeavesFX);
  }
  for (const auto& [map, data] : m_MapSpecific) {
    // Entries of all maps are listed, not just the current one. An empty name is skipped because
    // it would yield bare suffixes such as "_emiter.fx".
    if (!data.groundDustFX.empty()) AddEffectFiles(list, data.groundDustFX);
  }
}

// ---- save games ----

void Nature::SetSearchResults(std::vector<int> beetles, std::vector<int> birds) {
  m_BeetleSearch = std::move(beetles);
  m_TreeBirdSearch = std::move(birds);
}

void Nature::WriteInstances(ISaveFile* file, const std::vector<int>& instances) const {
  ISGChunk* out = SgChunkOf(file);
  ISimpleObjects* objects = SimpleObjects();
  if (!objects) {
    // A zero count keeps the layout intact, so the reader finds a valid empty list here rather
    // than the data that follows.
    out->WriteInt(0);
    return;
  }
  // The count goes first and the ids follow: instances 5 and 9 are written as 2, then the
  // persistent id of each.
  out->WriteInt(static_cast<int>(instances.size()));
  for (int instance : instances) out->WriteInt(objects->GetInstancePersistentId(instance));
}

// Saved games keep persistent ids: the instance indices of the level loaded
// now may differ from those of the level saved.
bool Nature::ReadInstances(ISaveFile* file, std::vector<int>& instances) const {
  instances.clear();
  ISGChunk* in = SgChunkOf(file);
  const int count = in->ReadCount(ESGValue::Int);
  ISimpleObjects* objects = SimpleObjects();
  for (int i = 0; i < count && !in->Failed(); ++i) {
    // Read even when there are no static instances to look it up in, so that the next list starts
    // at the right place in the chunk.
    const int persistentId = in->ReadInt();
    if (objects) instances.push_back(objects->GetInstanceByPersistentId(persistentId));
  }
  if (!in->Failed()) return true;
  // A partly read list is thrown away, so callers get either the whole list or an empty one.
  instances.clear();
  return false;
}

void Nature::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  // Beetles, birds, then physics trees: Load reads in this same order and nothing in the data
  // marks which list is which, so the two must change together.
  WriteInstances(&chunk, m_BeetleSearch);
  WriteInstances(&chunk, m_TreeBirdSearch);
  SgWriteActorRefs(m_BeetlePhysicsTrees, &chunk);
}

void Nature::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left alone and the current state stays unchanged.
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  // Reading stops at the first failure: if the beetle list is bad it ends up empty, the bird list
  // keeps its old contents and the tree references are not read.
  if (!ReadInstances(&chunk, m_BeetleSearch) || !ReadInstances(&chunk, m_TreeBirdSearch)) return;
  SgReadActorRefs(&chunk, m_BeetlePhysicsTrees);
}

void Nature::PostLoad() {
  GameObject::PostLoad();
  StopAllBeetles();
  StopPooledTreeBeetles();
  StopTreeBirds();
  StopFlyingBugs();
  StopJumpingFishes();
  CollectNewFlocks();
  m_BirdFlockId = 0;
  // Both ground effects start again for the player at the next update.
  m_GroundFXPlayerId = 0;
}

// ---- the world dump ----

void Nature::DescribeState(std::string& out) {
  char text[640];
  // The size limit makes a long line get cut off at 639 characters instead of running past the
  // buffer.
  std::snprintf(text, sizeof(text),
                "params=%s tree-records=%zu tree-meshes=%zu tree-instances=%d raining=%d map-entry=%s "
                "physics-trees=%d leaves-effects=%zu beetle-slots=%d/%d birds-flying=%d pollen=%s dust=%s "
                "openness=%.1f grass=%.2f flocks=%zu",
                m_ParamsClass.empty() ? "none" : m_ParamsClass.c_str(), m_TreeRecords.size(), m_TreeTable.size(),
                CountTreeInstances(), m_Rain, m_AppliedMapEntry.empty() ? "none" : m_AppliedMapEntry.c_str(),
                m_PhysicsTreesAlive, m_LeavesEffects.size(), m_BeetleSlotCount, kBeetleSlots, CountBirdsInFlight(),
                IsPollenOn() ? "on" : "off", IsDustOn() ? "on" : "off", m_LastOpenness, m_LastGrassDensity,
                m_Flocks.size());
  out += text;
  // Given the string itself, so its text is not bound by the buffer above.
  DescribeAmbientSounds(out);
}
