// The Frontier's townspeople take their skill preset and their voice as
// they come into the level: the dump shows the sheriff's hard skill beside
// the others' normal one, and the module's scream table holds the town's
// voice sets with the Frontier's own lines, until the module ends.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/AIScreamTable.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Sound/SoundsGroup.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_voice_test {
namespace {

class FrontierVoicesAndSkillsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    ASSERT_NE(BootWithLevel("Frontier"), nullptr);
  }
  static std::string Line(const char* name) {
    const CRTTI* record = engine::rtti::FindClassByName("NewAI");
    std::istringstream in(engine::world::DumpObjects(*engine::world::RunningLevel(), {record}));
    // A plain body's line or a human body's.
    const std::string key = std::string(" \"") + name + "\"";
    for (std::string line; std::getline(in, line);)
      if ((line.rfind("NewAI ", 0) == 0 || line.rfind("NewAIHuman ", 0) == 0) && line.find(key) == line.find(' '))
        return line;
    return "";
  }
  static size_t Voices(int event, const char* voice) {
    const SoundsGroup* group = GetScreamGroup(event);
    if (!group) return 0;
    const auto found = group->GetSounds().find(voice);
    return found == group->GetSounds().end() ? 0 : found->second.GetAll().size();
  }
};

TEST_F(FrontierVoicesAndSkillsGameTest, TheDumpShowsEachPersonsSkillAndVoiceAndTheTableHoldsTheTownsLines) {
  Frames(600);
  const struct {
    const char* name;
    const char* shown;
  } people[] = {
      {"Sheriff", " skill Hard shotdev=0.60 speedmod=1.15 voice townsman "},
      {"Bartender", " skill Normal shotdev=1.00 speedmod=1.00 voice townsman "},
      {"Courier", " skill Normal shotdev=1.00 speedmod=1.00 voice townswoman "},
  };
  for (const auto& person : people) {
    const std::string line = Line(person.name);
    EXPECT_NE(line.find(person.shown), std::string::npos) << line;
  }
  ASSERT_TRUE(HasScreamTable());
  EXPECT_EQ(Voices(3, "townsman"), 2u) << "enemy_spotted, from the common block";
  EXPECT_EQ(Voices(3, "townswoman"), 1u);
  EXPECT_EQ(Voices(4, "townsman"), 1u) << "info: the Frontier's own block";
  EXPECT_EQ(Voices(6, "townsman"), 1u) << "confused: the Frontier's own block";
  EXPECT_EQ(GetScreamGroup(5), nullptr);

  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  EXPECT_FALSE(HasScreamTable()) << "the single-player module's end takes the table with it";
}

}  // namespace
}  // namespace frontier_voice_test
