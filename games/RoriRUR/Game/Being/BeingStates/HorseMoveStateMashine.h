#pragma once
// The horse's body: the player's movement graph with the horse's own jump
// ending.

#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"

class HorseMoveStateMashine : public MoveStateMashine {
 public:
  HorseMoveStateMashine();
  ~HorseMoveStateMashine() override;
  int32_t GetKind() const override { return 1; }
  StateTable& GetStateTable() const override;
  int32_t& GetInstanceCount() const override;
};
