/*
 * Builds the option rows of a network game's settings, fills them with choices and copies their
 * values to and from the record that GetGameSettings returns. OnInit loads the map entries, finds
 * the main list and then creates and fills the rows. A change in the game type, map, player or
 * ranked row is queued to the frame's end, where the handler refreshes the rows that depend on it.
 * Values travel by option data rather than by position, except for the laps, which are saved by
 * index. Rows that were not found stay null, and the fill, load and save steps pass over them.
 */
#include "ui/Menus/Multiplayer/MenuMultiplayerGameSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "foundation/TextUtils.h"
#include "foundation/qrv_string.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/scheduler.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/NetGameModeNames.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIAbstract<MenuMultiplayerGameSettings> MenuMultiplayerGameSettings::s_RTTI(
    "MenuMultiplayerGameSettings", MenuMultiplayerGameSettings::kClassId, &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

using MMGS = MenuMultiplayerGameSettings;
// The named method objects through which OnOptionChanged queues the row handlers; each one ties a
// script name to a member function.
const CRTTIVoidMethod g_MenuMultiplayerGameSettingsOnMinPlayersChangedMethod(
    &MMGS::s_RTTI, "OnMinPlayersChanged", &ScriptMethod<MMGS, &MMGS::OnMinPlayersChanged>);
const CRTTIVoidMethod g_MenuMultiplayerGameSettingsOnMaxPlayersChangedMethod(
    &MMGS::s_RTTI, "OnMaxPlayersChanged", &ScriptMethod<MMGS, &MMGS::OnMaxPlayersChanged>);
const CRTTIVoidMethod g_MenuMultiplayerGameSettingsOnGameTypeChangedMethod(
    &MMGS::s_RTTI, "OnGameTypeChanged", &ScriptMethod<MMGS, &MMGS::OnGameTypeChanged>);
const CRTTIVoidMethod g_MenuMultiplayerGameSettingsOnRankedGameChangedMethod(
    &MMGS::s_RTTI, "OnRankedGameChanged", &ScriptMethod<MMGS, &MMGS::OnRankedGameChanged>);
const CRTTIVoidMethod g_MenuMultiplayerGameSettingsOnMapChangedMethod(&MMGS::s_RTTI, "OnMapChanged",
                                                                      &ScriptMethod<MMGS, &MMGS::OnMapChanged>);

namespace {

// The values are both the option texts and the option data. The fill methods choose their default
// by index, so inserting a value near the front changes the default.
constexpr int kGameSettingsFreeRaceTimes[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr int kGameSettingsFlagPoints[] = {30, 40, 50, 60, 80, 100, 120, 150, 200, 300};
// The widest option text the column is sized for.
constexpr const wchar_t* kGameSettingsColumnProbe = L"123456789012345678901234567890";

// The characters go through unsigned char because std::tolower is undefined for negative values,
// which a plain char above 127 can be.
std::string GameSettingsLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::wstring GameSettingsNumberText(int value) { return std::to_wstring(value); }

// Each number is shown as text and also attached as data, so SelectedValue returns the number
// itself and not its index.
void GameSettingsFillNumbers(UIOptionTextSelect* row, const int* values, size_t count) {
  for (size_t i = 0; i < count; ++i) row->AddOption(GameSettingsNumberText(values[i]).c_str(), new UIDataInt(values[i]));
}

// No 0, Yes 1: the value of a mutator row.
bool GameSettingsYes(const UIOptionTextSelect* row) { return MMGS::SelectedValue(row) == 1; }

}  // namespace

bool MultiplayerContentAvailable(int category, int index) {
  // The cast gives null for a missing game object as well as for one of another type, and both
  // mean not available.
  const auto* game = dynamic_cast<const KelvoGame*>(g_pGame);
  return game && game->IsContentAvailable(category, index);
}

int GetServerTrackCount() {
  const MultiplayerServerSettings* server = ProfileServerSettings();
  return server ? server->GetTrackNum() : 0;
}

MenuMultiplayerGameSettings::~MenuMultiplayerGameSettings() { m_MapEntries.clear(); }

// The -1 for an empty row equals kMapCustom, so code that must tell the two apart asks
// HasSelection first or uses IsCustomMapSelected.
int MenuMultiplayerGameSettings::SelectedValue(const UIOptionTextSelect* row) {
  const OptionSelectOptionInfo* selected = row ? row->GetSelectedOptionInfo() : nullptr;
  return selected ? selected->GetValueInt() : -1;
}

bool MenuMultiplayerGameSettings::HasSelection(const UIOptionTextSelect* row) {
  return row && row->GetSelectedOptionInfo() != nullptr;
}

bool MenuMultiplayerGameSettings::IsRowLive(const UIOptionTextSelect* row) {
  return row && row->IsEnabled() && row->IsVisible();
}

// A null label keeps the row's present text but still sets the wrap.
void MenuMultiplayerGameSettings::PrepareRow(UIOptionTextSelect* row, const char* label, bool wrap) {
  if (!row) return;
  if (label) row->SetText(label, 0);
  row->SetWrap(wrap);
}

// Binds the method to this screen and queues it on the game object; without a game object the
// change gets no handler call.
void MenuMultiplayerGameSettings::ScheduleAtFrameEnd(const CRTTIVoidMethod* method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, method));
}

