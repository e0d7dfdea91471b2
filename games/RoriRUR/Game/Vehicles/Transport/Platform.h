#pragma once
// A lift or a floating platform: a model that rides up and down on its own
// over a fixed height, never turning, ten seconds a round trip.

#include <string>

#include "games/RoriRUR/Game/Object/ModelObject.h"

class Platform : public ModelObject {
 public:
  static constexpr int kClassId = 140324;
  static constexpr uint32_t kFrameHandlerMask = 0x200000;
  static constexpr uint32_t kCreateControlFlags = 64 | 0x100021;
  // Seconds of a round trip, and of one way of it.
  static constexpr float kPeriod = 10.0f;
  static constexpr float kHalfPeriod = 5.0f;
  static CRTTIGameScript<Platform> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnFrame() override;
  void DescribeState(std::string& out) override;

  float GetStartY() const { return m_fStartY; }
  float GetSwingStart() const { return m_fSwingStart; }

  float m_fSwingStart = -1.0f;
  float m_fStartY = 0.0f;
  vec3 m_vPosition;
  vec3 m_vUp;
  vec3 m_vForward;
  float m_fSwingSpeed = 200.0f;
  vec3 m_vScale;
};
