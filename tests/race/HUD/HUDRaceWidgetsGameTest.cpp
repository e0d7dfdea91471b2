// The race HUD's lap counter, place, speed read-out and clock on the bundled
// Oval as the program runs it: the layouts build the widgets, the race mode's
// per-frame refresh fills them from the player's quad, and the player's keys
// ride the laps up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/RaceTimeText.h"
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"
#include "race/HUD/Widgets/Status/HUDKelvoRank.h"
#include "race/HUD/Widgets/Status/HUDLapIndicator.h"
#include "race/HUD/Widgets/Status/HUDPlayerInfo.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/RaceStart.h"

namespace hud_race_widgets_test {
namespace {

std::wstring Shown(const IUIText* text) { return text ? text->GetShownText() : L"<missing>"; }

// The spectating flag, which the network race sets while the local player
// only watches.
struct SpectatingFlag : GameModeKelvo {
  static constexpr bool GameModeKelvo::*kFlag = &SpectatingFlag::m_Spectating;
};

int CountSounds(const char* name) {
  int count = 0;
  for (const std::string& line : engine::Sound().GetLog()) {
    if (line.find(std::string(" ") + name + " ") != std::string::npos) ++count;
  }
  return count;
}

class HUDRaceWidgetsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void TearDown() override {
    g_DeveloperOptions.ShowSpeedometer = false;
    OvalRaceFixture::TearDown();
  }
  bool Boot() {
    CopyBundledData();
    BootAsTheProgram();
    g_DeveloperOptions.ShowSpeedometer = true;
    mode = CurrentRaceMode();
    hud = mode ? mode->GetHUDManager() : nullptr;
    player = mode ? dynamic_cast<RaceCar*>(mode->GetLocalRacer()) : nullptr;
    return hud && player && hud->GetLapIndicator() && hud->GetSpeedometer() && hud->GetRank() &&
           hud->GetDragTimer();
  }
  // Steps until the shown place has stood still for longer than the place
  // sound waits.
  void SettleRank() {
    int still = 0;
    for (int i = 0; i < 60 * 20 && still < 40; ++i) {
      const int before = hud->GetRank()->GetShownPlace();
      Frames(1);
      still = hud->GetRank()->GetShownPlace() == before ? still + 1 : 0;
    }
  }
  bool RunToRace() {
    RunToStart(mode);
    Frames(2);
    return mode->IsRacing();
  }

