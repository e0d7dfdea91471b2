/*
 * Runs level reactions to hits and contacts, clears out a box of objects on demand, and hurts a
 * player who strikes a surface at speed. Hits and contacts pass through filters first, and the
 * ones that remain run action chains and update tallies or remaining call counts. The clearing
 * works in two stages, gathering from the level within world bounds and then removing. The hurting
 * surface measures the impact in the physics callback, stores it in its members and deals it
 * through a method queued for the frame's end. Tallies, call counts and enabled states go into
 * saves, where reading must follow the order of writing.
 */
#include "games/RoriRUR/Game/Props/Receivers/Receivers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<DamageReceiver> DamageReceiver::s_RTTI("DamageReceiver", DamageReceiver::kClassId,
                                                       &DamageReceiver::RegisterFields, &Actor::s_RTTI);
CRTTIGameScript<CollisionReceiver> CollisionReceiver::s_RTTI("CollisionReceiver", CollisionReceiver::kClassId,
                                                             &CollisionReceiver::RegisterFields,
                                                             &TriggerObject::s_RTTI);
CRTTIGameScript<ObjectsAnihilator> ObjectsAnihilator::s_RTTI("ObjectsAnihilator", ObjectsAnihilator::kClassId,
                                                             &ObjectsAnihilator::RegisterFields,
                                                             &EditorRenderableObject::s_RTTI);
CRTTIGameScript<DamagingObject> DamagingObject::s_RTTI("DamagingObject", DamagingObject::kClassId,
                                                       &DamagingObject::RegisterFields, &ModelObject::s_RTTI);

// Built after DamagingObject::s_RTTI above, since objects at this level of one source file are
// initialised from top to bottom. The collision handler passes its address to a queued functor, so
// it has to exist for longer than any single call.
const CRTTIVoidMethod g_DamagingObjectDelayedDamageMethod(
    &DamagingObject::s_RTTI, "DelayedDamage", &ScriptMethod<DamagingObject, &DamagingObject::DelayedDamage>);

namespace {

constexpr const char* kReceiverBool = "bool";

// A null object, or one that is not a GameObject, fails the cast and counts as not the player, so
// callers can pass an unknown attacker or contact straight in.
bool ReceiverIsPlayer(IGSObject* object) {
  auto* game = dynamic_cast<GameObject*>(object);
  return game && game->IsPlayer();
}

// Rendering and the flags that go with it, as both receivers set them.
void ReceiverVisibility(IControlObject& object, IModelObject* model, bool visible) {
  // Without a model only the control flags change.
  if (model) model->EnableRendering(visible);
  if (visible) {
    object.SetFlag(DamageReceiver::kVisibleFlags);
  } else {
    object.ClearFlag(DamageReceiver::kVisibleFlags);
  }
}

// Gives -1 for an object that is not a weapon and for a weapon whose logic component is not a
// WpnLogic. No entry of WeaponStatsValues is -1, so such an attacker fails every weapon filter
// that can be picked there.
int ReceiverWeaponStats(IGSObject* causing) {
  auto* weapon = dynamic_cast<Weapon*>(causing);
  auto* logic = weapon ? dynamic_cast<WpnLogic*>(weapon->GetLogicComponent()) : nullptr;
  return logic ? logic->m_eWeaponTypeForStat : -1;
}

// The numbers are compared directly with m_eWeaponTypeForStat, so they have to stay equal to the
// ones weapons carry; the order of the rows does not matter. The table is built on the first call
// and then lives on, which lets callers keep the reference.
const std::vector<RTTIEnumValue>& WeaponStatsValues() {
  static const std::vector<RTTIEnumValue> values = {
      {0, "EWpnTypeForStats::ALL", "Reacts on all weapons - filter disabled"},
      {7, "EWpnTypeForStats::GATLING", ""},   {6, "EWpnTypeForStats::BOW", ""},
      {8, "EWpnTypeForStats::CANNON", ""},    {5, "EWpnTypeForStats::EXPLOSIVE", ""},
      {9, "EWpnTypeForStats::HANDS", ""},     {12, "EWpnTypeForStats::KNIFE", ""},
      {11, "EWpnTypeForStats::LASSO", ""},    {10, "EWpnTypeForStats::MELEE", ""},
      {1, "EWpnTypeForStats::PISTOL", ""},    {2, "EWpnTypeForStats::RIFLE", ""},
      {4, "EWpnTypeForStats::SHOTGUN", ""},   {3, "EWpnTypeForStats::SNIPER_RIFLE", ""}};
  return values;
}

}  // namespace

