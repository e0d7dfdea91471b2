/*
 * Gives an actor its part in fights: who counts as friend or foe, who hears of the damage it
 * takes, when it died, and how far it may move or turn while leashed. Side checks all pass through
 * IsConflictNeutral first, and the ally and enemy tests then compare the two side numbers. The
 * leash works from a start time: EnableLeash clears it, a positive time set afterwards starts it,
 * and LimitPosition and LimitTurn then widen their allowance as time passes. Save and Load keep
 * the side, hit kind, standing and two timestamps, while leash state is not written.
 */
#include "games/RoriRUR/Game/Actors/BrimelActor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FireEmitterCore.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"

// Statics in one source file are constructed from top to bottom, so these interface descriptors
// exist before BrimelActor::s_RTTI, whose RegisterFields refers to them. Keep them above it.
CRTTIInterface ipar_ConflictSide::s_RTTI("ipar_ConflictSide");
CRTTIInterface ipar_TargetImportance::s_RTTI("ipar_TargetImportance");
CRTTIInterface IDestroyTarget::s_RTTI("IDestroyTarget");
CRTTIInterface IGatlingOperator::s_RTTI("IGatlingOperator");
CRTTIInterface IChaseTarget::s_RTTI("IChaseTarget");

CRTTIGameScript<BrimelActor> BrimelActor::s_RTTI("BrimelActor", BrimelActor::kClassId, &BrimelActor::RegisterFields,
                                                 &Actor::s_RTTI);

