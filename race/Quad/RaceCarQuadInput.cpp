// The quad's input: the driving actions go through the vehicle controller to
// the race car, the raw steering values are kept for the steering response,
// a quick left-right swing of the steering is detected, and the developer
// keys' tilt assist turns the quad toward a target attitude.

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Quad/VehicleController.h"
#include "race/Vehicle/Wheel.h"

namespace quad_input {
constexpr int kHistoryLength = 5;
constexpr float kSwingLevel = 0.8f;
constexpr int kShiftLeft = 42, kShiftRight = 54;
constexpr int kKeyTiltLeft = 30, kKeyWheelRighting = 31, kKeyTiltRight = 32, kKeyFlip = 45, kKeyTiltOff = 57;
constexpr int kKeyCrash = 3, kKeyTurnAway = 17, kKeyAICrash = 25, kKeyHide = 35, kKeyShow = 36, kKeyClearTricks = 46,
              kKeyReattach = 49, kKeyKill = 50;
constexpr float kKillDestroyDelay = 2.0f;
constexpr int kMostRacersKilled = 3;
constexpr float kSlowMotion = 0.25f;
constexpr float kTiltGain = 30.0f;
constexpr float kTiltDone = 0.03f;
constexpr float kTiltTimeout = 0.5f;
}  // namespace quad_input

IVehicleInputController* RaceCarQuad::GetInputController() { return GetDriveController(); }

void RaceCarQuad::UpdateSteerResponse(float x) {
  // Steering up to 0.1 leaves the response at 0.6; 0.5 gives b = 0.4 and 0.5 * 0.6 + 0.5 * 1.1 =
  // 0.85. ApplyTyreForce multiplies the sideways grip by it.
  const float b = std::clamp(std::fabs(x) - 0.1f, 0.0f, 1.0f);
  m_SteerResponse = (1.0f - 1.25f * b) * 0.6f + 1.25f * b * 1.1f;
}

// A full swing from one side to the other on the ground triples the
// steering's bite for a second.
void RaceCarQuad::SwingTest(float value) {
  using quad_input::kSwingLevel;
  // Nothing is judged until five earlier values exist. The new value is stored after the
  // comparison, so it is tested against old ones alone: 0.9 in the history and -0.9 now make a
  // swing.
  if (static_cast<int>(m_SteerHistory.size()) == quad_input::kHistoryLength) {
    bool swung = false;
    for (float old : m_SteerHistory) {
      swung = swung || (old > kSwingLevel && value < -kSwingLevel) || (old < -kSwingLevel && value > kSwingLevel);
    }
    if (swung && !m_bAirborne) {
      m_SwingFactor = 3.0f;
      m_SwingTime = static_cast<float>(GetTime());
    } else if ((value > -kSwingLevel && value < kSwingLevel) || m_bAirborne) {
      // Gentle steering or leaving the ground ends the swing; steering held beyond 0.8 leaves the
      // factor as it is.
      m_SwingFactor = 1.0f;
    }
  }
  m_SteerHistory.push_back(value);
  while (static_cast<int>(m_SteerHistory.size()) > quad_input::kHistoryLength) m_SteerHistory.erase(m_SteerHistory.begin());
}

void RaceCarQuad::OnInputAction(int action, float value) {
  // The race mode holds every racer's input while it blocks it (before the
  // start, for one).
  if (m_InputBlocked) return;
  int channel = kChannelNone;
  float x = value;
  auto* rider = dynamic_cast<RaceCarDriver*>(GetDriver());
  switch (action) {
    case 0: m_ForwardValue = value, channel = kChannelThrottle; break;
    case 1: channel = kChannelBrake; break;
    // Two actions share one channel with opposite signs, so the controller sees a single axis; the
    // steering pair 4 and 5 does the same.
    case 2: x = -value, channel = kChannelPressure; break;
    case 3: channel = kChannelPressure; break;
    case 4:
      // The rider leans with the player's own steering.
      if (rider) rider->m_SteerLeftInput = value;
      m_SteerLeftValue = value, x = -value, channel = kChannelSteer;
      break;
    case 5:
      if (rider) rider->m_SteerRightInput = value;
      m_SteerRightValue = value, channel = kChannelSteer;
      break;
    case 6: case 7: case 9: case 10:
      // These actions skip the dead racer's reset, the controller and the lean update below.
      RaceCarNet::OnInputAction(action, value);
      return;
    default: break;
  }
  // A dead racer's inputs are cleared, but the action still goes on to the controller.
  if (IsDead()) {
    SetLeanInput(0.0f);
    PressureInput = 0.0f;
    ForwardInput = BackwardInput = TurnLeftInput = TurnRightInput = 0.0f;
    ReleaseThrottle(true);
  }
  if (channel == kChannelSteer) {
    // The response takes both sides together, so left and right held equally cancel to 0, while
    // the swing test sees the signed value of this action alone.
    UpdateSteerResponse(m_SteerRightValue - m_SteerLeftValue);
    SwingTest(x);
  }
  IVehicleInputController* controller = GetInputController();
  // A controller that returns false stops the action here. Otherwise the base class gets the
  // original value, not x, whose sign may have been turned for the controller's axis.
  if (controller && !controller->HandleJoyAxis(-1, channel, x, true)) return;
  RaceCarNet::OnInputAction(action, value);
  // The weight shift is the rider's pressure on the quad.
  if (channel == kChannelPressure) SetLeanInput(PressureInput);
}