// ---- damage receiver ----

void DamageReceiver::RegisterFields() {
  RTTIFields<DamageReceiver> fields(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  fields.Pointers<ActionList, Action>(&DamageReceiver::aOnDamage, actions, "aOnDamage",
                                      "f:EDIT;e:EXPANDABLE;c:DamageReceiver;d:Actions run when object got hit from any object;");
  fields.Pointers<ActionList, Action>(&DamageReceiver::aOnDamageFromPlayer, actions, "aOnDamageFromPlayer",
                                      "f:EDIT;e:EXPANDABLE;c:DamageReceiver;d:Actions run when object got hit from player;");
  fields
      .Value<CRTTIFieldBool>(&DamageReceiver::bReactOnPawnCollision, "bReactOnPawnCollision",
                             "f:EDIT;e:CHECKBOX;c:DamageReceiver;d:When true receiver acts also on damage from collision with Pawns;")
      .Compress<bool>(4, false, true, 2, kReceiverBool);
  fields
      .Value<CRTTIFieldBool>(&DamageReceiver::bVisible, "bVisible",
                             "f:EDIT;e:CHECKBOX;c:DamageReceiver;d:When false receiver has rendering disabled;")
      .Compress<bool>(4, false, true, 2, kReceiverBool);
  fields.EnumValue<EDamageType>(&DamageReceiver::eOnlyDamageType, "eOnlyDamageType",
                                "f:EDIT;e:COMBO|ADVANCED;c:DamageReceiver;d:Only type of damage received by object (ALL disables this filter);",
                                DamageTypeFieldValues());
  // Registered as a plain int because OnTakeDamage compares it with the int from
  // ReceiverWeaponStats. Zero turns the filter off.
  fields.EnumValue<int>(&DamageReceiver::m_OnlyWeaponType, "m_OnlyWeaponType",
                        "f:EDIT;e:COMBO|ADVANCED;c:DamageReceiver;d:Only type of weapon on which the reciver reacts;",
                        WeaponStatsValues());
}

void DamageReceiver::OnCreate() {
  Actor::OnCreate();
  ReceiverVisibility(*this, this, bVisible);
}

// Filters a hit, then applies it and runs the chains. A hit refused by any filter returns before
// the damage call, so it costs no health, is not counted and runs no actions. An attacker of null
// passes the weapon filter, while a known attacker that is no weapon is refused once a weapon type
// is set.
void DamageReceiver::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                  const vec3& direction, int element) {
  (void)point, (void)direction, (void)element;
  const bool collision = damageType == static_cast<int>(EDamageType::COLLISION_FROM_GAME_SCRIPT) ||
                         damageType == static_cast<int>(EDamageType::COLLISION_FROM_PHYSICS);
  auto* game = dynamic_cast<GameObject*>(attacker);
  // Only contact damage dealt by a pawn is dropped here. With bReactOnPawnCollision off, a crate
  // that strikes the receiver still counts, and so does a pawn's damage of another type.
  if (!bReactOnPawnCollision && collision && game && game->IsPawn()) return;
  if (eOnlyDamageType != EDamageType::ALL && damageType != static_cast<int>(eOnlyDamageType)) return;
  // The engine's damage call names one object: the one that dealt it.
  if (m_OnlyWeaponType != 0 && attacker && ReceiverWeaponStats(attacker) != m_OnlyWeaponType) return;
  // Damage and tally come before the chains, so actions run with the hit already counted. A hit
  // from the player runs both chains, the general one first.
  TakeFireDamage(amount, 0);
  ++m_Hits;
  if (!aOnDamage.empty()) RunActionChain(aOnDamage);
  if (ReceiverIsPlayer(attacker) && !aOnDamageFromPlayer.empty()) RunActionChain(aOnDamageFromPlayer);
}

void DamageReceiver::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof text, "health=%.1f hits=%d alive=%s", static_cast<double>(fHealth), m_Hits,
                IsDead() ? "no" : "yes");
  out += text;
}

