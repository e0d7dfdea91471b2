#include "games/RoriRUR/Game/Being/BeingStates/HandStateTable.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/Assert.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStates.h"

namespace hand_table {
namespace {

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
  void Route(const RouteRow& row) {
    for (int32_t target = row.first; target <= row.last; ++target) RouteOne(row, target);
  }

  // ---- the families ----------------------------------------------------

  void AddActionTriple(int32_t L, int32_t parent, bool withBranch) {
    const int32_t branch = withBranch ? parent : kNone;
    const StateRow rows[] = {
        {L - 1, StateClass::kPair, L, L + 1, branch, 0},
        {L, StateClass::kSub, L + 1, kNone, branch, 0},
        {L + 1, StateClass::kPair, parent, L - 1, branch, 0},
    };
    MakeStates(rows);
    Route({parent, L - 1, L + 1, L - 1, false, 1, 0});
  }
  void AddFireFamily(int32_t L, int32_t armed, int32_t hub, int32_t firstDamage, bool withBranch) {
    MakeFullTriples(L, armed, withBranch);
    for (int32_t b : Begins(L)) {
      LoopAndEndRoutes(L, b, hub);
      for (int32_t d = firstDamage; d < firstDamage + 3; ++d) Route({b + 1, d, d, firstDamage, true, 1, 0});
    }
    HubRoutes(L, armed, hub);
    Route({hub, firstDamage, firstDamage + 2, L - 1, false, 1, 0});
  }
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

 private:
  PlayerState* Find(int32_t id) const {
    if (id == kNone) return nullptr;
    PlayerState* state = m_Table.Find(id);
    ZX_ASSERT(state != NULL, "hand table: no state %d", id);
    return state;
  }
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
    if (target == kDefault) {
      SetDefaultRoute(full, row.interruptible, next);
      full->m_DefaultRoute.exitMode = row.exitMode;
      full->m_DefaultRoute.entryMode = row.entryMode;
      return;
    }
    PlayerState* to = Find(target);
    if (!to || !(full->m_Routes.find(to) == full->m_Routes.end())) return;
    AddRoute(full, next, row.interruptible, to);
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
      Route({b + 1, kDefault, kDefault, b + 2, false, 1, 0});
      Route({b + 2, kDefault, kDefault, armed, false, 1, 0});
    }
  }
  // A new target of the family leaves the loop (and the end) at once for
  // the hub; the loop's own end and, from the end, its begin and itself are
  // left to the default route.
  void LoopAndEndRoutes(int32_t L, int32_t b, int32_t hub) {
    for (int32_t x = L - 1; x <= L + 7; ++x) {
      if (x != b + 2) Route({b + 1, x, x, hub, true, 1, 0});
    }
    for (int32_t x = L - 1; x <= L + 7; ++x) {
      if (x != b && x != b + 2) Route({b + 2, x, x, hub, true, 1, 0});
    }
  }
  void HubRoutes(int32_t L, int32_t armed, int32_t hub) {
    Route({armed, L - 1, L + 7, hub, false, 1, 0});
    for (int32_t b : Begins(L)) Route({hub, b, b + 2, b, false, 1, 0});
  }

  StateTable& m_Table;
};

bool Names(const RouteRow& row, int32_t id) {
  return row.from == id || row.next == id || (row.first <= id && id <= row.last);
}

}  // namespace

void Build(StateTable& table, const TableRows& rows) {
  HandTableBuilder builder(table);
  const auto leftOut = [&rows](int32_t id) {
    return std::find(rows.leftOut.begin(), rows.leftOut.end(), id) != rows.leftOut.end();
  };
  const auto naming = [&](const RouteRow& row) {
    return std::any_of(rows.leftOut.begin(), rows.leftOut.end(), [&row](int32_t id) { return Names(row, id); });
  };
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
  for (const FamilyCall& call : rows.families) {
    switch (call.family) {
      case Family::kActionTriple: builder.AddActionTriple(call.L, call.armed, call.withBranch); break;
      case Family::kFire: builder.AddFireFamily(call.L, call.armed, call.hub, call.firstDamage, call.withBranch); break;
      case Family::kSub: builder.AddSubFamily(call.L, call.armed, call.hub); break;
      case Family::kFull: builder.AddFullFamily(call.L, call.armed, call.hub); break;
      case Family::kHit: builder.AddHitFamily(call.L, call.armed, call.hub); break;
    }
  }
  for (const RouteRow& row : rows.routes) {
    if (!naming(row)) builder.Route(row);
  }
}

}  // namespace hand_table
