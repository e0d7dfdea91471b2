// The challenges' clocks and scores in races the game boots and runs: the
// mode chosen by its name on the command line, the bundled HUD layout, the
// player's keys on the Oval, and what the HUD shows read from the engine's
// own UI dump and trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "race/GameModes/Challenges/GameModeKelvoGateChallenge.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeChallenge.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/RaceTimeText.h"
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"
#include "race/HUD/Widgets/Modes/HUDKelvoGCCurrentScore.h"
#include "race/HUD/Widgets/Popups/HUDKelvoIndicators.h"
#include "race/HUD/Widgets/Modes/HUDKelvoSCScore.h"
#include "race/HUD/Widgets/Modes/HUDKelvoTCTimer.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/GateSensors.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/ui/UIDriver.h"

namespace challenge_hud_test {
namespace {

// The text an element of that name shows in the dump; "<none>" when the
// dump lists no such element.
std::string DumpedText(const std::string& dump, const char* name) {
  const std::string key = std::string("\"") + name + "\" ";
  const size_t at = dump.find(key);
  if (at == std::string::npos) return "<none>";
  const size_t end = dump.find('\n', at);
  const size_t text = dump.find(" text=\"", at);
  if (text == std::string::npos || text > end) return "<none>";
  const size_t from = text + 7;
  return dump.substr(from, dump.find('"', from) - from);
}

int TraceCount(const std::vector<std::string>& trace, const char* what) {
  return static_cast<int>(std::count_if(trace.begin(), trace.end(), [what](const std::string& line) {
    return line.rfind("Sound ", 0) == 0 && line.find(what) != std::string::npos;
  }));
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class ChallengeHudGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    GameModeKelvoGateChallenge::ResetTuning();
    sensor_Gate::ResetShared();
  }
  void TearDown() override {
    OvalRaceFixture::TearDown();
    GameModeKelvoGateChallenge::ResetTuning();
    sensor_Gate::ResetShared();
  }
  // The mode as its name on the command line chooses it, on the Oval.
  bool Boot(const char* modeName) {
    CopyBundledData();
    WriteOwnDataFiles();
    levelSwitch = std::string("-gamemode ") + modeName + " -level";
    BootAsTheProgram();
    mode = CurrentRaceMode();
    hud = mode ? mode->GetHUDManager() : nullptr;
    player = mode ? dynamic_cast<RaceCar*>(mode->GetLocalRacer()) : nullptr;
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return hud && player;
  }
  // The player rides the line, a frame at a time, until `done` or `frames`.
  template <class Done>
  bool Ride(test_support::OvalAutopilot& pilot, int frames, Done done) {
    for (int i = 0; i < frames; ++i) {
      pilot.Step(*mode, *player);
      Frames(1);
      if (done()) return true;
    }
    return false;
  }

