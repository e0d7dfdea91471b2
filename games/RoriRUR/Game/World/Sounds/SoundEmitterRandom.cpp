/*
 * Plays one-shot sounds drawn at random from a list made of a folder and file names. The random
 * emitter runs on a timer that renews itself and decides at each firing, by enabled state,
 * daylight and distance, whether to sound. The event emitter instead relies on the base's periodic
 * Check: once its condition holds it disables itself, plays a chain of sounds and may enable
 * itself again after a rest. In both, Init fills the list and must run before anything can be
 * picked, and m_CurrentSound holds the handle of the last sound started.
 */
#include <cstdio>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/World/Sounds/SoundEmitter.h"
#include "scripting/LevelScript/Condition.h"

CRTTIGameScript<SoundEmitterRandom> SoundEmitterRandom::s_RTTI("SoundEmitterRandom", SoundEmitterRandom::kClassId,
                                                               &SoundEmitterRandom::RegisterFields,
                                                               &SoundEmitter::s_RTTI);
CRTTIGameScript<SoundEmitterEvent> SoundEmitterEvent::s_RTTI("SoundEmitterEvent", SoundEmitterEvent::kClassId,
                                                             &SoundEmitterEvent::RegisterFields,
                                                             &SoundEmitter::s_RTTI);

const CRTTIVoidMethod g_SoundEmitterMakeNoisyMethod(
    &SoundEmitterRandom::s_RTTI, "MakeNoisySound",
    &ScriptMethod<SoundEmitterRandom, &SoundEmitterRandom::MakeNoisySound>);
const CRTTIVoidMethod g_SoundEmitterEventEnableMethod(&SoundEmitterEvent::s_RTTI, "Enable",
                                                      &ScriptMethod<SoundEmitterEvent, &SoundEmitterEvent::Enable>);
const CRTTIVoidMethod g_SoundEmitterPlayNextMethod(&SoundEmitterEvent::s_RTTI, "PlayNextSound",
                                                   &ScriptMethod<SoundEmitterEvent, &SoundEmitterEvent::PlayNextSound>);

namespace sound_emitter_random {

constexpr uint32_t kEventControlFlagCleared = 0x100000u;
constexpr const char* kRandomCategory = "f:EDIT;e:EDIT;c:SOUND_EMITTER_RANDOM;";

// A template because the two emitters each declare their own sSoundPath and sSounds; an owner
// needs both members under these names.
template <class Owner>
void RegisterSoundList(RTTIFields<Owner>& fields) {
  fields.template String<qrv::string, &Owner::sSoundPath>(
      "sSoundPath", "f:EDIT;e:EDIT;c:SOUND_EMITTER_RANDOM;d:Path to sounds ended with slash;");
  fields.template String<qrv::string, &Owner::sSounds>(
      "sSounds", "f:EDIT;e:EDIT;c:SOUND_EMITTER_RANDOM;d:Names of sounds separeted with semicolon;");
}

// Which sound the emitter plays comes from the speakers' own stream: a bird
// that calls must never move the race's draws.
int32_t PickIndex(int32_t count) { return SoundRandom().Int(count); }

// An empty list gives an empty name, which the callers take as nothing to play; the test also
// keeps the draw from being asked for one of zero.
void PickFromList(const qrv::vector<qrv::string>& list, qrv::string& name) {
  if (list.empty()) {
    name = qrv::string();
    return;
  }
  name = list[static_cast<size_t>(PickIndex(static_cast<int32_t>(list.size())))];
}

void AppendNonEmpty(const qrv::vector<qrv::string>& list, qrv::vector<qrv::string>& resources) {
  for (const qrv::string& name : list) {
    if (!name.empty()) resources.push_back(name);
  }
}

}  // namespace sound_emitter_random

using sound_emitter_random::AppendNonEmpty;
using sound_emitter_random::kEventControlFlagCleared;
using sound_emitter_random::kRandomCategory;
using sound_emitter_random::PickFromList;
using sound_emitter_random::RegisterSoundList;

// Adds to the list without clearing it, so a caller that rebuilds must clear first. The path is
// joined as it stands and needs its closing slash: "Data/Sounds/" with "a.wav;;b.wav" adds
// "Data/Sounds/a.wav" and "Data/Sounds/b.wav", the empty part being skipped.
void AppendSoundList(qrv::vector<qrv::string>& list, const qrv::string& path, const qrv::string& names) {
  qrv::vector<qrv::string> parts;
  SplitString(parts, names, ";", false, false, false);
  for (const qrv::string& part : parts) {
    if (part.empty()) continue;
    qrv::string full = path;
    full += part;
    list.push_back(full);
  }
}

// ---- SoundEmitterRandom ----

