/*
 * Fills the race's opening panel when it is shown, then brings its groups in and out by game time.
 * OnInit binds the texts and groups; ShowComponent writes the texts, sends the groups to their
 * "Hidden" frame and resets the step counter and start time; OnPostUpdate then walks kSchedule
 * from that counter. m_RaceType must be set before the fill methods run, since the scores, the
 * condition and later SkipsGroup depend on it. A null race still gives a panel, with race type 0
 * and the level's own names.
 */
#include "race/HUD/Widgets/Popups/HUDIntroCutScene.h"

#include <cstdio>

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoArena.h"
#include "race/Menus/MenuBackgroundOverlay.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/RaceHints.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<HUDIntroCutScene> HUDIntroCutScene::s_RTTI("HUDIntroCutScene", HUDIntroCutScene::kClassId,
                                                           &NoRTTIFields, &HUDComponent::s_RTTI);

// Rows must stay in time order, because OnPostUpdate stops at the first row that is not yet due.
// The row count must match kScheduleRows: a missing row would be filled with zeros and act as a
// hide of kTrack at 0.0. No row names kHint4, so this table never moves that group out of its
// hidden frame.
const std::array<HUDIntroCutScene::ScheduleRow, HUDIntroCutScene::kScheduleRows> HUDIntroCutScene::kSchedule = {{
    {0.0, true, kRegion},    {0.2, true, kTrack},      {0.4, true, kLaps},      {6.0, false, kLaps},
    {6.0, false, kTrack},    {6.0, false, kRegion},    {7.0, true, kGameType},  {7.2, true, kMutators},
    {7.4, true, kScores},    {13.0, false, kGameType}, {13.0, false, kMutators}, {13.0, false, kScores},
    {14.0, true, kHint1},    {18.0, false, kHint1},    {19.0, true, kHint2},    {23.0, false, kHint2},
    {24.0, true, kHint3},    {28.0, false, kHint3},
}};

namespace {

// Indexed by EGroup, so the order follows the enum and not the order in which the groups appear on
// screen.
constexpr const char* kGroupNames[HUDIntroCutScene::kGroupCount] = {
    "G_Track", "G_Region", "G_Laps", "G_GameType", "G_Mutators", "G_Scores", "G_Hint1", "G_Hint2", "G_Hint3", "G_Hint4"};

// Without the tools service the key itself comes back, widened, so the caller still has something
// to show.
qrv::wstring Translate(const std::string& key) {
  return g_pTools ? g_pTools->TranslateText(key.c_str()) : qrv::wstring(ToWideString(key.c_str()));
}

void SetExplicit(IUIText* text, const qrv::wstring& value) {
  if (text) text->SetTextExplicit(value.c_str());
}

void SetKey(IUIText* text, const std::string& key) {
  if (text) text->SetText(key.c_str());
}

// Hundredths of a second as the records show them; a track never finished
// has no time.
std::string BestTimeText(uint32_t hundredths) {
  // Example: 8345 gives 8345 / 6000 = 1 minute, 83 % 60 = 23 seconds and 45 hundredths, shown as
  // "01:23.45".
  if (hundredths < 1) return "--:--.--";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02u:%02u.%02u", hundredths / 6000, (hundredths / 100) % 60, hundredths % 100);
  return buffer;
}

}  // namespace

void HUDIntroCutScene::OnInit() {
  HUDComponent::OnInit();
  m_TrackName = BindElement<IUIText>("T_TrackName");
  m_RegionName = BindElement<IUIText>("T_RegionName");
  m_GameType = BindElement<IUIText>("T_GameType");
  m_GameTypeDesc = BindElement<IUIText>("T_GameTypeDesc");
  m_LapCount = BindElement<IUIText>("T_LapCount");
  m_Condition = BindElement<IUIText>("T_Condition");
  m_BestTime = BindElement<IUIText>("T_BestTime");
  m_Points = BindElement<IUIText>("T_Points");
  // Later code tests these pointers for null before use; PlayRow leaves that test to SkipsGroup.
  for (int group = 0; group < kGroupCount; ++group) m_Groups[group] = FindElement(kGroupNames[group], true);
}

void HUDIntroCutScene::ShowComponent(IUIData* data) {
  // Both casts yield null for null or foreign data, and everything below copes with a null race.
  const auto* holder = dynamic_cast<const UIDataRTTIObject*>(data);
  const RaceInfo* race = holder ? dynamic_cast<const RaceInfo*>(holder->m_pObject) : nullptr;
  std::vector<std::string> mutatorKeys;
  m_RaceType = 0;
  if (race) {
    const GameModeKelvo* mode = CurrentRaceMode();
    // The lap count comes from the running mode, not from the race description; without a mode the
    // text keeps what it had.
    if (m_LapCount && mode) SetExplicit(m_LapCount, ToWideString(std::to_string(mode->GetLoopsToFinish()).c_str()));
    m_RaceType = race->GetGameMode();
    for (const std::string& name : race->GetMutators()) mutatorKeys.push_back("&" + name + "&");
  }
  const LevelNameParts level = GetLevelNameParts();
  SetKey(m_RegionName, "&Region_" + level.region + "&");
  SetKey(m_TrackName, "&" + level.track + "&");
  // One stand-alone key keeps the first mutator line in use when the race has no mutators.
  if (mutatorKeys.empty()) mutatorKeys.push_back("&MUTATORS_NONE&");
  FillMutators(mutatorKeys);
  const std::string typeName = GetGameModeTypeName(m_RaceType).c_str();
  FillScores(level.track);
  SetKey(m_GameType, "&" + typeName + "&");
  SetKey(m_GameTypeDesc, "&Description_" + typeName + "&");
  FillCondition(race, typeName);
  const int hidden = GetNFIdByName("Hidden");
  // Groups left on screen by an earlier run are hidden before the schedule starts over.
  for (IUIElement* group : m_Groups) {
    if (group) group->JumpToNamedFrame(hidden, 0.0);
  }
  m_ScheduleStep = 0;
  // OnPostUpdate measures from here, so this is set together with the step counter.
  m_StartTime = g_pGame ? g_pGame->GetGameTime() : 0.0;
  HUDComponent::ShowComponent();
}

