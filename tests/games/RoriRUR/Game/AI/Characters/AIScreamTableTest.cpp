// The AI's sound-event table: which blocks of a screams script a level
// reads, how events find their slots, and the table's life between build
// and destroy.
#include "games/RoriRUR/Game/AI/Characters/AIScreamTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Sound/SoundsGroup.h"
#include "platform/engine/core/process_binding.h"
#include "tests/support/TestDataDir.h"

namespace {

// The lines with an exclamation mark declare each keyword and its parameter types; the blocks
// below use them. The nonsense keyword is declared like the others, so what sets it apart is that
// it has no slot in the table.
constexpr const char* kScript =
    "!CommonSounds()\n!SoundsForLevel(s)\n!death(f, f, f)\n!Enemy_Spotted(f, f, f)\n!info(f, f, f)\n"
    "!nonsense(f, f, f)\n!sound(s, s)\n"
    "CommonSounds() {\n"
    "  death(1200.0, 0.5, 1.5) { sound(\"man\", \"snd/die\") }\n"
    "  Enemy_Spotted(900.0, 4.0, 8.0) { sound(\"man\", \"snd/see_a\") }\n"
    "  nonsense(1.0, 2.0, 3.0) { sound(\"man\", \"snd/x\") }\n"
    "}\n"
    "SoundsForLevel(\"FRONT\") {\n"
    "  Enemy_Spotted(300.0, 1.0, 2.0) { sound(\"man\", \"snd/see_b\") sound(\"woman\", \"snd/see_c\") }\n"
    "}\n"
    "SoundsForLevel(\"desert\") {\n  info(5.0, 5.0, 5.0) { sound(\"man\", \"snd/hello\") }\n}\n"
    "SoundsForLevel(\"\") {\n  info(6.0, 6.0, 6.0) { sound(\"man\", \"snd/empty\") }\n}\n";

// The table and the script cache are reached through free functions and outlive a single test, so
// both ends of the fixture clear them. Otherwise a test could read a script or a table left by the
// one before.
class AIScreamTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    ClearScriptCache();
    dir_ = test_support::MountTestDataDir("zx_screamtable", "data", 2);
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before a test builds the table.
    std::ofstream(dir_ / "data" / "screams.scr", std::ios::binary) << kScript;
  }
  void TearDown() override {
    // The table goes first, while the engine and the mounted folder are still there.
    DestroyScreamTable();
    ClearScriptCache();
    test_support::UnmountTestDataDir(dir_);
    engine::ResetEngine();
  }
  // An event without a group and a group without this voice both give an empty list. Tests that
  // need to tell them apart ask GetScreamGroup directly.
  static std::vector<std::string> Files(int event, const char* voice) {
    const SoundsGroup* group = GetScreamGroup(event);
    if (!group) return {};
    const auto found = group->GetSounds().find(voice);
    return found == group->GetSounds().end() ? std::vector<std::string>{} : found->second.GetAll();
  }
  std::filesystem::path dir_;
};

TEST_F(AIScreamTableTest, ALevelReadsTheCommonBlockAndTheLevelBlocksItsNameHolds) {
  // The name holds "Front", which matches the block named "FRONT" only when case is ignored. It
  // does not hold "desert", so event 4 stays without sounds.
  BuildScreamTable("Old_Frontier_Town", "screams.scr");
  ASSERT_TRUE(HasScreamTable());
  EXPECT_EQ(Files(2, "man"), (std::vector<std::string>{"snd/die.wav"}));
  // The level block's keyword adds to the common one's group and replaces its values.
  EXPECT_EQ(Files(3, "man"), (std::vector<std::string>{"snd/see_a.wav", "snd/see_b.wav"}));
  EXPECT_EQ(Files(3, "woman"), (std::vector<std::string>{"snd/see_c.wav"}));
  // Files add up, but parameters do not: the common block's 900 gives way to the level block's
  // 300.
  EXPECT_EQ(GetScreamGroup(3)->GetFirstParam(), 300.0f);
  EXPECT_TRUE(Files(4, "man").empty()) << "neither the desert's block nor the one naming no level";
}

TEST_F(AIScreamTableTest, EverySlotButTheFileEventHasAGroupAndUnknownKeywordsFillNone) {
  BuildScreamTable("desert", "screams.scr");
  for (int event = 0; event < kAIScreamEvents; ++event) {
    if (event == kAIScreamFileEvent)
      EXPECT_EQ(GetScreamGroup(event), nullptr);
    else
      EXPECT_NE(GetScreamGroup(event), nullptr) << event;
  }
  // One below the first slot and one past the last both answer null.
  EXPECT_EQ(GetScreamGroup(-1), nullptr);
  EXPECT_EQ(GetScreamGroup(kAIScreamEvents), nullptr);
  EXPECT_TRUE(GetScreamGroup(0)->GetSounds().empty()) << "event 0 has no keyword";
  EXPECT_EQ(Files(4, "man"), (std::vector<std::string>{"snd/hello.wav"}));
  EXPECT_EQ(Files(3, "man"), (std::vector<std::string>{"snd/see_a.wav"}));
  EXPECT_EQ(GetScreamEventKeyword(24), std::string("critical_hit"));
  EXPECT_EQ(GetScreamEventKeyword(5), nullptr);
}

TEST_F(AIScreamTableTest, ASecondBuildKeepsTheTableAndDestroyEndsIt) {
  BuildScreamTable("desert", "screams.scr");
  // The pointer is kept to show that the second build leaves the very same group in place. A table
  // rebuilt for "Frontier" would also have lost the hello sound, which only the desert block
  // gives.
  const SoundsGroup* info = GetScreamGroup(4);
  BuildScreamTable("Frontier", "screams.scr");
  EXPECT_EQ(GetScreamGroup(4), info);
  EXPECT_EQ(Files(4, "man"), (std::vector<std::string>{"snd/hello.wav"})) << "the first level's table stands";
  DestroyScreamTable();
  EXPECT_FALSE(HasScreamTable());
  EXPECT_EQ(GetScreamGroup(4), nullptr);
  // Destroying without a table is allowed, and a later build starts afresh.
  DestroyScreamTable();

  // A missing file leaves empty groups.
  BuildScreamTable("desert", "missing.scr");
  // A table can exist and still be silent, so HasScreamTable does not tell whether the script was
  // read.
  ASSERT_TRUE(HasScreamTable());
  EXPECT_TRUE(GetScreamGroup(2)->GetSounds().empty());
}

}  // namespace
