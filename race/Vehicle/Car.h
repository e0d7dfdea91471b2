#pragma once
// The four-wheeled car on the engine's vehicle physics: it owns its engine,
// gearbox and wheels, keeps the rider's throttle, brake and steering
// requests, and answers what its drivetrain asks of it.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "race/Vehicle/DrivetrainCar.h"
#include "race/Vehicle/ODEVehicle.h"

class Gearbox;
class Wheel;

class Car : public ODEVehicle, public IDrivetrainCar {
 public:
  static constexpr int kClassId = 0x2008A;
  static constexpr const char* kCarPhysicsScript = "Data/Physics/Vehicle/Car.phx";

  static CRTTIGameScript<Car> s_RTTI;
  static void RegisterFields();

  Car();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnPostCreate() override;
  void OnDestroy() override;
  void OnPhysicsCreated() override;
  void CreatePhysics() override;
  // A car that does not simulate itself (a plain car, a network replica)
  // still follows what its wheels touch.
  void OnODEPreStep(float step) override;

  virtual void SetAirDragScale(float x) { m_fAirDragScale = x; }
  virtual void SetWaterDragScale(float x) { m_fWaterDragScale = x; }
  Engine* GetEngine() override { return m_pEngine; }
  virtual Gearbox* GetGearbox() { return m_pGearbox; }
  bool GetAuxFlag() override { return m_bAuxFlag; }
  virtual void SetAuxFlag(bool b) { m_bAuxFlag = b; }
  virtual float GetBrakeBalance() { return m_fBrakeBalance; }
  float GetWheelSpeed() override { return m_fWheelSpeed; }
  virtual bool IsRollingForward() { return m_fWheelSpeed > 0.0f; }
  virtual bool IsInWater() { return m_bInWater; }
  float GetThrottle() override { return m_fThrottle; }
  virtual float GetThrottleCut() { return m_fThrottleCut; }
  virtual void SetThrottleCut(float x) { m_fThrottleCut = x; }
  float GetBrake() override { return m_fBrake; }
  virtual void SetInputBlocked(bool b) { m_bInputBlocked = b; }
  virtual void CreateWheels();
  virtual void CreateGearbox();
  virtual void CreateEngine();
  virtual void SetMaxThrottle(float x) { m_fMaxThrottle = x; }
  virtual void SetMaxBrake(float x) { m_fMaxBrake = x; }
  float GetCentreBias() override { return m_afDiffBias[4]; }
  virtual void Reset();
  virtual void Init();
  virtual void SetDifferentialMode(int mode);
  virtual void UpdateWheelContacts(float dt);
  void AttachWheel(Wheel* wheel) override;
  virtual void SetAxleBiasRange(float x) { m_afDiffBias[2] = m_afDiffBias[3] = x; }
  float GetTotalLongSlip() override { return 0.0f; }
  float GetAverageWheelRadius() override;
  virtual float GetWheelBrakeShare(int i) { return i <= 1 ? m_fBrakeBalance * 2.0f : (1.0f - m_fBrakeBalance) * 2.0f; }
  virtual void SetBrakeStrengthSetting(float x);
  virtual float GetBrakeStrengthSetting() { return (m_fBrakeScale - 1.0f) * 2.0f + 0.5f; }
  virtual void SetBrakeBalance(float x);
  virtual void SetShiftingEnabled(bool b);
  virtual void Accelerate(float x, bool releaseBrake);
  virtual void AccelerateFull(bool releaseBrake) { Accelerate(1.0f, releaseBrake); }
  virtual void ReleaseThrottle(bool releaseBrake);
  virtual void Brake(float x, bool releaseThrottle);
  virtual void BrakeFull(bool releaseThrottle) { Brake(1.0f, releaseThrottle); }
  virtual void ReleaseBrake(bool releaseThrottle);
  virtual bool SetHandbrake(float x) { return m_bHandbrake = x > 0.5f; }
  virtual void HandbrakeOn() { SetHandbrake(1.0f); }
  virtual void HandbrakeOff() { m_bHandbrake = false; }
  virtual bool IsHandbrakeOn() { return m_bHandbrake; }
  virtual float GetChassisSpeed();
  virtual float GetWheelSpeedKmh() { return GetWheelSpeed() * 0.036f; }
  float GetSpeedKmh() override { return GetChassisSpeed() * 0.036f; }
  float GetEngineSpeed() override { return m_afEngineSpeedRing[m_iEngineSpeedRingIndex]; }
  virtual bool IsPureDriveLayout();
  virtual void SetDriveSplit(float x);
  float GetDriveSplit() override { return m_fDriveSplit; }
  virtual bool IsFourWheelDrive() { return m_fDriveSplit > 0.0f && m_fDriveSplit < 1.0f; }
  virtual void SetWheelsTyreIndex(int x);
  virtual int GetTyreIndex();
  virtual void SetSteerSpeedSetting(float x);
  virtual float GetSteerSpeedSetting() { return (m_fSteerSpeedSetting - 1.0f) * 1.6666666f + 0.5f; }
  void OnEngineLugging() override {}
  virtual void OnBrakeStart() {}
  virtual void OnBrakeStop() {}
  bool IsAI() override { return false; }
  virtual qrv::string& GetCarName(qrv::string& out);
  virtual bool IsHandlingFlagClear() { return !m_bHandlingFlag; }
  bool IsHandlingFlagSet() override { return m_bHandlingFlag; }
  bool HasPowerBonus() override { return false; }
  virtual bool SimulatesPhysics() { return false; }
  float GetDriveInput() override;
  virtual Wheel* GetWheel(int i) { return i >= 0 && i < 4 ? m_apWheels[i] : nullptr; }
  int GetWheelBodyHandle(int index) override { return index >= 0 && index < 4 ? m_ahWheelBody[index] : 0; }
  int GetWheelJointHandle(int index) override { return index >= 0 && index < 4 ? m_ahWheelJoint[index] : 0; }
  // Hooks the effects and sounds layers build on.
  virtual IGSObject* GetCamera() { return m_pCamera; }
  virtual vec3 GetWheelGroundVelocity(int i);
  virtual void UpdateWheelSpeeds() {}
  virtual int GetGear();
  virtual void RequestEffectsReset() {}
  virtual bool IsInPlay() { return true; }
  // The engine speed to show and to sound, with the rev-limiter bounce.
  virtual float DisplayEngineSpeed();
  virtual float DisplayEngineSpeedScaled(float& load);

