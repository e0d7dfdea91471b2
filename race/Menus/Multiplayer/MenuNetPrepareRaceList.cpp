// The lobby's player list and its buttons: one row per client in the order
// the race mode hands them over, padded with hidden rows, the host's kick of
// the selected player and the continue button's modes.
#include <algorithm>
#include <cstring>

#include "foundation/TextUtils.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Multiplayer/MenuNetPrepareRace.h"
#include "race/Network/NetPlayerKelvo.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace lobby_list {
constexpr int kKeySpace = 57;
// The value of m_NetPlayerReadyState that allows the server's player to kick; FillRow shows the
// same value as the ready text.
constexpr int kReady = 1;

const CRTTIVoidMethod& QuitMethod() {
  // Built at the first call, not at program start: s_RTTI is defined in another source file, and
  // the order in which globals of different files are constructed is not fixed. Being static, it
  // also outlives the functor that holds its address until the end of the frame.
  static const CRTTIVoidMethod method(&MenuNetPrepareRace::s_RTTI, "QuitToMainMenuAtFrameEnd",
                                      &ScriptMethod<MenuNetPrepareRace, &MenuNetPrepareRace::QuitToMainMenu>);
  return method;
}

void ShowIfHidden(IUIElement* element, bool shown) {
  if (element && element->IsVisible() != shown) element->SetVisible(shown);
}

bool KeyboardLayout() { return g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed(); }
}  // namespace lobby_list
using namespace lobby_list;

// ---- ids ----

uint64_t MenuNetPrepareRace::IdOfNetPlayer(const INetPlayer* player) {
  // Null and players of another class both give 0, which the callers treat as no id.
  const auto* net = dynamic_cast<const NetPlayer*>(player);
  return net ? net->m_nMPLUID : 0;
}

uint64_t MenuNetPrepareRace::LocalPlayerId() { return IdOfNetPlayer(session::GetLocalPlayer()); }

// The row carries its player's id in its data object, set when SetClientsList adds it. A padding
// row has no such data and gives 0, as does a null row.
uint64_t MenuNetPrepareRace::RowPlayerId(const UIButtonListBoxKelvo* row) {
  const auto* data = row ? dynamic_cast<const UIDataULongLong*>(row->GetData()) : nullptr;
  return data ? data->m_Value : 0;
}

UIButtonListBoxKelvo* MenuNetPrepareRace::Row(int index) const {
  return m_pList ? dynamic_cast<UIButtonListBoxKelvo*>(m_pList->GetItem(index)) : nullptr;
}

// The index is written on a hit alone; after a null return it keeps the caller's value.
UIButtonListBoxKelvo* MenuNetPrepareRace::RowOfPlayer(uint64_t id, int* index) const {
  for (int i = 0; m_pList && i < m_pList->GetCount(); ++i) {
    UIButtonListBoxKelvo* row = Row(i);
    // A row already claimed in this update belongs to another record.
    if (row && row->GetData() && RowPlayerId(row) == id && row->m_SpecialIconType == UIButtonListBoxKelvo::kNone) {
      *index = i;
      return row;
    }
  }
  return nullptr;
}

NetPlayerKelvo* MenuNetPrepareRace::FindNetPlayerKelvoById(uint64_t id) {
  for (INetPlayer* player : session::GetPlayerList()) {
    // The first player with the id settles the search. If that player is not a NetPlayerKelvo the
    // result is null, just as when nobody matches.
    if (IdOfNetPlayer(player) == id) return dynamic_cast<NetPlayerKelvo*>(player);
  }
  return nullptr;
}

// The search goes by nick, not by id, and the first match decides. No match gives 0, which FillRow
// shows as loading.
int MenuNetPrepareRace::GetReadyStateByName(const std::wstring& name, uint8_t flag) const {
  (void)flag;
  for (INetPlayer* player : session::GetPlayerList()) {
    const std::wstring nick = player->GetNick();
    const bool match = nick == name || ((nick.empty() || name.empty()) && nick.size() == name.size());
    const auto* net = dynamic_cast<const NetPlayer*>(player);
    if (match && net) return net->m_NetPlayerReadyState;
  }
  return 0;
}

// ---- rows ----

