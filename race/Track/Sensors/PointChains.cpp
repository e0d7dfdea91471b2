/*
 * Links track points into chains and draws them in the level editor. The editor's add, copy and
 * delete events rewire the links, and each changed link field is marked for saving. Force points
 * hold a list of successors and no way back, while bend points hold one next and one previous.
 * Drawing returns at once outside the editor; inside it, each link appears as two side lines set
 * apart by the point's width. The manager gathers the level's force points into one list when it
 * is created.
 */
#include "race/Track/Sensors/PointChains.h"

#include <algorithm>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "platform/engine/level/level.h"

namespace {

// With no game object the answer is no, so the drawing code is skipped.
bool InEditor() { return g_pGame && g_pGame->IsGameInEditor(); }

// The horizontal unit perpendicular of the way from one point to another;
// zero when they stand one above the other.
vec3 FlatPerpendicular(const vec3& from, const vec3& to) {
  // The cross product with the up axis drops the height difference: a way of (3, 7, 4) gives (4,
  // 0, -3), which normalizes to (0.8, 0, -0.6). For a vertical way the length is about zero, and
  // the threshold avoids using a meaningless direction.
  vec3 side = Cross(vec3(0.0f, 1.0f, 0.0f), to - from);
  side.y = 0.0f;
  return side.Normalize() > 1e-6f ? side : vec3();
}

}  // namespace

// ---- AdditionalForcePoint ----

CRTTIGameScript<AdditionalForcePoint> AdditionalForcePoint::s_RTTI("AdditionalForcePoint",
                                                                   AdditionalForcePoint::kClassId,
                                                                   &AdditionalForcePoint::RegisterFields,
                                                                   &EditorRenderableObject::s_RTTI);

void AdditionalForcePoint::RegisterFields() {
  using Self = AdditionalForcePoint;
  RTTIFields<Self> fields(s_RTTI);
  fields.Pointers<qrv::vector<Self*>, Self>(&Self::m_Next, s_RTTI, "m_Next",
                                            "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:AdditionalForcePoint;d:Nexts list;");
  fields.Value<CRTTIFieldVec3>(&Self::m_Force, "m_Force", "f:EDIT;d:Force;");
  fields.Value<CRTTIFieldFloat>(&Self::m_Width, "m_Width", "f:EDIT;d:Width;");
}

AdditionalForcePoint::AdditionalForcePoint() { editorMeshName = "trackpoint.msh"; }

void AdditionalForcePoint::OnEditorObjectAdd(IGSObject* added, bool flag) {
  (void)flag;
  auto* point = dynamic_cast<AdditionalForcePoint*>(added);
  if (!point) return;
  // Appending keeps the successors already there, so adding a second point makes the chain branch.
  m_Next.push_back(point);
  EditorMarkAttributeToSave("m_Next");
}

// A copy continues from its source; links it was copied with would branch
// the chain where the designer did not.
void AdditionalForcePoint::OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) {
  (void)flag;
  // Nothing happens when this is the source itself. When this is C, a copy of A, and A led to B,
  // then A ends up leading to B and C while C leads nowhere.
  auto* from = dynamic_cast<AdditionalForcePoint*>(source);
  if (!from || from == this) return;
  // The search keeps a repeated event from linking the same point twice.
  if (std::find(from->m_Next.begin(), from->m_Next.end(), this) == from->m_Next.end()) from->m_Next.push_back(this);
  from->EditorMarkAttributeToSave("m_Next");
  if (auto* clone = dynamic_cast<AdditionalForcePoint*>(copy)) {
    clone->m_Next.clear();
    clone->EditorMarkAttributeToSave("m_Next");
  }
}

void AdditionalForcePoint::OnPostUpdate() {
  if (!InEditor()) return;
  const vec3 half = GetLeftVector() * (m_Width / 2.0f);
  DebugRenderer::DrawLine(GetWorldPosition() - half, GetWorldPosition() + half, vec4(0.0f, 1.0f, 0.0f, 0.4f));
}

void AdditionalForcePoint::OnRenderVis() {
  if (!InEditor()) return;
  const vec3 at = GetWorldPosition();
  for (const AdditionalForcePoint* next : m_Next) {
    if (!next) continue;
    const vec3 to = next->GetWorldPosition();
    // A single link lays its edges square to the way it runs. With several successors the point's
    // own left vector is used, so the branches all start from the same edge.
    const vec3 side = (m_Next.size() > 1 ? GetLeftVector() : FlatPerpendicular(at, to)) * (m_Width / 2.0f);
    // Scales the offset to the next point's width: widths of 200 and 100 give offsets of 100 and
    // 50. The lower bound on the divisor prevents a division by zero; with zero width the offset
    // is zero anyway, and both lines meet at the next point.
    const vec3 nextSide = side * (next->m_Width / std::max(m_Width, 1e-6f));
    const vec4 yellow(1.0f, 1.0f, 0.0f, 1.0f);
    DebugRenderer::DrawLine(at - side, to - nextSide, yellow);
    DebugRenderer::DrawLine(at + side, to + nextSide, yellow);
  }
}

