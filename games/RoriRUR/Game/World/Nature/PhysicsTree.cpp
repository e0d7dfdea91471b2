/*
 * Stands in for a static level tree while it can be hit, shed leaves, sway and fall, then gives
 * the place back or stays felled. The nature sets the source instance, effect names and solid
 * bones before creation completes, because the creation callbacks use them. Hits arrive in
 * OnTakeDamage; a first death passes through Die to FallDown, which frees the trunk and records
 * the pose that IsTilted compares against. A repeating check then decides between reverting and
 * freezing. m_SourceId ties the tree to its instance and is -1 from the fall until an upright dead
 * tree takes it back.
 */
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"

#include <cstdio>
#include <cstring>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/ActorCloth.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<PhysicsTree> PhysicsTree::s_RTTI("PhysicsTree", PhysicsTree::kClassId, &PhysicsTree::RegisterFields,
                                                 &Actor::s_RTTI);
const CRTTIVoidMethod g_PhysicsTreeCheckMethod(
    &PhysicsTree::s_RTTI, "CheckIfPhysicsTreeCanBeDestroyed",
    &ScriptMethod<PhysicsTree, &PhysicsTree::CheckIfPhysicsTreeCanBeDestroyed>);
// FallDown starts the repeat with this record, and OnODEPreStep stops it by passing the same one.
const CRTTIVoidMethod g_PhysicsTreeNoiseMethod(&PhysicsTree::s_RTTI, "CallMakeNoise",
                                               &ScriptMethod<PhysicsTree, &PhysicsTree::CallMakeNoise>);

void PhysicsTree::RegisterFields() {
  RTTIFields<PhysicsTree> fields(s_RTTI);
  fields.String<qrv::string, &PhysicsTree::m_sODELeavesPhysicsScript>("m_sODELeavesPhysicsScript",
                                                                      "f:EDIT;e:BROWSE_FILE;c:PHYSICS;p:all;");
  fields.String<qrv::string, &PhysicsTree::m_sHitLeafSoundName>("m_sHitLeafSoundName",
                                                                "f:EDIT;e:BROWSE_FILE;c:PHYSICS;p:all;");
}

namespace {

// Shared by every tree: a volley through a wood rustles once, not once a tree.
float g_LastLeafSoundTime = -1.0f;

// Appended to an effect name: the nature's default "PalmLeafsSmall" asks for
// "PalmLeafsSmall_emiter.fx" and "PalmLeafsSmall_particle.fx".
constexpr const char* kLeafEmitterSuffix = "_emiter.fx";
constexpr const char* kLeafParticleSuffix = "_particle.fx";
const vec3 kLeafFallDirection(0.0f, -1.0f, 0.0f);

// Matches anywhere in the name and minds the case: "root01" and "treeroot" count, "Root" does not.
// A null name has no root.
bool NameHasRoot(const char* name) { return name && std::strstr(name, "root"); }

vec3 Normalised(vec3 v) {
  v.Normalize();
  return v;
}

bool IsCollisionDamage(int type) {
  return type == static_cast<int>(EDamageType::COLLISION_FROM_GAME_SCRIPT) ||
         type == static_cast<int>(EDamageType::COLLISION_FROM_PHYSICS);
}

// Drawn from the nature's stream: a tree's chances never move the race's.
int TreeRandomPercent() { return Nature::Random().Int(100); }

}  // namespace

// The delay is drawn while the object is constructed, so CreatePhysicsTree has to construct it
// inside the nature's random stream. Differing delays keep trees woken together from all turning
// back at once.
PhysicsTree::PhysicsTree() { m_RestDelay = RandomFloatInRange(0.5f, 3.0f); }

// The time is shared and outlives any one tree. If the clock started again at 0 with 500 still
// stored, no leaf sound would play until it had passed 500 plus the gap.
void PhysicsTree::ResetLeafSoundTime() { g_LastLeafSoundTime = -1.0f; }

// Gives null when the level is no BrimelModule or has no nature, so callers test the result.
Nature* PhysicsTree::GetNatureObject() const {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  return module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr;
}

// The fall's start and the length of its push are both measured with this clock. Using GetTime for
// one of them could stretch or skip the push when physics time runs apart from game time.
double PhysicsTree::PhysicsTime() const {
  IOdeManagerBind* manager = OdeManagerBind();
  return manager ? manager->GetPhysicsTime() : GetTime();
}

// ---- lifecycle ----

