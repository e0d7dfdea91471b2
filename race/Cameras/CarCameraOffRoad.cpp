// The race follow camera's views, view selection, parameter file, impact
// shakes and the frame dispatch; the views' own motion lives beside it.

#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Cameras/CamerasManager.h"

#include "platform/filesystem/crash_log.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Cameras/CameraMath.h"
#include "race/HUD/HUDManager.h"

CRTTIGameScript<CarCameraOffRoad> CarCameraOffRoad::s_RTTI("CarCameraOffRoad", CarCameraOffRoad::kClassId,
                                                           &NoRTTIFields, &CarCamera::s_RTTI);
namespace {

// Defined after s_RTTI in the same source file, so the class information it points to is
// initialised first.
const CRTTIVoidMethod g_CarCameraOffRoadHideHUDInfo(&CarCameraOffRoad::s_RTTI, "HideHUDInfo",
                                                    &ScriptMethod<CarCameraOffRoad, &CarCameraOffRoad::HideHUDInfo>);

// What the engine had before the first race camera changed the radial blur.
struct SavedRadialBlur {
  bool taken = false;
  float range = 0.0f, maskBias = 0.0f, maskScale = 0.0f;
};
SavedRadialBlur g_SavedRadialBlur;

void SetCameraPostProcess(const char* name, float value) {
  // Without the tools service the value is dropped, so callers need no check of their own.
  if (g_pTools) g_pTools->SetPostProcessFloat(name, value);
}

}  // namespace

float GetSavedRadialBlurRange() { return g_SavedRadialBlur.range; }

void CinematicState::Update(const vec3& newPosition, const vec3& newForward, const vec3& newUp, float dt) {
  // The velocity needs the old position, so it is worked out before the assignment below. A step
  // of 0 keeps the previous velocity instead of dividing by zero.
  if (dt > 0.0f) velocity = (newPosition - position) * (1.0f / dt);
  position = newPosition, forward = newForward, up = newUp;
}

CarCameraOffRoad::CarCameraOffRoad() {
  m_TargetVelocity = m_PrevTargetVelocity = m_TargetAcceleration = vec3();
  ResetSplatParameters();
  if (g_pTools) {
    g_SavedRadialBlur = {true, g_pTools->GetPostProcessFloat("f_pp_blur_radial_range"),
                         g_pTools->GetPostProcessFloat("f_pp_blur_radial_mask_bias"),
                         g_pTools->GetPostProcessFloat("f_pp_blur_radial_mask_scale")};
  }
}

CarCameraOffRoad::~CarCameraOffRoad() = default;

void CarCameraOffRoad::ResetSplatParameters() {
  // The members and the engine's post-process values are reset together, as later frames send the
  // opacity only when it changes.
  m_SplatOpacity = 0.0f;
  m_MudSplatRequest = m_WaterSplatRequest = m_MudHitPulse = false;
  SetCameraPostProcess("f_splat_opacity", m_SplatOpacity);
  SetCameraPostProcess("f_splat_clear", 0.0f);
  SetCameraPostProcess("f_splat_offset", 0.4f);
  SetCameraPostProcess("f_water_splat", 0.5f);
}

// m_FrameTime starts at -1, so code that runs before the first timed frame falls back on the
// engine's own step.
float CarCameraOffRoad::FrameStep() const { return m_FrameTime > 0.0f ? m_FrameTime : GetTimeDelta(); }

ModelObject* CarCameraOffRoad::LiveCameraBody() const {
  // The typed pointer is handed out only while the stored object and id still match a live object.
  // Code here goes through this call because the level may delete the object on its own.
  return camera_hooks::IsLive(m_CameraBodyObject, m_CameraBodyId) ? m_CameraBody : nullptr;
}

ModelObject* CarCameraOffRoad::LiveSpecialCameraRig() const {
  return camera_hooks::IsLive(m_SpecialCameraRigObject, m_SpecialCameraRigId) ? m_SpecialCameraRig : nullptr;
}

bool CarCameraOffRoad::IsTargetQuad() const {
  const ICameraTarget* vehicle = TargetVehicle();
  return vehicle && vehicle->GetVehicleType() == 0;
}

void CarCameraOffRoad::UpdateHUDVisibility() {
  if (m_HUDManager) m_HUDManager->UpdateVisibility();
}

