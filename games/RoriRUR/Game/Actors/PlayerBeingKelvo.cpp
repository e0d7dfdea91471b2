/*
 * Keeps an invulnerable player's health untouched by turning both forms of damage away before the
 * base class sees them, and adds the invulnerability value to the state text.
 */
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"

#include <cfloat>
#include <cstdio>

CRTTIGameScript<PlayerBeingKelvo> PlayerBeingKelvo::s_RTTI("PlayerBeingKelvo", PlayerBeingKelvo::kClassId,
                                                           &PlayerBeingKelvo::RegisterFields, &PawnArmed::s_RTTI);

void PlayerBeingKelvo::RegisterFields() { s_RTTI.SetFlags(kClassRecordFlag); }

void PlayerBeingKelvo::ApplyDamage(float amount) {
  if (IsInvulnerable()) return;
  PawnArmed::ApplyDamage(amount);
}

float PlayerBeingKelvo::ApplyDamage(float amount, int type, int element, IGSObject* attacker) {
  if (IsInvulnerable()) return 0.0f;
  return PawnArmed::ApplyDamage(amount, type, element, attacker);
}

void PlayerBeingKelvo::DescribeState(std::string& out) {
  PawnArmed::DescribeState(out);
  if (m_Invulnerability == 0.0f) return;
  // FLT_MAX would print 39 digits before the point, more than text can hold, so it is named
  // instead of printed.
  if (m_Invulnerability >= FLT_MAX) {
    out += " invulnerability=max";
    return;
  }
  char text[48];
  std::snprintf(text, sizeof text, " invulnerability=%.1f", m_Invulnerability);
  out += text;
}
