// What the designer's attack from fight nodes asks of the brain: whether to
// turn before setting off, which node comes next, a route or a flank when
// none is planned, a lit explosive to throw, and the shots from a node.
#include <algorithm>
#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeChoice.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskDuckFight.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFireSeq.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskSeats.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskBodySettings.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"

namespace node_attack {

// About 45 degrees off the way to the node.
constexpr float kTurnCosine = 0.707f;
constexpr float kThrowCheckPeriod = 3.0f;
// The preset's factors scale an even chance.
constexpr float kBaseChance = 0.5f;
// The throw's team message, its turns' clip mode and its motion-clip hold.
constexpr int kThrowTeamMsg = 4;
constexpr int kTurnMotionAnim = 2;
constexpr int kThrowMotionAnimIndex = 9;

bool Chance(RandomStream& stream, float factor) {
  const float p = std::clamp(factor * kBaseChance, 0.0f, 1.0f);
  return p > 0.0f && stream.Float(1.0f) < p;
}

}  // namespace node_attack


bool AIController::NeedsTurnToNode(const FightNode* node) const {
  if (!node || !m_Pawn || m_Pawn->IsTurning()) return false;
  return CosAngleXZ(node->GetWorldPosition() - m_Pawn->GetWorldPosition(), m_Pawn->GetForwardVector()) < node_attack::kTurnCosine;
}

FightNode* AIController::ChooseNextFightNode(FightNode* node) { return AdvanceToBestFightNode(this, node); }

void AIController::PlanNodeRoute(const vec3& enemyPosition) {
  FightData* fight = GetFightData();
  auto* node = fight ? dynamic_cast<FightNode*>(fight->GetFightNode()) : nullptr;
  if (!fight || !node || !m_Pawn || !fight->m_Route.empty()) return;
  const BehaviorPreset* preset = m_Pawn->GetBehaviorPreset();
  // The brain's own draws: an attack never moves the riders' stream.
  if (node_attack::Chance(m_ChoiceRandom, preset ? preset->m_FlankProbMod : 1.0f) && TryStartFlanking()) return;
  if (!node_attack::Chance(m_ChoiceRandom, preset ? preset->m_RunToPlayerProbMod : 1.0f)) return;
  if ((enemyPosition - node->GetWorldPosition()).Length() <= m_Pawn->GetMaxOptimalDistToEnemy()) return;
  BuildRouteToPosition(this, enemyPosition, fight->m_Route, false);
  ReserveRoute(this, fight->m_Route, true);
}

FightNode* AIController::GetPlannedNodeAfter(FightNode* node) { return GetNextRouteNode(this, node); }

bool AIController::IsLastPlannedNode(const FightNode* node) const { return IsLastRouteNode(this, node); }

void AIController::NoticeEnemyPresence(IGSObject* enemy) {
  if (!enemy) return;
  if (EnemyInfo* record = FindEnemyInfo(enemy)) NoticeEnemy(record);
  SetLastKnownEnemyPos(FightPositionOf(enemy));
  RaiseAlarmLevel(2);
}

IGSObject* AIController::ChooseThrowObject() {
  FightData* fight = GetFightData();
  const float now = static_cast<float>(GetTime());
  if (!fight || !GetActiveEnemy() || now < fight->m_fNextThrowableCheck) return nullptr;
  if (!CanThrowBackNow()) {
    // No explosive to send back: a burning lamp by the body, if it may throw one.
    const auto* human = dynamic_cast<const NewAIHuman*>(m_Pawn);
    return !human || human->bCanThrowLamp ? FindLampToThrowAtEnemy() : nullptr;
  }
  fight->m_fNextThrowableCheck = now + node_attack::kThrowCheckPeriod;
  return GetThrowableObject();
}

void AIController::GrabAndThrow(IGSObject* object) { ThrowBackObject(object); }

void AIController::ThrowBackObject(IGSObject* object) {
  if (!object) return;
  IGSObject* enemy = GetActiveEnemy();
  // Kept, every step: a new scenario must not leave the object in his hand.
  AddKeptTask(new TaskTeamMsg(node_attack::kThrowTeamMsg));
  AddKeptTask(new TaskTurnAtObject(object, node_attack::kTurnMotionAnim, false, 0.0f));
  AddKeptTask(new TaskEnableUpdateMotionAnim(2, node_attack::kThrowMotionAnimIndex));
  AddKeptTask(new TaskEnableHitReaction(false));
  AddKeptTask(new TaskGrabObject(object));
  AddKeptTask(new TaskEnableHitReaction(true));
  AddKeptTask(new TaskEnableUpdateMotionAnim(0, node_attack::kThrowMotionAnimIndex));
  AddKeptTask(new TaskTurnAtObject(enemy, node_attack::kTurnMotionAnim, false, 0.0f));
  AddKeptTask(new TaskTrackingStart(enemy, false, true));
  AddKeptTask(new TaskEnableUpdateMotionAnim(2, node_attack::kThrowMotionAnimIndex));
  AddKeptTask(new TaskEnableHitReaction(false));
  AddKeptTask(new TaskThrowObject(enemy, object));
  AddKeptTask(new TaskEnableHitReaction(true));
  AddKeptTask(new TaskEnableUpdateMotionAnim(0, node_attack::kThrowMotionAnimIndex));
  AddKeptTask(new TaskTeamMsg(0));
}