  GameModeKelvo* mode = nullptr;
  HUDManagerKelvo* hud = nullptr;
  RaceCar* player = nullptr;
};

TEST_F(HUDRaceWidgetsGameTest, TheLayoutsGiveEveryRaceWidgetToItsGetter) {
  ASSERT_TRUE(Boot());
  EXPECT_NE(hud->GetCompass(), nullptr);
  EXPECT_NE(hud->GetRespawn(), nullptr);
  EXPECT_NE(hud->GetPlayerInfo(), nullptr);
  EXPECT_NE(hud->GetKinectInfo(), nullptr);
  // Nothing of the race shows before it runs.
  EXPECT_FALSE(hud->GetLapIndicator()->IsVisible());
  EXPECT_FALSE(hud->GetRank()->IsVisible());
  EXPECT_FALSE(hud->GetDragTimer()->IsVisible());
  EXPECT_EQ(Shown(hud->GetDragTimer()->GetCaption()), L"Race time");
}

// The player rides the Oval from the keyboard: each frame the lap counter,
// place, speed and clock read what the race holds, and the laps count up to
// the last one, which stays after the line.
TEST_F(HUDRaceWidgetsGameTest, ThePlayersKeysRideTheLapsUpOnTheHud) {
  ASSERT_TRUE(Boot());
  test_support::OvalAutopilot pilot(BundledDataText("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(pilot.HasLine());
  HUDLapIndicator* laps = hud->GetLapIndicator();
  HUDOffroadSpeedometer* speedometer = hud->GetSpeedometer();
  HUDKelvoRank* rank = hud->GetRank();
  HUDKelvoDragTimer* clock = hud->GetDragTimer();
  std::vector<std::wstring> lapsSeen;
  int framesChecked = 0;
  int fastest = 0;
  for (int i = 0; i < 60 * 150 && !player->HasFinished(); ++i) {
    pilot.Step(*mode, *player);
    // The race starts within a frame, after that frame's HUD refresh.
    const bool wasRacing = mode->IsRacing();
    const float clockBefore = mode->GetRaceTime();
    Frames(1);
    if (!wasRacing || !mode->IsRacing()) continue;
    ASSERT_TRUE(laps->IsVisible() && speedometer->IsVisible() && rank->IsVisible() && clock->IsVisible())
        << laps->IsVisible() << speedometer->IsVisible() << rank->IsVisible() << clock->IsVisible() << " frame " << i
        << " viewed " << (mode->GetViewedVehicle() != nullptr);
    const std::wstring lap = Shown(laps->GetLapsText());
    if (lapsSeen.empty() || lapsSeen.back() != lap) lapsSeen.push_back(lap);
    ASSERT_EQ(Shown(laps->GetTotalLapsText()), L"/3");
    ASSERT_EQ(Shown(rank->GetPlaceText()), std::to_wstring(player->GetPlace() + 1));
    ASSERT_EQ(Shown(rank->GetCountText()), L"/9");
    const int speed = static_cast<int>(player->GetDisplaySpeed());
    ASSERT_EQ(Shown(speedometer->GetSpeedText()), HUDOffroadSpeedometer::SpeedText(speed).c_str());
    fastest = std::max(fastest, speed);
    // The refresh runs within the frame that moves the clock on: it shows
    // the time on one side of that step.
    const std::wstring shownTime = Shown(clock->GetDigits(0)) + L":" + Shown(clock->GetDigits(1)) + L"." +
                                   Shown(clock->GetDigits(2));
    const qrv::wstring before = FormatRaceTime(clockBefore, 2);
    const qrv::wstring after = FormatRaceTime(mode->GetRaceTime(), 2);
    ASSERT_TRUE(shownTime == before.c_str() || shownTime == after.c_str())
        << std::string(shownTime.begin(), shownTime.end()) << " at " << mode->GetRaceTime();
    ++framesChecked;
  }
  pilot.Release();
  ASSERT_TRUE(player->HasFinished()) << "the keys ride the quad home";
  EXPECT_GT(framesChecked, 60 * 20);
  EXPECT_GT(fastest, 30) << "the read-out follows the quad up to speed";
  EXPECT_EQ(lapsSeen, (std::vector<std::wstring>{L"1", L"2", L"3"}));
  for (int i = 0; i < 30 && mode->IsRacing(); ++i) Frames(1);
  if (mode->IsRacing()) {
    EXPECT_EQ(Shown(laps->GetLapsText()), L"3") << "the last lap stays past the line";
  }
}

TEST_F(HUDRaceWidgetsGameTest, TheSpeedReadOutHasThreeDigitsAndTheNeedleFollowsTheQuadsOwnNitro) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  HUDOffroadSpeedometer* speedometer = hud->GetSpeedometer();
  const struct {
    float speed;
    float nitro;
    const wchar_t* text;
    float needle;
  } cases[] = {{5.4f, 0.0f, L"005", -23.0f}, {42.9f, 1.0f, L"042", 160.0f}, {123.2f, 0.5f, L"123", 68.5f},
               {0.0f, 0.0f, L"000", -23.0f}};
  for (const auto& c : cases) {
    player->SetReplaySpeed(c.speed / 0.036f);
    player->m_Nitro = c.nitro;
    hud->UpdateSpeedometer();
    EXPECT_EQ(Shown(speedometer->GetSpeedText()), c.text) << c.speed;
    ASSERT_NE(speedometer->GetNitroPointer(), nullptr);
    EXPECT_NEAR(speedometer->GetNitroPointer()->GetRotation(), c.needle, 1e-3) << c.nitro;
  }
}

TEST_F(HUDRaceWidgetsGameTest, AnUnchangedLapOrDigitIsNotWrittenAgain) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  // A text written from a key keeps the key; writing the number again would
  // drop it.
  IUIText* lap = hud->GetLapIndicator()->GetLapsText();
  IUIText* minutes = hud->GetDragTimer()->GetDigits(0);
  ASSERT_EQ(Shown(lap), L"1");
  ASSERT_EQ(Shown(minutes), L"00");
  lap->SetText("1");
  minutes->SetText("00");
  Frames(3);
  EXPECT_STREQ(lap->GetText(), "1");
  EXPECT_STREQ(minutes->GetText(), "00");
  // The caption is set from its key only when the key changes.
  engine::Tools().SetTextEntry("HUD_RACE_TIME", L"Clock", 0);
  Frames(3);
  EXPECT_EQ(Shown(hud->GetDragTimer()->GetCaption()), L"Race time");
}

TEST_F(HUDRaceWidgetsGameTest, TheClockShowsThreeDigitPairsAndPlaysItsRedLookOnAChangeOnly) {
  ASSERT_TRUE(Boot());
  HUDKelvoDragTimer* clock = hud->GetDragTimer();
  const struct {
    float seconds;
    const wchar_t* fields[3];
  } cases[] = {{83.456f, {L"01", L"23", L"45"}},
               {0.0f, {L"00", L"00", L"00"}},
               {3725.5f, {L"01", L"02", L"05"}},
               // The sign shifts the fields by one character.
               {-5.0f, {L"-0", L":0", L".0"}}};
  for (const auto& c : cases) {
    clock->SetTime(c.seconds);
    for (int field = 0; field < 3; ++field) EXPECT_EQ(Shown(clock->GetDigits(field)), c.fields[field]) << c.seconds;
  }
  IUIElement* child = clock->GetChildren().front();
  const double red = child->GetNamedFrameTime(child->GetNFIdByName("IdleRed"));
  const double idle = child->GetNamedFrameTime(child->GetNFIdByName("Idle"));
  ASSERT_NE(red, idle);
  EXPECT_TRUE(clock->SetRed(true));
  EXPECT_EQ(child->GetAnimationTime(), red);
  child->JumpToTime(red + 0.5);
  clock->SetRed(true);
  EXPECT_EQ(child->GetAnimationTime(), red + 0.5) << "red again plays nothing";
  EXPECT_FALSE(clock->SetRed(false));
  EXPECT_EQ(child->GetAnimationTime(), idle);
}

TEST_F(HUDRaceWidgetsGameTest, ThePlaceReadsOverTheFieldAndSoundsAChangeOnceInHalfASecond) {
  ASSERT_TRUE(Boot());
  HUDKelvoRank* rank = hud->GetRank();
  const int changePlace = rank->GetNFIdByName("ChangePlace");
  const double changeTime = rank->GetNamedFrameTime(changePlace);
  rank->SetRank(2, 8, false, player);
  EXPECT_EQ(Shown(rank->GetPlaceText()), L"3");
  EXPECT_EQ(Shown(rank->GetCountText()), L"/8");
  EXPECT_EQ(rank->GetAnimationTime(), changeTime);
  rank->JumpToTime(changeTime + 0.25);
  rank->SetRank(2, 8, false, player);
  EXPECT_EQ(rank->GetAnimationTime(), changeTime + 0.25) << "the same place animates once";

  // Before the start a change of place is silent.
  engine::Sound().Reset();
  Frames(40);
  ASSERT_FALSE(mode->IsRacing());
  rank->SetRank(5, 9, false, player);
  EXPECT_EQ(CountSounds(HUDKelvoRank::kSoundDown) + CountSounds(HUDKelvoRank::kSoundUp), 0);

  ASSERT_TRUE(RunToRace());
  // The player's quad stands on the grid and falls back to the last places.
  SettleRank();
  ASSERT_GT(rank->GetShownPlace(), 1);
  EXPECT_EQ(rank->GetShownPlace(), player->GetPlace());
  engine::Sound().Reset();
  rank->SetRank(1, 9, false, player);
  rank->SetRank(0, 9, false, player);
  EXPECT_EQ(CountSounds(HUDKelvoRank::kSoundUp), 1) << "two changes within half a second sound once";
  EXPECT_EQ(Shown(rank->GetPlaceText()), L"1") << "and both change the text";

  // Without a viewed quad the refresh shows the first place, silently; a
  // later fall from there sounds going down.
  mode->SetViewedRacer(nullptr);
  SettleRank();
  EXPECT_EQ(rank->GetShownPlace(), 0) << (mode->GetViewedVehicle() != nullptr);
  engine::Sound().Reset();
  rank->SetRank(3, 9, false, player);
  EXPECT_EQ(CountSounds(HUDKelvoRank::kSoundDown), 1);
  EXPECT_EQ(CountSounds(HUDKelvoRank::kSoundUp), 0);
  mode->SetViewedRacer(player);
}

TEST_F(HUDRaceWidgetsGameTest, APlaceAtOrPastTheFieldShowsTheLastPlace) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  HUDKelvoRank* rank = hud->GetRank();
  player->SetPlace(12);
  rank->UpdateRank(false);
  EXPECT_EQ(Shown(rank->GetPlaceText()), L"9");
}

