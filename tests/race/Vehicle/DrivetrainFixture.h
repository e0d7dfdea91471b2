#pragma once
// A fresh engine stand-in with a stand-in car and a real engine and gearbox
// bound to it, as the car binds its own; the physics clock is stepped by hand.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/physics/physics_world.h"
#include "platform/engine/core/process_binding.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "tests/race/Vehicle/DrivetrainTestCar.h"

namespace drivetrain_test {

class DrivetrainFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    Gearbox::ResetSharedTables();
    Engine::ResetSharedThrottle();
    car = std::make_unique<DrivetrainTestCar>();
    engine = std::make_unique<Engine>();
    gearbox = std::make_unique<Gearbox>();
    car->m_pTestEngine = engine.get();
    car->m_pTestGearbox = gearbox.get();
    engine->SetCar(car.get());
    gearbox->SetCar(car.get());
  }
  void TearDown() override {
    gearbox.reset();
    engine.reset();
    car.reset();
    Gearbox::ResetSharedTables();
    Engine::ResetSharedThrottle();
    engine::ResetEngine();
  }
  static void StepPhysics(int steps) {
    for (int i = 0; i < steps; ++i) engine::PhysicsWorld().Step();
  }
  static float Now() { return static_cast<float>(engine::PhysicsWorld().GetPhysicsTime()); }
  // A spline through the points, sampled as the manager samples what it reads.
  static std::unique_ptr<CurveSpline> MakeCurve(std::initializer_list<std::pair<float, float>> points) {
    auto curve = std::make_unique<CurveSpline>();
    for (int i = 0; i < 3; ++i) curve->RemovePoint(0);
    for (const auto& [x, y] : points) curve->AddPoint(x, y);
    curve->SetSampleCount(16);
    curve->Sample(16);
    return curve;
  }

  std::unique_ptr<DrivetrainTestCar> car;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Gearbox> gearbox;
};

}  // namespace drivetrain_test
