/*
 * Sets up invisible shadow volumes and a switchable barrier, and answers point queries against the
 * volumes. Sphere and box run the common field creation first and then cache their geometry, which
 * the queries read instead of the object's current transform. The barrier keeps a flag in step
 * with its activation on the module; saving stores the flag, and the activation is replayed once
 * loading has finished.
 */
#include "games/RoriRUR/Game/Props/ShadowFields.h"

#include <cstdio>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<ShadowFieldObject> ShadowFieldObject::s_RTTI("ShadowFieldObject", ShadowFieldObject::kClassId,
                                                             &ShadowFieldObject::RegisterFields, &ModelObject::s_RTTI);
CRTTIGameScript<ShadowFieldSphere> ShadowFieldSphere::s_RTTI("ShadowFieldSphere", ShadowFieldSphere::kClassId,
                                                             &ShadowFieldSphere::RegisterFields,
                                                             &ShadowFieldObject::s_RTTI);
// Registers no fields of its own; the shadow strength comes from the parent's record.
CRTTIGameScript<ShadowFieldBox> ShadowFieldBox::s_RTTI("ShadowFieldBox", ShadowFieldBox::kClassId, &NoRTTIFields,
                                                       &ShadowFieldObject::s_RTTI);
CRTTIGameScript<ShadowBarrier> ShadowBarrier::s_RTTI("ShadowBarrier", ShadowBarrier::kClassId,
                                                     &ShadowBarrier::RegisterFields, &ModelObject::s_RTTI);

void ShadowFieldObject::RegisterFields() {
  RTTIFields<ShadowFieldObject> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&ShadowFieldObject::fShadowInfluence, "fShadowInfluence",
                                "f:EDIT;e:EDIT;c:ShadowFieldObject;");
}

void ShadowFieldSphere::RegisterFields() {
  RTTIFields<ShadowFieldSphere> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&ShadowFieldSphere::fShadowInfluenceMin, "fShadowInfluenceMin",
                                "f:EDIT;e:EDIT;c:ShadowFieldObject;d:Shadow value at sphere boundary;");
}

void ShadowBarrier::RegisterFields() {
  RTTIFields<ShadowBarrier> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Value<CRTTIFieldBool>(&ShadowBarrier::bEnabledOnStart, "bEnabledOnStart",
                               "f:EDIT;e:CHECKBOX;c:BARRIER;d:When true, barrier is active on start;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// ---- fields -------------------------------------------------------------------------

void ShadowFieldObject::OnCreate() {
  // The model's creation marks a movie's object and drops the physics.
  ModelObject::OnCreate();
  SetFlag(kCreateSetFlags);
  ClearFlag(kCreateClearedFlags);
  EnableRendering(false);
}

void ShadowFieldObject::OnCreateEditor() {
  EnableHierarchySerialization(false);
  // Clears the same bits as creation in the game, 0xB9001, plus 0x28. Rendering is not switched
  // off here as it is in OnCreate.
  ClearFlag(kEditorClearedFlags);
}

void ShadowFieldObject::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof text, "shadow=%.3f at its centre", GetShadowValue(GetWorldPosition()));
  out += text;
}

void ShadowFieldSphere::OnCreate() {
  ShadowFieldObject::OnCreate();
  m_Centre = GetWorldPosition();
  // Only the x scale counts as the radius, so uneven scaling does not make an ellipsoid. A scale
  // of 100 stores 10000.
  const float radius = GetLocalScale().x;
  m_RadiusSquared = radius * radius;
}

bool ShadowFieldSphere::IsInside(const vec3& point) const {
  const vec3 d = point - m_Centre;
  // Comparing squares avoids a square root. The test is strict, so a point exactly on the rim is
  // outside.
  return Dot(d, d) < m_RadiusSquared;
}

float ShadowFieldSphere::GetShadowValue(const vec3& point) const {
  const vec3 d = point - m_Centre;
  // With radius 100, centre value -0.3 and rim value 0, a point 50 units away has the ratio 2500 /
  // 10000 = 0.25 and gets 0.75 * -0.3 = -0.225. Nothing is clamped: at 200 units the ratio is 4
  // and the result is +0.9, so IsInside has to be asked separately.
  return fShadowInfluenceMin + (1.0f - Dot(d, d) / m_RadiusSquared) * (fShadowInfluence - fShadowInfluenceMin);
}