// With a main list each call appends a new item, so the order of the calls in OnInit is the order
// of the rows on screen, and a second call with the same name would add a second row. An item that
// is no option row stays in the list although null is returned.
UIOptionTextSelect* MenuMultiplayerGameSettings::FindOptionRow(const char* name, const char* label) {
  if (m_pMainList) {
    UIButton* item = m_pMainList->AddItem(kRowTemplate, label ? label : "", nullptr);
    if (item) item->SetId(name);
    return dynamic_cast<UIOptionTextSelect*>(item);
  }
  return dynamic_cast<UIOptionTextSelect*>(FindElement(name, true));
}

// Reads the option's data directly, so a row without a selection is not mistaken for custom maps,
// as the -1 from SelectedValue would be.
bool MenuMultiplayerGameSettings::IsCustomMapSelected() const {
  const IUIData* data = m_pMap ? m_pMap->GetSelectedData() : nullptr;
  const auto* value = dynamic_cast<const UIDataInt*>(data);
  return value && value->m_Value == kMapCustom;
}

// The order matters: the map entries are needed by the map and track rows, and the main list must
// be known before the first FindOptionRow, which otherwise looks for the row in the layout.
void MenuMultiplayerGameSettings::OnInit() {
  UIMainMenuScreen::OnInit();
  FillMapEntries();
  m_pMainList = dynamic_cast<KelvoListBox*>(FindElement("L_MainList", true));
  if (m_pMainList) {
    m_pMainList->FitCapacityToTemplate(kRowTemplate);
    m_pMainList->ShowScrollBar(true);
  }
  m_pGameType = FindOptionRow("ID_GAME_TYPE", "");
  FillGameTypeRow(false);
  m_pMap = FindOptionRow("ID_MAP_NAME", "");
  PrepareRow(m_pMap, "&X_MultiSettings_Map&", true);
  FillMapRow(false);
  m_pTrack = FindOptionRow("ID_TRACK_NUM", "");
  if (m_pTrack) {
    const std::wstring label = UpperCase(TranslateKeyWide("&EVENT_INFO_N_RACES&"));
    // The label is already translated and upper-cased here, so it is set as plain text and not as
    // a key.
    m_pTrack->SetTextExplicit(label.c_str(), 0);
    m_pTrack->SetWrap(true);
  }
  m_pLaps = FindOptionRow("ID_LAPS_NUMBER", "");
  FillLapsRow();
  m_pBoostMadness = FindOptionRow("ID_BOOST_MADNESS", "");
  m_pEvent = FindOptionRow("ID_EVENT", "");
  m_pNoCollision = FindOptionRow("ID_NO_COLLISION", "");
  m_pForceFpp = FindOptionRow("ID_FORCE_FPP", "");
  FillMutatorRows();
  m_pFreeRaceTime = FindOptionRow("ID_FREE_RACE_TIME", "");
  FillFreeRaceTimeRow();
  m_pFlagPointsLimit = FindOptionRow("ID_FLAG_POINTS_LIMIT", "");
  FillFlagPointsLimitRow();
  m_pMinPlayers = FindOptionRow("ID_MIN_PLAYERS", "");
  m_pMaxPlayers = FindOptionRow("ID_MAX_PLAYERS", "");
  FillPlayerRows();
  // Screens that do not override HasRankedGameRow get no such row, and m_pRanked stays null for
  // the later null tests.
  if (HasRankedGameRow()) {
    m_pRanked = FindOptionRow("ID_RANKED_GAME", "");
    FillRankedGameRow();
  }
  m_pCustomMapsButton = dynamic_cast<UIButton*>(FindElement("ButtonCustomMaps", true));
  if (m_pCustomMapsButton) {
    m_pCustomMapsButton->SetVisible(true);
    m_pCustomMapsButton->SetText("&ButtonCustomMaps&", 0);
  }
}

