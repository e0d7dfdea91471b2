/*
 * Edits a difficulty and an on/off switch in two list rows and writes them to the settings. OnInit
 * builds the rows, Show fills them from the settings and forces the switch off when there is no
 * manager or the player may not go online, and a press on the save hint or a row runs Apply. Apply
 * stores the values and starts or stops the manager. While a stop is running, m_bWaitingForStop
 * keeps the page open until OnPostUpdate sees the manager idle or the progress dialog is cancelled
 * or times out.
 */
#include "race/Menus/Options/KelvoMpFromSpMenu.h"

#include <algorithm>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/profile_service.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Online/MpFromSpManager.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace {

constexpr int kMpFromSpOptionChanged = 4099;
constexpr const char* kMpFromSpRowTemplate = "OptionTextDummy_Short";

// The switch as the settings hold it: a player who never chose has it on.
bool StoredMpFromSpEnabled(const Settings& settings) {
  // With the set flag 0 the option's own value is ignored: flag 0 and option 0 read as on, flag 1
  // and option 0 as off.
  return settings.m_MpFromSpOptionSet == 0 || settings.m_MpFromSpOption != 0;
}

// A missing row, no selection or data of another type all read as 0, which is the easy option. The
// on/off options carry no data, so that row has to be read by its index instead.
int MpFromSpRowValue(const UIOptionTextSelect* row) {
  const auto* value = row ? dynamic_cast<const UIDataInt*>(row->GetSelectedData()) : nullptr;
  return value ? value->m_Value : 0;
}

bool MpFromSpSignedInOnline() { return engine::ProfileService().IsSignedIn(1) != 0; }

}  // namespace

void StoreMpFromSpModePreferences(const int (&values)[7]) {
  if (!g_pSettings) return;
  // The whole mask is replaced, not merged with the stored one, and the settings are saved at
  // once.
  g_pSettings->m_Preferences = MpFromSpManager::JoinOptionMask(values);
  g_pSettings->SaveSettings("");
}

CRTTIGameScript<KelvoMpFromSpMenu> KelvoMpFromSpMenu::s_RTTI("KelvoMpFromSpMenu", KelvoMpFromSpMenu::kClassId,
                                                             &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

KelvoMpFromSpMenu::KelvoMpFromSpMenu() { m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_SETTINGS_MENU; }

MpFromSpManager* KelvoMpFromSpMenu::Manager() {
  // Null both without a game and when the game's manager is of another type, so callers have to
  // check the result.
  return g_pKelvoGame ? dynamic_cast<MpFromSpManager*>(g_pKelvoGame->GetMpFromSpManager()) : nullptr;
}

void KelvoMpFromSpMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pList = dynamic_cast<KelvoListBox*>(FindElement("MpFromSpListBox", true));
  // Without the list neither the rows nor the hints are looked up. Their pointers stay null, which
  // is why the other methods test them before use.
  if (!m_pList) return;
  if (IUIElement* site = FindElement("SiteName", true)) site->SetVisible(false);

  m_pDifficultyRow = dynamic_cast<UIOptionTextSelect*>(m_pList->AddPlainItem(kMpFromSpRowTemplate));
  if (m_pDifficultyRow) {
    m_pDifficultyRow->SetText("&MenuOptionsControls_DifficultyLevel&", 0);
    // The values 0 to 2 are what Apply writes to m_Difficulty, and HasUnsavedChanges checks the
    // stored value against the same range.
    m_pDifficultyRow->AddOptionByKey("&DifficultyLevel_Easy&", new UIDataInt(0));
    m_pDifficultyRow->AddOptionByKey("&DifficultyLevel_Medium&", new UIDataInt(1));
    m_pDifficultyRow->AddOptionByKey("&DifficultyLevel_Hard&", new UIDataInt(2));
  }
  m_pOnOffRow = dynamic_cast<UIOptionTextSelect*>(m_pList->AddPlainItem(kMpFromSpRowTemplate));
  if (m_pOnOffRow) {
    m_pOnOffRow->SetText("&MenuInGame_BtnMpFromSp&", 0);
    // The first option added selects itself: that is no player's switch.
    m_pOnOffRow->SetNotifyChange(false);
    // On has to be added before Off: the selection is compared with kOnIndex (0) and kOffIndex
    // (1), so swapping the two lines would invert the switch.
    m_pOnOffRow->AddOptionByKey("&NetMsg_OptionOn&", nullptr);
    m_pOnOffRow->AddOptionByKey("&NetMsg_OptionOff&", nullptr);
    m_pOnOffRow->SetNotifyChange(true);
    // The row rests on Off until Show loads the stored choice.
    m_pOnOffRow->SelectOption(kOffIndex);
  }
  m_pList->SetListMode(1);
  static const char* const kSelectNames[] = {"ID_SELECT"};
  static const char* const kBackNames[] = {"ID_BACK"};
  m_pSelectHint = FindNaviHintButton(kSelectNames, 1);
  m_pBackHint = FindNaviHintButton(kBackNames, 1);
  for (int i = 0; i < m_pList->GetCount(); ++i) {
    if (auto* row = dynamic_cast<UIOptionTextSelect*>(m_pList->GetItem(i))) {
      // The frame takes a fixed share of the row's own width: a row 400 wide gets a frame of 150.
      row->SetFrameWidth(kRowFrameShare * row->GetSizeX());
    }
  }
}

