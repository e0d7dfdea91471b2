/*
 * Stores keys sorted by time and interpolates between them with cubic Hermite segments. AddKey
 * keeps the order that the binary search in Compute relies on, and Prepare derives the tangents
 * from neighbouring keys, so it has to run after keys or their modes change. Evaluate puts a
 * one-entry cache in front of Compute.
 */
#include "race/HUD/KeyframeCurve.h"

#include <algorithm>
#include <cmath>

void KeyframeCurve::AddKey(float time, float value) {
  SKey key;
  key.time = time;
  key.value = value;
  // Searching for the upper bound places a key after existing ones of equal time.
  const auto at = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                   [](float t, const SKey& k) { return t < k.time; });
  m_Keys.insert(at, key);
}

// At an end the missing neighbour's time mirrors across the key and its side
// has no slope.
void KeyframeCurve::Prepare() {
  if (!m_Keys.empty()) m_fLength = std::max(m_fLength, m_Keys.back().time);
  const size_t n = m_Keys.size();
  for (size_t i = 0; i < n; ++i) {
    SKey& key = m_Keys[i];
    const bool first = i == 0, last = i + 1 == n;
    const float prevTime = first ? 2.0f * key.time - (last ? key.time : m_Keys[i + 1].time) : m_Keys[i - 1].time;
    const float nextTime = last ? 2.0f * key.time - (first ? key.time : m_Keys[i - 1].time) : m_Keys[i + 1].time;
    const float prevValue = first ? key.value : m_Keys[i - 1].value;
    const float nextValue = last ? key.value : m_Keys[i + 1].value;
    const float toPrev = key.value - prevValue, toNext = nextValue - key.value;
    float inSlope = 0.0f, outSlope = 0.0f;
    switch (key.inMode) {
      case 0: inSlope = toPrev; break;
      case 1: inSlope = last ? toPrev : nextValue - prevValue; break;
      default: break;
    }
    switch (key.outMode) {
      case 0: outSlope = toNext; break;
      case 1: outSlope = first ? toNext : nextValue - prevValue; break;
      default: break;
    }
    // Mode 3 copies the slope of the other side; with mode 3 on both sides the two slopes stay 0.
    if (key.inMode == 3) inSlope = outSlope;
    if (key.outMode == 3) outSlope = inSlope;
    const float span = nextTime - prevTime;
    // Each side gets its segment's share of the slope. For keys (0,0), (1,10), (3,20) in mode 1,
    // the middle slope is 20 over a span of 3, giving 20*1/3 = 6.67 in and 20*2/3 = 13.33 out. A
    // lone key has span 0 and flat tangents.
    key.inTangent = span != 0.0f ? inSlope * (key.time - prevTime) / span : 0.0f;
    key.outTangent = span != 0.0f ? outSlope * (nextTime - key.time) / span : 0.0f;
  }
}

float KeyframeCurve::Evaluate(float x) {
  // The comparison is strict, so a tolerance of 0 computes each time.
  if (std::fabs(x - m_fLastQuery) < m_fTolerance) return m_fCached;
  m_fLastQuery = x;
  m_fCached = Compute(x);
  return m_fCached;
}

float KeyframeCurve::Compute(float x) const {
  if (m_Keys.empty()) return m_fDefault * m_fScale;
  if (m_Keys.size() == 1 || x <= m_Keys.front().time) return m_Keys.front().value * m_fScale;
  if (x >= m_Keys.back().time) return m_Keys.back().value * m_fScale;
  // The end checks above guarantee a key on both sides of x, and a.time <= x < b.time keeps the
  // divisor positive.
  const auto right = std::upper_bound(m_Keys.begin(), m_Keys.end(), x, [](float t, const SKey& k) { return t < k.time; });
  const SKey& b = *right;
  const SKey& a = *(right - 1);
  const float t = (x - a.time) / (b.time - a.time);
  const float t2 = t * t, t3 = t2 * t;
  const float value = (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * a.outTangent + (3 * t2 - 2 * t3) * b.value +
                      (t3 - t2) * b.inTangent;
  return value * m_fScale;
}
