#pragma once
// Flocks: an object placed in a level (or made by the nature) that owns a
// population of boids (Boids.h), shows them round itself, steers them every
// frame with leaders and followers, and hides them when the player is away.
// Fish school in a small box round the flock; eagles and vultures circle
// high over the land. The boids come from one pool per class and mesh that
// every flock of the process shares, made ahead of time.

#include <list>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"

class IBoid;
class FishPoint;
class Nature;

class BoidsFlock : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 140447;
  static constexpr int kSaveChunkId = 1285;
  static constexpr int kMaxCreatedPerFrame = 5;
  static constexpr float kViewMemory = 3.0f;
  static CRTTIGameScript<BoidsFlock> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BoidsFlock();
  ~BoidsFlock() override;

  virtual void ShowEditorMesh(bool show);
  virtual void UpdatePopulation();
  // Script method "DelayedBoidsCreation".
  virtual void DelayedBoidsCreation();
  virtual void ShowAll();
  virtual bool CanAppear(const vec3& playerPosition, bool outsideView);
  virtual bool CanDespawnAll(const vec3& viewPosition, const vec3& viewDirection) const;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  virtual IBoid* CreateBoid();
  virtual IBoid* AddNewBoid();
  virtual int TakeBoidsFromPool(int count);
  virtual void PrecreatePool();
  virtual const std::vector<IBoid*>& GetBoids() const { return m_Boids; }
  virtual float GetMaxSpeed() const { return m_MaxSpeed; }
  virtual void SetPopulation(int count);
  virtual vec3 GetSpawnPosition();
  virtual float BoidDistance(IBoid* a, IBoid* b) const;
  virtual void OnBoidDied(IBoid* boid);
  // The boid leaves the lists of this flock (a hidden or deleted boid).
  virtual void RemoveBoid(IBoid* boid);
  // A hidden boid leaves the flock for the shared pool.
  void ReturnToPool(IBoid* boid);
  virtual int CountActive() const;
  virtual void SetBounds(const vec3& minimum, const vec3& maximum);
  virtual void GetWorldBounds(vec3& minimum, vec3& maximum) const;
  virtual void GetLocalBounds(vec3& minimum, vec3& maximum) const;
  virtual void UpdateGroup(std::vector<IBoid*>& list);
  virtual void UpdateBoidAgainstLater(size_t index);
  virtual void UpdateLeader(IBoid* leader);
  virtual void AttachToLeader(IBoid* boid);
  virtual void MoveBoid(IBoid* boid);
  virtual void UpdateSpeedFactor(IBoid* boid);
  virtual bool IsShown() const { return m_Shown; }
  virtual void RegisterWithNature();
  virtual bool CanSee(IBoid* boid, IBoid* other, float d2) const;
  virtual vec3 GetPlacementPoint();
  virtual void PromoteToLeader(IBoid* boid);
  virtual void DemoteLeader(IBoid* leader, IBoid* newLeader);
  virtual void AssignLeaders();
  virtual void MergeLeaders();
  virtual void SetGroupRadius(float radius);

  void OnCreate() override;
  void OnPostCreate() override;
  void OnPostUpdate() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // A boid is going (deleted by its flock, a script or the level's end):
  // no list of any flock or of the pool may keep it.
  static void ForgetBoid(IBoid* boid);
  static size_t GetPoolSize();
  static int GetLiveFlocks();
  const std::vector<IBoid*>& GetLeaders() const { return m_Leaders; }
  float GetLastSeenTime() const { return m_LastSeenTime; }
  float GetPromotionRadius2() const { return m_PromoteRadius2; }
  float GetMergeRadius2() const { return m_MergeRadius2; }
  float GetFollowRadius2() const { return m_FollowRadius2; }
  float GetMaxTurnAngle() const { return m_MaxTurnAngle; }
  float GetLookAhead() const { return m_LookAhead; }
  float GetAvoidancePush() const { return m_AvoidancePush; }
  float GetNoiseDurationMin() const { return m_NoiseDurationMin; }
  float GetNoiseDurationMax() const { return m_NoiseDurationMax; }
  bool IsAppearPending() const { return m_AppearRequest; }
  bool IsRegisteredWithNature() const { return m_Registered; }
  void ForgetNature() { m_Registered = false; }
  // Out of the nature's lists, when it is in them (a flock the nature takes
  // over as its roaming flock).
  void UnregisterIfRegistered();

  // Registered fields.
  int m_Population = 30;
  qrv::string m_BoidClassName{"Boid"};
  qrv::string m_BoidMeshName{"Fish.msh"};
  float m_VisionRange = 50.0f;
  float m_MinSeparation = 45.0f;
  float m_MaxSpeed = 75.0f;
  float m_SpawnRangeMin = 3000.0f;
  float m_SpawnRangeMax = 3500.0f;
  float m_MaxNoiseDist2 = 250000.0f;
  float m_MaxNoiseReactionDist2 = 62500.0f;

 protected:
  float Now() const { return static_cast<float>(GetTime()); }
  float Draw(float a, float b) const;
  // The speed factor without the bounds handling of the fish flocks.
  virtual bool SlowsOutOfBounds() const { return true; }
  void HideEveryBoid();
  void RemoveEveryBoid();
  vec3 RandomBoxPoint(float side) const;
  Nature* FindNature() const;

  // Tuning that the level does not set; bird flocks change some.
  float m_GoalTimeMin = 6.0f, m_GoalTimeMax = 9.0f;
  float m_UpdateMin = 0.02f, m_UpdateMax = 0.03f;
  float m_RawWeights[6] = {1.0f, 1.0f, 1.0f, 1.2f, 3.0f, 2.0f};
  float m_Weights[6] = {};
  float m_LookAhead = 30.0f;
  float m_AvoidancePush = 100.0f;
  float m_NoiseDurationMin = 1.0f, m_NoiseDurationMax = 1.8f;
  float m_NoiseRampMin = 1.1f, m_NoiseRampMax = 1.7f;
  float m_NoiseBoost = 1.5f;
  float m_MaxTurnAngle = 10.0f;
  float m_GoalReached2 = 900.0f;
  float m_LeaderFactorMin = 0.75f, m_LeaderFactorMax = 1.125f;
  float m_FollowerFactorMin = 0.75f, m_FollowerFactorMax = 1.5f;
  int m_SplitThreshold = 2;
  float m_PlacementSide = 20.0f;
  float m_GoalSide = 70.0f;
  bool m_SpeedFactorUpdate = true, m_Movement = true, m_LeaderSystem = true;

  std::vector<IBoid*> m_Boids;
  std::vector<IBoid*> m_Leaders;
  bool m_Shown = false;
  bool m_AppearRequest = false;
  vec3 m_WorldMin, m_WorldMax, m_Centre, m_LocalMin, m_LocalMax;
  float m_HalfDiagonal = 0.0f;
  vec3 m_LastSpawnPoint;
  const CRTTI* m_BoidClass = nullptr;
  float m_LastSeenTime = -100.0f;
  float m_NextAssignTime = 0.0f, m_NextMergeTime = 0.0f;
  float m_FollowRadius2 = 0.0f, m_PromoteRadius2 = 0.0f, m_MergeRadius2 = 0.0f;
  float m_VisionRange2 = 0.0f, m_MinSeparation2 = 0.0f, m_SpawnRangeMin2 = 0.0f, m_SpawnRangeMax2 = 0.0f;
  float m_SpeedMidpoint = 0.0f;
  bool m_Registered = false;
  bool m_Created = false;
};

