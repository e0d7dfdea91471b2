// A race car in trouble: contacts with other cars, its death, and the
// detectors that notice a car that is stuck, makes no progress or rides
// the wrong way, each of which ends in a respawn.
#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Weapons/LethalObject.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/AI/TarskPathPoint.h"
#include "race/AI/TarskVehicleController.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/Wheel.h"
#include "race/RaceCar/RaceCarCasts.h"

namespace race_car_crash {
// StartCrashDetectors schedules the checks with this value and UpdateStuck adds the same value to
// its timers, so the two must stay one constant. In steps of 0.2 s a player's car needs nine steps
// in a row to reach 1.8 s, an AI car eight to pass 1.5 s.
constexpr float kDetectorPeriod = 0.2f;
constexpr float kStuckTime = 1.8f;
constexpr float kStuckTimeAI = 1.5f;
constexpr float kStuckDistance = 500.0f;
constexpr float kNoProgressTime = 3.0f;
constexpr float kNoProgressChange = 0.003f;
constexpr float kWreckEffectGap = 0.1f;
constexpr float kInputThreshold = 0.25f;
constexpr float kWrongWayShownAfter = 1.0f;
constexpr float kWrongWayRespawnAfter = 1.5f;
constexpr float kWrongWayLinger = 0.5f;
constexpr float kHardHitTime = 3.0f;
constexpr int kHardContactFlag = 0x4000;
// Sums of the 0.2 s steps land a hair off their thresholds.
constexpr float kStepSlack = 1e-4f;
// A slow motion of this much slowed time follows the player's explosion.
constexpr float kExplosionSlowMotion = 0.4f;
constexpr int kSurfaceWater = 2, kSurfaceMud = 3, kSurfaceDirt = 7, kMaterialGround = 6;

// The scheduler calls a plain function with a CRTTIObject, so this one finds the car behind it. An
// object of any other class is passed over.
void UpdateStuckEntry(CRTTIObject* object) {
  if (auto* car = race_casts::LiveCast<RaceCar>(object)) car->UpdateStuck();
}

TarskPathPoint* FirstOf(const std::vector<TarskPathPoint*>& points) { return points.empty() ? nullptr : points.front(); }
}  // namespace race_car_crash

bool race_car_net::InNetworkGame() { return g_pGame && g_pGame->IsNetGame(); }

const CRTTIVoidMethod g_RaceCarUpdateStuckMethod(&RaceCar::s_RTTI, "UpdateStuck", &race_car_crash::UpdateStuckEntry);

void RaceCar::StartCrashDetectors() {
  CallMethodEvery(&g_RaceCarUpdateStuckMethod, race_car_crash::kDetectorPeriod, race_car_crash::kDetectorPeriod);
  // This method is looked up by name in the class record. A record without it leaves that check
  // unscheduled, and the stuck check still runs.
  if (const CRTTIVoidMethod* validPos = s_RTTI.FindMethod("UpdateValidPosOnGround")) {
    CallMethodEvery(validPos, race_car_crash::kDetectorPeriod, race_car_crash::kDetectorPeriod);
  }
}

// ---- contacts ----

void RaceCar::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                             int second, int material, int third) {
  CarWithSounds::OnODECollision(position, normal, speed, other, first, second, material, third);
  if (auto* car = race_casts::LiveCast<RaceCar>(other)) {
    // A wheel's contact goes to that wheel's slot and a chassis contact to the last one. Each slot
    // keeps its newest car and the physics time of the contact, so a later touch overwrites the
    // earlier one.
    const int slot = ContactSlotOfGeom(second);
    ContactSlot& entry = m_ContactCars[slot >= 0 ? slot : kContactSlotCount - 1];
    entry.car = car;
    entry.time = HasPhysicsBind() ? static_cast<float>(OdeManagerBind()->GetPhysicsTime()) : 0.0f;
  }
  // Each hard contact starts the 3 s afresh rather than adding to it. AdvanceCrashTimers counts it
  // down and UpdateCrashFeedback reads it.
  if (third & race_car_crash::kHardContactFlag) m_HardHitTimer = race_car_crash::kHardHitTime;
  auto* rider = race_casts::LiveCast<RaceCarDriver>(m_Driver);
  if (!rider) return;
  rider->OnVehicleCollision(normal, speed);
  // A seated rider makes no contacts of his own: what his quad rides into
  // that hurts is his to take.
  if (race_casts::LiveCast<LethalObject>(other)) {
    rider->OnODECollision(position, normal, speed, other, first, second, material, third);
  }
}

