// What the quad looks like beyond its physics: the suspension arms reaching
// the ground, the bouncing body, the drift pose with its "SLIDER" feat and
// the handlebar; the impact effects and the rider's small reactions.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "foundation/Random.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeatProgress.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Quad/WheelOffRoad.h"
#include "race/RaceCar/Effects/DriverSoundsHelper.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"
#include "race/RaceCar/ResourceUser.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "race/Vehicle/Wheel.h"
#include "race/RaceCar/RaceCarCasts.h"

namespace quad_visuals {

constexpr float kKmhToCms = 27.777779f;
constexpr float kCmsToKmh = 0.036f;
constexpr int kSurfaceUnknown = 0;
constexpr int kSurfaceGround = 6;
constexpr int kSurfaceEffectCount = 20;
constexpr float kWreckDustScale = 4.0f;
constexpr int kSlotFrame = 3, kSlotSuspension = 5, kSlotRearSuspension = 6, kSlotHandlebar = 7, kSlotWheels = 12;
constexpr uint32_t kTraceFlags = 1 | 8 | 32;
constexpr int kSliderFeat = 11;
constexpr float kFrontRadiusShare = 0.46f;

IModelObject* SlotMesh(RaceCarQuad& quad, int slot) { return dynamic_cast<IModelObject*>(quad.m_PartSlots[slot]); }

struct Element {
  IModelObject* mesh = nullptr;
  int id = -1;
  explicit operator bool() const { return mesh && id >= 0; }
  mtx43 World() const { return mesh->GetElementWorldMatrix(id); }
  void Set(const mtx43& world) const { mesh->SetElementWorldMatrix(id, world); }
};

Element Find(IModelObject* mesh, const char* name) { return {mesh, mesh ? mesh->GetElementID(name) : -1}; }

// The rear elements that start every update from their rest shape: which
// slot's mesh holds each.
struct RearRestElement {
  int slot;
  const char* name;
};
constexpr RearRestElement kRearRestElements[RaceCarQuad::kRearRestCount] = {
    {kSlotWheels, "BwheelRL"},
    {kSlotWheels, "BwheelRR"},
    {kSlotRearSuspension, "Shocks_anim02"},
    {kSlotSuspension, "ShocksDump_B_a"},
    {kSlotSuspension, "ShocksDump_B_b"},
};
enum RearRest : int { kRestWheelRL, kRestWheelRR, kRestAxle, kRestDamperA, kRestDamperB };

// Every element the drawn suspension moves, and the slot whose mesh holds it.
// The front arms come as four per side, left then right.
enum VisualElement : int {
  kArmPivotFL, kArmFL, kKnuckleFL, kWheelFL,
  kArmPivotFR, kArmFR, kKnuckleFR, kWheelFR,
  kSwingArm, kFrameEngine, kDamperMount, kDamperTop, kDamperBottom,
  kWheelRL, kWheelRR, kHubRL, kHubRR, kRearAxle, kHandlebarBar,
};
constexpr RearRestElement kVisualElementNames[] = {
    {kSlotSuspension, "ShocksArm_FL_a"},     {kSlotSuspension, "ShocksArm_FL_b"},
    {kSlotSuspension, "ShocksArm_FL_c"},     {kSlotWheels, "BwheelFL"},
    {kSlotSuspension, "ShocksArm_FR_a"},     {kSlotSuspension, "ShocksArm_FR_b"},
    {kSlotSuspension, "ShocksArm_FR_c"},     {kSlotWheels, "BwheelFR"},
    {kSlotRearSuspension, "Shocks_anim1"},   {kSlotFrame, "Bframe_engine_anim1"},
    {kSlotRearSuspension, "DShocksDump_B_b"}, {kSlotSuspension, "ShocksDump_B_a"},
    {kSlotSuspension, "ShocksDump_B_b"},     {kSlotWheels, "BwheelRL"},
    {kSlotWheels, "BwheelRR"},               {kSlotRearSuspension, "DwheelRL"},
    {kSlotRearSuspension, "DwheelRR"},       {kSlotRearSuspension, "Shocks_anim02"},
    {kSlotHandlebar, "Bhandlebar_anim1"},
};
static_assert(std::size(kVisualElementNames) == RaceCarQuad::kVisualElementCount);
constexpr int kVisualSlots[] = {kSlotFrame, kSlotSuspension, kSlotRearSuspension, kSlotHandlebar, kSlotWheels};

constexpr float kRadToDeg = 57.29578f;

bool HasNaN(const vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// The ground under a wheel: where a wheel of that radius rests, traced along
// the quad's up axis; the centre itself when nothing but the quad's own
// rider or body is hit.
vec3 WheelGroundPoint(RaceCarQuad& quad, const vec3& centre, float radius) {
  ILevel* level = quad.GetLevel();
  const vec3 up = quad.GetUpVector();
  vec3 to = centre - up * (radius + 20.0f);
  SCollision hit;
  if (!level || !level->Raytrace(255, &hit, centre + up * 30.0f, to, kTraceControlObjects | kTraceStatic, &quad, 0, 0)) {
    return centre;
  }
  if (RaceCar::HitsRiderOrBody(hit)) return centre;
  return hit.position + up * radius;
}

// The ground traces of a pass lie within this of one another (the wheels,
// their lift and their reach below): they share walks of the level.
constexpr float kGroundTraceReach = 300.0f;

struct GroundTraceRegion {
  ILevel* level;
  explicit GroundTraceRegion(RaceCarQuad& quad) : level(quad.GetLevel()) {
    if (level) {
      level->BeginTraceRegion(vec3(kGroundTraceReach, kGroundTraceReach, kGroundTraceReach),
                              kTraceControlObjects | kTraceStatic, &quad);
    }
  }
  ~GroundTraceRegion() {
    if (level) level->EndTraceRegion();
  }
  GroundTraceRegion(const GroundTraceRegion&) = delete;
  GroundTraceRegion& operator=(const GroundTraceRegion&) = delete;
};

}  // namespace quad_visuals

using namespace quad_visuals;

vec3 RaceCarQuad::SolveArmVector(const vec3& arm, float height) {
  const float length = arm.Length();
  const float y = std::clamp(height, -0.99f * length, 0.99f * length);
  const float rest = std::sqrt(std::max(length * length - y * y, 0.0f));
  const float horizontal = std::sqrt(arm.x * arm.x + arm.z * arm.z);
  if (std::fabs(arm.z) < 1e-6f) return vec3(rest, y, 0.0f);
  if (horizontal < 1e-6f) return vec3(rest, y, 0.0f);
  return vec3(arm.x / horizontal * rest, y, arm.z / horizontal * rest);
}

bool RaceCarQuad::IsReplayPlaying() { return IsReplayPlayingBack(); }

// The rest shapes the drawn suspension starts from, once the part meshes hang
// on the quad.
void RaceCarQuad::BindVisualElements() {
  if (m_VisualElementsBound) return;
  IModelObject* suspension = SlotMesh(*this, kSlotSuspension);
  IModelObject* wheels = SlotMesh(*this, kSlotWheels);
  if (!suspension || !wheels) return;
  m_VisualElementsBound = true;
  vec3 lo, hi;
  if (auto* control = dynamic_cast<IControlObject*>(wheels)) control->GetMeshExtentsLocal(lo, hi);
  m_WheelsMeshHeight = hi.y - lo.y;
  const char* arms[2][2] = {{"ShocksArm_FL_b", "ShocksArm_FL_c"}, {"ShocksArm_FR_b", "ShocksArm_FR_c"}};
  for (int i = 0; i < 2; ++i) {
    const Element arm = Find(suspension, arms[i][0]), knuckle = Find(suspension, arms[i][1]);
    if (arm && knuckle) m_FrontArmVector[i] = VectorWorldToLocal(knuckle.World().GetRow(3) - arm.World().GetRow(3));
  }
  const Element swing = Find(SlotMesh(*this, kSlotRearSuspension), "Shocks_anim1");
  const Element hub = Find(wheels, "BwheelRL");
  if (swing && hub) m_RearShockVector = VectorWorldToLocal(hub.World().GetRow(3) - swing.World().GetRow(3));
  for (int i = 0; i < kRearRestCount; ++i) {
    const Element e = Find(SlotMesh(*this, kRearRestElements[i].slot), kRearRestElements[i].name);
    if (e) m_RearRest[i] = e.mesh->GetElementLocalMatrix(e.id);
  }
}

// ---- suspension ----

int RaceCarQuad::SuspensionInterval() const {
  const float d = m_CameraDistance;
  return d > 4000.0f ? 30 : d > 2000.0f ? 15 : d > 1000.0f ? 5 : 1;
}

// The part meshes change only in the garage, on a respawn or when a part
// comes back: the element lookups are made again only then.
void RaceCarQuad::RefreshVisualElements() {
  bool same = m_VisualElementsFound;
  for (int slot : kVisualSlots) {
    const IGSObject* part = m_PartSlots[slot];
    if (part != m_VisualElementParts[slot]) {
      m_VisualElementParts[slot] = part;
      m_VisualElementModels[slot] = SlotMesh(*this, slot);
      same = false;
    }
    const IModelObject* model = m_VisualElementModels[slot];
    const SMeshDescription* mesh = model ? model->GetMeshDescription() : nullptr;
    if (mesh != m_VisualElementMeshes[slot]) same = false;
    m_VisualElementMeshes[slot] = mesh;
  }
  if (same) return;
  for (int i = 0; i < kVisualElementCount; ++i) {
    const Element found = Find(m_VisualElementModels[kVisualElementNames[i].slot], kVisualElementNames[i].name);
    m_VisualElements[i] = {found.mesh, found.id};
  }
  m_VisualElementsFound = true;
}

namespace quad_visuals {
Element Of(const RaceCarQuad::VisualElementRef& ref) { return {ref.mesh, ref.id}; }

// An element as the pass sees it: its mesh's frames, taken once for the pass.
struct PassElement {
  const IModelObject::ElementFrames* frames = nullptr;
  int id = -1;
  explicit operator bool() const { return frames->Model() && id >= 0; }
  IModelObject* mesh() const { return frames->Model(); }
  mtx43 World() const { return frames->World(id); }
  void Set(const mtx43& world) const { frames->Set(id, world); }
};
}  // namespace quad_visuals

// Nothing in the pass moves a part mesh: the arms, wheels and dampers are
// its elements, and the ground traces move nothing. The frames taken at its
// start hold to its end.
struct RaceCarQuad::SuspensionPass {
  IModelObject::ElementFrames frames[kPartSlotCount];
  const VisualElementRef* elements = nullptr;

