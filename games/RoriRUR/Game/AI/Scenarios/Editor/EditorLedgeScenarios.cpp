// Off a ledge and up onto one: four animations each, their own motion bent
// so the body lands on the target. The jump down speeds through the part of
// the fall the animations do not cover; the climb stretches its jump to the
// ledge's edge and picks its animations by the ledge's height.
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorAnimations.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskBodySettings.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/control_object.h"

ZX_SCENARIO_REGISTER(EditorJumpDown, Scenario, 140698);
ZX_SCENARIO_REGISTER(EditorClimb, Scenario, 140696);

namespace editor_ledge_steps {

// Element sampled in the clips to measure their motion: its first and last frames give a clip's
// drop or travel, and its first frame in the climb clip gives that clip's starting point.
constexpr const char* kLedgeOffsetHelper = "OffsetHelper";
constexpr const char* kEdgeMarker = "EdgeMarker";
// The order matters: Perform uses the same index for the name and for drops, and index 1 is the
// phase stretched to fit the fall.
constexpr const char* kJumpPhases[4] = {"BoxJumpDown_Prepare", "BoxJumpDown_Jump", "BoxJumpDown_Land",
                                        "BoxJumpDown_Finalize"};
constexpr const char* kClimbPhases[4] = {"Prepare", "Jump", "Climb", "Finalize"};
constexpr const char* kClimbSound = "GH_Ansel_02.wav";
// The number passed with 2 before the animations must be passed again with 0 after them. The climb
// does the same with its own number.
constexpr int kJumpHold = 14;
constexpr int kClimbHold = 27;
constexpr float kClimbTurnTolerance = 25.0f;
constexpr float kJumpTurnTolerance = 20.0f;
// The ledge's edge lies this far behind the climb target.
constexpr vec3 kLedgeOffset{0.0f, 0.0f, -40.0f};

// Horizontal unit direction. A vector with no horizontal part, such as straight down, gives the
// zero vector instead of dividing by zero.
vec3 Flat(const vec3& v) {
  vec3 flat(v.x, 0.0f, v.z);
  const float length = flat.Length();
  return length > 0.0f ? flat * (1.0f / length) : vec3();
}

// Where the clip's element stands at a frame, in the clip's frame.
bool ElementAt(NewAI& pawn, int anim, const char* element, float frame, vec3& out) {
  mtx43 transform;
  // On failure out is left untouched. The climb relies on this: it fills in a default first and
  // ignores the result.
  if (anim < 0 || !pawn.GetBoneTransformAtFrame(anim, element, frame, transform)) return false;
  out = transform.GetRow(3);
  return true;
}

int WeaponKind(NewAI& pawn) {
  const Weapon* weapon = pawn.GetHandWeapon(0);
  // An empty hand gives -1, which matches no weapon kind, so both Prefix methods fall through to
  // their last choice.
  return weapon ? weapon->GetWeaponType() : -1;
}

// A phase played by the clip's own motion, on no physics body.
TaskPlayAnimWithOffset* RootMotionPhase(const std::string& name, float timeFactor = 1.0f) {
  auto* phase = new TaskPlayAnimWithOffset(name.c_str(), 1, 0, timeFactor);
  if (phase) phase->SetPhysicsTypeDuring(0);
  return phase;
}

void AimAt(TaskPlayAnimWithOffset* phase, const vec3& position, const vec3& facing) {
  if (!phase) return;
  // A phase that gets no target keeps its own motion; only the jump and finalize phases are aimed.
  phase->SetTargetPosition(position);
  phase->SetTargetDirection(facing.x, facing.z);
}

bool IsWaypoint(IGSObject* target) { return dynamic_cast<Waypoint*>(target) != nullptr; }

// The target the body's record holds for the scenario, and where it is.
struct LedgeTarget {
  NewAI* pawn = nullptr;
  NewAIData* data = nullptr;
  IGSObject* object = nullptr;
  IControlObject* place = nullptr;
};

// Without a target only the terminator is queued.
bool FindLedgeTarget(AIController* controller, IGSObject* NewAIData::*slot, LedgeTarget& out) {
  out.pawn = controller ? controller->GetPawn() : nullptr;
  out.data = out.pawn ? out.pawn->GetAIData() : nullptr;
  // The slot is a member pointer, so both scenarios share this lookup while each reads its own
  // field of the record.
  out.object = out.data ? out.data->*slot : nullptr;
  // An object that has no place in the world counts as no target, just like an empty slot.
  out.place = dynamic_cast<IControlObject*>(out.object);
  if (out.place) return true;
  if (controller) controller->AppendTask(new TaskTerminator());
  return false;
}

}  // namespace editor_ledge_steps

