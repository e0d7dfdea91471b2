#include "games/RoriRUR/Game/Input/InputActions.h"

#include <cmath>
#include <cstdlib>

#include "games/RoriRUR/Game/Input/GameInputController.h"

CRTTIInterface IInputTarget::s_RTTI("IInputTarget");

InputAction::InputAction(int device, int index, InputAction* modifier, InputAction* modifier2)
    : device_(device), index_(index), modifier_(modifier), modifier2_(modifier2) {}

InputAction::~InputAction() {
  delete modifier_;
  delete modifier2_;
}

bool InputAction::Concerns(const InputEvent& event) const {
  if (ConcernsSelf(event)) return true;
  return (modifier_ && modifier_->Concerns(event)) || (modifier2_ && modifier2_->Concerns(event));
}

bool InputAction::ModifiersHeld() const {
  const auto held = [](const InputAction* modifier) {
    return !modifier || (modifier->raw_ > kActiveThreshold && modifier->ModifiersHeld());
  };
  return held(modifier_) && held(modifier2_);
}

void InputAction::Handle(const InputEvent& event, const InputTargetList& listeners) {
  // Modifiers only track their state; they report nothing of their own.
  for (InputAction* modifier : {modifier_, modifier2_}) {
    if (modifier && modifier->Concerns(event)) modifier->Handle(event, {});
  }
  if (ConcernsSelf(event)) raw_ = Evaluate(event);
  const float value = ModifiersHeld() ? raw_ : 0.0f;
  if (value != sent_) Send(value, listeners);
}

void InputAction::Reset(const InputTargetList& listeners) {
  raw_ = 0.0f;
  for (InputAction* modifier : {modifier_, modifier2_}) {
    if (modifier) modifier->Reset({});
  }
  Send(0.0f, listeners);
}

void InputAction::Send(float value, const InputTargetList& listeners) {
  sent_ = value;
  for (IInputTarget* target : listeners) {
    if (target && target->IsInputActive()) target->OnInputAction(index_, value);
  }
}

bool InputDigital::ConcernsSelf(const InputEvent& event) const {
  return event.kind == InputEvent::Kind::kButton && event.device == GetDevice() && event.code == code_;
}

InputAnalog::InputAnalog(int device, int index, InputAction* modifier, InputAction* modifier2, int axis,
                         int direction, int option, float deadZone, float saturation, int pairedAxis)
    : InputAction(device, index, modifier, modifier2),
      axis_(axis),
      direction_(direction),
      option_(option),
      deadZone_(deadZone),
      saturation_(saturation),
      pairedAxis_(pairedAxis) {}

bool InputAnalog::ConcernsSelf(const InputEvent& event) const {
  if (event.kind != InputEvent::Kind::kAxis || event.device != GetDevice()) return false;
  return event.code == axis_ || (pairedAxis_ != kNoPairedAxis && event.code == pairedAxis_);
}

float InputAnalog::Evaluate(const InputEvent& event) {
  if (event.code == axis_) {
    axisValue_ = event.value;
  } else {
    pairedValue_ = event.value;
  }
  float deadZone = deadZone_;
  float saturation = saturation_;
  if (g_pGameInputController && g_pGameInputController->GetActivePad(nullptr) >= 0) {
    deadZone = input_dead_zone::ForAction(GetIndex(), axis_, pairedAxis_, pairedValue_);
    saturation = 1.0f;
  }
  const float x = axisValue_;
  float mapped = 0.0f;
  if (std::fabs(x) < deadZone) {
    mapped = 0.0f;
  } else if (std::fabs(x) >= saturation || saturation <= deadZone) {
    mapped = x > 0.0f ? 1.0f : -1.0f;
  } else {
    mapped = x > 0.0f ? (x - deadZone) / (saturation - deadZone) : (x + deadZone) / (saturation - deadZone);
  }
  const float value = mapped * static_cast<float>(direction_);
  return value > 0.0f ? value : 0.0f;
}

bool InputDigitalPOV::ConcernsSelf(const InputEvent& event) const {
  return event.kind == InputEvent::Kind::kPOV && event.device == GetDevice() && event.code == hat_;
}

float InputDigitalPOV::Evaluate(const InputEvent& event) {
  const int value = static_cast<int>(event.value);
  if (value < 0 || value >= 36000 || direction_ < 0 || direction_ > 3) return 0.0f;
  int distance = std::abs(value - direction_ * 9000);
  if (distance > 18000) distance = 36000 - distance;
  return distance < 9000 ? 1.0f : 0.0f;
}

namespace input_dead_zone {

float OfAxis(int axis) {
  switch (axis) {
    case 0:
    case 1:
      return 0.23953247f;
    case 3:
    case 4:
      return 0.26516724f;
    case 2:
    case 5:
      return 0.11764706f;
    default:
      return 0.04f;
  }
}

float ForAction(int action, int axis, int pairedAxis, float pairedValue) {
  const float own = OfAxis(axis);
  switch (action) {
    case 0:
    case 1:
    case 116:
    case 117:
    case 122:
    case 123:
      return own;
    default:
      break;
  }
  const float paired = OfAxis(pairedAxis);
  if (!(paired > 0.0f)) return 0.0f;
  const float r = std::fabs(pairedValue) / paired;
  if (r >= 1.0f) return 0.0f;
  return own * std::sqrt(1.0f - r * r);
}

}  // namespace input_dead_zone