// Any data passed in must be an IUIData pointer, because it is cast from void without a check. A
// UIDataBool skips the column sizing; null does not.
void MenuMultiplayerGameSettings::Show(void* data) {
  UIMainMenuScreen::Show(data);
  if (dynamic_cast<UIDataBool*>(static_cast<IUIData*>(data))) return;
  if (!m_pMainList) return;
  const int before = m_pMainList->GetCount();
  // A temporary row with a 30 character option is added only to have the columns aligned to that
  // width, and is removed again below.
  if (UIOptionTextSelect* probe = FindOptionRow("dummy", "")) {
    probe->AddOption(kGameSettingsColumnProbe, nullptr);
    m_pMainList->AlignOptionColumns();
  }
  // The count is compared so that the last item is removed only if the probe was really added;
  // otherwise a real row would go.
  if (m_pMainList->GetCount() > before) m_pMainList->RemoveItem(m_pMainList->GetCount() - 1, true);
}

// Starts from an empty row, so it can be called again. The mode number is the option's data: with
// modes 0, 1 and 3 on offer, mode 3 stands at index 2 but still has the value 3.
void MenuMultiplayerGameSettings::FillGameTypeRow(bool flag) {
  (void)flag;
  if (!m_pGameType) return;
  m_pGameType->ClearOptions();
  PrepareRow(m_pGameType, "&X_MultiSettings_GameType&", true);
  for (int type = 0; type < kNetGameModeCount; ++type) {
    // The detonator mode is no set-up choice.
    if (type == 2 || !MultiplayerContentAvailable(2, type)) continue;
    const std::wstring text = TranslateKeyWide(GetNetGameModeTextKey(type).c_str());
    m_pGameType->AddOption(text.c_str(), new UIDataInt(type));
  }
}

// Adds one option per region, carrying the map value of the region's first entry. It needs a track
// row and a selected game type, and it appends to whatever options the row already holds.
void MenuMultiplayerGameSettings::FillMapRow(bool noSpecialEntries) {
  (void)noSpecialEntries;
  if (!m_pMap || !m_pTrack || !HasSelection(m_pGameType)) return;
  const bool flagMode = SelectedGameType() == kFlagGameType;
  std::string previous;
  bool first = true;
  for (const MultiplayerMapEntry& entry : m_MapEntries) {
    const std::string lower = GameSettingsLower(entry.name);
    // The region is the name up to its number: "city_03" is cut at "_0" and "city_12", having no
    // "_0", at "_1", both giving "city" and the key "&Region_city&". A name with neither is used
    // whole.
    size_t cut = lower.find("_0");
    if (cut == std::string::npos) cut = lower.find("_1");
    const bool arena = lower.find("arena") != std::string::npos;
    // The flag game type takes only names containing "arena", and the other types take only the
    // rest.
    if (arena != flagMode) continue;
    const std::string region = cut == std::string::npos ? lower : lower.substr(0, cut);
    // Only the previous accepted entry is compared, so a region gets a single option only while
    // its entries stand next to each other in m_MapEntries.
    if (first || region != previous) {
      const std::string key = "&Region_" + region + "&";
      m_pMap->AddOptionByKey(key.c_str(), new UIDataInt(entry.map));
    }
    previous = region;
    first = false;
  }
}

void MenuMultiplayerGameSettings::FillTrackNumbersOneToTen() {
  if (!m_pTrack) return;
  for (int value = 1; value <= 10; ++value) {
    m_pTrack->AddOption(GameSettingsNumberText(value).c_str(), new UIDataInt(value));
  }
}

// Callers must have checked m_pTrack. The label becomes a text key by the added signs, so "RACE
// TRACK 03" is looked up as "&RACE TRACK 03&".
void MenuMultiplayerGameSettings::AddTrackOption(const std::string& label, int value) {
  m_pTrack->SetEnable(true);
  const std::string key = "&" + label + "&";
  m_pTrack->AddOptionByKey(key.c_str(), new UIDataInt(value));
}