  GameModeKelvo* mode = nullptr;
  HUDManagerKelvo* hud = nullptr;
  RaceCar* player = nullptr;
  std::unique_ptr<ui_driver::UIDriver> ui;
};

TEST_F(ChallengeHudGameTest, TheTimeChallengeCountsItsBudgetDownAndAddsEachCheckpointsTime) {
  ASSERT_TRUE(Boot("TimeChallenge"));
  auto* challenge = dynamic_cast<GameModeKelvoTimeChallenge*>(mode);
  ASSERT_NE(challenge, nullptr);
  ASSERT_NE(hud->GetFETimeLeft(), nullptr);
  test_support::OvalAutopilot pilot(BundledDataText("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(Ride(pilot, 60 * 60, [&] { return mode->IsRacing(); }));
  Frames(1);
  EXPECT_EQ(DumpedText(ui->Dump(), "TC_TIME_ADDED"), "");
  EXPECT_TRUE(hud->GetTCTimer()->IsVisible());
  EXPECT_TRUE(hud->GetFETimeLeft()->IsVisible());
  EXPECT_EQ(DumpedText(ui->Dump(), "FE_TIME_LEFT_LABEL0"), "TIME LEFT");
  // A checkpoint flash on show goes at the next crossing.
  HUDCheckpoint* flash = hud->GetCheckpoint();
  ASSERT_NE(flash, nullptr);
  flash->Show();
  // Each second the panel shows less, until a checkpoint adds its time.
  std::vector<std::string> shown;
  bool added = false;
  for (int second = 0; second < 40 && !added; ++second) {
    const float before = challenge->GetTimeLeft();
    added = Ride(pilot, 60, [&] { return challenge->GetTimeLeft() > before + 1.0f; });
    const std::string dump = ui->Dump();
    shown.push_back(DumpedText(dump, "FE_TIME_LEFT"));
    if (added) {
      // The checkpoints of the Oval add their own 20 s.
      EXPECT_EQ(DumpedText(dump, "TC_TIME_ADDED"), "+ 00:20");
      EXPECT_FALSE(flash->IsVisible()) << "the crossing put the checkpoint flash away";
    } else {
      ASSERT_GE(shown.size(), 1u);
      ASSERT_TRUE(shown.size() < 2 || shown[shown.size() - 1] < shown[shown.size() - 2])
          << shown[shown.size() - 2] << " then " << shown.back();
    }
  }
  ASSERT_TRUE(added) << "no checkpoint within 40 s";
  EXPECT_GE(shown.size(), 2u);
  // The refresh ran before the checkpoint in that frame; the next one shows the gain.
  Frames(1);
  // The panel follows the budget, which the refresh reads before the frame's step.
  EXPECT_NEAR(hud->GetFETimeLeft()->GetLastValue(), challenge->GetTimeLeft(), 0.05f);
  EXPECT_EQ(DumpedText(ui->Dump(), "FE_TIME_LEFT"),
            Narrow(FormatRaceTime(hud->GetFETimeLeft()->GetLastValue(), 2).c_str()));
}

// The end-of-race countdown of a race the field has finished: the panel
// counts the last minute and ticks through its last ten seconds.
TEST_F(ChallengeHudGameTest, TheEndOfRaceCountdownTicksTheLastTenSecondsOnThePanel) {
  std::string races = BundledDataText("Data/Logic/Modes/SimpleRace/races.scr");
  const std::string full = "Loops(3)\n  AICount(9)";
  ASSERT_NE(races.find(full), std::string::npos);
  races.replace(races.find(full), full.size(), "Loops(1)\n  AICount(2)");
  ownDataFiles.emplace_back("Data/Logic/Modes/SimpleRace/races.scr", races);
  ASSERT_TRUE(Boot("SimpleRace"));
  HUDKelvoFETimeLeft* panel = hud->GetFETimeLeft();
  ASSERT_NE(panel, nullptr);
  // The player idles on the grid; the field rides its lap home.
  for (int i = 0; i < 60 * 120 && !panel->IsVisible(); ++i) Frames(1);
  ASSERT_TRUE(panel->IsVisible()) << "the countdown starts once the field is home";
  EXPECT_EQ(DumpedText(ui->Dump(), "FE_TIME_LEFT"), "01:00.00");
  ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
  std::vector<std::string> shown;
  for (int i = 0; i < 60 * 70 && !mode->IsRaceFinished(); ++i) {
    Frames(1);
    if (i % 60 == 0 && panel->IsVisible()) shown.push_back(DumpedText(ui->Dump(), "FE_TIME_LEFT"));
  }
  ASSERT_TRUE(mode->IsRaceFinished());
  Frames(2);
  ASSERT_GE(shown.size(), 50u);
  EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << shown.front() << " .. " << shown.back();
  // One tick as the panel reaches ten seconds and one per whole second after.
  EXPECT_NEAR(TraceCount(ui->Trace(), HUDKelvoFETimeLeft::kTickSound), 11, 1);
  EXPECT_FALSE(panel->IsVisible()) << "the panel goes with the race";
}

TEST_F(ChallengeHudGameTest, TheStuntScoreCountsUpTheFeatsThePlayerRides) {
  ASSERT_TRUE(Boot("StuntChallenge"));
  HUDKelvoSCScore* score = hud->GetSCScore();
  ASSERT_NE(score, nullptr);
  test_support::OvalAutopilot pilot(BundledDataText("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(Ride(pilot, 60 * 60, [&] { return mode->IsRacing(); }));
  Frames(1);
  EXPECT_TRUE(score->IsVisible());
  EXPECT_EQ(DumpedText(ui->Dump(), "SC_SCORE"), "0");
  std::vector<int> seen = {0};
  ASSERT_TRUE(Ride(pilot, 60 * 90, [&] {
    const int shown = std::stoi(DumpedText(ui->Dump(), "SC_SCORE"));
    if (shown != seen.back()) seen.push_back(shown);
    return seen.size() > 3 && score->GetShownScore() == score->GetTargetScore();
  })) << "the player's points never showed";
  // The points count up, a few at a time, to what the player holds.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(score->GetTargetScore(), static_cast<int>(player->GetScore()));
  // The place under it, translated: third of four is "3rd".
  EXPECT_GT(score->GetPlace(), 0);
  EXPECT_EQ(DumpedText(ui->Dump(), "SC_SCORE_PLACE"), Narrow(score->GetPlaceText()->GetShownText()));
  EXPECT_NE(DumpedText(ui->Dump(), "SC_SCORE_PLACE"), "");
}

// Four gates of ours in a row on the Oval's first straight: the third lifts
// the multiplier to two, and the combo flies up once its window closes.
TEST_F(ChallengeHudGameTest, GatesInARowRaiseTheComboAndItsEndFliesTheScoreUp) {
  std::string level = BundledDataText("Data/Maps/Oval/Oval.exp");
  for (int i = 0; i < 4; ++i) {
    level += "object(\"sensor_Gate\", \"ComboGate" + std::to_string(i) + "\") {\n  position([8000.0, 0, " +
             std::to_string(7000 + i * 500) + ".0])\n  scale([30, 10, 4])\n}\n";
  }
  ownDataFiles.emplace_back("Data/Maps/Oval/Oval.exp", level);
  std::string tuning = BundledDataText("Data/Logic/GateChallenge.scr");
  const std::string radius = "CollectableRadius(170)";
  ASSERT_NE(tuning.find(radius), std::string::npos);
  tuning.replace(tuning.find(radius), radius.size(), "CollectableRadius(1500)");
  ownDataFiles.emplace_back("Data/Logic/GateChallenge.scr", tuning);
  ASSERT_TRUE(Boot("GateChallenge"));
  auto* challenge = dynamic_cast<GameModeKelvoGateChallenge*>(mode);
  ASSERT_NE(challenge, nullptr);
  HUDKelvoGCCurrentScore* combo = hud->GetGCCurrentScore();
  ASSERT_NE(combo, nullptr);
  test_support::OvalAutopilot pilot(BundledDataText("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(Ride(pilot, 60 * 60, [&] { return mode->IsRacing(); }));
  Frames(1);
  EXPECT_TRUE(combo->IsVisible());
  EXPECT_EQ(DumpedText(ui->Dump(), "GC_SCORE_LABEL"), "Combo");
  std::vector<std::string> multipliers;
  ASSERT_TRUE(Ride(pilot, 60 * 20, [&] {
    const std::string dump = ui->Dump();
    if (combo->GetComboText()->IsVisible() &&
        (multipliers.empty() || multipliers.back() != DumpedText(dump, "GC_SCORE_COMBO"))) {
      multipliers.push_back(DumpedText(dump, "GC_SCORE_COMBO"));
    }
    return challenge->GetGatesPassed() == 4;
  })) << "gates passed: " << challenge->GetGatesPassed();
  EXPECT_EQ(multipliers, std::vector<std::string>{"X2"});
  // The score text is written by the frame's refresh, which ran before the gate.
  Frames(1);
  EXPECT_EQ(DumpedText(ui->Dump(), "GC_SCORE"), "5") << "1 + 1 + 1, then the fourth gate at two";
  // The window closes two seconds after the last gate: the score flies up.
  ASSERT_TRUE(Ride(pilot, 60 * 3, [&] { return combo->IsUpdating(); }));
  Frames(1);
  const std::string dump = ui->Dump();
  EXPECT_EQ(DumpedText(dump, "GC_SCORE_UPDATE"), "5");
  EXPECT_EQ(DumpedText(dump, "GC_SCORE"), "0");
  EXPECT_FALSE(combo->GetComboText()->IsVisible());
  EXPECT_EQ(challenge->GetScore(), 5);
}

// The eliminator counts the seconds to the next elimination on the panel,
// in plain seconds with two decimals rather than as a race time.
TEST_F(ChallengeHudGameTest, TheEliminatorShowsTheSecondsToTheNextEliminationInPlainSeconds) {
  ASSERT_TRUE(Boot("Eliminator"));
  HUDKelvoFETimeLeft* panel = hud->GetFETimeLeft();
  ASSERT_NE(panel, nullptr);
  test_support::OvalAutopilot pilot(BundledDataText("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(Ride(pilot, 60 * 60, [&] { return mode->IsRacing(); }));
  EXPECT_FALSE(panel->IsVisible()) << "hidden through the warm-up";
  ASSERT_TRUE(Ride(pilot, 60 * 90, [&] { return panel->IsVisible(); })) << "no countdown came";
  Frames(1);
  const std::string first = DumpedText(ui->Dump(), "FE_TIME_LEFT");
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.2f", panel->GetLastValue());
  EXPECT_EQ(first, expected);
  EXPECT_EQ(first.find(':'), std::string::npos);
  Ride(pilot, 60, [] { return false; });
  EXPECT_LT(std::stof(DumpedText(ui->Dump(), "FE_TIME_LEFT")), std::stof(first));
}

}  // namespace
}  // namespace challenge_hud_test
