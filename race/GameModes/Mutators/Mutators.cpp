/*
 * Applies rule changes to a running race and keeps a points table across a series of races. The
 * nitro rules act in OnPostUpdate while the current race mode lists them; the collision rule acts
 * on the mode's hooks. The event rule copies totals to start values at race start, adds the points
 * for the finishing place at race end and sends the result to clients, which store it in
 * OnNetMessage. The table is one process-wide object, so it belongs to no single mutator.
 */
#include "race/GameModes/Mutators/Mutators.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Menus/Results/Tarsk2MenuInGameResultSimpleRace.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_session.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"

CRTTIGameScript<MutatorBase> MutatorBase::s_RTTI("MutatorBase", MutatorBase::kClassId, &NoRTTIFields,
                                                 &GameObject::s_RTTI);
// Statics in one source file are initialised in order of definition, so the base record stays
// above the derived ones that point to it. CreateMutatorByName looks classes up as "Mutator" plus
// the short name, so these names must keep that form.
CRTTIGameScript<MutatorBoostMadness> MutatorBoostMadness::s_RTTI("MutatorBoostMadness", MutatorBoostMadness::kClassId,
                                                                 &NoRTTIFields, &MutatorBase::s_RTTI);
CRTTIGameScript<MutatorFreeRace> MutatorFreeRace::s_RTTI("MutatorFreeRace", MutatorFreeRace::kClassId, &NoRTTIFields,
                                                         &MutatorBase::s_RTTI);
CRTTIGameScript<MutatorNoBoost> MutatorNoBoost::s_RTTI("MutatorNoBoost", MutatorNoBoost::kClassId, &NoRTTIFields,
                                                       &MutatorBase::s_RTTI);
CRTTIGameScript<MutatorNoCollisions> MutatorNoCollisions::s_RTTI("MutatorNoCollisions", MutatorNoCollisions::kClassId,
                                                                 &NoRTTIFields, &MutatorBase::s_RTTI);
CRTTIGameScript<MutatorEvent> MutatorEvent::s_RTTI("MutatorEvent", MutatorEvent::kClassId, &NoRTTIFields,
                                                   &MutatorBase::s_RTTI);
CRTTIGameScript<MutatorForceFPP> MutatorForceFPP::s_RTTI("MutatorForceFPP", MutatorForceFPP::kClassId, &NoRTTIFields,
                                                         &MutatorBase::s_RTTI);

namespace {
// Free-race scores above this earn no event points.
constexpr float kFreeRaceScoreCap = 1800.0f;
// The results stay up this much longer than the extra delay before the next
// map of an event.
constexpr float kNextLevelDelayAddend = 5.0f;
// OnRaceEnd sends this type and OnNetMessage accepts it, so both ends of a network race need the
// same number.
constexpr int kMsgEventPoints = 100;
}  // namespace

namespace {
// A mutator works only while the race mode holds it.
GameModeKelvo* HoldingMode(const MutatorBase* mutator) {
  GameModeKelvo* mode = CurrentRaceMode();
  return mode && mode->IndexOfMutator(mutator) >= 0 ? mode : nullptr;
}
}  // namespace

void MutatorBase::OnDestroy() {
  // Leaving the list comes before the base teardown, so the mode does not keep an object that is
  // going away. A mutator no mode holds skips this step.
  if (GameModeKelvo* mode = HoldingMode(this)) mode->RemoveMutator(this);
  GameObject::OnDestroy();
}

void MutatorBoostMadness::OnPostUpdate() {
  GameModeKelvo* mode = HoldingMode(this);
  if (!mode) return;
  // The racer clamps the amount to its capacity, so any capacity of 1 or
  // more keeps the tank full.
  for (IRaceModeRacer* racer : mode->GetRacers()) racer->SetNitroFraction(racer->GetNitroCapacity());
}

void MutatorNoBoost::OnPostUpdate() {
  GameModeKelvo* mode = HoldingMode(this);
  if (!mode) return;
  for (IRaceModeRacer* racer : mode->GetRacers()) racer->SetNitroFraction(0.0f);
}

void MutatorNoCollisions::OnAttached() {
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->SetRacerCollisions(false, true);
}

// Repeats the switch from OnAttached, so collisions are off at the start even if something turned
// them on in between.
void MutatorNoCollisions::OnRaceStart() {
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->SetRacerCollisions(false, true);
}

void MutatorNoCollisions::OnDetached() {
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->SetRacerCollisions(true, true);
}

// A racer added after the mode-wide switch needs its own call to match the others.
void MutatorNoCollisions::OnRacerAdded(IRaceModeRacer* racer) {
  if (racer) racer->SetRacerCollisions(false);
}

