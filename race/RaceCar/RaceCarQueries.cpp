// The race car's answers to the race: the car operations it replaces, the
// wheel surfaces and the ground adhesion of its physics step, ghost mode,
// finishing, the rider, the sensor records and the small queries of the race
// mode, the rider and the cameras.

#include <map>
#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_world.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Quad/WheelOffRoad.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/TrackSensor.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"
#include "race/RaceCar/RaceCarCasts.h"

namespace race_car_queries {
constexpr uint32_t kCarCollisionBits = 0x63000;
constexpr int kMaterialGround = 6;
}  // namespace race_car_queries

// Gives null when the level is not a BrimelModule or its manager is of another class, so callers
// must check.
IGSObject* RaceCar::GetForceFeedbackManager() const {
  auto* module = race_casts::LiveCast<BrimelModule>(GetLevel());
  return module ? race_casts::LiveCast<KelvoForceFeedbackManager>(module->GetForceFeedbackManager()) : nullptr;
}

// ---- the car's operations it replaces ----

float RaceCar::GetThrottle() {
  // Death is tested before the boost, so a dead car gives no throttle even while free boost time
  // remains.
  if (IsDead()) return 0.0f;
  return m_FreeBoostTime > 0.0f ? 1.0f : m_fThrottle;
}

float RaceCar::GetBrake() {
  // During a free boost the brake reads as zero, so it cannot work against the forced full
  // throttle.
  if (IsDead() || m_FreeBoostTime > 0.0f) return 0.0f;
  return m_fBrake;
}

float RaceCar::GetDriveInput() { return m_FreeBoostTime > 0.0f ? 1.0f : Car::GetDriveInput(); }

// The speed is computed at most once per raising of the dirty flag. Code that changes the chassis
// velocity must raise the flag, or the old speed is returned.
float RaceCar::GetSpeedKmh() {
  if (m_SpeedKmhDirty) RefreshSpeedKmh();
  return m_SpeedKmhCache;
}

void RaceCar::RefreshSpeedKmh() {
  // Velocities are in centimetres per second, and 1 cm/s is 0.036 km/h: a length of 1000 reads as
  // 36 km/h.
  m_SpeedKmhCache = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody).Length() * 0.036f : 0.0f;
  m_SpeedKmhDirty = false;
}

vec3 RaceCar::GetVelocity() {
  return HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3();
}

bool RaceCar::IsInPlay() {
  if (m_InPlay) return true;
  const GameModeKelvo* mode = GetRaceMode();
  return mode && mode->IsRacing();
}

bool RaceCar::IsControlled() { return m_InPlay || IsReplayPlayingBack(); }

// ---- physics-step services ----

void RaceCar::UpdateWheelSurfaces() {
  if (!GetLevel()) return;
  const vec3 p = GetWorldPosition();
  for (Wheel* wheel : m_apWheels) {
    if (!wheel) continue;
    const int m = wheel->m_iContactMaterial;
    if (m == race_car_queries::kMaterialGround) {
      // The terrain map is sampled at the car's position, not the wheel's, so all wheels on ground
      // material get the same surface. Other materials from 5 to 17 go through the table, and the
      // rest ride as dirt.
      wheel->m_iSurface = GetTerrainSurface(p.x, p.y, p.z);
    } else if (m >= 5 && m <= 17) {
      wheel->m_iSurface = TerrainTypeForMaterial(m);
    } else {
      wheel->m_iSurface = kTerrainDirt;
    }
  }
}

float RaceCar::GetWheelRoughness(int wheel) {
  const Wheel* w = GetWheel(wheel);
  return w ? TerrainRoughness(w->m_iSurface) : 0.0f;
}

