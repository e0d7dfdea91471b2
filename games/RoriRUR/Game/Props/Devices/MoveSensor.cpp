/*
 * Detects fast pawns around a sensor and switches on the objects linked to it, among which may be
 * an alarm that passes the signal on. A repeating timer runs Check, which takes one candidate from
 * FindCandidate, tests it against the cone and, if asked, against three rays, and then turns on
 * the controlled objects that are still off. The radius comes from the sensor's scale, so
 * UpdateRadius has to run again when the scale is edited. AlarmSystem keeps its own on flag and
 * guards against being re-entered while it pushes its state.
 */
#include "games/RoriRUR/Game/Props/Devices/MoveSensor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "scripting/LevelScript/Instants/PhysicsInstants.h"

namespace {

float SpeedOf(const IGSObject* pawn) {
  const auto* target = dynamic_cast<const IChaseTarget*>(pawn);
  // An object that can't report a chase velocity, or a null one, counts as standing still and so
  // is not picked.
  if (!target) return 0.0f;
  vec3 velocity;
  target->GetChaseVelocity(velocity);
  return velocity.Length();
}

}  // namespace

// ---- MoveSensor ----

CRTTIGameScript<MoveSensor> MoveSensor::s_RTTI("MoveSensor", MoveSensor::kClassId, &MoveSensor::RegisterFields,
                                               &EditorRenderableObject::s_RTTI);

const CRTTIVoidMethod g_MoveSensorCheckMethod(&MoveSensor::s_RTTI, "Check", &ScriptMethod<MoveSensor, &MoveSensor::Check>);

void MoveSensor::RegisterFields() {
  RTTIFields<MoveSensor> fields(s_RTTI);
  fields.Interface(ISwitchable::s_RTTI);
  fields.Pointers<qrv::vector<Pawn*>, Pawn>(&MoveSensor::m_PawnsToCheck, Pawn::s_RTTI, "m_PawnsToCheck",
                                            "f:EDIT;e:EXPANDABLE;c:MOVESENSOR;");
  fields.Pointers<SwitchableList, ISwitchable>(&MoveSensor::m_ControlledObjects, ISwitchable::s_RTTI,
                                               "m_ControlledObjects", "f:EDIT;e:EXPANDABLE;c:MOVESENSOR;");
  fields.Value<CRTTIFieldFloat>(&MoveSensor::m_CheckInterval, "m_CheckInterval", "f:EDIT;d:Check interval;");
  fields.Value<CRTTIFieldFloat>(&MoveSensor::m_Angle, "m_Angle", "f:EDIT;d:Detection angle;");
  fields.Value<CRTTIFieldBool>(&MoveSensor::m_TracePawn, "m_TracePawn",
                               "f:EDIT;d:When set to true sensor will trace target and send signals only when target "
                               "is 'visible';")
      .Compress<bool>(4, false, true, 2, "bool");
}

MoveSensor::MoveSensor() { editorMeshName = qrv::string("Move_sensor_sphere.MSH"); }

void MoveSensor::UpdateRadius() {
  const vec3 scale = GetLocalScale();
  // The scale is read as a diameter and the largest axis wins: a scale of 400, 600, 500 gives a
  // radius of 300, so a stretched sensor still watches a full sphere.
  m_Radius = std::max({scale.x, scale.y, scale.z}) * 0.5f;
}

void MoveSensor::OnCreate() {
  EditorRenderableObject::OnCreate();
  // An interval of nothing would check every frame; the level file means the default then.
  const float interval = m_CheckInterval > 0.0f ? m_CheckInterval : 0.2f;
  CallMethodEvery(&g_MoveSensorCheckMethod, interval, interval);
  UpdateRadius();
  SetMarks(SaveMarks::kSaveable);
}

void MoveSensor::OnUpdateEditorAttributes() {
  EditorRenderableObject::OnUpdateEditorAttributes();
  UpdateRadius();
}

bool MoveSensor::IsInCone(const vec3& direction) const {
  const vec3 forward = GetForwardVector();
  // The cone opens along the negated forward vector. The clamp is needed because rounding can push
  // the product of two unit vectors slightly past 1, where acos gives no number.
  const float cosine = std::clamp(-Dot(forward, direction), -1.0f, 1.0f);
  // m_Angle is the full opening, so half of it is compared: with 90, a pawn 40 degrees off the
  // axis is inside and one 50 degrees off is not.
  return std::acos(cosine) * 57.29578f < m_Angle * 0.5f;
}

IControlObject* MoveSensor::FindCandidate() const {
  const vec3 centre = GetWorldPosition();
  // An empty list means that pawns of the whole level are considered; a filled one limits the
  // search to its entries. Either way the first one found that is fast enough is returned, and
  // Check tests that one alone.
  if (m_PawnsToCheck.empty()) {
    const ILevel* level = GetLevel();
    if (!level) return nullptr;
    for (IGSObject* found : level->FindObjectsInRadius(&Pawn::s_RTTI, centre, m_Radius)) {
      if (SpeedOf(found) > kMinSpeed) return dynamic_cast<IControlObject*>(found);
    }
    return nullptr;
  }
  for (Pawn* pawn : m_PawnsToCheck) {
    // The distance is taken to the pawn's position, not to its outline. Empty slots in the list
    // are passed over.
    if (!pawn || (pawn->GetWorldPosition() - centre).Length() > m_Radius) continue;
    if (SpeedOf(pawn) > kMinSpeed) return pawn;
  }
  return nullptr;
}

