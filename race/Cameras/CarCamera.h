/*
 * Holds the state that one frame of camera motion reads and writes, and the virtual steps that
 * work on it. A chase frame samples the target's velocity and acceleration first, since the shakes
 * and drifts react to them, then turns a heading that lags behind the vehicle and places the
 * camera from it. An attached frame samples in the same way but builds its pose from offsets along
 * the vehicle's own axes. Because the steps are virtual, a derived camera can replace one and the
 * shared path calls the replacement.
 */
#pragma once
// The chase camera: it follows one vehicle through fifteen named views. Chase
// views hang behind or around the vehicle and turn after a filtered heading;
// attached views sit at an offset in the vehicle's own frame and turn with
// it. Cinematic views drift their field of view, height and tilt, shake, and
// move on to the next view when the vehicle stays out of sight.

#include "games/RoriRUR/Game/Object/Camera.h"
#include "race/Cameras/CameraHooks.h"

class IControlObject;
class ScriptRef;

// Per-view values a vehicle's parameter file gives in a "Camera" block.
class CamStateParams {
 public:
  static constexpr int kClassId = 0x2008C;
  static constexpr int kSaveChunkId = 123;

  void ParseKey(const ScriptRef& keyword);
  void ParseBlock(const ScriptRef& block);
  void Save(ISaveFile* file) const;
  void Load(ISaveFile* file);

  bool Loaded = false;
  vec3 Offset;
  float AngleH = 0.0f;
  float AngleV = 0.0f;
  // No real field of view is negative, so the default of -1 cannot be confused with an angle read
  // from a file.
  float FOV = -1.0f;
  float FOVStart = -1.0f, FOVEnd = -1.0f;
  float FOVMinSpeed = 100.0f, FOVMaxSpeed = 200.0f;
  vec3 FOVOffset;
  float Speed = -1.0f;
  float FOVSpeed = -1.0f;
  float AccelMin = -1.0f, AccelMax = -1.0f;
  vec3 AccelOffsetMin, AccelOffsetMax;
  float AccelSpeed = -1.0f;
  float BrakeMin = -1.0f, BrakeMax = -1.0f;
  vec3 BrakeOffsetMin, BrakeOffsetMax;
  float BrakeSpeed = -1.0f;
  float MRBMinSpeed = -1.0f, MRBMaxSpeed = -1.0f, MRBMax = -1.0f;
  float TurningAngleLeft = 0.0f, TurningAngleRight = 0.0f;
  float TurningSpeed = 0.0f, TurningSpeedReturn = 0.0f;
  bool HideTarget = false;
  float DirInterpolation = -1.0f;
  float MinAngleToModifyInterpolation = -1.0f;
  float FollowCarLinVel = -1.0f;
};

// One random drift (field of view or height) or shake channel.
struct CarCameraShakeChannel {
  // The two latest random points and the last smoothed output. A zero last means there is no
  // earlier output to blend with.
  vec3 previous, next, last;
  // The phase grows by rate times frame time and a new point is drawn when it reaches 1. A rate of
  // 0 marks a channel not yet started, and a frequency of 0 or less switches it off. Smoothing is
  // the share of the new value: 0.2 keeps 0.8 of the old output.
  float rate = 0.0f, phase = 0.0f, frequency = 0.0f, amplitude = 20.0f, smoothing = 0.2f;
};
struct CarCameraDrift {
  // A target of -1 asks for a first draw. Smoothing is the share of the old value kept in each
  // 0.01 s step: at 0.9975, a hundred steps leave about 78% of the gap, so a second closes roughly
  // a fifth of it.
  float rate = 0.05f, target = -1.0f, smoothing = 0.9975f, minimum = 45.0f, maximum = 85.0f;
};

