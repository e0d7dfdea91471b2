// The plain car as the game runs it: the game booted by class name, a level
// file placing a car that the engine creates by name, its drivetrain created
// by the car itself, and physics steps on the vehicle stand-in.

#include "race/Vehicle/Car.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "platform/engine/core/object_manager.h"
#include "platform/filesystem/crash_log.h"
#include "race/Cameras/CarCamera.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/CurveManager.h"

#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/save/save_manager.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/Game/KelvoGameFixture.h"

// Loads a yard level with a plain car named "Quad" and checks what the car offers the rest of the
// game: drivetrain set-up, throttle, brake and steering requests, settings, saving, wheel visuals,
// its own camera view and placement. Most checks call the car directly and read its fields; frames
// are stepped where contacts or a frame time are needed. The fixture names no curve file, so
// CreatePhysics has to cope with absent curves. Curve tables are static and are reset before and
// after a test.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

constexpr const char* kCarYard = ZX_TEST_DATA_DIR "/levels/car_yard.lvl";

class CarTest : public kelvo_test::KelvoGameFixture {
 protected:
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
    yard = engine::LoadLevel("Level", kCarYard);
    ASSERT_NE(yard, nullptr);
    // The car is owned by the level, so a test that reloads the level must look it up again.
    car = dynamic_cast<Car*>(yard->GetObjectByName("Quad"));
    ASSERT_NE(car, nullptr);
  }
  void TearDown() override {
    // A test's sink may refer to a local vector, and an ASSERT that returns early skips the test's
    // own clearing. It is therefore dropped here before unloading, which could still write to the
    // log.
    fs::crashlog::set_sink(nullptr);
    // A test that unloads the level itself sets yard to null to keep this from unloading it twice.
    if (yard) engine::UnloadLevel(yard);
    Car::ResetSlipCurveTables();
    CurveManager::ResetForTests();
    SgController::GetInstance().SetSaveManager(nullptr);
    UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  void RunSeconds(double seconds) { engine::FrameLoop().RunSeconds(seconds, booted); }

  IGame* booted = nullptr;
  ILevel* yard = nullptr;
  Car* car = nullptr;
};

TEST_F(CarTest, CreatePhysicsBuildsTheDrivetrainOnceAndTheCarStandsOnFourWheels) {
  EXPECT_STREQ(car->m_sPhysicsScript.c_str(), "Data/Physics/Vehicle/Car.phx");
  car->CreatePhysics();
  ASSERT_NE(car->GetEngine(), nullptr);
  ASSERT_NE(car->GetGearbox(), nullptr);
  // Kept to compare after Init: the second set-up must find the drivetrain there and leave it, not
  // build a new engine.
  Engine* engineBefore = car->GetEngine();
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(car->GetWheel(i), nullptr) << i;
    EXPECT_EQ(car->GetWheel(i)->GetIndex(), i);
    EXPECT_EQ(car->GetWheel(i)->GetTyreIndex(), 9);
  }
  // After set-up the car answers "Car", although the level lookup found it as "Quad".
  EXPECT_STREQ(car->GetName(), "Car");
  car->Init();
  EXPECT_EQ(car->GetEngine(), engineBefore);

  // The front-left wheel is wheel 0: it counts like the other three.
  RunSeconds(1.0);
  EXPECT_EQ(car->m_iWheelsTouching, 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->GetWheel(i)->IsGrounded()) << i;
  EXPECT_LT(car->GetSpeedKmh(), 1.0f);
}

