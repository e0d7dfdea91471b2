// The save-notification request list the console dashboards keep: ids in
// order, a zero duration removes an entry, an untimed entry never runs out,
// and the shortest wait is -1 with nothing timed.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"

namespace save_notification_list_test {
namespace {

TEST(SaveNotificationListTest, DurationsDecideWhatStaysAndHowLongTheShortestWaitIs) {
  SaveNotificationQueue list;
  std::string text = "unchanged";
  EXPECT_FALSE(list.GetFirst(text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_FLOAT_EQ(list.GetShortestRemaining(), -1.0f) << "empty";

  const int untimed = list.Add(0.0f);
  const int timed = list.Add(3.0f);
  const int longer = list.Add(7.0f);
  EXPECT_EQ(timed, untimed + 1);
  EXPECT_EQ(longer, timed + 1);
  list.SetText(untimed, "Saving...");
  EXPECT_FLOAT_EQ(list.GetShortestRemaining(), 3.0f) << "the untimed entry has no wait";
  list.RemoveExpired();
  EXPECT_EQ(list.Size(), 3u);

  list.SetDuration(timed, 0.0f);
  EXPECT_EQ(list.Size(), 2u) << "a zero duration removes the entry";
  list.SetDuration(12345, 1.0f);
  EXPECT_EQ(list.Size(), 2u) << "an unknown id changes nothing";
  list.SetDuration(longer, 5.0f);
  EXPECT_FLOAT_EQ(list.GetShortestRemaining(), 5.0f);
  ASSERT_TRUE(list.GetFirst(text));
  EXPECT_EQ(text, "Saving...") << "the smallest id first";
  list.Clear();
  EXPECT_EQ(list.Size(), 0u);
  EXPECT_GT(list.Add(1.0f), longer) << "ids are never given twice";
}

}  // namespace
}  // namespace save_notification_list_test
