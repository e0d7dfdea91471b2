#pragma once
// The race follow camera: the camera a race is seen through. It follows one
// vehicle through sixteen views of its own (the chase behind the rider,
// replay views, a view without a target, intro and cinematic fly-bys, a
// crash view, an orbit, a first-person view and race-mode views), reads its
// parameters from "Data\Camera\GameCameraManager.scr", and carries the
// shakes, kicks and screen effects of the race.

#include <memory>
#include <vector>

#include "race/Cameras/CameraKicks.h"
#include "race/Cameras/CameraShake.h"
#include "race/Cameras/CarCamera.h"
#include "race/Cameras/KeySpline.h"

class ModelObject;
class HUDManager;

struct CameraFovState {
  float target = 0.0f;
  float rate = 0.0f;
  bool entered = false;
};

struct CameraRadialBlur {
  bool enabled = false;
  float rate = 0.0f, minSpeed = 60.0f, rangeLow = 0.1f, maskScaleLow = 0.0f, maxSpeed = 120.0f;
  float rangeHigh = 0.1f, maskScaleHigh = 0.0f, rangeNitro = 0.1f, maskScaleNitro = 0.0f;
  int samples = 10;
  float maskBias = 0.5f;
  float centreXRead = 0.0f, centreYRead = 0.0f;
  float range = 0.1f, maskScale = 0.0f;
  float centreX = 0.5f, centreY = 0.5f;
  float spare0 = 0.0f, spare1 = 0.0f;
};

struct CameraNitroKick {
  vec3 direction;
  bool running = false;
  float amplitude = 0.0f;
  bool enabled = false;
  float halfPeriod = 0.0f;
  float frequency = 45.0f;
  float startTime = 0.0f;
  int mode = 1;
};

struct CameraImpactKick {
  float duration = 0.0f, startTime = 0.0f, halfPeriod = 0.0f, spare = 0.0f;
  bool active = false;
  vec3 direction;
};

struct IntroShot {
  std::vector<vec3> positionKeys;
  std::vector<vec3> targetKeys;
};

// Pose and timers the cinematic views share.
struct CinematicState {
  vec3 position{1, 1, 1}, forward{1, 1, 1}, up{1, 1, 1}, velocity{1, 1, 1}, spare{1, 1, 1};
  float spareScale = 1.0f;
  float viewTime = 0.0f;
  float lastRaytraceTime = 0.0f;
  float lastSeenTime = 0.0f;
  ICameraPathPoint* pathPoint = nullptr;
  bool effectsActive = false;
  float savedGlowThreshold = -1.0f;
  float savedGlowFactor = -1.0f;
  int lastView = 0;

  void Update(const vec3& newPosition, const vec3& newForward, const vec3& newUp, float dt);
};

class CarCameraOffRoad : public CarCamera {
 public:
  static constexpr int kClassId = 0x222F7;
  static constexpr int kViewTotal = 16;
  // The rider's-eye view, which the rider, the body and the wheel visuals all ask after.
  static constexpr int kIntroView = 7;
  static constexpr int kFirstPersonView = 13;
  static constexpr const char* kParameterFile = "Data\\Camera\\GameCameraManager.scr";
  static constexpr const char* kNitroFile = "NitroEffectsParams.scr";
  static constexpr const char* kIntroFile = "IntroCamera.scr";
  static constexpr const char* kOrbitFile = "CutSceneCamera.scr";
  static CRTTIGameScript<CarCameraOffRoad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  CarCameraOffRoad();
  ~CarCameraOffRoad() override;

  // ---- views and parameters.
  // The chase camera's own frame does not run: LateUpdate is this camera's.
  void OnPostUpdate() override {}
  void LateUpdate() override;
  void Update() override;
  void SetView(int view) override;
  void AttachToTarget() override;
  void SetTarget(IGSObject* model) override;
  void GetTargetPosition(vec3& out) override;
  void OnDestroy() override;
  // The view and the start state; in the intro its racer, state and shot.
  void DescribeState(std::string& out) override;
  void Load(ISaveFile* file) override;
  void SetHUDManager(HUDManager* manager) { m_HUDManager = manager; }
  ICameraTarget* GetViewedCar() const { return m_ViewedCar; }
  void UpdateHUDVisibility();
  void SelectView(int request);
  bool IsViewAvailable(int view) const;
  void ReturnToRaceView() { SetView(m_ReturnView); }
  void FocusOnObject(IControlObject* object);
  void AddImpactShake(float x, float y, float z, float interval);
  void AddImpactShakeWeighted(float x, float y, float z, const vec3& rotationWeights, float interval);
  void AddLightImpactShake(float x, float y, float z);
  unsigned GetShakeCount() const;
  void LoadParameters(int vehicleType, const char* cameraName);
  float GetSpeedFactor() const;
  // Script method.
  void HideHUDInfo();
  int GetRaceView() const { return m_View; }
  // The race camera keeps its own view number (its views outnumber the base's);
  // callers holding it as a CarCamera must read that one.
  int GetView() const override { return m_View; }
  // The developer orbit's held controls. Axis 0 turns round the target,
  // 1 rises and 2 closes in (a positive value pulls the eye toward it); with
  // pan set they move the point looked at sideways, up and forward instead.
  void SetDeveloperViewInput(int axis, bool pan, float value);
  // The orbit's heading leaves the target's or follows it again; leaving it
  // keeps the heading the view has now, so the picture does not jump.
  void ToggleDeveloperViewHeading();
  void ResetDeveloperViewOffset() { m_OrbitPan = vec3(); }

