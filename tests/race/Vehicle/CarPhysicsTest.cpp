// The car's physics step as the game runs it: the game booted by class name,
// a level placing a car that simulates itself on the vehicle stand-in, the
// shipped curve file, frames stepped; and the step's rules one by one on a
// recording binding that answers what the test scripts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/crash_log.h"
#include "race/Vehicle/Car.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/CurveManager.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/Game/KelvoGameFixture.h"
#include "tests/support/RecordingOdePhysicsBind.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace car_physics_test {

// A car that runs its own physics, as the race car does, and counts the
// dead-car hook.
class CarPhysicsTestCar : public Car {
 public:
  // Registers the class under its own name with Car as its base; the fixture's cast of "Quad"
  // succeeds only when the level has created this class and not a plain Car.
  static CRTTIGameScript<CarPhysicsTestCar> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Answers from a flag, so a test can turn one and the same car from self-simulating to plain
  // after the level has created it.
  bool SimulatesPhysics() override { return simulates; }
  void OnDeadPhysics() override { ++deadHooks; }
  // The set-up a derived car does from its parameters: the engine's range
  // (the gearbox reads its ratios from it) and power, light wheels, and how
  // much of the ground's push-back the engine feels.
  void CreatePhysics() override {
    // The base call comes first because it sets up the drivetrain that the setters below adjust.
    Car::CreatePhysics();
    SetEngineMaxRPM(GetMaxRpmSetting());
    if (GetEngine()) GetEngine()->SetPower(1000.0f);
    SetWheelsMassPart1(0.5f);
    SetWheelsMassPart2(0.5f);
    m_fEngineLoadScale = loadScale;
  }

  using Car::ApplyRollingResistance;
  using Car::ApplyWaterDrag;
  using Car::FeedWheelForcesBack;

  bool simulates = true;
  // Copied into the car by CreatePhysics, so a change made after that call has no effect until it
  // runs again.
  float loadScale = 0.05f;
  int deadHooks = 0;
};
CRTTIGameScript<CarPhysicsTestCar> CarPhysicsTestCar::s_RTTI("CarPhysicsTestCar", 0x2FA81, &NoRTTIFields,
                                                             &Car::s_RTTI);

namespace {

constexpr const char* kDriveYard = ZX_TEST_DATA_DIR "/levels/car_drive_yard.lvl";

class CarPhysicsTest : public kelvo_test::KelvoGameFixture {
 protected:
  // Order matters: static curve state is cleared, the data source and script module are
  // registered, and only then is the game created by class name and the level loaded. A failing
  // ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    KelvoGameFixture::SetUp();
    CurveManager::ResetForTests();
    Car::ResetSlipCurveTables();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(booted, nullptr);
    ASSERT_EQ(booted->Initialize("--wd -frames 2", 1, nullptr, 0, 0), 0);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    engine::FrameLoop().SetStep(1.0 / 60.0);
    // Named before any test calls CreatePhysics, since that is where the car looks its curves up.
    CurveManager::SetCurveFileName("Data\\curve_offroad.dat");
    yard = engine::LoadLevel("Level", kDriveYard);
    ASSERT_NE(yard, nullptr);
    car = dynamic_cast<CarPhysicsTestCar*>(yard->GetObjectByName("Quad"));
    ASSERT_NE(car, nullptr);
  }
  void TearDown() override {
    fs::crashlog::set_sink(nullptr);
    // The level is unloaded while the script module that supplied its object classes is still
    // initialised. The null check covers a SetUp that failed before the level was loaded.
    if (yard) engine::UnloadLevel(yard);
    SgController::GetInstance().SetSaveManager(nullptr);
    UninitializeGameScript();
    Car::ResetSlipCurveTables();
    CurveManager::ResetForTests();
    KelvoGameFixture::TearDown();
  }
  void RunSeconds(double seconds) { engine::FrameLoop().RunSeconds(seconds, booted); }
  // Projects the chassis velocity (body 0) on its forward axis. The result is signed: moving at 50
  // against the heading gives -50, and a purely sideways slide gives 0.
  float ForwardSpeed() const {
    IOdePhysicsBind* bind = car->OdePhysicsBind();
    return Dot(bind->GetBodyLinearVelocity(0), bind->GetBodyForwardAxis(0));
  }
  // Steps one physics step at a time (a frame of 0.02 s) until `done`.
  template <typename Done>
  int StepUntil(Done done, int limit) {
    // The 0.02 s step stays set after the call, so a later RunSeconds in the same test uses it
    // instead of 1/60 s.
    engine::FrameLoop().SetStep(0.02);
    for (int step = 1; step <= limit; ++step) {
      engine::FrameLoop().RunFrames(1, booted);
      // The condition is tested after a frame, so the smallest result is 1; callers can therefore
      // treat any value above 0 as success and -1 as running out of steps.
      if (done()) return step;
    }
    return -1;
  }