// The receiver keeps no chunk of its own: its tally follows the actor's
// chunk, and older saves end with that chunk.
void DamageReceiver::Save(ISaveFile* file) {
  Actor::Save(file);
  if (ISGChunk* out = SgChunkOf(file)) out->WriteInt(m_Hits);
}

// The actor's part has to be read first, because only then does the remaining data tell whether a
// tally follows. Where none does, m_Hits keeps the value it had.
void DamageReceiver::Load(ISaveFile* file) {
  Actor::Load(file);
  ISGChunk* in = SgChunkOf(file);
  if (in && in->DataRemaining() > 0) m_Hits = in->ReadInt();
}

// ---- collision receiver ----

void CollisionReceiver::RegisterFields() {
  RTTIFields<CollisionReceiver> fields(s_RTTI);
  fields.Pointers<ActionList, Action>(&CollisionReceiver::aOnCollision, Action::s_RTTI, "aOnCollision",
                                      "f:EDIT;e:EXPANDABLE;c:CollisionReceiver;d:Actions called on collision;");
  fields.Value<CRTTIFieldInt>(&CollisionReceiver::nCallTimes, "nCallTimes",
                              "f:EDIT;c:CollisionReceiver;d:How many times aOnCollision actions should be called (-1 - intinite);");
  fields.Value<CRTTIFieldFloat>(&CollisionReceiver::fNextCallDelay, "fNextCallDelay",
                                "f:EDIT;c:CollisionReceiver;d:Min delay btw aOnCollision chain calls;");
  fields
      .Value<CRTTIFieldBool>(&CollisionReceiver::bReactOnPlayerOnly, "bReactOnPlayerOnly",
                             "f:EDIT;e:CHECKBOX;c:CollisionReceiver;d:true means that collisions with other than player objects are ignored;")
      .Compress<bool>(4, false, true, 2, kReceiverBool);
  fields
      .Value<CRTTIFieldBool>(&CollisionReceiver::m_TurnOffCollisionAfterLastCall, "m_TurnOffCollisionAfterLastCall",
                             "f:EDIT;e:CHECKBOX;c:CollisionReceiver;d:If to clear the collisions after all the call times have been used;")
      .Compress<bool>(4, false, true, 2, kReceiverBool);
  fields
      .Value<CRTTIFieldBool>(&CollisionReceiver::bVisible, "bVisible",
                             "f:EDIT;c:DamageReceiver;d:When false receiver has rendering disabled;")
      .Compress<bool>(4, false, true, 2, kReceiverBool);
}

void CollisionReceiver::OnCreate() {
  TriggerObject::OnCreate();
  // The flags and collision types are set after the base creation, so they stand over whatever it
  // chose. Visibility comes later still, and its flags have the last word where the sets overlap.
  SetFlag(0x1B9009);
  ClearFlag(0x4);
  SetTraceCollType(5);
  SetCollType(1);
  ReceiverVisibility(*this, this, bVisible);
  // A receiver placed with no calls left would never reach the clearing at the end of
  // ReceiveCollision, which returns at once on a zero count, so its collisions are turned off
  // here. This has to stay below the SetFlag call, which could otherwise turn them on again.
  if (nCallTimes == 0 && m_TurnOffCollisionAfterLastCall) ClearFlag(kCollisionFlags);
}

// Only the other object matters to the receiver. One that is not an IGSObject arrives as null,
// which still counts as a collision unless bReactOnPlayerOnly is set.
void CollisionReceiver::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                       int first, int second, int material, int third) {
  (void)position, (void)normal, (void)speed, (void)first, (void)second, (void)material, (void)third;
  ReceiveCollision(dynamic_cast<IGSObject*>(other));
}

// Runs the chain if calls are left, the delay has passed and the object is accepted; a refused
// contact uses up neither a call nor the delay. With nCallTimes 2 and fNextCallDelay 0.5, a
// contact at 10.0 runs the chain, leaves 1 call and sets the next time to 10.5. A contact at
// exactly 10.5 is refused, since the time must be later, and one at 10.6 uses the last call.
void CollisionReceiver::ReceiveCollision(IGSObject* other) {
  if (nCallTimes == 0 || aOnCollision.empty()) return;
  const float now = static_cast<float>(GetTime());
  // A next time of -1 means no wait at all, whatever the clock shows.
  if (!(now > m_NextCallTime || m_NextCallTime == -1.0f)) return;
  if (bReactOnPlayerOnly && !ReceiverIsPlayer(other)) return;
  RunActionChain(aOnCollision);
  m_NextCallTime = now + fNextCallDelay;
  // A negative count is never lowered, so -1 keeps the receiver running without end and never
  // reaches the zero that clears the collisions.
  if (nCallTimes > 0) --nCallTimes;
  if (nCallTimes == 0 && m_TurnOffCollisionAfterLastCall) ClearFlag(kCollisionFlags);
}

