#pragma once
// The level the engine renders on its own while the main thread is busy
// (a level load, a save): it holds the black pause and loading overlay, is
// told the pause reason each time the pause-screen service switches it in,
// and keeps the menu's in-game loading screen going while it stands in for
// the menu.

#include <string>

#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Levels/Level.h"

class BackgroundLoadingScreen;
class GameUILoading;

class BackgroundLoadingModule : public Level, public IPauseScreenModule, public IScreenHost, public ILoadingBackgrounds {
 public:
  static constexpr int kClassId = 0x220AD;
  // Above the menu (10) and the dashboard (20), below the fades (40).
  static constexpr int kUIOrder = 30;
  static constexpr const char* kScreenLayout = "data\\menu\\scr\\BackgroundLoading.xui";
  static constexpr const char* kSkinLayout = "data\\menu\\scr\\BackgroundLoadingSkin.xui";
  static constexpr const char* kTextures = "data\\menu\\texturedefs\\BackgroundLoadingTextures.def";
  static CRTTIGameScript<BackgroundLoadingModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BackgroundLoadingModule();

  // Engine and Level operations.
  void OnCreate() override;
  void OnCreateEditor() override;
  void OnDestroy() override;
  void RegisterUiElements() override;
  void OnUIPackLoading() override;
  void BindUIScreens() override;
  void OnUIUnloaded() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

  // Own operations.
  virtual void SetLoadingReason(int reason);
  virtual int GetLoadingReason() const;
  virtual void SetLoadingText(const std::wstring& text);

  // The menu module hands over its in-game loading screen once its UI stands.
  void SetGameLoadingScreen(GameUILoading* screen) { m_pGameLoadingScreen = screen; }
  GameUILoading* GetGameLoadingScreen() const { return m_pGameLoadingScreen; }
  BackgroundLoadingScreen* GetLoadingScreen() const { return m_pLoadingScreen; }
  bool IsModuleActivated() const { return m_bActivated; }
  int GetScreenId() const { return m_nScreenId; }

  // IPauseScreenModule: the pause-screen service switched the module in.
  void ShowPauseScreen(int reason) override { SetLoadingReason(reason); }
  // IScreenHost.
  IGSObject* GetCurrentScreen() const override;
  // ILoadingBackgrounds: the game's refresh of the five loading pictures.
  bool RefreshLoadingBackgrounds(bool flag) override;

 private:
  bool m_bActivated = false;
  int m_nScreenId = -1;
  BackgroundLoadingScreen* m_pLoadingScreen = nullptr;
  GameUILoading* m_pGameLoadingScreen = nullptr;
};