class FishBoidsFlock : public BoidsFlock {
 public:
  static constexpr int kClassId = 140458;
  static CRTTIGameScript<FishBoidsFlock> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  FishBoidsFlock();
  void DescribeState(std::string& out) override;

  // Editable and kept: the fish points the flock's fish may swim out to.
  qrv::vector<FishPoint*> m_StartingFishpoints;
};

class BirdBoidsFlock : public BoidsFlock {
 public:
  static constexpr int kClassId = 140445;
  static CRTTIGameScript<BirdBoidsFlock> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  BirdBoidsFlock();

  virtual void SetArrivalTime(float time) { m_ArrivalTime = time; }
  virtual float GetArrivalTime() const { return m_ArrivalTime; }
  // Script method "CheckDespawn".
  virtual bool CheckDespawn();
  void CheckDespawnNow() { CheckDespawn(); }
  bool IsLocal() const { return m_Local; }
  void SetLocal(bool local) { m_Local = local; }
  // A roaming flock's flight band high over the level's terrain: the flock
  // stops being local and its bounds become the band.
  virtual void PrepareFlightBand();
  // The height a roaming flock starts at: the middle of its band.
  virtual float GetFlightHeight() const;

  void UpdatePopulation() override;
  vec3 GetSpawnPosition() override;
  void UpdateSpeedFactor(IBoid* boid) override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;

 protected:
  bool m_Local = true;
  float m_ArrivalTime = 0.0f;
};

class VultureBirdBoidsFlock : public BirdBoidsFlock {
 public:
  static constexpr int kClassId = 140494;
  static CRTTIGameScript<VultureBirdBoidsFlock> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  VultureBirdBoidsFlock();
};

extern const CRTTIVoidMethod g_BoidsFlockDelayedCreationMethod;
extern const CRTTIVoidMethod g_BirdBoidsFlockCheckDespawnMethod;
