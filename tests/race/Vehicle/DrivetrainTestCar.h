#pragma once
// A stand-in car for the drivetrain tests: it answers what the engine, the
// gearbox and the wheels ask of their car from values the test sets, hangs
// the wheels on its hooks as a car does, and, placed in a level with its
// drivetrain, runs a plain driving step every physics step: the throttle
// into the engine, the wheels following the engine through the clutch, the
// gearbox deciding after the engine.

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/Vehicle/DrivetrainCar.h"

class Engine;
class Gearbox;
class Wheel;

namespace drivetrain_test {

class DrivetrainTestCar : public ModelObject, public IDrivetrainCar {
 public:
  static constexpr const char* kHooks[4] = {"Hook_Wheel_FL", "Hook_Wheel_FR", "Hook_Wheel_RL", "Hook_Wheel_RR"};
  static constexpr const char* kDiscs[4] = {"Brake_Disc_FL", "Brake_Disc_FR", "Brake_Disc_RL", "Brake_Disc_RR"};
  static constexpr const char* kBrakes[4] = {"Brake_FL", "Brake_FR", "", ""};
  static constexpr const char* kSuspension[4] = {"Suspense_FL", "Suspense_FR", "Suspense_RL", "Suspense_RR"};

  static CRTTIGameScript<DrivetrainTestCar> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Joins the drivetrain the level file gave it and hands it the curves.
  void OnPostCreate() override;
  void OnODEPreStep(float step) override;

  Engine* GetEngine() override { return m_pTestEngine; }
  float GetDriveInput() override { return driveInput; }
  float GetTotalLongSlip() override { return slipSum; }
  float GetSpeedKmh() override;
  float GetAverageWheelRadius() override { return wheelRadius; }
  float GetWheelSpeed() override;
  float GetEngineSpeed() override;
  float GetThrottle() override { return throttle; }
  float GetBrake() override { return brake; }
  float GetDriveSplit() override { return driveSplit; }
  float GetCentreBias() override { return centreBias; }
  void OnEngineLugging() override { ++luggingCalls; }
  bool IsAI() override { return ai; }
  bool GetAuxFlag() override { return auxFlag; }
  bool HasPowerBonus() override { return powerBonus; }
  bool IsHandlingFlagSet() override { return handlingFlag; }
  void AttachWheel(Wheel* wheel) override;
  int GetWheelBodyHandle(int index) override { return index >= 0 && index < 4 ? wheelBodies[index] : 0; }
  int GetWheelJointHandle(int index) override { return index >= 0 && index < 4 ? wheelJoints[index] : 0; }

  Engine* m_pTestEngine = nullptr;
  Gearbox* m_pTestGearbox = nullptr;
  qrv::vector<Wheel*> m_apTestWheels;

  // What the test sets. Speeds left negative follow the wheels and the engine.
  float driveInput = 0.0f;
  float slipSum = 0.0f;
  float speedKmh = -1.0f;
  float wheelRadius = 45.0f;
  float wheelSpeed = -1.0f;
  float engineSpeed = -1.0f;
  float throttle = 0.0f;
  float brake = 0.0f;
  float driveSplit = 0.0f;
  float centreBias = 0.5f;
  bool ai = false;
  bool auxFlag = true;
  bool powerBonus = false;
  bool handlingFlag = true;
  int wheelBodies[4] = {0, 0, 0, 0};
  int wheelJoints[4] = {0, 0, 0, 0};
  int luggingCalls = 0;
  int attachedWheels = 0;
};

}  // namespace drivetrain_test
