// The town's gunman saved in the middle of his run to cover on the lap: his
// animation set resolves its clips only when his motion changes, so a game
// loaded while he runs must resolve them as the saving one last did. Loaded
// on a freshly resolved set he would set off with a start clip the saving
// run never played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_gunman_save_test {
namespace {

class FrontierGunmanSaveGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static NewAIHuman* Gunman() { return Find<NewAIHuman>("Gunman"); }
  // The clip he plays in each of the next frames.
  std::vector<std::string> Clips(int frames) {
    std::vector<std::string> clips;
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      clips.push_back(Gunman() ? Gunman()->GetAnimName() : "gone");
    }
    return clips;
  }
};

TEST_F(FrontierGunmanSaveGameTest, AGameSavedWhileHeRunsToCoverLoadsWithTheClipsHeRanOn) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier();
  ASSERT_NE(Gunman(), nullptr);
  // He sets off for cover once he has made out the quad, and when depends on
  // how the senses' shared work queues fall: saved once he is well under way.
  const vec3 post = Gunman()->GetWorldPosition();
  Frames(1500);
  for (int f = 0; f < 900 && (Gunman()->GetDestination() == vec3() ||
                              vec3::DistanceXZ(Gunman()->GetWorldPosition(), post) < 200.0f);
       ++f)
    Frames(1);
  ASSERT_FALSE(Gunman()->GetDestination() == vec3()) << "on his way to cover";
  const std::vector<uint8_t> bytes = SaveToBytes("gunman_runs");
  ASSERT_FALSE(bytes.empty());
  const std::vector<std::string> saved = Clips(30);
  ASSERT_TRUE(LoadInFreshGame("gunman_runs", bytes));
  ASSERT_NE(Gunman(), nullptr);
  EXPECT_EQ(Clips(30), saved);
}

}  // namespace
}  // namespace frontier_gunman_save_test
