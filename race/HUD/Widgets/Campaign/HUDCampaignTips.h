#pragma once
// The story HUD's tips and objective window: the objectives tip ("press the
// key to show the objectives", "objectives updated"), the logs tip and the
// window that shows the objective the level module has just announced.

#include <string>

#include "race/HUD/HUDTip.h"

class UIInfoWindow;

class HUDTipObjectives : public HUDTip {
 public:
  static constexpr int kClassId = 0x220F4;
  static constexpr int kShowObjectivesAction = 33;
  static CRTTIGameScript<HUDTipObjectives> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

 protected:
  int ReadTipState(const BrimelModule& module) const override;
  int GetKeyAction() const override { return kShowObjectivesAction; }
  const char* GetPressKeyText() const override { return "&PressXKeyToShowObjectives&"; }
  const char* GetUpdatedText() const override { return "&ObjectivesUpdated&"; }
};

class HUDTipLogs : public HUDTip {
 public:
  static constexpr int kClassId = 0x220F3;
  static constexpr int kShowLogsAction = 34;
  static CRTTIGameScript<HUDTipLogs> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

 protected:
  int ReadTipState(const BrimelModule& module) const override;
  int GetKeyAction() const override { return kShowLogsAction; }
  const char* GetPressKeyText() const override { return "&PressXToShowLogs&"; }
};

class HUDObjective : public HUDComponent {
 public:
  static constexpr int kClassId = 0x220E4;
  static CRTTIGameScript<HUDObjective> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  // The objective's text in the window, centred and shown.
  virtual void ShowText(const std::string& textKey);
  virtual void HideWindow();
  virtual void SetOverrideText(const std::string& text) { m_OverrideText = text; }
  virtual void ClearOverrideText() { m_OverrideText.clear(); }
  void Reset() override { HideWindow(); }
  // Follows the level module's announced objective every frame, hidden or
  // not: a new one is shown, none hides the window.
  bool HearsPostUpdate() const override { return true; }
  void OnPostUpdate() override { UpdateWindow(); }
  void Refresh() override { UpdateWindow(); }
  virtual void UpdateWindow();

  UIInfoWindow* GetWindow() const { return m_Window; }
  const std::string& GetShownKey() const { return m_ShownKey; }
  const std::string& GetOverrideText() const { return m_OverrideText; }

 private:
  UIInfoWindow* m_Window = nullptr;
  IUIText* m_Title = nullptr;
  IUIText* m_Info = nullptr;
  float m_WindowOpacity = 1.0f;
  float m_InfoWidth = 0.0f;
  std::string m_OverrideText;
  std::string m_ShownKey;
};
