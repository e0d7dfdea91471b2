#pragma once
// The quad bike every racer rides: the networked race car specialised for an
// off-road quad. It picks the physics file of a player or an AI quad, reads
// the quad's parameter files, turns the garage statistics into handling
// modifiers, and shapes the rigid-body motion every physics step: the top
// speed, the ground hold, grip and sliding, the yaw control, the weight
// shift, the rider's input and the tilt assist.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "race/Quad/QuadCrashState.h"
#include "race/Quad/QuadTrackFaces.h"
#include "race/Quad/RaceCarNet.h"
#include "race/RaceCar/Effects/CarWindFXHelper.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"

// The controller that may take a quad's driving input before the rider's
// own input reaches the race car; it answers whether the input goes on.
class IVehicleInputController {
 public:
  virtual ~IVehicleInputController() = default;
  virtual bool HandleJoyAxis(int device, int axis, float value, bool flag) = 0;
};

// The achievements the quad's stunts earn; the achievements manager takes
// this face as a further base.
class IQuadAchievements {
 public:
  virtual ~IQuadAchievements() = default;
  virtual void ReportAchievement(int id) = 0;
};

class IBoostFeatManagerCalls;
class HUDKelvoBoostFeatProgress;

class PushPoint;
struct SMeshDescription;

// A quad can be chased: a rider set on it by name rides after it.
class RaceCarQuad : public RaceCarNet, public IWindForceSource, public IChaseTarget {
 public:
  static constexpr int kClassId = 0x2810A;
  static constexpr const char* kAIPhysicsFile = "QuadOffRoad_ai.phx";
  static constexpr const char* kPlayerPhysicsFile = "QuadOffRoad_player.phx";
  static constexpr const char* kCollisionFXPrefix = "RaceCarQuad_CFX_";
  static constexpr const char* kParamsFile = "quad_params.scr";
  static constexpr const char* kTestModsFile = "quad_test_mods.scr";
  static constexpr const char* kParamModsFile = "quad_param_mods.scr";
  static constexpr const char* kCollisionsFile = "RaceCarQuad_Collisions.scr";
  // Collision categories of the quad's bodies. A racer meets every quad and
  // rider of either kind: a field whose own kind passed through each other
  // would have no network racer touch another, no takedown between players
  // and nothing for the no-collision rule to take away. Only that rule (or
  // a ghost) takes the quad and rider categories out of a racer's mask.
  static constexpr uint32_t kCategoryHuman = 0x1000;
  static constexpr uint32_t kCategoryAI = 0x2000;
  static constexpr uint32_t kRiderCategoryHuman = 0x20000;
  static constexpr uint32_t kRiderCategoryAI = 0x40000;
  static constexpr uint32_t kRacerMeetMask = 0xffffffffu;
  static constexpr uint32_t kControlFlags = 0xb8000;
  // The chassis category of a simulated racer, and the flags of a drawn one.
  static constexpr uint32_t kCategoryControlled = 0x4000;
  static constexpr uint32_t kVisibleFlags = 0x18000;
  // Vehicle-controller channels of the driving input.
  static constexpr int kChannelSteer = 0, kChannelPressure = 1, kChannelBrake = 2, kChannelThrottle = 5,
                       kChannelNone = 255;
  static constexpr int kGarageStatCount = 9;

  static CRTTIGameScript<RaceCarQuad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  RaceCarQuad();

  // ---- creation (RaceCarQuad.cpp) ----
  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnPhysicsCreated() override;
  // The quad's own contacts end its flights, on the physics clock.
  float GetLandingTime() override { return m_Contact.lastWheelLandingTime; }
  void CreatePhysics() override;
  void Init() override;
  void OnFrame() override;
  qrv::string& GetCarName(qrv::string& out) override;
  // The world dump's account of the racer: who rides it, its lap and place,
  // gear, boost and nitro, its finish time once it has one.
  void DescribeState(std::string& out) override;
  void SetUpRacer(IGSObject* carInfo, int driver, int modeType, int aiIndex) override;
  // The garage parts the quad is made with: the player's vehicle entry's,
  // else the garage's default quad.
  void InstallGarageParts();
  // A racer handed its own vehicle entry after creation wears its parts.
  void TakeEntryParts(IGSObject* carInfo, bool riderKindChanged);
  void ParseCarParams() override;
  void LoadVehicleParams() override;
  // The garage statistics the handling modifiers are made from; the race
  // game's garage hands them over, the defaults stand without one.
  void TakeGarageRecord();
  void SetGarageStats(const float stats[kGarageStatCount], bool vehicleKind);
  bool GetVehicleKind() const override { return m_VehicleKind; }
  virtual void ParseCollisionParams(const char* fileName);