void SoundEmitterRandom::RegisterFields() {
  RTTIFields<SoundEmitterRandom> fields(s_RTTI);
  RegisterSoundList(fields);
  fields.Value<CRTTIFieldFloat>(&SoundEmitterRandom::fMinTimeBetweenSounds, "fMinTimeBetweenSounds", kRandomCategory);
  fields.Value<CRTTIFieldFloat>(&SoundEmitterRandom::fMaxTimeBetweenSounds, "fMaxTimeBetweenSounds", kRandomCategory);
}

void SoundEmitterRandom::Init() {
  AppendSoundList(m_SoundList, sSoundPath, sSounds);
  ScheduleNextSound();
}

// With 5 and 10 seconds as bounds, a draw of 0.4 gives 5 + 5 x 0.4 = 7 seconds.
float SoundEmitterRandom::GetRandomDelay() {
  const float r = SoundRandom().Float(1.0f);
  return fMinTimeBetweenSounds + (fMaxTimeBetweenSounds - fMinTimeBetweenSounds) * r;
}

// Cancelling everything also ends the base's periodic Check, which does nothing for this emitter;
// the timer set here takes over.
void SoundEmitterRandom::ScheduleNextSound() {
  DisableCallMethods();
  CallMethodIn(&g_SoundEmitterMakeNoisyMethod, GetRandomDelay());
}

// Stops the previous sound if it is still heard, so one emitter doesn't overlap itself.
void SoundEmitterRandom::MakeNoisySound() {
  if (m_CurrentSound > 0 && IsWavePlaying(m_CurrentSound)) {
    StopSound(m_CurrentSound, 0.0f);
    m_CurrentSound = 0;
  }
  // Only the sound depends on these tests, not the timer below. That is why the inherited Enable
  // and Disable can do with setting the flag: the next firing simply sees it.
  if (!m_Disabled && IsDayLightInWindow()) {
    qrv::string name;
    PickRandomSound(name);
    // The distance has to be measured here, as no periodic Check does it for this emitter. A
    // listener out of reach costs this turn's sound, and a later firing picks again.
    UpdateListenerDistance();
    if (m_MaxDistance > m_ListenerDistance && !name.empty()) PlaySound(name, m_CurrentSound);
  }
  const float delay = GetRandomDelay();
  // The upper bound gives the scheduler some slack: a delay of 7 seconds may stretch to 14.
  CallMethodInMinMax(&g_SoundEmitterMakeNoisyMethod, delay, 2.0f * delay);
}

void SoundEmitterRandom::PickRandomSound(qrv::string& name) { PickFromList(m_SoundList, name); }

void SoundEmitterRandom::OnUpdateEditorAttributes() {
  if (IsSoundPlaying()) StopSound(m_CurrentSound, 0.0f);
  if (m_Test) {
    // Init appends, so without clearing, each edit would add the names once more.
    m_SoundList.clear();
    Init();
    // When the test has just been switched on, the delay set by Init is replaced by an immediate
    // sound.
    if (!m_PreviousTest) {
      DisableCallMethods();
      CallMethodIn(&g_SoundEmitterMakeNoisyMethod, 0.0f);
    }
  } else {
    DisableCallMethods();
  }
  // The base call comes last because it overwrites m_PreviousTest, which is compared above.
  SoundEmitter::OnUpdateEditorAttributes();
}

void SoundEmitterRandom::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // Listing may come before "Init" ran; the list is the fields' own.
  qrv::vector<qrv::string> list = m_SoundList;
  AppendSoundList(list, sSoundPath, sSounds);
  AppendNonEmpty(list, resources);
}

// The handle is 0 before the first sound and -1 after a muted attempt, so only values above zero
// are looked up.
bool SoundEmitterRandom::IsSoundPlaying() const { return m_CurrentSound > 0 && IsWavePlaying(m_CurrentSound); }

void SoundEmitterRandom::DescribeState(std::string& out) {
  SoundEmitter::DescribeState(out);
  char text[64];
  std::snprintf(text, sizeof text, " sounds=%u daylight=%.2f", static_cast<unsigned>(m_SoundList.size()),
                static_cast<double>(GetDayLightAmount()));
  out += text;
}

// ---- SoundEmitterEvent ----

void SoundEmitterEvent::RegisterFields() {
  RTTIFields<SoundEmitterEvent> fields(s_RTTI);
  RegisterSoundList(fields);
  fields.Value<CRTTIFieldInt>(&SoundEmitterEvent::nSoundsToPlay, "nSoundsToPlay",
                              "f:EDIT;e:EDIT;c:SOUND_EMITTER_RANDOM;d:Number of sounds to play when event occur;");
  fields.Value<CRTTIFieldFloat>(&SoundEmitterEvent::fSoundsRandomDelay, "fSoundsRandomDelay",
                                "f:EDIT;e:EDIT;c:SOUND_EMITTER_RANDOM;d:Time delay between random playing sounds;");
  fields.Pointer<Condition>(&SoundEmitterEvent::cCondition, Condition::s_RTTI, "cCondition",
                            "f:EDIT;c:TRIGGER;d:If condition is true sound emitter will play sounds;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&SoundEmitterEvent::fEventRecoveryTime, "fEventRecoveryTime",
                                "f:EDIT;e:EDIT;c:SOUND_EMITTER;d:After that time emitter will be anbled after event "
                                "occured;");
}

