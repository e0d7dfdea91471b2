/*
 * Runs an animal's body: the requested motion picks a looped clip and a speed, hits interrupt it,
 * and bites damage nearby pawns. UpdateMotion compares the request with the last one it handled
 * and changes the clip only when needed. A hit freezes the brain, and a delayed call to
 * HitReactionEnd thaws it and chooses a clip again. OnFrame calls Bite once the set time has come,
 * and Bite spaces itself. Death sets a flag that blocks the animal's own play methods. The random
 * stream the animal draws from is saved with its state.
 */
#include "games/RoriRUR/Game/AI/Characters/Animal/NewAIAnimal.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsAnimal.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerAnimal.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/SurfaceTables.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/fs.h"

CRTTIGameScript<NewAIAnimal> NewAIAnimal::s_RTTI("NewAIAnimal", NewAIAnimal::kClassId, &NewAIAnimal::RegisterFields,
                                                 &NewAI::s_RTTI);

// The delayed-call functions take these objects by address, so scheduling and cancelling a call
// must name the same one.
const CRTTIVoidMethod g_NewAIAnimalStepDoneMethod(&NewAIAnimal::s_RTTI, "StepDone",
                                                  &ScriptMethod<NewAIAnimal, &NewAIAnimal::StepDone>);
const CRTTIVoidMethod g_NewAIAnimalHitReactionEndMethod(&NewAIAnimal::s_RTTI, "HitReactionEnd",
                                                        &ScriptMethod<NewAIAnimal, &NewAIAnimal::HitReactionEnd>);
extern const CRTTIVoidMethod g_NewAICallUpdateMotionMethod;

