/*
 * Holds one car's state and the operations that change it between physics steps. Input calls such
 * as Accelerate, Brake and SteerLeft deal in requests, and many of the setters below only store a
 * number, so their effect appears when later code reads the field. The pre-step then works through
 * the protected step items in their declared order. The drivetrain sees the car through
 * IDrivetrainCar, which is how it reaches throttle, brake, drive split and body handles. Many of
 * the small virtuals return a fixed answer that a derived car can replace.
 */
#pragma once
// The four-wheeled car on the engine's vehicle physics: it owns its engine,
// gearbox and wheels, keeps the rider's throttle, brake and steering
// requests, turns them every physics step into the forces of its vehicle,
// and answers what its drivetrain asks of it.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "race/Vehicle/DrivetrainCar.h"
#include "race/Vehicle/ODEVehicle.h"

// Only pointers or references to these types occur below, so a declaration is enough here. Code
// that calls into a wheel, a gearbox or a curve needs the full header of that type.
class Curve;
class Gearbox;
class ILevel;
class Wheel;
class ScriptRef;

// The slip-ratio curves of every surface, shared by all cars: the last car
// to load its curves decides them for all.
extern Curve* g_apSlipLatCurves[13];
// Both tables have 13 slots, as many as s_afSurfaceTable, so a surface index must stay within 0 to
// 12. The ids tested by IsTarmacGroup (1, 7 and 10) fit that range.
extern Curve* g_apSlipLongCurves[13];

// Methods marked override can be called through one of the two bases. The other virtuals are the
// car's own, and compilers commonly give them table slots in the order of declaration, so
// inserting or moving one shifts those after it and everything using this header must be rebuilt.
class Car : public ODEVehicle, public IDrivetrainCar {
 public:
  static constexpr int kClassId = 0x2008A;
  static constexpr const char* kCarPhysicsScript = "Data/Physics/Vehicle/Car.phx";
  static constexpr const char* kCameraClassName = "CarCamera";

  static CRTTIGameScript<Car> s_RTTI;
  static void RegisterFields();

  Car();
  // Answers with the descriptor of Car itself. A derived class that has its own descriptor must
  // override this, or it will report itself as a plain Car.
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnPhysicsCreated() override;
  void CreatePhysics() override;
  qrv::string& GetDebugInfo(qrv::string& text) override;
  void OnODEPreStep(float step) override;
  void OnODEPostUpdate() override;
  void Appear(IGSObject* source) override;
  void Disappear(IGSObject* source) override;

