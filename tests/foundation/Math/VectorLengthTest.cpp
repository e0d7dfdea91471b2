#include "foundation/Math/MathTypes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The reference works on components that have been through memory as floats,
// so no optimiser can carry the doubles they were made from past the rounding.
double ReferenceLength(const vec3& v) {
  volatile float x = v.x, y = v.y, z = v.z;
  const double dx = x, dy = y, dz = z;
  return std::sqrt((dx * dx + dy * dy) + dz * dz);
}

vec3 ReferenceNormalized(const vec3& v) {
  const double len = ReferenceLength(v);
  if (!(len > 0.000001)) return v;
  const double inv = 1.0 / len;
  volatile float x = static_cast<float>(v.x * inv), y = static_cast<float>(v.y * inv), z = static_cast<float>(v.z * inv);
  return {x, y, z};
}

vec3 Stored(const vec3& v) {
  volatile float x = v.x, y = v.y, z = v.z;
  return {x, y, z};
}

// This file is built with the game's optimiser (tests/CMakeLists.txt), where a
// vector made and normalised in one function lets the compiler vectorise the
// two and, unguarded, drop the rounding between them.
[[gnu::noinline]] vec3 UpFromSides(const vec3& forward, const vec3& left, const vec3& right) {
  vec3 up = Cross(forward, left - right);
  up.Normalize();
  return up;
}

[[gnu::noinline]] float CrossLength(const vec3& a, const vec3& b) { return Cross(a, b).Length(); }

void ExpectSameBits(const vec3& actual, const vec3& expected) {
  EXPECT_EQ(actual.x, expected.x) << "x";
  EXPECT_EQ(actual.y, expected.y) << "y";
  EXPECT_EQ(actual.z, expected.z) << "z";
}

TEST(VectorLength, NormalizeScalesLongVectorsAndLeavesShortOnes) {
  struct Case {
    vec3 v;
    float length;
    vec3 after;
  };
  const Case cases[] = {
      {{3.0f, 4.0f, 0.0f}, 5.0f, {0.6f, 0.8f, 0.0f}},
      {{0.0f, -2.0f, 0.0f}, 2.0f, {0.0f, -1.0f, 0.0f}},
      {{2e-6f, 0.0f, 0.0f}, 2e-6f, {1.0f, 0.0f, 0.0f}},
      {{5e-7f, 0.0f, 0.0f}, 5e-7f, {5e-7f, 0.0f, 0.0f}},  // below the threshold: kept
      {{0.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    vec3 v = c.v;
    EXPECT_FLOAT_EQ(v.Length(), c.length) << c.v.x << " " << c.v.y << " " << c.v.z;
    EXPECT_FLOAT_EQ(v.Normalize(), c.length) << c.v.x << " " << c.v.y << " " << c.v.z;
    EXPECT_FLOAT_EQ(v.x, c.after.x);
    EXPECT_FLOAT_EQ(v.y, c.after.y);
    EXPECT_FLOAT_EQ(v.z, c.after.z);
  }
}

// Ground points of three respawns in a sixteen-quad race, where a normalised
// cross product once came out one unit in the last place off.
struct SidesCase {
  vec3 forward, left, right;
};
const SidesCase kSides[] = {
    {{-0x1.21ac9ep-2f, -0x1.9beb8p-2f, -0x1.bdcf66p-1f},
     {0x1.35b962p+11f, 0.0f, 0x1.af1264p+13f},
     {0x1.4d8036p+11f, 0x1.9274eap+6f, 0x1.ad2404p+13f}},
    {{-0x1.3c673p-2f, 0.0f, -0x1.e6f224p-1f},
     {0x1.35b962p+11f, 0.0f, 0x1.af1264p+13f},
     {0x1.4d8036p+11f, 0x1.3e441ap+6f, 0x1.ad2404p+13f}},
    {{0x1.139ddp-2f, -0x1.f6e3e4p-2f, 0x1.a82df4p-1f},
     {0x1.d6235p+12f, 0.0f, 0x1.13b674p+11f},
     {0x1.ca3fe4p+12f, 0.0f, 0x1.1b6ff4p+11f}},
};

TEST(VectorLength, OptimisedCodeNormalisesTheRoundedVector) {
  for (const SidesCase& c : kSides) {
    const vec3 cross = Stored(Cross(c.forward, Stored(c.left - c.right)));
    ExpectSameBits(UpFromSides(c.forward, c.left, c.right), ReferenceNormalized(cross));
    EXPECT_EQ(CrossLength(c.forward, c.left - c.right), static_cast<float>(ReferenceLength(cross)));
  }
}

}  // namespace
