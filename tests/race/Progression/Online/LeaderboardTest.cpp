// The leaderboard table from a small script, the general values it writes,
// the read offsets that keep a write from lowering the platform's value, the
// initial read's gates, and the three readers: the helper's listeners, the
// rank reads with their periods and timeout, and the friends read.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/profile_store.h"
#include "platform/engine/services/online_service.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Online/KelvoFriendsStatsMan.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Online/LeaderboardFaces.h"
#include "race/Progression/Online/LeaderboardHelper.h"
#include "race/Progression/Online/LeaderboardStatistics.h"
#include "race/Progression/Online/LiveSpaKelvoData.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace leaderboard_test {

using engine::online::StatsResults;
using engine::online::StatsRow;

// The lines starting with "!" declare each keyword with its argument kinds, s for text and i for a
// number; the lines after them are the calls. The number noted beside a call is the id its board
// gets, counted from 1 in script order. Inserting or moving a call shifts the ids that the tests
// below look up, such as FindById(6) and FindById(7). Unknown is declared like the others, so it
// tests a well-formed call that no board answers to.
constexpr const char* kScript =
    "!AddGeneralLeaderboard(s, s)\n!AddLeaderboard(s, s, i, i)\n!AddMapLeaderboard(s, i, i, s, i)\n!Unknown(s)\n"
    "AddGeneralLeaderboard(\"XP\", \"SINGL_MULTI\")\n"  // 1
    "AddGeneralLeaderboard(\"WON\", \"SINGLE\")\n"      // 2
    "AddLeaderboard(\"Regional\", \"WORLD\", 0, 4)\n"   // 3
    "AddLeaderboard(\"World\", \"\", 0, 0)\n"           // 4
    "AddLeaderboard(\"Orphan\", \"nowhere\", 1, 7)\n"   // 5
    "Unknown(\"x\")\n"
    "AddMapLeaderboard(\"Map_ab\", 0, 1, \"A_B\", 3)\n"      // 6
    "addmapleaderboard(\"Map_ab_bm\", -1, 2, \"a_b\", 12)\n"  // 7, the same map
    "AddMapLeaderboard(\"Map_pack\", 2, 2, \"Packed\", 1)\n"  // 8
    "AddGeneralLeaderboard(\"xp\", \"BOTH\")\n"               // 9: words compare exactly
    "AddGeneralLeaderboard(\"PODIUM\", \"MULTI\")\n";         // 10

// The board table is static and outlives a test, so it is cleared both before and after each one.
// The loaded profile matters as well: the local player's id follows the profile's file name, and
// the own rows the tests build carry that id.
class LeaderboardTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    Leaderboard::ClearDefinitions();
    engine::Tools().SetProfileFileName("rider.pro");
    ASSERT_TRUE(engine::Tools().LoadProfile(0));
  }
  // The two manager pointers are globals that do not own what they point to. The statistics
  // manager belongs to this fixture, and the experience manager is a local of one test that is
  // already gone by now, so both are nulled before the base fixture takes the game down.
  void TearDown() override {
    Leaderboard::ClearDefinitions();
    g_KelvoManagers.statisticsManager = nullptr;
    g_KelvoManagers.experienceManager = nullptr;
    KelvoGameFixture::TearDown();
  }
  // The order matters. Chains are linked only once the whole script is read, because a board may
  // name a parent defined after it, and the chain roles rest on those links. A failed ASSERT in
  // here leaves this helper only, not the test that called it.
  void LoadTable(const std::string& text = kScript) {
    WriteDataFile(Leaderboard::kDefinitionsPath, text);
    ASSERT_TRUE(Leaderboard::LoadDefinitions());
    Leaderboard::LinkChains();
    Leaderboard::AssignRoles();
  }
  // The player's own statistics, as the race modes leave them.
  void SetStatistic(int statistic, uint8_t kind, uint32_t value) {
    // The manager is made on first use and then kept, so later calls change the same statistics.
    if (!statistics) {
      statistics = std::make_unique<KelvoStatisticsManager>();
      g_KelvoManagers.statisticsManager = statistics.get();
    }
    // With the last argument false the value replaces the old one instead of adding to it: setting
    // 5 and then 6 leaves 6, which the offset test relies on when it expects 6 + 7 = 13.
    statistics->UpdateMapStatistic(value, statistic, "", kStatisticAll, kind, false);
  }
  // Asked anew each time, because the id changes with the profile file name; the friends test uses
  // this to write scores as several players.
  static uint64_t Local() { return engine::Online().GetLocalPlayerId(); }
  // Builds the answer of a read that covers a single board, with the rows in the order given.
  static StatsResults OneSet(int32_t board, std::vector<StatsRow> rows) { return {{board, std::move(rows)}}; }
  // The service delivers queued answers during a frame, so a test has to run one between a request
  // and the check of its result.
  static void StepFrame() { engine::FrameLoop().RunFrames(1, nullptr); }

  std::unique_ptr<KelvoStatisticsManager> statistics;
};