namespace mutators {

EventPoints& GetEventPoints() {
  // The table is allocated once and never deleted, so no destructor runs on it at exit and
  // references to it stay valid.
  static auto* points = new EventPoints;
  return *points;
}

MutatorBase* CreateMutatorByName(IGSObject* creator, const std::string& name) {
  static constexpr const char* kClientNames[] = {"BoostMadness", "NoBoost", "NoCollisions", "Event", "ForceFPP"};
  if (!creator || std::find(std::begin(kClientNames), std::end(kClientNames), name) == std::end(kClientNames)) {
    return nullptr;
  }
  CRTTI* record = FindGameClass(("Mutator" + name).c_str());
  return record ? dynamic_cast<MutatorBase*>(creator->CreateObject(record, true, nullptr)) : nullptr;
}

}  // namespace mutators

namespace {
// A network racer's points go by its network player's name, which every
// machine knows alike; the display name is only for racers without one.
std::wstring EventPointsKey(IRaceModeRacer* racer) {
  if (!racer) return std::wstring();
  const GameModeKelvo* mode = CurrentRaceMode();
  if (auto* player = dynamic_cast<INetPlayer*>(mode ? mode->GetNetRecord(racer) : nullptr)) return player->GetNick();
  return racer->GetRacerName();
}

// Finds the racer's row or appends one with zero points. The three vectors grow together because
// one index serves them all; even a getter that calls this can add a row.
size_t EventPointsIndex(IRaceModeRacer* racer) {
  mutators::EventPoints& points = mutators::GetEventPoints();
  const std::wstring key = EventPointsKey(racer);
  const auto found = std::find(points.names.begin(), points.names.end(), key);
  if (found != points.names.end()) return static_cast<size_t>(found - points.names.begin());
  points.names.push_back(key);
  points.total.push_back(0.0f);
  points.start.push_back(0.0f);
  return points.names.size() - 1;
}
}  // namespace

void MutatorEvent::OnCreate() {
  // With these values places 0, 1 and 2 earn 1000, 900 and 800; a factor of 1 leaves the
  // first-place amount unscaled.
  m_FirstPlacePoints = 1000.0f;
  m_PointsLostPerPlace = 100.0f;
  m_PlaceFactor = 1.0f;
  m_ExtraResultDelay = 8.0f;
}

void MutatorEvent::SetStartPoints(IRaceModeRacer* racer, float points) {
  mutators::GetEventPoints().start[EventPointsIndex(racer)] = points;
}

void MutatorEvent::SetTotalPoints(IRaceModeRacer* racer, float points) {
  mutators::GetEventPoints().total[EventPointsIndex(racer)] = points;
}

void MutatorEvent::ClearTotalPoints(IRaceModeRacer* racer) { SetTotalPoints(racer, 0.0f); }

void MutatorEvent::ClearAllPoints() { mutators::GetEventPoints() = mutators::EventPoints{}; }

float MutatorEvent::GetStartPoints(IRaceModeRacer* racer) {
  return mutators::GetEventPoints().start[EventPointsIndex(racer)];
}

float MutatorEvent::GetTotalPoints(IRaceModeRacer* racer) {
  return mutators::GetEventPoints().total[EventPointsIndex(racer)];
}

namespace {
// A lookup that leaves the table as it is.
float StoredEventPoints(IRaceModeRacer* racer, bool before) {
  const mutators::EventPoints& points = mutators::GetEventPoints();
  const std::wstring key = EventPointsKey(racer);
  const auto found = std::find(points.names.begin(), points.names.end(), key);
  // An unknown racer reads as 0 here instead of getting a new row, unlike in EventPointsIndex.
  if (!racer || found == points.names.end()) return 0.0f;
  const auto index = static_cast<size_t>(found - points.names.begin());
  const std::vector<float>& column = before ? points.start : points.total;
  return index < column.size() ? column[index] : 0.0f;
}
}  // namespace

float MutatorEvent::GetEventPoints(IRaceModeRacer* racer) { return StoredEventPoints(racer, false); }

float MutatorEvent::GetEventPointsBefore(IRaceModeRacer* racer) { return StoredEventPoints(racer, true); }

float MutatorEvent::GetRacePointsFor(IRaceModeRacer* racer) const {
  if (!racer) return 0.0f;
  const int place = std::max(racer->GetPlace(), 0);
  const GameModeKelvo* mode = CurrentRaceMode();
  if (mode && mode->GetGameModeType() == race_mode::kModeFreeRace && mode->GetRacerModeScore(racer) > kFreeRaceScoreCap) {
    return 0.0f;
  }
  // The factor scales the prize once per place, then a fixed loss per place comes off. With 1000,
  // 100 and a factor of 0.5, place 2 gives 1000 * 0.25 - 200 = 50; place 3 gives 125 - 300, which
  // the clamp below turns into 0.
  const float points = m_FirstPlacePoints * std::pow(m_PlaceFactor, static_cast<float>(place)) -
                       static_cast<float>(place) * m_PointsLostPerPlace;
  return std::max(points, 0.0f);
}

