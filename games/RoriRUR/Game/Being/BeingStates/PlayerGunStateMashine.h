#pragma once
// The hand of a gun: showing and hiding it, reloading and unloading, two
// groups of fire modes, running dry, dragging, hits, damage and the wall,
// each armed action in both variants, switched through "Start".

#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"

class PlayerGunStateMashine : public PlayerStateMashine {
 public:
  PlayerGunStateMashine();
  ~PlayerGunStateMashine() override;
  int32_t GetKind() const override { return 3; }

  // The first machine of the class builds the table, the last one frees it.
  static void BuildTable();
  static void ReleaseTable();
  static int32_t GetInstanceCount();
  static const StateTable& GetClassTable();

 protected:
  const StateTable& GetTable() const override { return GetClassTable(); }
};
