#pragma once
// Noises objects make for the AI to hear (IControlObject::MakeNoise). The
// headless engine has no hearing of its own: it records each noise in order
// so that the AI and tests can read them.

#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

struct SNoise {
  int objectId = 0;  // the object that made it
  int sourceId = 0;  // the object named as its cause, 0 for none
  float loudness = 0.0f;
  int type = 0;
  float radius = 0.0f;
  vec3 position;
  double time = 0.0;
};

class CNoiseLog {
 public:
  void Add(const SNoise& noise) { noises_.push_back(noise); }
  const std::vector<SNoise>& GetNoises() const { return noises_; }
  void Reset() { noises_.clear(); }

 private:
  std::vector<SNoise> noises_;
};

namespace engine {
CNoiseLog& NoiseLog();
}

#pragma GCC visibility pop
