#pragma once
// Track-side physics props: the dead tree a vehicle launches according to
// where it stands, and the classes that only give level designers their own
// names for single-body props and model props.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class RaceCar;

class DeadTree : public BrimelASP {
 public:
  static constexpr int kClassId = 0x28110;
  static constexpr int kPushKey = 33;

  static CRTTIGameScript<DeadTree> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  DeadTree() { m_fMass = 1.0f; }

  // Reads the vehicle's body: without a vehicle nothing happens.
  virtual void KnockDown(RaceCar* vehicle);
  virtual void Fall();
  // Script method "StopUpdateVelocity".
  virtual void StopUpdateVelocity() { m_HoldVelocity = false; }
  virtual void LoadFXDefinitions();

  void OnCreate() override;
  void OnODEPreStep(float step) override;
  void OnODEPostUpdate() override;
  // A race car running into the tree knocks it down.
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  bool OnInputKey(int key, bool pressed) override;

  bool IsFallen() const { return m_Fallen; }
  const vec3& GetFallVelocity() const { return m_FallVelocity; }
  int GetEffect() const { return m_Effect; }

  qrv::string m_FXName = "DeadTree";

 private:
  int m_EmitterDef = -1;
  int m_ParticleDef = -1;
  int m_Effect = -1;
  bool m_Fallen = false;
  RaceCar* m_Vehicle = nullptr;
  vec3 m_FallVelocity;
  bool m_HoldVelocity = false;
};

class OffRoadASP : public ActorSinglePhysics {
 public:
  static constexpr int kClassId = 0x280EC;
  static CRTTIGameScript<OffRoadASP> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class StoneDestroyingWheel : public OffRoadASP {
 public:
  static constexpr int kClassId = 0x280EE;
  static CRTTIGameScript<StoneDestroyingWheel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class SlideObject : public ModelObject {
 public:
  static constexpr int kClassId = 0x280ED;
  static CRTTIGameScript<SlideObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

extern const CRTTIVoidMethod g_DeadTreeStopUpdateVelocityMethod;
