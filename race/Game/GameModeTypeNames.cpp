#include "race/Game/GameModeTypeNames.h"

namespace {

constexpr const char* kGameModeTypeNames[kGameModeTypeCount] = {
    "SimpleRace", "Detonator",          "StuntChallenge", "TimeChallenge", "FreeRace",
    "TimeAttack", "CaptureTheFlag",     "CaptureTheFlagTeam", "Arena",     "Eliminator",
    "EliminatorMP", "GateChallenge",    "GhostChallenge"};

}  // namespace

int GameModeFromName(std::string_view name) {
  for (int type = 0; type < kGameModeTypeCount; ++type) {
    if (name == kGameModeTypeNames[type]) return type;
  }
  return -1;
}

const char* GameModeTypeName(int type) {
  return type >= 0 && type < kGameModeTypeCount ? kGameModeTypeNames[type] : "UNKNOWN";
}
