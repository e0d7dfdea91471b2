/*
 * Turns a pane into falling and hanging pieces when it breaks, and puts those pieces to rest after
 * a while. Die decides whether the pane shatters or just vanishes, plays effect and sound, and
 * leaves its piece records in chunkInfo for CreateChunkObjects. The pieces are BreakableGlass
 * objects too: DropChunk lets one fall at once, ActivateAndEnd lets one fall after a delay, and
 * others stay in the frame. Two static times shared by the panes limit how many shatter and how
 * often they sound, so one pane's break affects the next. DeactivateMe ends the physics and
 * effects of whichever object it was scheduled for.
 */
#include "games/RoriRUR/Game/World/Glass/BreakableGlass.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<BreakableGlass> BreakableGlass::s_RTTI("BreakableGlass", BreakableGlass::kClassId,
                                                       &BreakableGlass::RegisterFields, &BrimelASP::s_RTTI);

const CRTTIVoidMethod g_BreakableGlassActivateAndEndMethod(
    &BreakableGlass::s_RTTI, "ActivateAndEnd", &ScriptMethod<BreakableGlass, &BreakableGlass::ActivateAndEnd>);

const CRTTIVoidMethod g_BreakableGlassDeactivateMeMethod(
    &BreakableGlass::s_RTTI, "DeactivateMe", &ScriptMethod<BreakableGlass, &BreakableGlass::DeactivateMe>);

// Both times start below zero so that a break at physics time 0 already passes the tests in Die.
float BreakableGlass::s_LastBreakTime = -1.0f;
float BreakableGlass::s_NextSoundTime = -1.0f;

namespace {

constexpr int kGlassCollisionDamage = 8;  // EDamageType::COLLISION_FROM_PHYSICS
constexpr float kGlassSpeedToSettle = 100.0f;
constexpr float kGlassChunkMotion = 0.15f;
constexpr float kGlassBlastMassScale = 20.0f;
constexpr uint32_t kGlassChunkCopiedFlags = 0xb8000u;

// A missing attacker, or one that is not a GameObject, is not ignored, so such collisions can
// still break the glass.
bool GlassHitterIsIgnored(IGSObject* attacker) {
  auto* hitter = attacker ? dynamic_cast<GameObject*>(attacker) : nullptr;
  return hitter && (hitter->IsNewAI() || hitter->IsReservedKind3() || hitter->IsReservedKind4());
}

}  // namespace

void BreakableGlass::RegisterFields() {
  RTTIFields<BreakableGlass> fields(s_RTTI);
  s_RTTI.SetFlags(0x20u);
  fields
      .Value<CRTTIFieldBool>(&BreakableGlass::bGlassInFrame, "bGlassInFrame",
                             "f:EDIT;e:CHECKBOX;c:GLASS;d:if glass is surrounded by frame (then after break drop out "
                             "of some chunks will be delayed);")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.String<qrv::string, &BreakableGlass::m_sFXDestruction>("m_sFXDestruction", "f:EDIT;c:GLASS;");
}

BreakableGlass::BreakableGlass() {
  m_sPhysicsScript = "Data/Physics/Single/BreakableGlass.scr";
  m_fMass = 30.0f;
  // The pieces settle and go quiet: a street of glass must not stay awake.
  piecesStayAwake = false;
}

// One stream serves all panes and is made at the first call. It is returned by reference so that a
// draw advances it for the next pane.
RandomStream& BreakableGlass::BreakChanceRandom() {
  static RandomStream stream;
  return stream;
}

// Without a physics manager the object's own time stands in. The cast is needed because
// OdeManagerBind is not callable on a const object.
float BreakableGlass::PhysicsNow() const {
  const IOdeManagerBind* manager = const_cast<BreakableGlass*>(this)->OdeManagerBind();
  return manager ? static_cast<float>(manager->GetPhysicsTime()) : static_cast<float>(GetTime());
}

void BreakableGlass::SetupGlass() { SetFlag(kGlassControlFlags); }

