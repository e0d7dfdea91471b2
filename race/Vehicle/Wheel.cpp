/*
 * Turns drive torque into wheel speed, keeps the wheel's contact and size state, and poses the
 * car's mesh elements from it. AttachToCar comes first: it measures the wheel's own mesh and
 * stores the car pointer through which the body, joint and car mesh are reached. BindElements and
 * SetSuspensionAnim then resolve names on the car's mesh to ids, and UpdateVisual passes over the
 * ids that are negative. Save and Load walk the same fields in the same order.
 */
#include "race/Vehicle/Wheel.h"

#include <cmath>

#include "games/RoriRUR/Game/Save/RunState.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Vehicle/DrivetrainCar.h"

CRTTIGameScript<Wheel> Wheel::s_RTTI("Wheel", Wheel::kClassId, &NoRTTIFields, &ModelObject::s_RTTI);

namespace wheel_units {
constexpr float kPi = 3.14159265358979323846f;
}

void Wheel::OnCreate() {
  ModelObject::OnCreate();
  ActivateOnModule();
}

// Damage travels between machines as the larger of the two copies, so a hit
// seen on either side is never lost.
void Wheel::OnReplicatePrepare() {
  if (m_fDamageCopy < m_fDamage) m_fDamageCopy = m_fDamage;
}

// Counterpart of OnReplicatePrepare, and it too can only raise the value: damage 10 with a copy of
// 25 becomes 25, while damage 30 with that copy stays 30.
void Wheel::OnReplicateResolve() {
  if (m_fDamage < m_fDamageCopy) m_fDamage = m_fDamageCopy;
}

void Wheel::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                         int element) {
  (void)damageType, (void)attacker, (void)direction, (void)element;
  // The hit point is taken into the wheel's own space, so its length is the distance from the
  // wheel's origin. Comparing squares avoids the root: a hit 40 units out (1600 > 1369) counts,
  // one at exactly 37 does not.
  const vec3 local = PointWorldToLocal(point);
  if (Dot(local, local) > kDamageRadius * kDamageRadius) m_fDamage += amount;
}

// A null car, or one that is not a model object, casts to null, so callers must test the result.
IModelObject* Wheel::CarMesh() const { return dynamic_cast<IModelObject*>(m_pCar); }

// Without a car the handle is 0, which UpdateVisual's test for a body above 0 turns away.
int Wheel::GetBody() const { return m_pCar ? m_pCar->GetWheelBodyHandle(m_iIndex) : 0; }

int Wheel::GetJoint() const { return m_pCar ? m_pCar->GetWheelJointHandle(m_iIndex) : 0; }

// Angular velocity and rolling speed are one quantity held twice, tied by speed = omega * radius;
// each setter rewrites both. A later SetRadius leaves the pair as it was until the next setter or
// Integrate.
void Wheel::SetAngularVelocity(float omega) {
  m_fAngularVelocity = omega;
  m_fRollingSpeed = omega * m_fRadius;
}

// Radians per second to turns per minute: 2 * pi rad/s gives 60.
float Wheel::GetRPM() const { return m_fAngularVelocity * 30.0f / wheel_units::kPi; }

// Divides by the radius, which is 0 until InitFromMesh or SetRadius has run, so the wheel must be
// measured first.
void Wheel::SetRollingSpeed(float speed) {
  m_fRollingSpeed = speed;
  m_fAngularVelocity = speed / m_fRadius;
}

void Wheel::AttachToCar(IDrivetrainCar* car) {
  // Measuring comes before the car is told, so radius, mass and inertia are already set when
  // AttachWheel receives the wheel.
  InitFromMesh();
  m_pCar = car;
  if (car) car->AttachWheel(this);
  EnableRendering(true);
}

