/*
 * Fills a state table from data rows and from families, groups of states built to one pattern of
 * links. Build filters the rows and drives a HandTableBuilder, which makes the states, links them
 * by id and adds routes. A route says which state comes next when a given state is left for a
 * given target. Many families are triples of begin, loop and end, entered from an armed state
 * through a hub. Ids are looked up as each link or route is made, so the states they name must
 * exist by then, and the order of the families matters.
 */
#include "games/RoriRUR/Game/Being/BeingStates/HandStateTable.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/Assert.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStates.h"

namespace hand_table {
namespace {

// Flags count by class: kLooped is read for nodes and full states, kShortcut for sub states and
// kDirect for every state. A looping sub state is a class of its own, not a flag.
PlayerState* MakeHandState(const StateRow& row) {
  PlayerState* state = nullptr;
  switch (row.cls) {
    case StateClass::kNode: {
      auto* node = new PlayerNodeState(row.id);
      node->m_Looped = (row.flags & kLooped) != 0;
      state = node;
      break;
    }
    case StateClass::kSub: state = new PlayerSubState(row.id); break;
    case StateClass::kLoopedSub: state = new PlayerLoopedSubState(row.id); break;
    case StateClass::kPair: state = new PlayerSubPairState(row.id); break;
    case StateClass::kAltPair: state = new PlayerAltPairState(row.id); break;
    case StateClass::kFull: {
      auto* full = new PlayerFullState(row.id);
      full->m_Looped = (row.flags & kLooped) != 0;
      state = full;
      break;
    }
  }
  state->m_Direct = (row.flags & kDirect) != 0;
  if (auto* sub = state->IsSubState() ? static_cast<PlayerSubState*>(state) : nullptr) {
    sub->m_Shortcut = (row.flags & kShortcut) != 0;
  }
  return state;
}

// Must agree with the classes MakeHandState makes as sub states: Link casts to PlayerSubState on
// this answer, and a sub class left out here would get no next state.
bool IsSub(StateClass cls) {
  return cls == StateClass::kSub || cls == StateClass::kLoopedSub || cls == StateClass::kPair ||
         cls == StateClass::kAltPair;
}

// Makes the states of rows and families, links them and adds routes; the
// table owns every state from its making on.
class HandTableBuilder {
 public:
  explicit HandTableBuilder(StateTable& table) : m_Table(table) {}

  // Makes the states of the rows, then links them: a row may name a state
  // of a later row.
  void MakeStates(std::span<const StateRow> rows) {
    for (const StateRow& row : rows) {
      PlayerState* state = MakeHandState(row);
      const bool added = m_Table.Insert(state);
      ZX_ASSERT(added, "hand table: id %d twice", row.id);
    }
    for (const StateRow& row : rows) Link(row);
  }
  // Both ends of the range count, and each target gets its own route to the same next state. From
  // state 0, the range 380 to 382 with next 380 gives three routes that all enter at 380.
  void Route(const RouteRow& row) {
    for (int32_t target = row.first; target <= row.last; ++target) RouteOne(row, target);
  }

  // ---- the families ----------------------------------------------------

