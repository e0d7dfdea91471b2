/*
 * Turns scripted steps for an AI into tasks on its controller and holds the behaviour those steps
 * belong to. A step's Perform does not act by itself: it appends tasks in the order they are to
 * run and puts an end task naming the step last. The controller's target, its pawn and the random
 * part of each delay are read while the tasks are being queued, so a repeated step draws new
 * times. The behaviour resets the controller's step sequence both when it starts and when it ends,
 * and can pick the nearest live target from its own lists.
 */
#include "games/RoriRUR/Game/AI/Activities/ScriptedBehavior.h"

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Activities/ActivityFields.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Groups/AIGroup.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskInstantFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFireSeqAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMicroBehaviorEnd.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "platform/engine/core/validator.h"
#include "scripting/LevelScript/Condition.h"

// The last argument links each descriptor to its parent. The three steps hang under MicroBehavior
// and that under GameObject, while bhv_Scripted hangs under BrimelBehavior, so a step is not
// itself a behaviour.
CRTTIAbstract<MicroBehavior> MicroBehavior::s_RTTI("MicroBehavior", MicroBehavior::kClassId,
                                                   &MicroBehavior::RegisterFields, &GameObject::s_RTTI);
CRTTIGameScript<mbhv_SetPose> mbhv_SetPose::s_RTTI("mbhv_SetPose", mbhv_SetPose::kClassId,
                                                   &mbhv_SetPose::RegisterFields, &MicroBehavior::s_RTTI);
CRTTIGameScript<mbhv_Fire> mbhv_Fire::s_RTTI("mbhv_Fire", mbhv_Fire::kClassId, &mbhv_Fire::RegisterFields,
                                             &MicroBehavior::s_RTTI);
CRTTIGameScript<mbhv_PlayAnim> mbhv_PlayAnim::s_RTTI("mbhv_PlayAnim", mbhv_PlayAnim::kClassId,
                                                     &mbhv_PlayAnim::RegisterFields, &MicroBehavior::s_RTTI);
CRTTIGameScript<bhv_Scripted> bhv_Scripted::s_RTTI("bhv_Scripted", bhv_Scripted::kClassId,
                                                   &bhv_Scripted::RegisterFields, &BrimelBehavior::s_RTTI);

namespace scripted_steps {

// The human animation slots the steps play.
constexpr int kStandSlot = 0;
constexpr int kReloadSlot = 45;
// Both the fire positions and the AIM kinds count from this slot, so positions 0 to 34 cover slots
// 70 to 104.
constexpr int kFirstAimSlot = 70;
// The two lean slots lie inside the aim range: 99 is 70 + 29 and 100 is 70 + 30. Moving the first
// aim slot without moving these would break that match.
constexpr int kLeanLeftFireSlot = 99;
constexpr int kLeanRightFireSlot = 100;
// The last fire position with a pose of its own; beyond it the step aims
// from the first.
constexpr int kLastFirePos = 34;
// The hold of the motion clips each kind of step takes while it plays.
constexpr int kAnimStepHold = 7;
constexpr int kFireStepHold = 8;
// Goes to TaskMotionStateChange in the same argument where mbhv_SetPose passes its pose.
constexpr int kSpeedStand = 6;
constexpr int kPlayBackToLastLoop = 2;

// A uniform draw in [-deviation, deviation].
float Deviation(float deviation) { return RandomFloatInRange(-deviation, deviation); }

// Appends at the end of the controller's tasks, so the order of the calls in a Perform is the
// order of the steps. A null task is ignored.
void KeepStep(AIController* controller, Task* task) {
  if (task) controller->AppendKeptTask(task);
}

// The target is fetched here, while queuing, and handed to the tracking task. With `track` false a
// stop task is still queued, which ends tracking an earlier step may have begun.
void QueueTracking(AIController* controller, bool track) {
  if (track)
    KeepStep(controller, new TaskTrackingStart(controller->GetTarget(), false, true));
  else
    KeepStep(controller, new TaskTrackingStop());
}

// Takes the same thing in two forms, because a caller may have the object but no IDestroyTarget
// for it. With a null `target` the destroyed test is skipped and being active on the module is
// enough; a null `object` is never live.
bool IsLive(const IDestroyTarget* target, const IGSObject* object) {
  return object && object->IsActiveOnModule() && !(target && target->IsDestroyed());
}

}  // namespace scripted_steps

using namespace scripted_steps;

// ---- the steps ----

