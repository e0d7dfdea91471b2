// The drivetrain as the race game runs it: the game booted by class name, a
// level file placing a quad with its engine, gearbox and wheels, the shipped
// curve file, physics steps driving it; and a save read back into the level
// loaded afresh, as "load game" does.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Vehicle/CurveManager.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/Game/KelvoGameFixture.h"
#include "tests/race/Vehicle/DrivetrainTestCar.h"

// Declared here so that both can be passed as plain function pointers in SetUp. With C linkage the
// linker does not compare signatures, so these must be kept equal to the definitions by hand.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace drivetrain_test {
namespace {

// The path is joined by the compiler, so the macro has to expand to a string literal.
constexpr const char* kYard = ZX_TEST_DATA_DIR "/levels/drivetrain_yard.lvl";
const char* const kWheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

// State of the drivetrain after one frame. Sample fills it by position, so the order of the fields
// matters; wheelOmega is in radians per second and spin in degrees.
struct DriveSample {
  int gear;
  float rpm;
  float wheelOmega;
  float progress;
  float spin;
};

class DrivetrainLevelTest : public kelvo_test::KelvoGameFixture {
 protected:
  // The curve file name has to be set before anything asks for the manager, and the first to ask
  // is the quad looking up its curves while the level loads. That is why LoadFresh comes last.
  void SetUp() override {
    KelvoGameFixture::SetUp();
    CurveManager::ResetForTests();
    Gearbox::ResetSharedTables();
    Engine::ResetSharedThrottle();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    game_ = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(game_, nullptr);
    ASSERT_EQ(game_->Initialize("--wd -nologos", 1, nullptr, 0, 0), 0);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // At this step 60 frames are one second, which is how the frame counts below turn into times.
    engine::FrameLoop().SetStep(1.0 / 60.0);
    // The race car reads the off-road curves.
    CurveManager::SetCurveFileName("Data\\curve_offroad.dat");
    LoadFresh();
  }
  // This also runs when an ASSERT ended SetUp early, hence the null checks. The level is unloaded
  // before the curves are dropped, because the quad handed curve pointers to its engine and
  // gearbox.
  void TearDown() override {
    if (level_) engine::UnloadLevel(level_);
    SgController::GetInstance().SetSaveManager(nullptr);
    if (game_) game_->TryQuit();
    UninitializeGameScript();
    CurveManager::ResetForTests();
    Gearbox::ResetSharedTables();
    Engine::ResetSharedThrottle();
    KelvoGameFixture::TearDown();
  }
  // Every pointer got from Find before this call is dead after it, so tests look their objects up
  // again.
  void LoadFresh() {
    if (level_) engine::UnloadLevel(level_);
    level_ = dynamic_cast<Level*>(engine::LoadLevel("Level", kYard));
    ASSERT_NE(level_, nullptr);
  }
  template <typename T>
  T* Find(const char* name) const {
    // Gives null for an unknown name as well as for an object of another type; Sample and most
    // tests use the result unchecked, so the names must match the level file.
    return dynamic_cast<T*>(level_->GetObjectByName(name));
  }
  DrivetrainTestCar* Quad() const { return Find<DrivetrainTestCar>("Quad"); }
  void FullThrottle() {
    Quad()->throttle = 1.0f;
    Quad()->driveInput = 1.0f;
  }
  DriveSample Sample() const {
    const auto* gearbox = Find<Gearbox>("QuadGearbox");
    // One wheel is enough, as the car gives all four the same speed on each physics step.
    const auto* wheel = Find<Wheel>("WheelRL");
    return {gearbox->GetGear(), Find<Engine>("QuadEngine")->GetRPM(), wheel->GetAngularVelocity(),
            gearbox->GetShiftProgress(), wheel->GetSpinAngle()};
  }
  std::vector<DriveSample> Run(int frames) {
    std::vector<DriveSample> samples;
    for (int i = 0; i < frames; ++i) {
      engine::FrameLoop().RunFrame(game_);
      // Taken after the frame, so element 0 is the state once one frame has run, not the state at
      // the call.
      samples.push_back(Sample());
    }
    return samples;
  }