  // The operations the car adds, in the order of its table.
  virtual void SetAirDragScale(float x) { m_fAirDragScale = x; }
  virtual void SetWaterDragScale(float x) { m_fWaterDragScale = x; }
  virtual bool IsSteeringInvertible() { return false; }
  // Asking whether steering can be inverted and whether it is inverted are separate questions. The
  // plain car says no to both, so a derived car that supports inversion has to override the two
  // together.
  virtual bool IsSteeringInverted() { return false; }
  Engine* GetEngine() override { return m_pEngine; }
  virtual Gearbox* GetGearbox() { return m_pGearbox; }
  bool GetAuxFlag() override { return m_bAuxFlag; }
  virtual void SetAuxFlag(bool b) { m_bAuxFlag = b; }
  virtual float GetBrakeBalance() { return m_fBrakeBalance; }
  float GetWheelSpeed() override { return m_fWheelSpeed; }
  // The test is strict: a car whose wheel speed is exactly zero does not count as rolling forward,
  // and neither does one rolling backwards.
  virtual bool IsRollingForward() { return m_fWheelSpeed > 0.0f; }
  virtual void SetAnalogSteerKeyBlend(float x) { m_fAnalogSteerKeyBlend = x; }
  virtual bool IsInWater() { return m_bInWater; }
  float GetThrottle() override { return m_fThrottle; }
  virtual float GetThrottleCut() { return m_fThrottleCut; }
  virtual void SetThrottleCut(float x) { m_fThrottleCut = x; }
  float GetBrake() override { return m_fBrake; }
  // Only the flag changes here. Throttle, brake and steering that are already held keep their
  // values, so a caller that wants the car to coast must also release them.
  virtual void SetInputBlocked(bool b) { m_bInputBlocked = b; }
  virtual void CreateWheels();
  virtual void CreateGearbox();
  virtual void CreateEngine();
  virtual void LoadCurves();
  virtual void SetLongGrip(float x) { m_fLongGrip = x; }
  virtual void SetLatGrip(float x) { m_fLatGrip = x; }
  virtual void SetLatGripFront(float x) { m_fLatGripFront = x; }
  virtual void SetLatGripRear(float x) { m_fLatGripRear = x; }
  virtual void SetBrakeBase(float x) { m_fBrakeBase = x; }
  // Stores the cap without touching m_fThrottle, so a throttle already requested is not reduced by
  // this call. The value is taken as given, with no clamping to a range; SetMaxBrake works the
  // same way.
  virtual void SetMaxThrottle(float x) { m_fMaxThrottle = x; }
  virtual void SetMaxBrake(float x) { m_fMaxBrake = x; }
  virtual float GetMaxSteerLeft() { return m_fMaxSteerLeft; }
  virtual float GetMaxSteerRight() { return m_fMaxSteerRight; }
  // Returns a copy, so changing the result does not alter the stored average. An index outside 0
  // to 3 gives a default-constructed vector instead of reading past the array.
  virtual vec3 GetWheelForceAverage(int i) { return i >= 0 && i < 4 ? m_avWheelForceAvg[i] : vec3(); }
  virtual void SetYawSteerGain(float x) { m_fYawSteerGain = x; }
  float GetCentreBias() override { return m_afDiffBias[4]; }
  // The bias array mixes current values and their ranges: slot 4 is the centre bias that
  // GetCentreBias returns, and slot 5, written here, is its range. Mixing up the two indices would
  // hand the drivetrain a range as if it were a bias.
  virtual void SetCentreBiasRange(float x) { m_afDiffBias[5] = x; }
  virtual IGSObject* GetCamera() { return m_pCamera; }
  // Overwrites the pointer and nothing else: the previous camera is not released, and m_iCameraId
  // keeps its old value.
  virtual void SetCamera(IGSObject* camera) { m_pCamera = camera; }
  virtual void SetVehicleSetting(float x);
  virtual void OnCameraViewChanged(int view) { (void)view; }
  virtual void ActivateCarView(ILevel* level, int viewId);
  virtual void DeactivateCarView();
  // The comma expression only marks both arguments as used before yielding false. A derived car
  // that reacts to an action returns its own result; the analog version below follows the same
  // pattern.
  virtual bool OnDigitalInput(int action, bool pressed) { return (void)action, (void)pressed, false; }
  virtual bool OnAnalogInput(int action, float value) { return (void)action, (void)value, false; }
  virtual void Reset();
  virtual void Init();
  virtual void SetDifferentialMode(int mode);
  virtual void LoadSlipCurves();
  virtual void LoadArcadeSlipCurves();
  virtual vec3 GetWheelGroundVelocity(int i);
  virtual void UpdateWheelContacts(float dt);
  void AttachWheel(Wheel* wheel) override;
  virtual void LockWheelJoints();
  virtual void ReleaseWheelJoints();
  virtual void OnDeadPhysics() {}
  virtual void LimitYawAcceleration();
  virtual float GetAngularVelocityAbout(const vec3& axis);
  virtual void SetAngularVelocityAbout(const vec3& axis, float w);
  virtual void ClearAirborneDamping();
  virtual void SetRolloverDampingOn();
  virtual void SetRolloverDampingOff();
  virtual void UprightHelp();
  virtual void ApplyAirDrag();
  // A wheel's suspension load on the scale the grip reads (about 0.5 at rest).
  float GetWheelLoad(int i) const;
  virtual void UpdateStability();
  virtual void ApplyYawHelp();
  virtual bool IsTippedOver();
  virtual void ApplySurfaceBumps(int i);
  float GetTotalLongSlip() override;
  float GetAverageWheelRadius() override;
  virtual void ApplyBrakes(bool braking);
  float GetDriveInput() override;
  virtual void SetAxleBias(int axle, float x);
  virtual void SetCentreBias(float x);
  virtual float GetSlideFactor();
  virtual float GetWheelDriveBias(int i);
  virtual void SetDiffCurve(int kind, int ground, int axle, Curve* curve);
  virtual Curve* GetDiffCurve(int kind, int ground, int axle);
  virtual float EvalDiffCurve(int kind, int ground, int axle, float x);
  virtual void UpdateDrivetrain(float dt);
  // Writes the same range to slots 2 and 3, so the two axles cannot be given different ranges
  // through this call. The centre range in slot 5 is separate and stays as it was.
  virtual void SetAxleBiasRange(float x) { m_afDiffBias[2] = m_afDiffBias[3] = x; }
  virtual float GetWheelDriveShare(int i);
  // The two shares add up to 2, so moving the balance shifts braking between the axles without
  // changing the sum. At 0.5 every wheel gets 1.0; at 0.6 wheels 0 and 1 get 1.2 and wheels 2 and
  // 3 get 0.8. The index is not checked, so anything above 1 counts as the second pair.
  virtual float GetWheelBrakeShare(int i) { return i <= 1 ? m_fBrakeBalance * 2.0f : (1.0f - m_fBrakeBalance) * 2.0f; }
  virtual float FilterValue(int i, float x);
  virtual void SetBrakeStrengthSetting(float x);
  // Turns the stored scale back into a setting centred on 0.5. A scale of 0.75 reads as 0, 1.0 as
  // 0.5 and the starting 1.25 as 1.0. The setter has to use the inverse formula, or a value read
  // and written back would drift.
  virtual float GetBrakeStrengthSetting() { return (m_fBrakeScale - 1.0f) * 2.0f + 0.5f; }
  virtual void SetBrakeBalance(float x);
  virtual bool IsBraking();
  virtual void UpdateWheels();
  virtual void AccumulateWheelForce(int i, const vec3& v);
  virtual float GetStabilityScale() { return 1.0f; }
  virtual bool UsesStabilityScale() { return false; }
  virtual void ClearWheelForceAverages();
  virtual void UpdateWheelSpeeds() {}
  virtual void SetShiftingEnabled(bool b);
  virtual void SetRollingResistanceScale(float x) { m_fRollingResistanceScale = x; }
  virtual void OnWaterDepth(float depth) { (void)depth; }
  virtual void UpdateWheelVisuals();
  virtual void UpdateWheelVisual(int i);
  virtual vec3 SteerStep(vec3& out, float dt, const vec3& forward, const vec3& left);
  virtual float GetKeyTurnFactor(bool loose, bool fourWheelDrive);
  virtual float GetCentringRate(bool loose);
  virtual float GetCounterSteerRate(bool loose);
  virtual float GetMaxTurnAngle(float speedKmh, bool loose);
  virtual void UpdateWheelDirections(float dt);
  virtual void ApplyThrottle();
  virtual float EngineLimiterFactor();
  virtual bool ShapeLeftSteerInput() { return true; }
  virtual bool ShapeRightSteerInput() { return true; }
  // Like its neighbours, this is a yes/no switch that a derived car can override to choose another
  // input treatment without rewriting the steering or brake code itself.
  virtual bool IgnoreBrakeKeyCurve() { return true; }
  virtual bool UseTurnRateB() { return true; }
  virtual bool UseTurnRateA() { return true; }
  virtual void Accelerate(float x, bool releaseBrake);
  // Goes through the virtual Accelerate, so a derived car that overrides Accelerate also changes
  // full throttle. BrakeFull relies on Brake in the same way.
  virtual void AccelerateFull(bool releaseBrake) { Accelerate(1.0f, releaseBrake); }
  virtual void ReleaseThrottle(bool releaseBrake);
  virtual void Brake(float x, bool releaseThrottle);
  virtual void BrakeFull(bool releaseThrottle) { Brake(1.0f, releaseThrottle); }
  virtual void ReleaseBrake(bool releaseThrottle);
  // Assigns and returns in one expression, so the result is the new state and not the previous
  // one. The handbrake is either on or off: 0.6 pulls it, while exactly 0.5 leaves it off.
  virtual bool SetHandbrake(float x) { return m_bHandbrake = x > 0.5f; }
  virtual void HandbrakeOn() { SetHandbrake(1.0f); }
  // Clears the flag directly, whereas HandbrakeOn goes through the virtual SetHandbrake. A derived
  // car that adds work to SetHandbrake must override this too if the release is to do that work.
  virtual void HandbrakeOff() { m_bHandbrake = false; }
  virtual bool IsHandbrakeOn() { return m_bHandbrake; }
  virtual float SteerLeft(float x);
  virtual void SteerLeftFull();
  virtual void ReleaseSteerLeft();
  virtual float SteerRight(float x);
  virtual void SteerRightFull();
  virtual void ReleaseSteerRight();
  virtual float ShapeSteerInput(float x);
  virtual void ShiftUp();
  virtual void ShiftDown();
  virtual void SelectGear(int gear);
  virtual void Park();
  virtual float GetChassisSpeed();
  // The factor 0.036 turns centimetres per second into km/h, which shows the unit of the stored
  // speeds: 1000 becomes 36 km/h. This figure follows the wheels, so it can differ from
  // GetSpeedKmh when they spin or lock.
  virtual float GetWheelSpeedKmh() { return GetWheelSpeed() * 0.036f; }
  float GetSpeedKmh() override { return GetChassisSpeed() * 0.036f; }
  float GetEngineSpeed() override;
  virtual float GetEngineSpeedRatio();
  virtual float GetEngineSpeedPeakRatio();
  virtual float GetEngineSpeedPeak() { return m_fEngineSpeedPeak; }
  virtual float DisplayEngineSpeed();
  // Has two results: the return value, and load, which is a non-const reference and so needs a
  // variable from the caller.
  virtual float DisplayEngineSpeedScaled(float& load);
  virtual float GetEngineSpeedRingMax();
  virtual void SetStability(float x);
  virtual bool IsPureDriveLayout();
  virtual int GetGear();
  virtual void SetSharedSteerTuning(float a, float b, float c, float d);
  virtual void RequestEffectsReset() {}
  virtual void PlaceOnGround(const vec3& position, const vec3& forward);
  virtual float GetGroundClearance();
  virtual void ResetDrivetrainState();
  virtual void SetWheelsMass(float x);
  virtual float GetWheelMass(int i);
  // Null can mean an index outside 0 to 3 or a slot that has no wheel, since the array starts out
  // empty. Callers must test the result before using it.
  virtual Wheel* GetWheel(int i) { return i >= 0 && i < 4 ? m_apWheels[i] : nullptr; }
  virtual void SetWheelsMassPart2(float x);
  virtual void SetWheelsMassPart1(float x);
  virtual void SetDriveSplit(float x);
  float GetDriveSplit() override { return m_fDriveSplit; }
  // Both ends are excluded: a split of 0 or 1 sends all drive to one axle and counts as two-wheel
  // drive. The starting split of 0.5 makes a new car four-wheel drive.
  virtual bool IsFourWheelDrive() { return m_fDriveSplit > 0.0f && m_fDriveSplit < 1.0f; }
  virtual void SetEngineMaxRPM(float x);
  virtual float GetMaxRpmSetting() { return m_fMaxRpmSetting; }
  virtual void SetEngineAuxRPM(float x);
  virtual void OnBrakeStart() {}
  virtual void OnBrakeStop() {}
  virtual void OnSteerValue(float x) { (void)x; }
  virtual void SetSurfaceTableValue(float x);
  virtual void SetWheelsTyreIndex(int x);
  virtual int GetTyreIndex();
  virtual void SetSteerSpeedSetting(float x);
  // The factor is 1 / 0.6, so settings from 0 to 1 correspond to stored values from 0.7 to 1.3.
  // The starting value of 1.0 reads as 0.5, the middle of the range.
  virtual float GetSteerSpeedSetting() { return (m_fSteerSpeedSetting - 1.0f) * 1.6666666f + 0.5f; }
  virtual void SetUpShiftTime(float x);
  virtual void DisableRandomGear();
  void OnEngineLugging() override {}
  virtual void ReservedHook() {}
  virtual void SetSuspensionERP(float x);
  virtual void SetSuspensionCFM(float x);
  virtual bool CreateAttachments(const ScriptRef& keyword);
  virtual void ReadAttachments(IGSObject* camera);
  virtual float GetSteerInput() { return m_fSteerInput; }
  virtual void SetSteerInput(float x) { m_fSteerInput = x; }
  virtual bool IsNitroActive() { return false; }
  virtual int GetVehicleType() { return -1; }
  // The second vehicle kind of a racer's garage entry; plain cars have none.
  virtual bool GetVehicleKind() const { return false; }
  // Runs when the vehicle hands the physics its parameters; a car keeps the
  // engine's own friction.
  virtual void ApplyPhysicsFriction() {}
  bool IsAI() override { return false; }
  virtual vec3& GetPosition(vec3& out);
  virtual void UpdateSteerInput();
  virtual float GetSteerInputRate();
  virtual float GetSteerExaggeration() { return 0.0f; }
  virtual qrv::string& GetCarName(qrv::string& out);
  // Reads the same flag as IsHandlingFlagSet but is a separate virtual. A class that overrides one
  // has to override the other, or the two could both be true.
  virtual bool IsHandlingFlagClear() { return !m_bHandlingFlag; }
  bool IsHandlingFlagSet() override { return m_bHandlingFlag; }
  virtual qrv::string& GetDisplayName(qrv::string& out);
  virtual vec3& GetForward(vec3& out);
  virtual vec3& GetUp(vec3& out);
  virtual vec3& GetLeft(vec3& out);
  virtual vec3& GetPositionB(vec3& out);
  virtual vec3& GetVelocity(vec3& out);
  virtual bool IsInPlay() { return true; }
  virtual float GetGroundTime() { return 0.0f; }
  // Starts at zero, so before the first landing the time since landing equals the whole physics
  // clock. An override also changes GetTimeSinceLastLanding, which calls this virtual; it must
  // answer on the same clock as PhysicsNow.
  virtual float GetLandingTime() { return m_fLandingTime; }
  // On the car's own physics clock, which the landing time is stamped by.
  float GetTimeSinceLastLanding() { return PhysicsNow() - GetLandingTime(); }
  virtual bool WantsExtraDownForce() { return false; }
  virtual bool IsBackflipHeld() { return false; }
  bool HasPowerBonus() override { return false; }
  virtual bool SimulatesPhysics() { return false; }