void HUDIntroCutScene::FillMutators(const std::vector<std::string>& keys) {
  IUIElement* mutators = m_Groups[kMutators];
  if (!mutators) return;
  // Two keys fill texts 1 and 2 and hide 3 to 6. Keys beyond kMutatorTexts are dropped.
  for (int n = 1; n <= kMutatorTexts; ++n) {
    auto* text = dynamic_cast<IUIText*>(mutators->FindElement(("T_Mutator" + std::to_string(n)).c_str(), true));
    if (!text) continue;
    const bool used = n <= static_cast<int>(keys.size());
    text->SetVisible(used);
    if (used) text->SetText(keys[static_cast<size_t>(n - 1)].c_str());
  }
}

void HUDIntroCutScene::FillScores(const std::string& track) {
  // Without the manager or the scores group both record texts stay as they are.
  const auto* statistics = dynamic_cast<const KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  if (!m_Groups[kScores] || !statistics) return;
  // Only the detonator and the stunt challenge keep records of their own.
  const uint8_t modeByte = m_RaceType == 1 || m_RaceType == 2 ? static_cast<uint8_t>(m_RaceType) : kStatisticAll;
  const uint32_t best = statistics->GetMapStatistic(STAT_BEST_TIME, track, modeByte, kStatisticAll);
  const uint32_t points = statistics->GetMapStatistic(STAT_RANKING_POINTS, track, modeByte, kStatisticAll);
  SetExplicit(m_BestTime, ToWideString(BestTimeText(best).c_str()));
  SetExplicit(m_Points, ToWideString(std::to_string(points).c_str()));
}

void HUDIntroCutScene::FillCondition(const RaceInfo* race, const std::string& typeName) {
  const std::string key = "&Condition_" + typeName + "&";
  if (m_RaceType == kTypeGateChallenge) {
    const IModuleTournamentRace* event = race ? race->GetTournamentRace() : nullptr;
    // No tournament event counts as 0 gates, and the sentence is still written.
    const int gates = event ? event->GetGates() : 0;
    SetExplicit(m_Condition, ReplaceTextArgument(Translate(key), ToWideString(std::to_string(gates).c_str())));
    return;
  }
  if (m_RaceType == kTypeArena) {
    // The one gate count fills all three arguments of the arena sentence. If the running mode is
    // not an arena, control falls through to the plain key below.
    if (const auto* arena = dynamic_cast<const GameModeKelvoArena*>(CurrentRaceMode())) {
      const int targets = arena->GetGateCount();
      SetExplicit(m_Condition, ReplaceTextArgumentInts3(Translate(key), targets, targets, targets));
      return;
    }
  }
  SetKey(m_Condition, key);
}

// Answers true for a group that is absent or that this race type leaves out. PlayRow relies on it
// for a non-null group.
bool HUDIntroCutScene::SkipsGroup(EGroup group) const {
  const bool noLaps = m_RaceType == kTypeArena || m_RaceType == kTypeGateChallenge;
  return !m_Groups[group] || (noLaps && (group == kLaps || group == kScores));
}

void HUDIntroCutScene::PlayRow(const ScheduleRow& row) {
  IUIElement* group = m_Groups[row.group];
  group->JumpToNamedFrame(GetNFIdByName(row.show ? "Show_" : "Hide_"), 0.0);
  // Works because the hint groups come last in EGroup; a new group that is no hint must go before
  // kHint1.
  if (row.group < kHint1) return;
  // Each hint group carries a fresh tip whether it comes or goes.
  if (auto* hint = dynamic_cast<IUIText*>(group->FindElement("T_Hint", true))) {
    hint->SetTextExplicit(PickRaceHint(m_PreviousHint, m_HintDraws).c_str());
  }
}

void HUDIntroCutScene::OnPostUpdate() {
  HUDComponent::OnPostUpdate();
  const double elapsed = (g_pGame ? g_pGame->GetGameTime() : 0.0) - m_StartTime;
  // A long frame plays every row it passed, in the table's order.
  while (m_ScheduleStep < kScheduleRows && kSchedule[m_ScheduleStep].time <= elapsed) {
    // The step advances before the skip test, so a skipped row is used up and cannot hold back the
    // rows after it. If elapsed time goes from 5.9 to 7.3, the three hides at 6.0 and the shows at
    // 7.0 and 7.2 all play in this update.
    const ScheduleRow& row = kSchedule[m_ScheduleStep++];
    if (!SkipsGroup(row.group)) PlayRow(row);
  }
}
