#pragma once
// What the game asked of the engine's host services, in order, so a test can
// assert "the engine was asked X, then Y". It keeps the newest entries only:
// a long run (a fuzzer, a soak) must not grow it without bound.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/core/bounded_log.h"

#pragma GCC visibility push(default)

class CHostCallLog {
 public:
  // The module display thread adds entries too (module_display.h); readers
  // look once it has stopped.
  static constexpr size_t kCapacity = 8192;

  void Add(std::string entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    engine::AppendBounded(entries_, std::move(entry), kCapacity);
  }
  const std::vector<std::string>& Entries() const { return entries_; }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> entries_;
};

namespace engine {
CHostCallLog& HostCallLog();
}

#pragma GCC visibility pop
