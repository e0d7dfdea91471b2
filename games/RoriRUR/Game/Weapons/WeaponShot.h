#pragma once
// A firearm's shot is not a flying bullet but a trace through the world,
// segment by segment: it enters a surface, passes through thin ones, bores
// through thick ones as far as its speed carries it, bounces off hard ones
// and stops in flesh. Each segment's hit goes to the weapon's hooks, which
// apply the damage and the effects.

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/physics/collision_world.h"

class IControlObject;
class IGSObject;
class ILevel;
class IWeaponController;
class Weapon;
class WpnParam;

// Hit types the trace gives a meaning of its own.
inline constexpr int kShotHitFlesh = 9;
inline constexpr int kShotHitGlass = 14;
inline constexpr int kShotHitSpecialElement = 16;
// Surface flags: passed by every shot, thin and passed, stopping every shot,
// and the mark of a breakable glass hit.
inline constexpr uint32_t kShotSurfacePassThrough = 0x88;
inline constexpr uint32_t kShotSurfaceThin = 0x40;
inline constexpr uint32_t kShotSurfaceStops = 0x400;
inline constexpr uint32_t kShotSurfaceGlass = 0x4;

// Responses of the attack's material table.
enum EShotResponse : int {
  kShotRicochet = 0,
  kShotPenetrate = 1,
  kShotStop = 2,
  kShotSlowDown = 3,
};

// One line test's hit, with what the trace adds to it.
struct SShotHit : SCollision {
  int hitType = 0;
  uint32_t surfaceFlags = 0;
};

// A projectile that goes on between frames keeps its state here.
struct SBulletRecord {
  static constexpr int kMaxNatureHits = 6;
  static constexpr int kMaxSplashes = 1;

  vec3 position;
  vec3 end;
  vec3 velocity;
  vec3 second;
  float flown = 0.0f;
  int lastHitType = -1;
  int lastResponse = -1;
  bool hasHit = false;
  bool ricocheted = false;
  bool traced = false;
  int natureHits = 0;
  int splashes = 0;
  int straightHits = 0;
  float speed = 0.0f;
  float startSpeed = 0.0f;
};

// The state a shot carries from segment to segment.
struct SShotState {
  vec3 start;
  vec3 end;
  vec3 direction;
  vec3 velocity;
  vec3 second;
  float remaining = 0.0f;
  float speed = 0.0f;
};

// One surface the exit search met: sorted by its squared distance from the
// entry point.
struct SShotExitRecord {
  float key = 0.0f;
  bool entering = false;
  vec3 point;
  vec3 normal;
};

// The search's bound on surfaces, and the most segments one shot traces
// (two surfaces facing each other would bounce it for ever).
inline constexpr int kShotMaxExitRecords = 20;
inline constexpr int kShotMaxSegments = 64;

// The exit among collected surfaces: sorted by key, walked from the second
// with a depth of 1, the first that brings the depth to 0. False without one
// (fewer than two records, or more than the bound).
bool PickShotExit(std::vector<SShotExitRecord> records, vec3& point, vec3& normal);

// Collects the surfaces between the entry point and the far point and picks
// the exit; false when the shot does not come out.
bool FindShotExit(ILevel* level, const vec3& farPoint, const vec3& entry, vec3& point, vec3& normal);

// Moves the shot on after a hit at `hit` (see the algorithm in WeaponShot.cpp);
// answers whether the shot stopped. The exit search is handed in, so the
// arithmetic stands apart from the level.
struct SShotExit {
  bool found = false;
  vec3 point;
};
using ShotExitSearch = std::function<bool(const vec3& farPoint, const vec3& entry, vec3& point, vec3& normal)>;
bool ContinueShot(SShotState& state, const vec3& hit, const vec3& normal, int response, float factor,
                  float minRatio, uint32_t surfaceFlags, const ShotExitSearch& findExit, SShotExit* exitPoint = nullptr);

// One line test of the shot, with the shooter's and the weapon's collision
// flag cleared for it; false on no hit.
bool TraceSegment(SShotHit& hit, const vec3& from, const vec3& to, IGSObject* shooter, Weapon* weapon);

// Traces one shot; answers whether it was stopped.
bool TraceShot(const vec3& start, const vec3& end, IGSObject* shooter, IWeaponController* controller, Weapon* weapon,
               WpnParam* attack, SBulletRecord* bullet, bool applyDamage, bool noEffects, bool report);
