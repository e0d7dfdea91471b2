#pragma once
// The engine's render counters (draw calls, triangles, ...) that the game
// reads by index for its frame-rate reports, and the engine measurements it
// fills into those reports (IGame::UpdateSpy). The headless engine renders
// nothing, so every counter reads 0 unless a test sets it.

#include <cstdint>
#include <map>

#pragma GCC visibility push(default)

class ICountersSystem {
 public:
  virtual ~ICountersSystem() = default;
  // The counter's value, 0 for an index the engine does not keep.
  virtual float GetValue(int index) const = 0;
};

class CCountersSystem final : public ICountersSystem {
 public:
  float GetValue(int index) const override;
  // Test seam: the value the counter reports from now on.
  void SetValue(int index, float value) { values_[index] = value; }
  void Reset() { values_.clear(); }

 private:
  std::map<int, float> values_;
};

// The engine's part of a performance report. UpdateSpy writes its own
// entries and leaves the others as the game gave them: stats[4] the live
// engine objects, stats[5] the frames run (both capped at the int range),
// engineFloat1 the fixed frame step in milliseconds.
struct SpyEngineValues {
  static constexpr int kStatCount = 11;
  int32_t stats[kStatCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  float engineFloat1 = -1.0f;
  float engineFloat2 = -1.0f;
};

namespace engine {
CCountersSystem& CountersSystem();
}

#pragma GCC visibility pop
