#pragma once
// Waypoints a level lays out for the vehicle controllers: nodes of a
// directed graph that a controller drives along when a sensor takes the
// player's vehicle over. Every live waypoint is in one list, so the
// controllers can find the nearest one without walking the level.

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"

class sensor_ArenaGate;

class VehicleWaypoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x2816B;
  static constexpr float kDefaultRadius = 800.0f;

  static CRTTIGameScript<VehicleWaypoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  VehicleWaypoint();

  void OnCreate() override;
  void OnDestroy() override;

  // The editor added `added` while this waypoint was selected: it follows
  // this one on the path.
  void OnEditorObjectAdd(IGSObject* added);
  // `clone` was cloned from `source` (this waypoint's editor hook): the
  // clone follows the source, and neither the clone nor `other` keeps links
  // that were copied with it.
  void OnEditorObjectClone(IGSObject* source, IGSObject* other);
  // The links as lines and arrows, in the editor only.
  void OnRenderVis();
  // The editor's link lists are never empty: one null entry each.
  void EnsureLinkLists();

  // All live waypoints; a waypoint may be listed more than once only by a
  // caller that added it by hand.
  static qrv::vector<VehicleWaypoint*>& List();

  std::vector<VehicleWaypoint*> m_Next;
  std::vector<VehicleWaypoint*> m_Prev;
  sensor_ArenaGate* m_ArenaGate = nullptr;
  float m_Radius = kDefaultRadius;
};

// The listed waypoint nearest to the position; null when none is listed.
VehicleWaypoint* FindNearestWaypointTo(const vec3& position);
