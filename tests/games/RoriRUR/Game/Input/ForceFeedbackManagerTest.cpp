/*
 * Plays rumble effects through a force feedback manager in a small test level and reads the
 * resulting motor speeds back from the engine's devices. Tests queue effects on the manager, then
 * run engine frames, in which it mixes the active effects and drives the motors of pad 0. The
 * envelope tests call the static curve function directly and need no frames. The rest cover
 * pausing, the pad layout's veto, saving and loading, and creation from level text.
 */
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"

#include <gtest/gtest.h>

#include <string>

#include "InputTestFixture.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "platform/engine/core/frame_loop.h"

namespace rorirur_test {
namespace {

using input_test::TestSettings;

// Builds on the save fixture, which supplies the level. The controller and manager are created
// inside that level and are not deleted here, whereas the settings belong to this fixture and are
// deleted in TearDown.
class ForceFeedbackTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    g_DeveloperOptions = DeveloperOptions{};
    g_RunningLevel = RunningLevelState{};
    settings = new TestSettings;
    g_pSettings = settings;
    settings->Init();
    settings->GetInputSettings()->SetPadPreset(1);  // a pad layout: rumble allowed
    engine::Devices().SetAssignedPad(0);
    MakeLevel();
    controller = dynamic_cast<GameInputController*>(level->CreateObject(&GameInputController::s_RTTI, true, "In"));
    manager = dynamic_cast<CForceFeedbackManager*>(level->CreateObject(&CForceFeedbackManager::s_RTTI, true, "FF"));
    ASSERT_NE(manager, nullptr);
    // The running-level state is filled in only once both objects exist, and TearDown empties it
    // before the base fixture takes the level down.
    g_RunningLevel.level = level;
    g_RunningLevel.forceFeedback = manager;
  }
  void TearDown() override {
    g_RunningLevel = RunningLevelState{};
    delete settings;
    g_DeveloperOptions = DeveloperOptions{};
    SaveTest::TearDown();
  }

  // Attack and fade levels equal the strength, so the envelope is flat and the motor runs at
  // exactly that strength for the whole duration unless a test sets ramps.
  static ForceFeedbackEffect Effect(int motor, float strength, float duration, float start = 0.0f) {
    ForceFeedbackEffect effect;
    effect.motor = motor;
    effect.strength = effect.attackLevel = effect.fadeLevel = strength;
    effect.duration = duration;
    effect.start = start;
    return effect;
  }
  std::array<float, 2> Motors() const { return engine::Devices().GetPadMotors(0); }
  void Frame() { engine::FrameLoop().RunFrame(nullptr); }

  TestSettings* settings = nullptr;
  GameInputController* controller = nullptr;
  CForceFeedbackManager* manager = nullptr;
};

TEST_F(ForceFeedbackTest, OverlappingEffectsAddUpToFullSpeedAtMost) {
  // On motor 1 the two effects sum to 1.4, which is capped at 1.0.
  manager->AddEffect(Effect(1, 0.7f, 1.0f));
  manager->AddEffect(Effect(1, 0.7f, 1.0f));
  manager->AddEffect(Effect(0, 0.3f, 1.0f));
  Frame();
  EXPECT_FLOAT_EQ(Motors()[0], 0.3f);
  EXPECT_FLOAT_EQ(Motors()[1], 1.0f);
  // The factor applies after the cap: 1.0 * 0.5 gives 0.5, whereas scaling the raw sum of 1.4
  // would give 0.7.
  g_RunningLevel.forceFeedbackFactor = 0.5f;
  engine::FrameLoop().RunSeconds(0.2, nullptr);
  EXPECT_FLOAT_EQ(Motors()[1], 0.5f);
  engine::FrameLoop().RunSeconds(1.0, nullptr);  // every effect ran out
  const auto log = engine::Devices().GetRumbleLog();
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log.back().stop);
  EXPECT_TRUE(manager->GetEffects().empty());
}

TEST_F(ForceFeedbackTest, EnvelopeRampsUpAndFades) {
  // The level climbs from 0 to 1 over the first half second, so 0.25 s is halfway at 0.5 and 0.75
  // s is at full strength. At 1.5 s the one-second effect is over and yields 0.
  ForceFeedbackEffect effect = Effect(0, 1.0f, 1.0f, 0.0f);
  effect.attackLevel = 0.0f;
  effect.attackTime = 0.5f;
  EXPECT_FLOAT_EQ(CForceFeedbackManager::Envelope(effect, 0.25f), 0.5f);
  EXPECT_FLOAT_EQ(CForceFeedbackManager::Envelope(effect, 0.75f), 1.0f);
  EXPECT_FLOAT_EQ(CForceFeedbackManager::Envelope(effect, 1.5f), 0.0f);
  // The fade fills the last half second, from 0.5 s to 1.0 s. The end instant still belongs to the
  // effect and gives the fade level, not 0.
  effect.fadeLevel = 0.25f;
  effect.fadeTime = 0.5f;
  EXPECT_FLOAT_EQ(CForceFeedbackManager::Envelope(effect, 1.0f), 0.25f);
}