void ShadowFieldBox::OnCreate() {
  ShadowFieldObject::OnCreate();
  UpdateCorners();
}

void ShadowFieldBox::UpdateCorners() {
  // Kept in one place across calls, as the box's scratch scale always was.
  static vec3 scale;
  scale = GetLocalScale();
  const vec3 left = GetLeftVector() * (scale.x * 0.5f);
  const vec3 forward = GetForwardVector() * (scale.z * 0.5f);
  vec3 floor = GetWorldPosition();
  // The object's position is the middle of the box, so the floor lies half the height below it.
  floor.y -= scale.y * 0.5f;
  // Corners run front left, back left, back right, front right as 0 to 3. IsInside depends on this
  // winding, so the numbering cannot change alone.
  m_Corners[0] = floor + left + forward;
  m_Corners[1] = m_Corners[0] - forward * 2.0f;
  m_Corners[3] = m_Corners[0] - left * 2.0f;
  m_Corners[2] = m_Corners[3] - forward * 2.0f;
  m_Height = scale.y;
}

bool ShadowFieldBox::IsInside(const vec3& point) const {
  // The outline, walked 3 -> 0 -> 1 -> 2 -> 3: a point on an edge is outside.
  static constexpr int kLoop[5] = {3, 0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    const vec3& a = m_Corners[kLoop[i]];
    const vec3& b = m_Corners[kLoop[i + 1]];
    // The cross product in the ground plane must be positive for all four edges. With left as +x,
    // forward as +z and half sizes of 1, the edge from (-1, 1) to (1, 1) gives the centre 1 * 0 -
    // (-1) * 2 = 2, which passes. The negated comparison also rejects a NaN result.
    if (!((point.x - a.x) * (b.z - a.z) - (point.z - a.z) * (b.x - a.x) > 0.0f)) return false;
  }
  const float floor = m_Corners[0].y;
  // Both ends count as inside: a floor at 0 with height 200 accepts y from -100 to 200.
  return !(floor - point.y > kReachBelowFloor) && !(floor + m_Height < point.y);
}

// ---- barrier ------------------------------------------------------------------------

void ShadowBarrier::OnCreate() {
  ModelObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  EnableRendering(false);
  SetFlag(kCreateSetFlags);
  ClearFlag(kCreateClearedFlags);
  SetCollType(1);
  SetCollFlags(kCreateCollFlags);
  // The start state goes through Enable or Disable, not a plain assignment, so that the module
  // activation and m_Enabled agree from the beginning.
  if (bEnabledOnStart) {
    Enable();
  } else {
    Disable();
  }
  // Bits 0x1 and 0x8 are part of kCreateSetFlags (0x10000D), so they are set during the collision
  // setup and the first switch and are dropped only here. Clearing them earlier would change what
  // those calls see.
  ClearFlag(0x1);
  ClearFlag(0x8);
}

void ShadowBarrier::Enable() {
  ActivateOnModule();
  m_Enabled = true;
}

void ShadowBarrier::Disable() {
  DeactivateOnModule();
  m_Enabled = false;
}

void ShadowBarrier::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The base record goes in first and the flag after it; Load must read them in the same order.
  ModelObject::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_Enabled);
}

void ShadowBarrier::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A missing chunk reports id -1, so it also leaves here, before GetChunk is used.
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  m_Enabled = chunk.GetChunk()->ReadBool();
}

void ShadowBarrier::PostLoad() {
  ModelObject::PostLoad();
  // Load restores only the flag. Repeating the switch here brings the module activation into line
  // with it, overriding what bEnabledOnStart chose at creation.
  if (m_Enabled) {
    Enable();
  } else {
    Disable();
  }
}

void ShadowBarrier::DescribeState(std::string& out) { out += m_Enabled ? "enabled" : "disabled"; }