bool Wheel::BindElements(const char* hook, const char* brakeDisc, const char* brake) {
  // Old ids are dropped before the mesh is looked up, so a failed rebind cannot leave ids from an
  // earlier car.
  m_iHookElement = m_iBrakeDiscElement = m_iBrakeElement = -1;
  IModelObject* mesh = CarMesh();
  m_bElementsBound = mesh != nullptr;
  if (!mesh) return false;
  const char* names[3] = {hook, brakeDisc, brake};
  int* slots[3] = {&m_iHookElement, &m_iBrakeDiscElement, &m_iBrakeElement};
  for (int i = 0; i < 3; ++i) {
    if (!names[i] || !*names[i]) {
      // A car may lack calipers, never a hook or a disc.
      if (i < 2) m_bElementsBound = false;
      continue;
    }
    *slots[i] = mesh->GetElementID(names[i]);
    // An empty caliper name is accepted, but a caliper that is named and not found still fails the
    // binding. The ids that were found stay usable even then.
    if (*slots[i] < 0) m_bElementsBound = false;
  }
  return m_bElementsBound;
}

bool Wheel::SetSuspensionAnim(const char* element, float compressionFirst, float compressionLast, int firstFrame,
                              int lastFrame) {
  // An empty name leaves the earlier suspension setup untouched; an unknown element replaces the
  // range and frames but switches the animation off through a negative id.
  if (!element || !*element) return false;
  IModelObject* mesh = CarMesh();
  m_iSuspensionElement = mesh ? mesh->GetElementID(element) : -1;
  m_fCompressionFirst = compressionFirst;
  m_fCompressionLast = compressionLast;
  m_iFirstFrame = firstFrame;
  m_iLastFrame = lastFrame;
  return m_iSuspensionElement >= 0;
}

// Maps compression linearly to a frame and clamps at both ends. With compression 0 to 10 and
// frames 0 to 20, 5 gives frame 10 and 12 gives 20. A reversed range works too, since the sign of
// span cancels: from 10 to 0, compression 2.5 gives s = 0.75.
float Wheel::SuspensionFrame(float compression) const {
  const float span = m_fCompressionLast - m_fCompressionFirst;
  float s = 0.0f;
  if (span != 0.0f) {
    s = (compression - m_fCompressionFirst) / span;
  } else {
    // A range of no width cannot be divided by, so it acts as a switch between first and last
    // frame.
    s = compression >= m_fCompressionLast ? 1.0f : 0.0f;
  }
  s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
  return static_cast<float>(m_iFirstFrame) + static_cast<float>(m_iLastFrame - m_iFirstFrame) * s;
}

void Wheel::UpdateVisual(float spinAngle, float steeringAngle, float compression) {
  IModelObject* mesh = CarMesh();
  if (!mesh) return;
  if (m_iSuspensionElement >= 0) {
    mesh->SetFrame(mesh->GetAnimID(kSuspensionAnim), SuspensionFrame(compression), m_iSuspensionElement, false);
  }
  // Disc and caliper are set back to a fixed orientation at their present position before turning,
  // so the angles passed in are absolute and do not pile up from frame to frame.
  for (int element : {m_iBrakeDiscElement, m_iBrakeElement}) {
    if (element < 0) continue;
    const vec3 at = mesh->GetElementLocalMatrix(element).GetRow(3);
    mesh->FromUpForwardPosElementLocal(element, vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), at);
  }
  if (m_iBrakeElement >= 0) mesh->RotateElement(m_iBrakeElement, vec3(0.0f, 1.0f, 0.0f), steeringAngle);
  if (m_iBrakeDiscElement >= 0) mesh->RotateElement(m_iBrakeDiscElement, vec3(1.0f, 0.0f, 0.0f), spinAngle);
  // Body 0 is the chassis and a negative handle none: only a wheel body moves the hook.
  auto* placed = dynamic_cast<IControlObject*>(m_pCar);
  const int body = GetBody();
  if (m_iHookElement >= 0 && placed && placed->HasPhysicsBind() && body > 0) {
    mesh->SetElementLocalPos(m_iHookElement, placed->OdePhysicsBind()->GetBodyPosition(body));
  }
}

vec3 Wheel::GetHookWorldPosition() const {
  IModelObject* mesh = CarMesh();
  return mesh ? mesh->GetElementWorldMatrix(m_iHookElement).GetRow(3) : vec3();
}