TEST_F(LeaderboardTest, TheScriptBuildsTheTableInOrderWithChainsRolesAndMaps) {
  LoadTable();
  const std::vector<Leaderboard*>& table = Leaderboard::GetDefinitions();
  ASSERT_EQ(table.size(), 10u) << "the unknown keyword adds nothing";
  // Ids have no gap where the unknown keyword stood: the board before it is 5 and the one after it
  // is 6. A board's place in the table is therefore its id minus 1.
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i]->onlineId, static_cast<int>(i) + 1);

  const Leaderboard* xp = table[0];
  // A general board's name is its two words joined and lowered, "XP" and "SINGL_MULTI" giving
  // "xpsingl_multi".
  EXPECT_EQ(xp->name, "xpsingl_multi");
  EXPECT_EQ(xp->generalType, Leaderboard::kTypeXP);
  EXPECT_EQ(xp->generalKind, Leaderboard::kKindBoth);
  EXPECT_EQ(table[8]->name, "xpboth");
  // The words "xp" and "BOTH" still make a board with a name and an id, but neither is recognised,
  // so type and kind both stay at -1.
  EXPECT_EQ(table[8]->generalType, -1);
  EXPECT_EQ(table[8]->generalKind, -1);

  const Leaderboard* regional = Leaderboard::FindByName("REGIONAL");
  const Leaderboard* world = Leaderboard::FindByName("world");
  const Leaderboard* orphan = Leaderboard::FindByName("Orphan");
  ASSERT_TRUE(regional && world && orphan);
  EXPECT_EQ(regional->onlineId, 3);
  // The script's last two numbers are the content and the score kind: Regional has 0 and 4, Orphan
  // has 1 and 7.
  EXPECT_EQ(regional->scoreKind, 4);
  EXPECT_EQ(regional->parent, world) << "a chain may name a board defined after it";
  EXPECT_EQ(world->children, (std::vector<Leaderboard*>{table[2]}));
  EXPECT_EQ(regional->role, Leaderboard::kRoleChainMember);
  EXPECT_EQ(world->role, Leaderboard::kRoleChainParent);
  // A parent name that matches no board is no error. The link stays null, and without a parent or
  // children the board keeps the plain role.
  EXPECT_EQ(orphan->parent, nullptr);
  EXPECT_EQ(orphan->role, Leaderboard::kRolePlain);
  EXPECT_EQ(orphan->content, 1);

  // The full map name is the lowered map name, an underscore and the map number in at least two
  // digits, so "A_B" with 3 becomes "a_b_03".
  EXPECT_EQ(table[5]->fullMapName, "a_b_03");
  EXPECT_EQ(table[6]->fullMapName, "a_b_12");
  EXPECT_EQ(table[5]->role, Leaderboard::kRoleMap);
  // The index counts distinct maps, not boards: "A_B" and "a_b" share index 0, and "Packed", the
  // third map board, gets 1.
  EXPECT_EQ(table[5]->mapIndex, 0);
  EXPECT_EQ(table[6]->mapIndex, 0) << "the map list matches names ignoring case";
  EXPECT_EQ(table[7]->mapIndex, 1);
  EXPECT_EQ(table[7]->mapNumber, 1);
  std::vector<std::string> names;
  // Asking for index 0 collects the boards of one map in table order, whichever spelling their
  // script lines used.
  Leaderboard::GetMapLeaderboardNames(names, 0);
  EXPECT_EQ(names, (std::vector<std::string>{"a_b_03", "a_b_12"}));

  std::vector<Leaderboard*> general;
  Leaderboard::GetGeneralLeaderboards(general);
  // Board 9 was added by the same keyword but is left out, since its type and kind were not
  // recognised.
  EXPECT_EQ(general, (std::vector<Leaderboard*>{table[0], table[1], table[9]}));
  EXPECT_EQ(Leaderboard::FindById(7), table[6]);
  EXPECT_EQ(Leaderboard::FindById(12), nullptr);
  EXPECT_EQ(Leaderboard::FindByName("nowhere"), nullptr);
}

TEST_F(LeaderboardTest, MapBoardsAreFoundWithSpacesOnTheRetryAndOfferedByTheirContent) {
  LoadTable();
  // The first look finds no "A B_03". The retry looks for "A_B_03", which matches "a_b_03"
  // ignoring case. The argument is changed in place, so it has to be a variable and not a literal.
  std::string asked = "A B_03";
  EXPECT_EQ(Leaderboard::FindMapLeaderboard(asked), Leaderboard::FindById(6));
  EXPECT_EQ(asked, "A_B_03") << "the retry turned the caller's spaces into underscores";
  std::string retried = "a b_03";
  // The second argument marks the call as the retry itself. It then fails at once and leaves the
  // text untouched, which also keeps the search from calling itself without end.
  EXPECT_EQ(Leaderboard::FindMapLeaderboard(retried, true), nullptr) << "a retry does not retry again";
  EXPECT_EQ(retried, "a b_03");
  std::string plain = "world";
  EXPECT_EQ(Leaderboard::FindMapLeaderboard(plain), nullptr) << "only map boards match";

  std::vector<std::string> maps;
  Leaderboard::GetAvailableMaps(maps);
  EXPECT_EQ(maps, (std::vector<std::string>{"A_B"})) << "pack 2 is not installed";
  // Each bit of the mask stands for one content pack, so bit 2 makes the map of pack 2 available.
  // "A_B" is offered once although two boards use that map.
  g_KelvoLogic.installedContentMask = 1u << 2;
  maps.clear();
  Leaderboard::GetAvailableMaps(maps);
  EXPECT_EQ(maps, (std::vector<std::string>{"A_B", "Packed"}));
}

