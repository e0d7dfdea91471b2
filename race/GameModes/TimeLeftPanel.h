#pragma once
// The race modes' one way onto the time-left panel: shown before a value
// goes on it, hidden when its count is over; a missing HUD or panel is
// skipped.

#include <algorithm>

#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"

namespace time_left_panel {

inline HUDKelvoFETimeLeft* Of(const HUDManagerKelvo* hud) { return hud ? hud->GetFETimeLeft() : nullptr; }

inline void Hide(const HUDManagerKelvo* hud) {
  if (HUDKelvoFETimeLeft* panel = Of(hud); panel && panel->IsVisible()) panel->Hide();
}

inline void Show(const HUDManagerKelvo* hud) {
  if (HUDKelvoFETimeLeft* panel = Of(hud); panel && !panel->IsVisible()) panel->Show();
}

// Never below 0: a count that ran out reads 0 until the mode acts on it.
inline void SetTime(const HUDManagerKelvo* hud, float seconds, bool asRaceTime) {
  if (HUDKelvoFETimeLeft* panel = Of(hud)) panel->SetTimeLeft(std::max(seconds, 0.0f), asRaceTime);
}

}  // namespace time_left_panel