void SoundEmitterEvent::OnCreate() {
  SoundEmitter::OnCreate();
  ClearFlag(kEventControlFlagCleared);
}

void SoundEmitterEvent::OnCreateEditor() {
  SoundEmitter::OnCreateEditor();
  ClearFlag(kEventControlFlagCleared);
}

// Unlike the random emitter's Init this schedules nothing and cancels nothing: the periodic Check
// must go on, since it is what watches the condition.
void SoundEmitterEvent::Init() { AppendSoundList(m_SoundList, sSoundPath, sSounds); }

void SoundEmitterEvent::Check() {
  if (m_Disabled || !cCondition || !cCondition->Evaluate(nullptr) || !IsDayLightInWindow()) return;
  // Disabling keeps later looks from starting a second burst. It has to come before the two calls
  // below, because it cancels both the next sound and the enabling they schedule.
  Disable();
  m_BurstCount = 0;
  PlayNextSound();
  // The rest counts from the start of the burst, and Enable cancels sounds still to come: with
  // three 2 s sounds and a recovery of 3 s, the third isn't played. Exactly -1 leaves the emitter
  // disabled until something else enables it.
  if (fEventRecoveryTime != -1.0f) CallMethodIn(&g_SoundEmitterEventEnableMethod, fEventRecoveryTime);
}

// Each sound schedules the next until the burst is complete. m_Disabled isn't tested, since the
// emitter is disabled during its own burst; an empty name ends the chain early.
void SoundEmitterEvent::PlayNextSound() {
  if (m_BurstCount >= nSoundsToPlay) return;
  qrv::string name;
  PickRandomSound(name);
  if (name.empty()) return;
  const float duration = PlaySound(name, m_CurrentSound);
  // A 2 s sound with a random delay of up to 0.1 s is followed after 2.1 to 2.2 s. While the level
  // is muted the length is 0, so the turns pass quickly but still count.
  CallMethodIn(&g_SoundEmitterPlayNextMethod, SoundRandom().Float(fSoundsRandomDelay) + duration + 0.1f);
  ++m_BurstCount;
}

void SoundEmitterEvent::PickRandomSound(qrv::string& name) { PickFromList(m_SoundList, name); }

// An unfinished burst is cut off, so it can't run into the one the next Check may start; the count
// is reset there, not here.
void SoundEmitterEvent::Enable() {
  m_Disabled = false;
  DisableCallMethod(&g_SoundEmitterEventEnableMethod);
  DisableCallMethod(&g_SoundEmitterPlayNextMethod);
}

// Cancelling the pending enabling means that a Disable from outside during the rest lasts, instead
// of being undone when the recovery time is over.
void SoundEmitterEvent::Disable() {
  m_Disabled = true;
  DisableCallMethod(&g_SoundEmitterEventEnableMethod);
  DisableCallMethod(&g_SoundEmitterPlayNextMethod);
}

void SoundEmitterEvent::OnUpdateEditorAttributes() {
  if (IsSoundPlaying()) StopSound(m_CurrentSound, 0.0f);
  if (m_Test) {
    m_SoundList.clear();
    Init();
    // Switching the test on plays a burst at once without asking the condition; further edits
    // while it stays on only rebuild the list.
    if (!m_PreviousTest) {
      m_BurstCount = 0;
      DisableCallMethods();
      PlayNextSound();
    }
  } else {
    DisableCallMethods();
  }
  SoundEmitter::OnUpdateEditorAttributes();
}

// The condition belongs to the emitter and is released with it.
void SoundEmitterEvent::OnDestroy() {
  Condition::DeleteOwned(cCondition);
  SoundEmitter::OnDestroy();
}

void SoundEmitterEvent::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // Works on a copy, so that listing resources leaves the list the sounds are picked from
  // unchanged.
  qrv::vector<qrv::string> list = m_SoundList;
  AppendSoundList(list, sSoundPath, sSounds);
  AppendNonEmpty(list, resources);
}

bool SoundEmitterEvent::IsSoundPlaying() const { return m_CurrentSound > 0 && IsWavePlaying(m_CurrentSound); }

void SoundEmitterEvent::DescribeState(std::string& out) {
  SoundEmitter::DescribeState(out);
  char text[48];
  // The first number counts sounds already started: "burst=2/3" means that one is still to come.
  std::snprintf(text, sizeof text, " burst=%d/%d", m_BurstCount, nSoundsToPlay);
  out += text;
}