  bool m_bArcadeHandling = false;
  bool m_bHandlingFlag = true;
  float m_fAirDragScale = 1.0f;
  float m_fWaterDragScale = 1.0f;
  bool m_bApplyForces = true;
  Engine* m_pEngine = nullptr;
  Gearbox* m_pGearbox = nullptr;
  bool m_bAuxFlag = false;
  Wheel* m_apWheels[4] = {nullptr, nullptr, nullptr, nullptr};
  int m_hChassisBody = 0;
  int m_ahWheelBody[4] = {0, 0, 0, 0};
  int m_ahWheelJoint[4] = {0, 0, 0, 0};
  bool m_bInitDone = false;
  qrv::string m_sWheelMesh;
  float m_fStabilityGrounded = 5.0f;
  float m_fBrakeScale = 1.25f;
  float m_fBrakeBalance = 0.5f;
  float m_fWheelSpeed = 0.0f;
  float m_fBrakeKeyTime = -1.0f;
  bool m_bInWater = false;
  float m_fSteerSpeedSetting = 1.0f;
  float m_fThrottle = 0.0f;
  float m_fThrottleCut = 0.0f;
  float m_fBrake = 0.0f;
  bool m_bHandbrake = false;
  float m_afEngineSpeedRing[5] = {0, 0, 0, 0, 0};
  int m_iEngineSpeedRingIndex = 0;
  float m_fEngineSpeedPeak = 0.0f;
  float m_fEngineSpeedPeakPrev = 0.0f;
  bool m_bInputBlocked = false;
  float m_fDriveSplit = 0.5f;
  int m_iDifferentialMode = -1;
  float m_fMaxThrottle = 1.0f;
  float m_fMaxBrake = 1.0f;
  int m_iWheelsTouching = 0;
  float m_afDiffBias[8] = {1, 1, 1, 1, 1, 0.2f, 100000.0f, 0.001f};
  bool m_bAttachSpinning = true;

