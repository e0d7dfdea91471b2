// The selected race's tournament event, as the experience reads it.

#include "race/Progression/Tournaments/TournamentEventFace.h"

#include "race/Game/KelvoGame.h"
#include "race/Progression/RaceInfo.h"

// Also null when the held event does not implement IKelvoTournamentEvent, since the cast is
// checked at run time.
const IKelvoTournamentEvent* GetSelectedRaceEvent() {
  const RaceInfo* race = g_KelvoLogic.currentRace;
  if (!race || !race->m_FromEvent || !race->m_Event) return nullptr;
  return dynamic_cast<const IKelvoTournamentEvent*>(race->m_Event);
}

// With no event selected the result is 1.0, which leaves a multiplied amount unchanged.
float GetSelectedRaceExperienceMultiplier() {
  const IKelvoTournamentEvent* event = GetSelectedRaceEvent();
  return event ? event->GetTournamentExperienceMultiplier() : 1.0f;
}
