// The race car's input: the actions the game's input controller hands it,
// stored as control values and turned at once into the car's throttle, brake
// and steering requests; the analog input curve.

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"

namespace race_car_input {
// The force-feedback manager's bit that holds the player's controls.
constexpr uint32_t kControlsHeldBit = 2;
}  // namespace race_car_input

bool RaceCar::IsInputActive() {
  const GameModeKelvo* mode = GetRaceMode();
  return mode && mode->IsPlayerVehicle(this);
}

void RaceCar::RegisterInput() {
  RegisterKeyRequest(0);
  RegisterJoyAxisRequest(0);
  RegisterJoyButtonRequest(0);
}

void RaceCar::UnregisterInput() {
  UnregisterKeyRequest();
  UnregisterJoyAxisRequest();
  UnregisterJoyButtonRequest();
}

bool RaceCar::IsControllable() {
  if (IsDead() || m_Crashed || IsAI()) return false;
  if (!IsLocalPlayerCar()) return true;
  const auto* feedback = dynamic_cast<KelvoForceFeedbackManager*>(GetForceFeedbackManager());
  return !(feedback && (feedback->GetPauseMask() & race_car_input::kControlsHeldBit));
}

float RaceCar::ApplyInputCurve(float value) {
  float result = value;
  switch (m_InputCurveMode) {
    case kCurveSquare: result = value * value; break;
    case kCurveCubic: result = value * value * value; break;
    case kCurveSqrt: result = std::sqrt(value); break;
    case kCurveTan: result = std::tan(1.2248898f * value); break;
    case kCurveSin: result = 1.0f - std::sin(1.57f * value + 1.57f); break;
    case kCurvePow: result = std::pow(value, m_InputCurveExponent); break;
    default: break;
  }
  // A negative axis under a root or a power gives no number: that is no input.
  if (std::isnan(result)) return 0.0f;
  return std::clamp(result, 0.0f, 1.0f);
}

void RaceCar::ApplyDeadRule() {
  if (!IsDead()) return;
  ThrottleAmount = 0.0f;
  m_DriveInput = 0.0f;
  ReleaseThrottle(true);
}

void RaceCar::ResolveThrottle(bool controllable) {
  ResolveThrottleRequest(controllable);
  // The post-update drives the engine with what the rider asks for now.
  m_DriveInput = ThrottleAmount;
}

void RaceCar::ResolveThrottleRequest(bool controllable) {
  const float f = ForwardInput, b = BackwardInput;
  if (b <= f) {
    if (f > 0.0f && controllable) {
      ThrottleAmount = f - b;
      ReleaseBrake(false);
      Accelerate(1.0f, false);
    } else {
      ThrottleAmount = 0.0f;
      ReleaseThrottle(true);
    }
    return;
  }
  if (b > 0.0f && controllable) {
    ThrottleAmount = 0.0f;
    ReleaseThrottle(false);
    Brake(b - f, false);
  } else {
    ReleaseThrottle(true);
  }
}

void RaceCar::ResolveSteering(bool controllable) {
  const float l = TurnLeftInput, r = TurnRightInput;
  const auto clearSteering = [this] {
    m_fSteer = 0.0f;
    m_bSteerLeftHeld = m_bSteerRightHeld = false;
  };
  if (l <= r) {
    if (r > 0.0f && controllable) {
      m_bSteerLeftHeld = false;
      m_fSteerInput = r;
      m_bSteerRightHeld = true;
    } else {
      clearSteering();
    }
  }
  if (l >= r) {
    if (l > 0.0f && controllable) {
      m_bSteerRightHeld = false;
      m_fSteerInput = -l;
      m_bSteerLeftHeld = true;
    } else {
      clearSteering();
    }
  }
}

void RaceCar::OnInputAction(int action, float value) {
  const bool controllable = IsControllable();
  const bool finished = HasFinished();
  switch (action) {
    case 0:
    case 1:
      if (!finished) (action == 0 ? ForwardInput : BackwardInput) = value;
      if (IsDead()) break;
      ResolveThrottle(controllable);
      return;
    case 2:
      PressureDownInput = value;
      if (controllable) PressureInput = PressureUpInput - value;
      return;
    case 3:
      PressureUpInput = value;
      if (controllable) PressureInput = value - PressureDownInput;
      return;
    case 4:
    case 5:
      if (!finished) (action == 4 ? TurnLeftInput : TurnRightInput) = ApplyInputCurve(value);
      if (action == 4) m_InputSteerLeft = value;
      if (action == 5) m_InputSteerRight = value;
      if (IsDead()) break;
      ResolveSteering(controllable);
      return;
    case 7:
      BoostHeld = value != 0.0f;
      if (value == 0.0f) BoostSecondFlag = false;
      BoostPressed = value > 0.5f && controllable;
      return;
    case 10:
      RespawnHeld = value > 0.5f;
      if (m_RespawnKeyFlag && value > 0.5f) Respawn(race_mode::kRespawnUser, false, false);
      return;
    case 9:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
      return;
    case 22: BackflipHeld = value != 0.0f; break;
    case 23: FreestyleFlipHeld = value != 0.0f; break;
    case 37: Action37Value = value; break;
    case 38: LeftFreestyleFlipHeld = value != 0.0f; break;
    case 39: RightFreestyleFlipHeld = value != 0.0f; break;
    default:
      if (action >= 30 && action <= 36) {
        TrickSelection = action;
        return;
      }
      break;
  }
  ApplyDeadRule();
}

void RaceCar::BlowUp() { Respawn(race_mode::kRespawnDamage, true, true); }

void RaceCar::HandleDeveloperKey(int key, bool pressed, int third) { (void)key, (void)pressed, (void)third; }
