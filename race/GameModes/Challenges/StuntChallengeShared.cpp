/*
 * Stateless helpers that look up the HUD's widgets afresh on every call and skip those that are
 * null; the score itself stays in the racer.
 */
#include "race/GameModes/Challenges/StuntChallengeShared.h"

#include <algorithm>
#include <cmath>

#include "race/GameModes/ModeWidgetFaces.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Modes/HUDKelvoSCScore.h"
#include "race/HUD/Widgets/Popups/HUDKelvoWarnings.h"
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/HUD/Widgets/Status/HUDKelvoStandings.h"

namespace stunt_challenge {

void UpdateHUD(HUDManagerKelvo& hud, float raceTime, bool spectating) {
  if (HUDKelvoSCScore* widget = hud.GetSCScore()) widget->UpdateScore(raceTime);
  if (HUDKelvoDragTimer* timer = hud.GetDragTimer()) {
    // Shown only on the change to visible, while the hide below runs on every call without
    // spectating.
    if (spectating && !timer->IsVisible()) timer->ShowComponent();
    if (!spectating) timer->Hide();
  }
  if (HUDKelvoStuntWarningInfo* warning = hud.GetStuntWarningInfo()) warning->Refresh();
}

void AddToStandings(HUDManagerKelvo* hud, IRaceModeRacer* racer) {
  // A null HUD and a HUD without standings both end here as a no-op.
  if (HUDKelvoSCPointsOutput* standings = hud ? hud->GetSCPointsOutput() : nullptr) standings->AddRacer(racer);
}

void RemoveFromStandings(HUDManagerKelvo* hud, IRaceModeRacer* racer) {
  if (HUDKelvoSCPointsOutput* standings = hud ? hud->GetSCPointsOutput() : nullptr) standings->RemoveRacer(racer);
}

int DrainPoints(IRaceModeRacer& racer, float drain, float seconds) {
  const float old = racer.GetScore();
  const float drained = std::max(old - drain * seconds, 0.0f);
  racer.SetScore(drained);
  // Taken from the score before the drain: 5.2 drained to 4.8 answers 5, and so does 5.2 drained
  // to 2.9. Stopping exactly at 5.0 answers 0, and the next drain from there answers 5.
  const int whole = static_cast<int>(std::floor(old));
  return drained >= static_cast<float>(whole) ? 0 : whole;
}

}  // namespace stunt_challenge
