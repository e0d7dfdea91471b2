// The start countdown on the bundled Oval as the program runs it: the race
// mode's final countdown starts the HUD's countdown, the layout's frames
// chain three, two, one and go with their beeps and voice lines, and the go
// image's "StartRace" frame starts the race.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDTimer.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace hud_timer_test {
namespace {

bool IsCountdownSound(const std::string& name) {
  for (const char* own : {"RaceCountdown.wav", "RaceCountdownEnd.wav", "commentator_three.wav", "commentator_two.wav",
                          "commentator_one.wav", "commentator_go.wav"}) {
    if (name == own) return true;
  }
  return false;
}

// The countdown's sounds started since the log was last cleared, in order.
std::vector<std::string> CountdownSounds() {
  std::vector<std::string> names;
  for (const std::string& line : engine::Sound().GetLog()) {
    // "<kind> <handle> <name> object=..."
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) continue;
    const std::string name = line.substr(second + 1, line.find(' ', second + 1) - second - 1);
    if (IsCountdownSound(name)) names.push_back(name);
  }
  return names;
}

const std::vector<std::string> kFullCountdown = {
    "RaceCountdown.wav", "commentator_three.wav", "RaceCountdown.wav",    "commentator_two.wav",
    "RaceCountdown.wav", "commentator_one.wav",   "RaceCountdownEnd.wav", "commentator_go.wav"};

class HUDTimerGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void TearDown() override {
    SoundSetExclusiveEnabled(false);
    OvalRaceFixture::TearDown();
  }
  bool Boot() {
    CopyBundledData();
    BootAsTheProgram();
    mode = CurrentRaceMode();
    HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
    timer = hud ? hud->GetTimer() : nullptr;
    // The audio option that lets the commentator speak.
    SoundSetExclusiveEnabled(true);
    return timer != nullptr;
  }
  // Steps until the final countdown; false when it never came.
  bool RunToFinalCountdown() {
    for (int i = 0; i < 60 * 12 && mode->GetRaceState() != race_mode::kFinalCountdown; ++i) Frames(1);
    return mode->GetRaceState() == race_mode::kFinalCountdown;
  }
  // Which digit images show while the countdown rests on a "Shown" frame.
  struct Rest {
    std::string frame;
    std::vector<std::string> visible;
  };
  // Steps the countdown to the race's start, noting each rest on a "Shown"
  // frame and the frame of the final beep; false when the race never started.
  bool CountDown(std::vector<Rest>& rests, int& startFrame, int& goBeepFrame) {
    engine::Sound().Reset();
    startFrame = goBeepFrame = -1;
    const int shown[] = {GetNFIdByName("Countdown3Shown"), GetNFIdByName("Countdown2Shown"),
                         GetNFIdByName("Countdown1Shown")};
    const char* shownNames[] = {"Countdown3Shown", "Countdown2Shown", "Countdown1Shown"};
    for (int frame = 0; frame < 60 * 12 && startFrame < 0; ++frame) {
      const bool wasCounting = mode->GetRaceState() == race_mode::kFinalCountdown;
      Frames(1);
      if (goBeepFrame < 0) {
        for (const std::string& name : CountdownSounds()) {
          if (name == "RaceCountdownEnd.wav") goBeepFrame = frame;
        }
      }
      if (mode->IsRacing()) {
        EXPECT_TRUE(wasCounting) << "the race starts out of its final countdown";
        startFrame = frame;
      }
      TimerElement* three = timer->GetElement(HUDTimer::kThree);
      for (int i = 0; i < 3; ++i) {
        if (!three || three->IsAnimationPlaying()) continue;
        if (three->GetAnimationTime() != three->GetNamedFrameTime(shown[i])) continue;
        if (!rests.empty() && rests.back().frame == shownNames[i]) continue;
        Rest rest{shownNames[i], {}};
        for (int e = 0; e < HUDTimer::kElementCount; ++e) {
          TimerElement* element = timer->GetElement(e);
          if (e >= HUDTimer::kOne && e <= HUDTimer::kGo && element->GetOpacity() > 0.5f) {
            rest.visible.push_back(HUDTimer::kElementNames[e]);
          }
        }
        rests.push_back(rest);
      }
    }
    return startFrame >= 0;
  }
  static int GetNFIdByName(const char* name) { return engine::ui::GetNFIdByName(name); }

  GameModeKelvo* mode = nullptr;
  HUDTimer* timer = nullptr;
};