class CarCamera : public SimpleCamera, public IChaseCamera {
 public:
  static constexpr int kClassId = 0x2008B;
  static constexpr int kViewCount = 15;
  static constexpr float kWatchdogLimit = 2.0f;
  static CRTTIGameScript<CarCamera> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static const char* GetViewName(int view);
  // The view a "Camera" block name maps to, -1 for none.
  static int ViewOfBlockName(const char* name);

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  // The records of the fifteen views follow the camera's own chunk.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  virtual void Update();
  virtual void GetViewPosition(vec3& out);
  virtual void LookFrom(const vec3& lookPoint, const vec3& position);
  virtual bool ClampToGround(vec3& point, float margin);
  virtual void ResetViewState();
  virtual void TuneViewByKey(int key, bool pressed);
  virtual void ApplyAlwaysOnTop();
  // Both calls are virtual, so a derived camera with other views changes the stepping by
  // overriding GetNextView or SetView.
  virtual void SwitchToNextView() { SetView(GetNextView()); }
  virtual int GetNextView() const { return m_View + 1 < kViewCount ? m_View + 1 : 0; }
  virtual void SetView(int view);
  virtual void AttachToTarget();
  virtual void EnterView(const char* name);
  virtual int GetView() const { return m_View; }
  // Stores the pointer and nothing else: the heading, its history and the sampled velocity still
  // describe the former target until a reset or later frames replace them.
  virtual void SetTarget(IGSObject* model) { m_Target = model; }
  void SetChaseTarget(IGSObject* target) override { SetTarget(target); }
  virtual IGSObject* GetTarget() const { return m_Target; }
  // Where the rider looks in the first-person view, as the pad asks.
  void SetFppLookVertical(float value) { m_FppLookVertical = value; }
  void SetFppLookHorizontal(float value) { m_FppLookHorizontal = value; }
  float GetFppLookVertical() const { return m_FppLookVertical; }
  float GetFppLookHorizontal() const { return m_FppLookHorizontal; }
  virtual void SetFOVAndTop();
  virtual bool GroundHeight(vec3& point, float margin);
  virtual void FollowTarget();
  virtual void UpdateWatchdog();
  virtual bool IsTargetInView();
  virtual bool RaytraceObstacle() { return m_Target == nullptr; }
  virtual bool IsTargetBeyondFog();
  virtual void PointAlong(const vec3& direction, const vec3& position);
  virtual void ResetHeading();
  virtual void GetTargetPosition(vec3& out);
  virtual bool GroundHeightChase(vec3& point, float margin);
  virtual void UpdateChase();
  virtual void LookAtChase(const vec3& lookPoint, const vec3& position);
  virtual float GetViewHalfWidthAtTarget();
  virtual vec3 UpdateShake(float frameTime, const vec3& direction);
  virtual vec3 UpdateCrash(float frameTime, const vec3& direction);
  virtual void UpdateFOV();
  virtual bool CheckObstacle();
  virtual void UpdateHeight();
  virtual void UpdateSway();
  virtual void UpdateChaseFrame();
  virtual void ResetChaseState();
  virtual void UpdateChaseWithObstacles();
  virtual void ResetAttachedState() { ResetChaseState(); }
  virtual void ResetAttachedView();
  virtual void UpdateAttached();
  virtual void GetAttachedPosition(vec3& out);
  virtual void LookAtAttached(const vec3& lookPoint, const vec3& position);
  virtual void GetTargetUp(vec3& out);
  virtual void GetTargetForward(vec3& out);
  virtual void GetDriverPosition(vec3& out);
  virtual void GetWheelPosition(vec3& out);
  // The set-up of each view (its values in the view table).
  virtual void SetupBackCam1() { SetupChaseView(0); }
  virtual void SetupBackCam2() { SetupChaseView(1); }
  virtual void SetupOrbitCam() { SetupChaseView(2); }
  virtual void SetupHelicopterCam() { SetupChaseView(3); }
  // Views 4 to 9 take the attached set-up, 0 to 3 and 10 to 14 the chase set-up. The number passed
  // is the view's index, so reordering views means changing it here too.
  virtual void SetupBonnetCam() { SetupAttachedView(4); }
  virtual void SetupFrontBumperCam() { SetupAttachedView(5); }
  virtual void SetupDriverCam() { SetupAttachedView(6); }
  virtual void SetupInsideSpyCam1() { SetupAttachedView(7); }
  virtual void SetupInsideSpyCam2() { SetupAttachedView(8); }
  virtual void SetupWheelCam() { SetupAttachedView(9); }
  virtual void SetupForCam() { SetupChaseView(10); }
  virtual void SetupForCam2() { SetupChaseView(11); }
  virtual void SetupBackRear() { SetupChaseView(12); }
  virtual void SetupWheelRear() { SetupChaseView(13); }
  virtual void SetupFrontRear() { SetupChaseView(14); }
  virtual void SetupTopView();
  virtual bool ShowsExteriorEffects() const { return true; }

