// The AI body hurt, hearing and dying: the checks around the pawn chain's
// damage, what the brain's listeners and the level's action lists hear of
// a hit, and the items a dead body leaves lying or takes with it.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/FXNewAINick.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Senses/Sense.h"
#include "games/RoriRUR/Game/AI/Groups/AIGroup.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

extern const CRTTIVoidMethod g_NewAICallDecreaseShakingBushMethod;

namespace {

// The brain hears of every hit that is not a friend's.
constexpr int kNoticeDamaged = 116;
constexpr int kSideOneHitKills = static_cast<int>(EConflictSide::_NEUTRAL_TOUCHABLE);
constexpr float kSameWeaponRadius = 300.0f;
constexpr int kMostSameWeaponsLying = 2;

float g_LastPlayerDamageTime = -1.0f;

// Whether the AI turns away the player's hits: its active-target setting
// says so outright, or its side does.
bool RefusesPlayerDamage(const NewAI& ai) {
  if (ai.m_ActiveTargetForPlayer == 2) return true;
  if (ai.m_ActiveTargetForPlayer == 1) return false;
  const int side = ai.GetConflictSide();
  return side == static_cast<int>(EConflictSide::_PRO_PLAYER) || side == static_cast<int>(EConflictSide::_NEUTRAL);
}

void AddOnce(std::vector<InvObject*>& items, InvObject* item) {
  if (item && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

}  // namespace

float NewAI::GetLastPlayerDamageTime() { return g_LastPlayerDamageTime; }
void NewAI::ResetLastPlayerDamageTime() { g_LastPlayerDamageTime = -1.0f; }

bool NewAI::IsPlayerDamageSource(const IGSObject* source) {
  if (!source) return false;
  const auto* module = dynamic_cast<const BrimelModule*>(source->GetLevel());
  const IGSObject* player = module ? module->GetPlayer() : nullptr;
  if (player && source == player) return true;
  // A pawn the player steers, or what the player's quad fired or carries.
  const auto* pawn = dynamic_cast<const Pawn*>(source);
  if (pawn && pawn->GetPlayerInterface()) return true;
  const auto* control = dynamic_cast<const IControlObject*>(source);
  return player && control && control->GetParent() && control->GetParent()->GetGSObject() == player;
}

void NewAI::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                         int element) {
  if (!m_AIDataActive) return;
  const bool playerSource = IsPlayerDamageSource(attacker);
  if (playerSource && RefusesPlayerDamage(*this)) return;
  const float healthBefore = fHealth;
  const auto* attackerActor = dynamic_cast<const BrimelActor*>(attacker);
  // Kept as written: a friend's hit may still hurt through the pawn (when
  // the pawn lets friends hurt it), but nothing hears of it.
  const bool ally = attackerActor && AreConflictAllies(this, attackerActor);
  if (playerSource && GetConflictSide() == kSideOneHitKills) amount = GetDamageToKill();
  PawnArmed::OnTakeDamage(amount, damageType, attacker, point, direction, element);
  const bool hurt = fHealth != healthBefore;
  if (hurt) {
    m_LastHitAmount = amount;
    m_LastHitSource = qrv::string(attacker && *attacker->GetName() ? attacker->GetName() : "none");
  }
  if (playerSource && hurt) g_LastPlayerDamageTime = static_cast<float>(GetTime());
  if (ally) return;
  if (auto* brain = dynamic_cast<IAITaskBrain*>(m_AIController.Get())) brain->OnNotice(kNoticeDamaged);
  if (!ScreamsOwnDeath() && !IsDead() && fHealth < healthBefore && bHitReactionAllowed) PlayScreamEvent(1, false);
  const bool reacts = bHitReactionAllowed && m_AIData && !m_AIData->HitReactionsDisabled() && amount != 0.0f &&
                      IsWaypointFarForRiding();
  const bool explosive = attacker && attacker->GetRTTI()->FromClass("WeaponExplosive");
  if (reacts && (!explosive || damageType == 3)) StartHitReaction(point, direction);
  if (m_DamageListener && !IsDestroyed() && !m_Frozen)
    m_DamageListener->OnBodyDamaged(this, amount, damageType, attacker, point, direction, element);
  if (IAIPainSense* pain = GetPainSense(); pain && !IsDestroyed())
    pain->OnPain(amount, damageType, attacker, point, direction, element);
  RunDamageActions(playerSource, attacker);
}

void NewAI::RunDamageActions(bool playerSource, IGSObject* attacker) {
  if (playerSource && !aOnDamageFromPlayer.empty()) RunActionChain(aOnDamageFromPlayer);
  const auto* pawn = dynamic_cast<const Pawn*>(attacker);
  if (!pawn) return;
  if (AreConflictAllies(this, pawn) && !aOnDamageFromFriend.empty()) RunActionChain(aOnDamageFromFriend);
  if (AreConflictEnemies(this, pawn) && !aOnDamageFromEnemy.empty()) RunActionChain(aOnDamageFromEnemy);
}

void NewAI::OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) {
  IAIHearingSense* hearing = GetHearingSense();
  if ((!m_NoiseListener && !hearing) || IsDestroyed() || m_Frozen) return;
  const auto* object = dynamic_cast<const GameObject*>(source);
  if (source && !(object && object->IsActor())) return;
  if (m_NoiseListener) m_NoiseListener->OnBodyHeardNoise(this, source, position, loudness, type);
  // The engine tells no mask time: a heard kind hides the kinds it masks for no time.
  if (hearing) hearing->OnHearNoise(dynamic_cast<Actor*>(source), source, loudness, type, 0.0f, &position);
}

