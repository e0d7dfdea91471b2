/*
 * Swims a fish up to the surface, throws it through the air and brings it back into the water, or
 * leaves it flopping on the bank. Step runs the handler for m_Mode and then Move, which turns
 * heading and speed into a new position; while the fish flops, a physics body moves it instead.
 * The handlers look ahead with SweepTest and switch the mode: rising, airborne, then swimming
 * through EnterWater or flopping through StartFlopping. A fish spawned with a path follows a curve
 * and joins the same modes when it leaves it. A swimming fish vanishes far from the view.
 */
#include "games/RoriRUR/Game/World/Nature/JumpingFish.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/World/Ambience/FXProximityEmitter.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<JumpingFish> JumpingFish::s_RTTI("JumpingFish", JumpingFish::kClassId, &NoRTTIFields,
                                                 &Destroyable::s_RTTI);

namespace {

const CRTTIVoidMethod g_JumpingFishVanishMethod(&JumpingFish::s_RTTI, "Vanish",
                                                &ScriptMethod<JumpingFish, &JumpingFish::Vanish>);

constexpr uint32_t kJumpingFishFrameMask = 0x200000;
constexpr uint32_t kJumpingFishSetFlags = 0x10101009;
constexpr uint32_t kJumpingFishClearedFlags = 0x40002024;
constexpr int kJumpingFishTraceColl = 5;
// Line kinds: 16 meets water, 2 and 5 objects and walls, 6 what a fish
// swims into or rests on.
constexpr uint8_t kFishWaterKind = 16;
constexpr uint8_t kFishObjectKind = 2;
constexpr uint8_t kFishWallKind = 5;
constexpr uint8_t kFishSwimKind = 6;
constexpr uint32_t kFishTraces = kTraceStatic | kTraceControlObjects;
constexpr int kFishFlopPhysics = 4;
constexpr float kFishMass = 100.0f;
constexpr float kFishFlopSpin = 50.0f;
constexpr float kFishFall = 100.0f;

struct JumpingFishSplash {
  bool loaded = false;
  int emitter = 0;
  int particle = 0;
};

// The splash's effect files serve every fish of the process.
JumpingFishSplash& JumpingFishSplashFX() {
  static JumpingFishSplash splash;
  return splash;
}

void JumpingFishNormalize(vec3& v) {
  if (v.Length() > 0.000001f) v.Normalize();
}

// The water surface over a point: the level's plane, or the top of the
// water volume it lies in (a level whose river is its currents' boxes).
bool JumpingFishSurface(const IGSObject* fish, const vec3& point, float& height) {
  return IsPointInWater(point, fish, &height);
}

}  // namespace

// ---- the path's curve ----

vec3 PositionCurve::Evaluate(float time) {
  // An empty curve gives the zero vector and a single key gives its own value, whatever the time.
  // With more keys, a time within kStep of the last sampled one gets the cached position back.
  if (m_Keys.empty()) return vec3();
  if (m_Keys.size() == 1) return m_Keys.front().value;
  if (std::fabs(time - m_CachedTime) > kStep) {
    m_CachedTime = time;
    m_Cached = key_curve::Sample(m_Keys, 0, m_Length, time);
  }
  return m_Cached;
}

void PositionCurve::Clear() {
  m_Keys.clear();
  m_Length = 0.0f;
  // Far from any time in use, so the next sample is taken from the curve instead of the cleared
  // cache.
  m_CachedTime = -1.0e30f;
  m_Cached = vec3();
}

// ---- life ----

void JumpingFish::Precache() { PrecacheMesh(kMeshName); }

JumpingFish::JumpingFish() {
  fHealth = 10.0f;
  fMaxHealth = 10.0f;
  fBlowThreshold = FLT_MAX;
}

void JumpingFish::OnCreate() {
  Destroyable::OnCreate();
  SetFlag(kJumpingFishSetFlags);
  ClearFlag(kJumpingFishClearedFlags);
  SetTraceCollType(kJumpingFishTraceColl);
}

