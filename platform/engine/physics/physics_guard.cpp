#include "platform/engine/physics/physics_guard.h"

#include <ode/ode.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/world_limits.h"
#include "platform/engine/level/control_object.h"
#include "platform/filesystem/crash_log.h"

namespace {

// How far from a plane (relative to their lengths) three axes, or from a line
// two rows, must stand. A turned and scaled frame is near 1; ODE's own check
// after its Gram-Schmidt step only fails some ten orders of magnitude lower.
constexpr double kGuardMinIndependence = 1e-6;
// The least inertia per kilogram a body may have: a radius of gyration of 0.1 mm.
constexpr double kGuardMinInertiaPerMass = 1e-4;
// An axis shorter than this (a scale of a millionth) has collapsed.
constexpr double kGuardMinAxisLength = 1e-6;

struct SGuardVec {
  double x, y, z;
  double Length() const { return std::sqrt(x * x + y * y + z * z); }
};

SGuardVec GuardCross(const SGuardVec& a, const SGuardVec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double GuardDot(const SGuardVec& a, const SGuardVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Nearly every frame a geom or body is placed at is a turn with little or
// no scale. One whose axes and rows all lie between half and twice unit
// length and whose volume is well clear of zero passes the full test with
// orders of magnitude to spare: the rows' area is at least the volume over
// the last row's length. Anything else, not finite included (its
// comparisons fail), takes the full test.
bool ClearlySoundRotation(const dMatrix3 r) {
  const auto near = [](double a, double b, double c) {
    const double squared = a * a + b * b + c * c;
    return squared > 0.25 && squared < 4.0;
  };
  if (!(near(r[0], r[4], r[8]) && near(r[1], r[5], r[9]) && near(r[2], r[6], r[10]) && near(r[0], r[1], r[2]) &&
        near(r[4], r[5], r[6]) && near(r[8], r[9], r[10]))) {
    return false;
  }
  const double volume = r[0] * (r[5] * r[10] - r[6] * r[9]) - r[1] * (r[4] * r[10] - r[6] * r[8]) +
                        r[2] * (r[4] * r[9] - r[5] * r[8]);
  return std::fabs(volume) > 1e-3;
}

}  // namespace

namespace engine::physics {

const char* ScalarFault(float value) { return std::isfinite(value) ? nullptr : "a value that is not finite"; }

const char* VectorFault(std::initializer_list<vec3> values) {
  for (const vec3& v : values) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "a vector that is not finite";
    if (std::fabs(v.x) > kMaxStepVector || std::fabs(v.y) > kMaxStepVector || std::fabs(v.z) > kMaxStepVector) {
      return "a vector too large to step";
    }
  }
  return nullptr;
}

const char* PositionFault(std::initializer_list<vec3> values) {
  for (const vec3& v : values) {
    if (!engine::IsWorldVector(v)) return "a position that is not finite or outside the world";
  }
  return nullptr;
}

void OdeRotationOf(const mtx43& frame, dMatrix3 rotation) {
  const auto& m = frame.m;
  rotation[0] = m[0][0], rotation[1] = m[1][0], rotation[2] = m[2][0], rotation[3] = 0;
  rotation[4] = m[0][1], rotation[5] = m[1][1], rotation[6] = m[2][1], rotation[7] = 0;
  rotation[8] = m[0][2], rotation[9] = m[1][2], rotation[10] = m[2][2], rotation[11] = 0;
}

const char* RotationFault(const dMatrix3 r) {
  if (ClearlySoundRotation(r)) return nullptr;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (!std::isfinite(r[i * 4 + j])) return "a rotation that is not finite";
    }
  }
  const SGuardVec row0{r[0], r[1], r[2]}, row1{r[4], r[5], r[6]};
  const SGuardVec axis0{r[0], r[4], r[8]}, axis1{r[1], r[5], r[9]}, axis2{r[2], r[6], r[10]};
  const double l0 = axis0.Length(), l1 = axis1.Length(), l2 = axis2.Length();
  if (!(l0 > kGuardMinAxisLength) || !(l1 > kGuardMinAxisLength) || !(l2 > kGuardMinAxisLength)) {
    return "a degenerate rotation (an axis of about zero length)";
  }
  const double volume = std::fabs(GuardDot(GuardCross(axis0, axis1), axis2));
  const double rowArea = GuardCross(row0, row1).Length();
  if (!(volume > kGuardMinIndependence * l0 * l1 * l2) ||
      !(rowArea > kGuardMinIndependence * row0.Length() * row1.Length())) {
    return "a degenerate rotation (its axes lie in a plane)";
  }
  return nullptr;
}

const char* QuaternionFault(const dQuaternion q) {
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(q[i])) return "a quaternion that is not finite";
  }
  // The test ODE makes before it divides by the length.
  const dReal square = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
  if (!(square > 0) || !std::isfinite(square)) return "a quaternion of zero length";
  return nullptr;
}

const char* MassFault(const dMass& mass) {
  if (!std::isfinite(mass.mass) || !(mass.mass > 0)) return "a mass that is not finite and above zero";
  if (!engine::IsBodyMass(static_cast<float>(mass.mass))) return "a mass the solver cannot step";
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(mass.c[i])) return "a centre of mass that is not finite";
    for (int j = 0; j < 3; ++j) {
      if (!std::isfinite(mass.I[i * 4 + j])) return "an inertia that is not finite";
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(mass.c[i]) > std::numeric_limits<dReal>::epsilon()) return "a centre of mass off the body's origin";
  }
  if (!dMassCheck(&mass)) return "an inertia that is not positive definite";
  // A body whose inertia is next to nothing turns without bound under the
  // least torque, and the step that follows ends the process on its
  // quaternion. No vehicle part or prop has its mass within a tenth of a
  // millimetre of its centre (inertias in kg cm²).
  for (int i = 0; i < 3; ++i) {
    if (!(mass.I[i * 5] >= kGuardMinInertiaPerMass * mass.mass)) return "an inertia too small to step";
  }
  return nullptr;
}

const char* MassFault(float mass, const vec3& inertiaScale) {
  if (!std::isfinite(mass) || !(mass > 0.0f)) return "a mass that is not finite and above zero";
  if (!engine::IsBodyMass(mass)) return "a mass the solver cannot step";
  if (VectorFault({inertiaScale}) || !(inertiaScale.x > 0.0f) || !(inertiaScale.y > 0.0f) || !(inertiaScale.z > 0.0f)) {
    return "an inertia scale that is not finite and above zero";
  }
  return nullptr;
}

bool OdeAccepts(const char* setter, const IControlObject* owner, int body, const char* fault) {
  if (!fault) return true;
  const IGSObject* object = owner ? owner->GetGSObject() : nullptr;
  char who[160];
  if (object) {
    std::snprintf(who, sizeof(who), "object %d \"%s\" (%s)", object->GetID(), object->GetName(),
                  object->GetRTTI() ? object->GetRTTI()->GetClassNameA() : "?");
  } else {
    std::snprintf(who, sizeof(who), "%s", owner ? "an object outside the engine" : "a binding without an object");
  }
  char part[24] = "";
  if (body >= 0) std::snprintf(part, sizeof(part), ", body %d", body);
  CrashLog("[%s] %s%s: refused %s\n", setter, who, part, fault);
  return false;
}

}  // namespace engine::physics
