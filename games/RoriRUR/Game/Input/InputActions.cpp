/*
 * Turns one bound key, button, pad axis or hat direction into an action value and sends it to the
 * input targets. An event first passes a Matches method and then the On handler of the same kind.
 * The handler takes the value from the event when it concerns the action's own control; an event
 * of the modifier or exclusion makes it read the value anew through GetValue. Both of these act as
 * gates on the value. Polled reads go through the tools service and the input controller and give
 * zero without them. The same classes build the binding texts, and the dead zones at the end shape
 * the axis values.
 */
#include "games/RoriRUR/Game/Input/InputActions.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "platform/engine/services/tools.h"

CRTTIInterface IInputTarget::s_RTTI("IInputTarget");

// ---- the base ----------------------------------------------------------------------------------

InputAction::InputAction(int device, int actionId, InputAction* modifier, InputAction* exclusion)
    : device_(device), actionId_(actionId), modifier_(modifier), exclusion_(exclusion) {}

// The action owns its modifier and exclusion, so they must come from new and must not be shared
// with another action.
InputAction::~InputAction() {
  delete modifier_;
  delete exclusion_;
}

// A missing modifier counts as held and a missing exclusion as not held. A value exactly at the
// threshold is not active yet.
bool InputAction::IsGateOpen() const {
  if (modifier_ && !(modifier_->GetValue() > kActiveThreshold)) return false;
  return !(exclusion_ && exclusion_->GetValue() > kActiveThreshold);
}

// Zero is sent like any other value, since that is how targets learn of a release. The answer
// tells whether at least one active target got the value.
bool InputAction::Dispatch(const InputTargetList& targets, float value) const {
  // A target may take itself or another off the list while it handles the
  // value: the walk goes over a copy and asks the live list each time.
  const InputTargetList copy = targets;
  bool taken = false;
  for (IInputTarget* target : copy) {
    if (!target || std::find(targets.begin(), targets.end(), target) == targets.end()) continue;
    // Asked right before the delivery, so a target that an earlier one has just switched off gets
    // nothing.
    if (!target->IsInputActive()) continue;
    target->OnInputAction(actionId_, value);
    taken = true;
  }
  return taken;
}

// The base handlers serve events of the modifier or exclusion. The event's own data says nothing
// about this action's control, so it is dropped and the value is read anew.
bool InputAction::OnJoyAxis(const InputTargetList& targets, int, int, float) { return Update(targets); }
bool InputAction::OnJoyPOV(const InputTargetList& targets, int, int, int) { return Update(targets); }
bool InputAction::OnKey(const InputTargetList& targets, int, int, bool) { return Update(targets); }

// Letting go of the modifier while the key is still down closes the gate, so the targets get 0;
// pressing it again sends 1. This relies on the device state already including the event. A zero
// is delivered but answered with false.
bool InputAction::Update(const InputTargetList& targets) {
  const float value = GetValue();
  return Dispatch(targets, value) && value > 0.0f;
}

// Events of the modifier and exclusion must match too, or a gate could open or close without the
// targets hearing of it. The question passes down through nested gates.
bool InputAction::MatchesJoyAxis(int device, int axis, float value) const {
  return (modifier_ && modifier_->MatchesJoyAxis(device, axis, value)) ||
         (exclusion_ && exclusion_->MatchesJoyAxis(device, axis, value));
}

bool InputAction::MatchesJoyPOV(int device, int hat, int angle) const {
  return (modifier_ && modifier_->MatchesJoyPOV(device, hat, angle)) ||
         (exclusion_ && exclusion_->MatchesJoyPOV(device, hat, angle));
}

bool InputAction::MatchesKey(int device, int key, bool pressed) const {
  return (modifier_ && modifier_->MatchesKey(device, key, pressed)) ||
         (exclusion_ && exclusion_->MatchesKey(device, key, pressed));
}

void InputAction::GetBindingText(qrv::wstring& out, bool) const { out = qrv::wstring(); }

// The modifier follows the key, as in "F + Shift". The exclusion is never shown.
void InputAction::AppendModifierText(qrv::wstring& out, bool directions) const {
  if (!modifier_) return;
  qrv::wstring text;
  modifier_->GetBindingText(text, directions);
  out += qrv::wstring(L" + ");
  out += text;
}

void InputAction::GetDisplayText(qrv::wstring& out, bool directions) const {
  GetBindingText(out, directions);
  // A lone pad glyph stays as it is. Other texts are put in capitals and quotes, so "F + Shift"
  // becomes "'F + SHIFT'".
  if (out.empty() || (HasPadGlyph() && !modifier_)) return;
  std::wstring upper(out.c_str(), out.length());
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  out = qrv::wstring((L"'" + upper + L"'").c_str());
}

qrv::wstring InputAction::GetBindingText() const {
  qrv::wstring text;
  GetBindingText(text, true);
  return text;
}