namespace {

// Until the animal brain is registered the body keeps the plain one.
constexpr NewAIKindTable kAnimalKind{"AIControllerAnimal"};
constexpr NewAIKindTable kAnimalFallbackKind{"AIController"};
// This speed kind uses the aggressive tables even when the animal is calm, and picks the run clip
// and the run step sound.
constexpr int kRunKind = 5;
constexpr int kSideAndBackFactors = 14;
// As many numbered variants of a sound as the level is asked to load at most.
constexpr int kMaxSoundVariants = 100;

int SignOf(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

bool StandsStill(const AIMotionState& motion) { return !motion.HasDirection(); }

float Rotation(const AIMotionState& motion) { return static_cast<float>(motion.Values[0]); }

}  // namespace

void NewAIAnimal::RegisterFields() {
  using A = NewAIAnimal;
  RTTIFields<A> f(s_RTTI);
  f.Value<CRTTIFieldFloat>(&A::fSightRange, "fSightRange", "f:EDIT;e:EDIT;c:NEWAIANIMAL;d:AI sight range in centimeters;");
  f.Value<CRTTIFieldFloat>(&A::fMinRecognitionRange, "fMinRecognitionRange",
                           "f:EDIT;e:EDIT;c:NEWAIHUMAN;d:AI min recognition range [cm];");
  f.Value<CRTTIFieldFloat>(&A::fMaxRecognitionRange, "fMaxRecognitionRange",
                           "f:EDIT;e:EDIT;c:NEWAIHUMAN;d:AI max recognition range [cm] (2xlonger Player recognition);");
  f.Value<CRTTIFieldFloat>(&A::fMaxEnemyKeepingDistance, "fMaxEnemyKeepingDistance",
                           "f:EDIT;e:EDIT;c:NEWAIANIMAL;d:Max dist to keep object as active enemy;");
}

NewAIAnimal::NewAIAnimal() {
  m_bRagdollOnDeath = false;
  bHitReactionAllowed = true;
  m_PrimaryRightWeapon = nullptr;
  m_TurnThresholdAngle = 30.0f;
  // An animal is not slowed when it steps aside or backs off.
  for (int kind = 0; kind < kSideAndBackFactors; ++kind) m_MoveSpeeds.SetSideAndBackFactors(kind, 1.0f, 1.0f);
}

NewAIAnimal::~NewAIAnimal() = default;

void NewAIAnimal::OnCreate() {
  // Seeded by the animal's name: alike in every run, and the race's riders
  // never feel its draws.
  uint64_t seed = 1469598103934665603ULL;
  // Each byte of the name is xored in and the result multiplied, wrapping at 64 bits, in the
  // manner of FNV-1a. Animals with the same name get the same stream, and so do all those without
  // a name. The stream must be seeded before the base OnCreate below runs inside it.
  for (const char* c = GetName(); c && *c; ++c) seed = (seed ^ static_cast<unsigned char>(*c)) * 1099511628211ULL;
  m_OwnRandom = RandomStream(rnd::SeedState(static_cast<int64_t>(seed & rnd::kMask)));
  m_OwnRandom.Run([this] { NewAI::OnCreate(); });
}

void NewAIAnimal::OnPostCreate() {
  m_OwnRandom.Run([this] { NewAI::OnPostCreate(); });
}

void NewAIAnimal::InitAIData(bool create) {
  // The qualified base call is needed: ResetAIData is overridden to come back here, so an
  // unqualified call would recurse without end.
  NewAI::ResetAIData(create);
  if (m_AIData)
    m_AIData->KindTable =
        engine::rtti::FindClassByName(kAnimalKind.controllerClass) ? &kAnimalKind : &kAnimalFallbackKind;
}

void NewAIAnimal::InitAI(bool full) {
  m_OwnRandom.Run([this, full] { NewAI::InitAI(full); });
  // The bone name is turned into an id at each set-up; a negative id later lets Bite sound without
  // doing damage.
  m_AttackElementId = GetElementID(m_AttackElementName.c_str());
  ApplyAnimationBlendTime();
  m_FacingDirection = GetForwardVector();
  if (full) UpdateMotion();
}

void NewAIAnimal::CreatePhysics() {
  NewAI::CreatePhysics();
  // Written after the base has built the body, so the species' limits are the ones that stand.
  m_BodyAngles[0] = m_WalkingLimits[0];
  m_BodyAngles[1] = m_WalkingLimits[1];
}

// Null when the plain fallback controller drives the body, so callers must test it.
AIControllerAnimal* NewAIAnimal::GetAnimalBrain() const {
  return dynamic_cast<AIControllerAnimal*>(m_AIController.Get());
}

void NewAIAnimal::SetSpeedTables(const float (&base)[kSpeedKinds], const float (&turnFirst)[kSpeedKinds],
                                 const float (&turnSecond)[kSpeedKinds], const float (&aggressive)[kSpeedKinds],
                                 const float (&aggressiveTurn)[kSpeedKinds]) {
  for (int kind = 0; kind < kSpeedKinds; ++kind) {
    // One calm speed goes to every alarm level; SetSlowSpeeds can later change a single row.
    for (int row = 0; row < kSpeedRows; ++row) m_MoveSpeeds.SetBaseSpeed(row, kind, base[kind]);
    m_MoveSpeeds.SetTurnSpeed(kind, false, turnFirst[kind]);
    m_MoveSpeeds.SetTurnSpeed(kind, true, turnSecond[kind]);
    m_AggressiveSpeeds[kind] = aggressive[kind];
    m_AggressiveTurnSpeeds[kind] = aggressiveTurn[kind];
  }
}

// ---- motion ----

float NewAIAnimal::GetMotionSpeed(const AIMotionState& state) const {
  const int kind = state.SpeedKind;
  // The hare shows the effect: its calm table has 500 for kind 5, yet it runs at 600 from the
  // aggressive table without being aggressive.
  if (m_Aggressive || kind == kRunKind) return GetAggressiveSpeed(kind);
  return m_MoveSpeeds.GetMoveSpeed(GetSpeedRow(kind), kind);
}

float NewAIAnimal::GetTurnSpeed(const AIMotionState& state, bool facingTheWay) const {
  const int kind = state.SpeedKind;
  if (m_Aggressive || kind == kRunKind) return GetAggressiveTurnSpeed(kind);
  return m_MoveSpeeds.GetTurnSpeed(kind, facingTheWay);
}

void NewAIAnimal::UpdateMotion() {
  // A pending delayed call is dropped, as this run already does its work.
  DisableCallMethod(&g_NewAICallUpdateMotionMethod);
  if (m_Frozen || IsDestroyed()) return;
  const AIMotionState& motion = m_RequestedMotion;
  const int mainElement = m_Animations ? m_Animations->GetMainElement() : -1;
  // The same request is skipped only while a clip still plays on the main element; once it has
  // stopped, the code goes on and can start one again.
  if (m_HasPreviousMotion && motion == m_PreviousMotion && mainElement >= 0 &&
      IsPlayingAnimOnElement(mainElement, -1))
    return;
  using E = EAIAnimationsAnimal;
  int chosen = -1;
  const float rotation = Rotation(motion);
  if (rotation == 0.0f && StandsStill(motion)) {
    chosen = static_cast<int>(m_Aggressive ? E::A_AGGRESION_IDLE : E::A_IDLE);
  } else if (motion.X != 0 || motion.Z != 0) {
    if (motion.SpeedKind == kRunKind)
      chosen = static_cast<int>(E::A_AGGRESION_RUN);
    else
      chosen = static_cast<int>(m_Aggressive ? E::A_AGGRESION_WALK : E::A_WALK);
  } else {
    // A turn that goes on to the same side, say from 20 to 35, keeps chosen at -1, so the turn
    // clip is not restarted from its beginning.
    const bool sameTurn = m_HasPreviousMotion && SignOf(rotation) == SignOf(Rotation(m_PreviousMotion));
    if (!sameTurn && rotation > 0.0f)
      chosen = static_cast<int>(m_Aggressive ? E::A_AGGRESION_WALK_LEFT : E::A_WALK_LEFT);
    else if (!sameTurn && rotation < 0.0f)
      chosen = static_cast<int>(m_Aggressive ? E::A_AGGRESION_WALK_RIGHT : E::A_WALK_RIGHT);
  }
  if (chosen >= 0) PlayAnimationLooped(chosen);
  m_TargetMotion = motion;
  m_PreviousMotion = motion;
  m_HasPreviousMotion = true;
}

void NewAIAnimal::OnPostUpdate() {
  NewAI::OnPostUpdate();
  if (GetTimeDelta() == 0.0f) return;
  // The head's way: the bone the species' skeletons put their head on, or
  // the body's own without one.
  constexpr int kHeadBone = 7;
  const mtx43 head = GetElementLocalMatrix(kHeadBone);
  // Row 2 of the bone's matrix serves as the head's direction in body space; a zero row falls back
  // to the body's forward vector.
  const vec3 local = head.GetRow(2);
  m_FacingDirection = local == vec3() ? GetForwardVector() : VectorLocalToWorld(local);
}

void NewAIAnimal::TurnToTrackedObject() {
  const auto* tracked = dynamic_cast<const IControlObject*>(GetTrackedObject());
  // Walking has priority: the animal turns towards the tracked object only while no direction is
  // requested.
  if (!tracked || m_RequestedMotion.HasDirection()) return;
  TurnTo(tracked->GetWorldPosition() - GetWorldPosition(), -1.0f, false);
}

void NewAIAnimal::TurnToPlayer() {
  if (const auto* player = dynamic_cast<const IControlObject*>(FindLevelPlayer(GetLevel())))
    TurnTo(player->GetWorldPosition() - GetWorldPosition(), -1.0f, false);
}

void NewAIAnimal::GoToPlayer() {
  if (const auto* player = dynamic_cast<const IControlObject*>(FindLevelPlayer(GetLevel())))
    GoTo(player->GetWorldPosition(), vec3(), vec3(), nullptr, 50.0f, false, true, true);
}

void NewAIAnimal::SetSlowSpeeds(float speed) {
  // Only the row in use now is changed, so a switch to another alarm level brings back that row's
  // own speeds.
  const int row = GetSpeedRow(0);
  for (int kind = 0; kind <= 2; ++kind) {
    m_MoveSpeeds.SetBaseSpeed(row, kind, speed);
    m_AggressiveSpeeds[kind] = speed;
  }
}

// ---- animations ----

int NewAIAnimal::PlayAnimation(int index, int loops) {
  if (m_Dead) return 0;
  return PlayAnimByIndex(index, loops, false, -1, nullptr, 0.0f, true, 1.0f);
}

int NewAIAnimal::PlayAnimationLooped(int index) {
  if (m_Dead) return 0;
  PlayLoopedByIndex(index, 0.0f, -1, nullptr);
  return 1;
}

// ---- hits, bites and death ----

void NewAIAnimal::HitReaction(const vec3& point, int element) {
  (void)point, (void)element;
  const float now = static_cast<float>(GetTime());
  if (m_Frozen || IsDestroyed() || m_Dead || m_HitReactionRunning) return;
  // The gap must be strictly longer than the interval. With the default 10, a reaction at time 50
  // refuses hits up to and including 60. The start value of -100 lets the first hit through even
  // at time 0.
  if (!(now - m_LastHitReactionTime > m_HitReactionInterval)) return;
  m_LastHitReactionTime = now;
  AIController* brain = GetBrain();
  if (brain && !brain->IsFrozen()) brain->Freeze();
  if (Rotation(m_RequestedMotion) != 0.0f || m_RequestedMotion.HasDirection()) GoToFinished(true);
  StopCurrentAnimation(true);
  // Has to come before the hit clip; afterwards its looped clip would be started over the
  // reaction.
  UpdateMotion();
  if (m_Animations) m_Animations->PlayAnim(static_cast<int>(EAIAnimationsAnimal::A_HIT), 0, false, 0.0f, nullptr);
  m_HitReactionRunning = true;
  if (m_AIData) m_AIData->HitReactionFlag = true;
  PlayOwnSound(m_HitSound, false);
  // Any earlier end call is cancelled first, so just one is pending, due when the hit clip has run
  // its length.
  DisableCallMethod(&g_NewAIAnimalHitReactionEndMethod);
  CallMethodIn(&g_NewAIAnimalHitReactionEndMethod, GetSlotAnimLength(static_cast<int>(EAIAnimationsAnimal::A_HIT)));
}

void NewAIAnimal::HitReactionEnd() {
  StopCurrentAnimation(false);
  m_HitReactionRunning = false;
  if (m_AIData) m_AIData->HitReactionFlag = false;
  // The request may equal the one remembered from before the hit; forgetting it makes UpdateMotion
  // choose a clip afresh, turn clips included.
  m_HasPreviousMotion = false;
  UpdateMotion();
  if (AIController* brain = GetBrain()) {
    brain->Unfreeze();
    brain->RequestEvent(6, true);
  }
}

void NewAIAnimal::EnableBiting(bool enabled, float delay) {
  m_BitingEnabled = enabled;
  // Stored as a point in game time: enabling at 12.0 with a delay of 0.4 lets the first bite come
  // at 12.4. Calling again starts the delay anew.
  m_BiteTime = static_cast<float>(GetTime()) + delay;
}

void NewAIAnimal::OnFrame() {
  NewAI::OnFrame();
  if (GetTimeDelta() == 0.0f || !m_BitingEnabled || IsDestroyed() || m_Frozen) return;
  // Once the time has come this calls Bite on each running frame; the interval test inside Bite
  // sets the pace.
  if (static_cast<float>(GetTime()) >= m_BiteTime) Bite();
}

void NewAIAnimal::OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) {
  m_OwnRandom.Run([&] { NewAI::OnHearNoise(source, position, loudness, type); });
}

