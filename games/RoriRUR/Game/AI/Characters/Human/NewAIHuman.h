#pragma once
// The human AI body: a NewAI with a human skeleton. It keeps its state in the
// human AI record, plays its motion through the human animation set, stands
// in its standing pose from the start, caches the bones its hands and
// tracking use, and its eyes follow the player (the camera without one).
// NewAIHumanBoss is the same body whose boss flag is on.

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "scripting/LevelScript/Instants/AIInstants.h"

class NewAIHumanData;
class AIAnimationsHuman;

class NewAIHuman : public NewAI, public IAIScripted {
 public:
  static constexpr int kClassId = 0x2234D;
  static constexpr const char* kRightHandBone = "Bip01 r hand";
  static constexpr const char* kLeftHandBone = "Bip01 l hand";
  // The engine's parameters of the eye-control calls, handed on unchanged.
  static constexpr float kEyesFirst = 40.0f;
  static constexpr float kEyesSecond = 4.0f;
  static constexpr float kEyesThird = 30.0f;
  static constexpr float kStandMorphTime = 0.2f;

  static CRTTIGameScript<NewAIHuman> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NewAIHuman();
  ~NewAIHuman() override;

  // ---- life cycle ----
  NewAIData* GetAIData() const override;
  virtual NewAIHumanData* GetHumanData() const { return m_HumanData; }
  void ResetAIData(bool allocate) override;
  void ReleaseAIData(bool free) override;
  void OnInitAI() override;
  void OnReleaseAI() override;
  void InitAI(bool full) override;
  void CreateAIController() override;
  void DestroyAIController() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnCreateEditor() override;
  void OnDeactivateOnModule() override;
  void Appear(IGSObject* reference) override;
  NewAI* CreateSameClassObject() override;

  virtual void CacheBoneElements();
  virtual bool IsBoss() const { return m_IsBoss; }
  virtual void RememberFacing();
  virtual vec3 GetAuxVector() const { return m_AuxVector; }
  // The brain as a human brain; none until one of that class is attached.
  virtual IGSObject* GetHumanController() const { return m_HumanController; }
  void DescribeState(std::string& out) override;

  // ---- head and eyes (NewAIHumanTracking.cpp) ----
  static constexpr float kHeadLimit = 45.0f;
  static constexpr float kEyesLimit = 20.0f;
  virtual void HeadTrackObject(IGSObject* object);
  virtual void HeadTrackPosition(const vec3& position);
  virtual void StopHeadTracking();
  bool IsHeadTracking() const { return m_HeadTrackTarget != vec3(); }
  bool IsHeadTrackingObject() const { return m_HeadTrackObject.Get() != nullptr; }
  IGSObject* GetHeadTrackObject() const { return m_HeadTrackObject.Get(); }
  virtual void HeadTrackActiveCameraStart();
  virtual void HeadTrackActiveCameraStop() { StopHeadTracking(); }
  virtual void ResetHeadTracking();
  virtual vec3 GetHeadTrackTargetPosition() const;
  virtual void UpdateHeadTracking();
  virtual void UpdateHeadTrackWeight(float dt);
  // The head takes the angle up to 45 degrees, the eyes the rest up to 20.
  virtual void SetHeadTrackAngles(float yaw, float pitch);
  // Moves towards the target by the step without passing it.
  static float ApproachValue(float current, float target, float step);
  static float StepTowards(float current, float target, float step);
  float GetHeadTrackWeight() const { return m_HeadTrackWeight; }
  float GetHeadYawTarget() const { return m_HeadYawTarget; }
  float GetEyeYawTarget() const { return m_EyeYawTarget; }
  float GetHeadPitchTarget() const { return m_HeadPitchTarget; }
  float GetEyePitchTarget() const { return m_EyePitchTarget; }
  float GetHeadYaw() const { return m_HeadYaw; }
  const vec3& GetHeadTrackTarget() const { return m_HeadTrackTarget; }
  void OnPostUpdate() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;

  // ---- what level scripts set (NewAIHumanTracking.cpp) ----
  IAIScriptedController* GetScriptedController() const override;
  bool IsCounted() const override { return m_Counted; }
  bool IsConflictEnemy(IGSObject* other) const override;
  void SetPicksOwnEnemy(bool own) override { m_PicksOwnEnemy = own; }
  bool PicksOwnEnemy() const { return m_PicksOwnEnemy; }
  // The scripted look: the body tracks the target and the head follows it.
  void SetLookAtTarget(IGSObject* target, int kind, bool canTurn, bool scripted, float blendIn,
                       float blendOut) override;
  void ClearLookAtTarget(bool scripted) override;
  void SetHighPriorityTarget(bool high) override { m_HighPriorityTarget = high; }
  bool HasHighPriorityTarget() const { return m_HighPriorityTarget; }
  void SetAlarmLevelChangeLocked(bool locked) override { bBlockAlarmLevelChange = locked; }
  void SetTimeBetweenDynamiteThrows(float seconds) override { fTimeBTWDynamiteThrows = seconds; }

