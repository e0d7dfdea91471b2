// Crashes, deaths and respawns of the race cars of a booted race level: the
// race mode's own racers and the level's car, the engine's clock stepped
// frame by frame, the respawns served by the scheduled calls the cars make.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "race/AI/TarskPathPoint.h"
#include "race/AI/TarskVehicleController.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

class RaceCarRespawnTest : public RaceCarFixture {
 protected:
  RaceCar* BootPlayer() {
    mode = Boot();
    return mode ? Player(mode) : nullptr;
  }
  RaceCar* FirstAI() const {
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (racer->IsAIRacer()) return dynamic_cast<RaceCar*>(racer);
    }
    return nullptr;
  }
  // The race runs, its racers stand apart on the ground, and the resets
  // that put them there lie far enough back.
  void StartRace() {
    RunToStart(mode);
    float x = 3000.0f;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      auto* car = dynamic_cast<RaceCar*>(racer);
      if (!car || car == Yard()) continue;
      car->RespawnAt(vec3(x, 0.0f, 3000.0f), vec3(0.0f, 0.0f, 1.0f));
      x += 1000.0f;
    }
    Seconds(3.0);
  }
  // Seconds until the car's pending respawn is served; -1 when it is not
  // within `limit`.
  double SecondsToRespawn(RaceCar* car, double limit) {
    for (int frame = 1; frame <= static_cast<int>(limit * 60.0) + 1; ++frame) {
      Frames(1);
      if (car->m_RespawnReason == kRespawnReason_NONE) return frame / 60.0;
    }
    return -1.0;
  }
  // A car that keeps still whatever the physics does: the detectors see
  // only what the test moves.
  static void Hold(RaceCar* car) { car->OdePhysicsBind()->Enable(false); }
  TarskPathPoint* MakePoint(const vec3& at, bool canRespawn) {
    auto* point = dynamic_cast<TarskPathPoint*>(Module()->CreateObject(&TarskPathPoint::s_RTTI, true, nullptr));
    if (!point) return nullptr;
    point->SetWorldPosition(at);
    point->m_CanRespawn = canRespawn;
    return point;
  }
  static void Link(TarskPathPoint* from, TarskPathPoint* to) {
    from->m_Next.push_back(to);
    to->m_Prev.push_back(from);
  }

  GameModeKelvoSimpleRace* mode = nullptr;
};

TEST_F(RaceCarRespawnTest, AResetPutsTheCarBackAtOnceWithoutPenaltyGhostOrCrashCount) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  car->m_LastValidGroundPos = vec3(3000.0f, 0.0f, 3000.0f);
  car->m_LastValidGroundForward = vec3(1.0f, 0.0f, 0.0f);
  car->SetWorldPosition(vec3(4000.0f, 300.0f, 4000.0f));
  const float raceTime = mode->GetRaceTime();
  car->Respawn(kRespawnReason_RESET, false, false);
  EXPECT_EQ(car->m_RespawnReason, kRespawnReason_NONE);
  const vec3 at = car->GetWorldPosition();
  EXPECT_NEAR(at.x, 3000.0f, 0.01f);
  EXPECT_NEAR(at.z, 3000.0f, 0.01f);
  EXPECT_NEAR(at.y, 50.0f, 0.01f);
  EXPECT_NEAR(car->GetForwardVector().x, 1.0f, 1e-4f);
  EXPECT_GT(car->GetUpVector().y, 0.999f);
  EXPECT_FALSE(car->IsGhostMode());
  EXPECT_EQ(car->m_CrashRespawnCount, 0);
  EXPECT_FLOAT_EQ(mode->GetRaceTime(), raceTime);

  // A pending respawn ignores every other request but a reset.
  car->Respawn(kRespawnReason_OUTOFTRACK, false, false);
  ASSERT_EQ(car->m_RespawnReason, kRespawnReason_OUTOFTRACK);
  car->Respawn(kRespawnReason_USER, false, false);
  EXPECT_EQ(car->m_RespawnReason, kRespawnReason_OUTOFTRACK);
  car->Respawn(kRespawnReason_RESET, false, false);
  EXPECT_EQ(car->m_RespawnReason, kRespawnReason_NONE);
  // The reset cancelled the scheduled respawn: nothing comes back later.
  Seconds(6.0);
  EXPECT_FALSE(car->IsGhostMode());
  EXPECT_EQ(car->m_CrashRespawnCount, 0);
}

