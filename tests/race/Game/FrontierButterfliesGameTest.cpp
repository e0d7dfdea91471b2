// The town's butterflies booted as the program boots the Frontier: the
// nature sends them to the cottonwood and the sagebrush under it, where they
// flutter and land in the race's own frame; a noise near a perched one
// startles it, fire kills one at once, and a quick save brings them back
// where they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Nature/FlyingBug.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_butterflies_test {
namespace {

class FrontierButterfliesGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static std::vector<std::string> BugLines() {
    std::vector<std::string> lines;
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, {engine::rtti::FindClassByName("FlyingBug")}));
    for (std::string text; std::getline(in, text);)
      if (text.rfind("FlyingBug ", 0) == 0) lines.push_back(text);
    return lines;
  }
  static std::vector<FlyingBug*> Bugs() {
    std::vector<FlyingBug*> bugs;
    for (const std::string& line : BugLines()) {
      const size_t at = line.find(" id=");
      if (at == std::string::npos) continue;
      auto* bug = dynamic_cast<FlyingBug*>(engine::ObjectManager().FindObjectByID(std::atoi(line.c_str() + at + 4)));
      if (bug) bugs.push_back(bug);
    }
    return bugs;
  }
  // Steps until one of them sits; null when none did within the frames.
  FlyingBug* WaitForPerched(int frames) {
    for (int i = 0; i < frames; ++i) {
      for (FlyingBug* bug : Bugs())
        if (bug->IsActive() && bug->GetMode() == FlyingBug::kPerched) return bug;
      Frames(1);
    }
    return nullptr;
  }
  Nature* TheNature() { return Module() ? dynamic_cast<Nature*>(Module()->GetNature()) : nullptr; }
};

TEST_F(FrontierButterfliesGameTest, FlutterAndLandByTheCottonwoodNeverBelowTheWater) {
  BootFrontier(600);
  bool flew = false, sat = false;
  for (int step = 0; step < 40; ++step) {
    Frames(60);
    for (FlyingBug* bug : Bugs()) {
      if (!bug->IsActive()) continue;
      const vec3 p = bug->GetWorldPosition();
      EXPECT_GE(p.y, Module()->GetWaterLevel()) << "under the water";
      EXPECT_LT((p - vec3(31900.0f, p.y, 7900.0f)).Length(), 1500.0f) << "strayed from the cottonwood";
      const vec3 off = p - bug->GetHome();
      EXPECT_LT(off.Length(), 1200.0f) << "its home box holds it";
      flew |= bug->GetMode() == FlyingBug::kFlying && bug->GetSpeed() > 0.0f;
      sat |= bug->GetMode() == FlyingBug::kPerched;
    }
  }
  EXPECT_TRUE(flew);
  EXPECT_TRUE(sat);
  ASSERT_NE(TheNature(), nullptr);
  int active = 0;
  for (FlyingBug* bug : Bugs()) active += bug->IsActive();
  EXPECT_EQ(TheNature()->GetActiveButterflies(), active);
  EXPECT_LE(active, 5);
  bool described = false;
  for (const std::string& line : BugLines()) described |= frontier_test::FrontierGameFixture::Has(line, "butterfly=");
  EXPECT_TRUE(described);
}

