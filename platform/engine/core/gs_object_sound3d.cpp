// Sounds an object starts at a place in the world rather than on itself.

#include "platform/engine/core/gs_object.h"
#include "platform/engine/media/sound_layer.h"

int IGSObject::PlaySound3D(const char* name, const vec3& position, float range, float volume, float value,
                           float pitch, int flags) {
  (void)value;
  engine::sound::Start start;
  start.kind = engine::sound::StartKind::k3D;
  start.objectId = GetID();
  start.name = name ? name : "";
  start.volume = volume;
  start.pitch = pitch;
  start.range = range;
  start.offset = {position.x, position.y, position.z};
  start.flags = flags;
  return engine::Sound().Play(start);
}