  // Null has two meanings: the index is outside 0 to 14, or the view has no record. The range
  // check matters because a derived camera may use view numbers past this array.
  CamStateParams* GetViewParams(int view) const {
    return view >= 0 && view < kViewCount ? m_ViewParams[view] : nullptr;
  }

  IGSObject* m_Target = nullptr;
  CamStateParams* m_ViewParams[kViewCount] = {};
  // A negative timer is switched off. From 0 up it counts how long its condition has held without
  // a break, and it drops back to 0 when the condition ends.
  float m_OutOfViewTime = -1.0f, m_OccludedTime = -1.0f, m_FogTime = -1.0f;
  float m_SampleTime = -1.0f;
  // Measured along the target's own axes, not the world's: x is left, y is up and z is forward.
  vec3 m_TargetVelocity, m_PrevTargetVelocity, m_TargetAcceleration;
  int m_WheelIndex = 2;
  float m_FOV = 89.0f;
  // The turn gain is the share of the remaining angle closed in each 0.001 s step, and the maximum
  // rate is in degrees per second. A soft angle of 0 leaves the gain constant.
  float m_VelocityWeight = 0.25f, m_TurnGain = 0.003f, m_TurnSoftAngle = 0.0f, m_MaxTurnRate = 150.0f;
  float m_LookHeight = 180.0f, m_Height = 0.0f, m_Distance = 440.0f;
  int m_View = 0;
  float m_FppLookVertical = 0.0f, m_FppLookHorizontal = 0.0f;
  float m_Turn = 0.0f, m_Tilt = 0.0f, m_TuneTilt = 0.0f, m_TuneTurn = 0.0f;
  int m_ObstacleIterations = 8;
  float m_LastObstacleCheck = -1.0f;
  bool m_AlwaysOnTop = false;
  float m_OffsetLeft = 0.0f, m_OffsetUp = 158.0f, m_OffsetForward = 65.0f;
  float m_BumpAmplitude = 0.0f, m_BumpStart = -1.0f, m_BumpDuration = 0.7f, m_BumpFrequency = 6.0f;
  float m_BumpThreshold = 400.0f, m_BumpMax = 1.5f, m_BumpGain = 0.01f, m_BumpFreqX = 1.0f, m_BumpFreqY = 1.0f;
  float m_BumpSensitivity = 0.3f;
  CarCameraShakeChannel m_ShakeA, m_ShakeB;
  CarCameraDrift m_FOVDrift, m_HeightDrift;
  float m_OrbitSpeed = 1.0f, m_OrbitAngle = 0.0f;
  float m_HardAcceleration = 10000.0f;
  float m_SwayRate = 0.05f, m_SwayMin = 0.0f, m_SwayMax = 0.3f, m_SwayAngle = 0.0f, m_SwayAmplitude = 0.0f;
  float m_SwayDuration = 1.0f, m_SwayFrequency = 50.0f, m_SwayStart = -1.0f;
  vec3 m_TargetUp, m_TargetForward, m_TargetLeft, m_LookPoint, m_AnchorPosition;
  // While the frame time is negative the stepped filters do not run, and a chase view takes the
  // averaged heading directly.
  float m_FrameTime = -1.0f, m_LastTime = -1.0f;
  bool m_Tuning = false;
  vec3 m_Heading{0.0f, 0.0f, 1.0f};
  vec3 m_AverageHeading;
  // A ring of the ten latest blended directions, with m_HeadingIndex at the slot to be written
  // next. A zero vector marks an empty slot and is left out of the sum.
  vec3 m_HeadingHistory[10];
  int m_HeadingIndex = 0;
  vec3 m_TargetPosition, m_ShakeSum, m_CrashShake, m_RandomOffset;

 protected:
  IControlObject* TargetControl() const;
  ICameraTarget* TargetVehicle() const;
  // The chassis velocity in the world frame (zero without a body).
  vec3 TargetChassisVelocity() const;
  float PhysicsTime() const;
  void RunViewSetup(int view);
  void SetupChaseView(int view);
  void SetupAttachedView(int view);
  void ApplyChaseRecord(int view);
  void ApplyAttachedRecord(int view, bool tune);
  vec3 ShakeChannelStep(CarCameraShakeChannel& channel, const vec3& direction, bool crash);
  void StepDrift(CarCameraDrift& drift, float& value, bool hardHitRule);
  void TurnHeading(const vec3& average);
};
