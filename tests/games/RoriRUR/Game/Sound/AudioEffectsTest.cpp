/*
 * Follows sound effects from the AudioFXSet functions and the AudioFXBeing instances down to the
 * calls that reach the engine. A setter works on the engine at once and also records its value in
 * the current instance while that is enabled; values set on an instance directly go out with the
 * next SoundSystemUpdate. A test level stands at the far end, collecting filter calls and adding
 * an acoustic room, while the engine's own log shows how many volume and effect calls were made.
 * The instances and the sound state are global, so SetUp brings them to a known state before the
 * log is cleared.
 */
#include "games/RoriRUR/Game/Sound/AudioEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Sound/AudioFXBeing.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/media/sound_layer.h"

namespace rorirur_test {

// A level module with channel filters and one acoustic room, a cave around
// the origin, that adds a reverb of its own to channel 0.
class AudioTestLevel : public Level, public IAudioLevelServices {
 public:
  static CRTTIGameScript<AudioTestLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  struct Filter {
    int channel;
    bool on;
    float cutoff;
  };
  // Calls are kept in order and not merged, so a test can see both the latest state of a channel
  // and the number of calls made.
  void SetChannelLowPassFilter(int channel, bool on, float cutoffHz, float, float) override {
    filters.push_back({channel, on, cutoffHz});
  }
  bool AppendAcousticRoomEffects(const vec3& position, AudioEffectChains& chains) override {
    // Beyond 10 units from the origin the chains are left untouched and false is returned. A view
    // at (1, 0, 2) is about 2.24 away and gets the cave.
    if (position.Length() > 10.0f) return false;
    engine::sound::EffectRecord cave;
    cave.kind = AudioChannels::kReverbKind;
    cave.power = 0.7f;
    cave.preset = static_cast<int32_t>(EReverbPreset::Cave);
    chains[0].push_back(cave);
    return true;
  }
  vec3 GetViewPosition() const override { return view; }

  std::vector<Filter> filters;
  // Starts outside the cave, so a test hears the room's reverb only after moving the view.
  vec3 view{100.0f, 0.0f, 0.0f};
};
// Registered under the name that SetUp gives to LoadLevelFromText, with Level as its base class.
CRTTIGameScript<AudioTestLevel> AudioTestLevel::s_RTTI("AudioTestLevel", 0x2F3C7, nullptr, &Level::s_RTTI,
                                                       ILevel::GetNativeClass());

namespace {

class AudioEffectsTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    SoundSystemInit();
    // The instance outlives a single test, and one test below leaves it disabled.
    GetLevelAudioFX()->SetEnabled(true);
    GetLevelAudioFX()->Clear();
    const std::wstring text = L"!object(s, s)\nobject(\"AudioFXBeing\", \"Cave\") {\n}\n";
    audioLevel = dynamic_cast<AudioTestLevel*>(
        engine::LoadLevelFromText("AudioTestLevel", text.c_str(), text.size(), "audio.lvl"));
    ASSERT_NE(audioLevel, nullptr);
    SoundSetOwningLevel(audioLevel);
    // Initialising and loading may log calls of their own; clearing last makes the counts start
    // with the test body.
    engine::Sound().ClearLog();
  }
  void TearDown() override {
    // The sound state points at the level, so it lets go of it before the level is unloaded.
    SoundSetOwningLevel(nullptr);
    SoundClearAll();
    // TearDown also runs after the assertion in SetUp has failed, and the pointer is null then.
    if (audioLevel) engine::UnloadLevel(audioLevel);
    SaveTest::TearDown();
  }
  static int Logged(const std::string& prefix) {
    const auto& log = engine::Sound().GetLog();
    // rfind from position 0 matches only at the start of a line. A prefix without a channel
    // number, such as "ChannelEffects", counts the calls for all channels together.
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
  }
  // Reads the calls from the newest back and returns the last cutoff sent to the channel, negated
  // if the filter was turned off. The call {1, off, 48000} gives -48000, and a channel without a
  // call gives 0.
  float Cutoff(int channel) const {
    for (auto it = audioLevel->filters.rbegin(); it != audioLevel->filters.rend(); ++it) {
      if (it->channel == channel) return it->on ? it->cutoff : -it->cutoff;
    }
    return 0.0f;
  }

