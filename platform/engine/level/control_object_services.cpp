/*
 * Carries out what a control object asks of the engine's shared services: its physics bind, the
 * noises it makes and hears, its sounds and effects, and its line of sight to a target. A noise
 * goes to the log, then to the level, then to the listening objects within range, which
 * SetHearsNoises enters in one map shared by the process. The sound starters all go through one
 * helper that fills the request; the handle it returns is what the stop and query calls take. An
 * object without an IGSObject side is given id 0.
 */
#include "platform/engine/level/control_object.h"

#include <map>
#include <vector>

#include "platform/engine/media/fx_manager.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/noise_log.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"

namespace engine {

CNoiseLog& NoiseLog() {
  static CNoiseLog log;
  return log;
}

// The objects that listen for noises, by id: a noise reaches them in id
// order, whatever order they began to listen in.
std::map<int, IControlObject*>& NoiseHearers() {
  static std::map<int, IControlObject*> hearers;
  return hearers;
}

}  // namespace engine

void IControlObject::SetOdePhysicsBind(std::unique_ptr<IOdePhysicsBind> bind) {
  physics_ = std::move(bind);
  // Null when the new bind is of another class or there is none, so engineBind_ does not keep
  // pointing at the bind that was just replaced.
  engineBind_ = dynamic_cast<CPhysicsBind*>(physics_.get());
  engine::PhysicsWorld().NoteLiveChange();
}

bool IControlObject::TakeMovedByGame() {
  // Reading clears the mark: a second call returns false until the object is marked as moved
  // again.
  const bool moved = movedByGame_;
  movedByGame_ = false;
  return moved;
}

IOdePhysicsBind* IControlObject::OdePhysicsBind() {
  // The bind is made at the first request, so asking has a side effect. Callers that only want to
  // look test HasPhysicsBind first, as TakeGeneratedForce does, to avoid giving a bind to an
  // object that had none.
  if (!physics_) {
    auto bind = std::make_unique<CPhysicsBind>(this);
    engineBind_ = bind.get();
    physics_ = std::move(bind);
    engine::PhysicsWorld().NoteLiveChange();
  }
  return physics_.get();
}

int IControlObject::GetWorkingPhysicsType() const {
  if (physics_ && !physics_->IsEnabled()) return 0;
  // A plant that has come to rest works as no physics until something
  // wakes it: a tree standing still again may turn back into scenery.
  if (physicsType_ == kPhysicsTypePlant && physics_ && physics_->IsAsleep()) return 0;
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
  IGSObject* maker = GetGSObject();
  ILevel* level = maker ? maker->GetLevel() : nullptr;
  if (level) level->OnHearNoise(maker, noise.position, loudness);
  // Without a positive radius the loudness serves as the range: loudness 30 with radius 0 reaches
  // hearers up to 30 units away, while loudness 30 with radius 12 reaches 12.
  DeliverNoise(maker, level, noise.position, loudness, type, radius > 0.0f ? radius : loudness);
}

void IControlObject::DeliverNoise(IGSObject* maker, ILevel* level, const vec3& position, float loudness, int type,
                                  float range) {
  if (range <= 0.0f || engine::NoiseHearers().empty()) return;
  // A hearer may stop listening, or go, while it hears: the list is taken first.
  std::vector<int> ids;
  ids.reserve(engine::NoiseHearers().size());
  for (const auto& [id, hearer] : engine::NoiseHearers()) {
    if (hearer == this) continue;
    const IGSObject* object = hearer->GetGSObject();
    // The levels are compared even when null, so a noise made outside any level reaches only
    // hearers that are in none either.
    if (!object || object->GetLevel() != level) continue;
    const vec3 d = hearer->GetWorldPosition() - position;
    // Squares are compared to spare the root; a hearer exactly at the range still hears.
    if (d.x * d.x + d.y * d.y + d.z * d.z <= range * range) ids.push_back(id);
  }
  for (int id : ids) {
    // The id is looked up again because an earlier hearer's reaction may have taken this one off
    // the map, and its pointer may no longer be good.
    auto found = engine::NoiseHearers().find(id);
    if (found != engine::NoiseHearers().end()) found->second->OnHearNoise(maker, position, loudness, type);
  }
}

void IControlObject::SetHearsNoises(bool hears) {
  if (hears == hearsNoises_) return;
  const IGSObject* self = GetGSObject();
  // Listening needs an id to be entered under, so the request is dropped and hearsNoises_ stays
  // false.
  if (hears && !self) return;
  hearsNoises_ = hears;
  auto& hearers = engine::NoiseHearers();
  if (hears) {
    hearers[self->GetID()] = this;
    return;
  }
  // Searched by pointer and not by id, so an object can still be taken off when GetGSObject no
  // longer gives it one.
  for (auto it = hearers.begin(); it != hearers.end(); ++it) {
    if (it->second == this) {
      hearers.erase(it);
      return;
    }
  }
}

