/*
 * Turns the command line's switches into a RaceStartChoice and lays such a choice over a race.
 * ReadChoice walks the arguments and passes the word after each switch to a reader, which checks
 * it against the known names and either stores the result or writes the refusal. Current holds one
 * choice for the whole process, and ApplyToRace merges a choice into a RaceInfo.
 */
#include "race/Game/RaceStartChoice.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/NetGameModeNames.h"
#include "race/Progression/RaceInfo.h"

namespace race_start {
namespace {

// A name typed on the command line is shown back at most this long.
constexpr int kShownNameLength = 64;

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

std::string Shown(const char* text) { return std::string(text).substr(0, kShownNameLength); }

int SingleModeOf(const char* name) {
  for (int type = 0; type < kGameModeTypeCount; ++type) {
    if (strcasecmp(name, GameModeTypeName(type)) != 0) continue;
    // A known type without a single-player class is refused just like an unknown name.
    return module_game_mode::SinglePlayerModeClass(type) ? type : -1;
  }
  return -1;
}

int NetModeOf(const char* name) {
  const int index = GetNetGameModeIndex(name);
  // No match comes back as 8, which is not below the count of 7, and so becomes the -1 that
  // ReadMode refuses.
  return index < kNetGameModeCount ? index : -1;
}

// The mutator's name as the tables spell it; empty for none.
std::string MutatorOf(const char* name) {
  for (const std::string& known : module_game_mode::MutatorNames()) {
    if (strcasecmp(name, known.c_str()) == 0) return known;
  }
  return {};
}

bool ReadMode(const char* name, bool hosting, RaceStartChoice& choice, std::string& problem) {
  const int mode = hosting ? NetModeOf(name) : SingleModeOf(name);
  if (mode >= 0) {
    (hosting ? choice.netMode : choice.singleMode) = mode;
    return true;
  }
  problem = "unknown " + std::string(hosting ? "network" : "single-player") + " game mode \"" + Shown(name) +
            "\"; known: " + JoinNames(hosting ? NetworkModeNames() : SinglePlayerModeNames());
  return false;
}

bool ReadMutator(const char* name, RaceStartChoice& choice, std::string& problem) {
  const std::string known = MutatorOf(name);
  if (known.empty()) {
    problem = "unknown mutator \"" + Shown(name) + "\"; known: " + JoinNames(module_game_mode::MutatorNames());
    return false;
  }
  // The table's spelling is compared, so one mutator typed twice in different case is stored once.
  if (std::find(choice.mutators.begin(), choice.mutators.end(), known) == choice.mutators.end()) {
    choice.mutators.push_back(known);
  }
  return true;
}

}  // namespace

bool ReadChoice(char** arguments, int count, bool hosting, RaceStartChoice& choice, std::string& problem) {
  // Nothing of an earlier read survives. After a refusal the choice still holds the switches read
  // before it.
  choice = RaceStartChoice{};
  for (int i = 0; arguments && i < count; ++i) {
    const char* argument = arguments[i];
    if (!argument) continue;
    const bool mode = std::strcmp(argument, "-gamemode") == 0;
    if (!mode && std::strcmp(argument, "-mutator") != 0) continue;
    // The next word is the name whatever it looks like: in "-gamemode -mutator" the second word is
    // looked up as a mode.
    const char* name = i + 1 < count ? arguments[i + 1] : nullptr;
    if (!name || !*name) {
      problem = std::string(argument) + " needs a name";
      return false;
    }
    if (!(mode ? ReadMode(name, hosting, choice, problem) : ReadMutator(name, choice, problem))) return false;
    // Steps over the name, so that it is not read as a switch in its turn.
    ++i;
  }
  return true;
}

RaceStartChoice& Current() {
  static RaceStartChoice choice;
  return choice;
}

void ApplyToRace(const RaceStartChoice& choice, RaceInfo& race, bool network) {
  if (!network && choice.singleMode >= 0) race.SetGameMode(choice.singleMode);
  for (const std::string& name : choice.mutators) {
    // An exact comparison is enough for names from ReadChoice, which carry the table's spelling.
    if (std::find(race.m_Mutators.begin(), race.m_Mutators.end(), name) == race.m_Mutators.end()) {
      race.m_Mutators.push_back(name);
    }
  }
}

std::vector<std::string> SinglePlayerModeNames() {
  std::vector<std::string> names;
  for (int type = 0; type < kGameModeTypeCount; ++type) {
    if (module_game_mode::SinglePlayerModeClass(type)) names.emplace_back(GameModeTypeName(type));
  }
  return names;
}

std::vector<std::string> NetworkModeNames() {
  std::vector<std::string> names;
  for (int index = 0; index < kNetGameModeCount; ++index) names.push_back(GetNetGameModeName(index));
  return names;
}

}  // namespace race_start
