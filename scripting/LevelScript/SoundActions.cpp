/*
 * Plays a sound file as one step of an action chain, attached to the object in cPlace or, without
 * one, as a 2D sound. PlayWave starts the sound and, when a stop is due, queues the run's handle
 * in m_PendingStops together with a scheduled StopSoundWave call, which takes the oldest entry and
 * passes it to StopRun. The waiting form reuses PlayWave but schedules InvokeNext itself, so its
 * chain goes on after the file's length. An audio restart needs two calls in order: the first
 * stores the 2D position, the second resumes from it.
 */
#include "scripting/LevelScript/SoundActions.h"

#include <algorithm>
#include <string>

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"

CRTTIGameScript<act_PlaySound> act_PlaySound::s_RTTI("act_PlaySound", act_PlaySound::kClassId,
                                                     &act_PlaySound::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_PlaySoundWait> act_PlaySoundWait::s_RTTI("act_PlaySoundWait", act_PlaySoundWait::kClassId,
                                                             &NoRTTIFields, &act_PlaySound::s_RTTI);

void act_PlaySound::RegisterFields() {
  RTTIFields<act_PlaySound> fields(s_RTTI);
  fields.Pointer<ControlObject>(&act_PlaySound::cPlace, ControlObject::s_RTTI, "cPlace", "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldBool>(&act_PlaySound::bLooped, "bLooped", "f:EDIT;d:Loop sound;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&act_PlaySound::fPlaceMin, "fPlaceMin", "f:EDIT;");
  fields.Value<CRTTIFieldFloat>(&act_PlaySound::fPlaceVol, "fPlaceVol", "f:EDIT;");
  fields.String<qrv::string, &act_PlaySound::sSoundFile>("sSoundFile", "f:EDIT;e:BROWSE_FILE;p:sound;");
  fields.Value<CRTTIFieldFloat>(&act_PlaySound::fDuration, "fDuration",
                                "f:EDIT;d:Time when stop wave, 0.0 means play all;");
  // The numbers repeat the values of EGameVolumeSource by hand, so the enum and this list must
  // change together.
  fields.EnumValue<EGameVolumeSource>(&act_PlaySound::VolumeSource, "VolumeSource",
                                      "f:EDIT;e:COMBO;d:Type of sound;",
                                      {{0, "EGameVolumeSource::Sound", "Default sound FX"},
                                       {1, "EGameVolumeSource::Music", ""},
                                       {2, "EGameVolumeSource::Speech", "AI speech"},
                                       {3, "EGameVolumeSource::SpeechPlayer", "Player speech"},
                                       {4, "EGameVolumeSource::SoundPlayer", "Sound emitted by player"}});
}

const CRTTIVoidMethod g_PlaySoundStopSoundWaveMethod(&act_PlaySound::s_RTTI, "StopSoundWave",
                                                     &ScriptMethod<act_PlaySound, &act_PlaySound::StopSoundWave>);
const CRTTIVoidMethod g_PlaySoundWaitInvokeNextMethod(&act_PlaySoundWait::s_RTTI, "InvokeNext",
                                                      &ScriptMethod<Action, &Action::InvokeNext>);
const CRTTIVoidMethod g_PlaySoundWaitInvokeActionMethod(
    &act_PlaySoundWait::s_RTTI, "InvokeAction", &ScriptMethod<act_PlaySoundWait, &act_PlaySoundWait::InvokeAction>);

// The file name only: level data name the sound by its path, the engine
// finds sounds by name. A backslash is not a separator here.
void act_PlaySound::OnCreate() {
  Action::OnCreate();
  // A std::string must not be built from a null pointer, hence the fallback to an empty one.
  const std::string file = sSoundFile.c_str() ? sSoundFile.c_str() : "";
  // "amb/wood/wind.wav" becomes "wind.wav", and a name without a slash stays as it is. A name
  // ending in a slash becomes empty, which PlayWave takes as no sound.
  const size_t slash = file.rfind('/');
  if (slash != std::string::npos) sSoundFile = qrv::string(file.substr(slash + 1).c_str());
}

void act_PlaySound::OnAudioPreReinitialize() {
  if (m_2DHandle != 0 && IsWavePlaying(m_2DHandle)) m_SavedWavePos = GetPlayingWavePos(m_2DHandle);
}

void act_PlaySound::OnAudioReinitialize() {
  if (m_SavedWavePos < 0) return;
  // Milliseconds become seconds here: a saved 2500 resumes at 2.5.
  m_2DHandle = SoundPlayWave2D(sSoundFile.c_str(), false, static_cast<float>(m_SavedWavePos) / 1000.0f, 1.0f, 1.0f,
                               static_cast<int>(VolumeSource), kSoundGroup);
  // Back to -1, or the next audio restart would start the sound again from this old position.
  m_SavedWavePos = -1;
}

void act_PlaySound::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (!sSoundFile.empty()) resources.push_back(sSoundFile);
}

