/*
 * Keeps one failure record per key and turns its count into a hold-off; Failed counts during a
 * hold too, so callers must ask HoldOff first.
 */
#include "platform/engine/net/net_attempts.h"

#include <algorithm>
#include <cmath>

namespace net {

double CAttemptLimiter::HoldOff(const std::string& key, double now) const {
  const auto found = records_.find(key);
  if (found == records_.end()) return 0.0;
  return std::max(0.0, found->second.heldUntil - now);
}

int CAttemptLimiter::Failed(const std::string& key, double now) {
  if (records_.size() >= kMaxKeys && !records_.count(key)) {
    const auto oldest = std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
      return a.second.lastFailure < b.second.lastFailure;
    });
    records_.erase(oldest);
  }
  Record& record = records_[key];
  ++record.failures;
  record.lastFailure = now;
  if (record.failures >= freeTries_) {
    // With freeTries_ 3 and firstHold_ 1, failures 3, 4 and 5 hold for 1, 2 and 4 seconds, until
    // longestHold_ caps them.
    const int beyond = std::min(record.failures - freeTries_, 16);
    record.heldUntil = now + std::min(firstHold_ * std::pow(2.0, beyond), longestHold_);
  }
  return record.failures;
}

}  // namespace net
