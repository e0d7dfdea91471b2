// Skill presets read once per difficulty until the level ends, and the level's
// AI parameter modifiers writing their values into an AI character (a double
// standing for the AI character's face).

#include "games/RoriRUR/Game/AI/SkillPreset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "platform/engine/core/process_binding.h"
#include "tests/support/TestDataDir.h"

namespace {

// Presets pass through two caches, the parsed script text and the finished preset per difficulty,
// and both outlive a single test. They are therefore cleared on the way in and out, around a data
// directory mounted for the test alone.
class SkillPresetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    ClearScriptCache();
    ClearSkillPresetCache();
    dir_ = test_support::MountTestDataDir("zx_skills", "data", 2);
  }
  void TearDown() override {
    ClearSkillPresetCache();
    ClearScriptCache();
    test_support::UnmountTestDataDir(dir_);
    engine::ResetEngine();
  }
  // Drops the cached script text so that the next read sees the new file, but leaves the preset
  // cache alone; the test of one read per difficulty relies on that difference.
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(dir_ / "data" / name, std::ios::binary) << text;
    ClearScriptCache();
  }
  std::filesystem::path dir_;
};

TEST_F(SkillPresetTest, EachDifficultyNamesItsFile) {
  // The numbers do not rise with difficulty: 0 is normal, 1 easy and 2 hard. Values outside these,
  // above or below, share the general file.
  for (const auto& [skill, file] : {std::pair{0, "NormalSkillPreset.scr"}, std::pair{1, "EasySkillPreset.scr"},
                                    std::pair{2, "HardSkillPreset.scr"}, std::pair{3, "SkillPreset.scr"},
                                    std::pair{-1, "SkillPreset.scr"}}) {
    EXPECT_EQ(SkillPreset::FileNameOf(skill), file) << skill;
  }
}

TEST_F(SkillPresetTest, AFileSetsFloatsOnlyAndIsReadOncePerDifficultyUntilCleared) {
  Write("HardSkillPreset.scr",
        "!ShotDeviationMod(f)\n!MovementSpeedMod(i)\nshotdeviationmod(0.5)\nMovementSpeedMod(2)\n");
  // The file declares MovementSpeedMod with an integer parameter, so its 2 is not taken over and
  // the field becomes 0 instead of keeping its neutral 1.
  const SkillPreset& hard = SkillPreset::ForSkill(2);
  EXPECT_EQ(hard.m_ShotDeviationMod, 0.5f) << "the keyword in any case";
  EXPECT_EQ(hard.m_MovementSpeedMod, 0.0f) << "an integer parameter sets 0";

  // The script text is fresh after this write, so only the preset cache can still give 0.5.
  Write("HardSkillPreset.scr", "!ShotDeviationMod(f)\nShotDeviationMod(3.0)\n");
  EXPECT_EQ(&SkillPreset::ForSkill(2), &hard) << "the second AI of the difficulty reads no file";
  EXPECT_EQ(SkillPreset::ForSkill(2).m_ShotDeviationMod, 0.5f);
  // No easy file was written; the neutral preset is cached all the same, which makes the size 2.
  const SkillPreset& easy = SkillPreset::ForSkill(1);
  EXPECT_EQ(easy.m_ShotDeviationMod, 1.0f) << "without a file the multipliers stay neutral";
  EXPECT_EQ(GetSkillPresetCache().Size(), 2u);

  // The references hard and easy are not used past this point; each value is asked for anew.
  ClearSkillPresetCache();
  EXPECT_EQ(GetSkillPresetCache().Size(), 0u);
  EXPECT_EQ(SkillPreset::ForSkill(2).m_ShotDeviationMod, 3.0f) << "read again after the level ended";
  // The new file does not mention this modifier, so it is back at the neutral 1 and not at the
  // earlier 0.
  EXPECT_EQ(SkillPreset::ForSkill(2).m_MovementSpeedMod, 1.0f);
}