  // ---- tuning setters and member queries ----
  virtual void SetHardImpactSoundSpeed(float x) { m_HardImpactSoundSpeed = x; }
  virtual void SetScrapeSoundSpeed(float x) { m_ScrapeSoundSpeed = x; }
  virtual void SetBreakSpeed(float x) { m_BreakSpeed = x; }
  virtual void SetBreakSpeedSpare(float x) { m_BreakSpeedSpare = x; }
  virtual void SetImpactFXSpeed(float x) { m_ImpactFXSpeed = x; }
  virtual void SetImpactFXScale(float x) { m_ImpactFXScale = x; }
  virtual float GetAISpeedFactor() const { return m_AISpeedFactorA; }
  virtual float GetNitroAcceleration() const { return m_NitroAcceleration[0]; }
  virtual float GetAirTurn() const { return m_AirTurn; }
  virtual float GetNitroCapacityModifier() const { return m_NitroCapacityModifier; }
  virtual float GetCrashDurability() const { return m_CrashDurability; }
  virtual float GetMaxSpeed() const { return m_MaxSpeed; }
  virtual float GetMaxNitroSpeed() const { return m_MaxNitroSpeed; }
  virtual float GetAcceleration() const { return m_Acceleration[0]; }
  virtual float GetTraction() const { return m_Traction; }
  // The handling modifiers the physics step uses; an AI racer bends them.
  virtual float GetAccelerationMod() { return m_Acceleration[0]; }
  virtual float GetTractionMod() { return m_Traction; }
  virtual float GetCrashDurabilityMod() { return m_CrashDurability; }

  // ---- camera queries: a wrecked quad's camera follows its rider ----
  using RaceCarNet::GetPositionB;
  using RaceCarNet::GetVelocity;
  vec3& GetForward(vec3& out) override;
  vec3& GetUp(vec3& out) override;
  vec3& GetLeft(vec3& out) override;
  vec3& GetVelocity(vec3& out) override;
  vec3& GetPositionB(vec3& out) override;
  vec3 GetChasePosition() const override { return GetWorldPosition(); }
  void GetChaseVelocity(vec3& out) const override;

  // ---- physics pre-step (RaceCarQuadStep.cpp) ----
  void OnODEPreStep(float step) override;
  // The top speed in cm/s the cap holds the quad to now.
  float GetSpeedLimit();

  // ---- pre-step aids: scrape shake, wind, trail, push points (RaceCarQuadStepAids.cpp) ----
  vec3 GetWindForce() const override { return m_WindForce; }
  // The camera shake of a barrier scrape at that speed (km/h) against the
  // barrier normal n while moving with v; 0 below 50 km/h.
  static float ScrapeShakeStrength(float speedKmh, const vec3& n, const vec3& v, bool justLanded);
  // How hard a push point ahead turns the quad, before its side and strength.
  static float PushPointWeight(float distance, float alignment, float speed);
  static float PushStrengthFactor(int strength);
  // The push point the quad steers by now; null for none.
  PushPoint* GetPushTarget() const;
  static constexpr float kWindForceScale = 300000.0f;
  static constexpr size_t kDebugTrailLength = 30;
  struct DebugTrailEntry {
    mtx43 transform;
    vec3 position;
  };
  vec3 m_WindForce;
  int m_WindEffect = 0;
  bool m_WindEffectStarted = false;
  // The wind effect (its "_emiter.fx" and "_particle.fx" files) and the
  // body element it blows from.
  std::string m_WindEffectName = "wind2";
  std::string m_WindAttachName = "DBody";
  int m_PushTargetId = 0;
  float m_PushTargetTime = -1.0f;
  std::vector<DebugTrailEntry> m_DebugTrail;

  // ---- the wreck's tumble while dead (RaceCarQuadWreck.cpp) ----
  // The spin the tumble adds: the ramps of the crash and contact times, the
  // side the quad slides to and its speed.
  static vec3 WreckSpin(const vec3& forward, const vec3& d, float speedKmh, float sinceCrash, float sinceContact,
                        float step);
  // Breaks the wreck apart and counts its rolls; the wheels a head-on or
  // tail-first hard impact tore off go with it.
  void UpdateWreckMarkers(float now, float sideways);
  // A respawned quad is whole again: its wheels back on, the markers off.
  void RepairWreck();

