#include "foundation/Math/MathTypes.h"

#include <cmath>

namespace {
double PreciseLengthOf(const vec3& v) {
  const double xx = static_cast<double>(v.x) * v.x;
  const double yy = static_cast<double>(v.y) * v.y;
  const double zz = static_cast<double>(v.z) * v.z;
  return std::sqrt((xx + yy) + zz);
}
}  // namespace

float vec3::Length() const { return static_cast<float>(PreciseLengthOf(*this)); }

float vec3::Normalize() {
  const double len = PreciseLengthOf(*this);
  if (len > 0.000001) {
    const double inv = 1.0 / len;
    x = static_cast<float>(x * inv);
    y = static_cast<float>(y * inv);
    z = static_cast<float>(z * inv);
  }
  return static_cast<float>(len);
}
