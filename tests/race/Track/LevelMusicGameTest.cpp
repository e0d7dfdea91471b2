// Level music placed in the bundled Oval of the booted race game: loops and
// durations, the hand-over to a music asked to start while another plays,
// the fade to nothing, and the adaptive music's bars with pieces of our own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/World/Sounds/AdaptiveMusicSystem.h"
#include "games/RoriRUR/Game/World/Sounds/Music.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace kelvo_test {
namespace {

// Music objects are written into the level text, started on the booted Oval and followed through
// level time, with the sound layer's log telling which files were played. One music is current at
// a time: a second one is queued behind it and takes over when the first has faded out or stops.
// The last test leaves the placed music aside and drives an adaptive music system by hand, with
// pieces that write what they are told into a shared log.
std::string MusicObject(const char* name, const char* file, int loops, float fade) {
  return std::string("object(\"Music\", \"") + name + "\") {\n  text(\"sMusic\", \"" + file + "\")\n  int(\"nLoops\", " +
         std::to_string(loops) + ")\n  float(\"fFadeOutTime\", " + std::to_string(fade) + ")\n}\n";
}

class LevelMusicGameTest : public track_test::OvalZoneFixture {
 protected:
  // The sound layer is told that two.wav lasts 2 s, which the loop counts and times of the first
  // test rest on. Calm and CalmAgain name the same file in two different objects, so that a
  // request for a file already playing can be told from a request for a new one.
  GameModeKelvo* Boot() {
    engine::Sound().SetSoundLength("Music/two.wav", 2.0);
    return BootOvalWith(MusicObject("Once", "Music/two.wav", 0, 1.0f) + MusicObject("Thrice", "Music/two.wav", 3, 1.0f) +
                        MusicObject("Endless", "Music/two.wav", -1, 1.0f) +
                        MusicObject("Calm", "Music/calm.wav", -1, 3.0f) +
                        MusicObject("Chase", "Music/chase.wav", -1, 1.0f) +
                        MusicObject("CalmAgain", "Music/calm.wav", 1, 1.0f));
  }
  // Runs whole frames until the level clock has reached the time, so it may end up to a frame
  // late. Checks near a deadline therefore keep a margin on both sides of it.
  void Seconds(double seconds) {
    const double until = Module()->GetLevelTime() + seconds;
    while (Module()->GetLevelTime() < until) Frames(1);
  }
  // Counts the play lines logged since the last ClearLog. The spaces around the name make it match
  // as a whole: "Music/duel.wav" is not found in a line that plays "Data/Music/duel.wav".
  static size_t WavesOf(const char* file) {
    const std::vector<std::string>& log = engine::Sound().GetLog();
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.rfind("PlayWave2D ", 0) == 0 && line.find(std::string(" ") + file + " ") != std::string::npos;
    }));
  }
  // Plays one music by itself from a silent start.
  static void StopAll() {
    // StopNow leaves no fade running into the next case, and the log is cleared after it so that
    // the next count starts from zero.
    if (Music* current = CurrentMusic()) current->StopNow();
    engine::Sound().ClearLog();
  }
};

// With a 2 s file, Thrice starts waves at 0, 2 and 4 s, begins its 1 s fade at 6 s and is silent
// well before 11 s. Endless starts them at 0, 2, 4, 6, 8 and 10 s, which makes six. Once plays a
// single wave and, with nLoops 0, never starts a fade, so it still counts as playing.
TEST_F(LevelMusicGameTest, LoopsPlayTheFileThatOftenAndNoneOrNegativeLoopsNeverFadeByThemselves) {
  ASSERT_NE(Boot(), nullptr);
  struct Case {
    const char* name;
    size_t wavesBy11s;
    bool fadingAt6s;
    bool playingAt11s;
  };
  for (const Case& c : {Case{"Once", 1, false, true}, Case{"Thrice", 3, true, false}, Case{"Endless", 6, false, true}}) {
    StopAll();
    auto* music = Named<Music>(c.name);
    ASSERT_NE(music, nullptr) << c.name;
    music->Start();
    ASSERT_EQ(CurrentMusic(), music) << c.name;
    // Just past 6 s, Thrice has begun its fade of 1 s but cannot have finished it.
    Seconds(6.05);
    EXPECT_EQ(music->IsFading(), c.fadingAt6s) << c.name;
    Seconds(5.0);
    EXPECT_EQ(WavesOf("Music/two.wav"), c.wavesBy11s) << c.name;
    EXPECT_EQ(music->IsPlaying(), c.playingAt11s) << c.name << ": the handle is held until it is stopped";
  }
}

