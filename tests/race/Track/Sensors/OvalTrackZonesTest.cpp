// The bundled Oval's own zones and volcano, raced by the game's real AI
// quads: the first racer past the west gate sets the rocks falling into the
// infield once, and the back straight's wind and the east power play stand
// on the line where the field passes without touching an AI rider.
#include <gtest/gtest.h>

#include <algorithm>

#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/PowerPlaySensor.h"
#include "race/Track/Script/RaceFlowHelpers.h"
#include "race/Track/Props/VolcanicBombSpawner.h"
#include "race/Track/Sensors/ZoneSensors.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace kelvo_test {
namespace {

class OvalTrackZonesTest : public track_test::OvalZoneFixture {
 protected:
  // Whether any racer's quad stands west of `x`.
  static bool AnyRacerWestOf(GameModeKelvo* mode, float x) {
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      RaceCar* car = race_flow::CarOf(racer);
      if (car && car->GetWorldPosition().x < x) return true;
    }
    return false;
  }
};

TEST_F(OvalTrackZonesTest, TheFirstRacerPastTheWestGateRainsTheRocksIntoTheInfieldOnce) {
  GameModeKelvo* mode = BootOvalWith("");
  ASSERT_NE(mode, nullptr);
  auto* volcano = Named<VolcanicBombSpawner>("InfieldVolcano");
  ASSERT_NE(volcano, nullptr);
  ASSERT_EQ(volcano->GetBombs().size(), 6u);
  RunToStart(mode);
  EXPECT_TRUE(volcano->IsActiveOnModule()) << "readied with the level's scenery";
  int frames = 0;
  while (!volcano->IsBombarding() && frames < 60 * 90) Frames(1), ++frames;
  ASSERT_TRUE(volcano->IsBombarding()) << "a racer reached the west gate";
  EXPECT_TRUE(AnyRacerWestOf(mode, 3000.0f)) << "set off by a racer on the back straight, not before";
  EXPECT_EQ(volcano->GetReleasedCount(), 1);
  while (volcano->IsBombarding() && frames < 60 * 120) Frames(1), ++frames;
  ASSERT_FALSE(volcano->IsBombarding());
  for (const VolcanicBombSpawner::SBomb& bomb : volcano->GetBombs()) {
    ASSERT_TRUE(bomb.landed);
    const vec3 at = bomb.rock->GetWorldPosition();
    // Both straights' edges lie 600 from their lines at x 2000 and 8000.
    EXPECT_GT(at.x, 2600.0f + 500.0f);
    EXPECT_LT(at.x, 8000.0f - 600.0f - 500.0f);
    EXPECT_NEAR(at.y, 0.0f, 1.0f) << "on the ground";
  }
  // The rest of the field and the second lap pass the gate again.
  for (int i = 0; i < 60 * 40; ++i) {
    Frames(1);
    ASSERT_FALSE(volcano->IsBombarding()) << "started over at frame " << i;
  }
}

TEST_F(OvalTrackZonesTest, TheBackStraightWindAndTheEastPowerPlayStandOnTheLineAndLeaveTheAIAlone) {
  GameModeKelvo* mode = BootOvalWith("");
  ASSERT_NE(mode, nullptr);
  auto* wind = Named<sensor_Wind>("BackStraightWind");
  auto* powerPlay = Named<sensor_PowerPlay>("EastPowerPlay");
  ASSERT_NE(wind, nullptr);
  ASSERT_NE(powerPlay, nullptr);
  EXPECT_NEAR(wind->GetWindDirection().x, 1.0f, 1e-5f) << "toward the infield";
  for (float x : {1500.0f, 2000.0f, 2500.0f}) {
    EXPECT_TRUE(wind->IsPointInside(vec3(x, 0.0f, 10500.0f))) << "across the back straight at " << x;
    EXPECT_TRUE(powerPlay->IsPointInside(vec3(x + 6000.0f, 0.0f, 10000.0f))) << "across the east straight at " << x;
  }
  RunToStart(mode);
  RaceCar* player = race_flow::LocalCar(mode);
  int aiInWind = 0;
  int aiInPowerPlay = 0;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      RaceCar* car = race_flow::CarOf(racer);
      if (!car || car == player) continue;
      const vec3 at = car->GetWorldPosition();
      aiInWind += wind->IsPointInside(at);
      aiInPowerPlay += powerPlay->IsPointInside(at);
      ASSERT_TRUE(car->m_EnteredAreas.empty()) << "the wind pushes only the player";
    }
  }
  EXPECT_GT(aiInWind, 0) << "the field rode through the wind";
  EXPECT_GT(aiInPowerPlay, 0) << "and through the power play";
  EXPECT_EQ(powerPlay->GetRunCount(), 0) << "no AI rider runs a power play";
}

}  // namespace
}  // namespace kelvo_test