// ---- the stored values -------------------------------------------------------------------------

void KelvoMpFromSpMenu::LoadFromSettings() {
  if (!g_pSettings) return;
  // Selecting On here can look like a player's switch. Show has m_bShowing set when it calls this,
  // so ProcessMessage does not ask for permission then.
  if (m_pOnOffRow) m_pOnOffRow->SelectOption(StoredMpFromSpEnabled(*g_pSettings) ? kOnIndex : kOffIndex);
  if (m_pDifficultyRow) m_pDifficultyRow->SelectOptionByValue(g_pSettings->m_Difficulty);
}

// Compares the rows with the settings. Without settings or a manager it reports no change, which
// also makes Apply do nothing and lets OnBack leave without a question.
bool KelvoMpFromSpMenu::HasUnsavedChanges() const {
  if (!g_pSettings || !Manager()) return false;
  const Settings& settings = *g_pSettings;
  bool changed = false;
  if (!m_pOnOffRow || m_pOnOffRow->GetSelectedIndex() == kOffIndex) {
    // A missing row counts as Off, so it differs from the settings exactly when they hold the
    // system as on.
    changed = StoredMpFromSpEnabled(settings);
  } else if (m_pOnOffRow->GetSelectedIndex() == kOnIndex && m_pOnOffRow->IsEnabled()) {
    // On counts as a change only while the row is enabled; a disabled row showing On is not taken
    // as the player's choice.
    changed = !StoredMpFromSpEnabled(settings);
  }
  if (m_pDifficultyRow) {
    const int chosen = MpFromSpRowValue(m_pDifficultyRow);
    // With 7 stored, a row on easy (0) is no change, while a row on hard (2) is one.
    const int stored = settings.m_Difficulty;
    // A stored value out of range reads as easy.
    changed = changed || (stored >= 0 && stored <= 2 ? chosen != stored : chosen != 0);
  }
  return changed;
}

