// The rattlesnake by the Frontier's start, booted as the program boots the
// level: it rattles at the player's quad waiting 5 m off, strikes when the
// quad stands by it, a strike at least a second after the last, and calms
// once the quad is gone; the water wagon's guard wall rides with the wagon.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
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
  // A snake of the test's own beside the town, and a stand-in the module
  // takes for its player, so the rules are read on one snake at a time.
  Snake* PlaceSnake(const char* name, const vec3& at, bool canTurn) {
    auto* snake = dynamic_cast<Snake*>(Module()->CreateObjectUncreated(&Snake::s_RTTI, name));
    if (!snake) return nullptr;
    snake->SetLocalPosition(at);
    snake->bAttackCanTurn = canTurn;
    snake->CompleteCreation(true);
    snake->InitObject(nullptr);
    snake->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f), at);
    return snake;
  }
  IControlObject* StandInPlayer() {
    auto* player = dynamic_cast<IControlObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, "SnakeStandIn"));
    if (auto* module = dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel())) module->SetPlayer(
        dynamic_cast<IGSObject*>(player));
    return player;
  }
  void FramesWith(IControlObject* player, const vec3& at, int count) {
    for (int i = 0; i < count; ++i) {
      player->SetWorldPosition(at);
      Frames(1);
    }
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

TEST_F(FrontierSnakeGameTest, TheUpsetZoneHoldsARattlingSnakeFartherThanItWakesACalmOneAndOnlyWithinItsHeights) {
  Frames(300);
  IControlObject* player = StandInPlayer();
  ASSERT_NE(player, nullptr);
  const vec3 at(0.0f, 0.0f, 60000.0f);
  Snake* snake = PlaceSnake("ZoneSnake", at, true);
  ASSERT_NE(snake, nullptr);
  const struct {
    vec3 offset;
    bool wokenBefore;
    bool rattling;
  } cases[] = {
      {vec3(800.0f, 0.0f, 0.0f), false, false},   // beyond the waking range
      {vec3(800.0f, 0.0f, 0.0f), true, true},     // within the range that keeps it up
      {vec3(0.0f, 0.0f, 1100.0f), true, false},   // beyond that too
      {vec3(500.0f, 250.0f, 0.0f), false, true},  // the player's height above it counts up to 1000
      {vec3(500.0f, 1100.0f, 0.0f), false, false},
      {vec3(500.0f, -250.0f, 0.0f), false, false},  // more than 200 below it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y << "," << c.offset.z << " woken "
                                    << c.wokenBefore);
    FramesWith(player, at + vec3(5000.0f, 0.0f, 0.0f), 12);
    ASSERT_FALSE(snake->IsUpset());
    if (c.wokenBefore) {
      FramesWith(player, at + vec3(500.0f, 0.0f, 0.0f), 12);
      ASSERT_TRUE(snake->IsUpset());
    }
    FramesWith(player, at + c.offset, 12);
    EXPECT_EQ(snake->IsUpset(), c.rattling);
    EXPECT_FALSE(snake->IsAttacking());
  }
}

TEST_F(FrontierSnakeGameTest, ASnakeThatCannotTurnStrikesOnlyInItsConeAndABiteFindsNoPlayerGoneBeforeItLands) {
  Frames(300);
  IControlObject* player = StandInPlayer();
  ASSERT_NE(player, nullptr);
  const vec3 at(0.0f, 0.0f, 60000.0f);
  Snake* snake = PlaceSnake("ConeSnake", at, false);
  ASSERT_NE(snake, nullptr);
  // Its head is to -x: a player coming up on the +x side, behind it, sets
  // it rattling and it goes on rattling without a strike.
  FramesWith(player, at + vec3(500.0f, 0.0f, 0.0f), 12);
  FramesWith(player, at + vec3(150.0f, 0.0f, 0.0f), 60 * 4);
  EXPECT_TRUE(snake->IsUpset());
  EXPECT_EQ(snake->GetBites(), 0);
  EXPECT_FALSE(snake->IsAttacking());

  FramesWith(player, at + vec3(-150.0f, 0.0f, 20.0f), 60);
  EXPECT_GE(snake->GetBites(), 1) << "in front of its head it strikes";

  // The next strike starts; the player is gone before its bite lands.
  const int bites = snake->GetBites();
  for (int i = 0; i < 60 * 4 && !snake->IsAttacking(); ++i) FramesWith(player, at + vec3(-150.0f, 0.0f, 20.0f), 1);
  ASSERT_TRUE(snake->IsAttacking());
  if (auto* module = dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel())) module->SetPlayer(nullptr);
  Frames(120);
  EXPECT_EQ(snake->GetBites(), bites);
  EXPECT_FALSE(snake->IsAttacking());
}

}  // namespace
}  // namespace frontier_snake_test
