/*
 * Runs the arena race on two values kept for each racer, the target gate and the number of gates
 * passed. CollectGates must fill the chain and its distance table first, because ranking, time
 * gaps and progress all measure against them. StartRace gives the local racer the first gate; from
 * then on OnArenaGatePassed accepts only the current target, raises the count and moves the target
 * along m_NextGate. The gate without a successor finishes the racer. The HUD pointer and the gate
 * arrow read the same target each time they update.
 */
#include "race/GameModes/Multiplayer/GameModeKelvoArena.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/Multiplayer/ArenaPointerHud.h"
#include "race/GameModes/RacerRanking.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

CRTTIGameScript<GameModeKelvoArena> GameModeKelvoArena::s_RTTI("GameModeKelvoArena", GameModeKelvoArena::kClassId,
                                                               &GameModeKelvoArena::RegisterFields,
                                                               &GameModeKelvoSimpleRace::s_RTTI);

namespace {
constexpr const char* kArenaGateSound = "time_left.wav";
constexpr int kArenaGateSoundGroup = 3;
// Returned by EstimateFinishTime when it is given no reference racer, whatever the race clock
// shows.
constexpr float kArenaNoReferenceEstimate = 7.0f;
// Above this many racers the ranking gives equal racers no order.
constexpr size_t kArenaStableSortLimit = 32;

}  // namespace

GameModeKelvoArena::GameModeKelvoArena() {
  CrashLog("GameModeKelvoArena Created!\n");
  m_GameModeType = race_mode::kModeArena;
}

void GameModeKelvoArena::OnCreate() {
  GameModeKelvoSimpleRace::OnCreate();
  CollectGates();
}

// Rebuilds the chain by following m_NextGate from the gate flagged as first. If several gates
// carry the flag, the last one in the level's list wins; if none does, the chain stays empty and
// the count is 0.
void GameModeKelvoArena::CollectGates() {
  m_FirstGate = nullptr;
  m_Gates.clear();
  m_GateCount = 0;
  ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjectsOfClass(&sensor_ArenaGate::s_RTTI)) {
    auto* gate = dynamic_cast<sensor_ArenaGate*>(object);
    if (gate && gate->m_FirstGate) m_FirstGate = gate;
  }
  // A chain that loops back stops where it would repeat itself.
  for (sensor_ArenaGate* gate = m_FirstGate; gate && std::find(m_Gates.begin(), m_Gates.end(), gate) == m_Gates.end();
       gate = gate->m_NextGate) {
    // With links A to B to C and back to B, the list ends as A, B, C and the count is 3.
    m_Gates.push_back(gate);
    ++m_GateCount;
  }
  // Runs after the list is complete, since entry i of the table belongs to m_Gates[i].
  ComputeDistancesToEnd();
}

void GameModeKelvoArena::ComputeDistancesToEnd() {
  m_DistancesToEnd = racer_ranking::ChainDistancesToEnd(m_Gates);
}

// Looks up with find instead of operator[], so asking about an unknown racer adds no entry and
// gives 0.
int GameModeKelvoArena::GetRacerGateCount(const IRaceModeRacer* racer) const {
  const auto found = m_RacerGates.find(racer);
  return found == m_RacerGates.end() ? 0 : found->second.passed;
}

void GameModeKelvoArena::SetRacerGateCount(IRaceModeRacer* racer, int count) {
  if (racer) m_RacerGates[racer].passed = count;
}

sensor_ArenaGate* GameModeKelvoArena::GetRacerTargetGate(const IRaceModeRacer* racer) const {
  const auto found = m_RacerGates.find(racer);
  return found == m_RacerGates.end() ? nullptr : found->second.target;
}

// A null gate clears the target. Hiding the old marker before showing the new one matters when
// both are the same gate: the other order would leave it dark.
void GameModeKelvoArena::SetRacerTargetGate(IRaceModeRacer* racer, sensor_ArenaGate* gate) {
  if (!racer) return;
  RacerGates& gates = m_RacerGates[racer];
  if (IsPlayerVehicle(racer)) {
    if (gates.target) gates.target->HideMarker();
    if (gate) gate->ShowMarker();
  }
  gates.target = gate;
}

