#pragma once
// The run-time record an AI character shares with its brain and its tasks:
// taken from a pool when the AI is set up, returned when it is released.
// The body, the controller and the tasks read and write the fields
// directly; the record itself only clears its transient fields and carries
// its saved fields through the AI's save chunk.

#include <cstddef>
#include <cstdint>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

class IGSObject;
class ISGChunk;
class FixedPool;

// What each AI kind installs in its record at set-up: the class its brain
// is made of.
struct NewAIKindTable {
  const char* controllerClass;
};

class NewAIData {
 public:
  static constexpr int kStateFlags = 8;
  static constexpr int kBodyParts = 28;
  static constexpr int kSoundEvents = 25;
  static constexpr int kDebugDisplays = 12;
  static constexpr size_t kRecordsPerBlock = 50;

  struct ControllerRecord {
    int values[3] = {-1, -1, -1};
    vec3 position;
    IGSObject* object = nullptr;
    int extra = 0;
  };
  struct ContactRecord {
    vec3 normal;
    IGSObject* other = nullptr;
    int material = 0;
    int cleared = 0;
    int seventh = 0;
    int eighth = 0;
    float time = -100.0f;
  };
  struct DebugDisplay {
    bool on = false;
    int item = 0;
  };

  // A record of the kind from the AI data pool; Destroy gives it back.
  static NewAIData* Create();
  // The pool's destructor: the record's storage goes back to its pool.
  virtual void Destroy();
  virtual void Read(ISGChunk* chunk);
  virtual void Write(ISGChunk* chunk) const;
  virtual void ResetTransient();

  // Every field to its set-up value; the three bone elements stay -1 until
  // the AI looks them up on its model.
  void Reset();

  // The third state flag: hit reactions are suppressed (an evade, a jump).
  bool& HitReactionsDisabled() { return StateFlags[2]; }

  // How many records of either kind the pools hold and hand out now.
  static size_t PoolBlockCount();
  static size_t PoolUsedCount();

  qrv::string AuxName;
  qrv::string TrackBoneName;
  int TrackBoneElement = -1;
  qrv::string RightClavicleName;
  int RightClavicleElement = -1;
  qrv::string LeftClavicleName;
  int LeftClavicleElement = -1;
  IGSObject* StirrupJoint = nullptr;
  int StirrupElement = -1;
  float MovementModeLimits[6] = {};
  float UnarmedMeleeReach = 100.0f;
  // The grenades the AI may throw, as its placing set them (-1: as many as it has).
  int Grenades = -1;
  bool StateFlags[kStateFlags] = {};
  vec3 ControllerPosition;
  IGSObject* ControllerObject = nullptr;
  float ControllerTime = -100.0f;
  bool ControllerFlags[3] = {};
  int CurrentAnimation = -1;
  int LastAnimEvent = 129;
  float LastAnimEventFrame = 0.0f;
  float AnimSpeedFactor = 1.0f;
  float AnimSpeedParams[2] = {};
  float AnimMorphTime = -1.0f;
  int PlayAnimRequest = -1;
  ControllerRecord ControllerRecords[2];
  vec3 ControllerPositions[2];
  bool CarriedMovement = false;
  float CarrySpeed = 0.0f;
  float CarryTurnRate = 0.0f;
  IGSObject* CarryAnchor = nullptr;
  float CarryHeightLimit = 0.0f;
  vec3 CarryVelocity;
  IGSObject* CarryTarget = nullptr;
  IGSObject* OperatedObject = nullptr;
  float OperatedObjectYaw = 0.0f;
  vec3 FollowPosition;
  qrv::vector<IGSObject*> FollowWaypoints;
  IGSObject* MoveTargetObject = nullptr;
  bool ControllerFlagB = false;
  qrv::vector<int> BodyPartStates;
  bool BodyStatesFlag = false;
  int BodyStateValue = 0;
  int FightNodeState = -1;
  bool ControllerFlagC = false;
  float MoveTimeout = -1.0f;
  bool HitReactionActive = false;
  bool HitReactionFlag = false;
  qrv::string MeshScriptName;
  int LastScream = -1;
  float SpeechEndTime = 0.0f;
  float NextEventTime[kSoundEvents] = {};
  float EventNoiseRange[kSoundEvents] = {};
  const NewAIKindTable* KindTable = nullptr;
  IGSObject* ControllerObjectB = nullptr;
  bool AttackFlag = false;
  float FireSmokeTime = -1.0f;
  bool FireSmokeFlags[3] = {};
  IGSObject* ControllerObjectC = nullptr;
  float ControllerTimeB = -1.0f;
  bool ControllerFlagD = true;
  int ControllerIntB = -1;
  ContactRecord LastContact;
  // The walk order the body was last given, and since when it holds; only
  // compared, never followed (the object may be gone).
  vec3 m_vGoToTarget;
  IGSObject* m_GoToObject = nullptr;
  float m_fGoToTargetTime = -100.0f;
  // The ground just past the current waypoint is blocked or falls away: the
  // body stops on the waypoint instead of running out beyond it.
  bool m_bBlockedBeyondWaypoint = false;
  IGSObject* ClimbObject = nullptr;
  IGSObject* JumpDownObject = nullptr;
  float ClimbValue = -1.0f;
  DebugDisplay DebugDisplays[kDebugDisplays];
  int DebugItem = 0;
  float ChaseDistances[3] = {};
  bool ChaseFlag = false;
  int ChasePointIndex = -1;
  float ChaseValue = 0.0f;
  IGSObject* ChaseWaypoint = nullptr;
  float ChaseOffset[3] = {};
  float ChaseUpdateTime = 0.0f;
  bool ChaseEnabled = true;
  qrv::string ChaseNodeName;
  IGSObject* ChaseRoute = nullptr;
  int ChaseDirection = 1;
  IGSObject* ChaseTarget = nullptr;
  bool HumanControllerFlags[2] = {};
  float HumanControllerTime = -100.0f;
  bool WeaponHolstering = false;

