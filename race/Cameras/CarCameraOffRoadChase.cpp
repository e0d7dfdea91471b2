// The race camera's chase: where the eye and the look-at point go each frame
// as the quad speeds up, drifts, jumps and rides rough ground, how the field
// of view opens with speed and boost, and the developer's special cameras
// fixed to the vehicle.

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"
#include "race/Cameras/CameraMath.h"
#include "race/Cameras/CarCameraOffRoad.h"

namespace {

// The eye's lag away from a vehicle in the air, shared by every race camera.
vec3 g_ChaseLag;

// Turns the stored vector's direction by the share c of the angle to the target, about their cross
// product, and blends the lengths by the same share. With c 0.5, vectors 90 degrees apart and
// lengths 100 and 200, the result is turned 45 degrees and is 150 long.
vec3 ChaseRotateToward(const vec3& stored, const vec3& target, float c) {
  const vec3 a = cam::Normalized(stored);
  const vec3 b = cam::Normalized(target);
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp. The angle is in degrees.
  const float angle = std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f)) * 57.29578f * c;
  const vec3 axis = cam::Normalized(Cross(a, b));
  // Parallel or opposite vectors give no usable axis; the direction then stays as stored and just
  // the length moves.
  vec3 turned = axis == vec3() || axis.Length() < 0.5f ? a : cam::Normalized(cam::Rotate(a, angle, axis));
  return turned * ((1.0f - c) * stored.Length() + c * target.Length());
}

}  // namespace

// The lag outlives a single camera object, so a new camera starts with what the last one left
// unless this runs.
void ResetChaseLag() { g_ChaseLag = vec3(); }

void CarCameraOffRoad::ApplyChaseDefaults() {
  // Set before the early return, so the bump power changes for a vehicle with an attached object
  // too.
  m_BumpPower[0] = m_BumpPower[1] = 1.0f;
  // A vehicle carrying an attached object keeps the chase it was given.
  if (const ICameraTarget* vehicle = TargetVehicle(); vehicle && vehicle->GetAttachedObject()) return;
  m_SpeedFOV[0] = 70, m_SpeedFOV[1] = 90, m_SpeedFOV[2] = 110;
  m_FovBoostMax = 85.0f, m_FovBoostRampUp = 4.0f, m_FovBoostRampDown = 1.5f;
  m_MidSpeed = 2000.0f, m_MaxSpeed = 5000.0f;
  m_MinEyeOffset = vec3(0, 0, -330), m_MidEyeOffset = vec3(0, 90, -350), m_MaxEyeOffset = vec3(0, 70, -370);
  m_MinJoinOffset = m_MidJoinOffset = vec3(400, 155, 145);
  m_MaxJoinOffset = vec3(100, 90, 145);
  m_RollGain = 0.8f, m_RollRate = 0.5f;
  m_UpBias = vec3(0, 1, 0);
}

// The anchor lies 50 units below the vehicle along the rider's up; this raises it again along
// world up as the air blend grows. The sine eases the lift: 0 at no blend, 25 at half, about 50 at
// full.
void CarCameraOffRoad::GetTargetPosition(vec3& out) {
  const float f = m_AirBlendMax > 0.0f ? m_AirBlend / m_AirBlendMax : 0.0f;
  out = m_RiderPosition + vec3(0.0f, 25.0f * (std::sin((f - 0.5f) * 3.14f) + 1.0f), 0.0f);
}

