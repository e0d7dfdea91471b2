// The gaps to the racers around, the list of places, the lap split, the
// standings tables and the free-race panel on the bundled Oval as the
// program runs it: the layout builds the widgets, the race mode's per-frame
// refresh fills the gap rows from the race.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/HUDScreen.h"
#include "race/HUD/RaceTimeText.h"
#include "race/HUD/Widgets/Status/HUDKelvoCompetitorEntry.h"
#include "race/HUD/Widgets/Modes/HUDKelvoFreeRace.h"
#include "race/HUD/Widgets/Status/HUDKelvoLapSplitTime.h"
#include "race/HUD/Widgets/Status/HUDKelvoSplitTimes.h"
#include "race/HUD/Widgets/Status/HUDKelvoStandings.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/HUD/OvalHudFixture.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"

namespace hud_split_times_test {
namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
std::string Shown(const IUIText* text) { return text ? Narrow(text->GetShownText()) : "<missing>"; }
bool IsRed(const IUIText* text) {
  const vec4 c = text->GetTextColor();
  return std::fabs(c.x - 209.0f / 255.0f) < 1e-4f && std::fabs(c.y - 24.0f / 255.0f) < 1e-4f &&
         std::fabs(c.z - 21.0f / 255.0f) < 1e-4f;
}
bool IsWhite(const IUIText* text) {
  const vec4 c = text->GetTextColor();
  return c.x == 1.0f && c.y == 1.0f && c.z == 1.0f;
}
// The element's timeline stands at or past its "Hide" frame.
bool JumpedToHide(const IUIElement* element) {
  return element->GetAnimationTime() >= element->GetNamedFrameTime(element->GetNFIdByName("Hide"));
}

// The race mode's type, which the Oval's simple race sets to 0.
struct ModeType : GameModeKelvo {
  static constexpr int GameModeKelvo::*kType = &ModeType::m_GameModeType;
};

class HUDSplitTimesGameTest : public hud_test::OvalHudFixture {
 protected:
  bool Boot() {
    BootOvalHud();
    gaps = hud ? hud->GetSplitTimes() : nullptr;
    return player && gaps;
  }
  bool RunToRace(float seconds) {
    RunToStart(mode);
    for (int i = 0; i < static_cast<int>(seconds * 60.0f) && mode->IsRacing(); ++i) Frames(1);
    return mode->IsRacing();
  }
  // Puts the camera on a racer and lets the refresh run once.
  void View(IRaceModeRacer* racer) {
    mode->SetViewedRacer(racer);
    Frames(1);
  }
  std::vector<std::string> Places() const {
    return {Shown(gaps->GetPlaceText(0)), Shown(gaps->GetPlaceText(1)), Shown(gaps->GetPlaceText(2))};
  }

