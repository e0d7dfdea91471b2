// The tournament scripts, the events and their races, and the lookups of
// the race setup and the track.

#include "race/Progression/Tournaments/TournamentManager.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "foundation/ScriptCache.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"

// Reads the tournament scripts into groups of tournaments and events, then answers lookups by
// index, by race name and by group for the menus, the race setup and the track. Data goes from
// LoadTournaments through ReadGroupFile and ReadTournament to ReadEvent; afterwards come the
// events' back pointers, the counters and the unlocks, in that order. The constructor takes the
// base file, and ReloadAll adds the pack files and rebuilds the event cards. SelectEventRace ties
// an event to a race definition, and RecordEventResults later finds the event again through that
// definition. The groups own the tournaments and events, while race links are borrowed pointers
// into the logic's race list.
CRTTIGameScript<TournamentManager> TournamentManager::s_RTTI("TournamentManager", TournamentManager::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);

namespace {

// These are compared directly with m_GameMode, so they must equal the numbers GameModeFromName
// gives for the same modes.
constexpr int kTourModeSimpleRace = 0;
constexpr int kTourModeDetonator = 1;
constexpr int kTourModeStuntChallenge = 2;
constexpr int kTourModeTimeChallenge = 3;
constexpr int kTourModeArena = 8;
constexpr int kTourModeEliminator = 9;
constexpr int kTourModeGateChallenge = 11;

// Race names are compared through this, so scripts and race definitions may differ in case. The
// cast to unsigned char is needed because tolower is undefined for a negative char.
std::string TournamentLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::array<float, 3> ReadTournamentFloats(ScriptRef keyword) {
  return {keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2)};
}

// The position in the table is the skill number, and AreShortcutsUnlocked and AreGatesUnlocked
// pass 1 and 2 in the same order. The match is exact in case; an unknown name gives -1, and its
// row is still stored.
int SkillFromName(const std::string& name) {
  static const char* const kSkills[] = {"BOOST", "SHORT_CUT", "BOOST_CUT"};
  for (int i = 0; i < 3; ++i) {
    if (name == kSkills[i]) return i;
  }
  return -1;
}

// Answers -1 for a keyword that is no reward, which ReadTournament uses to skip children it does
// not know.
int RewardKind(ScriptRef keyword) {
  static const std::pair<const char*, int> kRewards[] = {
      {"UnlockedPaintJob", TournamentReward::kPaintJob},     {"UnlockedGameMode", TournamentReward::kGameMode},
      {"UnlockedTrack", TournamentReward::kTrack},           {"UnlockedRegion", TournamentReward::kRegion},
      {"UnlockedMutator", TournamentReward::kMutator},       {"UnlockedSpecialQuad", TournamentReward::kSpecialQuad},
      {"UnlockedGarageSlot", TournamentReward::kGarageSlot}};
  for (const auto& [name, kind] : kRewards) {
    if (keyword.IsKeyword(name)) return kind;
  }
  return -1;
}

// The children a mode reads; the others belong to other modes.
void ReadModeChild(ScriptRef child, TournamentEvent& event) {
  // The mode decides which children count, so ReadEvent has to set m_GameMode before it walks the
  // children.
  const int mode = event.m_GameMode;
  // A gate challenge takes its time and gate count and nothing else; the return keeps the shared
  // keywords below from reaching it.
  if (mode == kTourModeGateChallenge) {
    if (child.IsKeyword("Time")) {
      event.m_GateTime = child.GetInt(0);
      event.m_GateTimeExtra = child.GetInt(1);
    } else if (child.IsKeyword("Gates")) {
      event.m_Gates = child.GetInt(0);
    }
    return;
  }
  // A time challenge is not among these modes, so such an event keeps the default times even if
  // its script gives some.
  if (mode == kTourModeSimpleRace || mode == kTourModeDetonator || mode == kTourModeStuntChallenge || mode == kTourModeArena) {
    if (child.IsKeyword("ReferenceTimeMult")) {
      event.m_ReferenceTimeMult = ReadTournamentFloats(child);
    } else if (child.IsKeyword("FirstPlaceTime")) {
      event.m_FirstPlaceTime = ReadTournamentFloats(child);
      // The two values after the three times become the AI record's timeStep and stepCount in
      // FillAIRecord.
      event.m_FirstPlaceTimeExtra = child.GetFloat(3);
      event.m_FirstPlaceTimeCount = child.GetInt(4);
    } else if (child.IsKeyword("IsTutorial")) {
      event.m_IsTutorial = true;
    } else if (child.IsKeyword("IsFreeRaceInMulti")) {
      event.m_IsFreeRaceInMulti = true;
    }
  }
  // A stunt challenge passes through the block above as well, so it can have both reference times
  // and stunt points.
  if (mode == kTourModeStuntChallenge) {
    if (child.IsKeyword("ReferenceSCPointsMult")) event.m_ReferenceSCPointsMult = ReadTournamentFloats(child);
    if (child.IsKeyword("FirstPlaceSCPoints")) event.m_FirstPlaceSCPoints = ReadTournamentFloats(child);
  }
  if (mode == kTourModeEliminator && child.IsKeyword("EliminatorDifficultyMult")) {
    event.m_EliminatorDifficultyMult = ReadTournamentFloats(child);
  }
}

