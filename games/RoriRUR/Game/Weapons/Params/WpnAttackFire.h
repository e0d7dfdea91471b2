#pragma once
// The attacks of firearms: what a shot sends (speed, gravity, mesh, the
// ammunition it takes), the damage by distance, the noises of firing,
// hitting and dying out, how its missiles meet each surface (the missile
// behaviour script) and the effects of the shot.

#include <string>

#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"

class WpnAttackFireFXContainer;
class WpnFXFire;
class WpnFXMissile;

class WpnAttackFire : public WpnAttack {
 public:
  static constexpr int kClassId = 0x22403;
  static constexpr int kSurfaces = 20;
  static CRTTIGameScript<WpnAttackFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // What a missile does on meeting a surface.
  enum EReaction { kRicochet = 0, kPierce = 1, kStop = 2, kFlyOn = 3 };
  struct SurfaceReaction {
    int reaction = kStop;
    float speedChange = 0.9f;
  };

  WpnAttackFire() { m_fRange = 5000.0f; }
  ~WpnAttackFire() override;
  void OnCreate() override;
  void OnCreateEditor() override;
  void OnDestroy() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Setup() override;
  void ReadParams(const parser::function_iterator& statement) override;
  void OnCreated() override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnAttackFire"); }
  void DescribeState(std::string& out) override;
  bool IsFireAttack() const override { return true; }

  virtual CRTTI* GetMissileFXClass() const { return nullptr; }
  virtual CRTTI* GetExplodeAttackClass() const { return nullptr; }
  // Menu ratings, 0 to 100.
  virtual int GetFirePowerInfo(float scale) const;
  virtual int GetRateOfFireInfo(float scale) const;

  // Full damage up to the near range, the minimum from the far one, a
  // straight line between.
  float GetDamageAtDistance(float distance) const;
  float GetMissileSpeed() const { return m_fSpeed; }
  WpnFXFire* GetFireFX() const;
  WpnFXMissile* GetMissileFX() const;
  // A missile with a flight effect of its own is a rocket, not a round: a
  // gun leads it as the slow thing it is.
  bool AsksForSlowMissiles() const { return GetMissileFX() != nullptr; }
  WpnAttackExplode* GetExplodeAttack() const;
  // Reads the behaviour script over the values held; what it leaves out
  // keeps its value.
  void LoadMissileBehaviour();

  const SurfaceReaction& GetSurfaceReaction(int surface) const { return m_Reactions[surface < 0 || surface >= kSurfaces ? 0 : surface]; }
  float GetMinSpeedToStartSpeedRatio() const { return m_fMinSpeedToStartSpeedRatio; }
  const WpnAttackFireFXContainer* GetTrailFX() const { return m_TrailFX; }

  float m_fDamage = 10.0f;
  float m_fMinDamage = 0.0f;
  float m_fPhysicsEffectRatio = 1.0f;
  bool m_bKindle = true;
  int m_eDamageType = 2;
  float m_fShotThruFenceChance = 0.5f;
  float m_fHitNoise = 0.0f;
  int m_eHitNoiseType = 0;
  float m_fFireNoise = 0.0f;
  int m_eFireNoiseType = 0;
  float m_fDeactivateNoise = 0.0f;
  int m_eDeactivateNoiseType = 0;
  float m_fRangeMaxDamage = 1000.0f;
  float m_fRangeMinDamage = 4000.0f;
  float m_fSpeed = 300000.0f;
  float m_fGravityCoeff = 0.0f;
  float m_fOwnerSpeedCoeff = 0.0f;
  std::string m_sWpnAttackExplode;
  std::string m_sMissileMeshFileName = "BulletTrail.msh";
  bool m_bMissileRendering = true;
  std::string m_sFXMissileClass;
  vec3 m_vMissileScale{1.0f, 1.0f, 1.0f};
  int m_iAmmoIdx = -1;
  std::string m_MissileBehavScr;
  // The firing weapon's multiplier of damage and physics effect.
  float m_fDamageScale = 1.0f;

 private:
  void ResolveLinks();
  void ReadBehaviourStatement(const parser::function_iterator& statement);

  SurfaceReaction m_Reactions[kSurfaces];
  float m_fMinSpeedToStartSpeedRatio = 0.0f;
  WpnAttackFireFXContainer* m_TrailFX = nullptr;
  WpnAttackExplode* m_ExplodeAttack = nullptr;
  WpnFXMissile* m_MissileFXNamed = nullptr;
  mutable WpnAttackExplode* m_ExplodeAttackCached = nullptr;
  mutable WpnFXMissile* m_MissileFX = nullptr;
  mutable WpnFXFire* m_FireFX = nullptr;
  mutable bool m_bExplodeAttackLooked = false;
  mutable bool m_bMissileFXLooked = false;
  mutable bool m_bFireFXLooked = false;
};

class WpnAttackRifleFire : public WpnAttackFire {
 public:
  static constexpr int kClassId = 0x22500;
  static CRTTIGameScript<WpnAttackRifleFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnAttackRifleFire();
  CRTTI* GetHitFXClass() const override;
};

class WpnAttackStationaryFire : public WpnAttackRifleFire {
 public:
  static constexpr int kClassId = 0x22292;
  static CRTTIGameScript<WpnAttackStationaryFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnAttackStationaryFire();
  CRTTI* GetHitFXClass() const override;
};

class WpnAttackStationaryFireAlt : public WpnAttackStationaryFire {
 public:
  static constexpr int kClassId = 0x22293;
  static CRTTIGameScript<WpnAttackStationaryFireAlt> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnAttackStationaryFireAlt();
};

class WpnAttackGatlingFire : public WpnAttackFire {
 public:
  static constexpr int kClassId = 0x224FE;
  static CRTTIGameScript<WpnAttackGatlingFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnAttackGatlingFire();
  CRTTI* GetHitFXClass() const override;
};