TEST_F(RaceCarRespawnTest, OnlyCrashReasonsCountAndTheGhostModeEndsAwayFromOthers) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  const GameModeKelvo::RespawnTuning& tuning = mode->GetRespawnTuning();
  const double delay = tuning.delayAdd + tuning.delayMin;
  struct Case {
    int reason;
    int counted;
  };
  const Case cases[] = {{kRespawnReason_USER, 0},       {kRespawnReason_BLOWNUP, 1}, {kRespawnReason_OUTOFTRACK, 1},
                        {kRespawnReason_ONEDGEHANG, 1}, {kRespawnReason_DAMAGE, 1},  {kRespawnReason_DETONATION, 0},
                        {kRespawnReason_STUCK, 0}};
  int expected = 0;
  for (const Case& c : cases) {
    car->Respawn(c.reason, false, false);
    ASSERT_EQ(car->m_RespawnReason, c.reason);
    EXPECT_NEAR(SecondsToRespawn(car, delay + 1.0), delay, 0.05) << RespawnReasonName(c.reason);
    expected += c.counted;
    EXPECT_EQ(car->m_CrashRespawnCount, expected) << RespawnReasonName(c.reason);
    EXPECT_TRUE(car->IsGhostMode()) << RespawnReasonName(c.reason);
    Seconds(3.0);
  }
  // A finished racer counts nothing.
  car->FinishRace(100.0f);
  car->Respawn(kRespawnReason_DAMAGE, false, false);
  ASSERT_GT(SecondsToRespawn(car, delay + 1.0), 0.0);
  EXPECT_EQ(car->m_CrashRespawnCount, expected);

  // Ghost mode holds while another racer is within 250 and ends at the
  // first frame after 2.5 s with none near.
  RaceCar* other = FirstAI();
  ASSERT_NE(other, nullptr);
  Hold(other);
  other->SetWorldPosition(car->m_LastValidGroundPos + vec3(100.0f, 50.0f, 0.0f));
  car->Respawn(kRespawnReason_USER, false, false);
  ASSERT_GT(SecondsToRespawn(car, delay + 1.0), 0.0);
  ASSERT_TRUE(car->IsGhostMode());
  Seconds(3.0);
  EXPECT_TRUE(car->IsGhostMode());
  other->SetWorldPosition(car->GetWorldPosition() + vec3(400.0f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_FALSE(car->IsGhostMode());
}

TEST_F(RaceCarRespawnTest, AnAIRacersDelayStaysWithinTheModesBounds) {
  ASSERT_NE(BootPlayer(), nullptr);
  StartRace();
  RaceCar* ai = FirstAI();
  ASSERT_NE(ai, nullptr);
  auto* controller = dynamic_cast<TarskVehicleController*>(ai->GetController());
  ASSERT_NE(controller, nullptr);
  const GameModeKelvo::RespawnTuning& tuning = mode->GetRespawnTuning();
  // A line that zig-zags across the track with no respawn point for 72 m.
  std::vector<TarskPathPoint*> zigzag;
  for (int i = 0; i < 10; ++i) {
    zigzag.push_back(MakePoint(vec3(i % 2 ? 9000.0f : 1000.0f, 0.0f, 1000.0f + 100.0f * i), i == 9));
    ASSERT_NE(zigzag.back(), nullptr);
    if (i > 0) Link(zigzag[i - 1], zigzag[i]);
  }
  struct Case {
    const char* what;
    TarskPathPoint* start;
    double delay;
  };
  // Nothing skipped: the addend, raised to the least delay; far along the
  // line: the penalty, lowered to the range plus the addend.
  const Case cases[] = {
      {"nothing skipped", nullptr, std::max(tuning.delayMin, tuning.delayAdd)},
      {"far along the line", zigzag.front(), tuning.delayMax + tuning.delayAdd}};
  for (const Case& c : cases) {
    controller->m_TargetPoint = c.start;
    ai->Respawn(kRespawnReason_OUTOFTRACK, false, false);
    ASSERT_EQ(ai->m_RespawnReason, kRespawnReason_OUTOFTRACK) << c.what;
    EXPECT_NEAR(SecondsToRespawn(ai, 12.0), c.delay, 0.05) << c.what;
    EXPECT_TRUE(ai->IsGhostMode()) << c.what;
    Seconds(3.0);
  }
}

TEST_F(RaceCarRespawnTest, ACarOnItsRoofComesBackUprightAtItsLastValidPlace) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  const vec3 valid = car->m_LastValidGroundPos;
  const vec3 validForward = car->m_LastValidGroundForward;
  mtx43 roof = car->GetWorldMatrix();
  roof.RotateZ(180.0f);
  roof.SetRow(3, valid + vec3(1500.0f, 150.0f, 0.0f));
  car->SetWorldMatrix(roof);
  bool asked = false;
  for (int frame = 0; frame < 60 * 12 && !(asked && car->m_RespawnReason == kRespawnReason_NONE); ++frame) {
    // What the quad's collision handling does while its body lies on the ground.
    car->m_ContactSettled = false;
    Frames(1);
    asked = asked || car->m_RespawnReason == kRespawnReason_DAMAGE;
  }
  ASSERT_TRUE(asked);
  ASSERT_EQ(car->m_RespawnReason, kRespawnReason_NONE);
  const vec3 at = car->GetWorldPosition();
  EXPECT_LT(vec3::DistanceXZ(at, valid), 1.0f);
  EXPECT_GT(car->GetUpVector().y, 0.99f);
  EXPECT_GT(Dot(car->GetForwardVector(), validForward), 0.99f);
  EXPECT_EQ(car->m_CrashRespawnCount, 1);
}

