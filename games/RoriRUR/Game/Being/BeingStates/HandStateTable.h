#pragma once
// The hand graphs written as data: the states a table builds itself, the
// family calls that add whole groups of begin, loop and end states, then
// the routes the table adds after them. Rows are read in order, and the
// first route for a target wins, so the order of the rows is the table's.

#include <cstdint>
#include <span>

class StateTable;

namespace hand_table {

enum class StateClass : uint8_t { kNode, kSub, kLoopedSub, kPair, kAltPair, kFull };

enum StateFlag : uint8_t { kLooped = 1, kDirect = 2, kShortcut = 4 };

inline constexpr int32_t kNone = -1;
// The target of a full state's default route.
inline constexpr int32_t kDefault = -2;

struct StateRow {
  int32_t id;
  StateClass cls;
  // The next state of a sub state, the default next of a node; kNone for
  // none (a full state's comes with its default route).
  int32_t next;
  int32_t partner;
  int32_t branch;
  uint8_t flags;
};

// Targets first to last (or the default route) -> next. A node's route uses
// only the targets and next.
struct RouteRow {
  int32_t from;
  int32_t first;
  int32_t last;
  int32_t next;
  bool interruptible;
  int32_t exitMode;
  int32_t entryMode;
};

enum class Family : uint8_t {
  kActionTriple,
  kFire,
  kSub,
  kFull,
  kHit,
  // The lasso's.
  kLassoDrag,
  kThrow,
  // The melee gun's: the begin id in L, the armed node and hub where they
  // are the call's own.
  kHitReaction,
  kClinch,
  kRearFinisher,
  kMeleeHit,
  kBlock,
  kLinkMelee,
  kBitten,
  kThrowWeaponAttack,
  kCarryObject,
  kTakeObject,
};

// L the first loop id; for a triple, `armed` is its parent and `hub` unused.
struct FamilyCall {
  Family family;
  int32_t L;
  int32_t armed;
  int32_t hub;
  int32_t firstDamage;  // the three damage states from here, kNone for none
  bool withBranch;
  // A throw: the other variant's armed node its throws end in, and the
  // preparation states it passes.
  int32_t other = kNone;
  int32_t up = kNone;
  int32_t upLoop = kNone;
  int32_t prepare = kNone;
  int32_t prepareLoop = kNone;
};

struct TableRows {
  std::span<const StateRow> states;
  std::span<const RouteRow> stateRoutes;  // the routes of the states built directly
  std::span<const FamilyCall> families;
  std::span<const RouteRow> routes;        // added after the families
  // A table made of another without some of its states: these rows are
  // left out, with every route that names them, and rows of the same id
  // stand in for the other table's.
  std::span<const int32_t> leftOut = {};
  std::span<const StateRow> changedStates = {};
};

// The rows as the tables write them.
namespace make {

inline constexpr StateRow Node(int32_t id, int32_t defaultNext, uint8_t flags) {
  return {id, StateClass::kNode, defaultNext, kNone, kNone, flags};
}
inline constexpr StateRow Sub(int32_t id, int32_t next, uint8_t flags = 0) {
  return {id, StateClass::kSub, next, kNone, kNone, flags};
}
inline constexpr StateRow Loop(int32_t id, int32_t next) { return {id, StateClass::kLoopedSub, next, kNone, kNone, 0}; }
inline constexpr StateRow Pair(int32_t id, int32_t next, int32_t partner, uint8_t flags = 0) {
  return {id, StateClass::kPair, next, partner, kNone, flags};
}
inline constexpr StateRow AltPair(int32_t id, int32_t next, int32_t partner, uint8_t flags) {
  return {id, StateClass::kAltPair, next, partner, kNone, flags};
}
inline constexpr StateRow Full(int32_t id) { return {id, StateClass::kFull, kNone, kNone, kNone, 0}; }
// Targets first to last -> next.
inline constexpr RouteRow To(int32_t from, int32_t first, int32_t last, int32_t next) {
  return {from, first, last, next, false, 1, 0};
}
inline constexpr RouteRow Via(int32_t from, int32_t target, int32_t next) { return {from, target, target, next, true, 1, 0}; }
inline constexpr RouteRow ViaAll(int32_t from, int32_t first, int32_t last, int32_t next) {
  return {from, first, last, next, true, 1, 0};
}
inline constexpr RouteRow Default(int32_t from, int32_t next) { return {from, kDefault, kDefault, next, false, 1, 0}; }
inline constexpr FamilyCall Triple(int32_t L, int32_t parent) { return {Family::kActionTriple, L, parent, kNone, kNone, true}; }
inline constexpr FamilyCall Fire(int32_t L, int32_t armed, int32_t hub, int32_t damage) {
  return {Family::kFire, L, armed, hub, damage, true};
}
inline constexpr FamilyCall Of(Family family, int32_t L, int32_t armed, int32_t hub) {
  return {family, L, armed, hub, kNone, false};
}
// A fire family without branch.
inline constexpr FamilyCall FireNoBranch(int32_t L, int32_t armed, int32_t hub, int32_t damage) {
  return {Family::kFire, L, armed, hub, damage, false};
}
inline constexpr FamilyCall TripleNoBranch(int32_t L, int32_t parent) {
  return {Family::kActionTriple, L, parent, kNone, kNone, false};
}
inline constexpr FamilyCall Throw(int32_t L, int32_t armed, int32_t other, int32_t up, int32_t upLoop,
                                  int32_t prepare, int32_t prepareLoop, int32_t hub) {
  return {Family::kThrow, L, armed, hub, kNone, false, other, up, upLoop, prepare, prepareLoop};
}
// A melee family of the armed node 1 and hub 12, by its begin id.
inline constexpr FamilyCall Melee(Family family, int32_t begin = kNone) { return {family, begin, 1, 12, kNone, false}; }

// A row whose state takes `branch` when its owner asks for it.
inline constexpr StateRow Branch(StateRow row, int32_t branch) {
  row.branch = branch;
  return row;
}

inline constexpr uint8_t kShort = kShortcut;

}  // namespace make

// Builds the table's states into `table` (which owns them) and links them.
void Build(StateTable& table, const TableRows& rows);

// The bow's table, and the Sharps rifle's made from it.
TableRows BowRows();
TableRows SharpsRows();
// The gun's states and the routes it adds after its families, which the
// melee gun's table shares.
std::span<const StateRow> GunStates();
std::span<const RouteRow> GunStateRoutes();
std::span<const RouteRow> GunRoutes();

}  // namespace hand_table
