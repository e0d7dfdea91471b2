#include "foundation/Math/Matrix.h"

#include "foundation/Math/MathPrecise.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using zxmath::dvec3;

constinit MatrixProductTable g_MatrixProducts = {&MatrixMultiplyAffine, &MatrixMultiplyGeneral};

namespace {

mtx43 MakeAxisRotation(int axis, float angle) {
  mtx43 r;
  const double rad = zxmath::Radians(angle);
  const auto c = static_cast<float>(std::cos(rad));
  const auto s = static_cast<float>(std::sin(rad));
  // The two rows that turn: for X rows 1 and 2, for Y rows 2 and 0, for Z rows 0 and 1.
  const int a = (axis + 1) % 3;
  const int b = (axis + 2) % 3;
  r.m[a][a] = c;
  r.m[a][b] = s;
  r.m[b][a] = -s;
  r.m[b][b] = c;
  return r;
}

mtx43 MakeRotationAxis(float angle, const vec3& axis) {
  mtx43 r;
  r.SetRotationAxis(angle, axis);
  return r;
}

// M := R x M: R acts in the object's own frame, the translation stays.
void PreMultiply(mtx43& mat, const mtx43& rotation) {
  const mtx43 copy = mat;
  g_MatrixProducts.affine(mat, copy, rotation);
}

// M := M x R: R acts in the parent frame.
void PostMultiply(mtx43& mat, const mtx43& rotation) {
  const mtx43 copy = mat;
  g_MatrixProducts.affine(mat, rotation, copy);
}

[[maybe_unused]] void SetFourthColumnAffine(mtx43& mat) {
  mat.m[0][3] = 0.0f;
  mat.m[1][3] = 0.0f;
  mat.m[2][3] = 0.0f;
  mat.m[3][3] = 1.0f;
}

}  // namespace

void MatrixMultiplyAffine(mtx43& out, const mtx43& r, const mtx43& l) {
#if defined(__SSE2__)
  // Two columns to a register: every lane multiplies and adds in double in
  // the order the plain loop below does, so the result is the same to the bit.
  __m128d r01[4], r2[4];
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    r01[k] = _mm_cvtps_pd(_mm_loadu_ps(r.m[k]));
    r2[k] = _mm_set_sd(static_cast<double>(r.m[k][2]));
  }
  float result[4][4];
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const __m128d a = _mm_set1_pd(l.m[i][0]), b = _mm_set1_pd(l.m[i][1]), c = _mm_set1_pd(l.m[i][2]);
    __m128d s01 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(a, r01[0]), _mm_mul_pd(b, r01[1])), _mm_mul_pd(c, r01[2]));
    __m128d s2 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(a, r2[0]), _mm_mul_pd(b, r2[1])), _mm_mul_pd(c, r2[2]));
    if (i == 3) {
      s01 = _mm_add_pd(s01, r01[3]);
      s2 = _mm_add_pd(s2, r2[3]);
    }
    _mm_storeu_ps(result[i], _mm_movelh_ps(_mm_cvtpd_ps(s01), _mm_cvtpd_ps(s2)));
    result[i][3] = i == 3 ? 1.0f : 0.0f;
  }
  std::memcpy(out.m, result, sizeof result);
#else
  mtx43 result;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = static_cast<double>(l.m[i][0]) * r.m[0][j] + static_cast<double>(l.m[i][1]) * r.m[1][j] +
                   static_cast<double>(l.m[i][2]) * r.m[2][j];
      if (i == 3) sum += r.m[3][j];
      result.m[i][j] = static_cast<float>(sum);
    }
  }
  SetFourthColumnAffine(result);
  out = result;
#endif
}

void MatrixMultiplyGeneral(mtx43& out, const mtx43& r, const mtx43& l) {
  mtx43 result;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += static_cast<double>(l.m[i][k]) * r.m[k][j];
      result.m[i][j] = static_cast<float>(sum);
    }
  }
  out = result;
}

mtx43& mtx43::SetIdentity() {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) m[i][j] = (i == j) ? 1.0f : 0.0f;
  }
  return *this;
}

void mtx43::SetRotationX(float angle) { *this = MakeAxisRotation(0, angle); }
void mtx43::SetRotationY(float angle) { *this = MakeAxisRotation(1, angle); }
void mtx43::SetRotationZ(float angle) { *this = MakeAxisRotation(2, angle); }

void mtx43::SetRotationEuler(float x, float y, float z) {
  const mtx43 rz = MakeAxisRotation(2, z);
  const mtx43 ry = MakeAxisRotation(1, y);
  const mtx43 rx = MakeAxisRotation(0, x);
  mtx43 zy;
  g_MatrixProducts.affine(zy, ry, rz);
  g_MatrixProducts.affine(*this, rx, zy);
}

