// The browser's career on a tournament of forty events: the pad's window
// follows the focus one icon a frame, a focus that goes nowhere plays
// nothing; the player box records the first opening silently, plays a
// rank-up a second and a level-up two seconds after an opening that finds
// them raised (a new player's first level too), and runs the experience
// counter up by at least 33 a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"

namespace kelvo_tournament_career_test {
namespace {

using namespace front_end_test;

// One open tournament of forty oval events.
std::string FortyEventCareer() {
  std::string file =
      "!Tournament(s, s, s, f, f, f, f)\n!RequiredPoints(i)\n!Event(s, s, s, i)\n"
      "Tournament(\"Long\", \"&Tournament_Rookie&\", \"card_tournament_rookie\", 0.3, 0.7, 0.3, 1.0)\n{\n"
      "  RequiredPoints(0)\n";
  for (int i = 0; i < 40; ++i) {
    // The first open from the start, every other an ordinary one.
    file += "  Event(\"long_" + std::to_string(i) + "\", \"&Race_Oval&\", \"SimpleRace\", " + (i == 0 ? "0" : "1") + ")\n";
  }
  return file + "}\n";
}

class KelvoTournamentCareerGameTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    KelvoTournamentMenu::ResetSharedState();
  }
  void TearDown() override {
    g_KelvoLogic.currentRace = nullptr;
    KelvoTournamentMenu::ResetSharedState();
    FrontEndFixture::TearDown();
  }
  // The hub's tournaments by the keys: the career's cards.
  KelvoTournamentMenu* OpenCareer() {
    CopyBundledData();
    WriteDataFile("Tournament.scr", FortyEventCareer());
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); });
    PressKey(kEnter);
    if (!FromHub()) return nullptr;
    return dynamic_cast<KelvoTournamentMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, false));
  }
  // From the hub standing, Down to the tournaments and Enter.
  bool FromHub() {
    const int hubId = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
    if (!StepUntil([hubId] { return IsUIScreenVisibleAndIdle(hubId); })) return false;
    // The player has seen the tournaments' welcome.
    if (g_pSettings) g_pSettings->m_SeenMask |= KelvoKelvaraMenu::kSeenTournamentWelcome;
    auto* hub = dynamic_cast<KelvoKelvaraMenu*>(Menu()->GetUIScreen(hubId, false));
    for (int i = 0; hub && i < 6 && FocusName(hub) != "ID_TOURNAMENT"; ++i) PressKey(kDown);
    if (!hub || FocusName(hub) != "ID_TOURNAMENT") return false;
    Frames(30);
    PressKey(kEnter);
    const int browserId = g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU;
    StepUntil([browserId] { return IsUIScreenVisibleAndIdle(browserId) || VisibleDialog(); });
    return IsUIScreenVisibleAndIdle(browserId);
  }
  // Escape to the hub and the tournaments again.
  bool Reopen() {
    // Back goes only from a browser at rest.
    Frames(30);
    PressKey(kEscape);

    return FromHub();
  }
  static int Sounds(size_t from, const char* name) {
    const auto& log = engine::Sound().GetLog();
    return static_cast<int>(std::count_if(log.begin() + static_cast<long>(from), log.end(),
                                          [name](const std::string& line) { return line.find(name) != std::string::npos; }));
  }
  static double Time(KelvoTournamentMenu* browser, const char* name) {
    IUIElement* element = browser->m_pPlayerLevelInfo->FindElement(name, true);
    return element ? element->GetAnimationTime() : -1.0;
  }
};

TEST_F(KelvoTournamentCareerGameTest, TheWindowFollowsTheFocusOneIconAFrameAndAFocusGoingNowherePlaysNothing) {
  KelvoTournamentMenu* browser = OpenCareer();
  ASSERT_NE(browser, nullptr);
  ASSERT_EQ(browser->GetIconCount(), 40);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nView == KelvoTournamentMenu::kViewEvents; }));
  const size_t sounds = engine::Sound().GetLog().size();
  for (int target : {0, -1, 40}) {
    browser->SetFocusedEvent(target);
    EXPECT_EQ(browser->m_nFocusedEvent, 0) << target;
  }
  EXPECT_EQ(Sounds(sounds, "menu_tournament_select_mode_00.wav"), 0);
  browser->SetFocusedEvent(11);
  EXPECT_EQ(Sounds(sounds, "menu_tournament_select_mode_00.wav"), 1);
  for (int expected = 1; expected <= 7; ++expected) {
    Frames(1);
    EXPECT_EQ(browser->m_nFirstVisibleEvent, expected);
  }
  Frames(30);
  EXPECT_EQ(browser->m_nFirstVisibleEvent, 7);
  // The icons outside the window fade, those inside come up.
  EXPECT_LT(browser->GetEventIcon(0)->GetOpacity(), 0.6f);
  EXPECT_GT(browser->GetEventIcon(11)->GetOpacity(), 0.9f);
  // The pad has scrolled the window's first icon to where the first stood.
  Frames(120);
  EXPECT_FALSE(browser->m_bPadScrolling);
  const float window = browser->m_pEventsPadInner->GetRelativePos().x + browser->GetEventIcon(7)->GetRelativePos().x;
  EXPECT_NEAR(window, browser->m_pIconTemplate->GetRelativePos().x, 1.0f);
}

