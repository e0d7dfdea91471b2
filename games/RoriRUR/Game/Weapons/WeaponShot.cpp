/*
 * Traces a weapon's shot through the level, segment by segment, and works out what each surface
 * does to it. TraceShot casts each segment with TraceSegment, picks the response and hands an
 * SShotState to ContinueShot, which stops the shot or gives it a new start, end and velocity. A
 * penetrating shot finds its way out through FindShotExit, which walks the surfaces both ways and
 * lets PickShotExit match entries with exits. The weapon is told of the segments as they are
 * flown, and the bullet record keeps the state so that a later call can go on from there.
 */
#include "games/RoriRUR/Game/Weapons/WeaponShot.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"

namespace {

// Surfaces closer than this to a test's start end the exit search's walk.
constexpr float kShotExitStep = 0.1f;
constexpr float kShotAdvance = 0.1f;
constexpr float kShotMinLength = 0.00001f;
constexpr uint32_t kShotTraceFlags = kTraceControlObjects | kTraceStatic;
// The engine's mask of every trace kind, and the further value the shots pass.
constexpr uint8_t kShotTraceKind = 255;
constexpr int kShotTraceWord = 9;
constexpr int kShotConflictSidePlayer = 1;

bool ShotSinglePlayer() { return !g_pGame || !g_pGame->IsNetGame(); }

vec3 ShotUnit(const vec3& v) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : vec3();
}

// One walk of the exit search: surfaces from `from` towards `to`, each test
// starting a step past the last hit, so every test makes headway and the
// walk ends at the far end or at the bound on surfaces. Only surfaces where the walk enters a
// body count: one where it leaves a body it started in is found by the walk
// the other way.
void WalkShotSurfaces(ILevel* level, const vec3& from, const vec3& to, const vec3& reference, bool entering,
                      std::vector<SShotExitRecord>& records, bool& overflow) {
  const vec3 direction = ShotUnit(to - from);
  const float length = (to - from).Length();
  // Starts a step before the first point, so that a surface lying exactly on it is found.
  vec3 start = from - direction * kShotExitStep;
  const vec3 stop = to + direction * kShotExitStep;
  for (int guard = 0; guard <= kShotMaxExitRecords * 2; ++guard) {
    vec3 end = stop;
    SCollision hit;
    if (!level->Raytrace(kShotTraceKind, &hit, start, end, kShotTraceFlags, nullptr, kShotTraceWord, 0)) return;
    if (!hit.leaving) {
      records.push_back(SShotExitRecord{Dot(hit.position - reference, hit.position - reference), entering, hit.position, hit.normal});
      if (static_cast<int>(records.size()) > kShotMaxExitRecords) {
        overflow = true;
        return;
      }
    }
    start = hit.position + direction * kShotExitStep;
    if ((start - from).Length() > length + kShotExitStep) return;
  }
}

}  // namespace

// Goes through the surfaces outward from the entry, counting how many bodies the shot is inside,
// and takes the surface where the count falls to zero. With entries at squared distances 0 and 1
// and exits at 4 and 9, the depth runs 1, 2, 1, 0 and the exit at 9 is chosen, so overlapping
// bodies count as one.
bool PickShotExit(std::vector<SShotExitRecord> records, vec3& point, vec3& normal) {
  if (records.size() < 2 || static_cast<int>(records.size()) > kShotMaxExitRecords) return false;
  std::stable_sort(records.begin(), records.end(),
                   [](const SShotExitRecord& a, const SShotExitRecord& b) { return a.key < b.key; });
  // The nearest record counts as the entry whatever its flag says, which lets the record
  // FindShotExit adds for the entry point work.
  int depth = 1;
  for (size_t i = 1; i < records.size(); ++i) {
    depth += records[i].entering ? 1 : -1;
    if (depth <= 0) {
      point = records[i].point;
      normal = records[i].normal;
      return true;
    }
  }
  return false;
}

