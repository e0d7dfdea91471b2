// The AI's direction tests: the signed horizontal angle between two
// directions, and the quarter a target direction falls in around a facing,
// at and beside the quarters' borders.
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

vec3 Heading(float radians) { return vec3(std::sin(radians), 0.0f, std::cos(radians)); }

TEST(AILineTestsTest, TheSignedAngleIsZeroForOneDirectionPiForOppositesAndSignedBySide) {
  EXPECT_EQ(SignedAngleXZ(vec3(0, 0, 1), vec3(0, 0, 1)), 0.0f);
  EXPECT_FALSE(std::signbit(SignedAngleXZ(vec3(3, 0, 0), vec3(1, 0, 0)))) << "no sign for one direction";
  EXPECT_NEAR(SignedAngleXZ(vec3(0, 0, 1), vec3(0, 0, -1)), kPi, 1e-5f);
  EXPECT_NEAR(SignedAngleXZ(vec3(0, 0, 1), vec3(1, 0, 0)), kPi / 2, 1e-5f);
  EXPECT_NEAR(SignedAngleXZ(vec3(0, 0, 1), vec3(-1, 0, 0)), -kPi / 2, 1e-5f);
  // Heights play no part.
  EXPECT_NEAR(SignedAngleXZ(vec3(0, 5, 1), vec3(1, -7, 0)), kPi / 2, 1e-5f);
}

TEST(AILineTestsTest, EachSideOfTheQuarterBordersFallsInItsOwnSector) {
  const vec3 facing(0, 0, 1);
  struct Case {
    float angle;
    int sector;
  };
  const Case cases[] = {{0.0f, 0},
                        {kPi / 4 - 0.01f, 0},
                        {kPi / 4 + 0.01f, 1},
                        {3 * kPi / 4 - 0.01f, 1},
                        {3 * kPi / 4 + 0.01f, 2},
                        {kPi - 0.01f, 2},
                        {-3 * kPi / 4 - 0.01f, 2},
                        {-3 * kPi / 4 + 0.01f, 3},
                        {-kPi / 4 - 0.01f, 3},
                        {-kPi / 4 + 0.01f, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetDirectionSector(facing, nullptr, Heading(c.angle)), c.sector) << c.angle;
}

TEST(AILineTestsTest, TheSectorBordersGiveZeroOneAndThreeWhenHitExactly) {
  // Directions whose measured angle is exactly the border value.
  const vec3 facing(0, 0, 1);
  EXPECT_EQ(GetDirectionSector(facing, nullptr, vec3(1, 0, 1)), 0);
  EXPECT_EQ(GetDirectionSector(facing, nullptr, vec3(1, 0, -1)), 1);
  EXPECT_EQ(GetDirectionSector(facing, nullptr, vec3(-1, 0, -1)), 3);
  EXPECT_EQ(GetDirectionSector(facing, nullptr, vec3(-1, 0, 1)), 0);
}

}  // namespace
