#pragma once
// An invisible stand-in for cover: the fight-node generator keeps a stock
// of them at level start to mark cover where a node is handed out on open
// ground. It takes no part in traces or collisions and draws nothing; only
// the AI's own line tests ask whether what they met is one.

#include "games/RoriRUR/Game/Object/ModelObject.h"

class HideoutDummy : public ModelObject {
 public:
  static constexpr int kClassId = 140647;
  // The engine's control bits a dummy never carries (collision and traces
  // among them), and the two it always does.
  static constexpr uint32_t kClearedControlFlags = 1426845737u;
  static constexpr uint32_t kSetControlFlags = 1048580u;
  static CRTTIGameScript<HideoutDummy> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
};
