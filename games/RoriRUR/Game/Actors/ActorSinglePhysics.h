#pragma once
// The single-body physics actor: one rigid body of the engine's physics
// binding. This is the part the inventory items, weapons and props of the
// action framework stand on: the body's set-up fields, carrying, the grab
// text of the free camera, collision categories, break pieces and the
// physics-step hooks the binding calls.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "foundation/qrv_string.h"
#include "foundation/ScriptCache.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "games/RoriRUR/Game/World/FXWaterGenerator.h"

class ControlObject;

enum class EODESingleVolume : int32_t {
  SPHERE = 0,
  BOX = 1,
  CAPSULE = 2,
  CYLINDER = 3,
  HAT = 10,
  BARREL = 11,
  PYRAMID = 12,
  FROM_MESH_HELPERS = 13,
  SIMPLE_CHAIR = 14,
};

// Props draw their chances on the props' stream (foundation/Random.h).
template <class Draw>
auto PropRandom(Draw&& draw) {
  return PropsRandom().Run(std::forward<Draw>(draw));
}

enum class EODESingleJointType : int32_t { NONE = 0, DIGIN = 1, BALL = 2, HINGE = 3, SLIDER = 4, FIXED = 5, UNIVERSAL = 6 };
enum class EODESingleJointPos : int32_t {
  MESH_BASE = 0,
  LEFT = 1,
  RIGHT = 2,
  TOP = 3,
  BOTTOM = 4,
  FRONT = 5,
  BACK = 6,
  CENTER = 7,
};
enum class EODESingleJointAxis : int32_t { X = 0, Y = 1, Z = 2 };

// One piece an object breaks into, as its mesh's ".pci" describes it. A
// copy is deep: the pieces the piece breaks into come along.
struct ASPChunkInfo {
  qrv::string className;  // empty: the breaking object's own class
  qrv::string meshName;
  EODESingleVolume volumeType = EODESingleVolume::BOX;
  bool noPhysics = false;
  // The piece names a mesh already on the way down to it: its own records
  // are read from its ".pci" only once it exists.
  bool deferred = false;
  qrv::string physicsScript;  // empty: the breaking object's
  std::vector<ASPChunkInfo> subRecords;

  ASPChunkInfo() = default;
  explicit ASPChunkInfo(const char* mesh) : meshName(mesh) {}
};

class ActorSinglePhysics : public Actor, public IResourceUser {
 public:
  static constexpr int kClassId = 0x20045;
  static constexpr int kSaveChunkId = 145;
  // Physics type of a body simulated from its physics script.
  static constexpr int kPhysicsTypeSingle = 4;

  static CRTTIGameScript<ActorSinglePhysics> s_RTTI;
  static void RegisterFields();

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Physics-step hooks of the body; the pre-step applies a level script's push.
  void OnODEPreStep(float step) override;
  // A push makes the object a body of its own and drives it with the force
  // for the given seconds of physics time.
  int Wake() override;
  void SetPush(const vec3& force, float seconds) override;
  // A level's force generator pushes the body as a script's push does, so
  // the push is saved with the object.
  void TakeGeneratedForce(const vec3& force, float seconds) override { SetPush(force, seconds); }
  float GetPushTimeLeft() const { return m_PushTimeLeft; }
  void OnODEPostUpdate() override;
  // The actor's damage step; something that breaks into pieces shrugs off
  // most blasts.
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  // The damage step itself; an object that keeps a health of its own takes
  // the damage there instead.
  virtual void ApplyTakenDamage(float amount, int damageType);
  // `other` may be null (static world); `material` is the contact's EMaterialType.
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  // A contact with water: the splash, and a burning object put out after a
  // second in it (ActorSinglePhysicsWater.cpp).
  virtual void OnWaterContact(const vec3& position, float speed);
  // The rings and splash follow the object while it floats.
  void UpdateWaterFX();
  bool IsInWaterNow() const { return m_InWater; }
  // Builds the body from the fields (physics type 4 with the script), with
  // the collision bits below; `now` is handed to the engine.
  virtual void CreatePhysics(bool now);
  virtual void RecreatePhysics() { CreatePhysics(false); }
  // A break piece takes over what it needs of the broken object.
  virtual void CopyFrom(ActorSinglePhysics* source);
  // Makes a piece of every chunk record; false without records.
  virtual bool CreateChunkObjects();
  // Tells the holder of the object (a carrier) that it goes away.
  virtual void NotifyHolder();
  // Seconds a chunk lives on after breaking; 0 keeps it.
  virtual float GetChunkDelay() const { return 0.0f; }
  // A blast weaker than this leaves the object alone: something that breaks
  // into pieces needs half a blast's strength.
  virtual float GetMinBlastIntensity() const { return chunkInfo.empty() ? 0.0f : 0.5f; }

