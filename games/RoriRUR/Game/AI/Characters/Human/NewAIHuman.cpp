/*
 * Gives human AI characters their body: the data record, animation set, bone lookups, eye control
 * and brain choice, with a tougher boss variant on top. ResetAIData makes or refills the human
 * record and shares it with the base through m_AIData, so the two pointers have to change
 * together. OnPostCreate seeds the body's own random stream before the base runs, and InitAI later
 * draws from it. InitAI builds on the base's setup, then caches bones, sets the pose and starts
 * the eyes. Most steps check for a missing record, level or player and carry on without it.
 */
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"

#include <cstdio>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/core/cached_cast.h"

CRTTIGameScript<NewAIHuman> NewAIHuman::s_RTTI("NewAIHuman", NewAIHuman::kClassId, &NewAIHuman::RegisterFields,
                                               &NewAI::s_RTTI);
CRTTIGameScript<NewAIHumanBoss> NewAIHumanBoss::s_RTTI("NewAIHumanBoss", NewAIHumanBoss::kClassId, &NoRTTIFields,
                                                       &NewAIHuman::s_RTTI);

namespace {

// The human brain comes with the senses; until its class is registered the
// body keeps the plain brain, so that it still walks and takes alarms.
constexpr NewAIKindTable kHumanKind{"AIControllerHuman"};
// ResetAIData picks between these two tables by asking whether the human controller class can be
// found by name.
constexpr NewAIKindTable kHumanFallbackKind{"AIController"};

constexpr const char* kHumanInterfaces[] = {"ipar_SightRange", "ipar_HearingRange", "ipar_CanThrowLamp",
                                            "IAutoAiming"};
// This and the next number index EventNoiseRange in the record, so that table needs at least 24
// entries.
constexpr int kHumanEnemySpottedEvent = 3;
constexpr int kHumanEvent23 = 23;
constexpr float kHumanEvent23Range = 500.0f;
constexpr int kHumanCrouchedMotion = 3;
constexpr int kHumanStandingMotion = 4;

// The bone elements of the human record, in its order; the engine matches
// the short names against the full bone names.
constexpr const char* kHumanShortBones[] = {"r upperarm", "l upperarm", "pelvis", "spine", "spine1",
                                            "bip01",      "neck",       "head",   "hspine"};

}  // namespace

