// The race car's smaller race services: takedowns between racers, split
// times along the lap, the ghost switch, the explosion pool, the controller
// that drives the car, and the small queries of the race modes and the AI.

#include <algorithm>
#include <cmath>

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "race/Vehicle/Wheel.h"

namespace race_car_services {
// How many cars other than the local player's may hold a place in the explosion pool at the same
// time.
constexpr int kPoolSize = 3;
constexpr float kPoolSeconds = 2.0f;
// The share of a lap between two split marks: 1 / 0.2 gives five marks.
constexpr float kSplitStep = 0.2f;
// Five times kKmhToCms, so 5 km/h as a speed in centimetres per second.
constexpr float kHitSpeed = 138.88889f;
constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kKmhToCms = 27.777779f;
// One count shared by all cars; m_InExplosionPool in each car tells whether it holds one of the
// places.
int g_ExplodingPool = 0;

void RemoveFromExplodingPoolEntry(CRTTIObject* object) {
  if (auto* car = dynamic_cast<RaceCar*>(object)) car->RemoveFromExplodingPool();
}
void UpdatePhysicsParamsStop(RaceCar& car) {
  if (const CRTTIVoidMethod* method = RaceCar::s_RTTI.FindMethod("UpdatePhysicsParams")) car.DisableCallMethod(method);
}
}  // namespace race_car_services

// QueueExplosion hands this object's address to a delayed call, so it has to live as long as such
// a call may wait.
const CRTTIVoidMethod g_RaceCarRemoveFromExplodingPoolMethod(&RaceCar::s_RTTI, "RemoveFromExplodingPool",
                                                             &race_car_services::RemoveFromExplodingPoolEntry);

// ---- takedowns ----

void RaceCar::OnTakedownDone(RaceCar* victim, int kind) {
  (void)kind;
  // Neither a takedown of oneself nor one after the finish counts.
  if (victim == this || m_Finished) return;
  ++m_TakedownCount;
}

void RaceCar::OnTakenDown(RaceCar* hitter, int kind) {
  (void)kind;
  if (hitter == this) return;
  ++m_TakenDownCount;
  m_TakenDownTime = static_cast<float>(GetTime());
  // An unknown hitter still counts and sets the time, but gets no entry. A repeated hitter's entry
  // moves to the latest time.
  if (hitter) m_TakenDownBy[hitter] = m_TakenDownTime;
}

// Run by the car that may have been landed on: it looks for a racer that came down on it after a
// jump. At most one takedown is settled per call.
void RaceCar::CheckTakedown() {
  GameModeKelvo* mode = GetRaceMode();
  if (!mode || mode->GetGameModeType() == race_mode::kModeFlag || IsDead() || !HasPhysicsBind()) return;
  // With no wheel on the ground, this car can be taken down only in the first quarter second of
  // its flight.
  if (CountWheelsOnGround() == 0 && !(m_FlightTime < 0.25f)) return;
  const float now = static_cast<float>(OdeManagerBind()->GetPhysicsTime());
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    auto* other = race_casts::LiveCast<RaceCar>(racer);
    if (!other || other == this || other->IsDead() || (IsAI() && other->IsAI())) continue;
    // The other car must have flown for more than half a second and no shorter than this one: 0.8
    // s against 0.1 s passes, 0.8 s against 0.9 s does not.
    if (!(other->m_FlightTime > 0.5f) || other->m_FlightTime < m_FlightTime) continue;
    bool landed = false;
    for (int slot = 0; slot < kContactSlotCount && !landed; ++slot) {
      const ContactSlot& contact = other->m_ContactCars[slot];
      if (contact.car != this || now - contact.time > 0.2f) continue;
      // A recent contact in any slot but the last is enough. The last slot also needs the other
      // car to be clearly higher: an offset of (3, 1, 0) gives up.y of about 0.32 and passes, (6,
      // 1, 0) gives about 0.16 and fails.
      if (slot < kContactSlotCount - 1) {
        landed = true;
      } else {
        vec3 up = other->GetWorldPosition() - GetWorldPosition();
        if (up.Length() > 1e-6f) up.Normalize();
        landed = up.y > 0.2f;
      }
    }
    if (!landed) continue;
    // An AI car that lands on the local player is itself respawned; the player drives on and no
    // takedown is counted.
    if (IsLocalPlayerCar() && other->IsAI()) {
      other->Respawn(race_mode::kRespawnDamage, true, true);
      return;
    }
    // In a network race the mode is told and the counters are not touched here; otherwise both
    // cars are updated directly.
    if (auto* net = dynamic_cast<GameModeKelvoSimpleRaceMultiplayer*>(mode); net && IsNetworkRace()) {
      net->ReportTakedown(other, this, false);
    } else if (!IsNetworkRace()) {
      other->OnTakedownDone(this, 0);
      OnTakenDown(other, 0);
    }
    Respawn(race_mode::kRespawnDamage, false, false);
    return;
  }
}

