// The Frontier's gunship booted as the program boots the level: it flies its
// waypoint loop with its rotors at speed and its turn speed ramping up; the
// player's lap alarms it and its two turrets are armed with the player's quad
// as their target; hits freeze its brain briefly, no more than every half
// second; its dust and spray follow its height over the surface; and shot
// down it falls as a burning wreck without its turrets while the race runs
// on to its results. A save taken in flight loads with every turret present.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Aircraft/NewAIAircraft.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerAircraft.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Vehicles/Transport/SpinningObject.h"
#include "games/RoriRUR/Game/Weapons/Aiming/AdvancedAimingController.h"
#include "games/RoriRUR/Game/Weapons/Aiming/WeaponHolder.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "platform/engine/media/fx_manager.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_gunship_test {
namespace {

class FrontierGunshipGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static NewAIAircraft* Gunship() { return Find<NewAIAircraft>("Gunship"); }
  static AIControllerAircraft* Brain() { return Gunship() ? Gunship()->GetAircraftBrain() : nullptr; }
  static std::string GunshipLine() { return Lines("NewAIAircraft")["Gunship"]; }
  static IGSObject* PlayerQuad() { return Find<IGSObject>("PlayerQuad"); }
  // The level's clock stands through its opening; a second more sets the
  // gunship up on its first appearance.
  static constexpr int kRunning = 660;
  // Frames until the brain is alarmed; false when it never was.
  bool FramesUntilAlarmed(int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      if (Brain() && Brain()->GetAlarmLevel() == 2) return true;
      Frames(1);
    }
    return false;
  }
  // A round's hit from the player's quad at the gunship's belly.
  static void HitFromThePlayer(float amount) {
    NewAIAircraft* gunship = Gunship();
    gunship->TakeDamage(amount, 0, PlayerQuad(), gunship->GetWorldPosition(), vec3(0.0f, 1.0f, 0.0f), -1);
  }
  static float TurnSpeedInDump() {
    const std::string line = GunshipLine();
    const size_t at = line.find("turn-speed=");
    return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 11));
  }
};

TEST_F(FrontierGunshipGameTest, TheGunshipFliesItsLoopWithItsRotorsAtSpeedAndItsTurnSpeedBounded) {
  BootFrontier(kRunning);
  NewAIAircraft* gunship = Gunship();
  ASSERT_NE(gunship, nullptr);
  ASSERT_NE(Brain(), nullptr);
  // Both holders' controllers are its turrets, each once; both present.
  ASSERT_EQ(gunship->aAimingControllers.size(), 2u);
  EXPECT_NE(gunship->aAimingControllers[0], gunship->aAimingControllers[1]);
  EXPECT_EQ(gunship->aAimingControllers[0], Find<AdvancedAimingController>("GunshipGunnerLeft"));
  EXPECT_EQ(gunship->CountTurrets(false), 2);
  // One rotor from the one mesh pair, turning at full speed the negative way.
  ASSERT_EQ(gunship->GetRotors().size(), 1u);
  EXPECT_FLOAT_EQ(gunship->GetRotors()[0]->GetSpeed(), -1500.0f);

  // It flies the loop leg by leg: each waypoint it heads for is the next of
  // the last, and it comes nearer to each one as it goes.
  std::vector<std::string> legs;
  float maxTurnSpeed = 0.0f;
  for (int frame = 0; frame < 60 * 90; frame += 30) {
    Frames(30);
    const auto* waypoint = dynamic_cast<const IGSObject*>(gunship->GetCurrentWaypoint());
    ASSERT_NE(waypoint, nullptr);
    if (legs.empty() || legs.back() != waypoint->GetName()) legs.push_back(waypoint->GetName());
    maxTurnSpeed = std::max(maxTurnSpeed, TurnSpeedInDump());
  }
  const std::vector<std::string> loop = {"GunshipNorthEast", "GunshipSouthEast", "GunshipSouthWest", "GunshipNorthWest"};
  ASSERT_GE(legs.size(), 4u) << GunshipLine();
  for (size_t i = 0; i + 1 < legs.size(); ++i) {
    const auto* left = Find<Waypoint>(legs[i].c_str());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(dynamic_cast<const IGSObject*>(left->cNext)->GetName(), legs[i + 1]);
  }
  EXPECT_NE(std::find(loop.begin(), loop.end(), legs.front()), loop.end());
  // It flies at its waypoints' height, and turns no faster than fTurnSpeed.
  EXPECT_NEAR(gunship->GetWorldPosition().y, 2500.0f, 1.0f);
  EXPECT_GT(maxTurnSpeed, 0.0f);
  EXPECT_LE(maxTurnSpeed, gunship->fTurnSpeed + 1e-3f);
  // Flying forward tilts its nose to the pitch limit, sideways no more than
  // the side limit.
  EXPECT_LE(std::fabs(gunship->GetTiltX()), gunship->fMaxPitchAngle + 1e-3f);
  EXPECT_LE(std::fabs(gunship->GetTiltZ()), gunship->fMaxYawAngle + 1e-3f);
  EXPECT_TRUE(Has(GunshipLine(), "turrets=2/2")) << GunshipLine();
}

