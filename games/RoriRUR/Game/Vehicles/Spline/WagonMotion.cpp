// The wagon's travel: its own step, which runs the team ahead of it on the
// curve, sets the wagon on the ground under its four wheels, turns the
// front axle towards the horses and rolls the wheels; the traces that grow
// while they miss; and the dust, mud and splashes at the wheels.
#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Props/Physics/MeshCloth.h"
#include "games/RoriRUR/Game/Vehicles/Spline/HorseWagon.h"
#include "games/RoriRUR/Game/Vehicles/Spline/Wagon.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"

namespace {

// Both trace reaches are measured from the point handed to TraceGroundPoint. The upper one is
// fixed, while the lower one is multiplied by m_fTraceLengthFactor, so a factor of 2 looks 400
// down.
constexpr float kWagonTraceAbove = 100.0f;
constexpr float kWagonTraceBelow = 200.0f;
constexpr float kWagonUpRate = 5.0f;
constexpr float kWagonHorseUpRate = 0.0005f;
constexpr float kWagonHorseBack = 80.0f;
constexpr float kWagonHorseFront = 45.0f;
constexpr float kWagonPi = 3.14159265358979f;

// A vector no longer than a millionth comes back as it is, so a zero direction stays zero instead
// of being divided by its own length.
vec3 WagonUnit(vec3 v) {
  if (v.Length() > 0.000001f) v.Normalize();
  return v;
}

// Lands exactly on the target once it is within one step, so it cannot overshoot or tremble around
// it: from 0 to 1 by 0.4 it gives 0.4, 0.8, 1.
float WagonMoveToward(float value, float target, float step) {
  if (std::fabs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

// Each component moves by up to the full step on its own, so a value eased between two unit
// vectors need not be of unit length on the way.
vec3 WagonMoveToward(const vec3& value, const vec3& target, float step) {
  return vec3(WagonMoveToward(value.x, target.x, step), WagonMoveToward(value.y, target.y, step),
              WagonMoveToward(value.z, target.z, step));
}

}  // namespace

// ---- the step ----

void Wagon::StartFromCurrentPosition() {
  const bool inStep = m_bInStep;
  // The base runs its step at once unless one is under way; the wagon's
  // own step decides by its own flag.
  m_bInStep = true;
  ObjectMovedAlongSpline::StartFromCurrentPosition();
  m_bInStep = inStep;
  // The wheels' last places are taken afresh here, or the first step would roll them by the whole
  // way from wherever they were last measured.
  for (int i = 0; i < kWheelCount; ++i)
    m_WheelPrevious[i] = m_WheelElements[i] >= 0 ? GetElementWorldPos(m_WheelElements[i]) : PointLocalToWorld(m_WheelLocal[i]);
  // A call made from inside the wagon's own step must not start a second one, and there must be a
  // next waypoint to travel to.
  if (!m_bWagonInStep && cWaypoint && cWaypoint->cNext) UpdateMovement();
}

// The base works with m_bAbort, so the wagon's flag is copied in before the call and gathered back
// after it. An abort raised by one call, even a mere probe for a row of horses, therefore holds
// for the rest of the step, until UpdateMovement clears both flags.
bool Wagon::AdvanceAlongSpline(float distance, vec3& outPosition, vec3& outDirection, bool commit) {
  m_bAbort = m_bWagonAbort;
  const bool remains = ObjectMovedAlongSpline::AdvanceAlongSpline(distance, outPosition, outDirection, commit);
  m_bWagonAbort = m_bWagonAbort || m_bAbort;
  return remains;
}

// One step of travel. The rows ahead are probed without committing, and the wagon commits its own
// advance only when each row found curve; otherwise it stays where it was and enters the path's
// end. The pose must come before the axle and the wheels, which measure from it.
void Wagon::UpdateMovement() {
  m_bWagonInStep = true;
  m_bInStep = true;
  m_bWagonAbort = false;
  m_bAbort = false;
  const float now = static_cast<float>(GetTime());
  const float dt = now - m_fLastMoveTime;
  // A last time of -1 means there is nothing to measure from. A skipped step leaves
  // m_fLastMoveTime untouched.
  if (m_fLastMoveTime != -1.0f && cWaypoint && dt > 0.0f) {
    m_TraceCount = 0;
    ClearHierarchyFlag8();
    for (HorseWagon* horse : m_Horses) spline_flag_table::Lift(horse);
    for (ModelObject* dummy : m_Dummies) spline_flag_table::Lift(dummy);
    for (MeshCloth* rein : m_Reins) spline_flag_table::Lift(rein);
    // Collisions and flags lifted here are put back at the end of this branch, so a return added
    // in between would leave them lifted.
    LiftOwnCollisions();
    // Speeding up and braking share one rate and stop at the target: from 100 towards 200 with
    // acceleration 50 and dt 0.1 the speed becomes 105.
    if (m_fTargetSpeed > m_fCurrentSpeed) m_fCurrentSpeed = std::min(m_fTargetSpeed, m_fCurrentSpeed + m_fAcceleration * dt);
    else if (m_fTargetSpeed < m_fCurrentSpeed)
      m_fCurrentSpeed = std::max(m_fTargetSpeed, m_fCurrentSpeed - m_fAcceleration * dt);
    m_fWanted = m_fTravelled + m_fCurrentSpeed * dt;
    bool rowsOnCurve = true;
    // Counts horses across all the rows, not within one, so that each gets its own debug lines in
    // PlaceHorse.
    int index = 0;
    for (SHorseRow& row : m_Rows) {
      // The probe writes into copies; the wagon's last position and direction change only with the
      // committed advance below.
      vec3 point = m_vLastPosition, direction = m_vLastDirection;
      if (!AdvanceAlongSpline(m_fWanted + row.key, point, direction, false)) {
        EnterPathEnd();
        rowsOnCurve = false;
        break;
      }
      for (SHorseItem& item : row.items) PlaceHorse(item, point, direction, m_fCurrentSpeed, index++);
    }
    if (rowsOnCurve) {
      AdvanceAlongSpline(m_fWanted, m_vLastPosition, m_vLastDirection, true);
      if (!m_bWagonAbort) {
        vec3 direction = m_vLastDirection;
        // Only the local copy is normalized, and m_vLastDirection keeps its length for ApplyPose,
        // which tests it again.
        m_vVelocity = direction.Length() > 0.001f ? (direction.Normalize(), direction * m_fCurrentSpeed) : vec3();
        ApplyPose(m_vLastPosition, m_vLastDirection);
        // The front axle with its shaft turns towards the nearest row.
        if (m_CarrierElement >= 0 && !m_Rows.empty()) {
          vec3 d = m_vLastDirection;
          d.y = 0.0f;
          d = WagonUnit(d);
          // The last row must be the one nearest the wagon. The axle aims at its first horse's
          // curve point, which PlaceHorse has refreshed above, and not at the horse itself, whose
          // sideways offset would skew the angle.
          const vec3 c = m_Rows.back().items.empty() ? m_vLastPosition : m_Rows.back().items.front().lastCurvePoint;
          const vec3 carrier = m_vLastPosition + d * m_CarrierLocal.z;
          vec3 v = c - carrier;
          v.y = 0.0f;
          v = WagonUnit(v);
          // Rounding can carry the dot product of two unit vectors just past 1, where acos has no
          // answer, hence the clamp.
          float angle = std::acos(std::clamp(Dot(d, v), -1.0f, 1.0f)) * 57.29578f;
          // acos gives no side, so the flat cross product supplies the sign: with d (0, 0, 1), v
          // (0.6, 0, 0.8) gives about 36.9 degrees and v (-0.6, 0, 0.8) gives -36.9.
          if (d.z * v.x - d.x * v.z < 0.0f) angle = -angle;
          // The rotation adds to the one already there, so only the change is applied: from 10 to
          // 12 degrees it turns by 2.
          RotateElement(m_CarrierElement, vec3(1.0f, 0.0f, 0.0f), angle - m_fCarrierAngle);
          m_fCarrierAngle = angle;
        }
        for (int i = 0; i < kWheelCount; ++i) {
          if (m_WheelElements[i] < 0) continue;
          const vec3 w = GetElementWorldPos(m_WheelElements[i]);
          const vec3 w0 = m_WheelPrevious[i];
          m_WheelPrevious[i] = w;
          float s = (w - w0).Length();
          if (Dot(w, w0) < 0.0f) s = -s;
          if (m_WheelRadii[i] > 0.0f)
            RotateElement(m_WheelElements[i], vec3(-1.0f, 0.0f, 0.0f), s * 360.0f / (m_WheelRadii[i] * kWagonPi));
        }
      }
    }
    RestoreOwnCollisions();
    RestoreHierarchyFlag8();
    UpdateMountedObjects();
    m_fLastMoveTime = now;
  }
  m_bWagonInStep = false;
  m_bInStep = false;
  // Stands outside the movement branch, so the period runs on even when no step was made; at a
  // standstill the speed argument is 0.
  if (now - m_fLastNoise > kNoisePeriod) {
    MakeNoiseAt(GetWorldPosition(), m_fCurrentSpeed * 5.0f, 1, nullptr);
    m_fLastNoise = now;
  }
}

// The ground traces of a step pass through the wagon, its team, its reins
// and its riders: each is out of the collision world while the step runs,
// as the quads step out of it for their own traces.
void Wagon::LiftOwnCollisions() {
  m_Lifted.clear();
  std::vector<IControlObject*> roots = {this};
  for (HorseWagon* horse : m_Horses) roots.push_back(horse);
  for (MeshCloth* rein : m_Reins) roots.push_back(rein);
  for (const auto* list : {&m_Mounted, &m_ExpectedRiders})
    for (iact_PlatformMountedObject* rider : *list)
      roots.push_back(dynamic_cast<IControlObject*>(rider->GetMountedObject()));
  // The list grows while it is walked, so it goes by index: a push_back may move the storage and
  // would break an iterator. Null entries, such as a rider that fails the cast, are skipped.
  for (size_t i = 0; i < roots.size(); ++i) {
    IControlObject* object = roots[i];
    if (!object || std::find(m_Lifted.begin(), m_Lifted.end(), object) != m_Lifted.end()) continue;
    for (IControlObject* child : object->GetChildren()) roots.push_back(child);
    // Only objects that had the flag are remembered, so the restore cannot give collision to one
    // that had none. Children are queued before this test and are lifted even under a parent
    // without collision.
    if (!object->IsFlagSet(kControlFlagCollision)) continue;
    object->ClearFlag(kControlFlagCollision);
    m_Lifted.push_back(object);
  }
}

// m_Lifted holds bare pointers, so the lifted objects must live until the step ends.
void Wagon::RestoreOwnCollisions() {
  for (IControlObject* object : m_Lifted) object->SetFlag(kControlFlagCollision);
  m_Lifted.clear();
}

// ---- the ground pose ----

bool Wagon::TraceGroundPoint(vec3& point, int lineIndex, bool force) {
  ++m_TraceCount;
  // Each trace takes a pair of debug lines and wraps round when they run out. The count has to be
  // even, or the second of a pair could fall past the end.
  const int first = (2 * lineIndex) % kDebugLineCount;
  return FindGroundBelowWithDebugLines(point, kWagonTraceAbove, m_fTraceLengthFactor * kWagonTraceBelow,
                                       m_DebugLines[first], m_DebugLines[first + 1], nullptr, force);
}

// Finds a ground point for each wheel, spans a plane through three of them and sets the wagon on
// it. Without a usable direction only the position is set.
void Wagon::ApplyPose(const vec3& position, const vec3& direction) {
  if (direction.Length() <= 0.001f) {
    SetWorldPosition(position);
    return;
  }
  const vec3 n = WagonUnit(direction);
  const vec3 side = WagonUnit(vec3(-n.z, 0.0f, n.x));
  const vec3 u(0.0f, -n.z, n.y);
  const float dt = GetTimeDelta();
  const float fallStep = std::min(0.0f, m_vInitialForward.y * m_fCurrentSpeed - 0.5f * kGravity * dt * dt);
  vec3 points[kWheelCount];
  for (int i = 0; i < kWheelCount; ++i) {
    const vec3& local = m_WheelLocal[i];
    vec3 e = position + side * local.x + u * local.y + n * local.z;
    // Once a pose exists the trace starts from the wheel's present height rather than the curve's,
    // which may lie well off the ground.
    if (m_bPoseValid && m_WheelElements[i] >= 0) e.y = GetElementWorldPos(m_WheelElements[i]).y;
    else if (!m_bPoseValid) m_FallSpeeds[i] = 0.0f;
    vec3 hit = e;
    if (TraceGroundPoint(hit, i, false)) {
      float h = hit.y + m_WheelRadii[i] - local.y;
      // A wheel over a drop sinks by a fall step that grows each frame it
      // falls; one the ground holds has no fall to carry on, or a wagon that
      // had rolled along the flat for a while would drop into the next hole
      // at once.
      const float falling = m_GroundPoints[i].y + m_FallSpeeds[i] + fallStep;
      // With a steady fallStep of -1, a wheel at 100 with fall speed -2 over ground that wants 90
      // goes to 97, then 93; the next fall would reach 88, so it rests at 90 and its fall speed is
      // cleared.
      if (m_bPoseValid && falling > h) {
        h = falling;
        m_FallSpeeds[i] += fallStep;
      } else {
        m_FallSpeeds[i] = 0.0f;
      }
      e.y = h;
    } else {
      // A miss keeps the wheel's height and lengthens the traces that follow.
      IncreaseTraceLength();
      m_FallSpeeds[i] = 0.0f;
    }
    points[i] = e;
  }
  for (int i = 0; i < kWheelCount; ++i) m_GroundPoints[i] = points[i];
  // Four points seldom share a plane, so the lowest wheel is left out. Equal heights keep the
  // lower index, so level ground drops wheel 0.
  int dropped = 0;
  for (int i = 1; i < kWheelCount; ++i)
    if (points[i].y < points[dropped].y) dropped = i;
  m_DroppedWheel = dropped;
  // Wheels: 0 front left, 1 front right, 2 rear left, 3 rear right.
  const bool rightKept = dropped != 1 && dropped != 3;
  // Both edges use only the three kept wheels: with wheel 3 dropped they are 0 to 2 along the left
  // side and 0 to 1 across the front.
  vec3 e1 = rightKept ? points[1] - points[3] : points[0] - points[2];
  vec3 e2 = dropped <= 1 ? points[2] - points[3] : points[0] - points[1];
  e1 = WagonUnit(e1);
  e2 = WagonUnit(e2);
  const vec3 up = WagonUnit(Cross(e2, e1));
  const vec3& rear = m_WheelLocal[3];
  const vec3 placed = points[3] - e1 * rear.z - e2 * rear.x - up * rear.y;
  const vec3 current = GetUpVector();
  // Only the orientation is eased; the position above already uses the full new up. The first pose
  // has nothing to ease from and takes it whole.
  const vec3 eased = m_bPoseValid ? WagonMoveToward(current, up, kWagonUpRate * dt) : up;
  FromUpForwardPos(eased, e1, placed);
  m_vInitialForward = e1;
  m_bPoseValid = true;
}

// ---- the horses on the curve ----

void Wagon::PlaceHorse(SHorseItem& item, const vec3& point, const vec3& direction, float speed, int index) {
  if (!item.horse) return;
  // A zero point means the horse was not placed yet. If the curve point has not moved, the horse
  // stands, and the three traces are saved.
  if (item.lastCurvePoint == vec3()) item.lastCurvePoint = point;
  else if (point == item.lastCurvePoint) {
    item.horse->SetRunSpeed(speed);
    return;
  }
  const vec3 n = WagonUnit(direction);
  const vec3 side(n.z, 0.0f, -n.x);
  const vec3 wagonUp = GetUpVector();
  vec3 target = point + side * item.localPosition.x + wagonUp * item.localPosition.y;
  // Wheels use indices 0 to 3, so horse 0 takes 4 to 6 and horse 1 takes 7 to 9.
  const int lines = 4 + 3 * index;
  vec3 back = target - n * kWagonHorseBack;
  vec3 front = target + n * kWagonHorseFront;
  bool all = TraceGroundPoint(back, lines, true);
  if (!all) IncreaseTraceLength();
  // The trace stands left of the && so that it runs even after an earlier miss. Since all stays
  // false, a miss at the back lengthens the traces three times in this call, one at the target
  // only once.
  all = TraceGroundPoint(front, lines + 1, true) && all;
  if (!all) IncreaseTraceLength();
  all = TraceGroundPoint(target, lines + 2, true) && all;
  if (!all) IncreaseTraceLength();
  // Smoothed in the wagon's space, so that a bump in the trace does not
  // throw the horse about.
  vec3 local = PointWorldToLocal(target);
  const float r = local.Length();
  if (item.lastLocal == vec3()) item.lastLocal = local;
  // A jump in distance of 3 or more holds the last place for one step only, because the raw
  // distance is stored: going from 300 to 310 is refused once, then passes. The z test compares
  // with the held value instead, so z stays until the measured one comes back within 5.
  if (std::fabs(r - item.lastLocalDistance) >= 3.0f) local = item.lastLocal;
  if (std::fabs(local.z - item.lastLocal.z) >= 5.0f) local.z = item.lastLocal.z;
  target = PointLocalToWorld(local);
  item.lastLocalDistance = r;
  item.lastLocal = local;
  const vec3 forward = WagonUnit(front - back);
  const vec3 ground = WagonUnit(Cross(forward, side));
  // Starts from the wagon's up on each call, not from the horse's last one. With a time delta of
  // 0.02 a component shifts by at most 0.00001, so the horse practically shares the wagon's up.
  item.up = WagonMoveToward(wagonUp, ground, kWagonHorseUpRate * GetTimeDelta());
  item.horse->FromUpForwardPos(item.up, forward, target);
  item.lastPlaced = target;
  item.horse->SetRunSpeed(speed);
  item.lastCurvePoint = point;
}

// ---- wheel effects ----

void Wagon::LoadWheelEffects() {
  const ILevel* level = GetLevel();
  // Rain is read only at loading, so a change of weather shows after the definitions are loaded
  // again.
  const bool rain = level && level->GetRainStrength() > 0.0f;
  m_DirtEffectDef = LoadEffectDefOf(this, GetSequenceFxName(rain ? "StageCoachDirt" : "StageCoachSmoke"),
                                    FXDefEntry::kSequence);
  m_WaterEffectDef = LoadEffectDefOf(this, GetSequenceFxName("StageCoachWater"), FXDefEntry::kSequence);
}

void Wagon::ReleaseWheelEffects() {
  ReleaseEffectDefOf(m_DirtEffectDef, FXDefEntry::kSequence);
  ReleaseEffectDefOf(m_WaterEffectDef, FXDefEntry::kSequence);
}

// Overwrites the handles without releasing them, so RemoveWheelEffects has to come first, as in
// RestartWheelEffects. The new effects end switched off until UpdateWheelEffects turns them on.
void Wagon::CreateWheelEffects() {
  IFXManager& fx = engine::FXManager();
  for (int i = 0; i < kWheelCount; ++i) {
    vec3 place = m_WheelLocal[i] - vec3(0.0f, m_WheelRadii[i] * 0.5f, 0.0f);
    if (m_DirtEffectDef > 0) m_DirtEffects[i] = fx.CreateSequence(m_DirtEffectDef, GetID(), &place);
    if (m_WaterEffectDef > 0) m_WaterEffects[i] = fx.CreateSequence(m_WaterEffectDef, GetID(), &place);
  }
  StopWheelEffects();
}

void Wagon::RemoveWheelEffects() {
  IFXManager& fx = engine::FXManager();
  for (int* handles : {m_DirtEffects, m_WaterEffects}) {
    for (int i = 0; i < kWheelCount; ++i) {
      if (handles[i] > 0) fx.ReleaseAttached(handles[i]);
      // A zeroed handle makes a second removal, or a later update, pass over this wheel.
      handles[i] = 0;
    }
  }
}

void Wagon::RestartWheelEffects() {
  RemoveWheelEffects();
  CreateWheelEffects();
}

// Switches the effects off but keeps their handles, so they can be enabled again without being
// created anew.
void Wagon::StopWheelEffects() {
  IFXManager& fx = engine::FXManager();
  for (int* handles : {m_DirtEffects, m_WaterEffects})
    for (int i = 0; i < kWheelCount; ++i)
      if (handles[i] > 0) fx.EnableAttached(handles[i], false);
  m_bDirtOn = m_bWaterOn = false;
}

void Wagon::UpdateWheelEffects() {
  const bool fast = m_fCurrentSpeed > m_fMinEffectSpeed;
  float surface = 0.0f;
  const bool inWater = IsPointInWater(GetWorldPosition(), this, &surface);
  IFXManager& fx = engine::FXManager();
  const vec3 forward(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
  // Dirt and water exclude each other, and a speed exactly at the minimum shows neither.
  m_bDirtOn = fast && !inWater && m_ShowWheelEffects;
  m_bWaterOn = fast && inWater && m_ShowWheelEffects;
  for (int i = 0; i < kWheelCount; ++i) {
    if (m_DirtEffects[i] > 0) {
      fx.PlaceAttached(m_DirtEffects[i], m_WheelLocal[i] - vec3(0.0f, m_WheelRadii[i] * 0.5f, 0.0f), forward, up);
      fx.EnableAttached(m_DirtEffects[i], m_bDirtOn);
    }
    if (m_WaterEffects[i] <= 0) continue;
    // The surface height has a meaning only in water. Elsewhere the splash keeps its last place,
    // which does not show because it is disabled below.
    if (inWater) {
      vec3 place = m_WheelLocal[i];
      // The surface is a world height, so it is taken at the wagon's position and turned into
      // local height, which then serves each wheel.
      place.y = PointWorldToLocal(vec3(GetWorldPosition().x, surface, GetWorldPosition().z)).y;
      fx.PlaceAttached(m_WaterEffects[i], place, forward, up);
    }
    fx.EnableAttached(m_WaterEffects[i], m_bWaterOn);
  }
}
