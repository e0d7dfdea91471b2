// The nature's life round the player beside its trees: butterflies near the
// trees ahead, fish out of the water of fish flocks, bird flocks behind the
// player, every flock spawned and despawned round the player, and pollen and
// dust drifting ahead of the player with the grass and the open sky.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Ambience/FXProximityEmitter.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/World/Nature/FlyingBug.h"
#include "games/RoriRUR/Game/World/Nature/JumpingFish.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"
#include "games/RoriRUR/Game/World/TimeAndWeatherController.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"

const CRTTIVoidMethod g_NatureSpawnFlyingBugMethod(&Nature::s_RTTI, "SpawnFlyingBug",
                                                   &ScriptMethod<Nature, &Nature::SpawnFlyingBug>);
const CRTTIVoidMethod g_NatureSpawnJumpingFishMethod(&Nature::s_RTTI, "SpawnJumpingFish",
                                                     &ScriptMethod<Nature, &Nature::SpawnJumpingFish>);
const CRTTIVoidMethod g_NatureUpdateGroundFXesMethod(&Nature::s_RTTI, kNatureGroundEffectsMethod,
                                                     &ScriptMethod<Nature, &Nature::UpdateGroundFXes>);
const CRTTIVoidMethod g_NatureSpawnBirdsFlockMethod(&Nature::s_RTTI, "SpawnBirdsFlock",
                                                    &ScriptMethod<Nature, &Nature::SpawnBirdsFlock>);

namespace {

constexpr float kButterflyCycle = 5.0f;
// With a level view the search circle, as wide as it is far ahead, runs from the camera to 2000 in
// front of it.
constexpr float kButterflyAhead = 1000.0f;
constexpr float kButterflyRadius = 1000.0f;
constexpr float kFlockRetry = 2.0f;
// Measured from straight up, so 90 is a level view and the limit is 40 degrees below the horizon.
constexpr float kFlockPitchLimit = 130.0f;
constexpr float kFlockStartBehind = 5000.0f;
constexpr uint8_t kFishTraceKind = 23;
constexpr uint8_t kGroundTraceKind = 17;
constexpr uint8_t kObjectTraceKind = 2;
// Pollen hangs in dry air: a sky this far into its storm washes it out.
constexpr float kPollenWetWeather = 0.5f;

float GroundFloat(float low, float high) { return Nature::Random().FloatInRange(low, high); }

template <class T>
T* GroundCreature(int id) {
  return id ? dynamic_cast<T*>(engine::ObjectManager().FindObjectByID(id)) : nullptr;
}

// Gives the point of the box nearest to p, or p itself when it lies inside. Each low must not
// exceed its high, as std::clamp requires.
vec3 GroundClamp(const vec3& p, const vec3& low, const vec3& high) {
  return vec3(std::clamp(p.x, low.x, high.x), std::clamp(p.y, low.y, high.y), std::clamp(p.z, low.z, high.z));
}

void GroundNormalize(vec3& v) {
  // A vector of almost no length stays as it is, since dividing by its length would give no usable
  // direction.
  if (v.Length() > 0.000001f) v.Normalize();
}

float GroundSign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

vec3 GroundRotateY(const vec3& v, float degrees) {
  return g_pTools ? g_pTools->RotateVectorAroundAxis(v, degrees, vec3(0.0f, 1.0f, 0.0f)) : v;
}

// The shown fish flock nearest the camera, or none; with `withPoints` only
// one that has fish points to swim out to.
FishBoidsFlock* GroundNearestFishFlock(const std::vector<int>& ids, const vec3& camera, bool withPoints) {
  FishBoidsFlock* nearest = nullptr;
  float best = 0.0f;
  for (int id : ids) {
    auto* flock = GroundCreature<FishBoidsFlock>(id);
    if (!flock || !flock->IsShown() || (withPoints && flock->m_StartingFishpoints.empty())) continue;
    // Squared distances are enough to compare and save the square root. Of two flocks equally
    // near, the first in the list stays.
    const vec3 d = flock->GetWorldPosition() - camera;
    if (!nearest || Dot(d, d) < best) nearest = flock, best = Dot(d, d);
  }
  return nearest;
}

// Leaves position and forward untouched when it returns false, so callers must not read them then.
bool GroundPlayerFrame(const IGSObject* player, vec3& position, vec3& forward) {
  const auto* control = dynamic_cast<const IControlObject*>(player);
  if (!control) return false;
  position = control->GetWorldPosition();
  forward = control->GetForwardVector();
  return true;
}

}  // namespace