  // ---- grip, sliding and chassis forces (RaceCarQuadGrip.cpp) ----
  // The vehicle base's and the race car's steps, each done the quad's way.
  void UpdateWheels() override { UpdateTyreForces(); }
  void ApplyYawHelp() override { UpdateYawControl(); }
  void ApplyGroundAdhesion() override { ApplyDownforce(); }
  void LimitYawAcceleration() override { LimitYawRate(); }
  void SetupSuspensionJoints() override { SetupContactSurfaces(); }
  virtual void UpdateTyreForces();
  virtual void UpdateYawControl();
  virtual void ApplyDownforce();
  virtual void LimitYawRate();
  virtual void SetupContactSurfaces();
  void OnAfterContactStep() override;
  void SetSlidingHandling(bool on) override;
  // The drag of a flight: runs after the air control while airborne.
  virtual void ApplyFlightDrag();
  virtual float GetLateralGripExponent(float speed);
  virtual float GetSlideGrip(float speed, float throttle, int wheel);
  void TrackAISteeringHardness();
  virtual void SetContactSurface(int surface, int body, float friction, float value);
  virtual void ApplyPressure();
  // Rear wheels only on the ground, front wheels up: the stunt rules' test.
  virtual bool IsSlidingOnRearWheels();

  // ---- input, steering swing and tilt assist (RaceCarQuadInput.cpp) ----
  void OnInputAction(int action, float value) override;
  bool OnDigitalInput(int action, bool pressed) override;
  bool OnAnalogInput(int action, float value) override;
  bool OnInputKey(int key, bool pressed) override;
  void StartTilt(int kind);
  void TurnAwayFromCamera();
  void KillByDeveloperKey();
  void ShowWithRiderAndWheels(bool show);
  void UpdateTilt();
  void WheelRighting();
  // How far a wheel's hub stands above its rest place, in suspension travels.
  float GetSuspensionValue(int i);
  static constexpr float kSuspensionTravel = 30.0f;
  // The controller that takes the driving input first; null for none.
  virtual IVehicleInputController* GetInputController();

  // ---- stunts and the air (RaceCarQuadStunts.cpp) ----
  static constexpr int kNoFeat = 22;
  void OnAirborneStepStart() override;
  void UpdateAirControl(float dt) override;
  void OnAirborneStepMiddle() override { ApplyFlightDrag(); }
  void OnStuntReward(int stunt) override;
  void PrepareForStart() override;
  void OnPostUpdate() override;
  virtual void AirAttitude();
  virtual void AirControl(float step);
  virtual void UpdateWheelie(float dt);
  virtual bool IsPushingForward();
  virtual bool IsPullingBack();
  virtual bool IsPullingBackLight();
  virtual bool IsWheelieAvailable();
  virtual bool IsFastRun();
  virtual void UpdateFlipFeats();
  virtual void ReportTrickCombo();
  virtual void PrepareRaceFeatures();
  bool IsWhipping() const { return m_StuntState == 4; }
  // Whether a human rider may pull the stunt whose boost feat is given.
  bool IsTrickAvailable(int feat);
  // Whips counted, and the four stunt counters at the last report (front,
  // back, whip, freestyle).
  int m_WhipCount = 0;
  int m_ReportedTricks[4] = {0, 0, 0, 0};
  int m_FifthTrickCount = 0;
  // A combo is reported only while the race car keeps the combo open.
  bool m_ComboOpen = true;
  // The local player's combo: weighed once a wheel is down, closed after
  // half a second on all four, dropped by a crash.
  void UpdateTrickCombo(float dt);
  float m_ComboGroundTime = 0.0f;
  bool m_WhipReturning = false;
  bool m_WhipWide = false;
  float m_WhipSpin = 0.0f;
  vec3 m_FrontFlipUp;
  vec3 m_AirAttitudeAxes[3];
  // How far the nose may point up or down (forward axis y) for the flips to
  // count and the air pitch to push on.
  float m_TrickLevelLimit = 0.5f;
  float m_ArenaTurnBonus = 0.0f;
  // The wheelie controller.
  float m_WheelieError = 0.0f;
  float m_WheelieIntegral = 0.0f;
  float m_WheelieResetTime = 0.0f;
  bool m_WheelieFailed = false;
  // The ground under the front-left and rear-left wheels, looked at every
  // 0.02 s while a wheelie is held.
  float m_GroundProbeTimer = 0.0f;
  float m_GroundProbeDistance[2] = {10000.0f, 10000.0f};
  vec3 m_GroundNormal{0.0f, 1.0f, 0.0f};
  void ProbeGround();

