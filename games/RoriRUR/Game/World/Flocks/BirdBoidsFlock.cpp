/*
 * Sets up flocks of birds that roam high above the terrain around the player, with vultures as a
 * variant of the same behaviour. While the flock is present a repeating call checks for birds that
 * can be hidden. Unless the flock is local, spawn points lie near the player until the arrival
 * time has passed and at a far corner of the terrain afterwards, and the flight band is raised
 * above tall objects. Without a level or player the spawn logic falls back to the base class.
 */
#include <algorithm>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Flocks/Boids.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<BirdBoidsFlock> BirdBoidsFlock::s_RTTI("BirdBoidsFlock", BirdBoidsFlock::kClassId, nullptr,
                                                       &BoidsFlock::s_RTTI);
CRTTIGameScript<VultureBirdBoidsFlock> VultureBirdBoidsFlock::s_RTTI("VultureBirdBoidsFlock",
                                                                     VultureBirdBoidsFlock::kClassId, nullptr,
                                                                     &BirdBoidsFlock::s_RTTI);

const CRTTIVoidMethod g_BirdBoidsFlockCheckDespawnMethod(&BirdBoidsFlock::s_RTTI, "CheckDespawn",
                                                         &ScriptMethod<BirdBoidsFlock, &BirdBoidsFlock::CheckDespawnNow>);

namespace {

// Serves both as the sideways spread of spawn points around the player and as the height above the
// terrain's top for birds on their way out.
constexpr float kRoamingReach = 5000.0f;
constexpr float kRoamingHeightMin = 2000.0f, kRoamingHeightMax = 5000.0f;
constexpr float kFlightBandLow = 1000.0f, kFlightBandHigh = 2000.0f;
constexpr float kRoamingGroupRadius = 5000.0f;

}  // namespace

BirdBoidsFlock::BirdBoidsFlock() {
  m_Population = 5;
  m_BoidClassName = "BirdBoid";
  m_BoidMeshName = "Eagle.msh";
  m_VisionRange = 1000.0f;
  m_MinSeparation = 700.0f;
  m_MaxSpeed = 750.0f;
  m_SpawnRangeMin = 10000.0f;
  m_SpawnRangeMax = 12000.0f;
  // A squared distance: 2500 * 2500, so comparing it needs no root.
  m_MaxNoiseDist2 = 6250000.0f;
  m_GoalTimeMin = 5.0f;
  m_GoalTimeMax = 10.0f;
  m_RawWeights[3] = 1.5f;
  m_LookAhead = 500.0f;
  m_NoiseBoost = 0.7f;
  m_MaxTurnAngle = 2.0f;
  m_GoalReached2 = 500.0f;
  m_LeaderFactorMin = m_FollowerFactorMin = 0.9f;
  m_LeaderFactorMax = m_FollowerFactorMax = 1.2f;
}

// The bird constructor has already run, so only what differs is set here. Population, ranges and
// speeds stay those of the bird flock.
VultureBirdBoidsFlock::VultureBirdBoidsFlock() {
  m_BoidClassName = "VultureBirdBoid";
  m_BoidMeshName = "Vulture.msh";
  m_LookAhead = 150.0f;
  m_NoiseBoost = 1.2f;
}

// Starts the check after two seconds and repeats it every two. Disappear has to stop it again.
void BirdBoidsFlock::Appear(IGSObject* reference) {
  BoidsFlock::Appear(reference);
  CallMethodEvery(&g_BirdBoidsFlockCheckDespawnMethod, 2.0f, 2.0f);
}

void BirdBoidsFlock::Disappear(IGSObject* reference) {
  BoidsFlock::Disappear(reference);
  DisableCallMethod(&g_BirdBoidsFlockCheckDespawnMethod);
}

// Hides each bird that can go, judged from the player's position and view direction, and tells
// whether all of them could. Outside a single-player module or without a player it hides nothing
// and returns false. An empty flock returns true.
bool BirdBoidsFlock::CheckDespawn() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (!module || !module->IsSinglePlayerModule()) return false;
  const auto* player = dynamic_cast<const IControlObject*>(module->GetPlayer());
  if (!player) return false;
  const vec3 position = player->GetWorldPosition();
  const vec3 forward = player->GetForwardVector();
  bool all = true;
  // Works on a copy, so the loop stays valid even if hiding a bird changes m_Boids.
  const std::vector<IBoid*> boids = m_Boids;
  for (IBoid* boid : boids) {
    if (boid->CanDespawn(position, forward)) {
      boid->Hide();
    } else {
      all = false;
    }
  }
  return all;
}

