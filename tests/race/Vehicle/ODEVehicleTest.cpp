// The rigid-body vehicle as the race game runs it: the game booted by class
// name, a yard level loaded, the vehicle's physics created from its
// description, frames stepped. The car settles on its four wheels, rolls,
// loses a wheel and gets it back, and runs the same every time.

#include "race/Vehicle/ODEVehicle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_vehicle.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/Game/KelvoGameFixture.h"
#include "tests/support/RecordingOdePhysicsBind.h"

// Boots the game with its script library, loads a yard level and drives vehicles in it through the
// physics binding. Frames run at 1/60 s and physics at 0.02 s, so some frames pass without a
// physics step. A vehicle has no bodies until CreatePhysics reads the description named in its
// field, so tests call it before they ask the binding about wheels. Expected sizes and masses
// mostly come from the same description, read apart from the car. LoadYard replaces the level and
// the quad, after which pointers from the earlier level no longer hold.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {

// A vehicle that counts the engine's calls and can drive its rear wheels.
class VehicleTestCar : public ODEVehicle {
 public:
  static CRTTIGameScript<VehicleTestCar> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnPhysicsCreated() override { ++created; }
  // Runs ahead of each physics step and adds the torque anew each time, so the drive lasts as long
  // as rearTorque is not zero. Wheels 2 and 3 are the rear pair.
  void OnODEPreStep(float step) override {
    ++preSteps;
    lastStep = step;
    if (rearTorque != 0.0f) {
      OdePhysicsBind()->AddWheelTorque(2, rearTorque);
      OdePhysicsBind()->AddWheelTorque(3, rearTorque);
    }
  }
  void OnODEPostUpdate() override { ++postUpdates; }
  int created = 0;
  int preSteps = 0;
  int postUpdates = 0;
  float lastStep = 0.0f;
  float rearTorque = 0.0f;
};
// Registers the class under the name by which a level can create it and ties it to its base, so
// the yard's Quad comes out as this type.
CRTTIGameScript<VehicleTestCar> VehicleTestCar::s_RTTI("VehicleTestCar", 0x2FA6E, &NoRTTIFields, &ODEVehicle::s_RTTI);

