/*
 * Checks the layer between the game's sound groups and the engine: the volume and pitch a sound
 * starts with, how tracked sounds follow later changes, and fades, muting, the exclusive queue and
 * level ownership. A sound's engine volume is its base volume times the group multiplier, the
 * group volume and the master volume, and a started sound is tracked by group and handle so that
 * it can be rescaled. Multipliers and sound records come from scripts read by SoundSystemInit, so
 * a test writes its scripts first and then calls Reinit. Time passes only through RunFrames, and
 * fades move only while a level owns the sound state.
 */
#include "games/RoriRUR/Game/Sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/games/RoriRUR/Game/Input/InputTestFixture.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"

namespace sound_test {
namespace {

using namespace SoundGroups;

// All of the sound state is global. TearDown therefore releases the owner, the exclusive queue and
// the tracked sounds before it unloads the level they may refer to.
class SoundSystemTest : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    SoundSystemInit();
  }
  void TearDown() override {
    SoundSetOwningLevel(nullptr);
    SoundSetExclusiveEnabled(false);
    SoundClearAll();
    if (module) engine::UnloadLevel(module);
    InputTest::TearDown();
  }
  // Re-reads the data files as the game does at start-up.
  void Reinit() {
    // The cache goes first, or the initialisation could work from scripts parsed before the test
    // wrote its own.
    ClearScriptCache();
    SoundSystemInit();
  }
  Level* LoadModule() {
    // Kept in module so that TearDown unloads it, also when a test stops at a failed assertion.
    module = dynamic_cast<Level*>(engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/rorirur_level.lvl"));
    if (module) SoundSetOwningLevel(module);
    return module;
  }
  // Frames of the engine with the sound update after each, as the level does.
  static void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      engine::FrameLoop().RunFrame(nullptr);
      SoundSystemUpdate();
    }
  }
  // Starts the sound in module, so the tests that use it load the level first.
  int Play(const char* name, int group, float base = 1.0f, bool loop = false) {
    return SoundPlaySound2D(module, name, loop, base, group, 0);
  }
  static float EngineVolume(int handle) { return engine::Sound().GetVolume(handle); }

  Level* module = nullptr;
};

TEST_F(SoundSystemTest, GroupTableAndTheStateBeforeAnyDataFile) {
  // The order is the group numbering itself: names[3] has to be the name of group 3, which the
  // settings also use as an index into m_Volumes.
  const char* names[kCount] = {"Master",         "MenuMusic",   "InGameMusic", "MenuSfx",
                               "EngineSfx",      "VehicleSfx",  "EnvironmentSfx", "SpecialSfx1",
                               "SpecialSfx2",    "SpecialSfx3", "Chat",        "_Special"};
  for (int group = 0; group < kCount; ++group) {
    ASSERT_NE(SoundGroupName(group), nullptr);
    EXPECT_STREQ(SoundGroupName(group), names[group]);
    EXPECT_FLOAT_EQ(SoundGetGroupVolume(group), group == kSpecial ? 0.0f : 1.0f) << group;
    EXPECT_FLOAT_EQ(SoundGetGroupMultiplier(group), 0.5f) << group;
    EXPECT_FLOAT_EQ(SoundGetGroupPitch(group), 1.0f) << group;
    EXPECT_EQ(SoundGetSettingsVolume(group), 39) << group;
  }
  EXPECT_EQ(SoundGroupName(-1), nullptr);
  EXPECT_EQ(SoundGroupName(kCount), nullptr);
  EXPECT_FLOAT_EQ(g_SoundSettings.NoSoundDist, 10000.0f);
  EXPECT_FLOAT_EQ(g_SoundSettings.FullSoundDist, -1.0f);
  EXPECT_FLOAT_EQ(g_SoundSettings.AIEngineFreq[0], 0.8f);
  EXPECT_FLOAT_EQ(g_SoundSettings.AIEngineFreq[1], 1.1f);
  EXPECT_EQ(SoundCountTracked(), 0);
  // Out-of-range groups are refused, not indexed.
  SoundSetGroupVolume(kCount, 0.3f, false);
  SoundSetSettingsVolume(-1, 10);
  // A handle of 0 means that no sound was started.
  EXPECT_EQ(SoundPlaySound2D(nullptr, "Horn", false, 1.0f, kCount, 0), 0);
}

