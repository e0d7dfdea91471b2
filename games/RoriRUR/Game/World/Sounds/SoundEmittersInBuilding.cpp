/*
 * Both emitters share one gate: the global ListenerInBuilding, their own disabled state, the
 * daylight window and the listener's distance. The random emitter lives on a chain of scheduled
 * calls, where ScheduleNextSound books the first call and MakeNoisySound plays at most one sound
 * and then books its successor. The simple emitter puts IsSilenced in front of the base class's
 * Check and stops playback while that test holds.
 */
#include "games/RoriRUR/Game/World/Sounds/SoundEmittersInBuilding.h"

#include <cstdio>

#include "games/RoriRUR/Game/Sound/SoundSystem.h"

uint8_t ListenerInBuilding = 0;

CRTTIGameScript<SoundEmitterRandomInBuilding> SoundEmitterRandomInBuilding::s_RTTI(
    "SoundEmitterRandomInBuilding", SoundEmitterRandomInBuilding::kClassId, &NoRTTIFields,
    &SoundEmitterRandom::s_RTTI);
CRTTIGameScript<SoundEmitterSimpleInBuilding> SoundEmitterSimpleInBuilding::s_RTTI(
    "SoundEmitterSimpleInBuilding", SoundEmitterSimpleInBuilding::kClassId, &NoRTTIFields,
    &SoundEmitterSimple::s_RTTI);

const CRTTIVoidMethod g_SoundEmitterInBuildingMakeNoisyMethod(
    &SoundEmitterRandomInBuilding::s_RTTI, "MakeNoisySound",
    &ScriptMethod<SoundEmitterRandomInBuilding, &SoundEmitterRandomInBuilding::MakeNoisySound>);

void SoundEmitterRandomInBuilding::ScheduleNextSound() {
  DisableCallMethods();
  CallMethodIn(&g_SoundEmitterInBuildingMakeNoisyMethod, GetRandomDelay());
}

// The next call cuts a sound still playing, so a short interval keeps the
// sounds short; the call goes on rescheduling itself whether or not the
// listener is inside.
void SoundEmitterRandomInBuilding::MakeNoisySound() {
  if (m_CurrentSound > 0 && IsWavePlaying(m_CurrentSound)) {
    StopSound(m_CurrentSound, 0.0f);
    m_CurrentSound = 0;
  }
  if (ListenerInBuilding && !m_Disabled && IsDayLightInWindow()) {
    qrv::string name;
    PickRandomSound(name);
    if (!name.empty()) {
      UpdateListenerDistance();
      // A listener exactly at m_MaxDistance gets no sound. The distance is refreshed just before
      // this test, and only once there is a name to play.
      if (m_MaxDistance > m_ListenerDistance) {
        PlaySound(name, m_CurrentSound);
        ++m_Played;
      }
    }
  }
  const float delay = GetRandomDelay();
  // One random delay gives both bounds: a delay of 4 passes 4 and 8.
  CallMethodInMinMax(&g_SoundEmitterInBuildingMakeNoisyMethod, delay, 2.0f * delay);
}

void SoundEmitterRandomInBuilding::DescribeState(std::string& out) {
  SoundEmitterRandom::DescribeState(out);
  char text[48];
  std::snprintf(text, sizeof text, " inside=%d playing=%d played=%d", ListenerInBuilding ? 1 : 0,
                IsSoundPlaying() ? 1 : 0, m_Played);
  out += text;
}

bool SoundEmitterSimpleInBuilding::IsSilenced() {
  UpdateListenerDistance();
  // The range is widened in step with the check period: a maximum distance of 50 and a period of
  // 0.5 give silence beyond 50 + 300 = 350.
  return m_Disabled || IsLevelSoundMuted() || !ListenerInBuilding ||
         m_ListenerDistance > m_MaxDistance + 600.0f * m_CheckPeriod || !IsDayLightInWindow();
}

void SoundEmitterSimpleInBuilding::Check() {
  if (IsSilenced()) {
    StopPlayback();
    return;
  }
  SoundEmitterSimple::Check();
}

void SoundEmitterSimpleInBuilding::DescribeState(std::string& out) {
  SoundEmitterSimple::DescribeState(out);
  char text[32];
  std::snprintf(text, sizeof text, " inside=%d playing=%d", ListenerInBuilding ? 1 : 0, IsSoundPlaying() ? 1 : 0);
  out += text;
}
