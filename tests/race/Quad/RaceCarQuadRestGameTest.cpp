// Quads at rest on the game's own Oval race: a player who touches nothing
// after the "GO" rests on the grid while the AI drive off, until his
// throttle wakes him.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace quad_rest_test {
namespace {

class RaceCarQuadRestGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  static std::vector<RaceCar*> Quads(GameModeKelvo* mode) {
    std::vector<RaceCar*> quads;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* quad = dynamic_cast<RaceCar*>(racer); quad && quad->HasPhysicsBind()) quads.push_back(quad);
    }
    return quads;
  }
  static bool Asleep(RaceCar* quad) { return quad->OdePhysicsBind()->IsAsleep(); }
};

TEST_F(RaceCarQuadRestGameTest, TheIdlePlayerRestsWhileTheAIDriveOffAndHisThrottleWakesHim) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  const std::vector<RaceCar*> quads = Quads(mode);
  ASSERT_EQ(quads.size(), 9u);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  bool restedBeforeStart = false;
  test_support::RunUntilRacing(*mode, [&](int frames) {
    Frames(frames);
    restedBeforeStart = restedBeforeStart || std::any_of(quads.begin(), quads.end(), Asleep);
  });
  ASSERT_TRUE(mode->IsRacing());
  EXPECT_FALSE(restedBeforeStart) << "the race holds the grid on its springs until the start";

  std::vector<vec3> grid;
  for (RaceCar* quad : quads) grid.push_back(quad->GetWorldPosition());
  Frames(60);
  ASSERT_TRUE(Asleep(player)) << "nobody at the player's controls: his quad rests";
  const vec3 resting = player->GetWorldPosition();
  Frames(60);
  EXPECT_EQ(player->GetWorldPosition(), resting) << "a resting quad stays exactly where it stood";
  for (size_t i = 0; i < quads.size(); ++i) {
    if (quads[i] == player) continue;
    EXPECT_FALSE(Asleep(quads[i])) << "AI " << i << " drives";
    EXPECT_GT((quads[i]->GetWorldPosition() - grid[i]).Length(), 500.0f) << "AI " << i << " drove off";
  }

  // The player's keys through the input devices, as a player presses them.
  test_support::OvalAutopilot pilot(BundledDataText("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(pilot.HasLine());
  const vec3 waiting = player->GetWorldPosition();
  for (int i = 0; i < 90; ++i) {
    pilot.Step(*mode, *player);
    Frames(1);
  }
  pilot.Release();
  EXPECT_FALSE(Asleep(player)) << "the throttle woke the player's quad";
  EXPECT_GT((player->GetWorldPosition() - waiting).Length(), 100.0f) << "and it drove off the grid";
}

}  // namespace
}  // namespace quad_rest_test