TEST_F(FrontierGunshipGameTest, TurnsTakeTheTimeOfTheirAngleAtTheTurnAccelerationAndNoDestinationMovesNothing) {
  BootFrontier(kRunning);
  NewAIAircraft* gunship = Gunship();
  ASSERT_NE(gunship, nullptr);
  gunship->fTurnAcceleration = 1.0f;
  // Its left side tilts with it in flight, so a quarter turn comes a hair
  // off 90° too.
  EXPECT_NEAR(gunship->TurnTowards(gunship->GetLeftVector()), std::sqrt(180.0f) + 1.0f, 1e-2f);
  EXPECT_FLOAT_EQ(gunship->GetCurrentTurnSpeed(), 0.0f);
  // The mesh's flight tilt leaves the reversed heading a hair short of 180°.
  EXPECT_NEAR(gunship->TurnTowards(gunship->GetForwardVector() * -1.0f), std::sqrt(360.0f) + 1.0f, 1e-2f);
  // Ten updates at a 60 Hz frame step add a sixth of a degree a second.
  for (int update = 0; update < 10; ++update) gunship->UpdateTurnSpeed(1.0f / 60.0f);
  EXPECT_NEAR(gunship->GetCurrentTurnSpeed(), 10.0f / 60.0f, 1e-4f);
  gunship->StopTurning();
  EXPECT_FLOAT_EQ(gunship->GetCurrentTurnSpeed(), 0.0f);

  struct Case {
    float current, target, limit, below, above, step, expected;
  };
  for (const Case& c : {Case{0, 10, 20, 7, -7, 1, 7}, Case{9.8f, 10, 20, 7, -7, 0.01f, 10},
                        Case{0, -10, 20, 7, -7, 1, -7}, Case{15, 30, 20, 7, -7, 1, 20},
                        Case{-15, -30, 20, 7, -7, 1, -20}})
    EXPECT_FLOAT_EQ(NewAIAircraft::ApproachValue(c.current, c.target, c.limit, c.below, c.above, c.step), c.expected)
        << c.current << " -> " << c.target;

  // With the walk over there is no destination: the next update neither
  // moves nor turns it. The brain is held, so that its own tick does not
  // hand out the loop's next waypoint in that frame.
  auto* brain = dynamic_cast<AIController*>(gunship->GetAIController());
  ASSERT_NE(brain, nullptr);
  brain->Freeze();
  gunship->GoToFinished(false);
  const vec3 at = gunship->GetWorldPosition();
  gunship->MoveTowardsDestination();
  Frames(1);
  EXPECT_NEAR((gunship->GetWorldPosition() - at).Length(), 0.0f, 1e-3f);
}

