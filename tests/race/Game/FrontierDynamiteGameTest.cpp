// The dynamite in the booted Frontier: the player's quad riding into the box
// across the road into town starts the thrower on the bank's roof, whose
// sticks fly with their fuses counting down, go off by the shooting yard,
// set off the keg and hurt the crates; a game saved while a stick burns
// loads into a new game, and the stick goes off there on time. Each stick
// carries its wider shape, which a strike sets off and which goes with it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Props/Devices/GrenadeThrower.h"
#include "games/RoriRUR/Game/Props/Explosives/Explosives.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteExtension.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteStick.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierDynamiteGameTest : public FrontierGameFixture {
 protected:
  // The sticks' dump lines from the class name on, in id order: the frame
  // stamp stays out, the lines are the same in a loaded game.
  static std::vector<std::string> StickLines() {
    std::vector<std::string> lines;
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, {&BulletDynamiteStick::s_RTTI}));
    for (std::string text; std::getline(in, text);) {
      const size_t at = text.find("BulletDynamiteStick \"");
      if (at != std::string::npos) lines.push_back(text.substr(at));
    }
    return lines;
  }
  static std::vector<BulletDynamiteStick*> Sticks() {
    std::vector<BulletDynamiteStick*> sticks;
    if (ILevel* level = engine::world::RunningLevel()) {
      for (IGSObject* object : level->GetObjectsOfClass(&BulletDynamiteStick::s_RTTI)) {
        sticks.push_back(dynamic_cast<BulletDynamiteStick*>(object));
      }
    }
    return sticks;
  }
  static void RideIntoTown() {
    auto* box = Find<IControlObject>("TownEntrance");
    auto* quad = Find<IControlObject>("PlayerQuad");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(quad, nullptr);
    quad->SetWorldPosition(box->GetWorldPosition() + vec3(0.0f, 20.0f, 0.0f));
  }
};

TEST_F(FrontierDynamiteGameTest, RidingIntoTownThrowsTwoSticksThatGoOffByTheYardSetOffTheKegAndHurtTheCrates) {
  BootFrontier(600);
  ASSERT_NE(Find<GrenadeThrower>("BankRoofThrower"), nullptr);
  EXPECT_TRUE(Sticks().empty()) << "nobody threw yet";
  RideIntoTown();
  int waited = 0;
  while (Sticks().empty() && waited < 600) {
    Frames(1);
    ++waited;
  }
  EXPECT_LT(waited, 60) << "the box sees the quad within its first checks";
  std::vector<BulletDynamiteStick*> sticks = Sticks();
  ASSERT_EQ(sticks.size(), 1u);
  const std::vector<std::string> flying = StickLines();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_TRUE(Has(flying[0], "launched registered=1 fuse=")) << flying[0];
  EXPECT_TRUE(Has(flying[0], " owner=none light=off")) << flying[0];
  EXPECT_GT(sticks[0]->GetWorldPosition().y, 650.0f) << "lobbed up off the bank's roof";
  Frames(90);
  ASSERT_EQ(Sticks().size(), 2u) << "the second a second and a half after the first";
  Frames(120);
  BulletDynamiteStick* first = Sticks()[0];
  EXPECT_TRUE(first->HasExploded());
  EXPECT_LT((first->GetWorldPosition() - Find<IControlObject>("YardDynamiteMark")->GetWorldPosition()).Length(),
            300.0f)
      << "it lands where it was aimed";
  Frames(120);
  for (const std::string& line : StickLines()) EXPECT_TRUE(Has(line, " exploded owner=")) << line;
  EXPECT_TRUE(Find<TNTBarrel>("YardKeg")->HasExploded());
  EXPECT_LT(Find<ActorSinglePhysics>("PropsCrateNear")->fHealth, 500.0f);
  EXPECT_LT(Find<ActorSinglePhysics>("PropsCrateFar")->fHealth, 500.0f);
  // Exploded sticks are gone five seconds later, their lights with them.
  Frames(330);
  EXPECT_TRUE(Sticks().empty());
  EXPECT_TRUE(engine::world::RunningLevel()->GetObjectsOfClass(&DynamiteDynLight::s_RTTI).empty());
}

