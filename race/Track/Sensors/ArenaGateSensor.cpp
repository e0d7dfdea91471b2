/*
 * Marks the current gate of an arena race with a light, a marker model and an arrow that the gates
 * share through ArenaShared(). The first gate created finds or makes these objects and later gates
 * reuse them, while a gate also links itself to the nearest arena checkpoint on the race path.
 * ShowMarker moves the shared set to a gate, UpdateArrow turns the arrow towards a target, and
 * HideAllMarkers parks the set. When the player's vehicle enters, the gate is flagged as reached
 * and the race mode is told. Destroying a gate drops the shared pointers, so the next gate created
 * prepares them again.
 */
#include "race/Track/Sensors/ArenaGateSensor.h"

#include <cmath>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"

namespace {

constexpr uint32_t kMarkerLightFlag = 0x100000;
constexpr float kRayAbove = 500.0f;
constexpr float kRayBelow = 1000.0f;
// ShowMarker places the arrow with this height and the scale below it; UpdateArrow uses the anchor
// pair instead.
constexpr float kArrowAboveMarker = 1500.0f;
constexpr float kArrowMarkerScale = 5.0f;
constexpr float kArrowAboveAnchor = 1200.0f;
constexpr float kArrowAnchorScale = 6.0f;
constexpr float kRadiansToDegrees = 57.295776f;
constexpr float kPi = 3.14159265f;

// The light and the marker belong to the level and are looked up by name, while the arrow is
// created by PrepareSharedMarkers and deleted by OnDestroy. markerColour keeps its default until a
// marker model is found.
struct ArenaSharedState {
  ArenaGateSettings settings;
  bool settingsRead = false;
  bool prepared = false;
  LightObject* light = nullptr;
  ModelObject* marker = nullptr;
  ModelObject* arrow = nullptr;
  int arrowId = 0;
  vec4 markerColour{255.0f, 0.0f, 0.0f, 1.0f};
  // Overwritten by each gate as it is created, so it holds the position of the gate created last.
  vec3 gatePosition;
};

ArenaSharedState& ArenaShared() {
  static ArenaSharedState state;
  return state;
}

// A key missing from the script leaves the default in ArenaGateSettings, and the last of several
// equal keys wins.
void ReadArenaGateSettings(ArenaGateSettings& settings) {
  ScriptRef root = LoadScript(sensor_ArenaGate::kSettingsPath);
  for (ScriptRef key = root; key; key = key.Next()) {
    if (key.IsKeyword("MeshName")) {
      settings.meshName = key.GetString(0).c_str();
    } else if (key.IsKeyword("MeshPos")) {
      settings.meshPos = vec3(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2));
    } else if (key.IsKeyword("LightName")) {
      settings.lightName = key.GetString(0).c_str();
    } else if (key.IsKeyword("LightParams")) {
      settings.lightHeight = key.GetFloat(0);
      settings.lightScale = key.GetFloat(1);
    }
  }
  root.Release();
}

// Folds the angle so the arrow never points back through the camera.
float FoldArrowAngle(float a) {
  const float quarter = kPi / 2.0f;
  // Mirrors the angle about a quarter turn: 30 degrees becomes 150, and 150 becomes 30. The strict
  // comparisons leave 0, 90 and 180 degrees unchanged.
  if ((a > 0.0f && a < quarter) || (a > quarter && a < kPi)) return kPi - a;
  // The same mirror about three quarters of a turn: 200 degrees becomes 340. The input must lie
  // between 0 and a full turn, which UpdateArrow sees to.
  if ((a > kPi && a < 3.0f * quarter) || (a > 3.0f * quarter && a < 2.0f * kPi)) return 3.0f * kPi - a;
  return a;
}

// Height is dropped before normalising, so only the ground direction counts. The result runs from
// -pi to pi, with 0 along +x and growing towards +z.
float HorizontalAngle(vec3 direction) {
  direction.y = 0.0f;
  direction.Normalize();
  return std::atan2(direction.z, direction.x);
}

}  // namespace

