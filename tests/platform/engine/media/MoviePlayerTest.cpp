/*
 * Drives the movie player by the engine clock instead of real time. A test starts a movie,
 * advances the clock and calls Update, which is where the end is noticed and the callback runs.
 * Each test counts callbacks in a shared member to tell a natural end from a stop or a failed
 * start.
 */
#include "platform/engine/media/movie_player.h"

#include <gtest/gtest.h>

#include "tests/platform/engine/ScratchWriteDir.h"
#include "platform/engine/services/tools.h"

namespace {

using engine_test::ScratchWriteDirTest;

class MoviePlayerTest : public ScratchWriteDirTest {
 protected:
  // The base SetUp must run first, because it prepares the scratch folder this file is written
  // into.
  void SetUp() override {
    ScratchWriteDirTest::SetUp();
    WriteBytes(writeDir_ / "Movies" / "Logos.wmv", "movie");
  }
  CMoviePlayer player;
  int ended = 0;
};

TEST_F(MoviePlayerTest, MissingFileIsNoMovieAndNeverEnds) {
  EXPECT_EQ(player.Play("out/Movies/Missing.wmv", [this] { ++ended; }, false), CMoviePlayer::Result::kNoMovie);
  EXPECT_EQ(player.Play("", [this] { ++ended; }, false), CMoviePlayer::Result::kNoMovie);
  EXPECT_FALSE(player.IsPlaying());
  engine::Tools().AdvanceTime(100.0f);
  player.Update();
  EXPECT_EQ(ended, 0);
}

TEST_F(MoviePlayerTest, AMoviePlaysItsLengthOfEngineTimeThenEndsOnce) {
  // Differs from the written file in case and slashes, yet finds it.
  ASSERT_EQ(player.Play("OUT\\movies\\logos.WMV", [this] { ++ended; }, false), CMoviePlayer::Result::kPlaying);
  engine::Tools().AdvanceTime(static_cast<float>(player.GetLength()) - 0.5f);
  player.Update();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(ended, 0);
  engine::Tools().AdvanceTime(0.5f);
  // The clock now stands exactly at the movie's length, which is enough to end it. The second
  // Update must not call back again.
  player.Update();
  player.Update();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(ended, 1);
}

TEST_F(MoviePlayerTest, LoopsPlayUntilStoppedAndStoppingSkipsTheEndCallback) {
  ASSERT_EQ(player.Play("out/Movies/Logos.wmv", [this] { ++ended; }, true), CMoviePlayer::Result::kPlaying);
  // Three full lengths plus one second leaves the loop one second into its fourth round.
  engine::Tools().AdvanceTime(static_cast<float>(player.GetLength() * 3 + 1));
  player.Update();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.GetPosition(), 1.0, 1e-3);
  player.Stop();
  player.Update();
  EXPECT_EQ(ended, 0);

  // An end callback may start the next movie on the same player.
  ASSERT_EQ(player.Play("out/Movies/Logos.wmv",
                        [this] {
                          ++ended;
                          player.Play("out/Movies/Logos.wmv", [this] { ended += 10; }, false);
                        },
                        false),
            CMoviePlayer::Result::kPlaying);
  engine::Tools().AdvanceTime(static_cast<float>(player.GetLength()));
  player.Update();
  // The new movie's callback would add 10, so a count of 1 shows it started without ending in the
  // same Update.
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(player.IsPlaying());
}

}  // namespace
