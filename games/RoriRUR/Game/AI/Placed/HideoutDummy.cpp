/*
 * Gives the dummy its fixed control bits and turns its rendering off once the base model has been
 * created.
 */
#include "games/RoriRUR/Game/AI/Placed/HideoutDummy.h"

CRTTIGameScript<HideoutDummy> HideoutDummy::s_RTTI("HideoutDummy", HideoutDummy::kClassId, &NoRTTIFields,
                                                   &ModelObject::s_RTTI);

void HideoutDummy::OnCreate() {
  ModelObject::OnCreate();
  ClearFlag(kClearedControlFlags);
  SetFlag(kSetControlFlags);
  EnableRendering(false);
}