// The wheel whose geometry took the contact; -1 for the chassis.
int RaceCar::ContactSlotOfGeom(int geom) {
  if (!HasPhysicsBind()) return -1;
  // A missing wheel is stepped over before its geometry is asked for, so a car that has lost one
  // still matches its other wheels.
  for (int i = 0; i < 4; ++i) {
    if (GetWheel(i) && OdePhysicsBind()->GetWheelGeom(i) == geom) return i;
  }
  return -1;
}

// ---- death ----

void RaceCar::Wreck(bool explode) {
  // Outside racing a wreck does nothing at all: the car is neither marked dead nor reported to the
  // mode.
  GameModeKelvo* mode = GetRaceMode();
  if (!mode || !mode->IsRacing()) return;
  // m_Exploded stays set until Revive, so a second explosion in the same life does not start the
  // slow motion again. A network game gets none.
  if (explode && !m_Exploded) {
    m_Exploded = true;
    if (m_SlowMotion && mode->IsPlayerVehicle(this) && !race_car_net::InNetworkGame()) {
      m_SlowMotion->Start(race_car_crash::kExplosionSlowMotion);
    }
  }
  SetAmbientDebrisActive(false);
  if (mode->IsPlayerVehicle(this)) DeleteAirHelpers();
  dead = true;
  Actor::OnDeath();
  mode->OnRacerDied(this);
  // Sensors still pending and cooldowns still running belong to the life that just ended. They are
  // cleared so that the next one starts with none.
  for (int& sensor : m_PendingSensors) sensor = 0;
  for (SensorCooldown& cooldown : m_SensorCooldowns) cooldown = SensorCooldown{};
  m_SensorCooldownWrite = 0;
}

// This undoes the explosion alone: the flag is cleared, which lets Wreck explode the car again,
// and the body is enabled. The dead flag is not touched here.
void RaceCar::Revive() {
  if (!m_Exploded) return;
  m_Exploded = false;
  if (HasPhysicsBind()) OdePhysicsBind()->Enable(true);
}

void RaceCar::ParkBelowTerrain(bool move) {
  if (move) {
    const vec3 at = GetWorldPosition();
    ILevel* level = GetLevel();
    // Without terrain the car's own height stands in for the ground. With terrain at 1200 the car
    // goes to -3800, upright and facing along z, with its x and z kept.
    const float ground = level && level->HasTerrain() ? level->TerrainHeight(at.x, at.z) : at.y;
    FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), vec3(at.x, ground - 5000.0f, at.z));
    m_ParkedBelowTerrain = true;
    RestoreSkin();
  }
  if (!HasPhysicsBind()) return;
  // Both velocities are zeroed, whether or not the car was moved, so the body does not carry its
  // old motion on from where it now is.
  OdePhysicsBind()->SetBodyVelocity(m_hChassisBody, vec3());
  OdePhysicsBind()->SetBodyAngularVelocity(m_hChassisBody, vec3());
}

// ---- detectors ----

bool RaceCar::IsParkedOffPhysics() {
  const TarskVehicleController* controller = GetTarskController();
  return controller && controller->IsNoPhysics();
}

