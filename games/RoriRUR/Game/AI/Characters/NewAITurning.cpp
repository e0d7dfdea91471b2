// Turning on the spot, arriving at a walk's destination, and the walk a
// body makes along its waypoints while it has no brain to choose for it.
#include <cmath>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "scripting/LevelScript/Params/FightParams.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

extern const CRTTIVoidMethod g_NewAITurnDoneMethod;
extern const CRTTIVoidMethod g_NewAIFinishTurnTaskMethod;
extern const CRTTIVoidMethod g_NewAICallUpdateMotionMethod;
extern const CRTTIVoidMethod g_NewAIDestinationPosReachedMethod;

namespace {

void RescheduleMethod(NewAI& ai, const CRTTIVoidMethod* method, float delay) {
  ai.DisableCallMethod(method);
  ai.CallMethodIn(method, delay);
}
}  // namespace

float NewAI::AngleTo(const vec3& direction) const {
  vec3 d = direction;
  if (d.Length() > 0.0f) d.Normalize();
  const vec3 local = VectorWorldToLocal(d);
  return std::atan2(local.x, local.z) * kDegrees;
}

float NewAI::TurnTo(const vec3& direction, float turnSpeed, bool finishTask) {
  if (m_RequestedMotion.SpeedKind == 7) return 0.0f;
  const float angle = AngleTo(direction);
  if (std::fabs(angle) < 1.0f) {
    RescheduleMethod(*this, &g_NewAITurnDoneMethod, 0.0f);
    return 0.0f;
  }
  if (turnSpeed == -1.0f) turnSpeed = GetTurnSpeed(m_RequestedMotion, false);
  m_BodyTurnSpeed = turnSpeed;
  m_BodyFaceDirection = vec3(direction.x, 0.0f, direction.z);
  m_BodyFaceDirection.Normalize();
  if (turnSpeed == 0.0f) {
    m_BodyFaceDirection = GetForwardVector();
    RescheduleMethod(*this, &g_NewAITurnDoneMethod, 0.0f);
    if (finishTask) RescheduleMethod(*this, &g_NewAIFinishTurnTaskMethod, 0.0f);
    return 0.0f;
  }
  const float seconds = std::fabs(angle) / turnSpeed;
  if (finishTask) {
    const float finish = seconds > 1.0f ? seconds - 0.6f : std::max(seconds - 0.4f, 0.0f);
    RescheduleMethod(*this, &g_NewAIFinishTurnTaskMethod, finish);
  }
  RescheduleMethod(*this, &g_NewAITurnDoneMethod, seconds);
  if (std::fabs(angle) > m_TurnThresholdAngle) {
    int step = angle > 0.0f ? 1 : -1;
    if (std::fabs(angle) > 90.0f)
      step *= 3;
    else if (std::fabs(angle) > 45.0f)
      step *= 2;
    m_RequestedMotion.Values[0] = step;
    m_RequestedMotion.turnTime = seconds;
    UpdateMotion();
  }
  return seconds;
}

void NewAI::TurnDone() {
  StopTurning();
  if (auto* brain = dynamic_cast<IAITaskBrain*>(m_AIController.Get())) brain->OnNotice(kNoticeAngleReached);
  WalkOnWithoutBrain();
}

// An early end of the turn for the task waiting on it; the body turns on.
void NewAI::FinishTurnTask() {
  if (auto* brain = dynamic_cast<IAITaskBrain*>(m_AIController.Get())) brain->OnNotice(kNoticeAngleReached);
}

// Called when TurnTo found nothing to turn. The end it scheduled for the
// next frame would reach whatever task follows the one that asked, so it
// comes now. A body in the motion that never turns had nothing scheduled.
bool NewAI::EndTurnNow() {
  if (m_RequestedMotion.SpeedKind == 7) return false;
  DisableCallMethod(&g_NewAIFinishTurnTaskMethod);
  TurnDone();
  return true;
}

void NewAI::StopTurning() {
  DisableCallMethod(&g_NewAITurnDoneMethod);
  m_RequestedMotion.Values[0] = 0;
  m_RequestedMotion.turnTime = -1.0f;
  RescheduleMethod(*this, &g_NewAICallUpdateMotionMethod, m_TurnEndMotionDelay);
  m_BodyTurnSpeed = 0.0f;
}

void NewAI::DestinationPosReached() {
  m_Walk.arrivalDue = false;
  if (m_Walk.destination == vec3()) return;
  if (GetHorizontalDistance(m_Walk.destination) > m_Walk.radius) {
    const Walk again = m_Walk;
    GoTo(again.destination, again.nextPoint, again.second, again.destinationObject, again.radius,
         again.faceTheWay, again.stopAtDestination, again.thirdFlag);
    return;
  }
  IGSObject* reached = m_Walk.destinationObject;
  // What the walk went for becomes the brain's: the target its move is
  // after at once, anything else once the body stands by it.
  AIController* brain = GetBrain();
  const auto* move = brain ? dynamic_cast<const mt_Move*>(brain->GetCurrActivity()) : nullptr;
  const auto* placed = dynamic_cast<const IControlObject*>(reached);
  if (reached && ((move && reached == dynamic_cast<const IGSObject*>(move->cForcedTarget)) ||
                  (placed && vec3::DistanceXZ(placed->GetWorldPosition(), m_Walk.destination) <= m_Walk.radius))) {
    ClearDestinationTarget();
    SetControllerTarget(reached);
  }
  if (brain) brain->SetLastDestination(m_Walk.destination);
  // A behaviour acting on arrival takes over from the walk without the
  // motion being told.
  if (m_Walk.stopAtDestination && !KeepsMoving()) GoToFinished(m_Walk.thirdFlag && !WaypointActionCheck());
  if (m_AIData) m_AIData->MoveTimeout = static_cast<float>(GetTime()) + 3.0f;
  m_Walk.destination = vec3();
  if (auto* tasks = dynamic_cast<IAITaskBrain*>(m_AIController.Get())) {
    tasks->OnNotice(kNoticeDestPos);
    return;
  }
  // A body without a brain goes on along its chain: it faces the next
  // waypoint first, and walks when the turn is done.
  if (!reached || reached != dynamic_cast<IGSObject*>(cWaypoint)) return;
  SetCurrentWaypoint(cWaypoint->GetNextWaypoint());
  if (!cWaypoint) return;
  m_RequestedMotion.SpeedKind = static_cast<int>(EMotionSpeeds::_WALK);
  TurnTo(cWaypoint->GetWaypointPosition() - GetWorldPosition(), -1.0f, false);
}

void NewAI::WalkOnWithoutBrain() {
  if (m_AIController.Get() || !m_AIDataActive || !cWaypoint || m_Walk.destination != vec3()) return;
  const IWaypoint* after = cWaypoint->GetNextWaypoint();
  m_RequestedMotion.SpeedKind = static_cast<int>(EMotionSpeeds::_WALK);
  GoTo(cWaypoint->GetWaypointPosition(), after ? after->GetWaypointPosition() : vec3(), vec3(),
       dynamic_cast<IGSObject*>(cWaypoint), 0.0f, false, true, false);
}
