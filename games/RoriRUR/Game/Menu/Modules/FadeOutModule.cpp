/*
 * Runs the fades as a level of its own, with one window for each kind. The windows are registered
 * as screens first, bound to pointers once the UI is there, and forgotten when it is unloaded;
 * requests go through GetFadeWindow and do nothing while their window is not bound. While the
 * module is active, force feedback is paused and the input controller knows of the fade;
 * deactivation undoes both. The link back to the main menu is a script method looked up by name,
 * so this code needs nothing of that class.
 */
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<FadeOutModule> FadeOutModule::s_RTTI("FadeOutModule", FadeOutModule::kClassId, &NoRTTIFields,
                                                     &Level::s_RTTI);

namespace {

// Pause and Resume must get the same value, or the pause set in OnActivate would not be the one
// lifted in OnDeactivate.
constexpr uint32_t kFadeSuppression = 4;
constexpr const char* kFadePackName = "Fadeout";
constexpr const char* kCommonTextures = "data\\menu\\texturedefs\\CommonTextures.def";
constexpr const char* kMenuQuitFadeMethod = "MenuInGame_QuitFade";

// One row per fade kind. The row's index is the kind used everywhere else, so the order of the
// rows must not change on its own.
struct SFadeKind {
  int layer;
  // RunNamedFade finds a window by this text, so "game_fadeout" leads to kind 1.
  const char* fadeName;
  const char* debugLabel;
};

// By kind; kind 0 stands on top of the other two.
constexpr SFadeKind kFadeKinds[FadeOutModule::kWindowCount] = {
    {2, "menu_fadeout", "MenuFadeOut                         "},
    {0, "game_fadeout", "                         GameFadeOut"},
    {1, "game_skipablemovie_fadeout", "GameSkipMovieFadeOut"},
};

}  // namespace

FadeOutModule::FadeOutModule() {
  // The fades leave the game's sound categories to the level that runs.
  volumeFactorsEnabled = false;
  SetUIOrder(kUIOrder);
}

// ---- creation and the windows ---------------------------------------------------------------

void FadeOutModule::OnCreate() {
  Level::OnCreate();
  SetName("FadeOutModule");
  TimerStart();
  TimerSetLimitDelta(true);
  InitUI();
}

void FadeOutModule::RegisterUiElements() {
  const int pack = RegisterUIPack(kFadePackName);
  for (int kind = 0; kind < kWindowCount; ++kind) {
    m_nFadeWindowIds[kind] = RegisterUIScreen(kWindowLayout, kFadeKinds[kind].layer, pack, "", -1);
  }
}

void FadeOutModule::OnUIPackLoading() { LoadUITextures(kCommonTextures); }

void FadeOutModule::BindUIScreens() {
  Level::BindUIScreens();
  for (int kind = 0; kind < kWindowCount; ++kind) {
    // The stand-in's packs load no screens of their own: each window is
    // built here the first time.
    auto* window = dynamic_cast<FadeOutWindow*>(GetUIScreen(m_nFadeWindowIds[kind], true));
    // A screen of another class gives null here. It is stored all the same, so that no pointer of
    // an earlier binding stays behind.
    m_pFadeWindows[kind] = window;
    if (!window) continue;
    window->SetFadeKind(kind, kFadeKinds[kind].fadeName);
    window->SetDebugLabel(kFadeKinds[kind].debugLabel);
  }
}

// The ids stay, only the pointers go: until BindUIScreens runs again GetFadeWindow gives null and
// fade requests do nothing.
void FadeOutModule::OnUIUnloaded() { m_pFadeWindows.fill(nullptr); }

FadeOutWindow* FadeOutModule::GetFadeWindow(int kind) const {
  return kind >= 0 && kind < kWindowCount ? m_pFadeWindows[kind] : nullptr;
}

IFadeWindowLink* FadeOutModule::GetFadeWindowLink(int kind) { return GetFadeWindow(kind); }

// ---- activation -----------------------------------------------------------------------------

void FadeOutModule::OnActivate() {
  // m_bActive is still the old state here, so a second activation in a row does not resume the
  // sounds again.
  if (!m_bActive && resumeSoundsOnActivation) {
    // Only its own sounds: the level that runs keeps the game's sound state.
    UnPauseLevelSounds();
    UnPauseLevelStreams();
    UnMuteLevelSounds();
    UnMuteLevelStreams();
  }
  m_bActive = true;
  if (g_RunningLevel.level && g_RunningLevel.forceFeedback) g_RunningLevel.forceFeedback->Pause(kFadeSuppression);
  if (g_pGameInputController) g_pGameInputController->OnFadeActivated();
  if (g_GameMenuModules.internalDashboard) g_GameMenuModules.internalDashboard->RequestReactivate();
}

