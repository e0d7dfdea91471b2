// The race's opening panel, the damage arrows, the mud marks and the
// developer consoles on the bundled Oval as the program runs it: the
// countdown brings the panel up with the race being played and its groups
// come and go on their schedule; hits and splatters reach the layout's marks;
// the race's HUD refresh feeds the car console with the developer keys on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/frame_loop.h"
#include "race/Cameras/BeingCameras.h"
#include "race/Cameras/CamerasManager.h"
#include "race/HUD/HUDScreen.h"
#include "race/HUD/Widgets/Popups/HUDDamageIndicator.h"
#include "race/HUD/Widgets/Popups/HUDIntroCutScene.h"
#include "race/HUD/Widgets/Network/HUDNetMessages.h"
#include "race/HUD/Widgets/Network/HUDOffroadDebugConsoles.h"
#include "race/HUD/Widgets/Popups/HUDOffroadDirt.h"
#include "race/Progression/RaceInfo.h"
#include "race/Vehicle/Engine.h"
#include "tests/race/HUD/OvalHudFixture.h"
#include "ui/Widgets/UIData.h"

namespace hud_intro_damage_test {
namespace {

// Where a group's timeline stands: the layout rests it hidden at 0, shows it
// from 10 to 25 and hides it from 40 to 55.
enum class GroupState { kHidden, kShown, kGone };
// The limits lie in the gaps between the frames: 5 is between rest (0) and show (10), 35 between
// show's end (25) and hide (40). A timeline that has moved on by a few units since its jump still
// reads as the same state.
GroupState StateOf(const IUIElement* group) {
  const double time = group->GetAnimationTime();
  return time < 5.0 ? GroupState::kHidden : time < 35.0 ? GroupState::kShown : GroupState::kGone;
}

// Gives null when the name is missing or belongs to another element type. Most callers dereference
// the result directly, so a name must exist in the layout.
IUIText* Text(IUIElement* root, const char* name) { return dynamic_cast<IUIText*>(root->FindElement(name, true)); }

// The flag a restart raises until the race prepares again.
struct RestartedFlag : GameModeKelvo {
  // Naming the member through the derived struct gives access to it, while the pointer keeps the
  // base class's type and so applies to any GameModeKelvo.
  static constexpr bool GameModeKelvo::*kFlag = &RestartedFlag::m_Restarted;
};

class HUDIntroDamageConsolesGameTest : public hud_test::OvalHudFixture {
 protected:
  // Puts the process-wide settings back before the fixture goes down, also after a failed
  // assertion, so the next test starts without developer keys and at the 1/60 s step its frame
  // counts rely on.
  void TearDown() override {
    g_DeveloperOptions.UseDeveloperKeys = false;
    engine::FrameLoop().SetStep(1.0 / 60.0);
    OvalHudFixture::TearDown();
  }
  double GameTime() const { return g_pGame ? g_pGame->GetGameTime() : 0.0; }
  // Steps until the panel is up; false when the countdown never brought it.
  bool RunUntilIntroShown(HUDIntroCutScene* intro) {
    // At most 3000 frames, 50 s at the 60 Hz step. Visibility is tested before each step, so a
    // panel already up costs no frame.
    for (int i = 0; i < 3000 && !intro->IsVisible(); ++i) Frames(1);
    return intro->IsVisible();
  }
};

TEST_F(HUDIntroDamageConsolesGameTest, TheCountdownBringsThePanelUpAndItsGroupsFollowTheSchedule) {
  ASSERT_TRUE(BootOvalHud());
  HUDIntroCutScene* intro = hud->GetIntroCutScene();
  ASSERT_NE(intro, nullptr) << "the bundled layout holds the opening panel";
  EXPECT_FALSE(intro->IsVisible()) << "hidden until the race opens";
  ASSERT_TRUE(RunUntilIntroShown(intro));
  EXPECT_EQ(mode->GetRaceState(), race_mode::kCountdown);

  // Filled from the level's name and the race being played.
  EXPECT_STREQ(Text(intro, "T_RegionName")->GetText(), "&Region_&");
  EXPECT_STREQ(Text(intro, "T_TrackName")->GetText(), "&Oval&");
  EXPECT_EQ(Text(intro, "T_TrackName")->GetShownText(), L"Oval");
  EXPECT_EQ(Text(intro, "T_LapCount")->GetShownText(), std::to_wstring(mode->GetLoopsToFinish()));
  EXPECT_STREQ(Text(intro, "T_GameType")->GetText(), "&SimpleRace&");
  EXPECT_STREQ(Text(intro, "T_GameTypeDesc")->GetText(), "&Description_SimpleRace&");
  EXPECT_STREQ(Text(intro, "T_Mutator1")->GetText(), "&MUTATORS_NONE&");
  for (const char* unused : {"T_Mutator2", "T_Mutator6"}) EXPECT_FALSE(Text(intro, unused)->IsVisible()) << unused;
  EXPECT_EQ(Text(intro, "T_BestTime")->GetShownText(), L"--:--.--") << "no record on the track yet";
  EXPECT_EQ(Text(intro, "T_Points")->GetShownText(), L"0");

  // 30 s of game time: note when each group turned, and compare with the table.
  const double shown = GameTime();
  // Keyed by group and by whether it was shown or hidden, with the seconds since the panel came
  // up.
  std::map<std::pair<int, bool>, double> turned;
  std::vector<GroupState> last(HUDIntroCutScene::kGroupCount, GroupState::kHidden);
  for (int i = 0; i < 30 * 60; ++i) {
    Frames(1);
    for (int g = 0; g < HUDIntroCutScene::kGroupCount; ++g) {
      const auto group = static_cast<HUDIntroCutScene::EGroup>(g);
      const GroupState now = StateOf(intro->GetGroup(group));
      // Only a change of state is noted, and emplace keeps the first time for a key. A second
      // showing of the same group would therefore not move its entry.
      if (now != last[g] && now != GroupState::kHidden) turned.emplace(std::make_pair(g, now == GroupState::kShown), GameTime() - shown);
      last[g] = now;
    }
  }
  EXPECT_EQ(intro->GetScheduleStep(), HUDIntroCutScene::kScheduleRows);
  // Comes before the lookups below, because operator[] would quietly add a missing turn with time
  // 0.
  ASSERT_EQ(turned.size(), static_cast<size_t>(HUDIntroCutScene::kScheduleRows)) << "every row plays once";
  double previous = -1.0;
  for (const HUDIntroCutScene::ScheduleRow& row : HUDIntroCutScene::kSchedule) {
    const double at = turned[{row.group, row.show}];
    // States are sampled once a frame, so a turn can be seen up to a frame late; one and a half
    // frames, 0.025 s, allows for that.
    EXPECT_NEAR(at, row.time, 1.5 / 60.0) << "group " << row.group << (row.show ? " Show_" : " Hide_");
    EXPECT_GE(at, previous) << "rows play in the table's order";
    previous = at;
  }
  EXPECT_TRUE(mode->IsRacing()) << "the panel ran on into the race";
}

// The schedule goes by the time passed and not by the number of updates, so one late update must
// catch up on all rows due. Rows that do not apply to the arena are still counted as played, but
// leave their groups hidden.
TEST_F(HUDIntroDamageConsolesGameTest, AHitchPlaysEveryPassedRowAndTheArenaKeepsItsLapsAndScoresHidden) {
  ASSERT_TRUE(BootOvalHud());
  HUDIntroCutScene* intro = hud->GetIntroCutScene();
  ASSERT_TRUE(intro && RunUntilIntroShown(intro));
  // The test owns the description and deletes it at the end, once the panel is hidden.
  auto* race = new RaceInfo;
  race->m_GameMode = HUDIntroCutScene::kTypeArena;
  // Two mutators fill the first two of the six text slots; the other four must be hidden.
  race->m_Mutators = {"NoBoost", "Event"};
  UIDataRTTIObject data(race);
  intro->ShowComponent(&data);
  // No frame runs between the call and this check, so it sees the reset itself and not a later
  // row.
  for (int g = 0; g < HUDIntroCutScene::kGroupCount; ++g) {
    EXPECT_EQ(StateOf(intro->GetGroup(static_cast<HUDIntroCutScene::EGroup>(g))), GroupState::kHidden)
        << "showing again starts every group hidden";
  }
  EXPECT_STREQ(Text(intro, "T_Mutator1")->GetText(), "&NoBoost&");
  EXPECT_STREQ(Text(intro, "T_Mutator2")->GetText(), "&Event&");
  for (const char* unused : {"T_Mutator3", "T_Mutator4", "T_Mutator5", "T_Mutator6"}) {
    EXPECT_FALSE(Text(intro, unused)->IsVisible()) << unused;
  }
  EXPECT_STREQ(Text(intro, "T_GameType")->GetText(), "&Arena&");
  Frames(6);  // 0.1 s: the region row only
  EXPECT_EQ(intro->GetScheduleStep(), 1);
  // A hitch: the panel hears no update for 7.2 s, then one.
  intro->SetCanUpdate(false);
  // 432 frames at 1/60 s are 7.2 s in which game time runs on but the panel does not.
  Frames(432);
  intro->SetCanUpdate(true);
  Frames(1);
  // The step is the index of the next row to play: it stood at 1, and playing rows 1 to 7 leaves
  // it at 8.
  EXPECT_EQ(intro->GetScheduleStep(), 8) << "rows 1 to 7 in the one update";
  EXPECT_EQ(StateOf(intro->GetGroup(HUDIntroCutScene::kMutators)), GroupState::kShown);
  EXPECT_EQ(StateOf(intro->GetGroup(HUDIntroCutScene::kTrack)), GroupState::kGone) << "row 4 came after row 1";
  EXPECT_EQ(StateOf(intro->GetGroup(HUDIntroCutScene::kLaps)), GroupState::kHidden) << "the arena has no laps";
  // Together with the 7.3 s before, this passes 28 s, after the last row of the schedule.
  Frames(21 * 60);
  EXPECT_EQ(intro->GetScheduleStep(), HUDIntroCutScene::kScheduleRows);
  EXPECT_EQ(StateOf(intro->GetGroup(HUDIntroCutScene::kScores)), GroupState::kHidden) << "nor scores";
  EXPECT_EQ(StateOf(intro->GetGroup(HUDIntroCutScene::kHint3)), GroupState::kGone);
  intro->Hide();
  delete race;
}

TEST_F(HUDIntroDamageConsolesGameTest, TipGroupsTakeANewTipAsTheyComeAndGo) {
  ASSERT_TRUE(BootOvalHud());
  RunToStart(mode);
  // A panel whose tip groups carry their text; the later panel owns the entry.
  std::string layout = "screen(\"HUDScreen\")\nelement(\"HUDIntroCutScene\", \"Intro\") {\n";
  // The groups use the frame names and times StateOf expects, so the schedule can play them like
  // those of the bundled layout.
  for (const char* group : {"G_Hint1", "G_Hint2"}) {
    layout += std::string("  element(\"IUIGroup\", \"") + group +
              "\") {\n    stopframe(\"Hidden\", 0.0)\n    frame(\"Show_\", 10.0)\n    stopframe(\"Show_End\", 25.0)\n"
              "    frame(\"Hide_\", 40.0)\n    stopframe(\"Hide_End\", 55.0)\n    element(\"IUIText\", \"T_Hint\") {\n    }\n  }\n";
  }
  layout += "}\n";
  WriteDataFile("Data/menu/hud/HUD_Test.xui", layout);
  ASSERT_GE(hud->LoadHudScreen("data\\menu\\hud\\HUD_Test.xui", 0), 0);
  HUDIntroCutScene* intro = hud->GetIntroCutScene();
  ASSERT_NE(intro, nullptr);
  // Makes sure the lookup now gives the panel just loaded; the bundled one would leave the tip
  // texts below unfound.
  ASSERT_EQ(std::string(intro->GetName()), "Intro");
  // The screen loaded last is at the back of the list. It is shown before its panel, which lies
  // inside it.
  hud->GetHudScreens().back()->Show(nullptr);
  intro->ShowComponent(nullptr);
  IUIText* first = Text(intro->GetGroup(HUDIntroCutScene::kHint1), "T_Hint");
  IUIText* second = Text(intro->GetGroup(HUDIntroCutScene::kHint2), "T_Hint");
  // Every change of either tip text, in the order they came.
  std::vector<std::wstring> tips;
  // Both start empty, so the first tip written counts as a change.
  std::wstring shownFirst, shownSecond;
  for (int i = 0; i < 24 * 60; ++i) {
    Frames(1);
    for (auto [text, shown] : {std::make_pair(first, &shownFirst), std::make_pair(second, &shownSecond)}) {
      // A tip written again unchanged goes unnoticed here, so a repeat within one group would make
      // the total fall short of four.
      if (text->GetShownText() == *shown) continue;
      *shown = text->GetShownText();
      tips.push_back(*shown);
    }
  }
  // Rows 12 and 13 write the first group's tip, rows 14 and 15 the second's.
  ASSERT_EQ(tips.size(), 4u);
  for (size_t i = 0; i < tips.size(); ++i) {
    EXPECT_FALSE(tips[i].empty()) << i;
    if (i > 0) {
      // The list mixes both groups in order of time, so the second group's first tip is also
      // compared with the first group's last.
      EXPECT_NE(tips[i], tips[i - 1]) << "never the tip before";
    }
  }
  EXPECT_EQ(StateOf(intro->GetGroup(HUDIntroCutScene::kHint2)), GroupState::kGone);
}

TEST_F(HUDIntroDamageConsolesGameTest, ThePreparationsEndTakesThePanelDown) {
  ASSERT_TRUE(BootOvalHud());
  HUDIntroCutScene* intro = hud->GetIntroCutScene();
  ASSERT_TRUE(intro && RunUntilIntroShown(intro));
  mode->ResetForRestart();
  EXPECT_FALSE(intro->IsVisible()) << "a restart takes it down";
  // Shown without a race description, in a preparation that is not the
  // race's opening: its end takes the panel down and brings none up.
  mode->StartPreparing();
  // Raised after StartPreparing so that it is set when the preparation's end is announced below.
  // That is what makes this end differ from the race's opening.
  mode->*RestartedFlag::kFlag = true;
  intro->ShowComponent(nullptr);
  ASSERT_TRUE(intro->IsVisible());
  EXPECT_EQ(intro->GetRaceType(), 0);
  // Without a description the lap count is not written, so the 3 from the first showing stays.
  EXPECT_EQ(Text(intro, "T_LapCount")->GetShownText(), L"3") << "keeps its text";
  EXPECT_STREQ(Text(intro, "T_Mutator1")->GetText(), "&MUTATORS_NONE&");
  // Called directly, with no frame between, so the panel can only have gone down through this
  // call.
  mode->NotifyOnPreparingEnd();
  EXPECT_NE(mode->GetRaceState(), race_mode::kPreparing);
  EXPECT_FALSE(intro->IsVisible());
}

TEST_F(HUDIntroDamageConsolesGameTest, HitsTurnTheArrowsTheyReach) {
  ASSERT_TRUE(BootOvalHud());
  RunToStart(mode);  // past the intro film, which holds the clock
  HUDDamageIndicator* arrows = hud->GetDamageIndicator();
  ASSERT_NE(arrows, nullptr);
  const std::vector<DamageIndicator*>& marks = arrows->GetIndicators();
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(hud->GetOffroadDirt()->GetIndicators().size(), 3u) << "the mud widget keeps its own marks";
  const float angles[][2] = {{190.0f, -170.0f}, {-190.0f, 170.0f}, {180.0f, 180.0f}, {45.0f, 45.0f}};
  // Angles past half a turn come round by 360: 190 - 360 = -170 and -190 + 360 = 170. Exactly 180
  // stays as it is.
  for (const auto& c : angles) EXPECT_FLOAT_EQ(DamageIndicator::NormalizeAngle(c[0]), c[1]) << c[0];

  hud->ShowDamage(190.0f);
  EXPECT_TRUE(marks[0]->IsIndicating());
  EXPECT_FLOAT_EQ(marks[0]->GetAngle(), -170.0f);
  // The frames between hits give each arrow its own start time; without them the search for the
  // oldest would have ties.
  Frames(2);
  hud->ShowDamage(-165.0f);  // within 10 degrees: the same arrow again
  EXPECT_FALSE(marks[1]->IsIndicating());
  // The first arrow's start moved to now, which shows it was restarted and not merely left
  // running.
  EXPECT_FLOAT_EQ(marks[0]->GetIndicateStartTime(), static_cast<float>(marks[0]->GetTime()));
  // Each of these lies more than 10 degrees from the arrows already turned, so each takes a free
  // one, in order: 90 the second, 0 the third, -90 the fourth.
  for (float angle : {90.0f, 0.0f, -90.0f}) {
    Frames(2);
    hud->ShowDamage(angle);
  }
  for (DamageIndicator* mark : marks) EXPECT_TRUE(mark->IsIndicating());
  Frames(2);
  // 130 is 40 degrees from the nearest arrow, at 90, so no arrow is reused for its angle and age
  // decides.
  hud->ShowDamage(130.0f);  // all busy: the one started longest ago turns
  EXPECT_FLOAT_EQ(marks[0]->GetAngle(), 130.0f) << "the first arrow was restarted before the others started";
  EXPECT_FLOAT_EQ(marks[1]->GetAngle(), 90.0f);

  arrows->Reset();
  for (DamageIndicator* mark : marks) EXPECT_FALSE(mark->IsIndicating());
  EXPECT_FLOAT_EQ(marks[0]->GetIndicateStartTime(), 0.0f);
  hud->ShowDamage(10.0f);
  arrows->SetContext(nullptr, arrows->GetContextLevel(), hud);
  EXPECT_FALSE(marks[0]->IsIndicating()) << "no viewer, no arrows";

  // The level's first-person camera reports its hits through its HUD hook.
  const auto* module = dynamic_cast<const BrimelModule*>(mode->GetLevel());
  // Each step passes a null on, so a level without this module, manager or camera ends at the
  // assertion below.
  const auto* cameras = module ? dynamic_cast<const CamerasManager*>(module->GetCamerasManager()) : nullptr;
  auto* firstPerson = cameras ? dynamic_cast<FPPCamera*>(cameras->GetCamera(0)) : nullptr;
  ASSERT_NE(firstPerson, nullptr);
  // The hit goes through the camera, not hud->ShowDamage, so this covers the link from camera to
  // arrows. Reset and the lost viewer left the arrows free, hence the first one turns.
  firstPerson->HUDHook3(45);
  EXPECT_TRUE(marks[0]->IsIndicating());
  EXPECT_FLOAT_EQ(marks[0]->GetAngle(), 45.0f);
}

TEST_F(HUDIntroDamageConsolesGameTest, SplattersTakeTheMarksInTurnAndLandBelowTheHorizon) {
  ASSERT_TRUE(BootOvalHud());
  RunToStart(mode);
  HUDOffroadDirt* dirt = hud->GetOffroadDirt();
  ASSERT_NE(dirt, nullptr);
  const std::vector<DamageIndicator*>& marks = dirt->GetIndicators();
  ASSERT_EQ(marks.size(), 3u);
  const float width = static_cast<float>(g_pGame->GetScreenWidth());
  const float height = static_cast<float>(g_pGame->GetScreenHeight());
  // Seeding the view's own stream makes the splatters repeatable; the shared state is kept beside
  // it to show that the mud draws nothing from it.
  ViewRandom() = RandomStream(rnd::SeedState(7));
  const uint64_t shared = rnd::GetState();
  for (int i = 0; i < 3; ++i) {
    dirt->AddSplatter();
    Frames(1);
  }
  EXPECT_EQ(rnd::GetState(), shared) << "mud on the screen is the view's, not the race's";
  // The same seed draws the same six values, in the order the mud takes them.
  RandomStream drawn(rnd::SeedState(7));
  // The order of the draws is part of the check: height before width, then texture, then y before
  // x, then rotation. Swapping two draws in the mud code gives other values for the same seed.
  const float sizeY = drawn.FloatInRange(0.05f, 0.30f);
  const float sizeX = drawn.FloatInRange(0.05f, 0.30f);
  const int texture = drawn.Int(5);
  const float posY = drawn.FloatInRange(0.4f, 0.9f);
  const float posX = drawn.FloatInRange(-0.2f, 1.2f);
  const float rotation = drawn.FloatInRange(25.0f, 165.0f);
  EXPECT_NEAR(marks[0]->GetSizeX(), sizeX * width, 1e-3);
  // On a screen 1280 wide a share of 0.05 gives 64 pixels and 0.30 gives 384, for either side.
  EXPECT_NEAR(marks[0]->GetSizeY(), sizeY * width, 1e-3) << "both sides by the width";
  EXPECT_EQ(std::string(marks[0]->GetTexture()), dirt->GetSplatterTextures()[static_cast<size_t>(texture)]);
  EXPECT_NEAR(marks[0]->GetScreenX(), posX * width, 1e-2);
  EXPECT_NEAR(marks[0]->GetScreenY(), posY * height, 1e-2);
  EXPECT_FLOAT_EQ(marks[0]->GetRotation(), rotation);
  for (DamageIndicator* mark : marks) {
    EXPECT_TRUE(mark->IsIndicating());
    // Only the first mark is compared with exact draws; all three must keep to the ranges.
    // Sideways a mark may start up to a fifth of the width off the screen.
    EXPECT_GE(mark->GetScreenY(), 0.4f * height);
    EXPECT_LT(mark->GetScreenY(), 0.9f * height);
    EXPECT_GE(mark->GetScreenX(), -0.2f * width);
    EXPECT_LT(mark->GetScreenX(), 1.2f * width);
  }
  const float firstStart = marks[0]->GetIndicateStartTime();
  dirt->AddSplatter();
  // With three marks the fourth splatter comes round to index 0. A frame ran after each earlier
  // one, so its new start is strictly later.
  EXPECT_GT(marks[0]->GetIndicateStartTime(), firstStart) << "the fourth splatter took the first mark again";
}

TEST_F(HUDIntroDamageConsolesGameTest, TheCarConsoleFollowsTheViewedQuadWithTheDeveloperKeys) {
  ASSERT_TRUE(BootOvalHud());
  HUDOffroadCarDebugConsole* console = hud->GetCarDebugConsole();
  ASSERT_NE(console, nullptr);
  RunToStart(mode);
  Frames(60);
  EXPECT_FALSE(console->IsVisible()) << "a player's race shows no developer console";
  g_DeveloperOptions.UseDeveloperKeys = true;
  // One frame is enough, since the HUD refresh looks at the option as it runs.
  Frames(1);
  EXPECT_TRUE(console->IsVisible());
  RaceCar* viewed = hud->GetViewedVehicle();
  ASSERT_NE(viewed, nullptr);
  // Built from the car's values with no frame since the refresh, so both texts describe the same
  // moment.
  const std::string expected = std::string("EngineRPM: ") + FloatToString(viewed->GetEngineSpeed()).c_str() +
                               " [RPM]  Torque: " + FloatToString(viewed->GetEngine()->GetTorque()).c_str();
  const std::wstring shown = Text(console, "ENGINE_TXT")->GetShownText();
  EXPECT_EQ(shown, std::wstring(expected.begin(), expected.end()));
  EXPECT_NE(shown.find(L"."), std::wstring::npos);
  // rfind finds the torque's point, the last in the line. In "3500.0000" it would be at index 4 of
  // 9 characters: 9 - 4 - 1 = 4.
  EXPECT_EQ(shown.size() - shown.rfind(L'.') - 1, 4u) << "four decimals";
  EXPECT_EQ(std::string(FloatToString(3500.0f).c_str()), "3500.0000");
}

TEST_F(HUDIntroDamageConsolesGameTest, ConsoleLinesAndTheMessageBox) {
  ASSERT_TRUE(BootOvalHud());
  // A layout whose AI console lacks line 2: positions follow the lines found.
  WriteDataFile("Data/menu/hud/HUD_Test.xui",
                "screen(\"HUDScreen\")\n"
                "element(\"HUDOffroadAIDebugConsole\", \"AI\") {\n"
                "  element(\"IUIText\", \"AI_LINE_0\") {\n  }\n"
                "  element(\"IUIText\", \"AI_LINE_1\") {\n  }\n"
                "  element(\"IUIText\", \"AI_LINE_3\") {\n  }\n"
                "  element(\"IUIGroup\", \"Deeper\") {\n"
                "    element(\"IUIText\", \"AI_LINE_4\") {\n    }\n"
                "  }\n"
                "}\n");
  ASSERT_GE(hud->LoadHudScreen("data\\menu\\hud\\HUD_Test.xui", 0), 0);
  HUDOffroadAIDebugConsole* ai = hud->GetAIDebugConsole();
  ASSERT_NE(ai, nullptr);
  ASSERT_EQ(ai->GetLines().size(), 3u) << "only direct children count";
  // The index counts the lines found, not the number in the name: index 2 is AI_LINE_3, because
  // AI_LINE_2 is absent.
  ai->SetAILine(2, "third");
  EXPECT_EQ(Text(ai, "AI_LINE_3")->GetShownText(), L"third");
  // Valid indices are 0 to 2 here. 3 and -1 must be ignored, and the nested AI_LINE_4 must stay
  // empty.
  ai->SetAILine(3, "past the lines");
  ai->SetAILine(-1, "before them");
  EXPECT_EQ(Text(ai, "AI_LINE_4")->GetShownText(), L"");

  HUDOffroadMPLDebugConsole* net = dynamic_cast<HUDOffroadMPLDebugConsole*>(hud->GetComponent(53));
  ASSERT_NE(net, nullptr);
  IUIText* first = Text(net, "LINE1_TXT");
  hud->ShowMPLDebugInfo("ping 12", "", "");
  EXPECT_EQ(first->GetShownText(), L"ping 12");
  // A marker put in past the console: it would be overwritten if the unchanged first line were set
  // again. The console thus compares with the line it was last given, not with the text on show.
  first->SetTextExplicit(L"touched");
  hud->ShowMPLDebugInfo("ping 12", "two", "");
  EXPECT_EQ(first->GetShownText(), L"touched") << "the same line is not written again";
  EXPECT_EQ(Text(net, "LINE2_TXT")->GetShownText(), L"two");

  HUDNetMessages* messages = hud->GetNetMessages();
  ASSERT_NE(messages, nullptr);
  ASSERT_NE(hud->GetKinectDebug(), nullptr);
  RunToStart(mode);
  EXPECT_FALSE(messages->IsVisible()) << "nothing in the race shows it";
  messages->ShowMessages();
  EXPECT_TRUE(messages->IsVisible());
}

}  // namespace
}  // namespace hud_intro_damage_test
