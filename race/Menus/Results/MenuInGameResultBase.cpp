/*
 * Drives the restart, replay and quit buttons of a result screen laid over a race. Show registers
 * the screen with the race mode, and Update then decides which buttons can be seen. A press passes
 * through OnButtonPressed to a request method; quitting and loading the next map are queued for
 * the end of the frame and return through the script methods registered here. The work is done by
 * free functions in race_end_actions, which fetch the current race mode on each call, so no mode
 * pointer is kept here.
 */
#include "race/Menus/Results/MenuInGameResultBase.h"

#include "games/GameEngine/EngineServices.h"

#include <cstring>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/RaceCar/RaceCar.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuInGameResultBase> MenuInGameResultBase::s_RTTI("MenuInGameResultBase",
                                                                   MenuInGameResultBase::kClassId, &NoRTTIFields,
                                                                   &MenuNetBase::s_RTTI);
const CRTTIVoidMethod g_MenuInGameResultBaseQuitToMainMenuMethod(
    &MenuInGameResultBase::s_RTTI, "QuitToMainMenu",
    &ScriptMethod<MenuInGameResultBase, &MenuInGameResultBase::QuitToMainMenu>);
const CRTTIVoidMethod g_MenuInGameResultBaseLoadNextMapMethod(
    &MenuInGameResultBase::s_RTTI, "LoadNextMap",
    &ScriptMethod<MenuInGameResultBase, &MenuInGameResultBase::LoadNextMap>);

namespace race_end_actions {

bool IsNetworkGame() { return g_pGame && g_pGame->IsNetGame(); }

// Also false when there is no running server info, which in a network game keeps the restart
// button hidden and makes LoadNextMap do nothing.
bool ServerHasLevel() {
  INetServerRunningInfo* info = GetRunningServerInfo();
  return info && info->HasNetLevel();
}

void RestartRace() {
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->RestartRace();
}

void StartReplay() {
  GameModeKelvo* mode = CurrentRaceMode();
  auto* module = mode ? dynamic_cast<BrimelModule*>(mode->GetLevel()) : nullptr;
  // Mode and module are both required before playback begins, so the replay never starts without
  // the module that shows its screen.
  if (!module) return;
  mode->PlayBackRecordedRace();
  module->ShowInGameUi(g_KelvoMenuScreenIds._UI_INGAME_REPLAY, false, false);
}

void QuitToMainMenu(const UIMainMenuScreen& screen) {
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (FadeOutWindow* fade = screen.GetFadeWindow(0); fade && menu) {
    fade->FadeOutPleaseWait(CRTTIVoidFunctor(menu, &g_MainMenuModuleMenuInGameQuitFadeMethod), false);
  }
  // Outside the fade's condition: the mode is told of the leave even if the fade window or the
  // menu module is absent.
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->OnLeaveRace();
}

void LoadNextMap() {
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  // This runs at the frame end, later than the press, so the conditions are tested here again
  // instead of relying on what the button showed.
  if (!game || game->GetMenuStartState() != KelvoGame::kMenuStartStateRacePrepared) return;
  if (!ServerHasLevel()) return;
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->LoadNextMap();
}

}  // namespace race_end_actions

GameModeKelvo* MenuInGameResultBase::RaceMode() { return CurrentRaceMode(); }

bool MenuInGameResultBase::IsNetworkGame() { return race_end_actions::IsNetworkGame(); }

bool MenuInGameResultBase::ServerHasLevel() { return race_end_actions::ServerHasLevel(); }

void MenuInGameResultBase::OnInit() {
  UIMainMenuScreen::OnInit();
  if (IUIElement* menu = FindElement("G_Menu")) menu->SetVisible(m_bMenuShown);
  // A missing element or one of another type gives null, hence the null tests wherever these
  // buttons are used.
  m_pRestartButton = dynamic_cast<UIButton*>(FindElement("ButtonRestart"));
  m_pReplayButton = dynamic_cast<UIButton*>(FindElement("ButtonReplay"));
  m_pQuitButton = dynamic_cast<UIButton*>(FindElement("ButtonQuit"));
}

void MenuInGameResultBase::Show(void* data) {
  UIMainMenuScreen::Show(data);
  StartRefresh();
  if (m_pRestartButton) m_pRestartButton->SetText(IsNetworkGame() ? kNextMapText : kRestartText);
  if (GameModeKelvo* mode = RaceMode()) mode->SetResultScreen(this);
  Update();
}

// Hides all three buttons first, so each early return after that leaves none visible; without a
// mode their visibility stays as it was. For example, once the viewed car has finished offline but
// the race is not over, quit and restart appear and replay waits. In a network game replay stays
// hidden even after the race.
void MenuInGameResultBase::Update() {
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  const bool gameFinished = mode->IsGameFinishedFlag();
  for (UIButton* button : {m_pRestartButton, m_pReplayButton, m_pQuitButton}) {
    if (button) SetControlVisible(button, false);
  }
  RaceCar* viewed = mode->GetViewedVehicle();
  if (!viewed || !viewed->HasFinishTime() || !m_bMenuShown || gameFinished) return;
  const bool network = IsNetworkGame();
  if (m_pQuitButton) SetControlVisible(m_pQuitButton, true);
  if (m_pReplayButton && mode->IsRaceOver() && !network) SetControlVisible(m_pReplayButton, true);
  if (m_pRestartButton && (!network || ServerHasLevel())) SetControlVisible(m_pRestartButton, true);
}

void MenuInGameResultBase::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = button ? button->GetName() : nullptr;
  if (!id) return;
  if (std::strcmp(id, "ButtonRestart") == 0) {
    OnRestartButton();
  } else if (std::strcmp(id, "ButtonQuit") == 0) {
    RequestQuit();
  } else if (std::strcmp(id, "ButtonReplay") == 0) {
    StartReplay();
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

// One button serves both cases, matching the label Show gave it.
void MenuInGameResultBase::OnRestartButton() {
  if (IsNetworkGame()) {
    RequestNextMap();
  } else {
    RestartRace();
  }
}

void MenuInGameResultBase::RestartRace() { race_end_actions::RestartRace(); }

void MenuInGameResultBase::RequestNextMap() {
  GameModeKelvo* mode = RaceMode();
  if (mode && mode->IsRaceOver()) {
    // The functor carries this screen, so it must still exist when the frame ends.
    if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuInGameResultBaseLoadNextMapMethod));
    return;
  }
  ShowYesNoDialog(kDialogRaceNotFinished, MenuYesNoDialogInfo::kOneButton, "&OnNextMap_RaceNotFinished&",
                  "&OnNextMap_FinishRaceToProceed&");
}

void MenuInGameResultBase::StartReplay() { race_end_actions::StartReplay(); }

void MenuInGameResultBase::RequestQuit() {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuInGameResultBaseQuitToMainMenuMethod));
}

void MenuInGameResultBase::QuitToMainMenu() { QuitRaceToMainMenu(); }

void MenuInGameResultBase::LoadNextMap() { race_end_actions::LoadNextMap(); }