// Adds up the path covered in each 0.2 s step while the rider pushes. At 200 units a step the
// third step makes 600, passes 500 and starts a new count; at 50 a step the ninth has 450 after
// 1.8 s and the car is stuck. It is path length, not distance from the start, so rocking back and
// forth counts as moving.
void RaceCar::UpdateStuck() {
  using namespace race_car_crash;
  GameModeKelvo* mode = GetRaceMode();
  // Once the car is stuck the check goes on without throttle. Otherwise letting go of the throttle
  // would clear m_Stuck at the next step.
  const bool pushing = (m_fThrottle > kInputThreshold && m_fBrake < kInputThreshold) || m_Stuck;
  // A racer parked off the physics moves along the line, not its bodies:
  // the time it spends parked says nothing about being stuck.
  const bool runs = mode && !IsDead() && IsInPlay() && m_RespawnReason == kRespawnReason_NONE && mode->IsRacing() &&
                    pushing && !WasRespawnedRecently() && !HasFinished() && !IsParkedOffPhysics();
  if (runs) {
    const vec3 here = GetWorldPosition();
    m_StuckTimer += kDetectorPeriod;
    m_StuckDistance += (here - m_StuckLastPosition).Length();
    m_StuckLastPosition = here;
    // Distance is tested before time, so a step that meets both limits counts as moving.
    if (m_StuckDistance > kStuckDistance) {
      m_StuckTimer = m_StuckDistance = 0.0f;
      m_Stuck = false;
    } else if (m_StuckTimer + kStepSlack >= (IsAI() ? kStuckTimeAI : kStuckTime)) {
      m_Stuck = true;
      m_StuckTimer = m_StuckDistance = 0.0f;
    }
  } else {
    m_StuckTimer = m_StuckDistance = 0.0f;
    m_Stuck = false;
  }
  // The progress check has no schedule of its own. It runs from here whatever the stuck check
  // found, which is why it also counts in detector periods.
  UpdateNoProgress();
}

void RaceCar::UpdateNoProgress() {
  using namespace race_car_crash;
  if (!m_NoProgressEnabled) return;
  GameModeKelvo* mode = GetRaceMode();
  // The brake counts as pressing here, unlike in UpdateStuck, so a rider trying to back out is
  // measured too.
  const bool pressing = m_fThrottle > kInputThreshold || m_fBrake > kInputThreshold || m_NoProgress;
  // Progress is measured along the racing line: off any line it never
  // changes, which says nothing about the rider.
  TarskVehicleController* controller = GetTarskController();
  const bool onLine = controller && controller->m_TargetPoint;
  // onLine comes before the last test because it is false for a null controller, and the short
  // circuit then keeps IsNoPhysics from being called on it.
  const bool runs = mode && onLine && !IsDead() && IsInPlay() && mode->IsRacing() && pressing &&
                    !WasRespawnedRecently() && !HasFinished() && !controller->IsNoPhysics();
  if (!runs) {
    m_NoProgress = false;
    m_NoProgressTimer = m_ProgressChange = 0.0f;
    return;
  }
  const float progress = mode->GetRacerProgress(this);
  m_NoProgressTimer += kDetectorPeriod;
  // The change is summed without its sign, so riding backwards along the line counts as well. At
  // 0.0001 a step the sum is 0.0015 after fifteen steps, below 0.003, and the car is flagged at 3
  // s; at 0.001 a step the fourth step clears it.
  m_ProgressChange += std::fabs(progress - m_LastProgress);
  m_LastProgress = progress;
  if (m_ProgressChange > kNoProgressChange) {
    m_NoProgress = false;
    m_NoProgressTimer = m_ProgressChange = 0.0f;
  } else if (m_NoProgressTimer + kStepSlack >= kNoProgressTime) {
    m_NoProgress = true;
    m_NoProgressTimer = m_ProgressChange = 0.0f;
  }
}