// The base class writes inside this chunk, ahead of the two values. Load repeats that order
// exactly, and a chunk with another id makes it return with the members unchanged.
void CollisionReceiver::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  TriggerObject::Save(&chunk);
  chunk.GetChunk()->WriteInt(nCallTimes);
  chunk.GetChunk()->WriteFloat(m_NextCallTime);
}

void CollisionReceiver::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  TriggerObject::Load(&chunk);
  nCallTimes = chunk.GetChunk()->ReadInt();
  m_NextCallTime = chunk.GetChunk()->ReadFloat();
}

// A next_call of -1.000 is the value that lets the next contact through without a wait.
void CollisionReceiver::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof text, "calls_left=%d next_call=%.3f collisions=%s", nCallTimes,
                static_cast<double>(m_NextCallTime), (GetFlags() & kCollisionFlags) ? "on" : "off");
  out += text;
}

// ---- objects annihilator ----

void ObjectsAnihilator::RegisterFields() {
  RTTIFields<ObjectsAnihilator> fields(s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.Pointers<qrv::vector<ModelObject*>, ModelObject>(&ObjectsAnihilator::aExclude, ModelObject::s_RTTI,
                                                          "aExclude",
                                                          "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:ObjectsAnihilator;d:Objects to exclude from anihilation;");
  fields.String<qrv::string, &ObjectsAnihilator::sAnihilatedClassesList>(
      "sAnihilatedClassesList",
      "f:EDIT;c:ObjectsAnihilator;d:Semicolon separated list of object classes which should be anihilated;");
  fields
      .Value<CRTTIFieldBool>(&ObjectsAnihilator::m_AnihilateDeadBodies, "m_AnihilateDeadBodies",
                             "f:EDIT;e:CHECKBOX;c:ObjectsAnihilator;d:If the anihilator should anihilate only dead bodies;")
      .Compress<bool>(4, false, true, 2, kReceiverBool);
}

void ObjectsAnihilator::OnCreate() {
  EditorRenderableObject::OnCreate();
  editorMeshName = "SensorBox.msh";
  ClearFlag(0x410BF029);
  SetFlag(0x100000);
}

// The preview is a separate object held by pointer, so it is removed before the base teardown and
// does not outlive its owner.
void ObjectsAnihilator::OnDestroy() {
  ShowVolume(false);
  EditorRenderableObject::OnDestroy();
}

// The box's frame: the object's placement with its scale, which sizes the box.
mtx43 ObjectsAnihilator::BoxFrame() const {
  mtx43 frame = GetWorldMatrix();
  const vec3 scale = GetLocalScale();
  // Only the three axis rows are scaled; the position in the fourth stays as it is. With a scale
  // of 2 along x, a half extent of 3 reaches 6 units in the world.
  for (int row = 0; row < 3; ++row) {
    const float s = row == 0 ? scale.x : (row == 1 ? scale.y : scale.z);
    frame.SetRow(row, frame.GetRow(row) * s);
  }
  return frame;
}

// Moves the object's position into the box's own space, where a turned box becomes a plain range
// test on each axis. Only that one point is tested, not the object's size, and a point right on a
// face counts as inside.
bool ObjectsAnihilator::IsObjectInside(IControlObject* object) const {
  if (!object) return false;
  mtx43 inverse;
  BoxFrame().GetInverse(inverse);
  const vec3 local = inverse.TransformPoint(object->GetWorldPosition()) - m_Centre;
  return std::fabs(local.x) <= m_HalfExtents.x && std::fabs(local.y) <= m_HalfExtents.y &&
         std::fabs(local.z) <= m_HalfExtents.z;
}

// Gives the upright world box around the eight turned corners, which is what the level search
// takes. It can be larger than the real box: a square of half extent 1 turned by 45 degrees gets
// bounds of about 1.41, so the point (1.2, 1.2) is within them yet outside the square. Candidates
// from the class list are therefore checked again with IsObjectInside.
void ObjectsAnihilator::GetWorldBounds(vec3& minimum, vec3& maximum) const {
  const mtx43 world = BoxFrame();
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number pick the sign on each axis, so 0 to 7 visit every
    // combination. Corner 5, for example, is plus x, minus y, plus z.
    const vec3 local(m_Centre.x + ((corner & 1) ? m_HalfExtents.x : -m_HalfExtents.x),
                     m_Centre.y + ((corner & 2) ? m_HalfExtents.y : -m_HalfExtents.y),
                     m_Centre.z + ((corner & 4) ? m_HalfExtents.z : -m_HalfExtents.z));
    const vec3 at = world.TransformPoint(local);
    // The first corner seeds both results, so whatever the caller's vectors held before plays no
    // part.
    if (corner == 0) minimum = maximum = at;
    minimum = vec3(std::fmin(minimum.x, at.x), std::fmin(minimum.y, at.y), std::fmin(minimum.z, at.z));
    maximum = vec3(std::fmax(maximum.x, at.x), std::fmax(maximum.y, at.y), std::fmax(maximum.z, at.z));
  }
}