void mtx43::SetRotationAxis(float angle, const vec3& axis) {
  const double rad = zxmath::Radians(angle);
  const double c = std::cos(rad);
  const double s = std::sin(rad);
  const double k = 1.0 - c;
  const double x = axis.x;
  const double y = axis.y;
  const double z = axis.z;
  SetIdentity();
  zxmath::SetRow(*this, 0, {c + k * x * x, k * x * y + s * z, k * x * z - s * y});
  zxmath::SetRow(*this, 1, {k * x * y - s * z, c + k * y * y, k * y * z + s * x});
  zxmath::SetRow(*this, 2, {k * x * z + s * y, k * y * z - s * x, c + k * z * z});
}

void mtx43::SetFromDirectionUp(const vec3& direction, const vec3& up, const vec3& position) {
  const dvec3 zAxis = zxmath::Normalized(dvec3(direction));
  dvec3 xAxis = zxmath::Cross(dvec3(up), zAxis);
  if (xAxis.Length() < 0.0001) xAxis = zxmath::Cross({1.0, 0.0, 0.0}, zAxis);
  xAxis.Normalize();
  SetIdentity();
  zxmath::SetRow(*this, 0, xAxis);
  zxmath::SetRow(*this, 1, zxmath::Cross(zAxis, xAxis));
  zxmath::SetRow(*this, 2, zAxis);
  SetRow(3, position);
}

void mtx43::SetLookAtView(const vec3& target, const vec3& eye) {
  const dvec3 eyePoint(eye);
  const dvec3 zAxis = zxmath::Normalized(eyePoint - dvec3(target));
  const dvec3 xAxis = zxmath::Normalized(zxmath::Cross({0.0, 1.0, 0.0}, zAxis));
  const dvec3 yAxis = zxmath::Cross(zAxis, xAxis);
  const dvec3 axes[3] = {xAxis, yAxis, zAxis};
  SetIdentity();
  for (int col = 0; col < 3; ++col) {
    m[0][col] = static_cast<float>(axes[col].x);
    m[1][col] = static_cast<float>(axes[col].y);
    m[2][col] = static_cast<float>(axes[col].z);
    m[3][col] = static_cast<float>(-zxmath::Dot(axes[col], eyePoint));
  }
}

void mtx43::RotateX(float angle) { PreMultiply(*this, MakeAxisRotation(0, angle)); }
void mtx43::RotateY(float angle) { PreMultiply(*this, MakeAxisRotation(1, angle)); }
void mtx43::RotateZ(float angle) { PreMultiply(*this, MakeAxisRotation(2, angle)); }
void mtx43::RotateAxis(const vec3& axis, float angle) { PreMultiply(*this, MakeRotationAxis(angle, axis)); }
void mtx43::RotateAxisWorld(const vec3& axis, float angle) { PostMultiply(*this, MakeRotationAxis(angle, axis)); }

void mtx43::RotateHalfTurnY() {
  mtx43 halfTurn;
  halfTurn.m[0][0] = -1.0f;
  halfTurn.m[2][2] = -1.0f;
  PostMultiply(*this, halfTurn);
}

mtx43& mtx43::operator*=(const mtx43& p) {
  PostMultiply(*this, p);
  return *this;
}

void mtx43::TranslateLocal(const vec3& v) {
  const dvec3 moved = zxmath::Row(*this, 3) + zxmath::Row(*this, 0) * v.x + zxmath::Row(*this, 1) * v.y +
                      zxmath::Row(*this, 2) * v.z;
  zxmath::SetRow(*this, 3, moved);
}

void mtx43::TranslateLocalXY(float a, float b) {
  zxmath::SetRow(*this, 3, zxmath::Row(*this, 3) + zxmath::Row(*this, 0) * a + zxmath::Row(*this, 1) * b);
}

void mtx43::SetUniformScale(float s) { SetScale(s, s, s); }

void mtx43::SetScale(const vec3& s) { SetScale(s.x, s.y, s.z); }

void mtx43::SetScale(float sx, float sy, float sz) {
  const float factors[3] = {sx, sy, sz};
  for (int row = 0; row < 3; ++row) {
    vec3 axis = GetRow(row);
    axis.Normalize();
    SetRow(row, axis * factors[row]);
  }
}

void mtx43::ScaleWorld(const vec3& s) {
  for (auto& row : m) {
    row[0] *= s.x;
    row[1] *= s.y;
    row[2] *= s.z;
  }
}

void mtx43::MirrorX() {
  for (auto& row : m) row[0] = -row[0];
}

void mtx43::NegateAxes() {
  for (int row = 0; row < 3; ++row) SetRow(row, -GetRow(row));
}

void mtx43::Orthonormalize() {
  const dvec3 row0 = zxmath::Row(*this, 0);
  const dvec3 row1 = zxmath::Row(*this, 1);
  const double length0 = row0.Length();
  const double length2 = zxmath::Row(*this, 2).Length();
  const dvec3 normal = zxmath::Cross(row0, row1);
  zxmath::SetRow(*this, 0, zxmath::Normalized(zxmath::Cross(row1, normal)) * length0);
  zxmath::SetRow(*this, 2, zxmath::Normalized(normal) * length2);
}

