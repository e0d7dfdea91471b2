/*
 * Turns a mounted gun toward a world point and keeps the weapon seated on its mount. UpdateAim
 * brings the target into the mount's space and works out a wanted yaw and pitch, UpdateYaw and
 * UpdatePitch step the current angles toward them, and ApplyPose writes the result to the mount's
 * elements and the weapon. All three rest on the geometry that RecomputeGeometry takes from the
 * pivots, so the element lookup and the weapon seat must come before that call. Saving keeps the
 * angles, gun states and random stream, and loading rebuilds the seat and the geometry.
 */
#include "games/RoriRUR/Game/Weapons/Aiming/AimingController.h"

#include <cmath>
#include <cstdio>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerGunStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStates.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<AimingController> AimingController::s_RTTI("AimingController", AimingController::kClassId,
                                                           &AimingController::RegisterFields, &GameObject::s_RTTI);

void AimingController::RegisterFields() {
  RTTIFields<AimingController> f(s_RTTI);
  // One value limits both sides: 60 lets the yaw run from -60 to 60, while 180 or more leaves it
  // free to go round.
  f.Value<CRTTIFieldFloat>(&AimingController::m_fMaxHAngle, "m_fMaxHAngle", "f:EDIT;c:AimingController;");
  f.Value<CRTTIFieldFloat>(&AimingController::m_fMinVAngle, "m_fMinVAngle", "f:EDIT;c:AimingController;");
  f.Value<CRTTIFieldFloat>(&AimingController::m_fMaxVAngle, "m_fMaxVAngle", "f:EDIT;c:AimingController;");
}

namespace aiming {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
const vec3 kUp(0.0f, 1.0f, 0.0f);

float LengthSq(const vec3& v) { return Dot(v, v); }

// Rodrigues' rotation: the part of v along the axis stays and the rest turns round it. The axis
// must have unit length, or the result is no longer a pure turn.
vec3 Rotate(const vec3& v, const vec3& axis, float degrees) {
  const float a = degrees * kDegrees;
  const float c = std::cos(a), s = std::sin(a);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1.0f - c));
}

vec3 RotateAbout(const vec3& point, const vec3& pivot, const vec3& axis, float degrees) {
  return pivot + Rotate(point - pivot, axis, degrees);
}

mtx43 RotateFrame(const mtx43& m, const vec3& pivot, const vec3& axis, float degrees) {
  mtx43 out = m;
  for (int row = 0; row < 3; ++row) out.SetRow(row, Rotate(m.GetRow(row), axis, degrees));
  out.SetRow(3, RotateAbout(m.GetRow(3), pivot, axis, degrees));
  return out;
}

vec3 Unit(vec3 v) {
  v.Normalize();
  return v;
}

// The point of the line through `start` along unit `dir` closest to `p`.
vec3 ClosestOnLine(const vec3& start, const vec3& dir, const vec3& p) { return start + dir * Dot(p - start, dir); }

// The aim point on the barrel line as far from the pivot as the target, or
// the target itself when the barrel passes farther off the pivot than that.
vec3 BarrelAimPoint(const vec3& barrelPoint, const vec3& barrelDir, const vec3& pivot, const vec3& target) {
  // Turning about the pivot keeps a point's distance from it, so only a barrel point as far out as
  // the target can be brought onto it. A barrel passing 3 from the pivot with the target 5 away
  // gives a point sqrt(25 - 9) = 4 past the closest one.
  const vec3 closest = ClosestOnLine(barrelPoint, barrelDir, pivot);
  const float offset = aiming::LengthSq(pivot - closest);
  const float reach = aiming::LengthSq(target - pivot);
  // Both values are squares, and this test keeps the root below from a negative number. Returning
  // the target makes the angle difference in UpdateAim zero, so the barrel asks for no turn on
  // that axis.
  if (offset > reach) return target;
  return closest + barrelDir * std::sqrt(reach - offset);
}

