// The experience screen on the booted Oval: a challenge started from its
// career event as the event menu starts it, raced to its end, the result
// title and then the experience screen of the data, its cards in order, the
// counting into the total with a level-up, the stars and places by the
// race's outcome, Continue during the animation and in the idle state, and
// the way back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/RaceEndTime.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Results/MenuInGameAcomplishments.h"
#include "race/Menus/Results/MenuInGameResultInfo.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/games/RoriRUR/Game/Menu/MenuSharedState.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Menus/Results/ResultMenuFixture.h"
#include "tests/support/ui/UIDriver.h"

namespace experience_screen_test {
namespace {

constexpr const char* kRaces = "Data/Logic/Modes/SimpleRace/races.scr";
// The Oval once round, the rider alone on it.
constexpr const char* kSoloRace =
    "Race(\"OvalSolo\")\n{\n  StartScript(\"Data/Maps/Oval/Oval_StartProp.scr\")\n  GameMode(0)\n  Loops(1)\n"
    "  AICount(0)\n  Realm(\"Lowlands\")\n  ShowName(\"&Race_OvalSolo&\")\n  TrackNum(0)\n  DLCMask(0)\n"
    "  IsUnlocked(1)\n}\n";
// Two tournaments more, open from the start: the Oval's gates for 20
// seconds, and the Oval against the clock.
constexpr const char* kChallengeTournaments =
    "!Time(i, i)\n!Gates(i)\n"
    "Tournament(\"Gates\", \"&Tournament_Gates&\", \"card_tournament_gates\", 0.2, 0.5, 0.7, 1.0)\n{\n"
    "  RequiredPoints(0)\n"
    "  Event(\"gates_oval\", \"&Race_OvalSolo&\", \"GateChallenge\", 0)\n  {\n    Time(0, 20)\n    Gates(0)\n  }\n}\n"
    "Tournament(\"Clock\", \"&Tournament_Clock&\", \"card_tournament_clock\", 0.2, 0.5, 0.7, 1.0)\n{\n"
    "  RequiredPoints(0)\n"
    "  Event(\"clock_oval\", \"&Race_OvalSolo&\", \"TimeChallenge\", 0)\n}\n";

constexpr const char* kScreen = "MenuInGameAcomplishments";
// What the screen plays, in the order the trace must list it.
const char* const kScreenSounds[] = {"XP_TOTAL.wav",         "summary_number.wav",         "whoosh_lights_board.wav",
                                     "menu_left_right_01.wav", "XP_STUNTS.wav",            "level_up_menu.wav",
                                     "menu_whoosh_02.wav",   "star_summary_board.wav",     "hud_experiance_loop_00.wav"};

// The value of `field` (text="...", frame=...) on the dump's line of the
// element, or "?" when the dump has no such line.
std::string DumpField(const std::string& dump, const std::string& element, const std::string& field) {
  const size_t at = dump.find(" \"" + element + "\" ");
  if (at == std::string::npos) return "?";
  const size_t end = dump.find('\n', at);
  const std::string line = dump.substr(at, end - at);
  const size_t value = line.find(" " + field + "=");
  if (value == std::string::npos) return "?";
  size_t from = value + field.size() + 2;
  if (line[from] == '"') return line.substr(from + 1, line.find('"', from + 1) - from - 1);
  return line.substr(from, line.find(' ', from) - from);
}

class ExperienceScreenGameTest : public result_menu_test::ResultMenuFixture {
 protected:
  void SetUp() override {
    ResultMenuFixture::SetUp();
    PendingAwards::ResetForTests();
  }
  void TearDown() override {
    engine::Tools().SetLanguageCode("");
    ui.reset();
    PendingAwards::ResetForTests();
    ResultMenuFixture::TearDown();
  }

