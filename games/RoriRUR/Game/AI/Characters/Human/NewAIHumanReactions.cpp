// The human AI hit: the damage scaled by the body part and by the punch
// that landed, a scream now and then, pain on the face, a reaction by the
// side the hit came from and the part it struck, the brain and the walk
// held while it plays; and, against a boxer who lands the same punch again
// and again, an evasion of that punch.
#include <cmath>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHuman.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "games/RoriRUR/Game/Props/Fire/Torch.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/rtti.h"

namespace {

constexpr float kHumanPunchRepeat = 1.0f;
constexpr float kHumanPunchArmed = 2.0f;
constexpr float kHumanRecentWindow = 3.0f;
constexpr float kHumanPunchPollPeriod = 0.05f;
constexpr float kHumanLookSpeed = 0.1f;
constexpr float kHumanHitMorph = 0.2f;
constexpr float kHumanPlainMorph = 0.4f;
constexpr int kHumanTorsoFront = 225;
constexpr int kHumanTorsoFrontOnTheMove = 228;
constexpr int kHumanNoticeHitEnd = 6;
constexpr int kHumanHitLock = 24;
constexpr int kHumanTorchWeaponLock = 12;
constexpr float kHumanNearVertical = 0.9f;
// Damage by body part: torso, head, neck, then legs, arms and the rest.
constexpr float kHumanPartFactors[8] = {1.0f, 2.0f, 2.0f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};

const CRTTIVoidMethod g_NewAIHumanHitReactionContMethod(&NewAIHuman::s_RTTI, "HitReactionCont",
                                                        &ScriptMethod<NewAIHuman, &NewAIHuman::HitReactionCont>);
const CRTTIVoidMethod g_NewAIHumanHitReactionEndMethod(&NewAIHuman::s_RTTI, "HitReactionEnd",
                                                       &ScriptMethod<NewAIHuman, &NewAIHuman::HitReactionEnd>);
const CRTTIVoidMethod g_NewAIHumanRestoreMorphAfterHitMethod(
    &NewAIHuman::s_RTTI, "RestoreMorphAfterHit", &ScriptMethod<NewAIHuman, &NewAIHuman::RestoreMorphAfterHit>);
const CRTTIVoidMethod g_NewAIHumanCheckPunchEvadeTableMethod(
    &NewAIHuman::s_RTTI, "CheckPunchEvadeTable", &ScriptMethod<NewAIHuman, &NewAIHuman::CheckPunchEvadeTable>);
const CRTTIVoidMethod g_NewAIHumanCheckEnemyPunchTypeMethod(
    &NewAIHuman::s_RTTI, "CheckEnemyPunchType", &ScriptMethod<NewAIHuman, &NewAIHuman::CheckEnemyPunchType>);
const CRTTIVoidMethod g_NewAIHumanClearEvadingFlagMethod(&NewAIHuman::s_RTTI, "ClearEvadingFlag",
                                                         &ScriptMethod<NewAIHuman, &NewAIHuman::ClearEvadingFlag>);

// The limbs' reactions by direction (front, back, left, right): left leg,
// right leg, then each arm's two forms.
constexpr int kHumanLegReactions[4][2] = {{201, 205}, {202, 206}, {203, 207}, {204, 208}};
constexpr int kHumanArmReactions[4][2][2] = {
    {{209, 213}, {217, 221}}, {{210, 214}, {218, 222}}, {{211, 215}, {219, 223}}, {{212, 216}, {220, 224}}};
constexpr int kHumanTorsoReactions[4][2] = {{225, 228}, {231, 232}, {233, 234}, {235, 236}};

}  // namespace

bool NewAIHuman::IsWalking() const { return m_Walk.destination != vec3(); }

int NewAIHuman::GetBodyPartFromBoneID(int boneId) {
  const int part = GetBodyPartFromBoneType(boneId);
  return part < 0 ? 7 : part;
}

int NewAIHuman::CountRecentHits(float seconds) const {
  const float now = static_cast<float>(GetTime());
  int count = 0;
  for (float time : m_RecentHitTimes)
    if (time > 0.0f && now - time <= seconds) ++count;
  return count;
}

