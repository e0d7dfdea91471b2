#pragma once
// A weapon that can leave its holder's hands as a physics body, fly, and
// hurt what it hits. Every weapon class after it derives from it and shares
// its launch, its physics pre-step and its collision handling unchanged.
// A throw copies the controller, the holder and the owner into the weapon's
// own throw record: the weapon base forgets them as the weapon leaves the hands.

#include "games/RoriRUR/Game/Weapons/Weapon.h"

class WpnAttackThrow;
class BrimelActor;

class WeaponThrow : public Weapon {
 public:
  static constexpr int kClassId = 0x223F0;
  static constexpr int kSaveChunkId = 1248;
  // A weapon further than this from the throw's start is first moved there.
  static constexpr float kStartReach = 25.0f;
  // The collision category of a flying weapon on the server (the engine's mask value).
  static constexpr int kFlyingCategory = -1025;
  // The physics switch held from a trace-simulated launch to the next pre-step.
  static constexpr int kLaunchSwitch = 0;

  static CRTTIAbstract<WeaponThrow> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void ClearThrow();
  virtual void SetThrowState(IWeaponController* thrower, IWeaponHolder* holder, GameObject* owner, bool alternative,
                             int index);
  // The aim direction is taken and not used.
  virtual void LaunchThrow(const WpnAttackThrow* attack, const vec3& tracePoint, const vec3& aimDirection,
                           const vec3& start, const vec3& direction, bool forced);
  virtual void Throw(const WpnAttackThrow* attack, bool forced);
  virtual float GetThrowMass() const;
  virtual vec3 GetPointVelocity(const vec3& point) const;
  virtual void SetBodyVelocities(const vec3& linear, const vec3& angular);
  virtual float GetTraceTorpor(const WpnAttackThrow* attack) const;
  // A hook: no class of the chain ends a trace early.
  virtual bool IsTraceDone(const WpnAttackThrow* attack, const vec3& tracePoint, const vec3& predicted) const {
    return (void)attack, (void)tracePoint, (void)predicted, true;
  }
  // The item went into an inventory, or back into the world.
  virtual void OnPickedUp();
  virtual void OnDropped() {}

  // Where the controller aims and throws from, else the barrel's own.
  vec3 GetAttackOrigin() const;
  vec3 GetAttackDirection() const;
  vec3 GetThrowOrigin() const;
  vec3 GetThrowDirection() const;
  // The holder's velocity, else body 0's.
  vec3 GetHolderVelocity() const;
  bool IsLocallySimulated() const { return locallySimulated; }
  // A client simulates its own throw's flight until the server takes over.
  void SetLocallySimulated(bool simulated) { locallySimulated = simulated; }

  bool IsUsableBy(IUsingActor* player) override;
  void Die() override;
  void OnTaken() override { OnPickedUp(); }
  void OnPutIntoWorld() override { OnDropped(); }
  // The attack of a throw kind launches the weapon before its sounds and effects.
  void PerformAttack(bool alternative, int index, bool silent) override;
  void OnODEPreStep(float step) override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  IWeaponController* GetThrower() const { return thrower; }
  IWeaponHolder* GetThrowerHolder() const { return throwerHolder; }
  GameObject* GetThrowerOwner() const { return throwerOwner; }
  int GetThrowAttackIndex() const { return throwIndex; }
  bool IsTracePending() const { return tracePending; }
  const vec3& GetTracePoint() const { return tracePoint; }

 protected:
  // The record's attack, when it is a throw attack.
  const WpnAttackThrow* ThrowAttack() const;
  void ApplyCarriedReplication();
  void ApplyFlyingReplication();
  // Judges an impact on the authority; false when the throw goes on.
  void JudgeImpact(const WpnAttackThrow& attack, const vec3& position, const vec3& normal, IControlObject* other,
                   int material);

  IWeaponController* thrower = nullptr;
  IWeaponHolder* throwerHolder = nullptr;
  GameObject* throwerOwner = nullptr;
  bool throwAlternative = false;
  int throwIndex = -1;
  bool tracePending = false;
  vec3 tracePoint;
  bool locallySimulated = false;
  // The category the weapon had before its flight, given back when it ends.
  uint32_t restingCategory = 0;
};