void MenuNetPrepareRace::PlaceRow(UIButtonListBoxKelvo* row, int index, int position) {
  // Claimed rows fill the places before position, so a row found for the next record lies at
  // position or below it. Taking it out therefore never shifts the target. For rows A, B, C and
  // records C, A, B, only C moves, from 2 to 0; A and B then already stand at 1 and 2.
  if (index == position) return;
  m_pList->ExcludeItem(row, false);
  m_pList->IncludeItem(row, 2, position);
}

void MenuNetPrepareRace::FillRow(UIButtonListBoxKelvo* row, const race_mode::ClientRecord& record) {
  row->SetHostIconVisible(false);
  // The voice state is 0 without a headset, 2 while talking and 1 otherwise. If the player is not
  // in the session list the row keeps its former state.
  if (NetPlayerKelvo* player = FindNetPlayerKelvoById(record.playerId)) {
    row->SetVoiceState(!player->m_IsHeadsetConnected ? 0 : player->m_IsTalking ? 2 : 1);
  }
  // This is also the claim mark: RowOfPlayer passes over the row from now on, and the sweep at the
  // end of SetClientsList keeps it.
  row->m_SpecialIconType = UIButtonListBoxKelvo::kLobbyPlayerInfo;
  const int ready = GetReadyStateByName(record.name, 0);
  const char* status = ready == 1 ? "&X_NaviHint_PrepareRace_SetReady&"
                       : ready == 2 ? "&Net_Spectator&"
                       : ready == 3 ? "&GENERE_TEXT&"
                                    : "&MenuLoading&";
  GameModeKelvo* mode = RaceMode();
  // A best time of -1 stands for none: the flag mode has no such result, and a player in state 0
  // is still loading.
  const bool noBest = (mode && mode->GetGameModeType() == race_mode::kModeFlag) || ready == 0;
  // A network name is shown as it came, never looked up as a text key.
  row->SetLobbyPlayerInfo({record.name, record.rank, noBest ? -1 : record.bestTime, TranslateKeyWide(status)});
  row->SetWhiteBackgroundVisible(false);
}

void MenuNetPrepareRace::AddFillerRows() {
  // With 5 clients this adds 7 rows; with 12 or more it adds none. The return on a failed item
  // matters, as the count would then never reach kListRows and the loop would not end.
  while (m_pList->GetCount() < kListRows) {
    auto* row = dynamic_cast<UIButtonListBoxKelvo*>(m_pList->AddPlainItem(kRowTemplate));
    if (!row) return;
    row->Hide();
    row->m_SpecialIconType = UIButtonListBoxKelvo::kLobbyPlayerInfo;
    // Disabled rows are passed over when the selection moves on, so padding cannot stay selected.
    row->SetEnable(false);
  }
}

// The list lays out every row in its page shown; the padding stays hidden.
void MenuNetPrepareRace::HideFillerRows() {
  for (int i = 0; m_pList && i < m_pList->GetCount(); ++i) {
    UIButtonListBoxKelvo* row = Row(i);
    if (row && !row->GetData() && row->IsVisible()) row->Hide();
  }
}

// Copies the ids into the row table in list order. Rows without data use up no entry, so the
// players stand together at the front. Needs a list; SetClientsList has tested it.
void MenuNetPrepareRace::RewriteRowPlayerIds() {
  uint32_t tableRow = 0;
  for (int i = 0; i < m_pList->GetCount(); ++i) {
    UIButtonListBoxKelvo* row = Row(i);
    if (row && row->GetData()) SetRowPlayerId(tableRow++, RowPlayerId(row));
  }
  // Clears what a longer list left behind: with 3 players, entries 0 to 2 hold ids and 3 to 11
  // become 0.
  for (; tableRow < static_cast<uint32_t>(kListRows); ++tableRow) SetRowPlayerId(tableRow, 0);
}