TEST_F(RaceCarRespawnTest, AParkedCarIgnoresRequestsUntilARespawnAtAPlaceBringsItBackUpright) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  car->ParkBelowTerrain(true);
  EXPECT_TRUE(car->IsParkedBelowTerrain());
  EXPECT_NEAR(car->GetWorldPosition().y, -5000.0f, 0.01f);
  car->Respawn(kRespawnReason_USER, false, false);
  Frames(1);
  EXPECT_EQ(car->m_RespawnReason, kRespawnReason_NONE);
  // A place handed over with its up vector upside down.
  car->RespawnAt(0.5f, 0.0f, vec3(0.0f, -1.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f), vec3(4000.0f, 80.0f, 4000.0f));
  EXPECT_EQ(car->m_RespawnReason, kRespawnReason_NITRO);
  EXPECT_NEAR(SecondsToRespawn(car, 2.0), 0.5, 0.05);
  EXPECT_FALSE(car->IsParkedBelowTerrain());
  EXPECT_NEAR(vec3::DistanceXZ(car->GetWorldPosition(), vec3(4000.0f, 0.0f, 4000.0f)), 0.0f, 1.0f);
  EXPECT_GT(car->GetUpVector().y, 0.99f);
  EXPECT_GT(car->GetForwardVector().x, 0.99f);
}