// ---- start ----

void Nature::StartCreatureCycles() {
  // Disabled before anything is scheduled, so that a second start does not double the cycles.
  DisableCallMethod(&g_NatureSpawnFlyingBugMethod);
  DisableCallMethod(&g_NatureSpawnJumpingFishMethod);
  DisableCallMethod(&g_NatureSpawnBirdsFlockMethod);
  DisableCallMethod(&g_NatureUpdateGroundFXesMethod);
  // The creatures' meshes are made ready with the level's, not at a first spawn.
  if (m_Butterflies) PrecacheMesh(FlyingBug::kMeshName);
  if (m_FishFlocks) JumpingFish::Precache();
  if (m_Butterflies) {
    // Only the first call is scheduled here, after a random delay; SpawnFlyingBug then schedules
    // its own next one, and the fish and bird cycles go on in the same way.
    CallMethodIn(&g_NatureSpawnFlyingBugMethod, GroundFloat(m_CreatureSpawnDelayMin, m_CreatureSpawnDelayMax));
  }
  if (m_FishFlocks) {
    CallMethodIn(&g_NatureSpawnJumpingFishMethod, GroundFloat(m_CreatureSpawnDelayMin, m_CreatureSpawnDelayMax));
  }
  if (!BirdFlockClassName().empty()) {
    CallMethodIn(&g_NatureSpawnBirdsFlockMethod, GroundFloat(m_BirdsFlockDelayMin, m_BirdsFlockDelayMax));
  }
  if (m_GrassPollenFX || m_GroundDustFX) {
    // The definitions must be loaded before the refresh runs, because an effect is created only
    // from a loaded emitter and particle pair. Unlike the creature cycles, the refresh repeats by
    // itself.
    LoadGroundFX();
    CallMethodEvery(&g_NatureUpdateGroundFXesMethod, kNatureGroundEffectsPeriod, kNatureGroundEffectsPeriod);
  }
}

// ---- butterflies ----

void Nature::SpawnFlyingBug() {
  // Scheduled before the checks, so the cycle goes on when the limit is reached or no tree is
  // found.
  CallMethodIn(&g_NatureSpawnFlyingBugMethod, kButterflyCycle);
  vec3 point;
  if (m_ActiveButterflies < m_NumActiveButterflies && FindButterflySpawnPoint(point)) StartFlyingBug(point);
}

bool Nature::FindButterflySpawnPoint(vec3& point) const {
  ISimpleObjects* objects = SimpleObjects();
  vec3 position, direction;
  if (!objects || !CameraView(position, direction) || std::fabs(direction.y) >= kMaxCameraPitch) return false;
  // The centre keeps the camera's height. Looking up or down only shortens the horizontal step,
  // and views of kMaxCameraPitch or steeper were turned away above.
  const vec3 centre(position.x + kButterflyAhead * direction.x, position.y, position.z + kButterflyAhead * direction.z);
  std::vector<int> found;
  objects->FindInstancesInRadius(centre, kButterflyRadius, kMaxSearchResults, found);
  const int count = static_cast<int>(found.size());
  if (count < 2) return false;
  ButterflyTreeChecker checker;
  const int i = FindTree(found, Random().Int(count), checker, -1);
  aabb box;
  // The index is into found, not an instance number. The checker's record is read only after this
  // test, once a tree has been accepted.
  if (i < 0 || !objects->GetInstanceBox(found[static_cast<size_t>(i)], box)) return false;
  const TreeMesh& record = *checker.GetTree();
  const vec3& c = box.centre;
  const vec3& h = box.halfExtents;
  // The record's values are fractions of the tree's size. Half extents of 2, 5 and 3 give a height
  // of 10 and a width of 4; a butterflyRadius of 0.5 then allows up to 2 from the middle, and a
  // band of 0.2 to 0.6 lies 2 to 6 above the bottom.
  const float height = 2.0f * h.y, width = 2.0f * std::min(h.x, h.z), bottom = c.y - h.y;
  vec3 d = GroundRotateY(vec3(0.0f, 0.0f, 1.0f), GroundFloat(0.0f, 360.0f));
  d = d * (GroundFloat(0.0f, record.butterflyRadius) * width);
  point = vec3(c.x + d.x, bottom + GroundFloat(record.butterflyLow, record.butterflyHigh) * height, c.z + d.z);
  return true;
}

