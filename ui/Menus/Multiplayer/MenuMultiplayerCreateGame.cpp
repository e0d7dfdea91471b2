/*
 * Sets up a hosted game, on LAN or online, with one screen of option rows. Show copies the
 * profile's settings into the screen's own server settings and selects the rows from them, the
 * change handlers keep rows that depend on each other in balance, and saving reads the rows back
 * before StoreServerSettings passes the result on. The rows are gathered in vectors at init, and
 * UpdateRowsForGameType lays out those that suit the game type. Because the code changes rows
 * itself, m_bAcceptChanges and the map row's notify switch hold back stores and notices while Show
 * prepares them. The two concrete screens at the end differ in title and in a few rows.
 */
#include "ui/Menus/Multiplayer/MenuMultiplayerCreateGame.h"

#include <algorithm>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuBackground.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/display_mode.h"
#include "platform/engine/media/video_settings.h"
#include "race/Game/NetGameModeNames.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Text/UIRandomImage.h"

namespace {
void CreateGameRecordFlags() {
  // The engine's reflection reads flag 2 of this record.
  MenuMultiplayerCreateGame::s_RTTI.SetFlags(2);
}
}  // namespace

// Registered as abstract: MenuLanCreateGame and MenuMplCreateGame, at the end, are the screens
// built on it.
CRTTIAbstract<MenuMultiplayerCreateGame> MenuMultiplayerCreateGame::s_RTTI("MenuMultiplayerCreateGame",
                                                                           MenuMultiplayerCreateGame::kClassId,
                                                                           &CreateGameRecordFlags,
                                                                           &MenuMultiplayerGameSettings::s_RTTI);

using MMCG = MenuMultiplayerCreateGame;
namespace {
const CRTTIVoidMethod g_CreateGameRestoreFocusMethod(&MMCG::s_RTTI, "RestoreFocusOnList",
                                                     &ScriptMethod<MMCG, &MMCG::RestoreFocusOnList>);
const CRTTIVoidMethod g_CreateGameOnStartGameMethod(&MMCG::s_RTTI, "OnStartGame",
                                                    &ScriptMethod<MMCG, &MMCG::OnStartGameScript>);
const CRTTIVoidMethod g_CreateGameSwitchAdvancedFadeMethod(&MMCG::s_RTTI, "OnSwitchAdvancedOptionsFade",
                                                           &ScriptMethod<MMCG, &MMCG::OnSwitchAdvancedOptionsFade>);
const CRTTIVoidMethod g_CreateGamePlayersToStartMethod(&MMCG::s_RTTI, "OnMinPlayersToStartChanged",
                                                       &ScriptMethod<MMCG, &MMCG::OnMinPlayersToStartChanged>);
const CRTTIVoidMethod g_CreateGamePostGameTypeMethod(&MMCG::s_RTTI, "OnPostGameTypeChanged",
                                                     &ScriptMethod<MMCG, &MMCG::OnPostGameTypeChanged>);
const CRTTIVoidMethod g_CreateGameTestCustomMapsMethod(&MMCG::s_RTTI, "OnTestCustomMaps",
                                                       &ScriptMethod<MMCG, &MMCG::OnTestCustomMaps>);
const CRTTIVoidMethod g_CreateGameTestCableMethod(&MMCG::s_RTTI, "OnTestNetworkCableUnplugged",
                                                  &ScriptMethod<MMCG, &MMCG::OnTestNetworkCableUnplugged>);
// Just long enough to let the current handler return before the scheduled one runs.
constexpr float kCreateGameRescheduleDelay = 0.001f;

std::wstring CreateGameNumber(int value) { return std::to_wstring(value); }

float CreateGameScreenWidth() {
  return static_cast<float>(engine::display::ModeWidth(engine::display::GetDisplayMode()));
}
}  // namespace
const CRTTIVoidMethod g_MenuMultiplayerCreateGameOnStartGameFadeMethod(&MMCG::s_RTTI, "OnStartGameFade",
                                                                       &ScriptMethod<MMCG, &MMCG::OnStartGameFade>);

// The screen works on server settings of its own, so changes to the rows leave the profile's copy
// alone until StoreServerSettings runs.
MenuMultiplayerCreateGame::MenuMultiplayerCreateGame() : m_pServer(std::make_unique<MultiplayerServerSettings>()) {
  // The numbers of players a start can wait for begin at 2; FillPlayersToStartRow turns them into
  // options.
  for (int32_t count = 2; count <= kMaxSlots; ++count) m_PlayersToStartValues.push_back(count);
}

MenuMultiplayerCreateGame::~MenuMultiplayerCreateGame() = default;

MultiplayerGameSettings* MenuMultiplayerCreateGame::GetGameSettings() const { return m_pServer.get(); }

void MenuMultiplayerCreateGame::ScheduleIn(const CRTTIVoidMethod* method, float seconds) {
  // A pending call of the same method is dropped first, so several quick changes end in one call,
  // timed from the last of them.
  DisableCallMethod(method);
  CallMethodIn(method, seconds);
}

// A disabled row counts as not ranked even if it still holds 1. That matters on LAN, where Show
// disables the row but leaves its value.
bool MenuMultiplayerCreateGame::RankedOn() const {
  return m_pRanked && m_pRanked->IsEnabled() && SelectedValue(m_pRanked) == 1;
}

// A disabled row refuses a selection: it is opened for the moment it takes one.
void MenuMultiplayerCreateGame::SetRowValue(UIOptionTextSelect* row, int value) const {
  if (!row) return;
  // The former state is put back at the end, so a row that was already enabled stays so.
  const bool wasEnabled = row->IsEnabled();
  if (!wasEnabled) row->SetEnable(true);
  row->SelectOptionByValue(value);
  if (!wasEnabled) row->SetEnable(false);
}

