#pragma once
// Music and ambience pick their tracks and sounds from a random stream of
// their own: whatever they draw, and whenever the music reseeds, the race's
// one shared stream (AI riders, saved and replayed races) goes on untouched.
// Scenery by the track (crowds, trees, crates) draws on such a stream too, so
// placing it never changes a race.

#include <cstdint>
#include <utility>

#include "foundation/Random.h"

class SoundRandomStream {
 public:
  SoundRandomStream() : m_State(rnd::GetState()) {}

  // Runs the draws of `draw` (RandomSeed, RandomInt, ...) on this stream.
  template <class Draw>
  auto Run(Draw&& draw) {
    const uint64_t shared = rnd::GetState();
    rnd::SetState(m_State);
    struct Restore {
      uint64_t& own;
      uint64_t shared;
      ~Restore() {
        own = rnd::GetState();
        rnd::SetState(shared);
      }
    } restore{m_State, shared};
    return std::forward<Draw>(draw)();
  }

 private:
  uint64_t m_State;
};
