// Behaviour presets: the defaults of each kind, the files' multiplying
// keywords, and one read per index and kind until the store is cleared.

#include "games/RoriRUR/Game/AI/BehaviorPreset.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/ScriptCache.h"
#include "platform/engine/core/process_binding.h"
#include "tests/support/TestDataDir.h"

namespace {

class BehaviorPresetTest : public ::testing::Test {
 protected:
  // Scripts and presets are cached outside the fixture, so both caches are emptied before each
  // test as well as after it.
  void SetUp() override {
    engine::ResetEngine();
    ClearScriptCache();
    ClearBehaviorPresetCache();
    dir_ = test_support::MountTestDataDir("zx_presets", "data", 2);
  }
  void TearDown() override {
    ClearBehaviorPresetCache();
    ClearScriptCache();
    test_support::UnmountTestDataDir(dir_);
    engine::ResetEngine();
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "data" / name, std::ios::binary) << text;
    // Drops the cached script so that new text under an old name can be seen. The preset store is
    // left alone on purpose: the tests must tell a preset served from the store from one read
    // again.
    ClearScriptCache();
  }
  // The seven factors in a fixed order, which the expected arrays follow: optimal distance, stay
  // time, shots, run to player, flank, seek, too far. The flag for the distance from the first
  // fight node is not among them and is checked separately.
  static std::array<float, 7> Values(const BehaviorPreset& p) {
    return {p.m_OptimalDistanceMod, p.m_FightNodeStayTimeMod, p.m_ShotsNumMod, p.m_RunToPlayerProbMod,
            p.m_FlankProbMod,       p.m_SeekEnemyProbMod,     p.m_EnemyTooFarDistMod};
  }
  std::filesystem::path dir_;
};

// A factory that counts its calls. The store asks for a new preset only when it has none for the
// index and kind, so made tells how often a file was really due to be read.
template <typename Kind>
class MakesPresets : public IBehaviorPresetFactory {
 public:
  BehaviorPreset* CreateBehaviorPreset() override {
    ++made;
    // The constructor gives the preset its kind's defaults, and the caller receives the pointer;
    // the factory keeps none.
    return new Kind;
  }
  int made = 0;
};

TEST_F(BehaviorPresetTest, EachKindStartsFromItsOwnDefaults) {
  const BehaviorPreset plain;
  EXPECT_EQ(Values(plain), (std::array<float, 7>{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(plain.m_AllowDistanceFromInitialFightNode);
  AircraftBehaviorPreset aircraft;
  // Shots and flank start at 0 for this kind. Files only multiply, so no factor in a file can
  // raise them.
  EXPECT_EQ(Values(aircraft), (std::array<float, 7>{6, 1, 0, 1, 0, 2, 5}));
  EXPECT_FALSE(aircraft.m_AllowDistanceFromInitialFightNode);
  aircraft.m_OptimalDistanceMod = 9.0f;
  aircraft.Init();
  EXPECT_EQ(aircraft.m_OptimalDistanceMod, 6.0f) << "Init restores the kind's own defaults";
  for (const auto& [index, file] : {std::pair{0, "StandardBehaviorPreset.scr"}, std::pair{4, "RetreaterBehaviorPreset.scr"},
                                    std::pair{5, "BehaviorPreset.scr"}, std::pair{-1, "BehaviorPreset.scr"}}) {
    // Indices outside the known kinds, here 5 and -1, use the plain file name.
    EXPECT_EQ(BehaviorPreset::FileNameOf(index), file) << index;
  }
}

TEST_F(BehaviorPresetTest, AFileMultipliesByFloatsOnlyAndIsReadOncePerIndexAndKind) {
  Write("RusherBehaviorPreset.scr",
        "!OptimalDistanceMod(i)\n!FlankProbMod(f)\n!SeekEnemyProbMod(f)\n!AllowDistanceFromInitialFightNode(i)\n"
        "OptimalDistanceMod(2)\nFlankProbMod(2.0)\nflankprobmod(1.5)\nSeekEnemyProbMod(0.5)\n"
        "AllowDistanceFromInitialFightNode(1)\n");
  MakesPresets<BehaviorPreset> human;
  BehaviorPreset first;
  first.Load(&human, 1);
  EXPECT_EQ(first.m_OptimalDistanceMod, 0.0f) << "an integer parameter multiplies by 0";
  // 1 * 2.0 * 1.5 = 3.
  EXPECT_EQ(first.m_FlankProbMod, 3.0f) << "a keyword given twice multiplies twice, in any case";
  EXPECT_EQ(first.m_SeekEnemyProbMod, 0.5f);
  EXPECT_EQ(first.m_ShotsNumMod, 1.0f);
  EXPECT_TRUE(first.m_AllowDistanceFromInitialFightNode);

  // A second AI of the same index reads no file.
  Write("RusherBehaviorPreset.scr", "!FlankProbMod(f)\nFlankProbMod(7.0)\n");
  BehaviorPreset second;
  second.Load(&human, 1);
  // Had the rewritten file been read, the factory would have been asked again and the flank factor
  // would be 7.
  EXPECT_EQ(human.made, 1);
  EXPECT_EQ(Values(second), Values(first));

  // The aircraft kind keeps its own store and multiplies its own defaults.
  MakesPresets<AircraftBehaviorPreset> aircraftAI;
  AircraftBehaviorPreset aircraft;
  // The index is the same but the kind is new, so the rewritten file is read now. It turns flank
  // into 0 * 7 = 0 and no longer mentions the optimal distance, which stays at 6.
  aircraft.Load(&aircraftAI, 1);
  EXPECT_EQ(aircraftAI.made, 1);
  EXPECT_EQ(aircraft.m_FlankProbMod, 0.0f);
  EXPECT_EQ(aircraft.m_OptimalDistanceMod, 6.0f);

  // Once the store is cleared (a level's end) the file is read again.
  ClearBehaviorPresetCache();
  BehaviorPreset third;
  third.Load(&human, 1);
  EXPECT_EQ(human.made, 2);
  // The preset starts from the defaults again, 1 * 7 = 7, and does not build on the earlier 3. The
  // flag is false again as well, because the new text does not set it.
  EXPECT_EQ(third.m_FlankProbMod, 7.0f);
  EXPECT_FALSE(third.m_AllowDistanceFromInitialFightNode);

  // Without a file every value keeps its default.
  BehaviorPreset missing;
  // No file was written for index 3, so loading must succeed quietly and multiply nothing.
  missing.Load(&human, 3);
  EXPECT_EQ(Values(missing), (std::array<float, 7>{1, 1, 1, 1, 1, 1, 1}));
}

}  // namespace