void NewAIHuman::RegisterFields() {
  using A = NewAIHuman;
  RTTIFields<A> f(s_RTTI);
  // The interfaces are looked up by name, and one whose class is not registered is skipped.
  // INewAIHuman is added directly, so it does not depend on the lookup.
  for (const char* name : kHumanInterfaces) {
    if (CRTTI* face = engine::rtti::FindClassByName(name)) f.Interface(*face);
  }
  f.Interface(INewAIHuman::s_RTTI);
  f.Value<CRTTIFieldFloat>(&A::fEllipsoidRadius, "fEllipsoidRadius", "f:EDIT;e:EDIT;c:MESH;");
  f.Value<CRTTIFieldFloat>(&A::fHearingRange, "fHearingRange", "f:EDIT;e:EDIT;c:SENSES;d:AI hearing range [cm];");
  f.Value<CRTTIFieldFloat>(&A::fSightRange, "fSightRange", "f:EDIT;e:EDIT;c:SENSES;d:AI sight range [cm];");
  f.Value<CRTTIFieldFloat>(&A::fMinRecognitionRange, "fMinRecognitionRange",
                           "f:EDIT;e:EDIT;c:SENSES;d:AI min recognition range [cm];");
  f.Value<CRTTIFieldFloat>(&A::fMaxRecognitionRange, "fMaxRecognitionRange",
                           "f:EDIT;e:EDIT;c:SENSES;d:AI max recognition range [cm] (2xlonger Player recognition);");
  f.Value<CRTTIFieldFloat>(&A::fMaxDistToSeeDeadBody, "fMaxDistToSeeDeadBody",
                           "f:EDIT;e:EDIT;c:SENSES;d:Maximum distance to spot dead neutral or friend [cm];");
  f.Value<CRTTIFieldBool>(&A::bHasHat, "bHasHat", "f:EDIT;e:CHECKBOX;c:MESH;d:If human has a hat;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(&A::fEnemySpottedNoiseRange, "fEnemySpottedNoiseRange",
                           "f:EDIT;e:EDIT;c:SENSES;d:Range of 'enemy spotted' message;");
  f.Value<CRTTIFieldBool>(&A::bEyesBlink, "bEyesBlink",
                          "f:EDIT;e:CHECKBOX;c:MESH;d:true means that AI may use eyes blink animation;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(
       &A::bAlwaysRunToMeleeAttack, "bAlwaysRunToMeleeAttack",
       "f:EDIT;e:CHECKBOX;c:FIGHT;d:True means that AI will always run toward enemy to melee attack him;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(&A::fRunToMeleeAttackDistanceMin, "fRunToMeleeAttackDistanceMin", "f:EDIT;e:EDIT;c:FIGHT;");
  f.Value<CRTTIFieldFloat>(&A::fRunToMeleeAttackDistanceMax, "fRunToMeleeAttackDistanceMax", "f:EDIT;e:EDIT;c:FIGHT;");
  f.Value<CRTTIFieldBool>(&A::bCanBodyDisappearAfterDeath, "bCanBodyDisappearAfterDeath",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:ACTOR;d:Can body disappear after death;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(&A::fMeleeFightDamageMul, "fMeleeFightDamageMul",
                           "f:EDIT;e:EDIT|ADVANCED;c:FIGHT;d:Melee fight damage multiplier;");
  f.Value<CRTTIFieldFloat>(
      &A::fTimeToWallowAfterStartBurning, "fTimeToWallowAfterStartBurning",
      "f:EDIT;e:EDIT|ADVANCED;c:ACTOR;d:Time to start wallow anim when burning (-1 means disabled);");
  f.Value<CRTTIFieldBool>(&A::bEyesLookAtPlayer, "bEyesLookAtPlayer", "f:EDIT;e:EDIT;c:AI;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(&A::fFuryModeProb, "fFuryModeProb",
                           "f:EDIT;e:EDIT|ADVANCED;c:FIGHT;d:Probability that AI enter in fury mode, values <0, 1>;");
  f.Value<CRTTIFieldBool>(&A::bCanThrowLamp, "bCanThrowLamp",
                          "f:EDIT;e:CHECKBOX;c:FIGHT;d:If AI can throw a lamp laying nearby;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(
      &A::fDuckLookOutAnimProb, "fDuckLookOutAnimProb",
      "f:EDIT;e:EDIT|ADVANCED;c:FIGHT;d:Probability that AI will play duck look out anim in fight, values <0, 100>;");
}

NewAIHuman::NewAIHuman() {
  m_sMeshName = kNoMesh;
  sDefaultSoundsPaths = "bandit1;bandit2;bandit3";
  bHitReactionAllowed = true;
  m_fFlammability = 0.6f;
  // A dead man lies as his last clip left him, his body's physics switched
  // off: the pawn's ragdoll is not the human skeleton's.
  m_bRagdollOnDeath = false;
}

// The human record is owned here, while m_AIData is only a second pointer to it. Clearing that
// pointer has to happen in this body, because the base destructor runs afterwards.
NewAIHuman::~NewAIHuman() {
  if (m_HumanData) m_HumanData->Destroy();
  // The base's record is this one: it must not free it again.
  m_AIData = nullptr;
}

// Runs after the NewAIHuman constructor, so what is set here replaces the human defaults, such as
// hit reactions being allowed.
NewAIHumanBoss::NewAIHumanBoss() {
  m_IsBoss = true;
  SeekEnemyDelay = 4.0f;
  // He takes a fight long and hard: more health, little from each hit, no
  // flinching and no reload to wait for, and he is alarmed from the start.
  fHealth = fMaxHealth = fDefaultAIHealth = 150.0f;
  fDamageThreshold = 2.0f;
  fShotDeviation = 0.6f;
  fTimeBTWDynamiteThrows = 2.0f;
  bHitReactionAllowed = false;
  bPlayReloadAnim = false;
  cBehaviorPresetType = EBehaviorPresets::_RUSHER;
  cSkillPresetType = ESkillPresets::_HARD;
  cDefaultAlarmLevel = EAlarmLevels::_ALARMED;
  bSetPlayerAsActiveEnemyWhenAlarmed = true;
  bBlockAlarmLevelChange = true;
  bCanShootDownExplosives = true;
  bCanThrowBackExplosives = true;
  // One factor per body part, by part index. The list has eight values: should kBodyParts grow,
  // the added parts would get 0 without a compile error, so extend the list along with it.
  static constexpr float kBossDamageMultipliers[kBodyParts] = {0.35f, 0.5f, 0.5f, 0.2f, 0.2f, 0.2f, 0.2f, 1.0f};
  for (int part = 0; part < kBodyParts; ++part) SetDamageMultiplier(part, kBossDamageMultipliers[part]);
}

void NewAIHumanBoss::ResetAIData(bool allocate) {
  // The human reset switches the disabled flag off, so the boss has to switch it on afterwards;
  // the other way round it would be lost. Without a record there is nothing to set.
  NewAIHuman::ResetAIData(allocate);
  // Whatever the level set, a boss does not flinch until a task lets him.
  if (NewAIData* data = GetAIData()) data->HitReactionsDisabled() = true;
}

// ---- life cycle ----

NewAIData* NewAIHuman::GetAIData() const { return m_HumanData; }

AIAnimationsHuman* NewAIHuman::GetHumanAnimations() const {
  return dynamic_cast<AIAnimationsHuman*>(GetAnimations());
}

// With allocate false and no record yet, m_AIData becomes null and nothing else happens. An
// existing record is reused and refilled, never made twice.
void NewAIHuman::ResetAIData(bool allocate) {
  if (allocate && !m_HumanData) m_HumanData = NewAIHumanData::Create();
  m_AIData = m_HumanData;
  if (!m_HumanData) return;
  // The record is already in place in m_AIData, so the base is told not to allocate one.
  NewAI::ResetAIData(false);
  NewAIHumanData& data = *m_HumanData;
  data.ResetHuman();
  // The flag's value after the resets is kept before the next line forces it off; swapping the two
  // lines would always save false.
  data.SavedHitReactionsDisabled = data.HitReactionsDisabled();
  data.HitReactionsDisabled() = false;
  // Written after both resets, so that they cannot overwrite these ranges.
  data.EventNoiseRange[kHumanEnemySpottedEvent] = fEnemySpottedNoiseRange;
  data.EventNoiseRange[kHumanEvent23] = kHumanEvent23Range;
  data.KindTable = engine::rtti::FindClassByName(kHumanKind.controllerClass) ? &kHumanKind : &kHumanFallbackKind;
}

// With free false the record stays allocated and both pointers remain valid; only the active flag
// drops. With free true both pointers are cleared, and ResetAIData(true) is needed before the
// record can be used again.
void NewAIHuman::ReleaseAIData(bool free) {
  if (!m_HumanData) return;
  // Comes before the record can be destroyed, and is skipped when there is no record.
  DisjoinLeg();
  m_AIDataActive = false;
  if (free) {
    m_HumanData->Destroy();
    m_HumanData = nullptr;
    m_AIData = nullptr;
  }
}

void NewAIHuman::OnInitAI() {
  // Any earlier set is dropped first, so this can be called again on the same body. The bone names
  // come from the record, or from fixed defaults when there is none.
  OnReleaseAI();
  auto* set = new AIAnimationsHuman();
  SetAnimations(set);
  const NewAIHumanData* data = m_HumanData;
  set->Init(this, 0, data ? data->RootBoneName.c_str() : "Bip01", data ? data->SpineBoneName.c_str() : "Spine",
            data ? data->Spine1BoneName.c_str() : "Spine1");
}

void NewAIHuman::OnReleaseAI() { SetAnimations(nullptr); }

// Stores the element ids of the bones. The three hand ids are set even without a record; the rest
// live in the record and are skipped then.
void NewAIHuman::CacheBoneElements() {
  m_RightHandElement = GetElementID(kRightHandBone);
  m_EyesElement = GetElementID("Eyes");
  m_LeftHandElement = GetElementID(kLeftHandBone);
  if (!m_HumanData) return;
  NewAIHumanData& data = *m_HumanData;
  data.HoldElement = GetElementID(data.LeftHandName.c_str());
  // One index runs through both loops: the three names from the record fill entries 0 to 2, and
  // the nine short bones fill 3 to 11, "r upperarm" at 3 and "hspine" at 11. BoneElements
  // therefore needs at least 12 entries, and reordering either list moves the ids.
  int index = 0;
  for (const qrv::string* name : {&data.RightHandName, &data.RightHolderName, &data.LeftHolderName})
    data.BoneElements[index++] = GetElementID(name->c_str());
  for (const char* name : kHumanShortBones) data.BoneElements[index++] = GetElementID(name);
}

void NewAIHuman::InitAI(bool full) {
  NewAI::InitAI(full);
  // Only a full init sets the starting pose and, further down, queues the hat; a partial one
  // leaves both alone. A mesh without the clip gives a negative id and keeps its present pose.
  if (full) {
    m_StandingPoseClip = IModelObject::GetAnimID(bAppearInDuck ? "u_p_d_stand" : "u_p_h_stand");
    if (m_StandingPoseClip >= 0) SetFrame(m_StandingPoseClip, 0.0f, GetElementID("bip01"), false);
  }
  // A mounted man keeps the speed kind he already has.
  if (!HasHorse()) m_RequestedMotion.SpeedKind = bAppearInDuck ? kHumanCrouchedMotion : kHumanStandingMotion;
  SetDefaultMorphTime(kStandMorphTime);
  CacheBoneElements();
  ResetBonesExtentsToReferenceFrame();
  if (full && bHasHat) QueuePutOnHat();
  // The eyes start on the camera, and StartEyesLookingAtPlayer may redirect them below. That order
  // gives a body without a player in the level something to look at.
  StartLookingAtCamera("Eyes", kEyesFirst, kEyesSecond, kEyesThird);
  RememberFacing();
  if (m_HumanData)
    for (bool& line : m_HumanData->ShootingLineTable) line = false;
  UpdateMotion();
  if (bEyesLookAtPlayer) StartEyesLookingAtPlayer();
  if (!bAlwaysRunToMeleeAttack) {
    // Drawn once per init from the body's own stream, so the distance repeats from run to run:
    // with limits of 300 and 600 it lies somewhere between them. A body that always runs to melee
    // makes no draw, which leaves its later draws one step earlier in the stream.
    m_RunToMeleeDistance = m_OwnRandom.FloatInRange(fRunToMeleeAttackDistanceMin, fRunToMeleeAttackDistanceMax);
  }
  // The hook comes last, so it finds the bones, pose, eyes and melee distance already set.
  OnHumanInitAI();
}

void NewAIHuman::StartEyesLookingAtPlayer() {
  const auto* module = engine::CachedCast<const BrimelModule>(GetLevel());
  const auto* player = engine::CachedCast<const IModelObject>(module ? module->GetPlayer() : nullptr);
  // Without a player the eyes keep following the camera.
  if (player) StartLookingAtObject("eyes", player, "eyes", kEyesFirst, kEyesSecond, kEyesThird);
}

void NewAIHuman::UpdateEyeContact() {
  // A dead face stares ahead (Die set it so) and meets nobody's eyes.
  if (bEyesLookAtPlayer && !IsDead()) StartEyesLookingAtPlayer();
  // A start or a change of pace that has played out lets the walk go on.
  if (!m_HumanData || m_HumanData->CurrentAnimation < 0) return;
  const int clip = AnimIdOf(this, m_HumanData->CurrentAnimation);
  // A clip the mesh lacks counts as finished too; otherwise CurrentAnimation would stay set, with
  // nothing to end it.
  if (clip < 0 || !IsPlayingAnimOnElement(0, clip)) m_HumanData->CurrentAnimation = -1;
}

// Drops whatever the eyes were following before choosing again. Unlike after InitAI, the camera is
// not a fallback here: without the flag or a player, eye control stays off.
void NewAIHuman::StartEyeContact() {
  DisableEyesControl();
  if (bEyesLookAtPlayer) StartEyesLookingAtPlayer();
}

void NewAIHuman::RememberFacing() { m_LookDirection = GetForwardVector(); }

void NewAIHuman::CreateAIController() {
  NewAI::CreateAIController();
  IGSObject* brain = m_AIController.Get();
  CRTTI* human = engine::rtti::FindClassByName(kHumanKind.controllerClass);
  // Set only when the brain's class is, or derives from, the human controller. With the plain
  // fallback brain it stays null, so code using it must check.
  m_HumanController = brain && human && brain->GetRTTI()->FromClass(human) ? brain : nullptr;
}

void NewAIHuman::DestroyAIController() {
  NewAI::DestroyAIController();
  // Refers to the same brain as the base's controller, so it is cleared along with it and cannot
  // outlive it.
  m_HumanController = nullptr;
}

void NewAIHuman::OnPostCreate() {
  // The level's value is not the body's: burning bodies wallow after a second.
  fTimeToWallowAfterStartBurning = 1.0f;
  // FNV-1a of the name: two bodies of a level draw apart, one body alike in
  // every run; a copy spawned under a new name draws its own.
  uint64_t seed = 14695981039346656037ULL;
  // The product is meant to wrap at 64 bits, as FNV-1a does. A null or empty name leaves the
  // starting value, so all unnamed bodies share one stream.
  for (const char* c = GetName(); c && *c; ++c) seed = (seed ^ static_cast<unsigned char>(*c)) * 1099511628211ULL;
  // Has to come before the base's OnPostCreate, so that any draw made from there on uses the
  // seeded stream.
  m_OwnRandom = RandomStream(rnd::SeedState(static_cast<int64_t>(seed & rnd::kMask)));
  NewAI::OnPostCreate();
}

void NewAIHuman::OnDestroy() {
  // The animation set goes first, while the body is still whole; the base's teardown comes last.
  SetAnimations(nullptr);
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->RemoveAutoAimingBinder(this);
  NewAI::OnDestroy();
}

void NewAIHuman::OnCreateEditor() {
  NewAI::OnCreateEditor();
  StartLookingAtCamera("Eyes", kEyesFirst, kEyesSecond, kEyesThird);
}

void NewAIHuman::OnDeactivateOnModule() {
  NewAI::OnDeactivateOnModule();
  DisableEyesControl();
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->RemoveAutoAimingBinder(this);
  // The parts' fires go with the body; a burning body lit again makes new ones.
  DeleteBurningEffects();
}

void NewAIHuman::Appear(IGSObject* reference) {
  NewAI::Appear(reference);
  if (bEyesLookAtPlayer) StartEyesLookingAtPlayer();
  RememberFacing();
  m_TwistLastTime = -1.0f;
}

NewAI* NewAIHuman::CreateSameClassObject() { return NewAI::CreateSameClassObject(); }

// Appends to the base's line in a fixed order, for example " anim=none eyes=camera
// head-track=none". The yaw appears only while the head is tracking, and the arms, hat, burning
// and body parts add their own text at the end.
void NewAIHuman::DescribeState(std::string& out) {
  NewAI::DescribeState(out);
  const char* clip = IModelObject::GetAnimName();
  out += " anim=";
  out += clip && *clip ? clip : "none";
  out += " eyes=";
  switch (GetEyesControl()) {
    case EEyesControl::kCamera: out += "camera"; break;
    case EEyesControl::kObject: out += "player"; break;
    case EEyesControl::kAhead: out += "ahead"; break;
    default: out += "none"; break;
  }
  out += " head-track=";
  // An object wins over the camera, and the camera over a bare position. An object with an empty
  // name is shown by its class name.
  if (const IGSObject* object = GetHeadTrackObject())
    out += *object->GetName() ? object->GetName() : object->GetClassNameA();
  else if (m_HeadTrackCamera)
    out += "camera";
  else
    out += IsHeadTracking() ? "position" : "none";
  if (IsHeadTracking()) {
    char text[48];
    std::snprintf(text, sizeof text, " head-yaw=%.1f", static_cast<double>(m_HeadYaw));
    out += text;
  }
  if (CanUseStairsNow()) out += " stairs";
  DescribeArms(out);
  DescribeHat(out);
  DescribeBurning(out);
  DescribeBody(out);
}