void CarCameraOffRoad::HideHUDInfo() {
  if (ICameraRaceMode* mode = camera_hooks::FindRaceMode()) mode->HideHUDInfo();
}

// Reads the file for vehicle type 0 only. A null camera name matches no Camera block, but the
// SpecialCameraFOV entries are still taken.
void CarCameraOffRoad::LoadParameters(int vehicleType, const char* cameraName) {
  ScriptRef tree = LoadScript(kParameterFile);
  if (vehicleType != 0 || !tree) {
    tree.Release();
    return;
  }
  const float flyDefaults[5] = {2000, 0.5f, 15, 1.25f, 1000};
  // Restored before reading, so a file without FlyModeParams does not keep values from an earlier
  // load. The fifth default is used as it stands, while a fifth value from the file is converted
  // from km/h.
  std::copy(flyDefaults, flyDefaults + 5, m_FlyModeParams);
  for (ScriptRef top = tree; top; top = top.Next()) {
    if (top.IsKeyword("SpecialCameraFOV")) {
      const int index = top.GetInt(0);
      // Indices in the file start at 1. This check also protects the subtraction below, since 0
      // would wrap to a huge position.
      if (index < 1) continue;
      // The index sizes the list: one past the cameras a player can pick is a broken file.
      if (index > kSpecialCameraCount) {
        CrashLogWarning(
            "[CarCameraOffRoad::LoadParameters] SpecialCameraFOV %d: there are %d special cameras; ignored\n", index,
            kSpecialCameraCount);
        continue;
      }
      // The list grows to the highest index met: reading index 3 first gives three entries, with
      // the first two at 0 until their own lines arrive.
      if (m_SpecialCameraFOV.size() < static_cast<size_t>(index)) m_SpecialCameraFOV.resize(index, 0.0f);
      m_SpecialCameraFOV[static_cast<size_t>(index - 1)] = top.GetFloat(1);
      continue;
    }
    const qrv::string name = top.GetString(0);
    if (!top.IsKeyword("Camera") || !cameraName || strcasecmp(name.c_str(), cameraName) != 0) continue;
    for (ScriptRef type = top.Child(); type; type = type.Next()) {
      if (!type.IsKeyword("VehicleType") || strcasecmp(type.GetString(0).c_str(), "Quad") != 0) continue;
      for (ScriptRef key = type.Child(); key; key = key.Next()) ApplyParameterKey(key);
    }
  }
  tree.Release();
}

