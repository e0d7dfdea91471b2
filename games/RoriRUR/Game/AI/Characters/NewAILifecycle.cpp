// The AI body from placement to destruction: pre-creation and creation,
// post-creation (hidden, or appearing at once), set-up of its record and
// brain, appearing and disappearing, activation, copying for spawners,
// freezing, and its record's place in the save.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"

#include "games/RoriRUR/Game/AI/Characters/FXNewAINick.h"
#include "games/RoriRUR/Game/AI/Groups/AIGroup.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/SkillPreset.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/core/cached_cast.h"

extern const CRTTIVoidMethod g_NewAIUpdateAllTrackingsMethod;
extern const CRTTIVoidMethod g_NewAIPostDisappearMethod;
extern const CRTTIVoidMethod g_NewAIAppearWithGroupSettingsMethod;
extern const CRTTIVoidMethod g_NewAICheckStandingInFireAndSmokeMethod;
extern const CRTTIVoidMethod g_NewAIUpdateExtinguisherMethod;
extern const CRTTIVoidMethod g_NewAIUpdateFollowOnWaypointsMethod;

namespace {


// The bare body's brain; each AI kind installs its own table.
constexpr NewAIKindTable kBodyKind{"AIController"};

// Pose blending works on these, as far as the model has them.
constexpr const char* kBodyElementNames[] = {"Bip01",      "Bip01 Pelvis", "HSpine",    "Bip01 Spine", "Bip01 Spine1",
                                             "Bip01 Neck", "Bip01 Head",   "LClavicle", "RClavicle"};
constexpr const char* kLimbNames[] = {"Thigh", "Calf", "Foot", "Clavicle", "UpperArm", "Forearm", "Hand"};
constexpr uint32_t kControlFlagsSet = 0x10100029;
constexpr uint32_t kControlFlagsCleared = 0x40001004;
constexpr uint32_t kCreationFlagCleared = 0x40000000;

template <typename T>
void HideObject(T* object) {
  if (auto* hidden = dynamic_cast<iact_Appear*>(object)) hidden->Disappear(nullptr);
}

}  // namespace

NewAI::NewAI() = default;

NewAI::~NewAI() {
  if (m_AIData) m_AIData->Destroy();
  delete m_Animations;
}

int NewAI::GetLiveCount() { return ai_shared::State().LiveAICount; }

// ---- creation ----

void NewAI::FillPlacedMeshFromModel() {
  if (!m_MeshName.empty() || !m_SkinName.empty()) return;
  m_MeshName = *GetMeshName() ? qrv::string(GetMeshName()) : m_sMeshName;
  m_SkinName = *GetSkinName() ? qrv::string(GetSkinName()) : m_sSkinName;
}

void NewAI::OnPreCreate() {
  FillPlacedMeshFromModel();
  // An AI that starts hidden loads no mesh until it comes into the level.
  if (!bDisappearOnStart) return;
  m_sMeshName = kNoMesh;
  m_sSkinName = "default";
  SetSkinName("default");
}

void NewAI::OnCreate() {
  OnPreCreate();
  PawnArmed::OnCreate();
  ClearFlag(kCreationFlagCleared);
  FillPlacedMeshFromModel();
  m_SkillPreset = &SkillPreset::ForSkill(static_cast<int>(cSkillPresetType));
  delete m_BehaviorPreset;
  m_BehaviorPreset = CreateBehaviorPreset();
  m_BehaviorPreset->Load(this, static_cast<int>(cBehaviorPresetType));
}

void NewAI::HideCarriedObjects() {
  HideObject(m_PrimaryRightWeapon);
  HideObject(m_PrimaryLeftWeapon);
  HideObject(m_SecondaryRightWeapon);
  for (InvObject* item : aItems) HideObject(item);
}

void NewAI::OnPostCreate() {
  PawnArmed::OnPostCreate();
  m_SequenceNumber = ai_shared::State().LiveAICount++;
  m_Counted = true;
  HideCarriedObjects();
  // A member starts as its group says.
  const auto* group = dynamic_cast<const AIGroup*>(m_AIGroup);
  const bool hiddenOnStart = group ? group->bDisappearOnStart : bDisappearOnStart;
  if (!hiddenOnStart && !m_HeldForSpawning) {
    CallMethodIn(&g_NewAIAppearWithGroupSettingsMethod, 0.0f);
    return;
  }
  DeactivateOnModule();
  EnableRendering(false);
  ShrinkToNoMesh(*this, true);
}

