// The Frontier's invisible walls and street props booted as the program
// boots them: the player's recorded ride into the ford's side barrier, which
// bumps him back with the barrier's material, the walls, posts and shade
// the level places, and a dead body that lets a falling crate through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Object/Marker.h"
#include "games/RoriRUR/Game/Props/CylinderCollisionObject.h"
#include "games/RoriRUR/Game/Props/PlacedBodies.h"
#include "games/RoriRUR/Game/Props/SecretItemScroll.h"
#include "games/RoriRUR/Game/Props/ShadowFields.h"
#include "games/RoriRUR/Game/World/Barriers/Barriers.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

// Boots the Frontier level for each test and checks its barriers, posts, shade and dead body by
// name, by state text and by how moving bodies meet them. The fixture prepares the game and its
// data but boots nothing, so a test can still choose its start switches; each test calls
// BootWithLevel itself. Find and Describe read the running level, so they are of use only after
// that call. Two tests also build crates in the live level and step the physics to see what stops
// them and what lets them pass.
class FrontierBarriersGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
  }
  // Null comes back when no level runs or when the named object is of another type, so a test that
  // goes on to use the result asserts it first.
  template <typename T>
  static T* Find(const char* name) {
    ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  // A null object gives an empty text, so a missing object shows up as a failed comparison instead
  // of a crash.
  static std::string Describe(GameObject* object) {
    std::string state;
    if (object) object->DescribeState(state);
    return state;
  }
};

TEST_F(FrontierBarriersGameTest, ThePlayersRecordedRideBumpsOffTheFordBarrierWithItsWater) {
  // Set before the boot, since the recording has to drive the game from its first frame.
  levelSwitch = "-input=Data/Recordings/FrontierFordBarrier.rec -play -level";
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  auto* barrier = Find<BarrierFlat>("FordBarrier");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(barrier, nullptr);
  int frame = 0;
  // A negative material means no side barrier has been touched yet. Stepping one frame at a time
  // stops the loop on the frame of the contact, so the position read below is the quad's at the
  // hit. After 3600 frames without one the material is still negative and the assert reports where
  // the quad ended up.
  for (; frame < 60 * 60 && player->m_Contact.barrierMaterial < 0; ++frame) Frames(1);
  ASSERT_EQ(player->m_Contact.barrierMaterial, static_cast<int>(EMaterialType::WATER))
      << "no side barrier met; the quad is at " << player->GetWorldPosition().x << ", "
      << player->GetWorldPosition().z;
  EXPECT_GT(frame, 60 * 20) << "met long before the ride could reach the ford";
  // The contact lies on the barrier's face towards the ford.
  const vec3 hit = player->m_Contact.barrierPosition;
  // The face is taken as 25 towards lower x from the barrier's centre; with the tolerance of 40
  // the hit may lie from 65 before the centre to 15 past it.
  EXPECT_NEAR(hit.x, barrier->GetWorldPosition().x - 25.0f, 40.0f);
  EXPECT_LT(std::fabs(hit.z - barrier->GetWorldPosition().z), 520.0f);
  const float towardsBarrier = barrier->GetLeftVector().x;
  ASSERT_GT(towardsBarrier, 0.9f) << "the barrier's left side faces away from the ford";
  const vec3 atHit = player->GetWorldPosition();

  Frames(20);
  const vec3 after = player->GetWorldPosition();
  // Multiplying by the left vector's x makes movement towards the barrier positive. With that x at
  // 1.0, a quad that goes from 1000 back to 960 scores -40 and passes, while one that only reaches
  // 980 scores -20 and fails.
  EXPECT_LT((after.x - atHit.x) * towardsBarrier, -30.0f) << "thrown back onto the ford, away from the barrier";
  EXPECT_LT(after.x, barrier->GetWorldPosition().x - 25.0f) << "never through it";
  EXPECT_NE(Describe(player).find(" side-barrier=Water at "), std::string::npos) << Describe(player);
}

