// The car's marks on the world: tyre tracks, deep-snow tracks and the water
// effects, and the files its effects need.

#include <algorithm>
#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/World/SurfaceTables.h"
#include "games/RoriRUR/Game/World/FireResources.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Vehicle/CarWithFX.h"
#include "race/Vehicle/Wheel.h"

const char* CarWithFXTrackTexture(int surface);

namespace car_fx_tracks {

// Shared by all cars, so the file check runs once per program run, on the first tyre-track update
// with tracks on. It is set before the check starts, so missing textures are logged once and not
// on each update.
bool g_bTexturesBuilt = false;

// The ground is asked first; anything else in the way only when it misses.
constexpr uint32_t kGroundTraceFlags = kTraceStatic | 0x1000;
constexpr uint32_t kAnyTraceFlags = kTraceStatic | kTraceControlObjects;

}  // namespace car_fx_tracks

// Builds nothing itself: it looks for the texture of each surface on disk, logs a missing one and
// carries on with the next.
void CarWithFX::BuildTrackTextures() {
  for (int s = 0; s < kSurfaceCount; ++s) {
    const char* file = CarWithFXTrackTexture(s);
    if (!fs::exists(file)) CrashLog("Nie potrafie znalezc domyslnej tekstury sladow %s\n", file);
  }
}

// Opens, extends or ends one track per wheel from how far its slip exceeds the surface threshold.
// Sideways slip has to pass three times the threshold and the stronger of the two slips sets the
// intensity. With a threshold of 2, a lengthwise slip of 5 gives (5 - 2) / 6 = 0.5, and so does a
// sideways slip of 15: (15 - 6) / 18.
void CarWithFX::UpdateTyreTracks() {
  if (m_bTracksOff) return;
  if (!car_fx_tracks::g_bTexturesBuilt) {
    car_fx_tracks::g_bTexturesBuilt = true;
    BuildTrackTextures();
  }
  for (int w = 0; w < 4; ++w) {
    const Wheel* wheel = GetWheel(w);
    if (!wheel) continue;
    const int s = wheel->m_iSurface;
    const float th = SurfaceSlipThreshold(s);
    const float L = std::fabs(wheel->m_fLongSlipSpeed);
    const float T = std::fabs(wheel->m_fLatSlipSpeed);
    const bool tracking = (L > th || T > 3.0f * th) && s != kWaterSurface && !m_bAirborne;
    float intensity = 0.0f;
    if (tracking) {
      if (L > th) intensity = (L - th) / (3.0f * th);
      if (T > 3.0f * th) intensity = std::max(intensity, (T - 3.0f * th) / (9.0f * th));
      intensity = std::clamp(intensity, 0.0f, 1.0f);
    }
    // A track keeps the texture it was created with, so a change of surface has to end it here.
    // The call below then opens a new one with the new texture if the wheel is still marking.
    if (m_hTrack[w] != -1 && s != m_nTrackSurface[w]) {
      Effects().EndTrack(m_hTrack[w]);
      m_hTrack[w] = -1;
    }
    m_nTrackSurface[w] = s;
    UpdateWheelTrack(w, tracking ? CarWithFXTrackTexture(s) : "", m_hTrack, tracking, intensity);
  }
}

// Snow takes a mark from mere contact, with no slip needed and at full intensity. The handles are
// separate from the tyre tracks, so one wheel can have both kinds open.
void CarWithFX::UpdateSnowTracks() {
  if (m_bSnowTracksOff) return;
  for (int w = 0; w < 4; ++w) {
    const Wheel* wheel = GetWheel(w);
    const bool on = wheel && wheel->IsGrounded() && wheel->m_iSurface == kSnowSurface;
    UpdateWheelTrack(w, kSnowTrackTexture, m_hSnowTrack, on, 1.0f);
  }
}

