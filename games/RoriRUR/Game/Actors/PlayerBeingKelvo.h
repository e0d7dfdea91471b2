#pragma once
// The race game's per-player being: the armed pawn the network object
// manager makes for each player slot. It takes no input and replicates
// nothing. The developers' god mode makes it invulnerable: damage while
// the value is at least kInvulnerableFrom leaves its health alone.

#include <string>

#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"

class PlayerBeingKelvo : public PawnArmed, public IPawnSurveyValue {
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

  static constexpr float kInvulnerableFrom = 1000.0f;
  void SetSurveyValue(float value) override { m_Invulnerability = value; }
  float GetSurveyValue() const override { return m_Invulnerability; }
  bool IsInvulnerable() const { return m_Invulnerability >= kInvulnerableFrom; }

  using PawnArmed::ApplyDamage;
  void ApplyDamage(float amount) override;
  float ApplyDamage(float amount, int type, int element, IGSObject* attacker) override;
  void DescribeState(std::string& out) override;

 private:
  float m_Invulnerability = 0.0f;
};
