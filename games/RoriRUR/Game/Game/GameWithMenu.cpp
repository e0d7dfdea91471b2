/*
 * Adds the front-end modules to the base game and passes loading progress and system UI events on
 * to them. CreateMenuModules fills the shared g_GameMenuModules, and the other methods work
 * through those pointers, skipping a module that is absent. ActivateMenu leads into the menu
 * behind a loading overlay and can be called from a worker thread, in which case the overlay's
 * changes are queued.
 */
#include "games/RoriRUR/Game/Game/GameWithMenu.h"

#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Game/GameFonts.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<GameWithMenu> GameWithMenu::s_RTTI("GameWithMenu", GameWithMenu::kClassId, &NoRTTIFields,
                                                   &Game::s_RTTI, IGame::GetNativeClass());

// A pointer stays null when its class is not registered or the object lacks the expected
// interface, so it must be tested before use.
GameMenuModules g_GameMenuModules;
bool g_bNoMenu = false;

namespace {

constexpr const char* kDashboardPcClassName = "DashboardPc";
constexpr const char* kDashboardXboxClassName = "DashboardXbox";
constexpr const char* kDashboardPs3ClassName = "DashboardPs3";

}  // namespace

GameWithMenu::~GameWithMenu() {
  // The base destructor has not run yet, so g_pCurrentGame still names this game if no other
  // replaced it. This only forgets the pointers and deletes no module.
  if (g_pCurrentGame == this) g_GameMenuModules = GameMenuModules{};
}

const char* GameWithMenu::GetDashboardClassName() const {
  // The PC dashboard is also the fallback when the tools service is absent or the console is
  // neither of the two known ones.
  if (!g_pTools || !g_pTools->IsConsolePlatform()) return kDashboardPcClassName;
  if (g_pTools->IsXboxPlatform()) return kDashboardXboxClassName;
  if (g_pTools->IsPs3Platform()) return kDashboardPs3ClassName;
  return kDashboardPcClassName;
}

void GameWithMenu::CreateMenuModules() {
  GameMenuModules& modules = g_GameMenuModules;
  // Each module is made only while its pointer is null, so a repeated call fills gaps and keeps
  // what exists.
  if (!modules.fadeOutModule) {
    if (CRTTI* record = FindGameClass(kFadeOutModuleClassName)) {
      modules.fadeOutModule = dynamic_cast<ILevel*>(CreateObject(record, true, nullptr));
    }
  }
  if (!modules.mainMenuModule) {
    if (CRTTI* record = FindGameClass(GetMenuModuleClassName())) {
      modules.mainMenuModule = dynamic_cast<ILevel*>(CreateObject(record, true, nullptr));
    }
  }
  if (!modules.dashboard) CreateDashboard();
  if (!modules.backgroundLoadingModule && g_pObjectManager) {
    if (CRTTI* record = FindGameClass(kBackgroundLoadingModuleClassName)) {
      // This module is made by the object manager and not by the game's own CreateObject;
      // OnDestroy deletes it explicitly.
      modules.backgroundLoadingModule = dynamic_cast<ILevel*>(g_pObjectManager->CreateObject(record, nullptr));
    }
  }
  // The pictures are chosen anew on each call, even when the module already existed.
  if (auto* pictures = dynamic_cast<ILoadingBackgrounds*>(modules.backgroundLoadingModule)) {
    pictures->RefreshLoadingBackgrounds(true);
  }
}

void GameWithMenu::CreateDashboard() {
  CRTTI* record = FindGameClass(GetDashboardClassName());
  if (!record) return;
  IGSObject* object = CreateObject(record, true, nullptr);
  GameMenuModules& modules = g_GameMenuModules;
  // One object is viewed through several interfaces. Without IDashboard the function stops and
  // leaves the other pointers as they were; with it, an interface the object lacks gives null.
  modules.dashboard = dynamic_cast<IDashboard*>(object);
  if (!modules.dashboard) return;
  modules.dashboard->SetOwner(this);
  modules.externalDashboard = dynamic_cast<IExternalDashboard*>(object);
  modules.internalDashboard = dynamic_cast<IInternalDashboard*>(object);
  modules.fullInternalDashboard = dynamic_cast<IFullInternalDashboard*>(object);
  modules.saveNotificationDashboard = dynamic_cast<ISaveNotificationDashboard*>(object);
}

