/*
 * Holds the movement graph as tables of states and routes, and turns them into linked state
 * objects in a machine's state table. BuildTable picks the rows and the horse's replacements, and
 * Build then makes the states, adds them to the machine and connects them. Linking starts only
 * when every state exists, because rows name each other by id, forwards as well as backwards. A
 * full state's own routes are added before its escape routes, so its own route wins where both
 * name the same target.
 */
#include "games/RoriRUR/Game/Being/BeingStates/MoveStateTable.h"

#include <map>

#include "foundation/Assert.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStates.h"

namespace move_table {
namespace {

// Nodes carry no escapes: their ways out are To rows, and the hub 0 has its own for 24, 33, 35 and
// 57.
constexpr StateRow Node(int32_t id, int32_t defaultNext, uint8_t flags, int32_t blend) {
  return {id, StateClass::kNode, defaultNext, flags, blend, Escapes::kNone};
}
// The link 0 makes state 0 the hub of every move, and flags and blend mode stay 0.
constexpr StateRow Move(int32_t id) { return {id, StateClass::kMoveNode, 0, 0, 0, Escapes::kNone}; }
// The escapes must stay kNone for both kinds of sub state, because Route accepts only nodes and
// full states and asserts on anything else.
constexpr StateRow Sub(int32_t id, int32_t next, uint8_t flags = 0, int32_t blend = 0) {
  return {id, StateClass::kSub, next, flags, blend, Escapes::kNone};
}
constexpr StateRow Loop(int32_t id, int32_t next, uint8_t flags = 0, int32_t blend = 0) {
  return {id, StateClass::kLoopedSub, next, flags, blend, Escapes::kNone};
}
// The link is kNone because a full state gets its next state from its Default row in the routes.
// Escapes default to kAll, so a new full state can be left for death, shelves and climbing unless
// its row says otherwise.
constexpr StateRow Full(int32_t id, bool looped, Escapes escapes = Escapes::kAll, int32_t blend = 0) {
  return {id, StateClass::kFull, kNone, static_cast<uint8_t>(looped ? kLooped : 0), blend, escapes};
}
// A node's route.
constexpr RouteRow To(int32_t from, int32_t target, int32_t next) { return {from, target, next, false, 1, 0}; }
// A full state's route, next/interruptible/exitMode/entryMode.
constexpr RouteRow Via(int32_t from, int32_t target, int32_t next, bool interruptible, int32_t exit, int32_t entry) {
  return {from, target, next, interruptible, exit, entry};
}
// With kDefault as the target, a default route has a from and target pair like any other route,
// which is how a changed row finds the one it replaces.
constexpr RouteRow Default(int32_t from, int32_t next, bool interruptible, int32_t exit, int32_t entry) {
  return {from, kDefault, next, interruptible, exit, entry};
}

constexpr bool yes = true;
constexpr bool no = false;
constexpr uint8_t kShort = kShortcut;

// clang-format off
constexpr StateRow kStates[] = {
    // Hub and moves.
    Node(0, kNone, kLooped, 0),                                     // Stand
    Move(128), Move(129), Move(130), Move(131),                     // Walk/Trot/Run/SprintForward
    Move(144), Move(145), Move(146), Move(147),                     // ...Backward
    Move(160), Move(161), Move(162), Move(163),                     // ...Right
    Move(176), Move(177), Move(178), Move(179),                     // ...Left
    Move(192),                                                      // Break
    // Chains.
    Loop(18, 0, kShort, 4),                                         // RotateRightLoop
    Loop(21, 0, kShort, 4),                                         // RotateLeftLoop
    Sub(23, 24), Loop(24, 25), Sub(25, 0),                          // Dead1Beg, Dead1Loop, Dead1End
    Sub(32, 33), Loop(33, 34), Sub(34, 0),                          // Dead2Beg, Dead2Loop, Dead2End
    // Full states.
    Full(3, no), Full(4, yes), Full(5, no),                         // StepRBeg, StepRLoop, StepREnd
    Full(6, no, Escapes::kDeathAndShelves),                         // StepLBeg
    Full(7, yes, Escapes::kDeathAndShelves),                        // StepLLoop
    Full(8, no, Escapes::kDeathAndShelves),                         // StepLEnd
    Full(10, no), Full(11, yes), Full(12, no),                      // JumpBeg, JumpLoop, JumpEnd
    Full(13, no), Full(14, no), Full(15, no),                       // KickBeg, KickLoop, KickEnd
    Full(96, no), Full(97, no), Full(98, no), Full(99, no),         // Idle0 to Idle3
    Full(100, no), Full(101, no), Full(102, no), Full(103, no),     // Idle4 to Idle7
    Full(104, no), Full(105, no),                                   // Idle8, Idle9
    Full(197, no), Full(198, yes), Full(199, no),                   // BrakeBeg, BrakeLoop, BrakeEnd
    // Shelves: routing, then Start, Pose, Loop, Prev, Next of shelves 0 to 3.
    Node(35, kNone, kDirect | kLooped, 2),
    Sub(36, 37, kShort, 2), Sub(37, 38, kShort, 3), Node(38, 56, kLooped, 3), Sub(39, kNone, kShort, 3), Sub(40, 43, kShort, 3),
    Sub(41, 42, kShort, 2), Sub(42, 43, kShort, 3), Node(43, 56, kLooped, 3), Sub(44, 38, kShort, 3),    Sub(45, 48, kShort, 3),
    Sub(46, 47, kShort, 2), Sub(47, 48, kShort, 3), Node(48, 56, kLooped, 3), Sub(49, 43, kShort, 3),    Sub(50, 53, kShort, 3),
    Sub(51, 52, kShort, 2), Sub(52, 53, kShort, 3), Node(53, 56, kLooped, 3), Sub(54, 48, kShort, 3),    Sub(55, kNone, kShort, 3),
    Sub(56, 0, kDirect, 2),
    // Climbing: routing, then Begin, Hang, Climb, End of heights 0 to 2.
    Node(57, kNone, kDirect | kLooped, 2),
    Sub(58, 59, kShort, 2), Node(59, 70, kLooped, 3), Sub(60, 61, kShort, 4), Sub(61, 70, kShort, 3),
    Sub(62, 63, kShort, 2), Node(63, 70, kLooped, 3), Sub(64, 65, kShort, 4), Sub(65, 70, kShort, 3),
    Sub(66, 67, kShort, 2), Node(67, 70, kLooped, 3), Sub(68, 69, kShort, 4), Sub(69, 70, kShort, 3),
    Sub(70, 0, kDirect, 2),
};

// A route names only the first step towards its target, and the states on the way supply the rest.
// From 38 to 48 the row gives 40, whose next is 43; there the row for 48 gives 45, whose next is
// 48. A new shelf therefore needs a route from each existing loop, not just from its neighbour.
constexpr RouteRow kRoutes[] = {
    // Stand: target -> next.
    To(0, 128, 128), To(0, 129, 128), To(0, 130, 128), To(0, 131, 128),
    To(0, 144, 144), To(0, 145, 144), To(0, 146, 144), To(0, 147, 144),
    To(0, 160, 160), To(0, 161, 160), To(0, 162, 160), To(0, 163, 160),
    To(0, 176, 176), To(0, 177, 176), To(0, 178, 176), To(0, 179, 176),
    To(0, 192, 192), To(0, 18, 18), To(0, 21, 21), To(0, 24, 23), To(0, 33, 32),
    To(0, 4, 3), To(0, 7, 6), To(0, 11, 10), To(0, 14, 13), To(0, 198, 197), To(0, 35, 35), To(0, 57, 57),
    To(0, 96, 96), To(0, 97, 97), To(0, 98, 98), To(0, 99, 99), To(0, 100, 100),
    To(0, 101, 101), To(0, 102, 102), To(0, 103, 103), To(0, 104, 104), To(0, 105, 105),
    // Full states: the default route, then the further ones.
    Default(3, 5, yes, 2, 4),    Via(3, 4, 4, no, 1, 0),
    Default(4, 5, yes, 1, 0),
    Default(5, 0, no, 1, 0),     Via(5, 4, 3, yes, 2, 4),
    Default(6, 8, yes, 2, 4),    Via(6, 7, 7, no, 1, 0),
    Default(7, 8, yes, 1, 0),
    Default(8, 0, no, 1, 0),     Via(8, 7, 6, yes, 2, 4),
    Default(10, 12, yes, 2, 4),  Via(10, 11, 11, no, 1, 0),  Via(10, 14, 13, yes, 1, 0),
    Default(11, 12, yes, 1, 0),  Via(11, 14, 13, yes, 1, 0),
    Default(12, 0, no, 1, 0),    Via(12, 14, 13, yes, 1, 0),
    Default(13, 14, no, 1, 0),
    Default(14, 15, no, 1, 0),
    Default(15, 0, no, 1, 0),    Via(15, 11, 11, no, 1, 0),
    Default(96, 0, yes, 1, 0),   Via(96, 0, 0, no, 1, 0),
    Default(97, 0, yes, 1, 0),   Via(97, 0, 0, no, 1, 0),
    Default(98, 0, no, 1, 0),    Default(99, 0, no, 1, 0),   Default(100, 0, no, 1, 0),  Default(101, 0, no, 1, 0),
    Default(102, 0, no, 1, 0),   Default(103, 0, no, 1, 0),  Default(104, 0, no, 1, 0),  Default(105, 0, no, 1, 0),
    Default(197, 199, yes, 1, 0), Via(197, 14, 13, yes, 1, 0), Via(197, 198, 198, no, 1, 0),
    Default(198, 0, yes, 1, 0),  Via(198, 0, 199, yes, 1, 0), Via(198, 14, 13, yes, 1, 0),
    Default(199, 0, yes, 1, 0),  Via(199, 14, 13, yes, 1, 0),
    // Shelves: the routing state to each shelf's start; from a loop, a
    // lower shelf through Prev, a higher one through Next.
    To(35, 38, 36), To(35, 43, 41), To(35, 48, 46), To(35, 53, 51),
    To(38, 43, 40), To(38, 48, 40), To(38, 53, 40),
    To(43, 38, 44), To(43, 48, 45), To(43, 53, 45),
    To(48, 38, 49), To(48, 43, 49), To(48, 53, 50),
    To(53, 38, 54), To(53, 43, 54), To(53, 48, 54),
    // Climbing: to the hang through the begin, to the end through the climb.
    To(57, 59, 58), To(57, 61, 60), To(57, 63, 62), To(57, 65, 64), To(57, 67, 66), To(57, 69, 68),
    To(59, 61, 60), To(63, 65, 64), To(67, 69, 68),
};

// The horse's two differences.
constexpr StateRow kHorseStates[] = {
    Full(12, no, Escapes::kAll, 5),                                 // JumpEnd: blend mode 5
};
constexpr RouteRow kHorseRoutes[] = {
    Default(10, 12, yes, 1, 0),                                     // JumpBeg ends at once, from its start
};
// clang-format on

// The escape routes, each 1/yes/1/0: target -> next.
constexpr RouteRow kEscapes[] = {Via(0, 24, 23, yes, 1, 0), Via(0, 33, 32, yes, 1, 0), Via(0, 35, 35, yes, 1, 0),
                                 Via(0, 57, 57, yes, 1, 0)};

// The result is how many entries of kEscapes to take from the front, so the order of that array
// matters: both deaths, then 35, then 57. State 6 has kDeathAndShelves, gets 3, and so has escape
// routes to 24, 33 and 35 but none to 57. A new escape belongs at the end, with a count of its own
// here.
int EscapeCount(Escapes escapes) {
  switch (escapes) {
    case Escapes::kDeath: return 2;
    case Escapes::kDeathAndShelves: return 3;
    case Escapes::kAll: return 4;
    default: return 0;
  }
}

}  // namespace

// The spans view constant arrays that last as long as the program, so callers may keep them
// without copying the rows.
std::span<const StateRow> BaseStates() { return kStates; }
std::span<const RouteRow> BaseRoutes() { return kRoutes; }

}  // namespace move_table