vec3 BirdBoidsFlock::GetSpawnPosition() {
  ILevel* level = GetLevel();
  if (m_Local || !level) return BoidsFlock::GetSpawnPosition();
  auto* module = dynamic_cast<BrimelModule*>(level);
  const auto* player = dynamic_cast<const IControlObject*>(module ? module->GetPlayer() : nullptr);
  if (!player) return BoidsFlock::GetSpawnPosition();
  const vec3 p = player->GetWorldPosition();
  const vec3 origin = level->GetTerrainOrigin();
  const vec3 size = level->GetTerrainSize();
  if (Now() < m_ArrivalTime) {
    auto draw = [&](float centre, float low, float high) {
      float v = centre + Draw(-kRoamingReach, kRoamingReach);
      // A point outside the world is drawn again over the whole range instead of being clamped,
      // which would pile birds up along the border. With a range starting at 0, a player at 1000
      // and an offset of -3000 give -2000, which is drawn anew.
      if (v < low || v > high) v = Draw(low, high);
      return v;
    };
    const float x = draw(p.x, m_WorldMin.x, m_WorldMax.x);
    const float z = draw(p.z, m_WorldMin.z, m_WorldMax.z);
    m_LastSpawnPoint = vec3(x, level->TerrainHeight(x, z) + Draw(kRoamingHeightMin, kRoamingHeightMax), z);
    return m_LastSpawnPoint;
  }
  // Gone by: away to the terrain's corner farthest from the player.
  const float x = (p.x - origin.x) < size.x * 0.5f ? origin.x + size.x : origin.x;
  // With the origin at 0 and a size of 10000, a player at 3000 sends the birds to 10000, and one
  // at 5000 or beyond sends them to 0.
  const float z = (p.z - origin.z) < size.z * 0.5f ? origin.z + size.z : origin.z;
  m_LastSpawnPoint = vec3(x, origin.y + size.y + kRoamingReach, z);
  return m_LastSpawnPoint;
}

void BirdBoidsFlock::PrepareFlightBand() {
  // Must be cleared first, because UpdatePopulation leaves the bounds alone for a local flock.
  m_Local = false;
  UpdatePopulation();
}

float BirdBoidsFlock::GetFlightHeight() const { return 0.5f * (m_WorldMin.y + m_WorldMax.y); }

// Lays the flight band 1000 to 2000 above the terrain's top and lifts it over objects found
// inside. With the top at 800 the band is 1800 to 2800. An object at height 2500 moves it to 3500
// to 5500, and a later one at 3000 changes nothing, being below the new floor.
void BirdBoidsFlock::UpdatePopulation() {
  BoidsFlock::UpdatePopulation();
  if (m_Local) return;
  ILevel* level = GetLevel();
  if (!level) return;
  const vec3 origin = level->GetTerrainOrigin();
  const vec3 size = level->GetTerrainSize();
  const float top = origin.y + size.y;
  vec3 low(m_WorldMin.x, top + kFlightBandLow, m_WorldMin.z);
  vec3 high(size.x, top + kFlightBandHigh, size.z);
  // The search runs once, with the band as first laid out. Lifting the band inside the loop does
  // not look for objects higher up.
  for (IGSObject* object : level->FindObjectsInExtents(&ControlObject::s_RTTI, low, high)) {
    const auto* placed = dynamic_cast<const IControlObject*>(object);
    // Birds and the flock itself are passed over, or the flock would keep pushing its own band
    // upwards.
    if (!placed || dynamic_cast<const IBoid*>(object) || object == this) continue;
    const float objectTop = placed->GetWorldPosition().y;
    if (objectTop > low.y) {
      low.y = objectTop + kFlightBandLow;
      high.y = objectTop + 3000.0f;
    }
  }
  SetBounds(low, high);
  SetGroupRadius(kRoamingGroupRadius);
}

// Speeds a bird up after a noise and lets the boost fade as s goes from 0 to 1. With a boost of
// 0.7 a leader flies at 0.9 * 1.7 = 1.53 when s is 0 and at 0.9 when s is 1. Followers draw their
// base anew on each call, which keeps them from moving in lockstep.
void BirdBoidsFlock::UpdateSpeedFactor(IBoid* boid) {
  if (!boid->IsActive()) return;
  const float s = LinearStep(m_NoiseRampMin, m_NoiseRampMax, Now() - boid->GetLastNoiseTime());
  const float base = boid->IsLeader() ? 0.9f : Draw(m_FollowerFactorMin, m_FollowerFactorMax);
  boid->SetSpeedFactor(base * ((1.0f - s) * m_NoiseBoost + 1.0f));
}