// Extinguishes the actor even if it is set not to allow that: the permission is forced on for the
// call and put back afterwards. The flammability of a burning actor is set to zero and is not
// restored.
void ObjectsAnihilator::PutOutFire(Actor* actor) {
  if (actor->IsBurning()) actor->m_fFlammability = 0.0f;
  const bool could = actor->bCanBeExtinguished;
  actor->bCanBeExtinguished = true;
  actor->Extinguish(false);
  actor->bCanBeExtinguished = could;
}

// Makes two passes over the level, one over actors to put out fires and pick dead pawns, one over
// the listed classes. m_AnihilateDeadBodies adds dead pawns other than the player to what the
// class list finds; it does not replace the list. Both counters are updated even if there is no
// level to search.
void ObjectsAnihilator::Anihilate() {
  ++m_Runs;
  m_LastRemoved = 0;
  ILevel* level = GetLevel();
  if (!level) return;
  vec3 lo, hi;
  GetWorldBounds(lo, hi);
  // What goes is gathered first and removed after: a removal must never
  // change the list the level is being walked through.
  std::vector<ModelObject*> doomed;
  for (IGSObject* object : level->FindObjectsInExtents(&Actor::s_RTTI, lo, hi)) {
    auto* actor = dynamic_cast<Actor*>(object);
    if (!actor) continue;
    auto* weapon = dynamic_cast<Weapon*>(actor);
    // A weapon of the spared type is skipped before its fire is touched; the class list pass does
    // not look at the weapon type.
    if (weapon && weapon->GetWeaponType() == kSparedWeaponType) continue;
    PutOutFire(actor);
    auto* pawn = dynamic_cast<Pawn*>(actor);
    if (m_AnihilateDeadBodies && pawn && pawn->IsDead() && !pawn->IsPlayer()) doomed.push_back(pawn);
  }
  std::vector<IGSObject*> found;
  FindObjectsOfClasses(&found, lo, hi, sAnihilatedClassesList.c_str());
  for (IGSObject* object : found) {
    auto* model = dynamic_cast<ModelObject*>(object);
    if (!model || !IsObjectInside(model)) continue;
    bool excluded = false;
    // Exclusion compares object identity, so a null entry in aExclude matches nothing.
    for (ModelObject* kept : aExclude) excluded = excluded || kept == model;
    if (!excluded) doomed.push_back(model);
  }
  for (ModelObject* model : doomed) m_LastRemoved += AnihilateObject(model) ? 1 : 0;
}

// An inventory item that has an owner is left alone and reported as not removed, which keeps it
// out of m_LastRemoved.
bool ObjectsAnihilator::AnihilateObject(ModelObject* object) {
  auto* item = dynamic_cast<InvObject*>(object);
  if (item && item->repl_cOwner) return false;
  object->Disappear(nullptr);
  return true;
}