  // ---- chase motion.
  void ApplyChaseDefaults();
  void UpdateChase() override;
  // The developer's special cameras, one for each of their three buttons.
  static constexpr int kSpecialCameraCount = 3;
  void SelectSpecialCamera(int button);
  void EnsureSpecialCameraRig();
  void GetResourcesUsed(std::vector<std::string>& list) const;
  float UpdateFovBlend(float step, float speedFactor, float u);
  void UpdateStateFov();
  void UpdateSpeedShake(ICameraTarget* vehicle);
  void ApplySlideSwing(const vec3& lookAt, vec3& eye);
  void UpdateLanding(const vec3& viewDir, const vec3& eye, const vec3& up);

  // ---- screen effects.
  void StartWaterSplat(float strength, float lifeTime, float spread, float shape, bool keepWaterLayer);
  // The speed shake a level script sets by the racer's speed.
  struct ScriptSpeedShake {
    float amplitude = 0.0f;
    float startTime = 0.0f;
    float lifeTime = 0.0f;
  };
  void SetScriptSpeedShake(float amplitude, float startTime, float lifeTime) {
    m_ScriptSpeedShake = {amplitude, startTime, lifeTime};
  }
  const ScriptSpeedShake& GetScriptSpeedShake() const { return m_ScriptSpeedShake; }
  // The track's camera zones move the eye and the looked-at point while the
  // player is inside them.
  void SetPositionShift(const vec3& shift) { m_PositionShift = shift; }
  void SetTargetShift(const vec3& shift) { m_TargetShift = shift; }
  const vec3& GetPositionShift() const { return m_PositionShift; }
  const vec3& GetTargetShift() const { return m_TargetShift; }
  bool IsWaterSplatRequested() const { return m_WaterSplatRequest; }
  void UpdateMudSplat();
  void UpdateWaterSplat();
  void UpdateRadialBlur(float step, ICameraTarget* vehicle);
  void ApplyRadialBlur();
  void ResetMotionBlur();
  void LoadNitroEffectsParams();
  void ApplyNitroKick(vec3& eye, const vec3& viewDir, const vec3& up, vec3& lookAt);
  void StartImpactKick(const vec3& axis, const vec3& vector, float spare, float amplitude, float frequency,
                       float duration);
  void ApplyImpactKick(vec3& lookAt, vec3& eye);
  void RequestMudSplat() { m_MudSplatRequest = true; }

  // ---- intro, cinematic and first-person views.
  // The racers the intro shows, in order; the network race names them while
  // it prepares.
  void SetFollowedRacers(const std::vector<IGSObject*>& racers) { m_IntroRacers = racers; }
  const std::vector<IGSObject*>& GetFollowedRacers() const { return m_IntroRacers; }
  int GetIntroState() const { return m_IntroState; }
  bool IsIntroDone() const { return m_IntroDone; }
  // The camera stands in its start state once a reset has put it into a race
  // view: never before its first reset, never while the intro flies over the
  // racers. The network server's final countdown waits for it; the intro's
  // own states (a shot plays in state 1) say nothing of it.
  static constexpr int kResetStartState = 1;
  int GetStartState() const { return m_StartState; }
  void ReapplyView() { SetView(m_View); }
  // Enters the intro view and starts its shots over the followed racers.
  void PlayIntro();
  // A camera without a target steps no view, so its intro never plays on.
  bool IsIntroPlaying() const { return m_View == kIntroView && !m_IntroDone && m_Target != nullptr; }
  void StartIntro();
  void EndIntro();
  void ApplyCrashEffects();
  void RestoreCrashEffects();
  void PitchCompensation(vec3& eye, vec3& forward, vec3& up);

  // ---- replay and fixed views, lifecycle.
  void SetReplayPose(const vec3& lookAt, const vec3& up, const vec3& position);
  void ResetForRace();
  void SnapshotPose();
  void AddOscillatingKick(float strength, const vec3& direction);
  void AddPushKick(float strength, const vec3& direction, float riseDamping, float fallDamping);

