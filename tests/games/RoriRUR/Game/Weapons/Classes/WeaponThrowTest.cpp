/*
 * Takes a thrown weapon through launch, flight, contact and save on a test level and checks each
 * stage by its visible results. The fixture builds one gun with its attack, a thrower and a
 * victim. Launch goes through the weapon's own throw start, while Fly writes the in-flight record
 * and the body velocity directly, so a contact can be tested without a launch. Hit then hands the
 * gun a collision, and any damage ends up in the list kept by the target it touched. Tests tune
 * the shared attack's fields before they launch or collide.
 */
#include "games/RoriRUR/Game/Weapons/Classes/WeaponThrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/games/RoriRUR/Game/Weapons/WeaponTestFixture.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace rorirur_test {

// Something a thrown weapon can hit: it keeps what it was dealt.
class ThrowTarget : public Actor {
 public:
  static CRTTIGameScript<ThrowTarget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Only records the call and does not pass it on to Actor, so a target can be hit again and again
  // with the same outcome.
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override {
    (void)point, (void)direction, (void)element;
    hits.push_back({amount, damageType, attacker});
  }
  struct Hit {
    float amount;
    int type;
    IGSObject* attacker;
  };
  std::vector<Hit> hits;
};
CRTTIGameScript<ThrowTarget> ThrowTarget::s_RTTI("ThrowTarget", 0x2F5DC, &NoRTTIFields, &Actor::s_RTTI);

namespace {

class WeaponThrowTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    module = dynamic_cast<WpnTestLevel*>(engine::ObjectManager().CreateObject(&WpnTestLevel::s_RTTI, "Level"));
    level = module;
    gun = Make<WpnTestThrowGun>("Knife");
    gun->OnCreate();
    attack = dynamic_cast<WpnAttackThrow*>(gun->GetAttack(false, 0));
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the attack
    // and body 0 without checking them again.
    ASSERT_NE(attack, nullptr);
    ASSERT_TRUE(gun->OdePhysicsBind()->HasBody(0));
    // With both set to zero, the launch speeds the tests expect are plain quotients of momentum
    // and mass.
    attack->m_fDirY = 0.0f;
    attack->m_fOwnerSpeedCoeff = 0.0f;
    owner = Make<ThrowTarget>("Thrower");
    victim = Make<ThrowTarget>("Victim");
  }
  void TearDown() override {
    // One test points this global at a game on its own stack, which is gone by now, so it is
    // cleared before the base class tears down.
    g_pGame = nullptr;
    SaveTest::TearDown();
  }
  float Speed() const {
    const vec3 v = gun->OdePhysicsBind()->GetBodyVelocity(0);
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  }
  void Launch(const vec3& start, bool forced = false) {
    gun->LaunchThrow(attack, start, vec3(1, 0, 0), start, vec3(1, 0, 0), forced);
  }
  // In flight from its thrower, the body moving at the velocity.
  void Fly(const vec3& velocity) {
    // The closing false and 0 name the same attack that SetUp fetched, so thresholds and damage
    // set on it apply to the next contact.
    gun->SetThrowState(&hand, &hand, owner, false, 0);
    gun->SetBodyVelocities(velocity, vec3());
  }
  void Hit(IControlObject* other, int material = 3) {
    gun->OnODECollision(gun->GetWorldPosition(), vec3(0, 1, 0), 1.0f, other, 0, 0, material, 0);
  }

  WpnTestLevel* module = nullptr;
  WpnTestThrowGun* gun = nullptr;
  WpnAttackThrow* attack = nullptr;
  WpnTestController hand{0};
  ThrowTarget* owner = nullptr;
  ThrowTarget* victim = nullptr;
};

TEST_F(WeaponThrowTest, TheMomentumStaysWithinTheAttacksBoundsForTheWeaponsMass) {
  // 6.5 kg at 2000 cm/s is a momentum of 13000.
  struct Case {
    float minimum, maximum, speed;
  };
  // The momentum of 13000 is clamped, then divided by the mass: a minimum of 20000 lifts the speed
  // to about 3077, a maximum of 5000 cuts it to about 769. The gun is not reset between cases, so
  // each launch has to replace the last velocity, not add to it.
  for (const Case& c : {Case{0.0f, 20000.0f, 2000.0f}, Case{20000.0f, 30000.0f, 20000.0f / 6.5f},
                        Case{0.0f, 5000.0f, 5000.0f / 6.5f}}) {
    attack->m_fMinMomentum = c.minimum;
    attack->m_fMaxMomentum = c.maximum;
    Launch(gun->GetWorldPosition());
    EXPECT_NEAR(Speed(), c.speed, 0.01f) << c.minimum << ".." << c.maximum;
  }
}

