#include "games/RoriRUR/Game/Being/BeingStates/PlayerMoveStateMashine.h"

#include "foundation/Assert.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStates.h"

namespace {

// Left behind at exit on purpose, as the hand machine's: a store destroyed
// at exit may still free its machines after every other static is gone.
struct PlayerMoveClass {
  StateTable table;
  int32_t instances = 0;
};

PlayerMoveClass& PlayerMoves() {
  static PlayerMoveClass* moves = new PlayerMoveClass;
  return *moves;
}

}  // namespace

PlayerMoveStateMashine::PlayerMoveStateMashine() { BuildTable(*this, false); }

PlayerMoveStateMashine::~PlayerMoveStateMashine() { ReleaseTable(GetStateTable(), GetInstanceCount()); }

StateTable& PlayerMoveStateMashine::GetStateTable() const { return PlayerMoves().table; }

int32_t& PlayerMoveStateMashine::GetInstanceCount() const { return PlayerMoves().instances; }

// The movement builders' insertion; its reports name this file.
void MoveStateMashine::AddState(PlayerState* cState) {
  ZX_ASSERT(cState != NULL);
  if (cState == NULL) return;
  const bool bAdded = GetStateTable().Insert(cState);
  ZX_ASSERT(bAdded);
}
