/*
 * Sets up three species on top of the shared animal body: the constructors fill in mesh, physics,
 * speeds, sounds and bite numbers, and CreateAnimations supplies the clip set. MakeBiter gives the
 * wolf and the elephant common values, so a species' own numbers have to be set after it. Step
 * marks in the clips reach StepDone through OnAnimEvent. The wolf adds a single growl whose
 * distance is saved, and the hare becomes usable once dead, a state worked out again from the
 * death flag on loading.
 */
#include "games/RoriRUR/Game/AI/Characters/Animal/NewAIAnimalKinds.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "games/RoriRUR/Game/AI/Animation/AIAnimationsAnimal.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Senses/Sense.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<NewAIWolfBeast> NewAIWolfBeast::s_RTTI("NewAIWolfBeast", NewAIWolfBeast::kClassId,
                                                       &NewAIWolfBeast::RegisterFields, &NewAIAnimal::s_RTTI);
CRTTIGameScript<NewAIElephant> NewAIElephant::s_RTTI("NewAIElephant", NewAIElephant::kClassId, &NoRTTIFields,
                                                     &NewAIAnimal::s_RTTI);
CRTTIGameScript<NewAIHare> NewAIHare::s_RTTI("NewAIHare", NewAIHare::kClassId, &NoRTTIFields, &NewAIAnimal::s_RTTI);

namespace {

constexpr int kStepEventFlag = 0x80;
// Indexed by body part. If kBodyParts were larger than the eight values given, the remaining
// factors would be zero without a compile error.
constexpr float kFightingDamage[Pawn::kBodyParts] = {1.0f, 2.0f, 2.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

// A clip's step marks ("128" and "129") carry the step bit.
bool IsStepEvent(const char* event) {
  if (!event || !*event) return false;
  char* end = nullptr;
  // The whole text has to be a decimal number: "129" is 0x81 and has the bit, "12" is 0x0C and has
  // not, and "128a" is refused because text is left over.
  const long code = std::strtol(event, &end, 10);
  return end && *end == '\0' && (code & kStepEventFlag) != 0;
}

// No element names: the species' clips act on the whole model.
template <class Set>
void MakeSet(NewAI& animal) {
  auto* set = new Set();
  animal.SetAnimations(set);
  set->Init(&animal, 0, "", "", "");
}

// A wild animal starts alarmed, takes the player as its enemy then and
// never forgets it.
void StartAlarmed(NewAI& animal) {
  animal.cDefaultAlarmLevel = EAlarmLevels::_ALARMED;
  animal.bSetPlayerAsActiveEnemyWhenAlarmed = true;
  animal.bBlockAlarmLevelChange = true;
}

}  // namespace

// The wolf and the elephant: they bleed, go limp when they die, hurt most
// in the head, see far, start alarmed, never forget their enemy and bite
// from the head.
void NewAIAnimal::MakeBiter() {
  bCanBleed = true;
  m_bRagdollOnDeath = true;
  for (int part = 0; part < kBodyParts; ++part) m_DamageMultipliers[part] = kFightingDamage[part];
  StartAlarmed(*this);
  bCollidableAI = true;
  bCanForgetAboutEnemy = false;
  fSightRange = 4000.0f;
  fMinRecognitionRange = 4000.0f;
  fMaxEnemyKeepingDistance = 3000.0f;
  m_BiteDamage = 200.0f;
  m_AttackDistance = 170.0f;
  m_BiteReach = 80.0f;
  m_AttackElementName = "Bip01 Head";
  m_BiteDelay = 0.4f;
  m_AnimationBlendTime = 0.2f;
  m_BiteInterval = 1.5f;
}

// ---- the wolf ----

void NewAIWolfBeast::RegisterFields() {
  using A = NewAIWolfBeast;
  RTTIFields<A> f(s_RTTI);
  f.Value<CRTTIFieldFloat>(&A::fMinGrowlDistance, "fMinGrowlDistance",
                           "f:EDIT;e:EDIT|ADVANCED;c:NEWAIANIMAL;d:Minimum distance to start growl (-1 - no growl);");
  f.Value<CRTTIFieldFloat>(&A::fMaxGrowlDistance, "fMaxGrowlDistance",
                           "f:EDIT;e:EDIT|ADVANCED;c:NEWAIANIMAL;d:Maximum distance to start growl;");
}

NewAIWolfBeast::NewAIWolfBeast() {
  m_sMeshName = "Data/Creatures/Wolf/Wolf.msh";
  m_sPhysicsScript = "Data/Physics/WalkFly/WolfWalk.scr";
  m_sDeadPhysicsScript = "Data/Physics/Ragdoll/WolfRagdoll.scr";
  fHealth = fMaxHealth = 100.0f;
  MakeBiter();
  // In each table the index is the speed kind. Kind 5 reads the fourth and fifth tables even when
  // calm, so a running wolf moves at 700 and turns at 220 in either mood.
  SetSpeedTables({130, 130, 130, 130, 130, 700, 700}, {60, 60, 60, 60, 60, 200, 200}, {60, 60, 60, 60, 60, 200, 200},
                 {130, 130, 130, 130, 130, 700, 700}, {220, 220, 220, 220, 220, 220, 220});
  m_DeathSound = "Wolf_Death";
  m_HitSound = "Wolf_Hit";
  // No walk step sound is set, so the wolf's steps are heard only when it runs.
  m_RunStepSound = "Data/Sounds/Animals/Wolf/wolf_attack_steps_XX.wav";
  m_BiteSound = "Wolf_Attack";
  SetWalkingLimits(40.0f, 40.0f);
}

void NewAIWolfBeast::OnCreate() {
  // A first box, in place while the base creates the animal; CreatePhysics replaces it with a
  // narrower, taller one.
  SetExtents(vec3(-80, 0, -80), vec3(80, 40, 80));
  NewAIAnimal::OnCreate();
}

void NewAIWolfBeast::CreateAnimations() { MakeSet<AIAnimationsWolfBeast>(*this); }

// A negative bound on either side skips the draw and leaves the growl distance as it was.
void NewAIWolfBeast::InitAI(bool full) {
  NewAIAnimal::InitAI(full);
  // The distance the wolf growls at is drawn once each set-up.
  if (fMinGrowlDistance >= 0.0f && fMaxGrowlDistance >= 0.0f)
    m_GrowlDistance = OwnRandom().FloatInRange(fMinGrowlDistance, fMaxGrowlDistance);
}

void NewAIWolfBeast::CreatePhysics() {
  NewAIAnimal::CreatePhysics();
  SetExtents(vec3(-25, 0, -100), vec3(25, 170, 100));
}

void NewAIWolfBeast::SetRagdollPhysics() {
  NewAIAnimal::SetRagdollPhysics();
  if (HasPhysicsBind()) OdePhysicsBind()->SetGeomCollideFlags(0, ~uint32_t{0x10});
}

void NewAIWolfBeast::UpdateAllTrackings() {
  // This override replaces the base version, so it must do the turning itself before it thinks of
  // growling.
  TurnToTrackedObject();
  if (!(m_GrowlDistance > 0.0f) || !IsPlayerNearer(m_GrowlDistance)) return;
  if (!m_GrowlSound.empty()) {
    const qrv::string name = PickVariant(m_GrowlSound);
    AttachSound(name.c_str(), false, 1.0f, m_GrowlSoundParam, vec3(), 1.0f, 0);
    m_GrowledSound = name;
  }
  // Marks the growl as spent, even when no sound is set: the test above fails for -1. Save writes
  // this value too, so the mark goes into the saved game.
  m_GrowlDistance = -1.0f;
}

void NewAIWolfBeast::OnAnimEvent(const char* animation, const char* event) {
  NewAIAnimal::OnAnimEvent(animation, event);
  if (IsStepEvent(event)) StepDone();
}

void NewAIWolfBeast::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The whole animal chunk is nested inside the wolf's, so the growl distance follows it and Load
  // must read them in the same order.
  NewAIAnimal::Save(&chunk);
  chunk.GetChunk()->WriteFloat(m_GrowlDistance);
}