// Takes the first idle butterfly of the pool and creates one only when none is free. Without a
// registered class nothing starts and the count stays as it was.
void Nature::StartFlyingBug(const vec3& position) {
  INatureFlyingBug* bug = nullptr;
  for (int id : m_ButterflyPool) {
    auto* pooled = GroundCreature<INatureFlyingBug>(id);
    if (pooled && !pooled->IsActive()) {
      bug = pooled;
      break;
    }
  }
  if (!bug) {
    CRTTI* record = FindGameClass(INatureFlyingBug::kClassName);
    IGSObject* created = record ? CreateObject(record, false, "") : nullptr;
    bug = dynamic_cast<INatureFlyingBug*>(created);
    if (bug) m_ButterflyPool.push_back(created->GetID());
  }
  if (!bug) return;
  bug->Spawn(position, this);
  // Counted up at each start and down in OnFlyingBugFinished, which is what SpawnFlyingBug holds
  // against m_NumActiveButterflies.
  ++m_ActiveButterflies;
}

// Held at zero, because StopFlyingBugs may already have cleared the count when a butterfly reports
// its end.
void Nature::OnFlyingBugFinished() { m_ActiveButterflies = std::max(0, m_ActiveButterflies - 1); }

void Nature::RemoveFlyingBug(IGSObject* butterfly) {
  if (butterfly) std::erase(m_ButterflyPool, butterfly->GetID());
}

bool Nature::IsAnyFlyingBugInState() const {
  for (int id : m_ButterflyPool) {
    const auto* bug = GroundCreature<INatureFlyingBug>(id);
    // The mode counts only while the butterfly is active; a pooled one at rest is passed over
    // whatever its mode.
    if (bug && bug->IsActive() && (bug->GetMode() == 2 || bug->GetMode() == 3)) return true;
  }
  return false;
}

void Nature::StopFlyingBugs() {
  for (int id : m_ButterflyPool) {
    auto* bug = GroundCreature<INatureFlyingBug>(id);
    if (bug && bug->IsActive()) bug->Vanish();
  }
  // Set after the loop, so the count ends at zero whether or not the vanishing butterflies report
  // their end.
  m_ActiveButterflies = 0;
}

// ---- jumping fish ----

void Nature::SpawnJumpingFish() {
  // The next attempt is scheduled first, so no early return can end the cycle. With a maximum of
  // 1, a second fish may still start beside the first, and the third attempt is turned away.
  CallMethodIn(&g_NatureSpawnJumpingFishMethod, m_FishActionInterval);
  // An attempt is made while the count is at most the maximum.
  if (m_PerformingFishes > m_MaxFishesPerforming) return;
  // A roll from 0 to 99. At a probability of 30 the rolls 0 to 29 try a fishpoint and the other 70
  // jump; 0 never tries one and 100 does so each time. A failed move falls back to a jump.
  const int r = static_cast<int>((Random().Step() >> 33) % 100);
  if (r >= m_FishToFishpointProbability) {
    JumpFish();
  } else if (!MoveFishToFishpoint()) {
    JumpFish();
  }
}

