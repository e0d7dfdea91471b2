#pragma once
// Camera kicks: short deterministic displacements of a camera's position laid
// on top of its view. A push kick rises quickly to its full strength and
// decays; an oscillating kick swings out and back in raised-cosine pulses
// under a fade. A zero direction means "towards what the camera looks at".

#include <list>

#include "foundation/Math/MathTypes.h"

struct CameraPushKick {
  float strength = 0.0f;
  vec3 direction;
  float riseDamping = 0.0f;
  float fallDamping = 0.0f;
  float level = 0.0f;
  bool rising = true;
  vec3 offset;
  bool finished = false;

  // Adds this update's offset to point; false once the kick is over.
  bool Update(const vec3& fallbackForward, vec3& point, float dt);
};

struct CameraOscillatingKick {
  float total = 0.0f;
  float duration = 0.0f;
  float strength = 0.0f;
  vec3 direction;
  float period = 0.0f;
  float fadeFloor = 0.0f;
  int repetitions = 0;
  float elapsed = 0.0f;
  vec3 offset;
  bool finished = false;

  void Start(const vec3& kickDirection, float kickStrength);
  bool Update(const vec3& fallbackForward, vec3& point, float dt);
};

class CameraPushKickList {
 public:
  void Add(const vec3& direction, float strength, float riseDamping, float fallDamping);
  void Apply(vec3& point, const vec3& fallbackForward, float dt);
  void Clear() { m_Kicks.clear(); }
  unsigned GetCount() const { return static_cast<unsigned>(m_Kicks.size()); }
  const std::list<CameraPushKick>& GetKicks() const { return m_Kicks; }

 private:
  std::list<CameraPushKick> m_Kicks;
};

class CameraOscillatingKickList {
 public:
  void Add(float strength, const vec3& direction);
  void Apply(vec3& point, const vec3& fallbackForward, float dt);
  void Clear() { m_Kicks.clear(); }
  unsigned GetCount() const { return static_cast<unsigned>(m_Kicks.size()); }
  const std::list<CameraOscillatingKick>& GetKicks() const { return m_Kicks; }

 private:
  std::list<CameraOscillatingKick> m_Kicks;
};