void BreakableGlass::OnCreate() {
  // Set ahead of the base class's OnCreate so that the value is in place while that runs.
  m_bEnableOnStart = false;
  BrimelASP::OnCreate();
  if (!m_sFXDestruction.empty()) {
    const std::string base = m_sFXDestruction.c_str();
    // The zero tests keep a definition from being loaded twice. The spelling "_emiter" is part of
    // the file name and is repeated in GetResourcesUsed, so the two places must change together.
    if (m_DestructionEmitter == 0) m_DestructionEmitter = LoadEffectDefOf(this, base + "_emiter.fx", FXDefEntry::kEmitter);
    if (m_DestructionParticle == 0)
      m_DestructionParticle = LoadEffectDefOf(this, base + "_particle.fx", FXDefEntry::kParticle);
  }
  SetupGlass();
}

void BreakableGlass::OnCreateEditor() {
  BrimelASP::OnCreateEditor();
  SetupGlass();
}

void BreakableGlass::ReleaseDestructionFx() {
  // The running effect is released before the definitions it was created from.
  if (m_DestructionFx != 0) engine::FXManager().ReleaseAttached(m_DestructionFx);
  m_DestructionFx = 0;
  ReleaseEffectDefOf(m_DestructionEmitter, FXDefEntry::kEmitter);
  ReleaseEffectDefOf(m_DestructionParticle, FXDefEntry::kParticle);
}

void BreakableGlass::OnDestroy() {
  ReleaseDestructionFx();
  BrimelASP::OnDestroy();
}