// Looks up each class name in the list and gathers its objects within the bounds. The result is
// emptied first, and false comes back only for a null result pointer; with no level it is true
// with nothing found. Names are not trimmed, so a space beside a semicolon becomes part of the
// name.
bool ObjectsAnihilator::FindObjectsOfClasses(std::vector<IGSObject*>* result, const vec3& minimum,
                                             const vec3& maximum, const char* classList) const {
  if (!result) return false;
  result->clear();
  ILevel* level = GetLevel();
  const std::string list = classList ? classList : "";
  size_t start = 0;
  while (level && start <= list.size()) {
    // For "Door;Lamp" the first name ends at 4 and the next starts at 5; no further semicolon is
    // found, so the end is the length, 9, and the start of 10 ends the loop. The start moves on
    // before the skip below, or an empty or unknown name would be read again forever.
    const size_t end = std::min(list.find(';', start), list.size());
    const std::string name = list.substr(start, end - start);
    start = end + 1;
    CRTTI* record = name.empty() ? nullptr : FindGameClass(name.c_str());
    if (!record) continue;
    for (IGSObject* object : level->FindObjectsInExtents(record, minimum, maximum)) {
      // An object can match two names, for instance a class and its base, and is listed once.
      if (std::find(result->begin(), result->end(), object) == result->end()) result->push_back(object);
    }
  }
  return true;
}

// Repeated calls with the same value do nothing, so there is at most one preview at a time. Its
// mesh name comes from OnCreate, and it takes the placement of the moment it is made; moving the
// owner afterwards does not move it here.
void ObjectsAnihilator::ShowVolume(bool show) {
  if (!show) {
    if (!m_PreviewModel) return;
    m_PreviewModel->DeactivateOnModule();
    if (g_pObjectManager) g_pObjectManager->DeleteObject(m_PreviewModel);
    m_PreviewModel = nullptr;
    return;
  }
  if (m_PreviewModel) return;
  m_PreviewModel = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, true, ""));
  if (!m_PreviewModel) return;
  m_PreviewModel->SetMeshName(editorMeshName.c_str());
  m_PreviewModel->LoadMesh();
  m_PreviewModel->EnableRendering(true);
  m_PreviewModel->ClearFlag(0x1);
  m_PreviewModel->SetWorldMatrix(GetWorldMatrix());
}

// Anything that is not a model is ignored. Adding the same object twice changes nothing, as the
// list is only searched for a match.
void ObjectsAnihilator::AddExclusion(IGSObject* object) {
  if (auto* model = dynamic_cast<ModelObject*>(object)) aExclude.push_back(model);
}

void ObjectsAnihilator::DescribeState(std::string& out) {
  char text[120];
  // A long class list is cut to fit the buffer.
  std::snprintf(text, sizeof text, "runs=%d removed=%d classes=%s", m_Runs, m_LastRemoved,
                sAnihilatedClassesList.c_str());
  out += text;
}

// ---- damaging object ----

void DamagingObject::RegisterFields() {
  RTTIFields<DamagingObject> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  constexpr const char* kEdit = "f:EDIT;e:EDIT;c:DamagingObject;";
  constexpr const char* kCheck = "f:EDIT;e:CHECKBOX;c:DamagingObject;";
  fields.Value<CRTTIFieldFloat>(&DamagingObject::fMinDamage, "fMinDamage", kEdit);
  fields.Value<CRTTIFieldFloat>(&DamagingObject::fMaxDamage, "fMaxDamage", kEdit);
  fields.Value<CRTTIFieldFloat>(&DamagingObject::fMinDamageSpeed, "fMinDamageSpeed", kEdit);
  fields.Value<CRTTIFieldFloat>(&DamagingObject::fMaxDamageSpeed, "fMaxDamageSpeed", kEdit);
  fields.Value<CRTTIFieldFloat>(&DamagingObject::fDamagingInterval, "fDamagingInterval", kEdit);
  fields.Value<CRTTIFieldBool>(&DamagingObject::m_RenderingEnabled, "m_RenderingEnabled", kCheck)
      .Compress<bool>(4, false, true, 2, kReceiverBool);
  fields.Value<CRTTIFieldBool>(&DamagingObject::m_EnabledOnStart, "m_EnabledOnStart", kCheck)
      .Compress<bool>(4, false, true, 2, kReceiverBool);
  fields.EnumValue<EDamageType>(&DamagingObject::cDamageType, "cDamageType", "f:EDIT;e:COMBO;c:DamagingObject;",
                                DamageTypeFieldValues());
}