TEST_F(CarTest, ThrottleAndBrakeRequestsFollowTheLimitsAndTheCut) {
  // A request of 2 is limited to 1.
  car->Accelerate(2.0f, true);
  EXPECT_FLOAT_EQ(car->GetThrottle(), 1.0f);
  EXPECT_FLOAT_EQ(car->GetBrake(), 0.0f);
  // The cut takes its share off a full request: 1 - 0.25 = 0.75.
  car->SetThrottleCut(0.25f);
  car->Accelerate(1.0f, true);
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.75f);

  // No call releases the throttle here: the brake request itself sets it to zero.
  car->Brake(1.0f, true);
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.0f);
  EXPECT_FLOAT_EQ(car->GetBrake(), 1.0f);
  car->ReleaseBrake(false);
  EXPECT_FLOAT_EQ(car->GetBrake(), 0.0f);

  car->SetInputBlocked(true);
  // The throttle is already zero from braking, so the check shows that a blocked request cannot
  // raise it.
  car->Accelerate(1.0f, false);
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.0f);
  car->SetInputBlocked(false);
  car->Die();
  car->Accelerate(1.0f, false);
  car->Brake(1.0f, false);
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.0f);
  EXPECT_FLOAT_EQ(car->GetBrake(), 0.0f);
}

TEST_F(CarTest, SettingsMapTheirRangeAndIgnoreValuesOutsideIt) {
  // The 0 to 1 setting spans a brake scale of 0.75 to 1.25.
  car->SetBrakeStrengthSetting(1.0f);
  EXPECT_FLOAT_EQ(car->m_fBrakeScale, 1.25f);
  EXPECT_FLOAT_EQ(car->GetBrakeStrengthSetting(), 1.0f);
  car->SetBrakeStrengthSetting(0.0f);
  // A value outside the range is dropped, not limited: the scale stays at the 0.75 set by the line
  // before, where limiting would have given 1.25.
  car->SetBrakeStrengthSetting(1.5f);
  EXPECT_FLOAT_EQ(car->m_fBrakeScale, 0.75f);
  car->SetSteerSpeedSetting(0.0f);
  EXPECT_FLOAT_EQ(car->m_fSteerSpeedSetting, 0.7f);

  struct DiffCase {
    int mode;
    float range;
  };
  // Mode -1 gives the wider range of 0.5, while modes 0 and 3 both give 0.3. The range is written
  // to slots 2 and 3 alike.
  for (const DiffCase& c : {DiffCase{-1, 0.5f}, DiffCase{0, 0.3f}, DiffCase{3, 0.3f}}) {
    car->SetDifferentialMode(c.mode);
    EXPECT_EQ(car->m_iDifferentialMode, c.mode);
    EXPECT_FLOAT_EQ(car->m_afDiffBias[2], c.range) << c.mode;
    EXPECT_FLOAT_EQ(car->m_afDiffBias[3], c.range) << c.mode;
  }

  // Drive wholly on one axle and brakes wholly to one end count as a pure layout; even halves of
  // both do not.
  car->SetDriveSplit(1.0f);
  car->SetBrakeBalance(0.0f);
  EXPECT_TRUE(car->IsPureDriveLayout());
  car->SetDriveSplit(0.5f);
  car->SetBrakeBalance(0.5f);
  EXPECT_FALSE(car->IsPureDriveLayout());

  qrv::string name;
  // The name is handed back through the argument and as the result. It is also the stem of the
  // parameter script that the attachment test writes.
  EXPECT_STREQ(car->GetCarName(name).c_str(), "quad01");
}

}  // namespace