// A butterfly diving at the ground that takes off again turns onto its new
// line over a second while still flying on along the dive: whatever way it
// draws, it must come out of the turn above the ground and the water.
TEST_F(FrontierButterfliesGameTest, TurningOutOfADiveNeverTakesItThroughTheGround) {
  BootFrontier(600);
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  const float water = Module()->GetWaterLevel();
  for (int spot = 0; spot < 8; ++spot) {
    // The pool lends out a free butterfly as it stands: one is made, freed
    // and turned nose down before it is sent out.
    nature->StartFlyingBug(vec3(31900.0f, 300.0f, 7900.0f));
    for (FlyingBug* bug : Bugs())
      if (bug->IsActive()) bug->Vanish();
    const float angle = 0.785398f * static_cast<float>(spot);
    const float x = 31900.0f + 600.0f * std::cos(angle), z = 7900.0f + 600.0f * std::sin(angle);
    const vec3 start(x, std::max(Module()->TerrainHeight(x, z), water) + 3.0f, z);
    // Facing straight down, as at the end of a dive.
    for (FlyingBug* bug : Bugs()) bug->FromUpForwardPos(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, -1.0f, 0.0f), start);
    nature->StartFlyingBug(start);
    FlyingBug* diver = nullptr;
    for (FlyingBug* bug : Bugs())
      if (bug->IsActive() && (bug->GetHome() - start).Length() < 0.01f) diver = bug;
    ASSERT_NE(diver, nullptr);
    ASSERT_LT(diver->GetForwardVector().y, -0.99f);
    // Several batches of tries: a bug's stream is seeded by its id, which
    // moves with every object the level gains, and one batch of five
    // blocked tries leaves it hovering where it stands.
    diver->TakeOff(4, 1.0f, 1.0f);
    float travelled = 0.0f;
    for (int frame = 0; frame < 120 && diver->IsActive(); ++frame) {
      Frames(1);
      const vec3 p = diver->GetWorldPosition();
      ASSERT_GE(p.y, water) << "spot " << spot << " frame " << frame;
      ASSERT_GE(p.y, Module()->TerrainHeight(p.x, p.z) - 0.5f) << "through the ground: spot " << spot << " frame "
                                                                  << frame;
      travelled = std::max(travelled, (p - start).Length());
    }
    EXPECT_GT(travelled, 5.0f) << "spot " << spot << ": it flew on out of the turn";
  }
}

TEST_F(FrontierButterfliesGameTest, ANoiseWithinFiveMetresStartlesAPerchedOne) {
  BootFrontier(600);
  FlyingBug* bug = WaitForPerched(60 * 60);
  ASSERT_NE(bug, nullptr) << "none sat down within a minute";
  const vec3 p = bug->GetWorldPosition();
  Module()->OnHearNoise(nullptr, p + vec3(600.0f, 0.0f, 0.0f), 1.0f);
  EXPECT_EQ(bug->GetMode(), FlyingBug::kPerched) << "a noise six metres off is not heard";
  Module()->OnHearNoise(nullptr, p + vec3(300.0f, 0.0f, 0.0f), 1.0f);
  EXPECT_EQ(bug->GetMode(), FlyingBug::kFlying);
  Frames(30);
  EXPECT_GT((bug->GetWorldPosition() - p).Length(), 1.0f) << "it flew off";
}

TEST_F(FrontierButterfliesGameTest, FireKillsAtOnceOtherDamageOnlyHurts) {
  BootFrontier(600);
  FlyingBug* bug = nullptr;
  for (int i = 0; i < 60 * 60 && !bug; ++i) {
    const std::vector<FlyingBug*> bugs = Bugs();
    if (!bugs.empty() && bugs.front()->IsActive()) bug = bugs.front();
    else Frames(1);
  }
  ASSERT_NE(bug, nullptr);
  ASSERT_NE(TheNature(), nullptr);
  const int before = TheNature()->GetActiveButterflies();
  bug->OnTakeDamage(1.0f, 3, nullptr, bug->GetWorldPosition(), vec3(0, 0, 1), -1);
  EXPECT_TRUE(bug->IsActive()) << "a scratch leaves it flying";
  bug->OnTakeDamage(0.1f, FlyingBug::kFireDamage, nullptr, bug->GetWorldPosition(), vec3(0, 0, 1), -1);
  EXPECT_FALSE(bug->IsActive());
  EXPECT_EQ(TheNature()->GetActiveButterflies(), before - 1);
}

TEST_F(FrontierButterfliesGameTest, AQuickSaveBringsThemBackWhereTheyWere) {
  BootFrontier(1500);
  const std::vector<std::string> saved = BugLines();
  ASSERT_FALSE(saved.empty());
  const int active = TheNature() ? TheNature()->GetActiveButterflies() : -1;
  const std::vector<uint8_t> bytes = SaveToBytes("butterflies");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("butterflies", bytes));
  const std::vector<std::string> loaded = BugLines();
  ASSERT_EQ(loaded.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    // The ids may differ; where they are and what they do may not.
    const std::string a = saved[i].substr(saved[i].find(" pos="));
    const std::string b = loaded[i].substr(loaded[i].find(" pos="));
    EXPECT_EQ(a, b);
  }
  ASSERT_NE(TheNature(), nullptr);
  EXPECT_EQ(TheNature()->GetActiveButterflies(), active) << "the pool counts the loaded ones";
}

}  // namespace
}  // namespace frontier_butterflies_test
