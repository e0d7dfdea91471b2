/*
 * Plays a music file with repeats, an optional time limit and a fade-out, while the game state
 * remembers one Music object as current. StartMusic plays at once if nothing is current; otherwise
 * it queues this object on the current one, and StopAndStartNext starts it when that one ends.
 * OnFrame drives the repeats and the fade, and the timed stop and delayed start go through the
 * method records below. A wave handle of 0 means this object holds no wave. The music level is
 * shared by all Music objects.
 */
#include "games/RoriRUR/Game/World/Sounds/Music.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<Music> Music::s_RTTI("Music", Music::kClassId, &Music::RegisterFields, &GameObject::s_RTTI);

// Calls are scheduled and cancelled by the address of these records, so both sides must name the
// same one.
const CRTTIVoidMethod g_MusicStartMethod(&Music::s_RTTI, "Start", &ScriptMethod<Music, &Music::Start>);
const CRTTIVoidMethod g_MusicStopMethod(&Music::s_RTTI, "Stop", &ScriptMethod<Music, &Music::Stop>);
const CRTTIVoidMethod g_MusicDelayedSGUpdateMethod(&Music::s_RTTI, "DelayedSGUpdate",
                                                   &ScriptMethod<Music, &Music::DelayedSGUpdate>);

namespace music {

constexpr uint32_t kFrameHandlerMask = 0x200000;
float g_MusicLevel = 1.0f;

}  // namespace music

using music::kFrameHandlerMask;

Music* CurrentMusic() { return dynamic_cast<Music*>(BrimelModule::GetCurrentMusic()); }

void SetCurrentMusic(Music* music) { g_BrimelGameState.currentMusic = music; }

float& MusicLevel() { return music::g_MusicLevel; }

