#pragma once
// Instant actions for the weather's sound and the pad: how loud the rain
// sounds, and one rumble on the controller.

#include "scripting/LevelScript/InstantAction.h"

class InstantRainSndStrength : public InstantAction {
 public:
  static constexpr int kClassId = 0x225A8;
  static CRTTIGameScript<InstantRainSndStrength> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
  float m_Strength = 1.0f;
};

enum class EForceFeedbackMotor : int { LEFT = 0, RIGHT = 1 };

class InstantForceFeedback : public InstantAction {
 public:
  static constexpr int kClassId = 0x2241A;
  static CRTTIGameScript<InstantForceFeedback> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
  float m_Power = 1.0f;
  float m_Duration = 1.0f;
  float m_Delay = 0.0f;
  float m_FadeInLevel = 0.0f;
  float m_FadeInTime = 0.1f;
  float m_FadeOutLevel = 0.0f;
  float m_FadeOutTime = 0.1f;
  EForceFeedbackMotor m_Motor = EForceFeedbackMotor::LEFT;
};
