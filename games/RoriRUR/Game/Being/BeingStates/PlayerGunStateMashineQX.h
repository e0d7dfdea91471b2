#pragma once
// The hand of a gun in close combat: the gun's hand without branches on
// its reload and fire, with melee hits that chain into combos and break
// off, hit reactions, the clinch, the finisher from behind, blocking, being
// bitten, throwing the weapon, and carrying and taking objects. It reports
// itself as a gun's hand.

#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"

class PlayerGunStateMashineQX : public PlayerStateMashine {
 public:
  PlayerGunStateMashineQX();
  ~PlayerGunStateMashineQX() override;
  int32_t GetKind() const override { return 3; }

  // The first machine of the class builds the table, the last one frees it.
  static void BuildTable();
  static void ReleaseTable();
  static int32_t GetInstanceCount();
  static const StateTable& GetClassTable();

 protected:
  const StateTable& GetTable() const override { return GetClassTable(); }
};
