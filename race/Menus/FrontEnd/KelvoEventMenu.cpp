/*
 * Builds a list of option rows from the realm script and the race logic, keeps the rows in step as
 * the player turns them, and on Continue writes their values into one RaceInfo. The choice narrows
 * downwards: the mode decides which regions have tracks, the region which tracks are listed, and
 * the track how many loops fit, so a change higher up has to rebuild what lies below it.
 * OnTransInStart fills the rows through InitScreen; later changes arrive through ProcessMessage or
 * OnOptionChanged. Modes are read back by position in m_GameModes, regions and tracks by the
 * number stored in the option. The race is chosen and filled in before the screen hands over to
 * the garage, the map chooser or the race start.
 */
#include "race/Menus/FrontEnd/KelvoEventMenu.h"

#include <algorithm>
#include <cctype>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/FrontEndText.h"
#include "race/Menus/FrontEnd/KelvoMainMenu.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Tournaments/CustomTournamentState.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

// Stands before the two method objects because statics of one source file are constructed in the
// order they are defined, and both are handed this object's address.
CRTTIGameScript<KelvoEventMenu> KelvoEventMenu::s_RTTI("KelvoEventMenu", KelvoEventMenu::kClassId, &NoRTTIFields,
                                                       &UIMainMenuScreen::s_RTTI);
// The header declares this one extern, which gives the const object external linkage; the next one
// stays private to this file. ContinueToGarage schedules it when there is no garage to go to.
const CRTTIVoidMethod g_KelvoEventMenuLoadLevelMethod(&KelvoEventMenu::s_RTTI, "LoadLevel",
                                                      &ScriptMethod<KelvoEventMenu, &KelvoEventMenu::LoadLevel>);
static const CRTTIVoidMethod g_KelvoEventMenuOnStartGameFadeMethod(
    &KelvoEventMenu::s_RTTI, "OnStartGameFade", &ScriptMethod<KelvoEventMenu, &KelvoEventMenu::OnStartGameFade>);

namespace {

// The position is the number stored in the map row's options, so reordering changes what a stored
// region means, and "arena" has to stay at kArenaRegion (7). The lower-case spelling matters too:
// it is searched for in lowered race names and compared with the realm names of the script.
constexpr const char* kEventRegions[KelvoEventMenu::kRegionCount] = {
    "laos", "china", "mexico", "peru", "polynesia", "tropic", "zambia", "arena", "race track"};
// These numbers are compared with what the logic lists as available modes and are stored in
// RaceInfo::m_GameMode, so they have to agree with the numbering used there.
constexpr int kEventModeSimpleRace = 0, kEventModeDetonator = 1, kEventModeStuntChallenge = 2;
constexpr int kEventModeTimeChallenge = 3, kEventModeTimeAttack = 5, kEventModeCaptureTheFlag = 6;
constexpr int kEventModeArena = 8, kEventModeEliminator = 9;
constexpr int kEventFeatureBoostMadness = 1, kEventFeatureNoCollision = 2;
constexpr int kEventGarageSinglePlayer = 1;
constexpr int kEventGarageShowMode = 0, kEventSwitchMode = 17;
constexpr const char* kEventGarageLayout = "GameGarageMenu.xui";
constexpr const char* kEventMapChooserLayout = "GameChooseMapsMenu.xui";

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be. EventUpper does the same.
std::string EventLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string EventUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The cast gives null when the current logic is of another kind, so callers test the result before
// using it.
KelvoLogic* EventLogic() { return dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic()); }

KelvoMenu* EventModule() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }

// Gives -1 for a missing option as well as for one whose data is absent or not an integer.
// GetRegionName turns that -1 into an empty name instead of reading outside its table.
int EventIntData(const OptionSelectOptionInfo* option) {
  auto* value = option ? dynamic_cast<UIDataInt*>(option->GetData()) : nullptr;
  return value ? value->m_Value : -1;
}

void EventRemoveAll(std::vector<int>& modes, int mode) {
  // The last entry takes the place of the one that goes, as the list always did.
  for (size_t i = 0; i < modes.size();) {
    // The index moves on only past an entry that stays, so the one moved in from the end is tested
    // as well. Removing 3 from {3, 0, 3} first gives {3, 0}, then {0}. The order of the remaining
    // modes may change, which does no harm as long as this runs before the mode row is filled.
    if (modes[i] != mode) {
      ++i;
      continue;
    }
    modes[i] = modes.back();
    modes.pop_back();
  }
}

// The map row names a region as the rest of the game does, through its
// "Region_" text ("race track" is "Region_RaceTrack"); the id itself stays in
// the option's data, where the track rebuild reads it.
std::wstring EventRegionText(const std::string& region) {
  std::string key = "&Region_";
  bool upper = true;
  for (const char c : region) {
    if (c == ' ') {
      upper = true;
      continue;
    }
    key += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return TranslateKeyWide((key + "&").c_str());
}

// The row shows "Yes" (the second of No/Yes).
bool EventRowSaysYes(const UIOptionTextSelect* row) { return row && row->GetSelectedIndex() == 1; }

}  // namespace

