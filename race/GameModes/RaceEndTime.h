#pragma once
// The game time at which the race mode recorded the end of the player's
// race, read by the result screens to hold their buttons for a moment after
// it; 0 when none is recorded. Process-wide: the screens outlive the race
// mode that wrote it.

float GetRaceEndTimeMark();
void SetRaceEndTimeMark(float seconds);
