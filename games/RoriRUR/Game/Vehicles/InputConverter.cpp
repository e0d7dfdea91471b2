/*
 * Turns joystick axes and buttons into key events. A joystick event is matched against the
 * binding, and a change between held and not held calls Press or Release. Press sends the key at
 * once and starts a timer that sends it again through RepeatKey until Release or Reset stops it.
 * Setup begins with Reset, which also disables the converter, so enabling has to come after Setup.
 */
#include "games/RoriRUR/Game/Vehicles/InputConverter.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<InputConverter> InputConverter::s_RTTI("InputConverter", InputConverter::kClassId, &NoRTTIFields,
                                                       &GameObject::s_RTTI);
CRTTIGameScript<InputConverterJoyAxis> InputConverterJoyAxis::s_RTTI("InputConverterJoyAxis",
                                                                     InputConverterJoyAxis::kClassId, &NoRTTIFields,
                                                                     &InputConverter::s_RTTI);
CRTTIGameScript<InputConverterJoyButton> InputConverterJoyButton::s_RTTI("InputConverterJoyButton",
                                                                         InputConverterJoyButton::kClassId,
                                                                         &NoRTTIFields, &InputConverter::s_RTTI);
// The same handle starts and stops the repeat, so Press, Release and Reset must all use this one.
const CRTTIVoidMethod g_InputConverterRepeatKeyMethod(&InputConverter::s_RTTI, "RepeatKey",
                                                      &ScriptMethod<InputConverter, &InputConverter::RepeatKey>);

// ---- the base ----------------------------------------------------------------------------------

void InputConverter::Reset() {
  m_bEnabled = false;
  m_iKey = -1;
  // Without this a repeat begun under the old binding would go on after the reset.
  DisableCallMethod(&g_InputConverterRepeatKeyMethod);
}

void InputConverter::SetEnabled(bool enabled) { m_bEnabled = enabled; }

void InputConverter::Press() {
  m_bPressed = true;
  EmitKey();
  CallMethodEvery(&g_InputConverterRepeatKeyMethod, kRepeatPeriod, kRepeatDelay);
}

void InputConverter::Release() {
  m_bPressed = false;
  DisableCallMethod(&g_InputConverterRepeatKeyMethod);
}

void InputConverter::RepeatKey() { EmitKey(); }

void InputConverter::EmitKey() {
  // A key of -1 means none is bound.
  if (m_iKey == -1 || !g_pTools) return;
  // Down and up are sent together, so each repeat is a whole keystroke and no key is left held
  // down; Release therefore has no key to let go.
  g_pTools->InjectKeyEvent(m_iKey, true, m_iKeySource);
  g_pTools->InjectKeyEvent(m_iKey, false, m_iKeySource);
}

// The base matches nothing and ignores events; the axis and button converters each supply their
// own half.
bool InputConverter::MatchesAxis(int, int, float) const { return false; }
bool InputConverter::MatchesButton(int, int, bool) const { return false; }
void InputConverter::OnJoyAxis(int, int, float) {}
void InputConverter::OnJoyButton(int, int, bool) {}
bool InputConverter::IsSameBinding(int, int, int) const { return false; }

// ---- axes --------------------------------------------------------------------------------------

InputConverterJoyAxis::InputConverterJoyAxis() { m_iKeySource = kAxisKeySource; }

InputConverterJoyAxis::~InputConverterJoyAxis() { DropSetting(); }

// The converter owns both objects. The pointers are cleared so that Reset and the destructor can
// each come here without deleting twice.
void InputConverterJoyAxis::DropSetting() {
  delete m_Analog;
  delete m_Setting;
  m_Analog = nullptr;
  m_Setting = nullptr;
}

void InputConverterJoyAxis::Reset() {
  InputConverter::Reset();
  m_fValue = 0.0f;
  DropSetting();
}

