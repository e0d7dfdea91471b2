// The Oval's intro film before its countdown, as the game races the level:
// the film stops the game while it plays, so the field stands exactly where
// it stood, the countdown follows as the film ends, and the race then runs
// to the very same bits whatever the film's length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

constexpr const char* kOvalFile = "Data/Maps/Oval/Oval.exp";
constexpr const char* kFilm = "Film01";
constexpr const char* kFilmLine = "movie(\"Film01\", 3)\n";
constexpr int kFinalCountdown = 3;

class OvalIntroFilmGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  // The bundled Oval with a film of a single frame in place of its three
  // seconds.
  void ShortenTheFilm() {
    std::string level = BundledDataText(kOvalFile);
    const size_t at = level.find(kFilmLine);
    ASSERT_NE(at, std::string::npos);
    level.replace(at, std::strlen(kFilmLine),
                  "movie(\"Film01\", " + std::to_string(engine::FrameLoop().GetStep()) + ")\n");
    ownDataFiles.emplace_back(kOvalFile, level);
  }
  static ILevel* Level() { return CurrentRaceMode() ? CurrentRaceMode()->GetLevel() : nullptr; }
  static bool FilmPlays() { return Level() && Level()->GetPlayingMovie() == kFilm; }
  // The bits of every racer's position, in racer order.
  static std::vector<uint32_t> FieldBits() {
    std::vector<uint32_t> bits;
    for (IRaceModeRacer* racer : CurrentRaceMode()->GetRacers()) {
      IControlObject* body = racer->GetRacerBody();
      if (!body) continue;
      const vec3 p = body->GetWorldPosition();
      for (float x : {p.x, p.y, p.z}) {
        uint32_t b;
        std::memcpy(&b, &x, sizeof b);
        bits.push_back(b);
      }
    }
    return bits;
  }
  // Every racer's finish time and place, as bits, after the whole race.
  std::vector<uint32_t> RaceBits(GameModeKelvo* mode) {
    RunToStart(mode);
    RunRace(mode, 200.0f);
    std::vector<uint32_t> bits;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      const float time = racer->GetFinishTime();
      uint32_t b;
      std::memcpy(&b, &time, sizeof b);
      bits.push_back(b);
      bits.push_back(static_cast<uint32_t>(racer->GetPlace()));
    }
    return bits;
  }
};

TEST_F(OvalIntroFilmGameTest, TheFilmHoldsTheFieldStillAndTheCountdownStartsAsItEnds) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  for (int i = 0; i < 600 && !FilmPlays(); ++i) Frames(1);
  ASSERT_TRUE(FilmPlays()) << "the start trigger plays the film";
  EXPECT_TRUE(engine::FrameLoop().IsLogicHeld());
  EXPECT_LT(mode->GetRaceState(), kFinalCountdown) << "the film comes before the countdown";
  ASSERT_FALSE(mode->GetRacers().empty());

  const double clock = engine::Tools().GetTime();
  const std::vector<uint32_t> field = FieldBits();
  const uint64_t frames = engine::FrameLoop().GetFrameCount();
  Frames(60);
  EXPECT_TRUE(FilmPlays());
  EXPECT_EQ(engine::Tools().GetTime(), clock) << "the game's clock stands while the film plays";
  EXPECT_EQ(FieldBits(), field) << "and the field stands exactly as it stood";
  EXPECT_LT(mode->GetRaceState(), kFinalCountdown);

  int filmFrames = 60;
  while (filmFrames < 600 && FilmPlays()) {
    EXPECT_LT(mode->GetRaceState(), kFinalCountdown) << "frame " << filmFrames << " of the film";
    Frames(1);
    ++filmFrames;
  }
  EXPECT_FALSE(FilmPlays());
  const auto filmSteps = static_cast<uint64_t>(std::lround(3.0 / engine::FrameLoop().GetStep()));
  EXPECT_EQ(engine::FrameLoop().GetFrameCount() - frames, filmSteps)
      << "three seconds of film, one step a frame";
  EXPECT_FALSE(engine::FrameLoop().IsLogicHeld());
  EXPECT_EQ(engine::Tools().GetTime(), clock) << "the film's last frame ends the frame it stopped";
  // The level script's countdown follows the film at once: the start comes
  // the countdown's length after the film's end.
  Frames(1);
  EXPECT_GT(engine::Tools().GetTime(), clock) << "and the game goes on";
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  EXPECT_NEAR(engine::Tools().GetTime() - clock, test_support::kOvalStartSeconds,
              3.0 * engine::FrameLoop().GetStep());
}

// The film's frames are held frames: three seconds of them or one, the race
// that follows ends to the same bits. (The countdown follows the film in
// the film's last frame, whose race update ran before the film began, so a
// level without a film counts down a frame sooner.)
TEST_F(OvalIntroFilmGameTest, TheRaceEndsToTheSameBitsWhateverTheFilmsLength) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  bool played = false;
  for (int i = 0; i < 600 && !played; ++i) {
    played = FilmPlays();
    Frames(1);
  }
  EXPECT_TRUE(played) << "the bundled Oval opens with its film";
  const std::vector<uint32_t> with = RaceBits(mode);
  ASSERT_FALSE(with.empty());
  TearDown();
  SetUp();
  ShortenTheFilm();
  mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  int filmFrames = 0;
  for (int i = 0; i < 600 && !played; ++i) {
    played = FilmPlays();
    Frames(1);
  }
  while (filmFrames < 600 && FilmPlays()) {
    Frames(1);
    ++filmFrames;
  }
  EXPECT_LE(filmFrames, 2) << "the short film is over at once";
  EXPECT_EQ(RaceBits(mode), with) << "every finish time and place";
}

}  // namespace
}  // namespace ai_test