void NewAIAnimal::Bite() {
  const float now = static_cast<float>(GetTime());
  if (!(now - m_LastBiteTime > m_BiteInterval)) return;
  // Set before any target is looked for, so a bite that meets nothing also uses up the interval
  // and makes its sound.
  m_LastBiteTime = now;
  PlayOwnSound(m_BiteSound, false);
  if (m_AttackElementId < 0) return;
  const ILevel* level = GetLevel();
  if (!level) return;
  const vec3 centre = GetElementWorldPos(m_AttackElementId);
  // The reach is half the edge of a cube around the bone: 80 gives a box 160 wide.
  const vec3 reach(m_BiteReach, m_BiteReach, m_BiteReach);
  const vec3 low = centre - reach;
  const vec3 high = centre + reach;
  for (IGSObject* object : level->FindObjectsInExtents(&Pawn::s_RTTI, low, high)) {
    auto* pawn = dynamic_cast<Pawn*>(object);
    // The jaws close on whatever stands in front of them, but a packmate
    // running in beside the prey is no prey: the brain never takes an ally
    // for its enemy, and neither do its teeth.
    if (!pawn || pawn == this || IsAllyOf(this, pawn, level)) continue;
    vec3 localLow, localHigh;
    pawn->GetMeshExtentsLocal(localLow, localHigh);
    // The extents are widened to take in all elements for this test only. They belong to the
    // bitten pawn, so the saved values must go back before anything else uses them.
    pawn->AdjustExtentsToAllElements(true, true);
    vec3 boxLow, boxHigh;
    pawn->GetMeshExtentsInWorld(boxLow, boxHigh);
    pawn->SetExtents(localLow, localHigh);
    // Boxes that just touch count as overlapping. Each pawn that passes is hurt, so one bite can
    // hit several.
    const bool overlaps = low.x <= boxHigh.x && high.x >= boxLow.x && low.y <= boxHigh.y && high.y >= boxLow.y &&
                          low.z <= boxHigh.z && high.z >= boxLow.z;
    if (overlaps) pawn->TakeDamage(m_BiteDamage, 1.0f, this, centre, GetForwardVector(), -1, kKnifeDamage);
  }
}

