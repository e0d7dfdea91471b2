#pragma once
// A trigger with health: takes typed damage, dies and runs its death
// actions, makes noises the AI hears, burns (ActorFire.cpp), carries
// mesh-part cloth (ActorCloth.cpp), swaps to a highlight skin, sits in a
// vehicle, is taken over by network players and finds usable objects along
// a line of sight. Vehicles, pawns and most physical props stand on it.

#include <cstdint>

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"

class Actor;
class FireEmitterCore;
struct SActorClothDescription;

enum class EDamageType : int32_t {
  ALL = 0,
  KNIFE = 1,
  BULLET = 2,
  BLAST = 3,
  BLAST_SPECIAL = 4,
  ELECTRIC = 5,
  HEAT = 6,
  COLLISION_FROM_GAME_SCRIPT = 7,
  COLLISION_FROM_PHYSICS = 8,
  DROWNING = 9,
  ROPE = 10,
  FIRE = 11,
  PUNCH1 = 12,
  PUNCH2 = 13,
  PUNCH3 = 14,
  ARROW = 16,
};
struct RTTIEnumValue;
// The damage types as an actor's level fields list them.
const std::vector<RTTIEnumValue>& DamageTypeFieldValues();

// Values level scripts set on actors.
class ipar_DamageThreshold {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_DamageThreshold() = default;
  virtual void SetDamageThreshold(float value) = 0;
};
class ipar_Health {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_Health() = default;
  // A negative maximum keeps the current one.
  virtual void SetHealth(float health, float maximum) = 0;
};
class ipar_CanBurnOut {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_CanBurnOut() = default;
  virtual void SetCanBurnOut(bool value) = 0;
};
class ipar_Flammability {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_Flammability() = default;
  virtual void SetFlammability(float value) = 0;
};
// Objects a character can push; the pawns give it a meaning.
class IPushable {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IPushable() = default;
  virtual int Wake() = 0;
  virtual void SetPush(const vec3& direction, float amount) = 0;
};

// The blast an exploding actor or a scripted explosion starts (the effects
// subsystem's "ExplosionDamagerBlast").
class IActorBlast {
 public:
  virtual ~IActorBlast() = default;
  virtual void Explode(GameObject* weapon, float damage, float radius, float physicsRatio, const vec3& position,
                       float originHeight, float originRadius, int damageType, IGSObject* instigator,
                       bool keepWeaponOut) = 0;
};

// The using character's handlers of the use types an actor offers.
class IActorUseHandler {
 public:
  virtual ~IActorUseHandler() = default;
  virtual bool PickUp(Actor* actor) = 0;
  virtual bool UseTypeTwo(Actor* actor) = 0;
  virtual bool UseTypeThree(Actor* actor) = 0;
};

// An object that takes what an actor forwards to it (the AI pawns' controllers).
class IActorForwardHandler {
 public:
  virtual ~IActorForwardHandler() = default;
  virtual bool OnActorForward(Actor* actor, int value) = 0;
};