namespace {

using move_table::RouteRow;
using move_table::StateClass;
using move_table::StateRow;

// A state with the row it was really made from, after any replacement. The row's class tells Link
// and Route which type the pointer may be cast to, so the two must stay together. The pointer does
// not own the state.
struct MadeMoveState {
  PlayerState* state;
  StateRow row;
};

// Makes the object for one row without connecting it. The looped flag is read for nodes and full
// states only; a looped sub state is a type of its own. Each class needs a case here, since the
// state is used right after the switch.
PlayerState* MakeMoveState(const StateRow& row) {
  PlayerState* state = nullptr;
  switch (row.cls) {
    case StateClass::kNode: {
      auto* node = new PlayerNodeState(row.id);
      node->m_Looped = (row.flags & move_table::kLooped) != 0;
      state = node;
      break;
    }
    case StateClass::kMoveNode: state = new PlayerMoveNodeState(row.id); break;
    case StateClass::kSub: state = new PlayerSubState(row.id); break;
    case StateClass::kLoopedSub: state = new PlayerLoopedSubState(row.id); break;
    case StateClass::kFull: {
      auto* full = new PlayerFullState(row.id);
      full->m_Looped = (row.flags & move_table::kLooped) != 0;
      state = full;
      break;
    }
  }
  state->m_Direct = (row.flags & move_table::kDirect) != 0;
  state->m_BlendMode = row.blendMode;
  // The shortcut flag lives in PlayerSubState, so the cast is valid for these two classes only. On
  // a row of another class the flag has no effect.
  if (row.cls == StateClass::kSub || row.cls == StateClass::kLoopedSub) {
    static_cast<PlayerSubState*>(state)->m_Shortcut = (row.flags & move_table::kShortcut) != 0;
  }
  return state;
}

// Turns the ids in rows into pointers and stores them in the states. It keeps a reference to the
// table, which must outlive it and already hold every state the rows name.
class MoveLinker {
 public:
  explicit MoveLinker(const StateTable& table) : m_Table(table) {}

