/*
 * Defines the runtime type record under which iact_EnableDisable is known.
 */
#include "games/RoriRUR/Game/LevelScript.h"

CRTTIInterface iact_EnableDisable::s_RTTI("iact_EnableDisable");