void NewAIAnimal::StepDone() {
  const bool running = m_RequestedMotion.SpeedKind == kRunKind;
  const qrv::string& name = running ? m_RunStepSound : m_WalkStepSound;
  // A species that sets no sound for this gait steps silently.
  if (name.empty()) return;
  const qrv::string file = PickVariant(name);
  m_LastSound = PlaySound3DAt(file.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f);
  m_LastSoundName = file;
}

void NewAIAnimal::Die() {
  if (IsDestroyed() || m_Dead) return;
  NewAI::Die();
  PlayOwnSound(m_DeathSound, false);
  DisableCallMethod(&g_NewAIAnimalStepDoneMethod);
  SetCollType(0);
  // Must precede the flag below, because PlayAnimation refuses once m_Dead is set and the death
  // clip would not play.
  PlayAnimation(static_cast<int>(EAIAnimationsAnimal::A_DEATH), 1);
  m_Dead = true;
  m_BitingEnabled = false;
}

qrv::string NewAIAnimal::PickVariant(const qrv::string& name) {
  // Plain names return without a draw, so they leave the stream where it was.
  if (name.find("XX") == qrv::npos) return name;
  const char* text = name.c_str();
  return m_OwnRandom.Run([text] { return PickSoundVariant(text); });
}

int NewAIAnimal::PlayOwnSound(const qrv::string& name, bool variant) {
  if (name.empty()) return -1;
  const qrv::string file = variant ? PickVariant(name) : name;
  m_LastSoundName = file;
  m_LastSound = PlaySound3DAt(file.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f);
  return m_LastSound;
}