  // The ".pci" of the mesh: the keywords its reader declares, the block of
  // one piece and the whole file. A file that cannot stand (a keyword this
  // format does not know, a parameter missing or a class that cannot be a
  // piece) is refused whole with one line, and the object stays unbreakable.
  virtual const char* GetChunkScriptDefinition() const;
  virtual bool ParsePhysicsParams(const ScriptRef& keyword, ASPChunkInfo& record);
  virtual bool ParseChunkInfo(const ScriptRef& keyword, std::vector<ASPChunkInfo>& records);
  virtual ASPChunkInfo CreateChunkInfo() const { return ASPChunkInfo(); }
  virtual void ApplyChunkInfo(const ASPChunkInfo& record, ActorSinglePhysics* source);
  // Reads the records of a mesh into `records`; false (and one line) when
  // the file is refused, true when it was read or there is none.
  bool ReadChunkScript(const char* meshName, std::vector<ASPChunkInfo>& records);
  // The ".pci" path of a mesh, empty when its name has no extension.
  static std::string ChunkScriptPath(const char* meshName);
  virtual void BreakApart();
  virtual void InheritMass(ActorSinglePhysics* source);
  virtual float GetMeshVolume() const;
  virtual float GetMass() const;
  virtual vec3 GetAverageLinearVelocity() const;
  virtual vec3 GetAverageAngularVelocity() const;
  virtual void SetPendingVelocity(const vec3& velocity) { m_PendingVelocity = velocity; }
  virtual void SetBlastVelocity(const vec3& force, const vec3& origin, float distance);
  virtual void SetRandomSpin(const vec3& spin, float distance);
  virtual void ApplyBlastVelocity();
  void ApplyRandomSpin();
  // The chances of its breaking (a blast's share, the pieces' push and
  // spin) come from a stream of the object's own, seeded by its name on the
  // first draw, so that what else the level holds and what drew on the
  // props' stream before never change how a crate flies apart.
  RandomStream& BreakRandom();
  virtual void PlayBreakSound(int pieces);
  virtual void BreakJoint();
  // Locked, the body leaves the physics where it stands, as fixed as the
  // ground; unlocked it takes part again.
  virtual void SetBodyLocks(bool locked);
  // The body let go of its joint to the world, free from then on.
  virtual void ResetBodyState();
  // Script methods.
  virtual void DeactivateMe();
  virtual void Anihilate();
  virtual void CheckDisableSounds();
  virtual void StopRollSound();
  // The scrape of a tumbling body and the rumble of a rolling one, from the
  // contacts the collision step records. Nothing in the game runs them yet.
  virtual void PlayTumbleSound();
  virtual void UpdateRollSound();
  // Destructible props answer true.
  virtual bool IsDestructibleProp() const { return false; }
  virtual bool IsSinglePhysicsActor() const { return true; }
  virtual void RestoreCollisions() { SetCollisionsEnabled(true); }
  virtual void DisableCollisionWithStaticEnvironment();
  virtual void SetCollisionsEnabled(bool on);
  virtual void ResetInteractionMap();
  // The carry chains; `by` is who picked the object up or put it down.
  virtual void InvokeOnCarryActions(IGSObject* by);
  virtual void InvokeOnCarryStopActions(IGSObject* by);
  // Throwing: the object leaves from where it is (Throw) or from a place
  // (Launch) at speed (m/s) along the direction.
  virtual void Throw(float speed, const vec3& direction, double time);
  virtual void ThrowNow(float speed, const vec3& direction) { Throw(speed, direction, GetTime()); }
  virtual void Launch(float speed, const vec3& position, const vec3& direction, double time);
  // Destruction: sets the break going on the next physics step.
  void Die() override;
  // The destruction sequence effect.
  virtual void LoadSequenceFx();
  virtual void UnloadSequenceFx();
  virtual void StopSequenceFx();
  virtual void StartSequenceFx();
  // Roll sound by contact material ("" where nothing rolls audibly).
  static const char* GetRollSoundEntry(int material);
  ActorSinglePhysics* GetParentPiece() const { return m_ParentPiece; }
  const std::vector<ActorSinglePhysics*>& GetChildPieces() const { return m_ChildPieces; }
  bool IsBreakPending() const { return m_bBreakPending; }
  void DescribeState(std::string& out) override;
  // Names of the files the object needs (level precaching).
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  // Every existing numbered variant of the tumble sounds (by contact
  // material) and of the break sounds these actors play.
  static void AddSoundVariantResources(std::vector<std::string>& list);
  // Physics off for good (script method "DisableWakeUp").
  virtual void DisableWakeUp();