// Height is ignored; +X is 0 degrees and +Z is 90. Rotate about kUp runs the other way, so a turn
// of +20 lowers this angle by 20.
float YawOf(const vec3& v) { return std::atan2(v.z, v.x) / kDegrees; }

// The angular step the short way across +-180, limited by rate * dt.
float StepTowards(float current, float target, float rate, float dt, bool wraps) {
  return wraps ? MoveTowardsAngle(current, target, rate, dt) : MoveTowards(current, target, rate, dt);
}

}  // namespace aiming

AimingController::AimingController() = default;
AimingController::~AimingController() = default;

// Null when there is no holder or it is no ModelObject; aiming and posing then do nothing.
ModelObject* AimingController::HolderModel() const { return dynamic_cast<ModelObject*>(m_Holder); }

// The steps build on each other: the weapon's logic names the barrel element, the lookup turns
// names into numbers, and the geometry reads the pivots of those numbers.
void AimingController::Init(WeaponStationary* weapon, IWeaponHolder* holder, bool compute) {
  m_Weapon = weapon;
  m_Holder = holder;
  if (m_Weapon) {
    if (const auto* logic = dynamic_cast<const WpnLogic*>(m_Weapon->GetLogicComponent()))
      m_BarrelElementName = qrv::string(logic->m_sBarrelElementName.c_str());
    m_Weapon->ClearFlag(4);
  }
  if (ModelObject* model = HolderModel()) model->ClearFlag(4);
  LookUpElements();
  if (compute) RecomputeGeometry();
  StartGunStates(kGunStateIdle);
  if (compute) ResetAim();
  // Spread and waits draw from this one stream, so the same stable seed repeats the same sequence.
  m_Random = RandomStream(GetStableSeed() * 2654435761ull + 7ull);
}

// The first three numbers belong to the mount's model and the last two to the weapon, so they must
// not be mixed. A missing model or weapon gives -1, and the code below treats any negative number
// as no element.
void AimingController::LookUpElements() {
  ModelObject* model = HolderModel();
  m_HorizontalElement = model ? model->GetElementID(m_HorizontalElementName.c_str()) : -1;
  m_VerticalElement = model ? model->GetElementID(m_VerticalElementName.c_str()) : -1;
  m_GunHolderElement = model ? model->GetElementID(m_GunHolderElementName.c_str()) : -1;
  m_BarrelElement = m_Weapon ? m_Weapon->GetElementID(m_BarrelElementName.c_str()) : -1;
  m_WeaponHolderElement = m_Weapon ? m_Weapon->GetElementID(m_WeaponHolderElementName.c_str()) : -1;
}

void AimingController::StartGunStates(int state) {
  m_GunStates.reset(CreateStateMashine(3));
  if (!m_GunStates) return;
  m_GunStates->SetOwner(this);
  m_GunStates->StartById(state, state);
}

namespace aiming {
// An element's rest frame in its model: the model's axes at its pivot.
mtx43 RestFrame(const ModelObject* model, int element) {
  mtx43 rest;
  rest.SetIdentity();
  const SMeshDescription* mesh = model ? model->GetMeshDescription() : nullptr;
  if (mesh && element >= 0 && element < static_cast<int>(mesh->elements.size()))
    rest.SetRow(3, mesh->elements[static_cast<size_t>(element)].pivot);
  return rest;
}
}  // namespace aiming