void KelvoMpFromSpMenu::Apply() {
  // The comparison has to come before the writes below, since they make the settings equal to the
  // rows.
  if (!HasUnsavedChanges() || !g_pSettings) return;
  Settings& settings = *g_pSettings;
  if (m_pDifficultyRow) settings.m_Difficulty = MpFromSpRowValue(m_pDifficultyRow);
  MpFromSpManager* manager = Manager();
  if (manager) {
    // The system searches every mode alike: no mode is preferred.
    const int none[7] = {0, 0, 0, 0, 0, 0, 0};
    // This already saves the settings once, with the new difficulty but with the switch still at
    // its old value, so the switch needs a save of its own further down.
    StoreMpFromSpModePreferences(none);
  }
  // From here on StoredMpFromSpEnabled goes by m_MpFromSpOption and no longer by the default.
  settings.m_MpFromSpOptionSet = 1;
  if (!m_pOnOffRow || m_pOnOffRow->GetSelectedIndex() != kOnIndex) {
    settings.m_MpFromSpOption = 0;
    if (GameModeKelvo* mode = CurrentRaceMode()) mode->CloseHUDPanel(false);
    if (manager && manager->GetMainState() != MpFromSpManager::NONE) {
      // The switch is saved now: the wait for the manager may end in a
      // cancel, and the player's choice must not hang on it.
      settings.SaveSettings("");
      manager->Stop(true, false);
      // OnButtonPressed reads this flag right after Apply and stays on the page; OnPostUpdate or
      // the progress dialog's handlers leave it later.
      m_bWaitingForStop = true;
      ShowProgressDialog(kDlgEndingSystem, "&DlgText_MpFromSp_EndingSystem&");
      return;
    }
  } else {
    settings.m_MpFromSpOption = 1;
    // Started only from the idle state, so saving a new difficulty while the system runs does not
    // start a second search.
    if (manager && manager->GetMainState() == MpFromSpManager::NONE) manager->StartSearching();
  }
  // Reached after switching on, and after switching off with the manager already idle; the
  // stopping path has saved and returned before.
  settings.SaveSettings("");
}

// ---- the switch's permission -------------------------------------------------------------------

bool KelvoMpFromSpMenu::IsDialogOfTypeShown(int typeCode) const {
  for (const MenuYesNoDialog* dialog : GetYesNoDialogs()) {
    // The dialog must be visible as well as of the right type, so one that was closed earlier does
    // not keep a new one from opening.
    if (dialog && dialog->m_nType == typeCode && dialog->IsVisible()) return true;
  }
  return false;
}

void KelvoMpFromSpMenu::SwitchOff() {
  // If this selection sends a change message, its value is Off and ProcessMessage passes it on, so
  // CanSwitchOn is not entered again.
  if (m_pOnOffRow) m_pOnOffRow->SelectOption(kOffIndex);
}

bool KelvoMpFromSpMenu::CanSwitchOn() {
  // The rating restriction is tested before the sign-in, so a restricted player who is also signed
  // out gets only the restriction dialog.
  if (engine::Platform().IsRatingRestricted()) {
    SwitchOff();
    // Repeated tries while the dialog is up do not stack a second one.
    if (!IsDialogOfTypeShown(kDlgRestricted)) {
      ShowYesNoDialog(kDlgRestricted, MenuYesNoDialogInfo::kOneButton, "", "&Dlg_RatingRestriction_Info&");
    }
    return false;
  }
  if (MpFromSpSignedInOnline()) return true;
  SwitchOff();
  if (!IsDialogOfTypeShown(kDlgNotSignedIn)) {
    ShowYesNoDialog(kDlgNotSignedIn, MenuYesNoDialogInfo::kOneButton, "&MenuDlg_UserNotLoggedInWarningTitle&",
                    "&MpNotification_LiveNeed&");
  }
  return false;
}

// ---- the screen --------------------------------------------------------------------------------