// The first loop also reaches racers that are in the map but no longer in m_Racers. The second
// goes through the virtual setter, so a subclass that stores counts elsewhere is reset too.
// Targets are left as they are.
void GameModeKelvoArena::ResetRacerGates() {
  for (auto& [racer, gates] : m_RacerGates) gates.passed = 0;
  for (IRaceModeRacer* racer : m_Racers) SetRacerGateCount(racer, 0);
}

void GameModeKelvoArena::StartPreparing() {
  GameModeKelvoSimpleRace::StartPreparing();
  SetTimeCaptions("&HUD_RACE_TIME_ARENA_RACE&", "&HUD_REPLAY_TIME_GATE_CHALLENGE&");
}

void GameModeKelvoArena::StartRace() {
  GameModeKelvoSimpleRace::StartRace();
  // Only the local racer gets a target here. The reset that follows clears counts, not targets, so
  // this assignment survives it.
  if (m_FirstGate && m_LocalRacer) SetRacerTargetGate(m_LocalRacer, m_FirstGate);
  ResetRacerGates();
}

void GameModeKelvoArena::OnRaceStart() {
  GameModeKelvoSimpleRace::OnRaceStart();
  arena_pointer_hud::ShowAtRaceStart(GetHUDManager());
  for (sensor_ArenaGate* gate : m_Gates) gate->ClearReached();
}

// Null gates are turned away before the comparison, because a racer without a target also yields
// null and the two would match.
void GameModeKelvoArena::OnArenaGatePassed(IRaceModeRacer* racer, IGSObject* object) {
  auto* gate = dynamic_cast<sensor_ArenaGate*>(object);
  // A gate out of order counts for nothing.
  if (!IsPlayerVehicle(racer) || !gate || gate != GetRacerTargetGate(racer)) return;
  // The count goes up before the finish is reported, so after the last of 5 gates it already reads
  // 5 when OnRacerFinished runs.
  SetRacerGateCount(racer, GetRacerGateCount(racer) + 1);
  PlaySound2D(kArenaGateSound, false, 1.0f, 0.0f, 0.0f, kArenaGateSoundGroup);
  if (gate->m_NextGate) {
    arena_pointer_hud::PlaySuccess(GetHUDManager());
    SetRacerTargetGate(racer, gate->m_NextGate);
    return;
  }
  OnRacerFinished(racer, -1.0f);
}

// The count, the gate list and the distance table must describe the same chain, so they have to
// come from one CollectGates run.
float GameModeKelvoArena::GetDistanceToEnd(IRaceModeRacer* racer) const {
  return racer_ranking::DistanceToChainEnd(racer, GetRacerGateCount(racer), m_GateCount, m_Gates, m_DistancesToEnd);
}

float GameModeKelvoArena::GetArenaProgress(IRaceModeRacer* racer) {
  auto* arena = dynamic_cast<GameModeKelvoArena*>(CurrentRaceMode());
  if (!arena) return -1.0f;
  // A chain without length has no share to drive.
  if (arena->m_DistancesToEnd.empty() || arena->m_DistancesToEnd.front() <= 0.0f) return 0.0f;
  // On a chain of 2000 units with 500 to go this gives 0.75. A racer farther from the end than the
  // first gate would come out negative, which the clamp turns into 0.
  const float progress = 1.0f - arena->GetDistanceToEnd(racer) / arena->m_DistancesToEnd.front();
  return std::clamp(progress, 0.0f, 1.0f);
}

float GameModeKelvoArena::DistanceToTargetGate(const IRaceModeRacer* racer) const {
  return racer_ranking::DistanceToGate(GetRacerTargetGate(racer), racer, GetRacerGateCount(racer) >= m_GateCount);
}

