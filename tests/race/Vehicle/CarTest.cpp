// The plain car as the game runs it: the game booted by class name, a level
// file placing a car that the engine creates by name, its drivetrain created
// by the car itself, and physics steps on the vehicle stand-in.

#include "race/Vehicle/Car.h"

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Level.h"
#include "games/RoriRUR/Game/SgController.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/level.h"
#include "platform/engine/physics_world.h"
#include "platform/engine/save_manager.h"
#include "games/RoriRUR/Game/SaveGame.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/Game/KelvoGameFixture.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

constexpr const char* kCarYard = ZX_TEST_DATA_DIR "/levels/car_yard.lvl";

class CarTest : public kelvo_test::KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(booted, nullptr);
    ASSERT_EQ(booted->Initialize("--wd -frames 2", 1, nullptr, 0, 0), 0);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    engine::FrameLoop().SetStep(1.0 / 60.0);
    yard = engine::LoadLevel("Level", kCarYard);
    ASSERT_NE(yard, nullptr);
    car = dynamic_cast<Car*>(yard->GetObjectByName("Quad"));
    ASSERT_NE(car, nullptr);
  }
  void TearDown() override {
    if (yard) engine::UnloadLevel(yard);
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
  Engine* engineBefore = car->GetEngine();
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(car->GetWheel(i), nullptr) << i;
    EXPECT_EQ(car->GetWheel(i)->GetIndex(), i);
    EXPECT_EQ(car->GetWheel(i)->GetTyreIndex(), 9);
  }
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
  car->Accelerate(2.0f, true);
  EXPECT_FLOAT_EQ(car->GetThrottle(), 1.0f);
  EXPECT_FLOAT_EQ(car->GetBrake(), 0.0f);
  car->SetThrottleCut(0.25f);
  car->Accelerate(1.0f, true);
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.75f);

  car->Brake(1.0f, true);
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.0f);
  EXPECT_FLOAT_EQ(car->GetBrake(), 1.0f);
  car->ReleaseBrake(false);
  EXPECT_FLOAT_EQ(car->GetBrake(), 0.0f);

  car->SetInputBlocked(true);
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
  car->SetBrakeStrengthSetting(1.0f);
  EXPECT_FLOAT_EQ(car->m_fBrakeScale, 1.25f);
  EXPECT_FLOAT_EQ(car->GetBrakeStrengthSetting(), 1.0f);
  car->SetBrakeStrengthSetting(0.0f);
  car->SetBrakeStrengthSetting(1.5f);
  EXPECT_FLOAT_EQ(car->m_fBrakeScale, 0.75f);
  car->SetSteerSpeedSetting(0.0f);
  EXPECT_FLOAT_EQ(car->m_fSteerSpeedSetting, 0.7f);

  struct DiffCase {
    int mode;
    float range;
  };
  for (const DiffCase& c : {DiffCase{-1, 0.5f}, DiffCase{0, 0.3f}, DiffCase{3, 0.3f}}) {
    car->SetDifferentialMode(c.mode);
    EXPECT_EQ(car->m_iDifferentialMode, c.mode);
    EXPECT_FLOAT_EQ(car->m_afDiffBias[2], c.range) << c.mode;
    EXPECT_FLOAT_EQ(car->m_afDiffBias[3], c.range) << c.mode;
  }

  car->SetDriveSplit(1.0f);
  car->SetBrakeBalance(0.0f);
  EXPECT_TRUE(car->IsPureDriveLayout());
  car->SetDriveSplit(0.5f);
  car->SetBrakeBalance(0.5f);
  EXPECT_FALSE(car->IsPureDriveLayout());

  qrv::string name;
  EXPECT_STREQ(car->GetCarName(name).c_str(), "quad01");
}

}  // namespace

namespace {

TEST_F(CarTest, ASavedCarReadsBackIntoTheLevelLoadedAgain) {
  car->CreatePhysics();
  RunSeconds(0.5);
  car->SetMarks(SaveMarks::kSaveable);
  car->Accelerate(0.6f, true);
  car->SetBrakeStrengthSetting(0.0f);
  car->SetDifferentialMode(0);
  car->SetDriveSplit(0.25f);
  car->SetAirDragScale(1.5f);
  car->m_iReserved = 0x1234;
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(yard, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  engine::UnloadLevel(yard);
  yard = engine::LoadLevel("Level", kCarYard);
  ASSERT_NE(yard, nullptr);
  car = dynamic_cast<Car*>(yard->GetObjectByName("Quad"));
  ASSERT_NE(car, nullptr);
  car->CreatePhysics();
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.0f);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, yard, false, false), SgResult::kOk);

  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.6f);
  EXPECT_FLOAT_EQ(car->m_fBrakeScale, 0.75f);
  EXPECT_EQ(car->m_iDifferentialMode, 0);
  EXPECT_FLOAT_EQ(car->m_afDiffBias[2], 0.3f);
  EXPECT_FLOAT_EQ(car->GetDriveSplit(), 0.25f);
  EXPECT_FLOAT_EQ(car->m_fAirDragScale, 1.5f);
  EXPECT_EQ(car->m_iReserved, 0x34) << "only the low byte of the reserved word is kept";
  EXPECT_EQ(car->m_iWheelsTouching, 4);
  EXPECT_TRUE(car->m_bInitDone);
  EXPECT_NE(car->GetEngine(), nullptr);
  EXPECT_NE(car->GetGearbox(), nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_NE(car->GetWheel(i), nullptr) << i;
}

}  // namespace
