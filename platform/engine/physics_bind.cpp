/*
 * Keeps each binding's ODE bodies in one shared world that is made on first use and moved on by a
 * frame loop hook. Changing the number of bodies goes through MakeBodies, which destroys the old
 * set, builds a new one and divides the mass again, so a caller reads any velocity it wants to
 * keep before that call. Body handles, flags and parameters sit in parallel vectors that grow and
 * empty together. The world's live body count follows every creation and destruction here, and a
 * step is skipped while it is zero.
 */
#include "platform/engine/physics_bind.h"

#include <ode/ode.h>

#include "platform/engine/collision_world.h"
#include "platform/engine/frame_loop.h"

namespace engine {

CPhysicsWorld& PhysicsWorld() {
  static CPhysicsWorld world;
  return world;
}

}  // namespace engine

namespace {

vec3 PhysicsBodyVec3(const dReal* v) {
  return vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

}  // namespace

CPhysicsWorld::CPhysicsWorld() = default;

CPhysicsWorld::~CPhysicsWorld() {
  // Bindings still alive at exit leak their bodies with the world; ODE frees both.
  if (!world_) return;
  // The world goes before the library is released, since destroying it still needs ODE running.
  dWorldDestroy(world_);
  engine::ode::Release();
}

dxWorld* CPhysicsWorld::GetWorld() {
  if (world_) return world_;
  // Taken once per world, and paired with the Release in the destructor, which is skipped when no
  // world was made.
  engine::ode::Acquire();
  world_ = dWorldCreate();
  dWorldSetGravity(world_, 0, 0, 0);
  return world_;
}

void CPhysicsWorld::Step(float seconds) {
  if (!world_ || seconds <= 0.0f || liveBodies_ == 0) return;
  dWorldQuickStep(world_, seconds);
}

void CPhysicsWorld::EnsureFrameHook() {
  CFrameLoop& loop = engine::FrameLoop();
  // A nonzero handle alone proves nothing, as the loop may have dropped the hook since, so the
  // loop is asked too.
  if (hookHandle_ != 0 && loop.HasStageHook(hookHandle_)) return;
  hookHandle_ = loop.AddStageHook(EFrameStage::PhysicsStep, [this] {
    Step(static_cast<float>(engine::FrameLoop().GetStep()));
  });
}

CPhysicsBind::CPhysicsBind() = default;

CPhysicsBind::~CPhysicsBind() { ClearBodies(); }

void CPhysicsBind::ClearBodies() {
  CPhysicsWorld& world = engine::PhysicsWorld();
  for (dxBody* body : bodies_) {
    dBodyDestroy(body);
    --world.liveBodies_;
  }
  bodies_.clear();
  bodyFlags_.clear();
  bodyParams_.clear();
}

// Flags and parameters start again from zero, and the bodies are new ones, so handles taken
// earlier are dead afterwards.
void CPhysicsBind::MakeBodies(int count, const vec3& velocity) {
  ClearBodies();
  CPhysicsWorld& world = engine::PhysicsWorld();
  for (int i = 0; i < count; ++i) {
    dxBody* body = dBodyCreate(world.GetWorld());
    dBodySetLinearVel(body, velocity.x, velocity.y, velocity.z);
    bodies_.push_back(body);
    bodyFlags_.push_back(0);
    // Adds one block of kBodyParamCount zeros per body, the layout GetBodyParam and SetBodyParam
    // index into.
    bodyParams_.insert(bodyParams_.end(), kBodyParamCount, 0.0f);
    ++world.liveBodies_;
  }
  world.EnsureFrameHook();
  SpreadMass();
}

void CPhysicsBind::SpreadMass() {
  if (bodies_.empty()) return;
  dMass mass;
  // Each body gets an equal share: a mass of 1 over four bodies gives 0.25 each.
  dMassSetSphereTotal(&mass, mass_ / static_cast<float>(bodies_.size()), 1.0);
  for (dxBody* body : bodies_) dBodySetMass(body, &mass);
}

void CPhysicsBind::EnsureBody() {
  if (bodies_.empty()) MakeBodies(1, vec3());
}

vec3 CPhysicsBind::GetBodyVelocity(int body) const {
  if (!HasBody(body)) return vec3();
  return PhysicsBodyVec3(dBodyGetLinearVel(bodies_[body]));
}

bool CPhysicsBind::SetBodyVelocity(int body, const vec3& velocity) {
  if (!HasBody(body)) return false;
  dBodySetLinearVel(bodies_[body], velocity.x, velocity.y, velocity.z);
  return true;
}

bool CPhysicsBind::AddBodyVelocity(int body, const vec3& velocity) {
  if (!HasBody(body)) return false;
  return SetBodyVelocity(body, GetBodyVelocity(body) + velocity);
}

vec3 CPhysicsBind::GetBodyPosition(int body) const {
  if (!HasBody(body)) return vec3();
  return PhysicsBodyVec3(dBodyGetPosition(bodies_[body]));
}

vec3 CPhysicsBind::GetAverageVelocity() const {
  if (bodies_.empty()) return vec3();
  vec3 sum;
  for (int i = 0; i < GetBodyCount(); ++i) sum = sum + GetBodyVelocity(i);
  return sum * (1.0f / static_cast<float>(bodies_.size()));
}

void CPhysicsBind::AddVelocityToAll(const vec3& velocity) {
  for (int i = 0; i < GetBodyCount(); ++i) AddBodyVelocity(i, velocity);
}

bool CPhysicsBind::SetMass(float mass) {
  // Written as a negated test so that NaN is refused along with zero and negatives.
  if (!(mass > 0.0f)) return false;
  mass_ = mass;
  // Without bodies this does nothing; the stored mass is applied when MakeBodies runs.
  SpreadMass();
  return true;
}

bool CPhysicsBind::EnableRagdoll(const std::vector<std::string>& bones) {
  if (bones.empty()) return false;
  // Makes sure body 0 exists to read from; on a binding that is already a ragdoll it is the first
  // bone's body.
  EnsureBody();
  const vec3 velocity = GetBodyVelocity(0);
  bones_ = bones;
  ragdoll_ = true;
  MakeBodies(static_cast<int>(bones.size()), velocity);
  return true;
}

void CPhysicsBind::DisableRagdoll() {
  if (!ragdoll_) return;
  // Read while the bone bodies still exist: two bones at x speeds 2 and 4 leave the single body at
  // 3.
  const vec3 velocity = GetAverageVelocity();
  ragdoll_ = false;
  bones_.clear();
  MakeBodies(1, velocity);
}

bool CPhysicsBind::GetSwitch(int index) const { return index >= 0 && index < kSwitchCount && switches_[index]; }

void CPhysicsBind::SetSwitch(int index, bool on) {
  if (index >= 0 && index < kSwitchCount) switches_[index] = on;
}

bool CPhysicsBind::GetBodyFlag(int flag, int body) const {
  // The flag is a bit number in a 32-bit word, and a shift by 32 or more would be undefined.
  if (!HasBody(body) || flag < 0 || flag >= 32) return false;
  return (bodyFlags_[body] & (1u << flag)) != 0;
}

bool CPhysicsBind::SetBodyFlag(int flag, int body, bool on) {
  if (!HasBody(body) || flag < 0 || flag >= 32) return false;
  if (on) {
    bodyFlags_[body] |= 1u << flag;
  } else {
    bodyFlags_[body] &= ~(1u << flag);
  }
  return true;
}

void CPhysicsBind::Reset() {
  ragdoll_ = false;
  bones_.clear();
  // This also clears the body flags and parameters; mass, collision bits, detail distances,
  // coefficients and carrier keep their values.
  MakeBodies(1, vec3());
  for (bool& on : switches_) on = false;
  state_ = 0;
  vector_ = vec3();
}

void CPhysicsBind::SetDetailDistances(float far, float outside, float third) {
  detailFar_ = far;
  detailOutside_ = outside;
  detailThird_ = third;
}

vec3 CPhysicsBind::GetBodyAngularVelocity(int body) const {
  if (!HasBody(body)) return vec3();
  return PhysicsBodyVec3(dBodyGetAngularVel(bodies_[body]));
}

float CPhysicsBind::GetBodyParam(int param, int body) const {
  if (!HasBody(body) || param < 0 || param >= kBodyParamCount) return -1.0f;
  // Parameter 1 of body 2 is at 2 * 4 + 1 = 9.
  return bodyParams_[static_cast<size_t>(body * kBodyParamCount + param)];
}

bool CPhysicsBind::SetBodyParam(int param, int body, float value) {
  if (!HasBody(body) || param < 0 || param >= kBodyParamCount) return false;
  bodyParams_[static_cast<size_t>(body * kBodyParamCount + param)] = value;
  return true;
}
