// The rattlesnake by the Frontier's start, booted as the program boots the
// level: it rattles at the player's quad waiting 5 m off, strikes when the
// quad stands by it, a strike at least a second after the last, and calms
// once the quad is gone; the water wagon's guard wall rides with the wagon.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/World/Barriers/BarrierAttached.h"
#include "games/RoriRUR/Game/World/Fauna/Snake.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_snake_test {
namespace {

class FrontierSnakeGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    ASSERT_NE(BootWithLevel("Frontier"), nullptr);
  }
  template <typename T>
  static T* Find(const char* name) {
    const ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  static std::string Line(const char* className, const char* name) {
    std::istringstream in(
        engine::world::DumpObjects(*engine::world::RunningLevel(), {engine::rtti::FindClassByName(className)}));
    const std::string key = std::string(className) + " \"" + name + "\"";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) return line;
    return "";
  }
  // The quad the module names the player, stood still where the test puts it.
  static IControlObject* PlayerAt(const vec3& at) {
    auto* module = dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel());
    auto* player = module ? dynamic_cast<IControlObject*>(module->GetPlayer()) : nullptr;
    if (!player) return nullptr;
    mtx43 world = player->GetWorldMatrix();
    world.SetRow(3, at);
    player->SetWorldXform(world);
    return player;
  }
};

TEST_F(FrontierSnakeGameTest, TheSnakeRattlesAtTheWaitingQuadStrikesWhenItStandsByAndCalmsWhenItIsGone) {
  Frames(600);
  auto* snake = Find<Snake>("StartRattlesnake");
  ASSERT_NE(snake, nullptr);
  EXPECT_NE(Line("Snake", "StartRattlesnake").find("rattling bites=0"), std::string::npos)
      << Line("Snake", "StartRattlesnake");

  // Stopped 1.5 m off its head: it strikes, and strikes again no sooner
  // than the pause it draws after each.
  const vec3 by = snake->GetWorldPosition() - vec3(150.0f, 0.0f, 0.0f);
  ASSERT_NE(PlayerAt(by), nullptr);
  std::vector<double> strikes;
  double due = snake->GetNextAttackTime();
  for (int frame = 0; frame < 60 * 8; ++frame) {
    PlayerAt(by);
    Frames(1);
    if (snake->GetNextAttackTime() != due) {
      due = snake->GetNextAttackTime();
      strikes.push_back(snake->GetTime());
    }
  }
  ASSERT_GE(strikes.size(), 2u);
  for (size_t i = 1; i < strikes.size(); ++i) EXPECT_GE(strikes[i] - strikes[i - 1], 1.0 - 1e-6) << "strike " << i;
  EXPECT_GE(snake->GetBites(), static_cast<int>(strikes.size()) - 1) << "each strike's bite lands on its event";
  EXPECT_NE(Line("Snake", "StartRattlesnake").find("strike-due="), std::string::npos);

  // Far off, and then below its reach downhill: it lies calm.
  for (const vec3& away : {by + vec3(-2000.0f, 0.0f, 0.0f), by + vec3(0.0f, -300.0f, 0.0f)}) {
    for (int frame = 0; frame < 90; ++frame) {
      PlayerAt(away);
      Frames(1);
    }
    EXPECT_FALSE(snake->IsUpset()) << away.x << "," << away.y;
    EXPECT_FALSE(snake->IsAttacking());
  }
}

TEST_F(FrontierSnakeGameTest, TheWaterWagonsGuardWallRidesUpTheStreetWithTheWagon) {
  auto* guard = Find<BarrierAttached>("WaterWagonGuard");
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(guard->GetParent(), nullptr) << "it leaves the wagon's hierarchy, keeping only its place";
  Frames(600);
  auto* wagon = Find<IControlObject>("WaterWagon");
  ASSERT_NE(wagon, nullptr);
  const vec3 at = guard->GetWorldPosition();
  EXPECT_FLOAT_EQ(at.z, wagon->GetWorldPosition().z);
  EXPECT_FLOAT_EQ(at.z, 26000.0f) << "the film drew the wagon 60 m north";
  EXPECT_FLOAT_EQ(guard->GetLocalScale().x, 3.0f);
  EXPECT_NE(Line("BarrierAttached", "WaterWagonGuard").find("on blocks=all except=0 parent=WaterWagon"),
            std::string::npos);
}

}  // namespace
}  // namespace frontier_snake_test
