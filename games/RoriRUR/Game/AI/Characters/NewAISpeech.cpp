// What an AI character says: every request to speak a sound event (pain,
// death, an enemy spotted, squad calls...) or a given file goes through
// PlayScream, which weighs the AI's switches, its death, its brain's and
// its squad's pauses and the event's own delay, picks the voice set's file
// and speaks it from the head.
#include <algorithm>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/AIScreamTable.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/TeamScreamManager.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Sound/SoundsGroup.h"
#include "platform/engine/core/rtti.h"

namespace {

constexpr int kSpeechDeathEvent = 2;
constexpr int kSpeechCoughEvent = 14;
constexpr float kSpeechDefaultFade = 800.0f;
constexpr float kSpeechDefaultVolume = 1.0f;
constexpr float kSpeechDefaultLast = 0.5f;
constexpr const char* kSpeechBone = "Bip01 head";

// The events an AI says even with its screams switched off: its own hurt
// and death, a critical hit and a given file.
bool SpeechAllowedWhenSilenced(int event) {
  return event == 0 || event == 1 || event == kSpeechDeathEvent || event == kAIScreamFileEvent || event == 24;
}

// The kind of noise an event makes: the squad's calls for cover are heard
// by none of the senses that other shouts alarm.
int SpeechNoiseKind(int event) { return event == 19 || event == 20 ? 0 : 4; }

}  // namespace

const CRTTIVoidMethod g_NewAICoughStoppedMethod(&NewAI::s_RTTI, "CoughStopped",
                                                &ScriptMethod<NewAI, &NewAI::CoughStopped>);

float NewAI::PlayScream(int event, bool force, const char* file, float fadeStart, float volume, float last) {
  if (!m_AIController.Get() || !m_AIDataActive || !m_AIData) return 0.0f;
  if (event < 0 || event >= kAIScreamEvents) return 0.0f;
  const int side = GetConflictSide();
  const bool neutral =
      side == static_cast<int>(EConflictSide::_NEUTRAL) || side == static_cast<int>(EConflictSide::_NEUTRAL_TOUCHABLE);
  const bool free = bScreamEnabled && (bScreamEnabledWhenNeutral || !neutral);
  if (!free && !SpeechAllowedWhenSilenced(event)) return 0.0f;
  if (IsDead() && event != kSpeechDeathEvent) return 0.0f;
  if (auto* brain = dynamic_cast<AIController*>(m_AIController.Get()); brain && !brain->CanSpeak(event)) return 0.0f;

  const float now = static_cast<float>(GetTime());
  std::string chosen = file ? file : "";
  float noise = 0.0f;
  float delay = 0.0f;
  if (SoundsGroup* group = GetScreamGroup(event)) {
    if (chosen.empty()) chosen = group->GetSound(m_SoundsPath.c_str());
    const float own = m_AIData->EventNoiseRange[event];
    noise = own != -1.0f ? own : group->GetFirstParam();
    delay = group->GetRandomValue();
  }
  const bool due = m_AIData->SpeechEndTime <= now && m_AIData->NextEventTime[event] <= now;
  float duration = 0.0f;
  if (!chosen.empty() && (force || event == kSpeechDeathEvent || due)) {
    // A death cry is never cut short.
    // The model speaks until told to stop; the speech itself ends on time.
    const bool speaking = IModelObject::IsSpeaking() && m_AIData->SpeechEndTime > now;
    if (IModelObject::IsSpeaking() && (!speaking || m_CurrentSpeechEvent != kSpeechDeathEvent)) {
      IModelObject::StopSpeech();
      m_CurrentSpeechEvent = -1;
    }
    if (!speaking || m_CurrentSpeechEvent != kSpeechDeathEvent || event == kSpeechDeathEvent) {
      m_AIData->LastScream = event;
      if (AIController::IsAlarmSpeechEvent(event)) {
        if (auto* brain = dynamic_cast<AIController*>(m_AIController.Get())) brain->NoteAlarmSpeech(now);
      }
      if (g_pTeamScreamManager) g_pTeamScreamManager->SetScreamTime(event, now);
      if (noise > 0.0f) MakeNoise(m_ScreamNoiseFactor * noise, SpeechNoiseKind(event), nullptr);
      duration = GetWaveDuration(chosen.c_str());
      m_AIData->SpeechEndTime = now + duration;
      m_AIData->NextEventTime[event] = m_AIData->SpeechEndTime + delay;
      SSpeechParams params;
      params.subtitle.clear();
      params.first = 1.0f;
      params.second = 1;
      params.speechFile = chosen;
      params.boneName = kSpeechBone;
      params.fadeStartDistance = fadeStart;
      params.volume = volume;
      params.third = 0;
      params.fourth = 0;
      params.fifth = 2;
      params.last = last;
      IModelObject::PlaySpeech(params);
      m_CurrentSpeechEvent = event;
    }
  }
  if (event == kSpeechCoughEvent) {
    m_Coughing = true;
    DisableCallMethod(&g_NewAICoughStoppedMethod);
    CallMethodIn(&g_NewAICoughStoppedMethod, duration);
  }
  return duration;
}

float NewAI::PlaySpeechFileEx(const char* file, float fadeStart, float volume, float last) {
  return PlayScream(kAIScreamFileEvent, true, file, fadeStart, volume, last);
}

float NewAI::PlaySpeechFile(const char* file) {
  return PlaySpeechFileEx(file, kSpeechDefaultFade, kSpeechDefaultVolume, kSpeechDefaultLast);
}

float NewAI::PlayScreamEvent(int event, bool force) {
  return PlayScream(event, force, "", kSpeechDefaultFade, kSpeechDefaultVolume, kSpeechDefaultLast);
}

float NewAI::GetScreamReadyTime(int event) const {
  if (!HasScreamTable() || !GetScreamGroup(event) || !m_AIData) return -1.0f;
  return std::max(m_AIData->NextEventTime[event], m_AIData->SpeechEndTime);
}

void NewAI::DelaySpeechUntil(float time) {
  if (m_AIData) m_AIData->SpeechEndTime = std::max(time, m_AIData->SpeechEndTime);
}

int NewAI::GetLastScreamEvent() const { return m_AIData ? m_AIData->LastScream : -1; }

void NewAI::Say(const qrv::string& path, float fadeStartDistance, float volume, float last) {
  PlaySpeechFileEx(path.c_str(), fadeStartDistance, volume, last);
}