TEST_F(HUDTimerGameTest, TheFinalCountdownCountsThreeTwoOneAndGoStartsTheRace) {
  ASSERT_TRUE(Boot()) << "the common layout holds the countdown";
  for (int e = 0; e < HUDTimer::kElementCount; ++e) {
    ASSERT_NE(timer->GetElement(e), nullptr) << HUDTimer::kElementNames[e];
    EXPECT_EQ(timer->GetElement(e)->GetOwner(), timer);
  }
  EXPECT_FLOAT_EQ(timer->GetConfiguredShowDelay(), 0.8f) << "the bundled countdown.scr";
  EXPECT_FLOAT_EQ(timer->GetConfiguredHideDelay(), 0.4f);
  EXPECT_FALSE(timer->IsVisible()) << "hidden until the countdown";

  ASSERT_TRUE(RunToFinalCountdown());
  EXPECT_TRUE(timer->IsVisible());
  EXPECT_FLOAT_EQ(mode->GetCountdownDuration(), 7.116f) << "the countdown hands its length to the race";
  EXPECT_GT(timer->GetStartTime(), 0.0f);
  EXPECT_FALSE(timer->IsCommentatorSilent());

  std::vector<Rest> rests;
  int startFrame = -1;
  int goBeepFrame = -1;
  ASSERT_TRUE(CountDown(rests, startFrame, goBeepFrame)) << "the go image starts the race";
  EXPECT_EQ(startFrame, goBeepFrame) << "the race starts on the frame of the final beep";
  EXPECT_EQ(CountdownSounds(), kFullCountdown);
  ASSERT_EQ(rests.size(), 3u);
  const char* digits[] = {"ID_3", "ID_2", "ID_1"};
  for (size_t i = 0; i < rests.size(); ++i) {
    EXPECT_EQ(rests[i].visible, std::vector<std::string>{digits[i]}) << rests[i].frame;
  }

  // The level script's own start action comes after "GO": the running race
  // keeps its clock.
  Frames(60 * 4);
  ASSERT_TRUE(mode->IsRacing());
  EXPECT_GT(mode->GetRaceTime(), 3.5f) << "a second start would have zeroed the race's clock";
}

TEST_F(HUDTimerGameTest, ARestartStopsTheCountdownAndTheNextOneCountsAgain) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToFinalCountdown());
  std::vector<Rest> rests;
  int startFrame = -1;
  int goBeepFrame = -1;
  ASSERT_TRUE(CountDown(rests, startFrame, goBeepFrame));
  // Past the level script's own start, which now finds the race running.
  Frames(60 * 3);
  ASSERT_TRUE(mode->IsRacing());

  // The restart, and the level's flow as it walks it again.
  const auto restart = [&] {
    mode->ResetForRestart();
    mode->StartPreparing();
    mode->NotifyOnPreparingEnd();
    mode->StartCountdown();
    if (mode->GetRaceState() != race_mode::kFinalCountdown) mode->StartFinalCountdown(true);
    return mode->GetRaceState() == race_mode::kFinalCountdown;
  };
  ASSERT_TRUE(restart());
  engine::Sound().Reset();
  for (int i = 0; i < 60 && CountdownSounds().empty(); ++i) Frames(1);
  ASSERT_EQ(CountdownSounds(), (std::vector<std::string>{"RaceCountdown.wav", "commentator_three.wav"}));
  const int beep = timer->GetSoundHandle();
  ASSERT_GT(beep, 0) << "the widget keeps its beep";
  ASSERT_TRUE(engine::Sound().IsPlaying(beep));

  // Restarted again while the three still sounds: the beep is cut and
  // nothing chains after the stop.
  mode->ResetForRestart();
  EXPECT_EQ(timer->GetStartTime(), 0.0f);
  EXPECT_FALSE(engine::Sound().IsPlaying(beep)) << "the beep still sounding was cut";
  engine::Sound().Reset();
  Frames(60 * 8);
  EXPECT_TRUE(CountdownSounds().empty()) << "nothing chains after a stop";
  EXPECT_FALSE(mode->IsRacing());

  ASSERT_TRUE(restart());
  rests.clear();
  ASSERT_TRUE(CountDown(rests, startFrame, goBeepFrame));
  EXPECT_EQ(startFrame, goBeepFrame);
  EXPECT_EQ(CountdownSounds(), kFullCountdown);
  EXPECT_EQ(rests.size(), 3u);
}

