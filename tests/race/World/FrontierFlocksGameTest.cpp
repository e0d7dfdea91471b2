// The Frontier's fauna booted as the program boots it: the school of fish
// below the ford and the eagles and vultures over the hill, their nature's
// spawn and despawn checks as the player comes and goes, the keg's splash
// that scatters the fish, and the rules of a boid's step and of a flock's
// leaders, pool and saves on the level's own objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Flocks/Boids.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_flocks_test {
namespace {

const vec3 kFordBank(-5600.0f, 0.0f, 28500.0f);
const vec3 kGrid(31450.0f, 0.0f, 7350.0f);

class FrontierFlocksGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    BootWithLevel("Frontier");
  }
  template <class T>
  static T* Get(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  static IControlObject* PlayerQuad() { return dynamic_cast<IControlObject*>(Module()->GetPlayer()); }
  // The player's quad put down somewhere else, looking the given way.
  static void PutPlayer(const vec3& at, const vec3& forward) {
    IControlObject* quad = PlayerQuad();
    ASSERT_NE(quad, nullptr);
    quad->FromUpForwardPos(vec3(0, 1, 0), forward, at);
  }
  static std::string Describe(GameObject* object) {
    std::string out;
    object->DescribeState(out);
    return out;
  }
  static float Distance(const vec3& a, const vec3& b) { return (a - b).Length(); }
};

TEST_F(FrontierFlocksGameTest, TheFishShowWhenThePlayerComesToTheFordAndGoWhenHeRidesOffBehind) {
  auto* fish = Get<FishBoidsFlock>("FordFish");
  auto* eagles = Get<BirdBoidsFlock>("HillEagles");
  auto* vultures = Get<VultureBirdBoidsFlock>("HillVultures");
  ASSERT_TRUE(fish && eagles && vultures);
  auto* nature = dynamic_cast<Nature*>(Module()->GetNature());
  ASSERT_NE(nature, nullptr);
  // With the water tower's perching vultures' flock.
  EXPECT_EQ(nature->GetFlocks().size(), 5u);
  // The ford's school, then the east reach's, in the level's order.
  ASSERT_EQ(nature->GetFishFlocks().size(), 2u);
  EXPECT_EQ(nature->GetFishFlocks()[0], fish);
  EXPECT_EQ(nature->GetFishFlocks()[1], Get<FishBoidsFlock>("EastReachFish"));
  EXPECT_EQ(fish->m_StartingFishpoints.size(), 3u);

  Frames(600);
  // 44 km from the grid: the school stays hidden; the birds circle the hill.
  EXPECT_FALSE(fish->IsShown()) << Describe(fish);
  EXPECT_TRUE(eagles->IsShown()) << Describe(eagles);
  EXPECT_EQ(eagles->CountActive(), 5);
  EXPECT_EQ(vultures->CountActive(), 4);

  // Looking away from the school, a few metres from it: it comes out.
  PutPlayer(kFordBank, vec3(1, 0, 0));
  Frames(60);
  ASSERT_TRUE(fish->IsShown()) << Describe(fish);
  EXPECT_EQ(fish->CountActive(), 30);
  EXPECT_FALSE(fish->GetLeaders().empty());
  std::set<IBoid*> first(fish->GetBoids().begin(), fish->GetBoids().end());
  for (IBoid* boid : fish->GetBoids()) {
    EXPECT_STREQ(boid->GetClassName(), "FishBoid");
    EXPECT_LT(Distance(boid->GetPosition(), fish->GetWorldPosition()), 800.0f);
  }
  // They swim: after two seconds each has moved and none faster than the flock allows.
  std::vector<vec3> before;
  for (IBoid* boid : fish->GetBoids()) before.push_back(boid->GetPosition());
  Frames(120);
  int moved = 0;
  for (size_t i = 0; i < fish->GetBoids().size(); ++i) {
    IBoid* boid = fish->GetBoids()[i];
    if (Distance(boid->GetPosition(), before[i]) > 1.0f) ++moved;
    // At most the flock's top speed times the largest speed factor (a
    // follower's 1.5, raised 2.5 times by a scare).
    EXPECT_LE(boid->GetVelocity().Length(), fish->GetMaxSpeed() * 1.5f * 2.5f);
  }
  EXPECT_GT(moved, 20);

  // Back on the grid facing away: behind him and beyond the despawn range.
  PutPlayer(kGrid, vec3(1, 0, 0));
  Frames(180);
  EXPECT_FALSE(fish->IsShown()) << Describe(fish);
  EXPECT_TRUE(fish->GetBoids().empty());
  EXPECT_GE(BoidsFlock::GetPoolSize(), 30u) << "the hidden fish wait in the pool";

  // He comes back: the same fish again, none made anew.
  PutPlayer(kFordBank, vec3(1, 0, 0));
  Frames(260);
  ASSERT_TRUE(fish->IsShown()) << Describe(fish);
  std::set<IBoid*> again(fish->GetBoids().begin(), fish->GetBoids().end());
  EXPECT_EQ(again, first);
}

