/*
 * Runs a race in which a scripted list of countdowns removes racers one after another. OnRaceStart
 * loads the warm-up time and the intervals; OnPostUpdate then spends the warm-up, runs the
 * interval at the front of m_Intervals and calls Eliminate once it is used up. Eliminate moves the
 * racer from m_Racers to m_EliminatedRacers, and the count and lookup overrides present both lists
 * as one run, active racers first. Code here that needs only the active racers calls
 * GameModeKelvo::GetRacerCount by its qualified name.
 */
#include "race/GameModes/Multiplayer/GameModeKelvoEliminator.h"
#include "race/Menus/KelvoMenu.h"

#include <algorithm>

#include "foundation/ScriptCache.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/TimeLeftPanel.h"

CRTTIGameScript<GameModeKelvoEliminator> GameModeKelvoEliminator::s_RTTI("GameModeKelvoEliminator",
                                                                         GameModeKelvoEliminator::kClassId,
                                                                         &GameModeKelvoEliminator::RegisterFields,
                                                                         &GameModeKelvoSimpleRace::s_RTTI);

namespace {
constexpr const char* kEliminatorScript = "Eliminator.scr";
constexpr const char* kEliminatorWarning = "detonator_countdown.wav";
constexpr int kEliminatorSoundGroup = 3;
}  // namespace

GameModeKelvoEliminator::GameModeKelvoEliminator() {
  m_GameModeType = race_mode::kModeEliminator;
  m_LoopsToFinish = 99;
  UseOwnResultScreen(g_KelvoMenuScreenIds._UI_RESULT_ELIMINATOR, true);
}

void GameModeKelvoEliminator::OnCreate() {
  GameModeKelvoSimpleRace::OnCreate();
  m_Intervals.clear();
  m_EliminatedRacers.clear();
}

void GameModeKelvoEliminator::OnDestroy() {
  // The core releases only the racers in its list.
  for (IRaceModeRacer* racer : m_EliminatedRacers) m_Racers.push_back(racer);
  m_EliminatedRacers.clear();
  StopWarningSound();
  GameModeKelvoSimpleRace::OnDestroy();
}

// The race runs until one is left: there are no laps to count.
void GameModeKelvoEliminator::UpdateHUD() {
  GameModeKelvoSimpleRace::UpdateHUD();
  HideLapIndicator();
}

// The order of the AddTime lines is the order of the countdowns: 30 then 20 removes one racer
// after 30 seconds and the next 20 seconds later. Without a WarmUpTime line the old
// m_WarmUpTimeLeft stays; with several, the last one wins.
void GameModeKelvoEliminator::ReadScript() {
  ScriptRef script = LoadScript(kEliminatorScript);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("AddTime")) m_Intervals.push_back(keyword.GetFloat(0));
    if (keyword.IsKeyword("WarmUpTime")) m_WarmUpTimeLeft = keyword.GetFloat(0);
  }
  script.Release();
}

void GameModeKelvoEliminator::OnRaceStart() {
  // Must come before ReadScript, which appends: otherwise a second race would run the old
  // intervals first.
  m_Intervals.clear();
  m_EliminatedRacers.clear();
  m_IntervalStart = 0.0f;
  m_PlayerEliminated = false;
  ReadScript();
  StopWarningSound();
  GameModeKelvoSimpleRace::OnRaceStart();
}

// Returns true while the warm-up still holds the countdown back. That includes the frame in which
// the time crosses zero, so the first countdown starts a frame later.
bool GameModeKelvoEliminator::RunWarmUp() {
  if (m_WarmUpTimeLeft <= 0.0f) return false;
  m_WarmUpTimeLeft -= GetTimeDelta();
  IRaceAIManager* ai = GetAIManager();
  // A player still last when the warm-up ends gets one more second at a time.
  if (m_WarmUpTimeLeft < 0.0f && ai && GetRacerCount() == ai->GetPlayerPlace() + 1 &&
      m_WarmUpExtension < kMaxWarmUpExtension) {
    // At least a second is added, or the whole overshoot if that is larger, so the time never
    // stays negative here: -0.02 becomes 0.98. The total is compared with the cap before adding,
    // so extensions of one second stop after ten.
    const float extra = std::max(-m_WarmUpTimeLeft, 1.0f);
    m_WarmUpTimeLeft += extra;
    m_WarmUpExtension += extra;
  }
  return true;
}

