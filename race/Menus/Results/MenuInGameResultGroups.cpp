// The result screens' position group and the second screen's leaderboard
// groups, with the comparison of this race against the personal best and
// the leaderboard rows around the player.
#include <cmath>
#include <string>

#include "foundation/TextUtils.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeChallenge.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"
#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/HUD/RaceTimeText.h"
#include "race/Menus/Results/MenuInGameResultSimpleRace.h"
#include "race/Menus/Results/ResultTableText.h"
#include "race/Progression/Online/LeaderboardHelper.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "race/RaceCar/RaceCar.h"

namespace {

using namespace result_text;

// Takes the place of a mode number in the statistic lookups of non-stunt races; stunt races pass
// kModeStuntChallenge instead.
constexpr uint8_t kAnyMode = 0xFF;
constexpr uint8_t kAnyMutator = 0xFF;
// A result this far from the best is no comparison worth showing.
constexpr float kComparableDifference = 700.0f;
// A network free-race best lap from this on means no lap was set.
constexpr float kNoFreeRaceLap = 3599.9f;
// A free race's best lap above this means the player never rode one.
constexpr float kFreeRaceTimeUp = 1800.0f;

// Gives null for a null parent, an unknown name or an element of another type, so a layout may
// lack parts. Pointers bound through it have to be checked before they are dereferenced.
template <class T>
T* Bind(IUIElement* in, const char* name) {
  return in ? dynamic_cast<T*>(in->FindElement(name, true)) : nullptr;
}




// The scale stays on the element after the text changes. The position number is drawn at 0.8, 1.0,
// 1.2 or 1.5 depending on what it says, so a new wording should bring its own scale.
void SetScaled(IUIText* text, const char* key, float scale) {
  if (!text) return;
  text->SetText(key);
  text->SetFontScale(scale);
}




// Null when the global manager is missing or of another type; the lookups below then count the
// statistic as 0.
KelvoStatisticsManager* Statistics() {
  return dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
}


// Without a local network record this answers false, so a missing record never counts as having
// run out of time.
bool IsLocalNetDnf() {
  const IRaceNetPlayer* record = GameModeKelvo::GetLocalNetRecord();
  return record && record->HasRanOutOfTime();
}

}  // namespace

// Children are searched inside their own group, and only once that group is found. Each group
// found is parked on its "AllHidden" frame, so nothing of it shows before its own animation is
// started.
void MenuInGameResultSimpleRace::BindGroups() {
  m_WorldRank.group = Bind<IUIElement>(this, "G_WORLD_RANK");
  if (IUIElement* group = m_WorldRank.group) {
    m_WorldRank.text = Bind<IUIText>(group, "WORLD_RANK_TEXT");
    m_WorldRank.type = Bind<IUIText>(group, "WORLD_RANK_TYPE");
    m_WorldRank.number = Bind<IUIText>(group, "WORLD_RANK_NUM");
    m_WorldRank.numberFlash = Bind<IUIText>(group, "WORLD_RANK_NUM_FLASH");
    // This group is only parked, while the three below are hidden as well and have to be shown
    // again before their animations can be seen.
    JumpTo(group, "AllHidden");
  }
  m_TimeToAdvance.group = Bind<IUIElement>(this, "G_TIME_TO_ADV");
  if (IUIElement* group = m_TimeToAdvance.group) {
    m_TimeToAdvance.text = Bind<IUIText>(group, "TIME_TO_ADV_TEXT_2");
    m_TimeToAdvance.flash = Bind<IUIText>(group, "TIME_TO_ADV_FLASH");
    m_TimeToAdvance.time = Bind<IUIText>(group, "TIME_TO_ADV");
    JumpTo(group, "AllHidden");
    group->Hide();
  }
  m_PositionsUp.group = Bind<IUIElement>(this, "G_POSITIONS_UP");
  if (IUIElement* group = m_PositionsUp.group) {
    m_PositionsUp.number = Bind<IUIText>(group, "POSITIONS_UP_NUM");
    m_PositionsUp.numberFlash = Bind<IUIText>(group, "POSITIONS_UP_NUM_FLASH");
    m_PositionsUp.positions = Bind<IUIText>(group, "POSITIONS_UP_POSITIONS");
    // The number and its flash copy get the same scale, so the two stay the same size.
    for (IUIText* number : {m_PositionsUp.number, m_PositionsUp.numberFlash}) {
      if (number) number->SetFontScale(1.5f);
    }
    JumpTo(group, "AllHidden");
    group->Hide();
  }
  m_TimeToBeat.group = Bind<IUIElement>(this, "G_TIME_TO_BEAT_BEST");
  if (IUIElement* group = m_TimeToBeat.group) {
    m_TimeToBeat.time = Bind<IUIText>(group, "TIME_TO_BEAT_BEST_TIME");
    m_TimeToBeat.timeFlash = Bind<IUIText>(group, "TIME_TO_BEAT_BEST_TIME_FLASH");
    m_TimeToBeat.slower = Bind<IUIText>(group, "TIME_TO_BEAT_BEST_SLOWER");
    m_TimeToBeat.youWere = Bind<IUIText>(group, "TIME_TO_BEAT_BEST_YWERE");
    m_TimeToBeat.personal = Bind<IUIText>(group, "TIME_TO_BEAT_BEST_PERSONAL");
    m_TimeToBeat.best = Bind<IUIText>(group, "TIME_TO_BEAT_BEST_BEST");
    m_TimeToBeat.thanYour = Bind<IUIText>(group, "TIME_TO_BEAT_BEST_TYOUR");
    m_TimeToBeat.seconds = Bind<IUIText>(group, "TIME_TO_BEAT_BEST_S");
    JumpTo(group, "AllHidden");
    group->Hide();
  }
}

