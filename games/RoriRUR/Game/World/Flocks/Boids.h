/*
 * Splits a flock member into an interface, IBoid, and the Boid actor behind it, so flock code can
 * steer, pool and count members without knowing their class. A steering step runs in a fixed
 * order: neighbours add to the accumulators, the flock reads them back together with the boid's
 * own forces, passes the result to SetVelocity and then calls ResetAccumulators. BirdBoid puts
 * flight animation, ragdoll and auto-aim on top, while FishBoid and VultureBirdBoid declare little
 * beyond their own class record. The links between boids, and from a boid to its flock, are raw
 * pointers that own nothing.
 */
#pragma once
// Boids: one fish of a pond or one eagle or vulture circling the land. A boid
// is a full actor (it is shot, dies and hears noises) that carries its half
// of the flocking model: its velocity, the sums its neighbours add to each
// step, its leader or followers, the forces it finds itself (a noise to flee,
// the flock's box, an obstacle ahead) and the turn- and speed-limited step
// that makes a desired velocity its own. Its flock (Flocks.h) owns it, pairs
// it with its neighbours and moves it; a boid never moves by itself.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/AutoAiming.h"

class BoidsFlock;

// The flock's view of a boid. It does not derive from the engine object, so a newly created object
// reaches it by dynamic_cast (BoidsFlock::CreateBoid) and GetBoidObject leads back.
class IBoid {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IBoid() = default;

  virtual void SetPosition(const vec3& position) = 0;
  virtual void SetSpeedFactor(float factor) = 0;
  // The flock steers, moves and regroups active boids only; an inactive one may stay in its lists
  // and is skipped there.
  virtual bool IsActive() const = 0;
  virtual bool QueryFlag() const { return false; }
  virtual vec3 GetVelocity() const = 0;
  virtual vec3 GetPosition() const = 0;
  virtual vec3 GetForward() const = 0;
  virtual bool CanDespawn(const vec3& viewPosition, const vec3& viewDirection) const = 0;
  virtual void Hide() = 0;
  virtual void Show(const vec3& position, const vec3& forward) = 0;
  virtual float GetMaxSpeed() const = 0;
  virtual vec3 GetExtraForce() const { return vec3(); }
  virtual vec3 GetNoiseFleeForce() const = 0;
  virtual vec3 GetBoundsForce() const = 0;
  // A non-zero result means the way is blocked. The flock then passes it to SetVelocity by itself
  // instead of weighing it against the other forces.
  virtual vec3 GetObstacleAvoidance() = 0;
  // On false the flock drops the steering but still calls SetVelocity with the old velocity.
  virtual bool CanMove(const vec3& steering) const = 0;
  virtual void SetVelocity(const vec3& desired) = 0;
  virtual void Remove() = 0;
  virtual bool IsLeader() const = 0;
  virtual void SetLeader(bool leader) = 0;
  // Null marks a boid that belongs to no flock, as in the pool or just before Remove.
  virtual void SetFlock(BoidsFlock* flock) = 0;
  virtual BoidsFlock* GetFlock() const = 0;
  virtual float GetLastNoiseTime() const = 0;
  virtual float GetNextUpdateTime() const = 0;
  // A leader's full step waits until this time has passed; only an obstacle is handled earlier.
  virtual void SetNextUpdateTime(float time) = 0;
  // Compared by address when a flock looks for reusable boids, so classes that must not be swapped
  // need different records.
  virtual const CRTTI* GetClassRecord() const = 0;
  virtual const char* GetClassName() const = 0;
  virtual std::string GetBoidMeshName() const = 0;
  // CreateBoid sets the mesh before it calls Init. The pool later matches boids by this name,
  // ignoring case.
  virtual void SetBoidMeshName(const std::string& mesh) = 0;
  virtual void Init() = 0;
  // Distance and vector come from the boid's position in the flock's local frame times 0.02, so
  // 1.0 is 50 local units from the centre.
  virtual void SetBoundsDistance(float distance) = 0;
  virtual float GetBoundsDistance() const = 0;
  virtual void SetBoundsVector(const vec3& vector) = 0;
  virtual void NoOp() {}
  virtual void AddSeparation(const vec3& v) = 0;
  virtual void AddCohesion(const vec3& v) = 0;
  virtual void AddAlignment(const vec3& v) = 0;
  // The flock passes the vector from a follower to its leader and that vector's squared length,
  // for followers beyond the minimum separation but inside the follow radius.
  virtual void ConsiderNearest(const vec3& v, float d2) = 0;
  virtual vec3 GetSeparation() const = 0;
  virtual vec3 GetCohesion() const = 0;
  virtual vec3 GetAlignment() const = 0;
  virtual vec3 GetNearest() const = 0;
  virtual void ResetAccumulators() = 0;
  virtual void IncrementCount() = 0;
  virtual int GetCount() const = 0;
  virtual float GetNearestDistance() const = 0;
  // Leaders steer towards a goal; followers use GetNearest in the same weighted place.
  virtual vec3 GetGoal() const = 0;
  virtual void SetGoal(const vec3& goal) = 0;
  virtual float GetGoalTime() const = 0;
  virtual void SetGoalTime(float time) = 0;
  // The leader this boid follows, or null for a boid that leads or is not attached yet.
  virtual IBoid* GetOwner() const = 0;
  virtual void SetOwner(IBoid* owner) = 0;
  // Returned by reference because the flock edits the list in place. An entry here must agree with
  // that follower's GetOwner.
  virtual std::vector<IBoid*>& GetFollowers() = 0;
  // Whether the boid is shown in the world (a dead bird stays shown).
  virtual bool IsShown() const = 0;
  virtual IGSObject* GetBoidObject() = 0;
};