namespace {

constexpr const char* kVehicleYard = ZX_TEST_DATA_DIR "/levels/vehicle_yard.lvl";

class ODEVehicleTest : public KelvoGameFixture {
 protected:
  // The order matters: the data folder and the script library must be there before the game
  // starts, and the game before the level, whose objects are made from the script's classes.
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(booted, nullptr);
    ASSERT_EQ(booted->Initialize("--wd -frames 2", 1, nullptr, 0, 0), 0);
    // Saving and loading go through this manager, which TearDown takes away again.
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    // Read into a struct of its own, so that tests compare the running car with the file's numbers
    // and not with copies of them.
    ASSERT_TRUE(engine::LoadVehicleDescription("Car.phx", car));
    // An ASSERT inside a helper leaves just that helper; this wrapper makes SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(LoadYard());
  }
  void TearDown() override {
    // The level goes before the script library, since its objects use classes from there. It can
    // be null when SetUp stopped early.
    if (yard) engine::UnloadLevel(yard);
    SgController::GetInstance().SetSaveManager(nullptr);
    UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  void LoadYard() {
    if (yard) engine::UnloadLevel(yard);
    // Set again on each load, so a test that loads twice runs both parts with the same frame step.
    engine::FrameLoop().SetStep(1.0 / 60.0);
    yard = engine::LoadLevel("Level", kVehicleYard);
    ASSERT_NE(yard, nullptr);
    // Gives null both when the object is missing and when it is of another class, so one check
    // covers the two.
    quad = dynamic_cast<VehicleTestCar*>(yard->GetObjectByName("Quad"));
    ASSERT_NE(quad, nullptr);
  }
  void RunSeconds(double seconds) { engine::FrameLoop().RunSeconds(seconds, booted); }
  // Looked up through the quad each time, so it follows the car that LoadYard last found.
  IOdePhysicsBind* Bind() const { return quad->OdePhysicsBind(); }
  // How far wheel i's hub sits above where the description hangs it (along
  // the car's up): how far its spring is pressed in.
  float HubRise(int i) const {
    // The description gives the hub in the car's own space, so the point is moved into the world
    // with the car before it is compared.
    const vec3 rest = quad->PointLocalToWorld(car.wheels[static_cast<size_t>(i)].hub);
    // Measured along the car's up and not the world's, so a leaning car still gives its spring
    // travel. A positive value means the spring is pressed in.
    return Dot(Bind()->GetBodyPosition(Bind()->GetWheelBody(i)) - rest, quad->GetUpVector());
  }
  float Load(int i, vec3 start = vec3()) const {
    // The call overwrites start when the wheel has a joint and leaves it alone otherwise. It is a
    // copy, so the caller's vector does not change.
    Bind()->GetWheelSuspensionForce(i, start, 0);
    // Takes the part of the force along the ground's normal. A wheel off the ground has a zero
    // normal, so the result is 0 whatever start held.
    return Dot(start, Bind()->GetWheelContactNormal(i));
  }
  float QuarterWeight() const {
    float mass = 0.0f;
    // Adds up every body, wheels and rider too, from the binding as it is now, so the result
    // follows a later SetMass.
    for (int body = 0; body < Bind()->GetBodyCount(); ++body) mass += Bind()->GetBodyMass(body);
    return mass * engine::PhysicsWorld().GetGravity() * 0.25f;
  }
  // Standing on four wheels, each carrying its quarter of the car.
  void ExpectStandingOnFourWheels() const {
    const float quarter = QuarterWeight();
    for (int i = 0; i < IOdePhysicsBind::kVehicleWheelCount; ++i) {
      SCOPED_TRACE("wheel " + std::to_string(i));
      // A zero contact point stands for a wheel that touches nothing.
      EXPECT_NE(Bind()->GetWheelContactPoint(i), vec3());
      EXPECT_NEAR(Bind()->GetWheelContactNormal(i).y, 1.0f, 1e-3f);
      // The suspension carries the chassis and the rider but not the wheels' own weight, and the
      // quarter counts all of them, so the margin has to be wide.
      EXPECT_NEAR(Load(i), quarter, 0.3f * quarter);
    }
  }
  // Place and motion of every body; orientations go through quaternions in
  // a save, so they come back to within rounding.
  void ExpectBodies(const std::vector<mtx43>& frames, const std::vector<vec3>& speeds) const {
    // Stops on a different body count, because the loop below indexes the saved lists by body.
    ASSERT_EQ(static_cast<size_t>(Bind()->GetBodyCount()), frames.size());
    for (int body = 0; body < Bind()->GetBodyCount(); ++body) {
      SCOPED_TRACE("body " + std::to_string(body));
      const mtx43 t = Bind()->GetBodyTransform(body);
      for (int row = 0; row < 3; ++row) EXPECT_NEAR((t.GetRow(row) - frames[body].GetRow(row)).Length(), 0.0f, 1e-6f);
      // Row 3 is the position. It does not pass through a quaternion, so it must match exactly, as
      // the speeds must.
      EXPECT_EQ(t.GetRow(3), frames[body].GetRow(3));
      // The list holds two entries per body, the linear speed at 2 x body and the angular speed
      // after it: body 3 uses entries 6 and 7.
      EXPECT_EQ(Bind()->GetBodyVelocity(body), speeds[body * 2]);
      EXPECT_EQ(Bind()->GetBodyAngularVelocity(body), speeds[body * 2 + 1]);
    }
  }
  // Writes each float as its bits in hex, so two runs match only if every value is the same to the
  // last bit. Printing decimals could hide a small difference.
  std::string BodyState() const {
    std::ostringstream out;
    for (int body = 0; body < Bind()->GetBodyCount(); ++body) {
      const mtx43 t = Bind()->GetBodyTransform(body);
      const vec3 v = Bind()->GetBodyVelocity(body), w = Bind()->GetBodyAngularVelocity(body);
      const float values[] = {t.m[0][0], t.m[0][1], t.m[0][2], t.m[1][0], t.m[1][1], t.m[1][2], t.m[2][0],
                              t.m[2][1], t.m[2][2], t.m[3][0], t.m[3][1], t.m[3][2], v.x, v.y, v.z, w.x, w.y, w.z};
      for (float value : values) {
        uint32_t bits = 0;
        // Copying the bytes reads the bits without breaking the aliasing rules, as a pointer cast
        // would.
        std::memcpy(&bits, &value, sizeof(bits));
        out << std::hex << bits << ' ';
      }
      out << '\n';
    }
    return out.str();
  }

  IGame* booted = nullptr;
  ILevel* yard = nullptr;
  VehicleTestCar* quad = nullptr;
  SVehicleDescription car;
};

TEST_F(ODEVehicleTest, TheLevelNamesTheDescriptionAndCreatePhysicsUsesTheOneNamedThen) {
  EXPECT_STREQ(quad->m_sPhysicsScript.c_str(), "Car.phx");
  auto* plain = dynamic_cast<ODEVehicle*>(yard->GetObjectByName("Plain"));
  ASSERT_NE(plain, nullptr);
  EXPECT_STREQ(plain->m_sPhysicsScript.c_str(), "Data/Physics/Generic/ODEPhysicsVehicle.scr");
  // The binding may be there already, but without a vehicle in it.
  EXPECT_FALSE(quad->HasPhysicsBind() && Bind()->IsVehicle()) << "no physics until asked for";

  quad->CreatePhysics();
  EXPECT_EQ(quad->GetPhysicsType(), 6);
  EXPECT_STREQ(quad->GetPhysicsScript(), "Car.phx");
  EXPECT_EQ(quad->created, 1);
  ASSERT_TRUE(Bind()->IsVehicle());
  EXPECT_EQ(Bind()->GetBodyCount(), 6) << "chassis, four wheels, the rider last";
  // The rider is the last body, index 5, after the chassis at 0 and the four wheels. Without a
  // rider there are five bodies and no index 5.
  EXPECT_FLOAT_EQ(Bind()->GetBodyMass(5), car.riderMass);
  EXPECT_FLOAT_EQ(Bind()->GetBodyMass(Bind()->GetWheelBody(3)), car.wheels[3].mass);

  // Changing the field afterwards changes nothing until the physics is made again.
  quad->m_sPhysicsScript = ODEVehicle::kDefaultPhysicsScript;
  RunSeconds(0.1);
  EXPECT_EQ(Bind()->GetBodyCount(), 6);
  // A second call builds the vehicle again from the field's present value and reports it again
  // through OnPhysicsCreated.
  quad->CreatePhysics();
  EXPECT_EQ(Bind()->GetBodyCount(), 5) << "the generic vehicle has no rider";
  EXPECT_EQ(quad->created, 2);
}

TEST_F(ODEVehicleTest, ACarDroppedOnFlatGroundSettlesOnFourWheelsEachCarryingItsQuarter) {
  quad->CreatePhysics();
  RunSeconds(0.1);
  EXPECT_GT(quad->preSteps, 0);
  // Equal counts show that each step has one call before it and one after.
  EXPECT_EQ(quad->preSteps, quad->postUpdates);
  EXPECT_FLOAT_EQ(quad->lastStep, 0.02f);
  RunSeconds(2.9);
  // The two runs add up to 3.0 s, and 3.0 / 0.02 = 150.
  EXPECT_EQ(quad->preSteps, 150) << "one call per 0.02 s step";
  ExpectStandingOnFourWheels();
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(HubRise(i), 5.0f) << "the springs give under the car";
    // However hard the car lands, the hub must rest within the travel the description gives it.
    EXPECT_LE(std::fabs(HubRise(i)), car.suspensionTravel);
  }
  EXPECT_NEAR(quad->GetUpVector().y, 1.0f, 1e-3f);
  EXPECT_NEAR(Bind()->GetBodyVelocity(0).Length(), 0.0f, 1.0f);
}

