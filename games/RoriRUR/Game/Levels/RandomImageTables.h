#pragma once
// What the level's random images share: each image's jitter state under its
// owning control, and each texture's recently shown frames, so that images
// drawing one texture avoid repeating each other. Kept by object id, never by
// address: an image or owner deleted since only leaves a stale entry.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "foundation/Math/MathTypes.h"

struct SRandomImageState {
  double nextChangeTime = 0.0;
  vec3 offset;
  bool changed = false;
  uint8_t frame = 0;
  int imageId = 0;
  int ownerId = 0;
};

struct STextureHistory {
  static constexpr uint8_t kEmpty = 0xFF;
  static constexpr int kSlots = 5;
  std::array<uint8_t, kSlots> frames{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
  int writePosition = 0;
};

struct RandomImageTables {
  static constexpr size_t kHistoryBuckets = 256;
  RandomImageTables() { histories.reserve(kHistoryBuckets); }
  void Clear() {
    states.clear();
    histories.clear();
  }
  // Keyed by (image id, owner id).
  std::map<std::pair<int, int>, SRandomImageState> states;
  std::unordered_map<std::string, STextureHistory> histories;
};
