#pragma once
// The mission countdown of a story level: a time limit the level script
// starts, the HUD reads and the player races against. When it runs out it
// calls the script method of the level it was given, or, without one, the
// level's own countdown-end actions.

#include <string>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "scripting/LevelScript/Instants/ModuleInstants.h"

class CountdownTimer : public GameObject, public IModuleCountdownTimer {
 public:
  static constexpr int kClassId = 0x2211C;
  static constexpr int kSaveChunkId = 1057;
  static constexpr float kNotRunning = -1.0f;
  static CRTTIGameScript<CountdownTimer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Start(float seconds, int value, const std::string& text, const std::string& method);
  virtual void StartWithTexts(float seconds, const std::string& text, const std::string& method);
  virtual void StartWithValue(float seconds, int value);
  virtual void Stop();
  // Script method "Finished": the time is up.
  virtual void Finished();
  virtual bool IsFinished() const;
  // -1 when not running; else the seconds left, never below 0.
  virtual float GetRemaining() const;
  virtual const std::string& GetText() const { return m_Text; }

  int GetValue() const { return m_Value; }
  const std::string& GetMethodName() const { return m_MethodName; }

  // What the level script's timer instants ask.
  void StartCountdown(float seconds, int hudType) override { StartWithValue(seconds, hudType); }
  void StopCountdown() override { Stop(); }

  void OnCreate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

 private:
  float m_EndTime = kNotRunning;
  int m_Value = 0;
  std::string m_Text;
  std::string m_MethodName;
};

extern const CRTTIVoidMethod g_CountdownTimerFinishedMethod;