void BreakableGlass::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                  const vec3& direction, int element) {
  // The townspeople brush past windows; a bump of theirs breaks none.
  if (damageType == kGlassCollisionDamage && GlassHitterIsIgnored(attacker)) return;
  BrimelASP::OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

void BreakableGlass::StartDestructionFx() {
  // Both definitions are needed; zero or a negative handle in either means no effect.
  if (m_DestructionEmitter <= 0 || m_DestructionParticle <= 0) return;
  IFXManager& fx = engine::FXManager();
  // A pane holds one destruction effect at a time, so an earlier one is released before its handle
  // is overwritten.
  if (m_DestructionFx != 0) fx.ReleaseAttached(m_DestructionFx);
  m_DestructionFx = fx.CreateAttached(0, m_DestructionEmitter, m_DestructionParticle);
  if (m_DestructionFx == 0) return;
  fx.PlaceAttached(m_DestructionFx, GetWorldPosition(), GetUpVector(), vec3(0.0f, 1.0f, 0.0f));
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  // The effect is scaled by half the mesh's size along each axis: a pane of 200 x 100 x 2 gives
  // 100, 50 and 1.
  fx.SetAttachedScale(m_DestructionFx, (hi - lo) * 0.5f);
}

void BreakableGlass::PlayGlassSound(const char* pattern) {
  std::string name = pattern;
  const int variants = engine::CountFileVariants(pattern);
  // When no numbered variants are found, the pattern itself is used as the file name.
  if (variants > 0) name = engine::GetFileVariantName(pattern, PropRandom([variants] { return RandomInt(variants); }));
  PlaySound3D(name.c_str(), GetWorldPosition(), kSoundDistance, 1.0f, 1.0f, 1.0f, 0);
}

void BreakableGlass::Die() {
  if (IsDead()) return;
  const float now = PhysicsNow();
  // The physics clock never runs back within a level's run: shared times
  // ahead of what it could have set were another run's and hold nothing back.
  if (s_LastBreakTime > now + 0.001f || s_NextSoundTime > now + kSoundHold + 0.001f) ResetSharedTimes();
  // One pane a physics step breaks into pieces; two in ten break into none.
  if (!(now > s_LastBreakTime) || BreakChanceRandom().Int(10) < 2) chunkInfo.clear();
  // The small step ahead of the clock makes a second pane dying at the same physics time fail the
  // test above: with now at 5.0 the stored time is 5.0001, so its records are cleared and it
  // vanishes without pieces. A pane that broke into none leaves the time alone, so the next one
  // still has its chance.
  if (!chunkInfo.empty()) s_LastBreakTime = now + 0.0001f;
  // Must be read before m_Broken is set. It keeps the frame, the effect and the sound to the first
  // break, should Die run again.
  const bool first = !m_Broken;
  m_Broken = true;
  // The parent is remembered before the base class handles the death, because CreateChunkObjects
  // and CopyFrom read m_Frame.
  if (first) m_Frame = dynamic_cast<IGSObject*>(GetParent());
  BrimelASP::Die();
  StopPushSound();
  const bool pieces = !chunkInfo.empty();
  if (first) {
    StartDestructionFx();
    // A shattering pane sounds regardless of the hold time, while one that just vanishes stays
    // silent until the hold has run out. Either sound starts the hold anew.
    if (now > s_NextSoundTime || pieces) {
      PlayGlassSound(pieces ? kShatterSound : kSmallFallSound);
      s_NextSoundTime = now + kSoundHold;
    }
  }
  // A piece already falling is spared and goes on falling. A piece still hanging in the frame
  // disappears like a pane without records.
  if (!pieces && !(m_IsChunk && m_Falling)) {
    // Nothing to fall out: the pane is simply gone.
    m_bBreakPending = false;
    EnableRendering(false);
    DeactivateOnModule();
  }
  // Cleared last, since the test above still needs to know whether this was a piece.
  m_IsChunk = false;
}

void BreakableGlass::CopyFrom(ActorSinglePhysics* source) {
  BrimelASP::CopyFrom(source);
  auto* pane = dynamic_cast<BreakableGlass*>(source);
  if (!pane) return;
  m_sFXDestruction = pane->m_sFXDestruction;
  bGlassInFrame = pane->bGlassInFrame;
  // The new piece is told not to collide with the frame, which it would otherwise overlap where it
  // hung. This relies on Die having set the source's m_Frame.
  if (auto* frame = dynamic_cast<ControlObject*>(pane->m_Frame)) aNotCollidedObjects.push_back(frame);
}

void BreakableGlass::ScheduleDeactivation() {
  if (piecesStayAwake) return;
  // Waking is disabled along with setting the timer, and the flag below stops OnODEPostUpdate from
  // setting a second one.
  DisableWakeUp();
  CallMethodIn(&g_BreakableGlassDeactivateMeMethod, kDeactivateAfter);
  m_DeactivationScheduled = true;
}

void BreakableGlass::DropChunk(BreakableGlass* chunk, const vec3& impact, float distance) {
  chunk->m_Falling = true;
  // The physics has to exist before the mass is taken over and the bind is enabled.
  chunk->CreatePhysics(true);
  chunk->InheritMass(this);
  chunk->OdePhysicsBind()->Enable(true);
  const float s = PropRandom([] { return RandomFloatInRange(0.9f, 1.6f); });
  const float spin = PropRandom([] { return RandomFloatInRange(0.9f, 1.6f); });
  // The piece keeps between 0.135 and 0.24 of the pane's speed, which is 0.15 times a draw from
  // 0.9 to 1.6. The spin has a draw of its own, so the two vary independently.
  chunk->SetPendingVelocity(GetAverageLinearVelocity() * (kGlassChunkMotion * s));
  chunk->SetBlastVelocity(GetAverageAngularVelocity() * (kGlassChunkMotion * spin), impact, distance);
  chunk->ScheduleDeactivation();
}

bool BreakableGlass::CreateChunkObjects() {
  if (chunkInfo.empty()) return false;
  vec3 impact = m_LastHitPoint;
  // A default hit point counts as no recorded hit, and the pane's position then serves as the
  // centre of the break.
  if (impact == vec3()) impact = GetWorldPosition();
  auto* frameModel = dynamic_cast<ActorSinglePhysics*>(m_Frame);
  // Physics type 0 stands for a frame without moving physics. In a frame that does move, no piece
  // is left hanging.
  const bool frameMoves = frameModel && frameModel->GetPhysicsType() != 0;
  ForgetPieces();
  // The loop works on a copy, so changes to chunkInfo while pieces are being made cannot disturb
  // it.
  const std::vector<ASPChunkInfo> records = chunkInfo;
  for (size_t i = 0; i < records.size(); ++i) {
    auto* chunk = dynamic_cast<BreakableGlass*>(MakePiece(records[i], static_cast<int>(i)));
    if (!chunk) continue;
    chunk->m_IsChunk = true;
    chunk->SetCollType(1);
    chunk->SetFlag(kGlassControlFlags | (GetFlags() & kGlassChunkCopiedFlags));
    chunk->SetTraceCollType(GetTraceCollType());
    vec3 lo, hi;
    chunk->GetMeshExtentsInWorld(lo, hi);
    const vec3 half = (hi - lo) * 0.5f;
    // Half the longest side serves as the piece's reach. A piece of 40 x 30 x 2 has a reach of 20:
    // with its centre 15 from the impact it drops at once, and at 50 it can stay, provided the
    // glass is framed and the frame is still.
    const float largest = std::max({half.x, half.y, half.z});
    const float d = ((lo + hi) * 0.5f - impact).Length();
    if (d < largest || !bGlassInFrame || frameMoves) {
      // Of the pieces still in the frame, draws of 0, 1 and 2 out of ten fall later. The others
      // get no timer and stay where they are.
      DropChunk(chunk, impact, d);
    } else if (PropRandom([] { return RandomInt(10); }) <= 2) {
      const float u = PropRandom([] { return RandomFloat(1.0f); });
      chunk->m_FallScheduled = true;
      // The delay runs from 0.5 to 3 seconds; a draw of 0.4 gives 0.5 + 0.4 * 2.5 = 1.5 seconds.
      chunk->CallMethodIn(&g_BreakableGlassActivateAndEndMethod, 0.5f + u * 2.5f);
    }
    // Pieces of a burning pane burn on, whether they fall or hang.
    if (IsBurning()) chunk->StartBurning(1, 1, -1);
  }
  return true;
}

void BreakableGlass::ActivateAndEnd() {
  // The call comes seconds after it was scheduled, and the piece may have left the module by then.
  if (!IsActiveOnModule()) return;
  if (!piecesStayAwake) ClearFlag(32u);
  m_FallScheduled = false;
  m_Falling = true;
  // A hanging piece gets its physics here, when it starts to fall, and not when it is made.
  CreatePhysics(true);
  OdePhysicsBind()->Enable(true);
  // The size is drawn first and the sign second, so the torque on an axis is at least 100 either
  // way and the piece does tumble.
  const auto draw = [] {
    const float value = RandomFloatInRange(100.0f, 150000.0f);
    return RandomInt(2) == 0 ? -value : value;
  };
  // Separate declarations fix the order of the draws as x, y, z. Written as arguments of one vec3
  // call, their order would be up to the compiler.
  const float x = PropRandom(draw), y = PropRandom(draw), z = PropRandom(draw);
  if (OdePhysicsBind()->HasBody(0)) OdePhysicsBind()->AddBodyTorque(0, vec3(x, y, z));
  ScheduleDeactivation();
}

void BreakableGlass::DeactivateMe() {
  if (HasPhysicsBind()) OdePhysicsBind()->Enable(false);
  ChangePhysicsType(0);
  // This releases effects by the owner's id, the destruction effect among them. The handle is
  // therefore cleared, so that ReleaseDestructionFx does not release it a second time.
  engine::FXManager().ReleaseAttachedTo(GetID());
  m_DestructionFx = 0;
  DeactivateOnModule();
}

void BreakableGlass::OnODEPostUpdate() {
  BrimelASP::OnODEPostUpdate();
  // The flag makes this a one-time trigger: later updates return here while the timer runs.
  if (m_DeactivationScheduled || !HasPhysicsBind() || !OdePhysicsBind()->HasBody(0)) return;
  // Once the first body moves faster than 100, the object gets the same timer that
  // ScheduleDeactivation sets.
  if (OdePhysicsBind()->GetBodyVelocity(0).Length() > kGlassSpeedToSettle) {
    CallMethodIn(&g_BreakableGlassDeactivateMeMethod, kDeactivateAfter);
    m_DeactivationScheduled = true;
  }
}

void BreakableGlass::ApplyBlastVelocity() {
  // Without physics the function returns before the force is cleared, so the blast stays pending
  // for a later call.
  if (m_BlastForce == vec3() || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 blast = m_BlastForce;
  for (int i = 0; i < bind->GetBodyCount(); ++i) {
    float c = 1.0f;
    if (m_fMass > 0.0f) {
      // Lighter glass is pushed harder, up to double. The default mass of 30 gives 20 / 30 = 0.67,
      // a mass of 5 would give 4 and is held to 2, and a mass of zero or less keeps the factor 1.
      c = std::min(kGlassBlastMassScale / m_fMass, 2.0f);
      if (!(c > 0.0f)) continue;
    }
    blast = blast * c;
    bind->AddBodyForceAtPoint(i, blast, m_BlastOrigin);
  }
  // Clearing the force makes the blast act once.
  m_BlastForce = vec3();
}

void BreakableGlass::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  BrimelASP::GetResourcesUsed(resources);
  if (!m_sFXDestruction.empty()) {
    const std::string base = m_sFXDestruction.c_str();
    resources.push_back(qrv::string((base + "_emiter.fx").c_str()));
    resources.push_back(qrv::string((base + "_particle.fx").c_str()));
  }
  // The variant is drawn at the moment of the break, so each existing file of both sounds has to
  // be listed.
  for (const char* pattern : {kShatterSound, kSmallFallSound}) {
    const int variants = engine::CountFileVariants(pattern);
    for (int i = 0; i < variants; ++i) resources.push_back(qrv::string(engine::GetFileVariantName(pattern, i).c_str()));
  }
}

int BreakableGlass::CountChunks() const {
  int count = 0;
  // Entries may be null and are not counted.
  for (const ActorSinglePhysics* piece : m_ChildPieces) count += piece ? 1 : 0;
  return count;
}

int BreakableGlass::CountFallingChunks() const {
  int count = 0;
  for (const ActorSinglePhysics* piece : m_ChildPieces) {
    const auto* chunk = dynamic_cast<const BreakableGlass*>(piece);
    count += chunk && chunk->m_Falling ? 1 : 0;
  }
  return count;
}

int BreakableGlass::CountScheduledChunks() const {
  int count = 0;
  for (const ActorSinglePhysics* piece : m_ChildPieces) {
    const auto* chunk = dynamic_cast<const BreakableGlass*>(piece);
    count += chunk && chunk->m_FallScheduled ? 1 : 0;
  }
  return count;
}

// The pane's own values inside the single-body chunk: the effect's name and
// what its pieces are doing; the frame it hangs in by reference.
void BreakableGlass::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The base class writes into this object's own chunk, ahead of the values below. Load reads in
  // exactly this order, so a new value needs its place in both.
  BrimelASP::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  c->WriteString(m_sFXDestruction.c_str());
  c->WriteBool(m_FallScheduled);
  c->WriteBool(m_Falling);
  c->WriteBool(m_IsChunk);
  c->WriteBool(m_Broken);
  c->WriteBool(m_DeactivationScheduled);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Frame));
}

