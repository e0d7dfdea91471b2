#pragma once
// The C runtime's rand()/srand() pair as the game relies on it: a 32-bit
// linear congruential stream handing out 15-bit values. Animation and voice
// choices draw from it, everything else from the 48-bit stream of Random.h.
// The level seeds it when it starts, so two runs of a level choose alike.
// One stream for the whole game library; main thread only.

#include <cstdint>

inline constexpr int32_t kRuntimeRandMax = 32767;
// What a level start seeds with; also the state before any seeding.
inline constexpr uint32_t kRuntimeRandStartSeed = 1;

void RuntimeSRand(uint32_t seed);
// One stream of the same kind kept by its owner, for draws that must not
// depend on who else drew from the shared one in between.
struct RuntimeRandStream {
  uint32_t state = kRuntimeRandStartSeed;
  // 0 .. kRuntimeRandMax.
  int32_t Next();
};

// Where the stream stands; seeding with it goes on from there, as a saved
// game does.
uint32_t RuntimeRandState();
// 0 .. kRuntimeRandMax.
int32_t RuntimeRand();