  // ---- 1. input ----
  float m_SteerLeftValue = 0.0f;
  float m_SteerRightValue = 0.0f;
  float m_ForwardValue = 0.0f;
  // ---- 2. pre-step memory ----
  vec3 m_PrevStepVelocity;
  vec3 m_VelocityHistory[5];
  // ---- 3. contact tuning ----
  float m_BreakSpeed = 20.0f;
  float m_BreakSpeedSpare = 2.0f;
  float m_ImpactFXSpeed = 40.0f;
  float m_ImpactFXScale = 2.0f;
  float m_HardImpactSoundSpeed = 0.0f;
  float m_ScrapeSoundSpeed = 0.0f;
  // The collision and wind effect objects of later areas; null without them.
  IGSObject* m_CollisionFX = nullptr;
  IGSObject* m_WindFX = nullptr;
  int m_RiderId = 0;
  int m_CollisionFXId = 0;
  int m_WindFXId = 0;
  static constexpr int kDebugGizmoCount = 30;
  static constexpr const char* kDebugGizmoMesh = "gizmo_a.msh";
  void CreateDebugGizmos();
  std::vector<IGSObject*> m_DebugGizmos;
  int m_WindEmitterTemplate = 0;
  int m_WindParticleTemplate = 0;
  float m_BalanceTimer = 0.0f;
  float m_WheelieTime = 0.0f;
  float m_CameraLiftTimer = -0.35f;
  float m_CameraLift = 100.0f;
  vec3 m_BodyOffset;
  bool m_BodyTiltApplied = false;
  float m_ObstacleSpeedFactor = 0.5f;
  float m_ObstacleSpeedLimit = 140.0f;
  // ---- 8. force-fall parameters ----
  float m_FallHeight = 125.0f;
  float m_FallTime = 2.0f;
  float m_FallTilt = 0.6f;
  // ---- 10. steering response ----
  float m_SteerResponse = 1.1f;
  float m_SwingFactor = 1.0f;
  float m_SwingTime = 0.0f;
  std::vector<float> m_SteerHistory;
  float m_GripScale = 1.0f;
  // ---- 12. creation snapshot ----
  vec3 m_ChassisRestPosition;
  mtx43 m_ChassisRestTransform;
  vec3 m_WheelRestPosition[4];
  mtx43 m_WheelRestTransform[4];
  // Each hub's height at rest in the chassis's own frame.
  float m_WheelRestValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float m_SnapshotScale = 20.0f;
  // ---- 17. sliding ----
  float m_SlideLastHard = 0.0f;
  float m_SlideLastSoft = 0.0f;
  float m_SlideStart = -1.0f;
  bool m_SlideFirst = false;
  // ---- 18. handling modifiers ----
  float m_AISpeedFactorA = 130.0f;
  float m_AISpeedFactorB = 160.0f;
  float m_Acceleration[3] = {1.0f, 1.0f, 1.0f};
  float m_NitroAcceleration[3] = {1.0f, 1.0f, 1.0f};
  float m_AirTurn = 1.0f;
  float m_Traction = 1.0f;
  float m_NitroCapacityModifier = 1.0f;
  float m_CrashDurability = 1.0f;
  float m_TrickEffectiveness = 1.0f;
  float m_MaxSpeed = 1.0f;
  float m_MaxNitroSpeed = 1.0f;
  // ---- 19. slider parameters ----
  float m_SlidingTime = 4.0f;
  float m_SliderTime = 1.6f;
  float m_SliderCooldown = 3.0f;
  float m_SliderMinAngle = 12.0f;
  // ---- 20. air and slide grip ----
  float m_AirYaw = 0.0f;
  float m_SideGrip = 0.65f;
  float m_SlideGripHigh = 0.62f;
  float m_SlideGripLow = 0.9f;
  float m_SlideFlickGrip = 0.0f;
  float m_SlideGrip = 0.0f;
  float m_SlideRearFactor = 1.0f;
  float m_SlideDelay = 0.25f;
  float m_SlideFlickWindow = 0.4f;
  float m_SlideLastSteer = 0.0f;
  float m_SlideFlickTime = 0.0f;
  bool m_SlideFirstStep = true;
  int m_SlideMode = 0;
  float m_SlideHeldSteer = 0.0f;
  float m_SlideAccumulator = 0.0f;
  float m_SlideUpdateTime = 0.0f;
  float m_SlideYawAssist = 0.0f;
  // ---- 22. tilt assist ----
  mtx43 m_TiltTarget;
  bool m_TiltActive = false;
  float m_TiltStart = 0.0f;
  bool m_WheelRightingEnabled = true;
  // ---- 24. test modifiers ----
  bool m_TestMods = false;
  float m_SpeedMul = 1.0f;
  float m_FovMinSpeed = 0.0f;
  float m_FovMidSpeed = 0.0f;
  float m_FovMaxSpeed = 0.0f;
  float m_WreckSlideFactor = 0.5f;
  // ---- 28. ----
  bool m_VehicleKind = false;