  explicit SuspensionPass(RaceCarQuad& quad) : elements(quad.m_VisualElements) {
    for (int slot : {kSlotFrame, kSlotSuspension, kSlotRearSuspension, kSlotWheels}) {
      frames[slot].Take(quad.m_VisualElementModels[slot]);
    }
  }
  PassElement operator[](int element) const {
    return {&frames[kVisualElementNames[element].slot], elements[element].id};
  }
};

void RaceCarQuad::UpdateSuspensionVisuals() {
  if (!IsControlled() || m_Wrecked) return;
  ++m_SuspensionCalls;
  if (m_SuspensionCalls % SuspensionInterval() != 0) return;
  ++m_SuspensionUpdates;
  BindVisualElements();
  RefreshVisualElements();
  if (SlidingEnabled && !IsReplayPlaying() && !IsAI()) UpdateSlideLean();
  // The ground traces see only the world: racers, riders and wheels step
  // out of them for the while, and come back with their trace flags set.
  GameModeKelvo* mode = GetRaceMode();
  if (!TraceHiddenStillHolds(mode)) FindTraceHidden(mode);
  const std::vector<IControlObject*>& hidden = m_TraceHidden;
  for (IControlObject* object : hidden) object->StepOutOfTraces(true);
  {
    const GroundTraceRegion region(*this);
    const SuspensionPass pass(*this);
    if (UpdateFrontArm(pass, 0) && UpdateFrontArm(pass, 1)) UpdateRearSuspension(pass);
  }
  for (IControlObject* object : hidden) {
    object->StepOutOfTraces(false);
    object->SetFlag(kTraceFlags);
  }
}

// Last frame's racers still hold while no object was made or deleted and
// every racer has the same rider and wheels: the same pointers, live under
// the same object generation, cast as they were (an object changes its type
// only while it is built or torn down, never in another's frame).
bool RaceCarQuad::TraceHiddenStillHolds(const GameModeKelvo* mode) const {
  if (!m_TraceHiddenKept || mode != m_TraceHiddenMode || race_casts::ObjectGeneration() != m_TraceHiddenGeneration) {
    return false;
  }
  const std::vector<IRaceModeRacer*>& racers = mode->GetRacers();
  if (racers.size() != m_TraceHiddenSources.size()) return false;
  for (size_t i = 0; i < racers.size(); ++i) {
    const TraceHiddenSource& source = m_TraceHiddenSources[i];
    if (racers[i] != source.racer) return false;
    if (!source.car) continue;
    if (source.car->GetDriver() != source.driver) return false;
    for (int w = 0; w < 4; ++w) {
      if (source.car->GetWheel(w) != source.wheels[w]) return false;
    }
  }
  return true;
}

void RaceCarQuad::FindTraceHidden(GameModeKelvo* mode) {
  m_TraceHidden.clear();
  m_TraceHiddenSources.clear();
  m_TraceHiddenMode = mode;
  m_TraceHiddenGeneration = race_casts::ObjectGeneration();
  m_TraceHiddenKept = mode != nullptr;
  if (!mode) return;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    TraceHiddenSource& source = m_TraceHiddenSources.emplace_back();
    source.racer = racer;
    auto* car = race_casts::LiveCast<RaceCar>(racer);
    if (!car) continue;
    source.car = car;
    m_TraceHidden.push_back(car);
    source.driver = car->GetDriver();
    if (auto* rider = race_casts::LiveCast<IControlObject>(source.driver)) m_TraceHidden.push_back(rider);
    for (int i = 0; i < 4; ++i) {
      source.wheels[i] = car->GetWheel(i);
      if (auto* wheel = race_casts::LiveCast<IControlObject>(source.wheels[i])) m_TraceHidden.push_back(wheel);
    }
  }
}