void CarCameraOffRoad::EnsureSpecialCameraRig() {
  if (LiveSpecialCameraRig()) return;
  // The element ids belong to the model that is gone, so they are dropped before a new one is
  // made.
  m_SpecialCameraElements.clear();
  CRTTI* record = FindGameClass("ModelObject");
  m_SpecialCameraRig = record ? dynamic_cast<ModelObject*>(CreateObject(record, true, nullptr)) : nullptr;
  if (!m_SpecialCameraRig) return;
  m_SpecialCameraRigId = m_SpecialCameraRig->GetID();
  m_SpecialCameraRigObject = m_SpecialCameraRig;
  m_SpecialCameraRig->SetMeshName("cameras.msh");
  m_SpecialCameraRig->LoadMesh();
  m_SpecialCameraRig->ClearFlag(4);
  m_SpecialCameraRig->EnableRendering(false);
  // Pairs cam01_s with cam01_t and so on. The loop stops at the first missing eye, which keeps
  // pair n at index n - 1 as SpecialCameraPose expects.
  for (int n = 1; n <= 9; ++n) {
    const std::string stem = "cam0" + std::to_string(n) + "_";
    const int eye = m_SpecialCameraRig->GetElementID((stem + "s").c_str());
    if (eye < 0) break;
    m_SpecialCameraElements.emplace_back(eye, m_SpecialCameraRig->GetElementID((stem + "t").c_str()));
  }
}

// The stored choice counts from 1, and 0 means the normal chase. An unknown button code therefore
// switches the special camera off.
void CarCameraOffRoad::SelectSpecialCamera(int button) {
  switch (button) {
    case 3852: m_SpecialCamera = 1; break;
    case 3851: m_SpecialCamera = 2; break;
    case 3853: m_SpecialCamera = 3; break;
    default: m_SpecialCamera = 0; return;
  }
  if (m_SpecialCameraRig) m_SpecialCameraRig->PlayAnim("cam01", nullptr, false, 0.0f);
}

void CarCameraOffRoad::GetResourcesUsed(std::vector<std::string>& list) const {
  list.push_back("cameras.msh");
  list.push_back("cameras.skn");
  list.push_back("cameras.scr");
}

// Indexes the pairs and uses the rig without checks; UpdateChaseStep has already made sure that a
// camera is chosen, the rig exists and the pair is there.
void CarCameraOffRoad::SpecialCameraPose(IControlObject* control) {
  const auto& pair = m_SpecialCameraElements[static_cast<size_t>(m_SpecialCamera - 1)];
  // Reads an element's place in the rig's own space, so that the rig's position in the world does
  // not matter; the offset is then turned into the vehicle's axes. A missing element counts as the
  // rig's origin.
  const auto local = [this](int element) {
    return element >= 0 ? m_SpecialCameraRig->PointWorldToLocal(m_SpecialCameraRig->GetElementWorldMatrix(element).GetRow(3))
                        : vec3();
  };
  const auto toWorld = [control](const vec3& v) { return control->VectorLocalToWorld(v); };
  const vec3 ps = toWorld(local(pair.first));
  const vec3 pt = toWorld(local(pair.second));
  if (m_SpecialCameraFOV.size() >= static_cast<size_t>(m_SpecialCamera)) {
    SetFOV(m_SpecialCameraFOV[static_cast<size_t>(m_SpecialCamera - 1)]);
  }
  // The forward axis runs from the looked-at point to the eye, the same sense UpdateChaseStep
  // uses.
  SetPose(cam::Normalized(ps - pt), control->GetUpVector(), control->GetWorldPosition() + ps);
}

