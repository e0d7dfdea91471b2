// The human brain's throws: whether a stick of dynamite can reach the
// enemy over the way between them, the arc that gets it there (lowered
// under a ceiling, raised after a wall), and the launch on that arc.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {
constexpr float kThrowCheckHeight = 120.0f;
constexpr float kThrowStartHeight = 150.0f;
constexpr float kThrowClearDistance = 600.0f;
constexpr float kThrowMinDistance = 1000.0f;
constexpr float kThrowMaxDistance = 2500.0f;
// An enemy sample is kept a second; moving more than 10 between two is walking.
constexpr float kEnemySampleInterval = 1.0f;
constexpr float kEnemyStillDistance2 = 100.0f;
// A ceiling's retry goes this much under it, and no lower than the floor height.
constexpr float kCeilingMargin = 50.0f;
constexpr float kLowestArc = 5.0f;
constexpr uint8_t kThrowTraceKind = 23;
constexpr uint32_t kTowardsTraceFlags = 1;
// A surface whose normal points down steeper than 45 degrees is a ceiling.
const float kCeilingCos = std::cos(0.7853982f);
// Fall of a thrown object where the level tells none.
constexpr float kThrowGravity = 1000.0f;
constexpr float kHighestArc = 3000.0f;
// Units per second into the throw speed's unit.
constexpr float kThrowSpeedUnit = 0.01f;
constexpr float kThrowSpin = 5.0f;
// The interaction flag that lets two bodies pass through each other.
constexpr int kPassThrough = 1;
}  // namespace

bool AIControllerHuman::HasEnemyMoved(IGSObject* enemy, float now) {
  if (!(now - m_EnemyPosTime > kEnemySampleInterval)) return m_EnemyMoved;
  auto* placed = dynamic_cast<IControlObject*>(enemy);
  const vec3 at = placed ? placed->GetWorldPosition() : vec3();
  const vec3 step = at - m_EnemyPos;
  const bool moved = m_EnemyPosTime <= 0.0f || Dot(step, step) > kEnemyStillDistance2;
  m_EnemyPosTime = now;
  m_EnemyPos = at;
  m_EnemyMoved = moved;
  return moved;
}

bool AIControllerHuman::ShouldThrowGrenade() {
  IGSObject* enemy = GetActiveEnemy();
  auto* enemyPlaced = dynamic_cast<IControlObject*>(enemy);
  NewAI* body = GetPawn();
  FightData* fight = GetFightData();
  if (!enemyPlaced || !enemy->IsActiveOnModule() || !body || !fight) {
    m_EnemyPosTime = -1.0f;
    return false;
  }
  const float now = static_cast<float>(GetTime());
  if (fight->m_fNextGrenadeCheck == -1.0f) {
    if (!(GetTimeBetweenGrenades() > 0.0f)) return false;
    fight->m_fNextGrenadeCheck = now;
  }
  if (HasEnemyMoved(enemy, now)) return false;
  if (now < fight->m_fNextGrenadeCheck) return false;
  const vec3 raised = body->GetWorldPosition() + vec3(0.0f, kThrowCheckHeight, 0.0f);
  vec3 level = enemyPlaced->GetWorldPosition();
  level.y = raised.y;
  if (IsLineBlockedWide(this, level, raised, kThrowClearDistance)) return false;
  const float d = body->GetDistanceTo(enemyPlaced);
  if (!(d > kThrowMinDistance && d < kThrowMaxDistance)) return false;
  if (!(now - m_LastThrowCheckTime > m_ThrowCheckPeriod)) return m_ThrowPossible;
  m_LastThrowCheckTime = now;
  const float h = std::min(m_ThrowArcHeightPerDistance * d, m_MaxThrowArcHeight);
  const vec3 from = body->GetWorldPosition() + vec3(0.0f, kThrowStartHeight, 0.0f);
  const vec3 to = enemyPlaced->GetWorldPosition();
  const TrajectoryInfo* arc = &ComputeThrowArc(from, to, h);
  if (arc->blocked) {
    arc = &ComputeThrowArc(from, to, m_ThrowLandingTolerance);
  } else if (h > arc->arcHeight) {
    const float lower = arc->arcHeight - kCeilingMargin;
    arc = &ComputeThrowArc(from, to, lower > 0.0f ? lower : kLowestArc);
  }
  const vec3 miss = to - arc->point;
  m_ThrowPossible = miss.Length() < m_ThrowLandingTolerance;
  if (m_ThrowPossible) m_ThrowArcHeight = arc->arcHeight;
  return m_ThrowPossible;
}