// ---- AdditionalForcePointsManager ----

CRTTIGameScript<AdditionalForcePointsManager> AdditionalForcePointsManager::s_RTTI(
    "AdditionalForcePointsManager", AdditionalForcePointsManager::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

void AdditionalForcePointsManager::OnCreate() {
  GameObject::OnCreate();
  ILevel* level = GetLevel();
  if (!level) return;
  // The list borrows the level's points and does not own them. It is filled once, so points
  // created later are not in it.
  for (IGSObject* object : level->GetObjectsOfClass(&AdditionalForcePoint::s_RTTI)) {
    if (auto* point = dynamic_cast<AdditionalForcePoint*>(object)) m_Points.push_back(point);
  }
}

// ---- PerfectBendPoint ----

CRTTIGameScript<PerfectBendPoint> PerfectBendPoint::s_RTTI("PerfectBendPoint", PerfectBendPoint::kClassId,
                                                           &PerfectBendPoint::RegisterFields,
                                                           &EditorRenderableObject::s_RTTI);

void PerfectBendPoint::RegisterFields() {
  using Self = PerfectBendPoint;
  RTTIFields<Self> fields(s_RTTI);
  fields.Pointer<Self>(&Self::m_Next, s_RTTI, "m_Next", "f:EDIT;e:BROWSE_OBJECT;d:Next waypoint on path;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<Self>(&Self::m_Prev, s_RTTI, "m_Prev", "f:EDIT;e:BROWSE_OBJECT;d:Prev waypoint on path;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&Self::m_BendWidth, "m_BendWidth", "f:EDIT;c:PARAMS;");
}

PerfectBendPoint::PerfectBendPoint() { editorMeshName = "waypoint.msh"; }

void PerfectBendPoint::OnCreate() {
  EditorRenderableObject::OnCreate();
  ClearFlag(0x100000u | 0x10000000u);
  // A bend point has nothing to draw outside the editor, so it is deactivated there.
  if (!InEditor()) DeactivateOnModule();
}

void PerfectBendPoint::OnEditorObjectAdd(IGSObject* added, bool flag) {
  (void)flag;
  auto* point = dynamic_cast<PerfectBendPoint*>(added);
  if (!point) return;
  // A bend point has one successor, so the new one replaces the old. Both ends of the link are set
  // and marked together, so that neither is saved without the other.
  m_Next = point;
  point->m_Prev = this;
  EditorMarkAttributeToSave("m_Next");
  point->EditorMarkAttributeToSave("m_Prev");
}

void PerfectBendPoint::OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) {
  (void)flag;
  // The link is made on the call that reaches the source, which takes the copy as its next point.
  if (source != this) return;
  auto* clone = dynamic_cast<PerfectBendPoint*>(copy);
  m_Next = clone;
  EditorMarkAttributeToSave("m_Next");
  if (!clone) return;
  clone->m_Prev = this;
  clone->EditorMarkAttributeToSave("m_Prev");
}

// The chain closes over a point taken out of its middle.
void PerfectBendPoint::OnEditorObjectDel(IGSObject* deleted, const char* field, bool flag) {
  if (flag || !field || std::strcmp(field, "m_Next") != 0) return;
  auto* gone = dynamic_cast<PerfectBendPoint*>(deleted);
  // The deleted point must still be readable here, because its own next link is taken over. With
  // A, B and C in line, deleting B makes A lead to C and C point back to A. If B was the last
  // point, A ends the chain.
  if (!gone || gone != m_Next) return;
  m_Next = gone->m_Next;
  EditorMarkAttributeToSave("m_Next");
  if (!m_Next) return;
  m_Next->m_Prev = this;
  m_Next->EditorMarkAttributeToSave("m_Prev");
}

// Worked out on the first call and then kept. The separate flag is needed because zero is a valid
// result too: a point without neighbours gets it, and its width line shrinks to a dot.
vec3 PerfectBendPoint::Lateral() {
  if (m_LateralKnown) return m_Lateral;
  m_LateralKnown = true;
  const PerfectBendPoint* towards = m_Next ? m_Next : m_Prev;
  m_Lateral = towards ? FlatPerpendicular(GetWorldPosition(), towards->GetWorldPosition()) : vec3();
  return m_Lateral;
}

void PerfectBendPoint::OnRenderVis() {
  if (!InEditor()) return;
  const vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
  const float half = m_BendWidth / 2.0f;
  const vec3 at = GetWorldPosition();
  const vec3 side = Lateral() * half;
  DebugRenderer::DrawLine(at - side, at + side, green);
  if (!m_Next) return;
  const vec3 to = m_Next->GetWorldPosition();
  // This point's half width serves both ends of the link, each laid along its own point's
  // perpendicular.
  const vec3 nextSide = m_Next->Lateral() * half;
  DebugRenderer::DrawLine(at - side, to - nextSide, green);
  DebugRenderer::DrawLine(at + side, to + nextSide, green);
}
