#pragma once
// The movement graphs written as data: a row per state, a row per route.
// The player's, the horse's and the QX table are one base table with a few
// rows replaced or added, so the tables read row by row against the design
// and each difference stands on its own line.

#include <cstdint>
#include <span>

class MoveStateMashine;

namespace move_table {

enum class StateClass : uint8_t { kNode, kMoveNode, kSub, kLoopedSub, kFull };

enum StateFlag : uint8_t { kLooped = 1, kDirect = 2, kShortcut = 4 };

// The routes every full state has for leaving at once: death, and the
// shelf and climbing hubs.
enum class Escapes : uint8_t { kNone, kDeath, kDeathAndShelves, kAll };

inline constexpr int32_t kNone = -1;
// The target of a full state's default route.
inline constexpr int32_t kDefault = -2;

struct StateRow {
  int32_t id;
  StateClass cls;
  // The next state of a sub state, the hub of a move, the default next of a
  // node; kNone for none (a full state's comes with its default route).
  int32_t link;
  uint8_t flags;
  int32_t blendMode;
  Escapes escapes;
};

// A node's route uses only target and next.
struct RouteRow {
  int32_t from;
  int32_t target;  // kDefault: the full state's default route
  int32_t next;
  bool interruptible;
  int32_t exitMode;
  int32_t entryMode;
};

// A table: its rows, then the rows that replace base rows of the same id
// (states) or the same from and target (routes), then the rows it adds.
struct TableRows {
  std::span<const StateRow> states;
  std::span<const RouteRow> routes;
  std::span<const StateRow> changedStates;
  std::span<const RouteRow> changedRoutes;
  std::span<const StateRow> addedStates;
  std::span<const RouteRow> addedRoutes;
};

// The player's table of 87 states, shared by every movement table.
std::span<const StateRow> BaseStates();
std::span<const RouteRow> BaseRoutes();

}  // namespace move_table

// Makes the states of a table, adds them through the machine's own
// AddState and links them.
struct MoveTableBuilder {
  static void Build(MoveStateMashine& machine, const move_table::TableRows& rows);
};
