#pragma once
// A marker the network level lists for the quads to steer toward; its
// strength says how hard.

#include "games/RoriRUR/Game/Object/ControlObject.h"

enum class EForceStrength : int { LOW = 0, MEDIUM = 1, HIGH = 2 };

class PushPoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 164204;
  static CRTTIGameScript<PushPoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  PushPoint();
  void OnPostUpdate() override;

  EForceStrength m_ForceStrength = EForceStrength::MEDIUM;
  // Shows a short upright line at the point.
  bool m_DebugDraw = false;
};
