// The seed is answered to whoever asks, never to a payload's claim, and a
// client takes a seed from the server alone.
#include "race/GameModes/Multiplayer/GameModeKelvoArenaMultiplayer.h"

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/Multiplayer/ArenaPointerHud.h"
#include "race/GameModes/RacerRanking.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

// Registered under the network simple race and not under GameModeKelvoArena, so the gate logic
// here is a separate copy: a rule changed in one mode does not reach the other.
CRTTIGameScript<GameModeKelvoArenaMultiplayer> GameModeKelvoArenaMultiplayer::s_RTTI(
    "GameModeKelvoArenaMultiplayer", GameModeKelvoArenaMultiplayer::kClassId,
    &GameModeKelvoArenaMultiplayer::RegisterFields, &GameModeKelvoSimpleRaceMultiplayer::s_RTTI);

namespace arena_net {
constexpr const char* kGateSound = "time_left.wav";
constexpr int kGateSoundGroup = 3;
// Has the same value as GameModeKelvoArena::kGapSecondsPerUnit; changing only one makes the two
// modes show different gaps for the same distance.
constexpr float kGapSecondsPerUnit = 0.00039169606f;
// The largest int32 value. Seeds must stay non-negative, since a negative m_Seed means that none
// has been set.
constexpr int32_t kSeedModulus = 0x7FFFFFFF;
constexpr size_t kStableSortLimit = 32;

}  // namespace arena_net

GameModeKelvoArenaMultiplayer::GameModeKelvoArenaMultiplayer() {
  CrashLog("GameModeKelvoArenaMultiplayer Created!\n");
  m_GameModeType = race_mode::kModeArena;
}

// ---- the gate chain ----

void GameModeKelvoArenaMultiplayer::ShuffleGates(std::vector<sensor_ArenaGate*>& gates, int32_t seed) {
  // The state depends on the seed alone, and each draw steps it once. Peers therefore agree only
  // if they start from the same list order and make the same number of draws.
  uint64_t state = rnd::SeedState(seed);
  const auto draw = [&state] {
    state = rnd::Step(state);
    // Keeps 31 bits, so the result is never negative and the remainder taken below is a valid
    // offset.
    return static_cast<int32_t>((state >> 17) & 0x7FFFFFFF);
  };
  // Kept signed because n - 4 goes negative for short lists, where an unsigned value would wrap to
  // a huge one.
  const int n = static_cast<int>(gates.size());
  // Shuffles positions 1 to n - 3 from the back. With 6 gates i runs 2, 1, so position 3 and then
  // position 2 swap with a place between 1 and themselves, while gates 0, 4 and 5 stay. Fewer than
  // 5 gates are left untouched.
  for (int i = n - 4; i >= 1; --i) {
    const int j = draw() % (i + 1);
    std::swap(gates[static_cast<size_t>(1 + i)], gates[static_cast<size_t>(1 + j)]);
  }
}

// Writes the order into the gate objects themselves, so it has to run after each change to the
// list; OnArenaGatePassed follows these links and not the vector.
void GameModeKelvoArenaMultiplayer::RelinkGates(const std::vector<sensor_ArenaGate*>& gates) {
  if (gates.empty()) return;
  for (size_t i = 1; i < gates.size(); ++i) {
    gates[i - 1]->m_NextGate = gates[i];
    gates[i - 1]->m_LastGateMark = 0;
  }
  // The null link marks the finish for OnArenaGatePassed and ends the numbering loop below.
  gates.back()->m_NextGate = nullptr;
  gates.back()->m_LastGateMark = 1;
  int32_t index = 0;
  for (sensor_ArenaGate* gate = gates.front(); gate && index < static_cast<int32_t>(gates.size());
       gate = gate->m_NextGate) {
    // The number equals the gate's position in the list. Network records carry it as the current
    // gate, and UpdateGateArrow uses it as an index into m_Gates.
    gate->m_GateIndex = index++;
  }
}

