/*
 * Keeps a transition of weather and time of day in two places: the engine's interpolation set does
 * the blend, and the controller works out its own values from the level's clock. Bind has to come
 * first, since StartTransition does nothing without a level and a set. Update then moves the
 * values until the end time has passed. After Load, PostLoad hands the restored state back to the
 * engine.
 */
#include "games/RoriRUR/Game/World/TimeAndWeatherController.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/level/level.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<CTimeAndWeatherController> CTimeAndWeatherController::s_RTTI(
    "CTimeAndWeatherController", CTimeAndWeatherController::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

void CTimeAndWeatherController::OnCreate() {
  // The level writes the controller into its own chunk.
  ClearMarks(SaveMarks::kSaveable);
}

void CTimeAndWeatherController::Bind(ILevel* level, int set) {
  m_Level = level;
  m_InterpolationSet = set;
}

double CTimeAndWeatherController::Now() const { return m_Level ? m_Level->GetLevelTime() : 0.0; }

// The set takes its two inputs as weather first, then the time of day.
void CTimeAndWeatherController::StartEngine(const float from[2], const float to[2], float seconds) {
  // The level is used without a test, so callers must check it first, as StartTransition and
  // PostLoad do.
  m_Level->VI_StartInterpolationSet(m_InterpolationSet, 2, from, to, seconds, 1.0f);
}

void CTimeAndWeatherController::StartTransition(float dayTime, float weather, float seconds) {
  if (!m_Level || !m_InterpolationSet) return;
  if (m_Level->VI_IsInterpolating(m_InterpolationSet)) m_Level->VI_StopInterpolation(m_InterpolationSet);
  // The blend starts from the values of the last Update, so a transition that interrupts another
  // goes on from where that one stood.
  const float from[2] = {m_Weather, m_DayTime};
  const float to[2] = {weather, dayTime};
  StartEngine(from, to, seconds);
  m_TransitionStart = static_cast<float>(Now());
  m_TransitionDuration = seconds;
  m_StartDayTime = m_DayTime;
  m_TargetDayTime = dayTime;
  m_StartWeather = m_Weather;
  m_TargetWeather = weather;
  m_Running = true;
}

void CTimeAndWeatherController::Update() {
  if (!m_Running) return;
  const double t = Now();
  if (t > static_cast<double>(m_TransitionStart) + m_TransitionDuration) {
    m_Running = false;
    // The targets are copied as they are, because a late frame would otherwise push the blend past
    // its end.
    m_DayTime = m_TargetDayTime;
    m_Weather = m_TargetWeather;
    return;
  }
  const float elapsed = static_cast<float>(t - m_TransitionStart);
  // Avoids dividing by a duration near zero. In the usual case, 2 seconds into a change from 10 to
  // 14 over 8 seconds, k is 0.25 and the value is 11.
  const float k = std::fabs(m_TransitionDuration) < 0.001f ? elapsed : elapsed / m_TransitionDuration;
  m_DayTime = m_StartDayTime + (m_TargetDayTime - m_StartDayTime) * k;
  m_Weather = m_StartWeather + (m_TargetWeather - m_StartWeather) * k;
}

void CTimeAndWeatherController::Save(ISGChunk* chunk) const {
  if (!chunk) return;
  // The values carry no names in the chunk, so Load must read them in this same order, with the
  // flag last. The level and the set are not stored and have to come from Bind.
  for (float value : {m_DayTime, m_Weather, m_TransitionStart, m_TransitionDuration, m_StartDayTime,
                      m_TargetDayTime, m_StartWeather, m_TargetWeather}) {
    chunk->WriteFloat(value);
  }
  chunk->WriteBool(m_Running);
}

void CTimeAndWeatherController::Load(ISGChunk* chunk) {
  if (!chunk) return;
  for (float* value : {&m_DayTime, &m_Weather, &m_TransitionStart, &m_TransitionDuration, &m_StartDayTime,
                       &m_TargetDayTime, &m_StartWeather, &m_TargetWeather}) {
    *value = chunk->ReadFloat();
  }
  m_Running = chunk->ReadBool();
}

void CTimeAndWeatherController::PostLoad() {
  if (!m_Level || !m_InterpolationSet) return;
  if (!m_Running) {
    const float zero[2] = {0.0f, 0.0f};
    const float now[2] = {m_Weather, m_DayTime};
    StartEngine(zero, now, 0.0f);
    return;
  }
  // A start of 100, a duration of 30 and a clock at 110 leave 20 seconds. This needs the level's
  // time to be restored before the call.
  const float left = static_cast<float>(static_cast<double>(m_TransitionStart) + m_TransitionDuration - Now());
  // The time ran out already, so the engine is not started; the next Update takes the target
  // values.
  if (left < 0.0f) return;
  const float from[2] = {m_Weather, m_DayTime};
  const float to[2] = {m_TargetWeather, m_TargetDayTime};
  StartEngine(from, to, left);
}

void CTimeAndWeatherController::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof(text), "daytime=%.3f weather=%.3f transition=%s", m_DayTime, m_Weather,
                m_Running ? "running" : "idle");
  out += text;
}