void GameModeKelvoEliminator::OnPostUpdate() {
  GameModeKelvoSimpleRace::OnPostUpdate();
  if (!IsRacing()) return;
  if (RunWarmUp()) {
    time_left_panel::Hide(GetHUDManager());
    return;
  }
  if (m_Intervals.empty()) return;
  const float now = GetRaceTime();
  // Zero means that no countdown is running yet, so the first frame after the warm-up or an
  // elimination sets the start. With an interval of 30 started at 45, a race time of 70 leaves 5
  // seconds.
  if (m_IntervalStart == 0.0f) m_IntervalStart = now;
  const float left = m_Intervals.front() - (now - m_IntervalStart);
  // The overridden count includes the eliminated, so they are subtracted to reach the last active
  // racer: with 5 active and 2 eliminated, 7 - 2 - 1 gives index 4.
  IRaceModeRacer* endangered = GetRacerOrNull(GetRacerCount() - GetEliminatedCount() - 1);
  if (left < 0.0f) {
    if (GameModeKelvo::GetRacerCount() > 1) Eliminate(endangered);
    // Counted again because Eliminate may just have shortened the list. With one racer left, the
    // unused intervals are dropped so that no further countdown can start.
    if (GameModeKelvo::GetRacerCount() <= 1) {
      m_Intervals.clear();
      time_left_panel::Hide(GetHUDManager());
      return;
    }
  }
  UpdateWarningSound(endangered, left);
  time_left_panel::Show(GetHUDManager());
  time_left_panel::SetTime(GetHUDManager(), left, false);
}

void GameModeKelvoEliminator::UpdateWarningSound(IRaceModeRacer* endangered, float left) {
  // In the frame of an elimination the caller still passes the removed racer and a time below
  // zero. Without the m_PlayerEliminated test, the sound that Eliminate has just stopped would
  // start again.
  if (IsPlayerVehicle(endangered) && left < kWarningSeconds && !m_PlayerEliminated) {
    // The handle is kept so that the sound starts once and not on each frame; a negative result
    // leads to another try on the next frame.
    if (m_WarningSound < 0) m_WarningSound = PlaySound2D(kEliminatorWarning, false, 1.0f, 0.0f, 0.0f, kEliminatorSoundGroup);
    return;
  }
  StopWarningSound();
}

void GameModeKelvoEliminator::StopWarningSound() {
  if (m_WarningSound >= 0) StopSound(m_WarningSound, 0.0f);
  m_WarningSound = -1;
}

void GameModeKelvoEliminator::Eliminate(IRaceModeRacer* racer) {
  if (!racer) return;
  if (IsPlayerVehicle(racer)) {
    m_PlayerEliminated = true;
    m_PlayerEliminatedPlace = racer->GetPlace();
    StopWarningSound();
  }
  // The racer is recorded here before it leaves m_Racers, since OnDestroy hands racers back from
  // this list to be released.
  m_EliminatedRacers.push_back(racer);
  OnRacerRemoved(racer);
  OnRacerFinished(racer, -1.0f);
  racer->SetModelRendered(false);
  m_Racers.erase(std::remove(m_Racers.begin(), m_Racers.end(), racer), m_Racers.end());
  // Uses up the current interval; the zero start time then makes OnPostUpdate time the next one
  // from its own first frame.
  if (!m_Intervals.empty()) m_Intervals.erase(m_Intervals.begin());
  m_IntervalStart = 0.0f;
  // The survivor gets a finish time beyond the present: at a race time of 120 it is 135.
  if (m_Racers.size() == 1) OnRacerFinished(m_Racers.front(), GetRaceTime() + kSurvivorBonus);
}

void GameModeKelvoEliminator::OnRaceEnd() {
  StopWarningSound();
  GameModeKelvoSimpleRace::OnRaceEnd();
}