void BreakableGlass::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // With a foreign chunk id nothing is read, not even the base class's part.
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelASP::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  m_sFXDestruction = c->ReadString().c_str();
  m_FallScheduled = c->ReadBool();
  m_Falling = c->ReadBool();
  m_IsChunk = c->ReadBool();
  m_Broken = c->ReadBool();
  m_DeactivationScheduled = c->ReadBool();
  m_Frame = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
}

void BreakableGlass::PostLoad() {
  BrimelASP::PostLoad();
  // A pane broken before the save has handed its pieces out already.
  if (m_Broken) chunkInfo.clear();
  // The handle belongs to an effect from before the load, so it is dropped without a release.
  m_DestructionFx = 0;
  // The loaded clock may be behind the shared times, which would then hold back pieces and sounds.
  ResetSharedTimes();
}

void BreakableGlass::DescribeState(std::string& out) {
  char text[160];
  if (m_IsChunk) {
    std::snprintf(text, sizeof text, "chunk %s ", m_Falling ? "falling" : (m_FallScheduled ? "later" : "framed"));
  } else {
    std::snprintf(text, sizeof text, "%s chunks=%d falling=%d later=%d ", m_Broken ? "broken" : "whole",
                  m_Broken ? CountChunks() : static_cast<int>(chunkInfo.size()), CountFallingChunks(),
                  CountScheduledChunks());
  }
  out += text;
  BrimelASP::DescribeState(out);
}