void MicroBehavior::RegisterFields() {
  // These two fields are common to the steps, whose own RegisterFields do not repeat them.
  RTTIFields<MicroBehavior> f(s_RTTI);
  f.Pointer(&MicroBehavior::m_EnterCondition, Condition::s_RTTI, "m_EnterCondition",
            "f:EDIT;c:MICRO BEHAVIOR;d:Condition to start the micro behavior;");
  f.Value<CRTTIFieldBool>(&MicroBehavior::m_FailedConditionSkipsBehavior, "m_FailedConditionSkipsBehavior",
                          "f:EDIT;e:CHECKBOX;c:MICRO BEHAVIOR;");
}

void mbhv_SetPose::RegisterFields() {
  using B = mbhv_SetPose;
  RTTIFields<B> f(s_RTTI);
  f.EnumValue(&B::m_Pose, "m_Pose", "f:EDIT;c:SET POSE;", {{DUCK, "EPose::DUCK", ""}, {STAND, "EPose::STAND", ""}});
  f.Value<CRTTIFieldFloat>(&B::m_DelayAfterPoseChange, "m_DelayAfterPoseChange", "f:EDIT;c:SET POSE;");
  f.Value<CRTTIFieldFloat>(&B::m_DelayAfterPoseChangeDeviation, "m_DelayAfterPoseChangeDeviation",
                           "f:EDIT;c:SET POSE;");
  f.Value<CRTTIFieldBool>(&B::m_TrackEnemy, "m_TrackEnemy", "f:EDIT;c:SET POSE;");
}

// Queues tracking, the pose change, the wait and the end task, in that order, so the delay counts
// after the pose task. A delay of 1.0 with a deviation of 0.25 waits between 0.75 and 1.25.
void mbhv_SetPose::Perform(AIController* controller) {
  if (!controller) return;
  QueueTracking(controller, m_TrackEnemy);
  KeepStep(controller, new TaskMotionStateChange(m_Pose, true, false, -1.0f, true));
  KeepStep(controller, new TaskWait(m_DelayAfterPoseChange + Deviation(m_DelayAfterPoseChangeDeviation), 0, 0.2f));
  KeepStep(controller, new TaskMicroBehaviorEnd(this));
}

void mbhv_Fire::RegisterFields() {
  using B = mbhv_Fire;
  RTTIFields<B> f(s_RTTI);
  f.EnumValue(&B::m_ShootPos, "m_ShootPos", "f:EDIT;c:FIRE;",
              {{POS_1, "EFireAnim::POS_1", ""},
               {POS_2, "EFireAnim::POS_2", ""},
               {POS_3, "EFireAnim::POS_3", ""},
               {POS_4, "EFireAnim::POS_4", ""},
               {POS_5, "EFireAnim::POS_5", ""},
               {LEAN_LEFT, "EFireAnim::LEAN_LEFT", ""},
               {LEAN_RIGHT, "EFireAnim::LEAN_RIGHT", ""},
               {DUCK_SEQ_1, "EFireAnim::DUCK_SEQ_1", ""}});
  f.Value<CRTTIFieldBool>(&B::m_PlayAimAnim, "m_PlayAimAnim", "f:EDIT;e:CHECKBOX;c:FIRE;");
  f.Value<CRTTIFieldFloat>(&B::m_AimingTime, "m_AimingTime", "f:EDIT;c:FIRE;");
  f.Value<CRTTIFieldFloat>(&B::m_AimingTimeDeviation, "m_AimingTimeDeviation", "f:EDIT;c:FIRE;");
  f.Value<CRTTIFieldInt>(&B::m_BulletsNum, "m_BulletsNum", "f:EDIT;c:FIRE;");
  f.Value<CRTTIFieldFloat>(&B::m_DelayAfterFire, "m_DelayAfterFire", "f:EDIT;c:FIRE;");
  f.Value<CRTTIFieldFloat>(&B::m_DelayAfterFireDeviation, "m_DelayAfterFireDeviation", "f:EDIT;c:FIRE;");
}