// ---- names -------------------------------------------------------------------------------------

const char* KelvoEventMenu::GetRegionName(int region) {
  return region >= 0 && region < kRegionCount ? kEventRegions[region] : "";
}

std::string KelvoEventMenu::FormatTrackNumber(const std::string& nameKey) {
  int sum = 0;
  for (const char c : nameKey) {
    if (c >= '0' && c <= '9') sum += c - '0';
  }
  // Padded the same way as the track number in RebuildTrackOptions, which looks for the one inside
  // the other. A key with the single digit 5 gives "05", one with the digits 4 and 8 gives "12".
  return (sum < 10 ? "0" : "") + std::to_string(sum);
}

const char* KelvoEventMenu::GetEventMenuTitle(int screenMode) {
  if (screenMode == kModeQuickEvent) return "&QUICK EVENT MENU&";
  if (screenMode == kModeCustomTournament) return "&CUSTOM TOURNAMENT MENU&";
  return "";
}

KelvoEventMenu::KelvoEventMenu() {
  // Back from the set-up, however it was reached, leads to the hub.
  m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
}

// ---- realms ------------------------------------------------------------------------------------

bool KelvoEventMenu::LoadTimeChallengeRealms(const char* path) {
  // Both early returns come before the clear below, so a missing or unreadable file leaves the
  // realms of an earlier load in place.
  if (!path || !fs::exists(path)) return false;
  ScriptRef script = LoadScript(path);
  if (!script) return false;
  m_TimeChallengeRealms.clear();
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    // The first top-level keyword that is not a Realm ends the reading; the realms gathered up to
    // there are kept.
    if (!keyword.IsKeyword("Realm")) break;
    TimeChallengeRealm realm;
    const qrv::string name = keyword.GetString(0);
    realm.name.assign(name.c_str(), name.length());
    bool complete = true;
    for (ScriptRef track = keyword.Child(); track; track = track.Next()) {
      if (!track.IsKeyword("Track")) {
        // A foreign keyword inside a realm marks it as incomplete. If "laos" reads well and
        // "china" holds such a keyword, the result is "laos" alone, and the method still returns
        // true.
        complete = false;
        break;
      }
      realm.tracks.push_back(track.GetInt(0));
    }
    // The realm reading stopped in is left out with all after it.
    if (!complete || realm.name.empty() || realm.tracks.empty()) break;
    m_TimeChallengeRealms.push_back(std::move(realm));
  }
  script.Release();
  return true;
}

// ---- initialisation ----------------------------------------------------------------------------

void KelvoEventMenu::InitScreen() {
  // The realms come first because BuildGameModeList offers the time challenge only when there are
  // some.
  LoadTimeChallengeRealms(kRealmFilePath);
  m_pSelectMapsButton = dynamic_cast<UIButton*>(FindElement("ID_SELECT_MAPS", true));
  m_pOptionList = dynamic_cast<KelvoListBox*>(FindElement("EventListBox", true));
  if (!m_pOptionList) return;
  // Every entrance builds the rows afresh from the logic as it stands now.
  ReleaseScreen();
  // ReleaseScreen returns at once when the screen has not been initialised, so on a first entrance
  // this call is the one that empties the list.
  m_pOptionList->RemoveAllItems();
  // Done before the modes and races are read, since RebuildRaceEntries leaves out races that are
  // not marked as unlocked.
  if (TournamentManager* manager = GetTournamentManager()) manager->RefreshUnlocks(true);
  KelvoLogic* logic = EventLogic();
  BuildGameModeList(logic);
  m_pGameModeRow = AddRow("&GAME MODE&");
  if (m_pGameModeRow) {
    // Options go in exactly in the order of m_GameModes. GetSelectedGameMode uses the selected
    // position as an index into that vector, so sorting or filtering only one of the two would
    // make the row show one mode and yield another.
    for (int mode : m_GameModes) {
      const std::string key = EventUpper("&" + std::string(GameModeTypeName(mode)) + "&");
      m_pGameModeRow->AddOptionByKey(key.c_str(), new UIDataInt(mode));
    }
  }
  m_pMapRow = AddRow("&Map&");
  m_pTracksRow = AddRow("&TRACKS&");
  // The entries have to exist before the region options are built, because a region is offered
  // only if RegionHasTracks finds a race for it among them.
  RebuildRaceEntries(logic);
  RebuildRegionOptions();
  m_pLoopsRow = AddRow("&LOOPS NUMBER&");
  if (logic && logic->GetRaceCount() > 0) {
    m_pBoostMadnessRow = RebuildMutatorRow(m_pBoostMadnessRow, logic, "BoostMadness", kEventFeatureBoostMadness,
                                           "&BOOST MADNESS&");
    m_pNoCollisionRow =
        RebuildMutatorRow(m_pNoCollisionRow, logic, "NoCollision", kEventFeatureNoCollision, "&NO COLLISION&");
    // Runs after the rows have been added, because it only sets selections on rows that exist. The
    // first race of the logic thus supplies the starting mode, mutators and loops.
    LoadOptionsFromRace(logic->GetRace(0));
  }
  m_pOptionList->SetListMode(1);
  for (int i = 0; i < m_pOptionList->GetCount(); ++i) {
    if (auto* row = dynamic_cast<UIOptionTextSelect*>(m_pOptionList->GetItem(i))) {
      // The frame takes three eighths of the row: a row 400 wide gets a frame of 150.
      row->SetFrameWidth(kRowFrameShare * row->GetSizeX());
    }
  }
  m_pContinueButton = dynamic_cast<UIButton*>(FindElement("ID_CONTINUE", true));
  m_pTitleText = dynamic_cast<IUIText*>(FindElement("T_MenuTitleUp", true));
  m_bInitialised = true;
}