// Presses the car to what it rides on. Grounded wheels are pushed against their own contact
// normal, the other wheels along a shared direction, and the chassis along its own down axis. Each
// force is scaled by the body's mass, so light and heavy bodies get the same acceleration.
void RaceCar::ApplyGroundAdhesion() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 up = bind->GetBodyTransform(m_hChassisBody).GetRow(1);
  const float s = GetAdhesionScale();
  const bool flying = m_iWheelsTouching == 0;
  // With no wheel touching, the chassis is pulled straight down in the world at a fixed strength,
  // whatever way the car is tilted.
  const float k = flying ? 1300.0f : GetAdhesionStrength();
  const vec3 chassisDirection = flying ? vec3(0.0f, -1.0f, 0.0f) : up * -1.0f;
  // Starting from world down gives airborne wheels a direction even when no wheel is grounded. Two
  // grounded wheels with normals (0, 1, 0) make it (0, -3, 0), then (0, -1.5, 0), and normalizing
  // gives (0, -1, 0).
  vec3 sum(0.0f, -1.0f, 0.0f);
  int n = 0;
  for (Wheel* wheel : m_apWheels) {
    if (!wheel || !wheel->IsGrounded()) continue;
    ++n;
    sum -= wheel->m_vContactNormal;
    bind->AddBodyForce(wheel->GetBody(), wheel->m_vContactNormal * (-k * s * wheel->GetMass()));
  }
  if (n > 0) {
    sum *= 1.0f / static_cast<float>(n);
    // Normals can cancel the starting vector out; the length test avoids normalizing a zero
    // vector.
    if (sum.Length() > 1e-6f) sum.Normalize();
  }
  for (Wheel* wheel : m_apWheels) {
    if (wheel && !wheel->IsGrounded()) bind->AddBodyForce(wheel->GetBody(), sum * (k * s * wheel->GetMass()));
  }
  vec3 force = chassisDirection * (bind->GetBodyMass(m_hChassisBody) * s * k);
  // On its back the car is held down only once it is fast enough to fly off.
  if (up.y < 0.0f) {
    const float w = bind->GetBodyVelocity(m_hChassisBody).Length();
    // 1388.8889 cm/s is 50 km/h, where the power's base reaches 1. At half that speed the factor
    // is 0.5 to the tenth, about 0.001, so a slow overturned car is hardly held at all.
    if (w < 1388.8889f) force *= std::clamp(std::pow(w * 0.00072f, 10.0f), 0.0f, 1.0f);
  }
  bind->AddBodyForce(m_hChassisBody, force);
}

// The race mode keeps no covering objects of its own: nothing covers the car.

// ---- ghost mode and collisions ----

void RaceCar::SetGhostMode(bool on, bool restoreSkin) {
  (void)restoreSkin;
  if (m_SkinLocked || m_IsGhostCar) return;
  if (!m_GhostMode && on) {
    SetCarCollisions(false);
    m_GhostMode = true;
  } else if (m_GhostMode && !on && SetCarCollisions(true)) {
    m_GhostMode = false;
  }
}

// False means only that collisions could not come back yet because another racer is near. True
// also covers the cases where nothing was changed, and the case where the race has racer
// collisions switched off, so ghost mode can still end there.
bool RaceCar::SetCarCollisions(bool on) {
  GameModeKelvo* mode = GetRaceMode();
  if (!mode || (on && mode->GetGameModeType() == race_mode::kModeFreeRace)) return true;
  const bool allow = on && mode->AreRacerCollisionsEnabled();
  if (!HasPhysicsBind()) return true;
  IOdePhysicsBind* bind = OdePhysicsBind();
  uint32_t mask = bind->GetCollisionMask();
  if (allow) {
    // Restoring the bits next to another racer could make two overlapping cars collide at once.
    if (m_GhostMode && mode->IsNearOtherRacer(this)) return false;
    mask |= race_car_queries::kCarCollisionBits;
  } else {
    mask &= ~race_car_queries::kCarCollisionBits;
  }
  bind->SetCollisionMask(mask);
  if (!SimulatesPhysics()) SaveCollideFlags();
  return true;
}

// ---- finishing ----

