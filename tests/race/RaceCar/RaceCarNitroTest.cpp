// The race car's boost economy, feats and stunts, and its race services, on
// the racers of the real simple race booted from a written level.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/media/debug_draw.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Quad/VehicleController.h"
#include "race/AI/TarskVehicleController.h"
#include "race/RaceCar/CarAccelerator.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "race/Vehicle/Wheel.h"
#include "scripting/LevelScript/StartStopAction.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// The player's selected vehicle with its nitro ratings.
class TestNitroCarInfo : public GameObject, public IVehicleNitroLevels {
 public:
  // Each test's boot looks this up through the name table filled in SetUp, so the class needs its
  // own type record and not just the GameObject one it inherits from.
  static CRTTIGameScript<TestNitroCarInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The two levels differ on purpose: if the car swapped them, the gauge would come out at 3.5
  // with a regeneration of 0.0014, not at 3.0 and 0.0018.
  int GetNitroCapacityLevel() const override { return 2; }
  int GetNitroRegenerationLevel() const override { return 3; }
};
CRTTIGameScript<TestNitroCarInfo> TestNitroCarInfo::s_RTTI("TestNitroCarInfo", 0x2FE01, &NoRTTIFields,
                                                           &GameObject::s_RTTI);

class RaceCarNitroTest : public RaceCarFixture {
 protected:
  // The base runs first because the name table belongs to the fixture. The entry must stand before
  // a test calls Boot, since the cars take their nitro ratings while the level comes up.
  void SetUp() override {
    RaceCarFixture::SetUp();
    names.names["CarInfo"] = &TestNitroCarInfo::s_RTTI;
    RaceCar::ResetExplodingPool();
  }
  // The pool of exploding cars is static and outlives the booted level. Places still taken at the
  // end of one test would be missing in the next, so it is emptied on both sides.
  void TearDown() override {
    RaceCar::ResetExplodingPool();
    RaceCarFixture::TearDown();
  }
  // Gives the chassis a velocity along the car's own heading. The factor turns km/h into level
  // units per second, 100 to the metre: 60 km/h becomes about 1667. No frame is stepped here, so
  // the speed is refreshed by hand for the checks that read it.
  static void Drive(RaceCar* car, float kmh) {
    vec3 forward = car->GetForwardVector();
    forward.Normalize();
    car->OdePhysicsBind()->SetBodyVelocity(car->m_hChassisBody, forward * (kmh * 27.777779f));
    car->RefreshSpeedKmh();
  }
  // Gives the first racer that reports itself as AI, or null when there is none or it is no
  // RaceCar. Callers assert the result before they use it.
  static RaceCar* AICar(GameModeKelvo* mode) {
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (racer->IsAIRacer()) return dynamic_cast<RaceCar*>(racer);
    }
    return nullptr;
  }
};

TEST_F(RaceCarNitroTest, GaugeFollowsTheVehicleRatingsAndTheFractionsClamp) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  RaceCar* ai = AICar(mode);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(ai, nullptr);
  // Capacity 2.0 + 0.5 x 2, regeneration 0.0006 + 0.0004 x 3.
  EXPECT_FLOAT_EQ(player->GetNitroCapacity(), 3.0f);
  EXPECT_FLOAT_EQ(player->m_NitroRegeneration, 0.0018f);
  EXPECT_FLOAT_EQ(player->m_NitroConsumption, 0.01f);
  // The ratings count for the player alone: the AI racer keeps a regeneration of 0.001 and a
  // capacity of 1.0, though it burns at the same rate.
  EXPECT_FLOAT_EQ(ai->m_NitroRegeneration, 0.001f);
  EXPECT_FLOAT_EQ(ai->m_NitroConsumption, 0.01f);
  EXPECT_FLOAT_EQ(ai->GetNitroCapacity(), 1.0f);
  // The level's own car has no vehicle record.
  ASSERT_NE(Yard(), nullptr);
  EXPECT_FLOAT_EQ(Yard()->GetNitroCapacity(), 1.0f);

  // Fractions are shares of the capacity, so 2.0 is held to one whole gauge, 3.0 here, and taking
  // away five gauges stops at zero.
  player->SetNitroFraction(2.0f);
  EXPECT_FLOAT_EQ(player->GetNitro(), 3.0f);
  player->AddNitroFraction(-5.0f);
  EXPECT_FLOAT_EQ(player->GetNitro(), 0.0f);
  // With no capacity any share must give plain zero. A NaN from a division by the capacity would
  // fail the comparison too.
  player->m_NitroCapacity = 0.0f;
  player->SetNitroFraction(0.5f);
  EXPECT_FLOAT_EQ(player->GetNitro(), 0.0f);
}