bool FindShotExit(ILevel* level, const vec3& farPoint, const vec3& entry, vec3& point, vec3& normal) {
  if (!level) return false;
  std::vector<SShotExitRecord> records;
  bool overflow = false;
  WalkShotSurfaces(level, entry, farPoint, entry, true, records, overflow);
  if (overflow) return false;
  // Without an entering surface the entry point itself stands for one.
  if (records.empty()) records.push_back(SShotExitRecord{0.0f, false, entry, vec3()});
  // Walked backwards, a body's far side is a surface being entered, so this pass finds the exits.
  // Both passes measure from the entry, so their keys sort together.
  WalkShotSurfaces(level, farPoint, entry, entry, false, records, overflow);
  if (overflow) return false;
  return PickShotExit(std::move(records), point, normal);
}

bool ContinueShot(SShotState& state, const vec3& hit, const vec3& normal, int response, float factor,
                  float minRatio, uint32_t surfaceFlags, const ShotExitSearch& findExit, SShotExit* exitPoint) {
  state.remaining -= (hit - state.start).Length();
  state.start = hit;
  // The floor is measured against the start speed, not the current one: start speed 200 and ratio
  // 0.1 give 20 however slow the shot already is.
  const float floor = minRatio * state.speed;
  const auto stop = [&state, &hit]() {
    state.remaining = 0.0f;
    state.end = hit;
    return true;
  };
  // A pass-through surface skips the response and goes on to the advance below, with speed and
  // direction unchanged.
  if ((surfaceFlags & kShotSurfacePassThrough) == 0) {
    switch (response) {
      case kShotStop:
        return stop();
      case kShotPenetrate: {
        if (surfaceFlags & kShotSurfaceStops) return stop();
        if (surfaceFlags & kShotSurfaceThin) break;
        const float speed = state.velocity.Length();
        // The logarithms below need a positive speed and floor and a factor between 0 and 1; a
        // factor of 1 would never slow the shot, so no depth could be given.
        if (!(speed > 0.0f) || !(factor > 0.0f) || factor >= 1.0f || !(floor > 0.0f)) return stop();
        // The depth at which speed * factor^depth falls to the floor: speed 100, floor 25 and
        // factor 0.5 give 2 units. A speed already below the floor gives a negative depth and
        // stops the shot.
        const float thickness = std::log(floor / speed) / std::log(factor);
        if (!(thickness >= 0.0f)) return stop();
        vec3 exit, exitNormal;
        if (!findExit || !findExit(hit + state.direction * thickness, hit, exit, exitNormal)) return stop();
        if (exitPoint) *exitPoint = SShotExit{true, exit};
        const float k = (hit - exit).Length();
        const float scale = std::pow(factor, k);
        state.velocity = state.velocity * scale;
        state.second = state.second * scale;
        state.start = state.start + state.direction * k;
        // With factor 0.5 and 1 unit of body, 10 units of flight become 10 * 0.5 - 1 = 4. A result
        // of zero or less ends the flight below, without a stop.
        state.remaining = state.remaining * scale - k;
        break;
      }
      case kShotRicochet: {
        state.velocity = state.velocity * factor;
        state.second = state.second * factor;
        if (Dot(state.velocity, state.velocity) < floor * floor) return stop();
        // Mirrors the velocity on the surface: (3, -4, 0) against the normal (0, 1, 0) becomes (3,
        // 4, 0). This holds for a normal of length 1.
        state.velocity = state.velocity - normal * (2.0f * Dot(state.velocity, normal));
        state.second = state.second - normal * (2.0f * Dot(state.second, normal));
        state.direction = ShotUnit(state.velocity);
        state.remaining *= factor;
        break;
      }
      case kShotSlowDown:
        state.velocity = state.velocity * factor;
        state.second = state.second * factor;
        state.remaining *= factor;
        if (Dot(state.velocity, state.velocity) < floor * floor) return stop();
        break;
      default:
        break;
    }
  }
  if (state.remaining > kShotAdvance) {
    // Starts the next segment a little beyond the surface, so that it does not hit the same
    // surface again.
    state.start = state.start + state.direction * kShotAdvance;
    state.remaining -= kShotAdvance;
    state.end = state.start + state.direction * state.remaining;
  } else {
    // Too little flight is left to go on; the negative value ends TraceShot's loop without calling
    // the shot stopped.
    state.remaining = -1.0f;
  }
  return false;
}

