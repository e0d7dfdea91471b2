// The race camera's views whose pose comes from outside or stands still (the
// replay views, the view without a target, the focus on a crashed rider, the
// drift and slow-motion views of the race modes), and the lifecycle calls of
// the race car and the replay: target, race reset, respawn pose and kicks.

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "race/Cameras/CameraMath.h"
#include "race/Cameras/CarCameraOffRoad.h"

namespace {

constexpr float kFixedTwoPi = 6.2831855f;

bool FixedHasNan(const vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

}  // namespace

// Only stores the pose; the camera moves when one of the update methods next runs. m_FixedForward,
// which UpdateReplaySwing and UpdateReplayLookAt fall back on, is not touched.
void CarCameraOffRoad::SetReplayPose(const vec3& lookAt, const vec3& up, const vec3& position) {
  m_FixedLookAt = lookAt, m_FixedUp = up, m_FixedPosition = position;
}

void CarCameraOffRoad::UpdateReplayView() {
  // A zero position stands for "no pose yet", as ResetForRace leaves it; the camera then keeps the
  // pose it has.
  if (m_FixedPosition == vec3()) return;
  // A camera's forward vector points from the looked-at point back to the eye, hence position
  // minus look-at here and in the views below.
  SetPose(m_FixedPosition - m_FixedLookAt, m_FixedUp, m_FixedPosition);
}

void CarCameraOffRoad::UpdateReplaySwing() {
  const ICameraReplay* replay = camera_hooks::FindReplay();
  if (!replay || replay->GetDirectorCameraKind() != 2) {
    SetPose(m_FixedForward, m_FixedUp, m_FixedPosition);
    return;
  }
  // While paused, the last pose stays and the angles do not advance.
  if (replay->IsPaused() && m_FixedPosition != vec3()) return;
  if (IControlObject* control = m_ViewedCar ? TargetControl() : nullptr) m_FixedLookAt = control->GetWorldPosition();
  const vec3 posed = m_FixedPosition;
  // With eye and target 100 apart, r is 300. A first call from angles of zero then shifts the eye
  // by about 300 * sin(0.02) = 6 in x and 300 * sin(0.03) = 9 in z.
  const float r = 3.0f * (m_FixedLookAt - m_FixedPosition).Length();
  const auto swing = [&](float sign) {
    m_FixedPosition.x += sign * r * std::sin(m_OrbitAngleX);
    m_FixedPosition.z += sign * r * std::sin(m_OrbitAngleZ);
    m_FixedLookAt.x += sign * r * std::cos(m_OrbitAngleX);
    m_FixedLookAt.z += sign * r * std::cos(m_OrbitAngleZ);
  };
  // Takes off the offset for the old angles before the one for the new angles goes on, so a call
  // adds only the difference. When the time step is 0.03 or more the angles stand still and the
  // two swings cancel out.
  swing(-1.0f);
  if (replay->GetTimeStep() < 0.03f) {
    m_OrbitAngleX += 0.02f, m_OrbitAngleZ += 0.03f;
    if (m_OrbitAngleX > kFixedTwoPi) m_OrbitAngleX -= kFixedTwoPi;
    if (m_OrbitAngleZ > kFixedTwoPi) m_OrbitAngleZ -= kFixedTwoPi;
  }
  swing(1.0f);
  // The eye is placed where it stood before this call's swing; the swing shows at once only in the
  // direction.
  SetPose(m_FixedPosition - m_FixedLookAt, m_FixedUp, posed);
}

void CarCameraOffRoad::UpdateNoTargetView() {
  vec3 forward = m_FixedPosition - m_FixedLookAt;
  // Eye and look-at less than one unit apart give no usable direction, so a fixed axis takes over.
  if (forward.Length() < 1.0f) forward = vec3(0, 0, 1);
  SetPose(forward, vec3(0, 1, 0), m_FixedPosition);
}

void CarCameraOffRoad::UpdateReplayLookAt() {
  const ICameraReplay* replay = camera_hooks::FindReplay();
  vec3 forward = m_FixedForward;
  if (replay && replay->GetDirectorCameraKind() == 0 && replay->HasCameraPose()) {
    vec3 point;
    if (IControlObject* control = m_ViewedCar ? TargetControl() : nullptr) point = control->GetWorldPosition();
    vec3 riderVelocity;
    // For a dead rider the point to look at is the rider, not the car. The velocity is an output
    // the call demands and is not used.
    if (m_ViewedCar && m_ViewedCar->IsDead()) m_ViewedCar->GetRiderMotion(point, riderVelocity);
    forward = m_FixedPosition - point;
  }
  SetPose(forward, m_FixedUp, m_FixedPosition);
}

void CarCameraOffRoad::StartFocus() {
  SetFOV(60.0f);
  m_FocusLeft = m_FocusObject ? m_FocusObject->GetLeftVector() : vec3(1, 0, 0);
  // StepFocus blends each pose from the previous one, so a NaN let in once would never leave the
  // camera.
  if (FixedHasNan(m_FocusLeft)) m_FocusLeft = vec3(1, 0, 0);
  StepFocus();
}

void CarCameraOffRoad::StepFocus() {
  m_Cinematic.viewTime += FrameStep();
  if (!m_FocusObject) return;
  const vec3 p = m_FocusObject->GetWorldPosition();
  const vec3 d = p - m_FocusPosition;
  m_FocusPosition = p;
  if (FixedHasNan(m_FocusLeft)) m_FocusLeft = vec3(-1, 0, 0);
  // The eye is drawn to a point seven steps of movement ahead of the object, off to its left and
  // above it.
  const vec3 wanted = p + d * 7.0f + m_FocusLeft * 300.0f + vec3(0, 100, 0);
  m_FocusLeft.Normalize();
  // Each call covers 8% of the remaining way, whatever the frame time: 100 units off becomes 92,
  // then about 84.6.
  const vec3 position = GetPosition() * 0.92f + wanted * 0.08f;
  const vec3 forward = GetForwardVector() * 0.92f + m_FocusLeft * 0.08f;
  SetPose(forward, GetUpVector(), position);
  ApplyCrashEffects();
}

void CarCameraOffRoad::StartDrift() {
  m_DriftDirection = m_ViewedCar ? m_ViewedCar->GetChassisVelocity() : vec3();
  // The speed must be read before the direction is normalized, which would lose it.
  m_DriftSpeed = m_DriftDirection.Length();
  m_DriftDirection.Normalize();
}

void CarCameraOffRoad::StepDrift() {
  const float step = FrameStep();
  // Speed falls by 5000 per second and stops at zero. From 2500, a step of 0.1 leaves 2000 and
  // moves the eye 200 units; after half a second it stands still.
  m_DriftSpeed = std::max(m_DriftSpeed - 5000.0f * step, 0.0f);
  m_LastEye += m_DriftDirection * (step * m_DriftSpeed);
  CarCamera::ClampToGround(m_LastEye, 100.0f);
  SetPose(m_LastForward, m_FixedUp, m_LastEye);
  UpdateStateFov();
  if (m_ViewedCar) UpdateRadialBlur(step, m_ViewedCar);
}

void CarCameraOffRoad::StepSlowMotion() {
  if (m_Shakes) m_Shakes->Clear();
  if (m_OscillatingKicks) m_OscillatingKicks->Clear();
  if (m_PushKicks) m_PushKicks->Clear();
  const ILevel* level = GetLevel();
  const float scale = level ? level->GetTimerSpeedUp() : 1.0f;
  // Below a fifth of normal speed the camera holds its pose, with the kicks already cleared.
  if (scale < 0.2f) return;
  UpdateChase();
  const vec3 e = GetPosition();
  const vec3 n = cam::Normalized(e - m_SlowMotionLookPoint);
  // Share of the turn towards the look point: 0 at normal speed or faster, 0.75 at a quarter
  // speed.
  const float k = std::clamp(1.0f - scale, 0.0f, 1.0f);
  SetPose(cam::Normalized(GetForwardVector() * (1.0f - k) + n * k), GetUpVector(), e);
}

void CarCameraOffRoad::SetTarget(IGSObject* model) {
  if (model && !m_Target) m_RememberedView = 0;
  m_Target = model;
  m_ViewedCar = camera_hooks::AsCameraTarget(model);
  ICameraRaceMode* mode = camera_hooks::FindRaceMode();
  if (model) {
    m_RememberedView = 0;
    SelectView(0);
    if (mode) mode->OnCameraTargetChanged(model);
  } else {
    SelectView(5);
  }
  // Has to come after SelectView, since it overrides the view chosen there while the race is being
  // prepared.
  if (mode && mode->IsPreparingRace()) SetView(m_ReturnView);
}

void CarCameraOffRoad::ResetForRace() {
  // View 5 is the one SetTarget selects without a target. The target itself and the kick lists are
  // not reset here.
  m_View = 5, m_RememberedView = 0;
  m_FixedPosition = vec3(), m_FixedLookAt = vec3(0, 0, 1), m_FixedForward = vec3(), m_FixedUp = vec3(0, 1, 0);
  m_OrbitAngleX = m_OrbitAngleZ = 0.0f;
  m_DriftDirection = vec3(), m_DriftSpeed = 0.0f, m_SlowMotionLookPoint = vec3();
  m_BlendFromPosition = m_BlendFromForward = m_BlendFromUp = m_BlendFromLeft = vec3();
  m_BlendTime = m_BlendDuration = 0.0f;
  m_AirBlend = m_AirTime = 0.0f;
  m_LastHeading = vec3(0, 0, 1), m_HeadingTime = 0.0f, m_ThrottleBlend = 0.0f, m_BoostPullBack = 0.0f;
  m_EyeVector = vec3(0, 100, -100), m_JoinVector = vec3(0, 200, -400);
  m_Roll = 0.0f, m_SmoothedUp = vec3(0, 1, 0);
  m_FovBase = 90.0f, m_FovBoost = 0.0f, m_Fov = 70.0f;
  m_SpeedFOV[0] = 70, m_SpeedFOV[1] = 90, m_SpeedFOV[2] = 120;
  m_MidSpeed = 3000.0f, m_MaxSpeed = 5000.0f;
  m_MinEyeOffset = vec3(0, 0, -170), m_MidEyeOffset = vec3(0, 150, -400);
  m_MinJoinOffset = vec3(100, 155, -5), m_MidJoinOffset = vec3(600, 175, -5);
  m_BumpAfterJump = 0.0f, m_LookAtForwardShift = 0.0f;
  m_LandingShakeStarted = false, m_LandingShakeAnim = -1;
  ResetSplatParameters();
  const float motionBlur[10] = {0.8f, 60, 120, 0.8f, 0.55f, 160, 5, 2, 5, 0.8f};
  std::copy(motionBlur, motionBlur + 10, m_MotionBlur);
  const float screenBlur[5] = {0.8f, 60, 120, 0.8f, 160};
  std::copy(screenBlur, screenBlur + 5, m_ScreenBlur);
  m_MotionBlurFlag = m_ScreenBlurFlag = true;
  m_NitroKick = CameraNitroKick{};
  m_NitroKickAmplitude = 15.0f, m_NitroKickFrequency = 40.0f, m_NitroKickThird = 0.6f, m_NitroKickFullStrength = 5.0f;
  m_SplatsEnabled = true;
}

void CarCameraOffRoad::SnapshotPose() {
  m_BlendFromPosition = GetPosition();
  m_BlendFromForward = GetForwardVector();
  m_BlendFromUp = GetUpVector();
  m_BlendFromLeft = GetLeftVector();
  // Clears the blend times too, so a duration has to be set after this call, not before it.
  m_BlendTime = m_BlendDuration = 0.0f;
}

void CarCameraOffRoad::AddOscillatingKick(float strength, const vec3& direction) {
  if (!m_OscillatingKicks) m_OscillatingKicks = std::make_unique<CameraOscillatingKickList>();
  // View 13 gets half the kick: a strength of 10 is added as 5.
  if (m_View == 13) strength *= 0.5f;
  m_OscillatingKicks->Add(strength, direction);
}

void CarCameraOffRoad::AddPushKick(float strength, const vec3& direction, float riseDamping, float fallDamping) {
  if (!m_PushKicks) m_PushKicks = std::make_unique<CameraPushKickList>();
  // Without a target the kick is dropped, unlike in AddOscillatingKick.
  if (!m_Target) return;
  if (m_View == 13) strength *= 0.5f;
  m_PushKicks->Add(direction, strength, riseDamping, fallDamping);
}
