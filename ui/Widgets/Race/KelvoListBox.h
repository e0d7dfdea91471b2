#pragma once
// The race menus' lists. KelvoListBox holds option rows that come in one
// after another, each over a random tyre-track picture; KelvoTextListBox is
// a panel of text rows that only scrolls and never moves a selection.

#include "ui/Widgets/Lists/UIListBoxExcludable.h"

class UIOptionTextSelect;

class KelvoListBox : public UIListBoxExcludable {
 public:
  static CRTTIGameScript<KelvoListBox> s_RTTI;
  static constexpr int kClassId = 0x280B7;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The stagger of the rows' trans-in.
  static constexpr float kTransInPeriod = 0.05f;

  void SetListMode(int mode) override;
  void SetItemsLocked(IUIElement* element, bool locked) override;
  void StartItemsAnimation() override;
  void StopItemsAnimation(bool keepFrame) override;
  void LayoutItems() override;
  int IncludeItem(UIButton* element, int mode, int position) override;
  virtual void ShowWithItemsHidden();
  virtual void UpdateRowShading();
  virtual void HideRowVisuals();
  // One step of the staggered trans-in; the engine calls it every period.
  virtual void NextTransInElementClbk();

  int GetNextTransInIndex() const { return m_NextTransInIndex; }

 protected:
  UIOptionTextSelect* OptionRow(int index) const;

 private:
  int m_NextTransInIndex = -1;
};

class KelvoTextListBox : public UIListBoxExcludable {
 public:
  static CRTTIGameScript<KelvoTextListBox> s_RTTI;
  static constexpr int kClassId = 0x280B8;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  bool SelectNext() override;
  bool SelectPrevious() override;
  bool SelectPageUp() override;
  bool SelectPageDown() override;
  // The base thumb update ends here too, so focus follows every change.
  void UpdateScrollBarVisibility() override;
};
