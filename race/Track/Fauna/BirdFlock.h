#pragma once
// Flocks of birds beside the track: a spawner sets its birds on the ground
// around it, and when a level script invokes it (racers coming) they take
// off along a route of waypoints and vanish. Scenery only.

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/RuntimeRand.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/RaceCar/ResourceUser.h"

class WanderingBirdWaypoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x28156;
  static CRTTIGameScript<WanderingBirdWaypoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  WanderingBirdWaypoint();
  void OnCreate() override;
  void OnRenderVis() override;

  WanderingBirdWaypoint* m_Next = nullptr;
  float m_DesiredSpeed = 500.0f;
  float m_DesiredSpread = 1000.0f;
  float m_DesiredHeight = 100.0f;
  bool m_Terminal = false;
};

// The flock's tuning that designers never see: kept and saved with the
// spawner and its birds in this order. Only the goal height takes part.
using BirdTuning = std::array<float, 12>;
inline constexpr BirdTuning kBirdTuning = {10.0f, 1000.0f, 0.2f, 0.2f, 500.0f, 1500.0f,
                                           25.0f, 1000.0f, 1.0f, 2.0f, 0.5f,   0.33f};
inline constexpr int kBirdGoalHeight = 1;

class BirdSpawner;

class WanderingBird : public ModelObject {
 public:
  static constexpr int kClassId = 0x28155;
  static constexpr int kSaveChunkId = 1336;
  enum EState { kStanding = 1, kFlying = 2 };
  static constexpr float kFlyAnimRate = 30.0f;

  static CRTTIGameScript<WanderingBird> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnFrame() override;
  void OnActivateOnModule() override;
  void OnDeactivateOnModule() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // What the spawner hands a bird before its creation completes.
  void Configure(const BirdSpawner& spawner, float speedFactor, float scale, uint32_t drawSeed);
  // Stands the bird on the ground at a random spot around the spawner.
  void Place();
  // Shown again: placed anew, standing, facing the flock's way.
  void Land();
  void TakeOff(WanderingBirdWaypoint* first);

  int GetState() const { return m_State; }
  WanderingBirdWaypoint* GetWaypoint() const { return m_Waypoint; }
  const vec3& GetTarget() const { return m_Target; }
  const vec3& GetHeading() const { return m_Heading; }
  float GetSpeed() const { return m_Speed; }
  float GetScale() const { return m_Scale; }
  float GetSpeedFactor() const { return m_SpeedFactor; }
  const vec3& GetFlockOffset() const { return m_FlockOffset; }

 private:
  void Fly(float dt);
  void NewTarget(const WanderingBirdWaypoint& waypoint);

  vec3 m_Goal;
  vec3 m_SpawnerPosition;
  vec3 m_FlockHeading{0.0f, 0.0f, 1.0f};
  vec3 m_FlockOffset;
  float m_SpeedFactor = 1.0f;
  float m_Scale = 1.0f;
  WanderingBirdWaypoint* m_Waypoint = nullptr;
  vec3 m_Target;
  float m_Budget = 0.0f;
  float m_Speed = 0.0f;
  vec3 m_Heading{0.0f, 0.0f, 1.0f};
  float m_FlyingTime = 0.0f;
  int m_State = kStanding;
  // Copied from the spawner.
  float m_Radius = 500.0f;
  float m_Inertia = 1.0f;
  float m_EscapingAcceleration = 1000.0f;
  float m_ModelHeightBias = 5.0f;
  BirdTuning m_Tuning = kBirdTuning;
  // The bird's own draws: what others draw from the shared stream between
  // its frames (and the order birds run in after a load) leave its flight alone.
  RuntimeRandStream m_Draws;
  // Kept for the save's layout; nothing reads them.
  vec3 m_ReservedVectors[2];
  float m_Reserved[5] = {0.0001f, 0.0001f, 0.0f, 1.0f, 0.2f};
};

class BirdSpawner : public EditorRenderableObject, public iact_Invoke, public iact_StartStop, public IResourceUser {
 public:
  static constexpr int kClassId = 0x28154;
  static constexpr int kSaveChunkId = 1337;
  // Each bird is a model made with the spawner; a level asking for more
  // than any flock needs gets none.
  static constexpr int kMaxBirds = 1000;

  static CRTTIGameScript<BirdSpawner> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BirdSpawner();

  void Invoke() override;
  void Start() override;
  void Stop() override;
  void Toggle() override;

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  const std::vector<WanderingBird*>& GetBirds() const { return m_Birds; }
  const vec3& GetGoal() const { return m_Goal; }
  const vec3& GetHeading() const { return m_Heading; }
  float GetFlightTimer() const { return m_FlightTimer; }
  const BirdTuning& GetTuning() const { return m_Tuning; }

  int m_NumberOfBirds = 6;
  float m_ScaleRandomization = 0.2f;
  float m_SpeedRandomization = 0.1f;
  float m_EscapingAcceleration = 1000.0f;
  float m_Inertia = 1.0f;
  float m_Radius = 500.0f;
  bool m_KillOnFlight = false;
  float m_FlyingLifeTime = 10.0f;
  float m_ModelScale = 1.0f;
  float m_ModelHeightBias = 5.0f;
  qrv::string m_MeshName = "Bird_BlackPhoebe.MSH";
  WanderingBirdWaypoint* m_FirstWaypoint = nullptr;

 private:
  void CreateFlock();
  void ShowBird(size_t index);

  BirdTuning m_Tuning = kBirdTuning;
  vec3 m_Heading{0.0f, 0.0f, 1.0f};
  vec3 m_Goal;
  float m_GoalDistance = 0.0f;
  std::vector<WanderingBird*> m_Birds;
  std::vector<int> m_BirdIds;
  float m_FlightTimer = 0.0f;
  bool m_Created = false;
};
