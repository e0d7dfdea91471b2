// What the fire plans ask of the brain beyond its shots: a shout now and
// then, the markers of blocked shots.
#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"

void AIController::MaybeScream() {
  if (RandomChancePercent(80)) AppendTask(new TaskScream(4, false));
}

void AIController::ClearShotMarkers() {
  for (int hand = 0; hand < 2; ++hand) {
    m_ShotBlocked[hand] = false;
    m_OutOfFireCone[hand] = false;
  }
}
