/*
 * Defines the run-time type record that ties KelvoGameUILoading to its base GameUILoading.
 */
#include "race/Menus/Loading/KelvoGameUILoading.h"

CRTTIGameScript<KelvoGameUILoading> KelvoGameUILoading::s_RTTI("KelvoGameUILoading", KelvoGameUILoading::kClassId,
                                                               &NoRTTIFields, &GameUILoading::s_RTTI);
