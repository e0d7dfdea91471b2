#pragma once
// Double-precision working vector for the maths sources: intermediate values
// are carried in double and only the results are stored back as float.
// Internal to foundation; game code uses vec3.

#include "foundation/Math/MathTypes.h"

#include <cmath>

namespace zxmath {

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;
inline constexpr double kRadToDegPrecise = 57.29577951308232;

inline double Radians(float degrees) { return static_cast<double>(degrees) * kDegToRad; }
inline double Degrees(double radians) { return radians * kRadToDeg; }

struct dvec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr dvec3() = default;
  constexpr dvec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  constexpr explicit dvec3(const vec3& v) : x(v.x), y(v.y), z(v.z) {}

  constexpr dvec3 operator+(const dvec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr dvec3 operator-(const dvec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr dvec3 operator-() const { return {-x, -y, -z}; }
  constexpr dvec3 operator*(double s) const { return {x * s, y * s, z * s}; }

  constexpr vec3 ToFloat() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
  double Length() const { return std::sqrt((x * x + y * y) + z * z); }
  // Same threshold as vec3::Normalize: short vectors stay as they are.
  double Normalize() {
    const double len = Length();
    if (len > 0.000001) {
      const double inv = 1.0 / len;
      x *= inv;
      y *= inv;
      z *= inv;
    }
    return len;
  }
};

constexpr double Dot(const dvec3& a, const dvec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr dvec3 Cross(const dvec3& a, const dvec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline dvec3 Normalized(dvec3 v) {
  v.Normalize();
  return v;
}

inline dvec3 Row(const mtx43& mat, int row) {
  return {mat.m[row][0], mat.m[row][1], mat.m[row][2]};
}

inline void SetRow(mtx43& mat, int row, const dvec3& v) {
  mat.m[row][0] = static_cast<float>(v.x);
  mat.m[row][1] = static_cast<float>(v.y);
  mat.m[row][2] = static_cast<float>(v.z);
}

}  // namespace zxmath
