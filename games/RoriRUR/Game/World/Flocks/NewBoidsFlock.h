#pragma once
// The newer flock: one placed object whose editor box is the flock's volume
// makes its boids, a brain record of its own and a body object (BoidBodies.h)
// for each, and steers them all in one job a frame. The job reads a copy of
// the bodies taken at the module's post-update and may run on a worker
// thread until the next frame update, when the flock hands each body its
// desired velocity. The job owns its own random stream and touches no engine
// object, so a flock steered on the worker and the same flock steered on the
// main thread move their boids alike, frame for frame.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "foundation/Thread.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"

class NewBoidsFlock;
namespace os {
class AutoResetEvent;
}

// What a flock needs of the bodies it moves.
class IBoidBody {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IBoidBody() = default;

  virtual void SetBodyMeshName(const char* mesh) = 0;
  virtual void InitBody() = 0;
  // The body forgets its flock and goes through the object manager.
  virtual void DeleteBody() = 0;
  virtual void SetFlock(NewBoidsFlock* flock) = 0;
  virtual void Spawn(const vec3& position, const vec3& forward, const vec3& up) = 0;
  virtual void SetDesiredVelocity(const vec3& velocity) = 0;
  virtual vec3 GetBodyPosition() const = 0;
  virtual vec3 GetBodyForward() const = 0;
  virtual vec3 GetBodyUp() const = 0;
  virtual vec3 GetVelocity() const = 0;
  virtual float GetMaxSpeed() const = 0;
  virtual bool IsBodyDead() const = 0;
  virtual void Update(float dt) = 0;
};

// The steering state of one boid, kept by value in its flock.
class BoidBrain : public CRTTIObject {
 public:
  static constexpr int kClassId = 0x22346;
  static CRTTINative<BoidBrain> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool isLeader = false;
  bool active = false;
  vec3 target;
  // Index of the followed brain in the flock's array; -1 for none.
  int leader = -1;
  NewBoidsFlock* flock = nullptr;
  IBoidBody* body = nullptr;
  vec3 separation, positionSum, headingSum, seek;
  int neighbours = 0;
  int previousNeighbours = 0;
  float nextRetargetTime = 0.0f;
  vec3 position, heading, velocity;
  vec3 steering;
  float speed = 0.0f;
  float maxSpeed = 0.0f;
  float centreDistance = 0.0f;
  float wanderYaw = 0.0f, wanderPitch = 0.0f;
};

struct NoiseRecord {
  vec3 position;
  float expiry = 0.0f;
  int type = 0;
};

