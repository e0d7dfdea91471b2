/*
 * Defines the class records of the weapon test classes and the default-class answers of the two
 * guns that carry attacks. A record links its class to the parent's record, so the object system
 * can create the class by record and walk up to Weapon, WeaponThrow, WpnParam or TestLevel. The
 * answers that return WpnAttack, WpnLogic and WpnVisual records have their bodies here, which lets
 * the fixture header do without those three includes.
 */
#include "WeaponTestFixture.h"

#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnVisual.h"

namespace rorirur_test {
CRTTIGameScript<WpnTestLevel> WpnTestLevel::s_RTTI("WpnTestLevel", 0x2F5D6, &NoRTTIFields, &TestLevel::s_RTTI,
                                                 ILevel::GetNativeClass());
CRTTIGameScript<WpnTestLogic> WpnTestLogic::s_RTTI("WpnTestLogic", 0x2F5D7, &NoRTTIFields, &WpnParam::s_RTTI);
CRTTIGameScript<WpnTestVisual> WpnTestVisual::s_RTTI("WpnTestVisual", 0x2F5D8, &NoRTTIFields, &WpnParam::s_RTTI);
CRTTIGameScript<WpnTestGun> WpnTestGun::s_RTTI("WpnTestGun", 0x2F5D9, &NoRTTIFields, &Weapon::s_RTTI);
CRTTIGameScript<WpnTestAttackGun> WpnTestAttackGun::s_RTTI("WpnTestAttackGun", 0x2F5DA, &NoRTTIFields,
                                                         &Weapon::s_RTTI);
CRTTI* WpnTestAttackGun::GetDefaultLogicClass() const { return &WpnLogic::s_RTTI; }
CRTTI* WpnTestAttackGun::GetDefaultVisualClass() const { return &WpnVisual::s_RTTI; }
CRTTI* WpnTestAttackGun::GetDefaultAttackClass(int kind, int index) const {
  // Both tests must pass: (1, 1) gives the WpnAttack record, while (0, 2) and (2, 0) give null,
  // meaning no default attack there.
  return (kind == 0 || kind == 1) && (index == 0 || index == 1) ? &WpnAttack::s_RTTI : nullptr;
}
CRTTIGameScript<WpnTestThrowGun> WpnTestThrowGun::s_RTTI("WpnTestThrowGun", 0x2F5DB, &NoRTTIFields,
                                                       &WeaponThrow::s_RTTI);
CRTTI* WpnTestThrowGun::GetDefaultAttackClass(int kind, int index) const {
  return kind == 0 && index == 0 ? &WpnAttackThrow::s_RTTI : nullptr;
}
}  // namespace rorirur_test
