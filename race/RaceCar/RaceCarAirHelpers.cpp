// The streaks that fly past the view in a fast flight: each call makes one
// helper object, which lives until the car deletes its list (at a respawn).

#include <algorithm>

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"

namespace race_car_air_helpers {

CarInAirFXHelper* CreateHelper(RaceCar& car) {
  CRTTI* record = FindGameClass("CarInAirFXHelper");
  IGSObject* object = record ? car.CreateObject(record, false, nullptr) : nullptr;
  auto* helper = dynamic_cast<CarInAirFXHelper*>(object);
  if (object && !helper) engine::ObjectManager().DeleteObject(object);
  if (helper) car.m_AirHelpers.push_back(helper);
  return helper;
}

}  // namespace race_car_air_helpers

void RaceCar::AddAirHelper() {
  CarInAirFXHelper* helper = race_car_air_helpers::CreateHelper(*this);
  if (!helper) return;
  const int count = std::clamp(static_cast<int>(GetInAirEffectTimer() * 3.0f), 2, 4);
  helper->SpawnRing(this, m_AirEmitterDef, m_AirParticleDef, count);
}

void RaceCar::AddAirHelperVariant() {
  CarInAirFXHelper* helper = race_car_air_helpers::CreateHelper(*this);
  if (helper) helper->SpawnSpeedStreaks(this, m_AirParticleDef, m_AirEmitterDef, m_AirParticleDefCopy);
}

void RaceCar::DeleteAirHelpers() {
  if (m_AirHelpers.empty()) return;
  auto& manager = engine::ObjectManager();
  // The level may have taken a helper away first: only those still alive
  // go, matched by address against the live objects, never dereferenced.
  for (IGSObject* live : manager.GetObjects()) {
    if (std::find(m_AirHelpers.begin(), m_AirHelpers.end(), live) != m_AirHelpers.end()) manager.DeleteObject(live);
  }
  m_AirHelpers.clear();
}
