#pragma once
// The single-player event the player is in: how many races it holds, and
// whether the event and LAN set-up screens chose one of several races. The
// result screens read both to decide whether Continue leaves the race or
// waits for the event's own screen.

#include <cstdint>

// Set by the event and LAN set-up screens when the chosen event has more than
// one race; off until they do.
extern uint8_t EventSeriesSetting;

// The races of the active single-player event: the maps of the race series
// the event screens remembered; 0 while none is remembered.
int GetEventRaceCount();