void Wheel::InitFromMesh() {
  m_iTyreElement = GetElementID(kTyreElement);
  GetMeshExtentsLocal(m_vMeshMin, m_vMeshMax);
  const vec3 extent = m_vMeshMax - m_vMeshMin;
  // Height is taken along y; of the two remaining extents the smaller is the width, whichever way
  // the axle lies.
  m_fWidth = extent.x < extent.z ? extent.x : extent.z;
  const float half = extent.y * 0.5f;
  // A mesh with almost no height would give a radius near 0 and spoil the division in
  // SetRollingSpeed, so the fixed radius stands in. A mesh 60 high gives 30.
  SetRadius(half < 0.1f ? kFlatMeshRadius : half);
  SetMass(m_fMassPart1 + m_fMassPart2);
}

// The initial contact time of -1 means no contact yet and fails for whatever t is given; otherwise
// the stored time must lie strictly after t.
bool Wheel::IsContactCurrent(float t) const { return m_fContactTime > -1.0f && m_fContactTime - t > 0.0f; }

// Inertia depends on both mass and radius, so both setters refresh it. Mass 12 and radius 45 give
// 12 * 2025 * 0.00005 = 1.215.
void Wheel::SetMass(float mass) {
  m_fMass = mass;
  UpdateInertia();
}

void Wheel::SetRadius(float radius) {
  m_fRadius = radius;
  UpdateInertia();
}

// Velocity is advanced first and rolling speed derived from the new value. Zero inertia, as before
// the wheel is measured, skips the division. The torque is not cleared here, so it acts again next
// step unless the caller sets it anew.
void Wheel::Integrate(float dt) {
  if (m_fInertia != 0.0f) m_fAngularVelocity += m_fDriveTorque / m_fInertia * dt;
  m_fRollingSpeed = m_fAngularVelocity * m_fRadius;
}

// Clears motion, force and contact state only. Size, mass, inertia, damage, spin angle, contact
// time and the m_bNoTraction and m_bStuck flags carry over.
void Wheel::Reset() {
  m_vGroundVelocity = vec3();
  m_fLongSlipSpeed = m_fLatSlipSpeed = 0.0f;
  m_vForce = vec3();
  m_fForwardGroundSpeed = 0.0f;
  m_bGrounded = false;
  m_fAirTime = 0.0f;
  m_iContactMaterial = m_iContactValue = 0;
  m_bContactFlag = false;
  m_vHeadingVelocity = m_vCrossVelocity = vec3();
  m_fHeadingVelocityLength = m_fCrossVelocityLength = 0.0f;
  m_fAngularVelocity = m_fDriveTorque = m_fRollingSpeed = 0.0f;
  m_iSurface = kResetSurface;
}

// A predicted step ignores the angle argument and repeats the last measured rate; a measured step
// adds the angle and renews that rate.
void Wheel::AdvanceSpin(float angle, bool predicted) {
  const float dt = GetTimeDelta();
  if (predicted) {
    m_fSpinAngle += dt * m_fSpinRate;
  } else {
    m_fSpinAngle += angle;
    // A frame of no time has no rate; the last one stands.
    if (dt > 0.0f) m_fSpinRate = angle / dt;
  }
  // Whole turns are removed toward zero, so the sign survives: 370 becomes 10 and -370 becomes
  // -10.
  m_fSpinAngle -= 360.0f * std::trunc(m_fSpinAngle / 360.0f);
}

