#pragma once
// The engine's call logs (sounds, effects, templates, host calls) are read by
// whoever inspects a run; a long run or many levels must not grow them
// without end. At the capacity the oldest half goes at once, so appending
// stays cheap on average and the newest entries are always kept.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
void AppendBounded(std::vector<T>& log, T entry, size_t capacity) {
  if (capacity > 1 && log.size() >= capacity) {
    log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(capacity / 2));
  }
  log.push_back(std::move(entry));
}

}  // namespace engine