  // Boots the program on the Oval, then starts the event as the event menu
  // does: the tournament selects the event's race and the level loads
  // again with it. Null when the event's race does not run.
  GameModeKelvo* StartEvent(const char* name, int modeType) {
    ownDataFiles.emplace_back("Tournament.scr", BundledDataText("Tournament.scr") + kChallengeTournaments);
    ownDataFiles.emplace_back(kRaces, BundledDataText(kRaces) + kSoloRace);
    BootMenus();
    engine::Tools().SetLanguageCode("en");
    TournamentManager* tournaments = GetTournamentManager();
    if (!menu || !tournaments) return nullptr;
    TournamentEvent* event = nullptr;
    for (int t = 0; t < 8 && !event; ++t) {
      for (int e = 0; e < 4 && !event; ++e) {
        TournamentEvent* candidate = tournaments->GetEvent(t, e);
        if (candidate && candidate->m_Name == name) event = candidate;
      }
    }
    if (!event || !tournaments->SelectEventRace(*event)) return nullptr;
    BrimelGame::LoadLevel("", nullptr);
    GameModeKelvo* mode = nullptr;
    ui->RunUntil(
        [&] {
          mode = CurrentRaceMode();
          return mode && mode->GetGameModeType() == modeType && mode->IsRacing();
        },
        60 * 60);
    return mode && mode->IsRacing() ? mode : nullptr;
  }
  MenuInGameAcomplishments* Screen() const {
    return dynamic_cast<MenuInGameAcomplishments*>(menu->GetUIScreen(g_KelvoMenuScreenIds._UI_ACOMPLISHMENTS, false));
  }
  bool ScreenShown() const { return menu->IsUIScreenVisible(g_KelvoMenuScreenIds._UI_ACOMPLISHMENTS); }
  // The screen's sounds in the trace since the driver started, in order.
  std::vector<std::string> ScreenSounds() const {
    std::vector<std::string> sounds;
    for (const std::string& line : ui->Trace()) {
      if (line.find("Play2D") == std::string::npos) continue;
      for (const char* name : kScreenSounds) {
        if (line.find(std::string(" ") + name + " ") != std::string::npos) sounds.emplace_back(name);
      }
    }
    return sounds;
  }

