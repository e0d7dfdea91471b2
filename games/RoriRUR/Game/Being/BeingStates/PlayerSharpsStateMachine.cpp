#include "games/RoriRUR/Game/Being/BeingStates/PlayerSharpsStateMachine.h"

#include "games/RoriRUR/Game/Being/BeingStates/HandStateTable.h"

// The table is the bow's with its own rows (PlayerBowStateMashine.cpp).
using hand_table::SharpsRows;

namespace {

// Left behind at exit on purpose, as the other machines' tables: a store
// destroyed at exit may still free its machines after every other static.
struct SharpsHandsClass {
  StateTable table;
  int32_t instances = 0;
};

SharpsHandsClass& SharpsHands() {
  static SharpsHandsClass* hands = new SharpsHandsClass;
  return *hands;
}

}  // namespace

PlayerSharpsStateMachine::PlayerSharpsStateMachine() { BuildTable(); }

PlayerSharpsStateMachine::~PlayerSharpsStateMachine() { ReleaseTable(); }

void PlayerSharpsStateMachine::BuildTable() {
  SharpsHandsClass& hands = SharpsHands();
  if (RetainTable(hands.instances)) hand_table::Build(hands.table, SharpsRows());
}

void PlayerSharpsStateMachine::ReleaseTable() {
  SharpsHandsClass& hands = SharpsHands();
  PlayerStateMashine::ReleaseTable(hands.table, hands.instances);
}

int32_t PlayerSharpsStateMachine::GetInstanceCount() { return SharpsHands().instances; }

const StateTable& PlayerSharpsStateMachine::GetClassTable() { return SharpsHands().table; }
