// The option screens' shared arithmetic and the display-device file: gamma
// steps at the ends and the middle of the engine's range, and what a device
// file with devices, defaults out of range or no devices at all gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "tests/support/TestDataDir.h"
#include "ui/Menus/Options/OptionsShared.h"

namespace options_shared_test {
namespace {

// Tests here run against the real tools service and a data folder of their own. WriteDevices puts
// a device file into that folder, FillDisplayDevices reads it, and the members below receive the
// results.
class OptionsSharedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = g_pTools;
    g_pTools = &engine::Tools();
    dir = test_support::MountTestDataDir("options_shared", "data", 0);
    // The tests write the same file name with different text, so parses kept from an earlier test
    // have to go before the first read.
    ClearScriptCache();
  }
  void TearDown() override {
    ClearScriptCache();
    test_support::UnmountTestDataDir(dir);
    g_pTools = saved;
  }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next call reads it. A second write replaces the first.
  void WriteDevices(const std::string& text) { std::ofstream(dir / "data" / kDisplayDeviceTypesFile) << text; }

  ITools* saved = nullptr;
  std::filesystem::path dir;
  // None of the device files names 7, so a 0 afterwards was written by the call, and a 7 means the
  // default was left alone.
  uint8_t defaultDevice = 7;
  std::vector<DisplayModeEntry> entries;
  std::vector<std::string> names;
};

TEST_F(OptionsSharedTest, GammaStepsClampToTheRangeAndRoundToTheNearestStep) {
  const float low = engine::input::kGammaMin, high = engine::input::kGammaMax;
  EXPECT_FLOAT_EQ(GammaFromStep(-3), low);
  EXPECT_FLOAT_EQ(GammaFromStep(12), high);
  // Ten steps span the range, so step 4 lies four tenths of the way up.
  EXPECT_FLOAT_EQ(GammaFromStep(4), low + (high - low) * 0.4f);
  EXPECT_EQ(StepFromGamma((low + high) / 2.0f), 5);
  EXPECT_EQ(StepFromGamma(high + 1.0f), 10);
  EXPECT_EQ(StepFromGamma(low - 1.0f), 0);
  // Just under half a step above step 3 is still 3.
  EXPECT_EQ(StepFromGamma(low + (high - low) * 0.34f), 3);
  // The way back must round, not truncate: a float that comes out as 2.9999998 steps would
  // otherwise turn 3 into 2.
  for (int step = 0; step <= 10; ++step) EXPECT_EQ(StepFromGamma(GammaFromStep(step)), step);
}

// A script declares its keywords with their argument types before using them. The seven arguments
// of Device become the name key, values[0] to values[3], the entry's name and its gamma offset.
constexpr const char* kDeclarations = "!Device(s, f, f, f, f, s, f)\n!DefaultPCDevice(i)\n";

// The default's line stands between the two devices, so counting every keyword would give three
// entries where two are expected.
TEST_F(OptionsSharedTest, DevicesCountOnlyDeviceKeywordsAndTakeTheirValues) {
  WriteDevices(std::string(kDeclarations) +
               "Device(\"&A&\", 0.5, 1.0, 2.0, 3.0, \"first\", 0.25)\nDefaultPCDevice(1)\n"
               "Device(\"&B&\", 1.5, 0.0, 0.0, 0.0, \"second\", 0.0)\n");
  FillDisplayDevices(defaultDevice, nullptr, entries, names);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(names, (std::vector<std::string>{"&A&", "&B&"}));
  EXPECT_FLOAT_EQ(entries[0].values[0], 0.5f);
  EXPECT_FLOAT_EQ(entries[0].values[3], 3.0f);
  EXPECT_EQ(entries[0].name, "first");
  EXPECT_FLOAT_EQ(entries[0].gammaOffset, 0.25f);
  EXPECT_FLOAT_EQ(entries[1].values[0], 1.5f);
  EXPECT_EQ(entries[1].name, "second");
  EXPECT_EQ(defaultDevice, 1);
}

// A default of 2 is kept although the list is empty: the number is not checked against the devices
// found, so it may point past them.
TEST_F(OptionsSharedTest, TheDefaultDeviceAloneGivesNoDevicesAndOutOfRangeReadsZero) {
  WriteDevices(std::string(kDeclarations) + "DefaultPCDevice(2)\n");
  FillDisplayDevices(defaultDevice, nullptr, entries, names);
  EXPECT_TRUE(entries.empty());
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(defaultDevice, 2);
  // Kept in a byte: 300 would wrap to 44; a number that is no integer names none.
  for (const char* file : {"!DefaultPCDevice(i)\nDefaultPCDevice(300)\n", "!DefaultPCDevice(i)\nDefaultPCDevice(-1)\n",
                           "!DefaultPCDevice(f)\nDefaultPCDevice(1.5)\n"}) {
    // The file changes under the same name within one test, so the cache is cleared again before
    // each rewrite.
    ClearScriptCache();
    WriteDevices(file);
    defaultDevice = 7;
    FillDisplayDevices(defaultDevice, nullptr, entries, names);
    EXPECT_EQ(defaultDevice, 0) << file;
  }
}

// No device file is written here. The three stale entries must be replaced by the single default
// one, not added to, and the default number stays as the caller had it, unlike the out-of-range
// numbers above, which become 0.
TEST_F(OptionsSharedTest, AMissingFileGivesTheOneDefaultDevice) {
  entries.resize(3);
  FillDisplayDevices(defaultDevice, nullptr, entries, names);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(names, std::vector<std::string>{kDefaultDisplayDeviceKey});
  EXPECT_FLOAT_EQ(entries[0].values[1], 1.0f);
  EXPECT_EQ(entries[0].name, kDefaultDisplayDeviceKey);
  EXPECT_EQ(defaultDevice, 7);
}

}  // namespace
}  // namespace options_shared_test
