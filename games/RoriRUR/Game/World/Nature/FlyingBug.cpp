/*
 * Flies a butterfly through four modes. OnFrame runs the step for the current mode and then Move,
 * which applies speed and heading and calls Land when a landing flight has used up its distance.
 * ChooseAction decides between TryLand and TakeOff, and both hand their plan to Move through the
 * shared speed, heading, timer and m_DistanceLeft fields. In m_DistanceLeft, FLT_MAX stands for a
 * free flight and a smaller value for the way left to a landing point. Frames do nothing until
 * Spawn or a load makes the bug active, and Vanish stops them but keeps the object.
 */
#include "games/RoriRUR/Game/World/Nature/FlyingBug.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"

CRTTIGameScript<FlyingBug> FlyingBug::s_RTTI("FlyingBug", FlyingBug::kClassId, &NoRTTIFields, &Destroyable::s_RTTI);

namespace {

const CRTTIVoidMethod g_FlyingBugVanishMethod(&FlyingBug::s_RTTI, "Vanish", &ScriptMethod<FlyingBug, &FlyingBug::Vanish>);

constexpr uint32_t kFlyingBugFrameMask = 0x200000;
constexpr uint32_t kFlyingBugSetFlags = 0x10101008;
constexpr uint32_t kFlyingBugClearedFlags = 0x40002025;
// Line kinds: 23 keeps it out of walls, 6 finds a surface to sit on.
constexpr uint8_t kFlyingBugPathKind = 23;
constexpr uint8_t kFlyingBugSurfaceKind = 6;
constexpr uint8_t kFlyingBugSeatKind = 17;
constexpr uint32_t kFlyingBugTraces = kTraceStatic | kTraceControlObjects;
constexpr float kFlyingBugCruiseLow = 30.0f, kFlyingBugCruiseHigh = 50.0f;
constexpr float kFlyingBugFlapSpeed = 30.0f, kFlyingBugSitSpeed = 10.0f;
// Corners of the home box as offsets from m_Home, not world positions.
const vec3 kFlyingBugHomeLow(-500.0f, -200.0f, -500.0f);
const vec3 kFlyingBugHomeHigh(500.0f, 100.0f, 500.0f);

void FlyingBugNormalize(vec3& v) {
  // A vector of almost no length is left as it is, since dividing by that length would blow it up.
  // The result is then not a unit vector, which Move tests for.
  if (v.Length() > 0.000001f) v.Normalize();
}

vec3 FlyingBugLevel(vec3 v) {
  v.y = 0.0f;
  FlyingBugNormalize(v);
  return v;
}

}  // namespace

FlyingBug::FlyingBug() {
  fHealth = 10.0f;
  fMaxHealth = 10.0f;
  fBlowThreshold = FLT_MAX;
}

void FlyingBug::OnCreate() {
  Destroyable::OnCreate();
  SetFlag(kFlyingBugSetFlags);
  ClearFlag(kFlyingBugClearedFlags);
  m_ActionTimer = 0.0f;
}

void FlyingBug::OnDestroy() {
  // While the level shuts down the nature is left alone. Otherwise a bug destroyed while active
  // still has to report itself finished; one that went through Vanish has m_Active false already
  // and is not reported twice.
  const ILevel* level = GetLevel();
  if (!(level && level->IsShuttingDown())) {
    if (auto* nature = dynamic_cast<Nature*>(engine::ObjectManager().FindObjectByID(m_OwnerId))) {
      if (m_Active) nature->OnFlyingBugFinished();
      nature->RemoveFlyingBug(this);
    }
  }
  m_Active = false;
  Destroyable::OnDestroy();
}

