/*
 * Starts a looped wave and, beside it, a repeating script call timed to the wave's length, which
 * stands for the end of each run. That call counts the run and passes it to the music system, if
 * one is set. Stopping, seeking and the state text all work through the handle that Play stores,
 * where 0 or less means no wave.
 */
#include "games/RoriRUR/Game/World/Ambience/AdaptiveMusic.h"

#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/Sound/SoundSystem.h"

CRTTIGameScript<AdaptiveMusic> AdaptiveMusic::s_RTTI("AdaptiveMusic", AdaptiveMusic::kClassId,
                                                     &AdaptiveMusic::RegisterFields, &GameObject::s_RTTI);

const CRTTIVoidMethod g_AdaptiveMusicEndLoopMethod(&AdaptiveMusic::s_RTTI, "SendEndLoopEvent",
                                                   &ScriptMethod<AdaptiveMusic, &AdaptiveMusic::SendEndLoopEvent>);

void AdaptiveMusic::RegisterFields() {
  RTTIFields<AdaptiveMusic> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&AdaptiveMusic::m_MusicStyle, "m_MusicStyle", "f:EDIT;e:EDIT;c:MUSIC;");
}

void AdaptiveMusic::PlayPiece(float fadeIn) {
  (void)fadeIn;  // the system starts every piece at once
  Play(1.0f);
}

void AdaptiveMusic::Play(float volume) {
  m_WaveHandle = SoundPlayWave2D(m_WaveFile.c_str(), true, 0.0f, volume, 1.0f, 0, kSoundGroup);
  m_StartTime = static_cast<float>(GetTime());
  const float duration = GetWaveDuration(m_WaveHandle);
  // The call from an earlier Play goes first, so that two timers never report loop ends side by
  // side.
  DisableCallMethod(&g_AdaptiveMusicEndLoopMethod);
  // A wave of 8 seconds reports every 8 seconds; one without a known length reports no loop ends.
  if (duration > 0.0f) CallMethodEvery(&g_AdaptiveMusicEndLoopMethod, duration, duration);
}

void AdaptiveMusic::Stop(float fadeTime) {
  // The handle stays set and the loop-end call stays scheduled: ending the reports is left to
  // CancelLoopEvents.
  if (m_WaveHandle > 0) StopSound(m_WaveHandle, fadeTime);
}

void AdaptiveMusic::CancelLoopEvents() { DisableCallMethod(&g_AdaptiveMusicEndLoopMethod); }

bool AdaptiveMusic::IsPlaying() const { return m_WaveHandle > 0 && IsWavePlaying(m_WaveHandle); }

void AdaptiveMusic::SendEndLoopEvent() {
  ++m_LoopEnds;
  if (m_System) m_System->OnPieceLoopEnd();
}

void AdaptiveMusic::SeekTo(float seconds) {
  if (seconds < 0.0f || !IsPlaying()) return;
  const float duration = m_WaveHandle > 0 ? GetWaveDuration(m_WaveHandle) : GetWaveDuration(m_WaveFile.c_str());
  // Whole runs are taken off: 25 seconds into a 10 second wave is 25 - 10 * 2 = 5.
  if (duration > 0.0f) seconds -= duration * std::floor(seconds / duration);
  // The sound system takes the position in milliseconds, so 5 seconds becomes 5000.
  SetPlayingWavePos(m_WaveHandle, static_cast<int64_t>(std::lround(static_cast<double>(seconds) * 1000.0)));
}

void AdaptiveMusic::OnDestroy() {
  if (m_WaveHandle > 0) StopWave(m_WaveHandle);
  // With -1 here, later calls to Stop or SeekTo do nothing.
  m_WaveHandle = -1;
  GameObject::OnDestroy();
}

// The position within the run of the wave now playing, as a listener hears it.
void AdaptiveMusic::DescribeState(std::string& out) {
  double position = 0.0;
  if (IsPlaying()) {
    position = static_cast<double>(GetPlayingWavePos(m_WaveHandle)) / 1000.0;
    const double duration = GetWaveDuration(m_WaveHandle);
    if (duration > 0.0) position -= duration * std::floor(position / duration);
  }
  char text[224];
  std::snprintf(text, sizeof(text), "style=%d playing=%d wave-pos=%.2f loop-ends=%d wave=%s", m_MusicStyle,
                IsPlaying() ? 1 : 0, position, m_LoopEnds, m_WaveFile.empty() ? "none" : m_WaveFile.c_str());
  out += text;
}