void FadeOutModule::OnDeactivate() {
  // The base class hears of it only when the module was active, while the force feedback and the
  // input controller are released in either case.
  if (m_bActive) Level::OnDeactivate();
  m_bActive = false;
  if (g_RunningLevel.forceFeedback) g_RunningLevel.forceFeedback->Resume(kFadeSuppression);
  if (g_pGameInputController) g_pGameInputController->OnFadeDeactivated();
}

void FadeOutModule::OnDestroy() { Level::OnDestroy(); }

void FadeOutModule::DeactivateIfIdle() {
  for (int kind : {0, 1}) {
    if (m_pFadeWindows[kind] && m_pFadeWindows[kind]->IsVisible()) return;
  }
  Deactivate();
}

// Takes an active module down and up again; an idle one stays idle. IsReactivating is true through
// both halves, so code called from them can tell this pass from a real end.
void FadeOutModule::Reactivate() {
  if (!m_bActive) return;
  // The old value is put back at the end, so an inner call does not clear the flag while an outer
  // one still runs.
  const bool was = m_bReactivating;
  m_bReactivating = true;
  Deactivate();
  ILevel::Activate(true);
  m_bReactivating = was;
}

void FadeOutModule::OnInputBlockTimedOut(int kind) {
  if (FadeOutWindow* window = GetFadeWindow(kind)) window->OnInputBlockTimedOut();
}

void FadeOutModule::GetFadeDebugText(std::string& out) const {
  out += std::string(" active: ") + (m_bActive ? "true" : "false");
}

void FadeOutModule::TestFadeOut(float seconds) {
  if (FadeOutWindow* window = GetFadeWindow(0)) window->TestFadeOut(seconds);
}

void FadeOutModule::FadeOutWithInfoSpeed(const char* textKey, float speed) {
  if (FadeOutWindow* window = GetFadeWindow(0)) window->FadeOutWithInfoSpeed(textKey, speed);
}

void FadeOutModule::FadeInFor(float seconds) {
  if (FadeOutWindow* window = GetFadeWindow(0)) window->FadeInFor(seconds);
}

// ---- what the game asks ---------------------------------------------------------------------

void FadeOutModule::StopFade() {
  if (FadeOutWindow* window = GetFadeWindow(0)) window->ForceFadeIn();
}

void FadeOutModule::ResetFade() {
  if (FadeOutWindow* window = GetFadeWindow(0)) window->FadeIn(CRTTIVoidFunctor(), FadeOutWindow::kDefaultDuration, true);
}

// Hands the menu's quit method to the fade as its callback. Without a main menu, or without a
// method of that name, the fade still starts, with an empty callback.
void FadeOutModule::FadeToMenu() {
  FadeOutWindow* window = GetFadeWindow(0);
  if (!window) return;
  CRTTIVoidFunctor callback;
  if (ILevel* menu = g_GameMenuModules.mainMenuModule) {
    if (const CRTTIVoidMethod* quit = menu->GetRTTI()->FindMethod(kMenuQuitFadeMethod)) {
      callback = CRTTIVoidFunctor(menu, quit);
    }
  }
  window->FadeOutDefault(callback, "", true);
}

// Stops at the first bound window of that name; an unknown name changes nothing.
void FadeOutModule::RunNamedFade(const std::string& name) {
  for (FadeOutWindow* window : m_pFadeWindows) {
    if (window && window->GetFadeName() == name) {
      window->FadeOutDefault(CRTTIVoidFunctor(), "", true);
      return;
    }
  }
}

// Only 0 and 1 give a pad. The pointer leads into the module's own array, so the caller must not
// delete it or keep it longer than the module.
IModulePadState* FadeOutModule::GetPadState(int index) {
  return index >= 0 && index < static_cast<int>(m_PadStates.size()) ? &m_PadStates[static_cast<size_t>(index)]
                                                                      : nullptr;
}

bool FadeOutModule::PadState::IsButtonDown(int button) const {
  return g_pTools && g_pTools->IsJoyButtonDown(pad_, button);
}
