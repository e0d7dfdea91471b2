// The Frontier's mine and kegs booted as the program boots them: the
// player's recorded ride over the mine at the stable's bend sets off both
// kegs, wrecks the crate and the annihilator clears the wreck, as the world
// dump tells it; and the barrel by the trough leaks from the script's shot.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Props/Explosives/Barrel.h"
#include "games/RoriRUR/Game/Props/Explosives/Destroyable.h"
#include "games/RoriRUR/Game/Props/Explosives/Explosives.h"
#include "games/RoriRUR/Game/Props/Receivers/Receivers.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

class FrontierExplosivesGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
  }
  static std::string Describe(const char* name) {
    ILevel* level = engine::world::RunningLevel();
    auto* object = level ? dynamic_cast<GameObject*>(level->GetObjectByName(name)) : nullptr;
    std::string state;
    if (object) object->DescribeState(state);
    return state;
  }
  static bool Says(const char* name, const char* text) { return Describe(name).find(text) != std::string::npos; }
  // The frame count the level has run, as the dump counts it.
  void FramesTo(int frame) {
    while (static_cast<int>(engine::FrameLoop().GetFrameCount()) < frame) Frames(1);
  }
};

TEST_F(FrontierExplosivesGameTest, TheRecordedRideOverTheStableMineBlowsTheYardUpAndTheWreckIsCleared) {
  levelSwitch = "-input=Data/Recordings/mine_run.rec -play -level";
  BootWithLevel("Frontier");
  FramesTo(1200);
  EXPECT_TRUE(Says("StableMine", "clicked=yes")) << Describe("StableMine");
  EXPECT_TRUE(Says("StableKegEast", "alive=yes")) << "the kegs wait for the mine";
  FramesTo(1260);
  EXPECT_TRUE(Says("StableMine", "alive=no exploded=yes")) << Describe("StableMine");
  for (const char* keg : {"StableKegEast", "StableKegNorth"}) {
    EXPECT_TRUE(Says(keg, "alive=no exploded=yes")) << keg << ": " << Describe(keg);
  }
  EXPECT_TRUE(Says("StableCrate", "demolished=yes")) << Describe("StableCrate");
  EXPECT_TRUE(Says("StableCrate", "mesh=frontier_cratedem00.msh"));
  FramesTo(1320);
  EXPECT_TRUE(Says("StableYardAnihilator", "runs=1 removed=1")) << Describe("StableYardAnihilator");
  EXPECT_TRUE(Says("StableCrate", " removed")) << Describe("StableCrate");
  EXPECT_TRUE(Says("TroughBarrel", "holes=1 leaking=1")) << Describe("TroughBarrel");
}

}  // namespace
}  // namespace frontier_test
