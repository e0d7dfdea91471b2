#include "games/RoriRUR/Game/AI/Routines/BehaviorQueries.h"

#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "scripting/LevelScript/Condition.h"

namespace {

bool MayStart(Condition* condition) { return !condition || condition->EvaluateQuiet(); }

// The waypoint whose behaviours the body performs; null without one.
const Waypoint* HolderOf(const AIController* controller) {
  const NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  return pawn ? dynamic_cast<const Waypoint*>(pawn->GetCurrentWaypoint()) : nullptr;
}

// The first behaviour, when the waypoint has one and it may start.
const Behavior* FirstBehavior(const Waypoint* holder) {
  if (!holder || holder->aBehaviors.empty()) return nullptr;
  const auto* first = dynamic_cast<const Behavior*>(holder->aBehaviors[0]);
  return BehaviorMayStart(first) ? first : nullptr;
}

}  // namespace

bool BehaviorMayStart(const Behavior* behavior) { return behavior && MayStart(behavior->cCondition); }

std::string& GetBehaviorAnimName(std::string& out, AIController* controller) {
  out.clear();
  const Behavior* first = FirstBehavior(HolderOf(controller));
  if (!first) return out;
  const int index = first->GetAnimIndex(controller);
  if (index == -1) return out = first->GetAnimName(controller);
  NewAI* pawn = controller->GetPawn();
  const int id = AnimIdOf(pawn, index);
  if (id != -1) out = pawn->IModelObject::GetAnimName(id);
  return out;
}

IGSObject* GetBehaviorLookTarget(AIController* controller) {
  const Waypoint* holder = HolderOf(controller);
  if (!holder) return nullptr;
  if (!holder->aBehaviors.empty()) {
    const Behavior* first = FirstBehavior(holder);
    return first ? first->GetLookTarget(controller) : nullptr;
  }
  // No behaviours here: the way on, when the next waypoint may be entered.
  Waypoint* next = holder->cNext;
  const auto* motion = next ? dynamic_cast<const MotionType*>(next->cMotion) : nullptr;
  if (!motion || !MayStart(next->cEnterCondition)) return nullptr;
  return motion->GetClimbTarget(next);
}

bool QueryBehaviorFlag(AIController* controller) {
  const Behavior* first = FirstBehavior(HolderOf(controller));
  return first && first->AttacksFromFightNodes(controller);
}
