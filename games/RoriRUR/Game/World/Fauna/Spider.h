#pragma once
// A spider that crawls over whatever it stands on, floor, wall or ceiling,
// in short steps found by traces; it crawls and pauses by turns, turns
// toward the player of a single-player level, leaps at him from above and
// bites him within reach. It falls when it loses its surface and dies in
// water. Level scripts start and stop it.

#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"

class IControlObject;

class Spider : public Pawn, public iact_StartStop {
 public:
  static constexpr int kClassId = 0x224C7;
  static constexpr int kSaveChunkId = 122;
  static constexpr const char* kMesh = "spider.msh";
  static constexpr const char* kBodyElement = "bonebody";
  static constexpr const char* kIdleAnim = "null";
  static constexpr const char* kWalkAnim = "spider_walk";
  static constexpr const char* kAttackAnim = "spider_attack";
  static constexpr const char* kWalkSound = "spider_walking.wav";
  static constexpr const char* kAttackSound = "spider_attack.wav";
  static constexpr const char* kDeathSound = "spider_death.wav";
  static constexpr const char* kHullElement = "DHull";
  static constexpr const char* kDeathEffect = "SpiderDeath";
  static constexpr float kProbeDepth = 10.0f;
  static constexpr float kStepLength = 10.0f;
  static constexpr float kExtraProbe = 1.0f;
  static constexpr float kMaxTurnRate = 320.0f;
  static constexpr float kMinTurnAngle = 5.0f;
  static constexpr float kMaxFallSpeed = 1500.0f;
  static constexpr float kGravity = 500.0f;
  static constexpr float kLungeCos = 0.70710677f;
  static constexpr float kLungeSpeed = 500.0f;
  static constexpr float kLungeLift = 0.5f;
  static CRTTIGameScript<Spider> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Spider();

  virtual void LoadDeathFx();
  virtual void ReleaseDeathFx();
  virtual void HideHullElement();
  virtual void SpiderUpdate(float dt);
  virtual bool IsInWater(const vec3& point);
  virtual void SpiderBite();
  virtual void PlayAttackSound();
  virtual void EndAttack();
  virtual void SpiderUpdateAnim();
  virtual void StartWalkSound();
  virtual void StopWalkSound();
  virtual void MakeSpiderDamage();
  virtual vec3 LerpNormal(const vec3& a, const vec3& b, float t);
  virtual bool SpiderTurnToward(float dt, const vec3& target, vec3& direction);
  virtual bool SpiderStepProbe(const vec3& start, const vec3& normal, const vec3& direction, float step, float depth,
                               bool inAir, vec3& point, vec3& pointNormal);

  void Start() override;
  void Stop() override;
  void Toggle() override { m_Running ? Stop() : Start(); }

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& out) override;
  void Die() override;
  void Appear(IGSObject* reference) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // "crawling", "pausing", "falling", "leaping", "biting", "stopped" or
  // "dead", the surface normal and the bites dealt.
  void DescribeState(std::string& out) override;

  bool IsRunning() const { return m_Running; }
  bool IsInAir() const { return m_InAir; }
  bool IsLunging() const { return m_Lunging; }
  bool IsAttacking() const { return m_Attacking; }
  float GetSpeed() const { return m_Speed; }
  float GetFallSpeed() const { return m_FallSpeed; }
  const vec3& GetSurfaceNormal() const { return m_Normal; }
  int GetBites() const { return m_Bites; }
  int GetAttackSounds() const { return m_AttackSounds; }
  // The time before which no spider's attack sound plays again: one sound
  // for spiders that bite together.
  static double GetNextAttackSoundTime() { return s_NextAttackSoundTime; }

  float fMovementSpeed = 150.0f;
  float fMovementSpeedRandomization = 100.0f;
  float fAttackDistance = 50.0f;
  float fAttackDamage = 100.0f;
  bool bDisappearOnStart = false;
  bool bEnabledOnStart = true;

 private:
  // The player of a single-player level, looked up anew at each use: he may
  // be gone (level end, respawn) between a lunge and its bite.
  IControlObject* FindPlayer() const;
  float Draw(float lo, float hi);

  vec3 m_Normal{0.0f, 1.0f, 0.0f};
  vec3 m_StepStart;
  vec3 m_NextNormal{0.0f, 1.0f, 0.0f};
  vec3 m_NextPoint;
  vec3 m_Up{0.0f, 1.0f, 0.0f};
  vec3 m_Position;
  vec3 m_Forward{0.0f, 0.0f, 1.0f};
  vec3 m_LungeDirection;
  float m_Progress = 0.0f;
  float m_Speed = 0.0f;
  float m_FallSpeed = 0.0f;
  bool m_Running = false;
  bool m_InAir = false;
  bool m_Attacking = false;
  bool m_Lunging = false;
  float m_NextChangeTime = -1.0f;
  int m_WalkSound = 0;
  int m_DeathEmitter = 0;
  int m_DeathParticle = 0;
  int m_DeathTrace = 0;
  int m_Bites = 0;
  int m_AttackSounds = 0;
  RandomStream m_Random;
  static double s_NextAttackSoundTime;
};