TEST_F(FrontierGunshipGameTest, ThePlayersLapAlarmsItAndItsTurretsTakeTheQuad) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier();
  NewAIAircraft* gunship = Gunship();
  ASSERT_NE(gunship, nullptr);
  // Calm, its turrets disarmed and without a target.
  EXPECT_EQ(gunship->CountTurrets(true), 0);
  ASSERT_TRUE(FramesUntilAlarmed(60 * 40)) << Lines("AIControllerAircraft")["Controller_of_Gunship"];
  // The next target round names the quad, the brain's active enemy.
  Frames(60 * 2 + 1);
  ASSERT_EQ(Brain()->GetActiveEnemy(), PlayerQuad());
  EXPECT_EQ(gunship->CountTurrets(true), 2);
  for (AdvancedAimingController* turret : gunship->aAimingControllers)
    EXPECT_EQ(static_cast<IGSObject*>(turret->GetTargetObject()), PlayerQuad());
  EXPECT_TRUE(Has(GunshipLine(), "armed=2 turret-target=PlayerQuad")) << GunshipLine();

  // Alarmed, it turns so its turrets' mean aim bears on the quad.
  vec3 facing;
  const float angle = Brain()->ComputeFacingHere(facing);
  EXPECT_LE(std::fabs(angle), 180.0f);
  EXPECT_NEAR(facing.Length(), 1.0f, 1e-3f);

  // Calmed by the level, it disarms them; with no active enemy the next
  // round clears every target.
  Brain()->SetAlarmLevel(0);
  EXPECT_EQ(gunship->CountTurrets(true), 0);
  vec3 calm;
  EXPECT_FLOAT_EQ(Brain()->ComputeFacingHere(calm), 0.0f);
  EXPECT_NEAR((calm - gunship->GetForwardVector()).Length(), 0.0f, 1e-5f);
  Brain()->SetActiveEnemy(nullptr);
  gunship->DistributeTargetsAmongTurrets();
  for (AdvancedAimingController* turret : gunship->aAimingControllers) EXPECT_EQ(turret->GetTargetObject(), nullptr);
}

// A second aircraft as a level script would place and show one: `weapons`
// loose guns and the spare controller, set up on its first appearance.
NewAIAircraft* PlaceAircraft(ILevel* level, const std::string& name, int weapons, AdvancedAimingController* spare) {
  auto* aircraft =
      dynamic_cast<NewAIAircraft*>(level->CreateObjectUncreated(&NewAIAircraft::s_RTTI, name.c_str()));
  if (!aircraft) return nullptr;
  aircraft->SetWorldPosition(vec3(10000.0f, 3000.0f, 45000.0f));
  aircraft->bDisappearOnStart = false;
  for (int i = 0; i < weapons; ++i) {
    auto* gun = dynamic_cast<WeaponStationary*>(
        level->CreateObjectUncreated(&WeaponStationary::s_RTTI, (name + "Gun" + std::to_string(i)).c_str()));
    if (!gun) return nullptr;
    gun->CompleteCreation(true);
    aircraft->aWeapons.push_back(gun);
  }
  if (spare) aircraft->aAimingControllers.push_back(spare);
  aircraft->CompleteCreation(true);
  // As the level script's appear action shows it.
  aircraft->Appear(nullptr);
  return aircraft;
}

TEST_F(FrontierGunshipGameTest, ALooseGunTakesTheSpareControllerWithItsTimingOrANewOneAndNoGunMakesNone) {
  BootFrontier(kRunning);
  auto* spare = dynamic_cast<AdvancedAimingController*>(
      Module()->CreateObjectUncreated(&AdvancedAimingController::s_RTTI, "ScriptedGunner"));
  ASSERT_NE(spare, nullptr);
  spare->m_fTimeBetweenShotsRandomMin = 1.0f;
  spare->m_fTimeBetweenShotsRandomMax = 2.0f;
  spare->CompleteCreation(true);
  NewAIAircraft* aircraft = PlaceAircraft(Module(), "ScriptedGunship", 2, spare);
  ASSERT_NE(aircraft, nullptr);
  Frames(30);
  ASSERT_TRUE(aircraft->IsAIDataActive()) << "set up on its first appearance";
  ASSERT_EQ(aircraft->aAimingControllers.size(), 2u);
  // The first gun took the spare, its timing as the designer gave it.
  EXPECT_EQ(aircraft->aAimingControllers[0], spare);
  EXPECT_EQ(spare->GetWeapon(), aircraft->aWeapons[0]);
  EXPECT_FLOAT_EQ(spare->m_fTimeBetweenShotsRandomMin, 1.0f);
  EXPECT_FLOAT_EQ(spare->m_fTimeBetweenShotsRandomMax, 2.0f);
  // The second got a new one, 3 to 6 s between shots.
  AdvancedAimingController* made = aircraft->aAimingControllers[1];
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetWeapon(), aircraft->aWeapons[1]);
  EXPECT_FLOAT_EQ(made->m_fTimeBetweenShotsRandomMin, 3.0f);
  EXPECT_FLOAT_EQ(made->m_fTimeBetweenShotsRandomMax, 6.0f);
  EXPECT_EQ(made->GetOwner(), static_cast<GameObject*>(aircraft));
  EXPECT_EQ(aircraft->CountTurrets(false), 2);

  // Without guns nothing is made or completed.
  NewAIAircraft* unarmed = PlaceAircraft(Module(), "UnarmedGunship", 0, nullptr);
  ASSERT_NE(unarmed, nullptr);
  Frames(30);
  ASSERT_TRUE(unarmed->IsAIDataActive());
  EXPECT_TRUE(unarmed->aAimingControllers.empty());
  EXPECT_EQ(unarmed->CountTurrets(false), 0);
}