// ---- split times ----

void RaceCar::UpdateSplitTimes(float raceTime) {
  GameModeKelvo* mode = GetRaceMode();
  const IRaceNetPlayer* record = mode ? mode->GetNetRecord(this) : nullptr;
  // Time within the current lap. Without a net record the lap start counts as 0, so this is the
  // whole race time.
  const float d = raceTime - (record ? record->GetLastLapStartTime() : 0.0f);
  IRaceModeController* controller = GetController();
  if (d < 0.1f || !controller) return;
  const float p = std::min(controller->GetLapProgress(), 0.99f);
  const int marks = static_cast<int>(std::lround(1.0f / race_car_services::kSplitStep));
  // i is the fifth of the lap the car was in at the last update, j the one it is in now. Going
  // from 0.39 to 0.41 gives i = 1 and j = 2, so the time is stored as split 1. A step from the
  // last fifth to the first closes the lap.
  const int i = std::clamp(static_cast<int>(marks * m_LastLapProgress), 0, marks - 1);
  const int j = std::clamp(static_cast<int>(marks * p), 0, marks - 1);
  if (j > i || (j == 0 && i == marks - 1)) {
    // The mode is told before the best times can change below, so it gets the old best to compare
    // with.
    if (d > 0.0f) mode->OnRacerSplitTime(this, i, m_BestSplitTimes[i], d);
    m_SplitTimes[i] = d;
    const float bestLast = m_BestSplitTimes[marks - 1];
    // A negative last split means there is no best lap yet. The splits are copied as a set, so
    // they belong to the best lap and are not the best of each fifth.
    if (i == marks - 1 && d > 0.0f && (d < bestLast || bestLast < 0.0f)) {
      std::copy(std::begin(m_SplitTimes), std::end(m_SplitTimes), std::begin(m_BestSplitTimes));
    }
  }
  m_LastLapProgress = p;
}

// ---- ghost, explosions ----

void RaceCar::SetGhostCar(bool on) {
  m_IsGhostCar = on;
  if (on) race_car_services::UpdatePhysicsParamsStop(*this);
}

// Returns whether the car may show its explosion; it is marked destroyed either way. With three
// other cars in the pool, a fourth gets false until a place is freed.
bool RaceCar::QueueExplosion() {
  bool explodes = true;
  if (!IsLocalPlayerCar()) {
    explodes = race_car_services::g_ExplodingPool < race_car_services::kPoolSize;
    if (explodes && !m_InExplosionPool) {
      ++race_car_services::g_ExplodingPool;
      m_InExplosionPool = true;
    }
  }
  if (explodes) CallMethodIn(&g_RaceCarRemoveFromExplodingPoolMethod, race_car_services::kPoolSeconds);
  m_ExplosionQueued = true;
  m_Destroyed = true;
  return explodes;
}

// Only a car that took a place frees one: the player's car never takes one.
void RaceCar::RemoveFromExplodingPool() {
  // A car queued twice has two delayed calls waiting; this check lets only the first free its
  // place.
  if (!m_InExplosionPool) return;
  m_InExplosionPool = false;
  // ResetExplodingPool clears the count but not the cars' flags, so a late release must not take
  // it below zero.
  race_car_services::g_ExplodingPool = std::max(race_car_services::g_ExplodingPool - 1, 0);
}

int RaceCar::GetExplodingPoolCount() { return race_car_services::g_ExplodingPool; }
void RaceCar::ResetExplodingPool() { race_car_services::g_ExplodingPool = 0; }

// ---- queries and small operations ----

float RaceCar::GetRespawnValue() const {
  // Gives 0 when the three angles add up to 0, and 1 when pitch plus offset is -105, whatever the
  // bias. The bias must not be 105, which would make the divisor zero.
  return -(m_BodyPitchDeg + m_RespawnPitchOffset + m_RespawnPitchBias) / (105.0f - m_RespawnPitchBias);
}

// Wheels count here even without ground contact, whereas GetGroundSurface asks for the contact
// flag.
bool RaceCar::IsOnSurface(int code) const {
  return std::any_of(std::begin(m_apWheels), std::end(m_apWheels),
                     [code](const Wheel* wheel) { return wheel && wheel->m_iSurface == code; });
}

int RaceCar::GetGroundSurface() const {
  for (const Wheel* wheel : m_apWheels) {
    if (wheel && wheel->m_bContactFlag) return wheel->m_iSurface;
  }
  return -1;
}