TEST_F(RaceCarNitroTest, BoostEngagesFromFivePercentAndTheKickDrainsForASecond) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  // Before the start the gauge only refills, even with the button held.
  car->m_Nitro = 1.0f;
  // The fields are written directly, because this must look like a held boost without passing the
  // conditions of SetNitroEngaged.
  car->m_NitroEngaged = true;
  car->m_NitroKick = 1.0f;
  Frames(30);
  EXPECT_GT(car->GetNitro(), 1.0f);
  EXPECT_FALSE(car->IsNitroActive());
  car->m_NitroEngaged = false;

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  const float capacity = car->GetNitroCapacity();
  struct Case {
    float share;
    float freeBoost;
    bool engages;
  };
  // With a capacity of 3.0 the first two cases put 0.15 and 0.1497 in the gauge, one on the bound
  // and one just below it. The third has an empty gauge and engages on free boost time alone.
  for (const Case& c : {Case{0.05f, 0.0f, true}, Case{0.0499f, 0.0f, false}, Case{0.0f, 1.0f, true}}) {
    // The engagement and kick of the case before are cleared, or a refused request could still
    // read as engaged.
    car->m_NitroEngaged = false;
    car->m_NitroKick = 0.0f;
    car->m_Nitro = c.share * capacity;
    car->m_FreeBoostTime = c.freeBoost;
    Drive(car, 60.0f);
    car->SetNitroEngaged(true);
    EXPECT_EQ(car->m_NitroEngaged, c.engages) << c.share;
  }
  // The last case left a second of free boost, which would let the tap below engage without the
  // gauge.
  car->m_FreeBoostTime = 0.0f;

  // A tap: engaged, released a frame later; the kick keeps it burning.
  car->m_NitroEngaged = false;
  car->m_NitroKick = 0.0f;
  car->m_Nitro = capacity;
  Drive(car, 60.0f);
  car->SetNitroEngaged(true);
  ASSERT_TRUE(car->m_NitroEngaged);
  car->SetNitroEngaged(false);
  EXPECT_TRUE(car->IsNitroActive());
  // Thirty frames are half a second, inside the kick. The forty after them bring the total to
  // about 1.17 s, past its end.
  Frames(30);
  EXPECT_TRUE(car->IsNitroActive());
  Frames(40);
  EXPECT_FALSE(car->IsNitroActive());
  // About fifty physics steps of use, then the gauge refills again.
  EXPECT_NEAR(car->GetNitro(), capacity - 0.5f, 0.06f);
}

TEST_F(RaceCarNitroTest, PlayersRequestNeedsSpeedThrottleAndNoBrakeUnlessBoostIsFree) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  RunToStart(mode);
  struct Case {
    float kmh, throttle, brake, freeBoost;
    bool engaged;
  };
  // The first row meets every condition and the next three each break one: speed, throttle, brake.
  // The last breaks all three and still engages, because free boost time is left.
  const Case cases[] = {{60.0f, 1.0f, 0.0f, 0.0f, true},  {20.0f, 1.0f, 0.0f, 0.0f, false},
                        {60.0f, 0.4f, 0.0f, 0.0f, false}, {60.0f, 1.0f, 0.2f, 0.0f, false},
                        {20.0f, 0.0f, 1.0f, 2.0f, true}};
  for (const Case& c : cases) {
    car->m_NitroEngaged = false;
    // The free case starts from an empty gauge, so its engagement cannot come from stored nitro.
    car->m_Nitro = c.freeBoost > 0.0f ? 0.0f : car->GetNitroCapacity();
    car->m_FreeBoostTime = c.freeBoost;
    car->BoostPressed = true;
    car->ForwardInput = c.throttle;
    car->BackwardInput = c.brake;
    Drive(car, c.kmh);
    // Called directly and not through a frame, so neither the physics nor the input handling can
    // alter the speed and pedals just set.
    car->UpdateNitroRequest(1.0f / 60.0f);
    EXPECT_EQ(car->m_NitroEngaged, c.engaged) << c.kmh << " " << c.throttle << " " << c.brake;
    if (c.freeBoost > 0.0f) {
      // The gauge began at zero, so the request itself must have lifted it to at least one percent
      // of capacity, 0.03 of 3.0. The small slack is for float rounding.
      EXPECT_GE(car->GetNitro(), 0.01f * car->GetNitroCapacity() - 1e-6f);
    }
  }
}