TEST_F(SkillPresetTest, SkillsSharingABucketStayApart) {
  // 1 and 256 fall in one bucket; 0x01000000 too.
  ASSERT_EQ(SkillPresetCache::BucketOf(1), SkillPresetCache::BucketOf(256));
  ASSERT_EQ(SkillPresetCache::BucketOf(1), SkillPresetCache::BucketOf(0x01000000));
  // The bucket is the low byte of the value added to itself shifted right by 8, 16 and 24 bits, in
  // effect the sum of its bytes: here 4 + 3 + 2 + 1 = 10. For 256 it is (256 + 1) & 0xFF = 1, the
  // same as for 1.
  EXPECT_EQ(SkillPresetCache::BucketOf(0x01020304), (0x01020304u + 0x010203u + 0x0102u + 0x01u) & 0xFFu);
  SkillPresetCache cache;
  auto* one = new SkillPreset;
  auto* other = new SkillPreset;
  cache.Insert(1, one);
  cache.Insert(256, other);
  EXPECT_EQ(cache.Find(1), one);
  EXPECT_EQ(cache.Find(256), other);
  // The bucket is occupied but this skill was not inserted, so the lookup must compare the whole
  // number and return null.
  EXPECT_EQ(cache.Find(0x01000000), nullptr);
  cache.Clear();
  EXPECT_EQ(cache.Find(1), nullptr);
}

// Records what the modifiers write, in order.
class AISettingsDouble : public IAIParamsTarget {
 public:
  void SetSingleGrenadeProbability(int32_t v) override { Note("grenade", v); }
  void SetMaxGrenadesNumber(int32_t v) override { Note("maxGrenades", v); }
  void SetMinSpareAmmoClips(float v) override { Note("minClips", v); }
  void SetMaxSpareAmmoClips(float v) override { Note("maxClips", v); }
  // The kind becomes part of the name, so a value written for the wrong kind shows up as a
  // different entry.
  void SetSpareAmmoProbability(int32_t kind, int32_t v) override { Note("spare" + std::to_string(kind), v); }
  void SetDuelShotDevMul(float v) override { Note("duel", v); }
  std::vector<std::string> written;

 private:
  template <typename T>
  void Note(const std::string& what, T v) {
    // For floats std::to_string prints six decimals, which is why 0.25 is expected as 0.250000
    // while integers stay plain.
    written.push_back(what + "=" + std::to_string(v));
  }
};

TEST(AIParamsModTest, EachModifierWritesItsOneSettingUnchangedAndAnUnknownKindWritesNothing) {
  // Keeps the modifiers alive, since the global list receives plain pointers to them.
  std::vector<std::unique_ptr<AIParamsMod>> owned;
  owned.push_back(std::make_unique<AIModSingleGrenadeProbability>(35));
  owned.push_back(std::make_unique<AIModMaxGrenadesNumber>(3));
  owned.push_back(std::make_unique<AIModMinSpareAmmoClips>(0.25f));
  owned.push_back(std::make_unique<AIModMaxSpareAmmoClips>(2.5f));
  // The arguments are the value and then the kind. Kinds 0 and 4 are written, while 5 and -1 lie
  // just outside and must write nothing.
  owned.push_back(std::make_unique<AIModSpareAmmoProbability>(40, 0));
  owned.push_back(std::make_unique<AIModSpareAmmoProbability>(60, 4));
  owned.push_back(std::make_unique<AIModSpareAmmoProbability>(70, 5));
  owned.push_back(std::make_unique<AIModSpareAmmoProbability>(80, -1));
  owned.push_back(std::make_unique<AIModDuelShotDevMul>(1.5f));
  AIParamModifiers.clear();
  for (auto& m : owned) AIParamModifiers.push_back(m.get());
  AISettingsDouble ai;
  ApplyAIParamModifiers(ai);
  // Emptied again before owned goes out of scope, or the global list would keep pointers to
  // destroyed modifiers.
  AIParamModifiers.clear();
  // Nine modifiers give seven entries, in the order of the list.
  EXPECT_EQ(ai.written, (std::vector<std::string>{"grenade=35", "maxGrenades=3", "minClips=0.250000",
                                                  "maxClips=2.500000", "spare0=40", "spare4=60", "duel=1.500000"}));
}

}  // namespace