 protected:
  NewAIData() = default;
  virtual ~NewAIData() = default;
  static FixedPool& Pool();
};

// A recent trace of a shooting-line check, kept so that near-identical
// traces within a second are not traced again.
class TraceCacheEntry {
 public:
  static constexpr size_t kEntriesPerBlock = 20;
  static TraceCacheEntry* Create();
  void Destroy();
  virtual void Read(ISGChunk* chunk);
  virtual void Write(ISGChunk* chunk) const;
  static size_t PoolUsedCount();
  static size_t PoolBlockCount();

  vec3 from;
  vec3 to;
  float time = -1.0f;
  bool blocked = false;
  IGSObject* hitObject = nullptr;

 protected:
  TraceCacheEntry() = default;
  virtual ~TraceCacheEntry() = default;
};

class NewAIHumanData : public NewAIData {
 public:
  static constexpr int kAimAngles = 24;
  static constexpr int kShootingLines = 70;

  static NewAIHumanData* Create();
  void Destroy() override;
  void Read(ISGChunk* chunk) override;
  void Write(ISGChunk* chunk) const override;

  void ResetHuman();
  // The entry traced between nearly the same points within the last second;
  // older entries met on the way go back to their pool.
  TraceCacheEntry* FindTrace(const vec3& from, const vec3& to, float now);
  TraceCacheEntry* AddTrace();
  void ClearTraceCache();

  bool SavedHitReactionsDisabled = false;
  // The physics kind a behaviour's start resets (-1: none), and the
  // engage-fight choice a manned gun keeps aside until the AI leaves it.
  int SavedPhysicsType = -1;
  bool KeptCanEngageFight = true;
  float AimAngles[kAimAngles] = {};
  float ExtraAngles[4] = {};
  qrv::string RootBoneName;
  qrv::string SpineBoneName;
  qrv::string Spine1BoneName;
  qrv::string RightHandName;
  qrv::string LeftHandName;
  qrv::string RightHolderName;
  qrv::string LeftHolderName;
  bool SpineAnimationActive = false;
  float SpineAnimationFrame = 0.0f;
  int HoldElement = -1;
  int BoneElements[12] = {};
  bool ShootingLineTable[kShootingLines] = {};
  qrv::vector<TraceCacheEntry*> TraceCache;
  IGSObject* KickDoorObject = nullptr;
  IGSObject* OpenDoorObject = nullptr;
  bool SavedFlagA = false;
  IGSObject* SavedObject = nullptr;
  int SavedInt = 0;
  bool SavedFlagB = false;
  bool StairsZone = false;
  float StairsCheckTime = -100.0f;
  float StairsRamp = 0.0f;
  // Starts and stops of walks: a start clip may play (set by a stand), in
  // its crouched form, a stop clip plays, and a stop is about to start.
  bool StartAnimAllowed = false;
  bool CrouchedStart = false;
  bool StopAnimPlaying = false;
  bool StopAnimStarting = false;
  // A shooting behaviour lets this AI shoot whatever the angle to its target.
  bool AngleFree = false;
  // The motion animation is to be chosen afresh (a door kicked out leaves
  // the body in the kick's pose).
  bool RefreshMotionAnim = false;
  // The element a looped animation keeps still while it starts, when the
  // task asks for it; -1 for none.
  int LoopStartBlock = -1;
  // The actor whose hit killed the AI; none while it lives.
  IGSObject* KilledBy = nullptr;
  // How often, in percent, a body ducked behind low cover peeks round its
  // side rather than over it.
  int PeekPercentage = 50;
  // The stationary gun the AI mans or is on its way to, and the barrel's
  // elevation it found there.
  IGSObject* OperatedGun = nullptr;
  float CannonElevation = 0.0f;

 protected:
  NewAIHumanData() = default;
  ~NewAIHumanData() override = default;
  static FixedPool& HumanPool();
  friend class NewAIData;
};