int RaceCar::GetContactSlot(const IGSObject* wheel) const {
  for (int i = 0; i < 4; ++i) {
    // A null argument must not match, since it would equal an empty wheel slot.
    if (wheel && static_cast<const IGSObject*>(m_apWheels[i]) == wheel) return i;
  }
  return -1;
}

void RaceCar::OnHitByPlayer(RaceCar* other, const vec3& contactDirection, const vec3& contactSpeed) {
  if (!other || !(contactSpeed.Length() > race_car_services::kHitSpeed)) return;
  vec3 direction = contactDirection;
  vec3 forward = GetForwardVector();
  if (direction.Length() < 1e-6f || forward.Length() < 1e-6f) return;
  direction.Normalize();
  forward.Normalize();
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives no number;
  // hence the clamp.
  const float angle = std::acos(std::clamp(Dot(direction, forward), -1.0f, 1.0f)) * race_car_services::kDegreesPerRadian;
  if (!(angle > 45.0f && angle < 135.0f)) return;
  const float own = GetSteerInput(), theirs = other->GetSteerInput();
  // Both cars must steer clearly differently: 0.5 against -0.2 differs by 0.7 and passes, and 0.5
  // being above 0.4 forces the other car's steering for 0.25 s.
  if (!(std::fabs(own - theirs) > 0.5f)) return;
  const float time = std::fabs(own) > 0.4f ? 0.25f : 0.15f;
  // Which side of the other car this one is on decides the push.
  const vec3 local = other->PointWorldToLocal(GetWorldPosition());
  other->ForceSteering(time, local.x > 0.0f ? -0.8f : 0.8f);
}

void RaceCar::ShakeCamera(float strength) {
  auto* camera = dynamic_cast<CarCameraOffRoad*>(GetCamera());
  if (!camera) return;
  vec3 up = GetUpVector();
  if (up.Length() > 1e-6f) up.Normalize();
  up = up * strength;
  camera->AddImpactShake(up.x, up.y, up.z, 0.025f);
}

// Entering again only refreshes the area's push: one entry per area.
void RaceCar::OnPushAreaEntered(IGSObject* area, float strength, const vec3& direction) {
  if (!area) return;
  OnAreaEntered(area);
  const int id = area->GetID();
  auto it = std::find_if(m_EnteredAreas.begin(), m_EnteredAreas.end(),
                         [id](const EnteredArea& entry) { return entry.areaId == id; });
  if (it == m_EnteredAreas.end()) it = m_EnteredAreas.insert(m_EnteredAreas.end(), EnteredArea{id, 0.0f, vec3()});
  it->strength = strength;
  it->direction = direction;
}

void RaceCar::OnAreaLeft(IGSObject* area) {
  if (!area) return;
  const int id = area->GetID();
  std::erase_if(m_EnteredAreas, [id](const EnteredArea& entry) { return entry.areaId == id; });
}

void RaceCar::ApplyVelocityKick(float x, float y, float z, float scale) {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  // The kick grows with the present speed: (0, 1, 0) with scale 0.1 at speed 1000 adds 100
  // upwards, and a standing car gets nothing.
  bind->SetBodyVelocity(m_hChassisBody, v + vec3(x, y, z) * (v.Length() * scale));
}

bool RaceCar::IsCameraCar() {
  const GameModeKelvo* mode = GetRaceMode();
  return GetSoundDetail(false) == 2 && mode && mode->IsViewedRacer(this);
}

void RaceCar::AddRacerId(int id) {
  if (std::find(m_RacerIds.begin(), m_RacerIds.end(), id) == m_RacerIds.end()) m_RacerIds.push_back(id);
}

void RaceCar::RemoveRacerId(int id) { std::erase(m_RacerIds, id); }

bool RaceCar::CountAirFrame() {
  if (!m_bAirborne) return false;
  // A dead or destroyed car still reports true while airborne, but its frames are no longer
  // counted.
  if (!IsDead() && !m_Destroyed) ++m_AirFrames;
  return true;
}

void RaceCar::SetSpeedAlongMotion() {
  if (!HasPhysicsBind()) return;
  vec3 forward = GetForwardVector();
  if (forward.Length() > 1e-6f) forward.Normalize();
  // Replaces the whole velocity, so sideways and falling motion is lost. 36 km/h becomes about
  // 1000 cm/s along the car's forward direction.
  OdePhysicsBind()->SetBodyVelocity(m_hChassisBody,
                                    forward * (GameModeKelvo::GetPostRespawnVelocity() * race_car_services::kKmhToCms));
  m_SpeedSetTime = static_cast<float>(OdeManagerBind()->GetPhysicsTime());
}
