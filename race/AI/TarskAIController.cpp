/*
 * Steers, paces and places a computer-driven racer along a chain of path points. UpdateControls
 * works out an aim point on the line ahead, then turns it into steering, nitro, pitch and throttle
 * or brake calls on m_Driven. OnPostUpdate switches between two modes: in mode 0 the physics moves
 * the body, and in mode 1 the body is hidden and UpdateNoPhysics slides m_PathPosition along the
 * line. Both modes share m_PassedPoint, m_TargetPoint and the cached branch choices in m_Route.
 * Lane changes go through m_LaneTarget, which SmoothLaneOffset blends into m_LaneOffset.
 * SetVehicle has to run first, since most steps do nothing without m_Driven or a body.
 */
#include "race/AI/TarskAIController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Save/RunState.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "race/AI/TarskAIManager.h"
#include "race/AI/TarskAIVehicle.h"
#include "race/AI/TarskPathManager.h"
#include "race/AI/TarskPathPoint.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarCasts.h"

CRTTIGameScript<TarskAIController> TarskAIController::s_RTTI("TarskAIController", TarskAIController::kClassId,
                                                             &NoRTTIFields, &TarskVehicleController::s_RTTI);

// Defined after s_RTTI, whose address it takes, so that the class entry is already constructed
// when this one is.
const CRTTIVoidMethod g_TarskCheckTrackSideMethod(
    &TarskAIController::s_RTTI, "CheckTrackSide",
    &ScriptMethod<TarskAIController, &TarskAIController::CheckTrackSide>);

namespace tarsk_ai {

// Distances are in centimetres and speeds in km/h. The look-ahead is ten times the speed, so this
// minimum rules up to 70 km/h.
constexpr float kMinLookAhead = 700.0f;
// In degrees. Smaller errors release both steering keys, which keeps the racer from weaving around
// the line.
constexpr float kSteerDeadZone = 8.0f;
// Steering input per degree of error: 20 degrees off gives 0.6.
constexpr float kSteerPerDegree = 0.03f;
constexpr float kRadToDeg = 57.2957764f;
// These two bound both speed limits and the desired speed. A forced speed is the one value applied
// past them.
constexpr float kLowestSpeed = 40.0f;
constexpr float kHighestSpeed = 200.0f;

// Gives null outside a race or when the mode's manager is of another type, so callers test the
// result.
TarskAIManager* AIManager() {
  GameModeKelvo* mode = CurrentRaceMode();
  return mode ? race_casts::LiveCast<TarskAIManager>(mode->GetAIManager()) : nullptr;
}

vec3 Flat(const vec3& v) { return vec3(v.x, 0.0f, v.z); }

vec3 Unit(vec3 v) {
  v.Normalize();
  return v;
}

}  // namespace tarsk_ai

void TarskAIController::OnCreate() {
  TarskVehicleController::OnCreate();
  CallMethodEvery(&g_TarskCheckTrackSideMethod, 4.0f, 0.0f);
}

// The base class sees the key first, and its answer is returned even when the key is acted on
// here.
bool TarskAIController::OnInputKey(int key, bool pressed) {
  const bool handled = TarskVehicleController::OnInputKey(key, pressed);
  // The "7" key sends the racer the camera follows home at once.
  constexpr int kKeyFinish = 8;
  if (key != kKeyFinish || !pressed || !g_DeveloperOptions.UseDeveloperKeys) return handled;
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || !m_Vehicle || mode->GetViewedRacer() != m_Vehicle) return handled;
  mode->OnRacerFinished(m_Vehicle, -1.0f);
  m_Finished = true;
  // The finish target replaces the path as the aim, and UpdateSpeed switches to its finish branch
  // once m_Finished is set.
  AcquireFinishTarget();
  if (auto* car = dynamic_cast<RaceCar*>(m_VehicleObject)) car->Power = 10.0f;
  if (m_Driven) m_Driven->SetEngineMaxRPM(100.0f);
  return handled;
}

void TarskAIController::SetVehicle(IGSObject* vehicle) {
  TarskVehicleController::SetVehicle(vehicle);
  m_Driven = dynamic_cast<ITarskDrivenVehicle*>(vehicle);
  // m_AI stays null for a racer that is not an AI racer. UpdateSpeed then takes its finish branch,
  // and the mode without physics cannot be entered.
  m_AI = m_Vehicle && m_Vehicle->IsAIRacer() ? dynamic_cast<ITarskAIRacer*>(vehicle) : nullptr;
  if (IControlObject* body = GetVehicleBody()) {
    vec3 minimum, maximum;
    body->GetMeshExtentsLocal(minimum, maximum);
    // The mesh width keeps lane targets away from the path's edge. Without a body the earlier
    // width stays.
    m_VehicleWidth = maximum.x - minimum.x;
  }
}

float TarskAIController::GetVehicleSpeed() const { return m_Driven ? m_Driven->GetSpeed() : 0.0f; }