// Reads the element numbers and m_WeaponSeat, so it has to run again when either changes. Without
// a holder the old geometry stays.
void AimingController::RecomputeGeometry() {
  ModelObject* model = HolderModel();
  if (!model) return;
  m_GunHolderRest = aiming::RestFrame(model, m_GunHolderElement);
  m_YawPivot = aiming::RestFrame(model, m_HorizontalElement).GetRow(3);
  m_PitchPivot = aiming::RestFrame(model, m_VerticalElement).GetRow(3);
  // Everything below is in the mount's rest frame: the gun's barrel, or the
  // gun holder element's -X axis without one.
  m_BarrelDir = vec3(-1.0f, 0.0f, 0.0f);
  m_BarrelPoint = m_GunHolderRest.GetRow(3);
  if (m_Weapon && m_BarrelElement >= 0) {
    const mtx43 seat = m_WeaponSeat;
    const vec3 local = m_Weapon->GetElementLocalPos(m_BarrelElement);
    // Matrices apply from left to right: first the seat, which places the weapon in the gun
    // holder, then the holder's rest frame.
    mtx43 weaponInHolder = seat;
    weaponInHolder *= m_GunHolderRest;
    m_BarrelPoint = weaponInHolder.TransformPoint(local);
    m_BarrelDir = aiming::Unit(weaponInHolder.TransformPoint(vec3(-1.0f, 0.0f, 0.0f)) - weaponInHolder.GetRow(3));
  }
  m_WeaponForward = m_WeaponHolderElement >= 0 ? vec3(0.0f, 0.0f, 1.0f) : vec3(0.0f, 0.0f, -1.0f);
  m_YawAxis = aiming::kUp;
  // For a level barrel along -X this gives +Z, and a positive pitch about it lowers the barrel.
  // m_fMinVAngle is therefore the limit on how far it can rise.
  m_PitchAxis = aiming::Unit(Cross(aiming::kUp, m_BarrelDir));
  m_PitchAxisNoBarrel = aiming::Unit(Cross(m_BarrelDir, aiming::kUp));
}

void AimingController::SetTargetPoint(const vec3& point) {
  m_TargetPoint = point;
  UpdateAim();
}

void AimingController::UpdateAim() {
  ModelObject* model = HolderModel();
  if (!model) return;
  // In the mount's own space a moving or turning mount shifts the target too, so the aim is
  // renewed even for a target that stands still.
  const vec3 t = model->PointWorldToLocal(GetTargetPoint());
  // The threshold is compared with a squared distance. The stored point changes only when a new
  // aim is taken, so slow drift adds up until it reaches the threshold.
  if (aiming::LengthSq(t - m_LastLocalTarget) < m_RetargetThreshold) return;
  m_LastLocalTarget = t;

  const vec3 a = aiming::BarrelAimPoint(m_BarrelPoint, m_BarrelDir, m_YawPivot, t);
  // The barrel comes first in the difference because YawOf runs against Rotate: with the barrel
  // point at 10 and the target at 30 the yaw is -20, and turning by -20 brings the point to 30.
  float yaw = NormalizeAngleDeg(aiming::YawOf(a - m_YawPivot) - aiming::YawOf(t - m_YawPivot));
  if (m_fMaxHAngle < 180.0f) yaw = ClampFloat(yaw, -m_fMaxHAngle, m_fMaxHAngle);

  // The pitch is taken in the mount's rest frame: the target is turned back
  // by the yaw the mount will stand at.
  const vec3 back = m_YawEnabled ? aiming::RotateAbout(t, m_YawPivot, aiming::kUp, -yaw) : t;
  const vec3 b = aiming::BarrelAimPoint(m_BarrelPoint, m_BarrelDir, m_PitchPivot, back);
  float pitch = NormalizeAngleDeg(vec3::GetPitchDeg(b - m_PitchPivot) - vec3::GetPitchDeg(back - m_PitchPivot));
  pitch = ClampFloat(pitch, m_fMinVAngle, m_fMaxVAngle);
  SetTargetYaw(yaw, false);
  SetTargetPitch(pitch, false);
}

void AimingController::ResetAim() {
  SetTargetYaw(0.0f, false);
  SetTargetPitch(0.0f, false);
}

// The angle is not clamped here; UpdateAim does that before it calls. An immediate call sets the
// current angle too, so UpdateYaw has nothing left to cover and settles the moving flag. The pose
// must then be written here, since UpdateRotation skips a gun that is not moving.
void AimingController::SetTargetYaw(float degrees, bool immediate) {
  m_TargetYaw = degrees;
  if (!immediate) return;
  m_Yaw = degrees;
  UpdateYaw(0.0f);
  ApplyPose();
}

