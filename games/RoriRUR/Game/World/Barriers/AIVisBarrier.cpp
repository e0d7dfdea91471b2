/*
 * Keeps an upright box in world space and answers whether a point lies inside it. Creation sets
 * the object's flags and collision, applies the starting switch and caches the box's corners and
 * height. The point test reads that cache rather than the transform, so a barrier that is moved or
 * scaled needs its corners updated before the answers follow. Two separate switches, enabled and
 * active, must both be on for a point to count as inside, and both go into the save.
 */
#include "games/RoriRUR/Game/World/Barriers/AIVisBarrier.h"

#include <cstdio>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<AIVisBarrier> AIVisBarrier::s_RTTI("AIVisBarrier", AIVisBarrier::kClassId,
                                                   &AIVisBarrier::RegisterFields, &ModelObject::s_RTTI);
CRTTIGameScript<MinimapLocalizator> MinimapLocalizator::s_RTTI("MinimapLocalizator", MinimapLocalizator::kClassId,
                                                               &NoRTTIFields, &ModelObject::s_RTTI);

void AIVisBarrier::RegisterFields() {
  RTTIFields<AIVisBarrier> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Value<CRTTIFieldBool>(&AIVisBarrier::bEnabledOnStart, "bEnabledOnStart",
                               "f:EDIT;e:CHECKBOX;c:BARRIER;d:When true, barrier is active on start;")
      .Compress<bool>(4, false, true, 2, "bool");
}

AIVisBarrier::AIVisBarrier() { m_sMeshName = kMesh; }

void AIVisBarrier::OnCreate() {
  // The model's creation marks a movie's object and drops the physics.
  ModelObject::OnCreate();
  SetGSOFlags(1);
  SetFlag(0x40);
  EnableRendering(false);
  SetFlag(kCreateSetFlags);
  ClearFlag(kCreateClearedFlags);
  SetCollType(1);
  SetTraceCollType(5);
  SetCollFlags(kCreateCollFlags);
  if (bEnabledOnStart) {
    Enable();
  } else {
    Disable();
  }
  UpdateCorners();
  // Setting the member is enough here: kCreateSetFlags, 0x810000D, already contains kActiveFlag,
  // 0x8.
  m_Active = true;
}

void AIVisBarrier::OnCreateEditor() {
  EnableHierarchySerialization(false);
  ClearFlag(kEditorClearedFlags);
}

void AIVisBarrier::UpdateCorners() {
  // One unit of scale is 100 world units, so a scale of (2, 1, 4) gives a box 200 wide, 100 high
  // and 400 deep, with half extents of 100 and 200. Corner 0 is left-forward, 1 left-back, 2
  // right-back and 3 right-forward. IsInside relies on this numbering for the direction of its
  // walk.
  const vec3 scale = GetLocalScale() * kUnitsPerScale;
  const vec3 left = GetLeftVector() * (scale.x * 0.5f);
  const vec3 forward = GetForwardVector() * (scale.z * 0.5f);
  // The box rises from where it stands.
  const vec3 floor = GetWorldPosition();
  m_Corners[0] = floor + left + forward;
  m_Corners[1] = m_Corners[0] - forward * 2.0f;
  m_Corners[3] = m_Corners[0] - left * 2.0f;
  m_Corners[2] = m_Corners[3] - forward * 2.0f;
  m_Height = scale.y;
}

bool AIVisBarrier::IsInside(const vec3& point) const {
  if (!m_Active || !m_Enabled) return false;
  // The outline, walked 3 -> 0 -> 1 -> 2 -> 3: a point on an edge is outside.
  static constexpr int kLoop[5] = {3, 0, 1, 2, 3};
  // Each edge must have the point on its inner side, by the sign of a cross product in the XZ
  // plane. With corners 3 at (-1, 1) and 0 at (1, 1), the point (0, 0) gives 1 * 0 - (-1) * 2 = 2,
  // which passes; (0, 2) gives -2 and fails. Walking the corners the other way round would flip
  // every sign.
  for (int i = 0; i < 4; ++i) {
    const vec3& a = m_Corners[kLoop[i]];
    const vec3& b = m_Corners[kLoop[i + 1]];
    if (!((point.x - a.x) * (b.z - a.z) - (point.z - a.z) * (b.x - a.x) > 0.0f)) return false;
  }
  const float floor = m_Corners[0].y;
  // Unlike the outline, the vertical limits are inclusive. With the floor at 0 and a height of
  // 100, y from -100 to 100 is inside.
  return !(floor - point.y > kReachBelowFloor) && !(floor + m_Height < point.y);
}

void AIVisBarrier::SetActive(bool active) {
  m_Active = active;
  if (active) {
    SetFlag(kActiveFlag);
  } else {
    ClearFlag(kActiveFlag);
  }
}

void AIVisBarrier::Enable() {
  ActivateOnModule();
  m_Enabled = true;
}

void AIVisBarrier::Disable() {
  DeactivateOnModule();
  m_Enabled = false;
}

void AIVisBarrier::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  // Load reads these two values in the same order.
  chunk.GetChunk()->WriteBool(m_Enabled);
  chunk.GetChunk()->WriteBool(m_Active);
}

void AIVisBarrier::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  m_Enabled = chunk.GetChunk()->ReadBool();
  m_Active = chunk.GetChunk()->ReadBool();
}

// Load restores the bare flag; going through Enable or Disable brings the module activation into
// line with it.
void AIVisBarrier::PostLoad() {
  ModelObject::PostLoad();
  if (m_Enabled) {
    Enable();
  } else {
    Disable();
  }
}

void AIVisBarrier::DescribeState(std::string& out) {
  char text[128];
  std::snprintf(text, sizeof text, "enabled=%s active=%s height=%.0f", m_Enabled ? "yes" : "no",
                m_Active ? "yes" : "no", static_cast<double>(m_Height));
  out += text;
}
