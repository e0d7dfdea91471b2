#pragma once
// The developers' break menu of a story level's stages: each custom level
// action the level lists is a row, and invoking one runs its actions over
// the level and closes the menu (the level's clock goes on from there).

#include "games/RoriRUR/Game/Menu/InGame/MenuBreakGameBase.h"

class IUIText;
class UIButton;
class UIListBox;

class MenuActions : public MenuBreakGameBase {
 public:
  static constexpr int kClassId = 0x2201E;
  static constexpr int kCloseAction = 39;
  static constexpr float kInfoSeconds = 1.5f;
  static constexpr float kCheatMenuDelay = 0.3f;
  static CRTTIGameScript<MenuActions> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuActions();

  void OnInit() override;
  using MenuBreakGameBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;

  virtual void FillActions();
  virtual void UpdateInvokeButton();
  // "OnAction": runs the chosen row's actions and closes the menu.
  virtual void OnAction();
  virtual void ShowInfo();
  // "HideInfo".
  virtual void HideInfo();

  UIListBox* GetActionsList() const { return m_ActionsList; }
  UIButton* GetInvokeButton() const { return m_InvokeButton; }
  IUIText* GetInfoText() const { return m_InfoText; }

 private:
  void ScheduleAction();

  UIListBox* m_ActionsList = nullptr;
  UIButton* m_InvokeButton = nullptr;
  IUIText* m_InfoText = nullptr;
};
