// The main menu module's part in the level-loading road: it shows the
// in-game loading screen with the level's description, hands that screen to
// the background loading module and forwards the engine's loading progress.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Loading/GameUILoading.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "ui/Widgets/UIData.h"

GameUILoading* MainMenuModule::GetLoadingScreen() const {
  const int id = g_MainMenuScreenIds.loading;
  return id >= 0 ? dynamic_cast<GameUILoading*>(GetUIScreen(id, false)) : nullptr;
}

void MainMenuModule::BindLoadingScreenToBackgroundModule() {
  auto* loading = dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
  if (!loading) return;
  loading->SetGameLoadingScreen(dynamic_cast<GameUILoading*>(GetMenuScreenById(g_MainMenuScreenIds.loading)));
}

void MainMenuModule::OnLoadingProgress(float progress) {
  if (auto* screen = dynamic_cast<GameUILoading*>(CurrentMainMenuScreen(true))) screen->OnLoadingProgress(progress);
}

void MainMenuModule::OnGameModuleDestroyed() {
  ClearInGameMenuFlag();
  // No race is left to return to from the options.
  SetMenuMode(0);
}

void MainMenuModule::ShowInGameMenuScreen() {
  const int id = IdIfShowable(g_MainMenuScreenIds.inGame, "MenuInGame.xui");
  if (id < 0) return;
  ShowMenuScreenOwned(id, new UIDataBool(true), true, -1);
}

void MainMenuModule::ShowLoadingScreen(IGameInitInfo* info) {
  const auto* holder = dynamic_cast<const IInitInfoLevelContent*>(info);
  const auto* content = holder ? dynamic_cast<const LevelContent*>(holder->GetLevelContent()) : nullptr;
  // The screen reads the description as it shows and keeps nothing of it.
  void* data = static_cast<IUIData*>(const_cast<LevelContent*>(content));
  const int id = IdIfShowable(g_MainMenuScreenIds.loading, "MenuLoading.xui");
  if (id < 0) {
    // Without the layout nothing would ever carry the load on.
    BrimelGame::GetLevelLoadState().loadingScreenActive = false;
    BrimelGame::LoadLevelAfterFade();
    return;
  }
  if (!IsModuleActive()) Activate(true);
  if (m_nCurrentScreen == id) {
    if (GameUILoading* screen = GetLoadingScreen()) {
      screen->Show(data);
      return;
    }
  }
  SetTransitionType(2);
  ShowMenuScreen(id, data, false, -1);
  // The screen loads with its first show: the overlay module keeps it going.
  BindLoadingScreenToBackgroundModule();
}

bool MainMenuModule::TakesPartInLoading() const {
  // Every load goes behind the loading screen, a level named at start-up too.
  return true;
}

ILevelLoadingScreen* MainMenuModule::GetCurrentLoadingScreen() {
  return dynamic_cast<GameUILoading*>(CurrentMainMenuScreen(true));
}

bool MainMenuModule::IsLoadingScreenVisible() const {
  const int id = g_MainMenuScreenIds.loading;
  return id >= 0 && m_nCurrentScreen == id && IsUIScreenVisible(id);
}

void MainMenuModule::FadeInMenu() {
  FadeOutWindow* fade = GetFadeWindow(0);
  const CRTTIVoidMethod* done =
      g_pBrimelGame ? g_pBrimelGame->GetRTTI()->FindMethod("FadeInEndAfterNetworkGameDestroyed") : nullptr;
  const CRTTIVoidFunctor callback = done ? CRTTIVoidFunctor(static_cast<IGSObject*>(g_pBrimelGame), done)
                                         : CRTTIVoidFunctor();
  if (fade) {
    fade->FadeInDefault(callback, false);
  } else if (g_pBrimelGame) {
    g_pBrimelGame->FadeInEndAfterNetworkGameDestroyed();
  }
}
