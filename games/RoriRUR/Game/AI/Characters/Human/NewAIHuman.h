#pragma once
// The human AI body: a NewAI with a human skeleton. It keeps its state in the
// human AI record, plays its motion through the human animation set, stands
// in its standing pose from the start, caches the bones its hands and
// tracking use, and its eyes follow the player (the camera without one).
// NewAIHumanBoss is the same body whose boss flag is on.

#include <memory>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/Human/BurningElement.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Modules/AutoAiming.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "scripting/LevelScript/Dialogs/MissionActions.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

class NewAIHumanData;
class AIAnimationsHuman;
class FileChunk;
class FirePoseTable;
class Hat;
class InvObject;
class Weapon;

class NewAIHuman : public NewAI,
                   public IAIScripted,
                   public INewAIHuman,
                   public IMovieDeathTarget,
                   public IAutoAiming {
 public:
  static constexpr int kClassId = 0x2234D;
  static constexpr int kSaveChunkId = 1080;
  static constexpr const char* kRightHandBone = "Bip01 r hand";
  static constexpr const char* kLeftHandBone = "Bip01 l hand";
  // The engine's parameters of the eye-control calls, handed on unchanged.
  static constexpr float kEyesFirst = 40.0f;
  static constexpr float kEyesSecond = 4.0f;
  // The skeleton's bone id of the head's joint.
  static constexpr int kHeadBoneJoint = 7;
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
  // In a duel that runs he draws before his brain may fire (NewAIDuel.cpp).
  void OnDuelRunning() override;
  // How long after the duel's start he draws: the running duel's draw time
  // for the level's difficulty; 0 outside a duel.
  float GetDuelDelay() const;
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
  // The body's own draws (its walk's and stand's variants, its reactions'
  // choices): a townsperson walking never moves the stream the race's riders
  // share, and a quick save carries where it stands. Started from the name,
  // so every body of a level draws its own and alike in every run.
  RandomStream& OwnRandom() { return m_OwnRandom; }
  // Its kit's chances (spare rounds, default items, weapon variants) are its own draws too.
  void HandOutKit() override {
    m_OwnRandom.Run([this] { NewAI::HandOutKit(); });
  }
  void DescribeState(std::string& out) override;
  // Chunk 1080 around the body's chunk 1079: the hands, the blows and the hits.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // A lit torch's light comes on again once every object is loaded.
  void PostLoad() override;

  // ---- the player's aim assistance (NewAIHumanAiming.cpp) ----
  // The pelvis and, a little above it, the head; the mesh's centre for a
  // skeleton without them.
  vec3 GetAimPoint() const override;
  vec3 GetSecondaryAimPoint() const override;
  float GetAimSizeNear() const override { return 50.0f; }
  float GetAimSizeFar() const override { return 100.0f; }
  float GetAimSizeNear2() const override { return 25.0f; }
  float GetAimSizeFar2() const override { return 125.0f; }
  // A living, shown enemy of the player may be chosen; any living, shown
  // human may stay aimed at.
  bool IsAimableStrict() const override;
  bool IsAimable() const override;
  IGSObject* GetAimObject() const override { return const_cast<NewAIHuman*>(this); }
  void OnActivateOnModule() override;
  // In the level module's list exactly while active in the level.
  void UpdateAutoAimingMembership();

  // ---- the dead body (NewAIHumanDeath.cpp) ----
  static constexpr float kBodyKeptAtMost = 120.0f;
  static constexpr float kBodyCheckPeriod = 0.3f;
  // The lying body's length, from its middle.
  static constexpr float kDeadBodyRadius = 180.0f;
  // A body is removed once nobody sees it: checked from a short while after
  // the death, and at the latest two minutes after it.
  void Die() override;
  virtual void StartDisappearCheck();
  // The dying is over: the body's clip stops.
  void DyingEnd();
  virtual void DisappearAfterDeathCheck();
  // The player's choice of quick removal; quick without settings.
  static bool UseShortBodyRemoval();
  static float DisappearDelay() { return UseShortBodyRemoval() ? 3.0f : 10.0f; }
  static float DisappearDistance() { return UseShortBodyRemoval() ? 1000.0f : 2000.0f; }
  // The dump's words for the body: how long it is kept at most.
  void DescribeBody(std::string& out) const;

  // ---- hats (NewAIHumanHats.cpp) ----
  static constexpr const char* kHatsScript = "AiHats.scr";
  static constexpr float kHatHitMinDamage = 10.0f;
  static constexpr float kHatHitReach = 100.0f;
  static constexpr float kHatHitNear = 500.0f;
  static constexpr int kHatHitFirstChance = 30;
  static constexpr int kHatHitSecondChance = 5;
  static constexpr float kHatThrowStrength = 3000.0f;
  virtual Hat* GetDroppedHat() const;
  // The skins' hats, read once for the process (again after a read that found none).
  static void LoadHats();
  // The hats a skin may wear, in the script's order; null for none.
  static const qrv::vector<qrv::string>* FindHatsForSkin(const char* skin);
  static void ClearHatTable();
  virtual void PutOnHat();
  // The hat is made once the level stands: objects made while it loads keep
  // the numbers a saved game gives them. A body that has its hat by then (a
  // loaded one) keeps it.
  void QueuePutOnHat();
  void PutOnFirstHat();
  virtual void RemoveHat();
  virtual void KnockOffHat();
  // A hit near the head may knock the hat off and throw it away.
  virtual void KnockOffHatByHit(float damage, float factor, const vec3& position, const vec3& impulse);
  IModelObject* GetHat() const override;
  Hat* GetWornHat() const;
  const qrv::string& GetHatName() const { return m_HatName; }
  // The worn hat has fallen: it is this AI's dropped hat now.
  void OnHatKnockedOff(Hat* hat);
  void PostDisappear(bool release) override;
  void DescribeHat(std::string& out) const;

  // ---- burning body part by body part (NewAIHumanBurning.cpp) ----
  static constexpr int kBurningParts = 10;
  static constexpr int kWallowAnim = 196;
  // Fire reaching the body catches at the part nearest to where it came from.
  void Heat(float amount, int value, bool force, IGSObject* source) override;
  void Ignite(int value) override;
  void IgniteAt(const vec3& point) override;
  void UpdateFire() override;
  void StopBurning() override;
  bool IsFireOut() const override;
  void TakeFireDamage(float amount, int damageType) override;
  virtual void BuildBurningElements();
  void ScheduleWallowNow() { m_WallowStart = static_cast<float>(GetTime()); }
  virtual void StartWallow();
  void EndWallow();
  bool IsWallowing() const { return m_Wallowing; }
  bool DiesAfterWallow() const { return m_DiesAfterWallow; }
  float GetWallowStart() const { return m_WallowStart; }
  int GetBurningElementCount() const { return static_cast<int>(m_BurningElements.size()); }
  const BurningElement* GetBurningElement(int index) const;
  void DescribeBurning(std::string& out) const;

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
  // The head after the level's player (nothing without one), and back.
  void HeadTrackPlayerStart() override;
  void HeadTrackPlayerStop() override { StopHeadTracking(); }
  virtual void ResetHeadTracking();
  virtual vec3 GetHeadTrackTargetPosition() const;
  virtual void UpdateHeadTracking();
  virtual void UpdateHeadTrackWeight(float dt);
  // The head takes the angle up to 45 degrees, the eyes the rest up to 20.
  virtual void SetHeadTrackAngles(float yaw, float pitch);
  // A body without a camera box sees from its mesh's eyes, not its feet:
  // sight and fire lines from the ground never clear waist-high cover.
  vec3 GetEyePosition() const override;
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

  // ---- the spine after an object, the body's twist and lean, the arms' aim
  // blend (NewAIHumanBodyTwist.cpp) ----
  // The record's bone element slots the tracking turns.
  static constexpr int kBoneRightUpperArm = 3, kBoneLeftUpperArm = 4, kBoneSpine = 6, kBoneSpine1 = 7,
                       kBoneBip01 = 8, kBoneNeck = 9, kBoneHead = 10;
  static constexpr float kSpineTrackMin = -90.0f;
  static constexpr float kSpineTrackMax = 90.0f;
  // base^(50 x min(dt, 0.5)): the fraction of the old value a step keeps,
  // alike at any frame rate.
  static float DampingPow(float base, float dt);
  static float NormalizeAngleDeg(float angle);
  // Adds a turn by degrees about a world axis to the element (a valid one).
  void RotateElementAboutWorldAxis(int element, const vec3& axis, float degrees);
  // Each frame's turns start from the animation again.
  virtual void ResetTrackedBones();
  void ClearHeadTrackObject() { m_HeadTrackObject = nullptr; }
  virtual void StartAnimTrackingObject(IGSObject* object, float time);
  virtual void StopAnimTrackingObject();
  virtual void UpdateAnimTracking();
  virtual void TwistSpineForTracking(float angle);
  bool IsAnimTrackingFinished() const { return m_AnimTrackFinished; }
  IGSObject* GetAnimTrackObject() const { return m_AnimTrackObject.Get(); }
  float GetAnimTrackTurn() const { return m_AnimTrackTurn; }
  virtual void UpdateLookDirection();
  virtual void UpdateBodyTwist(float yaw, float pitch, bool aiming);
  virtual void ApplyBodyTwist();
  void StartAimBlend();
  void StopAimBlend() { m_AimBlend = false; }
  void UpdateAimBlend();
  float GetAimBlendWeight() const { return m_AimBlendWeight; }
  float GetHeadTwist() const { return m_HeadTwist; }
  float GetSpineTwist() const { return m_SpineTwist; }
  float GetSpineLean() const { return m_SpineLean; }
  float GetAimWeight() const { return m_AimWeight; }
  // The element of a bone slot of the record, -1 without one.
  int GetHumanBoneElement(int slot) const;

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

  // ---- starts, stops and run-walk changes of walks (NewAIHumanTransitions.cpp) ----
  // True while a start, stop or transition clip runs: the walk clip waits.
  virtual bool StartTransitionAnim();
  // The start clip (374 to 381) towards the destination, -1 for none.
  int GetStartRunAnim(const vec3& destination, bool checkDistance, bool notWhileTracking, bool strict) override;
  // Something within 180 cm towards the destination at 80 cm up.
  virtual bool IsPathBlockedAhead(const vec3& destination);
  virtual void PlayStopAnim(int animation, float startFrame, float yawFactor);
  void StopAnimEnded();
  // The stop clip that ends a straight walk on its destination: the clip
  // towards the brain's target, entered in step with the walk, its moving
  // spans paced to cover the way that is left. False when none fits.
  bool StartStopAnim();
  // A motion update that replays the clip even when the motion is unchanged.
  void ForceUpdateMotion();
  bool IsForcedMotionPending() const { return m_ForcedMotionPending; }
  // The human brain takes its shooting decision once (after a stop, say).
  void UpdateShootDecisionOnce();
  // Times the posture's upper-body stop clip to end where a straight walk
  // arrives, once a walk (each frame).
  void UpdateStopAnimTiming();
  // Looks at the brain's enemy and plays the posture's upper-body stop clip.
  void PlayAnimWhileStopping();
  // The riding body's clip change; false when it plays nothing.
  virtual bool PlayMotionAnim(int animationId, bool withSpineBlock);

  // ---- footsteps (NewAIHumanSteps.cpp) ----
  void OnAnimEvent(const char* animation, const char* event) override;
  // The clips' numbered events: the feet (128, 129), a stop clip's moving
  // spans (130, 131), the second state (132), the end of a requested clip
  // (666). False for a code the body leaves to the plain AI.
  static constexpr int kFootEventLeft = 128, kFootEventRight = 129, kMovingSpanStart = 130, kMovingSpanEnd = 131,
                       kSecondStateEvent = 132, kEndRequestedEvent = 666;
  bool OnHumanAnimCode(const char* animation, int code);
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


  // ---- weapons in the hands and on the holders (NewAIHumanWeapons.cpp) ----
  static constexpr int kFirstFightPose = 70;
  static constexpr int kFightPoses = 35;
  static constexpr int kDrawAnim = 64;
  static constexpr int kDrawAnimAlt = 65;
  static constexpr int kLevelDrawAnim = 324;
  static constexpr int kHolsterAnim = 66;
  static constexpr float kMaxShootDistance = 2500.0f;
  // Scripted scenes (script methods of the same names).
  void MovieWeaponInHand();
  void MovieWeaponsInHands();
  void MovieWeaponInHolder();
  void MovieShoot();
  // The weapon of a hand: the active right weapon for 0, the left for 1.
  Weapon* GetHandSlotWeapon(int hand) const;
  bool IsWeaponInHand(int hand) const { return hand >= 0 && hand < 2 && m_WeaponInHand[hand]; }
  void PutWeaponInHand(Weapon* weapon, int hand) override;
  virtual void RemoveWeaponFromHand(Weapon* weapon, int hand);
  // Calm without the level's keep-drawn flag: the holder; else the hand.
  virtual void PlaceHandWeapon(int hand);
  void PutActiveWeaponsInHands(int hand) override { PlaceHandWeapon(hand); }
  virtual void UpdateHandPosition(int hand);
  virtual void UpdateAimDirection(int hand);
  // The muzzle of the fire pose the body plays, in its own space; none
  // outside the fire poses or where the pose table gives the hand none.
  const vec3* PoseMuzzleOffset(int hand) const;
  virtual void UpdateWeaponDirections();
  vec3 GetWeaponForward(int hand) const { return hand >= 0 && hand < 2 ? m_WeaponForward[hand] : vec3(); }
  vec3 GetWeaponAttackPoint(int hand) const { return hand >= 0 && hand < 2 ? m_WeaponAttackPoint[hand] : vec3(); }
  vec3 GetHandPosition(int hand) const { return hand >= 0 && hand < 2 ? m_HandPosition[hand] : vec3(); }
  // Where the weapon's attack starts and where it goes: its hand's.
  vec3 GetAttackOrigin(const InvObject* weapon) const;
  vec3 GetAttackDirection(const InvObject* weapon) const;
  vec3 GetMuzzlePosition(InvObject* weapon) override;
  vec3 GetMuzzleDirection() override;
  // The line a fired gun takes: the aim of the hand the brain shoots with.
  vec3 GetAimDirection() override;
  int GetWeaponControllerKind() const override { return 2; }
  bool CanShootAtDistanceSq(float distanceSq) const;
  // Read off the gun in its hand when a script handed it one (no editor
  // weapon of its own): a fire sequence would end at its first shot else.
  int GetWeaponStance() const override;
  virtual bool CheckShootingLine(int side, int pose, IGSObject* target, const vec3& targetPoint,
                                 const vec3& standPoint, bool onlyAvailability);
  int GetCoverPoseTableEntry(int n) const;
  // The fire plans' pose test (NewAIHumanFirePoses.cpp).
  bool CanShootFromPose(int hand, int slot, IGSObject* target, const vec3& targetPoint, const vec3& fromPoint,
                        bool availabilityOnly) override;
  int GetPoseExitAnim(int pose) const override;
  static int GetShortFireAnim(int n) { return GetLastShotAnim(n); }
  bool IsHeldByPlayer(const IGSObject* object) const;
  // The object that blocked the pose's line at its last check; none when clear.
  IGSObject* GetShootingLineObstacle(int pose) const;
  bool GetShootingLineFlag(int pose, int side) const;
  float GetLastClearShotTime() const { return m_LastClearShotTime; }
  IGSObject* GetLastClearShotTarget() const { return m_LastClearShotTarget.Get(); }
  long long GetShootingLineTraces() const { return m_ShootingLineTraces; }
  bool IsScriptedShot() const { return m_ScriptedShot; }
  // Where the body steps out beside its cover to fire; a fight node's firing position sets it.
  void SetSideStepPoint(const vec3& point) { m_SideStepPoint = point; }
  const vec3& GetSideStepPoint() const { return m_SideStepPoint; }
  void NoteWeaponShot() { m_ScriptedShot = false; }
  // Drawing and holstering, played as reactions on the spine.
  virtual void ReadyWeapons(int index);
  void ReadyWeaponReactionEnd();
  virtual void RequestHolster();
  void HolsterWeapons() override;
  // The fight's call: the guns come out unless they are out already, on
  // their way out, or were put away on request.
  void DrawWeapons(int hand) override;
  void PutAwayWeapons() override {
    NewAI::PutAwayWeapons();
    HolsterWeapons();
  }
  void HolsterWeaponReactionEnd();
  void StoreWeaponRecentlyHolsteredOrPulledFlags();
  void ShowWeapons();
  void HideWeapons();
  void PutWeaponInHandByIndex(int hand);
  void CallSetupAnimation();
  // The clip ids of the motion the body plays, resolved again for its
  // brain's alarm level (a loaded body's lean or pose holds the motion clips).
  void RefreshMotionClipIds();
  // Whether the load took the saved body's prepared table back: then its
  // clips are the saving run's, and resolving them again for the loaded
  // alarm level would lose one prepared before it (a walk's stop clip).
  bool ClipIdsLoaded() const { return m_ClipIdsLoaded; }
  bool IsDrawing() const { return m_Drawing; }
  bool IsHolstering() const { return m_Holstering; }
  bool IsHolsterWaiting() const { return m_HolsterWaits; }
  bool IsWeaponDrawnFlag() const { return m_WeaponDrawn; }

  // ---- melee (NewAIHumanWeapons.cpp) ----
  void SetMeleeActive(bool active);
  bool IsMeleeActive() const { return m_MeleeActive; }
  void OpenHitWindow(bool frontCheck) { OpenStrongHitWindow(frontCheck, false); }
  void OpenStrongHitWindow(bool frontCheck, bool strong);
  void CloseHitWindow() { m_HitWindow = false; }
  bool IsHitWindowOpen() const { return m_HitWindow; }
  void SetStrikingHand(int hand) { m_StrikingHand = hand; }
  // The blow of the open hit window; true when it hit.
  virtual bool MeleeHit();
  // The melee target a test or a task sets; the brain's enemy without one.
  void SetMeleeTarget(IGSObject* target) { m_MeleeTarget = target; }
  IGSObject* GetMeleeTarget() const;
  bool DecideFuryMode();
  void OnFrame() override;
  void SetDefaultExtents();
  // A rider's box reaches above the saddle.
  void SetTallExtents();
  void MountHorse(IHorse* horse) override;

  // ---- torch (NewAIHumanWeapons.cpp) ----
  virtual void TakeTorch(float burnTime);
  virtual void TorchAction();
  void DropTorch() override;
  IAITorchController* GetTorchController() const override;
  IGSObject* GetHeldObject() const { return m_HeldObject.Get(); }
  bool IsTorchLit() const;
  void PlaceHeldObject();
  // The dump's words for the hands, the torch and the last hit.
  void DescribeArms(std::string& out) const;

  // ---- regeneration, the operated gun (NewAIHumanWeapons.cpp) ----
  float RegenerationDelay() const { return 4.0f; }
  float RegenerationRate() const { return 0.03f; }
  void UpdateRegeneration(float step);
  // A hurt starts the delay anew; then the health comes back tick by tick.
  void ScheduleRegeneration();
  void StartRegeneration();
  void RegenerationTick();
  bool IsGunOperatorActive() const { return m_AIDataActive; }
  void UpdateGunOperatorAnimation(float yaw);
  static float AngleToFrame30(float angle);
  static int AngleToFrame20(float angle);
  float GetLastOperatorFrame() const { return m_LastOperatorFrame; }

  // ---- hits (NewAIHumanReactions.cpp) ----
  static constexpr int kPunchKinds = 3;
  static constexpr int kRecentHits = 5;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  using NewAI::ApplyDamage;
  float ApplyDamage(float amount, int type, int element, IGSObject* attacker) override;
  float GetDamageMultiplier(int element, int type) const override;
  void StartHitReaction(const vec3& point, const vec3& direction) override;
  // 0 front, 1 back, 2 left, 3 right.
  int GetHitDirectionClass(const vec3& direction) const;
  virtual int GetHitReactionAnim(int directionClass, int element);
  virtual int PickHitReactionVariant(bool withoutStopping);
  // Whether a hit lets a walking AI go on: no rule settles it, so never.
  virtual bool KeepsMovingThroughHit(int element) const { return (void)element, false; }
  void HitReactionCont();
  void HitReactionEnd();
  // The timers of the weapons in both hands stop with the body's reaction
  // (a reload or a cooling barrel waits for it) and go on where they stood.
  void FreezeHandWeaponCalls(bool freeze);
  // What a death does to the body before and after the pawn chain's own:
  // the hands let go of their poses, a gun it operated lets it go; then the
  // eyes stare ahead and the lying body takes its low ellipsoid.
  void LoosenBodyForDeath();
  void LayBodyDown();
  void RestoreMorphAfterHit() { m_MorphAfterHit = false; }
  void SaveLookTargetsForHitReaction();
  void RestoreLookTargetsAfterHitReaction();
  float GetAnimMorphTime() const;
  void SetAnimMorphTime(float seconds);
  void ApplyRequestedMorphTime();
  static int GetPunchSlot(int damageType) { return damageType >= 12 && damageType <= 14 ? damageType - 12 : -1; }
  static int GetBodyPartFromBoneID(int boneId);
  int CountRecentHits(float seconds) const;
  void CheckPunchEvadeTable();
  void CheckEnemyPunchType();
  void StartEvading();
  void ClearEvadingFlag();
  bool IsPunchArmed(int kind) const { return kind >= 0 && kind < kPunchKinds && m_PunchArmed[kind]; }
  bool IsEvading() const { return m_Evading; }
  int GetLastHitReaction() const { return m_LastHitReaction; }
  int GetLastTorsoVariant() const { return m_LastTorsoVariant; }
  float GetLastPainScreamTime() const { return m_LastPainScream; }
  vec3 GetDropPosition() const override;
  bool IsWalking() const;
  void DieInMovie() override;
  // Whether the body cries out in its own death (the hit that kills does).
  bool ScreamsOwnDeath() const override { return true; }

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
  // Every frame: the eyes meet the player's (`bEyesLookAtPlayer`), and a
  // requested clip that no longer plays is let go. StartEyeContact takes the
  // eyes off whatever they followed first.
  void UpdateEyeContact();
  void StartEyeContact();
  // ---- look-ahead ----
  // On its way to its waypoint the body looks where the waypoint's first
  // behaviour will have it look, or at the climb the next one begins with.
  void UpdateLookAhead();
  // ---- end of look-ahead ----
  AIAnimationsHuman* GetHumanAnimations() const;

 protected:
  // Kinds may add their own set-up after InitAI.
  virtual void OnHumanInitAI() {}
  void StartEyesLookingAtPlayer();

  NewAIHumanData* m_HumanData = nullptr;
  bool m_IsBoss = false;
  qrv::string m_HatName;
  LiveObjectRef<Hat> m_Hat;
  LiveObjectRef<Hat> m_DroppedHat;
  void SaveHatRefs(FileChunk& chunk) const;
  void LoadHatRefs(FileChunk& chunk);
  float m_RunToMeleeDistance = -1.0f;
  IGSObject* m_HumanController = nullptr;
  vec3 m_LookDirection;
  vec3 m_AuxVector;
  int m_RightHandElement = -1;
  int m_EyesElement = -1;
  int m_LeftHandElement = -1;
  int m_StandingPoseClip = -1;
  float m_TwistSpeedTarget = 0.0f;
  // The motion clip last played, and the number it was chosen as.
  int m_PlayedMotionClip = -1;
  int m_PlayedMotionIndex = -1;
  bool m_ForcedMotionPending = false;
  bool m_ClipIdsLoaded = false;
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
  // ---- spine tracking and body twist (kept in chunk 1080's tracking block) ----
  LiveObjectRef<IGSObject> m_AnimTrackObject;
  float m_AnimTrackStart = 0.0f;
  float m_AnimTrackPrevTime = -1.0f;
  bool m_AnimTrackFinished = true;
  float m_AnimTrackWanted = 0.0f;
  float m_AnimTrackTurn = 0.0f;
  vec3 m_AnimTrackPrevDir;
  float m_TwistLastTime = -1.0f;
  float m_TwistSpeed = 0.0f;
  float m_AimWeight = 0.0f;
  float m_HeadTwist = 0.0f, m_HeadLean = 0.0f, m_SpineTwist = 0.0f, m_SpineLean = 0.0f;
  bool m_AimBlend = false;
  float m_AimBlendWeight = 0.0f;
  float m_AimBlendClock = -1.0f;
  bool m_LookTracksObject = false;
  void SaveBodyTwist(FileChunk& chunk) const;
  void LoadBodyTwist(FileChunk& chunk);
  bool m_PicksOwnEnemy = true;
  bool m_HighPriorityTarget = false;

  // Weapons in the hands.
  bool m_WeaponInHand[2] = {};
  vec3 m_HandPosition[2];
  vec3 m_AimDirection[2];
  vec3 m_WeaponForward[2];
  vec3 m_WeaponAttackPoint[2];
  bool m_ScriptedShot = false;
  vec3 m_SideStepPoint;
  int m_DrawIndex = -1;
  bool m_Drawing = false;
  bool m_Holstering = false;
  bool m_HolsterWaits = false;
  bool m_DrawWaits = false;
  bool m_WeaponDrawn = false;
  bool m_RecentlyDrawn[2] = {};
  bool m_HandWeaponsFrozen = false;
  LiveObjectRef<IGSObject> m_PoseObstacles[35];
  LiveObjectRef<IGSObject> m_LastClearShotTarget;
  float m_LastClearShotTime = -100.0f;
  long long m_ShootingLineTraces = 0;
  // Melee.
  bool m_MeleeActive = false;
  bool m_HitWindow = false;
  bool m_StrongBlow = false;
  bool m_FrontCheck = false;
  int m_StrikingHand = 0;
  LiveObjectRef<IGSObject> m_MeleeTarget;
  // The torch in the hand.
  LiveObjectRef<IGSObject> m_HeldObject;
  bool m_TorchLit = false;
  float m_LastOperatorFrame = -1.0f;
  // Hits.
  bool m_Evading = false;
  bool m_PunchArmed[3] = {};
  float m_PunchLastHit[3] = {};
  float m_RecentHitTimes[5] = {};
  int m_RecentHitIndex = 0;
  int m_LastTorsoVariant = 225;
  int m_LastHitReaction = -1;
  int m_HitElement = -1;
  bool m_MorphAfterHit = false;
  LiveObjectRef<IGSObject> m_SavedLookObject;
  LiveObjectRef<IGSObject> m_SavedHeadObject;
  bool m_SavedBodyToo = false;
  int m_SavedTrackingKind = 0;
  float m_PainScreamInterval = 5.0f;
  float m_LastPainScream = -100.0f;
  vec3 m_HitVelocity;
  float m_StoredMorphTime = -1.0f;
  // The health healing goes back to: what the AI had before its first hurt.
  float m_HealthBeforeHurt = -1.0f;
  float m_HealthAfterHurt = 0.0f;
  mutable RandomStream m_OwnRandom;
  // Burning.
  std::vector<std::unique_ptr<BurningElement>> m_BurningElements;
  vec3 m_HeatPoint;
  float m_WallowStart = -1.0f;
  float m_WallowDelayMin = 0.5f, m_WallowDelayMax = 1.0f;
  bool m_Wallowing = false;
  bool m_DiesAfterWallow = false;
  float m_SpreadHeat = 1.0f;
  float m_ExtinguishRate = 1.0f;
  float m_FireDamageFactor = 0.4f;
  void SaveBurning(FileChunk& chunk) const;
  void LoadBurning(FileChunk& chunk);
  void DeleteBurningEffects();
};

class NewAIHumanBoss : public NewAIHuman {
 public:
  static constexpr int kClassId = 0x2234F;
  static CRTTIGameScript<NewAIHumanBoss> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  NewAIHumanBoss();
  void ResetAIData(bool allocate) override;
};