namespace {

// One sound an object starts; the offset is from the object, or the world
// place for a 3D sound.
int PlayControlObjectSound(const IGSObject* self, engine::sound::StartKind kind, const char* name, bool loop,
                           float volume, float range, const vec3& offset, float pitch, int flags) {
  engine::sound::Start start;
  start.kind = kind;
  start.objectId = self ? self->GetID() : 0;
  // A null name becomes an empty one, as the request's name cannot be built from a null pointer.
  start.name = name ? name : "";
  start.loop = loop;
  start.volume = volume;
  start.range = range;
  start.offset = {offset.x, offset.y, offset.z};
  start.pitch = pitch;
  start.flags = flags;
  return engine::Sound().Play(start);
}

}  // namespace

int IControlObject::AttachSound(const char* name, bool flat, float volume, float range, const vec3& offset,
                                float pitch, int flags) {
  const auto kind = flat ? engine::sound::StartKind::k2D : engine::sound::StartKind::kAttached;
  return PlayControlObjectSound(GetGSObject(), kind, name, false, volume, range, offset, pitch, flags);
}

int IControlObject::AttachSoundLooping(const char* name, bool loop, float volume, float range, const vec3& offset,
                                       float pitch, int flags) {
  return PlayControlObjectSound(GetGSObject(), engine::sound::StartKind::kAttached, name, loop, volume, range, offset,
                                pitch, flags);
}

int IControlObject::AttachWave(const char* wave, bool loop, float volume, float range, const vec3& offset,
                               float pitch) {
  return PlayControlObjectSound(GetGSObject(), engine::sound::StartKind::kWaveAttached, wave, loop, volume, range,
                                offset, pitch, 0);
}

int IControlObject::PlaySound3DAt(const char* name, bool loop, float volume, float range, const vec3& offset,
                                  float pitch) {
  // A 3D sound is not attached, so the offset is turned into a world place here, once; it does not
  // follow the object afterwards.
  return PlayControlObjectSound(GetGSObject(), engine::sound::StartKind::k3D, name, loop, volume, range,
                                GetWorldPosition() + offset, pitch, 0);
}

void IControlObject::DeleteAttachedFXes() {
  if (const IGSObject* self = GetGSObject()) engine::FXManager().ReleaseAttachedTo(self->GetID());
}

void IControlObject::DetachSound(int handle) {
  // Handle 0 stands for no sound throughout these calls.
  if (handle != 0) engine::Sound().Stop(handle, 0.0f);
}

// Starts nothing itself: it answers whether the handle is already playing, just as SoundIsPlaying
// does.
bool IControlObject::StartSound(int handle) { return handle != 0 && engine::Sound().IsPlaying(handle); }

bool IControlObject::SoundIsPlaying(int handle) const { return handle != 0 && engine::Sound().IsPlaying(handle); }

float IControlObject::GetSoundDuration(const char* name) const {
  if (!name || !*name) return 0.0f;
  return static_cast<float>(engine::Sound().GetSoundLength(name));
}

bool IControlObject::RaytestToTarget(const IControlObject* target, const vec3& from, const vec3& to, uint32_t mask,
                                     float slack) const {
  IGSObject* self = GetGSObject();
  ILevel* level = self ? self->GetLevel() : nullptr;
  if (!level || mask == 0) return false;
  // The first kind is the level's fixed geometry; any other asks for its
  // objects too.
  const uint32_t flags = kTraceStatic | ((mask & ~1u) != 0 ? kTraceControlObjects : 0u);
  SCollision hit;
  // A copy, because the trace takes the end by reference and the last test reads from it where the
  // ray stopped.
  vec3 end = to;
  if (!level->Raytrace(2, &hit, from, end, flags, this, 0, 0)) return true;
  if (hit.object && target && (hit.object == target || target->IsAncestorOf(hit.object))) return true;
  // A ray that starts inside what this object carries (a gun on its mount)
  // meets that first: it sees no further, but nor is it blocked.
  if (hit.object && IsAncestorOf(hit.object)) return true;
  const vec3 gap = to - end;
  // A hit on something else still counts as reaching when it lies close to the aim: with slack
  // 0.5, a stop 0.3 short gives 0.09 against 0.25 and passes, and one 0.6 short gives 0.36 and
  // fails.
  return Dot(gap, gap) <= slack * slack;
}
