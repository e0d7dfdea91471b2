/*
 * Moves the individual animals of a flock along the velocities the flock asks for. While a body
 * lives, OnFrame calls Update, which lets Steer turn and limit m_Velocity and then adds that
 * velocity to the position. Fish and birds share this path; fish replace Steer to respect a
 * ceiling, and birds add physics, an animation and a ragdoll death. A killed bird stops steering,
 * and its fall is driven by the two physics callbacks through m_Grounded. m_Flock links a body
 * back to its flock and is dropped before the body goes away.
 */
#include "games/RoriRUR/Game/World/Flocks/BoidBodies.h"

#include <cmath>
#include <cstdio>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<SimpleBoidBody> SimpleBoidBody::s_RTTI("SimpleBoidBody", SimpleBoidBody::kClassId,
                                                       &SimpleBoidBody::RegisterFields, &Actor::s_RTTI);
CRTTIGameScript<FishBody> FishBody::s_RTTI("FishBody", FishBody::kClassId, &NoRTTIFields, &SimpleBoidBody::s_RTTI);
CRTTIGameScript<BirdBody> BirdBody::s_RTTI("BirdBody", BirdBody::kClassId, &NoRTTIFields, &SimpleBoidBody::s_RTTI);
CRTTIGameScript<VultureBirdBody> VultureBirdBody::s_RTTI("VultureBirdBody", VultureBirdBody::kClassId, &NoRTTIFields,
                                                         &BirdBody::s_RTTI);

// Spawn starts the animation through this descriptor, after a delay. The pointer names a virtual
// method, so a call through it on a vulture reaches the vulture's own override.
const CRTTIVoidMethod g_BirdBodyStartFlyAnimMethod(&BirdBody::s_RTTI, "StartFlyAnim",
                                                   &ScriptMethod<BirdBody, &BirdBody::StartFlyAnim>);

namespace {

constexpr uint32_t kBoidBodyFrameMask = 0x200000;
constexpr uint32_t kBirdBodyClearedFlags = 0x4 | 0x20 | 0x40000000;
constexpr uint32_t kBirdBodySetFlags = 0x8000 | 0x10000 | 0x20000 | 0x80000 | 0x100000 | 0x10000000;
constexpr uint32_t kBirdBodyFlyFlag = 0x400000;
constexpr uint32_t kBirdBodyPhysicsFlag = 4;
constexpr int kBirdBodyRagdollPhysics = 2;
constexpr int kBirdBodySwitch = 0;
constexpr float kBoidBodyHealth = 20.0f;
constexpr float kFishAscentMargin = 25.0f;

// The host's turn of v about the unit axis by the angle (degrees).
vec3 BoidBodyRotate(const vec3& v, const vec3& axis, float degrees) {
  // Rodrigues' rotation: the part of v along the axis stays and the rest turns. With axis (0,1,0)
  // and 90 degrees, (0,0,1) becomes (1,0,0). An axis that is not of unit length would also change
  // the length of v.
  const float radians = degrees * 3.14159265f / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1.0f - c));
}

}  // namespace

void SimpleBoidBody::RegisterFields() {
  RTTIFields<SimpleBoidBody> fields(s_RTTI);
  fields.Interface(IBoidBody::s_RTTI);
}

SimpleBoidBody::SimpleBoidBody() {
  m_sMeshName = "Fish.msh";
  fHealth = fMaxHealth = kBoidBodyHealth;
  InitBurnAmount(kBoidBodyHealth);
}

FishBody::FishBody() { m_MaxSpeed = 85.0f; }

BirdBody::BirdBody() {
  // The base constructor has already set the fish mesh and the default speeds; these lines replace
  // them, and VultureBirdBody in turn replaces only the mesh.
  m_sMeshName = "Eagle.msh";
  m_MaxSpeed = 600.0f;
  m_MinSpeed = 500.0f;
  m_MaxTurnRate = 105.0f;
}