using namespace editor_ledge_steps;

namespace editor_ledges {

// Maps the fall left over by the animations to the share that goes into the jump's time factor;
// the rest goes into its scale. Upper bounds are exclusive: 74 gives 1, 75 gives 0.3. The share
// shrinks up to 500 and is 0.35 from there on.
float JumpShare(float uncovered) {
  if (uncovered < 75.0f) return 1.0f;
  if (uncovered < 150.0f) return 0.3f;
  if (uncovered < 250.0f) return 0.2f;
  if (uncovered < 350.0f) return 0.15f;
  if (uncovered < 500.0f) return 0.1f;
  return 0.35f;
}

// Lower bounds are inclusive: 230 is class 2, 160 is class 1, and anything lower, including a
// ledge below the body, is class 0.
int ClimbHeightClass(float height) { return height >= 230.0f ? 2 : height >= 160.0f ? 1 : 0; }

const char* ClimbPhasePrefix(int heightClass) {
  return heightClass == 2 ? "Climb250_" : heightClass == 1 ? "Climb180_" : "Climb120_";
}

// Positive when the clip descends: a helper going from height 0 to -120 gives 120. A clip or
// element that can't be found counts as 0, which leaves its part of the fall uncovered.
float AnimationDrop(NewAI& pawn, const std::string& name) {
  const int anim = pawn.GetAnimID(name.c_str());
  vec3 first;
  vec3 last;
  if (!ElementAt(pawn, anim, kLedgeOffsetHelper, 0.0f, first) ||
      !ElementAt(pawn, anim, kLedgeOffsetHelper, pawn.GetLastFrame(anim), last))
    return 0.0f;
  return -(last.y - first.y);
}

}  // namespace editor_ledges

using namespace editor_ledges;

// ---- jumping down ----

bool EditorJumpDown::BlocksEvent(AIController* controller, int event) {
  return editor_scenarios::Blocks(editor_scenarios::Blocking::kAllButScenarioEnd, controller, event);
}

// At alarm level 0 the weapon is ignored. The phase name is appended to the result, for example
// C_N_S_BoxJumpDown_Jump.
std::string EditorJumpDown::Prefix(NewAI& pawn, int alarmLevel) {
  if (alarmLevel == 0) return "C_N_S_";
  const int kind = WeaponKind(pawn);
  return std::string("U_") + (kind == 1 ? "R_S_" : kind == 2 ? "2P_S_" : "P_S_");
}