  HUDKelvoSplitTimes* gaps = nullptr;
};

// The idle player falls to the back of the Oval's nine: the panel shows the
// two ahead and the player, the player's row red, the others' gaps in tenths.
TEST_F(HUDSplitTimesGameTest, TheRaceShowsTheGapsAroundTheViewedRacer) {
  ASSERT_TRUE(Boot());
  EXPECT_FALSE(gaps->IsVisible()) << "nothing before the race";
  ASSERT_TRUE(RunToRace(20.0f));
  ASSERT_EQ(player->GetPlace(), 8);
  ASSERT_TRUE(gaps->IsVisible());
  EXPECT_EQ(Places(), (std::vector<std::string>{"7.", "8.", "9."}));
  EXPECT_TRUE(IsRed(gaps->GetPlaceText(2)) && IsRed(gaps->GetGapText(2)));
  EXPECT_TRUE(IsWhite(gaps->GetPlaceText(0)) && IsWhite(gaps->GetGapText(1)));
  for (int row = 0; row < 3; ++row) {
    const std::string gap = Shown(gaps->GetGapText(row));
    ASSERT_GE(gap.size(), 5u);
    EXPECT_EQ(gap.substr(0, 2), " +") << gap;
    EXPECT_EQ(gap.back(), 's') << gap;
    EXPECT_EQ(gap[gap.size() - 3], '.') << gap << ": one decimal";
  }
  // The leader of three or more sees itself first with the running clock.
  IRaceModeRacer* leader = mode->GetRacerAtPlace(0);
  const float before = mode->GetRaceTime();
  View(leader);
  EXPECT_EQ(Places(), (std::vector<std::string>{"1.", "2.", "3."}));
  EXPECT_TRUE(IsRed(gaps->GetPlaceText(0)));
  EXPECT_TRUE(IsWhite(gaps->GetPlaceText(1)) && IsWhite(gaps->GetPlaceText(2)));
  // The refresh runs within the frame that moves the clock on: it shows the
  // time on one side of that step.
  const auto clock = [](float t) {
    const int s = static_cast<int>(t);
    char text[32];
    std::snprintf(text, sizeof text, " %d:%02d.%d", s / 60, s % 60, static_cast<int>(t * 10.0f) % 10);
    return std::string(text);
  };
  const std::string shown = Shown(gaps->GetGapText(0));
  EXPECT_TRUE(shown == clock(before) || shown == clock(mode->GetRaceTime())) << shown;
  // A racer in the middle sees the one ahead and the one behind.
  View(mode->GetRacerAtPlace(4));
  EXPECT_EQ(Places(), (std::vector<std::string>{"4.", "5.", "6."}));
  EXPECT_TRUE(IsRed(gaps->GetPlaceText(1)));
  // Stunt points: the leader's points, then the points behind it; level on
  // points reads as no gap.
  mode->*ModeType::kType = race_mode::kModeStuntChallenge;
  IRaceModeRacer* second = mode->GetRacerAtPlace(1);
  mode->GetRacerAtPlace(0)->SetScore(250.4f);
  second->SetScore(250.4f);
  mode->GetRacerAtPlace(2)->SetScore(100.0f);
  View(second);
  ASSERT_EQ(second->GetPlace(), 1);
  EXPECT_EQ(Places(), (std::vector<std::string>{"1.", "2.", "3."}));
  EXPECT_EQ(Shown(gaps->GetGapText(0)), " 250");
  EXPECT_EQ(Shown(gaps->GetGapText(1)), "---");
  EXPECT_EQ(Shown(gaps->GetGapText(2)), " -150");
  // The time modes never show it.
  mode->*ModeType::kType = race_mode::kModeTimeAttack;
  Frames(1);
  EXPECT_FALSE(gaps->IsVisible());
  mode->*ModeType::kType = 0;
  Frames(1);
  EXPECT_TRUE(gaps->IsVisible());
}

// The estimate from race progress: the line's length over the laps, at the
// pace a unit of it is worth, never more than the race has run.
TEST_F(HUDSplitTimesGameTest, TheTimeGapEstimateFollowsTheLineAndStaysUnderTheRaceTime) {
  EXPECT_EQ(EstimateTimeGap(0.5f, 0.2f, 30.0f, -1.0f), 0.0f) << "no race mode";
  ASSERT_TRUE(Boot());
  const float line = static_cast<float>(mode->GetLoopsToFinish()) * mode->GetPathManager()->GetLapLength();
  ASSERT_GT(line, 0.0f);
  const struct {
    float a, b, c, d;
  } cases[] = {{0.5f, 0.4f, 1000.0f, -1.0f}, {0.9f, 0.1f, 1000.0f, 0.0f}, {1.0f, 0.6f, 500.0f, 520.0f}};
  for (const auto& k : cases) {
    const float expected =
        k.d > 0.0f ? k.d - (k.c + line * (1.0f - k.b) * 0.00036f) : line * (k.a - k.b) * 0.00036f;
    EXPECT_NEAR(EstimateTimeGap(k.a, k.b, k.c, k.d), std::min(expected, k.c), 1e-3f) << k.a << " " << k.b;
  }
  // A gap bigger than the race so far reads as the race time.
  EXPECT_FLOAT_EQ(EstimateTimeGap(1.0f, 0.0f, 0.5f, -1.0f), 0.5f);
}

// In the free race and the arena the panel turns into the list of places.
TEST_F(HUDSplitTimesGameTest, TheListShowsThePodiumAndThePlacesUpToTheViewedRacer) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace(5.0f));
  mode->*ModeType::kType = race_mode::kModeFreeRace;
  const auto rowPlace = [this](int row) {
    auto* index = dynamic_cast<IUIText*>(gaps->GetRowButton(row)->FindElement("T_Index"));
    return Shown(index);
  };
  View(mode->GetRacerAtPlace(2));
  ASSERT_TRUE(gaps->GetList() && gaps->GetList()->IsVisible());
  EXPECT_FALSE(gaps->GetPlaceText(0)->IsVisible()) << "the three rows give way to the list";
  for (int row = 0; row < HUDKelvoSplitTimes::kRowButtons; ++row) {
    ASSERT_NE(gaps->GetRowButton(row), nullptr);
    EXPECT_EQ(rowPlace(row), std::to_string(row + 1) + ".");
    EXPECT_EQ(gaps->GetRowButton(row)->IsHighlighted(), row == 2);
  }
  // No best lap off the network reads as none.
  auto* time = dynamic_cast<IUIText*>(gaps->GetRowButton(0)->FindElement("T_Time"));
  EXPECT_EQ(Shown(time), "--:--.--");
  View(mode->GetRacerAtPlace(7));
  EXPECT_EQ(rowPlace(3), "6.");
  EXPECT_EQ(rowPlace(5), "8.");
  EXPECT_TRUE(gaps->GetRowButton(5)->IsHighlighted());
  // A racer whose place and lap stand still is not written again (the race
  // is deterministic: the leader keeps its place over these frames).
  Frames(1);
  IRaceModeRacer* leader = mode->GetRacerAtPlace(0);
  time = dynamic_cast<IUIText*>(gaps->GetRowButton(0)->FindElement("T_Time"));
  time->SetTextExplicit(L"kept");
  Frames(1);
  ASSERT_EQ(mode->GetRacerAtPlace(0), leader);
  EXPECT_EQ(Shown(time), "kept");
  EXPECT_EQ(gaps->GetRowCacheSize(), 6u) << "one record a racer listed";
  // A new viewed racer writes every row again.
  View(mode->GetRacerAtPlace(3));
  EXPECT_EQ(Shown(time), "--:--.--");
  mode->*ModeType::kType = 0;
}

