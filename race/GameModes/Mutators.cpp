/*
 * Changes the rules of a race through small objects the race mode holds. The boost mutators
 * rewrite each racer's nitro on every update, the collision one switches a setting of the mode on
 * attach and undoes it on detach, and the event one turns finishing places into points. Event
 * points live in one table shared by the whole program and keyed by racer name, so they outlast
 * the mutator and the racers. The start points saved when a race begins are what a restart or the
 * race's end counts from.
 */
#include "race/GameModes/Mutators.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/GameClassLookup.h"
#include "race/GameModes/GameModeKelvo.h"

CRTTIGameScript<MutatorBase> MutatorBase::s_RTTI("MutatorBase", MutatorBase::kClassId, &NoRTTIFields,
                                                 &GameObject::s_RTTI);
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
}  // namespace

namespace {
// A mutator works only while the race mode holds it.
GameModeKelvo* HoldingMode(const MutatorBase* mutator) {
  // The index test makes a mutator that exists but is not in the mode's list do nothing.
  GameModeKelvo* mode = CurrentRaceMode();
  return mode && mode->IndexOfMutator(mutator) >= 0 ? mode : nullptr;
}
}  // namespace

void MutatorBase::OnDestroy() {
  // Leaves the mode's list before the object goes, so the mode keeps no pointer to a destroyed
  // mutator.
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
  // Repeated after every update, so boost earned in between is lost again.
  for (IRaceModeRacer* racer : mode->GetRacers()) racer->SetNitroFraction(0.0f);
}

void MutatorNoCollisions::OnAttached() {
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->SetRacerCollisions(false, true);
}

// Applies the setting again at the start, in case it changed since the mutator was attached.
void MutatorNoCollisions::OnRaceStart() {
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->SetRacerCollisions(false, true);
}

void MutatorNoCollisions::OnDetached() {
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->SetRacerCollisions(true, true);
}

// Covers a racer who joins after the mode-wide switch was made.
void MutatorNoCollisions::OnRacerAdded(IRaceModeRacer* racer) {
  if (racer) racer->SetRacerCollisions(false);
}

namespace mutators {

EventPoints& GetEventPoints() {
  // Allocated once and never deleted, so the table stays valid even while other statics are
  // destroyed at exit.
  static auto* points = new EventPoints;
  return *points;
}

// Accepts only the listed short names and returns null for others, for a missing creator and for a
// class that cannot be found. "NoBoost" becomes a lookup of "MutatorNoBoost"; "FreeRace" is not
// listed and gives null.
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
// Finds the racer's row by name, adding one with zero points when there is none. Racers with equal
// names share a row. The three lists must grow together, since one index serves them all.
size_t EventPointsIndex(IRaceModeRacer* racer) {
  mutators::EventPoints& points = mutators::GetEventPoints();
  const std::wstring key = racer ? racer->GetRacerName() : std::wstring();
  const auto found = std::find(points.names.begin(), points.names.end(), key);
  if (found != points.names.end()) return static_cast<size_t>(found - points.names.begin());
  points.names.push_back(key);
  points.total.push_back(0.0f);
  points.start.push_back(0.0f);
  return points.names.size() - 1;
}
}  // namespace

void MutatorEvent::OnCreate() {
  m_FirstPlacePoints = 1000.0f;
  m_PointsLostPerPlace = 100.0f;
  m_PlaceFactor = 1.0f;
  m_ExtraResultDelay = 8.0f;
}

void MutatorEvent::SetStartPoints(IRaceModeRacer* racer, float points) {
  // The index is worked out before the list is subscripted, so a row added by the lookup is
  // already there.
  mutators::GetEventPoints().start[EventPointsIndex(racer)] = points;
}

void MutatorEvent::SetTotalPoints(IRaceModeRacer* racer, float points) {
  mutators::GetEventPoints().total[EventPointsIndex(racer)] = points;
}

void MutatorEvent::ClearTotalPoints(IRaceModeRacer* racer) { SetTotalPoints(racer, 0.0f); }

// Drops the names as well, so an index obtained earlier is no longer valid.
void MutatorEvent::ClearAllPoints() { mutators::GetEventPoints() = mutators::EventPoints{}; }

float MutatorEvent::GetStartPoints(IRaceModeRacer* racer) {
  return mutators::GetEventPoints().start[EventPointsIndex(racer)];
}

float MutatorEvent::GetTotalPoints(IRaceModeRacer* racer) {
  return mutators::GetEventPoints().total[EventPointsIndex(racer)];
}

// Points for a place counted from zero. With the values from OnCreate the factor stays 1, so place
// 0 earns 1000, place 3 earns 1000 - 300 = 700, and place 10 or later earns 0.
float MutatorEvent::GetRacePointsFor(IRaceModeRacer* racer) const {
  if (!racer) return 0.0f;
  // A negative place is treated as the first.
  const int place = std::max(racer->GetPlace(), 0);
  const GameModeKelvo* mode = CurrentRaceMode();
  if (mode && mode->GetGameModeType() == race_mode::kModeFreeRace && mode->GetRacerModeScore(racer) > kFreeRaceScoreCap) {
    return 0.0f;
  }
  const float points = m_FirstPlacePoints * std::pow(m_PlaceFactor, static_cast<float>(place)) -
                       static_cast<float>(place) * m_PointsLostPerPlace;
  // Place 12 would come to -200 without this floor.
  return std::max(points, 0.0f);
}

void MutatorEvent::OnRaceStart() {
  mutators::EventPoints& points = mutators::GetEventPoints();
  // Saves the totals as this race's starting point, from which OnRaceEnd adds and to which
  // OnRestart returns.
  points.start = points.total;
}

void MutatorEvent::OnRestart() {
  mutators::EventPoints& points = mutators::GetEventPoints();
  points.total = points.start;
}

void MutatorEvent::OnRaceEnd() {
  GameModeKelvo* mode = CurrentRaceMode();
  // Points are counted only where the mode has authority.
  if (!mode || mode->GetRole() < IGSObject::kRoleAuthority) return;
  // Clearing wipes the start points too, so the first race of an event counts from zero.
  if (mode->IsFirstEventRace()) ClearAllPoints();
  for (int i = 0; i < mode->GetRacerCount(); ++i) {
    IRaceModeRacer* racer = mode->GetRacerOrNull(i);
    if (!racer) continue;
    // Built from the start points rather than the running total, so a second call with the same
    // places gives the same result. A racer who started with 700 and finishes at place 1 gets 700
    // + 900 = 1600.
    SetTotalPoints(racer, GetStartPoints(racer) + GetRacePointsFor(racer));
  }
}
