#include "foundation/Math/MathHelpers.h"

#include "foundation/Math/MathPrecise.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using zxmath::dvec3;

namespace {

constexpr float kInv360 = 0.0027777778f;

double WrapDegrees(double angle) {
  const double shifted = angle + 180.0;
  const double a = shifted - 360.0 * std::floor(shifted * kInv360);
  if (a <= 0.0 || a > 360.0) return 180.0;
  return a - 180.0;
}

double YawDegreesOf(const vec3& v) { return zxmath::Degrees(std::atan2(static_cast<double>(v.z), v.x)); }

struct CatmullRomTerms {
  double linear;
  double quadratic;
  double cubic;
};

CatmullRomTerms CatmullRomCoefficients(double p0, double p1, double p2, double p3) {
  return {(p2 - p0) / 2.0, (p0 + 2.0 * p2) - (p3 + 5.0 * p1) / 2.0, (3.0 * p1 + p3 - p0 - 3.0 * p2) / 2.0};
}

vec3 CatmullRomDerivatives(double t, double p0, double p1, double p2, double p3) {
  const CatmullRomTerms c = CatmullRomCoefficients(p0, p1, p2, p3);
  const double value = p1 + t * (c.linear + t * (c.quadratic + t * c.cubic));
  const double first = c.linear + t * (2.0 * c.quadratic + t * 3.0 * c.cubic);
  const double second = 2.0 * c.quadratic + t * 6.0 * c.cubic;
  return dvec3{value, first, second}.ToFloat();
}

}  // namespace

float DampingPow(float base, float dt) {
  if (dt <= 0.0f) return base > 0.0f ? 1.0f : 0.0f;
  return static_cast<float>(std::pow(static_cast<double>(base), 50.0 * std::min(dt, 0.5f)));
}

float MoveTowards(float current, float target, float rate, float dt) {
  if (current == target) return current;
  const double step = static_cast<double>(rate) * dt;
  const double diff = static_cast<double>(target) - current;
  if (std::fabs(diff) <= step) return target;
  return static_cast<float>(diff > 0.0 ? current + step : current - step);
}

float MoveTowardsAsymmetric(float current, float target, float risingRate, float fallingRate, float dt) {
  if (current == target) return current;
  const double diff = static_cast<double>(target) - current;
  if (target > current) {
    const double rise = static_cast<double>(dt) * risingRate;
    return diff <= rise ? target : static_cast<float>(current + rise);
  }
  const double fall = static_cast<double>(dt) * fallingRate;
  return diff >= -fall ? target : static_cast<float>(current - fall);
}

float MoveTowardsAngle(float current, float target, float rate, float dt) {
  if (current == target) return current;
  const double d = WrapDegrees(static_cast<double>(target) - current);
  const double step = static_cast<double>(rate) * dt;
  if (std::fabs(d) <= step) return target;
  return static_cast<float>(WrapDegrees(d > 0.0 ? current + step : current - step));
}

float NormalizeAngleDeg(float angle) { return static_cast<float>(WrapDegrees(angle)); }

float MaxFloat(float a, float b) { return a > b ? a : b; }

float SmoothStep(float e0, float e1, float x) {
  if (x < e0) return 0.0f;
  if (x >= e1) return 1.0f;
  const double t = (static_cast<double>(x) - e0) / (static_cast<double>(e1) - e0);
  return static_cast<float>(t * t * (3.0 - 2.0 * t));
}

float LinearStep(float e0, float e1, float x) {
  if (e0 <= e1) {
    if (x < e0) return 0.0f;
    if (x >= e1) return 1.0f;
  } else {
    if (x < e1) return 1.0f;
    if (x >= e0) return 0.0f;
  }
  return static_cast<float>((static_cast<double>(x) - e0) / (static_cast<double>(e1) - e0));
}

float MapRange(float a, float b, float x, float d, float e) {
  if (d == e) return a;
  const double u = (static_cast<double>(x) - d) / (static_cast<double>(e) - d);
  return static_cast<float>(a + u * (static_cast<double>(b) - a));
}

float MapRangeClamped(float a, float b, float x, float d, float e) {
  if (d <= e) {
    if (x <= d) return a;
    if (x >= e) return b;
  } else {
    if (x >= d) return a;
    if (x <= e) return b;
  }
  return MapRange(a, b, x, d, e);
}

float SafeAcos(float x) { return static_cast<float>(std::acos(std::clamp(static_cast<double>(x), -1.0, 1.0))); }

int Sign(float x) {
  if (x > 0.0f) return 1;
  if (x < 0.0f) return -1;
  return 0;
}

int Min(int a, int b) { return b < a ? b : a; }

