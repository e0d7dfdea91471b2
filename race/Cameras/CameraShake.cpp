/*
 * Jitters a camera's pose with shakes, each scaling six random oscillators by a position and a
 * rotation envelope. The list's add methods build a shake, set its envelopes and noise interval,
 * and may start a pad rumble of the same duration. ApplyAll passes one pose through the shakes in
 * turn, so their effects build up, and erases a shake that reports its end.
 */
#include "race/Cameras/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "race/Cameras/CameraHooks.h"
#include "race/Game/KelvoForceFeedbackManager.h"

namespace {

constexpr float kShakeTimeEpsilon = 0.0001f;

void PlayShakeRumble(float duration, float strength) {
  auto* module = dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule);
  if (!module) return;
  // The pointer is matched against the level's live objects before the cast, because dynamic_cast
  // reads the object.
  auto* rumble =
      dynamic_cast<KelvoForceFeedbackManager*>(camera_hooks::LiveInLevel(module, module->GetForceFeedbackManager()));
  if (!rumble) return;
  rumble->PlayRumble(0.0625f * duration, duration, 0.15625f * duration, std::clamp(strength, 0.001f, 1.0f));
}

float ShakeEnvelopeStep(const ShakeEnvelopeKey (&keys)[CameraShake::kEnvelopeKeys], int& index, float elapsed,
                        float level) {
  while (index < 3 && elapsed >= keys[index + 1].time) ++index;
  if (index >= 3) return level;
  const ShakeEnvelopeKey& a = keys[index];
  const ShakeEnvelopeKey& b = keys[index + 1];
  const float span = b.time - a.time;
  const float u = span > 0.0f ? (elapsed - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * u;
}

}  // namespace

ShakeOscillator::ShakeOscillator() {
  ViewRandom().Int(1);  // the side comes from the state this draw leaves
  m_HeadingDown = ((ViewRandom().GetState() >> 17) & 1u) == 0;
  m_End = m_HeadingDown ? -m_Amplitude : m_Amplitude;
}

float ShakeOscillator::Advance(float dt) {
  // Phase counts in half periods and its whole part is the number of swings completed. With a half
  // period of 0.05, phase 0.5 and dt 0.04 give 1.3: one swing ended, the next 0.3 along.
  const float a = dt / m_HalfPeriod + m_Phase;
  const int n = static_cast<int>(a);
  m_Phase = a - static_cast<float>(n);
  RandomStream& random = ViewRandom();
  if (n == 1) {
    // Starting from the old end keeps the output continuous across the turn.
    m_Start = m_End;
    m_End = m_HeadingDown ? random.FloatInRange(0.0f, m_Amplitude) : random.FloatInRange(-m_Amplitude, 0.0f);
    m_HeadingDown = !m_HeadingDown;
  } else if (n > 1) {
    // A long step draws both ends afresh; the flag then no longer says where
    // the swing ends, so the next single swing may stay on the same side.
    if (n % 2 == 0) m_HeadingDown = !m_HeadingDown;
    if (m_HeadingDown) {
      m_Start = random.FloatInRange(0.0f, m_Amplitude);
      m_End = random.FloatInRange(-m_Amplitude, 0.0f);
    } else {
      m_Start = random.FloatInRange(-m_Amplitude, 0.0f);
      m_End = random.FloatInRange(0.0f, m_Amplitude);
    }
    m_HeadingDown = !m_HeadingDown;
  }
  m_Output = m_Start + (m_End - m_Start) * m_Phase;
  return m_Output;
}

CameraShake::CameraShake() { m_Rotation.SetIdentity(); }

void CameraShake::SetNoiseInterval(float interval) {
  // Each channel swings twice per interval.
  for (ShakeOscillator& oscillator : m_Oscillators) oscillator.SetPeriod(interval);
}

void CameraShake::Init(float a, float d, float s, float i, bool withRumble) {
  // The duration must be set first, since SetEnvelopes places its keys by m_Duration.
  m_Duration = d;
  SetEnvelopes(a * 7.5f, a * 15.0f, s, withRumble);
  SetNoiseInterval(i);
}

void CameraShake::InitLooped(float a, float i) {
  // A negative duration marks the shake as looped. Only key 1 is written: key 0 keeps its zeros,
  // and Advance holds the level once it reaches key 1.
  m_Duration = -1.0f;
  m_PositionEnvelope[1] = {0.125f, a * 7.5f};
  m_RotationEnvelope[1] = {0.125f, a * 15.0f};
  SetNoiseInterval(i);
}

void CameraShake::InitFromStrength(float r, float s, float i) {
  SetNoiseInterval(i);
  // Distances up to 100 count in full. A distance of 300 and strength 0.6 give a duration of 0.2
  // with peaks of 0.8 and 2.
  const float k = 1.0f / std::max(r * 0.01f, 1.0f);
  m_Duration = s * k;
  SetEnvelopes(4.0f * m_Duration, 10.0f * m_Duration, s, true);
}

