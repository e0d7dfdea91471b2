/*
 * Keeps the state emitters share and plays the simple emitter's one sound near the listener.
 * Creation schedules a repeated "Check" and one "Init"; for the simple emitter Init settles the
 * repeat mode and then enables or disables. Enable, Disable, loading and an audio restart all end
 * in Check, which compares the listener's distance with the emitter's reach and starts, keeps or
 * stops the sound. m_SoundHandle ties this together: zero means nothing is held, so the next Check
 * in reach starts anew. Pauses, loop ends and distance fading run as scheduled calls that must be
 * cancelled along with the sound.
 */
#include "games/RoriRUR/Game/World/Sounds/SoundEmitter.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<SoundEmitter> SoundEmitter::s_RTTI("SoundEmitter", SoundEmitter::kClassId,
                                                   &SoundEmitter::RegisterFields, &EditorRenderableObject::s_RTTI);
CRTTIGameScript<SoundEmitterSimple> SoundEmitterSimple::s_RTTI("SoundEmitterSimple", SoundEmitterSimple::kClassId,
                                                               &SoundEmitterSimple::RegisterFields,
                                                               &SoundEmitter::s_RTTI);

namespace sound_emitter {

constexpr uint32_t kControlFlagsCleared = 0x1u | 0x20u;
constexpr uint32_t kControlFlagSet = 0x4u;

// Gives the emitters' checkboxes one shared compression setup, so a new flag should be registered
// through here as well.
template <class Owner>
void CompressedFlag(RTTIFields<Owner>& fields, bool Owner::*member, const char* name, const char* descriptor) {
  fields.template Value<CRTTIFieldBool>(member, name, descriptor).template Compress<bool>(4, false, true, 2, "bool");
}

// The game's in-editor state, read once.
bool InEditor() {
  // The first call decides for the rest of the run: made while g_pGame is still null, it would
  // settle on false.
  static const bool inEditor = g_pGame && g_pGame->IsGameInEditor();
  return inEditor;
}

}  // namespace sound_emitter

using sound_emitter::CompressedFlag;
using sound_emitter::kControlFlagsCleared;
using sound_emitter::kControlFlagSet;

// Scheduled calls are identified by the address of these objects: the same one has to be given to
// schedule a call and to cancel it.
const CRTTIVoidMethod g_SoundEmitterInitMethod(&SoundEmitter::s_RTTI, "Init",
                                               &ScriptMethod<SoundEmitter, &SoundEmitter::Init>);
const CRTTIVoidMethod g_SoundEmitterCheckMethod(&SoundEmitter::s_RTTI, "Check",
                                                &ScriptMethod<SoundEmitter, &SoundEmitter::Check>);
// The end of the loops runs Disable, so the emitter is left disabled, not merely silent, until
// something enables it again.
const CRTTIVoidMethod g_SoundEmitterLoopEndMethod(&SoundEmitterSimple::s_RTTI, "LoopEnd",
                                                  &ScriptMethod<SoundEmitterSimple, &SoundEmitterSimple::Disable>);
const CRTTIVoidMethod g_SoundEmitterPlayDelayedMethod(
    &SoundEmitterSimple::s_RTTI, "PlayDelayedSound",
    &ScriptMethod<SoundEmitterSimple, &SoundEmitterSimple::PlayDelayedSound>);
const CRTTIVoidMethod g_SoundEmitterUpdateVolumeMethod(
    &SoundEmitterSimple::s_RTTI, "UpdateVolumeFromDistance",
    &ScriptMethod<SoundEmitterSimple, &SoundEmitterSimple::UpdateVolumeFromDistance>);