// The AI reads the event's own times and stunt points through the race.
void FillAIRecord(TournamentEvent& event) {
  // Copies the values out of the event, so it must run after the children are read; a later change
  // to the event's fields does not reach the record by itself.
  ITarskAIRaceInfo::Record& record = event.m_AIRecord;
  record.referenceTimeMult = event.m_ReferenceTimeMult;
  record.fixedReferenceTime = {0.0f, 0.0f, 0.0f};
  for (size_t i = 0; i < 3; ++i) {
    // The event's default of -1 means no fixed time, and the record says the same with 0.
    // First-place times of 60, -1 and 0 become 60, 0 and 0.
    if (event.m_FirstPlaceTime[i] > 0.0f) record.fixedReferenceTime[i] = event.m_FirstPlaceTime[i];
  }
  record.stuntPointsMult = event.m_ReferenceSCPointsMult;
  // Unset points of -1 become 0 here too, while positive targets pass unchanged.
  for (size_t i = 0; i < 3; ++i) record.fixedStuntTarget[i] = std::max(event.m_FirstPlaceSCPoints[i], 0.0f);
  record.timeStep = event.m_FirstPlaceTimeExtra;
  record.stepCount = event.m_FirstPlaceTimeCount;
}

// The arguments are name, race, mode and a number whose meaning depends on the keyword: a
// requirement for a challenge, a kind for an ordinary event. The owning tournament is not known
// yet; LoadTournaments fills it in.
std::unique_ptr<TournamentEvent> ReadEvent(ScriptRef keyword, bool challenge) {
  auto event = std::make_unique<TournamentEvent>();
  event->m_Name = keyword.GetString(0).c_str();
  event->m_RaceName = keyword.GetString(1).c_str();
  event->m_GameMode = GameModeFromName(keyword.GetString(2).c_str());
  const int value = keyword.GetInt(3);
  if (challenge) {
    event->m_Kind = TournamentEvent::kChallenge;
    event->m_ChallengeRequirement = value;
  } else {
    // Kinds 0 to 3 are kept and others fall back to open, so 2 stays a finale and 5 becomes open.
    // A plain event with 3 counts as a challenge as well, with its requirement left at -1.
    event->m_Kind = value >= 0 && value <= 3 ? value : TournamentEvent::kOpen;
  }
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (child.IsKeyword("Mutator")) {
      // Repeated mutator lines add up, whereas a repeated EdsFile or Loops line replaces the
      // earlier value.
      event->m_Mutators.emplace_back(child.GetString(0).c_str());
    } else if (child.IsKeyword("EdsFile")) {
      event->m_EdsFile = child.GetString(0).c_str();
    } else if (child.IsKeyword("ForceBlocked")) {
      event->m_ForceBlocked = true;
    } else if (child.IsKeyword("Loops")) {
      event->m_Loops = child.GetInt(0);
    } else {
      ReadModeChild(child, *event);
    }
  }
  FillAIRecord(*event);
  return event;
}

}  // namespace

// The back pointer is null until LoadTournaments has run over the groups, and 1 leaves experience
// unchanged in that case.
float TournamentEvent::GetTournamentExperienceMultiplier() const {
  return m_Tournament ? m_Tournament->m_ExperienceMultiplier : 1.0f;
}

