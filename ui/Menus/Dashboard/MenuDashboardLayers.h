#pragma once
// The dashboard's layers that take no part in its page flow: the background
// behind the pages, the player's own page and the message box's backdrop,
// the notification strip (one panel over the menus, one over the race), and
// the "saving, do not switch off" drum in the screen's corner.

#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"

class IUIHtml;
class IUIImage;
class IUIText;

class MenuDashboardBackground : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x2209A;
  // A timeline that never reaches its end frame still lets the dashboard close.
  static constexpr float kForcedTransOutEndSeconds = 0.3f;
  static CRTTIGameScript<MenuDashboardBackground> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuDashboardBackground();
  using UIDashboardScreen::Show;
  void Show(void* data) override;
  void OnTransOutStart() override;
  void OnHide() override;
  // Called again by the module whenever what stands behind the pages changes.
  virtual void UpdateContent() {}
};

class MenuDashboardMyProfile : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x220A1;
  static CRTTIGameScript<MenuDashboardMyProfile> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// The dialog the dashboard opens stands on this layer, which draws its backdrop.
class MenuDashboardMsgBox : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x220A9;
  static CRTTIGameScript<MenuDashboardMsgBox> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class MenuDashboardNotification : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x220AA;
  static constexpr float kVisibilityPeriod = 0.2f;
  static constexpr float kBorderX = 15.0f, kBorderY = 10.0f;
  static CRTTIGameScript<MenuDashboardNotification> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  struct Panel {
    IUIElement* group = nullptr;
    IUIHtml* html = nullptr;
    IUIText* text = nullptr;
    IUIImage* background = nullptr;
  };

  void OnInit() override;
  using UIDashboardScreen::Show;
  void Show(void* data) override;
  void OnHide() override;
  // Script method "UpdateVisibility": the menu panel while the menu runs,
  // the in-race one otherwise.
  virtual void UpdateVisibility();

  const Panel& GetMainPanel() const { return m_Main; }
  const Panel& GetInGamePanel() const { return m_InGame; }

 private:
  Panel BindPanel(const char* name);
  Panel m_Main;
  Panel m_InGame;
};

class UIDashboardSaveNotificationScreen : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x22099;
  static constexpr const char* kSavingKey = "&X_SavingProfileWarning&";
  static CRTTIGameScript<UIDashboardSaveNotificationScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  using UIDashboardScreen::Show;
  void Show(void* data) override;
  // The saving text where the layout has room for it: the top group first.
  virtual void UpdateTexts();

 private:
  IUIElement* m_pDrumGroup = nullptr;
  IUIText* m_pDrumText = nullptr;
  IUIElement* m_pTopGroup = nullptr;
  IUIText* m_pTopText = nullptr;
};

extern const CRTTIVoidMethod g_MenuDashboardNotificationUpdateVisibilityMethod;