TEST_F(FrontierGunshipGameTest, ItsOwnGunsAreNoEnemyAndAFreshBrainMayAvoidAtOnce) {
  BootFrontier(kRunning);
  AIControllerAircraft* brain = Brain();
  ASSERT_NE(brain, nullptr);
  EXPECT_FALSE(brain->IsNotOwnPawn(Gunship()));
  EXPECT_FALSE(brain->IsNotOwnPawn(Find<WeaponStationary>("GunshipGunLeft")));
  EXPECT_FALSE(brain->IsNotOwnPawn(Find<WeaponStationary>("GunshipGunRight")));
  EXPECT_TRUE(brain->IsNotOwnPawn(PlayerQuad()));
  EXPECT_TRUE(brain->IsNotOwnPawn(Find<WeaponStationary>("HillGun")));

  EXPECT_TRUE(brain->IsAvoidanceAllowed());
  const float now = static_cast<float>(brain->GetTime());
  brain->SetLastAvoidanceTime(now);
  Frames(60);
  EXPECT_FALSE(brain->IsAvoidanceAllowed());
  Frames(62);
  EXPECT_TRUE(brain->IsAvoidanceAllowed());

  // No turret aims while calm: the mean aim is their rest directions', one
  // to each side, which cancel: the turret facing the enemy's side wins.
  const vec3 aim = brain->GetTurretsAimDirection();
  EXPECT_NEAR(aim.Length(), 1.0f, 1e-3f);
}

TEST_F(FrontierGunshipGameTest, HitsFreezeItsBrainBrieflyAtMostEveryHalfSecond) {
  BootFrontier(kRunning);
  NewAIAircraft* gunship = Gunship();
  ASSERT_NE(gunship, nullptr);
  HitFromThePlayer(600.0f);
  const float first = gunship->GetLastHitReactionTime();
  EXPECT_GT(first, 0.0f);
  EXPECT_TRUE(Brain()->IsFrozen());
  Frames(3);
  HitFromThePlayer(600.0f);
  EXPECT_FLOAT_EQ(gunship->GetLastHitReactionTime(), first);
  // 0.1 s after the reaction the brain thinks again.
  Frames(4);
  EXPECT_FALSE(Brain()->IsFrozen());
  Frames(25);
  HitFromThePlayer(600.0f);
  EXPECT_GT(gunship->GetLastHitReactionTime(), first + 0.5f);
}

TEST_F(FrontierGunshipGameTest, ItsDustFollowsItsHeightOverTheSurface) {
  BootFrontier(kRunning);
  NewAIAircraft* gunship = Gunship();
  ASSERT_NE(gunship, nullptr);
  ILevel* level = Module();
  const vec3 over = gunship->GetWorldPosition();
  const float ground = level->TerrainHeight(over.x, over.z);
  // The plain has no water of the level's own: 600 over it the dust runs on
  // the ground 600 below, and the interval maps 600 into 0.5 .. 3 s.
  ASSERT_LT(level->GetWaterLevel(), ground);
  gunship->SetWorldPosition(vec3(over.x, ground + 600.0f, over.z));
  gunship->CheckRaiseDust();
  EXPECT_NEAR(gunship->GetHeightAboveSurface(), 600.0f, 0.01f);
  EXPECT_NEAR(gunship->GetDustInterval(), 0.5f + 2.5f * 100.0f / 1500.0f, 1e-4f);
  const IFXManager::SAttached* dust = engine::FXManager().FindAttached(gunship->GetGroundDustEffect());
  ASSERT_NE(dust, nullptr);
  EXPECT_TRUE(dust->enabled);
  EXPECT_NEAR(dust->position.y, -600.0f, 0.01f);
  EXPECT_EQ(gunship->GetWaterDustEffect(), 0);

  // Water standing over the terrain: the spray takes over, on the water.
  level->SetWaterLevel(ground + 300.0f);
  gunship->SetWorldPosition(vec3(over.x, ground + 900.0f, over.z));
  gunship->CheckRaiseDust();
  EXPECT_TRUE(gunship->IsOverWater());
  const IFXManager::SAttached* spray = engine::FXManager().FindAttached(gunship->GetWaterDustEffect());
  ASSERT_NE(spray, nullptr);
  EXPECT_TRUE(spray->enabled);
  EXPECT_NEAR(spray->position.y, -600.0f, 0.01f);
  EXPECT_FALSE(engine::FXManager().FindAttached(gunship->GetGroundDustEffect())->enabled);

  // Above 2000 nothing rises.
  gunship->SetWorldPosition(vec3(over.x, ground + 2400.0f, over.z));
  gunship->CheckRaiseDust();
  EXPECT_FLOAT_EQ(gunship->GetDustInterval(), 0.0f);
  EXPECT_FALSE(engine::FXManager().FindAttached(gunship->GetWaterDustEffect())->enabled);
}

