// The race's warnings and offers, the hill and the wind as the bundled HUD
// layout builds them on the Oval the program runs: the player's quad turned
// round by its keys, the race mode's frame, the overhang sensors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "platform/engine/media/sound_layer.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHillWind.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Popups/HUDKelvoTutorial.h"
#include "race/HUD/Widgets/Popups/HUDKelvoWarnings.h"
#include "race/Replay/Replay.h"
#include "race/Track/Sensors/SmallSensors.h"
#include "tests/race/HUD/OvalHudFixture.h"

namespace hud_warnings_game_test {
namespace {

bool AtFrame(const IUIElementTimeLine* element, const char* frame) {
  return element && element->GetAnimationTime() == element->GetNamedFrameTime(element->GetNFIdByName(frame));
}

double FrameTime(const IUIElementTimeLine* element, const char* frame) {
  return element->GetNamedFrameTime(element->GetNFIdByName(frame));
}

// The element plays the stretch from one frame to another (both included).
bool Playing(const IUIElementTimeLine* element, const char* from, const char* to) {
  return element && element->GetAnimationTime() >= FrameTime(element, from) &&
         element->GetAnimationTime() <= FrameTime(element, to);
}

// The spectating flag, which the respawn offer and the overhang warning read.
struct Spectating : GameModeKelvo {
  static constexpr bool GameModeKelvo::*kFlag = &Spectating::m_Spectating;
};

class HUDWarningsGameTest : public hud_test::OvalHudFixture {
 protected:
  bool Boot() {
    return BootOvalHud() && player && hud->GetWrongWay() && hud->GetStuntWarningInfo() && hud->GetOutOfTrack() &&
           hud->GetKelvoRespawn() && hud->GetSkip() && hud->GetHangoverObstacle() && hud->GetKelvoHillIndicator() &&
           hud->GetWindIndicator() && hud->GetTutorial();
  }
  bool BootToRace() {
    if (!Boot()) return false;
    RunToStart(mode);
    return mode->IsRacing();
  }
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
};

TEST_F(HUDWarningsGameTest, TheLayoutGivesEachWidgetToItsGetterHidden) {
  ASSERT_TRUE(Boot());
  const std::vector<HUDComponent*> widgets = {
      hud->GetWrongWay(), hud->GetStuntWarningInfo(), hud->GetOutOfTrack(),         hud->GetKelvoRespawn(),
      hud->GetSkip(),     hud->GetHangoverObstacle(), hud->GetKelvoHillIndicator(), hud->GetWindIndicator(),
      hud->GetTutorial()};
  for (HUDComponent* widget : widgets) EXPECT_FALSE(widget->IsVisible()) << widget->GetName();
  EXPECT_NE(hud->GetWindIndicator()->GetImage(), nullptr);
  // The two warnings with a text outline it, two pixels wide.
  for (HUDKelvoWarningBase* warning : std::vector<HUDKelvoWarningBase*>{hud->GetWrongWay(), hud->GetStuntWarningInfo()}) {
    ASSERT_NE(warning->GetText(), nullptr);
    EXPECT_TRUE(warning->GetText()->HasOutline());
    EXPECT_FLOAT_EQ(warning->GetText()->GetOutlineSize(), 2.0f);
  }
}

// Back and forth within a second: "Show", "Hide", "Show", and the widget
// stays up; only a hide that the background plays to its "Stop" takes it.
// The quad, riding the right way, hides a shown warning on its next frame.
TEST_F(HUDWarningsGameTest, TheWrongWayWarningHidesOnlyWhenItsBackgroundReachesStop) {
  ASSERT_TRUE(BootToRace());
  HUDKelvoWrongWay* warning = hud->GetWrongWay();
  IUIImage* background = warning->GetBackground();
  ASSERT_FALSE(player->IsWrongWayShown());
  warning->ShowWarning();
  EXPECT_TRUE(warning->IsVisible());
  EXPECT_TRUE(AtFrame(background, "Show"));
  EXPECT_TRUE(AtFrame(warning->GetText(), "Show"));
  Frames(1);
  EXPECT_FALSE(warning->IsWarningShown()) << "the quad rides the right way";
  EXPECT_TRUE(Playing(background, "Hide", "Stop"));
  EXPECT_TRUE(warning->IsVisible()) << "the frames play out first";
  Frames(5);
  warning->ShowWarning();
  EXPECT_TRUE(AtFrame(background, "Show")) << "back the wrong way before the background stopped";
  EXPECT_TRUE(warning->IsVisible());
  Frames(1);
  EXPECT_TRUE(Playing(background, "Hide", "Stop"));
  ASSERT_TRUE(StepUntil([&] { return !warning->IsVisible(); }, 60));
  EXPECT_EQ(background->GetAnimationTime(), FrameTime(background, "Stop"));
}

// The player holds the throttle and steers left until the quad has turned
// round; riding against the race shows the warning.
TEST_F(HUDWarningsGameTest, TurningThePlayersQuadRoundShowsTheWrongWayWarning) {
  ASSERT_TRUE(BootToRace());
  HUDKelvoWrongWay* warning = hud->GetWrongWay();
  engine::Devices().InjectKey(test_support::OvalAutopilot::kThrottleKey, true);
  engine::Devices().InjectKey(test_support::OvalAutopilot::kLeftKey, true);
  const bool shown = StepUntil([&] { return warning->IsWarningShown(); }, 60 * 30);
  engine::Devices().InjectKey(test_support::OvalAutopilot::kLeftKey, false);
  engine::Devices().InjectKey(test_support::OvalAutopilot::kThrottleKey, false);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(warning->IsVisible());
  EXPECT_TRUE(Playing(warning->GetBackground(), "Show", "ShowEnd"));
}

TEST_F(HUDWarningsGameTest, TheRespawnOfferNamesItsKeyAndWaitsForTheWrongWayWarning) {
  ASSERT_TRUE(BootToRace());
  HUDKelvoRespawn* respawn = hud->GetKelvoRespawn();
  HUDKelvoWrongWay* wrongWay = hud->GetWrongWay();
  wrongWay->ShowWarning();
  player->SetRespawnAllowed(true);
  Frames(1);
  EXPECT_FALSE(respawn->IsVisible()) << "never over the wrong-way warning";
  wrongWay->HideWarning();
  ASSERT_TRUE(StepUntil([&] { return !wrongWay->IsVisible(); }, 60));
  player->SetRespawnAllowed(true);
  Frames(1);
  ASSERT_TRUE(respawn->IsVisible());
  const std::wstring key = GetInputActionKeyName(HUDKelvoRespawn::kRespawnAction, g_pGameInputController, false);
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(respawn->GetRespawnText()->GetShownText(), key + L" Back on the track");
  player->SetRespawnAllowed(false);
  Frames(1);
  EXPECT_FALSE(respawn->IsVisible());
  // A watcher is offered nothing.
  mode->*Spectating::kFlag = true;
  respawn->ShowComponent();
  EXPECT_FALSE(respawn->IsVisible());
}

TEST_F(HUDWarningsGameTest, OffTheRaceEveryWarningAndOfferGoes) {
  ASSERT_TRUE(BootToRace());
  hud->GetWrongWay()->ShowWarning();
  hud->GetOutOfTrack()->ShowWarning();
  hud->GetSkip()->ShowSkip();
  player->SetSkipOffered(true);
  Frames(1);
  EXPECT_TRUE(hud->GetSkip()->IsVisible()) << "the offer keeps it";
  player->SetSkipOffered(false);
  Frames(1);
  EXPECT_FALSE(hud->GetSkip()->IsVisible());
  mode->EnterPause();
  Frames(1);
  EXPECT_FALSE(hud->GetWrongWay()->IsVisible());
  EXPECT_FALSE(hud->GetWrongWay()->IsWarningShown()) << "the next wrong turn shows again";
  EXPECT_FALSE(hud->GetOutOfTrack()->IsWarningShown());
  EXPECT_TRUE(Playing(hud->GetOutOfTrack()->FindElement("OutOfTrackSign"), "Hide", "HideEnd"));
}

TEST_F(HUDWarningsGameTest, OverhangSensorsShowTheWarningOnceAndEitherLeavingHidesIt) {
  ASSERT_TRUE(BootToRace());
  HUDKelvoHangoverObstacle* warning = hud->GetHangoverObstacle();
  auto* first = dynamic_cast<sensor_HangoverObstacle*>(Module()->CreateObject(&sensor_HangoverObstacle::s_RTTI, true, nullptr));
  auto* second = dynamic_cast<sensor_HangoverObstacle*>(Module()->CreateObject(&sensor_HangoverObstacle::s_RTTI, true, nullptr));
  ASSERT_TRUE(first && second);
  IUIElement* arrow = warning->FindElement("ObstacleArrow");
  first->FireEnter(player);
  EXPECT_TRUE(warning->IsVisible());
  EXPECT_TRUE(AtFrame(arrow, "Show"));
  Frames(5);
  second->FireEnter(player);
  EXPECT_FALSE(AtFrame(arrow, "Show")) << "a second sensor changes nothing";
  second->FireLeave(player);
  EXPECT_FALSE(warning->IsVisible());
  EXPECT_TRUE(AtFrame(arrow, "Hide"));
  // A watcher is not warned.
  mode->*Spectating::kFlag = true;
  first->FireEnter(player);
  EXPECT_FALSE(warning->IsVisible());
}

// The hill under the viewed quad: each change one frame of every image,
// leaving stops the hill's sound, and no sound stops nothing.
TEST_F(HUDWarningsGameTest, TheHillIndicatorPlaysOneFramePerChangeOfHill) {
  ASSERT_TRUE(BootToRace());
  HUDKelvoHillIndicator* hill = hud->GetKelvoHillIndicator();
  IUIElement* arrow = hill->FindElement("ID_ARROW");
  IUIElement* stick = hill->FindElement("ID_JOY");
  engine::Sound().ClearLog();
  hill->StopHillSound();
  EXPECT_EQ(hill->GetSoundHandle(), -1);
  EXPECT_TRUE(engine::Sound().GetLog().empty()) << "no sound, nothing stopped";
  struct Step {
    bool onHill, uphill;
    const char* frame;
  };
  const Step steps[] = {{true, true, "ShowUp"}, {true, false, "UpToDown"}, {true, true, "DownToUp"},
                        {false, true, "HideUp"}, {true, false, "ShowDown"}, {false, false, "HideDown"}};
  // The race's frame asks the manager for this update; the quad's own hill
  // test would undo states set here, so the update runs on its own.
  for (const Step& step : steps) {
    player->m_OnHill = step.onHill;
    player->m_Uphill = step.uphill;
    hud->UpdateHillIndicator();
    EXPECT_TRUE(AtFrame(arrow, step.frame)) << step.frame;
    EXPECT_TRUE(AtFrame(stick, step.frame)) << step.frame;
    arrow->JumpToTime(FrameTime(arrow, step.frame) + 1.0);
    hud->UpdateHillIndicator();
    EXPECT_FALSE(AtFrame(arrow, step.frame)) << "the same hill plays nothing: " << step.frame;
  }
  hill->PlayHillSound();
  const int handle = hill->GetSoundHandle();
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(engine::Sound().IsPlaying(handle));
  player->m_OnHill = true;
  player->m_Uphill = true;
  hud->UpdateHillIndicator();
  player->m_OnHill = false;
  hud->UpdateHillIndicator();
  EXPECT_FALSE(engine::Sound().IsPlaying(handle)) << "leaving the hill stops its sound";
}

// The race's replay plays without the hill indicator and gives it back.
TEST_F(HUDWarningsGameTest, AReplaysPlaybackHidesTheHillIndicatorUntilItStops) {
  ASSERT_TRUE(BootToRace());
  HUDKelvoHillIndicator* hill = hud->GetKelvoHillIndicator();
  Frames(60);
  mode->StopReplayRecording();
  auto* replay = dynamic_cast<Replay*>(mode->GetRaceReplay());
  ASSERT_NE(replay, nullptr);
  hill->ShowComponent();
  mode->StartReplayPlayback();
  EXPECT_FALSE(hill->IsVisible());
  Frames(10);
  replay->StopPlayback();
  EXPECT_TRUE(hill->IsVisible());
}

TEST_F(HUDWarningsGameTest, TheWindIndicatorNeverStaysUpInARace) {
  ASSERT_TRUE(BootToRace());
  hud->GetWindIndicator()->ShowComponent();
  Frames(1);
  EXPECT_FALSE(hud->GetWindIndicator()->IsVisible());
}

}  // namespace
}  // namespace hud_warnings_game_test