void NewAIHuman::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                              const vec3& direction, int element) {
  if (IsPlayerDamageSource(attacker) && std::fabs(direction.y) < kHumanNearVertical &&
      damageType == static_cast<int>(EDamageType::COLLISION_FROM_PHYSICS))
    amount = 0.0f;
  const int kind = GetPunchSlot(damageType);
  if (m_HealthBeforeHurt < 0.0f) m_HealthBeforeHurt = fHealth;
  m_HitElement = element;
  NewAI::OnTakeDamage(amount, damageType, attacker, point, direction, element);
  m_HitElement = -1;
  // A blow of the fists that lands by the head may send the hat flying;
  // shots reach the hat itself.
  if (kind >= 0) KnockOffHatByHit(amount, 1.0f, point, direction);
  const float now = static_cast<float>(GetTime());
  if (kind >= 0) {
    m_RecentHitTimes[m_RecentHitIndex] = now;
    m_RecentHitIndex = (m_RecentHitIndex + 1) % kRecentHits;
    if (now - m_PunchLastHit[kind] <= kHumanPunchRepeat || CountRecentHits(kHumanRecentWindow) == kRecentHits) {
      m_PunchArmed[kind] = true;
      DisableCallMethod(&g_NewAIHumanCheckPunchEvadeTableMethod);
      CallMethodIn(&g_NewAIHumanCheckPunchEvadeTableMethod, kHumanPunchArmed);
      DisableCallMethod(&g_NewAIHumanCheckEnemyPunchTypeMethod);
      CallMethodEvery(&g_NewAIHumanCheckEnemyPunchTypeMethod, kHumanPunchPollPeriod, kHumanPunchPollPeriod);
    }
    m_PunchLastHit[kind] = now;
  }
  if (!IsDestroyed()) StartMimic(m_OwnRandom.Int(2) == 0 ? "pain1" : "pain2", 1.0f, 0.1f, 0.3f, 0.3f, 0.0f);
}

float NewAIHuman::GetDamageMultiplier(int element, int type) const {
  const int kind = GetPunchSlot(type);
  // Only in a fist fight do blows count by the body part and the punch.
  if (!m_MeleeActive || (type != 1 && kind < 0)) return NewAI::GetDamageMultiplier(element, type);
  const float factor = kHumanPartFactors[GetBodyPartFromBoneID(GetBoneIDFromMeshElem(element))];
  if (kind < 0) return factor * 1.666f;
  // A punch after another kind within the second hits harder when the third
  // kind came too, softer when it did not.
  const float now = static_cast<float>(GetTime());
  const int first = kind == 0 ? 1 : 0;
  const int second = kind == 2 ? 1 : 2;
  if (now - m_PunchLastHit[first] >= kHumanPunchRepeat || m_PunchLastHit[first] <= 0.0f) return factor;
  const bool third = m_PunchLastHit[second] > 0.0f && now - m_PunchLastHit[second] < kHumanPunchRepeat;
  return factor * (third ? 1.666f : 0.7501876f);
}

float NewAIHuman::ApplyDamage(float amount, int type, int element, IGSObject* attacker) {
  const auto* shooter = dynamic_cast<const NewAI*>(attacker);
  if (!shooter)
    if (const auto* weapon = dynamic_cast<const Weapon*>(attacker))
      shooter = dynamic_cast<const NewAI*>(weapon->GetInstigator());
  if (type == static_cast<int>(EDamageType::BULLET) && shooter && AreConflictAllies(this, shooter)) amount = 0.0f;
  const bool wasDead = IsDead();
  const float dealt = NewAI::ApplyDamage(amount, type, element, attacker);
  m_HealthAfterHurt = fHealth;
  if (dealt > 0.0f) ScheduleRegeneration();
  const auto* actor = dynamic_cast<const BrimelActor*>(attacker);
  if (!wasDead && IsDead()) {
    if (m_HumanData && actor) m_HumanData->KilledBy = attacker;
    PlayScreamEvent(2, false);
    return dealt;
  }
  const float now = static_cast<float>(GetTime());
  if (!IsDead() && dealt > 0.0f && now - m_LastPainScream > m_PainScreamInterval) {
    m_LastPainScream = now;
    PlayScreamEvent(actor && AreConflictAllies(this, actor) ? 0 : 1, false);
  }
  return dealt;
}