// Saving and loading both run this one list, so a field added or moved here changes both
// directions together. m_Driven and m_AI are not in it; SetVehicle finds them from the vehicle.
template <typename IO>
void TarskAIController::TransferRunState(IO& io) {
  io.R(m_LastContactRacer), io.F(m_LastContactTime), io.V(m_ParkedPosition);
  io.B(m_NitroRequested), io.F(m_NitroTime), io.F(m_MaxSpeed), io.F(m_MinSpeed), io.F(m_SpeedBonus);
  io.F(m_DesiredSpeed), io.F(m_ForcedSpeed), io.F(m_CatchUpBoost), io.F(m_PlayerDistance), io.F(m_PitchInput);
  io.I(m_Mode), io.F(m_ModeTime), io.F(m_NoPhysicsSpeed), io.I(m_SavedPhysicsType), io.Refs(m_Route);
  io.F(m_LaneOffset), io.F(m_LaneTarget), io.F(m_AvoidOffset), io.F(m_StartLaneOffset), io.V(m_AimPoint);
  io.F(m_VehicleWidth), io.I(m_LaneSide), io.F(m_TargetTime), io.F(m_HandicapSpeedBonus), io.F(m_PaceJitter);
  io.F(m_JumpStep), io.F(m_StartDistance);
}

void TarskAIController::SaveRunState(ISaveFile* file) { SgSaveRunState(file, *this); }
bool TarskAIController::LoadRunState(ISaveFile* file) { return SgLoadRunState(file, *this); }

void TarskAIController::Start() {
  Reset();
  UpdateControls();
  // GetDistanceSinceStart subtracts this field, so it is zeroed before measuring. Otherwise a
  // leftover 300 would make the new start distance 300 too short.
  m_StartDistance = 0.0f;
  m_StartDistance = GetDistanceSinceStart();
  // Runs last because it replaces the lane that Reset chose with one based on where the racer
  // stands.
  InitLaneOffset();
}

void TarskAIController::Reset() {
  m_Route.clear();
  m_NoPhysicsSpeed = 0.0f;
  if (m_AI) m_AI->SetForwardLean(true);
  // A parked racer gets its physics back, but is not put on the path, since a reset should not
  // carry over its parked position.
  if (m_Mode == 1) LeaveNoPhysics(false);
  TarskVehicleController::Reset();
  ChooseLaneTarget();
  m_LaneSide = RaceRandom().FloatInRange(0.0f, 1.0f) < 0.5f ? -1 : 1;
  ResetSpeedLimits();
  m_AvoidOffset = 0.0f;
  m_SpeedBonus = 0.0f;
  m_NitroRequested = false;
  m_DesiredSpeed = 0.0f;
  m_LastContactRacer = nullptr;
  m_NitroTime = 0.0f;
  m_PitchInput = 0.0f;
  // Negative means no forced speed. Zero is a real value that makes the racer stop.
  m_ForcedSpeed = -1.0f;
  m_CatchUpBoost = 0.0f;
  m_LastContactTime = -1.0f;
  // Written after LeaveNoPhysics, which stamps the current time here; the reset value lifts the
  // half-second wait in ShouldUseNoPhysics.
  m_ModeTime = -1.0f;
}

// m_Route holds the points after the target. Reaching the first cached point just drops it from
// the list, while a jump to another point makes the cached way useless, so it is emptied and
// rebuilt by NextOnRoute.
void TarskAIController::SetTargetPoint(TarskPathPoint* point) {
  TarskVehicleController::SetTargetPoint(point);
  if (m_Route.empty()) return;
  if (m_Route.front() == point) {
    m_Route.erase(m_Route.begin());
  } else {
    m_Route.clear();
  }
}

// Out-of-range values are pulled in rather than refused: 250 is stored as 200, and 10 as 40.
void TarskAIController::SetMaxSpeed(float speed) { m_MaxSpeed = std::clamp(speed, tarsk_ai::kLowestSpeed, tarsk_ai::kHighestSpeed); }
void TarskAIController::SetMinSpeed(float speed) { m_MinSpeed = std::clamp(speed, tarsk_ai::kLowestSpeed, tarsk_ai::kHighestSpeed); }

void TarskAIController::ResetSpeedLimits() {
  m_MaxSpeed = tarsk_ai::kHighestSpeed;
  m_MinSpeed = tarsk_ai::kLowestSpeed;
}

// Braking grows as the speed bonus turns negative: a bonus of 0 or more gives 0.1, -25 gives 0.55,
// and -50 or less gives full strength 1.
float TarskAIController::GetBrakeStrength() const {
  return MapRangeClamped(1.0f, 10.0f, m_SpeedBonus, 0.0f, -50.0f) * 0.1f;
}

void TarskAIController::UpdateControls() {
  if (!m_Vehicle || (m_AI && m_AI->IsVanished())) return;
  if (m_PathManager) TarskVehicleController::UpdateControls();
  // Tested again after the base step, because ComputeAimPoint dereferences the path manager.
  if (!m_PathManager) return;
  // Comes before steering and pitch, which both read m_AimPoint. The offset AvoidPlayer sets next
  // therefore enters the aim on the following pass.
  ComputeAimPoint(m_AimPoint);
  AvoidPlayer();
  // During a recent contact this takes over the steering, and UpdateSteering returns at once so as
  // not to overwrite it.
  if (IsContactRecent()) SteerAwayFromContact();
  UpdateSteering();
  UpdateNitro();
  UpdatePitch();
  UpdateSpeed();
  TryBackflip();
}

void TarskAIController::OnPostUpdate() {
  TarskVehicleController::OnPostUpdate();
  if (m_AI && m_AI->IsVanished()) return;
  if (m_Mode == 0) {
    if (ShouldUseNoPhysics()) EnterNoPhysics();
  } else {
    // The racer is moved first, then its progress is updated, and only then is a return to physics
    // considered.
    UpdateNoPhysics();
    TarskVehicleController::UpdateProgress();
    if (!ShouldUseNoPhysics()) LeaveNoPhysics(true);
  }
  SmoothLaneOffset();
  if (m_ShowDebugInfo) UpdateDebugLabels();
}