namespace {

TEST_F(CarTest, ASavedCarReadsBackIntoTheLevelLoadedAgain) {
  car->CreatePhysics();
  RunSeconds(0.5);
  // Marked so that the save includes the car.
  car->SetMarks(SaveMarks::kSaveable);
  car->Accelerate(0.6f, true);
  car->SetBrakeStrengthSetting(0.0f);
  car->SetDifferentialMode(0);
  car->SetDriveSplit(0.25f);
  car->SetAirDragScale(1.5f);
  // Two different bytes are used, so the check after loading can tell which one survived: 0x1234
  // comes back as 0x34.
  car->m_iReserved = 0x1234;
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(yard, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  // Destroys the saved car, so what is read back later cannot be left over from the old object.
  // The level and car pointers are both fetched anew.
  engine::UnloadLevel(yard);
  yard = engine::LoadLevel("Level", kCarYard);
  ASSERT_NE(yard, nullptr);
  car = dynamic_cast<Car*>(yard->GetObjectByName("Quad"));
  ASSERT_NE(car, nullptr);
  car->CreatePhysics();
  // Confirms that the new car starts without the saved throttle; otherwise the 0.6 below would
  // prove nothing.
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.0f);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, yard, false, false), SgResult::kOk);

  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.6f);
  // The brake setting of 0 was turned into a scale of 0.75 before saving, and the differential
  // mode 0 into a range of 0.3.
  EXPECT_FLOAT_EQ(car->m_fBrakeScale, 0.75f);
  EXPECT_EQ(car->m_iDifferentialMode, 0);
  EXPECT_FLOAT_EQ(car->m_afDiffBias[2], 0.3f);
  EXPECT_FLOAT_EQ(car->GetDriveSplit(), 0.25f);
  EXPECT_FLOAT_EQ(car->m_fAirDragScale, 1.5f);
  EXPECT_EQ(car->m_iReserved, 0x34) << "only the low byte of the reserved word is kept";
  // No frame has run since the reload, so this is not a fresh count of contacts.
  EXPECT_EQ(car->m_iWheelsTouching, 4);
  EXPECT_TRUE(car->m_bInitDone);
  // The drivetrain made by CreatePhysics must still be in place after the load has written over
  // the car.
  EXPECT_NE(car->GetEngine(), nullptr);
  EXPECT_NE(car->GetGearbox(), nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_NE(car->GetWheel(i), nullptr) << i;
}

}  // namespace

namespace {

TEST_F(CarTest, SteeringKeysSetTheirTargetAndReleasingOneHandsOverToTheOther) {
  car->CreatePhysics();
  struct Case {
    const char* what;
    void (*act)(Car*);
    float target;
  };
  // The cases run in order on one car and build on each other: the third works only because right
  // is still held from the first. The last one lowers the left limit to 0.5, so a full press gives
  // -0.5.
  const Case cases[] = {
      {"right held", [](Car* c) { c->SteerRight(1.0f); }, 1.0f},
      {"left held too", [](Car* c) { c->SteerLeft(1.0f); }, -1.0f},
      {"left let go, right still held", [](Car* c) { c->ReleaseSteerLeft(); }, 1.0f},
      {"both let go", [](Car* c) { c->ReleaseSteerRight(); }, 0.0f},
      {"left alone, limited", [](Car* c) { c->m_fMaxSteerLeft = 0.5f, c->SteerLeft(1.0f); }, -0.5f},
  };
  for (const Case& c : cases) {
    c.act(car);
    EXPECT_FLOAT_EQ(car->m_fSteerTarget, c.target) << c.what;
    EXPECT_FLOAT_EQ(car->GetSteerInput(), c.target) << c.what << ": the car's rate is unlimited";
  }
  car->ReleaseSteerLeft();
  // -1 stands for no steering key being held.
  EXPECT_FLOAT_EQ(car->m_fSteerKeyTime, -1.0f);
  car->Park();
  EXPECT_TRUE(car->IsHandbrakeOn());
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.0f);
}

TEST_F(CarTest, ACurveTheFileLacksIsSaidOnceAndStandsInFlat) {
  std::vector<std::string> lines;
  // The sink keeps a reference to lines, so it must be cleared before that vector goes out of
  // scope.
  fs::crashlog::set_sink([&lines](std::string_view text) { lines.emplace_back(text); });
  car->CreatePhysics();
  auto count = [&lines](const char* name) {
    // The name is searched with its quotes, so "loose_slip_ratio_lat" does not also count longer
    // names that begin the same way.
    return std::count_if(lines.begin(), lines.end(),
                         [name](const std::string& l) { return l.find(std::string("\"") + name + "\"") != std::string::npos; });
  };
  EXPECT_EQ(count("air_resistance"), 1);
  EXPECT_EQ(count("loose_slip_ratio_lat"), 1);
  EXPECT_EQ(count("slope_slip"), 0) << "a curve the step never reads may stay empty";
  ASSERT_NE(car->m_pCurveAirResistance, nullptr);
  EXPECT_FLOAT_EQ(car->m_pCurveAirResistance->GetValue(750.0f), 1.0f);
  ASSERT_NE(g_apSlipLatCurves[2], nullptr);
  EXPECT_EQ(car->m_pCurveSlopeSlip, nullptr);

  auto* second = dynamic_cast<Car*>(car->CreateObject(&Car::s_RTTI, true, "Second"));
  ASSERT_NE(second, nullptr);
  second->CreatePhysics();
  EXPECT_EQ(count("air_resistance"), 1) << "the stand-in is kept: a second car says nothing";
  EXPECT_EQ(second->m_pCurveAirResistance, car->m_pCurveAirResistance);
  fs::crashlog::set_sink(nullptr);
  Car::ResetSlipCurveTables();
}

