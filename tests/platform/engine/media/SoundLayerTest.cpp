/*
 * Checks the sound layer through its callers: game objects start sounds, the tools service changes
 * them and moves the clock, and the layer is then asked for its state and its call log. A handle
 * is valid while its sound lasts, which is decided by engine time against a default length, a
 * length set by hand or one read from a wave header. Requests are logged as text even when they
 * change nothing, so the log tests compare whole lines. The layer is process-wide, and each test
 * therefore starts and ends with an engine reset.
 */
#include "platform/engine/media/sound_layer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/core/bounded_log.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

namespace {

class SoundOwner : public IGSObject {};

class SoundLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
  // These references are used again after a ResetEngine inside a test, so the reset has to clear
  // the objects in place and not replace them.
  CSoundLayer& sound = engine::Sound();
  CTools& tools = engine::Tools();
};

TEST_F(SoundLayerTest, HandlesLiveWhileTheirSoundsPlayAndEveryRequestIsLogged) {
  SoundOwner owner;
  const int click = owner.PlaySound2D("click.wav", false, 0.8f, 0.0f, 0.0f, 0);
  const int engineLoop = owner.PlayWave2D("engine.wav", true, 0.0f, 1.0f, 1.0f, 0);
  // An empty name starts nothing and leaves no line in the expected log below.
  EXPECT_EQ(owner.PlaySound2D("", false, 1.0f, 0.0f, 0.0f, 0), 0);
  ASSERT_GT(click, 0);
  ASSERT_NE(click, engineLoop);
  ASSERT_NE(sound.GetStart(click), nullptr);
  EXPECT_EQ(sound.GetStart(click)->objectId, owner.GetID());

  tools.SetSoundVolume(click, 0.25f);
  tools.SetSoundPitch(engineLoop, 1.5f);
  EXPECT_FLOAT_EQ(sound.GetVolume(click), 0.25f);
  EXPECT_FLOAT_EQ(sound.GetPitch(engineLoop), 1.5f);

  // Half a second before the default length the click is still valid; the next half second ends
  // it. The loop started at the same moment goes on.
  tools.AdvanceTime(static_cast<float>(sound.GetSoundLength()) - 0.5f);
  EXPECT_TRUE(tools.IsSoundValid(click));
  EXPECT_NEAR(tools.GetSoundPosition(click), sound.GetSoundLength() - 0.5, 1e-4);
  tools.AdvanceTime(0.5f);
  EXPECT_FALSE(tools.IsSoundValid(click));  // ended, forgotten
  EXPECT_TRUE(owner.IsWavePlaying(engineLoop));

  // With a fade of one second the handle keeps playing until that second has passed.
  owner.StopSound(engineLoop, 1.0f);  // fades out
  EXPECT_TRUE(tools.IsSoundPlaying(engineLoop));
  tools.AdvanceTime(1.0f);
  EXPECT_FALSE(tools.IsSoundPlaying(engineLoop));
  tools.SetSoundVolume(engineLoop, 0.9f);  // no longer known: nothing changes
  EXPECT_EQ(sound.CountPlaying(), 0);

  // Numbers are written in their shortest form, so a volume of 1.0 appears as 1. The last entry
  // belongs to a handle that had already ended.
  const std::vector<std::string> expected = {
      "Play2D " + std::to_string(click) + " click.wav object=" + std::to_string(owner.GetID()) + " loop=0 volume=0.8",
      "PlayWave2D " + std::to_string(engineLoop) + " engine.wav object=" + std::to_string(owner.GetID()) +
          " loop=1 volume=1",
      "SetVolume " + std::to_string(click) + " 0.25",
      "SetPitch " + std::to_string(engineLoop) + " 1.5",
      "Stop " + std::to_string(engineLoop) + " 1",
      "SetVolume " + std::to_string(engineLoop) + " 0.9",
  };
  EXPECT_EQ(sound.GetLog(), expected);
}