// Returns false when no fish could be sent, which makes SpawnJumpingFish try a plain jump in the
// same turn.
bool Nature::MoveFishToFishpoint() {
  vec3 position, direction;
  if (!CameraView(position, direction)) return false;
  FishBoidsFlock* nearest = GroundNearestFishFlock(m_FishFlockList, position, true);
  if (!nearest) return false;
  const auto& points = nearest->m_StartingFishpoints;
  // The list cannot be empty here, since the search was asked for flocks with points only.
  FishPoint* point = points[static_cast<size_t>(Random().Int(static_cast<int>(points.size())))];
  if (!point) return false;
  const vec3 target = point->GetWorldPosition();
  vec3 low, high;
  nearest->GetWorldBounds(low, high);
  // The fish leaves from the part of the flock's box nearest the fishpoint: with a box from 0 to
  // 100 in x and a point at 120, it starts at 100.
  const vec3 from = GroundClamp(target, low, high);
  const ILevel* level = GetLevel();
  // The way is traced only for points that ask for it; the others are used even if something
  // stands between.
  if (point->m_CheckCollitions && level &&
      const_cast<ILevel*>(level)->Raytest(kFishTraceKind, from, target, kTraceStatic | kTraceControlObjects, nullptr, 0, 0)) {
    return false;
  }
  vec3 d = target - from;
  GroundNormalize(d);
  StartJumpingFish(from, d, point);
  return true;
}

// Bends a direction that is too flat or too steep, and moves target to the same distance along the
// new one. The caller must use the changed target from then on.
vec3 Nature::JumpDirection(const vec3& from, vec3& target) {
  vec3 v = target - from;
  const float length = v.Length();
  GroundNormalize(v);
  // Raises a flat jump. From the origin to (10, 0, 0) the direction becomes (1, 0.3, 0), about
  // (0.96, 0.29, 0) once normalized, and the target moves to (9.6, 2.9, 0). If from and target
  // coincide, this step makes the zero vector point straight up, and the next one leans it.
  if (v.y < 0.3f) {
    v.y = 0.3f;
    GroundNormalize(v);
    target = from + v * length;
  }
  if (v.y > 0.8f) {
    v.y = 0.8f;
    // The small offset gives a vertical jump a side to lean to, as the sign of zero would add
    // nothing. Straight up becomes (0.21, 0.8, 0.21), about (0.25, 0.94, 0.25) once normalized.
    const float cx = v.x + 0.01f, cz = v.z + 0.01f;
    v.x = cx + 0.2f * GroundSign(cx);
    v.z = cz + 0.2f * GroundSign(cz);
    GroundNormalize(v);
    target = from + v * length;
  }
  return v;
}

void Nature::JumpFish() {
  vec3 position, direction;
  if (!CameraView(position, direction)) return;
  FishBoidsFlock* nearest = GroundNearestFishFlock(m_FishFlockList, position, false);
  if (!nearest) return;
  // Only the heading of the view counts: without flattening, looking down would shorten the reach
  // and pull the target below the camera.
  vec3 flat(direction.x, 0.0f, direction.z);
  GroundNormalize(flat);
  flat = GroundRotateY(flat, GroundFloat(-10.0f, 10.0f));
  // A spot 400 to 1200 from the camera, at most 10 degrees to either side of the view; the clamp
  // below then brings the start into the flock's bounds.
  vec3 target = position + flat * GroundFloat(400.0f, 1200.0f);
  vec3 low, high;
  nearest->GetWorldBounds(low, high);
  const vec3 from = GroundClamp(target, low, high);
  // Must come before the trace, because it may move target, and the trace has to follow the line
  // the fish will take.
  const vec3 v = JumpDirection(from, target);
  ILevel* level = GetLevel();
  if (level && level->Raytest(kFishTraceKind, from, target, kTraceStatic | kTraceControlObjects, nullptr, 0, 0)) return;
  StartJumpingFish(from, v, nullptr);
}