void RaceCar::FinishRace(float time) {
  SetFinishTime(time);
  Park();
  m_Finished = true;
  // The method is looked up by its name, so renaming UpdatePhysicsParams means changing this
  // string too.
  DisableCallMethod(s_RTTI.FindMethod("UpdatePhysicsParams"));
}

void RaceCar::SetFinishTime(float time) { m_FinishTime = time; }
float RaceCar::GetFinishTime() const { return m_FinishTime; }

bool IsRacerFinished(RaceCar* car) {
  if (!car) return false;
  const GameModeKelvo* mode = CurrentRaceMode();
  // In a free race the score alone decides, and the car's own finish flags are not consulted.
  if (mode && mode->GetGameModeType() == race_mode::kModeFreeRace) return mode->GetRacerModeScore(car) < 900.0f;
  // A finish the race's forced end made up is no finish of the rider's.
  if (!car->HasFinished() || car->IsTimeSimulated() || car->AreResultsNotCounted()) return false;
  const IRaceNetPlayer* record = mode ? mode->GetNetRecord(car) : nullptr;
  return !record || !record->HasRanOutOfTime();
}

namespace {
std::map<std::wstring, std::vector<int>>& EventRacerPointsTable() {
  static std::map<std::wstring, std::vector<int>> table;
  return table;
}
}  // namespace

// An unknown name gets an empty entry. The reference survives later insertions, as map elements do
// not move, but not ResetEventRacerPoints.
std::vector<int>& EventRacerPoints(const std::wstring& name) { return EventRacerPointsTable()[name]; }

// Races are counted from 0 and gaps are filled with zeros: recording race 2 first for a new racer
// gives 0, 0 and the points. Recording the same race again replaces its points.
void RecordEventRacerPoints(const std::wstring& name, int raceIndex, int points) {
  if (raceIndex < 0) return;
  std::vector<int>& races = EventRacerPoints(name);
  if (races.size() <= static_cast<size_t>(raceIndex)) races.resize(static_cast<size_t>(raceIndex) + 1, 0);
  races[static_cast<size_t>(raceIndex)] = points;
}

void ResetEventRacerPoints() { EventRacerPointsTable().clear(); }

// In a net game index 0 earns 12 points and index 11 earns 1. Otherwise the first three earn 3, 2
// and 1 and the rest nothing.
int GetRacerPoints(RaceCar* car) {
  if (!IsRacerFinished(car)) return 0;
  const int i = car->GetRaceRecordIndex();
  if (i < 0 || i > 11) return 0;
  if (g_pGame && g_pGame->IsNetGame()) return 12 - i;
  return i < 3 ? 3 - i : 0;
}

// ---- the rider ----

// AI racers take the riders nobody rides yet, at random; the player rides the
// selected one, the first when the selection is locked.
const DriverDefinition* RaceCar::ChooseDriverDefinition(bool ai) {
  auto* garage = dynamic_cast<IGarageDrivers*>(KelvoGame::GetGarageDataManager());
  if (!garage || garage->GetDriverDefinitionCount() <= 0) return nullptr;
  if (ai) {
    std::vector<int>& free = garage->GetDriversNotGivenOut();
    // Once every rider has been given out, the draw is made from all of them, so riders can
    // repeat.
    if (free.empty()) return garage->GetDriverDefinition(RaceRandom().Int(garage->GetDriverDefinitionCount()));
    const size_t pick = static_cast<size_t>(RaceRandom().Int(static_cast<int>(free.size())));
    const int index = free[pick];
    // The last entry fills the gap, which avoids shifting the list; its order does not matter to a
    // random draw. The index must be read before this line overwrites it.
    free[pick] = free.back();
    free.pop_back();
    return garage->GetDriverDefinition(index);
  }
  const DriverDefinition* selected = garage->GetDriverDefinition(garage->GetSelectedDriver());
  if (!selected || !selected->IsAvailable()) {
    // The fallback is written back to the garage, so the player's selection itself changes, not
    // just this car's rider.
    garage->SetSelectedDriver(0);
    selected = garage->GetDriverDefinition(0);
  }
  return selected;
}