void AimingController::SetTargetPitch(float degrees, bool immediate) {
  m_TargetPitch = degrees;
  if (!immediate) return;
  m_Pitch = degrees;
  UpdatePitch(0.0f);
  ApplyPose();
}

void AimingController::UpdateYaw(float dt) {
  const float k = DampingPow(0.6f * m_YawDamping, dt);
  const bool wraps = m_fMaxHAngle >= 180.0f;
  const float stepped = aiming::StepTowards(m_Yaw, m_TargetYaw, m_YawSpeed, dt, wraps);
  // Measured the short way when wrapping: from 170 to -170 the gap is -20, so a factor of 0.5 goes
  // 10 degrees through the seam and not 170 back.
  const float damped = wraps ? NormalizeAngleDeg(m_TargetYaw + k * NormalizeAngleDeg(m_Yaw - m_TargetYaw))
                             : m_TargetYaw + k * (m_Yaw - m_TargetYaw);
  const auto off = [&](float angle) {
    return std::fabs(wraps ? NormalizeAngleDeg(angle - m_Yaw) : angle - m_Yaw);
  };
  const float next = off(stepped) <= off(damped) ? stepped : damped;
  m_YawMoving = next != m_Yaw;
  m_Yaw = next;
}

void AimingController::UpdatePitch(float dt) {
  const float k = DampingPow(0.3f * m_PitchDamping, dt);
  const float stepped = MoveTowards(m_Pitch, m_TargetPitch, m_PitchSpeed, dt);
  const float damped = m_TargetPitch + k * (m_Pitch - m_TargetPitch);
  const float next = std::fabs(stepped - m_Pitch) <= std::fabs(damped - m_Pitch) ? stepped : damped;
  m_PitchMoving = next != m_Pitch;
  m_Pitch = next;
}

void AimingController::UpdateRotation(float dt) {
  UpdateAim();
  if (m_YawEnabled) UpdateYaw(dt);
  if (m_PitchEnabled) UpdatePitch(dt);
  if (m_YawMoving || m_PitchMoving) ApplyPose();
}

void AimingController::ApplyPose() {
  ModelObject* model = HolderModel();
  if (!model) return;
  // The pose is built from the rest frame each time, so rounding does not add up. Pitch comes
  // before yaw because its axis and pivot are those of the rest frame; after a yaw they would no
  // longer fit the turned mount.
  const mtx43 pitched = aiming::RotateFrame(m_GunHolderRest, m_PitchPivot, m_PitchAxis, m_Pitch);
  const mtx43 pose = aiming::RotateFrame(pitched, m_YawPivot, aiming::kUp, m_Yaw);
  if (m_GunHolderElement >= 0) model->SetElementLocalMatrix(m_GunHolderElement, pose);
  if (m_HorizontalElement >= 0)
    model->SetElementLocalMatrix(m_HorizontalElement,
                                 aiming::RotateFrame(aiming::RestFrame(model, m_HorizontalElement), m_YawPivot,
                                                     aiming::kUp, m_Yaw));
  if (m_VerticalElement >= 0) {
    const mtx43 vertical =
        aiming::RotateFrame(aiming::RestFrame(model, m_VerticalElement), m_PitchPivot, m_PitchAxis, m_Pitch);
    model->SetElementLocalMatrix(m_VerticalElement, aiming::RotateFrame(vertical, m_YawPivot, aiming::kUp, m_Yaw));
  }
  if (!m_Weapon) return;
  // Seat, pose, then mount: the weapon goes from its own space into the holder, into the model and
  // into the world. ReadChunk undoes this same product to find the seat again, so the two must
  // agree.
  mtx43 world = m_WeaponSeat;
  world *= pose;
  world *= model->GetWorldMatrix();
  m_Weapon->SetWorldMatrix(world);
}

