/*
 * Makes trees fall and rocks shatter when a race car's body touches them. Both look up their
 * effect definitions on creation and wait for OnODECollision, which ignores everything but a
 * RaceCar. A tree then gets a velocity chosen from where it stands relative to the car, while a
 * rock swaps its mesh and clears its collision flags. A flag on each lets the first contact act
 * and turns later ones into no-ops. The remaining classes only register a type.
 */
#include "race/Track/Props/TrackProps.h"

#include <algorithm>
#include <string>

#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/CarWithFX.h"

CRTTIGameScript<DeadTree> DeadTree::s_RTTI("DeadTree", DeadTree::kClassId, &DeadTree::RegisterFields,
                                           &BrimelASP::s_RTTI);
CRTTIGameScript<DeadRock> DeadRock::s_RTTI("DeadRock", DeadRock::kClassId, &DeadRock::RegisterFields,
                                           &ModelObject::s_RTTI);
CRTTIGameScript<OffRoadASP> OffRoadASP::s_RTTI("OffRoadASP", OffRoadASP::kClassId, &NoRTTIFields,
                                               &ActorSinglePhysics::s_RTTI);
CRTTIGameScript<StoneDestroyingWheel> StoneDestroyingWheel::s_RTTI("StoneDestroyingWheel",
                                                                   StoneDestroyingWheel::kClassId, &NoRTTIFields,
                                                                   &OffRoadASP::s_RTTI);
CRTTIGameScript<SlideObject> SlideObject::s_RTTI("SlideObject", SlideObject::kClassId, &NoRTTIFields,
                                                 &ModelObject::s_RTTI);

void DeadTree::RegisterFields() {
  RTTIFields<DeadTree> fields(s_RTTI);
  fields.String<qrv::string, &DeadTree::m_FXName>("m_FXName", "f:EDIT;");
}

void DeadRock::RegisterFields() {
  RTTIFields<DeadRock> fields(s_RTTI);
  fields.String<qrv::string, &DeadRock::m_FXName>("m_FXName", "f:EDIT;");
}

const CRTTIVoidMethod g_DeadTreeStopUpdateVelocityMethod(&DeadTree::s_RTTI, "StopUpdateVelocity",
                                                         &ScriptMethod<DeadTree, &DeadTree::StopUpdateVelocity>);

namespace dead_tree {

// Reduces a vector to its horizontal heading. One with almost no horizontal part is returned
// unnormalised, since dividing by its length would blow up; its dot product with a heading is then
// near zero.
vec3 Flat(vec3 v) {
  v.y = 0.0f;
  if (v.Length() > 1e-6f) v.Normalize();
  return v;
}

// The prop's one-off burst a metre above it, pointing up; props never take it back.
int PlayOneOffEffect(const IControlObject& prop, int emitterDef, int particleDef) {
  IFXManager& fx = engine::FXManager();
  const int effect = fx.CreateAttached(0, emitterDef, particleDef);
  if (effect != 0) {
    fx.PlaceAttached(effect, prop.GetWorldPosition() + vec3(0.0f, 100.0f, 0.0f), vec3(0, 1, 0), vec3(0, 1, 0));
  }
  return effect;
}

}  // namespace dead_tree

void DeadTree::OnCreate() {
  ActorSinglePhysics::OnCreate();
  // Asks for key events, which OnInputKey needs for the push key.
  RegisterKeyRequest();
  ShrinkExtentsToTrunk();
  LoadFXDefinitions();
}

// The trunk's box, narrowed across: the branches around it neither weigh
// nor stop a rider.
void DeadTree::ShrinkExtentsToTrunk() {
  const SMeshDescription* mesh = GetMeshDescription();
  if (!mesh || mesh->elements.empty()) return;
  const SMeshElement& trunk = mesh->elements.front();
  // The scaling is about the model's origin, not the box's centre: -100 to 100 becomes -30 to 30,
  // but 50 to 150 becomes 15 to 45. Height is untouched.
  auto narrow = [](const vec3& v) { return vec3(v.x * 0.3f, v.y, v.z * 0.3f); };
  SetExtents(narrow(trunk.boxMin), narrow(trunk.boxMax));
}

// One name serves both lookups, so the emitter and particle definitions must share it.
void DeadTree::LoadFXDefinitions() {
  m_EmitterDef = CarWithFX::GetEmitterFXDef(m_FXName.c_str());
  m_ParticleDef = CarWithFX::GetParticleFXDef(m_FXName.c_str());
}

// Both checks come before m_Vehicle is stored, so a fallen tree keeps the car that felled it.
void DeadTree::KnockDown(RaceCar* vehicle) {
  if (m_Fallen || !vehicle || !vehicle->HasPhysicsBind()) return;
  m_Vehicle = vehicle;
  Fall();
}