void FlyingBug::Spawn(const vec3& position, IGSObject* owner) {
  SetMeshName(kMeshName);
  LoadMesh();
  m_Active = true;
  SetWorldPosition(position);
  ActivateOnModule();
  RegisterFrameHandler(kFlyingBugFrameMask);
  EnableRendering(true);
  m_OwnerId = owner ? owner->GetID() : 0;
  // Each butterfly flutters its own way: its draws follow its name and place.
  m_Random = RandomStream(0x9E3779B97F4A7C15ull ^ (GetStableSeed() << 20) ^
                          static_cast<uint64_t>(std::fabs(position.x) + std::fabs(position.z)));
  m_Home = position;
  m_Mode = kFlying;
  m_Current = m_Desired = GetForwardVector();
  m_BlendTime = m_SpeedChange = m_SpeedChangeTime = 0.0f;
  m_Speed = kFlyingBugCruiseLow;
  m_DistanceLeft = 0.0f;
  // Below zero means the action is over, so the first frame calls ChooseAction at once.
  m_ActionTimer = -1.0f;
  m_WeaponId = 0;
  ClearFlag(4);
  SetAnimMorphTime("butterfly", 0.1f, true, 0);
  PlayAnim("fly", "butterfly", true, 0.0f);
  SetAnimSpeedFast(kFlyingBugFlapSpeed);
}

// Takes the bug out of play without destroying it. The old m_Active is kept in was, so a second
// call does not report the same flight to the nature again.
void FlyingBug::Vanish() {
  if (!GetID()) return;
  DisableCallMethod(&g_FlyingBugVanishMethod);
  UnregisterFrameHandler();
  DeactivateOnModule();
  const bool was = m_Active;
  m_Active = false;
  m_WeaponId = 0;
  auto* nature = dynamic_cast<Nature*>(engine::ObjectManager().FindObjectByID(m_OwnerId));
  if (nature && was) nature->OnFlyingBugFinished();
}

void FlyingBug::Die() {
  Destroyable::Die();
  Vanish();
}

