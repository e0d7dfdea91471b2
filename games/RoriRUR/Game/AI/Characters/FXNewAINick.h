#pragma once
// The debug label floating over an AI character: what its brain is doing
// (the scenario's short name) and how it stands. It shows only while its
// character's nick flag is up, which the AI debug menu's nick switch sets.

#include "games/RoriRUR/Game/World/FXPlayer.h"

class NewAI;

class FXNewAINick : public FXPlayerNick {
 public:
  static constexpr int kClassId = 140353;
  static constexpr float kRaise = 20.0f;
  static CRTTIGameScript<FXNewAINick> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  FXNewAINick();

  bool ShouldBeShown() override;
  void PeriodicUpdate() override;
  void UpdatePosition() override;
  void DescribeState(std::string& out) override;

  void SetNickOwner(NewAI* owner, bool style);
  NewAI* GetNickOwner() const;
  // The label's text as its owner stands now.
  std::wstring BuildText() const;

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 private:
  bool m_Style = false;
};
