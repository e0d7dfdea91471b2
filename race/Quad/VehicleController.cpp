/*
 * Lets a level take over a vehicle's steering and, for the line controller, its throttle and
 * brake. Input arrives through HandleKey and HandleJoyAxis, whose result says whether the vehicle
 * keeps it, and the line controller stores it for its next Update. Start picks the first target,
 * then Update turns the heading error towards that target into steering. The line controller
 * follows the links between waypoints and uses the pair m_Previous and m_Current to know its
 * direction of travel, which GetPlacement also reads to place the vehicle.
 */
#include "race/Quad/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "race/AI/TarskAIVehicle.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoArena.h"
#include "race/Quad/VehicleSensor.h"
#include "race/Track/Sensors/ArenaGateSensor.h"
#include "race/Quad/VehicleWaypoint.h"
#include "race/RaceCar/RaceCar.h"

CRTTIAbstract<VehicleController> VehicleController::s_RTTI("VehicleController", VehicleController::kClassId,
                                                           &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<VehicleControllerPoint> VehicleControllerPoint::s_RTTI("VehicleControllerPoint",
                                                                       VehicleControllerPoint::kClassId,
                                                                       &NoRTTIFields, &VehicleController::s_RTTI);
CRTTIGameScript<VehicleControllerLine> VehicleControllerLine::s_RTTI("VehicleControllerLine",
                                                                     VehicleControllerLine::kClassId, &NoRTTIFields,
                                                                     &VehicleController::s_RTTI);
CRTTIGameScript<VehicleControllerAir> VehicleControllerAir::s_RTTI("VehicleControllerAir",
                                                                   VehicleControllerAir::kClassId, &NoRTTIFields,
                                                                   &VehicleController::s_RTTI);
CRTTIGameScript<VehicleControllerNormal> VehicleControllerNormal::s_RTTI("VehicleControllerNormal",
                                                                         VehicleControllerNormal::kClassId,
                                                                         &NoRTTIFields, &VehicleController::s_RTTI);

namespace vehicle_control {

float HeadingDifference(const vec3& position, const vec3& forward, const vec3& target) {
  const vec3 toTarget = target - position;
  const float bearing = std::atan2(toTarget.z, toTarget.x) * 57.295776f;
  const float heading = std::atan2(forward.z, forward.x) * 57.295776f;
  // The inner fmod leaves a value between -360 and 360, and adding 540 makes it positive, so the
  // outer fmod cannot return a negative remainder. A bearing of 170 and a heading of -170 differ
  // by 340: 880 wraps to 160, and the result is -20, the short way round.
  return std::fmod(std::fmod(bearing - heading, 360.0f) + 540.0f, 360.0f) - 180.0f;
}

}  // namespace vehicle_control

namespace {

// The arena gate the arena mode gave the vehicle as its target; null
// outside the arena.
sensor_ArenaGate* TargetGateOf(RaceCar* vehicle) {
  auto* arena = dynamic_cast<GameModeKelvoArena*>(CurrentRaceMode());
  return arena && vehicle ? arena->GetRacerTargetGate(vehicle) : nullptr;
}

}  // namespace

// ---- VehicleController ----

void VehicleController::EnableInput() {
  RegisterKeyRequest(0);
  RegisterJoyAxisRequest(0);
}

void VehicleController::DisableInput() {
  UnregisterKeyRequest();
  UnregisterJoyAxisRequest();
}

bool VehicleController::HandleJoyAxis(int device, int axis, float value, bool flag) {
  (void)device, (void)flag;
  OnJoyAxis(axis, value);
  // False tells the caller that the controller has taken the input; OnInputJoyAxis negates it into
  // the engine's answer.
  return false;
}

bool VehicleController::HandleKey(int key, bool pressed, int extra) {
  (void)extra;
  OnKey(key, pressed);
  return false;
}

VehicleWaypoint* VehicleController::FindNearestWaypoint() {
  // The search widens in steps and stops at the first radius with a hit. That hit is still the
  // nearest of all, since a closer waypoint would lie inside the same radius.
  for (float radius : {1000.0f, 5000.0f, 20000.0f}) {
    if (VehicleWaypoint* found = FindNearestWaypointInRadius(radius)) return found;
  }
  return nullptr;
}

VehicleWaypoint* VehicleController::FindNearestWaypointInRadius(float radius) {
  if (!m_Vehicle) return nullptr;
  ILevel* level = m_Vehicle->GetLevel();
  if (!level) return nullptr;
  const vec3 position = m_Vehicle->GetWorldPosition();
  VehicleWaypoint* nearest = nullptr;
  // Starting above the radius lets a waypoint at exactly that distance pass the strict comparison
  // below, which keeps the first of two equally near ones.
  float best = radius + 100.0f;
  for (IGSObject* object : level->GetObjectsOfClass(&VehicleWaypoint::s_RTTI)) {
    auto* waypoint = dynamic_cast<VehicleWaypoint*>(object);
    if (!waypoint) continue;
    const float distance = (waypoint->GetWorldPosition() - position).Length();
    if (distance <= radius && distance < best) {
      best = distance;
      nearest = waypoint;
    }
  }
  return nearest;
}

// Tries three sources in turn: the waypoint last passed, the nearest waypoint, then the vehicle's
// last valid ground position. The direction is not normalized, so callers must not rely on its
// length.
void VehicleController::GetPlacement(vec3& position, vec3& direction, vec3& up) {
  const vec3 lift(0.0f, 50.0f, 0.0f);
  const vec3 storedPosition = m_Vehicle ? m_Vehicle->m_LastValidGroundPos : vec3();
  const vec3 storedDirection = m_Vehicle ? m_Vehicle->m_LastValidGroundForward : vec3(0.0f, 0.0f, 1.0f);
  if (m_Previous) {
    position = m_Previous->GetWorldPosition() + lift;
    direction = m_Current ? m_Current->GetWorldPosition() - m_Previous->GetWorldPosition() : vec3();
    // Two waypoints at the same spot give no direction, so the stored forward vector stands in.
    if (direction.Length() == 0.0f) direction = storedDirection;
    up = m_Previous->GetUpVector();
    return;
  }
  if (VehicleWaypoint* found = FindNearestWaypoint()) {
    position = found->GetWorldPosition() + lift;
    direction = vec3();
    if (!found->m_Next.empty()) {
      VehicleWaypoint* chosen = found->m_Next[static_cast<size_t>(RaceRandom().Int(static_cast<int>(found->m_Next.size())))];
      if (chosen) direction = found->GetWorldPosition() - chosen->GetWorldPosition();
    }
    if (direction.Length() == 0.0f) direction = storedDirection;
    up = found->GetUpVector();
    return;
  }
  position = storedPosition;
  direction = storedDirection;
  up = vec3(0.0f, 1.0f, 0.0f);
}

void VehicleController::Steer(float output) {
  if (output < 0.0f) {
    m_Vehicle->SteerLeft(-output);
  } else {
    // NaN fails both comparisons and so ends up here as a steer of 0.
    m_Vehicle->SteerRight(output > 0.0f ? output : 0.0f);
  }
}

// ---- VehicleControllerNormal ----

bool VehicleControllerNormal::HandleJoyAxis(int device, int axis, float value, bool flag) {
  VehicleController::HandleJoyAxis(device, axis, value, flag);
  // The base class would claim the input; answering true leaves it to the vehicle and its rider.
  return true;
}

bool VehicleControllerNormal::HandleKey(int key, bool pressed, int extra) {
  VehicleController::HandleKey(key, pressed, extra);
  return true;
}

// ---- VehicleControllerLine ----

void VehicleControllerLine::Start(IGSObject* sensor) {
  (void)sensor;
  m_SampleTimer = 0.0f;
  // No distance sampled yet: a waypoint further off than the delta must not
  // count as already passed on the first update.
  m_LastDistance = -1.0f;
  m_Current = m_Previous = nullptr;
  m_Current = m_Vehicle ? FindNearestWaypointTo(m_Vehicle->GetWorldPosition()) : nullptr;
  m_First = m_Current;
  if (!IsActiveOnModule()) ActivateOnModule();
  // The vehicle drives at full throttle until a key or axis event changes this.
  m_Throttle = 1.0f;
  m_Brake = 0.0f;
}

void VehicleControllerLine::Update() {
  if (!m_Vehicle) return;
  if (!m_Current) {
    m_Vehicle->Accelerate(0.0f, true);
    m_Vehicle->Brake(0.0f, true);
    return;
  }
  // Throttle and brake are netted into one command: 1.0 against 0.3 accelerates by 0.7, while 0.2
  // against 0.7 brakes by 0.5.
  const float drive = m_Throttle - m_Brake;
  if (drive > 0.0f) {
    m_Vehicle->Accelerate(drive, true);
  } else {
    m_Vehicle->Brake(-drive, true);
  }
  const vec3 position = m_Vehicle->GetWorldPosition();
  const vec3 target = m_Current->GetWorldPosition();
  const float heading = vehicle_control::HeadingDifference(position, m_Vehicle->GetForwardVector(), target);
  const float steer = std::clamp(heading / m_DriveSoftness, -1.0f, 1.0f);
  // With a softness of 30, a heading error of 15 degrees steers 0.5. At an auto ratio of 0.75 and
  // full manual left, that gives 0.25 * -1 + 0.75 * 0.5 = 0.125, still to the right.
  Steer((1.0f - m_AutoRatio) * m_ManualSteer + m_AutoRatio * steer);

  // Height is left out, so a jump over the waypoint still counts as reaching it.
  const float dx = target.x - position.x;
  const float dz = target.z - position.z;
  const float distance = std::sqrt(dx * dx + dz * dz);
  const float dt = GetTimeDelta();
  m_SampleTimer += dt;
  // Driving away from the waypoint by more than the delta since the last
  // sample means it was passed without coming inside its radius.
  const bool passed = m_LastDistance >= 0.0f && m_DistanceDelta > 0.0f && distance > m_LastDistance + m_DistanceDelta;
  if (distance < m_Current->m_Radius || passed) {
    // The target gate's waypoint stays current, so the vehicle keeps steering for the gate instead
    // of being sent on past it.
    if (!IsTargetGate(m_Current)) AdvanceWaypoint();
  } else if (m_SampleTimer >= 0.5f) {
    m_LastDistance = distance;
    m_SampleTimer = 0.0f;
  }
  m_Elapsed += dt;
  // A limit of zero or less turns the timeout off. Start does not clear m_Elapsed, so restarts
  // from AdvanceWaypoint count towards the same limit.
  if (m_TimeLimit > 0.0f && m_Elapsed > m_TimeLimit) m_Vehicle->ResetVehicleController();
}

bool VehicleControllerLine::IsTargetGate(const VehicleWaypoint* waypoint) const {
  const sensor_ArenaGate* gate = TargetGateOf(m_Vehicle);
  // The gate is tested for null first, or outside the arena it would match a waypoint whose
  // m_ArenaGate is null.
  return gate && waypoint && waypoint->m_ArenaGate == gate;
}

const std::vector<VehicleWaypoint*>& VehicleControllerLine::Directions(const VehicleWaypoint* waypoint,
                                                                      const VehicleWaypoint* previous) {
  const auto& next = waypoint->m_Next;
  // On links A to B to C, arriving at B from C finds C among B's next links, so the way on is B's
  // m_Prev, back to A.
  const bool againstLinks = previous && std::find(next.begin(), next.end(), previous) != next.end();
  return againstLinks ? waypoint->m_Prev : next;
}

bool VehicleControllerLine::AdvanceWaypoint() {
  // The old sample was measured to another waypoint and would make the new one look passed at
  // once.
  m_LastDistance = -1.0f;
  if (!m_Current) return false;
  if (m_Current->m_Next.empty()) {
    Start(nullptr);
    return true;
  }
  const std::vector<VehicleWaypoint*>& directions = Directions(m_Current, m_Previous);
  // Travel against the links has come to the start of the line. Start picks the nearest waypoint
  // again and forgets the direction of travel.
  if (directions.empty()) {
    Start(nullptr);
    return true;
  }
  int index = 0;
  // If no route leads to a target gate, index stays 0 and the first branch is taken.
  if (directions.size() > 1) FindRoute(m_Current, m_Previous, 0, index);
  m_Previous = m_Current;
  m_Current = directions[static_cast<size_t>(index)];
  return true;
}

// A depth-first search that returns the depth of the target gate plus one, so smaller is nearer.
// If branch 0 reaches the gate in two links and branch 1 in one, they return 3 and 2, and index
// becomes 1. Equal routes keep the earlier branch.
int VehicleControllerLine::FindRoute(VehicleWaypoint* waypoint, VehicleWaypoint* previous, int depth,
                                     int& index) const {
  index = 0;
  if (IsTargetGate(waypoint)) return depth + 1;
  int best = vehicle_control::kRouteNoBetter;
  const std::vector<VehicleWaypoint*>& directions = Directions(waypoint, previous);
  for (size_t i = 0; i < directions.size(); ++i) {
    VehicleWaypoint* entry = directions[i];
    int result = vehicle_control::kRouteTooDeep;
    int unused = 0;
    // No visited waypoints are recorded, so the depth limit is what ends the search on a closed
    // circuit. Too deep scores 999 and a dead end 500; neither beats the starting best of 500. The
    // inner index is dropped because the caller needs just the first step.
    if (entry && depth + 1 <= vehicle_control::kMaxRouteDepth) result = FindRoute(entry, waypoint, depth + 1, unused);
    if (result < best) {
      best = result;
      index = static_cast<int>(i);
    }
  }
  return best;
}

void VehicleControllerLine::OnJoyAxis(int axis, float value) {
  if (axis == vehicle_control::kAxisSteer) m_ManualSteer = value;
  if (axis == vehicle_control::kAxisThrottle) m_Throttle = value;
  if (axis == vehicle_control::kAxisBrake) m_Brake = value;
}

void VehicleControllerLine::OnKey(int key, bool pressed) {
  switch (key) {
    case 58:
      // The cast gives null for a vehicle without this interface, and the key then does nothing.
      if (auto* driven = dynamic_cast<ITarskDrivenVehicle*>(m_Vehicle)) driven->SetNitroInput(pressed);
      break;
    case 200:
    case 208:
      m_Throttle = pressed ? 1.0f : 0.0f;
      break;
    case 203:
      m_ManualSteer = pressed ? -1.0f : 0.0f;
      break;
    case 205:
      m_ManualSteer = pressed ? 1.0f : 0.0f;
      break;
    default:
      break;
  }
}

void VehicleControllerLine::Save(ISaveFile* file) {
  GameObject::Save(file);
  // The chunk is left empty: waypoints, inputs and timers are not written here.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
}

void VehicleControllerLine::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
}