TEST_F(RaceCarNitroTest, PowerPlayClampsAndFlipsCountPastTheirAnglesOnceLanded) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  car->AddPowerPlayLevel(2, true);
  // Two plus five would be seven and is held to 3; taking four from that stops at 0. The level
  // stays within 0 to 3 whichever way the flag is given.
  car->AddPowerPlayLevel(5, false);
  EXPECT_EQ(car->GetPowerPlayLevel(), 3);
  car->AddPowerPlayLevel(-4, false);
  EXPECT_EQ(car->GetPowerPlayLevel(), 0);
  car->AddPowerPlayLevel(2, true);
  EXPECT_EQ(car->GetPowerPlayLevel(), 2);

  struct Case {
    bool back;
    float rotation;
    bool done;
  };
  // Each pair straddles a bound: a back flip is done somewhere between 2.35 and 2.36, a front flip
  // between 2.82 and 2.83. The rotation is stored negative below, so only its size may count.
  for (const Case& c : {Case{true, 2.36f, true}, Case{true, 2.35f, false}, Case{false, 2.83f, true},
                        Case{false, 2.82f, false}}) {
    c.back ? car->StartBackFlip() : car->StartFrontFlip();
    car->m_Stunt.progressFlag = true;
    car->m_Stunt.rotation = -c.rotation;
    EXPECT_EQ(c.back ? car->IsBackFlipDone() : car->IsFrontFlipDone(), c.done) << c.rotation;
    // The state is put back to none before the reset, so the next case starts a flip of its own
    // and not on top of this one.
    car->m_StuntState = 0;
    car->ResetStunt();
  }
  // A flip started with too little nitro gets the share an engagement needs.
  car->m_Nitro = 0.0f;
  car->StartBackFlip();
  EXPECT_FLOAT_EQ(car->m_Nitro, 0.05f * car->m_NitroCapacity);
  EXPECT_TRUE(car->m_StuntBoosted);

  // Landed on all four wheels: counted only after half a second on the ground.
  car->m_bAirborne = true;
  car->StartBackFlip();
  car->m_Stunt.progressFlag = true;
  car->m_Stunt.rotation = 2.5f;
  car->UpdateStunts(0.1f);
  EXPECT_FLOAT_EQ(car->m_Stunt.airTime, 0.1f);
  car->m_bAirborne = false;
  for (int i = 0; i < 4; ++i) car->GetWheel(i)->SetGrounded(true);
  // Steps only the stunt logic, at 60 steps a second. No physics runs in between, so the wheels
  // stay grounded as set by hand.
  const auto landedFor = [car](int frames) {
    for (int i = 0; i < frames; ++i) car->UpdateStunts(1.0f / 60.0f);
  };
  // After a third of a second the stunt is over and noted as completed, but not yet counted.
  // Twenty more steps make two thirds, past the half second, and the note turns into a count.
  landedFor(20);
  EXPECT_EQ(car->m_BackFlipCount, 0);
  EXPECT_EQ(car->m_CompletedStunt, 1);
  EXPECT_EQ(car->m_StuntState, 0);
  landedFor(20);
  EXPECT_EQ(car->m_BackFlipCount, 1);
  EXPECT_EQ(car->m_CompletedStunt, 0);
  // A front flip short of its angle lands without a count.
  car->m_bAirborne = true;
  car->UpdateStunts(0.1f);
  car->StartFrontFlip();
  car->m_Stunt.progressFlag = true;
  // This would do for a back flip but is short of the front flip's bound. The forty steps after it
  // are long enough that a valid flip would have been counted.
  car->m_Stunt.rotation = 2.7f;
  car->m_bAirborne = false;
  landedFor(40);
  EXPECT_EQ(car->m_FrontFlipCount, 0);
  EXPECT_EQ(car->m_StuntState, 0);
}

