/*
 * Moves a creature over floors, walls and ceilings by ray probes, and has it bite or leap at the
 * player. OnPostUpdate drives SpiderUpdate, which picks a speed, looks for the player, turns, and
 * then advances along a segment from m_StepStart to m_NextPoint. Whenever that segment is used up,
 * SpiderStepProbe finds the next point and its normal, or reports that there is no surface and the
 * spider falls. Position and up vector are blended between the two ends of the segment. Bites end
 * through a scheduled EndAttack, and the movement state with its random stream is saved, so that a
 * loaded spider carries on from where it was.
 */
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/World/Fauna/Spider.h"

#include "games/GameEngine/EngineServices.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<Spider> Spider::s_RTTI("Spider", Spider::kClassId, &Spider::RegisterFields, &Pawn::s_RTTI);
// Shared by all spiders, so one spider's attack sound holds back the others' for a short while.
double Spider::s_NextAttackSoundTime = 0.0;

namespace {

const CRTTIVoidMethod g_SpiderStartWalkSoundMethod(&Spider::s_RTTI, "StartWalkSound",
                                                   &ScriptMethod<Spider, &Spider::StartWalkSound>);
const CRTTIVoidMethod g_SpiderEndAttackMethod(&Spider::s_RTTI, "EndAttack", &ScriptMethod<Spider, &Spider::EndAttack>);

constexpr uint32_t kSpiderSetFlags = 0x1B9009;
constexpr uint32_t kSpiderClearedFlags = 0x24;
constexpr uint8_t kSpiderProbeKind = 23;
constexpr uint32_t kSpiderTraces = kTraceStatic | kTraceControlObjects;
constexpr float kSpiderRadiansToDegrees = 57.29577951308232f;

vec3 SpiderCross(const vec3& a, const vec3& b) {
  return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Returns the fallback for a vector too short to normalise, so callers choose a direction that
// suits them instead of dividing by almost zero.
vec3 SpiderUnit(const vec3& v, const vec3& fallback) {
  const float length = v.Length();
  return length > 1e-6f ? v * (1.0f / length) : fallback;
}

// The player stays out of the spider's own probes: it crawls over the world,
// not over him.
class SpiderProbeShield {
 public:
  // Remembers the player only if his collision flag was set. A player whose collisions were
  // already off is thus not switched on by the destructor.
  explicit SpiderProbeShield(IControlObject* player) {
    if (player && player->IsFlagSet(kControlFlagCollision)) {
      player->ClearFlag(kControlFlagCollision);
      m_Player = player;
    }
  }
  ~SpiderProbeShield() {
    if (m_Player) m_Player->SetFlag(kControlFlagCollision);
  }
  SpiderProbeShield(const SpiderProbeShield&) = delete;
  SpiderProbeShield& operator=(const SpiderProbeShield&) = delete;

 private:
  IControlObject* m_Player = nullptr;
};

}  // namespace

void Spider::RegisterFields() {
  RTTIFields<Spider> fields(s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  struct SFloat {
    float Spider::*field;
    const char* name;
  };
  static const SFloat kFloats[] = {
      {&Spider::fMovementSpeed, "fMovementSpeed"},
      {&Spider::fMovementSpeedRandomization, "fMovementSpeedRandomization"},
      {&Spider::fAttackDistance, "fAttackDistance"},
      {&Spider::fAttackDamage, "fAttackDamage"},
  };
  for (const SFloat& f : kFloats) fields.Value<CRTTIFieldFloat>(f.field, f.name, "f:EDIT;e:EDIT;c:SPIDER;");
  fields.Value<CRTTIFieldBool>(&Spider::bDisappearOnStart, "bDisappearOnStart", "f:EDIT;e:CHECKBOX;c:SPIDER;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Spider::bEnabledOnStart, "bEnabledOnStart", "f:EDIT;e:CHECKBOX;c:SPIDER;")
      .Compress<bool>(4, false, true, 2, "bool");
}

Spider::Spider() {
  fHealth = 30.0f;
  m_sMeshName = kMesh;
}

float Spider::Draw(float lo, float hi) {
  return m_Random.Run([lo, hi] { return RandomFloatInRange(lo, hi); });
}

IControlObject* Spider::FindPlayer() const {
  if (IsNetGame()) return nullptr;
  auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  return module ? dynamic_cast<IControlObject*>(module->GetPlayer()) : nullptr;
}

void Spider::OnCreate() {
  // Each spider draws on its own stream, started from where the level puts
  // it: a spider on a wall moves no racer, and a loaded game goes on alike.
  const vec3 at = GetWorldPosition();
  // The seed depends on position alone. At (2, 4, 5) the mixed-in values are 14 shifted left by 20
  // bits, and 17. The absolute values matter, because converting a negative float to an unsigned
  // integer is undefined.
  m_Random = RandomStream(0x5B1D3A77C0DEull ^ (static_cast<uint64_t>(std::fabs(at.x) * 7.0f) << 20) ^
                          static_cast<uint64_t>(std::fabs(at.y) * 3.0f + std::fabs(at.z)));
  // The stream has to be seeded before this call, as the base class's creation already draws from
  // it.
  m_Random.Run([this] { Pawn::OnCreate(); });
  SetFlag(kSpiderSetFlags);
  ClearFlag(kSpiderClearedFlags);
  SetTraceCollType(5);
  SetMorphTimeOfRootElement(this, 0.1f);
  SetConflictSide(3);
  RegisterFrameHandler(CFrameHandlers::kPostUpdateClass);
  if (bDisappearOnStart) {
    Disappear(nullptr);
  } else {
    Appear(nullptr);
  }
  HideHullElement();
  LoadDeathFx();
}

void Spider::OnPostCreate() { Pawn::OnPostCreate(); }

void Spider::OnDestroy() {
  ReleaseDeathFx();
  Pawn::OnDestroy();
}

void Spider::OnPostUpdate() {
  Pawn::OnPostUpdate();
  const float dt = GetTimeDelta();
  if (dt != 0.0f) SpiderUpdate(dt);
}

// These names must match the ones LoadDeathFx builds, down to the spelling of "_emiter".
void Spider::GetResourcesUsed(qrv::vector<qrv::string>& out) {
  Pawn::GetResourcesUsed(out);
  for (const char* suffix : {"_emiter.fx", "_particle.fx", "_trace.fx"})
    out.push_back(qrv::string((std::string(kDeathEffect) + suffix).c_str()));
}

void Spider::LoadDeathFx() {
  // The handles go to zero first, so when there are no tools Die finds nothing above zero and
  // skips the effects.
  ReleaseDeathFx();
  if (!g_pTools) return;
  m_DeathEmitter = g_pTools->LoadEffectFile((std::string(kDeathEffect) + "_emiter.fx").c_str());
  m_DeathParticle = g_pTools->LoadEffectFile((std::string(kDeathEffect) + "_particle.fx").c_str());
  m_DeathTrace = g_pTools->LoadEffectFile((std::string(kDeathEffect) + "_trace.fx").c_str());
}

void Spider::ReleaseDeathFx() { m_DeathEmitter = m_DeathParticle = m_DeathTrace = 0; }

// Once the hull element is hidden, it becomes the only one that keeps its collisions. If it cannot
// be hidden, the collisions of the other elements stay as they are.
void Spider::HideHullElement() {
  if (!HideMeshElement(kHullElement, true)) return;
  const int count = GetElementsNumber();
  for (int element = 0; element < count; ++element) {
    const char* name = GetElementName(element);
    if (!name || std::string(name) != kHullElement) EnableCollisionsElement(element, false);
  }
}

void Spider::Appear(IGSObject* reference) {
  Pawn::Appear(reference);
  EnableRendering(true);
  if (bEnabledOnStart) Start();
}

// Starts with a used-up segment: m_Progress equals kStepLength, so the first movement probes at
// once from the current position. The change time of -1 makes the first update draw a speed.
void Spider::Start() {
  if (IsDead()) return;
  m_NextPoint = GetWorldPosition();
  m_NextNormal = GetUpVector();
  m_Forward = GetForwardVector();
  m_Progress = kStepLength;
  m_Lunging = m_Attacking = m_InAir = false;
  m_Speed = m_FallSpeed = 0.0f;
  m_NextChangeTime = -1.0f;
  SpiderUpdateAnim();
  m_Running = true;
}

void Spider::Stop() {
  m_Speed = 0.0f;
  m_Running = false;
  DisableCallMethod(&g_SpiderEndAttackMethod);
  SpiderUpdateAnim();
}

bool Spider::IsInWater(const vec3& point) { return IsPointInWater(point, this, nullptr); }

void Spider::SpiderUpdate(float dt) {
  // A spider in the air goes on being updated after m_Running is cleared, so one that dies in
  // mid-air still comes down.
  if (!(m_Running || m_InAir) || dt <= 0.0f) return;
  const double now = GetTime();
  // Crawling and pausing alternate: a moving spider stops for 0.5 to 1.5 seconds, a resting one
  // gets a new speed for 0.5 to 2 seconds.
  if (now > m_NextChangeTime) {
    if (m_Speed > 0.0f) {
      m_Speed = 0.0f;
      m_NextChangeTime = static_cast<float>(now + Draw(0.5f, 1.5f));
    } else {
      m_Speed = Draw(fMovementSpeed - fMovementSpeedRandomization, fMovementSpeed + fMovementSpeedRandomization);
      m_NextChangeTime = static_cast<float>(now + Draw(0.5f, 2.0f));
    }
    SpiderUpdateAnim();
  }
  if (m_InAir) {
    m_FallSpeed += kGravity * dt;
    // A fall this fast means that no ground was met for a long time, so the spider is stopped and
    // taken off the module.
    if (m_FallSpeed > kMaxFallSpeed) {
      Stop();
      m_InAir = false;
      DeactivateOnModule();
      return;
    }
  } else {
    // The leap flag outlives the landing until the next update, where being on a surface clears
    // it.
    m_Lunging = false;
  }

  IControlObject* player = FindPlayer();
  if (player && !m_Attacking) {
    const vec3 target = player->GetWorldPosition();
    const float r = (target - m_NextPoint).Length();
    // Distance is taken from the end of the current segment, not from the drawn position.
    if (r < fAttackDistance) {
      SpiderBite();
      m_Speed = 0.0f;
      // No clock time exceeds this value, so the spider stands still until EndAttack sets the time
      // back to -1.
      m_NextChangeTime = FLT_MAX;
      SpiderUpdateAnim();
    } else if (!m_Lunging) {
      const float fromStart = (target - m_StepStart).Length();
      const vec3 toward = SpiderUnit(target - m_NextPoint, vec3());
      // A leap needs three things: the current step leads away from the player, he was out of
      // biting distance at its start, and he lies close to the direction the surface faces. A
      // spider on a ceiling with the player below it meets the last one.
      if (fromStart < r && fromStart > fAttackDistance && Dot(toward, m_Up) > kLungeCos) {
        m_LungeDirection = SpiderUnit(vec3(toward.x, kLungeLift, toward.z), vec3(0.0f, 1.0f, 0.0f));
        m_InAir = m_Lunging = true;
        PlayAttackSound();
      }
    }
  }

  vec3 direction = m_Forward;
  const bool turning = SpiderTurnToward(dt, player ? player->GetWorldPosition() : vec3(), direction);
  m_Forward = direction;

  float speed = m_Speed;
  if (m_Lunging) {
    vec3 v = m_LungeDirection * kLungeSpeed;
    // Gravity is taken off the vertical part only, so the leap bends into an arc while its
    // horizontal speed stays the same.
    v.y -= m_FallSpeed;
    speed = v.Length();
    direction = SpiderUnit(v, vec3(0.0f, -1.0f, 0.0f));
  } else if (m_InAir) {
    direction = vec3(0.0f, -1.0f, 0.0f);
    speed = m_FallSpeed;
  }
  // A pausing spider that is still turning goes on, since its orientation must be written below. A
  // dead one moves only while it is in the air.
  if ((speed * dt <= 0.0f && !turning) || (IsDead() && !m_InAir)) return;

  m_Progress += speed * dt;
  // One long frame may use up several segments. If kStepLength were 10, a progress of 9 plus a
  // move of 14 would give 23, hence two probes and 3 units left on the third segment.
  while (m_Progress >= kStepLength) {
    m_StepStart = m_NextPoint;
    m_Normal = m_NextNormal;
    if (SpiderStepProbe(m_StepStart, m_Normal, direction, kStepLength, kProbeDepth, m_InAir, m_NextPoint,
                        m_NextNormal)) {
      m_InAir = false;
      m_FallSpeed = 0.0f;
      m_Progress -= kStepLength;
    } else {
      // Progress is not reduced when the surface is first lost. The probe left m_NextPoint at the
      // start, so the loop runs again from the same place, this time straight down.
      if (m_InAir) m_Progress -= kStepLength;
      m_InAir = true;
      direction = vec3(0.0f, -1.0f, 0.0f);
      m_NextNormal = vec3(0.0f, 1.0f, 0.0f);
    }
  }

  // If both ends coincide the direction falls back to zero, and the spider stays at the start of
  // the segment.
  m_Position = m_StepStart + SpiderUnit(m_NextPoint - m_StepStart, vec3()) * m_Progress;
  m_Up = LerpNormal(m_Normal, m_NextNormal, m_Progress / kStepLength);
  // The forward vector is kept in the plane the spider stands in.
  vec3 forward = m_Forward - m_Up * Dot(m_Forward, m_Up);
  // A forward vector parallel to up leaves nothing after the projection. The cross product with
  // the x axis then stands in, and the z axis does if up lies along x as well.
  forward = SpiderUnit(forward, SpiderUnit(SpiderCross(m_Up, vec3(1.0f, 0.0f, 0.0f)), vec3(0.0f, 0.0f, 1.0f)));
  FromUpForwardPos(m_Up, forward, m_Position);
  if (IsInWater(m_Position)) Die();
}

// Finds where one step leads. On a surface it tries up to three rays: ahead, down past the edge,
// and back beneath it; in the air it tries one along the direction. The outputs are written on
// failure too: an airborne spider gets the end of the ray, a crawling one its own start.
bool Spider::SpiderStepProbe(const vec3& start, const vec3& normal, const vec3& direction, float step, float depth,
                             bool inAir, vec3& point, vec3& pointNormal) {
  ILevel* level = GetLevel();
  SpiderProbeShield shield(FindPlayer());
  vec3 g = direction;
  vec3 from = start;
  if (!inAir) {
    // The double cross product removes the part of the direction along the normal, so the ray runs
    // parallel to the surface. With normal (0,1,0) and direction (0,-1,1) it gives (0,0,1).
    g = SpiderCross(normal, SpiderCross(direction, normal));
    // Lifting the ray off the surface keeps it from striking the ground the spider stands on,
    // while walls ahead are still met.
    from = start + normal * depth;
  }
  g = SpiderUnit(g, direction);
  vec3 end = from + g * step;
  SCollision record;
  bool hit = level && level->Raytrace(kSpiderProbeKind, &record, from, end, kSpiderTraces, this, 0, 0);
  if (!hit && !inAir && depth != 0.0f && level) {
    // Over an edge: down to where the surface goes on, and failing that back
    // under the edge to its far side.
    const vec3 down = end;
    // Suppose a step of 10 and a depth of 5 on flat ground at height 0: the first ray ends at
    // height 5, and this one goes down 15 plus kExtraProbe, ending below -10. The third ray then
    // runs 10 units back from there and can meet the far side of a thin ledge.
    vec3 below = down - normal * (depth + step + kExtraProbe);
    hit = level->Raytrace(kSpiderProbeKind, &record, down, below, kSpiderTraces, this, 0, 0);
    if (!hit) {
      vec3 back = below - g * step;
      hit = level->Raytrace(kSpiderProbeKind, &record, below, back, kSpiderTraces, this, 0, 0);
    }
  }
  if (hit) {
    point = record.position;
    pointNormal = SpiderUnit(record.normal, normal);
    return true;
  }
  point = inAir ? end : start;
  pointNormal = normal;
  return false;
}

// Works out a heading within the plane of m_Up, limited to kMaxTurnRate degrees a second. The
// result tells whether the angle before this turn was larger than kMinTurnAngle, which lets a
// standing spider go on turning.
bool Spider::SpiderTurnToward(float dt, const vec3& target, vec3& direction) {
  const vec3 up = m_Up;
  vec3 e = target - m_Position;
  e = e - up * Dot(e, up);
  e = SpiderUnit(e, m_Forward);
  const float angle = std::acos(std::clamp(Dot(m_Forward, e), -1.0f, 1.0f)) * kSpiderRadiansToDegrees;
  const float m = kMaxTurnRate * dt;
  if (m <= angle) {
    // Near 0 or 180 degrees the cross product almost vanishes and gives no dependable axis, so the
    // up vector is used instead.
    const vec3 axis = (angle < kMinTurnAngle || angle > 180.0f - kMinTurnAngle) ? up : SpiderCross(m_Forward, e);
    direction = g_pTools ? g_pTools->RotateVectorAroundAxis(m_Forward, m, SpiderUnit(axis, up)) : e;
  } else {
    direction = e;
  }
  return angle > kMinTurnAngle;
}

vec3 Spider::LerpNormal(const vec3& a, const vec3& b, float t) {
  const float k = std::clamp(t, 0.0f, 1.0f);
  // Opposite normals cancel out halfway: (0,1,0) and (0,-1,0) at 0.5 sum to zero, and the result
  // is then b.
  return SpiderUnit(a * (1.0f - k) + b * k, b);
}

// Damage lands at once, without waiting for the animation. m_Attacking holds off further bites for
// at least half a second, even if the animation has no length.
void Spider::SpiderBite() {
  m_Attacking = true;
  PlayAnim(kAttackAnim, kBodyElement, false, 0.0f);
  MakeSpiderDamage();
  CallMethodIn(&g_SpiderEndAttackMethod, std::max(GetAnimLength(kAttackAnim), 0.5f));
  StopWalkSound();
  PlayAttackSound();
}

void Spider::EndAttack() {
  m_NextChangeTime = -1.0f;
  m_Attacking = false;
  SpiderUpdateAnim();
}

void Spider::MakeSpiderDamage() {
  IControlObject* player = FindPlayer();
  if (!player) return;
  const vec3 at = player->GetWorldPosition();
  ++m_Bites;
  player->TakeDamage(fAttackDamage, 1.0f, this, at, at - GetWorldPosition(), -1, static_cast<int>(EDamageType::BULLET));
}

void Spider::PlayAttackSound() {
  const double now = GetTime();
  // A time further ahead than any draw belongs to an earlier level's clock.
  if (s_NextAttackSoundTime > now + 0.7) s_NextAttackSoundTime = 0.0;
  if (now <= s_NextAttackSoundTime) return;
  AttachSound(kAttackSound, false, 1.0f, -1.0f, vec3(), 1.0f, 0);
  ++m_AttackSounds;
  // The draw of at most 0.7 is what the test above relies on; a wider range here needs the same
  // change there.
  s_NextAttackSoundTime = now + Draw(0.2f, 0.7f);
}

// A bite or death animation is left to play, as neither is replaced here, but the walking sound
// ends at zero speed in all cases.
void Spider::SpiderUpdateAnim() {
  if (!m_Attacking && !IsDead()) {
    if (m_Speed > 0.0f) {
      PlayAnim(kWalkAnim, kBodyElement, true, 0.0f);
      // The sound starts up to half a second late, so spiders that set off together do not step in
      // time.
      if (!m_WalkSound) CallMethodIn(&g_SpiderStartWalkSoundMethod, Draw(0.0f, 0.5f));
    } else {
      PlayAnim(kIdleAnim, kBodyElement, true, 0.0f);
    }
  }
  if (m_Speed == 0.0f) StopWalkSound();
}

void Spider::StartWalkSound() {
  // Cancels a start still pending, as this is also called directly after loading.
  DisableCallMethod(&g_SpiderStartWalkSoundMethod);
  if (!m_WalkSound) m_WalkSound = AttachSoundLooping(kWalkSound, true, 1.0f, 500.0f, vec3(), Draw(0.8f, 1.5f), 0);
}

void Spider::StopWalkSound() {
  // Without this, a start still waiting could bring the sound back after the spider has stopped.
  DisableCallMethod(&g_SpiderStartWalkSoundMethod);
  if (m_WalkSound) DetachSound(m_WalkSound);
  m_WalkSound = 0;
}

void Spider::Die() {
  // Keeps a second call from repeating the sounds and effects, for instance when the body is found
  // in water again.
  if (IsDead()) return;
  Pawn::Die();
  m_Running = false;
  PlayAnim(kAttackAnim, kBodyElement, false, 0.0f);
  StopWalkSound();
  AttachSound(kDeathSound, false, 0.8f, 300.0f, vec3(), 1.0f, 0);
  auto& manager = engine::FXManager();
  if (m_DeathEmitter > 0 && m_DeathParticle > 0) {
    const int handle = manager.CreateAttached(GetID(), m_DeathEmitter, m_DeathParticle);
    if (handle) {
      manager.PlaceAttached(handle, GetWorldPosition(), vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f));
      manager.SetAttachedOnce(handle);
    }
  }
  // The mark belongs on a surface and is laid along its normal, so a spider dying in mid-air
  // leaves none.
  if (m_DeathTrace > 0 && !m_InAir) {
    const int handle = manager.CreateAttached(0, m_DeathTrace, m_DeathTrace);
    if (handle) {
      manager.PlaceAttached(handle, GetWorldPosition(), m_Normal, m_Forward);
      manager.SetAttachedOnce(handle);
    }
  }
}

// Load reads these values back in exactly this order, so a change here needs the same change
// there. The random state goes along so that later draws continue the sequence.
void Spider::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Pawn::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  for (const vec3* v : {&m_Normal, &m_StepStart, &m_NextNormal, &m_NextPoint, &m_Up, &m_Position, &m_Forward,
                        &m_LungeDirection})
    out->WriteVec3(*v);
  out->WriteFloat(m_Progress);
  out->WriteFloat(m_Speed);
  out->WriteFloat(m_FallSpeed);
  out->WriteBool(m_Running);
  out->WriteBool(m_InAir);
  out->WriteBool(m_Lunging);
  out->WriteBool(m_Attacking);
  out->WriteFloat(m_NextChangeTime);
  out->WriteInt(m_Bites);
  out->WriteInt(m_AttackSounds);
  out->WriteInt64(static_cast<int64_t>(m_Random.GetState()));
}

void Spider::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Pawn::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  vec3 v[8];
  for (vec3& each : v) each = in->ReadVec3();
  // Declarators separated by commas are initialised from left to right, so these reads keep the
  // order of the file.
  const float progress = in->ReadFloat(), speed = in->ReadFloat(), fall = in->ReadFloat();
  const bool running = in->ReadBool(), inAir = in->ReadBool(), lunging = in->ReadBool(), attacking = in->ReadBool();
  const float change = in->ReadFloat();
  const int bites = in->ReadInt(), sounds = in->ReadInt();
  const int64_t random = in->ReadInt64();
  // Everything is read into locals first; a failed read leaves the spider's own movement fields
  // untouched, though the base class has already loaded its part.
  if (in->Failed()) return;
  m_Normal = v[0];
  m_StepStart = v[1];
  m_NextNormal = v[2];
  m_NextPoint = v[3];
  m_Up = v[4];
  m_Position = v[5];
  m_Forward = v[6];
  m_LungeDirection = v[7];
  m_Progress = progress;
  m_Speed = speed;
  m_FallSpeed = fall;
  m_Running = running;
  m_InAir = inAir;
  m_Lunging = lunging;
  m_Attacking = attacking;
  m_NextChangeTime = change;
  m_Bites = bites;
  m_AttackSounds = sounds;
  m_Random = RandomStream(static_cast<uint64_t>(random));
}

