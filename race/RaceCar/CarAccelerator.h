#pragma once
// A sphere a designer places on a track to push cars along it (FORCE, along
// the zone's left vector) or pull them in (MAGNET, towards its centre).
// Every zone of the level sits in one registry; the race car asks it once per
// physics step through a lazily built horizontal index.

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"

namespace ECarAcceleratorType {
enum TYPE : int { FORCE = 0, MAGNET = 1 };
}
namespace ECarAcceleratorPowerFunc {
enum TYPE : int { CONSTANT = 0, LINEAR = 1, SQRT = 2 };
}
namespace ECarAcceleratorTarget {
enum TYPE : int { ALL = 0, PLAYER = 1, AI = 2 };
}

class CarAccelerator : public EditorRenderableObject, public iact_StartStop, public iact_Invoke {
 public:
  static constexpr int kClassId = 0x280D2;
  static CRTTIGameScript<CarAccelerator> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  CarAccelerator();
  ~CarAccelerator() override;

  void Start() override { m_Enabled = true; }
  void Stop() override { m_Enabled = false; }
  void Toggle() override { m_Enabled = !m_Enabled; }
  void Invoke() override {}

  // Debug drawing: three circles of the zone's radius, blue for FORCE, red
  // for MAGNET.
  void OnRenderVis() override;

  // The acceleration (units/s²) the first qualifying zone gives a car at
  // `position` moving at `velocity`; zero when none applies.
  static vec3 ComputeAcceleration(const vec3& position, const vec3& velocity, bool isAI);
  static void RebuildIndex();
  static bool IsIndexBuilt();

  float m_Radius = 1500.0f;
  float m_Power = 1.0f;
  float m_MaxSpeed = 155.0f;
  float m_MinSpeed = 0.0f;
  float m_MTXPowerMod = 1.0f;
  ECarAcceleratorTarget::TYPE m_CarAcceleratorTarget = ECarAcceleratorTarget::PLAYER;
  ECarAcceleratorType::TYPE m_CarAcceleratorType = ECarAcceleratorType::FORCE;
  ECarAcceleratorPowerFunc::TYPE m_CarAcceleratorPowerFunc = ECarAcceleratorPowerFunc::SQRT;
  bool m_Enabled = true;

 private:
  // Whether this zone acts on the car, and with which acceleration.
  bool Accelerate(const vec3& position, const vec3& velocity, bool isAI, vec3& result) const;
};
