/*
 * Resolves melee swings and keeps the state of a continuous attack. PerformAttack looks up the
 * attack and takes one of two paths: StrikeOnce, which leads to TraceAttack, or StartContinuous,
 * which only sets state that OnFrame works from afterwards. TraceAttack merges what its traces
 * touch into records, lets TakeWithinWindow choose the nearest group and passes that on to
 * ApplyHit. The flags copied from the attack tell OnFrame whether to follow a hand and which one;
 * they outlive OnAttackEnd. Save and Load have to keep the same field order.
 */
#include "games/RoriRUR/Game/Weapons/Classes/WeaponMelee.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Inventory/PlatformMount.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/WeaponHitContext.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"

CRTTIAbstract<WeaponMelee> WeaponMelee::s_RTTI("WeaponMelee", WeaponMelee::kClassId, &NoRTTIFields,
                                               &WeaponThrow::s_RTTI);

namespace {

constexpr uint32_t kMeleeTraceFlags = kTraceControlObjects | kTraceStatic;
// The engine's trace kinds of a swing: the level's walls, its static mesh
// instances, and bodies (with the further value the shots pass).
constexpr uint8_t kMeleeKindWorld = 17;
constexpr uint8_t kMeleeKindInstances = 4;
constexpr uint8_t kMeleeKindBodies = 2;
constexpr int kMeleeTraceWord = 9;
constexpr int kMeleeFlesh = 9;
constexpr uint32_t kMeleeFrameHandlers = 0x2200000;

bool MeleeInNetGame() { return g_pGame && g_pGame->IsNetGame(); }

// Scales to length one. A zero vector comes back unchanged, which avoids a division by zero.
vec3 MeleeUnit(const vec3& v) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : v;
}

}  // namespace

void WeaponMelee::CopyAttackFlags(const WpnAttackMelee* attack) {
  // A null attack, which is also what a failed cast in OnAttackStart gives, leaves the flags of
  // the previous melee attack standing.
  if (!attack) return;
  attackContinuous = attack->m_bAttackContinuous;
  useRightHand = attack->IsSecondFlagSet();
}

void WeaponMelee::OnAttackStart(bool alternative, int index, bool silent) {
  Weapon::OnAttackStart(alternative, index, silent);
  CopyAttackFlags(dynamic_cast<const WpnAttackMelee*>(GetAttack(alternative, index)));
}

// Ends only the running state. attackContinuous stays set, so OnFrame goes on refreshing the hand
// transform while there is a holder; ResetAttack clears both.
void WeaponMelee::OnAttackEnd(bool alternative, int index, bool silent) {
  (void)alternative, (void)index, (void)silent;
  continuousActive = false;
}

void WeaponMelee::PerformAttack(bool alternative, int index, bool silent) {
  // An attack of another kind skips this block and goes to the base class alone. The flags are
  // copied again here because PerformAttack may be reached with a different attack than the one
  // last started.
  if (auto* melee = dynamic_cast<WpnAttackMelee*>(GetAttack(alternative, index))) {
    CopyAttackFlags(melee);
    if (melee->m_bAttackContinuous) {
      StartContinuous(alternative, index, silent);
    } else {
      StrikeOnce(melee, silent);
    }
  }
  WeaponThrow::PerformAttack(alternative, index, silent);
}

void WeaponMelee::SetCanStick(bool stick) {
  canStick = stick;
  // The shape is looked up whichever way the flag goes, and only while none has been found.
  if (hitShapeElement <= 0) BuildHitShape();
}

void WeaponMelee::ResetAttack() {
  continuousActive = false;
  attackContinuous = false;
}

// Finds the model element that stands for the striking part. The sphere is looked up second, so it
// wins when a model has both; with neither, the earlier values stay. Only indices above zero are
// accepted.
void WeaponMelee::BuildHitShape() {
  const int section = GetElementID("mf_section");
  if (section > 0) hitShapeSphere = false, hitShapeElement = section;
  const int sphere = GetElementID("mf_sphere");
  if (sphere > 0) hitShapeSphere = true, hitShapeElement = sphere;
}

void WeaponMelee::StartContinuous(bool alternative, int index, bool silent) {
  OnContinuousStart();
  // Objects remembered from an earlier continuous attack must not carry over into this one.
  objectsHit.clear();
  continuousActive = true;
  continuousFirst = true;
  continuousAlternative = alternative;
  continuousIndex = index;
  continuousSilent = silent;
  if (hitShapeElement <= 0) BuildHitShape();
}

void WeaponMelee::StrikeOnce(WpnAttackMelee* attack, bool silent) {
  TraceAttack(attack, GetAttackOrigin(), GetAttackDirection(), silent);
}