bool NewAIAnimal::IsPlayerNearer(float distance) const {
  const auto* player = dynamic_cast<const IControlObject*>(FindLevelPlayer(GetLevel()));
  if (!player) return false;
  const vec3 d = player->GetWorldPosition() - GetWorldPosition();
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < distance;
}

void NewAIAnimal::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  NewAI::GetResourcesUsed(resources);
  for (const qrv::string* sound : {&m_DeathSound, &m_HitSound, &m_BiteSound})
    if (!sound->empty()) resources.push_back(*sound);
  for (const qrv::string* pattern : {&m_WalkStepSound, &m_RunStepSound}) {
    if (pattern->empty()) continue;
    if (pattern->find("XX") == qrv::npos) {
      resources.push_back(*pattern);
      continue;
    }
    // Stops at the first gap: with files 0, 1 and 3 present, only 0 and 1 are listed.
    for (int number = 0; number < kMaxSoundVariants; ++number) {
      const qrv::string name = MakeNumberedName(pattern->c_str(), number);
      if (!fs::exists(name.c_str())) break;
      resources.push_back(name);
    }
  }
}

// ---- save and dump ----

void NewAIAnimal::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  NewAI::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // The order of these writes is the format, and Load must read them in the same order, after the
  // base's nested chunk.
  out->WriteBool(m_Aggressive);
  out->WriteFloat(m_LastHitReactionTime);
  out->WriteBool(m_BitingEnabled);
  out->WriteFloat(m_BiteTime);
  out->WriteFloat(m_LastBiteTime);
  out->WriteBool(m_Dead);
  out->WriteInt64(static_cast<int64_t>(m_OwnRandom.GetState()));
  // Which animal animation its clip stands for: several may share a clip.
  out->WriteInt(GetCurrentAnimIndex());
}