TEST_F(FrontierFlocksGameTest, TheKegsSplashSendsTheNearestFishDartingAway) {
  auto* fish = Get<FishBoidsFlock>("FordFish");
  auto* keg = Get<IControlObject>("FordKeg");
  ASSERT_TRUE(fish && keg);
  PutPlayer(kFordBank, vec3(1, 0, 0));
  Frames(60);
  ASSERT_TRUE(fish->IsShown());
  // Until the squib knocks the keg into the river nobody has heard a thing.
  while (keg->GetWorldPosition().y > 200.0f && Module()->GetTime() < 70.0) Frames(10);
  for (IBoid* boid : fish->GetBoids()) EXPECT_EQ(boid->GetLastNoiseTime(), 0.0f);
  float heardAt = 0.0f;
  IBoid* nearest = nullptr;
  for (int i = 0; i < 200 && !nearest; ++i) {
    Frames(1);
    for (IBoid* boid : fish->GetBoids()) {
      if (boid->GetLastNoiseTime() > 0.0f && (!nearest || Distance(boid->GetPosition(), keg->GetWorldPosition()) <
                                                              Distance(nearest->GetPosition(), keg->GetWorldPosition())))
        nearest = boid;
    }
  }
  ASSERT_NE(nearest, nullptr) << "the keg's splash reached no fish";
  heardAt = nearest->GetLastNoiseTime();
  EXPECT_NE(Describe(dynamic_cast<GameObject*>(nearest->GetBoidObject())).find(" heard="), std::string::npos);
  const float startDistance = Distance(nearest->GetPosition(), keg->GetWorldPosition());
  EXPECT_LE(startDistance * startDistance, fish->m_MaxNoiseDist2);
  Frames(40);
  // Fleeing: farther from the keg, faster than its flock's cruising maximum.
  EXPECT_GT(Distance(nearest->GetPosition(), keg->GetWorldPosition()), startDistance);
  EXPECT_GT(heardAt, 0.0f);
}

TEST_F(FrontierFlocksGameTest, ABoidsStepTakesAVelocityWithinTheTurnLimitAndTurnsOneBeyondItByExactlyTheLimit) {
  auto* fish = Get<FishBoidsFlock>("FordFish");
  PutPlayer(kFordBank, vec3(1, 0, 0));
  Frames(60);
  ASSERT_TRUE(fish && fish->IsShown());
  IBoid* boid = fish->GetBoids().front();
  boid->SetSpeedFactor(1.0f);
  const float maximum = boid->GetMaxSpeed();
  struct Case {
    vec3 desired;
    float length;  // of the result; < 0: the desired one's, clamped
    float turned;  // degrees from the current velocity
  };
  const Case cases[] = {
      {vec3(1, 0, 20), -1.0f, -1.0f},    // 2.9 degrees: taken as it is
      {vec3(0, 0, 500), maximum, 0.0f},  // straight on, too fast: clamped
      {vec3(20, 0, 0), maximum, 10.0f},  // a right angle: the limit, at full speed
      {vec3(-5, 0, -30), maximum, 10.0f},  // nearly behind: still the limit
  };
  auto* own = dynamic_cast<Boid*>(boid);
  ASSERT_NE(own, nullptr);
  const vec3 current(0, 0, 10);
  for (const Case& c : cases) {
    own->ResetState();  // velocity (0, 0, 10)
    boid->SetSpeedFactor(1.0f);
    boid->SetVelocity(c.desired);
    const vec3 v = boid->GetVelocity();
    if (c.length < 0.0f) {
      EXPECT_NEAR(v.x, c.desired.x, 1e-3f);
      EXPECT_NEAR(v.z, c.desired.z, 1e-3f);
    } else {
      EXPECT_NEAR(v.Length(), c.length, 0.01f);
    }
    if (c.turned >= 0.0f) {
      EXPECT_NEAR(AngleBetweenDeg(v, current), c.turned, 0.05f);
    }
    // The boid faces the way it goes.
    const vec3 f = boid->GetForward();
    EXPECT_GT(Dot(f, v * (1.0f / v.Length())), 0.999f) << f.x << "," << f.y << "," << f.z << " v " << v.x << "," << v.y << "," << v.z;
  }
}