// Blends the speed-dependent angle and the boost's widening into m_Fov and returns a separate kick
// factor, which the caller multiplies in after the 110 cap. A kick value of 0.5 gives 1.1, so a
// capped 110 becomes 121.
float CarCameraOffRoad::UpdateFovBlend(float step, float s, float u) {
  const bool instant = m_Cinematic.lastView != 0 || m_Attaching;
  const float b = instant ? 1.0f : std::min(2.0f * m_SmoothedStep, 0.5f);
  // With the default angles 70, 90 and 110, u 0.5 and s 0 give 80, while s 1 gives 110 whatever u
  // is.
  const float speedFov = (m_SpeedFOV[0] + (m_SpeedFOV[1] - m_SpeedFOV[0]) * u) * (1.0f - s) + m_SpeedFOV[2] * s;
  m_FovBase = speedFov * b + (1.0f - b) * m_FovBase;
  const bool boosting = m_ViewedCar && (m_ViewedCar->IsNitroActive() || m_ViewedCar->IsNitroEffectOn());
  const float rampUp = m_FovBoostRampUp != 0.0f ? m_FovBoostRampUp : 0.0001f;
  const float rampDown = m_FovBoostRampDown != 0.0f ? m_FovBoostRampDown : 0.0001f;
  // The ramps are times in seconds for the full range: with 85 and 4 the boost opens by 21.25
  // degrees a second. It goes on growing after m_Fov reaches its cap, so the picture starts to
  // narrow some time after the boost ends.
  m_FovBoost += boosting ? m_FovBoostMax * step / rampUp : -m_FovBoostMax * step / rampDown;
  // Ordering the limits this way keeps the clamp valid for a negative maximum as well.
  m_FovBoost = std::clamp(m_FovBoost, std::min(0.0f, m_FovBoostMax), std::max(0.0f, m_FovBoostMax));
  m_Fov = m_FovBase + (m_Attaching ? 0.0f : m_FovBoost);
  const ICameraRaceMode* mode = camera_hooks::FindRaceMode();
  if (mode && mode->GetGameModeType() == 6) m_Fov *= 0.8f;
  m_Fov = std::min(m_Fov, 110.0f);
  return m_ViewedCar ? 1.0f + 0.2f * m_ViewedCar->GetExtraKickValue() : 1.0f;
}

// Drives the field of view when all four state targets are set. One zero target leaves it to the
// blended value, which UpdateChaseStep applies under exactly the opposite condition, so the two do
// not fight.
void CarCameraOffRoad::UpdateStateFov() {
  const CameraFovState* states[] = {&m_StopFOV, &m_DriveFOV, &m_BoostFOV, &m_InAirFOV};
  for (const CameraFovState* state : states) {
    if (state->target == 0.0f) return;
  }
  if (!m_ViewedCar) {
    SetFOV(m_StopFOV.target);
    return;
  }
  // The order is the priority: nitro wins over being airborne, and that over driving.
  const CameraFovState* state = &m_StopFOV;
  if (m_ViewedCar->IsNitroActive()) {
    state = &m_BoostFOV;
  } else if (m_ViewedCar->IsAirborne()) {
    state = &m_InAirFOV;
  } else if (m_ViewedCar->GetSpeed() > 10.0f) {
    state = &m_DriveFOV;
  }
  const float current = GetFOV();
  // Closes a share of the gap each frame: from 70 toward 90 at rate 2 and a step of 0.05 the
  // result is 72. While attaching it jumps straight there.
  SetFOV(m_Attaching ? state->target : current + (state->target - current) * state->rate * FrameStep());
}

void CarCameraOffRoad::UpdateSpeedShake(ICameraTarget* v) {
  if (m_View == 13 || v->GetSpeed() <= 120.0f || v->IsNitroInputOn()) return;
  // The timer also runs down in the air, so the shake can start again on the first frame back on
  // the ground.
  m_SpeedShakeTimer -= FrameStep();
  if (m_SpeedShakeTimer > 0.0f || v->IsAirborne()) return;
  const float k = LinearStep(120.0f, 220.0f, v->GetSpeed()) * 0.05f;
  const IControlObject* control = TargetControl();
  const vec3 up = control ? control->GetUpVector() * k : vec3(0, k, 0);
  AddImpactShake(up.x, up.y, up.z, 0.025f);
  m_SpeedShakeTimer = 0.025f;
}

// Moves the eye sideways by 0.03 of the rider's lateral velocity, then scales it back to its
// former distance from the looked-at point, so a slide swings the view round without zooming. A
// lateral velocity of 1000 shifts it by 30 before scaling.
void CarCameraOffRoad::ApplySlideSwing(const vec3& t, vec3& eye) {
  const vec3 p = eye + m_RiderLeft * (Dot(m_RiderVelocity, m_RiderLeft) * 0.03f);
  const float pt = (p - t).Length();
  const float ratio = pt != 0.0f ? (eye - t).Length() / pt : 0.0f;
  eye = t + (p - t) * ratio;
}