// False when the arm has no sound solution: the rest waits for next frame.
bool RaceCarQuad::UpdateFrontArm(const SuspensionPass& pass, int wheel) {
  const int first = wheel == 0 ? kArmPivotFL : kArmPivotFR;
  const PassElement pivot = pass[first], arm = pass[first + 1];
  const PassElement knuckle = pass[first + 2], hub = pass[first + 3];
  if (!arm) return true;
  // An element's world frame is a chain of matrix products: the arm's is
  // taken once, and the ground trace moves no element.
  const mtx43 armWorld = arm.World();
  const float radius = m_WheelsMeshHeight * kFrontRadiusShare;
  // The arm, pivot and knuckle poses set below are other elements: the hub
  // stands where it stood before them.
  const mtx43 hubWorld = hub ? hub.World() : mtx43();
  const vec3 centre = hub ? hubWorld.GetRow(3) : armWorld.GetRow(3);
  const vec3 ground = WheelGroundPoint(*this, centre, radius);
  const vec3 target = VectorWorldToLocal(ground - vec3(0.0f, 7.0f, 0.0f) - armWorld.GetRow(3));
  const vec3 restArm = m_FrontArmVector[wheel];
  const vec3 solved = SolveArmVector(restArm, target.y);
  if (HasNaN(solved)) return false;
  m_FrontArmSolution[wheel] = solved;
  vec3 along = VectorLocalToWorld(solved);
  const vec3 armPosition = armWorld.GetRow(3);
  mtx43 pose = armWorld;
  vec3 axis = along;
  axis.Normalize();
  const vec3 third = pose.GetRow(2);
  pose.SetRow(0, axis);
  pose.SetRow(1, Cross(third, axis));
  arm.Set(pose);
  if (pivot) {
    pose.SetRow(3, pivot.World().GetRow(3));
    pivot.Set(pose);
  }
  auto* offRoad = race_casts::LiveCast<WheelOffRoad>(GetWheel(wheel));
  const float steer = offRoad ? offRoad->GetSteerAngle() : 0.0f;
  if (knuckle) {
    mtx43 k = knuckle.World();
    k.RotateAxisWorld(GetUpVector(), steer);
    k.SetRow(3, armPosition + along);
    knuckle.Set(k);
  }
  if (hub && knuckle) {
    mtx43 h = hubWorld;
    const vec3 position = h.GetRow(3);
    const vec3 k = knuckle.World().GetRow(3);
    h.SetRow(3, vec3(k.x, std::min(k.y, position.y + 8.0f), k.z));
    hub.Set(h);
  }
  return true;
}

