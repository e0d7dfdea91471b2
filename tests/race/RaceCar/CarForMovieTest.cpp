// The movie quad in a race level booted through the game: moved as a movie
// would move it, frames stepped.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/CarForMovie.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace car_for_movie_test {
namespace {

class CarForMovieTest : public kelvo_test::RaceCarFixture {
 protected:
  // Returns the first movie car in the module, or null when the race fails to boot or holds none.
  // The flag line is written only when asked for, so otherwise the field keeps its default.
  CarForMovie* BootWith(const std::string& mesh, bool synchro = false) {
    std::string movie = "object(\"CarForMovie\", \"Movie\") {\n  text(\"m_sMeshName\", \"" + mesh +
                        "\")\n  position([3000, 0, 3000])\n";
    if (synchro) movie += "  bool(\"m_SynchorWithPlayerCarMesh\", 1)\n";
    movie += "}\n";
    if (!BootRace(0, FlatTerrain(10000.0f) + Spawners(2) + movie)) return nullptr;
    for (IGSObject* object : Module()->GetObjects()) {
      if (auto* car = dynamic_cast<CarForMovie*>(object)) return car;
    }
    return nullptr;
  }
  // Only the translation row changes, so the car keeps its heading and axes read earlier stay
  // valid. The wheels react on the next stepped frame.
  static void Move(CarForMovie* car, const vec3& by) {
    mtx43 world = car->GetWorldMatrix();
    world.SetRow(3, world.GetRow(3) + by);
    car->SetWorldMatrix(world);
  }
};

TEST_F(CarForMovieTest, WheelsTurnByTheDistanceAlongTheForwardAxisOnly) {
  CarForMovie* car = BootWith("moviequad.msh");
  ASSERT_NE(car, nullptr);
  EXPECT_FLOAT_EQ(car->m_FrontWheelMultiplier, 1.0f);
  ASSERT_FLOAT_EQ(car->GetWheelRadius(), 30.0f);
  const vec3 forward = car->GetWorldMatrix().GetRow(2);
  const vec3 side = car->GetWorldMatrix().GetRow(0);
  const float turnLength = 30.0f * 6.2831855f;  // one whole turn

  Move(car, side * 500.0f);
  Frames(1);
  for (int wheel = 0; wheel < 4; ++wheel) EXPECT_FLOAT_EQ(car->GetWheelAngle(wheel), 0.0f) << "sideways";

  // A quarter of the 188.5 unit circumference gives 90 degrees, with opposite signs on the even
  // and odd wheels.
  Move(car, forward * (turnLength * 0.25f));
  Frames(1);
  EXPECT_NEAR(car->GetWheelAngle(0), -90.0f, 1e-2f);
  EXPECT_NEAR(car->GetWheelAngle(1), 90.0f, 1e-2f);
  EXPECT_NEAR(car->GetWheelAngle(2), -90.0f, 1e-2f);
  EXPECT_NEAR(car->GetWheelAngle(3), 90.0f, 1e-2f);

  car->m_RearWheelMultiplier = 2.0f;
  // Angles add up and are not wrapped: half a turn back takes wheel 0 from -90 to -90 + 180 = 90,
  // and the doubled rear wheel 3 from 90 to 90 - 360 = -270.
  Move(car, forward * (-turnLength * 0.5f));
  Frames(1);
  EXPECT_NEAR(car->GetWheelAngle(0), 90.0f, 1e-2f) << "backwards turns the other way";
  EXPECT_NEAR(car->GetWheelAngle(3), -270.0f, 1e-2f);
  const int element = car->GetElementID("wheel_fl");
  EXPECT_NEAR(car->GetElementLocalMatrix(element).GetRow(1).z, std::sin(-90.0f * 3.14159265f / 180.0f), 1e-3f)
      << "the element turned about its own X axis";
}

TEST_F(CarForMovieTest, AModelWithoutTheFrontRightWheelNeverTurnsAnyWheel) {
  CarForMovie* car = BootWith("quad.msh");
  ASSERT_NE(car, nullptr);
  EXPECT_FLOAT_EQ(car->GetWheelRadius(), 0.0f);
  // At a radius of 30 this distance would be over two turns, so zero angles cannot come from too
  // short a move.
  Move(car, car->GetWorldMatrix().GetRow(2) * 400.0f);
  Frames(2);
  for (int wheel = 0; wheel < 4; ++wheel) EXPECT_FLOAT_EQ(car->GetWheelAngle(wheel), 0.0f);
}

TEST_F(CarForMovieTest, SynchronisedMovieQuadsTakeThePlayersMesh) {
  CarForMovie* car = BootWith("intro_dmg_anim.msh", true);
  ASSERT_NE(car, nullptr);
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetPlayerVehicle());
  ASSERT_NE(player, nullptr);
  player->SetMeshName("Data/Meshes/ATV.msh");
  Frames(1);
  EXPECT_STREQ(car->GetMeshName(), "atv_dmg_anm.msh");
  car->SetMeshName("movie_atv_body.msh");
  Frames(1);
  EXPECT_STREQ(car->GetMeshName(), "movie_atv_body.msh") << "a mesh naming the car is left alone";
  // A mesh set after the first swap is replaced too, so the name is looked at again on later
  // frames and not just once at creation.
  car->SetMeshName("intro.msh");
  Frames(1);
  EXPECT_STREQ(car->GetMeshName(), "atv_full.msh");
}

}  // namespace
}  // namespace car_for_movie_test
