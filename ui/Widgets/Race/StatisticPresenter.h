#pragma once
// A text that steps through the player's statistics, one every two seconds,
// while the statistics manager exists.

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_element.h"

class StatisticPresenter : public IUIText {
 public:
  static CRTTIGameScript<StatisticPresenter> s_RTTI;
  static constexpr int kClassId = 0x280B5;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr float kStepSeconds = 2.0f;
  static constexpr int kLastIndex = 28;

  void OnInit() override;
  void OnActivateOnModule() override;
  void OnPostUpdate() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  // The next statistic with a name; a table of nameless statistics is tried
  // once round and then left alone.
  void ShowNextStatistic();

  int GetStatisticIndex() const { return m_nIndex; }

 private:
  int m_nIndex = 0;
  float m_fTimer = 0.0f;
};