// Sorts the gates into first, middle and last by their links. The middle ones keep the order in
// which the level lists them, not their linked order, so the shuffle gives peers the same chain
// only if that listing is the same on each machine.
void GameModeKelvoArenaMultiplayer::CollectGates() {
  m_FirstGate = nullptr;
  m_LastGate = nullptr;
  m_Gates.clear();
  std::vector<sensor_ArenaGate*> middle;
  ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjectsOfClass(&sensor_ArenaGate::s_RTTI)) {
    auto* gate = dynamic_cast<sensor_ArenaGate*>(object);
    if (!gate) continue;
    // The first flag is tested before the link, so a lone flagged gate without a successor counts
    // as first and never as last.
    if (gate->m_FirstGate) {
      m_FirstGate = gate;
    } else if (gate->m_NextGate) {
      middle.push_back(gate);
    } else {
      m_LastGate = gate;
    }
  }
  // Without both ends the list stays empty, GetGateCount gives 0 and OnCreate skips the shuffle.
  if (!m_FirstGate || !m_LastGate) return;
  m_Gates.push_back(m_FirstGate);
  m_Gates.insert(m_Gates.end(), middle.begin(), middle.end());
  m_Gates.push_back(m_LastGate);
}

void GameModeKelvoArenaMultiplayer::ComputeDistancesToEnd() {
  m_DistancesToEnd = racer_ranking::ChainDistancesToEnd(m_Gates);
}

void GameModeKelvoArenaMultiplayer::OnCreate() {
  GameModeKelvoSimpleRaceMultiplayer::OnCreate();
  CollectGates();
  if (!m_Gates.empty()) {
    if (IsServerSide()) {
      // Drawn on the server side only, which includes a session without a network; there the seed
      // is used but not sent.
      m_Seed = RandomInt(arena_net::kSeedModulus);
      ShuffleGates(m_Gates, m_Seed);
      if (IsNetworkGame() && OpenRaceMessage(kMsgGateSeed)) {
        engine::Network().GetMessageWriter().WriteInt32(m_Seed);
        engine::Network().SendToAll();
      }
    }
    // A client drives the collected order until its seed arrives.
    RelinkGates(m_Gates);
  }
  // Comes after shuffling and linking, because the distances depend on the final order.
  ComputeDistancesToEnd();
}

sensor_ArenaGate* GameModeKelvoArenaMultiplayer::GetPreviousGate(const sensor_ArenaGate* gate) const {
  const auto found = std::find(m_Gates.begin(), m_Gates.end(), gate);
  if (found == m_Gates.end() || found == m_Gates.begin()) return nullptr;
  return *(found - 1);
}

// ---- the racers' gates ----

bool GameModeKelvoArenaMultiplayer::IsLocallyControlled(const IRaceModeRacer* racer) const {
  IRaceNetPlayer* record = GetNetRecord(racer);
  IRaceNetPlayer* local = GetLocalNetRecord();
  // A racer without a record belongs to the server in a network game and to this machine
  // otherwise.
  if (!record) return !IsNetworkGame() || IsServerSide();
  // Compares owners and not records, so every record with the local player's owner counts as
  // controlled here.
  return local && OwnerOfRecord(record) == OwnerOfRecord(local);
}

int GameModeKelvoArenaMultiplayer::GetRacerGateCount(const IRaceModeRacer* racer) const {
  const auto found = m_RacerGates.find(racer);
  return found == m_RacerGates.end() ? 0 : found->second.passed;
}

// The local map always takes the count. The network record takes it only for a racer controlled
// here, so one machine does not overwrite the count another one reports.
void GameModeKelvoArenaMultiplayer::SetRacerGateCount(IRaceModeRacer* racer, int count) {
  if (!racer) return;
  m_RacerGates[racer].passed = count;
  IRaceNetPlayer* record = GetNetRecord(racer);
  if (record && IsLocallyControlled(racer)) record->SetPassedGates(count);
}

sensor_ArenaGate* GameModeKelvoArenaMultiplayer::GetRacerTargetGate(const IRaceModeRacer* racer) const {
  const auto found = m_RacerGates.find(racer);
  return found == m_RacerGates.end() ? nullptr : found->second.target;
}

