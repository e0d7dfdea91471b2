#pragma once
// One way a weapon attacks: how often, how far, how the pad rumbles and
// which hit effect it shows, and per kind the numbers of a throw, a melee
// blow or a blast. The components hold values only; the weapon classes
// carry the attacks out.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"

class CForceFeedbackManager;

class WpnAttack : public WpnParam {
 public:
  static constexpr int kClassId = 0x22400;
  static CRTTIGameScript<WpnAttack> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnCreateEditor() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void ReadParams(const parser::function_iterator& statement) override;
  void OnCreated() override { (void)GetHitFX(); }
  qrv::string GetParamGroupName() const override { return qrv::string("WpnAttack"); }
  void DescribeState(std::string& out) override;

  virtual bool IsThrowAttack() const { return false; }
  virtual bool IsMeleeAttack() const { return false; }
  virtual bool IsFireAttack() const { return false; }
  virtual bool IsReservedKindAttack() const { return false; }
  // Looked up by class name: the hit effect classes come with the effects.
  virtual CRTTI* GetHitFXClass() const { return nullptr; }
  virtual int GetMissileCount() const { return 1; }
  virtual float GetSpread() const { return 0.0f; }

  // The named hit effect, else the module's default of the kind's class.
  WpnParam* GetHitFX() const;
  // Seconds until the next attack (infinite for a rate of 0), before the
  // holder's attack-time factor.
  float GetAttackDelay() const;
  // Queues the attack's two motor effects on the pad's rumble.
  void PlayAttackRumble(CForceFeedbackManager* manager) const;

  int m_eNoDelayMode = -1;
  float m_fRate = 10.0f;
  bool m_bBurst = false;
  bool m_bAutomatic = false;
  float m_fRange = 0.0f;
  // Kept as written: the holders that aim with them are not in the game.
  float m_fAccuracy = 0.0f;
  float m_fAccuracySpringTime = 1.0f;
  float m_fAccuracyRecoilChange = 0.0f;
  float m_fVertRecoil = 0.0f;
  float m_fMaxVertRecoil = 0.0f;
  float m_fHorzRecoil = 0.0f;
  float m_fMaxHorzRecoil = 0.0f;
  bool m_bAllowRandomTraces = false;
  float m_fFFSpeedLeft = 0.0f;
  float m_fFFSpeedRight = 0.0f;
  float m_fFFDuration = 0.0f;
  float m_fFFFadeTime = 0.0f;
  float m_fAimDirDev = 0.0f;
  std::string m_sWpnFXHit;

 protected:
  void ResolveHitFX();

  WpnParam* m_HitFX = nullptr;
};

class WpnAttackThrow : public WpnAttack {
 public:
  static constexpr int kClassId = 0x22406;
  static CRTTIGameScript<WpnAttackThrow> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // What leaves the thrower's hand.
  struct ThrowVelocity {
    bool thrown = false;
    vec3 linear;
  };

  WpnAttackThrow() { m_fRange = 2000.0f; }
  void ReadParams(const parser::function_iterator& statement) override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnAttackThrow"); }
  void DescribeState(std::string& out) override;
  bool IsThrowAttack() const override { return true; }
  CRTTI* GetHitFXClass() const override;

  // The momentum of the mass at the throw speed, within the attack's bounds,
  // along the direction lifted by `m_fDirY`, plus the thrower's share.
  // Nothing is thrown for a mass of 0.
  ThrowVelocity ComputeThrow(float mass, const vec3& direction, const vec3& throwerVelocity) const;

  float m_fDamage = 0.0f;
  float m_fPhysicsEffectRatio = 1.0f;
  float m_fSelfDamageCoeff = 0.0f;
  int m_eDamageType = 1;
  float m_fSpeedThreshold = 500.0f;
  float m_fMaxMomentum = 20000.0f;
  float m_fMinMomentum = 0.0f;
  float m_fLinSpeed = 2000.0f;
  vec3 m_vAngVelocity;
  float m_fDirY = 0.25f;
  float m_fOwnerSpeedCoeff = 1.2f;
  float m_fHitNoise = 0.0f;
  int m_eHitNoiseType = 0;
  bool m_TraceSimulation = false;
  float m_TraceSimulationTorpor = 0.25f;
};

class WpnAttackMelee : public WpnAttack {
 public:
  static constexpr int kClassId = 0x22402;
  static CRTTIGameScript<WpnAttackMelee> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  WpnAttackMelee() { m_fRange = 100.0f; }
  void OnCreate() override;
  void ReadParams(const parser::function_iterator& statement) override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnAttackMelee"); }
  void DescribeState(std::string& out) override;
  bool IsMeleeAttack() const override { return true; }
  CRTTI* GetHitFXClass() const override;

  virtual void SetOnlyWantedTarget(bool only) { m_bIsOnlyWantedTarget = only; }
  virtual bool IsOnlyWantedTarget() const { return m_bIsOnlyWantedTarget; }

  // The swing's lines: the trace list named like the component.
  virtual const std::vector<TraceLine>& GetTraces() const { return m_Traces; }
  bool IsSecondFlagSet() const { return m_bSecondFlag; }

  float m_fDamage = 100.0f;
  float m_fPhysicsEffectRatio = 1.0f;
  float m_fDamageToPawn = 100.0f;
  float m_fPhysicsEffectRatioToPawn = 1.0f;
  float m_fSelfDamageCoeff = 0.0f;
  float m_fSpeed = 100.0f;
  float m_fDirY = 0.0f;
  int m_eDamageType = 1;
  float m_fHitNoise = 0.0f;
  int m_eHitNoiseType = 0;
  bool m_bAttackContinuous = false;
  bool m_bIsOnlyWantedTarget = false;
  int m_iHitDir = 0;

 private:
  // Copied by the melee weapon with the continuous flag; no key sets it.
  bool m_bSecondFlag = true;
  std::vector<TraceLine> m_Traces;
};

class WpnAttackExplode : public WpnAttack {
 public:
  static constexpr int kClassId = 0x22401;
  static CRTTIGameScript<WpnAttackExplode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void ReadParams(const parser::function_iterator& statement) override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnAttackExplode"); }
  void DescribeState(std::string& out) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  // The hit effect when it is an explosion effect; a miss is asked again.
  WpnParam* GetExplosionFX() const;

  float m_fDamage = 150.0f;
  float m_fPhysicsEffectRatio = 1.0f;
  float m_fRadius = 900.0f;
  float m_fSpeed = 1000.0f;
  int m_eDamageType = 3;
  float m_fExplosionNoise = 0.0f;
  int m_eExplosionNoiseType = 0;

 private:
  mutable WpnParam* m_ExplosionFX = nullptr;
};