void KelvoEventMenu::ReleaseScreen() {
  // The flag is set only at the end of InitScreen, so a second release in a row does nothing.
  if (!m_bInitialised) return;
  m_GameModes.clear();
  if (m_pOptionList) m_pOptionList->RemoveAllItems();
  // The rows were the list's: they went with it.
  m_pGameModeRow = m_pMapRow = m_pTracksRow = m_pLoopsRow = m_pBoostMadnessRow = m_pNoCollisionRow = nullptr;
  m_bInitialised = false;
}

void KelvoEventMenu::BuildGameModeList(const KelvoLogic* logic) {
  m_GameModes.clear();
  const bool realms = !m_TimeChallengeRealms.empty();
  // The debug switch replaces the list of the logic altogether, yet the time challenge still
  // depends on realms, as its tracks come from nowhere else.
  if (g_BrimelGameState.debug.UnlockAllModes) {
    m_GameModes.push_back(kEventModeSimpleRace);
    if (realms) m_GameModes.push_back(kEventModeTimeChallenge);
    for (int mode : {kEventModeEliminator, kEventModeStuntChallenge, kEventModeArena}) m_GameModes.push_back(mode);
    return;
  }
  if (logic) m_GameModes = logic->GetAvailableGameModes();
  // A simple race stands in when the logic is absent or lists no modes, so that the mode row gets
  // an option.
  if (m_GameModes.empty()) m_GameModes.push_back(kEventModeSimpleRace);
  if (!realms) EventRemoveAll(m_GameModes, kEventModeTimeChallenge);
  EventRemoveAll(m_GameModes, kEventModeTimeAttack);
}

void KelvoEventMenu::RebuildRaceEntries(const KelvoLogic* logic) {
  m_RaceEntries.clear();
  if (!logic) return;
  for (int i = 0; i < logic->GetRaceCount(); ++i) {
    RaceInfo* race = logic->GetRace(i);
    if (!race || !race->m_ShownInMenu) continue;
    if (!race->m_Unlocked && !g_BrimelGameState.debug.UnlockAllMaps) continue;
    EventRaceEntry entry;
    entry.nameKey = EventUpper("&" + std::string(race->GetName()) + "&");
    // Hidden and locked races are skipped, so a position in m_RaceEntries is not a position in the
    // logic. If race 0 is hidden and race 1 shown, the first entry carries raceIndex 1, and that
    // number is what the track options store for GetRace.
    entry.raceIndex = i;
    entry.showText = TranslateKeyWide(FrontEndTextKey(race->m_ShowName).c_str());
    m_RaceEntries.push_back(std::move(entry));
  }
}

UIOptionTextSelect* KelvoEventMenu::AddRow(const char* label) {
  auto* row = m_pOptionList ? dynamic_cast<UIOptionTextSelect*>(m_pOptionList->AddPlainItem(kRowTemplate)) : nullptr;
  if (row) row->SetText(label, 0);
  return row;
}

// The logic must not be null, since it is used without a test; InitScreen calls this only after
// checking it. A row is offered when the mutator is unlocked and its content is present, and it
// starts on "No". A null result is normal, and code that uses the mutator rows checks for it.
UIOptionTextSelect* KelvoEventMenu::RebuildMutatorRow(UIOptionTextSelect* row, const KelvoLogic* logic,
                                                      const char* mutator, int feature, const char* label) {
  const bool offered = logic->IsMutatorUnlocked(mutator) && DLCManager::IsContentPresent(1, feature);
  if (!offered) {
    if (row && m_pOptionList) {
      const int index = m_pOptionList->IndexOfItem(row);
      if (index >= 0) m_pOptionList->RemoveItem(index, true);
    }
    return nullptr;
  }
  UIOptionTextSelect* added = AddRow(label);
  if (added) {
    added->FillNoYes();
    added->SelectOption(0);
  }
  return added;
}