// ---- the player's position -------------------------------------------------------------------

void MenuInGameResultSimpleRace::UpdatePositionGroup(int place, int wording) {
  // The branches run from the most special case to the plain place, and each returns once it has
  // written its text. Their order matters: an unfinished race must be caught before its place is
  // read, and a failed one before it is praised.
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  PositionGroup& group = m_Position;
  SetShown(group.background, true);
  SetShown(group.image, false);
  // All four texts are emptied first because each branch fills only some of them. Otherwise a
  // suffix or exclamation mark from an earlier refresh would stay beside the new wording.
  for (IUIText* text : {group.mainText, group.number, group.suffix, group.exclamation}) SetKey(text, "");
  const bool network = IsNetworkGame();
  const char* failedKey = network && mode->IsTooFewPlayers() ? "&NotEnoughPlayers&" : "&MENUINGAME_TIMEISUP&";
  if (!mode->IsRaceOver()) {
    SetScaled(group.number, "&MENUINGAME_WAITING_FOR_FINISH_TEXT&", 0.8f);
    return;
  }
  const int type = mode->GetGameModeType();
  // A time challenge has no place to tell: the background stays and the texts remain empty.
  if (type == race_mode::kModeTimeChallenge) return;
  if (type == race_mode::kModeFreeRace && GameModeKelvo::GetLocalNetRecord()) {
    auto* free = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(mode);
    // With a limit of 1800, a best lap of 95 goes on to the place below, while one of 3600 shows
    // the failure text.
    if (free && free->GetRacerBestLapTime(mode->GetLocalRacer()) > kFreeRaceTimeUp) {
      SetKey(group.number, failedKey);
      return;
    }
  }
  // A finish the race's forced end made up is no place of the rider's.
  const RaceCar* local = PlayerCar(mode);
  const bool simulated = local && local->IsTimeSimulated();
  // In a network game only the local record's time-out decides. Offline, either the mode's failure
  // or a simulated finish time is enough.
  const bool failed = network ? IsLocalNetDnf() : mode->IsFailed() || simulated;
  if (failed) {
    SetScaled(group.number, failedKey, 0.8f);
    return;
  }
  // Places count from zero. Place 2 shows the number 3 with the suffix key
  // "&MENUINGAME_DOWNHILL_FINISH_SUFF_2&": the number is raised by one, the key is not.
  if (place > 0) {
    SetScaled(group.mainText, wording == 0 ? "&MENUINGAME_DOWNHILL_FINISH_TEXT&" : "&YOU_ARE&", 1.0f);
    if (group.number) {
      group.number->SetTextExplicit(std::to_wstring(place + 1).c_str());
      group.number->SetFontScale(1.5f);
    }
    if (group.exclamation) group.exclamation->SetTextExplicit(L"!");
    const std::string suffix = "&MENUINGAME_DOWNHILL_FINISH_SUFF_" + std::to_string(place) + "&";
    SetKey(group.suffix, suffix.c_str());
    return;
  }
  // The winner's or leader's sentence goes whole into the number text; the main text, suffix and
  // exclamation mark stay empty from the clearing above.
  if (!group.number) return;
  const char* key = wording == 0 ? "&MenuNetSummary_YouWon_$&" : "&YouAreTheLeader&";
  group.number->SetTextExplicit(Translated(key).c_str());
  group.number->SetFontScale(wording == 0 ? 1.2f : 1.0f);
}