void RaceCarQuad::UpdateRearSuspension(const SuspensionPass& pass) {
  if (pass[kSwingArm] && !UpdateSwingArm(pass)) return;
  UpdateShockAbsorber(pass);
  UpdateRearWheels(pass);
}

// False when the swing arm has no sound solution this frame.
bool RaceCarQuad::UpdateSwingArm(const SuspensionPass& pass) {
  const PassElement swing = pass[kSwingArm];
  const mtx43 swingWorld = swing.World();
  const float radius = m_WheelsMeshHeight * 0.45f;
  float lowest = 1e30f;
  for (int i = 2; i < 4; ++i) {
    Wheel* wheel = GetWheel(i);
    const vec3 centre = wheel ? wheel->GetWorldPosition() : swingWorld.GetRow(3);
    const vec3 ground = WheelGroundPoint(*this, centre, radius) - vec3(0.0f, 7.0f, 0.0f);
    lowest = std::min(lowest, VectorWorldToLocal(ground - swingWorld.GetRow(3)).y);
  }
  const vec3 solved = SolveArmVector(m_RearShockVector, lowest);
  if (HasNaN(solved)) return false;
  vec3 third = VectorLocalToWorld(solved);
  third.Normalize();
  mtx43 pose = swingWorld;
  const vec3 first = pose.GetRow(0);
  pose.SetRow(2, third);
  pose.SetRow(1, Cross(third, first));
  swing.Set(pose);
  if (const PassElement frame = pass[kFrameEngine]) frame.Set(pose);
  return true;
}