// The short inline overrides pass values between the flock and the fields below; the behaviour
// sits in the overrides defined out of line.
class Boid : public BrimelActor, public IBoid {
 public:
  static constexpr int kClassId = 140446;
  static constexpr float kStartHealth = 20.0f;
  static constexpr int kDeathNoiseKind = 6;
  static constexpr uint32_t kTraceMask = 31;
  static CRTTIGameScript<Boid> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Boid();
  ~Boid() override;

  // The five operations the family adds after the actor's.
  virtual void ResetState();
  virtual float DistanceTo(const IControlObject* object) const;
  // Script method "ClearNoiseMessages".
  virtual void ClearNoiseMessages();
  virtual vec3 GetBoundsVector() const { return m_BoundsVector; }

  // ---- IBoid ----
  void SetPosition(const vec3& position) override { SetWorldPosition(position); }
  void SetSpeedFactor(float factor) override { m_SpeedFactor = factor; }
  bool IsActive() const override { return m_Active; }
  vec3 GetVelocity() const override { return m_Velocity; }
  vec3 GetPosition() const override { return GetWorldPosition(); }
  vec3 GetForward() const override { return GetForwardVector(); }
  bool CanDespawn(const vec3& viewPosition, const vec3& viewDirection) const override;
  void Hide() override;
  void Show(const vec3& position, const vec3& forward) override;
  float GetMaxSpeed() const override;
  vec3 GetNoiseFleeForce() const override;
  vec3 GetBoundsForce() const override;
  vec3 GetObstacleAvoidance() override;
  bool CanMove(const vec3& steering) const override;
  void SetVelocity(const vec3& desired) override;
  void Remove() override;
  bool IsLeader() const override { return m_Leader; }
  void SetLeader(bool leader) override { m_Leader = leader; }
  void SetFlock(BoidsFlock* flock) override { m_Flock = flock; }
  BoidsFlock* GetFlock() const override { return m_Flock; }
  float GetLastNoiseTime() const override { return m_LastNoiseTime; }
  float GetNextUpdateTime() const override { return m_NextUpdateTime; }
  void SetNextUpdateTime(float time) override { m_NextUpdateTime = time; }
  // GetRTTI is virtual, so a derived boid reports its own record without overriding this.
  const CRTTI* GetClassRecord() const override { return GetRTTI(); }
  const char* GetClassName() const override { return "Boid"; }
  std::string GetBoidMeshName() const override { return GetMeshName(); }
  void SetBoidMeshName(const std::string& mesh) override { SetMeshName(mesh.c_str()); }
  void Init() override { InitObject(nullptr); }
  void SetBoundsDistance(float distance) override { m_BoundsDistance = distance; }
  float GetBoundsDistance() const override { return m_BoundsDistance; }
  void SetBoundsVector(const vec3& vector) override { m_BoundsVector = vector; }
  // The push arrives with a length between 0 and 1 and is scaled to a speed here: 0.25 at a
  // maximum speed of 100 adds 25. Cohesion and alignment are summed as given and averaged by the
  // flock.
  void AddSeparation(const vec3& v) override { m_Separation += v * GetMaxSpeed(); }
  void AddCohesion(const vec3& v) override { m_Cohesion += v; }
  void AddAlignment(const vec3& v) override { m_Alignment += v; }
  void ConsiderNearest(const vec3& v, float d2) override;
  vec3 GetSeparation() const override { return m_Separation; }
  vec3 GetCohesion() const override { return m_Cohesion; }
  vec3 GetAlignment() const override { return m_Alignment; }
  vec3 GetNearest() const override { return m_Nearest; }
  void ResetAccumulators() override;
  void IncrementCount() override { ++m_Count; }
  int GetCount() const override { return m_Count; }
  float GetNearestDistance() const override { return m_NearestDistance; }
  vec3 GetGoal() const override { return m_Goal; }
  void SetGoal(const vec3& goal) override { m_Goal = goal; }
  float GetGoalTime() const override { return m_GoalTime; }
  void SetGoalTime(float time) override { m_GoalTime = time; }
  IBoid* GetOwner() const override { return m_Owner; }
  void SetOwner(IBoid* owner) override { m_Owner = owner; }
  std::vector<IBoid*>& GetFollowers() override { return m_Followers; }
  bool IsShown() const override { return m_Shown; }
  IGSObject* GetBoidObject() override { return this; }