TEST_F(ForceFeedbackTest, AnEffectInTheFutureWakesTheManagerThen) {
  // The effect spans 2.0 s to 2.5 s, so the motor is still at rest after 1.9 s and running at 2.1
  // s.
  manager->AddEffect(Effect(0, 0.4f, 0.5f, 2.0f));
  engine::FrameLoop().RunSeconds(1.9, nullptr);
  EXPECT_FLOAT_EQ(Motors()[0], 0.0f);
  engine::FrameLoop().RunSeconds(0.2, nullptr);
  EXPECT_FLOAT_EQ(Motors()[0], 0.4f);
}

TEST_F(ForceFeedbackTest, KeyboardLayoutsQueueNothingUnlessGamepadInputIsForced) {
  settings->GetInputSettings()->SetPadPreset(InputPresets::kCustomPad);
  manager->PlayShortRumble();
  EXPECT_TRUE(manager->GetEffects().empty());
  // The refused call above left nothing behind, so the two effects counted next come from the
  // second call alone.
  g_DeveloperOptions.ForceGamepadInput = true;
  manager->PlayShortRumble();
  EXPECT_EQ(manager->GetEffects().size(), 2u);
}

TEST_F(ForceFeedbackTest, APausedManagerKeepsItsEffectsAndResumeDropsTheEndedOnes) {
  // The first effect ends during the one-second pause and the second lasts well beyond it. Both
  // stay in the list while paused, and only the frame after Resume removes the ended one.
  manager->AddEffect(Effect(0, 0.5f, 0.5f));
  manager->AddEffect(Effect(1, 0.6f, 5.0f));
  Frame();
  settings->GetInputSettings()->SetVibration(false);  // pauses for the player's option
  EXPECT_EQ(manager->GetPauseMask(), InputPresets::kVibrationPauseReason);
  EXPECT_FLOAT_EQ(Motors()[1], 0.0f);
  engine::FrameLoop().RunSeconds(1.0, nullptr);
  EXPECT_EQ(manager->GetEffects().size(), 2u);
  // The option is written straight to its field, and the pause is then lifted by an explicit
  // Resume with the same reason that set it.
  settings->GetInputSettings()->m_Vibration = 1;
  manager->Resume(InputPresets::kVibrationPauseReason);
  Frame();
  EXPECT_EQ(manager->GetEffects().size(), 1u);
  EXPECT_FLOAT_EQ(Motors()[1], 0.6f);
}

TEST_F(ForceFeedbackTest, AttackRumbleFadesToAQuarter) {
  AttackRumble attack{0.8f, 0.4f, 1.0f, 0.5f};
  manager->PlayAttackRumble(&attack);
  ASSERT_EQ(manager->GetEffects().size(), 2u);
  const ForceFeedbackEffect& low = manager->GetEffects()[0];
  // A second after its start the effect is down to 0.2, a quarter of 0.8. The time is taken
  // relative to the start the manager gave it.
  EXPECT_FLOAT_EQ(CForceFeedbackManager::Envelope(low, low.start + 1.0f), 0.2f);
  // Zero strengths and a null rumble both queue nothing, so the count stays at the two effects
  // from the first call.
  AttackRumble none{0.0f, 0.0f, 1.0f, 0.0f};
  manager->PlayAttackRumble(&none);
  manager->PlayAttackRumble(nullptr);
  EXPECT_EQ(manager->GetEffects().size(), 2u);
}

TEST_F(ForceFeedbackTest, EffectsSurviveASaveAndALoad) {
  manager->SetMarks(SaveMarks::kSaveable);
  manager->SetGSOFlags(kGSOFlagLevelLoad);
  manager->AddEffect(Effect(1, 0.6f, 5.0f, 1.0f));
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Dropping the owner empties the list, so an effect found after the load can only have come from
  // the saved image.
  manager->SetOwner(nullptr);
  EXPECT_TRUE(manager->GetEffects().empty());
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  // The manager is looked up by name again because loading may put a new object in its place; the
  // old pointer is not used from here on.
  auto* loaded = dynamic_cast<CForceFeedbackManager*>(level->GetObjectByName("FF"));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->GetEffects().size(), 1u);
  EXPECT_FLOAT_EQ(loaded->GetEffects()[0].strength, 0.6f);
  EXPECT_FLOAT_EQ(loaded->GetEffects()[0].start, 1.0f);
  EXPECT_EQ(loaded->GetEffects()[0].motor, 1);
}

TEST_F(ForceFeedbackTest, LevelFilesCreateTheClassesByName) {
  const std::wstring text =
      L"!object(s, s)\nobject(\"CForceFeedbackManager\", \"Rumble\")\nobject(\"GameInputController\", \"Pad\")\n"
      L"object(\"ForceFeedbackManagerBase\", \"Base\")\n";
  // This level is separate from the fixture's own, so the test unloads it itself at the end.
  ILevel* other = engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "rumble.lvl");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(dynamic_cast<CForceFeedbackManager*>(other->GetObjectByName("Rumble")), nullptr);
  EXPECT_NE(dynamic_cast<GameInputController*>(other->GetObjectByName("Pad")), nullptr);
  EXPECT_NE(dynamic_cast<ForceFeedbackManagerBase*>(other->GetObjectByName("Base")), nullptr);
  engine::UnloadLevel(other);
}

}  // namespace
}  // namespace rorirur_test