// Applies one key. The tests are independent, so an unknown key changes nothing and a repeated one
// leaves its last values. Lengths in the file are in metres and speeds in km/h; here they become
// centimetres and centimetres per second, so an offset of 1.5 is stored as 150.
void CarCameraOffRoad::ApplyParameterKey(const ScriptRef& k) {
  const auto metres = [&k]() { return vec3(k.GetFloat(0), k.GetFloat(1), k.GetFloat(2)) * 100.0f; };
  const auto fovState = [&k](CameraFovState& state) { state.target = k.GetFloat(0), state.rate = k.GetFloat(1); };
  if (k.IsKeyword("MaximumVerticalCorrectionAngle")) m_MaxVerticalCorrectionAngle = k.GetFloat(0);
  if (k.IsKeyword("JumpOffset")) m_JumpOffset = k.GetFloat(0);
  if (k.IsKeyword("MidMaxSpeed")) m_MidSpeed = k.GetFloat(0) * cam::kKmhToCms, m_MaxSpeed = k.GetFloat(1) * cam::kKmhToCms;
  if (k.IsKeyword("MinJoinOffset")) m_MinJoinOffset = metres();
  if (k.IsKeyword("MidJoinOffset")) m_MidJoinOffset = metres();
  if (k.IsKeyword("MaxJoinOffset")) m_MaxJoinOffset = metres();
  if (k.IsKeyword("MinEyeOffset")) m_MinEyeOffset = metres();
  if (k.IsKeyword("MidEyeOffset")) m_MidEyeOffset = metres();
  if (k.IsKeyword("MaxEyeOffset")) m_MaxEyeOffset = metres();
  if (k.IsKeyword("FOV")) m_SpeedFOV[0] = k.GetFloat(0), m_SpeedFOV[1] = k.GetFloat(1), m_SpeedFOV[2] = k.GetFloat(2);
  if (k.IsKeyword("StopFOV")) fovState(m_StopFOV);
  if (k.IsKeyword("DriveFOV")) fovState(m_DriveFOV);
  if (k.IsKeyword("BoostFOV")) fovState(m_BoostFOV);
  if (k.IsKeyword("InAirFOV")) fovState(m_InAirFOV);
  if (k.IsKeyword("BumpPower")) m_BumpPower[0] = k.GetFloat(0), m_BumpPower[1] = k.GetFloat(1);
  if (k.IsKeyword("FlyModeParams")) {
    for (int i = 0; i < 5; ++i) m_FlyModeParams[i] = k.GetFloat(i);
    m_FlyModeParams[4] *= cam::kKmhToCms;
  }
  if (k.IsKeyword("MotionBlur")) {
    for (int i = 0; i < 7; ++i) m_MotionBlur[i] = k.GetFloat(i);
    m_MotionBlurFlag = k.GetInt(7) > 0;
    // The flag sits in the middle of the line: values 0 to 6 fill the first seven slots, value 7
    // is the flag, and values 8 to 10 go to slots 7 to 9.
    for (int i = 0; i < 3; ++i) m_MotionBlur[7 + i] = k.GetFloat(8 + i);
  }
  if (k.IsKeyword("ScreenBlur")) {
    for (int i = 0; i < 5; ++i) m_ScreenBlur[i] = k.GetFloat(i);
    m_ScreenBlurFlag = k.GetInt(5) > 0;
  }
  if (k.IsKeyword("BumpAfterJump")) m_BumpAfterJump = k.GetFloat(0);
  if (k.IsKeyword("LookAtForwardShift")) m_LookAtForwardShift = k.GetFloat(0);
  if (k.IsKeyword("RadialBlur")) {
    CameraRadialBlur& r = m_RadialBlur;
    r.enabled = k.GetInt(0) != 0;
    // The order of this table is the order of the values in the file, after the enabled flag.
    // Moving an entry would silently assign values to the wrong settings.
    float* firstNine[9] = {&r.rate, &r.minSpeed, &r.rangeLow, &r.maskScaleLow, &r.maxSpeed,
                           &r.rangeHigh, &r.maskScaleHigh, &r.rangeNitro, &r.maskScaleNitro};
    for (int i = 0; i < 9; ++i) *firstNine[i] = k.GetFloat(1 + i);
    r.centreXRead = r.centreX = k.GetFloat(10);
    r.centreYRead = r.centreY = k.GetFloat(11);
    r.samples = k.GetInt(12);
    r.maskBias = k.GetFloat(13);
  }
}

// Maps the rider's speed to 0 to 1 with a soft S-curve worth 0.9 and a straight part worth 0.1.
// With mid 1000 and max 3000, a speed of 0 gives 0, 1000 gives about 0.48, 2000 about 0.97 and
// 3000 gives 1. Equal mid and max speeds avoid the division and count as the top of the curve.
float CarCameraOffRoad::GetSpeedFactor() const {
  const float v = m_RiderSpeed;
  const float span = m_MaxSpeed - m_MidSpeed;
  const float f = std::clamp(span != 0.0f ? 2.0f * (v - m_MidSpeed) / span : 1.0f, -1.0f, 1.0f);
  const float top = m_MaxSpeed > 0.0f ? std::min(v, m_MaxSpeed) / m_MaxSpeed : 1.0f;
  return (std::sin(f * 1.5707964f) + 1.0f) * 0.45f + top * 0.1f;
}

void CarCameraOffRoad::RefreshRider() {
  ICameraTarget* vehicle = TargetVehicle();
  IControlObject* control = TargetControl();
  // With no rider the last position, velocity and axes stay in place, so the views go on from the
  // last known motion.
  if (!vehicle || !control || !vehicle->HasRider()) return;
  vehicle->GetRiderMotion(m_RiderPosition, m_RiderVelocity);
  m_RiderSpeed = m_RiderVelocity.Length();
  m_RiderLeft = control->GetLeftVector(), m_RiderForward = control->GetForwardVector();
  m_RiderUp = control->GetUpVector();
}