TEST_F(SoundLayerTest, ChannelsMusicAndVoiceChatAreStored) {
  tools.SetChannelVolume(4, 0.5f);
  // The bad channel changes no volume but still takes the second place in the log.
  tools.SetChannelVolume(12, 0.1f);  // no such channel
  tools.SetMusicVolume(0.3f);
  // Kept as given, not clamped to 1.
  tools.SetVoiceChatVolume(20.0f);
  const engine::sound::EffectRecord chain[2] = {{2, 0.5f, 0, 0.3f, 0.4f}, {1, 1.0f, 8, 0.0f, 0.0f}};
  tools.SetChannelEffects(0, chain, 2);
  tools.SetChannelEffects(1, chain, 1);
  // A null chain of length zero clears the effects set just before.
  tools.SetChannelEffects(1, nullptr, 0);

  EXPECT_FLOAT_EQ(sound.GetChannelVolume(4), 0.5f);
  EXPECT_FLOAT_EQ(sound.GetChannelVolume(0), 1.0f);
  EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(sound.GetVoiceChatVolume(), 20.0f);
  ASSERT_EQ(sound.GetChannelEffects(0).size(), 2u);
  EXPECT_EQ(sound.GetChannelEffects(0)[1].preset, 8);
  EXPECT_TRUE(sound.GetChannelEffects(1).empty());
  // Two channel volumes, music, voice chat and three effect calls make seven lines.
  EXPECT_EQ(sound.GetLog().size(), 7u);
  EXPECT_EQ(sound.GetLog()[1], "ChannelVolume 12 0.1");

  engine::ResetEngine();
  EXPECT_FLOAT_EQ(sound.GetChannelVolume(4), 1.0f);
  EXPECT_TRUE(sound.GetChannelEffects(0).empty());
  EXPECT_TRUE(sound.GetLog().empty());
}

}  // namespace

namespace {

// An engine loop's pitch is set every frame of every race: the log keeps the
// newest calls and stays bounded, however long the game runs.
TEST_F(SoundLayerTest, TheCallLogKeepsTheNewestCallsWithinItsCapacity) {
  SoundOwner owner;
  const int loop = owner.PlayWave2D("engine.wav", true, 0.0f, 1.0f, 1.0f, 0);
  // Over twice the capacity, so the log must shed old lines more than once.
  const size_t calls = CSoundLayer::kLogCapacity * 2 + 7;
  // The remainder keeps the pitch between 1.0 and 1.999 while neighbouring calls still differ, so
  // the last line can be told from the one before.
  for (size_t i = 0; i < calls; ++i) tools.SetSoundPitch(loop, 1.0f + static_cast<float>(i % 1000) / 1000.0f);
  const std::vector<std::string>& log = sound.GetLog();
  EXPECT_LE(log.size(), CSoundLayer::kLogCapacity);
  // Dropping goes by halves, so at least half the capacity remains after a trim.
  EXPECT_GE(log.size(), CSoundLayer::kLogCapacity / 2);
  const float last = 1.0f + static_cast<float>((calls - 1) % 1000) / 1000.0f;
  char expected[64];
  std::snprintf(expected, sizeof(expected), "SetPitch %d %g", loop, static_cast<double>(last));
  EXPECT_EQ(log.back(), expected);
}

// The lines are written when the log is read: reading it while it fills,
// before and after the oldest half goes, gives the lines a log written call
// by call would hold.
TEST_F(SoundLayerTest, TheCallLogReadWhileItFillsHoldsEveryCallsLineInOrder) {
  const size_t capacity = CSoundLayer::kLogCapacity;
  // One and a half capacities plus five carries the log past the point where its oldest half goes.
  const size_t calls = capacity + capacity / 2 + 5;
  // The log already holds the play line, so before call i there have been i + 1 lines. Reading at
  // capacity - 1 therefore meets a full log, and the later points read it after the limit has been
  // passed.
  const std::vector<std::vector<size_t>> readPoints = {
      {}, {3}, {capacity - 1}, {capacity, capacity + 1}, {17, capacity + capacity / 2}};
  for (const std::vector<size_t>& reads : readPoints) {
    engine::ResetEngine();
    SoundOwner owner;
    const int loop = owner.PlayWave2D("engine.wav", true, 0.0f, 1.0f, 1.0f, 0);
    std::vector<std::string> expected = sound.GetLog();
    char line[64];
    for (size_t i = 0; i < calls; ++i) {
      if (std::find(reads.begin(), reads.end(), i) != reads.end()) {
        ASSERT_EQ(sound.GetLog(), expected) << "read after call " << i;
      }
      tools.SetSoundVolume(loop, static_cast<float>(i));
      std::snprintf(line, sizeof(line), "SetVolume %d %g", loop, static_cast<double>(i));
      // The expected list is filled by the same bounded append call by call, so it loses its
      // oldest lines as the log must.
      engine::AppendBounded(expected, std::string(line), capacity);
    }
    EXPECT_EQ(sound.GetLog(), expected) << "read after calls " << ::testing::PrintToString(reads);
  }
}

}  // namespace