void EditorJumpDown::Perform(AIController* controller) {
  LedgeTarget ledgeTarget;
  if (!FindLedgeTarget(controller, &NewAIData::JumpDownObject, ledgeTarget)) return;
  NewAI* pawn = ledgeTarget.pawn;
  NewAIData* data = ledgeTarget.data;
  IControlObject* target = ledgeTarget.place;
  IGSObject* targetObject = ledgeTarget.object;
  const vec3 landing = target->GetWorldPosition();
  // Read before the queued tasks set the level to 0, because the last steps restore it from this
  // copy.
  const int alarm = controller->GetAlarmLevel();
  const std::string prefix = Prefix(*pawn, alarm);
  float drops[4];
  float covered = 0.0f;
  // Stores each phase's drop and adds it to the sum in one step; the jump's own drop is needed
  // again below.
  for (int i = 0; i < 4; ++i) covered += drops[i] = AnimationDrop(*pawn, prefix + kJumpPhases[i]);
  // With a height difference of 300 and clips that drop 180 in all, 120 is left uncovered.
  const float uncovered = std::fabs(pawn->GetWorldPosition().y - landing.y) - covered;
  // The animations alone would drop the body as far as the target or further, so no jump is
  // queued. This exit also keeps uncovered above zero for the division below.
  if (uncovered <= 0.0f) {
    FightData* fight = controller->GetFightData();
    if (fight && fight->GetFightNode() == targetObject)
      fight->SetJumpDownNode(targetObject);
    else
      editor_scenarios::KeepEnd(controller, GetScenarioIndex());
    // Emptying the slot marks the request as used: another run finds no target and queues only the
    // terminator.
    data->JumpDownObject = nullptr;
    Queue(controller, new TaskTerminator());
    return;
  }
  const bool couldEngage = pawn->bCanEngageFight;
  const bool hitReactions = pawn->bHitReactionAllowed;
  const vec3 facing = target->GetForwardVector();
  Queue(controller, new TaskSetCanEngageFight(false));
  Queue(controller, new TaskEnableHitReaction(false));
  Queue(controller, new TaskSetAlarmLevel(0));
  Queue(controller, new TaskTrackingStop());
  Queue(controller, new TaskSetCanFire(false));
  // The turn comes before the first phase, since that phase has no target and moves the body along
  // its own facing.
  Queue(controller, new TaskTurnAtDir(Flat(landing - pawn->GetWorldPosition()), false, -1.0f, false, kJumpTurnTolerance));
  Queue(controller, new TaskSetPhysicsType(0));
  Queue(controller, new TaskEnableUpdateMotionAnim(2, kJumpHold));
  Queue(controller, RootMotionPhase(prefix + kJumpPhases[0]));
  // The jump itself covers the rest of the fall, sped through by its share.
  const float share = JumpShare(uncovered);
  // A jump clip without a measurable drop borrows the uncovered height, which avoids dividing by
  // zero and makes the ratio 1.
  const float jumpDrop = drops[1] > 0.0f ? drops[1] : uncovered;
  // With 120 uncovered and a jump drop of 60, the share is 0.3: the time factor is 0.3 * 120 / 60
  // = 0.6 and the scale 0.7 * 60 / 120 = 0.35.
  TaskPlayAnimWithOffset* jump = RootMotionPhase(prefix + kJumpPhases[1], share * uncovered / jumpDrop);
  if (jump) jump->SetScale((1.0f - share) * jumpDrop / uncovered);
  AimAt(jump, landing, facing);
  Queue(controller, jump);
  Queue(controller, RootMotionPhase(prefix + kJumpPhases[2]));
  TaskPlayAnimWithOffset* finalize = RootMotionPhase(prefix + kJumpPhases[3]);
  AimAt(finalize, landing, facing);
  Queue(controller, finalize);
  Keep(controller, new TaskEnableUpdateMotionAnim(0, kJumpHold));
  Queue(controller, new TaskAppear(targetObject, true));
  Queue(controller, new TaskSetAlarmLevel(alarm));
  Keep(controller, new TaskSetPhysicsType(NewAI::kWalkerPhysicsType));
  Keep(controller, new TaskSetCanEngageFight(couldEngage));
  Keep(controller, new TaskEnableHitReaction(hitReactions));
  if (IsWaypoint(targetObject)) editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  data->JumpDownObject = nullptr;
  Queue(controller, new TaskTerminator());
}

// ---- climbing ----

bool EditorClimb::BlocksEvent(AIController* controller, int event) {
  return editor_scenarios::Blocks(editor_scenarios::Blocking::kAllButScenarioEnd, controller, event);
}

// Unlike the jump down, the alarm level plays no part in this choice.
std::string EditorClimb::Prefix(NewAI& pawn) {
  const int kind = WeaponKind(pawn);
  return kind == 2 || kind == 3 ? "U_R_S_" : "C_N_S_";
}