// Updates the rows by mark and sweep: all marks are cleared, each record claims or creates its
// row, and what stays unmarked is removed. Rows of players who remain are reused, not rebuilt. The
// padding is swept out too and added anew.
void MenuNetPrepareRace::SetClientsList(const std::vector<race_mode::ClientRecord>& list) {
  if (!m_pList) return;
  const bool keyboard = KeyboardLayout();
  // Read before rows are moved or removed, since both can change what the list reports.
  int selected = m_pList->GetSelected();
  const int focused = m_pList->GetFocused();
  for (int i = 0; i < m_pList->GetCount(); ++i) {
    // Marks of the last update must go first. With them in place RowOfPlayer would find nobody and
    // every record would get a second row.
    if (UIButtonListBoxKelvo* row = Row(i)) row->m_SpecialIconType = UIButtonListBoxKelvo::kNone;
  }
  int position = 0;
  for (const race_mode::ClientRecord& record : list) {
    int index = -1;
    UIButtonListBoxKelvo* row = RowOfPlayer(record.playerId, &index);
    if (!row) {
      row = dynamic_cast<UIButtonListBoxKelvo*>(
          m_pList->AddItem(kRowTemplate, "", new UIDataULongLong(record.playerId)));
      if (!row) {
        CrashLog("[%s] Player list elemenent create faild :(\n", "MenuNetPrepareRace::SetClientsList");
        // The record is skipped without using up a position, so the following players close the
        // gap.
        continue;
      }
      row->Show();
      row->SetEnable(true);
      index = m_pList->IndexOfItem(row);
    }
    PlaceRow(row, index, position++);
    FillRow(row, record);
  }
  // Rows nobody claimed this time are players who left, and the old fillers.
  for (int i = m_pList->GetCount() - 1; i >= 0; --i) {
    UIButtonListBoxKelvo* row = Row(i);
    if (row && row->m_SpecialIconType == UIButtonListBoxKelvo::kNone) m_pList->RemoveItem(i, true);
  }
  if (selected == -1) selected = 0;
  UpdateKickButton();
  RewriteRowPlayerIds();
  OnSelectedPlayerChanged();
  // Kept for ReapplyClientsList, which can rebuild the rows without a new list from the race mode.
  m_ClientList = list;
  AddFillerRows();
  HideFillerRows();
  // Rows may have moved while keeping their drawn state, so all but the focused and the selected
  // index are drawn as normal.
  if (keyboard) {
    for (int i = 0; i < m_pList->GetCount(); ++i) {
      if (i != focused && i != selected && Row(i)) Row(i)->ShowNormal();
    }
  }
  if (OnServer()) UpdateListFocusAndSelection(focused, selected);
}

void MenuNetPrepareRace::ReapplyClientsList() {
  // The copy keeps the argument apart from m_ClientList, which SetClientsList assigns to while it
  // still holds the reference.
  const std::vector<race_mode::ClientRecord> kept = m_ClientList;
  SetClientsList(kept);
}

void MenuNetPrepareRace::UpdateListFocusAndSelectionClbk() {
  // Feeds the list's own values back through the limits below, so an index left beyond the players
  // is corrected without a key press.
  if (OnServer() && m_pList) UpdateListFocusAndSelection(m_pList->GetFocused(), m_pList->GetSelected());
}

void MenuNetPrepareRace::UpdateListFocusAndSelection(int focus, int select) {
  if (!m_pList) return;
  const bool keyboard = KeyboardLayout();
  bool buttonFocused = false;
  for (UIButton* button : {m_pContinue, m_pBack, m_pMenuStatic, m_pKick, m_pSpectate}) {
    buttonFocused = buttonFocused || (button && button->IsFocus());
  }
  int players = 0;
  for (int i = 0; i < m_pList->GetCount(); ++i) players += Row(i) && Row(i)->GetData() ? 1 : 0;
  // The test for players also guards the clamp: with none, its upper bound would be -1, below the
  // lower one, which std::clamp does not allow.
  if (keyboard && m_pList->IsFocus() && players > 0) {
    focus = std::clamp(focus, 0, players - 1);
    m_pList->SetFocused(focus, true);
    if (Row(focus)) Row(focus)->ShowFocused();
  }
  // A filler row hands the selection on to the next enabled row, wrapping to
  // the first player.
  select = std::min(select, players);
  // Set on a difference alone, so the call repeated every 0.2 seconds does not select the same row
  // again.
  if (select != m_pList->GetSelected()) m_pList->SetSelected(select);
  if (!keyboard) return;
  for (int i = 0; i < m_pList->GetCount(); ++i) {
    // While one of the buttons has the focus no row stays lit, so the screen shows a single focus.
    const bool kept = (i == focus || i == select) && !buttonFocused;
    if (!kept && Row(i)) Row(i)->ShowNormal();
  }
}