// The rear damper stretches between its mount on the swing arm and its top
// on the frame: both halves tilt by the mean of the two angles.
void RaceCarQuad::UpdateShockAbsorber(const SuspensionPass& pass) {
  const PassElement mount = pass[kDamperMount];
  const PassElement top = pass[kDamperTop], bottom = pass[kDamperBottom];
  if (!mount || !top || !bottom) return;
  const mtx43 mountWorld = mount.World();
  mtx43 moved = bottom.World();
  moved.SetRow(3, mountWorld.GetRow(3));
  bottom.Set(moved);
  const vec3 towards = top.World().GetRow(3) - mountWorld.GetRow(3);
  vec3 v(0.0f, Dot(towards, mountWorld.GetRow(1)), Dot(towards, mountWorld.GetRow(2)));
  if (v.Length() < 1e-6f) return;
  v.Normalize();
  vec3 w = m_RearRest[kRestDamperB].GetRow(1);
  w.Normalize();
  const float angle = -0.5f * (std::asin(std::clamp(v.z, -1.0f, 1.0f)) + std::asin(std::clamp(w.y, -1.0f, 1.0f))) *
                      kRadToDeg;
  for (const auto& [element, rest] : {std::pair{top, kRestDamperA}, std::pair{bottom, kRestDamperB}}) {
    mtx43 pose = m_RearRest[rest];
    pose.RotateZ(angle);
    element.mesh()->SetElementLocalMatrix(element.id, pose);
  }
}

// The rear wheels spin with their bodies at their hubs on the swing arm, and
// the rear axle turns with the left one.
void RaceCarQuad::UpdateRearWheels(const SuspensionPass& pass) {
  auto spin = [this](int wheel) {
    auto* offRoad = race_casts::LiveCast<WheelOffRoad>(GetWheel(wheel));
    return offRoad ? offRoad->GetRotationAngle() * kRadToDeg : 0.0f;
  };
  const float left = spin(2);
  const struct {
    int wheel;
    int hub;
    int rest;
    float angle;
  } sides[] = {{kWheelRL, kHubRL, kRestWheelRL, left}, {kWheelRR, kHubRR, kRestWheelRR, -spin(3)}};
  for (const auto& side : sides) {
    const PassElement wheel = pass[side.wheel];
    if (!wheel) continue;
    mtx43 pose = m_RearRest[side.rest];
    pose.RotateX(side.angle);
    wheel.mesh()->SetElementLocalMatrix(wheel.id, pose);
    if (const PassElement hub = pass[side.hub]) {
      mtx43 placed = wheel.World();
      placed.SetRow(3, hub.World().GetRow(3));
      wheel.Set(placed);
    }
  }
  if (const PassElement axle = pass[kRearAxle]) {
    mtx43 pose = m_RearRest[kRestAxle];
    pose.RotateX(left);
    axle.mesh()->SetElementLocalMatrix(axle.id, pose);
  }
}

// ---- body motion ----

void RaceCarQuad::UpdateBodyBounce() {
  if (IsAI() || m_TestboxElement < 0) return;
  if (!m_TestboxRestKept) m_TestboxRest = GetElementLocalMatrix(m_TestboxElement);
  m_TestboxRestKept = true;
  const float now = static_cast<float>(GetTime());
  BodyBounce& b = m_BodyBounce;
  if (m_bAirborne && b.offset < 0.1f) {
    b.offset = 0.0f;
  } else {
    float t = now - b.start;
    if (!(t < b.length)) {
      b.start = now;
      // The race's stream: a player's quad whose body has a test box moves
      // the draws of everything that comes after, the AI riders' among them,
      // so its race differs from one without. The bounce runs in every view
      // for that reason; only what is drawn of it depends on the view.
      b.length = RaceRandom().FloatInRange(0.0f, 0.4f) + 0.3f;
      b.amplitude = IsSlidingOnRearWheels() ? 0.0f : RaceRandom().FloatInRange(0.0f, 15.0f);
      t = 0.0f;
    }
    const float d = b.length;
    const float k = b.amplitude / ((d / 2.0f) * (d / 2.0f - d));
    const float m = t * (t - d) * k;
    const float speed = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody).Length() : 0.0f;
    const float l = speed < 400.0f ? 0.0f : std::clamp((speed - 400.0f) * 0.0025f, 0.0f, 1.0f);
    b.offset = std::max(m, 0.0f) * l;
  }
  // Seen from the rider's eyes a bouncing body would shake the whole view:
  // it is drawn at rest there.
  const CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  const bool riderView = camera && camera->GetRaceView() == CarCameraOffRoad::kFirstPersonView;
  mtx43 pose = m_TestboxRest;
  if (!riderView) pose.SetRow(3, pose.GetRow(3) - VectorWorldToLocal(GetUpVector()) * b.offset);
  SetElementLocalMatrix(m_TestboxElement, pose);
}

void RaceCarQuad::UpdateHandlebar() {
  if (m_Wrecked || !IsControlled()) return;
  auto* wheel = dynamic_cast<WheelOffRoad*>(GetWheel(0));
  float angle = wheel ? wheel->GetSteerAngle() : 0.0f;
  if (IsAI()) angle *= 5.0f;
  angle = m_Finished ? 0.0f : std::clamp(angle, -30.0f, 30.0f);
  m_HandlebarAngle = angle;
  RefreshVisualElements();
  const Element bar = Of(m_VisualElements[kHandlebarBar]);
  if (!bar) return;
  // Each frame turns the bar from rest, never from last frame's turn.
  if (m_HandlebarRestMesh != bar.mesh) {
    m_HandlebarRest = bar.mesh->GetElementLocalMatrix(bar.id);
    m_HandlebarRestMesh = bar.mesh;
  }
  mtx43 pose = m_HandlebarRest;
  pose.RotateX(angle);
  bar.mesh->SetElementLocalMatrix(bar.id, pose);
}