  // Steps until the screen rests or `frames` passed; the states it went
  // through and every experience value the dump showed on the way.
  struct Watched {
    std::vector<int> states;
    std::vector<int> shownXp;
    std::vector<std::string> placeCardFrames;
  };
  Watched WatchUntilIdle(int frames) {
    Watched seen;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      MenuInGameAcomplishments* screen = Screen();
      if (!screen || !ScreenShown()) continue;
      if (seen.states.empty() || seen.states.back() != screen->GetState()) seen.states.push_back(screen->GetState());
      const std::string dump = ui->Dump();
      const int xp = std::stoi("0" + DumpField(dump, "T_XpValue", "text"));
      if (seen.shownXp.empty() || seen.shownXp.back() != xp) seen.shownXp.push_back(xp);
      const std::string frame = DumpField(dump, "G_PlaceCard", "frame");
      if (seen.placeCardFrames.empty() || seen.placeCardFrames.back() != frame) seen.placeCardFrames.push_back(frame);
      if (screen->GetState() == MenuInGameAcomplishments::kStateIdle) break;
    }
    return seen;
  }
  void ContinueToMainMenu() {
    ASSERT_TRUE(ui->ClickElement("MenuInGameAcomplishments/B_Continue"));
    ASSERT_TRUE(ui->RunUntil([this] { return menu->GetCurrentScreenId() == g_MainMenuScreenIds._UI_MAIN; }, 60 * 5));
    EXPECT_EQ(CurrentRaceMode(), nullptr) << "the race's level went with the fade";
  }
};

TEST_F(ExperienceScreenGameTest, AWonGateChallengeFromItsEventShowsTheCardsAfterTheTitleAndContinueLeavesForTheMenu) {
  GameModeKelvo* mode = StartEvent("gates_oval", race_mode::kModeGateChallenge);
  ASSERT_NE(mode, nullptr);
  std::vector<std::string> resources;
  dynamic_cast<BrimelModule*>(mode->GetLevel())->GetResourcesUsed(resources);
  EXPECT_NE(std::find(resources.begin(), resources.end(), "level_up_menu.wav"), resources.end())
      << "the level loads the screen's sounds with its own";
  ASSERT_TRUE(ui->RunUntil([&] { return mode->IsRaceFinished(); }, 60 * 30));
  ASSERT_EQ(mode->GetLocalRacer()->GetPlace(), 0) << "alone on the track";

  const int infoId = g_KelvoMenuScreenIds._UI_RESULT_INFO;
  ASSERT_TRUE(ui->RunUntil([&] { return menu->IsUIScreenVisible(infoId); }, 60));
  auto* info = dynamic_cast<MenuInGameResultInfo*>(menu->GetUIScreen(infoId, false));
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(ui->RunUntil([this] { return ScreenShown(); }, 60 * 10));
  EXPECT_EQ(info->GetTitleKey(), "&MResultInfo_ChallengeComplited&");
  EXPECT_FALSE(menu->IsUIScreenVisible(infoId)) << "the title made way";
  const std::vector<std::string> trace = ui->Trace();
  const auto shownInfo = std::find(trace.begin(), trace.end(), "Shown MenuInGameResultInfo");
  const auto shownScreen = std::find(trace.begin(), trace.end(), std::string("Shown ") + kScreen);
  ASSERT_NE(shownScreen, trace.end());
  EXPECT_LT(shownInfo, shownScreen) << "the experience screen follows the result title";

  // The gate challenge ranks by gates, not by a finish of the rider's: it
  // pays nothing, so the cards go by without a counting step.
  const Watched seen = WatchUntilIdle(60 * 20);
  using S = MenuInGameAcomplishments;
  EXPECT_EQ(seen.states, (std::vector<int>{S::kStateIntro, S::kStatePlaceCardIn, S::kStatePlaceSpecial,
                                           S::kStateCountPlace, S::kStateStuntCardIn, S::kStateStuntSpecial,
                                           S::kStateCountStunt, S::kStateIdle}));
  MenuInGameAcomplishments* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(seen.shownXp, std::vector<int>{screen->GetStartExperience()});
  EXPECT_EQ(screen->GetPlaceExperience() + screen->GetStuntExperience(), 0);
  const std::string dump = ui->Dump();
  EXPECT_EQ(DumpField(dump, "T_Place", "text"), "1");
  EXPECT_EQ(DumpField(dump, "T_PlaceText", "text"), "st");
  EXPECT_EQ(DumpField(dump, "I_StarGold2", "visible"), "1") << "first place earns all three stars";
  EXPECT_EQ(DumpField(dump, "B_Back", "visible"), "0") << "back would lead to the title";
  EXPECT_EQ(DumpField(dump, "B_RestartRace", "enabled"), "1");
  // Every text but the star times stands on a shadow two pixels down.
  auto* title = dynamic_cast<IUIText*>(ui->Find("MenuInGameAcomplishments/G_PlaceCard/T_Title"));
  auto* starTime = dynamic_cast<IUIText*>(ui->Find("MenuInGameAcomplishments/G_PlaceCard/G_StarGrey0/T_Time0"));
  ASSERT_TRUE(title && starTime);
  EXPECT_FLOAT_EQ(title->GetShadowY(), 2.0f * g_pGame->GetScreenResolutionScale(2));
  EXPECT_FLOAT_EQ(title->GetShadowX(), 0.0f);
  EXPECT_FLOAT_EQ(starTime->GetShadowY(), 0.0f);
  const std::vector<std::string> sounds = ScreenSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "star_summary_board.wav"), 3);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "hud_experiance_loop_00.wav"), 0) << "nothing to count";
  ContinueToMainMenu();
}

