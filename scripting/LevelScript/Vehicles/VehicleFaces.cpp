/*
 * Defines the static type descriptors of the script-facing interfaces, each built from its class
 * name; pointer fields registered elsewhere name them as their target type.
 */
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

#include "games/GameEngine/ClassRegistration.h"

CRTTIInterface IWaypoint::s_RTTI("IWaypoint");
CRTTIInterface IRailTrolley::s_RTTI("IRailTrolley");
CRTTIInterface IGetInOutVehicle::s_RTTI("IGetInOutVehicle");
CRTTIInterface IJeep::s_RTTI("IJeep");
CRTTIInterface IAdvancedAimingController::s_RTTI("IAdvancedAimingController");
CRTTIInterface IWeaponHolderMount::s_RTTI("IWeaponHolderMount");
CRTTIInterface INewAIHuman::s_RTTI("INewAIHuman");