void PhysicsTree::OnCreate() {
  Actor::OnCreate();
  ActivateOnModule();
  GetMeshElementsState(m_ElementIds, m_ElementStates);
  // CreatePhysicsTree places the tree before completing its creation, so this is the standing pose
  // that RestorePlacement goes back to.
  m_InitialPosition = GetWorldPosition();
  m_InitialUp = GetUpVector();
  m_InitialForward = GetForwardVector();
}

void PhysicsTree::OnPostCreate() {
  Actor::OnPostCreate();
  SetTraceCollType(7);
  SetCollType(2);
  SetFlag(kTreeControlFlags);
  // Needs the names from SetLeavesEffectNames, which must therefore be set by now.
  LoadLeafEffects();
  SetupTraceCollision();
  EnableTreeWayLODCalculation(true);
  // The check adds kCheckPeriod to the rest time on each run, so the repeat has to use the same
  // constant for that time to be true.
  CallMethodEvery(&g_PhysicsTreeCheckMethod, kCheckPeriod, kCheckPeriod);
  SetupMeshPartClothes(false, true);
}

void PhysicsTree::OnDestroy() {
  UnloadLeafEffects();
  Actor::OnDestroy();
}

// Only stores the names. LoadLeafEffects skips handles that are already set, so a change after
// loading has no effect until the handles are cleared.
void PhysicsTree::SetLeavesEffectNames(const std::string& small, const std::string& big) {
  m_SmallLeavesName = small;
  m_BigLeavesName = big;
}

// Keeps the persistent id, which RevertPhysicsTree turns back into an instance. Two copies are
// held because FallDown clears m_SourceId while m_InitialSourceId still tells where the tree came
// from. Without a level or with instance 0 nothing changes.
void PhysicsTree::SetSimpleObject(int instance) {
  ISimpleObjects* objects = GetLevel() ? GetLevel()->GetSimpleObjects() : nullptr;
  if (!objects || instance == 0) return;
  m_SourceId = m_InitialSourceId = objects->GetInstancePersistentId(instance);
  m_SimpleObjectTag = objects->GetInstanceKind(instance);
}

// ---- leaves ----

void PhysicsTree::LoadLeafEffects() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* defs = dynamic_cast<FXDefsManager*>(module ? module->GetFXDefsManager() : nullptr);
  if (!defs) return;
  // Each handle is loaded only while it is 0, so a repeated call fills in just the missing ones.
  if (m_SmallEmitter == 0) m_SmallEmitter = defs->LoadEmitterDef(m_SmallLeavesName + kLeafEmitterSuffix);
  if (m_SmallParticle == 0) m_SmallParticle = defs->LoadParticleDef(m_SmallLeavesName + kLeafParticleSuffix);
  if (m_BigEmitter == 0) m_BigEmitter = defs->LoadEmitterDef(m_BigLeavesName + kLeafEmitterSuffix);
  if (m_BigParticle == 0) m_BigParticle = defs->LoadParticleDef(m_BigLeavesName + kLeafParticleSuffix);
}

// The definitions stay with the level's effect manager, which shares them;
// the tree only lets go of its handles.
void PhysicsTree::UnloadLeafEffects() { m_SmallEmitter = m_SmallParticle = m_BigEmitter = m_BigParticle = 0; }

// All four handles are needed for the leaves of an ordinary hit, whereas HitTree tests the small
// and big pairs separately.
bool PhysicsTree::HasAllLeafEffects() const {
  return m_SmallEmitter > 0 && m_SmallParticle > 0 && m_BigEmitter > 0 && m_BigParticle > 0;
}

void PhysicsTree::StartLeafEffect(int emitter, int particle, const vec3& position, const vec3& direction) const {
  if (Nature* nature = GetNatureObject()) nature->StartLeavesEffect(emitter, particle, position, direction);
}

// The ids are filled by SetupTraceCollision; before that only names containing "root" count as
// solid.
bool PhysicsTree::IsSolidElement(int element) const {
  for (int id : m_SolidBoneIds) {
    if (id == element) return true;
  }
  return NameHasRoot(GetElementName(element));
}

// -1 means the hit named no element. Every named element that isn't solid counts as leaves.
bool PhysicsTree::IsLeafElement(int element) const {
  if (element == -1 || !GetElementName(element)) return false;
  return !IsSolidElement(element);
}

void PhysicsTree::PlayHitLeafSound() {
  const float now = static_cast<float>(GetTime());
  // A hit inside the gap stays silent and does not move the stored time, so steady hits still
  // rustle once per gap.
  if (!(now > g_LastLeafSoundTime + kLeafSoundGap)) return;
  PlaySound3D(m_sHitLeafSoundName.c_str(), GetWorldPosition(), 150.0f, 1.0f, 0.0f, 1.0f, 0);
  g_LastLeafSoundTime = now;
}