TEST_F(FrontierDynamiteGameTest, AGameSavedWhileAStickBurnsLoadsInANewGameWhereItGoesOffOnTime) {
  BootFrontier(600);
  Find<GrenadeThrower>("BankRoofThrower")->Start();
  Frames(60);
  ASSERT_EQ(Sticks().size(), 1u);
  ASSERT_TRUE(Sticks()[0]->IsFuseBurning());
  const std::vector<uint8_t> bytes = SaveToBytes("dynamite");
  ASSERT_FALSE(bytes.empty());
  Frames(30);
  const std::vector<std::string> inFlight = StickLines();
  Frames(50);
  const bool burningBefore = !Sticks()[0]->HasExploded();
  Frames(50);
  const bool explodedAfter = Sticks()[0]->HasExploded();
  const vec3 restedAt = Sticks()[0]->GetWorldPosition();
  const std::string kegAfter = Lines("TNTBarrel")["YardKeg"];
  ASSERT_TRUE(burningBefore);
  ASSERT_TRUE(explodedAfter);

  ASSERT_TRUE(LoadInFreshGame("dynamite", bytes));
  ASSERT_EQ(Sticks().size(), 1u);
  EXPECT_TRUE(Sticks()[0]->IsFuseBurning());
  EXPECT_NE(Sticks()[0]->GetLight(), nullptr) << "its light came back with it";
  Frames(30);
  // In flight it follows the saved game's stick exactly.
  EXPECT_EQ(StickLines(), inFlight);
  ASSERT_EQ(Sticks().size(), 1u);
  Frames(50);
  EXPECT_FALSE(Sticks()[0]->HasExploded());
  Frames(50);
  EXPECT_TRUE(Sticks()[0]->HasExploded()) << "on the saved fuse's time";
  // Tumbling to rest on the street it may part from the saved stick's path
  // by a fraction of a centimetre.
  EXPECT_LT((Sticks()[0]->GetWorldPosition() - restedAt).Length(), 5.0f);
  const std::string keg = Lines("TNTBarrel")["YardKeg"];
  EXPECT_EQ(keg.substr(keg.find('"')), kegAfter.substr(kegAfter.find('"')));
}

TEST_F(FrontierDynamiteGameTest, EachThrownStickCarriesItsWiderShapeWhichAStrikeSetsOffAndWhichLoadsWithIt) {
  BootFrontier(600);
  ILevel* level = engine::world::RunningLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->GetObjectsOfClass(&BulletDynamiteExtension::s_RTTI).empty());
  Find<GrenadeThrower>("BankRoofThrower")->Start();
  Frames(30);
  ASSERT_EQ(Sticks().size(), 1u);
  BulletDynamiteStick* stick = Sticks()[0];
  std::vector<IGSObject*> extensions = level->GetObjectsOfClass(&BulletDynamiteExtension::s_RTTI);
  ASSERT_EQ(extensions.size(), 1u);
  auto* extension = dynamic_cast<BulletDynamiteExtension*>(extensions[0]);
  ASSERT_NE(extension, nullptr);
  EXPECT_EQ(extension->GetStick(), stick);
  EXPECT_EQ(extension->GetParent(), stick);
  EXPECT_LT((extension->GetWorldPosition() - stick->GetWorldPosition()).Length(), 0.01f) << "it flies with the stick";
  const std::string line = Lines("BulletDynamiteExtension").begin()->second;
  EXPECT_TRUE(Has(line, ("stick=" + std::to_string(stick->GetID()) + " on hidden=0 scale=(4.0,2.0,4.0)").c_str()))
      << line;

  // Saved in flight, with every extension hidden: a new game has the shape
  // back on its stick, and the saved flag over whatever the process held.
  extension->SetHidden(true);
  const std::vector<uint8_t> bytes = SaveToBytes("extension");
  ASSERT_FALSE(bytes.empty());
  extension->SetHidden(false);
  ASSERT_TRUE(LoadInFreshGame("extension", bytes));
  level = engine::world::RunningLevel();
  extensions = level->GetObjectsOfClass(&BulletDynamiteExtension::s_RTTI);
  ASSERT_EQ(extensions.size(), 1u);
  extension = dynamic_cast<BulletDynamiteExtension*>(extensions[0]);
  ASSERT_EQ(Sticks().size(), 1u);
  stick = Sticks()[0];
  EXPECT_EQ(extension->GetStick(), stick);
  EXPECT_EQ(extension->GetParent(), stick);
  EXPECT_TRUE(BulletDynamiteExtension::IsHiddenForAll());
  EXPECT_FALSE(extension->IsActiveOnModule());
  extension->SetHidden(false);
  EXPECT_TRUE(extension->IsActiveOnModule());

  // Struck in flight, the stick goes off there, long before its fuse ends.
  ASSERT_TRUE(stick->IsFuseBurning());
  extension->TakeDamage(25.0f, 2, nullptr, extension->GetWorldPosition(), vec3(1.0f, 0.0f, 0.0f), -1);
  EXPECT_TRUE(stick->HasExploded());
  EXPECT_GT(stick->GetWorldPosition().y, 650.0f) << "still high over the street";
  // Five seconds on the stick is gone and its shape with it.
  Frames(330);
  EXPECT_TRUE(Sticks().empty());
  EXPECT_TRUE(level->GetObjectsOfClass(&BulletDynamiteExtension::s_RTTI).empty());
}

}  // namespace
}  // namespace frontier_test
