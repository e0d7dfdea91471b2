#pragma once
// A corpse placed in a level: dead from the start, lying or hanging as a
// ragdoll of the engine's physics, optionally held by one bone to the
// static environment. Level scripts start and stop its physics and make it
// appear or disappear.

#include <cstdint>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"

enum class EDeadRagdollJoint : int32_t {
  NONE = 0,
  TO_STATIC_ENVIRONMENT = 1,
};

class DeadRagdoll : public BrimelActor, public iact_StartStop {
 public:
  static constexpr int kClassId = 0x22E64;
  static constexpr int kRagdollPhysicsType = 2;
  static constexpr uint32_t kCorpseControlFlags = (1u << 28) | (1u << 20);
  static constexpr int kTraceCollType = 3;

  static CRTTIGameScript<DeadRagdoll> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Puts the ragdoll physics on when the binding is still asleep, then
  // hands the value to the ragdoll switch; its answer (1 on, 0 off).
  virtual int WakeRagdoll(int value);
  qrv::string GetDebugText() const override;
  bool IsDeadRagdoll() const override { return true; }

  void Start() override;
  void Stop() override;
  void Toggle() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  // "physics=on|off type=T ragdoll=on|off joint=BONE", hidden or shown.
  void DescribeState(std::string& out) override;

  // Registered fields.
  qrv::string m_PhysicsScript{"Human.scr"};
  bool m_EnableWakeUp = true;
  bool m_EnableOnAppear = false;
  bool m_DisappearOnStart = false;
  EDeadRagdollJoint m_JointType = EDeadRagdollJoint::NONE;
  qrv::string m_JointBone;
  vec3 m_JointBoneLocalShift;

 private:
  void ApplyFixing();
  void Hang();
  void SetRagdollPhysics(bool enable);
  void SwitchPhysicsOff();
};