void CarCameraOffRoad::DefaultUpdate() {
  // Runs before the parameter file is read, so a key given in the file has the last word over a
  // default.
  ApplyChaseDefaults();
  const ICameraTarget* vehicle = TargetVehicle();
  LoadParameters(vehicle ? vehicle->GetVehicleType() : 0, "Near");
  LoadNitroEffectsParams();
  EnsureSpecialCameraRig();
  m_JumpLift = 0.0f;
  // The rider's motion is refreshed before UpdateChase so that the first pose of the view does not
  // rest on old values.
  RefreshRider();
  UpdateChase();
}

// Runs when AttachToTarget enters a view. Views 8, 9 and 11 to 14 do their Start half here and
// their Step half in LateUpdate, so a new view of that kind needs an entry in both switches.
void CarCameraOffRoad::Update() {
  switch (m_View) {
    case 1: case 2: case 3: UpdateReplayView(); break;
    case 4: UpdateReplaySwing(); break;
    case 5: UpdateNoTargetView(); break;
    case 6: UpdateReplayLookAt(); break;
    case 8: StartFlyBy(); break;
    case 9: StartRoadside(); break;
    case 10:
      ApplyCrashEffects();
      m_Cinematic.viewTime += FrameStep();
      m_Cinematic.lastView = 10;
      break;
    case 11: StartFocus(); break;
    case 12: StartOrbit(); break;
    case 13: StartFirstPerson(); break;
    case 14: StartDrift(); break;
    case 15: StepSlowMotion(); break;
    default: DefaultUpdate(); break;
  }
}

void CarCameraOffRoad::LateUpdate() {
  // View 5 is the one view that works without a target.
  if (!m_Target && m_View != 5) return;
  // The viewed car may be a view the camera hooks made for the target and
  // drop once the target's id no longer names it (a save loaded over the
  // level gives its objects their saved ids): asked for again each frame.
  m_ViewedCar = camera_hooks::AsCameraTarget(m_Target);
  const float dt = FrameStep();
  // The blend rises with time in the air and falls twice as fast after landing: with a maximum of
  // 0.5 it takes half a second to build up and a quarter to fade.
  m_AirBlend = std::clamp(m_AirBlend + (m_AirTime > 0.0f ? dt : -2.0f * dt), 0.0f, m_AirBlendMax);
  if (m_ViewedCar) m_TargetBoosting = m_ViewedCar->GetBoostState() >= 1 && m_ViewedCar->GetBoostState() <= 4;
  switch (m_View) {
    case 0: case 4: case 5: case 6: UpdateChase(); break;
    case 1: case 2: case 3: UpdateReplayView(); break;
    // Returns instead of breaking, so the intro gets no view blend, splats, shakes or kicks.
    case 7: IntroStateMachine(); return;
    case 8: StepFlyBy(); break;
    case 9: StepRoadside(); break;
    case 10: ApplyCrashEffects(), m_Cinematic.viewTime += dt; break;
    case 11: StepFocus(); break;
    case 12: StepOrbit(); break;
    case 13: StepFirstPerson(); break;
    case 14: StepDrift(); break;
    case 15: StepSlowMotion(); break;
    default: break;
  }
  // The blend takes the pose the view has just set. Shakes and kicks come last, on top of the
  // blended pose, so that the blend does not dampen them.
  RunViewBlend();
  UpdateMudSplat();
  UpdateWaterSplat();
  // A splat stays for a second after m_SplatTime and then loses opacity by the frame step, so a
  // full one takes about another second to vanish.
  if (m_SplatOpacity > 0.0f && static_cast<float>(GetTime()) - m_SplatTime > 1.0f) {
    m_SplatOpacity = std::clamp(m_SplatOpacity - dt, 0.0f, 1.0f);
    SetCameraPostProcess("f_splat_opacity", m_SplatOpacity);
  }
  RunShakesAndKicks();
}

void CarCameraOffRoad::RunViewBlend() {
  if (!(m_BlendDuration > 0.0f)) return;
  // Blends from a stored starting pose to the view's current one, which may itself keep moving.
  // The fraction stays at or below 1, because the time is cleared below as soon as it passes the
  // duration.
  const float f = m_BlendTime / m_BlendDuration;
  vec3 p = m_BlendFromPosition + (GetPosition() - m_BlendFromPosition) * f;
  // Naming the base class bypasses any override, so the blend uses the plain ground clamp whatever
  // the view.
  CarCamera::ClampToGround(p, 200.0f);
  const vec3 forward = m_BlendFromForward + (GetForwardVector() - m_BlendFromForward) * f;
  const vec3 up = m_BlendFromUp + (GetUpVector() - m_BlendFromUp) * f;
  SetPose(forward, up, p);
  m_BlendTime += FrameStep();
  if (m_BlendTime > m_BlendDuration) m_BlendTime = m_BlendDuration = 0.0f;
}