void MoveSensor::Check() {
  IControlObject* pawn = FindCandidate();
  if (!pawn) return;
  vec3 direction = pawn->GetWorldPosition() - GetWorldPosition();
  direction.Normalize();
  if (!IsInCone(direction)) return;
  if (m_TracePawn && !IsPawnVisible(pawn)) return;
  ++m_Detections;
  for (ISwitchable* object : m_ControlledObjects) {
    if (!object) continue;
    // The sensor turns itself on inside the loop, so with no object linked it stays off even
    // though the detection is counted.
    if (!IsTurnedOn()) TurnOn();
    // Objects already on are left alone, so a pawn that keeps moving in view does not trigger them
    // again at each check.
    if (!object->IsTurnedOn()) object->TurnOn();
  }
}

bool MoveSensor::IsPawnVisible(IControlObject* pawn) {
  ILevel* level = GetLevel();
  if (!level || !pawn) return false;
  constexpr uint32_t kFlags = kTraceControlObjects | kTraceStatic;
  const vec3 from = GetWorldPosition();
  vec3 to = pawn->GetWorldPosition();
  SCollision hit;
  // Our traces of every kind meet the same geometry, the pawn's own among
  // it: a ray that ended in the pawn would always find it in the way, so
  // each ray looks past the pawn it is aimed at.
  const bool first = level->Raytrace(17, &hit, from, to, kFlags, pawn, 0, 0);
  to = pawn->GetWorldPosition();
  const bool second = level->Raytrace(4, &hit, from, to, kFlags, pawn, 0, 0);
  // The tree still counts as blocking the view in this check, since the result of this ray is
  // already taken. Activation can only matter to later checks.
  if (second && hit.simpleObjectId != 0) {
    // A tree in the way may be a live nature object once touched.
    auto* module = dynamic_cast<BrimelModule*>(level);
    // In a level that is not a BrimelModule the cast gives null, and so does the nature lookup,
    // which skips the activation.
    if (auto* nature = dynamic_cast<INatureTreeActivation*>(module ? module->GetNature() : nullptr)) {
      nature->ActivateSimpleObject(hit.simpleObjectId, this);
    }
  }
  to = pawn->GetWorldPosition();
  const bool third = level->Raytrace(2, nullptr, from, to, kFlags, pawn, 0, 0);
  // The pawn is seen only if none of the three rays was blocked.
  return !first && !second && !third;
}

void MoveSensor::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ControlObject::Save(&chunk);
  // Load must read in this same order, the base part first and then the flag. The radius is not
  // written, as OnCreate works it out from the scale.
  chunk.GetChunk()->WriteBool(m_On);
}

void MoveSensor::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread and the sensor keeps its present state.
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  m_On = chunk.GetChunk()->ReadBool();
}

void MoveSensor::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof text, "%s radius=%.1f angle=%.1f detections=%d", m_On ? "on" : "off", m_Radius, m_Angle,
                m_Detections);
  out += text;
}

// ---- AlarmSystem ----

CRTTIGameScript<AlarmSystem> AlarmSystem::s_RTTI("AlarmSystem", AlarmSystem::kClassId, &AlarmSystem::RegisterFields,
                                                 &ModelObject::s_RTTI);

void AlarmSystem::RegisterFields() {
  RTTIFields<AlarmSystem> fields(s_RTTI);
  fields.Interface(ISwitchable::s_RTTI);
  fields.Pointers<qrv::vector<MoveSensor*>, MoveSensor>(&AlarmSystem::m_Sensors, MoveSensor::s_RTTI, "m_Sensors",
                                                        "f:EDIT;e:EXPANDABLE;c:SWITCHONOFF;");
  fields.Pointers<SwitchableList, ISwitchable>(&AlarmSystem::m_ControlledObjects, ISwitchable::s_RTTI,
                                               "m_ControlledObjects", "f:EDIT;e:EXPANDABLE;c:SWITCHONOFF;");
}

void AlarmSystem::PushState() { devices::PushState(m_On, nullptr, m_ControlledObjects); }

void AlarmSystem::TurnOn() {
  // Set before the guard, so PushState hands on the new state and a nested call already finds the
  // alarm on.
  m_On = true;
  // Two alarms wired to each other would set each other off for ever.
  if (m_Pushing) return;
  // If alarm 1 pushes to alarm 2 and that one pushes back, the second TurnOn of alarm 1 returns at
  // the test above. The flag is lowered afterwards, so a later separate call pushes again.
  m_Pushing = true;
  PushState();
  m_Pushing = false;
}

void AlarmSystem::DescribeState(std::string& out) { out += m_On ? "ringing" : "quiet"; }
