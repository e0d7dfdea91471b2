/*
 * Defines the type record of IHorse, which ParamHorseParams registers its targets with.
 */
#include "scripting/LevelScript/SharedFaces.h"

#include "platform/engine/core/rtti.h"

CRTTIInterface IHorse::s_RTTI("IHorse");
