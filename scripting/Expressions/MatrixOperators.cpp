// Operators that make, combine, invert or apply an mtx44.
#include "scripting/Expressions/MatrixMath.h"
#include "scripting/Expressions/OperatorNodes.h"
#include "scripting/Expressions/OperatorTables.h"

namespace parser {

namespace {

using M = mtx44;
using V3 = vec3;
using V4 = vec4;
using F = float;

// Component i of M (x, y, z, w) in double.
double Row(const M& m, int i, double x, double y, double z, double w) {
  // A row's elements lie four apart, since the storage runs down the columns.
  return m.m[i] * x + m.m[4 + i] * y + m.m[8 + i] * z + m.m[12 + i] * w;
}

// w decides whether column 3 counts. With a translation by (5, 0, 0), (1, 2, 3) becomes (6, 2, 3)
// for w = 1 and stays as it is for w = 0. The fourth row is not evaluated, so there is no
// perspective divide.
V3 Apply3(const M& m, const V3& v, double w) {
  return {F(Row(m, 0, v.x, v.y, v.z, w)), F(Row(m, 1, v.x, v.y, v.z, w)), F(Row(m, 2, v.x, v.y, v.z, w))};
}

V4 Apply4(const M& m, const V4& v) {
  return {F(Row(m, 0, v.x, v.y, v.z, v.w)), F(Row(m, 1, v.x, v.y, v.z, v.w)), F(Row(m, 2, v.x, v.y, v.z, v.w)),
          F(Row(m, 3, v.x, v.y, v.z, v.w))};
}

M Scaling(F x, F y, F z) {
  // A new mtx44 starts as the identity, so just the changed elements are set here; the last
  // diagonal element stays 1.
  M m;
  m.m[0] = x;
  m.m[5] = y;
  m.m[10] = z;
  return m;
}

M Translation(F x, F y, F z) {
  M m;
  // Elements 12 to 14 are the top three of column 3, the ones Row multiplies by w.
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}

M Product(const M& a, const M& b) {
  M out;
  Multiply4x4(out, a, b);
  return out;
}

M Axis(const V3& axis, F angle) {
  M m;
  SetRotationAxis(m, angle, axis.x, axis.y, axis.z);
  return m;
}

M Angles(F a, F b, F c) {
  M m;
  SetRotationXYZ(m, a, b, c);
  return m;
}

M View(const V3& d, const V3& p) {
  M m;
  SetViewFromDirection(m, d, p);
  return m;
}

// Takes its matrix by value because InvertGeneral works in place; the operand's own value stays
// untouched.
M Inverse(M m) {
  InvertGeneral(m);
  return m;
}

M Transposed(const M& in) {
  M out;
  GetTransposed(out, in);
  return out;
}

// Operand types select among rows with the same operator. OP_mulp treats a vec3 as a point with w
// = 1 but uses a vec4's own w, while OP_mulv takes a vec3 as a direction. OP_rotation with a vec3
// and a float turns about that axis; with three floats it takes angles about x, y and z.
constexpr operator_entry kMatrixRows[] = {
    row2<OP_mul, M, M, M, [](const M& a, const M& b) { return Product(a, b); }>(),
    row2<OP_mulp, V3, M, V3, [](const M& m, const V3& p) { return Apply3(m, p, 1.0); }>(),
    row2<OP_mulv, V3, M, V3, [](const M& m, const V3& v) { return Apply3(m, v, 0.0); }>(),
    row2<OP_mulp, V4, M, V4, [](const M& m, const V4& v) { return Apply4(m, v); }>(),
    row1<OP_scaling, M, F, [](F s) { return Scaling(s, s, s); }>(),
    row3<OP_scaling, M, F, F, F, [](F x, F y, F z) { return Scaling(x, y, z); }>(),
    row1<OP_scaling, M, V3, [](const V3& v) { return Scaling(v.x, v.y, v.z); }>(),
    row2<OP_rotation, M, V3, F, [](const V3& axis, F angle) { return Axis(axis, angle); }>(),
    row3<OP_rotation, M, F, F, F, [](F a, F b, F c) { return Angles(a, b, c); }>(),
    row3<OP_translation, M, F, F, F, [](F x, F y, F z) { return Translation(x, y, z); }>(),
    row1<OP_translation, M, V3, [](const V3& v) { return Translation(v.x, v.y, v.z); }>(),
    row2<OP_orientation, M, V3, V3, [](const V3& d, const V3& p) { return View(d, p); }>(),
    row1<OP_transpose, M, M, [](const M& m) { return Transposed(m); }>(),
    row1<OP_invert, M, M, [](const M& m) { return Inverse(m); }>(),
};

}  // namespace

std::span<const operator_entry> MatrixOperators() { return kMatrixRows; }

}  // namespace parser
