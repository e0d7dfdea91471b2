/*
 * Keeps the list of live waypoints, the links between them and the nearest-waypoint search over
 * that list. A waypoint enters the list in OnCreate and leaves it in OnDestroy, and
 * FindNearestWaypointTo looks at nothing else. The links in m_Next and m_Prev are plain pointers
 * that the editor hooks fill and OnRenderVis draws. Code that walks them has to expect null
 * entries, because EnsureLinkLists puts one into an empty list.
 */
#include "race/Quad/VehicleWaypoint.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

namespace {
bool WaypointsInEditor() { return g_pGame && g_pGame->IsGameInEditor(); }
}  // namespace

CRTTIGameScript<VehicleWaypoint> VehicleWaypoint::s_RTTI("VehicleWaypoint", VehicleWaypoint::kClassId,
                                                         &VehicleWaypoint::RegisterFields,
                                                         &EditorRenderableObject::s_RTTI);

void VehicleWaypoint::RegisterFields() {
  RTTIFields<VehicleWaypoint> fields(s_RTTI);
  fields.Pointers<std::vector<VehicleWaypoint*>, VehicleWaypoint>(
      &VehicleWaypoint::m_Next, s_RTTI, "m_Next",
      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:VEHICLEWAYPOINT;d:Next waypoint on path;");
  fields.Pointers<std::vector<VehicleWaypoint*>, VehicleWaypoint>(
      &VehicleWaypoint::m_Prev, s_RTTI, "m_Prev",
      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:VEHICLEWAYPOINT;d:Prev waypoint on path;");
  fields.Pointer<sensor_ArenaGate>(&VehicleWaypoint::m_ArenaGate, sensor_ArenaGate::s_RTTI, "m_ArenaGate",
                                   "f:EDIT;e:BROWSE_OBJECT;c:VEHICLEWAYPOINT;d:Arena gate sensor (if inside sensor);")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&VehicleWaypoint::m_Radius, "m_Radius", "f:EDIT;c:VEHICLEWAYPOINT;d:Radius;");
}

VehicleWaypoint::VehicleWaypoint() { editorMeshName = qrv::string("waypoint.msh"); }

qrv::vector<VehicleWaypoint*>& VehicleWaypoint::List() {
  static qrv::vector<VehicleWaypoint*> waypoints;
  return waypoints;
}

void VehicleWaypoint::OnCreate() {
  EditorRenderableObject::OnCreate();
  ClearFlag(0x100000u | 0x10000000u);
  // Waypoints only answer the controllers; outside the editor they never
  // need a frame update.
  if (!WaypointsInEditor()) DeactivateOnModule();
  List().push_back(this);
}

void VehicleWaypoint::OnDestroy() {
  qrv::vector<VehicleWaypoint*>& list = List();
  // The last entry is moved into the freed slot, so the list does not keep its order. The index
  // stays put after a removal because the moved entry has not been checked yet; that way a
  // waypoint listed twice is removed twice and no pointer to it remains.
  for (uint32_t i = 0; i < list.size();) {
    if (list[i] != this) {
      ++i;
      continue;
    }
    list[i] = list[list.size() - 1];
    list.remove_at(list.size() - 1);
  }
  EditorRenderableObject::OnDestroy();
}

void VehicleWaypoint::OnEditorObjectAdd(IGSObject* added) {
  auto* waypoint = dynamic_cast<VehicleWaypoint*>(added);
  if (!waypoint || waypoint == this) return;
  // The link is written on both sides, so the path can be followed forwards from this waypoint and
  // backwards from the new one.
  m_Next.push_back(waypoint);
  waypoint->m_Prev.push_back(this);
}

void VehicleWaypoint::OnEditorObjectClone(IGSObject* source, IGSObject* other) {
  auto* from = dynamic_cast<VehicleWaypoint*>(source);
  // The search keeps the source from listing this waypoint twice.
  if (from && std::find(from->m_Next.begin(), from->m_Next.end(), this) == from->m_Next.end()) {
    from->m_Next.push_back(this);
  }
  m_Next.clear();
  if (auto* second = dynamic_cast<VehicleWaypoint*>(other)) second->m_Next.clear();
}

void VehicleWaypoint::OnRenderVis() {
  if (!WaypointsInEditor()) return;
  const vec3 here = GetWorldPosition();
  for (VehicleWaypoint* next : m_Next) {
    if (next) DebugRenderer::DrawLine(here, next->GetWorldPosition(), vec4(0.6f, 0.6f, 1.0f, 1.0f));
  }
  // The arrows back to the previous waypoints are raised by 50 units, so they do not lie on top of
  // the forward lines.
  const vec3 lift(0.0f, 50.0f, 0.0f);
  for (VehicleWaypoint* prev : m_Prev) {
    if (!prev) continue;
    const vec3 to = prev->GetWorldPosition() + lift;
    const vec3 direction = to - (here + lift);
    const float length = direction.Length();
    // Two waypoints at the same spot give no direction, and dividing by the zero length must be
    // avoided.
    if (length <= 0.0f) continue;
    DebugRenderer::DrawArrow(here + lift, direction * (1.0f / length), length, 25.0f, vec4(1.0f, 0.6f, 0.6f, 1.0f));
  }
}

void VehicleWaypoint::EnsureLinkLists() {
  if (m_Next.empty()) m_Next.push_back(nullptr);
  if (m_Prev.empty()) m_Prev.push_back(nullptr);
}

VehicleWaypoint* FindNearestWaypointTo(const vec3& position) {
  VehicleWaypoint* nearest = nullptr;
  // A waypoint 1e8 units away or farther is not picked. On equal distances the one listed first
  // wins, since the test is a strict less-than.
  float best = 1e8f;
  for (VehicleWaypoint* waypoint : VehicleWaypoint::List()) {
    const float distance = (waypoint->GetWorldPosition() - position).Length();
    if (distance < best) {
      best = distance;
      nearest = waypoint;
    }
  }
  return nearest;
}
