/*
 * Two parallel tables indexed by the mode number turn a number into its name or text key, and a
 * linear search over the first table turns a name back into its number.
 */
#include "race/Game/NetGameModeNames.h"

#include <strings.h>

namespace {

const std::string NetGameModeNames[kNetGameModeCount] = {"simple", "stunt", "detonator", "freerace",
                                                         "arena",  "flag",  "eliminator"};
const std::string NetGameModeTextKeys[kNetGameModeCount] = {
    "&MP_MODE_simple&", "&MP_MODE_stunt&", "&MP_MODE_detonator&", "&MP_MODE_freerace&",
    "&MP_MODE_arena&",  "&MP_MODE_flag&",  "&MP_MODE_eliminator&"};

}  // namespace

std::string GetNetGameModeName(int index) {
  return index >= 0 && index < kNetGameModeCount ? NetGameModeNames[index] : std::string();
}

std::string GetNetGameModeTextKey(int index) {
  return index >= 0 && index < kNetGameModeCount ? NetGameModeTextKeys[index] : std::string();
}

int GetNetGameModeIndex(const std::string& name) {
  for (int index = 0; index < kNetGameModeCount; ++index) {
    // An empty name equals no entry, so it ends at 8 like an unknown one.
    if (strcasecmp(NetGameModeNames[index].c_str(), name.c_str()) == 0) return index;
  }
  return kNetGameModeNone;
}