  PlayerState* Find(int32_t id) const {
    // No link is a legal value, as for states 0 and 39, and gives null. Any other id must be in
    // the table, so kDefault has to be handled before a target is looked up.
    if (id == move_table::kNone) return nullptr;
    PlayerState* state = m_Table.Find(id);
    ZX_ASSERT(state != NULL, "movement table: no state %d", id);
    return state;
  }
  // Fills the one pointer that the row's link stands for, which depends on the class. Full states
  // have none here; their default route is set by Route.
  void Link(const MadeMoveState& made) const {
    PlayerState* other = Find(made.row.link);
    switch (made.row.cls) {
      case StateClass::kNode: static_cast<PlayerNodeState*>(made.state)->m_DefaultNext = other; break;
      case StateClass::kMoveNode: static_cast<PlayerMoveNodeState*>(made.state)->m_Hub = other; break;
      case StateClass::kSub:
      case StateClass::kLoopedSub: static_cast<PlayerSubState*>(made.state)->m_Next = other; break;
      case StateClass::kFull: break;
    }
  }
  void Route(const MadeMoveState& from, const RouteRow& row) const {
    PlayerState* next = Find(row.next);
    // A node's route takes only the target and the next state; the interruptible flag and both
    // modes of the row are not used.
    if (from.row.cls == StateClass::kNode) {
      AddNodeRoute(static_cast<PlayerNodeState*>(from.state), next, Find(row.target));
      return;
    }
    ZX_ASSERT(from.row.cls == StateClass::kFull, "movement table: state %d takes no routes", from.row.id);
    if (from.row.cls != StateClass::kFull) return;
    auto* full = static_cast<PlayerFullState*>(from.state);
    // A default route is set directly, with no test for an earlier one, so of two default rows for
    // a state the later one's modes stay. For Default(3, 5, yes, 2, 4) the next state is 5, with
    // exit mode 2 and entry mode 4.
    if (row.target == move_table::kDefault) {
      SetDefaultRoute(full, row.interruptible, next);
      full->m_DefaultRoute.exitMode = row.exitMode;
      full->m_DefaultRoute.entryMode = row.entryMode;
      return;
    }
    PlayerState* target = Find(row.target);
    // The first route for a target wins: a later one changes nothing.
    if (!target || !(full->m_Routes.find(target) == full->m_Routes.end())) return;
    // AddRoute takes no modes, so the new entry is looked up again to set them.
    AddRoute(full, next, row.interruptible, target);
    auto added = full->m_Routes.find(target);
    if (added == full->m_Routes.end()) return;
    added->value.exitMode = row.exitMode;
    added->value.entryMode = row.entryMode;
  }