int NewAIHuman::GetHitDirectionClass(const vec3& direction) const {
  vec3 from = direction * -1.0f;
  if (from.Normalize() <= 0.0f) return 0;
  const float facing = Dot(GetForwardVector(), from);
  if (facing > std::cos(45.0f * 3.14159265f / 180.0f)) return 0;
  if (facing < std::cos(135.0f * 3.14159265f / 180.0f)) return 1;
  return Dot(GetLeftVector(), from) > 0.0f ? 2 : 3;
}

int NewAIHuman::PickHitReactionVariant(bool withoutStopping) {
  const int base = withoutStopping ? kHumanTorsoFrontOnTheMove : kHumanTorsoFront;
  if (GetSlotAnimId(base + 1) < 0 || GetSlotAnimId(base + 2) < 0) return base;
  int variant = base;
  do {
    variant = base + m_OwnRandom.Int(3);
  } while (variant == m_LastTorsoVariant);
  return variant;
}

int NewAIHuman::GetHitReactionAnim(int directionClass, int element) {
  const int part = GetBodyPartFromBoneID(GetBoneIDFromMeshElem(element));
  const bool onTheMove = KeepsMovingThroughHit(element);
  const int form = onTheMove ? 1 : 0;
  const int way = directionClass >= 0 && directionClass < 4 ? directionClass : 0;
  switch (part) {
    case 3: return kHumanLegReactions[way][0];
    case 4: return kHumanLegReactions[way][1];
    case 5: return kHumanArmReactions[way][0][form];
    case 6: return kHumanArmReactions[way][1][form];
    default: break;
  }
  if (way == 0) {
    const int variant = PickHitReactionVariant(onTheMove);
    if (part == 0 || part == 1) m_LastTorsoVariant = variant;
    return variant;
  }
  return kHumanTorsoReactions[way][form];
}

void NewAIHuman::StartHitReaction(const vec3& point, const vec3& direction) {
  (void)point;
  if (IsFrozen() || IsDestroyed() || !m_HumanData || m_HumanData->HitReactionActive) return;
  if (IsBurning()) return;
  if (const Weapon* right = GetHandWeapon(0); right && right->GetWeaponType() == kHumanTorchWeaponLock) return;
  if (IsTorchLit()) TorchAction();
  const int element = m_HitElement;
  const int reaction = GetHitReactionAnim(GetHitDirectionClass(direction), element);
  m_HitVelocity = GetAverageBodyVelocity();
  if (!KeepsMovingThroughHit(element)) {
    if (IsWalking() && !IsRiding()) GoToFinished();
    StopCurrentAnimation(true);
    CallUpdateMotion();
    if (AIController* brain = GetBrain(); brain && !brain->IsFrozen()) {
      brain->Freeze();
      FreezeHandWeaponCalls(true);
    }
  }
  m_MorphAfterHit = true;
  ApplyRequestedMorphTime();
  PlayAnimByIndex(reaction, 1, false, -1, "", 0.0f, false, 0.0f);
  m_HumanData->HitReactionActive = true;
  m_HumanData->HitReactionFlag = true;
  m_LastHitReaction = reaction;
  DisableCallMethod(&g_NewAIHumanHitReactionContMethod);
  DisableCallMethod(&g_NewAIHumanHitReactionEndMethod);
  SaveLookTargetsForHitReaction();
  const float length = GetSlotAnimLength(reaction);
  if (length > 1.0f) CallMethodIn(&g_NewAIHumanHitReactionContMethod, length - 1.0f);
  CallMethodIn(&g_NewAIHumanHitReactionEndMethod, 0.9f * length);
  m_HumanData->CurrentAnimation = -1;
}

void NewAIHuman::HitReactionCont() {
  if (IGSObject* look = m_SavedLookObject.Get()) TrackObject(look, 0, false, kHumanLookSpeed, false);
  if (IGSObject* head = m_SavedHeadObject.Get()) SetTrackedObject(head, 0, false, true, kHumanLookSpeed, false);
}

void NewAIHuman::FreezeHandWeaponCalls(bool freeze) {
  for (int hand = 0; hand < kHands; ++hand) {
    Weapon* weapon = GetHandWeapon(hand);
    if (!weapon) continue;
    if (freeze)
      weapon->FreezeCallMethods();
    else
      weapon->UnfreezeCallMethods();
  }
}

