/*
 * Turns piercing hits into holes stored in the barrel's own space, then lets each frame decide
 * which of them leak. OnTakeDamage only records a hole and registers the frame handler; OnFrame
 * passes every hole to UpdateHole, which runs its effect and counts it if it is under the surface,
 * and then lowers m_FluidLevel by that count. m_bFrameHandler mirrors the registration so that the
 * handler is not registered twice. Effect handles live only at run time: a save keeps the holes,
 * and the first frames after PostLoad start their sprays again.
 */
#include "games/RoriRUR/Game/Props/Explosives/Barrel.h"

#include <algorithm>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"

CRTTIGameScript<Barrel> Barrel::s_RTTI("Barrel", Barrel::kClassId, &Barrel::RegisterFields, &BrimelASP::s_RTTI);

namespace {

bool BarrelPunchesHoles(int type) {
  return type == static_cast<int>(EDamageType::KNIFE) || type == static_cast<int>(EDamageType::BULLET) ||
         type == static_cast<int>(EDamageType::ARROW);
}

vec3 BarrelToLocal(const mtx43& world, const vec3& point) {
  mtx43 inverse;
  world.GetInverse(inverse);
  return inverse.TransformPoint(point);
}

}  // namespace

void Barrel::RegisterFields() {
  RTTIFields<Barrel> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&Barrel::m_FluidLevel, "m_FluidLevel", "f:EDIT;c:FLUID;d:initial fluid level;");
}

Barrel::Barrel() {
  fHealth = 400.0f;
  // Ordinary damage never kills it: it leaks.
  fDamageThreshold = 1000000.0f;
  m_DisappearAfterDestroy = true;
}

void Barrel::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                          const vec3& direction, int element) {
  BrimelASP::OnTakeDamage(amount, damageType, attacker, point, direction, element);
  // A hit of exactly kHoleDamage makes no hole, and neither does one on a dead or empty barrel.
  if (IsDead() || m_FluidLevel <= 0.0f || amount <= kHoleDamage || !BarrelPunchesHoles(damageType)) return;
  SHole hole;
  hole.position = BarrelToLocal(GetWorldMatrix(), point);
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  // The spray points from the centre of the mesh box out through the hit. With a box from
  // (-10,0,-10) to (10,40,10) and a hit at (10,20,0), the centre is (0,20,0) and the direction
  // becomes (1,0,0). A hit right at the centre keeps a zero vector, which is not normalized.
  hole.direction = hole.position - (lo + hi) * 0.5f;
  if (hole.direction.Length() > 0.0f) hole.direction.Normalize();
  m_Holes.push_back(hole);
  if (!m_bFrameHandler) RegisterFrameHandler(kFrameHandlerKind);
  m_bFrameHandler = true;
}

float Barrel::HoleHeight(const SHole& hole) const {
  // Both the hole and the extents are taken in world space, so the result follows the barrel's
  // present tilt. With extents from y=100 to y=200, a hole at y=150 gives 0.5.
  const vec3 world = GetWorldMatrix().TransformPoint(hole.position);
  vec3 lo, hi;
  GetMeshExtentsInWorld(lo, hi);
  const float span = hi.y - lo.y;
  if (!(span > 0.0f)) return 0.0f;
  return std::clamp((world.y - lo.y) / span, 0.0f, 1.0f);
}

// Runs once for a hole until a load clears its started flag. The effect is attached to the barrel
// by id and placed in local space, matching how the hole is stored.
void Barrel::StartLeak(SHole& hole) {
  IFXManager& fx = engine::FXManager();
  if (hole.emitter == 0) hole.emitter = fx.LoadTemplate("FluidLeak_emiter.fx");
  if (hole.particle == 0) hole.particle = fx.LoadTemplate("FluidLeak_particle.fx");
  hole.instance = fx.CreateAttached(GetID(), hole.emitter, hole.particle);
  fx.PlaceAttached(hole.instance, hole.position, hole.direction, vec3(0.0f, 1.0f, 0.0f));
  hole.fade = 1.0f;
  fx.SetAttachedValue(hole.instance, "tint", 1.0f);
}

void Barrel::UpdateHole(SHole& hole, float frameTime, int& leaking) {
  IFXManager& fx = engine::FXManager();
  const float h = HoleHeight(hole);
  if (h < m_FluidLevel) {
    // Counted before any effect work, so a hole whose effect could not be created still drains the
    // barrel.
    ++leaking;
    if (!hole.started) {
      hole.started = true;
      StartLeak(hole);
    } else if (hole.instance != 0) {
      // The spray grows with the depth of the hole and is full from 0.4 below the surface. At a
      // depth of 0.2, p is 0.5 and the sizes are 0.65 and 0.55.
      const float p = std::clamp((m_FluidLevel - h) * 2.5f, 0.0f, 1.0f);
      fx.SetAttachedSizes(hole.instance, 0.3f + 0.7f * p, 0.1f + 0.9f * p);
    }
    return;
  }
  if (hole.instance == 0) return;
  fx.SetAttachedEmitting(hole.instance, false);
  hole.fade -= frameTime;
  if (hole.fade <= 0.0f) {
    // Faded out for good: the hole never sprays again.
    fx.ReleaseAttached(hole.instance);
    // The started flag stays true, which is what keeps StartLeak from being called for this hole
    // again.
    hole.instance = 0;
    hole.stopped = true;
    return;
  }
  fx.SetAttachedValue(hole.instance, "tint", hole.fade);
}