void Music::RegisterFields() {
  RTTIFields<Music> fields(s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.String<qrv::string, &Music::sMusic>("sMusic", "f:EDIT;e:EDIT|BROWSE_FILE;p:sound;c:MUSIC;");
  fields.Value<CRTTIFieldInt>(&Music::nLoops, "nLoops", "f:EDIT;e:EDIT;c:MUSIC;");
  fields.Value<CRTTIFieldFloat>(&Music::fDuration, "fDuration", "f:EDIT;e:EDIT;c:MUSIC;");
  fields.Value<CRTTIFieldFloat>(&Music::fFadeOutTime, "fFadeOutTime", "f:EDIT;e:EDIT;c:MUSIC;");
}

qrv::string Music::GetMusicName() const {
  const size_t length = sMusic.size();
  // A name between two ampersands is a text key to translate; any other is used as it is. The
  // length test keeps a lone ampersand from counting as both ends.
  if (length < 2 || sMusic[0] != '&' || sMusic[length - 1] != '&') return sMusic;
  if (!g_pTools) return qrv::string();
  const qrv::wstring text = g_pTools->TranslateText(sMusic.c_str());
  const qrv::string narrow = ToAnsiString(text.c_str());
  // The engine hands an unknown key back as written: there is no file for it.
  return narrow == sMusic ? qrv::string() : narrow;
}

bool Music::IsReplayPlaying() const {
  const auto* replay = dynamic_cast<const IModuleReplayPlayback*>(GetLevel());
  return replay && replay->IsReplayPlayingBack();
}

void Music::StartAfter(float delay) {
  // Removes an earlier pending start, so that only the newest delay counts.
  DisableCallMethod(&g_MusicStartMethod);
  CallMethodIn(&g_MusicStartMethod, delay);
  // Cuts the current music off without a fade, and does not start what was queued on it.
  if (Music* current = CurrentMusic()) current->StopNow();
}

void Music::PlayWave(float startSeconds) {
  const qrv::string name = GetMusicName();
  m_WaveHandle = SoundPlayWave2D(name.c_str(), false, startSeconds, 1.0f, 1.0f, 0, kSoundGroup);
  // Must follow the play call, because SetVolume acts on the handle just stored.
  SetVolume(MusicLevel());
}

void Music::StartMusic(bool force) {
  if (IsReplayPlaying()) return;
  const qrv::string name = GetMusicName();
  Music* current = CurrentMusic();
  if (!force && current && dynamic_cast<BrimelModule*>(GetLevel())) {
    // An unforced start is ignored if the same file is playing, if this object is current, or if
    // it is already next in line.
    if (current->GetMusicName() == name || current == this || current->GetNextMusic() == this) return;
  }
  // With force, the current object may be this one, which is then queued on itself.
  if (current) {
    current->QueueNext(this);
    return;
  }
  if (sMusic.empty()) return;
  if (m_WaveHandle != 0 && IsWavePlaying(m_WaveHandle)) StopWave(m_WaveHandle);
  RegisterFrameHandler(kFrameHandlerMask);
  PlayWave(0.0f);
  SetCurrentMusic(this);
  // A duration that is set wins over the repeats. With none, 3 loops of a 40-second file give 120
  // seconds, and nLoops of 0 or less gives 0, so no stop is scheduled.
  m_PlayTime = fDuration != 0.0f || nLoops <= 0 ? fDuration
                                                 : GetWaveDuration(name.c_str()) * static_cast<float>(nLoops);
  // Counts the repeats after the first play: 3 becomes 2 and 1 becomes 0. A negative number stays
  // negative, which OnFrame takes as endless.
  m_LoopsLeft = nLoops > 0 ? nLoops - 1 : nLoops;
  if (m_PlayTime > 0.0f) CallMethodIn(&g_MusicStopMethod, m_PlayTime);
  m_Fading = false;
}

void Music::ClearCurrent() { SetCurrentMusic(nullptr); }

void Music::QueueNext(Music* next) {
  m_NextMusic = next;
  Stop();
}

void Music::StopMusic() {
  const float fade = m_RequestedFade >= 0.0f ? m_RequestedFade : fFadeOutTime;
  // A requested fade serves for one stop; -1 brings back fFadeOutTime. A requested 0 is a real
  // value and stops at once.
  m_RequestedFade = -1.0f;
  FadeOut(fade);
}

void Music::FadeOut(float time) {
  m_FadeTime = time;
  // Zero must leave here, since OnFrame divides by the fade time.
  if (time == 0.0f) {
    StopAndStartNext();
    return;
  }
  m_Fading = true;
  // The engine reports the wave's volume with the group's in it; the fade
  // runs from the music's own level, which SetVolume scales again.
  m_FadeStartLevel = m_WaveHandle != 0 ? m_CurrentLevel : 0.0f;
  m_FadeStartTime = static_cast<float>(GetTime());
}

void Music::StopAndStartNext() {
  // Stopping comes first because it clears the current music; otherwise the next one would queue
  // itself instead of playing.
  StopNow();
  Music* next = m_NextMusic;
  if (!next) return;
  // Cleared before the start, so that a later stop does not start the same music again.
  m_NextMusic = nullptr;
  next->Start();
}

void Music::StopNow() {
  DisableCallMethod(&g_MusicStopMethod);
  m_Fading = false;
  // Without a wave it returns before ClearCurrent, which does not check whose entry it clears, so
  // another object's entry is left alone.
  if (m_WaveHandle == 0) return;
  StopWave(m_WaveHandle);
  m_WaveHandle = 0;
  ClearCurrent();
}

void Music::SetVolume(float level) {
  // Remembered so that a fade can begin from this level.
  m_CurrentLevel = level;
  SoundSetVolume(kSoundGroup, m_WaveHandle, level);
}

void Music::DelayedSGUpdate() {
  // Only a load that found a wave in the save sets this flag. The music then starts from its
  // beginning, as no position is saved.
  if (!m_RestartAfterLoad) return;
  m_RestartAfterLoad = false;
  RegisterFrameHandler(kFrameHandlerMask);
  PlayWave(0.0f);
}

void Music::Toggle() {
  if (m_WaveHandle == 0) {
    Start();
  } else if (IsWavePlaying(m_WaveHandle)) {
    Stop();
  }
}

float Music::GetMusicVolume() const { return MusicLevel(); }

void Music::CancelPendingStart() { DisableCallMethod(&g_MusicStartMethod); }

void Music::OnDestroy() {
  // Dropped first, so that destroying this object does not start the next one.
  m_NextMusic = nullptr;
  StopAndStartNext();
  // StopNow returns early without a wave, so this object could still be the current one and leave
  // a dangling pointer behind.
  if (CurrentMusic() == this) ClearCurrent();
  GameObject::OnDestroy();
}

void Music::OnFrame() {
  if ((GetLevel() && GetLevel()->IsSoundMuted()) || m_WaveHandle == 0) return;
  // A repeat is a fresh play once the wave has ended; 0 means none are left.
  if (m_LoopsLeft != 0 && !IsWavePlaying(m_WaveHandle)) {
    StopWave(m_WaveHandle);
    PlayWave(0.0f);
    if (m_LoopsLeft > 0) --m_LoopsLeft;
  }
  if (!m_Fading) return;
  const float elapsed = static_cast<float>(GetTime()) - m_FadeStartTime;
  if (m_FadeTime < elapsed) {
    SetVolume(0.0f);
    m_Fading = false;
    StopAndStartNext();
    return;
  }
  // A straight line down to 0: from level 0.8 over 4 seconds, 1 second in gives 0.6.
  SetVolume(m_FadeStartLevel - m_FadeStartLevel / m_FadeTime * elapsed);
}

void Music::OnAudioPreReinitialize() {
  if (CurrentMusic() != this || m_WaveHandle == 0 || !IsWavePlaying(m_WaveHandle)) return;
  m_SavedWavePos = GetPlayingWavePos(m_WaveHandle);
}

void Music::OnAudioReinitialize() {
  if (CurrentMusic() == this) {
    // The saved position is in milliseconds, so 2500 starts at 2.5 seconds. With none saved, the
    // current music starts from the beginning.
    const float start = m_SavedWavePos > 0 ? static_cast<float>(static_cast<double>(m_SavedWavePos) / 1000.0) : 0.0f;
    PlayWave(start);
  }
  m_SavedWavePos = -1;
}

void Music::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  qrv::string name = GetMusicName();
  if (name.empty()) return;
  name += ";type=music";
  resources.push_back(name);
}

