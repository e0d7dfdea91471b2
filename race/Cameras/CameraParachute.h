#pragma once
// A camera that follows one object from far away: its eye swings round
// behind and beside the object about 1000 units off, never lower than 50
// above the ground, looking at a point above the object.

#include "games/RoriRUR/Game/Object/Camera.h"

class IControlObject;

class CameraParachute : public SimpleCamera {
 public:
  static constexpr int kClassId = 0x222F8;
  static CRTTIGameScript<CameraParachute> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The object followed; the camera does nothing without one.
  void SetTarget(IControlObject* target) { m_Target = target; }
  void OnActivate() override;
  void LateUpdate() override;

  IControlObject* m_Target = nullptr;
  vec3 m_Position, m_Forward, m_Up;
  float m_TargetFOV = 70.0f;
  vec3 m_PrevTargetPos;
  float m_SwingAngle = 0.0f;
  float m_LookHeight = 200.0f;
};