// Counts the time with no wheel on the ground, which the next frame's chase uses for its offsets
// and follow rate, and starts the shake clip on the first contact.
void CarCameraOffRoad::UpdateLanding(const vec3&, const vec3&, const vec3&) {
  ICameraTarget* vehicle = TargetVehicle();
  if (!vehicle) return;
  if (vehicle->GetWheelsOnGround() < 1) {
    m_AirTime += m_SmoothedStep;
    return;
  }
  m_AirTime = 0.0f;
  if (m_LandingShakeStarted) return;
  auto* model = dynamic_cast<IModelObject*>(m_Target);
  auto* control = TargetControl();
  if (!model || !control) return;
  model->StopAnim();
  control->SetFlag(0x100000);
  control->ClearFlag(4);
  model->PlayAnim("shake", "anim_cam", true, 0.0f);
  // Set after the clip has started, so a frame without a model or control leaves the start to a
  // later one.
  m_LandingShakeStarted = true;
}

void CarCameraOffRoad::UpdateChase() {
  ICameraTarget* v = TargetVehicle();
  IControlObject* control = TargetControl();
  if (!v || !control) return;
  const ICameraRaceMode* mode = camera_hooks::FindRaceMode();
  // The view freezes on a dead vehicle, except while the race is being prepared.
  if (v->IsDead() && !(mode && mode->IsPreparingRace())) return;
  UpdateChaseStep();
}

