// The river's jumping fish booted as the program boots the Frontier: the
// nature starts one in the east reach's water, where it rises, leaps at the
// surface with a splash, dives back and swims off; one thrown onto the bank
// flops under rigid-body physics; and none goes while it is out of the
// water, only once it swims free far from the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Weapons/LethalObject.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"
#include "games/RoriRUR/Game/World/Nature/JumpingFish.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_jumping_fish_test {
namespace {

// In the east reach's water (its current's box reaches 40 cm over the
// plain), far from the idle player's camera at the start.
const vec3 kReach(0.0f, 35.0f, 28000.0f);

class FrontierJumpingFishGameTest : public frontier_test::FrontierGameFixture {
 protected:
  Nature* TheNature() { return Module() ? dynamic_cast<Nature*>(Module()->GetNature()) : nullptr; }
  // The fish the nature took from its pool or made for the last start.
  JumpingFish* Start(const vec3& at, vec3 direction) {
    Nature* nature = TheNature();
    if (!nature) return nullptr;
    direction.Normalize();
    nature->StartJumpingFish(at, direction, nullptr);
    JumpingFish* newest = nullptr;
    for (int id : nature->GetFishPool()) {
      auto* fish = dynamic_cast<JumpingFish*>(engine::ObjectManager().FindObjectByID(id));
      if (fish && fish->IsActive()) newest = fish;
    }
    return newest;
  }
  // The fish's lines in the world dump, as -dump-world-at prints them.
  static std::vector<std::string> FishLines() {
    std::vector<std::string> lines;
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, {engine::rtti::FindClassByName("JumpingFish")}));
    for (std::string text; std::getline(in, text);)
      if (text.rfind("JumpingFish ", 0) == 0) lines.push_back(text);
    return lines;
  }
  static JumpingFish* ActiveFish() {
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      auto* fish = dynamic_cast<JumpingFish*>(object);
      if (fish && fish->IsActive()) return fish;
    }
    return nullptr;
  }
  std::string Describe(JumpingFish* fish) {
    std::string out;
    fish->DescribeState(out);
    return out;
  }
};

TEST_F(FrontierJumpingFishGameTest, RisesLeapsAtTheSurfaceDivesBackAndGoesOnceItSwimsFreeUnseen) {
  BootFrontier(620);
  ASSERT_NE(TheNature(), nullptr);
  const int before = TheNature()->GetPerformingFishes();
  JumpingFish* fish = Start(kReach, vec3(0.6f, 0.8f, 0.0f));
  ASSERT_NE(fish, nullptr) << "the nature found no JumpingFish class";
  EXPECT_EQ(TheNature()->GetPerformingFishes(), before + 1);
  // 30 below the given point, at 300 and speeding up by 500 to 600 over 10 s.
  EXPECT_NEAR(fish->GetWorldPosition().y, kReach.y - 30.0f, 0.01f);
  EXPECT_EQ(fish->GetMode(), JumpingFish::kRising);
  EXPECT_FLOAT_EQ(fish->GetSpeed(), 300.0f);
  EXPECT_GE(fish->GetSpeedChange(), 500.0f);
  EXPECT_LT(fish->GetSpeedChange(), 600.0f);
  EXPECT_FLOAT_EQ(fish->GetSpeedChangeTime(), 10.0f);

  int frame = 0;
  for (; frame < 120 && fish->GetMode() == JumpingFish::kRising; ++frame) Frames(1);
  ASSERT_EQ(fish->GetMode(), JumpingFish::kAirborne) << Describe(fish);
  EXPECT_EQ(fish->GetJumps(), 1);
  EXPECT_EQ(fish->GetSplashes(), 1);
  // It left the water where the reach's surface is.
  EXPECT_NEAR(fish->GetWorldPosition().y, 40.0f, 25.0f) << Describe(fish);
  EXPECT_NE(Describe(fish).find("fish=jumping"), std::string::npos);

  // Out of the water, far from the camera and unseen, it stays.
  float highest = fish->GetWorldPosition().y;
  for (frame = 0; frame < 600 && fish->IsActive() && fish->GetMode() == JumpingFish::kAirborne; ++frame) {
    Frames(1);
    highest = std::max(highest, fish->GetWorldPosition().y);
  }
  EXPECT_GT(highest, 60.0f) << "it never cleared the water";
  EXPECT_EQ(fish->GetSplashes(), 2) << Describe(fish);
  // Back in the water, swimming free 30 km from the camera: it goes, and the
  // nature counts one fish fewer.
  for (frame = 0; frame < 120 && fish->IsActive(); ++frame) Frames(1);
  EXPECT_FALSE(fish->IsActive()) << Describe(fish);
  EXPECT_EQ(TheNature()->GetPerformingFishes(), before);
  int emitter = 0, particle = 0;
  JumpingFish::GetSplashHandles(emitter, particle);
  EXPECT_GT(emitter, 0);
  EXPECT_GT(particle, 0);

  // The pool hands the same fish out again.
  EXPECT_EQ(Start(kReach, vec3(0.0f, 1.0f, 0.0f)), fish);
}

