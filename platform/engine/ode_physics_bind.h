#pragma once
// IOdePhysicsBind: the rigid-body binding of a placed object, as the game
// sees it (IControlObject::OdePhysicsBind). The engine's own binding lives in
// physics_bind.h; tests hand objects a recording stand-in through the same
// interface.
//
// Bodies are numbered from 0: one body for a plain object, one per bone
// while the object is a ragdoll. Units are the game's: cm, cm/s, rad/s, kg.
// An operation on a body that does not exist changes nothing (setters answer
// false, getters the zero vector or -1 where they say so).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/MathTypes.h"

#pragma GCC visibility push(default)

// What the contacts of a body with one surface get (the binding's contact
// table, keyed by surface number and body). `mode` is in the game's flag
// layout (physics_ode_mapping.h); `softness` is the contact's error
// reduction, `slip` the force-dependent sliding of both friction directions.
struct SContactParams {
  bool enabled = true;
  int mode = 0;
  float bounce = 0.0f;
  float friction = 1.0f;
  float friction2 = 1.0f;
  float softness = 0.2f;
  float slip = 0.0f;
};

class IOdePhysicsBind {
 public:
  // The detail-switch distances (cm) the engine uses when a placed object
  // gives none of its own.
  static constexpr float kDefaultDetailFar = 3000.0f;
  static constexpr float kDefaultDetailOutside = 8000.0f;
  static constexpr float kDefaultDetailThird = 20000.0f;
  static constexpr float kDefaultMass = 1.0f;
  static constexpr uint32_t kAllCollisionBits = 0xffffffffu;
  static constexpr int kSwitchCount = 4;
  static constexpr int kBodyParamCount = 4;

  virtual ~IOdePhysicsBind() = default;

  virtual bool IsEnabled() const = 0;
  virtual void Enable(bool enable) = 0;

  virtual int GetBodyCount() const = 0;
  bool HasBody(int body) const { return body >= 0 && body < GetBodyCount(); }
  // Makes the object's own body when it has none, at the object's place.
  virtual void CreateBody() = 0;
  // Back to one body at rest, flags, switches and state cleared.
  virtual void Reset() = 0;

  // Motion of one body.
  virtual vec3 GetBodyVelocity(int body) const = 0;
  virtual bool SetBodyVelocity(int body, const vec3& velocity) = 0;
  virtual bool AddBodyVelocity(int body, const vec3& velocity) = 0;
  virtual vec3 GetBodyAngularVelocity(int body) const = 0;
  virtual bool SetBodyAngularVelocity(int body, const vec3& velocity) = 0;
  // Velocity of a world point carried by the body.
  virtual vec3 GetBodyPointVelocity(int body, const vec3& point) const = 0;
  // The mean velocity of all bodies; zero without bodies.
  virtual vec3 GetAverageVelocity() const = 0;
  // Adds the velocity to every body.
  virtual void AddVelocityToAll(const vec3& velocity) = 0;

  // Place of one body: its centre of mass, and its frame (rows: left, up,
  // forward, position).
  virtual vec3 GetBodyPosition(int body) const = 0;
  virtual bool SetBodyPosition(int body, const vec3& position) = 0;
  virtual mtx43 GetBodyTransform(int body) const = 0;
  virtual bool SetBodyTransform(int body, const mtx43& transform) = 0;

  // Forces act during the coming physics step only.
  virtual bool AddBodyForce(int body, const vec3& force) = 0;
  virtual bool AddBodyForceAtPoint(int body, const vec3& force, const vec3& point) = 0;
  virtual bool AddBodyTorque(int body, const vec3& torque) = 0;

  // The binding's mass value (spread over the bodies); non-positive values
  // are refused. The second form scales the inertia per axis and shifts the
  // centre of mass (object space) away from the object's origin.
  virtual float GetMass() const = 0;
  virtual bool SetMass(float mass) = 0;
  virtual bool SetMass(float mass, const vec3& inertiaScale, const vec3& centreShift) = 0;
  // -1 for a body that does not exist.
  virtual float GetBodyMass(int body) const = 0;
  virtual vec3 GetCentreShift() const = 0;

  // Linear speed limit of every body (cm/s); 0 or less: the world's limit.
  virtual float GetSpeedLimit() const = 0;
  virtual void SetSpeedLimit(float speed) = 0;

