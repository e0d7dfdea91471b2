// The race-start tips on the game's statistics manager and texts table:
// facts from the player's statistics, general hints and the draw between
// the kinds.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "foundation/Random.h"
#include "platform/engine/services/texts_table.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/RaceHints.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace {

// Keeps just the low byte of each wide character, which is enough for the ASCII texts these tests
// set and compare.
std::string Narrow(const qrv::wstring& text) {
  std::string out;
  for (size_t i = 0; i < text.length(); ++i) out += static_cast<char>(text.c_str()[i]);
  return out;
}

// Runs the hint builders on a real statistics manager with one race and one mask, so a single
// total for the distance on the ground is all that can feed a fact. The texts table starts without
// the hint keys; each test sets the ones whose wording it checks.
class RaceHintsTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    engine::Tools().SetProfileFileName("rider.pro");
    ASSERT_TRUE(engine::Tools().LoadProfile(0));
    WriteDataFile("Races.scr", "!Race(s)\nRace(\"Oval\")\n");
    WriteDataFile("Data/Logic/Statistic_Masks.scr",
                  "!Statistic(s, s, s, s, s, i)\nStatistic(\"TRAVELLED_DIST_ON_GROUND\", \"X\", \"X\", \"-\", \"X\", 4)\n");
    // The order matters: the masks are read while the manager is made, so the script files are
    // written first, and binding loads the values of the signed-in player, so the profile comes
    // before it.
    stats = std::make_unique<KelvoStatisticsManager>();
    stats->OnCreate();
    stats->BindToCurrentPlayer();
    g_KelvoManagers.statisticsManager = stats.get();
    RandomSetSeed(69);
  }
  void TearDown() override {
    // The global holds a plain pointer to the manager that the fixture owns, so it is cleared
    // before the manager goes.
    g_KelvoManagers.statisticsManager = nullptr;
    stats->OnDestroy();
    stats.reset();
    engine::Tools().Texts().Clear();
    KelvoGameFixture::TearDown();
  }
  std::unique_ptr<KelvoStatisticsManager> stats;
  // googletest builds a new fixture for each test, so no test inherits another's position in this
  // stream.
  RuntimeRandStream draws;
};

TEST_F(RaceHintsTest, AFactIsOfferedOnlyWithinItsRowsRangeAndShowsItsWholeValue) {
  EXPECT_TRUE(BuildFactHint(draws).empty()) << "no statistic large enough";
  engine::Tools().Texts().Set("Hint_TraveledOnGround_Manhattan", L"Manhattan %s");
  engine::Tools().Texts().Set("Hint_TraveledOnGround_GrandCanyon", L"Canyon %s");
  stats->UpdateStatistic(25000, STAT_TRAVELLED_DIST_ON_GROUND);
  // The set drops repeats, so its size is the number of different tips drawn. Rows 1 to 3 have no
  // text here but still count apart, as a missing text shows its own key between ampersands.
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(Narrow(BuildFactHint(draws)));
  EXPECT_TRUE(seen.count("Manhattan 1")) << "row 0 scales to 1.159 and shows 1";
  for (const std::string& text : seen) EXPECT_EQ(text.find("Canyon"), std::string::npos) << "row 4 is below 50";
  EXPECT_EQ(seen.size(), 4u) << "rows 0 to 3 are the candidates";
}

TEST_F(RaceHintsTest, AFeatTipIsOnlyOfAFeatTheCareerHasOpened) {
  EXPECT_TRUE(BuildBoostFeatHint(draws).empty()) << "no logic, no feat tips";
  KelvoLogic logic;
  logic.m_BoostFeatFlags[WHIP] = 1;
  logic.m_BoostFeatFlags[TRICK_COMBO_X2] = 1;  // past the eighteen that have tips
  g_KelvoLogic.logic = {&logic};
  g_KelvoLogic.currentLogicIndex = 0;
  engine::Tools().Texts().Set("Hint_BoostFeat_WHIP", L"Whip it");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(Narrow(BuildBoostFeatHint(draws)));
  // Had the combo feat been offered, its missing text would add a third entry. The empty string
  // shows that a draw may yield no tip even with a feat open.
  EXPECT_EQ(seen, (std::set<std::string>{"", "Whip it"}));
  // The list points at the local logic, so it is emptied before that goes out of scope. The checks
  // above are EXPECTs because a failed ASSERT would return before this line.
  g_KelvoLogic.logic.clear();
}