TEST_F(ODEVehicleTest, ACarDroppedFromHighUpStopsItsWheelsAtTheEndOfTheirTravel) {
  quad->SetWorldPosition(vec3(0, 300, 0));
  quad->CreatePhysics();
  // From rest in the air to rest on the ground, the suspension (springs and
  // the stops at the end of their travel) carries exactly the sprung
  // weight's impulse: nothing else holds the chassis and the rider up.
  float deepest = 0.0f;
  double impulse = 0.0;
  uint64_t steps = engine::PhysicsWorld().GetStepCount();
  // Kept from before the first frame, so that the weight and the suspension are summed over the
  // same steps.
  const uint64_t first = steps;
  for (int frame = 0; frame < 240; ++frame) {
    // A frame of 1/60 s is shorter than a physics step of 0.02 s, so it holds at most one step,
    // and reading once after each frame misses none.
    engine::FrameLoop().RunFrames(1, booted);
    // A frame without a step still shows the last step's force, which would be counted twice.
    if (engine::PhysicsWorld().GetStepCount() == steps) continue;
    steps = engine::PhysicsWorld().GetStepCount();
    for (int i = 0; i < 4; ++i) {
      deepest = std::max(deepest, HubRise(i));
      vec3 force;
      Bind()->GetWheelSuspensionForce(i, force, 0);
      // Force times 0.02 s is one step's share; the double keeps the sum of many small parts exact
      // enough.
      impulse += static_cast<double>(force.y) * CPhysicsWorld::kStepSeconds;
    }
  }
  // Unstopped, the springs would give far more than the travel on landing.
  EXPECT_NEAR(deepest, car.suspensionTravel, 1.0f);
  ExpectStandingOnFourWheels();
  // The sprung weight is the chassis and the rider. The wheels stand on the ground themselves.
  const double sprung = Bind()->GetBodyMass(0) + Bind()->GetBodyMass(5);
  // Speed is zero at both ends, so the upward impulse must equal weight times the whole time, the
  // fall included.
  const double weight = sprung * engine::PhysicsWorld().GetGravity() * static_cast<double>(steps - first) *
                        CPhysicsWorld::kStepSeconds;
  EXPECT_NEAR(impulse, weight, 0.03 * weight);
}

