// The race car's sounds of the ground it rides on and hits: rolling, turning
// and debris per surface, impacts and landings, and the rider's cheering.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/RuntimeRand.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/Wheel.h"

namespace race_car_surface_sounds {
// The inverse, 0.036, is used below to turn a contact speed back into km/h.
constexpr float kKmhToUnits = 27.777779f;
constexpr int kMaterialGround = 6;
constexpr int kMaterialOwn = 19;
constexpr int kTerrainWood = 11;
constexpr int kTerrainSand = 14;

bool IsSoftRoll(int t) { return t >= 3 && t <= 7; }
// These grounds are heard even from a car the race camera is not following, provided the sound
// detail is 2.
bool IsLoud(int t) { return t == 2 || t == 3 || t == 11 || t == 15; }
bool IsViewedByRaceCamera(const RaceCar* car) {
  const CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  return camera && camera->GetTarget() == static_cast<const IGSObject*>(car);
}
// Fits the numbering of the sound files: 7 becomes "07" and 12 stays "12".
std::string TwoDigits(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }
}  // namespace race_car_surface_sounds

// Counts only grounded wheels with a valid material. With no wheel on the ground all counts are
// zero and the result is code 0.
int RaceCar::GetMainSurface() {
  std::array<int, kSurfaceMaterialCount> counts{};
  for (const Wheel* wheel : m_apWheels) {
    if (!wheel || !wheel->IsGrounded()) continue;
    const int m = wheel->m_iContactMaterial;
    if (m >= 0 && m < kSurfaceMaterialCount) ++counts[m];
  }
  // The first of the largest counts: a tie keeps the lower code.
  return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

void RaceCar::UpdateSurfaceSounds(bool useStoredSpeed) {
  using namespace race_car_surface_sounds;
  CarSoundsHelper& sounds = *m_SoundPlayer;
  const int detail = GetSoundDetail(false);
  const bool full = (detail == 2 && IsViewedByRaceCamera(this)) || (useStoredSpeed && IsLocalPlayerCar());
  if (!full && detail != 2) {
    sounds.StopAllSounds();
    return;
  }
  const float dt = GetTimeDelta();
  const float s = useStoredSpeed ? m_StoredCollisionSpeed : GetSpeedKmh();
  const int m = GetMainSurface();
  const vec3 p = GetWorldPosition();
  // The ground material says only that it is terrain, so the track is asked at the car's position.
  // Materials 5 to 17 otherwise map to a fixed type and the rest count as dirt.
  const int t = m == kMaterialGround ? GetTerrainSurface(p.x, p.y, p.z)
                : m >= 5 && m <= 17  ? TerrainTypeForMaterial(m)
                                     : kTerrainDirt;
  int& c = m_RollSurface;
  float& w = m_RollSwitchTime;
  if (t == c) {
    // Coming back to the current ground refills the wait, so short patches never add up to a
    // change.
    w = 0.5f;
  } else {
    w -= dt;
    // Between soft grounds the rolling sound waits half a second before it
    // changes, so a patchy track does not chop it up.
    if (!(w > 0.0f && IsSoftRoll(t) && IsSoftRoll(c))) {
      // The old layers are cut when the wait is over, when wood or metal begins or ends, and on
      // water. In the remaining cases the surface changes while they play on.
      if (w <= 0.0f || (t == kTerrainWood) != (c == kTerrainWood) || (t == kTerrainMetal) != (c == kTerrainMetal) ||
          t == kTerrainWater) {
        sounds.StopLayers(CSC_RIDE);
      }
      c = t;
      w = 0.5f;
    }
  }
  if (IsDead()) {
    for (int category : {CSC_RIDE, CSC_TURN, CSC_ENV}) sounds.StopLayers(category);
    return;
  }
  const auto ride = [&](float v, float b) {
    sounds.PlayTypedSoundEx(CSC_RIDE, c, t, -1, 0.0f, true, true);
    // In the air the rolling volume is cut at once instead of easing down: 0.2 seconds leave 0.3
    // of it, and from 0.5 seconds it is silent.
    if (m_FrameAirTime > 0.1f) m_RideVolume.value = v * std::max(0.0f, 0.5f - m_FrameAirTime);
    m_RideVolume.MoveTowards(dt, v);
    sounds.SetLayerVolumes(CSC_RIDE, 0.5f * m_RideVolume.value, m_RideVolume.value, SoundGroups::kVehicleSfx);
    sounds.SetLayerBaseVolumes(CSC_RIDE, 0.5f * b, b);
  };
  if (!full) {
    if (IsLoud(t) || IsLoud(c)) {
      ride(std::clamp(s * 0.0125f, 0.0f, 1.0f), LinearStep(30.0f, 120.0f, s) + 0.5f);
    } else {
      sounds.StopLayers(CSC_RIDE);
    }
    return;
  }
  const bool sand = t == kTerrainSand;
  const float b = sand ? LinearStep(20.0f, 100.0f, s) + 0.5f : LinearStep(30.0f, 120.0f, s) + 0.5f;
  // Sand is at full volume from 5 km/h. Other grounds grow with speed but stop at 0.7, which they
  // reach at 56 km/h.
  ride(sand ? std::min(1.0f, s * 0.2f) : std::clamp(s * 0.0125f, 0.0f, 0.7f), b);
  sounds.PlayTypedSound(CSC_TURN, c, -1, 0.0f, true, true);
  // Needs both steering and speed: half steering at 80 km/h gives 0.5.
  float turnTarget = std::clamp(std::fabs(GetSteerInput()) * s * 0.0125f, 0.0f, 1.0f);
  if (m_FrameAirTime > 0.1f) m_TurnVolume.value = 0.0f, turnTarget = 0.0f;
  m_TurnVolume.MoveTowards(dt, turnTarget);
  sounds.SetCategoryVolume(CSC_TURN, m_TurnVolume.value, SoundGroups::kVehicleSfx);
  if (m_FrameAirTime > 0.1f) return;
  // Debris by chance rather than by timer: the faster and the more throttle,
  // the likelier a stone or a clod this frame.
  const int q = static_cast<int>(LinearStep(20.0f, 120.0f, s) * 10.0f + GetThrottle() * 10.0f);
  // At 120 km/h with full throttle q is 20, a chance of 1 in 25 each frame; a q of 1 gives 1 in
  // 500. With q at 0 the division is not reached.
  if (q > 0 && RuntimeRand() % std::max(1, 500 / q) == 0) sounds.PlayTypedSound(CSC_ENV, t, -1, b, false, false);
}

// ---- impacts ----

void RaceCar::AdvanceImpactTimers(float dt) {
  for (float& timer : m_ImpactTimers) timer += dt;
}

void RaceCar::AdvanceSurfaceTimers(float physicsNow) {
  // A physics clock that jumps back counts as no time passed, so the timers do not run backwards.
  const float p = std::max(0.0f, physicsNow - m_SurfaceTimerStamp);
  m_SurfaceTimerStamp = physicsNow;
  for (float& timer : m_SurfaceTimers) timer += p;
  AdvanceImpactTimers(p);
}

void RaceCar::PlayImpactSounds(const ImpactContact& contact) {
  using namespace race_car_surface_sounds;
  if (GetSoundDetail(false) == 0 || m_BlackScreen) return;
  CarSoundsHelper& sounds = *m_SoundPlayer;
  const int material = contact.ownMaterial ? kMaterialOwn : contact.material;
  const float s = contact.speed.Length();
  // Even a light touch plays at 0.75; only the last quarter depends on the impact speed.
  const float volume = std::clamp(LinearStep(10.0f, 50.0f, s * 0.036f), 0.75f, 1.0f);
  const float collisionSpeed = m_CollisionSpeedKmh * kKmhToUnits;
  // True while the contact normal is less than 120 degrees from the car's up direction.
  const bool upright = Dot(GetUpVector(), contact.normal) > -0.5f;
  const auto terrainAt = [this](const vec3& q) { return GetTerrainSurface(q.x, q.y, q.z); };
  if (m_FrameGroundTime < 0.25f && m_FrameLastAirTime > 0.25f) {
    const int terrain = terrainAt(contact.point);
    if (contact.landing) m_LandingFX.Trigger(terrain, material);
    // Several wheels touch down almost together; the 0.1 second timer makes one sound of them. The
    // landing effect above is not held back by it.
    if (m_ImpactTimers[kImpactTimerLanding] > 0.1f) {
      const int category = s > m_HardLandingSpeedKmh * kKmhToUnits ? CSC_LAND_HARD : CSC_LAND;
      sounds.PlayTypedSound(category, terrain, -1, volume, false, false);
      m_ImpactTimers[kImpactTimerLanding] = 0.0f;
      m_LandedSound = true;
    }
  } else {
    m_LandedSound = false;
  }
  // Waits for a quarter of a second on the ground, so a touchdown is heard as a landing and not as
  // a collision too. Contacts with ownMaterial set skip the speed and upright tests.
  if (m_GroundTimeRun > 0.25f && material != kMaterialGround && !contact.carHit &&
      m_ImpactTimers[kImpactTimerSurface] > 0.1f && (contact.ownMaterial || (s > collisionSpeed && upright))) {
    sounds.PlayTypedSound(CSC_COLLIDE_WITH_SURFACE, material, -1, volume, false, false);
    m_ImpactTimers[kImpactTimerSurface] = 0.0f;
  }
  if (m_GroundTimeRun > 0.25f && material == kMaterialGround && m_ImpactTimers[kImpactTimerTerrain] > 0.1f &&
      s > collisionSpeed && upright) {
    sounds.PlayTypedSound(CSC_COLLIDE_WITH_TERRAIN_SURFACE, terrainAt(contact.point), -1, volume, false, false);
    m_ImpactTimers[kImpactTimerTerrain] = 0.0f;
  }
  if (contact.carHit && m_ImpactTimers[kImpactTimerCarHit] > 0.1f) {
    const float now = static_cast<float>(GetTime());
    // The timer restarts only if a sound really began, so after a refusal the next contact may try
    // again.
    if (sounds.PlayCategorySound(CSC_COLLIDE_WITH_CAR, volume, false, false, SoundGroups::kVehicleSfx, now) != 0) {
      m_ImpactTimers[kImpactTimerCarHit] = 0.0f;
      CarSoundsHelper::s_LastCarHitTime = now;
    }
  }
}

// ---- cheering ----

void RaceCar::PlayCheer(CheerRecord& cheer) {
  if (!cheer.car) return;
  int variant = RaceRandom().IntInRange(0, 12);
  // Never the same cry twice in a row.
  while (variant == cheer.lastVariant) variant = RaceRandom().IntInRange(0, 12);
  cheer.lastVariant = variant;
  // Stored from the car's own clock. The times passed to CheerOnLanding and CheerOnEvent must come
  // from the same clock for their comparisons to hold.
  cheer.lastPlayTime = static_cast<float>(cheer.car->GetTime());
  const std::string name = "player_excitement_" + race_car_surface_sounds::TwoDigits(variant) + ".wav";
  SoundPlaySound2D(cheer.car, name.c_str(), false, 1.0f, SoundGroups::kEnvironmentSfx, 0);
}

// Leaves lastPlayTime alone, so a letdown does not delay the next cheer.
void RaceCar::PlayLetdown(CheerRecord& cheer) {
  if (!cheer.car) return;
  const std::string name = "player_letdown_" + race_car_surface_sounds::TwoDigits(RaceRandom().IntInRange(0, 2)) + ".wav";
  SoundPlaySound2D(cheer.car, name.c_str(), false, 1.0f, SoundGroups::kEnvironmentSfx, 0);
}

void RaceCar::CheerAfterDelay(RaceCar* car) {
  if (car && static_cast<float>(car->GetTime()) - car->m_Cheer.lastPlayTime > 2.0f) PlayCheer(car->m_Cheer);
}

void RaceCar::CheerOnLanding(CheerRecord& cheer, float time) {
  if (time - cheer.lastPlayTime > 2.0f) PlayCheer(cheer);
}

void RaceCar::CheerOnEvent(int eventType, CheerRecord& cheer, float time) {
  const bool airborne = cheer.car && cheer.car->m_bAirborne;
  if (!airborne) cheer.count = 0;
  // A new event only starts its clock. The cheer comes from a later call, once the same event has
  // lasted more than half a second.
  if (eventType != cheer.eventType) {
    cheer.eventType = eventType;
    cheer.eventStartTime = time;
    cheer.played = false;
    return;
  }
  if (eventType == 11 || eventType == 12 || eventType == 22 || cheer.played || time - cheer.eventStartTime <= 0.5f) return;
  // One cheer a flight, however many tricks it holds.
  if (airborne && cheer.count++ > 0) return;
  PlayCheer(cheer);
  cheer.played = true;
  // Forgets the event, so the next call with the same type counts as new: it clears played and
  // restarts the half second. During a flight the count above still blocks a second cheer.
  cheer.eventType = 22;
}
