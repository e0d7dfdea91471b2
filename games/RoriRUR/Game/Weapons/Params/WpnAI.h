#pragma once
// How AI characters use a weapon: melee reach, damage and push, how much of
// the weapon's damage counts in their hands, the pause between single shots
// and the scatter of their shots. The kinds differ only in their defaults.

#include <string>

#include "games/RoriRUR/Game/Weapons/WpnParam.h"

class WpnAI : public WpnParam {
 public:
  static constexpr int kClassId = 0x223FE;
  static CRTTIGameScript<WpnAI> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void ReadParams(const parser::function_iterator& statement) override;
  void DescribeState(std::string& out) override;

  float m_fMeleeAttackRange = 0.0f;
  float m_fMeleeDamage = 0.0f;
  float m_fMeleeSpeed = 0.0f;
  float m_fDamageMult = 0.7f;
  float m_fSingleFireDelay = 1.0f;
  float m_fRandomSingleFireDelay = 1.0f;
  float m_fFiringDeviation = 2.0f;
  bool m_Special = false;
};

class WpnAIRifle : public WpnAI {
 public:
  static constexpr int kClassId = 0x22511;
  static CRTTIGameScript<WpnAIRifle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnAIRifle();
};

// Registered under WpnAI, though it starts from the rifle's defaults.
class WpnAIStationary : public WpnAIRifle {
 public:
  static constexpr int kClassId = 0x2227F;
  static CRTTIGameScript<WpnAIStationary> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnAIStationary();
};
