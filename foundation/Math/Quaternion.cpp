/*
 * Converts rotations between matrix rows, quaternions, axis with angle and Euler degrees, and
 * blends two quaternions. The formulas work in double and narrow to float as results are stored.
 * Decompose sends the matrix through SplitAxes and the straightened rows on to EulerDegreesOf,
 * while DecomposeQuaternion takes just the scale from there and feeds separately normalised rows
 * to ToQuaternion.
 */
#include "foundation/Math/Matrix.h"

#include "foundation/Math/MathPrecise.h"

#include <algorithm>
#include <cmath>

using zxmath::dvec3;

namespace {

struct DecomposedAxes {
  dvec3 rows[3];
  dvec3 scale;
};

// Splits the axes into a right-handed frame and a scale. Row 0 is
// straightened against the still unnormalised row 1 and not renormalised
// after; keep that order, the angles and scales stored in our data came out
// of exactly this arithmetic.
DecomposedAxes SplitAxes(const mtx43& mat) {
  DecomposedAxes out;
  dvec3& r0 = out.rows[0];
  dvec3& r1 = out.rows[1];
  dvec3& r2 = out.rows[2];
  r0 = zxmath::Row(mat, 0);
  r1 = zxmath::Row(mat, 1);
  r2 = zxmath::Row(mat, 2);
  out.scale.x = r0.Normalize();
  r0 = r0 - r1 * zxmath::Dot(r0, r1);
  out.scale.y = r1.Normalize();
  const double k = zxmath::Dot(r2, r0);
  const double l = zxmath::Dot(r2 - r0 * k, r1);
  r2 = r2 - r0 * k - r1 * l;
  out.scale.z = r2.Normalize();
  // A negative triple product means a mirrored frame. Negating all three rows restores the
  // handedness, and negating the scale keeps each row times its scale unchanged: (-1,0,0),
  // (0,1,0), (0,0,1) become (1,0,0), (0,-1,0), (0,0,-1) with scale (-1,-1,-1).
  if (zxmath::Dot(r0, zxmath::Cross(r1, r2)) < 0.0) {
    r0 = -r0;
    r1 = -r1;
    r2 = -r2;
    out.scale = -out.scale;
  }
  return out;
}

vec3 EulerDegreesOf(const dvec3 rows[3]) {
  // Rounding can leave the element just past 1, where asin would return NaN.
  const double sinY = std::clamp(rows[2].x, -1.0, 1.0);
  const double y = std::asin(sinY);
  double x = 0.0;
  double z = 0.0;
  if (std::cos(y) >= 1e-10) {
    x = -std::atan2(rows[2].y, rows[2].z);
    z = -std::atan2(rows[1].x, rows[0].x);
  } else {
    // Gimbal lock: the turns about X and Z share one axis, so all of it goes to X.
    x = -std::atan2(rows[0].y, rows[1].y);
  }
  return (dvec3{x, y, z} * zxmath::kRadToDegPrecise).ToFloat();
}

double Dot4(const vec4& a, const vec4& b) {
  return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z +
         static_cast<double>(a.w) * b.w;
}

vec4 ToFloat4(double x, double y, double z, double w) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

}  // namespace

void mtx43::FromQuaternion(const vec4& q) {
  const double x = q.x;
  const double y = q.y;
  const double z = q.z;
  const double w = q.w;
  SetIdentity();
  zxmath::SetRow(*this, 0, {1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y - z * w), 2.0 * (x * z + y * w)});
  zxmath::SetRow(*this, 1, {2.0 * (x * y + z * w), 1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z - x * w)});
  zxmath::SetRow(*this, 2, {2.0 * (x * z - y * w), 2.0 * (y * z + x * w), 1.0 - 2.0 * (x * x + y * y)});
}