void act_PlaySound::PlayWave() {
  if (sSoundFile.empty()) return;
  const int source = static_cast<int>(VolumeSource);
  if (cPlace) {
    // The clamped volume is written back to the field, so it stays changed after this run.
    fPlaceVol = std::clamp(fPlaceVol, 0.0f, kMaxPlaceVolume);
    m_AttachedHandle =
        SoundAttachToObject(cPlace, sSoundFile.c_str(), bLooped, fPlaceVol, fPlaceMin, source, kSoundGroup);
    // With fDuration 0 and a file of 3 seconds the call comes after 3 seconds. StopRun then
    // detaches nothing, because it asks for a positive fDuration; the call merely takes the entry
    // off the queue.
    const float stopIn = fDuration > 0.0f ? fDuration : GetWaveDuration(sSoundFile.c_str());
    if (stopIn > 0.0f) {
      // One entry goes in for each scheduled call; StopSoundWave relies on that pairing to reach
      // the right handle.
      m_PendingStops.push_back({m_AttachedHandle, 0});
      CallMethodIn(&g_PlaySoundStopSoundWaveMethod, stopIn);
    }
    return;
  }
  m_2DHandle = SoundPlaySound2D(this, sSoundFile.c_str(), bLooped, 1.0f, kSoundGroup, source);
  // Unlike the placed sound, a 2D one without a set time gets neither an entry nor a call.
  if (fDuration > 0.0f) {
    m_PendingStops.push_back({0, m_2DHandle});
    CallMethodIn(&g_PlaySoundStopSoundWaveMethod, fDuration);
  }
}

// Every run waits the same time, so stops fall due in the order of the runs.
void act_PlaySound::StopSoundWave() {
  // With no run waiting, the handles of the latest run are used.
  if (m_PendingStops.empty()) {
    StopRun({m_AttachedHandle, m_2DHandle});
    return;
  }
  const SPendingStop run = m_PendingStops.front();
  m_PendingStops.pop_front();
  StopRun(run);
}

// A sound played to its natural end is not detached.
void act_PlaySound::StopRun(const SPendingStop& run) {
  if (run.attached && cPlace && fDuration > 0.0f) cPlace->DetachSound(run.attached);
  // A handle of 0 stands for no sound of that kind; a queued run carries just one of the two.
  if (run.sound2D && IsWavePlaying(run.sound2D)) StopSound(run.sound2D, 0.0f);
}

// The timer starts the sound even without a delay.
void act_PlaySoundWait::InvokeIfConditionMet() {
  if (!IsConditionMet()) {
    // An unmet condition skips both sound and delay, and the rest of the chain goes on at once.
    Action::InvokeNext();
    return;
  }
  CallMethodIn(&g_PlaySoundWaitInvokeActionMethod, fDelay);
}

// The chain waits the file's length whatever the loop and stop time say.
// Without a file nothing plays and the chain ends here.
void act_PlaySoundWait::InvokeAction() {
  if (sSoundFile.empty()) return;
  PlayWave();
  CallMethodIn(&g_PlaySoundWaitInvokeNextMethod, GetWaveDuration(sSoundFile.c_str()));
}