void JumpingFish::OnDestroy() {
  const ILevel* level = GetLevel();
  if (!(level && level->IsShuttingDown())) {
    if (auto* nature = dynamic_cast<Nature*>(engine::ObjectManager().FindObjectByID(m_OwnerId))) {
      nature->RemoveJumpingFish(this);
    }
  }
  m_OwnerId = 0;
  m_Active = false;
  Destroyable::OnDestroy();
}

void JumpingFish::GetSplashHandles(int& emitter, int& particle) {
  emitter = JumpingFishSplashFX().emitter;
  particle = JumpingFishSplashFX().particle;
}

float JumpingFish::HalfLength() const {
  vec3 low, high;
  GetMeshExtentsLocal(low, high);
  return (high.z - low.z) * 0.5f;
}

// Measured in the world, so the value changes as the fish tips nose up or down.
float JumpingFish::Height() const {
  vec3 low, high;
  GetMeshExtentsInWorld(low, high);
  return high.y - low.y;
}

vec3 JumpingFish::Flat(vec3 v) const {
  v.y = 0.0f;
  JumpingFishNormalize(v);
  return v;
}

FishPoint* JumpingFish::PathPoint(int index) const {
  auto* point = m_PathId ? dynamic_cast<FishPoint*>(engine::ObjectManager().FindObjectByID(m_PathId)) : nullptr;
  // A path that loops back on itself ends where it would repeat.
  for (int i = 0; point && i < index && i < 256; ++i) point = point->m_Next;
  return index < 256 ? point : nullptr;
}

// Turns the linked points into a curve over 0 to 1, timed by distance. Key 0 is where the fish is
// now, so Spawn must place it first, and key i belongs to PathPoint(i - 1). With 100 units to the
// first point and 300 more to the second, the keys lie at 0, 0.25 and 1.
void JumpingFish::BuildPath(FishPoint* path) {
  m_Curve.Clear();
  m_PathId = path ? path->GetID() : 0;
  m_PathLength = 0.0f;
  if (!path) return;
  vec3 previous = GetWorldPosition();
  std::vector<float> lengths;
  for (FishPoint* point = path; point && lengths.size() < 256; point = point->m_Next) {
    m_PathLength += (point->GetWorldPosition() - previous).Length();
    previous = point->GetWorldPosition();
    lengths.push_back(m_PathLength);
  }
  m_Curve.AddKey(0.0f, GetWorldPosition());
  // With all points on the fish's own position there is no length to divide by, and the curve
  // keeps its single key.
  if (m_PathLength <= 0.0f) return;
  FishPoint* point = path;
  for (float length : lengths) {
    m_Curve.AddKey(length / m_PathLength, point->GetWorldPosition());
    point = point->m_Next;
  }
  m_Curve.Finalise();
}

void JumpingFish::Spawn(const vec3& position, const vec3& direction, IGSObject* owner, FishPoint* path) {
  SetMeshName(kMeshName);
  LoadMesh();
  m_Active = true;
  SetWorldPosition(position - vec3(0.0f, kStartDepth, 0.0f));
  ActivateOnModule();
  RegisterFrameHandler(kJumpingFishFrameMask);
  EnableRendering(true);
  m_OwnerId = owner ? owner->GetID() : 0;
  InitObject(owner);
  // Each fish leaps its own way: its draws follow its name and place.
  m_Random = RandomStream(0xF15B0A7C0FFEEull ^ (GetStableSeed() << 24) ^
                          static_cast<uint64_t>(std::fabs(position.x) * 3.0f + std::fabs(position.z)));
  vec3 d = direction;
  JumpingFishNormalize(d);
  m_Desired = m_Current = d;
  m_BlendTime = 0.0f;
  m_Speed = kStartSpeed;
  // 500 to 600 more over 10 seconds, so a rising fish gains 50 to 60 units per second each second.
  m_SpeedChange = Draw(500.0f, 600.0f);
  m_SpeedChangeTime = 10.0f;
  m_Velocity = vec3();
  m_FreeSwimTimer = 0.0f;
  m_FreeSwimLimit = Draw(3.0f, 4.0f);
  m_LastProbe = GetWorldPosition();
  m_OutOfWater = false;
  m_Progress = 0.0f;
  m_NextIndex = 0;
  if (HasPhysicsBind()) SetPhysicsType(0, "", true);
  if (path) {
    // Key 0 is the start, so the first one to reach is 1.
    m_NextIndex = 1;
    BuildPath(path);
    m_Mode = kOnPath;
    if (path->m_SpeedWhenReached > 0.0f && m_PathLength > 0.0f) {
      m_SpeedChange = path->m_SpeedWhenReached - kStartSpeed;
      m_SpeedChangeTime = m_PathLength / (kStartSpeed + m_SpeedChange * 0.5f);
    }
  } else {
    BuildPath(nullptr);
    m_Mode = kRising;
  }
  SetWorldDir(m_Current);
}

