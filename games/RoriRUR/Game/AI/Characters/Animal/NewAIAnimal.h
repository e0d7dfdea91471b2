#pragma once
// The AI body of an animal: it walks, turns, runs, bites, reacts to hits and
// dies as an animal does. It speaks in the sixteen animal animations of its
// species' set, keeps a second speed table for its aggressive state (and for
// running, calm or not), bites every pawn in front of its head but its allies,
// and is driven by the animal brain. Levels place the species, which bring
// the mesh, numbers, sounds and set.

#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"

class AIControllerAnimal;

class NewAIAnimal : public NewAI {
 public:
  static constexpr int kClassId = 0x22397;
  static constexpr int kSaveChunkId = 1081;
  static constexpr int kSpeedKinds = 7;
  static constexpr int kKnifeDamage = 1;

  static CRTTIGameScript<NewAIAnimal> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NewAIAnimal();
  ~NewAIAnimal() override;

  // ---- set-up ----
  // Creation and set-up draw from the animal's own stream: placing an animal
  // moves no other random outcome.
  void OnCreate() override;
  void OnPostCreate() override;
  // The AI data names the animal brain as the one to make.
  virtual void InitAIData(bool create);
  void ResetAIData(bool allocate) override { InitAIData(allocate); }
  // The species' set is made here (NewAI's set-up asks for it).
  virtual void CreateAnimations() {}
  void OnInitAI() override { CreateAnimations(); }
  // The body's set-up, then the bone bites are measured from and the blend time.
  void InitAI(bool full) override;
  virtual void ApplyAnimationBlendTime() { SetDefaultMorphTime(m_AnimationBlendTime); }
  // The walker body, then the species' two walking limits.
  void CreatePhysics() override;

  // ---- motion ----
  void UpdateMotion() override;
  float GetMotionSpeed(const AIMotionState& state) const override;
  float GetTurnSpeed(const AIMotionState& state, bool facingTheWay) const override;
  // The names tasks use for the two tables above.
  float GetCurrentMoveSpeed() const { return GetMotionSpeed(m_RequestedMotion); }
  vec3 GetFacingDirection() const { return m_FacingDirection; }
  void OnPostUpdate() override;
  void UpdateAllTrackings() override { TurnToTrackedObject(); }
  virtual void TurnToTrackedObject();
  virtual void TurnToPlayer();
  virtual void GoToPlayer();
  // The still, swim and crawl speeds of the current alarm level and of the
  // aggressive table.
  virtual void SetSlowSpeeds(float speed);

  // ---- animations; none once dead ----
  virtual int PlayAnimation(int index, int loops);
  virtual int PlayAnimationLooped(int index);