// No definitions file is written here, so the load fails. The lookups and the write must still
// cope with an empty table: they give null and a request with no views.
TEST_F(LeaderboardTest, AMissingScriptLeavesTheTableEmpty) {
  EXPECT_FALSE(Leaderboard::LoadDefinitions());
  EXPECT_TRUE(Leaderboard::GetDefinitions().empty());
  EXPECT_EQ(Leaderboard::FindByName("world"), nullptr);
  EXPECT_TRUE(Leaderboard::BuildStatsWrite().views.empty());
}

TEST_F(LeaderboardTest, GeneralValuesComeFromExperienceAndTheStatisticsOfEachKind) {
  ExperienceManager experience;
  // The first number is single-player experience and the second multiplayer. The combined board
  // adds them, 100 + 30 = 130.
  experience.SetExperience(100, 30);
  g_KelvoManagers.experienceManager = &experience;
  SetStatistic(STAT_RACES_WON, kSinglePlayer, 5);
  SetStatistic(STAT_RACES_WON, kMultiPlayer, 2);
  // The total is deliberately 9 and not 5 + 2 = 7. It shows that the combined kind reads the
  // statistic kept for all races and does not add up the other two.
  SetStatistic(STAT_RACES_WON, kStatisticAll, 9);
  SetStatistic(STAT_RACES_SECOND, kMultiPlayer, 3);
  SetStatistic(STAT_RACES_THIRD, kMultiPlayer, 4);
  SetStatistic(STAT_STUNT_POINTS, kStatisticAll, 800);
  struct Case {
    int kind, type, value;
  };
  // The multiplayer podium adds first, second and third places, 2 + 3 + 4 = 9. Single-player stunt
  // points give 0 because only the total was set, and the unknown types 4 and -1 give 0 as well.
  const Case cases[] = {
      {Leaderboard::kKindSingle, Leaderboard::kTypeXP, 100},
      {Leaderboard::kKindMulti, Leaderboard::kTypeXP, 30},
      {Leaderboard::kKindBoth, Leaderboard::kTypeXP, 130},
      {Leaderboard::kKindSingle, Leaderboard::kTypeWon, 5},
      {Leaderboard::kKindMulti, Leaderboard::kTypeWon, 2},
      {Leaderboard::kKindBoth, Leaderboard::kTypeWon, 9},
      {Leaderboard::kKindMulti, Leaderboard::kTypePodium, 9},
      {Leaderboard::kKindBoth, Leaderboard::kTypeStuntPoints, 800},
      {Leaderboard::kKindSingle, Leaderboard::kTypeStuntPoints, 0},
      {Leaderboard::kKindSingle, 4, 0},
      {Leaderboard::kKindSingle, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Leaderboard::GetGeneralValue(c.kind, c.type), c.value) << c.kind << "/" << c.type;
  }
}

TEST_F(LeaderboardTest, AReadOffsetKeepsTheWriteAtWhatThePlatformShows) {
  engine::Online().Enable(engine::online::kDefaultFolder);
  LoadTable();
  SetStatistic(STAT_RACES_WON, kSinglePlayer, 5);
  Leaderboard* won = Leaderboard::FindByName("wonsingle");
  ASSERT_NE(won, nullptr);
  const uint64_t other = COnlineService::PlayerIdFor("other.pro");
  // The offset is the platform's value minus the local one, 12 - 5 = 7. The player's row comes
  // second on purpose: taking the first row instead would give 40 - 5 = 35.
  Leaderboard::ApplyReadOffsets(OneSet(won->onlineId, {{other, "other", 1, 40, 0}, {Local(), "rider", 2, 12, 0}}));
  EXPECT_EQ(won->readOffset, 7);
  EXPECT_TRUE(won->readFlag);

  // Each view carries the local value plus the board's offset, here 5 + 7 = 12, so the write
  // repeats what the platform already shows and does not lower it to 5.
  engine::online::StatsWriteRequest write = Leaderboard::BuildStatsWrite();
  EXPECT_EQ(write.playerId, Local());
  ASSERT_EQ(write.views.size(), 1u) << "the experience board scores 0 and is left out";
  EXPECT_EQ(write.views[0].viewId, won->onlineId);
  ASSERT_EQ(write.views[0].properties.size(), 1u);
  EXPECT_EQ(write.views[0].properties[0].id, engine::online::kScorePropertyId);
  EXPECT_EQ(write.views[0].properties[0].value, 12);
  SetStatistic(STAT_RACES_WON, kSinglePlayer, 6);
  EXPECT_EQ(Leaderboard::BuildStatsWrite().views[0].properties[0].value, 13) << "a further win counts on top";

  // A platform value at or below the local one, or no own row: no offset.
  for (const StatsResults& results : {OneSet(won->onlineId, {{Local(), "rider", 1, 6, 0}}),
                                      OneSet(won->onlineId, {{other, "other", 1, 90, 0}})}) {
    // The offset starts at 3 so that the 0 expected below proves it was overwritten. The first
    // result equals the local 6; the second holds only another player's row, whose 90 must not be
    // used.
    won->readOffset = 3;
    Leaderboard::ApplyReadOffsets(results);
    EXPECT_EQ(won->readOffset, 0);
  }
  Leaderboard::ResetReadState();
  EXPECT_FALSE(won->readFlag);
}

