/*
 * Registers the conditions on placed objects and evaluates them. Apart from the visibility pair,
 * the tests work out their answer afresh from the objects on each call. The pair shares one
 * mechanism: OnCreate starts a timer, Track stamps the times of the last seen and unseen check and
 * derives a result, and Test returns that result, or asks IsVisibleNow directly when fInterval is
 * 0. The stamps go through Save and Load, and PostLoad starts the timer again. Tests that need an
 * object's position take it from MeshCentre.
 */
#include "scripting/LevelScript/Control/ObjectStateConditions.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/Sensor.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

namespace {

constexpr const char* kTracking = "f:EDIT;e:BROWSE_OBJECT;d:Tracking object;";
constexpr const char* kTargetsList = "f:EDIT;e:EXPANDABLE;d:List of targets for checking multiple objects state;";

// Registers one object pointer with the compression settings that the single references in this
// file share. The word template before Pointer and Compress is required because the type of fields
// depends on Owner.
template <typename Owner, typename T>
void ObjectReference(RTTIFields<Owner>& fields, T* Owner::*member, CRTTI& target, const char* name, const char* descriptor) {
  fields.template Pointer<T>(member, target, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}

// Gives the sphere around the object's world box: the middle of the box and half its diagonal. For
// a box from (0, 0, 0) to (2, 4, 4) the centre is (1, 2, 2), the diagonal 6 and the radius 3.
void MeshCentre(const IControlObject& object, vec3& centre, float& radius) {
  vec3 low, high;
  object.GetMeshExtentsInWorld(low, high);
  centre = vec3((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
  radius = (high - low).Length() * 0.5f;
}

}  // namespace

// ---- cnd_ObjectVisibleByPlayer, cnd_ObjectVisibleByAI ----

CRTTIGameScript<cnd_ObjectVisibleByPlayer> cnd_ObjectVisibleByPlayer::s_RTTI(
    "cnd_ObjectVisibleByPlayer", cnd_ObjectVisibleByPlayer::kClassId, &cnd_ObjectVisibleByPlayer::RegisterFields,
    &Condition::s_RTTI);
// The RTTI parent is cnd_ObjectVisibleByPlayer, which already registers the target, the intervals
// and the type; RegisterFields below adds just the AI and its range.
CRTTIGameScript<cnd_ObjectVisibleByAI> cnd_ObjectVisibleByAI::s_RTTI("cnd_ObjectVisibleByAI",
                                                                     cnd_ObjectVisibleByAI::kClassId,
                                                                     &cnd_ObjectVisibleByAI::RegisterFields,
                                                                     &cnd_ObjectVisibleByPlayer::s_RTTI);
// The timer calls Track through this object. It is bound to the base class but serves the AI
// variant too, since Track asks the virtual IsVisibleNow.
const CRTTIVoidMethod g_VisibleTrackMethod(&cnd_ObjectVisibleByPlayer::s_RTTI, "Track",
                                           &ScriptMethod<cnd_ObjectVisibleByPlayer, &cnd_ObjectVisibleByPlayer::Track>);

void cnd_ObjectVisibleByPlayer::RegisterFields() {
  RTTIFields<cnd_ObjectVisibleByPlayer> fields(s_RTTI);
  ObjectReference(fields, &cnd_ObjectVisibleByPlayer::cTarget, ControlObject::s_RTTI, "cTarget", kTracking);
  fields.Value<CRTTIFieldFloat>(
      &cnd_ObjectVisibleByPlayer::fInterval, "fInterval",
      "f:EDIT;d:Amount of time that is used according to m_Type to determine if condition is true;");
  fields.Value<CRTTIFieldFloat>(&cnd_ObjectVisibleByPlayer::m_CheckInterval, "m_CheckInterval",
                                "f:EDIT;d:Interval between state checks;");
  fields.EnumValue<TYPE>(
      &cnd_ObjectVisibleByPlayer::m_Type, "m_Type",
      "f:EDIT;d:Type of condition - if during the fInterval player should look at object: ;",
      {{1, "cnd_ObjectVisibleByPlayer::LOOK_WHOLE_TIME", "Whole time"},
       {0, "cnd_ObjectVisibleByPlayer::LOOK_ONCE", "At least once"}});
}

void cnd_ObjectVisibleByAI::RegisterFields() {
  RTTIFields<cnd_ObjectVisibleByAI> fields(s_RTTI);
  ObjectReference(fields, &cnd_ObjectVisibleByAI::cLookingAI, INewAI::s_RTTI, "cLookingAI",
            "f:EDIT;e:BROWSE_OBJECT;d:AI that is looking;");
  fields.Value<CRTTIFieldFloat>(&cnd_ObjectVisibleByAI::fRange, "fRange",
                                "f:EDIT;d:Sight range. When negative original sight range is taken.;");
}

cnd_ObjectVisibleByPlayer::cnd_ObjectVisibleByPlayer() { SetMarks(SaveMarks::kSaveable); }

void cnd_ObjectVisibleByPlayer::OnCreate() {
  Condition::OnCreate();
  // Set before tracking starts, because the player's IsVisibleNow answers false without the
  // module.
  m_Module = dynamic_cast<BrimelModule*>(GetLevel());
  StartTracking();
}

void cnd_ObjectVisibleByPlayer::StartTracking() {
  // An interval of exactly 0 means no history is wanted: no timer runs and Test looks for itself.
  m_Tracking = fInterval != 0.0f;
  if (m_Tracking) CallMethodEvery(&g_VisibleTrackMethod, m_CheckInterval, 0.0f);
}

void cnd_ObjectVisibleByPlayer::Track() {
  const auto now = static_cast<float>(GetLevel() ? GetLevel()->GetTime() : GetTime());
  // Each check moves one of the two stamps to now, and this must come before the result is derived
  // from them.
  if (IsVisibleNow()) {
    m_LastSeenTime = now;
  } else {
    m_LastUnseenTime = now;
  }
  if (m_Type == TYPE::LOOK_WHOLE_TIME) {
    // With fInterval 2 and a last unseen check at 10, a check at 11.5 gives 1.5 and false, one at
    // 12 gives 2 and true. A check that finds the object unseen makes the difference 0, which
    // restarts the wait. A glance away between two checks goes unnoticed.
    m_TrackResult = now - m_LastUnseenTime >= fInterval;
  } else {
    // The window reaches back fInterval from now and includes its edge: last seen at 10 with
    // fInterval 2, a check at 12 is true, one at 12.5 is false.
    m_TrackResult = now - fInterval <= m_LastSeenTime;
  }
}

// With an interval the answer is that of the last timed check, not of this moment. In a new
// condition it is false until the first check has run.
bool cnd_ObjectVisibleByPlayer::Test() { return fInterval == 0.0f ? IsVisibleNow() : m_TrackResult; }

bool cnd_ObjectVisibleByPlayer::IsVisibleNow() {
  if (!cTarget || !m_Module) return false;
  const auto* player = dynamic_cast<const Pawn*>(m_Module->GetPlayer());
  if (!player) return false;
  const auto* look = dynamic_cast<const IPlayerLookTarget*>(player->GetPlayerInterface());
  return look && look->GetLookTarget() == static_cast<IGSObject*>(cTarget);
}

void cnd_ObjectVisibleByPlayer::Save(ISaveFile* file) {
  Condition::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* data = chunk.GetChunk();
  // The order and types written here are the format: float, bool, bool, float. Load reads them
  // back one after another, so a change has to be made in both.
  data->WriteFloat(m_LastUnseenTime);
  data->WriteBool(m_Tracking);
  data->WriteBool(m_TrackResult);
  data->WriteFloat(m_LastSeenTime);
}

void cnd_ObjectVisibleByPlayer::Load(ISaveFile* file) {
  Condition::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the members as they are instead of reading foreign data into
  // them.
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* data = chunk.GetChunk();
  m_LastUnseenTime = data->ReadFloat();
  m_Tracking = data->ReadBool();
  m_TrackResult = data->ReadBool();
  m_LastSeenTime = data->ReadFloat();
}

void cnd_ObjectVisibleByPlayer::PostLoad() {
  // The timer of the level that was saved is gone; a fresh one takes over
  // from the saved times.
  DisableCallMethods();
  // Sets m_Tracking again from fInterval, so the loaded flag does not decide whether a timer runs.
  StartTracking();
}

bool cnd_ObjectVisibleByAI::IsVisibleNow() {
  if (!cLookingAI || !cTarget) return false;
  IAIController* controller = cLookingAI->GetAIController();
  // fRange goes to the controller as it is, negative values included. Unlike the base version,
  // this one needs neither the module nor the player.
  return controller && controller->CanSee(cTarget, fRange);
}

// ---- cnd_IsObjectInFrustum ----

CRTTIGameScript<cnd_IsObjectInFrustum> cnd_IsObjectInFrustum::s_RTTI("cnd_IsObjectInFrustum",
                                                                     cnd_IsObjectInFrustum::kClassId,
                                                                     &cnd_IsObjectInFrustum::RegisterFields,
                                                                     &Condition::s_RTTI);

void cnd_IsObjectInFrustum::RegisterFields() {
  RTTIFields<cnd_IsObjectInFrustum> fields(s_RTTI);
  ObjectReference(fields, &cnd_IsObjectInFrustum::cTarget, ControlObject::s_RTTI, "cTarget", kTracking);
  fields.Value<CRTTIFieldFloat>(&cnd_IsObjectInFrustum::fRange, "fRange",
                                "f:EDIT;d:Range of frustum. When negative original frustum size is taken.;");
}

bool cnd_IsObjectInFrustum::Test() {
  if (!cTarget) return false;
  auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  const auto* cameras = module ? dynamic_cast<const IActiveCameraSource*>(module->GetCamerasManager()) : nullptr;
  IBaseCamera* camera = cameras ? cameras->GetActiveBaseCamera() : nullptr;
  if (!camera) return false;
  const float farClip = camera->GetFarClip();
  // Zero counts like a negative range and leaves the camera's own far clip in place.
  if (fRange > 0.0f) camera->SetClipFar(fRange);
  vec3 centre;
  float radius = 0.0f;
  MeshCentre(*cTarget, centre, radius);
  const bool inside = camera->IsInFrustum(centre, radius);
  // The far clip belongs to the live camera, so the change has to be undone on each path: an early
  // return between the two calls would leave the camera with the short range.
  if (fRange > 0.0f) camera->SetClipFar(farClip);
  return inside;
}

// ---- cnd_Sensor ----

CRTTIGameScript<cnd_Sensor> cnd_Sensor::s_RTTI("cnd_Sensor", cnd_Sensor::kClassId, &cnd_Sensor::RegisterFields,
                                               &Condition::s_RTTI);

void cnd_Sensor::RegisterFields() {
  RTTIFields<cnd_Sensor> fields(s_RTTI);
  ObjectReference(fields, &cnd_Sensor::cTarget, IEnterLeave::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;");
  fields.EnumValue<ESensorCondition>(&cnd_Sensor::cType, "cType", "f:EDIT;",
                                     {{1, "ESensorCondition::_ENTER", ""}, {2, "ESensorCondition::_LEAVE", ""}});
}

bool cnd_Sensor::Test() {
  if (!cTarget) return false;
  if (cType == ESensorCondition::_ENTER) return cTarget->HasEntered();
  if (cType == ESensorCondition::_LEAVE) return cTarget->HasLeft();
  return false;
}

// ---- cnd_IsAttachedTo ----

CRTTIGameScript<cnd_IsAttachedTo> cnd_IsAttachedTo::s_RTTI("cnd_IsAttachedTo", cnd_IsAttachedTo::kClassId,
                                                           &cnd_IsAttachedTo::RegisterFields, &Condition::s_RTTI);

void cnd_IsAttachedTo::RegisterFields() {
  RTTIFields<cnd_IsAttachedTo> fields(s_RTTI);
  ObjectReference(fields, &cnd_IsAttachedTo::cTarget, ControlObject::s_RTTI, "cTarget",
            "f:EDIT;e:BROWSE_OBJECT;d:Child object;");
  ObjectReference(fields, &cnd_IsAttachedTo::cParent, ControlObject::s_RTTI, "cParent",
            "f:EDIT;e:BROWSE_OBJECT;d:Parent object;");
  fields.Value<CRTTIFieldBool>(&cnd_IsAttachedTo::bDirectRelationOnly, "bDirectRelationOnly",
                               "f:EDIT;d:Condition is true only when cParent is direct parent of cTarget;")
      .Compress<bool>(4, false, true, 2, "bool");
}

bool cnd_IsAttachedTo::Test() {
  if (!cParent || !cTarget) return false;
  const IControlObject* parent = cParent;
  // Looks one step up and no further. With a wheel on a cart on a wagon, wheel against wagon is
  // false here but true in the walk below, at its second step.
  if (bDirectRelationOnly) return cTarget->GetParent() == parent;
  // A parent outside the game's control objects (an engine-only node) ends
  // the walk: what hangs above it is not the script's hierarchy.
  for (auto* up = dynamic_cast<ControlObject*>(cTarget->GetParent()); up;
       up = dynamic_cast<ControlObject*>(up->GetParent())) {
    // The walk starts at the parent, so an object does not count as attached to itself.
    if (up == cParent) return true;
  }
  return false;
}

// ---- cnd_ObjectsHealth ----

CRTTIGameScript<cnd_ObjectsHealth> cnd_ObjectsHealth::s_RTTI("cnd_ObjectsHealth", cnd_ObjectsHealth::kClassId,
                                                             &cnd_ObjectsHealth::RegisterFields, &Condition::s_RTTI);

void cnd_ObjectsHealth::RegisterFields() {
  RTTIFields<cnd_ObjectsHealth> fields(s_RTTI);
  ObjectReference(fields, &cnd_ObjectsHealth::cTarget, Actor::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;");
  fields.Value<CRTTIFieldFloat>(&cnd_ObjectsHealth::fHealthLevel, "fHealthLevel", "f:EDIT;");
  fields.EnumValue<ERelation>(
      &cnd_ObjectsHealth::cRelation, "cRelation", "f:EDIT;",
      {{3, "ERelation::_EQUAL", ""}, {2, "ERelation::_GREATER", ""}, {1, "ERelation::_LESS", ""}});
  fields.Value<CRTTIFieldFloat>(&cnd_ObjectsHealth::fEqualityEpsilon, "fEqualityEpsilon", "f:EDIT;");
}

bool cnd_ObjectsHealth::Test() {
  if (!cTarget) return false;
  const float health = cTarget->fHealth;
  switch (cRelation) {
    // The relation describes the health, not the level: with fHealthLevel 50 and health 30, _LESS
    // holds because 50 > 30. Both this and _GREATER are false at exactly 50.
    case ERelation::_LESS: return fHealthLevel > health;
    case ERelation::_GREATER: return fHealthLevel < health;
    // The bound is strict, so an epsilon of 0 matches nothing, not even equal numbers.
    case ERelation::_EQUAL: return std::fabs(health - fHealthLevel) < fEqualityEpsilon;
  }
  return false;
}

// ---- cnd_PercentDestroyed, cnd_IsDead ----

CRTTIGameScript<cnd_PercentDestroyed> cnd_PercentDestroyed::s_RTTI("cnd_PercentDestroyed",
                                                                   cnd_PercentDestroyed::kClassId,
                                                                   &cnd_PercentDestroyed::RegisterFields,
                                                                   &Condition::s_RTTI);
CRTTIGameScript<cnd_IsDead> cnd_IsDead::s_RTTI("cnd_IsDead", cnd_IsDead::kClassId, &cnd_IsDead::RegisterFields,
                                               &Condition::s_RTTI);

void cnd_PercentDestroyed::RegisterFields() {
  RTTIFields<cnd_PercentDestroyed> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&cnd_PercentDestroyed::fPercent, "fPercent", "f:EDIT;d:Percent [%] of dead objects;");
  fields.Pointers<qrv::vector<IObjCount*>, IObjCount>(&cnd_PercentDestroyed::aTargets, IObjCount::s_RTTI, "aTargets",
                                                     kTargetsList);
}

bool cnd_PercentDestroyed::Test() {
  // Nothing to destroy counts as done. A list of null entries alone ends the same way below, as 0
  // >= 0.
  if (aTargets.empty()) return true;
  int total = 0;
  int destroyed = 0;
  for (const IObjCount* target : aTargets) {
    if (!target) continue;
    // One target reports a count of its own, so the share is taken over the summed counts and not
    // over the number of entries.
    total += target->GetCount();
    destroyed += target->GetDeadCount();
  }
  // The clamp writes back into the field, so an out-of-range value stays corrected after the test.
  fPercent = std::clamp(fPercent, 0.0f, 100.0f);
  // With 10 objects and 25 percent the limit is 2.5: two dead are too few, three are enough.
  return static_cast<float>(destroyed) >= static_cast<float>(total) * fPercent * 0.01f;
}

void cnd_IsDead::RegisterFields() {
  RTTIFields<cnd_IsDead> fields(s_RTTI);
  ObjectReference(fields, &cnd_IsDead::cTarget, IFreezable::s_RTTI, "cTarget",
            "f:EDIT;e:BROWSE_OBJECT;d:Conditions target object;");
  fields.Pointers<qrv::vector<IFreezable*>, IFreezable>(&cnd_IsDead::aTargets, IFreezable::s_RTTI, "aTargets",
                                                       kTargetsList);
}

bool cnd_IsDead::Test() {
  // Null counts as dead here and null entries are passed over below, so a condition without
  // targets is true. A single target that is not dead makes the whole result false.
  bool dead = !cTarget || cTarget->IsDead();
  for (const IFreezable* target : aTargets) {
    if (target) dead = dead && target->IsDead();
  }
  return dead;
}

// ---- cnd_NearFire ----

CRTTIGameScript<cnd_NearFire> cnd_NearFire::s_RTTI("cnd_NearFire", cnd_NearFire::kClassId,
                                                   &cnd_NearFire::RegisterFields, &Condition::s_RTTI);

void cnd_NearFire::RegisterFields() {
  RTTIFields<cnd_NearFire> fields(s_RTTI);
  ObjectReference(fields, &cnd_NearFire::cObject, ModelObject::s_RTTI, "cObject",
            "f:EDIT;e:BROWSE_OBJECT;d:Is this object close to a fire;");
  fields.Value<CRTTIFieldFloat>(&cnd_NearFire::fRadius, "fRadius",
                                "f:EDIT;e:BROWSE_OBJECT;d:Radius of fireemitter check;");
}

bool cnd_NearFire::Test() {
  if (!cObject || !GetLevel()) return false;
  if (const auto* module = dynamic_cast<const IGameModeModule*>(GetLevel())) {
    // The gate applies only where the module has a game mode; without one the search goes ahead.
    if (const GameMode* mode = module->GetGameMode(); mode && mode->m_FireCheckGate == 0) return false;
  }
  const CRTTI* fires = FindGameClass(kFireClass);
  if (!fires) return false;
  vec3 centre;
  float radius = 0.0f;
  MeshCentre(*cObject, centre, radius);
  // The distance is taken from the middle of the mesh, so for a big object fRadius has to cover
  // its half size as well to reach a fire at its edge.
  for (IGSObject* found : GetLevel()->FindObjectsInRadius(fires, centre, fRadius)) {
    const auto* fire = dynamic_cast<const IFireEmitter*>(found);
    // An emitter in range that is not burning does not count, and the search stops at the first
    // one that burns.
    if (fire && fire->IsBurning()) return true;
  }
  return false;
}
