/*
 * Chooses the hops through the player graphs and shapes how one animation hands over to the next.
 * For a hop, GetNextState names the next state and CanLeaveTo says whether it may be taken yet. On
 * entry, OnEnter asks the state being left for its exit point and entry offset, passes them with
 * the blend time to the machine's StartAnimation, then tells the owner. What differs between
 * machines, such as target, progress and owner, is read through the machine argument. The
 * functions at the end fill the routes these answers are looked up in.
 */
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStates.h"

#include "games/RoriRUR/Game/Being/BeingStates/IPlayerStateOwner.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"
#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"

namespace {

constexpr float kShortBlend = 0.3f;
constexpr float kLongBlend = 0.6f;
// No cross-fade unless a state asks for one.
constexpr float kDefaultBlend = 0.0f;

// Null both for no machine and for one that is not a player machine, so callers test the result
// once.
PlayerStateMashine* PlayerMashineOf(StateMashine* machine) {
  return machine ? machine->AsPlayerMashine() : nullptr;
}

PlayerState* PlayerStateOf(BaseState* state) { return state ? state->AsPlayerState() : nullptr; }

// Gait ids: bit 7 marks a gait, bits 4 to 6 its direction, bits 0 to 3 its pace.
constexpr int32_t kGaitBit = 0x80;
// The mask drops the gait bit: 0x93 gives direction 1 and, below, pace 3.
int32_t GaitDirection(int32_t id) { return (id >> 4) & 7; }
int32_t GaitPace(int32_t id) { return id & 15; }

}  // namespace

// Modes 2 and 4 read the progress before the latest step, 3 and 5 the progress after it. Modes 4
// and 5 mirror it: at progress 0.3 mode 5 gives 0.7. Without a machine only mode 1 is above 0.
float FractionMode(int32_t mode, PlayerStateMashine* machine) {
  switch (mode) {
    case 1: return 1.0f;
    case 2: return machine ? machine->GetLastProgress() : 0.0f;
    case 3: return machine ? machine->GetProgress() : 0.0f;
    case 4: return machine ? 1.0f - machine->GetLastProgress() : 0.0f;
    case 5: return machine ? 1.0f - machine->GetProgress() : 0.0f;
    default: return 0.0f;
  }
}

// ---- PlayerState ---------------------------------------------------------

void PlayerState::OnEnter(StateMashine* machine, BaseState* previous) {
  PlayerStateMashine* m = PlayerMashineOf(machine);
  if (!m || !m->GetOwner()) return;
  float exitPoint = 1.0f;
  float entryOffset = 0.0f;
  // The state being left decides both values, because they belong to its route. With no previous
  // state the defaults stand: left at the end, entered at the start.
  if (previous) {
    exitPoint = previous->GetExitPoint(machine, this);
    entryOffset = previous->GetEntryOffset(machine, this);
  }
  m->StartAnimation(exitPoint, entryOffset, IsLooped(machine), GetBlendTime(previous, machine),
                    IsContinuous(machine, previous));
  // The last argument tells the owner whether this animation starts from its beginning or part of
  // the way in.
  m->GetOwner()->OnStateEntered(m, this, entryOffset == 0.0f);
}

void PlayerState::OnExit(StateMashine* machine, BaseState* next) {
  PlayerStateMashine* m = PlayerMashineOf(machine);
  if (!m || !m->GetOwner()) return;
  // An exact comparison works here because a full exit is returned as the literal 1.0f. Leaving
  // for no state at all counts as the end.
  const bool atEnd = next ? GetExitPoint(machine, next) == 1.0f : true;
  m->GetOwner()->OnStateLeft(m, this, atEnd);
}

bool PlayerState::CanLeave(StateMashine* machine) {
  PlayerStateMashine* m = PlayerMashineOf(machine);
  // Without a player machine there is no animation to wait for, so the state may be left.
  return !m || m->GetProgress() >= 1.0f;
}

bool PlayerState::UsesShortBlend(StateMashine* machine) {
  // Mode 0 is short for looped states, mode 1 for those that are not, mode 2 for both. Other modes
  // are settled in GetBlendTime.
  switch (m_BlendMode) {
    case 0: return IsLooped(machine);
    case 1: return !IsLooped(machine);
    case 2: return true;
    default: return false;
  }
}

bool PlayerState::IsContinuous(StateMashine* /*machine*/, BaseState* previous) {
  PlayerState* p = PlayerStateOf(previous);
  return p && p->IsMoveNode();
}

float PlayerState::GetBlendTime(BaseState* previous, StateMashine* machine) {
  // Modes 4 to 6 fix the time whatever came before. Otherwise the previous state can lend its
  // short blend: a one-shot state of mode 0 entered from a looped state of mode 0 still gets 0.3.
  if (UsesShortBlend(machine)) return kShortBlend;
  switch (m_BlendMode) {
    case 4: return kDefaultBlend;
    case 5: return kShortBlend;
    case 6: return kLongBlend;
    default: break;
  }
  PlayerState* p = PlayerStateOf(previous);
  return p && p->UsesShortBlend(machine) ? kShortBlend : kDefaultBlend;
}

