#pragma once
// The hand of a bow: showing and hiding, reloading, one fire chain and one
// run dry, in both variants.

#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"

class PlayerBowStateMashine : public PlayerStateMashine {
 public:
  PlayerBowStateMashine();
  ~PlayerBowStateMashine() override;
  int32_t GetKind() const override { return 4; }

  // The first machine of the class builds the table, the last one frees it.
  static void BuildTable();
  static void ReleaseTable();
  static int32_t GetInstanceCount();
  static const StateTable& GetClassTable();

 protected:
  const StateTable& GetTable() const override { return GetClassTable(); }
};