// A null path means a free jump; otherwise it is the fishpoint to swim to. Pooling works as for
// the butterflies: an idle fish first, a new one only if none is free.
void Nature::StartJumpingFish(const vec3& position, const vec3& direction, FishPoint* path) {
  INatureJumpingFish* fish = nullptr;
  for (int id : m_FishPool) {
    auto* pooled = GroundCreature<INatureJumpingFish>(id);
    if (pooled && !pooled->IsActive()) {
      fish = pooled;
      break;
    }
  }
  if (!fish) {
    CRTTI* record = FindGameClass(INatureJumpingFish::kClassName);
    IGSObject* created = record ? CreateObject(record, false, "") : nullptr;
    fish = dynamic_cast<INatureJumpingFish*>(created);
    if (fish) m_FishPool.push_back(created->GetID());
  }
  if (!fish) return;
  fish->Spawn(position, direction, this, path);
  ++m_PerformingFishes;
}

void Nature::OnJumpingFishFinished() { m_PerformingFishes = std::max(0, m_PerformingFishes - 1); }

void Nature::RemoveJumpingFish(IGSObject* fish) {
  if (!fish) return;
  const auto* jumping = dynamic_cast<const INatureJumpingFish*>(fish);
  // A fish taken away in mid-action will not be counted off otherwise. The erase comes first in
  // the test, so a fish outside the pool, or one removed twice, does not lower the count.
  if (std::erase(m_FishPool, fish->GetID()) && jumping && jumping->IsActive()) OnJumpingFishFinished();
}

void Nature::AddJumpingFish(IGSObject* fish) {
  const auto* jumping = dynamic_cast<const INatureJumpingFish*>(fish);
  // The cast also turns away a null fish before its id is read. One already pooled is skipped, so
  // it is neither listed nor counted twice.
  if (!jumping || std::find(m_FishPool.begin(), m_FishPool.end(), fish->GetID()) != m_FishPool.end()) return;
  m_FishPool.push_back(fish->GetID());
  // A loaded pool holds free fish too; only those at it perform.
  if (jumping->IsActive()) ++m_PerformingFishes;
}

void Nature::StopJumpingFishes() {
  for (int id : m_FishPool) {
    auto* fish = GroundCreature<INatureJumpingFish>(id);
    if (fish && fish->IsActive()) fish->Vanish();
  }
  m_PerformingFishes = 0;
}

// ---- flocks ----

BoidsFlock* Nature::GetBirdFlock() const { return GroundCreature<BirdBoidsFlock>(m_BirdFlockId); }

