/*
 * Turns the swing of a physics hinge into bending bones, a whistle and a single blow. Creation
 * sets the centre of mass, makes the body and stores the bones' rest pose; after each physics step
 * the bones are rebuilt from that pose and the current hinge angle, and the body's speed decides
 * whether it whistles. A hard collision with a human only notes the damage, which is dealt at the
 * end of the frame. Saves carry the rest pose, so a branch saved in mid-swing does not take its
 * bent shape for rest.
 */
#include "games/RoriRUR/Game/Props/Physics/BendBranch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/SurfaceTables.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<BendBranch> BendBranch::s_RTTI("BendBranch", BendBranch::kClassId, &BendBranch::RegisterFields,
                                               &BrimelASP::s_RTTI);

// Gives the frame-end queue a method it can call by reference; OnODECollision queues it.
const CRTTIVoidMethod g_BendBranchDelayedDamageMethod(&BendBranch::s_RTTI, "DelayedDamage",
                                                      &ScriptMethod<BendBranch, &BendBranch::DelayedDamage>);

namespace {
constexpr float kBranchDegToRad = 0.017453292f;
}  // namespace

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
}

// Falls back to game time when there is no physics manager. The gap between whistles is counted on
// this clock.
float BendBranch::PhysicsTime() const {
  IOdeManagerBind* manager = OdeManagerBind();
  return static_cast<float>(manager ? manager->GetPhysicsTime() : GetTime());
}

float BendBranch::GetAngle() const {
  return HasPhysicsBind() ? const_cast<BendBranch*>(this)->OdePhysicsBind()->GetWorldJointPosition() : 0.0f;
}

void BendBranch::OnCreate() {
  // Set ahead of the base creation, so that the base already finds the mesh name.
  m_sMeshName = qrv::string(kMesh);
  BrimelASP::OnCreate();
  SetTraceCollType(kBranchTraceCollType);
  // Its weight lies along it, not at the hinge: swung, it moves through the air.
  if (m_vMassTranslation == vec3()) {
    vec3 lo, hi;
    GetMeshExtentsLocal(lo, hi);
    m_vMassTranslation = (lo + hi) * 0.5f;
  }
  // The branch hangs on its hinge from the start, waiting for a push.
  CreatePhysics(true);
  for (int i = 0; i < kBones; ++i) {
    // A bone the mesh lacks keeps a negative id and is skipped in every update. The rest pose is
    // taken here, before any bending.
    m_Bones[i] = GetElementID(kBoneNames[i]);
    if (m_Bones[i] >= 0) m_BoneRest[i] = GetElementLocalMatrix(m_Bones[i]);
  }
}

void BendBranch::OnODEPostUpdate() {
  BrimelASP::OnODEPostUpdate();
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  // Off its hinge the branch neither bends nor whistles.
  if (bind->GetWorldJointType() != SWorldJoint::kHinge) return;
  const float a = bind->GetWorldJointPosition() * kBranchDegToRad;
  for (int i = 0; i < kBones; ++i) {
    if (m_Bones[i] < 0) continue;
    // The rest pose's turn, where the bone now is.
    mtx43 local = m_BoneRest[i];
    local.SetRow(3, GetElementLocalMatrix(m_Bones[i]).GetRow(3));
    SetElementLocalMatrix(m_Bones[i], local);
    // Because each step starts from the rest pose, the turn is absolute and does not pile up. A
    // hinge at 90 degrees is 1.571 radians and turns a bone by about 63 degrees; the first bone
    // goes the other way.
    RotateElement(m_Bones[i], vec3(0.0f, 0.0f, 1.0f), (i == 0 ? -a : a) * kBendPerRadian);
  }
  Whistle();
}

void BendBranch::Whistle() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind->HasBody(0)) return;
  const float v = bind->GetBodyVelocity(0).Length();
  const float t = PhysicsTime();
  if (!(v > kWhistleSpeed) || !(t > m_fNextWhistleTime)) return;
  // The variant is the props' draw: a whistling branch moves no racer.
  const qrv::string sound = PropRandom([] { return PickSoundVariant(kWhistlePattern); });
  // Volume rises with the speed above the threshold: 850 gives 0.5, and 900 or more gives full
  // volume.
  m_LastWhistleVolume = std::min(1.0f, (v - kWhistleSpeed) * 0.01f);
  if (!sound.empty()) AttachSound(sound.c_str(), false, m_LastWhistleVolume, -1.0f, vec3(), 1.0f, 0);
  ++m_Whistles;
  // The gap starts even if no sound file was found, so the draw is not repeated at every step.
  m_fNextWhistleTime = t + kWhistleGap;
}

void BendBranch::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                int first, int second, int material, int third) {
  BrimelASP::OnODECollision(position, normal, speed, other, first, second, material, third);
  auto* human = dynamic_cast<NewAIHuman*>(other);
  // Other objects, and touches at 300 or slower, end here; the base class has already handled
  // them.
  if (!human || !(speed > kHardHit)) return;
  ++m_HardHits;
  m_Target = human;
  // A strike at 400 stores 3200. A later strike in the same frame overwrites the stored one.
  m_Damage = std::fabs(speed) * kDamagePerStrength;
  m_HitPoint = position;
  m_HitDirection = normal;
  // The damage waits for the end of the frame, so the target is not hurt from inside the collision
  // callback.
  QueueOnFrameEnd(g_BendBranchDelayedDamageMethod);
}

void BendBranch::DelayedDamage() {
  NewAIHuman* target = m_Target.Get();
  // Cleared at once, so a second call queued in the same frame finds no target. The target may
  // also have gone since the strike.
  m_Target = nullptr;
  if (!target || m_bDamageDone) return;
  // Set before the damage is dealt, so anything TakeDamage sets off cannot bring a second blow.
  m_bDamageDone = true;
  m_DamageDealt = m_Damage;
  target->TakeDamage(m_Damage, 1.0f, this, m_HitPoint, m_HitDirection, -1, static_cast<int>(EDamageType::BULLET));
}

// Chunk 1061 around the single-body data: the bones' rest turns.
void BendBranch::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kBranchChunkId));
  if (!chunk) return;
  ActorSinglePhysics::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  // Three rows for each of three bones, nine vectors in all. The fourth row, the position, is left
  // out because the update takes it from the live bone.
  for (const mtx43& rest : m_BoneRest)
    for (int row = 0; row < 3; ++row) c->WriteVec3(rest.GetRow(row));
}

void BendBranch::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kBranchChunkId) return;
  ActorSinglePhysics::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  // Read into a local copy first: a chunk that ends early leaves the bones' rest pose as it was.
  mtx43 rest[kBones];
  for (mtx43& bone : rest)
    for (int row = 0; row < 3; ++row) bone.SetRow(row, c->ReadVec3());
  if (c->Failed()) return;
  for (int i = 0; i < kBones; ++i) m_BoneRest[i] = rest[i];
}

// Neither the damage flag nor the whistle time is in the chunk. Both are reset here, so a loaded
// branch can strike once more and its next whistle does not wait for an old time.
void BendBranch::PostLoad() {
  ActorSinglePhysics::PostLoad();
  ResetImpactTimes(0.0f);
  m_bDamageDone = false;
  m_fNextWhistleTime = -1.0f;
}

void BendBranch::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  char text[96];
  std::snprintf(text, sizeof text, " angle=%.1f whistles=%d damage=%.0f", static_cast<double>(GetAngle()),
                m_Whistles, static_cast<double>(m_DamageDealt));
  out += text;
}