// Applying the offsets is the listener's job, and it is also what sets a board's readFlag. A
// listener that left this out would have the initial read ask for the same board again.
struct RecordingScreen : engine::online::IStatsReadListener {
  void OnStatsRead(int readKind, const StatsResults& results) override {
    kinds.push_back(readKind);
    Leaderboard::ApplyReadOffsets(results);
  }
  std::vector<int> kinds;
};

TEST_F(LeaderboardTest, TheInitialReadWaitsForTheServiceAndReadsTheBoardsOneByOne) {
  LoadTable("!AddLeaderboard(s, s, i, i)\nAddLeaderboard(\"a\", \"\", 0, 0)\nAddLeaderboard(\"b\", \"\", 0, 0)\n");
  RecordingScreen screen;
  COnlineService& online = engine::Online();
  // Each call the service cannot take asks nothing and keeps nothing back.
  Leaderboard::RequestInitialRead(&screen);
  // The request just above was made with the service still off. Nothing it did may linger, or the
  // pending counts checked below would not be 0.
  online.Enable(engine::online::kDefaultFolder);
  online.SetBusy(true);
  Leaderboard::RequestInitialRead(&screen);
  EXPECT_EQ(online.PendingCount(), 0u) << "the service is busy";
  online.SetBusy(false);
  online.SetUnavailable(true);
  Leaderboard::RequestInitialRead(&screen);
  EXPECT_EQ(online.PendingCount(), 0u) << "statistics cannot be used now";
  online.SetUnavailable(false);

  Leaderboard::RequestInitialRead(&screen);
  EXPECT_EQ(online.PendingCount(), 1u);
  Leaderboard::RequestInitialRead(&screen);
  EXPECT_EQ(online.PendingCount(), 1u) << "one read at a time";
  EXPECT_TRUE(screen.kinds.empty()) << "never answered inside the request";
  StepFrame();
  EXPECT_EQ(screen.kinds, (std::vector<int>{1}));
  // One request covers one board, the first in table order that has not been read yet; the next
  // board needs another request after this answer.
  EXPECT_TRUE(Leaderboard::FindByName("a")->readFlag);
  EXPECT_FALSE(Leaderboard::FindByName("b")->readFlag);
  // The first round reads "b". The other two find both boards read and ask nothing, so the screen
  // ends with two answers and not four.
  for (int i = 0; i < 3; ++i) {
    Leaderboard::RequestInitialRead(&screen);
    StepFrame();
  }
  EXPECT_TRUE(Leaderboard::FindByName("b")->readFlag);
  EXPECT_EQ(screen.kinds.size(), 2u) << "with every board read nothing more is asked";
}

// ---- LeaderboardHelper ----

class HelperListener : public engine::online::IStatsReadListener {
 public:
  // All listeners of a test share one heard list, so it shows who was told and in what order.
  HelperListener(LeaderboardHelper& helper, std::vector<HelperListener*>& heard) : helper_(helper), heard_(heard) {}
  void OnStatsRead(int readKind, const StatsResults& results) override {
    (void)readKind, (void)results;
    // It records itself before touching the helper's list, so a listener that leaves during the
    // call still counts as told.
    heard_.push_back(this);
    if (leaves) helper_.RemoveListener(this);
    if (removes) helper_.RemoveListener(removes);
  }
  bool leaves = false;
  // Another listener to take off the list while the helper is still going through it; null for
  // none.
  HelperListener* removes = nullptr;

 private:
  LeaderboardHelper& helper_;
  std::vector<HelperListener*>& heard_;
};

