// The level's slow motion, started as a level starts it: the level file's
// start action runs the slow-motion instant, which sets up the module's
// slow motion and starts it; the module steps it every frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SingleModuleFixture.h"
#include "games/RoriRUR/Game/Being/BulletTime.h"
#include "platform/engine/media/sound_layer.h"

namespace kelvo_test {
namespace {

// A race mode that keeps what the level tells it.
class TestSlowMotionMode : public TestKelvoMode, public IModuleGameModeValues {
 public:
  static CRTTIGameScript<TestSlowMotionMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool AskValue(int value) override { return (void)value, false; }
  void TellValue(int value) override { heard.push_back(value); }
  std::vector<int> heard;
};
CRTTIGameScript<TestSlowMotionMode> TestSlowMotionMode::s_RTTI("TestSlowMotionMode", 0x7E2A61, &NoRTTIFields,
                                                               &TestKelvoMode::s_RTTI);

class BulletTimeGameTest : public SingleModuleFixture {
 protected:
  // A level whose start action slows it down to `slomo` for `duration` real
  // seconds, with the given ramps.
  BrimelModuleSingle* Boot(float slomo, float durationStart, float duration, float durationStop) {
    WriteSingleLevel("Slow", "BrimelModuleSingle");
    WriteDataFile("Data/Maps/Slow/Slow.exp",
                  "!module(s)\n!object(s, s)\n!float(s, f)\n!ref(s, s)\nmodule(\"BrimelModuleSingle\") {\n"
                  "  ref(\"cStartAction\", \"Start\")\n}\n"
                  "object(\"TestPlayerPawn\", \"Player\") {\n}\n"
                  "object(\"act_InstantActions\", \"Start\") {\n  ref(\"aInstantActions\", \"Slow\")\n}\n"
                  "object(\"InstantSlomo\", \"Slow\") {\n  float(\"m_Slomo\", " + std::to_string(slomo) +
                      ")\n  float(\"m_DurationStart\", " + std::to_string(durationStart) +
                      ")\n  float(\"m_Duration\", " + std::to_string(duration) +
                      ")\n  float(\"m_DurationStop\", " + std::to_string(durationStop) + ")\n}\n");
    names.names["GameModeKelvoSimpleRace"] = &TestSlowMotionMode::s_RTTI;
    module = BootSingle("Slow");
    mode = module ? dynamic_cast<TestSlowMotionMode*>(module->GetCurrentGameMode()) : nullptr;
    slow = module ? dynamic_cast<BulletTime*>(module->GetBulletTime()) : nullptr;
    return module;
  }
  // Frames until the slow motion is back at rest, at most `limit`.
  int FramesUntilIdle(int limit) {
    for (int i = 0; i < limit; ++i) {
      if (!slow->IsActive()) return i;
      Frames(1);
    }
    return limit;
  }

  BrimelModuleSingle* module = nullptr;
  BulletTime* slow = nullptr;
  TestSlowMotionMode* mode = nullptr;
};

TEST_F(BulletTimeGameTest, TheLevelsStartSlowsItDownHoldsInRealSecondsAndComesBack) {
  ASSERT_NE(Boot(0.05f, 0.0f, 7.5f, 1.5f), nullptr);
  ASSERT_NE(slow, nullptr);
  for (int i = 0; i < 10 && slow->GetState() != BulletTime::kSlowed; ++i) Frames(1);
  ASSERT_EQ(slow->GetState(), BulletTime::kSlowed) << "no ramp: slowed in the first update";
  EXPECT_FLOAT_EQ(module->GetTimeFactor(), 0.05f);
  EXPECT_FLOAT_EQ(module->GetTimerSpeedUp(), 0.05f) << "the level's clock runs slow";
  EXPECT_NEAR(engine::Sound().GetGlobalPitch(), 0.6666667f, 1e-5f);
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), BulletTime::kSoundEnvironment);
  EXPECT_FLOAT_EQ(module->GetBulletTimeScale(), 0.05f);
  EXPECT_GT(module->GetBulletTimeLeft(), 7.0f);

  // 7.5 real seconds are 0.375 game seconds at a twentieth of the speed.
  const double slowedAt = module->GetLevelTime();
  const double realAt = module->GetTime();
  for (int i = 0; i < 60 * 20 && slow->GetState() == BulletTime::kSlowed; ++i) Frames(1);
  EXPECT_NEAR(module->GetLevelTime() - slowedAt, 0.375, 0.01);
  EXPECT_NEAR(module->GetTime() - realAt, 7.5, 0.05);
  EXPECT_EQ(slow->GetState(), BulletTime::kSpeedingUp);
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), -1);

  // Back up over about 1.5 real seconds, then at rest and ready again.
  const int rampFrames = FramesUntilIdle(600);
  EXPECT_GT(rampFrames, 30);
  EXPECT_LT(rampFrames, 120);
  EXPECT_FLOAT_EQ(module->GetTimeFactor(), 1.0f);
  EXPECT_FLOAT_EQ(module->GetTimerSpeedUp(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Sound().GetGlobalPitch(), 1.0f);
  EXPECT_TRUE(slow->IsReady());
  EXPECT_FLOAT_EQ(module->GetBulletTimeLeft(), -1.0f);

  // Its own sounds came in the order of the cycle.
  std::vector<std::string> played;
  for (const std::string& line : engine::Sound().GetLog()) {
    for (const char* name : {"BulletTimeIn.wav", "BulletTime.wav", "BulletTimeOut.wav"}) {
      if (line.find(std::string("/") + name) != std::string::npos && line.find("SetVolume") == std::string::npos) {
        played.push_back(name);
      }
    }
  }
  EXPECT_EQ(played, (std::vector<std::string>{"BulletTimeIn.wav", "BulletTime.wav", "BulletTimeOut.wav"}));
}

