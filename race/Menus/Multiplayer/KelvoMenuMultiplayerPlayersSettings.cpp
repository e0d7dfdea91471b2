/*
 * Lets the host edit three number rows and writes them to the settings on accept. Show copies the
 * settings into members and selects the matching options; from then on the members are the stored
 * state and the rows the edited one. HasChanges compares the two, which decides whether Accept
 * saves and whether OnBack asks first. ProcessMessage keeps the most players from falling below
 * the fewest while rows change. Accept and a confirmed discard both bring members and rows into
 * line before Leave goes back to the previous screen.
 */
#include "race/Menus/Multiplayer/KelvoMenuMultiplayerPlayersSettings.h"

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/filesystem/crash_log.h"
#include "race/Menus/Multiplayer/KelvoMenuAdvFiltering.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<KelvoMenuMultiplayerPlayersSettings> KelvoMenuMultiplayerPlayersSettings::s_RTTI(
    "KelvoMenuMultiplayerPlayersSettings", KelvoMenuMultiplayerPlayersSettings::kClassId, &NoRTTIFields,
    &UIMainMenuScreen::s_RTTI);

namespace {

constexpr const char* kPlayersSettingsRowTemplate = "OptionTextDummy_Short";

// Reads the number from the option's data, not from its text; the fallback covers a missing row
// and an option without a number.
int PlayersSettingsValue(const UIOptionTextSelect* row, int fallback) {
  const auto* held = row ? dynamic_cast<const UIDataInt*>(row->GetSelectedData()) : nullptr;
  return held ? held->m_Value : fallback;
}

void PlayersSettingsSelect(UIOptionTextSelect* row, int value) {
  if (row) row->SelectOptionByValue(value);
}

}  // namespace

void KelvoMenuMultiplayerPlayersSettings::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pOptionList = dynamic_cast<KelvoListBox*>(FindElement("FiltersListBox", true));
  if (m_pOptionList) {
    m_pOptionList->ShowScrollBar(false);
    m_pOptionList->SetListMode(1);
  }
  m_pBackButton = dynamic_cast<UIButton*>(FindElement("ID_BACK", true));
  m_pAcceptButton = dynamic_cast<UIButton*>(FindElement("ID_BUTTON_A", true));
  m_pMinPlayersOption = AddNumberRow("&X_CustomMatch_MinPlayers&", kFewestPlayers, kMostPlayers);
  m_pMaxPlayersOption = AddNumberRow("&X_CustomMatch_MaxPlayers&", kFewestPlayers, kMostPlayers);
  m_pFreeRaceTimeOption = AddNumberRow("&FREE_RACE_TIME&", kShortestFreeRace, kLongestFreeRace);
  // The last of the 11 options is index 10, which is 12 players. Show replaces this start
  // selection once it has settings to read.
  if (m_pMaxPlayersOption) m_pMaxPlayersOption->SelectOption(m_pMaxPlayersOption->GetOptionCount() - 1);
}

// Adds one option per number, both ends included, so an option's index is its value minus first: 2
// to 12 gives 11 options, with 5 at index 3. ProcessMessage relies on this order. Returns null
// without a list or a fitting row.
UIOptionTextSelect* KelvoMenuMultiplayerPlayersSettings::AddNumberRow(const char* label, int first, int last) {
  if (!m_pOptionList) return nullptr;
  auto* row = dynamic_cast<UIOptionTextSelect*>(m_pOptionList->AddPlainItem(kPlayersSettingsRowTemplate));
  if (!row) return nullptr;
  row->SetText(label, 0);
  // A row 400 wide gets a frame of 150.
  row->SetFrameWidth(kRowFrameShare * row->GetSizeX());
  for (int value = first; value <= last; ++value) row->AddOption(std::to_wstring(value).c_str(), new UIDataInt(value));
  row->SelectOption(0);
  return row;
}

void KelvoMenuMultiplayerPlayersSettings::Show(void* data) {
  UIMainMenuScreen::Show(data);
  // With keyboard and mouse the two buttons are the player's to focus; a pad
  // presses them by their own buttons wherever the focus is.
  const auto* game = dynamic_cast<const BrimelGame*>(g_pGame);
  const bool keyboard = game && game->IsKeyboardLayoutUsed();
  for (UIButton* button : {m_pBackButton, m_pAcceptButton}) {
    if (!button) continue;
    button->SetCanFocus(keyboard);
    button->SetUnfocusedInput(!keyboard);
  }
  if (g_pSettings) {
    // These copies are what HasChanges compares the rows with and what a discard goes back to.
    m_nMinPlayers = g_pSettings->m_MpMinPlayers;
    m_nMaxPlayers = g_pSettings->m_MpMaxPlayers;
    // No row edits this value; it is read here and written back unchanged by Accept.
    m_nPrivateServer = g_pSettings->m_MpPrivateServer;
    m_nFreeRaceTime = g_pSettings->m_FreeRaceMinutes;
    PlayersSettingsSelect(m_pMinPlayersOption, m_nMinPlayers);
    PlayersSettingsSelect(m_pMaxPlayersOption, m_nMaxPlayers);
    PlayersSettingsSelect(m_pFreeRaceTimeOption, m_nFreeRaceTime);
  }
}