TEST_F(FrontierBarriersGameTest, TheLevelPlacesItsWallsPostsShadeAndStreetProps) {
  BootWithLevel("Frontier");
  Frames(60);
  // Each state is compared whole, so a change to the wording or order of a barrier's DescribeState
  // text has to be made here too.
  const struct {
    const char* name;
    const char* state;
  } barriers[] = {{"FordBarrier", "material=Water side=yes"},
                  {"RailBarrierWest", "material=Metal side=yes"},
                  {"RailBarrierEast", "material=Metal side=yes"},
                  {"CorralCornerNW", "material=Wood side=yes"},
                  {"CorralCornerSW", "material=Wood side=yes"}};
  for (const auto& c : barriers) {
    auto* barrier = Find<BarrierWithMaterial>(c.name);
    ASSERT_NE(barrier, nullptr) << c.name;
    EXPECT_EQ(Describe(barrier), c.state) << c.name;
    EXPECT_FALSE(barrier->IsRenderingEnabled()) << c.name;
    EXPECT_STREQ(barrier->GetParent()->GetGSObject()->GetName(), "Props") << c.name;
  }
  // Masking first leaves the corner's other collision flags out of the comparison; the two corners
  // are placed with opposite settings so that both outcomes are covered.
  EXPECT_EQ(Find<BarrierCorner>("CorralCornerNW")->GetCollFlags() & BarrierCorner::kRagdollCollFlag,
            BarrierCorner::kRagdollCollFlag);
  EXPECT_EQ(Find<BarrierCorner>("CorralCornerSW")->GetCollFlags() & BarrierCorner::kRagdollCollFlag, 0u)
      << "placed to let ragdolls through";

  auto* footing = Find<CylinderCollisionObject>("WaterTowerFooting");
  ASSERT_NE(footing, nullptr);
  EXPECT_EQ(footing->m_eVolumeType, EODESingleVolume::CYLINDER) << "the level's box is overruled";
  EXPECT_EQ(footing->m_eJointType, EODESingleJointType::FIXED);
  EXPECT_TRUE(footing->OdePhysicsBind()->HasWorldJoint());
  EXPECT_FALSE(footing->IsRenderingEnabled());
  EXPECT_LT((footing->GetWorldPosition() - vec3(41000.0f, 5.0f, 18000.0f)).Length(), 1.0f) << "fixed in place";

  EXPECT_EQ(Describe(Find<ShadowFieldBox>("SaloonPorchShade")), "shadow=-0.500 at its centre");
  auto* sphere = Find<ShadowFieldSphere>("WaterTowerShade");
  ASSERT_NE(sphere, nullptr);
  // The two points differ only by 100 in z, so the sphere's edge on this line must lie between
  // 18700 and 18800.
  EXPECT_TRUE(sphere->IsInside(vec3(41000.0f, 0.0f, 18700.0f)));
  EXPECT_FALSE(sphere->IsInside(vec3(41000.0f, 0.0f, 18800.0f)));
  EXPECT_EQ(Describe(Find<ShadowBarrier>("StableShadowBarrier")), "enabled");

  auto* marker = Find<Marker>("HitchingRailMarker");
  ASSERT_NE(marker, nullptr);
  EXPECT_NE(marker->GetLabel(), 0) << "its comment floats over it";
  EXPECT_STREQ(Find<SecretItemScroll>("StoreSecret")->GetMeshName(), "secret_roll.msh");
  auto* dummy = Find<PawnDummy>("TargetDummy");
  ASSERT_NE(dummy, nullptr);
  EXPECT_STREQ(dummy->GetParent()->GetGSObject()->GetName(), "Town");
  EXPECT_NE(Find<ModelObjectDeadBody>("BoardwalkBody"), nullptr);
}