// The race car's slow motion sets it up without sounds of its own, at the
// speed it has: the environment is forced, nothing is played, the clock is
// left to the race car. A full charge is announced once.
TEST_F(BulletTimeGameTest, TheRaceCarsSlowMotionForcesTheEnvironmentWithoutSoundsAndAChargeIsAnnouncedOnce) {
  ASSERT_NE(Boot(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
  ASSERT_NE(slow, nullptr);
  Frames(2);
  ASSERT_FALSE(slow->IsActive());
  auto* effect = dynamic_cast<IBulletTimeEffect*>(module->GetBulletTime());
  ASSERT_NE(effect, nullptr);
  const size_t logged = engine::Sound().GetLog().size();
  effect->SetUpBulletTime(1.0f, 0.0f, 0.01f, 2.0f, 0.001f, 0.001f, 0.001f);
  effect->BeginBulletTime();
  effect->RunBulletTime();
  EXPECT_TRUE(module->IsBulletTimeChanged());
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), BulletTime::kSoundEnvironment);
  EXPECT_FLOAT_EQ(module->GetTimerSpeedUp(), 1.0f);
  EXPECT_TRUE(slow->GetSoundName().empty());
  module->StopBulletTime();
  EXPECT_FALSE(slow->IsActive());
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), -1);
  for (size_t i = logged; i < engine::Sound().GetLog().size(); ++i) {
    EXPECT_EQ(engine::Sound().GetLog()[i].find("BulletTime"), std::string::npos) << engine::Sound().GetLog()[i];
  }

  EXPECT_TRUE(slow->ChargeFull());
  const size_t afterFirst = engine::Sound().GetLog().size();
  EXPECT_TRUE(slow->ChargeFull());
  EXPECT_EQ(engine::Sound().GetLog().size(), afterFirst) << "a full charge plays nothing";
}

// Stopped before it began, the level is straight back at rest; disabled while
// slowed, it is back at once; a slow factor of 0 cannot stop the clock.
TEST_F(BulletTimeGameTest, StopsDisablingAndAZeroFactorLeaveTheClockRunning) {
  ASSERT_NE(Boot(0.0f, 0.2f, 2.0f, 0.5f), nullptr);
  ASSERT_NE(slow, nullptr);
  EXPECT_GT(slow->GetSlomo(), 0.0f);
  for (int i = 0; i < 120 && slow->GetState() != BulletTime::kSlowed; ++i) Frames(1);
  ASSERT_EQ(slow->GetState(), BulletTime::kSlowed);
  EXPECT_GT(module->GetTimerSpeedUp(), 0.0f);
  ASSERT_EQ(engine::Sound().GetForcedEnvironment(), BulletTime::kSoundEnvironment);
  slow->Disable();
  EXPECT_FALSE(slow->IsActive());
  EXPECT_FLOAT_EQ(module->GetTimerSpeedUp(), 1.0f);
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), -1) << "the level has its own environment back";
  EXPECT_EQ(engine::Sound().CountPlaying(), 0) << "the loop stopped with it";
  EXPECT_FALSE(slow->IsEnabled()) << "disabled, no start is allowed";
  slow->TryStart();
  EXPECT_FALSE(slow->IsActive());

  slow->Enable(0.0f);
  slow->Setup(0.5f, 1.0f, 0.1f, 1.0f, 0.5f, 0.5f, 0.0f);
  slow->TryStart();
  EXPECT_EQ(slow->GetState(), BulletTime::kStarting);
  slow->RequestStop();
  EXPECT_FALSE(slow->IsActive()) << "stopped before it began";
  EXPECT_FLOAT_EQ(module->GetTimerSpeedUp(), 1.0f);
}

// The game mode hears the start of every cycle (2) and, once a cool-down
// ends, that the slow motion may be used again (1); a cycle's own end asks
// for no cool-down and so tells nothing.
TEST_F(BulletTimeGameTest, TheGameModeHearsEachStartAndTheEndOfACoolDown) {
  ASSERT_NE(Boot(0.25f, 0.0f, 0.2f, 0.1f), nullptr);
  ASSERT_NE(slow, nullptr);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->heard, std::vector<int>{2}) << "the level's start began a cycle";
  ASSERT_LT(FramesUntilIdle(600), 600);
  EXPECT_EQ(mode->heard, std::vector<int>{2});

  slow->Disable();
  slow->Enable(2.0f);
  slow->TryStart();
  EXPECT_FALSE(slow->IsActive()) << "still cooling down";
  const double enabledAt = module->GetLevelTime();
  while (mode->heard.size() < 2 && module->GetLevelTime() - enabledAt < 3.0) Frames(1);
  EXPECT_EQ(mode->heard, (std::vector<int>{2, 1}));
  EXPECT_NEAR(module->GetLevelTime() - enabledAt, 2.0, 0.02);
  EXPECT_TRUE(slow->IsReady());
  slow->TryStart();
  EXPECT_TRUE(slow->IsActive());
  EXPECT_EQ(mode->heard, (std::vector<int>{2, 1, 2}));
}

}  // namespace
}  // namespace kelvo_test