// Compares by finish, then gates, then distance: 3 gates with 400 units to the next beats 2 gates
// with 10 units to go. A simulated finish time does not count as finished. The comparisons are
// strict, so equal racers give false both ways, as a sort needs.
bool GameModeKelvoArena::ArenaRanksBefore(IRaceModeRacer* a, IRaceModeRacer* b) const {
  const bool aDone = a->HasFinished() && !a->IsTimeSimulated();
  const bool bDone = b->HasFinished() && !b->IsTimeSimulated();
  if (aDone && bDone) return b->GetFinishTime() > a->GetFinishTime();
  if (aDone != bDone) return aDone;
  const int aGates = GetRacerGateCount(a);
  const int bGates = GetRacerGateCount(b);
  if (aGates != bGates) return aGates > bGates;
  return DistanceToTargetGate(b) > DistanceToTargetGate(a);
}

void GameModeKelvoArena::UpdatePlaces(bool reset) {
  (void)reset;
  const auto before = [this](IRaceModeRacer* a, IRaceModeRacer* b) { return ArenaRanksBefore(a, b); };
  racer_ranking::RankRacers(m_Racers, before, kArenaStableSortLimit);
}

float GameModeKelvoArena::GetTimeGap(IRaceModeRacer* racer, IRaceModeRacer* other) const {
  // At this rate 1000 units of distance count for about 0.39 seconds.
  return racer_ranking::TimeGap(GetRaceTime(), racer, other, GetDistanceToEnd(racer), GetDistanceToEnd(other),
                                kGapSecondsPerUnit);
}

float GameModeKelvoArena::EstimateFinishTime(IRaceModeRacer* reference, IRaceModeRacer* racer) {
  if (!reference) return kArenaNoReferenceEstimate;
  const float now = GetRaceTime();
  const float own = GetArenaProgress(racer);
  // The front of m_Racers stands for the leader, so the estimate depends on the list having been
  // ranked.
  IRaceModeRacer* leader = m_Racers.empty() ? nullptr : m_Racers.front();
  // The lower bound keeps the division below finite while the leader has no progress yet.
  const float lead = std::clamp(GetArenaProgress(leader), 0.001f, 1.0f);
  // The rest of the chain is charged at the leader's pace. At 60 seconds, with the leader at 0.75
  // and this racer at 0.5, the result is 60 + 60 * 0.5 / 0.75 = 100. The reference racer is only
  // tested for null.
  return now + now * (1.0f - own) / lead;
}

void GameModeKelvoArena::UpdateHUD() {
  GameModeKelvoSimpleRace::UpdateHUD();
  if (!m_LocalRacer) return;
  arena_pointer_hud::Update(GetHUDManager(), GetLevel(), m_LocalRacer, GetRacerTargetGate(m_LocalRacer), IsRacing());
}

void GameModeKelvoArena::UpdateGateArrow() {
  ILevel* level = GetLevel();
  // The camera is looked up only with a local racer and the target only with a camera, so the
  // single target test below covers all three.
  IBaseCamera* camera = level && m_LocalRacer ? level->GetViewCamera(0) : nullptr;
  sensor_ArenaGate* target = camera ? GetRacerTargetGate(m_LocalRacer) : nullptr;
  if (!target || !target->m_NextGate) return;
  // The arrow runs from the target to the gate after it, which is why the last gate gets no
  // update.
  sensor_ArenaGate::UpdateArrow(camera, target->GetWorldPosition(), target->m_NextGate->GetWorldPosition());
}

void GameModeKelvoArena::OnPostUpdate() {
  GameModeKelvoSimpleRace::OnPostUpdate();
  UpdateGateArrow();
}

// Counts return to 0, but the old target stays stored until StartRace assigns the first gate
// again.
void GameModeKelvoArena::ResetForRestart() {
  sensor_ArenaGate::HideAllMarkers();
  GameModeKelvoSimpleRace::ResetForRestart();
  ResetRacerGates();
}