void BrimelActor::RegisterFields() {
  RTTIFields<BrimelActor> fields(s_RTTI);
  fields.Interface(ipar_ConflictSide::s_RTTI);
  fields.Interface(ipar_TargetImportance::s_RTTI);
  fields.Interface(IDestroyTarget::s_RTTI);
  fields.Interface(IGatlingOperator::s_RTTI);
  fields.Interface(IChaseTarget::s_RTTI);
  fields.Value<CRTTIFieldBool>(&BrimelActor::bIsAITarget, "bIsAITarget", "f:EDIT;e:CHECKBOX|ADVANCED;c:ACTOR;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&BrimelActor::fTargetImportance, "fTargetImportance", "f:EDIT;e:EDIT|ADVANCED;c:ACTOR;");
  // The numbers must stay equal to the EConflictSide values, because Save writes the side as a
  // plain integer and the side tests compare it that way.
  fields.EnumValue<EConflictSide>(&BrimelActor::cConflictSide, "cConflictSide", "f:EDIT;e:COMBO;c:AI;",
                                  {{1, "EConflictSide::_PRO_PLAYER", ""},
                                   {2, "EConflictSide::_NEUTRAL", ""},
                                   {3, "EConflictSide::_COUNTER_PLAYER", ""},
                                   {4, "EConflictSide::_COUNTER_ALL", ""},
                                   {5, "EConflictSide::_NEUTRAL_TOUCHABLE", ""}});
}

const CRTTIVoidMethod g_BrimelActorResetAtractiveMethod(&BrimelActor::s_RTTI, "ResetAtractive",
                                                        &ScriptMethod<BrimelActor, &BrimelActor::ResetAtractive>);
const CRTTIVoidMethod g_BrimelActorDisableTraceCollisionsMethod(
    &BrimelActor::s_RTTI, "DisableTraceCollisions", &ScriptMethod<BrimelActor, &BrimelActor::DisableTraceCollisions>);

// The laser pointers belong to the level, which deletes them.
BrimelActor::~BrimelActor() { m_LaserPointers.destroy(); }

// ---- conflict sides and standing ----

bool IsConflictNeutral(const BrimelActor* actor, int side) {
  constexpr int kAll = static_cast<int>(EConflictSide::_COUNTER_ALL);
  constexpr int kNeutral = static_cast<int>(EConflictSide::_NEUTRAL);
  constexpr int kTouchable = static_cast<int>(EConflictSide::_NEUTRAL_TOUCHABLE);
  const int own = actor ? actor->GetConflictSide() : kNeutral;
  // Two _COUNTER_ALL actors ignore each other, so they are neither allies nor enemies. This test
  // has to come before the next one, which would otherwise make the pair non-neutral.
  if (own == kAll && side == kAll) return true;
  // With just one _COUNTER_ALL side the pair is never neutral, even against a neutral: sides 4 and
  // 2 give false here, and AreConflictEnemies then returns true because the numbers differ. A null
  // actor counts as side 2, so it gets the same answer.
  if (own == kAll || side == kAll) return false;
  return side == kNeutral || side == kTouchable || own == kNeutral || own == kTouchable;
}

bool AreConflictAllies(const BrimelActor* a, const BrimelActor* b) {
  // Equal sides alone are not enough: 1 and 1 are allies, but 2 and 2 stop here as neutral. A null
  // on either end gives false in the enemy test as well, so false from one test does not imply
  // true from the other.
  if (!a || !b || IsConflictNeutral(a, b->GetConflictSide())) return false;
  return a->GetConflictSide() == b->GetConflictSide();
}

bool AreConflictEnemies(const BrimelActor* a, const BrimelActor* b) {
  if (!a || !b || IsConflictNeutral(a, b->GetConflictSide())) return false;
  return a->GetConflictSide() != b->GetConflictSide();
}

bool IsConflictEnemyOfSide(int side, const BrimelActor* actor) {
  if (!actor || IsConflictNeutral(actor, side)) return false;
  return side != actor->GetConflictSide();
}

bool BrimelActor::IsFriendlyToPlayer() const {
  // _NEUTRAL_TOUCHABLE is not friendly here, although IsConflictNeutral treats it just like
  // _NEUTRAL.
  return cConflictSide == EConflictSide::_PRO_PLAYER || cConflictSide == EConflictSide::_NEUTRAL;
}

// Sorts both standings into low, middle or high, with the limits themselves belonging to the outer
// bands. A middle value on either end gives 0, the same outer band gives 1, and opposite bands
// give -1. With the default limits of -1000 and 1000, an own standing of 1200 against -1500 gives
// -1, and against 999 gives 0.
int BrimelActor::CompareStanding(int value) const {
  auto classify = [this](int x) { return x <= m_StandingLow ? -1 : (x >= m_StandingHigh ? 1 : 0); };
  const int own = classify(m_Standing);
  const int other = classify(value);
  if (own == 0 || other == 0) return 0;
  return own == other ? 1 : -1;
}

int BrimelActor::CompareStandingWith(const BrimelActor* other) const {
  return other ? CompareStanding(other->m_Standing) : 0;
}

// Returns null when there is no object manager, when the reference finds nothing, or when the
// object fails the class test, so callers may cast the result to the class they asked for.
IGSObject* BrimelActor::FindByRefOfClass(int ref, const char* className) const {
  IGSObject* object = g_pObjectManager ? g_pObjectManager->FindObjectByID(ref) : nullptr;
  if (!object || !object->GetRTTI()->FromClass(className)) return nullptr;
  return object;
}

// ---- creation, damage, death, noise ----

void BrimelActor::OnCreate() {
  Actor::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  // The switch is turned into a control flag once, at creation; writing bIsAITarget afterwards
  // does not change the flag by itself.
  if (bIsAITarget) SetFlag(kAITargetControlFlag);
}

void BrimelActor::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                               const vec3& direction, int element) {
  (void)point, (void)direction, (void)element;
  // No health is changed here; the attacker is told what it hit through OnObjectDamaged. The cast
  // yields null for a missing attacker or one that is not a BrimelActor, and then nothing happens.
  if (auto* dealer = dynamic_cast<BrimelActor*>(attacker)) dealer->OnObjectDamaged(this, damageType, amount);
}

void BrimelActor::Die() {
  // Read before the flag is set, so that a repeated Die keeps the first death time. OnDeath and
  // the clothes setup still run on every call.
  const bool wasDead = IsDead();
  dead = true;
  OnDeath();
  SetupMeshPartClothes(false, true);
  if (!wasDead) m_fDeathTime = static_cast<float>(GetTime());
}

void BrimelActor::MakeNoise(float loudness, int type, IGSObject* source) {
  if (type == kThrottledNoiseType) {
    const float now = static_cast<float>(GetTime());
    // Lets a type 2 noise through when more than one second has passed since the last one. With
    // the stamp starting at 0, such a noise is also dropped during the first second of game time.
    if (!(now - m_fLastNoiseTime > 1.0f)) return;
    // The stamp is taken before the m_BlockNoise test, so a blocked noise still uses up its
    // second.
    m_fLastNoiseTime = now;
  }
  if (m_BlockNoise) return;
  IControlObject::MakeNoise(loudness, type, 0.0f, nullptr, source);
}

void BrimelActor::Disappear(IGSObject* reference) {
  ExtinguishAttachedFires(this);
  TriggerObject::Disappear(reference);
  Actor::StopBurning();
}

bool BrimelActor::GetTargets(qrv::vector<IDestroyTarget*>* list) {
  if (!list) return false;
  list->clear();
  // A dead actor leaves the list empty yet the call still returns true, so callers must look at
  // the list and not just at the result.
  if (!IsDestroyed()) list->push_back(this);
  return true;
}

