/*
 * Defines the run-time type entries of the script interfaces; a class names them in RegisterFields
 * to declare that it supports them.
 */
#include "games/RoriRUR/Game/Object/LevelScript.h"

CRTTIInterface iact_EnableDisable::s_RTTI("iact_EnableDisable");
CRTTIInterface iact_StartStop::s_RTTI("iact_StartStop");
CRTTIInterface iact_Invoke::s_RTTI("iact_Invoke");
CRTTIInterface iact_LockUnlock::s_RTTI("iact_LockUnlock");
CRTTIInterface iact_OpenClose::s_RTTI("iact_OpenClose");
CRTTIInterface iact_Freeze::s_RTTI("iact_Freeze");
CRTTIInterface iact_Accomplish::s_RTTI("iact_Accomplish");
