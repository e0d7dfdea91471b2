// The command line's choice of the race: mode and mutator names checked
// against the game's tables, each refusal naming what is known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/Game/RaceStartChoice.h"

namespace {

// One command line and what reading it must give. The args hold no program name, so the first
// switch sits at index 0. A mode of -1 means none was chosen, and the modes and mutators are
// compared only for accepted rows.
struct ChoiceCase {
  std::vector<std::string> args;
  bool hosting;
  bool accepted;
  int singleMode;
  int netMode;
  std::vector<std::string> mutators;
  // A part of the refusal's text.
  const char* problem;
};

TEST(RaceStartChoiceTest, NamesAreTakenFromTheTablesOfTheRunsKindAndOthersAreRefused) {
  // The hosting flag picks the table, not a -server switch among the args: "ELIMINATOR" is taken
  // as 6 without one. The same name can differ by table, as "Detonator" is 1 alone and 2 when
  // hosting.
  const ChoiceCase cases[] = {
      {{}, false, true, -1, -1, {}, ""},
      {{"-gamemode", "Detonator"}, false, true, 1, -1, {}, ""},
      {{"-gamemode", "gatechallenge"}, false, true, 11, -1, {}, ""},
      {{"-gamemode", "GhostChallenge"}, false, true, 12, -1, {}, ""},
      // A network mode has no single-player race.
      {{"-gamemode", "FreeRace"}, false, false, -1, -1, {}, "unknown single-player game mode \"FreeRace\""},
      {{"-gamemode", "flag"}, false, false, -1, -1, {}, "known: SimpleRace, Detonator, StuntChallenge"},
      {{"-server", "-gamemode", "Flag"}, true, true, -1, 5, {}, ""},
      {{"-gamemode", "ELIMINATOR"}, true, true, -1, 6, {}, ""},
      {{"-gamemode", "Detonator"}, true, true, -1, 2, {}, ""},
      {{"-gamemode", "GateChallenge"}, true, false, -1, -1, {}, "known: simple, stunt, detonator, freerace, arena, flag, eliminator"},
      {{"-mutator", "NoBoost", "-mutator", "event", "-mutator", "NOBOOST"}, false, true, -1, -1, {"NoBoost", "Event"}, ""},
      {{"-mutator", "Turbo"}, true, false, -1, -1, {}, "unknown mutator \"Turbo\"; known: BoostMadness, FreeRace, Event"},
      {{"-gamemode"}, false, false, -1, -1, {}, "-gamemode needs a name"},
      {{"-mutator", ""}, false, false, -1, -1, {}, "-mutator needs a name"},
      // A value is never read as a switch of its own.
      {{"-level", "-gamemode", "-gamemode", "Arena"}, false, false, -1, -1, {}, "\"-gamemode\""},
  };
  for (const ChoiceCase& entry : cases) {
    // ReadChoice takes writable char pointers, so they point into a copy of the const row, which
    // must outlive the call.
    std::vector<char*> argv;
    std::vector<std::string> args = entry.args;
    for (std::string& arg : args) argv.push_back(arg.data());
    RaceStartChoice choice;
    // A value no row expects, so a row wanting -1 passes only if ReadChoice overwrites it.
    choice.singleMode = 99;
    std::string problem;
    const bool accepted =
        race_start::ReadChoice(argv.data(), static_cast<int>(argv.size()), entry.hosting, choice, problem);
    const std::string shown = args.empty() ? "(none)" : args.back();
    EXPECT_EQ(accepted, entry.accepted) << shown << ": " << problem;
    // An empty expected text is found at position 0, so accepted rows pass here whatever problem
    // holds.
    EXPECT_NE(problem.find(entry.problem), std::string::npos) << shown << ": " << problem;
    if (!entry.accepted) continue;
    EXPECT_EQ(choice.singleMode, entry.singleMode) << shown;
    EXPECT_EQ(choice.netMode, entry.netMode) << shown;
    EXPECT_EQ(choice.mutators, entry.mutators) << shown;
  }
}

// The quotes on both sides of the 64 letters pin the cut exactly. The bound of 400 on the whole
// message is below the name's own 500, so the full name can't appear elsewhere in it.
TEST(RaceStartChoiceTest, AVeryLongNameIsShownCut) {
  std::string name(500, 'x');
  std::string flag = "-gamemode";
  char* argv[] = {flag.data(), name.data()};
  RaceStartChoice choice;
  std::string problem;
  EXPECT_FALSE(race_start::ReadChoice(argv, 2, false, choice, problem));
  EXPECT_NE(problem.find("\"" + std::string(64, 'x') + "\""), std::string::npos) << problem;
  EXPECT_LT(problem.size(), 400u);
}

}  // namespace
