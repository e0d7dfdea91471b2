// The race a run starts with, chosen on the command line: the Oval booted
// with "-gamemode NAME" and "-mutator NAME" on the game's own race source,
// real quads and the game's own mode classes, raced to the mode's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/Game/RaceResultsReport.h"
#include "race/Game/RaceStartChoice.h"
#include "race/Progression/RaceInfo.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class RaceModeChoiceGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    // One lap against two quads: enough for every mode to reach its end.
    std::string races = BundledDataText("Data/Logic/Modes/SimpleRace/races.scr");
    const std::string full = "Loops(3)\n  AICount(9)";
    races.replace(races.find(full), full.size(), "Loops(1)\n  AICount(2)");
    ownDataFiles.emplace_back("Data/Logic/Modes/SimpleRace/races.scr", races);
  }
  GameModeKelvo* BootWith(const std::string& switches) {
    levelSwitch = switches + " -level";
    return BootGameOval(1);
  }
  // Steps until the race is over or `seconds` of race passed.
  void RunToEnd(GameModeKelvo* mode, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f) && !mode->IsRaceFinished(); ++i) Frames(1);
  }
  static std::vector<std::string> MutatorNames(const GameModeKelvo& mode) {
    std::vector<std::string> names;
    for (MutatorBase* mutator : mode.GetMutators()) names.push_back(mutator->GetName());
    return names;
  }
  static int TableRows(const std::string& table) {
    return static_cast<int>(std::count(table.begin(), table.end(), '\n')) - 2;
  }
};

struct ModeCase {
  const char* name;
  const char* modeClass;
  // The time attack races the player alone against the clock: an idle
  // player never ends it.
  bool ends;
  // Race seconds stepped at most: the gate challenge runs to its limit.
  float horizon = 240.0f;
};

class RaceModeChoiceModeTest : public RaceModeChoiceGameTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RaceModeChoiceModeTest, TheModeNameStartsItsModeWhichRunsToItsEnd) {
  const ModeCase& entry = GetParam();
  GameModeKelvo* mode = BootWith(std::string("-gamemode ") + entry.name);
  ASSERT_NE(mode, nullptr);
  EXPECT_STREQ(mode->GetRTTI()->GetClassNameA(), entry.modeClass);
  auto* race = dynamic_cast<RaceInfo*>(g_KelvoLogic.currentRace);
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->GetName(), std::string("tropic_oval"));
  EXPECT_TRUE(mode->GetMutators().empty());
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  RunToEnd(mode, entry.horizon);
  EXPECT_EQ(mode->IsRaceFinished(), entry.ends);
  const std::string table = race_results::FormatResults(*mode);
  EXPECT_EQ(table.rfind("Race results: ", 0), 0u) << table;
  EXPECT_EQ(TableRows(table), mode->GetRacerCount()) << "every racer has its row\n" << table;
  EXPECT_EQ(table.find("(race not over)") == std::string::npos, entry.ends) << table;
}

INSTANTIATE_TEST_SUITE_P(
    SinglePlayerModes, RaceModeChoiceModeTest,
    ::testing::Values(ModeCase{"SimpleRace", "GameModeKelvoSimpleRace", true},
                      ModeCase{"Detonator", "GameModeKelvoDetonator", true},
                      ModeCase{"StuntChallenge", "GameModeKelvoStuntChallenge", true},
                      ModeCase{"TimeChallenge", "GameModeKelvoTimeChallenge", true},
                      ModeCase{"timeattack", "GameModeKelvoTimeAttack", false},
                      ModeCase{"Arena", "GameModeKelvoArena", true},
                      ModeCase{"Eliminator", "GameModeKelvoEliminator", true},
                      ModeCase{"GateChallenge", "GameModeKelvoGateChallenge", true, 610.0f}));

// The gate challenge is raced for its time limit: the AI quads coming home
// end nothing, the end-of-race countdown covers the limit's last seconds and
// finishes the idle player at the limit.
TEST_F(RaceModeChoiceGameTest, TheGateChallengeEndsAtItsTimeLimitNotWithTheAI) {
  GameModeKelvo* mode = BootWith("-gamemode GateChallenge");
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetGameModeType(), race_mode::kModeGateChallenge);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  const float start = mode->GetRaceTime();
  RunToEnd(mode, 590.0f);
  int aiHome = 0;
  for (IRaceModeRacer* racer : mode->GetRacers()) aiHome += racer->IsAIRacer() && racer->HasFinished();
  ASSERT_EQ(aiHome, mode->GetRacerCount() - 1) << "the AI quads rode their lap long before the limit";
  EXPECT_FALSE(mode->IsRaceFinished()) << "still racing " << mode->GetRaceTime() - start << " s in";
  RunToEnd(mode, 20.0f);
  ASSERT_TRUE(mode->IsRaceFinished());
  EXPECT_NEAR(mode->GetRaceTime(), 600.0f, 0.5f) << "the limit of 600 s ends it";
  EXPECT_TRUE(mode->GetLocalRacer()->HasFinished());
}

TEST_F(RaceModeChoiceGameTest, EveryMutatorNameAttachesItsMutatorToTheRace) {
  const std::vector<std::string> all = {"BoostMadness", "FreeRace", "Event", "NoBoost", "NoCollisions", "ForceFPP"};
  std::string switches;
  for (const std::string& name : all) switches += " -mutator " + name;
  // A name given twice, in another case, attaches once.
  GameModeKelvo* mode = BootWith(switches + " -mutator noboost");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(MutatorNames(*mode), all);
  RunToStart(mode);
  RunToEnd(mode, 240.0f);
  EXPECT_TRUE(mode->IsRaceFinished());
  // The free race mutator keeps the race out of the results.
  EXPECT_FALSE(mode->GetMutators()[1]->AllowsResults());
}

}  // namespace
}  // namespace ai_test
