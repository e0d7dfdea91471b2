#pragma once
// Curves through timed keys: cubic Hermite segments whose tangents come from
// the neighbouring keys by each key's in and out rule. Keys go in one by one,
// Finalize runs once they are all in, then the curve is sampled by time.
// The one-value curve (the HUD's landing bounce, the map widgets' time
// scale) and the camera's 3-D spline share the same arithmetic below.

#include <cmath>
#include <cstddef>
#include <vector>

// Tangent rules of a key side: 0 towards the one neighbour on that side,
// 1 smooth (between both neighbours), 2 flat, 3 the other side's difference.
template <class V>
struct CurveKeyT {
  float time = 0.0f;
  V value{};
  V inTangent{};
  V outTangent{};
  int inType = 1;
  int outType = 1;
};

namespace key_curve {

inline constexpr float kMinKeySpacing = 0.001f;

// The new key's index, or -1 (nothing added) when one lies within 0.001.
template <class V>
int InsertKey(std::vector<CurveKeyT<V>>& keys, float time, const V& value) {
  size_t at = 0;
  for (; at < keys.size(); ++at) {
    if (std::fabs(keys[at].time - time) < kMinKeySpacing) return -1;
    if (keys[at].time > time) break;
  }
  CurveKeyT<V> key;
  key.time = time;
  key.value = value;
  keys.insert(keys.begin() + static_cast<long>(at), key);
  return static_cast<int>(at);
}

// Raises the length to the last key and sets every key's tangents. Wrap
// mode 2 closes the curve: the first key's previous neighbour is the last.
template <class V>
void Finalize(std::vector<CurveKeyT<V>>& keys, int wrap, float& length) {
  if (keys.empty()) return;
  if (length < keys.back().time) length = keys.back().time;
  const size_t n = keys.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    CurveKeyT<V>& k = keys[i];
    const CurveKeyT<V>* p = i > 0 ? &keys[i - 1] : nullptr;
    const CurveKeyT<V>* q = i + 1 < n ? &keys[i + 1] : nullptr;
    float f = p ? p->time : 0.0f;
    float g = q ? q->time : 0.0f;
    if (wrap == 2) {
      if (!p) p = &keys[n - 1], f = keys[n - 1].time - length;
      if (!q) q = &keys[0], g = length;
    }
    V in{};
    V out{};
    if (p) {
      if (k.inType == 0) in = k.value - p->value;
      if (k.inType == 1) in = q ? q->value - p->value : k.value - p->value;
    }
    if (q) {
      if (k.outType == 0) out = q->value - k.value;
      if (k.outType == 1) out = p ? q->value - p->value : q->value - k.value;
    }
    if (k.inType == 3) in = out;
    if (!p) f = 2.0f * k.time - g;
    if (!q) g = 2.0f * k.time - f;
    const float span = g - f;
    // Keys closer than the spacing never meet here, but a lone pair of a
    // closed curve of length 0 would divide 0 by 0.
    const float inShare = span != 0.0f ? (k.time - f) / span : 0.0f;
    const float outShare = span != 0.0f ? (g - k.time) / span : 0.0f;
    k.inTangent = in * inShare;
    k.outTangent = (k.outType == 3 ? in : out) * outShare;
  }
}

// The time folded by the wrap mode. A last-key time or length of 0 takes no
// remainder (the remainder of a division by 0 is no number).
inline float WrapTime(float time, int wrap, float lastKey, float length) {
  switch (wrap) {
    case 1:
      return lastKey != 0.0f ? std::fmod(time, lastKey) : time;
    case 2:
      return length != 0.0f ? std::fmod(time, length) : time;
    case 3: {
      if (lastKey == 0.0f) return time;
      const float r = std::fmod(time, 2.0f * lastKey);
      return r > lastKey ? 2.0f * lastKey - r : r;
    }
    case 4:
      return time <= lastKey || lastKey == 0.0f ? time : std::fmod(time, lastKey);
    default:
      return time;
  }
}

// The unscaled value at a time; needs two keys at least.
template <class V>
V Sample(const std::vector<CurveKeyT<V>>& keys, int wrap, float length, float time) {
  const size_t n = keys.size();
  const float t = WrapTime(time, wrap, keys.back().time, length);
  const CurveKeyT<V>* a = nullptr;
  const CurveKeyT<V>* b = nullptr;
  float u = 0.0f;
  if (t >= keys.back().time) {
    if (wrap == 2) {
      a = &keys[n - 1], b = &keys[0];
      const float span = length - a->time;
      // A closed curve whose length is its last key has no closing segment.
      u = span > 0.0f ? (t - a->time) / span : 0.0f;
    } else {
      a = &keys[n - 2], b = &keys[n - 1], u = 1.0f;
    }
  } else if (t < keys.front().time) {
    a = &keys[0], b = &keys[1], u = 0.0f;
  } else {
    size_t lo = 0;
    size_t hi = n - 1;
    while (hi - lo > 1) {
      const size_t mid = (lo + hi) / 2;
      (keys[mid].time <= t ? lo : hi) = mid;
    }
    a = &keys[lo], b = &keys[hi];
    u = (t - a->time) / (b->time - a->time);
  }
  const float u2 = u * u;
  const float u3 = u2 * u;
  return a->value * (2 * u3 - 3 * u2 + 1) + a->outTangent * (u3 - 2 * u2 + u) + b->value * (-2 * u3 + 3 * u2) +
         b->inTangent * (u3 - u2);
}

}  // namespace key_curve

using CurveKey = CurveKeyT<float>;

// A one-value curve: wrap 0 none, 1 repeat over the last key's time, 2 cycle
// over the length, 3 ping-pong over the last key's time, 4 repeat beyond
// the last key. An evaluation within the cache tolerance of the previous
// one answers the previous value.
class KeyCurve {
 public:
  int wrap = 0;
  float length = 0.0f;
  float defaultValue = 0.0f;
  float scale = 1.0f;
  float cacheTolerance = 0.03f;
  float lastTime = -1e30f;
  float lastValue = 0.0f;

  int AddKey(float time, float value) { return key_curve::InsertKey(keys_, time, value); }
  void Finalize() { key_curve::Finalize(keys_, wrap, length); }
  float Evaluate(float time);
  void Clear() { keys_.clear(), keys_.shrink_to_fit(); }
  int GetKeyCount() const { return static_cast<int>(keys_.size()); }
  const CurveKey& GetKey(int i) const { return keys_[static_cast<size_t>(i)]; }
  CurveKey& GetKey(int i) { return keys_[static_cast<size_t>(i)]; }

 private:
  std::vector<CurveKey> keys_;
};
