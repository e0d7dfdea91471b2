#pragma once
// A client's view of the server's clock. The client probes the server about
// once a second; each answer gives one round trip and one clock offset
// (server time less the midpoint of the round trip). The sample with the
// shortest round trip of the last few is trusted most, because queueing only
// ever lengthens a trip. Compensation is a switch the game throws: while it
// is on, the offset is applied to the server time the service reports.

#include <array>
#include <cstddef>

#pragma GCC visibility push(default)

class CNetTimeService {
 public:
  // A server packet within this many seconds counts as a recent answer.
  static constexpr double kRecentAnswer = 1.5;
  static constexpr double kProbeInterval = 1.0;
  static constexpr size_t kSampleCount = 8;

  void StartCompensation() { compensating_ = true; }
  void StopCompensation() { compensating_ = false; }
  bool IsCompensating() const { return compensating_; }

  // Seconds between this clock and the server's, from the best round trip
  // (its size; 0 before any sample).
  float GetCompensationTime() const;
  // The same from the latest sample alone.
  float GetLastTime() const;
  // The shortest round trip kept, in seconds; 0 before any sample.
  double GetRoundTrip() const;
  // The server's clock as this machine reckons it: local while not
  // compensating, else local plus the best offset.
  double ServerTime(double localNow) const;
  // The server's clock from the best sample whether compensating or not: what
  // a time stamp the server sent means here (local before any sample).
  double EstimateServerTime(double localNow) const;

  // One answered probe: when it left, the server's clock in the answer, and
  // when the answer came. Answers that arrive before they left are ignored.
  void AddSample(double sentAt, double serverTime, double receivedAt);
  size_t GetSampleCount() const { return count_; }

  // Whether a probe is due at this time (and notes it as sent).
  bool TakeProbeDue(double now);

  void Reset() { *this = CNetTimeService(); }

 private:
  struct Sample {
    double roundTrip = 0.0;
    double offset = 0.0;
  };
  const Sample* Best() const;

  bool compensating_ = false;
  std::array<Sample, kSampleCount> samples_{};
  size_t count_ = 0;
  size_t next_ = 0;
  double lastProbe_ = -1.0;
};

#pragma GCC visibility pop
