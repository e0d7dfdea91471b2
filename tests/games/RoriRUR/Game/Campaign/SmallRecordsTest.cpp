// The small records of the action framework: the random strings group, the
// text records of the logs and objectives, the shop's records and the
// respawn records.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Campaign/TextRecords.h"
#include "games/RoriRUR/Game/Inventory/RespawnInfo.h"
#include "games/RoriRUR/Game/Network/Framework/UnlockItemInfo.h"
#include "games/RoriRUR/Game/Network/Framework/UpgradeCharacterInfo.h"
#include "games/RoriRUR/Game/Sound/RandomStringsGroup.h"

namespace small_records_test {
namespace {

TEST(RandomStringsGroupTest, EveryStringComesOnceBeforeAnyRepeatsAndAnEmptyGroupGivesNothing) {
  RandomStringsGroup group;
  EXPECT_EQ(group.Pick(), "");
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) group.Add(name);
  // Three picks make one full cycle, so each reseeding falls between two cycles. The seed may
  // change the order of the names but not the rule that all three come once.
  for (int64_t seed : {1, 2, 3, 99}) {
    RandomSetSeed(seed);
    for (int round = 0; round < 3; ++round) {
      std::set<std::string> seen;
      for (int i = 0; i < 3; ++i) seen.insert(group.Pick());
      // A repeat within the three picks would leave fewer than three names in the set.
      EXPECT_EQ(seen, (std::set<std::string>{"a.wav", "b.wav", "c.wav"})) << seed << "/" << round;
    }
  }
  std::vector<std::string> listed;
  // Both calls add to the end of the list and follow the order of Add, whatever the picks before
  // them drew.
  group.AppendWithSuffix(listed, "_x");
  group.AppendCopies(listed);
  EXPECT_EQ(listed, (std::vector<std::string>{"a.wav_x", "b.wav_x", "c.wav_x", "a.wav", "b.wav", "c.wav"}));
  group.Clear();
  EXPECT_EQ(group.Pick(), "");
}

TEST(TextRecordsTest, EqualityAsTheMenusCompareThem) {
  // The short constructor fills in scale 1, white and a cleared flag, which is why this record
  // equals the one that spells them out.
  const SpriteTextInfo plain(L"Go north");
  EXPECT_TRUE(plain.IsChanged());
  EXPECT_FLOAT_EQ(plain.m_Scale, 1.0f);
  const SpriteTextInfo same(L"Go north", 1.0f, vec3(1, 1, 1), false);
  const SpriteTextInfo flagged(L"Go north", 1.0f, vec3(1, 1, 1), true);
  const SpriteTextInfo red(L"Go north", 1.0f, vec3(1, 0, 0), false);
  EXPECT_TRUE(plain.Equals(&same));
  EXPECT_FALSE(plain.Equals(&flagged)) << "differing only in the flag";
  EXPECT_FALSE(plain.Equals(&red));
  EXPECT_FALSE(plain.Equals(nullptr));
  const LogItem entry(L"Found the map", vec3(0.5f, 0.5f, 0.5f), 0.8f);
  EXPECT_FALSE(entry.m_Flag);
  EXPECT_FLOAT_EQ(entry.m_Scale, 0.8f);

  const ObjectiveTextInfo objective("Reach the mill", false);
  const ObjectiveTextInfo again("Reach the mill", false);
  const ObjectiveTextInfo done("Reach the mill", true);
  const ObjectiveTextInfo empty("", false);
  EXPECT_TRUE(objective.Equals(&again));
  EXPECT_FALSE(objective.Equals(&done));
  // An objective with empty text is unequal even to itself, so Equals cannot be used to find such
  // a record again.
  EXPECT_FALSE(empty.Equals(&empty)) << "no text of its own";
}

TEST(ShopRecordsTest, APurchasedItemIsNotOfferedAndACharacterStartsWithItsTwoCosts) {
  UnlockItemInfo item("Rifle", 1, 3, "A rifle", 250.0f, "second", "third");
  item.SetOffered(true);
  EXPECT_TRUE(item.IsOfferedForSale());
  // The test does not withdraw the offer; the purchase alone ends it.
  item.SetPurchased(true);
  EXPECT_FALSE(item.IsOfferedForSale());
  const UpgradeCharacterInfo character(7, UpgradeCharacterCashInfo(1, 100), UpgradeCharacterCashInfo(2, 250));
  // The indexed reads below need both costs, so a wrong size ends the test here. The costs keep
  // the order of the constructor's arguments.
  ASSERT_EQ(character.m_Costs.size(), 2u);
  EXPECT_EQ(character.m_Costs[1].GetFirst(), 2);
  EXPECT_EQ(character.m_Costs[1].GetSecond(), 250);
  // Neither this count nor the -1 below comes from the arguments; they are the values a new record
  // starts with.
  EXPECT_EQ(character.m_Count, 0);
  EXPECT_FLOAT_EQ(character.m_Value, -1.0f);
}

TEST(RespawnRecordsTest, WithoutASourceACopyStandsAtTheOriginFacingForward) {
  // A null source is accepted. Position and axes fall back to the origin with z forward and y up,
  // the count and delay still come from the arguments, and there is no class or object to report.
  const RespawnObjectCopyInfo copy(nullptr, 3, 12.5f);
  EXPECT_EQ(copy.m_Position, vec3(0, 0, 0));
  EXPECT_EQ(copy.m_Forward, vec3(0, 0, 1));
  EXPECT_EQ(copy.m_Up, vec3(0, 1, 0));
  EXPECT_EQ(copy.m_Count, 3);
  EXPECT_FLOAT_EQ(copy.m_Delay, 12.5f);
  EXPECT_EQ(copy.GetClass(), nullptr);
  EXPECT_EQ(copy.GetObject(), nullptr);
}

}  // namespace
}  // namespace small_records_test
