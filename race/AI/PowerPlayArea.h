#pragma once
// A box laid over a shortcut of the racing line: the branch under it stays
// closed until a power play opens it.

#include "games/RoriRUR/Game/Object/ControlObject.h"

class PowerPlayArea : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 164246;
  static CRTTIGameScript<PowerPlayArea> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Within [-50, 50] on every axis of the area's own frame.
  bool Contains(const vec3& point) const;
};