  // ---- hits, bites and death ----
  void StartHitReaction(const vec3& point, const vec3& direction) override {
    (void)direction;
    HitReaction(point, -1);
  }
  virtual void HitReaction(const vec3& point, int element);
  virtual void HitReactionEnd();
  virtual void EnableBiting(bool enabled, float delay);
  virtual void Bite();
  virtual void StepDone();
  void OnFrame() override;
  // The hearing's reaction delays are the animal's own draws.
  void OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) override;
  void Die() override;
  bool IsUsableBy(IUsingActor* user) override { return (void)user, false; }
  // An animal offers no talk.
  int GetIconUse(IUsingActor* user) override { return TriggerObject::GetIconUse(user); }
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  // ---- save and dump ----
  // Chunk 1081 around the body's chunk: aggression, the last hit reaction,
  // the bite window and its times, and death.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // ---- state ----
  AIControllerAnimal* GetAnimalBrain() const;
  bool IsAggressive() const { return m_Aggressive; }
  void SetAggressive(bool aggressive) { m_Aggressive = aggressive; }
  bool IsAnimalDead() const { return m_Dead; }
  bool IsBitingEnabled() const { return m_BitingEnabled; }
  float GetLastBiteTime() const { return m_LastBiteTime; }
  float GetLastHitReactionTime() const { return m_LastHitReactionTime; }
  int GetAttackElement() const { return m_AttackElementId; }
  float GetViewAngle() const { return m_ViewAngle; }
  float GetAggressiveSpeed(int kind) const { return InKinds(kind) ? m_AggressiveSpeeds[kind] : 0.0f; }
  float GetAggressiveTurnSpeed(int kind) const { return InKinds(kind) ? m_AggressiveTurnSpeeds[kind] : 0.0f; }
  // Draws of sound variants; never the race's stream.
  RandomStream& OwnRandom() { return m_OwnRandom; }

  // Registered fields.
  float fSightRange = 2000.0f;
  float fMinRecognitionRange = 1000.0f;
  float fMaxRecognitionRange = 2000.0f;
  float fMaxEnemyKeepingDistance = 2000.0f;

 protected:
  static bool InKinds(int kind) { return kind >= 0 && kind < kSpeedKinds; }
  // The species' tables: the base speeds of every alarm level, the base turn
  // speeds (second half: facing the way), and the aggressive ones.
  void SetSpeedTables(const float (&base)[kSpeedKinds], const float (&turnFirst)[kSpeedKinds],
                      const float (&turnSecond)[kSpeedKinds], const float (&aggressive)[kSpeedKinds],
                      const float (&aggressiveTurn)[kSpeedKinds]);
  // The numbers the biting species share.
  void MakeBiter();
  // A sound of the animal, its "XX" filled from the animal's own stream.
  int PlayOwnSound(const qrv::string& name, bool variant);
  qrv::string PickVariant(const qrv::string& name);
  bool IsPlayerNearer(float distance) const;
  void SetWalkingLimits(float first, float second) {
    m_WalkingLimits[0] = first;
    m_WalkingLimits[1] = second;
  }

  float m_ViewAngle = 115.0f;
  float m_BiteDamage = 100.0f;
  float m_AttackDistance = 0.0f;
  float m_BiteReach = 0.0f;
  qrv::string m_AttackElementName;
  int m_AttackElementId = 0;
  float m_BiteDelay = 0.0f;
  qrv::string m_DeathSound;
  qrv::string m_HitSound;
  qrv::string m_WalkStepSound;
  float m_WalkStepParam = 100.0f;
  qrv::string m_RunStepSound;
  float m_RunStepParam = 100.0f;
  float m_AnimationBlendTime = 0.7f;
  qrv::string m_BiteSound;
  float m_AggressiveSpeeds[kSpeedKinds] = {};
  float m_AggressiveTurnSpeeds[kSpeedKinds] = {};
  bool m_Aggressive = false;
  float m_LastHitReactionTime = -100.0f;
  float m_HitReactionInterval = 10.0f;
  bool m_BitingEnabled = false;
  float m_BiteTime = 0.0f;
  float m_LastBiteTime = -100.0f;
  float m_BiteInterval = 1.0f;
  bool m_Dead = false;
  bool m_HitReactionRunning = false;
  float m_WalkingLimits[2] = {30.0f, 90.0f};

 private:
  AIMotionState m_PreviousMotion;
  bool m_HasPreviousMotion = false;
  vec3 m_FacingDirection;
  RandomStream m_OwnRandom;
  int m_LastSound = -1;
  static constexpr int kNoLoadedAnim = -100;
  int m_LoadedAnimIndex = kNoLoadedAnim;
  qrv::string m_LastSoundName;

 public:
  // What the attack scenario and its biting task read.
  float GetAttackDistance() const { return m_AttackDistance; }
  float GetBiteDelay() const { return m_BiteDelay; }
  float GetBiteDamage() const { return m_BiteDamage; }
  float GetBiteReach() const { return m_BiteReach; }
  float GetHitReactionInterval() const { return m_HitReactionInterval; }
  const qrv::string& GetLastSoundName() const { return m_LastSoundName; }
};
