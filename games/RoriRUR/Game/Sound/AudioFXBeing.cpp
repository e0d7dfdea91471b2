/*
 * Holds a set of echo, reverb, mute and low-pass values and carries it through save games. Values
 * enter through the setters or Load, and the applied flag travels with them to tell whether the
 * set has been sent. Save and Load form a pair: they must handle the same fields in the same
 * order.
 */
#include "games/RoriRUR/Game/Sound/AudioFXBeing.h"

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<AudioFXBeing> AudioFXBeing::s_RTTI("AudioFXBeing", AudioFXBeing::kClassId, nullptr,
                                                   &GameObject::s_RTTI);

void AudioFXBeing::Clear() {
  applied = false;
  mute = 0.0f;
  lopass = 0.0f;
  secondLopass = 0.0f;
  echoEnabled = false;
  echoFeedback = 0.0f;
  echoDelay = 0.0f;
  echoPower = 0.0f;
  reverbEnabled = false;
  reverbPreset = 0;
  reverbPower = 0.0f;
}

void AudioFXBeing::SetDefaultEcho() { SetEcho(true, 0.3f, 0.4f, 0.5f); }

// The setters don't compare with the old value, so setting the same value again also leaves the
// set unapplied.
void AudioFXBeing::SetEnabled(bool flag) {
  enabled = flag;
  applied = false;
}

void AudioFXBeing::SetMute(float value) {
  mute = value;
  applied = false;
}

void AudioFXBeing::SetLopass(float value) {
  lopass = value;
  applied = false;
}

void AudioFXBeing::SetSecondLopass(float value) {
  secondLopass = value;
  applied = false;
}

void AudioFXBeing::SetEcho(bool on, float feedback, float delay, float power) {
  echoEnabled = on;
  echoFeedback = feedback;
  echoDelay = delay;
  echoPower = power;
  applied = false;
}

void AudioFXBeing::SetEchoEnabled(bool flag) {
  echoEnabled = flag;
  applied = false;
}

void AudioFXBeing::SetReverb(bool on, int32_t preset, float power) {
  reverbEnabled = on;
  reverbPreset = preset;
  reverbPower = power;
  applied = false;
}

void AudioFXBeing::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(enabled);
  out->WriteFloat(mute);
  out->WriteFloat(lopass);
  out->WriteBool(echoEnabled);
  out->WriteFloat(echoFeedback);
  out->WriteFloat(echoDelay);
  out->WriteFloat(echoPower);
  out->WriteBool(reverbEnabled);
  // Power goes before preset, the reverse of SetReverb's arguments; Load relies on this order.
  out->WriteFloat(reverbPower);
  out->WriteInt(reverbPreset);
  // The flag is saved too, so a loaded set comes back as applied or unapplied as it was.
  out->WriteBool(applied);
  out->WriteFloat(secondLopass);
}

void AudioFXBeing::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // The check comes before the first read, so a chunk with another id leaves the fields as they
  // were.
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  enabled = in->ReadBool();
  mute = in->ReadFloat();
  lopass = in->ReadFloat();
  echoEnabled = in->ReadBool();
  echoFeedback = in->ReadFloat();
  echoDelay = in->ReadFloat();
  echoPower = in->ReadFloat();
  reverbEnabled = in->ReadBool();
  reverbPower = in->ReadFloat();
  reverbPreset = in->ReadInt();
  applied = in->ReadBool();
  secondLopass = in->ReadFloat();
}