  // ControlObject carrying.
  bool IsCarryable() const override { return true; }
  bool IsActorSinglePhysics() const override { return true; }
  bool IsNoiseReceiver() const override { return true; }
  // Only a prop placed to be carried (m_bCanBeCarried) is, by one carrier at a time.
  bool CanBeCarriedBy(IGSObject* carrier) const override;
  bool AttachToCarrier(IGSObject* carrier) override;
  void DetachFromCarrier() override;
  // IClutchable: "ASP: " and the body's description.
  qrv::string GetGrabInfo() const override;

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  // Chunk 145 around Actor's chunk: the wake-up switch and the carrier.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  // The wake-up switch, on the object and on its binding at once.
  void SetWakeUpEnabled(bool on) {
    m_bWakeUpEnabled = on;
    ApplyWakeUpEnabled();
  }
  bool IsCarried() const { return carrier != nullptr; }
  IGSObject* GetCarrier() const { return carrier; }
  // Collision category and mask handed to the body at creation.
  uint32_t categoryBits = 1;
  uint32_t collideMask = 0xffffffffu;
  // The pieces the object breaks into; empty for an unbreakable object.
  std::vector<ASPChunkInfo> chunkInfo;
  // A piece with this flag stays after its delay.
  bool keepChunk = false;
  // Set while the object is created in the editor.
  bool editorCreated = false;

  // A level script's push: the force and the physics time it still acts.
  vec3 m_PushForce;
  float m_PushTimeLeft = 0.0f;

  // Registered fields.
  qrv::string m_sPhysicsScript;
  EODESingleVolume m_eVolumeType = EODESingleVolume::BOX;
  float m_fMass = 0.0f;
  vec3 m_vMassTranslation;
  bool m_bEnableOnStart = false;
  bool m_bWakeUpEnabled = true;
  float m_fAutoSizeHalo = 0.0f;
  qrv::vector<ControlObject*> aNotCollidedObjects;
  float m_fRollingFrictionMul = 1.0f;
  bool m_bThresholdAwaking = true;
  bool m_bDontEnablePhysicsJustDestroy = false;
  float m_fWakeUpDeadline = -1.0f;
  bool bLadder = false;
  EODESingleJointType m_eJointType = EODESingleJointType::NONE;
  EODESingleJointPos m_eJointPos = EODESingleJointPos::MESH_BASE;
  vec3 vJointPosNormalizedShift;
  EODESingleJointAxis m_eJointAxis = EODESingleJointAxis::Y;
  float m_fJointLowLimit = -100000000.0f;
  float m_fJointHighLimit = 100000000.0f;
  float m_fJointBreakHealth = -1.0f;
  float m_fJointSpringyness = 10.0f;
  float m_fJointMotorVelocity = 0.0f;
  float m_fJointMotorForce = 0.0f;
  bool m_bCanBeCarried = false;
  ActionList aOnCarryObject;
  ActionList aOnCarryStopObject;
  ControlObject* m_CollisionObj = nullptr;
  ActionList aOnCollisionWithObj;
  float fCreateChunksForceMul = 1.0f;
  float fCollisionDamageMinSpeed = 100.0f;
  float fCollisionDamageInterval = 0.04f;
  float fCollisionDamage = 0.0f;
  qrv::string sRollingSound;
  qrv::string m_sDestroyFX;
  qrv::string m_sDestroySound;
  bool m_DisappearAfterDestroy = false;

