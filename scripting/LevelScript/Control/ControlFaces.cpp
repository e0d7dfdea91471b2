/*
 * Defines the one runtime type object for each interface that the header declares with an s_RTTI
 * member; the other interfaces have none.
 */
#include "scripting/LevelScript/Control/ControlFaces.h"

CRTTIInterface IFreezable::s_RTTI("IFreezable");
CRTTIInterface IObjCount::s_RTTI("IObjCount");
CRTTIInterface IAISpawnTemplate::s_RTTI("IAISpawnTemplate");
CRTTIInterface IFireEmitter::s_RTTI("IFireEmitter");
CRTTIInterface INewAI::s_RTTI("INewAI");
CRTTIInterface IAIGroup::s_RTTI("IAIGroup");
CRTTIInterface iactnet_Objective::s_RTTI("iactnet_Objective");
CRTTIInterface ISeatVehicle::s_RTTI("ISeatVehicle");
