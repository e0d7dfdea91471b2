#pragma once
// The base of the HUD tips (objectives and logs tips): a line of text that
// tells the player something changed and which key opens it. Each tip reads
// its state from the level module every frame and blinks its text when the
// state changes; the layouts name the tips, the engine never makes one itself.

#include <string>

#include "race/HUD/HUDComponent.h"

class BrimelModule;

class HUDTip : public HUDComponent {
 public:
  static constexpr int kClassId = 0x220F2;
  static constexpr uint32_t kClassOption = 2;
  static constexpr const char* kTextName = "ID_TEXT";
  static CRTTIAbstract<HUDTip> s_RTTI;
  static void RegisterFields() { s_RTTI.SetFlags(kClassOption); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  // The text's "Hide" frame; a layout without it hides the tip at once.
  void Hide() override;
  // The text's "Blink" frame; a layout without it shows the text instead.
  virtual void Blink();
  // The text's "Show" frame.
  void Show() override;
  // The key bound to the action; unbound actions first get free keys, and
  // the text stays empty when the action is still unbound.
  virtual void GetActionKeyText(std::wstring& out, int action, bool ignored) const;
  virtual void ShowTip(int state);

  // The tip reads its state every frame, hidden or not: a hidden tip is
  // the one that has to come up.
  bool HearsPostUpdate() const override { return true; }
  void OnPostUpdate() override { UpdateTip(); }
  void Refresh() override { UpdateTip(); }
  virtual void UpdateTip();

  int GetTipState() const { return m_TipState; }
  IUIText* GetText() const { return m_Text; }

 protected:
  // The state the level module holds for this tip; -1 without a module.
  virtual int ReadTipState(const BrimelModule& module) const = 0;
  virtual int GetKeyAction() const = 0;
  // The text key of state 1 (with the key text as its argument) and of
  // state 2 (empty: the text stays as it was).
  virtual const char* GetPressKeyText() const = 0;
  virtual const char* GetUpdatedText() const { return ""; }

 private:
  // Plays the text's named frame; false when the text has no such frame.
  bool PlayTextFrame(const char* frame);

  int m_TipState = 0;
  IUIText* m_Text = nullptr;
  float m_TextOpacity = 1.0f;
};
