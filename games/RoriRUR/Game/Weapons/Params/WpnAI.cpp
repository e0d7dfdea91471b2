/*
 * Fills and reports the numbers that govern an AI character's use of a weapon. A component starts
 * from the defaults of its class, then ReadParams overwrites one value for each script statement
 * it recognises, so whatever the script leaves out keeps the class default. DescribeState prints
 * the result as text.
 */
#include "games/RoriRUR/Game/Weapons/Params/WpnAI.h"

#include <cstdio>

#include "scripting/Expressions/Reader.h"

// The values reach the object only through the weapon script.
CRTTIGameScript<WpnAI> WpnAI::s_RTTI("WpnAI", WpnAI::kClassId, &NoRTTIFields, &WpnParam::s_RTTI);
CRTTIGameScript<WpnAIRifle> WpnAIRifle::s_RTTI("WpnAIRifle", WpnAIRifle::kClassId, &NoRTTIFields, &WpnAI::s_RTTI);
// Registered under WpnAI, not under the rifle it derives from.
CRTTIGameScript<WpnAIStationary> WpnAIStationary::s_RTTI("WpnAIStationary", WpnAIStationary::kClassId,
                                                         &NoRTTIFields, &WpnAI::s_RTTI);

namespace {

struct FloatKey {
  const char* key;
  float WpnAI::*member;
};
constexpr FloatKey kFloatKeys[] = {{"MeleeAttackRange", &WpnAI::m_fMeleeAttackRange},
                                   {"MeleeDamage", &WpnAI::m_fMeleeDamage},
                                   {"MeleeSpeed", &WpnAI::m_fMeleeSpeed},
                                   {"DamageMult", &WpnAI::m_fDamageMult},
                                   {"SingleFireDelay", &WpnAI::m_fSingleFireDelay},
                                   {"RandomSingleFireDelay", &WpnAI::m_fRandomSingleFireDelay},
                                   {"FiringDeviation", &WpnAI::m_fFiringDeviation}};

}  // namespace

// Takes one statement per call: the first key that matches stores its first argument and ends the
// search. A statement that matches no key leaves the object as it was, without a report.
void WpnAI::ReadParams(const parser::function_iterator& statement) {
  for (const FloatKey& key : kFloatKeys) {
    if (!statement.is_named(key.key)) continue;
    this->*key.member = statement.param(0).get_float();
    return;
  }
  if (statement.is_named("Special")) m_Special = statement.param(0).get_bool();
}

// The melee part reads range/damage/speed and the delay reads base+random. An untouched WpnAIRifle
// gives "melee=135/75/450 damageMult=0.70 fireDelay=1.00+1.00 deviation=7.0".
void WpnAI::DescribeState(std::string& out) {
  char text[192];
  std::snprintf(text, sizeof(text), "melee=%.0f/%.0f/%.0f damageMult=%.2f fireDelay=%.2f+%.2f deviation=%.1f%s",
                m_fMeleeAttackRange, m_fMeleeDamage, m_fMeleeSpeed, m_fDamageMult, m_fSingleFireDelay,
                m_fRandomSingleFireDelay, m_fFiringDeviation, m_Special ? " special" : "");
  out = text;
}

WpnAIRifle::WpnAIRifle() {
  m_fMeleeAttackRange = 135.0f;
  m_fMeleeDamage = 75.0f;
  m_fMeleeSpeed = 450.0f;
  m_fFiringDeviation = 7.0f;
}

// Runs after the rifle's constructor, so range 135 and speed 450 stay, while damage goes from 75
// to 85 and deviation from 7 to 2.
WpnAIStationary::WpnAIStationary() {
  m_fMeleeDamage = 85.0f;
  m_fDamageMult = 0.9f;
  m_fSingleFireDelay = 0.1f;
  m_fRandomSingleFireDelay = 0.3f;
  m_fFiringDeviation = 2.0f;
}