TEST_F(LevelMusicGameTest, ASecondMusicWaitsForTheFirstsFadeAndTheSameFileChangesNothing) {
  ASSERT_NE(Boot(), nullptr);
  auto* calm = Named<Music>("Calm");
  auto* chase = Named<Music>("Chase");
  auto* again = Named<Music>("CalmAgain");
  ASSERT_TRUE(calm && chase && again);
  calm->Start();
  // CalmAgain is another object with another loop count. What counts is the file, so it is neither
  // queued nor started, and Calm plays on without a fade.
  again->Start();
  EXPECT_EQ(calm->GetNextMusic(), nullptr) << "the same file plays already";
  EXPECT_FALSE(calm->IsFading());
  EXPECT_FALSE(again->IsPlaying());

  chase->Start();
  EXPECT_EQ(calm->GetNextMusic(), chase);
  EXPECT_TRUE(calm->IsFading());
  EXPECT_FALSE(chase->IsPlaying());
  chase->Start();
  EXPECT_EQ(WavesOf("Music/chase.wav"), 0u) << "asking again while it waits changes nothing";
  // 2.9 s and then 0.2 s more enclose the end of Calm's own 3 s fade. The fade time is that of the
  // music going out; Chase's 1 s plays no part.
  Seconds(2.9);
  EXPECT_EQ(CurrentMusic(), calm) << "three seconds of fade";
  Seconds(0.2);
  EXPECT_EQ(CurrentMusic(), chase);
  EXPECT_FALSE(calm->IsPlaying());
  EXPECT_EQ(WavesOf("Music/chase.wav"), 1u);

  // A fade of no time stops at once and hands over to the music queued.
  calm->Start();
  ASSERT_EQ(chase->GetNextMusic(), calm);
  // No frame runs between this call and the checks, so the stop and the start of the queued music
  // both happen inside FadeOut.
  chase->FadeOut(0.0f);
  EXPECT_FALSE(chase->IsPlaying());
  EXPECT_EQ(CurrentMusic(), calm);
  EXPECT_TRUE(calm->IsPlaying());
}

TEST_F(LevelMusicGameTest, AFadeStartsFromWhereTheMusicStandsAfterAMenuTurnedItDown) {
  ASSERT_NE(Boot(), nullptr);
  auto* calm = Named<Music>("Calm");
  ASSERT_NE(calm, nullptr);
  calm->Start();
  const int wave = calm->GetWaveHandle();
  // The volumes below are compared as fractions of this one, which would prove nothing if it were
  // zero.
  const float full = engine::Sound().GetVolume(wave);
  ASSERT_GT(full, 0.0f);
  // The menu turns the music down itself, then asks it to stop over 2 s.
  calm->ApplyMusicVolume(0.25f);
  EXPECT_NEAR(engine::Sound().GetVolume(wave), 0.25f * full, 1e-5f);
  // Replaces the 3 s from the level file. After 1 of 2 s the volume is 0.25 * (1 - 1/2) = 0.125 of
  // full; over 3 s it would still be about 0.167, outside the tolerance.
  calm->SetMusicFadeTime(2.0f);
  calm->StopMusic();
  Seconds(1.0);
  EXPECT_NEAR(engine::Sound().GetVolume(wave), 0.125f * full, 0.01f * full) << "half way down from a quarter";
  Seconds(1.1);
  EXPECT_FALSE(calm->IsPlaying()) << "the fade the caller asked for, not the music's own three seconds";
}

TEST_F(LevelMusicGameTest, ALocalisedNamePlaysTheTextsFileAndListsItForThePrecache) {
  ASSERT_NE(Boot(), nullptr);
  auto* calm = Named<Music>("Calm");
  ASSERT_NE(calm, nullptr);
  struct Case {
    const char* music;
    const char* played;
  };
  // The entry is stored without the ampersands that mark a localised name in sMusic.
  g_pTools->SetTextEntry("Music_Duel", L"Data/Music/duel.wav", 0);
  for (const Case& c : {Case{"Music/calm.wav", "Music/calm.wav"}, Case{"&Music_Duel&", "Data/Music/duel.wav"},
                        Case{"&Music_Unknown&", ""}, Case{"&", "&"}}) {
    calm->sMusic = qrv::string(c.music);
    EXPECT_EQ(std::string(calm->GetMusicName().c_str()), c.played) << c.music;
    qrv::vector<qrv::string> resources;
    calm->GetResourcesUsed(resources);
    if (*c.played) {
      ASSERT_EQ(resources.size(), 1u) << c.music;
      EXPECT_EQ(std::string(resources[0].c_str()), std::string(c.played) + ";type=music");
    } else {
      EXPECT_TRUE(resources.empty()) << c.music << ": no text, no file";
    }
  }
  calm->sMusic = qrv::string("&Music_Duel&");
  // Starting resolves the name as well: the log holds the file from the text, not the marked name.
  calm->Start();
  EXPECT_EQ(WavesOf("Data/Music/duel.wav"), 1u);
}

