// Full-screen effects of the race camera: mud and water splats, the radial
// blur by speed and boost, the motion blur the follow views keep off, and the
// boost and impact kicks of the eye.

#include <algorithm>
#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/Cameras/CameraMath.h"
#include "race/Cameras/CarCameraOffRoad.h"

namespace {

// Drives the camera's screen effects by writing named post-process values, and shakes the eye with
// short sine kicks. Splats work by request: a flag is set first and the matching Update method
// consumes it later. The water splat's countdown is shared by all cameras, while mud, blur and
// kick state belongs to the single camera. The kicks change the eye and look-at points they are
// handed, so they must run before those points are used for the pose.
constexpr float kEffectsPi = 3.14159265f;

// One water splat for every camera: it outlives the camera that started it.
struct WaterSplatState {
  bool active = false;
  float lifeTime = 0.0f;
  float remaining = 1.0f;
  float strength = 0.0f, spread = 0.0f, shape = 0.0f;
};
WaterSplatState g_WaterSplat;

void SetEffect(const char* name, float value) {
  if (g_pTools) g_pTools->SetPostProcessFloat(name, value);
}

}  // namespace

void ResetWaterSplatState() { g_WaterSplat = WaterSplatState{}; }
bool IsWaterSplatActive() { return g_WaterSplat.active; }

// Replaces any splat still running, whichever camera began it, because the state is shared. The
// keep argument becomes the active flag and so decides whether UpdateWaterSplat counts down the
// lifetime.
void CarCameraOffRoad::StartWaterSplat(float strength, float lifeTime, float spread, float shape, bool keep) {
  if (!m_SplatsEnabled) return;
  m_WaterSplatRequest = true;
  g_WaterSplat = {keep, lifeTime, 1.0f, strength, spread, shape};
}

void CarCameraOffRoad::UpdateMudSplat() {
  // The hit value is a pulse of one update. It is cleared before the request is looked at, so a
  // new hit in the same call still ends with the value at 1.
  if (m_MudHitPulse) SetEffect("f_player_hit", 0.0f), m_MudHitPulse = false;
  if (!m_MudSplatRequest) return;
  SetEffect("f_player_hit", 1.0f);
  SetEffect("f_player_hit_angle", ViewRandom().FloatInRange(0.0f, 360.0f));
  m_SplatOpacity = 1.0f;
  SetEffect("f_splat_opacity", m_SplatOpacity);
  SetEffect("f_splat_clear", 0.0f);
  SetEffect("f_splat_offset", ViewRandom().FloatInRange(0.0f, 1.0f));
  m_MudHitPulse = true;
  m_MudSplatRequest = false;
  const float now = static_cast<float>(GetTime());
  // The sound plays at most once in three seconds, though the picture restarts with every hit.
  if (now - 3.0f > m_LastMudSoundTime) {
    PlaySound2D("MudSplates.wav", false, 1.0f, 0.0f, 0.0f, 6);
    m_LastMudSoundTime = now;
  }
  m_SplatTime = now;
}

void CarCameraOffRoad::UpdateWaterSplat() {
  if (m_WaterSplatRequest) {
    m_SplatOpacity = 1.0f;
    SetEffect("f_splat_opacity", 1.0f);
    SetEffect("f_splat_clear", 0.0f);
    SetEffect("f_splat_offset", 1.0f);
    SetEffect("f_water_splat", 1.0f);
    m_WaterSplatRequest = false;
    m_SplatTime = static_cast<float>(GetTime());
  }
  if (g_WaterSplat.active) {
    // Protects the division below; a lifetime of zero then ends the splat on the first step of
    // normal length.
    if (g_WaterSplat.lifeTime <= 0.0f) g_WaterSplat.lifeTime = 0.0001f;
    // The remainder falls from 1 to 0 over the lifetime: with 2 seconds and a step of 0.02 it
    // loses 0.01 per call. The screen value goes back to zero on the call after the one that ends
    // it.
    g_WaterSplat.remaining -= FrameStep() / g_WaterSplat.lifeTime;
    if (g_WaterSplat.remaining < 0.0f) g_WaterSplat.active = false;
  } else {
    SetEffect("f_water_splat", 0.0f);
  }
}

void CarCameraOffRoad::UpdateRadialBlur(float step, ICameraTarget* vehicle) {
  CameraRadialBlur& r = m_RadialBlur;
  if (!r.enabled || !vehicle) return;
  float c = m_Attaching ? 1.0f : step * r.rate;
  // A long step or an odd rate would overshoot the target, so any fraction outside 0 to 1 jumps
  // straight to it, as attaching does.
  if (c < 0.0f || c > 1.0f) c = 1.0f;
  const float t = LinearStep(r.minSpeed, r.maxSpeed, vehicle->GetSpeed());
  const bool nitro = vehicle->IsNitroActive();
  // Nitro replaces just the upper end of the blend, so at or below the minimum speed it makes no
  // difference.
  const float highRange = nitro ? r.rangeNitro : r.rangeHigh;
  const float highMask = nitro ? r.maskScaleNitro : r.maskScaleHigh;
  r.range += (r.rangeLow + (highRange - r.rangeLow) * t - r.range) * c;
  r.maskScale += c * (r.maskScaleLow + t * (highMask - r.maskScaleLow) - r.maskScale);
  ApplyRadialBlur();
}

