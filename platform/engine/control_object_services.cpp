#include "platform/engine/control_object.h"
#include "platform/engine/fx_manager.h"
#include "platform/engine/gs_object.h"
#include "platform/engine/noise_log.h"
#include "platform/engine/physics_bind.h"
#include "platform/engine/sound_layer.h"
#include "platform/engine/tools.h"

namespace engine {

CNoiseLog& NoiseLog() {
  static CNoiseLog log;
  return log;
}

}  // namespace engine

void IControlObject::SetOdePhysicsBind(std::unique_ptr<IOdePhysicsBind> bind) { physics_ = std::move(bind); }

bool IControlObject::TakeMovedByGame() {
  const bool moved = movedByGame_;
  movedByGame_ = false;
  return moved;
}

IOdePhysicsBind* IControlObject::OdePhysicsBind() {
  if (!physics_) physics_ = std::make_unique<CPhysicsBind>(this);
  return physics_.get();
}

int IControlObject::GetWorkingPhysicsType() const {
  if (physics_ && !physics_->IsEnabled()) return 0;
  return physicsType_;
}

void IControlObject::MakeNoise(float loudness, int type, float radius, const vec3* position, IGSObject* source) {
  const IGSObject* self = GetGSObject();
  SNoise noise;
  noise.objectId = self ? self->GetID() : 0;
  noise.sourceId = source ? source->GetID() : 0;
  noise.loudness = loudness;
  noise.type = type;
  noise.radius = radius;
  noise.position = position ? *position : GetWorldPosition();
  noise.time = engine::Tools().GetTime();
  engine::NoiseLog().Add(noise);
}

int IControlObject::AttachSound(const char* name, bool flat, float volume, float range, const vec3& offset,
                                float pitch, int flags) {
  const IGSObject* self = GetGSObject();
  engine::sound::Start start;
  start.kind = flat ? engine::sound::StartKind::k2D : engine::sound::StartKind::kAttached;
  start.objectId = self ? self->GetID() : 0;
  start.name = name ? name : "";
  start.volume = volume;
  start.range = range;
  start.offset = {offset.x, offset.y, offset.z};
  start.pitch = pitch;
  start.flags = flags;
  return engine::Sound().Play(start);
}

int IControlObject::AttachSoundLooping(const char* name, bool loop, float volume, float range, const vec3& offset,
                                       float pitch, int flags) {
  const IGSObject* self = GetGSObject();
  engine::sound::Start start;
  start.kind = engine::sound::StartKind::kAttached;
  start.objectId = self ? self->GetID() : 0;
  start.name = name ? name : "";
  start.loop = loop;
  start.volume = volume;
  start.range = range;
  start.offset = {offset.x, offset.y, offset.z};
  start.pitch = pitch;
  start.flags = flags;
  return engine::Sound().Play(start);
}

int IControlObject::PlaySound3DAt(const char* name, bool loop, float volume, float range, const vec3& offset,
                                  float pitch) {
  const IGSObject* self = GetGSObject();
  const vec3 at = GetWorldPosition() + offset;
  engine::sound::Start start;
  start.kind = engine::sound::StartKind::k3D;
  start.objectId = self ? self->GetID() : 0;
  start.name = name ? name : "";
  start.loop = loop;
  start.volume = volume;
  start.range = range;
  start.offset = {at.x, at.y, at.z};
  start.pitch = pitch;
  return engine::Sound().Play(start);
}

void IControlObject::DeleteAttachedFXes() {
  if (const IGSObject* self = GetGSObject()) engine::FXManager().ReleaseAttachedTo(self->GetID());
}

void IControlObject::DetachSound(int handle) {
  if (handle != 0) engine::Sound().Stop(handle, 0.0f);
}
