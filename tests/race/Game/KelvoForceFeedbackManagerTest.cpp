/*
 * Runs the rumble manager inside a small level loaded from script text and reads the result at pad
 * 0. A Play call queues effects, the frames that follow turn them into levels for two motors, and
 * the tests compare the queue, the levels and the log of rumble calls. What a test sees therefore
 * depends on how much time it lets pass with Frame or Run between queueing and checking. The
 * fixture fills global engine pointers and the running level's state, and clears them afterwards
 * so that the next test starts fresh.
 */
#include "race/Game/KelvoForceFeedbackManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"

namespace kelvo_test {
namespace {

class KelvoRumbleTest : public ::testing::Test {
 protected:
  // The engine is reset before its services go into the globals, and the level is loaded last,
  // when the services and the pad are in place for its objects.
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &engine::rtti::ClassLookup();
    g_RunningLevel = RunningLevelState{};
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    engine::Devices().SetAssignedPad(0);
    // The controller comes first so that it outlives the manager on unload.
    const std::wstring text =
        L"!object(s, s)\nobject(\"GameInputController\", \"Pad\")\nobject(\"KelvoForceFeedbackManager\", \"Rumble\")\n";
    level = engine::LoadLevelFromText("Level", text.c_str(), text.size(), "race.lvl");
    ASSERT_NE(level, nullptr);
    // The name is the one given in the script text above. An object of another class would make
    // the cast null, which the next line catches.
    manager = dynamic_cast<KelvoForceFeedbackManager*>(level->GetObjectByName("Rumble"));
    ASSERT_NE(manager, nullptr);
  }
  // The level is unloaded while the globals are still set, since its objects act on the pad as
  // they go. A test that unloads the level itself leaves the pointer null, and the step is
  // skipped.
  void TearDown() override {
    if (level) engine::UnloadLevel(level);
    g_RunningLevel = RunningLevelState{};
    SgController::GetInstance().SetSaveManager(nullptr);
    engine::ResetEngine();
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
    g_pClassLookup = nullptr;
  }

  static std::array<float, 2> Motors() { return engine::Devices().GetPadMotors(0); }
  static size_t RumbleCalls() { return engine::Devices().GetRumbleLog().size(); }
  // An empty log counts as not stopped, so a test can't pass on a pad that was never addressed.
  static bool LastCallStopped() {
    const auto log = engine::Devices().GetRumbleLog();
    return !log.empty() && log.back().stop;
  }
  static void Frame() { engine::FrameLoop().RunFrame(nullptr); }
  static void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, nullptr); }

  ILevel* level = nullptr;
  KelvoForceFeedbackManager* manager = nullptr;
};

TEST_F(KelvoRumbleTest, RegisteredUnderItsOwnNameBelowTheBase) {
  CRTTI* record = engine::rtti::FindClassByName("KelvoForceFeedbackManager");
  ASSERT_EQ(record, &KelvoForceFeedbackManager::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(164105), record);
  EXPECT_TRUE(record->FromClass(&ForceFeedbackManagerBase::s_RTTI));
}

TEST_F(KelvoRumbleTest, PlayedRumbleDrivesBothMotorsUntilItEnds) {
  manager->PlayRumble(0.0f, 0.5f, 0.0f, 0.6f);
  Frame();
  EXPECT_FLOAT_EQ(Motors()[0], 0.6f);
  EXPECT_FLOAT_EQ(Motors()[1], 0.6f);
  // The first rumble is still running, so the two add up to 1.2 and the motor gets 1.0.
  manager->PlayRumble(0.0f, 0.5f, 0.0f, 0.6f);  // the sum is capped
  Frame();
  EXPECT_FLOAT_EQ(Motors()[0], 1.0f);
  Run(1.0);
  EXPECT_TRUE(manager->GetEffects().empty());
  // The end is an explicit stop call, not merely a level of zero.
  EXPECT_TRUE(LastCallStopped());
  // Nothing left: the manager no longer wakes up.
  const size_t calls = RumbleCalls();
  Run(1.0);
  EXPECT_EQ(RumbleCalls(), calls);
}

