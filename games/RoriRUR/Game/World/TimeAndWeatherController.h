#pragma once
// The level's time of day and weather. The engine blends the sky, fog and
// light of the level's interpolation set from the two inputs; the
// controller starts those blends and follows each one in its own copy, so
// game code reads where the evening or the storm stands without asking
// the renderer. The level owns it (made for a level with a time-and-weather
// script, deleted with it) and carries its state in the level's save.

#include <string>

#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "scripting/LevelScript/Params/UtilityActions.h"

class ILevel;
class ISGChunk;

class CTimeAndWeatherController : public GameObject,
                                  public IModuleTimeAndWeather,
                                  public ITimeAndWeatherTransition {
 public:
  static constexpr int kClassId = 0x2113F;
  static CRTTIGameScript<CTimeAndWeatherController> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The owning level and the engine's handle of its set (0: none, so every
  // transition is ignored).
  void Bind(ILevel* level, int set);
  int GetInterpolationSet() const { return m_InterpolationSet; }

  void StartTransition(float dayTime, float weather, float seconds) override;
  // Once per frame: follows the running transition on the level's clock.
  void Update();
  void AdvanceTransition(float delta) override {
    (void)delta;
    Update();
  }
  float GetDayTime() const override { return m_DayTime; }
  float GetWeather() const override { return m_Weather; }
  bool IsRunning() const { return m_Running; }

  // The nine values of the transition, inside the level's own chunk.
  using GameObject::Load;
  using GameObject::Save;
  virtual void Save(ISGChunk* chunk) const;
  virtual void Load(ISGChunk* chunk);
  // After the level has made its set again: the engine resumes what is
  // left of the transition, or takes the loaded values at once.
  void PostLoad() override;

  void OnCreate() override;
  void DescribeState(std::string& out) override;

 private:
  double Now() const;
  void StartEngine(const float from[2], const float to[2], float seconds);

  ILevel* m_Level = nullptr;
  int m_InterpolationSet = 0;
  float m_DayTime = 0.0f;
  float m_Weather = 0.0f;
  float m_TransitionStart = 0.0f;
  float m_TransitionDuration = 0.0f;
  float m_StartDayTime = 0.0f;
  float m_TargetDayTime = 0.0f;
  float m_StartWeather = 0.0f;
  float m_TargetWeather = 0.0f;
  bool m_Running = false;
};
