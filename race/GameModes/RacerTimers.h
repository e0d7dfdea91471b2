#pragma once
// Racers paired with a timer each (bomb fuses, protections), kept as two
// parallel lists. Removal moves the last pair into the gap, so the lists'
// order is not the order the racers were added in.

#include <algorithm>
#include <vector>

class IRaceModeRacer;

namespace racer_timers {

using Racers = std::vector<IRaceModeRacer*>;
using Timers = std::vector<float>;

inline bool Has(const Racers& racers, const IRaceModeRacer* racer) {
  return std::find(racers.begin(), racers.end(), racer) != racers.end();
}

// The racer's timer, 0 when it has none.
inline float Left(const Racers& racers, const Timers& timers, const IRaceModeRacer* racer) {
  const auto found = std::find(racers.begin(), racers.end(), racer);
  return found == racers.end() ? 0.0f : timers[static_cast<size_t>(found - racers.begin())];
}

// Starts the racer's timer, or restarts it when the racer has one.
inline void Set(Racers& racers, Timers& timers, IRaceModeRacer* racer, float time) {
  const auto found = std::find(racers.begin(), racers.end(), racer);
  if (found != racers.end()) {
    timers[static_cast<size_t>(found - racers.begin())] = time;
    return;
  }
  racers.push_back(racer);
  timers.push_back(time);
}

// False when the racer had no timer.
inline bool Remove(Racers& racers, Timers& timers, const IRaceModeRacer* racer) {
  const auto found = std::find(racers.begin(), racers.end(), racer);
  if (found == racers.end()) return false;
  const size_t index = static_cast<size_t>(found - racers.begin());
  racers[index] = racers.back();
  timers[index] = timers.back();
  racers.pop_back();
  timers.pop_back();
  return true;
}

}  // namespace racer_timers
