#pragma once
// The base of every screen shown during a network game: what is played (map,
// mode, its description, the settings and the server), the team panels and
// the quit question. Its "Update" runs every tenth of a second while shown,
// for the screens built on it to refresh themselves.

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIElement;
class LevelContent;
class IUIImage;
class IUIText;

class MenuNetInGameBase : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22052;
  static constexpr int kQuitDialogCode = 0;
  static constexpr float kUpdatePeriod = 0.1f;
  static CRTTIGameScript<MenuNetInGameBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuNetInGameBase();

  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;

  // Script methods.
  virtual void Update() {}
  virtual void ShowQuitGameDialog();
  virtual void QuitGame();
  virtual void QuitGameFade();

  virtual void ShowGameInfo(bool show, bool settings);

  static void SetShown(IUIElement* element, bool visible);
  // The display-mode question of the options answered no: the menu module
  // puts the old mode back at once.
  static void RevertResolutionChange();
  // The level the active level module was started with; null without one.
  static const LevelContent* CurrentLevel();

  IUIElement* GetButtonBar() const { return m_Buttons; }
  IUIElement* GetGameInfo() const { return m_GameInfo; }

 protected:
  // Bit 0 of the flags: the screen shows the team panels.
  bool m_TeamInfoAllowed = false;

 private:
  IUIElement* m_GameInfo = nullptr;
  IUIText* m_MapName = nullptr;
  IUIText* m_ModeName = nullptr;
  IUIText* m_ModeInfo = nullptr;
  IUIText* m_GameSettings = nullptr;
  IUIText* m_ServerName = nullptr;
  IUIElement* m_TeamInfo = nullptr;
  IUIElement* m_TeamBlue = nullptr;
  IUIElement* m_TeamRed = nullptr;
  IUIElement* m_Menu = nullptr;
  IUIElement* m_Buttons = nullptr;
  IUIImage* m_ButtonsBackground = nullptr;
};

extern const CRTTIVoidMethod g_MenuNetInGameBaseUpdateMethod;
