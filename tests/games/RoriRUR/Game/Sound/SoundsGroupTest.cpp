// Sound groups read from "sound" lines: variants per name, the recording's
// extension, case rules, and every variant given once before any repeats.

#include "games/RoriRUR/Game/Sound/SoundsGroup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "platform/engine/core/process_binding.h"
#include "tests/support/TestDataDir.h"

namespace {

// Each test gets its own data directory and starts with an empty script cache, so a group written
// by one test cannot turn up in the next.
class SoundsGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    ClearScriptCache();
    dir_ = test_support::MountTestDataDir("zx_soundgroups", "data", 2);
    std::filesystem::create_directories(dir_ / "data" / "snd");
    // yell_a exists only as .ogg and yell_b only as .wav. The other names used by the tests have
    // no recording on disk, which covers the fallback.
    std::ofstream(dir_ / "data" / "snd" / "yell_a.ogg") << "ogg";
    std::ofstream(dir_ / "data" / "snd" / "yell_b.wav") << "wav";
  }
  void TearDown() override {
    ClearScriptCache();
    test_support::UnmountTestDataDir(dir_);
    engine::ResetEngine();
  }
  // Loads the group from the first top-level keyword of the text.
  void LoadFrom(SoundsGroup& group, const std::string& text) {
    // The "!" lines put the keywords and their parameter types ahead of the text, so a test passes
    // only the group's body.
    std::ofstream(dir_ / "data" / "group.scr", std::ios::binary) << "!Group()\n!sound(s, s)\n!other(s)\n" << text;
    // The file name is the same on each call, so a cached script from an earlier load could
    // otherwise be read in place of the new text.
    ClearScriptCache();
    ScriptRef root = LoadScript("group.scr");
    // A failed ASSERT leaves only this helper. The calling test goes on with the group unloaded.
    ASSERT_TRUE(root);
    group.Load(root);
    root.Release();
  }
  std::filesystem::path dir_;
};

TEST_F(SoundsGroupTest, SoundLinesFillOneEntryPerExactNameWithTheRecordingsFile) {
  SoundsGroup group;
  LoadFrom(group,
           "Group() { sound(\"yell\", \"snd/yell_a\") SOUND(\"yell\", \"snd/yell_b\") sound(\"Yell\", \"snd/none\") "
           "other(\"yell\") }\n");
  const auto& sounds = group.GetSounds();
  ASSERT_EQ(sounds.size(), 2u) << "names differ by case: two entries; other keywords ignored";
  EXPECT_EQ(sounds.at("yell").GetAll(), (std::vector<std::string>{"snd/yell_a.ogg", "snd/yell_b.wav"}))
      << "the keyword in any case; the .wav when no .ogg exists";
  EXPECT_EQ(sounds.at("Yell").GetAll(), (std::vector<std::string>{"snd/none.wav"}))
      << "the .wav name even when that file is missing too";
  EXPECT_EQ(group.GetSound("YELL"), "");
}

TEST_F(SoundsGroupTest, ANameGivesEveryVariantOnceBeforeRepeatingAndClearEmptiesTheGroup) {
  SoundsGroup group;
  LoadFrom(group,
           "Group() { sound(\"s\", \"a\") sound(\"s\", \"b\") sound(\"s\", \"c\") sound(\"s\", \"d\") }\n");
  // Four draws fill a set of four names only if none repeats. Running three rounds also covers the
  // refill after the last variant has been given.
  for (int round = 0; round < 3; ++round) {
    std::set<std::string> given;
    for (int i = 0; i < 4; ++i) given.insert(group.GetSound("s"));
    EXPECT_EQ(given, (std::set<std::string>{"a.wav", "b.wav", "c.wav", "d.wav"})) << "round " << round;
  }
  group.Clear();
  EXPECT_TRUE(group.GetSounds().empty());
  EXPECT_EQ(group.GetSound("s"), "");
}

TEST_F(SoundsGroupTest, TheRandomValueStaysInTheRangeOfTheLastTwoParams) {
  SoundsGroup group;
  EXPECT_EQ(group.GetRandomValue(), 0.0f) << "an unset range is 0";
  group.SetParams(100.0f, 2.0f, 3.0f);
  // Each bound starts at the opposite end of the range, so draws must move both for the spread
  // checks below to pass.
  float low = 3.0f;
  float high = 2.0f;
  for (int i = 0; i < 200; ++i) {
    const float v = group.GetRandomValue();
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_GE(low, 2.0f);
  EXPECT_LE(high, 3.0f);
  EXPECT_LT(low, 2.5f) << "draws spread over the range";
  EXPECT_GT(high, 2.5f);
  // The first parameter is kept apart and takes no part in the draw: 100 is far outside 2 to 3.
  EXPECT_EQ(group.GetFirstParam(), 100.0f);
}

}  // namespace
