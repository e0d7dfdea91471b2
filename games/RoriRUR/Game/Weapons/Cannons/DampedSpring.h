#pragma once
// A closed-form damped oscillator: lets a value settle on a target with a
// springy overshoot. A plain value record; the aim smoothing of the mounted
// guns runs one per angle.

#include <cstdint>

struct DampedSpring {
  // The decay below which the spring counts as settled.
  static constexpr float kSettled = 0.0001f;

  float A = 0.0f;
  float t = -1.0f;
  float x = 0.0f;
  float v = 0.0f;
  float omega = 0.0f;
  float gamma = 0.0f;
  float phi = 0.0f;

  bool IsActive() const { return t >= 0.0f; }
  // From an oscillation period p and a decay period q; q must exceed p so the
  // frequency stays real.
  void Setup(float p, float q);
  // Starts at t = 0 from the current x and v (and A when set).
  void Fit();
  void Evaluate();
  // One frame of a value chasing its target: the new value, `velocity` updated.
  float Step(float value, float& velocity, float target, float p, float q, float frameTime);
};