void FlyingBug::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                             int element) {
  // Wings burn at once.
  if (damageType == kFireDamage) {
    // The base class's damage handling is skipped, so the amount of fire damage does not matter.
    fHealth = 0.0f;
    Die();
    return;
  }
  Destroyable::OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

void FlyingBug::HearNoise(IGSObject* source, const vec3& position) {
  if (!m_Active) return;
  vec3 at = position;
  if (const auto* control = dynamic_cast<const IControlObject*>(source)) at = control->GetWorldPosition();
  const vec3 d = at - GetWorldPosition();
  if (d.Length() > kHearing) return;
  if (m_Mode == kPerched || m_Mode == kOnWeapon) TakeOff(2, 3.0f, 0.3f);
}

bool FlyingBug::IsTooFar() const {
  const auto* level = dynamic_cast<const Level*>(GetLevel());
  if (!level) return false;
  return (level->GetViewPosition() - GetWorldPosition()).Length() > kFarAway;
}

bool FlyingBug::Blocked(const vec3& from, const vec3& to) const {
  ILevel* level = GetLevel();
  return level && level->Raytest(kFlyingBugPathKind, from, to, kFlyingBugTraces, this, 0, 0);
}

bool FlyingBug::StepClear(const vec3& from, const vec3& to) const {
  const ILevel* level = GetLevel();
  if (level && to.y < level->GetWaterLevel()) return false;
  return !Blocked(from, to);
}

// Starts a straight flight: heading and wanted heading are the same and the blend is off, so no
// turn can bend it away from the point. Speed is left to the caller.
void FlyingBug::AimAt(const vec3& point) {
  vec3 d = point - GetWorldPosition();
  m_DistanceLeft = d.Length();
  FlyingBugNormalize(d);
  m_Desired = m_Current = d;
  m_BlendTime = 0.0f;
}

// Move calls this with the bug already on the landing point and m_DistanceLeft at 0, so it stays
// put until a take-off sets a new distance.
void FlyingBug::Land() {
  m_Speed = 0.0f;
  m_SpeedChange = 0.0f;
  m_SpeedChangeTime = 0.0f;
  m_Desired = m_Current;
  m_BlendTime = 0.0f;
  m_ActionTimer = 5.0f;
  PlayAnim("Butterfly_Sit", "butterfly", true, 0.0f);
  SetAnimSpeedFast(kFlyingBugSitSpeed);
  m_Current = FlyingBugLevel(m_Current);
  // The mode of the approach tells which perch this is. A surface landing flies in as kFlying, so
  // it ends as kPerched.
  m_Mode = m_Mode == kToWeapon ? kOnWeapon : kPerched;
}

// Three times in ten it looks for a perch; otherwise, or when none is found, it flies on. For a
// perched bug TryLand refuses at once, so the outcome there is a take-off.
void FlyingBug::ChooseAction() {
  if (Draw(0.0f, 1.0f) < 0.3f && TryLand()) return;
  TakeOff(1, 1.0f, 1.0f);
}

vec3 FlyingBug::PickDirection(bool afterTakeOff) {
  vec3 d;
  if (afterTakeOff) {
    // Up is at least 0.8 while each sideways draw is at most 0.5, so the bug leaves its perch at
    // more than 45 degrees.
    d = vec3(Draw(-0.5f, 0.5f), Draw(0.8f, 1.0f), Draw(-0.5f, 0.5f));
  } else {
    // Back towards home once it strays out of its box.
    const vec3 off = GetWorldPosition() - m_Home;
    // An axis normally draws from -1 to 1, but past an edge the half that leads further out is cut
    // off. With off.x at -600, beyond -500, lo becomes 0 and x is drawn from 0 to 1.
    auto axis = [&](float o, float low, float high) {
      const float lo = o < low ? 0.0f : -1.0f;
      const float hi = o > high ? 0.0f : 1.0f;
      return Draw(lo, hi);
    };
    d = vec3(axis(off.x, kFlyingBugHomeLow.x, kFlyingBugHomeHigh.x), axis(off.y, kFlyingBugHomeLow.y, kFlyingBugHomeHigh.y),
             axis(off.z, kFlyingBugHomeLow.z, kFlyingBugHomeHigh.z));
  }
  FlyingBugNormalize(d);
  return d;
}

// Looks for a free course in up to 5 * batches tries and sets speed, heading and duration for Move
// to carry out. A bug on a perch or on its way to a weapon counts as marked: it gets the flying
// animation back and an upward course.
void FlyingBug::TakeOff(int batches, float speedFactor, float timeFactor) {
  bool marked = false;
  if (m_Mode >= kPerched && m_Mode <= kOnWeapon) {
    PlayAnim("fly", "butterfly", true, 0.0f);
    SetAnimSpeedFast(kFlyingBugFlapSpeed);
    marked = true;
  }
  m_Mode = kFlying;
  m_WeaponId = 0;
  const ILevel* level = GetLevel();
  const vec3 position = GetWorldPosition();
  bool found = false;
  for (int i = 0; i < 5 * batches && !found; ++i) {
    const float duration = Draw(2.0f, 3.0f) * timeFactor;
    const vec3 direction = PickDirection(marked);
    const float speed = Draw(kFlyingBugCruiseLow, kFlyingBugCruiseHigh) * speedFactor;
    // The tested line is 10 units longer than the flight: 40 units per second for 2.5 seconds is
    // 100, so 110 must be free.
    const vec3 target = position + direction * 10.0f + direction * (speed * duration);
    if (level && target.y < level->GetWaterLevel()) continue;
    if (Blocked(position, target)) continue;
    m_SpeedChange = speed - m_Speed;
    m_Desired = direction;
    m_ActionTimer = duration;
    found = true;
  }
  if (!found) {
    // Nowhere to go: it hovers a moment.
    m_Speed = 0.0f;
    m_SpeedChange = 0.0f;
    m_SpeedChangeTime = 0.0f;
    m_Desired = m_Current;
    m_ActionTimer = Draw(1.0f, 2.0f);
    return;
  }
  m_BlendTime = 1.0f;
  m_SpeedChangeTime = 1.0f;
  // A free flight has no landing at its end; the action timer ends it instead.
  m_DistanceLeft = FLT_MAX;
  if (marked) {
    // From a perch there is no old course to turn from, so the new heading holds at once and the
    // speed comes up in a fifth of a second.
    m_Current = m_Desired;
    m_SpeedChangeTime = 0.2f;
    m_BlendTime = 0.1f;
  }
}

bool FlyingBug::TryLand() {
  if (m_Mode == kPerched || m_Mode == kOnWeapon) return false;
  if (Draw(0.0f, 1.0f) < 0.7f && TryLandOnWeapon()) return true;
  ILevel* level = GetLevel();
  if (!level) return false;
  const vec3 position = GetWorldPosition();
  bool found = false;
  vec3 landing;
  for (int i = 0; i < 5 && !found; ++i) {
    vec3 d(Draw(-1.0f, 1.0f), Draw(-1.0f, 0.0f), Draw(-1.0f, 1.0f));
    FlyingBugNormalize(d);
    vec3 hit = position + d * 500.0f;
    // The second test runs the full 500 units to end, so a control object behind the surface rules
    // it out as well.
    const vec3 end = hit;
    SCollision record;
    if (!level->Raytrace(kFlyingBugSurfaceKind, &record, position, hit, kFlyingBugTraces, this, 0, 0)) continue;
    // Not on water, nor on anything that moves under it.
    if (record.water || level->Raytest(kFlyingBugSeatKind, position, end, kTraceControlObjects, this, 0, 0)) continue;
    // With a unit normal, 0.9 lets through slopes up to about 25 degrees.
    if (record.normal.y <= 0.9f) continue;
    landing = record.position + vec3(0.0f, 5.0f, 0.0f);
    found = true;
  }
  if (!found) return false;
  m_LandingPoint = landing;
  AimAt(landing);
  m_SpeedChange = 0.0f;
  m_SpeedChangeTime = 0.0f;
  m_Speed = kFlyingBugCruiseHigh;
  m_Mode = kFlying;
  // The timer must not run out on the way, or OnFrame would choose a new action before the bug is
  // down. The used-up distance ends this flight.
  m_ActionTimer = FLT_MAX;
  return true;
}

// True means there is a player, not that a hand holds anything: both pointers can still be null.
bool FlyingBug::PlayerWeapons(Weapon*& first, Weapon*& second) const {
  first = second = nullptr;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  IGSObject* player = module ? module->GetPlayer() : nullptr;
  if (!player) return false;
  if (const auto* armed = dynamic_cast<const PawnArmed*>(player)) {
    first = armed->GetHandWeapon(0);
    second = armed->GetHandWeapon(1);
  }
  return true;
}

Weapon* FlyingBug::GetPerchWeapon() const {
  return m_WeaponId ? dynamic_cast<Weapon*>(engine::ObjectManager().FindObjectByID(m_WeaponId)) : nullptr;
}

// The seat is 5 units along the barrel from its position and 2 above. The direction is an optional
// output.
bool FlyingBug::WeaponLandingPoint(Weapon* weapon, vec3& point, vec3* direction) {
  if (!weapon) return false;
  vec3 d = weapon->GetBarrelDirection();
  FlyingBugNormalize(d);
  point = weapon->GetBarrelPosition() + d * 5.0f + vec3(0.0f, 2.0f, 0.0f);
  if (direction) *direction = d;
  return true;
}

bool FlyingBug::TryLandOnWeapon() {
  auto* nature = dynamic_cast<Nature*>(engine::ObjectManager().FindObjectByID(m_OwnerId));
  if (nature && nature->IsAnyFlyingBugInState()) return false;
  Weapon *first, *second;
  if (!PlayerWeapons(first, second)) return false;
  Weapon* weapon = first && second ? (Draw(0.0f, 1.0f) < 0.5f ? first : second) : first ? first : second;
  vec3 point, direction;
  if (!WeaponLandingPoint(weapon, point, &direction)) return false;
  // A barrel pointing steeply up or down gives no seat.
  if (std::fabs(direction.y) > 0.5f) return false;
  const vec3 position = GetWorldPosition();
  if (point.y > position.y || (point - position).Length() > kWeaponReach || Blocked(position, point)) return false;
  m_Speed = kFlyingBugCruiseHigh;
  m_SpeedChange = 0.0f;
  m_SpeedChangeTime = 0.0f;
  m_Mode = kToWeapon;
  AimAt(point);
  m_LandingPoint = point;
  m_WeaponId = weapon->GetID();
  m_ActionTimer = 0.5f;
  return true;
}

// Compares where the seat is now with where it was at the last check. The tolerance scales
// kPerchSlip: 0.5 allows 7.5 units between two aims. If the weapon has left the player's hands
// this starts a new action itself, so after false a caller has to look at m_Mode before it acts.
bool FlyingBug::WeaponStillThere(float tolerance) {
  Weapon *first, *second;
  if (!PlayerWeapons(first, second)) return false;
  Weapon* weapon = GetPerchWeapon();
  if (!weapon || (weapon != first && weapon != second)) {
    ChooseAction();
    return false;
  }
  vec3 point;
  if (!WeaponLandingPoint(weapon, point, nullptr)) return false;
  return (point - m_LandingPoint).Length() <= kPerchSlip * tolerance;
}

void FlyingBug::FlyToWeapon() {
  m_ActionTimer -= GetTimeDelta();
  if (m_ActionTimer > 0.0f) return;
  vec3 point;
  if (WeaponStillThere(0.5f) && WeaponLandingPoint(GetPerchWeapon(), point, nullptr) &&
      !Blocked(GetWorldPosition(), point)) {
    m_LandingPoint = point;
    AimAt(point);
    m_ActionTimer = 0.5f;
    return;
  }
  // WeaponStillThere may have chosen a new action already.
  if (m_Mode == kToWeapon) TakeOff(2, 1.5f, 0.3f);
}

void FlyingBug::SitOnWeapon() {
  m_ActionTimer -= GetTimeDelta();
  if (m_ActionTimer <= 0.0f) {
    TakeOff(1, 1.0f, 1.0f);
    return;
  }
  vec3 point;
  // With dt as the tolerance the limit is a speed: 15 units per second, or 0.5 units in a frame of
  // 1/30 second. A slower barrel carries the bug along.
  if (WeaponStillThere(GetTimeDelta()) && WeaponLandingPoint(GetPerchWeapon(), point, nullptr)) {
    m_LandingPoint = point;
    SetWorldPosition(point);
  } else if (m_Mode == kOnWeapon) {
    // Shaken off: a fast, short flight.
    TakeOff(4, 3.0f, 0.3f);
  }
}

void FlyingBug::Move(float dt) {
  if (m_SpeedChangeTime > 0.0001f) {
    // Dividing by the time left gives an even ramp. With a change of 20 over 1 second and dt 0.25,
    // k is 0.25 and adds 5; then 15 are left over 0.75, k is a third and adds 5 again.
    const float k = std::min(dt / m_SpeedChangeTime, 1.0f);
    m_Speed += m_SpeedChange * k;
    m_SpeedChange -= m_SpeedChange * k;
    m_SpeedChangeTime -= dt;
  }
  if (m_BlendTime > 0.0f) {
    const float k = std::min(dt / m_BlendTime, 1.0f);
    m_Current = m_Current * (1.0f - k) + m_Desired * k;
    m_BlendTime -= dt;
  }
  // The mesh is turned against the course. On a straight vertical course the levelled vector has
  // almost no length, and the old facing stays.
  const vec3 facing = FlyingBugLevel(m_Current * -1.0f);
  if (facing.Length() > 0.5f) SetWorldDir(facing);
  if (m_DistanceLeft > 0.0f) {
    float step = m_Speed * dt;
    bool land = false;
    if (m_DistanceLeft <= step) {
      step = m_DistanceLeft;
      m_DistanceLeft = 0.0f;
      land = true;
    } else {
      // For a free flight this changes nothing: a step is far too small to alter FLT_MAX in float
      // arithmetic, so the exact comparison below keeps working.
      m_DistanceLeft -= step;
    }
    const vec3 from = GetWorldPosition();
    vec3 to = from + m_Current * step;
    // A take-off checks the straight line along its new direction, but the
    // turn onto it still carries the butterfly along the old one: heading
    // down, that dips it through the ground or under the water. A free
    // flight therefore checks each step; a bent step ends the turn at once,
    // and when even the checked line is shut the butterfly stops and
    // chooses again. Landing flights fly straight at a checked point.
    if (m_DistanceLeft == FLT_MAX && step > 0.0f && !StepClear(from, to)) {
      m_Current = m_Desired;
      m_BlendTime = 0.0f;
      to = from + m_Current * step;
      if (!StepClear(from, to)) {
        m_Speed = 0.0f;
        m_SpeedChange = 0.0f;
        m_SpeedChangeTime = 0.0f;
        m_ActionTimer = -1.0f;
        return;
      }
    }
    SetWorldPosition(to);
    if (land) Land();
  }
}

void FlyingBug::OnFrame() {
  const float dt = GetTimeDelta();
  if (dt == 0.0f || !m_Active) return;
  if (m_Mode == kToWeapon) {
    FlyToWeapon();
  } else if (m_Mode == kOnWeapon) {
    SitOnWeapon();
  } else if (m_ActionTimer < 0.0f) {
    ChooseAction();
  } else {
    m_ActionTimer -= dt;
  }
  Move(dt);
  if (IsTooFar()) Vanish();
}

// The order here is the format: Load reads the same values in the same sequence. The owner's id is
// left out, since PostLoad finds the nature again.
void FlyingBug::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Destroyable::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(m_Active);
  out->WriteInt(m_Mode);
  out->WriteVec3(m_Home);
  out->WriteVec3(m_Desired);
  out->WriteVec3(m_Current);
  out->WriteFloat(m_BlendTime);
  out->WriteFloat(m_SpeedChange);
  out->WriteFloat(m_SpeedChangeTime);
  out->WriteFloat(m_Speed);
  out->WriteFloat(m_DistanceLeft);
  out->WriteFloat(m_ActionTimer);
  out->WriteVec3(m_LandingPoint);
  out->WriteInt(m_WeaponId);
  out->WriteInt64(static_cast<int64_t>(m_Random.GetState()));
}