TEST_F(ExperienceScreenGameTest, AWonTimeChallengeCountsItsPlaceAndFeatsIntoTheTotalThroughALevelUp) {
  GameModeKelvo* mode = StartEvent("clock_oval", race_mode::kModeTimeChallenge);
  ASSERT_NE(mode, nullptr);
  IRaceModeRacer* player = mode->GetLocalRacer();
  ASSERT_NE(player, nullptr);
  // The feat manager's score of one boost feat of the player's.
  mode->OnFeatScored(player, 0, 1.0f, 300);
  RunRaceDriven(mode, 120.0f);
  ASSERT_TRUE(player->HasFinishedOnTrack()) << "home inside the clock";
  ASSERT_TRUE(ui->RunUntil([this] { return ScreenShown(); }, 60 * 10));
  const Watched seen = WatchUntilIdle(60 * 30);
  MenuInGameAcomplishments* screen = Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetState(), MenuInGameAcomplishments::kStateIdle);

  ExperienceManager* experience = GetExperienceManager();
  ASSERT_NE(experience, nullptr);
  const int start = screen->GetStartExperience();
  EXPECT_EQ(start, experience->GetSingleExperience() - experience->GetRaceExperience());
  EXPECT_EQ(screen->GetPlaceExperience(), 300) << "the gold place badge";
  EXPECT_EQ(screen->GetStuntExperience(), 300) << "the feat's points at the event's multiplier of 1";
  const int total = start + screen->GetPlaceExperience() + screen->GetStuntExperience();
  EXPECT_EQ(total, experience->GetSingleExperience()) << "the screen ends where the profile's total stands";
  ASSERT_GE(seen.shownXp.size(), 2u);
  EXPECT_EQ(seen.shownXp.front(), start);
  EXPECT_EQ(seen.shownXp.back(), total);
  for (size_t i = 1; i < seen.shownXp.size(); ++i) {
    const int step = seen.shownXp[i] - seen.shownXp[i - 1];
    EXPECT_TRUE(step > 0 && step <= MenuInGameAcomplishments::kCountStep) << "step " << i << ": " << step;
  }
  // The first threshold (500) is crossed while the feats are counted.
  ASSERT_NE(std::find(seen.shownXp.begin(), seen.shownXp.end(), 500), seen.shownXp.end()) << "a stop at the threshold";
  using S = MenuInGameAcomplishments;
  EXPECT_EQ(seen.states, (std::vector<int>{S::kStateIntro, S::kStatePlaceCardIn, S::kStatePlaceSpecial,
                                           S::kStateCountPlace, S::kStateStuntCardIn, S::kStateStuntSpecial,
                                           S::kStateCountStunt, S::kStateLevelUp, S::kStateCountStunt,
                                           S::kStateIdle}));
  EXPECT_EQ(seen.placeCardFrames,
            (std::vector<std::string>{"MyHide", "MyTransIn", "MyEndTransIn", "MySpecial", "MyEndSpecial"}));
  const std::string dump = ui->Dump();
  EXPECT_EQ(DumpField(dump, "T_XpNextLevel", "text"), "/1500");
  EXPECT_EQ(DumpField(dump, "T_TitleAlternative", "text"), "Time left");
  EXPECT_EQ(DumpField(dump, "T_Place", "text"), "") << "a time challenge shows its time, no place";
  const std::string time = DumpField(dump, "T_PlaceAlternative", "text");
  ASSERT_EQ(time.size() > 3 ? time[time.size() - 3] : ' ', '.') << time << ": two decimals";

  ContinueToMainMenu();
  // The place card, the stars as it shows them, the feats card, the
  // counting with the level-up, and the leave.
  EXPECT_EQ(ScreenSounds(),
            (std::vector<std::string>{
                "XP_TOTAL.wav", "menu_left_right_01.wav", "summary_number.wav", "whoosh_lights_board.wav",
                "star_summary_board.wav", "star_summary_board.wav", "XP_STUNTS.wav", "star_summary_board.wav",
                "XP_STUNTS.wav", "hud_experiance_loop_00.wav", "whoosh_lights_board.wav", "summary_number.wav",
                "whoosh_lights_board.wav", "XP_STUNTS.wav", "XP_STUNTS.wav", "hud_experiance_loop_00.wav",
                "level_up_menu.wav", "hud_experiance_loop_00.wav", "menu_whoosh_02.wav"}));
}

