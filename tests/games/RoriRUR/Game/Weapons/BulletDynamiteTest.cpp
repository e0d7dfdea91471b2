// Projectiles and the dynamite stick in a level of their own: one explosion
// however often it is asked for, damage now or after its delay at the kept
// place, the unlaunched projectile's clean-up, the stick's fuse counted from
// its launch time, its backstop, its spin, its extents, its push on what lies
// near, the water's effect set, the thrower's arc, and owners named over the
// network that are of another class.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Props/Devices/GrenadeThrower.h"
#include "games/RoriRUR/Game/Props/Explosives/Explosives.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteStick.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Gives each test a fresh level and a game object that the frame loop runs. Objects are made
// through the level by their RTTI, and time passes only when a test calls Run.
class BulletDynamiteTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // The mesh folder is set before a stick is created, since the extents test reads the size of
    // its mesh.
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    MakeLevel();
    g_pGame = &game;
  }
  void TearDown() override {
    // The global points at a member of this fixture, so it is cleared before the base tears down
    // and before that member is destroyed.
    g_pGame = nullptr;
    SaveTest::TearDown();
  }
  BulletDynamiteStick* Stick(const vec3& at = vec3(0.0f, 500.0f, 0.0f)) {
    auto* stick = dynamic_cast<BulletDynamiteStick*>(level->CreateObject(&BulletDynamiteStick::s_RTTI, true, "Stick"));
    stick->SetWorldPosition(at);
    return stick;
  }
  Bullet* PlainBullet() { return dynamic_cast<Bullet*>(level->CreateObject(&Bullet::s_RTTI, true, "Bullet")); }
  // Successive calls add up, so tests run to just before a deadline, check, and then run a little
  // past it.
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, &game); }
  // Looks the object up by id, because a pointer to a deleted object must not be used.
  bool Alive(int id) const { return engine::ObjectManager().FindObjectByID(id) != nullptr; }

  IGame game;
};