// Corrects the rows before the base handles the message. The most players gives way whichever of
// the two rows was changed; the fewest is left as it is.
bool KelvoMenuMultiplayerPlayersSettings::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) {
    CrashLog("[KelvoMenuMultiplayerPlayersSettings::ProcessMessage] %s not pMsg!\n", GetDebugId().c_str());
    return false;
  }
  if (message->type == kOptionChangedMessage && m_pMinPlayersOption && m_pMaxPlayersOption) {
    IUIElement* sender = GetElementByObjectId(message->senderId);
    if (sender == m_pMinPlayersOption || sender == m_pMaxPlayersOption) {
      const int minimum = GetSelectedMinPlayers();
      // The index follows from the value: with a fewest of 8 and a most of 5, option 8 - 2 = 6 is
      // selected, which holds 8.
      if (GetSelectedMaxPlayers() < minimum) m_pMaxPlayersOption->SelectOption(minimum - kFewestPlayers);
    }
  }
  return UIMainMenuScreen::ProcessMessage(message);
}

int KelvoMenuMultiplayerPlayersSettings::GetSelectedMinPlayers() const {
  return PlayersSettingsValue(m_pMinPlayersOption, kDefaultMinPlayers);
}

int KelvoMenuMultiplayerPlayersSettings::GetSelectedMaxPlayers() const {
  return PlayersSettingsValue(m_pMaxPlayersOption, kDefaultMaxPlayers);
}

bool KelvoMenuMultiplayerPlayersSettings::HasChanges() const {
  return GetSelectedMinPlayers() != m_nMinPlayers || GetSelectedMaxPlayers() != m_nMaxPlayers ||
         PlayersSettingsValue(m_pFreeRaceTimeOption, m_nFreeRaceTime) != m_nFreeRaceTime;
}

// Whatever is not the Back button accepts, a null button included. The base is not called, so the
// press is dealt with entirely here.
void KelvoMenuMultiplayerPlayersSettings::OnButtonPressed(UIButton* button, int parameter) {
  (void)parameter;
  if (button && button == m_pBackButton) {
    OnBack();
  } else {
    Accept();
  }
}

// Without changes nothing is written and the screen just leaves.
void KelvoMenuMultiplayerPlayersSettings::Accept() {
  if (HasChanges()) {
    // The members are updated first, so the rows no longer count as changed afterwards, even if
    // Leave does not go yet.
    m_nMinPlayers = GetSelectedMinPlayers();
    m_nMaxPlayers = GetSelectedMaxPlayers();
    m_nFreeRaceTime = PlayersSettingsValue(m_pFreeRaceTimeOption, m_nFreeRaceTime);
    if (g_pSettings) {
      g_pSettings->m_MpMinPlayers = m_nMinPlayers;
      g_pSettings->m_MpMaxPlayers = m_nMaxPlayers;
      g_pSettings->m_MpPrivateServer = m_nPrivateServer;
      g_pSettings->m_FreeRaceMinutes = m_nFreeRaceTime;
      // The settings block is the profile's: the next start reads these.
      g_pSettings->MarkProfileChanged();
      g_pSettings->SaveSettings("");
    }
  }
  Leave();
}

void KelvoMenuMultiplayerPlayersSettings::Leave() {
  // A second press while the screen is already on its way out must not start another switch.
  if (!IsUIScreenVisibleAndIdle(GetScreenId())) return;
  m_bLeaving = true;
  BackToPreviousUI(GetPreviousUI(), nullptr, true);
}

// With changes pending the screen stays and asks; a yes comes back through OnYesNoDialogYes under
// the same dialog code. No other answer is handled here, so the edited rows stay.
void KelvoMenuMultiplayerPlayersSettings::OnBack() {
  if (HasChanges()) {
    ShowYesNoDialogExplicit(kDlgDiscardChanges, MenuYesNoDialogInfo::kTwoButtons, L"",
                            TranslateKeyWide("&YesNoDlg_DiscardChanges&"), L"", L"", "", L"", false);
    return;
  }
  Leave();
}

void KelvoMenuMultiplayerPlayersSettings::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  if (typeCode == kDlgDiscardChanges) {
    // The rows go back to what the settings hold before the screen goes.
    PlayersSettingsSelect(m_pMinPlayersOption, m_nMinPlayers);
    PlayersSettingsSelect(m_pMaxPlayersOption, m_nMaxPlayers);
    PlayersSettingsSelect(m_pFreeRaceTimeOption, m_nFreeRaceTime);
    Leave();
  }
  // The base gets the answer for other dialogs as well as for this one.
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
}

// Takes the same order as the quick join: the shared step before the base here, after it in the
// other two.
void KelvoMenuMultiplayerPlayersSettings::OnTransInStart() {
  KelvoMenuAdvFiltering::RunTransInStart(m_pOptionList);
  UIMainMenuScreen::OnTransInStart();
}

void KelvoMenuMultiplayerPlayersSettings::OnTransInEnd() {
  UIMainMenuScreen::OnTransInEnd();
  KelvoMenuAdvFiltering::RunTransInEnd(m_pOptionList);
}

void KelvoMenuMultiplayerPlayersSettings::OnTransOutStart() {
  UIMainMenuScreen::OnTransOutStart();
  KelvoMenuAdvFiltering::RunTransOutStart(m_pOptionList);
}
