#include "games/RoriRUR/Game/Object/LevelScript.h"

CRTTIInterface iact_EnableDisable::s_RTTI("iact_EnableDisable");
CRTTIInterface iact_StartStop::s_RTTI("iact_StartStop");
CRTTIInterface iact_Invoke::s_RTTI("iact_Invoke");
