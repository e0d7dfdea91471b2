// The quads' sound lists on the game's own Oval race: every quad the race
// makes finds its numbered sound files, and its race plays them.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/media/sound_layer.h"
#include "race/RaceCar/Effects/CarSoundsHelper.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class RaceCarSoundListsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
};

TEST_F(RaceCarSoundListsGameTest, EveryQuadOfTheRaceLoadsItsListsAndItsRacePlaysThem) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  ASSERT_GE(mode->GetRacerCount(), 2);
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    auto* car = dynamic_cast<RaceCar*>(racer);
    ASSERT_NE(car, nullptr);
    CarSoundsHelper* sounds = car->GetSoundPlayer();
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(sounds->IsLoaded());
    EXPECT_EQ(sounds->GetBaseName(), "RaceCarQuad_");
    // The bundled landings are numbered 00, 01 and 03: the gap ends the list.
    EXPECT_EQ(sounds->GetVariantNames(CSC_LAND),
              (std::vector<std::string>{"RaceCarQuad_LAND_00.wav", "RaceCarQuad_LAND_01.wav"}));
  }
  engine::Sound().ClearLog();
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Frames(1500);
  int played = 0;
  for (const std::string& line : engine::Sound().GetLog()) played += line.find("RaceCarQuad_") != std::string::npos;
  EXPECT_GT(played, 0) << "the quads' own sounds are asked for as they race";
}

}  // namespace
}  // namespace ai_test
