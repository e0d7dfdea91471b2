// Where the walking brain stands on its chain and what its obstacle check
// keeps between two calls of the walking tasks.
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeChoice.h"
#include "games/RoriRUR/Game/AI/Routines/ObstacleAvoidance.h"
#include "games/RoriRUR/Game/AI/Routines/ProgressChecks.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include <string>

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/control_object.h"

namespace {

// LoadAvoidance skips any chunk whose id differs from this, so a changed value would make existing
// saves lose their avoidance state.
constexpr int kAvoidanceChunkId = 1085;

}  // namespace

void AIController::CheckMoveProgress(float timeLeft) { UpdateProgressCheck(this, timeLeft); }

bool AIController::AvoidObstacles(const vec3& goal) { return UpdateObstacleAvoidance(this, goal, false); }

void AIController::PrepareWaypointApproach(IWaypoint* waypoint, NewAI* body) {
  CheckRunOutBeyondWaypoint(waypoint, body);
}

IWaypoint* AIController::GetCurrWaypoint() const { return m_Pawn ? m_Pawn->GetCurrentWaypoint() : nullptr; }

// Returns -1 when there is no placed waypoint or its motion carries no radius. IsAtActivityPlace
// relies on that: no distance is ever at or below -1, so such a place never counts as reached. The
// pawn needs no test of its own here, because GetCurrWaypoint yields null without one.
float AIController::GetActivityRadius() const {
  const auto* placed = dynamic_cast<const Waypoint*>(GetCurrWaypoint());
  if (!placed) return -1.0f;
  const GameObject* motion = placed->cMotion;
  // A rider tries the two horse motions and then mt_Mount, but gets no radius from a plain
  // mt_Move, which is asked for on foot only.
  if (m_Pawn->IsMounted()) {
    if (const auto* chase = dynamic_cast<const mt_HorseChase*>(motion)) return chase->fRadius;
    if (const auto* ride = dynamic_cast<const mt_HorseRide*>(motion)) return ride->fRadius;
    if (const auto* mount = dynamic_cast<const mt_Mount*>(motion)) return mount->fRadius;
    return -1.0f;
  }
  if (const auto* mount = dynamic_cast<const mt_Mount*>(motion)) return mount->fRadius;
  if (const auto* move = dynamic_cast<const mt_Move*>(motion)) return move->fRadius;
  return -1.0f;
}

// On foot the full distance counts, height included; mounted, only the ground distance does. With
// a radius of 50 and a waypoint 60 units straight overhead, a walker has not arrived but a rider
// has.
bool AIController::IsAtActivityPlace() const {
  IWaypoint* waypoint = GetCurrWaypoint();
  if (!waypoint) return false;
  const vec3 at = waypoint->GetWaypointPosition();
  const float radius = GetActivityRadius();
  if (!m_Pawn->IsMounted()) return (m_Pawn->GetWorldPosition() - at).Length() <= radius;
  IHorse* horse = m_Pawn->GetHorse();
  const auto* body = horse ? horse->GetHorseControlObject() : nullptr;
  // The horse is what has to reach the place, so it is measured from its control object; the
  // rider's own position stands in when there is none.
  const vec3 from = body ? body->GetWorldPosition() : m_Pawn->GetWorldPosition();
  return vec3::DistanceXZ(from, at) <= radius;
}

bool AIController::CanBeInterrupted() const { return m_Pawn && !m_Pawn->IsMounted(); }

AIMotionState* AIController::GetPawnMotionState() const { return m_Pawn ? &m_Pawn->RequestedMotion() : nullptr; }

void AIController::DescribeWalk(std::string& out) const {
  const auto* waypoint = dynamic_cast<const IGSObject*>(GetCurrWaypoint());
  const char* name = waypoint ? waypoint->GetName() : nullptr;
  out += " waypoint ";
  out += name && *name ? name : "none";
  out += " avoidance " + std::to_string(m_AvoidanceStage);
  if (!m_Avoiding) return;
  // The way round, as queued ahead of the interrupted walk.
  out += " avoiding plan";
  // Gives a list such as " avoiding plan A,B": a space before the first task, a comma before the
  // others.
  for (int i = 0; i < m_Tasks.Size(); ++i) {
    out += i ? "," : " ";
    out += m_Tasks.At(i)->GetRTTI()->GetClassNameA();
  }
}

// The values carry no labels in the chunk, so LoadAvoidance must read them in exactly this order
// and with the same types.
void AIController::SaveAvoidance(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kAvoidanceChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // A stage under way goes on from the same obstacle.
  out->WriteInt(m_AvoidanceStage);
  out->WriteFloat(m_ObstacleDistance);
  out->WriteBool(m_ObstacleRetry);
  out->WriteVec3(m_ObstacleHit.position);
  out->WriteInt(m_ObstacleHit.simpleObjectId);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_ObstacleHit.object));
}