class NewBoidsFlock : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x22340;
  static constexpr int kSaveChunkId = 1286;
  static constexpr int FLOCK_ACTIVE = 0x01;
  static constexpr int FLOCK_THREADED = 0x02;
  static constexpr int FLOCK_SNAPSHOT = 0x04;
  static constexpr int FLOCK_APPLYING = 0x08;
  static constexpr int FLOCK_APPLY_PENDING = 0x10;
  static constexpr const char* kLateBeforeFrame =
      "NewBoidsFlock didn't finish update before OnFrame! Time raport: waiting time ";
  static constexpr const char* kLateBeforeFrameAndPostUpdate =
      "NewBoidsFlock didn't finish update before OnFrame and OnPostUpdate!!! Time raport: waiting time ";
  static CRTTIGameScript<NewBoidsFlock> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NewBoidsFlock();
  ~NewBoidsFlock() override;

  // Driven by the level's nature: FinishUpdate at the module's frame update,
  // StartUpdate at its post-update.
  virtual void FinishUpdate();
  virtual void StartUpdate();
  virtual vec3 GetRandomSpawnPoint();
  virtual vec3 GetRandomTargetPoint();
  virtual void SetFlockFlags(int flags);

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  // A body deleted by someone else leaves its brain without a body.
  void ForgetBody(IBoidBody* body);
  void OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  void MeasureRadius();
  void SetPopulation(int count);
  bool SpawnBoid();
  void PlaceBoids();
  void MergeNoises();
  void SnapshotBodies();
  void UpdateBrains();
  void ApplySteering();
  void ReportLateJob(const char* text);
  void RespawnBoidsInPlace();
  bool StartJobThread();
  void StopJobThread();

  // ---- what the game and the tests read ----
  int GetFlockFlags() const { return m_Flags; }
  // The main thread sees the brains only between jobs: a running job is
  // waited for first.
  const std::vector<BoidBrain>& GetBrains() const {
    WaitForJob();
    return m_Brains;
  }
  std::vector<BoidBrain>& Brains() {
    WaitForJob();
    return m_Brains;
  }
  int CountLeaders() const;
  // Whether the body's brain leads, once the job is done with the brains.
  bool IsBodyLeader(const IBoidBody* body) const;
  float GetRadius() const { return m_Radius; }
  vec3 GetBoxMinimum() const { return m_BoxMin; }
  vec3 GetBoxMaximum() const { return m_BoxMax; }
  // The box's top corner in the world, as the job's copy of the transform has it.
  vec3 GetWorldBoxTop() const { return PointLocalToWorld(m_BoxMax); }
  float GetHearingRange() const { return m_HearingRange; }
  size_t GetActiveNoiseCount() const { return m_ActiveNoises.size(); }
  size_t GetPendingNoiseCount() const { return m_PendingNoises.size(); }
  const std::vector<NoiseRecord>& GetActiveNoises() const { return m_ActiveNoises; }
  long long GetJobsRun() const { return m_JobsRun.load(std::memory_order_acquire); }
  long long GetLateJobs() const { return m_LateJobs; }
  bool IsJobRunning() const { return m_JobRunning.load(std::memory_order_acquire); }
  bool IsJobLate() const { return m_JobLate; }
  bool HasWorker() const { return m_Event != nullptr && m_Thread.has_handle; }
  bool IsRegisteredWithNature() const { return m_Registered; }
  void ForgetNature() { m_Registered = false; }
  // The forces as the job weighs them (raw weights over their sum).
  const float* GetWeights() const { return m_Weights; }
  uint64_t GetJobRandomState() const { return m_JobRandom.GetState(); }

  // The real-time run defers a job still running at the frame update; the
  // fixed-step run waits for it, so its results never hang on thread timing.
  void SetWaitsForJob(bool waits) { m_WaitsForJob = waits; }
  // Tests: this flock's worker holds before each job until released.
  void HoldWorker(bool hold) { m_HoldWorker.store(hold, std::memory_order_release); }

  // Job pieces, public for the rules' tests.
  vec3 Seek(const vec3& point, const BoidBrain& brain, float scale) const;
  vec3 SeparationForce(int w, int s);
  void ElectLeader(int w, int s, float& nearest, float d2);
  void TransferFollowers(int newLeader, int yielding);
  void MakeLeader(int brain);
  void Wander(int brain, float now);
  vec3 BoundsForce(const BoidBrain& brain) const;
  vec3 NoiseAvoidanceForce(const BoidBrain& brain, float now) const;

  // Registered fields.
  int m_Population = 100;
  qrv::string m_BoidBrainClassName{"BoidBrain"};
  qrv::string m_BoidBodyClassName{"FishBody"};
  qrv::string m_BoidMeshName{"Fish.msh"};
  float m_VisionRange = 50.0f;
  float m_MinSeparation = 60.0f;

  float m_LeaderRange = 65.0f;
  bool m_UseLeaders = true;
  float m_RetargetTimeMin = 7.0f, m_RetargetTimeMax = 10.0f;
  float m_ArrivalRadiusSq = 900.0f;
  float m_RawWeights[6] = {1.0f, 1.0f, 0.9f, 1.6f, 3.0f, 2.0f};
  float m_SpawnBoxSize = 20.0f;
  float m_TargetBoxSize = 60.0f;
  float m_HearingRange = 500.0f;
  float m_NoiseType1Factor = 12.0f, m_NoiseType3Factor = 2.0f;
  float m_NoiseTimeMin = 1.0f, m_NoiseTimeMax = 1.8f;

 protected:
  // The local point of a target box draw: x, y, z from the job's stream.
  vec3 DrawBoxPoint(RandomStream& stream, float side, bool withHeight) const;
  // The ground under a local (x, z) of the box: a trace from its top to its floor.
  vec3 GroundUnder(const vec3& local) const;
  virtual bool PlacesOnGround() const { return false; }
  void SnapshotTransform();
  void ComputeRanges();
  void NormaliseWeights();
  void ActivateBrain(BoidBrain& brain, const vec3& position, const vec3& forward, const vec3& up);
  void RegisterWithNature();
  void UnregisterFromNature();
  void RunJobHere();
  void WaitForJob() const;
  void DrawQueuedLines();
  void DestroyBrains();
  static uint32_t WorkerMain(void* argument, ThreadRecord* record);
  uint32_t Clock() const;

  float m_Weights[6] = {};
  float m_Radius = 0.0f;
  vec3 m_BoxMin, m_BoxMax;
  vec3 m_Centre;
  float m_Now = 0.0f;
  mtx43 m_ToWorld, m_ToLocal;
  float m_Vision2 = 0.0f, m_Separation2 = 0.0f, m_Leader2 = 0.0f, m_Follow2 = 0.0f, m_Merge2 = 0.0f,
        m_Hearing2 = 0.0f;
  int m_Flags = FLOCK_THREADED;
  std::vector<BoidBrain> m_Brains;
  std::vector<NoiseRecord> m_ActiveNoises, m_PendingNoises;

  struct DebugLine {
    vec3 from, to;
    uint32_t colour;
  };
  std::vector<DebugLine> m_Lines;
  size_t m_LineCount = 0;

  // The job's own draws: seeded from the object id at creation and at load.
  RandomStream m_JobRandom;
  std::atomic<bool> m_JobRunning{false};
  std::atomic<bool> m_Quit{false};
  std::atomic<bool> m_HoldWorker{false};
  std::atomic<long long> m_JobsRun{0};
  bool m_JobLate = false;
  long long m_LateJobs = 0;
  uint32_t m_RequestTick = 0, m_StartTick = 0, m_EndTick = 0;
  os::AutoResetEvent* m_Event = nullptr;
  ThreadRecord m_Thread;
  bool m_NoWorkerReported = false;
  bool m_WaitsForJob = true;
  bool m_Registered = false;
};

class NewBoidsFlockBirds : public NewBoidsFlock {
 public:
  static constexpr int kClassId = 0x22341;
  static CRTTIGameScript<NewBoidsFlockBirds> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  NewBoidsFlockBirds();
};

class NewBoidsFlockFishes : public NewBoidsFlock {
 public:
  static constexpr int kClassId = 0x22342;
  static CRTTIGameScript<NewBoidsFlockFishes> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  NewBoidsFlockFishes();
};

class NewBoidsFlockAnimals : public NewBoidsFlock {
 public:
  static constexpr int kClassId = 0x22343;
  static CRTTIGameScript<NewBoidsFlockAnimals> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  NewBoidsFlockAnimals();
  // Its target points need a trace of the level: the job stays on the main thread.
  void SetFlockFlags(int flags) override;

 protected:
  bool PlacesOnGround() const override { return true; }
};

class NewBoidsFlockVultureBirds : public NewBoidsFlockBirds {
 public:
  static constexpr int kClassId = 0x22344;
  static CRTTIGameScript<NewBoidsFlockVultureBirds> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  NewBoidsFlockVultureBirds();
};