  // ---- race-car values the quad's handling keeps ----
  float m_PressurePush = 0.0035f;
  float m_LeanForce = 1.0f;
  float m_DownforceValue = 1750.0f;
  // The race options switch the quad's downforce on; without them it stands on its own weight.
  bool m_DownforceOn = false;
  float m_DownforceScale = 1.0f;
  float m_AirYawFactor = 1.0f;
  float m_PitchBoost = 1.0f;
  float m_PitchBoostStore = 0.0f;
  float m_LiftValue = 0.0f;
  float m_PressureMemory = 0.0f;
  bool m_PressureAssist = false;
  float m_PressForce = 0.0f;
  float m_YawDemand = 0.0f;
  float m_SmoothedSteer = 0.0f;
  float m_SteerStrength = 0.0f;
  vec3 m_HeadingMemory{0.0f, 0.0f, 1.0f};
  float m_LastGroundTime = 0.0f;
  float m_TopSpeedBonus = 0.0f;
  // Second contact values of the surfaces 0, 6, 2, 1, 3 and 4.
  float m_ContactSurfaceValues[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  float m_ArenaDrag = 0.0f;
  // Physics time of the last crash; the drive grip stays full for 2 s after.
  float m_CrashTime = -10.0f;
  bool m_StartSpeedRequest = false;
  float m_StartSpeedKmh = 0.0f;
  // ---- state the pre-step shares with the contact handling ----
  bool m_BarrierContact = false;
  vec3 m_BarrierNormal;
  float m_LastBarrierTime = -10.0f;
  float m_LastHardImpactTime = -10.0f;
  float m_AirSpin = 0.0f;
  float m_AirSpinTime = 0.0f;
  vec3 m_LandingVelocity;
  float m_LandingVelocityTime = 0.0f;
  float m_LandingAssistStart = -1.0f;
  float m_LastLandingTime = -10.0f;
  float m_StartTime = 0.0f;

  // ---- collision callback (RaceCarQuadContacts.cpp) ----
  void OnODECollision(const vec3& position, const vec3& normal, float strength, IControlObject* other, int reserved,
                      int geometry, int material, int flags) override;
  virtual void OnRacerContact(RaceCar* other, const vec3& position, const vec3& normal, float strength);
  void AddContact(const vec3& position, const vec3& normal, float strength, int geometry, int slot, int material,
                  uint32_t flags);
  // The wheel (0 .. 3) whose body took the contact; -1 for the chassis.
  int GetContactSlot(int geometry);
  bool IsWheelBody(int body);
  // Fall velocity and fall type from how the quad lies now.
  void SetForceFall(const char* reason);

  // ---- contact handling, crash rating and death (RaceCarQuadCrash.cpp) ----
  void HandleCollision();
  void CheckCrash(const QuadContact* contact, float impact, float landingImpact);
  // The camera shake of a hard hit, and the pad's bump on a body hit.
  void CrashShake(float fallFactor, float impact, float landingImpact);
  void CollisionRumble();
  static constexpr float kCollisionFeedbackScale = 0.036f;
  // Seconds since the player's quad last took damage.
  float GetDamageTimer() const;
  int m_CrashShakes = 0;
  int GetCrashRating(bool strict);
  float ImpactValue(const QuadContact& contact, bool landing);
  bool IsHangingOnEdge();
  void Die() override { Die(false); }
  // The quad's death rules; a race car's wreck goes through them too.
  virtual void Die(bool explode);
  void Wreck(bool explode) override { Die(explode); }
  virtual void UpdateForceFallFromModelObjects();
  // Refused while a respawn is pending; with `die` the quad dies at once.
  bool RequestRespawn(int reason, bool die, bool dieArgument);

  // ---- post-update, landings, respawn (RaceCarQuadPostUpdate.cpp) ----
  void OnODEPostUpdate() override;
  void UpdateBadLanding();
  static int GetLandingRating(const float (&thresholds)[3], float a1, float a2);
  bool AllWheelsLandedTogether();
  void ReportPerfectLanding();
  void FadeQuietScrape();
  void UpdateOwnNitroAmount();
  // The per-step air resistance and wheel update of the vehicle base.
  void ApplyAirDrag() override;
  void UpdateWheelContacts(float dt) override;
  virtual bool IsDragCut() const { return m_DragCut; }
  bool IsHopping() override { return m_Hop; }
  // Set while a short hop has lifted every wheel but the car does not count
  // as flying yet.
  bool m_Hop = false;
  // Set by a step whose air resistance was cut for a pulled-back jump.
  bool m_DragCut = false;
  float GetDrivePower();
  float GetNitroDrivePower();
  void ResetForRace() override;
  void OnTakedownDone(RaceCar* victim, int kind) override;
  // The quad's models, bodies and rider follow whether it is simulated.
  virtual void OnControlChanged();
  bool m_WasControlled = true;
  // What the race car's respawn leaves for the quad to put right.
  void OnPostRespawn() override;
  void EnterDifficultSurface(int index) override;
  void LeaveDifficultSurface(int index) override;

  QuadContactState m_Contact;
  QuadCrashState m_Crash;
  float m_InOdeTimeOnGround = 0.0f;
  float m_AirTime = 0.0f;
  float m_LastFlightTimeQuad = 0.0f;
  float m_LastPhysicsTime = -1.0f;
  // The race mode holds the quad still before the start.
  bool m_StartHold = false;
  bool m_PositionHold = false;
  bool m_OwnerHold = false;
  bool m_EngineRestart = false;
  float m_NitroBlend = 0.0f;
  float m_LastNitroUse = 0.0f;
  float m_ArenaPowerBonus = 0.0f;
  struct DifficultEntry {
    float powerFactor = 1.0f;
    float handlingFactor = 1.0f;
    bool inside = false;
  };
  DifficultEntry m_DifficultEntries[kDifficultSurfaceCount];

  // ---- drawn suspension, body motion, slide lean, effects (RaceCarQuadVisuals.cpp) ----
  // An arm of that rest vector reaching the height, kept within 0.99 of its length.
  static vec3 SolveArmVector(const vec3& arm, float height);
  bool IsReplayPlaying();
  // Every how many calls the suspension is drawn, by the camera distance.
  int SuspensionInterval() const;
  void UpdateSuspensionVisuals();
  void UpdateBodyBounce();
  void UpdateSlideLean();
  void UpdateHandlebar();
  // The drawn spin and steering of one wheel, each frame.
  void UpdateWheelVisual(int i) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void SetWorldXformNoPhysicsUpdate(const mtx43& world);
  virtual void OnImpactEffect(const vec3& position, float value, float speed, IControlObject* other, int surface,
                              RaceCar* otherCar);
  void UpdateBalanceReaction(float step);
  // Lowers the in-game music under the quad's own noise, x in 0 .. 1.
  virtual void SetMusicDucking(float x);
  static constexpr const char* kMusicManagerClass = "Music";
  void UpdateLandingReaction();
  void BindVisualElements();
  struct BodyBounce {
    float start = 0.0f;
    float length = 0.0f;
    float amplitude = 0.0f;
    float offset = 0.0f;
  };
  struct SliderProgress {
    float blend = 0.0f;
    float brakeTime = -1.0f;
    float progress = 0.0f;
    float cooldownEnd = -1.0f;
    float fourWheelTime = -1.0f;
    float slideStart = 0.0f;
  };
  BodyBounce m_BodyBounce;
  SliderProgress m_Slider;
  mtx43 m_TestboxRest;
  bool m_TestboxRestKept = false;
  mtx43 m_SavedPhysicsXform;
  bool m_VisualXformSet = false;
  float m_SlideLean = 0.0f;
  float m_SlideLeanDrawn = 0.0f;
  float m_HandlebarAngle = 0.0f;
  // The handlebar's rest shape, kept per handlebar mesh it was taken from.
  mtx43 m_HandlebarRest;
  const IModelObject* m_HandlebarRestMesh = nullptr;
  // Set while a wreck's wheels turn on their own, not driven by the ground.
  bool m_WheelsRollingFree = false;
  float m_WheelsMeshHeight = 0.0f;
  vec3 m_FrontArmVector[2];
  vec3 m_FrontArmSolution[2];
  vec3 m_RearShockVector;
  // Rest shapes of the rear wheels, the rear axle and the two dampers, in
  // the order of kRearRestElements.
  static constexpr int kRearRestCount = 5;
  mtx43 m_RearRest[kRearRestCount];
  bool m_VisualElementsBound = false;
  // The drawn suspension's elements, looked up by name once per set of part
  // meshes (the table in the visuals file), not every frame.
  static constexpr int kVisualElementCount = 19;
  struct VisualElementRef {
    IModelObject* mesh = nullptr;
    int id = -1;
  };
  VisualElementRef m_VisualElements[kVisualElementCount];
  const IGSObject* m_VisualElementParts[kPartSlotCount] = {};
  IModelObject* m_VisualElementModels[kPartSlotCount] = {};
  const SMeshDescription* m_VisualElementMeshes[kPartSlotCount] = {};
  bool m_VisualElementsFound = false;
  // The racers stepping out of the ground traces, kept between frames with
  // what they were found from: each racer's car, rider and wheels.
  std::vector<IControlObject*> m_TraceHidden;
  struct TraceHiddenSource {
    const IRaceModeRacer* racer = nullptr;
    RaceCar* car = nullptr;
    IGSObject* driver = nullptr;
    Wheel* wheels[4] = {};
  };
  std::vector<TraceHiddenSource> m_TraceHiddenSources;
  const GameModeKelvo* m_TraceHiddenMode = nullptr;
  uint64_t m_TraceHiddenGeneration = 0;
  bool m_TraceHiddenKept = false;
  int m_SuspensionCalls = 0;
  int m_SuspensionUpdates = 0;
  int m_SliderFeats = 0;
  // Impact effects chosen, played or not (the effect object may be missing).
  int m_ImpactEffects = 0;

  // ---- no-collision mode (RaceCarQuadNoCollision.cpp) ----
  // The bits a racer in no-collision mode passes through: every quad's
  // chassis, wheels and riders.
  static constexpr uint32_t kNoCollisionFlags = 0x63000;
  static constexpr uint32_t kQuadCategories = 0x3000;
  static constexpr uint32_t kRiderCategories = 0x60000;
  // On: the quad passes through the other racers and they through it.
  // False, with nothing changed, while the race mode sees it overlap another.
  virtual bool SetNoCollisionMode(bool on);
  // Asked for again each frame past the first second until it holds.
  void UpdatePendingNoCollision();
  bool m_PendingNoCollision = false;
  // The pass-through bits the no-collision switch has set.
  uint32_t m_NoCollisionFlags = 0;
  // The race's switch of the racer's collisions with the others: off asks
  // for the no-collision mode, on leaves it.
  void SetRacerCollisions(bool enabled) override;
  // Each geometry's categories from before the switch, put back when it ends.
  std::vector<uint32_t> m_NoCollisionGeomFlags;

  // ---- the viewed object's distance (RaceCarQuadStunts.cpp) ----
  // In a single-player game a quad the camera does not follow is measured
  // from the followed object: near within 200 m and 150 m, and its slower
  // updates come due the less often the farther it is.
  void UpdateCameraDistance();
  // The player's HUD: the competitor panel follows the racer panel flag,
  // the boost and speed hints follow the gauge and the speed.
  void UpdateHudHints();
  // The HUD's boost-feat meter follows the trick the player builds.
  void UpdateFeatMeter();
  // Null unless this is the player's quad in a race with a HUD that has one.
  HUDKelvoBoostFeatProgress* GetFeatMeter() const;
  bool m_ShowRacerPanel = false;
  bool m_CameraNear = true;
  bool m_CameraVeryNear = true;
  bool m_CameraUpdateDue = true;
  double m_CameraUpdateStamp = 0.0;

  // ---- minor overrides (RaceCarQuadOverrides.cpp) ----
  // Wheels and chassis bodies take their "PhysicsFriction" on every surface
  // channel but grass.
  void ApplyPhysicsFriction() override;
  static constexpr int kFrictionChannels = 7;
  static constexpr int kFrictionSkippedChannel = 5;
  // The engine note wobbles on loose ground under throttle.
  float DisplayEngineSpeedScaled(float& load) override;
  // The offset one wobble step gives the engine note; moves the shared record.
  static float StepEngineWobble(float speed, float dt);
  struct EngineWobble {
    float offset = 0.0f;
    float target = 0.0f;
    float rate = 0.0f;
  };
  static EngineWobble& SharedEngineWobble();
  bool RearWheelOnLooseGround() const;
  // A front flip holds the rider's weight back.
  float GetLeanInput() override;
  float GetMaxSteerLeft() override;
  float GetMaxSteerRight() override;
  float GetSteerInputRate() override;
  // The weight shift the rider gives, before the front-flip hold.
  float GetRiderLeanInput() { return IsDead() ? 0.0f : m_LeanInput; }
  // Each debug gizmo shows one of the remembered transforms.
  void PlaceDebugGizmos();
  // A crash decision's line: on screen in its colour and in the crash log,
  // while the developer asked for it (and for this quad); the debug
  // gizmos follow.
  void DieInfo(const std::string& line, bool deathLine = false);

  // ---- save record (RaceCarQuadSave.cpp) ----
  static constexpr int kSaveChunkId = 1263;
  static constexpr int kContactTableSize = 32;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  template <typename IO>
  void TransferQuadRecord(IO& io);
  // What the quad carries from one step to the next (RunState.h).
  template <typename IO>
  void TransferRunState(IO& io);
  // The race car's per-contact tables the respawn clears.
  struct ContactTables {
    float time[kContactTableSize] = {};
    vec3 point[kContactTableSize];
    bool active[kContactTableSize] = {};
    bool wheel[kContactTableSize] = {};
    float strength[kContactTableSize] = {};
    bool handled[kContactTableSize] = {};
  };
  ContactTables m_ContactTables;
  float m_EngineSoundRPM = 1000.0f;
  // Values the record keeps in place for state nothing here reads.
  struct QuadSaveCarried {
    bool b[8] = {};
    float f[48] = {};
    int i[4] = {};
    vec3 v[2];
  };
  QuadSaveCarried m_QuadSaveCarried;

 private:
  void RefreshVisualElements();
  bool TraceHiddenStillHolds(const GameModeKelvo* mode) const;
  void FindTraceHidden(GameModeKelvo* mode);
  // One frame's pass over the drawn suspension: each part mesh's world frame
  // fetched once for all its elements (the visuals file).
  struct SuspensionPass;
  bool UpdateFrontArm(const SuspensionPass& pass, int wheel);
  void UpdateRearSuspension(const SuspensionPass& pass);
  bool UpdateSwingArm(const SuspensionPass& pass);
  void UpdateShockAbsorber(const SuspensionPass& pass);
  void UpdateRearWheels(const SuspensionPass& pass);
  void UpdateSliderFeat(float drawn, float steer, float now, float dt);
  // Collision callback parts.
  bool CheckContactCrashes(const vec3& normal, IControlObject* other, int material);
  void CheckLyingOver(bool trick);
  void CheckForcedFallSurface(IControlObject* other);
  bool NoteSideBarrier(const vec3& position, IControlObject* other);
  void NoteContactSlot(int slot, int material, uint32_t flags, const vec3& normal);
  void TouchDown();
  void ObstacleImpact(const vec3& position, const vec3& normal, IControlObject* other);
  bool IsHeadOn(const vec3& position, bool sameTimeBarrier);
  void KickCameraOnImpact(float s, const vec3& n);
  // Contact handling parts.
  bool HandleContactSurface(const QuadContact& record);
  void UpdateLandingRecord(float best, float direction, float tilt);
  void SearchForcedFallSurface();
  // Post-update parts.
  void UpdateAirAndGroundTimes(float dt);
  void HoldOrSnapshot();
  // Resting (RaceCarQuadRest.cpp).
  bool WantsToMove();
  bool BodiesStill() const;
  void UpdateRest();
  // Whether the pre-step goes on: a resting quad wakes only for a reason.
  bool WakeForStep();
  void RestingPostUpdate();
  void CapAirSpeed();
  void DriveEngine();
  void UpdateNitroAmount();
  void RateLanding(float ratio);

 protected:
  void SnapshotRestPose();
  void CreateEffectHelpers();
  void DeleteEffectHelpers();
  IControlObject* DeadRider();
  void ApplyCollisionCategories();
  void ReadQuadParams();
  void ReadTestMods();
  float m_GarageStats[kGarageStatCount] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  bool m_HasGarageStats = false;

 private:
  // Pre-step parts.
  void UpdateVelocityHistory(const vec3& v);
  void BalanceOnFrontWheels(float step);
  vec3 CapTopSpeed(const vec3& d, float s, float step);
  vec3 HoldOnGround(vec3 v);
  void DampReversal(vec3 v);
  void HoldPlayerYaw();
  void DoBarrierWork(float step);
  void SteerAlongBarrier(const vec3& n, float step);
  void DecayAirSpin();
  void KeepLandingSpeed();
  void RestorePhysicsXform();
  void ScrapeShake(const vec3& n);
  void ApplyWindForce();
  void StartWindEffect();
  void StopWindEffect();
  void WreckTumble(float step);
  void UpdateDebugTrail();
  void SteerToPushPoint();
  void ChoosePushTarget(const vec3& forward);
  void SetWreckMarkers();
  bool AcceleratorPushes() const;
  int CountWheelContacts() const;
  bool WheelTouches(int i) const;
  float PlayerSlideGrip(float base);
  float AISlideGrip(float base);
  void ApplyTyreForce(int i, const vec3& v, float k, bool rearTest);
  void SwingTest(float value);
  void UpdateSteerResponse(float x);
  // Stunt parts.
  void AirSteer();
  void BackFlipStep(float step);
  void FrontFlipStep(float step);
  void FreestyleFlipStep(float step);
  void WhipStep(float step);
  void EndTrick();
  float SetPitchRate(float rate);
  IBoostFeatManagerCalls* GetFeatManager() const;
  void ResetWheelieController();
};