  // ---- motion animations (NewAIHumanMotion.cpp) ----
  // A turn value above 0 turns left; its size is the turn class.
  virtual int GetTurnAnimIndex(int turnValue) const;
  // The animation number for the motion state, -1 for none.
  virtual int ChooseMotionAnim(const AIMotionState& state);
  // The morph time used.
  virtual float PlayMoveMotion(const AIMotionState& state);
  virtual float PlayStandMotion(const AIMotionState& state);
  virtual bool CopyMotionState(const AIMotionState* from, AIMotionState* to) const;
  void UpdateMotion() override;
  virtual void SetTwistSpeedTarget(float value) { m_TwistSpeedTarget = value; }
  float GetTwistSpeedTarget() const { return m_TwistSpeedTarget; }
  // Whether the AI may use stairs now: the stairs zone, with `bUseStairs`.
  bool CanUseStairsNow() const;
  // The stairs ramp of the step-height support and the stairs-zone check.
  void UpdateStairs(float dt);
  // Whether the played motion is the stairs climb or descent.
  bool IsHumanClimbing() const;
  // The number the played motion clip was chosen as, -1 before any.
  int GetPlayedMotionIndex() const { return m_PlayedMotionIndex; }

  // ---- footsteps (NewAIHumanSteps.cpp) ----
  void OnAnimEvent(const char* animation, const char* event) override;
  // A walk clip's step: the surface under the feet, the step's noise and sound.
  virtual void StepDone();
  virtual void PlayStepSound(const AIMotionState& motion, int surface);
  virtual void MakeStepNoise(const AIMotionState& motion);
  virtual void OnStepSurface(int surface, const vec3& position, const vec3& normal) {
    (void)surface, (void)position, (void)normal;
  }
  // -1 for a step that plays nothing.
  int GetStepSoundKind(const AIMotionState& motion, int surface) const;
  // The step-noise class of the gait, -1 for a step nobody hears.
  int GetStepNoiseClass(const AIMotionState& motion) const;
  int GetStepsTaken() const { return m_StepsTaken; }
  int GetLastStepSurface() const { return m_LastStepSurface; }
  int GetLastStepSoundKind() const { return m_LastStepSoundKind; }

  // ---- registered fields, in registration order ----
  float fEllipsoidRadius = 35.0f;
  float fHearingRange = 8000.0f;
  float fSightRange = 7000.0f;
  float fMinRecognitionRange = 4000.0f;
  float fMaxRecognitionRange = 6000.0f;
  float fMaxDistToSeeDeadBody = 2500.0f;
  bool bHasHat = true;
  float fEnemySpottedNoiseRange = 2000.0f;
  bool bEyesBlink = true;
  bool bAlwaysRunToMeleeAttack = true;
  float fRunToMeleeAttackDistanceMin = 600.0f;
  float fRunToMeleeAttackDistanceMax = 800.0f;
  bool bCanBodyDisappearAfterDeath = true;
  float fMeleeFightDamageMul = 1.0f;
  float fTimeToWallowAfterStartBurning = 1.0f;
  bool bEyesLookAtPlayer = true;
  float fFuryModeProb = 0.75f;
  bool bCanThrowLamp = true;
  float fDuckLookOutAnimProb = 33.0f;

  int GetRightHandElement() const { return m_RightHandElement; }
  int GetLeftHandElement() const { return m_LeftHandElement; }
  float GetRunToMeleeDistance() const { return m_RunToMeleeDistance; }
  const vec3& GetLookDirection() const { return m_LookDirection; }
  // The clip InitAI set the standing pose from, -1 when the mesh has none.
  int GetStandingPoseClip() const { return m_StandingPoseClip; }
  AIAnimationsHuman* GetHumanAnimations() const;

 protected:
  // Kinds may add their own set-up after InitAI.
  virtual void OnHumanInitAI() {}
  void StartEyesLookingAtPlayer();

  NewAIHumanData* m_HumanData = nullptr;
  bool m_IsBoss = false;
  qrv::string m_HatName;
  float m_RunToMeleeDistance = -1.0f;
  IGSObject* m_HumanController = nullptr;
  vec3 m_LookDirection;
  vec3 m_AuxVector;
  int m_RightHandElement = -1;
  int m_LeftHandElement = -1;
  int m_StandingPoseClip = -1;
  float m_TwistSpeedTarget = 0.0f;
  // The motion clip last played, and the number it was chosen as.
  int m_PlayedMotionClip = -1;
  int m_PlayedMotionIndex = -1;
  // Steps made near the camera, for the dump; nothing else reads them.
  int m_StepsTaken = 0;
  int m_LastStepSurface = -1;
  int m_LastStepSoundKind = -1;
  // Head tracking: a target of zero tracks nothing.
  LiveObjectRef<IGSObject> m_HeadTrackObject;
  bool m_HeadTrackCamera = false;
  vec3 m_HeadTrackTarget;
  float m_HeadTrackStartTime = 0.0f;
  bool m_HeadTrackStopping = false;
  float m_HeadTrackWeight = 0.0f;
  float m_HeadTrackBlendTime = 0.3f;
  float m_EyeYaw = 0.0f, m_EyePitch = 0.0f, m_HeadYaw = 0.0f, m_HeadPitch = 0.0f;
  float m_EyeYawTarget = 0.0f, m_EyePitchTarget = 0.0f, m_HeadYawTarget = 0.0f, m_HeadPitchTarget = 0.0f;
  float m_HeadPitchOffset = -18.0f;
  vec3 m_HeadTrackLook;
  float m_HeadTrackPrevTime = -1.0f;
  bool m_PicksOwnEnemy = true;
  bool m_HighPriorityTarget = false;
};

class NewAIHumanBoss : public NewAIHuman {
 public:
  static constexpr int kClassId = 0x2234F;
  static CRTTIGameScript<NewAIHumanBoss> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  NewAIHumanBoss();
};
