#pragma once
// A springy mountain branch fixed at one end on a hinge: pushed, it swings,
// its three bones bending with the swing, whistles as it whips through the
// air, and a townsman it strikes hard is hurt, once in the branch's life.

#include <string>

#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class NewAIHuman;

class BendBranch : public BrimelASP {
 public:
  static constexpr int kClassId = 0x22122;
  static constexpr int kBranchChunkId = 1061;
  static constexpr int kBones = 3;
  static constexpr const char* kMesh = "MountainBranch.msh";
  static constexpr const char* kBoneNames[kBones] = {"bonetree00", "bonetree01", "bonetree02"};
  static constexpr const char* kWhistlePattern = "Data/Sounds/collision/whistle/whistle_XX.wav";
  static constexpr int kBranchTraceCollType = 3;
  // Each bone takes 70 % of the hinge's swing.
  static constexpr float kBendPerRadian = 40.107044f;
  static constexpr float kWhistleSpeed = 800.0f;
  static constexpr float kWhistleGap = 0.2f;
  static constexpr float kHardHit = 300.0f;
  static constexpr float kDamagePerStrength = 8.0f;

  static CRTTIGameScript<BendBranch> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BendBranch();

  virtual void Whistle();
  virtual void DelayedDamage();

  void OnCreate() override;
  void OnODEPostUpdate() override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // The hinge's swing, degrees.
  float GetAngle() const;
  bool HasDoneDamage() const { return m_bDamageDone; }
  int GetWhistles() const { return m_Whistles; }
  // Hard strikes on townspeople, whether they hurt or not.
  int GetHardHits() const { return m_HardHits; }
  float GetLastWhistleVolume() const { return m_LastWhistleVolume; }
  int GetBoneElement(int bone) const { return m_Bones[bone]; }

 private:
  float PhysicsTime() const;

  int m_Bones[kBones] = {-1, -1, -1};
  mtx43 m_BoneRest[kBones];
  float m_fNextWhistleTime = -1.0f;
  LiveObjectRef<NewAIHuman> m_Target;
  float m_Damage = 0.0f;
  vec3 m_HitPoint;
  vec3 m_HitDirection;
  bool m_bDamageDone = false;
  // What the dump and the tests read.
  int m_Whistles = 0;
  float m_LastWhistleVolume = 0.0f;
  float m_DamageDealt = 0.0f;
  int m_HardHits = 0;
};