bool PlayerState::BranchTaken(StateMashine* machine) {
  PlayerStateMashine* m = PlayerMashineOf(machine);
  // The owner is asked only when a branch exists. Choosing a hop and checking that it may be taken
  // both come here, so one hop can put the question twice.
  return m_Branch && m && m->GetOwner() && m->GetOwner()->ShouldBranch(m, this);
}

// ---- PlayerNodeState -----------------------------------------------------

BaseState* PlayerNodeState::GetNextState(StateMashine* /*machine*/, BaseState* target) {
  // Answering with itself is how a looped hub rests at its target. Without m_Looped it goes on
  // through its routes.
  if (m_Looped && target == this) return this;
  auto route = m_Routes.find(target);
  if (!(route == m_Routes.end())) return route->value;
  return m_DefaultNext;
}

bool PlayerNodeState::CanLeaveTo(StateMashine* machine, BaseState* /*next*/) {
  return m_Looped || CanLeave(machine);
}

// ---- PlayerMoveNodeState -------------------------------------------------

BaseState* PlayerMoveNodeState::GetNextState(StateMashine* /*machine*/, BaseState* target) {
  PlayerState* t = PlayerStateOf(target);
  // The cast relies on IsMoveNode being true for PlayerMoveNodeState alone. Moves of other hubs,
  // and all other targets, go through this move's own hub.
  if (t && t->IsMoveNode() && static_cast<PlayerMoveNodeState*>(t)->m_Hub == m_Hub) return target;
  return m_Hub;
}

bool PlayerMoveNodeState::CanLeaveTo(StateMashine* machine, BaseState* next) {
  PlayerState* n = PlayerStateOf(next);
  if (n && n->IsMoveNode()) {
    // A faster pace in the same direction is taken at once.
    const int32_t from = m_Id, to = n->GetId();
    // From 0x91 to 0x93 the direction stays 1 and the pace rises from 1 to 3, so the change is
    // immediate. From 0x93 back to 0x91, or over to 0xA3, it has to wait.
    if ((from & kGaitBit) && (to & kGaitBit) && GaitDirection(from) == GaitDirection(to) &&
        GaitPace(to) > GaitPace(from)) {
      return true;
    }
  } else if (!machine || machine->GetTarget() != m_Hub) {
    // Leaving the hub's moves for something else altogether: at once.
    return true;
  }
  // Slowing down, turning and coming to rest at the hub wait out the minimum time.
  PlayerStateMashine* m = PlayerMashineOf(machine);
  return m && m->GetTimeInState() >= kMinTimeInMove;
}

// ---- PlayerFullState -----------------------------------------------------

const PlayerStateRoute& PlayerFullState::RouteFor(StateMashine* machine) const {
  if (!machine) return m_DefaultRoute;
  // Looked up by the machine's final target, not by the next hop, so callers must check that the
  // route leads to the hop they were asked about.
  auto route = m_Routes.find(machine->GetTarget());
  return route == m_Routes.end() ? m_DefaultRoute : route->value;
}

BaseState* PlayerFullState::GetNextState(StateMashine* machine, BaseState* target) {
  if (m_Looped && target == this) return this;
  // The branch goes before the routes, but after the resting test: a looped state that is itself
  // the target does not branch.
  if (BranchTaken(machine)) return m_Branch;
  auto route = m_Routes.find(target);
  if (!(route == m_Routes.end())) return route->value.next;
  return m_DefaultRoute.next;
}

bool PlayerFullState::CanLeaveTo(StateMashine* machine, BaseState* next) {
  if (m_Looped) return true;
  if (next && next == m_Branch && BranchTaken(machine)) return true;
  const PlayerStateRoute& route = RouteFor(machine);
  // An interruptible route opens only its own hop; any other hop waits for the end of the
  // animation.
  if (route.next && route.next == next && route.interruptible) return true;
  return CanLeave(machine);
}

float PlayerFullState::GetExitPoint(StateMashine* machine, BaseState* next) {
  const PlayerStateRoute& route = RouteFor(machine);
  // A hop off the route, such as the branch, is left at its end and, in GetEntryOffset, enters at
  // the start.
  if (route.next && route.next == next) return FractionMode(route.exitMode, PlayerMashineOf(machine));
  return 1.0f;
}

float PlayerFullState::GetEntryOffset(StateMashine* machine, BaseState* next) {
  const PlayerStateRoute& route = RouteFor(machine);
  if (route.next && route.next == next) return FractionMode(route.entryMode, PlayerMashineOf(machine));
  return 0.0f;
}

// ---- PlayerSubState ------------------------------------------------------