  IGame* game_ = nullptr;
  Level* level_ = nullptr;
};

TEST_F(DrivetrainLevelTest, TheQuadLaunchesIntoFirstAndClimbsTheGearsOnItsOwn) {
  DrivetrainTestCar* quad = Quad();
  ASSERT_NE(quad, nullptr);
  ASSERT_EQ(quad->attachedWheels, 4) << "each wheel asked its car to hang it";
  auto* engine = Find<Engine>("QuadEngine");
  auto* gearbox = Find<Gearbox>("QuadGearbox");
  EXPECT_EQ(engine->GetCar(), quad);
  EXPECT_FLOAT_EQ(gearbox->GetDriveFactor(), 10000.0f * 0.000125f * 6.5f);

  FullThrottle();
  // Collects the gears in the order they were entered, starting with the one held before the run.
  // An unexpected drop back would show up as an extra entry.
  std::vector<int> gears{gearbox->GetGear()};
  float launchRpm = 0.0f;
  float firstGearOmega = 0.0f;
  for (const DriveSample& sample : Run(600)) {
    if (sample.gear == gears.back()) continue;
    // At this point gears.back() is still the gear being left, so the engine speed is the one on
    // the first frame out of neutral, and the wheel speed below the one on the first frame out of
    // first.
    if (gears.back() == Gearbox::kNeutral) launchRpm = sample.rpm;
    if (gears.back() == 1) firstGearOmega = sample.wheelOmega;
    gears.push_back(sample.gear);
  }
  EXPECT_EQ(gears, (std::vector<int>{0, 1, 2, 3})) << "three forward gears, each taken once";
  EXPECT_GE(launchRpm, 5000.0f) << "with the accelerator down first gear waits for half the engine's speed";
  const float omega = Sample().wheelOmega;
  EXPECT_GT(omega, firstGearOmega * 1.5f);
  EXPECT_GT(omega * 45.0f * 0.036f, 60.0f) << "km/h in third";

  // The wheels show it on the quad's mesh: discs turned, calipers only in front.
  auto* front = Find<Wheel>("WheelFL");
  auto* rear = Find<Wheel>("WheelRL");
  EXPECT_TRUE(front->AreElementsBound());
  EXPECT_TRUE(rear->AreElementsBound()) << "a wheel without a caliper is bound all the same";
  EXPECT_EQ(rear->GetBrakeElement(), -1);
  // The car sets the suspension to cover -4 .. 20 with frames 4 .. 28 and shows a compression of
  // 8: (8 + 4) / 24 is one half, and half of the 24 frames after frame 4 is 16.
  EXPECT_EQ(quad->GetElementFrame(quad->GetElementID("Suspense_RL")), 16.0f) << "compression 8 of -4 .. 20";
  const mtx43 disc = quad->GetElementLocalMatrix(rear->GetBrakeDiscElement());
  const float spin = rear->GetSpinAngle() * 3.14159265f / 180.0f;
  EXPECT_NEAR(disc.GetRow(1).y, std::cos(spin), 1e-3f) << "the disc turns about x by the spin angle";
  EXPECT_NEAR(front->GetRadius(), 18.0f, 1e-4f);
  EXPECT_FLOAT_EQ(front->GetMass(), 12.0f);
}

TEST_F(DrivetrainLevelTest, WithTheAcceleratorReleasedFirstGearComesAsSoonAsTheEngineIdlesAbove1001) {
  // The throttle never falls below the shared minimum: an idling engine
  // creeps past neutral's up-shift speed, and the gearbox takes first.
  std::vector<DriveSample> samples = Run(30);
  EXPECT_EQ(samples.front().gear, Gearbox::kNeutral);
  int engagedAt = -1;
  for (size_t i = 0; i < samples.size() && engagedAt < 0; ++i) {
    if (samples[i].gear == 1) engagedAt = static_cast<int>(i);
  }
  // This rejects both -1, when no gear came within the half second, and 0, as the first frame must
  // still be in neutral.
  ASSERT_GT(engagedAt, 0);
  EXPECT_GT(samples[static_cast<size_t>(engagedAt)].rpm, 1001.0f);
  EXPECT_LT(samples[static_cast<size_t>(engagedAt)].rpm, 1200.0f);
}

TEST_F(DrivetrainLevelTest, TheIgnitionSoundsOnceAndTheEngineCatchesThreeQuartersIntoIt) {
  auto* engine = Find<Engine>("QuadEngine");
  auto* gearbox = Find<Gearbox>("QuadGearbox");
  engine::Sound().SetSoundLength(2.0);
  engine->SwitchOff();
  FullThrottle();
  Run(150);  // past the first ignition sound's length on the physics clock
  EXPECT_EQ(gearbox->GetGear(), Gearbox::kNeutral) << "a gearbox does nothing while its engine is off";
  // Counts over the whole log each time, so a result is the total so far and not what was added
  // since the last call.
  auto ignitions = [] {
    int count = 0;
    for (const std::string& line : engine::Sound().GetLog()) {
      count += line.find(Engine::kIgnitionSound) != std::string::npos ? 1 : 0;
    }
    return count;
  };
  engine->StartIgnition(true);
  EXPECT_EQ(ignitions(), 0) << "a quiet start plays nothing";
  engine->StartIgnition(false);
  Run(30);
  engine->StartIgnition(false);
  EXPECT_EQ(ignitions(), 1) << "a second try within the sound's length is not heard";
  EXPECT_TRUE(engine->IsOff());
  // Together with the 30 frames above that makes 92, or 1.53 s, just past three quarters of the 2
  // s sound; the repeated start in between must not push the moment back.
  Run(62);  // 1.5 s after the sound started
  EXPECT_FALSE(engine->IsOff()) << "the scheduled Ignition switched it on";
  EXPECT_EQ(engine->GetIdleRPM(), 1000.0f);
  Run(120);
  EXPECT_NE(gearbox->GetGear(), Gearbox::kNeutral) << "and the quad drives off";
}

TEST_F(DrivetrainLevelTest, ASavedDrivetrainGoesOnAlikeInTheLevelLoadedAgain) {
  FullThrottle();
  Run(150);  // launched, in first
  // The car is marked along with its parts, since they refer to it and those references are
  // checked after loading.
  for (const char* name : {"Quad", "QuadEngine", "QuadGearbox", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    Find<GameObject>(name)->SetMarks(SaveMarks::kSaveable);
  }
  Find<Engine>("QuadEngine")->SetBalance(0.25f);
  Find<Gearbox>("QuadGearbox")->SetGearRatio(0.17f);  // a scale of 1.002, near the default
  Find<Wheel>("WheelFR")->TakeDamage(30.0f, 0, nullptr, vec3(100.0f, 0.0f, 0.0f), vec3(), -1);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level_, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  const DriveSample atSave = Sample();
  // The run carries on from the moment of the save and serves as the reference that the loaded
  // game is measured against, frame by frame.
  const std::vector<DriveSample> goingOn = Run(150);
  ASSERT_NE(goingOn.back().gear, atSave.gear) << "the test needs a shift after the save";

  LoadFresh();
  // Shows that the fresh level starts at rest, so the values matched further down can only have
  // come from the save.
  EXPECT_EQ(Sample().gear, Gearbox::kNeutral);
  EXPECT_EQ(Sample().wheelOmega, 0.0f);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level_, false, false), SgResult::kOk);
  DrivetrainTestCar* quad = Quad();
  EXPECT_EQ(Find<Engine>("QuadEngine")->GetCar(), quad) << "the car reference resolves to the new level's car";
  EXPECT_EQ(Find<Gearbox>("QuadGearbox")->GetCar(), quad);
  for (const char* name : kWheelNames) EXPECT_EQ(Find<Wheel>(name)->GetCar(), quad) << name;
  EXPECT_FLOAT_EQ(Find<Engine>("QuadEngine")->GetWheelLoadFactor(), 0.9f);
  EXPECT_FLOAT_EQ(Find<Gearbox>("QuadGearbox")->GetGearRatio(), 0.17f);
  EXPECT_EQ(Find<Wheel>("WheelFR")->GetDamage(), 0.0f) << "wheel damage is not saved";
  const DriveSample loaded = Sample();
  EXPECT_EQ(loaded.gear, atSave.gear);
  EXPECT_FLOAT_EQ(loaded.rpm, atSave.rpm);
  EXPECT_FLOAT_EQ(loaded.wheelOmega, atSave.wheelOmega);
  EXPECT_FLOAT_EQ(loaded.spin, atSave.spin);

  // The throttle is not among the car's registered fields and the car is a new object, so it has
  // to be pressed again before the runs can agree.
  FullThrottle();
  const std::vector<DriveSample> restored = Run(150);
  for (size_t i = 0; i < restored.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // Gears are compared exactly on every frame, so a shift that comes one frame early or late
    // fails even if both runs end alike.
    EXPECT_EQ(restored[i].gear, goingOn[i].gear);
    EXPECT_NEAR(restored[i].rpm, goingOn[i].rpm, 1e-2f);
    EXPECT_NEAR(restored[i].wheelOmega, goingOn[i].wheelOmega, 1e-4f);
    EXPECT_NEAR(restored[i].progress, goingOn[i].progress, 1e-5f);
  }
}

}  // namespace
}  // namespace drivetrain_test