TEST_F(ODEVehicleTest, APushedCarRollsOnItsWheelsAndDrivenRearWheelsPushItForward) {
  quad->CreatePhysics();
  RunSeconds(2.0);
  // Every body gets the speed but no spin, so the wheels have to pick up their turning from the
  // ground.
  Bind()->AddVelocityToAll(vec3(0, 0, 500));
  RunSeconds(1.0);
  // Speed along the car's own forward axis, so sideways drift would not count.
  const float speed = Dot(Bind()->GetBodyLinearVelocity(0), Bind()->GetBodyForwardAxis(0));
  EXPECT_GT(speed, 300.0f);
  EXPECT_GT(quad->GetWorldPosition().z, 300.0f);
  EXPECT_NEAR(quad->GetWorldPosition().x, 0.0f, 5.0f) << "straight ahead";
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("wheel " + std::to_string(i));
    // Rolling, not sliding: the hub's speed is the spin times the radius.
    EXPECT_NEAR(Bind()->GetWheelAngularVelocity(i) * car.wheels[static_cast<size_t>(i)].radius, speed, 0.1f * speed);
  }

  // The second half starts from a new level, so none of the push is left in the car when the
  // torque starts.
  LoadYard();
  quad->CreatePhysics();
  RunSeconds(2.0);
  // Set once here; the car adds it to both rear wheels before each step from now on.
  quad->rearTorque = 1.0e6f;
  RunSeconds(1.0);
  EXPECT_GT(Dot(Bind()->GetBodyLinearVelocity(0), Bind()->GetBodyForwardAxis(0)), 50.0f);
  EXPECT_GT(Bind()->GetWheelAngularVelocity(2), 0.0f);
  EXPECT_GT(quad->GetForwardVector().y, 0.0f) << "the chassis takes the drive torque back: the nose lifts";
}

TEST_F(ODEVehicleTest, ABrokenWheelRollsAwayAndComesBackToItsHub) {
  quad->CreatePhysics();
  RunSeconds(2.0);
  // State 1 takes the wheel off its joint and 0 puts it back.
  ASSERT_TRUE(Bind()->SetWheelState(0, 1));
  RunSeconds(1.5);
  EXPECT_EQ(Bind()->GetWheelState(0), 1);
  EXPECT_EQ(Bind()->GetWheelContactPoint(0), vec3()) << "a broken wheel carries nothing";
  // The start vector is not zero, so a result of 0 must come from the missing contact normal.
  EXPECT_EQ(Load(0, vec3(7, 7, 7)), 0.0f) << "no normal";
  vec3 kept(7, 7, 7);
  Bind()->GetWheelSuspensionForce(0, kept, 0);
  EXPECT_EQ(kept, vec3(7, 7, 7)) << "no joint, no force: the start value stays";
  // The corner without its wheel sank to the ground.
  const float leftFront = quad->PointLocalToWorld(vec3(60, 35, 100)).y;
  const float rightFront = quad->PointLocalToWorld(vec3(-60, 35, 100)).y;
  EXPECT_LT(leftFront, rightFront - 10.0f);

  ASSERT_TRUE(Bind()->SetWheelState(0, 0));
  // Checked before any frame runs, so the wheel must be moved to its hub by the call itself and
  // not drawn back by the spring.
  EXPECT_NEAR(std::fabs(HubRise(0)), 0.0f, 1e-3f) << "back on its hub at once";
  RunSeconds(3.0);
  ExpectStandingOnFourWheels();
  // Wheels run from 0 to 3 and the states are 0 and 1, so both calls are refused.
  EXPECT_FALSE(Bind()->SetWheelState(4, 1));
  EXPECT_FALSE(Bind()->SetWheelState(1, 2));
}