// ---- regions and tracks ------------------------------------------------------------------------

int KelvoEventMenu::GetSelectedGameMode() const {
  if (!m_pGameModeRow) return -1;
  const int index = m_pGameModeRow->GetSelectedIndex();
  return index >= 0 && static_cast<size_t>(index) < m_GameModes.size() ? m_GameModes[static_cast<size_t>(index)] : -1;
}

bool KelvoEventMenu::RegionHasTracks(const std::string& region) const {
  // For a time challenge a region counts when a realm bears exactly its name. In the other modes
  // it is enough that the region's name occurs somewhere in a race's key, as "laos" does in
  // "&LAOS_05&".
  if (GetSelectedGameMode() == kEventModeTimeChallenge) {
    return std::any_of(m_TimeChallengeRealms.begin(), m_TimeChallengeRealms.end(),
                       [&](const TimeChallengeRealm& realm) { return realm.name == region; });
  }
  return std::any_of(m_RaceEntries.begin(), m_RaceEntries.end(), [&](const EventRaceEntry& entry) {
    return EventLower(entry.nameKey).find(region) != std::string::npos;
  });
}

void KelvoEventMenu::RebuildRegionOptions() {
  if (!m_pMapRow) return;
  // Clearing and refilling keeps the row free of regions without tracks for the current mode. The
  // options therefore need not be numbered without gaps: the data holds the region's number, which
  // may differ from its position in the row.
  m_pMapRow->ClearOptions();
  int added = 0;
  for (int region = 0; region < kRegionCount; ++region) {
    if (!RegionHasTracks(kEventRegions[region])) continue;
    m_pMapRow->AddOption(EventRegionText(kEventRegions[region]).c_str(), new UIDataInt(region));
    ++added;
  }
  // A row with one option would not move at all: it gets the same twice.
  if (added == 1) {
    const OptionSelectOptionInfo* only = m_pMapRow->GetOptionInfo(0);
    m_pMapRow->AddOption(only->GetText().c_str(), new UIDataInt(EventIntData(only)));
  }
  // Noting the position here means that SkipArenaRegion, called after a mode change, sees no
  // movement and does not mistake the rebuilt row for a step by the player.
  m_nPreviousMapIndex = m_pMapRow->GetSelectedIndex();
  RebuildTrackOptions();
  // Repeated in OnGameModeChange, but needed here too, because InitScreen and OnOptionChanged
  // rebuild the regions without going through that method.
  if (GetSelectedGameMode() == kEventModeArena) {
    SetControlEnabled(m_pMapRow, false);
    m_pMapRow->SelectOptionByValue(kArenaRegion);
  }
}

void KelvoEventMenu::RebuildTrackOptions() {
  if (!m_pTracksRow) return;
  m_pTracksRow->ClearOptions();
  // Drops the old selection before the options are replaced. With no region selected the method
  // ends below with an empty row, for which ChosenRace gives null and both Continue paths do
  // nothing.
  m_pTracksRow->SelectOption(-1);
  const OptionSelectOptionInfo* map = m_pMapRow ? m_pMapRow->GetSelectedOptionInfo() : nullptr;
  if (!map) return;
  const std::string region = GetRegionName(EventIntData(map));
  if (GetSelectedGameMode() == kEventModeTimeChallenge) {
    const auto realm = std::find_if(m_TimeChallengeRealms.begin(), m_TimeChallengeRealms.end(),
                                    [&](const TimeChallengeRealm& r) { return r.name == region; });
    if (realm == m_TimeChallengeRealms.end()) return;
    std::string capitalised = region;
    if (!capitalised.empty()) capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
    for (int track : realm->tracks) {
      const std::string number = (track < 10 ? "0" : "") + std::to_string(track);
      // Links a track number of the script to a race. Track 3 of "laos" becomes "03" and matches
      // an entry whose key contains "laos" and whose digits add up to 3, such as "&LAOS_03&"; the
      // option then reads the text "&Laos_03&". A number without a matching race is left out of
      // the row.
      const auto entry = std::find_if(m_RaceEntries.begin(), m_RaceEntries.end(), [&](const EventRaceEntry& e) {
        return EventLower(e.nameKey).find(region) != std::string::npos &&
               FormatTrackNumber(e.nameKey).find(number) != std::string::npos;
      });
      if (entry == m_RaceEntries.end()) continue;
      const std::string key = "&" + capitalised + "_" + number + "&";
      m_pTracksRow->AddOption(TranslateKeyWide(key.c_str()).c_str(), new UIDataInt(entry->raceIndex));
    }
  } else {
    for (const EventRaceEntry& entry : m_RaceEntries) {
      if (EventLower(entry.nameKey).find(region) == std::string::npos) continue;
      m_pTracksRow->AddOption(entry.showText.c_str(), new UIDataInt(entry.raceIndex));
    }
  }
  if (m_pTracksRow->GetOptionCount() == 1) {
    // The doubled option carries the same race index, so either position leads to the same race.
    const OptionSelectOptionInfo* only = m_pTracksRow->GetOptionInfo(0);
    m_pTracksRow->AddOption(only->GetText().c_str(), new UIDataInt(EventIntData(only)));
  }
}