VultureBirdBody::VultureBirdBody() { m_sMeshName = "Vulture.msh"; }

SimpleBoidBody::~SimpleBoidBody() = default;

void SimpleBoidBody::OnCreate() {
  Actor::OnCreate();
  fHealth = fMaxHealth = kBoidBodyHealth;
  SetHearsNoises(true);
  RegisterFrameHandler(kBoidBodyFrameMask);
}

void SimpleBoidBody::OnDestroy() {
  SetHearsNoises(false);
  // The link is cleared before the flock is told, so anything ForgetBody reaches already sees a
  // body without a flock.
  if (NewBoidsFlock* flock = m_Flock) {
    m_Flock = nullptr;
    flock->ForgetBody(this);
  }
  Actor::OnDestroy();
}

void SimpleBoidBody::SetBodyMeshName(const char* mesh) { ChangeMesh(mesh, this); }

// Shot or blasted: its health goes, and with the last of it the body dies.
void SimpleBoidBody::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                  const vec3& direction, int element) {
  (void)damageType, (void)attacker, (void)point, (void)direction, (void)element;
  // Hits below fDamageThreshold are dropped whole and do not add up. The dead test keeps Die from
  // running a second time on a body that is still being hit.
  if (IsDead() || amount < fDamageThreshold) return;
  fHealth -= amount;
  if (fHealth <= 0.0f) Die();
}

void SimpleBoidBody::DeleteBody() {
  // With the link already null, an OnDestroy that follows does not call ForgetBody on the flock
  // that asked for the deletion.
  m_Flock = nullptr;
  engine::ObjectManager().DeleteObject(this);
}

void SimpleBoidBody::Spawn(const vec3& position, const vec3& forward, const vec3& up) {
  ActivateOnModule();
  EnableRendering(true);
  FromUpForwardPos(up, forward, position);
}

void SimpleBoidBody::OnFrame() {
  Actor::OnFrame();
  // The base frame work goes on after death, but steering stops; otherwise the flight velocity
  // would keep moving a body that its ragdoll should carry.
  if (!IsDead()) Update(GetTimeDelta());
}

void SimpleBoidBody::Update(float dt) {
  Steer(dt);
  // Steer comes first, so the step uses this frame's velocity and the fish ceiling already holds
  // for the move made here.
  SetWorldPosition(GetWorldPosition() + GetVelocity() * dt);
}

void SimpleBoidBody::TurnTowardDesired(float dt) {
  // Turns m_Velocity by at most this frame's limit. At 120 degrees a second and a dt of 0.05 the
  // limit is 6 degrees, so a wish 90 degrees away takes about 15 such frames. Speed is not eased:
  // both branches take the length of the desired velocity at once.
  const float a = AngleBetweenDeg(m_DesiredVelocity, m_Velocity);
  const float m = GetMaxTurnAngle(dt);
  if (m < a) {
    vec3 axis = Cross(m_Velocity, m_DesiredVelocity);
    // Opposite or parallel vectors have a zero cross product, which gives no plane to turn in and
    // cannot be normalised, so the vertical axis stands in.
    if (a == 180.0f || Dot(axis, axis) == 0.0f) axis = vec3(0.0f, 1.0f, 0.0f);
    axis.Normalize();
    vec3 turned = BoidBodyRotate(m_Velocity, axis, m);
    turned.Normalize();
    m_Velocity = turned * m_DesiredVelocity.Length();
  } else {
    m_Velocity = m_DesiredVelocity;
  }
}

void SimpleBoidBody::Steer(float dt) {
  TurnTowardDesired(dt);
  // A zero velocity has no direction to face, so the old facing stays.
  if (Dot(m_Velocity, m_Velocity) > 0.0f) SetWorldDir(m_Velocity);
  const float speed = m_Velocity.Length();
  if (speed > m_MaxSpeed) {
    m_Velocity = m_Velocity * (m_MaxSpeed / speed);
  } else if (speed < GetMinSpeed() && speed > 0.0f) {
    // Too slow a wish is scaled up without changing its direction: an eagle asked for 400 gets 400
    // * (500 / 400) = 500. A speed of exactly zero is left alone, since dividing by it would be
    // invalid.
    m_Velocity = m_Velocity * (GetMinSpeed() / speed);
  }
}

