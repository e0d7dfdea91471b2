// The quad's crash and landing ratings and the weight of one contact: the
// tables of cases the crash handling decides by.
#include <gtest/gtest.h>

#include <cmath>

#include "race/Quad/QuadContact.h"
#include "race/Quad/QuadRatings.h"

namespace {

using quad_rating::GetCrashRating;
using quad_rating::GetLandingRating;
using quad_rating::ImpactValue;

constexpr float kKmh = 27.777779f;

// A quad driving along z at `kmh` that a wall stops within `steps` physics
// steps, the rest of the history standing still.
void WallStop(float kmh, int steps, vec3 (&history)[5]) {
  for (int i = 0; i < 5; ++i) {
    const float left = i < steps ? 1.0f - static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
    history[i] = vec3(0.0f, 0.0f, kmh * kKmh * left);
  }
}

TEST(QuadRatingsTest, AWallStopRatesByTheSpeedItStoppedFrom) {
  struct Case {
    float kmh;
    int steps;
    bool strict;
    int rating;
  };
  const Case cases[] = {
      {100.0f, 4, false, 4}, {100.0f, 4, true, 4}, {79.0f, 4, false, 0}, {79.0f, 4, true, 0},
      // No wall at all.
      {100.0f, 0, false, 0},
  };
  for (const Case& c : cases) {
    vec3 history[5];
    WallStop(c.kmh, c.steps, history);
    if (c.steps == 0) {
      for (vec3& v : history) v = vec3(0.0f, 0.0f, c.kmh * kKmh);
    }
    EXPECT_EQ(GetCrashRating(history, c.strict), c.rating) << c.kmh << " km/h in " << c.steps;
  }
}

TEST(QuadRatingsTest, ASharpTurnAboveEightyRatesByDirectionAndSpeedLossByTheSmallestSpeed) {
  const float v = 100.0f * kKmh;
  // Turned by 60 degrees at full speed: cos 60 = 0.5 -> direction rating 2
  // (below 0.6), speed rating 0.
  vec3 turned[5] = {vec3(0, 0, v), vec3(0, 0, v), vec3(0, 0, v), vec3(v * 0.8660254f, 0, v * 0.5f),
                    vec3(v * 0.8660254f, 0, v * 0.5f)};
  EXPECT_EQ(GetCrashRating(turned, false), 2);
  // Straight on, slowed to 75 %: speed rating 2; to 66 %: 3; to half: 4
  // leniently, 3 strictly.
  vec3 slowed[5] = {vec3(0, 0, v), vec3(0, 0, v * 0.75f), vec3(0, 0, v), vec3(0, 0, v), vec3(0, 0, v)};
  EXPECT_EQ(GetCrashRating(slowed, false), 2);
  slowed[2] = vec3(0, 0, v * 0.66f);
  EXPECT_EQ(GetCrashRating(slowed, false), 3);
  EXPECT_EQ(GetCrashRating(slowed, true), 3);
  slowed[2] = vec3(0, 0, v * 0.5f);
  EXPECT_EQ(GetCrashRating(slowed, false), 4);
  EXPECT_EQ(GetCrashRating(slowed, true), 3);
  // An empty history (a new quad) rates 0.
  vec3 empty[5];
  EXPECT_EQ(GetCrashRating(empty, true), 0);
}

TEST(QuadRatingsTest, LandingsRateByApproachRowAndTiltColumn) {
  const float thresholds[3] = {0.333f, 0.666f, 0.999f};
  struct Case {
    float a1, a2;
    int rating;
  };
  const Case cases[] = {
      {1.0f, 0.5f, 2},  {1.1f, 0.6f, 3}, {0.0f, 0.0f, 0}, {0.0f, 0.34f, 1}, {0.0f, 1.0f, 3},
      {0.34f, 0.0f, 0}, {0.36f, 0.0f, 1}, {0.75f, 0.0f, 2}, {-1.0f, 0.0f, 0}, {5.0f, 0.0f, 2},
      {0.5f, 0.333f, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetLandingRating(thresholds, c.a1, c.a2), c.rating) << c.a1 << "," << c.a2;
}

TEST(QuadRatingsTest, AContactCountsItsHeadOnPartOrItsLandingPart) {
  const vec3 up(0.0f, 1.0f, 0.0f);
  QuadContact wall;
  wall.slot = 0;
  wall.strength = 1000.0f;
  wall.normal = vec3(0.0f, 0.0f, 1.0f);
  wall.velocity = vec3(0.0f, 0.0f, 500.0f);
  EXPECT_FLOAT_EQ(ImpactValue(wall, up, false, nullptr), 1000.0f);
  EXPECT_FLOAT_EQ(ImpactValue(wall, up, true, nullptr), 0.0f);
  // The ground pushing up against a falling quad: all landing, no crash.
  QuadContact ground = wall;
  ground.normal = vec3(0.0f, -1.0f, 0.0f);
  ground.velocity = vec3(0.0f, -500.0f, 0.0f);
  EXPECT_FLOAT_EQ(ImpactValue(ground, up, true, nullptr), 1000.0f);
  EXPECT_FLOAT_EQ(ImpactValue(ground, up, false, nullptr), 0.0f);
  // A chassis contact mostly under the quad never counts as a crash.
  ground.slot = QuadContact::kChassisSlot;
  ground.normal = vec3(0.0f, -0.8f, 0.6f);
  EXPECT_FLOAT_EQ(ImpactValue(ground, up, false, nullptr), 0.0f);
  // The curve bends both parts.
  const auto square = [](float x) { return x * x; };
  wall.normal = vec3(0.0f, -0.6f, 0.8f);
  EXPECT_NEAR(ImpactValue(wall, up, false, square), 1000.0f * 0.64f * (1.0f - 0.36f), 0.01f);
}

TEST(QuadRatingsTest, TheContactRecordIsSixtyBytesAndComesBackWhole) {
  QuadContact c;
  c.geometry = -7;
  c.isWheel = true;
  c.geometryFlag = false;
  c.notWheel = true;
  c.slot = 3;
  c.position = vec3(1.5f, -2.0f, 3.0f);
  c.normal = vec3(0.0f, 1.0f, 0.0f);
  c.velocity = vec3(10.0f, 20.0f, -30.0f);
  c.strength = 123.5f;
  c.material = static_cast<int32_t>(EMaterialType::GRAVEL);
  c.flags = FSurfaceFlags::NO_RIDE | FSurfaceFlags::RESPAWN;
  uint8_t bytes[QuadContact::kRecordSize];
  c.ToBytes(bytes);
  EXPECT_EQ(bytes[0], 0xF9);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes[7], 0);
  EXPECT_EQ(bytes[8], 3);
  EXPECT_EQ(bytes[52], 8);
  EXPECT_EQ(bytes[57], 0x28);
  const QuadContact back = QuadContact::FromBytes(bytes);
  EXPECT_EQ(back.geometry, -7);
  EXPECT_TRUE(back.isWheel && back.notWheel && !back.geometryFlag);
  EXPECT_EQ(back.slot, 3);
  EXPECT_EQ(back.velocity, c.velocity);
  EXPECT_FLOAT_EQ(back.strength, 123.5f);
  EXPECT_EQ(back.flags, c.flags);
}

}  // namespace
