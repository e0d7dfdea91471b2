#pragma once
// What the game asked of the engine's host services, in order, so a test can
// assert "the engine was asked X, then Y".

#include <string>
#include <vector>

#pragma GCC visibility push(default)

class CHostCallLog {
 public:
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::vector<std::string>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
};

namespace engine {
CHostCallLog& HostCallLog();
}

#pragma GCC visibility pop