void CarCameraOffRoad::RunShakesAndKicks() {
  const ICameraTarget* vehicle = TargetVehicle();
  ICameraRaceMode* mode = camera_hooks::FindRaceMode();
  if (!m_Target || (vehicle && vehicle->IsDead()) || !mode || mode->IsSpectatingOthers() || mode->GetRaceState() == 7 ||
      m_View == 15) {
    return;
  }
  const float dt = FrameStep();
  vec3 forward = GetForwardVector();
  vec3 up = GetUpVector();
  vec3 position = GetPosition();
  if (m_Shakes) {
    m_Shakes->ApplyAll(position, forward, up, static_cast<float>(GetTime()), dt);
    SetPose(forward, up, position);
  }
  // Kicks shift the position alone. Each list starts from the position left by the one before and
  // sets the pose again, so their effects add up.
  if (m_OscillatingKicks) {
    m_OscillatingKicks->Apply(position, GetForwardVector(), dt);
    SetPose(GetForwardVector(), GetUpVector(), position);
  }
  if (m_PushKicks) {
    m_PushKicks->Apply(position, GetForwardVector(), dt);
    SetPose(GetForwardVector(), GetUpVector(), position);
  }
}

void CarCameraOffRoad::SetView(int view) {
  m_HeadingTime = 0.0f;
  // View 6 and numbers outside 0 to 15 fall back to view 0. The nested call passes this test, so
  // it goes no deeper.
  if (view > 15 || view == 6 || view < 0) {
    SetView(0);
    return;
  }
  ICameraRaceMode* mode = camera_hooks::FindRaceMode();
  if (view == 0 && mode && m_ViewedCar) {
    // When first person is forced, the car makes the switch and this call ends with m_View
    // unchanged and nothing attached.
    if (mode->IsFirstPersonForced()) {
      m_ViewedCar->SwitchToFirstPersonView();
      return;
    }
    if (m_View != 0) {
      // Set before the rider is reseated, so code reached from that call already sees view 0.
      m_View = 0;
      m_ViewedCar->ReseatRiderForCamera();
    }
  }
  m_View = view;
  AttachToTarget();
}

void CarCameraOffRoad::AttachToTarget() {
  if (m_View == 0) m_Attaching = true;
  m_IntroDone = false;
  m_StartState = m_View == kIntroView ? 0 : kResetStartState;
  m_AlwaysOnTop = false;
  // The cast gives null both for a missing target and for one that is not a model, so neither
  // needs its own test.
  if (auto* model = dynamic_cast<IModelObject*>(m_Target)) model->SetAlwaysOnTop(false);
  Update();
  HideFlash();
  // View 9 keeps the camera body where its start has just put it, along with its clocks. Entering
  // another view parks the body at the origin and starts the cinematic timers again.
  if (m_View != 9) {
    if (ModelObject* body = LiveCameraBody()) {
      body->SetPhysicsType(0, nullptr, true);
      body->SetWorldPosition(vec3());
    }
    RestoreCrashEffects();
    m_Cinematic.viewTime = m_Cinematic.lastRaytraceTime = m_Cinematic.lastSeenTime = 0.0f;
    // Wiped after RestoreCrashEffects, which may still need the saved values. The -1 marks that
    // nothing is saved.
    m_Cinematic.savedGlowThreshold = m_Cinematic.savedGlowFactor = -1.0f;
  }
  m_Attaching = false;
}

bool CarCameraOffRoad::IsViewAvailable(int view) const {
  if (view == 0 || view > 7) return IsTargetQuad();
  if (view == 5) return m_Target == nullptr;
  if (view == 7) return g_pGame && g_pGame->IsNetGame();
  // Views 1 to 4 and 6 get this far, and they need a replay in state 2.
  const ICameraReplay* replay = camera_hooks::FindReplay();
  return replay && replay->GetState() == 2;
}

