// The clips between a stand and a walk: a start clip turns the body onto
// its way, a walk-to-run or run-to-walk clip bridges a change of pace, and
// a stop clip holds the brain until it ends. While one runs (the record's
// current animation is set) the walk clip waits.

#include <algorithm>
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHuman.h"
#include "games/RoriRUR/Game/AI/Animation/AnimMeasurements.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

extern const CRTTIVoidMethod g_NewAICallUpdateMotionMethod;

namespace {
constexpr float kHumanStartTravel = 160.0f;
constexpr float kHumanTransitionMorph = 0.4f;
constexpr float kHumanStopMoveTimeout = 3.0f;
constexpr int kHumanWalkType = 4;
constexpr int kStartTakeOverEvent = 666;
// The frame of a stop clip from which the body stands.
constexpr int kStopStandsEvent = 160;
constexpr float kStopLookBlend = 0.1f;
constexpr const char* kUpperBodyElement = "bip01 spine";
const CRTTIVoidMethod g_NewAIHumanStopAnimEndedMethod(&NewAIHuman::s_RTTI, "StopAnimEnded",
                                                      &ScriptMethod<NewAIHuman, &NewAIHuman::StopAnimEnded>);
const CRTTIVoidMethod g_NewAIHumanUpdateShootDecisionOnceMethod(
    &NewAIHuman::s_RTTI, "UpdateShootDecisionOnce", &ScriptMethod<NewAIHuman, &NewAIHuman::UpdateShootDecisionOnce>);
const CRTTIVoidMethod g_NewAIHumanPlayAnimWhileStoppingMethod(
    &NewAIHuman::s_RTTI, "PlayAnimWhileStopping", &ScriptMethod<NewAIHuman, &NewAIHuman::PlayAnimWhileStopping>);
const CRTTIVoidMethod g_NewAIHumanForceUpdateMotionMethod(&NewAIHuman::s_RTTI, "ForceUpdateMotion",
                                                          &ScriptMethod<NewAIHuman, &NewAIHuman::ForceUpdateMotion>);

// 0 ahead, 1 left, 2 behind, 3 right: the quarter a direction lies in
// seen along `facing`, left being the positive turn.
int HumanQuarter(const vec3& facing, const vec3& direction) {
  const float angle = std::atan2(facing.z * direction.x - facing.x * direction.z,
                                 facing.x * direction.x + facing.z * direction.z) *
                      57.295776f;
  if (std::fabs(angle) <= 45.0f) return 0;
  if (std::fabs(angle) >= 135.0f) return 2;
  return angle > 0.0f ? 1 : 3;
}

float HumanDistanceXZ(const vec3& a, const vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

constexpr float kHumanStopMinDistance = 50.0f;
constexpr float kHumanStopLongWalk = 160.0f;
constexpr float kHumanStopFightNodeTolerance = 200.0f;
constexpr float kHumanStopReach = 2.0f;
constexpr float kTwoPi = 6.2831855f;

// How the moving spans of a stop clip entered at `frame` must be paced to
// end `overshoot` short of where they would.
float StopFit(const IModelObject* model, int clip, float frame, float overshoot) {
  const float moving = GetAnimRemainingTravel(clip, model, frame);
  return moving == 0.0f ? 0.0f : std::max(0.0f, (moving - overshoot) / moving);
}

// Of the two ways to end a stop (on the spot, or within the tolerance
// short of it) the pace nearer the clip's own, when both ask for the same
// kind of change; otherwise the clip's own pace.
struct StopPace {
  float factor = 1.0f;
  float offset = 0.0f;
};
StopPace ChooseStopPace(const IModelObject* model, int clip, float frame, float left, float tolerance) {
  const float overshoot = GetAnimTravelDistance(clip, model, frame, 0.0f) - left;
  const StopPace exact{StopFit(model, clip, frame, overshoot), overshoot};
  const StopPace short_{StopFit(model, clip, frame, overshoot - tolerance), overshoot - tolerance};
  if ((exact.factor - 1.0f) * (short_.factor - 1.0f) <= 0.0f) return {};
  return std::fabs(1.0f - exact.factor) <= std::fabs(1.0f - short_.factor) ? exact : short_;
}
}  // namespace

int NewAIHuman::GetStartRunAnim(const vec3& destination, bool checkDistance, bool notWhileTracking, bool strict) {
  if (!m_HumanData || !m_HumanData->StartAnimAllowed) return -1;
  if (strict && GetTargetMotion().SpeedKind < 3) return -1;
  if (destination == vec3() || (notWhileTracking && IsTracking())) return -1;
  const bool crouched = m_HumanData->CrouchedStart && (!strict || AnimIdOf(this, A_DUCK_START_FORWARD) >= 0);
  const int base = crouched ? A_DUCK_START_FORWARD : A_START_FORWARD;
  const int start = base + HumanQuarter(GetForwardVector(), destination - GetWorldPosition());
  if (strict && AnimIdOf(this, start) < 0) return -1;
  // A walk's start goes as far as its clip carries the body to the mark where
  // the walk takes over; a run's start is measured as one stride.
  float travel = kHumanStartTravel;
  if (const int clip = AnimIdOf(this, start); clip >= 0 && GetTargetMotion().SpeedKind != 5) {
    const float takeOver = FindAnimEvent(clip, this, kStartTakeOverEvent, 0.0f, false, false);
    travel = GetAnimTravelDistance(clip, this, 0.0f, std::max(0.0f, takeOver));
  }
  if (checkDistance && HumanDistanceXZ(destination, GetWorldPosition()) < travel) return -1;
  if (IsPathBlockedAhead(destination)) return -1;
  return start;
}

bool NewAIHuman::StartTransitionAnim() {
  if (!m_HumanData || HasHorse()) return false;
  if (m_HumanData->CurrentAnimation >= 0) return true;
  const int start = GetStartRunAnim(m_Walk.destination, m_Walk.stopAtDestination, true, true);
  if (start >= 0) {
    const vec3 way = m_Walk.destination - GetWorldPosition();
    const vec3 facing = GetForwardVector();
    float d = std::atan2(facing.z * way.x - facing.x * way.z, facing.x * way.x + facing.z * way.z);
    // A start clip without a turn of its own keeps the factor 1.
    const float ownTurn = GetAnimTurnAngle(AnimIdOf(this, start), this);
    if ((start == A_START_BACKWARD || start == A_DUCK_START_BACKWARD) && ownTurn * d > 0.0f)
      d = 6.2831855f - std::fabs(d);
    const float yawFactor = ownTurn > 0.0f ? std::fabs(d) / ownTurn : 1.0f;
    m_HumanData->CurrentAnimation = start;
    PlayAnimByIndex(start, 1, false, -1, nullptr, 0.0f, true, yawFactor);
    m_HumanData->StartAnimAllowed = false;
    m_HumanData->CrouchedStart = false;
    return true;
  }
  if (StartStopAnim()) return true;
  // A change of pace between walking and running.
  const int from = m_AppliedMotion.SpeedKind, to = GetTargetMotion().SpeedKind;
  if (from == to || m_HumanData->StartAnimAllowed || !GetTargetMotion().HasDirection()) return false;
  int transition = -1;
  if ((from == 5 || from == 6) && to == kHumanWalkType) transition = A_RUN_TO_WALK;
  if (from == kHumanWalkType && (to == 5 || to == 6)) transition = A_WALK_TO_RUN;
  if (transition < 0 || AnimIdOf(this, transition) < 0) return false;
  m_HumanData->CurrentAnimation = transition;
  const float phase = MatchAnimPhase(this, AnimIdOf(this, transition), m_HumanData->LastAnimEvent, 0.0f, true);
  PlayAnimByIndex(transition, 1, false, -1, nullptr, std::max(0.0f, phase), true, 1.0f);
  return true;
}

bool NewAIHuman::StartStopAnim() {
  const AIMotionState& motion = GetTargetMotion();
  const vec3 here = GetWorldPosition();
  const vec3 destination = m_Walk.destination;
  if (!m_HumanData || m_HumanData->StartAnimAllowed || motion.Z != 1 || motion.X != 0) return false;
  if ((IsTracking() && GetLookAtBodyToo()) || !m_Walk.stopAtDestination || KeepsMoving()) return false;
  if (destination == vec3() || HumanDistanceXZ(destination, here) <= kHumanStopMinDistance) return false;
  // The move the walk serves may forbid it (the ford's forced stop does).
  if (!CanPlayStopAnim() || motion.SpeedKind < kHumanWalkType) return false;
  // A short walk ends without one: a run needs its stride to stop from.
  const int alarm = GetAlarmLevel();
  const bool running = (motion.SpeedKind == 5 && alarm == 0) || (motion.SpeedKind >= 5 && alarm > 0);
  if (HumanDistanceXZ(m_Walk.start, destination) <= (running ? kHumanStopLongWalk : 0.0f)) return false;

  // The clip that ends facing the brain's target, seen from the destination.
  auto* brain = dynamic_cast<AIController*>(GetAIControllerObject());
  const auto* target = brain ? dynamic_cast<const IControlObject*>(brain->GetActiveEnemy()) : nullptr;
  const vec3 way = destination - here;
  const int stop = A_STOP_FORWARD + (target ? HumanQuarter(way, target->GetWorldPosition() - destination) : 0);
  const int clip = AnimIdOf(this, stop);
  if (clip < 0) return false;

  const float radius = m_Walk.radius;
  const float left = HumanDistanceXZ(destination, here) - radius + 5.0f;
  // Asked every frame of a walk: far from its end no pace the stop may take
  // stretches its strides that far, and the step marks need not be read.
  if (left > kHumanStopReach * GetAnimTravelDistance(clip, this, 0.0f, 0.0f)) return false;
  float tolerance = 2.0f * radius;
  if (dynamic_cast<const FightNode*>(m_Walk.destinationObject)) tolerance = kHumanStopFightNodeTolerance;
  const float low = radius <= 50.0f ? 0.6f : radius <= 90.0f ? 0.7f : 0.8f;
  const float high = 2.0f - low;
  const auto fits = [low, high](float factor) { return factor > low && factor < high; };

  float frame = MatchAnimPhase(this, clip, m_HumanData->LastAnimEvent, 0.0f, true);
  if (frame < 0.0f) return false;
  StopPace pace = ChooseStopPace(this, clip, frame, left, tolerance);
  const float later = MatchAnimPhase(this, clip, m_HumanData->LastAnimEvent, frame, true);
  const StopPace second = later >= 0.0f ? ChooseStopPace(this, clip, later, left, tolerance) : StopPace{};
  if (later >= 0.0f && fits(second.factor) && std::fabs(1.0f - second.factor) < std::fabs(1.0f - pace.factor)) {
    frame = later;
    pace = second;
  } else if (!fits(pace.factor)) {
    return false;
  }

  // The turn that leaves the body facing the target where the clip ends.
  const float ownTurn = GetAnimTurnAngle(clip, this);
  float d = 0.0f;
  if (target) {
    const float moving = GetAnimRemainingTravel(clip, this, frame);
    const vec3 stopsAt =
        here + GetForwardVector() * (GetAnimTravelDistance(clip, this, frame, 0.0f) + moving * (pace.factor - 1.0f));
    d = SignedAngleXZ(way, target->GetWorldPosition() - stopsAt);
  }
  if (stop == A_STOP_BACKWARD && ownTurn * d > 0.0f) d = kTwoPi - std::fabs(d);
  const float yawFactor = ownTurn > 0.0f ? std::fabs(d) / ownTurn : 1.0f;

  m_HumanData->AnimSpeedParams[0] = pace.offset;
  m_HumanData->AnimSpeedParams[1] = frame;
  m_HumanData->AnimSpeedFactor = pace.factor;
  m_HumanData->CurrentAnimation = stop;
  PlayStopAnim(stop, frame, yawFactor);
  // Entered within a moving span, the span's opening mark is behind: its pace now.
  const float opens = FindAnimEvent(clip, this, kAnimEventTravelStart, frame, false, false);
  const float closes = FindAnimEvent(clip, this, kAnimEventTravelEnd, frame, false, false);
  if (closes >= 0.0f && (opens < 0.0f || closes < opens)) SetAnimSpeed(clip, pace.factor, true);
  return true;
}

void NewAIHuman::PlayStopAnim(int animation, float startFrame, float yawFactor) {
  if (!m_HumanData) return;
  if (auto* brain = dynamic_cast<AIController*>(GetAIControllerObject()); brain && !brain->IsFrozen()) brain->Freeze();
  m_HumanData->StopAnimPlaying = true;
  DisableCallMethod(&g_NewAIHumanStopAnimEndedMethod);
  CallMethodIn(&g_NewAIHumanStopAnimEndedMethod, animation >= 0 ? GetAnimIndexDuration(animation, startFrame) : 0.0f);
  PlayAnimByIndex(animation, 1, false, -1, nullptr, startFrame, false, yawFactor);
  m_HumanData->StopAnimStarting = false;
}

void NewAIHuman::StopAnimEnded() {
  DisableCallMethod(&g_NewAIHumanStopAnimEndedMethod);
  auto* brain = dynamic_cast<AIController*>(GetAIControllerObject());
  if (brain && brain->IsFrozen()) brain->Unfreeze();
  if (!m_HumanData) return;
  m_HumanData->StopAnimPlaying = m_HumanData->StopAnimStarting = false;
  m_HumanData->MoveTimeout = static_cast<float>(GetTime()) + kHumanStopMoveTimeout;
  if (auto* tasks = dynamic_cast<IAITaskBrain*>(brain)) tasks->OnNotice(AIController::kNoticeDestPos);
  m_HumanData->CurrentAnimation = -1;
  CallMethodIn(&g_NewAICallUpdateMotionMethod, 0.0f);
}

void NewAIHuman::ForceUpdateMotion() {
  m_ForcedMotionPending = true;
  UpdateMotion();
}

bool NewAIHuman::PlayMotionAnim(int animationId, bool withSpineBlock) {
  (void)withSpineBlock;
  if (!HasHorse() || animationId < 0 || m_Drawing || m_Holstering) return false;
  const auto* horse = dynamic_cast<const IModelObject*>(cHorse);
  const float morph = GetDefaultMorphTime();
  SetDefaultMorphTime(kHumanTransitionMorph);
  PlayAnim(animationId, horse && horse->IsAnimLooping() ? -1 : 1, true, 0.0f, -1.0f);
  SetDefaultMorphTime(morph);
  m_PlayedMotionClip = animationId;
  return true;
}

void NewAIHuman::UpdateShootDecisionOnce() {
  // The human brain's own decision; a brain of another kind has none to take.
  IGSObject* brain = m_HumanController;
  if (!GetAIControllerObject() || !brain) return;
  if (const CRTTIVoidMethod* decide = brain->GetRTTI()->FindMethod("UpdateShootDecision")) decide->Invoke(brain);
}

void NewAIHuman::UpdateStopAnimTiming() {
  auto* brain = dynamic_cast<AIController*>(GetAIControllerObject());
  if (!brain || !m_HumanData || IsDead() || brain->GetGoToFlag()) return;
  if (!m_Walk.upperStopAllowed || m_Walk.upperStopTimed || m_Walk.destination == vec3()) return;
  const AIMotionState& motion = GetTargetMotion();
  if (motion.Z != 1 || motion.X != 0 || (IsTracking() && GetLookAtBodyToo())) return;
  bool fire = false;
  const std::string name = brain->GetStopAnimName(&fire);
  if (name.empty()) return;
  // The pace the walk is brought to, not the one it has while it sets off.
  const float speed = GetMotionSpeed(motion);
  if (speed <= 0.0f) return;
  m_Walk.upperStopTimed = true;
  const float arrival = std::max(0.0f, GetHorizontalDistance(m_Walk.destination) - m_Walk.radius) / speed;
  // The clip is timed to have the body standing on arrival: its length up to
  // the frame it stands from.
  const int clip = GetAnimID(name.c_str());
  float length = GetAnimIdDuration(clip, 0.0f);
  if (const float stands = FindAnimEvent(clip, this, kStopStandsEvent, 0.0f, false, false); clip >= 0 && stands > 0.0f)
    length -= GetAnimIdDuration(clip, stands);
  DisableCallMethod(&g_NewAIHumanPlayAnimWhileStoppingMethod);
  CallMethodIn(&g_NewAIHumanPlayAnimWhileStoppingMethod, std::max(0.0f, arrival - length));
  if (fire && IsWeaponInHand(0)) {
    DisableCallMethod(&g_NewAIHumanUpdateShootDecisionOnceMethod);
    CallMethodIn(&g_NewAIHumanUpdateShootDecisionOnceMethod, arrival);
  }
}

void NewAIHuman::PlayAnimWhileStopping() {
  auto* brain = dynamic_cast<AIController*>(GetAIControllerObject());
  if (!brain) return;
  if (IGSObject* enemy = brain->GetActiveEnemy()) TrackObject(enemy, 0, false, kStopLookBlend, false);
  const std::string name = brain->GetStopAnimName(nullptr);
  if (name.empty() || !m_HumanData) return;
  const int clip = GetAnimID(name.c_str());
  if (clip < 0) return;
  // The legs go on with the stop; the clip plays from the spine up.
  ModelPlayAnim(this, clip, kUpperBodyElement, false, 0.0f, -1.0f);
  m_HumanData->SpineAnimationActive = true;
}