 private:
  const StateTable& m_Table;
};

// Picks the first replacement that matches the row, or the row itself. The replacement takes the
// base row's place in the order, and one that matches no base row is never used. For the horse,
// the default route of 10 changes from modes 2 and 4 to 1 and 0, while the routes from 10 to 11
// and 14 stay because their targets differ.
template <class Row, class Same>
const Row& EffectiveRow(const Row& row, std::span<const Row> changes, Same same) {
  for (const Row& change : changes) {
    if (same(change, row)) return change;
  }
  return row;
}

}  // namespace

// Replacements apply to base rows only; added rows are taken as they are and come after them.
void MoveTableBuilder::Build(MoveStateMashine& machine, const move_table::TableRows& rows) {
  const auto sameState = [](const StateRow& a, const StateRow& b) { return a.id == b.id; };
  const auto sameRoute = [](const RouteRow& a, const RouteRow& b) { return a.from == b.from && a.target == b.target; };
  std::map<int32_t, MadeMoveState> made;
  const auto make = [&](const StateRow& row) {
    PlayerState* state = MakeMoveState(row);
    machine.AddState(state);
    // The first entry for an id is kept, so an added state needs an id that no base row uses; to
    // alter a base state, use a changed row.
    made.emplace(row.id, MadeMoveState{state, row});
  };
  for (const StateRow& row : rows.states) make(EffectiveRow(row, rows.changedStates, sameState));
  for (const StateRow& row : rows.addedStates) make(row);

  const MoveLinker linker(machine.GetStateTable());
  // The links need a pass of their own: state 23, for example, leads to 24, which is made after
  // it.
  for (const auto& [id, state] : made) linker.Link(state);
  const auto route = [&](const RouteRow& row) {
    auto from = made.find(row.from);
    // The check is repeated after the assert so that a row with an unknown source is skipped if
    // execution goes on.
    ZX_ASSERT(from != made.end(), "movement table: no state %d", row.from);
    if (from != made.end()) linker.Route(from->second, row);
  };
  for (const RouteRow& row : rows.routes) route(EffectiveRow(row, rows.changedRoutes, sameRoute));
  for (const RouteRow& row : rows.addedRoutes) route(row);
  // Escapes come last because the first route for a target wins in a full state. States whose row
  // says kNone get a count of 0 and are passed over.
  for (const auto& [id, state] : made) {
    const int escapes = move_table::EscapeCount(state.row.escapes);
    for (int i = 0; i < escapes; ++i) {
      RouteRow escape = move_table::kEscapes[i];
      escape.from = id;
      linker.Route(state, escape);
    }
  }
}

// Builds only when RetainTable asks for it, as the table is shared by the machines of a class. The
// count and the table come from virtual calls on the machine, and during construction these reach
// the class whose constructor is running, so each class with its own table must call this from its
// own constructor.
void MoveStateMashine::BuildTable(MoveStateMashine& machine, bool horse) {
  if (!RetainTable(machine.GetInstanceCount())) return;
  move_table::TableRows rows{move_table::BaseStates(), move_table::BaseRoutes(), {}, {}, {}, {}};
  // The horse keeps all base rows and swaps just the matching ones, so a change to the base table
  // reaches it too, except in state 12 and the default route of 10.
  if (horse) {
    rows.changedStates = move_table::kHorseStates;
    rows.changedRoutes = move_table::kHorseRoutes;
  }
  MoveTableBuilder::Build(machine, rows);
}