float CatmullRom(float t, float p0, float p1, float p2, float p3) {
  return CatmullRomDerivatives(t, p0, p1, p2, p3).x;
}

vec3 CatmullRomWithDerivatives(float t, float p0, float p1, float p2, float p3) {
  return CatmullRomDerivatives(t, p0, p1, p2, p3);
}

void CatmullRomVec3(float t, const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, vec3* value,
                    vec3* firstDerivative, vec3* secondDerivative) {
  const vec3 x = CatmullRomDerivatives(t, p0.x, p1.x, p2.x, p3.x);
  const vec3 y = CatmullRomDerivatives(t, p0.y, p1.y, p2.y, p3.y);
  const vec3 z = CatmullRomDerivatives(t, p0.z, p1.z, p2.z, p3.z);
  if (value) *value = {x.x, y.x, z.x};
  if (firstDerivative) *firstDerivative = {x.y, y.y, z.y};
  if (secondDerivative) *secondDerivative = {x.z, y.z, z.z};
}

vec3 CatmullRomPoint(float t, const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3) {
  return {CatmullRom(t, p0.x, p1.x, p2.x, p3.x), CatmullRom(t, p0.y, p1.y, p2.y, p3.y),
          CatmullRom(t, p0.z, p1.z, p2.z, p3.z)};
}

void CatmullRomXZ(const vec3& p1, const vec3& p2, const vec3& p3, const vec3& p0, vec3& out, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  const auto axis = [&](float a0, float a1, float a2, float a3) {
    return 0.5f * (2.0f * a1 + (a2 - a0) * t + (2.0f * a0 - 5.0f * a1 + 4.0f * a2 - a3) * t2 +
                   (3.0f * a1 - a0 - 3.0f * a2 + a3) * t3);
  };
  out.x = axis(p0.x, p1.x, p2.x, p3.x);
  out.z = axis(p0.z, p1.z, p2.z, p3.z);
  out.y = p1.y + t * (p2.y - p1.y);
}