void TarskAIController::EnterNoPhysics() {
  IControlObject* body = GetVehicleBody();
  if (!m_AI || !m_Driven || !body || m_Mode != 0) return;
  // Saved before the body is lifted 100 m out of the way, because UpdateNoPhysics and PlaceOnPath
  // carry on from the track position.
  m_ParkedPosition = body->GetWorldPosition();
  body->SetWorldPosition(m_ParkedPosition + vec3(0.0f, 10000.0f, 0.0f));
  m_Mode = 1;
  // PlaceOnPath hands this type back to RestorePhysics when the racer returns.
  m_SavedPhysicsType = body->GetWorkingPhysicsType();
  // The quad keeps its bodies, switched off out of the step: a physics type
  // of none would delete them, and a quad's bodies are built from its
  // parameters, not from a physics file a type change could read again.
  m_Driven->SetPhysicsEnabled(false);
  m_Driven->SetShown(false);
  m_ModeTime = static_cast<float>(GetTime());
}

void TarskAIController::LeaveNoPhysics(bool place) {
  if (!m_AI || !m_Driven || m_Mode != 1) return;
  // The body is placed while still hidden and out of the physics, so the simulation does not
  // resume from the lifted position.
  if (place) PlaceOnPath(m_ParkedPosition, m_NoPhysicsSpeed);
  m_Driven->SetPhysicsEnabled(true);
  m_ModeTime = static_cast<float>(GetTime());
  m_Mode = 0;
  m_Driven->SetShown(true);
}

void TarskAIController::UpdateNoPhysics() {
  if (!m_AI || m_AI->IsVanished() || !m_TargetPoint || !m_PassedPoint) return;
  // Run for its m_DesiredSpeed. In mode 1 it skips the path point's speed window and the player's
  // influence, so the pace comes from the limits, difficulty, bonus and forced speed.
  UpdateSpeed();
  // Converts km/h to cm/s: 90 km/h becomes 2500.
  m_NoPhysicsSpeed = m_DesiredSpeed * 27.777779f;
  const vec3 passed = m_PassedPoint->GetWorldPosition();
  const vec3 segment = m_TargetPoint->GetWorldPosition() - passed;
  const float length = segment.Length();
  const vec3 direction = tarsk_ai::Unit(segment);
  vec3 next = m_PathPosition + direction * (GetTimeDelta() * m_NoPhysicsSpeed);
  // Compares distances from the passed point. On a 1000 cm segment, a step from 990 to 1030 leaves
  // 30 cm to spend on the next one. A zero-length segment counts as passed at once.
  if (length < (next - passed).Length() || length == 0.0f) {
    // Past the target: the overshoot carries into the next segment.
    const float overshoot = (next - passed).Length() - length;
    // This moves m_PassedPoint and m_TargetPoint on, so both are read afresh below, and the new
    // target may be null at the end of the path.
    OnTargetPointReached();
    const vec3 from = m_PassedPoint->GetWorldPosition();
    next = from;
    if (m_TargetPoint) next += tarsk_ai::Unit(m_TargetPoint->GetWorldPosition() - from) * overshoot;
  }
  m_PathPosition = next;
  if (m_TargetPoint) {
    const vec3 across = Cross(direction, m_TargetPoint->m_Side);
    // The parked position follows only while the target's side vector is not nearly parallel to
    // the direction of travel. Otherwise the last accepted position stays.
    if (Dot(across, across) > 0.1f && length > 0.0f) m_ParkedPosition = next;
  }
}

namespace tarsk_ai {

// The ground under `position` within 6 m up or down, when the trace hits.
bool GroundAt(IGSObject* tracer, IControlObject* ignored, const vec3& position, vec3& ground) {
  ILevel* level = tracer->GetLevel();
  if (!level) return false;
  SCollision hit;
  // The trace reports the hit point through this variable, so after a hit it no longer holds the
  // lower end of the ray.
  vec3 end = position - vec3(0.0f, 600.0f, 0.0f);
  const uint32_t flags = 41u | kTraceControlObjects | kTraceStatic;
  if (!level->Raytrace(255, &hit, position + vec3(0.0f, 600.0f, 0.0f), end, flags, ignored, 0, 768)) return false;
  ground = end;
  return true;
}

}  // namespace tarsk_ai

void TarskAIController::PlaceOnPath(vec3 position, float speed) {
  IControlObject* body = GetVehicleBody();
  if (!body || !m_Driven) return;
  // With no segment to follow, the racer is set upright, facing along world z, at the given
  // position.
  if (!m_TargetPoint || !m_PassedPoint) {
    body->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), position);
    m_Driven->RestorePhysics(m_SavedPhysicsType, body->GetForwardVector() * speed);
    return;
  }
  const vec3 along = tarsk_ai::Unit(m_TargetPoint->GetWorldPosition() - m_PassedPoint->GetWorldPosition());
  vec3 forward = along;
  vec3 up = m_TargetPoint->GetUpVector();
  if (m_TargetPoint->m_CanRespawn && m_PassedPoint->m_CanRespawn) {
    vec3 ground;
    // Ground above the position lifts it, while lower ground does not pull it down.
    if (tarsk_ai::GroundAt(this, body, position, ground) && ground.y > position.y) position.y = ground.y;
    vec3 ahead, behind;
    if (tarsk_ai::GroundAt(this, body, position + along * 100.0f, ahead) &&
        tarsk_ai::GroundAt(this, body, position - along * 100.0f, behind)) {
      // The slope comes from ground samples 1 m ahead and behind. If either misses, the straight
      // line between the points and the target's up vector are used.
      forward = tarsk_ai::Unit(ahead - behind);
      vec3 across = Cross(forward, vec3(0.0f, 1.0f, 0.0f));
      across.y = 0.0f;
      across = tarsk_ai::Unit(across);
      vec3 left, right;
      if (tarsk_ai::GroundAt(this, body, position + across * 100.0f, left) &&
          tarsk_ai::GroundAt(this, body, position - across * 100.0f, right)) {
        // A second pair of samples, 1 m to either side, gives the bank. If one misses, the sloped
        // forward is kept with the target's own up vector.
        up = tarsk_ai::Unit(Cross(tarsk_ai::Unit(left - right), forward));
      }
    }
  } else {
    // Off the respawnable stretch the racer comes back at race pace.
    speed = 4166.667f;
  }
  // Released 50 cm above the chosen spot, which leaves room for the wheels to settle.
  body->FromUpForwardPos(up, forward, position + vec3(0.0f, 50.0f, 0.0f));
  m_Driven->RestorePhysics(m_SavedPhysicsType, body->GetForwardVector() * speed);
}