void FishBody::Steer(float dt) {
  TurnTowardDesired(dt);
  // Under the top of its flock's box a rising fish slows, and at it stops
  // rising. A fish without a flock has no top.
  if (m_Flock && m_Velocity.y > 0.0f) {
    const float top = m_Flock->GetWorldBoxTop().y;
    // l is the room left under the top after this frame's move. Below 25 the climb is multiplied
    // by l / 25: with 10 left it keeps 0.4 of its speed, and at 25 the factor is 1, so the slowing
    // sets in without a jump.
    const float l = top - GetWorldPosition().y - dt * m_Velocity.y;
    if (l < kFishAscentMargin) m_Velocity.y = l <= 0.0f ? 0.0f : m_Velocity.y * l * 0.04f;
  }
  if (Dot(m_Velocity, m_Velocity) > 0.0f) SetWorldDir(m_Velocity);
  const float speed = m_Velocity.Length();
  // No minimum speed is applied here; scaling a slow fish up would also raise the vertical part
  // that was just reduced.
  if (speed > m_MaxSpeed) m_Velocity = m_Velocity * (m_MaxSpeed / speed);
}

void SimpleBoidBody::OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) {
  if (m_Flock && !IsDead()) m_Flock->OnHearNoise(source, position, loudness, type);
}

// ---- birds ----

void BirdBody::OnCreate() {
  SimpleBoidBody::OnCreate();
  ClearFlag(kBirdBodyClearedFlags);
  SetFlag(kBirdBodySetFlags);
}

void BirdBody::Spawn(const vec3& position, const vec3& forward, const vec3& up) {
  SimpleBoidBody::Spawn(position, forward, up);
  SetFlag(kBirdBodyFlyFlag);
  SetFlyPhysics();
  // The random delay of up to two seconds keeps birds spawned together from beating their wings in
  // step.
  CallMethodIn(&g_BirdBodyStartFlyAnimMethod, Nature::Random().FloatInRange(0.0f, 2.0f));
}

void BirdBody::SetFlyPhysics() {
  SetPhysicsType(0, "", true);
  if (HasPhysicsBind()) {
    OdePhysicsBind()->SetSwitch(kBirdBodySwitch, true);
    OdePhysicsBind()->SetCollisionMask(0xffffffffu);
  }
  ClearFlag(kBirdBodyPhysicsFlag);
}

void BirdBody::StartRagdoll() {
  // The order matters: AddRagdollVelocity does nothing while the working physics type is 0, so the
  // velocity is handed over before type 0 is requested below.
  SetPhysicsType(kBirdBodyRagdollPhysics, m_RagdollScript.c_str(), true);
  // The ragdoll keeps the flight's velocity.
  AddRagdollVelocity(m_Velocity);
  SetPhysicsType(0, "", false);
  if (HasPhysicsBind()) {
    OdePhysicsBind()->SetSwitch(kBirdBodySwitch, false);
    OdePhysicsBind()->SetCollisionMask(~0x10u);
  }
  // Opens OnODEPreStep, which spins the body until a contact sets the flag again.
  m_Grounded = false;
}