  void AddActionTriple(int32_t L, int32_t parent, bool withBranch) {
    // With L 10 the chain runs 9, 10, 11 and back to the parent, and 9 and 11 are each other's
    // partner. The parent enters at 9 whichever of the three is the target, with no hub between.
    // With a branch, the parent is also the branch of all three.
    const int32_t branch = withBranch ? parent : kNone;
    const StateRow rows[] = {
        {L - 1, StateClass::kPair, L, L + 1, branch, 0},
        {L, StateClass::kSub, L + 1, kNone, branch, 0},
        {L + 1, StateClass::kPair, parent, L - 1, branch, 0},
    };
    MakeStates(rows);
    Route({parent, L - 1, L + 1, L - 1, false, 1, 0});
  }
  // The three damage states from firstDamage on must exist before this runs, as the loops and the
  // hub route to them. A loop breaks off at once for firstDamage. From the hub a damage target
  // first enters the begin L - 1, which leads to the loop L and from there to firstDamage.
  void AddFireFamily(int32_t L, int32_t armed, int32_t hub, int32_t firstDamage, bool withBranch) {
    MakeFullTriples(L, armed, withBranch);
    for (int32_t b : Begins(L)) {
      LoopAndEndRoutes(L, b, hub);
      for (int32_t d = firstDamage; d < firstDamage + 3; ++d) Route({b + 1, d, d, firstDamage, true, 1, 0});
    }
    HubRoutes(L, armed, hub);
    Route({hub, firstDamage, firstDamage + 2, L - 1, false, 1, 0});
  }
  // The states are all sub states, which take no routes, so a triple once begun runs through to
  // the armed node before a new target can be routed.
  void AddSubFamily(int32_t L, int32_t armed, int32_t hub) {
    for (int32_t b : Begins(L)) {
      const StateRow rows[] = {
          {b, StateClass::kSub, b + 1, kNone, kNone, 0},
          {b + 1, StateClass::kSub, b + 2, kNone, kNone, 0},
          {b + 2, StateClass::kSub, armed, kNone, kNone, 0},
      };
      MakeStates(rows);
    }
    HubRoutes(L, armed, hub);
  }
  void AddFullFamily(int32_t L, int32_t armed, int32_t hub) {
    MakeFullTriples(L, armed, false);
    for (int32_t b : Begins(L)) LoopAndEndRoutes(L, b, hub);
    HubRoutes(L, armed, hub);
  }
  // A later hit takes over while an earlier one loops: the loops are nodes
  // that route the later hits, left when their animation ends.
  void AddHitFamily(int32_t L, int32_t armed, int32_t hub) {
    // Hits move forward one triple at a time. With L 10, loop 10 sends targets 12 to 17 to 12, and
    // loop 13 sends 15 to 17 to 15, so a target of 16 met in loop 10 passes through the second
    // triple first. The third triple has no node and routes nothing.
    const StateRow rows[] = {
        {L - 1, StateClass::kSub, L, kNone, kNone, 0},       {L, StateClass::kNode, L + 1, kNone, kNone, 0},
        {L + 1, StateClass::kSub, armed, kNone, kNone, 0},   {L + 2, StateClass::kSub, L + 3, kNone, kNone, 0},
        {L + 3, StateClass::kNode, L + 4, kNone, kNone, 0},  {L + 4, StateClass::kSub, armed, kNone, kNone, 0},
        {L + 5, StateClass::kSub, L + 6, kNone, kNone, 0},   {L + 6, StateClass::kSub, L + 7, kNone, kNone, 0},
        {L + 7, StateClass::kSub, armed, kNone, kNone, 0},
    };
    MakeStates(rows);
    Route({L, L + 2, L + 7, L + 2, false, 1, 0});
    Route({L + 3, L + 5, L + 7, L + 5, false, 1, 0});
    HubRoutes(L, armed, hub);
  }

  // ---- the lasso's families ---------------------------------------------

  // A drag loop enters another drag triple's loop at once; its own begin or
  // loop as target leads into its end once the loop has played.
  void AddLassoDragFamily(int32_t L, int32_t armed, int32_t hub) {
    MakeFullTriples(L, armed, false);
    for (int32_t b : Begins(L)) {
      Route({b + 1, b, b + 1, b + 2, false, 1, 0});
      for (int32_t other : Begins(L)) {
        if (other != b) Route({b + 1, other, other + 2, other + 1, true, 1, 0});
      }
      // Unlike in LoopAndEndRoutes, the end is not interruptible here: it plays out before a new
      // target of the family takes it to the hub.
      for (int32_t x = L - 1; x <= L + 7; ++x) {
        if (x != b && x != b + 2) Route({b + 2, x, x, hub, false, 1, 0});
      }
    }
    HubRoutes(L, armed, hub);
  }
  // Throws reached through the preparation states and their own hub, each
  // ending in the other variant's armed node.
  void AddThrowFamily(const FamilyCall& call) {
    const int32_t L = call.L;
    for (int32_t b : Begins(L)) {
      const StateRow rows[] = {
          {b, StateClass::kSub, b + 1, kNone, kNone, 0},
          {b + 1, StateClass::kSub, b + 2, kNone, kNone, 0},
          {b + 2, StateClass::kSub, call.other, kNone, kNone, 0},
      };
      MakeStates(rows);
    }
    // The target stays the same throughout while each stage moves it one step on: armed to up,
    // upLoop to prepare, prepareLoop to the hub, and the hub to the triple's begin. The stages
    // named in the call must already exist.
    for (int32_t b : Begins(L)) {
      for (int32_t x = b; x <= b + 2; ++x) {
        Route({call.armed, x, x, call.up, false, 1, 0});
        Route({call.upLoop, x, x, call.prepare, false, 1, 0});
        Route({call.prepareLoop, x, x, call.hub, false, 1, 0});
        Route({call.hub, x, x, b, false, 1, 0});
      }
    }
  }