void RaceCar::CreateDriver() {
  CRTTI* record = FindGameClass("RaceCarDriver");
  auto* driver = record ? dynamic_cast<RaceCarDriver*>(CreateObject(record, false, nullptr)) : nullptr;
  if (!driver) return;
  // The choice is kept, so making the rider again reuses it and does not take another one from the
  // free list.
  if (!m_DriverDefinition) m_DriverDefinition = ChooseDriverDefinition(IsAI());
  if (m_DriverDefinition) {
    driver->SetMeshName((IsAI() ? m_DriverDefinition->aiMesh : m_DriverDefinition->playerMesh).c_str());
    driver->SetSkinName(m_DriverDefinition->skin.c_str());
  }
  // The car, mesh and skin are set before the driver is initialised and attached, so they are in
  // place for those steps.
  driver->m_Car = this;
  driver->InitObject(nullptr);
  driver->AttachToVehicle();
  driver->ActivateOnModule();
  m_Driver = driver;
  m_RiderMesh = driver;
}

void RaceCar::DetachWheels() {
  for (Wheel* wheel : m_apWheels) {
    if (auto* offRoad = dynamic_cast<WheelOffRoad*>(wheel)) offRoad->Detach();
  }
}

// ---- sensor records ----

int RaceCar::AddPendingSensorSlot(sensor_Track* sensor) {
  if (!sensor || sensor->GetID() <= 0) return 4;
  for (int i = 0; i < 4; ++i) {
    if (m_PendingSensors[i]) continue;
    m_PendingSensors[i] = sensor->GetID();
    return i;
  }
  return 4;
}

bool RaceCar::IsPendingSensor(const sensor_Track* sensor) const {
  if (!sensor || sensor->GetID() <= 0) return false;
  return std::find(std::begin(m_PendingSensors), std::end(m_PendingSensors), sensor->GetID()) !=
         std::end(m_PendingSensors);
}

// Frees only the first match, so a sensor added twice needs two removals.
void RaceCar::RemovePendingSensor(sensor_Track* sensor) {
  if (!sensor || sensor->GetID() <= 0) return;
  for (int& entry : m_PendingSensors) {
    if (entry == sensor->GetID()) {
      entry = 0;
      return;
    }
  }
}

// The value is the stored end time, not the time left; 0 means the sensor has no record.
float RaceCar::GetSensorCooldown(const sensor_Track* sensor) const {
  for (const SensorCooldown& entry : m_SensorCooldowns) {
    if (entry.sensor == sensor && sensor) return entry.endTime;
  }
  return 0.0f;
}

void RaceCar::SetSensorCooldown(sensor_Track* sensor, float time) {
  for (SensorCooldown& entry : m_SensorCooldowns) {
    if (entry.sensor == sensor && sensor) {
      entry.endTime = time;
      return;
    }
  }
  // The four entries form a ring: a fifth sensor replaces the one written first. Updating a known
  // sensor above changes its time but not its turn to be replaced.
  m_SensorCooldowns[m_SensorCooldownWrite] = SensorCooldown{sensor, time};
  m_SensorCooldownWrite = (m_SensorCooldownWrite + 1) % 4;
}

// ---- small queries ----

void RaceCar::SetWheelSetting(float x) {
  m_WheelSetting = std::clamp(x, 0.0f, 1.0f);
  const float low = GetWheelSettingLow(), high = GetWheelSettingHigh();
  // The clamped setting blends between the two ends: with a low of 2 and a high of 6, 0.25 gives
  // 3.
  for (int i = 0; i < 4; ++i) ApplyWheelSetting(i, low + (high - low) * m_WheelSetting);
}

