#pragma once
// A float curve over keys in time order, cubic Hermite between them, with
// tangents computed from the neighbours. A query close to the last one
// answers the cached result.

#include <vector>

class KeyframeCurve {
 public:
  struct SKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    int inMode = 1;
    int outMode = 1;
  };

  KeyframeCurve(int wrapMode, float length, float defaultValue, float scale, float tolerance)
      : m_nWrapMode(wrapMode), m_fLength(length), m_fDefault(defaultValue), m_fScale(scale), m_fTolerance(tolerance) {}

  void AddKey(float time, float value);
  std::vector<SKey>& GetKeys() { return m_Keys; }
  const std::vector<SKey>& GetKeys() const { return m_Keys; }
  float GetLength() const { return m_fLength; }

  void Prepare();
  float Evaluate(float x);

 private:
  float Compute(float x) const;

  int m_nWrapMode = 0;
  float m_fLength = 0.0f;
  float m_fDefault = 0.0f;
  float m_fScale = 1.0f;
  float m_fTolerance = 0.0f;
  float m_fLastQuery = -1e30f;
  float m_fCached = 0.0f;
  std::vector<SKey> m_Keys;
};