void MenuMultiplayerCreateGame::OnInit() {
  MenuMultiplayerGameSettings::OnInit();
  // Second names for the base's rows, not new ones: public slots are the maximum players row and
  // private slots the minimum players row. A change through either name shows in the other. The
  // base's OnInit has to run first so the pointers are set.
  m_pPublicSlots = m_pMaxPlayers;
  m_pPrivateSlots = m_pMinPlayers;
  m_pQuickRandomButton = dynamic_cast<UIButton*>(FindElement("ButtonQuickRandom", true));
  m_pTimeLimit = FindOptionRow("ID_MAPS_TIME_LIMIT", "");
  FillTimeLimitRow();
  m_pPlayersToStart = FindOptionRow("ID_PLAYERS_TO_START", "");
  FillPlayersToStartRow();
  m_pSpacer2 = FindOptionRow("ID_DUMMY_EMPTY_LINE_2", "");
  m_pSpacer1 = FindOptionRow("ID_DUMMY_EMPTY_LINE_1", "");
  for (UIOptionTextSelect* spacer : {m_pSpacer2, m_pSpacer1}) {
    if (!spacer) continue;
    // An empty label with one empty option makes a blank line, and disabling it keeps the player
    // from choosing it.
    spacer->SetText("", 0);
    spacer->ClearOptions();
    spacer->AddOptionByKey("", new UIDataInt(0));
    spacer->SetEnable(false);
  }
  // The collectors copy row pointers, so they must come after the lookups above. A row found later
  // would stay null in the vectors.
  CollectBasicRows();
  CollectModeRows();
  CollectAdvancedRows();
  CollectAdvancedModeRows();
  m_pFrame = FindElement("ID_FRAME", true);
  m_pFrameAdvanced = FindElement("ID_FRAME_ADVANCED", true);
  m_pOptions = FindElement("Options", true);
  m_pOkButton = dynamic_cast<UIButton*>(FindElement("ButtonOk", true));
  if (m_pOkButton) m_pOkButton->SetText("&MenuButton_Continue&", 0);
  for (const auto* rows : {&m_BasicRows, &m_ModeRows, &m_AdvancedRows, &m_AdvancedModeRows}) {
    std::vector<IUIElement*> elements;
    for (UIOptionTextSelect* row : *rows) {
      // A row the layout lacks stays in the vectors as null, so it is skipped here.
      if (row) elements.push_back(row);
    }
    AddLayoutElements(elements);
  }
  m_pOkButtonAgain = dynamic_cast<UIButton*>(FindElement("ButtonOk", true));
}

// ---- the pages ----

void MenuMultiplayerCreateGame::CollectBasicRows() {
  // The order in the vector is the order in which the rows are later put into the list.
  for (UIOptionTextSelect* row : {m_pGameType, m_pMap, m_pTrack}) m_BasicRows.push_back(row);
  // This row and the next are offered only if their content is available; otherwise the layout
  // never sees them.
  if (MultiplayerContentAvailable(1, 1)) m_BasicRows.push_back(m_pBoostMadness);
  if (MultiplayerContentAvailable(1, 2)) m_BasicRows.push_back(m_pNoCollision);
  for (UIOptionTextSelect* row : {m_pPublicSlots, m_pPrivateSlots, m_pPlayersToStart}) m_BasicRows.push_back(row);
}

// Both limit rows are gathered whatever the game type. UpdateRowsForGameType shows the one that
// belongs to the current type, if any.
void MenuMultiplayerCreateGame::CollectModeRows() {
  m_ModeRows.push_back(m_pFreeRaceTime);
  m_ModeRows.push_back(m_pFlagPointsLimit);
}

void MenuMultiplayerCreateGame::CollectAdvancedRows() { m_AdvancedRows.push_back(m_pSpacer1); }

bool MenuMultiplayerCreateGame::IsAdvancedRow(const IUIElement* element) const {
  // Needed because the vectors can hold null for a missing row: a search for null would find it
  // and report a match.
  if (!element) return false;
  for (const auto* rows : {&m_AdvancedRows, &m_AdvancedModeRows}) {
    if (std::find(rows->begin(), rows->end(), element) != rows->end()) return true;
  }
  return false;
}

bool MenuMultiplayerCreateGame::IsAdvancedRowFocused() const {
  const IUIElementControl* focus = GetFocusElement();
  if (!focus) return false;
  if (IsAdvancedRow(focus)) return true;
  // The mode's limit rows count as advanced here, although they are laid out with the basic ones
  // when there is a main list.
  return std::find(m_ModeRows.begin(), m_ModeRows.end(), focus) != m_ModeRows.end();
}

bool MenuMultiplayerCreateGame::IsRowShown(const UIOptionTextSelect* row) const {
  // The private slots row is never shown, and the ranked row only online.
  if (!row || row == m_pPrivateSlots) return false;
  if (row == m_pRanked) return IsOnline();
  return true;
}

