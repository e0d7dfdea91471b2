#include "race/Cameras/KeySpline.h"

#include <cmath>

namespace {

constexpr float kKeySplineMinSpacing = 0.001f;

vec3 KeySplineMul(const vec3& a, const vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace

int KeySpline::AddKey(float time, float x, float y, float z) {
  size_t at = 0;
  for (; at < keys_.size(); ++at) {
    if (std::fabs(keys_[at].time - time) < kKeySplineMinSpacing) return -1;
    if (keys_[at].time > time) break;
  }
  KeySplineKey key;
  key.time = time;
  key.value = vec3(x, y, z);
  // The array holds exactly its keys, as the engine's curves do.
  std::vector<KeySplineKey> grown;
  grown.reserve(keys_.size() + 1);
  grown.insert(grown.end(), keys_.begin(), keys_.begin() + static_cast<long>(at));
  grown.push_back(key);
  grown.insert(grown.end(), keys_.begin() + static_cast<long>(at), keys_.end());
  keys_.swap(grown);
  return static_cast<int>(at);
}

void KeySpline::ComputeTangents() {
  if (keys_.empty()) return;
  if (length < keys_.back().time) length = keys_.back().time;
  const size_t n = keys_.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    KeySplineKey& k = keys_[i];
    const KeySplineKey* p = i > 0 ? &keys_[i - 1] : nullptr;
    const KeySplineKey* q = i + 1 < n ? &keys_[i + 1] : nullptr;
    float tP = 0.0f;
    float tN = 0.0f;
    if (p) tP = p->time;
    if (q) tN = q->time;
    if (type == 2) {
      if (!p) p = &keys_[n - 1], tP = keys_[n - 1].time - length;
      if (!q) q = &keys_[0], tN = length;
    }
    vec3 in;
    vec3 out;
    if (p) {
      if (k.inMode == 0) in = k.value - p->value;
      if (k.inMode == 1) in = q ? q->value - p->value : k.value - p->value;
    }
    if (q) {
      if (k.outMode == 0) out = q->value - k.value;
      if (k.outMode == 1) out = p ? q->value - p->value : q->value - k.value;
    }
    if (!p) tP = 2.0f * k.time - tN;
    if (!q) tN = 2.0f * k.time - tP;
    const float span = tN - tP;
    const float inShare = span != 0.0f ? (k.time - tP) / span : 0.0f;
    const float outShare = span != 0.0f ? (tN - k.time) / span : 0.0f;
    k.inTangent = (k.inMode == 3 ? out : in) * inShare;
    k.outTangent = (k.outMode == 3 && k.inMode != 3 ? in : out) * outShare;
  }
}

float KeySpline::FoldTime(float time) const {
  const float last = keys_.back().time;
  switch (type) {
    case 1:
      return last > 0.0f ? std::fmod(time, last) : time;
    case 2:
      return length > 0.0f ? std::fmod(time, length) : time;
    case 3: {
      if (last <= 0.0f) return time;
      const float r = std::fmod(time, 2.0f * last);
      return r > last ? 2.0f * last - r : r;
    }
    case 4:
      return time <= last || last <= 0.0f ? time : std::fmod(time, last);
    default:
      return time;
  }
}

vec3 KeySpline::Compute(float time) const {
  const float t = FoldTime(time);
  const size_t n = keys_.size();
  const KeySplineKey* a = nullptr;
  const KeySplineKey* b = nullptr;
  float u = 0.0f;
  if (t >= keys_.back().time) {
    if (type == 2) {
      a = &keys_[n - 1], b = &keys_[0];
      const float span = length - a->time;
      // A cyclic curve whose length is its last key has no closing segment.
      u = span > 0.0f ? (t - a->time) / span : 0.0f;
    } else {
      a = &keys_[n - 2], b = &keys_[n - 1], u = 1.0f;
    }
  } else if (t < keys_.front().time) {
    a = &keys_[0], b = &keys_[1], u = 0.0f;
  } else {
    size_t lo = 0;
    size_t hi = n - 1;
    while (hi - lo > 1) {
      const size_t mid = (lo + hi) / 2;
      (keys_[mid].time <= t ? lo : hi) = mid;
    }
    a = &keys_[lo], b = &keys_[hi];
    u = (t - a->time) / (b->time - a->time);
  }
  const float u2 = u * u;
  const float u3 = u2 * u;
  return a->value * (2 * u3 - 3 * u2 + 1) + a->outTangent * (u3 - 2 * u2 + u) + b->value * (-2 * u3 + 3 * u2) +
         b->inTangent * (u3 - u2);
}

void KeySpline::Evaluate(float time, vec3& out) {
  if (std::fabs(time - cachedTime) < tolerance) {
    out = cachedValue;
    return;
  }
  cachedTime = time;
  if (keys_.empty()) {
    cachedValue = KeySplineMul(defaultValue, scale);
  } else if (keys_.size() == 1) {
    cachedValue = KeySplineMul(keys_[0].value, scale);
  } else {
    cachedValue = KeySplineMul(Compute(time), scale);
  }
  out = cachedValue;
}
