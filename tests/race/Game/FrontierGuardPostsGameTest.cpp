// What the town's guard does at his posts, as the level lays it out: at the
// bank he watches the river for four seconds, at the hall he idles through
// his three idles for eight, each once before any repeats, and at the north
// post he sits on the ground for ten, his sitting clip playing all along,
// before he walks back to the south post.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "tests/race/Game/FrontierBrainNames.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierGuardPostsGameTest : public FrontierGameFixture {
 protected:
  bool Boot() {
    BootFrontier(1);
    guard = Find<NewAIHuman>("Guard");
    brain = guard ? dynamic_cast<AIController*>(guard->GetAIControllerObject()) : nullptr;
    return guard && brain;
  }
  std::string Activity() const { return ActivityOf(*brain); }
  std::string Post() const {
    const auto* post = dynamic_cast<const Waypoint*>(guard->GetCurrentWaypoint());
    return post ? post->GetName() : "";
  }
  float Now() const { return static_cast<float>(brain->GetTime()); }
  bool RunUntilActivity(const char* name, int limit = 60 * 120) {
    for (int f = 0; f < limit && Activity() != name; ++f) Frames(1);
    return Activity() == name;
  }
  NewAIHuman* guard = nullptr;
  AIController* brain = nullptr;
};

TEST_F(FrontierGuardPostsGameTest, AtTheBankHeWatchesTheRiverForFourSeconds) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilActivity("bhv_LookAt"));
  EXPECT_EQ(Post(), "GuardBankPost");
  const float start = Now();
  // The keg behind the stable upset him on his way here: raising his guard
  // comes first, and then the look.
  EXPECT_EQ(std::string(brain->GetCurrScenario()->GetShortName()), "ALI");
  for (int f = 0; f < 60 * 5 && std::string(brain->GetCurrScenario()->GetShortName()) == "ALI"; ++f) Frames(1);
  EXPECT_EQ(std::string(brain->GetCurrScenario()->GetShortName()), "ELA");
  const std::string line = Lines("NewAIHuman")["Guard"];
  EXPECT_TRUE(Has(line, " activity bhv_LookAt started")) << line;
  auto* river = Find<IGSObject>("RiverCurrentEast");
  ASSERT_NE(river, nullptr);
  bool watched = false;
  while (Activity() == "bhv_LookAt" && Now() - start < 10.0f) {
    Frames(1);
    watched = watched || guard->GetTrackedObject() == river;
  }
  EXPECT_TRUE(watched);
  EXPECT_GT(Now() - start, 4.0f);
  EXPECT_LT(Now() - start, 5.0f);
  EXPECT_EQ(Activity(), "mt_Move");
  EXPECT_EQ(Post(), "GuardHallPost") << "on to the hall";
}

TEST_F(FrontierGuardPostsGameTest, AtTheHallHeIdlesThroughEachIdleBeforeAnyRepeats) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilActivity("bhv_PlayRandomAnim"));
  EXPECT_EQ(Post(), "GuardHallPost");
  const float start = Now();
  std::vector<std::string> idles;
  while (Activity() == "bhv_PlayRandomAnim" && Now() - start < 20.0f) {
    Frames(1);
    const std::string clip = guard->GetAnimName();
    if (clip.rfind("C_N_S_Idle_", 0) == 0 && (idles.empty() || idles.back() != clip)) idles.push_back(clip);
  }
  ASSERT_GE(idles.size(), 3u);
  EXPECT_EQ(std::set<std::string>(idles.begin(), idles.begin() + 3).size(), 3u) << "each idle once first";
  // Eight seconds, then the idle playing ends before he goes on.
  EXPECT_GT(Now() - start, 8.0f);
  EXPECT_LT(Now() - start, 12.0f);
  EXPECT_EQ(Post(), "GuardNorthPost");
}

TEST_F(FrontierGuardPostsGameTest, AtTheNorthPostHeSitsOnTheGroundForTenSecondsWithHisClipPlaying) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilActivity("bhv_SitOnGround"));
  EXPECT_EQ(Post(), "GuardNorthPost");
  const float start = Now();
  float sitting = 0.0f;
  int idleFrames = 0;
  bool stoodUp = false;
  int frame = 0;
  while (Activity() == "bhv_SitOnGround" && Now() - start < 20.0f) {
    Frames(1);
    const std::string clip = guard->GetAnimName();
    if (clip == "C_N_S_SitGround") sitting += 1.0f / 60.0f;
    if (clip.empty() || clip == "none") ++idleFrames;
    stoodUp = stoodUp || clip == "C_N_S_SitGround_Up";
    if (clip == "C_N_S_SitGround" && ++frame % 60 == 0) {
      const std::string line = Lines("NewAIHuman")["Guard"];
      EXPECT_TRUE(Has(line, " animation C_N_S_SitGround phase ")) << line;
    }
  }
  // Three plays of his 3 s sitting loop, none of it standing still.
  EXPECT_GT(sitting, 8.5f);
  EXPECT_EQ(idleFrames, 0);
  EXPECT_TRUE(stoodUp);
  EXPECT_EQ(Activity(), "mt_Move");
  EXPECT_EQ(Post(), "GuardSouthPost") << "back to the south post";
}

}  // namespace
}  // namespace frontier_test
