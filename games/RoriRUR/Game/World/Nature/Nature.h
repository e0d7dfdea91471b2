#pragma once
// The level's nature: which of the level's static meshes are trees and how
// they behave (read from "Nature.scr"), the parameters the level chose, the
// per-map overrides, and the adaptive music it carries. The level module
// makes one per level, drives its frame and post-update and lists its
// resources; trees and creatures reach it through the module.

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Math/Aabb.h"
#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Modules/ModuleNatureLinks.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/World/Nature/AmbientSoundsSystem.h"
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"
#include "games/RoriRUR/Game/World/Sounds/AdaptiveMusicSystem.h"
#include "scripting/LevelScript/Instants/EnvironmentInstants.h"
#include "scripting/LevelScript/Instants/PhysicsInstants.h"

class BoidsFlock;
class NewBoidsFlock;
class FishPoint;
class ISimpleObjects;
class ITreeBeetle;
class ITreeBird;
class INatureFlyingBug;
class INatureJumpingFish;
class NatureParams;
class PhysicsTree;
class ScriptRef;

class Nature : public GameObject,
               public IModuleResourceLister,
               public INatureTreeActivation,
               public INatureGroundEffects,
               public INatureReplayEffects {
 public:
  static constexpr int kClassId = 0x224B3;
  static constexpr int kSaveChunkId = 1041;
  // Mesh and skin names are bounded like the level's own.
  static constexpr size_t kMaxMeshNameLength = 63;
  static CRTTIGameScript<Nature> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum ELeafType { kLeafNotGiven = -1, kLeafOrdinary = 0, kLeafYellow = 1, kLeafNeedle = 2 };

  struct SoundSetUse {
    float weight = 0.0f;
    std::string name;
  };

  struct TreeMesh {
    std::string mesh;
    std::string skin;
    bool hasBirdPerches = false;
    float perchLow = 0.0f, perchHigh = 0.0f;
    bool ordinaryPerch = true;
    bool noBirdsOnPlayerTouch = false;
    bool hasButterflyArea = false;
    float butterflyLow = 0.0f, butterflyHigh = 0.0f, butterflyRadius = 0.0f;
    bool leavesReady = false;
    float leavesLow = 0.0f, leavesHigh = 0.0f, leavesWidth = 0.0f;
    int leavesEmitter = 0, leavesParticle = 0;
    std::vector<std::string> leavesEffects;
    int leafType = kLeafNotGiven;
    std::vector<vec3> leavesFallPositions;
    bool hasBeetleSpawnPoints = false;
    std::vector<vec3> beetleSpawnPoints;
    float beetleLow = 0.0f, beetleHigh = 0.0f;
    std::vector<SoundSetUse> soundSets;
    std::vector<SoundSetUse> loopSoundSets;
  };

  struct PhysicsTree {
    static constexpr const char* kNotGiven = "???";
    std::string staticMesh, dynamicMesh;
    std::string odeScript = kNotGiven, mpcScript = kNotGiven, hitLeafSound = kNotGiven;
    std::string smallLeavesFX = kNotGiven, bigLeavesFX = kNotGiven;
    int staticMeshIndex = -1;
    bool extractNearWalkingPawn = false;
    float health = 100.0f;
    float damageThreshold = 0.0f;
    std::vector<std::string> solidBones;
  };

  class MapSpecificData {
   public:
    virtual ~MapSpecificData() = default;
    virtual void Parse(ScriptRef entry);
    virtual void Apply(Nature& nature) const;

    float maxGrassDensity = -1.0f;
    std::string groundDustFX;
    int useTerrain = 0;
    int groundDustAllowed = 0;
    std::string flockClass;
    float flockLifetimeMin = 0.0f, flockLifetimeMax = 0.0f;
    float flockDelayMin = 0.0f, flockDelayMax = 0.0f;
    int ambientSoundSystem = -1;
  };

  // Predicates of the tree searches: the instance's mesh has a record, and
  // each subclass asks one thing more of it.
  class TreeChecker {
   public:
    virtual ~TreeChecker() = default;
    virtual bool Check(const Nature& nature, int instance);
    // The table's record of the last successful check.
    virtual const TreeMesh* GetTree() const { return m_Tree; }

   protected:
    virtual bool Accepts(const TreeMesh&) const { return true; }
    const TreeMesh* m_Tree = nullptr;
  };
  class TBTreeChecker : public TreeChecker {
    bool Accepts(const TreeMesh& tree) const override { return tree.hasBirdPerches; }
  };
  class BeetleTreeChecker : public TreeChecker {
    bool Accepts(const TreeMesh& tree) const override { return tree.hasBeetleSpawnPoints; }
  };
  class ButterflyTreeChecker : public TreeChecker {
    bool Accepts(const TreeMesh& tree) const override { return tree.hasButterflyArea; }
  };
  class LeavesFXTreeChecker : public TreeChecker {
    bool Accepts(const TreeMesh& tree) const override { return tree.leavesReady; }
  };

  Nature() = default;

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnFrame() override {
    FrameUpdate();
    FinishNewFlocks();
  }
  // The developer's music keys (NatureAmbience.cpp).
  bool OnInputKey(int key, bool pressed) override;
  void OnPostUpdate() override { PostUpdate(); }
  void DescribeState(std::string& out) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override { AddResources(list); }

  virtual void Init();
  virtual void StartSystems();
  virtual void ApplyMapSpecificData();
  virtual void LoadNatureScript();
  virtual void ParseNatureKeyword(ScriptRef keyword);
  virtual void ParseTreeMesh(ScriptRef keyword, TreeMesh& record);
  virtual void BuildTreeTable();
  virtual bool GetTreeInfoByMesh(int meshIndex, TreeMesh& out) const;
  virtual bool GetTreeInfo(TreeMesh& out, int instance) const;
  // The record the table keeps for a static instance; null for none. Valid
  // until the table is rebuilt.
  const TreeMesh* FindTree(int instance) const;
  virtual void PostUpdate();
  virtual void FrameUpdate();
  void AddResources(std::vector<std::string>& list) const;

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  // ---- physics trees (NatureTrees.cpp) ----
  static constexpr int kMaxFullPhysicsTrees = 160;
  static constexpr float kViewLimit = 40000.0f;
  static constexpr float kWalkingPawnRadius = 300.0f;
  static constexpr int kMaxBoxInstances = 64;
  ::PhysicsTree* ActivateSimpleObject(int instance, IGSObject* instigator) override;
  void ActivateSimpleObjectsInRadius(const vec3& centre, bool walkExtractOnly, IGSObject* instigator,
                                     float radius) override;
  void RevertPhysicsTree(::PhysicsTree* tree);
  void OnPhysicsTreeRemoved(int treeId);
  // A tree a saved game brought back: its static instance hides again.
  void OnPhysicsTreeLoaded(::PhysicsTree& tree);
  int GetPhysicsTreesAlive() const { return m_PhysicsTreesAlive; }
  void SetPhysicsTreesAlive(int count) { m_PhysicsTreesAlive = count; }
  size_t GetTreesWaitingForDeletion() const { return m_TreesToDelete.size(); }
  // Leaves and needles in the air: each lives a few seconds and goes.
  static constexpr float kLeavesEffectLife = 4.0f;
  int StartLeavesEffect(int emitter, int particle, const vec3& position, const vec3& direction);
  size_t GetLeavesEffectCount() const { return m_LeavesEffects.size(); }

  // ---- creatures (NatureCreatures.cpp) ----
  static constexpr int kBeetleSlots = 10;
  static constexpr int kMaxSearchResults = 50;
  static constexpr float kMaxCameraPitch = 0.95f;
  virtual void SpawnTreeBirds();
  virtual void SpawnSingleTreeBird();
  virtual void SpawnFallingLeaves();
  virtual void SpawnTreeBeetles();
  void SpawnBeetle();
  void TakeOffFromTree(int instance);
  void OnTreeTouched(int instance, IGSObject* toucher, ::PhysicsTree* tree);
  void OnPhysicsTreeTouched(::PhysicsTree* tree);
  bool ShakeTree(int persistentId, const vec3& position, float strength, IGSObject* instigator);
  void SpawnLeavesFXOnTree(const std::vector<int>& list);
  void LoadFallingLeavesFX();
  // The level's effect manager owns the definitions: the nature only lets
  // go of its handles, so a later level loads its own.
  void ReleaseFallingLeavesFX();
  int FindTree(const std::vector<int>& list, int start, TreeChecker& checker, int excluded) const;
  int FindLandingTree(const std::vector<int>& list, int start, TreeChecker& checker, int excluded) const;
  int FindHigherLandingTree(const std::vector<int>& list, int start, TreeChecker& checker, float height, float rise,
                            int excluded) const;
  int CountQualifyingTrees(const std::vector<int>& list, TreeChecker& checker) const;
  vec3 GetPerchPoint(int instance, float fraction) const;
  // The number of birds a cycle sends for that many qualifying trees.
  static int BirdsForTrees(int trees);
  int ChooseBeetleSpawnPoint(const TreeMesh& record, int instance, const vec3& from) const;
  void AddBeetle(ITreeBeetle* beetle);
  void RemoveBeetle(ITreeBeetle* beetle);
  int CountBeetlesOnTree(int treeId) const;
  int GetBeetleSlotCount() const { return m_BeetleSlotCount; }
  void StopAllBeetles();
  void StopBeetlesOnTree(int treeId);
  void AttachBeetlesToPhysicsTree(int instance, ::PhysicsTree* tree);
  void DetachBeetlesFromPhysicsTrees(::PhysicsTree* tree);
  ITreeBird* GetFreeTreeBird();
  ITreeBeetle* GetFreeTreeBeetle();
  void StopTreeBirds();
  void StopPooledTreeBeetles();
  int CountBirdsInFlight() const;
  void ForgetLandedBirds();
  int CountLivingBeetles() const;
  float GetLastTakeOffTime() const { return m_LastTakeOffTime; }
  void SetLastTakeOffTime(float time) { m_LastTakeOffTime = time; }
  // The chance that a touch now sends birds off.
  float TouchChance(IGSObject* toucher) const;

  // What the last searches found, as static instance indices.
  const std::vector<int>& GetBeetleSearchResults() const { return m_BeetleSearch; }
  const std::vector<int>& GetTreeBirdSearchResults() const { return m_TreeBirdSearch; }
  void SetSearchResults(std::vector<int> beetles, std::vector<int> birds);

  const std::vector<TreeMesh>& GetTreeRecords() const { return m_TreeRecords; }
  const std::vector<PhysicsTree>& GetPhysicsTreeRecords() const { return m_PhysicsTrees; }
  const std::vector<int>& GetLeavesMeshes() const { return m_LeavesMeshes; }
  size_t GetTreeTableSize() const { return m_TreeTable.size(); }
  // The level's static instances whose mesh has a tree record.
  int CountTreeInstances() const;
  const std::string& GetParamsClass() const { return m_ParamsClass; }
  const std::string& GetAppliedMapEntry() const { return m_AppliedMapEntry; }
  const MapSpecificData* FindMapSpecific(const std::string& map) const;
  AdaptiveMusicSystem& GetMusicSystem() { return m_MusicSystem; }

  // ---- butterflies, fish, flocks and ground effects (NatureGround.cpp) ----
  void StartCreatureCycles();
  virtual void SpawnFlyingBug();
  virtual bool FindButterflySpawnPoint(vec3& point) const;
  void StartFlyingBug(const vec3& position);
  void OnFlyingBugFinished();
  void RemoveFlyingBug(IGSObject* butterfly);
  bool IsAnyFlyingBugInState() const;
  // A loaded butterfly joins the pool again; noises reach the live ones.
  void AddFlyingBug(IGSObject* butterfly);
  void OnNoiseNearFlyingBugs(IGSObject* source, const vec3& position);
  void StopFlyingBugs();
  int GetActiveButterflies() const { return m_ActiveButterflies; }
  virtual void SpawnJumpingFish();
  virtual bool MoveFishToFishpoint();
  virtual void JumpFish();
  void StartJumpingFish(const vec3& position, const vec3& direction, FishPoint* path);
  void OnJumpingFishFinished();
  void RemoveJumpingFish(IGSObject* fish);
  void AddJumpingFish(IGSObject* fish);
  void StopJumpingFishes();
  int GetPerformingFishes() const { return m_PerformingFishes; }
  const std::vector<int>& GetFishPool() const { return m_FishPool; }
  // The upward direction a jump from the flock's box toward the target takes.
  static vec3 JumpDirection(const vec3& from, vec3& target);
  virtual void SpawnBirdsFlock();
  // The roaming bird flock the bird-flock cycle sends, or none.
  BoidsFlock* GetBirdFlock() const;
  bool IsPointInRainPlace(const vec3& point) const {
    (void)point;
    return false;
  }
  virtual void LoadGroundFX();
  virtual void ReleaseGroundFX();
  virtual void StartPollenFX(IGSObject* player);
  virtual void StartGroundDustFX(IGSObject* player);
  virtual void UpdateGroundFXes();
  virtual float GetGroundHeight(float x, float z) const;
  virtual float GetOpenness(IGSObject* player) const;
  virtual bool IsProbeOpen(IGSObject* player, const vec3& origin, const vec3& direction) const;
  float GetGrassDensity(const vec3& at) const;
  // The instant's switch of both ground effects.
  void SetGroundEffects(bool enable) override;
  // A replay played backwards: the effects stand where they are.
  void PauseGroundEffects() override;
  int GetPollenEffect() const { return m_PollenEffect; }
  int GetDustEffect() const { return m_DustEffect; }
  float GetLastOpenness() const { return m_LastOpenness; }
  float GetLastGrassDensity() const { return m_LastGrassDensity; }
  bool IsPollenOn() const;
  bool IsDustOn() const;

  // ---- flocks (NatureFlocks.cpp) ----
  // A flock enters the lists at its creation and after a load; one that
  // goes before its level leaves them. Both lists hold object ids, so an
  // entry whose flock is gone finds nothing rather than a dangling flock.
  void RegisterFlock(BoidsFlock* flock);
  void UnregisterFlock(BoidsFlock* flock);
  std::vector<BoidsFlock*> GetFlocks() const;
  std::vector<BoidsFlock*> GetFishFlocks() const;
  size_t GetFlockCount() const { return m_Flocks.size(); }
  size_t GetFishFlockCount() const { return m_FishFlockList.size(); }
  void StartFlockChecks();
  void ForgetFlocks();
  // The newer flocks (NatureNewFlocks.cpp): their steering is applied at the
  // module's frame update and their next job started at its post-update.
  void RegisterNewFlock(NewBoidsFlock* flock);
  void UnregisterNewFlock(NewBoidsFlock* flock);
  std::vector<NewBoidsFlock*> GetNewFlocks() const;
  void FinishNewFlocks();
  void StartNewFlocks();
  void CollectNewFlocks();
  // Script methods: the flocks near the player come out of sight, those far
  // behind him go.
  void CheckFlocksSpawn();
  void CheckFlocksDespawn();

  // Weather (NatureAmbience.cpp). A rainy level gets its rain sounds and its
  // rain places a second in; a dry one registers its dust effects and hands
  // their names to the camera's dust the level places.
  void StartWeather();
  // Script methods.
  void CreateRainSystems();
  void CreateDrySystems();
  // Whether the point lies under the open sky of a rainy level; no for a dry one.
  bool IsPointInRain(const vec3& point);
  // The level's rain sounds and rain places; null on a dry level.
  GameObject* GetRainSoundSystem() const;
  GameObject* GetRainPlacesSystem() const;
  GameObject* GetDryCameraFxSystem() const;
  static constexpr const char* kDryNearFX = "TD_DustSmoke";
  static constexpr const char* kDryFarFX = "TD_DustSmokeFar";
  // The splashes a rain camera system scatters ahead of the view.
  static std::vector<std::string> RainSplashNames() { return {"RainSplashSmall", "RainSplashWide"}; }
  // The nature's own chances (its trees' and creatures'): apart from the
  // race's stream and the props', so that nothing a tree or a bird does
  // moves a race or a crate. Started anew with each level's nature.
  static RandomStream& Random();

  // ---- ambient sounds near the player (NatureAmbientSounds.cpp) ----
  static constexpr int kLoopSlots = 5;
  static constexpr int kRecentLoops = 10;
  static constexpr float kSoundCellSize = 1000.0f;
  struct RecentLoop {
    std::string name;
    int pattern = -1;
    float time = 0.0f;
  };
  void CreateAmbientSoundsSystem();
  AmbientSoundsSystem* GetAmbientSoundsSystem() const;
  void EnableAmbientSoundNearPlayer(bool on);
  bool IsAmbientSoundNearPlayerOn() const { return m_AmbientCycleOn; }
  float GetTreeSoundSetWeight(int meshIndex, const std::string& set) const;
  float GetTreeLoopSoundSetWeight(int meshIndex, const std::string& set) const;
  // Script methods: the loops of the player's own cell once a second, then
  // the one-shots of one neighbouring cell a frame, 1 to 8.
  void PlayAmbientSoundNearPlayer();
  void PlayAmbientSoundNearPlayerNextFrame();
  void DebugHideAmbientSoundEmitters();
  static aabb GetSoundCellBox(int cell, const vec3& player);
  static aabb MakeBoxFromCorners(const vec3& first, const vec3& second);
  static vec3 RandomPointInBox(const aabb& box);
  int FindFreeLoopSlot() const;
  void ResetLoopSlot(int slot);
  void RememberLoopSound(int slot);
  bool IsLoopSoundPlaying(const std::string& name) const;
  int ChooseAlternativeLoopSound(const std::vector<AmbientLoopEntry>& candidates);
  int StopUnwantedLoopSounds(const std::vector<AmbientLoopEntry>& kept);
  void StopAllLoopSounds();
  void UpdateLoopSoundFades(float dt);
  const AmbientLoopSlot& GetLoopSlot(int slot) const { return m_LoopSlots[static_cast<size_t>(slot)]; }
  AmbientLoopSlot& LoopSlot(int slot) { return m_LoopSlots[static_cast<size_t>(slot)]; }
  const RecentLoop& GetRecentLoop(int i) const { return m_RecentLoops[static_cast<size_t>(i)]; }
  RecentLoop& RecentLoopEntry(int i) { return m_RecentLoops[static_cast<size_t>(i)]; }
  int GetNeighbourCell() const { return m_NeighbourCell; }
  const std::string& GetLastOneShot() const { return m_LastOneShot; }
  // The markers a debug view leaves where sounds played, with their times.
  std::vector<std::pair<int, float>>& AmbientMarkers() { return m_AmbientMarkers; }
  // The ambience's own draws, apart from the creatures': started anew with
  // each level's nature.
  static RandomStream& AmbienceRandom();

  // The process-wide names a map entry may change for later levels too.
  static std::string& GroundDustFXName();
  static std::string& BirdFlockClassName();
  static constexpr const char* kScriptPath = "Nature.scr";
  static constexpr const char* kPollenFXName = "Pollen";

  // Settings copied from the chosen parameters.
  bool m_Butterflies = false, m_TreeBirds = false, m_TreeBeetles = false;
  bool m_FishFlocks = false, m_BirdFlocks = false, m_HenFlocks = false, m_GoatFlocks = false;
  bool m_FallingLeavesFX = false, m_GrassPollenFX = false, m_GroundDustFX = false;
  int m_NumActiveButterflies = 0;
  float m_MaxGrassDensityForGroundDust = 0.4f;
  bool m_AmbientSoundSystemAllowed = true;
  bool m_Rain = false;
  int m_FishToFishpointProbability = 0;
  float m_FishActionInterval = 0.0f;
  int m_MaxFishesPerforming = 0;
  float m_FallingLeavesAmount = 0.0f;

  // Tuning the creature cycles read; only the flock values change, through
  // map-specific data.
  int m_MaxTreeBirds = 30;
  float m_CreatureSpawnDelayMin = 5.0f, m_CreatureSpawnDelayMax = 10.0f;
  float m_TreeBirdsPeriodMin = 3.5f, m_TreeBirdsPeriodMax = 7.0f;
  float m_TreeBirdsBurstPeriodMin = 1.5f, m_TreeBirdsBurstPeriodMax = 3.0f;
  float m_BeetleStartDelayMin = 3.0f, m_BeetleStartDelayMax = 6.0f;
  float m_BirdsFlockDelayMin = 120.0f, m_BirdsFlockDelayMax = 240.0f;
  float m_GrassDensityRadius = 300.0f;
  float m_GroundFxSampleAhead = 0.0f;
  float m_PollenThreshold = 0.04f;
  float m_PollenIntensityScale = 1.0f;
  float m_PollenHeight = 80.0f, m_PollenAhead = 300.0f;
  float m_DustHeight = 80.0f, m_DustAhead = 300.0f;
  float m_GrassDensityOverride = -1.0f;
  bool m_UseTerrain = true;
  float m_MinTreeBirdDistanceSq = 100.0f;
  float m_TreeSearchAhead = 1500.0f, m_TreeSearchRadius = 2500.0f;
  float m_BeetleSearchAhead = 400.0f, m_BeetleSearchRadius = 700.0f;
  float m_TouchBirdsRampTime = 20.0f;
  float m_TreeBirdsDaylightMin = 0.2f, m_TreeBirdsDaylightMax = 1.0f;
  float m_FlockLifetimeMin = 0.0f, m_FlockLifetimeMax = 0.0f;
  float m_FlocksSpawnCheckPeriod = 0.25f, m_FlocksDespawnCheckPeriod = 2.0f;
  float m_OpennessProbeRise = 100.0f, m_OpennessProbeLength = 300.0f;

 private:
  void ScheduleTreeCycles();
  static void HideCreature(IGSObject* creature);
  ::PhysicsTree* CreatePhysicsTree(int instance, const PhysicsTree& record, IGSObject* instigator);
  bool MayActivate(int instance, IGSObject* instigator) const;
  void DeleteRevertedTrees();
  void KeepTreesAwakeIn(const aabb& box);
  void ActivateNearWalkingPlayer();
  void ReleaseSpentLeavesEffects();
  bool CameraView(vec3& position, vec3& direction) const;
  void SearchTreesAhead(const vec3& position, const vec3& direction);
  IGSObject* CreateCreature(const char* className);
  void FlyBetween(ITreeBird& bird, int from, const TreeMesh& fromRecord, int to, const TreeMesh& toRecord);
  void CopyParams(const NatureParams& params);
  void ParsePhysicsTree(ScriptRef keyword, PhysicsTree& record);
  void ParseMapSpecific(ScriptRef keyword);
  ISimpleObjects* SimpleObjects() const;
  void WriteInstances(ISaveFile* file, const std::vector<int>& instances) const;
  bool ReadInstances(ISaveFile* file, std::vector<int>& instances) const;

  void DescribeAmbientSounds(std::string& out) const;
  // Static instances of one sound cell, counted per mesh; false when the
  // cell holds none.
  bool CountCell(const aabb& box, std::vector<int>& counts) const;
  IGSObject* AmbientPlayer() const;

  int m_AmbientSoundsId = 0;
  bool m_AmbientCycleOn = false;
  int m_NeighbourCell = 0;
  std::array<AmbientLoopSlot, kLoopSlots> m_LoopSlots{};
  std::array<RecentLoop, kRecentLoops> m_RecentLoops{};
  std::vector<std::pair<int, float>> m_AmbientMarkers;
  std::string m_LastOneShot;

  std::vector<TreeMesh> m_TreeRecords;
  std::unordered_map<int, TreeMesh> m_TreeTable;
  std::vector<int> m_LeavesMeshes;
  std::vector<PhysicsTree> m_PhysicsTrees;
  std::unordered_map<std::string, MapSpecificData> m_MapSpecific;
  std::vector<int> m_BeetleSearch;
  std::vector<int> m_TreeBirdSearch;
  std::vector<GameObject*> m_BeetlePhysicsTrees;
  AdaptiveMusicSystem m_MusicSystem;
  std::string m_ParamsClass;
  std::string m_AppliedMapEntry;
  // Kept by engine id: a load makes the systems anew.
  mutable int m_RainSoundSystemId = 0;
  mutable int m_RainPlacesId = 0;
  bool m_TestMusicMade = false;

  int m_PhysicsTreesAlive = 0;
  // By object id, so that deletions run in the same order every run.
  std::map<int, ::PhysicsTree*> m_TreesToDelete;
  struct LeavesEffect {
    int handle = 0;
    double until = 0.0;
  };
  std::vector<LeavesEffect> m_LeavesEffects;
  struct EffectPair {
    int emitter = 0, particle = 0;
  };
  std::array<EffectPair, 2> m_LeavesDrop{};
  // Creatures by object id: they may go while the nature stays.
  std::vector<int> m_TreeBirdPool;
  // Birds sent to a higher perch or off a touched tree: not pooled, and
  // forgotten once they have landed.
  std::vector<int> m_LoneTreeBirds;
  std::vector<int> m_BeetlePool;
  std::array<ITreeBeetle*, kBeetleSlots> m_BeetleSlots{};
  int m_BeetleSlotCount = 0;
  float m_LastTakeOffTime = 0.0f;
  std::vector<int> m_BoxSearch;
  // The physics trees this nature made or a save brought back, by object
  // id: the per-frame search near the player walks these, not the level.
  std::vector<int> m_LiveTrees;

  // Butterflies and fish by object id; flocks by object id too.
  std::vector<int> m_ButterflyPool;
  int m_ActiveButterflies = 0;
  std::vector<int> m_FishPool;
  int m_PerformingFishes = 0;
  std::vector<int> m_Flocks;
  std::vector<int> m_NewFlocks;
  std::vector<int> m_FishFlockList;
  int m_BirdFlockId = 0;
  EffectPair m_PollenFX, m_DustFX;
  int m_PollenEffect = 0, m_DustEffect = 0;
  int m_GroundFXPlayerId = 0;
  float m_LastOpenness = 0.0f, m_LastGrassDensity = 0.0f;
};