// A best place of -1 means never placed, since 0 is first place. Dropping the race link makes the
// next LinkEventRaces look the race up again.
void TournamentEvent::ClearProgress() {
  m_Available = false;
  m_New = false;
  m_Rating = 0;
  m_Medal = 0;
  m_Played = 0;
  m_BestPlace = -1;
  m_Race = nullptr;
}

// One challenge event is enough to mark the whole tournament as a challenge one, which
// GetEventCount can then leave out.
bool Tournament::HasChallengeEvent() const {
  return std::any_of(m_Events.begin(), m_Events.end(),
                     [](const auto& event) { return event->m_Kind == TournamentEvent::kChallenge; });
}

// Places count from 0. With the flag, place 0 earns 12 and place 11 earns 1; without it, places 0,
// 1 and 2 earn 3, 2 and 1 and later places nothing.
int GetPlacePoints(int place, bool flag) {
  if (place > 11) return 0;
  if (flag) return 12 - place;
  static const int kPoints[] = {3, 2, 1};
  return place >= 0 && place <= 2 ? kPoints[place] : 0;
}

int GetEventPoints(const TournamentEvent& event) {
  // A time challenge scores its medal number directly. Elsewhere a best place of 0 gives 3, a best
  // place of 2 gives 1, and no podium gives 0.
  const int result = event.m_GameMode == kTourModeTimeChallenge ? event.m_Medal : (event.IsPlaced() ? 3 - event.m_BestPlace : 0);
  // The placed branch can't leave 0 to 3, so this check matters for the medal: a value of 4 would
  // count as 0, not as 3.
  return result >= 0 && result <= 3 ? result : 0;
}

int GetTournamentPoints(const Tournament& tournament) {
  int points = 0;
  for (const auto& event : tournament.m_Events) {
    // Challenge events earn no points here, so winning them does not raise the sum GetGroupPoints
    // reports.
    if (event->m_Kind != TournamentEvent::kChallenge) points += GetEventPoints(*event);
  }
  return points;
}

TournamentManager::TournamentManager() {
  // Reads just the base file; the packs' files wait for a call with true, such as the one in
  // ReloadAll.
  LoadTournaments(false);
  LoadGroupCardColors();
}

TournamentManager::~TournamentManager() = default;

void TournamentManager::LoadGroupCardColors() {
  LoadCardColors();
  // The game makes the unlock sequence before its tournaments; without one
  // no track is open.
  const auto* sequence = dynamic_cast<const UnlockSequence*>(KelvoGame::GetUnlockSequence());
  m_OpenTracksByRealm = sequence ? sequence->CollectTracksByRealm(true) : std::vector<RealmTracks>();
}

// Group 0 has a name of its own; group 3, for example, gives Tournament_DLC_3.scr.
std::string TournamentManager::GroupFileName(int group) {
  return group == 0 ? std::string("Tournament.scr") : "Tournament_DLC_" + std::to_string(group) + ".scr";
}

void TournamentManager::ResetGroupProgress(int group) {
  if (group < 0 || group >= GetGroupCount()) return;
  for (auto& tournament : m_Groups[static_cast<size_t>(group)]) {
    // Same rule as in ReadTournament: a tournament that asks for fewer than 1 point is open from
    // the start.
    tournament->m_Unlocked = tournament->m_RequiredPoints < 1;
    tournament->m_Completed = false;
    tournament->m_New = false;
    for (auto& event : tournament->m_Events) event->ClearProgress();
  }
}

void TournamentManager::LoadTournaments(bool all) {
  // With all set, files 0 to 7 are visited; otherwise only file 0.
  const int files = all ? kGroupFileCount : 1;
  for (int file = 0; file < files; ++file) {
    // A file already read is not parsed again, because that would append its tournaments and
    // unlock rows a second time. Its group just loses its progress.
    if (m_LoadedFiles & (1u << file)) {
      ResetGroupProgress(file);
      continue;
    }
    ReadGroupFile(file);
  }
  if (m_CurrentGroup >= GetGroupCount()) m_CurrentGroup = 0;
  for (TournamentGroup& group : m_Groups) {
    for (auto& tournament : group) {
      // Tournaments are held by unique_ptr, so these raw pointers stay good when the group table
      // grows or a tournament is moved between vectors. The pass covers every group because a
      // script can place a tournament outside its file's group.
      for (auto& event : tournament->m_Events) event->m_Tournament = tournament.get();
    }
  }
  // Counters and unlocks depend on the current group, so they follow the check of m_CurrentGroup
  // above.
  UpdateCounters();
  RefreshUnlocks(true);
}