  // View state.
  HUDManager* m_HUDManager = nullptr;
  int m_ReturnView = 0;
  std::unique_ptr<CameraShakeList> m_Shakes;
  int m_View = 5;
  IControlObject* m_FocusObject = nullptr;
  vec3 m_FocusPosition;
  vec3 m_FocusLeft{1, 0, 0};
  vec3 m_RiderLeft{1, 0, 0}, m_RiderForward{0, 0, 1}, m_RiderUp{0, 1, 0};
  vec3 m_RiderPosition, m_RiderVelocity;
  float m_RiderSpeed = 0.0f;
  vec3 m_BlendFromPosition, m_BlendFromForward, m_BlendFromUp, m_BlendFromLeft;
  float m_BlendTime = 0.0f, m_BlendDuration = 0.0f;
  int m_RememberedView = 0;
  float m_AirBlendMax = 0.4f, m_AirBlend = 0.0f, m_AirTime = 0.0f;
  ICameraTarget* m_ViewedCar = nullptr;
  bool m_TargetBoosting = false;
  bool m_ViewLocked = false;
  bool m_Attaching = false;
  float m_SplatOpacity = 0.0f, m_SplatTime = 0.0f;
  std::vector<float> m_SpecialCameraFOV;
  std::unique_ptr<CameraOscillatingKickList> m_OscillatingKicks;
  std::unique_ptr<CameraPushKickList> m_PushKicks;

  // Parameters.
  float m_BumpPower[2] = {0.0f, 1.0f};
  float m_FlyModeParams[5] = {2000, 0.5f, 15, 1.25f, 1000};
  float m_MaxVerticalCorrectionAngle = 0.0f, m_JumpOffset = 0.0f;
  float m_SpeedFOV[3] = {70, 90, 120};
  CameraFovState m_StopFOV, m_DriveFOV, m_BoostFOV, m_InAirFOV;
  vec3 m_MinEyeOffset{0, 0, -170}, m_MidEyeOffset{0, 150, -400}, m_MaxEyeOffset{0, 70, -370};
  vec3 m_MinJoinOffset{100, 155, -5}, m_MidJoinOffset{600, 175, -5}, m_MaxJoinOffset{100, 90, 145};
  float m_MaxSpeed = 5000.0f, m_MidSpeed = 3000.0f;
  float m_MotionBlur[10] = {0.8f, 60, 120, 0.8f, 0.55f, 160, 5, 2, 5, 0.8f};
  bool m_MotionBlurFlag = true;
  float m_ScreenBlur[5] = {0.8f, 60, 120, 0.8f, 160};
  bool m_ScreenBlurFlag = true;
  CameraRadialBlur m_RadialBlur;
  float m_BumpAfterJump = 0.0f, m_LookAtForwardShift = 0.0f;
  vec3 m_PositionShift{0, 0, 0}, m_TargetShift{0, 0, 0};

  // Chase motion.
  float m_SmoothedStep = 0.0f, m_JumpLift = 0.0f;
  vec3 m_AnchorEase, m_AnchorEaseTarget;
  vec3 m_LastHeading{0, 0, 1};
  float m_HeadingTime = 0.0f, m_ThrottleBlend = 0.0f, m_BoostPullBack = 0.0f;
  vec3 m_EyeVector{0, 100, -100}, m_JoinVector{0, 200, -400}, m_LastEyeVector, m_LastJoinVector;
  float m_AirSteer = 0.0f, m_AirLean = 0.0f, m_Rumble = 0.0f, m_RumbleTarget = 0.0f;
  vec3 m_UpBias, m_EyeDrift, m_EyeDriftTarget;
  float m_FovBase = 90.0f, m_FovBoost = 0.0f, m_FovBoostMax = 0.0f, m_FovBoostRampUp = 0.0f,
        m_FovBoostRampDown = 0.0f;
  float m_Fov = 70.0f, m_RollGain = 0.0f, m_RollRate = 3.0f, m_Roll = 0.0f;
  vec3 m_SmoothedUp{0, 1, 0}, m_LastEye, m_LastForward, m_LastUp, m_EyeToLookAt, m_LastVehicleVelocity;
  float m_SpeedShakeTimer = 0.0f;
  ScriptSpeedShake m_ScriptSpeedShake;
  int m_SpecialCamera = 0;
  ModelObject* m_SpecialCameraRig = nullptr;
  const IGSObject* m_SpecialCameraRigObject = nullptr;
  int m_SpecialCameraRigId = 0;
  std::vector<std::pair<int, int>> m_SpecialCameraElements;
  bool m_LandingShakeStarted = false;
  int m_LandingShakeAnim = -1;