  // ---- engine and actor ----
  void OnCreate() override;
  void OnDestroy() override;
  void OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void Die() override;
  // Health of exactly zero already counts as destroyed.
  bool IsDestroyed() const override { return fHealth <= 0.0f; }
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  size_t GetNoiseMemorySize() const { return m_NoiseMemory.size(); }

 protected:
  // Where the flock's frame and the frame time come from.
  float Now() const { return static_cast<float>(GetTime()); }
  // The pieces of Hide a bird adds to.
  virtual void CancelShownCalls();
  void ReleaseLinks();

  struct NoiseRecord {
    vec3 source;
    float strength = 0.0f;
    float expiry = 0.0f;
  };

  float m_SpeedFactor = 1.0f;
  float m_NextUpdateTime = 0.0f;
  float m_LastNoiseTime = 0.0f;
  // Not zero, so there is a direction of travel before the first step.
  vec3 m_Velocity{0.0f, 0.0f, 10.0f};
  BoidsFlock* m_Flock = nullptr;
  // Kept apart from m_Shown, which stays true for a dead bird; steering and movement go by this
  // flag.
  bool m_Active = false;
  // Lies before any real clock value, so a new boid has no recent obstacle.
  float m_LastObstacleTime = -100.0f;
  // Owns its records; erasing an entry frees it.
  std::vector<std::unique_ptr<NoiseRecord>> m_NoiseMemory;
  bool m_Shown = false;
  vec3 m_BoundsVector;
  float m_BoundsDistance = 0.0f;
  bool m_Leader = false;
  IBoid* m_Owner = nullptr;
  float m_GoalTime = 0.0f;
  std::vector<IBoid*> m_Followers;
  // Neighbours seen since the last reset, by which the cohesion and alignment sums are divided.
  int m_Count = 0;
  vec3 m_Separation, m_Cohesion, m_Alignment, m_Nearest;
  vec3 m_Goal;
  // The largest float, so the first real distance is smaller.
  float m_NearestDistance = 3.4028235e38f;
};