  // ---- the melee gun's families ------------------------------------------

  void AddHitReaction(int32_t b, int32_t armed, int32_t hub) {
    // Full states rather than sub states, because LinkMeleeFamilies later adds routes that leave
    // the loop and the end. The default routes alone play b, b + 1, b + 2 and then armed.
    MakeFulls(b, b + 2, false);
    Default(b, b + 1, false);
    Default(b + 1, b + 2, false);
    Default(b + 2, armed, false);
    Collect(b);
    TripleHubRoutes(b, armed, hub);
  }
  void AddClinch(int32_t armed, int32_t hub) {
    const StateRow rows[] = {SubRow(184, 185), FullRow(185, true), SubRow(186, 1)};
    MakeStates(rows);
    Default(185, 186, false);
    // Each pair is a target and the state that leads to it: leaving for state 1 goes through the
    // end 186, and the other three enter a triple at its begin. States 175, 176, 178, 179, 187 and
    // 188 must have been made before the clinch.
    for (const auto& [target, next] : {std::pair{1, 186}, {176, 175}, {179, 178}, {188, 187}}) {
      Route({185, target, target, next, true, 1, 0});
    }
    TripleHubRoutes(184, armed, hub);
  }
  void AddRearFinisher(int32_t armed, int32_t hub) {
    std::vector<StateRow> rows = {SubRow(415, 416), FullRow(416, true), SubRow(417, 1)};
    // The three attacks take the ids 418 to 420, 421 to 423 and 424 to 426, each a begin, a looped
    // full state and an end that leads to state 1.
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t b = 418 + 3 * k;
      rows.insert(rows.end(), {SubRow(b, b + 1), FullRow(b + 1, true), SubRow(b + 2, 1)});
    }
    MakeStates(rows);
    Default(416, 1, false);
    // As in the clinch, a target that is an attack's loop is entered by its begin, so 422 is
    // reached through 421. These routes are not interruptible, where the clinch's are.
    for (const auto& [target, next] : {std::pair{1, 417}, {419, 418}, {422, 421}, {425, 424}}) {
      Route({416, target, target, next, false, 1, 0});
    }
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t b = 418 + 3 * k;
      Default(b + 1, 1, false);
      Route({b + 1, 1, 1, b + 2, false, 1, 0});
      // The last attack's loop has no way back to the finisher's loop.
      if (k < 2) Route({b + 1, 416, 416, b + 2, false, 1, 0});
    }
    for (int32_t b : {415, 418, 421, 424}) TripleHubRoutes(b, armed, hub);
  }
  // Five states: b to b + 2 play as begin, loop and end, while b + 3 and b + 4 are looped and fall
  // back to armed at once. The clinch and the rear finisher must be built earlier, since states
  // 184, 185, 415 and 416 are named here.
  void AddMeleeHit(int32_t b, int32_t armed, int32_t hub) {
    MakeFulls(b, b + 2, false);
    MakeFulls(b + 3, b + 4, true);
    Default(b, b + 1, false);
    Default(b + 1, b + 2, false);
    Default(b + 2, armed, false);
    Default(b + 3, armed, true);
    Default(b + 4, armed, true);
    // The clinch and the finisher break into any hit at once.
    for (int32_t x = b; x <= b + 2; ++x) {
      Route({x, 185, 185, 184, true, 1, 0});
      Route({x, 416, 416, 415, true, 1, 0});
    }
    Route({armed, b, b + 4, hub, false, 1, 0});
    // The first three targets enter at the begin b, but b + 3 and b + 4 are each entered directly.
    Route({hub, b, b + 2, b, false, 1, 0});
    Route({hub, b + 3, b + 3, b + 3, false, 1, 0});
    Route({hub, b + 4, b + 4, b + 4, false, 1, 0});
    Collect(b);
    m_BreakLoops.push_back(b + 3);
    m_BreakEnds.push_back(b + 4);
  }
  // A single looped state, so the hub leads to 182 itself and its default route goes to state 1.
  void AddBlock(int32_t armed, int32_t hub) {
    MakeFulls(182, 182, true);
    Default(182, 1, false);
    Route({armed, 182, 182, hub, false, 1, 0});
    Route({hub, 182, 182, 182, false, 1, 0});
  }
  // Combos and break-offs between the hits and reactions, the first route
  // for a target winning.
  void LinkMeleeFamilies() {
    // The targets are loop ids, and l - 1 and l + 1 are the begin and end beside a loop. A hit's
    // end may pass to a break loop directly, while another hit is entered by its begin: with hits
    // begun at 10 and 20, loop 11 asked for 21 goes to 20. Families collected after this call get
    // no links, so it has to follow all hits and hit reactions.
    for (int32_t l : m_Loops) {
      for (int32_t x : m_BreakLoops) Route({l + 1, x, x, x, false, 1, 0});
    }
    for (int32_t y : m_BreakLoops) {
      for (int32_t l : m_Loops) Route({y, l, l, l - 1, true, 1, 0});
    }
    for (int32_t y : m_BreakLoops) {
      for (int32_t x : m_BreakLoops) Route({y, x, x, x, true, 1, 0});
    }
    for (int32_t l : m_Loops) {
      for (int32_t other : m_Loops) {
        if (other != l) Route({l, other, other, other - 1, false, 1, 0});
      }
    }
  }
  void AddBitten(int32_t armed, int32_t hub) {
    MakeFulls(163, 165, false);
    for (int32_t id = 163; id <= 165; ++id) Default(id, 1, true);
    // Whichever of the three is the target, each state moves one step on: 163 to 164, 164 to 165
    // and 165 to state 1. The default routes cut straight to state 1 instead.
    Route({163, 163, 165, 164, false, 1, 0});
    Route({164, 163, 165, 165, false, 1, 0});
    Route({165, 163, 165, 1, false, 1, 0});
    TripleHubRoutes(163, armed, hub);
  }
  // A target of b + 2 is entered at b, which has no route for it and so falls to its default b +
  // 1; that state routes it to b + 2, whose default is armed. From b or b + 1, a target of armed
  // goes there directly.
  void AddThrowWeaponAttack(int32_t b, int32_t armed, int32_t hub) {
    MakeFulls(b, b + 1, true);
    MakeFulls(b + 2, b + 2, false);
    Default(b, b + 1, false);
    Default(b + 1, armed, false);
    Default(b + 2, armed, false);
    Route({b, armed, armed, armed, false, 1, 0});
    Route({b + 1, armed, armed, armed, false, 1, 0});
    Route({b + 1, b + 2, b + 2, b + 2, false, 1, 0});
    TripleHubRoutes(b, armed, hub);
  }
  void AddCarryObject(int32_t armed, int32_t hub) {
    const StateRow rows[] = {SubRow(172, 173), FullRow(173, true), SubRow(174, 1)};
    MakeStates(rows);
    // The default leads back to the begin 172, so carrying goes on until the target is state 1,
    // which leaves through the end 174.
    Default(173, 172, true);
    Route({173, 1, 1, 174, true, 1, 0});
    TripleHubRoutes(172, armed, hub);
  }
  // Taken with the weapon hidden or held; both ways end armed.
  void AddTakeObject(int32_t armed, int32_t hub) {
    const StateRow rows[] = {SubRow(380, 381), SubRow(381, 382), SubRow(382, 1)};
    MakeStates(rows);
    // State 0 enters at 380 directly; the armed state goes through the hub.
    Route({0, 380, 382, 380, false, 1, 0});
    TripleHubRoutes(380, armed, hub);
  }