void NewAIWolfBeast::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  NewAIAnimal::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  if (in && in->DataRemaining() > 0) m_GrowlDistance = in->ReadFloat();
}

void NewAIWolfBeast::DescribeState(std::string& out) {
  NewAIAnimal::DescribeState(out);
  char text[64];
  if (m_GrowlDistance > 0.0f)
    std::snprintf(text, sizeof text, " growl-at=%.0f", m_GrowlDistance);
  else
    std::snprintf(text, sizeof text, " growl=%s", m_GrowledSound.empty() ? "none" : "done");
  out += text;
}

// ---- the elephant ----

NewAIElephant::NewAIElephant() {
  m_sMeshName = "Data/Creatures/Elephant/Elephant.MSH";
  m_sPhysicsScript = "Data/Physics/WalkFly/WalkingElephant.phx";
  m_sDeadPhysicsScript = "Data/Physics/Ragdoll/ElephantRagdoll.phx";
  fHealth = fMaxHealth = 2000.0f;
  MakeBiter();
  SetSpeedTables({130, 130, 130, 130, 100, 423, 700}, {60, 60, 60, 60, 90, 90, 200}, {60, 60, 60, 60, 60, 60, 60},
                 {130, 130, 130, 130, 100, 423, 700}, {220, 220, 220, 220, 220, 220, 220});
  m_DeathSound = "eleph_death_01";
  m_HitSound = "eleph_shot_01";
  m_WalkStepSound = "Data/Sounds/Animals/elephant/eleph_step_XX.wav";
  m_RunStepSound = "Data/Sounds/Animals/elephant/eleph_step_XX.wav";
  m_BiteSound = "eleph_shot_00";
  // Replaces the default of 10, so the elephant can react to a hit again after little more than
  // one unit of game time.
  m_HitReactionInterval = 1.0f;
  SetWalkingLimits(90.0f, 157.0f);
}

void NewAIElephant::OnCreate() {
  SetExtents(vec3(-80, 0, -150), vec3(80, 290, 250));
  NewAIAnimal::OnCreate();
}