void EditorClimb::Perform(AIController* controller) {
  LedgeTarget ledgeTarget;
  if (!FindLedgeTarget(controller, &NewAIData::ClimbObject, ledgeTarget)) return;
  NewAI* pawn = ledgeTarget.pawn;
  NewAIData* data = ledgeTarget.data;
  IControlObject* target = ledgeTarget.place;
  IGSObject* targetObject = ledgeTarget.object;
  const vec3 from = pawn->GetWorldPosition();
  // The offset turns with the target, so the edge is found behind it whichever way it faces.
  const vec3 ledge = target->PointLocalToWorld(kLedgeOffset);
  const vec3 forward = Flat(ledge - from);
  const vec3 side = Cross(vec3(0.0f, 1.0f, 0.0f), forward);
  // Since forward is this vector flattened, its side part comes out at about zero; height and
  // reach carry the information.
  const vec3 toLedge = ledge - from;
  // The ledge in the climb's frame: side, height, reach.
  const vec3 ledgeInFrame(Dot(toLedge, side), toLedge.y, Dot(toLedge, forward));
  // The class is fixed here for all four phases. A ledge 180 above the body gives class 1 and,
  // with empty hands, C_N_S_Climb180_Jump.
  const int heightClass = ClimbHeightClass(ledgeInFrame.y);
  const std::string prefix = Prefix(*pawn) + ClimbPhasePrefix(heightClass);
  const std::string jumpName = prefix + kClimbPhases[1];
  const int jumpAnim = pawn->GetAnimID(jumpName.c_str());
  const int climbAnim = pawn->GetAnimID((prefix + kClimbPhases[2]).c_str());
  // This default stands when the jump clip has no edge marker.
  vec3 edge = kDefaultEdgeMarker;
  ElementAt(*pawn, jumpAnim, kEdgeMarker, 0.0f, edge);
  vec3 jumpStart;
  vec3 jumpEnd;
  float timeFactor = 1.0f;
  if (ElementAt(*pawn, jumpAnim, kLedgeOffsetHelper, 0.0f, jumpStart) &&
      ElementAt(*pawn, jumpAnim, kLedgeOffsetHelper, pawn->GetLastFrame(jumpAnim), jumpEnd)) {
    const float travel = (jumpEnd - jumpStart).Length();
    // Adds a quarter of the gap between ledge and marker to the clip's travel: a gap of 40 on a
    // travel of 100 gives (10 + 100) / 100 = 1.1. The factor never drops below 1, and a clip
    // without travel keeps 1.
    if (travel > 0.0f) timeFactor = (0.25f * (ledgeInFrame - edge).Length() + travel) / travel;
  }
  // If the climb clip lacks the helper, the correction below becomes zero and the jump aims at the
  // ledge itself.
  vec3 climbStart = edge;
  ElementAt(*pawn, climbAnim, kLedgeOffsetHelper, 0.0f, climbStart);

  const int alarm = controller->GetAlarmLevel();
  const bool couldEngage = pawn->bCanEngageFight;
  const bool hitReactions = pawn->bHitReactionAllowed;
  const vec3 facing = target->GetForwardVector();
  Queue(controller, new TaskSetCanEngageFight(false));
  Queue(controller, new TaskEnableHitReaction(false));
  Queue(controller, new TaskEnableUpdateMotionAnim(2, kClimbHold));
  Queue(controller, new TaskSetAlarmLevel(0));
  Queue(controller, new TaskTrackingStop());
  Queue(controller, new TaskSetCanFire(false));
  Queue(controller, new TaskTurnAtDir(forward, false, -1.0f, false, kClimbTurnTolerance));
  Queue(controller, RootMotionPhase(prefix + kClimbPhases[0]));
  TaskPlayAnimWithOffset* jump = RootMotionPhase(jumpName, timeFactor);
  // Shifts the jump's goal so that the climb clip starts with its edge on the ledge. If the marker
  // is 10 above the climb's start and the target stands upright, the jump aims 10 below the ledge.
  AimAt(jump, ledge - target->VectorLocalToWorld(edge - climbStart), facing);
  Queue(controller, jump);
  if (heightClass == 2) Queue(controller, new TaskPlaySound3D(kClimbSound));
  Queue(controller, RootMotionPhase(prefix + kClimbPhases[2]));
  TaskPlayAnimWithOffset* finalize = RootMotionPhase(prefix + kClimbPhases[3]);
  // The last phase ends on the target itself, no longer on the edge behind it.
  AimAt(finalize, target->GetWorldPosition(), facing);
  if (finalize) finalize->SetFinishOnStop(false);
  Queue(controller, finalize);
  Queue(controller, new TaskAppear(targetObject, true));
  Queue(controller, new TaskSetAlarmLevel(alarm));
  Keep(controller, new TaskSetCanEngageFight(couldEngage));
  Keep(controller, new TaskEnableHitReaction(hitReactions));
  Keep(controller, new TaskEnableUpdateMotionAnim(0, kClimbHold));
  // The end is kept only for a waypoint; with another kind of target the terminator alone closes
  // the batch.
  if (IsWaypoint(targetObject)) editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  data->ClimbObject = nullptr;
  Queue(controller, new TaskTerminator());
}
