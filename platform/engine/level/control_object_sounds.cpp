/*
 * Stops the sounds attached to this object's id; an object that is no IGSObject has none.
 */
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/sound_layer.h"

void IControlObject::DetachAllSounds() {
  if (const auto* object = dynamic_cast<const IGSObject*>(this)) engine::Sound().StopAttachedTo(object->GetID());
}
