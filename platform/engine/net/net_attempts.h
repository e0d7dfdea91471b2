#pragma once
// Wrong answers to a secret (a join password, an administrator's login),
// counted by who gives them rather than by connection: a guesser who
// reconnects keeps its count. A few free tries, then hold-offs that double
// with every further wrong answer up to a longest one; a right answer
// forgets the key. The table is bounded: past kMaxKeys the key that failed
// longest ago is forgotten first.

#include <cstddef>
#include <map>
#include <string>

#pragma GCC visibility push(default)

namespace net {

class CAttemptLimiter {
 public:
  static constexpr size_t kMaxKeys = 4096;

  CAttemptLimiter(int freeTries, double firstHold, double longestHold)
      : freeTries_(freeTries), firstHold_(firstHold), longestHold_(longestHold) {}

  // Seconds the key must still wait before its next try counts; 0 when it
  // may try now.
  double HoldOff(const std::string& key, double now) const;
  // Counts a wrong answer; answers how many the key gave in a row.
  int Failed(const std::string& key, double now);
  void Succeeded(const std::string& key) { records_.erase(key); }
  void Clear() { records_.clear(); }

 private:
  struct Record {
    int failures = 0;
    double heldUntil = 0.0;
    double lastFailure = 0.0;
  };
  int freeTries_;
  double firstHold_;
  double longestHold_;
  std::map<std::string, Record> records_;
};

}  // namespace net

#pragma GCC visibility pop
