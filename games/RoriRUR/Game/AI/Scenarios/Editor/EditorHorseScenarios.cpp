// A rider and his horse: getting on beside it or off at the waypoint,
// riding to the waypoint, and riding there chasing a target. Each batch
// rides one leg; the guarded end finds the rider at the waypoint.
#include <cmath>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskHorses.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"
#include "scripting/LevelScript/SharedFaces.h"

// Riding and chasing build their batches from the same helpers: QueueShootingOrTurn for the enemy
// or the heading, RideTo for the leg, and PauseOnRepeatedBatch for a body that is stuck.
// EditorMount::Perform checks the activity and then hands over to one of three methods, which rely
// on those checks and cast again without testing. Mounting is worked out from the animation clips:
// their marker positions give the place to walk to and the place where the first clip must end.
// The controller's current waypoint is shared by all of this, and mounting moves it beside the
// horse.
ZX_SCENARIO_REGISTER(EditorMount, Scenario, 140192);
ZX_SCENARIO_REGISTER(EditorHorseRide, Scenario, 140199);
ZX_SCENARIO_REGISTER(EditorHorseChase, Scenario, 140200);

namespace editor_horses {

// These two are the fallbacks for OrDefault, the first for speeds on foot and the second for
// speeds on horseback.
constexpr int kSpeedHideoutRun = 6;
constexpr int kSpeedHorseGallop = 11;
// The stance in which the rider's firing is left as it is.
constexpr int kStanceKeepsFiring = 3;
constexpr const char* kMarker = "OffsetHelper";
// How long a chaser whose target does not stand yet waits before he looks again.
constexpr float kTargetRetryTime = 1.0f;

struct MountSide {
  const char* opening;
  const char* closing;
};
constexpr MountSide kRightSide{"Horse_N_S_Bestride_beg", "Horse_N_S_Bestride_end"};
constexpr MountSide kLeftSide{"Horse_N_S_Bestride_Left_beg", "Horse_N_S_Bestride_Left_end"};

int OrDefault(EMotionSpeeds speed, int fallback) {
  const int kind = static_cast<int>(speed);
  // A negative speed means none was chosen. OrDefault with -1 and 11 gives 11, while 0 and 4 are
  // real choices and come back unchanged.
  return kind < 0 ? fallback : kind;
}

// The marker's place in the clip at a moment; false when the body's model
// lacks the clip.
bool MarkerAt(const NewAI& pawn, const char* clip, bool last, vec3& out) {
  const int id = pawn.GetAnimID(clip);
  // On failure out is left as it was, so the caller has to look at the result before using it.
  if (id < 0) return false;
  mtx43 place;
  if (!pawn.GetBoneTransformAtFrame(id, kMarker, last ? pawn.GetLastFrame(id) : pawn.GetFirstFrame(id), place))
    return false;
  // The fourth row of the matrix holds the translation; the rotation above it is not needed.
  out = place.GetRow(3);
  return true;
}

// Where, in the horse's frame, the opening clip starts (approach) and ends
// (seat), the closing clip ending on the horse's own place.
void SideOffsets(const NewAI& pawn, const MountSide& side, vec3& approach, vec3& seat) {
  vec3 closingEnd, openingStart, openingEnd;
  // Both offsets are measured from the closing clip's end. If the opening runs from (-90, 0, 5) to
  // (-60, 0, 5) and the closing ends at (0, 0, 5), approach is (-90, 0, 0) and seat is (-60, 0,
  // 0). A model that lacks the closing clip gives zero for both, which is the horse's own place.
  const bool closing = MarkerAt(pawn, side.closing, true, closingEnd);
  approach = closing && MarkerAt(pawn, side.opening, false, openingStart) ? openingStart - closingEnd : vec3();
  seat = closing && MarkerAt(pawn, side.opening, true, openingEnd) ? openingEnd - closingEnd : vec3();
}

vec3 HorsePoint(const IControlObject& horse, const vec3& local) {
  vec3 left = horse.GetLeftVector(), up = horse.GetUpVector(), forward = horse.GetForwardVector();
  // Local x runs along the horse's left, y up and z forward, so (-90, 0, 0) is a point 90 to its
  // right, however the horse is turned.
  return horse.GetWorldPosition() + left * local.x + up * local.y + forward * local.z;
}

// The fragment every riding batch starts with: aim and fire at the enemy,
// reloading when no round is left; else face the waypoint.
void QueueShootingOrTurn(AIController* controller, NewAI& pawn, bool canShoot, bool keepFiring, bool reload) {
  IGSObject* enemy = controller->GetActiveEnemy();
  if (enemy && canShoot) {
    controller->AppendTask(new TaskTrackingStart(enemy, false, true));
    // With keepFiring the caller's stance already governs the firing, so it is not switched on
    // here, and the caller must not switch it off afterwards either.
    if (!keepFiring) controller->AppendTask(new TaskSetCanFire(true));
    // One empty weapon is enough, as the fewest rounds are what counts. Tracking has just been
    // started and is stopped again before the reload.
    if (reload && GetFewestLoadedRounds(*controller) == 0) {
      controller->AppendTask(new TaskTrackingStop());
      controller->AppendTask(new TaskReload(0, false, false, true, 0));
      // The second hand's reload is called at once, while TaskReload waits for its turn in the
      // batch.
      if (BothHandsArmed(*controller)) controller->ReloadWeapon(1);
    }
    return;
  }
  IWaypoint* waypoint = controller->GetCurrWaypoint();
  if (!waypoint) return;
  vec3 direction = waypoint->GetWaypointPosition() - pawn.GetWorldPosition();
  direction.Normalize();
  // The dot product is 1 when the body looks straight at the waypoint and falls as it turns away,
  // so a small error in heading queues no turn.
  if (editor_scenarios::kFacingThreshold > Dot(pawn.GetForwardVector(), direction))
    controller->AppendTask(new TaskTurnAtDir(direction, false, -1.0f, false, 0.0f));
}

TaskGoToObject* RideTo(AIController* controller, float endTime, float radius, bool checkPath, bool stop) {
  auto* waypoint = dynamic_cast<IGSObject*>(controller->GetCurrWaypoint());
  // The caller owns the new task and has to queue or keep it. Riding and chasing pass endTime -1
  // and no path check, while mounting and dismounting pass 5 with the check and a sure stop.
  return new TaskGoToObject(vec3(), waypoint, endTime, radius, checkPath, -1.0f, false, stop, true, false, false);
}

void PauseOnRepeatedBatch(AIController* controller, int index) {
  if (editor_scenarios::IsRepeatedBatch(controller, index) && !controller->CanMove())
    controller->AppendTask(new TaskWait(1.0f, 1, 0.2f));
}

bool AtScriptedTarget(const NewAI& pawn, const AIController& controller) {
  const NewAIData* data = pawn.GetAIData();
  const auto* waypoint = dynamic_cast<const IGSObject*>(controller.GetCurrWaypoint());
  // Both pointers are tested first, so a missing target and a missing waypoint do not count as a
  // match.
  return data && waypoint && data->MoveTargetObject == waypoint;
}

}  // namespace editor_horses