  // Ragdoll: one body per named bone, each starting with the velocity the
  // object's own body had. Off returns to the single body with the mean velocity.
  virtual bool EnableRagdoll(const std::vector<std::string>& bones) = 0;
  virtual void DisableRagdoll() = 0;
  virtual bool IsRagdoll() const = 0;
  virtual const std::vector<std::string>& GetRagdollBones() const = 0;

  // A contact pair is made only when each side's category meets the other's mask.
  virtual uint32_t GetCollisionCategory() const = 0;
  virtual void SetCollisionCategory(uint32_t bits) = 0;
  virtual uint32_t GetCollisionMask() const = 0;
  virtual void SetCollisionMask(uint32_t bits) = 0;

  // The contact table (see SContactParams); false for a body that does not exist.
  virtual bool SetContactParams(int surface, int body, const SContactParams& params) = 0;
  // False when the table has no entry for the pair.
  virtual bool GetContactParams(int surface, int body, SContactParams& out) const = 0;

  // Numbered switches the physics code reads (false outside the range).
  virtual bool GetSwitch(int index) const = 0;
  virtual void SetSwitch(int index, bool on) = 0;
  virtual uint32_t GetState() const = 0;
  virtual void SetState(uint32_t state) = 0;
  // Per-body flag bits (query kind, body index); false for a missing body.
  virtual bool GetBodyFlag(int flag, int body) const = 0;
  virtual bool SetBodyFlag(int flag, int body, bool on) = 0;
  // Indexed per-body parameters: 0 linear damping, 2 angular damping (per
  // second); 1 and 3 are kept for the game. -1 for a body or index that does
  // not exist; setting answers false then.
  virtual float GetBodyParam(int param, int body) const = 0;
  virtual bool SetBodyParam(int param, int body, float value) = 0;
  // The binding's two scalar coefficients: they scale the friction of its
  // contacts in the first and second friction direction.
  virtual float GetFirstCoefficient() const = 0;
  virtual void SetFirstCoefficient(float value) = 0;
  virtual float GetSecondCoefficient() const = 0;
  virtual void SetSecondCoefficient(float value) = 0;

  // A vector the game hands the binding (a dead object's last push).
  virtual void SetVector(const vec3& value) = 0;
  virtual vec3 GetVector() const = 0;

  virtual void SetDetailDistances(float far, float outside, float third) = 0;
  virtual float GetDetailFar() const = 0;
  virtual float GetDetailOutside() const = 0;
  virtual float GetDetailThird() const = 0;

  // Riding on another binding's first body (none to get off).
  virtual void AttachTo(IOdePhysicsBind* carrier) = 0;
  virtual IOdePhysicsBind* GetCarrier() const = 0;

  // Length of the physics step the hooks run in (seconds).
  virtual float GetStepTime() const = 0;

  // The developer's hand: a grab holds the bodies by a world point; moving
  // the held point carries every body along by the same amount and keeps
  // them still while held, so a release drops them at rest. Moving answers
  // false, with nothing moved, while nothing is held.
  virtual bool Grab(const vec3& point) = 0;
  virtual void Release() = 0;
  virtual bool MoveGrabTo(const vec3& point) = 0;
  virtual bool IsGrabbed() const = 0;
  // Where the held point is in the world (the zero vector while free).
  virtual vec3 GetGrabPoint() const = 0;
  // One line for the developer's overlay: bodies, mass, held point.
  virtual std::string GetGrabInfo() const = 0;
};

// The physics world of the level as the game sees it (IGSObject::OdeManagerBind).
class IOdeManagerBind {
 public:
  virtual ~IOdeManagerBind() = default;
  // Seconds of physics run so far: whole steps, the time base of the
  // game's physics timers.
  virtual double GetPhysicsTime() const = 0;
  virtual float GetStepTime() const = 0;
  // Gravity pulling down (cm/s^2).
  virtual float GetGravity() const = 0;
  // A line for the physics debug view (colour 0xAARRGGBB); the width rides along.
  virtual void DrawDebugLine(const vec3& from, const vec3& to, uint32_t colour, float width) = 0;
};

#pragma GCC visibility pop