 private:
  // kNone means no link and quietly gives null, while an unknown id is a mistake in the table and
  // asserts.
  PlayerState* Find(int32_t id) const {
    if (id == kNone) return nullptr;
    PlayerState* state = m_Table.Find(id);
    ZX_ASSERT(state != NULL, "hand table: no state %d", id);
    return state;
  }
  // The row's next goes to a different member by class: a node's default next or a sub state's
  // next. For a full state it is not read, because its way on is a default route, which is why
  // FullRow passes kNone.
  void Link(const StateRow& row) {
    PlayerState* state = m_Table.Find(row.id);
    if (!state) return;
    state->m_Branch = Find(row.branch);
    if (row.cls == StateClass::kNode) {
      static_cast<PlayerNodeState*>(state)->m_DefaultNext = Find(row.next);
    } else if (IsSub(row.cls)) {
      static_cast<PlayerSubState*>(state)->m_Next = Find(row.next);
    }
    if (row.cls == StateClass::kPair || row.cls == StateClass::kAltPair) {
      static_cast<PlayerSubPairState*>(state)->m_Partner = Find(row.partner);
    }
  }
  // A node's route keeps just the next state and the target; the row's interruptible flag and its
  // exit and entry modes apply to full states.
  void RouteOne(const RouteRow& row, int32_t target) {
    PlayerState* from = Find(row.from);
    PlayerState* next = Find(row.next);
    if (!from) return;
    if (auto* node = dynamic_cast<PlayerNodeState*>(from)) {
      AddNodeRoute(node, next, Find(target));
      return;
    }
    auto* full = dynamic_cast<PlayerFullState*>(from);
    ZX_ASSERT(full != NULL, "hand table: state %d takes no routes", row.from);
    if (!full) return;
    // Tested before the target is looked up, so kDefault does not reach Find as if it were a state
    // id.
    if (target == kDefault) {
      SetDefaultRoute(full, row.interruptible, next);
      full->m_DefaultRoute.exitMode = row.exitMode;
      full->m_DefaultRoute.entryMode = row.entryMode;
      return;
    }
    PlayerState* to = Find(target);
    // The first route for a target stays and later ones are dropped without notice, so the order
    // of calls decides between overlapping rows. Default routes do not pass this test.
    if (!to || !(full->m_Routes.find(to) == full->m_Routes.end())) return;
    AddRoute(full, next, row.interruptible, to);
    // AddRoute takes no modes, so the new entry is found again to set them.
    auto added = full->m_Routes.find(to);
    if (added == full->m_Routes.end()) return;
    added->value.exitMode = row.exitMode;
    added->value.entryMode = row.entryMode;
  }