qrv::wstring InputAction::GetDisplayText() const {
  qrv::wstring text;
  GetDisplayText(text, true);
  return text;
}

// The active pad is asked for on each call, so a polled value follows a change of pads. Callers
// take -1 as no pad and read zero, or fall back to the stored dead zone.
int InputAction::ResolvePad(int device) {
  if (device != 0 || !g_pGameInputController) return -1;
  return g_pGameInputController->GetActivePad(nullptr);
}

// ---- keys and buttons --------------------------------------------------------------------------

bool InputDigital::MatchesKey(int device, int key, bool pressed) const {
  // The pressed state is ignored, because the release has to reach the targets as well.
  if (device == GetDevice() && key == code_) return true;
  return InputAction::MatchesKey(device, key, pressed);
}

bool InputDigital::OnKey(const InputTargetList& targets, int device, int key, bool pressed) {
  if (device != GetDevice() || key != code_) return InputAction::OnKey(targets, device, key, pressed);
  // The event's own state is used here, not the polled one. A release is sent on but answered with
  // false.
  return Dispatch(targets, Gate(pressed ? 1.0f : 0.0f)) && pressed;
}

float InputDigital::GetValue() const {
  if (!IsGateOpen() || !g_pTools) return 0.0f;
  switch (GetDevice()) {
    case 0:
    case 1: {
      const int pad = ResolvePad(GetDevice());
      return pad >= 0 && g_pTools->IsJoyButtonDown(pad, code_) ? 1.0f : 0.0f;
    }
    case InputDevices::kKeyboard:
      return g_pTools->IsKeyDown(code_) ? 1.0f : 0.0f;
    case InputDevices::kMouse: {
      // Both forms of a mouse code work: kMouseButtonBase + 1 and plain 1 name the same button.
      const int button = code_ >= InputDevices::kMouseButtonBase ? code_ - InputDevices::kMouseButtonBase : code_;
      return g_pTools->IsMouseButtonDown(button) ? 1.0f : 0.0f;
    }
    default:
      return 0.0f;
  }
}

void InputDigital::GetBindingText(qrv::wstring& out, bool directions) const {
  switch (GetDevice()) {
    case InputDevices::kKeyboard:
      out = g_pTools ? g_pTools->GetKeyName(code_) : qrv::wstring();
      break;
    case InputDevices::kMouse:
      out = input_texts::MouseButton(code_);
      break;
    default:
      out = GetDevice() >= 0 ? input_texts::PadButton(code_, GetDevice(), directions) : qrv::wstring();
      break;
  }
  AppendModifierText(out, directions);
}

bool InputDigital::HasPadGlyph() const {
  return GetDevice() >= 0 && input_texts::PadGlyphKey(code_, true) != nullptr;
}

// ---- pad axes ----------------------------------------------------------------------------------

InputAnalog::InputAnalog(int device, int actionId, InputAction* modifier, InputAction* exclusion, int axis, int half,
                         int remap, float deadZone, float saturation, int pairedAxis)
    : InputAction(device, actionId, modifier, exclusion),
      axis_(axis),
      half_(half),
      remap_(remap),
      deadZone_(deadZone),
      saturation_(saturation),
      pairedAxis_(pairedAxis) {}

float InputAnalog::AxisState(int axis) const {
  const int pad = ResolvePad(GetDevice());
  return pad >= 0 && g_pTools ? g_pTools->GetJoyAxisState(pad, axis) : 0.0f;
}

bool InputAnalog::MatchesJoyAxis(int device, int axis, float value) const {
  // A negative paired axis means there is none. The value is not looked at, so a stick coming back
  // to its centre is delivered too.
  if (device == GetDevice() && (axis == axis_ || (pairedAxis_ >= 0 && axis == pairedAxis_))) return true;
  return InputAction::MatchesJoyAxis(device, axis, value);
}

bool InputAnalog::OnJoyAxis(const InputTargetList& targets, int device, int axis, float value) {
  const bool own = device == GetDevice() && axis == axis_;
  const bool paired = device == GetDevice() && pairedAxis_ >= 0 && axis == pairedAxis_;
  if (!own && !paired) return InputAction::OnJoyAxis(targets, device, axis, value);
  // The other axis of the stick moves the dead zone of this one: the value
  // sent is this axis's own, read anew.
  const float shaped = Shape(own ? value : AxisState(axis_));
  return Dispatch(targets, Gate(shaped)) && shaped > 0.0f;
}

float InputAnalog::GetValue() const {
  if (!IsGateOpen() || (GetDevice() != 0 && GetDevice() != 1) || ResolvePad(GetDevice()) < 0) return 0.0f;
  return Shape(AxisState(axis_));
}