void NewAIAnimal::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  NewAI::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  // A chunk that ends here leaves the current values standing; the second test below does the same
  // for the random state and the clip index.
  if (!in || in->DataRemaining() <= 0) return;
  m_Aggressive = in->ReadBool();
  m_LastHitReactionTime = in->ReadFloat();
  m_BitingEnabled = in->ReadBool();
  m_BiteTime = in->ReadFloat();
  m_LastBiteTime = in->ReadFloat();
  m_Dead = in->ReadBool();
  if (in->DataRemaining() <= 0) return;
  m_OwnRandom = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
  m_LoadedAnimIndex = in->ReadInt();
}

void NewAIAnimal::PostLoad() {
  NewAI::PostLoad();
  // Applied after the base so that the saved index has the last word. Resetting the marker keeps a
  // later PostLoad from applying it again.
  if (m_LoadedAnimIndex != kNoLoadedAnim) m_CurrentAnimIndex = m_LoadedAnimIndex;
  m_LoadedAnimIndex = kNoLoadedAnim;
}

void NewAIAnimal::DescribeState(std::string& out) {
  NewAI::DescribeState(out);
  const int index = GetCurrentAnimIndex();
  const AIController* brain = GetBrain();
  const auto* target = brain ? brain->GetActiveEnemy() : nullptr;
  const IGSObject* tracked = GetTrackedObject();
  char text[160];
  // The bounded write cuts a long clip name short instead of running past the 160 bytes.
  std::snprintf(text, sizeof text, " %s animal-anim=%s bite-last=%.1f", m_Aggressive ? "aggressive" : "calm",
                index >= 0 ? GetAnimalAnimationName(index).c_str() : "none", m_LastBiteTime);
  out += text;
  out += std::string(" target=") + (target && *target->GetName() ? target->GetName() : "none");
  out += std::string(" tracked=") + (tracked && *tracked->GetName() ? tracked->GetName() : "none");
  if (m_Dead) out += " dead";
}
