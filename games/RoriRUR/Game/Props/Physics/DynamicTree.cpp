#include "games/RoriRUR/Game/Props/Physics/DynamicTree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<DynamicTree> DynamicTree::s_RTTI("DynamicTree", DynamicTree::kClassId, &DynamicTree::RegisterFields,
                                                 &BrimelASP::s_RTTI);

namespace {
constexpr float kDynamicTreeRadToDeg = 57.29578f;
}  // namespace

DynamicTree::DynamicTree()
    : m_FallingSet(kFallingFolder, kFallingBase, 0, 1.0f, SoundFileSetRef::kDefaultDistance) {}

float DynamicTree::PhysicsTime() const {
  IOdeManagerBind* manager = OdeManagerBind();
  return static_cast<float>(manager ? manager->GetPhysicsTime() : GetTime());
}

float DynamicTree::GetTilt() const {
  const float up = std::clamp(GetUpVector().y, -1.0f, 1.0f);
  return std::acos(up) * kDynamicTreeRadToDeg;
}

void DynamicTree::OnCreate() {
  BrimelASP::OnCreate();
  SetFlag(kTreeControlFlags);
  SetTraceCollType(kTraceCollType);
  categoryBits = kTreeCollisionCategory;
  // A tree's weight sits up its trunk, not at its foot on the joint: else
  // nothing would ever pull it over.
  if (m_vMassTranslation == vec3()) {
    vec3 lo, hi;
    GetMeshExtentsLocal(lo, hi);
    m_vMassTranslation = vec3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
  }
  // The tree stands on its joint from the start: the body and the joint
  // the level gave it are made now, and it waits for a push.
  CreatePhysics(true);
  // Turning on its foot, the trunk's box would dig a corner into the ground
  // at the first lean, and the ground would stand it up again: while on its
  // joint the tree meets only what moves.
  if (m_eJointType != EODESingleJointType::NONE) {
    collideMask &= ~kWorldCollisionCategory;
    OdePhysicsBind()->SetCollisionMask(collideMask);
  }
  SetBodyLocks(false);
  m_bWakeUpEnabled = false;
  OdePhysicsBind()->SetSwitch(0, false);
}

bool DynamicTree::IsBreakingSoundPlaying() const { return m_BreakingSound && SoundIsPlaying(m_BreakingSound); }
bool DynamicTree::IsFallingSoundPlaying() const { return m_FallingSound && SoundIsPlaying(m_FallingSound); }

void DynamicTree::PlayBreakingSound() {
  m_BreakingSound = AttachSound(kBreakingSound, false, m_BreakingVolume, m_BreakingDistance, vec3(), 1.0f, 0);
  ++m_Creaks;
}

void DynamicTree::PlayGroundHitSound() {
  AttachSound(kGroundHitSound, false, m_GroundHitVolume, m_GroundHitDistance, vec3(), 1.0f, 0);
  ++m_GroundHits;
}

void DynamicTree::PlayFallingSound() {
  // The pick is the props' draw, so a falling tree moves no racer's chances.
  const std::string file = PropRandom([this] { return m_FallingSet.GetRandomFile(); });
  if (file.empty()) return;
  m_FallingSound = AttachSound(file.c_str(), false, m_FallingVolume, m_FallingDistance, vec3(), 1.0f, 0);
  ++m_FallingSounds;
}

void DynamicTree::StopFallingSound() {
  if (m_FallingSound) StopSound(m_FallingSound, 0.0f);
  m_FallingSound = 0;
}

void DynamicTree::OnODEPostUpdate() {
  BrimelASP::OnODEPostUpdate();
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  float first = 0.0f, second = 0.0f;
  if (bind->GetWorldJointType() == SWorldJoint::kUniversal && bind->GetWorldJointAngles(first, second)) {
    const float lean = std::max(std::fabs(first), std::fabs(second));
    if (lean > kLandedAngle) {
      ResetBodyState();
      PlayGroundHitSound();
      SetBodyLocks(true);
      m_Landed = true;
    }
    if (!m_BreakingPlayed && lean > kBreakingAngle) {
      PlayBreakingSound();
      m_BreakingPlayed = true;
    }
  }
  const float t = PhysicsTime();
  if (t > m_NextFallingSoundTime && bind->HasBody(0) && bind->GetBodyVelocity(0).Length() > kFallingSpeed &&
      !IsFallingSoundPlaying()) {
    PlayFallingSound();
    m_NextFallingSoundTime = t + kFallingSoundGap;
  }
}

// Chunk 145 around the single-body data: what the tree has already said,
// so a loaded tree neither creaks again nor falls silent too soon.
void DynamicTree::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ActorSinglePhysics::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  c->WriteBool(m_BreakingPlayed);
  c->WriteFloat(m_NextFallingSoundTime);
  c->WriteBool(m_Landed);
  c->WriteInt(m_Creaks);
  c->WriteInt(m_FallingSounds);
  c->WriteInt(m_GroundHits);
}

void DynamicTree::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ActorSinglePhysics::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  const bool breaking = c->ReadBool();
  const float next = c->ReadFloat();
  const bool landed = c->ReadBool();
  const int creaks = c->ReadInt(), falls = c->ReadInt(), hits = c->ReadInt();
  if (c->Failed()) return;
  m_BreakingPlayed = breaking;
  m_NextFallingSoundTime = next;
  m_Landed = landed;
  m_Creaks = creaks, m_FallingSounds = falls, m_GroundHits = hits;
  m_BreakingSound = m_FallingSound = 0;
}

void DynamicTree::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  char text[160];
  std::snprintf(text, sizeof text, " tilt=%.1f %s creaks=%d falling-sounds=%d ground-hits=%d",
                static_cast<double>(GetTilt()), m_Landed ? "fallen" : "standing", m_Creaks, m_FallingSounds,
                m_GroundHits);
  out += text;
}