// Values carry no names in the chunk, so a field added, moved or retyped here needs the same
// change at the same place in Load.
void Wheel::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  ISGChunk* data = chunk.GetChunk();
  for (int value : {m_iHookElement, m_iBrakeDiscElement, m_iBrakeElement, m_iSuspensionElement}) data->WriteInt(value);
  data->WriteFloat(m_fCompressionFirst);
  data->WriteFloat(m_fCompressionLast);
  data->WriteInt(m_iFirstFrame);
  data->WriteInt(m_iLastFrame);
  data->WriteByte(m_bElementsBound ? 1 : 0);
  for (int value : {m_iIndex, m_iTyreElement, m_iSecondElement}) data->WriteInt(value);
  for (float value : {m_fMassPart1, m_fMassPart2, m_fRadius, m_fMass, m_fWidth}) data->WriteFloat(value);
  data->WriteVec3(m_vGroundVelocity);
  data->WriteFloat(m_fLongSlipSpeed);
  data->WriteFloat(m_fLatSlipSpeed);
  data->WriteVec3(m_vForce);
  data->WriteVec3(m_vOffset);
  data->WriteFloat(m_fForwardGroundSpeed);
  data->WriteVec3(m_vContactNormal);
  data->WriteByte(m_bGrounded ? 1 : 0);
  data->WriteByte(m_bContactFlag ? 1 : 0);
  data->WriteFloat(m_fAirTime);
  data->WriteInt(m_iSurface);
  data->WriteVec3(m_vContactPoint);
  data->WriteFloat(m_fSpinAngle);
  data->WriteVec3(m_vHeadingVelocity);
  data->WriteFloat(m_fHeadingVelocityLength);
  data->WriteVec3(m_vCrossVelocity);
  data->WriteFloat(m_fCrossVelocityLength);
  data->WriteVec3(m_vHeading);
  for (float value : {m_fInertia, m_fAngularVelocity, m_fDriveTorque, m_fRollingSpeed}) data->WriteFloat(value);
  data->WriteInt(m_iTyreIndex);
  data->WriteFloat(m_fContactTime);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_pCar));
  data->WriteVec3(m_vMeshMin);
  data->WriteVec3(m_vMeshMax);
  data->WriteFloat(m_fSpinRate);
  data->WriteFloat(m_fLastValue);
  SaveRunState(&chunk);
}

void Wheel::SaveRunState(ISaveFile* file) { SgSaveRunState(file, *this); }
bool Wheel::LoadRunState(ISaveFile* file) { return SgLoadRunState(file, *this); }

void Wheel::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left before anything is assigned, so the wheel keeps its current
  // state.
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  ISGChunk* data = chunk.GetChunk();
  for (int* value : {&m_iHookElement, &m_iBrakeDiscElement, &m_iBrakeElement, &m_iSuspensionElement}) {
    *value = data->ReadInt();
  }
  m_fCompressionFirst = data->ReadFloat();
  m_fCompressionLast = data->ReadFloat();
  m_iFirstFrame = data->ReadInt();
  m_iLastFrame = data->ReadInt();
  m_bElementsBound = data->ReadByte() != 0;
  for (int* value : {&m_iIndex, &m_iTyreElement, &m_iSecondElement}) *value = data->ReadInt();
  for (float* value : {&m_fMassPart1, &m_fMassPart2, &m_fRadius, &m_fMass, &m_fWidth}) *value = data->ReadFloat();
  m_vGroundVelocity = data->ReadVec3();
  m_fLongSlipSpeed = data->ReadFloat();
  m_fLatSlipSpeed = data->ReadFloat();
  m_vForce = data->ReadVec3();
  m_vOffset = data->ReadVec3();
  m_fForwardGroundSpeed = data->ReadFloat();
  m_vContactNormal = data->ReadVec3();
  m_bGrounded = data->ReadByte() != 0;
  m_bContactFlag = data->ReadByte() != 0;
  m_fAirTime = data->ReadFloat();
  m_iSurface = data->ReadInt();
  m_vContactPoint = data->ReadVec3();
  m_fSpinAngle = data->ReadFloat();
  m_vHeadingVelocity = data->ReadVec3();
  m_fHeadingVelocityLength = data->ReadFloat();
  m_vCrossVelocity = data->ReadVec3();
  m_fCrossVelocityLength = data->ReadFloat();
  m_vHeading = data->ReadVec3();
  // Inertia is restored as stored and not recomputed, which is why mass and radius can be assigned
  // directly above without their setters.
  for (float* value : {&m_fInertia, &m_fAngularVelocity, &m_fDriveTorque, &m_fRollingSpeed}) {
    *value = data->ReadFloat();
  }
  m_iTyreIndex = data->ReadInt();
  m_fContactTime = data->ReadFloat();
  // The cast yields null if the stored object is not a drivetrain car, and the wheel then counts
  // as unattached.
  m_pCar = dynamic_cast<IDrivetrainCar*>(SgLoadObjectRef(&chunk));
  m_vMeshMin = data->ReadVec3();
  m_vMeshMax = data->ReadVec3();
  m_fSpinRate = data->ReadFloat();
  m_fLastValue = data->ReadFloat();
  LoadRunState(&chunk);
}