// Works on one slot of a four-entry handle array, where -1 means no open track. Switching off ends
// the track and resets the slot, so the next switch-on begins a new strip instead of joining up
// with the old one.
void CarWithFX::UpdateWheelTrack(int wheel, const char* texture, int* tracks, bool on, float intensity) {
  const Wheel* w = GetWheel(wheel);
  if (!w) return;
  int& track = tracks[wheel];
  if (!on) {
    if (track != -1) Effects().EndTrack(track);
    track = -1;
    return;
  }
  // Moves the mark 10 units sideways from the wheel position, towards the left vector for wheels 1
  // and 3 and away from it for 0 and 2.
  const float side = (wheel == 1 || wheel == 3) ? 10.0f : -10.0f;
  const vec3 p = w->GetWorldPosition() + GetLeftVector() * side;
  SCollision hit;
  vec3 point = p;
  if (ILevel* level = GetLevel()) {
    // The ray runs from 75 units above the wheel point to 75 below it. If both traces miss, the
    // mark goes at the wheel point itself.
    const vec3 from = p + vec3(0.0f, 75.0f, 0.0f);
    vec3 to = p - vec3(0.0f, 75.0f, 0.0f);
    if (level->Raytrace(16, &hit, from, to, car_fx_tracks::kGroundTraceFlags, this, 0, 0)) {
      point = hit.position;
    } else {
      to = p - vec3(0.0f, 75.0f, 0.0f);
      // Clears whatever the failed trace left, since the material of this hit is passed on with
      // the track point.
      hit = SCollision();
      if (level->Raytrace(1, &hit, from, to, car_fx_tracks::kAnyTraceFlags, this, 0, 0)) point = hit.position;
    }
  }
  // Lifts the mark off the surface found, so the two do not share a plane.
  point += vec3(0.0f, 5.0f, 0.0f);
  if (track == -1) {
    if (!texture || !*texture) return;
    track = Effects().CreateTrack(texture, 8, 4);
    const float width = w->GetWidth() * 0.7f;
    Effects().SetTrackWidths(track, width, width, width);
    // A new track starts at full intensity whatever the caller passed; the caller's value counts
    // from the next update on.
    intensity = 1.0f;
  }
  Effects().SetTrackColour(track, 1.0f, 1.0f, 1.0f, intensity);
  Effects().AppendTrackPoint(track, point, hit.material);
}

// Resets each slot after ending its track, so calling this again does nothing more.
void CarWithFX::EndTyreTracks() {
  for (int* tracks : {m_hTrack, m_hSnowTrack}) {
    for (int w = 0; w < 4; ++w) {
      if (tracks[w] != -1) Effects().EndTrack(tracks[w]);
      tracks[w] = -1;
    }
  }
}

// ---- water ----

void CarWithFX::ScaleWaterEffects() {
  // Reads the settings and writes a separate array, so repeated calls do not multiply up. A first
  // setting of 0.5 becomes 125.
  constexpr float kScale[4] = {250.0f, 75.0f, 75.0f, 250.0f};
  for (int i = 0; i < 4; ++i) m_afBowWaveSizes[i] = m_afBowWaveSettings[i] * kScale[i];
}

// Side 0 tests a point 75 units ahead of the car, any other value one 75 units behind it. A point
// exactly at the water level counts as dry.
bool CarWithFX::IsBowInWater(int side) {
  const ILevel* level = GetLevel();
  if (!level || !level->HasWater()) return false;
  const vec3 point = GetWorldPosition() + GetForwardVector() * (side == 0 ? 75.0f : -75.0f);
  return point.y < level->GetWaterLevel();
}

// A handle of 0 means no effect in that slot. Hidden effects are switched off but still placed, so
// they are in position when shown again.
void CarWithFX::PlaceBowWaves(bool on, int effectA, int effectB) {
  for (int effect : {effectA, effectB}) {
    if (effect == 0) continue;
    ActivateEffect(effect, on && !m_bEffectsHidden);
    if (!on) continue;
    Effects().PlaceAttached(effect, vec3(0.0f, m_fWaterHeightOffset, 75.0f), vec3(0.0f, 0.0f, 1.0f),
                            vec3(0.0f, 1.0f, 0.0f));
  }
}

void CarWithFX::UpdateBowWaves(bool on) {
  // The four handles form two pairs: 0 and 1 for the normal water set, 2 and 3 for the other.
  const int set = m_bAltWaterSet ? 2 : 0;
  int& a = m_ahBowWaves[set];
  int& b = m_ahBowWaves[set + 1];
  const vec3 v = m_vChassisVelocity;
  const float speed = v.Length();
  bool show = false;
  // The limits are in km/h and the velocity in cm/s, hence 27.777779 here and 0.036 below: 1000
  // cm/s is 36 km/h. With a minimum speed of zero or more, this test also keeps the division by
  // speed away from zero.
  if (on && speed > m_fBowWaveMinSpeed * 27.777779f) {
    const float c = Dot(v * (1.0f / speed), GetForwardVector());
    const bool forward = c > m_fBowCosLimit && IsBowInWater(0);
    const bool sideways = std::fabs(c) < m_fSideCosLimit && IsBowInWater(1);
    show = forward || sideways;
  }
  PlaceBowWaves(show, a, b);
  if (!show) return;
  const float kmh = speed * 0.036f;
  // Goes from the minimum rate up to 1 with speed. With a minimum of 0.2, a step value of 0.5
  // gives 0.2 + 0.5 * 0.8 = 0.6.
  const float rate = m_fBowWaveMinRate +
                     LinearStep(m_fBowWaveMinSpeed, m_fBowWaveMaxSpeed, kmh) * (1.0f - m_fBowWaveMinRate);
  for (int effect : {a, b}) {
    if (effect != 0) Effects().SetAttachedEmissionRate(effect, rate);
  }
}