void SoundEmitter::RegisterFields() {
  RTTIFields<SoundEmitter> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Value<CRTTIFieldFloat>(&SoundEmitter::fVolume, "fVolume", "f:EDIT;e:EDIT;c:SOUND_EMITTER;d:Volume of sound;");
  fields.Value<CRTTIFieldFloat>(&SoundEmitter::fMinDistance, "fMinDistance",
                                "f:EDIT;e:EDIT;c:SOUND_EMITTER;d:Distance where sound will start fading out;");
  CompressedFlag(fields, &SoundEmitter::m_DisabledOnStart, "m_DisabledOnStart",
       "f:EDIT;e:CHECKBOX;c:SOUND_EMITTER;d:Should this emitter be disabled on game start;");
  CompressedFlag(fields, &SoundEmitter::m_Test, "m_Test", "f:EDIT;e:CHECKBOX|SHOW_DESCRIPTION;c:TEST;d:Test;");
  fields.Value<CRTTIFieldFloat>(&SoundEmitter::m_DayLightMin, "m_DayLightMin",
                                "f:EDIT;e:EDIT;c:SOUND_EMITTER;d:Least daylight the emitter sounds in;");
  fields.Value<CRTTIFieldFloat>(&SoundEmitter::m_DayLightMax, "m_DayLightMax",
                                "f:EDIT;e:EDIT;c:SOUND_EMITTER;d:Most daylight the emitter sounds in;");
}

SoundEmitter::SoundEmitter() { editorMeshName = qrv::string("soundemitter.msh"); }

void SoundEmitter::OnCreate() {
  EditorRenderableObject::OnCreate();
  // The clamp comes before the distance, which is multiplied by the volume: 16 x 200 x 1.0 gives
  // 3200, while an unclamped volume of 2 would double it.
  fVolume = std::clamp(fVolume, 0.0f, 1.0f);
  m_MaxDistance = DefaultMaxDistance();
  m_Level = GetLevel();
  ClearFlag(kControlFlagsCleared);
  SetFlag(kControlFlagSet);
  ChangePhysicsType(0);
  SetMarks(SaveMarks::kSaveable);
  // This has to precede the "Init" call below, since it cancels everything scheduled on the
  // object.
  ScheduleCheck();
  CallMethodIn(&g_SoundEmitterInitMethod, 0.0f);
  // Disable is virtual, so a derived emitter also cancels its own calls here.
  if (m_DisabledOnStart) Disable();
}

void SoundEmitter::OnCreateEditor() {
  EditorRenderableObject::OnCreateEditor();
  m_MaxDistance = DefaultMaxDistance();
  m_Level = GetLevel();
  ClearFlag(kControlFlagsCleared);
  SetFlag(kControlFlagSet);
  ChangePhysicsType(0);
}

void SoundEmitter::OnUpdateEditorAttributes() {
  fVolume = std::clamp(fVolume, 0.0f, 1.0f);
  EditorRenderableObject::OnUpdateEditorAttributes();
  // Subclasses that compare m_Test with m_PreviousTest must do so before calling this method,
  // because from here on both are equal.
  m_PreviousTest = m_Test;
  m_MaxDistance = DefaultMaxDistance();
}

void SoundEmitter::ScheduleCheck() {
  DisableCallMethods();
  // The repeated look starts one of its own periods in, so the first look
  // of all is the one after a period, after "Init" has run.
  CallMethodEveryMinMax(&g_SoundEmitterCheckMethod, m_CheckPeriod, 3.0f * m_CheckPeriod, 2.0f * m_CheckPeriod);
  CallMethodIn(&g_SoundEmitterCheckMethod, m_CheckPeriod);
}

// Without a level the answer is yes. The window doesn't wrap round: a minimum of 0.8 with a
// maximum of 0.2 lets no daylight through.
bool SoundEmitter::IsDayLightInWindow() const {
  if (!m_Level) return true;
  const float daylight = GetDayLightAmount();
  return daylight >= m_DayLightMin && daylight <= m_DayLightMax;
}

// Each early return without a level, or in the editor without the test flag, keeps the last
// distance. Before any measurement that is kFarAway, which is out of reach for an emitter with
// ordinary distances.
void SoundEmitter::UpdateListenerDistance() {
  if (!m_Level) return;
  vec3 listener;
  auto* level = dynamic_cast<Level*>(m_Level);
  if (sound_emitter::InEditor()) {
    // In the editor only an emitter under test listens, from the editor's view.
    if (!m_Test) return;
    if (level) listener = level->GetViewPosition();
  } else if (level) {
    listener = level->GetSoundListenerPosition();
  }
  // A listener exactly at the origin counts as having no position. The fixed 100 lies within the
  // default minimum distance of 200, so such an emitter is treated as near.
  if (listener.x == 0.0f && listener.y == 0.0f && listener.z == 0.0f) {
    m_ListenerDistance = 100.0f;
    return;
  }
  m_ListenerDistance = (GetWorldPosition() - listener).Length();
}