TEST_F(LeaderboardTest, TheHelperKeepsEachReadsRowsAndTellsOnlyReadsHoldingThePlayer) {
  engine::Online().Enable(engine::online::kDefaultFolder);
  LeaderboardHelper helper;
  std::vector<HelperListener*> heard;
  HelperListener screen(helper, heard);
  EXPECT_TRUE(helper.AddListener(&screen));
  EXPECT_FALSE(helper.AddListener(&screen));
  const uint64_t other = COnlineService::PlayerIdFor("other.pro");
  const std::string longName = "a name far longer than its twenty-four bytes";

  // The own row sits in the second set, for board 4. Only the first set is kept and searched, so
  // the helper holds one row and tells nobody. The long name is cut to 24 characters.
  helper.OnStatsRead(1, {{9, {{other, longName, 1, 50, 5}}}, {4, {{Local(), "rider", 1, 1, 0}}}});
  EXPECT_TRUE(heard.empty()) << "the first set's board has no own row";
  ASSERT_EQ(helper.GetAroundPlayerRows().rows.size(), 1u);
  EXPECT_EQ(helper.GetAroundPlayerRows().rows[0]->name, longName.substr(0, 24));
  EXPECT_EQ(helper.GetAroundPlayerRows().ownRow, -1);

  helper.OnStatsRead(1, {{9, {{other, "other", 1, 50, 5}, {Local(), "rider", 2, 40, 4}}}});
  EXPECT_EQ(heard, (std::vector<HelperListener*>{&screen}));
  const LeaderboardRowList& around = helper.GetAroundPlayerRows();
  EXPECT_EQ(helper.GetLastReadRows(), &around);
  ASSERT_EQ(around.rows.size(), 2u);
  // ownRow is an index into the rows, counted from 0 and -1 for none. It is not the rank, which is
  // 2 for this row.
  EXPECT_EQ(around.ownRow, 1);
  EXPECT_TRUE(around.found);
  EXPECT_EQ(around.rows[1]->rank, 2);
  EXPECT_EQ(around.rows[1]->value, 40);
  EXPECT_EQ(around.rows[1]->secondValue, 4);

  // Any other read fills the general list, which never looks for the player.
  helper.OnStatsRead(2, {{9, {{Local(), "rider", 2, 40, 4}}}});
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(helper.GetGeneralRows().rows.size(), 1u);
  EXPECT_EQ(helper.GetLastReadRows(), &helper.GetGeneralRows());
  EXPECT_EQ(helper.GetAroundPlayerRows().rows.size(), 2u);
  // An answer without any set returns before the old rows are cleared, so the two rows of the
  // earlier read stay.
  helper.OnStatsRead(1, {});
  EXPECT_EQ(helper.GetAroundPlayerRows().rows.size(), 2u) << "no results change nothing";

  // Loading a profile drops the rows kept for the player before, along with ownRow and found, but
  // not the listeners: the screen can still be removed afterwards.
  helper.LoadProfileData(true);
  EXPECT_TRUE(helper.GetAroundPlayerRows().rows.empty());
  EXPECT_EQ(helper.GetAroundPlayerRows().ownRow, -1);
  EXPECT_FALSE(helper.GetAroundPlayerRows().found);
  EXPECT_TRUE(helper.RemoveListener(&screen));
  EXPECT_FALSE(helper.RemoveListener(&screen));
}

TEST_F(LeaderboardTest, AListenerLeavingWhileToldLeavesEveryOtherToldOnce) {
  engine::Online().Enable(engine::online::kDefaultFolder);
  LeaderboardHelper helper;
  std::vector<HelperListener*> heard;
  // On the heap, so a sanitizer build sees any use after the one that left.
  auto first = std::make_unique<HelperListener>(helper, heard);
  auto second = std::make_unique<HelperListener>(helper, heard);
  auto third = std::make_unique<HelperListener>(helper, heard);
  auto fourth = std::make_unique<HelperListener>(helper, heard);
  // The order of adding is the order of telling, which both expected lists below depend on.
  for (HelperListener* each : {first.get(), second.get(), third.get(), fourth.get()}) helper.AddListener(each);
  // The two hard cases happen in one pass: a listener takes itself off during its own call, and
  // another takes off the one whose turn comes next. Neither may make the helper skip or repeat
  // the rest.
  first->leaves = true;
  third->removes = fourth.get();
  const StatsResults read = {{9, {{Local(), "rider", 1, 1, 0}}}};
  helper.OnStatsRead(1, read);
  EXPECT_EQ(heard, (std::vector<HelperListener*>{first.get(), second.get(), third.get()}))
      << "the one removed by another before its turn hears nothing";
  // Freed only after it has left the list, so the second read must reach the others without
  // touching it.
  first.reset();
  heard.clear();
  helper.OnStatsRead(1, read);
  EXPECT_EQ(heard, (std::vector<HelperListener*>{second.get(), third.get()})) << "the order of the others stays";
}

// ---- LeaderboardStatistics ----

struct RankScreen : ILeaderboardRankScreen {
  // Visibility decides whether a screen hears of a timeout; the counters tell the answers from the
  // timeouts.
  bool IsScreenVisible() const override { return visible; }
  void OnRankRead() override { ++reads; }
  void OnRankReadTimeout() override { ++timeouts; }
  bool visible = true;
  int reads = 0;
  int timeouts = 0;
};

// Adds what the rank reads depend on: a clock that a test moves by hand, a fixed date for the day,
// week and month marks, and settings that hold the chosen board.
class LeaderboardStatisticsTest : public LeaderboardTest {
 protected:
  void SetUp() override {
    LeaderboardTest::SetUp();
    engine::Online().SetClock([this] { return clock; });
    // The fields are year, month, day and week of the year.
    engine::Online().SetDate(engine::online::Date{2026, 12, 19, 50});
    settings = std::make_unique<SettingsKelvo>();
    g_pSettings = settings.get();
    settings->SetKelvoGame(&MakeGame());
  }
  void TearDown() override {
    // The global is cleared before the settings are destroyed, so that nothing in the base
    // teardown can reach them through it.
    g_pSettings = nullptr;
    settings.reset();
    LeaderboardTest::TearDown();
  }
  // Chooses the board as the settings do when the region is picked.
  void Choose(const char* name) { settings->OnRegionHook(Leaderboard::FindByName(name)->onlineId); }
  // Hands a rank answer straight to the reader, as the service would, without running a frame. The
  // read has to be requested first, since an answer that is not awaited is dropped.
  void Answer(LeaderboardStatistics& ranks, int32_t board, int32_t rank) {
    ranks.OnStatsRead(1, {{board, {{Local(), "rider", rank, 1, 0}}}});
  }

