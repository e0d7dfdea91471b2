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
// 0 .. kRuntimeRandMax.
int32_t RuntimeRand();