TEST_F(KelvoRumbleTest, TheLevelsRumbleFactorScalesTheMotors) {
  // The factor counts only while the running level is set. The fixture leaves it unset, so the
  // other tests see unscaled levels.
  g_RunningLevel.level = level;
  const struct {
    float factor;
    float expected;
  } cases[] = {{0.5f, 0.3f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 0.0f}};
  // A factor of 0.5 turns 0.6 into 0.3, while a factor that is not finite silences the motors and
  // is not passed on.
  for (const auto& c : cases) {
    g_RunningLevel.forceFeedbackFactor = c.factor;
    manager->PlayRumble(0.0f, 0.2f, 0.0f, 0.6f);
    Frame();
    EXPECT_FLOAT_EQ(Motors()[1], c.expected) << c.factor;
    // Lets the rumble run out, or it would add to that of the next row.
    Run(0.5);
  }
  g_RunningLevel.level = nullptr;  // no level: full strength
  // The factor still holds the infinity of the last row, so the full 0.6 also shows that it is
  // ignored without a level.
  manager->PlayRumble(0.0f, 0.2f, 0.0f, 0.6f);
  Frame();
  EXPECT_FLOAT_EQ(Motors()[1], 0.6f);
}

TEST_F(KelvoRumbleTest, LandingsAndImpactsCloserThanTheLimitRumbleOnce) {
  // With a second on the clock the first landing is clear of the limit, even if that were counted
  // from time zero.
  Run(1.0);
  manager->PlayLandingRumble(10.0f);
  ASSERT_EQ(manager->GetEffects().size(), 2u);
  EXPECT_FLOAT_EQ(manager->GetEffects()[0].strength, 0.25f);
  EXPECT_FLOAT_EQ(manager->GetEffects()[1].strength, 0.45f);
  EXPECT_FLOAT_EQ(manager->GetEffects()[1].fadeLevel, 1.0f);
  Run(0.3);
  manager->PlayLandingRumble(10.0f);
  EXPECT_TRUE(manager->GetEffects().empty());  // the first ran out, the second was refused
  manager->PlayImpactRumble(10.0f);            // impacts keep their own clock
  ASSERT_EQ(manager->GetEffects().size(), 2u);
  EXPECT_FLOAT_EQ(manager->GetEffects()[0].strength, 0.2f);
  EXPECT_FLOAT_EQ(manager->GetEffects()[1].strength, 0.35f);
  Run(0.2);
  // The refused landing at 0.3 s did not restart the limit: counted from there only 0.2 s have
  // passed, and this one would be refused too.
  manager->PlayLandingRumble(10.0f);  // 0.5 s after the first landing
  EXPECT_EQ(manager->GetEffects().size(), 2u);
}

TEST_F(KelvoRumbleTest, CrashRumbleKnocksFourTimesInTurn) {
  Run(1.0);
  // An effect's start is a time on the manager's own clock, so the moment of the call is kept to
  // get the offsets back.
  const float now = static_cast<float>(manager->GetTime());
  manager->PlayCrashRumble(20.0f);
  const struct {
    int motor;
    float peak;
    float start;
  } expected[] = {{0, 0.3f, 0.0f}, {1, 0.6f, 0.025f}, {0, 0.5f, 0.15f}, {1, 0.25f, 0.175f}};
  ASSERT_EQ(manager->GetEffects().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const ForceFeedbackEffect& effect = manager->GetEffects()[i];
    EXPECT_EQ(effect.motor, expected[i].motor) << i;
    EXPECT_FLOAT_EQ(effect.strength, expected[i].peak) << i;
    EXPECT_NEAR(effect.start - now, expected[i].start, 1e-5f) << i;
    EXPECT_FLOAT_EQ(effect.duration, 0.1f) << i;
  }
  // The last knock starts at 0.175 s and lasts 0.1 s, so all are over by 0.275 s.
  Run(0.4);
  EXPECT_TRUE(manager->GetEffects().empty());
  EXPECT_TRUE(LastCallStopped());
}