void GameModeKelvoArenaMultiplayer::SetRacerTargetGate(IRaceModeRacer* racer, sensor_ArenaGate* gate) {
  if (!racer) return;
  RacerGates& gates = m_RacerGates[racer];
  if (IsPlayerVehicle(racer)) {
    if (gates.target) gates.target->HideMarker();
    if (gate) gate->ShowMarker();
  }
  gates.target = gate;
  IRaceNetPlayer* record = GetNetRecord(racer);
  // Publishes the gate's number, so RelinkGates must have numbered the chain before. Clearing the
  // target with null leaves the record at its previous number.
  if (gate && record && IsLocallyControlled(racer)) record->SetCurrentGate(gate->m_GateIndex);
}

void GameModeKelvoArenaMultiplayer::ResetRacerGates() {
  for (IRaceModeRacer* racer : m_Racers) {
    m_RacerGates[racer].passed = 0;
    // Unlike SetRacerGateCount, this clears the records of remote racers as well. A full count
    // left over from the last run would let SyncGateCounts finish an unfinished racer at once.
    if (IRaceNetPlayer* record = GetNetRecord(racer)) record->SetPassedGates(0);
  }
}

// ---- race flow ----

void GameModeKelvoArenaMultiplayer::StartPreparing() {
  GameModeKelvoSimpleRaceMultiplayer::StartPreparing();
  sensor_ArenaGate::HideAllMarkers();
  IRaceNetPlayer* local = GetLocalNetRecord();
  // Only a client that still has no seed asks, for example one that missed the broadcast from
  // OnCreate.
  if (!IsServerSide() && m_Seed < 0 && local && OpenRaceMessage(kMsgGateSeed)) {
    // OnSeedMessage reads one int32 in both directions, so the request has to carry a value too.
    engine::Network().GetMessageWriter().WriteInt32(OwnerOfRecord(local));
    engine::Network().SendToServer();
  }
  SetTimeCaptions("&HUD_RACE_TIME_ARENA_RACE&", "&HUD_REPLAY_TIME_GATE_CHALLENGE&");
}

void GameModeKelvoArenaMultiplayer::OnRaceStart() {
  GameModeKelvoSimpleRaceMultiplayer::OnRaceStart();
  // The first gate has number 0, which this call also writes to the local player's record. The
  // reset below touches only counts.
  if (m_FirstGate && m_LocalRacer) SetRacerTargetGate(m_LocalRacer, m_FirstGate);
  ResetRacerGates();
  arena_pointer_hud::ShowAtRaceStart(GetHUDManager());
  for (sensor_ArenaGate* gate : m_Gates) gate->ClearReached();
}

// The seed and the linked chain are kept, so a restarted race uses the same gate order.
void GameModeKelvoArenaMultiplayer::ResetForRestart() {
  sensor_ArenaGate::HideAllMarkers();
  GameModeKelvoSimpleRaceMultiplayer::ResetForRestart();
  ResetRacerGates();
}

void GameModeKelvoArenaMultiplayer::OnArenaGatePassed(IRaceModeRacer* racer, IGSObject* object) {
  auto* gate = dynamic_cast<sensor_ArenaGate*>(object);
  if (!IsPlayerVehicle(racer) || !gate || gate != GetRacerTargetGate(racer)) return;
  // For a racer controlled here this also updates the network record, and that count is what the
  // server compares with the length of the chain.
  SetRacerGateCount(racer, GetRacerGateCount(racer) + 1);
  PlaySound2D(arena_net::kGateSound, false, 1.0f, 0.0f, 0.0f, arena_net::kGateSoundGroup);
  if (gate->m_NextGate) {
    arena_pointer_hud::PlaySuccess(GetHUDManager());
    SetRacerTargetGate(racer, gate->m_NextGate);
    return;
  }
  // The controller reports the finish to the race itself.
  if (IRaceModeController* controller = racer->GetController()) controller->FinishRace();
}

