// The input requests and sounds of an engine object: requests go to the
// devices by the object's id, sounds to the sound layer.

#include "platform/engine/services/devices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/core/object_manager.h"

using engine::input::RequestKind;

// Forwards an object's input requests to the device layer and its sound calls to the sound layer,
// and stores nothing in the object itself. A request is keyed by the object's id and a request
// kind, so an unregister call must name the same kind as the register call it undoes. The play
// methods fill a start record and return the handle that the later wave and sound calls take.
// Audio reinitialization, at the end, instead works across all objects and all playing sounds.
void IGSObject::RegisterKeyRequest(int priority) {
  engine::Devices().RegisterRequest(GetID(), RequestKind::kKey, priority);
}
void IGSObject::RegisterMouseButtonRequest(int priority) {
  engine::Devices().RegisterRequest(GetID(), RequestKind::kMouseButton, priority);
}
void IGSObject::RegisterMouseAxisRequest(int priority) {
  engine::Devices().RegisterRequest(GetID(), RequestKind::kMouseAxis, priority);
}
void IGSObject::RegisterJoyButtonRequest(int priority) {
  engine::Devices().RegisterRequest(GetID(), RequestKind::kJoyButton, priority);
}
void IGSObject::RegisterJoyAxisRequest(int priority) {
  engine::Devices().RegisterRequest(GetID(), RequestKind::kJoyAxis, priority);
}
void IGSObject::UnregisterKeyRequest() { engine::Devices().UnregisterRequest(GetID(), RequestKind::kKey); }
void IGSObject::UnregisterMouseButtonRequest() {
  engine::Devices().UnregisterRequest(GetID(), RequestKind::kMouseButton);
}
void IGSObject::UnregisterMouseAxisRequest() {
  engine::Devices().UnregisterRequest(GetID(), RequestKind::kMouseAxis);
}
void IGSObject::UnregisterJoyButtonRequest() {
  engine::Devices().UnregisterRequest(GetID(), RequestKind::kJoyButton);
}
void IGSObject::UnregisterJoyAxisRequest() { engine::Devices().UnregisterRequest(GetID(), RequestKind::kJoyAxis); }

namespace {

// What every sound an object starts carries, whatever its kind.
engine::sound::Start ObjectSoundStart(engine::sound::StartKind kind, int objectId, const char* name, bool loop,
                                      float volume, float startOffset, int flags) {
  // Pan and pitch keep the record's defaults here; the caller sets the one it takes as a parameter
  // before playing.
  engine::sound::Start start;
  start.kind = kind;
  start.objectId = objectId;
  // A null name is stored as empty text, so the name is never built from a null pointer.
  start.name = name ? name : "";
  start.loop = loop;
  start.volume = volume;
  start.startOffset = startOffset;
  start.flags = flags;
  return start;
}

}  // namespace

int IGSObject::PlaySound2D(const char* name, bool loop, float volume, float startOffset, float pan, int flags) {
  engine::sound::Start start =
      ObjectSoundStart(engine::sound::StartKind::k2D, GetID(), name, loop, volume, startOffset, flags);
  start.pan = pan;
  return engine::Sound().Play(start);
}

// Start offset comes before volume here, the reverse of PlaySound2D. Both are floats, so swapped
// arguments compile without a word.
int IGSObject::PlayWave2D(const char* wave, bool loop, float startOffset, float volume, float pitch, int flags) {
  engine::sound::Start start =
      ObjectSoundStart(engine::sound::StartKind::kWave2D, GetID(), wave, loop, volume, startOffset, flags);
  start.pitch = pitch;
  return engine::Sound().Play(start);
}

bool IGSObject::IsWavePlaying(int handle) const { return engine::Sound().IsPlaying(handle); }

// Cuts the sound at once, as StopSound does with a fade of zero.
void IGSObject::StopWave(int handle) { engine::Sound().Stop(handle, 0.0f); }

void IGSObject::SetWaveVolume(int handle, float volume) { engine::Sound().SetVolume(handle, volume); }

float IGSObject::GetWaveVolume(int handle) const { return engine::Sound().GetVolume(handle); }

void IGSObject::StopSound(int handle, float fadeSeconds) { engine::Sound().Stop(handle, fadeSeconds); }

// ---- timed calls and wave lengths ----

void IGSObject::CallMethodEveryMinMax(const CRTTIVoidMethod* method, float minPeriod, float maxPeriod,
                                      float firstDelay) {
  // The range becomes one fixed period, its midpoint: 2 and 4 give 3 on each call, with no random
  // draw.
  CallMethodEvery(method, 0.5f * (minPeriod + maxPeriod), firstDelay);
}

void IGSObject::CallMethodInMinMax(const CRTTIVoidMethod* method, float minDelay, float maxDelay) {
  CallMethodIn(method, 0.5f * (minDelay + maxDelay));
}

// Goes from the handle to its start record and measures the sound by name, so the answer is the
// whole length in seconds, not what is left to play. An unknown handle gives zero.
float IGSObject::GetWaveDuration(int handle) const {
  const engine::sound::Start* start = engine::Sound().GetStart(handle);
  if (!start) return 0.0f;
  return static_cast<float>(engine::Sound().GetSoundLength(start->name));
}

float IGSObject::GetWaveDuration(const char* wave) const {
  if (!wave || !*wave) return 0.0f;
  return static_cast<float>(engine::Sound().GetSoundLength(wave));
}

int64_t IGSObject::GetPlayingWavePos(int handle) const {
  if (!engine::Sound().IsKnown(handle)) return 0;
  // Seconds become milliseconds, and the added half makes the cast round to nearest: 1.2346 s
  // gives 1235, not 1234.
  return static_cast<int64_t>(engine::Sound().GetPosition(handle) * 1000.0 + 0.5);
}

int64_t IGSObject::GetPlayingWaveLen(int handle) const {
  const engine::sound::Start* start = engine::Sound().GetStart(handle);
  if (!start) return 0;
  // Rounded like GetPlayingWavePos, so position and length can be compared directly.
  return static_cast<int64_t>(engine::Sound().GetSoundLength(start->name) * 1000.0 + 0.5);
}

void IGSObject::SetPlayingWavePos(int handle, int64_t milliseconds) {
  // Dividing as double keeps the fraction: 1500 becomes 1.5, where integer division would give 1.
  engine::Sound().SetPosition(handle, static_cast<float>(static_cast<double>(milliseconds) / 1000.0));
}

void IGSObject::PauseWave(int handle) { engine::Sound().Pause(handle); }

void IGSObject::UnPauseWave(int handle) { engine::Sound().UnPause(handle); }

void IGSObject::SetSoundFilter(int handle, int type, float first, float second) {
  engine::Sound().SetFilter(handle, engine::sound::Filter{type, first, second});
}

void IGSObject::SetSoundMinDistance(int handle, float distance) { engine::Sound().SetMinDistance(handle, distance); }

namespace engine {

void ReinitializeAudio() {
  // The first hook runs before the stop, while handles still play. The handles are gathered after
  // it, so a sound started in that hook is stopped too.
  for (IGSObject* object : ObjectManager().GetObjects()) object->OnAudioPreReinitialize();
  for (int handle : Sound().GetPlayingHandles()) Sound().Stop(handle, 0.0f);
  // Objects made or deleted by the hooks are looked up again.
  for (IGSObject* object : ObjectManager().GetObjects()) object->OnAudioReinitialize();
}

}  // namespace engine