TEST_F(SoundSystemTest, SoundSettingsAndMultipliersTakeOnlyRealNumbers) {
  // Names match without regard to case, as nosounddist shows, and Unknown is passed over.
  // AIEngineVolume is a whole number and so does not count as a value.
  WriteFile("Data/Sounds/Sounds.scr",
            "!NoSoundDist(f)\n!AIEngineFreq(f, f)\n!AIEngineVolume(i)\n!Unknown(f)\n"
            "nosounddist(500.0)\nAIEngineFreq(0.7, 1.3)\nAIEngineVolume(1)\nUnknown(3.0)\n");
  WriteFile("Data/Logic/VolumeMultipliers.scr",
            "!EngineSfxMultiplier(f)\n!MenuSfxMultiplier(i)\n!LoudnessOfAll(f)\n!ChatMultiplier(f)\n"
            "EngineSfxMultiplier(1.0)\nMenuSfxMultiplier(1)\nLoudnessOfAll(0.3)\nchatmultiplier(3.0)\n");
  Reinit();
  EXPECT_FLOAT_EQ(g_SoundSettings.NoSoundDist, 500.0f);
  EXPECT_FLOAT_EQ(g_SoundSettings.AIEngineFreq[0], 0.7f);
  EXPECT_FLOAT_EQ(g_SoundSettings.AIEngineFreq[1], 1.3f);
  EXPECT_FLOAT_EQ(g_SoundSettings.AIEngineVolume, 0.0f);  // a whole number is no real number
  EXPECT_FLOAT_EQ(g_SoundSettings.PlayerEngineFreq, 1.0f);
  EXPECT_FLOAT_EQ(g_SoundSettings.FullSoundDist, -1.0f);

  const struct {
    int group;
    float multiplier;
  } cases[] = {{kEngineSfx, 0.5f}, {kMenuSfx, 0.0f}, {kMaster, 0.3f}, {kChat, 1.5f}, {kSpecial, 0.5f}, {kMenuMusic, 0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SoundGetGroupMultiplier(c.group), c.multiplier) << c.group;
}

TEST_F(SoundSystemTest, SoundGroupRecordsShapeTheVolumeASoundStartsFrom) {
  // 4.0 is halved to the multiplier of 2 that the horn meets below.
  WriteFile("Data/Logic/VolumeMultipliers.scr", "!VehicleSfxMultiplier(f)\nVehicleSfxMultiplier(4.0)\n");
  WriteFile("Data/Logic/snd_groups.scr",
            "!SoundGroup(s)\n!Sound(s)\n!GroupProperties()\n!Volume(f)\n!VolumeMultiplier(f)\n"
            "SoundGroup(\"vehiclesfx\") {\n Sound(\"Horn\")\n GroupProperties() {\n  Volume(1.5)\n }\n}\n"
            "SoundGroup(\"Quiet\") {\n Sound(\"HORN\")\n Sound(\"Bell\")\n"
            " GroupProperties() {\n  VolumeMultiplier(0.5)\n }\n}\n"
            "SoundGroup(\"Empty\") {\n GroupProperties() {\n  Volume(0.1)\n }\n}\n");
  Reinit();
  // "horn": the first block wins; its own volume, then the VehicleSfx multiplier 2, clamped.
  float volume = 0.2f;
  // The last argument goes both ways: it brings the caller's base volume and takes back the
  // result. The record's 1.5 replaces the 0.2, and 1.5 × 2 = 3 is cut to the limit of 2.
  const SoundGroupRecord* horn = SoundGetProperties("hOrN", kMenuSfx, volume);
  ASSERT_NE(horn, nullptr);
  EXPECT_EQ(horn->group, kVehicleSfx);
  EXPECT_FLOAT_EQ(horn->volume, 1.5f);
  EXPECT_FLOAT_EQ(volume, 2.0f);
  // "bell": no group, its own multiplier only (the caller's group multiplier is skipped).
  volume = 0.8f;
  const SoundGroupRecord* bell = SoundGetProperties("Bell", kMenuSfx, volume);
  ASSERT_NE(bell, nullptr);
  // "Quiet" is no group's name, so the record shapes the volume but leaves the sound in the group
  // the caller asked for.
  EXPECT_EQ(bell->group, -1);
  EXPECT_EQ(bell->name, "Quiet");
  EXPECT_FLOAT_EQ(volume, 0.4f);
  // No record: the caller's group multiplier.
  volume = 0.8f;
  EXPECT_EQ(SoundGetProperties("Whistle", kMenuSfx, volume), nullptr);
  EXPECT_FLOAT_EQ(volume, 0.4f);

  // While the gameplay groups are muted, a record without a group but with
  // its own multiplier is ducked in a gameplay group.
  SoundMuteGameplayGroups();
  volume = 0.8f;
  SoundGetProperties("Bell", kVehicleSfx, volume);
  // The caller's group decides here: the same record gave 0.4 for the menu group and is silent in
  // a gameplay group while those are muted.
  EXPECT_FLOAT_EQ(volume, 0.0f);
  SoundRestoreGameplayGroups(false);
  volume = 0.8f;
  SoundGetProperties("Bell", kVehicleSfx, volume);
  EXPECT_FLOAT_EQ(volume, 0.4f);

  ASSERT_NE(LoadModule(), nullptr);
  std::string text;
  const int hornHandle = Play("Horn", kMenuSfx);
  // Asked for in the menu group, but the record moves the horn to its own group, and it is tracked
  // there.
  EXPECT_EQ(SoundDescribeHandle(hornHandle, text), kVehicleSfx);
  EXPECT_EQ(text, " (custom vol)");
  const int plain = Play("Whistle", kSpecialSfx1);
  EXPECT_EQ(SoundDescribeHandle(plain, text), kSpecialSfx1);
  EXPECT_EQ(text, "");
  EXPECT_EQ(SoundDescribeHandle(plain + 100, text), -1);
}

TEST_F(SoundSystemTest, GroupVolumesRescaleTrackedSoundsWithTheMaster) {
  WriteFile("Data/Logic/VolumeMultipliers.scr", "!MasterMultiplier(f)\nMasterMultiplier(1.0)\n");
  Reinit();
  ASSERT_NE(LoadModule(), nullptr);
  const int menu = Play("Click", kMenuSfx, 0.8f);
  const int vehicle = Play("Horn", kVehicleSfx, 1.0f, true);
  ASSERT_GT(menu, 0);
  ASSERT_GT(vehicle, 0);
  EXPECT_FLOAT_EQ(EngineVolume(menu), 0.4f);  // 0.8 × multiplier 0.5
  EXPECT_EQ(SoundCountTracked(), 2);

  SoundSetGroupVolume(kMaster, 0.5f, false);
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kMaster), 0.5f);
  // 0.8 × multiplier 0.5 × master 0.5 = 0.2; sounds that are already playing follow the master at
  // once.
  EXPECT_FLOAT_EQ(EngineVolume(menu), 0.2f);
  EXPECT_FLOAT_EQ(EngineVolume(vehicle), 0.25f);

  SoundSetGroupVolume(kVehicleSfx, 0.4f, false);
  EXPECT_FLOAT_EQ(EngineVolume(vehicle), 0.1f);  // 1 × 0.4 × 0.5 × master 0.5
  EXPECT_FLOAT_EQ(EngineVolume(menu), 0.2f);     // other groups untouched

  SoundSetVolume(kVehicleSfx, vehicle, 2.0f);
  EXPECT_FLOAT_EQ(SoundFindTracked(kVehicleSfx, vehicle)->baseVolume, 2.0f);
  // The new base volume passes through the same factors: 2 × 0.4 × 0.5 × master 0.5 = 0.2.
  EXPECT_FLOAT_EQ(EngineVolume(vehicle), 0.2f);

  SoundSetGroupVolume(kInGameMusic, 0.3f, false);
  // Music has one engine volume of its own, which gets the group's value without the master's 0.5.
  EXPECT_FLOAT_EQ(engine::Sound().GetMusicVolume(), 0.3f);
  SoundSetGroupVolume(kChat, 0.1f, false);
  // Chat is stored 20 times larger than it was given: 0.1 × 20 = 2.0.
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kChat), 2.0f);
  EXPECT_FLOAT_EQ(engine::Sound().GetVoiceChatVolume(), 2.0f);

  SoundSetGroupPitch(kVehicleSfx, 12.0f);
  // Group pitch is limited to 10, and the checks below build on that limit: 10 × 0.5 = 5, then 10
  // × 0.25 = 2.5.
  EXPECT_FLOAT_EQ(SoundGetGroupPitch(kVehicleSfx), 10.0f);
  SoundSetPitch(kVehicleSfx, vehicle, 0.5f);
  EXPECT_FLOAT_EQ(engine::Sound().GetPitch(vehicle), 5.0f);
  SoundSetFrequencyFactor(kVehicleSfx, vehicle, 0.25f);
  EXPECT_FLOAT_EQ(SoundFindTracked(kVehicleSfx, vehicle)->pitchFactor, 0.25f);
  EXPECT_FLOAT_EQ(engine::Sound().GetPitch(vehicle), 2.5f);
  // Tracked in another group only: left alone.
  SoundSetFrequencyFactor(kMenuSfx, vehicle, 0.75f);
  EXPECT_FLOAT_EQ(engine::Sound().GetPitch(vehicle), 2.5f);
  EXPECT_FLOAT_EQ(SoundFindTracked(kVehicleSfx, vehicle)->pitchFactor, 0.25f);
}

