#pragma once
// The single-body physics actor: one rigid body of the engine's physics
// binding. This is the part the inventory items, weapons and props of the
// action framework stand on: the body's set-up fields, carrying, the grab
// text of the free camera, collision categories, break pieces and the
// physics-step hooks the binding calls.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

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
  int EnsurePushPhysics() override;
  void SetPush(const vec3& force, float seconds) override;
  float GetPushTimeLeft() const { return m_PushTimeLeft; }
  void OnODEPostUpdate() override {}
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
  // Builds the body from the fields (physics type 4 with the script), with
  // the collision bits below; `now` is handed to the engine.
  virtual void CreatePhysics(bool now);
  virtual void RecreatePhysics() { CreatePhysics(false); }
  // A break piece takes over what it needs of the broken object.
  virtual void CopyFrom(ActorSinglePhysics* source);
  virtual void CreateChunkObjects() {}
  // Tells the holder of the object (a carrier) that it goes away.
  virtual void NotifyHolder();
  // Seconds a chunk lives on after breaking; 0 keeps it.
  virtual float GetChunkDelay() const { return 0.0f; }
  // A blast weaker than this leaves the object alone: something that breaks
  // into pieces needs half a blast's strength.
  virtual float GetMinBlastIntensity() const { return chunkInfo.empty() ? 0.0f : 0.5f; }
  // Names of the files the object needs (level precaching).
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  // Every existing numbered variant of the tumble sounds (by contact
  // material) and of the break sounds these actors play.
  static void AddSoundVariantResources(std::vector<std::string>& list);
  // Physics off for good (script method "DisableWakeUp").
  virtual void StopSimulation();

  // ControlObject carrying.
  bool IsCarryable() const override { return true; }
  bool IsActorSinglePhysics() const override { return true; }
  bool CanBeCarriedBy(IGSObject* carrier) const override;
  bool BeginCarry(IGSObject* carrier) override;
  void EndCarry() override { carrier = nullptr; }
  // IClutchable: "ASP: " and the body's description.
  qrv::string GetGrabInfo() const override;

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  // Chunk 145 around Actor's chunk: the wake-up switch and the carrier.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override {}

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
  // Break information of the mesh (piece names); empty for an unbreakable object.
  std::vector<std::string> chunkInfo;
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

 protected:
  // Hands the wake-up switch to the binding (switch 0 of the binding).
  void ApplyWakeUpEnabled();

  IGSObject* carrier = nullptr;
};