void ExtinguishAttachedFires(Actor* actor) {
  if (!actor) return;
  // Iterates over a copy of the child list, so stopping a fire may change the actor's children
  // without disturbing the loop.
  const std::vector<IControlObject*> children = actor->GetChildren();
  for (IControlObject* child : children) {
    if (auto* emitter = dynamic_cast<FireEmitterCore*>(child)) emitter->Stop();
    if (auto* spill = dynamic_cast<IBurningSpill*>(child)) {
      spill->StopFireEmitters();
      spill->StopBurning();
    }
  }
}

// ---- attached objects ----

void BrimelActor::CreateLaserPointers() {
  // Pointers are made once; further calls leave an existing list alone. A missing class record or
  // level leaves the list empty, so a later call can try again.
  if (!m_LaserPointers.empty()) return;
  CRTTI* record = engine::rtti::FindClassByName(kLaserPointerClass);
  ILevel* level = GetLevel();
  if (!record || !level) return;
  for (int i = 0; i < kLaserPointerCount; ++i) {
    IGSObject* pointer = level->CreateObject(record, true, "");
    if (pointer) m_LaserPointers.push_back(pointer);
  }
}

void BrimelActor::DropAttachedModels() {
  // The copy matters because DetachFromParent takes models off the list being walked. The models
  // are hidden and deactivated, not deleted.
  const std::vector<IControlObject*> children = GetChildren();
  for (IControlObject* child : children) {
    auto* model = dynamic_cast<ModelObject*>(child);
    if (!model) continue;
    model->DetachFromParent();
    model->EnableRendering(false);
    model->DeactivateOnModule();
    model->DeleteAttachedFXes();
  }
}

void MoveBodyBoneBoxes(IModelObject* model) {
  if (!model) return;
  // Bones by the engine's numbering: spine, spine 1, the thighs and the
  // pelvis moved on one side, the neck box shifted whole.
  struct BoxMove {
    int bone;
    int side;
    float amount;
  };
  static constexpr BoxMove kBoxMoves[] = {{1, 0, -10.0f}, {2, 0, -10.0f}, {18, 0, -10.0f}, {19, 0, -10.0f},
                                          {0, 0, -10.0f}, {4, 0, -5.0f},  {4, 3, 5.0f}};
  for (const BoxMove& move : kBoxMoves) {
    // Bone numbers are not mesh element indices, so each one is translated for this model; a
    // negative index means there is no such element.
    const int element = model->GetMeshElemFromBoneID(move.bone);
    if (element >= 0) model->MoveElementBoxSide(element, move.side, move.amount);
  }
}

void EnableBodyBoneCollisions(IModelObject* model, bool excludeHandsAndFeet) {
  if (!model) return;
  // Holds element indices per mesh name for the life of the program. An empty result is stored
  // too, so a mesh without matching bones is not searched again.
  static std::map<std::string, std::vector<int>> bonesByMesh;
  static constexpr const char* kSkipped[] = {"bip01 l foretwist", "bip01 r foretwist", "bip01 l uparmtwist",
                                             "bip01 r uparmtwist", "bip01 footsteps", "bip01 tail"};
  static constexpr const char* kHandsAndFeet[] = {"bip01 l finger", "bip01 r finger", "bip01 l toe", "bip01 r toe"};
  auto startsWith = [](const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; };
  const std::string mesh = model->GetMeshName();
  auto found = bonesByMesh.find(mesh);
  if (found == bonesByMesh.end()) {
    std::vector<int> bones;
    for (int i = 0; i < model->GetElementsNumber(); ++i) {
      const char* name = model->GetElementName(i);
      // The trailing space leaves out an element named just "bip01". All these tests are
      // case-sensitive prefix matches, so "bip01 l finger" also covers "bip01 l finger01".
      if (!name || !startsWith(name, "bip01 ")) continue;
      bool skip = false;
      for (const char* prefix : kSkipped) skip = skip || startsWith(name, prefix);
      if (excludeHandsAndFeet) {
        for (const char* prefix : kHandsAndFeet) skip = skip || startsWith(name, prefix);
      }
      if (!skip) bones.push_back(i);
    }
    found = bonesByMesh.emplace(mesh, std::move(bones)).first;
  }
  // Everything is switched off first, so elements outside the bone list, including ones enabled
  // earlier, end up without collisions.
  for (int i = 0; i < model->GetElementsNumber(); ++i) model->EnableCollisionsElement(i, false);
  for (int element : found->second) model->EnableCollisionsElement(element, true);
}