void NewAIHuman::HitReactionEnd() {
  if (IsDestroyed() || !m_HumanData) return;
  SetActivityLock(0, kHumanHitLock);
  if (m_MorphAfterHit) {
    DisableCallMethod(&g_NewAIHumanRestoreMorphAfterHitMethod);
    CallMethodIn(&g_NewAIHumanRestoreMorphAfterHitMethod, GetAnimMorphTime());
  }
  m_HumanData->HitReactionFlag = false;
  if (IsRiding()) {
    SetTwistTarget(0.0f);
    UpdateMotion();
  }
  m_HitVelocity = vec3();
  FreezeHandWeaponCalls(false);
  if (AIController* brain = GetBrain(); brain && brain->IsFrozen() && !IsFrozen()) brain->Unfreeze();
  CallUpdateMotion();
  RestoreLookTargetsAfterHitReaction();
  if (auto* tasks = dynamic_cast<IAITaskBrain*>(GetAIControllerObject())) tasks->OnNotice(kHumanNoticeHitEnd);
  m_HumanData->HitReactionActive = false;
}

void NewAIHuman::SaveLookTargetsForHitReaction() {
  if (!m_SavedLookObject.Get()) {
    if (IGSObject* look = GetTrackedObject()) {
      m_SavedLookObject = look;
      m_SavedBodyToo = GetLookAtBodyToo();
      m_SavedTrackingKind = GetTrackingKind();
    }
  }
  StopTrackingObject();
  if (!m_SavedHeadObject.Get())
    if (IGSObject* head = GetHeadTrackedObject()) m_SavedHeadObject = head;
  StopTracking(true);
}

void NewAIHuman::RestoreLookTargetsAfterHitReaction() {
  if (IGSObject* look = m_SavedLookObject.Get()) {
    TrackObject(look, m_SavedTrackingKind, m_SavedBodyToo, kHumanLookSpeed, false);
    m_SavedLookObject = nullptr;
  }
  if (IGSObject* head = m_SavedHeadObject.Get()) {
    SetTrackedObject(head, m_SavedTrackingKind, m_SavedBodyToo, true, kHumanLookSpeed, false);
    m_SavedHeadObject = nullptr;
  }
}

float NewAIHuman::GetAnimMorphTime() const { return m_MorphAfterHit ? kHumanHitMorph : m_StoredMorphTime; }

void NewAIHuman::SetAnimMorphTime(float seconds) {
  if (m_MorphAfterHit) return;
  m_StoredMorphTime = seconds;
  if (m_HumanData) m_HumanData->AnimMorphTime = seconds;
}

void NewAIHuman::ApplyRequestedMorphTime() {
  if (m_HumanData && m_HumanData->AnimMorphTime >= 0.0f) {
    SetDefaultMorphTime(m_HumanData->AnimMorphTime);
    m_HumanData->AnimMorphTime = -1.0f;
    return;
  }
  SetDefaultMorphTime(!m_MorphAfterHit && !IsRiding() ? kHumanPlainMorph : GetAnimMorphTime());
}

void NewAIHuman::CheckPunchEvadeTable() {
  const float now = static_cast<float>(GetTime());
  bool armed = false;
  for (int kind = 0; kind < kPunchKinds; ++kind) {
    if (m_PunchArmed[kind] && now - m_PunchLastHit[kind] >= kHumanPunchArmed) m_PunchArmed[kind] = false;
    armed = armed || m_PunchArmed[kind];
  }
  if (armed) {
    CallMethodIn(&g_NewAIHumanCheckPunchEvadeTableMethod, kHumanPunchArmed);
    return;
  }
  DisableCallMethod(&g_NewAIHumanCheckPunchEvadeTableMethod);
  DisableCallMethod(&g_NewAIHumanCheckEnemyPunchTypeMethod);
}

void NewAIHuman::CheckEnemyPunchType() {
  // The punch the enemy throws now: its melee weapon's damage kind while it strikes.
  const auto* enemy = dynamic_cast<const NewAIHuman*>(GetMeleeTarget());
  const int kind = enemy && enemy->IsHitWindowOpen() ? (enemy->m_StrongBlow ? 2 : enemy->m_StrikingHand) : -1;
  if (kind >= 0 && m_PunchArmed[kind] && !m_Evading) StartEvading();
}

void NewAIHuman::StartEvading() {
  m_Evading = true;
  if (m_HumanData) {
    m_HumanData->SavedHitReactionsDisabled = m_HumanData->HitReactionsDisabled();
    m_HumanData->HitReactionsDisabled() = true;
  }
  DisableCallMethod(&g_NewAIHumanClearEvadingFlagMethod);
  CallMethodIn(&g_NewAIHumanClearEvadingFlagMethod, 0.0f);
}