TEST_F(SoundSystemTest, EndedSoundsAreForgottenOnceASecondOfLevelTime) {
  ASSERT_NE(LoadModule(), nullptr);
  const int shot = Play("Shot", kMenuSfx);     // ends after the engine's 2 s
  const int loop = Play("Wind", kEnvironmentSfx, 1.0f, true);
  ASSERT_GT(shot, 0);
  ASSERT_GT(loop, 0);
  EXPECT_EQ(SoundCountTracked(), 2);
  engine::FrameLoop().SetStep(0.1);
  // 25 frames of 0.1 s make 2.5 s, so the shot has ended after 2 s and a sweep has come by since.
  RunFrames(25);
  EXPECT_EQ(SoundCountTracked(), 1);
  EXPECT_EQ(SoundFindTracked(kMenuSfx, shot), nullptr);
  EXPECT_NE(SoundFindTracked(kEnvironmentSfx, loop), nullptr);

  module->StopSound(loop, 0.0f);
  // 1.2 s is longer than the one-second interval, so at least one sweep falls within it and finds
  // the stopped loop.
  RunFrames(12);
  EXPECT_EQ(SoundCountTracked(), 0);
  // Requests on the forgotten handle change nothing.
  SoundSetVolume(kEnvironmentSfx, loop, 1.0f);
  EXPECT_EQ(SoundFindTracked(kEnvironmentSfx, loop), nullptr);
}