// Rebuilds the track options for the map row's selection. The custom value hides the row, the
// random value offers the counts 1 to 10, and a region lists its tracks.
void MenuMultiplayerGameSettings::FillTrackRow() {
  if (!m_pTrack) return;
  // Back from the custom maps value, which hid it.
  m_pTrack->SetVisible(true);
  m_pTrack->SetEnable(true);
  m_pTrack->ClearOptions();
  const OptionSelectOptionInfo* shown = m_pMap ? m_pMap->GetSelectedOptionInfo() : nullptr;
  // Entries are matched against the text the map row shows, in lower case, and not against the map
  // value.
  const std::string current = shown ? GameSettingsLower(ToAnsiString(shown->GetText().c_str()).c_str()) : "";
  const int map = SelectedValue(m_pMap);
  if (map == kMapCustom) {
    m_pTrack->SetVisible(false);
    m_pTrack->SetEnable(false);
    return;
  }
  if (map == kMapRandom) {
    FillTrackNumbersOneToTen();
    m_pTrack->SetVisible(true);
    m_pTrack->SetEnable(true);
    return;
  }
  const bool flagMode = SelectedGameType() == kFlagGameType;
  std::vector<int> added;
  int next = 0;
  for (const MultiplayerMapEntry& entry : m_MapEntries) {
    const size_t underscore = entry.name.rfind('_');
    std::string name = GameSettingsLower(underscore == std::string::npos ? entry.name : entry.name.substr(0, underscore));
    // Entries named "tor" count as the region shown as "race track", so they must be renamed
    // before the comparison.
    if (name == "tor") name = "race track";
    // In the flag game type the value is the number after the last underscore, so "arena_02" gives
    // 2, and 0 without an underscore. Otherwise the matching entries are simply numbered from 0 in
    // list order.
    const int value =
        flagMode ? (underscore == std::string::npos ? 0 : std::atoi(entry.name.c_str() + underscore + 1)) : next;
    // Stops a flag map number from being offered twice, and passes over entries of other regions.
    if (std::find(added.begin(), added.end(), value) != added.end() || name != current) continue;
    // Pads to two digits: 3 becomes "03", and 12 stays "12".
    const std::string number = (value < 10 ? "0" : "") + std::to_string(value);
    std::string label;
    if (current.compare(0, 4, "race") == 0) {
      label = "RACE TRACK " + number;
    } else {
      label = current;
      if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
      label += "_" + number;
    }
    AddTrackOption(label, value);
    added.push_back(value);
    next = value + 1;
    // Outside the flag game type the list ends after value 5, at six tracks.
    if (!flagMode && next > 5) break;
  }
}

// Grows or shrinks the row to maxLaps options and selects the last one; -1 stands for 3. From one
// option, SetLapCount(3) adds 2 and 3 and selects index 2. With 0 the row is emptied and nothing
// is selected.
void MenuMultiplayerGameSettings::SetLapCount(int maxLaps) {
  if (!m_pLaps) return;
  if (maxLaps == -1) maxLaps = 3;
  int count = m_pLaps->GetOptionCount();
  if (count < maxLaps) {
    // Lap options carry no data, which is why SaveRowsToSettings reads this row's index.
    for (int lap = count + 1; lap <= maxLaps; ++lap) m_pLaps->AddOption(GameSettingsNumberText(lap).c_str(), nullptr);
  } else if (count > maxLaps) {
    // The selection moves into the remaining range before the options behind it are removed. Going
    // from five laps to three, index 4 becomes 2, then the options at 4 and 3 go.
    if (maxLaps - 1 >= 0 && m_pLaps->GetSelectedIndex() > maxLaps - 1) m_pLaps->SelectOption(maxLaps - 1);
    for (; count > maxLaps && count > 0; --count) m_pLaps->RemoveOption(count - 1);
  }
  if (maxLaps >= 1) m_pLaps->SelectOption(maxLaps - 1);
}

void MenuMultiplayerGameSettings::FillLapsRow() {
  PrepareRow(m_pLaps, "&LAPS&", true);
  SetLapCount(1);
}

void MenuMultiplayerGameSettings::FillMutatorRows() {
  // All four rows or none: if one is missing, the others are not filled either.
  if (!m_pBoostMadness || !m_pEvent || !m_pNoCollision || !m_pForceFpp) return;
  const std::pair<UIOptionTextSelect*, const char*> rows[] = {{m_pBoostMadness, "&BOOST MADNESS&"},
                                                              {m_pEvent, "&EVENT&"},
                                                              {m_pNoCollision, "&NO COLLISION&"},
                                                              {m_pForceFpp, "&FORCE_FPP&"}};
  for (const auto& [row, label] : rows) {
    row->FillNoYes();
    PrepareRow(row, label, true);
  }
}