void NewAIHuman::ClearEvadingFlag() {
  m_Evading = false;
  if (m_HumanData) m_HumanData->HitReactionsDisabled() = m_HumanData->SavedHitReactionsDisabled;
}

vec3 NewAIHuman::GetDropPosition() const {
  const int pelvis = m_HumanData ? m_HumanData->BoneElements[5] : -1;
  if (pelvis < 0) return NewAI::GetDropPosition();
  const bool left = ((m_OwnRandom.Int(0x10000) >> 1) & 1) != 0;
  return GetElementWorldPos(pelvis) + GetLeftVector() * (left ? 30.0f : -30.0f) + vec3(0.0f, -20.0f, 0.0f);
}

void NewAIHuman::DieInMovie() {
  if (IsDead()) return;
  bScreamEnabled = false;
  SetMeleeActive(false);
  TakeDamageToKill();
}

// ---- the human's own save: chunk 1080 around the body's chunk ----

void NewAIHuman::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  NewAI::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  for (int hand = 0; hand < kHands; ++hand) {
    out->WriteBool(m_WeaponInHand[hand]);
    out->WriteBool(m_RecentlyDrawn[hand]);
  }
  out->WriteInt(m_DrawIndex);
  for (bool flag : {m_Drawing, m_Holstering, m_HolsterWaits, m_DrawWaits, m_WeaponDrawn, m_ScriptedShot,
                    m_HandWeaponsFrozen, m_MeleeActive, m_HitWindow, m_StrongBlow, m_FrontCheck, m_Evading,
                    m_MorphAfterHit, m_SavedBodyToo})
    out->WriteBool(flag);
  out->WriteInt(m_StrikingHand);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_HeldObject.Get()));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_SavedLookObject.Get()));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_SavedHeadObject.Get()));
  for (int kind = 0; kind < kPunchKinds; ++kind) {
    out->WriteBool(m_PunchArmed[kind]);
    out->WriteFloat(m_PunchLastHit[kind]);
  }
  for (float time : m_RecentHitTimes) out->WriteFloat(time);
  out->WriteInt(m_RecentHitIndex);
  out->WriteInt(m_LastTorsoVariant);
  out->WriteInt(m_LastHitReaction);
  out->WriteInt(m_SavedTrackingKind);
  out->WriteFloat(m_LastPainScream);
  out->WriteFloat(m_StoredMorphTime);
  out->WriteFloat(m_LastClearShotTime);
  out->WriteVec3(m_HitVelocity);
  out->WriteFloat(m_HealthBeforeHurt);
  out->WriteBool(m_TorchLit);
  out->WriteFloat(m_HealthAfterHurt);
  out->WriteInt64(static_cast<int64_t>(m_OwnRandom.GetState()));
  // Where the head looks, and how far it has turned there.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_HeadTrackObject.Get()));
  out->WriteBool(m_HeadTrackCamera);
  out->WriteBool(m_HeadTrackStopping);
  out->WriteVec3(m_HeadTrackTarget);
  out->WriteVec3(m_HeadTrackLook);
  for (float value : {m_HeadTrackStartTime, m_HeadTrackWeight, m_HeadTrackBlendTime, m_HeadTrackPrevTime, m_EyeYaw,
                      m_EyePitch, m_HeadYaw, m_HeadPitch, m_EyeYawTarget, m_EyePitchTarget, m_HeadYawTarget,
                      m_HeadPitchTarget})
    out->WriteFloat(value);
  // The clip its motion plays, so a loaded walk goes on in step, not from its start.
  out->WriteInt(m_PlayedMotionClip);
  out->WriteInt(m_PlayedMotionIndex);
  // ---- the spine's tracking and the body's twist ----
  SaveBodyTwist(chunk);
  // ---- end of the tracking block ----
  // ---- the burning parts and the wallow ----
  SaveBurning(chunk);
  // ---- end of the burning block ----
  // ---- the worn and the fallen hat ----
  SaveHatRefs(chunk);
  // ---- end of the hats block ----
  if (const AIAnimationsHuman* set = GetHumanAnimations()) set->WritePrepared(*out);
}

