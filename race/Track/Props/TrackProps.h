#pragma once
// Track-side physics props: the dead tree a vehicle launches according to
// where it stands, the rock a vehicle shatters, and the classes that only
// give level designers their own names for single-body props and model props.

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
  void ShrinkExtentsToTrunk();
  int m_EmitterDef = -1;
  int m_ParticleDef = -1;
  int m_Effect = -1;
  bool m_Fallen = false;
  RaceCar* m_Vehicle = nullptr;
  vec3 m_FallVelocity;
  bool m_HoldVelocity = false;
};

// A rock standing in the way: fixed geometry a racer's body meets, until a
// racer runs into it and it goes to rubble it can ride through.
class DeadRock : public ModelObject {
 public:
  static constexpr int kClassId = 0x2810F;
  static constexpr uint32_t kStandingFlag = 1u << 5;
  // Collision, bit 3 and the standing flag: rubble neither blocks nor stands.
  static constexpr uint32_t kShatterClearFlags = 0x29;

  static CRTTIGameScript<DeadRock> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void LoadFXDefinitions();
  // A second shatter does nothing.
  virtual void Shatter(IGSObject* player);
  virtual void DoShatter();

  void OnCreate() override;
  // A race car's body meeting the rock shatters it.
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;

  bool IsShattered() const { return m_Shattered; }
  IGSObject* GetShatteringPlayer() const { return m_Player; }
  int GetEffect() const { return m_Effect; }

  qrv::string m_FXName = "DeadRock";

 private:
  bool m_Shattered = false;
  IGSObject* m_Player = nullptr;
  int m_EmitterDef = -1;
  int m_ParticleDef = -1;
  int m_Effect = -1;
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
