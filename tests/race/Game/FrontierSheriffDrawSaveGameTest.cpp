// The sheriff's scripted alarm on the Frontier has him draw his revolver, and
// a game saved on the way loads into the same sheriff: one saved while the
// draw is under way finishes it on the saving run's frame, and one saved as
// he walks on with the revolver out keeps his stride looping. His mesh has
// no draw clip, so the walk plays on under the draw and must come back from
// the save as the loop it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_sheriff_draw_save_test {
namespace {

enum class SavedWhile { kDrawing, kWalkingDrawn };

class FrontierSheriffDrawSaveGameTest : public frontier_test::FrontierGameFixture,
                                        public ::testing::WithParamInterface<SavedWhile> {
 protected:
  static NewAIHuman* Sheriff() { return Find<NewAIHuman>("Sheriff"); }
  static std::string SheriffLine() {
    const auto lines = Lines("NewAIHuman");
    const auto found = lines.find("Sheriff");
    return found == lines.end() ? "gone" : found->second;
  }
  // His dump line in each of the next frames.
  std::vector<std::string> SheriffLines(int frames) {
    std::vector<std::string> lines;
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      lines.push_back(SheriffLine());
    }
    return lines;
  }
  // Steps frames until `until` holds, at most `limit`; whether it held.
  template <typename Until>
  bool StepUntil(int limit, const Until& until) {
    for (int f = 0; f < limit; ++f) {
      if (until()) return true;
      Frames(1);
    }
    return until();
  }
};

TEST_P(FrontierSheriffDrawSaveGameTest, AGameSavedAfterHisAlarmLoadsWithHisRevolverAndStrideAsTheyWere) {
  BootFrontier();
  NewAIHuman* sheriff = Sheriff();
  ASSERT_NE(sheriff, nullptr);
  ASSERT_TRUE(StepUntil(300, [&] { return sheriff->GetAIController() != nullptr; }));
  auto* brain = dynamic_cast<AIController*>(sheriff->GetAIController());
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->GetAlarmLevel(), 0);
  EXPECT_TRUE(Has(SheriffLine(), " weapon=holstered")) << SheriffLine();
  // The level's script alarms him nine seconds into the race: out comes his revolver.
  ASSERT_TRUE(StepUntil(1500, [&] { return sheriff->IsDrawing(); })) << SheriffLine();
  EXPECT_EQ(brain->GetAlarmLevel(), 2) << SheriffLine();
  EXPECT_TRUE(Has(SheriffLine(), " weapon=drawing")) << SheriffLine();
  if (GetParam() == SavedWhile::kWalkingDrawn) {
    ASSERT_TRUE(StepUntil(600, [&] {
      return sheriff->IsWeaponDrawnFlag() && !sheriff->IsDrawing() && Has(SheriffLine(), "animation C_N_W_Forward");
    })) << SheriffLine();
    // Well into his stride, so that a clip played once would have ended.
    Frames(90);
    ASSERT_TRUE(Has(SheriffLine(), " weapon=drawn")) << SheriffLine();
    ASSERT_TRUE(sheriff->IsAnimLooping()) << SheriffLine();
  }
  const std::vector<uint8_t> bytes = SaveToBytes("sheriff_draws");
  ASSERT_FALSE(bytes.empty());
  const std::vector<std::string> saved = SheriffLines(60);
  ASSERT_TRUE(LoadInFreshGame("sheriff_draws", bytes));
  ASSERT_NE(Sheriff(), nullptr);
  const std::vector<std::string> loaded = SheriffLines(60);
  for (size_t f = 0; f < saved.size(); ++f) ASSERT_EQ(loaded[f], saved[f]) << "frame " << f + 1 << " after the load";
  EXPECT_TRUE(Has(saved.back(), " weapon=drawn")) << saved.back();
}

INSTANTIATE_TEST_SUITE_P(Moments, FrontierSheriffDrawSaveGameTest,
                         ::testing::Values(SavedWhile::kDrawing, SavedWhile::kWalkingDrawn),
                         [](const ::testing::TestParamInfo<SavedWhile>& info) {
                           return info.param == SavedWhile::kDrawing ? "WhileHeDraws" : "AsHeWalksWithItDrawn";
                         });

}  // namespace
}  // namespace frontier_sheriff_draw_save_test
