#pragma once
// The action framework's AI body: an armed pawn a level places and sets up
// in the editor, that carries a brain (its AI controller), keeps the state
// brain and tasks share in a pooled record, starts hidden or appears at
// once, and can be frozen, copied for spawners and alarmed by scripts.
// NewAI.cpp holds the registration and the small operations;
// NewAILifecycle.cpp creation, set-up, appearing, copying and freezing.

#include <cstdint>
#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/Characters/AIMotion.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Inventory/PlatformMount.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "games/RoriRUR/Game/Props/AnimPoseBlender.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Params/FightParams.h"
#include "scripting/LevelScript/Params/ParamFaces.h"
#include "scripting/LevelScript/SharedFaces.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"

class ISGChunk;
class NewAI;
class IUsingActor;
class AIAnimations;
class Ammo;
class IHorse;
class IWaypoint;
class InvObject;
class NewAIData;
class AIController;
class FightNode;
class IAIHearingSense;
class IAIPainSense;
class SkillPreset;
class NewAISpawnData;
class Waypoint;
class Weapon;

// What the brain listens to on its body: the hits it takes and the noises
// it hears, installed by the brain's senses.
class IAIDamageListener {
 public:
  virtual ~IAIDamageListener() = default;
  virtual void OnBodyDamaged(NewAI* body, float amount, int damageType, IGSObject* attacker, const vec3& point,
                             const vec3& direction, int element) = 0;
};
class IAINoiseListener {
 public:
  virtual ~IAINoiseListener() = default;
  virtual void OnBodyHeardNoise(NewAI* body, IGSObject* source, const vec3& position, float loudness, int type) = 0;
};

enum class ESkillPresets : int { _NORMAL = 0, _EASY = 1, _HARD = 2 };
enum class EGetInType : int { _DRIVER = 0, _PASSENGER = 1 };
enum class EAiHorseChaseType : int { AGGRESSIVE = 0, SMOOTH = 1, CLOSE_COMBAT = 2, GROUP_SPAWN = 3 };