TEST_F(SoundSystemTest, WavesPlayOnTheCurrentAudioFXAndAreTracked) {
  SoundSetGroupVolume(kSpecialSfx1, 0.5f, false);
  SoundSetGroupPitch(kSpecialSfx1, 2.0f);
  // No level is loaded in this test; waves start without one and still take their group's volume
  // and pitch.
  const int wave = SoundPlayWave2D("Thunder", true, 0.0f, 0.9f, 1.0f, 0, kSpecialSfx1);
  ASSERT_GT(wave, 0);
  EXPECT_EQ(engine::Sound().GetStart(wave)->kind, engine::sound::StartKind::kWave2D);
  EXPECT_FLOAT_EQ(EngineVolume(wave), 0.25f);  // base 1 × multiplier 0.5 × group 0.5
  EXPECT_FLOAT_EQ(engine::Sound().GetPitch(wave), 2.0f);
  ASSERT_NE(SoundFindTracked(kSpecialSfx1, wave), nullptr);
  // The tracked base stays free of the group factors, so later group changes can rescale from it
  // without adding up.
  EXPECT_FLOAT_EQ(SoundFindTracked(kSpecialSfx1, wave)->baseVolume, 1.0f);

  const int birds = SoundPlayEnvironment2D("Birds");
  ASSERT_GT(birds, 0);
  EXPECT_FALSE(engine::Sound().GetStart(birds)->loop);
  EXPECT_FLOAT_EQ(EngineVolume(birds), 1.0f);  // base 2 × multiplier 0.5
  EXPECT_FLOAT_EQ(SoundFindTracked(kEnvironmentSfx, birds)->baseVolume, 2.0f);
}