void BirdBody::AddRagdollVelocity(const vec3& velocity) {
  if (GetWorkingPhysicsType() == 0 || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  for (int body = 0; body < bind->GetBodyCount(); ++body) bind->AddBodyVelocity(body, velocity);
}

void BirdBody::Die() {
  dead = true;
  StartRagdoll();
}

void BirdBody::OnODEPreStep(float step) {
  (void)step;
  if (m_Grounded) return;
  const int draw = static_cast<int>(Nature::Random().Step() >> 17);
  // A new spin is drawn on about one step in twenty, so one lasts some twenty steps on average.
  // The zero test forces a draw on the first step of a fall.
  if (draw % 20 == 0 || Dot(m_FlutterSpin, m_FlutterSpin) == 0.0f) {
    const float magnitude = Nature::Random().FloatInRange(20.0f, 100.0f);
    const float x = Nature::Random().FloatInRange(-1.0f, 1.0f);
    const float y = Nature::Random().FloatInRange(-1.0f, 1.0f);
    const float z = Nature::Random().FloatInRange(-1.0f, 1.0f);
    vec3 direction(x, y, z);
    direction.Normalize();
    m_FlutterSpin = direction * magnitude;
  }
  if (HasPhysicsBind() && OdePhysicsBind()->GetBodyCount() > 0)
    OdePhysicsBind()->SetBodyAngularVelocity(0, m_FlutterSpin);
}

void BirdBody::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                              int second, int material, int third) {
  (void)position, (void)normal, (void)speed, (void)other, (void)first, (void)material, (void)third;
  // Contacts whose second value is 1 or 2 leave the bird tumbling; any other one ends the spin for
  // good.
  if (second != 1 && second != 2) m_Grounded = true;
}

void BirdBody::StartFlyAnim() { m_FlyAnim = PlayAnim(FlyAnimName(), "Bip01", true, 0.0f) ? 1 : -1; }

void VultureBirdBody::StartFlyAnim() { m_FlyAnim = PlayAnim("Vulture_Fly", "Bip01", true, 0.0f) ? 1 : -1; }

// ---- save and state ----

void SimpleBoidBody::SaveBody(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Actor::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // LoadBody reads these fields back by position, so both lists must change together and keep the
  // same order.
  out->WriteVec3(m_Velocity);
  out->WriteVec3(m_DesiredVelocity);
  out->WriteFloat(m_MaxSpeed);
  out->WriteFloat(m_MinSpeed);
  out->WriteFloat(m_MaxTurnRate);
  SgSaveObjectRef(&chunk, m_Flock);
}

void SimpleBoidBody::LoadBody(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the body's fields as they were.
  if (chunk.GetID() != kSaveChunkId) return;
  Actor::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_Velocity = in->ReadVec3();
  m_DesiredVelocity = in->ReadVec3();
  m_MaxSpeed = in->ReadFloat();
  m_MinSpeed = in->ReadFloat();
  m_MaxTurnRate = in->ReadFloat();
  // Only a flock of the newer kind may be ours.
  m_Flock = dynamic_cast<NewBoidsFlock*>(SgLoadObjectRef(&chunk));
}

void SimpleBoidBody::Save(ISaveFile* file) { SaveBody(file); }
void SimpleBoidBody::Load(ISaveFile* file) { LoadBody(file); }

void BirdBody::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // A bird's data is nested: its own chunk 1289 encloses the base chunk 1287. Load opens them in
  // the same order.
  SaveBody(&chunk);
}

void BirdBody::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  LoadBody(&chunk);
}

void SimpleBoidBody::DescribeState(std::string& out) {
  const bool leader = m_Flock && m_Flock->IsBodyLeader(this);
  char text[240];
  std::snprintf(text, sizeof(text), "velocity=(%.2f,%.2f,%.2f) desired=(%.2f,%.2f,%.2f) leader=%s dead=%s",
                m_Velocity.x, m_Velocity.y, m_Velocity.z, m_DesiredVelocity.x, m_DesiredVelocity.y,
                m_DesiredVelocity.z, leader ? "yes" : "no", IsDead() ? "yes" : "no");
  out += text;
}

void BirdBody::DescribeState(std::string& out) {
  SimpleBoidBody::DescribeState(out);
  // A living bird also reports tumbling=no, because m_Grounded starts out true.
  out += m_Grounded ? " tumbling=no" : " tumbling=yes";
}
