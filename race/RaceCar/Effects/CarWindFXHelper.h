#pragma once
// Shows where a strong wind on the player's quad comes from: every frame the
// helper stands upwind of the quad, ahead of it, facing along the wind.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

// A vehicle the level's strong-wind areas push: the summed force on it now.
class IWindForceSource {
 public:
  virtual ~IWindForceSource() = default;
  virtual vec3 GetWindForce() const = 0;
};

class CarWindFXHelper : public ModelObject {
 public:
  static constexpr int kClassId = 0x2815F;
  static CRTTIGameScript<CarWindFXHelper> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override { ModelObject::OnDestroy(); }

  // The quad the helper serves; set by the quad right after creation.
  IControlObject* m_Quad = nullptr;
};