void NewAIElephant::CreateAnimations() { MakeSet<AIAnimationsElephant>(*this); }

void NewAIElephant::SetRagdollPhysics() {
  NewAIAnimal::SetRagdollPhysics();
  if (HasPhysicsBind()) OdePhysicsBind()->SetGeomCollideFlags(0, ~uint32_t{0});
  SetFlag(32);
  vec3 low, high;
  GetMeshExtentsLocal(low, high);
  const float dx = high.x - low.x;
  const float dz = high.z - low.z;
  // The radius is half the diagonal of the footprint, so the ellipsoid's round base reaches the
  // corners. A box 160 by 400 and from 0 to 290 high gives a radius of about 215, a height of 290
  // and a centre at 145.
  SetEllipsoidNoExtents(std::sqrt(dx * dx + dz * dz) / 2.0f, high.y - low.y, (low.y + high.y) / 2.0f);
  SetCollType(0);
}

void NewAIElephant::OnAnimEvent(const char* animation, const char* event) {
  NewAIAnimal::OnAnimEvent(animation, event);
  if (IsStepEvent(event)) StepDone();
}

// ---- the hare ----

NewAIHare::NewAIHare() {
  m_sMeshName = "Hare.msh";
  m_sPhysicsScript = "Data/Physics/WalkFly/AIHare.scr";
  m_sDeadPhysicsScript = "Data/Physics/Ragdoll/HarePhysics.scr";
  fHealth = fMaxHealth = 20.0f;
  // Each body part counts the same, unlike in the table the biters use.
  for (float& multiplier : m_DamageMultipliers) multiplier = 1.0f;
  eIconUse = EIconUse::HARE;
  SetSpeedTables({80, 80, 80, 80, 80, 500, 500}, {70, 70, 70, 70, 70, 600, 600}, {70, 70, 70, 70, 70, 600, 600},
                 {80, 80, 80, 80, 80, 600, 600}, {100, 100, 100, 100, 100, 600, 600});
  m_ViewAngle = 90.0f;
  // Zero damage and zero reach make a bite harmless: the box shrinks to the bone's position, and a
  // pawn touching that point would be dealt 0.
  m_BiteDamage = 0.0f;
  m_AttackDistance = 0.0f;
  m_BiteReach = 0.0f;
  m_AttackElementName = "Bip01 Ponytail2";
  m_BiteDelay = 0.5f;
  m_DeathSound = "bunny_cry";
  m_HitSound = "Data/Sounds/Animals/DinoHit";
  m_WalkStepSound = "bunny_run_XX.wav";
  m_RunStepSound = "bunny_run_XX.wav";
  m_BiteSound = "Data/Sounds/Animals/DinoAttack";
  SetWalkingLimits(50.0f, 40.0f);
}

void NewAIHare::CreateAnimations() { MakeSet<AIAnimationsHare>(*this); }

void NewAIHare::InitAI(bool full) {
  NewAIAnimal::InitAI(full);
  SetEllipsoidNoExtents(270.0f, 300.0f, 150.0f);
  m_bRagdollOnDeath = true;
  // Set only after the base set-up has run, so on a full set-up the level has to be applied
  // explicitly and the motion refreshed after it.
  StartAlarmed(*this);
  if (full) {
    ApplyDefaultAlarmLevel();
    UpdateFaceMimic();
    UpdateMotion();
  }
  SetTraceCollType(3);
  ClearFlag(32);
  SetExtents(vec3(-30, 0, -40), vec3(30, 50, 40));
  auto* player = dynamic_cast<IControlObject*>(FindLevelPlayer(GetLevel()));
  if (player) NativeModifyInteraction(player, 1);
}

void NewAIHare::OnAnimEvent(const char* animation, const char* event) {
  NewAIAnimal::OnAnimEvent(animation, event);
  if (IsStepEvent(event)) StepDone();
}

void NewAIHare::OnFrame() {
  NewAIAnimal::OnFrame();
  if (GetTimeDelta() == 0.0f) return;
  // Run inside the hare's own stream, so that draws made by its hearing leave other random results
  // alone.
  if (IAIHearingSense* hearing = GetHearingSense()) OwnRandom().Run([hearing] { hearing->Update(); });
}

void NewAIHare::Die() {
  // Repeats the base's test, because the base returns without telling. Otherwise a hare already
  // destroyed would still be made usable and enabled here.
  if (IsDestroyed() || IsAnimalDead()) return;
  NewAIAnimal::Die();
  // Its body becomes a trigger the player can use.
  m_Usable = true;
  Enable();
}

void NewAIHare::Disappear(IGSObject* reference) {
  // A dead hare without active AI data goes straight to PawnArmed, passing over the animal's
  // version.
  if (IsAnimalDead() && !IsAIDataActive()) {
    PawnArmed::Disappear(reference);
    return;
  }
  NewAIAnimal::Disappear(reference);
}

// A hare saved dead comes back to be picked up.
void NewAIHare::Load(ISaveFile* file) {
  NewAIAnimal::Load(file);
  // Derived from the death flag, so it must follow the base Load that reads the flag.
  m_Usable = IsAnimalDead();
  if (m_Usable) Enable();
}