namespace {

// Writes the lowest byte first, as wave files store numbers: 600 in four bytes is 58 02 00 00.
void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// A silent 8-bit mono wave of that many data bytes at that byte rate; a
// "LIST" chunk before the data, as editors write them, when asked.
std::string Wave(uint32_t rate, uint32_t dataBytes, bool withList) {
  std::string body = "WAVEfmt ";
  // The format chunk is 16 bytes: plain PCM, one channel, sample rate, byte rate, one byte per
  // sample frame, 8 bits. With one byte per sample the two rates are equal, so rate is written
  // twice.
  PutLE(body, 16, 4);
  PutLE(body, 1, 2);
  PutLE(body, 1, 2);
  PutLE(body, rate, 4);
  PutLE(body, rate, 4);
  PutLE(body, 1, 2);
  PutLE(body, 8, 2);
  if (withList) {
    body += "LIST";
    // The chunk size is 5 and does not count the pad byte. A reader that steps 5 bytes instead of
    // 6 misses the data chunk.
    PutLE(body, 5, 4);
    body += "INFOx";
    body.push_back('\0');  // the pad byte of an odd chunk
  }
  body += "data";
  PutLE(body, dataBytes, 4);
  // 8-bit samples are unsigned, so silence is the middle value 0x80 and not zero.
  body.append(dataBytes, '\x80');
  std::string file = "RIFF";
  // The RIFF size counts what follows this field, starting at WAVE.
  PutLE(file, static_cast<uint32_t>(body.size()), 4);
  return file + body;
}

class SoundLayerFilesTest : public SoundLayerTest {
 protected:
  void SetUp() override {
    SoundLayerTest::SetUp();
    // The process id in the name keeps test processes running side by side out of each other's
    // folder; leftovers under the same name are removed next.
    dir = std::filesystem::temp_directory_path() / ("zx_sound_layer_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true));
  }
  void TearDown() override {
    // The file system is shut down before its folder is deleted, and the engine is reset last, the
    // reverse of SetUp.
    fs::shutdown();
    std::filesystem::remove_all(dir);
    SoundLayerTest::TearDown();
  }
  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it. Binary mode keeps the bytes unchanged.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::filesystem::path dir;
};

TEST_F(SoundLayerFilesTest, AWavesHeaderGivesItsLengthAndEverythingElseTheDefault) {
  // The length is data bytes over byte rate: 600 / 100 gives 6 seconds, and 300 / 200 gives 1.5
  // for the tagged file.
  Write("river.wav", Wave(100, 600, false));
  Write("tagged.wav", Wave(200, 300, true));
  Write("empty.wav", Wave(100, 0, false));
  // The format chunk's contents run from byte 20 to 36, so 30 bytes end in the middle of the byte
  // rate.
  Write("cut.wav", Wave(100, 600, false).substr(0, 30));
  // Holds a valid wave under another extension, and still gets the default length.
  Write("song.ogg", Wave(100, 600, false));
  struct Case {
    const char* name;
    double seconds;
  };
  const double fallback = sound.GetSoundLength();
  for (const Case& c : {Case{"out/river.wav", 6.0}, Case{"OUT\\River.WAV", 6.0}, Case{"out/tagged.wav", 1.5},
                        Case{"out/empty.wav", fallback}, Case{"out/cut.wav", fallback},
                        Case{"out/song.ogg", fallback}, Case{"out/missing.wav", fallback}}) {
    EXPECT_DOUBLE_EQ(sound.GetSoundLength(c.name), c.seconds) << c.name;
  }
  sound.SetSoundLength("out/river.wav", 2.5);
  EXPECT_DOUBLE_EQ(sound.GetSoundLength("out/river.wav"), 2.5) << "a length set wins over the header";

  // Setting zero removes the length set by hand, so the header's six seconds apply again: playing
  // at 5.9, over at 6.1.
  sound.SetSoundLength("out/river.wav", 0.0);
  SoundOwner owner;
  const int river = owner.PlayWave2D("out/river.wav", false, 0.0f, 1.0f, 1.0f, 0);
  tools.AdvanceTime(5.9f);
  EXPECT_TRUE(owner.IsWavePlaying(river)) << "it plays for the six seconds its header gives";
  tools.AdvanceTime(0.2f);
  EXPECT_FALSE(owner.IsWavePlaying(river));
}

TEST_F(SoundLayerTest, AMovedWavePlaysOutTheRestOfItsFileAndAPausedOneKeepsItsPlace) {
  SoundOwner owner;
  sound.SetSoundLength("theme.wav", 10.0);
  const int theme = owner.PlayWave2D("theme.wav", false, 0.0f, 1.0f, 1.0f, 0);
  tools.AdvanceTime(1.0f);
  // Positions are in milliseconds here, while lengths and the clock are in seconds. One more
  // second moves 7000 to 8000.
  owner.SetPlayingWavePos(theme, 7000);
  EXPECT_EQ(owner.GetPlayingWavePos(theme), 7000);
  tools.AdvanceTime(1.0f);
  EXPECT_EQ(owner.GetPlayingWavePos(theme), 8000);

  owner.PauseWave(theme);
  EXPECT_FALSE(owner.IsWavePlaying(theme));
  EXPECT_TRUE(sound.IsKnown(theme)) << "paused, not forgotten";
  // The clock runs far past the ten-second length, but a paused sound neither moves nor ends.
  tools.AdvanceTime(30.0f);
  EXPECT_EQ(owner.GetPlayingWavePos(theme), 8000);
  owner.UnPauseWave(theme);
  EXPECT_TRUE(owner.IsWavePlaying(theme));
  // Paused at 8 of 10 seconds, it has 2 left: still playing after 1.9, ended after 2.1.
  tools.AdvanceTime(1.9f);
  EXPECT_TRUE(owner.IsWavePlaying(theme));
  tools.AdvanceTime(0.2f);
  EXPECT_FALSE(owner.IsWavePlaying(theme)) << "two seconds were left when it paused";

  const int loop = owner.PlayWave2D("theme.wav", true, 0.0f, 1.0f, 1.0f, 0);
  // 25 seconds lies beyond the ten-second file, which must not end a looping sound.
  owner.SetPlayingWavePos(loop, 25000);
  tools.AdvanceTime(100.0f);
  EXPECT_TRUE(owner.IsWavePlaying(loop)) << "a loop never runs out";
  // The theme has ended, so these two calls change nothing. The log gives the position in seconds,
  // which turns 1000 into 1.
  owner.SetPlayingWavePos(theme, 1000);
  owner.UnPauseWave(theme);
  owner.SetSoundMinDistance(loop, 350.0f);
  EXPECT_FLOAT_EQ(sound.GetMinDistance(loop), 350.0f);
  const std::vector<std::string>& log = sound.GetLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetPosition " + std::to_string(theme) + " 1"), 1)
      << "requests on a forgotten handle are still logged";
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetMinDistance " + std::to_string(loop) + " 350"), 1);
}

}  // namespace