  // The same query as GetVelocity, for callers outside the car family.
  vec3 GetChassisVelocity();
  // Zero stands for no body. It is returned for an index outside 0 to 3 and is also the starting
  // content of each slot, so a caller must check for it before passing the handle on.
  int GetWheelBodyHandle(int index) override { return index >= 0 && index < 4 ? m_ahWheelBody[index] : 0; }
  int GetWheelJointHandle(int index) override { return index >= 0 && index < 4 ? m_ahWheelJoint[index] : 0; }
  // Both front wheels present, and whether either stands on tarmac.
  bool FrontOnTarmac() const;
  // Splits the surfaces into two groups, tarmac and everything else, matching the Tarmac and Loose
  // pairs of curves below. A new hard surface has to be added here, or it will count as loose.
  static bool IsTarmacGroup(int surface) { return surface == 1 || surface == 7 || surface == 10; }

  bool m_bArcadeHandling = false;
  bool m_bHandlingFlag = true;
  int m_iReserved = 0;
  float m_fAirDragScale = 1.0f;
  float m_fWaterDragScale = 1.0f;
  float m_fSteerOutput = 0.0f;
  float m_fEngineLoadScale = 1.0f;
  bool m_bApplyForces = true;
  Engine* m_pEngine = nullptr;
  Gearbox* m_pGearbox = nullptr;
  bool m_bAuxFlag = false;
  bool m_abWheelBroken[4] = {false, false, false, false};
  int m_hChassisBody = 0;
  int m_ahWheelBody[4] = {0, 0, 0, 0};
  int m_ahWheelJoint[4] = {0, 0, 0, 0};
  qrv::string m_sWheelMesh{"Wheel.MSH"};
  qrv::string m_sSpareMesh;
  qrv::string m_sBrokenWheelMesh{"sun_face.msh"};
  // Plain pointers that release nothing by themselves. The ids of parts this car created are kept
  // apart in m_aiOwnedIds, so a pointer in this array does not by itself prove ownership.
  Wheel* m_apWheels[4] = {nullptr, nullptr, nullptr, nullptr};
  bool m_bInitDone = false;
  qrv::string m_asWheelHook[4];
  qrv::string m_asBrakeDisc[4];
  qrv::string m_asBrake[4];
  qrv::string m_asSuspension[4];
  float m_fStabilityAirborne = 3.0f;
  float m_fStabilityGrounded = 5.0f;
  // Starts equal to the grounded value, and not the airborne one, so a new car begins as if it
  // stood on its wheels. Changing the grounded default means changing this one as well.
  float m_fStabilityCurrent = 5.0f;
  float m_fDownForceAllWheels = 40.0f;
  float m_fDownForceFewWheels = 40.0f;
  float m_fDownForceSpecial = 240.0f;
  float m_fDownForce = 40.0f;
  float m_fBrakeScale = 1.25f;
  float m_fBrakeBalance = 0.5f;
  // The curve members down to the turn-help ones start as null and need loading before anything
  // evaluates them. Tarmac and Loose variants come in pairs, so a new curve for one ground usually
  // needs its partner.
  Curve* m_pCurveSlipLatByLongTarmac = nullptr;
  Curve* m_pCurveSlipLatByLongLoose = nullptr;
  Curve* m_pCurveSlipLongByLatTarmac = nullptr;
  Curve* m_pCurveSlipLongByLatLoose = nullptr;
  Curve* m_pCurveSlopeSlip = nullptr;
  Curve* m_pCurveBrakeStrength = nullptr;
  Curve* m_pCurveTorqueNormal = nullptr;
  Curve* m_pCurveTorqueSport = nullptr;
  Curve* m_pCurveTorqueCoeff = nullptr;
  Curve* m_pCurveEngineResistance = nullptr;
  // In centimetres per second and signed: IsRollingForward reads the sign, and GetWheelSpeedKmh
  // keeps it.
  float m_fWheelSpeed = 0.0f;
  Curve* m_pCurveMaxTurnAngleTarmac = nullptr;
  Curve* m_pCurveMaxTurnAngleLoose = nullptr;
  Curve* m_pCurveAnalogSteerKey = nullptr;
  float m_fAnalogSteerKeyBlend = 1.0f;
  float m_fSteerAngle = 0.0f;
  Curve* m_pCurveTurnSpeedTarmac = nullptr;
  Curve* m_pCurveTurnSpeedLoose = nullptr;
  Curve* m_pCurveKeyTurnTarmac = nullptr;
  Curve* m_pCurveKeyTurnLoose2WD = nullptr;
  Curve* m_pCurveKeyTurnLoose4WD = nullptr;
  Curve* m_pCurveBrakeKey = nullptr;
  float m_fSteerKeyTime = -1.0f;
  float m_fBrakeKeyTime = -1.0f;
  float m_fStabilityTimer = -1.0f;
  Curve* m_pCurveAirResistance = nullptr;
  Curve* m_pCurveAirResistanceMod = nullptr;
  float m_fAverageSlipSpeed = 0.0f;
  bool m_bInWater = false;
  float m_fSteerInput = 0.0f;
  float m_fSteerTarget = 0.0f;
  // A multiplier with 1.0 as its neutral value, not the 0 to 1 setting itself;
  // GetSteerSpeedSetting converts between the two.
  float m_fSteerSpeedSetting = 1.0f;
  float m_fThrottle = 0.0f;
  float m_fThrottleCut = 0.0f;
  float m_fBrake = 0.0f;
  bool m_bHandbrake = false;
  bool m_bSteerLeftHeld = false;
  bool m_bSteerRightHeld = false;
  float m_fSteer = 0.0f;
  float m_afEngineSpeedRing[5] = {0, 0, 0, 0, 0};
  // Position in the five-entry ring above, so it has to wrap from 4 back to 0. The ring starts
  // filled with zeros, and a mean taken over all five entries before it has filled would come out
  // too low.
  int m_iEngineSpeedRingIndex = 0;
  float m_fEngineSpeedPeak = 0.0f;
  float m_fEngineSpeedPeakPrev = 0.0f;
  bool m_bStoppedInNeutral = false;
  bool m_bInputBlocked = false;
  float m_afWheelLoad[4] = {0, 0, 0, 0};
  float m_fDriveSplit = 0.5f;
  Curve* m_pCurveSlipBySpeedLoose = nullptr;
  Curve* m_pCurveSlipBySpeedTarmac = nullptr;
  Curve* m_pCurveTireResistanceLat = nullptr;
  float m_fLongGrip = 1.0f;
  float m_fLatGrip = 1.0f;
  float m_fLatGripFront = -1.0f;
  float m_fLatGripRear = -1.0f;
  float m_fBrakeBase = 0.66f;
  int m_iDifferentialMode = -1;
  float m_fMaxThrottle = 1.0f;
  float m_fMaxBrake = 1.0f;
  float m_fMaxSteerLeft = 1.0f;
  float m_fMaxSteerRight = 1.0f;
  float m_afFiltered[4] = {0, 0, 0, 0};
  vec3 m_avWheelForceAvg[4];
  bool m_bAirborne = false;
  bool m_bWasAirborne = false;
  float m_fAirborneTime = 0.0f;
  vec3 m_vLiftOffPosition;
  // A position vector cannot say by itself whether it was ever recorded, since the origin is a
  // valid place. This flag carries that information, so check it before using the position above.
  bool m_bLiftOffPositionKnown = false;
  float m_fLiftOffTime = 0.0f;
  float m_fLandingTime = 0.0f;
  bool m_bDigitalTurnHelp = true;
  Curve* m_pCurveTurnHelpSpeedTarmac = nullptr;
  Curve* m_pCurveTurnHelpSpeedLoose = nullptr;
  Curve* m_pCurveTurnHelpTimeLoose = nullptr;
  Curve* m_pCurveTurnHelpTimeTarmac = nullptr;
  Curve* m_pCurveArcadeTurnSpeed = nullptr;
  float m_fLastSteerRight = 0.0f;
  float m_fLastSteerLeft = 0.0f;
  bool m_bSteerReversal = false;
  int m_iWheelsContactFlag = 0;
  int m_iWheelsTouching = 0;
  float m_fYawSteerGain = -0.06f;
  float m_fYawDamping = 0.92f;
  float m_fYawRateLimit = 1.2f;
  bool m_bYawLimitEnabled = true;
  float m_fReservedHalf = 0.5f;
  IGSObject* m_pCamera = nullptr;
  int m_iOwnViewId = -1;
  int m_iPrevViewId = -1;
  // Kept as a bare pointer beside the previous view id. Nothing here extends the level's lifetime,
  // so it must not be used after the level is gone.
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
  // Slots 2 and 3 hold the axle ranges, slot 4 the centre bias and slot 5 the centre range. Code
  // addresses them by number, so the order of these starting values must not change.
  float m_afDiffBias[8] = {1, 1, 1, 1, 1, 0.2f, 100000.0f, 0.001f};
  vec3 m_avSuspensionQuery[4];
  float m_afWheelBodyForwardSpeed[4] = {0, 0, 0, 0};
  bool m_bTorqueLimiter = true;
  float m_fTorqueLimiter = 1.0f;
  float m_fLimiterGain = 0.75f;
  float m_fLimiterSpan = 1000.0f;
  float m_fLimiterSlipSpeed = 1000.0f;
  float m_fLimiterBounceRange = 200.0f;
  float m_fLimiterBounceValue = 0.0f;
  float m_fLimiterBounceDir = -1.0f;
  float m_fAtLimitSince = 0.0f;
  bool m_bAtLimit = false;
  // The empty braces set all 24 slots to null, so a combination of kind, ground and axle that has
  // no curve can be told apart from one that has.
  Curve* m_apDiffCurves[24] = {};
  vec3 m_vCameraViewOffset{25.0f, 154.0f, 56.0f};
  vec3 m_avWheelSideCorrection[4];
  vec3 m_vChassisVelocity;
  vec3 m_vSideCorrectionSum;
  bool m_ShowNameLabel = false;
  bool m_bAttachSpinning = true;
  vec3 m_vLiftOffForward;
  float m_fSteerRateGain = 1.0f;
  float m_fTurnSpeedGroundDev = 0.0f;
  float m_fAirSteerFactor = 1.0f;
  float m_fTurnSpeedAirDev = 0.0f;
  float m_fAccelFactor = 1.0f;
  float m_fAccelDevMin = 0.0f;
  float m_fAccelDevMax = 0.0f;
  float m_fBoostAccelFactor = 1.0f;
  float m_fBoostAccelDev = 0.0f;
  bool m_bDeadHookDone = false;
  // True from the moment the pre-step takes each wheel's ground velocity until
  // it ends: nothing in between moves a wheel body or turns the chassis, so
  // the taken values stand for every later read of that step.
  bool m_bGroundVelocitiesTaken = false;
  float m_fPower = 0.0f;
  float m_fMaxRpmSetting = 7500.0f;

