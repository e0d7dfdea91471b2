#include "race/Menus/Results/MenuMissionEndKelvo.h"

#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/scheduler.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/Results/MenuInGameResultBase.h"
#include "race/RaceCar/RaceCar.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_timeline.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuMissionEndKelvo> MenuMissionEndKelvo::s_RTTI("MenuMissionEndKelvo", MenuMissionEndKelvo::kClassId,
                                                                 &NoRTTIFields, &MenuMissionEnd::s_RTTI);
namespace {
const CRTTIVoidMethod g_QuitToMainMenuMethod(&MenuMissionEndKelvo::s_RTTI, "QuitToMainMenu",
                                             &ScriptMethod<MenuMissionEndKelvo, &MenuMissionEndKelvo::QuitToMainMenu>);
const CRTTIVoidMethod g_LoadNextMapMethod(&MenuMissionEndKelvo::s_RTTI, "LoadNextMap",
                                          &ScriptMethod<MenuMissionEndKelvo, &MenuMissionEndKelvo::LoadNextMap>);

bool MissionBindingIs(const InputSetting* binding, int key) { return binding && binding->GetCode() == key; }

// Whether the key gives the action, from the keyboard or from the pad.
bool KeyGivesRaceAction(int key, int action) {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  if (!input) return false;
  return MissionBindingIs(input->GetBinding(action), key) ||
         MissionBindingIs(input->GetSetting(input->GetPadPreset(), action), key);
}

bool MissionActionBound(int action) {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  return input && input->GetBinding(action);
}

}  // namespace

int MenuMissionEndKelvo::RaceActionFor(int missionAction) {
  return missionAction == kActionMissionEnd ? kRaceActionInGameMenu : kRaceActionRestart;
}

std::wstring MenuMissionEndKelvo::MissionActionKeyText(int action) const {
  if (MissionActionBound(action)) return MenuMissionEnd::MissionActionKeyText(action);
  return GetInputActionBindingText(RaceActionFor(action), g_pGameInputController);
}

void MenuMissionEndKelvo::OnInit() {
  MenuMissionEnd::OnInit();
  if (IUIElement* menu = FindElement("G_Menu")) menu->SetVisible(m_bMenuShown);
  m_pRestartButton = dynamic_cast<UIButton*>(FindElement("ButtonRestart"));
  m_pReplayButton = dynamic_cast<UIButton*>(FindElement("ButtonReplay"));
  m_pQuitButton = dynamic_cast<UIButton*>(FindElement("ButtonQuit"));
  m_pPosition = dynamic_cast<IUIGroup*>(FindElement("G_POSITION"));
  m_pLose = dynamic_cast<IUIImage*>(FindElement("I_LOSE"));
}

void MenuMissionEndKelvo::Show(void* data) {
  MenuMissionEnd::Show(data);
  if (m_pRestartButton) {
    m_pRestartButton->SetText(race_end_actions::IsNetworkGame() ? MenuInGameResultBase::kNextMapText
                                                                : MenuInGameResultBase::kRestartText);
  }
  if (m_pPosition && m_pLose) m_pLose->JumpToNamedFrame(engine::ui::RegisterNFName("show"), 0.0);
  UpdateButtons();
}

void MenuMissionEndKelvo::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = button ? button->GetName() : nullptr;
  if (id && std::strcmp(id, "ButtonRestart") == 0) {
    OnRestartButton();
  } else if (id && std::strcmp(id, "ButtonQuit") == 0) {
    RequestQuit();
  } else if (id && std::strcmp(id, "ButtonReplay") == 0) {
    StartReplay();
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

bool MenuMissionEndKelvo::OnKeyPressed(int key, wchar_t character) {
  if (key == kPadBackKey) {
    RequestQuit();
    return true;
  }
  // Where the game binds the mission actions themselves, the level takes them.
  if (!MissionActionBound(kActionMissionEnd) &&
      (KeyGivesRaceAction(key, kRaceActionInGameMenu) || KeyGivesRaceAction(key, kRaceActionInGameMenuAlternate))) {
    RequestQuit();
    return true;
  }
  if (!MissionActionBound(kActionMissionContinue) && KeyGivesRaceAction(key, kRaceActionRestart)) {
    TryAgain();
    return true;
  }
  return UIMainMenuScreen::OnKeyPressed(key, character);
}

void MenuMissionEndKelvo::OnRestartButton() {
  if (race_end_actions::IsNetworkGame()) {
    RequestNextMap();
  } else {
    RestartRace();
  }
}

void MenuMissionEndKelvo::RestartRace() { race_end_actions::RestartRace(); }

void MenuMissionEndKelvo::TryAgain() {
  if (!race_end_actions::IsNetworkGame()) RestartRace();
}

// Unlike the result screens, the next map is not held back until the race
// is over: the mission has ended it.
void MenuMissionEndKelvo::RequestNextMap() {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_LoadNextMapMethod));
}

void MenuMissionEndKelvo::StartReplay() { race_end_actions::StartReplay(); }

// At the end of the frame, so this screen is still alive when it runs.
void MenuMissionEndKelvo::RequestQuit() {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_QuitToMainMenuMethod));
}

void MenuMissionEndKelvo::QuitToMainMenu() { race_end_actions::QuitToMainMenu(*this); }

void MenuMissionEndKelvo::LoadNextMap() { race_end_actions::LoadNextMap(); }

void MenuMissionEndKelvo::UpdateButtons() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  const bool gameFinished = mode->IsGameFinishedFlag();
  for (UIButton* button : {m_pQuitButton, m_pReplayButton, m_pRestartButton}) {
    if (button) SetControlVisible(button, false);
  }
  const auto* player = dynamic_cast<RaceCar*>(mode->GetPlayerVehicle());
  if (!player || !player->HasFinishTime() || !m_bMenuShown || gameFinished) return;
  const bool network = race_end_actions::IsNetworkGame();
  if (m_pQuitButton) SetControlVisible(m_pQuitButton, true);
  if (m_pReplayButton && mode->IsRaceOver() && !network) SetControlVisible(m_pReplayButton, true);
  if (m_pRestartButton && (!network || race_end_actions::ServerHasLevel())) {
    SetControlVisible(m_pRestartButton, true);
  }
}