void Spider::PostLoad() {
  Pawn::PostLoad();
  s_NextAttackSoundTime = 0.0;
  // The old sound handle means nothing after loading, and a value other than zero would keep
  // StartWalkSound from attaching a new one.
  m_WalkSound = 0;
  RegisterFrameHandler(CFrameHandlers::kPostUpdateClass);
  LoadDeathFx();
  // A bite under way ends as it would have; a crawling spider's steps sound again.
  if (m_Attacking) CallMethodIn(&g_SpiderEndAttackMethod, std::max(GetAnimLength(kAttackAnim), 0.5f));
  if (m_Running && m_Speed > 0.0f && !m_Attacking) StartWalkSound();
}

void Spider::DescribeState(std::string& out) {
  // The order matters because the flags overlap: a spider can bite in mid-leap, and a leaping one
  // is also in the air, so the narrower state is tested first.
  const char* state = IsDead()         ? "dead"
                      : m_Attacking    ? "biting"
                      : m_Lunging      ? "leaping"
                      : m_InAir        ? "falling"
                      : !m_Running     ? "stopped"
                      : m_Speed > 0.0f ? "crawling"
                                       : "pausing";
  char text[160];
  std::snprintf(text, sizeof text, "%s normal=(%.2f,%.2f,%.2f) bites=%d", state, m_Normal.x, m_Normal.y, m_Normal.z,
                m_Bites);
  out += text;
}
