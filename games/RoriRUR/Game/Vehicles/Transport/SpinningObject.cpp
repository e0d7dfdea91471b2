/*
 * Ramps a rotation speed toward a target, adds it up into an angle and turns one model element by
 * it. Start and Stop set the target and the state; Update does the work and freezes speed and
 * angle while the state is kStopped, so a new target alone moves nothing. Rotor keeps a slow and a
 * fast model, with the inherited m_Model naming the one that turns, and can make the slow one a
 * physics body.
 */
#include "games/RoriRUR/Game/Vehicles/Transport/SpinningObject.h"

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTINative<SpinningObject> SpinningObject::s_RTTI("SpinningObject", SpinningObject::kClassId, &NoRTTIFields, nullptr);
CRTTINative<Rotor> Rotor::s_RTTI("Rotor", Rotor::kClassId, &NoRTTIFields, &SpinningObject::s_RTTI);

// The sign is dropped because std::clamp needs its low bound at or below its high one. Lowering
// the limit from 1000 to 400 pulls a target of 1000 down to 400; the current speed is clamped by
// the next Update that runs the ramp.
void SpinningObject::SetMaxSpeed(float speed) {
  m_fMaxSpeed = std::fabs(speed);
  m_fTargetSpeed = std::clamp(m_fTargetSpeed, -m_fMaxSpeed, m_fMaxSpeed);
}

void SpinningObject::SetTargetSpeed(float speed) { m_fTargetSpeed = std::clamp(speed, -m_fMaxSpeed, m_fMaxSpeed); }

void SpinningObject::SetSpinAccel(float accel) { m_fSpinAccel = std::fabs(accel); }

// Kept negative so that Update can add either rate in the same way.
void SpinningObject::SetSpinDecel(float decel) { m_fSpinDecel = -std::fabs(decel); }

void SpinningObject::Start() {
  m_fTargetSpeed = m_fMaxSpeed;
  if (m_eSpinState != kAtSpeed) m_eSpinState = kSpinningUp;
}

void SpinningObject::Stop() {
  m_fTargetSpeed = 0.0f;
  if (m_eSpinState != kStopped) m_eSpinState = kSpinningDown;
}

// From rest with a target of 1000, an acceleration of 100 and dt 0.1, the speed becomes 10 and the
// angle grows by 1 degree. A stopped part skips the ramp but still hands its pose to the model.
void SpinningObject::Update(float dt) {
  float step = 0.0f;
  if (m_eSpinState != kStopped && dt > 0.0f) {
    float accel;
    if (std::fabs(m_fSpeed - m_fTargetSpeed) < 0.1f) {
      // Close enough: settle on the target rather than hunt around it.
      m_fSpeed = m_fTargetSpeed;
      accel = 0.0f;
    } else {
      accel = m_fSpeed > m_fTargetSpeed ? m_fSpinDecel : m_fSpinAccel;
    }
    m_fAppliedAccel = accel;
    m_fSpeed = std::clamp(m_fSpeed + accel * dt, -m_fMaxSpeed, m_fMaxSpeed);
    step = m_fSpeed * dt;
    const float turned = m_fAngle + step;
    // floor, unlike a plain remainder, also wraps reverse turns: 370 becomes 10 and -10 becomes
    // 350.
    m_fAngle = turned - 360.0f * std::floor(turned / 360.0f);
    if (m_fAngle >= 360.0f) m_fAngle = 0.0f;  // a rounding of -tiny + 360
    if (m_eSpinState == kSpinningDown && m_fSpeed <= 0.0f) m_eSpinState = kStopped;
    if (m_eSpinState == kSpinningUp && std::fabs(m_fTargetSpeed) <= std::fabs(m_fSpeed)) m_eSpinState = kAtSpeed;
  }
  if (!m_Model) return;
  // Elements from 1 on hold an absolute pose; the root and "none" turn by the step.
  if (m_iElement <= 0)
    m_Model->RotateElement(m_iElement, m_vAxis, step);
  else
    m_Model->RotateElement(m_iElement, m_vAxis, m_fAngle);
}

// ReadSpin reads these fields back in exactly this order, so the two must change together. A model
// that is no ModelObject is passed on as null.
void SpinningObject::WriteSpin(ISaveFile* file) {
  ISGChunk* out = SgChunkOf(file);
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(dynamic_cast<ModelObject*>(m_Model)));
  out->WriteInt(m_iElement);
  out->WriteVec3(m_vAxis);
  out->WriteInt(m_eSpinState);
  for (float value : {m_fAngle, m_fMaxSpeed, m_fSpeed, m_fSpinAccel, m_fSpinDecel, m_fAppliedAccel, m_fTargetSpeed})
    out->WriteFloat(value);
}

