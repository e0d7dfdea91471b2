/*
 * Holds a model on m_Target by overwriting its body after each physics step, and works out the
 * velocity handed to the physics from where the body was found at timed samples. Enable builds the
 * body when there is none and puts the object on its module; Disable only takes it off again, so
 * the body is kept for the next Enable. Load notes the state it is about to overwrite, and
 * PostLoad acts on the difference.
 */
#include "games/RoriRUR/Game/Props/Dressing/PhysicsDummy.h"

#include <cstdio>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"

const char* const PhysicsDummy::kDefaultMesh = "mechshield.msh";
const char* const PhysicsDummy::kPhysicsScript = "shield.scr";

CRTTIGameScript<PhysicsDummy> PhysicsDummy::s_RTTI("PhysicsDummy", PhysicsDummy::kClassId,
                                                   [] {
                                                     RTTIFields<PhysicsDummy> fields(PhysicsDummy::s_RTTI);
                                                     fields.Interface(iact_EnableDisable::s_RTTI);
                                                   },
                                                   &ModelObject::s_RTTI);

PhysicsDummy::PhysicsDummy() { m_sMeshName = kDefaultMesh; }

// The physics of this engine knows the dummy as a heavy body that slides on
// nothing and sits in a category of its own, meeting every other category.
void PhysicsDummy::ApplyPhysicsSettings() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind) return;
  bind->SetMass(100.0f);
  bind->SetFirstCoefficient(0.0f);
  bind->SetSecondCoefficient(0.0f);
  bind->SetCollisionCategory(2048u);
  // Minus one converts to 0xFFFFFFFF, so all 32 category bits are set.
  bind->SetCollisionMask(static_cast<uint32_t>(-1));
}

void PhysicsDummy::CreateBody() {
  // A binding dropped with the last body comes back without its settings.
  const bool freshBinding = !HasPhysicsBind();
  SetPhysicsType(kPhysicsTypeBody, kPhysicsScript, true);
  if (freshBinding) ApplyPhysicsSettings();
  // The single-body type is made by asking the binding for its body.
  if (IOdePhysicsBind* bind = OdePhysicsBind()) bind->CreateBody();
  m_BodyActive = true;
}

// With the binding gone, the next CreateBody finds none and applies mass, coefficients and
// collision bits again.
void PhysicsDummy::DestroyBody() {
  SetPhysicsType(0, "", true);
  // The engine's binding only ever comes back to one body: the body goes with it.
  SetOdePhysicsBind(nullptr);
  m_BodyActive = false;
}

// SetShowModel only stores its flag; the model's visibility follows it here, at the next
// activation.
void PhysicsDummy::Activate() {
  ActivateOnModule();
  EnableRendering(m_ShowModel);
}

void PhysicsDummy::Enable() {
  // m_BodyActive stays true through Disable, so switching off and on again does not build a second
  // body.
  if (!m_BodyActive) CreateBody();
  Activate();
  m_Enabled = true;
}

void PhysicsDummy::Disable() {
  DeactivateOnModule();
  m_Enabled = false;
}

// Blends each new sample half and half with the old estimate, which smooths jumps. A body moving 1
// unit per 0.2 s sample has an instant speed of 5: from rest the estimate goes to 2.5, then 3.75,
// closing in on 5.
void PhysicsDummy::UpdateVelocity() {
  if (m_Frozen) {
    m_Velocity = vec3();
    return;
  }
  IOdeManagerBind* manager = OdeManagerBind();
  const float now = manager ? static_cast<float>(manager->GetPhysicsTime()) : 0.0f;
  // The sample time starts at -1, so time 0 passes once. Without a manager the time stays 0 and no
  // later sample is taken.
  if (!(now > m_NextSampleTime)) return;
  if (HasPhysicsBind() && OdePhysicsBind()->HasBody(0)) {
    const vec3 p = OdePhysicsBind()->GetBodyPosition(0);
    // An all-zero previous sample counts as none taken yet. Without this, a body first seen at x =
    // 50 would give an instant speed of 250.
    if (m_PrevSample.x == 0.0f && m_PrevSample.y == 0.0f && m_PrevSample.z == 0.0f) m_PrevSample = p;
    const vec3 instant = (p - m_PrevSample) * (1.0f / kSampleInterval);
    m_Velocity = m_Velocity * 0.5f + instant * 0.5f;
    m_PrevSample = p;
  }
  m_NextSampleTime = now + kSampleInterval;
}

void PhysicsDummy::OnCreate() {
  // The model's creation marks a movie's object and drops the physics.
  ModelObject::OnCreate();
  SetFlag(kCreateSetFlags);
  ClearFlag(kCreateClearedFlags);
  // Has no effect while there is no binding; CreateBody then applies the settings once it has
  // brought one in.
  ApplyPhysicsSettings();
  SetCollType(1);
  SetTraceCollType(5);
}

void PhysicsDummy::OnCreateEditor() {
  EnableHierarchySerialization(false);
  SetFlag(0x100004);
  ClearFlag(kCreateClearedFlags);
  SetCollType(1);
  SetTraceCollType(5);
}

void PhysicsDummy::OnODEPostUpdate() {
  // The velocity is sampled before the body is put back, so it reads the position the step left it
  // in.
  UpdateVelocity();
  FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), m_Target);
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind->HasBody(0)) return;
  bind->SetBodyPosition(0, m_Target);
  bind->SetBodyVelocity(0, m_Velocity);
  // Spin picked up from contacts is cleared so that it does not carry into the next step.
  bind->SetBodyAngularVelocity(0, vec3());
}

void PhysicsDummy::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(m_Enabled);
  out->WriteBool(m_BodyActive);
  out->WriteVec3(m_Target);
  out->WriteVec3(m_PrevSample);
  out->WriteVec3(m_Velocity);
  out->WriteFloat(m_NextSampleTime);
}

void PhysicsDummy::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  // Both flags must be copied before the reads below replace them.
  m_EnabledBeforeLoad = m_Enabled;
  m_BodyBeforeLoad = m_BodyActive;
  ISGChunk* in = chunk.GetChunk();
  m_Enabled = in->ReadBool();
  m_BodyActive = in->ReadBool();
  m_Target = in->ReadVec3();
  m_PrevSample = in->ReadVec3();
  m_Velocity = in->ReadVec3();
  m_NextSampleTime = in->ReadFloat();
}

void PhysicsDummy::PostLoad() {
  ModelObject::PostLoad();
  // Already enabled before the load: the object is on its module, so the only possible work is
  // taking it off.
  if (m_EnabledBeforeLoad) {
    if (!m_Enabled) DeactivateOnModule();
    return;
  }
  if (!m_Enabled) return;
  // The loaded m_BodyActive tells of the saved game, not of this object, so the flag from before
  // the load decides whether a body has to be built.
  if (!m_BodyBeforeLoad) CreateBody();
  Activate();
}

void PhysicsDummy::DescribeState(std::string& out) {
  char text[192];
  std::snprintf(text, sizeof text, "enabled=%s body=%s target=(%.1f, %.1f, %.1f) velocity=(%.2f, %.2f, %.2f)",
                m_Enabled ? "yes" : "no", m_BodyActive ? "yes" : "no", static_cast<double>(m_Target.x),
                static_cast<double>(m_Target.y), static_cast<double>(m_Target.z), static_cast<double>(m_Velocity.x),
                static_cast<double>(m_Velocity.y), static_cast<double>(m_Velocity.z));
  out += text;
}