// Returns the cached point at this index or asks the path for one and appends it. Callers must
// raise the index one at a time from zero, so that the cache stays in travel order. Caching keeps
// a branch choice the same from frame to frame, and OnTargetPointReached later follows it.
TarskPathPoint* TarskAIController::NextOnRoute(size_t index, TarskPathPoint* after) {
  if (index < m_Route.size()) return m_Route[index];
  TarskPathPoint* next = after ? after->GetNextPathPoint(m_VehicleObject, false) : nullptr;
  if (next) m_Route.push_back(next);
  return next;
}

void TarskAIController::ComputeAimPoint(vec3& aim) {
  IControlObject* body = GetVehicleBody();
  if (!body) return;
  if (m_Finished && m_FinishTarget) {
    if (auto* spot = dynamic_cast<IControlObject*>(m_FinishTarget)) aim = spot->GetWorldPosition();
    return;
  }
  const bool airborne = m_Driven && m_Driven->IsAirborne();
  TarskPathPoint* current = GetTargetPoint();
  if (!current) {
    // With no target left, the aim falls back to the last passed point, then to the respawn
    // position, then to the body itself.
    aim = m_PassedPoint ? m_PassedPoint->GetWorldPosition()
                        : (m_Driven ? m_Driven->GetRespawnPosition() : body->GetWorldPosition());
    return;
  }
  // At 100 km/h this looks 1000 cm ahead. In the air the distance is halved after the minimum is
  // applied, so it can go down to 350.
  float lookAhead = std::max(10.0f * GetVehicleSpeed(), tarsk_ai::kMinLookAhead);
  if (airborne) lookAhead *= 0.5f;
  // In the air heights are dropped from the measurement, so that a jump's rise or fall does not
  // use up the look-ahead.
  const auto measured = [airborne](vec3 v) { return airborne ? tarsk_ai::Flat(v) : v; };
  const vec3 from = measured(m_PathPosition);
  const vec3 to = measured(current->GetWorldPosition());
  float running = (to - from).Length();
  if (running > lookAhead) {
    aim = from + tarsk_ai::Unit(to - from) * lookAhead;
  } else {
    // Along the line beyond the target, over the branches this racer keeps.
    aim = current->GetWorldPosition();
    for (size_t index = 0;; ++index) {
      TarskPathPoint* next = NextOnRoute(index, current);
      // The index limit ends the walk on a closed path whose segments add no length. When the path
      // simply ends, the aim stays on its last point.
      if (!next || index > m_PathManager->m_PathPoints.size()) break;
      const vec3 a = measured(current->GetWorldPosition());
      const vec3 segment = measured(next->GetWorldPosition()) - a;
      const float before = running;
      running += segment.Length();
      if (running >= lookAhead) {
        // With 400 cm to the target and a look-ahead of 1000, the aim lies 600 cm into the
        // following segment.
        aim = a + tarsk_ai::Unit(segment) * (lookAhead - before);
        break;
      }
      current = next;
      aim = current->GetWorldPosition();
    }
  }
  // Levels the aim with the body, so a flying racer turns towards the line without reacting to its
  // height.
  if (airborne) aim.y = body->GetWorldPosition().y;
  aim += m_TargetPoint->m_Side * (m_AvoidOffset + m_LaneOffset);
  if (m_PathManager->m_RenderMode != 0) DebugRenderer::DrawLine(body->GetWorldPosition(), aim, vec4(1, 0, 0, 1));
}

void TarskAIController::UpdateSteering() {
  IControlObject* body = GetVehicleBody();
  if (!body || !m_Driven || IsContactRecent()) return;
  vec3 u = m_AimPoint - body->GetWorldPosition();
  if (!m_Driven->IsAirborne()) {
    u = body->VectorWorldToLocal(u);
    u.y = 0.0f;
  } else {
    // In the air the body may be pitched or rolled, so the error is measured in a level frame
    // built from its left vector.
    const vec3 up(0.0f, 1.0f, 0.0f);
    const vec3 forward = Cross(body->GetLeftVector(), up);
    const vec3 left = Cross(up, forward);
    u = vec3(Dot(left, u), Dot(up, u), Dot(forward, u));
  }
  u.Normalize();
  const float x = std::clamp(u.x, -1.0f, 1.0f);
  // Local x points left, so a target on the left gives a negative angle and ends in SteerLeft.
  const float angle = std::asin(x) * -tarsk_ai::kRadToDeg;
  if (std::fabs(angle) < tarsk_ai::kSteerDeadZone) {
    m_Driven->ReleaseRight();
    m_Driven->ReleaseLeft();
    return;
  }
  float h = angle * tarsk_ai::kSteerPerDegree;
  if (m_Finished) {
    const float speed = GetVehicleSpeed();
    // After the finish, steering fades in between 2 and 10 km/h and is then halved: at 6 km/h the
    // input is a quarter of normal. This keeps a nearly stopped racer from twitching.
    const float m = speed < 2.0f ? 0.0f : (speed <= 10.0f ? (speed - 2.0f) * 0.125f : 1.0f);
    h *= 0.5f * m;
  }
  if (h < 0.0f) {
    m_Driven->ReleaseRight();
    m_Driven->SteerLeft(-h);
  } else if (h > 0.0f) {
    m_Driven->ReleaseLeft();
    m_Driven->SteerRight(h);
  } else {
    m_Driven->ReleaseRight();
    m_Driven->ReleaseLeft();
  }
}