TEST_F(FrontierJumpingFishGameTest, OneThatLandsOnTheBankFlopsAsARigidBody) {
  BootFrontier(620);
  ASSERT_NE(TheNature(), nullptr);
  // From the reach's north edge, up and out over the bank.
  JumpingFish* fish = Start(vec3(0.0f, 35.0f, 28450.0f), vec3(0.0f, 0.6f, 0.8f));
  ASSERT_NE(fish, nullptr);
  int frame = 0;
  for (; frame < 60 * 20 && fish->IsActive() && fish->GetMode() != JumpingFish::kFlopping; ++frame) Frames(1);
  ASSERT_EQ(fish->GetMode(), JumpingFish::kFlopping) << Describe(fish);
  EXPECT_GE(fish->GetJumps(), 1);
  ASSERT_TRUE(fish->HasPhysicsBind());
  IOdePhysicsBind* body = fish->OdePhysicsBind();
  EXPECT_TRUE(body->IsEnabled());
  EXPECT_GT(body->GetBodyCount(), 0);
  EXPECT_FLOAT_EQ(body->GetMass(), 100.0f);
  EXPECT_NE(Describe(fish).find("fish=flopping"), std::string::npos);
  // On land it never goes, however far the camera.
  const vec3 landed = fish->GetWorldPosition();
  for (frame = 0; frame < 60 * 10 && fish->GetMode() == JumpingFish::kFlopping; ++frame) {
    Frames(1);
    ASSERT_TRUE(fish->IsActive()) << "vanished while flopping";
  }
  // Lying still, it kicked itself on, or it slid back into the water.
  EXPECT_TRUE(fish->GetKicks() > 0 || fish->GetMode() == JumpingFish::kSwimming || !fish->IsActive())
      << Describe(fish) << " landed at " << landed.x << "," << landed.y << "," << landed.z;
}

TEST_F(FrontierJumpingFishGameTest, ThePlayersRideDownToTheFordMakesTheEastReachsFishLeapAndASaveKeepsThem) {
  // The ride of the ford barrier's recording comes down the track past the
  // east reach a little after half a minute.
  levelSwitch = "-input=Data/Recordings/FrontierFordBarrier.rec -play -level";
  BootFrontier();
  ASSERT_NE(TheNature(), nullptr);
  EXPECT_TRUE(TheNature()->m_FishFlocks) << "the Frontier lets its fish jump";
  std::string leaping;
  int frame = 0;
  for (; frame < 60 * 45 && leaping.empty(); frame += 5) {
    Frames(5);
    for (const std::string& line : FishLines())
      if (line.find("fish=jumping") != std::string::npos) leaping = line;
  }
  ASSERT_FALSE(leaping.empty()) << "no fish leapt by frame " << frame;
  JumpingFish* fish = ActiveFish();
  ASSERT_NE(fish, nullptr);
  // Out of the east reach's water, in the air over it.
  EXPECT_NEAR(fish->GetWorldPosition().x, 0.0f, 1500.0f) << leaping;
  EXPECT_NEAR(fish->GetWorldPosition().z, 28000.0f, 1200.0f) << leaping;
  EXPECT_GT(fish->GetWorldPosition().y, 20.0f) << leaping;
  EXPECT_GE(fish->GetSplashes(), 1);
  EXPECT_GE(TheNature()->GetPerformingFishes(), 1);

  // A save taken with the fish out of the water: the loaded one is the same
  // fish, performing for the nature, and drops as a body from where it was.
  const vec3 saved = fish->GetWorldPosition();
  const int jumps = fish->GetJumps();
  const std::vector<uint8_t> bytes = SaveToBytes("fishjump");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("fishjump", bytes));
  JumpingFish* loaded = ActiveFish();
  ASSERT_NE(loaded, nullptr) << "the leaping fish did not come back";
  EXPECT_LT((loaded->GetWorldPosition() - saved).Length(), 1.0f);
  EXPECT_EQ(loaded->GetJumps(), jumps);
  EXPECT_EQ(loaded->GetMode(), JumpingFish::kFlopping);
  ASSERT_NE(TheNature(), nullptr);
  EXPECT_EQ(TheNature()->GetPerformingFishes(), 1);
  // Thrown on along its heading, the body comes down again under gravity.
  float peak = loaded->GetWorldPosition().y;
  for (int i = 0; i < 180 && loaded->GetMode() == JumpingFish::kFlopping; ++i) {
    Frames(1);
    peak = std::max(peak, loaded->GetWorldPosition().y);
  }
  EXPECT_TRUE(loaded->GetMode() != JumpingFish::kFlopping || loaded->GetWorldPosition().y < peak - 10.0f)
      << Describe(loaded) << " peak " << peak;
}