void TournamentManager::ReadGroupFile(int file) {
  const std::string path = GroupFileName(file);
  // A missing file leaves its bit clear, so a later LoadTournaments looks for it again.
  if (!fs::exists(path.c_str())) return;
  ScriptRef script = LoadScript(path.c_str());
  ClearScriptCache();
  if (!script) {
    script.Release();
    return;
  }
  // The bit is set once the script has loaded, so a failed load can be retried too.
  m_LoadedFiles |= 1u << file;
  // Gives the file's own group a slot even if it stays empty. If file 2 is read while file 1 is
  // missing, the table has three entries and group 1 is empty.
  if (GetGroupCount() < file + 1) m_Groups.resize(static_cast<size_t>(file) + 1);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("UnlockedSkill")) {
      // The rows keep script order, and IsListedRace addresses them by that position rather than
      // by the skill number.
      m_SkillUnlocks.push_back({SkillFromName(keyword.GetString(0).c_str()), keyword.GetInt(1),
                                keyword.GetString(2).c_str(), keyword.GetInt(3)});
    } else if (keyword.IsKeyword("UnlockedBoostFeat")) {
      m_BoostFeatUnlocks.push_back(
          {GetBoostFeatByName(keyword.GetString(0).c_str()), keyword.GetInt(1), keyword.GetInt(2)});
    } else if (keyword.IsKeyword("LockedEpisodeCardColor")) {
      m_LockedCardColor = {keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2), 1.0f};
    } else if (keyword.IsKeyword("VictoryUnlock")) {
      m_VictoryUnlocks.push_back({keyword.GetString(0).c_str(), keyword.GetInt(1)});
    } else {
      // There is no keyword test for tournaments: whatever is none of the four keywords above is
      // read as one.
      ReadTournament(keyword, file);
    }
  }
  script.Release();
}

void TournamentManager::ReadTournament(ScriptRef keyword, int file) {
  auto tournament = std::make_unique<Tournament>();
  tournament->m_Name = keyword.GetString(0).c_str();
  tournament->m_DisplayText = keyword.GetString(1).c_str();
  tournament->m_Icon = keyword.GetString(2).c_str();
  tournament->m_CardColor = {keyword.GetFloat(3), keyword.GetFloat(4), keyword.GetFloat(5)};
  tournament->m_ExperienceMultiplier = keyword.GetFloat(6);
  tournament->m_Group = file;
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (child.IsKeyword("RequiredPoints")) {
      tournament->m_RequiredPoints = child.GetInt(0);
      if (tournament->m_RequiredPoints < 1) tournament->m_Unlocked = true;
    } else if (child.IsKeyword("DLC")) {
      // Overrides the group taken from the file number, so the file a tournament came from and the
      // group it is listed in can differ.
      tournament->m_Group = child.GetInt(0);
    } else if (child.IsKeyword("Event") || child.IsKeyword("ChallengeEvent")) {
      tournament->m_Events.push_back(ReadEvent(child, child.IsKeyword("ChallengeEvent")));
    } else if (const int kind = RewardKind(child); kind >= 0) {
      // A garage slot has no name to read, so its reward carries an empty one.
      tournament->m_Rewards.push_back({kind == TournamentReward::kGarageSlot ? "" : child.GetString(0).c_str(), kind});
    }
  }
  // A group number past the packs would grow the table without bound, and
  // a negative one would index below it: the tournament stays in its file's.
  if (tournament->m_Group < 0 || tournament->m_Group >= kGroupLimit) {
    CrashLogWarning("[TournamentManager] %s: group %d out of range, kept in group %d\n", tournament->m_Name.c_str(),
                    tournament->m_Group, file);
    tournament->m_Group = file;
  }
  const size_t group = static_cast<size_t>(tournament->m_Group);
  // With the check above, group is at most 8, so the table never grows past nine entries here.
  if (m_Groups.size() < group + 1) m_Groups.resize(group + 1);
  m_Groups[group].push_back(std::move(tournament));
}