  // The begins of a family's three triples.
  static std::array<int32_t, 3> Begins(int32_t L) { return {L - 1, L + 2, L + 5}; }
  // Sub begin, full loop and full end of each triple, the end leading back
  // to the armed node.
  void MakeFullTriples(int32_t L, int32_t armed, bool withBranch) {
    const int32_t branch = withBranch ? armed : kNone;
    for (int32_t b : Begins(L)) {
      const StateRow rows[] = {
          {b, StateClass::kSub, b + 1, kNone, branch, 0},
          {b + 1, StateClass::kFull, kNone, kNone, branch, 0},
          {b + 2, StateClass::kFull, kNone, kNone, branch, 0},
      };
      MakeStates(rows);
      // The begin reaches the loop by its own link, but full states need routes to go on. With L
      // 10, 9 links to 10, then the default routes lead 10 to 11 and 11 to armed.
      Route({b + 1, kDefault, kDefault, b + 2, false, 1, 0});
      Route({b + 2, kDefault, kDefault, armed, false, 1, 0});
    }
  }
  // A new target of the family leaves the loop (and the end) at once for
  // the hub; the loop's own end and, from the end, its begin and itself are
  // left to the default route.
  void LoopAndEndRoutes(int32_t L, int32_t b, int32_t hub) {
    // With L 10 the family is 9 to 17. For the triple begun at 12, loop 13 sends all but 14 to the
    // hub, its own 12 and 13 included, so asking for it again restarts it by way of the hub. End
    // 14 sends all but 12 and 14.
    for (int32_t x = L - 1; x <= L + 7; ++x) {
      if (x != b + 2) Route({b + 1, x, x, hub, true, 1, 0});
    }
    for (int32_t x = L - 1; x <= L + 7; ++x) {
      if (x != b && x != b + 2) Route({b + 2, x, x, hub, true, 1, 0});
    }
  }
  // Two steps lead from armed to a triple: with L 10, a target of 16 first goes to the hub, which
  // then picks the begin 15. Armed and hub must be nodes or full states, since others take no
  // routes.
  void HubRoutes(int32_t L, int32_t armed, int32_t hub) {
    Route({armed, L - 1, L + 7, hub, false, 1, 0});
    for (int32_t b : Begins(L)) Route({hub, b, b + 2, b, false, 1, 0});
  }
  // The same two steps as HubRoutes for a single triple given by its begin b, not by L.
  void TripleHubRoutes(int32_t b, int32_t armed, int32_t hub) {
    Route({armed, b, b + 2, hub, false, 1, 0});
    Route({hub, b, b + 2, b, false, 1, 0});
  }
  static StateRow SubRow(int32_t id, int32_t next) { return {id, StateClass::kSub, next, kNone, kNone, 0}; }
  static StateRow FullRow(int32_t id, bool looped) {
    return {id, StateClass::kFull, kNone, kNone, kNone, static_cast<uint8_t>(looped ? kLooped : 0)};
  }
  // Full states first to last; their routes come once all of a family's
  // states exist.
  void MakeFulls(int32_t first, int32_t last, bool looped) {
    for (int32_t id = first; id <= last; ++id) {
      const StateRow row[] = {FullRow(id, looped)};
      MakeStates(row);
    }
  }
  void Default(int32_t id, int32_t next, bool interruptible) {
    Route({id, kDefault, kDefault, next, interruptible, 1, 0});
  }
  // A begin, loop and end for the links between the hits.
  void Collect(int32_t b) {
    // Relies on the ids b, b + 1 and b + 2 being begin, loop and end; LinkMeleeFamilies works out
    // the neighbours of a loop from that.
    m_Begins.push_back(b);
    m_Loops.push_back(b + 1);
    m_Ends.push_back(b + 2);
  }

