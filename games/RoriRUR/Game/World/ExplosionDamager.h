#pragma once
// An explosion's damage, spread over the frames after the bang: the damager
// collects the actors in range, rates how much of the blast reaches each
// (falloff times the share of clear sight lines from a few origins around
// the centre), then hurts the near ones over 0.2 s and the far ones over
// 0.3 s, nearest first, and deletes itself when every target is done.
// ExplosionDamagerBlast is the one level explosions start: it names the
// weapon as the attacker and never hurts the instigator.

#include <cstdint>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class ControlObject;
class IControlObject;
class ModelObject;

class ExplosionDamager : public GameObject {
 public:
  static constexpr int kClassId = 0x2009C;
  static CRTTIGameScript<ExplosionDamager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr float kFalloffSplit = 0.5f;
  static constexpr float kNearSpread = 0.2f;
  static constexpr float kFarSpread = 0.3f;
  static constexpr float kFrameTimeCap = 0.04f;
  static constexpr float kPullBack = 5.0f;
  static constexpr float kSingleLineShare = 0.2f;
  static constexpr float kAimSpread = 0.9f;
  static constexpr float kHitJitter = 20.0f;
  static constexpr int kLineGroup = 157;
  static constexpr int kLineFlags = 9;
  // Blockers are made transparent to the lines by clearing these control flags.
  static constexpr uint32_t kBlockerFlags = 0x9;

  struct STarget {
    ControlObject* target = nullptr;
    float distance = 0.0f;
    float intensity = 0.0f;
    float minIntensity = 0.0f;
    float height = 0.0f;
    int actorState = 0;
  };
  struct SHit {
    STarget* record = nullptr;
    float damage = 0.0f;
    vec3 point;
    vec3 direction;
    vec3 impulse;
    float physicsStrength = 0.0f;
  };

  ~ExplosionDamager() override;
  void OnCreate() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;

  // Around each target's damage: a weapon's damager puts its hit context
  // in place for the target and the one it found back after.
  virtual void BeginTargetDamage() {}
  virtual void EndTargetDamage() {}
  virtual void DamageTarget(float damage, const vec3& direction, const vec3& impulse, IControlObject* target,
                            float physicsStrength, const vec3& centre) {
    (void)damage, (void)direction, (void)impulse, (void)target, (void)physicsStrength, (void)centre;
  }
  virtual void FilterTargets(std::vector<ControlObject*>& list) { (void)list; }
  // Script method "ExplosionFrame".
  virtual void ExplosionFrame();

  void StartBlast(const vec3& position, float damage, float radius, float impulse, float physicsRatio,
                  float originHeight, float originRadius);

  bool IsCreated() const { return m_Created; }
  const std::vector<STarget>& GetNearTargets() const { return m_Near; }
  const std::vector<STarget>& GetFarTargets() const { return m_Far; }
  const std::vector<vec3>& GetLineOrigins() const { return m_Origins; }
  int GetProcessedCount() const { return m_Processed; }
  float GetPhysicsStrength() const { return m_PhysicsStrength; }
  float GetBlastRadius() const { return m_Radius; }

 protected:
  void Guard(IGSObject* object);
  void Unguard(IGSObject* object);

 private:
  void DropGuards();
  void CollectTargets();
  void CollectBlockers();
  void PlaceOrigins(float originHeight, float originRadius);
  bool RateAtStart(ControlObject* target, STarget& record) const;
  bool RateInFrame(STarget& record, SHit& hit);
  int ClearLines(const STarget& record, const vec3& aim) const;
  void SetBlockersTransparent(bool transparent);
  void DeleteSelf();

  std::vector<int> m_SimpleObjects;
  std::vector<STarget> m_Near;
  std::vector<STarget> m_Far;
  std::vector<ModelObject*> m_Blockers;
  int m_Processed = 0;
  vec3 m_Centre;
  vec3 m_BoxMin;
  vec3 m_BoxMax;
  float m_Damage = 0.0f;
  float m_Radius = 0.0f;
  float m_Impulse = 0.0f;
  float m_PhysicsStrength = 0.0f;
  std::vector<vec3> m_Origins;
  std::vector<IControlObject*> m_OriginBlockers;
  std::vector<SHit> m_Hits;
  bool m_Created = false;
};

class ExplosionDamagerBlast : public ExplosionDamager, public IActorBlast {
 public:
  static constexpr int kClassId = 0x2009D;
  static constexpr int kDamageTypeBlast = 3;
  static CRTTIGameScript<ExplosionDamagerBlast> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Explode(GameObject* weapon, float damage, float radius, float physicsRatio, const vec3& position,
               float originHeight, float originRadius, int damageType, IGSObject* instigator,
               bool keepWeaponOut) override;
  void DamageTarget(float damage, const vec3& direction, const vec3& impulse, IControlObject* target,
                    float physicsStrength, const vec3& centre) override;
  void FilterTargets(std::vector<ControlObject*>& list) override;
  void OnGuardedObjectDestroy(IGSObject* object) override;

  GameObject* GetWeapon() const { return m_Weapon; }
  IGSObject* GetInstigator() const { return m_Instigator; }
  int GetDamageType() const { return m_DamageType; }

 private:
  GameObject* m_Weapon = nullptr;
  IGSObject* m_Instigator = nullptr;
  int m_DamageType = kDamageTypeBlast;
  bool m_KeepWeaponOut = false;
};
