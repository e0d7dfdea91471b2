#pragma once
// A bar showing a value between 0 and a maximum: its child timeline
// "Progress" spans 100 time units from empty to full, and the bar stands it
// at the value's share of them.

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class UIProgressBar : public IUIElementControl {
 public:
  static constexpr int kClassId = 0x2006D;
  static CRTTIGameScript<UIProgressBar> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;

  virtual void Setup(void* data, int maximum);
  // The value is not clamped to a new maximum.
  virtual void SetMaximum(int maximum);
  virtual void SetValue(int value);
  virtual void UpdateProgress();

  void* GetData() const { return m_pData; }
  int GetMaximum() const { return m_nMaximum; }
  int GetValue() const { return m_nValue; }
  IUIElement* GetProgressElement() const { return m_pProgress; }

 private:
  void* m_pData = nullptr;
  int m_nMaximum = 100;
  int m_nValue = 0;
  IUIElement* m_pProgress = nullptr;
};