void JumpingFish::Vanish() {
  if (!GetID()) return;
  DisableCallMethod(&g_JumpingFishVanishMethod);
  UnregisterFrameHandler();
  // A fish caught flopping has a live body, which is disabled before the type goes back to 0.
  if (HasPhysicsBind()) {
    OdePhysicsBind()->Enable(false);
    SetPhysicsType(0, "", true);
  }
  DeactivateOnModule();
  // Keeps a second call from reporting the same fish as finished again.
  const bool was = m_Active;
  m_Active = false;
  auto* nature = dynamic_cast<Nature*>(engine::ObjectManager().FindObjectByID(m_OwnerId));
  if (nature && was) nature->OnJumpingFishFinished();
}

void JumpingFish::Die() {
  Destroyable::Die();
  Vanish();
}

// The mode test keeps a leap or a fish on the bank from being cut short. The fish must also be
// beyond kFarAway and not marked visible in the frame now being rendered.
bool JumpingFish::CanVanish() const {
  if (m_Mode != kSwimming) return false;
  const auto* level = dynamic_cast<const Level*>(GetLevel());
  if (!level || (level->GetViewPosition() - GetWorldPosition()).Length() <= kFarAway) return false;
  return GetLastVisibleFrame() != level->GetRenderCounter();
}

// ---- the frame ----

void JumpingFish::OnFrame() {
  if (!m_Active) return;
  Step(GetTimeDelta());
}

void JumpingFish::Step(float dt) {
  if (dt == 0.0f) return;
  switch (m_Mode) {
    case kRising:
      Rise();
      break;
    case kAirborne:
      Fall(dt);
      break;
    case kSwimming:
      SwimFree(false);
      break;
    case kFlopping:
      Flop();
      break;
    case kOnPath:
      FollowPath();
      break;
    default:
      break;
  }
  if (!m_Active) return;
  // A handler may just have started the flopping, and from then on the body moves the fish, so
  // Move is skipped in that same frame.
  if (m_Mode != kFlopping) Move(dt);
  // Move can already have vanished the fish through NextPoint, hence the second look at m_Active.
  if (m_Active && CanVanish()) Vanish();
}

void JumpingFish::Move(float dt) {
  if (m_Current.Length() > 0.5f) SetWorldDir(m_Current);
  if (m_Mode == kOnPath && m_PathLength > 0.0f) {
    const vec3 before = GetWorldPosition();
    // Progress is a share of the path, as the key times are: 300 units per second for 0.1 seconds
    // on a path of 600 adds 0.05.
    m_Progress += m_Speed * dt / m_PathLength;
    SetWorldPosition(m_Curve.Evaluate(std::min(m_Progress, 1.0f)));
    if (m_NextIndex < m_Curve.GetKeyCount() && m_Progress >= m_Curve.GetKeyTime(m_NextIndex)) NextPoint();
    else if (m_NextIndex >= m_Curve.GetKeyCount() && m_Progress >= 1.0f) NextPoint();
    vec3 d = GetWorldPosition() - before;
    // The heading follows the way actually covered. If NextPoint has just ended the path it has
    // set a heading of its own, which the mode test protects.
    if (m_Mode == kOnPath && d.Length() > 0.0001f) {
      JumpingFishNormalize(d);
      m_Current = d;
    }
  } else {
    SetWorldPosition(GetWorldPosition() + m_Current * (m_Speed * dt) + m_Velocity * dt);
  }
  if (m_SpeedChangeTime > 0.0f) {
    const float k = std::min(dt / m_SpeedChangeTime, 1.0f);
    m_Speed += m_SpeedChange * k;
    m_SpeedChange -= m_SpeedChange * k;
    m_SpeedChangeTime -= dt;
  }
  if (m_BlendTime > 0.0f) {
    const float k = std::min(dt / m_BlendTime, 1.0f);
    m_Current = m_Current * (1.0f - k) + m_Desired * k;
    // Normalised so that a mix of two headings does not slow the fish in its turn.
    JumpingFishNormalize(m_Current);
    m_BlendTime -= dt;
  }
}

