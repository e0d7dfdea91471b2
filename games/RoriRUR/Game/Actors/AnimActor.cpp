/*
 * Runs one spoken line and its subtitle at a time, ending the subtitle through a delayed call to
 * StopText. PlaySpeech decides whether the actor may speak, PlayText starts the wave and records
 * its timing, and StopSpeech clears both before another line begins. The frame handler runs
 * UpdateSpeech, which follows the clock or the second wave. Load feeds a saved line back through
 * PlaySpeech with the resume flags set, so the remaining time is used instead of the full length.
 */
#include "games/RoriRUR/Game/Actors/AnimActor.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<AnimActor> AnimActor::s_RTTI("AnimActor", AnimActor::kClassId, &NoRTTIFields, &BrimelActor::s_RTTI);
const CRTTIVoidMethod g_AnimActorStopTextMethod(&AnimActor::s_RTTI, "StopText",
                                                &ScriptMethod<AnimActor, &AnimActor::StopText>);

ISpeechLevelModule* AnimActor::GetSpeechModule() const { return dynamic_cast<ISpeechLevelModule*>(GetLevel()); }

void AnimActor::OnCreate() {
  BrimelActor::OnCreate();
  // An actor created active is not told of that activation: it takes its
  // frame handler at once.
  if (IsActiveOnModule()) OnActivateOnModule();
}

void AnimActor::Die() {
  BrimelActor::Die();
  OnSpeakerDeath();
}

void AnimActor::OnSpeakerDeath() {
  ISpeechLevelModule* module = GetSpeechModule();
  ISpeechDialog* dialog = module ? module->GetCurrentDialog() : nullptr;
  // Only a dialog that counts this actor among its speakers is stopped; other dialogs go on.
  if (dialog && dialog->HasSpeaker(this)) dialog->Stop();
}

// ---- lines ----

void AnimActor::PlayText(const char* text, float start, float ignored, float duration) {
  (void)ignored;
  // Without text no wave is touched. Only the duration is kept, with negatives taken as zero, and
  // PlaySpeech still times StopText by it.
  if (!text || !*text) {
    m_fSpeechDuration = duration > 0.0f ? duration : 0.0f;
    return;
  }
  // This must come before the assignments below, because StopSpeech zeroes the same handles, start
  // and duration.
  StopSpeech();
  m_SpeechName = qrv::string(text);
  m_SpeechHandle = m_bPlaySpeechSound ? PlayWave2D(text, false, 0.0f, 0.0f, 0.0f, 0) : 0;
  // A negative duration asks for the wave's own length, read by name when no handle was obtained.
  if (duration < 0.0f) duration = m_SpeechHandle > 0 ? GetWaveDuration(m_SpeechHandle) : GetWaveDuration(text);
  m_fSpeechDuration = duration;
  m_fSpeechStart = start;
  m_SecondHandle = 0;
}

void AnimActor::PlaySpeech(const char* text, float duration) {
  if (IsDead()) return;
  if (ISpeechLevelModule* module = GetSpeechModule(); module && module->SuppressesSpeech()) return;
  if (m_bResumeSpeech) {
    m_bResumeSpeech = false;
    PlayText(text, m_fSpeechStart, m_fSpeechElapsed, duration);
    // Only the rest of the line is timed: 5 seconds with 2 already elapsed leaves 3. StopSpeech,
    // called inside PlayText, does not clear the elapsed time, and this relies on that.
    CallMethodIn(&g_AnimActorStopTextMethod, m_fSpeechDuration - m_fSpeechElapsed);
    return;
  }
  PlayText(text, Now(), 0.0f, duration);
  CallMethodIn(&g_AnimActorStopTextMethod, m_fSpeechDuration);
}

void AnimActor::UpdateSpeech() {
  if (m_bRestoreStart && m_fSpeechStart != 0.0f) {
    // Moves the start onto the present clock after a load: at time 100 with 2 seconds elapsed it
    // becomes 98.
    m_fSpeechStart = Now() - m_fSpeechElapsed;
    m_bRestoreStart = false;
  }
  float t = Now() - m_fSpeechStart;
  auto* game = dynamic_cast<Game*>(g_pGame);
  if (m_SecondHandle > 0 && !(game && game->IsRecordingRunning())) {
    const int64_t length = GetPlayingWaveLen(m_SecondHandle);
    const int64_t position = GetPlayingWavePos(m_SecondHandle);
    // Scales the wave position to the line's duration: position 3000 of 6000 in a 4 second line
    // gives 2. A zero length counts as the beginning, which also avoids the division.
    t = length != 0 ? static_cast<float>(position) * m_fSpeechDuration / static_cast<float>(length) : 0.0f;
  }
  if (t >= m_fSpeechDuration) m_SecondHandle = 0;
}