// Runs the one roaming bird flock, kept by its id and used again in each round. The exits schedule
// the next round themselves, apart from the one for a missing module or player, after which the
// cycle rests until StartCreatureCycles.
void Nature::SpawnBirdsFlock() {
  const ILevel* level = GetLevel();
  IBaseCamera* camera = level ? level->GetViewCamera(0) : nullptr;
  // While the player looks steeply down the flock waits, and the short retry stands in for the
  // long random delay.
  if (camera && AngleBetweenDeg(vec3(0.0f, 1.0f, 0.0f), camera->GetForwardVector()) > kFlockPitchLimit) {
    CallMethodIn(&g_NatureSpawnBirdsFlockMethod, kFlockRetry);
    return;
  }
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  vec3 p, f;
  if (!module || !GroundPlayerFrame(module->GetPlayer(), p, f)) return;
  auto* flock = GroundCreature<BirdBoidsFlock>(m_BirdFlockId);
  if (flock) {
    // A flock that may not vanish yet is left flying, and the next try comes after a full delay.
    if (!flock->CanDespawnAll(p, f)) {
      CallMethodIn(&g_NatureSpawnBirdsFlockMethod, GroundFloat(m_BirdsFlockDelayMin, m_BirdsFlockDelayMax));
      return;
    }
    // Hidden before it is moved, so the same object can start again behind the player.
    flock->Disappear(nullptr);
  } else if (CRTTI* record = FindGameClass(BirdFlockClassName().c_str())) {
    IGSObject* created = CreateObject(record, true, "");
    flock = dynamic_cast<BirdBoidsFlock*>(created);
    if (flock) m_BirdFlockId = created->GetID();
  }
  if (flock) {
    // The roaming flock is the cycle's own: the spawn and despawn checks
    // leave it alone.
    flock->UnregisterIfRegistered();
    flock->PrepareFlightBand();
    const float speed = flock->GetMaxSpeed();
    // A flock without speed adds no travel time, which also avoids dividing by zero.
    const float travel = speed > 0.0f ? p.Length() / speed : 0.0f;
    flock->SetArrivalTime(static_cast<float>(GetTime()) + travel + GroundFloat(m_FlockLifetimeMin, m_FlockLifetimeMax));
    // Behind the player on the ground plane, at the flock's own flight height: a player at x 100,
    // z 200 facing along z gives a start at x 100, z -4800.
    const vec3 start(p.x - kFlockStartBehind * f.x, flock->GetFlightHeight(), p.z - kFlockStartBehind * f.z);
    // The flock stands at the player's position while it is activated on the module, and goes to
    // its start before Appear, so it shows up there and not on top of the player.
    flock->SetWorldPosition(p);
    flock->ActivateOnModule();
    flock->SetWorldPosition(start);
    flock->Appear(nullptr);
  }
  CallMethodIn(&g_NatureSpawnBirdsFlockMethod, GroundFloat(m_BirdsFlockDelayMin, m_BirdsFlockDelayMax));
}

// ---- ground effects ----

void Nature::LoadGroundFX() {
  FXDefsManager* defs = FindFXDefsManager(this);
  // Without the manager the ids stay 0, so no effect is created from them; SetGroundEffects tries
  // the load again when it is next switched on.
  if (!defs) return;
  if (m_GrassPollenFX) {
    m_PollenFX.emitter = defs->LoadEmitterDef(std::string(kPollenFXName) + "_emiter.fx");
    m_PollenFX.particle = defs->LoadParticleDef(std::string(kPollenFXName) + "_particle.fx");
  }
  if (m_GroundDustFX && !GroundDustFXName().empty()) {
    m_DustFX.emitter = defs->LoadEmitterDef(GroundDustFXName() + "_emiter.fx");
    m_DustFX.particle = defs->LoadParticleDef(GroundDustFXName() + "_particle.fx");
  }
}

// The definitions go with the level's manager; the running effects here.
void Nature::ReleaseGroundFX() {
  if (m_PollenEffect) engine::FXManager().ReleaseAttached(m_PollenEffect);
  if (m_DustEffect) engine::FXManager().ReleaseAttached(m_DustEffect);
  // Cleared ids keep a second call from releasing the same effects again, and the player id of 0
  // makes the next refresh treat a player as new.
  m_PollenEffect = m_DustEffect = 0;
  m_PollenFX = EffectPair{};
  m_DustFX = EffectPair{};
  m_GroundFXPlayerId = 0;
}

// Replaces the running effect, since it is attached to one player's id and a new player needs a
// new one. If either definition is missing, the old effect is still released and none follows.
void Nature::StartPollenFX(IGSObject* player) {
  if (m_PollenEffect) engine::FXManager().ReleaseAttached(m_PollenEffect);
  m_PollenEffect = 0;
  if (m_PollenFX.emitter > 0 && m_PollenFX.particle > 0) {
    m_PollenEffect = engine::FXManager().CreateAttached(player ? player->GetID() : 0, m_PollenFX.emitter, m_PollenFX.particle);
  }
}

void Nature::StartGroundDustFX(IGSObject* player) {
  if (m_DustEffect) engine::FXManager().ReleaseAttached(m_DustEffect);
  m_DustEffect = 0;
  if (m_DustFX.emitter > 0 && m_DustFX.particle > 0) {
    m_DustEffect = engine::FXManager().CreateAttached(player ? player->GetID() : 0, m_DustFX.emitter, m_DustFX.particle);
  }
}