void SpinningObject::ReadSpin(ISaveFile* file) {
  ISGChunk* in = SgChunkOf(file);
  m_Model = dynamic_cast<ModelObject*>(SgLoadObjectRef(file));
  m_iElement = in->ReadInt();
  m_vAxis = in->ReadVec3();
  m_eSpinState = in->ReadInt();
  for (float* value : {&m_fAngle, &m_fMaxSpeed, &m_fSpeed, &m_fSpinAccel, &m_fSpinDecel, &m_fAppliedAccel,
                       &m_fTargetSpeed})
    *value = in->ReadFloat();
}

void SpinningObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  WriteSpin(&chunk);
}

void SpinningObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ReadSpin(&chunk);
}

Rotor::Rotor(ModelObject* slowModel, ModelObject* fastModel, int slowElement, int fastElement)
    : SpinningObject(slowModel, slowElement),
      m_FastModel(fastModel),
      m_iFastElement(fastElement),
      m_SlowModel(slowModel),
      m_iSlowElement(slowElement) {
  if (m_SlowModel) m_SlowModel->Appear(nullptr);
  if (m_FastModel) m_FastModel->Disappear(nullptr);
}

void Rotor::Show(IGSObject* reference) {
  // m_bFast is read before it is cleared below: the reference goes to the models as they stood,
  // and the rotor then falls back to the slow one.
  ModelObject* shown = m_bFast ? m_FastModel : m_SlowModel;
  ModelObject* hidden = m_bFast ? m_SlowModel : m_FastModel;
  if (shown) shown->Appear(reference);
  if (hidden) hidden->Disappear(reference);
  if (m_FastModel) m_FastModel->Disappear(nullptr);
  if (m_SlowModel) m_SlowModel->Appear(nullptr);
  m_Model = m_SlowModel;
  m_iElement = m_iSlowElement;
  m_bFast = false;
  SetMaxSpeed(GetMaxSpeed());
}

void Rotor::Hide(IGSObject* reference) {
  if (m_SlowModel) m_SlowModel->Disappear(reference);
  if (m_FastModel) m_FastModel->Disappear(reference);
}

void Rotor::DetachSlowModel() {
  if (m_SlowModel) m_SlowModel->DetachFromParent();
}

float Rotor::GetSpeedFactor() const {
  // Avoids a division by zero. Otherwise half speed gives 0.5 * 0.7 + 0.3 = 0.65.
  if (m_fMaxSpeed <= 0.0f) return 0.3f;
  return std::fabs(m_fSpeed) / m_fMaxSpeed * 0.7f + 0.3f;
}

void Rotor::BreakOff(IControlObject* other) {
  m_bBroken = true;
  if (m_FastModel) m_FastModel->Disappear(nullptr);
  if (!m_SlowModel) return;
  m_SlowModel->Appear(nullptr);
  // The physics type comes first, since the mass, the spin and the mask below all act on the
  // body's bind.
  m_SlowModel->SetPhysicsType(4, "Rotor.scr", true);
  ApplyToSlowBody(100.0f);
  IOdePhysicsBind* body = m_SlowModel->OdePhysicsBind();
  if (!body) return;
  body->SetBodyAngularVelocity(0, vec3(0.0f, m_fSpeed, 0.0f));
  // The broken blade must not catch on the airframe it leaves.
  if (other)
    if (IOdePhysicsBind* airframe = other->OdePhysicsBind()) {
      // Clears just the airframe's category bits: a mask of 1111 against a category of 0100 leaves
      // 1011.
      body->SetCollisionMask(body->GetCollisionMask() & ~airframe->GetCollisionCategory());
    }
}

void Rotor::ApplyToSlowBody(float value) {
  if (!m_SlowModel) return;
  if (IOdePhysicsBind* body = m_SlowModel->OdePhysicsBind()) body->SetMass(value);
}

void Rotor::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // Writes the base class's own chunk inside this one; Load opens it at the same place, before the
  // rotor's fields.
  SpinningObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  SgSaveObjectRef(&chunk, m_FastModel);
  out->WriteInt(m_iFastElement);
  SgSaveObjectRef(&chunk, m_SlowModel);
  out->WriteInt(m_iSlowElement);
  for (float value : {m_fBlendRate, m_fBlendTime, m_fFastSpeed}) out->WriteFloat(value);
  out->WriteBool(m_bFast);
}

void Rotor::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  SpinningObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_FastModel = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
  m_iFastElement = in->ReadInt();
  m_SlowModel = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
  m_iSlowElement = in->ReadInt();
  for (float* value : {&m_fBlendRate, &m_fBlendTime, &m_fFastSpeed}) *value = in->ReadFloat();
  m_bFast = in->ReadBool();
}