void MutatorEvent::OnRaceStart() {
  if (auto* network = dynamic_cast<GameModeKelvoSimpleRaceMultiplayer*>(CurrentRaceMode())) {
    network->SetNextLevelDelay(m_ExtraResultDelay + kNextLevelDelayAddend);
  }
  mutators::EventPoints& points = mutators::GetEventPoints();
  // This snapshot is what OnRestart goes back to and what OnRaceEnd adds to.
  points.start = points.total;
  GameModeKelvo* mode = CurrentRaceMode();
  if (mode && !engine::Network().IsNetGame() && IsFirstRaceOfSeries(*mode)) ResetEventRacerPoints();
}

// Takes back the points of the run being restarted: a total of 1900 that began at 1000 becomes
// 1000 again.
void MutatorEvent::OnRestart() {
  mutators::EventPoints& points = mutators::GetEventPoints();
  points.total = points.start;
}

int MutatorEvent::GetLevelListIndex() {
  const auto* info = dynamic_cast<const GameInitInfo*>(g_BrimelGameState.currentInitInfo);
  const LevelsManager* levels = info ? info->GetLevelsManager() : nullptr;
  return levels ? levels->GetCurrentIndex() : -1;
}

bool MutatorEvent::IsFirstRaceOfSeries(const GameModeKelvo& mode) {
  // A career event counts its own races; any other series starts with the
  // first level of the game's level list.
  if (mode.IsTournamentEventRace()) return mode.IsFirstEventRace();
  // The -1 of a missing level list is not 0, so such a race does not count as the first.
  return GetLevelListIndex() == 0;
}

void MutatorEvent::OnRaceEnd() {
  GameModeKelvo* mode = CurrentRaceMode();
  CNetSession& net = engine::Network();
  if (!mode || !net.IsServer()) return;
  // Clearing before scoring drops the totals and start values of a previous series, so
  // GetStartPoints below yields 0 for each racer.
  if (IsFirstRaceOfSeries(*mode)) ClearAllPoints();
  if (!net.IsNetGame()) {
    for (int i = 0; i < mode->GetRacerCount(); ++i) {
      IRaceModeRacer* racer = mode->GetRacerOrNull(i);
      // The total is rebuilt from the start value, not added to the old total, so scoring a race
      // twice does not count it twice. A start of 1000 and place 1 give 1000 + 900 = 1900 with the
      // default values.
      if (racer) SetTotalPoints(racer, GetStartPoints(racer) + GetRacePointsFor(racer));
      if (auto* car = dynamic_cast<RaceCar*>(racer)) {
        RecordEventRacerPoints(car->GetRacerName(), GetLevelListIndex(), GetRacePointsForPlace(car));
      }
    }
    return;
  }
  for (INetPlayer* player : session::GetPlayerList()) {
    auto* record = dynamic_cast<IRaceNetPlayer*>(player);
    IRaceModeRacer* vehicle = record ? record->GetRaceVehicle() : nullptr;
    if (!vehicle) continue;
    const float start = GetStartPoints(vehicle);
    const float total = start + GetRacePointsFor(vehicle);
    SetTotalPoints(vehicle, total);
    if (!mode->OpenRaceMessage(kMsgEventPoints)) continue;
    CNetMessageWriter& out = net.GetMessageWriter();
    // OnNetMessage reads the fields in this same order: name, total, start.
    out.WriteWText(player->GetNick());
    out.WriteFloat(total);
    out.WriteFloat(start);
    net.SendToAll();
  }
}

bool MutatorEvent::OnNetMessage(int type) {
  if (type != kMsgEventPoints) return false;
  CNetSession& net = engine::Network();
  std::wstring name;
  float total = 0.0f, start = 0.0f;
  CNetMessageReader& in = net.GetMessageReader();
  in.ReadWText(name), in.ReadFloat(total), in.ReadFloat(start);
  // A failed read, or a message that reaches the server, changes nothing, yet returns true because
  // the type is this mutator's own.
  if (!net.EndMessageRead() || net.GetRole() == CNetSession::ERole::Server) return true;
  // The server's own numbers; a peer's forged points never get this far.
  if (!std::isfinite(total) || !std::isfinite(start)) return true;
  for (INetPlayer* player : session::GetPlayerList()) {
    auto* record = dynamic_cast<IRaceNetPlayer*>(player);
    IRaceModeRacer* vehicle = record ? record->GetRaceVehicle() : nullptr;
    if (!vehicle || player->GetNick() != name) continue;
    // Storing goes through the vehicle, so the row gets the key that later lookups compute for
    // this racer. A name with no matching vehicle leaves the table as it was.
    SetTotalPoints(vehicle, total);
    SetStartPoints(vehicle, start);
    return true;
  }
  return true;
}
