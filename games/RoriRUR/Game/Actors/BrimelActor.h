#pragma once
// The action framework's actor: an actor that takes part in fights and AI
// perception. It has a conflict side, a target importance and attractiveness
// for target choice, a body kind for hit effects, a leash that holds its
// place and heading near an anchor for a while, noise throttling and the
// time of its death. Every character stands on it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Actor.h"

enum class EConflictSide : int32_t {
  _PRO_PLAYER = 1,
  _NEUTRAL = 2,
  _COUNTER_PLAYER = 3,
  _COUNTER_ALL = 4,
  _NEUTRAL_TOUCHABLE = 5,
};

class ipar_ConflictSide {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_ConflictSide() = default;
  virtual void SetConflictSide(int side) = 0;
};
class ipar_TargetImportance {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_TargetImportance() = default;
  virtual void SetTargetImportance(float importance) = 0;
};
class IDestroyTarget {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IDestroyTarget() = default;
  virtual bool IsDestroyed() const = 0;
  // Empties the list and puts this target in it when it still stands; false for no list.
  virtual bool GetTargets(qrv::vector<IDestroyTarget*>* list) = 0;
};
class IGatlingOperator {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IGatlingOperator() = default;
  virtual void OnGatlingHookA(IGSObject* gun, int value) { (void)gun, (void)value; }
  virtual void OnGatlingHookB(IGSObject* gun, int value) { (void)gun, (void)value; }
};
class IChaseTarget {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IChaseTarget() = default;
  virtual void OnChaseHook(IGSObject* chaser) { (void)chaser; }
  virtual vec3 GetChasePosition() const = 0;
  virtual vec3 GetChaseReservedVector() const { return vec3(); }
  virtual float GetChaseReservedValue() const { return -1.0f; }
  virtual vec3 GetChaseOffset() const { return vec3(); }
  virtual void OnChaseHook3(IGSObject* chaser, int a, int b) { (void)chaser, (void)a, (void)b; }
  virtual int GetChaseReservedIndex() const { return -1; }
  virtual int GetChaseReservedCount() const { return 1; }
  virtual void OnChaseHookA() {}
  virtual void OnChaseHookB() {}
  virtual bool IsChaseReservedQuery() const { return true; }
  virtual IGSObject* GetChaseReservedObject() const { return nullptr; }
  // How fast the target moves, for a chaser that matches its speed.
  virtual void GetChaseVelocity(vec3& out) const { out = vec3(); }
};

