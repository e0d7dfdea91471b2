/*
 * Gives the QX machines on foot one movement table, made from the base states and routes plus the
 * rows changed and added here. The first machine constructed has MoveTableBuilder fill the table,
 * and later ones only raise the count. Destructors lower it again, and the last one clears the
 * table. Table and count sit in one static object that the virtual getters hand out.
 */
#include "games/RoriRUR/Game/Being/BeingStates/PlayerMoveStateMashineQX.h"

#include "foundation/Assert.h"
#include "games/RoriRUR/Game/Being/BeingStates/MoveStateTable.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStates.h"

namespace move_table {
namespace {

constexpr StateRow FullQX(int32_t id) { return {id, StateClass::kFull, kNone, 0, 0, Escapes::kDeath}; }
constexpr RouteRow NodeRouteQX(int32_t from, int32_t target, int32_t next) { return {from, target, next, false, 1, 0}; }

// clang-format off
constexpr StateRow kChangedStatesQX[] = {
    {18, StateClass::kLoopedSub, 0, 0, 0, Escapes::kNone},          // RotateRightLoop: blend mode 0, no shortcut
    {21, StateClass::kLoopedSub, 0, 0, 0, Escapes::kNone},          // RotateLeftLoop: blend mode 0, no shortcut
};
// Columns are from, target, next: a machine in 57 heading for 61 goes to 58 first, and one heading
// for 65 goes to 62.
constexpr RouteRow kChangedRoutesQX[] = {
    NodeRouteQX(57, 61, 58), NodeRouteQX(57, 65, 62), NodeRouteQX(57, 69, 66),  // the end through the begin
};
// Lying down, with the death escapes only.
constexpr StateRow kAddedStatesQX[] = {
    FullQX(194),                                                    // LayDownBeg
    FullQX(195),                                                    // LayDownLoop
    FullQX(196),                                                    // LayDownEnd
};
// The kDefault rows chain 194 to 195 to 196 and back to 0. The other rows enter from 0, 11 or 12:
// with 195 as target, the next state is 194, so the begin is not skipped.
constexpr RouteRow kAddedRoutesQX[] = {
    {194, kDefault, 195, false, 1, 0},
    {195, kDefault, 196, false, 1, 0},
    {196, kDefault, 0, false, 1, 0},
    NodeRouteQX(0, 195, 194),
    {11, 195, 194, true, 1, 0},
    {12, 195, 194, true, 1, 0},
};
// clang-format on

struct PlayerMoveClassQX {
  StateTable table;
  int32_t instances = 0;
};

// Left behind at exit on purpose, as the other machines' tables.
PlayerMoveClassQX& PlayerMovesQX() {
  static PlayerMoveClassQX* moves = new PlayerMoveClassQX;
  return *moves;
}

}  // namespace
}  // namespace move_table

void MoveStateMashineQX::AddState(PlayerState* cState) {
  ZX_ASSERT(cState != NULL);
  if (cState == NULL) return;
  // The table takes ownership either way: a state whose id is already present is refused, yet kept
  // aside and deleted by Clear, so it must not be deleted here.
  const bool bAdded = GetStateTable().Insert(cState);
  ZX_ASSERT(bAdded);
}

PlayerMoveStateMashineQX::PlayerMoveStateMashineQX() { BuildTable(*this); }

PlayerMoveStateMashineQX::~PlayerMoveStateMashineQX() { ReleaseTable(GetStateTable(), GetInstanceCount()); }

StateTable& PlayerMoveStateMashineQX::GetStateTable() const { return move_table::PlayerMovesQX().table; }

int32_t& PlayerMoveStateMashineQX::GetInstanceCount() const { return move_table::PlayerMovesQX().instances; }

void PlayerMoveStateMashineQX::BuildTable(PlayerMoveStateMashineQX& machine) {
  if (!RetainTable(machine.GetInstanceCount())) return;
  MoveTableBuilder::Build(machine, {move_table::BaseStates(), move_table::BaseRoutes(), move_table::kChangedStatesQX,
                                    move_table::kChangedRoutesQX, move_table::kAddedStatesQX,
                                    move_table::kAddedRoutesQX});
}
