#pragma once

// What the single-player and network stunt challenges do alike: their HUD
// each frame, the standings' racers and the points a finish drains.

class HUDManagerKelvo;
class IRaceModeRacer;

namespace stunt_challenge {
inline constexpr const char* kPointLostSound = "overtake_opponent.wav";
inline constexpr int kPointLostSoundGroup = 3;
inline constexpr float kPointLostVolume = 0.3f;
// Every third whole point lost is heard.
inline constexpr int kPointLostSoundEvery = 3;

// The score, the spectator's drag timer and the stunt warning, refreshed.
void UpdateHUD(HUDManagerKelvo& hud, float raceTime, bool spectating);
void AddToStandings(HUDManagerKelvo* hud, IRaceModeRacer* racer);
void RemoveFromStandings(HUDManagerKelvo* hud, IRaceModeRacer* racer);
// Drains RACER's score by DRAIN points a second over SECONDS; answers the
// whole point it fell below, or 0 when it kept its whole points.
int DrainPoints(IRaceModeRacer& racer, float drain, float seconds);
}  // namespace stunt_challenge
