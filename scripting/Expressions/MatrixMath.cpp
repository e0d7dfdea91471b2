/*
 * Builds, multiplies, inverts and transposes the 4x4 matrices of the language. Sums and
 * trigonometry run in double and are rounded to float when the result is stored. The view matrix
 * is made in two steps: a look-along frame is assembled column by column from cross products, then
 * inverted by the general routine. Routines that read a matrix while producing another work
 * through a local copy, so input and output may be the same object.
 */
#include "scripting/Expressions/MatrixMath.h"

#include <cmath>

namespace parser {

namespace {
// Pi / 180 cut to eight significant digits. 90 degrees becomes 1.57079628, so its cosine is about
// 5e-8 instead of 0; more digits would slightly change the matrices scripts get.
constexpr double kDegToRad = 0.017453292;

vec3 Normalized(vec3 v) {
  v.Normalize();
  return v;
}

// The fourth element is 1 for column 3 and 0 for the others, which keeps the bottom row at 0 0 0
// 1: points pick up the translation, directions don't.
void SetColumn(mtx44& m, int column, const vec3& v) {
  m.m[4 * column] = v.x;
  m.m[4 * column + 1] = v.y;
  m.m[4 * column + 2] = v.z;
  m.m[4 * column + 3] = column == 3 ? 1.0f : 0.0f;
}
}  // namespace

void Multiply4x4(mtx44& out, const mtx44& a, const mtx44& b) {
  mtx44 r;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      double sum = 0.0;
      // Row i of a times column j of b: k steps through a by whole columns (4k + i) and through b
      // inside one column (4j + k).
      for (int k = 0; k < 4; ++k) sum += double{a.m[4 * k + i]} * b.m[4 * j + k];
      r.m[4 * j + i] = static_cast<float>(sum);
    }
  }
  out = r;
}

void SetRotationAxis(mtx44& m, float angle, float x, float y, float z) {
  const double r = angle * kDegToRad;
  const double c = std::cos(r);
  const double s = std::sin(r);
  const double t = 1.0 - c;
  // Each line of four is a column of the matrix, not a row. For 90 degrees about (0, 0, 1), c is
  // about 0 and s about 1, so the first column is about (0, 1, 0): x turns towards y. An axis of
  // another length also scales: (0, 0, 2) at 90 degrees gives about 4 in element 10.
  const double m_values[16] = {c + t * x * x,     t * x * y + s * z, t * x * z - s * y, 0,
                               t * x * y - s * z, c + t * y * y,     t * y * z + s * x, 0,
                               t * x * z + s * y, t * y * z - s * x, c + t * z * z,     0,
                               0,                 0,                 0,                 1};
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(m_values[i]);
}

void SetRotationXYZ(mtx44& m, float a, float b, float c) {
  const double ca = std::cos(a * kDegToRad), sa = std::sin(a * kDegToRad);
  const double cb = std::cos(b * kDegToRad), sb = std::sin(b * kDegToRad);
  const double cc = std::cos(c * kDegToRad), sc = std::sin(c * kDegToRad);
  // The product written out, again one column per line. Applied to a vector, the turn by c acts
  // first, then b, then a.
  const double v[16] = {cb * cc,  sa * sb * cc + ca * sc, sa * sc - ca * sb * cc, 0,
                        -cb * sc, ca * cc - sa * sb * sc, ca * sb * sc + sa * cc, 0,
                        sb,       -sa * cb,               ca * cb,                0,
                        0,        0,                      0,                      1};
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(v[i]);
}

void SetLookDirection(const vec3& d, mtx44& m, const vec3& up, const vec3& p) {
  const vec3 f = Normalized(d);
  vec3 r = Cross(up, f);
  // When up is parallel to f their cross product vanishes and gives no right vector, so the x axis
  // stands in for up. The length must be tested before r is normalised, while it still shows how
  // close to parallel the two were.
  if (r.Length() < 0.0001f) r = Cross(vec3(1, 0, 0), f);
  r = Normalized(r);
  // f and r are perpendicular unit vectors, so u has unit length without normalising. For d = (0,
  // 0, 1) and up = (0, 1, 0) the columns are x, y and z, an unrotated frame.
  const vec3 u = Cross(f, r);
  SetColumn(m, 0, r);
  SetColumn(m, 1, u);
  SetColumn(m, 2, f);
  SetColumn(m, 3, p);
}

void SetViewFromDirection(mtx44& m, const vec3& d, const vec3& p) {
  // Near the vertical, y can't serve as up, so z is used. The test reads d before it is
  // normalised: (0, 2, 2) selects z just as (0, 1, 0) does.
  const vec3 up = d.y > 0.9999f || d.y < -0.9999f ? vec3(0, 0, 1) : vec3(0, 1, 0);
  SetLookDirection(d, m, up, p);
  // The frame takes local coordinates to world ones; a view needs the opposite, which brings p to
  // the origin.
  InvertGeneral(m);
}

void InvertGeneral(mtx44& matrix) {
  double m[16];
  for (int i = 0; i < 16; ++i) m[i] = matrix.m[i];
  double inv[16];
  // inv collects the adjugate, the transposed cofactors, in the same index layout as m. Inverting
  // and transposing can be swapped, so the formulas hold whether the indices are read by rows or
  // by columns.
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // The first row of m against the first column of its adjugate.
  const double det = m[0] * inv[0] + m[4] * inv[1] + m[8] * inv[2] + m[12] * inv[3];
  // For a uniform scaling by 2, det is 2 * 2 * 2 * 1 = 8 and inv[0] is 2 * 2 * 1 = 4, so element 0
  // becomes 4 / 8 = 0.5.
  const double scale = 1.0 / det;
  for (int i = 0; i < 16; ++i) matrix.m[i] = static_cast<float>(inv[i] * scale);
}

void GetTransposed(mtx44& out, const mtx44& in) {
  mtx44 r;
  // Element 1 of the result comes from element 4 of the input, and element 4 from element 1; the
  // diagonal stays.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[4 * i + j] = in.m[4 * j + i];
  out = r;
}

}  // namespace parser