void TarskAIController::UpdateSpeed() {
  IControlObject* body = GetVehicleBody();
  TarskPathPoint* window = m_PassedPoint ? m_PassedPoint : m_TargetPoint;
  if (!body || !m_Driven || !window) return;
  const float brake = GetBrakeStrength();
  const float speed = GetVehicleSpeed();
  if (m_Finished || !m_AI) {
    auto* spot = dynamic_cast<IControlObject*>(m_FinishTarget);
    if (!spot) {
      m_Driven->Accelerate(0.0f, true);
      return;
    }
    const vec3 toSpot = spot->GetWorldPosition() - body->GetWorldPosition();
    // A spot already behind counts as distance 0, so a racer that overshoots stops instead of
    // driving on.
    const float distance = Dot(body->GetForwardVector(), toSpot) < 0.0f ? 0.0f : toSpot.Length();
    m_Driven->SetEngineMaxRPM(distance < 4000.0f ? std::max(distance, 1100.0f) : 2000.0f);
    // Above 1000 cm/s forward, which is 36 km/h, slowing down comes before the test for having
    // arrived.
    if (Dot(body->GetForwardVector(), m_Driven->GetLinearVelocity()) > 1000.0f) {
      m_Driven->Brake(1.0f, true);
    } else if (distance < 100.0f) {
      m_Driven->SetEngineMaxRPM(0.0f);
      m_Driven->SetHandbrake(true);
    } else {
      m_Driven->Accelerate(1.0f, true);
    }
    return;
  }
  // With limits 40 and 200, difficulty 0.5 and a bonus of 10, this gives 130. A window of 60 to
  // 120 then cuts it to 120.
  float desired = m_MinSpeed + m_AI->GetDifficulty() * (m_MaxSpeed - m_MinSpeed) + m_SpeedBonus;
  if (m_Mode == 0) {
    desired = std::min(desired, static_cast<float>(window->m_MaxSpeedKHM));
    // Applied after the maximum, so the point's minimum wins if the two contradict each other.
    desired = std::max(desired, static_cast<float>(window->m_MinSpeedKHM));
  }
  if (m_ForcedSpeed >= 0.0f) desired = m_ForcedSpeed;
  desired = std::clamp(desired, tarsk_ai::kLowestSpeed, tarsk_ai::kHighestSpeed);
  TarskAIManager* manager = tarsk_ai::AIManager();
  IRaceModeRacer* player = manager ? manager->GetPlayerVehicle() : nullptr;
  if (m_Mode == 0 && player) {
    // A floor that rises near the player: 90 km/h within 5000 cm, 80 at 7500, and 70 from 10000
    // on. It may lift the speed above the point's own maximum.
    desired = std::max(MapRangeClamped(90.0f, 70.0f, manager->GetPlayerDistance(player, m_Vehicle), 5000.0f, 10000.0f),
                       desired);
    auto* playerDriven = race_casts::LiveCast<ITarskDrivenVehicle>(player);
    if (m_Driven->IsNitroActive() && playerDriven) desired = std::max(desired, playerDriven->GetSpeed() + 30.0f);
  }
  // Applied again because the clamp and the player's floor have changed it. A forced 0 would
  // otherwise have become at least 40.
  if (m_ForcedSpeed >= 0.0f) desired = m_ForcedSpeed;
  m_DesiredSpeed = desired;
  // Refreshed only while the racer is too slow. Distances from -100 to 1000 give no boost, while
  // -550 and 3000 both give 1.5. GetBranchPreference uses the result.
  if (speed < m_MinSpeed || speed < desired) {
    m_CatchUpBoost = m_PlayerDistance < -100.0f ? MapRangeClamped(0.0f, 3.0f, m_PlayerDistance, -100.0f, -1000.0f)
                                                : MapRangeClamped(0.0f, 3.0f, m_PlayerDistance, 1000.0f, 5000.0f);
  }
  // Only a forced speed of 0 gets here, since other desired speeds are at least 40. Above 10 km/h
  // the racer falls through to the brake first.
  if (desired == 0.0f && speed < 10.0f) {
    m_Driven->SetHandbrake(true);
    return;
  }
  if (speed <= desired) {
    m_Driven->Brake(0.0f, true);
    m_Driven->Accelerate(1.0f, true);
    return;
  }
  auto* playerController = player ? race_casts::LiveCast<TarskVehicleController>(player->GetController()) : nullptr;
  const float lead = playerController ? m_Progress - playerController->m_Progress : 0.0f;
  if (playerController && lead > 0.0f && lead < 0.01f) {
    // Just ahead of the player: let it come instead of braking in its way.
    m_Driven->Brake(0.0f, true);
    m_Driven->Accelerate(0.0f, true);
  } else {
    m_Driven->Brake(brake, true);
  }
}