// Sorts m_Racers from first to last place and numbers from 0. Finished racers come before those
// still driving, who are ordered by progress. While the local racer is dead, the order and the
// places stay as they were.
void GameModeKelvoEliminator::UpdatePlaces(bool reset) {
  (void)reset;
  if (m_LocalRacer && m_LocalRacer->IsDead()) return;
  // A later finish means a longer survival; equal racers keep their order.
  const auto before = [this](IRaceModeRacer* a, IRaceModeRacer* b) {
    const bool aDone = a->HasFinished();
    const bool bDone = b->HasFinished();
    if (aDone && bDone) return a->GetFinishTime() > b->GetFinishTime();
    if (aDone != bDone) return aDone;
    return GetRacerProgress(a) > GetRacerProgress(b);
  };
  std::stable_sort(m_Racers.begin(), m_Racers.end(), before);
  int place = 0;
  for (IRaceModeRacer* racer : m_Racers) racer->SetPlace(place++);
  // The latest to be eliminated gets the best of the remaining places: with 3 active racers and A
  // eliminated before B, B gets 3 and A gets 4.
  for (auto it = m_EliminatedRacers.rbegin(); it != m_EliminatedRacers.rend(); ++it) (*it)->SetPlace(place++);
}

// Gives the unfinished racers the times at which the remaining countdowns would have left them,
// from last place to first. At 100 seconds with intervals 20 and 10, three racers get 120, 130
// and, with the list used up, 145.
void GameModeKelvoEliminator::SimulateAITimes() {
  if (IsNetworkGame()) return;
  HideResultWaitIndicator();
  float t = GetRaceTime();
  // A copy, so that changes to m_Racers during OnRacerFinished can't invalidate the iterators.
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  for (auto it = racers.rbegin(); it != racers.rend(); ++it) {
    if ((*it)->HasFinished()) continue;
    float step = kSurvivorBonus;
    if (!m_Intervals.empty()) {
      step = m_Intervals.front();
      m_Intervals.erase(m_Intervals.begin());
    }
    t += step;
    OnRacerFinished(*it, t);
  }
}

void GameModeKelvoEliminator::BuildResults() {
  GameModeKelvoSimpleRace::BuildResults();
  for (IRaceModeRacer* racer : m_EliminatedRacers) {
    std::string name;
    // The entry holds a narrow string, so characters outside ASCII become question marks.
    for (wchar_t c : racer->GetRacerName()) name += c < 0x80 ? static_cast<char>(c) : '?';
    m_Results.entries.push_back(RaceResults::Entry{name, racer->GetPlace()});
  }
  std::stable_sort(m_Results.entries.begin(), m_Results.entries.end(),
                   [](const RaceResults::Entry& a, const RaceResults::Entry& b) { return a.place < b.place; });
}

void GameModeKelvoEliminator::ResetForRestart() {
  m_WarmUpExtension = 0.0f;
  m_IntervalStart = 0.0f;
  for (IRaceModeRacer* racer : m_EliminatedRacers) {
    OnRacerAdded(racer);
    m_Racers.push_back(racer);
    // Shown again here: nothing else brings an eliminated racer's model back.
    racer->SetModelRendered(true);
  }
  time_left_panel::Hide(GetHUDManager());
  StopWarningSound();
  GameModeKelvoSimpleRace::ResetForRestart();
}

int GameModeKelvoEliminator::GetRacerCount() const {
  return GameModeKelvo::GetRacerCount() + GetEliminatedCount();
}

// Eliminated racers follow in the order in which they went out, unlike in GetRacerOrNull, so the
// same index can give different racers.
IRaceModeRacer* GameModeKelvoEliminator::GetRacer(int index) const {
  const int active = GameModeKelvo::GetRacerCount();
  if (index < active) return GameModeKelvo::GetRacerOrNull(index);
  const int eliminated = index - active;
  return eliminated < GetEliminatedCount() ? m_EliminatedRacers[eliminated] : nullptr;
}

// Walks the eliminated from the latest back, which matches the places set by UpdatePlaces. With 3
// active racers and A eliminated before B, index 3 is B and index 4 is A.
IRaceModeRacer* GameModeKelvoEliminator::GetRacerOrNull(int index) const {
  if (index < 0) return nullptr;
  const int active = GameModeKelvo::GetRacerCount();
  if (index < active) return GameModeKelvo::GetRacerOrNull(index);
  const int fromLast = index - active;
  if (fromLast >= GetEliminatedCount()) return nullptr;
  return m_EliminatedRacers[m_EliminatedRacers.size() - 1 - fromLast];
}

bool GameModeKelvoEliminator::IsEliminated(IRaceModeRacer* racer) const {
  return std::find(m_EliminatedRacers.begin(), m_EliminatedRacers.end(), racer) != m_EliminatedRacers.end();
}