  uint32_t clock = 1000;
  std::unique_ptr<SettingsKelvo> settings;
};

TEST_F(LeaderboardStatisticsTest, ResetFollowsTheChosenBoardUpItsChainAndStopsAtARepeat) {
  LoadTable(
      "!AddLeaderboard(s, s, i, i)\n!AddMapLeaderboard(s, i, i, s, i)\n"
      "AddLeaderboard(\"low\", \"mid\", 0, 0)\nAddLeaderboard(\"mid\", \"top\", 0, 0)\n"
      "AddLeaderboard(\"top\", \"\", 0, 0)\nAddLeaderboard(\"self\", \"self\", 0, 0)\n"
      "AddLeaderboard(\"ping\", \"pong\", 0, 0)\nAddLeaderboard(\"pong\", \"ping\", 0, 0)\n"
      "AddMapLeaderboard(\"MAP_OVAL\", 0, 1, \"Oval\", 0)\n");
  LeaderboardStatistics ranks;
  struct Case {
    const char* chosen;
    std::vector<int32_t> followed;
  };
  // The ids follow the script: low 1, mid 2, top 3, self 4, ping 5, pong 6. From "pong" the walk
  // takes 6, then its parent 5, whose parent is 6 again, so it stops. "self" is its own parent and
  // stops after one board.
  const Case cases[] = {{"low", {1, 2, 3}}, {"top", {3}}, {"self", {4}}, {"pong", {6, 5}}};
  for (const Case& c : cases) {
    Choose(c.chosen);
    ranks.Reset();
    std::vector<int32_t> ids;
    for (const Leaderboard* board : ranks.GetFollowed()) ids.push_back(board->onlineId);
    EXPECT_EQ(ids, c.followed) << c.chosen << ": the map board is never followed";
    ASSERT_EQ(ranks.GetEntries().size(), c.followed.size());
    EXPECT_EQ(ranks.GetEntries()[0].onlineId, c.followed[0]);
    EXPECT_EQ(ranks.GetEntries()[0].bestRank, -1);
    EXPECT_TRUE(ranks.IsResetDone());
  }
  // With no board chosen, the reset drops what the last case followed instead of keeping it.
  settings->ClearLeaderboardName();
  ranks.Reset();
  EXPECT_TRUE(ranks.GetFollowed().empty());
  // A reset before the table is read follows nothing and stays owed.
  Leaderboard::ClearDefinitions();
  ranks.Reset();
  EXPECT_FALSE(ranks.IsResetDone());
}

TEST_F(LeaderboardStatisticsTest, ARankReadMarksTheNewPeriodsAndKeepsTheBestRank) {
  engine::Online().Enable(engine::online::kDefaultFolder);
  LoadTable("!AddLeaderboard(s, s, i, i)\nAddLeaderboard(\"top\", \"\", 0, 0)\n");
  Choose("top");
  LeaderboardStatistics ranks;
  ranks.LoadProfileData(true);
  RankScreen best;
  ranks.RequestBestRead(1, &best);
  EXPECT_TRUE(ranks.IsNewDay() && ranks.IsNewWeek() && ranks.IsNewMonth()) << "the first read starts every period";
  Answer(ranks, 1, 8);
  EXPECT_EQ(best.reads, 1);
  // This reference is held across all the later reads, so the checks see the entry being updated
  // in place.
  const LeaderboardRankEntry& entry = *ranks.FindEntry(1);
  EXPECT_EQ(entry.lastRank, 8);
  EXPECT_EQ(entry.dayStartRank, 8);
  EXPECT_EQ(entry.weekStartRank, 8);
  EXPECT_EQ(entry.monthStartRank, 8);
  EXPECT_EQ(entry.bestRank, 8);
  // The stored date keeps only the low four bits of the year, so 2026 becomes 10.
  EXPECT_EQ(entry.bestDate, (LeaderboardDate{2026 & 0xF, 12, 19, 0}));

  // Later the same day: only the last and a better best move.
  RankScreen changes;
  ranks.RequestChangesRead(1, &changes);
  EXPECT_FALSE(ranks.IsNewDay() || ranks.IsNewWeek() || ranks.IsNewMonth());
  Answer(ranks, 1, 3);
  EXPECT_EQ(changes.reads, 1);
  EXPECT_EQ(best.reads, 1) << "a screen is told once per read it asked";
  EXPECT_EQ(entry.lastRank, 3);
  // The start ranks stay at 8 while the last rank moves to 3. The gap between them is the change
  // since the day, week or month began, so an answer within the same period must not move them.
  EXPECT_EQ(entry.dayStartRank, 8);
  EXPECT_EQ(entry.bestRank, 3);
  ranks.RequestChangesRead(1, &changes);
  Answer(ranks, 1, 5);
  EXPECT_EQ(entry.bestRank, 3) << "a worse rank is no best";

  // A rank read whose first row is somebody else's changes nothing.
  ranks.RequestChangesRead(1, &changes);
  ranks.OnStatsRead(1, {{1, {{COnlineService::PlayerIdFor("other.pro"), "other", 1, 1, 0}}}});
  EXPECT_EQ(entry.lastRank, 5);
  // The screen is still told, its third answer for three requests, although the entry did not
  // change.
  EXPECT_EQ(changes.reads, 3);
  ranks.OnStatsRead(1, {{1, {{Local(), "rider", 1, 1, 0}}}});
  EXPECT_EQ(entry.lastRank, 5) << "an answer nobody waits for is ignored";
}