void CarCameraOffRoad::ApplyRadialBlur() {
  const CameraRadialBlur& r = m_RadialBlur;
  SetEffect("f_pp_blur_radial_range", r.range);
  SetEffect("f_pp_blur_radial_mask_bias", r.maskBias);
  SetEffect("f_pp_blur_radial_mask_scale", r.maskScale);
  SetEffect("f_pp_blur_radial_center_x", r.centreX);
  SetEffect("f_pp_blur_radial_center_y", r.centreY);
  if (g_pTools) g_pTools->SetPostProcessInt("i_pp_blur_radial_samples", r.samples);
}

void CarCameraOffRoad::ResetMotionBlur() { SetEffect("fMotionBlur_Power", 0.0f); }

void CarCameraOffRoad::LoadNitroEffectsParams() {
  // Without the file the current kick parameters stay in force.
  if (!fs::exists(kNitroFile)) return;
  ScriptRef script = LoadScript(kNitroFile);
  for (ScriptRef k = script; k; k = k.Next()) {
    if (!k.IsKeyword("SetNitroEffectsParams")) continue;
    m_NitroKickFrequency = k.GetFloat(0);
    m_NitroKickAmplitude = k.GetFloat(1);
    m_NitroKickThird = k.GetFloat(2);
    m_NitroKickFullStrength = k.GetFloat(3);
    m_NitroKick.mode = k.GetInt(4);
  }
  script.Release();
}

// Plays one half sine per run, out and back along a random direction around the view axis. When a
// run is over, the next call starts another in a new direction for as long as the kick is enabled.
void CarCameraOffRoad::ApplyNitroKick(vec3& eye, const vec3& viewDir, const vec3& up, vec3& lookAt) {
  CameraNitroKick& k = m_NitroKick;
  if (!k.enabled || k.amplitude == 0.0f || k.frequency == 0.0f) return;
  const float now = static_cast<float>(GetTime());
  if (!k.running) {
    k.direction = cam::Normalized(cam::Rotate(up, ViewRandom().FloatInRange(0.0f, 360.0f), viewDir)) * k.amplitude;
    k.running = true;
    k.startTime = now;
    // A frequency of 10 gives a run of 0.1 seconds; below 2 the length is capped at half a second.
    k.halfPeriod = std::min(1.0f / k.frequency, 0.5f);
  }
  const float elapsed = now - k.startTime;
  const float s = std::sin(elapsed * kEffectsPi / k.halfPeriod);
  if (elapsed >= k.halfPeriod) k.running = false;
  // Mode 0 moves the eye, mode 1 the look-at point, and mode 2 both in opposite directions, which
  // swings the view more strongly.
  if (k.mode == 0 || k.mode == 2) eye += k.direction * s;
  if (k.mode == 1 || k.mode == 2) lookAt -= k.direction * s;
}

void CarCameraOffRoad::StartImpactKick(const vec3& axis, const vec3& vector, float spare, float amplitude,
                                       float frequency, float duration) {
  CameraImpactKick& k = m_ImpactKick;
  k.duration = duration;
  k.direction = cam::Normalized(cam::Rotate(vector, ViewRandom().FloatInRange(0.0f, 360.0f), axis)) * amplitude;
  // A zero frequency is stored as a zero half period, which ApplyImpactKick takes as a reason to
  // stop.
  k.halfPeriod = frequency != 0.0f ? 1.0f / frequency : 0.0f;
  k.startTime = static_cast<float>(GetTime());
  k.spare = spare;
  k.active = true;
}

// Swings eye and look-at point in opposite directions until the duration is over. The argument
// order is the reverse of ApplyNitroKick, with the look-at point first.
void CarCameraOffRoad::ApplyImpactKick(vec3& lookAt, vec3& eye) {
  CameraImpactKick& k = m_ImpactKick;
  const float elapsed = static_cast<float>(GetTime()) - k.startTime;
  if (elapsed >= k.duration || k.halfPeriod <= 0.0f) {
    k.active = false;
    return;
  }
  // The swing fades quickly at first and slowly later: the factor is 1 at the start, 0.5 after
  // 0.05 seconds and 0.1 after 0.45.
  const float damping = 0.05f / (elapsed + 0.05f);
  const float s = std::sin(elapsed * kEffectsPi / k.halfPeriod);
  eye += k.direction * (damping * s);
  lookAt -= k.direction * (damping * s);
}