TEST_F(HUDTimerGameTest, TheConfigurationScriptSetsTheDelaysAndAnIntegerReadsAsZero) {
  const struct {
    const char* name;
    const char* text;  // null: no file
    float show;
    float hide;
  } cases[] = {
      {"missing", nullptr, 0.8f, 0.4f},
      {"own", "!ShowDelay(f)\n!HideDelay(f)\nshowdelay(0.5)\nHIDEDELAY(0.25)\n", 0.5f, 0.25f},
      {"integer", "!ShowDelay(i)\n!HideDelay(f)\nShowDelay(1)\nHideDelay(0.3)\n", 0.0f, 0.3f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScriptCache();
    if (c.text) {
      WriteDataFile("Data/Logic/countdown.scr", c.text);
    } else {
      std::filesystem::remove(dir_ / "data" / "Data/Logic/countdown.scr");
    }
    HUDTimer probe;
    probe.LoadCountdownConfig();
    EXPECT_FLOAT_EQ(probe.GetConfiguredShowDelay(), c.show);
    EXPECT_FLOAT_EQ(probe.GetConfiguredHideDelay(), c.hide);
  }
}

TEST_F(HUDTimerGameTest, OnlyTheGoImageStartsTheRaceAndTheShortCountdownIsSilent) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToFinalCountdown());
  const int startRace = GetNFIdByName("StartRace");
  engine::Sound().Reset();
  TimerElement* one = timer->GetElement(HUDTimer::kOne);
  one->OnNamedFrame(startRace, one);
  EXPECT_EQ(CountdownSounds(), (std::vector<std::string>{"RaceCountdownEnd.wav", "commentator_go.wav"}));
  EXPECT_EQ(mode->GetRaceState(), race_mode::kFinalCountdown) << "another image's StartRace only beeps";
  TimerElement* go = timer->GetElement(HUDTimer::kGo);
  go->OnNamedFrame(startRace, go);
  EXPECT_EQ(CountdownSounds().size(), 2u) << "the same frame again is heard once";
  EXPECT_TRUE(mode->IsRacing());

  // The free race's lap restart: from two, fast, without the voice.
  timer->StopCountdown();
  timer->ShowShortCountdown();
  EXPECT_TRUE(timer->IsCommentatorSilent());
  EXPECT_FLOAT_EQ(timer->GetShowDelay(), 0.1f);
  EXPECT_FLOAT_EQ(timer->GetHideDelay(), 0.2f);
  engine::Sound().Reset();
  Frames(60 * 6);
  EXPECT_EQ(CountdownSounds(),
            (std::vector<std::string>{"RaceCountdown.wav", "RaceCountdown.wav", "RaceCountdownEnd.wav"}));
  // The full countdown brings the commentator back.
  timer->StartCountdown();
  EXPECT_FALSE(timer->IsCommentatorSilent());
  EXPECT_FLOAT_EQ(timer->GetShowDelay(), 0.8f);
}

}  // namespace
}  // namespace hud_timer_test
