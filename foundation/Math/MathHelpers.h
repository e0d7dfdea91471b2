#pragma once
// Scalar, angle, curve and point/line helpers shared by vehicles, cameras, AI,
// replays and the HUD. Angles are degrees unless the name says otherwise;
// the ground plane is XZ. Intermediate values are carried in double.

#include "foundation/Math/MathTypes.h"

// Frame-rate independent damping factor: base^(50 * min(dt, 0.5)); for
// dt <= 0 it is 1 for a positive base, else 0.
float DampingPow(float base, float dt);

// Steps current towards target by at most rate * dt.
float MoveTowards(float current, float target, float rate, float dt);
float MoveTowardsAsymmetric(float current, float target, float risingRate, float fallingRate, float dt);
// The same for an angle, the short way round, the result wrapped.
float MoveTowardsAngle(float current, float target, float rate, float dt);
// Wraps into (-180, 180]; -180 becomes 180.
float NormalizeAngleDeg(float angle);

// a when a > b, else b: equal values and a NaN on either side give b.
float MaxFloat(float a, float b);
float SmoothStep(float e0, float e1, float x);
// With e0 > e1 the ramp falls from 1 to 0.
float LinearStep(float e0, float e1, float x);
// Maps x from [d, e] onto [a, b], unclamped; a when d == e.
float MapRange(float a, float b, float x, float d, float e);
float MapRangeClamped(float a, float b, float x, float d, float e);
// Radians.
float SafeAcos(float x);
int Sign(float x);
int Min(int a, int b);

// Uniform Catmull-Rom through p1 (t = 0) and p2 (t = 1).
float CatmullRom(float t, float p0, float p1, float p2, float p3);
// x = value, y = first derivative, z = second derivative (with respect to t).
vec3 CatmullRomWithDerivatives(float t, float p0, float p1, float p2, float p3);
// Any output may be null.
void CatmullRomVec3(float t, const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, vec3* value,
                    vec3* firstDerivative, vec3* secondDerivative);
vec3 CatmullRomPoint(float t, const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3);
// A path over the ground: Catmull-Rom in x and z from p1 (t = 0) to p2
// (t = 1), the height straight from p1 to p2. Arguments in the callers'
// order: p1, p2, p3, then p0.
void CatmullRomXZ(const vec3& p1, const vec3& p2, const vec3& p3, const vec3& p0, vec3& out, float t);

// Direction angle of point - origin in the ground plane, in [0, 360).
float AngleXZDeg(const vec3& point, const vec3& origin);
vec3 CombineAxes(const vec3& origin, const vec3& axis1, const vec3& axis2, const vec3& axis3,
                 const vec3& coefficients);

// The line runs through s at t = 0 and e at t = 1. Returns t of p's foot.
float ProjectPointOnLine(const vec3& p, const vec3& s, const vec3& e, vec3* foot = nullptr);
float DistancePointToLine(const vec3& p, const vec3& s, const vec3& e);
// Writes the closest point of the segment and returns its t (0 or 1 at the ends).
float ClosestPointOnSegment(const vec3& p, const vec3& s, const vec3& e, vec3& out);
bool IsLeftOfLineXZ(const vec3& p, const vec3& s, const vec3& e);
// Exactly zero: callers use the zero vector as "not given".
inline bool IsZeroVector(const vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
// Horizontal distance to point over |cos| of its angle to the heading: how far
// one travels along the heading to come level with the point.
float DistanceAlongHeadingXZ(const vec3& origin, const vec3& point, const vec3& heading);

// lo below lo, else hi above hi, else the value (lo wins when the bounds cross).
float ClampFloat(float value, float lo, float hi);
// Divides by the length when it is above 0.000001, else leaves the vector;
// returns the length.
float NormalizeIfLong(vec3& v);
// The cosine of the angle between two vectors on the ground plane; 0 when
// either has no horizontal length.
float CosAngleXZ(const vec3& a, const vec3& b);
// The angle between two vectors flattened onto the ground plane, and
// between the vectors themselves, in degrees (0 for a zero vector).
float AngleBetweenXZDeg(const vec3& a, const vec3& b);
float AngleBetweenDeg(const vec3& a, const vec3& b);
// Where the line through a and b meets the plane; the zero vector when the
// line runs (almost) parallel to it. Writes and returns out.
vec3& LinePlaneIntersection(const vec3& planePoint, const vec3& planeNormal, vec3& out, const vec3& a, const vec3& b);
