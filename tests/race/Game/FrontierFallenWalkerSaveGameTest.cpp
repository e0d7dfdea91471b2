// A townsman who falls on his walk, saved and loaded into a new game: the
// body lies where it fell, its last clip plays on as it did in the saving
// game, and his brain still knows when he was hurt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_fallen_walker_save_test {
namespace {

constexpr const char* kBody = "StableHand";
constexpr const char* kBrain = "Controller_of_StableHand";

class FrontierFallenWalkerSaveGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static std::string Line(const char* className, const char* name) {
    const auto lines = Lines(className);
    const auto found = lines.find(name);
    return found == lines.end() ? std::string() : found->second;
  }
  // The body's and the brain's lines, frame by frame.
  std::vector<std::string> Record(int frames) {
    std::vector<std::string> lines;
    for (int frame = 0; frame < frames; ++frame) {
      Frames(1);
      lines.push_back(Line("NewAIHuman", kBody) + "\n" + Line("AIControllerHuman", kBrain));
    }
    return lines;
  }
};

TEST_F(FrontierFallenWalkerSaveGameTest, AWalkerKilledOnHisWayLoadsLyingStillWithHisClipAndHurtTimeGoingOn) {
  BootFrontier();
  // He sets off down the street from the stable towards the ford.
  bool walking = false;
  for (int frame = 0; frame < 1200 && !walking; ++frame) {
    Frames(1);
    walking = Has(Line("NewAIHuman", kBody), "activity mt_Move started") &&
              !Has(Line("NewAIHuman", kBody), " walk=0.0 ");
  }
  ASSERT_TRUE(walking) << Line("NewAIHuman", kBody);
  auto* body = Find<NewAI>(kBody);
  auto* brain = Find<AIController>(kBrain);
  ASSERT_TRUE(body && brain);
  brain->OnDamageFromEnemy(nullptr, 40.0f);
  body->TakeDamageToKill();
  Frames(30);
  const std::string fallen = Line("NewAIHuman", kBody);
  ASSERT_TRUE(Has(fallen, " dead ")) << fallen;
  ASSERT_TRUE(Has(Line("AIControllerHuman", kBrain), " hurt ")) << Line("AIControllerHuman", kBrain);
  // The clip he fell in keeps playing on the lying body.
  ASSERT_TRUE(Has(fallen, " animation ") && !Has(fallen, " animation none")) << fallen;

  const std::vector<uint8_t> bytes = SaveToBytes("fallen_walker");
  ASSERT_FALSE(bytes.empty());
  const std::string atSave = Line("NewAIHuman", kBody) + "\n" + Line("AIControllerHuman", kBrain);
  const std::vector<std::string> saving = Record(300);
  ASSERT_TRUE(LoadInFreshGame("fallen_walker", bytes));
  // The loaded level stands while its loading screen shows; once it steps,
  // its frame is one of the first the saving game showed after the save,
  // and every frame after it is the saving game's next one.
  std::vector<std::string> loaded = Record(1);
  for (int waited = 0; loaded.back() == atSave && waited < 240; ++waited) loaded = Record(1);
  size_t caught = 0;
  while (caught < 3 && saving[caught] != loaded.back()) ++caught;
  ASSERT_LT(caught, 3u) << "the loaded game's first step is none of the saving game's first:\n" << loaded.back();
  const std::vector<std::string> rest = Record(static_cast<int>(saving.size() - caught) - 1);
  for (size_t frame = 0; frame < rest.size(); ++frame) {
    ASSERT_EQ(rest[frame], saving[caught + 1 + frame]) << "frame " << caught + 2 + frame << " after the save";
  }
  const std::string lying = Line("NewAIHuman", kBody);
  EXPECT_TRUE(Has(lying, " walk=0.0 destination none")) << lying;
  EXPECT_FALSE(Has(lying, " animation none")) << lying;
}

}  // namespace
}  // namespace frontier_fallen_walker_save_test