TEST_F(HUDSplitTimesGameTest, TheLapSplitFlashesItsDifferenceAndHidesAtItsEnd) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace(1.0f));
  HUDKelvoLapSplitTime* split = hud->GetLapSplitTime();
  ASSERT_TRUE(split && split->GetSplitText());
  const struct {
    float difference;
    const char* text;
    bool red;
  } cases[] = {{0.0f, "0.0", true}, {1.26f, "+1.3", true}, {-0.84f, "-0.8", false}};
  for (const auto& k : cases) {
    split->ShowSplit(k.difference);
    EXPECT_TRUE(split->IsVisible());
    EXPECT_EQ(Shown(split->GetSplitText()), k.text);
    const vec4 c = split->GetSplitText()->GetTextColor();
    if (k.red) {
      EXPECT_TRUE(IsRed(split->GetSplitText())) << k.text;
    } else {
      EXPECT_TRUE(c.x == 0.0f && std::fabs(c.y - 164.0f / 255.0f) < 1e-4f && std::fabs(c.z - 50.0f / 255.0f) < 1e-4f);
    }
  }
  for (int i = 0; i < 60 * 4 && split->IsVisible(); ++i) Frames(1);
  EXPECT_FALSE(split->IsVisible()) << "the time's \"ShowEnd\" hides the flash";
}

