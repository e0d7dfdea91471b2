#pragma once
// The race game's per-player being: the armed pawn the network object
// manager makes for each player slot. It takes no input and replicates
// nothing; everything else it inherits unchanged.

#include "games/RoriRUR/Game/Actors/PawnArmed.h"

class PlayerBeingKelvo : public PawnArmed {
 public:
  static constexpr int kClassId = 0x28011;
  // Bit of the class record's flag word the fields callback sets.
  static constexpr uint32_t kClassRecordFlag = 0x10;

  static CRTTIGameScript<PlayerBeingKelvo> s_RTTI;
  static void RegisterFields();

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnReplicatePrepare() {}
  void OnReplicateResolve() {}
  bool OnInputKey(int key, bool pressed) override { return (void)key, (void)pressed, false; }
  IGSObject* GetPlayerInterface() const override { return nullptr; }
};