// The sweep starts at the nose, half a length ahead of the position, and covers this frame's
// movement. At least one unit is tested along the heading, so a slow fish still notices what it is
// about to touch.
bool JumpingFish::Probe(float dt, bool& water, vec3& point, vec3& normal) {
  const vec3 head = GetWorldPosition() + m_Current * HalfLength();
  const vec3 ahead = head + m_Current * std::max(dt * m_Speed, 1.0f) + m_Velocity * dt;
  return SweepTest(head, ahead, water, point, normal);
}

// Finds what lies between two points, with water telling the surface from solid things. The order
// matters: water rays come first, then objects and walls, and last the crossing of the surface,
// which replaces an earlier hit. m_LastHit keeps the point of the last success.
bool JumpingFish::SweepTest(const vec3& from, const vec3& to, bool& water, vec3& point, vec3& normal) {
  water = false;
  ILevel* level = GetLevel();
  if (!level) return false;
  bool hit = false;
  SCollision record;
  // The water kind meets only water; the engine's traces see all geometry
  // alike, so what they met says whether it was water.
  vec3 end = to;
  if (level->Raytrace(kFishWaterKind, &record, from, end, kFishTraces, this, 0, 0) && record.water) {
    hit = true;
    water = true;
  } else {
    // The same ray the other way, for water the forward ray did not report. No exact point is
    // taken from it; the end of the step is used.
    vec3 back = from;
    if (level->Raytrace(kFishWaterKind, &record, to, back, kFishTraces, this, 0, 0) && record.water) {
      hit = true;
      water = true;
      record.position = to;
    }
  }
  // Anything else the fish meets on the way is a hit of its own.
  if (!hit) {
    for (uint8_t kind : {kFishObjectKind, kFishWallKind}) {
      vec3 stop = to;
      if (level->Raytrace(kind, &record, from, stop, kFishTraces, this, 0, 0)) {
        hit = true;
        water = record.water;
        break;
      }
    }
  }
  // Crossing the water's surface: up while rising, down while in the air or
  // on the bank, either way along a path.
  float surface = 0.0f;
  const bool below = JumpingFishSurface(this, from, surface);
  float surfaceTo = 0.0f;
  const bool belowTo = JumpingFishSurface(this, to, surfaceTo);
  // One end must be in the water and the other out of it and no lower than its surface. This
  // separates a leap through the top from leaving a water volume by its side.
  const bool up = below && !belowTo && to.y >= surface;
  const bool down = !below && belowTo && from.y >= surfaceTo;
  const bool crossing = (up && (m_Mode == kRising || m_Mode == kOnPath)) ||
                        (down && (m_Mode == kAirborne || m_Mode == kFlopping || m_Mode == kOnPath));
  if (crossing) {
    // The height comes from the end that lies in the water, and t finds where the line meets it.
    // From y -4 to y 6 with the surface at 0, t is 4 / 10, so the point lies 40 percent along.
    const float h = up ? surface : surfaceTo;
    const float span = to.y - from.y;
    const float t = span != 0.0f ? std::clamp((h - from.y) / span, 0.0f, 1.0f) : 0.0f;
    point = from + (to - from) * t;
    point.y = h;
    normal = vec3(0.0f, 1.0f, 0.0f);
    water = true;
    m_LastHit = point;
    return true;
  }
  if (!hit) return false;
  point = record.position;
  normal = record.normal;
  m_LastHit = point;
  return true;
}