void MenuMultiplayerGameSettings::FillFreeRaceTimeRow() {
  if (!m_pFreeRaceTime) return;
  PrepareRow(m_pFreeRaceTime, "&FREE_RACE_TIME&", true);
  GameSettingsFillNumbers(m_pFreeRaceTime, kGameSettingsFreeRaceTimes, std::size(kGameSettingsFreeRaceTimes));
  // Index 5 of the times is 8.
  m_pFreeRaceTime->SelectOption(5);
}

void MenuMultiplayerGameSettings::FillFlagPointsLimitRow() {
  if (!m_pFlagPointsLimit) return;
  PrepareRow(m_pFlagPointsLimit, "&FLAG_POINTS_LIMIT&", true);
  GameSettingsFillNumbers(m_pFlagPointsLimit, kGameSettingsFlagPoints, std::size(kGameSettingsFlagPoints));
  // Index 5 of the points is 100.
  m_pFlagPointsLimit->SelectOption(5);
}

void MenuMultiplayerGameSettings::FillPlayerRows() {
  PrepareRow(m_pMinPlayers, "&X_MultiSettings_MinPlayers&", false);
  PrepareRow(m_pMaxPlayers, "&X_MultiSettings_MaxPlayers&", false);
}

void MenuMultiplayerGameSettings::FillRankedGameRow() {
  if (!m_pRanked) return;
  m_pRanked->SetText("&X_MultiSettings_RankedGame&", 0);
  m_pRanked->FillNoYes();
  m_pRanked->SetWrap(true);
}

// The handlers are queued and not called here, so the row can finish its own message before its
// options or its neighbours are changed.
void MenuMultiplayerGameSettings::OnOptionChanged(UIOptionTextSelect* option) {
  UIMainMenuScreen::OnOptionChanged(option);
  if (!option) return;
  if (option == m_pMaxPlayers) {
    ScheduleAtFrameEnd(&g_MenuMultiplayerGameSettingsOnMaxPlayersChangedMethod);
  } else if (option == m_pMinPlayers) {
    ScheduleAtFrameEnd(&g_MenuMultiplayerGameSettingsOnMinPlayersChangedMethod);
  } else if (option == m_pGameType) {
    ScheduleAtFrameEnd(&g_MenuMultiplayerGameSettingsOnGameTypeChangedMethod);
  } else if (option == m_pRanked) {
    ScheduleAtFrameEnd(&g_MenuMultiplayerGameSettingsOnRankedGameChangedMethod);
  }
  if (option == m_pMap) ScheduleAtFrameEnd(&g_MenuMultiplayerGameSettingsOnMapChangedMethod);
}

void MenuMultiplayerGameSettings::OnMinPlayersChanged() {
  // The argument tells the balance which row moved: true for the minimum row, false for the
  // maximum. The start count is checked afterwards, on the balanced values.
  BalancePlayerSlots(true);
  CheckPlayersToStart(true);
}

void MenuMultiplayerGameSettings::OnMaxPlayersChanged() {
  BalancePlayerSlots(false);
  CheckPlayersToStart(true);
}

void MenuMultiplayerGameSettings::OnGameTypeChanged() {
  const int type = SelectedGameType();
  if (m_pMainList) UpdateRowsForGameType(false, type);
  // Stored after the update, so UpdateRowsForGameType can still read the previous type from
  // m_nLastGameType.
  m_nLastGameType = type;
}

void MenuMultiplayerGameSettings::OnMapChanged() {
  if (m_pCustomMapsButton) m_pCustomMapsButton->SetVisible(true);
  FillTrackRow();
}

void MenuMultiplayerGameSettings::SelectTrackFromSettings() {
  const MultiplayerGameSettings* settings = GetGameSettings();
  if (m_pTrack && settings) m_pTrack->SelectOptionByValue(settings->GetTrackNum());
}