// Sorts the records by nearest fraction and takes them until a gap opens. With ranges 0.40-0.50,
// 0.54-0.60 and 0.80-0.80 the window starts at 0.55, so the second is taken and widens it to 0.66;
// the third starts beyond that and ends the search. The pointers lead into the caller's vector,
// which must not grow or move while they are in use.
std::vector<WeaponMelee::SMeleeHit*> WeaponMelee::TakeWithinWindow(std::vector<SMeleeHit>& records) {
  std::vector<SMeleeHit*> order;
  for (SMeleeHit& record : records) order.push_back(&record);
  // A stable sort keeps records of equal distance in the order the traces found them, so the same
  // swing gives the same first hit.
  std::stable_sort(order.begin(), order.end(),
                   [](const SMeleeHit* a, const SMeleeHit* b) { return a->lowest < b->lowest; });
  std::vector<SMeleeHit*> taken;
  if (order.empty()) return taken;
  float window = kHitWindow * order.front()->highest;
  for (SMeleeHit* record : order) {
    if (record->lowest > window) break;
    taken.push_back(record);
    // The window only grows: a later record that is shallower than an earlier one cannot pull it
    // back in.
    window = std::max(window, kHitWindow * record->highest);
  }
  return taken;
}

// Runs in two passes. The first follows the attack's trace lines and merges their hits into
// records; the second applies the records within the window, nearest first. Nothing is damaged or
// pushed until all lines are traced, so one line's result cannot disturb the next.
void WeaponMelee::TraceAttack(WpnAttackMelee* attack, const vec3& origin, const vec3& direction, bool silent) {
  ILevel* level = GetLevel();
  if (!attack || !level) return;
  // In a net game a silent swing is not authoritative and deals no self damage below.
  const bool authoritative = !MeleeInNetGame() || !silent;
  const vec3 d = MeleeUnit(direction);
  // Builds a frame around the aim: d along it, s level and square to it, u square to both. The x,
  // y and z of a trace line are measured along s, u and d, so the pattern turns with the attacker.
  const vec3 s = MeleeUnit(vec3(d.z, 0.0f, -d.x));
  const vec3 u = MeleeUnit(Cross(s, d));
  ++lastSwingIndex;
  lastSwingHits = 0;

  auto* holderModel = dynamic_cast<IControlObject*>(holder);
  const bool holderFlag = holderModel && holderModel->IsFlagSet(kControlFlagCollision);
  // The holder's own collision is off while tracing, or the swing could stop at the body that
  // makes it. The loop below leaves a line only by continue, so the flag is always put back after
  // it.
  if (holderFlag) holderModel->ClearFlag(kControlFlagCollision);

  std::vector<SMeleeHit> records;
  for (const TraceLine& line : attack->GetTraces()) {
    float a0 = line.from.x, a1 = line.from.y, b0 = line.to.x, b1 = line.to.y;
    if (attack->m_bAllowRandomTraces) {
      a0 += RandomFloatInRange(-kRandomTraceOffset, kRandomTraceOffset);
      a1 += RandomFloatInRange(-kRandomTraceOffset, kRandomTraceOffset);
      b0 += RandomFloatInRange(-kRandomTraceOffset, kRandomTraceOffset);
      b1 += RandomFloatInRange(-kRandomTraceOffset, kRandomTraceOffset);
    }
    const vec3 start = origin + d * line.from.z + u * a1 + s * a0;
    const vec3 end = origin + d * line.to.z + u * b1 + s * b0;
    const vec3 segment = end - start;
    // Starts at the far end and is handed to each trace in turn; after them it is the point of the
    // nearest hit.
    vec3 reach = end;
    SCollision hit;
    bool found = false;
    // Each later trace can only find what lies nearer than the last hit.
    if (level->Raytrace(kMeleeKindWorld, &hit, start, reach, kMeleeTraceFlags, nullptr, 0, 0)) found = true;
    SCollision instance;
    if (level->Raytrace(kMeleeKindInstances, &instance, start, reach, kMeleeTraceFlags, nullptr, 0, 0)) {
      hit = instance;
      found = true;
    }
    SCollision body;
    if (level->Raytrace(kMeleeKindBodies, &body, start, reach, kMeleeTraceFlags, this, kMeleeTraceWord, 0)) {
      hit = body;
      found = true;
    }
    // Lines that hit nothing, a platform-mounted item, a friendly target or objectless flesh
    // material leave no record, and so cannot become the nearest hit.
    if (!found) continue;
    IControlObject* object = hit.object;
    if (object) {
      auto* item = dynamic_cast<InvObject*>(object);
      if (item && dynamic_cast<iact_PlatformMountedObject*>(object)) continue;
      if (IsFriendlyHit(dynamic_cast<IGSObject*>(object), instigator, hit.material)) continue;
    } else if (hit.material == kMeleeFlesh) {
      continue;
    }
    const float length = segment.Length();
    // How far along its line the hit lies: 60 units into a line of 80 gives 0.75. A line without
    // length counts as 1.
    const float fraction = length > 0.0f ? std::clamp((reach - start).Length() / length, 0.0f, 1.0f) : 1.0f;
    const auto* pawn = dynamic_cast<const Pawn*>(object);
    // Pawns weigh each element by the damage it would multiply to. The weight only decides which
    // trace supplies the point, normal and segment of a merged record; it is not multiplied into
    // the damage here.
    const float weight = pawn ? pawn->GetDamageMultiplier(hit.element, attack->m_eDamageType) : 1.0f;
    // Two hits are the same when object, element, material and simple object id all agree, so two
    // limbs of one pawn stay separate records.
    auto same = std::find_if(records.begin(), records.end(), [&hit](const SMeleeHit& r) {
      return r.object == hit.object && r.element == hit.element && r.material == hit.material &&
             r.extra == hit.simpleObjectId;
    });
    if (same == records.end()) {
      SMeleeHit record;
      record.object = object;
      record.element = hit.element;
      record.material = hit.material;
      record.extra = hit.simpleObjectId;
      record.point = reach;
      record.normal = hit.normal;
      record.segment = segment;
      record.weight = weight;
      record.count = 1;
      record.lowest = fraction;
      record.highest = fraction;
      records.push_back(record);
      continue;
    }
    SMeleeHit& record = *same;
    // A heavier trace replaces the position outright, while an equal or lighter one is averaged
    // in.
    if (weight > record.weight) {
      record.weight = weight;
      record.point = reach;
      record.normal = hit.normal;
      record.segment = segment;
    } else {
      // Running mean over the traces merged so far. With a count of 2, a coordinate of 13 and a
      // new 19 give (13 * 2 + 19) / 3 = 15.
      const float n = static_cast<float>(record.count);
      record.point = (record.point * n + reach) * (1.0f / (n + 1.0f));
      record.segment = (record.segment * n + segment) * (1.0f / (n + 1.0f));
      const vec3 mean = (record.normal * n + hit.normal) * (1.0f / (n + 1.0f));
      // Opposed normals can cancel to almost nothing, which has no direction to scale; the newest
      // normal is used then.
      record.normal = mean.Length() < 0.001f ? hit.normal : MeleeUnit(mean);
    }
    ++record.count;
    record.lowest = std::min(record.lowest, fraction);
    record.highest = std::max(record.highest, fraction);
  }
  if (holderFlag) holderModel->SetFlag(kControlFlagCollision);

  std::vector<IControlObject*> pushed;
  bool first = true;
  for (SMeleeHit* record : TakeWithinWindow(records)) {
    IControlObject* object = record->object;
    // The push follows the trace, tilted by m_fDirY, and is scaled to unit length again so that
    // the tilt changes its direction but not its speed.
    vec3 push = MeleeUnit(record->segment);
    push.y += attack->m_fDirY;
    push = MeleeUnit(push) * attack->m_fSpeed;
    const bool isPawn = dynamic_cast<Pawn*>(object) != nullptr;
    float damage = isPawn ? attack->m_fDamageToPawn : attack->m_fDamage;
    float ratio = isPawn ? attack->m_fPhysicsEffectRatioToPawn : attack->m_fPhysicsEffectRatio;
    // An object touched on several elements is pushed and hurt by its nearest record only. Its
    // later records still reach ApplyHit with zero damage. Records without an object are not
    // tracked and keep full damage.
    if (object && std::find(pushed.begin(), pushed.end(), object) != pushed.end()) {
      damage = 0.0f;
      ratio = 0.0f;
    } else if (object) {
      if (object->HasPhysicsBind()) {
        IOdePhysicsBind* bind = object->OdePhysicsBind();
        for (int b = 0; bind && b < bind->GetBodyCount(); ++b) bind->SetBodyVelocity(b, push);
      }
      pushed.push_back(object);
    }
    auto* objectRecord = object ? dynamic_cast<IGSObject*>(object)->GetRTTI() : nullptr;
    // For an attack limited to its target, other objects of this class are passed over. Such a
    // record still uses up the first place, so no noise or self damage follows from the records
    // behind it.
    if (attack->IsOnlyWantedTarget() && objectRecord && objectRecord->FromClass("NewAIHuman") &&
        dynamic_cast<IGSObject*>(object) != wantedTarget) {
      first = false;
      continue;
    }
    {
      // The scope object lives for this block only, so the hit context it sets up surrounds
      // ApplyHit and nothing after it.
      WeaponHitScope scope(kWeaponHitMelee, attack, this, controller, carrier, instigator);
      if (damage > 0.0f) ++lastSwingHits;
      ApplyHit(damage, ratio, attack->m_eDamageType, object, record->element, record->point, push, record->normal,
               record->material, record->extra, attack->GetHitFX(), true, true);
    }
    if (first) {
      OnNearestHit(attack, object);
      MakeNoiseAt(record->point, attack->m_fHitNoise, attack->m_eHitNoiseType, this);
      // Self damage is a share of m_fDamage, even when a pawn was hit: a coefficient of 0.1 and a
      // damage of 50 cost the attacker 5. The push is reversed for it.
      const float self = attack->m_fSelfDamageCoeff * attack->m_fDamage;
      if (authoritative && AllowSelfDamage(true, object) && self > 0.0f) {
        TakeDamage(self, attack->m_eDamageType, instigator, record->point, push * -1.0f, -1);
      }
    }
    first = false;
  }
}