void Music::DescribeState(std::string& out) {
  const bool playing = m_WaveHandle != 0 && IsWavePlaying(m_WaveHandle);
  char text[160];
  std::snprintf(text, sizeof text, "%s%s%s%s%s music=%s", playing ? "playing" : "idle", m_Fading ? " fading" : "",
                CurrentMusic() == this ? " current" : "", m_NextMusic ? " next=" : "",
                m_NextMusic ? m_NextMusic->GetName() : "", GetMusicName().c_str());
  out += text;
}

void Music::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteFloat(m_PlayTime);
  out->WriteInt(m_LoopsLeft);
  out->WriteBool(m_Fading);
  out->WriteFloat(m_FadeStartLevel);
  out->WriteFloat(m_FadeStartTime);
  out->WriteFloat(MusicLevel());
  // A handle means nothing in another session, so only whether there was a wave is saved.
  out->WriteBool(m_WaveHandle != 0);
  out->WriteObjectRef(m_NextMusic);
}

void Music::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  // The old stop call and the waves of this object and the current one go first, before the loaded
  // state replaces what refers to them.
  DisableCallMethod(&g_MusicStopMethod);
  if (m_WaveHandle != 0) StopWave(m_WaveHandle);
  m_WaveHandle = 0;
  if (Music* current = CurrentMusic()) {
    if (current->m_WaveHandle != 0) current->StopWave(current->m_WaveHandle);
    current->m_WaveHandle = 0;
  }
  ClearCurrent();
  GameObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_PlayTime = in->ReadFloat();
  m_LoopsLeft = in->ReadInt();
  m_Fading = in->ReadBool();
  m_FadeStartLevel = in->ReadFloat();
  m_FadeStartTime = in->ReadFloat();
  // Shared by all Music objects, so the last one loaded decides it.
  MusicLevel() = in->ReadFloat();
  m_RestartAfterLoad = in->ReadBool();
  m_NextMusic = dynamic_cast<Music*>(in->ReadObjectRef());
  // The wave is started by this call and not here, after Load has read the remaining fields.
  CallMethodIn(&g_MusicDelayedSGUpdateMethod, 0.0f);
}