void TournamentManager::LoadCardColors() {
  ScriptRef script = LoadScript(kCardColorsPath);
  ClearScriptCache();
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Color")) continue;
    const std::string name = keyword.GetString(0).c_str();
    // The first colour for a name wins. This also lets the file be read again without doubling the
    // list, but a changed colour for a known name is not picked up.
    const bool known = std::any_of(m_CardColors.begin(), m_CardColors.end(),
                                   [&](const auto& entry) { return entry.first == name; });
    if (!known) m_CardColors.emplace_back(name, std::array<float, 3>{keyword.GetFloat(1), keyword.GetFloat(2), keyword.GetFloat(3)});
  }
  script.Release();
}

// The name must match exactly, case included, unlike the race names.
std::array<float, 3> TournamentManager::GetCardColor(const std::string& card) const {
  for (const auto& [name, color] : m_CardColors) {
    if (name == card) return color;
  }
  return {0.0f, 0.0f, 0.0f};
}

void TournamentManager::ReloadAll() {
  // The tournaments come before the cards, because the cards hold copies of the events. Clearing
  // the failure flag last lets LinkEventRaces try again after the reload.
  LoadTournaments(true);
  BuildEventCards();
  m_RaceLinkFailed = false;
}

const TournamentGroup* TournamentManager::GetGroup(int group) const {
  return group >= 0 && group < GetGroupCount() ? &m_Groups[static_cast<size_t>(group)] : nullptr;
}

const TournamentGroup* TournamentManager::CurrentGroupOrNull() const { return GetGroup(m_CurrentGroup); }

// Unlike CurrentGroupOrNull, this one repairs the state: it makes an empty first group if there is
// none and resets a bad index, so the reference it returns is valid.
TournamentGroup& TournamentManager::CurrentGroup() {
  if (m_Groups.empty()) m_Groups.resize(1);
  if (m_CurrentGroup < 0 || m_CurrentGroup >= GetGroupCount()) m_CurrentGroup = 0;
  return m_Groups[static_cast<size_t>(m_CurrentGroup)];
}

// An unknown number selects the base group and returns false, so the selection changes even on
// failure. Counters and unlocks are renewed because they describe the selected group.
bool TournamentManager::SelectGroup(int group) {
  const bool exists = group >= 0 && group < GetGroupCount();
  m_CurrentGroup = exists ? group : 0;
  UpdateCounters();
  RefreshUnlocks(true);
  return exists;
}

// Despite the name, this counts tournaments, or cards in events mode, where the argument has no
// effect. With false, tournaments holding a challenge event are left out, although GetTournament's
// indices still include them.
int TournamentManager::GetEventCount(bool all) const {
  if (m_EventsMode) return static_cast<int>(m_EventCards.size());
  const TournamentGroup* group = CurrentGroupOrNull();
  if (!group) return 0;
  if (all) return static_cast<int>(group->size());
  return static_cast<int>(
      std::count_if(group->begin(), group->end(), [](const auto& t) { return !t->HasChallengeEvent(); }));
}

// The same index means a card in events mode and a tournament of the current group otherwise, so
// an index must not be kept across SetEventsMode or SelectGroup.
Tournament* TournamentManager::GetTournament(int i) const {
  if (m_EventsMode) return i >= 0 && i < static_cast<int>(m_EventCards.size()) ? m_EventCards[static_cast<size_t>(i)].get() : nullptr;
  const TournamentGroup* group = CurrentGroupOrNull();
  if (!group || i < 0 || i >= static_cast<int>(group->size())) return nullptr;
  return (*group)[static_cast<size_t>(i)].get();
}

TournamentEvent* TournamentManager::GetEvent(int i, int j) const {
  const Tournament* tournament = GetTournament(i);
  if (!tournament || j < 0 || j >= static_cast<int>(tournament->m_Events.size())) return nullptr;
  return tournament->m_Events[static_cast<size_t>(j)].get();
}

// Returns 0 both when the first tournament holds a challenge and when none does, so the caller has
// to check the tournament if the difference matters.
int TournamentManager::GetChallengeTournamentIndex() const {
  const TournamentGroup* group = CurrentGroupOrNull();
  for (size_t i = 0; group && i < group->size(); ++i) {
    if ((*group)[i]->HasChallengeEvent()) return static_cast<int>(i);
  }
  return 0;
}