TEST_F(KelvoRumbleTest, MotorsStayOffUntilEveryPauseReasonIsResumed) {
  manager->PlayRumble(0.0f, 5.0f, 0.0f, 0.5f);
  Frame();
  EXPECT_FLOAT_EQ(Motors()[0], 0.5f);
  manager->Pause(1);
  manager->Pause(2);
  // No frame runs between the pause and this check, so Pause itself must silence the motors.
  EXPECT_FLOAT_EQ(Motors()[0], 0.0f);
  manager->Resume(1);
  Run(0.5);
  EXPECT_FLOAT_EQ(Motors()[0], 0.0f);
  manager->Resume(2);
  Frame();
  // The effect outlived the pause and goes on at its old level once the last reason is gone.
  EXPECT_FLOAT_EQ(Motors()[0], 0.5f);

  // Whatever is queued during a pause is dropped, not played afterwards.
  manager->Pause(4);
  manager->PlayRumble(0.0f, 5.0f, 0.0f, 0.2f);
  Frame();
  // The effect from the first part is gone as well, though most of its five seconds were left, so
  // the motors stay at 0 after Resume(4).
  EXPECT_TRUE(manager->GetEffects().empty());
  manager->Resume(4);
  Frame();
  EXPECT_FLOAT_EQ(Motors()[0], 0.0f);
}

TEST_F(KelvoRumbleTest, AStoppedManagerRefusesEffectsUntilRestarted) {
  ForceFeedbackManagerBase* base = manager;
  manager->PlayRumble(0.0f, 5.0f, 0.0f, 0.5f);
  Frame();
  base->OnEffectsHook1();  // stop
  EXPECT_TRUE(manager->IsStopped());
  // Stopping clears the queue and the motors at once, without waiting for a frame.
  EXPECT_TRUE(manager->GetEffects().empty());
  EXPECT_TRUE(LastCallStopped());
  // QueueEffect reports the refusal, whereas the Play calls give no sign, so the queue is checked
  // after the next one.
  EXPECT_FALSE(manager->QueueEffect(ForceFeedbackEffect{}));
  manager->PlayCrashRumble(1.0f);
  Run(0.5);
  EXPECT_TRUE(manager->GetEffects().empty());
  EXPECT_FLOAT_EQ(Motors()[0], 0.0f);
  base->OnEffectsHook2();  // restart
  manager->PlayRumble(0.0f, 1.0f, 0.0f, 0.4f);
  Frame();
  // The level is 0.4 and not 0.9: the restart does not bring back the effect dropped by the stop.
  EXPECT_FLOAT_EQ(Motors()[1], 0.4f);
}

TEST_F(KelvoRumbleTest, LoadingASaveDropsTheEffectsAndUnloadingStopsTheMotors) {
  // The mark makes the manager part of what the save holds.
  manager->SetMarks(SaveMarks::kSaveable);
  manager->PlayRumble(0.0f, 5.0f, 0.0f, 0.5f);
  Frame();
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  // Loading can replace the level's objects, so the manager is looked up again and the old pointer
  // is no longer used.
  auto* loaded = dynamic_cast<KelvoForceFeedbackManager*>(level->GetObjectByName("Rumble"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->GetEffects().empty());
  EXPECT_TRUE(LastCallStopped());

  loaded->PlayRumble(0.0f, 5.0f, 0.0f, 0.5f);
  Frame();
  // The motors must be running here, or the stop seen after the unload could be an earlier one.
  ASSERT_FALSE(LastCallStopped());
  engine::UnloadLevel(level);
  // Keeps TearDown from unloading the level a second time.
  level = nullptr;
  EXPECT_TRUE(LastCallStopped());
}

}  // namespace
}  // namespace kelvo_test
