// Scenery beside the Oval's line never changes the race: the game's own race
// with its real AI quads ends alike, to the last finish time, with or without
// the Oval's trees, supply crate and cheering crowds standing by the track,
// or wind, power-play zones and falling rocks on the line itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Random.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Track/Props/DestroyableTree.h"
#include "race/Track/Props/DisplayModels.h"
#include "race/Track/Props/SupplyBox.h"
#include "race/Track/Props/VolcanicBombSpawner.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace kelvo_test {
namespace {

// The Oval's own scenery beside the line (its trees, its supply crate and
// its crowds), cut out of its file for the bare race.
std::string WithoutVergeScenery(std::string text) {
  const size_t from = text.find("// Beside the east straight, clear of the line");
  const size_t to = text.find("// The back straight's crosswind");
  if (from == std::string::npos || to == std::string::npos || to < from) return "";
  return text.erase(from, to - from);
}

// Zones and a bombardment right on the line: the wind and the power play
// stand where every AI quad passes, and the rocks rain onto the east
// straight from the level's start.
constexpr const char* kOnTheLine = R"(
object("sensor_Wind", "EastStraightWind") {
  position([8000, 0, 8000])
  scale([14, 10, 10])
  float("m_WindAngle", 270)
  float("m_WindStrength", 3)
  float("fCheckInterval", 0.1)
}
object("sensor_PowerPlay", "EastStraightPowerPlay") {
  position([8000, 0, 7000])
  scale([14, 10, 5])
  float("fCheckInterval", 0.1)
  ref("m_PowerPlayActions", "GateWind")
}
object("VolcanicBombSpawner", "EastStraightVolcano") {
  text("m_MeshName", "rock.msh")
  int("m_NumberOfBombs", 5)
  float("m_Duration", 5)
  float("m_Range", 800)
  position([8000, 0, 8000])
}
object("act_StartStop", "EastStraightVolcanoReady") {
  enum("cType", "EStartStop::_START")
  ref("cTarget", "EastStraightVolcano")
}
object("act_Invoke", "EastStraightErupt") {
  ref("cTarget", "EastStraightVolcano")
}
object("Trigger", "EastStraightEruption") {
  ref("aActions", "EastStraightVolcanoReady")
  ref("aActions", "EastStraightErupt")
}
)";

class OvalSceneryRaceTest : public track_test::OvalZoneFixture {
 protected:
  struct Outcome {
    std::vector<float> finishTimes;
    std::string results;
    bool sceneryStood = false;
    bool rocksLanded = false;
  };
  Outcome Race(const std::string& text) {
    Outcome outcome;
    GameModeKelvo* mode = BootOvalText(text);
    if (!mode) return outcome;
    outcome.sceneryStood = Named<DestroyableTree>("VergePine") && Named<DestroyableTree>("VergeBirch") &&
                           Named<SupplyBox>("VergeCrate") && Named<AudienceModel>("EastCrowd") &&
                           Named<AudienceModel>("WestCrowd");
    RunToStart(mode);
    auto* volcano = Named<VolcanicBombSpawner>("EastStraightVolcano");
    const auto aiFinished = [mode] {
      for (IRaceModeRacer* racer : mode->GetRacers()) {
        if (racer != mode->GetLocalRacer() && !racer->HasFinished()) return false;
      }
      return true;
    };
    for (int i = 0; i < 20000 && !aiFinished(); ++i) Frames(1);
    for (IRaceModeRacer* racer : mode->GetRacers()) outcome.finishTimes.push_back(racer->GetFinishTime());
    outcome.results = race_results::FormatResults(*mode);
    outcome.rocksLanded = volcano && !volcano->GetBombs().empty() && volcano->GetBombs().back().landed;
    return outcome;
  }
};

TEST_F(OvalSceneryRaceTest, SceneryBesideTheLineAndZonesOnItLeaveEveryFinishTimeAsItWas) {
  // The first boot of a process hands out more object ids than later ones.
  ASSERT_NE(BootOvalWith(""), nullptr);
  TearDown();
  SetUp();
  const std::string bareText = WithoutVergeScenery(OvalText());
  ASSERT_FALSE(bareText.empty());
  const Outcome bare = Race(bareText);
  EXPECT_FALSE(bare.sceneryStood);
  ASSERT_GE(bare.finishTimes.size(), 2u);
  int finished = 0;
  for (float time : bare.finishTimes) finished += time > 0.0f;
  ASSERT_GE(finished, 1) << bare.results;

  TearDown();
  SetUp();
  const Outcome dressed = Race(OvalText() + kOnTheLine);
  ASSERT_TRUE(dressed.sceneryStood);
  EXPECT_TRUE(dressed.rocksLanded) << "the bombardment ran during the race";
  EXPECT_EQ(dressed.finishTimes, bare.finishTimes);
  EXPECT_EQ(dressed.results, bare.results);
}

}  // namespace
}  // namespace kelvo_test
