#pragma once
// The arena races' side of the HUD pointer, single player and network alike:
// shown at the start, pointed at the racer's target gate every frame, and
// played when a gate is hit.

class HUDManagerKelvo;
class IControlObject;
class ILevel;
class IRaceModeRacer;

namespace arena_pointer_hud {

// The pointer shown and the race's opening panel put away.
void ShowAtRaceStart(HUDManagerKelvo* hud);
void PlaySuccess(HUDManagerKelvo* hud);
// Points at the racer's target; shown while it races alive, hidden otherwise.
// Nothing happens without a pointer, a camera or a target.
void Update(HUDManagerKelvo* hud, ILevel* level, IRaceModeRacer* racer, IControlObject* target, bool racing);

}  // namespace arena_pointer_hud