TEST_F(HUDSplitTimesGameTest, TheStandingsSlideTheirRowsAndKeepTheViewedRacerInSight) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace(1.0f));
  HUDKelvoSCPointsOutput* table = hud->GetSCPointsOutput();
  ASSERT_NE(table, nullptr);
  table->ShowTable();
  EXPECT_FALSE(table->IsVisible()) << "an empty table shows nothing";

  // Three racers: the rest of the rows hide, the background and footer fit.
  std::vector<IRaceModeRacer*> racers = mode->GetRacers();
  IRaceModeRacer* viewed = mode->GetViewedRacer();
  ASSERT_EQ(viewed, player);
  std::vector<IRaceModeRacer*> others;
  for (IRaceModeRacer* racer : racers) {
    if (racer != viewed) others.push_back(racer);
  }
  table->AddRacer(viewed);
  table->AddRacer(others[0]);
  table->AddRacer(others[1]);
  viewed->SetScore(1234.9f), others[0]->SetScore(10.0f), others[1]->SetScore(20.0f);
  table->Update(1.0f);
  table->ShowTable();
  ASSERT_TRUE(table->IsVisible());
  const float step = (table->GetReferenceDown()->GetY() - table->GetReference()->GetY()) / 9.0f;
  const float indent = table->GetReferenceDown()->GetX() - table->GetReference()->GetX();
  EXPECT_NEAR(table->GetBackground()->GetHeight(), 3.0f * step, 1e-3f);
  EXPECT_NEAR(table->GetFooter()->GetY(), table->GetHeader()->GetY() + table->GetHeader()->GetHeight() + 3.0f * step,
              1e-3f);
  for (int row = 3; row < 9; ++row) EXPECT_TRUE(JumpedToHide(table->GetRow(row).name)) << row;
  // The viewed leader takes the top a full indent aside; its own row hides.
  EXPECT_EQ(table->GetViewedIndex(), 0);
  EXPECT_TRUE(JumpedToHide(table->GetRow(0).rank));
  EXPECT_EQ(Shown(table->GetViewedRow().value), "1234");
  EXPECT_EQ(Shown(table->GetViewedRow().rank), "1.");
  EXPECT_NEAR(table->GetViewedRow().name->GetX(), table->GetReference()->GetX() - indent, 1e-3f);
  EXPECT_EQ(Shown(table->GetRow(1).rank), "2.");
  EXPECT_EQ(Shown(table->GetRow(1).value), "20");

  // Two racers swapping places slide through each other in a tenth of a second.
  others[0]->SetScore(30.0f);
  table->Update(0.05f);
  const auto& entries = table->GetEntries();
  EXPECT_EQ(entries[1].racer, others[0]);
  EXPECT_NEAR(entries[1].display, 1.5f, 1e-4f) << "half way after 0.05 s";
  EXPECT_NEAR(entries[2].display, 1.5f, 1e-4f);
  table->Update(0.05f);
  EXPECT_NEAR(entries[1].display, 1.0f, 1e-4f);
  EXPECT_NEAR(entries[2].display, 2.0f, 1e-4f);
  table->Update(0.05f);
  EXPECT_NEAR(entries[2].display, 2.0f, 1e-4f) << "never past its place";

  // Twelve entries, the viewed one tenth: seven rows, the ellipsis, the
  // viewed row ninth; the stunt table hides its own ninth row.
  table->RemoveRacer(others[0]), table->RemoveRacer(others[1]), table->RemoveRacer(viewed);
  ASSERT_EQ(table->GetEntryCount(), 0);
  for (size_t i = 0; i < others.size(); ++i) {
    others[i]->SetScore(100.0f * static_cast<float>(i + 1));
    table->AddRacer(others[i]);
  }
  table->AddRacer(others.back());
  viewed->SetScore(50.0f);
  table->AddRacer(viewed);
  table->AddRacer(nullptr), table->AddRacer(nullptr);
  ASSERT_EQ(table->GetEntryCount(), 12);
  for (int i = 0; i < 60; ++i) table->Update(1.0f / 60.0f);
  table->ShowTable();
  EXPECT_EQ(table->GetViewedIndex(), 9);
  for (int row = 0; row < 7; ++row) EXPECT_EQ(Shown(table->GetRow(row).rank), std::to_string(row + 1) + ".");
  EXPECT_EQ(Shown(table->GetRow(7).name), "...");
  EXPECT_EQ(Shown(table->GetRow(7).rank), "8.");
  EXPECT_EQ(Shown(table->GetRow(7).value), "");
  EXPECT_EQ(Shown(table->GetViewedRow().rank), "10.");
  EXPECT_NEAR(table->GetViewedRow().name->GetY(), table->GetReference()->GetY() + 8.0f * step, 1e-3f);
  EXPECT_TRUE(JumpedToHide(table->GetRow(8).name));
  // Hiding sends every part away but the anchor below.
  table->Hide();
  EXPECT_FALSE(table->IsVisible());
  EXPECT_TRUE(JumpedToHide(table->GetViewedRow().name) && JumpedToHide(table->GetHeader()));
}