// Goes through all rows, not just the local one, so a mark left on a reused or moved row is taken
// off again.
void MenuNetPrepareRace::MarkLocalPlayerRow(bool flag) {
  const bool hasLocal = session::GetLocalPlayer() != nullptr;
  const uint64_t local = LocalPlayerId();
  for (int i = 0; m_pList && i < m_pList->GetCount(); ++i) {
    UIButtonListBoxKelvo* row = Row(i);
    // Id 0 is no id: it would make every unnamed player this machine's own.
    if (row) row->SetHighlight(hasLocal && local != 0 && row->GetData() && RowPlayerId(row) == local, flag);
  }
}

void MenuNetPrepareRace::OnListBoxSelectionChanged(IUIElement* list) {
  // Changes in other lists are ignored. For this one the selected row is stored first, so the two
  // calls after it see the new selection.
  if (!list || list != m_pList) return;
  SetSelectedRow(m_pList->GetSelected());
  OnSelectedPlayerChanged();
  UpdateKickButton();
}

// ---- the kick ----

void MenuNetPrepareRace::UpdateKickButton() {
  bool visible = false;
  UIButtonListBoxKelvo* row = m_pList ? Row(m_pList->GetSelected()) : nullptr;
  const uint64_t id = row && row->GetData() ? RowPlayerId(row) : 0;
  const auto* local = dynamic_cast<const NetPlayer*>(session::GetLocalPlayer());
  // Only the server kicks, never its own player, never once the start is
  // counting down, and only once its own player is ready.
  if (id != 0 && OnServer() && local && id != LocalPlayerId() && local->m_NetPlayerReadyState == kReady &&
      !m_CountdownRunning && !m_SplitTextsShown) {
    // A row can outlast its player until the next client list arrives, so the id must also be
    // found in the session.
    for (INetPlayer* player : session::GetPlayerList()) visible = visible || IdOfNetPlayer(player) == id;
  }
  SetKickButtonVisible(visible);
}

void MenuNetPrepareRace::AskKickSelectedPlayer() {
  UIButtonListBoxKelvo* row = m_pList ? Row(m_pList->GetSelected()) : nullptr;
  if (!row || !row->GetData()) return;
  const uint64_t id = RowPlayerId(row);
  // The question is asked only when the kick could be done now.
  if (!OnServer() || m_CountdownRunning || id == LocalPlayerId()) return;
  for (INetPlayer* player : session::GetPlayerList()) {
    if (IdOfNetPlayer(player) != id) continue;
    // Remembered while the question is open. The pointer is not owned and the player may go
    // meanwhile, so the Yes handler looks it up in the player list before using it.
    m_pPlayerToKick = player;
    const qrv::wstring question = ReplaceTextArgument(TranslateKey("&DlgAdmin_KickPlayer&"),
                                                      qrv::wstring(player->GetNick().c_str()));
    ShowYesNoDialogExplicit(kDialogKick, MenuYesNoDialogInfo::kTwoButtons, std::wstring(), question.c_str(),
                            std::wstring(), std::wstring(), "", std::wstring(), false);
    return;
  }
}

void MenuNetPrepareRace::SetKickButtonVisible(bool visible) { ShowIfHidden(m_pKick, visible); }

// ---- continue, back, quit ----

void MenuNetPrepareRace::SetContinueMode(int mode) {
  // The mode is more than a look: OnContinuePressed reads it to choose its action. Modes 0 and 2
  // show a disabled button, 1 and 3 the same text enabled, 4 the ready text, and 5 hides it. An
  // unknown mode is stored but leaves the button as it was.
  m_ContinueMode = mode;
  switch (mode) {
    case 0: SetContinueButton("&X_NaviHint_PrepareRace_StartRace&", false, true); break;
    case 1: SetContinueButton("&X_NaviHint_PrepareRace_StartRace&", true, true); break;
    case 2: SetContinueButton("&NaviHint_ForceStartRankedGame&", false, true); break;
    case 3: SetContinueButton("&NaviHint_ForceStartRankedGame&", true, true); break;
    case 4: SetContinueButton("&X_NaviHint_PrepareRace_SetReady&", true, true); break;
    case 5: SetContinueButton("", false, false); break;
    default: break;
  }
}