// ---- the rows' rules ---------------------------------------------------------------------------

void KelvoEventMenu::ExcludeRow(UIOptionTextSelect* row) {
  // Focus and selection are taken away before the row leaves the list, so that input does not stay
  // on a row that can no longer be reached. A row already out is left alone, which lets callers
  // exclude without checking first.
  if (!row || !m_pOptionList || m_pOptionList->IsExcluded(row)) return;
  row->SetFocus(false, 0);
  row->Deselect();
  m_pOptionList->ExcludeItem(row, true);
}

void KelvoEventMenu::IncludeRowAtEnd(UIOptionTextSelect* row) {
  if (row && m_pOptionList) m_pOptionList->IncludeItem(row, 1, -1);
}

void KelvoEventMenu::OnGameModeChange() {
  KelvoMenu* module = EventModule();
  // Nothing happens while another screen is the module's current one, so callers cannot count on
  // the rows having been rearranged.
  if (!module || module->GetCurrentScreenId() != GetScreenId()) return;
  // The optional rows are all taken out first, then the mode's own are put back, so none lingers
  // from the mode before. Going from a simple race to a time challenge leaves boost madness and
  // drops no collision. No case puts the loops row back, yet its selection, set from the race by
  // FillLoopsOptions, is still read by ApplyOptionsToRace.
  for (UIOptionTextSelect* row : {m_pBoostMadnessRow, m_pLoopsRow, m_pNoCollisionRow}) ExcludeRow(row);
  // Undoes the lock that arena mode puts on the row; the arena case below sets it again.
  SetControlEnabled(m_pMapRow, true);
  RebuildRegionOptions();
  switch (GetSelectedGameMode()) {
    case kEventModeSimpleRace:
    case kEventModeDetonator:
    case kEventModeStuntChallenge:
    case kEventModeEliminator:
      IncludeRowAtEnd(m_pBoostMadnessRow);
      IncludeRowAtEnd(m_pNoCollisionRow);
      break;
    case kEventModeTimeChallenge:
    case kEventModeCaptureTheFlag: IncludeRowAtEnd(m_pBoostMadnessRow); break;
    case kEventModeArena:
      IncludeRowAtEnd(m_pBoostMadnessRow);
      SetControlEnabled(m_pMapRow, false);
      if (m_pMapRow) m_pMapRow->SelectOptionByValue(kArenaRegion);
      break;
    default: CrashLog("[KelvoEventMenu::OnGameModeChange] unknown game mode\n"); break;
  }
}

void KelvoEventMenu::OnTrackChange(int optionIndex) {
  if (!m_pTracksRow || optionIndex < 0 || optionIndex >= m_pTracksRow->GetOptionCount()) {
    CrashLog("[KelvoEventMenu::OnGameModeChange] optionIndex out of index = %d \n", optionIndex);
    return;
  }
  KelvoLogic* logic = EventLogic();
  const int raceIndex = EventIntData(m_pTracksRow->GetOptionInfo(optionIndex));
  // The loops on offer depend on the race, so they are refitted each time a valid track option is
  // reported.
  if (logic) FillLoopsOptions(logic->GetRace(raceIndex));
}

void KelvoEventMenu::SkipArenaRegion() {
  // In arena mode the arena is the wanted region, so there is nothing to skip.
  if (!m_pMapRow || GetSelectedGameMode() == kEventModeArena) return;
  const int index = m_pMapRow->GetSelectedIndex();
  const int previous = m_nPreviousMapIndex;
  m_nPreviousMapIndex = index;
  // The move past the arena reports itself again: that report only notes
  // where the row stands (a row of nothing but the arena would move on forever).
  if (m_bSkippingArena || index == previous || EventIntData(m_pMapRow->GetSelectedOptionInfo()) != kArenaRegion) return;
  m_bSkippingArena = true;
  // The direction comes from comparing positions. With laos at 0, the arena at 1 and the race
  // track at 2, a step from 0 to 1 goes on to 2, while a step from 2 to 1 goes back to 0.
  if (index == previous + 1) {
    m_pMapRow->SelectNextOption();
  } else {
    m_pMapRow->SelectPreviousOption();
  }
  m_bSkippingArena = false;
}