vec3 AimingController::GetBarrelOrigin() const {
  ModelObject* model = HolderModel();
  if (!m_Weapon || !model) return vec3();
  if (m_BarrelElement >= 0) return m_Weapon->GetElementWorldPos(m_BarrelElement);
  // Without a barrel element the gun holder's position stands in, worked out from the current
  // angles in the same order as in ApplyPose.
  const mtx43 pitched = aiming::RotateFrame(m_GunHolderRest, m_PitchPivot, m_PitchAxis, m_Pitch);
  const mtx43 pose = aiming::RotateFrame(pitched, m_YawPivot, aiming::kUp, m_Yaw);
  return model->PointLocalToWorld(pose.GetRow(3));
}

vec3 AimingController::BarrelDirection() const {
  ModelObject* model = HolderModel();
  if (!m_Weapon || !model) return vec3();
  vec3 local = aiming::Rotate(aiming::Rotate(m_BarrelDir, m_PitchAxis, m_Pitch), aiming::kUp, m_Yaw);
  if (m_BarrelElement < 0) {
    // A gun without a barrel leads its mount toward the wanted yaw by at
    // most the barrel's own play.
    const float lead = ClampFloat(m_TargetYaw - m_Yaw, -m_BarrelTurnLimit, m_BarrelTurnLimit);
    // With a limit of 5, a remaining turn of 12 leads by 5 and one of 3 leads by 3.
    local = aiming::Rotate(local, aiming::kUp, lead);
  }
  return aiming::Unit(model->VectorLocalToWorld(local));
}

vec3 AimingController::GetRestDirection() const {
  ModelObject* model = HolderModel();
  if (!m_Weapon || !model) return vec3();
  return aiming::Unit(model->VectorLocalToWorld(m_BarrelDir));
}

vec3 AimingController::AttackDirection(bool spread) {
  const vec3 direction = BarrelDirection();
  if (!spread || aiming::LengthSq(direction) < 0.5f) return direction;
  // The tilt stays within atan(0.01), about 0.57 degrees, or one unit aside per hundred. The
  // second draw then spins the tilted line round the barrel direction, so the shots fill a narrow
  // cone.
  const float tilt = std::atan(m_Random.Float(1.0f) * 0.01f) / aiming::kDegrees;
  vec3 side = Cross(direction, aiming::kUp);
  // A barrel pointing straight up or down has no usable cross product with kUp, so a fixed level
  // axis takes its place.
  if (aiming::LengthSq(side) < 1e-6f) side = vec3(1.0f, 0.0f, 0.0f);
  const vec3 tilted = aiming::Rotate(direction, aiming::Unit(side), tilt);
  return aiming::Unit(aiming::Rotate(tilted, direction, m_Random.Float(360.0f)));
}

void AimingController::Hide(bool hide) {
  auto* holder = dynamic_cast<iact_Appear*>(m_Holder);
  if (holder) hide ? holder->Disappear(nullptr) : holder->Appear(nullptr);
  else if (m_Weapon) hide ? m_Weapon->Disappear(nullptr) : m_Weapon->Appear(nullptr);
}

bool AimingController::IsNetOwner() const { return GetNetIsOwner(); }

void AimingController::PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) {
  if (!name || !*name) return;
  // An item that is no IControlObject gives null and so no sound; only a missing item falls back
  // to the weapon. The call below passes b ahead of a.
  auto* on = item ? dynamic_cast<IControlObject*>(item) : static_cast<IControlObject*>(m_Weapon);
  if (on) on->AttachSound(name, flat, b, a, vec3(), 1.0f, 0);
}

void AimingController::PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) {
  (void)c;
  if (!name || !*name || !m_Weapon) return;
  m_Weapon->PlaySound3D(name, position, b, a, 1.0f, 1.0f, 0);
}

void AimingController::PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) {
  if (!name || !*name) return;
  auto* on = item ? dynamic_cast<IControlObject*>(item) : static_cast<IControlObject*>(m_Weapon);
  if (on) on->AttachSoundLooping(name, loop, volume, 0.0f, vec3(), 1.0f, 1);
}

