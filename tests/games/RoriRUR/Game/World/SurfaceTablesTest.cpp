/*
 * Checks surface lookups by index, numbered sound names, percentage-based factors and the search
 * for sound variants on disk. Random picks are seeded and then drawn 64 times into a set, so the
 * assertions are about which names can come up and not about their order. The percentage tables
 * are shared state, so the factors test resets them before it reads and again after it overwrites
 * a row. Only the fixture at the end needs the file system, which it mounts over a temporary
 * folder of its own.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/World/SurfaceTables.h"
#include "platform/filesystem/fs.h"

namespace {

std::string Str(const qrv::string& text) { return text.c_str(); }

TEST(SurfaceTablesTest, TableEntriesByIndex) {
  struct Case {
    int surface;
    const SurfaceStringTable* table;
    const char* expected;
  };
  // Surface -1 and 13 lie outside the tables and must give an empty string, not null: EXPECT_STREQ
  // treats the two as different.
  const Case cases[] = {
      {-1, &SurfaceNames, ""},
      {13, &SurfaceSlideFX, ""},
      {0, &SurfaceNames, "UNKNOWN"},
      {12, &SurfaceNames, "ICY_GRAVEL"},
      {3, &SurfaceSlideFX, "FallingStonesDust"},
      {3, &SurfaceSlideFX2, "FallingStonesDust"},
      {1, &SurfaceAccelFX, ""},
      {1, &SurfaceQuadAccelFX, "CarAccel"},
      {6, &SurfaceQuadAccelFX, "RaceCarQuad_CFX_CarAccel_water"},
      {9, &SurfaceQuadAccelFX, "RaceCarQuad_CFX_CarAccel_Mud"},
      {0, &SurfaceSlideSounds, ""},
      {12, &SurfaceSlideSounds, "slide_gravel_XX"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(GetSurfaceTableEntry(c.surface, *c.table), c.expected) << c.surface;
  }
  // Runs one step past both ends, so -1 and kSurfaceCount must answer false as well.
  for (int s = -1; s <= kSurfaceCount; ++s) {
    EXPECT_EQ(IsTarmacSurface(s), s == 1 || s == 7 || s == 10) << s;
  }
}

TEST(SurfaceTablesTest, SoundNamesBySurface) {
  RandomSetSeed(5);
  std::set<std::string> slides;
  for (int i = 0; i < 64; ++i) slides.insert(Str(GetSlideSoundName(kSurfaceSand)));
  EXPECT_EQ(slides, (std::set<std::string>{"slide_gravel_00.wav", "slide_gravel_01.wav"}));
  EXPECT_EQ(Str(GetSlideSoundName(kSurfaceUnknown)), "");
  EXPECT_EQ(Str(GetRoadSoundName(kSurfaceTarmac)), "road_tarmac.wav");
  EXPECT_EQ(Str(GetRoadSoundName(kSurfaceWater)), "");
  EXPECT_EQ(Str(GetRoadSoundName(kSurfaceSnow)), "road_snow.wav.wav");
  EXPECT_EQ(Str(GetRoadSoundName(99)), "");
  for (int s = 0; s < kSurfaceCount; ++s) EXPECT_EQ(Str(GetAccelSoundName(s)), "") << s;
}

TEST(SurfaceTablesTest, NumberedNames) {
  EXPECT_EQ(Str(MakeNumberedName("slide_gravel_XX.wav", 1)), "slide_gravel_01.wav");
  // Only the last XX takes the number, always with two digits; the earlier one stays in the name
  // as it is.
  EXPECT_EQ(Str(MakeNumberedName("a_XX.b_XX.wav", 12)), "a_XX.b_12.wav");
  EXPECT_EQ(Str(MakeNumberedName("hit_XX.wav?03", 2)), "hit_02.wav");
  // A name without an XX has no place for the number and gives an empty string, not the name
  // unchanged.
  EXPECT_EQ(Str(MakeNumberedName("plain.wav", 1)), "");
  RandomSetSeed(9);
  std::set<std::string> picked;
  // The tail ?03 is a count and not the highest number: three variants from zero, so 00 to 02. It
  // is cut from the returned name.
  for (int i = 0; i < 64; ++i) picked.insert(Str(PickSoundVariant("hit_XX.wav?03")));
  EXPECT_EQ(picked, (std::set<std::string>{"hit_00.wav", "hit_01.wav", "hit_02.wav"}));
  // A negative count still gives variant 00.
  EXPECT_EQ(Str(PickSoundVariant("hit_XX.wav?-4")), "hit_00.wav");
}

TEST(SurfaceTablesTest, FactorsApplyThePercentageOfTheColumn) {
  ResetSurfacePercentTables();
  // Column 20 is 100 everywhere and columns past it apply none.
  EXPECT_FLOAT_EQ(SurfaceScaleFactor(true, 20, kSurfaceSand, 2.0f), 0.93f * 2.0f);
  EXPECT_FLOAT_EQ(SurfaceScaleFactor(true, 21, kSurfaceSand, 2.0f), 0.93f * 2.0f);
  // A negative column applies no percentage either: 0.9 * 2.0 = 1.8.
  EXPECT_FLOAT_EQ(SurfaceScaleFactor(false, -1, kSurfaceSand, 2.0f), 0.9f * 2.0f);
  // A surface outside the table gives a factor of zero, not a neutral one.
  EXPECT_FLOAT_EQ(SurfaceScaleFactor(false, 0, 13, 1.0f), 0.0f);
  // Unknown surface, column 0: 30 %.
  EXPECT_NEAR(SurfaceScaleFactor(false, 0, kSurfaceUnknown, 1.0f), 0.8f * 0.3f, 1e-6f);
  const float b = 0.6f;  // ICE, flag set; column 5 is 60 %
  // The blend moves the base 70 % of the way to its percentage value: 60 % of 0.6 is 0.36, the gap
  // is 0.24, and 0.6 - 0.24 * 0.7 gives 0.432.
  EXPECT_NEAR(SurfaceBlendFactor(true, 5, kSurfaceIce, 1.0f), b - (b - b * 0.6f) * 0.7f, 1e-6f);
  EXPECT_NEAR(SurfaceBlendFactor(true, 12, kSurfaceTarmac, 1.0f), 1.0f - 0.5f * 0.7f, 1e-6f);
  EXPECT_FLOAT_EQ(SurfaceBlendFactor(false, 4, kSurfaceWetSand, 1.0f), 0.8f);

  SurfacePercentRow row;
  row.fill(50.0f);
  EXPECT_TRUE(SetSurfacePercentRow(SurfaceFactorTable::ScaleClear, kSurfaceGravel, row));
  EXPECT_FALSE(SetSurfacePercentRow(SurfaceFactorTable::ScaleClear, 13, row));
  EXPECT_NEAR(SurfaceScaleFactor(false, 3, kSurfaceGravel, 1.0f), 0.45f, 1e-6f);
  // The replaced row would otherwise stay in force for whatever reads the tables next.
  ResetSurfacePercentTables();
  EXPECT_FLOAT_EQ(SurfaceScaleFactor(false, 3, kSurfaceGravel, 1.0f), 0.9f);
}

class SurfaceSoundFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters in place, so it needs a writable string,
    // and root can be set only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "zx_surface_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    ASSERT_TRUE(fs::init((root / "out").string(), fs::kWriteModeEnabled, "out/cache", false, true));
  }
  void TearDown() override {
    // The file system goes down before its folder is deleted; with an error code, remove_all
    // reports a failed clean-up there instead of throwing.
    fs::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // Takes the name without the out/ prefix: the game path out/engine_00.wav is the file
  // root/out/engine_00.wav.
  void Touch(const char* name) {
    std::filesystem::create_directories(root / "out");
    std::ofstream(root / "out" / name) << "RIFF";
  }
  std::filesystem::path root;
};

TEST_F(SurfaceSoundFilesTest, VariantsAreProbedOnDisk) {
  // With no file on disk the answer is still variant 00.
  EXPECT_EQ(Str(PickSoundVariant("out/engine_XX.wav")), "out/engine_00.wav");
  Touch("engine_00.wav");
  Touch("engine_01.wav");
  Touch("engine_03.wav");  // past the gap: not counted
  RandomSetSeed(3);
  std::set<std::string> picked;
  for (int i = 0; i < 64; ++i) picked.insert(Str(PickSoundVariant("out/engine_XX.wav")));
  EXPECT_EQ(picked, (std::set<std::string>{"out/engine_00.wav", "out/engine_01.wav"}));
}

}  // namespace