// A piece of the adaptive music, as the world's pieces answer it.
class PieceDouble : public IAdaptiveMusicPiece {
 public:
  PieceDouble(int style, std::vector<std::string>& log, const char* name) : m_Style(style), m_Log(log), m_Name(name) {}
  int GetMusicStyle() const override { return m_Style; }
  void SetMusicSystem(AdaptiveMusicSystem* system) override { m_System = system; }
  // to_string writes six decimals, hence the "0.000000" in the expected log.
  void PlayPiece(float fadeIn) override { m_Log.push_back(m_Name + " plays over " + std::to_string(fadeIn)); }
  void FadeOutPiece(float time) override { m_Log.push_back(m_Name + " fades over " + std::to_string(time)); }
  void CancelLoopEvents() override { m_Log.push_back(m_Name + " forgets its loops"); }
  AdaptiveMusicSystem* m_System = nullptr;

 private:
  int m_Style;
  // Shared by the pieces of a test, so that the order of calls between different pieces can be
  // checked too. The vector must outlive them.
  std::vector<std::string>& m_Log;
  std::string m_Name;
};

TEST_F(LevelMusicGameTest, TwoStyleRequestsInOneBarAreCarriedOutOnePerBarOldestFirst) {
  ASSERT_NE(Boot(), nullptr);
  std::vector<std::string> log;
  PieceDouble calm(1, log, "calm"), tense(2, log, "tense"), fight(3, log, "fight");
  AdaptiveMusicSystem system;
  // This system belongs to the test, which calls Update itself after moving the level clock. The
  // module's frames are used here for time alone.
  system.Init(Module(), static_cast<float>(Module()->GetLevelTime()));
  EXPECT_EQ(system.GetPieceCount(), 0u) << "the Oval places no pieces";
  for (PieceDouble* piece : {&calm, &tense, &fight}) system.AddPiece(piece);
  EXPECT_EQ(calm.m_System, &system);

  system.PushStyleEvent(1);
  system.Update();
  EXPECT_EQ(system.GetCurrentPiece(), &calm) << "nothing plays: the first style starts at once";
  const float bar = system.GetNextBarTime();
  EXPECT_FLOAT_EQ(bar, static_cast<float>(Module()->GetLevelTime()) + AdaptiveMusicSystem::kBarSeconds);

  Seconds(1.0);
  system.PushStyleEvent(3);
  // Both requests fall into the same bar. Style 3 gets the coming bar line and style 2 the one
  // after it, so they are spread over two bars and neither replaces the other.
  system.PushStyleEvent(2);
  system.Update();
  ASSERT_EQ(system.GetRequests().size(), 2u);
  EXPECT_EQ(system.GetRequests().front().style, 3);
  EXPECT_FLOAT_EQ(system.GetRequests().front().time, bar);
  EXPECT_FLOAT_EQ(system.GetRequests().back().time, bar + AdaptiveMusicSystem::kBarSeconds);
  // Calm is checked before the frame is run, so it must hold up to the last frame before the bar.
  // The frame that reaches the bar is followed by an Update, which makes the change, and the loop
  // ends.
  while (Module()->GetLevelTime() < bar) {
    EXPECT_EQ(system.GetCurrentPiece(), &calm);
    Frames(1);
    system.Update();
  }
  EXPECT_EQ(system.GetCurrentPiece(), &fight) << "the oldest at the first bar";
  EXPECT_EQ(system.GetRequests().size(), 1u);
  Seconds(AdaptiveMusicSystem::kBarSeconds);
  system.Update();
  EXPECT_EQ(system.GetCurrentPiece(), &tense) << "the next at the bar after";
  // At a change the new piece is started first, then the old one fades and drops its loop events.
  // The first piece had nothing before it, so it logs a single line.
  EXPECT_EQ(log, (std::vector<std::string>{"calm plays over 0.000000", "fight plays over 0.000000",
                                           "calm fades over 0.000000", "calm forgets its loops",
                                           "tense plays over 0.000000", "fight fades over 0.000000",
                                           "fight forgets its loops"}));
  system.PushStyleEvent(9);
  system.Update();
  // Two bars give the request time to fall due, so Tense staying current is not merely a matter of
  // waiting.
  Seconds(2 * AdaptiveMusicSystem::kBarSeconds);
  system.Update();
  system.Update();
  EXPECT_EQ(system.GetCurrentPiece(), &tense) << "a style outside 1..5 is 0, which no piece has";
}

}  // namespace
}  // namespace kelvo_test