TEST_F(ExperienceScreenGameTest, ContinueDuringTheCardsCompletesThemAtOnceWithoutTheirSounds) {
  GameModeKelvo* mode = StartEvent("clock_oval", race_mode::kModeTimeChallenge);
  ASSERT_NE(mode, nullptr);
  mode->OnFeatScored(mode->GetLocalRacer(), 0, 1.0f, 300);
  RunRaceDriven(mode, 120.0f);
  ASSERT_TRUE(ui->RunUntil([this] { return ScreenShown() && Screen()->GetState() >= 1; }, 60 * 10));
  MenuInGameAcomplishments* screen = Screen();
  ASSERT_LT(screen->GetState(), MenuInGameAcomplishments::kStatePlaceSpecial) << "before any star";
  ASSERT_TRUE(ui->ClickElement("MenuInGameAcomplishments/B_Continue"));
  ui->Tick(2);
  EXPECT_EQ(screen->GetState(), MenuInGameAcomplishments::kStateIdle);
  const int total = screen->GetStartExperience() + 600;
  EXPECT_EQ(screen->GetShownExperience(), total);
  ui->Advance(3.0);
  const std::string dump = ui->Dump();
  EXPECT_EQ(DumpField(dump, "T_XpValue", "text"), std::to_string(total));
  EXPECT_EQ(DumpField(dump, "T_LevelValue", "text"), "1") << "600 reaches the first threshold only";
  for (const char* star : {"I_StarGold0", "I_StarGold1", "I_StarGold2"}) {
    EXPECT_EQ(DumpField(dump, star, "visible"), "1") << star;
  }
  EXPECT_EQ(DumpField(dump, "T_Time2", "visible"), "1") << "a time challenge shows its star times";
  const std::vector<std::string> sounds = ScreenSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "star_summary_board.wav"), 0);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "hud_experiance_loop_00.wav"), 0);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "level_up_menu.wav"), 0);
  ContinueToMainMenu();
}

TEST_F(ExperienceScreenGameTest, ATimeChallengeOutOfTimeShowsNotFinishedAndTheModulesDeactivationStopsTheScreensSounds) {
  GameModeKelvo* mode = StartEvent("clock_oval", race_mode::kModeTimeChallenge);
  ASSERT_NE(mode, nullptr);
  // The rider never sets off: the clock runs out and ends the challenge.
  ASSERT_TRUE(ui->RunUntil([this] { return ScreenShown(); }, 60 * 120));
  const Watched seen = WatchUntilIdle(60 * 20);
  MenuInGameAcomplishments* screen = Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetState(), MenuInGameAcomplishments::kStateIdle);
  EXPECT_EQ(screen->GetPlace(), -1);
  EXPECT_EQ(seen.shownXp, std::vector<int>{screen->GetStartExperience()}) << "nothing earned";
  const std::string dump = ui->Dump();
  EXPECT_EQ(DumpField(dump, "T_PlaceAlternative2", "text"), "Out of time");
  EXPECT_EQ(DumpField(dump, "T_Place", "text"), "");
  EXPECT_EQ(DumpField(dump, "T_PlaceAlternative", "text"), "") << "no time to show";
  EXPECT_EQ(DumpField(dump, "I_StarGold0", "visible"), "0");
  EXPECT_EQ(DumpField(dump, "T_Time1", "visible"), "1") << "the star times stand, greyed";

  // The engine's notice that the screen's module went inactive, given here
  // by hand: the stand-in engine passes a level's deactivation on to no
  // menu screen yet. The summary sound the screen still holds is stopped.
  std::string summary;
  for (const std::string& line : ui->Trace()) {
    // The place card's is kept; the feats card's is not.
    if (summary.empty() && line.find("Play2D") != std::string::npos &&
        line.find(" summary_number.wav ") != std::string::npos) {
      summary = line.substr(line.find("Play2D ") + 7, line.find(' ', line.find("Play2D ") + 7) - line.find("Play2D ") - 7);
    }
  }
  ASSERT_FALSE(summary.empty());
  screen->OnDeactivateOnModule();
  const std::vector<std::string> trace = ui->Trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "Sound Stop " + summary + " 0"), trace.end());
}