// Works from the anchor to the looked-at point and on to the eye, adds the swings, drifts and
// kicks, then sets the pose. UpdateChase has checked vehicle and control for null. The up vector
// and eye drift applied here were prepared by the previous frame.
void CarCameraOffRoad::UpdateChaseStep() {
  ICameraTarget* v = TargetVehicle();
  IControlObject* control = TargetControl();
  const float step = FrameStep();
  const bool airborne = v->IsAirborne();
  // The axes stay as they were at take-off, so a vehicle tumbling in the air does not swing the
  // camera with it.
  if (!airborne) m_RiderUp = control->GetUpVector(), m_RiderLeft = control->GetLeftVector(), m_RiderForward = control->GetForwardVector();
  const ICameraReplay* replay = camera_hooks::FindReplay();
  m_RiderVelocity = replay && replay->GetState() == 2 ? m_RiderForward * (v->GetRecordedSpeed() * cam::kKmhToCms)
                                                       : v->GetChassisVelocity();
  m_RiderSpeed = m_RiderVelocity.Length();
  m_RiderPosition = control->GetWorldPosition() + v->GetCameraForward() * m_LookAtForwardShift - m_RiderUp * 50.0f;
  m_AnchorEaseTarget = v->GetTrickState() == 3 ? m_RiderUp * 50.0f : vec3();
  m_AnchorEase += (m_AnchorEaseTarget - m_AnchorEase) * (step * 10.0f);
  if (Dot(m_AnchorEase, m_AnchorEase) > 4.0f) m_AnchorEase = vec3();
  m_RiderPosition += m_AnchorEase;
  // Evens out frame times for the blends below: after steady steps of 0.0167, a hitch of 0.3
  // raises the value to about 0.073.
  m_SmoothedStep = std::min(step, 0.3f) * 0.2f + 0.8f * m_SmoothedStep;
  if (m_SpecialCamera > 0 && m_SpecialCameraRig &&
      m_SpecialCameraElements.size() >= static_cast<size_t>(m_SpecialCamera)) {
    SpecialCameraPose(control);
    return;
  }
  const float a = m_AirBlendMax > 0.0f ? m_AirBlend / m_AirBlendMax : 0.0f;
  vec3 look;
  GetTargetPosition(look);
  vec3 f = m_RiderForward;
  f.y *= 1.0f - a;
  f.Normalize();
  const vec3 u0 = m_RiderUp;
  // The lift builds up in one second and fades three times as fast.
  m_JumpLift = std::clamp(m_JumpLift + (v->GetAirValue() > 0.1f ? step : -3.0f * step), 0.0f, 1.0f);
  const float j = m_JumpOffset;
  look += vec3(-f.x * j / 2, j - f.y * j / 2, -f.z * j / 2) * m_JumpLift;
  const vec3 vdir = cam::Normalized(m_RiderVelocity);
  const float h = m_RiderVelocity.Length();
  bool turned = false;
  // A dot product under 0.98 is a turn of more than about 11 degrees within one frame; it restarts
  // the two seconds in which a slow vehicle's camera still follows.
  if (Dot(f, m_LastHeading) < 0.98f) turned = true, m_HeadingTime = 0.0f;
  m_LastHeading = f;
  // Velocity pulls the heading toward the true direction of travel; at 1000 units a second both
  // count equally.
  f = cam::Normalized(f + vdir * (h * 0.001f));
  vec3 side = cam::Normalized(Cross(f, vec3(0, 1, 0)));
  // Near the vertical the cross product with world up becomes unreliable, so the rider's left
  // stands in.
  if (std::fabs(f.y) > 0.95f) side = cam::Normalized(m_RiderLeft);
  // The sideways offset appears when the vehicle moves across its own heading, and the sign picks
  // the side. A dot product of 0.5 at a quarter of the middle speed gives 0.25, so a join offset
  // of 400 becomes 100.
  side *= Dot(m_RiderLeft, f) * std::sqrt(std::min(m_MidSpeed > 0.0f ? h / m_MidSpeed : 1.0f, 1.0f));
  const bool instant = m_Cinematic.lastView != 0 || m_Attaching;
  const float b = instant ? 1.0f : std::min(2.0f * m_SmoothedStep, 0.5f);
  // The factor 0.036 turns centimetres a second into kilometres an hour; throttle counts fully
  // from 40 km/h.
  const float t = std::clamp(m_RiderSpeed * 0.036f / 40.0f, 0.0f, 1.0f);
  m_ThrottleBlend = (1.0f - b) * m_ThrottleBlend + t * b * std::fabs(v->GetThrottle());
  const float s = GetSpeedFactor();
  const float mid = m_MidSpeed > 0.0f ? std::min(m_RiderSpeed, m_MidSpeed) / m_MidSpeed : 1.0f;
  // Speed alone reaches 0.8 before the power; throttle supplies the rest.
  const float u = std::pow(std::min(mid * 0.8f + m_ThrottleBlend * 0.3f, 1.0f), 0.9f);
  vec3 x = m_MaxEyeOffset;
  const float vy = v->GetChassisVelocity().y;
  if (airborne && vy > 0.0f) {
    if (m_AirTime < 0.5f) x += x * (std::clamp(1.0f - 2.0f * m_AirTime, 0.0f, 1.0f) * m_SmoothedStep * vy * 0.01f);
    x.y -= vy * m_SmoothedStep * 2.5f;
  }
  const vec3 eye = cam::Lerp(cam::Lerp(m_MinEyeOffset, m_MidEyeOffset, u), x, s);
  const vec3 join = cam::Lerp(cam::Lerp(m_MinJoinOffset, m_MidJoinOffset, u), m_MaxJoinOffset, s);
  const bool nitro = v->IsNitroActive() || v->IsNitroEffectOn();
  // Nitro draws the camera back at 500 units a second, reaching the limit of 120 in 0.24 seconds.
  m_BoostPullBack = std::clamp(m_BoostPullBack + (nitro ? 500.0f : -500.0f) * step, 0.0f, 120.0f);
  const vec3 e0 = side * eye.x + u0 * eye.y + f * (eye.z - m_BoostPullBack - m_LookAtForwardShift);
  const vec3 j0 = side * join.x + u0 * join.y + f * join.z;
  const float xk = 3.0f * s + 0.5f * m_AirTime;
  const float c = instant ? 1.0f : std::min((std::min(xk, 4.0f) + 2.0f) * m_SmoothedStep, 0.5f);
  m_HeadingTime += step;
  // Below this speed the vectors come to rest after two seconds, so small movements of a standing
  // vehicle do not turn the view.
  if (m_RiderSpeed > 25.0f || m_HeadingTime < 2.0f || turned) {
    m_EyeVector = ChaseRotateToward(m_EyeVector, e0, c);
    m_JoinVector = ChaseRotateToward(m_JoinVector, j0, c);
  }
  // Despite their names, the eye vector leads from the anchor to the looked-at point and the join
  // vector leads on from there to the eye.
  const vec3 lookAt = look + m_EyeVector;
  vec3 e = lookAt + m_JoinVector + cam::Normalized(m_JoinVector) * 60.0f;
  const bool airControl = airborne && (v->GetTrickState() < 1 || v->GetTrickState() > 4);
  const float d = DampingPow(0.98f, step);
  const float lean = airControl ? v->GetPressure() : 0.0f;
  const float steer = airControl ? v->GetSteering() : 0.0f;
  m_AirLean = lean + d * (m_AirLean - lean);
  e.y += 200.0f * m_AirLean;
  m_AirSteer = steer + d * (m_AirSteer - steer);
  // The steering shift is made in vehicle space, so it follows the vehicle's own sideways axis:
  // 200 units at a value of 1.
  vec3 local = control->PointWorldToLocal(e);
  local.x += 200.0f * m_AirSteer;
  e = control->PointLocalToWorld(local);
  ChaseRumble(v, control, step, e);
  m_LastEyeVector = m_EyeVector, m_LastJoinVector = m_JoinVector;
  const float m = UpdateFovBlend(step, s, u);
  const bool anyStateZero = m_StopFOV.target == 0.0f || m_DriveFOV.target == 0.0f || m_BoostFOV.target == 0.0f ||
                            m_InAirFOV.target == 0.0f;
  if (anyStateZero) SetFOV(m_Fov * m);
  CarCamera::ClampToGround(e, 50.0f);
  vec3 up = m_SmoothedUp;
  UpdateLanding(cam::Normalized(lookAt - e), e, up);
  vec3 target = lookAt;
  if (v->IsSlidingEnabled()) ApplySlideSwing(target, e);
  up = cam::Normalized(up + m_UpBias);
  m_EyeDrift += (m_EyeDriftTarget - m_EyeDrift) * step;
  e += m_EyeDrift;
  ApplyNitroKick(e, cam::Normalized(e - target), up, target);
  if (m_ImpactKick.active) ApplyImpactKick(target, e);
  if (airborne) {
    const vec3 p = control->GetWorldPosition();
    // An eye closer than 100 units horizontally is pushed back along the vehicle's flattened
    // heading, harder the closer it is: at 40 units, by 420 a second. Farther out the lag fades.
    const float dist = vec3::DistanceXZ(e + g_ChaseLag, p);
    if (dist < 100.0f) {
      vec3 dd = control->GetForwardVector();
      dd.y = 0.0f;
      g_ChaseLag -= cam::Normalized(dd) * (step * 7.0f * (100.0f - dist));
    } else {
      g_ChaseLag -= g_ChaseLag * step;
    }
    e += g_ChaseLag;
    const int trick = v->GetTrickState();
    // Tricks 3 and 4 draw the eye toward the looked-at point through the drift, which eases in
    // from the next frame.
    m_EyeDriftTarget = trick == 3 || trick == 4 ? cam::Normalized(e - target) * -250.0f
                                                : m_EyeDriftTarget * (1.0f - 2.0f * step);
  } else {
    g_ChaseLag -= g_ChaseLag * step;
    m_EyeDriftTarget = vec3();
  }
  vec3 forward = cam::Normalized(e - target);
  PitchCompensation(e, forward, up);
  SetPose(forward, up, e);
  m_Cinematic.Update(e, GetForwardVector(), GetUpVector(), step);
  m_LastEye = e, m_LastForward = GetForwardVector(), m_LastUp = GetUpVector();
  m_EyeToLookAt = e - target;
  // Runs after the pose is set; the up vector it makes is for the next frame.
  ChaseRollAndUp(v, control, u);
  m_LastVehicleVelocity = v->GetChassisVelocity();
  if (m_View != 6) UpdateRadialBlur(m_SmoothedStep, v);
  ResetMotionBlur();
  UpdateSpeedShake(v);
  UpdateStateFov();
  // Cleared last, since the blends above read a nonzero value as the first chase frame after a
  // cinematic view and jump instead of easing.
  m_Cinematic.lastView = 0;
}