TEST_F(BulletDynamiteTest, AProjectileExplodesOnceAndDamagesAtOnceOrAfterItsDelayAtTheKeptPlace) {
  auto* target = dynamic_cast<TNTBarrel*>(level->CreateObject(&TNTBarrel::s_RTTI, true, "Target"));
  // The barrel stands 1900 from the launch point, so its death has to come from the direct hit on
  // m_Target and not from the blast.
  target->SetWorldPosition(vec3(2000.0f, 0.0f, 0.0f));
  Bullet* bullet = PlainBullet();
  bullet->m_Target = target;
  bullet->LaunchNow(1.0f, vec3(100.0f, 0.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(bullet->IsRegistered());
  EXPECT_TRUE(bullet->IsFuseBurning());
  bullet->Explode();
  // The second call must change nothing: explosion and damage counts both stay at one.
  bullet->Explode();
  EXPECT_TRUE(bullet->HasExploded());
  EXPECT_EQ(bullet->GetExplosionCount(), 1);
  EXPECT_EQ(bullet->GetDamageCount(), 1) << "the damage comes with the one explosion, at once";
  EXPECT_TRUE(target->IsDead()) << "the direct hit reaches its target out of the blast's reach";
  EXPECT_FALSE(bullet->IsActiveOnModule()) << "an exploded projectile is hidden";

  Bullet* delayed = PlainBullet();
  // Damage can be scheduled without launching or exploding the projectile. The position is handed
  // over now and kept until the delay ends.
  delayed->ScheduleDamage(0.5f, vec3(0.0f, 0.0f, 700.0f));
  EXPECT_EQ(delayed->GetDamageCount(), 0);
  delayed->SetWorldPosition(vec3(5000.0f, 0.0f, 0.0f));  // moving on does not move the blast
  // 0.4 s is short of the 0.5 s delay, and the 0.2 s run next brings the total to 0.6 s.
  Run(0.4);
  EXPECT_EQ(delayed->GetDamageCount(), 0);
  Run(0.2);
  EXPECT_EQ(delayed->GetDamageCount(), 1);
  EXPECT_FLOAT_EQ(delayed->GetLastDamagePosition().z, 700.0f);
  // A negative delay deals the damage inside the call, so the count goes from 1 to 2 without
  // another run.
  delayed->ScheduleDamage(-1.0f, vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(delayed->GetDamageCount(), 2);
  EXPECT_FLOAT_EQ(delayed->GetLastDamagePosition().y, 2.0f);
}

TEST_F(BulletDynamiteTest, AnUnlaunchedProjectileGoesSixSecondsAfterItIsToldALaunchedOneStays) {
  Bullet* idle = PlainBullet();
  Bullet* launched = PlainBullet();
  // The ids are read while both objects exist, since the idle one will be gone by the last checks.
  const int idleId = idle->GetID();
  const int launchedId = launched->GetID();
  idle->ScheduleDeleteIfUnregistered();
  launched->ScheduleDeleteIfUnregistered();
  launched->LaunchNow(1.0f, vec3(), vec3(0.0f, 0.0f, 1.0f));  // the launch cancels its pending delete
  // The two runs bracket the six seconds: 5.9 s leaves the idle projectile alive, and 6.1 s in all
  // does not.
  Run(5.9);
  EXPECT_TRUE(Alive(idleId));
  Run(0.2);
  EXPECT_FALSE(Alive(idleId));
  EXPECT_TRUE(Alive(launchedId));
}

TEST_F(BulletDynamiteTest, TheStickGoesOffItsFuseAfterTheLaunchTimeGivenAndItsBackstopStillFiresWhenStopped) {
  BulletDynamiteStick* late = Stick();
  // Heard a second late: the fuse has two seconds left.
  late->Launch(1.0f, vec3(0.0f, 500.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f), late->GetTime() - 1.0);
  std::string line;
  late->DescribeState(line);
  // The fuse is three seconds from the launch time given. That time is one second in the past, so
  // 2.00 is left.
  EXPECT_NE(line.find("fuse=2.00 left"), std::string::npos) << line;
  EXPECT_NE(line.find("launched registered=1"), std::string::npos) << line;
  // 1.9 s falls just short of the two seconds left, and 2.1 s in all is just past them.
  Run(1.9);
  EXPECT_FALSE(late->HasExploded());
  Run(0.2);
  EXPECT_TRUE(late->HasExploded());
  // The string is emptied so that text from the first report cannot satisfy the search in the
  // second.
  line.clear();
  late->DescribeState(line);
  EXPECT_NE(line.find(" exploded owner=none"), std::string::npos) << line;

  BulletDynamiteStick* stopped = Stick(vec3(3000.0f, 500.0f, 0.0f));
  stopped->ThrowNow(1.0f, vec3(0.0f, 1.0f, 0.0f));
  // Stopping the fuse leaves the backstop running, which is the one timer that can still set this
  // stick off.
  stopped->StopFuse();
  // 24.8 s is far beyond the three-second fuse and just short of 25 s. The next 0.4 s crosses it
  // at 25.2 s.
  Run(24.8);
  EXPECT_FALSE(stopped->HasExploded());
  Run(0.4);
  EXPECT_TRUE(stopped->HasExploded()) << "the projectile's 25 s backstop";
}

TEST_F(BulletDynamiteTest, ThrowingAtSpeedTenGivesAThousandAlongTheDirectionAndFortyOfSpinAboutEachAxis) {
  BulletDynamiteStick* stick = Stick();
  stick->ThrowNow(10.0f, vec3(1.0f, 0.0f, 0.0f));
  IOdePhysicsBind* body = stick->OdePhysicsBind();
  // The velocities read below mean something only if the throw left the stick with a physics body.
  ASSERT_TRUE(body->HasBody(0));
  const vec3 v = body->GetBodyVelocity(0);
  const vec3 w = body->GetBodyAngularVelocity(0);
  // The throw speed is scaled by 100 for the body: 10 becomes 1000. m_ThrowSpeed keeps the
  // unscaled 10, as checked at the end.
  EXPECT_FLOAT_EQ(v.x, 1000.0f);
  EXPECT_FLOAT_EQ(v.y, 0.0f);
  EXPECT_FLOAT_EQ(w.x, 40.0f);
  EXPECT_FLOAT_EQ(w.y, 40.0f);
  EXPECT_FLOAT_EQ(w.z, 40.0f);
  EXPECT_FLOAT_EQ(stick->m_ThrowSpeed, 10.0f);
}

TEST_F(BulletDynamiteTest, ExtentsGrowOnlyOnARegisteredStickButTheModeIsRecordedEitherWay) {
  BulletDynamiteStick* stick = Stick();
  vec3 lo;
  vec3 hi;
  stick->GetMeshExtentsLocal(lo, hi);
  // The mode is static and shared by all sticks. It is set to false first, so that reading true
  // after the next call shows that call recorded it.
  BulletDynamiteStick::SetExtentMode(false);
  stick->UpdateExtents(true);
  EXPECT_TRUE(BulletDynamiteStick::GetExtentMode());
  vec3 lo2;
  vec3 hi2;
  stick->GetMeshExtentsLocal(lo2, hi2);
  EXPECT_FLOAT_EQ(hi2.x, hi.x) << "an unregistered stick keeps its extents";
  stick->Register();
  stick->UpdateExtents(true);
  stick->GetMeshExtentsLocal(lo2, hi2);
  // Growth is measured from lo and hi, read before any change: in this mode the upper x moves out
  // by 12 and the lower y by 6.
  EXPECT_FLOAT_EQ(hi2.x, hi.x + 12.0f);
  EXPECT_FLOAT_EQ(lo2.y, lo.y - 6.0f);
  stick->UpdateExtents(false);
  stick->GetMeshExtentsLocal(lo2, hi2);
  // The other mode moves the upper z to 24 beyond the size first read, not beyond the extents left
  // by the previous call.
  EXPECT_FLOAT_EQ(hi2.z, hi.z + 24.0f);
  // The static mode outlives this test, so it is put back to false for the next one.
  BulletDynamiteStick::SetExtentMode(false);
}

TEST_F(BulletDynamiteTest, ABurningStickPushesTheLooseBodiesNearItAndItsBlastSetsOffAKeg) {
  auto* keg = dynamic_cast<TNTBarrel*>(level->CreateObject(&TNTBarrel::s_RTTI, true, "Keg"));
  keg->SetWorldPosition(vec3(60.0f, 0.0f, 0.0f));
  keg->Wake();
  BulletDynamiteStick* stick = Stick(vec3(0.0f, 0.0f, 0.0f));
  // Launched at speed 0, the stick is not thrown away from the keg, which lies 60 off and so
  // inside the push's reach of 100.
  stick->Launch(0.0f, vec3(0.0f, 0.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f), stick->GetTime());
  Run(0.1);
  EXPECT_GT(stick->GetPushCount(), 0);
  EXPECT_GT(keg->GetPushTimeLeft(), 0.0f) << "within the push's 100";
  // The keg lies on the +X side of the stick, so a push away from it has a positive x.
  EXPECT_GT(keg->m_PushForce.x, 0.0f) << "away from the stick";
  // Together with the 0.1 s before, this makes 3.3 s, past the three-second fuse.
  Run(3.2);
  EXPECT_TRUE(stick->HasExploded());
  // The keg gets another half second after the stick has gone off before it is expected to be
  // dead.
  Run(0.5);
  EXPECT_TRUE(keg->IsDead()) << "the stick's 300 within 900 kills the keg";
}

TEST_F(BulletDynamiteTest, BelowTheWaterLevelTheWaterEffectSetPlays) {
  level->SetWaterLevel(100.0f);
  BulletDynamiteStick* wet = Stick(vec3(0.0f, 50.0f, 0.0f));
  // Explode works on a stick that was never launched. At 50 it lies under the level's water at
  // 100, while the dry one at 150 lies above it.
  wet->Explode();
  EXPECT_TRUE(wet->InWaterAtExplosion());
  BulletDynamiteStick* dry = Stick(vec3(500.0f, 150.0f, 0.0f));
  dry->Explode();
  EXPECT_FALSE(dry->InWaterAtExplosion());
}

TEST_F(BulletDynamiteTest, TheThrowersArcLandsLevelTargetsAfterTwiceTheRiseAndRefusesAnArcWithoutFall) {
  auto* thrower = dynamic_cast<GrenadeThrower*>(level->CreateObject(&GrenadeThrower::s_RTTI, true, "Thrower"));
  vec3 direction;
  // Mass 10: a fall of 100 per second squared; the rise of 200 takes 2 s.
  const float level_ = thrower->ComputeThrow(vec3(), vec3(800.0f, 0.0f, 0.0f), 200.0f, 10.0f, direction);
  // 800 over 4 s: 200 across, 200 up.
  EXPECT_NEAR(level_, std::sqrt(200.0f * 200.0f * 2.0f) * 0.04f, 1e-3f);
  // Across and up are both 200, so the direction leaves at 45 degrees. It comes back at unit
  // length, with the speed returned separately.
  EXPECT_NEAR(direction.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(direction.y, std::sqrt(0.5f), 1e-5f);
  // 400 below: the fall of 600 from the apex takes sqrt(12) s more.
  const float lower = thrower->ComputeThrow(vec3(), vec3(800.0f, -400.0f, 0.0f), 200.0f, 10.0f, direction);
  // The flight takes 2 + 3.46 = 5.46 s, so 800 needs about 146 across.
  const float across = 800.0f / (2.0f + std::sqrt(12.0f));
  // With 200 up, the velocity is about 248 long, and times 0.04 that gives a throw speed of about
  // 9.9.
  EXPECT_NEAR(lower, std::sqrt(across * across + 200.0f * 200.0f) * 0.04f, 1e-3f);
  // The sevens are a marker: a refused throw returns 0 and must leave the caller's direction as it
  // was.
  vec3 untouched(7.0f, 7.0f, 7.0f);
  // Mass 0 gives no fall, so the stick would never come down and there is no time of flight to
  // compute.
  EXPECT_EQ(thrower->ComputeThrow(vec3(), vec3(800.0f, 0.0f, 0.0f), 200.0f, 0.0f, untouched), 0.0f);
  EXPECT_FLOAT_EQ(untouched.x, 7.0f);
  // The arc rises only 200, so a target 300 up cannot be reached and the answer is again 0.
  EXPECT_EQ(thrower->ComputeThrow(vec3(), vec3(800.0f, 300.0f, 0.0f), 200.0f, 10.0f, untouched), 0.0f)
      << "above the apex";
}

TEST_F(BulletDynamiteTest, AnOwnerNamedOverTheNetworkThatIsOfAnotherClassIsRefusedAndRetried) {
  CInProcessNetwork network;
  auto serverLink = network.Listen("server");
  CNetSession server;
  ASSERT_TRUE(server.StartServer(serverLink.get()));
  // The scope makes this server the session in use for the test. Locals are destroyed in reverse
  // order, so the scope ends before the server, and the server before its link and network.
  engine::CNetworkScope scope(server);
  // A keg holds the id the message names: no pawn.
  auto* keg = dynamic_cast<TNTBarrel*>(level->CreateObject(&TNTBarrel::s_RTTI, true, "Keg"));
  const int kegId = server.AssignNetID(keg);
  ASSERT_GT(kegId, 0);
  Bullet* bullet = PlainBullet();
  bullet->m_OwnerPawnNetID = kegId;
  bullet->m_OwnerWeaponNetID = kegId;
  // The id does belong to an object, but one of the wrong class. Both checks must leave the owners
  // null and not take the keg for a pawn or a weapon.
  bullet->CheckOwnerPawn();
  bullet->CheckOwnerWeapon();
  EXPECT_EQ(bullet->GetOwnerPawn(), nullptr);
  EXPECT_EQ(bullet->GetOwnerWeapon(), nullptr);
  EXPECT_EQ(bullet->FindPawnByNetID(kegId), nullptr);
  // An id nothing holds yet is asked for every 0.1 s until a pawn holds it.
  bullet->m_OwnerPawnNetID = kegId + 1;
  bullet->CheckOwnerPawn();
  // 0.25 s leaves room for two retries at 0.1 s, and neither finds a holder for the id.
  Run(0.25);
  EXPECT_EQ(bullet->GetOwnerPawn(), nullptr);
  auto* pawn = dynamic_cast<Pawn*>(level->CreateObject(&Pawn::s_RTTI, true, "Thrower"));
  // The test has counted on ids being given out one after the other. If the pawn got another
  // number, the bullet would be asking for the wrong id, so the test stops here.
  ASSERT_EQ(server.AssignNetID(pawn), kegId + 1);
  // 0.15 s is longer than one retry interval, so the bullet finds the pawn by itself, without
  // another call to CheckOwnerPawn.
  Run(0.15);
  EXPECT_EQ(bullet->GetOwnerPawn(), pawn);
}

}  // namespace
}  // namespace rorirur_test