// The drawn pose only: the bodies stay where the physics has them, and the
// next step puts the quad back there.
void RaceCarQuad::SetWorldXformNoPhysicsUpdate(const mtx43& world) {
  const bool movedBefore = TakeMovedByGame();
  SetWorldMatrix(world);
  if (!movedBefore) TakeMovedByGame();
}

void RaceCarQuad::UpdateSlideLean() {
  if (!IsNetOwner()) return;
  // Last frame's drawn pose is taken back before the physics pose is read.
  if (m_VisualXformSet) SetWorldXformNoPhysicsUpdate(m_SavedPhysicsXform);
  m_SavedPhysicsXform = GetWorldMatrix();
  m_VisualXformSet = true;
  const float s = GetSteerInput();
  const float now = static_cast<float>(GetTime());
  const float dt = GetTimeDelta();
  SliderProgress& p = m_Slider;
  const float x = CountWheelsOnGround() == 0 ? now : m_SlideLastSoft;
  p.slideStart = std::max(std::min(p.slideStart, now), x);
  if (BackwardInput > 0.5f) p.brakeTime = now;
  p.blend = std::clamp(p.blend + dt * (now - p.brakeTime <= 0.25f ? 2.0f : -0.3f), 0.0f, 1.0f);
  const float h = p.blend;
  const float pivot = (1.0f - h) * 150.0f - h * 50.0f;
  const float u = std::clamp((now - p.slideStart - 0.05f) / m_SlidingTime, 0.0f, 1.0f);
  float v = -25.0f * std::sin(3.1415927f * u);
  if (u > 0.8f) v *= 1.0f - (u - 0.8f) * 5.0f;
  if (u < 0.1f) v *= 1.0f - (0.1f - u) * 10.0f;
  if (s < 0.0f) v = -v;
  float r = 5.0f;
  const float speedKmh =
      HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody).Length() * kCmsToKmh : 0.0f;
  if (m_bAirborne || speedKmh < 85.0f) v = 0.0f, r = 1.0f;
  if (u == 0.0f) r = 1.0f;
  m_SlideLean += std::clamp((v - m_SlideLean) * r, -30.0f, 30.0f) * dt;
  const float drawn = m_SlideLean * ((1.0f - h) * 1.25f + h * 1.8f);
  m_SlideLeanDrawn = drawn;
  UpdateSliderFeat(drawn, s, now, dt);
  mtx43 pose = GetWorldMatrix();
  const vec3 forward = GetForwardVector();
  const vec3 position = pose.GetRow(3);
  pose.RotateAxisWorld(GetUpVector(), drawn);
  pose.Orthonormalize();
  const vec3 turned = pose.GetRow(2);
  pose.SetRow(3, position + (turned - forward) * pivot);
  SetWorldXformNoPhysicsUpdate(pose);
}

void RaceCarQuad::UpdateSliderFeat(float drawn, float steer, float now, float dt) {
  SliderProgress& p = m_Slider;
  auto reset = [&p, now]() {
    if (p.progress > 0.0f) p.cooldownEnd = now + 1.0f;
    p.progress = 0.0f;
  };
  const float q = ((steer < 0.0f) == (Action37Value > 0.0f)) ? std::fabs(Action37Value) + 1.0f : 1.0f;
  if (std::fabs(drawn) < m_SliderMinAngle || (now < p.cooldownEnd && now > p.cooldownEnd - 10.0f)) {
    reset();
    return;
  }
  p.progress += m_TrickEffectiveness * q * dt;
  const int onGround = CountWheelsOnGround();
  if (onGround == 4) p.fourWheelTime = now;
  else if (onGround == 0) p.fourWheelTime = -1.0f;
  if (now - m_SlideLastHard > 0.25f || now - p.fourWheelTime > 0.1f) {
    reset();
    return;
  }
  if (p.progress <= m_SliderTime) return;
  if (GameModeKelvo* mode = GetRaceMode()) {
    if (auto* feats = dynamic_cast<ITrackBoostFeatManager*>(mode->GetBoostFeatManager())) {
      feats->InvokeFeat(GetBoostFeatClient(), kSliderFeat, -1.0f);
    }
  }
  ++m_SliderFeats;
  p.progress = 0.0f;
  p.cooldownEnd = now + m_SliderCooldown;
}

// ---- effects and reactions ----