void AnimActor::StopSpeech() {
  if (m_SpeechHandle > 0) StopWave(m_SpeechHandle);
  if (m_SecondHandle > 0) StopWave(m_SecondHandle);
  StopText();
  m_fSpeechDuration = 0.0f;
  m_fSpeechStart = 0.0f;
  m_SpeechHandle = 0;
  m_SecondHandle = 0;
}

// ---- subtitles ----

void AnimActor::ShowSubtitleFor(const char* text, float seconds, bool centred) {
  if (IsDead() || !m_bSubtitlesEnabled) return;
  ShowSubtitle(text, centred);
  m_fSubtitleStart = Now();
  m_fSubtitleDuration = seconds;
  CallMethodIn(&g_AnimActorStopTextMethod, seconds);
}

void AnimActor::ShowSubtitle(const char* text, bool centred) {
  if (!m_bSubtitlesEnabled) return;
  m_SubtitleText = qrv::string(text ? text : "");
  m_bSubtitleCentred = centred;
  if (ISpeechLevelModule* module = GetSpeechModule()) module->ShowSubtitle(m_SubtitleText.c_str(), centred);
  m_bSubtitleShown = true;
}

void AnimActor::HideSubtitle() {
  ISpeechLevelModule* module = GetSpeechModule();
  if (module && m_bSubtitleShown) module->HideSubtitle();
  m_bSubtitleShown = false;
}

void AnimActor::StopText() {
  if (m_bSubtitlesEnabled) HideSubtitle();
  m_fSubtitleStart = 0.0f;
  m_fSubtitleDuration = 0.0f;
  m_SubtitleText = qrv::string();
}

// ---- audio restart ----

void AnimActor::OnAudioPreReinitialize() {
  if (m_SpeechHandle != 0 && g_pTools && g_pTools->IsSoundPlaying(m_SpeechHandle)) {
    m_SavedWavePos = GetPlayingWavePos(m_SpeechHandle);
  }
}

void AnimActor::OnAudioReinitialize() {
  if (m_SavedWavePos != -1) {
    // The saved position is divided by 1000 to give the start offset, so 2500 resumes at 2.5.
    // Minus one means that no line was playing.
    m_SpeechHandle = PlayWave2D(m_SpeechName.c_str(), false, static_cast<float>(m_SavedWavePos) / 1000.0f, 0.0f,
                                0.0f, 0);
  }
  m_SavedWavePos = -1;
}

// ---- save ----

void AnimActor::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelActor::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteFloat(m_fSubtitleStart);
  out->WriteFloat(m_fSubtitleDuration);
  out->WriteString(m_SubtitleText.c_str());
  out->WriteBool(m_bSubtitleShown);
  const bool speaking = m_SpeechHandle != 0;
  // This flag tells Load whether the speech fields follow, so both methods must keep the same
  // order and the same early return.
  out->WriteBool(speaking);
  if (!speaking) return;
  out->WriteString(m_SpeechName.c_str());
  out->WriteFloat(m_fSpeechStart);
  out->WriteFloat(Now() - m_fSpeechStart);
  out->WriteInt(m_LineId);
}

void AnimActor::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelActor::Load(&chunk);
  // Clearing comes before the reads, since StopSpeech also wipes the subtitle fields through
  // StopText.
  StopSpeech();
  ISGChunk* in = chunk.GetChunk();
  m_fSubtitleStart = in->ReadFloat();
  m_fSubtitleDuration = in->ReadFloat();
  m_SubtitleText = qrv::string(in->ReadString().c_str());
  m_bSubtitleShown = in->ReadBool();
  if (!in->ReadBool()) return;
  const std::string name = in->ReadString();
  m_fSpeechStart = in->ReadFloat();
  m_fSpeechElapsed = in->ReadFloat();
  m_LineId = in->ReadInt();
  // Both flags must be set before PlaySpeechAuto: the first selects the resume branch in
  // PlaySpeech, the second lets UpdateSpeech correct the start time.
  m_bResumeSpeech = true;
  m_bRestoreStart = true;
  PlaySpeechAuto(name.c_str());
}

void AnimActor::PostLoad() {
  BrimelActor::PostLoad();
  ResetAnimState();
  if (m_bSubtitleShown && !m_SubtitleText.empty()) ShowSubtitle(m_SubtitleText.c_str(), m_bSubtitleCentred);
}