// Slides the eye along the vehicle's forward axis by a smoothed value fed by rough ground, closed
// throttle and braking; in the air it dies away.
void CarCameraOffRoad::ChaseRumble(ICameraTarget* v, IControlObject* control, float step, vec3& eye) {
  if (v->IsAirborne()) {
    m_Rumble -= step * m_Rumble * 1.5f;
    m_RumbleTarget -= step * m_Rumble * 1.5f;
  } else {
    const float e = std::max(v->GetSpeed() - 40.0f, 0.0f);
    float r = 0.0f;
    for (int wheel = 0; wheel < 4; ++wheel) {
      float roughness = 0.0f;
      bool contact = false;
      if (v->GetWheelSurface(wheel, roughness, contact) && contact) r = std::min(e * roughness * 0.2f, 1.5f);
      // The target moves once per wheel, so up to four times a frame, and climbs faster than it
      // falls.
      if (m_RumbleTarget < r) {
        m_RumbleTarget = std::min(m_RumbleTarget + step * (r * 0.1f + 0.01f) * 75.0f, r);
      } else {
        m_RumbleTarget = std::max(m_RumbleTarget - step * (r * 0.02f + 0.01f) * 75.0f, r);
      }
    }
    // At speed 100 the excess is 60: closed throttle adds 0.9 and full brake 0.6 to the surface's
    // share, up to 1.75.
    const float q = std::min((1.0f - v->GetThrottle()) * e * 0.015f + m_RumbleTarget + v->GetBrake() * e * 0.01f, 1.75f);
    m_Rumble -= step * m_Rumble * 3.75f;
    m_Rumble += step * q * 3.75f;
  }
  eye += control->GetForwardVector() * (m_Rumble * 50.0f);
}

