/*
 * Defines the runtime type records of a settings class without fields and an interface.
 */
#include "games/RoriRUR/Game/Props/PlainRegistrations.h"

CRTTIGameScript<VideoAudioSetings> VideoAudioSetings::s_RTTI("VideoAudioSetings", VideoAudioSetings::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);
CRTTIInterface ICollectable::s_RTTI("ICollectable");