TEST_F(RaceCarNitroTest, ExplosionPoolAdmitsThreeOthersAndNeverGoesNegative) {
  GameModeKelvoSimpleRace* mode = Boot(3);
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  std::vector<RaceCar*> others;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (racer != mode->GetLocalRacer()) others.push_back(dynamic_cast<RaceCar*>(racer));
  }
  // Four are needed: three to fill the pool and one to be refused.
  ASSERT_EQ(others.size(), 4u);
  // The player's car always explodes and takes no place.
  EXPECT_TRUE(player->QueueExplosion());
  EXPECT_TRUE(player->m_ExplosionQueued);
  // A little over two seconds, so a place taken by the player would also have been given back by
  // now. The count must be 0, not below it.
  Frames(130);
  EXPECT_EQ(RaceCar::GetExplodingPoolCount(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(others[i]->QueueExplosion()) << i;
  EXPECT_FALSE(others[3]->QueueExplosion());
  EXPECT_TRUE(player->QueueExplosion());
  EXPECT_EQ(RaceCar::GetExplodingPoolCount(), 3);
  // Two seconds later there is room again.
  Frames(125);
  EXPECT_EQ(RaceCar::GetExplodingPoolCount(), 0);
  EXPECT_TRUE(others[3]->QueueExplosion());
}

TEST_F(RaceCarNitroTest, ControllerKindThatMakesNothingDropsTheOldOne) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  VehicleController* made = car->SetVehicleController(0, nullptr, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRTTI()->GetClassNameA(), std::string("VehicleControllerNormal"));
  // The ID is kept because the object is to be destroyed: a lookup by ID stays valid where the old
  // pointer would dangle.
  const int id = made->GetID();
  // Kind 1 drops the controller made above; kind 3 then meets a car that has none and must cope
  // with that as well.
  for (int kind : {1, 3}) {
    EXPECT_EQ(car->SetVehicleController(kind, nullptr, true), nullptr) << kind;
    EXPECT_EQ(car->m_DriveController, nullptr);
  }
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr);
  // The car goes on with a fresh controller and a running race.
  car->ResetVehicleController();
  ASSERT_NE(car->m_DriveController, nullptr);
  Frames(10);
  EXPECT_NE(car->SetVehicleController(0, nullptr, false), nullptr);
}

TEST_F(RaceCarNitroTest, SplitTimesEveryFifthOfALapAndSideHitsNeedAngleAndSpeed) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  auto* controller = dynamic_cast<TarskVehicleController*>(car->GetController());
  ASSERT_NE(controller, nullptr);
  // The step from 0.35 to 0.65 passes the marks at 0.4 and 0.6, yet one call stamps only the first
  // of them, index 1. The stored progress still moves on to 0.65.
  car->m_LastLapProgress = 0.35f;
  controller->m_LapProgress = 0.65f;
  car->UpdateSplitTimes(20.0f);
  EXPECT_FLOAT_EQ(car->m_SplitTimes[1], 20.0f);
  EXPECT_FLOAT_EQ(car->m_SplitTimes[2], 0.0f);
  EXPECT_FLOAT_EQ(car->m_LastLapProgress, 0.65f);
  // The lap closes at mark 4: the first full lap becomes the best.
  car->m_LastLapProgress = 0.9f;
  controller->m_LapProgress = 0.05f;
  car->UpdateSplitTimes(50.0f);
  EXPECT_FLOAT_EQ(car->m_BestSplitTimes[4], 50.0f);
  EXPECT_FLOAT_EQ(car->m_BestSplitTimes[1], 20.0f);

  RaceCar* other = Yard();
  ASSERT_NE(other, nullptr);
  const vec3 forward = car->GetForwardVector();
  const vec3 side = car->GetLeftVector();
  struct Case {
    vec3 direction;
    float speed;
    float steerDiff;
    bool forced;
  };
  // The first row passes and each other row spoils one thing: closing speed, direction, or
  // steering difference. The bounds lie between 138 and 140 and between 0.4 and 0.6.
  const Case cases[] = {{side, 140.0f, 0.6f, true},
                        {side, 138.0f, 0.6f, false},
                        {forward, 140.0f, 0.6f, false},
                        {side, 140.0f, 0.4f, false}};
  for (const Case& c : cases) {
    // Cleared for each row, because a time left from a forced row would make the next one look
    // forced.
    other->m_ForcedSteerTime = 0.0f;
    car->m_fSteerInput = c.steerDiff;
    other->m_fSteerInput = 0.0f;
    // The racer passed as the argument is the one whose steering is forced, not the car the method
    // is called on.
    car->OnHitByPlayer(other, c.direction, vec3(c.speed, 0.0f, 0.0f));
    EXPECT_EQ(other->m_ForcedSteerTime > 0.0f, c.forced) << c.speed << " " << c.steerDiff;
  }
  // The contact the physics reports hands a side hit by the player on: the
  // player closing at 3 m/s on the level's rider pushes the player aside.
  car->m_ForcedSteerTime = 0.0f;
  car->m_fSteerInput = 0.0f;
  other->m_fSteerInput = 0.6f;
  car->OdePhysicsBind()->SetBodyVelocity(car->m_hChassisBody, other->GetLeftVector() * -300.0f);
  other->OdePhysicsBind()->SetBodyVelocity(other->m_hChassisBody, vec3());
  vec3 point = other->GetWorldPosition() + other->GetLeftVector() * 100.0f;
  other->OnHitByRacer(car, 0, &point, 300.0f);
  EXPECT_GT(car->m_ForcedSteerTime, 0.0f);
  // The player's own quad hit by another is not pushed that way.
  other->m_ForcedSteerTime = 0.0f;
  // Velocities and steering stay as they were, with a difference of 0.6, so only who was hit has
  // changed.
  car->OnHitByRacer(other, 0, &point, 300.0f);
  EXPECT_EQ(other->m_ForcedSteerTime, 0.0f);
}

