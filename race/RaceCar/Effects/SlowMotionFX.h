#pragma once
// The crash slow motion of one race car: while its time lasts the level
// runs at a fifth of its speed, the engine, vehicle and environment sounds
// drop an octave and the output's high-cut filter closes; all of it comes
// back when the time runs out. The car advances it every frame.

class BrimelModule;
class IGSObject;

class SlowMotionFX {
 public:
  SlowMotionFX(float remaining, float holdTime, float blendIn, float blendOut, float slowFactor, BrimelModule* level,
               float savedFilter);

  void Update(float dt);
  void Reset();
  // Starts a slow motion of `seconds` of slowed time.
  void Start(float seconds) { m_Remaining = seconds; }
  bool IsRunning() const { return m_Remaining >= 0.0f; }
  float GetRemaining() const { return m_Remaining; }
  // The object whose game it asks whether it is a network game.
  void SetOwner(IGSObject* owner) { m_Owner = owner; }

 private:
  void RestoreSounds(float filter);

  float m_Remaining = -1.0f;
  float m_HoldTime = 10.0f;
  float m_BlendInTime = 0.001f;
  float m_BlendOutTime = 0.001f;
  float m_SlowFactor = 5.0f;
  BrimelModule* m_Level = nullptr;
  float m_SavedFilter = 0.0f;
  IGSObject* m_Owner = nullptr;
};