void CarCameraOffRoad::ChaseRollAndUp(ICameraTarget* v, IControlObject* control, float u) {
  const bool instant = m_Cinematic.lastView != 0;
  const float b = instant ? 1.0f : std::min(m_RollRate * m_SmoothedStep, 0.5f);
  // The weights b and 1 - 2b make a held steering value settle at half: full steering with u 1
  // ends at 0.5.
  m_Roll = v->GetSteering() * u * b + (1.0f - 2.0f * b) * m_Roll;
  // The square root softens small rolls and keeps the sign. A roll of 0.5 with gain 0.8 tilts by
  // about 0.28 radians, or 16 degrees.
  const float roll = m_Roll * std::sqrt(std::fabs(m_Roll)) * m_RollGain;
  const float b2 = instant ? 1.0f : std::min(3.0f * m_SmoothedStep, 0.5f);
  const vec3 u1 = cam::Normalized(m_RiderUp * 0.7f + vec3(0, 0.3f, 0));
  m_SmoothedUp = (control->GetLeftVector() * std::sin(roll) + u1 * std::cos(roll)) * b2 + m_SmoothedUp * (1.0f - b2);
  // From an air value of 0.5 the up vector is plain world up, so the horizon is level in a jump.
  const float k = std::clamp(1.0f - 2.0f * v->GetAirValue(), 0.0f, 1.0f);
  m_SmoothedUp = cam::Normalized(vec3(0, 1, 0) * (1.0f - k) + m_SmoothedUp * k);
}