void KelvoMpFromSpMenu::Show(void* data) {
  // The settings' id is known only once the module registered its screens.
  if (m_nForcePreviousUI < 0) m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_SETTINGS_MENU;
  UIMainMenuScreen::Show(data);
  // Set before LoadFromSettings so that selecting a stored On is not treated as the player's own
  // switch. OnTransInEnd clears it.
  m_bShowing = true;
  const bool online = MpFromSpSignedInOnline() && !engine::Platform().IsRatingRestricted();
  // Looks at the selection the row had before LoadFromSettings replaces it, so this step has to
  // stay ahead of that call.
  if (m_pOnOffRow && (m_pOnOffRow->GetSelectedIndex() == kOnIndex) != online) {
    m_pOnOffRow->SetEnable(online);
    m_pOnOffRow->SetVisible(true);
  }
  const bool allowed = Manager() != nullptr && online;
  LoadFromSettings();
  if (!allowed) {
    // Through the list, so that its arrows go on from that row.
    if (m_pList && m_pDifficultyRow) {
      m_pList->SetFocused(m_pList->IndexOfItem(m_pDifficultyRow), true);
      FocusControl(m_pDifficultyRow, true);
    }
    SwitchOff();
    // With a manager but no online player, a stored On now differs from the row, so Apply saves
    // Off and stops a running manager. Without a manager Apply returns at once and the stored
    // choice is kept.
    Apply();
  }
  if (m_pSelectHint) m_pSelectHint->SetText("&MenuButton_Save&", 0);
  if (m_pList) {
    if (IUIElement* place = FindElement(allowed ? "Dummy_Active" : "Dummy_Inactive", true)) {
      m_pList->SetRelativePos(place->GetRelativePos());
    }
    const float width = g_pGame && g_pGame->GetScreenWidth() > 0 ? static_cast<float>(g_pGame->GetScreenWidth()) : 1280.0f;
    // Enlarges the option text on narrow screens and never shrinks it: width 1280 gives 1, 640
    // gives (2 + 1) * 0.5 = 1.5, and 1920 gives about 0.83, which is raised to 1. An unknown width
    // counts as 1280.
    const float scale = std::max(1.0f, (1280.0f / width + 1.0f) * 0.5f);
    for (int i = 0; i < m_pList->GetCount(); ++i) {
      if (auto* row = dynamic_cast<UIOptionTextSelect*>(m_pList->GetItem(i))) row->SetOptionFontScale(scale);
    }
  }
  // A network game is online already: there is nothing to switch.
  if (m_pOnOffRow && g_pGame && g_pGame->IsNetGame()) m_pOnOffRow->SetVisible(false);
  if (m_pList) {
    // Done last, after the rows' visibility and font scale and the list's position have been set.
    m_pList->UpdateLayout(false);
    // Each opening starts with the save hint below the list; OnFocusSetChild later moves the link
    // to the hint that took the focus.
    if (m_pSelectHint) m_pList->SetNewNavigationConnection(engine::ui::kNavDown, m_pSelectHint);
  }
}

void KelvoMpFromSpMenu::OnTransInEnd() {
  m_bShowing = false;
  UIMainMenuScreen::OnTransInEnd();
}

// Holds back a switch to On that the player may not make. CanSwitchOn stands last in the condition
// because it has effects of its own, resetting the row and opening a dialog, and must run only for
// a real switch of this row.
bool KelvoMpFromSpMenu::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) {
    CrashLog("[ProcessMessage::ProcessMessage] %s not pMsg!\n", GetDebugId().c_str());
    return false;
  }
  // Only turning the system on needs the platform's leave; turning it off
  // always may.
  if (message->type == kMpFromSpOptionChanged && !m_bShowing && m_pOnOffRow &&
      message->value == kOnIndex && GetElementByObjectId(message->senderId) == m_pOnOffRow && !CanSwitchOn()) {
    // The message ends here: CanSwitchOn has already put the row back to Off, so the base must not
    // handle the refused On.
    return true;
  }
  return UIMainMenuScreen::ProcessMessage(message);
}