CRTTIGameScript<sensor_ArenaGate> sensor_ArenaGate::s_RTTI("sensor_ArenaGate", sensor_ArenaGate::kClassId,
                                                           &sensor_ArenaGate::RegisterFields,
                                                           &sensor_TrackBox::s_RTTI);

void sensor_ArenaGate::RegisterFields() {
  RTTIFields<sensor_ArenaGate> fields(s_RTTI);
  fields.Pointer<sensor_ArenaGate>(&sensor_ArenaGate::m_NextGate, s_RTTI, "m_NextGate", "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldBool>(&sensor_ArenaGate::m_FirstGate, "m_FirstGate", "f:EDIT;d:Is first gate in race?;")
      .Compress<bool>(4, false, true, 2, "bool");
}

const ArenaGateSettings& sensor_ArenaGate::GetSettings() {
  ArenaSharedState& shared = ArenaShared();
  if (!shared.settingsRead) {
    // Set before reading, so the script is tried once even if it yields nothing.
    shared.settingsRead = true;
    ReadArenaGateSettings(shared.settings);
  }
  return shared.settings;
}

// Only the pointers are dropped here; deleting the arrow is left to OnDestroy.
void sensor_ArenaGate::ResetShared() { ArenaShared() = ArenaSharedState{}; }
LightObject* sensor_ArenaGate::GetMarkerLight() { return ArenaShared().light; }
ModelObject* sensor_ArenaGate::GetMarkerModel() { return ArenaShared().marker; }
ModelObject* sensor_ArenaGate::GetArrowModel() { return ArenaShared().arrow; }

void sensor_ArenaGate::GetResourcesUsed(std::vector<std::string>& resources) {
  resources.emplace_back(kArrowMesh);
  resources.emplace_back("arrow_x.mat");
}

sensor_ArenaGate::sensor_ArenaGate() { m_Cooldown = 0.0f; }

void sensor_ArenaGate::OnCreate() {
  // PrepareSharedMarkers reads shared.settings directly, so the script must be loaded before it
  // runs.
  GetSettings();
  sensor_TrackBox::OnCreate();
  if (auto* replay = dynamic_cast<ITrackReplay*>(FindLiveObjectOfClass(track_faces::kReplayClassName))) {
    replay->RegisterArenaGate(this);
  }
  PrepareSharedMarkers();
  HideMarker();
  LinkNearestCheckpoint();
}

void sensor_ArenaGate::PrepareSharedMarkers() {
  ArenaSharedState& shared = ArenaShared();
  shared.gatePosition = GetWorldPosition();
  if (shared.prepared) return;
  // Set before the lookups, so later gates do not repeat one that found nothing. OnDestroy and
  // ResetShared clear it.
  shared.prepared = true;
  ILevel* level = GetLevel();
  if (!level) return;
  shared.light = dynamic_cast<LightObject*>(level->GetObjectByName(shared.settings.lightName.c_str()));
  if (shared.light) {
    shared.light->EnableDynLight(true);
    shared.light->SetAlwaysVisible(true);
    shared.light->SetFlag(kMarkerLightFlag);
  }
  // The marker and the arrow are the race's own models; without that class
  // they are left out.
  CRTTI* markerClass = FindGameClass(track_faces::kMarkerModelClassName);
  if (!markerClass) return;
  IGSObject* named = level->GetObjectByName(shared.settings.meshName.c_str());
  if (named && named->GetRTTI()->FromClass(markerClass)) shared.marker = dynamic_cast<ModelObject*>(named);
  // Taken once from the marker's first attribute; ShowMarker writes it back to attributes 0 to 2
  // and PlaceLight tints the light with it.
  if (shared.marker) shared.markerColour = shared.marker->GetMeshAttribute(0);
  shared.arrow = dynamic_cast<ModelObject*>(CreateObject(markerClass, false, nullptr));
  if (!shared.arrow) return;
  shared.arrowId = shared.arrow->GetID();
  shared.arrow->SetMeshName(kArrowMesh);
  shared.arrow->LoadMesh();
  shared.arrow->ChangePhysicsType(0);
  shared.arrow->ClearFlag(kControlFlagCollision);
  shared.arrow->EnableRendering(true);
  shared.arrow->SetMeshAttribute(0, vec4(1.0f, 1.0f, 0.0f, 1.0f));
}

void sensor_ArenaGate::LinkNearestCheckpoint() {
  ITrackRaceMode* mode = GetRaceMode();
  const auto* paths = mode ? dynamic_cast<const ITrackPathManager*>(mode->CreatePathManager()) : nullptr;
  if (!paths) return;
  const vec3 gate = GetWorldPosition();
  float best = 0.0f;
  ITrackCheckPoint* nearest = nullptr;
  for (int i = 0; i < paths->GetPathPointCount(); ++i) {
    IGSObject* point = paths->GetPathPoint(i);
    auto* checkpoint = dynamic_cast<ITrackCheckPoint*>(point);
    const auto* placed = dynamic_cast<const IControlObject*>(point);
    if (!checkpoint || !placed || !checkpoint->IsArenaGate()) continue;
    const float distance = (placed->GetWorldPosition() - gate).Length();
    // Only a strictly nearer checkpoint replaces the current one: with distances 40, 25 and 25 the
    // second is kept. best means nothing until nearest is set, hence the test on nearest.
    if (nearest && distance >= best) continue;
    nearest = checkpoint;
    best = distance;
    m_LinkedCheckpoint = point;
  }
  // Done after the loop so that only the final choice is given this sensor, not each candidate
  // that was nearest for a while.
  if (nearest) nearest->SetSensor(this);
}

// Whichever gate goes first takes the shared set down for all of them; the others then find null
// pointers. The settings stay loaded.
void sensor_ArenaGate::OnDestroy() {
  ArenaSharedState& shared = ArenaShared();
  shared.light = nullptr;
  shared.marker = nullptr;
  // The level may have taken the arrow down first: it is found by its id.
  if (shared.arrow) engine::ObjectManager().DeleteObject(engine::ObjectManager().FindObjectByID(shared.arrowId));
  shared.arrow = nullptr;
  shared.prepared = false;
  sensor_TrackBox::OnDestroy();
}

void sensor_ArenaGate::FireEnter(GameObject* object) {
  ITrackRaceMode* mode = GetRaceMode();
  if (!IsPlayerVehicle(mode, object)) return;
  sensor_Track::FireEnter(object);
  // Set before the mode is called, so the mode already sees this gate as reached.
  m_Reached = true;
  mode->OnArenaGatePassed(object, this);
}

void sensor_ArenaGate::ShowMarker() {
  ArenaSharedState& shared = ArenaShared();
  const vec3 gate = GetWorldPosition();
  vec3 ground = gate;
  vec3 base = gate;
  SCollision hit;
  // Looks for the ground under the gate: for a gate at height 20 the ray runs from 520 down to
  // -980. On a miss, ground and base both stay at the gate and meshPos is not added.
  if (RaytraceIgnoring(this, gate + vec3(0.0f, kRayAbove, 0.0f), gate - vec3(0.0f, kRayBelow, 0.0f), &hit)) {
    ground = hit.position;
    base = ground + shared.settings.meshPos;
  }
  if (shared.marker) {
    shared.marker->SetWorldPosition(base);
    shared.marker->ActivateOnModule();
    for (int attribute = 0; attribute < 3; ++attribute) shared.marker->SetMeshAttribute(attribute, shared.markerColour);
  }
  if (shared.arrow) {
    if (m_NextGate) {
      mtx43 frame;
      frame.RotateX(90.0f);
      frame.SetRow(3, base + vec3(0.0f, kArrowAboveMarker, 0.0f));
      shared.arrow->SetWorldMatrix(frame);
      shared.arrow->SetLocalScale(vec3(kArrowMarkerScale, kArrowMarkerScale, kArrowMarkerScale));
      shared.arrow->ActivateOnModule();
    } else {
      // The last gate: nothing further to point at.
      shared.arrow->SetWorldPosition(shared.gatePosition - vec3(0.0f, kRayBelow, 0.0f));
      shared.arrow->DeactivateOnModule();
    }
  }
  PlaceLight(ground);
  m_MarkerShown = true;
}

// Lays the light on the terrain slope by building a frame from the surface normal and a tangent
// along x.
void sensor_ArenaGate::PlaceLight(const vec3& ground) const {
  ArenaSharedState& shared = ArenaShared();
  const ILevel* level = GetLevel();
  if (!shared.light || !level) return;
  float height = 0.0f;
  vec3 normal(0.0f, 1.0f, 0.0f);
  level->TerrainHeightNormal(ground.x, ground.z, height, normal);
  // The height change over one unit of x gives the slope: heights 10 and 10.5 give the tangent (1,
  // 0.5, 0) before normalising.
  vec3 tangent(1.0f, level->TerrainHeight(ground.x + 1.0f, ground.z) - height, 0.0f);
  tangent.Normalize();
  vec3 side = Cross(tangent, normal);
  side.Normalize();
  normal.Normalize();
  mtx43 frame;
  frame.SetRow(0, tangent);
  frame.SetRow(1, normal);
  frame.SetRow(2, side);
  // The light is raised along the normal, not straight up, and starts from the ray's ground point
  // rather than the sampled terrain height.
  frame.SetRow(3, ground + normal * shared.settings.lightHeight);
  shared.light->SetWorldMatrix(frame);
  const float scale = shared.settings.lightScale;
  shared.light->SetLocalScale(vec3(scale, scale, scale));
  shared.light->SetColor(vec3(shared.markerColour.x, shared.markerColour.y, shared.markerColour.z));
}

void sensor_ArenaGate::HideMarker() {
  HideAllMarkers();
  m_MarkerShown = false;
}

// The models are moved to the origin and deactivated, while the light is only moved. m_MarkerShown
// is not changed here; HideMarker does that for its own gate.
void sensor_ArenaGate::HideAllMarkers() {
  ArenaSharedState& shared = ArenaShared();
  for (ModelObject* model : {shared.marker, shared.arrow}) {
    if (!model) continue;
    model->SetWorldPosition(vec3());
    model->DeactivateOnModule();
  }
  if (shared.light) shared.light->SetWorldPosition(vec3());
}

void sensor_ArenaGate::UpdateArrow(const IBaseCamera* camera, const vec3& anchor, const vec3& target) {
  ModelObject* arrow = ArenaShared().arrow;
  if (!arrow || !camera) return;
  float a = HorizontalAngle(target - anchor) - HorizontalAngle(-camera->GetLeftVector());
  // Brings the difference into the range FoldArrowAngle expects: a target at 90 degrees against a
  // camera axis at 120 gives -30, then 330, which folds to 210.
  if (a < 0.0f) a += 2.0f * kPi;
  a = FoldArrowAngle(a);
  const vec3 left = camera->GetLeftVector();
  const vec3 forward = camera->GetForwardVector();
  mtx43 frame;
  frame.SetRow(0, left);
  frame.SetRow(1, Cross(left, forward));
  frame.SetRow(2, forward);
  frame.RotateX(90.0f);
  frame.RotateY(a * kRadiansToDegrees);
  // Written after the rotations, so the arrow's position is exactly the anchor plus the height
  // offset.
  frame.SetRow(3, anchor + vec3(0.0f, kArrowAboveAnchor, 0.0f));
  arrow->SetWorldMatrix(frame);
  arrow->SetLocalScale(vec3(kArrowAnchorScale, kArrowAnchorScale, kArrowAnchorScale));
}