TEST_F(LeaderboardStatisticsTest, TheWeekStartsAgainAtTheNewYearOnlyWithANewDay) {
  engine::Online().Enable(engine::online::kDefaultFolder);
  LoadTable("!AddLeaderboard(s, s, i, i)\nAddLeaderboard(\"top\", \"\", 0, 0)\n");
  Choose("top");
  LeaderboardStatistics ranks;
  ranks.Reset();
  struct Step {
    engine::online::Date date;
    bool day, week, month;
  };
  // Each row holds a date and whether its read starts a new day, week and month. The row for 2
  // January shows the special case: the week is still 0, yet a new day in week 0 counts as a new
  // week. On 5 January the week goes from 0 to 1, an ordinary change.
  const Step steps[] = {
      {{2026, 12, 28, 52}, true, true, true},
      {{2026, 12, 28, 52}, false, false, false},
      {{2026, 12, 29, 52}, true, false, false},
      {{2027, 1, 1, 0}, true, true, true},     // week 52 to 0 with a new day
      {{2027, 1, 1, 0}, false, false, false},  // week 0 on the same day
      {{2027, 1, 2, 0}, true, true, false},
      {{2027, 1, 5, 1}, true, true, false},
  };
  RankScreen screen;
  for (const Step& s : steps) {
    engine::Online().SetDate(s.date);
    ranks.RequestBestRead(1, &screen);
    EXPECT_EQ(ranks.IsNewDay(), s.day) << s.date.month << "/" << s.date.day;
    EXPECT_EQ(ranks.IsNewWeek(), s.week) << s.date.month << "/" << s.date.day;
    EXPECT_EQ(ranks.IsNewMonth(), s.month) << s.date.month << "/" << s.date.day;
    // The read is answered before the next date is set, so no step starts with one still pending.
    StepFrame();
  }
}

TEST_F(LeaderboardStatisticsTest, APendingReadEndsAfterTenSecondsOfTheClockAndTellsVisibleScreens) {
  engine::Online().Enable(engine::online::kDefaultFolder);
  // The requests are accepted but stay unanswered, so only the timeout can end them.
  engine::Online().SetNeverAnswers(true);
  LoadTable("!AddLeaderboard(s, s, i, i)\nAddLeaderboard(\"top\", \"\", 0, 0)\n");
  Choose("top");
  LeaderboardStatistics ranks;
  ranks.Reset();
  RankScreen best;
  RankScreen hidden;
  hidden.visible = false;
  ranks.RequestBestRead(1, &best);
  ranks.RequestChangesRead(1, &hidden);
  // The limit itself still counts as waiting; the read ends one millisecond later. A comparison
  // that included the limit would fail the next check.
  clock += LeaderboardStatistics::kReadTimeoutMs;
  ranks.UpdateFrame();
  EXPECT_TRUE(ranks.IsReadPending()) << "exactly ten seconds is not past them";
  clock += 1;
  ranks.UpdateFrame();
  EXPECT_FALSE(ranks.IsReadPending());
  EXPECT_EQ(best.timeouts, 1);
  EXPECT_EQ(hidden.timeouts, 0) << "a hidden screen is forgotten untold";
  // The first timeout forgot the screens, so a further frame tells nobody a second time.
  ranks.UpdateFrame();
  EXPECT_EQ(best.timeouts, 1);

  // A board without an entry stays pending until the timeout too.
  ranks.RequestBestRead(99, &best);
  EXPECT_TRUE(ranks.IsReadPending());
  // A screen must be forgotten before it goes away while a read is pending. The read itself goes
  // on and still ends by the timeout.
  ranks.ForgetScreen(&best);
  clock += LeaderboardStatistics::kReadTimeoutMs + 1;
  ranks.UpdateFrame();
  EXPECT_FALSE(ranks.IsReadPending());
  EXPECT_EQ(best.timeouts, 1) << "a screen that went away is not told";
}

// ---- KelvoFriendsStatsMan ----