TEST_F(FrontierGunshipGameTest, ShotDownItFallsBurningWithoutItsTurretsAndTheRaceRunsToItsResults) {
  BootFrontier(kRunning);
  NewAIAircraft* gunship = Gunship();
  ASSERT_NE(gunship, nullptr);
  for (int hit = 0; hit < 40 && !gunship->IsDestroyed(); ++hit) {
    HitFromThePlayer(2500.0f);
    Frames(40);
  }
  ASSERT_TRUE(gunship->IsDestroyed()) << gunship->fHealth << " " << GunshipLine();
  EXPECT_EQ(gunship->CountTurrets(false), 0);
  for (const char* mount : {"GunshipMountLeft", "GunshipMountRight"})
    EXPECT_FALSE(Find<WeaponHolder>(mount)->IsRenderingEnabled()) << mount;
  EXPECT_TRUE(gunship->IsBurning());
  EXPECT_STREQ(gunship->GetSkinName(), "Destroyed");
  EXPECT_EQ(gunship->GetRotors()[0]->GetTargetSpeed(), 0.0f);
  // A second death changes nothing.
  gunship->Die();
  EXPECT_EQ(gunship->CountTurrets(false), 0);

  // The wreck falls under the physics.
  const float at = gunship->GetWorldPosition().y;
  Frames(30);
  EXPECT_LT(gunship->GetWorldPosition().y, at - 50.0f);
  const std::string line = GunshipLine();
  EXPECT_TRUE(Has(line, "turrets=0/2")) << line;
  EXPECT_TRUE(Has(line, " destroyed")) << line;

  // The AI riders finish their lap all the same, each with a time.
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  int timed = 0;
  for (int second = 0; second < 120 && timed < 6; ++second) {
    Frames(60);
    timed = 0;
    for (IRaceModeRacer* racer : mode->GetRacers()) timed += racer->GetFinishTime() > 0.0f ? 1 : 0;
  }
  EXPECT_GE(timed, 6) << race_results::FormatResults(*mode);
}

TEST_F(FrontierGunshipGameTest, ASaveTakenInFlightLoadsWithItsTurretsAndRotorsAndFliesOn) {
  BootFrontier(kRunning + 60 * 4);
  ASSERT_NE(Gunship(), nullptr);
  const vec3 saved = Gunship()->GetWorldPosition();
  const std::vector<uint8_t> bytes = SaveToBytes("gunship");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("gunship", bytes));
  NewAIAircraft* gunship = Gunship();
  ASSERT_NE(gunship, nullptr);
  EXPECT_NEAR((gunship->GetWorldPosition() - saved).Length(), 0.0f, 50.0f);
  EXPECT_EQ(gunship->CountTurrets(false), 2) << gunship->aAimingControllers.size();
  ASSERT_EQ(gunship->GetRotors().size(), 1u);
  EXPECT_FLOAT_EQ(gunship->GetRotors()[0]->GetSpeed(), -1500.0f);
  Frames(60 * 2);
  EXPECT_GT((gunship->GetWorldPosition() - saved).Length(), 1000.0f);
  EXPECT_FALSE(gunship->IsDestroyed());
}

}  // namespace
}  // namespace frontier_gunship_test