  AudioTestLevel* audioLevel = nullptr;
};

TEST_F(AudioEffectsTest, LopassMapsOntoFilterCutoffsWithAFloorForTheMusicChannels) {
  // The cutoff falls in a line from 48000 at 0 to 1000 at 1: an amount of 0.5 gives 48000 - 0.5 ×
  // 47000 = 24500. Amounts above 1 count as 1, and the music channels 2 and 3 stop at 20000.
  const struct {
    float amount;
    float main;
    float music;
  } cases[] = {{0.5f, 24500.0f, 24500.0f}, {1.0f, 1000.0f, 20000.0f}, {3.0f, 1000.0f, 20000.0f}};
  for (const auto& c : cases) {
    // Back to zero first, because 3.0 clamps to the same 1.0 as the case before it and would send
    // nothing as a repeat.
    AudioFXSetLopass(0.0f);
    audioLevel->filters.clear();
    AudioFXSetLopass(c.amount);
    for (int channel : {0, 4, 1}) EXPECT_FLOAT_EQ(Cutoff(channel), c.main) << c.amount << " " << channel;
    for (int channel : {2, 3}) EXPECT_FLOAT_EQ(Cutoff(channel), c.music) << c.amount << " " << channel;
  }
  EXPECT_FLOAT_EQ(GetLevelAudioFX()->GetLopass(), 3.0f);  // the instance keeps what it was given
  audioLevel->filters.clear();
  AudioFXSetLopass(1.0f);  // the clamped value is the last one: nothing sent
  EXPECT_TRUE(audioLevel->filters.empty());
  AudioFXSetLopass(0.0f);
  EXPECT_EQ(audioLevel->filters.size(), 3u);  // off on 0, 4 and 1; 2 and 3 keep theirs
  EXPECT_FLOAT_EQ(Cutoff(1), -48000.0f);

  AudioFXSetChannel1Lopass(0.5f);
  EXPECT_FLOAT_EQ(Cutoff(1), 24500.0f);
  EXPECT_FLOAT_EQ(GetLevelAudioFX()->GetSecondLopass(), 0.5f);
}

TEST_F(AudioEffectsTest, RepeatedValuesCostNoEngineCalls) {
  AudioFXSetMute(0.25f);
  AudioFXSetMute(0.25f);
  EXPECT_EQ(Logged("ChannelVolume 0 "), 1);
  EXPECT_EQ(Logged("ChannelVolume 4 "), 1);
  // Mute is the part taken away: 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(engine::Sound().GetChannelVolume(4), 0.75f);

  // Echo in the level instance, applied by two frames of the sound update.
  engine::FrameLoop().SetStep(0.1);
  // Only the instance changes here, and no engine call is made yet. The next update sends one
  // chain to each of the five channels and marks the instance as applied, which is why the second
  // update sends none.
  GetLevelAudioFX()->SetDefaultEcho();
  SoundSystemUpdate();
  EXPECT_TRUE(GetLevelAudioFX()->IsApplied());
  EXPECT_EQ(Logged("ChannelEffects"), 5);
  SoundSystemUpdate();
  EXPECT_EQ(Logged("ChannelEffects"), 5);
  const auto& chain = engine::Sound().GetChannelEffects(3);
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0].kind, AudioChannels::kEchoKind);
  EXPECT_FLOAT_EQ(chain[0].feedback, 0.3f);
  EXPECT_FLOAT_EQ(chain[0].delay, 0.4f);
  EXPECT_FLOAT_EQ(chain[0].power, 0.5f);

  // Echo off sends the emptied chains once.
  AudioFXSetEcho(false, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(Logged("ChannelEffects"), 10);
  EXPECT_TRUE(engine::Sound().GetChannelEffects(3).empty());
}