  StateTable& m_Table;
  // The melee gun's working lists, kept for the build only: the begins and
  // break ends are collected as the design lists them but nothing links them.
  std::vector<int32_t> m_Begins, m_Loops, m_Ends, m_BreakLoops, m_BreakEnds;
};

// A target range that merely covers the id counts as naming it, so Build drops the whole row:
// leaving out 381 also loses the routes of a 380 to 382 row for 380 and 382.
bool Names(const RouteRow& row, int32_t id) {
  return row.from == id || row.next == id || (row.first <= id && id <= row.last);
}

}  // namespace

// The order sets both what may be named and what wins. State routes can name just the states of
// the rows, but come first and so win over the families on full states. The closing routes may
// name family states too, yet cannot replace a route already there.
void Build(StateTable& table, const TableRows& rows) {
  HandTableBuilder builder(table);
  const auto leftOut = [&rows](int32_t id) {
    return std::find(rows.leftOut.begin(), rows.leftOut.end(), id) != rows.leftOut.end();
  };
  const auto naming = [&](const RouteRow& row) {
    return std::any_of(rows.leftOut.begin(), rows.leftOut.end(), [&row](int32_t id) { return Names(row, id); });
  };
  // Leaving out comes before changing, and a changed row takes the place of the row with the same
  // id; one whose id is not among the rows has no effect.
  std::vector<StateRow> states;
  for (const StateRow& row : rows.states) {
    if (leftOut(row.id)) continue;
    const auto changed = std::find_if(rows.changedStates.begin(), rows.changedStates.end(),
                                      [&row](const StateRow& c) { return c.id == row.id; });
    states.push_back(changed == rows.changedStates.end() ? row : *changed);
  }
  builder.MakeStates(states);
  for (const RouteRow& row : rows.stateRoutes) {
    if (!naming(row)) builder.Route(row);
  }
  // The left-out list filters rows and not families, so a family that names a left-out id with no
  // state runs into the assertion in Find.
  for (const FamilyCall& call : rows.families) {
    switch (call.family) {
      case Family::kActionTriple: builder.AddActionTriple(call.L, call.armed, call.withBranch); break;
      case Family::kFire: builder.AddFireFamily(call.L, call.armed, call.hub, call.firstDamage, call.withBranch); break;
      case Family::kSub: builder.AddSubFamily(call.L, call.armed, call.hub); break;
      case Family::kFull: builder.AddFullFamily(call.L, call.armed, call.hub); break;
      case Family::kHit: builder.AddHitFamily(call.L, call.armed, call.hub); break;
      case Family::kLassoDrag: builder.AddLassoDragFamily(call.L, call.armed, call.hub); break;
      case Family::kThrow: builder.AddThrowFamily(call); break;
      case Family::kHitReaction: builder.AddHitReaction(call.L, call.armed, call.hub); break;
      case Family::kClinch: builder.AddClinch(call.armed, call.hub); break;
      case Family::kRearFinisher: builder.AddRearFinisher(call.armed, call.hub); break;
      case Family::kMeleeHit: builder.AddMeleeHit(call.L, call.armed, call.hub); break;
      case Family::kBlock: builder.AddBlock(call.armed, call.hub); break;
      case Family::kLinkMelee: builder.LinkMeleeFamilies(); break;
      case Family::kBitten: builder.AddBitten(call.armed, call.hub); break;
      case Family::kThrowWeaponAttack: builder.AddThrowWeaponAttack(call.L, call.armed, call.hub); break;
      case Family::kCarryObject: builder.AddCarryObject(call.armed, call.hub); break;
      case Family::kTakeObject: builder.AddTakeObject(call.armed, call.hub); break;
    }
  }
  for (const RouteRow& row : rows.routes) {
    if (!naming(row)) builder.Route(row);
  }
}

}  // namespace hand_table
