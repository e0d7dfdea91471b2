// The race car's resource list: from a race car of a level booted through the
// game, and the garage entries from garage lists written here.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "race/RaceCar/RaceCar.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace race_car_resources_test {
namespace {

// Copies the game's strings into standard ones so that whole lists can be compared and printed.
// Order and duplicates are kept, as the tests check both.
std::vector<std::string> Strings(const qrv::vector<qrv::string>& list) {
  std::vector<std::string> out;
  for (const qrv::string& entry : list) out.emplace_back(entry.c_str());
  return out;
}

RaceCar::GarageResources::Driver Driver(const char* mesh, const char* skin) {
  // Only slot 4, the mesh, and slot 6, the skin, are filled; the others keep their defaults.
  RaceCar::GarageResources::Driver driver;
  driver.strings[4] = mesh;
  driver.strings[6] = skin;
  return driver;
}

class RaceCarResourcesTest : public kelvo_test::RaceCarFixture {};

TEST_F(RaceCarResourcesTest, ARaceCarListsItsEffectsSoundsAndTrailsInOrder) {
  ASSERT_NE(Boot(), nullptr);
  RaceCar* car = Yard();
  ASSERT_NE(car, nullptr);
  qrv::vector<qrv::string> list;
  list.push_back(qrv::string("kept.txt"));
  car->GetResourcesUsed(list);
  const std::vector<std::string> names = Strings(list);
  // Without four entries the range from end() - 4 below would start before the list.
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names.front(), "kept.txt") << "entries are appended";
  EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
            (std::vector<std::string>{"WheelTrail.fx", "WheelTrail.mat", "wheels_decal.dds", "wheels_decal2.dds"}));
  // Gives the place of the first match, or the size of the list when the name is missing. A
  // missing name on the left of a comparison therefore fails it, as no place is greater than the
  // size.
  auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("ai_bum_sequence.fx"), at("MudSplates_on_level.ogg"));
  EXPECT_LT(at("am_debris_forest_particle.fx"), at("am_debris_forest_emiter.fx"));
  EXPECT_LT(at("atv_default_shadow.msh;skins=default"), at("quad_male.anm"));
  EXPECT_LT(at("MULTI_TRICK_COMBO.wav"), at("zephy_screen.wav"));
  EXPECT_LT(at("player_letdown_02.wav"), at("player_excitement_09.wav"));
  EXPECT_LT(at("player_excitement_09.wav"), at("player_excitement_10.wav"));
  EXPECT_LT(at("player_excitement_12.wav"), at("playername.fx"));
  // Nothing comes after this name in the chain, so its presence is checked against the size.
  EXPECT_LT(at("playername.mat"), static_cast<long>(names.size()));
}

TEST_F(RaceCarResourcesTest, GarageMeshesCarryTheirSkinsEachOnceByWholeName) {
  RaceCar::GarageResources garage;
  // Repeated meshes merge into one entry that gathers their skins, and the second red is dropped.
  // For other.msh red stays although darkred contains it, so names are compared whole. A driver
  // without a mesh or without a skin adds nothing.
  garage.drivers = {Driver("rider.msh", "red"), Driver("rider.msh", "blue"), Driver("rider.msh", "red"),
                    Driver("other.msh", "darkred"), Driver("other.msh", "red"), Driver("", "green"),
                    Driver("lone.msh", "")};
  garage.paintJobSkins = {"gold", "mud"};
  // Slot meshes take the paint job skins, not the drivers'. The empty pair is not skipped: each
  // half still gives an entry made of the suffix alone.
  garage.slotMeshes = {{"seat.msh", "seat_b.msh"}, {"", ""}};
  garage.baseMeshes = {"atv_a.msh", "atv_b.msh"};
  // Index 1 picks atv_b.msh; -1 and 5 lie outside the two base meshes and fall back to the first.
  // Base meshes get no skin suffix and may repeat.
  garage.vehicleBaseMeshes = {1, -1, 5};
  qrv::vector<qrv::string> list;
  RaceCar::AppendGarageResources(garage, list);
  EXPECT_EQ(Strings(list), (std::vector<std::string>{
                               "rider.msh;skins=default,Ghost,red,blue",
                               "other.msh;skins=default,Ghost,darkred,red",
                               "seat.msh;skins=default,Ghost,gold,mud",
                               "seat_b.msh;skins=default,Ghost,gold,mud",
                               ";skins=default,Ghost,gold,mud",
                               ";skins=default,Ghost,gold,mud",
                               "atv_b.msh",
                               "atv_a.msh",
                               "atv_a.msh",
                           }));
}

}  // namespace
}  // namespace race_car_resources_test