void DeadTree::Fall() {
  if (!m_Vehicle || !m_Vehicle->HasPhysicsBind()) return;
  // A tree may have no body until it is hit, and the calls below need body 0.
  if (!HasPhysicsBind() || OdePhysicsBind()->GetBodyCount() == 0) CreatePhysics(true);
  IOdePhysicsBind* tree = OdePhysicsBind();
  IOdePhysicsBind* car = m_Vehicle->OdePhysicsBind();
  tree->SetState(0);
  const vec3 toTree = dead_tree::Flat(tree->GetBodyPosition(0) - car->GetBodyPosition(0));
  const vec3 heading = dead_tree::Flat(car->GetBodyForwardAxis(0));
  // The cosine of the angle between the car's heading and the direction to the tree; 0.9 is about
  // 26 degrees.
  const float h = Dot(toTree, heading);
  const vec3 v = car->GetBodyVelocity(0);
  vec3 linear, angular;
  // Three cases. A tree ahead is tossed up and spun about the car's side axis: a car at (0, 0,
  // 2000) sends it off at (0, 300, 1200). One to the side is swept along faster than the car, at
  // (0, 0, 2400), without spin. One behind takes nothing from the car's speed.
  if (h > 0.9f) {
    linear = vec3(0.6f * v.x, 0.6f * v.y + 300.0f, 0.6f * v.z);
    angular = car->GetBodyTransform(0).GetRow(0) * -300.0f;
  } else if (h > -0.9f) {
    linear = v * 1.2f;
  }
  m_FallVelocity = linear;
  tree->SetBodyVelocity(0, linear);
  tree->SetBodyAngularVelocity(0, angular);
  m_Fallen = true;
  m_Effect = dead_tree::PlayOneOffEffect(*this, m_EmitterDef, m_ParticleDef);
}

void DeadTree::OnODEPreStep(float step) {
  BrimelASP::OnODEPreStep(step);
  // While the hold is on, the fall velocity is put back before each step, overriding what gravity
  // and contacts did to it. StopUpdateVelocity ends this.
  if (m_HoldVelocity && HasPhysicsBind()) OdePhysicsBind()->SetBodyVelocity(0, m_FallVelocity);
}

void DeadTree::OnODEPostUpdate() {
  BrimelASP::OnODEPostUpdate();
  if (!m_Fallen) return;
  const vec3 at = GetWorldPosition();
  // The line spans one second of travel at the fall velocity.
  if (IOdeManagerBind* physics = OdeManagerBind()) physics->DrawDebugLine(at, at + m_FallVelocity, 0xFFFF00FFu, 1.0f);
}

void DeadTree::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                              int first, int second, int material, int third) {
  BrimelASP::OnODECollision(position, normal, speed, other, first, second, material, third);
  // The cast gives null for anything else, including a null `other`, and KnockDown ignores null.
  if (auto* car = dynamic_cast<RaceCar*>(other)) KnockDown(car);
}

bool DeadTree::OnInputKey(int key, bool pressed) {
  if (key == kPushKey && pressed) {
    // The developer's push needs a vehicle to push away from; a level without one has none to give.
    if (!m_Vehicle) {
      if (ILevel* level = GetLevel()) {
        for (IGSObject* object : level->GetObjectsOfClass(&RaceCar::s_RTTI)) {
          // The assignment inside the test keeps the first race car found and leaves null if there
          // is none. A car remembered from an earlier push or fall is used again without a search.
          if ((m_Vehicle = dynamic_cast<RaceCar*>(object))) break;
        }
      }
    }
    if (m_Vehicle && m_Vehicle->HasPhysicsBind() && HasPhysicsBind()) {
      const vec3 side = m_Vehicle->OdePhysicsBind()->GetBodyTransform(0).GetRow(0);
      // This is a force, not a velocity, so the result depends on the tree's mass. It does not
      // mark the tree as fallen, so a car can still knock it down.
      OdePhysicsBind()->AddBodyForce(0, side * -4000000.0f);
    }
  }
  return BrimelASP::OnInputKey(key, pressed);
}

void DeadRock::OnCreate() {
  ModelObject::OnCreate();
  LoadFXDefinitions();
  SetFlag(kStandingFlag);
}

void DeadRock::LoadFXDefinitions() {
  m_EmitterDef = CarWithFX::GetEmitterFXDef(m_FXName.c_str());
  m_ParticleDef = CarWithFX::GetParticleFXDef(m_FXName.c_str());
}

void DeadRock::Shatter(IGSObject* player) {
  // The guard sits here and not in DoShatter, so calling DoShatter directly would append "_des" to
  // the rubble's name again.
  if (m_Shattered) return;
  m_Player = player;
  DoShatter();
}

void DeadRock::DoShatter() {
  m_Effect = dead_tree::PlayOneOffEffect(*this, m_EmitterDef, m_ParticleDef);
  // "rock.msh" becomes "rock_des.msh"; a name too short to carry ".msh" loses all of it.
  std::string mesh = GetMeshName() ? GetMeshName() : "";
  // Cuts four characters whatever they are. The minimum keeps the unsigned subtraction from
  // wrapping: a name of two characters is erased from position 0.
  mesh.erase(mesh.size() - std::min<size_t>(4, mesh.size()));
  ChangeMesh((mesh + "_des.msh").c_str(), this);
  ClearFlag(kShatterClearFlags);
  m_Shattered = true;
}

void DeadRock::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                              int first, int second, int material, int third) {
  ModelObject::OnODECollision(position, normal, speed, other, first, second, material, third);
  // The car is kept as the shattering player, and only the first one to touch the rock is
  // recorded.
  if (auto* car = dynamic_cast<RaceCar*>(other)) Shatter(car);
}