bool TraceSegment(SShotHit& hit, const vec3& from, const vec3& to, IGSObject* shooter, Weapon* weapon) {
  auto* shooterControl = dynamic_cast<IControlObject*>(shooter);
  ILevel* level = weapon ? weapon->GetLevel() : nullptr;
  if (!level) return false;
  // The shooter and the weapon are taken out of collision for the cast, so a ray starting inside
  // them does not hit them. Each flag is put back only where it was set, and before the result is
  // looked at.
  const bool shooterFlag = shooterControl && shooterControl->IsFlagSet(kControlFlagCollision);
  const bool weaponFlag = weapon->IsFlagSet(kControlFlagCollision);
  if (shooterFlag) shooterControl->ClearFlag(kControlFlagCollision);
  if (weaponFlag) weapon->ClearFlag(kControlFlagCollision);
  vec3 end = to;
  hit = SShotHit{};
  const bool found = level->Raytrace(kShotTraceKind, &hit, from, end, kShotTraceFlags, nullptr, kShotTraceWord, 0);
  if (shooterFlag) shooterControl->SetFlag(kControlFlagCollision);
  if (weaponFlag) weapon->SetFlag(kControlFlagCollision);
  if (!found) return false;
  hit.hitType = hit.material < 0 ? 0 : hit.material;
  if (!hit.object && hit.simpleObjectId != 0) hit.surfaceFlags = level->GetSimpleObjectFlags(hit.simpleObjectId);
  return true;
}

namespace {

// The friendly-fire guard of the player's own shots.
bool ShotSparesAlly(IGSObject* shooter, Weapon* weapon, IControlObject* object) {
  if (!ShotSinglePlayer() || !object) return false;
  auto* module = dynamic_cast<BrimelModule*>(weapon->GetLevel());
  if (!module || !shooter || module->GetPlayer() != shooter) return false;
  const auto* logic = dynamic_cast<const WpnLogic*>(weapon->GetLogicComponent());
  if (logic && logic->m_bCanFireAlly) return false;
  const auto* actor = dynamic_cast<const BrimelActor*>(object);
  return actor && actor->GetConflictSide() == kShotConflictSidePlayer;
}

}  // namespace