class Actor : public TriggerObject,
              public ipar_DamageThreshold,
              public ipar_Health,
              public ipar_CanBurnOut,
              public ipar_Flammability,
              public IPushable,
              public IUsingActor {
 public:
  static constexpr int kClassId = 0x20002;
  static constexpr int kSaveChunkId = 122;
  static constexpr int kMaxFireEmitters = 8;
  // The engine control flag every actor carries.
  static constexpr uint32_t kActorControlFlag = 0x100000;
  static constexpr const char* kBlastClass = "ExplosionDamagerBlast";

  static CRTTIGameScript<Actor> s_RTTI;
  static void RegisterFields();

  Actor();
  ~Actor() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Reserved slots keep their answers; subclasses of other subsystems give them a meaning.
  virtual bool IsReservedActorQuery1() const { return false; }
  virtual bool CanUseWhileAcquired(TriggerObject* trigger);
  virtual IGSObject* GetReservedActorObject() const { return nullptr; }
  virtual void ReservedActorHook() {}
  virtual float GetReservedActorValue() const { return 0.0f; }
  virtual float GetDamageThreshold() const { return fDamageThreshold; }
  virtual float GetReservedActorValue2() const { return 0.1f; }
  // Burn amount (ActorFire.cpp).
  virtual void InitBurnAmount(float value);
  virtual float GetBurnRemaining() const { return burnRemaining; }
  virtual void SetBurnRemaining(float value) { burnRemaining = value; }
  virtual float GetBurnTotal() const { return burnTotal; }
  virtual void RegisterWithLevel();
  virtual void UnregisterFromLevel();
  virtual float GetBurnShade() const;
  virtual void SetBurnShade(float value);
  virtual bool IsReservedWeaponQuery() const { return false; }
  // Fire (ActorFire.cpp).
  virtual void UpdateFire();
  virtual float GetFireDamage(float flammability) const;
  virtual void Heat(float amount, int value, bool force, IGSObject* source);
  virtual void ShowBurntBox(bool show);
  virtual void StartBurning(int value, int emitterValue, int element);
  // The actor catches fire: gathered heat or fire reaching it.
  virtual void Ignite(int value);
  virtual void Extinguish(bool withEffect);
  virtual void StopBurning() { Extinguish(true); }
  // Sets the actor burning as fire reaching it at a world point does.
  virtual void IgniteAt(const vec3& point);
  // Heat from nearby fire can no longer set the actor burning.
  void ClearFireHeat() { m_fFlammability = 0.0f, ignition = 0.0f; }
  virtual bool IsFireOut() const { return !burning; }
  virtual void StopFireUpdates();
  virtual void AddFireEmitter(int emitterValue, int element);
  virtual void AddWholeFireEmitter(int emitterValue) { AddFireEmitter(emitterValue, -1); }
  virtual void AddDefaultFireEmitter() { AddWholeFireEmitter(1); }
  virtual void DestroyFireEmitter();
  // Damage and death.
  virtual void TakeFireDamage(float amount, int damageType);
  virtual void ApplyDamage(float amount);
  virtual bool CanBeDamagedBy(int damageType) const;
  virtual void Die();
  virtual void OnDeath();
  // Mesh-part cloth (ActorCloth.cpp).
  virtual void ScheduleInitializeMPC();
  virtual void InitializeMPC();
  virtual const SActorClothDescription* LoadClothDescription(const char* script);
  virtual int UpdateMeshPartCloth(int mode, const char* path, bool recreate, bool enable);
  virtual int CountActiveClothes() const;
  virtual void DeleteAllClothes();
  virtual bool IsReservedAIQuery() const { return true; }
  // Noise, explosion, kill.
  virtual void MakeNoise(float loudness, int type, IGSObject* source);
  virtual void MakeNoiseAt(const vec3& position, float loudness, int type, IGSObject* source);
  // How much the actor's passing stirs the nature around it (birds taking
  // off from a tree it touches).
  virtual float GetNatureDisturbance() const { return 0.1f; }
  virtual void Explode(float radius, float second, const vec3& position, float damage, bool flag,
                       IGSObject* instigator, int value);
  // The blast of an exploding actor, handed to the effects' blast object:
  // only on the server, and only with damage and radius both positive.
  virtual void SpawnBlast(float damage, float physicsRatio, const vec3& position, float radius, bool flag,
                          IGSObject* instigator, int damageKind) {
    Explode(radius, physicsRatio, position, damage, flag, instigator, damageKind);
  }
  virtual float GetDamageToKill() const { return 2.0f * fHealth + 1.0f; }
  virtual void TakeDamageToKillAt(int damageType, const vec3& point, const vec3& direction);
  virtual void TakeDamageToKillOfType(int damageType) { TakeDamageToKillAt(damageType, vec3(), vec3()); }
  virtual void TakeDamageToKill() { TakeDamageToKillOfType(0); }
  qrv::string GetDebugText() const override;
  virtual bool ForwardToObject(IGSObject* object, int value);
  // Vehicles and use.
  virtual void SetVehicle(GameObject* newVehicle);
  virtual void ClearVehicle(GameObject* oldVehicle);
  virtual TriggerObject* FindUsableTrigger(const vec3& origin, const vec3& direction, float length, bool check);
  virtual TriggerObject* FindUsableTriggerForUse(const vec3& origin, const vec3& direction, float length) {
    return FindUsableTrigger(origin, direction, length, true);
  }
  virtual bool IsReservedUseQuery() const { return true; }
  virtual bool PickUpBy(IUsingActor* user);
  virtual bool UseTypeTwoBy(IUsingActor* user);
  virtual bool UseTypeThreeBy(IUsingActor* user);
  virtual bool IsReservedUseQuery2() const { return false; }
  virtual bool HasHolder() const { return GetHolder() != nullptr; }
  virtual IGSObject* GetHolder() const { return nullptr; }
  virtual bool IsReservedHolderQuery1() const { return false; }
  virtual bool IsReservedHolderQuery2() const { return false; }
  // The object the actor carries in its arms; none unless a pawn says so.
  virtual IControlObject* GetCarriedObject() const { return nullptr; }
  // Network acquisition.
  virtual void ResolveAcquisition();
  virtual void PublishAcquisition();
  virtual bool IsAcquired() const { return acquired != 0; }
  virtual void UpdateAcquired();
  virtual void ReleaseAcquisition();
  virtual void DropFromHolder();
  virtual bool IsReservedAcquireQuery() const { return false; }
  virtual bool AllowsConcentrationTarget() const { return m_AllowConcentrationTarget; }
  // Skins.
  virtual bool RestoreSkin();
  virtual bool ApplyHighlightSkin();
  virtual bool ApplyMarkedSkin();

  // Cloth setup of the model interface (ActorCloth.cpp).
  virtual void SetupMeshPartClothes(bool recreate, bool enable);
  // The shared character cloth descriptions, read once per process.
  static void PreloadSharedClothDescriptions();

  // The user's side of a use. An actor takes every object it is offered,
  // remembers the one a timed use runs on and walks a step sequence at once
  // (it has no walk of its own); pawns and vehicles may refine this.
  bool AcceptsUseOf(TriggerObject* object, int type) override { return (void)object, (void)type, true; }
  void BeginUsing(TriggerObject* object) override;
  TriggerObject* GetUsedObject() const override;
  float GetUseStartTime() const override;
  void ClearUsedObject() override;
  void ExecuteStep(TriggerObject* trigger, ExecutionInfo* step) override;

  // TriggerObject.
  bool HandleUse(IUsingActor* player, int type, bool queryOnly) override;
  bool IsUsableBy(IUsingActor* player) override;
  // GameObject.
  void OnCreate() override;
  void OnPostCreate() override { RegisterWithLevel(); }
  void OnDestroy() override;
  // A fire emitter deleted before its actor (a level's teardown deletes in its
  // own order) leaves its slot empty rather than dangling.
  void OnGuardedObjectDestroy(IGSObject* object) override;
  bool IsActor() const override { return true; }
  void Disappear(IGSObject* reference) override;
  // Chunk 122 around TriggerObject's chunk 121.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // Parameter interfaces.
  void SetDamageThreshold(float value) override { fDamageThreshold = value; }
  void SetHealth(float health, float maximum) override;
  void SetCanBurnOut(bool value) override { m_CanBurnOut = value; }
  void SetFlammability(float value) override { m_fFlammability = value; }
  int Wake() override { return 0; }
  void SetPush(const vec3& direction, float amount) override { (void)direction, (void)amount; }

  bool IsDead() const { return dead; }
  GameObject* GetVehicle() const { return vehicle; }
  float GetInitialHealth() const { return initialHealth; }
  float GetIgnition() const { return ignition; }
  bool IsBurning() const { return burning; }
  int GetFireEmitterCount() const { return fireEmitterCount; }
  FireEmitterCore* GetFireEmitter(int slot) const;
  int GetAcquired() const { return acquired; }
  int GetAcquireCounter() const { return acquireCounter; }
  void SetAcquired(int value) { acquired = value; }
  const qrv::string& GetRememberedBaseSkin() const { return rememberedBaseSkin; }
  const SActorClothDescription* GetClothDescription() const { return clothDescription; }

  // Registered fields.
  ActionList aOnDie;
  float fHealth = 100.0f;
  float fDamageThreshold = 0.0f;
  float fMaxHealth = 1000.0f;
  bool m_BurnOdeHulls = false;
  EDamageType cDamagingType = EDamageType::ALL;
  float fPLODFarDistance = -1.0f;
  float fPLODOutsideDistance = -1.0f;
  qrv::string sMeshPartClothScript{"auto"};
  bool bEnableMPCOnStart = true;
  bool m_MpcWakeUpEnabled = true;
  float m_fFlammability = 0.5f;
  float m_fFireFadeOutCoeff = 3.0f;
  bool bCanBeExtinguished = true;
  bool bRestoreFireParamsAfterExtinguish = false;
  bool m_CanBurnOut = true;
  bool bBurnWithFireFX = true;
  ActionList aOnStartBurning;
  ActionList aOnStopBurning;
  bool m_BlockNoise = false;
  int repl_nNetObjectAcquired = 0;
  bool m_AllowConcentrationTarget = false;

  // Subclasses keep their own values here; the actor only saves them.
  float spareValue = 0.0f;
  qrv::string spareText;
  bool spareFlag = false;
  float explosionValueFirst = 25.0f;
  float explosionValueSecond = 45.0f;
  // How long emitters live on after the fire is put out (seconds).
  float emitterRemovalDelay = 5.0f;

 protected:
  void SetFireEmitterSlotInternal(int slot, IGSObject* emitter);
  bool ApplySkinSuffix(const char* suffix, const qrv::string& base, const qrv::string& current);
  qrv::string GetBaseSkin() const;
  static void StopBurningBelow(IControlObject& parent);
  // A vehicle never comes back from a load on fire: the burn is forgotten
  // without the stop's actions and effects.
  void ForgetBurning() {
    burning = false;
    burnRemaining = -1.0f;
    burnTotal = -1.0f;
  }

  bool dead = false;
  GameObject* vehicle = nullptr;
  // The object of the current timed use, and when it began (-1: none).
  LiveObjectRef<TriggerObject> usedObject;
  float useStartTime = -1.0f;
  int stepDepth = 0;
  float initialHealth = 100.0f;
  const SActorClothDescription* clothDescription = nullptr;
  bool clothDescriptionLoaded = false;
  bool burnShadeLocked = false;
  float burnRemaining = -1.0f;
  float burnTotal = -1.0f;
  IGSObject* fireEmitters[kMaxFireEmitters] = {};
  float ignition = 0.0f;
  bool burning = false;
  int fireEmitterCount = 0;
  bool renderingRemembered = false;
  int acquired = 0;
  int acquireCounter = 1;
  qrv::string rememberedBaseSkin;

  friend void SetFireEmitterSlot(Actor* actor, int slot, IGSObject* emitter);
};

// Puts an emitter into one of the actor's eight slots (lamps, torches and
// oil spills keep their fire there); the old one's guard goes with it.
void SetFireEmitterSlot(Actor* actor, int slot, IGSObject* emitter);
// Switches the rigid-mesh sync of every cloth of the actor's description.
void EnableClothRigidSync(Actor* actor, bool enable);
// Removes the first entry of the list whose game object is `object` and
// shifts the rest down; answers whether one was removed.
bool RemoveFromObjectList(qrv::vector<IGSObject*>& list, IGSObject* object);

extern const CRTTIVoidMethod g_ActorUpdateFireMethod;
extern const CRTTIVoidMethod g_ActorDestroyFireEmitterMethod;
extern const CRTTIVoidMethod g_ActorTakeDamageToKillMethod;
extern const CRTTIVoidMethod g_ActorInitializeMPCMethod;
