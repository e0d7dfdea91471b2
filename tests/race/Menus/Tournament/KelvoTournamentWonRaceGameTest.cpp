// A career event won on the booted Oval, as a player does it: the hub's
// tournaments, Enter on the card and on the event, the garage's Continue,
// the race ridden from the keyboard to its end, the result screens'
// Continue, and the browser coming back with the player's box: the rank
// texts play their rank-up a second after the opening and the experience
// counter runs up to the total in steps of at least 33.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/Garage/KelvoGarageMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/RaceStart.h"

namespace kelvo_tournament_won_race_test {
namespace {

using namespace front_end_test;

constexpr const char* kWonRaceRaces = "Data/Logic/Modes/SimpleRace/races.scr";
// The Oval once round, the rider alone on it.
constexpr const char* kWonRaceSolo =
    "Race(\"OvalSolo\")\n{\n  StartScript(\"Data/Maps/Oval/Oval_StartProp.scr\")\n  GameMode(0)\n  Loops(1)\n"
    "  AICount(0)\n  Realm(\"Lowlands\")\n  ShowName(\"&Race_OvalSolo&\")\n  TrackNum(0)\n  DLCMask(0)\n"
    "  IsUnlocked(1)\n}\n";
// One open tournament: the Oval against the clock.
constexpr const char* kWonRaceCareer =
    "!Tournament(s, s, s, f, f, f, f)\n!RequiredPoints(i)\n!Event(s, s, s, i)\n"
    "Tournament(\"Clock\", \"&Tournament_Rookie&\", \"card_tournament_rookie\", 0.3, 0.7, 0.3, 1.0)\n{\n"
    "  RequiredPoints(0)\n  Event(\"clock_oval\", \"&Race_OvalSolo&\", \"TimeChallenge\", 0)\n}\n";

std::string WonRaceBundled(const char* path) {
  std::ifstream in(std::string(ZX_TEST_DATA_DIR "/../../data/Zephyrix/") + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class KelvoTournamentWonRaceGameTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    KelvoTournamentMenu::ResetSharedState();
    PendingAwards::ResetForTests();
  }
  void TearDown() override {
    g_KelvoLogic.currentRace = nullptr;
    KelvoTournamentMenu::ResetSharedState();
    PendingAwards::ResetForTests();
    FrontEndFixture::TearDown();
  }
  static int BrowserId() { return g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU; }
  static KelvoTournamentMenu* Browser() {
    return dynamic_cast<KelvoTournamentMenu*>(Menu()->GetUIScreen(BrowserId(), false));
  }
  // Main menu, the hub, Down to the tournaments and Enter.
  KelvoTournamentMenu* OpenCareerByKeys() {
    CopyBundledData();
    WriteDataFile("Tournament.scr", kWonRaceCareer);
    WriteDataFile(kWonRaceRaces, WonRaceBundled(kWonRaceRaces) + kWonRaceSolo);
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); });
    return EnterTournamentsByKeys();
  }
  static IUIElement* BoxElement(KelvoTournamentMenu* browser, const char* name) {
    return browser->m_pPlayerLevelInfo ? browser->m_pPlayerLevelInfo->FindElement(name, true) : nullptr;
  }
  static double FrameTime(IUIElement* element, const char* frame) {
    return element ? element->GetNamedFrameTime(element->GetNFIdByName(frame)) : -1.0;
  }
  static std::wstring BoxText(KelvoTournamentMenu* browser, const char* name) {
    auto* text = dynamic_cast<IUIText*>(BoxElement(browser, name));
    return text ? text->GetShownText() : L"<none>";
  }
};

