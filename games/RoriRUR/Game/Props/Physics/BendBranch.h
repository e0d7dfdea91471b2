#pragma once
// A springy mountain branch held to its trunk by a hinge: pushed, it swings
// and its three bones bend with the swing, it whistles as it whips through
// the air, and it springs back. A human AI it strikes hard takes one blow
// in the branch's life, dealt at the end of the frame, never inside the
// physics step.

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Actors/BrimelASP.h"

class BendBranch : public BrimelASP {
 public:
  static constexpr int kClassId = 0x22D1C;
  static constexpr int kSaveChunkId = 1061;
  static constexpr int kTraceCollType = 3;
  static constexpr int kBoneCount = 3;
  static constexpr const char* kMesh = "MountainBranch.msh";
  static constexpr const char* kWhistlePattern = "Data/Sounds/collision/whistle/whistle_XX.wav";
  static constexpr float kBoneBendPerRadian = 40.107044f;
  static constexpr float kWhistleSpeed = 800.0f;
  static constexpr float kWhistleGap = 0.2f;
  static constexpr float kHitStrength = 300.0f;
  static constexpr float kDamagePerStrength = 8.0f;

  static CRTTIGameScript<BendBranch> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BendBranch();

  virtual void Whistle();
  // Script method "DelayedDamage", queued for the frame's end by a hard hit.
  virtual void DelayedDamage();

  void OnCreate() override;
  void OnODEPreStep(float step) override;
  void OnODEPostUpdate() override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // A hard hit on the character: recorded, and the blow queued for the
  // frame's end. The collision hands over only human AI characters.
  void RecordHit(IControlObject* target, float strength, const vec3& point, const vec3& direction);
  // The hinge's turn, radians (0 without the hinge).
  float GetBendAngle() const;
  bool IsDamageDone() const { return m_bDamageDone; }
  int GetWhistles() const { return m_Whistles; }
  float GetLastWhistleVolume() const { return m_LastWhistleVolume; }
  float GetDamageDealt() const { return m_DamageDealt; }
  int GetBoneId(int bone) const { return m_BoneIds[bone]; }

 private:
  float PhysicsTime() const;
  void RestoreBones();

  int m_BoneIds[kBoneCount] = {-1, -1, -1};
  mtx43 m_BoneRotations[kBoneCount];
  float m_fNextWhistleTime = -1.0f;
  IControlObject* m_HitTarget = nullptr;
  float m_HitDamage = 0.0f;
  vec3 m_HitPoint;
  vec3 m_HitDirection;
  bool m_bDamageDone = false;
  // What the dump and the tests read.
  int m_Whistles = 0;
  float m_LastWhistleVolume = 0.0f;
  float m_DamageDealt = 0.0f;
};

// Whether the object is one of the framework's human AI characters, looked
// up by class name: the branch strikes no other.
bool IsHumanAICharacter(const IControlObject* object);