void Barrel::OnFrame() {
  if (m_FluidLevel <= 0.0f || m_Holes.empty() || !GetLevel() || !GetLevel()->GetFXManager()) return;
  const float frameTime = GetTimeDelta();
  int leaking = 0;
  // All holes are tested against the same level; it drops only after the loop. Two leaking holes
  // over a frame time of 0.1 take away 0.1 * 2 * 0.025 = 0.005.
  for (SHole& hole : m_Holes) UpdateHole(hole, frameTime, leaking);
  m_FluidLevel -= frameTime * static_cast<float>(leaking) * kDrainPerHole;
  if (m_FluidLevel >= 0.0f) return;
  m_FluidLevel = 0.0f;
  // Empties m_Holes, so it must stay outside the loop above.
  StopAllLeaks();
  UnregisterFrameHandler();
  m_bFrameHandler = false;
}

void Barrel::OnActivateOnModule() {
  BrimelASP::OnActivateOnModule();
  if (m_FluidLevel > 0.0f && !m_Holes.empty() && !m_bFrameHandler) {
    RegisterFrameHandler(kFrameHandlerKind);
    m_bFrameHandler = true;
  }
}

// Forgets the holes as well as their effects, while the fluid level stays as it was. With no holes
// left, OnFrame returns at once even if its handler is still registered.
void Barrel::StopAllLeaks() {
  for (SHole& hole : m_Holes) {
    if (hole.instance != 0) engine::FXManager().ReleaseAttached(hole.instance);
  }
  m_Holes.clear();
}

void Barrel::StopSequenceFx() {
  BrimelASP::StopSequenceFx();
  StopAllLeaks();
}

void Barrel::Die() {
  BrimelASP::Die();
  StopSequenceFx();
}

void Barrel::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  BrimelASP::GetResourcesUsed(resources);
  // The first two names must match the ones StartLeak loads.
  for (const char* name : {"FluidLeak_particle.fx", "FluidLeak_emiter.fx", "FluidLeakRicochet_particle.fx",
                           "FluidLeakRicochet_emiter.fx", "FluidLeakGround_trace.fx"}) {
    resources.push_back(qrv::string(name));
  }
}

void Barrel::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ActorSinglePhysics::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  c->WriteFloat(m_FluidLevel);
  // The count goes ahead of the holes because Load needs it to know how many to read; the field
  // order must match there too.
  c->WriteInt(static_cast<int>(m_Holes.size()));
  for (const SHole& hole : m_Holes) {
    c->WriteFloat(hole.fade);
    c->WriteVec3(hole.position);
    c->WriteVec3(hole.direction);
  }
}

void Barrel::Load(ISaveFile* file) {
  // Done before the chunk is checked: the old effects have to be released before their holes are
  // replaced.
  StopAllLeaks();
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ActorSinglePhysics::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  m_FluidLevel = c->ReadFloat();
  const int count = c->ReadCount(ESGValue::Float);
  for (int i = 0; i < count && !c->Failed(); ++i) {
    SHole hole;
    hole.fade = c->ReadFloat();
    hole.position = c->ReadVec3();
    hole.direction = c->ReadVec3();
    m_Holes.push_back(hole);
  }
  // A failed read drops all the holes, so none is kept with half-read values.
  if (c->Failed()) m_Holes.clear();
}

void Barrel::PostLoad() {
  BrimelASP::PostLoad();
  ResetImpactTimes(0.0f);
  for (SHole& hole : m_Holes) {
    hole.instance = hole.emitter = hole.particle = 0;
    // Makes UpdateHole call StartLeak again for each hole that is under the surface.
    hole.started = false;
  }
  if (m_FluidLevel > 0.0f && !m_Holes.empty() && !m_bFrameHandler) {
    RegisterFrameHandler(kFrameHandlerKind);
    m_bFrameHandler = true;
  }
}

void Barrel::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  int leaking = 0;
  // Uses the same test as UpdateHole, so the number agrees with what drains the barrel.
  for (const SHole& hole : m_Holes) leaking += HoleHeight(hole) < m_FluidLevel ? 1 : 0;
  char text[120];
  std::snprintf(text, sizeof text, " fluid=%.3f holes=%zu leaking=%d", static_cast<double>(m_FluidLevel),
                m_Holes.size(), leaking);
  out += text;
}