  // Chunk 155 after the actor's chunk: references, then the fields in order.
  static constexpr int kSaveChunkId = 155;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // What the car carries from one step to the next (RunState.h).
  template <typename IO>
  void TransferRunState(IO& io) {
    // One template can serve saving and loading, which keeps both directions on the same fields in
    // the same order. With an IO that works sequentially, adding or swapping a field changes the
    // layout, and state written earlier no longer lines up.
    io.F(m_fDownForceFewWheels), io.F(m_fSteerTarget);
  }

  // The last suspension force the post-update looked at, kept for debugging.
  static vec3 s_vLastSuspensionDebug;
  // Tuning values every car shares that no car operation reads.
  static float s_afSharedSteerTuning[4];
  // Static, so a value written through one car is seen by every car, unlike the grip and brake
  // settings, which each car holds for itself.
  static float s_afSurfaceTable[13];

  // Test seam: forgets the shared slip-curve tables (their curves belong to
  // the curve manager, which tests drop between runs).
  static void ResetSlipCurveTables();

 protected:
  // Each is one item of the pre-step, in the step's order.
  void BreakDamagedWheels();
  // The step items are not declared virtual. A derived car changes the step by overriding the
  // public virtual operations, or by overriding OnODEPreStep itself.
  void ChooseDownForce();
  void FeedWheelForcesBack(bool braking);
  void ApplyWaterDrag(const vec3& direction, float speed);
  void ApplyRollingResistance();
  void RecordEngineSpeed();
  void UpdateJointLock();
  void UpdateContactState();
  bool WheelInContact(int i, float now) const;
  // The car's time source for stamps such as the landing time. Compare stamps only with this
  // clock, since a difference taken between two clocks is meaningless.
  float PhysicsNow();
  static bool InEditor();

 protected:
  // The parts of the classes a derived car picks, owned by this car.
  void CreateEngineOf(CRTTI* engineClass);
  // Lets an override of CreateGearbox name its own gearbox class and leave creation and ownership
  // to the car. The wheel version beside it plays the same role for CreateWheels.
  void CreateGearboxOf(CRTTI* gearboxClass);
  void CreateWheelsOf(CRTTI* wheelClass);

 private:
  // Private, so a derived car cannot call it and has to go through Car's Save and Load to keep
  // these fields. As a template, it can be instantiated only where its body is visible.
  template <typename IO>
  bool TransferFields(IO& io);
  // The curve of that name, or a flat neutral one (said once in the crash
  // log) when the curve file lacks it.
  static Curve* RequiredCurve(const char* name);
  IGSObject* EnsureCamera();
  // Ids of the wheels, the engine and the gearbox this car created.
  int m_aiOwnedIds[6] = {0, 0, 0, 0, 0, 0};
  // Kept apart from the six ids above, whose slots are fully used by four wheels, one engine and
  // one gearbox.
  int m_iCameraId = 0;
};
