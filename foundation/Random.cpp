#include "foundation/Random.h"

#include <cmath>
#include <limits>

namespace {
uint64_t g_state = rnd::kLoadState;
rnd::TimeSource g_time_source = nullptr;

uint64_t Advance() {
  g_state = rnd::Step(g_state);
  return g_state;
}

// Truncation toward zero of a clock value; NaN and values beyond the signed
// 64-bit range would be undefined in a plain cast, so they saturate (NaN -> 0).
int64_t TruncateSeed(double t) {
  if (std::isnan(t)) return 0;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (t >= kLimit) return std::numeric_limits<int64_t>::max();
  if (t < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(t);
}
}  // namespace

namespace rnd {
void SetTimeSource(TimeSource source) { g_time_source = source; }
uint64_t GetState() { return g_state; }
void SetState(uint64_t state) { g_state = state & kMask; }
}  // namespace rnd

void RandomSetSeed(int64_t seed) { g_state = rnd::SeedState(seed); }

void RandomSeed() {
  const double now = g_time_source != nullptr ? g_time_source() : 0.0;
  RandomSetSeed(TruncateSeed(now));
}

// The extractions every stream shares, so a stream of its own draws the
// shared stream's values bit for bit.
namespace {
int32_t IntOf(uint64_t state, int32_t n) { return static_cast<int32_t>(state >> 17) % n; }
float FloatOf(uint64_t state, float x) {
  const auto r = static_cast<long double>(state >> 24);
  return static_cast<float>(r * x * 0x1p-24L);
}
int32_t IntInRangeOf(uint64_t state, int32_t lower, int32_t upper) {
  const auto bits = static_cast<int64_t>((state >> 16) & 0x7FFFFFFF);
  // The span and the sum are taken in 64 bits: a range wider than 2^31 would
  // overflow a 32-bit difference. Callers give lower < upper; a reversed range
  // keeps the truncating remainder of a negative span.
  const int64_t span = static_cast<int64_t>(upper) - lower;
  return static_cast<int32_t>(lower + bits % span);
}
float FloatInRangeOf(uint64_t state, float lo, float hi) {
  const auto r = static_cast<long double>(state >> 24);
  return static_cast<float>(lo + (static_cast<long double>(hi) - lo) * r * 0x1p-24L);
}
}  // namespace

int32_t RandomInt(int32_t n) {
  if (n == 0) return 0;
  if (n < 0) return -1;
  return IntOf(Advance(), n);
}

int32_t RandomIntInRange(int32_t lower, int32_t upper) {
  if (lower == upper) return lower;
  return IntInRangeOf(Advance(), lower, upper);
}

float RandomFloat(float x) { return FloatOf(Advance(), x); }

float RandomFloatInRange(float lo, float hi) { return FloatInRangeOf(Advance(), lo, hi); }

uint64_t RandomStream::Step() {
  if (m_FollowsShared) return Advance();
  m_State = rnd::Step(m_State);
  return m_State;
}

int32_t RandomStream::Int(int32_t n) {
  if (n == 0) return 0;
  if (n < 0) return -1;
  return IntOf(Step(), n);
}

float RandomStream::Float(float x) { return FloatOf(Step(), x); }

float RandomStream::FloatInRange(float lo, float hi) { return FloatInRangeOf(Step(), lo, hi); }

int32_t RandomStream::IntInRange(int32_t lower, int32_t upper) {
  if (lower == upper) return lower;
  return IntInRangeOf(Step(), lower, upper);
}

RandomStream& ViewRandom() {
  static RandomStream stream;
  return stream;
}

RandomStream& PropsRandom() {
  static RandomStream stream;
  return stream;
}

namespace {
bool g_raceOnShared = false;
}  // namespace

namespace rnd {
bool RaceOnShared() { return g_raceOnShared; }
void SetRaceOnShared(bool on) { g_raceOnShared = on; }
}  // namespace rnd

RandomStream& RaceRandom() {
  static RandomStream stream;
  static RandomStream shared{RandomStream::FollowShared{}};
  return g_raceOnShared ? shared : stream;
}

void StartRaceRandom() {
  // Any fixed offset would do: the generator's one cycle holds every state.
  constexpr uint64_t kRaceOffset = 0x7261636531ULL;
  RaceRandom() = RandomStream(rnd::GetState() ^ kRaceOffset);
}

bool RandomChancePercent(int percent) { return IntOf(Advance(), 100) < percent; }
