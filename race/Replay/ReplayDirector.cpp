// The replay's camera director: every 2 to 4 seconds of playback it draws
// another of the race camera's replay views or one of the parametrized
// cameras of the camera parameter file.
#include <cmath>

#include "foundation/Random.h"
#include "platform/engine/level/level.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/Replay.h"

namespace {
// The race camera's views for the director's first two choices, and the
// view a parametrized camera is placed in.
constexpr int kChoiceViews[3] = {0, 1, 3};
constexpr int kChoiceKinds[3] = {5, 3, 4};
constexpr int kParamView = 3;
// The helicopter's kind; the director never chooses it.
constexpr int kHeliKind = 2;
constexpr replay::CameraParams kBuiltInParams{{90.0f, 0.0f, 45.0f, 100.0f, -50.0f, 0.0f}};
constexpr float kDegrees = 3.14159265f / 180.0f;

vec3 Turned(const vec3& v, const vec3& axis, float degrees) {
  mtx43 turn;
  turn.SetRotationAxis(degrees * kDegrees, axis);
  return turn.TransformPoint(v) - turn.GetRow(3);
}
}  // namespace

void Replay::DrawCamera() {
  const int n = static_cast<int>(m_CameraParams.size()) + 2;
  int r = m_CameraChoice;
  while (r == m_CameraChoice) r = ViewRandom().Int(n);
  m_CameraChoice = r < 2 ? r : 2;
  if (r >= 2) m_ParamCameraIndex = r - 2;
  m_CameraCountdown = ViewRandom().FloatInRange(2.0f, 4.0f);
}

void Replay::RunCameraDirector() {
  if (!replay::AreReplayCamerasDisabled()) {
    m_CameraCountdown -= GetTimeDelta();
    if (m_CameraCountdown <= 0.0f) DrawCamera();
  }
  CarCameraOffRoad* race = CamerasManagerKelvo::GetRaceCamera();
  const int kind = kChoiceKinds[m_CameraChoice];
  if (race && race->GetView() != kChoiceViews[m_CameraChoice]) race->SelectView(kChoiceViews[m_CameraChoice]);
  if (kind != m_CameraKind) {
    m_CameraKind = kind;
    FollowHeliSound();
  }
  if (m_CameraKind != 4) {
    m_ParamCameraActive = false;
    return;
  }
  const bool have = m_ParamCameraIndex < static_cast<int>(m_CameraParams.size());
  ApplyParametrizedCamera(have ? m_CameraParams[m_ParamCameraIndex] : kBuiltInParams);
}

void Replay::ApplyParametrizedCamera(const replay::CameraParams& params) {
  CarCameraOffRoad* race = CamerasManagerKelvo::GetRaceCamera();
  auto* car = race ? dynamic_cast<RaceCar*>(race->GetTarget()) : nullptr;
  if (!car) return;
  m_ParamCameraActive = true;
  if (race->GetView() != kParamView) race->SelectView(kParamView);
  const auto* rider = dynamic_cast<const IControlObject*>(car->GetDriver());
  vec3 target = rider ? rider->GetWorldPosition() : car->GetWorldPosition();
  const vec3 up = car->GetUpVector();
  const vec3 back = car->GetForwardVector() * -1.0f;
  const vec3 direction = Turned(Turned(back, up, params.values[1]), back, params.values[2]);
  vec3 eye = target + direction * params.values[3];
  eye.y += params.values[5];
  target.y += params.values[5];
  vec3 toTarget = target - eye;
  toTarget.Normalize();
  const vec3 side = Turned(toTarget, up, -90.0f) * params.values[4];
  eye = eye + side;
  target = target + side;
  if (ILevel* level = GetLevel()) {
    const float ground = level->TerrainHeight(eye.x, eye.z) + 50.0f;
    if (ground > eye.y) eye.y = ground;
  }
  race->LookFrom(target, eye);
  race->SetFieldOfViewValue(params.values[0]);
}

void Replay::FollowHeliSound() {
  // The helicopter belongs to a camera kind the director never picks: the
  // sound stays silent, as it always has.
  if (m_State == replay::kPlaying && m_CameraKind == kHeliKind) {
    if (m_HeliSound == 0) m_HeliSound = PlaySound2D(replay::kHeliSound, true, 1.0f, 0.0f, 0.0f, 0);
    return;
  }
  if (m_HeliSound != 0) StopSound(m_HeliSound, 0.0f);
  m_HeliSound = 0;
}
