#pragma once
// A curve through timed 3-D keys, the camera's flight path: the key curve's
// arithmetic (foundation/Math/KeyCurve.h) on vectors, scaled per axis.

#include <vector>

#include "foundation/Math/KeyCurve.h"
#include "foundation/Math/MathTypes.h"

using KeySplineKey = CurveKeyT<vec3>;

class KeySpline {
 public:
  // 0 time unchanged, 1 modulo the last key, 2 cyclic over length, 3 back and
  // forth, 4 unchanged up to the last key then modulo it.
  int type = 0;
  float length = 0.0f;
  vec3 defaultValue;
  vec3 scale{1.0f, 1.0f, 1.0f};
  float tolerance = 0.03f;
  float cachedTime = -1e30f;
  vec3 cachedValue;

  // The new key's index; -1 (nothing added) when a key lies within 0.001.
  int AddKey(float time, float x, float y, float z) { return key_curve::InsertKey(keys_, time, vec3(x, y, z)); }
  void ComputeTangents() { key_curve::Finalize(keys_, type, length); }
  void Evaluate(float time, vec3& out);
  void Clear() { keys_.clear(), keys_.shrink_to_fit(); }
  int GetCount() const { return static_cast<int>(keys_.size()); }
  const KeySplineKey& GetKey(int i) const { return keys_[static_cast<size_t>(i)]; }
  KeySplineKey& GetKey(int i) { return keys_[static_cast<size_t>(i)]; }

 private:
  std::vector<KeySplineKey> keys_;
};