void MenuMultiplayerCreateGame::UpdateRowsForGameType(bool advanced, int gameType) {
  const auto modeRowWanted = [this, gameType](const UIOptionTextSelect* row) {
    // Free race has its time row and the flag mode its points row. The other types have no row of
    // their own.
    if (row == m_pFreeRaceTime) return gameType == kFreeRaceGameType;
    if (row == m_pFlagPointsLimit) return gameType == kFlagGameType;
    return false;
  };
  const auto include = [this](UIOptionTextSelect* row) {
    // The list reports a refused row with a negative index, and such a row is not shown.
    if (m_pMainList->IncludeItem(row, 1, 0) >= 0) row->Show();
  };
  if (m_pMainList) {
    // The list is emptied and built again in vector order, so rows that come and go with the game
    // type land in their proper places.
    m_pMainList->ExcludeAllItems(true);
    for (UIOptionTextSelect* row : m_BasicRows) {
      if (IsRowShown(row) && (row != m_pTrack || IsTrackRowWanted())) include(row);
    }
    for (UIOptionTextSelect* row : m_ModeRows) {
      if (row && modeRowWanted(row)) include(row);
    }
    // Remembered so that OnMapChanged can tell when the wanted state differs and rebuild the list
    // only then.
    m_bTrackRowLaidOut = IsTrackRowWanted();
    if (m_pTrack && !m_bTrackRowLaidOut) {
      // Leaving the row out of the list is not enough: it is hidden and disabled as well.
      m_pTrack->SetVisible(false);
      m_pTrack->SetEnable(false);
    }
    m_pMainList->ScrollToItem(0, false);
  }
  const auto placeAdvanced = [&](UIOptionTextSelect* row) {
    if (!IsRowShown(row)) return;
    // Without a main list the rows have fixed places and are only shown or hidden. With one, an
    // advanced row is added below the basic ones.
    if (!m_pMainList) {
      row->SetVisible(advanced);
    } else if (advanced) {
      include(row);
    } else {
      row->Hide();
    }
  };
  for (UIOptionTextSelect* row : m_AdvancedRows) placeAdvanced(row);
  for (UIOptionTextSelect* row : m_AdvancedModeRows) {
    if (modeRowWanted(row)) placeAdvanced(row);
  }
  // The rest serves layouts without a main list, where two frames take turns and the options are
  // centred by the height of the visible one.
  if (m_pMainList) return;
  if (m_pFrame) m_pFrame->SetVisible(!advanced);
  if (m_pFrameAdvanced) m_pFrameAdvanced->SetVisible(advanced);
  const IUIElement* frame = advanced ? m_pFrameAdvanced : m_pFrame;
  // Centred vertically: a screen 720 high and a frame 500 high put the options at (720 - 500) *
  // 0.5 = 110.
  if (m_pOptions && frame) m_pOptions->SetRelativePos(m_pOptions->GetX(), (GetHeight() - frame->GetHeight()) * 0.5f);
}

void MenuMultiplayerCreateGame::SetAdvancedMode(bool advanced) {
  m_bAdvanced = advanced;
  UpdateRowsForGameType(advanced, m_nGameType);
  OnAdvancedModeSet();
}

void MenuMultiplayerCreateGame::SwitchAdvancedWithFade() {
  // The rows are switched while the menu is faded out, so the player does not see them jump.
  // Without a fade window the switch happens at once.
  if (FadeOutWindow* fade = GetFadeWindow(0)) {
    fade->FadeOutDefault(CRTTIVoidFunctor(this, &g_CreateGameSwitchAdvancedFadeMethod), "", false);
  } else {
    OnSwitchAdvancedOptionsFade();
  }
}

void MenuMultiplayerCreateGame::OnSwitchAdvancedOptionsFade() {
  SetAdvancedMode(!m_bAdvanced);
  FadeMenuIn();
}

// ---- the rows ----

void MenuMultiplayerCreateGame::FillMapRow(bool noSpecialEntries) {
  if (!m_pMap) return;
  m_pMap->ClearOptions();
  // The two special entries go in before the base adds its own, so they come ahead of the maps.
  // Ranked games get neither, as FillMapRowForGameType passes its ranked flag here.
  if (!noSpecialEntries) {
    m_pMap->AddOptionByKey("&X_MultiSettings_OptionCustomMaps&", new UIDataInt(kMapCustom));
    m_pMap->AddOptionByKey("&X_MultiSettings_OptionRandomMaps&", new UIDataInt(kMapRandom));
  }
  MenuMultiplayerGameSettings::FillMapRow(noSpecialEntries);
}

void MenuMultiplayerCreateGame::FillPlayerRows() {
  MenuMultiplayerGameSettings::FillPlayerRows();
  const std::pair<UIOptionTextSelect*, const char*> rows[] = {{m_pMaxPlayers, "&MultiSettings_PublicSlots_$&"},
                                                              {m_pMinPlayers, "&MultiSettings_PrivateSlots_$&"}};
  for (const auto& [row, label] : rows) {
    if (!row) continue;
    row->SetText(label, 0);
    // The base's options are replaced by every count from 0 to kMaxSlots. FillPublicSlotsRow later
    // narrows the public row to counts a game can start with.
    row->ClearOptions();
    for (int count = 0; count <= kMaxSlots; ++count) row->AddOption(CreateGameNumber(count).c_str(), new UIDataInt(count));
  }
}

void MenuMultiplayerCreateGame::FillTimeLimitRow() {
  if (!m_pTimeLimit) return;
  m_pTimeLimit->SetText("&X_ServerSettings_MapsTimeLimit&", 0);
  // No game type is known at init, so the row starts with the unranked options for no type.
  FillTimeLimitOptions(kNoGameType, false);
}

void MenuMultiplayerCreateGame::FillTimeLimitOptions(int gameType, bool ranked) {
  FillLimitRow(m_pTimeLimit, 0, gameType, ranked);
}

