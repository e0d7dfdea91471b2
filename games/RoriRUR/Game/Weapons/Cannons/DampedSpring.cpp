#include "games/RoriRUR/Game/Weapons/Cannons/DampedSpring.h"

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"

namespace damped_spring {
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kQuarterPi = 0.78539816339744830962f;

void Settle(DampedSpring& s) {
  s.t = -1.0f;
  s.x = 0.0f;
  s.v = 0.0f;
  s.phi = 0.0f;
}

// One step of the shared stream; bit 17 of its low word.
bool SharedBit() {
  const uint64_t next = rnd::Step(rnd::GetState());
  rnd::SetState(next);
  return (static_cast<uint32_t>(next) >> 17) & 1u;
}
}  // namespace damped_spring

void DampedSpring::Setup(float p, float q) {
  if (q < p + kSettled) p = q - kSettled;
  p = std::max(p, 0.0f);
  q = std::max(q, 0.0f);
  const float omega0 = p > 0.0f ? damped_spring::kTwoPi / p : 0.0f;
  gamma = q > 0.0f ? damped_spring::kTwoPi / q : 0.0f;
  omega = std::sqrt(std::max(0.0f, omega0 * omega0 - gamma * gamma));
  Fit();
}

void DampedSpring::Fit() {
  if (omega == 0.0f || (A == 0.0f && x == 0.0f && v == 0.0f)) {
    damped_spring::Settle(*this);
    return;
  }
  t = 0.0f;
  if (A != 0.0f) {
    A = std::fabs(A);
    x = std::clamp(x, -A, A);
    phi = std::asin(x / A);
    if (v < 0.0f || (v == 0.0f && damped_spring::SharedBit())) phi = damped_spring::kQuarterPi - phi;
    Evaluate();
    return;
  }
  phi = std::atan2(omega * x, v + gamma * x);
  const float s = std::sin(phi);
  const float a = omega * std::cos(phi) - gamma * s;
  A = std::fabs(a) <= std::fabs(s) ? x / s : v / a;
  Evaluate();
}

void DampedSpring::Evaluate() {
  const float b = std::exp(-gamma * t);
  if (b < kSettled) {
    damped_spring::Settle(*this);
    return;
  }
  const float theta = omega * t + phi;
  x = b * A * std::sin(theta);
  v = b * A * (omega * std::cos(theta) - gamma * std::sin(theta));
}

float DampedSpring::Step(float value, float& velocity, float target, float p, float q, float frameTime) {
  x = target - value;
  v = velocity;
  A = 0.0f;
  Setup(p, q);
  if (IsActive()) {
    t += frameTime;
    Evaluate();
  }
  velocity = v;
  return target - x;
}