// Queues one burst: face the target or turn away for a lean, take the hold on the motion clips,
// shoot or play a sequence, release the hold, wait, finish. Nothing is queued without a pawn, not
// even the end task.
void mbhv_Fire::Perform(AIController* controller) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn) return;
  // Read once, so the tracking task and the shots of this run are all handed the same target. It
  // may be null, which the lean branch below handles by using the pawn's own direction.
  IGSObject* target = controller->GetTarget();
  // Position 3 gives slot 73, and position 34 gives 104, the last one; 35 and above fall back to
  // slot 70.
  const int aimSlot = kFirstAimSlot + (m_ShootPos > kLastFirePos ? 0 : m_ShootPos);
  if (m_ShootPos == LEAN_LEFT || m_ShootPos == LEAN_RIGHT) {
    // A lean faces away from the target: the body turns its back to it and
    // leans out of cover.
    vec3 away = target ? pawn->GetWorldPosition() - scenario_geometry::PositionOf(target) : pawn->GetForwardVector();
    // Only the heading matters for the turn, so the height difference is dropped before the length
    // is taken. Otherwise a target far above or below would shorten the horizontal part.
    away.y = 0.0f;
    // Guards the division: the length is zero when the pawn and the target share the same
    // horizontal spot.
    if (away.Length() > 0.0f) away = away * (1.0f / away.Length());
    // Tracking has to stop before the turn, since it would pull the body back towards the target.
    KeepStep(controller, new TaskTrackingStop());
    KeepStep(controller, new TaskTurnAtDir(away, false, -1.0f, false, 0.0f));
    KeepStep(controller, new TaskEnableHitReaction(false));
  } else {
    KeepStep(controller, new TaskTrackingStart(target, false, true));
  }
  // Paired with the call after the shots, which passes 0 with the same hold number. Keep the two
  // numbers equal, and keep the clips between the calls.
  controller->AppendTask(new TaskEnableUpdateMotionAnim(2, kFireStepHold));
  // Positions from DUCK_SEQ_1 up play one firing sequence instead. On that path the aiming time,
  // the bullet count and the aim animation setting are not used.
  if (m_ShootPos < DUCK_SEQ_1)
    QueueShots(controller, target, aimSlot);
  else
    controller->AppendTask(new TaskFireSeqAnim(aimSlot, false, false));
  KeepStep(controller, new TaskEnableUpdateMotionAnim(0, kFireStepHold));
  KeepStep(controller, new TaskWait(m_DelayAfterFire + Deviation(m_DelayAfterFireDeviation), 0, 0.2f));
  // Gives back the hit reactions that a lean switched off above.
  KeepStep(controller, new TaskEnableHitReaction(true, -1));
  KeepStep(controller, new TaskMicroBehaviorEnd(this));
}

// Queues the aim, the aiming delay, the shots and the way out of the pose. The caller must have
// checked that the controller has a pawn. With a bullet count of zero or less the loop is skipped,
// but the aim, the delay and the exit clip are still queued.
void mbhv_Fire::QueueShots(AIController* controller, IGSObject* target, int aimSlot) {
  NewAI* pawn = controller->GetPawn();
  if (m_PlayAimAnim) {
    KeepStep(controller, new TaskPlayAnim(aimSlot, 1, 0, -1.0f, 1.0f));
  } else {
    // Without an aim of its own the step fires from the aim pose the body
    // already holds.
    const int playing = pawn->GetCurrentAnimIndex() - kFirstAimSlot;
    // If slot 73 is playing, `playing` is 3 and the step fires from slot 73. If slot 50 is
    // playing, the result is -20 and the slot passed in stays. The position found is also written
    // to m_ShootPos, so it remains the step's position on later runs.
    if (playing >= 0 && playing <= kLastFirePos) {
      m_ShootPos = playing;
      aimSlot = kFirstAimSlot + playing;
    }
  }
  KeepStep(controller, new TaskWait(m_AimingTime + Deviation(m_AimingTimeDeviation), 0, 0.2f));
  // Decided once for the whole burst. Each bullet costs three tasks, or six with both hands, so
  // m_BulletsNum 3 fires six times when both hands are armed.
  const bool twoHands = BothHandsArmed(*controller);
  for (int bullet = 0; bullet < m_BulletsNum; ++bullet) {
    KeepStep(controller, new TaskInstantFire(target, nullptr, false, 0, false, false, 0.0f));
    // The fire clips are laid out four slots apart, one group for each aim slot: aim 70 fires with
    // 106, 71 with 110 and 73 with 118. The second hand's clip is the next slot, so 107 for aim
    // 70. The formula depends on aim slots starting at 70.
    KeepStep(controller, new TaskPlayAnim(4 * aimSlot - 174, 1, 0, -1.0f, 1.0f));
    KeepStep(controller, new TaskReload(0, false, false, false, 0));
    if (!twoHands) continue;
    KeepStep(controller, new TaskInstantFire(target, nullptr, false, 1, false, false, 0.0f));
    KeepStep(controller, new TaskPlayAnim(4 * aimSlot - 173, 1, 0, -1.0f, 1.0f));
    KeepStep(controller, new TaskReload(1, false, false, false, 0));
  }
  // Takes the position, not the slot, hence the subtraction. It uses `aimSlot` as possibly changed
  // above, so the exit fits the pose really fired from. A negative result means no exit clip, and
  // a clip the pawn lacks is left out.
  const int exitSlot = pawn->GetPoseExitAnim(aimSlot - kFirstAimSlot);
  if (exitSlot >= 0 && pawn->HasAnimSlot(exitSlot)) KeepStep(controller, new TaskPlayAnim(exitSlot, 1, 0, -1.0f, 1.0f));
}