// FishBoidsFlock asks for this class by name, so the registered name and that string must agree.
class FishBoid : public Boid {
 public:
  static constexpr int kClassId = 140457;
  static CRTTIGameScript<FishBoid> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  FishBoid();
  const char* GetClassName() const override { return "FishBoid"; }
};

class BirdBoid : public Boid, public IAutoAiming {
 public:
  static constexpr int kClassId = 140444;
  // A squared distance, equal to 5000 units, so it is compared without a square root.
  static constexpr float kDeadBodyDespawnDistance2 = 25000000.0f;
  static constexpr float kAimRange = 250.0f;
  static constexpr int kRagdollPhysicsType = 2;
  static constexpr uint32_t kFlyControlFlag = 0x400000;
  static CRTTIGameScript<BirdBoid> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BirdBoid();

  // Script method "StartFlyAnim".
  virtual void StartFlyAnim();
  virtual void BecomeRagdoll();
  virtual void SetFlyPhysics();
  virtual void AddRagdollVelocity(const vec3& velocity);
  // Script method "CheckDespawn": a shown bird behind the player and far
  // enough hides; false outside a single-player module or without a player.
  virtual bool CheckDespawn();
  // Runs the check for its effect and drops the answer.
  void CheckDespawnNow() { CheckDespawn(); }

  const char* GetClassName() const override { return "BirdBoid"; }
  bool CanDespawn(const vec3& viewPosition, const vec3& viewDirection) const override;
  void Show(const vec3& position, const vec3& forward) override;
  void Die() override;
  void OnODEPreStep(float step) override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void OnActivateOnModule() override;
  void OnDeactivateOnModule() override;
  void DescribeState(std::string& out) override;

  // ---- IAutoAiming ----
  vec3 GetAimPoint() const override;
  vec3 GetSecondaryAimPoint() const override { return GetAimPoint(); }
  // One size serves all four queries, so near and far aiming treat a bird alike.
  float GetAimSizeNear() const override { return kAimRange; }
  float GetAimSizeFar() const override { return kAimRange; }
  float GetAimSizeNear2() const override { return kAimRange; }
  float GetAimSizeFar2() const override { return kAimRange; }
  bool IsAimableStrict() const override { return IsAimable(); }
  bool IsAimable() const override;
  // The interface method is const yet hands out a mutable object, hence the cast.
  IGSObject* GetAimObject() const override { return const_cast<BirdBoid*>(this); }

  bool IsPhysical() const { return m_Physical; }
  int GetFlyAnimHandle() const { return m_FlyAnim; }

 protected:
  // Virtual, so the vulture swaps the animation and shares the rest of the bird code.
  virtual const char* FlyAnimName() const { return "Eagle_Fly"; }
  void CancelShownCalls() override;

  std::string m_RagdollScript{"Data/Physics/Ragdoll/EagleRagdoll.phx"};
  int m_FlyAnim = -1;
  vec3 m_FlutterForce;
  bool m_Physical = true;
};

class VultureBirdBoid : public BirdBoid {
 public:
  static constexpr int kClassId = 140493;
  static CRTTIGameScript<VultureBirdBoid> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  VultureBirdBoid();

 protected:
  const char* FlyAnimName() const override { return "Vulture_Fly"; }
};

// A method record is known by its address: a delayed call is scheduled and cancelled through the
// same object, so these are declared here and never copied.
extern const CRTTIVoidMethod g_BoidClearNoiseMessagesMethod;
extern const CRTTIVoidMethod g_BirdBoidStartFlyAnimMethod;
extern const CRTTIVoidMethod g_BirdBoidCheckDespawnMethod;
