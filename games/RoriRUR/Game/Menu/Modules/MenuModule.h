#pragma once
// The level module menu screens live in. It starts the chain of screen
// registrations, owns the dialogs every menu screen shares (four yes/no
// dialogs, the award pop-up, the progress, password and server-information
// dialogs) and the mouse cursor, lends the yes/no dialogs out, takes them
// back from screens that went, and keeps the visible ones stacked by
// priority. The first menu module of the run defines a few texts.

#include <array>
#include <string>

#include "games/RoriRUR/Game/Levels/Level.h"

class MenuYesNoDialog;
class UIMenuScreen;

// Screen ids every part of the game shows and finds screens by; -1 until a
// module registers them. They outlive the modules.
struct MenuModuleScreenIds {
  static constexpr int kDialogEntries = 5;
  static constexpr int kAwardEntry = 4;
  int cursor = -1;
  std::array<int, kDialogEntries> dialogs{-1, -1, -1, -1, -1};
  int progress = -1;
  int password = -1;
  int serverInfo = -1;
};
extern MenuModuleScreenIds g_MenuModuleScreenIds;

class MenuModule : public Level {
 public:
  static constexpr int kClassId = 0x22003;
  // The menus stand above the game's levels and below the dashboard.
  static constexpr int kUIOrder = 10;
  static CRTTIGameScript<MenuModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuModule();

  // Level and engine operations.
  void OnCreate() override;
  void OnCreateEditor() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void RegisterUiElements() override;
  void BindUIScreens() override;
  void OnUIUnloaded() override;

  // Own operations.
  virtual void LoadDialogScreens();
  virtual int GetCursorLayer() const;
  virtual int GetDialogLayer() const { return GetCursorLayer() - 1; }
  virtual void GetYesNoDialogLayout(std::string& out) const { out = "MenuYesNoDialog.xui"; }
  virtual bool IsYesNoDialogVisible() const;
  virtual void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) { (void)typeCode, (void)dialog; }
  virtual void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) { (void)typeCode, (void)dialog; }
  virtual void OnYesNoDialogCancel(int typeCode, MenuYesNoDialog* dialog) { (void)typeCode, (void)dialog; }
  virtual void ReleaseDialogsOfHiddenScreens();
  virtual void RequestYesNoDialogReorder();
  virtual void GetProgressDialogLayout(std::string& out) const { out = "MenuProgressDialogGame.xui"; }
  virtual void GetPasswordDialogLayout(std::string& out) const { out.clear(); }
  virtual void GetServerInfoDialogLayout(std::string& out) const { out = "MenuServerInfoDialog.xui"; }
  virtual int GetDialogFallbackScreenId() const { return -1; }

  // The first free yes/no dialog (the award pop-up when asked), now held by
  // the screen; null when every one is held.
  MenuYesNoDialog* AcquireYesNoDialog(UIMenuScreen* screen, bool award);
  // Script method "UpdateYesNoDialogByPriorityClbk": the visible dialogs
  // stacked by priority, the smallest on top.
  void UpdateYesNoDialogByPriority();
  // Once a run: the texts the menus define themselves.
  static void SetupMenuTexts();
  static void ResetMenuTexts();
  void SetScreenInputProcessing(IUIElementControl* control, bool enable);

  MenuYesNoDialog* GetYesNoDialog(int entry) const;
  MenuYesNoDialog* GetProgressDialog() const { return m_pProgressDialog; }
  MenuYesNoDialog* GetPasswordDialog() const { return m_pPasswordDialog; }
  MenuYesNoDialog* GetServerInfoDialog() const { return m_pServerInfoDialog; }
  IGSObject* GetInputsConverter() const { return m_pInputsConverter; }
  bool IsModuleActive() const { return m_bActive; }

 protected:
  // Menus show the mouse cursor where the host has a mouse.
  static bool ShowsMenuCursor();
  int RegisterMenuScreen(const std::string& layout, int layer);

 private:
  // The screen of the id as a dialog of its kind, loaded when asked.
  MenuYesNoDialog* DialogScreen(int id, bool force);

  bool m_bActive = false;
  std::array<MenuYesNoDialog*, MenuModuleScreenIds::kDialogEntries> m_YesNoDialogs{};
  MenuYesNoDialog* m_pProgressDialog = nullptr;
  MenuYesNoDialog* m_pPasswordDialog = nullptr;
  MenuYesNoDialog* m_pServerInfoDialog = nullptr;
  IGSObject* m_pInputsConverter = nullptr;
};

extern const CRTTIVoidMethod g_MenuModuleUpdateYesNoDialogByPriorityClbkMethod;