// A post welded to the world stands exactly where the level put it however
// long the physics steps round it, with the ground under it: a post that
// creeps or turns carries the street's collision with it. What falls on it
// still meets it, and leaves it standing.
TEST_F(FrontierBarriersGameTest, TheWaterTowerFootingStandsFastAndStillMeetsACrateDroppedOnIt) {
  BootWithLevel("Frontier");
  auto* footing = Find<CylinderCollisionObject>("WaterTowerFooting");
  ASSERT_NE(footing, nullptr);
  // The pose is taken before any further frame runs, so a shift while the post settles counts as
  // movement as well.
  const vec3 placed = footing->GetWorldPosition();
  const vec3 forward = footing->GetForwardVector();
  const uint64_t stepsBefore = engine::PhysicsWorld().GetStepCount();
  // For unit vectors a dot product of 0.99999 allows a turn of about a quarter of a degree.
  const auto expectInPlace = [&](const char* when) {
    EXPECT_LT((footing->GetWorldPosition() - placed).Length(), 0.5f) << when;
    EXPECT_GT(Dot(footing->GetForwardVector(), forward), 0.99999f) << when << ": it turned";
    EXPECT_LT(footing->OdePhysicsBind()->GetBodyVelocity(0).Length(), 1.0f) << when;
  };
  for (int second = 0; second < 20; ++second) {
    Seconds(1.0);
    expectInPlace("standing alone");
  }
  // A post that nothing steps would pass every check above, so the physics must have advanced by
  // more than 500 steps over the 20 seconds.
  ASSERT_GT(engine::PhysicsWorld().GetStepCount(), stepsBefore + 500) << "the physics never stepped round it";

  vec3 lo, hi;
  footing->GetMeshExtentsInWorld(lo, hi);
  ILevel* level = engine::world::RunningLevel();
  // Mesh, mass and position are set while the crate is still uncreated; CompleteCreation and then
  // InitObject follow, in that order.
  auto* crate = dynamic_cast<ActorSinglePhysics*>(level->CreateObjectUncreated(&ActorSinglePhysics::s_RTTI, "CrateOnFooting"));
  ASSERT_NE(crate, nullptr);
  crate->m_sMeshName = "frontier_crate.msh";
  crate->m_fMass = 20.0f;
  crate->m_bEnableOnStart = true;
  crate->SetLocalPosition(vec3(placed.x, hi.y + 150.0f, placed.z));
  crate->CompleteCreation(true);
  crate->InitObject(nullptr);
  bool met = false;
  // Contacts are looked at after every frame and a hit is remembered, since the crate may touch
  // the post only briefly.
  for (int frame = 0; frame < 3 * 60; ++frame) {
    Frames(1);
    for (const SContactRecord& contact : engine::PhysicsWorld().GetLastContacts()) {
      // A record may name the pair in either order, so the smaller and larger ids are compared
      // separately: for ids 7 and 12, both (7, 12) and (12, 7) match.
      met = met || (std::min(contact.objectA, contact.objectB) == std::min(crate->GetID(), footing->GetID()) &&
                    std::max(contact.objectA, contact.objectB) == std::max(crate->GetID(), footing->GetID()));
    }
  }
  EXPECT_TRUE(met) << "the crate fell through the post";
  expectInPlace("with a crate on it");
}

TEST_F(FrontierBarriersGameTest, ACrateDroppedOnTheDeadBodyFallsThroughItToTheGround) {
  BootWithLevel("Frontier");
  ILevel* level = engine::world::RunningLevel();
  auto* body = Find<ModelObjectDeadBody>("BoardwalkBody");
  ASSERT_NE(body, nullptr);
  vec3 lo, hi;
  body->GetMeshExtentsInWorld(lo, hi);
  // Keeps the two results at the end apart: with a top above 25, a held crate must be above 20 and
  // a fallen one below 10.
  ASSERT_GT(hi.y, 25.0f);
  // The same mesh as a plain model beside it holds a crate up.
  auto* plain = dynamic_cast<ModelObject*>(level->CreateObjectUncreated(&ModelObject::s_RTTI, "PlainBody"));
  ASSERT_NE(plain, nullptr);
  plain->m_sMeshName = "frontier_dead_body.msh";
  // Moved along x only, so the crates fall well clear of each other and the body's top height
  // serves for the plain model too.
  plain->SetLocalPosition(body->GetWorldPosition() + vec3(400.0f, 0.0f, 0.0f));
  plain->CompleteCreation(true);
  plain->InitObject(nullptr);
  // Both crates are made alike and start 100 above the origin of what they fall on, which leaves
  // the object beneath as the difference between them.
  const auto drop = [&](const char* name, const vec3& over) {
    auto* crate = dynamic_cast<ActorSinglePhysics*>(level->CreateObjectUncreated(&ActorSinglePhysics::s_RTTI, name));
    crate->m_sMeshName = "frontier_crate.msh";
    crate->m_fMass = 20.0f;
    crate->m_bEnableOnStart = true;
    crate->SetLocalPosition(over + vec3(0.0f, 100.0f, 0.0f));
    crate->CompleteCreation(true);
    crate->InitObject(nullptr);
    return crate;
  };
  ActorSinglePhysics* through = drop("CrateOnBody", body->GetWorldPosition());
  ActorSinglePhysics* held = drop("CrateOnPlain", plain->GetWorldPosition());
  ASSERT_TRUE(through && held);
  Seconds(3.0);
  EXPECT_LT(through->GetWorldPosition().y, 10.0f) << "down on the boardwalk's ground";
  // The held crate is the control: without it, a mesh that stops nothing at all would make the
  // fall through the body look right.
  EXPECT_GT(held->GetWorldPosition().y, hi.y - 5.0f) << "the plain model stops it on top";
}

}  // namespace
}  // namespace frontier_test
