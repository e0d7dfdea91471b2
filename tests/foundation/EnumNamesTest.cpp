/*
 * Pins the enum name tables to the numeric values they stand for, so an entry that is moved,
 * renamed or dropped fails here. Tables are read in both directions, from index to name and back
 * through IndexOf. The two FromName helpers are then checked for their answers to unknown names,
 * which differ: -1 for a vehicle, 4 for a boost.
 */
#include "foundation/EnumNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(EnumNames, TablesHoldTheirEntriesAtTheirValues) {
  const struct {
    const EnumNameTable& table;
    uint32_t count;
    uint32_t index;
    const char* name;
  } cases[] = {
      {StatisticNames(), kStatisticNameCount, 0, "RANKING_POINTS"},
      {StatisticNames(), kStatisticNameCount, 10, "NET_RACES_WON_IN_ROW_WITHOUT_CRASH"},
      {StatisticNames(), kStatisticNameCount, 17, "BOOSTFEATS"},
      {StatisticNames(), kStatisticNameCount, 27, "NET_RACES_WON_FROM_DLC"},
      {PlayerKindNames(), kPlayerKindNameCount, 2, "SandMPlayer"},
      {RiderAnimationNames(), kRiderAnimationNameCount, 0, "FRONT"},
      {RiderAnimationNames(), kRiderAnimationNameCount, 30, "WHEELE"},
      {RiderAnimationNames(), kRiderAnimationNameCount, 50, "POWER_JUMP_TAKE_OFF"},
      {RiderAnimationNames(), kRiderAnimationNameCount, 51, "UNSUPPORTED_1"},
      {RiderAnimationNames(), kRiderAnimationNameCount, 60, "UNSUPPORTED_10"},
      {RiderAnimationNames(), kRiderAnimationNameCount, 70, "UNSUPPORTED_20"},
      {RiderAnimationNames(), kRiderAnimationNameCount, 71, "UNDEFINED"},
      {ElementStateNames(), kElementStateNameCount, 7, "STATE_LOOP_PAUSE"},
      {VehicleKindNames(), kVehicleKindNameCount, 1, "QUAD"},
      {BoostKindNames(), kBoostKindNameCount, 2, "BOOST_CUT"},
  };
  for (const auto& c : cases) {
    // A wrong size ends the test before the table is indexed. UNSUPPORTED_n sits at index 50 + n,
    // so UNSUPPORTED_10 is 60, and UNDEFINED follows UNSUPPORTED_20 at 71.
    ASSERT_EQ(c.table.size(), c.count);
    EXPECT_STREQ(c.table[c.index].c_str(), c.name);
    EXPECT_EQ(c.table.IndexOf(qrv::string(c.name)), static_cast<int32_t>(c.index));
  }
}

TEST(EnumNames, EveryEntryIsFilledAndUnique) {
  for (const EnumNameTable* table : {&StatisticNames(), &PlayerKindNames(), &RiderAnimationNames(),
                                     &ElementStateNames(), &VehicleKindNames(), &BoostKindNames()}) {
    std::set<std::string> seen;
    for (const qrv::string& name : *table) {
      EXPECT_FALSE(name.empty());
      // The set copies the text, so entries are compared by content and not by pointer. A repeated
      // name would leave IndexOf with two possible answers.
      EXPECT_TRUE(seen.insert(name.c_str()).second) << name.c_str();
    }
  }
}

TEST(EnumNames, LookupsByNameAreExactAndCaseSensitive) {
  const struct {
    const char* name;
    int32_t vehicle;
    int32_t boost;
  } cases[] = {
      {"MTX", 0, 4},   {"QUAD", 1, 4},       {"quad", -1, 4},      {"NONE", -1, 4}, {"", -1, 4},
      {"BOOST", -1, 0}, {"SHORT_CUT", -1, 1}, {"BOOST_CUT", -1, 2}, {"boost", -1, 4}, {"BOOST ", -1, 4},
  };
  // Each name goes through both lookups, so a valid vehicle name also shows the boost fallback. A
  // trailing space is not trimmed: "BOOST " gives 4, where "BOOST" gives 0.
  for (const auto& c : cases) {
    EXPECT_EQ(VehicleKindFromName(qrv::string(c.name)), c.vehicle) << c.name;
    EXPECT_EQ(BoostKindFromName(qrv::string(c.name)), c.boost) << c.name;
  }
  EXPECT_STREQ(kVehicleKindNone, "NONE");
}

}  // namespace
