// The Frontier's transports booted as the program boots them: the launch
// called to the ford's landing sails down the east reach and docks there,
// then casts off; the helicopter flies in over the hill, lands on its top
// and lifts off again. A save made mid-flight loads into the same flight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Vehicles/Transport/TransportBoat.h"
#include "games/RoriRUR/Game/Vehicles/Transport/TransportHelicopter.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierTransportsGameTest : public FrontierGameFixture {};

TEST_F(FrontierTransportsGameTest, TheLaunchDocksAtTheFordAndTheHelicopterLandsOnTheHill) {
  BootFrontier();
  Frames(600);
  auto* boat = Find<TransportBoat>("RiverLaunch");
  auto* heli = Find<TransportHelicopter>("HillHelicopter");
  ASSERT_NE(boat, nullptr);
  ASSERT_NE(heli, nullptr);
  std::string boatLine = Lines("TransportBoat")["RiverLaunch"];
  std::string heliLine = Lines("TransportHelicopter")["HillHelicopter"];
  // Called two seconds in, the launch is on the reach, under way to the landing.
  EXPECT_GT(boat->GetSpeed(), 0.0f) << boatLine;
  EXPECT_FALSE(boat->IsReadyForBoarding()) << boatLine;
  EXPECT_NEAR(boat->GetWorldPosition().z, 27800.0f, 400.0f) << boatLine;
  EXPECT_GT(heli->GetSpeed(), 0.0f) << heliLine;
  EXPECT_TRUE(Has(heliLine, "navipoint=")) << heliLine;

  Frames(1200);
  boatLine = Lines("TransportBoat")["RiverLaunch"];
  heliLine = Lines("TransportHelicopter")["HillHelicopter"];
  EXPECT_TRUE(boat->IsReadyForBoarding()) << boatLine;
  EXPECT_TRUE(boat->IsFloating()) << boatLine;
  EXPECT_TRUE(Has(boatLine, " ready")) << boatLine;
  EXPECT_LT(std::fabs(boat->GetWorldPosition().x + 2600.0f), 1500.0f) << boatLine;
  EXPECT_TRUE(heli->IsReadyForBoarding()) << heliLine;
  EXPECT_NEAR(heli->GetPosition().y, 3000.0f, 1.0f) << heliLine;

  Frames(1800);
  boatLine = Lines("TransportBoat")["RiverLaunch"];
  heliLine = Lines("TransportHelicopter")["HillHelicopter"];
  // Cast off at 45 s: route-driven again, heading back up the reach.
  EXPECT_FALSE(boat->IsFloating()) << boatLine;
  EXPECT_FALSE(boat->IsReadyForBoarding()) << boatLine;
  EXPECT_GT(boat->GetWorldPosition().x, -2600.0f) << boatLine;
  // Lifted off at 45 s, the helicopter climbs away south.
  EXPECT_FALSE(heli->IsReadyForBoarding()) << heliLine;
  EXPECT_GT(heli->GetPosition().y, 3000.0f) << heliLine;
  EXPECT_LT(heli->GetPosition().z, 27000.0f) << heliLine;
}

TEST_F(FrontierTransportsGameTest, ASaveMadeMidFlightLoadsIntoTheSameFlight) {
  BootFrontier();
  Frames(700);
  const std::vector<uint8_t> save = SaveToBytes("transports");
  ASSERT_FALSE(save.empty());
  struct Sample {
    vec3 boat, heli;
    float boatSpeed = 0.0f, heliSpeed = 0.0f;
  };
  auto sample = [] {
    Sample out;
    auto* boat = Find<TransportBoat>("RiverLaunch");
    auto* heli = Find<TransportHelicopter>("HillHelicopter");
    out.boat = boat->GetWorldPosition();
    out.heli = heli->GetWorldPosition();
    out.boatSpeed = boat->GetSpeed();
    out.heliSpeed = heli->GetSpeed();
    return out;
  };
  std::vector<Sample> saving;
  for (int i = 0; i < 4; ++i) {
    Frames(i == 0 ? 1 : 60);
    saving.push_back(sample());
  }
  ASSERT_GT(saving[0].heliSpeed, 0.0f) << "saved in flight";
  ASSERT_TRUE(LoadInFreshGame("transports", save));
  ASSERT_NE(Find<TransportBoat>("RiverLaunch"), nullptr);
  for (size_t i = 0; i < saving.size(); ++i) {
    Frames(i == 0 ? 1 : 60);
    const Sample now = sample();
    SCOPED_TRACE(i);
    for (const auto& [a, b] : {std::pair{now.boat, saving[i].boat}, std::pair{now.heli, saving[i].heli}}) {
      EXPECT_NEAR(a.x, b.x, 0.01f);
      EXPECT_NEAR(a.y, b.y, 0.01f);
      EXPECT_NEAR(a.z, b.z, 0.01f);
    }
    EXPECT_NEAR(now.boatSpeed, saving[i].boatSpeed, 0.01f);
    EXPECT_NEAR(now.heliSpeed, saving[i].heliSpeed, 0.01f);
  }
}

}  // namespace
}  // namespace frontier_test
