#pragma once
// A model whose body is not left to the physics: after every step it is put
// back on its target, upright, and the physics is told how fast it moves
// there, so other bodies meet it as a heavy moving obstacle. Scripts switch
// it on and off; its owner moves the target.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class PhysicsDummy : public ModelObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 0x22149;
  static constexpr int kSaveChunkId = 1292;
  static constexpr int kPhysicsTypeBody = 4;
  static constexpr float kSampleInterval = 0.2f;
  static constexpr uint32_t kCreateSetFlags = 64 | 0x100004;
  static constexpr uint32_t kCreateClearedFlags = 0x2009;
  static const char* const kDefaultMesh;
  static const char* const kPhysicsScript;
  static CRTTIGameScript<PhysicsDummy> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  PhysicsDummy();

  virtual void SetTargetPosition(const vec3& position) { m_Target = position; }
  virtual void UpdateVelocity();
  virtual void ApplyPhysicsSettings();
  virtual void CreateBody();
  virtual void DestroyBody();

  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override { return m_Enabled; }

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnODEPostUpdate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // "enabled=yes body=yes target=(x, y, z) velocity=(x, y, z)".
  void DescribeState(std::string& out) override;

  const vec3& GetTargetPosition() const { return m_Target; }
  const vec3& GetVelocityEstimate() const { return m_Velocity; }
  bool IsBodyActive() const { return m_BodyActive; }
  void SetShowModel(bool show) { m_ShowModel = show; }
  void SetFrozen(bool frozen) { m_Frozen = frozen; }

 private:
  void Activate();

  bool m_Enabled = false;
  bool m_BodyActive = false;
  bool m_ShowModel = false;
  bool m_Frozen = false;
  vec3 m_Target;
  vec3 m_PrevSample;
  vec3 m_Velocity;
  float m_NextSampleTime = -1.0f;
  // What the state was before a load, for the post-load to compare.
  bool m_EnabledBeforeLoad = false;
  bool m_BodyBeforeLoad = false;
};