void NewAI::SetHearingSense(IAIHearingSense* sense) {
  m_HearingSense = sense;
  m_HearingSenseObject = dynamic_cast<IGSObject*>(sense);
  SetHearsNoises(sense != nullptr);
}

void NewAI::SetPainSense(IAIPainSense* sense) {
  m_PainSense = sense;
  m_PainSenseObject = dynamic_cast<IGSObject*>(sense);
}

IAIHearingSense* NewAI::GetHearingSense() const { return m_HearingSenseObject.Get() ? m_HearingSense : nullptr; }
IAIPainSense* NewAI::GetPainSense() const { return m_PainSenseObject.Get() ? m_PainSense : nullptr; }

// ---- death ----

void NewAI::Die() {
  if (IsDead()) return;
  if (!m_AIDataActive) {
    PawnArmed::Die();
    if (auto* group = dynamic_cast<AIGroup*>(m_AIGroup)) group->OnMemberDied(this);
    return;
  }
  for (NewAIData::ControllerRecord& record : m_AIData->ControllerRecords) record = NewAIData::ControllerRecord();
  m_NickVisible = false;
  // The dead are updated no more: the label goes now.
  if (auto* label = dynamic_cast<FXNewAINick*>(m_Nick.Get())) label->Release();
  PawnArmed::Die();
  // A kind that cries out in its killing hit has done so already.
  if (!ScreamsOwnDeath()) PlayScreamEvent(2, false);
  if (cHorse) PauseRiding();
  if (m_PlatformMount.platform) MountOnPlatform(nullptr, nullptr, false, false);
  GoToFinished(false);
  CancelTimers();
  if (m_AIData->ControllerFlagD) DropItemsOnDeath();
  SetMeshAttribute(2, vec4(0.0f, 0.0f, 0.0f, 0.0f));
  DisableCallMethod(&g_NewAICallDecreaseShakingBushMethod);
  DisableAllDebugDisplays();
  if (auto* group = dynamic_cast<AIGroup*>(m_AIGroup)) group->OnMemberDied(this);
}

