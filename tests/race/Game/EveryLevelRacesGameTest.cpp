// Every track the quick race offers open races to its results: each level is
// booted as the program boots "-level NAME", on the bundled data and the
// game's own classes at 1/60 s frames; the level's own script starts the race
// and the race ends with every racer in the table within the five minutes a
// run gives it. The tracks come from the bundled race list, so a track added
// there is raced here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/FrontEnd/KelvoMainMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/RaceStart.h"

namespace every_level_test {
namespace {

constexpr int kRunFrames = 60 * 300;

// The levels of the open races of the quick race list, in its order: the
// folder under "Data/Maps/" that each race's start script lies in.
std::vector<std::string> OpenQuickRaceLevels(const std::string& races) {
  std::vector<std::string> levels;
  const std::regex block(R"re(Race\("[^"]*"\)\s*\{([^}]*)\})re");
  const std::regex script(R"re(StartScript\("Data/Maps/([^/"]+)/)re");
  const std::regex open(R"re(IsUnlocked\(\s*1\s*\))re");
  for (std::sregex_iterator it(races.begin(), races.end(), block), end; it != end; ++it) {
    const std::string body = (*it)[1];
    std::smatch folder;
    if (!std::regex_search(body, open) || !std::regex_search(body, folder, script)) continue;
    if (std::find(levels.begin(), levels.end(), folder[1].str()) == levels.end()) levels.push_back(folder[1]);
  }
  return levels;
}

class EveryLevelRacesGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }

  // Races the level to its end as a five-minute run does; every failure
  // names the level and shows the table.
  void RaceToTheTable(const std::string& level) {
    SCOPED_TRACE(level);
    CopyBundledData();
    BootWithLevel(level);
    RaceTheBootedRace();
  }

  // The race standing now, raced to its end within five minutes.
  void RaceTheBootedRace() {
    GameModeKelvo* mode = CurrentRaceMode();
    ASSERT_NE(mode, nullptr) << "no race";
    ASSERT_GE(mode->GetRacerCount(), 2) << "the player and at least one AI quad on the grid";
    int frames = 0;
    for (; frames < kRunFrames && !mode->IsRacing(); ++frames) Frames(1);
    ASSERT_TRUE(mode->IsRacing()) << "the level's script never started the race";
    for (; frames < kRunFrames && !mode->IsRaceFinished(); ++frames) Frames(1);
    const std::string table = race_results::FormatResults(*mode);
    ASSERT_TRUE(mode->IsRaceFinished()) << table;
    EXPECT_EQ(table.find("(race not over)"), std::string::npos) << table;
    int rodeEveryLap = 0;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      EXPECT_NE(table.find(ScriptWideToAnsi(racer->GetRacerName())), std::string::npos) << "a row for every racer\n" << table;
      rodeEveryLap += racer->IsAIRacer() && racer->HasFinishedOnTrack();
    }
    EXPECT_GT(rodeEveryLap, 0) << "an AI quad rode every lap, not only a time the race gave it\n" << table;
  }
};

TEST_F(EveryLevelRacesGameTest, EveryOpenTrackOfTheQuickRaceRacesToAFinishedTable) {
  const std::vector<std::string> levels =
      OpenQuickRaceLevels(BundledDataText("Data/Logic/Modes/SimpleRace/races.scr"));
  // The list is read, not assumed: the open tracks the menus offer today.
  for (const char* offered : {"Oval", "Meadow", "Frontier"}) {
    EXPECT_NE(std::find(levels.begin(), levels.end(), offered), levels.end()) << offered;
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    if (i > 0) {
      // A fresh game for each level, as a run of the program each.
      TearDown();
      SetUp();
    }
    RaceToTheTable(levels[i]);
  }
}