mtx43 RaceCar::GetHandGripMatrix(bool left) {
  (void)left;
  mtx43 identity;
  // The grips sit on the handlebar part mesh, which only a quad carries.
  return m_VehicleType == EOffroadVehicleType_QUAD ? GetWorldMatrix() : identity;
}

float RaceCar::GetMeanWheelHeadingSide() {
  const vec3 left = GetLeftVector();
  float sum = 0.0f;
  // Each term is the share of a wheel's heading that points to the car's left. A missing wheel
  // adds zero but still counts in the division by four.
  for (Wheel* wheel : m_apWheels) sum += wheel ? Dot(wheel->m_vHeading, left) : 0.0f;
  return sum * 0.25f;
}

// Averages the box's x and y sizes and leaves out z: 200 by 100 gives 150.
float RaceCar::GetMeshHalfExtent() {
  vec3 a, b;
  GetMeshExtentsLocal(a, b);
  return ((b.y - a.y) + (b.x - a.x)) * 0.5f;
}

void RaceCar::CreateAuxBody() {}


void RaceCar::SnapToTopGear() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  if (v.Normalize() < 0.001f) v = GetForwardVector();
  bind->SetBodyVelocity(m_hChassisBody, v);
  if (m_pGearbox) m_pGearbox->SetGearDirect(m_pGearbox->GetGearsNum());
}

float RaceCar::PredictGroundClearance(float t) {
  const vec3 p = GetWorldPosition();
  const vec3 v = GetVelocity();
  const vec3 up(0.0f, 1.0f, 0.0f);
  // The position after t seconds is the current velocity carried forward, less a drop that grows
  // with t. At 0.5 the drop is 1140 * 0.48 * 0.5, about 274 units.
  const vec3 q = p + (v - up * (1140.0f * (t - 0.02f))) * t;
  ILevel* level = GetLevel();
  SCollision hit;
  vec3 to = q - up * 1000.0f;
  // The ray reaches 1000 units down, which scales to 10, so the 10000 returned on a miss stands
  // well apart from a measured clearance.
  if (!level || !level->Raytrace(27, &hit, q, to, 0, nullptr, 0, 0)) return 10000.0f;
  return (q.y - to.y) * 0.01f;
}

// ---- the race as the rider sees it ----

bool RaceCar::IsBeforeRunning() const {
  const GameModeKelvo* mode = GetRaceMode();
  return mode && mode->IsBeforeStart();
}

// The rider waits for its start only once the final count has begun.
bool RaceCar::IsCountingDown() const {
  const GameModeKelvo* mode = GetRaceMode();
  return mode && mode->IsInFinalCountdown();
}

float RaceCar::GetCountdownLength() const { return 3.0f; }

// ---- sounds ----

bool RaceCar::CanPlayIgnitionSound() {
  // Without a race mode the answer is no, the same as during the race.
  const GameModeKelvo* mode = GetRaceMode();
  return mode && !mode->IsRacing();
}

float RaceCar::UpdateSoundLoad() {
  if (m_pGearbox && m_pGearbox->IsNeutral()) {
    float target = 0.0f;
    if (GetDriveInput() != 0.0f) {
      // An automatic gearbox in reverse is driven with the brake pedal, so the brake supplies the
      // load there.
      target = m_pGearbox->IsManual() || !m_pGearbox->IsReverseGear() ? GetThrottle() : GetBrake();
    }
    m_fSoundLoad = Approach(target, m_fSoundLoad, 0.1f, 0.05f);
    return m_fSoundLoad;
  }
  m_fSoundLoad = m_pEngine ? m_pEngine->GetLoad() : 0.0f;
  // In gear the throttle is a floor under the engine's load: a load of 0.3 with a throttle of 0.6
  // sounds as 0.6. Nitro comes last and overrides both with full load.
  if (m_fSoundLoad < ThrottleAmount) m_fSoundLoad = ThrottleAmount;
  if (IsNitroActive()) m_fSoundLoad = 1.0f;
  return m_fSoundLoad;
}