// Which widgets the per-frame refresh shows, for each mix of a viewed quad,
// the race state, the replay bar and the speedometer option.
TEST_F(HUDRaceWidgetsGameTest, TheRefreshShowsTheRaceWidgetsOnlyWhileTheViewedQuadRaces) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  struct Case {
    bool viewed;
    int state;
    bool replayMenu;
    bool speedometerOption;
    bool laps, speed, rank, clock;
  };
  const Case cases[] = {
      {true, race_mode::kRunning, false, true, true, true, true, true},
      {true, race_mode::kRunning, false, false, true, false, true, true},
      {true, race_mode::kFinishing, false, true, true, true, true, true},
      {true, race_mode::kFinalCountdown, false, true, false, false, false, false},
      {true, race_mode::kFinalCountdown, true, true, false, false, false, true},
      {false, race_mode::kRunning, false, true, false, false, false, false},
      {false, race_mode::kRunning, true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    mode->SetViewedRacer(c.viewed ? player : nullptr);
    mode->SetRaceState(c.state);
    mode->SetReplayMenuShown(c.replayMenu);
    g_DeveloperOptions.ShowSpeedometer = c.speedometerOption;
    mode->UpdateHUD();
    const std::string label = "viewed " + std::to_string(c.viewed) + " state " + std::to_string(c.state) +
                              " replay menu " + std::to_string(c.replayMenu) + " option " +
                              std::to_string(c.speedometerOption);
    EXPECT_EQ(hud->GetLapIndicator()->IsVisible(), c.laps) << label;
    EXPECT_EQ(hud->GetSpeedometer()->IsVisible(), c.speed) << label;
    EXPECT_EQ(hud->GetRank()->IsVisible(), c.rank) << label;
    EXPECT_EQ(hud->GetDragTimer()->IsVisible(), c.clock) << label;
  }
  mode->SetViewedRacer(player);
  mode->SetReplayMenuShown(false);
  mode->SetRaceState(race_mode::kRunning);
}