void RaceCar::UpdateWrongWay() {
  using namespace race_car_crash;
  const vec3 here = GetWorldPosition();
  TarskVehicleController* controller = GetTarskController();
  // The search looks at the last nearest point, the controller's target and the last point's
  // direct neighbours, not at the whole track. The nearest point therefore follows the car link by
  // link, and the target gives the first one.
  std::vector<TarskPathPoint*> candidates = {m_NearestPathPoint, controller ? controller->m_TargetPoint : nullptr};
  if (m_NearestPathPoint) {
    candidates.insert(candidates.end(), m_NearestPathPoint->m_Next.begin(), m_NearestPathPoint->m_Next.end());
    candidates.insert(candidates.end(), m_NearestPathPoint->m_Prev.begin(), m_NearestPathPoint->m_Prev.end());
  }
  TarskPathPoint* nearest = nullptr;
  float best = 0.0f;
  for (TarskPathPoint* point : candidates) {
    if (!point) continue;
    const vec3 d = point->GetWorldPosition() - here;
    const float distance = Dot(d, d);
    // Squared distances are enough for comparing. On a tie the earlier candidate wins, so the
    // stored point, first in the list, does not flip to a neighbour.
    if (!nearest || distance < best) nearest = point, best = distance;
  }
  const bool changed = nearest != m_NearestPathPoint;
  m_NearestPathPoint = nearest;
  const float dt = GetTimeDelta();
  const float now = static_cast<float>(GetTime());
  // Reaching another point with the timer running keeps it running; the reset at the end would
  // otherwise clear it. The respawn is tested here alone, so a rider who has merely turned round
  // is warned, and is put back once he reaches another point with 1.5 s on the timer.
  if (changed && m_WrongWayTimer > 0.0f) {
    m_WrongWayTimer += dt;
    if (m_WrongWayTimer > kWrongWayShownAfter) m_WrongWayStamp = now;
    if (m_WrongWayTimer + kStepSlack >= kWrongWayRespawnAfter && m_RespawnReason != kRespawnReason_WRONGAWAY) {
      Respawn(kRespawnReason_WRONGAWAY, false, false);
    }
    return;
  }
  GameModeKelvo* mode = GetRaceMode();
  if (!changed && nearest && mode && mode->IsRacing() && !nearest->m_Next.empty() && !m_Exploded) {
    vec3 travel = GetChassisVelocity();
    // 250000 is 500 squared. At that speed or below, the way the car faces is used in place of its
    // velocity.
    if (Dot(travel, travel) <= 250000.0f) travel = GetForwardVector();
    travel.y = 0.0f;
    travel.Normalize();
    // Compares flat directions. The limit of -0.1 lets a point up to about 96 degrees off the
    // travel still count as ahead, and a point right under the car counts as ahead too.
    const auto ahead = [&](const TarskPathPoint* point) {
      vec3 d = point->GetWorldPosition() - here;
      d.y = 0.0f;
      if (d.Length() < 0.0001f) return true;
      d.Normalize();
      return Dot(d, travel) >= -0.1f;
    };
    // On an unbranched line A, B, N, C with N nearest, these are B, N, C and A. The car goes the
    // wrong way when C is not ahead and A is; a missing A or C gives no verdict and the timer is
    // cleared.
    TarskPathPoint* before = FirstOf(nearest->m_Prev);
    TarskPathPoint* oneOn = before ? FirstOf(before->m_Next) : nullptr;
    TarskPathPoint* afterNearest = oneOn ? FirstOf(oneOn->m_Next) : nullptr;
    TarskPathPoint* twoBack = before ? FirstOf(before->m_Prev) : nullptr;
    if (afterNearest && twoBack && !ahead(afterNearest) && ahead(twoBack)) {
      m_WrongWayTimer += dt;
      if (m_WrongWayTimer > kWrongWayShownAfter) m_WrongWayStamp = now;
      return;
    }
  }
  m_WrongWayTimer = 0.0f;
  // Minus one means no stamp, which IsWrongWayShown tells by its test for zero or more.
  m_WrongWayStamp = -1.0f;
}

bool RaceCar::IsWrongWayShown() {
  if (m_RespawnReason != kRespawnReason_NONE) return false;
  if (m_WrongWayTimer > race_car_crash::kWrongWayShownAfter) return true;
  return m_WrongWayStamp >= 0.0f && static_cast<float>(GetTime()) - m_WrongWayStamp < race_car_crash::kWrongWayLinger;
}