void NewAI::OnCreateEditor() {
  PawnArmed::OnCreateEditor();
  ClearWeaponMarker();
}

void NewAI::OnActivateOnModule() {
  PawnArmed::OnActivateOnModule();
  RegisterFrameHandler(0x200000 | 0x2400000);
}

void NewAI::OnGuardedObjectDestroy(IGSObject* object) {
  if (m_AIData && m_AIData->ControllerObject == object) m_AIData->ControllerObject = nullptr;
  if (m_LookAtObject == object) m_LookAtObject = nullptr;
  if (m_HeadObject == object) m_HeadObject = nullptr;
  PawnArmed::OnGuardedObjectDestroy(object);
}

// ---- the record and the brain ----

void NewAI::ResetAIData(bool allocate) {
  if (allocate && !m_AIData) m_AIData = NewAIData::Create();
  if (!m_AIData) return;
  m_AIDataActive = true;
  m_AIData->Reset();
  if (!m_AIData->KindTable) m_AIData->KindTable = &kBodyKind;
}

void NewAI::ReleaseAIData(bool free) {
  if (!m_AIData) return;
  if (free) {
    m_AIData->Destroy();
    m_AIData = nullptr;
  }
  m_AIDataActive = false;
}

void NewAI::CreateAIController() {
  DestroyAIController();
  const NewAIKindTable* kind = m_AIData ? m_AIData->KindTable : nullptr;
  // Until the brains arrive a body stands without one.
  CRTTI* record = kind && kind->controllerClass ? engine::rtti::FindClassByName(kind->controllerClass) : nullptr;
  if (!record) return;
  IGSObject* brain = CreateObject(record, true, nullptr);
  if (brain) brain->MakePrivate(this);
  m_AIController = brain;
  if (auto* controller = dynamic_cast<AIController*>(brain)) controller->SetPawn(this);
}

void NewAI::CreateNick() {
  DestroyNick();
  CRTTI* record = engine::rtti::FindClassByName("FXNewAINick");
  IGSObject* nick = record ? CreateObject(record, true, nullptr) : nullptr;
  auto* label = dynamic_cast<FXNewAINick*>(nick);
  if (!label) return;
  label->MakePrivate(this);
  label->SetNickOwner(this, m_NickStyle);
  m_Nick = nick;
}

void NewAI::DestroyNick() {
  if (IGSObject* nick = m_Nick.Get()) nick->DeleteThis();
  m_Nick = nullptr;
}

// Shown, hidden, moved and relabelled while the body lives.
void NewAI::UpdateNick() {
  if (auto* label = engine::CachedCast<FXNewAINick>(m_Nick.Get())) label->Update(false);
}

void NewAI::AdoptAIController(IGSObject* brain) {
  if (!brain || m_AIController.Get() == brain) return;
  DestroyAIController();
  brain->MakePrivate(this);
  m_AIController = brain;
  // A loaded brain brings the mood the face shows.
  if (!IsDead()) UpdateFaceMimic();
}

void NewAI::DestroyAIController() {
  if (IGSObject* brain = m_AIController.Get()) brain->DeleteThis();
  m_AIController = nullptr;
}

