/*
 * Compares vectors and matrices component by component within an absolute tolerance, labelling
 * each component so that a failure says which one is off. The checks are non-fatal, so one call
 * can report several components.
 */
#pragma once
// Tolerant comparisons for the maths tests, with the failing component named.

#include "foundation/Math/MathTypes.h"

#include <gtest/gtest.h>

namespace zxtest {

// Absolute, not relative: above 128, neighbouring floats are already more than 1e-5 apart, so
// larger values must match exactly unless the caller passes a wider tolerance.
inline constexpr float kMathTolerance = 1e-5f;

inline void ExpectVec3Near(const vec3& actual, const vec3& expected, float tol = kMathTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tol) << "x";
  EXPECT_NEAR(actual.y, expected.y, tol) << "y";
  EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

inline void ExpectVec4Near(const vec4& actual, const vec4& expected, float tol = kMathTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tol) << "x";
  EXPECT_NEAR(actual.y, expected.y, tol) << "y";
  EXPECT_NEAR(actual.z, expected.z, tol) << "z";
  EXPECT_NEAR(actual.w, expected.w, tol) << "w";
}

inline void ExpectMatrixNear(const mtx43& actual, const mtx43& expected, float tol = kMathTolerance) {
  // All 16 entries are compared, the fourth column included.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tol) << "m[" << i << "][" << j << "]";
  }
}

// A matrix with the given rows; fourth column (0, 0, 0, 1).
inline mtx43 MatrixFromRows(const vec3& r0, const vec3& r1, const vec3& r2, const vec3& t) {
  mtx43 out;
  out.SetRow(0, r0);
  out.SetRow(1, r1);
  out.SetRow(2, r2);
  out.SetRow(3, t);
  return out;
}

}  // namespace zxtest
