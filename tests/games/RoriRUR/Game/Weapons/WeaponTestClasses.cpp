#include "WeaponTestFixture.h"

namespace rorirur_test {
CRTTIGameScript<WpnTestLevel> WpnTestLevel::s_RTTI("WpnTestLevel", 0x2F5D6, &NoRTTIFields, &TestLevel::s_RTTI,
                                                 ILevel::GetNativeClass());
CRTTIGameScript<WpnTestLogic> WpnTestLogic::s_RTTI("WpnTestLogic", 0x2F5D7, &NoRTTIFields, &WpnParam::s_RTTI);
CRTTIGameScript<WpnTestVisual> WpnTestVisual::s_RTTI("WpnTestVisual", 0x2F5D8, &NoRTTIFields, &WpnParam::s_RTTI);
CRTTIGameScript<WpnTestGun> WpnTestGun::s_RTTI("WpnTestGun", 0x2F5D9, &NoRTTIFields, &Weapon::s_RTTI);
}  // namespace rorirur_test
