#pragma once
// Camera shakes: a short jitter of a camera's position and direction under a
// piecewise-linear envelope, driven by six oscillator channels. A
// camera keeps its active shakes in a list and applies them every frame; a
// shake whose time is up leaves the list. Adding one may start a matching
// rumble on the pad.

#include <list>

#include "foundation/Math/MathTypes.h"

// A jitter: one swing every half period to a random end on the other side
// of zero, within +-amplitude, the output moving linearly along the swing.
class ShakeOscillator {
 public:
  ShakeOscillator();
  float Advance(float dt);
  void SetPeriod(float period) {
    m_Period = period;
    m_HalfPeriod = period * 0.5f;
  }

  // Kept for the owner; the swings read only the half period.
  float m_Period = 0.1f;
  float m_HalfPeriod = 0.05f;
  float m_Amplitude = 1.0f;
  float m_Phase = 0.0f;
  bool m_HeadingDown = false;
  float m_Start = 0.0f;
  float m_End = 0.0f;
  float m_Output = 0.0f;
};

struct ShakeEnvelopeKey {
  float time = 0.0f;
  float value = 0.0f;
};

class CameraShake {
 public:
  static constexpr int kEnvelopeKeys = 4;

  CameraShake();
  void Init(float positionAmplitude, float duration, float rumbleStrength, float noiseInterval, bool withRumble);
  void InitLooped(float amplitude, float noiseInterval);
  void InitFromStrength(float distance, float strength, float noiseInterval);
  void SetEnvelopes(float positionalPeak, float rotationalPeak, float rumbleStrength, bool withRumble);
  bool Advance(float dt);
  bool Apply(float time, float dt, vec3& position, vec3& forward, vec3& up);
  void SetNoiseInterval(float interval);
  bool IsLooped() const { return m_Duration < 0.0f; }

  float m_Elapsed = 0.0f;
  float m_Duration = 0.0f;
  ShakeEnvelopeKey m_PositionEnvelope[kEnvelopeKeys];
  int m_PositionKey = 0;
  ShakeEnvelopeKey m_RotationEnvelope[kEnvelopeKeys];
  int m_RotationKey = 0;
  float m_PositionLevel = 0.0f;
  float m_RotationLevel = 0.0f;
  float m_Weights[6] = {1, 1, 1, 1, 1, 1};
  ShakeOscillator m_Oscillators[6];
  bool m_FirstUpdate = true;
  float m_LastTime = 0.0f;
  mtx43 m_Rotation;
  vec3 m_Offset;
};

class CameraShakeList {
 public:
  CameraShake* Add();
  CameraShake* AddShake(float amplitude, float duration, float rumbleStrength);
  CameraShake* AddShakeEx(float amplitude, float duration, float rumbleStrength, bool withRumble, float noiseInterval);
  CameraShake* AddFromStrength(float distance, float strength);
  void ApplyAll(vec3& position, vec3& forward, vec3& up, float time, float dt);
  // Drops every looped shake; timed ones stay.
  void RemoveFinished();
  void Clear();
  unsigned GetCount() const { return static_cast<unsigned>(m_Shakes.size()); }
  const std::list<CameraShake>& GetShakes() const { return m_Shakes; }

 private:
  std::list<CameraShake> m_Shakes;
};