int TournamentManager::CountChallengeEvents(bool unplayedOnly) const {
  const TournamentGroup* group = CurrentGroupOrNull();
  if (m_EventsMode || !group) return 0;
  int count = 0;
  for (const auto& tournament : *group) {
    for (const auto& event : tournament->m_Events) {
      // An event that was started already has m_Played set by SelectEventRace and drops out when
      // only unplayed ones are wanted.
      if (event->m_Kind == TournamentEvent::kChallenge && event->m_Available && !(unplayedOnly && event->m_Played)) {
        ++count;
      }
    }
  }
  return count;
}

TournamentEvent* TournamentManager::FindRaceByName(const std::string& raceName, int group) const {
  const TournamentGroup* tournaments = GetGroup(group);
  // A group number that does not exist searches the current group instead of failing. The first
  // event with the race name is returned, whatever its mode.
  if (!tournaments) tournaments = CurrentGroupOrNull();
  const std::string wanted = TournamentLower(raceName);
  for (size_t i = 0; tournaments && i < tournaments->size(); ++i) {
    for (const auto& event : (*tournaments)[i]->m_Events) {
      if (TournamentLower(event->m_RaceName) == wanted) return event.get();
    }
  }
  return nullptr;
}

// Compares names rather than addresses, so a copy of an event that keeps its event and tournament
// names leads to the place in the groups. All three indices are -1 when nothing matches.
TournamentManager::EventPlace TournamentManager::LocateEvent(const TournamentEvent* event) const {
  if (!event || !event->m_Tournament) return {};
  for (int g = 0; g < GetGroupCount(); ++g) {
    const TournamentGroup& group = m_Groups[static_cast<size_t>(g)];
    for (size_t t = 0; t < group.size(); ++t) {
      if (group[t]->m_Name != event->m_Tournament->m_Name) continue;
      for (size_t e = 0; e < group[t]->m_Events.size(); ++e) {
        if (group[t]->m_Events[e]->m_Name == event->m_Name) return {g, static_cast<int>(t), static_cast<int>(e)};
      }
    }
  }
  return {};
}

bool TournamentManager::IsListedRace(int skillUnlock, const RaceInfo* race) const {
  // The number is a row of m_SkillUnlocks and must be 0 to 2 as well as within the rows read; with
  // two rows, 2 gives false.
  if (!race || skillUnlock < 0 || skillUnlock > 2 || skillUnlock >= static_cast<int>(m_SkillUnlocks.size())) {
    return false;
  }
  return TournamentLower(race->m_ShowName) == TournamentLower(m_SkillUnlocks[static_cast<size_t>(skillUnlock)].raceName);
}

bool TournamentManager::IsListedRace(int slot) const { return IsListedRace(slot, g_KelvoLogic.currentRace); }

void TournamentManager::LinkEventRaces() {
  // After one failed lookup further passes are skipped until ReloadAll clears the flag, which
  // spares repeated searches through the whole race list.
  if (m_RaceLinkFailed) return;
  auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  // A missing logic is not recorded as a failure, so the links can still be made once it exists.
  if (!logic) return;
  for (TournamentGroup& group : m_Groups) {
    for (auto& tournament : group) {
      for (auto& event : tournament->m_Events) {
        if (event->m_Race) continue;
        const std::string wanted = TournamentLower(event->m_RaceName);
        for (RaceInfo* race : logic->m_Races) {
          if (race && TournamentLower(race->m_ShowName) == wanted) {
            event->m_Race = race;
            break;
          }
        }
        // The pass goes on after a miss, so one unknown race name does not keep the other events
        // from being linked.
        if (!event->m_Race) m_RaceLinkFailed = true;
      }
    }
  }
}

