// The race car's input: the actions the game's input controller hands it,
// stored as control values and turned at once into the car's throttle, brake
// and steering requests; the analog input curve.

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoGameHooks.h"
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

// Keys held while the controls were held back (the rider on the throttle
// through the countdown) take effect the moment the controls are given back.
void RaceCar::SetControlsEnabled(bool enabled) {
  const bool released = m_InputBlocked && enabled;
  m_InputBlocked = !enabled;
  if (!released || !g_pGameInputController || !IsInputActive()) return;
  for (int action : {0, 1, 2, 3, 4, 5, 7}) {
    const float value = g_pGameInputController->GetActionValue(action);
    if (value != 0.0f) OnInputAction(action, value);
  }
}

bool RaceCar::IsControllable() {
  if (IsDead() || m_Crashed || IsAI() || m_MovementHeldByScene) return false;
  if (!IsLocalPlayerCar()) return true;
  const auto* feedback = dynamic_cast<KelvoForceFeedbackManager*>(GetForceFeedbackManager());
  return !(feedback && (feedback->GetPauseMask() & race_car_input::kControlsHeldBit));
}

// The rider keeps holding what he held: the hold lets go of the throttle and
// the bars at once, and its end takes up the held keys again.
void RaceCar::EnableMovement(bool on) {
  m_MovementHeldByScene = !on;
  if (IsDead()) return;
  const bool controllable = IsControllable();
  ResolveThrottle(controllable);
  ResolveSteering(controllable);
}

// A dead stop, as a respawn leaves the quad but where it stands: the bodies,
// the wheels, the engine and the gearbox all at rest.
void RaceCar::StopInstantly() {
  Reset();
  ResetPhysicsAfterRespawn();
  m_SpeedKmhDirty = true;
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
    m_fSteerTarget = 0.0f;
    m_bSteerLeftHeld = m_bSteerRightHeld = false;
  };
  if (l <= r) {
    if (r > 0.0f && controllable) {
      ReleaseSteerLeft();
      SteerRight(r);
    } else {
      ReleaseSteerRight();
      clearSteering();
    }
  }
  if (l >= r) {
    if (l > 0.0f && controllable) {
      ReleaseSteerRight();
      SteerLeft(l);
    } else {
      ReleaseSteerLeft();
      clearSteering();
    }
  }
}

namespace race_car_input {
// The rider's answer to the offer of an online race while the manager waits.
void DecideToContinueOnline() {
  // The rider's own answer to the offer.
  constexpr int kDecisionFromRider = 4;
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  IMpFromSpManager* manager = game ? game->FindMpFromSpManager() : nullptr;
  if (manager && manager->IsWaitingForDecision() && !manager->IsDecisionPending()) {
    manager->OnDecision(kDecisionFromRider);
  }
}
}  // namespace race_car_input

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
    case 9: {
      const GameModeKelvo* mode = GetRaceMode();
      if (value > 0.5f && mode && mode->IsViewedRacer(this) && !WasRespawnedRecently() && !finished &&
          mode->IsRacing() && !IsReplayPlayingBack() && m_ManualRespawnAllowed) {
        Respawn(race_mode::kRespawnUser, false, false);
      }
      return;
    }
    case 21:
      if (value > 0.5f && controllable && !finished) TriggerPowerPlay();
      return;
    case 26:
    case 28:
      SetFppLook(action, value);
      return;
    case 24:
      if (controllable && value != 0.0f) race_car_input::DecideToContinueOnline();
      return;
    case 25:
      if (value > 0.5f && IsInputActive()) ToggleRaceView();
      return;
    case 27:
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

namespace race_car_keys {
// Keyboard scan codes of the developer keys.
constexpr int kU = 0x16, kE = 0x12, kSemicolon = 0x27, kBracketLeft = 0x1A, kBracketRight = 0x1B;
constexpr int kComma = 0x33, kPeriod = 0x34, kSlowMotionKey = 145, kZ = 0x2C, kX = 0x2D, kKey6 = 0x07, kI = 0x17;
constexpr int kLeftCtrl = 0x1D, kRightCtrl = 0x9D, kLeftAlt = 0x38, kRightAlt = 0xB8, kLeftShift = 0x2A,
              kRightShift = 0x36;
bool Down(int a, int b) { return g_pTools && (g_pTools->IsKeyDown(a) || g_pTools->IsKeyDown(b)); }
}  // namespace race_car_keys

// The car's developer keys: blowing it up and putting it back on its feet
// here, the tuning session's keys after them.
bool RaceCar::OnInputKey(int key, bool pressed) {
  using namespace race_car_keys;
  if (!g_DeveloperOptions.EnableDebugKeys) return false;
  if (pressed && key == kKey6) BlowUp();
  if (pressed && key == kI) OnPostRespawn();
  HandleDeveloperKey(key, pressed, 0);
  return false;
}

// Developer keys of the car's tuning session; the rest of the set needs the
// car's skins and sounds.
void RaceCar::HandleDeveloperKey(int key, bool pressed, int third) {
  using namespace race_car_keys;
  (void)third;
  if (!pressed) return;
  const bool ctrl = Down(kLeftCtrl, kRightCtrl), alt = Down(kLeftAlt, kRightAlt), shift = Down(kLeftShift, kRightShift);
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (key == kU && !ctrl && !alt && !shift) {
    if (bind) bind->AddBodyForce(m_hChassisBody, vec3(0.0f, 100000000.0f, 0.0f));
  } else if (key == kE && ctrl && !alt && !shift) {
    Respawn(race_mode::kRespawnReset, false, false);
  } else if (key == kSemicolon) {
    AddPowerPlayLevel(1, false);
  } else if (key == kZ) {
    AddAirHelperVariant();
  } else if (key == kX) {
    AddAirHelper();
  } else if (bind && (key == kBracketLeft || key == kSlowMotionKey || key == kBracketRight)) {
    const float step = key == kBracketRight ? 0.025f : -0.025f;
    for (int i = 0; i < 4; ++i) bind->SetWheelSuspensionERP(i, bind->GetWheelSuspensionERP(i) + step);
  } else if (bind && (key == kComma || key == kPeriod)) {
    const float step = key == kPeriod ? 0.0001f : -0.0001f;
    for (int i = 0; i < 4; ++i) bind->SetWheelSuspensionCFM(i, bind->GetWheelSuspensionCFM(i) + step);
  }
}