void JumpingFish::Rise() {
  bool water = false;
  vec3 point, normal;
  if (!Probe(GetTimeDelta(), water, point, normal)) return;
  if (water) {
    Splash(point);
    ++m_Jumps;
    m_OutOfWater = true;
    m_Mode = kAirborne;
    // The mirrored heading is the far end of the arc: the blend turns the fish from climbing to
    // diving. At speed 300 that takes 3 seconds, since the time is worked out before the extra 100
    // is added.
    m_Desired = vec3(m_Current.x, -m_Current.y, m_Current.z);
    m_BlendTime = m_Speed * 0.01f;
    m_Speed += 100.0f;
    m_SpeedChange = 0.0f;
    m_SpeedChangeTime = 0.0f;
  } else {
    m_Mode = kSwimming;
  }
}

void JumpingFish::Fall(float dt) {
  m_Velocity.y -= kFishFall * dt;
  bool water = false;
  vec3 point, normal;
  if (!Probe(dt, water, point, normal)) return;
  if (water) {
    Splash(point);
    if (EnterWater(point)) return;
  }
  // Reached on solid ground, and also when EnterWater turned the fish down.
  StartFlopping();
}

// Sets the fish swimming from the point of entry. False means the mode is unchanged and the fish
// belongs on the bank. The physics body is not touched here, so Flop has to switch it off after a
// success.
bool JumpingFish::EnterWater(const vec3& point) {
  ILevel* level = GetLevel();
  if (!level) return false;
  const float h = Height();
  const bool shallow = level->Raytest(kFishSwimKind, point - vec3(0.0f, 1.0f, 0.0f),
                                      point - vec3(0.0f, 2.0f * h, 0.0f), kFishTraces, this, 0, 0);
  if (shallow) {
    if (h < 1.0f) return false;
    m_Current = Flat(m_Current);
    m_Desired = m_Current;
    m_BlendTime = 0.0f;
    SetWorldPosition(point - vec3(0.0f, h, 0.0f));
  } else {
    // A flat entry is bent downwards first and then levels out over 0.6 seconds, so the fish dips
    // under before it swims on.
    if (m_Current.y > -0.3f) {
      m_Current.y = -0.3f;
      JumpingFishNormalize(m_Current);
    }
    m_Desired = Flat(m_Current);
    m_BlendTime = 0.6f;
  }
  m_Velocity = vec3();
  m_Mode = kSwimming;
  m_OutOfWater = false;
  m_SpeedChange = Draw(200.0f, 300.0f) - m_Speed;
  m_SpeedChangeTime = 1.0f;
  // The forced call matters here: the speed and blend timers set just above would otherwise make
  // SwimFree return without looking.
  if (SwimFree(true)) {
    // The way on was blocked: level it out under the splash and look again.
    m_Current = Flat(m_Current);
    SetWorldPosition(point - vec3(0.0f, h, 0.0f));
    SwimFree(true);
    // The turn is made at once, as a blended one would carry the fish on towards what blocks it.
    m_Current = m_Desired;
    m_BlendTime = 0.0f;
  }
  return true;
}

void JumpingFish::StartFlopping() {
  m_Mode = kFlopping;
  m_BlendTime = 0.0f;
  m_Desired = m_Current;
  m_LastProbe = GetWorldPosition();
  m_OutOfWater = true;
  // The type is set before the bind is asked for, and the body is created before mass and
  // velocities are given to it.
  SetPhysicsType(kFishFlopPhysics, "", true);
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind) return;
  bind->CreateBody();
  bind->SetMass(kFishMass);
  bind->Enable(true);
  bind->Wake();
  // The body takes over swimming speed and fall together, so the movement does not jump when
  // physics steps in.
  bind->SetBodyVelocity(0, m_Current * m_Speed + m_Velocity);
  bind->SetBodyAngularVelocity(0, GetForwardVector() * kFishFlopSpin);
}