RaceInfo* TournamentManager::SelectEventRace(TournamentEvent& event) {
  if (!event.m_Race) LinkEventRaces();
  RaceInfo* race = event.m_Race;
  // The checks come before the first change to the race, so a refused event leaves the race and
  // the selection as they were. The mode must lie from 0 to just below kGameModeTypeCount.
  if (!race || !event.m_Available || event.m_GameMode < 0 || event.m_GameMode >= kGameModeTypeCount) return nullptr;
  race->SetGameMode(event.m_GameMode);
  race->m_Mutators = event.m_Mutators;
  // The race keeps a plain pointer to the event, and RecordEventResults and ResetEvent follow it
  // back, so the event must outlive its use by the race.
  race->m_Event = &event;
  race->m_FromEvent = 1;
  race->m_Tutorial = event.m_IsTutorial ? 1 : 0;
  g_KelvoLogic.currentRace = race;
  // Raises 0 to 1 and leaves a higher value alone, so starting an event again does not lower it.
  if (event.m_Played == 0) event.m_Played = 1;
  return race;
}

namespace {

// Without a race or without the logic the skill counts as closed.
bool IsSkillOpenFor(int skill, const RaceInfo* race) {
  const auto* logic = dynamic_cast<const KelvoLogic*>(KelvoGame::GetKelvoLogic());
  return race && logic && logic->IsSpecialRaceUnlocked(skill, race);
}

}  // namespace

bool TournamentManager::AreShortcutsUnlocked(const RaceInfo* race) const { return IsSkillOpenFor(1, race); }

bool TournamentManager::AreGatesUnlocked(const RaceInfo* race) const { return IsSkillOpenFor(2, race); }

void TournamentManager::UpdateCounters() {
  m_CurrentEvents = m_NonChallengeEvents = m_ChallengeEvents = 0;
  const TournamentGroup* group = CurrentGroupOrNull();
  for (size_t i = 0; group && i < group->size(); ++i) {
    for (const auto& event : (*group)[i]->m_Events) {
      ++m_CurrentEvents;
      // The conditional picks one of the two counters, so challenge and other events always add up
      // to m_CurrentEvents.
      ++(event->m_Kind == TournamentEvent::kChallenge ? m_ChallengeEvents : m_NonChallengeEvents);
    }
  }
  // Keeps the base game's count while a pack is selected; it is renewed only when group 0 is the
  // current one.
  if (m_CurrentGroup == 0) m_BaseChallengeEvents = m_ChallengeEvents;
}

int TournamentManager::GetGroupPoints() const {
  const TournamentGroup* group = CurrentGroupOrNull();
  int points = 0;
  for (size_t i = 0; group && i < group->size(); ++i) points += GetTournamentPoints(*(*group)[i]);
  return points;
}

const IModuleTournamentRace* TournamentManager::FindRaceRecord(const std::string& name, int gameMode) const {
  const std::string wanted = TournamentLower(name);
  // Searches group 0 whatever group is selected. A negative mode accepts the first event of the
  // race; otherwise the mode must match too, which separates events that share a race.
  const TournamentGroup* group = GetGroup(0);
  for (size_t i = 0; group && i < group->size(); ++i) {
    for (const auto& event : (*group)[i]->m_Events) {
      if (TournamentLower(event->m_RaceName) == wanted && (gameMode < 0 || event->m_GameMode == gameMode)) return event.get();
    }
  }
  return nullptr;
}

void TournamentManager::RecordEventResults(const RaceResults& results, IGSObject* raceInfo) {
  auto* race = dynamic_cast<RaceInfo*>(raceInfo);
  // m_Event is followed only while m_FromEvent is set, so a race not started from an event records
  // nothing. The casts also turn a null or an object of another type into null.
  auto* event = race && race->m_FromEvent ? dynamic_cast<TournamentEvent*>(race->m_Event) : nullptr;
  if (event) ApplyRaceResult(results, *event);
}

void TournamentManager::ResetEvent(const RaceResults& results, IGSObject* raceInfo) {
  (void)results;
  auto* race = dynamic_cast<RaceInfo*>(raceInfo);
  auto* event = race && race->m_FromEvent ? dynamic_cast<TournamentEvent*>(race->m_Event) : nullptr;
  if (event) ResetEventResult(*event);
}

void TournamentManager::LoadProfileData(bool hadProfile) {
  (void)hadProfile;
  LoadProgress();
}

TournamentManager* GetTournamentManager() {
  // The cast gives null when the game has no manager, so callers must check the result.
  return dynamic_cast<TournamentManager*>(KelvoGame::GetTournamentManager());
}