bool RaceCar::IsStuckShown() {
  // A car just put back has not had the time to be stuck again.
  if (m_RespawnReason != kRespawnReason_NONE || WasRespawnedRecently()) return false;
  const GameModeKelvo* mode = GetRaceMode();
  return (m_Stuck || m_NoProgress) && mode && mode->GetRaceState() > 3;
}

// ---- every frame ----

void RaceCar::UpdateCrashFeedback() {
  using namespace race_car_crash;
  GameModeKelvo* mode = GetRaceMode();
  if (!mode || !mode->IsViewedRacer(this) || IsDead()) return;
  bool dirt = false, water = false;
  for (int i = 0; i < 4; ++i) {
    const Wheel* wheel = GetWheel(i);
    // For 3 s after a hard hit a wheel's surface counts whatever its contact material is.
    if (!wheel || !(wheel->m_iContactMaterial == kMaterialGround || m_HardHitTimer > 0.0f)) continue;
    dirt = dirt || wheel->m_iSurface == kSurfaceMud || wheel->m_iSurface == kSurfaceDirt;
    water = water || wheel->m_iSurface == kSurfaceWater;
  }
  const float dt = GetTimeDelta();
  if (dirt && m_FlightTime < 0.1f) {
    // Dirt sets the timer back to 0.3 and it then runs down past zero. The accumulator is reset
    // once it falls below -1, so gaps shorter than about 1.3 s do not break the sum.
    m_DirtTimer = 0.3f;
    m_DirtAccumulator += dt;
  }
  m_DirtTimer -= dt;
  if (m_DirtTimer < -1.0f) m_DirtAccumulator = -0.1f;
  // The water splat runs while the car rides through water and once more to
  // end it when the car leaves.
  auto* camera = dynamic_cast<CarCameraOffRoad*>(GetCamera());
  if (water && m_FlightTime < 0.1f && GetSpeedKmh() > 5.0f) {
    if (camera) camera->StartWaterSplat(1.0f, 1.0f, 1.0f, 0.0f, true);
    m_WaterShake = true;
  } else if (m_WaterShake) {
    if (camera) camera->StartWaterSplat(1.0f, 1.0f, 1.0f, 0.0f, true);
    m_WaterShake = false;
  }
}

// Asking changes nothing. The answer stays true until NoteWreckEffect stamps the time, after which
// the next effect is due 0.1 s later; a negative stamp means there has been none.
bool RaceCar::IsWreckEffectDue() const {
  const float now = static_cast<float>(GetTime());
  return IsDead() && (m_LastWreckEffectTime < 0.0f || now - m_LastWreckEffectTime >= race_car_crash::kWreckEffectGap);
}

void RaceCar::NoteWreckEffect() { m_LastWreckEffectTime = static_cast<float>(GetTime()); }

void RaceCar::AdvanceCrashTimers(float dt) { m_HardHitTimer = std::max(0.0f, m_HardHitTimer - dt); }

// The crash and respawn part of the car's frame (the frame runs it once the
// car is in play).
void RaceCar::UpdateCrashFrame(float dt) {
  AdvanceCrashTimers(dt);
  // The ghost state given at a respawn ends in the first frame in which the car no longer counts
  // as recently respawned.
  if (m_GhostMode && !WasRespawnedRecently()) SetGhostMode(false, true);
  if (m_SlowMotion) m_SlowMotion->Update(dt);
  UpdateCrashFeedback();
  GameModeKelvo* mode = GetRaceMode();
  if (mode && mode->IsPlayerVehicle(this) && mode->GetGameModeType() != race_mode::kModeArena) UpdateWrongWay();
  // The 0.2 s checks just raise m_Stuck and m_NoProgress; this turns either into a respawn, for AI
  // cars too. If a respawn reason is already set, IsStuckShown answers false and no second one is
  // asked for.
  if (IsStuckShown() && m_RespawnReason != kRespawnReason_STUCK) Respawn(kRespawnReason_STUCK, false, false);
  UpdateBoostFrame(dt);
}
