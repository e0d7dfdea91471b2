#pragma once
// The dashboard's agreement page: the online service's terms in a list of
// lines; "Accept" opens once the end of the text has been in view. It goes
// back to the page that opened it with that page's mode plus 1 (accepted) or
// 2 (declined).

#include <memory>

#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"

class UIButton;
class UIDataInt;
class UIListBox;

class MenuDashboardAgreement : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x220A0;
  static constexpr const char* kLineTemplate = "ButtonDummy_Agrement";
  static constexpr float kUpdateSeconds = 0.1f;
  static CRTTIGameScript<MenuDashboardAgreement> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~MenuDashboardAgreement() override;

  using UIDashboardScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnHide() override;
  void HideScreen(bool immediate) override;
  IUIElementControl* GetDefaultFocusElement() const override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnFocusSetChild(IUIElementControl* child) override;
  void OnTransInStart() override;
  void UpdateButtons();

  bool IsAcceptUnlocked() const { return m_bAcceptUnlocked; }
  int GetMode() const { return m_nMode; }

 private:
  void FillText();
  void Answer(int bit);

  UIListBox* m_pAgreement = nullptr;
  UIButton* m_pAccept = nullptr;
  UIButton* m_pDecline = nullptr;
  int m_nMode = 0;
  bool m_bAcceptUnlocked = false;
  // The answer handed back; the page it goes to only reads it.
  std::unique_ptr<UIDataInt> m_pAnswer;
};
