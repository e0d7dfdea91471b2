// The stable yard's gatling fights on its own for the bandits: ridden up
// Main Street (the bundled recording), the player's quad is found, led and
// fired on in bursts while the gun sees it; once the stable hides it the gun
// fires on for its prolonged fire time and then falls silent. A forced mark
// is fired on behind the stable only with force-shoot; the level's third-lap
// switch stops its reloads. The in-building piano and the rain splashes of
// the same level are read here too.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Weapons/Cannons/CannonController.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/World/Ambience/RainCameraFxSystem.h"
#include "games/RoriRUR/Game/World/Sounds/AcusticRoom.h"
#include "games/RoriRUR/Game/World/Sounds/SoundEmittersInBuilding.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/level/world_dump.h"
#include "race/GameModes/GameModeKelvo.h"
#include "scripting/LevelScript/Params/GunAndWagonParams.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_stable_yard_gatling_test {
namespace {

using frontier_test::FrontierGameFixture;

class FrontierStableYardGatlingGameTest : public FrontierGameFixture {
 protected:
  void RideUpMainStreet() {
    levelSwitch = "-input=Data/Recordings/frontier_main_street_ride.rec -play -level";
    BootFrontier();
  }
  static StationaryCannon* Yard() { return Find<StationaryCannon>("StableYardGatling"); }
  static CannonController* Gun() { return Yard() ? Yard()->GetCannonController() : nullptr; }
  static std::string GunLine() { return Lines("CannonController")["Controller_of_StableYardGatling"]; }
  static int Count(const std::string& text, const char* what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  static std::string Missiles() {
    ILevel* level = engine::world::RunningLevel();
    return level ? engine::world::DumpObjects(*level, {engine::rtti::FindClassByName("Missile")}) : std::string();
  }
  // Until the gun is awake (the race's start hold) and has had a look round.
  void UntilAwake() {
    for (int frame = 0; frame < 900 && (!Gun() || Gun()->GetMode() != CannonController::kCannonAutomatic); ++frame)
      Frames(1);
    Frames(30);
  }
};

TEST_F(FrontierStableYardGatlingGameTest, TheRideUpMainStreetIsFiredOnInSightAndLeftOnceTheStableHidesTheQuad) {
  RideUpMainStreet();
  ASSERT_NE(Gun(), nullptr);
  EXPECT_NE(GunLine().find("mode=0"), std::string::npos) << "awake before the race: " << GunLine();
  Frames(1000);
  // In sight: the quad is the gun's choice, aimed at and fired on in bursts of tracers.
  const std::string inSight = GunLine();
  EXPECT_TRUE(Has(inSight, "mode=3")) << inSight;
  EXPECT_TRUE(Has(inSight, "target=PlayerQuad")) << inSight;
  EXPECT_TRUE(Has(inSight, "cand=1 chosen=PlayerQuad")) << inSight;
  EXPECT_TRUE(Has(inSight, "fire=1")) << inSight;
  EXPECT_GT(Gun()->GetShotsLeftTheBarrel(), 0);
  // Aimed and clear most of a second; a post of the street may cross the line now and then.
  int clear = 0;
  for (int frame = 0; frame < 60; ++frame, Frames(1)) clear += Gun()->GetAimState() == 1 ? 1 : 0;
  EXPECT_GT(clear, 40);
  EXPECT_GT(Count(Missiles(), "flying"), 0) << Missiles();
  const float yawEarly = Gun()->GetYaw();
  const int shotsEarly = Gun()->GetShotsLeftTheBarrel();

  // It follows the quad north: the yaw comes round towards the gun's rest line.
  Frames(440);
  EXPECT_TRUE(Has(GunLine(), "chosen=PlayerQuad")) << GunLine();
  EXPECT_TRUE(Has(GunLine(), "fire=1")) << GunLine();
  EXPECT_GT(Gun()->GetYaw(), yawEarly + 15.0f);
  EXPECT_GT(Gun()->GetShotsLeftTheBarrel(), shotsEarly + 20);

  // Behind the stable: no target, but the fire goes on a while.
  Frames(200);
  const std::string hidden = GunLine();
  EXPECT_TRUE(Has(hidden, "target=none")) << hidden;
  EXPECT_TRUE(Has(hidden, "chosen=none aim=2 fire=1")) << hidden;
  const int shotsHidden = Gun()->GetShotsLeftTheBarrel();
  const float prolonged = Yard()->fProlongedFireTime;
  EXPECT_FLOAT_EQ(prolonged, 2.0f);
  // Within the prolonged time at most one more burst of ten leaves the barrel, then none.
  Frames(static_cast<int>(prolonged * 60.0f) + 30);
  const std::string silent = GunLine();
  EXPECT_TRUE(Has(silent, "fire=0")) << silent;
  EXPECT_LE(Gun()->GetShotsLeftTheBarrel(), shotsHidden + 10);
  const int shotsSilent = Gun()->GetShotsLeftTheBarrel();
  Frames(180);
  EXPECT_EQ(Gun()->GetShotsLeftTheBarrel(), shotsSilent);
  EXPECT_TRUE(Has(GunLine(), "target=none")) << GunLine();
}

// The rounds that strike something stop there and say what they struck: the
// quad they were fired at, or the ground ("world"); none lands unnamed.
TEST_F(FrontierStableYardGatlingGameTest, ARoundThatStrikesTheRiddenQuadSaysItHitThePlayersQuad) {
  RideUpMainStreet();
  int onQuad = 0, onGround = 0, unnamed = 0;
  std::string seen, unnamedSeen;
  for (int frame = 0; frame < 1800; ++frame) {
    Frames(1);
    std::istringstream in(Missiles());
    for (std::string line; std::getline(in, line);) {
      if (!Has(line, " landed ")) continue;
      onQuad += Has(line, "landed hit=PlayerQuad ") ? 1 : 0;
      onGround += Has(line, "landed hit=world ") ? 1 : 0;
      if (Has(line, "landed hit=- ")) {
        ++unnamed;
        unnamedSeen += line + "\n";
      }
      if (seen.size() < 2000) seen += line + "\n";
    }
  }
  EXPECT_GT(onQuad, 0) << seen;
  EXPECT_GT(onGround, 0) << seen;
  EXPECT_EQ(unnamed, 0) << unnamedSeen;
}

TEST_F(FrontierStableYardGatlingGameTest, AMovingQuadIsLedByItsSpeedOverTheRoundsFlightTime) {
  RideUpMainStreet();
  Frames(1000);
  CannonController* gun = Gun();
  ASSERT_NE(gun, nullptr);
  ASSERT_EQ(gun->GetTarget() ? std::string(dynamic_cast<IGSObject*>(gun->GetTarget())->GetName()) : "", "PlayerQuad");
  Actor* quad = gun->GetTarget();
  const auto* attack = dynamic_cast<const WpnAttackFire*>(gun->GetAttack(false, CannonController::kGatlingAttackIndex));
  ASSERT_NE(attack, nullptr);
  ASSERT_TRUE(quad->HasPhysicsBind());
  const vec3 velocity = quad->OdePhysicsBind()->GetBodyVelocity(0);
  ASSERT_GT(velocity.Length(), 500.0f) << "the quad should be riding";
  const vec3 at = quad->GetReferencePosition(false);
  const float t = (at - gun->GetMuzzlePosition()).Length() / attack->GetMissileSpeed();
  const vec3 lead = gun->LeadTarget(quad);
  EXPECT_NEAR(lead.x, at.x + velocity.x * t, 1.0f);
  EXPECT_NEAR(lead.z, at.z + velocity.z * t, 1.0f);
  EXPECT_GT((lead - at).Length(), 100.0f);
}

TEST_F(FrontierStableYardGatlingGameTest, AForcedMarkBehindTheStableIsFiredOnOnlyWithForceShoot) {
  BootFrontier();
  UntilAwake();
  CannonController* gun = Gun();
  ASSERT_NE(gun, nullptr);
  auto* mark = Find<Actor>("SquareGatlingMark");
  ASSERT_NE(mark, nullptr);
  // Due east of the gun, with the stable between them.
  mark->SetWorldPosition(vec3(27000.0f, 0.0f, 24000.0f));
  const struct Case {
    bool forceShoot;
    bool chosen;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forceShoot ? "force-shoot" : "preferred only");
    Yard()->SetForcedTarget(mark, c.forceShoot);
    gun->GetAllTargets();
    ASSERT_FALSE(gun->GetTargetList().empty());
    EXPECT_EQ(gun->GetTargetList().front(), mark);
    gun->RecalculateTargets();
    EXPECT_EQ(gun->GetTarget() == mark, c.chosen);
  }
  // In the open north of the stable the same mark is chosen without force-shoot.
  mark->SetWorldPosition(vec3(27000.0f, 0.0f, 30000.0f));
  gun->GetAllTargets();
  gun->RecalculateTargets();
  EXPECT_EQ(gun->GetTarget(), mark);
}

TEST_F(FrontierStableYardGatlingGameTest, TheThirdLapSwitchRefillsTheDrumAtOnce) {
  BootFrontier();
  UntilAwake();
  CannonController* gun = Gun();
  ASSERT_NE(gun, nullptr);
  EXPECT_FALSE(Yard()->m_ReloadingOff);
  gun->SetAmmoCount(0);
  gun->StartReload();
  EXPECT_TRUE(gun->IsReloading());
  Frames(90);
  EXPECT_FALSE(gun->IsReloading());
  auto* thirdLap = Find<ParamGatling>("StableYardGatlingNoReload");
  ASSERT_NE(thirdLap, nullptr);
  thirdLap->Apply();
  EXPECT_TRUE(Yard()->m_ReloadingOff);
  gun->SetAmmoCount(0);
  gun->StartReload();
  EXPECT_FALSE(gun->IsReloading());
  EXPECT_GT(gun->GetAmmoCount(), 0);
}

TEST_F(FrontierStableYardGatlingGameTest, TheSaloonPianoPlaysOnlyWhileThePlayersQuadIsInsideAHall) {
  BootFrontier();
  Frames(120);
  auto* piano = Find<SoundEmitterSimpleInBuilding>("SaloonPiano");
  auto* hall = Find<AcusticRoom>("SaloonRoom");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(piano, nullptr);
  ASSERT_NE(hall, nullptr);
  ASSERT_NE(mode, nullptr);
  auto* quad = dynamic_cast<IControlObject*>(mode->GetLocalRacer());
  ASSERT_NE(quad, nullptr);
  const std::string outside = Lines("SoundEmitterSimpleInBuilding")["SaloonPiano"];
  EXPECT_TRUE(Has(outside, "inside=0 playing=0")) << outside;
  // The hall and its piano brought round the standing quad.
  const vec3 at = quad->GetWorldPosition();
  hall->SetWorldPosition(at);
  piano->SetWorldPosition(at + vec3(100.0f, 100.0f, 0.0f));
  Frames(240);
  const std::string inside = Lines("SoundEmitterSimpleInBuilding")["SaloonPiano"];
  EXPECT_TRUE(Has(inside, "inside=1 playing=1")) << inside;
  EXPECT_FALSE(piano->IsSilenced());
  hall->SetWorldPosition(at + vec3(0.0f, 0.0f, 20000.0f));
  Frames(240);
  EXPECT_TRUE(piano->IsSilenced());
  EXPECT_TRUE(Has(Lines("SoundEmitterSimpleInBuilding")["SaloonPiano"], "inside=0 playing=0"));
}

TEST_F(FrontierStableYardGatlingGameTest, TheStormsSplashesFallThirtyToSixtyASecondAndASlowFrameCountsAsAThirtieth) {
  BootFrontier();
  Frames(60);
  auto* rain = Find<RainCameraFxSystem>("StormSplashes");
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(rain->GetLoadedCount(), 2u);
  qrv::vector<qrv::string> resources;
  rain->GetResourcesUsed(resources);
  ASSERT_EQ(resources.size(), 4u);
  EXPECT_STREQ(resources[0].c_str(), "RainSplashSmall_particle.fx");
  EXPECT_STREQ(resources[1].c_str(), "RainSplashSmall_emiter.fx");
  // A second at 100 frames a second.
  int before = rain->GetSpawned();
  for (int i = 0; i < 100; ++i) rain->Step(0.01f);
  EXPECT_GE(rain->GetSpawned() - before, 29);
  EXPECT_LE(rain->GetSpawned() - before, 61);
  // Half-second frames: each counts a thirtieth, so 30 of them are 30 to 60 splashes, not 450 to 900.
  before = rain->GetSpawned();
  for (int i = 0; i < 30; ++i) rain->Step(0.5f);
  EXPECT_GE(rain->GetSpawned() - before, 29);
  EXPECT_LE(rain->GetSpawned() - before, 61);
  EXPECT_TRUE(Has(Lines("RainCameraFxSystem")["StormSplashes"], "effects=RainSplashSmall;RainSplashWide loaded=2"));
  // Without names: nothing is listed and nothing falls.
  rain->ReleaseEffects();
  rain->SetEffectNames({});
  rain->LoadEffects();
  resources.clear();
  rain->GetResourcesUsed(resources);
  EXPECT_TRUE(resources.empty());
  before = rain->GetSpawned();
  for (int i = 0; i < 60; ++i) rain->Step(0.033f);
  EXPECT_EQ(rain->GetSpawned(), before);
}

}  // namespace
}  // namespace frontier_stable_yard_gatling_test
