#pragma once
// The hand of the Sharps rifle: the bow's hand without the bow's two steps
// between showing and hiding.

#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"

class PlayerSharpsStateMachine : public PlayerStateMashine {
 public:
  PlayerSharpsStateMachine();
  ~PlayerSharpsStateMachine() override;
  int32_t GetKind() const override { return 9; }

  // The first machine of the class builds the table, the last one frees it.
  static void BuildTable();
  static void ReleaseTable();
  static int32_t GetInstanceCount();
  static const StateTable& GetClassTable();

 protected:
  const StateTable& GetTable() const override { return GetClassTable(); }
};
