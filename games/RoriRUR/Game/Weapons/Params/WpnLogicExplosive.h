#pragma once
// The handling of a thrown explosive: how long its fuse burns once lit, how
// loud the burning fuse is to the AI and how often it is heard, and the
// attack the explosion is.

#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"

class WpnAttackExplode;

class WpnLogicExplosive : public WpnLogicThrow {
 public:
  static constexpr int kClassId = 0x22408;
  static CRTTIGameScript<WpnLogicExplosive> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  WpnLogicExplosive();

  // The explode attack named by the body, else the module's own of that kind.
  virtual WpnAttackExplode* GetExplodeAttack() const;

  void ReadParams(const parser::function_iterator& statement) override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnLogicExplosive"); }
  void OnCreate() override;
  void OnCreateEditor() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  const std::string& GetExplodeAttackName() const { return m_sAttackExplodeClass; }

  float m_fExplodeTime = 3.0f;
  float m_fFuseFireNoise = 1000.0f;
  int m_iFuseFireNoiseType = 5;
  float m_fFuseFireNoiseUpdateTime = 0.5f;

 private:
  void ResolveExplodeAttack() const;

  std::string m_sAttackExplodeClass;
  // Resolved at creation, or at the first question when the database had
  // not yet read the attack then.
  mutable WpnAttackExplode* m_ExplodeAttack = nullptr;
};