TEST_F(FrontierJumpingFishGameTest, TheFordsOwnSchoolLeapsThroughItsHiddenFallZoneWhichOnlyTouchHurts) {
  BootFrontier(300);
  Nature* nature = TheNature();
  auto* school = dynamic_cast<FishBoidsFlock*>(Module()->GetObjectByName("FordFish"));
  auto* zone = dynamic_cast<LethalObject*>(Module()->GetObjectByName("FordFallZone"));
  ASSERT_TRUE(nature && school && zone);
  vec3 zoneLow, zoneHigh, low, high;
  zone->GetMeshExtentsInWorld(zoneLow, zoneHigh);
  school->GetWorldBounds(low, high);
  ASSERT_LT(zoneLow.x, high.x) << "the zone lies over the school's water";

  // A line down through the zone passes it and meets what lies below.
  ILevel* level = Module();
  const vec3 middle = (zoneLow + zoneHigh) * 0.5f;
  SCollision record;
  vec3 end(middle.x, zoneLow.y - 500.0f, middle.z);
  const bool hit = level->Raytrace(2, &record, vec3(middle.x, zoneHigh.y + 200.0f, middle.z), end,
                                   kTraceStatic | kTraceControlObjects, nullptr, 0, 0);
  EXPECT_TRUE(!hit || record.object != zone) << "the hidden zone stopped a line test";
  EXPECT_TRUE(zone->IsEnabled() && zone->IsFlagSet(kControlFlagCollision)) << "it still collides";

  // The player on the ford's east bank looks down the river at the zone.
  auto* quad = dynamic_cast<IControlObject*>(Module()->GetPlayer());
  ASSERT_NE(quad, nullptr);
  const vec3 bank(-5600.0f, 0.0f, 28500.0f);
  vec3 toZone(middle.x - bank.x, 0.0f, middle.z - bank.z);
  toZone.Normalize();
  quad->FromUpForwardPos(vec3(0, 1, 0), toZone, bank);
  Frames(60);
  ASSERT_TRUE(school->IsShown());

  // The nature's jumps near the camera rise from the school's box; one that
  // starts under the zone must still leave the water there.
  JumpingFish* leapt = nullptr;
  bool underZone = false;
  for (int attempt = 0; attempt < 40 && !(leapt && underZone); ++attempt) {
    quad->FromUpForwardPos(vec3(0, 1, 0), toZone, bank);
    const int before = nature->GetPerformingFishes();
    nature->JumpFish();
    if (nature->GetPerformingFishes() == before) continue;
    JumpingFish* fish = ActiveFish();
    ASSERT_NE(fish, nullptr);
    const vec3 start = fish->GetWorldPosition();
    EXPECT_GE(start.x, low.x - 1.0f) << "rose outside the ford's school";
    EXPECT_LE(start.x, high.x + 1.0f);
    const bool below = start.x >= zoneLow.x && start.x <= zoneHigh.x && start.z >= zoneLow.z && start.z <= zoneHigh.z;
    for (int frame = 0; frame < 120 && fish->GetMode() == JumpingFish::kRising; ++frame) Frames(1);
    if (fish->GetMode() == JumpingFish::kAirborne) {
      leapt = fish;
      underZone = underZone || below;
    } else {
      EXPECT_FALSE(below) << "a fish under the zone did not leave the water: " << Describe(fish);
    }
    // The next try takes its own fish from the pool.
    if (fish->IsActive()) fish->Vanish();
    Frames(1);
  }
  ASSERT_NE(leapt, nullptr) << "no fish of the ford's school leapt";
  EXPECT_TRUE(underZone) << "no leap started under the fall zone";
  EXPECT_GE(leapt->GetSplashes(), 1);
}

}  // namespace
}  // namespace frontier_jumping_fish_test