bool TraceShot(const vec3& start, const vec3& end, IGSObject* shooter, IWeaponController* controller, Weapon* weapon,
               WpnParam* attack, SBulletRecord* bullet, bool applyDamage, bool noEffects, bool report) {
  (void)controller;
  if (!shooter || !weapon) return false;
  const vec3 span = end - start;
  const float length = span.Length();
  if (!(length > kShotMinLength)) return false;
  SShotState state;
  state.start = start;
  state.end = end;
  state.direction = span * (1.0f / length);
  state.remaining = length;
  const auto* fire = dynamic_cast<const WpnAttackFire*>(attack);
  const float attackSpeed = fire ? fire->m_fSpeed : 0.0f;
  // A bullet traced before goes on with the velocity it had left and its first start speed, so
  // losses add up over calls; the direction still comes from the given points.
  if (bullet && bullet->traced) {
    state.velocity = bullet->velocity;
    state.second = bullet->second;
    state.speed = bullet->startSpeed;
  } else {
    state.velocity = state.direction * attackSpeed;
    state.second = vec3();
    state.speed = attackSpeed;
    if (bullet) bullet->flown = 0.0f;
  }
  const bool single = ShotSinglePlayer();
  auto* shooterPawn = dynamic_cast<Pawn*>(shooter);
  ILevel* level = weapon->GetLevel();
  const ShotExitSearch findExit = [level](const vec3& farPoint, const vec3& entry, vec3& point, vec3& normal) {
    return FindShotExit(level, farPoint, entry, point, normal);
  };
  bool stopped = false;
  // Bounds a shot that would go on bouncing; running out of segments does not count as stopped.
  for (int segment = 0; segment < kShotMaxSegments; ++segment) {
    if (report) weapon->ReportShot(state.start, state.end);
    SShotHit hit;
    const vec3 from = state.start;
    if (!TraceSegment(hit, state.start, state.end, shooter, weapon)) {
      weapon->OnShotSegment(nullptr, -1, from, state.end, attack, applyDamage, noEffects);
      break;
    }
    IControlObject* object = hit.object;
    int response = -1;
    if (!object && hit.hitType == kShotHitFlesh) {
      stopped = true;
      weapon->OnShotSegment(&hit, kShotStop, from, hit.position, attack, applyDamage, noEffects);
      break;
    }
    const auto* item = dynamic_cast<const InvObject*>(object);
    // Goods for sale and spared allies swallow the shot: it ends here without OnShotSegment, so
    // the weapon is told of no hit and the bullet's hit fields stay untouched.
    if ((item && item->m_ForSale) || ShotSparesAlly(shooter, weapon, object)) {
      stopped = true;
      break;
    }
    if (auto* pawn = dynamic_cast<Pawn*>(object)) {
      // Every hit on a body is a hit on flesh that keeps the shot.
      (void)pawn;
      hit.hitType = kShotHitFlesh;
      response = kShotStop;
      // In single player a ricochet that comes back to its own shooter ends without a hit.
      if (single && bullet && bullet->ricocheted && object == static_cast<IControlObject*>(shooterPawn)) {
        stopped = true;
        break;
      }
    }
    if (single && object) {
      // The glass comes with the props; without the class no hit is on glass.
      const auto* glass = dynamic_cast<const IGSObject*>(object);
      if (glass && glass->GetRTTI() && glass->GetRTTI()->FromClass("BreakableGlass")) {
        hit.hitType = kShotHitGlass;
        hit.surfaceFlags |= kShotSurfaceGlass;
      }
    }
    if (response < 0) response = Weapon::GetMaterialResponse(hit.hitType, attack);
    if (bullet) {
      if (response == kShotRicochet) {
        bullet->ricocheted = true;
        bullet->straightHits = 0;
      } else {
        ++bullet->straightHits;
      }
      bullet->lastHitType = hit.hitType;
      bullet->lastResponse = response;
      bullet->hasHit = true;
      // Added before ContinueShot moves state.start, or the length flown to this hit would be
      // lost.
      bullet->flown += (hit.position - state.start).Length();
    }
    SShotExit exit;
    const bool endOfShot = ContinueShot(state, hit.position, hit.normal, response,
                                        Weapon::GetMaterialFactor(hit.hitType, attack), Weapon::GetMinSpeed(attack),
                                        hit.surfaceFlags, findExit, &exit);
    // The way out of a body shows as a hit facing back along the shot.
    if (!noEffects && exit.found) {
      const vec3 back = ShotUnit(state.velocity) * -1.0f;
      weapon->OnHitEffects(hit.hitType, exit.point, back, back * -1.0f, nullptr, -1, hit.surfaceFlags, nullptr, 0);
    }
    weapon->OnShotSegment(&hit, response, from, hit.position, attack, applyDamage, noEffects);
    if (endOfShot) {
      stopped = true;
      break;
    }
    if (!(state.remaining > 0.0f)) break;
  }
  if (bullet) {
    // Written back however the loop ended, so that the next call with this bullet resumes with its
    // remaining velocity.
    bullet->position = state.start;
    bullet->end = state.end;
    bullet->velocity = state.velocity;
    bullet->second = state.second;
    bullet->startSpeed = state.speed;
    bullet->speed = state.velocity.Length();
    bullet->traced = true;
  }
  if (!stopped) weapon->OnShotHit(state.start);
  return stopped;
}