TEST_F(AudioEffectsTest, AcousticRoomAddsItsReverbEvenWithReverbOff) {
  audioLevel->view = vec3(1.0f, 0.0f, 2.0f);
  AudioFXSetReverb(false, 0, 0.0f);
  const auto& room = engine::Sound().GetChannelEffects(0);
  ASSERT_EQ(room.size(), 1u);
  EXPECT_EQ(room[0].preset, static_cast<int32_t>(EReverbPreset::Cave));
  // Only channel 0's chain has changed; the other four were empty before and are not sent again.
  EXPECT_EQ(Logged("ChannelEffects"), 1);

  AudioFXSetReverb(true, static_cast<int32_t>(EReverbPreset::Forest), 0.4f);
  ASSERT_EQ(engine::Sound().GetChannelEffects(0).size(), 2u);
  // The requested reverb comes first in the chain and the room's own follows it.
  EXPECT_EQ(engine::Sound().GetChannelEffects(0)[0].preset, 16);
  EXPECT_EQ(engine::Sound().GetChannelEffects(1).size(), 1u);
  // Channel 2 gets no reverb, while 0, 1 and 4 do.
  EXPECT_TRUE(engine::Sound().GetChannelEffects(2).empty());
  EXPECT_EQ(AudioFXGetStoredChain(4).size(), 1u);
}

// Turning the instance off stops the bookkeeping and not the sound: the engine gets volume, echo
// and filter as usual, while the instance still holds the zeros from Clear.
TEST_F(AudioEffectsTest, DisabledLevelInstanceRecordsNothingButTheEngineStillHears) {
  AudioFXBeing* fx = GetLevelAudioFX();
  fx->SetEnabled(false);
  AudioFXSetMute(0.5f);
  AudioFXSetEcho(true, 0.1f, 0.2f, 0.3f);
  AudioFXSetChannel1Lopass(1.0f);
  EXPECT_FLOAT_EQ(engine::Sound().GetChannelVolume(0), 0.5f);
  EXPECT_EQ(engine::Sound().GetChannelEffects(2).size(), 1u);
  EXPECT_FLOAT_EQ(Cutoff(1), 1000.0f);
  EXPECT_FLOAT_EQ(fx->GetMute(), 0.0f);
  EXPECT_FALSE(fx->IsEchoEnabled());
  EXPECT_FLOAT_EQ(fx->GetSecondLopass(), 0.0f);

  // Reset empties every channel's chain in the engine and in the store.
  ResetSoundSystemState();
  EXPECT_TRUE(engine::Sound().GetChannelEffects(2).empty());
  EXPECT_TRUE(AudioFXGetStoredChain(2).empty());
  EXPECT_EQ(Logged("ChannelEffects"), 5 + 12);
}

TEST_F(AudioEffectsTest, VehicleSoundsFadeWithDistanceFromTheView) {
  // View at (100, 0, 0): 5100 away is halfway between 200 and NoSoundDist 10000.
  const int half = SoundPlayVehicle2DAt(audioLevel, "Engine", true, 1.0f, 100.0f, 0.0f, 5100.0f, 0);
  // Past NoSoundDist the sound is still started and returns a handle; it just plays at volume 0.
  const int far = SoundPlayVehicle2DAt(audioLevel, "Engine", true, 1.0f, 100.0f, 0.0f, 20000.0f, 0);
  // The distance factor is (10000 - 5100) / (10000 - 200) = 0.5.
  EXPECT_FLOAT_EQ(engine::Sound().GetVolume(half), 0.25f);  // 0.5 × VehicleSfx multiplier 0.5
  EXPECT_FLOAT_EQ(engine::Sound().GetVolume(far), 0.0f);
  const int point = SoundPlay2DAtPosition(audioLevel, "Engine", vec3(100.0f, 0.0f, 5100.0f), true, 1.0f);
  EXPECT_FLOAT_EQ(engine::Sound().GetVolume(point), 0.25f);
  EXPECT_NE(SoundFindTracked(SoundGroups::kVehicleSfx, point), nullptr);
  // A view at exactly (0, 0, 0) turns distance scaling off, so only the group multiplier of 0.5 is
  // left, even at 20000.
  audioLevel->view = vec3();
  const int origin = SoundPlay2DAtPosition(audioLevel, "Engine", vec3(100.0f, 0.0f, 20000.0f), true, 1.0f);
  EXPECT_FLOAT_EQ(engine::Sound().GetVolume(origin), 0.5f) << "a listener at the origin hears it unscaled";
  const int anywhere = SoundPlayVehicle2DAt(audioLevel, "Engine", true, 1.0f, 100.0f, 0.0f, 20000.0f, 0);
  EXPECT_FLOAT_EQ(engine::Sound().GetVolume(anywhere), 0.5f);
}

