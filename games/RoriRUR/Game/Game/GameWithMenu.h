#pragma once
// The game object layer that owns the front end every game of the framework
// has: the fade-out module, the main-menu module, the profile dashboard and
// the background loading module, and the way from a level back to the menu.

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/Dashboard.h"
#include "games/RoriRUR/Game/Game/Game.h"

class ILevel;

// The front-end modules, one set per process; each is null until created.
struct GameMenuModules {
  ILevel* fadeOutModule = nullptr;
  ILevel* mainMenuModule = nullptr;
  IDashboard* dashboard = nullptr;
  IExternalDashboard* externalDashboard = nullptr;
  IInternalDashboard* internalDashboard = nullptr;
  IFullInternalDashboard* fullInternalDashboard = nullptr;
  ISaveNotificationDashboard* saveNotificationDashboard = nullptr;
  ILevel* backgroundLoadingModule = nullptr;
};

extern GameMenuModules g_GameMenuModules;
// Developer option "NoMenu".
extern bool g_bNoMenu;

class GameWithMenu : public Game, public IDashboardOwner {
 public:
  static constexpr int kClassId = 0x22129;
  static constexpr const char* kFadeOutModuleClassName = "FadeOutModule";
  static constexpr const char* kIntroModuleClassName = "IntroModule";
  static CRTTIGameScript<GameWithMenu> s_RTTI;

  GameWithMenu() = default;
  // The game is the last user of the module set: it is forgotten with it.
  ~GameWithMenu() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void CreateMenuModules();
  // Leaves the current level for the menu; callable from any thread.
  virtual void ActivateMenu();
  virtual const char* GetMenuModuleClassName() const { return "MainMenuModule"; }
  virtual const char* GetDashboardClassName() const;

  bool ReadDebugConfig(const ScriptRef& keyword) override;
  void OnSystemUIOpened() override;
  void OnSystemUIClosed() override;

  // GameObject part.
  void OnDestroy() override;
  void OnLoadingProgress(float progress) override;

  // IDashboardOwner.
  bool OnSystemUiOpened(int userIndex) override;
  void OnSystemUiClosed() override;

 protected:
  // The pause overlay, its request queue and the load-from-menu state belong
  // to the action-game layer above; this layer has none of them.
  virtual void MarkLoadingFromMenu() {}
  virtual void QueueShowPauseScreen(int reason) { (void)reason; }
  virtual void HidePauseScreen() {}
  virtual void QueueHidePauseScreen() {}

 private:
  void CreateDashboard();
  void ShowMenuLoadingScreen();
};