void WeaponMelee::OnFrame() {
  WeaponThrow::OnFrame();
  if (continuousActive) OnContinuousFrame();
  if (!((attackContinuous && holder) || canStick)) return;
  // The element is looked up again each time the transform is refreshed. If the shape, the
  // holder's model or the hand is missing, handTransform keeps its last value.
  hitShapeElement = GetElementID(hitShapeSphere ? "mf_sphere" : "mf_section");
  auto* model = dynamic_cast<IModelObject*>(holder);
  if (hitShapeElement < 0 || !model) return;
  const int hand = model->GetElementID(useRightHand ? "right_hand" : "left_hand");
  if (hand < 0) return;
  // The shape's local matrix is multiplied by the hand's world matrix, in that order, which places
  // the shape in the world as if it hung from the hand.
  mtx43 transform = GetElementLocalMatrix(hitShapeElement);
  transform *= model->GetElementWorldMatrix(hand);
  handTransform = transform;
}

void WeaponMelee::OnActivateOnModule() {
  WeaponThrow::OnActivateOnModule();
  RegisterFrameHandler(kMeleeFrameHandlers);
  RegisterFrameHandler(kMeleeFrameHandlers);
}

void WeaponMelee::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  WeaponThrow::GetResourcesUsed(resources);
  resources.push_back(qrv::string("WeaponTrail.fx"));
}