TEST_F(ODEVehicleTest, TheChassisMassAndItsCentreShiftDecideWhichWheelsCarryMore) {
  quad->CreatePhysics();
  ASSERT_TRUE(Bind()->SetMass(300.0f));
  EXPECT_FLOAT_EQ(Bind()->GetBodyMass(0), 300.0f) << "the binding's mass is the chassis's";
  EXPECT_FLOAT_EQ(Bind()->GetBodyMass(Bind()->GetWheelBody(0)), car.wheels[0].mass);
  RunSeconds(3.0);
  // The quarter is worked out from the new mass, so this shows that the loads follow it and stay
  // even.
  ExpectStandingOnFourWheels();

  // The centre of mass 20 cm towards the front: the front wheels take more.
  ASSERT_TRUE(Bind()->SetMass(250.0f, vec3(1, 1, 1), vec3(0, 0, 20)));
  EXPECT_EQ(Bind()->GetCentreShift(), vec3(0, 0, 20));
  RunSeconds(3.0);
  // Each front wheel is held against the rear wheel on its own side, so a lean to the left or
  // right does not decide the result.
  EXPECT_GT(Load(0), 1.3f * Load(2));
  EXPECT_GT(Load(1), 1.3f * Load(3));
  // The shift moves load between the axles and must not change the sum. The margin is 2 % of the
  // whole car's weight, four quarters.
  EXPECT_NEAR(Load(0) + Load(1) + Load(2) + Load(3), (250.0f + car.riderMass) * engine::PhysicsWorld().GetGravity(),
              0.02f * 4.0f * QuarterWeight()) << "all of the sprung weight, shared differently";
  EXPECT_FALSE(Bind()->EnableRagdoll({"Hook_Wheel_FL"})) << "a vehicle does not fall limp";

  // A wheel is broken just before the reset, so that the reset has something to undo besides the
  // motion.
  ASSERT_TRUE(Bind()->SetWheelState(2, 1));
  RunSeconds(0.5);
  Bind()->Reset();
  EXPECT_TRUE(Bind()->IsVehicle());
  EXPECT_EQ(Bind()->GetBodyCount(), 6);
  EXPECT_EQ(Bind()->GetWheelState(2), 0) << "a reset puts every wheel back on";
  EXPECT_EQ(Bind()->GetCentreShift(), vec3(0, 0, 20)) << "and keeps the mass as set";
  RunSeconds(3.0);
  for (int i = 0; i < 4; ++i) EXPECT_NE(Bind()->GetWheelContactPoint(i), vec3()) << i;
  // The front still carries more after settling again, so the shift works in the physics and is
  // not just remembered.
  EXPECT_GT(Load(1), 1.3f * Load(3));
}

TEST_F(ODEVehicleTest, TheSameDropGivesTheSameBitsTwice) {
  // The lambda reads quad when it runs, so the second call uses the car of the level loaded in
  // between.
  const auto scene = [this]() {
    quad->SetWorldPosition(vec3(0, 80, 0));
    quad->CreatePhysics();
    // Spin and sideways speed make the landing uneven, which brings more of the solver's
    // arithmetic into the comparison than a straight drop would.
    Bind()->SetBodyAngularVelocity(0, vec3(0.5f, 1.0f, 0.3f));
    Bind()->AddVelocityToAll(vec3(100, 0, 400));
    RunSeconds(2.0);
    return BodyState();
  };
  const std::string first = scene();
  // Two empty states would also be equal, so there must be something to compare.
  ASSERT_FALSE(first.empty());
  ASSERT_NO_FATAL_FAILURE(LoadYard());
  EXPECT_EQ(scene(), first);
}