// The quarry is raced on the network too, so its races start from the race
// script beside its description, not from the description itself: the
// quick race and both tournaments' events start it from there through the
// menus' own start, and "-level Quarry" takes the same race. Each must load
// the single-player quarry with the race's seven AI quads and race it to
// the table.
class QuarryRaceStartsGameTest : public EveryLevelRacesGameTest {
 protected:
  // The game on its menus, as a run without a level stands.
  void BootToTheMenus() {
    CopyBundledData();
    levelSwitch = "-nologos";
    BootWithLevel("");
    const auto settled = [] {
      return GameMenu() && GameMenu()->IsModuleActive() && IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN);
    };
    for (int i = 0; i < 600 && !settled(); ++i) Frames(1);
    // The menus take a race only once their own start has played.
    while (g_pGame && g_pGame->GetGameTime() < 2.5) Frames(1);
  }
  static KelvoMenu* GameMenu() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }
  static RaceInfo* ListedRace(const char* name) {
    auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
    for (RaceInfo* race : logic ? logic->m_Races : std::vector<RaceInfo*>{}) {
      if (race && race->GetRaceName() == name) return race;
    }
    return nullptr;
  }
  // The event's own race, linked as the tournament menu links it.
  static RaceInfo* EventRace(const char* eventName) {
    TournamentManager* tournaments = GetTournamentManager();
    if (!tournaments) return nullptr;
    tournaments->LinkEventRaces();
    for (int group = 0; group < tournaments->GetGroupCount(); ++group) {
      const TournamentGroup* list = tournaments->GetGroup(group);
      for (size_t t = 0; list && t < list->size(); ++t) {
        for (const auto& event : (*list)[t]->m_Events) {
          if (event->m_Name != eventName || !event->m_Race) continue;
          event->m_Race->m_FromEvent = 1;
          event->m_Race->m_Event = event.get();
          return event->m_Race;
        }
      }
    }
    return nullptr;
  }
  static void ExpectTheQuarrysRace(const char* raceName) {
    ASSERT_NE(g_KelvoLogic.currentRace, nullptr);
    EXPECT_EQ(g_KelvoLogic.currentRace->GetRaceName(), raceName);
    ILevel* level = Module();
    ASSERT_NE(level, nullptr) << "no level came up";
    const std::string file = level->GetLevelFileName();
    EXPECT_NE(file.find("Quarry_Single.exp"), std::string::npos) << file;
    GameModeKelvo* mode = CurrentRaceMode();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetRacerCount(), 8) << "the player and the race's seven AI quads";
  }
};

TEST_F(QuarryRaceStartsGameTest, TheQuickRaceAndTheTournamentEventsRaceTheQuarryFromTheMenusStart) {
  struct Case {
    const char* how;
    const char* event;  // null: the quick race list's own entry
  };
  const Case cases[] = {{"quick race", nullptr}, {"career event", "pro_quarry"}, {"content pack event", "expedition_quarry"}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].how);
    if (i > 0) {
      TearDown();
      SetUp();
    }
    BootToTheMenus();
    ASSERT_TRUE(GameMenu() && GameMenu()->IsModuleActive()) << "the menus never stood";
    ASSERT_EQ(Module(), nullptr) << "no level before a race is chosen";
    RaceInfo* race = cases[i].event ? EventRace(cases[i].event) : ListedRace("zambia_quarry");
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(race->m_StartScript, "Data/Maps/Quarry/Quarry_race_00.scr") << "the network's race script";
    // What the garage's start does once the race is chosen.
    g_KelvoLogic.currentRace = race;
    KelvoMainMenu::StartSelectedRace();
    // The race's intro film, where the menus show one, plays before the load.
    for (int f = 0; f < 60 * 120 && !(Module() && CurrentRaceMode()); ++f) Frames(1);
    RunThroughLoadingScreen();
    ExpectTheQuarrysRace("zambia_quarry");
    RaceTheBootedRace();
  }
}

TEST_F(QuarryRaceStartsGameTest, TheCommandLineQuarryRacesTheQuickRacesEntryToATable) {
  CopyBundledData();
  BootWithLevel("Quarry");
  ExpectTheQuarrysRace("zambia_quarry");
  RaceTheBootedRace();
}

}  // namespace
}  // namespace every_level_test
