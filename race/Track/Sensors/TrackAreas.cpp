/*
 * Sets up the invisible helpers of a level and the little logic they carry. Creation mostly
 * decides what is switched off: an area keeps its volume but is not drawn, and a parking spot is
 * deactivated outside the editor unless debug drawing asks for it. The manager keeps a plain list
 * of clients, and the spawner passes a spawned walker on to its waypoint. The debug pole is placed
 * separately from its creation, by a free function that works on any control object.
 */
#include "race/Track/Sensors/TrackAreas.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

CRTTIGameScript<Area> Area::s_RTTI("Area", Area::kClassId, &Area::RegisterFields, &ModelObject::s_RTTI);

void Area::RegisterFields() {
  RTTIFields<Area> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&Area::m_AllowToFly, "m_AllowToFly",
                               "f:EDIT;e:CHECKBOX;c:Attributes;d:Allows to fly throught.;")
      .Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldBool>(&Area::m_AllowToDrive, "m_AllowToDrive",
                               "f:EDIT;e:CHECKBOX;c:Attributes;d:Allows to drive throught.;")
      .Compress<bool>(4, false, true, 2);
}

Area::Area() {
  m_sMeshName = qrv::string("visbox.msh");
  m_sSkinName = qrv::string("Default");
}

// An area is only a volume for traces and collision tests: no body, nothing
// drawn.
void Area::OnCreate() {
  ModelObject::OnCreate();
  EnableRendering(false);
  SetFlag(0x100005u | 8u);
  ClearFlag(0x400BB008u | 32u);
  SetCollType(1);
  SetTraceCollType(3);
}

CRTTIGameScript<AreaManager> AreaManager::s_RTTI("AreaManager", AreaManager::kClassId, &NoRTTIFields,
                                                 &GameObject::s_RTTI);

// Null and already listed clients are dropped, so one UnregisterAreaClient undoes any number of
// registrations. The list holds bare pointers and never deletes them: a client must unregister
// before it is destroyed.
void AreaManager::RegisterAreaClient(IAreaClient* client) {
  if (!client || HasAreaClient(client)) return;
  m_Clients.push_back(client);
}

void AreaManager::UnregisterAreaClient(IAreaClient* client) { std::erase(m_Clients, client); }

bool AreaManager::HasAreaClient(const IAreaClient* client) const {
  return std::find(m_Clients.begin(), m_Clients.end(), client) != m_Clients.end();
}

// ---- ParkingSpot ----

CRTTIGameScript<ParkingSpot> ParkingSpot::s_RTTI("ParkingSpot", ParkingSpot::kClassId, &NoRTTIFields,
                                                 &EditorRenderableObject::s_RTTI);

void ParkingSpot::OnCreate() {
  EditorRenderableObject::OnCreate();
  ClearFlag(0x100000u | 0x10000000u);
  const bool editor = g_pGame && g_pGame->IsGameInEditor();
  // Deactivated first, then switched back on when debug drawing is on; the other order would leave
  // the spots inactive.
  if (!editor) DeactivateOnModule();
  const auto* game = dynamic_cast<const Game*>(g_pGame);
  if (game && game->IsDebugVisualisation()) SetDebugVisible(true);
}

void ParkingSpot::SetDebugVisible(bool on) {
  if (g_pGame) g_pGame->SetRenderDebugVis(on);
  // In the editor only the global debug flag changes. The spots were left active by OnCreate there
  // and must not vanish when debug drawing is turned off.
  if (g_pGame && g_pGame->IsGameInEditor()) return;
  if (on) {
    ActivateOnModule();
  } else {
    DeactivateOnModule();
  }
}

// ---- ZombieNavArea ----

CRTTIGameScript<ZombieNavArea> ZombieNavArea::s_RTTI("ZombieNavArea", ZombieNavArea::kClassId,
                                                     &ZombieNavArea::RegisterFields, &EditorRenderableObject::s_RTTI);

void ZombieNavArea::RegisterFields() {
  RTTIFields<ZombieNavArea> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&ZombieNavArea::m_Close, "m_Close", "f:EDIT;e:CHECKBOX;c:Close;")
      .Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldFloat>(&ZombieNavArea::m_Radius, "m_Radius", "f:EDIT;c:Radius;");
}

// ---- SpawnerQX ----

CRTTIGameScript<SpawnerQX> SpawnerQX::s_RTTI("SpawnerQX", SpawnerQX::kClassId, &SpawnerQX::RegisterFields,
                                             &Spawner::s_RTTI);

void SpawnerQX::RegisterFields() {
  RTTIFields<SpawnerQX> fields(s_RTTI);
  fields.Pointer<IWaypoint>(&SpawnerQX::m_pWaypoint, IWaypoint::s_RTTI, "m_pWaypoint",
                            "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:SPAWNER;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

int SpawnerQX::OnSpawned(IGSObject* spawned) {
  RunActionChain(aOnSpawn);
  if (bDisableOnSpawn) {
    // With nDisableAfterSpawned at 3 the calls return 1, 2 and 3, and the third disables the
    // spawner. This path returns before the waypoint is looked at.
    if (++m_SpawnCount >= nDisableAfterSpawned) Disable();
    return m_SpawnCount;
  }
  // A null spawn, or one that cannot change waypoints, fails the cast and gets no order.
  if (auto* walker = dynamic_cast<iact_ChangeWaypoint*>(spawned); walker && m_pWaypoint) {
    walker->SetWaypoint(m_pWaypoint, true, true);
  }
  return 1;
}

// ---- DebugHighlighter ----

CRTTIGameScript<DebugHighlighter> DebugHighlighter::s_RTTI("DebugHighlighter", DebugHighlighter::kClassId,
                                                           &NoRTTIFields, &ModelObject::s_RTTI);

void DebugHighlighter::OnCreate() {
  ModelObject::OnCreate();
  SetMeshName("offsunray_cylinerx_a.msh");
  LoadMesh();
  ClearFlag(1u);
}

void PlaceDebugHighlighter(IControlObject* highlighter, const vec3& position, const vec3& direction) {
  if (!highlighter) return;
  const vec3 up(0.0f, 1.0f, 0.0f);
  vec3 facing = direction;
  facing.Normalize();
  // Straight up has no horizontal part: any level direction will do.
  if (std::fabs(Dot(facing, up)) > 0.9998f) facing = vec3(0.0f, 0.0f, 1.0f);
  // Dropping y shortens the vector, hence the second Normalize: (3, 4, 0) becomes (0.6, 0.8, 0),
  // then (0.6, 0, 0), then (1, 0, 0). The check above catches directions within about 1.1 degrees
  // of vertical, up or down, whose level part is too short to give a steady facing.
  facing.y = 0.0f;
  facing.Normalize();
  highlighter->FromUpForwardPos(up, facing, position);
  highlighter->SetLocalScale(vec3(0.1f, 1.0f, 0.1f));
}
