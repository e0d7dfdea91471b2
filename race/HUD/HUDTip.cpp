#include "race/HUD/HUDTip.h"

CRTTIAbstract<HUDTip> HUDTip::s_RTTI("HUDTip", HUDTip::kClassId, &HUDTip::RegisterFields, &HUDComponent::s_RTTI);