struct FriendsScreen : ILeaderboardFriendsScreen {
  // Rows are kept apart from the other calls, so the call lists show only the order in which the
  // screen is finished.
  void AddFriendRow(const StatsRow& row) override { rows.push_back(row.name); }
  void SortFriendRows() override { calls.push_back("sort"); }
  void SetFriendRowCount(int count, int total) override {
    calls.push_back("count " + std::to_string(count) + "/" + std::to_string(total));
  }
  void ResetListPosition() override { calls.push_back("position"); }
  void RefreshFriends() override { calls.push_back("refresh"); }
  void HideLoading() override { calls.push_back("hide"); }
  void FocusFriendList() override { calls.push_back("focus"); }
  void OnFriendRowsReady() override { calls.push_back("ready"); }
  void OnFriendsReadTimeout() override { calls.push_back("timeout"); }
  std::vector<std::string> rows;
  std::vector<std::string> calls;
};

TEST_F(LeaderboardTest, AFriendsReadFillsTheScreenWithRankedRowsAndTheFriendsRecord) {
  COnlineService& online = engine::Online();
  online.Enable(engine::online::kDefaultFolder);
  LoadTable("!AddMapLeaderboard(s, i, i, s, i)\nAddMapLeaderboard(\"Map_00\", 0, 1, \"Oval\", 0)\n");
  const uint64_t ann = COnlineService::PlayerIdFor("ann.pro");
  const uint64_t cid = COnlineService::PlayerIdFor("cid.pro");
  // Each friend's own game wrote its score under its own profile.
  for (auto [profile, score] : {std::pair{"ann.pro", 30}, std::pair{"bob.pro", 20}, std::pair{"cid.pro", 10}}) {
    // Switching the profile changes the local player id, so each pass writes its score under
    // another player's id.
    engine::Profiles().SetProfileFileName(profile);
    engine::online::StatsWriteRequest write;
    write.playerId = Local();
    write.score = score;
    CLiveSpaKelvoData::Instance().AddScoreToView(write, 1);
    ASSERT_TRUE(online.WriteStats(write));
  }
  engine::Profiles().SetProfileFileName("rider.pro");
  // The object manager makes the reader from its runtime type, so the test gives it back through
  // DeleteObject at the end and does not delete it directly.
  auto* friends = dynamic_cast<KelvoFriendsStatsMan*>(
      engine::ObjectManager().CreateObject(&KelvoFriendsStatsMan::s_RTTI, "friends"));
  ASSERT_NE(friends, nullptr);
  FriendsScreen screen;
  // Each friend holds an id, a name and a rank; the read fills in the last two. Bob has a score on
  // the board but is left out here, so his row must be dropped.
  friends->Friends() = {{ann, "", 0}, {cid, "", 0}};
  friends->SetFriendIndex(0);
  friends->SetScreen(&screen);
  // Called through the method table by its name, which also checks that the method is registered;
  // the later reads call it directly.
  friends->FindMethod("ReadStatistics")->Invoke(friends);
  EXPECT_TRUE(friends->IsBusy());
  EXPECT_EQ(friends->GetLeaderboardId(), 1) << "the default board name finds the board ignoring case";
  EXPECT_TRUE(screen.calls.empty());
  StepFrame();
  EXPECT_EQ(screen.rows.size(), 2u) << "bob is no friend";
  // Index 0 picked Ann as the friend being read, so her entry takes the name and rank of her row.
  EXPECT_EQ(friends->Friends()[0].rank, 1);
  EXPECT_EQ(friends->Friends()[0].name, "ann.pro");
  EXPECT_EQ(friends->Friends()[1].rank, 0) << "only the friend being read takes its row";
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"count 2/2", "position", "refresh", "hide", "focus", "ready"}));
  // After the answer the index is -1, which means no friend is left to read; the next call depends
  // on that.
  EXPECT_EQ(friends->GetFriendIndex(), -1);
  EXPECT_FALSE(friends->IsBusy());

  // Past the list: the rows are sorted, and a screen set anew is finished.
  FriendsScreen next;
  friends->SetScreen(&next);
  friends->ReadStatistics();
  // No frame runs here: with no friend left to read, the call finishes the new screen at once. The
  // 2/2 comes from the rows the reader kept from the earlier read, and "sort" now comes first.
  EXPECT_EQ(next.calls,
            (std::vector<std::string>{"sort", "count 2/2", "position", "refresh", "hide", "focus", "ready"}));

  // A read the service never answers reaches the screen's timeout.
  online.SetNeverAnswers(true);
  FriendsScreen waiting;
  // Picking a friend again makes the next call start a real read; at -1 it would finish the screen
  // straight away.
  friends->SetFriendIndex(1);
  friends->SetScreen(&waiting);
  friends->ReadStatistics();
  // This timeout is counted in seconds of the frame loop, so the frames have to run past the
  // limit. The one extra second makes sure it is passed, and the list shows that the screen is
  // told just once.
  engine::FrameLoop().RunSeconds(KelvoFriendsStatsMan::kReadTimeoutSeconds + 1.0, nullptr);
  EXPECT_EQ(waiting.calls, (std::vector<std::string>{"timeout"}));
  engine::ObjectManager().DeleteObject(friends);
}

}  // namespace leaderboard_test
}  // namespace kelvo_test