// ---- the second screen -----------------------------------------------------------------------

void MenuInGameResultSimpleRace::UpdateWorldRankGroup() {
  // The selected race names the track unless the mode is a multiplayer simple race, whose map name
  // then replaces it. The name has to be final before it is used, as it serves both as the
  // heading's translation key and as the statistic's map.
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  const RaceInfo* race = SelectedRaceInfo();
  std::string track = race ? race->GetRaceName() : std::string();
  if (auto* multiplayer = dynamic_cast<GameModeKelvoSimpleRaceMultiplayer*>(mode)) {
    track = multiplayer->GetMapName();
    MakeStatisticMapName(track);
  }
  SetWide(m_WorldRank.text, Translated("&" + track + "&") + L" - " + Translated("&RANKING_POINTS&"));
  const bool stunt = mode->GetGameModeType() == race_mode::kModeStuntChallenge;
  const KelvoStatisticsManager* statistics = Statistics();
  // Stunt points are looked up under their own mode, so they are not mixed with the ranking points
  // of the other modes.
  const uint8_t modeByte = stunt ? static_cast<uint8_t>(race_mode::kModeStuntChallenge) : kAnyMode;
  const uint32_t value = statistics ? statistics->GetMapStatistic(STAT_RANKING_POINTS, track, modeByte, kAnyMutator) : 0;
  SetKey(m_WorldRank.type, stunt ? "&WITH_STUNTCHALLENGE&" : "&WITH_NOMUTATORS&");
  for (IUIText* text : {m_WorldRank.number, m_WorldRank.numberFlash}) SetWide(text, std::to_wstring(value));
}

// The gap is 0 from FillComparison until leaderboard rows arrive, and stays 0 when the player's
// row is the first one read; both cases show dashes. A gap of 350 is written as the plain number
// "350".
void MenuInGameResultSimpleRace::UpdateTimeToAdvanceGroup() {
  GameModeKelvo* mode = RaceMode();
  if (m_Comparison.gapToNextRank <= 0.0f) {
    for (IUIText* text : {m_TimeToAdvance.time, m_TimeToAdvance.flash}) SetWide(text, L"---");
    return;
  }
  if (!mode || !PlayerCar(mode)) return;
  const std::wstring gap = std::to_wstring(static_cast<int>(m_Comparison.gapToNextRank));
  for (IUIText* text : {m_TimeToAdvance.time, m_TimeToAdvance.flash}) SetWide(text, gap);
}

// Without a gain the old texts are left alone, so whoever shows this group has to look at
// positionsGained first.
void MenuInGameResultSimpleRace::UpdatePositionsUpGroup() {
  if (!m_Comparison.positionsGained) return;
  const std::wstring gained = std::to_wstring(m_Comparison.gained);
  for (IUIText* text : {m_PositionsUp.number, m_PositionsUp.numberFlash}) SetWide(text, gained);
  SetKey(m_PositionsUp.positions,
         m_Comparison.gained == 1 ? "&MENUINGAME_DOWNHILL_POSITION&" : "&MENUINGAME_DOWNHILL_POSITIONS&");
}