TEST_F(SoundSystemTest, FadeReachesItsTargetAndClearsItself) {
  ASSERT_NE(LoadModule(), nullptr);
  engine::FrameLoop().SetStep(0.1);
  SoundFadeGroup(kVehicleSfx, 2.0f, 0.0f);
  // Ten frames of 0.1 s are half of the 2 s fade, so the volume stands halfway between 1 and 0.
  // The steps add up in floating point, hence the tolerance.
  RunFrames(10);
  EXPECT_NEAR(SoundGetGroupVolume(kVehicleSfx), 0.5f, 1e-4f);
  RunFrames(10);
  EXPECT_NEAR(SoundGetGroupVolume(kVehicleSfx), 0.0f, 1e-4f);
  // Two spare frames make up for rounding in the summed steps; after them the target is met and
  // the fade has ended.
  RunFrames(2);
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kVehicleSfx), 0.0f);
  EXPECT_FALSE(SoundIsFading());

  // Without an owning level nothing is stepped.
  SoundSetOwningLevel(nullptr);
  SoundFadeInRaceGroups();
  RunFrames(3);
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kVehicleSfx), 0.0f);
  SoundSetOwningLevel(module);
  RunFrames(3);
  // The fade heads for the volume from the settings: the default level 39 times 0.025 is 0.975.
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kVehicleSfx), 39 * 0.025f);
  EXPECT_FALSE(SoundIsFading());
}

// Muting does not store the old group volumes. Restoring works them out again from the settings
// levels: 20 × 0.025 = 0.5 for vehicles and 39 × 0.025 for the engine group.
TEST_F(SoundSystemTest, GameplayMuteSilencesGroupsFourToNineOnly) {
  SoundSetSettingsVolume(kVehicleSfx, 20);
  SoundMuteGameplayGroups();
  EXPECT_TRUE(SoundIsGameplayMuted());
  for (int group = kEngineSfx; group <= kSpecialSfx3; ++group) EXPECT_FLOAT_EQ(SoundGetGroupVolume(group), 0.0f);
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kMenuSfx), 1.0f);
  SoundRestoreGameplayGroups(false);
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kVehicleSfx), 0.5f);
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kEngineSfx), 39 * 0.025f);
  SoundSetGroupVolume(kVehicleSfx, 0.2f, false);
  SoundRestoreGameplayGroups(false);  // not muted: nothing
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kVehicleSfx), 0.2f);
  // With true the settings levels are applied even though nothing is muted, which overwrites the
  // 0.2.
  SoundRestoreGameplayGroups(true);
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kVehicleSfx), 0.5f);
}