// One row: the finished gate challenge shown again with another place, in
// another language, or with a total already at the cap.
struct ShowCase {
  const char* name;
  int place;  // 0-based, as the race ranks
  const char* language;
  bool atCap;
  const char* placeText;
  const char* suffixText;
  int goldStars;
};

TEST_F(ExperienceScreenGameTest, ThePlaceTheLanguageAndTheCapDecideWhatTheCardsShow) {
  const ShowCase cases[] = {
      {"winner in English", 0, "en", false, "1", "st", 3},
      {"fifth in French", 4, "fr", false, "5", "th", 0},
      {"second in German", 1, "de", false, "2nd", "", 2},
      {"third at the cap", 2, "en", true, "3", "rd", 1},
  };
  GameModeKelvo* mode = StartEvent("gates_oval", race_mode::kModeGateChallenge);
  ASSERT_NE(mode, nullptr);
  ASSERT_TRUE(ui->RunUntil([this] { return ScreenShown(); }, 60 * 40));
  MenuInGameAcomplishments* screen = Screen();
  ExperienceManager* experience = GetExperienceManager();
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_TRUE(screen && experience && player);
  const int id = g_KelvoMenuScreenIds._UI_ACOMPLISHMENTS;
  for (const ShowCase& row : cases) {
    SCOPED_TRACE(row.name);
    player->SetPlace(row.place);
    engine::Tools().SetLanguageCode(row.language);
    experience->SetExperience(row.atCap ? ExperienceManager::kExperienceCap : 0, 0);
    screen->HideScreen(true);
    ui->Tick(1);
    menu->ShowUIScreen(id, nullptr);
    ui->Tick(1);
    const Watched seen = WatchUntilIdle(60 * 20);
    ASSERT_EQ(screen->GetState(), MenuInGameAcomplishments::kStateIdle);
    const std::string dump = ui->Dump();
    EXPECT_EQ(DumpField(dump, "T_Place", "text"), row.placeText);
    EXPECT_EQ(DumpField(dump, "T_PlaceText", "text"), row.suffixText);
    EXPECT_EQ(screen->GetStarCount(), std::max(0, 3 - row.place));
    int gold = 0;
    for (const char* star : {"I_StarGold0", "I_StarGold1", "I_StarGold2"}) gold += DumpField(dump, star, "visible") == "1";
    EXPECT_EQ(gold, row.goldStars);
    if (row.atCap) {
      EXPECT_EQ(DumpField(dump, "T_XpNextLevel", "text"), "Max");
      EXPECT_EQ(DumpField(dump, "T_XpNextLevel", "visible"), "0");
      EXPECT_EQ(seen.shownXp, std::vector<int>{ExperienceManager::kExperienceCap});
    } else {
      EXPECT_EQ(DumpField(dump, "T_XpNextLevel", "visible"), "1");
    }
  }
  // A race end recorded more than four seconds ahead of the game time holds
  // restart and continue; one behind it, as a race mode records it, never.
  const float now = static_cast<float>(engine::Tools().GetTime());
  for (const auto& [end, held] : {std::pair{now + 10.0f, true}, std::pair{now - 1.0f, false}}) {
    SetRaceEndTimeMark(end);
    ui->Tick(1);
    const std::string dump = ui->Dump();
    EXPECT_EQ(DumpField(dump, "B_RestartRace", "enabled"), held ? "0" : "1") << end;
    EXPECT_EQ(DumpField(dump, "B_Continue", "enabled"), held ? "0" : "1") << end;
    EXPECT_EQ(DumpField(dump, "B_Menu", "enabled"), "1") << end;
  }
}

}  // namespace
}  // namespace experience_screen_test
