/*
 * Registers the load and save screens with the script system as children of MenuSaveLoad.
 */
#include "ui/Menus/Story/MenuSaveScreens.h"

#include "games/GameEngine/ClassRegistration.h"

CRTTIGameScript<MenuLoad> MenuLoad::s_RTTI("MenuLoad", MenuLoad::kClassId, &NoRTTIFields, &MenuSaveLoad::s_RTTI);
CRTTIGameScript<MenuSave> MenuSave::s_RTTI("MenuSave", MenuSave::kClassId, &NoRTTIFields, &MenuSaveLoad::s_RTTI);
