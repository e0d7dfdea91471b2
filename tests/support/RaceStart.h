#pragma once
// Where a booted race starts, for every test that goes on from there. The
// bundled Oval's level script starts the countdown once its intro film has
// ended; the countdown's "GO" starts the race, and the script's own start
// follows after a hold past it for a HUD without a countdown. A test that
// counts from the start steps there through this header, so a move of the
// start is a change here and nowhere else.

#include <functional>

#include "race/GameModes/GameModeKelvo.h"

namespace test_support {

// Game seconds from the Oval's final countdown to its race's start, the
// countdown's "GO".
constexpr double kOvalCountdownSeconds = 7.0;

// Game seconds from the Oval's intro film to its race's start (the film's
// held frames stop the clock): the tutorial's fade before the final
// countdown, then the countdown.
constexpr double kOvalStartSeconds = 0.32 + kOvalCountdownSeconds;

// Game seconds the Oval's intro film lasts; its frames hold the clock.
constexpr double kOvalFilmSeconds = 3.0;

// No booted level takes longer to start than this many frames: the intro
// film's held frames, the countdown and the script's fallback hold, at the
// slowest step the tests use, with room to spare.
constexpr int kRaceStartFrameLimit = 60 * 40;

// Steps `frames(1)` until `mode`'s race runs or `limit` frames have passed;
// answers the frames stepped.
inline int RunUntilRacing(const GameModeKelvo& mode, const std::function<void(int)>& frames,
                          int limit = kRaceStartFrameLimit) {
  int stepped = 0;
  for (; stepped < limit && !mode.IsRacing(); ++stepped) frames(1);
  return stepped;
}

}  // namespace test_support