void NewAI::InitAI(bool full) {
  if (full) {
    SetSkinName(m_SkinName.c_str());
    ChangeMesh(m_MeshName.c_str(), this);
    SetSkin();
    SetupBodyElements();
  }
  ResetAIData(true);
  const std::string mesh = m_MeshName.c_str();
  if (const size_t dot = mesh.rfind('.'); dot != std::string::npos)
    m_AIData->MeshScriptName = qrv::string((mesh.substr(0, dot) + ".scr").c_str());
  OnInitAI();
  if (full) CreateNick();
  ApplyAIModifiers();
  ClearWeaponMarker();
  if (full) {
    SetFlag(kControlFlagsSet);
    ClearFlag(kControlFlagsCleared);
  }
  InitScreams();
  if (fHealth == -1.0f) fHealth = fDefaultAIHealth;
  fMaxHealth = fHealth;
  initialHealth = fHealth;
  m_AIData->TrackBoneElement = GetElementID(m_AIData->TrackBoneName.c_str());
  m_AIData->RightClavicleElement = GetElementID(m_AIData->RightClavicleName.c_str());
  m_AIData->LeftClavicleElement = GetElementID(m_AIData->LeftClavicleName.c_str());
  if (full) {
    CreateAIController();
    if (!m_HomeWaypoint) {
      m_HomeWaypoint = cWaypoint;
      SetCurrentWaypoint(nullptr);
    }
    ApplyDefaultAlarmLevel();
    ScheduleTimers();
    ScheduleSurroundingsChecks();
    HandOutKit();
    UpdateFaceMimic();
    ScheduleFollowOnWaypoints();
  }
  if (full) {
    m_OwnClips[0] = IModelObject::GetAnimID("A_STAND");
    m_OwnClips[1] = IModelObject::GetAnimID("A_FORWARD1");
    m_LoopedAnimId = -1;
    PlayOwnMotionClip();
  }
  m_HasSkinKindFlag = m_SkinName.find("Indian") != qrv::npos || m_SkinName.find("indian") != qrv::npos;
}

void NewAI::ApplyAIModifiers() {
  // The first AI set up fills the active list from the game's difficulty
  // (Easy, Normal, Hard are the catalogue's lists 1 to 3).
  if (AIParamModifiers.empty()) {
    const int difficulty = g_pSettings ? g_pSettings->GetDifficulty() : 0;
    if (difficulty >= 0 && difficulty <= 2)
      for (const auto& modifier : LevelsManager::GetDifficultyList(difficulty + 1)) RegisterAIModifier(modifier.get());
  }
  if (m_ApplyModifiers) ApplyAIParamModifiers(*this);
}

void NewAI::SetSpareAmmoProbability(int32_t weaponKind, int32_t value) {
  if (weaponKind >= 0 && weaponKind < 5) m_Spare.ammoProbability[weaponKind] = value;
}

void NewAI::InitScreams() {
  if (m_SoundsPath.empty()) m_SoundsPath = PickDefaultSoundsPath();
  if (!m_AIData) return;
  for (float& range : m_AIData->EventNoiseRange) range = -1.0f;
}

qrv::string NewAI::PickDefaultSoundsPath() const {
  std::vector<std::string> paths;
  const std::string list = sDefaultSoundsPaths.c_str();
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(';', start), list.size());
    if (end > start) paths.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  if (paths.empty()) return qrv::string();
  // A single voice draws nothing, so placing one changes no other random outcome.
  const size_t pick = paths.size() == 1 ? 0 : static_cast<size_t>(RandomInt(static_cast<int32_t>(paths.size())));
  return qrv::string(paths[pick].c_str());
}

void NewAI::ScheduleTimers() {
  DisableCallMethod(&g_NewAIUpdateAllTrackingsMethod);
  CallMethodEveryMinMax(&g_NewAIUpdateAllTrackingsMethod, m_TrackingIntervalMin, m_TrackingIntervalMax,
                        GetUpdatePhase() * m_TrackingIntervalMin);
  m_TimersRunning = true;
}

// The surroundings' checks run as long as the body is set up; a tracking
// interval changed by riding leaves them as they are.
void NewAI::ScheduleSurroundingsChecks() {
  DisableCallMethod(&g_NewAICheckStandingInFireAndSmokeMethod);
  DisableCallMethod(&g_NewAIUpdateExtinguisherMethod);
  CallMethodEvery(&g_NewAICheckStandingInFireAndSmokeMethod, 1.0f, 1.0f);
  if (bEnableExtinguishFire) CallMethodEvery(&g_NewAIUpdateExtinguisherMethod, 1.5f, 1.5f);
}

void NewAI::ScheduleFollowOnWaypoints() {
  DisableCallMethod(&g_NewAIUpdateFollowOnWaypointsMethod);
  CallMethodEvery(&g_NewAIUpdateFollowOnWaypointsMethod, 0.2f, 0.2f);
}

void NewAI::CancelFollowOnWaypoints() { DisableCallMethod(&g_NewAIUpdateFollowOnWaypointsMethod); }

