#pragma once
// A rattlesnake by the trail: it lies still until the player comes near,
// rattles while he stays about, and strikes at him when he stops within its
// reach. It watches only the player of a single-player level.

#include <string>

#include "games/RoriRUR/Game/Actors/Pawn.h"

class IControlObject;

class Snake : public Pawn {
 public:
  static constexpr int kClassId = 0x224C6;
  static constexpr const char* kRootElement = "boneroot";
  static constexpr const char* kAttackAnim = "Rattlesnake2_Attack";
  static constexpr const char* kRattleAnim = "Rattlesnake2_Rattle";
  static constexpr const char* kIdleAnim = "Rattlesnake2_Idle";
  static constexpr const char* kAttackSound = "Rattlesnake_Attack";
  static constexpr const char* kRattleSound = "Rattlesnake_Rattle";
  static constexpr const char* kMesh = "rattlesnake2.msh";
  static constexpr float kStrikeMorphTime = 0.1f;
  static constexpr float kRestMorphTime = 0.3f;
  static constexpr float kUpdatePeriod = 0.1f;
  static constexpr float kSize = 250.0f;
  static constexpr float kTurningTime = 0.5f;
  static constexpr float kMinTurnAngle = 1.0f;
  static constexpr float kTurnSpeed = 360.0f;
  static constexpr uint32_t kCreateSetFlags = 0x1B9009;
  static constexpr uint32_t kCreateClearedFlags = 0x24;
  static CRTTIGameScript<Snake> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Snake();

  virtual void SnakeActivate();
  virtual void SnakeDeactivate();
  virtual void StopTimers();
  virtual void Update();
  virtual void Attack();
  virtual void PlayAttackAnim();
  virtual void UpdateDir();
  virtual void EndDirUpdate();
  virtual void MakeBiteDamage();
  virtual void EndAttack();
  virtual void Rattle();
  virtual void Calm();

  void OnCreate() override;
  void Die() override;
  void OnAnimEvent(const char* animation, const char* event) override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  void PostLoad() override;
  // "idle", "rattling" or "striking", the strike due and the bites dealt.
  void DescribeState(std::string& out) override;

  bool IsUpset() const { return m_Upset; }
  bool IsAttacking() const { return m_Attacking; }
  double GetNextAttackTime() const { return m_NextAttackTime; }
  int GetBites() const { return m_Bites; }

  bool bDisappearOnStart = false;
  float fUpsetStartRange = 700.0f;
  float fUpsetEndRange = 1000.0f;
  float fUpsetStartHeightDown = -200.0f;
  float fUpsetStartHeightUp = 1000.0f;
  float fAttackRange = 200.0f;
  float fAttackAngle = 60.0f;
  bool bAttackCanTurn = true;
  float fAttackDamage = 200.0f;
  float fMinAttackDelay = 0.0f;
  float fMaxAttackDelay = 0.0f;
  float fMinTimeToNextAttack = 1.0f;
  float fMaxTimeToNextAttack = 3.0f;

 private:
  // The player of a single-player level, looked up anew at every use: he may
  // be gone (level end, respawn) by the time a strike lands.
  IControlObject* FindPlayer() const;
  void StopRattleSound();

  bool m_Attacking = false;
  bool m_Upset = false;
  int m_RattleSound = 0;
  int m_Bites = 0;
  double m_NextAttackTime = 0.0;
  float m_AttackCos = 0.5f;
};
