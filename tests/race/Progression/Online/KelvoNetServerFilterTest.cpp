/*
 * Builds filters by hand and tries each in two roles: Matches judges one server record, and
 * ApplyToSearch writes into the search filter sent ahead. Game-mode and track filters can name a
 * single wanted value in the search, while several values are left to Matches. The map and region
 * filters leave the search alone, one refusing the tried servers and the other letting them
 * through. The manager takes ownership of its filters and applies them one after another to the
 * same search, so their order matters.
 */
#include "race/Progression/Online/KelvoNetServerFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace online_test {
namespace {

namespace dsc = net::discovery;

dsc::Record Server(int32_t gameType, int32_t track) {
  // The braces zero the whole record, so the fields not set here have a known value.
  dsc::Record record{};
  dsc::PutInt32(record, dsc::kGameTypeOffset, gameType);
  dsc::PutInt32(record, dsc::kTrackOffset, track);
  return record;
}

// Returns the concrete type, which a pointer to the base filter or the manager's Add can then take
// over.
template <typename T>
std::unique_ptr<T> With(std::vector<int> values) {
  auto filter = std::make_unique<T>();
  for (int value : values) filter->AddValue(value);
  return filter;
}

TEST(KelvoNetServerFilterTest, ListFiltersMatchTheirFieldAndNarrowTheSearchOnlyWithOneValue) {
  const struct {
    bool gameMode;  // else the track-number filter
    std::vector<int> values;
    int32_t gameType, track;
    bool matches;
    int32_t entry;  // what the search filter's entry becomes
  } cases[] = {
      {true, {}, 3, 7, true, -1},        {true, {3}, 3, 7, true, 3},      {true, {3}, 2, 3, false, 3},
      {true, {1, 3}, 3, 1, true, -1},    {true, {1, 2}, 3, 1, false, -1}, {false, {}, 3, 7, true, -1},
      {false, {7}, 3, 7, true, 7},       {false, {7}, 7, 3, false, 7},    {false, {5, 7}, 0, 7, true, -1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<KelvoNetServerFilter> filter;
    if (c.gameMode) {
      filter = With<KelvoGameModeNetServerFilter>(c.values);
    } else {
      filter = With<KelvoTrackNumNetServerFilter>(c.values);
    }
    EXPECT_EQ(filter->Matches(Server(c.gameType, c.track)), c.matches) << c.gameMode << " " << c.values.size();
    dsc::Filter search = dsc::AnyFilter();
    // 42 is in both entries beforehand, so the -1 has to be written by the filter, and a stray
    // write to the other entry shows.
    search[1] = search[3] = 42;
    filter->ApplyToSearch(search);
    const size_t entry = c.gameMode ? dsc::kFilterGameTypeEntry : dsc::kFilterTrackEntry;
    EXPECT_EQ(search[entry], c.entry);
    EXPECT_EQ(search[c.gameMode ? dsc::kFilterTrackEntry : dsc::kFilterGameTypeEntry], 42) << "the other entry stays";
    // GetValues replaces what the caller's vector held; the 99 must be gone even when the filter
    // is empty.
    std::vector<int> values{99};
    filter->GetValues(values);
    EXPECT_EQ(values, c.values);
    filter->Clear();
    EXPECT_TRUE(filter->Matches(Server(c.gameType + 1, c.track + 1))) << "empty again";
  }
}

TEST(KelvoNetServerFilterTest, TheMapFilterKeepsValuesOnceAndLetsNoServerThrough) {
  KelvoMapNetServerFilter map;
  EXPECT_FALSE(map.Matches(Server(0, 4))) << "pinned: empty, it still refuses";
  // 4 is added twice and kept once, at its first place.
  for (int value : {4, 9, 4}) map.AddValue(value);
  std::vector<int> values;
  map.GetValues(values);
  EXPECT_EQ(values, (std::vector<int>{4, 9}));
  EXPECT_FALSE(map.Matches(Server(0, 4))) << "pinned: a held value refuses too";
  dsc::Filter search = dsc::AnyFilter();
  // The map filter writes nothing, so the 12 has to stay.
  search[3] = 12;
  map.ApplyToSearch(search);
  EXPECT_EQ(search[3], 12);
}

TEST(KelvoNetServerFilterTest, TheRegionFilterKeepsTwoKindsOfNameAndNeverNarrows) {
  KelvoRegionNetServerFilter region;
  region.AddName("Tropic");
  region.AddSecondName("Canyon");
  // The region filter ignores numbers, and its GetValues leaves the caller's vector as it was
  // instead of emptying it.
  region.AddValue(3);
  std::vector<int> values{1};
  region.GetValues(values);
  EXPECT_EQ(values, (std::vector<int>{1})) << "no values of its own";
  EXPECT_EQ(region.GetNames(), (std::vector<std::string>{"Tropic"}));
  EXPECT_EQ(region.GetSecondNames(), (std::vector<std::string>{"Canyon"}));
  EXPECT_TRUE(region.Matches(Server(0, 0)));
  dsc::Filter search = dsc::AnyFilter();
  search[1] = 4;
  region.ApplyToSearch(search);
  // Compares the complete filter, so a change to any entry would show and not just one to entry 1.
  EXPECT_EQ(search, [] {
    dsc::Filter expected = dsc::AnyFilter();
    expected[1] = 4;
    return expected;
  }());
  region.Clear();
  EXPECT_TRUE(region.GetNames().empty());
  EXPECT_TRUE(region.GetSecondNames().empty());
}

TEST(KelvoNetServerFilterTest, TheManagerSwapsTheLastIntoARemovedPlaceAndAppliesAllInOrder) {
  KelvoNetServerFilterManager manager;
  manager.Add(With<KelvoTrackNumNetServerFilter>({3}));
  manager.Add(With<KelvoGameModeNetServerFilter>({1}));
  manager.Add(With<KelvoMapNetServerFilter>({5}));
  manager.Add(With<KelvoTrackNumNetServerFilter>({8, 9}));
  // Plain pointers into the manager, which owns the filters; they serve to recognise them after
  // the places have changed.
  KelvoNetServerFilter* gameMode = manager.GetAt(1);
  KelvoNetServerFilter* lastTrack = manager.GetAt(3);
  dsc::Filter search = dsc::AnyFilter();
  manager.ApplyToSearch(search);
  EXPECT_EQ(search[1], 1);
  // Entry 3 is first set to 3 by the filter at place 0 and then to -1 by the one at place 3, as it
  // holds two values. The result is that of the last writer, not a combination.
  EXPECT_EQ(search[3], -1) << "the later track filter of two values writes last";

  // Place 1 is freed and the filter from place 3 moves into it, so the map filter keeps place 2.
  // Code that walks the places while removing has to reckon with this.
  manager.Remove(gameMode);
  ASSERT_EQ(manager.GetCount(), 3u);
  EXPECT_EQ(manager.GetAt(1), lastTrack);
  EXPECT_EQ(manager.GetAt(2)->GetType(), KelvoNetServerFilter::kMap);
  manager.Remove(gameMode);  // gone already: nothing
  EXPECT_EQ(manager.GetCount(), 3u);
  EXPECT_EQ(manager.FindByType(KelvoNetServerFilter::kGameMode), nullptr);
  EXPECT_EQ(manager.FindByType(KelvoNetServerFilter::kTrackNum), manager.GetAt(0));

  // Takes out all filters of the type, here those at places 0 and 1, and the map filter ends up at
  // place 0.
  manager.RemoveByType(KelvoNetServerFilter::kTrackNum);
  ASSERT_EQ(manager.GetCount(), 1u);
  EXPECT_EQ(manager.GetAt(0)->GetType(), KelvoNetServerFilter::kMap);
  EXPECT_TRUE(manager.IsValid());
  manager.Clear();
  EXPECT_EQ(manager.GetCount(), 0u);
}

}  // namespace
}  // namespace online_test