bool GameModeKelvoArenaMultiplayer::OnInputKey(int key, bool pressed) {
  if (!pressed || key != kDebugPassGateKey || !g_DeveloperOptions.EnableDebugKeys || !m_LocalRacer) {
    return GameModeKelvoSimpleRaceMultiplayer::OnInputKey(key, pressed);
  }
  // Takes the same path as a real pass, with its checks, sound and finish. Without a target the
  // call changes nothing, but the key still counts as handled.
  OnArenaGatePassed(m_LocalRacer, GetRacerTargetGate(m_LocalRacer));
  return true;
}

// ---- places and distances ----

float GameModeKelvoArenaMultiplayer::GetDistanceToEnd(IRaceModeRacer* racer) const {
  return racer_ranking::DistanceToChainEnd(racer, GetRacerGateCount(racer), GetGateCount(), m_Gates,
                                          m_DistancesToEnd);
}

float GameModeKelvoArenaMultiplayer::DistanceToTargetGate(const IRaceModeRacer* racer) const {
  return racer_ranking::DistanceToGate(GetRacerTargetGate(racer), racer, GetRacerGateCount(racer) >= GetGateCount());
}

bool GameModeKelvoArenaMultiplayer::ArenaRanksBefore(IRaceModeRacer* a, IRaceModeRacer* b) const {
  // A finish counts only with a real time and without having run out of time. A racer who ran out
  // of time is thus placed by gates and distance: with 4 gates it still ranks ahead of an
  // unfinished one with 3.
  const auto done = [this](IRaceModeRacer* racer) {
    IRaceNetPlayer* record = GetNetRecord(racer);
    return racer->HasFinished() && !racer->IsTimeSimulated() && !(record && record->HasRanOutOfTime());
  };
  const bool aDone = done(a);
  const bool bDone = done(b);
  if (aDone && bDone) return b->GetFinishTime() > a->GetFinishTime();
  if (aDone != bDone) return aDone;
  const int aGates = GetRacerGateCount(a);
  const int bGates = GetRacerGateCount(b);
  if (aGates != bGates) return aGates > bGates;
  // Strict like the time comparison above, so two racers at equal distance are not both placed
  // before each other.
  return DistanceToTargetGate(b) > DistanceToTargetGate(a);
}

void GameModeKelvoArenaMultiplayer::UpdatePlaces(bool reset) {
  (void)reset;
  const auto before = [this](IRaceModeRacer* a, IRaceModeRacer* b) { return ArenaRanksBefore(a, b); };
  racer_ranking::RankRacers(m_Racers, before, arena_net::kStableSortLimit);
}

float GameModeKelvoArenaMultiplayer::GetTimeGap(IRaceModeRacer* racer, IRaceModeRacer* other) const {
  return racer_ranking::TimeGap(GetRaceTime(), racer, other, GetDistanceToEnd(racer), GetDistanceToEnd(other),
                                arena_net::kGapSecondsPerUnit);
}

// Gives 0 for every racer; unlike the arena mode, no pace is worked out here.
float GameModeKelvoArenaMultiplayer::EstimateFinishTime(IRaceModeRacer* reference, IRaceModeRacer* racer) {
  (void)reference, (void)racer;
  return 0.0f;
}

// ---- frame ----

bool GameModeKelvoArenaMultiplayer::SyncGateCounts() {
  const int gateCount = GetGateCount();
  for (IRaceModeRacer* racer : m_Racers) {
    IRaceNetPlayer* record = GetNetRecord(racer);
    // Racers earlier in the list are already synced by now; the rest wait for a later frame, and
    // OnPostUpdate skips the arrow in this one.
    if (!record) return false;
    if (IsLocallyControlled(racer)) {
      // Counts flow outward for racers controlled here and inward, from record to map, for the
      // others.
      record->SetPassedGates(GetRacerGateCount(racer));
      continue;
    }
    m_RacerGates[racer].passed = record->GetPassedGates();
    // A chain without gates finishes nobody.
    if (IsServerSide() && gateCount > 0 && record->GetPassedGates() >= gateCount && !racer->HasFinished()) {
      // With 6 gates this happens when the record reads 6. The HasFinished test keeps later frames
      // from finishing the same racer again.
      OnRacerFinished(racer, -1.0f);
    }
  }
  return true;
}