void MenuNetPrepareRace::SetContinueButton(const char* text, bool enabled, bool forceVisible) {
  if (!m_pContinue) return;
  m_pContinue->SetText(text);
  m_pContinue->SetEnable(enabled);
  // An enabled button is always visible; forceVisible keeps a disabled one on screen. Mode 2
  // passes false and true and shows it greyed, mode 5 passes false twice and hides it.
  m_pContinue->SetVisible(enabled || forceVisible);
}

void MenuNetPrepareRace::SetBackButtonEnabled(bool enabled) {
  if (!m_pBack) return;
  m_pBack->SetEnable(enabled);
  ShowIfHidden(m_pBack, enabled);
}

// Only a server outside the countdown, with a race mode present, gets the force start, enabled or
// not. Clients fall to mode 5.
void MenuNetPrepareRace::UpdateContinueButton() {
  GameModeKelvo* mode = RaceMode();
  if (OnServer() && !m_CountdownRunning && mode) {
    SetContinueMode(mode->CanForceStart() ? 3 : 2);
  } else {
    SetContinueMode(5);
  }
}

void MenuNetPrepareRace::OnContinuePressed() {
  if (HasModalDialog()) return;
  GameModeKelvo* mode = RaceMode();
  if (m_ContinueMode == 1) {
    // The start is refused while the block set by Show lasts, so a key still held from the
    // previous screen cannot start the race.
    if (!m_InputBlock && mode) mode->OnInputAction(kActionStartRace, 1.0f);
  } else if (m_ContinueMode == 3 && mode && mode->CanForceStart()) {
    // CanForceStart was asked again above because the stored mode dates from the last refresh and
    // a player may have changed state since.
    const std::wstring title = TranslateKeyWide("&NaviHint_ForceStartRankedGame&") + L".";
    ShowYesNoDialogExplicit(kDialogForceStart, MenuYesNoDialogInfo::kTwoButtons, title,
                            TranslateKeyWide("&DlgQuestion_AreYouSure&"), std::wstring(), std::wstring(), "",
                            std::wstring(), false);
  }
}

bool MenuNetPrepareRace::OnKeyPressed(int key, wchar_t character) {
  if (key == kKeySpace && !HasModalDialog()) {
    // The key counts as handled even if the current mode does nothing. With a dialog open it goes
    // to the base class instead.
    OnContinuePressed();
    return true;
  }
  return UIMainMenuScreen::OnKeyPressed(key, character);
}

void MenuNetPrepareRace::AskQuit() {
  // No quit while the screen is moving or the start is counting down; the request is dropped, not
  // kept for later.
  if (IsInTransition() || m_CountdownRunning) return;
  ShowYesNoDialog(kDialogQuit, MenuYesNoDialogInfo::kTwoButtons, "&MenuInGame_DlgQuitTitle&",
                  OnServer() ? "&MenuInGame_DlgSrvQuitQuestion&" : "&MenuInGame_DlgQuitQuestion&");
}

void MenuNetPrepareRace::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  GameModeKelvo* mode = RaceMode();
  switch (typeCode) {
    case kDialogCheckClients:
      if (mode) mode->StartCheckingClients();
      break;
    case kDialogQuit:
    case kDialogQuitOther:
      // The quit runs at the end of the frame, so this handler and the base call after the switch
      // finish first.
      if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &QuitMethod()));
      break;
    case kDialogForceStart:
      // This case returns by itself, so the base handler is called here and not a second time
      // after the switch.
      UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
      if (mode) {
        // Set before the start action, so that the race mode already knows of the forced start
        // when it handles the action.
        mode->SetForceStart(true);
        mode->OnInputAction(kActionStartRace, 1.0f);
      }
      return;
    case kDialogKick:
      // The player may have left while the question was open.
      if (mode && m_pPlayerToKick && OnServer() && !m_CountdownRunning) {
        const auto& players = session::GetPlayerList();
        // The stored pointer is only compared until it is found; OwnerOf is given it after that,
        // so a player who has gone is never touched.
        if (std::find(players.begin(), players.end(), m_pPlayerToKick) != players.end()) {
          mode->KickPlayerWithMode(session::OwnerOf(m_pPlayerToKick), 0);
        }
      }
      // Cleared whether or not the kick went through, so a later answer cannot act on an old
      // choice.
      m_pPlayerToKick = nullptr;
      break;
    default:
      break;
  }
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
}

