#pragma once
// Shared lookups of the race's script vocabulary: the game kind, the racers
// of the running race as race cars and the game logic's answers.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Script/RaceScriptFaces.h"
#include "race/RaceCar/RaceCarCasts.h"

namespace race_flow {

inline bool IsNetworkGame() { return g_pGame && g_pGame->IsNetGame(); }

inline RaceCar* CarOf(IRaceModeRacer* racer) {
  return racer ? race_casts::LiveCast<RaceCar>(racer->GetRacerObject()) : nullptr;
}

// The local player's race car; null without a race or a local racer.
inline RaceCar* LocalCar(const GameModeKelvo* mode) { return mode ? CarOf(mode->GetLocalRacer()) : nullptr; }

inline const IRaceScriptLogic* ScriptLogic() {
  return dynamic_cast<const IRaceScriptLogic*>(KelvoGame::GetKelvoLogic());
}

// The race the player picked in the single-player menus; null in a network
// game or when none was picked.
inline const RaceInfo* SelectedSingleRace() { return IsNetworkGame() ? nullptr : g_KelvoLogic.currentRace; }

}  // namespace race_flow
