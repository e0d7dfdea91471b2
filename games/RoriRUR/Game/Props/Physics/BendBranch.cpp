#include "games/RoriRUR/Game/Props/Physics/BendBranch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/host_readiness.h"

CRTTIGameScript<BendBranch> BendBranch::s_RTTI("BendBranch", BendBranch::kClassId, &BendBranch::RegisterFields,
                                               &BrimelASP::s_RTTI);

namespace {

const CRTTIVoidMethod g_BendBranchDelayedDamageMethod(&BendBranch::s_RTTI, "DelayedDamage",
                                                      &ScriptMethod<BendBranch, &BendBranch::DelayedDamage>);

constexpr const char* kBendBranchBones[BendBranch::kBoneCount] = {"bonetree00", "bonetree01", "bonetree02"};
// The branch's spring: it swings back a little faster than once a second,
// losing a tenth of its swing each time.
constexpr float kBendBranchSwingRate = 7.5f;
constexpr float kBendBranchSwingDamping = 0.1f;

}  // namespace

bool IsHumanAICharacter(const IControlObject* object) {
  const auto* rtti = dynamic_cast<const CRTTIObject*>(object);
  return rtti && rtti->GetRTTI() && rtti->GetRTTI()->FromClass("NewAIHuman");
}

BendBranch::BendBranch() {
  m_eVolumeType = EODESingleVolume::BOX;
  m_fMass = 30.0f;
  m_eJointType = EODESingleJointType::HINGE;
  m_eJointPos = EODESingleJointPos::LEFT;
  m_eJointAxis = EODESingleJointAxis::Y;
  m_fJointLowLimit = -200.0f;
  m_fJointHighLimit = 200.0f;
  m_fJointSpringyness = 0.007f;
  m_fJointMotorForce = 1.0f;
  m_sMeshName = qrv::string(kMesh);
}

float BendBranch::PhysicsTime() const {
  IOdeManagerBind* manager = OdeManagerBind();
  return static_cast<float>(manager ? manager->GetPhysicsTime() : GetTime());
}

void BendBranch::OnCreate() {
  BrimelASP::OnCreate();
  SetTraceCollType(kTraceCollType);
  // The branch's weight lies along it, not at the hinge it grows from.
  if (m_vMassTranslation == vec3()) {
    vec3 lo, hi;
    GetMeshExtentsLocal(lo, hi);
    m_vMassTranslation = (lo + hi) * 0.5f;
  }
  CreatePhysics(true);
  for (int i = 0; i < kBoneCount; ++i) {
    m_BoneIds[i] = GetElementID(kBendBranchBones[i]);
    m_BoneRotations[i] = GetElementLocalMatrix(m_BoneIds[i]);
    m_BoneRotations[i].SetRow(3, vec3());
  }
}

float BendBranch::GetBendAngle() const {
  IOdePhysicsBind* bind = HasPhysicsBind() ? const_cast<BendBranch*>(this)->OdePhysicsBind() : nullptr;
  if (!bind || bind->GetWorldJointType() != SWorldJoint::kHinge) return 0.0f;
  return bind->GetWorldJointPosition() / 57.29578f;
}

// The engine's hinge holds no spring of its own: the branch pulls itself
// back towards where it grew, as stiff as its own weight and length make a
// swing of the rate above.
void BendBranch::OnODEPreStep(float step) {
  BrimelASP::OnODEPreStep(step);
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (bind->GetWorldJointType() != SWorldJoint::kHinge || !bind->HasBody(0)) return;
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  const float length = std::max(1.0f, hi.x - lo.x);
  const float inertia = bind->GetBodyMass(0) * length * length / 3.0f;
  const vec3 axis = bind->GetWorldJointAxis();
  const float turn = Dot(bind->GetBodyAngularVelocity(0), axis);
  const float torque = -inertia * kBendBranchSwingRate *
                       (kBendBranchSwingRate * GetBendAngle() + 2.0f * kBendBranchSwingDamping * turn);
  if (torque != 0.0f) bind->AddBodyTorque(0, axis * torque);
}

void BendBranch::RestoreBones() {
  for (int i = 0; i < kBoneCount; ++i) {
    mtx43 local = m_BoneRotations[i];
    local.SetRow(3, GetElementLocalMatrix(m_BoneIds[i]).GetRow(3));
    SetElementLocalMatrix(m_BoneIds[i], local);
  }
}