void MenuMultiplayerCreateGame::FillLimitRow(UIOptionTextSelect* row, int kind, int gameType, bool ranked) {
  // The kind is used as an index into a table of three, so 0 to 2 is the valid range. Kind 0 is
  // the time limit.
  if (!row || kind < 0 || kind > 2) return;
  row->ClearOptions();
  const LimitOption& limits = GetLimitOptions(ranked, gameType).kinds[static_cast<size_t>(kind)];
  // A table that offers no value leaves nothing to choose: the row says
  // there is no limit rather than standing empty.
  static const std::vector<int32_t> kNoLimitOnly{-1};
  const std::vector<int32_t>& values = limits.values.empty() ? kNoLimitOnly : limits.values;
  for (int32_t value : values) {
    if (value == -1) {
      row->AddOptionByKey("&X_MultiSettings_Option_NoLimit&", new UIDataInt(value));
    } else if (kind == 0) {
      // The text is made from the scaled value while the option keeps the table's own: with a
      // value of 5 and a scale of 60 the text stands for 300, yet 5 is stored. A negative product
      // is raised to 0 first, since the cast to unsigned would make it huge.
      const qrv::wstring text = FormatTimeInfo(static_cast<unsigned int>(std::max(0, value * limits.scale)), 1);
      row->AddOption(text.c_str(), new UIDataInt(value));
    } else {
      row->AddOption(CreateGameNumber(value).c_str(), new UIDataInt(value));
    }
  }
  // Brings back the stored limit. If it is not on offer, the first option is taken only when the
  // table was empty and "no limit" is the single choice.
  if (!row->SelectOptionByValue(m_pServer->GetLimit(kind, gameType, ranked)) && limits.values.empty()) {
    row->SelectOption(0);
  }
}

void MenuMultiplayerCreateGame::RefillTimeLimitRow(int gameType, bool ranked) {
  // Kept as written: only a time limit row that is the mode's own limit row is refilled.
  const bool freeRace = gameType == kFreeRaceGameType && m_pTimeLimit == m_pFreeRaceTime;
  const bool flag = gameType == kFlagGameType && m_pTimeLimit == m_pFlagPointsLimit;
  if (m_pTimeLimit && (freeRace || flag)) FillTimeLimitOptions(gameType, ranked);
}

void MenuMultiplayerCreateGame::FillPlayersToStartRow() {
  if (!m_pPlayersToStart) return;
  SetPlayersToStartLabel(RankedOn());
  for (int32_t value : m_PlayersToStartValues) {
    m_pPlayersToStart->AddOption(CreateGameNumber(value).c_str(), new UIDataInt(value));
  }
}

void MenuMultiplayerCreateGame::SetPlayersToStartLabel(bool ranked) {
  if (m_pPlayersToStart) {
    m_pPlayersToStart->SetText(ranked ? "&ServerSettings_PlayersToForceStart&" : "&X_ServerSettings_PlayersToStartShort&", 0);
  }
}

void MenuMultiplayerCreateGame::FillPublicSlotsRow(int gameType, bool ranked) {
  (void)gameType;
  if (!m_pPublicSlots) return;
  // Read before the options are cleared, as the selection goes with them.
  const int remembered = std::min(SelectedValue(m_pPublicSlots), kMaxSlots);
  m_pPublicSlots->ClearOptions();
  // A ranked game needs at least 6 public slots, any other at least 2; BalancePlayerSlots uses the
  // same minimum.
  const int lowest = ranked ? 6 : 2;
  for (int count = lowest; count <= kMaxSlots; ++count) {
    m_pPublicSlots->AddOption(CreateGameNumber(count).c_str(), new UIDataInt(count));
  }
  // The old choice is raised to the minimum: 4 slots become 6 in a ranked game and stay 4
  // otherwise. If that count is not offered, the next higher is tried, then the next lower.
  const int wanted = std::max(lowest, remembered);
  if (!m_pPublicSlots->SelectOptionByValue(wanted) && !m_pPublicSlots->SelectOptionByValue(wanted + 1)) {
    m_pPublicSlots->SelectOptionByValue(wanted - 1);
  }
}

void MenuMultiplayerCreateGame::FillMapRowForGameType(int gameType, bool ranked, int map) {
  (void)map;
  if (m_pMap) m_pMap->ClearOptions();
  // Emptied first, so without settings the map row is built from no entries instead of those of
  // the previous game type.
  m_MapEntries.clear();
  const MultiplayerSettings* choices = g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr;
  if (choices) choices->FillMapEntries(m_MapEntries, gameType);
  // The ranked flag is passed as "no special entries", which keeps custom and random maps out of
  // ranked games.
  FillMapRow(ranked);
  OnRowsRefilled();
  SetLapCount(1);
  // The refill may have changed the selected map, so the track row and the remembered map are
  // brought up to date at once.
  OnMapChanged();
}

void MenuMultiplayerCreateGame::RefillGameTypeRow(bool flag, int select) {
  if (!m_pGameType) return;
  m_pGameType->ClearOptions();
  FillGameTypeRow(flag);
  OnRowsRefilled();
  // The options have been rebuilt, so the wanted type is selected again by its value, not by its
  // position.
  m_pGameType->SelectOptionByValue(select);
}

void MenuMultiplayerCreateGame::InitRowsFromStoredSettings() {
  const MultiplayerServerSettings* stored = ProfileServerSettings();
  if (!stored) return;
  const int type = stored->GetGameType();
  // A ranked flag stored by an online game does not carry over to LAN.
  const bool ranked = stored->GetRanked() == 1 && IsOnline();
  const int map = stored->GetMap();
  FillMapRowForGameType(type, ranked, map);
  FillPublicSlotsRow(type, ranked);
  RefillTimeLimitRow(type, ranked);
  ResetPlayerRows(ranked);
  // Set only after the rows are filled: FillMapRowForGameType runs OnMapChanged, which overwrites
  // the remembered map with what the row shows. The stored map is put back here.
  m_nGameType = type;
  m_bRanked = ranked;
  m_nRememberedMap = map;
  StoreTimeLimitAndMap();
}