void AIController::LoadAvoidance(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  // A failed open or a foreign chunk leaves the brain's present avoidance state untouched.
  if (!in || chunk.GetID() != kAvoidanceChunkId) return;
  m_AvoidanceStage = in->ReadInt();
  m_ObstacleDistance = in->ReadFloat();
  m_ObstacleRetry = in->ReadBool();
  // Cleared first so that parts of the hit the save does not hold start from their defaults
  // instead of keeping the previous obstacle's values.
  m_ObstacleHit = SCollision{};
  m_ObstacleHit.position = in->ReadVec3();
  m_ObstacleHit.simpleObjectId = in->ReadInt();
  // The object may come back null, and a simple object is known by its id alone. A saved stage 2
  // with no object and id 0 therefore drops to 0, while with id 7 it stays 2. A failed read or a
  // stage outside 0 to 3 drops to 0 as well.
  m_ObstacleHit.object = dynamic_cast<IControlObject*>(SgLoadObjectRef(&chunk));
  // A stage whose obstacle is gone looks again.
  if (in->Failed() || m_AvoidanceStage < 0 || m_AvoidanceStage > 3 ||
      (!m_ObstacleHit.object && m_ObstacleHit.simpleObjectId == 0))
    m_AvoidanceStage = 0;
}

namespace {
constexpr int kEventShouldStopAndWait = 32;
constexpr float kStopAndWaitReach = 250.0f;
constexpr float kStopAndWaitBeside = 100.0f;
}  // namespace

// Requests the event only on the change from clear to blocked, so a player who keeps standing
// there does not raise it again each update.
void AIController::UpdateStopAndWait() {
  const bool before = m_ShouldStopAndWait;
  m_ShouldStopAndWait = IsPlayerInTheWay();
  if (m_ShouldStopAndWait && !before) RequestEvent(kEventShouldStopAndWait, true);
}

// Projects the player onto the ground line from the pawn to its waypoint. With the pawn at the
// origin, the waypoint at z 1000 and the player at x 60, z 200, he is 200 ahead and 60 aside, so
// he blocks; at x 120 he does not.
bool AIController::IsPlayerInTheWay() {
  IGSObject* player = GetPlayer();
  if (!m_Pawn || !m_Pawn->bCanStopAndWait || !player) return false;
  auto* move = dynamic_cast<mt_Move*>(GetCurrActivity());
  if (!move || move->bJumpOver) return false;
  auto* standing = dynamic_cast<IControlObject*>(player);
  const auto* waypoint = dynamic_cast<const IControlObject*>(GetCurrWaypoint());
  if (!standing || !waypoint) return false;
  const vec3 p = m_Pawn->GetWorldPosition(), q = standing->GetWorldPosition(), w = waypoint->GetWorldPosition();
  if ((q - p).Length() > kStopAndWaitReach) return false;
  vec3 along(w.x - p.x, 0.0f, w.z - p.z);
  // A pawn level with its waypoint on the ground plane has no direction to walk in, so nobody can
  // be in its way.
  if (along.Normalize() <= 0.0f) return false;
  const float ahead = (q.x - p.x) * along.x + (q.z - p.z) * along.z;
  if (ahead <= 0.0f) return false;
  // The line runs at the pawn's height, so a height difference counts towards the 100 as much as a
  // sideways one.
  if ((q - (p + along * ahead)).Length() >= kStopAndWaitBeside) return false;
  if (!move->bAvoidObstacles) return true;
  // The race's player offers no stop query of its own: the walk halts only
  // where no way leads round him.
  return PlanDetourAroundObject(standing, this, p, w, 0, false, nullptr) == 0;
}

// ---- a flank and the brain's debug line ----

namespace {
constexpr int kEventNoiseScream = 12;
constexpr int kFlankSpeech = 22;
}  // namespace

// Needs a body allowed to flank and fight data whose route is still empty. The speech and the
// noise event follow only once a node is found, so a failed try makes no sound.
bool AIController::TryStartFlanking() {
  if (!m_Pawn || !m_Pawn->bCanFlank || !m_FightData || !m_FightData->m_Route.empty()) return false;
  if (!FindFlankNode(this)) return false;
  m_Pawn->PlayScreamEvent(kFlankSpeech, false);
  RequestEvent(kEventNoiseScream, true);
  return true;
}

std::string AIController::GetDebugText() const {
  std::string current = "<null>";
  if (m_CurrentTask) m_CurrentTask->GetDescription(current);
  // The queue keeps no text of its own.
  return "<curr: " + current + "> ";
}
