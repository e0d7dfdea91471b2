#include "games/RoriRUR/Game/AI/AIDifficulty.h"

std::vector<AIParamsMod*> AIParamModifiers;
std::array<std::array<float, 3>, kAIDifficultyTableRows> AIDifficultyTable{};