// ---- leash ----

void BrimelActor::EnableLeash(bool on) {
  // Turning the leash on does not start it: with -1 here both limits stay idle until
  // SetLeashStartTime gives a positive time.
  m_LeashStartTime = -1.0f;
  leashSwitchA = on;
  leashSwitchB = on;
  m_LeashTurnOn = on;
}

// Pulls the wanted position back towards the anchor when it lies further away than the leash
// allows so far. The allowance grows from zero at the start time, so the actor is released
// gradually. At speed 300 and 0.5 seconds, 150 units are allowed, and a wanted point 200 units
// away is scaled by 0.75.
void BrimelActor::LimitPosition(vec3& wanted) const {
  if (!(m_LeashStartTime > 0.0f) || GetParent()) return;
  const vec3 d = wanted - m_LeashAnchor;
  const float lengthSq = d.x * d.x + d.y * d.y + d.z * d.z;
  const float t = static_cast<float>(GetTime()) - m_LeashStartTime;
  // A point at or beyond the leash radius, 1000 units by default, is left untouched rather than
  // pulled in, as is any point before time has passed since the start.
  if (!(lengthSq < m_LeashRadiusSq) || !(t > 0.0f)) return;
  const float allowed = std::max(GetLeashSpeed(), m_LeashSpeed) * t;
  const float length = std::sqrt(lengthSq);
  if (length > allowed) wanted = m_LeashAnchor + d * (allowed / length);
}

void BrimelActor::LimitTurn(const vec3& current, const vec3& wanted, vec3& out) const {
  // Set first so that each early return hands back the wanted direction. The output must not be
  // the same object as current, which would be overwritten before it is compared.
  out = wanted;
  if (!m_LeashTurnOn || !(m_LeashStartTime > 0.0f) || GetParent()) return;
  // The cross product is near zero for opposite headings as well as equal ones, so the negative
  // dot product is needed to catch a turn right around.
  const bool differs = wanted.x * current.x + wanted.z * current.z < 0.0f ||
                       std::fabs(wanted.z * current.x - current.z * wanted.x) > 0.001f;
  if (!differs) return;
  constexpr float kPi = 3.1415927f;
  constexpr float kTwoPi = 6.2831855f;
  float e = std::atan2(wanted.z, wanted.x) - std::atan2(current.z, current.x);
  // Picks the shorter way round. From 170 to -170 degrees the raw difference is -340, which
  // becomes a turn of 20.
  if (e > kPi) {
    e -= kTwoPi;
  } else if (e < -kPi) {
    e += kTwoPi;
  }
  // Degrees per second become radians: at the default rate of 360, a quarter of a second allows 90
  // degrees. A wanted turn of 120 would stop at 90, while one of 60 is passed through unchanged.
  float a = (static_cast<float>(GetTime()) - m_LeashStartTime) * m_LeashTurnRate * 0.017453292f;
  if (!(a < std::fabs(e))) return;
  if (e < 0.0f) a = -a;
  // Rotates current in the horizontal plane, keeping its horizontal length, while the height
  // component comes from the wanted direction.
  out = vec3(std::cos(a) * current.x - std::sin(a) * current.z, wanted.y,
             std::cos(a) * current.z + std::sin(a) * current.x);
}

// Applies a queued position and a queued direction independently, and clears each flag so that the
// value is used once.
void BrimelActor::ApplyPendingTransform() {
  if (m_HasPendingPosition) {
    SetWorldPosition(m_PendingPosition);
    m_HasPendingPosition = false;
  }
  if (m_HasPendingDirection) {
    SetWorldDir(m_PendingDirection);
    m_HasPendingDirection = false;
  }
}

// ---- save ----

void BrimelActor::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Actor::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // Load reads these values by position, so their order and types must match there; the base
  // actor's data comes before them.
  out->WriteInt(static_cast<int32_t>(cConflictSide));
  out->WriteInt(m_HitKind);
  out->WriteInt(m_Standing);
  out->WriteFloat(m_fLastNoiseTime);
  out->WriteFloat(m_fDeathTime);
}

void BrimelActor::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  // Must be read before Actor::Load, which may replace the state that IsDead reports. A chunk with
  // another id returns earlier and leaves the actor's fields as they were.
  m_WasDeadBeforeLoad = IsDead();
  Actor::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  cConflictSide = static_cast<EConflictSide>(in->ReadInt());
  m_HitKind = in->ReadInt();
  m_Standing = in->ReadInt();
  m_fLastNoiseTime = in->ReadFloat();
  m_fDeathTime = in->ReadFloat();
}