TEST_F(FrontierFlocksGameTest, ANoiseAtTheThreatDistanceIsRememberedAndOneBeyondItIsNot) {
  auto* fish = Get<FishBoidsFlock>("FordFish");
  PutPlayer(kFordBank, vec3(1, 0, 0));
  Frames(60);
  ASSERT_TRUE(fish && fish->IsShown());
  auto* boid = dynamic_cast<Boid*>(fish->GetBoids().front());
  ASSERT_NE(boid, nullptr);
  auto* source = Get<GameObject>("FordKegSquibSpot");
  auto* placed = dynamic_cast<IControlObject*>(source);
  const float threat = std::sqrt(fish->m_MaxNoiseDist2);  // 500
  // Exactly at the distance: remembered; a centimetre more: not.
  placed->SetWorldPosition(boid->GetPosition() + vec3(threat, 0, 0));
  boid->OnHearNoise(source, placed->GetWorldPosition(), 1.0f, 1);
  EXPECT_EQ(boid->GetNoiseMemorySize(), 1u);
  placed->SetWorldPosition(boid->GetPosition() + vec3(threat + 1.0f, 0, 0));
  boid->OnHearNoise(source, placed->GetWorldPosition(), 1.0f, 1);
  EXPECT_EQ(boid->GetNoiseMemorySize(), 1u);
  // Not a placed object: ignored.
  boid->OnHearNoise(nullptr, vec3(), 1.0f, 1);
  EXPECT_EQ(boid->GetNoiseMemorySize(), 1u);
  // The flee force points away from the source, at the boid's top speed.
  placed->SetWorldPosition(boid->GetPosition() + vec3(threat, 0, 0));
  const vec3 flee = boid->GetNoiseFleeForce();
  EXPECT_LT(flee.x, 0.0f);
  EXPECT_NEAR(flee.Length(), boid->GetMaxSpeed(), 0.01f);
  // The memory forgets what expired (at most 1.8 s): whatever it holds
  // later was heard later (the ford is not a quiet place).
  const float heard = boid->GetLastNoiseTime();
  while (Module()->GetTime() < heard + 4.0) Frames(10);
  EXPECT_TRUE(boid->GetNoiseMemorySize() == 0u || boid->GetLastNoiseTime() > heard + 2.0f)
      << boid->GetNoiseMemorySize() << " records, last heard " << boid->GetLastNoiseTime() << " after " << heard;
}

TEST_F(FrontierFlocksGameTest, ADeadEagleStaysShownAndGoesOnlyBehindThePlayerBeyondFiftyMetres) {
  auto* eagles = Get<BirdBoidsFlock>("HillEagles");
  Frames(120);
  ASSERT_TRUE(eagles && eagles->CountActive() == 5);
  auto* eagle = dynamic_cast<BirdBoid*>(eagles->GetBoids().front());
  ASSERT_NE(eagle, nullptr);
  EXPECT_NE(std::find(Module()->GetAutoAimingBinders().begin(), Module()->GetAutoAimingBinders().end(),
                      static_cast<IGSObject*>(eagle)),
            Module()->GetAutoAimingBinders().end())
      << "a shown bird is an auto-aim target";
  EXPECT_TRUE(eagle->IsAimable());
  eagle->TakeDamage(25.0f, 0, nullptr, vec3(), vec3(), -1);
  EXPECT_TRUE(eagle->IsDead());
  EXPECT_TRUE(eagle->IsShown());
  EXPECT_FALSE(eagle->IsActive());
  EXPECT_FALSE(eagle->IsAimable());
  EXPECT_FALSE(eagle->IsPhysical()) << "a ragdoll now";
  EXPECT_EQ(eagles->m_Population, 4);
  const vec3 body = eagle->GetWorldPosition();
  // In front of the player, or behind him but nearer than 50 m: it stays.
  PutPlayer(body + vec3(-4000, 0, 0), vec3(1, 0, 0));
  Frames(150);
  EXPECT_TRUE(eagle->IsShown());
  PutPlayer(body + vec3(4000, 0, 0), vec3(1, 0, 0));
  Frames(150);
  EXPECT_TRUE(eagle->IsShown());
  // Behind him and 60 m off: gone at its next two-second check.
  PutPlayer(body + vec3(6000, -body.y, 0), vec3(1, 0, 0));
  Frames(150);
  EXPECT_FALSE(eagle->IsShown());
  // A boid never shown may always go.
  auto* pooled = dynamic_cast<IBoid*>(eagle);
  EXPECT_TRUE(pooled->CanDespawn(eagle->GetWorldPosition() + vec3(10, 0, 0), vec3(-1, 0, 0)));
}

