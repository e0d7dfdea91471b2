/*
 * Gives a flock one interface, IBoidBody, through which it can spawn, steer and query its animals
 * without knowing their species. SimpleBoidBody implements that interface and keeps the motion
 * state, while the derived classes vary it through constructor values and a few virtual methods.
 * The flock pushes wishes in with SetDesiredVelocity and reads position, facing and velocity back;
 * the body decides how fast it follows.
 */
#pragma once
// The bodies a NewBoidsFlock moves: each turns its velocity toward the
// desired one its flock hands it, at a limited rate and within its speed
// bounds, faces where it goes and moves every frame. A fish slows its ascent
// under the top of its flock's box; a bird flies with a looping animation
// and, shot, falls as a ragdoll tumbling until it meets the ground.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/World/Flocks/NewBoidsFlock.h"

// Actor supplies the world object and IBoidBody the view the flock holds. Derived bodies override
// Steer to change how they move; Update and the turning step are shared.
class SimpleBoidBody : public Actor, public IBoidBody {
 public:
  static constexpr int kClassId = 0x2234B;
  // Identifies the chunk written by SaveBody and checked by LoadBody. BirdBody hides this name
  // with its own id, yet the base methods still use 1287.
  static constexpr int kSaveChunkId = 1287;
  static CRTTIGameScript<SimpleBoidBody> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SimpleBoidBody();
  ~SimpleBoidBody() override;

  // ---- IBoidBody ----
  void SetBodyMeshName(const char* mesh) override;
  void InitBody() override { InitObject(nullptr); }
  void DeleteBody() override;
  void SetFlock(NewBoidsFlock* flock) override { m_Flock = flock; }
  void Spawn(const vec3& position, const vec3& forward, const vec3& up) override;
  // Only stores the wish; m_Velocity follows during the next Steer, limited by the turn rate.
  void SetDesiredVelocity(const vec3& velocity) override { m_DesiredVelocity = velocity; }
  vec3 GetBodyPosition() const override { return GetWorldPosition(); }
  vec3 GetBodyForward() const override { return GetForwardVector(); }
  vec3 GetBodyUp() const override { return GetUpVector(); }
  vec3 GetVelocity() const override { return m_Velocity; }
  float GetMaxSpeed() const override { return m_MaxSpeed; }
  bool IsBodyDead() const override { return IsDead(); }
  void Update(float dt) override;

  // Own operations.
  virtual vec3 GetDesiredVelocity() const { return m_DesiredVelocity; }
  // The limit grows with the frame time: 105 degrees a second over 0.1 seconds allows 10.5
  // degrees.
  virtual float GetMaxTurnAngle(float dt) const { return m_MaxTurnRate * dt; }
  virtual float GetMinSpeed() const { return m_MinSpeed; }
  virtual void Steer(float dt);

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  NewBoidsFlock* GetFlock() const { return m_Flock; }
  void SetVelocity(const vec3& velocity) { m_Velocity = velocity; }

  // Starts non-zero so that the first steer has a direction to turn from.
  vec3 m_Velocity{0.0f, 0.0f, 1.0f};
  vec3 m_DesiredVelocity{0.0f, 0.0f, 1.0f};
  float m_MaxSpeed = 75.0f;
  // SimpleBoidBody::Steer applies this lower bound through GetMinSpeed; FishBody::Steer does not
  // use it.
  float m_MinSpeed = 5.0f;
  float m_MaxTurnRate = 120.0f;

 protected:
  // Steps 1 and 2 of the steer: the velocity turned toward the desired one.
  void TurnTowardDesired(float dt);
  // Kept apart from the virtual Save and Load so that BirdBody can wrap the same base data in a
  // chunk of its own.
  void SaveBody(ISaveFile* file);
  void LoadBody(ISaveFile* file);

  // Not owned. It may be null, and then noises are ignored and a fish has no ceiling.
  NewBoidsFlock* m_Flock = nullptr;
};

class FishBody : public SimpleBoidBody {
 public:
  static constexpr int kClassId = 0x22345;
  static CRTTIGameScript<FishBody> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  FishBody();
  void Steer(float dt) override;
};

// Death does not remove a bird: it turns into a ragdoll, and the physics callbacks take over from
// steering.
class BirdBody : public SimpleBoidBody {
 public:
  static constexpr int kClassId = 0x2234A;
  static constexpr int kSaveChunkId = 1289;
  static CRTTIGameScript<BirdBody> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  BirdBody();

  void Spawn(const vec3& position, const vec3& forward, const vec3& up) override;
  virtual void SetFlyPhysics();
  virtual void StartRagdoll();
  virtual void AddRagdollVelocity(const vec3& velocity);
  // Script method "StartFlyAnim".
  virtual void StartFlyAnim();

  void OnCreate() override;
  void Die() override;
  void OnODEPreStep(float step) override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  bool IsGrounded() const { return m_Grounded; }
  vec3 GetFlutterSpin() const { return m_FlutterSpin; }
  int GetFlyAnim() const { return m_FlyAnim; }

  // 1 after the flying animation was started, -1 before that or when PlayAnim failed.
  int m_FlyAnim = -1;
  // True means no tumbling, which covers flight as well as a landed corpse; only StartRagdoll
  // clears it.
  bool m_Grounded = true;
  // Angular velocity given to body 0 before each physics step of a fall; zero means that none has
  // been drawn yet.
  vec3 m_FlutterSpin;
  std::string m_RagdollScript{"Data/Physics/Ragdoll/EagleRagdoll.phx"};

 protected:
  virtual const char* FlyAnimName() const { return "Eagle_Fly"; }
};

class VultureBirdBody : public BirdBody {
 public:
  static constexpr int kClassId = 0x2234C;
  static CRTTIGameScript<VultureBirdBody> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  VultureBirdBody();
  void StartFlyAnim() override;
};

extern const CRTTIVoidMethod g_BirdBodyStartFlyAnimMethod;
