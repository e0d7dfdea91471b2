#pragma once
// The language's own 4x4 matrix routines. mtx44 keeps element (row r,
// column c) at 4c + r and acts on column vectors, unlike the game's mtx43,
// so it has routines of its own.

#include "scripting/Expressions/Node.h"

namespace parser {

// out = a b: applied to a point, b acts first.
void Multiply4x4(mtx44& out, const mtx44& a, const mtx44& b);
// About the axis as given (not normalised), angle in degrees.
void SetRotationAxis(mtx44& m, float angle, float x, float y, float z);
// Rx(a) Ry(b) Rz(c), angles in degrees.
void SetRotationXYZ(mtx44& m, float a, float b, float c);
// The frame at p looking along d: columns right, up, forward, p.
void SetLookDirection(const vec3& d, mtx44& m, const vec3& up, const vec3& p);
// The inverse of that frame, with the up vector chosen from the raw d.y.
void SetViewFromDirection(mtx44& m, const vec3& d, const vec3& p);
// Cofactors in double; the determinant is not tested (a singular matrix
// becomes infinities and NaNs).
void InvertGeneral(mtx44& m);
void GetTransposed(mtx44& out, const mtx44& in);

}  // namespace parser