bool KelvoEventMenu::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) {
    CrashLog("[KelvoEventMenu::ProcessMessage] %s not pMsg!\n", GetDebugId().c_str());
    return false;
  }
  // Null senders are ruled out in each test because a row may be null as well, and two nulls would
  // otherwise count as a match. The base class receives the message in the end, whether or not a
  // row here dealt with it.
  if (message->type == kMsgOptionChanged) {
    IUIElement* sender = GetElementByObjectId(message->senderId);
    if (sender && sender == m_pGameModeRow) {
      OnGameModeChange();
    } else if (sender && sender == m_pTracksRow) {
      OnTrackChange(message->value);
    } else if (sender && sender == m_pMapRow) {
      RebuildTrackOptions();
    }
    // Called after the handlers, since it judges the mode and map position they leave behind.
    if (sender && (sender == m_pGameModeRow || sender == m_pTracksRow || sender == m_pMapRow)) SkipArenaRegion();
  }
  return UIMainMenuScreen::ProcessMessage(message);
}

// Does the rebuilding part only: unlike the message path, it neither rearranges the optional rows
// nor steps past the arena.
void KelvoEventMenu::OnOptionChanged(UIOptionTextSelect* option) {
  if (option && option == m_pGameModeRow) {
    RebuildRegionOptions();
  } else if (option && option == m_pMapRow) {
    RebuildTrackOptions();
  }
}

// ---- the race ----------------------------------------------------------------------------------

void KelvoEventMenu::LoadOptionsFromRace(RaceInfo* race) {
  if (!race) return;
  if (m_pGameModeRow) {
    const auto found = std::find(m_GameModes.begin(), m_GameModes.end(), race->m_GameMode);
    // A position in m_GameModes is also the option's position in the row. A race whose mode is not
    // on offer leaves the selection as it is.
    if (found != m_GameModes.end()) m_pGameModeRow->SelectOption(static_cast<int>(found - m_GameModes.begin()));
  }
  // Each name sets both rows, so only the last one counts.
  for (const std::string& mutator : race->m_Mutators) {
    if (m_pBoostMadnessRow) m_pBoostMadnessRow->SelectOption(mutator == "BoostMadness" ? 1 : 0);
    if (m_pNoCollisionRow) m_pNoCollisionRow->SelectOption(mutator == "NoCollisions" ? 1 : 0);
  }
  FillLoopsOptions(race);
  if (m_pLoopsRow && race->m_Loops >= 1) m_pLoopsRow->SelectOption(race->m_Loops - 1);
}

void KelvoEventMenu::FillLoopsOptions(RaceInfo* race) {
  if (!race || !m_pLoopsRow) return;
  // A maximum of -1 offers three loops. The options carry no data: option n - 1 stands for n
  // loops, which is why the count is always the selected position plus one.
  const int count = race->m_LoopsMax == -1 ? 3 : race->m_LoopsMax;
  for (int n = m_pLoopsRow->GetOptionCount() + 1; n <= count; ++n) {
    m_pLoopsRow->AddOption(std::to_wstring(n).c_str(), nullptr);
  }
  // Shrinks the row for a race with fewer loops. With five options, the last one selected and a
  // maximum of 3, the selection first moves to position 2 and then the two surplus options go, so
  // it never points at a removed one. The lower bound of 0 lets the loop end even for a negative
  // count.
  if (m_pLoopsRow->GetOptionCount() > count) {
    if (m_pLoopsRow->GetSelectedIndex() > count - 1) m_pLoopsRow->SelectOption(count - 1);
    while (m_pLoopsRow->GetOptionCount() > std::max(count, 0)) m_pLoopsRow->RemoveOption(m_pLoopsRow->GetOptionCount() - 1);
  }
  if (race->m_Loops >= 1) m_pLoopsRow->SelectOption(race->m_Loops - 1);
}

void KelvoEventMenu::ApplyOptionsToRace(RaceInfo* race) {
  if (!race) return;
  const int mode = GetSelectedGameMode();
  race->m_GameMode = mode;
  race->m_FromEvent = 0;
  // Cleared before filling, because the same RaceInfo can be written again on a later Continue and
  // its mutators would pile up.
  race->m_Mutators.clear();
  if (m_pBoostMadnessRow && EventRowSaysYes(m_pBoostMadnessRow)) race->m_Mutators.emplace_back("BoostMadness");
  if (m_nScreenMode == kModeCustomTournament) race->m_Mutators.emplace_back("Event");
  if (m_pNoCollisionRow && EventRowSaysYes(m_pNoCollisionRow)) race->m_Mutators.emplace_back("NoCollisions");
  race->m_AiCars.clear();
  KelvoLogic* logic = EventLogic();
  // A time challenge is left with the emptied list, and so without opponents.
  if (mode != kEventModeTimeChallenge && logic) {
    for (int i = 0; i < race->m_AICount; ++i) {
      // Each drawn on its own: the same quad may come twice.
      CarInfo* car = logic->GetCar(RandomInt(logic->GetCarCount()), 1);
      race->m_AiCars.push_back(AiCarEntry{car, 1});
    }
  }
  const int loops = (m_pLoopsRow ? m_pLoopsRow->GetSelectedIndex() : 0) + 1;
  // The race is held to its own maximum, the tournament record is not: picking 3 for a race that
  // allows 2 stores 2 in the race and 3 in the record. A maximum of 0 or below sets no cap.
  race->m_Loops = race->m_LoopsMax > 0 ? std::min(loops, race->m_LoopsMax) : loops;
  CustomTournamentState().loops = loops;
  race->m_AIDifficulty = g_pSettings ? g_pSettings->GetDifficulty() : 0;
}

