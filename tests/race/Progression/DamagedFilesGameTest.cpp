// Damaged files of the player's progress, met by the game the program runs:
// each is told in one line, its original kept aside, the game goes on with
// what could be read, and once the game has written again nothing is told
// twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/online_store.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Replay/GhostHelper.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace damaged_files_test {
namespace {

class DamagedFilesGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  static int LinesWith(const fs::crashlog::Capture& log, const std::string& text) {
    const std::vector<std::string> lines = log.lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    fs::file out;
    ASSERT_TRUE(out.open(path, fs::kModeWrite));
    out.write(bytes.data(), bytes.size());
    ASSERT_TRUE(out.close());
  }
  static void SetBlob(const char* name, const std::vector<uint8_t>& bytes) {
    g_pTools->SetProfileValueBinary(name, bytes.data(), static_cast<int>(bytes.size()));
  }
  static int BlobSize(const std::string& name) { return g_pTools->GetProfileValueBinarySize(name.c_str()); }
  // The profile read as the game reads it when it is signed in; the lone
  // race stays lone (no search for a network game to move it to).
  static void ReadProfile() {
    g_pSettings->LoadSettings(true);
    StayLone();
  }
  static void StayLone() {
    g_pSettings->m_MpFromSpOptionSet = 1;
    g_pSettings->m_MpFromSpOption = 0;
  }
  // The game's own write of the profile, on the frame after it is asked.
  void WriteProfile() {
    g_pKelvoGame->RequestSettingsSave();
    Frames(2);
  }
  static std::string BoardPath() {
    const Leaderboard* won = Leaderboard::FindByName("wonsingle");
    return won ? engine::online::store::BoardPath(engine::Online().GetFolder(), won->onlineId) : std::string();
  }
};

struct DamagedCase {
  const char* kind;
  // Damages what the game has stored and has the game read it.
  std::function<void(DamagedFilesGameTest&)> damageAndRead;
  // Part of the one line that tells of it.
  const char* told;
  // The original kept aside, and what the game kept of the rest.
  std::function<void()> check;
  // Reads it again after the game wrote anew; null when the game reads it
  // only once in a run.
  std::function<void(DamagedFilesGameTest&)> readAgain;
};

TEST_F(DamagedFilesGameTest, EachDamagedKindIsToldOnceKeptAsideAndTheGameRunsOn) {
  CopyBundledData();
  // The online service on, as the switch puts it, for the boards.
  levelSwitch = "-online -level";
  BootAsTheProgram();
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  StayLone();
  RunThroughIntroFilm();
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  ASSERT_NE(g_pSettings, nullptr);
  ASSERT_NE(g_pKelvoGame, nullptr);
  ASSERT_NE(KelvoGame::GetTournamentManager(), nullptr);
  // A new profile, written once and signed in again as a stored one.
  ReadProfile();
  WriteProfile();
  ReadProfile();
  WriteProfile();
  const std::string profile = fs::root_path(engine::Tools().GetCurrentProfilePath().c_str());
  ASSERT_FALSE(profile.empty());
  ASSERT_GT(BlobSize("garage"), 0);
  ASSERT_GT(BlobSize("St"), 0);
  const std::vector<uint8_t> junk = {0xFF, 0xFF, 0xFF};

  const std::vector<DamagedCase> cases = {
      {"profile",
       [&](DamagedFilesGameTest&) {
         WriteFile(profile, "not a profile");
         engine::Tools().LoadProfile(0);
       },
       "is damaged; kept aside as",
       [&] { EXPECT_TRUE(fs::exists(profile + ".damaged")); },
       [](DamagedFilesGameTest&) { EXPECT_TRUE(engine::Tools().LoadProfile(0)); }},
      {"statistics", [&](DamagedFilesGameTest&) { SetBlob("St", junk), ReadProfile(); },
       "KelvoStatisticsManager: the statistics \"St\"", [] { EXPECT_EQ(BlobSize("St_Damaged"), 3); },
       [](DamagedFilesGameTest&) { ReadProfile(); }},
      {"garage", [&](DamagedFilesGameTest&) { SetBlob("garage", junk), ReadProfile(); },
       "Progress: the garage progress \"garage\"",
       [] {
         EXPECT_EQ(BlobSize("garage_Damaged"), 3);
         EXPECT_GT(BlobSize("St"), 3) << "the statistics are not lost with it";
       },
       [](DamagedFilesGameTest&) { ReadProfile(); }},
      {"tournament", [&](DamagedFilesGameTest&) { SetBlob("tour", junk), ReadProfile(); },
       "Progress: the tournament progress \"tour\"", [] { EXPECT_EQ(BlobSize("tour_Damaged"), 3); },
       [](DamagedFilesGameTest&) { ReadProfile(); }},
      {"leaderboard",
       [&](DamagedFilesGameTest&) {
         const std::string board = BoardPath();
         ASSERT_FALSE(board.empty());
         WriteFile(board, "!Row(s, s, s, s)\nRow(\"00000000000000aa\", \"other\", \"40\", \"0\")\nRow(broken\n");
         auto* statistics = dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
         ASSERT_NE(statistics, nullptr);
         statistics->UpdateMapStatistic(1, STAT_RACES_WON, "", kStatisticAll, kSinglePlayer, false);
         // The race's end writes the general boards.
         engine::Online().WriteStats(Leaderboard::BuildStatsWrite());
       },
       "is damaged; 1 good rows are kept, the file kept aside as",
       [&] {
         const std::string board = BoardPath();
         EXPECT_TRUE(fs::exists(board + ".damaged"));
         const std::vector<engine::online::StatsRow> rows = engine::online::store::LoadBoard(board);
         ASSERT_EQ(rows.size(), 2u) << "the good row and the writer's";
         EXPECT_EQ(rows[0].value, 40);
       },
       [](DamagedFilesGameTest&) { engine::Online().WriteStats(Leaderboard::BuildStatsWrite()); }},
      {"ghost",
       [&](DamagedFilesGameTest&) {
         WriteFile("out/Replay/UsrBest/rider_Oval.rpl", "not a run");
         // The ghost the time attack makes, loading the player's best.
         CRTTIObject* made = CreateNetClassObject("GhostHelper", mode);
         auto* ghost = dynamic_cast<IRaceGhost*>(made);
         ASSERT_NE(ghost, nullptr);
         EXPECT_FALSE(ghost->LoadGhost("out/Replay/UsrBest/rider_Oval.rpl", false));
         DeleteNetClassObject(made);
       },
       "GhostHelper: the ghost out/Replay/UsrBest/rider_Oval.rpl is damaged; kept aside as",
       [] {
         EXPECT_TRUE(fs::exists("out/Replay/UsrBest/rider_Oval.rpl.damaged"));
         EXPECT_FALSE(fs::exists("out/Replay/UsrBest/rider_Oval.rpl")) << "the player's next best takes its place";
       },
       nullptr},
  };
  for (const DamagedCase& each : cases) {
    SCOPED_TRACE(each.kind);
    fs::crashlog::Capture log;
    each.damageAndRead(*this);
    EXPECT_EQ(LinesWith(log, each.told), 1);
    each.check();
    // The game runs on, asks for its write and tells nothing more.
    const float raceTime = mode->GetRaceTime();
    Frames(60);
    ASSERT_EQ(CurrentRaceMode(), mode);
    EXPECT_GT(mode->GetRaceTime(), raceTime);
    WriteProfile();
    if (each.readAgain) each.readAgain(*this);
    Frames(2);
    EXPECT_EQ(LinesWith(log, each.told), 1) << "told once";
  }
}

}  // namespace
}  // namespace damaged_files_test
