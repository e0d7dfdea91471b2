// The AI's shared routines: the 128 flags, the debug text under its switch,
// padding, the event names and the search for an aiming animation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/AI/AISharedRoutines.h"
#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

namespace ai_routines_test {
namespace {

TEST(FlagSet128Test, FlagsOutsideTheSetAreIgnoredAndTheNextSetFlagIsFound) {
  FlagSet128 set;
  // -1 stands for no set flag from the start position on.
  EXPECT_EQ(FlagSet128::FindNext(0, set), -1);
  // The second word holds flags 64 to 127, so its bit 63 is flag 64 + 63 = 127, the last one.
  set.words[1] = uint64_t{1} << 63;  // flag 127
  EXPECT_EQ(FlagSet128::FindNext(0, set), 127);
  EXPECT_TRUE(FlagSet128::Test(127, set));
  EXPECT_FALSE(FlagSet128::Test(128, set));
  EXPECT_FALSE(FlagSet128::Test(-1, set));
  // Flag 40 lies in the first word but above its lower 32 bits, so a shift done in 32 bits would
  // lose it.
  set.words[0] = (uint64_t{1} << 3) | (uint64_t{1} << 40);
  EXPECT_EQ(FlagSet128::FindNext(0, set), 3);
  // Going on from the last find plus one walks through the set: 4 leads to 40, and 41 crosses into
  // the second word to 127.
  EXPECT_EQ(FlagSet128::FindNext(4, set), 40);
  EXPECT_EQ(FlagSet128::FindNext(41, set), 127);
  FlagSet128::Clear(40, set);
  FlagSet128::Clear(200, set);
  FlagSet128::Clear(-5, set);
  EXPECT_EQ(FlagSet128::FindNext(4, set), 127);
  EXPECT_TRUE(FlagSet128::Test(3, set));
}

// An AI with a debug switch of its own, which the test turns apart from the global one.
class DebuggedAI : public IAIDebugged {
 public:
  bool IsAIDebugOn() const override { return on; }
  bool on = false;
};

TEST(AIDebugTextTest, TheTextGrowsOnlyWhileDebuggingIsOnForAllOrForTheAI) {
  DebuggedAI ai;
  // The text is shared and outlives a test, and clearing works only while debugging is on. The
  // switch therefore goes on just long enough to start empty.
  AIDebugSwitch::SetGlobalOn(true);
  ClearAIDebugText(nullptr);
  AIDebugSwitch::SetGlobalOn(false);
  AppendAIDebugText(&ai, "off ");
  // Without an AI there is no switch of its own to ask, so the global one decides alone.
  AppendAIDebugText(nullptr, "off ");
  EXPECT_EQ(GetAIDebugText(), "");
  ai.on = true;
  AppendAIDebugText(&ai, "mine ");
  AIDebugSwitch::SetGlobalOn(true);
  AppendAIDebugText(nullptr, "all");
  EXPECT_EQ(GetAIDebugText(), "mine all");
  AIDebugSwitch::SetGlobalOn(false);
  ai.on = false;
  ClearAIDebugText(&ai);
  EXPECT_EQ(GetAIDebugText(), "mine all") << "cleared only under the switch";
  ai.on = true;
  ClearAIDebugText(&ai);
  EXPECT_EQ(GetAIDebugText(), "");
}

TEST(AITextsTest, PaddingAndEventNames) {
  // Padding never cuts: a text longer than the width comes back whole.
  EXPECT_EQ(PadRight("abcde", 3), "abcde");
  EXPECT_EQ(PadRight("ab", 5), "ab   ");
  EXPECT_EQ(PadRight("", 0), "");
  // The named ids tried here lie within 0 to 33 and 100 to 118; -1, 34, 99 and 119 sit right
  // beside those ranges, where a lookup is most likely to slip.
  const struct {
    int id;
    const char* name;
  } names[] = {{0, "_EV_UNDEFINED"},         {2, "_EV_NOISE_BULLET_HIT"},      {29, "_EV_CRITICAL_HIT"},
               {33, "_EV_STOPPED_BURNING"},  {100, "_NOTICE_END_TASK"},        {118, "_NOTICE_OBSTACLE_AVOIDING"},
               {34, "<Unknown value>"},      {99, "<Unknown value>"},          {119, "<Unknown value>"},
               {-1, "<Unknown value>"}};
  for (const auto& n : names) EXPECT_EQ(GetAIEventName(n.id), n.name) << n.id;
}

// A model whose clips are the composed names of the given weapon and hand
// indices of the aiming kind.
class FindAimAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // The process id keeps test processes running side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("aim_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::MeshLibrary().SetMeshFolder(dir.string().c_str());
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    engine::ResetEngine();
  }
  // Lets GameBeingAnimations compose the name, so the clips written to the mesh follow its naming
  // instead of a copy of it.
  static std::string Name(int32_t variant, int32_t hand, int32_t kind) {
    qrv::string name;
    GameBeingAnimations::GetInstance()->ComposeName(name, 0, 0, 0, variant, hand, kind);
    return name.c_str();
  }
  void LoadModel(const std::vector<std::string>& clips) {
    std::ofstream out(dir / "aim.mdesc");
    // The filler clip takes index 0, so the clips of a test start at 1 and a real find can't be
    // mistaken for a zero.
    out << "!anim(s, f, i)\nanim(\"filler\", 1.0, 0)\n";
    for (const std::string& clip : clips) out << "anim(\"" << clip << "\", 1.0, 0)\n";
    // Closed before loading, so that the whole text is on disk when the model reads it.
    out.close();
    model.SetMeshName("aim.msh");
    ASSERT_TRUE(model.LoadMesh());
  }

  std::filesystem::path dir;
  IModelObject model;
};

TEST_F(FindAimAnimationTest, TheVariantsOwnClipsComeFirstThenThePlainOnesAndKindsThatAimNothingFindNone) {
  const int32_t kind = 3;
  // The clips get these indices: 1 is variant 0 with hand 2, 2 is variant 1 with the 0x400 bit,
  // and 3 is a clip for kind 2 with that bit. Clip 3 exists so that the -1 expected for 0x402
  // can't come from a missing name.
  LoadModel({Name(0, 2, kind), Name(1, 0, kind | 0x400), Name(0, 0, 0x402)});
  EXPECT_EQ(FindAimAnimation(kind, 0, &model), 1) << "the plain clip of the second hand";
  EXPECT_EQ(FindAimAnimation(kind | 0x400, 1, &model), 2) << "the variant's own, with the alternate bit";
  EXPECT_EQ(FindAimAnimation(kind, 1, &model), 1) << "no clip of variant 1 for the plain kind: the plain one";
  EXPECT_EQ(FindAimAnimation(kind | 0x400, 0, &model), 1) << "variant 0 drops the alternate bit";
  EXPECT_EQ(FindAimAnimation(0x402, 0, &model), -1) << "a clip of its own, but kind 2 aims nothing";
  EXPECT_EQ(FindAimAnimation(2, 0, &model), -1);
  EXPECT_EQ(FindAimAnimation(0, 0, &model), -1);
  EXPECT_EQ(FindAimAnimation(5, 0, &model), -1) << "no clip at all";
  EXPECT_EQ(FindAimAnimation(kind, 0, nullptr), -1);
}

}  // namespace
}  // namespace ai_routines_test