void NewAIHuman::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  NewAI::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  if (in->DataRemaining() <= 0) return;
  for (int hand = 0; hand < kHands; ++hand) {
    m_WeaponInHand[hand] = in->ReadBool();
    m_RecentlyDrawn[hand] = in->ReadBool();
  }
  m_DrawIndex = in->ReadInt();
  for (bool* flag : {&m_Drawing, &m_Holstering, &m_HolsterWaits, &m_DrawWaits, &m_WeaponDrawn, &m_ScriptedShot,
                     &m_HandWeaponsFrozen, &m_MeleeActive, &m_HitWindow, &m_StrongBlow, &m_FrontCheck, &m_Evading,
                     &m_MorphAfterHit, &m_SavedBodyToo})
    *flag = in->ReadBool();
  m_StrikingHand = in->ReadInt();
  m_HeldObject = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_SavedLookObject = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_SavedHeadObject = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  for (int kind = 0; kind < kPunchKinds; ++kind) {
    m_PunchArmed[kind] = in->ReadBool();
    m_PunchLastHit[kind] = in->ReadFloat();
  }
  for (float& time : m_RecentHitTimes) time = in->ReadFloat();
  m_RecentHitIndex = in->ReadInt() % kRecentHits;
  if (m_RecentHitIndex < 0) m_RecentHitIndex = 0;
  m_LastTorsoVariant = in->ReadInt();
  m_LastHitReaction = in->ReadInt();
  m_SavedTrackingKind = in->ReadInt();
  m_LastPainScream = in->ReadFloat();
  m_StoredMorphTime = in->ReadFloat();
  m_LastClearShotTime = in->ReadFloat();
  m_HitVelocity = in->ReadVec3();
  m_HealthBeforeHurt = in->ReadFloat();
  m_TorchLit = in->ReadBool();
  m_HealthAfterHurt = in->ReadFloat();
  // A save from before the body drew on its own stream keeps the name's start.
  if (in->DataRemaining() <= 0) return;
  m_OwnRandom = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
  m_HeadTrackObject = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_HeadTrackCamera = in->ReadBool();
  m_HeadTrackStopping = in->ReadBool();
  m_HeadTrackTarget = in->ReadVec3();
  m_HeadTrackLook = in->ReadVec3();
  for (float* value : {&m_HeadTrackStartTime, &m_HeadTrackWeight, &m_HeadTrackBlendTime, &m_HeadTrackPrevTime,
                       &m_EyeYaw, &m_EyePitch, &m_HeadYaw, &m_HeadPitch, &m_EyeYawTarget, &m_EyePitchTarget,
                       &m_HeadYawTarget, &m_HeadPitchTarget})
    *value = in->ReadFloat();
  m_PlayedMotionClip = in->ReadInt();
  m_PlayedMotionIndex = in->ReadInt();
  // ---- the spine's tracking and the body's twist ----
  if (in->DataRemaining() > 0) LoadBodyTwist(chunk);
  // ---- end of the tracking block ----
  // ---- the burning parts and the wallow ----
  if (in->DataRemaining() > 0) LoadBurning(chunk);
  // ---- end of the burning block ----
  // ---- the worn and the fallen hat ----
  if (in->DataRemaining() > 0) LoadHatRefs(chunk);
  // ---- end of the hats block ----
  // ---- the animation set's prepared table ----
  // Prepared again only when the motion changes: a body saved running on a
  // table prepared before its alarm would start a fresh one after the load.
  AIAnimationsHuman* set = GetHumanAnimations();
  m_ClipIdsLoaded = false;
  if (set && in->DataRemaining() > 0) set->ReadPrepared(*in, m_ClipIdsLoaded);
  // ---- end of the animation set block ----
}

void NewAIHuman::PostLoad() {
  NewAI::PostLoad();
  UpdateAutoAimingMembership();
  // The engine keeps neither the eyes' choice nor the body's box: a loaded
  // body lies as it fell, and one that had already gone from the level
  // looks nowhere, as it did when it went.
  if (IsDead()) LayBodyDown();
  if (IsDead() && !IsActiveOnModule()) DisableEyesControl();
  // A torch saved with its light on comes back shining; an older save's is lit again here.
  auto* torch = dynamic_cast<Torch*>(m_HeldObject.Get());
  if (torch && m_TorchLit && !torch->IsLightOn()) torch->LightOn();
}