void MenuMultiplayerCreateGame::ResetPlayerRows(bool ranked) {
  // A ranked game has no private slots, so their row goes to 0.
  if (ranked && m_pPrivateSlots) m_pPrivateSlots->SelectOptionByValue(0);
  if (m_pPublicSlots && !m_pPublicSlots->IsEnabled()) m_pPublicSlots->SetEnable(true);
  if (m_pPlayersToStart && !m_pPlayersToStart->IsEnabled()) {
    m_pPlayersToStart->SetEnable(true);
    m_pPlayersToStart->SelectOptionByValue(1);
  }
}

void MenuMultiplayerCreateGame::StoreTimeLimitAndMap() {
  // Closed from the start of Show until the base has shown the screen, and again once it is
  // hidden. Without this, rows filled by the code would overwrite the player's stored choices.
  if (!m_bAcceptChanges) return;
  if (IsRowLive(m_pTimeLimit) && HasSelection(m_pTimeLimit)) {
    // The limit is kept by game type and by ranked state, so both members must still describe the
    // game the row was filled for.
    m_pServer->SetLimit(0, m_nGameType, m_bRanked, SelectedValue(m_pTimeLimit));
  }
  // Without a game type or a map there is nothing to remember, and the last map stored for the
  // type is kept.
  if (m_nGameType == kNoGameType || m_nRememberedMap == kMapNone) return;
  const MultiplayerSettings* choices = g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr;
  if (IMultiplayerMapSelection* maps = choices ? choices->GetMapSelection() : nullptr) {
    maps->SetRememberedMap(m_nGameType, m_nRememberedMap);
  }
}

// ---- the balance of the player rows ----

void MenuMultiplayerCreateGame::BalancePlayerSlots(bool privateChanged) {
  if (!HasSelection(m_pPrivateSlots) || !HasSelection(m_pPublicSlots)) return;
  // A disabled private row counts as 0, whatever it still holds.
  const int privateSlots = m_pPrivateSlots->IsEnabled() ? SelectedValue(m_pPrivateSlots) : 0;
  const int publicSlots = SelectedValue(m_pPublicSlots);
  const int minimum = RankedOn() ? 6 : 2;
  int newPrivate = privateSlots;
  int newPublic = publicSlots;
  // Online the public row includes the private slots, so it must not be the smaller one. If
  // private is set to 6 with public at 4, public rises to 6; if public is lowered to 4 with
  // private at 6, private drops to 4.
  if (m_bOnlineShown) {
    if (publicSlots >= privateSlots) return;
    newPrivate = publicSlots;
    newPublic = privateSlots;
  } else {
    // On LAN the two rows add up, and the sum must lie between the minimum and kMaxSlots. If
    // kMaxSlots were 8, then 6 public and 4 private would give a private count of 2 or a public
    // count of 4, depending on which row may move.
    const int total = publicSlots + privateSlots;
    if (total < minimum) {
      newPrivate = minimum - publicSlots;
      newPublic = minimum - privateSlots;
    } else if (total > kMaxSlots) {
      newPrivate = kMaxSlots - publicSlots;
      newPublic = kMaxSlots - privateSlots;
    } else {
      return;
    }
  }
  // The row the player did not touch gives way. If it is not live, the touched row is corrected
  // instead: a public count of 1 with private slots disabled and a minimum of 2 goes back to 2.
  UIOptionTextSelect* other = privateChanged ? m_pPublicSlots : m_pPrivateSlots;
  UIOptionTextSelect* changed = privateChanged ? m_pPrivateSlots : m_pPublicSlots;
  if (IsRowLive(other)) {
    other->SelectOptionByValue(privateChanged ? newPublic : newPrivate);
  } else {
    changed->SelectOptionByValue(privateChanged ? newPrivate : newPublic);
  }
}

void MenuMultiplayerCreateGame::CheckPlayersToStart(bool slotsChanged) {
  if (!m_pPublicSlots) return;
  const int publicSlots = SelectedValue(m_pPublicSlots);
  const int extra = m_pPrivateSlots && m_pPrivateSlots->IsEnabled() ? SelectedValue(m_pPrivateSlots) : 0;
  const bool startRowLive = m_pPlayersToStart && m_pPlayersToStart->IsEnabled() && HasSelection(m_pPlayersToStart);
  // A start row that is disabled or empty asks for one player, so it does not push the slot rows
  // up.
  const int needed = startRowLive ? SelectedValue(m_pPlayersToStart) : 1;
  const int available = publicSlots + (m_bOnlineShown || !m_pPrivateSlots ? 0 : SelectedValue(m_pPrivateSlots));
  if (needed > available && m_pPlayersToStart) {
    // The value the player just set is kept where possible. With 5 players needed and 4 public
    // slots, a change of the slots lowers the need to 4, while a change of the need raises the
    // slots to 5, or 6 if 5 is not offered. With the slots already at the maximum, only the need
    // can give way.
    if (slotsChanged || publicSlots >= kMaxSlots) {
      m_pPlayersToStart->SelectOptionByValue(publicSlots + extra);
    } else if (!m_pPublicSlots->SelectOptionByValue(needed)) {
      m_pPublicSlots->SelectOptionByValue(needed + 1);
    }
  }
  if (!RankedOn() || !m_pPlayersToStart) return;
  if (!m_pPlayersToStart->IsEnabled()) {
    // In a ranked game a disabled start row follows the public slots. It goes through SetRowValue
    // because a disabled row takes no selection.
    SetRowValue(m_pPlayersToStart, publicSlots);
  } else if (SelectedValue(m_pPlayersToStart) < 2) {
    m_pPlayersToStart->SelectOptionByValue(2);
  }
}

// ---- the handlers ----