  // Screen effects.
  bool m_SplatsEnabled = true, m_MudSplatRequest = false, m_MudHitPulse = false, m_WaterSplatRequest = false;
  float m_LastMudSoundTime = 0.0f;
  CameraNitroKick m_NitroKick;
  CameraImpactKick m_ImpactKick;
  float m_NitroKickAmplitude = 15.0f, m_NitroKickFrequency = 40.0f, m_NitroKickThird = 0.6f,
        m_NitroKickFullStrength = 5.0f;

  // Intro and cinematic views.
  std::vector<IGSObject*> m_IntroRacers;
  int m_IntroRacer = 0;
  bool m_IntroDone = false;
  int m_IntroState = 4;
  int m_StartState = 0;
  vec3 m_IntroTarget;
  KeySpline m_IntroTargetSpline;
  float m_IntroShotTime = 0.0f;
  vec3 m_IntroOffset;
  KeySpline m_IntroOffsetSpline;
  float m_IntroSplineTime = 0.0f;
  std::vector<IntroShot> m_IntroShots;
  int m_IntroShotRow = 0, m_IntroPreviousRow = -1;
  float m_IntroSpeed = 0.8f;
  int m_IntroSound = 0;
  CinematicState m_Cinematic;
  ModelObject* m_CameraBody = nullptr;
  const IGSObject* m_CameraBodyObject = nullptr;
  int m_CameraBodyId = 0;
  float m_OrbitYaw = 100.0f, m_OrbitHeight = 100.0f, m_OrbitDistance = 500.0f;
  float m_OrbitYawInput = 0.0f, m_OrbitHeightInput = 0.0f, m_OrbitDistanceInput = 0.0f;
  float m_OrbitYawSpeed = 0.5f, m_OrbitHeightSpeed = 0.5f, m_OrbitDistanceSpeed = 0.5f;
  vec3 m_OrbitForward{1, 0, 0};
  bool m_OrbitFollowTarget = true;
  vec3 m_OrbitPan;
  float m_OrbitPanInput[3] = {0, 0, 0};
  float m_OrbitPanSpeed[3] = {0, 0, 0};
  vec3 m_FppLookAirOffset, m_FppEyeAirOffset, m_FppEyeOffset{0, 150, 20}, m_FppLookOffset{0, 150, 100};
  float m_FppTiltDown = 20.0f, m_FppTiltUp = -45.0f, m_FppTilt = 0.0f;
  float m_FppLiftDown = 100.0f, m_FppLiftUp = -150.0f, m_FppLift = 0.0f;
  float m_FppPushRange = 0.0f, m_FppPush = 0.0f;
  vec3 m_FppSpringOffset;
  bool m_FppBoostLookDisabled = false;

  // Replay and fixed views.
  vec3 m_FixedPosition, m_FixedLookAt{0, 0, 1}, m_FixedForward, m_FixedUp{0, 1, 0};
  float m_OrbitAngleX = 0.0f, m_OrbitAngleZ = 0.0f;
  vec3 m_DriftDirection;
  float m_DriftSpeed = 0.0f;
  vec3 m_SlowMotionLookPoint;

 private:
  float FrameStep() const;
  void DefaultUpdate();
  void RefreshRider();
  void ApplyParameterKey(const ScriptRef& key);
  void RunShakesAndKicks();
  CameraShake* AddImpact(const vec3& impact, float distance, float interval);
  void RunViewBlend();
  void SetPose(const vec3& forward, const vec3& up, const vec3& position) { FromForwardUpPos(forward, up, position); }
  void UpdateChaseStep();
  void ChaseRumble(ICameraTarget* vehicle, IControlObject* control, float step, vec3& eye);
  void ChaseRollAndUp(ICameraTarget* vehicle, IControlObject* control, float u);
  void SpecialCameraPose(IControlObject* control);
  // Views of the intro and the cinematics.
  void IntroStateMachine();
  void ChooseIntroShot();
  void PlayIntroShot();
  void StartFlyBy();
  void StepFlyBy();
  void StartRoadside();
  void StepRoadside();
  void PlaceCameraBody(const vec3& position);
  void StartOrbit();
  void StepOrbit();
  void StartFirstPerson();
  void StepFirstPerson();
  // Replay and fixed views.
  void UpdateReplayView();
  void UpdateReplaySwing();
  void UpdateNoTargetView();
  void UpdateReplayLookAt();
  void StartFocus();
  void StepFocus();
  void StartDrift();
  void StepDrift();
  void StepSlowMotion();
  void ResetSplatParameters();
  void ReadOrbitSpeeds();
  bool IsTargetQuad() const;
  // The helper models while the level has not deleted them.
  ModelObject* LiveCameraBody() const;
  ModelObject* LiveSpecialCameraRig() const;
};

// What the engine's radial blur range was before the first race camera.
float GetSavedRadialBlurRange();
// Process-wide state of the race cameras back to a fresh start (tests).
void ResetChaseLag();
void ResetWaterSplatState();
bool IsWaterSplatActive();
