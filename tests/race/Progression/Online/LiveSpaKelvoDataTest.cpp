/*
 * Checks the lookups and the score writing of the shared CLiveSpaKelvoData instance: platform ids
 * to list positions and back, text keys by position, and the view entries built from a score. The
 * fixture resets DLCManager's masks around each test, because the text keys are checked for a
 * state without the pack. Ids, positions and scores out of range are expected to give fixed
 * fallbacks, not errors.
 */
#include "race/Progression/Online/LiveSpaKelvoData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/Progression/DLCManager.h"

namespace {

class LiveSpaKelvoDataTest : public ::testing::Test {
 protected:
  // The masks are static and outlive a test, so they are cleared on both sides of it.
  void SetUp() override { DLCManager::ResetMasks(); }
  void TearDown() override { DLCManager::ResetMasks(); }
  const CLiveSpaKelvoData& data = CLiveSpaKelvoData::Instance();
};

TEST_F(LiveSpaKelvoDataTest, PositionsAndIdsFollowThePlatformOrder) {
  struct Case {
    int platformId;
    int position;
  };
  // 126 and unknown ids share position 0; 139 and 140 sit swapped against
  // the game's own indices.
  const std::vector<Case> cases = {{126, 0}, {127, 1}, {137, 11}, {139, 12}, {140, 13},
                                   {141, 14}, {138, 0}, {0, 0},   {142, 0}};
  for (const Case& c : cases) EXPECT_EQ(data.GetAchievementPosition(c.platformId), c.position) << c.platformId;
  EXPECT_EQ(data.GetAchievementPlatformId(12), 139);
  EXPECT_EQ(data.GetAchievementPlatformId(14), 141);
  EXPECT_EQ(data.GetAchievementPlatformId(-1), 0);
  EXPECT_EQ(data.GetAchievementPlatformId(15), 0);
}

TEST_F(LiveSpaKelvoDataTest, WithoutThePackItsPositionsReadUnknown) {
  ASSERT_EQ(DLCManager::GetInstalledMask() & 2u, 0u);
  EXPECT_EQ(data.GetAchievementCount(), 12);
  EXPECT_EQ(data.GetAchievementNameKey(0), "&Ach_126_Name&");
  EXPECT_EQ(data.GetAchievementUnlockedKey(0), "&Ach_39_Done&");
  EXPECT_EQ(data.GetAchievementDescriptionKey(11), "&Ach_137_Desc&");
  EXPECT_EQ(data.GetAchievementUnlockedKey(11), "&Ach_11_Done&");
  // Positions 12 to 14 do have platform ids (the first test reads 139 at 12), yet their texts stay
  // "Unknown" here; 15 and -1 lie outside the list.
  for (int position : {12, 13, 14, 15, -1}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(data.GetAchievementNameKey(position), "Unknown");
    EXPECT_EQ(data.GetAchievementDescriptionKey(position), "Unknown");
    EXPECT_EQ(data.GetAchievementUnlockedKey(position), "Unknown");
  }
}

TEST_F(LiveSpaKelvoDataTest, OnlyAScoreAboveZeroBecomesViewEntries) {
  engine::online::StatsWriteRequest nothing;
  nothing.score = 0;
  data.AddScoreToViews(nothing, {1, 2, 3});
  data.AddScoreToView(nothing, 4);
  EXPECT_TRUE(nothing.views.empty());

  engine::online::StatsWriteRequest seven;
  seven.score = 7;
  data.AddScoreToViews(seven, {1, 2, 3});
  ASSERT_EQ(seven.views.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seven.views[i].viewId, static_cast<int32_t>(i + 1));
    ASSERT_EQ(seven.views[i].properties.size(), 1u);
    EXPECT_EQ(seven.views[i].properties[0].id, 0x2000002Cu);
    EXPECT_EQ(seven.views[i].properties[0].type, 2);
    EXPECT_EQ(seven.views[i].properties[0].value, 7);
  }
  engine::online::StatsWriteRequest negative;
  // The limit is above zero, not merely non-zero: -3 adds no view, just as 0 does.
  negative.score = -3;
  data.AddScoreToView(negative, 1);
  EXPECT_TRUE(negative.views.empty());
}

}  // namespace