void mbhv_PlayAnim::RegisterFields() {
  using B = mbhv_PlayAnim;
  RTTIFields<B> f(s_RTTI);
  f.String<qrv::string, &B::m_AnimName>("m_AnimName", "f:EDIT;c:PLAY ANIMATION;d:Animation sequence name;");
  f.EnumValue(&B::m_AnimType, "m_AnimType", "f:EDIT;e:COMBO;c:PLAY ANIMATION;",
              {{NONE, "EAnim::NONE", ""},
               {AIM_1, "EAnim::AIM_1", ""},
               {AIM_2, "EAnim::AIM_2", ""},
               {AIM_3, "EAnim::AIM_3", ""},
               {AIM_4, "EAnim::AIM_4", ""},
               {LEAN_LEFT, "EAnim::LEAN_LEFT", ""},
               {LEAN_RIGHT, "EAnim::LEAN_RIGHT", ""},
               {RELOAD, "EAnim::RELOAD", ""}});
  f.Value<CRTTIFieldInt>(&B::m_Count, "m_Count", "f:EDIT;c:PLAY ANIMATION;d:Repeat count;");
  f.Value<CRTTIFieldBool>(&B::m_BackToLastLoop, "m_BackToLastLoop",
                          "f:EDIT;c:PLAY ANIMATION;d:Return to last loop after playing anim;");
  f.Value<CRTTIFieldFloat>(&B::m_DelayAfterAnim, "m_DelayAfterAnim", "f:EDIT;c:PLAY ANIMATION;");
  f.Value<CRTTIFieldFloat>(&B::m_DelayAfterAnimDeviation, "m_DelayAfterAnimDeviation", "f:EDIT;c:PLAY ANIMATION;");
  f.Value<CRTTIFieldBool>(&B::m_TrackEnemy, "m_TrackEnemy", "f:EDIT;c:PLAY ANIMATION;");
}

// AIM_1 gives slot 70 and the others follow by their distance from it, so the four AIM values must
// stay consecutive. NONE and unknown kinds give the stand slot.
int mbhv_PlayAnim::SlotForKind(int kind) {
  switch (kind) {
    case AIM_1:
    case AIM_2:
    case AIM_3:
    case AIM_4:
      return kFirstAimSlot + kind - AIM_1;
    case LEAN_LEFT:
      return kLeanLeftFireSlot;
    case LEAN_RIGHT:
      return kLeanRightFireSlot;
    case RELOAD:
      return kReloadSlot;
    default:
      return kStandSlot;
  }
}

// Plays a clip chosen by name or by kind, with motion clips held and firing disabled before it
// starts. The hold is released after the clip and before the end task.
void mbhv_PlayAnim::Perform(AIController* controller) {
  if (!controller) return;
  QueueTracking(controller, m_TrackEnemy);
  KeepStep(controller, new TaskWait(m_DelayAfterAnim + Deviation(m_DelayAfterAnimDeviation), 0, 0.2f));
  KeepStep(controller, new TaskEnableUpdateMotionAnim(2, kAnimStepHold));
  KeepStep(controller, new TaskSetCanFire(false));
  if (m_AnimType == LEAN_LEFT || m_AnimType == LEAN_RIGHT)
    KeepStep(controller, new TaskMotionStateChange(kSpeedStand, true, false, -1.0f, true));
  // The two lean kinds queue a stand first, whichever clip is chosen below. A non-empty m_AnimName
  // wins over the kind: with a name set and AIM_2 chosen, the named clip plays. The kind's slot is
  // used only when the name is empty and the kind is no higher than RELOAD.
  const int flags = m_BackToLastLoop ? kPlayBackToLastLoop : 0;
  if (!m_AnimName.empty() || m_AnimType > RELOAD)
    KeepStep(controller, new TaskPlayAnimWithOffset(m_AnimName.c_str(), m_Count, flags, 1.0f, 1.0f, true));
  else
    KeepStep(controller, new TaskPlayAnimWithOffset(SlotForKind(m_AnimType), m_Count, flags, -1.0f, 1.0f, 1.0f, true));
  KeepStep(controller, new TaskEnableUpdateMotionAnim(0, kAnimStepHold));
  KeepStep(controller, new TaskMicroBehaviorEnd(this));
}

