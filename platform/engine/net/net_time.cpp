/*
 * Keeps the latest probe answers in a ring that AddSample overwrites oldest first, and derives the
 * clock estimates from it on demand, so a new answer counts at once.
 */
#include "platform/engine/net/net_time.h"

#include <cmath>

const CNetTimeService::Sample* CNetTimeService::Best() const {
  const Sample* best = nullptr;
  for (size_t i = 0; i < count_; ++i) {
    // On equal round trips the lower slot wins, which need not be the newer sample.
    if (!best || samples_[i].roundTrip < best->roundTrip) best = &samples_[i];
  }
  return best;
}

float CNetTimeService::GetCompensationTime() const {
  const Sample* best = Best();
  return best ? static_cast<float>(std::fabs(best->offset)) : 0.0f;
}

float CNetTimeService::GetLastTime() const {
  if (count_ == 0) return 0.0f;
  // next_ is the slot to write next, so the newest lies one behind: next_ 0 gives (0 + 8 - 1) % 8
  // = 7.
  const size_t last = (next_ + kSampleCount - 1) % kSampleCount;
  return static_cast<float>(std::fabs(samples_[last].offset));
}

double CNetTimeService::GetRoundTrip() const {
  const Sample* best = Best();
  return best ? best->roundTrip : 0.0;
}

double CNetTimeService::ServerTime(double localNow) const {
  const Sample* best = compensating_ ? Best() : nullptr;
  return best ? localNow + best->offset : localNow;
}

double CNetTimeService::EstimateServerTime(double localNow) const {
  const Sample* best = Best();
  return best ? localNow + best->offset : localNow;
}

void CNetTimeService::AddSample(double sentAt, double serverTime, double receivedAt) {
  if (!std::isfinite(sentAt) || !std::isfinite(serverTime) || !std::isfinite(receivedAt) || receivedAt < sentAt) return;
  Sample& slot = samples_[next_];
  slot.roundTrip = receivedAt - sentAt;
  // Assumes both legs take equally long: sent 10.0, received 10.2, server 50.1 gives 50.1 - 10.1 =
  // 40.0.
  slot.offset = serverTime - (sentAt + receivedAt) * 0.5;
  next_ = (next_ + 1) % kSampleCount;
  if (count_ < kSampleCount) ++count_;
}

bool CNetTimeService::TakeProbeDue(double now) {
  // A negative lastProbe_ means none sent yet, so the first probe is due immediately.
  if (lastProbe_ >= 0.0 && now - lastProbe_ < kProbeInterval) return false;
  lastProbe_ = now;
  return true;
}