TEST_F(ODEVehicleTest, AMovingCarWithABrokenWheelGoesOnAfterALoadIntoTheLevelLoadedAgain) {
  quad->CreatePhysics();
  RunSeconds(1.0);
  Bind()->AddVelocityToAll(vec3(0, 0, 300));
  ASSERT_TRUE(Bind()->SetWheelState(3, 1));
  // Just wheel 1 gets a changed value, so after the load it must have 0.3 while wheel 0 still has
  // the description's.
  ASSERT_TRUE(Bind()->SetWheelSuspensionERP(1, 0.3f));
  RunSeconds(0.5);
  quad->SetMarks(SaveMarks::kSaveable);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(dynamic_cast<Level*>(yard), "", &image, nullptr, L"", nullptr),
            SgResult::kOk);
  std::vector<mtx43> frames;
  std::vector<vec3> speeds;
  // No frame runs between the save and this copy, so both hold the same moment.
  for (int body = 0; body < Bind()->GetBodyCount(); ++body) {
    frames.push_back(Bind()->GetBodyTransform(body));
    // Linear speed first, then angular: ExpectBodies counts on this order.
    speeds.push_back(Bind()->GetBodyVelocity(body));
    speeds.push_back(Bind()->GetBodyAngularVelocity(body));
  }

  ASSERT_NO_FATAL_FAILURE(LoadYard());
  // The new level's car has no vehicle yet, so the load itself must build one before it can set
  // its bodies.
  EXPECT_FALSE(quad->HasPhysicsBind() && Bind()->IsVehicle());
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, dynamic_cast<Level*>(yard), false, false),
            SgResult::kOk);
  ASSERT_TRUE(Bind()->IsVehicle());
  ExpectBodies(frames, speeds);
  EXPECT_EQ(Bind()->GetWheelState(3), 1);
  EXPECT_FLOAT_EQ(Bind()->GetWheelSuspensionERP(1), 0.3f);
  EXPECT_FLOAT_EQ(Bind()->GetWheelSuspensionERP(0), car.suspensionErp);
  RunSeconds(1.0);
  // At 300 for half a second the car came about 150 far before the save, so 200 needs movement
  // after the load.
  EXPECT_GT(quad->GetWorldPosition().z, 200.0f) << "rolling on from where it was";
  EXPECT_EQ(Bind()->GetWheelContactPoint(3), vec3());
}

TEST_F(ODEVehicleTest, AVehicleSaveThatCannotBeBuiltAgainChangesNothing) {
  // The test writes its own description because it has to delete the file later on.
  WriteDataFile("Data/Physics/Vehicle/Gone.phx",
                "!chassis(f)\n!box(v3, v3)\n!wheel(v3, f, f)\nchassis(100.0)\nbox([-50, 30, -80], [50, 60, 80])\n"
                "wheel([60, 25, 60], 25.0, 10.0)\nwheel([-60, 25, 60], 25.0, 10.0)\n"
                "wheel([60, 25, -60], 25.0, 10.0)\nwheel([-60, 25, -60], 25.0, 10.0)\n");
  auto* trolley = dynamic_cast<VehicleTestCar*>(yard->GetObjectByName("Trolley"));
  ASSERT_NE(trolley, nullptr);
  trolley->m_sPhysicsScript = "Gone.phx";
  trolley->CreatePhysics();
  quad->CreatePhysics();
  RunSeconds(0.5);
  // Saving and loading one binding's state is done here on the concrete class.
  auto* saved = dynamic_cast<CPhysicsBind*>(trolley->OdePhysicsBind());
  auto* target = dynamic_cast<CPhysicsBind*>(Bind());
  ASSERT_TRUE(saved && target && saved->IsVehicle());
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  saved->SaveState(root.get());
  // The quad is the target of the loads that must fail; its place is kept to show that it did not
  // move.
  const vec3 before = target->GetBodyPosition(0);

  // Cut short: the last wheel's values are missing.
  std::unique_ptr<ISGChunk> cut(
      engine::savechunks::OpenRootChunk(root->GetSize() - 4, engine::savechunks::GetRootBytes(root.get())));
  // The data ends 4 bytes early, so the load must notice it and give up without leaving the car
  // half changed.
  EXPECT_FALSE(target->LoadState(cut.get()));
  // Whole, it loads while its description is there, and not once it is gone.
  const auto open = [&root]() {
    // Each load gets its own chunk over the same bytes, so each reads from the beginning.
    return std::unique_ptr<ISGChunk>(
        engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root.get())));
  };
  auto* plain = dynamic_cast<CPhysicsBind*>(dynamic_cast<ODEVehicle*>(yard->GetObjectByName("Plain"))->OdePhysicsBind());
  // Plain had no vehicle, so a good load builds the whole trolley in it, with its mass of 100 and
  // its place.
  ASSERT_TRUE(plain->LoadState(open().get()));
  EXPECT_FLOAT_EQ(plain->GetMass(), 100.0f);
  EXPECT_EQ(plain->GetBodyPosition(0), saved->GetBodyPosition(0));
  std::filesystem::remove(dir_ / "data" / "Data/Physics/Vehicle/Gone.phx");
  // Without this a description read earlier could still come from the cache although its file is
  // gone.
  ClearScriptCache();
  EXPECT_FALSE(target->LoadState(open().get()));
  // Six bodies and the car's own chassis mass show that the old vehicle is given up only once the
  // new one can be built.
  EXPECT_EQ(target->GetBodyCount(), 6) << "still the car it was";
  EXPECT_EQ(target->GetBodyPosition(0), before);
  EXPECT_FLOAT_EQ(target->GetMass(), car.chassisMass);
}

