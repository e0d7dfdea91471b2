#pragma once
// Engine-internal: the gate in front of ODE. ODE ends the whole process on a
// value its own checks refuse (a rotation it cannot orthogonalise, a zero
// quaternion, a mass or inertia dMassCheck turns down), and a place, speed or
// force that is not finite spoils every body it touches a step later. Each
// setter of the binding asks here before it hands ODE anything; a refused call
// leaves one crash-log line and changes nothing. Valid values pass untouched.

#include <ode/common.h>

#include <initializer_list>

#include "foundation/Math/MathTypes.h"

struct dMass;
class IControlObject;

namespace engine::physics {

// A force, torque or speed past this (in any component) is no design: one
// step of it overflows the solver's integration, which then ends the process
// on its own assertion.
inline constexpr float kMaxStepVector = 1.0e12f;

// What is wrong with a value ODE is about to get, or null when it may have it.
const char* ScalarFault(float value);
const char* VectorFault(std::initializer_list<vec3> values);
// Also refuses points beyond the world's extent: the colliders assert on them.
const char* PositionFault(std::initializer_list<vec3> values);
// A rotation in ODE's layout (three rows of four; its columns are the body's
// axes): finite, no axis near zero, the axes not near a plane, and its first
// two rows far enough from parallel for ODE to orthogonalise them.
const char* RotationFault(const dMatrix3 rotation);
// A frame's axes (its rows) as ODE's rotation (its columns).
void OdeRotationOf(const mtx43& frame, dMatrix3 rotation);
// ODE normalises the quaternion itself: it only has to be finite and not zero.
const char* QuaternionFault(const dQuaternion q);
// What dBodySetMass checks: a finite mass above zero, a finite inertia that
// dMassCheck accepts, the centre of mass at the body's origin.
const char* MassFault(const dMass& mass);
// The binding's own mass settings: a finite mass and inertia scales above zero.
const char* MassFault(float mass, const vec3& inertiaScale);

// True when `fault` is null. Otherwise writes one crash-log line naming the
// setter, the owner and the body (-1: the binding as a whole), and answers false.
bool OdeAccepts(const char* setter, const IControlObject* owner, int body, const char* fault);

}  // namespace engine::physics