TEST_F(HUDSplitTimesGameTest, TheFreeRacePanelReadsItsLapsAndHidesANegativeOne) {
  ASSERT_TRUE(Boot());
  HUDKelvoFreeRace* panel = hud->GetFreeRace();
  ASSERT_TRUE(panel && panel->GetBestLapBox().value && panel->GetOwnLapBox().value);
  EXPECT_EQ(Narrow(panel->GetOwnLapBox().label->GetShownText()), "Your best lap");
  const struct {
    float seconds;
    const char* text;
    bool shown;
  } cases[] = {{3539.0f, "--:--:--", true}, {3538.5f, "58:58.50", true}, {-1.0f, "-00:01.00", false}};
  for (const auto& k : cases) {
    panel->SetBestLap(k.seconds);
    EXPECT_EQ(Shown(panel->GetBestLapBox().value), k.text);
    EXPECT_EQ(panel->GetBestLapBox().group->IsVisible(), k.shown) << k.text;
  }
  // Outside the network free race the own lap is left alone.
  panel->GetOwnLapBox().value->SetTextExplicit(L"kept");
  panel->UpdateOwnLap(hud->GetRank());
  EXPECT_EQ(Shown(panel->GetOwnLapBox().value), "kept");
}

constexpr const char* kEntryLayout =
    "screen(\"HUDScreen\")\n"
    "size(1280.0, 720.0)\n"
    "element(\"HUDKelvoCompetitorEntry\", \"Entry\") {\n"
    "  size(200.0, 16.0)\n"
    "  element(\"IUIText\", \"COMP_NAME_TEXT\") {\n"
    "  }\n"
    "  element(\"IUIText\", \"COMP_TIME_TEXT\") {\n"
    "  }\n"
    "  element(\"IUIGroup\", \"COMP_BAR\") {\n"
    "  }\n"
    "}\n";

TEST_F(HUDSplitTimesGameTest, ACompetitorEntryFadesByClosenessAndAZeroRangeStaysHidden) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace(1.0f));
  WriteDataFile("Data/menu/hud/HUD_Test.xui", kEntryLayout);
  ASSERT_GE(hud->LoadHudScreen("data\\menu\\hud\\HUD_Test.xui", 0), 0);
  auto* entry = dynamic_cast<HUDKelvoCompetitorEntry*>(hud->GetHudScreens().back()->FindElement("Entry", true));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->SetVehicle(player));
  const float progress = mode->GetRacerProgress(player);
  // A range of no width would divide by zero: the line stays hidden.
  entry->UpdateEntry(true, progress, 0.5f, 0.5f, 0, 0, 100.0f, 0);
  EXPECT_FALSE(entry->IsVisible());
  // Ten percent of the range away is fully transparent, even faded in.
  for (int i = 0; i < 70; ++i) entry->UpdateEntry(true, progress + 0.1f, 0.0f, 1.0f, 0, 0, 100.0f, 0);
  EXPECT_FLOAT_EQ(entry->GetFade(), 1.0f);
  EXPECT_NEAR(entry->GetOpacity(), 0.0f, 1e-3f);
  entry->UpdateEntry(true, progress, 0.0f, 1.0f, 0, 0, 100.0f, 0);
  EXPECT_NEAR(entry->GetOpacity(), 1.0f, 1e-3f);
  EXPECT_TRUE(entry->IsVisible());
  auto* time = dynamic_cast<IUIText*>(entry->FindElement("COMP_TIME_TEXT", false));
  EXPECT_EQ(Narrow(time->GetShownText()), Narrow(FormatRaceTime(mode->GetRaceTime(), 2).c_str()));
  const struct {
    float seconds;
    const char* text;
  } seconds[] = {{12.345f, "12.34"}, {-0.5f, "-0.50"}, {0.0f, "0.00"}, {61.07f, "61.07"}};
  for (const auto& k : seconds) EXPECT_EQ(Narrow(FormatSeconds(k.seconds)), k.text);
}

}  // namespace
}  // namespace hud_split_times_test