void NewAI::CancelTimers() {
  DisableCallMethod(&g_NewAIUpdateAllTrackingsMethod);
  DisableCallMethod(&g_NewAICheckStandingInFireAndSmokeMethod);
  DisableCallMethod(&g_NewAIUpdateExtinguisherMethod);
  m_TimersRunning = false;
}

void NewAI::SetTrackingInterval(float minimum, float maximum) {
  m_TrackingIntervalMin = minimum;
  m_TrackingIntervalMax = maximum;
  ScheduleTimers();
}

// ---- appearing and disappearing ----

void NewAI::RebuildBodyElements() {
  m_BodyElements.clear();
  m_TwistLayer.Reset(this, kRiderLayerSlots);
  m_GaitLayer.Reset(this, kRiderLayerSlots);
  auto add = [this](const std::string& name) {
    const int element = GetElementID(name.c_str());
    if (element >= 0) m_BodyElements.push_back(element);
  };
  for (const char* name : kBodyElementNames) add(name);
  for (const char* side : {"Bip01 L ", "Bip01 R "}) {
    for (const char* limb : kLimbNames) add(std::string(side) + limb);
  }
}

void NewAI::Appear(IGSObject* reference) {
  if (m_HeldForSpawning) return;
  if (!m_AIDataActive) InitAI(true);
  PawnArmed::Appear(reference);
  PlaceAt(reference);
  CreateHomeWaypoint();
  UpdateFollowOnWaypoints();
  ScheduleFollowOnWaypoints();
  Activate();
  if (IWaypoint* pending = m_PendingChange.waypoint) {
    const PendingWaypointChange change = m_PendingChange;
    m_PendingChange = PendingWaypointChange();
    ChangeWaypoint(pending, change.resetBehavior, change.immediate);
  }
  RebuildBodyElements();
  // A body placed on a path starts along it from there.
  if (!cWaypoint && m_HomeWaypoint && m_HomeWaypoint != m_ReturnWaypoint) {
    SetCurrentWaypoint(m_HomeWaypoint);
    WalkOnWithoutBrain();
  }
}

void NewAI::PlaceAt(IGSObject* object) {
  auto* place = dynamic_cast<IControlObject*>(object);
  if (!place) return;
  FromUpForwardPos(place->GetUpVector(), place->GetForwardVector(), place->GetWorldPosition());
}

void NewAI::Disappear(IGSObject* reference) {
  if (!m_AIDataActive) return;
  DisableAllDebugDisplays();
  AddToReusePool();
  PawnArmed::Disappear(reference);
  StopBurning();
  CancelFollowOnWaypoints();
  PlaceAt(reference);
  Deactivate();
  if (!bReusable && g_pGame) {
    CancelTimers();
    const CRTTIVoidFunctor post(this, &g_NewAIPostDisappearMethod);
    g_pGame->RemoveFromFrameEnd(post);
    g_pGame->CallOnFrameEnd(post);
  }
  m_BodyElements.clear();
}

void NewAI::PostDisappear(bool release) {
  // A body that goes with its level keeps its mesh: nothing will see it.
  if (release && !m_Destroying) {
    DestroyAIController();
    DestroyNick();
    ShrinkToNoMesh();
  }
  OnReleaseAI();
  ReleaseAIData(release);
}

void NewAI::EnablePhysicsBody(bool enable) {
  if (HasPhysicsBind()) OdePhysicsBind()->Enable(enable);
}

void NewAI::Activate() {
  if (m_Activated) return;
  m_Activated = true;
  if (!m_FrozenWhenDeactivated) Unfreeze();
  ActivateOnModule();
  EnableRendering(true);
  if (auto* brain = dynamic_cast<iact_EnableDisable*>(m_AIController.Get())) brain->Enable();
  // A level a script gave while the brain slept is its first order.
  auto* alarm = dynamic_cast<IAIAlarmController*>(m_AIController.Get());
  if (alarm && m_PendingAlarmLevel >= 0) {
    alarm->ForceAlarmLevel(m_PendingAlarmLevel);
    m_PendingAlarmLevel = -1;
  }
}

void NewAI::Deactivate() {
  if (!m_Activated) return;
  m_Activated = false;
  RestoreSkin();
  m_FrozenWhenDeactivated = m_Frozen;
  Freeze();
  EnablePhysicsBody(false);
  DeactivateOnModule();
  EnableRendering(false);
  if (auto* brain = dynamic_cast<iact_EnableDisable*>(m_AIController.Get())) brain->Disable();
}