void JumpingFish::Flop() {
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (!bind || bind->GetBodyCount() <= 0) return;
  const vec3 velocity = bind->GetBodyVelocity(0);
  const vec3 spin = bind->GetBodyAngularVelocity(0);
  if (std::fabs(velocity.y) < 1.0f && vec3::IsWithinBox(spin, vec3(0.5f, 0.5f, 0.5f))) {
    // Lying still on the bank: a jerk of the tail throws it on.
    const float strength = Draw(0.0f, 1.0f) < 0.1f ? 70000.0f : 30000.0f;
    // The lift is ten to twenty times the sideways limit: 300000 to 600000 against 30000 for the
    // common kick, so the fish goes mostly up.
    const vec3 force(Draw(-strength, strength), Draw(10.0f * strength, 20.0f * strength), Draw(-strength, strength));
    vec3 low, high;
    GetMeshExtentsLocal(low, high);
    const float share = Draw(0.3f, 0.5f);
    // The push lands 30 to 50 percent of the way out towards one end, so the fish tumbles as well
    // as rises.
    const float along = Draw(0.0f, 1.0f) < 0.5f ? high.z * share : low.z * share;
    const vec3 at = GetWorldPosition() + GetForwardVector() * along + GetUpVector() * low.y;
    bind->AddBodyForceAtPoint(0, force, at);
    const float sign = Draw(0.0f, 1.0f) < 0.5f ? 5.0f : -5.0f;
    bind->SetBodyAngularVelocity(0, (GetLeftVector() + GetForwardVector()) * sign);
    ++m_Kicks;
    // No sweep this time: m_LastProbe stays where it was, so the next sweep covers this stretch
    // too.
    return;
  }
  vec3 d = velocity;
  const float speed = d.Length();
  if (speed > 0.000001f) {
    d.Normalize();
    // EnterWater works from the heading and speed, so they have to follow the body before the
    // sweep below.
    m_Current = d;
    m_Speed = speed;
  }
  bool water = false;
  vec3 point, normal;
  const vec3 position = GetWorldPosition();
  if (SweepTest(m_LastProbe, position, water, point, normal) && water) {
    if (EnterWater(point)) {
      bind->Enable(false);
      SetPhysicsType(0, "", true);
    }
    Splash(point);
  }
  m_LastProbe = position;
}

void JumpingFish::FollowPath() {
  const vec3 probe = GetWorldPosition() + m_Current * HalfLength();
  bool water = false;
  vec3 point, normal;
  // The curve places the fish directly, so the sweep joins the last nose position to the present
  // one and leaves no gap between frames.
  if (SweepTest(m_LastProbe, probe, water, point, normal)) {
    if (water) {
      m_OutOfWater = !m_OutOfWater;
      if (m_OutOfWater) ++m_Jumps;
      Splash(point);
    } else if (FishPoint* current = PathPoint(m_NextIndex - 1); current && current->m_CheckCollitions) {
      // The flag comes from the point the fish is heading for. Without it, a solid hit is ignored
      // and the fish stays on its curve.
      if (m_OutOfWater) {
        StartFlopping();
      } else {
        m_Current = m_Desired = Flat(m_Current);
        m_BlendTime = 0.0f;
        m_Mode = kSwimming;
      }
    }
  }
  m_LastProbe = probe;
}

void JumpingFish::NextPoint() {
  // Fetched before the index moves on, since key m_NextIndex belongs to the point one lower.
  FishPoint* reached = PathPoint(m_NextIndex - 1);
  ++m_NextIndex;
  if (reached && reached->m_DespawnWhenReached) {
    Vanish();
    return;
  }
  if (reached && reached->m_SpeedWhenReached > 0.0f) {
    m_SpeedChange = reached->m_SpeedWhenReached - m_Speed;
    const float rate = m_Speed + m_SpeedChange * 0.5f;
    // Path length over the mean of old and new speed: from 200 to 400 the mean is 300, so a path
    // of 600 takes 2 seconds. The length is that of the whole path, not of the next stretch.
    m_SpeedChangeTime = rate > 0.0f ? m_PathLength / rate : 0.0f;
  }
  // With more keys ahead the fish stays on the path, unless the point just reached can no longer
  // be found, which ends it early.
  if (m_NextIndex < m_Curve.GetKeyCount() && reached) return;
  // Past the last point.
  if (m_OutOfWater) {
    m_Mode = kAirborne;
    // On a path the heading may already point down, so a plain change of sign could send the fish
    // up again.
    m_Desired = vec3(m_Current.x, -std::fabs(m_Current.y), m_Current.z);
    m_BlendTime = m_Speed * 0.01f;
  } else {
    m_Mode = kSwimming;
    m_Current = m_Desired = Flat(m_Current);
    m_BlendTime = 0.0f;
  }
}