class BrimelActor : public Actor,
                    public ipar_ConflictSide,
                    public ipar_TargetImportance,
                    public IDestroyTarget,
                    public IGatlingOperator,
                    public IChaseTarget {
 public:
  static constexpr int kClassId = 0x22133;
  static constexpr int kSaveChunkId = 1004;
  static constexpr uint32_t kAITargetControlFlag = 0x2000000;
  static constexpr uint32_t kTraceCollisionControlFlag = 8;
  static constexpr int kThrottledNoiseType = 2;
  static constexpr int kLaserPointerCount = 4;
  static constexpr const char* kLaserPointerClass = "LaserPointer";

  static CRTTIGameScript<BrimelActor> s_RTTI;
  static void RegisterFields();

  BrimelActor() = default;
  ~BrimelActor() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The victim may be any damaged object (props too), not only actors.
  virtual void OnObjectDamaged(GameObject* victim, int damageType, float amount) {
    (void)victim, (void)damageType, (void)amount;
  }
  virtual float GetRangeLimit() const { return 3.4028235e38f; }
  // Whether the actor goes on with the player into the next level of a
  // level chain that hands objects over; most belong to their own level.
  virtual bool CanCarryOverToNextLevel() const { return false; }
  virtual float GetScaleA() const { return 1.0f; }
  virtual float GetScaleB() const { return 1.0f; }
  virtual int GetConflictSide() const { return static_cast<int>(cConflictSide); }
  virtual int CompareStanding(int value) const;
  virtual int CompareStandingWith(const BrimelActor* other) const;
  virtual void ReservedBrimelHook1() {}
  virtual void ReservedBrimelHook2() {}
  virtual IGSObject* FindWeaponByRef(int ref) const { return FindByRefOfClass(ref, "Weapon"); }
  virtual IGSObject* FindInvObjectByRef(int ref) const { return FindByRefOfClass(ref, "InvObject"); }
  virtual IGSObject* FindTriggerObjectByRef(int ref) const { return FindByRefOfClass(ref, "TriggerObject"); }
  virtual IGSObject* FindPawnByRef(int ref) const { return FindByRefOfClass(ref, "Pawn"); }
  virtual float GetAttractiveness() const { return m_fAttractiveness; }
  virtual void ResetAtractive() { m_fAttractiveness = m_fBaseAttractiveness; }
  virtual void CreateLaserPointers();
  virtual void DropAttachedModels();
  virtual float GetLeashStartTime() const { return m_LeashStartTime; }
  virtual void SetLeashStartTime(float time) { m_LeashStartTime = time; }
  virtual void ClearLeashStartTime() { m_LeashStartTime = -1.0f; }
  virtual void SetLeashRadius(float radius) { m_LeashRadiusSq = radius * radius; }
  virtual void EnableLeash(bool on);
  virtual void LimitPosition(vec3& wanted) const;
  virtual void LimitTurn(const vec3& current, const vec3& wanted, vec3& out) const;
  virtual float GetLeashSpeed() const { return m_LeashSpeed; }
  virtual void ReservedLeashHook() {}
  virtual void ApplyPendingTransform();
  virtual void ReservedBrimelHook3() {}
  virtual void ReservedBrimelHook4() {}
  virtual void ReservedBrimelHook5(int value) { (void)value; }
  virtual void ReservedBrimelHook6() {}
  virtual bool IsFriendlyToPlayer() const;
  virtual bool IsReservedBrimelKind() const { return false; }

  // Script method "DisableTraceCollisions".
  void DisableTraceCollisions() { ClearFlag(kTraceCollisionControlFlag); }

  void Die() override;
  void MakeNoise(float loudness, int type, IGSObject* source) override;
  void OnCreate() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void Disappear(IGSObject* reference) override;
  bool IsBrimelActor() const override { return true; }
  // Chunk 1004 around Actor's chunk 122.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  void SetConflictSide(int side) override { cConflictSide = static_cast<EConflictSide>(side); }
  void SetTargetImportance(float importance) override { fTargetImportance = importance; }
  bool IsDestroyed() const override { return IsDead(); }
  bool GetTargets(qrv::vector<IDestroyTarget*>* list) override;
  vec3 GetChasePosition() const override { return GetWorldPosition(); }

  const qrv::vector<IGSObject*>& GetLaserPointers() const { return m_LaserPointers; }

  // Registered fields.
  bool bIsAITarget = false;
  float fTargetImportance = 50.0f;
  EConflictSide cConflictSide = EConflictSide::_NEUTRAL;
  // An EActiveTargetForPlayer value: whether the player's aim picks the
  // actor out, or its side decides. Level scripts write it directly.
  int m_ActiveTargetForPlayer = 2;

  int m_HitKind = 2;
  int m_Standing = 0;
  int m_StandingLow = -1000;
  int m_StandingHigh = 1000;
  bool reservedFlagA = false;
  float m_fDeathTime = -1.0f;
  bool reservedFlagB = false;
  float m_fAttractiveness = 100.0f;
  float m_fBaseAttractiveness = 100.0f;
  float m_fLastNoiseTime = 0.0f;
  bool m_WasDeadBeforeLoad = false;
  float m_LeashStartTime = -1.0f;
  float m_LeashRadiusSq = 1000000.0f;
  bool leashSwitchA = false;
  vec3 m_PendingPosition;
  vec3 m_LeashAnchor;
  bool m_HasPendingPosition = false;
  bool leashSwitchB = false;
  float m_LeashSpeed = 300.0f;
  float leashFactor = 1.2f;
  bool m_LeashTurnOn = false;
  vec3 m_PendingDirection;
  vec3 reservedDirection;
  bool m_HasPendingDirection = false;
  float m_LeashTurnRate = 360.0f;

 protected:
  qrv::vector<IGSObject*> m_LaserPointers;

 private:
  IGSObject* FindByRefOfClass(int ref, const char* className) const;
};

// Conflict relations between actors by their sides.
bool IsConflictNeutral(const BrimelActor* actor, int side);
bool AreConflictAllies(const BrimelActor* a, const BrimelActor* b);
bool AreConflictEnemies(const BrimelActor* a, const BrimelActor* b);
bool IsConflictEnemyOfSide(int side, const BrimelActor* actor);
// Switches a character model's collisions to its main skeleton bones; the
// bone list is built once per mesh name (with the flag of the first call).
void EnableBodyBoneCollisions(IModelObject* model, bool excludeHandsAndFeet);
// Moves the hit boxes of the torso, hips and neck where a hit on a man
// should still count; a bone the mesh lacks is skipped.
void MoveBodyBoneBoxes(IModelObject* model);
// Puts out the fires attached to the actor (fire emitters and burning oil spills).
void ExtinguishAttachedFires(Actor* actor);
// The oil spill of the effects subsystem, as the actor sees it.
class IBurningSpill {
 public:
  virtual ~IBurningSpill() = default;
  virtual void StopFireEmitters() = 0;
  virtual void StopBurning() = 0;
};

extern const CRTTIVoidMethod g_BrimelActorResetAtractiveMethod;
extern const CRTTIVoidMethod g_BrimelActorDisableTraceCollisionsMethod;