// The element is passed as -1, which IsLeafElement refuses, so the damage path adds no second
// burst to the leaves started here. A strength of 0.5 passes 250 as the second argument, while the
// damage itself stays 1.
void PhysicsTree::HitTree(const vec3& position, float strength) {
  PlayHitLeafSound();
  if (m_SmallEmitter > 0 && m_SmallParticle > 0) StartLeafEffect(m_SmallEmitter, m_SmallParticle, position, kLeafFallDirection);
  if (m_BigEmitter > 0 && m_BigParticle > 0) StartLeafEffect(m_BigEmitter, m_BigParticle, position, kLeafFallDirection);
  TakeDamage(1.0f, strength * 500.0f, nullptr, position, kLeafFallDirection, -1, static_cast<int>(EDamageType::PUNCH1));
}

void PhysicsTree::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                               const vec3& direction, int element) {
  const auto* byObject = dynamic_cast<const GameObject*>(attacker);
  // A pawn brushing past shakes the tree but never fells it.
  if (IsCollisionDamage(damageType) && byObject && byObject->IsPawn()) amount = 0.0f;
  // Stored before the damage is applied: if this hit fells the tree, FallDown takes its push from
  // it.
  m_LastHitDirection = direction;
  Actor::OnTakeDamage(amount, damageType, attacker, point, direction, element);
  if (CanBeDamagedBy(damageType)) ApplyDamage(amount);
  if (!IsLeafElement(element) || !HasAllLeafEffects()) return;
  // Two separate draws. With even chances from 0 to 99, both effects start in about 10.5% of hits
  // (0.70 x 0.15) and neither in 25.5% (0.30 x 0.85).
  if (TreeRandomPercent() < 70) StartLeafEffect(m_SmallEmitter, m_SmallParticle, point, direction);
  if (TreeRandomPercent() < 15) StartLeafEffect(m_BigEmitter, m_BigParticle, point, direction);
  PlayHitLeafSound();
}

// ---- cloth and physics ----

void PhysicsTree::SetupMeshPartClothes(bool recreate, bool enable) {
  // Without active cloth this does nothing, which is why EnableCloth sets the flag before calling
  // it.
  if (m_ClothActive) Actor::SetupMeshPartClothes(recreate, enable);
}

// The flag goes up even for EnableCloth(false): the tree is then a cloth object whose parts are
// not enabled, the state a felled tree ends in.
void PhysicsTree::EnableCloth(bool enable) {
  SetPhysicsType(kPhysicsCloth, "", true);
  m_ClothActive = true;
  SetupMeshPartClothes(false, enable);
}

void PhysicsTree::DisableCloth() {
  DeleteAllClothes();
  m_ClothActive = false;
}

// A tree past the nature's cap arrives with an empty script name here.
void PhysicsTree::BreakToPhysics(bool now) {
  DisableCloth();
  SetPhysicsType(kPhysicsBroken, m_sODELeavesPhysicsScript.c_str(), now);
}

void PhysicsTree::SetStatic() { SetPhysicsType(kPhysicsCloth, "", true); }

// Works one way only: passing false is ignored and stops nothing.
void PhysicsTree::StartSimulation(bool on) {
  if (!on) return;
  m_SimulationStarted = true;
  BreakToPhysics(true);
}

void PhysicsTree::ApplyClothForce(const vec3& force) {
  const SActorClothDescription* description = GetClothDescription();
  if (!description) return;
  for (const SActorClothEntry& entry : description->entries) {
    MPC_SetAdditionalForce(FindMeshPartCloth(entry.path.c_str()), force);
  }
}

// The two lists must come from the same GetMeshElementsState call, since ids and states belong
// together by position.
void PhysicsTree::RestorePlacement(const std::vector<int>& ids, const std::vector<uint8_t>& states) {
  FromUpForwardPos(m_InitialUp, m_InitialForward, m_InitialPosition);
  SetMeshElementsState(ids, states);
}