TEST_F(ODEVehicleTest, AMissingDescriptionLeavesTheObjectWithoutVehicleAndSaysSo) {
  fs::crashlog::Capture log;
  quad->m_sPhysicsScript = "Nowhere.phx";
  quad->CreatePhysics();
  // The log names the full path that was looked for, so a bare file name in the field is taken
  // from the vehicle folder.
  EXPECT_NE(log.text().find("Data/Physics/Vehicle/Nowhere.phx"), std::string::npos) << log.text();
  EXPECT_FALSE(Bind()->IsVehicle());
  // With no vehicle a wheel has no body, and -1 says so; 0 would be the chassis.
  EXPECT_EQ(Bind()->GetWheelBody(0), -1);
  // OnPhysicsCreated is not called when the build fails, so code there can count on a vehicle.
  EXPECT_EQ(quad->created, 0);
  // The level must go on stepping with an object that has no vehicle.
  RunSeconds(0.1);
}

TEST_F(ODEVehicleTest, SettingsWithoutPhysicsMeaningAreKeptAsGiven) {
  quad->CreatePhysics();
  IOdePhysicsBind* bind = Bind();
  bind->SetVehicleTuning(15, 1, 1);
  bind->SetBuiltInControls(0, 0, 0, 1);
  bind->SetJointParamValue(3, 1, 500.0f);
  bind->SetJointParamLimitB(3, 1, 10.0f);
  bind->SetJointParamEnabled(2, 0, 0);
  bind->SetStabilityDamping(5.0f);
  bind->SetupOptionA(1);
  // A value is looked up by its setter's name, followed by the parameter and the joint where there
  // are any, as in SetJointParamValue 3 1.
  EXPECT_EQ(bind->GetVehicleValue("SetVehicleTuning"), (std::vector<float>{15, 1, 1}));
  EXPECT_EQ(bind->GetVehicleValue("SetBuiltInControls"), (std::vector<float>{0, 0, 0, 1}));
  EXPECT_EQ(bind->GetVehicleValue("SetJointParamValue 3 1"), std::vector<float>{500.0f});
  EXPECT_EQ(bind->GetVehicleValue("SetJointParamLimitB 3 1"), std::vector<float>{10.0f});
  EXPECT_EQ(bind->GetVehicleValue("SetJointParamEnabled 2 0"), std::vector<float>{0.0f});
  EXPECT_EQ(bind->GetVehicleValue("SetStabilityDamping"), std::vector<float>{5.0f});
  EXPECT_EQ(bind->GetVehicleValue("SetupOptionA"), std::vector<float>{1.0f});
  // A pair that was never set gives an empty list, which differs from a stored 0.
  EXPECT_TRUE(bind->GetVehicleValue("SetJointParamValue 3 2").empty());
  // Set again, as a quad sets its wheel joints every step: each kept value
  // follows its own setter, parameter and joint.
  for (float value : {250.0f, 125.0f}) {
    bind->SetJointParamValue(3, 1, value);
    // The neighbours get values 1 and 2 higher, so a write that lands in the wrong place shows as
    // a wrong number.
    bind->SetJointParamValue(3, 2, value + 1.0f);
    bind->SetJointParamValue2(3, 1, value + 2.0f);
    EXPECT_EQ(bind->GetVehicleValue("SetJointParamValue 3 1"), std::vector<float>{value});
    EXPECT_EQ(bind->GetVehicleValue("SetJointParamValue 3 2"), std::vector<float>{value + 1.0f});
    EXPECT_EQ(bind->GetVehicleValue("SetJointParamValue2 3 1"), std::vector<float>{value + 2.0f});
    // Set once before the loop and not since, so it shows that the other setters leave it alone.
    EXPECT_EQ(bind->GetVehicleValue("SetJointParamLimitB 3 1"), std::vector<float>{10.0f});
  }
  // The car still stands as before: these do not reach the joints.
  RunSeconds(3.0);
  // The loads come out as in the plain drop, although values were given for several joints.
  ExpectStandingOnFourWheels();
}