bool NewAI::DropsOrDestroys(InvObject* item) const {
  if (item->IsAmmo()) return !bCanDropAmmo;
  if (!item->IsWeapon()) return false;
  if (!bCanDropWeapon) return true;
  // A heap of one weapon kind is not made any higher.
  ILevel* level = GetLevel();
  const CRTTI* weapons = engine::rtti::FindClassByName("Weapon");
  if (!level || !weapons) return false;
  int lying = 0;
  for (IGSObject* other : level->FindObjectsInRadius(weapons, GetWorldPosition(), kSameWeaponRadius)) {
    const auto* weapon = dynamic_cast<const InvObject*>(other);
    if (weapon && weapon != item && other->GetRTTI() == item->GetRTTI() && !weapon->HasHolder() &&
        !weapon->GetParent() && weapon->IsRenderingEnabled())
      ++lying;
  }
  return lying > kMostSameWeaponsLying;
}

void NewAI::DropItemsOnDeath() {
  // The slots, the hands and the AI's own list: each item once.
  std::vector<InvObject*> items;
  for (const SSlot& slot : GetSlots()) AddOnce(items, slot.item);
  for (Weapon* weapon : {m_PrimaryRightWeapon, m_PrimaryLeftWeapon, m_SecondaryRightWeapon}) AddOnce(items, weapon);
  for (InvObject* item : aItems) AddOnce(items, item);
  std::vector<bool> destroy;
  for (InvObject* item : items) destroy.push_back(DropsOrDestroys(item));
  for (size_t i = 0; i < items.size(); ++i) {
    InvObject* item = items[i];
    if (destroy[i]) {
      // Out of the hands, slots and list first: the later items' removal
      // walks them, and a deleted item must not be among them.
      OnInvObjectRemoved(item);
      if (g_pObjectManager) g_pObjectManager->DeleteObject(item);
      continue;
    }
    if (auto* weapon = dynamic_cast<Weapon*>(item)) weapon->RandomizeCondition(GetWeaponDropValue());
    if (item->HasHolder()) {
      // A pocketed item has no place of its own: it falls where the body did.
      if (!item->GetParent()) item->SetWorldPosition(GetDropPosition());
      item->DropOnDeath(false);
    } else {
      // Carried from set-up without a slot: it comes out where the body fell.
      OnInvObjectRemoved(item);
      item->SetWorldPosition(GetDropPosition());
      item->PlaceInWorld(false);
    }
    ++m_DroppedItems;
  }
}

void NewAI::ReleaseHandWeapons() {
  for (Weapon* weapon : {m_PrimaryRightWeapon, m_PrimaryLeftWeapon}) {
    if (!weapon) continue;
    weapon->EnableRendering(true);
  }
}

void NewAI::ThrowAwayActiveWeapons() {
  std::vector<Weapon*> held;
  for (int hand = 0; hand < kHands; ++hand)
    if (Weapon* weapon = GetHandWeapon(hand); weapon && std::find(held.begin(), held.end(), weapon) == held.end())
      held.push_back(weapon);
  for (Weapon* weapon : held) {
    weapon->UnfreezeCallMethods();
    weapon->Drop(true);
  }
}

bool NewAI::IsValidTargetFor(const Pawn* pawn) const {
  if (pawn && !bFriendlyFire && AreConflictAllies(this, pawn)) return false;
  const bool physicsWorks = HasPhysicsBind() && GetWorkingPhysicsType() != 0;
  return !(IsDestroyed() && !physicsWorks);
}

void NewAI::ApplyBodyPartDamage(float amount, int element, int part) {
  ApplyDamage(amount * GetDamageMultiplier(element, part), part, element, nullptr);
}

void NewAI::KillIfActive() {
  if (IsActiveOnModule()) Die();
}

// ---- what a save keeps and the dump shows ----