// Fills the comparison with the personal best. The cases are tried in order: no comparison, free
// race, a stored best to compare with, and a first result.
void MenuInGameResultSimpleRace::UpdateTimeToBeatGroup() {
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  TimeToBeatGroup& group = m_TimeToBeat;
  // Done before the return below, so the time's parent follows the remaining time even when the
  // rest of the group is not refreshed.
  if (auto* challenge = dynamic_cast<GameModeKelvoTimeChallenge*>(mode); challenge && group.time) {
    SetShown(group.time->GetParent(), mode->GetRemainingTime() > 0.0f);
  }
  // A gain in rank is told by the positions-up group, and this group's texts are then left
  // untouched.
  if (m_Comparison.positionsGained) return;
  std::wstring value = L"--:--.--";
  const bool stunt = mode->GetGameModeType() == race_mode::kModeStuntChallenge;
  const float difference = m_Comparison.difference;
  // A finish of 800 against a best of 60 differs by 740 and hides the group. Stunt results are
  // exempt because they are points, where a difference above 700 can be an ordinary one.
  if (mode->IsFailed() || (std::fabs(difference) > kComparableDifference && !stunt)) {
    for (IUIText* text : {group.youWere, group.slower, group.thanYour, group.personal, group.best}) SetKey(text, "");
    SetShown(group.group, false);
  } else if (auto* free = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(mode)) {
    if (PlayerCar(mode)) {
      // A free race is judged by its best lap alone, so this case comes before the stored best is
      // looked at and the comparison texts are emptied.
      const float bestLap = free->GetRacerBestLapTime(mode->GetLocalRacer());
      if (bestLap < kNoFreeRaceLap) {
        value = RaceTime(bestLap);
      } else {
        value = L"--:--:--";
        SetShown(group.group, false);
      }
    }
    SetKey(group.youWere, "&YOUR_BEST_LAP&");
    for (IUIText* text : {group.thanYour, group.personal, group.best, group.slower}) SetKey(text, "");
    SetKey(group.seconds, "&MENUINGAME_DOWNHILL_SECONDS&");
  } else if (m_Comparison.storedBest > 0.0f) {
    SetKey(group.youWere, "&MENUINGAME_DOWNHILL_YWERE&");
    SetKey(group.thanYour, "&MENUINGAME_DOWNHILL_TYPB&");
    SetKey(group.personal, "&MENUINGAME_DOWNHILL_PERSONAL&");
    SetKey(group.best, "&MENUINGAME_DOWNHILL_BEST&");
    // The sign reads the opposite way for points and times. Stunt points of 4200 against 5000 give
    // -800, shown as "800" and worse; a time of 62.5 against 60 gives +2.5, shown without its sign
    // and slower.
    if (stunt) {
      SetKey(group.seconds, "&MENUINGAME_DOWNHILL_POINTS&");
      value = std::to_wstring(static_cast<int>(difference > 0.0f ? difference : -difference));
      SetKey(group.slower, difference > 0.0f ? "&MENUINGAME_DOWNHILL_BETTER&" : "&MENUINGAME_DOWNHILL_WORSE&");
    } else {
      SetKey(group.seconds, "&MENUINGAME_DOWNHILL_SECONDS&");
      SetShown(group.seconds, false);
      value = RaceTime(difference > 0.0f ? difference : -difference);
      SetKey(group.slower, difference > 0.0f ? "&MENUINGAME_DOWNHILL_SLOWER&" : "&MENUINGAME_DOWNHILL_FASTER&");
    }
  } else {
    // With no stored best there is nothing to subtract, so the result itself is shown: the finish
    // time, or the points in a stunt challenge.
    RaceCar* local = PlayerCar(mode);
    if (!stunt) {
      SetKey(group.seconds, "&MENUINGAME_DOWNHILL_SECONDS&");
      SetShown(group.seconds, false);
      value = RaceTime(local ? local->GetFinishTime() : 0.0f);
      SetKey(group.youWere, "&MENUINGAME_DOWNHILL_TIME&");
    } else {
      SetKey(group.seconds, "&MENUINGAME_DOWNHILL_POINTS&");
      value = Widened(FloatToString(mode->GetPlayerStuntPoints()).c_str());
      SetKey(group.youWere, "&MENUINGAME_DOWNHILL_RESULT&");
    }
    SetKey(group.slower, "&MENUINGAME_DOWNHILL_ISYOUR&");
    SetKey(group.thanYour, "&MENUINGAME_DOWNHILL_NPB&");
    SetKey(group.personal, "&MENUINGAME_DOWNHILL_PERSONAL&");
    SetKey(group.best, "&MENUINGAME_DOWNHILL_BEST&");
  }
  // This comes last so that it overrules whatever the cases above wrote: a player who ran out of
  // time sees neither a value nor the group.
  if (IsNetworkGame() && IsLocalNetDnf()) {
    value = L"--:--:--";
    SetShown(group.group, false);
  }
  for (IUIText* text : {group.time, group.timeFlash}) SetWide(text, value);
}