class NewAI : public PawnArmed,
              public IFreezable,
              public IObjCount,
              public iact_ChangeWaypoint,
              public INewAI,
              public IAIPendingAlarm,
              public IModuleAIPause,
              public ipar_MotionSpeed,
              public ipar_HitReaction,
              public ipar_BehaviorPreset,
              public ipar_CanEngageFight,
              public ipar_Forced_MoveSpeed,
              public ipar_CanAvoidObstacles,
              public ipar_CanStopAndWait,
              public ipar_MaxDistToEnemyToAttack,
              public ipar_ShotDeviation,
              public ipar_ExtinguishFire,
              public ipar_CanAvoidBigObstacles,
              public ipar_DisableTeleport,
              public IBehaviorPresetFactory,
              public IAIParamsTarget,
              public iact_PlatformMountedObject,
              public IHorseRider,
              public IAIHorseman,
              public IAISpeaker,
              public ipar_FollowPlayer,
              public ipar_FollowOffset,
              public IAISpawnTemplate,
              public IChaseDistanceTarget,
              public ipar_WeaponParams,
              public IResourceUser {
 public:
  static constexpr int kClassId = 0x22140;
  static constexpr int kSaveChunkId = 1079;
  static constexpr const char* kWalkPhysicsScript = "Data/Physics/WalkFly/AI.scr";
  static constexpr const char* kMountedPhysicsScript = "Data/Physics/WalkFly/AIOnHorse.scr";
  static constexpr const char* kNoMesh = "nomesh.msh";
  static constexpr int kWalkerPhysicsType = 3;
  static constexpr uint16_t kRiderLayerSlots = 23;
  // What the body's walk and turn tell the task that waits on them.
  static constexpr int kNoticeAngleReached = 102;
  static constexpr int kNoticeDestPos = 103;
  static constexpr int kNoticeAnimEnd = 101;
  static constexpr int kNoticeAnimStopped = 110;
  // The three weapon references, in the order copies and spawn data walk them.
  enum WeaponSlot { kPrimaryRight = 0, kPrimaryLeft = 1, kSecondaryRight = 2, kWeaponSlots = 3 };

  static CRTTIGameScript<NewAI> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NewAI();
  ~NewAI() override;

  // ---- life cycle (NewAILifecycle.cpp) ----
  virtual NewAIData* GetAIData() const { return m_AIData; }
  virtual void InitAI(bool full);
  virtual void PostDisappear(bool release);
  // The model of the hat the body wears; a body without hats wears none.
  virtual IModelObject* GetHat() const { return nullptr; }
  virtual void ResetAIData(bool allocate);
  virtual void ReleaseAIData(bool free);
  virtual void OnInitAI() {}
  virtual void OnReleaseAI() {}
  // ---- the duel's hooks (NewAIDuel.cpp): told by the duel in progress as
  // it starts, places the gunmen, runs and ends ----
  virtual void OnDuelStart();
  virtual void OnDuelPlaced();
  virtual void OnDuelAfterPlacing();
  virtual void OnDuelRunning();
  virtual void OnDuelEnd();
  virtual const char* GetPhysicsScript() const { return m_sPhysicsScript.c_str(); }
  virtual const char* GetMountedPhysicsScript() const { return kMountedPhysicsScript; }
  virtual void CopyFrom(const NewAI& other);
  virtual void ClearWeaponMarker();
  virtual int GetUpdatePhaseIndex() const { return m_SequenceNumber; }
  // Spreads the periodic tracking of all AIs over its interval: a fraction
  // in [0, 1) of the body's own, the same in every run and after a load.
  virtual float GetUpdatePhase() const;
  virtual void ApplyDefaultAlarmLevel();
  virtual void Activate();
  virtual void Deactivate();
  virtual void CreateAIController();
  virtual void DestroyAIController();
  // The debug label: made as the body comes into the level, gone with it.
  void CreateNick();
  void DestroyNick();
  void UpdateNick();
  // A loaded brain takes its place again; one the body made meanwhile goes.
  void AdoptAIController(IGSObject* brain);
  virtual IGSObject* GetAIControllerObject() const { return m_AIController.Get(); }
  virtual void SetTrackingInterval(float minimum, float maximum);
  virtual void PlaceAt(IGSObject* object);
  // A waypoint where the AI stands, for a brain to go back to (NewAIWaypoints.cpp).
  virtual void CreateHomeWaypoint();
  virtual void CreateReturnWaypoint();
  virtual IWaypoint* GetCurrentWaypoint() const { return cWaypoint; }
  virtual IWaypoint* GetReturnWaypoint() const { return m_ReturnWaypoint; }
  IWaypoint* GetPreviousWaypoint() const { return m_PreviousWaypoint; }

  // ---- waypoints a script gives, following and chase routes (NewAIFollow.cpp) ----
  // A change that comes while the AI is away waits for it to appear.
  virtual void ChangeWaypoint(IWaypoint* waypoint, bool resetBehavior, bool immediate);
  // The one that was current stays as the previous waypoint.
  virtual void SetCurrentWaypoint(IWaypoint* waypoint);
  virtual bool CanUseWaypoint(IWaypoint* waypoint) const;
  // The forced one when set, else the current waypoint's next.
  virtual IWaypoint* GetNextWaypoint() const;
  // The forced next waypoint becomes the current one; false without one.
  bool TakeForcedNextWaypoint();
  IWaypoint* GetForcedNextWaypoint() const { return m_UseForcedNext ? m_ForcedNextWaypoint : nullptr; }
  void ForgetForcedNextWaypoint() {
    m_ForcedNextWaypoint = nullptr;
    m_UseForcedNext = false;
  }
  virtual void UpdateFollowOnWaypoints();
  void BuildPathList();
  int IndexOnPath(const IWaypoint* waypoint) const;
  void SelectNearestPathWaypoint();
  virtual IWaypoint* NearestNextWaypoint(const vec3& position) const;
  virtual IWaypoint* NearestNextWaypointToChaseTarget() const;
  virtual float PathDistanceTo(const IWaypoint* waypoint) const;
  virtual void SetChaseRoute(const char* roadName, int direction);
  virtual bool HasChaseRoute() const;
  virtual IGSObject* GetChaseTarget() const;
  virtual int NearestRoutePointIndex(const vec3& position) const;
  virtual bool NearestRoutePointAhead(vec3& out);
  virtual float RouteDistanceTo(const vec3& position) const;
  virtual bool IsRouteAhead() const;
  bool ChasePositionCheck(const vec3& direction, const vec3& towards, float threshold, float time);
  // The object the AI follows on its path: the player, while following is on.
  IGSObject* GetFollowedObject() const;
  void SetFollowPlayer(bool followPlayerOnWaypoints, bool smoothFollow, bool runOnlyFollow) override;
  void SetFollowOffset(float offset) override { m_FollowOffset = offset; }
  float GetDefaultFollowOffset() override { return m_FollowOffset; }
  float GetFollowOffset() const { return m_FollowOffset; }
  bool IsFollowingOnWaypoints() const { return m_FollowOnWaypoints; }
  bool IsReadyForWaypoints() const { return m_AIDataActive; }
  bool HasPendingWaypointChange() const { return m_PendingChange.waypoint != nullptr; }
  // The chase distances and the limp a level script sets.
  void SetChaseDistance(float minDistance, float maxDistance, float third, bool flag) override {
    SetChaseDistances(minDistance, maxDistance, third, flag);
  }
  float GetChaseMinDistance() override;
  float GetChaseMaxDistance() override;
  void SetInjuried(bool injuried) override { bIsInjuried = injuried; }
  float GetSeekEnemyDelay() const { return SeekEnemyDelay; }

  // ---- spawned copies (NewAISpawn.cpp) ----
  void HoldForSpawning() override;
  IGSObject* SpawnCopy(IGSObject* spawner) override;
  void DressCopy(IGSObject* copy) override;
  bool HasEventActions(const char* list) const override;
  virtual NewAI* CreateSameClassObject();
  // Without the keep flag, or with no child on an element, the mesh goes.
  static void ShrinkToNoMesh(NewAI& character, bool keepWhenAttached);
  void SetupBodyElements();
  // A spawned copy that disappears waits in its level's pool for reuse.
  void AddToReusePool();
  virtual void SetAIGroup(IGSObject* group) { m_AIGroup = group; }
  virtual IGSObject* GetAIGroup() const { return m_AIGroup; }
  bool IsSpawnedCopy() const { return m_IsSpawnedCopy; }
  bool IsHeldForSpawning() const { return m_HeldForSpawning; }
  void DescribeFollow(std::string& out) const;

  // ---- walking and turning (NewAIWalk.cpp, NewAITurning.cpp) ----
  // The motion request a go-to task makes: walk to `destination`, arriving
  // within `radius` (50 when not above 0), towards `nextPoint` beyond it.
  virtual void GoTo(const vec3& destination, const vec3& nextPoint, const vec3& second,
                    IGSObject* destinationObject, float radius, bool faceTheWay, bool stopAtDestination,
                    bool thirdFlag);
  virtual void GoToFinished(bool updateMotion = true);
  // Drops the walk's destination and its object, leaving the motion as it
  // is: a body set down somewhere else walks on to nothing.
  void ClearMoveTarget();
  // The hand placing: per limb, the chain's three elements (root, middle,
  // end; -1 when unset), an offset, the object the limb reaches for and a
  // value of the object's (the element it grips). An entry with no object
  // lets the limb go.
  struct FastIKLimb {
    int bones[3] = {-1, -1, -1};
    vec3 offset;
    LiveObjectRef<IGSObject> object;
    int value = 0;
  };
  static constexpr int kLeftArm = 0;
  static constexpr int kRightArm = 1;
  static constexpr int kFastIKLimbs = 2;
  void SetFastIK(int limb, int a, int b, int c, const vec3& offset, IGSObject* object, int value);
  // Null for a limb the table does not hold.
  const FastIKLimb* GetFastIK(int limb) const;
  virtual void UpdateWalk();
  // ---- what the go-to tasks ask of the walk ----
  // The walk's start and the brain's progress measure begin again.
  void ResetMoveProgress();
  // A fight node or waypoint reached becomes the brain's target, as
  // SetControllerTarget takes it.
  void SetWaypointTarget(IGSObject* object);
  // Every AI character re-aims at a target that moves.
  virtual bool FollowsMovingTarget() const { return true; }
  // The human data's move-extension flag: a walk out of time may take
  // another second.
  bool CanExtendMove() const;
  // The motion and the body's placing are worked out again now.
  void ForceMotionUpdate();
  // ---- end of what the go-to tasks ask ----
  virtual bool CanMoveNow() const;
  // The brain as its own class; null without one.
  AIController* GetBrain() const;
  virtual bool KeepsMoving() const;
  // On arrival with the walk's third flag: whether the first behaviour of the
  // waypoint that may start acts on arrival (the walk then closes quietly).
  virtual bool WaypointActionCheck() const;
  bool FaceTheWay() const { return m_Walk.faceTheWay; }
  // The brain's speed row for the type; 0 without one.
  int GetSpeedRow(int type) const;
  virtual float GetMotionSpeed(const AIMotionState& state) const;
  virtual float GetTurnSpeed(const AIMotionState& state, bool facingTheWay) const;
  float GetTargetSpeedMultiplier() const;
  virtual void UpdateMotion();
  virtual void UpdateMotionIfChanged();
  void CallUpdateMotion() { UpdateMotion(); }
  AIMotionState& RequestedMotion() { return m_RequestedMotion; }
  const AIMotionState& GetTargetMotion() const { return m_TargetMotion; }
  AIMoveSpeeds& MoveSpeeds() { return m_MoveSpeeds; }
  virtual float GetHorizontalDistance(const vec3& position) const;
  virtual void DestinationPosReached();
  // Seconds the turn takes; 0 when there is none to make.
  virtual float TurnTo(const vec3& direction, float turnSpeed, bool finishTask);
  virtual void TurnDone();
  virtual void FinishTurnTask();
  // False when nothing was due to end: the caller ends its own wait.
  bool EndTurnNow();
  virtual void StopTurning();
  // Degrees from the AI's forward to `direction`, signed by side.
  float AngleTo(const vec3& direction) const;
  bool IsTurning() const;
  const vec3& GetDestination() const { return m_Walk.destination; }
  float GetKeptSpeed() const { return m_Walk.keptSpeed; }
  void SetUpperStopAllowed(bool allowed) { m_Walk.upperStopAllowed = allowed; }
  void OnPostUpdate() override;

  // ---- animations and root motion (NewAIAnimation.cpp) ----
  using IModelObject::GetAnimID;
  using IModelObject::StopAnimLoop;
  AIAnimations* GetAnimations() const { return m_Animations; }
  // Takes the set over; the old one goes.
  void SetAnimations(AIAnimations* set);
  // The model's clip id, -1 when refused (no loops, or no such animation).
  virtual int PlayAnimByIndex(int index, int loops, bool keep, int element, const char* prefix, float startFrame,
                              bool scheduleFinish, float yawFactor);
  virtual int PlayAnimByName(const char* name, int loops, bool keep, int element, const char* prefix,
                             float startFrame, bool scheduleFinish, float yawFactor);
  virtual void PlayLoopedByIndex(int index, float startFrame, int element, const char* prefix);
  virtual void PlayLoopedByName(const char* name, int element, const char* prefix);
  virtual void StopAnimLoop(const char* prefix);
  // The index stopped, -1 when none was current.
  virtual int StopCurrentAnimation(bool notify);
  virtual void AnimationFinished();
  // Whether the animation now drives the body.
  virtual bool SetCurrentAnimation(int index);
  virtual void SetRootMotionYawFactor(float factor, int index);
  static bool IsTravelAnimation(int index);
  virtual float GetAnimIndexDuration(int index, float startFrame) const;
  // The clip of an animation slot: the set's entry, or, for a body without
  // a set, its mesh's clip named as the slot is; -1 without one.
  int GetSlotAnimId(int slot) const;
  // Seconds the slot's clip lasts, 0 for a negative slot or none. Named
  // apart from the model's own length query, which takes a clip id.
  float GetSlotAnimLength(int slot) const { return GetAnimIndexDuration(slot, 0.0f); }
  // The wanted motion state applied now; an unchanged one only drops the
  // pending motion update.
  void ApplyMotionState() { UpdateMotionIfChanged(); }
  // A clip's event whose name is its code goes to the brain's current task
  // as (clip id << 16, seconds into the clip, code).
  void OnAnimEvent(const char* animation, const char* event) override;
  // Seconds a clip lasts from the start frame at the body's speeds; 0 for
  // none. A body without a set reads its mesh's clip as made.
  virtual float GetAnimIdDuration(int index, float startFrame) const;
  virtual int GetAnimID(const char* prefix, const char* name);
  int GetAnimIDOfElement(int element, const char* name);
  // Moves the body by the marker bone of the clip that drives it.
  virtual void ApplyRootMotion(float step);
  // The marker bone's move over `step` seconds of the clip from `frame`
  // (negative: where it stands) at `speed` frames a second (not above 0:
  // the clip's own), in the clip's frame; false when there is none.
  bool RootMotionDelta(int animation, float step, float frame, float speed, vec3& translation, float& yaw,
                       float& nextFrame) const;
  virtual float RootMotionSpeedFactor(int animation) const;
  virtual bool UsesRootScale() const { return false; }
  // The layered-animation admission pair: the bare body admits none.
  virtual bool AdmitsLayeredAnimation(int index) const { return (void)index, false; }
  virtual bool LayerTurnsFreely() const { return false; }
  virtual void BeforeAnimPlay() {}
  // The brain's animation speed factor; 1 without one.
  virtual float GetAnimSpeedFactor() const { return 1.0f; }
  int GetCurrentAnimIndex() const { return m_CurrentAnimIndex; }
  int GetLastAnimIndex() const { return m_LastAnimIndex; }
  int GetCurrentAnimId() const { return m_CurrentAnimId; }
  void SetCurrentAnimId(int id) { m_CurrentAnimId = id; }
  bool AnimationDrivesBody() const { return m_AnimDrivesBody; }
  // A task that moves the body by a clip's marker itself switches the
  // body's own travel off.
  void SetAnimationDrivesBody(bool drives) { m_AnimDrivesBody = drives; }
  // Without an animation set of its kind the body plays its mesh's own
  // stand and walk clips for its motion.
  void PlayOwnMotionClip();

  // ---- tracking bookkeeping (NewAIAnimation.cpp) ----
  virtual bool SetTrackedObject(IGSObject* object, int kind, bool bodyToo, bool head, float speed, bool automatic);
  bool TrackObject(IGSObject* object, int kind, bool bodyToo, float speed, bool automatic) {
    return SetTrackedObject(object, kind, bodyToo, false, speed, automatic);
  }
  // True when the position is zero (nothing is tracked by it).
  virtual bool SetTrackedPosition(const vec3& position, int kind, bool bodyToo, float speed);
  virtual bool StopTracking(bool head);
  void StopTrackingObject() { StopTracking(false); }
  virtual bool IsTracking() const;
  virtual IGSObject* GetTrackedObject() const;
  virtual bool IsHeadTrackingInEffect() const;
  virtual bool GetTrackingFlag() const;
  bool GetLookAtBodyToo() const { return m_LookAtBodyToo; }
  int GetTrackingKind() const { return m_TrackingKind; }
  IGSObject* GetHeadTrackedObject() const { return m_HeadObject; }
  void SetHeadPriority(bool priority) { m_HeadPriority = priority; }
  virtual void OnBodyTracking() {}
  // `point` stepped back along `direction` by the distance between the two
  // points, but at least 50 (100 for kind 3).
  vec3& PointBack(vec3& out, const vec3& point, const vec3& otherPoint, const vec3& direction, int kind) const;
  // Activity locks 0 to 27 at levels 0, 1, 2; without a record all is locked.
  virtual void SetActivityLock(int level, int index);
  virtual int GetActivityLock();

  // ---- level-script settings and interpolation (NewAIParams.cpp) ----
  void SetSpeedNotAlarmed(int type, float speed) override;
  void SetSpeed(int row, int type, float speed) override;
  void SetSpeedMultiplierNotAlarmed(int type, float multiplier) override;
  void SetSpeedMultiplier(int row, int type, float multiplier) override;
  float GetMaxMoveSpeed() const { return m_MaxMoveSpeed; }
  // Slides the body to `target` over `seconds`, facing `direction` (zero:
  // as it faces) once it gets there.
  virtual void InterpolatePositionTo(const vec3& target, const vec3& direction, float seconds, bool keepFlag);
  void InterpolatePositionDone() { FinishInterpolation(true); }
  virtual void FinishInterpolation(bool apply);
  bool IsInterpolating() const { return m_Interpolation.time >= 0.0f; }
  virtual float HorizontalDistanceToObject(IGSObject* object) const;
  virtual void ClearDestinationTarget();
  // The motion type of the horse gait; the requested motion takes it.
  virtual int SetHorseGait(int gait);
  bool HasHorse() const { return cHorse != nullptr; }
  void ApplyDefaultHealth();
  static float ChaseSpeedFraction(float value);
  bool GetAnimHitReactionFlag() const;
  // The rider's horse rears: hit reactions wait until its clip ends.
  virtual void HorseRear();
  virtual void HorseRearEnd();
  bool IsHorseRearing() const { return m_HorseRearing; }
  bool IsNotFrozen() const { return !m_Frozen; }
  // Blend times into the next clip, scaled by the brain's animation speed.
  virtual void SetDefaultMorphTime(float seconds);
  virtual void SetAnimMorphTimeScaled(int element, float seconds, bool enable, int mode);
  float GetDefaultMorphTime() const { return m_DefaultMorphTime; }
  // The brain's alarm level; 0 without a brain.
  int GetControllerAlarmLevel() const;
  // Whether the AI takes the player's side: its friendship setting says so
  // outright (2 yes, 1 no), else its side does.
  bool IsFriendOfPlayer() const;
  void SetShotDeviationMultiplier(float value) { ShotDeviationMultiplier = value; }
  float GetShotDeviationMultiplier() const { return ShotDeviationMultiplier; }

  // ---- the face, the brain's targets, vehicles, scripted death (NewAIFace.cpp) ----
  // The face follows the mood: "anger" while the brain is not calm,
  // "neutral" when it is; no mood without the flag or without a brain.
  virtual void SetUseMoodMimic(bool use);
  virtual void UpdateFaceMimic();
  void StartFaceMimic();
  void StopFaceMimic();
  // What the walk reached becomes the brain's: a fight node its node to
  // fight from, a waypoint the one it walks.
  virtual void SetControllerTarget(IGSObject* object);
  // Another hands the AI an object and a value to act on: the brain keeps
  // them and hears of it.
  bool ForwardToObject(IGSObject* object, int value) override { return HandleActorRequest(object, value); }
  virtual bool HandleActorRequest(IGSObject* object, int value);
  // A body with a brain walks an object's steps one at a time: each goes to
  // the brain, whose running task stands the body and lets the object go on.
  void ExecuteStep(TriggerObject* trigger, ExecutionInfo* step) override;
  // Sitting in a vehicle the body does not hold the vehicle back.
  void SetVehicle(GameObject* vehicle) override { GetInVehicle(vehicle); }
  void ClearVehicle(GameObject* vehicle) override { GetOutOfVehicle(vehicle); }
  virtual void GetInVehicle(GameObject* vehicle);
  virtual void GetOutOfVehicle(GameObject* vehicle);
  // The brain learns that the body mans a gun, so it keeps to the gun.
  void OnMannedGun(bool manning) override;
  void OnThrownFromSeat(const vec3& point, const vec3& direction) override;
  // Up from a seat his brain seated him on, however he leaves it, his brain
  // gets him out of the vehicle too.
  bool StandUp() override;
  // A scripted scene's death: more damage than the AI can take, from no one.
  void MovieDie();
  // The horse the AI just got off lets it go, and the AI forgets it.
  virtual void ClearLeftHorse();
  bool HasHorseToMount() const { return IsMounting(); }
  bool HasLeftHorse() const { return IsDismounting(); }
  bool IsHorseToMount(IHorse* horse) const { return IsMountingHorse(horse); }
  bool IsLeftHorse(IHorse* horse) const { return IsDismountingHorse(horse); }
  // Where the physics of the AI takes its level of detail from: the horse
  // while it rides, else itself.
  IControlObject* GetPLODSourceObject() override;
  // A physics joint of the AI went with the body it held: the stirrup
  // lets the foot go.
  void OnODEObjectDestroy(int joint) override;

  // ---- the physical body and its surroundings (NewAIBody.cpp) ----
  void OnODEPreStep(float step) override;
  void OnODECollision(const vec3& position, const vec3& normal, float strength, IControlObject* other, int first,
                      int second, int material, int third) override;
  // A body whose place or facing is no number any more is killed without
  // a ragdoll and hidden; true when it was.
  bool RemoveIfBroken();
  // The walk's push, in the body's own frame, scaled by the brain's pace.
  virtual void PushBody(const vec3& localVelocity);
  // Room to stand at the point: head room, ground below, nothing beside.
  static bool IsStandSpaceFree(const vec3& position);
  // True when nothing stands within 50 of the point; else `out` (when
  // given) is the point stepped off the first wall met, and false.
  static bool PushOutOfObstacles(const vec3& position, vec3* out);
  // Whether the AI can stand at `standAt` for the fight node, reached from
  // `from`: inside the node's cover, a clear way there, head room; a point
  // too close to a wall answers false with `out` stepped off it.
  static bool CanStandAtFightNode(const FightNode& node, const vec3& standAt, const vec3& from, vec3* out);
  virtual void CheckStandingInFireAndSmoke();
  virtual bool IsFireNear(const vec3& position, float radius) const;
  virtual void LockBody(bool lock);
  virtual void JumpOver(IGSObject* target, float a, float b, float c);
  virtual void JumpOverEnd();
  virtual void StartShakingBush(IModelObject* bush, const char* sound);
  virtual void DecreaseShakingBush(IModelObject* bush);
  virtual void StopShakingBush(IModelObject* bush);
  void CallDecreaseShakingBush() { DecreaseShakingBush(m_ShakenBush); }
  float GetBushShake() const { return m_BushShake; }
  virtual void UpdateExtinguisher();
  virtual bool CanSeeThroughLeavesNow() const;
  virtual void SetStandardExtents();
  // Every user is offered a talk.
  int GetIconUse(IUsingActor* user) override { return (void)user, static_cast<int>(EIconUse::TALK); }
  bool IsJumping() const { return m_Jump.target != nullptr; }

  // ---- damage, noise and death (NewAIDamage.cpp) ----
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  // A noise the brain's senses pass on: none, or an actor, reaches the listener.
  virtual void OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type);
  void Die() override;
  virtual void DropItemsOnDeath();
  virtual void ReleaseHandWeapons();
  // Script method: the weapons in its hands fall from them as free objects
  // again, their own timers running whatever held them.
  virtual void ThrowAwayActiveWeapons();
  virtual bool IsValidTargetFor(const Pawn* pawn) const;
  virtual void ApplyBodyPartDamage(float amount, int element, int part);
  virtual void KillIfActive();
  virtual void StartHitReaction(const vec3& point, const vec3& direction) { (void)point, (void)direction; }
  // A kind that cries out in the hit that kills it does not cry again as it dies.
  virtual bool ScreamsOwnDeath() const { return false; }
  static bool IsPlayerDamageSource(const IGSObject* source);
  // When a player source last hurt any AI (-1: never in this process).
  static float GetLastPlayerDamageTime();
  static void ResetLastPlayerDamageTime();
  void SetDamageListener(IAIDamageListener* listener) { m_DamageListener = listener; }
  void SetNoiseListener(IAINoiseListener* listener) { m_NoiseListener = listener; }
  // The brain's hearing and pain: the noises the engine reports and the hits
  // the body takes go to them. A body with a hearing listens for noises.
  void SetHearingSense(IAIHearingSense* sense);
  void SetPainSense(IAIPainSense* sense);
  IAIHearingSense* GetHearingSense() const;
  IAIPainSense* GetPainSense() const;
  int GetDroppedItemCount() const { return m_DroppedItems; }

  // ---- riding and the stirrup (NewAIRiding.cpp) ----
  virtual void CreatePhysics();
  // The requested, target and applied motion states back at their start
  // values, with no pushed copy held: what a load reads replaces them whole.
  void DeleteMotionStates();
  // The living body meets other living bodies unless it is one of the
  // non-collidable kind, which pass through one another; without
  // bCollideWithODEObjects it passes through the physical objects too.
  virtual void ApplyCollisionSettings();
  static constexpr uint32_t kCollidableAICategory = 128;
  static constexpr uint32_t kPassingAICategory = 64;
  static constexpr uint32_t kPhysicalObjectCategories = 0x3;
  virtual void ApplyWalkPhysics();
  virtual void ApplyMountedPhysics();
  virtual void ApplyThirdPhysics();
  virtual void MountHorse(IHorse* horse);
  virtual void ApproachHorse(IHorse* horse);
  virtual void DismountHorse(bool notify, bool placeBeside);
  virtual void PauseRiding();
  virtual void ResumeRiding();
  virtual bool IsWaypointFarForRiding() const;
  virtual void UpdateHorseChaseSpeed();
  virtual void MountedTurnStep();
  virtual float DistanceToChaseTarget();
  bool HasChaseTarget() const;
  // A target with the distances of a chase: the cleared chase keeps none.
  bool IsChasing() const;
  virtual void SetChaseDistances(float nearDistance, float wanted, float farDistance, bool configured);
  virtual void SetChaseTarget(IGSObject* target);
  virtual void JoinLegToStirrup(IHorse* horse);
  virtual void DisjoinLeg();
  int GetStirrupJoint() const { return m_StirrupJoint; }
  bool IsRiding() const { return cHorse != nullptr; }
  // What the level script's horse conditions ask.
  IHorse* GetHorse() const override { return cHorse; }
  bool IsOnHorse() const override { return cHorse != nullptr; }
  bool IsMounted() const override { return cHorse != nullptr; }
  bool IsMounting() const override { return m_ApproachedHorse != nullptr; }
  bool IsDismounting() const override { return m_PreviousHorse != nullptr; }
  bool IsMountingHorse(IHorse* horse) const override { return horse && m_ApproachedHorse == horse; }
  bool IsDismountingHorse(IHorse* horse) const override { return horse && m_PreviousHorse == horse; }
  const float* GetBodyAngles() const { return m_BodyAngles; }
  void SetNickVisible(bool visible) { m_NickVisible = visible; }
  bool IsNickVisible() const { return m_NickVisible; }
  // What the debug label over the body reads: the star of a co-operative
  // leader, the share of its hit limit taken, a text and a number of its own
  // (no kind of character sets these yet: the label reads them as they start).
  IGSObject* GetNick() const { return m_Nick.Get(); }
  bool IsCoopLeaderMode() const { return m_CoopLeaderMode; }
  int GetNickHits() const { return m_NickHits; }
  int GetNickHitLimit() const { return m_NickHitLimit; }
  const std::string& GetNickText() const { return m_NickText; }
  int GetNickNumber() const { return m_NickNumber; }
  const AIMotionState& GetAppliedMotion() const { return m_AppliedMotion; }
  IHorse* GetApproachedHorse() const { return m_ApproachedHorse; }

  // ---- the rider's pose layers (NewAIRiding.cpp) ----
  virtual void SetTwistAngle(float angle) { SetTwistTarget(angle); }
  void SetTwistTarget(float angle);
  float GetTwistTarget() const { return m_TwistTarget; }
  float GetTwistValue() const { return m_TwistValue; }
  // Once a frame after the model's animation: twist layer, then gait layer.
  void ApplyRiderPoseLayers();
  void UpdateTwistLayer(float step);
  void UpdateGaitLayer(float step);
  AnimPoseBlender& TwistLayer() { return m_TwistLayer; }
  AnimPoseBlender& GaitLayer() { return m_GaitLayer; }

  // ---- engine and pawn chain ----
  bool IsNewAI() const override { return true; }
  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnCreateEditor() override;
  void OnActivateOnModule() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void Validate() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  IGSObject* OnInvObjectRemoved(IGSObject* object) override;
  void DescribeState(std::string& out) override;

  // iact_PlatformMountedObject: a character rides a moving platform (a
  // canoe, a wagon) and keeps its place on it as it moves.
  IGSObject* GetPlatformObject() const override;
  void MountOnPlatform(iact_Platform* platform, const char* element, bool updateFromPlatform,
                       bool setPositionAndDirection) override;
  void UpdateOnPlatform() override { platform_mount::Follow(m_PlatformMount, *this); }
  iact_Platform* GetPlatform() const override { return m_PlatformMount.platform; }
  IGSObject* GetMountedObject() override { return this; }
  // A dead body's brain decides nothing more.
  void OnDeath() override;
  // Chunk 1079 around PawnArmed's: whether the AI data is set up, then it.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // Where the body is going and how, so that a loaded AI walks on as the
  // saved one did (NewAIWalk.cpp): its waypoint, the walk, both motions,
  // its own move, and whether it is active.
  void SaveWalk(ISaveFile* file) const;
  void LoadWalk(ISaveFile* file);
  void SaveVoiceAndClip(ISGChunk& out) const;
  void LoadVoiceAndClip(ISGChunk& in);
  void SavePlatformMount(ISaveFile* file) const;
  // What it carries and says (NewAISave.cpp): its weapons, items and rounds, its voice's state.
  void SaveInventoryAndVoice(ISaveFile* file) const;
  void LoadInventoryAndVoice(ISaveFile* file);
  void DescribeActivity(std::string& out) const;
  void SaveMoveSettings(ISaveFile* file) const;
  void LoadMoveSettings(ISaveFile* file);
  void SaveFastIK(ISaveFile* file) const;
  void LoadFastIK(ISaveFile* file);
  // " ik=<limb>:<object>/<element>..." for each limb that reaches for something.
  void DescribeFastIK(std::string& out) const;

  // What a move activity asks of the walk: a forced move animation
  // (EMoveAnim, 0 none) and the alarm level it is played at (-1 none), left
  // alone while the lock is set, and whether the walk may end in a stop
  // animation.
  int GetForcedMoveAnim() const { return m_ForcedMoveAnim; }
  int GetForcedMoveAnimAlarmLevel() const { return m_ForcedMoveAnimAlarmLevel; }
  bool IsForcedMoveLocked() const { return m_ForcedMoveLocked; }
  void SetForcedMoveLocked(bool locked) { m_ForcedMoveLocked = locked; }
  void SetForcedMoveAnim(int anim, int alarmLevel) {
    m_ForcedMoveAnim = anim;
    m_ForcedMoveAnimAlarmLevel = alarmLevel;
  }
  bool CanPlayStopAnim() const { return m_CanPlayStopAnim; }
  void SetCanPlayStopAnim(bool can) { m_CanPlayStopAnim = can; }
  void LoadPlatformMount(ISaveFile* file);
  void PostLoad() override;
  // The clip a load read, played again once the load is complete.
  struct LoadedClip {
    int id = -1;
    double elapsed = 0.0;
    float speed = 1.0f;
    float lastTime = -1.0f;
    bool looping = false;
  };
  LoadedClip m_LoadedClip;
  // The clip that had played to its end with none after it (a dead body's
  // last), and where it ended: the loaded body holds that pose.
  int m_LoadedEndedClip = -1;
  float m_LoadedEndedTime = 0.0f;
  bool m_ClipHeldForLoad = false;
  // The rate the held clip had in the saving run: its first frame after the
  // load plays at that rate, whatever this frame's motion sets it to.
  float m_HeldClipSpeed = 1.0f;

  // ---- level-script faces ----
  void Freeze() override;
  void Unfreeze() override;
  void FreezePhysicsOnly() override;
  void UnfreezePhysicsOnly() override;
  bool IsDead() const override { return Actor::IsDead(); }
  int GetCount() const override { return 1; }
  int GetDeadCount() const override { return IsDead() ? 1 : 0; }
  void SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) override;
  void OverwriteWaypoint(IWaypoint* waypoint) override { cWaypoint = waypoint; }
  // The brain takes orders once the AI is active and has one.
  bool IsActivated() const override { return m_Activated && m_AIController.Get(); }
  // A dead member keeps the waypoint it died on.
  bool AcceptsWaypointChange() const override { return !IsDead(); }
  IAIController* GetAIController() const override;
  int GetAlarmLevel() const override;
  void SetPendingAlarmLevel(int level) override;
  void PauseController() override;
  void ResumeController() override;
  void SetHitReactionEnabled(bool enabled) override { bHitReactionAllowed = enabled; }
  void SetBehaviorPreset(int preset) override;
  void SetCanEngageFight(bool canFight, bool engageNow) override;
  void SetForcedMoveSpeed(int speed) override { m_ForcedMoveSpeed = speed; }
  int GetForcedMoveSpeed() override { return m_ForcedMoveSpeed; }
  void SetCanAvoidObstacles(bool value) override { bCanAvoidObstacles = value; }
  void SetCanAvoidBigObstacles(bool value) override { bCanAvoidBigObstacles = value; }
  // Leaves the editor's setting alone: a script only blocks the scenario.
  void SetCanStopAndWait(bool value) override { m_StopAndWaitBlocked = !value; }
  void SetMaxDistToEnemyToAttack(float distance) override { m_MaxDistFromEnemyToAttack = distance; }
  void SetShotDeviation(float deviation) override { fShotDeviation = deviation; }
  // Putting out fires on the way starts and stops with the setting.
  void SetExtinguishFire(bool enable) override;
  void SetTeleportDisabled(bool value) override { TeleportDisabled = value; }
  BehaviorPreset* CreateBehaviorPreset() override { return new BehaviorPreset(); }

  // ---- the level's difficulty modifiers (IAIParamsTarget) ----
  void SetSingleGrenadeProbability(int32_t value) override { m_Spare.grenadeProbability = value; }
  void SetMaxGrenadesNumber(int32_t value) override { m_Spare.maxGrenades = value; }
  void SetMinSpareAmmoClips(float value) override { m_Spare.minClips = value; }
  void SetMaxSpareAmmoClips(float value) override { m_Spare.maxClips = value; }
  void SetSpareAmmoProbability(int32_t weaponKind, int32_t value) override;
  void SetDuelShotDevMul(float value) override { m_Spare.duelShotDevMul = value; }
  // Fills the game's active modifiers from the difficulty's list when none
  // are active yet, then runs each on this AI.
  virtual void ApplyAIModifiers();
  struct SpareSettings {
    int32_t grenadeProbability = 0;
    int32_t maxGrenades = 0;
    float minClips = 0.0f;
    float maxClips = 0.0f;
    // Rifle, shotgun, pistol, bow, dynamite.
    int32_t ammoProbability[5] = {0, 0, 0, 0, 0};
    float duelShotDevMul = 1.0f;
  };
  const SpareSettings& GetSpareSettings() const { return m_Spare; }
  const SkillPreset* GetSkillPreset() const { return m_SkillPreset; }
  const BehaviorPreset* GetBehaviorPreset() const { return m_BehaviorPreset; }

  // ---- voice (the scream table is the single-player module's; NewAISpeech.cpp) ----
  virtual void InitScreams();
  virtual qrv::string PickDefaultSoundsPath() const;
  const qrv::string& GetSoundsPath() const { return m_SoundsPath; }
  // Seconds of the speech started; 0 when none was.
  virtual float PlayScream(int event, bool force, const char* file, float fadeStart, float volume, float last);
  virtual float PlaySpeechFileEx(const char* file, float fadeStart, float volume, float last);
  virtual float PlaySpeechFile(const char* file);
  virtual float PlayScreamEvent(int event, bool force);
  virtual float GetScreamReadyTime(int event) const;
  virtual void DelaySpeechUntil(float time);
  virtual int GetLastScreamEvent() const;
  virtual float GetScreamNoiseFactor() const { return m_ScreamNoiseFactor; }
  void CoughStopped() { m_Coughing = false; }
  bool IsCoughing() const { return m_Coughing; }
  int GetCurrentSpeechEvent() const { return m_CurrentSpeechEvent; }
  // IAISpeaker: a level script's line, and its switch of the AI's screams.
  void Say(const qrv::string& path, float fadeStartDistance, float volume, float last) override;
  void SetSpeechEnabled(bool enabled) override { bScreamEnabled = enabled; }

  // ---- items and weapons (NewAIInventory.cpp) ----
  virtual void OnItemGiven(InvObject* item);
  // Rounds of the box poured into the boxes of its kind the AI carries;
  // true when all fitted (the box then goes). Testing changes nothing.
  virtual bool MergeAmmo(Ammo* ammo, bool testOnly);
  // An AI keeps its rounds in boxes, to drop them as they are.
  bool PickUpAmmoItem(InvObject* pickup, bool checkOnly) override;
  virtual void ExecuteAIInventory() { m_PendingInventoryItem = nullptr; }
  virtual void GiveItemsByClassName(const qrv::vector<qrv::string>& classNames, int count);
  virtual void GiveDefaultItems();
  virtual void SetupWeapons();
  virtual void GiveAmmoForWeapon(Weapon* weapon);
  // The reserve for the right-hand gun: the pool and the rounds of the
  // boxes it carries that fit that gun.
  virtual int GetSpareAmmo() const;
  // Rounds of the carried boxes that fit the weapon.
  int GetCarriedRounds(const Weapon* weapon) const;
  // Limit below 0: as much as the slots take. The pool goes in first, then
  // the carried boxes.
  virtual bool RefillWeapon(int hand, int limit);
  virtual void UseRounds(int hand, int amount);
  virtual void PutActiveWeaponsInHands(int hand) { (void)hand; }
  virtual Weapon* GetActiveRightWeapon() const;
  virtual Weapon* GetActiveLeftWeapon() const;
  virtual int GetWeaponStance() const;
  // The stance a right-hand gun gives, two guns or one by its hand kind.
  static int StanceOfWeapons(const Weapon* right, bool twoGuns);
  virtual bool HasLongWeapon() const;
  // The band of distances to its enemy the AI tries to fight from, scaled
  // by its behaviour preset; a long weapon widens the far end.
  virtual float GetMinOptimalDistToEnemy() const;
  virtual float GetMaxOptimalDistToEnemy() const;
  float GetMinOptimalDistToEnemySq() const { return GetMinOptimalDistToEnemy() * GetMinOptimalDistToEnemy(); }
  float GetMaxOptimalDistToEnemySq() const { return GetMaxOptimalDistToEnemy() * GetMaxOptimalDistToEnemy(); }
  // How near an enemy may come before a fight from nodes moves on: the
  // body's own nearest liked distance, scaled by its preset.
  float GetFightDistance() const { return GetMinOptimalDistToEnemy(); }
  virtual qrv::string GetWeaponAnimPrefix() const;
  virtual bool IsWeaponDrawn(int hand) const;
  virtual float GetWeaponReach() const;
  virtual EGetInType GetGetInAs() const { return cGetInAs; }
  // The weapon slots of kinds 1, 2 and 0, then seven slots for the rest.
  virtual void InitInventorySlots();
  void InitSlots() override { InitInventorySlots(); }
  // Leaves the slots open to every kind of item again, so a kit handed out
  // anew fills them as a fresh body's would.
  virtual void ClearInventorySlotMark() { SetSlotMode(-1); }
  // What is not a weapon of a named slot kind goes among the rest first,
  // leaving the weapon slots to the weapons that need theirs.
  SSlot* FindFreeSlotFor(InvObject* item) override;
  // Whether the weapon's second operation of a pair serves: asked for, or a
  // weapon of type 5, which has only that one.
  virtual bool SelectWeaponOperation(bool second, const Weapon* weapon) const;
  // The special-handling mark of the active right weapon's AI parameters.
  virtual bool GetWeaponParamFlag() const;
  // The speed of the round the weapon in the hand fires; 10000 for a weapon
  // that fires none, or none in the hand.
  virtual float GetMissileSpeed(int hand) const;
  // Where to aim so that a round fired now meets the target as it moves.
  virtual vec3& PredictTargetPosition(vec3& out, IGSObject* target) const;
  // Where `point` ends up once the AI, turning about `pivot`, faces `target`.
  virtual vec3& RotatePointTowards(vec3& out, const vec3& point, const vec3& pivot, const vec3& target) const;
  // ipar_WeaponParams: a level script's weapon settings go to the weapon in
  // the right hand, and the brain reads its weapon's values again.
  void SetWeaponDamageMultiplier(float multiplier) override;
  // The items and weapons handed out as the AI is set up.
  virtual void HandOutKit();
  // What the level must load for the AI (NewAIResources.cpp): its meshes and
  // skins, weapons and their variants, what it may drop, and the first time
  // in a process every file of the screams scripts.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void AddWeaponResources(const Weapon* weapon, qrv::vector<qrv::string>& resources) const;
  // The weapon swapped for one of its weighted variants, when the AI may and
  // the level lists the weapon's class.
  virtual void RandomizeWeaponClass(Weapon* weapon);
  // Test seam: the next resource query lists the screams scripts again.
  static void ListScreamFilesAgain();
  void SetSpareAmmoPool(int rounds) { m_SpareAmmoPool = rounds; }
  void SetPrimarySetActive(bool primary) { m_PrimarySetActive = primary; }
  bool IsPrimarySetActive() const { return m_PrimarySetActive; }

  // ---- the reload the fire tasks play (NewAIReload.cpp) ----
  // The weapons in hand sound the start of their reload; the body reloads
  // until EndReload.
  void BeginReload();
  void EndReload();
  bool IsReloading() const { return m_Reloading; }
  // Script method "FinishReload": a reload played in the background ends,
  // the right hand's weapon filled from the body's rounds.
  void FinishReload();
  // ---- end of the reload ----

  // ---- what the fire plans ask of the body (NewAIFirePoses.cpp) ----
  // Whether the hand's gun hits the target from the fire pose of that
  // animation slot (70-104), the muzzle moved to `fromPoint`; the object that
  // blocks the line goes into the fight record's table. `availabilityOnly`
  // asks only whether the pose has a muzzle for the body's gun. A body
  // without fire poses hits from none.
  virtual bool CanShootFromPose(int hand, int slot, IGSObject* target, const vec3& targetPoint, const vec3& fromPoint,
                                bool availabilityOnly);
  // The slot that ends fire pose 0-8, -1 for the others.
  virtual int GetPoseExitAnim(int pose) const { return (void)pose, -1; }
  // A bow's last shot of a burst: the short release of the first five aim
  // poses (counted from the first), -1 for the others.
  static int GetLastShotAnim(int pose) { return pose >= 0 && pose <= 4 ? 142 + pose : -1; }
  // The body's wish to empty its gun at a close enemy: never for a plain AI.
  virtual bool WantsRapidFire() { return false; }
  bool HasAnimSlot(int slot) const { return GetSlotAnimId(slot) >= 0; }
  // Mode 2 holds the motion clips of one source (while a pose or a lean
  // plays over them), mode 0 frees it; the walk and stand clips wait while
  // any source holds them.
  void EnableUpdateMotionAnim(int mode, int index);
  bool IsMotionAnimHeld() const { return m_MotionAnimHolds != 0; }
  bool IsMotionAnimHeldBy(int index) const { return index >= 0 && index < 32 && (m_MotionAnimHolds >> index) & 1u; }
  void SetShotDeviationMult(float multiplier) { SetShotDeviationMultiplier(multiplier); }
  // The aim's yaw blend, taken from an angle off straight ahead; straight
  // ahead reads 60. A reload behind other work brings it back to straight.
  void SetAimYaw(float angle) { m_AimYawBlend = kNeutralAimYawBlend + angle; }
  float GetAimYawBlend() const { return m_AimYawBlend; }
  static constexpr float kNeutralAimYawBlend = 60.0f;
  // The motion-clip source a reload behind other work holds until it ends.
  static constexpr int kReloadMotionHold = 1;
  // The lock that keeps a plan's blend time against other changes.
  bool IsMorphTimeChangeLocked() const { return m_MorphTimeChangeLocked; }
  void SetMorphTimeChangeLocked(bool locked) { m_MorphTimeChangeLocked = locked; }
  // Weapons put away on request stay away: a plan does not draw them again.
  bool AreWeaponsPutAway() const { return m_WeaponsPutAway; }
  void SetWeaponsPutAway(bool away) { m_WeaponsPutAway = away; }
  // The gun the body would draw: its active right one, else its left.
  Weapon* GetCarriedWeapon() const { return GetActiveRightWeapon() ? GetActiveRightWeapon() : GetActiveLeftWeapon(); }
  // Puts the guns away on request; a plain AI only keeps the flag.
  virtual void PutAwayWeapons() { m_WeaponsPutAway = true; }
  // ---- what the brain has the body do as its alarm changes ----
  // Readies the hand's weapon (-1: both); a body without weapon reactions
  // (an animal) has nothing to draw.
  virtual void DrawWeapons(int hand) { (void)hand; }
  virtual void HolsterWeapons() {}
  // Speaks the speech group: forced, it cuts in on the body's own pauses.
  float Speak(int group, bool force) { return PlayScreamEvent(group, force); }
  // ---- end of what the brain has the body do ----
  // ---- end of what the fire plans ask ----

  // ---- debug displays and hit statistics (NewAIDebug.cpp) ----
  // The displays the AI debug menu switches, in the AI data's order.
  enum DebugDisplayIndex {
    kDbgEnemy = 0, kDbgShotDeviation, kDbgFightNode, kDbgWaypoint, kDbgHumanA, kDbgHumanB, kDbgTeleport,
    kDbgHumanC, kDbgEnemiesWeights, kDbgUpdate, kDbgCollAvoid, kDbgFightNodesWeights
  };
  // Nothing without AI data; switching off hides the display's items, kept for its return.
  void SetDebugDisplay(int display, bool on);
  bool IsDebugDisplayOn(int display) const;
  void SetEnemyDebug(bool on) { SetDebugDisplay(kDbgEnemy, on); }
  void SetShotDeviationDebug(bool on) { SetDebugDisplay(kDbgShotDeviation, on); }
  void SetFightNodeDebug(bool on) { SetDebugDisplay(kDbgFightNode, on); }
  void SetWaypointDebug(bool on) { SetDebugDisplay(kDbgWaypoint, on); }
  void SetTeleportDebug(bool on) { SetDebugDisplay(kDbgTeleport, on); }
  void SetCollisionAvoidanceDebug(bool on) { SetDebugDisplay(kDbgCollAvoid, on); }
  void SetEnemyWeightsDebug(bool on) { SetDebugDisplay(kDbgEnemiesWeights, on); }
  void SetFightNodeWeightsDebug(bool on) { SetDebugDisplay(kDbgFightNodesWeights, on); }
  void HideHumanDebugA() { SetDebugDisplay(kDbgHumanA, false); }
  void HideHumanDebugB() { SetDebugDisplay(kDbgHumanB, false); }
  void HideHumanDebugC() { SetDebugDisplay(kDbgHumanC, false); }
  void HideUpdateDebug() { SetDebugDisplay(kDbgUpdate, false); }
  // Every display but the collision avoidance's goes off (a body that goes
  // or dies draws nothing more).
  void DisableAllDebugDisplays();
  virtual void SetHitStatistics(bool enabled);
  virtual bool GetHitStatistics() const { return m_HitStatistics; }
  virtual void ResetHitCounts() { m_ShotsCounted = m_HitsReported = 0; }
  // A shot of the AI's weapon: a fired one counts.
  void CountShot(bool fired) { m_ShotsCounted += fired ? 1 : 0; }
  // A hit on the brain's target: true when it is reported, at most once per counted shot.
  bool CountHit(IGSObject* victim);
  int GetShotsCounted() const { return m_ShotsCounted; }
  int GetHitsReported() const { return m_HitsReported; }
  // A motion state as the debug info shows it: its type, its move, its turn
  // and whether it fires.
  virtual std::string& MotionStateDebugText(std::string& out, const AIMotionState& state) const;
  virtual void EnableDebugInfo();
  virtual void DisableDebugInfo();
  static bool IsAIDebugLogOn();
  // The debug menu turns the game's AI log on; nothing turns it off.
  static void TurnOnAIDebugLog();
  // Whether the AI fights on the player's side in a co-operative game; none
  // of the game's AI kinds does.
  virtual bool IsCoopAI() const { return false; }
  // The start-to-run clip towards a position, -1 for none: only a human
  // body has such clips.
  virtual int GetStartRunAnim(const vec3& position, bool checkDistance, bool notWhileBusy, bool strict) {
    (void)position;
    (void)checkDistance;
    (void)notWhileBusy;
    (void)strict;
    return -1;
  }
  // The displays and flags switched on, for the world dump; nothing when none is.
  void DescribeDebug(std::string& out) const;
  bool m_DbgLog = false;
  bool m_DbgInfo = false;
  bool m_DbgPlayingAnim = false;
  bool m_DbgShooting = false;
  bool m_DbgPath = false;

  // ---- script methods without a body of their own in the bare AI ----
  // The periodic tracking update; kinds with bones to turn fill it.
  virtual void UpdateAllTrackings() {}
  void AppearWithGroupSettings() { Appear(nullptr); }
  void PostDisappearReleasing() { PostDisappear(true); }
  void UnfreezeMethod() { Unfreeze(); }
  void GoToFinishedMethod() { GoToFinished(true); }
  virtual void HeadTrackPlayerStart() {}
  virtual void HeadTrackPlayerStop() {}
  void StartDeadlyDistanceChase() {}
  void StopDeadlyDistanceChase() {}

  // ---- accessors ----
  // The unset marker reads as no weapon.
  Weapon* GetWeapon(WeaponSlot slot) const;
  void SetWeapon(WeaponSlot slot, Weapon* weapon);
  bool IsWeaponMarkerSet() const { return m_PrimaryRightWeaponUnset; }
  void SetPlacedSkin(const char* skin);
  bool IsFrozen() const { return m_Frozen; }
  bool IsAIDataActive() const { return m_AIDataActive; }
  int GetSequenceNumber() const { return m_SequenceNumber; }
  static int GetLiveCount();
  const qrv::string& GetPlacedMesh() const { return m_MeshName; }
  const qrv::string& GetPlacedSkin() const { return m_SkinName; }
  IWaypoint* GetHomeWaypoint() const { return m_HomeWaypoint; }
  bool IsControllerPaused() const { return m_ControllerPaused; }
  int GetPendingAlarmLevel() const { return m_PendingAlarmLevel; }
  bool IsTeleportDisabled() const { return TeleportDisabled; }
  bool IsStopAndWaitBlocked() const { return m_StopAndWaitBlocked; }
  const qrv::vector<int>& GetBodyElements() const { return m_BodyElements; }

  // ---- registered fields, in registration order ----
  qrv::string m_sPhysicsScript{kWalkPhysicsScript};
  IHorse* cHorse = nullptr;
  bool bCanMelee = true;
  bool bUseMoodMimic = true;
  float fDefaultAIHealth = 100.0f;
  float fTimeBTWDynamiteThrows = -1.0f;
  float fDynamiteLifeTime = -1.0f;
  bool bHitReactionAllowed = false;
  ActionList aOnEnemyDetected;
  float fDetectionDelay = 5.0f;
  EAlarmLevels cDefaultAlarmLevel = EAlarmLevels::_CALM;
  bool bSetPlayerAsActiveEnemyWhenAlarmed = false;
  bool bBlockAlarmLevelChange = false;
  bool bBlockAlarmLevelChangeAfterBodySpotted = false;
  bool bMissionEndOnAlarmed = false;
  bool bMaxAlarmLevelOnShot = false;
  bool bStopFiringWhenEnemyNotVisibleShort = true;
  EBehaviorPresets cBehaviorPresetType = EBehaviorPresets::_STANDARD;
  ESkillPresets cSkillPresetType = ESkillPresets::_NORMAL;
  bool bCanRunAwayFromDangerousObjects = true;
  bool bCanSeekEnemy = false;
  bool bCanEngageFight = true;
  bool bCanStopAndWait = false;
  bool bCanCough = true;
  bool bCanFlank = true;
  // Leaning out round the cover of a fight node is the designer's choice per character.
  bool bCanLean = false;
  bool bCanShootDownExplosives = false;
  bool bCanThrowBackExplosives = true;
  bool bCanAvoidObstacles = true;
  bool bCanAvoidBigObstacles = true;
  float fDistanceToKeepFromInitialFN = -1.0f;
  float m_MaxDistFromEnemyToAttack = 4000.0f;
  ActionList aOnDamageFromFriend;
  ActionList aOnDamageFromEnemy;
  ActionList aOnDamageFromPlayer;
  ActionList aOnAlarmLevel_High;
  ActionList aOnAlarmLevel_Medium;
  ActionList aOnAlarmLevel_Low;
  ActionList aOnAlarmLevel_Increased;
  ActionList aOnAlarmLevel_Decreased;
  ActionList aOnHeardNoise;
  qrv::string sDefaultSoundsPaths;
  float fMinTimeBtwIdleSpeech = -1.0f;
  float fRandomAddTimeBtwIdleSpeech = 20.0f;
  bool bCollidableAI = true;
  bool bCollideWithODEObjects = true;
  bool bCanSeeThroughLeaves = false;
  IWaypoint* cWaypoint = nullptr;
  bool bDisappearOnStart = true;
  bool bAppearInDuck = false;
  float fAutoDisappearDist = -1.0f;
  float m_TwistBodyLODDist = 5000.0f;
  bool bCastShadows = true;
  bool bDetectEnemyOnNoise = true;
  EGetInType cGetInAs = EGetInType::_DRIVER;
  qrv::string sDefaultItems;
  int nDefaultItemProbability = 50;
  bool m_CanRandomizeWeaponClass = false;
  Weapon* m_PrimaryRightWeapon = nullptr;
  Weapon* m_PrimaryLeftWeapon = nullptr;
  Weapon* m_SecondaryRightWeapon = nullptr;
  float fAIWeaponLODCoef = 0.3f;
  qrv::vector<InvObject*> aItems;
  bool bCanDropAmmo = true;
  bool bCanDropWeapon = true;
  int nGrenades = -1;
  float fShotDeviation = 1.0f;
  bool bPlayReloadAnim = true;
  bool bCanForgetAboutEnemy = true;
  float fMinOptimalDistToEnemy = 800.0f;
  float fMaxOptimalDistToEnemy = 1300.0f;
  bool bScreamEnabled = true;
  bool bScreamEnabledWhenNeutral = false;
  bool bEnableCriticalHit = false;
  NewAISpawnData* m_NewAISpawnData = nullptr;
  bool bIsInjuried = false;
  bool bReusable = true;
  EAiHorseChaseType m_HorseChaseType = EAiHorseChaseType::SMOOTH;
  bool bUseStairs = false;
  bool bEnableExtinguishFire = false;

  // No weapon chosen in the editor yet: the first-hand reference holds
  // none and this says so, until the editor or the level stores the field.
  bool m_PrimaryRightWeaponUnset = true;

 private:
  SPlatformMount m_PlatformMount;
  // The platform's object, by id: it may go before its rider does.
  int m_PlatformObjectId = 0;

 protected:
  void OnPreCreate();
  void FillPlacedMeshFromModel();
  void ScheduleTimers();
  void CancelTimers();
  void ScheduleFollowOnWaypoints();
  void CancelFollowOnWaypoints();
  void ScheduleSurroundingsChecks();
  void HideCarriedObjects();
  void CopyWeapons(const NewAI& other);
  void CopyItems(const NewAI& other);
  void EnablePhysicsBody(bool enable);
  void ShrinkToNoMesh();
  void RebuildBodyElements();
  void ScheduleArrival();
  void ControlWalkSpeed(float baseSpeed, float angleFactor, float cornerFactor, float distance);
  void MoveBody(float dt);
  // Until brains come, a body walks its waypoint chain itself.
  void WalkOnWithoutBrain();
  void DescribeMotion(std::string& out) const;
  void DescribeVoiceAndSkill(std::string& out) const;
  // The weapon in each hand, the rounds carried and the last thing said (NewAIInventory.cpp).
  void DescribeInventory(std::string& out) const;
  Waypoint* CreateGeneratedWaypoint();

  // Waypoints a script gave, the path followed and the copy's marks.
  IWaypoint* m_ForcedNextWaypoint = nullptr;
  bool m_UseForcedNext = false;
  struct PendingWaypointChange {
    IWaypoint* waypoint = nullptr;
    bool resetBehavior = false;
    bool immediate = false;
  };
  PendingWaypointChange m_PendingChange;
  bool m_FollowOnWaypoints = false;
  bool m_FollowInsideSegments = false;
  bool m_FollowThirdFlag = false;
  float m_FollowOffset = 0.0f;
  vec3 m_ProjectedPoint;
  float m_ChaseRefreshTime = -1.0f;
  bool m_IsSpawnedCopy = false;
  bool m_HeldForSpawning = false;
  IGSObject* m_AIGroup = nullptr;
  float SeekEnemyDelay = 5.0f;
  NewAIData* m_AIData = nullptr;
  bool m_AIDataActive = false;
  qrv::string m_MeshName;
  qrv::string m_SkinName;
  BehaviorPreset* m_BehaviorPreset = nullptr;
  LiveObjectRef<IGSObject> m_AIController;
  int m_SequenceNumber = 0;
  IWaypoint* m_HomeWaypoint = nullptr;
  IWaypoint* m_ReturnWaypoint = nullptr;
  IWaypoint* m_PreviousWaypoint = nullptr;
  float m_TrackingIntervalMin = 0.05f;
  float m_TrackingIntervalMax = 0.05f;
  bool m_Frozen = false;
  bool m_PhysicsActiveWhenFrozen = false;
  bool m_FrozenWhenDeactivated = false;
  bool m_Activated = false;
  bool m_TimersRunning = false;
  bool m_TimersFrozen = false;
  bool m_Counted = false;
  bool m_Destroying = false;
  bool m_ControllerPaused = false;
  int m_ForcedMoveSpeed = -1;
  int m_ForcedMoveAnim = 0;
  int m_ForcedMoveAnimAlarmLevel = -1;
  bool m_ForcedMoveLocked = false;
  bool m_CanPlayStopAnim = true;
  bool m_StopAndWaitBlocked = false;
  bool TeleportDisabled = false;
  // Without a brain the body keeps its level; a brain that wakes takes it.
  int m_AlarmLevel = 0;
  int m_PendingAlarmLevel = -1;
  // The skin is one of the "Indian" skins; the human kind reads it.
  bool m_HasSkinKindFlag = false;
  qrv::vector<int> m_BodyElements;

  struct Walk {
    vec3 destination;  // zero: no walk
    vec3 nextPoint;
    vec3 second;
    IGSObject* destinationObject = nullptr;
    float radius = 50.0f;
    bool stopAtDestination = false;
    bool faceTheWay = false;
    bool thirdFlag = false;
    vec3 start;
    vec3 directionError;
    float keptSpeed = 0.0f;
    bool accelerating = false;
    bool ended = false;
    bool arrivalDue = false;
    // Whether the walk may end with an upper-body stop (the fight-node walk
    // says no), and whether one was timed for it already.
    bool upperStopAllowed = true;
    bool upperStopTimed = false;
  };
  Walk m_Walk;
  AIMotionState m_RequestedMotion;
  AIMotionState m_TargetMotion;
  AIMoveSpeeds m_MoveSpeeds;
  // Shared by every AI of the skill; the cache owns it.
  const SkillPreset* m_SkillPreset = nullptr;
  SpareSettings m_Spare;
  bool m_ApplyModifiers = true;
  qrv::string m_SoundsPath;
  int m_CurrentSpeechEvent = -1;
  bool m_Coughing = false;
  float m_ScreamNoiseFactor = 1.0f;
  InvObject* m_PendingInventoryItem = nullptr;
  int m_SpareAmmoPool = 0;
  int DrawReserve(const Weapon* weapon, int rounds);
  bool m_Reloading = false;
  uint32_t m_MotionAnimHolds = 0;
  FastIKLimb m_FastIK[kFastIKLimbs];
  bool m_MorphTimeChangeLocked = false;
  // Lets a go-to walk whose time ran out go on a second more.
  bool m_MoveExtension = false;
  bool m_WeaponsPutAway = false;
  float m_AimYawBlend = kNeutralAimYawBlend;
  bool m_HitStatistics = false;
  int m_ShotsCounted = 0;
  int m_HitsReported = 0;
  bool m_PrimarySetActive = true;
  float m_TurnThresholdAngle = 10.0f;
  float m_TurnEndMotionDelay = 0.05f;
  // Animation state.
  AIAnimations* m_Animations = nullptr;
  int m_CurrentAnimIndex = -1;
  int m_LastAnimIndex = -1;
  int m_CurrentAnimId = -1;
  int m_LoopedAnimId = -1;
  int m_LayeredAnimIndex = -1;
  bool m_AnimDrivesBody = false;
  float m_RootYawFactor[2] = {0.0f, 0.0f};
  // The mesh's own stand and walk clips, for a body without a set.
  int m_OwnClips[2] = {-1, -1};
  // Tracking state; the objects are guarded.
  IGSObject* m_LookAtObject = nullptr;
  IGSObject* m_HeadObject = nullptr;
  bool m_HeadPriority = false;
  vec3 m_TrackedPosition;
  int m_TrackingKind = 0;
  bool m_LookAtBodyToo = false;
  bool m_HeadBodyToo = false;
  float m_TrackingSpeed = 0.0f;
  bool m_AutomaticTracking = false;
  void GuardTracked(IGSObject*& slot, IGSObject* object);
  // Position interpolation.
  struct Interpolation {
    float time = -1.0f;
    bool keepFlag = false;
    vec3 target;
    vec3 second;
    vec3 direction;
  };
  Interpolation m_Interpolation;
  // The fastest the body lets itself be moved; motion-speed settings raise it.
  float m_MaxMoveSpeed = 600.0f;
  float ShotDeviationMultiplier = 1.0f;
  bool m_HorseRearing = false;
  // The pawn's top speed while it sits in a vehicle, given back on leaving.
  float m_MaxMoveSpeedOutside = -1.0f;
  float m_DefaultMorphTime = 0.0f;
  // The body's surroundings, hurt and riding; saved with the walk.
  void SaveBodyState(ISaveFile* file) const;
  void LoadBodyState(ISaveFile* file);
  void DescribeBody(std::string& out) const;
  void RecordContact(const vec3& normal, IGSObject* other, int material, int seventh, int eighth);
  void PlayFallSound(const vec3& position, float strength, IControlObject* other, int seventh);
  void RunDamageActions(bool playerSource, IGSObject* attacker);
  bool DropsOrDestroys(InvObject* item) const;
  // The wear a weapon dropped at death starts from.
  virtual int GetWeaponDropValue() const { return 0; }
  bool StirrupSideIsRight();
  void FadeLayerOut(AnimPoseBlender& layer);
  void StartLayerAt(AnimPoseBlender& layer, int animation, float frame, bool loop, float blendTime);
  IAIDamageListener* m_DamageListener = nullptr;
  IAINoiseListener* m_NoiseListener = nullptr;
  IAIHearingSense* m_HearingSense = nullptr;
  IAIPainSense* m_PainSense = nullptr;
  LiveObjectRef<IGSObject> m_HearingSenseObject;
  LiveObjectRef<IGSObject> m_PainSenseObject;
  IModelObject* m_ShakenBush = nullptr;
  float m_BushShake = 0.0f;
  float m_BushShakeLoss = 0.0f;
  float m_FallSoundTime = -1.0f;
  struct Jump {
    IGSObject* target = nullptr;
    float values[3] = {0.0f, 0.0f, 0.0f};
    vec3 start;
    IGSObject* tracked = nullptr;
    vec3 velocity;
    vec3 velocityCopy;
  };
  Jump m_Jump;
  int m_DroppedItems = 0;
  IHorse* m_ApproachedHorse = nullptr;
  IHorse* m_PreviousHorse = nullptr;
  int m_StirrupJoint = 0;
  float m_LastMountedDistance = 0.0f;
  AnimPoseBlender m_TwistLayer;
  AnimPoseBlender m_GaitLayer;
  float m_TwistValue = 60.0f;
  float m_TwistTarget = 60.0f;
  float m_TwistSpring = 0.0f;
  // The walker body's two slope angles: walking, mounted or the third pair.
  float m_BodyAngles[2] = {30.0f, 90.0f};
  // The last hit as the dump shows it: how much, and from whom.
  float m_LastHitAmount = -1.0f;
  qrv::string m_LastHitSource;
  // The motion the walk step last handed the body, and whether the name
  // above the head shows.
  AIMotionState m_AppliedMotion;
  // Off until the AI debug menu's nick switch turns it on.
  bool m_NickVisible = false;
  LiveObjectRef<IGSObject> m_Nick;
  bool m_NickStyle = false;
  bool m_CoopLeaderMode = false;
  int m_NickHits = 0;
  int m_NickHitLimit = 0;
  std::string m_NickText;
  int m_NickNumber = 0;
  // The body's own move: the push, the way it turns to and how fast.
  vec3 m_BodyVelocity;
  vec3 m_BodyFaceDirection;
  float m_BodyTurnSpeed = 0.0f;
};