TEST_F(KelvoTournamentCareerGameTest, PickingShowsStuntAsItIsTimeAttackAsARaceAndTheFreeRaceFlagAsFreeRace) {
  KelvoTournamentMenu* browser = OpenCareer();
  ASSERT_NE(browser, nullptr);
  TournamentEvent* event = browser->GetSelectedTournament()->m_Events[0].get();
  struct Case {
    int mode, type;
    bool freeRace;
    int shown;
  };
  const Case cases[] = {{KelvoTournamentMenu::kModeLanPicking, 2, false, 2},
                        {KelvoTournamentMenu::kModeLanPicking, 5, false, 0},
                        {KelvoTournamentMenu::kModeOnlinePicking, 8, false, 8},
                        {KelvoTournamentMenu::kModeOnlinePicking, 3, true, 4},
                        {KelvoTournamentMenu::kModeCareer, 5, true, 5}};
  for (const Case& c : cases) {
    browser->SetBrowserMode(c.mode);
    event->m_GameMode = c.type;
    event->m_IsFreeRaceInMulti = c.freeRace;
    EXPECT_EQ(browser->GetEventGameModeType(*event), c.shown) << c.mode << " " << c.type;
  }
}

TEST_F(KelvoTournamentCareerGameTest, RankCountsWinsTopTwoAndPodiumsUpToTheirCaps) {
  KelvoTournamentMenu* browser = OpenCareer();
  ASSERT_NE(browser, nullptr);
  TournamentManager* manager = GetTournamentManager();
  auto& events = browser->GetSelectedTournament()->m_Events;
  auto place = [&events](int wins, int seconds, int thirds) {
    for (size_t i = 0; i < events.size(); ++i) {
      const int n = static_cast<int>(i);
      events[i]->m_BestPlace = n < wins ? 0 : n < wins + seconds ? 1 : n < wins + seconds + thirds ? 2 : -1;
    }
  };
  place(0, 0, 0);
  EXPECT_EQ(manager->GetPlayerRank(), 100);
  place(5, 3, 4);
  EXPECT_EQ(manager->GetPlayerRank(), 61);
  place(40, 0, 0);
  EXPECT_EQ(manager->GetPlayerRank(), 1);
  place(0, 0, 40);
  EXPECT_EQ(manager->GetPlayerRank(), 38) << "podiums alone stop at their cap of 40";
}

TEST_F(KelvoTournamentCareerGameTest, ARaisedRankAndLevelPlayAfterOneAndTwoSecondsAndTheCounterRunsUp) {
  KelvoTournamentMenu* browser = OpenCareer();
  ASSERT_NE(browser, nullptr);
  ExperienceManager* experience = GetExperienceManager();
  ASSERT_NE(experience, nullptr);
  // The first opening only records: nothing waits, the counter stands.
  EXPECT_TRUE(browser->m_DeferredFrames.empty());
  EXPECT_DOUBLE_EQ(Time(browser, "T_Rank"), 0.0);
  EXPECT_EQ(KelvoTournamentMenu::GetShownExperience(), experience->GetSingleExperience());

  // A race's experience that completes a level (its award pop-up is the
  // common overlay's and is not asked for here).
  auto raiseLevel = [experience] {
    const int before = experience->GetSingleLevel();
    experience->SetExperience(experience->GetExperienceForLevel(before), experience->GetMultiExperience());
    experience->ApplyLevelRewards(true);
    return experience->GetSingleLevel() > before;
  };
  // A new player's level is 0, and the first level gained plays its
  // level-up as every later one does; the rank stands.
  ASSERT_EQ(experience->GetSingleLevel(), 0);
  ASSERT_TRUE(raiseLevel());
  ASSERT_TRUE(Reopen());
  ASSERT_EQ(browser->m_DeferredFrames.size(), 3u);
  EXPECT_DOUBLE_EQ(Time(browser, "T_Rank"), 0.0);
  EXPECT_DOUBLE_EQ(Time(browser, "T_LevelOld"), 2.0);
  EXPECT_EQ(browser->m_DeferredFrames.front().time, 1.0f) << "nothing queued before it";
  ASSERT_TRUE(StepUntil([browser] { return browser->m_DeferredFrames.empty(); }));
  auto& events = browser->GetSelectedTournament()->m_Events;
  for (int i = 0; i < 5; ++i) events[static_cast<size_t>(i)]->m_BestPlace = 0;
  ASSERT_TRUE(raiseLevel());
  ASSERT_TRUE(Reopen());
  for (const char* name : {"T_Rank", "T_RankShadow", "T_RankOld"}) EXPECT_DOUBLE_EQ(Time(browser, name), 2.0) << name;
  for (const char* name : {"T_Level", "T_LevelShadow", "T_LevelOld"}) EXPECT_DOUBLE_EQ(Time(browser, name), 2.0) << name;
  // About a second on the rank goes up, the level still waits.
  for (int i = 0; i < 62 && Time(browser, "T_Rank") < 4.0; ++i) Frames(1);
  EXPECT_GE(Time(browser, "T_Rank"), 4.0);
  EXPECT_DOUBLE_EQ(Time(browser, "T_Level"), 2.0);
  for (int i = 0; i < 62 && Time(browser, "T_Level") < 4.0; ++i) Frames(1);
  EXPECT_GE(Time(browser, "T_LevelOld"), 4.0);
  EXPECT_TRUE(browser->m_DeferredFrames.empty());

  // 150 points more run up in steps of the lower clamp; less drops at once.
  StepUntil([experience] { return KelvoTournamentMenu::GetShownExperience() == experience->GetSingleExperience(); });
  const int start = experience->GetSingleExperience();
  experience->SetExperience(start + 150, experience->GetMultiExperience());
  for (int step : {33, 66, 99, 132, 150, 150}) {
    Frames(1);
    EXPECT_EQ(KelvoTournamentMenu::GetShownExperience(), start + step);
  }
  experience->SetExperience(start, experience->GetMultiExperience());
  Frames(1);
  EXPECT_EQ(KelvoTournamentMenu::GetShownExperience(), start);
}

}  // namespace
}  // namespace kelvo_tournament_career_test