// Element states are read before the switch and put back after it, while the tree returns to its
// pose at creation. A tree in neither of the two states, such as a broken one that still has
// active clothes, is left alone.
void PhysicsTree::ToggleClothAndPhysics() {
  std::vector<int> ids;
  std::vector<uint8_t> states;
  const int working = GetWorkingPhysicsType();
  if (working == kPhysicsBroken && CountActiveClothes() == 0) {
    GetMeshElementsState(ids, states);
    SetStatic();
    EnableCloth(true);
    RestorePlacement(ids, states);
  } else if (working == kPhysicsCloth && CountActiveClothes() > 0) {
    GetMeshElementsState(ids, states);
    DisableCloth();
    BreakToPhysics(true);
    RestorePlacement(ids, states);
    SetWorldPosition(GetWorldPosition());
  }
}

// The order decides: roots are switched off first, then the listed solid bones on, so a listed
// bone with "root" in its name ends up traceable. Names the mesh lacks are skipped.
void PhysicsTree::SetupTraceCollision() {
  for (int element = 0; element < GetElementsNumber(); ++element) {
    if (NameHasRoot(GetElementName(element))) EnableTraceCollisionElement(element, false);
  }
  for (const std::string& name : m_SolidBoneNames) {
    const int id = GetElementID(name.c_str());
    if (id == -1) continue;
    m_SolidBoneIds.push_back(id);
    EnableTraceCollisionElement(id, true);
  }
}

// ---- falling ----

bool PhysicsTree::IsTilted() const {
  // The dot of two unit vectors is the cosine of their angle, 0.5 at 60 degrees. The side axis is
  // tested as well because a turn about the trunk leaves the up dot at 1. The references come from
  // FallDown, so the answer means nothing before a fall, and both places must read the same frame.
  const mtx43 frame = GetElementsNumber() > 0 ? GetElementWorldMatrix(0) : GetWorldMatrix();
  return Dot(Normalised(frame.GetRow(1)), m_ReferenceUp) < kTiltedDot ||
         Dot(Normalised(frame.GetRow(0)), m_ReferenceSide) < kTiltedDot;
}

void PhysicsTree::Die() {
  // Read before the base call, which can change it; a second Die on a dead tree must not start
  // another fall.
  const bool wasDead = IsDead();
  Actor::Die();
  if (!wasDead) FallDown();
}

void PhysicsTree::FallDown() {
  CallMethodEvery(&g_PhysicsTreeNoiseMethod, kNoisePeriod, kNoisePeriod);
  DisableCloth();
  BreakToPhysics(true);
  // The trunk snaps at its root: the broken tree falls free of it.
  if (HasPhysicsBind()) OdePhysicsBind()->RemoveWorldJoint();
  SetWorldPosition(GetWorldPosition());
  if (Nature* nature = GetNatureObject()) {
    // OnPhysicsTreeRemoved lowers the nature's count and stops the beetles. A tree that was never
    // counted may only do the latter, or the count would drop too far.
    if (m_Counted) {
      nature->OnPhysicsTreeRemoved(m_SourceId);
    } else {
      nature->StopBeetlesOnTree(m_SourceId);
    }
  }
  // Cleared so that DeleteRevertedTrees won't lower the count again. The source id goes only now
  // because the calls above still needed it.
  m_Counted = false;
  m_SourceId = -1;
  const mtx43 frame = GetElementsNumber() > 0 ? GetElementWorldMatrix(0) : GetWorldMatrix();
  m_ReferenceUp = Normalised(frame.GetRow(1));
  m_ReferenceSide = Normalised(frame.GetRow(0));
  PlaySound3D(kBreakingSound, GetWorldPosition(), 1000.0f, 1.0f, 0.0f, 1.0f, 0);
  PlaySound3D(kFallingSound, GetWorldPosition(), 1000.0f, 1.0f, 0.0f, 1.0f, 0);
  // A value above 0 also tells OnODEPreStep that a fall has begun.
  m_FallStartTime = static_cast<float>(PhysicsTime());
  // The upward part is removed so a blow from below can't lift the tree: (0.6, 0.8, 0) becomes
  // (0.6, 0, 0), then length 1. It is kept in local space, so the push turns with the tree.
  vec3 push = m_LastHitDirection;
  if (push.y > 0.0f) push.y = 0.0f;
  m_FallPushDirection = Normalised(VectorWorldToLocal(push));
}

