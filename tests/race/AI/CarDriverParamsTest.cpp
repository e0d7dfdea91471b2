// The AI driving tables: lookups on the defaults and on empty tables, and a
// save read back by a booted game.
#include <gtest/gtest.h>

#include "foundation/ScriptCache.h"
#include "race/AI/CarDriverParams.h"
#include "tests/race/Track/TrackSensorFixture.h"

namespace {

TEST(CarDriverParamsTest, TurnSpeedsInterpolateOnTheDefaults) {
  CarDriverParams params;
  params.SetDefaults();
  struct Case {
    float angle, speed;
  };
  // 15 and 20 degrees give 1800 and 1750, a fall of 10 per degree between them. Past the last
  // angle the final speed holds, so 200 answers as 180 does, and a negative angle answers 0.
  for (const Case& c : {Case{20, 1750}, Case{200, 200}, Case{180, 200}, Case{15, 1800}, Case{-5, 0}}) {
    EXPECT_NEAR(params.GetSpeedAtTurn(c.angle), c.speed, 1e-3f) << c.angle;
  }
  EXPECT_EQ(params.FindSpeedIndexAtOrAbove(250), 2);
  EXPECT_EQ(params.FindSpeedIndexAtOrAbove(5000), 19);
  EXPECT_EQ(params.FindSpeedIndexBelow(100000), 19);
  EXPECT_EQ(params.FindSpeedIndexBelow(1000), 8);
}

TEST(CarDriverParamsTest, EmptyTablesAnswerZero) {
  // The process-wide instance starts with empty tables, a top AI speed of
  // 2000 and a braking scale of 3, until a vehicle loads the file into it.
  const CarDriverParams& shared = GetCarDriverParams();
  EXPECT_EQ(&shared, &GetCarDriverParams());
  EXPECT_TRUE(shared.m_ReferenceSpeeds.empty() && shared.m_BrakeTimes.empty() && shared.m_BrakeLengths.empty() &&
              shared.m_AccelerateTimes.empty() && shared.m_ReferenceTurnAngles.empty() &&
              shared.m_SpeedsAtTurn.empty());
  EXPECT_EQ(shared.m_MaxAISpeed, 2000.0f);
  EXPECT_EQ(shared.m_BrakeScale, 3.0f);
  CarDriverParams params;
  EXPECT_FLOAT_EQ(params.GetSpeedAtTurn(30), 0.0f);
  // Both searches answer index 0 even though there is no entry 0, so the index alone does not show
  // that a table has entries.
  EXPECT_EQ(params.FindSpeedIndexBelow(500), 0);
  EXPECT_EQ(params.FindSpeedIndexAtOrAbove(500), 0);
  EXPECT_FLOAT_EQ(params.GetBrakeDistance(900, 100), 0.0f);
  EXPECT_FLOAT_EQ(params.GetBrakeLengthAt(-1), 0.0f);
}

class CarDriverParamsGameTest : public track_test::TrackSensorFixture {};

TEST_F(CarDriverParamsGameTest, SaveReadsBackAndAFileWithoutMaxSpeedKeepsIt) {
  ASSERT_NE(BootTrack("Plain", ""), nullptr);
  CarDriverParams saved;
  saved.SetDefaults();
  saved.m_BrakeLengths[3] = 123.4567f;
  saved.m_MaxAISpeed = 1500.0f;
  ASSERT_TRUE(saved.Save());
  // With the cached script dropped, Load has to read the file that Save has just written.
  ClearScriptCache();
  CarDriverParams loaded;
  // A stray speed already in the table must not survive Load; the equality below would fail if
  // Load appended to it.
  loaded.AddReferenceSpeed(7);
  loaded.Load();
  EXPECT_EQ(loaded.m_ReferenceSpeeds, saved.m_ReferenceSpeeds);
  EXPECT_EQ(loaded.m_SpeedsAtTurn, saved.m_SpeedsAtTurn);
  EXPECT_NEAR(loaded.GetBrakeLengthAt(3), 123.4567f, 1e-4f);
  EXPECT_FLOAT_EQ(loaded.m_MaxAISpeed, 1500.0f);
  // From 350 the lookup lands on entry 3, changed above, and the end at speed 0 contributes -1, so
  // the distance is 124.4567 * 3, about 373.37.
  EXPECT_NEAR(loaded.GetBrakeDistance(350, 0), (123.4567f - (-1.0f)) * 3.0f, 1e-3f);

  WriteDataFile(CarDriverParams::kFileName, "!ReferenceTurnAngle(f)\n!SpeedAtTurn(f)\n"
                                            "ReferenceTurnAngle(0.0) {\n  SpeedAtTurn(900.0)\n}\n");
  ClearScriptCache();
  loaded.Load();
  // The file names no top speed, so 1500 stays from the earlier load, while the reference speeds
  // it leaves out are emptied. Its single angle entry also answers for 45 degrees.
  EXPECT_FLOAT_EQ(loaded.m_MaxAISpeed, 1500.0f);
  EXPECT_TRUE(loaded.m_ReferenceSpeeds.empty());
  EXPECT_FLOAT_EQ(loaded.GetSpeedAtTurn(45), 900.0f);
}

}  // namespace