void MenuMultiplayerCreateGame::OnGameTypeChanged() {
  if (!m_pGameType || !m_pMap) return;
  // Stored before m_nGameType changes, so the time limit and map on screen are filed under the
  // type they were chosen for.
  StoreTimeLimitAndMap();
  m_nGameType = SelectedValue(m_pGameType);
  ShowGameModeDescription(m_nGameType);
  StoreTimeLimitAndMap();
  // The follow-up runs after this notice has returned. Stepping quickly through the types replaces
  // the pending call, so it runs once for the last of them.
  ScheduleIn(&g_CreateGamePostGameTypeMethod, kCreateGameRescheduleDelay);
  MenuMultiplayerGameSettings::OnGameTypeChanged();
  ScheduleIn(&g_CreateGameRestoreFocusMethod, kCreateGameRescheduleDelay);
}

void MenuMultiplayerCreateGame::OnRankedGameChanged() {
  // Comes first because limits are kept apart for ranked and other games: the shown one belongs to
  // the old state.
  StoreTimeLimitAndMap();
  if (!m_pRanked) return;
  m_bRanked = m_pRanked->IsEnabled() && SelectedValue(m_pRanked) != 0;
  ResetPlayerRows(m_bRanked);
  // Passing true treats the private row as the changed one, so the public row is the one to adjust
  // to the new minimum.
  BalancePlayerSlots(true);
}

void MenuMultiplayerCreateGame::OnMapChanged() {
  if (m_pCustomMapsButton) m_pCustomMapsButton->SetVisible(true);
  FillTrackRow();
  // To or from the custom maps value: the list takes the track row out or
  // back, and the player stays on the map row.
  if (m_pMainList && m_pMap && m_bTrackRowLaidOut != IsTrackRowWanted()) {
    // Also records the new layout, so the test above does not hold again until the wanted state
    // changes. The rebuild can lose the focus, hence the next line.
    UpdateRowsForGameType(m_bAdvanced, m_nGameType);
    FocusControl(m_pMap, false);
  }
  // An empty row becomes kMapNone, which StoreTimeLimitAndMap leaves unstored.
  m_nRememberedMap = HasSelection(m_pMap) ? SelectedValue(m_pMap) : kMapNone;
  SetLapCount(1);
  StoreTimeLimitAndMap();
}

void MenuMultiplayerCreateGame::RestoreFocusOnList() {
  if (!m_pGameType) return;
  m_pGameType->SetFocus(false, 0);
  FocusControl(m_pGameType, false);
}

void MenuMultiplayerCreateGame::OnOptionChanged(UIOptionTextSelect* option) {
  MenuMultiplayerGameSettings::OnOptionChanged(option);
  // The check against the slot rows waits for the frame's end, when the base's handling of this
  // change is done.
  if (option && option == m_pPlayersToStart) ScheduleAtFrameEnd(&g_CreateGamePlayersToStartMethod);
}

void MenuMultiplayerCreateGame::OnListBoxSelectionChanged(IUIElement* listBox) {
  MenuMultiplayerGameSettings::OnListBoxSelectionChanged(listBox);
  if (!m_pMainList) return;
  // The description follows the focused row, which is recognised by its label text. Rows whose
  // label is not listed below leave the current description standing.
  UIButton* item = m_pMainList->GetItem(m_pMainList->GetFocused());
  const IUIText* labelText = item ? item->FindTextPresenter(0) : nullptr;
  if (!labelText) return;
  // The rows show their labels translated.
  const auto labelIs = [labelText](const char* key) { return labelText->GetShownText() == TranslateKeyWide(key); };
  const char* key = nullptr;
  if (labelIs("&BOOST MADNESS&")) {
    key = "&Description_BOOSTMADNESS&";
  } else if (labelIs("&NO COLLISION&")) {
    key = "&Description_NOCOLLISIONS&";
  } else if (labelIs("&EVENT&")) {
    key = "&Description_EVENT&";
  } else if (labelIs("&GAME MODE&") || labelIs("&MATCH TYPE&")) {
    // The game mode row has no fixed text: its description depends on the selected mode.
    ShowGameModeDescription(m_nGameType);
    return;
  }
  if (key) ShowDescription(key);
}

void MenuMultiplayerCreateGame::ShowDescription(const char* key) {
  auto* module = dynamic_cast<MainMenuModule*>(GetMenuModule());
  if (MenuBackground* background = module ? module->GetMenuBackground() : nullptr) background->ShowDescription(key);
}

void MenuMultiplayerCreateGame::ShowGameModeDescription(int gameType) {
  std::string key = GetNetGameModeTextKey(gameType);
  // An empty key must stop here, because inserting at position 1 of an empty string throws.
  if (key.empty()) return;
  key.insert(1, "X");
  std::wstring word = TranslateKeyWide(key.c_str());
  // Only the first space is taken out. If the translation reads "FREE RACE", the word becomes
  // "FREERACE", which has two variants: n = 1 gives "&Description_FREERACE&" and n = 2 gives
  // "&Description_FREERACE2&".
  if (const size_t space = word.find(L' '); space != std::wstring::npos) word.erase(space, 1);
  const int variants = word == L"STUNTCHALLENGE" ? 3 : word == L"FREERACE" ? 2 : 0;
  const int n = variants == 0 ? 1 : RandomIntInRange(1, variants + 1);
  std::string description = "&Description_" + std::string(ToAnsiString(word.c_str()).c_str());
  if (n >= 2) description += std::to_string(n);
  description += "&";
  ShowDescription(description.c_str());
}

// ---- showing ----