  IGame* booted = nullptr;
  ILevel* yard = nullptr;
  // Belongs to the level: the pointer is dead once the level is unloaded.
  CarPhysicsTestCar* car = nullptr;
};

TEST_F(CarPhysicsTest, ACarAtRestStandsOnFourWheelsLocksItsJointsAndFreesThemWhenAnAxleLifts) {
  car->CreatePhysics();
  // Parked in neutral: a car standing in neutral brakes itself.
  car->GetGearbox()->SetManual();
  // Manual mode is chosen before the gear, so that neutral holds for the whole two seconds.
  car->GetGearbox()->SetGearDirect(0);
  RunSeconds(2.0);
  EXPECT_EQ(car->m_iWheelsTouching, 4);
  EXPECT_LT(car->GetChassisSpeed(), 5.0f);
  EXPECT_FLOAT_EQ(car->m_fJointLock, 1.0f);
  IOdePhysicsBind* bind = car->OdePhysicsBind();
  const std::vector<float> locked = bind->GetVehicleValue("SetJointParamValue 0 " + std::to_string(car->m_ahWheelJoint[2]));
  // Fatal, because indexing an empty result on the next line would be undefined.
  ASSERT_EQ(locked.size(), 1u);
  EXPECT_FLOAT_EQ(locked[0], 2000.0f);

  // From free, the lock ramps to full in 0.3 s of physics time.
  car->ReleaseWheelJoints();
  // Measured in physics time and not in frames, because the ramp is a duration: 0.3 s is 15 steps
  // of 0.02 s, well inside the limit of 100.
  const double start = engine::PhysicsWorld().GetPhysicsTime();
  ASSERT_GT(StepUntil([&] { return car->m_fJointLock >= 1.0f; }, 100), 0);
  // The tolerance is one 0.02 s step plus a little, as the end of the ramp can be noticed only at
  // a step boundary.
  EXPECT_NEAR(engine::PhysicsWorld().GetPhysicsTime() - start, 0.3, 0.021);

  // The rear axle leaves the ground: the lock goes in the step it is seen.
  ASSERT_TRUE(bind->SetWheelState(2, 1));
  // State 1 is the same value the car itself sends for the partner of a fully damaged wheel.
  ASSERT_TRUE(bind->SetWheelState(3, 1));
  // Waits on wheel 2 alone; the checks that follow run in that same step, so wheel 3 and the lock
  // must have changed no later than wheel 2 did.
  const int lifted = StepUntil([&] { return !car->GetWheel(2)->IsGrounded(); }, 100);
  ASSERT_GT(lifted, 0);
  EXPECT_FALSE(car->GetWheel(3)->IsGrounded());
  EXPECT_TRUE(car->GetWheel(0)->IsGrounded());
  EXPECT_FLOAT_EQ(car->m_fJointLock, 0.0f);
  // Joint 0 is at the front, where the wheel is still grounded: lifting the rear axle changes the
  // limit there too.
  EXPECT_EQ(bind->GetVehicleValue("SetJointParamLimitA 0 " + std::to_string(car->m_ahWheelJoint[0])),
            std::vector<float>{10.0f});
}