RaceInfo* KelvoEventMenu::ChosenRace() const {
  if (!m_pTracksRow || m_pTracksRow->GetOptionCount() == 0) return nullptr;
  const OptionSelectOptionInfo* option = m_pTracksRow->GetSelectedOptionInfo();
  if (!option) option = m_pTracksRow->GetOptionInfo(0);
  KelvoLogic* logic = EventLogic();
  return logic ? logic->GetRace(EventIntData(option)) : nullptr;
}

void KelvoEventMenu::ChooseRaceFromTracks() {
  // Replaces the current race even with null, so both Continue methods check ChosenRace first and
  // leave the earlier choice alone when the track row is empty.
  RaceInfo* race = ChosenRace();
  g_KelvoLogic.currentRace = race;
  ApplyOptionsToRace(race);
}

void KelvoEventMenu::ContinueToGarage() {
  if (!ChosenRace()) return;
  ChooseRaceFromTracks();
  KelvoMenu* module = EventModule();
  // A missing module and a garage that cannot be shown both end up as -1 and take the direct start
  // below.
  const int garage = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_GARAGE_MENU, kEventGarageLayout) : -1;
  if (garage >= 0) {
    SwitchToUIOwned(garage, new UIDataInt(kEventGarageSinglePlayer), kEventGarageShowMode, false, true);
    return;
  }
  // Without a garage in the build the rider keeps the quad of the profile
  // and the race starts straight from here, through the script method the
  // garage would otherwise have the engine call.
  CallMethodIn(&g_KelvoEventMenuLoadLevelMethod, 0.0f);
}

void KelvoEventMenu::ContinueToMapChooser() {
  if (!ChosenRace()) return;
  ChooseRaceFromTracks();
  const int mode = GetSelectedGameMode();
  // The chooser receives the kind of map as text: a time challenge sends "0_2", capture the flag
  // and arena "0_1", and the remaining modes "0_0".
  const int kind = mode == kEventModeTimeChallenge ? 2 : (mode == kEventModeCaptureTheFlag || mode == kEventModeArena) ? 1 : 0;
  KelvoMenu* module = EventModule();
  const int chooser = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_CHOOSE_MAP_MENU, kEventMapChooserLayout) : -1;
  // The screen simply stays up in this case, though the race has already been chosen and filled
  // in.
  if (chooser < 0) return;
  // The switch hands the holder on as an IUIData.
  IUIData* data = new UIDataString(("0_" + std::to_string(kind)).c_str());
  SwitchToUIOwned(chooser, data, kEventSwitchMode, false, true);
}

// Passes no race along, so the choice has to be made beforehand, as ContinueToGarage does through
// ChooseRaceFromTracks.
void KelvoEventMenu::LoadLevel() { KelvoMainMenu::StartSelectedRace(); }

// ---- showing -----------------------------------------------------------------------------------

void KelvoEventMenu::Show(void* data) {
  // The hub's id is known only once the module registered its screens.
  if (m_nForcePreviousUI < 0) m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  UIMainMenuScreen::Show(data);
  OnGameModeChange();
  ExcludeRow(m_pLoopsRow);
  SetControlEnabled(m_pMapRow, true);
  // A void pointer carries no type, so callers have to pass the address of the IUIData part for
  // the cast to be valid. With null or another kind of data, the screen mode of the previous visit
  // remains.
  if (auto* value = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data))) {
    m_nScreenMode = value->m_Value;
    ApplyScreenMode();
  }
  CustomTournamentRecord& tournament = CustomTournamentState();
  tournament.currentRace = 0;
  // Each entrance begins an empty tournament, so races and mutators collected on an earlier visit
  // do not carry over.
  tournament.races.clear();
  tournament.mutators.clear();
  SetControlEnabled(m_pSelectMapsButton, true);
  // Rebuilt once more because arena mode selects its region after the tracks were listed; this
  // brings the track row in line with the region now selected.
  RebuildTrackOptions();
  if (m_pTitleText) m_pTitleText->SetVisible(m_nScreenMode == kModeCustomTournament);
}