TEST_F(CarTest, AWheelShowsItsSpinWithoutWholeTurnsAndTheFrontOnesSteer) {
  car->CreatePhysics();
  // One frame is run to give the car a time delta; the expected angles below are scaled by it.
  RunSeconds(1.0 / 60.0);
  const float dt = car->GetTimeDelta();
  ASSERT_GT(dt, 0.0f);
  struct Case {
    float spin;
    float perFrame;
  };
  // Whole turns are taken off the spin before it is scaled by time: 370 leaves 10 and -370 leaves
  // -10, with the sign kept, while 720 leaves nothing. At 1/60 s the first case turns the wheel by
  // about 0.167.
  for (const Case& c : {Case{370.0f, 10.0f}, Case{-370.0f, -10.0f}, Case{720.0f, 0.0f}, Case{100.0f, 100.0f}}) {
    Wheel* wheel = car->GetWheel(2);
    // Starts from zero again, so the angle of the previous case does not add up with this one.
    wheel->m_fVisualAngle = 0.0f;
    wheel->SetAngularVelocity(c.spin);
    car->UpdateWheelVisual(2);
    EXPECT_NEAR(wheel->GetVisualRotation().x, c.perFrame * dt, 1e-3f) << c.spin;
  }
  Wheel* right = car->GetWheel(1);
  // 359 * 60 = 21540, which is 59 whole turns and 300 over. At 1/60 s that moves the wheel 5
  // degrees a frame, or 2500 in 500 frames, so the stored angle has to wrap several times.
  right->SetAngularVelocity(359.0f * 60.0f);
  car->m_fSteer = 0.5f;
  for (int frame = 0; frame < 500; ++frame) {
    car->UpdateWheelVisual(1);
    ASSERT_GT(right->m_fVisualAngle, -360.0f);
    ASSERT_LT(right->m_fVisualAngle, 360.0f);
  }
  EXPECT_FLOAT_EQ(right->GetVisualRotation().x, -right->m_fVisualAngle) << "right-hand wheels turn the other way";
  // Half steering shows as 15 degrees, with the sign opposite to the steering value.
  EXPECT_FLOAT_EQ(right->GetVisualRotation().y, -15.0f);
}

TEST_F(CarTest, TheCarsOwnViewTakesOverAndGivesBackTheViewThatWasActive) {
  car->CreatePhysics();
  const int first = yard->AddView("Main", nullptr, 0, 0, 1, 1);
  // Makes the first view active and the listener's, so there is a state for the car to give back
  // later.
  yard->ListenerOnViewActive(first, true);
  car->ActivateCarView(yard, first);
  ASSERT_NE(car->GetCamera(), nullptr) << "the car camera is made by class name";
  EXPECT_NE(dynamic_cast<CarCamera*>(car->GetCamera()), nullptr);
  // The id is stored on the car and read here while its view is up, for use after the car has
  // given it back.
  const int own = car->m_iOwnViewId;
  ASSERT_GE(own, 0);
  EXPECT_TRUE(yard->IsViewActive(own));
  EXPECT_FALSE(yard->IsViewActive(first));
  EXPECT_EQ(yard->GetListenerView(), own);

  car->DeactivateCarView();
  EXPECT_TRUE(yard->IsViewActive(first));
  EXPECT_FALSE(yard->IsViewActive(own));
  EXPECT_EQ(yard->GetListenerView(), first);
  // The remembered view is forgotten once it has been restored.
  EXPECT_EQ(car->m_iPrevViewId, -1);
  // The id is taken before unloading, because the camera pointer cannot be used afterwards.
  const int cameraId = car->GetCamera()->GetID();
  engine::UnloadLevel(yard);
  yard = nullptr;
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(cameraId), nullptr) << "the camera goes with its car";
}