bool PlayerSubState::LeavesEarlyFor(StateMashine* machine, BaseState* next) {
  if (next && next->IsDirect() && m_Shortcut) return true;
  return next && next == m_Branch && BranchTaken(machine);
}

BaseState* PlayerSubState::GetNextState(StateMashine* machine, BaseState* target) {
  // A direct target skips the rest of the sequence, and does so before the branch is considered.
  if (target && target->IsDirect() && m_Shortcut) return target;
  if (BranchTaken(machine)) return m_Branch;
  return m_Next;
}

bool PlayerSubState::CanLeaveTo(StateMashine* machine, BaseState* next) {
  return LeavesEarlyFor(machine, next) || CanLeave(machine);
}

float PlayerSubState::GetExitPoint(StateMashine* machine, BaseState* next) {
  PlayerStateMashine* m = PlayerMashineOf(machine);
  if (!m) return 1.0f;
  // An early exit uses the progress before this frame's step, the point last reached by the
  // animation.
  return LeavesEarlyFor(machine, next) ? m->GetLastProgress() : 1.0f;
}

BaseState* PlayerLoopedSubState::GetNextState(StateMashine* machine, BaseState* target) {
  if (target == this) return this;
  return PlayerSubState::GetNextState(machine, target);
}

// ---- PlayerSubPairState --------------------------------------------------

bool PlayerSubPairState::LeadsToPartner(StateMashine* machine, BaseState* target) {
  // A table may hold a cycle that misses the target: no walk outlasts the
  // table's size.
  PlayerStateMashine* m = PlayerMashineOf(machine);
  uint32_t steps = m ? m->GetStateCount() : 0;
  if (steps == 0) steps = 1;
  // Plays the walk ahead without entering anything, asking each state for its own next hop. It
  // ends at the partner, the target, a dead end, this state again or the step limit.
  for (BaseState* p = m_Next; p && p != this && steps > 0; --steps) {
    // Tested before the target, so a partner that is itself the target counts as reached.
    if (p == m_Partner) return true;
    if (p == target) return false;
    p = p->GetNextState(machine, target);
  }
  return false;
}

BaseState* PlayerSubPairState::GetNextState(StateMashine* machine, BaseState* target) {
  if (target && target->IsDirect() && m_Shortcut) return target;
  if (BranchTaken(machine)) return m_Branch;
  if (m_Partner && m_Next && LeadsToPartner(machine, target)) return m_Partner;
  return m_Next;
}

bool PlayerSubPairState::CanLeaveTo(StateMashine* machine, BaseState* next) {
  // The partner can be entered at any point, since it takes over from the same pose.
  return PlayerSubState::CanLeaveTo(machine, next) || (next && next == m_Partner);
}

float PlayerSubPairState::GetExitPoint(StateMashine* machine, BaseState* next) {
  PlayerStateMashine* m = PlayerMashineOf(machine);
  if (next && next == m_Partner && m) return m->GetLastProgress();
  return PlayerSubState::GetExitPoint(machine, next);
}

float PlayerSubPairState::GetEntryOffset(StateMashine* machine, BaseState* next) {
  PlayerStateMashine* m = PlayerMashineOf(machine);
  // Mirrors GetExitPoint on the same progress: a begin animation left at 0.3 enters its partner at
  // 0.7.
  if (next && next == m_Partner && m) return 1.0f - m->GetLastProgress();
  return 0.0f;
}

BaseState* PlayerAltPairState::GetNextState(StateMashine* /*machine*/, BaseState* target) {
  if (target && target->IsDirect() && m_Shortcut) return target;
  PlayerState* t = PlayerStateOf(target);
  // The exclusive or leaves the alternate bit set only when exactly one of the two ids has it. The
  // chain is not walked and no branch is asked for.
  if (m_Partner && m_Next && t && ((t->GetId() ^ m_Id) & GameBeingAnimations::kAlternateBit) != 0) {
    return m_Partner;
  }
  return m_Next;
}

// ---- Builders' links -----------------------------------------------------

void AddNodeRoute(PlayerNodeState* node, PlayerState* next, PlayerState* target) {
  if (!node || !next || !target) return;
  if (!(node->m_Routes.find(target) == node->m_Routes.end())) return;
  node->m_Routes[target] = next;
}

void AddRoute(PlayerFullState* full, PlayerState* next, bool interruptible, PlayerState* target) {
  if (!full || !next || !target) return;
  if (!(full->m_Routes.find(target) == full->m_Routes.end())) return;
  // Exit mode 1 and entry mode 0: left at its end, with the next animation from its start.
  full->m_Routes[target] = PlayerStateRoute{next, interruptible, 1, 0};
}

void SetDefaultRoute(PlayerFullState* full, bool interruptible, PlayerState* next) {
  if (!full) return;
  // Unlike AddRoute, a later call replaces the earlier route, and a null next clears it.
  full->m_DefaultRoute = next ? PlayerStateRoute{next, interruptible, 1, 0} : PlayerStateRoute{};
}