void DamagingObject::OnCreate() {
  ModelObject::OnCreate();
  ChangePhysicsType(0);
  SetFlag(0x40 | 0x100000);
  EnableRendering(m_RenderingEnabled);
  if (m_EnabledOnStart) {
    Enable();
  } else {
    Disable();
  }
}

// Enable and Disable act only on a change of m_Enabled, so calling either twice does not repeat
// the module call. The 0x8 flag follows m_RenderingEnabled each time the object is enabled.
void DamagingObject::Enable() {
  if (m_Enabled) return;
  ActivateOnModule();
  m_Enabled = true;
  if (m_RenderingEnabled) {
    SetFlag(0x8);
  } else {
    ClearFlag(0x8);
  }
}

void DamagingObject::Disable() {
  if (!m_Enabled) return;
  DeactivateOnModule();
  m_Enabled = false;
}

// Maps the speed linearly onto the damage range and clamps it at both ends. With speeds 5 to 15
// and damage 10 to 50, an approach of 10 gives f = 0.5 and so 30, while 20 gives 50. If the speed
// range is empty or reversed, the division is skipped and the damage jumps from minimum to maximum
// just above fMinDamageSpeed.
float DamagingObject::DamageAtSpeed(float approach) const {
  const float span = fMaxDamageSpeed - fMinDamageSpeed;
  float f = span > 0.0f ? (approach - fMinDamageSpeed) / span : (approach > fMinDamageSpeed ? 1.0f : 0.0f);
  f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
  return fMinDamage + f * (fMaxDamage - fMinDamage);
}

// Records an impact of the player for DelayedDamage, with the cheap tests first. The reported
// speed is only a first sieve; the damage comes from the body's own velocity.
void DamagingObject::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                    int first, int second, int material, int third) {
  (void)second, (void)material, (void)third;
  // The player test also turns away a null object, which is why the lines below can use other
  // without checking it.
  if (!(std::fabs(speed) > fMinDamageSpeed) || !ReceiverIsPlayer(dynamic_cast<IGSObject*>(other))) return;
  const float now = static_cast<float>(GetTime());
  // The time must be strictly later, so even with an interval of 0 a second contact at the same
  // clock value is refused and does not replace the pending one.
  if (!(now > m_LastDamageTime + fDamagingInterval)) return;
  if (!other->HasPhysicsBind() || !other->OdePhysicsBind()->HasBody(0)) return;
  const vec3 v = other->OdePhysicsBind()->GetBodyLinearVelocity(0);
  // Positive when the body moves against the normal. With normal (0, 1, 0), a velocity of (0, -8,
  // 0) gives 8, while sliding along at (6, 0, 0) gives 0 and does no harm however fast it is.
  const float approach = -Dot(normal, v);
  if (!(approach > fMinDamageSpeed)) return;
  m_Victim = other;
  m_VictimId = dynamic_cast<IGSObject*>(other)->GetID();
  m_PendingDamage = DamageAtSpeed(approach);
  m_ContactPoint = position;
  m_ContactNormal = normal;
  m_ContactArgument = first;
  // Never inside the physics callback: the damage lands at the frame's end.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), &g_DamagingObjectDelayedDamageMethod));
  m_LastDamageTime = now;
}

// Deals the damage stored by OnODECollision. The victim is cleared before anything else, so a call
// with nothing pending returns early and one impact is not dealt twice.
void DamagingObject::DelayedDamage() {
  IControlObject* victim = m_Victim;
  m_Victim = nullptr;
  if (!victim || !IsLiveObjectRef(dynamic_cast<IGSObject*>(victim), m_VictimId)) return;
  victim->TakeDamage(m_PendingDamage, 0.0f, this, m_ContactPoint, m_ContactNormal, m_ContactArgument,
                     static_cast<int>(cDamageType));
}

// The enabled state follows the base data within the chunk, and Load has to read them in that
// order.
void DamagingObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_Enabled);
}

void DamagingObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  m_Enabled = chunk.GetChunk()->ReadBool();
}

void DamagingObject::PostLoad() {
  ModelObject::PostLoad();
  // The time of the last damage is not saved. Resetting it keeps a time from before the load from
  // holding back damage when the clock reads lower afterwards.
  m_LastDamageTime = -1.0f;
}

void DamagingObject::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof text, "enabled=%s last_damage=%.3f", m_Enabled ? "yes" : "no",
                static_cast<double>(m_LastDamageTime));
  out += text;
}