void CarWithFX::UpdateWheelSplashes(int emitter, int particle, int* table, bool on) {
  for (int w = 0; w < 4; ++w) {
    const Wheel* wheel = GetWheel(w);
    const bool wet = on && wheel && wheel->IsGrounded() && wheel->m_iSurface == kWaterSurface;
    // The effect is created the first time a wheel gets wet and its handle stays in the table; a
    // dry wheel just switches it off.
    if (wet && table[w] == 0) table[w] = Effects().CreateAttached(GetID(), emitter, particle);
    ActivateEffect(table[w], wet && !m_bEffectsHidden);
    if (wet && table[w] != 0) {
      Effects().PlaceAttached(table[w], ToLocalPoint(wheel->GetWorldPosition()), vec3(0.0f, 0.0f, 1.0f),
                              vec3(0.0f, 1.0f, 0.0f));
    }
  }
}

void CarWithFX::UpdateSplashes() {
  // The water definitions are left empty, so the splashes come from a car
  // whose owner filled them.
  const int table = m_bAltWaterSet ? 1 : 0;
  UpdateWheelSplashes(0, 0, m_ahSplashes[table], true);
}

// The zero vector is the signal to hide the rings, so a caller cannot show them at exactly the
// world origin.
void CarWithFX::PlaceWaterRings(const vec3& point) {
  if (m_hWaterRings == 0) return;
  const bool show = !(point == vec3());
  ActivateEffect(m_hWaterRings, show && !m_bEffectsHidden);
  if (show) Effects().PlaceAttached(m_hWaterRings, ToLocalPoint(point), vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f));
}

void CarWithFX::UpdateWaterEffects() {
  const ILevel* level = GetLevel();
  const float water = level ? level->GetWaterLevel() : -1.0f;
  // A water level of exactly -1 stands for no water, the same value used when there is no level.
  if (water != -1.0f) {
    const vec3 position = GetWorldPosition();
    // Rings show once the water reaches the car's height plus the offset: at height 100 with an
    // offset of 20, from level 120 up. They are laid at the water's own height.
    if (water >= position.y + m_fWaterHeightOffset) {
      PlaceWaterRings(vec3(position.x, water, position.z));
    } else {
      UpdateBowWaves(false);
      PlaceWaterRings(vec3());
    }
    for (int w = 0; w < 4; ++w) {
      const Wheel* wheel = GetWheel(w);
      if (wheel && wheel->m_iSurface == kWaterSurface) {
        PlayWaterWaveSound();
        // One wheel on water is enough; going on would ask for the same sound once per wet wheel.
        break;
      }
    }
  }
  UpdateBowWaves(true);
  UpdateSplashes();
}

// ---- resources ----

void CarWithFX::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // Turns an effect name into its emitter and particle files and drops empty names. Duplicates are
  // kept, so surfaces sharing an effect list its files repeatedly.
  auto add = [&resources](const char* name, int mode) {
    for (const char* suffix : {"_emiter.fx", "_particle.fx"}) {
      qrv::string file = GetFXFileName(name, suffix, mode);
      if (!file.empty()) resources.push_back(file);
    }
  };
  AddFireResources(resources);
  for (const char* name : {"ExhaustSmoke", "Spark", "BlowCarFire", "CarFire", "BlowCarSmoke", "WaterRings",
                           "WaterWaveFront"}) {
    add(name, 0);
  }
  for (int s = 0; s < kSurfaceCount; ++s) {
    for (const SurfaceStringTable* table : {&SurfaceSlideFX, &SurfaceAccelFX, &SurfaceQuadAccelFX}) {
      add(GetSurfaceTableEntry(s, *table), 0);
    }
  }
  add("WaterWaveFront", 1);
}

void CarWithFX::ResetTrackTexturesCheckForTests() { car_fx_tracks::g_bTexturesBuilt = false; }