TEST_F(CarPhysicsTest, ACarThatSimulatesItselfDrivesOffOnTheThrottleAndStopsOnTheBrake) {
  car->CreatePhysics();
  RunSeconds(1.0);
  // In first gear the idling engine already rolls the car along.
  const float creeping = ForwardSpeed();
  // Taken before the throttle is pressed. The later checks compare against these two values, since
  // the idling engine already moves the car and turns over by itself.
  const float idleRpm = car->GetEngine()->GetRPM();

  car->Accelerate(1.0f, true);
  RunSeconds(3.0);
  EXPECT_GT(ForwardSpeed(), creeping + 80.0f) << "the throttle drives the car on";
  EXPECT_GT(car->GetWorldPosition().z, 500.0f);
  EXPECT_GT(car->GetEngine()->GetRPM(), idleRpm + 300.0f) << "the throttle revs the engine up";
  EXPECT_GT(car->GetGear(), 0);
  EXPECT_EQ(car->m_iWheelsTouching, 4);

  // Braking also sets the throttle request to zero, so the full throttle from above does not work
  // against the brake.
  car->Brake(1.0f, true);
  // The absolute value lets a slight backward roll count as stopped. 500 steps of 0.02 s make the
  // ten seconds.
  const int stopped = StepUntil([&] { return std::fabs(ForwardSpeed()) < 20.0f; }, 500);
  EXPECT_GT(stopped, 0) << "the brake stops the car within ten seconds";
}

TEST_F(CarPhysicsTest, APlainCarOnlyFollowsItsContactsAndHeadings) {
  car->simulates = false;
  car->CreatePhysics();
  // Read after CreatePhysics, when the engine exists. The check below is that the pedal keeps this
  // value, whatever it is, not that it is zero.
  const float pedal = car->GetEngine()->GetPedal();
  car->Accelerate(1.0f, true);
  RunSeconds(1.0);
  EXPECT_EQ(car->m_iWheelsTouching, 4);
  EXPECT_FLOAT_EQ(car->GetEngine()->GetPedal(), pedal) << "no throttle reaches the engine";
  EXPECT_FLOAT_EQ(car->GetWheel(0)->GetAngularVelocity(), 0.0f);
  // Both vectors have unit length, so a dot product of 1 means the heading still follows the car
  // although nothing drives the wheel.
  EXPECT_NEAR(Dot(car->GetWheel(2)->m_vHeading, car->GetForwardVector()), 1.0f, 1e-4f);
  EXPECT_NEAR(ForwardSpeed(), 0.0f, 5.0f);
}

TEST_F(CarPhysicsTest, ArcadeHandlingLoadsTheNormalSlipCurvesFirstThenReplacesOnlyTarmac) {
  // Must be set before CreatePhysics, which picks the curves by this flag.
  car->m_bArcadeHandling = true;
  car->CreatePhysics();
  CurveManager* curves = CurveManager::Get();
  for (int s = 0; s < 13; ++s) {
    // Covers surfaces 0 to 12. The three tarmac numbers are expected to hold arcade curves, while
    // the other ten keep the loose ones loaded first.
    const bool tarmac = s == 1 || s == 7 || s == 10;
    SCOPED_TRACE(s);
    EXPECT_EQ(g_apSlipLatCurves[s], curves->GetCurve(tarmac ? "tarmac_slip_ratio_lat_arcade" : "loose_slip_ratio_lat"));
    EXPECT_EQ(g_apSlipLongCurves[s], curves->GetCurve(tarmac ? "tarmac_slip_ratio_long_arcade" : "loose_slip_ratio_long"));
  }
  EXPECT_EQ(car->m_pCurveSlipLatByLongTarmac, curves->GetCurve("tarmac_slip_ratio_lat_by_long_modifier_arcade"));
  // This name has no arcade suffix: the slip-by-speed curve stays the normal one in arcade
  // handling, unlike the modifier checked above it.
  EXPECT_EQ(car->m_pCurveSlipBySpeedTarmac, curves->GetCurve("tarmac_slip_by_speed_modifier"));
  RunSeconds(0.5);
  EXPECT_EQ(car->m_iWheelsTouching, 4) << "the loose ground under the wheels has its curves";
}

