#pragma once
// A small spider crawling over the bark of one tree. It has no physics: each
// step moves it a fixed length along the surface, found by two line tests,
// and it keeps a ring of steps ahead of what it shows, so that its shown
// path can be smoothed. It turns now and then, keeps to a height band of its
// tree, pauses, and goes back to the nature's pool when the camera is far
// or anything hurts it.

#include <array>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"

class Nature;

class TreeBeetle : public Actor, public ITreeBeetle {
 public:
  static constexpr int kClassId = 0x224CB;
  static constexpr const char* kMeshName = "Spider.msh";
  static constexpr const char* kDeathEffect = "SpiderDeath";
  static constexpr int kRing = 30;
  static constexpr float kScale = 0.2f;
  static constexpr float kWalkSpeed = 15.0f;
  static constexpr float kMaxFirstStep = 20.0f;
  static constexpr float kDespawnDistance = 1500.0f;
  static constexpr float kFailedStepPause = 5.0f;
  static CRTTIGameScript<TreeBeetle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TreeBeetle();

  // ITreeBeetle.
  bool IsInUse() const override { return m_InUse; }
  void Remove() override;
  int GetTreeId() const override { return m_TreeId; }
  void SetTreeModel(IGSObject* tree) override;
  bool Spawn(int instance) override;
  void SetHeightBand(float low, float high) override { m_BandLow = low, m_BandHigh = high; }
  void SetOwner(IGSObject* owner) override;
  void SetLastUpdateTime(float time) override { m_LastUpdateTime = time; }
  void SetUp(const vec3& up) override { m_StartUp = up; }
  void SetForward(const vec3& forward) override { m_StartForward = forward; }
  void SetPosition(const vec3& position) override { m_StartPosition = position; }

  virtual bool SimulateSteps(float turn, float length);
  static int NextIndex(int i) { return i >= kRing - 1 ? 0 : i + 1; }
  static int PrevIndex(int i) { return i <= 0 ? kRing - 1 : i - 1; }
  static int StepsBetween(int a, int b);
  virtual void PlayWalkAnimation();
  virtual void PlayStillAnimation();
  virtual void SchedulePause();
  virtual void AdvanceAlongPath();
  virtual void TurnRandomlyIfDue();
  virtual void UpdatePause();
  // From the frame (up0, forward0, position0) one step of the length along
  // the bark; false when the bark bends away or is not there.
  virtual bool Step(const vec3& up0, const vec3& forward0, const vec3& position0, float turn, float length,
                    vec3& up1, vec3& forward1, vec3& position1);
  virtual void SmoothPath();
  virtual void SmoothSegment(int a, int b);
  virtual void TurnRandomly();
  virtual void SteerFrom(const vec3& position, const vec3& forward, const vec3& up);
  // Where on its tree's height the point lies (0 foot, 1 top); -1 outside.
  virtual float GetRelativeHeight(const vec3& position) const;
  virtual void LoadDeathEffects();
  virtual void UnloadDeathEffects();
  // Script method "Stop".
  virtual void Stop() { Remove(); }

  void OnCreate() override;
  void RegisterWithLevel() override {
    if (!NatureCreaturesStayOffLevelLists()) Actor::RegisterWithLevel();
  }
  void UnregisterFromLevel() override {
    if (!NatureCreaturesStayOffLevelLists()) Actor::UnregisterFromLevel();
  }
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnActivateOnModule() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void DescribeState(std::string& out) override;

  static int GetLiveCount() { return s_Live; }
  static void ListResources(std::vector<std::string>& list);

  int GetIndex() const { return m_Index; }
  const vec3& GetRingPosition(int i) const { return m_Positions[static_cast<size_t>(i)]; }
  const vec3& GetRingUp(int i) const { return m_Ups[static_cast<size_t>(i)]; }
  bool IsPaused() const { return m_Paused; }
  float GetPauseStart() const { return m_PauseStart; }
  float GetPauseEnd() const { return m_PauseEnd; }
  IGSObject* GetTreeModel() const;
  float GetRemainingTurn() const { return m_RemainingTurn; }
  const vec3& GetSteer() const { return m_Steer; }
  int GetDeathEmitter() const { return m_DeathEmitter; }

 private:
  bool LineTest(const vec3& from, const vec3& to, vec3& hit, vec3& normal) const;
  float Now() const { return static_cast<float>(GetTime()); }

  int m_TreeId = -1;
  int m_TreeInstance = 0;
  int m_TreeModelId = 0;
  float m_TreeDiameter = 0.0f;
  vec3 m_StartPosition, m_StartUp, m_StartForward;
  vec3 m_LastNormal;
  float m_LastStepLength = 0.0f;
  int m_OwnerId = 0;
  float m_TurnSpeed = 0.0f;
  vec3 m_Steer{1.0f, 0.0f, 0.0f};
  float m_RemainingTurn = 0.0f;
  float m_LastUpdateTime = -1.0f;
  float m_LastRandomTurn = 0.0f;
  float m_RandomTurnDelay = 5.0f;
  std::array<vec3, kRing> m_Ups{}, m_Forwards{}, m_Positions{};
  int m_Index = 0;
  float m_PauseStart = 0.0f, m_PauseEnd = 0.0f;
  bool m_Paused = true;
  float m_BandLow = 0.0f, m_BandHigh = 1.0f;
  float m_LastHeightSteer = 0.0f;
  int m_DeathEmitter = 0, m_DeathParticle = 0, m_DeathTrace = 0;
  int m_WalkAnimation = -1;
  bool m_InUse = false;
  static int s_Live;
};
