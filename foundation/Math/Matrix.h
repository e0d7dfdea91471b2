#pragma once
// Matrix products and the quaternion routines. A quaternion and a matrix turn
// in opposite senses: FromQuaternion(QuaternionFromAxisAngle(axis, a)) is the
// transpose of SetRotationAxis(a in degrees, axis).

#include "foundation/Math/MathTypes.h"

// Product routines take the output, then R, then L, and compute out = L x R
// (a point goes through L first). The output may alias either factor.
using MatrixProductFn = void (*)(mtx43& out, const mtx43& r, const mtx43& l);

// Fourth column of out forced to (0, 0, 0, 1).
void MatrixMultiplyAffine(mtx43& out, const mtx43& r, const mtx43& l);
// Full 4 x 4 product.
void MatrixMultiplyGeneral(mtx43& out, const mtx43& r, const mtx43& l);

// Every product the matrix operations need goes through this table, so a
// faster routine can be swapped in for the whole process at once. Filled
// before any code runs.
struct MatrixProductTable {
  MatrixProductFn affine;
  MatrixProductFn general;
};
extern MatrixProductTable g_MatrixProducts;

// Slerp from q0 (t = 0) to q1 (t = 1) the short way round; not normalised.
vec4 QuaternionSlerp(const vec4& q0, const vec4& q1, float t);
// Angles in radians.
vec4 QuaternionFromAxisAngle(const vec3& axis, float angle);
// Clamps q.w into [-1, 1] and stores the clamped value back into q.
void QuaternionToAxisAngle(vec4& q, vec3& axis, float& angle);

// A vector perpendicular to the unit vector a (not normalised).
vec3 GetPerpendicular(const vec3& a);
// The view matrix looking along direction from position.
mtx43 LookAtMatrix(const vec3& direction, const vec3& position);