void NewAI::OnDestroy() {
  if (m_AIDataActive) DisableCallMethods();
  m_Destroying = true;
  // A group must not count a member that is going.
  if (auto* group = dynamic_cast<AIGroup*>(m_AIGroup)) group->RemoveMember(this);
  m_AIGroup = nullptr;
  // The platform must not keep a rider that is going.
  if (m_PlatformMount.platform) MountOnPlatform(nullptr, nullptr, false, false);
  DestroyAIController();
  DestroyNick();
  PostDisappear(true);
  PawnArmed::OnDestroy();
  delete m_BehaviorPreset;
  m_BehaviorPreset = nullptr;
  ReleaseAIData(true);
  if (m_Counted) --ai_shared::State().LiveAICount;
  m_Counted = false;
}

// ---- freezing ----

void NewAI::Freeze() {
  if (m_Frozen) return;
  m_Frozen = true;
  m_PhysicsActiveWhenFrozen = HasPhysicsBind() && OdePhysicsBind()->IsEnabled();
  EnablePhysicsBody(false);
  // Only the AI's own timers stop: a scheduled Unfreeze still comes.
  m_TimersFrozen = m_TimersRunning;
  CancelTimers();
  if (auto* brain = dynamic_cast<iact_Freeze*>(m_AIController.Get())) brain->Freeze();
}

void NewAI::Unfreeze() {
  if (!m_Frozen) return;
  m_Frozen = false;
  if (m_PhysicsActiveWhenFrozen) EnablePhysicsBody(true);
  if (m_TimersFrozen) {
    ScheduleTimers();
    ScheduleSurroundingsChecks();
  }
  m_TimersFrozen = false;
  if (auto* brain = dynamic_cast<iact_Freeze*>(m_AIController.Get())) brain->Unfreeze();
}

void NewAI::FreezePhysicsOnly() { EnablePhysicsBody(false); }

void NewAI::UnfreezePhysicsOnly() { EnablePhysicsBody(true); }

// ---- copies for spawners ----

void NewAI::CopyWeapons(const NewAI& other) {
  for (WeaponSlot slot : {kPrimaryRight, kPrimaryLeft, kSecondaryRight}) {
    // A weapon the copy was given (private to it) goes; one the level
    // placed may be held by others and is only let go.
    if (Weapon* own = GetWeapon(slot)) {
      RemoveItem(own);
      if (own->GetPrivateOwner() == this) own->DeleteThis();
    }
    SetWeapon(slot, nullptr);
    Weapon* templ = other.GetWeapon(slot);
    if (!templ) continue;
    auto* copy = dynamic_cast<Weapon*>(CreateObject(templ->GetRTTI(), true, nullptr));
    if (!copy) continue;
    copy->CopyFields(templ, true);
    copy->MakePrivate(this);
    SetWeapon(slot, copy);
  }
}

void NewAI::CopyItems(const NewAI& other) {
  aItems.clear();
  for (InvObject* item : other.aItems) {
    if (!item) continue;
    auto* copy = dynamic_cast<InvObject*>(CreateObject(item->GetRTTI(), true, nullptr));
    if (!copy) continue;
    copy->MakePrivate(this);
    aItems.push_back(copy);
  }
}