TEST_F(WeaponThrowTest, AWeaponFarFromTheThrowsStartIsMovedThereFirst) {
  gun->SetWorldPosition(vec3(0, 0, 0));
  Launch(vec3(20, 0, 0));
  EXPECT_EQ(gun->GetWorldPosition(), vec3(0, 0, 0)) << "within 25 it starts where it is";
  // The first launch left the gun at the origin, so this start is 30 away and beyond the limit of
  // 25.
  Launch(vec3(30, 0, 0));
  EXPECT_EQ(gun->GetWorldPosition(), vec3(30, 0, 0));
}

TEST_F(WeaponThrowTest, AStillContactIsJudgedAsMovingUpAtOneUnitASecond) {
  struct Case {
    float threshold;
    bool hurts;
  };
  for (const Case& c : {Case{500.0f, false}, Case{0.5f, true}}) {
    attack->m_fSpeedThreshold = c.threshold;
    victim->hits.clear();
    // A contact ends the throw, so each case has to put the gun back in flight. The body is at
    // rest and the assumed speed of 1 lies between the two thresholds: below 500 it does nothing,
    // above 0.5 it hurts.
    Fly(vec3());
    Hit(victim);
    EXPECT_EQ(gun->GetThrower(), nullptr) << "either way the throw is over";
    EXPECT_EQ(victim->hits.empty(), !c.hurts) << c.threshold;
  }
}

TEST_F(WeaponThrowTest, TouchingItsOwnThrowerKeepsItFlyingAndHarmful) {
  attack->m_fDamage = 40.0f;
  attack->m_eDamageType = 5;
  Fly(vec3(3000, 0, 0));
  Hit(owner);
  EXPECT_TRUE(owner->hits.empty());
  // The recorded thrower is the controller, while the damage below names the actor as attacker.
  EXPECT_EQ(gun->GetThrower(), &hand);
  EXPECT_FALSE(gun->IsUsableBy(nullptr)) << "nobody picks a flying weapon out of the air";
  Hit(victim);
  ASSERT_EQ(victim->hits.size(), 1u);
  EXPECT_FLOAT_EQ(victim->hits[0].amount, 40.0f);
  EXPECT_EQ(victim->hits[0].type, 5);
  EXPECT_EQ(victim->hits[0].attacker, owner) << "the thrower is the attacker";
  EXPECT_EQ(gun->GetThrower(), nullptr);
}

TEST_F(WeaponThrowTest, InFlightTheKnocksOfTheFlightDoNoHarm) {
  const float health = gun->fHealth;
  Fly(vec3(3000, 0, 0));
  gun->TakeDamage(30.0f, 7, nullptr, vec3(), vec3(), -1);
  gun->TakeDamage(30.0f, 8, nullptr, vec3(), vec3(), -1);
  EXPECT_FLOAT_EQ(gun->fHealth, health);
  gun->TakeDamage(30.0f, 1, nullptr, vec3(), vec3(), -1);
  EXPECT_LT(gun->fHealth, health) << "other damage still counts";
  const float hurt = gun->fHealth;
  gun->ClearThrow();
  gun->TakeDamage(30.0f, 8, nullptr, vec3(), vec3(), -1);
  EXPECT_LT(gun->fHealth, hurt) << "lying still, knocks count again";
}

TEST_F(WeaponThrowTest, TheServerOfANetworkGameStartsOnlyAForcedThrow) {
  CInProcessNetwork network;
  auto serverLink = network.Listen("server");
  ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
  IGame game;
  g_pGame = &game;
  // Without a lower bound the expected speed is the unclamped 2000, so a speed of 0 can only mean
  // that the throw was not started.
  attack->m_fMinMomentum = 0.0f;
  Launch(gun->GetWorldPosition());
  EXPECT_FLOAT_EQ(Speed(), 0.0f);
  Launch(gun->GetWorldPosition(), true);
  EXPECT_NEAR(Speed(), 2000.0f, 0.01f);
  // The session was given a raw pointer to a link that dies with this scope, so it is reset while
  // the link and its network still exist.
  engine::Network().Reset();
}

TEST_F(WeaponThrowTest, TheThrowRecordSurvivesASaveAndTakingTheWeaponClearsIt) {
  gun->SetMarks(SaveMarks::kSaveable);
  owner->SetMarks(SaveMarks::kSaveable);
  // Starts from an empty record, so the index of -1 checked at the end is a known value.
  gun->SetThrowState(nullptr, nullptr, nullptr, false, -1);
  attack->m_TraceSimulation = true;
  Launch(vec3(500, 0, 0), true);
  ASSERT_TRUE(gun->IsTracePending());
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Changes the live state after the save, so the pending trace found after loading must come from
  // the image.
  gun->OnPickedUp();
  EXPECT_FALSE(gun->IsTracePending());
  EXPECT_FLOAT_EQ(gun->GetReplPosTuning().maxInterpDist, 300.0f);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_TRUE(gun->IsTracePending());
  EXPECT_EQ(gun->GetTracePoint(), vec3(500, 0, 0));
  EXPECT_EQ(gun->GetThrowAttackIndex(), -1);
}

}  // namespace
}  // namespace rorirur_test