TEST_F(HUDRaceWidgetsGameTest, ASpectatorGetsNoRespawnPanelAndTheChaseCameraHidesThePlayerInfo) {
  ASSERT_TRUE(Boot());
  HUDRespawn* respawn = hud->GetRespawn();
  mode->*SpectatingFlag::kFlag = true;
  respawn->ShowRespawn();
  EXPECT_FALSE(respawn->IsVisible());
  mode->*SpectatingFlag::kFlag = false;
  respawn->ShowRespawn();
  EXPECT_TRUE(respawn->IsVisible());

  HUDPlayerInfo* info = hud->GetPlayerInfo();
  info->ShowPlayerInfo();
  ASSERT_TRUE(info->IsVisible());
  mode->HideHUDInfo();
  EXPECT_FALSE(info->IsVisible());
}

TEST(GameModeTypeNameTest, NamesComeFromTheOneTable) {
  EXPECT_EQ(GetGameModeTypeName(0), qrv::string("SimpleRace"));
  EXPECT_EQ(GetGameModeTypeName(12), qrv::string("GhostChallenge"));
  for (int type : {-1, 13, 1000}) EXPECT_EQ(GetGameModeTypeName(type), qrv::string("UNKNOWN")) << type;
  for (int type = 0; type < kGameModeTypeCount; ++type) {
    EXPECT_EQ(GetGameModeTypeName(type), qrv::string(GameModeTypeName(type))) << type;
  }
}

}  // namespace
}  // namespace hud_race_widgets_test