TEST_F(RaceCarRespawnTest, TheStuckDetectorRespawnsAPushingCarThatDoesNotMove) {
  RaceCar* player = BootPlayer();
  ASSERT_NE(player, nullptr);
  RaceCar* yard = Yard();
  ASSERT_NE(yard, nullptr);
  yard->m_RacerKind = RaceCar::kRacerKindAI;
  StartRace();
  // Stuck at the first look whose timer reaches 1.8 s (1.5 s for AI): the
  // ninth look for the player, the eighth for the AI, 0.2 s apart.
  struct Case {
    RaceCar* car;
    double lookSpan;
  };
  for (const Case& c : {Case{player, 1.6}, Case{yard, 1.4}}) {
    Hold(c.car);
    // From the detector's first counted look (its timer at 0.2) to the
    // request: the looks after it, 0.2 s apart.
    double firstLook = -1.0, askedAfter = -1.0;
    bool shownWhilePending = false;
    for (int frame = 1; frame <= 60 * 4 && askedAfter < 0.0; ++frame) {
      c.car->m_fThrottle = 1.0f;
      c.car->m_fBrake = 0.0f;
      Frames(1);
      if (firstLook < 0.0 && c.car->m_StuckTimer > 0.0f) firstLook = frame / 60.0;
      if (c.car->m_RespawnReason == kRespawnReason_STUCK) {
        askedAfter = frame / 60.0;
        shownWhilePending = c.car->IsStuckShown();
      }
    }
    ASSERT_GT(firstLook, 0.0) << c.lookSpan;
    EXPECT_NEAR(askedAfter - firstLook, c.lookSpan, 0.02) << c.lookSpan;
    EXPECT_FALSE(shownWhilePending);
  }

  // Moving more than 500 within the window keeps the flag down.
  ASSERT_GT(SecondsToRespawn(yard, 10.0), 0.0);
  Seconds(3.0);
  for (int frame = 0; frame < 60 * 2; ++frame) {
    yard->m_fThrottle = 1.0f;
    yard->SetWorldPosition(yard->GetWorldPosition() + vec3(10.0f, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_FALSE(yard->m_Stuck);
  EXPECT_EQ(yard->m_RespawnReason, kRespawnReason_NONE);
}

TEST_F(RaceCarRespawnTest, ACarThatMovesWithoutProgressIsRespawnedAfterThreeSeconds) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  auto* controller = dynamic_cast<TarskVehicleController*>(car->GetController());
  ASSERT_NE(controller, nullptr);
  TarskPathPoint* point = MakePoint(vec3(9000.0f, 0.0f, 9000.0f), true);
  ASSERT_NE(point, nullptr);
  Hold(car);
  // Off the racing line nothing is measured.
  for (int frame = 0; frame < 60 * 4; ++frame) {
    car->m_fThrottle = 1.0f;
    car->SetWorldPosition(car->GetWorldPosition() + vec3(10.0f, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_EQ(car->m_RespawnReason, kRespawnReason_NONE);
  double firstLook = -1.0, askedAfter = -1.0;
  for (int frame = 1; frame <= 60 * 5 && askedAfter < 0.0; ++frame) {
    controller->m_TargetPoint = point;
    car->m_fThrottle = 1.0f;
    car->SetWorldPosition(car->GetWorldPosition() + vec3(10.0f, 0.0f, 0.0f));
    Frames(1);
    if (firstLook < 0.0 && car->m_NoProgressTimer > 0.0f) firstLook = frame / 60.0;
    if (car->m_RespawnReason == kRespawnReason_STUCK) askedAfter = frame / 60.0;
  }
  ASSERT_GT(firstLook, 0.0);
  // Fifteen looks 0.2 s apart, the first at the timer's 0.2.
  EXPECT_NEAR(askedAfter - firstLook, 2.8, 0.02);
  EXPECT_FALSE(car->m_Stuck);
}

TEST_F(RaceCarRespawnTest, TheRespawnTakesTheNextRespawnPointOfTheRacingLine) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  auto* controller = dynamic_cast<TarskVehicleController*>(car->GetController());
  ASSERT_NE(controller, nullptr);
  TarskPathPoint* closed = MakePoint(vec3(3000.0f, 0.0f, 3000.0f), false);
  TarskPathPoint* open = MakePoint(vec3(3000.0f, 0.0f, 3600.0f), true);
  TarskPathPoint* ahead = MakePoint(vec3(3000.0f, 0.0f, 4200.0f), true);
  ASSERT_TRUE(closed && open && ahead);
  Link(closed, open);
  Link(open, ahead);
  controller->m_TargetPoint = closed;
  const float raceTime = mode->GetRaceTime();
  car->Respawn(kRespawnReason_OUTOFTRACK, false, false);
  EXPECT_FLOAT_EQ(car->m_RespawnDistance, 600.0f);
  EXPECT_TRUE(car->m_RespawnFitted);
  const double waited = SecondsToRespawn(car, 10.0);
  ASSERT_GT(waited, 0.0);
  const vec3 at = car->GetWorldPosition();
  EXPECT_NEAR(at.x, 3000.0f, 0.5f);
  EXPECT_NEAR(at.z, 3600.0f, 0.5f);
  // Placed 50 above the point; the frame after lets it settle a little,
  // its wheels pressed down by the car's down-force.
  EXPECT_NEAR(at.y, 50.0f, 3.0f);
  EXPECT_GT(car->GetForwardVector().z, 0.999f);
  EXPECT_EQ(controller->m_TargetPoint, open);
  EXPECT_EQ(controller->m_PassedPoint, closed);
  // The skipped 6 m cost the time they take at 100 km/h.
  EXPECT_NEAR(mode->GetRaceTime() - raceTime - waited, 600.0f / (100.0f * 27.7778f), 0.05f);

  // A line that gives no heading (the next point straight above) is tried a
  // bounded number of times; the car keeps the heading it last had.
  TarskPathPoint* foot = MakePoint(vec3(5000.0f, 0.0f, 5000.0f), true);
  TarskPathPoint* above = MakePoint(vec3(5000.0f, 800.0f, 5000.0f), true);
  ASSERT_TRUE(foot && above);
  Link(foot, above);
  Seconds(3.0);
  controller->m_TargetPoint = foot;
  car->m_LastValidGroundForward = vec3(-1.0f, 0.0f, 0.0f);
  car->Respawn(kRespawnReason_OUTOFTRACK, false, false);
  EXPECT_NEAR(car->m_RespawnForward.x, -1.0f, 1e-4f);
  ASSERT_GT(SecondsToRespawn(car, 10.0), 0.0);
  EXPECT_NEAR(vec3::DistanceXZ(car->GetWorldPosition(), vec3(5000.0f, 0.0f, 5000.0f)), 0.0f, 0.5f);
  EXPECT_NEAR(car->GetForwardVector().x, -1.0f, 1e-3f);
}

TEST_F(RaceCarRespawnTest, RidingTheWrongWayWarnsFromOneSecondAndRespawnsOnce) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  auto* controller = dynamic_cast<TarskVehicleController*>(car->GetController());
  ASSERT_NE(controller, nullptr);
  // A line along +x, points 300 apart; the car rides it towards -x.
  std::vector<TarskPathPoint*> line;
  for (int i = 0; i < 8; ++i) {
    line.push_back(MakePoint(vec3(3000.0f + 300.0f * i, 0.0f, 3000.0f), true));
    ASSERT_NE(line.back(), nullptr);
    if (i > 0) Link(line[i - 1], line[i]);
  }
  Hold(car);
  mtx43 facing;
  facing.SetIdentity();
  facing.RotateY(-90.0f);
  facing.SetRow(3, vec3(3000.0f + 300.0f * 6, 60.0f, 3000.0f));
  car->SetWorldMatrix(facing);
  ASSERT_LT(car->GetForwardVector().x, -0.99f);
  controller->m_TargetPoint = line[6];
  double shownAfter = -1.0, askedAfter = -1.0;
  int requests = 0;
  bool shownWhilePending = false;
  for (int frame = 1; frame <= 60 * 4; ++frame) {
    if (car->m_RespawnReason == kRespawnReason_NONE) {
      car->SetWorldPosition(car->GetWorldPosition() - vec3(5.0f, 0.0f, 0.0f));
    }
    const int before = car->m_RespawnReason;
    Frames(1);
    if (shownAfter < 0.0 && car->IsWrongWayShown()) shownAfter = frame / 60.0;
    if (before != kRespawnReason_WRONGAWAY && car->m_RespawnReason == kRespawnReason_WRONGAWAY) {
      ++requests;
      askedAfter = frame / 60.0;
    }
    if (car->m_RespawnReason == kRespawnReason_WRONGAWAY) shownWhilePending |= car->IsWrongWayShown();
  }
  EXPECT_NEAR(shownAfter, 1.0, 0.05);
  EXPECT_GE(askedAfter, 1.5);
  EXPECT_EQ(requests, 1);
  EXPECT_FALSE(shownWhilePending);
}

TEST_F(RaceCarRespawnTest, ContactsWithRaceCarsGoToTheWheelThatTookThem) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  RaceCar* other = FirstAI();
  ASSERT_NE(other, nullptr);
  Frames(10);
  // The geometry of the rear-left wheel, as the physics numbers it.
  const int wheelGeom = car->OdePhysicsBind()->GetWheelGeom(2);
  ASSERT_GT(wheelGeom, 0);
  const float now = static_cast<float>(car->OdeManagerBind()->GetPhysicsTime());
  car->OnODECollision(vec3(), vec3(0.0f, 1.0f, 0.0f), 100.0f, other, 0, wheelGeom, 6, 0);
  EXPECT_EQ(car->m_ContactCars[2].car, other);
  EXPECT_FLOAT_EQ(car->m_ContactCars[2].time, now);
  car->OnODECollision(vec3(), vec3(0.0f, 1.0f, 0.0f), 100.0f, other, 0, 0, 6, 0);
  EXPECT_EQ(car->m_ContactCars[4].car, other);
  EXPECT_FLOAT_EQ(car->m_HardHitTimer, 0.0f);
  // A hard contact with anything starts the hard-hit time.
  car->OnODECollision(vec3(), vec3(0.0f, 1.0f, 0.0f), 100.0f, nullptr, 0, 0, 6, 0x4000);
  EXPECT_FLOAT_EQ(car->m_HardHitTimer, 3.0f);
  Seconds(1.0);
  EXPECT_NEAR(car->m_HardHitTimer, 2.0f, 0.02f);
  // A respawn forgets the contacts.
  car->Respawn(kRespawnReason_RESET, false, false);
  EXPECT_EQ(car->m_ContactCars[2].car, nullptr);
  EXPECT_EQ(car->m_ContactCars[4].car, nullptr);
}

TEST_F(RaceCarRespawnTest, SlowMotionSlowsTheLevelAndTheSoundsAndRestoresThem) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  ASSERT_NE(car->GetSlowMotion(), nullptr);
  ILevel* level = car->GetLevel();
  SoundSetGroupPitch(SoundGroups::kVehicleSfx, 0.8f);
  car->GetSlowMotion()->Start(0.01f);
  Frames(1);

  EXPECT_FLOAT_EQ(level->GetTimerSpeedUp(), 0.2f);
  EXPECT_FLOAT_EQ(SoundGetGroupPitch(SoundGroups::kEngineSfx), 0.5f);
  EXPECT_FLOAT_EQ(SoundGetGroupPitch(SoundGroups::kEnvironmentSfx), 0.5f);
  // Another part's frequency is left as it is until the end.
  EXPECT_FLOAT_EQ(SoundGetGroupPitch(SoundGroups::kVehicleSfx), 0.8f);
  EXPECT_FLOAT_EQ(SoundGetFilterAmount(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Sound().GetOutputHighCut(), 1000.0f);
  int frames = 1;
  while (car->GetSlowMotion()->IsRunning() && frames < 10000) {
    Frames(1);
    ++frames;
  }
  ASSERT_FALSE(car->GetSlowMotion()->IsRunning());
  EXPECT_GT(frames, 1);
  EXPECT_FLOAT_EQ(level->GetTimerSpeedUp(), 1.0f);
  for (int group : {SoundGroups::kEngineSfx, SoundGroups::kVehicleSfx, SoundGroups::kEnvironmentSfx}) {
    EXPECT_FLOAT_EQ(SoundGetGroupPitch(group), 1.0f) << group;
  }
  EXPECT_FLOAT_EQ(SoundGetFilterAmount(), 0.0f);
  EXPECT_FLOAT_EQ(engine::Sound().GetOutputHighCut(), 0.0f);
}

TEST_F(RaceCarRespawnTest, ThePlayersExplosionStartsTheSlowMotion) {
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  car->BlowUp();
  EXPECT_TRUE(car->IsDead());
  EXPECT_TRUE(car->HasExploded());
  EXPECT_TRUE(car->GetSlowMotion()->IsRunning());
  Frames(1);
  EXPECT_FLOAT_EQ(car->GetLevel()->GetTimerSpeedUp(), 0.2f);
  ASSERT_GT(SecondsToRespawn(car, 60.0), 0.0);
  EXPECT_FALSE(car->IsDead());
  EXPECT_FALSE(car->HasExploded());
}

TEST_F(RaceCarRespawnTest, ADestroyedCarLeavesNoEffectOrLoopSoundBehind) {
  WriteDataFile("Data/Fx/WheelTrail.fx", "// the tread strip\n");
  RaceCar* car = BootPlayer();
  ASSERT_NE(car, nullptr);
  StartRace();
  const int id = car->GetID();
  IFXManager& fx = engine::FXManager();
  ASSERT_NE(car->m_WheelTrails[0], 0) << "a racing quad lays wheel trails";
  const int trail = car->m_WheelTrails[0];
  ASSERT_GT(fx.CountAttachedTo(id), 0);
  // The wind loop of a jump, started the way the jump starts it.
  car->m_JumpWindSound = SoundPlaySound2D(car, "Jump_wind.wav", true, 1.0f, SoundGroups::kVehicleSfx, 0);
  const int wind = car->m_JumpWindSound;
  ASSERT_TRUE(engine::Sound().IsPlaying(wind));
  engine::ObjectManager().DeleteObject(car);
  EXPECT_EQ(fx.FindAttached(trail), nullptr) << "the wheel trail goes with the car";
  EXPECT_EQ(fx.CountAttachedTo(id), 0) << "no emitter follows a car that is gone";
  EXPECT_FALSE(engine::Sound().IsPlaying(wind));
  Frames(3);
  EXPECT_EQ(fx.CountAttachedTo(id), 0);
}

}  // namespace
}  // namespace kelvo_test