void mtx43::Transpose() {
  const mtx43 copy = *this;
  copy.GetTransposed(*this);
}

void mtx43::GetTransposed(mtx43& out) const {
  const mtx43 copy = *this;  // out may be this matrix
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out.m[i][j] = copy.m[j][i];
  }
}

vec3 mtx43::TransformPoint(const vec3& p) const {
  const dvec3 result =
      zxmath::Row(*this, 0) * p.x + zxmath::Row(*this, 1) * p.y + zxmath::Row(*this, 2) * p.z + zxmath::Row(*this, 3);
  return result.ToFloat();
}

bool mtx43::GetInverse(mtx43& destination) const {
  const auto a = [this](int i, int j) { return static_cast<double>(m[i][j]); };
  const double c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  const double c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  const double c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  const double det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  if (det == 0.0) {
    destination.SetIdentity();
    return false;
  }
  const double inv = 1.0 / det;
  const dvec3 row0{c00 * inv, (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * inv,
                   (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * inv};
  const dvec3 row1{c01 * inv, (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * inv,
                   (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * inv};
  const dvec3 row2{c02 * inv, (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * inv,
                   (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * inv};
  const dvec3 t = zxmath::Row(*this, 3);
  destination.SetIdentity();
  zxmath::SetRow(destination, 0, row0);
  zxmath::SetRow(destination, 1, row1);
  zxmath::SetRow(destination, 2, row2);
  zxmath::SetRow(destination, 3, -(row0 * t.x + row1 * t.y + row2 * t.z));
  return true;
}

bool mtx43::Invert() {
  const mtx43 copy = *this;
  return copy.GetInverse(*this);
}

bool mtx43::InvertGeneral() {
  double s[16];
  for (int i = 0; i < 16; ++i) s[i] = m[i / 4][i % 4];
  // Cofactors from the 2 x 2 minors of the upper and lower row pairs.
  const double a0 = s[0] * s[5] - s[1] * s[4];
  const double a1 = s[0] * s[6] - s[2] * s[4];
  const double a2 = s[0] * s[7] - s[3] * s[4];
  const double a3 = s[1] * s[6] - s[2] * s[5];
  const double a4 = s[1] * s[7] - s[3] * s[5];
  const double a5 = s[2] * s[7] - s[3] * s[6];
  const double b0 = s[8] * s[13] - s[9] * s[12];
  const double b1 = s[8] * s[14] - s[10] * s[12];
  const double b2 = s[8] * s[15] - s[11] * s[12];
  const double b3 = s[9] * s[14] - s[10] * s[13];
  const double b4 = s[9] * s[15] - s[11] * s[13];
  const double b5 = s[10] * s[15] - s[11] * s[14];
  const double det = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
  if (det == 0.0) {
    SetIdentity();
    return false;
  }
  const double inv = 1.0 / det;
  const double r[16] = {
      (s[5] * b5 - s[6] * b4 + s[7] * b3),   (-s[1] * b5 + s[2] * b4 - s[3] * b3),
      (s[13] * a5 - s[14] * a4 + s[15] * a3), (-s[9] * a5 + s[10] * a4 - s[11] * a3),
      (-s[4] * b5 + s[6] * b2 - s[7] * b1),  (s[0] * b5 - s[2] * b2 + s[3] * b1),
      (-s[12] * a5 + s[14] * a2 - s[15] * a1), (s[8] * a5 - s[10] * a2 + s[11] * a1),
      (s[4] * b4 - s[5] * b2 + s[7] * b0),   (-s[0] * b4 + s[1] * b2 - s[3] * b0),
      (s[12] * a4 - s[13] * a2 + s[15] * a0), (-s[8] * a4 + s[9] * a2 - s[11] * a0),
      (-s[4] * b3 + s[5] * b1 - s[6] * b0),  (s[0] * b3 - s[1] * b1 + s[2] * b0),
      (-s[12] * a3 + s[13] * a1 - s[14] * a0), (s[8] * a3 - s[9] * a1 + s[10] * a0)};
  for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(r[i] * inv);
  return true;
}

vec3 GetPerpendicular(const vec3& a) {
  const float ax = std::fabs(a.x);
  const float ay = std::fabs(a.y);
  const float az = std::fabs(a.z);
  dvec3 e{1.0, 0.0, 0.0};
  if (az < ax && az < ay) {
    e = {0.0, 0.0, 1.0};
  } else if (ay < ax) {
    e = {0.0, 1.0, 0.0};
  }
  const dvec3 axis(a);
  return (e - axis * zxmath::Dot(axis, e)).ToFloat();
}

mtx43 LookAtMatrix(const vec3& direction, const vec3& position) {
  const bool vertical = direction.y > 0.9999f || direction.y < -0.9999f;
  const vec3 up = vertical ? vec3(0.0f, 0.0f, 1.0f) : vec3(0.0f, 1.0f, 0.0f);
  mtx43 view;
  view.SetFromDirectionUp(direction, up, position);
  view.InvertGeneral();
  return view;
}