// Every joint setter keeps its own value per parameter and joint, for the
// wheel joints' usual parameters and for any other parameter or joint alike,
// however often it is set.
TEST_F(ODEVehicleTest, EachJointSetterKeepsItsValuePerParameterAndJoint) {
  quad->CreatePhysics();
  IOdePhysicsBind* bind = Bind();
  using Setter = void (*)(IOdePhysicsBind*, int, int, float);
  // One table lets the same loops try all the setters. Its lambdas capture nothing, so they turn
  // into plain function pointers, and the two integer setters get whole numbers and lose nothing
  // in the cast.
  const struct {
    const char* name;
    Setter set;
  } setters[] = {
      {"SetJointParamEnabled", [](IOdePhysicsBind* b, int p, int j, float v) { b->SetJointParamEnabled(p, j, int(v)); }},
      {"SetJointParamValue", [](IOdePhysicsBind* b, int p, int j, float v) { b->SetJointParamValue(p, j, v); }},
      {"SetJointParamValue2", [](IOdePhysicsBind* b, int p, int j, float v) { b->SetJointParamValue2(p, j, v); }},
      {"SetJointParamLimitA", [](IOdePhysicsBind* b, int p, int j, float v) { b->SetJointParamLimitA(p, j, v); }},
      {"SetJointParamLimitB", [](IOdePhysicsBind* b, int p, int j, float v) { b->SetJointParamLimitB(p, j, v); }},
      {"SetJointParamMode", [](IOdePhysicsBind* b, int p, int j, float v) { b->SetJointParamMode(p, j, int(v)); }},
      {"SetJointParamErp", [](IOdePhysicsBind* b, int p, int j, float v) { b->SetJointParamErp(p, j, v); }},
      {"SetJointParamCfm", [](IOdePhysicsBind* b, int p, int j, float v) { b->SetJointParamCfm(p, j, v); }},
  };
  // The first two fall in the wheel joints' own slots; the others outside.
  const struct {
    // Joint -1 and parameter 300 are kept like the others, under keys such as SetJointParamCfm 1
    // -1.
    int param, joint;
  } places[] = {{0, 0}, {7, 3}, {8, 0}, {2, 4}, {1, -1}, {300, 2}};
  auto valueOf = [](int round, size_t setter, size_t place) {
    // Gives each write its own number: round 2, setter 3, place 5 is 2035. Setters stay below 100
    // and places below 10, so no two meet, and a float holds them exactly.
    return static_cast<float>(round * 1000 + static_cast<int>(setter) * 10 + static_cast<int>(place));
  };
  for (int round = 1; round <= 3; ++round) {
    for (size_t s = 0; s < std::size(setters); ++s) {
      // All the writes of a round come before its first read, so a value overwritten by a later
      // setter or place is found.
      for (size_t p = 0; p < std::size(places); ++p) setters[s].set(bind, places[p].param, places[p].joint, valueOf(round, s, p));
    }
    for (size_t s = 0; s < std::size(setters); ++s) {
      for (size_t p = 0; p < std::size(places); ++p) {
        const std::string key =
            std::string(setters[s].name) + " " + std::to_string(places[p].param) + " " + std::to_string(places[p].joint);
        EXPECT_EQ(bind->GetVehicleValue(key), std::vector<float>{valueOf(round, s, p)}) << key << " round " << round;
      }
    }
  }
}

TEST_F(ODEVehicleTest, TheDebugTextIsTheTitleTheNameAndTheBindingsOwnLines) {
  auto* plain = dynamic_cast<ODEVehicle*>(yard->GetObjectByName("Plain"));
  ASSERT_NE(plain, nullptr);
  plain->SetName("trolley1");
  auto recording = std::make_unique<RecordingOdePhysicsBind>();
  // The binding's part is one known letter, so the whole text can be compared at once.
  recording->debugText = "X";
  plain->SetOdePhysicsBind(std::move(recording));
  qrv::string text;
  EXPECT_STREQ(plain->GetDebugInfo(text).c_str(), "ODE_Trolley\nname: trolley1\nX");

  quad->CreatePhysics();
  RunSeconds(3.0);
  qrv::string real;
  const std::string shown = quad->GetDebugInfo(real).c_str();
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  // The lines after it hold values of the running car.
  EXPECT_EQ(shown.rfind("ODE_Trolley\nname: Quad\nvehicle Car.phx\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("wheels touching 4"), std::string::npos) << shown;
}

}  // namespace
}  // namespace kelvo_test