void CameraShake::SetEnvelopes(float p, float r, float s, bool withRumble) {
  const float d = m_Duration;
  m_PositionEnvelope[0] = {0.0f, 0.0f};
  m_PositionEnvelope[1] = {0.125f * d, p};
  // Position holds its peak until 0.6875 of the duration, while rotation already fades from half.
  // For 2 seconds that is 1.375 against 1.
  m_PositionEnvelope[2] = {d - 0.3125f * d, p};
  m_PositionEnvelope[3] = {d, 0.0f};
  m_RotationEnvelope[0] = {0.0f, 0.0f};
  m_RotationEnvelope[1] = {0.125f * d, r};
  m_RotationEnvelope[2] = {0.5f * d, r};
  m_RotationEnvelope[3] = {d, 0.0f};
  if (withRumble) PlayShakeRumble(d, s);
}

bool CameraShake::Advance(float dt) {
  m_Elapsed += dt;
  // Ends before the oscillators draw anything, so an expired shake leaves the pose untouched.
  if (m_Duration >= 0.0f && m_Elapsed > m_Duration) return false;
  if (m_Duration < 0.0f && m_Elapsed >= m_PositionEnvelope[1].time) {
    // Pinning the clock at key 1 stops a looped shake's elapsed time from growing.
    m_Elapsed = m_PositionEnvelope[1].time;
    m_PositionLevel = m_PositionEnvelope[1].value;
    m_RotationLevel = m_RotationEnvelope[1].value;
  } else {
    m_PositionLevel = ShakeEnvelopeStep(m_PositionEnvelope, m_PositionKey, m_Elapsed, m_PositionLevel);
    m_RotationLevel = ShakeEnvelopeStep(m_RotationEnvelope, m_RotationKey, m_Elapsed, m_RotationLevel);
  }
  float noise[6];
  for (int i = 0; i < 6; ++i) noise[i] = m_Oscillators[i].Advance(dt) * m_Weights[i];
  m_Offset = vec3(noise[0], noise[1], noise[2]) * m_PositionLevel;
  // Rebuilt from identity each step, so the turn is an offset from the given pose and never
  // accumulates.
  m_Rotation.SetIdentity();
  m_Rotation.RotateX(noise[3] * m_RotationLevel);
  m_Rotation.RotateY(noise[4] * m_RotationLevel);
  m_Rotation.RotateZ(noise[5] * m_RotationLevel);
  return true;
}

bool CameraShake::Apply(float time, float dt, vec3& position, vec3& forward, vec3& up) {
  // Advances only when the time has changed; a repeated call at the same time applies the stored
  // offset again, so all such calls shake alike.
  if (m_FirstUpdate || std::fabs(m_LastTime - time) > kShakeTimeEpsilon) {
    m_LastTime = time;
    m_FirstUpdate = false;
    if (!Advance(dt)) return false;
  }
  mtx43 turn = m_Rotation;
  // Clearing the translation row makes TransformPoint only turn the two directions.
  turn.SetRow(3, vec3());
  forward = turn.TransformPoint(forward);
  up = turn.TransformPoint(up);
  position += m_Offset;
  return true;
}

// A std::list keeps its elements in place, so the pointer holds until this shake is erased, which
// ApplyAll may do. Without an Init call the duration is 0 and the first positive step ends the
// shake.
CameraShake* CameraShakeList::Add() { return &m_Shakes.emplace_back(); }

CameraShake* CameraShakeList::AddShake(float a, float d, float s) {
  CameraShake* shake = Add();
  shake->Init(a, d, s, 0.1f, true);
  return shake;
}

CameraShake* CameraShakeList::AddShakeEx(float a, float d, float s, bool withRumble, float i) {
  CameraShake* shake = Add();
  shake->Init(a, d, s, i, withRumble);
  return shake;
}

CameraShake* CameraShakeList::AddFromStrength(float r, float s) {
  CameraShake* shake = Add();
  shake->InitFromStrength(r, s, 0.1f);
  return shake;
}

void CameraShakeList::ApplyAll(vec3& position, vec3& forward, vec3& up, float time, float dt) {
  for (auto it = m_Shakes.begin(); it != m_Shakes.end();) {
    it = it->Apply(time, dt, position, forward, up) ? std::next(it) : m_Shakes.erase(it);
  }
}

void CameraShakeList::RemoveFinished() {
  m_Shakes.remove_if([](const CameraShake& shake) { return shake.IsLooped(); });
}

void CameraShakeList::Clear() {
  while (!m_Shakes.empty()) m_Shakes.pop_back();
}
