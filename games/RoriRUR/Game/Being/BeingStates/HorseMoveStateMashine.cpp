#include "games/RoriRUR/Game/Being/BeingStates/HorseMoveStateMashine.h"

namespace {

// Left behind at exit on purpose, as the other machines' tables: a store destroyed
// at exit may still free its machines after every other static is gone.
struct HorseMoveClass {
  StateTable table;
  int32_t instances = 0;
};

HorseMoveClass& HorseMoves() {
  static HorseMoveClass* moves = new HorseMoveClass;
  return *moves;
}

}  // namespace

HorseMoveStateMashine::HorseMoveStateMashine() { BuildTable(*this, true); }

HorseMoveStateMashine::~HorseMoveStateMashine() { ReleaseTable(GetStateTable(), GetInstanceCount()); }

StateTable& HorseMoveStateMashine::GetStateTable() const { return HorseMoves().table; }

int32_t& HorseMoveStateMashine::GetInstanceCount() const { return HorseMoves().instances; }
