#pragma once
// The engine's small value types. Included by nearly every game file, so it
// stays free of standard headers; the heavier operations live in
// foundation/Math/Matrix.h and foundation/Math/MathHelpers.h.
//
// Conventions shared by the whole game: points are row vectors
// (p' = p.x*row0 + p.y*row1 + p.z*row2 + row3), rows 0-2 of a matrix are its
// X, Y (up) and Z (forward) axes in the parent frame, row 3 its translation,
// +Y is up and XZ the ground plane. Matrix angles are degrees.

struct vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr vec2() = default;
  constexpr vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr vec2 operator+(const vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr vec2 operator-(const vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr vec2 operator-() const { return {-x, -y}; }
  constexpr vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const vec2&) const = default;
};

namespace zxmath_detail {
// Our compiler at -O2 may fold "round a pair of doubles to float, widen them
// again" to nothing once it has vectorised both ends, so an inline body that
// widens a vector just made by, say, Cross would use the unrounded values.
// An empty asm the optimiser cannot see through makes each rounding final;
// it costs no instruction where the float is in a register already.
inline float Rounded(float v) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __asm__("" : "+x"(v));
#endif
  return v;
}

// sqrt((x*x + y*y) + z*z) of the rounded components, summed in double.
inline double PreciseLength(float x, float y, float z) {
  const double dx = Rounded(x);
  const double dy = Rounded(y);
  const double dz = Rounded(z);
  return __builtin_sqrt((dx * dx + dy * dy) + dz * dz);
}
}  // namespace zxmath_detail

struct vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr vec3() = default;
  constexpr vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr vec3 operator+(const vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr vec3 operator-(const vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr vec3 operator-() const { return {-x, -y, -z}; }
  constexpr vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr vec3& operator+=(const vec3& o) { return *this = *this + o; }
  constexpr vec3& operator-=(const vec3& o) { return *this = *this - o; }
  constexpr vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const vec3&) const = default;

  // sqrt((x*x + y*y) + z*z), summed in double.
  float Length() const { return zxmath_detail::Rounded(static_cast<float>(zxmath_detail::PreciseLength(x, y, z))); }
  // Scales to unit length when the length exceeds 1e-6, else leaves the
  // vector alone; returns the length it had either way.
  float Normalize() {
    const double len = zxmath_detail::PreciseLength(x, y, z);
    if (len > 0.000001) {
      const double inv = 1.0 / len;
      x = zxmath_detail::Rounded(static_cast<float>(zxmath_detail::Rounded(x) * inv));
      y = zxmath_detail::Rounded(static_cast<float>(zxmath_detail::Rounded(y) * inv));
      z = zxmath_detail::Rounded(static_cast<float>(zxmath_detail::Rounded(z) * inv));
    }
    return zxmath_detail::Rounded(static_cast<float>(len));
  }

  // Ground-plane and direction helpers (foundation/Math/MathHelpers.cpp).
  static float DistanceXZ(const vec3& a, const vec3& b);
  static float GetPitchDeg(const vec3& direction);
  static vec3 FromAnglesDeg(float yaw, float pitch);
  static vec3 FromYawDeg(float yaw);
  static vec3 InterpolateDirection(const vec3& from, const vec3& to, float t);
  // Every axis strictly closer than tol (foundation/SharedHelpers.cpp).
  static bool IsNearlyEqual(const vec3& a, const vec3& b, float tol);
  // No axis of v beyond the box's half-size on that axis, either side
  // (foundation/SharedHelpers.cpp).
  static bool IsWithinBox(const vec3& v, const vec3& halfSize);
  // out = a * (1 - t) + b * t (foundation/SharedHelpers.cpp); returns out.
  static vec3& Lerp(vec3& out, const vec3& a, const vec3& b, float t);
};

constexpr vec3 operator*(float s, const vec3& v) { return v * s; }

// Products accumulate in double so that long chains of frames keep their
// precision; the result is stored back as float.
constexpr float Dot(const vec3& a, const vec3& b) {
  return static_cast<float>(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                            static_cast<double>(a.z) * b.z);
}

constexpr vec3 Cross(const vec3& a, const vec3& b) {
  return {static_cast<float>(static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y),
          static_cast<float>(static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z),
          static_cast<float>(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x)};
}

// A quaternion is a vec4 with the vector part in x, y, z and the scalar in w.
struct vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr vec4() = default;
  constexpr vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  constexpr vec4 operator+(const vec4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr vec4 operator-(const vec4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr vec4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const vec4&) const = default;
};

class mtx43 {
 public:
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  constexpr vec3 GetRow(int row) const { return {m[row][0], m[row][1], m[row][2]}; }
  constexpr void SetRow(int row, const vec3& v) {
    m[row][0] = v.x;
    m[row][1] = v.y;
    m[row][2] = v.z;
  }
  constexpr bool operator==(const mtx43&) const = default;

  // Construction: each overwrites the whole matrix, translation 0 unless given.
  mtx43& SetIdentity();
  void SetRotationX(float angle);
  void SetRotationY(float angle);
  void SetRotationZ(float angle);
  // About Z by z, then Y by y, then X by x.
  void SetRotationEuler(float x, float y, float z);
  // The axis is expected to be unit length.
  void SetRotationAxis(float angle, const vec3& axis);
  void SetFromDirectionUp(const vec3& direction, const vec3& up, const vec3& position);
  void SetLookAtView(const vec3& target, const vec3& eye);
  void FromQuaternion(const vec4& q);

  // In-place changes. RotateX/Y/Z/Axis turn about the object's own axes and
  // keep the translation; RotateAxisWorld turns about a parent axis through
  // the origin and so also moves the translation.
  void RotateX(float angle);
  void RotateY(float angle);
  void RotateZ(float angle);
  void RotateAxis(const vec3& axis, float angle);
  void RotateAxisWorld(const vec3& axis, float angle);
  void RotateHalfTurnY();
  mtx43& operator*=(const mtx43& p);  // p applied after this
  void TranslateLocal(const vec3& v);
  void TranslateLocalXY(float a, float b);
  void SetUniformScale(float s);
  void SetScale(const vec3& s);
  void SetScale(float sx, float sy, float sz);
  void ScaleWorld(const vec3& s);
  void MirrorX();
  void NegateAxes();
  void Orthonormalize();
  void Transpose();
  void GetTransposed(mtx43& out) const;

  vec3 TransformPoint(const vec3& p) const;
  // The lengths of the three axis rows.
  vec3 GetScale() const { return {GetRow(0).Length(), GetRow(1).Length(), GetRow(2).Length()}; }
  // Affine and general inverses. A singular matrix has no inverse: the
  // destination becomes the identity and the call answers false.
  bool GetInverse(mtx43& destination) const;
  bool Invert();
  bool InvertGeneral();

  // Position, Euler angles (degrees, the inverse of SetRotationEuler) and
  // scale; every output may be null.
  void Decompose(vec3* position, vec3* angles, vec3* scale) const;
  void DecomposeQuaternion(vec3* position, vec4* rotation, vec3* scale) const;
  vec4 ToQuaternion() const;
};

static_assert(sizeof(vec2) == 8 && sizeof(vec3) == 12 && sizeof(vec4) == 16);
static_assert(sizeof(mtx43) == 64);