bool SoundEmitter::IsLevelSoundMuted() const { return m_Level && m_Level->IsSoundMuted(); }

// The handle is set to -1 before the mute test, so callers that test for a handle above zero see
// nothing playing. The sound is started with neutral values and gets the emitter's own distance
// and volume right after, by its handle. The returned length lets a caller time its next sound.
float SoundEmitter::PlaySound(const qrv::string& name, int& handle) {
  handle = -1;
  if (IsLevelSoundMuted()) return 0.0f;
  handle = SoundPlay3D(this, name.c_str(), false, 1.0f, -1.0f, kSoundGroup);
  SetSoundMinDistance(handle, fMinDistance);
  SoundSetVolume(kSoundGroup, handle, fVolume);
  return GetSoundDuration(name.c_str());
}

void SoundEmitter::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof text, "%s %s listener=%.0f max=%.0f", m_Disabled ? "disabled" : "enabled",
                IsSoundPlaying() ? "playing" : "silent", static_cast<double>(m_ListenerDistance),
                static_cast<double>(m_MaxDistance));
  out += text;
}

void SoundEmitter::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ControlObject::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_Disabled);
}

// The flag is kept aside rather than applied, because enabling may start a sound; PostLoad acts on
// it later. A chunk with another ID leaves m_LoadedDisabled as it was, false by default, and
// PostLoad then enables.
void SoundEmitter::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  m_LoadedDisabled = chunk.GetChunk()->ReadBool();
}

// Goes through the virtual calls instead of setting m_Disabled, so that derived emitters also
// start, stop or cancel what belongs to the state.
void SoundEmitter::PostLoad() {
  if (m_LoadedDisabled) {
    Disable();
  } else {
    Enable();
  }
}

// ---- SoundEmitterSimple ----

void SoundEmitterSimple::RegisterFields() {
  RTTIFields<SoundEmitterSimple> fields(s_RTTI);
  fields.String<qrv::string, &SoundEmitterSimple::sSoundName>(
      "sSoundName", "f:EDIT;e:EDIT|BROWSE_FILE;p:sound;c:SOUND_EMITTER_SIMPLE;d:Name of sound to play;");
  fields.Value<CRTTIFieldInt>(&SoundEmitterSimple::nLoopCount, "nLoopCount",
                              "f:EDIT;e:EDIT;c:SOUND_EMITTER_SIMPLE;d:How many times sound should play, -1 means "
                              "forever;");
  fields.Value<CRTTIFieldFloat>(&SoundEmitterSimple::fRepeatDelayMin, "fRepeatDelayMin",
                                "f:EDIT;e:EDIT;c:SOUND_EMITTER_SIMPLE;d:Minimal sound replay delay;");
  fields.Value<CRTTIFieldFloat>(&SoundEmitterSimple::fRepeatDelayMax, "fRepeatDelayMax",
                                "f:EDIT;e:EDIT;c:SOUND_EMITTER_SIMPLE;d:Maximal sound replay delay;");
  fields.Value<CRTTIFieldFloat>(&SoundEmitterSimple::fFadeOutDistance, "fFadeOutDistance",
                                "f:EDIT;e:EDIT;c:SOUND_EMITTER_SIMPLE;d:Fade out distance, WARNING: use only for "
                                "sounds needing different roll off than default;");
  CompressedFlag(fields, &SoundEmitterSimple::bDynamic, "bDynamic",
       "f:EDIT;e:CHECKBOX;c:SOUND_EMITTER_SIMPLE;d:Does sound source change position? (impacts performance);");
}

// It stays silent until "Init" enables it.
SoundEmitterSimple::SoundEmitterSimple() { m_Disabled = true; }

// A fade distance counts only when it is above zero and shorter than the natural reach. With a
// natural reach of 3200, a fade of 1000 turns custom fading on and cuts the reach to 1000, while 0
// or 5000 leaves 3200 and no custom fading.
void SoundEmitterSimple::UpdateFadeAndMaxDistance() {
  const float natural = DefaultMaxDistance();
  m_CustomFade = fFadeOutDistance > 0.0f && fFadeOutDistance < natural;
  m_MaxDistance = m_CustomFade ? fFadeOutDistance : natural;
}