void TarskAIController::UpdateNitro() {
  if (!m_Driven) return;
  if (m_Mode == 1) {
    m_Driven->SetNitroInput(false);
    return;
  }
  if (!m_PassedPoint) return;
  if (m_Driven->IsAirborne() || m_Finished) {
    m_Driven->SetNitroInput(false);
    return;
  }
  bool on = false;
  // The tank is read before deciding, so a request has no effect while it is empty. The request
  // flag itself is not cleared here and keeps the nitro on in later frames.
  if (m_Driven->GetNitro() != 0.0f) {
    on = GetVehicleSpeed() < static_cast<float>(m_PassedPoint->m_MinSpeedKHM) || m_NitroRequested;
    if (on) m_NitroTime = static_cast<float>(GetTime());
  }
  m_Driven->SetNitroInput(on);
}

namespace tarsk_ai {

float PullPush(const TarskPathPoint* point) {
  if (!point) return 0.0f;
  switch (point->m_PullPushAction) {
    case EPullPushAction::PULL: return -1.0f;
    case EPullPushAction::PUSH: return 1.0f;
    default: return 0.0f;
  }
}

}  // namespace tarsk_ai

void TarskAIController::UpdatePitch() {
  IControlObject* body = GetVehicleBody();
  if (!m_PassedPoint || !body || !m_Driven) return;
  // A default that most later branches overwrite. It remains for an airborne racer with no hint or
  // pitch correction, minimum speeds below 110, and a nearly level nose.
  if (m_PassedPoint->m_CanRespawn) m_Driven->SetPressure(1.0f);
  m_PitchInput = 0.0f;
  const bool airborne = m_Driven->IsAirborne();
  if (airborne && m_TargetPoint) {
    const vec3 along = m_TargetPoint->GetWorldPosition() - m_PassedPoint->GetWorldPosition();
    const vec3 forward = tarsk_ai::Unit(along);
    const vec3 side = tarsk_ai::Unit(Cross(vec3(0.0f, 1.0f, 0.0f), along));
    const vec3 up = Cross(forward, side);
    const float height = Dot(body->GetWorldPosition() - m_PathPosition, up);
    const float rising = Dot(m_Driven->GetLinearVelocity(), up);
    // The allowed height above the line shrinks while rising: at 2000 cm/s upwards it is 800
    // rather than 1000, so the correction starts earlier. A height of 900 then gives half input.
    const float threshold = 1000.0f - 0.1f * rising;
    if (height > threshold) {
      m_PitchInput = static_cast<float>(Sign(height)) * MapRangeClamped(0.0f, 1.0f, height, threshold, threshold + 200.0f);
    } else if (height < 0.0f) {
      // Below the line the correction grows over the first metre: 50 cm under gives -0.5.
      m_PitchInput = static_cast<float>(Sign(height)) * MapRangeClamped(0.0f, 1.0f, height, 0.0f, -100.0f);
    }
  }
  const float a = tarsk_ai::PullPush(m_PassedPoint);
  const float b = tarsk_ai::PullPush(m_TargetPoint);
  float hint = 0.0f;
  if (a != 0.0f && b == 0.0f) {
    hint = a;
  } else if (a != 0.0f) {
    float t = 0.0f;
    tarsk_line::FootOnSegment(m_AimPoint, m_PassedPoint->GetWorldPosition(), m_TargetPoint->GetWorldPosition(), &t);
    t = std::clamp(t, 0.0f, 1.0f);
    // Fades from the passed point's action to the target's. A push followed by a pull gives 0.5 a
    // quarter of the way along.
    hint = (1.0f - t) * a + t * b;
  }
  // The point's hint is used when it agrees with the height correction or there is none. If they
  // disagree, the correction wins.
  if (hint != 0.0f && (m_PitchInput == 0.0f || Sign(hint) == Sign(m_PitchInput))) {
    m_Driven->SetPressure(hint);
  } else if (m_PitchInput != 0.0f) {
    m_Driven->SetPressure(m_PitchInput);
  } else if (!airborne) {
    m_Driven->SetPressure(0.0f);
  } else {
    const float fast = std::max(m_TargetPoint ? static_cast<float>(m_TargetPoint->m_MinSpeedKHM) : 0.0f,
                                static_cast<float>(m_PassedPoint->m_MinSpeedKHM));
    const float y = body->GetForwardVector().y;
    if (fast >= 110.0f) {
      m_Driven->SetPressure(-1.0f);
    } else if (y > 0.1f || y < -0.1f) {
      // A raised nose gives positive pressure and a lowered one negative: y of 0.2 gives 0.3.
      m_Driven->SetPressure(1.5f * y);
    }
  }
}

void TarskAIController::OnTargetPointReached() {
  // Kept before the base call, which may change m_TargetPoint.
  TarskPathPoint* reached = m_TargetPoint;
  TarskVehicleController::OnTargetPointReached();
  if (!reached || !m_Vehicle) return;
  m_PassedPoint = reached;
  // The cached way comes first, so the racer takes the branch it has been aiming at. If this
  // vehicle gets no next point, the path is asked again without naming one.
  TarskPathPoint* next = !m_Route.empty() ? m_Route.front() : reached->GetNextPathPoint(m_VehicleObject, false);
  if (!next) next = reached->GetNextPathPoint(nullptr, false);
  SetTargetPoint(next);
  ChooseLaneTarget();
}

