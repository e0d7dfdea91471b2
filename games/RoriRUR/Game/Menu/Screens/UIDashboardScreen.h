#pragma once
// The base of the profile dashboard's screens (sign-in, profiles, messages
// and the like): it takes input while it moves, goes back by "B_Back",
// Escape or the pad's back key, and reports its moves and its dialogs'
// answers to the dashboard module.

#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMenuScreen.h"

class IDashboardScreenHost;

class UIDashboardScreen : public UIMenuScreen {
 public:
  static constexpr int kClassId = 0x22098;
  static CRTTIGameScript<UIDashboardScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  UIDashboardScreen();

  using UIMenuScreen::Show;
  void OnCreate() override;
  void OnInit() override;
  void Show(void* data) override;
  bool CanProcessMessage() const override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnKeyEscape() override { GoBack(); }
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnTransOutStart() override;
  void OnTransOutEnd() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogCancel(int typeCode, MenuYesNoDialog* dialog) override;

  virtual void OnBackKey() { GoBack(); }
  virtual void GoBack() { PopDashboardScreen(-1, nullptr); }
  virtual void PushDashboardScreen(int id, void* data);
  virtual void PopDashboardScreen(int target, void* data);
  // Back to the page of that role (-1: the previous one) with the data.
  void BackToScreen(int id, void* data) { PopDashboardScreen(id, data); }
  // A pop of the dashboard's back stack may end here.
  virtual bool CanReturnTo() const { return true; }
  virtual void OnSignInChanged() {}
  // False: a sign-out pops the dashboard back to its main screen.
  virtual bool StaysOnSignOut() const { return false; }
  // The screen's hint buttons in order; null places are kept.
  virtual void GetHintButtons(std::vector<UIButton*>& list) { (void)list; }
  virtual void OnHintButtonsLaidOut(const std::vector<UIButton*>& list) { (void)list; }
  virtual void LayoutHintButtons();

  IUIElement* m_pBackButton = nullptr;

 protected:
  IDashboardScreenHost* GetDashboardHost() const;
};
