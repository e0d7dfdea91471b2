#pragma once
// The car as its engine, gearbox and wheels see it: the questions they ask of
// the car that owns them, under the names the car answers them by. The car
// class joins this with its object parts; the drivetrain reaches the car's
// mesh, placed part and save part by cross cast.

class Engine;
class Wheel;

class IDrivetrainCar {
 public:
  virtual ~IDrivetrainCar() = default;

  virtual Engine* GetEngine() = 0;
  // The accelerator, -1 .. 1: negative while the brake drives the car backwards.
  virtual float GetDriveInput() = 0;
  // The wheels' longitudinal slip speeds added up.
  virtual float GetTotalLongSlip() = 0;
  virtual float GetSpeedKmh() = 0;
  virtual float GetAverageWheelRadius() = 0;
  // The wheels' mean rolling speed (cm/s).
  virtual float GetWheelSpeed() = 0;
  // The engine speed (RPM) the car sampled last.
  virtual float GetEngineSpeed() = 0;
  virtual float GetThrottle() = 0;
  virtual float GetBrake() = 0;
  // Front share of the drive: 0.5 is even four-wheel drive.
  virtual float GetDriveSplit() = 0;
  virtual float GetCentreBias() = 0;
  // The manual gearbox found the engine labouring in too high a gear.
  virtual void OnEngineLugging() = 0;
  virtual bool IsAI() = 0;
  // False cuts the engine's torque by a tenth and idles its boost pressure.
  virtual bool GetAuxFlag() = 0;
  virtual bool HasPowerBonus() = 0;
  // The ignition is heard only while this answers true.
  virtual bool IsHandlingFlagSet() = 0;
  // Hangs the wheel on its hook element and hands it its element names.
  virtual void AttachWheel(Wheel* wheel) = 0;
  // The physics binding's body and joint of the wheel at that index; 0 for none.
  virtual int GetWheelBodyHandle(int index) = 0;
  virtual int GetWheelJointHandle(int index) = 0;
};