TEST_F(CarTest, CameraAttachmentsComeFromTheCarsParameterScript) {
  // The script declares its block types first, then holds two camera blocks, one spelt in lower
  // case, and an Engine block. It is written before CreatePhysics and the reading of attachments.
  WriteDataFile("quad01_Params.scr",
                "!Camera(s)\n!Offset(f, f, f)\n!Engine(s)\n"
                "Camera(\"Driver\") {\n  Offset(1, 2, 3)\n}\n"
                "camera(\"Wheel\") {\n  Offset(4, 5, 6)\n}\n"
                "Engine(\"Bonnet\")\n");
  car->CreatePhysics();
  car->ActivateCarView(yard, yard->AddView("Main", nullptr, 0, 0, 1, 1));
  auto* camera = dynamic_cast<CarCamera*>(car->GetCamera());
  ASSERT_NE(camera, nullptr);
  car->ReadAttachments(camera);
  const int driver = CarCamera::ViewOfBlockName("Driver");
  ASSERT_GE(driver, 0);
  EXPECT_TRUE(camera->GetViewParams(driver)->Loaded);
  EXPECT_EQ(camera->GetViewParams(driver)->Offset, vec3(1, 2, 3));
  // "Bonnet" is a camera view too, but here it names an Engine block, so the view must stay
  // unloaded.
  EXPECT_FALSE(camera->GetViewParams(CarCamera::ViewOfBlockName("Bonnet"))->Loaded) << "only Camera blocks count";

  ScriptRef script = LoadScript("quad01_Params.scr");
  ASSERT_TRUE(script);
  // The script starts at the "Driver" block, so Next is the lower-case "Wheel" block. One step
  // further is the Engine block, which is refused.
  EXPECT_TRUE(car->CreateAttachments(script.Next())) << "a Camera block of another name is taken and ignored";
  EXPECT_FALSE(car->CreateAttachments(script.Next().Next()));
  script.Release();
}

TEST_F(CarTest, PlacedOnTheGroundTheCarStandsAboveItByItsClearanceAndShowsItsDebugText) {
  car->CreatePhysics();
  RunSeconds(1.0);
  const float clearance = car->GetGroundClearance();
  // The clearance cannot be less than the wheel radius, or the wheels would sink into the ground.
  EXPECT_GE(clearance, car->GetWheel(0)->GetRadius());
  car->PlaceOnGround(vec3(300, 900, -200), vec3(1, 0, 0));
  EXPECT_NEAR(car->GetWorldPosition().x, 300.0f, 0.01f);
  // The height of 900 that was asked for is not kept: the car comes down to the ground at 1 and
  // stands its clearance above it, with half a unit of slack.
  EXPECT_NEAR(car->GetWorldPosition().y, 1.0f + clearance, 0.5f);
  EXPECT_NEAR(car->GetForwardVector().x, 1.0f, 1e-4f);
  EXPECT_NEAR(car->GetUpVector().y, 1.0f, 1e-4f);

  qrv::string text("");
  car->GetDebugInfo(text);
  // Compares the beginning only, so the lines after the name are free to vary.
  EXPECT_EQ(std::string(text.c_str()).rfind("ODE_Car\nname: Car\n", 0), 0u) << text.c_str();

  // The wheels are objects of their own, so hiding and showing the car has to reach all four of
  // them.
  car->Disappear(nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(car->GetWheel(i)->IsActiveOnModule()) << i;
  car->Appear(nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->GetWheel(i)->IsActiveOnModule()) << i;
}

}  // namespace
