#pragma once
// The network HUD's connection display for developers: a blinking problem
// notice and the averaged latency. It does nothing at all unless the debug
// configuration asks for the network's debug information.

#include "race/HUD/HUDComponent.h"

class IUIText;

class HUDNetConnectionProblems : public HUDComponent {
 public:
  static constexpr int kClassId = 139483;
  static constexpr int kHudIndex = 31;
  static constexpr float kLatencyRefresh = 0.25f;
  static CRTTIGameScript<HUDNetConnectionProblems> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDNetConnectionProblems() { SetHudComponentIndex(kHudIndex); }
  void OnInit() override;
  void OnPostUpdate() override { UpdateLatency(); }

  // In slot order.
  void ShowComponent() override;
  virtual void SetStatus(int status, bool force);
  virtual void UpdateLatency();
  virtual void ShowProblem();
  virtual void BlinkProblem();
  virtual void HideProblem();

  int GetStatus() const { return m_Status; }

 private:
  static bool Enabled();
  IUIText* m_Problem = nullptr;
  IUIText* m_Latency = nullptr;
  IUIElement* m_Animated = nullptr;
  int m_Status = 0;
  float m_LastRefresh = 0.0f;
  double m_LatencySum = 0.0;
  int m_Samples = 0;
};
