/*
 * Passes the track sensors' questions and events on to the race mode, swapping engine objects for
 * racer records on the way in and back again on the way out. It keeps no state beyond its
 * reference to the mode, which must outlive it.
 */
#include "race/GameModes/GameModeKelvoTrackLink.h"

#include "platform/engine/core/gs_object.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

namespace {
IGSObject* ObjectOfRacer(IRaceModeRacer* racer) { return racer ? racer->GetRacerObject() : nullptr; }
}  // namespace

// Searches the racers one by one and compares object addresses, so the cost grows with the field.
// Empty slots are skipped.
IRaceModeRacer* GameModeKelvoTrackLink::RacerOf(const IGSObject* object) const {
  if (!object) return nullptr;
  for (int i = 0; i < m_Mode.GetRacerCount(); ++i) {
    IRaceModeRacer* racer = m_Mode.GetRacerOrNull(i);
    if (racer && racer->GetRacerObject() == object) return racer;
  }
  return nullptr;
}

bool GameModeKelvoTrackLink::IsRacing() const { return m_Mode.IsRacing(); }

IGSObject* GameModeKelvoTrackLink::GetLocalRacer() const { return ObjectOfRacer(m_Mode.GetLocalRacer()); }

int GameModeKelvoTrackLink::GetRacerCount() const { return m_Mode.GetRacerCount(); }

IGSObject* GameModeKelvoTrackLink::GetRacerInAddOrder(int index) const {
  return ObjectOfRacer(m_Mode.GetRacerInAddOrder(index));
}

bool GameModeKelvoTrackLink::HasLocalPlayerFinished() const {
  const IRaceModeRacer* local = m_Mode.GetLocalRacer();
  return local && local->HasFinished();
}

int GameModeKelvoTrackLink::GetGameModeType() const { return m_Mode.GetGameModeType(); }

// An object that does not race here reaches the mode as a null racer.
bool GameModeKelvoTrackLink::IsGhostRacer(const IGSObject* racer) const { return m_Mode.IsGhostRacer(RacerOf(racer)); }

void GameModeKelvoTrackLink::OnArenaGatePassed(IGSObject* racer, sensor_ArenaGate* gate) {
  // Events from objects without a racer record are dropped here, before the mode hears of them.
  if (IRaceModeRacer* record = RacerOf(racer)) m_Mode.OnArenaGatePassed(record, gate);
}

void GameModeKelvoTrackLink::OnRacerBadgeEvent(IGSObject* racer, int sensorType) {
  if (IRaceModeRacer* record = RacerOf(racer)) m_Mode.OnRacerBadgeEvent(record, sensorType);
}

IGSObject* GameModeKelvoTrackLink::GetBoostFeatManager() const {
  // Crosses from the manager's interface to its engine object, and gives null if the manager is
  // not one.
  return dynamic_cast<IGSObject*>(m_Mode.GetBoostFeatManager());
}

IGSObject* GameModeKelvoTrackLink::CreatePathManager() { return dynamic_cast<IGSObject*>(m_Mode.CreatePathManager()); }

void GameModeKelvoTrackLink::OnGateCollected(sensor_Gate* gate) {
  (void)gate;
  // The mode is told only that a gate was collected, not which one.
  m_Mode.OnGateCollected();
}
