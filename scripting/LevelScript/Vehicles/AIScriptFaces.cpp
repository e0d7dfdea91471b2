/*
 * Defines the static type objects of three script interfaces, each constructed with its class
 * name.
 */
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"

#include "games/GameEngine/ClassRegistration.h"

CRTTIInterface iact_ChangeWaypoint::s_RTTI("iact_ChangeWaypoint");
CRTTIInterface iact_LockOpened::s_RTTI("iact_LockOpened");
CRTTIInterface iact_LookAt::s_RTTI("iact_LookAt");