void MenuMultiplayerCreateGame::Show(void* data) {
  // Notices from the map row stay off until the rows are loaded, as the selections made on the way
  // are not the player's. They are switched on again near the end.
  if (m_pMap) m_pMap->SetNotifyChange(false);
  m_bAcceptChanges = false;
  m_bQuickRandom = false;
  m_bAdvanced = false;
  // The argument must be an IUIData or null. A bool object asks for the game to start at once,
  // whatever its value, and an int sets the online mode. With null, the mode of the last showing
  // stays.
  auto* parameter = static_cast<IUIData*>(data);
  const bool startAtOnce = dynamic_cast<UIDataBool*>(parameter) != nullptr;
  if (const auto* online = dynamic_cast<UIDataInt*>(parameter)) {
    m_nOnline = online->m_Value;
    SetAdvancedMode(false);
  }
  // Put off to the frame's end so that the rest of Show has loaded the settings the start depends
  // on.
  if (startAtOnce) ScheduleAtFrameEnd(&g_CreateGameOnStartGameMethod);
  m_nStartState = kStartIdle;
  m_bOnlineShown = IsOnline();
  if (m_pPublicSlots) {
    m_pPublicSlots->SetEnable(true);
    if (m_pMainList && m_pMainList->IsExcluded(m_pPublicSlots)) m_pMainList->IncludeItem(m_pPublicSlots, 1, 0);
    m_pPublicSlots->Show();
  }
  if (m_pPrivateSlots) {
    // The private row is disabled as well as hidden, which is what makes BalancePlayerSlots count
    // it as 0.
    m_pPrivateSlots->SetEnable(false);
    if (m_pMainList) m_pMainList->ExcludeItem(m_pPrivateSlots, true);
    m_pPrivateSlots->Hide();
  }
  if (m_pRanked) {
    // The ranked row takes part only online. On LAN it is disabled too, so RankedOn answers false.
    m_pRanked->SetEnable(IsOnline());
    if (m_pMainList && IsOnline() && m_pMainList->IsExcluded(m_pRanked)) m_pMainList->IncludeItem(m_pRanked, 0, 0);
    if (m_pMainList && !IsOnline()) m_pMainList->ExcludeItem(m_pRanked, true);
    m_pRanked->SetVisible(IsOnline());
  }
  MenuMultiplayerGameSettings::Show(data);
  // Opened only after the base has shown the screen; from here on the stores take effect.
  m_bAcceptChanges = true;
  if (!startAtOnce) InitRowsFromStoredSettings();
  // The own settings are filled first and the rows selected from them. The track row comes after
  // that, since its options depend on the selected map.
  LoadStoredServerSettings();
  LoadRowsFromSettings();
  FillTrackRow();
  SelectTrackFromSettings();
  if (m_pMap) m_pMap->SetNotifyChange(true);
  if (m_pGameType) {
    const float width = CreateGameScreenWidth();
    // Labels grow on narrow screens: a width of 640 gives (2 + 1) * 0.5 = 1.5, and 1280 gives 1. A
    // width of 1920 comes to about 0.83 and is held at 1, while 400 comes to 2.1 and is held at
    // 1.55. An unknown width of 0 avoids the division and uses 1.
    const float scale = width > 0.0f ? std::clamp((1280.0f / width + 1.0f) * 0.5f, 1.0f, 1.55f) : 1.0f;
    m_pGameType->SetLabelScale(scale);
  }
  if (auto* temp = dynamic_cast<IUIElementControl*>(FindElement("ID_TEMP", true))) FocusControl(temp, false);
}

void MenuMultiplayerCreateGame::HideScreen(bool immediate) {
  MenuMultiplayerGameSettings::HideScreen(immediate);
  // Closed again, so changes to the rows of a hidden screen are not stored.
  m_bAcceptChanges = false;
  m_nStartState = kStartHidden;
}

IUIElementControl* MenuMultiplayerCreateGame::GetDefaultFocusElement() const { return m_pMainList; }

void MenuMultiplayerCreateGame::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  const IUIElementControl* parent = button->GetControlParent();
  // A key or gamepad press on a row in the main list confirms the screen. A mouse press on a row
  // does not, and goes on to the checks below.
  if ((parameter == UIButton::kPressKeyboard || parameter == UIButton::kPressGamepad) && parent && m_pMainList &&
      parent == m_pMainList) {
    OnOk();
    return;
  }
  const std::string id = button->GetName() ? button->GetName() : "";
  if (id == "ButtonOk") {
    OnOk();
  } else if (id == "ButtonDefault") {
    ReloadFromSettings();
  } else if (id == "ButtonCustomMaps") {
    OnCustomMaps();
  } else if (button == m_pQuickRandomButton) {
    QuickRandom();
  } else {
    MenuMultiplayerGameSettings::OnButtonPressed(button, parameter);
  }
}

void MenuMultiplayerCreateGame::OnCustomMaps() {
  // The custom entry is selected before saving, so the saved settings already name custom maps.
  if (m_pMap) m_pMap->SelectOptionByValue(kMapCustom);
  SaveAndStoreSettings();
  SetLapCount(0);
}

void MenuMultiplayerCreateGame::ScheduleConnectionTests(float delay) {
  // Exactly -1 asks for a short random delay, so it cannot be used for one second of waiting.
  if (delay == -1.0f) delay = RandomFloatInRange(0.0f, 0.01f);
  // The sign says which test waits: a delay of 0.5 runs the custom maps test at once and the cable
  // test after 0.5 seconds, and -2 runs the cable test at once and the maps test after 2 seconds.
  ScheduleIn(&g_CreateGameTestCustomMapsMethod, std::max(0.0f, -delay));
  ScheduleIn(&g_CreateGameTestCableMethod, std::max(0.0f, delay));
}

void MenuMultiplayerCreateGame::OnTestNetworkCableUnplugged() {
  if (g_pBrimelGame) g_pBrimelGame->OnNetworkCableUnplugged();
}

void MenuMultiplayerCreateGame::OnNetworkError(int type, const std::string& text) {
  // An error during the fade into a game would leave the menu dark, so it is faded in again before
  // the base deals with the error.
  if (m_nStartState == kStartFading) FadeMenuIn();
  MenuMultiplayerGameSettings::OnNetworkError(type, text);
}

