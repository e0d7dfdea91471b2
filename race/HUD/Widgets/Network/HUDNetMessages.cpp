/*
 * Registers both components with the script type system as children of HUDComponent; showing the
 * message box goes straight through the base class's ShowComponent.
 */
#include "race/HUD/Widgets/Network/HUDNetMessages.h"

CRTTIGameScript<HUDNetMessages> HUDNetMessages::s_RTTI("HUDNetMessages", HUDNetMessages::kClassId, &NoRTTIFields,
                                                       &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKinectDebug> HUDKinectDebug::s_RTTI("HUDKinectDebug", HUDKinectDebug::kClassId, &NoRTTIFields,
                                                       &HUDComponent::s_RTTI);

void HUDNetMessages::ShowMessages() { ShowComponent(); }