void PhysicsTree::OnODEPreStep(float step) {
  Actor::OnODEPreStep(step);
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (!bind || !bind->HasBody(0) || !(m_FallStartTime > 0.0f)) return;
  // The force grows with the mass, so heavy and light trees gain speed alike, and it acts above
  // the body's position so that it topples the tree rather than just sliding it.
  if (IsDead() && PhysicsTime() < m_FallStartTime + kFallPushTime) {
    const vec3 along = Normalised(VectorLocalToWorld(m_FallPushDirection));
    const vec3 at = bind->GetBodyPosition(0) + vec3(0.0f, kFallPushHeight, 0.0f);
    bind->AddBodyForceAtPoint(0, along * (bind->GetMass() * kFallPushForce), at);
  }
  // Slowness alone isn't enough, as the tree also moves slowly when the fall begins; it must have
  // tilted too before the noise stops.
  if (IsTilted() && bind->GetBodyLinearVelocity(0).Length() < kRestingSpeed) {
    DisableCallMethod(&g_PhysicsTreeNoiseMethod);
  }
}

void PhysicsTree::CallMakeNoise() {
  vec3 low, high;
  GetMeshExtentsLocal(low, high);
  const float height = high.y - low.y;
  const vec3 velocity = HasPhysicsBind() && OdePhysicsBind()->HasBody(0) ? OdePhysicsBind()->GetBodyLinearVelocity(0)
                                                                         : vec3();
  // Shifts the noise ahead along the movement, with vertical speed weighing five times as much as
  // sideways speed: a velocity of (1, -3, 0) gives (2, -30, 0). Without a body the shift is zero.
  const vec3 offset(velocity.x * 2.0f, velocity.y * 10.0f, velocity.z * 2.0f);
  const vec3 base = GetWorldPosition() + offset;
  const vec3 up = GetUpVector();
  MakeNoiseAt(base + up * (0.3f * height), 0.3f * height, 5, this);
  MakeNoiseAt(base + up * (0.6f * height), 0.3f * height, 5, this);
  MakeNoiseAt(base + up * (0.5f * height), 0.6f * height, 1, this);
}

// ---- turning back ----

void PhysicsTree::CheckIfPhysicsTreeCanBeDestroyed() {
  Nature* nature = GetNatureObject();
  if (m_Returnable && m_SourceId > 0) {
    const bool moving = GetWorkingPhysicsType() != 0 || CountActiveClothes() > 0;
    // Any movement starts the rest again from 0. With a period of 0.5 and a delay of 1.2, the
    // third quiet check in a row reaches 1.5 and reverts the tree. KeepTreesAwakeIn also resets
    // this time for trees near the centre it is given.
    m_RestTime = moving ? 0.0f : m_RestTime + kCheckPeriod;
    if (m_RestTime >= m_RestDelay && nature) nature->RevertPhysicsTree(this);
  }
  // From here on only dead trees whose physics has stopped are handled.
  if (!IsDead() || GetWorkingPhysicsType() != 0) return;
  if (IsTilted()) {
    // A felled tree keeps its pose for good, as a still cloth object.
    if (m_ClothActive) return;
    if (HasPhysicsBind()) OdePhysicsBind()->Enable(false);
    // Raises m_ClothActive, so later checks return early and the freezing happens once.
    EnableCloth(false);
    EnableTreeWayLODCalculation(false);
    return;
  }
  // A dead tree that is still upright goes back to its static instance. RevertPhysicsTree finds
  // that instance by m_SourceId, which the fall had cleared, so it is restored first.
  m_SourceId = m_InitialSourceId;
  if (m_SourceId != -1 && nature) nature->RevertPhysicsTree(this);
}

// ---- developer keys ----

bool PhysicsTree::OnInputKey(int key, bool pressed) {
  if (!pressed) return false;
  const bool shift = g_pTools && (g_pTools->IsKeyDown(kKeyShift) || g_pTools->IsKeyDown(kKeyRShift));
  switch (key) {
    case kKeyT:
      DisableCloth();
      return true;
    case kKeyY:
      EnableCloth(shift);
      return true;
    case kKeyG:
      SetStatic();
      return true;
    case kKeyH:
      dead = false;
      FallDown();
      return true;
    case kKeyV:
      // Uses the element states saved in OnCreate, so the mesh returns to its first state along
      // with the pose.
      RestorePlacement(m_ElementIds, m_ElementStates);
      return true;
    case kKeyB:
      ToggleClothAndPhysics();
      return true;
    default:
      return false;
  }
}

// ---- resources ----

void PhysicsTree::ListTreeSoundFiles(std::vector<std::string>& list) {
  // Appends to the caller's list without clearing it; a pattern with no variants adds nothing.
  for (const char* pattern : {"leafs_XX.wav", kBreakingSound, kFallingSound}) {
    const int variants = engine::CountFileVariants(pattern);
    for (int i = 0; i < variants; ++i) {
      std::string name = engine::GetFileVariantName(pattern, i);
      if (!name.empty()) list.push_back(std::move(name));
    }
  }
}