void BendBranch::OnODEPostUpdate() {
  BrimelASP::OnODEPostUpdate();
  if (!HasPhysicsBind() || OdePhysicsBind()->GetWorldJointType() != SWorldJoint::kHinge) return;
  const float a = GetBendAngle();
  RestoreBones();
  const vec3 z(0.0f, 0.0f, 1.0f);
  RotateElement(m_BoneIds[0], z, -a * kBoneBendPerRadian);
  RotateElement(m_BoneIds[1], z, a * kBoneBendPerRadian);
  RotateElement(m_BoneIds[2], z, a * kBoneBendPerRadian);
  Whistle();
}

void BendBranch::Whistle() {
  if (!HasPhysicsBind() || !OdePhysicsBind()->HasBody(0)) return;
  // The body turns about the hinge: its speed is that of its centre of mass.
  const vec3 centre = GetWorldMatrix().TransformPoint(OdePhysicsBind()->GetCentreShift());
  const float v = OdePhysicsBind()->GetBodyPointVelocity(0, centre).Length();
  const float t = PhysicsTime();
  if (!(v > kWhistleSpeed) || !(t > m_fNextWhistleTime)) return;
  const int variants = engine::CountFileVariants(kWhistlePattern);
  if (variants > 0) {
    const int pick = PropRandom([variants] { return RandomInt(variants); });
    const std::string name = engine::GetFileVariantName(kWhistlePattern, pick);
    m_LastWhistleVolume = std::min(1.0f, (v - kWhistleSpeed) * 0.01f);
    AttachSound(name.c_str(), false, m_LastWhistleVolume, -1.0f, vec3(), 1.0f, 0);
    ++m_Whistles;
  }
  m_fNextWhistleTime = t + kWhistleGap;
}

void BendBranch::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                int first, int second, int material, int third) {
  BrimelASP::OnODECollision(position, normal, speed, other, first, second, material, third);
  if (!other || !(std::fabs(speed) > kHitStrength) || !IsHumanAICharacter(other)) return;
  RecordHit(other, speed, position, normal);
}

void BendBranch::RecordHit(IControlObject* target, float strength, const vec3& point, const vec3& direction) {
  m_HitTarget = target;
  m_HitDamage = std::fabs(strength) * kDamagePerStrength;
  m_HitPoint = point;
  m_HitDirection = direction;
  QueueOnFrameEnd(g_BendBranchDelayedDamageMethod);
}

void BendBranch::DelayedDamage() {
  IControlObject* target = m_HitTarget;
  if (!target) return;
  m_HitTarget = nullptr;
  if (m_bDamageDone) return;
  m_bDamageDone = true;
  m_DamageDealt = m_HitDamage;
  target->TakeDamage(m_HitDamage, 1.0f, static_cast<IGSObject*>(this), m_HitPoint, m_HitDirection, -1,
                     static_cast<int>(EDamageType::BULLET));
}

// Chunk 1061: the single-body data, then the bones' rest rotations, row by row.
void BendBranch::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ActorSinglePhysics::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  for (const mtx43& rotation : m_BoneRotations) {
    for (int row = 0; row < 3; ++row) c->WriteVec3(rotation.GetRow(row));
  }
}

void BendBranch::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ActorSinglePhysics::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  mtx43 rotations[kBoneCount];
  for (mtx43& rotation : rotations) {
    for (int row = 0; row < 3; ++row) rotation.SetRow(row, c->ReadVec3());
    rotation.SetRow(3, vec3());
  }
  if (c->Failed()) return;
  for (int i = 0; i < kBoneCount; ++i) m_BoneRotations[i] = rotations[i];
}

void BendBranch::PostLoad() {
  BrimelASP::PostLoad();
  ResetImpactTimes(0.0f);
  m_bDamageDone = false;
  m_fNextWhistleTime = -1.0f;
  m_HitTarget = nullptr;
}

void BendBranch::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  char text[160];
  std::snprintf(text, sizeof text, " bend=%.1f%s", static_cast<double>(GetBendAngle() * 57.29578f),
                m_bDamageDone ? " damage-done" : "");
  out += text;
}