void MenuNetPrepareRace::QuitToMainMenu() { QuitRaceToMainMenu(); }

void MenuNetPrepareRace::RequestSpectate() {
  if (GameModeKelvo* mode = RaceMode()) mode->RequestSpectate();
}

void MenuNetPrepareRace::ClearInput() {
  // A change of input device must not replay what the old one left pending:
  // the menus take their keys as they come and keep none, so the screen only
  // drops its own key request and takes it again.
  UnregisterKeyRequest();
  RegisterKeyRequest();
}

void MenuNetPrepareRace::OpenInGameMenu() {
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (!menu) return;
  const bool network = g_pGame && g_pGame->IsNetGame();
  // Network games and other games have separate in-game menu layouts. A negative id means there is
  // no screen to switch to.
  const int target = menu->GetMenuScreenId(network ? "MenuNetInGame.xui" : "MenuInGame.xui");
  if (target < 0) return;
  // The menus hand screens their data as the holder's interface, and leave
  // it to the sender.
  SwitchToUIOwned(target, new UIDataInt(menu->GetMenuScreenId(GameModeKelvo::kPrepareRaceLayout)), 0, false, false);
}

void MenuNetPrepareRace::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = button ? button->GetName() : nullptr;
  if (!id) return;
  // Row presses are sorted out before the names are compared. A press with a non-zero parameter
  // selects the row, marks the local player again and goes on to the base class.
  if (KeyboardLayout() && m_pList && m_pList->IndexOfItem(button) >= 0 && parameter != 0) {
    if (m_pList->IndexOfItem(button) != m_pList->GetSelected()) m_pList->SelectItemByButton(button);
    MarkLocalPlayerRow(true);
    UIMainMenuScreen::OnButtonPressed(button, parameter);
    return;
  }
  if (std::strcmp(id, "ID_CONTINUE") == 0) {
    OnContinuePressed();
  } else if (std::strcmp(id, "ID_BACK") == 0) {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  } else if (std::strcmp(id, "ID_SPECT") == 0) {
    RequestSpectate();
  } else if (std::strcmp(id, "ID_KICK") == 0) {
    AskKickSelectedPlayer();
  } else if (std::strcmp(id, "B_MenuStatic") == 0) {
    // The in-game menu cannot be opened once the countdown runs; OnPostUpdate hides its button for
    // the same time.
    if (!m_CountdownRunning) OpenInGameMenu();
  } else if (std::strcmp(id, "ID_GAMERCARD_MP_LOBBY") == 0) {
    // From here on the receive and invite buttons end without an action, and unknown names go to
    // the base class.
    ShowSelectedGamerProfile();
  } else if (std::strcmp(id, "ID_RECEIVE") != 0 && std::strcmp(id, "ID_INVITE_LOBBY") != 0) {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

// ---- what the server shows of every player ----

void MenuNetPrepareRace::PublishLocalStatistics(const std::string& map, int type) {
  auto* local = dynamic_cast<NetPlayerKelvo*>(session::GetLocalPlayer());
  auto* stats = dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  // Without a local player or the statistics there is nothing to publish, and the values sent
  // earlier stay.
  if (!local || !stats) return;
  uint32_t best = 0;
  // The stunt challenge counts points, the other modes time, yet both go out through
  // SetBestTimeOnMap. Whoever reads the value needs the mode to know which it is.
  if (type == race_mode::kModeStuntChallenge) {
    best = stats->GetMapStatistic(STAT_MAX_POINTS, map, 2, kStatisticAll);
  } else if (type == race_mode::kModeFreeRace) {
    best = stats->GetMapStatistic(STAT_BEST_TIME, map, 4, kStatisticAll);
  } else {
    best = stats->GetMapStatistic(STAT_BEST_TIME, map, kStatisticAll, kStatisticAll);
  }
  local->SetBestTimeOnMap(static_cast<int>(best));
  local->SetRank(static_cast<int>(stats->GetStatistic(STAT_RANKING_POINTS, kStatisticAll)));
}