void NewAI::CopyFrom(const NewAI& other) {
  SetFlags(other.GetFlags());
  for (int i = 0; i < kMeshAttributeCount; ++i) SetMeshAttribute(i, other.GetMeshAttribute(i));
  m_MeshName = other.m_MeshName;
  m_SkinName = other.m_SkinName;
  m_sMeshName = other.m_sMeshName;
  m_sSkinName = other.m_sSkinName;
  SetSkinName(m_SkinName.c_str());
  // The copy's own lists and spawn data stay its own; only settings travel.
  ActionList lists[] = {aOnEnemyDetected,        aOnDamageFromFriend,  aOnDamageFromEnemy, aOnDamageFromPlayer,
                        aOnAlarmLevel_High,      aOnAlarmLevel_Medium, aOnAlarmLevel_Low,  aOnAlarmLevel_Increased,
                        aOnAlarmLevel_Decreased, aOnHeardNoise};
  NewAISpawnData* spawnData = m_NewAISpawnData;
  const bool injured = bIsInjuried, blockAfterBody = bBlockAlarmLevelChangeAfterBodySpotted;
  const bool criticalHit = bEnableCriticalHit;
  Weapon* ownWeapons[kWeaponSlots] = {m_PrimaryRightWeapon, m_PrimaryLeftWeapon, m_SecondaryRightWeapon};
  const qrv::vector<InvObject*> ownItems = aItems;
  CopyFields(&other, true);
  ActionList* targets[] = {&aOnEnemyDetected,    &aOnDamageFromFriend,     &aOnDamageFromEnemy,
                           &aOnDamageFromPlayer, &aOnAlarmLevel_High,      &aOnAlarmLevel_Medium,
                           &aOnAlarmLevel_Low,   &aOnAlarmLevel_Increased, &aOnAlarmLevel_Decreased,
                           &aOnHeardNoise};
  for (size_t i = 0; i < std::size(targets); ++i) *targets[i] = lists[i];
  m_NewAISpawnData = spawnData;
  m_SoundsPath = other.m_SoundsPath;
  bIsInjuried = injured;
  bBlockAlarmLevelChangeAfterBodySpotted = blockAfterBody;
  bEnableCriticalHit = criticalHit;
  m_HomeWaypoint = other.m_HomeWaypoint;
  TeleportDisabled = other.TeleportDisabled;
  ShotDeviationMultiplier = other.ShotDeviationMultiplier;
  bReusable = false;
  // The field copy put the other AI's weapons and items in; the copy's own
  // come back first so that they are released, then fresh ones are made.
  m_PrimaryRightWeapon = ownWeapons[kPrimaryRight];
  m_PrimaryLeftWeapon = ownWeapons[kPrimaryLeft];
  m_SecondaryRightWeapon = ownWeapons[kSecondaryRight];
  m_PrimaryRightWeaponUnset = false;
  aItems = ownItems;
  CopyWeapons(other);
  CopyItems(other);
}

// ---- save ----

void NewAI::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  PawnArmed::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_AIDataActive);
  if (m_AIDataActive) m_AIData->Write(chunk.GetChunk());
  SaveWalk(&chunk);
  SaveInventoryAndVoice(&chunk);
  SaveMoveSettings(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(m_Frozen);
  out->WriteBool(m_PhysicsActiveWhenFrozen);
  out->WriteBool(m_TimersFrozen);
  // The motion clips held while a pose plays: freed after the load, they
  // would not start again when the pose lets them go.
  out->WriteInt(static_cast<int32_t>(m_MotionAnimHolds));
  SaveFastIK(&chunk);
}

void NewAI::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  PawnArmed::Load(&chunk);
  if (!chunk.GetChunk()->ReadBool()) {
    // Saved while it was away: the record this AI has now goes.
    if (m_AIDataActive) PostDisappear(false);
    return;
  }
  if (!m_AIDataActive) InitAI(false);
  m_AIDataActive = true;
  m_AIData->Read(chunk.GetChunk());
  // Saves from before walks were saved end here.
  if (chunk.GetChunk()->DataRemaining() > 0) LoadWalk(&chunk);
  if (chunk.GetChunk()->DataRemaining() > 0) LoadInventoryAndVoice(&chunk);
  if (chunk.GetChunk()->DataRemaining() > 0) LoadMoveSettings(&chunk);
  // A level script's freeze holds across a load: its timers stay stopped and
  // its body still, and an unfreeze brings back what the freeze took.
  ISGChunk* in = chunk.GetChunk();
  if (in->DataRemaining() <= 0) return;
  const bool frozen = in->ReadBool();
  const bool physicsActive = in->ReadBool();
  const bool timersFrozen = in->ReadBool();
  if (frozen) {
    m_Frozen = false;
    Freeze();
  } else {
    Unfreeze();
  }
  m_PhysicsActiveWhenFrozen = physicsActive;
  m_TimersFrozen = timersFrozen;
  if (in->DataRemaining() > 0) m_MotionAnimHolds = static_cast<uint32_t>(in->ReadInt());
  if (in->DataRemaining() > 0) LoadFastIK(&chunk);
}