void FlyingBug::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Destroyable::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  // Everything is read into locals and assigned after the check, so a short chunk does not leave
  // these fields half loaded. The mode is checked because DescribeState uses it as an index.
  const bool active = in->ReadBool();
  const int mode = in->ReadInt();
  const vec3 home = in->ReadVec3();
  const vec3 desired = in->ReadVec3();
  const vec3 current = in->ReadVec3();
  const float blend = in->ReadFloat(), change = in->ReadFloat(), changeTime = in->ReadFloat();
  const float speed = in->ReadFloat(), left = in->ReadFloat(), timer = in->ReadFloat();
  const vec3 landing = in->ReadVec3();
  const int weapon = in->ReadInt();
  const int64_t random = in->ReadInt64();
  if (in->Failed() || mode < kFlying || mode > kOnWeapon) return;
  m_Active = active;
  m_Mode = mode;
  m_Home = home;
  m_Desired = desired;
  m_Current = current;
  m_BlendTime = blend;
  m_SpeedChange = change;
  m_SpeedChangeTime = changeTime;
  m_Speed = speed;
  m_DistanceLeft = left;
  m_ActionTimer = timer;
  m_LandingPoint = landing;
  m_WeaponId = weapon;
  m_Random = RandomStream(static_cast<uint64_t>(random));
}