TEST_F(AudioEffectsTest, MainMenuSwapsTheCurrentInstance) {
  EXPECT_EQ(GetCurrentAudioFX(), GetLevelAudioFX());
  // Set so that the switch can be seen to clear it; an instance still marked as applied would not
  // be sent by the next update.
  GetMenuAudioFX()->SetApplied(true);
  AudioFXOnMainMenuActivated();
  EXPECT_EQ(GetCurrentAudioFX(), GetMenuAudioFX());
  EXPECT_FALSE(GetMenuAudioFX()->IsApplied());
  AudioFXOnMainMenuDeactivated();
  EXPECT_EQ(GetCurrentAudioFX(), GetLevelAudioFX());
}

TEST_F(AudioEffectsTest, AudioFXBeingComesFromALevelFileAndSurvivesASave) {
  EXPECT_EQ(engine::rtti::FindClassById(AudioFXBeing::kClassId), &AudioFXBeing::s_RTTI);
  EXPECT_EQ(AudioFXBeing::s_RTTI.GetBaseClass(), &GameObject::s_RTTI);
  auto* cave = dynamic_cast<AudioFXBeing*>(audioLevel->GetObjectByName("Cave"));
  ASSERT_NE(cave, nullptr);
  EXPECT_TRUE(cave->IsEnabled());
  EXPECT_FLOAT_EQ(cave->GetMute(), 0.0f);

  cave->SetMute(0.4f);
  cave->SetLopass(0.6f);
  cave->SetSecondLopass(0.2f);
  cave->SetEcho(true, 0.1f, 0.2f, 0.3f);
  cave->SetReverb(true, static_cast<int32_t>(EReverbPreset::Mountains), 0.9f);
  cave->SetApplied(true);

  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  cave->Save(&file);
  ISGChunk* written = file.GetChunk();
  // Created in the same level with default values, so whatever matches "Cave" afterwards was read
  // from the chunk.
  auto* copy = dynamic_cast<AudioFXBeing*>(audioLevel->CreateObject(&AudioFXBeing::s_RTTI, true, "Copy"));
  ASSERT_NE(copy, nullptr);
  {
    FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
    copy->Load(&read);
  }
  EXPECT_FLOAT_EQ(copy->GetMute(), 0.4f);
  EXPECT_FLOAT_EQ(copy->GetLopass(), 0.6f);
  EXPECT_FLOAT_EQ(copy->GetSecondLopass(), 0.2f);
  EXPECT_TRUE(copy->IsEchoEnabled());
  EXPECT_FLOAT_EQ(copy->GetEchoDelay(), 0.2f);
  EXPECT_TRUE(copy->IsReverbEnabled());
  EXPECT_EQ(copy->GetReverbPreset(), 18);
  EXPECT_FLOAT_EQ(copy->GetReverbPower(), 0.9f);
  EXPECT_TRUE(copy->IsApplied());

  // A chunk of another id leaves the instance as it was.
  FileChunk other(engine::savechunks::CreateGrowingRootChunk());
  { FileChunk wrong(SgCreateChunk(&other, 181)); wrong.GetChunk()->WriteBool(false); }
  AudioFXBeing* fresh = dynamic_cast<AudioFXBeing*>(audioLevel->CreateObject(&AudioFXBeing::s_RTTI, true, "Fresh"));
  ASSERT_NE(fresh, nullptr);
  // A value other than the default shows that a load which finds no chunk of its own neither reads
  // foreign data nor resets the instance.
  fresh->SetMute(0.7f);
  ISGChunk* otherChunk = other.GetChunk();
  FileChunk readOther(engine::savechunks::OpenRootChunk(otherChunk->GetSize(), engine::savechunks::GetRootBytes(otherChunk)));
  fresh->Load(&readOther);
  EXPECT_FLOAT_EQ(fresh->GetMute(), 0.7f);
  EXPECT_TRUE(fresh->IsEnabled());

  fresh->Clear();
  EXPECT_FLOAT_EQ(fresh->GetMute(), 0.0f);
  // Clear resets the effect values but leaves the enabled switch as it was.
  EXPECT_TRUE(fresh->IsEnabled());
}

}  // namespace
}  // namespace rorirur_test
