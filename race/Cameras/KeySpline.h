#pragma once
// A curve through timed 3-D keys: cubic Hermite segments with tangents taken
// from the neighbouring keys. Keys go in one by one, ComputeTangents runs once
// they are all in, then the curve is sampled by time.

#include <vector>

#include "foundation/Math/MathTypes.h"

struct KeySplineKey {
  float time = 0.0f;
  vec3 value;
  vec3 inTangent;
  vec3 outTangent;
  int inMode = 1;
  int outMode = 1;
};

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
  int AddKey(float time, float x, float y, float z);
  void ComputeTangents();
  void Evaluate(float time, vec3& out);
  void Clear() { keys_.clear(), keys_.shrink_to_fit(); }
  int GetCount() const { return static_cast<int>(keys_.size()); }
  const KeySplineKey& GetKey(int i) const { return keys_[static_cast<size_t>(i)]; }
  KeySplineKey& GetKey(int i) { return keys_[static_cast<size_t>(i)]; }

 private:
  float FoldTime(float time) const;
  vec3 Compute(float time) const;
  std::vector<KeySplineKey> keys_;
};