bool RaceCarQuad::OnDigitalInput(int action, bool pressed) { return OnAnalogInput(action, pressed ? 1.0f : 0.0f); }

bool RaceCarQuad::OnAnalogInput(int action, float value) {
  // Input to a dead racer ends here with true; for a live one the steering and forward values are
  // noted and false is returned.
  if (IsDead()) {
    ForwardInput = BackwardInput = TurnLeftInput = TurnRightInput = 0.0f;
    SetLeanInput(0.0f);
    PressureInput = 0.0f;
    Action37Value = 0.0f;
    SetSteerInput(0.0f);
    m_fSteerTarget = 0.0f;
    return true;
  }
  if (action == 4 || action == 5) {
    const float x = action == 4 ? -value : value;
    UpdateSteerResponse(x);
    SwingTest(x);
  } else if (action == 120) {
    m_ForwardValue = value;
  }
  return false;
}

// ---- developer keys and the tilt assist ----

bool RaceCarQuad::OnInputKey(int key, bool pressed) {
  using namespace quad_input;
  // Key releases are ignored here, and a key handled in this block still goes on to the base
  // class.
  if (g_DeveloperOptions.EnableDebugKeys && pressed) {
    const bool shift = g_pTools && (g_pTools->IsKeyDown(kShiftLeft) || g_pTools->IsKeyDown(kShiftRight));
    if (shift && key == kKeyTiltLeft) StartTilt(4);
    if (shift && key == kKeyTiltRight) StartTilt(5);
    if (shift && key == kKeyWheelRighting) m_WheelRightingEnabled = !m_WheelRightingEnabled;
    if (shift && key == kKeyTiltOff) m_TiltActive = false;
    if (key == kKeyCrash) {
      if (g_pGame) g_pGame->SetEngineVariable("TimeScale", kSlowMotion);
      RequestRespawn(kRespawnReason_DAMAGE, true, false);
    }
    if (key == kKeyTurnAway) {
      TurnAwayFromCamera();
      if (shift) StartTilt(6);
    }
    if (key == kKeyAICrash && !shift && IsAI()) {
      if (g_pGame) g_pGame->SetEngineVariable("TimeScale", kSlowMotion);
      RequestRespawn(kRespawnReason_DAMAGE, true, true);
    }
    if (key == kKeyAICrash && shift) LoadVehicleParams();
    if (key == kKeyHide || key == kKeyShow) ShowWithRiderAndWheels(key == kKeyShow);
    if (key == kKeyClearTricks) {
      m_StuntState = 0;
      ResetStunt();
    }
    if (shift && key == kKeyReattach) ReattachParts();
    if (shift && key == kKeyKill) KillByDeveloperKey();
    if (shift && key == kKeyFlip && HasPhysicsBind()) {
      // The same tilt as StartTilt(7): 55 degrees about X, the opposite way from the shifted
      // turn-away key.
      m_TiltActive = true;
      m_TiltStart = static_cast<float>(GetTime());
      m_TiltTarget = OdePhysicsBind()->GetBodyTransform(m_hChassisBody);
      m_TiltTarget.RotateX(-55.0f);
    }
  }
  return RaceCarNet::OnInputKey(key, pressed);
}

// Dead at once, gone two seconds later, as a racer that drops out of the
// race would be.
void RaceCarQuad::KillByDeveloperKey() {
  using namespace quad_input;
  if (dead) return;
  if (!IsLocalPlayerCar()) {
    // Other racers count toward the limit of three; the local player's quad does not. The dead
    // test above keeps a second press from counting twice.
    if (g_GameDeveloperState.racersKilledByKey >= kMostRacersKilled) return;
    ++g_GameDeveloperState.racersKilledByKey;
  }
  dead = true;
  CallMethodIn(&g_GameObjectDeleteMethod, kKillDestroyDelay);
}