void WeaponMelee::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  WeaponThrow::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(continuousActive);
  out->WriteBool(continuousFirst);
  out->WriteBool(continuousAlternative);
  out->WriteBool(continuousSilent);
  out->WriteInt(continuousIndex);
  for (int row = 0; row < 4; ++row) out->WriteVec3(handTransform.GetRow(row));
  out->WriteBool(handTransformFlag);
  out->WriteBool(attackContinuous);
  out->WriteBool(useRightHand);
  // The count goes ahead of the references, because Load reads it to know how many follow.
  out->WriteInt(static_cast<int>(objectsHit.size()));
  for (IControlObject* object : objectsHit) SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(object));
}

void WeaponMelee::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and the weapon keeps the state it has.
  if (chunk.GetID() != kSaveChunkId) return;
  WeaponThrow::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  continuousActive = in->ReadBool();
  continuousFirst = in->ReadBool();
  continuousAlternative = in->ReadBool();
  continuousSilent = in->ReadBool();
  continuousIndex = in->ReadInt();
  handTransform.SetIdentity();
  for (int row = 0; row < 4; ++row) handTransform.SetRow(row, in->ReadVec3());
  handTransformFlag = in->ReadBool();
  attackContinuous = in->ReadBool();
  useRightHand = in->ReadBool();
  const int count = in->ReadInt();
  objectsHit.clear();
  // Stops as soon as the chunk reports a failure, so a damaged count cannot keep the loop going.
  // References that are not control objects are dropped.
  for (int i = 0; i < count && !in->Failed(); ++i) {
    if (auto* object = dynamic_cast<IControlObject*>(SgLoadObjectRef(&chunk))) objectsHit.insert(object);
  }
}

void WeaponMelee::DescribeState(std::string& out) {
  WeaponThrow::DescribeState(out);
  char text[96];
  std::snprintf(text, sizeof text, " swing idx=%d hits=%d", lastSwingIndex, lastSwingHits);
  out += text;
}