void SoundEmitterSimple::OnCreate() {
  SoundEmitter::OnCreate();
  // Must follow the base call, which clamps the volume used here and resets m_MaxDistance to the
  // natural reach.
  UpdateFadeAndMaxDistance();
  StripFilePath(sSoundName);
}

void SoundEmitterSimple::OnCreateEditor() {
  m_Level = GetLevel();
  // Both modes are settled before Enable, whose Check reads them to choose how to play and how far
  // the sound reaches.
  UpdateRepeatMode();
  UpdateFadeAndMaxDistance();
  if (m_Test) Enable();
}

void SoundEmitterSimple::OnUpdateEditorAttributes() {
  SoundEmitter::OnUpdateEditorAttributes();
  UpdateRepeatMode();
  UpdateFadeAndMaxDistance();
  if (m_Disabled) Disable();
  // Dropping the held sound makes Enable's Check start a new one, with the edited name, volume and
  // distances; a kept handle would go on with the old values.
  DetachCurrentSound();
  if (m_Test) Enable();
}

// The repeat mode comes first, because Enable may start playing at once and Check picks looping or
// repeating by it.
void SoundEmitterSimple::Init() {
  UpdateRepeatMode();
  if (m_DisabledOnStart) {
    Disable();
  } else {
    Enable();
  }
}

void SoundEmitterSimple::DetachCurrentSound() {
  if (m_SoundHandle != 0) {
    if (m_HandleIsWave) {
      StopWave(m_SoundHandle);
    } else {
      DetachSound(m_SoundHandle);
    }
  }
  m_SoundHandle = 0;
}

// Cancels the timers together with the sound. A repeat left pending would start it again while
// disabled or out of reach, and a volume update would work on handle zero. The mode flags are
// tested because these timers are set only in their own mode.
void SoundEmitterSimple::StopPlayback() {
  DetachCurrentSound();
  if (m_RepeatMode) DisableCallMethod(&g_SoundEmitterPlayDelayedMethod);
  if (m_CustomFade) DisableCallMethod(&g_SoundEmitterUpdateVolumeMethod);
}

// The one place that decides between sound and silence. It may be called at any time: a sound is
// started only when no handle is held, so repeated looks don't pile up copies.
void SoundEmitterSimple::Check() {
  UpdateListenerDistance();
  // The reach is widened by 600 per second of check period, so the sound is already running when
  // the listener comes within range. With a period of 1 and a reach of 3200 it stops beyond 3800.
  if (m_Disabled || m_CheckPeriod * 600.0f + m_MaxDistance < m_ListenerDistance) {
    StopPlayback();
    return;
  }
  // Muting starts nothing new but leaves a held sound alone; the first look after unmuting carries
  // on from there.
  if (IsLevelSoundMuted()) return;
  if (m_SoundHandle == 0) {
    if (m_RepeatMode) {
      PlayDelayedSound();
    } else {
      PlayLooped();
    }
    // Twenty updates a second keep the fade smooth, as the looks themselves are a second or more
    // apart.
    if (m_CustomFade) CallMethodEvery(&g_SoundEmitterUpdateVolumeMethod, 0.05f, 0.05f);
  }
  if (m_HandleIsWave) {
    if (!IsWavePlaying(m_SoundHandle)) UnPauseWave(m_SoundHandle);
  } else if (g_pTools && !g_pTools->IsSoundPlaying(m_SoundHandle)) {
    // The qualified name is needed: a plain StartSound would find this class's own overload, turn
    // the handle into a bool and start a second sound.
    IControlObject::StartSound(m_SoundHandle);
  }
}

// Clearing m_HandleIsWave goes with the handle returned here, as DetachCurrentSound and Check
// choose their calls by that flag.
int SoundEmitterSimple::StartSound(bool loop) {
  m_HandleIsWave = false;
  const int handle = bDynamic ? SoundAttachToObject(this, sSoundName.c_str(), loop, fVolume, fMinDistance, 0,
                                                    kSoundGroup)
                              : SoundPlay3D(this, sSoundName.c_str(), loop, fVolume, fMinDistance, kSoundGroup);
  SetSoundMinDistance(handle, fMinDistance);
  return handle;
}

void SoundEmitterSimple::PlayLooped() {
  DetachCurrentSound();
  if (sSoundName.empty()) return;
  m_SoundHandle = StartSound(true);
}