void RaceCarQuad::OnImpactEffect(const vec3& position, float value, float speed, IControlObject* other, int surface,
                                 RaceCar* otherCar) {
  if (otherCar) return;
  if (const IGSObject* object = m_RiderId > 0 ? race_casts::LiveCast<IGSObject>(other) : nullptr;
      object && object->GetID() == m_RiderId) {
    return;
  }
  auto* fx = dynamic_cast<CarCollisionFXHelper*>(m_CollisionFX);
  const bool onGround = !other && surface == kSurfaceGround;
  const float limit = m_ImpactFXSpeed * kKmhToCms;
  if (speed > limit || (surface == kSurfaceUnknown && speed > m_ImpactFXSpeed * 5.555556f)) {
    if (IsLocalPlayerCar()) {
      if (auto* feedback = dynamic_cast<KelvoForceFeedbackManager*>(GetForceFeedbackManager())) {
        feedback->PlayImpactRumble(speed * kCmsToKmh);
      }
    }
    if (!onGround && surface >= 0 && surface < kSurfaceEffectCount) {
      ++m_ImpactEffects;
      if (fx) fx->PlaySurfaceEffect(surface, position, value, m_ImpactFXScale);
    }
  }
  if (!IsDead() || !(speed > 138.88889f) || !IsWreckEffectDue()) return;
  if (onGround) {
    // The wreck ploughs the ground it lies on: the dust of the surface there.
    NoteWreckEffect();
    if (fx) fx->PlayDustEffect(GetTerrainSurface(position.x, position.y, position.z), position, value, kWreckDustScale);
  } else if (surface >= 0 && surface < kSurfaceEffectCount) {
    NoteWreckEffect();
    ++m_ImpactEffects;
    if (fx) fx->PlaySurfaceEffect(surface, position, value, m_ImpactFXScale);
  }
}

void RaceCarQuad::UpdateBalanceReaction(float step) {
  if (!IsLocalPlayerCar() || CountWheelsOnGround() == 0 || m_FrameGroundTime <= 0.0f || IsDead()) return;
  const float angle = std::acos(std::clamp(Dot(GetLeftVector(), vec3(0.0f, 1.0f, 0.0f)), -1.0f, 1.0f)) * 57.29578f;
  const bool tilted = angle < 60.0f || angle > 120.0f;
  m_BalanceTimer = GetSpeedKmh() >= 30.0f && tilted ? m_BalanceTimer + step : 0.0f;
  if (m_BalanceTimer <= 0.5f) return;
  m_BalanceTimer = 0.0f;
  if (RaceRandom().Int(0x7fff) % 2 != 0) return;
  if (auto* rider = dynamic_cast<RaceCarDriver*>(GetDriver())) rider->PlayRiderSound(DriverSoundsHelper::kHappyVoice);
}

void RaceCarQuad::UpdateLandingReaction() {
  if (!IsLocalPlayerCar()) return;
  auto* rider = dynamic_cast<RaceCarDriver*>(GetDriver());
  const float sinceTouchDown = m_FrameGroundTime;
  if (m_LastFlightTime > 2.0f && sinceTouchDown > 0.0f && sinceTouchDown < 0.11f && CountWheelsOnGround() > 0 &&
      rider && !IsDead()) {
    rider->PlayRiderSound(DriverSoundsHelper::kWow);
  }
}

// The level's music is a later part of the game, found by class name.
void RaceCarQuad::SetMusicDucking(float x) {
  if (!FindLiveObjectOfClass(kMusicManagerClass) || m_MusicOverride > 0.0f) return;
  const float a = m_MusicBaseLevel;
  SoundSetGroupVolume(SoundGroups::kInGameMusic, std::max(a, std::min(1.0f, a + (1.0f - 0.3f * x) * (1.0f - a))),
                      false);
}

void RaceCarQuad::UpdateWheelVisual(int i) {
  Wheel* wheel = GetWheel(i);
  if (!wheel) return;
  const float steer = i <= 1 ? -30.0f * m_fSteer : 0.0f;
  const float dt = GetTimeDelta();
  const float radius = wheel->GetRadius() > 0.0f ? wheel->GetRadius() : 1.0f;
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (!IsVehicleDead()) {
    float rate = wheel->GetAngularVelocity();
    // A wheel the drivetrain left standing still is drawn rolling with the
    // ground under it.
    if (std::fabs(rate) < 0.0001f && !m_WheelsRollingFree && bind) {
      rate = -36.0f * Dot(bind->GetBodyVelocity(m_hChassisBody), wheel->GetForwardVector()) / radius;
    }
    wheel->m_fVisualAngle -= dt * rate;
  } else if (wheel->m_bContactFlag && GetUpVector().y >= 0.0f && bind) {
    // A wreck still on its wheels rolls them along the ground; on its back
    // they turn only as they were left turning.
    float rate = 360.0f * Dot(bind->GetBodyVelocity(m_ahWheelBody[i]), wheel->GetForwardVector()) / radius;
    if (std::fabs(rate) < 1.0f) rate = 0.0f;
    wheel->m_fVisualAngle += dt * rate;
    m_WheelsRollingFree = false;
  } else {
    m_WheelsRollingFree = true;
  }
  const bool right = (i & 1) != 0;
  wheel->UpdateVisual(right ? -wheel->m_fVisualAngle : wheel->m_fVisualAngle, steer, 0.0f);
}