// Maps the raw axis first and applies the dead zone afterwards. A set half wins over the remap:
// with half -1, a raw -0.6 becomes 0.6 and a raw 0.6 becomes 0.
float InputAnalog::Shape(float x) const {
  float v = x;
  if (half_ != 0) {
    v = half_ < 0 ? -x : x;
    if (v < 0.0f) v = 0.0f;
  } else if (remap_ == -1) {
    // Spreads the whole travel over 0 to 1: -1 gives 0, the centre 0.5 and 1 gives 1. The other
    // remap runs the opposite way.
    v = (x + 1.0f) * 0.5f;
  } else if (remap_ == 1) {
    v = 1.0f - (x + 1.0f) * 0.5f;
  }
  return Normalise(v);
}

float InputAnalog::Normalise(float v) const {
  float lo = deadZone_;
  float hi = saturation_;
  if (axis_ >= 0 && pairedAxis_ >= 0 && ResolvePad(GetDevice()) >= 0) {
    // With a pad and a paired axis, the stored limits give way to a dead zone that depends on how
    // far the other axis is pushed.
    lo = input_dead_zone::ForAction(GetIndex(), axis_, pairedAxis_, AxisState(pairedAxis_));
    hi = 1.0f;
  }
  // Limits of equal size mean no shaping, and leaving here avoids a division by zero below.
  if (hi - lo == 0.0f) return v;
  if (std::fabs(v) > hi) return v > 0.0f ? 1.0f : -1.0f;
  if (std::fabs(v) < lo) return 0.0f;
  // Starts from zero at the edge of the dead zone, so there is no jump. With limits 0.2 and 1, 0.6
  // gives 0.4 / 0.8 = 0.5 and -0.6 gives -0.5.
  return v > 0.0f ? (v - lo) / (hi - lo) : (v + lo) / (hi - lo);
}

void InputAnalog::GetBindingText(qrv::wstring& out, bool directions) const {
  out = input_texts::PadAxis(half_, GetDevice(), axis_);
  AppendModifierText(out, directions);
}

bool InputAnalog::HasPadGlyph() const {
  return GetDevice() >= 0 && input_texts::PadGlyphKey(input_texts::PadKeyForAxis(GetDevice(), axis_, half_), true);
}

// ---- pad hats ----------------------------------------------------------------------------------

float InputDigitalPOV::MatchDirection(int angle) const {
  // -1 is the centred hat.
  if (angle == -1) return 0.0f;
  for (int c : {0, 90, 180, 270}) {
    // A diagonal counts for both of its neighbours: 45 matches directions 0 and 90, and 315
    // matches 270 and, as 360 % 360, also 0. A straight angle is never 45 away from another one,
    // so it matches itself alone.
    if (c == direction_ && (c == (angle - 45) % 360 || c == (angle + 45) % 360)) angle = c;
  }
  return angle == direction_ ? 1.0f : 0.0f;
}

bool InputDigitalPOV::MatchesJoyPOV(int device, int hat, int angle) const {
  // Every angle of the own hat: a diagonal holds this direction, and a hat
  // that jumps to another direction without passing the centre lets go.
  if (device == GetDevice() && hat == hat_) return true;
  return InputAction::MatchesJoyPOV(device, hat, angle);
}

bool InputDigitalPOV::OnJoyPOV(const InputTargetList& targets, int device, int hat, int angle) {
  if (device != GetDevice() || hat != hat_) return InputAction::OnJoyPOV(targets, device, hat, angle);
  const float value = MatchDirection(angle);
  return Dispatch(targets, Gate(value)) && value > 0.0f;
}

void InputDigitalPOV::GetBindingText(qrv::wstring& out, bool directions) const {
  out = input_texts::PadHat(hat_, direction_, GetDevice());
  AppendModifierText(out, directions);
}

// ---- dead zones --------------------------------------------------------------------------------

namespace input_dead_zone {

float OfAxis(int axis) {
  switch (axis) {
    case 0:
    case 1:
      return 7849.0f / 32768.0f;
    case 3:
    case 4:
      return 8689.0f / 32768.0f;
    case 2:
    case 5:
      return 30.0f / 255.0f;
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
      // These actions keep the full dead zone on each axis, so pushing the stick hard one way does
      // not let a slight drift on the other axis through.
      return own;
    default:
      break;
  }
  const float paired = OfAxis(pairedAxis);
  if (!(paired > 0.0f)) return 0.0f;
  const float r = std::fabs(pairedValue) / paired;
  // Once the other axis has left its own dead zone, this one has none. It also keeps the root
  // below from a negative number.
  if (r >= 1.0f) return 0.0f;
  // Makes the dead zone round instead of square: with the other axis at 60 percent of its zone,
  // the factor is sqrt(1 - 0.36) = 0.8, so 0.24 shrinks to about 0.19.
  return own * std::sqrt(1.0f - r * r);
}

}  // namespace input_dead_zone