  // Chunk 155 after the actor's chunk: references, then the fields in order.
  static constexpr int kSaveChunkId = 155;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // Saved state the physics step and the camera keep.
  int m_iReserved = 0;
  float m_fSteerOutput = 0.0f;
  float m_fEngineLoadScale = 1.0f;
  bool m_abWheelBroken[4] = {false, false, false, false};
  float m_fStabilityAirborne = 3.0f;
  float m_fStabilityCurrent = 5.0f;
  float m_fDownForce = 40.0f;
  float m_fAnalogSteerKeyBlend = 1.0f;
  float m_fSteerAngle = 0.0f;
  float m_fSteerKeyTime = -1.0f;
  float m_fStabilityTimer = -1.0f;
  float m_fAverageSlipSpeed = 0.0f;
  float m_fSteerInput = 0.0f;
  bool m_bSteerLeftHeld = false;
  bool m_bSteerRightHeld = false;
  float m_fSteer = 0.0f;
  bool m_bStoppedInNeutral = false;
  float m_afWheelLoad[4] = {0, 0, 0, 0};
  float m_fLongGrip = 1.0f;
  float m_fLatGrip = 1.0f;
  float m_fBrakeBase = 0.66f;
  float m_fMaxSteerLeft = 1.0f;
  float m_fMaxSteerRight = 1.0f;
  float m_afFiltered[4] = {0, 0, 0, 0};
  vec3 m_avWheelForceAvg[4];
  bool m_bAirborne = false;
  bool m_bWasAirborne = false;
  float m_fAirborneTime = 0.0f;
  vec3 m_vLiftOffPosition;
  bool m_bLiftOffPositionKnown = false;
  float m_fLiftOffTime = 0.0f;
  float m_fLandingTime = 0.0f;
  bool m_bDigitalTurnHelp = true;
  float m_fLastSteerRight = 0.0f;
  float m_fLastSteerLeft = 0.0f;
  bool m_bSteerReversal = false;
  int m_iWheelsContactFlag = 0;
  float m_fYawSteerGain = -0.06f;
  float m_fYawDamping = 0.92f;
  float m_fYawRateLimit = 1.2f;
  bool m_bYawLimitEnabled = true;
  float m_fReservedHalf = 0.5f;
  IGSObject* m_pCamera = nullptr;
  int m_iOwnViewId = -1;
  int m_iPrevViewId = -1;
  IGSObject* m_pPrevViewLevel = nullptr;
  float m_fRollingResistanceScale = 1.0f;
  float m_fVehicleSetting = 0.0f;
  float m_fWheelbase = 0.0f;
  float m_fTrack = 0.0f;
  float m_fRideHeightRatio = 0.78f;
  float m_fRideHeight = 0.0f;
  bool m_bAllWheelsTouched = true;
  float m_fJointLock = 0.0f;
  vec3 m_vAngularVelocityDeg;
  float m_fYawCheckTime = -1.0f;
  float m_fYawAccelLimit = 50.0f;
  float m_fYawAccelLimitAirborne = 50.0f;
  float m_fYawAccelLimitGrounded = 50.0f;
  bool m_bUprightDamping = false;
  vec3 m_avSuspensionQuery[4];
  float m_afWheelBodyForwardSpeed[4] = {0, 0, 0, 0};
  bool m_bTorqueLimiter = true;
  float m_fTorqueLimiter = 1.0f;
  float m_fLimiterBounceRange = 200.0f;
  float m_fLimiterBounceValue = 0.0f;
  float m_fLimiterBounceDir = -1.0f;
  float m_fAtLimitSince = 0.0f;
  bool m_bAtLimit = false;
  vec3 m_avWheelSideCorrection[4];
  vec3 m_vChassisVelocity;
  vec3 m_vSideCorrectionSum;
  bool m_ShowNameLabel = false;
  vec3 m_vLiftOffForward;
  // The last suspension force the post-update looked at, kept for debugging.
  static vec3 s_vLastSuspensionDebug;

 private:
  template <typename IO>
  bool TransferFields(IO& io);
  // Ids of the wheels, the engine and the gearbox this car created.
  int m_aiOwnedIds[6] = {0, 0, 0, 0, 0, 0};
};