namespace race_car_quad_resources {

const char* const kEffects[] = {"RaceCarQuad_CFX_car_MTX",     "RaceCarQuad_CFX_car_QUAD",  "RaceCarQuad_CFX_car_BUGGY",
                                "RaceCarQuad_CFX_car_TOUAREG", "RaceCarQuad_CFX_car_TRUCK", "RaceCarQuad_CFX_car_MUSCLE",
                                "air",                         "wind2"};
const char* const kSurfaces[] = {"Unknown", "Flexible", "Fire",   "Water",   "Snow",       "Grass",
                                 "Ground",  "Mud",      "Gravel", "Flesh",   "Rubber",     "Wood",
                                 "Plastic", "Plexiglass", "Glass", "Ice",    "Metal",      "Stone"};
const char* const kModels[] = {"aiplace.fx", "atv_default.msh", "atv_default_1.msh", "atv_default_6.msh",
                               "gizmo_a.msh;skins=Default"};
const char* const kSounds[] = {
    "quadengine_idle.wav",    "quadengine_offverylow.wav", "quadengine_offmid.wav",  "quadengine_offhigh.wav",
    "quadengine_onidle.wav",  "quadengine_onlow.wav",      "quadengine_onmid.wav",   "quadengine_onhigh.wav",
    "quadengine_ignition.wav", "quadengine_limiter.wav",   "AIQuad_Idle_44k.wav",    "AIQuad_Low_off_44k.wav",
    "AIQuad_Mid_off_44k.wav", "AIQuad_High_off_44k.wav",   "AIQuad_Low_on_44k.wav",  "AIQuad_Mid_on_44k.wav",
    "AIQuad_High_on_44k.wav", "waterbig_particleblend.mat", "WaterBig.dds"};
constexpr const char* kRegionSoundsClass = "RegionSoundsManager";
const char* const kAnnouncements[] = {"camera_position.msh", "Shortcut.wav", "Recharge.wav",
                                      "commentator_recharge_available.wav", "commentator_shortcut_available.wav"};

void Add(qrv::vector<qrv::string>& list, const std::string& name) { list.push_back(qrv::string(name.c_str())); }

// An effect is its particle and its emitter file; names too short to be an
// effect are no effect.
void AddEffect(qrv::vector<qrv::string>& list, const std::string& name) {
  if (name.size() <= 2) return;
  Add(list, name + "_particle.fx");
  Add(list, name + "_emiter.fx");
}

// The level's region sounds belong to a manager of their own: a helper of
// its class reports them and goes again. A game without one skips them.
void AddRegionSounds(RaceCarQuad& quad, qrv::vector<qrv::string>& list) {
  CRTTI* record = FindGameClass(kRegionSoundsClass);
  IGSObject* helper = record ? quad.CreateObject(record, false, nullptr) : nullptr;
  if (!helper) return;
  if (const auto* sounds = dynamic_cast<const IResourceUser*>(helper)) sounds->GetResourcesUsed(list);
  engine::ObjectManager().DeleteObject(helper);
}

}  // namespace race_car_quad_resources

void RaceCarQuad::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  using namespace race_car_quad_resources;
  for (const char* name : kEffects) AddEffect(resources, name);
  for (const char* surface : kSurfaces) AddEffect(resources, std::string(kCollisionFXPrefix) + "surface_" + surface);
  AddEffect(resources, "redflare_small");
  for (const char* name : CarCollisionFXHelper::kMaterialNames) {
    if (*name) AddEffect(resources, std::string(kCollisionFXPrefix) + "surface_" + name);
  }
  for (const char* name : CarCollisionFXHelper::kTerrainNames) {
    AddEffect(resources, std::string(kCollisionFXPrefix) + "tsurface_" + name);
  }
  for (const char* name : kModels) Add(resources, name);
  for (const char* name : kSounds) Add(resources, name);
  AddRegionSounds(const_cast<RaceCarQuad&>(*this), resources);
  for (const char* name : kAnnouncements) Add(resources, name);
  std::vector<std::string> meterSounds;
  HUDKelvoBoostFeatProgress::AddProgressResources(meterSounds);
  for (const std::string& name : meterSounds) Add(resources, name);
  RaceCar::GetResourcesUsed(resources);
}