// Turned where the view camera looks, level, in place: the developer sees
// the quad from behind.
void RaceCarQuad::TurnAwayFromCamera() {
  const IBaseCamera* camera = nullptr;
  if (const ILevel* level = GetLevel()) {
    // The first view that has a camera is used; with none the quad stays as it is.
    for (int view = 0; view < level->GetViewCount() && !camera; ++view) camera = level->GetViewCamera(view);
  }
  if (!camera) return;
  FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), camera->GetForwardVector() * -1.0f, GetWorldPosition());
}

void RaceCarQuad::ShowWithRiderAndWheels(bool show) {
  EnableRendering(show);
  if (auto* rider = dynamic_cast<IModelObject*>(GetDriver())) rider->EnableRendering(show);
  for (Wheel* wheel : m_apWheels) {
    if (wheel) wheel->EnableRendering(show);
  }
}

void RaceCarQuad::StartTilt(int kind) {
  if (!HasPhysicsBind()) return;
  m_TiltActive = true;
  m_TiltStart = static_cast<float>(GetTime());
  // The target is taken from the present attitude, so a new tilt started midway adds its angle to
  // what has been reached and gets a fresh half second.
  m_TiltTarget = OdePhysicsBind()->GetBodyTransform(m_hChassisBody);
  if (kind == 6) m_TiltTarget.RotateX(55.0f);
  if (kind == 7) m_TiltTarget.RotateX(-55.0f);
  if (kind == 4) m_TiltTarget.RotateZ(45.0f);
  if (kind == 5) m_TiltTarget.RotateZ(-45.0f);
}

void RaceCarQuad::UpdateTilt() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const mtx43 R = bind->GetBodyTransform(m_hChassisBody);
  const mtx43& T = m_TiltTarget;
  // The error is 1 minus the cosine, so 45 degrees off gives 0.29. That has no sign of its own;
  // the dot product with row 1 of the target supplies it.
  float e1 = 1.0f - Dot(R.GetRow(2), T.GetRow(2));
  if (Dot(R.GetRow(2), T.GetRow(1)) < 0.0f) e1 = -e1;
  float e2 = 1.0f - Dot(R.GetRow(0), T.GetRow(0));
  if (Dot(R.GetRow(0), T.GetRow(1)) > 0.0f) e2 = -e2;
  vec3 w = VectorWorldToLocal(bind->GetBodyAngularVelocity(m_hChassisBody));
  // The correction adds to the present spin on each call, 30 * 0.29 = 8.8 for an error of 45
  // degrees, and leaves the local Y part alone.
  w.x += quad_input::kTiltGain * e1;
  w.z += quad_input::kTiltGain * e2;
  bind->SetBodyAngularVelocity(m_hChassisBody, VectorLocalToWorld(w));
  // An error of 0.03 still leaves about 14 degrees on an axis. The timeout ends a tilt that
  // something holds back.
  const bool reached = std::fabs(e1) < quad_input::kTiltDone && std::fabs(e2) < quad_input::kTiltDone;
  if (reached || static_cast<float>(GetTime()) - m_TiltStart > quad_input::kTiltTimeout) m_TiltActive = false;
}

float RaceCarQuad::GetSuspensionValue(int i) {
  if (!m_apWheels[i] || !HasPhysicsBind()) return 0.0f;
  // Measured in the quad's own frame, so its attitude drops out; 0.3 means the hub sits three
  // tenths of the travel above its rest height.
  const float hub = PointWorldToLocal(OdePhysicsBind()->GetBodyPosition(m_ahWheelBody[i])).y;
  return (hub - m_WheelRestValue[i]) / kSuspensionTravel;
}

// A quad on the ground leaning onto some wheels is turned back level.
void RaceCarQuad::WheelRighting() {
  if (m_TiltActive || m_bAirborne || !HasPhysicsBind()) return;
  if (static_cast<float>(GetTime()) - m_LastLandingTime < 0.5f || GetLeanInput() < -0.75f) return;
  const bool frontOnly = (WheelTouches(0) || WheelTouches(1)) && !WheelTouches(2) && !WheelTouches(3);
  // Under 80 km/h the righting works just for a quad standing on its front wheels alone.
  if (!(GetSpeedKmh() >= 80.0f) && !frontOnly) return;
  // The columns are turns about X and Z. Front wheels 0 and 1 pressed in together add 2 about X
  // and cancel about Z; all four pressed in cancel on both axes.
  static constexpr float kTurn[4][2] = {{1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {-1.0f, 1.0f}};
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 w = VectorWorldToLocal(bind->GetBodyAngularVelocity(m_hChassisBody));
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    if (!(GetSuspensionValue(i) > 0.3f)) continue;
    w.x += kTurn[i][0];
    w.z += kTurn[i][1];
    changed = true;
  }
  if (changed) bind->SetBodyAngularVelocity(m_hChassisBody, VectorLocalToWorld(w));
}