void FlyingBug::PostLoad() {
  Destroyable::PostLoad();
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* nature = module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr;
  m_OwnerId = nature ? nature->GetID() : 0;
  if (nature) nature->AddFlyingBug(this);
  if (m_Active) {
    RegisterFrameHandler(kFlyingBugFrameMask);
    PlayAnim(m_Mode == kPerched || m_Mode == kOnWeapon ? "Butterfly_Sit" : "fly", "butterfly", true, 0.0f);
    SetAnimSpeedFast(m_Mode == kPerched || m_Mode == kOnWeapon ? kFlyingBugSitSpeed : kFlyingBugFlapSpeed);
  }
}

void FlyingBug::DescribeState(std::string& out) {
  static const char* const kModes[] = {"flying", "perched", "to-weapon", "on-weapon"};
  char text[256];
  const vec3 p = GetWorldPosition();
  if (!m_Active) {
    std::snprintf(text, sizeof text, "butterfly=free");
  } else if (m_Mode == kPerched || m_Mode == kOnWeapon) {
    std::snprintf(text, sizeof text, "butterfly=%s perch=(%.0f,%.0f,%.0f)%s home=(%.0f,%.0f,%.0f)", kModes[m_Mode], p.x,
                  p.y, p.z, m_WeaponId ? " on=weapon" : "", m_Home.x, m_Home.y, m_Home.z);
  } else {
    std::snprintf(text, sizeof text, "butterfly=%s at=(%.0f,%.0f,%.0f) speed=%.0f home=(%.0f,%.0f,%.0f)",
                  kModes[m_Mode], p.x, p.y, p.z, m_Speed, m_Home.x, m_Home.y, m_Home.z);
  }
  out += text;
}