void KelvoMpFromSpMenu::OnButtonPressed(UIButton* button, int parameter) {
  const bool rowPressed =
      button && m_pList && m_pList->IndexOfItem(button) >= 0 && parameter != 0 && parameter != 1;
  if (button && (button == m_pSelectHint || rowPressed)) {
    Apply();
    // If Apply began stopping the manager, leaving now would take the page away under its progress
    // dialog.
    if (!m_bWaitingForStop) Leave();
    return;
  }
  if (button && button == m_pBackHint) {
    OnBack();
    return;
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void KelvoMpFromSpMenu::OnBack() {
  // The back hint and the escape key both arrive here. With changes pending the page only asks,
  // and the yes handler does the leaving.
  if (HasUnsavedChanges()) {
    ShowYesNoDialogExplicit(kDlgBackNoSave, MenuYesNoDialogInfo::kTwoButtons, L"",
                            TranslateKeyWide("&MMpFromSP_BackNoSave&"), L"", L"", "", L"", false);
    return;
  }
  // A press while the screen is not both visible and idle is dropped.
  if (IsUIScreenVisibleAndIdle(GetScreenId())) Leave();
}

void KelvoMpFromSpMenu::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  if (typeCode == kDlgBackNoSave) {
    // The rows are put back to the stored values first, so the discarded choices are no longer
    // pending in them.
    LoadFromSettings();
    Leave();
  }
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
}

void KelvoMpFromSpMenu::OnProgressDialogCancel(int typeCode) {
  if (typeCode == kDlgMpFromSpProgress) {
    // Cancels the manager's work but stays on the page, unlike the ending dialog below, which
    // leaves it.
    if (MpFromSpManager* manager = Manager()) manager->Cancel();
    UIMenuScreen::HideProgressDialog(false);
  } else if (typeCode == kDlgEndingSystem) {
    // Cancelling ends only the wait: the stop was already requested and the switch saved. The flag
    // is cleared so that OnPostUpdate does not leave a second time.
    m_bWaitingForStop = false;
    UIMenuScreen::HideProgressDialog(false);
    Leave();
  } else {
    UIMainMenuScreen::OnProgressDialogCancel(typeCode);
  }
}

void KelvoMpFromSpMenu::OnProgressDialogTimeOut(int typeCode) {
  if (typeCode == kDlgMpFromSpProgress) {
    MpFromSpManager* manager = Manager();
    // The notice appears only if the manager is still joining when time runs out; in other states
    // the dialog just closes.
    if (manager && manager->GetMainState() == MpFromSpManager::CLIENT__JOINING) {
      MpFromSpManager::ShowInviteTimedOutDialog();
    }
    UIMenuScreen::HideProgressDialog(false);
  } else if (typeCode == kDlgEndingSystem) {
    m_bWaitingForStop = false;
    UIMenuScreen::HideProgressDialog(false);
    Leave();
  } else {
    UIMainMenuScreen::OnProgressDialogTimeOut(typeCode);
  }
}

void KelvoMpFromSpMenu::OnPostUpdate() {
  UIMainMenuScreen::OnPostUpdate();
  if (!m_bWaitingForStop) return;
  MpFromSpManager* manager = Manager();
  // Polled on each update while waiting. A manager that has gone missing counts as ended, so the
  // page cannot wait on it forever.
  if (manager && manager->GetMainState() != MpFromSpManager::NONE) return;
  m_bWaitingForStop = false;
  UIMenuScreen::HideProgressDialog(false);
  Leave();
}

// ---- navigation --------------------------------------------------------------------------------

void KelvoMpFromSpMenu::ChainNavigation(const std::vector<IUIElementControl*>& controls) {
  ChainListAboveButtons(m_pList, controls);
  UIMainMenuScreen::ChainNavigation(controls);
}

void KelvoMpFromSpMenu::OnFocusSetChild(IUIElementControl* child) {
  // Leaving the rows downwards comes back to the hint used last.
  if (m_pList && child && (child == m_pSelectHint || child == m_pBackHint)) {
    m_pList->SetNewNavigationConnection(engine::ui::kNavDown, child);
  }
  UIMainMenuScreen::OnFocusSetChild(child);
}