// Turns a swimming fish when the way is blocked or after 3 to 4 seconds straight on. True means a
// new heading was chosen, which EnterWater relies on. A forced call skips the waiting, the
// levelling and the timer and just checks one second of swimming ahead.
bool JumpingFish::SwimFree(bool forced) {
  if (!forced && (m_SpeedChangeTime > 0.0f || m_BlendTime > 0.0f)) return false;
  if (!forced && std::fabs(m_Current.y) > 0.0001f) m_Current = m_Desired = Flat(m_Current);
  ILevel* level = GetLevel();
  const vec3 position = GetWorldPosition();
  const vec3 ahead = position + m_Current * m_Speed;
  if (!forced) m_FreeSwimTimer += GetTimeDelta();
  bool seek = false;
  if (!forced && m_FreeSwimTimer > m_FreeSwimLimit) {
    seek = true;
  } else if (level && level->Raytest(kFishSwimKind, position, ahead, kFishTraces, this, 0, 0)) {
    seek = true;
  }
  if (!seek) return false;
  m_FreeSwimTimer = 0.0f;
  m_FreeSwimLimit = Draw(3.0f, 4.0f);
  float angle = 0.0f;
  // Tries both sides at widening angles, 40 to 50 degrees further each round: with 45 every time
  // that is 45, 90, 135 and 180. The first free heading is taken, so small turns are preferred.
  while (angle < 180.0f) {
    angle += 40.0f + Draw(0.0f, 10.0f);
    for (float sign : {1.0f, -1.0f}) {
      const vec3 heading = g_pTools ? g_pTools->RotateVectorAroundAxis(m_Current, sign * angle, vec3(0.0f, 1.0f, 0.0f))
                                    : m_Current * -1.0f;
      if (level && level->Raytest(kFishSwimKind, position, position + heading * m_Speed, kFishTraces, this, 0, 0)) {
        continue;
      }
      m_Desired = heading;
      m_BlendTime = 0.2f;
      return true;
    }
  }
  // No free way was found, so the fish turns back without testing that course.
  m_Desired = m_Current * -1.0f;
  m_BlendTime = 0.2f;
  return true;
}

void JumpingFish::Splash(const vec3& point) {
  JumpingFishSplash& fx = JumpingFishSplashFX();
  // Loading is tried once for the whole process. If either file fails, both handles become -1,
  // which turns later splashes off without another try.
  if (!fx.loaded) {
    fx.loaded = true;
    fx.emitter = g_pTools ? g_pTools->LoadEffectFile((std::string(kSplashEffect) + "_emiter.fx").c_str()) : 0;
    fx.particle = g_pTools ? g_pTools->LoadEffectFile((std::string(kSplashEffect) + "_particle.fx").c_str()) : 0;
    if (fx.emitter < 1 || fx.particle < 1) fx.emitter = fx.particle = -1;
  }
  if (fx.emitter < 1) return;
  auto& manager = engine::FXManager();
  const int handle = manager.CreateAttached(0, fx.emitter, fx.particle);
  if (handle == 0) return;
  manager.PlaceAttached(handle, point, vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f));
  manager.SetAttachedOnce(handle);
  ++m_Splashes;
}

// ---- save ----

