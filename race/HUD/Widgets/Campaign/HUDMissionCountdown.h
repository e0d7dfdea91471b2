#pragma once
// The story level's mission countdown on the race HUD: while the level's
// countdown timer runs, the time-left panel that the race leaves free counts
// it down.

class HUDManagerKelvo;
class IGSObject;

// True while the countdown runs and holds the panel; false leaves the panel
// to its caller.
bool UpdateMissionCountdownHud(HUDManagerKelvo* hud, const IGSObject* level);