float vec3::DistanceXZ(const vec3& a, const vec3& b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dz = static_cast<double>(a.z) - b.z;
  return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

float vec3::GetPitchDeg(const vec3& direction) {
  if (direction.x == 0.0f && direction.z == 0.0f) return direction.y > 0.0f ? 90.0f : -90.0f;
  const double x = direction.x;
  const double z = direction.z;
  return static_cast<float>(zxmath::Degrees(std::atan(direction.y / std::sqrt(x * x + z * z))));
}

vec3 vec3::FromAnglesDeg(float yaw, float pitch) {
  if (pitch >= 90.0f) return {0.0f, 1.0f, 0.0f};
  if (pitch <= -90.0f) return {0.0f, -1.0f, 0.0f};
  const double yawRad = zxmath::Radians(yaw);
  const dvec3 dir{std::cos(yawRad), std::tan(zxmath::Radians(pitch)), std::sin(yawRad)};
  return zxmath::Normalized(dir).ToFloat();
}

vec3 vec3::FromYawDeg(float yaw) {
  const double yawRad = zxmath::Radians(yaw);
  return zxmath::Normalized({std::cos(yawRad), 0.0, std::sin(yawRad)}).ToFloat();
}

vec3 vec3::InterpolateDirection(const vec3& from, const vec3& to, float t) {
  const double yawFrom = YawDegreesOf(from);
  const double pitchFrom = GetPitchDeg(from);
  const double yaw = WrapDegrees(yawFrom + t * WrapDegrees(YawDegreesOf(to) - yawFrom));
  const double pitch = WrapDegrees(pitchFrom + t * WrapDegrees(GetPitchDeg(to) - pitchFrom));
  return FromAnglesDeg(static_cast<float>(yaw), static_cast<float>(pitch));
}

float AngleXZDeg(const vec3& point, const vec3& origin) {
  const double dx = static_cast<double>(point.x) - origin.x;
  const double dz = static_cast<double>(point.z) - origin.z;
  if (dx == 0.0 && dz == 0.0) return 0.0f;
  // atan2 of the magnitudes is atan(|dz| / |dx|) without dividing by a zero dx.
  const double a = zxmath::Degrees(std::atan2(std::fabs(dz), std::fabs(dx)));
  double angle = 360.0 - a;
  if (dx <= 0.0 && dz >= 0.0) {
    angle = a;
  } else if (dx > 0.0 && dz >= 0.0) {
    angle = 180.0 - a;
  } else if (dx > 0.0) {
    angle = 180.0 + a;
  }
  return static_cast<float>(angle);
}

vec3 CombineAxes(const vec3& origin, const vec3& axis1, const vec3& axis2, const vec3& axis3,
                 const vec3& coefficients) {
  return (dvec3(origin) + dvec3(axis1) * coefficients.x + dvec3(axis2) * coefficients.y +
          dvec3(axis3) * coefficients.z)
      .ToFloat();
}

float ProjectPointOnLine(const vec3& p, const vec3& s, const vec3& e, vec3* foot) {
  const dvec3 start(s);
  const dvec3 line = dvec3(e) - start;
  const double length = line.Length();
  double t = 0.0;
  if (length > 0.00001) t = zxmath::Dot(line * (1.0 / length), dvec3(p) - start) / length;
  if (foot) *foot = (start + line * t).ToFloat();
  return static_cast<float>(t);
}

float DistancePointToLine(const vec3& p, const vec3& s, const vec3& e) {
  if ((dvec3(e) - dvec3(s)).Length() <= 0.00001) return 0.0f;
  vec3 foot;
  ProjectPointOnLine(p, s, e, &foot);
  return static_cast<float>((dvec3(p) - dvec3(foot)).Length());
}

float ClosestPointOnSegment(const vec3& p, const vec3& s, const vec3& e, vec3& out) {
  vec3 foot;
  const float t = ProjectPointOnLine(p, s, e, &foot);
  const dvec3 footPoint(foot);
  const dvec3 line = dvec3(e) - dvec3(s);
  const dvec3 toStart = footPoint - dvec3(s);
  const dvec3 toEnd = footPoint - dvec3(e);
  const double lineSq = zxmath::Dot(line, line);
  const double startSq = zxmath::Dot(toStart, toStart);
  const double endSq = zxmath::Dot(toEnd, toEnd);
  if (startSq <= lineSq && endSq <= lineSq) {
    out = foot;
    return t;
  }
  if (startSq < endSq) {
    out = s;
    return 0.0f;
  }
  out = e;
  return 1.0f;
}

bool IsLeftOfLineXZ(const vec3& p, const vec3& s, const vec3& e) {
  const double cross = (static_cast<double>(p.x) - s.x) * (static_cast<double>(e.z) - s.z) -
                       (static_cast<double>(p.z) - s.z) * (static_cast<double>(e.x) - s.x);
  return cross > 0.0;
}

float DistanceAlongHeadingXZ(const vec3& origin, const vec3& point, const vec3& heading) {
  dvec3 toPoint{static_cast<double>(point.x) - origin.x, 0.0, static_cast<double>(point.z) - origin.z};
  const double distance = toPoint.Normalize();
  if (distance == 0.0) return 0.0f;  // standing on the point: no way to go, and no 0/0
  const dvec3 flatHeading = zxmath::Normalized({heading.x, 0.0, heading.z});
  const double cosine = std::fabs(zxmath::Dot(toPoint, flatHeading));
  // A heading square to the point (or no horizontal heading) never comes level with it.
  if (cosine == 0.0) return FLT_MAX;
  return static_cast<float>(std::min(distance / cosine, static_cast<double>(FLT_MAX)));
}

float ClampFloat(float value, float lo, float hi) {
  if (value < lo) return lo;
  if (hi < value) return hi;
  return value;
}

float NormalizeIfLong(vec3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length > 0.000001f) v = vec3(v.x / length, v.y / length, v.z / length);
  return length;
}

float CosAngleXZ(const vec3& a, const vec3& b) {
  const float lengths = std::sqrt(a.x * a.x + a.z * a.z) * std::sqrt(b.x * b.x + b.z * b.z);
  if (!(lengths > 0.0f)) return 0.0f;
  return (a.x * b.x + a.z * b.z) / lengths;
}

float AngleBetweenDeg(const vec3& a, const vec3& b) {
  vec3 u = a;
  vec3 w = b;
  NormalizeIfLong(u);
  NormalizeIfLong(w);
  const float dot = ClampFloat(u.x * w.x + u.y * w.y + u.z * w.z, -1.0f, 1.0f);
  return std::acos(dot) * 57.29578f;
}

float AngleBetweenXZDeg(const vec3& a, const vec3& b) {
  return AngleBetweenDeg(vec3(a.x, 0.0f, a.z), vec3(b.x, 0.0f, b.z));
}

vec3& LinePlaneIntersection(const vec3& planePoint, const vec3& planeNormal, vec3& out, const vec3& a, const vec3& b) {
  const vec3 ab = a - b;
  const float d = Dot(ab, planeNormal);
  if (std::fabs(d) > 0.001f) {
    out = b + ab * (Dot(planePoint - b, planeNormal) / d);
  } else {
    out = vec3();
  }
  return out;
}