// Copies the record into the rows, starting with the game type. Its handler is called directly and
// not queued, so the dependent rows are adjusted before the map and track are selected.
void MenuMultiplayerGameSettings::LoadRowsFromSettings() {
  MultiplayerGameSettings* settings = GetGameSettings();
  if (!settings) return;
  if (m_pGameType) m_pGameType->SelectOptionByValue(settings->GetGameType());
  OnGameTypeChanged();
  if (m_pMap) m_pMap->SelectOptionByValue(settings->GetMap());
  SelectTrackFromSettings();
  // The laps keep what SetLapCount chose for the map.
  const int32_t mutators = settings->GetMutators();
  // A mutator is shown as Yes only if its bit is set and the game offers its content; a negative
  // content number skips the second test. With a record value of 5, boost and no collision can be
  // Yes, while the other two are No.
  const auto loadMutator = [mutators](UIOptionTextSelect* row, int32_t bit, int content) {
    if (!row) return;
    const bool on = (content < 0 || MultiplayerContentAvailable(1, content)) && (mutators & bit) != 0;
    row->SelectOptionByValue(on ? 1 : 0);
  };
  loadMutator(m_pBoostMadness, kMutatorBoost, 1);
  loadMutator(m_pNoCollision, kMutatorNoCollision, 2);
  loadMutator(m_pForceFpp, kMutatorForceFpp, 3);
  loadMutator(m_pEvent, kMutatorEvent, -1);
  // Disabled ranked and minimum player rows show 0 whatever the record holds.
  if (m_pRanked) m_pRanked->SelectOptionByValue(m_pRanked->IsEnabled() ? settings->GetRanked() : 0);
  if (m_pMinPlayers) m_pMinPlayers->SelectOptionByValue(m_pMinPlayers->IsEnabled() ? settings->GetMinPlrs() : 0);
  // The nearest option is taken, since the stored maximum may not be among the options on offer.
  if (m_pMaxPlayers) m_pMaxPlayers->SelectNearestOptionByValue(settings->GetMaxPlrs(), 2);
}

// Copies the rows into the record without storing it; SaveAndStoreSettings does both. Disabled
// player and ranked rows, and a hidden minimum row, leave the record's old value in place. The
// mutator bits are combined afresh: boost and no collision at Yes give 1 + 4 + 2 = 7, the 2 being
// the event.
void MenuMultiplayerGameSettings::SaveRowsToSettings() {
  MultiplayerGameSettings* settings = GetGameSettings();
  if (!settings) return;
  if (HasSelection(m_pGameType)) settings->SetGameType(SelectedValue(m_pGameType));
  if (HasSelection(m_pMap)) settings->SetMap(SelectedValue(m_pMap));
  if (m_pLaps) settings->SetLoops(m_pLaps->GetSelectedIndex());
  if (IsRowLive(m_pMinPlayers)) settings->SetMinPlrs(SelectedValue(m_pMinPlayers));
  if (m_pMaxPlayers && m_pMaxPlayers->IsEnabled()) settings->SetMaxPlrs(SelectedValue(m_pMaxPlayers));
  if (m_pRanked && m_pRanked->IsEnabled()) settings->SetRanked(SelectedValue(m_pRanked));
  // The event is part of every game whatever its row shows.
  settings->SetMutators((GameSettingsYes(m_pBoostMadness) ? kMutatorBoost : 0) |
                        (GameSettingsYes(m_pNoCollision) ? kMutatorNoCollision : 0) |
                        (GameSettingsYes(m_pForceFpp) ? kMutatorForceFpp : 0) | kMutatorEvent);
}

void MenuMultiplayerGameSettings::SaveAndStoreSettings() {
  SaveRowsToSettings();
  StoreServerSettings();
}

// Clears first, so the list can be refreshed at any time; without settings it stays empty and the
// map row gets no regions.
void MenuMultiplayerGameSettings::FillMapEntries() {
  m_MapEntries.clear();
  const MultiplayerSettings* choices = g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr;
  if (choices) choices->FillMapEntries(m_MapEntries, -1);
}

void MenuMultiplayerGameSettings::ReloadFromSettings() {
  MultiplayerGameSettings* settings = GetGameSettings();
  if (!settings) return;
  settings->Load(false);
  // Changes are not accepted while the rows are being loaded, and the earlier state is put back
  // afterwards, even if it was already off. The base versions of both calls do nothing, so this
  // takes effect only in screens that override them.
  const bool accepted = AcceptsChanges();
  SetAcceptChanges(false);
  LoadRowsFromSettings();
  SetAcceptChanges(accepted);
}

// Leaving with Escape keeps the changes: the rows are saved and stored before the screen goes
// back.
void MenuMultiplayerGameSettings::OnKeyEscape() {
  SaveAndStoreSettings();
  BackToPreviousUI(-1, nullptr, true);
}