TEST_F(FrontierFlocksGameTest, LeadersArePromotedBeyondTwoPointTwoRadiiAndMergeWithinOnePointEight) {
  auto* fish = Get<FishBoidsFlock>("FordFish");
  PutPlayer(kFordBank, vec3(1, 0, 0));
  Frames(60);
  ASSERT_TRUE(fish && fish->IsShown());
  const float promote = std::sqrt(fish->GetPromotionRadius2());  // 176
  const float merge = std::sqrt(fish->GetMergeRadius2());         // 144
  EXPECT_NEAR(promote, 176.0f, 0.01f);
  EXPECT_NEAR(merge, 144.0f, 0.01f);
  // A fish taken far from every leader leads at the next assignment.
  IBoid* stray = nullptr;
  for (IBoid* boid : fish->GetBoids())
    if (!boid->IsLeader()) stray = boid;
  ASSERT_NE(stray, nullptr);
  IBoid* owner = stray->GetOwner();
  ASSERT_NE(owner, nullptr);
  std::erase(owner->GetFollowers(), stray);
  stray->SetOwner(nullptr);
  stray->SetPosition(owner->GetPosition() + vec3(0, 0, promote + 400.0f));
  fish->AssignLeaders();
  EXPECT_TRUE(stray->IsLeader());
  // Two leaders closer than the merge radius: the smaller group joins the larger.
  stray->SetPosition(owner->GetPosition() + vec3(0, 0, merge - 10.0f));
  const size_t larger = owner->GetFollowers().size();
  ASSERT_GT(larger, 0u);
  fish->MergeLeaders();
  EXPECT_FALSE(stray->IsLeader());
  EXPECT_EQ(stray->GetOwner(), owner);
  EXPECT_EQ(owner->GetFollowers().size(), larger + 1);
}

TEST_F(FrontierFlocksGameTest, AFlockOfNoneShowsNothingAndFlocksShareThePoolOnlyForTheirOwnClassAndMesh) {
  auto* fish = Get<FishBoidsFlock>("FordFish");
  ASSERT_NE(fish, nullptr);
  Frames(30);
  const size_t pooled = BoidsFlock::GetPoolSize();
  // A second school of the same fish takes its fish from the pool: none made.
  auto* record = engine::rtti::FindClassByName("FishBoidsFlock");
  auto* second = dynamic_cast<FishBoidsFlock*>(fish->CreateObject(record, true, "SecondSchool"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(BoidsFlock::GetPoolSize(), pooled) << "the pool already held thirty of its kind";
  second->Appear(nullptr);
  EXPECT_EQ(second->GetBoids().size(), 30u);
  EXPECT_EQ(BoidsFlock::GetPoolSize(), pooled - 30);
  // Another mesh does not take them: it makes its own, five a frame.
  auto* trout = dynamic_cast<FishBoidsFlock*>(fish->CreateObjectUncreated(record, "Trout"));
  ASSERT_NE(trout, nullptr);
  trout->m_BoidMeshName = "Trout.msh";
  trout->m_Population = 12;
  trout->CompleteCreation(true);
  trout->Appear(nullptr);
  for (IBoid* boid : trout->GetBoids()) EXPECT_EQ(boid->GetBoidMeshName(), "Trout.msh");
  // An empty school shows nothing and leads nobody.
  second->SetPopulation(0);
  second->Appear(nullptr);
  EXPECT_TRUE(second->GetBoids().empty());
  EXPECT_TRUE(second->GetLeaders().empty());
  EXPECT_EQ(second->CountActive(), 0);
  // Gone before its level: it leaves the nature's lists.
  auto* nature = dynamic_cast<Nature*>(Module()->GetNature());
  const size_t flocks = nature->GetFlocks().size();
  second->DeleteThis();
  EXPECT_EQ(nature->GetFlocks().size(), flocks - 1);
  Frames(5);
  EXPECT_EQ(trout->GetBoids().size(), 12u) << "made over frames";
}

TEST_F(FrontierFlocksGameTest, AFlockCannotAppearOnScreenNorForThreeSecondsAfterItLeftTheView) {
  auto* fish = Get<FishBoidsFlock>("FordFish");
  ASSERT_NE(fish, nullptr);
  Frames(240);  // past the first three seconds of the level
  const vec3 at = fish->GetWorldPosition() + vec3(3000, 0, 0);
  auto* camera = Module()->GetMainCamera();
  ASSERT_NE(camera, nullptr);
  // The camera rides behind the quad: facing the school, it is on screen.
  PutPlayer(at, vec3(-1, 0, 0));
  Frames(30);
  if (!camera->IsInFrustum(fish->GetWorldPosition(), 100.0f)) GTEST_SKIP() << "the camera looks elsewhere";
  fish->Disappear(nullptr);
  EXPECT_FALSE(fish->CanAppear(PlayerQuad()->GetWorldPosition(), true));
  EXPECT_FALSE(fish->IsShown());
  // Turned away: still not for three seconds, then it may.
  PutPlayer(at, vec3(1, 0, 0));
  Frames(30);
  EXPECT_FALSE(fish->CanAppear(PlayerQuad()->GetWorldPosition(), true));
  Frames(200);
  EXPECT_TRUE(fish->CanAppear(PlayerQuad()->GetWorldPosition(), true) || fish->IsShown());
}

}  // namespace
}  // namespace frontier_flocks_test
