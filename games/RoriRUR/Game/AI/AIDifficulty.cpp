/*
 * Holds the process-wide modifier list, applied in registration order so later modifiers write
 * last, and the multiplier table, which starts zeroed.
 */
#include "games/RoriRUR/Game/AI/AIDifficulty.h"

std::vector<AIParamsMod*> AIParamModifiers;
std::array<std::array<float, 3>, kAIDifficultyTableRows> AIDifficultyTable{};

void ApplyAIParamModifiers(IAIParamsTarget& ai) {
  for (const AIParamsMod* modifier : AIParamModifiers) modifier->Apply(ai);
}

void RegisterAIModifier(AIParamsMod* modifier) {
  if (modifier) AIParamModifiers.push_back(modifier);
}
