// The no-pressure and wind zones of a race level, on the game's own race and
// quads: the race mode's manager sets the player's flag frame by frame, and
// a wind box hands the player's quad its push through the level's area
// manager's client face.

#include <gtest/gtest.h>

#include <algorithm>

#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/TrackAreas.h"
#include "race/Track/Sensors/ZoneSensors.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace track_test {
namespace {

class ZoneSensorsGameTest : public OvalZoneFixture {
 protected:
  static RaceCar* PlayerCar(GameModeKelvo* mode) { return dynamic_cast<RaceCar*>(mode->GetPlayerVehicle()); }
  static const RaceCar::EnteredArea* WindOf(RaceCar* car, const IGSObject* sensor) {
    const auto found = std::find_if(car->m_EnteredAreas.begin(), car->m_EnteredAreas.end(),
                                    [&](const RaceCar::EnteredArea& a) { return a.areaId == sensor->GetID(); });
    return found == car->m_EnteredAreas.end() ? nullptr : &*found;
  }
};

TEST_F(ZoneSensorsGameTest, TheNoPressureFlagHoldsExactlyInFramesInsideAnEnabledBox) {
  GameModeKelvo* mode = BootOvalWith(
      "object(\"sensor_NoPressure\", \"Far\") {\n  position([0, 0, 0])\n}\n"
      "object(\"sensor_NoPressure\", \"AtPlayer\") {\n  position(" + At(kPlayerSpot) +
      ")\n  scale([10, 10, 10])\n}\n");
  ASSERT_NE(mode, nullptr);
  auto* manager = dynamic_cast<NoPressureSensorsManager*>(mode->GetNoPressureSensorsManager());
  ASSERT_NE(manager, nullptr) << "the race mode keeps its manager";
  auto* far = Named<sensor_NoPressure>("Far");
  auto* atPlayer = Named<sensor_NoPressure>("AtPlayer");
  ASSERT_NE(far, nullptr);
  ASSERT_NE(atPlayer, nullptr);
  EXPECT_EQ(manager->GetSensors(), (std::vector<sensor_NoPressure*>{far, atPlayer})) << "in level order";
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);

  // The quad is on its start spot once the race has reset it there.
  Seconds(0.5);
  EXPECT_TRUE(car->IsNoPressure()) << "the second box holds the player";
  atPlayer->bEnabled = false;
  Frames(1);
  EXPECT_FALSE(car->IsNoPressure()) << "a disabled box holds nobody";
  atPlayer->bEnabled = true;
  Frames(1);
  EXPECT_TRUE(car->IsNoPressure());
  atPlayer->SetWorldPosition(vec3(0.0f, 0.0f, 20000.0f));
  Frames(1);
  EXPECT_FALSE(car->IsNoPressure()) << "reset every frame once no box holds the player";
  // Never on a schedule of its own: its own check would fire its lists.
  car->SetNoPressure(true);
  atPlayer->SetWorldPosition(kPlayerSpot);
  Frames(1);
  EXPECT_TRUE(car->IsNoPressure());
}

TEST_F(ZoneSensorsGameTest, AWindBoxPushesThePlayersQuadOnlyWhileItIsInside) {
  GameModeKelvo* mode = BootOvalWith("object(\"sensor_Wind\", \"Gust\") {\n  position(" + At(kPlayerSpot) +
                                     ")\n  scale([10, 10, 10])\n  float(\"m_WindAngle\", 90)\n"
                                     "  float(\"m_WindStrength\", 2.5)\n  float(\"fCheckInterval\", 0.1)\n}\n");
  ASSERT_NE(mode, nullptr);
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  const auto managers = Module()->GetObjectsOfClass(&AreaManager::s_RTTI);
  ASSERT_EQ(managers.size(), 1u) << "the level module made the level's area manager";
  EXPECT_TRUE(dynamic_cast<AreaManager*>(managers.front())->HasAreaClient(car));
  auto* gust = Named<sensor_Wind>("Gust");
  ASSERT_NE(gust, nullptr);
  EXPECT_NEAR(gust->GetWindDirection().x, 1.0f, 1e-5f);
  EXPECT_NEAR(gust->GetWindDirection().z, 0.0f, 1e-5f);

  Seconds(0.3);
  const RaceCar::EnteredArea* wind = WindOf(car, gust);
  ASSERT_NE(wind, nullptr) << "the quad was told it entered";
  EXPECT_FLOAT_EQ(wind->strength, 2.5f);
  EXPECT_NEAR(wind->direction.x, 1.0f, 1e-5f);
  Seconds(0.3);
  EXPECT_EQ(car->m_EnteredAreas.size(), 1u) << "one entry however long it stays";

  gust->SetWorldPosition(kPlayerSpot + vec3(0.0f, 0.0f, 5000.0f));
  Seconds(0.3);
  EXPECT_EQ(WindOf(car, gust), nullptr) << "the quad was told it left";
}

TEST_F(ZoneSensorsGameTest, AWindBoxSweptPastTheQuadBetweenTwoChecksLeavesNoWind) {
  GameModeKelvo* mode = BootOvalWith("object(\"sensor_Wind\", \"Gust\") {\n  position(" +
                                     At(kPlayerSpot + vec3(-2000.0f, 0.0f, 0.0f)) +
                                     ")\n  scale([10, 10, 10])\n  float(\"fCheckInterval\", 1)\n}\n");
  ASSERT_NE(mode, nullptr);
  RaceCar* car = PlayerCar(mode);
  ASSERT_NE(car, nullptr);
  auto* gust = Named<sensor_Wind>("Gust");
  ASSERT_NE(gust, nullptr);
  Seconds(2.5);
  ASSERT_EQ(WindOf(car, gust), nullptr);
  // Relative to the box the quad went from one side to the other between
  // two checks: it passed through.
  gust->SetWorldPosition(kPlayerSpot + vec3(2000.0f, 0.0f, 0.0f));
  Seconds(1.5);
  EXPECT_EQ(WindOf(car, gust), nullptr);
  EXPECT_TRUE(car->m_EnteredAreas.empty());
}

}  // namespace
}  // namespace track_test