// ---- the comparison --------------------------------------------------------------------------

void MenuInGameResultSimpleRace::FillComparison() {
  // Has to run before the group updates and before leaderboard rows are applied: it computes the
  // difference from the stored best and resets what the rows fill in. Without a player car it
  // returns early and the comparison keeps its former values.
  GameModeKelvo* mode = RaceMode();
  RaceCar* local = mode ? PlayerCar(mode) : nullptr;
  if (!local) return;
  const RaceInfo* race = SelectedRaceInfo();
  // This name remains when there is neither a selected race nor a multiplayer simple race, so the
  // lookup still gets a map name.
  std::string map = "unknown";
  if (race) {
    map = race->GetRaceName();
  } else if (auto* multiplayer = dynamic_cast<GameModeKelvoSimpleRaceMultiplayer*>(mode)) {
    map = multiplayer->GetMapName();
  }
  const KelvoStatisticsManager* statistics = Statistics();
  float current = 0.0f;
  if (mode->GetGameModeType() == race_mode::kModeStuntChallenge) {
    const uint8_t modeByte = static_cast<uint8_t>(race_mode::kModeStuntChallenge);
    m_Comparison.storedBest =
        statistics ? static_cast<float>(statistics->GetMapStatistic(STAT_MAX_POINTS, map, modeByte, kAnyMutator)) : 0.0f;
    current = mode->GetPlayerStuntPoints();
  } else {
    // The statistic holds hundredths of a second.
    const uint32_t best = statistics ? statistics->GetMapStatistic(STAT_BEST_TIME, map, kAnyMode, kAnyMutator) : 0;
    // A stored 6250 becomes 62.5 seconds, the unit of the finish time it is compared with.
    m_Comparison.storedBest = static_cast<float>(best) * 0.01f;
    current = local->GetFinishTime();
  }
  // Negative means fewer seconds or fewer points than the best. With nothing stored it equals the
  // result itself.
  m_Comparison.difference = current - m_Comparison.storedBest;
  // Until rows arrive the rank counts as unchanged, so a gain or gap from an earlier race cannot
  // show up in this one.
  m_Comparison.newRank = m_Comparison.previousRank;
  m_Comparison.gapToNextRank = 0.0f;
  m_Comparison.gained = 0;
  m_Comparison.positionsGained = false;
}

// The rows are taken from the helper, not from the results passed in, and other kinds of read are
// ignored.
void MenuInGameResultSimpleRace::OnStatsRead(int readKind, const engine::online::StatsResults& results) {
  (void)results;
  LeaderboardHelper* helper = Helper();
  if (readKind == LeaderboardHelper::kReadAroundPlayer && helper) ApplyLeaderboardRows(helper->GetAroundPlayerRows());
}

void MenuInGameResultSimpleRace::ApplyLeaderboardRows(const LeaderboardRowList& rows) {
  // A negative index means the player is not among the rows. It is tested before the cast, which
  // would turn it into a huge number. On return the comparison stays as it was.
  if (rows.ownRow < 0 || static_cast<size_t>(rows.ownRow) >= rows.rows.size()) return;
  const LeaderboardPlayerInfo& own = *rows.rows[static_cast<size_t>(rows.ownRow)];
  m_Comparison.newRank = own.rank;
  // A smaller rank is better, so going from 120 to 115 gains 5. A negative previous rank counts as
  // no gain, and a fall from 115 to 120 gives -5, which leaves positionsGained false.
  m_Comparison.gained = m_Comparison.previousRank < 0 ? 0 : m_Comparison.previousRank - m_Comparison.newRank;
  m_Comparison.positionsGained = m_Comparison.gained > 0;
  // The gap is measured to the row directly above, so the first row has none. With 1500 above and
  // 1420 of one's own it is 80.
  if (PlayerCar(RaceMode()) && rows.ownRow > 0) {
    const LeaderboardPlayerInfo& above = *rows.rows[static_cast<size_t>(rows.ownRow - 1)];
    m_Comparison.gapToNextRank = static_cast<float>(above.value - own.value);
  }
}