// ---- the frame ----

void AimingController::OnCreate() {
  GameObject::OnCreate();
  // The gunner's angles, gun hand and waits go into every save.
  SetMarks(SaveMarks::kSaveable);
}

void AimingController::OnActivateOnModule() {
  GameObject::OnActivateOnModule();
  RegisterFrameHandler(kFrameHandlers);
}

void AimingController::OnFrame() {
  if (!m_GunStates) return;
  m_GunStates->AdvanceTime(GetTimeDelta());
  m_GunStates->Update();
}

void AimingController::OnPostUpdate() {
  if (m_Active) UpdateRotation(GetTimeDelta());
}

void AimingController::OnDestroy() {
  // The states were given this object as their owner, so they go before the base class takes it
  // down.
  m_GunStates.reset();
  GameObject::OnDestroy();
}

// The weapon's clock is used when there is a weapon. Waits kept as points in time, such as
// m_NextShotTime, are measured on it.
float AimingController::GetTime() {
  return static_cast<float>(m_Weapon ? m_Weapon->GetTime() : GameObject::GetTime());
}

// ---- save ----

void AimingController::Save(ISaveFile* file) { WriteChunk(file); }

void AimingController::Load(ISaveFile* file) { ReadChunk(file); }

void AimingController::WriteChunk(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Cannon));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Weapon));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_User));
  c->WriteVec3(m_TargetPoint);
  c->WriteInt(m_FireMode);
  c->WriteInt(m_Active);
  c->WriteBool(m_Flag);
  for (float v : {m_YawSpeed, m_YawDamping, m_PitchSpeed, m_PitchDamping}) c->WriteFloat(v);
  for (const vec3& v : {m_WeaponForward, m_PitchAxis, m_YawAxis}) c->WriteVec3(v);
  for (float v : {m_Yaw, m_TargetYaw, m_Pitch, m_TargetPitch, m_fMaxHAngle, m_fMinVAngle, m_fMaxVAngle,
                  m_VerticalAimOffset, m_HorizontalAimOffset})
    c->WriteFloat(v);
  for (bool v : {m_YawEnabled, m_PitchEnabled, m_YawMoving, m_PitchMoving}) c->WriteBool(v);
  c->WriteFloat(m_YawReference);
  c->WriteFloat(m_AimTolerance);
  // The order of these numbers differs from that of the names below and from LookUpElements, and
  // ReadChunk repeats both orders as they stand.
  for (int v : {m_BarrelElement, m_HorizontalElement, m_WeaponHolderElement, m_VerticalElement, m_GunHolderElement})
    c->WriteInt(v);
  for (const qrv::string* s : {&m_HorizontalElementName, &m_VerticalElementName, &m_GunHolderElementName,
                               &m_BarrelElementName, &m_WeaponHolderElementName})
    c->WriteString(s->c_str());
  c->WriteVec3(m_LastLocalTarget);
  // Beyond the common record: the mount it stands on, where the gun hand
  // stands and the stream its spread and waits draw from, so a loaded gun
  // goes on as the saved one would have.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Holder));
  c->WriteBool(m_GunStates != nullptr);
  if (m_GunStates) m_GunStates->Save(&chunk);
  c->WriteInt64(static_cast<int64_t>(m_Random.GetState()));
  c->WriteInt(m_ShotsStarted);
  c->WriteInt(m_Reloads);
}