void NewAI::SaveBodyState(ISaveFile* file) const {
  ISGChunk* out = SgChunkOf(file);
  if (!out) return;
  out->WriteFloat(m_LastHitAmount);
  out->WriteString(m_LastHitSource.c_str());
  out->WriteInt(m_DroppedItems);
  out->WriteFloat(m_FallSoundTime);
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_ShakenBush));
  out->WriteFloat(m_BushShake);
  out->WriteFloat(m_BushShakeLoss);
  for (float value : {m_TwistValue, m_TwistTarget, m_TwistSpring, m_BodyAngles[0], m_BodyAngles[1]})
    out->WriteFloat(value);
  out->WriteBool(m_NickVisible);
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(cHorse));
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_ApproachedHorse));
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_PreviousHorse));
  out->WriteFloat(m_LastMountedDistance);
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_Jump.target));
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_Jump.tracked));
  for (float value : m_Jump.values) out->WriteFloat(value);
  for (const vec3& v : {m_Jump.start, m_Jump.velocity, m_Jump.velocityCopy}) out->WriteVec3(v);
  AIMotionState applied = m_AppliedMotion;
  applied.Save(file);
  out->WriteFloat(m_AppliedMotion.turnTime);
  m_TwistLayer.Save(file);
  m_GaitLayer.Save(file);
}

void NewAI::LoadBodyState(ISaveFile* file) {
  ISGChunk* in = SgChunkOf(file);
  if (!in) return;
  m_LastHitAmount = in->ReadFloat();
  m_LastHitSource = qrv::string(in->ReadString().c_str());
  m_DroppedItems = in->ReadInt();
  m_FallSoundTime = in->ReadFloat();
  m_ShakenBush = dynamic_cast<IModelObject*>(SgLoadObjectRef(file));
  m_BushShake = in->ReadFloat();
  m_BushShakeLoss = in->ReadFloat();
  for (float* value : {&m_TwistValue, &m_TwistTarget, &m_TwistSpring, &m_BodyAngles[0], &m_BodyAngles[1]})
    *value = in->ReadFloat();
  m_NickVisible = in->ReadBool();
  cHorse = dynamic_cast<IHorse*>(SgLoadObjectRef(file));
  m_ApproachedHorse = dynamic_cast<IHorse*>(SgLoadObjectRef(file));
  m_PreviousHorse = dynamic_cast<IHorse*>(SgLoadObjectRef(file));
  m_LastMountedDistance = in->ReadFloat();
  m_Jump.target = dynamic_cast<IGSObject*>(SgLoadObjectRef(file));
  m_Jump.tracked = dynamic_cast<IGSObject*>(SgLoadObjectRef(file));
  for (float& value : m_Jump.values) value = in->ReadFloat();
  for (vec3* v : {&m_Jump.start, &m_Jump.velocity, &m_Jump.velocityCopy}) *v = in->ReadVec3();
  m_AppliedMotion.Load(file);
  m_AppliedMotion.turnTime = in->ReadFloat();
  // A damaged layer leaves the rider's pose without it.
  if (!m_TwistLayer.Load(file)) m_TwistLayer.Reset(this, kRiderLayerSlots);
  if (!m_GaitLayer.Load(file)) m_GaitLayer.Reset(this, kRiderLayerSlots);
}

void NewAI::DescribeBody(std::string& out) const {
  if (const auto* horse = dynamic_cast<const IGSObject*>(cHorse)) {
    out += " riding horse=";
    out += *horse->GetName() ? horse->GetName() : "?";
  }
  char text[160];
  // Whom he chases and how far off the chase last found him.
  if (const IGSObject* chased = GetChaseTarget()) {
    std::snprintf(text, sizeof text, " chase=%s at=%.0f", *chased->GetName() ? chased->GetName() : "?",
                  static_cast<double>(m_AIData->ChaseValue));
    out += text;
  }
  if (m_LastHitAmount >= 0.0f) {
    std::snprintf(text, sizeof text, " lasthit=%.1f source=%s", static_cast<double>(m_LastHitAmount),
                  m_LastHitSource.c_str());
    out += text;
  }
  if (m_DroppedItems > 0) {
    std::snprintf(text, sizeof text, " dropped %d items", m_DroppedItems);
    out += text;
  }
  // The mood on a living face.
  if (!IsDead() && IsFaceMimicRunning()) out += " face=" + GetFaceMimicPreset();
}