// Request 17 steps to the next available view, 18 tries the remembered one again, and other values
// name a view. The view asked for is remembered even when it is unavailable and another is shown,
// so a later 18 can return to it.
void CarCameraOffRoad::SelectView(int request) {
  if (m_ViewLocked) return;
  if (request == 17) {
    int v = m_View;
    int found = 0;
    for (int i = 0; i < kViewTotal; ++i) {
      v = v + 1;
      // Stepping never lands on view 7 and wraps to 0 there, so a player below it cycles through 0
      // to 6.
      if (v == 7 || v >= kViewTotal) v = 0;
      if (IsViewAvailable(v)) {
        found = v;
        break;
      }
    }
    m_RememberedView = found;
  } else if (request != 18) {
    m_RememberedView = request;
  }
  int chosen = 0;
  // Starts at the remembered view and goes once round, so the nearest available one after it wins.
  // If none is available, view 0 is used.
  for (int i = 0, v = m_RememberedView; i < kViewTotal; ++i, v = v + 1 >= kViewTotal ? 0 : v + 1) {
    if (v >= 0 && IsViewAvailable(v)) {
      chosen = v;
      break;
    }
  }
  // Choosing the current view again does nothing; SetView would restart it.
  if (chosen != m_View) SetView(chosen);
}

void CarCameraOffRoad::FocusOnObject(IControlObject* object) {
  if (m_ViewLocked || !object) return;
  // The object and its position must be stored before SetView, which enters the view at once and
  // runs StartFocus.
  m_FocusObject = object;
  m_FocusPosition = object->GetWorldPosition();
  SetView(11);
}

CameraShake* CarCameraOffRoad::AddImpact(const vec3& impact, float distance, float interval) {
  // The list is created with the first impact, so the other methods have to allow for a null
  // m_Shakes.
  if (!m_Shakes) m_Shakes = std::make_unique<CameraShakeList>();
  // Seen from the rider's own eyes an impact shakes half as hard.
  const vec3 v = m_View == 13 ? impact * 0.5f : impact;
  CameraShake* shake = m_Shakes->Add();
  // Only the length of the impact is used: one of (300, 0, 400) counts as 500, whatever its
  // direction, or as 250 in view 13.
  shake->InitFromStrength(distance, v.Length(), interval);
  return shake;
}

void CarCameraOffRoad::AddImpactShake(float x, float y, float z, float interval) {
  AddImpact(vec3(x, y, z), 100.0f, interval);
}

void CarCameraOffRoad::AddImpactShakeWeighted(float x, float y, float z, const vec3& weights, float interval) {
  CameraShake* shake = AddImpact(vec3(x, y, z), 100.0f, interval);
  // Written after InitFromStrength, so these weights replace whatever it put in slots 3 to 5.
  shake->m_Weights[3] = weights.x, shake->m_Weights[4] = weights.y, shake->m_Weights[5] = weights.z;
}

void CarCameraOffRoad::AddLightImpactShake(float x, float y, float z) { AddImpact(vec3(x, y, z), 60.0f, 0.1f); }

unsigned CarCameraOffRoad::GetShakeCount() const { return m_Shakes ? m_Shakes->GetCount() : 0u; }

void CarCameraOffRoad::OnDestroy() {
  // The manager drops its reference first, so it cannot hand out a camera that is being taken
  // apart.
  CamerasManagerKelvo::ForgetRaceCamera(this);
  CarCamera::OnDestroy();
  if (m_Shakes) m_Shakes->Clear();
  if (m_OscillatingKicks) m_OscillatingKicks->Clear();
  if (m_PushKicks) m_PushKicks->Clear();
  m_Shakes.reset();
  m_OscillatingKicks.reset();
  m_PushKicks.reset();
  // The body may already have been deleted with the level, hence the live check. The pointer is
  // cleared in either case, so a second call finds nothing to delete.
  if (ModelObject* body = LiveCameraBody(); body && g_pObjectManager) g_pObjectManager->DeleteObject(body);
  m_CameraBody = nullptr;
  if (ModelObject* rig = LiveSpecialCameraRig(); rig && g_pObjectManager) g_pObjectManager->DeleteObject(rig);
  m_SpecialCameraRig = nullptr;
}

void CarCameraOffRoad::Load(ISaveFile* file) {
  CarCamera::Load(file);
  // Set after the base class has read its data, so these values hold whatever state the camera was
  // in before. At opacity 0 the fade in LateUpdate has nothing to do.
  m_SplatOpacity = 0.0f;
  m_SplatsEnabled = true;
}