void AIController::QueueNodeFire(IGSObject* enemy) {
  FightData* fight = GetFightData();
  const auto* node = fight ? dynamic_cast<const FightNode*>(fight->GetFightNode()) : nullptr;
  Task* fire = nullptr;
  if (HasLowCoverToEnemy())
    fire = new TaskDuckFight(enemy);
  else if (node && (node->bUseFNAsAIDestPos || node->CountActiveHideouts() > 0))
    fire = new TaskFireSeq(enemy);
  else
    fire = new TaskFire(enemy, false, true, false, -1);
  AddTask(new TaskConditionalAddTask(fire, TaskConditionalAddTask::kBurning, false));
}

// ---- manning a stationary gun: the walk to its seat, the climb on, the
// time at the gun and the climb down ----

namespace {

constexpr int kGunMotionHold = 11;
constexpr int kGunAnimGetOn = 54;
constexpr int kGunAnimGetOff = 55;
constexpr int kGunApproachSpeed = 6;
constexpr float kGunSeatArrival = 10.0f;
// The body aims its walk this much past the seat, so that it does not
// stop short of it.
constexpr float kGunSeatOvershoot = 10.0f;

Task* GunAnim(int slot) { return new TaskPlayAnimWithOffset(slot, 1, 4, -1.0f, 1.0f, 1.0f, true); }

// The arms that take the gun's grips, left first: the limb of the body's
// hand placing and its chain, shoulder to hand, by the skeleton's names.
struct GunArm {
  bool left;
  int limb;
  const char* bones[3];
};
constexpr GunArm kGunArms[] = {
    {true, NewAI::kLeftArm, {"Bip01 l upperarm", "Bip01 l forearm", "Bip01 l hand"}},
    {false, NewAI::kRightArm, {"Bip01 r upperarm", "Bip01 r forearm", "Bip01 r hand"}},
};

}  // namespace

int AIController::MountGun(GameObject* gun, float time, IGSObject* endObject, bool immediate) {
  auto* cannon = dynamic_cast<StationaryCannon*>(gun);
  NewAI* pawn = m_Pawn;
  if (!cannon || !pawn) return 0;
  if (auto* human = dynamic_cast<NewAIHumanData*>(pawn->GetAIData())) human->OperatedGun = cannon;
  const int seatElement = cannon->FindOperatorElement();
  vec3 seat = seatElement >= 0 ? cannon->GetElementWorldPos(seatElement) : cannon->GetWorldPosition();
  const vec3 facing = cannon->GetOperatorFacing();
  int queued = 0;
  auto add = [this, &queued](Task* task) {
    if (!task) return;
    AddTask(task);
    ++queued;
  };
  auto keep = [this, &queued](Task* task) {
    if (!task) return;
    AddKeptTask(task);
    ++queued;
  };
  if (immediate) {
    // Set down at the seat, the body must not walk on to where it was going.
    pawn->ClearMoveTarget();
    pawn->HolsterWeapons();
    pawn->SetWorldPosition(seat);
    pawn->SetWorldDir(facing);
  } else {
    vec3 along = seat - pawn->GetWorldPosition();
    along.y = 0.0f;
    if (along.Normalize() > 0.0f) seat = seat + along * kGunSeatOvershoot;
    add(new TaskTrackingStop());
    add(new TaskMotionStateChange(kGunApproachSpeed, true, false, -1.0f, true));
    add(new TaskGoToPos(vec3(), vec3(), seat, -1.0f, kGunSeatArrival, false, true, true, true, true));
    // The holstering step arrives with the weapon tasks; until then the
    // body climbs on with its weapons in hand.
    add(editor_scenarios::MakeTaskNamed("TaskHolsterWeapons"));
    add(new TaskTurnAtDir(facing, false, -1.0f, false, 0.0f));
  }
  add(new TaskEnableUpdateMotionAnim(2, kGunMotionHold));
  add(GunAnim(kGunAnimGetOn));
  // The hands go onto the gun's grips, where it has them, for as long as
  // the body works it, and come off again before it climbs down.
  for (const GunArm& arm : kGunArms) {
    const int grip = cannon->FindGripElement(arm.left);
    if (grip < 0) continue;
    add(new TaskFastIK(arm.limb, pawn->GetElementID(arm.bones[0]), pawn->GetElementID(arm.bones[1]),
                       pawn->GetElementID(arm.bones[2]), vec3(), cannon, grip));
  }
  add(new TaskOperateCannon(cannon, time, endObject));
  for (const GunArm& arm : kGunArms) add(new TaskFastIK(arm.limb));
  add(GunAnim(kGunAnimGetOff));
  keep(new TaskReadyWeapon(-1, false));
  keep(new TaskEnableHitReaction(true, -1));
  keep(new TaskEnableUpdateMotionAnim(0, kGunMotionHold));
  return queued;
}
