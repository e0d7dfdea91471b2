/*
 * Translates between mode numbers and names through one table in which a name's position is its
 * number, so reordering the table renumbers the modes. Both number-to-name functions answer an
 * unknown number with a placeholder instead of failing.
 */
#include "race/Game/GameModeTypeNames.h"

#include <array>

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

const qrv::string& GetGameModeTypeName(int type) {
  // "UNKNOWN", then the modes' names, copied once from the table above.
  static const std::array<qrv::string, kGameModeTypeCount + 1> s_Names = [] {
    std::array<qrv::string, kGameModeTypeCount + 1> names;
    // Starting at -1 puts "UNKNOWN" in slot 0 and shifts every mode up by one: mode 0 is in slot
    // 1, mode 12 in slot 13, and a request for 13 falls back to slot 0.
    for (int each = -1; each < kGameModeTypeCount; ++each) names[each + 1] = GameModeTypeName(each);
    return names;
  }();
  return s_Names[type >= 0 && type < kGameModeTypeCount ? type + 1 : 0];
}