namespace eh = editor_horses;

// ---- riding ----

void EditorHorseRide::Perform(AIController* controller) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  auto* ride = controller ? dynamic_cast<mt_HorseRide*>(controller->GetCurrActivity()) : nullptr;
  if (!pawn || !ride) return Scenario::Perform(controller);
  // This goes in before the waypoint test, so a batch that does nothing but end also drops a chase
  // left by an earlier activity.
  Queue(controller, new TaskChaseObject(nullptr, 0.0f, 0.0f, 200.0f));
  if (controller->IsAtWaypoint()) return editor_scenarios::QueueEndAndClose(controller, GetScenarioIndex());
  // The enemy and the permission are tested here, so the helper's other half, the turn to the
  // waypoint, is not reached from a plain ride.
  if (controller->GetActiveEnemy() && ride->bCanShoot) eh::QueueShootingOrTurn(controller, *pawn, true, false, true);
  Queue(controller, new TaskSetHorseAcc(ride->m_AccelerationTime));
  Queue(controller, new TaskSetWantedHorseSpeed(eh::OrDefault(ride->cSpeed, eh::kSpeedHorseGallop)));
  Queue(controller, eh::RideTo(controller, -1.0f, ride->fRadius, false, controller->ShouldStopAtWaypoint()));
  eh::PauseOnRepeatedBatch(controller, GetScenarioIndex());
  Keep(controller, new TaskTrackingStop());
  Keep(controller, new TaskSetCanFire(false));
  // The activity's own acceleration time holds for this ride; -1 takes its place afterwards, so
  // the next activity does not inherit it.
  Keep(controller, new TaskSetHorseAcc(-1.0f));
  editor_scenarios::KeepEndAtWaypoint(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

void EditorHorseChase::Perform(AIController* controller) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  auto* chase = controller ? dynamic_cast<mt_HorseChase*>(controller->GetCurrActivity()) : nullptr;
  if (!pawn || !chase) return Scenario::Perform(controller);
  // Arrival is tested before the target is looked up, so a rider already at the waypoint ends even
  // if his target has not appeared.
  if (controller->IsAtWaypoint() || eh::AtScriptedTarget(*pawn, *controller))
    return editor_scenarios::QueueEndAndClose(controller, GetScenarioIndex());
  // A target named for the game to make (the race's quad) may not stand
  // yet: the rider waits where he is, no chase set, and asks again.
  IGSObject* target = chase->FindTarget();
  // NamesTarget tells a target that is still to come from none at all. An activity that names
  // nobody goes on with a null target and simply rides to its waypoint.
  if (!target && chase->NamesTarget()) {
    Queue(controller, new TaskChaseObject(nullptr, 0.0f, 0.0f, 200.0f));
    Queue(controller, new TaskWait(eh::kTargetRetryTime));
    return Scenario::Perform(controller);
  }
  // Read once and used for both the start and the stop of firing, so the two stay paired even
  // though other tasks are queued between them.
  const bool keepFiring = pawn->GetWeaponStance() == eh::kStanceKeepsFiring;
  eh::QueueShootingOrTurn(controller, *pawn, chase->bCanShoot, keepFiring, true);
  Queue(controller, new TaskChaseObject(target, chase->fChaseDistance, chase->fMaxChaseDistance,
                                        chase->m_DeadlyDistance));
  Queue(controller, eh::RideTo(controller, -1.0f, chase->fRadius, false, controller->ShouldStopAtWaypoint()));
  eh::PauseOnRepeatedBatch(controller, GetScenarioIndex());
  Keep(controller, new TaskTrackingStop());
  if (!keepFiring) Keep(controller, new TaskSetCanFire(false));
  editor_scenarios::KeepEndAtWaypoint(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

// ---- getting on and off ----

void EditorMount::Perform(AIController* controller) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  auto* mount = controller ? dynamic_cast<mt_Mount*>(controller->GetCurrActivity()) : nullptr;
  // A null cHorse is a request to get off, so it is tested before the comparison; otherwise a
  // rider without a horse would match null with null. Asking for the horse he already has ends at
  // once, as does a missing pawn or activity.
  if (!pawn || !mount || (mount->cHorse && mount->cHorse == pawn->GetHorse()))
    return editor_scenarios::QueueEndAndClose(controller, GetScenarioIndex());
  Queue(controller, new TaskChaseObject(nullptr, 0.0f, 0.0f, 200.0f));
  if (mount->bImmediate) return PerformImmediate(controller, mount->cHorse != nullptr);
  if (!mount->cHorse) return PerformDismount(controller);
  PerformMount(controller);
}

void EditorMount::PerformImmediate(AIController* controller, bool mounting) {
  auto* mount = dynamic_cast<mt_Mount*>(controller->GetCurrActivity());
  // For getting off, cHorse is null and mounting is false, so this one task serves both
  // directions.
  Keep(controller, new TaskMount(mount->cHorse, mounting, true));
  if (mounting) {
    const int speed = eh::OrDefault(mount->m_MountedSpeed, eh::kSpeedHorseGallop);
    Keep(controller, new TaskMotionStateChange(speed, true, false, -1.0f, true));
    Keep(controller, new TaskSetWantedHorseSpeed(speed));
  } else {
    // The body is placed at the waypoint before its speed on foot is set.
    Keep(controller, new TaskAppear(dynamic_cast<IGSObject*>(controller->GetCurrWaypoint())));
    Keep(controller, new TaskMotionStateChange(eh::OrDefault(mount->cSpeed, eh::kSpeedHideoutRun), true, false, -1.0f, true));
  }
  editor_scenarios::QueueEndAndClose(controller, GetScenarioIndex());
}

void EditorMount::PerformDismount(AIController* controller) {
  NewAI* pawn = controller->GetPawn();
  auto* mount = dynamic_cast<mt_Mount*>(controller->GetCurrActivity());
  // A body that is neither on a horse nor getting onto one has nothing to leave, so the activity
  // ends.
  if (!pawn->IsRiding() && !pawn->IsMounting()) return editor_scenarios::QueueEndAndClose(controller, GetScenarioIndex());
  const int speed = eh::OrDefault(mount->m_MountedSpeed, eh::kSpeedHorseGallop);
  eh::QueueShootingOrTurn(controller, *pawn, mount->bCanShoot, false, true);
  // The speed is offered under two separate conditions, riding and leading a horse, so either one
  // is enough to set it.
  Keep(controller, new TaskConditionalAddTask(new TaskSetWantedHorseSpeed(speed), TaskConditionalAddTask::kRiding, true));
  Keep(controller,
       new TaskConditionalAddTask(new TaskSetWantedHorseSpeed(speed), TaskConditionalAddTask::kLeadingHorse, true));
  Keep(controller, eh::RideTo(controller, 5.0f, mount->fRadius, true, true));
  std::vector<Task*> getOff;
  // The tasks for getting off are made just when the waypoint has been reached. Until then the
  // batch holds the ride and no end task, so another batch follows it.
  const bool there = controller->IsAtWaypoint();
  if (there) {
    Queue(controller, new TaskGoToFinished(true));
    getOff.push_back(new TaskMount(nullptr, false, false));
    // With the clip the order is TaskMount, clip, TaskMount; a model without it gets the first
    // TaskMount alone and leaves the saddle with no animation.
    if (pawn->GetAnimID(mount->GetDismountAnimName()) >= 0) {
      auto* clip = new TaskPlayAnimWithOffset(mount->GetDismountAnimName(), 1, 32, 1.0f, 1.0f, true);
      clip->SetFinishOnStop(false);
      clip->SetPhysicsTypeDuring(0);
      getOff.push_back(clip);
      getOff.push_back(new TaskMount(nullptr, true, false));
    }
  }
  eh::PauseOnRepeatedBatch(controller, GetScenarioIndex());
  Keep(controller, new TaskTrackingStop());
  Keep(controller, new TaskSetCanFire(false));
  if (there) {
    Keep(controller, new TaskConditionalAddTask(new TaskMotionStateChange(static_cast<int>(mount->cSpeed), true, false,
                                                                          -1.0f, true),
                                                TaskConditionalAddTask::kNotRiding, true));
    // The end stands last in the same list, so the activity is not over before the clip and the
    // mount tasks ahead of it.
    getOff.push_back(TaskEditorActivityEnd::ForScenario(GetScenarioIndex()));
    Keep(controller, new TaskConditionalAddTask(getOff, {}, 0, true));
  }
  Scenario::Perform(controller);
}

void EditorMount::PerformMount(AIController* controller) {
  NewAI* pawn = controller->GetPawn();
  auto* mount = dynamic_cast<mt_Mount*>(controller->GetCurrActivity());
  IHorse* horse = mount->cHorse;
  auto* horseBody = dynamic_cast<IControlObject*>(horse);
  // The horse is used without a null test because Perform sends a null one to PerformDismount. A
  // horse that refuses a rider, or a pawn already riding or mounting, ends the activity without
  // touching the waypoint.
  if (pawn->IsRiding() || pawn->IsMounting() || !horse->AcceptsRider() || !horseBody)
    return editor_scenarios::QueueEndAndClose(controller, GetScenarioIndex());
  // Rider and horse stand close together here, so both are left out of the line tests, where
  // either could count as an obstacle to the other.
  ai_lines::SetLineIgnoreList({pawn, horseBody});
  const int speed = eh::OrDefault(mount->cSpeed, eh::kSpeedHideoutRun);
  eh::QueueShootingOrTurn(controller, *pawn, mount->bCanShoot, false, true);
  Keep(controller, new TaskMount(horse, true, false));
  Keep(controller, new TaskMotionStateChange(speed, true, false, -1.0f, true));
  Keep(controller, new TaskConditionalAddTask(new TaskSetWantedHorseSpeed(speed), TaskConditionalAddTask::kRiding, false));
  // The goal is the current waypoint, which is moved to the approach point further down, before
  // this batch is run.
  Keep(controller, eh::RideTo(controller, 5.0f, mount->fRadius, true, true));

  // The side whose approach is nearer the body; the right one on a tie.
  vec3 rightApproach, rightSeat, leftApproach, leftSeat;
  eh::SideOffsets(*pawn, eh::kRightSide, rightApproach, rightSeat);
  eh::SideOffsets(*pawn, eh::kLeftSide, leftApproach, leftSeat);
  const vec3 here = pawn->GetWorldPosition();
  const vec3 right = eh::HorsePoint(*horseBody, rightApproach), left = eh::HorsePoint(*horseBody, leftApproach);
  // With 120 to the right approach and 150 to the left one, the right side wins. If the model has
  // neither pair of clips, both approaches fall on the horse's own place and the tie goes to the
  // right.
  const bool rightWins = (right - here).Length() <= (left - here).Length();
  const eh::MountSide& side = rightWins ? eh::kRightSide : eh::kLeftSide;
  const vec3 approach = rightWins ? right : left;
  const vec3 seat = eh::HorsePoint(*horseBody, rightWins ? rightSeat : leftSeat);
  // From here on being at the waypoint means standing where the opening clip begins, which is what
  // the kAtWaypoint condition below tests. The waypoint is not put back in this method.
  if (auto* waypoint = dynamic_cast<IControlObject*>(controller->GetCurrWaypoint())) waypoint->SetWorldPosition(approach);

  std::vector<Task*> animated;
  auto* opening = new TaskPlayAnimWithOffset(side.opening, 1, 0, 1.0f, 1.0f, true);
  // The opening clip is aimed at the seat point and turned from there towards the horse; just x
  // and z count, so a difference in height does not tilt the body.
  opening->SetTargetPosition(seat);
  const vec3 towardsHorse = horseBody->GetWorldPosition() - seat;
  opening->SetTargetDirection(towardsHorse.x, towardsHorse.z);
  opening->SetPhysicsTypeDuring(0);
  auto* closing = new TaskPlayAnimWithOffset(side.closing, 1, 0, 1.0f, 1.0f, true);
  // The closing clip ends on the horse's place and along its heading, the same reference
  // SideOffsets measured from. Changing one without the other would leave a jump between the two
  // clips.
  const vec3 forward = horseBody->GetForwardVector();
  closing->SetTargetDirection(forward.x, forward.z);
  closing->SetTargetPosition(horseBody->GetWorldPosition());
  closing->SetPhysicsTypeDuring(0);
  // The list runs in the order it is filled: opening, closing, then the mount itself and the end
  // of the activity.
  animated.push_back(opening);
  animated.push_back(closing);
  eh::PauseOnRepeatedBatch(controller, GetScenarioIndex());
  Keep(controller, new TaskTrackingStop());
  Keep(controller, new TaskSetCanFire(false));
  animated.push_back(new TaskMount(horse, false, false));
  animated.push_back(TaskEditorActivityEnd::ForScenario(GetScenarioIndex()));
  // The plain list mounts without clips and still ends the activity. It has a TaskMount and an end
  // task of its own, so no task belongs to both lists.
  std::vector<Task*> plain{new TaskMount(horse, false, false), TaskEditorActivityEnd::ForScenario(GetScenarioIndex())};
  Keep(controller, new TaskConditionalAddTask(animated, plain,
                                              TaskConditionalAddTask::kHorseInView | TaskConditionalAddTask::kAtWaypoint,
                                              true));
  Scenario::Perform(controller);
}