// Needs unit rows; the returned w is never negative. A quarter turn about Z has diagonal 0, 0, 1,
// so w2 = 2 / 4 = 0.5, w = 0.7071 and z = 2 / (4 * 0.7071) = 0.7071.
vec4 mtx43::ToQuaternion() const {
  const auto a = [this](int i, int j) { return static_cast<double>(m[i][j]); };
  const double w2 = (a(0, 0) + a(1, 1) + a(2, 2) + 1.0) / 4.0;
  if (w2 > 0.00001) {
    const double w = std::sqrt(w2);
    const double s = 1.0 / (4.0 * w);
    return ToFloat4((a(2, 1) - a(1, 2)) * s, (a(0, 2) - a(2, 0)) * s, (a(1, 0) - a(0, 1)) * s, w);
  }
  // At a half turn w is zero and cannot be a divisor, so the first clearly non-zero one of x, y
  // and z is taken from the diagonal and the rest follow from its products.
  const double x2 = -(a(1, 1) + a(2, 2)) / 2.0;
  if (x2 > 0.00001) {
    const double x = std::sqrt(x2);
    const double s = 1.0 / (2.0 * x);
    return ToFloat4(x, a(1, 0) * s, a(2, 0) * s, 0.0);
  }
  const double y2 = (1.0 - a(2, 2)) / 2.0;
  if (y2 > 0.00001) {
    const double y = std::sqrt(y2);
    return ToFloat4(0.0, y, a(2, 1) / (2.0 * y), 0.0);
  }
  return {0.0f, 0.0f, 1.0f, 0.0f};
}

void mtx43::Decompose(vec3* position, vec3* angles, vec3* scale) const {
  if (position) *position = GetRow(3);
  const DecomposedAxes axes = SplitAxes(*this);
  if (angles) *angles = EulerDegreesOf(axes.rows);
  if (scale) *scale = axes.scale.ToFloat();
}

void mtx43::DecomposeQuaternion(vec3* position, vec4* rotation, vec3* scale) const {
  if (position) *position = GetRow(3);
  if (scale) *scale = SplitAxes(*this).scale.ToFloat();
  if (!rotation) return;
  // Each axis normalised on its own; no straightening or sign correction.
  mtx43 unit = *this;
  for (int row = 0; row < 3; ++row) zxmath::SetRow(unit, row, zxmath::Normalized(zxmath::Row(*this, row)));
  *rotation = unit.ToQuaternion();
}

vec4 QuaternionSlerp(const vec4& q0, const vec4& q1, float t) {
  double d = Dot4(q0, q1);
  const double sign = d < 0.0 ? -1.0 : 1.0;
  d = std::fabs(d);
  double a = 1.0 - t;
  double b = t;
  // Nearly equal rotations keep the linear weights, as sin(theta) would be a divisor close to
  // zero. For a dot product of 0 and t = 0.5 both weights are sin(45 degrees) = 0.7071.
  if (1.0 - d >= 0.00001) {
    const double theta = std::acos(std::clamp(d, -1.0, 1.0));
    const double sinTheta = std::sin(theta);
    a = std::sin(theta - theta * t) / sinTheta;
    b = std::sin(theta * t) / sinTheta;
  }
  // q1 and -q1 are the same rotation, so flipping the weight picks the shorter arc.
  b *= sign;
  return ToFloat4(a * q0.x + b * q1.x, a * q0.y + b * q1.y, a * q0.z + b * q1.z, a * q0.w + b * q1.w);
}

vec4 QuaternionFromAxisAngle(const vec3& axis, float angle) {
  const double half = static_cast<double>(angle) / 2.0;
  const double s = std::sin(half);
  return ToFloat4(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
}

void QuaternionToAxisAngle(vec4& q, vec3& axis, float& angle) {
  q.w = std::clamp(q.w, -1.0f, 1.0f);
  const double w = q.w;
  angle = static_cast<float>(2.0 * std::acos(w));
  double s = std::sqrt(1.0 - w * w);
  // Close to no turn or a full turn the axis is undefined; dividing by 1 returns the tiny x, y, z
  // as they are, so the axis is then not unit length.
  if (std::fabs(s) < 0.00001) s = 1.0;
  axis = dvec3{q.x / s, q.y / s, q.z / s}.ToFloat();
}