TEST_F(SoundSystemTest, ExclusiveSoundsPlayOneAtATimeFromTheQueue) {
  ASSERT_NE(LoadModule(), nullptr);
  SoundPlayExclusive("First", module, false);
  EXPECT_EQ(SoundGetExclusiveHandle(), 0);  // switch off
  SoundSetExclusiveEnabled(true);
  SoundPlayExclusive("First", module, false);
  const int first = SoundGetExclusiveHandle();
  ASSERT_GT(first, 0);
  SoundPlayExclusive("Second", module, true);
  SoundPlayExclusive("Third", module, true);
  // An update only checks whether the current sound has ended; while it plays, the two waiting
  // names stay in the queue.
  SoundUpdateExclusiveQueue();
  EXPECT_EQ(SoundGetExclusiveHandle(), first);  // still playing
  EXPECT_EQ(SoundGetExclusiveQueueLength(), 2);

  module->StopSound(first, 0.0f);
  // The next sound starts in this call and not in StopSound, so the queue moves on only when it is
  // updated.
  SoundUpdateExclusiveQueue();
  const int second = SoundGetExclusiveHandle();
  // A larger handle shows that a new sound was started.
  ASSERT_GT(second, first);
  EXPECT_EQ(engine::Sound().GetStart(second)->name, "Second");
  EXPECT_NE(SoundFindTracked(kEnvironmentSfx, second), nullptr);

  // Playing without the queue silences the current one.
  SoundPlayExclusive("Urgent", module, false);
  EXPECT_FLOAT_EQ(EngineVolume(second), 0.0f);
  // Switching off forgets the current sound and also drops "Third", which was still waiting.
  SoundSetExclusiveEnabled(false);
  EXPECT_EQ(SoundGetExclusiveHandle(), 0);
  EXPECT_EQ(SoundGetExclusiveQueueLength(), 0);
}

TEST_F(SoundSystemTest, SettingsVolumesReachTheSoundLayerThroughTheHook) {
  ASSERT_NE(g_SettingsAudioHooks.setGroupVolume, nullptr);
  Settings& s = MakeSettings();
  // A settings level is worth 0.025, so 40 is full volume: 20 gives 0.5, 16 gives 0.4 and the
  // in-game music's 10 gives 0.25. Chat's 4 becomes 0.1 and is then multiplied by 20.
  s.m_Volumes = {40, 20, 10, 30, 40, 20, 16, 40, 40, 40, 4, 8};
  s.ApplyVolumes();
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kMaster), 0.5f);  // 1.0 × master multiplier 0.5
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kMenuMusic), 0.5f);
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kEnvironmentSfx), 0.4f);
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(kChat), 2.0f);  // 20 × 0.1, after the master's re-apply
  EXPECT_FLOAT_EQ(engine::Sound().GetMusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(engine::Sound().GetVoiceChatVolume(), 2.0f);
  EXPECT_EQ(SoundGetSettingsVolume(kSpecial), 8);
  EXPECT_EQ(SoundGetSettingsVolume(kVehicleSfx), 20);
}

TEST_F(SoundSystemTest, TheActiveLevelOwnsTheSoundStateUntilItIsDeactivated) {
  Level* first = LoadModule();
  ASSERT_NE(first, nullptr);
  // Loaded without LoadModule, so module keeps pointing to the first level and the test unloads
  // this one itself at the end.
  auto* second = dynamic_cast<Level*>(engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/rorirur_level.lvl"));
  ASSERT_NE(second, nullptr);
  // Levels load active; the test starts from two inactive ones.
  first->Activate(false);
  second->Activate(false);
  // Loading made the first level the owner; clearing that lets the activation below show that it
  // sets the owner.
  SoundSetOwningLevel(nullptr);
  first->Activate(true);
  EXPECT_EQ(SoundGetOwningLevel(), first);
  second->Activate(true);
  EXPECT_EQ(SoundGetOwningLevel(), second);
  first->Activate(false);  // a level that no longer owns the state leaves it alone
  EXPECT_EQ(SoundGetOwningLevel(), second);
  // The current owner leaves, and no other level takes its place; the first one is inactive by
  // now.
  second->Activate(false);
  EXPECT_EQ(SoundGetOwningLevel(), nullptr);
  engine::UnloadLevel(second);
}

}  // namespace
}  // namespace sound_test