TEST_F(RaceCarNitroTest, LevelActionSwitchesAnAcceleratorThatDrawsItselfEachFrame) {
  const std::string level =
      "!ref(s, s)\n"
      "object(\"CarAccelerator\", \"Zone\") {\n  position([5000, 0, 5000])\n}\n"
      "object(\"act_StartStop\", \"Stop\") {\n  int(\"cType\", 2)\n  ref(\"cTarget\", \"Zone\")\n}\n"
      "object(\"act_StartStop\", \"Twice\") {\n  int(\"cType\", 3)\n  ref(\"cTarget\", \"Zone\")\n"
      "  ref(\"aTargets\", \"Zone\")\n}\n"
      "object(\"act_StartStop\", \"Start\") {\n  int(\"cType\", 1)\n  ref(\"aTargets\", \"Zone\")\n}\n";
  ASSERT_NE(BootRace(0, FlatTerrain(10000.0f) + Spawners(2) + level), nullptr);
  CarAccelerator* zone = nullptr;
  act_StartStop* stop = nullptr;
  act_StartStop* twice = nullptr;
  act_StartStop* start = nullptr;
  for (IGSObject* object : Module()->GetObjects()) {
    const std::string name = object->GetName();
    if (!zone) zone = dynamic_cast<CarAccelerator*>(object);
    if (name == "Stop") stop = dynamic_cast<act_StartStop*>(object);
    if (name == "Twice") twice = dynamic_cast<act_StartStop*>(object);
    if (name == "Start") start = dynamic_cast<act_StartStop*>(object);
  }
  ASSERT_TRUE(zone && stop && twice && start);
  // Checks that the level's reference was resolved to the zone, seen through the interface the
  // action calls.
  ASSERT_EQ(stop->cTarget, static_cast<iact_StartStop*>(zone));
  stop->Invoke();
  Frames(1);
  EXPECT_FALSE(zone->m_Enabled);
  // Named twice, a toggle cancels out.
  twice->Invoke();
  Frames(1);
  EXPECT_FALSE(zone->m_Enabled);
  start->Invoke();
  Frames(1);
  EXPECT_TRUE(zone->m_Enabled);

  // Three blue circles around the zone, drawn anew each frame.
  const auto count = [](const vec4& colour) {
    size_t n = 0;
    for (const auto& line : engine::DebugDraw().GetLines()) n += line.color == colour ? 1 : 0;
    return n;
  };
  const size_t blue = count(vec4(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_GT(blue, 0u);
  // Circles with equal numbers of segments give a multiple of three. The same count five frames
  // later shows that old lines do not pile up.
  EXPECT_EQ(blue % 3, 0u);
  Frames(5);
  EXPECT_EQ(count(vec4(0.0f, 0.0f, 1.0f, 1.0f)), blue);
  // The cars draw their wheel forces in red as well; the magnet's circles
  // come on top of those.
  const size_t wheelForces = count(vec4(1.0f, 0.0f, 0.0f, 1.0f));
  zone->m_CarAcceleratorType = ECarAcceleratorType::MAGNET;
  Frames(1);
  EXPECT_EQ(count(vec4(1.0f, 0.0f, 0.0f, 1.0f)), blue + wheelForces);
  EXPECT_EQ(count(vec4(0.0f, 0.0f, 1.0f, 1.0f)), 0u);
}

}  // namespace
}  // namespace kelvo_test