void GameWithMenu::ActivateMenu() {
  // Asked once, so that showing and hiding the overlay take the same route. The overlay goes up
  // before the intro ends and comes down after the menu is active, covering the change.
  const bool mainThread = game_thread::IsMainThread();
  // Only the main thread may switch the overlay; a worker leaves the request
  // for the game's next frame.
  if (mainThread) {
    ShowMenuLoadingScreen();
  } else {
    QueueShowPauseScreen(kPauseLoadingMenu);
  }
  if (auto* intro = dynamic_cast<IIntroEnd*>(FindLiveObjectOfClass(kIntroModuleClassName))) intro->EndIntro();
  GameMenuModules& modules = g_GameMenuModules;
  if (modules.mainMenuModule) modules.mainMenuModule->Activate(true);
  // A blink of the fade-out module stops rumble and drops half-handled input
  // actions that the level left behind.
  if (modules.fadeOutModule && !modules.fadeOutModule->IsActive()) {
    modules.fadeOutModule->Activate(true);
    modules.fadeOutModule->Activate(false);
  }
  if (mainThread) {
    HidePauseScreen();
  } else {
    QueueHidePauseScreen();
  }
}

void GameWithMenu::ShowMenuLoadingScreen() {
  ILevel* loading = g_GameMenuModules.backgroundLoadingModule;
  if (!loading) return;
  // The module is deactivated before its overlay is set up, and the display is switched to it
  // last. Without the module the function has already returned, leaving the output buffer
  // unchanged.
  loading->Activate(false);
  MarkLoadingFromMenu();
  SetEngineVariable("i_out_buffer_on", 1);
  if (auto* overlay = dynamic_cast<IPauseScreenModule*>(loading)) overlay->ShowPauseScreen(kPauseLoadingMenu);
  if (g_pTools) g_pTools->SwitchModuleDisplay(1, loading, true, 0, 0, 30);
}

bool GameWithMenu::ReadDebugConfig(const ScriptRef& keyword) {
  // "NoMenu" is taken here and other keywords go to the base game, as does an empty reference,
  // which the first test keeps from being read.
  if (keyword && keyword.IsKeyword("NoMenu")) {
    g_bNoMenu = true;
    return true;
  }
  return Game::ReadDebugConfig(keyword);
}

void GameWithMenu::OnSystemUIOpened() {
  if (g_GameMenuModules.externalDashboard) g_GameMenuModules.externalDashboard->OnSystemUiOpened();
}

void GameWithMenu::OnSystemUIClosed() {
  if (g_GameMenuModules.externalDashboard) g_GameMenuModules.externalDashboard->OnSystemUiClosed();
  // The menu hears of the closing after the external dashboard, and only if it handles platform
  // dialogs.
  if (auto* menu = dynamic_cast<IMenuPlatformDialogs*>(g_GameMenuModules.mainMenuModule)) menu->OnSystemUIClosed();
}

void GameWithMenu::OnDestroy() {
  // Fonts first, then the free camera unless a level took it over.
  Game::OnDestroy();
  // A reference to the shared pointer, so setting it to null below clears it for other users too.
  ILevel*& loading = g_GameMenuModules.backgroundLoadingModule;
  if (loading && g_pObjectManager) g_pObjectManager->DeleteObject(loading);
  loading = nullptr;
}

void GameWithMenu::OnLoadingProgress(float progress) {
  // Progress reported before the menu module exists is dropped.
  if (g_GameMenuModules.mainMenuModule) g_GameMenuModules.mainMenuModule->OnLoadingProgress(progress);
}

bool GameWithMenu::OnSystemUiOpened(int userIndex) {
  // These "Ui" methods pass the event to the menu as a dashboard owner, while the "UI" pair above
  // tells the external dashboard. If the menu is no such owner, the tools' default for that user
  // is the answer, or false without tools.
  if (auto* menu = dynamic_cast<IDashboardOwner*>(g_GameMenuModules.mainMenuModule)) {
    return menu->OnSystemUiOpened(userIndex);
  }
  return g_pTools && g_pTools->GetDashboardOpenedDefault(userIndex);
}

void GameWithMenu::OnSystemUiClosed() {
  if (auto* menu = dynamic_cast<IDashboardOwner*>(g_GameMenuModules.mainMenuModule)) menu->OnSystemUiClosed();
}
