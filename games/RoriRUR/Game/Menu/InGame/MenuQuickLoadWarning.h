#pragma once
// The question a quick load asks over the paused level before it throws the
// running level away, and the plain screen a level's map layout stands on.

#include "games/RoriRUR/Game/Menu/Screens/UIMenuScreen.h"
#include "ui/Menus/MenuInGame.h"

class MenuQuickLoadWarning : public MenuInGameBase {
 public:
  static constexpr int kClassId = 0x2207C;
  static CRTTIGameScript<MenuQuickLoadWarning> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDialogCode = -1;
  // The video-mode confirmation's code: a "No" to it takes the mode back.
  static constexpr int kVideoModeDialogCode = 27;

  using MenuInGameBase::Show;
  void Show(void* data) override;
  // "Yes": back to the level, and the quick load once it runs again.
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  // "No": back to the level as it was.
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
};

class MenuMap : public UIMenuScreen {
 public:
  static constexpr int kClassId = 0x22101;
  static CRTTIGameScript<MenuMap> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  using UIMenuScreen::Show;
  void Show(void* data) override { UIMenuScreen::Show(data); }
  // The toolkit's own update: a map has no menu steps of its own.
  void OnPostUpdate() override { UIScreen::OnPostUpdate(); }
};
