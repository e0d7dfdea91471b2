#pragma once
// The QX body of a being on foot: the player's movement graph with lying
// down, the rotations that take no shortcut and the climb that always
// begins at the hang.

#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"

class MoveStateMashineQX : public MoveStateMashine {
 protected:
  MoveStateMashineQX() = default;
  void AddState(PlayerState* cState) override;
};

class PlayerMoveStateMashineQX : public MoveStateMashineQX {
 public:
  PlayerMoveStateMashineQX();
  ~PlayerMoveStateMashineQX() override;
  int32_t GetKind() const override { return 8; }
  StateTable& GetStateTable() const override;
  int32_t& GetInstanceCount() const override;

  static void BuildTable(PlayerMoveStateMashineQX& machine);
};
