// The storekeeper on the booted Frontier watches the main street: while the
// player's quad (the store ride's recording) is far off she is calm; as it
// comes up the street into her sight she recognises it, the sooner the
// nearer, then is alarmed with the quad as her active enemy. A quick save
// taken while she is still recognising loads with the same brain.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_storekeeper_watch_test {
namespace {

constexpr const char* kBrain = "Controller_of_Storekeeper";

class FrontierStorekeeperWatchGameTest : public frontier_test::FrontierGameFixture {
 protected:
  void BootRide() {
    // Alone against the clock: in a full race an AI quad can ram the ridden
    // one off the recorded way past the store, and where the AI quads ride
    // moves with every other object the level holds.
    levelSwitch = "-gamemode TimeAttack -input=Data/Recordings/frontier_store_ride.rec -play -level";
    BootFrontier();
  }
  static std::string Brain() {
    const std::map<std::string, std::string> lines = Lines("AIControllerHuman");
    auto found = lines.find(kBrain);
    return found == lines.end() ? std::string() : found->second;
  }
};

TEST_F(FrontierStorekeeperWatchGameTest, SheRecognisesTheQuadRidingUpTheStreetAndTakesItForHerEnemy) {
  BootRide();
  int firstRecognising = -1, firstAlarmed = -1;
  std::string before;
  for (int frame = 1; frame <= 2400 && firstAlarmed < 0; ++frame) {
    Frames(1);
    const std::string line = Brain();
    ASSERT_FALSE(line.empty());
    if (frame == 600) before = line;
    if (firstRecognising < 0 && Has(line, " recognising ")) firstRecognising = frame;
    if (Has(line, "alarm alarmed")) firstAlarmed = frame;
  }
  EXPECT_TRUE(Has(before, "alarm calm") && Has(before, "enemy none enemies 0 friends 0")) << before;
  ASSERT_GT(firstRecognising, 600) << "nothing to see before the quad comes up the street";
  ASSERT_GT(firstAlarmed, firstRecognising) << "recognition takes its time at the street's distance";
  const std::string after = Brain();
  EXPECT_TRUE(Has(after, "enemy PlayerQuad recognised enemies 1")) << after;
  Frames(300);
  EXPECT_TRUE(Has(Brain(), "alarm alarmed")) << Brain();
  EXPECT_TRUE(Has(Brain(), "enemy PlayerQuad")) << Brain();
}

TEST_F(FrontierStorekeeperWatchGameTest, AQuickSaveTakenWhileSheRecognisesLoadsTheSameBrain) {
  BootRide();
  int frame = 0;
  for (; frame < 2400 && !Has(Brain(), " recognising "); ++frame) Frames(1);
  ASSERT_TRUE(Has(Brain(), " recognising ")) << Brain();
  const std::string saved = Brain();
  const std::vector<uint8_t> bytes = SaveToBytes("storekeeper_watch");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("storekeeper_watch", bytes));
  EXPECT_EQ(Brain(), saved);
}

}  // namespace
}  // namespace frontier_storekeeper_watch_test
