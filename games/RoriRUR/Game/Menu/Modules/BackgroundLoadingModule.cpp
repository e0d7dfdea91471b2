/*
 * Runs the overlay level that the engine can render while the main thread is busy. Registration
 * yields a screen id, binding turns that id into the screen pointer, and unloading drops the
 * pointer again, so the calls that pass reasons and texts on check it for null. Each frame it also
 * drives the menu's in-game loading screen, which belongs to another module and is reached through
 * a plain pointer. A flag of its own makes repeated activations and deactivations harmless to the
 * base level.
 */
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"
#include "games/RoriRUR/Game/Menu/Loading/GameUILoading.h"
#include "games/RoriRUR/Game/Menu/Loading/LoadingBackgrounds.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/ui/ui_classes.h"

CRTTIGameScript<BackgroundLoadingModule> BackgroundLoadingModule::s_RTTI("BackgroundLoadingModule",
                                                                         BackgroundLoadingModule::kClassId,
                                                                         &NoRTTIFields, &Level::s_RTTI);

namespace {
constexpr const char* kPackName = "Background";
constexpr const char* kModuleName = "BackgroundLoadingModule";
constexpr const char* kSkinName = "BackgroundLoadingSkin";
}  // namespace

BackgroundLoadingModule::BackgroundLoadingModule() {
  // The overlay leaves the game's sound categories to the level that runs.
  volumeFactorsEnabled = false;
  SetUIOrder(kUIOrder);
}

void BackgroundLoadingModule::OnCreate() {
  Level::OnCreate();
  InitUI();
  TimerStart();
  TimerSetLimitDelta(true);
  SpriteClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  SpriteClearScreen(true);
  SetName(kModuleName);
  // The in-game loading screen's checks run on this module's frames.
  RegisterFrameHandler(1);
}

void BackgroundLoadingModule::OnCreateEditor() {
  Level::OnCreateEditor();
  InitUI();
}

void BackgroundLoadingModule::OnDestroy() {
  Level::OnDestroy();
  // The global may already name another module, so it is cleared only when it still points at this
  // one.
  if (g_GameMenuModules.backgroundLoadingModule == this) g_GameMenuModules.backgroundLoadingModule = nullptr;
}

void BackgroundLoadingModule::RegisterUiElements() {
  const int pack = RegisterUIPack(kPackName);
  RegisterUISkin(kSkinName, kSkinLayout);
  // The headless packs load no skins themselves: the layout needs it now.
  LoadUISkin(kSkinName);
  // BindUIScreens looks the screen up by this id, so registration has to come before binding.
  m_nScreenId = RegisterUIScreen(kScreenLayout, 1, pack, "", -1);
}

void BackgroundLoadingModule::OnUIPackLoading() { LoadUITextures(kTextures); }

void BackgroundLoadingModule::BindUIScreens() {
  Level::BindUIScreens();
  m_pLoadingScreen = dynamic_cast<BackgroundLoadingScreen*>(GetUIScreen(m_nScreenId, true));
  if (m_pLoadingScreen) {
    m_pLoadingScreen->SetModule(this);
    m_pLoadingScreen->Show(nullptr);
  }
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  // The menu module may not exist at this point; the pointer then stays null until
  // SetGameLoadingScreen supplies it.
  m_pGameLoadingScreen = menu ? dynamic_cast<GameUILoading*>(menu->GetMenuScreenById(g_MainMenuScreenIds.loading))
                              : nullptr;
}

void BackgroundLoadingModule::OnUIUnloaded() {
  // Both screens are gone from use once the UI unloads; the null pointers make OnFrame and the
  // setters do nothing until the next binding.
  m_pLoadingScreen = nullptr;
  m_pGameLoadingScreen = nullptr;
}

void BackgroundLoadingModule::OnActivate() {
  // A second activation without a deactivation between them skips both the sound calls and the
  // base call, so sounds are not resumed twice.
  if (!m_bActivated) {
    if (resumeSoundsOnActivation) {
      UnPauseLevelSounds();
      UnPauseLevelStreams();
      UnMuteLevelSounds();
      UnMuteLevelStreams();
    }
    Level::OnActivate();
  }
  m_bActivated = true;
}

void BackgroundLoadingModule::OnDeactivate() {
  // The engine's own host calls of this step have no stand-in here.
  if (m_bActivated) Level::OnDeactivate();
  m_bActivated = false;
}

void BackgroundLoadingModule::OnFrame() {
  // Rendered in the background while the main thread loads a single-player
  // level, nothing of the loading screen may run.
  const bool netGame = g_pGame && g_pGame->IsNetGame();
  // A net game is let through even during background render, so its loading screen keeps getting
  // frames there.
  if (g_pGame && g_pGame->IsBackgroundRender() && !netGame) return;
  if (m_pGameLoadingScreen && m_pGameLoadingScreen->IsActuallyVisible()) m_pGameLoadingScreen->OnFrame();
}

void BackgroundLoadingModule::SetLoadingReason(int reason) {
  if (m_pLoadingScreen) m_pLoadingScreen->SetLoadingReason(reason);
}

int BackgroundLoadingModule::GetLoadingReason() const {
  // -1 stands for no bound screen, not for a pause reason.
  return m_pLoadingScreen ? m_pLoadingScreen->GetLoadingReason() : -1;
}

void BackgroundLoadingModule::SetLoadingText(const std::wstring& text) {
  if (m_pLoadingScreen) m_pLoadingScreen->SetLoadingText(text);
}

IGSObject* BackgroundLoadingModule::GetCurrentScreen() const { return m_pLoadingScreen; }

// The leading :: picks the free function; without it the method would call itself.
bool BackgroundLoadingModule::RefreshLoadingBackgrounds(bool flag) { return ::RefreshLoadingBackgrounds(flag); }
