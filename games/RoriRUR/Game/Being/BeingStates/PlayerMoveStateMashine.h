#pragma once
// The body of a being on foot: standing, the four gaits in four directions,
// steps, jumps, kicks, braking, idles, death, shelves and climbing.

#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"

class PlayerMoveStateMashine : public MoveStateMashine {
 public:
  PlayerMoveStateMashine();
  ~PlayerMoveStateMashine() override;
  int32_t GetKind() const override { return 0; }
  StateTable& GetStateTable() const override;
  int32_t& GetInstanceCount() const override;
};