// ---- the settings ----

void MenuMultiplayerCreateGame::LoadStoredServerSettings() {
  // Without a profile the screen's own settings stay as they are.
  if (const MultiplayerServerSettings* stored = ProfileServerSettings()) m_pServer->CopyFrom(stored);
}

void MenuMultiplayerCreateGame::StoreServerSettings() {
  MultiplayerSettings* choices = g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr;
  if (!choices) return;
  choices->CopyServerSettings(m_pServer.get());
  // The next start of the program offers the same game again.
  SaveSettings();
}

void MenuMultiplayerCreateGame::LoadRowsFromSettings() {
  MenuMultiplayerGameSettings::LoadRowsFromSettings();
  const MultiplayerServerSettings& server = *m_pServer;
  if (m_pTimeLimit) m_pTimeLimit->SelectOptionByValue(server.GetLimit(0, m_nGameType, m_bRanked));
  if (m_pPlayersToStart) {
    if (m_pPlayersToStart->IsEnabled()) {
      m_pPlayersToStart->SelectOptionByValue(server.GetPlayersToStart(false));
    } else {
      // A disabled start row shows the number of public slots, as CheckPlayersToStart also has it
      // in ranked games.
      SetRowValue(m_pPlayersToStart, server.GetPublicSlots(false, false));
    }
  }
  if (m_pPublicSlots) {
    // The row shows the total: 2 private and 6 public slots select 8. Ranked games count no
    // private slots.
    const int privateSlots = m_bRanked ? 0 : server.GetPrivateSlots(true, true);
    m_pPublicSlots->SelectOptionByValue(privateSlots + server.GetPublicSlots(false, false));
  }
}

void MenuMultiplayerCreateGame::SaveRowsToSettings() {
  MenuMultiplayerGameSettings::SaveRowsToSettings();
  MultiplayerServerSettings& server = *m_pServer;
  server.SetAdvanced(m_bAdvanced);
  // A row that is disabled or has nothing selected must not overwrite the stored value.
  if (m_pTimeLimit && m_pTimeLimit->IsEnabled() && HasSelection(m_pTimeLimit)) {
    server.SetLimit(0, m_nGameType, m_bRanked, SelectedValue(m_pTimeLimit));
  }
  if (m_pPlayersToStart && m_pPlayersToStart->IsEnabled() && HasSelection(m_pPlayersToStart)) {
    server.SetPlayersToStart(SelectedValue(m_pPlayersToStart));
  }
  // Takes the private slots out of the total again: 8 public with 2 private pass on 6. It comes
  // last, after the base has saved its rows.
  server.SetMaxPlrs(server.GetPublicSlots(true, false) - server.GetPrivateSlots(true, true));
}

// ---- the two screens ----

CRTTIGameScript<MenuLanCreateGame> MenuLanCreateGame::s_RTTI("MenuLanCreateGame", MenuLanCreateGame::kClassId,
                                                             &NoRTTIFields, &MenuMultiplayerCreateGame::s_RTTI);
// Both screens share all the code above and replace only the title, the basic rows and, on LAN,
// the player rows.
CRTTIGameScript<MenuMplCreateGame> MenuMplCreateGame::s_RTTI("MenuMplCreateGame", MenuMplCreateGame::kClassId,
                                                             &NoRTTIFields, &MenuMultiplayerCreateGame::s_RTTI);

void MenuMultiplayerCreateGame::SetTitle(const char* title) {
  // The title goes to whichever parts the layout has: the list's caption, the title text, or both.
  if (m_pMainList) m_pMainList->SetText(title, 0);
  if (m_pTitleText) {
    if (auto* text = dynamic_cast<IUIText*>(m_pTitleText)) text->SetText(title);
  }
  // The title's own picture, fitted to the new words.
  if (auto* image = dynamic_cast<UIRandomImage*>(m_pTitleBackground)) image->AutoAdjustSize(0.0f);
}

void MenuLanCreateGame::OnInit() {
  MenuMultiplayerCreateGame::OnInit();
  // Comes after the base's OnInit, since the elements that take the title must have been found by
  // then.
  SetTitle("&MenuMultiplayer_Lan_$& / &MenuLan_CreateGame_$&");
}

void MenuLanCreateGame::FillPlayerRows() {
  MenuMultiplayerCreateGame::FillPlayerRows();
  if (!m_pMaxPlayers) return;
  // A LAN game needs two players, so 0 and 1 are taken out of the base's range. With no private
  // slots shown, the row is labelled as the maximum number of players.
  m_pMaxPlayers->RemoveOptionByValue(0);
  m_pMaxPlayers->RemoveOptionByValue(1);
  m_pMaxPlayers->SetText("&X_MultiSettings_MaxPlayers&", 0);
}

void MenuLanCreateGame::CollectBasicRows() {
  // Starts from an empty vector, so a repeated call does not list rows twice. The ranked row is
  // then filtered out, as LAN games have no ranking.
  m_BasicRows.clear();
  MenuMultiplayerCreateGame::CollectBasicRows();
  m_BasicRows.erase(std::remove(m_BasicRows.begin(), m_BasicRows.end(), m_pRanked), m_BasicRows.end());
}

void MenuMplCreateGame::OnInit() {
  MenuMultiplayerCreateGame::OnInit();
  SetTitle("&MenuMultiplayer_Mpl_$& / &MenuMpl_CreateGame_$&");
}

void MenuMplCreateGame::CollectBasicRows() {
  // Added before the base's rows because vector order is screen order, which puts the ranked row
  // at the top.
  m_BasicRows.push_back(m_pRanked);
  MenuMultiplayerCreateGame::CollectBasicRows();
}
