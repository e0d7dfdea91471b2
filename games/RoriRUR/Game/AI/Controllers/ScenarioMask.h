#pragma once
// A set of up to 128 scenario numbers. Saves and debug prints see it as
// four 32-bit words: word 2k is the low half of the k-th 64-bit flag word,
// word 2k + 1 its high half.

#include <cstdint>

#include "games/RoriRUR/Game/AI/AISharedRoutines.h"

struct ScenarioMask {
  static constexpr int kSize = 128;
  FlagSet128 flags;

  void Set(int number) {
    if (number >= 0 && number < kSize) flags.words[number / 64] |= uint64_t{1} << (number % 64);
  }
  void Clear(int number) { FlagSet128::Clear(number, flags); }
  bool Test(int number) const { return FlagSet128::Test(number, flags); }
  // The first number at `from` or above, -1 when none.
  int Next(int from) const { return FlagSet128::FindNext(from, flags); }
  bool IsEmpty() const { return flags.words[0] == 0 && flags.words[1] == 0; }
  void SetAll() { flags.words[0] = flags.words[1] = ~uint64_t{0}; }
  void ClearAll() { flags.words[0] = flags.words[1] = 0; }
  void And(const ScenarioMask& other) {
    flags.words[0] &= other.flags.words[0];
    flags.words[1] &= other.flags.words[1];
  }
  uint32_t Word(int index) const {
    const uint64_t pair = flags.words[(index / 2) & 1];
    return static_cast<uint32_t>(index % 2 ? pair >> 32 : pair);
  }
};