TEST_F(RaceHintsTest, GeneralHintsNeverShowTheMotionControlsAndAnUnboundFlipShowsQuestionMarks) {
  engine::Tools().Texts().Set("Hint_BackFlip", L"Hold %s to flip");
  std::set<std::string> seen;
  for (int i = 0; i < 400; ++i) seen.insert(Narrow(BuildGeneralHint(draws)));
  for (const std::string& text : seen) EXPECT_EQ(text.find("Kinect"), std::string::npos) << text;
  EXPECT_TRUE(seen.count("Hold ??? to flip")) << "no input controller binds action 22";
  EXPECT_TRUE(seen.count("&Hint_MultiplayerNotifications&"));
  EXPECT_EQ(seen.size(), 10u) << "thirteen keys less the three motion-control ones";
}

TEST_F(RaceHintsTest, TheRaceStartTipNeverRepeatsAndGivesUpWhenEveryTipIsTheSame) {
  stats->UpdateStatistic(25000, STAT_TRAVELLED_DIST_ON_GROUND);
  qrv::wstring previous;
  // PickRaceHint overwrites the string it is given, so the tip before is kept here for the
  // comparison.
  qrv::wstring last;
  for (int i = 0; i < 100; ++i) {
    const qrv::wstring tip = PickRaceHint(previous, draws);
    ASSERT_FALSE(tip.empty());
    EXPECT_FALSE(tip == last) << "tip " << i << " repeats " << Narrow(tip);
    EXPECT_TRUE(previous == tip) << "the caller keeps the new tip";
    last = tip;
  }
  // Every text the same: no other tip exists, and the draw ends.
  for (const char* key : {"Hint_NarrowingTurningRadius", "Hint_BackFlip", "Hint_FrontFlip", "Hint_MultipleFlips",
                          "Hint_Wheelie", "Hint_PerfectLanding", "Hint_Leaderboards", "Hint_MultiplayerNotifications",
                          "Hint_AirControl", "Hint_AcePlay", "Hint_TraveledOnGround_Manhattan",
                          "Hint_TraveledOnGround_HooverDam", "Hint_TraveledOnGround_CentralPark",
                          "Hint_TraveledOnGround_Colosseum"}) {
    engine::Tools().Texts().Set(key, L"Same");
  }
  previous = qrv::wstring(L"Same");
  EXPECT_TRUE(PickRaceHint(previous, draws).empty());
  EXPECT_TRUE(previous == qrv::wstring(L"Same"));
}

// The intro shows its tips while the field rides: drawing them leaves the
// race's own streams where they stood.
TEST_F(RaceHintsTest, DrawingTipsLeavesTheRacesRandomStreamsAlone) {
  stats->UpdateStatistic(25000, STAT_TRAVELLED_DIST_ON_GROUND);
  // Taken after the statistic is reported, so the comparison covers the drawing alone.
  const uint64_t race = rnd::GetState();
  const uint32_t runtime = RuntimeRandState();
  qrv::wstring previous;
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(PickRaceHint(previous, draws).empty());
  EXPECT_EQ(rnd::GetState(), race);
  EXPECT_EQ(RuntimeRandState(), runtime);
  EXPECT_NE(draws.state, kRuntimeRandStartSeed) << "the tips drew from their own stream";
}

}  // namespace
}  // namespace kelvo_test
