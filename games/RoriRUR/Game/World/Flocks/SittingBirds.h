#pragma once
// Perching birds: a vulture sits on a perch the level places, idles, and
// flies off when the player comes close, or makes a noise while near; in the
// air it joins the circling flock it came from. The perch (spawner) shows
// its bird when the player comes within its spawn distance and takes it away
// again when he leaves before it was scared; a perch fires once.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "games/RoriRUR/Game/World/Flocks/Boids.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"

class SittingBirdBoidFlock;

class SittingBirdBoid : public BirdBoid {
 public:
  static constexpr int kClassId = 140483;
  static constexpr int kHitEffectDamageKind = 2;
  static constexpr float kIdleDelayMin = 10.0f, kIdleDelayMax = 30.0f;
  static constexpr float kTakeOffSpeed = 10.0f;
  static constexpr const char* kIdleAnimFirst = "vulture_stand_idle01";
  static constexpr const char* kIdleAnimSecond = "vulture_stand_idle02";
  static constexpr const char* kTakeOffAnim = "vulture_stand2fly";
  static constexpr const char* kRootElement = "OffsetHelper";
  static CRTTIGameScript<SittingBirdBoid> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SittingBirdBoid();

  virtual void StartIdle();
  // Script method "ChangeIdleAnim": the other idle, and the next change.
  virtual void ChangeIdleAnim();
  virtual void StartToFly(SittingBirdBoidFlock* flock, const char* soundName);
  // Script method "UpdateStartToFly": every frame of the take-off.
  virtual void UpdateStartToFly();
  virtual void PlayHitEffects(const vec3& position, const vec3& direction);

  const char* GetClassName() const override { return "SittingBirdBoid"; }
  void OnCreate() override;
  void OnDestroy() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) override;
  void Die() override;
  void StartFlyAnim() override;
  void Hide() override;
  // A perched bird is no target of the player's aim help until it flies.
  void OnActivateOnModule() override {}
  void DescribeState(std::string& out) override;

  // The idle draws come from a stream of the bird's own, started by its perch.
  void SeedDraws(uint64_t seed) { m_Rng = RandomStream(seed); }
  // Where the bird sits, for the world dump.
  void SetPerchName(const std::string& name) { m_PerchName = name; }
  bool IsPerched() const { return m_Perched; }
  bool IsTakingOff() const { return m_FlyingTo != nullptr && !m_Perched && !m_Active && !IsDead(); }
  // The flock sets it as the bird joins: straight out along its facing.
  void SetTakeOffVelocity(const vec3& velocity);
  SittingBirdBoidFlock* GetFlyingTo() const { return m_FlyingTo; }
  float GetPerchNoiseTime() const { return m_PerchNoiseTime; }
  float GetTakeOffDuration() const { return m_TakeOffDuration; }
  vec3 GetTakeOffFacing() const { return m_Facing; }
  int GetIdleAnimHandle() const { return m_IdleAnim; }
  bool GetIdleToggle() const { return m_IdleToggle; }
  int GetTakeOffSound() const { return m_TakeOffSound; }
  int GetHitEffectsPlayed() const { return m_HitEffectsPlayed; }

 protected:
  const char* FlyAnimName() const override { return "Vulture_Fly"; }
  void CancelShownCalls() override;
  void StopTakeOffSound();

  int m_IdleAnim = -1;
  bool m_IdleToggle = false;
  int m_TakeOffSound = -1;
  SittingBirdBoidFlock* m_FlyingTo = nullptr;
  vec3 m_StartOffset;
  float m_TakeOffElapsed = 0.0f;
  vec3 m_StartPosition;
  vec3 m_Facing;
  float m_TakeOffDuration = 0.0f;
  bool m_Perched = false;
  float m_PerchNoiseTime = -10.0f;
  int m_HitEmitters[3] = {0, 0, 0};
  int m_HitParticles[3] = {0, 0, 0};
  std::string m_HitEffectName{"hithen"};
  RandomStream m_Rng;
  std::string m_PerchName;
  int m_HitEffectsPlayed = 0;
};

class SittingBirdBoidFlock : public BirdBoidsFlock, public IResourceUser {
 public:
  static constexpr int kClassId = 140485;
  static CRTTIGameScript<SittingBirdBoidFlock> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  SittingBirdBoidFlock();

  virtual SittingBirdBoid* CreatePerchingBird();
  virtual void RemovePerchingBird(SittingBirdBoid* bird);
  virtual void StartFlying(SittingBirdBoid* bird);

  void OnBoidDied(IBoid* boid) override;
  void RemoveBoid(IBoid* boid) override;
  void OnDestroy() override;
  void PostLoad() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  const std::vector<SittingBirdBoid*>& GetPerchingBirds() const { return m_PerchingBirds; }

 private:
  void RemoveEveryPerchingBird();

  std::vector<SittingBirdBoid*> m_PerchingBirds;
};

class SittingBirdBoidSpawner : public EditorRenderableObject, public iact_StartStop, public IResourceUser {
 public:
  static constexpr int kClassId = 140484;
  static constexpr int kSaveChunkId = 170;
  static CRTTIGameScript<SittingBirdBoidSpawner> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SittingBirdBoidSpawner();

  // Script methods "TryToShow" and "TryToScareOff", each run every
  // m_CheckInterval seconds in its turn.
  virtual void TryToShow();
  virtual void TryToScareOff();
  virtual void ShowBird();
  virtual void ResetToWaiting();
  virtual void ScareOff();

  // ---- iact_StartStop: a script may scare the bird off ----
  void Start() override { ScareOff(); }
  void Stop() override {}
  void Toggle() override {}

  void OnActivateOnModule() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  bool IsEnabled() const { return m_Enabled; }
  bool WasScaredOff() const { return m_ScaredOff; }
  SittingBirdBoid* GetBird() const { return m_Bird.Get(); }

  // Registered fields.
  SittingBirdBoidFlock* m_Flock = nullptr;
  float m_SpawnDistance = 50000.0f;
  float m_ScaredDistance = 10000.0f;
  float m_AbsoluteScareDist = 2000.0f;
  float m_CheckInterval = 1.0f;
  qrv::string m_FlyAwaySound{"sitting_vulture_take_off.wav"};

 private:
  vec3 PlayerPosition() const;
  float PlayerDistance2() const;
  void SquareDistances();
  SittingBirdBoidFlock* Flock() const { return m_FlockRef.Get(); }

  bool m_Enabled = true;
  bool m_ScaredOff = false;
  LiveObjectRef<SittingBirdBoid> m_Bird;
  LiveObjectRef<SittingBirdBoidFlock> m_FlockRef;
  int m_BirdsShown = 0;
  float m_SpawnDistance2 = 0.0f, m_ScaredDistance2 = 0.0f, m_AbsoluteScareDist2 = 0.0f;
};

extern const CRTTIVoidMethod g_SittingBirdBoidChangeIdleAnimMethod;
extern const CRTTIVoidMethod g_SittingBirdBoidUpdateStartToFlyMethod;
extern const CRTTIVoidMethod g_SittingBirdBoidSpawnerTryToShowMethod;
extern const CRTTIVoidMethod g_SittingBirdBoidSpawnerTryToScareOffMethod;