TEST_F(KelvoTournamentWonRaceGameTest, AWonEventBringsTheBrowserBackWithTheRankUpAndTheCounterRunningToTheTotal) {
  KelvoTournamentMenu* browser = OpenCareerByKeys();
  ASSERT_NE(browser, nullptr);
  TournamentManager* manager = GetTournamentManager();
  ExperienceManager* experience = GetExperienceManager();
  ASSERT_TRUE(manager && experience);
  ASSERT_EQ(manager->GetPlayerRank(), 100) << "nothing won yet";
  EXPECT_TRUE(browser->m_DeferredFrames.empty()) << "the first opening only records";
  const int before = experience->GetSingleExperience();
  EXPECT_EQ(KelvoTournamentMenu::GetShownExperience(), before);

  // Enter on the card, Enter on its event: the garage, whose Continue races.
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nView == KelvoTournamentMenu::kViewEvents; }));
  Frames(30);
  PressKey(kEnter);
  const int garageId = g_KelvoMenuScreenIds._UI_GARAGE_MENU;
  ASSERT_TRUE(StepUntil([garageId] { return IsUIScreenVisibleAndIdle(garageId); }));
  auto* garage = dynamic_cast<KelvoGarageMenu*>(Menu()->GetUIScreen(garageId, false));
  ASSERT_NE(garage, nullptr);
  ASSERT_TRUE(StepUntil([garage] { return garage->GetState() == GarageState::Vehicles; }));
  Frames(30);
  PressKey(kEnter);
  GameModeKelvo* mode = nullptr;
  ASSERT_TRUE(StepUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, test_support::kRaceStartFrameLimit));
  TournamentEvent* event = manager->GetEvent(0, 0);
  ASSERT_NE(event, nullptr);

  // The rider at the keyboard, home inside the clock.
  test_support::OvalAutopilot pilot(WonRaceBundled("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(pilot.HasLine());
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  for (int i = 0; i < 60 * 150 && !player->HasFinished(); ++i) {
    pilot.Step(*mode, *player);
    Frames(1);
  }
  pilot.Release();
  ASSERT_TRUE(player->HasFinishedOnTrack());

  // The result screens by Enter until the browser comes back; from its
  // showing on, every frame's counter and the rank texts' times.
  std::vector<int> shown;
  bool waited = false;
  int framesToRankUp = -1;
  IUIElement* rank = nullptr;
  for (int i = 0; i < 60 * 60 && framesToRankUp < 0; ++i) {
    if (!Menu()->IsUIScreenVisible(BrowserId())) {
      if (i % 45 == 44) PressKey(kEnter);
      Frames(1);
      continue;
    }
    rank = BoxElement(browser, "T_Rank");
    ASSERT_NE(rank, nullptr);
    const int value = KelvoTournamentMenu::GetShownExperience();
    if (shown.empty() || shown.back() != value) shown.push_back(value);
    if (rank->GetAnimationTime() == FrameTime(rank, "WaitingForRankUp")) waited = true;
    if (rank->GetAnimationTime() >= FrameTime(rank, "RankUp")) framesToRankUp = static_cast<int>(shown.size());
    Frames(1);
  }
  ASSERT_EQ(event->m_BestPlace, 0) << "the race counted as the event's win";
  const int rankNow = manager->GetPlayerRank();
  ASSERT_LT(rankNow, 100);
  EXPECT_TRUE(waited) << "the rank texts waited before their rank-up";
  ASSERT_GE(framesToRankUp, 0) << "no rank-up played";
  for (const char* name : {"T_Rank", "T_RankShadow", "T_RankOld"}) {
    IUIElement* text = BoxElement(browser, name);
    EXPECT_GE(text ? text->GetAnimationTime() : -1.0, FrameTime(text, "RankUp")) << name;
  }
  EXPECT_EQ(BoxText(browser, "T_Rank"), std::to_wstring(rankNow));
  EXPECT_EQ(BoxText(browser, "T_RankOld"), L"100");

  // The counter: up from where it stood, by at least 33 a frame, to the total.
  for (int i = 0; i < 600 && KelvoTournamentMenu::GetShownExperience() != experience->GetSingleExperience(); ++i) {
    Frames(1);
    if (shown.back() != KelvoTournamentMenu::GetShownExperience()) shown.push_back(KelvoTournamentMenu::GetShownExperience());
  }
  const int total = experience->GetSingleExperience();
  ASSERT_GT(total, before) << "the win paid experience";
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back(), total);
  for (size_t i = 1; i < shown.size(); ++i) {
    const int step = shown[i] - shown[i - 1];
    EXPECT_TRUE(step >= 33 || shown[i] == total) << "step " << i << ": " << step;
    EXPECT_GT(step, 0) << "step " << i;
  }
  EXPECT_EQ(BoxText(browser, "T_Xp"), std::to_wstring(total));
}

}  // namespace
}  // namespace kelvo_tournament_won_race_test