const TrajectoryInfo& AIControllerHuman::ComputeThrowArc(const vec3& from, const vec3& to, float arcHeight) {
  TrajectoryInfo& arc = *m_Trajectory;
  arc.arcHeight = arcHeight;
  arc.blocked = false;
  m_ArcApex = (from + to) * 0.5f;
  m_ArcApex.y = from.y + arcHeight;
  m_ArcEnd = to;
  IControlObject* self = GetPawn();
  IControlObject* const ignored[] = {self};
  SCollision hit;
  vec3 apex = m_ArcApex;
  if (::RaytraceIgnoring(ignored, from, apex, 0, &hit, 0, kThrowTraceKind)) {
    arc.point = hit.position;
    vec3 normal = hit.normal;
    const float length = normal.Length();
    if (length > 0.0f) normal = normal * (1.0f / length);
    if (-normal.y > kCeilingCos) {
      arc.arcHeight = hit.position.y - from.y;
    } else {
      arc.blocked = true;
    }
    return arc;
  }
  ::RaytraceIgnoring(ignored, m_ArcApex, m_ArcEnd, 0, &hit, 0, kThrowTraceKind);
  arc.point = m_ArcEnd;
  return arc;
}

void AIControllerHuman::LaunchThrownObject(IGSObject* object, const vec3& start, const vec3& target, float arcHeight) {
  auto* placed = dynamic_cast<IControlObject*>(object);
  if (!placed) return;
  placed->SetLocalPosition(start);
  const float dx = target.x - start.x;
  const float dz = target.z - start.z;
  const float dist = std::sqrt(dx * dx + dz * dz);
  // Straight up or down there is no way along the ground to share out.
  const float ux = dist > 1e-6f ? dx / dist : 0.0f;
  const float uz = dist > 1e-6f ? dz / dist : 0.0f;
  const float dy = target.y - start.y;
  const float h = arcHeight >= dy ? arcHeight : std::min(dy, kHighestArc);
  if (!(h > 0.0f)) return;
  m_LaunchedArcHeight = h;
  // The arc is reckoned with the fall the level's physics gives the object:
  // reckoned with any other, the throw lands far short or long of the mark.
  const ILevel* level = GetLevel();
  const float g = level && level->GetGravity() > 0.0f ? level->GetGravity() : kThrowGravity;
  const float apexY = start.y + h;
  const float v = std::sqrt(2.0f * g * h);
  float flight = (v + std::sqrt(v * v + 2.0f * g * h)) * (0.5f / g);
  if (apexY > target.y) flight += std::sqrt(2.0f / g * (apexY - target.y));
  const float s = dist / flight;
  const vec3 velocity(ux * s, v, uz * s);
  const float speed = velocity.Length();
  // It leaves a hand inside the thrower's own body: met there, the body
  // would take most of the throw's speed.
  if (NewAI* thrower = GetPawn()) {
    placed->NativeModifyInteraction(thrower, kPassThrough);
    placed->ClearCollFlags(kCollFlagMeetsNothing);
    placed->SetFiltersContacts(true);
  }
  if (auto* thrown = dynamic_cast<ActorSinglePhysics*>(object)) {
    thrown->ThrowNow(speed * kThrowSpeedUnit, velocity * (1.0f / speed));
  }
  if (IOdePhysicsBind* bind = placed->HasPhysicsBind() ? placed->OdePhysicsBind() : nullptr) {
    const float x = m_ThrowRandom.FloatInRange(-kThrowSpin, kThrowSpin);
    const float y = m_ThrowRandom.FloatInRange(-kThrowSpin, kThrowSpin);
    const float z = m_ThrowRandom.FloatInRange(-kThrowSpin, kThrowSpin);
    if (bind->GetBodyCount() > 0) bind->SetBodyAngularVelocity(0, vec3(x, y, z));
  }
}

bool AIControllerHuman::TraceTowards(SCollision& result, const vec3& from, vec3& to, float distance,
                                     IControlObject* ignore) {
  const vec3 direction = to - from;
  const float length = direction.Length();
  if (length < 1e-6f) return false;
  to = from + direction * (distance / length);
  m_TraceIgnoreList.clear();
  m_TraceIgnoreList.push_back(ignore);
  return ::RaytraceIgnoring(m_TraceIgnoreList, from, to, kTowardsTraceFlags, &result, 0, 0);
}

void AIControllerHuman::DescribeThrowing(std::string& out) const {
  char text[64];
  if (m_LastThrowCheckTime > -100.0f) {
    std::snprintf(text, sizeof text, " throw=%s arc=%.0f", m_ThrowPossible ? "yes" : "no",
                  static_cast<double>(m_ThrowArcHeight));
    out += text;
  }
  if (m_LaunchedArcHeight >= 0.0f) {
    std::snprintf(text, sizeof text, " thrown-arc=%.0f", static_cast<double>(m_LaunchedArcHeight));
    out += text;
  }
}
