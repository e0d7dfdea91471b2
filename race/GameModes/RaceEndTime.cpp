/*
 * Keeps one float, initially zero, behind a getter and setter.
 */
#include "race/GameModes/RaceEndTime.h"

namespace {
float g_RaceEndTimeMark = 0.0f;
}  // namespace

float GetRaceEndTimeMark() { return g_RaceEndTimeMark; }
void SetRaceEndTimeMark(float seconds) { g_RaceEndTimeMark = seconds; }