bool AimingController::ReadChunk(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return false;
  GameObject::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  m_Cannon = dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk));
  m_Weapon = dynamic_cast<WeaponStationary*>(SgLoadObjectRef(&chunk));
  m_User = dynamic_cast<Pawn*>(SgLoadObjectRef(&chunk));
  m_TargetPoint = c->ReadVec3();
  m_FireMode = c->ReadInt();
  m_Active = c->ReadInt();
  m_Flag = c->ReadBool();
  for (float* v : {&m_YawSpeed, &m_YawDamping, &m_PitchSpeed, &m_PitchDamping}) *v = c->ReadFloat();
  for (vec3* v : {&m_WeaponForward, &m_PitchAxis, &m_YawAxis}) *v = c->ReadVec3();
  for (float* v : {&m_Yaw, &m_TargetYaw, &m_Pitch, &m_TargetPitch, &m_fMaxHAngle, &m_fMinVAngle, &m_fMaxVAngle,
                   &m_VerticalAimOffset, &m_HorizontalAimOffset})
    *v = c->ReadFloat();
  for (bool* v : {&m_YawEnabled, &m_PitchEnabled, &m_YawMoving, &m_PitchMoving}) *v = c->ReadBool();
  m_YawReference = c->ReadFloat();
  m_AimTolerance = c->ReadFloat();
  for (int* v : {&m_BarrelElement, &m_HorizontalElement, &m_WeaponHolderElement, &m_VerticalElement,
                 &m_GunHolderElement})
    *v = c->ReadInt();
  for (qrv::string* s : {&m_HorizontalElementName, &m_VerticalElementName, &m_GunHolderElementName,
                         &m_BarrelElementName, &m_WeaponHolderElementName})
    *s = qrv::string(c->ReadString().c_str());
  m_LastLocalTarget = c->ReadVec3();
  m_Holder = dynamic_cast<IWeaponHolder*>(SgLoadObjectRef(&chunk));
  if (ModelObject* model = HolderModel(); model && m_Weapon) {
    // The seat is what the weapon's place says of it under the saved angles.
    const mtx43 pitched = aiming::RotateFrame(aiming::RestFrame(model, m_GunHolderElement),
                                              aiming::RestFrame(model, m_VerticalElement).GetRow(3), m_PitchAxis,
                                              m_Pitch);
    // The pivots come from the mesh here because m_YawPivot and m_PitchPivot are filled only by
    // RecomputeGeometry, which needs the seat first.
    mtx43 pose = aiming::RotateFrame(pitched, aiming::RestFrame(model, m_HorizontalElement).GetRow(3), aiming::kUp,
                                     m_Yaw);
    pose *= model->GetWorldMatrix();
    mtx43 inverse;
    // ApplyPose sets world = seat * pose * mount, so the seat is the weapon's world matrix times
    // the inverse of the other two. If they have no inverse, the seat stays the identity.
    m_WeaponSeat.SetIdentity();
    if (pose.GetInverse(inverse)) {
      m_WeaponSeat = m_Weapon->GetWorldMatrix();
      m_WeaponSeat *= inverse;
    }
  }
  RecomputeGeometry();
  // A gun hand that stood nowhere is started armed: a gun loaded without
  // one would never fire again.
  StartGunStates(kGunStateIdle);
  if (c->ReadBool() && m_GunStates) m_GunStates->Load(&chunk);
  // Restored after the states have started, so the stream stands where the save left it even if
  // starting them drew from it.
  m_Random = RandomStream(static_cast<uint64_t>(c->ReadInt64()));
  m_ShotsStarted = c->ReadInt();
  m_Reloads = c->ReadInt();
  return true;
}

// Appends to out without clearing it, so a caller can put its own text in front. Reloads are shown
// only once there has been one.
void AimingController::AppendAngles(std::string& out) const {
  char text[160];
  std::snprintf(text, sizeof text, "yaw=%.2f pitch=%.2f target-yaw=%.2f target-pitch=%.2f fire=%d active=%d shots=%d",
                static_cast<double>(m_Yaw), static_cast<double>(m_Pitch), static_cast<double>(m_TargetYaw),
                static_cast<double>(m_TargetPitch), m_FireMode != 0 ? 1 : 0, m_Active, m_ShotsStarted);
  out += text;
  if (m_Reloads > 0) out += " reloads=" + std::to_string(m_Reloads);
}

void AimingController::DescribeState(std::string& out) {
  out += "mode=point ";
  AppendAngles(out);
}
