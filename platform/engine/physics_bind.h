#pragma once
// The rigid-body binding of a placed object (IControlObject::OdePhysicsBind).
// Its bodies are ODE bodies in the process-wide physics world: one body for
// a plain object, one per bone while the object is a ragdoll. The binding
// also keeps what the game sets on it and the engine would hand to the
// renderer or the contact code: collision category and mask, switches, a
// state word, per-body flags, the detail-switch distances and the body it
// rides on (an actor sitting in a vehicle).
//
// The world is stepped by the frame loop's physics step with the frame's
// time step. It has no gravity and no contacts of its own: contacts and
// traces belong to the level's collision world (collision_world.h), so a
// body here only carries its velocity, which is what the game reads back.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/MathTypes.h"

#pragma GCC visibility push(default)

struct dxWorld;
struct dxBody;
class ISGChunk;

class CPhysicsBind {
 public:
  // The detail-switch distances (cm) the engine uses when a placed object
  // gives none of its own.
  static constexpr float kDefaultDetailFar = 3000.0f;
  static constexpr float kDefaultDetailOutside = 8000.0f;
  static constexpr float kDefaultDetailThird = 20000.0f;
  static constexpr float kDefaultMass = 1.0f;
  static constexpr uint32_t kAllCollisionBits = 0xffffffffu;
  static constexpr int kSwitchCount = 4;

  CPhysicsBind();
  CPhysicsBind(const CPhysicsBind&) = delete;
  CPhysicsBind& operator=(const CPhysicsBind&) = delete;
  ~CPhysicsBind();

  bool IsEnabled() const { return enabled_; }
  void Enable(bool enable) { enabled_ = enable; }

  // Bodies: index 0 is the object's own body (created on first use).
  int GetBodyCount() const { return static_cast<int>(bodies_.size()); }
  bool HasBody(int body) const { return body >= 0 && body < GetBodyCount(); }
  // The zero vector for a body that does not exist.
  vec3 GetBodyVelocity(int body) const;
  // False, with nothing changed, for a body that does not exist.
  bool SetBodyVelocity(int body, const vec3& velocity);
  bool AddBodyVelocity(int body, const vec3& velocity);
  vec3 GetBodyPosition(int body) const;
  // The mean velocity of all bodies; zero without bodies.
  vec3 GetAverageVelocity() const;
  // Adds the velocity to every body.
  void AddVelocityToAll(const vec3& velocity);

  // The binding's mass value (spread over the bodies); non-positive values
  // are refused.
  float GetMass() const { return mass_; }
  bool SetMass(float mass);

  // Ragdoll: one body per named bone, each starting with the velocity the
  // object's own body had. Off returns to the single body with the mean velocity.
  bool EnableRagdoll(const std::vector<std::string>& bones);
  void DisableRagdoll();
  bool IsRagdoll() const { return ragdoll_; }
  const std::vector<std::string>& GetRagdollBones() const { return bones_; }

  uint32_t GetCollisionCategory() const { return category_; }
  void SetCollisionCategory(uint32_t bits) { category_ = bits; }
  uint32_t GetCollisionMask() const { return mask_; }
  void SetCollisionMask(uint32_t bits) { mask_ = bits; }

  // Numbered switches the physics code reads (false outside the range).
  bool GetSwitch(int index) const;
  void SetSwitch(int index, bool on);
  uint32_t GetState() const { return state_; }
  void SetState(uint32_t state) { state_ = state; }
  // Per-body flag bits (query kind, body index); false for a missing body.
  bool GetBodyFlag(int flag, int body) const;
  bool SetBodyFlag(int flag, int body, bool on);
  // Everything above and each body's place, orientation and velocities in a
  // save (physics_bind_save.cpp). The load changes nothing when the chunk
  // failed or a value is not finite.
  void SaveState(ISGChunk* chunk) const;
  bool LoadState(ISGChunk* chunk);
  // Back to one body at rest, flags, switches and state cleared.
  void Reset();
  // A vector the game hands the binding (a dead object's last push).
  void SetVector(const vec3& value) { vector_ = value; }
  vec3 GetVector() const { return vector_; }

  void SetDetailDistances(float far, float outside, float third);
  float GetDetailFar() const { return detailFar_; }
  float GetDetailOutside() const { return detailOutside_; }
  float GetDetailThird() const { return detailThird_; }

  // Riding on another binding's first body (none to get off).
  void AttachTo(CPhysicsBind* carrier) { carrier_ = carrier; }
  CPhysicsBind* GetCarrier() const { return carrier_; }

  // Makes the object's own body when it has none (a single-body object's creation).
  void CreateBody() { EnsureBody(); }
  // Angular velocity of a body; zero for a body that does not exist.
  vec3 GetBodyAngularVelocity(int body) const;
  bool SetBodyAngularVelocity(int body, const vec3& velocity);
  // Indexed per-body parameters the contact code reads (damping and the
  // like); -1 for a body or index that does not exist. Setting answers false then.
  static constexpr int kBodyParamCount = 4;
  float GetBodyParam(int param, int body) const;
  bool SetBodyParam(int param, int body, float value);
  // The binding's two scalar coefficients (friction of its contacts).
  float GetFirstCoefficient() const { return coefficients_[0]; }
  void SetFirstCoefficient(float value) { coefficients_[0] = value; }
  float GetSecondCoefficient() const { return coefficients_[1]; }
  void SetSecondCoefficient(float value) { coefficients_[1] = value; }

 private:
  void EnsureBody();
  void ClearBodies();
  void MakeBodies(int count, const vec3& velocity);
  void SpreadMass();

  std::vector<dxBody*> bodies_;
  std::vector<uint32_t> bodyFlags_;
  std::vector<std::string> bones_;
  bool ragdoll_ = false;
  bool enabled_ = true;
  float mass_ = kDefaultMass;
  uint32_t category_ = 1;
  uint32_t mask_ = kAllCollisionBits;
  bool switches_[kSwitchCount] = {};
  uint32_t state_ = 0;
  vec3 vector_;
  float detailFar_ = kDefaultDetailFar;
  float detailOutside_ = kDefaultDetailOutside;
  float detailThird_ = kDefaultDetailThird;
  CPhysicsBind* carrier_ = nullptr;
  std::vector<float> bodyParams_;
  float coefficients_[2] = {1.0f, 1.0f};
};

// The world every binding's bodies live in.
class CPhysicsWorld {
 public:
  CPhysicsWorld();
  CPhysicsWorld(const CPhysicsWorld&) = delete;
  CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;
  ~CPhysicsWorld();

  dxWorld* GetWorld();
  // Moves every body by its velocity over the step (nothing for 0 or less).
  void Step(float seconds);
  // Puts the step into the frame loop's physics stage unless it is there
  // (a reset of the frame loop drops it; each new body puts it back).
  void EnsureFrameHook();
  int GetLiveBodyCount() const { return liveBodies_; }

 private:
  friend class CPhysicsBind;
  dxWorld* world_ = nullptr;
  int liveBodies_ = 0;
  int hookHandle_ = 0;
};

namespace engine {
CPhysicsWorld& PhysicsWorld();
}

#pragma GCC visibility pop
