// Every track the quick race offers open races to its results: each level is
// booted as the program boots "-level NAME", on the bundled data and the
// game's own classes at 1/60 s frames; the level's own script starts the race
// and the race ends with every racer in the table within the five minutes a
// run gives it. The tracks come from the bundled race list, so a track added
// there is raced here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace every_level_test {
namespace {

constexpr int kRunFrames = 60 * 300;

// The levels of the open races of the quick race list, in its order: the
// folder under "Data/Maps/" that each race's start script lies in.
std::vector<std::string> OpenQuickRaceLevels(const std::string& races) {
  std::vector<std::string> levels;
  const std::regex block(R"re(Race\("[^"]*"\)\s*\{([^}]*)\})re");
  const std::regex script(R"re(StartScript\("Data/Maps/([^/"]+)/)re");
  const std::regex open(R"re(IsUnlocked\(\s*1\s*\))re");
  for (std::sregex_iterator it(races.begin(), races.end(), block), end; it != end; ++it) {
    const std::string body = (*it)[1];
    std::smatch folder;
    if (!std::regex_search(body, open) || !std::regex_search(body, folder, script)) continue;
    if (std::find(levels.begin(), levels.end(), folder[1].str()) == levels.end()) levels.push_back(folder[1]);
  }
  return levels;
}

class EveryLevelRacesGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }

  // Races the level to its end as a five-minute run does; every failure
  // names the level and shows the table.
  void RaceToTheTable(const std::string& level) {
    SCOPED_TRACE(level);
    CopyBundledData();
    BootWithLevel(level);
    GameModeKelvo* mode = CurrentRaceMode();
    ASSERT_NE(mode, nullptr) << "no race";
    ASSERT_GE(mode->GetRacerCount(), 2) << "the player and at least one AI quad on the grid";
    int frames = 0;
    for (; frames < kRunFrames && !mode->IsRacing(); ++frames) Frames(1);
    ASSERT_TRUE(mode->IsRacing()) << "the level's script never started the race";
    for (; frames < kRunFrames && !mode->IsRaceFinished(); ++frames) Frames(1);
    const std::string table = race_results::FormatResults(*mode);
    ASSERT_TRUE(mode->IsRaceFinished()) << table;
    EXPECT_EQ(table.find("(race not over)"), std::string::npos) << table;
    int rodeEveryLap = 0;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      EXPECT_NE(table.find(ScriptWideToAnsi(racer->GetRacerName())), std::string::npos) << "a row for every racer\n" << table;
      rodeEveryLap += racer->IsAIRacer() && racer->HasFinishedOnTrack();
    }
    EXPECT_GT(rodeEveryLap, 0) << "an AI quad rode every lap, not only a time the race gave it\n" << table;
  }
};

TEST_F(EveryLevelRacesGameTest, EveryOpenTrackOfTheQuickRaceRacesToAFinishedTable) {
  const std::vector<std::string> levels =
      OpenQuickRaceLevels(BundledDataText("Data/Logic/Modes/SimpleRace/races.scr"));
  // The list is read, not assumed: the open tracks the menus offer today.
  for (const char* offered : {"Oval", "Meadow", "Frontier"}) {
    EXPECT_NE(std::find(levels.begin(), levels.end(), offered), levels.end()) << offered;
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    if (i > 0) {
      // A fresh game for each level, as a run of the program each.
      TearDown();
      SetUp();
    }
    RaceToTheTable(levels[i]);
  }
}

}  // namespace
}  // namespace every_level_test