// ---- the behaviour ----

void bhv_Scripted::RegisterFields() {
  using B = bhv_Scripted;
  RTTIFields<B> f(s_RTTI);
  f.Pointers<qrv::vector<MicroBehavior*>, MicroBehavior>(&B::m_MicroBehaviors, MicroBehavior::s_RTTI,
                                                         "m_MicroBehaviors", "f:EDIT;e:BROWSE_OBJECT;c:SCRIPTED;");
  // Single actors and groups are kept in separate lists, and ChooseTarget reads both.
  f.Pointers<qrv::vector<BrimelActor*>, BrimelActor>(&B::m_Targets, BrimelActor::s_RTTI, "m_Targets",
                                                     "f:EDIT;e:BROWSE_OBJECT;c:SCRIPTED;");
  f.Pointers<qrv::vector<AIGroup*>, AIGroup>(&B::m_GroupTargets, AIGroup::s_RTTI, "m_GroupTargets",
                                             "f:EDIT;e:BROWSE_OBJECT;c:SCRIPTED;");
  f.Pointer(&B::m_EndCondition, Condition::s_RTTI, "m_EndCondition", "f:EDIT;e:BROWSE_OBJECT;c:SCRIPTED;");
  f.Value<CRTTIFieldBool>(&B::m_Loop, "m_Loop", "f:EDIT;e:CHECKBOX;c:SCRIPTED;");
  f.Value<CRTTIFieldBool>(&B::m_ExcludePlayerFromEnemies, "m_ExcludePlayerFromEnemies",
                          "f:EDIT;e:CHECKBOX;c:SCRIPTED;");
}

// The mask bit is what ties this behaviour to the scripted scenario.
bhv_Scripted::bhv_Scripted() { m_ScenarioMask.Set(EditorScenarioIndex::kScripted); }

// The base class is started even without a controller; the rest needs one. Resetting the sequence
// keeps progress from an earlier run out of this one.
void bhv_Scripted::Start(AIController* controller) {
  BrimelBehavior::Start(controller);
  if (!controller) return;
  controller->ResetMicroBehaviorSequence();
  if (NewAI* pawn = controller->GetPawn()) pawn->SetHitReactionEnabled(false);
}

// Clears the sequence again so that the next behaviour does not inherit it, and puts the pawn on
// walker physics whatever type it had before.
void bhv_Scripted::End(AIController* controller) {
  BrimelBehavior::End(controller);
  if (!controller) return;
  controller->ResetMicroBehaviorSequence();
  if (NewAI* pawn = controller->GetPawn()) pawn->ChangePhysicsType(NewAI::kWalkerPhysicsType);
}

// Only reports the missing condition and changes nothing, so m_EndCondition can still be null
// afterwards.
void bhv_Scripted::Validate() {
  if (!m_EndCondition) engine::GetValidator().Report(0, this, "!m_EndCondition", "No end condition");
}

// Returns the live candidate nearest to `from`, or null when both lists hold none. Actors are
// looked at before group members.
IGSObject* bhv_Scripted::ChooseTarget(const vec3& from) const {
  IGSObject* best = nullptr;
  float bestDistance = 0.0f;
  auto consider = [&](IGSObject* candidate) {
    const vec3 to = scenario_geometry::PositionOf(candidate) - from;
    // Squared distances are enough to compare and save the root: an offset of (3, 0, 4) counts as
    // 25, not 5.
    const float distance = Dot(to, to);
    // Testing `best` first lets the first candidate in although bestDistance is still 0. On a tie
    // the earlier candidate stays, so a listed actor beats a group member at the same distance.
    if (best && distance >= bestDistance) return;
    best = candidate;
    bestDistance = distance;
  };
  for (BrimelActor* actor : m_Targets)
    if (actor && IsLive(actor, actor)) consider(actor);
  for (AIGroup* group : m_GroupTargets) {
    if (!group) continue;
    for (NewAI* member : group->aMembers) {
      // The cast gives null for a null member or for one that is no BrimelActor. A null member is
      // rejected on the next line, while for the other case IsLive goes by activity alone.
      auto* actor = dynamic_cast<BrimelActor*>(member);
      if (member && IsLive(actor, member)) consider(member);
    }
  }
  return best;
}
