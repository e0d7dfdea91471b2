// Creation callbacks and the memory report over live objects.

#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"

void IGSObject::RunCreateCallback() {
  if (engine::GameRequests().inEditor) {
    OnCreateEditor();
  } else {
    OnCreate();
  }
}

namespace engine {

size_t CalcObjectsMemoryUsage() {
  size_t bytes = 0;
  for (const IGSObject* object : ObjectManager().GetObjects()) object->CalcMemoryUsage(bytes);
  return bytes;
}

}  // namespace engine