// Schedules itself again each time, so the chain lasts until StopPlayback or Enable cancels it. An
// empty name ends it at once.
void SoundEmitterSimple::PlayDelayedSound() {
  if (sSoundName.empty()) return;
  m_SoundHandle = StartSound(false);
  // The delay counts from the start of the sound, so its length is added to the pause: a 2 s sound
  // with pauses of 3 to 5 s starts again after 5 to 7 s.
  const float delay =
      GetWaveDuration(sSoundName.c_str()) + SoundRandom().FloatInRange(fRepeatDelayMin, fRepeatDelayMax);
  CallMethodIn(&g_SoundEmitterPlayDelayedMethod, delay);
}

// Measures the distance itself, since the one from the last Check would make the fade jump. With a
// minimum of 200, a fade distance of 1000 and the listener at 600, x is 0.5 and the sound plays at
// half of fVolume.
void SoundEmitterSimple::UpdateVolumeFromDistance() {
  UpdateListenerDistance();
  const float x = LinearStep(fMinDistance, fFadeOutDistance, m_ListenerDistance);
  SoundSetVolumeScaled(kSoundGroup, m_SoundHandle, fVolume, 1.0f - x);
}

// Old timers go first, so that a loop end left from an earlier enabling can't cut this one short
// and two repeat chains can't run side by side.
void SoundEmitterSimple::Enable() {
  DisableCallMethod(&g_SoundEmitterLoopEndMethod);
  DisableCallMethod(&g_SoundEmitterPlayDelayedMethod);
  DisableCallMethod(&g_SoundEmitterUpdateVolumeMethod);
  m_Disabled = false;
  Check();
  if (nLoopCount < 0) return;
  // Three loops of a 2.5 s sound end after 7.5 s, counted from enabling even if the listener is
  // still far away. A negative count sets no end, and neither does a product of zero.
  const float seconds = GetWaveDuration(sSoundName.c_str()) * static_cast<float>(nLoopCount);
  if (seconds > 0.0f) CallMethodIn(&g_SoundEmitterLoopEndMethod, seconds);
}

// The flag is set before Check, which then takes its stopping branch.
void SoundEmitterSimple::Disable() {
  m_Disabled = true;
  Check();
  DisableCallMethod(&g_SoundEmitterLoopEndMethod);
}

// The old handle is forgotten without being detached, and Check starts the sound afresh if the
// emitter is enabled and in reach.
void SoundEmitterSimple::OnAudioReinitialize() {
  m_SoundHandle = 0;
  Check();
}

void SoundEmitterSimple::OnRenderVis() { DrawRanges(); }

// Green circles show where fading begins and red ones the reach, three of each at right angles so
// that they outline spheres.
void SoundEmitterSimple::DrawRanges() {
  const vec3 centre = GetWorldPosition();
  const vec3 normals[3] = {vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), vec3(1.0f, 0.0f, 0.0f)};
  for (const vec3& normal : normals) DebugRenderer::DrawCircle(vec4(0.0f, 1.0f, 0.0f, 1.0f), normal, centre, fMinDistance);
  for (const vec3& normal : normals) DebugRenderer::DrawCircle(vec4(1.0f, 0.0f, 0.0f, 1.0f), normal, centre, m_MaxDistance);
}

void SoundEmitterSimple::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (!sSoundName.empty()) resources.push_back(sSoundName);
}

// The sound is dropped before enabling because Enable cancels the repeat and volume timers, and
// Check sets them again only when it starts a sound from handle zero.
void SoundEmitterSimple::PostLoad() {
  DetachCurrentSound();
  if (m_RepeatMode) DisableCallMethod(&g_SoundEmitterPlayDelayedMethod);
  if (m_CustomFade) DisableCallMethod(&g_SoundEmitterUpdateVolumeMethod);
  if (m_LoadedDisabled) {
    Disable();
  } else {
    Enable();
  }
}

bool SoundEmitterSimple::IsSoundPlaying() const {
  return m_SoundHandle > 0 && IsWavePlaying(m_SoundHandle);
}

void SoundEmitterSimple::DescribeState(std::string& out) {
  SoundEmitter::DescribeState(out);
  out += " sound=";
  out += sSoundName.c_str();
}