float Nature::GetGroundHeight(float x, float z) const {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (!module) return 0.0f;
  if (m_UseTerrain) return module->TerrainHeight(x, z);
  // Without terrain the ground counts as flat at the player's height, whatever x and z are asked
  // for.
  return module->GetPlayerPosition().y;
}

float Nature::GetOpenness(IGSObject* player) const {
  vec3 p, f;
  if (!GroundPlayerFrame(player, p, f)) return 0.0f;
  // Five probes go down from above the player, one straight and four slanting to the corners, each
  // worth 0.2; four open ones give 0.8. The slanting directions are not normalized, so they all
  // end at the same depth: a rise of 100 and a length of 300 end 200 below the player.
  const vec3 origin = p + vec3(0.0f, m_OpennessProbeRise, 0.0f);
  const vec3 probes[] = {vec3(0, -1, 0), vec3(1, -1, 1), vec3(-1, -1, 1), vec3(1, -1, -1), vec3(-1, -1, -1)};
  float openness = 0.0f;
  for (const vec3& probe : probes) openness += IsProbeOpen(player, origin, probe) ? 0.2f : 0.0f;
  return openness;
}

// On terrain a probe is open when it meets the ground, no object is in its way and its end is not
// in water. Without terrain both traces are skipped and only the water counts.
bool Nature::IsProbeOpen(IGSObject* player, const vec3& origin, const vec3& direction) const {
  ILevel* level = GetLevel();
  const auto* control = dynamic_cast<const IControlObject*>(player);
  if (!level || !control) return false;
  const vec3 target = origin + direction * m_OpennessProbeLength;
  bool ground = false, blocked = false;
  if (m_UseTerrain) {
    ground = level->Raytest(kGroundTraceKind, origin, target, kTraceStatic, control, 0, 0);
    blocked = level->Raytest(kObjectTraceKind, origin, target, kTraceControlObjects, control, 0, 0);
  }
  if (m_UseTerrain && blocked) return false;
  const bool water = IsPointInWater(target, this, nullptr);
  return !water && (ground || !m_UseTerrain);
}

float Nature::GetGrassDensity(const vec3& at) const {
  const ILevel* level = GetLevel();
  return level ? level->GetGrassDensity(at, m_GrassDensityRadius).x : 0.0f;
}

// Asks the effect manager for its own flag, so an effect that no longer exists counts as off even
// while its id is still held.
bool Nature::IsPollenOn() const {
  const IFXManager::SAttached* effect = m_PollenEffect ? engine::FXManager().FindAttached(m_PollenEffect) : nullptr;
  return effect && effect->enabled;
}

bool Nature::IsDustOn() const {
  const IFXManager::SAttached* effect = m_DustEffect ? engine::FXManager().FindAttached(m_DustEffect) : nullptr;
  return effect && effect->enabled;
}

void Nature::SetGroundEffects(bool enable) {
  m_GrassPollenFX = enable;
  m_GroundDustFX = enable;
  DisableCallMethod(&g_NatureUpdateGroundFXesMethod);
  if (!enable) {
    // The effects are only switched off and keep their ids, so switching on again goes on with the
    // same ones.
    if (m_PollenEffect) engine::FXManager().EnableAttached(m_PollenEffect, false);
    if (m_DustEffect) engine::FXManager().EnableAttached(m_DustEffect, false);
    return;
  }
  // Loads only when neither definition is there, so repeated switching does not load them again.
  if (m_PollenFX.emitter == 0 && m_DustFX.emitter == 0) LoadGroundFX();
  CallMethodEvery(&g_NatureUpdateGroundFXesMethod, kNatureGroundEffectsPeriod, 0.0f);
}

// Their refresh stops; the effects keep their last place and strength until
// the replay schedules the refresh again.
void Nature::PauseGroundEffects() { DisableCallMethod(&g_NatureUpdateGroundFXesMethod); }