void GameModeKelvoArenaMultiplayer::UpdateGateArrow() {
  ILevel* level = GetLevel();
  IBaseCamera* camera = level ? level->GetViewCamera(0) : nullptr;
  IRaceModeRacer* racer = m_LocalRacer;
  if (m_Spectating) {
    racer = GetViewedRacer();
    IRaceNetPlayer* record = GetNetRecord(racer);
    if (!record) return;
    const int index = record->GetCurrentGate();
    // All markers are cleared each frame, since both the viewed racer and its gate may have
    // changed since the last one.
    for (sensor_ArenaGate* gate : m_Gates) gate->HideMarker();
    // The number comes from a network record, so it is checked against the chain before it is used
    // as an index; an empty chain rejects every number.
    if (index >= 0 && index < GetGateCount()) {
      sensor_ArenaGate* gate = m_Gates[static_cast<size_t>(index)];
      gate->ShowMarker();
      // Stored for the viewed racer so that UpdateHUD and the arrow code below find the same
      // target through GetRacerTargetGate.
      m_RacerGates[racer].target = gate;
    }
  }
  sensor_ArenaGate* target = camera && racer ? GetRacerTargetGate(racer) : nullptr;
  if (!target || !target->m_NextGate) return;
  sensor_ArenaGate::UpdateArrow(camera, target->GetWorldPosition(), target->m_NextGate->GetWorldPosition());
}

void GameModeKelvoArenaMultiplayer::OnPostUpdate() {
  GameModeKelvoSimpleRaceMultiplayer::OnPostUpdate();
  // Counts are brought up to date before the arrow is drawn.
  if (!SyncGateCounts()) return;
  UpdateGateArrow();
}

void GameModeKelvoArenaMultiplayer::UpdateHUD() {
  GameModeKelvoSimpleRaceMultiplayer::UpdateHUD();
  // Uses the viewed racer and not the local one, so the pointer follows whoever is being watched.
  IRaceModeRacer* viewed = GetViewedRacer();
  if (!viewed) return;
  arena_pointer_hud::Update(GetHUDManager(), GetLevel(), viewed, GetRacerTargetGate(viewed), IsRacing());
}

// ---- messages ----

void GameModeKelvoArenaMultiplayer::OnMessage() {
  // Other message types go to the base class before anything is read here, so it finds their
  // payload untouched.
  if (engine::Network().GetMessageType() != kMsgGateSeed) {
    GameModeKelvoSimpleRaceMultiplayer::OnMessage();
    return;
  }
  OnSeedMessage();
}

void GameModeKelvoArenaMultiplayer::OnSeedMessage() {
  CNetSession& net = engine::Network();
  int32_t value = 0;
  net.GetMessageReader().ReadInt32(value);
  // The value is used only if the message ends cleanly; a short or malformed one is dropped.
  if (!net.EndMessageRead()) return;
  const int sender = net.GetMessageSender();
  if (IsServerSide()) {
    // The asker's id in the payload is not trusted: the answer goes to the sender.
    if (m_Seed < 0 || !OpenRaceMessage(kMsgGateSeed)) return;
    net.GetMessageWriter().WriteInt32(m_Seed);
    net.SendToClient(sender);
    return;
  }
  if (sender != net::kServerOwnerID || value < 0) return;
  // Has to be taken before the seed is overwritten.
  const bool first = m_Seed < 0;
  m_Seed = value;
  // A client can receive both the broadcast and the answer to its own request. The list is already
  // shuffled by then, and a second shuffle would give an order that no other machine has.
  if (!first || m_Gates.empty()) return;
  // Starts from the collected order, as the server did in OnCreate, then renews links and
  // distances in that sequence.
  ShuffleGates(m_Gates, m_Seed);
  RelinkGates(m_Gates);
  ComputeDistancesToEnd();
}