void InputConverterJoyAxis::Setup(int device, int axis, int half, int mode, int key) {
  // Frees the setting of an earlier Setup before a new one is made.
  Reset();
  auto* setting = new InputSettingAnalog;
  setting->m_Device = device;
  setting->m_Axis = axis;
  setting->m_Direction = half;
  setting->m_Option = mode;
  setting->m_Saturation = setting->m_DefaultSaturation = 1.0f;
  setting->m_DeadZone = setting->m_DefaultDeadZone = input_dead_zone::OfAxis(axis);
  m_Setting = setting;
  // If no analog action comes back the pointer is null, and MatchesAxis then refuses every event.
  m_Analog = dynamic_cast<InputAnalog*>(setting->CreateInputAction(0));
  m_iKey = key;
}

void InputConverterJoyAxis::SetEnabled(bool enabled) {
  const bool wasEnabled = m_bEnabled;
  InputConverter::SetEnabled(enabled);
  // Only the step from enabled to disabled does more than set the flag. The repeat is stopped and
  // the value cleared, so an axis still held over counts as a new press at its next event.
  if (!wasEnabled || enabled) return;
  Release();
  m_fValue = 0.0f;
}

bool InputConverterJoyAxis::MatchesAxis(int, int axis, float value) const {
  // Whichever pad sent it: the owner hears only the pads it listens to.
  return m_Analog && m_Analog->MatchesJoyAxis(m_Analog->GetDevice(), axis, value);
}

void InputConverterJoyAxis::OnJoyAxis(int device, int axis, float value) {
  if (!MatchesAxis(device, axis, value)) return;
  // The threshold is applied to the shaped value, not to the raw one.
  const float v = m_Analog->Shape(value);
  const bool wasHeld = m_fValue >= kPressThreshold;
  const bool held = v >= kPressThreshold;
  // Only crossing the threshold acts; moving about on one side of it just updates the value.
  if (wasHeld != held) {
    // Axis and device are stored before Press, since RepeatKey polls the axis through them.
    m_iAxis = axis;
    m_iDevice = device;
    m_fValue = v;
    held ? Press() : Release();
    return;
  }
  m_fValue = v;
}

void InputConverterJoyAxis::RepeatKey() {
  // Asks for the axis as it is now instead of trusting the last event, so the repeat ends even if
  // no event reported the axis going back. Without tools or a known device it counts as centred.
  const float raw = g_pTools && m_iDevice >= 0 ? g_pTools->GetJoyAxisState(m_iDevice, m_iAxis) : 0.0f;
  const float v = m_Analog ? m_Analog->Shape(raw) : 0.0f;
  if (v >= kPressThreshold) {
    EmitKey();
  } else {
    Release();
  }
}

bool InputConverterJoyAxis::IsSameBinding(int device, int axis, int direction) const {
  // MatchesAxis comes first because it also makes sure that m_Analog exists. It is asked with a
  // value of 0, so the axis need not be deflected for the comparison.
  return MatchesAxis(device, axis, 0.0f) && m_Analog->GetAxis() == axis && m_Analog->GetHalf() == direction;
}

// ---- buttons -----------------------------------------------------------------------------------

InputConverterJoyButton::InputConverterJoyButton() { m_iKeySource = kButtonKeySource; }

void InputConverterJoyButton::Reset() {
  // The button number is left alone here; Setup replaces it.
  InputConverter::Reset();
  m_bButtonDown = false;
  m_iDevice = -1;
}

void InputConverterJoyButton::Setup(int button, int key) {
  Reset();
  m_iButton = button;
  m_iKey = key;
}

void InputConverterJoyButton::SetEnabled(bool enabled) {
  const bool wasEnabled = m_bEnabled;
  InputConverter::SetEnabled(enabled);
  if (!wasEnabled || enabled) return;
  // Stops the repeat and forgets the held button, so its next down event after enabling is a fresh
  // press.
  Release();
  m_bButtonDown = false;
}

// The device is not compared, so the button matches on any pad.
bool InputConverterJoyButton::MatchesButton(int, int button, bool) const { return button == m_iButton; }

void InputConverterJoyButton::OnJoyButton(int device, int button, bool down) {
  // A repeated report of the same state is dropped, or a second down would send the key again and
  // restart the repeat.
  if (!MatchesButton(device, button, down) || down == m_bButtonDown) return;
  down ? Press() : Release();
  m_iDevice = device;
  m_bButtonDown = down;
}