void TarskAIController::InitLaneOffset() {
  IControlObject* body = GetVehicleBody();
  if (!body || !m_TargetPoint || !m_PassedPoint) return;
  TarskVehicleController::UpdatePathPosition();
  // An exact zero position is taken to mean that no place on the path was found.
  if (m_PathPosition == vec3(0.0f, 0.0f, 0.0f)) return;
  const vec3 offset = tarsk_ai::Flat(body->GetWorldPosition() - m_PathPosition);
  float d = offset.Length();
  const vec3 across = Cross(tarsk_ai::Unit(m_TargetPoint->GetWorldPosition() - m_PassedPoint->GetWorldPosition()),
                            vec3(0.0f, 1.0f, 0.0f));
  if (Dot(across, tarsk_ai::Unit(offset)) < 0.0f) d = -d;
  const float r = RaceRandom().FloatInRange(0.0f, 1.0f);
  // A random share of the distance from the line, on the racer's own side: 200 cm off with r of
  // 0.5 starts the lane at 100. ChooseLaneTarget holds it for the first five seconds, so the grid
  // does not bunch up at once.
  m_StartLaneOffset = m_LaneTarget = m_LaneOffset = r * d;
  m_LaneSide = Sign(-r * d);
}

void TarskAIController::ChooseLaneTarget() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (mode && mode->GetRaceTime() < 5.0f) {
    m_LaneTarget = m_StartLaneOffset;
  } else if (m_TargetPoint) {
    const float r = RaceRandom().FloatInRange(0.0f, m_TargetPoint->m_PathWidth * 0.5f);
    // With a path 1000 wide, a vehicle 120 wide and side 1, the target lies between 120 and -380.
    // The side's sign is opposite to the lane's for larger draws.
    m_LaneTarget = -(r - m_VehicleWidth) * static_cast<float>(m_LaneSide);
  } else {
    m_LaneTarget = 0.0f;
  }
}

void TarskAIController::SmoothLaneOffset() {
  // Closes the gap at twice its size per second: 100 cm off and a 0.02 s frame move the lane by 4
  // cm.
  m_LaneOffset += GetTimeDelta() * ((m_AvoidOffset + m_LaneTarget) - m_LaneOffset) * 2.0f;
}

void TarskAIController::CheckTrackSide() {
  // A three in ten chance per call, skipped in the air. The lane itself follows when
  // ChooseLaneTarget next runs.
  if (RaceRandom().FloatInRange(0.0f, 1.0f) < 0.3f && !(m_Driven && m_Driven->IsAirborne())) m_LaneSide = -m_LaneSide;
}

bool TarskAIController::ShouldUseNoPhysics() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (g_BrimelGameState.debug.NOAIOptimization || !m_AI) return false;
  if (mode && mode->GetGameModeType() == race_mode::kModeArena) return false;
  if (m_AI->IsVanished()) return true;
  TarskAIManager* manager = tarsk_ai::AIManager();
  if (!manager || manager->GetRivalAI() == m_Vehicle) return false;
  // Near the finish the racer stays in the physics, however far away the player is.
  if (manager->GetRemainingDistance(m_Vehicle) < 10000.0f) return false;
  const float ahead = manager->GetPlayerPathDistance(m_Vehicle);
  const float straight = manager->GetPlayerDistance(nullptr, m_Vehicle);
  // A parked racer behind the player comes back sooner than it went.
  const float limit = ahead >= 0.0f || m_Mode == 0 ? 20000.0f : 10000.0f;
  if (!(std::fabs(ahead) > limit && straight > 7000.0f)) return false;
  // After returning to physics, a racer stays there for at least half a second.
  return m_Mode == 1 || static_cast<float>(GetTime()) - m_ModeTime > 0.5f;
}

float TarskAIController::GetBranchPreference(const TarskPathPoint* point) const {
  if (!point || point->m_Next.empty() || !point->m_Next.front()) return 0.0f;
  const float first = point->m_Next.front()->m_DistToFinish;
  float sum = 0.0f;
  // Measures how much longer the other branches are than the first. With 50000 and 57000 to the
  // finish, the mean is 3500 and the preference 0.25. A single branch gives 0.
  for (const TarskPathPoint* next : point->m_Next) sum += (next ? next->m_DistToFinish : 0.0f) - first;
  const float mean = sum / static_cast<float>(point->m_Next.size());
  float q = MapRangeClamped(0.0f, 0.5f, mean, 2000.0f, 5000.0f);
  // A positive bonus moves the preference towards 1 as the boost grows: 0.25 with a boost of 0.75
  // becomes 0.625.
  if (m_SpeedBonus > 0.0f) q = MapRangeClamped(q, 1.0f, m_CatchUpBoost, 0.0f, 1.5f);
  return q;
}

bool TarskAIController::IsContactRecent() const {
  return m_LastContactRacer && static_cast<float>(GetTime()) - m_LastContactTime < 0.3f;
}

void TarskAIController::SteerAwayFromContact() {
  IControlObject* body = GetVehicleBody();
  auto* other = dynamic_cast<IControlObject*>(m_LastContactRacer);
  if (m_Finished || !body || !other || !m_Driven) return;
  const vec3 local = body->PointWorldToLocal(other->GetWorldPosition());
  const float since = static_cast<float>(GetTime()) - m_LastContactTime;
  const float distance = (other->GetWorldPosition() - body->GetWorldPosition()).Length();
  // The push fades with time and distance: 0.15 s after the contact and 450 cm apart, it is 0.25.
  // An object on the left gives a positive value and steers right.
  const float g = MapRangeClamped(1.0f, 0.0f, since, 0.0f, 0.3f) * static_cast<float>(Sign(local.x)) *
                  MapRangeClamped(1.0f, 0.0f, distance, 300.0f, 600.0f);
  if (g > 0.0f) m_Driven->SteerRight(g);
  if (g < 0.0f) m_Driven->SteerLeft(-g);
}