// The step's rules on a binding that simulates nothing: the car's wheels are
// the real ones, their bodies and contacts what the test says.
class CarStepRulesTest : public CarPhysicsTest {
 protected:
  void SetUp() override {
    CarPhysicsTest::SetUp();
    car->Init();
    auto owned = std::make_unique<RecordingOdePhysicsBind>();
    // The raw pointer is kept before ownership moves to the car. It stays usable as long as the
    // car holds this binding.
    bind = owned.get();
    bind->vehicle = true;
    // Body 0 is the chassis and bodies 1 to 4 are the wheels, so wheel i is body i + 1 throughout
    // these tests.
    bind->bodies.resize(5);
    for (int i = 0; i < 4; ++i) bind->wheels[i].contactPoint = vec3(1, 0, 1), bind->wheels[i].contactNormal = vec3(0, 1, 0);
    car->SetOdePhysicsBind(std::move(owned));
    // Called by hand after the swap, so the car takes up its physics on the new binding.
    car->OnPhysicsCreated();
    for (int i = 0; i < 4; ++i) {
      Wheel* wheel = car->GetWheel(i);
      // Grounded state, heading and normal are written directly because the binding simulates
      // nothing. With heading +z and normal +y, forces along the rolling direction show up purely
      // in z.
      wheel->SetGrounded(true);
      wheel->m_vHeading = vec3(0, 0, 1);
      wheel->m_vContactNormal = vec3(0, 1, 0);
    }
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(bind->log.begin(), bind->log.end(), line)); }
  // rfind with position 0 can match at the start of the line only, which makes it a starts-with
  // test.
  int CountStarting(const std::string& prefix) const {
    return static_cast<int>(std::count_if(bind->log.begin(), bind->log.end(),
                                          [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
  // The forces the binding was handed for one body, read back from its log.
  std::vector<vec3> Forces(int body) const {
    std::vector<vec3> out;
    // The bracket after the number ends the match, so body 1 would not pick up a line for body 10.
    const std::string prefix = "AddBodyForce " + std::to_string(body) + " [";
    for (const std::string& line : bind->log) {
      if (line.rfind(prefix, 0) != 0) continue;
      vec3 f;
      // A line that does not yield three numbers is left out; the count check in ExpectForces then
      // reports it as missing.
      if (std::sscanf(line.c_str() + prefix.size(), "%f %f %f", &f.x, &f.y, &f.z) == 3) out.push_back(f);
    }
    return out;
  }
  void ExpectForces(int body, const vec3& expected, size_t count) const {
    const std::vector<vec3> forces = Forces(body);
    // A failed ASSERT leaves this helper only, so the calling test carries on with its next case.
    ASSERT_EQ(forces.size(), count);
    for (const vec3& f : forces) EXPECT_NEAR((f - expected).Length(), 0.0f, 0.01f) << f.x << " " << f.y << " " << f.z;
  }
  RecordingOdePhysicsBind* bind = nullptr;
};

TEST_F(CarStepRulesTest, APlainCarAppliesNoForceAndADeadCarRunsItsHookOnce) {
  car->simulates = false;
  car->Accelerate(1.0f, true);
  car->OnODEPreStep(0.02f);
  EXPECT_EQ(CountStarting("AddBodyForce"), 0);
  EXPECT_EQ(car->m_iWheelsTouching, 4);

  car->simulates = true;
  car->Die();
  // Three steps show that the hook fires on the first dead step and stays quiet afterwards.
  for (int i = 0; i < 3; ++i) car->OnODEPreStep(0.02f);
  EXPECT_EQ(car->deadHooks, 1);
  // The log has not been cleared since the start, so this covers both the plain half and the dead
  // half.
  EXPECT_EQ(CountStarting("AddBodyForce"), 0);
}

TEST_F(CarStepRulesTest, AWheelAtFullDamageBreaksItsAxlePartnerOnceAndTakesTheBrokenMesh) {
  Wheel* wheel = car->GetWheel(2);
  wheel->TakeDamage(100.0f, 0, nullptr, wheel->GetWorldPosition() + vec3(1000, 0, 0), vec3(), -1);
  ASSERT_GE(wheel->GetDamage(), 100.0f);
  for (int i = 0; i < 3; ++i) car->OnODEPreStep(0.02f);
  // Wheels 2 and 3 share the rear axle. The log writes the state 1 as a vector, hence the two
  // zeros.
  EXPECT_EQ(Count("SetWheelState 3 [1.00 0.00 0.00]"), 1);
  // A total of one means that wheel 2 gets no state call of its own and that the later steps
  // repeat nothing.
  EXPECT_EQ(CountStarting("SetWheelState"), 1);
  EXPECT_STREQ(wheel->GetMeshName(), "sun_face.msh");
  EXPECT_TRUE(car->m_abWheelBroken[2]);
  EXPECT_FALSE(car->m_abWheelBroken[3]);
}

TEST_F(CarStepRulesTest, RollingResistanceHoldsItsBaseBelowTheThresholdAndGrowsWithTheSurface) {
  struct Case {
    float speed;
    int surface;
    vec3 force;
  };
  // At 1000 the base of 10000 applies alone. At 2100 surface 2 adds 1000 while surface 0 adds
  // nothing, and reversing turns the sign, so the force opposes the motion.
  const Case cases[] = {
      {1000.0f, 2, vec3(0, 0, -10000)},
      {2100.0f, 2, vec3(0, 0, -11000)},
      {2100.0f, 0, vec3(0, 0, -10000)},
      {-1000.0f, 3, vec3(0, 0, 10000)},
  };
  car->GetGearbox()->SetGearDirect(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.speed) + " on " + std::to_string(c.surface));
    bind->log.clear();
    for (int i = 0; i < 4; ++i) {
      bind->bodies[i + 1].velocity = vec3(0, 0, c.speed);
      car->GetWheel(i)->m_iSurface = c.surface;
    }
    car->ApplyRollingResistance();
    // Four equal forces, one for each wheel, all handed to the chassis.
    ExpectForces(0, c.force, 4);
  }
  car->GetGearbox()->SetGearDirect(0);
  bind->log.clear();
  car->ApplyRollingResistance();
  ExpectForces(0, vec3(0, 0, 15000), 4);  // neutral rolls harder; the last case went backwards
}

TEST_F(CarStepRulesTest, WaterDragGrowsWithTheSquaresOfDepthAndSpeed) {
  yard->SetWaterLevel(50.0f);
  const float radius = car->GetWheel(0)->GetRadius();
  // Row 3 holds the position. Wheel 2 (body 3) has its underside at height 0 and the others at 10,
  // so water at 50 covers them by 50 and 40.
  for (int i = 1; i <= 4; ++i) bind->bodies[i].transform.SetRow(3, vec3(0, radius + (i == 3 ? 0.0f : 10.0f), 0));
  car->SetWaterDragScale(1.0f);
  car->ApplyWaterDrag(vec3(0, 0, 1), 1000.0f);
  EXPECT_TRUE(car->IsInWater());
  // 50 squared times 1000 squared is 2,500,000,000, and the expected force is a ten-thousandth of
  // that. A depth of 40 would give 160000, so the lowest wheel counts. Drag arrives as one force,
  // not one per wheel.
  ExpectForces(0, vec3(0, 0, -250000), 1);

  yard->SetWaterLevel(-1.0f);
  bind->log.clear();
  car->ApplyWaterDrag(vec3(0, 0, 1), 1000.0f);
  EXPECT_EQ(CountStarting("AddBodyForce"), 0) << "-1: the level has no water";
}

TEST_F(CarStepRulesTest, TheTyreForceGoesToTheWheelBodyAsTheAverageTimes300OverTheStep) {
  for (int i = 0; i < 4; ++i) car->AccumulateWheelForce(i, vec3(2, 0, 0));
  // Worked through: the average of (2, 0, 0) is (1, 0, 0), times 300 is 300, and divided by the
  // 0.02 s step is 15000.
  car->FeedWheelForcesBack(false);
  // Half of (2, 0, 0): across the heading, so no drive share takes from it.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Count("AddBodyForce " + std::to_string(i) + " [15000.00 0.00 0.00]"), 1) << i;
  car->m_bApplyForces = false;
  bind->log.clear();
  car->FeedWheelForcesBack(false);
  EXPECT_EQ(CountStarting("AddBodyForce"), 0);
}

TEST_F(CarStepRulesTest, SteeringMovesTowardItsTargetAndNeverPastIt) {
  car->SetSteerInput(1.0f);
  float previous = car->m_fSteer;
  // The steps run from tiny to far longer than needed: a 2 s step would carry the steering past 1
  // if the move were not limited to the distance left.
  for (float dt : {0.02f, 0.02f, 0.05f, 0.5f, 2.0f, 0.02f}) {
    vec3 out;
    car->SteerStep(out, dt, vec3(0, 0, 1), vec3(1, 0, 0));
    EXPECT_GE(car->m_fSteer, previous) << dt;
    EXPECT_LE(car->m_fSteer, 1.0f) << dt;
    previous = car->m_fSteer;
  }
  EXPECT_FLOAT_EQ(car->m_fSteer, 1.0f);
  EXPECT_FLOAT_EQ(car->m_fSteerOutput, 1.0f);
  car->SetSteerInput(-0.5f);
  vec3 out;
  // One huge step in the other direction must land exactly on the target, from 1 through zero to
  // -0.5.
  car->SteerStep(out, 10.0f, vec3(0, 0, 1), vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(car->m_fSteer, -0.5f);
}

// Surface numbers are grouped as they stand, whatever scheme filled them in:
// the race car keeps its own terrain codes in the wheel's surface field.
TEST_F(CarStepRulesTest, TarmacIsSurfaceOneSevenAndTenAndTheYawLimitFollowsIt) {
  // -1 and 13 lie just outside the thirteen surfaces and must not count as tarmac.
  for (int s = -1; s <= 13; ++s) EXPECT_EQ(Car::IsTarmacGroup(s), s == 1 || s == 7 || s == 10) << s;
  bind->bodies[0].angularVelocity = vec3(0, 2, 0);
  for (int surface : {7, 2}) {
    car->GetWheel(0)->m_iSurface = surface;
    // Wheel 1 stays on a loose surface in both rounds, so tarmac under wheel 0 alone is enough to
    // bring the limit in.
    car->GetWheel(1)->m_iSurface = 3;
    // -1 marks that no yaw check has been taken; a changed value is how the test sees that the
    // limiter ran.
    car->m_fYawCheckTime = -1.0f;
    car->LimitYawAcceleration();
    EXPECT_EQ(car->m_fYawCheckTime != -1.0f, surface == 7) << surface;
  }
}

TEST_F(CarStepRulesTest, RearDriveGivesTheFrontWheelsNoTorque) {
  // A split of 0 sends the whole drive to the rear axle, and 1 sends it to the front.
  car->SetDriveSplit(0.0f);
  car->SetEngineMaxRPM(7500.0f);
  Gearbox* gearbox = car->GetGearbox();
  // Gear, ratio, shift progress and engine speed are given directly, as no frames run here to
  // bring them about.
  gearbox->SetGearDirect(1);
  gearbox->SetEffectiveRatio(3.0f);
  gearbox->SetShiftProgress(1.0f);
  car->GetEngine()->SetAngularSpeed(400.0f);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(car->GetWheelDriveShare(i), i < 2 ? 0.0f : 1.0f) << i;
  car->UpdateDrivetrain(0.02f);
  EXPECT_FLOAT_EQ(car->GetWheel(0)->GetAngularVelocity(), 0.0f);
  EXPECT_FLOAT_EQ(car->GetWheel(1)->GetAngularVelocity(), 0.0f);
  EXPECT_GT(car->GetWheel(2)->GetAngularVelocity(), 0.0f);

  car->SetDriveSplit(0.5f);
  car->HandbrakeOn();
  EXPECT_FLOAT_EQ(car->GetWheelDriveShare(2), 0.0f) << "the handbrake takes the rear wheels off the drive";
  // With the rear released, the front wheels carry a full share even at an even split.
  EXPECT_FLOAT_EQ(car->GetWheelDriveShare(0), 1.0f);
}

}  // namespace
}  // namespace car_physics_test