// Refreshes both effects: attaches them to the current player, measures openness and grass, then
// places, scales and switches each one.
void Nature::UpdateGroundFXes() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  IGSObject* player = module ? module->GetPlayer() : nullptr;
  const int playerId = player ? player->GetID() : 0;
  if (m_GrassPollenFX && (playerId != m_GroundFXPlayerId || !m_PollenEffect)) StartPollenFX(player);
  if (m_GroundDustFX && (playerId != m_GroundFXPlayerId || !m_DustEffect)) StartGroundDustFX(player);
  // Stored after both tests: set any earlier, the dust would miss a change of player that the
  // pollen had seen.
  m_GroundFXPlayerId = playerId;
  IFXManager& fx = engine::FXManager();
  vec3 p, f;
  const bool withPlayer = GroundPlayerFrame(player, p, f);
  float o = 0.0f, g = 0.0f;
  if (withPlayer) {
    o = std::clamp(GetOpenness(player), 0.0f, 1.0f);
    // A negative override means the density is measured, a little ahead of the player; an override
    // of 0 is a real value and stands for bare ground.
    g = m_GrassDensityOverride >= 0.0f ? m_GrassDensityOverride : GetGrassDensity(p + f * m_GroundFxSampleAhead);
  }
  m_LastOpenness = o;
  m_LastGrassDensity = g;
  const auto* control = dynamic_cast<const IControlObject*>(player);
  // Uses control unchecked, so it may be called only when withPlayer is true, which means the same
  // cast has succeeded. The result is in the player's own space, because the effects are attached
  // to the player.
  auto emitterAt = [&](float ahead, float height) {
    const float x = p.x + ahead * f.x, z = p.z + ahead * f.z;
    return control->PointWorldToLocal(vec3(x, GetGroundHeight(x, z) + height, z));
  };
  if (m_PollenEffect) {
    const auto* level = dynamic_cast<const Level*>(GetLevel());
    const CTimeAndWeatherController* sky = level ? level->GetTimeAndWeatherController() : nullptr;
    // A level without a weather controller counts as dry.
    const bool wet = sky && sky->GetWeather() >= kPollenWetWeather;
    if (withPlayer && !wet && g * o > m_PollenThreshold) {
      fx.SetAttachedPosition(m_PollenEffect, emitterAt(m_PollenAhead, m_PollenHeight));
      // Grass 0.5 and openness 0.8 multiply to 0.4, and a scale of 0.8 makes that a strength of
      // 0.5. Either factor at zero leaves no pollen, provided the threshold is not negative.
      fx.SetAttachedParameter(m_PollenEffect, std::clamp(g * o / m_PollenIntensityScale, 0.0f, 1.0f));
      fx.EnableAttached(m_PollenEffect, true);
    } else {
      fx.EnableAttached(m_PollenEffect, false);
    }
  }
  if (m_DustEffect) {
    const float m = m_MaxGrassDensityForGroundDust;
    if (withPlayer && g <= m) {
      float i = o;
      // Dust thins out as the grass nears the limit: openness 0.8, grass 0.1 and a limit of 0.4
      // give 0.8 * 0.3 / 0.4 = 0.6. A limit of 1 or more leaves openness alone to decide, and a
      // limit of 0 gives none instead of dividing by zero.
      if (m < 1.0f) i = m > 0.0f ? o * (m - g) / m : 0.0f;
      fx.SetAttachedPosition(m_DustEffect, emitterAt(m_DustAhead, m_DustHeight));
      fx.SetAttachedParameter(m_DustEffect, std::clamp(i, 0.0f, 1.0f));
      // The flag is tested again because the effect can outlive the setting, and a strength of
      // 0.01 or less is switched off altogether.
      fx.EnableAttached(m_DustEffect, m_GroundDustFX && i > 0.01f);
    } else {
      fx.EnableAttached(m_DustEffect, false);
    }
  }
}