void JumpingFish::Save(ISaveFile* file) {
  // Values go out in the order Load reads them.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Destroyable::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(m_Active);
  out->WriteInt(m_Mode);
  out->WriteFloat(m_FreeSwimTimer);
  out->WriteFloat(m_FreeSwimLimit);
  out->WriteVec3(m_Desired);
  out->WriteVec3(m_Current);
  out->WriteVec3(m_Velocity);
  out->WriteFloat(m_BlendTime);
  out->WriteFloat(m_SpeedChange);
  out->WriteFloat(m_SpeedChangeTime);
  out->WriteFloat(m_Speed);
  out->WriteVec3(m_LastProbe);
  out->WriteVec3(m_LastHit);
  out->WriteInt(m_PathId);
  out->WriteInt(m_NextIndex);
  out->WriteFloat(m_Progress);
  out->WriteBool(m_OutOfWater);
  out->WriteInt(m_Jumps);
  out->WriteInt(m_Splashes);
  out->WriteInt(m_Kicks);
  out->WriteInt64(static_cast<int64_t>(m_Random.GetState()));
}

void JumpingFish::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Destroyable::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  const bool active = in->ReadBool();
  const int mode = in->ReadInt();
  // Several values in one declaration are initialised from left to right, so the reads keep the
  // order of Save.
  const float timer = in->ReadFloat(), limit = in->ReadFloat();
  const vec3 desired = in->ReadVec3(), current = in->ReadVec3(), velocity = in->ReadVec3();
  const float blend = in->ReadFloat(), change = in->ReadFloat(), changeTime = in->ReadFloat();
  const float speed = in->ReadFloat();
  const vec3 probe = in->ReadVec3(), hit = in->ReadVec3();
  const int path = in->ReadInt(), next = in->ReadInt();
  const float progress = in->ReadFloat();
  const bool out = in->ReadBool();
  const int jumps = in->ReadInt(), splashes = in->ReadInt(), kicks = in->ReadInt();
  const int64_t random = in->ReadInt64();
  // Up to here this class's own fields are untouched, so a bad chunk leaves them as they were.
  if (in->Failed() || mode < kRising || mode > kOnPath) return;
  m_Active = active;
  m_Mode = mode;
  m_FreeSwimTimer = timer;
  m_FreeSwimLimit = limit;
  m_Desired = desired;
  m_Current = current;
  m_Velocity = velocity;
  m_BlendTime = blend;
  m_SpeedChange = change;
  m_SpeedChangeTime = changeTime;
  m_Speed = speed;
  m_LastProbe = probe;
  m_LastHit = hit;
  m_PathId = path;
  m_NextIndex = next;
  m_Progress = progress;
  m_OutOfWater = out;
  m_Jumps = jumps;
  m_Splashes = splashes;
  m_Kicks = kicks;
  m_Random = RandomStream(static_cast<uint64_t>(random));
}

void JumpingFish::PostLoad() {
  Destroyable::PostLoad();
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* nature = module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr;
  m_OwnerId = nature ? nature->GetID() : 0;
  if (nature) nature->AddJumpingFish(this);
  if (!m_Active) return;
  RegisterFrameHandler(kJumpingFishFrameMask);
  // The path's curve is not kept: a loaded fish drops as a body wherever it
  // was and finds the water from there.
  m_Curve.Clear();
  m_PathId = 0;
  // Replaces the mode that Load restored: an active fish starts out flopping whatever it was doing
  // when saved.
  StartFlopping();
}

void JumpingFish::DescribeState(std::string& out) {
  // Indexed by m_Mode, which Load keeps within this range.
  static const char* const kModes[] = {"rising", "jumping", "swimming", "flopping", "on-path"};
  char text[256];
  const vec3 p = GetWorldPosition();
  if (!m_Active) {
    std::snprintf(text, sizeof text, "fish=free jumps=%d splashes=%d", m_Jumps, m_Splashes);
  } else {
    std::snprintf(text, sizeof text, "fish=%s at=(%.0f,%.0f,%.0f) speed=%.0f out-of-water=%d jumps=%d splashes=%d kicks=%d",
                  kModes[m_Mode], p.x, p.y, p.z, m_Speed, m_OutOfWater ? 1 : 0, m_Jumps, m_Splashes, m_Kicks);
  }
  out += text;
}