  // Pieces made by breaking stay awake (derived classes may send them to sleep).
  bool piecesStayAwake = true;

 protected:
  // The joint handed to the body: anchor and axis in world space.
  void ApplyJoint();
  // The wake-up permission the body gets.
  bool WakeUpAllowed() const;
  void RestoreJointAfterLoad();
  // Whole and held by no one else: the carrying rule apart from the switch.
  bool IsFreeToCarry(IGSObject* candidate) const;
  // Shapes the binding makes round, which roll.
  static bool IsRoundVolume(EODESingleVolume volume);
  void ApplyVolumeAndFriction();
  void ForgetPieces();
  ActorSinglePhysics* MakePiece(const ASPChunkInfo& record, int index);
  void StartPiece(ActorSinglePhysics* piece, const vec3& v, const vec3& w, const vec3& origin);
  bool ParseChunkBlock(const ScriptRef& first, std::vector<ASPChunkInfo>& records, int depth,
                       std::vector<std::string>& path);
  bool ReadChunkScriptAt(const char* meshName, std::vector<ASPChunkInfo>& records, int depth,
                         std::vector<std::string>& path);

  // Run-time state of breaking and blasts.
  ActorSinglePhysics* m_ParentPiece = nullptr;
  std::vector<ActorSinglePhysics*> m_ChildPieces;
  bool m_bBreakPending = false;
  // The stand-in's physics delivers a blow as a force over the step after
  // it: the whole takes that step before it breaks, so its pieces leave
  // with the motion the blow gave it.
  bool m_bBreakArmed = false;
  bool m_bCarried = false;
  int m_LastMaterial = 0;
  float m_LastSolidContact = -1.0f;
  int m_RollSound = 0;
  float m_TimeInWater = 0.0f;
  // In water at the last physics step, and the rings and splash round it
  // while it floats (made the first time it does).
  bool m_InWater = false;
  std::unique_ptr<FXWaterGenerator> m_WaterFX;
  int m_SequenceDef = 0;
  int m_SequenceFx = 0;
  vec3 m_PendingVelocity;
  vec3 m_BlastForce;
  vec3 m_BlastOrigin;
  float m_BlastDistance = 0.0f;
  vec3 m_RandomSpin;
  float m_RandomSpinDistance = 0.0f;
  RandomStream m_BreakRandom;
  bool m_BreakRandomSeeded = false;
  vec3 m_LastHitPoint;
  float m_NextDamageTime = -1.0f;
  float m_NextTumbleTime = -1.0f;
  float m_NextSplashTime = -1.0f;
  bool m_bForwardingDamage = false;
  bool m_bCreated = false;
  // Where the level placed the object: its joint to the world is made there.
  mtx43 m_PlacedFrame;

  // Hands the wake-up switch to the binding (switch 0 of the binding).
  void ApplyWakeUpEnabled();

  IGSObject* carrier = nullptr;
};

// Scheduled by the body's state handling as well as by the body itself.
extern const CRTTIVoidMethod g_ActorSinglePhysicsCheckDisableSoundsMethod;
extern const CRTTIVoidMethod g_ActorSinglePhysicsDeactivateMeMethod;
