#pragma once
// The hand of the lasso: the gun's layout with throws prepared in two
// steps that each end in the other variant, drags that change into each
// other, and a variant switch that shows the lasso again.

#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"

class PlayerLassoStateMachine : public PlayerStateMashine {
 public:
  PlayerLassoStateMachine();
  ~PlayerLassoStateMachine() override;
  int32_t GetKind() const override { return 7; }

  // The first machine of the class builds the table, the last one frees it.
  static void BuildTable();
  static void ReleaseTable();
  static int32_t GetInstanceCount();
  static const StateTable& GetClassTable();

 protected:
  const StateTable& GetTable() const override { return GetClassTable(); }
};