void KelvoEventMenu::ApplyScreenMode() {
  if (m_pOptionList && m_pTracksRow) {
    if (m_nScreenMode == kModeQuickEvent) {
      if (m_pOptionList->IsExcluded(m_pTracksRow)) m_pOptionList->IncludeItem(m_pTracksRow, 2, 1);
      SetControlEnabled(m_pTracksRow, true);
      FocusControl(m_pTracksRow, true);
    } else if (m_nScreenMode == kModeCustomTournament) {
      // Taking the rows out of view does not empty them. ChosenRace still reads the track row in
      // this mode, and the race it finds receives the options on the way to the map chooser.
      ExcludeRow(m_pTracksRow);
      ExcludeRow(m_pMapRow);
    }
  }
  SetBackgroundTitle();
}

void KelvoEventMenu::SetBackgroundTitle() {
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) {
    KelvoMenuBackground::SetScreenName(background, GetEventMenuTitle(m_nScreenMode));
  }
}

void KelvoEventMenu::OnTransInStart() {
  // The rows are rebuilt before the list is hidden further down, and they stay unseen until
  // OnTransInEnd shows the list.
  InitScreen();
  SetBackgroundTitle();
  if (auto* group = dynamic_cast<IUIGroup*>(FindElement("GROUP_BKG", true))) {
    group->JumpToNamedFrame(group->GetNFIdByName("TransIn"), 0.0);
  }
  SoundPlaySound2D(this, "menu_left_right_01.wav", false, 1.0f, kMenuSfxGroup, 0);
  if (m_pOptionList) m_pOptionList->Hide();
  UIMainMenuScreen::OnTransInStart();
}

void KelvoEventMenu::OnTransInEnd() {
  UIMainMenuScreen::OnTransInEnd();
  if (!m_pOptionList) return;
  m_pOptionList->ShowWithItemsHidden();
  // Showing the list shows every row it holds, the excluded ones too.
  for (UIOptionTextSelect* row : {m_pGameModeRow, m_pMapRow, m_pTracksRow, m_pLoopsRow, m_pBoostMadnessRow, m_pNoCollisionRow}) {
    if (row && m_pOptionList->IsExcluded(row)) row->Hide();
  }
  // Started only after the excluded rows have been hidden again.
  m_pOptionList->StartItemsAnimation();
  // The rows were hidden while the screen came in: only now can the quick
  // event's track row take the focus the screen mode gave it.
  if (m_nScreenMode == kModeQuickEvent && m_pTracksRow) FocusControl(m_pTracksRow, true);
}

void KelvoEventMenu::OnTransOutStart() {
  UIMainMenuScreen::OnTransOutStart();
  // The row animation may still be running if the screen is left early, so it is stopped here.
  if (m_pOptionList) m_pOptionList->StopItemsAnimation(true);
  if (auto* group = dynamic_cast<IUIGroup*>(FindElement("GROUP_BKG", true))) {
    group->JumpToNamedFrame(group->GetNFIdByName("TransOut"), 0.0);
  }
  KelvoMenuBackground::RunPanelOut(true);
}

// ---- buttons and back --------------------------------------------------------------------------

void KelvoEventMenu::OnButtonPressed(UIButton* button, int parameter) {
  // The name is tested for null first, since building a std::string from a null pointer is
  // undefined.
  const bool continuePressed = button && button->GetName() && std::string(button->GetName()) == "ID_CONTINUE";
  // A row continues only on a press of its own, not on the arrows' kinds.
  const bool rowPressed = button && m_pOptionList && m_pOptionList->IndexOfItem(button) >= 0 && parameter != 0 &&
                          parameter != 1;
  if (!continuePressed && !rowPressed) {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
    return;
  }
  // Uses the mode set by Show: a tournament still needs its maps picked, while a quick event
  // already has its track.
  if (m_nScreenMode == kModeCustomTournament) {
    ContinueToMapChooser();
  } else {
    ContinueToGarage();
  }
}

void KelvoEventMenu::OnBack() {
  CustomTournamentRecord& tournament = CustomTournamentState();
  // The tournament is emptied before the check on the screen's state, so it is lost even when the
  // request to go back is then ignored.
  tournament.currentRace = 0;
  tournament.races.clear();
  tournament.mutators.clear();
  if (!IsUIScreenVisibleAndIdle(GetScreenId())) return;
  m_bIgnoreDoublePress = true;
  BackToPreviousUI(-1, nullptr, true);
}

void KelvoEventMenu::GetMenuTitle(std::string& out, const char* suffix) const {
  if (m_nScreenMode == kModeCustomTournament) {
    // A suffix "X" gives "&MenuTitleX_UI_TOUR&". Null counts as no suffix, because adding a null
    // pointer to a std::string is undefined.
    out = std::string("&MenuTitle") + (suffix ? suffix : "") + "_UI_TOUR&";
    return;
  }
  UIMainMenuScreen::GetMenuTitle(out, suffix);
}
