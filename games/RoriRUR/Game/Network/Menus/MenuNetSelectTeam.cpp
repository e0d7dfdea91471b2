/*
 * Adds the choice of side to the choice of class and sends both to the match as one packed number.
 * A press on a team button changes m_SelectedTeam; OnPlayerTeamChanged then updates the buttons
 * and labels, refills the class list for that side and sends the result through ApplyTeamAndClass.
 * Show takes the same path at once and queues it again for the end of the frame. CloseWithChoice
 * sends the choice once more when the player spawns, then has the network module close the screen.
 */
#include "games/RoriRUR/Game/Network/Menus/MenuNetSelectTeam.h"

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeam.h"
#include "platform/engine/ui/ui_classes.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

CRTTIGameScript<MenuNetSelectTeam> MenuNetSelectTeam::s_RTTI("MenuNetSelectTeam", MenuNetSelectTeam::kClassId,
                                                             &NoRTTIFields, &MenuNetSelectClass::s_RTTI);
// Objects of one file are constructed in the order they are written, so the parent's type record
// above exists before this one refers to it.
CRTTIGameScript<MenuNetFamousEventsSpawn> MenuNetFamousEventsSpawn::s_RTTI("MenuNetFamousEventsSpawn",
                                                                           MenuNetFamousEventsSpawn::kClassId,
                                                                           &NoRTTIFields, &MenuNetSelectTeam::s_RTTI);
const CRTTIVoidMethod g_MenuNetSelectTeamOnPlayerTeamChangedMethod(
    &MenuNetSelectTeam::s_RTTI, "OnPlayerTeamChanged",
    &ScriptMethod<MenuNetSelectTeam, &MenuNetSelectTeam::OnPlayerTeamChanged>);

namespace {

void SetTeamImage(UIButton* button, const char* texture) {
  if (auto* image = button ? dynamic_cast<IUIImage*>(button->FindElement("I_Img", true)) : nullptr) {
    image->SetTexture(texture);
  }
}

void Selected(UIButton* button, bool on) {
  if (!button) return;
  if (on) {
    button->Select();
  } else {
    button->Deselect();
  }
}

}  // namespace

void MenuNetSelectTeam::OnInit() {
  // The base must run first: only the change button is looked up here, and the other buttons and
  // labels used below are inherited pointers.
  MenuNetSelectClass::OnInit();
  SetTeamImage(m_RedTeamButton, "hud_team_red");
  SetTeamImage(m_BlueTeamButton, "hud_team_blue");
  m_ChangeTeamButton = dynamic_cast<UIButton*>(FindElement("B_ChangeTeam", true));
  if (m_ChangeTeamButton) {
    m_ChangeTeamButton->SetVisible(true);
    m_ChangeTeamButton->SetEnable(true);
  }
  if (m_TeamName) m_TeamName->SetVisible(true);
  if (m_TeamImage) m_TeamImage->SetVisible(true);
}

void MenuNetSelectTeam::Show(void* data) {
  // Calls the map screen directly, because MenuNetSelectClass overrides Show with an empty body
  // and would display nothing. HideScreen goes past its parent for the same reason.
  MenuNetObjectivesMap::Show(data);
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuNetSelectTeamOnPlayerTeamChangedMethod));
  m_Shown = true;
  // Zero means that no side has been chosen yet. A side picked during an earlier showing is kept.
  if (m_SelectedTeam == 0) m_SelectedTeam = kBlue;
  OnPlayerTeamChanged();
}

// The screen goes as every network screen does: its updates stop with it.
void MenuNetSelectTeam::HideScreen(bool immediate) { MenuNetObjectivesMap::HideScreen(immediate); }

void MenuNetSelectTeam::OnButtonPressed(UIButton* button, int parameter) {
  MenuNetSelectClass::OnButtonPressed(button, parameter);
  if (!button) return;
  if (button == m_ChangeTeamButton) {
    ToggleTeam();
  } else if (button == m_RedTeamButton) {
    SelectTeam(kRed);
  } else if (button == m_BlueTeamButton) {
    SelectTeam(kBlue);
  }
}

void MenuNetSelectTeam::ToggleTeam() {
  m_SelectedTeam = m_SelectedTeam == kRed ? kBlue : kRed;
  OnPlayerTeamChanged();
  FocusDefault();
}

void MenuNetSelectTeam::SelectTeam(int team) {
  // Pressing the side already chosen neither refills the list nor moves the focus.
  if (team == m_SelectedTeam) return;
  m_SelectedTeam = team == kRed ? kRed : kBlue;
  OnPlayerTeamChanged();
  FocusDefault();
}

void MenuNetSelectTeam::OnPlayerTeamChanged() {
  Selected(m_RedTeamButton, m_SelectedTeam == kRed);
  Selected(m_BlueTeamButton, m_SelectedTeam == kBlue);
  const bool red = m_SelectedTeam == kRed, blue = m_SelectedTeam == kBlue;
  if (m_TeamName) m_TeamName->SetText(red ? "&TeamRed&" : blue ? "&TeamBlue&" : "");
  if (m_TeamImage) m_TeamImage->SetTexture(red ? "hud_team_red" : blue ? "hud_team_blue" : "");
  m_ViewTeam = blue ? kBlue : kRed;
  m_TeamGame = dynamic_cast<GameModeTeam*>(CurrentGameMode()) != nullptr;
  // The list has to be filled before ApplyTeamAndClass, which reads the selected class from it.
  FillClassList(m_SelectedTeam, false);
  UpdateObjectivesInfo();
  ApplyTeamAndClass();
}

// The class takes the low four bits and the team those above: class 5 of team 2 gives 5 | 2 << 4 =
// 37. Values out of range give 0, the same number as class 0 without a team.
int MenuNetSelectTeam::PackTeamAndClass(int classNumber, int team) {
  if (classNumber < 0 || classNumber > 12 || team < 0 || team > 2) return 0;
  return classNumber | team << 4;
}

void MenuNetSelectTeam::ApplyTeamAndClass() {
  const int selected = GetSelectedClassId(-1);
  // With nothing selected in the list, class 0 is sent.
  const int classNumber = selected < 0 ? 0 : character_classes::ClassIndexOf(static_cast<CharacterClassId>(selected));
  m_PackedChoice = PackTeamAndClass(classNumber, m_SelectedTeam);
  SendChoice(m_PackedChoice);
}

void MenuNetSelectTeam::CloseWithChoice(bool spawn) {
  if (spawn) ApplyTeamAndClass();
  // The screen over the level keeps the player's keys off his pawn.
  if (auto* module = dynamic_cast<BrimelModuleNet*>(g_BrimelGameState.activeGameModule)) module->CloseInGameScreen();
}

void MenuNetSelectTeam::FocusDefault() {
  // The spawn button comes first and the class list stands in when it is hidden or disabled. If
  // neither can take the focus, it stays where it was.
  for (IUIElementControl* control : {static_cast<IUIElementControl*>(m_SpawnButton),
                                     static_cast<IUIElementControl*>(m_ClassList)}) {
    if (control && control->IsVisible() && control->IsEnabled()) {
      control->SetFocus(true);
      return;
    }
  }
}

bool MenuNetSelectTeam::CanChangeTeam() const {
  GameMode* mode = CurrentGameMode();
  // Without a game mode the answer is no, which leaves the change button disabled.
  return mode && mode->CanSelectTeam(session::GetLocalPlayer(), m_SelectedTeam);
}

void MenuNetSelectTeam::UpdateButtons() {
  MenuNetSelectClass::UpdateButtons();
  if (m_ChangeTeamButton) m_ChangeTeamButton->SetEnable(CanChangeTeam());
}