void TarskAIController::AvoidContactRacer(const vec3& direction, IGSObject* other, float contactSpeed) {
  IControlObject* body = GetVehicleBody();
  const float now = static_cast<float>(GetTime());
  // Repeated contacts with the same object within half a second count as one, so a long scrape
  // does not keep adding to the lane shift.
  if (!body || (other == m_LastContactRacer && now - m_LastContactTime < 0.5f)) return;
  auto* racer = race_casts::LiveCast<IRaceModeRacer>(other);
  // AI racers do not push each other aside; the contact is not even recorded.
  if (racer && racer->IsAIRacer()) return;
  m_LastContactRacer = other;
  m_LastContactTime = now;
  const float a = m_LaneTarget + contactSpeed * static_cast<float>(Sign(Dot(body->GetLeftVector(), direction)));
  // The side changes along with the lane when the push crosses the line, so a later
  // ChooseLaneTarget does not pull the racer straight back.
  if (m_LaneTarget * a < 0.0f) m_LaneSide = -m_LaneSide;
  const float w = m_TargetPoint ? std::max(0.0f, m_TargetPoint->m_PathWidth * 0.5f - m_VehicleWidth) : 0.0f;
  m_LaneTarget = std::clamp(a, -w, w);
  // Set directly, skipping the smoothing, so the shove shows in the next aim point.
  m_LaneOffset = m_LaneTarget;
}

void TarskAIController::AvoidPlayer() {
  // Starts from zero on each call, so the extra offset ends as soon as one of the tests below
  // returns.
  m_AvoidOffset = 0.0f;
  TarskAIManager* manager = tarsk_ai::AIManager();
  IRaceModeRacer* player = manager ? manager->GetPlayerVehicle() : nullptr;
  IControlObject* own = GetVehicleBody();
  IControlObject* theirs = player ? player->GetRacerBody() : nullptr;
  auto* playerDriven = race_casts::LiveCast<ITarskDrivenVehicle>(player);
  if (!own || !theirs || !playerDriven || !m_Driven) return;
  const vec3 p = theirs->GetWorldPosition();
  const vec3 q = own->GetWorldPosition();
  vec3 v = p - q;
  const float distance = v.Length();
  if (distance > 4000.0f) return;
  v.Normalize();
  const vec3 ownVelocity = m_Driven->GetLinearVelocity();
  const vec3 closing = playerDriven->GetLinearVelocity() - ownVelocity;
  const float k = Dot(closing, v);
  // Only a player coming up from behind, not yet alongside, and closing in.
  if (Dot(ownVelocity, v) < 0.0f) return;
  if (Dot(own->GetForwardVector(), p + theirs->GetForwardVector() * 200.0f - q) < 0.0f) return;
  if (k > 100.0f) return;
  const float t = distance / k;
  if (!(t < 2.0f)) return;
  const vec3 predicted = q + closing * t;
  const float miss = DistancePointToLine(predicted, p, q);
  if (!(miss < 300.0f)) return;
  const float h = Dot(theirs->GetLeftVector(), v);
  if (h * m_LaneTarget < 0.0f) {
    // Side and target change sign together, so the next lane choice keeps to the new side.
    m_LaneSide = -m_LaneSide;
    m_LaneTarget = -m_LaneTarget;
  } else {
    const float side = static_cast<float>(Sign(h));
    m_AvoidOffset = side * (400.0f - side * miss);
  }
}

void TarskAIController::OnBoostFeat(int type, float reward) {
  if (type != 8 && type != 10 && type != 11) return;
  TarskAIManager* manager = tarsk_ai::AIManager();
  IRaceModeRacer* player = manager ? manager->GetPlayerVehicle() : nullptr;
  // The reward is passed on as the fraction of nitro to fill, given only while the player is
  // within 40 m.
  if (player && manager->GetPlayerDistance(player, m_Vehicle) < 4000.0f) ForceNitro(reward);
}

void TarskAIController::ForceNitro(float fraction) {
  // In the air or outside the physics the request is dropped, not kept for later.
  if (!m_Driven || !m_Vehicle || m_Driven->IsAirborne() || IsNoPhysics()) return;
  m_Vehicle->SetNitroFraction(fraction);
  m_Driven->SetNitroInput(true);
  m_NitroRequested = true;
}

float TarskAIController::GetDistanceSinceStart() const {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!m_PathManager || !mode) return 0.0f;
  // Progress is a share of the whole race: three loops of 100000 at 0.5, less a start distance of
  // 2000, give 148000.
  return static_cast<float>(mode->GetLoopsToFinish()) * m_PathManager->m_OpenRouteLength * m_Progress -
         m_StartDistance;
}

float TarskAIController::GetAverageSpeedSinceStart() const {
  GameModeKelvo* mode = CurrentRaceMode();
  TarskAIManager* manager = tarsk_ai::AIManager();
  // Returns 0 before the start, which also avoids dividing by a race time of zero.
  if (!mode || !manager || manager->m_StartTime == 0.0f || mode->GetRaceTime() <= 0.0f) return 0.0f;
  return GetDistanceSinceStart() / mode->GetRaceTime();
}