// ---- VehicleControllerPoint ----

void VehicleControllerPoint::Start(IGSObject* sensor) {
  m_Points.clear();
  // The list is copied, so later changes to the sensor's list do not reach this controller. A null
  // or different sensor leaves it empty, and Update then does nothing.
  if (auto* source = dynamic_cast<sensor_Vehicle*>(sensor)) m_Points = source->m_PathPoints;
  ChoosePoint();
}

void VehicleControllerPoint::ChoosePoint() {
  m_PointIndex = -1;
  if (!m_Vehicle) return;
  const vec3 position = m_Vehicle->GetWorldPosition();
  vec3 forward = m_Vehicle->GetForwardVector();
  if (forward.Length() > 1e-6f) forward = forward * (1.0f / forward.Length());
  // Points compete by angle alone, not by distance. The strict comparison below means that a point
  // exactly behind, at 180 degrees, is not chosen.
  float best = 180.0f;
  for (size_t i = 0; i < m_Points.size(); ++i) {
    if (!m_Points[i]) continue;
    const float difference =
        std::fabs(vehicle_control::HeadingDifference(position, forward, m_Points[i]->GetWorldPosition()));
    if (difference < best) {
      best = difference;
      m_PointIndex = static_cast<int>(i);
    }
  }
}

bool VehicleControllerPoint::AdvanceWaypoint() {
  ChoosePoint();
  return m_PointIndex >= 0;
}

void VehicleControllerPoint::Update() {
  if (!m_Vehicle || m_PointIndex < 0 || m_PointIndex >= static_cast<int>(m_Points.size())) return;
  VehicleWaypoint* point = m_Points[static_cast<size_t>(m_PointIndex)];
  if (!point) return;
  const float h =
      vehicle_control::HeadingDifference(m_Vehicle->GetWorldPosition(), m_Vehicle->GetForwardVector(),
                                         point->GetWorldPosition());
  if (h < -0.1f) {
    // The gain reaches 1.0 at 40 degrees and is not clamped here, so 80 degrees passes 2.0. Errors
    // within 0.1 degrees release both sides, which stops the steering from flickering about zero.
    m_Vehicle->SteerLeft(0.025f * -h);
  } else if (h > 0.1f) {
    m_Vehicle->SteerRight(0.025f * h);
  } else {
    m_Vehicle->SteerLeft(0.0f);
    m_Vehicle->SteerRight(0.0f);
  }
}
