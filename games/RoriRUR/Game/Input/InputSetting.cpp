// The binding classes: factory, copies, comparisons, display texts and the
// custom-bindings stream.

#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/GameInputsConverter.h"
#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/Names/PadKeyGlyphs.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs_file.h"

namespace {

// Modifiers of modifiers are legal, but a stream may not nest without end.
constexpr int kMaxBindingNesting = 4;
// The mode of an axis judged together with the other axis of its stick.
constexpr int kPairedMode = 1;

// Without the tools service the text is only widened, so lookup marks such as &LMB& stay visible
// in the result.
qrv::wstring BindingText(const char* text) {
  if (!g_pTools) return ToWideString(text);
  return g_pTools->TranslateText(text);
}

qrv::wstring BindingText(const std::string& text) {
  if (!g_pTools) return ToWideString(text.c_str());
  return g_pTools->TranslateText(text.c_str());
}

int BindingIntParam(const ScriptRef& keyword, int n) { return keyword.GetInt(n); }

std::string BindingFloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}

// The fields after the modifiers, by the binding's class.
bool ReadBindingOwn(fs::ifile& file, InputSetting& setting);

// Declared ahead because it and ReadBindingCommon call each other: a binding's modifiers are full
// bindings with their own type tag.
bool ReadBindingStream(fs::ifile& file, InputSetting*& out, int depth);

// Reads in the order InputSetting::Write puts the fields, and stops at the first failure. The
// modifiers go straight into the setting, so deleting it also frees whatever was read before the
// failure.
bool ReadBindingCommon(fs::ifile& file, InputSetting& setting, int depth) {
  return file.get_int(setting.m_Device) && file.get_int(setting.m_Mode) &&
         ReadBindingStream(file, setting.m_Modifier, depth + 1) && ReadBindingStream(file, setting.m_Modifier2, depth + 1);
}

// Reads one type tag and the binding behind it. An absent binding is a success with null in `out`;
// a failure also leaves null, so the caller has nothing to free.
bool ReadBindingStream(fs::ifile& file, InputSetting*& out, int depth) {
  out = nullptr;
  int32_t type = 0;
  if (!file.get_int(type)) return false;
  if (type == kInputSettingNone) return true;
  // The outermost binding has depth 0, so modifiers may reach depth 4. At depth 5 a real type
  // fails, while the empty tag has already passed above; that tag is how a chain of full depth
  // ends.
  if (depth > kMaxBindingNesting) return false;
  InputSetting* setting = CreateInputSettingOfType(type);
  if (!setting) return false;
  if (!ReadBindingCommon(file, *setting, depth) || !ReadBindingOwn(file, *setting)) {
    delete setting;
    return false;
  }
  out = setting;
  return true;
}

}  // namespace

namespace input_texts {

// The glyph lookup answers an empty string for a code without a glyph; null lets callers test the
// pointer alone.
const char* PadGlyphKey(int code, bool directions) {
  const char* glyph = PadKeyGlyph(code, directions);
  return *glyph ? glyph : nullptr;
}

// A glyph wins over the numbered name and does not tell the pads apart. Without one, code 0xF02 on
// device 0 gives "&JoyButton&2 &OnJoy&0". A code below the pad range or a negative device gives an
// empty text.
qrv::wstring PadButton(int code, int device, bool directions) {
  const int button = code - InputDevices::kPadButtonBase;
  if (button < 0 || device < 0) return qrv::wstring();
  if (const char* glyph = PadGlyphKey(code, directions)) return BindingText(glyph);
  return BindingText("&JoyButton&" + std::to_string(button) + " &OnJoy&" + std::to_string(device));
}

qrv::wstring MouseButton(int code) {
  // Takes both a full mouse code and a bare button number: kMouseButtonBase + 1 and 1 both end as
  // button 1, the right button.
  const int button = code >= InputDevices::kMouseButtonBase ? code - InputDevices::kMouseButtonBase : code;
  if (button == 0) return BindingText("&LMB&");
  if (button == 1) return BindingText("&RMB&");
  if (button == 241) return BindingText("&MouseWheelUp&");
  if (button == 242) return BindingText("&MouseWheelDown&");
  return BindingText("&Button&" + std::to_string(button) + " &OnMouse&");
}

int PadKeyForAxis(int device, int axis, int half) {
  const GameInputsConverter* converter = GameInputsConverter::GetMenuConverter();
  return converter ? converter->GetPadKeyForAxis(device, axis, half) : -1;
}

qrv::wstring PadAxis(int half, int device, int axis) {
  if (device < 0) return qrv::wstring();
  // Without a menu converter the key is -1, and the glyph lookup is still asked with it. When no
  // glyph comes back, the text falls to the numbered axis name, where each half other than -1 is
  // shown as "(+)".
  if (const char* glyph = PadGlyphKey(PadKeyForAxis(device, axis, half), true)) return BindingText(glyph);
  return BindingText("&Joy&" + std::to_string(device) + " &JoyAxis& " + std::to_string(axis) +
                     (half == -1 ? " (-)" : " (+)"));
}

qrv::wstring PadHat(int hat, int direction, int device) {
  if (device < 0) return qrv::wstring();
  return BindingText("&POV&" + std::to_string(hat) + "-" + std::to_string(direction) + " &OnJoy&" +
                     std::to_string(device));
}

}  // namespace input_texts

// The caller owns the new binding. An unknown type gives null, which makes ReadBindingStream fail
// instead of skipping data whose length it can't tell.
InputSetting* CreateInputSettingOfType(int type) {
  switch (type) {
    case kInputSettingAnalog:
      return new InputSettingAnalog;
    case kInputSettingDigital:
      return new InputSettingDigital;
    case kInputSettingDigitalPOV:
      return new InputSettingDigitalPOV;
    default:
      return nullptr;
  }
}

bool ReadInputSettingOfType(fs::ifile& file, InputSetting*& out) { return ReadBindingStream(file, out, 0); }

// The counterpart of ReadBindingStream. A missing binding still writes its empty tag, because the
// reader expects a tag in each modifier place and list slot.
void WriteInputSettingWithType(fs::ifile& file, const InputSetting* setting) {
  if (!setting) {
    file.put_int(kInputSettingNone);
    return;
  }
  file.put_int(setting->GetType());
  setting->Write(file);
}

// A binding owns both modifiers, and their destructors free their own modifiers in turn, so one
// modifier object must not be shared between bindings.
InputSetting::~InputSetting() {
  delete m_Modifier;
  delete m_Modifier2;
}

// Only m_Modifier is named; m_Modifier2, which the created action takes as its exclusion, is left
// out. A modifier with its own modifier adds its text in turn, as in "A + B + C".
qrv::wstring InputSetting::GetDisplayText() const {
  qrv::wstring text = GetOwnDisplayText();
  if (m_Modifier) {
    text += qrv::wstring(L" + ");
    text += m_Modifier->GetDisplayText();
  }
  return text;
}

namespace {
bool BindingModifiersEqual(const InputSetting* a, const InputSetting* b) {
  // Two missing modifiers are equal, a missing and a present one are not.
  if (!a || !b) return a == b;
  return a->Equals(*b);
}
}  // namespace

// The mode and the transient fields are not compared. The derived classes check the class with a
// cast and add their own fields to this test.
bool InputSetting::Equals(const InputSetting& other) const {
  return m_Device == other.m_Device && BindingModifiersEqual(m_Modifier, other.m_Modifier) &&
         BindingModifiersEqual(m_Modifier2, other.m_Modifier2);
}

// Derived Write methods call this first and append their own fields. The order must stay in step
// with ReadBindingCommon, since the stream has no field names.
void InputSetting::Write(fs::ifile& file) const {
  file.put_int(m_Device);
  file.put_int(m_Mode);
  WriteInputSettingWithType(file, m_Modifier);
  WriteInputSettingWithType(file, m_Modifier2);
}

bool InputSetting::Read(fs::ifile& file) {
  // The old modifiers go first, because ReadBindingStream sets the pointers to null without
  // freeing what they held. After a failed read the binding may be partly filled.
  delete m_Modifier;
  delete m_Modifier2;
  m_Modifier = m_Modifier2 = nullptr;
  return ReadBindingCommon(file, *this, 0);
}

// Meant for a freshly made copy: its modifier pointers are overwritten, not freed. The modifiers
// are cloned, so the copy and the source can be deleted independently.
void InputSetting::CopyBaseTo(InputSetting& copy) const {
  copy.m_Device = m_Device;
  copy.m_Mode = m_Mode;
  copy.m_TransientFlag = m_TransientFlag;
  copy.m_TransientValue = m_TransientValue;
  copy.m_Modifier = m_Modifier ? m_Modifier->Clone() : nullptr;
  copy.m_Modifier2 = m_Modifier2 ? m_Modifier2->Clone() : nullptr;
}

// The modifier's action gets the same action index as the main one and belongs to the action it is
// passed to.
InputAction* InputSetting::ModifierAction(const InputSetting* modifier, int actionIndex) const {
  return modifier ? modifier->CreateInputAction(actionIndex) : nullptr;
}

namespace {
// Picks the fields by the object's real class. The order here must match each class's Write after
// the base part, and an unknown class fails the read.
bool ReadBindingOwn(fs::ifile& file, InputSetting& setting) {
  if (auto* digital = dynamic_cast<InputSettingDigital*>(&setting)) return file.get_int(digital->m_Code);
  if (auto* pov = dynamic_cast<InputSettingDigitalPOV*>(&setting)) {
    return file.get_int(pov->m_Hat) && file.get_int(pov->m_HatDirection);
  }
  auto* analog = dynamic_cast<InputSettingAnalog*>(&setting);
  if (!analog) return false;
  return file.get_int(analog->m_Axis) && file.get_int(analog->m_Direction) && file.get_int(analog->m_Option) &&
         file.get_float(analog->m_Saturation) && file.get_float(analog->m_DeadZone) &&
         file.get_float(analog->m_DefaultSaturation) && file.get_float(analog->m_DefaultDeadZone);
}
}  // namespace

// ---- digital

InputAction* InputSettingDigital::CreateInputAction(int actionIndex) const {
  // m_Modifier becomes the key that must be held and m_Modifier2 the exclusion that silences the
  // action; swapping the two arguments would still compile.
  return new InputDigital(m_Device, actionIndex, m_Code, ModifierAction(m_Modifier, actionIndex),
                          ModifierAction(m_Modifier2, actionIndex));
}

InputSetting* InputSettingDigital::Clone() const {
  auto* copy = new InputSettingDigital;
  CopyBaseTo(*copy);
  copy->m_Code = m_Code;
  return copy;
}

std::string InputSettingDigital::ToDebugString() const {
  return std::to_string(m_Device) + ", " + std::to_string(m_Code);
}

// The binding's own values start at script parameter 3 in the three classes. Mode and modifiers
// are not read here.
void InputSettingDigital::ReadFromScript(const ScriptRef& keyword) {
  m_Device = BindingIntParam(keyword, 3);
  m_Code = BindingIntParam(keyword, 4);
}

bool InputSettingDigital::Equals(const InputSetting& other) const {
  const auto* digital = dynamic_cast<const InputSettingDigital*>(&other);
  return digital && InputSetting::Equals(other) && digital->m_Code == m_Code;
}

void InputSettingDigital::Write(fs::ifile& file) const {
  InputSetting::Write(file);
  file.put_int(m_Code);
}

bool InputSettingDigital::Read(fs::ifile& file) { return InputSetting::Read(file) && file.get_int(m_Code); }

qrv::wstring InputSettingDigital::GetOwnDisplayText() const {
  // Key names come from the tools service alone, so without it a keyboard binding has an empty
  // text.
  if (m_Device == InputDevices::kKeyboard) return g_pTools ? g_pTools->GetKeyName(m_Code) : qrv::wstring();
  if (m_Device == InputDevices::kMouse) return input_texts::MouseButton(m_Code);
  return input_texts::PadButton(m_Code, m_Device, true);
}

// ---- analog

InputAction* InputSettingAnalog::CreateInputAction(int actionIndex) const {
  // Only the paired mode looks for the stick's other axis, and only for axes 0, 1, 3 and 4. The
  // subtraction swaps within a pair: 1 - 0 = 1, and 7 - 3 = 4. Other axes keep kNoPairedAxis and
  // are judged alone.
  int paired = InputAnalog::kNoPairedAxis;
  if (m_Mode == kPairedMode) {
    if (m_Axis == 0 || m_Axis == 1) paired = 1 - m_Axis;
    if (m_Axis == 3 || m_Axis == 4) paired = 7 - m_Axis;
  }
  // InputAnalog takes the dead zone before the saturation, the reverse of the stream and script
  // order. Both are floats, so a mix-up would compile silently.
  auto* action = new InputAnalog(m_Device, actionIndex, ModifierAction(m_Modifier, actionIndex),
                                 ModifierAction(m_Modifier2, actionIndex), m_Axis, m_Direction, m_Option,
                                 m_DeadZone, m_Saturation, paired);
  return action;
}

InputSetting* InputSettingAnalog::Clone() const {
  auto* copy = new InputSettingAnalog;
  CopyBaseTo(*copy);
  copy->m_Axis = m_Axis;
  copy->m_Direction = m_Direction;
  copy->m_Option = m_Option;
  copy->m_DefaultSaturation = m_DefaultSaturation;
  copy->m_DefaultDeadZone = m_DefaultDeadZone;
  copy->m_Saturation = m_Saturation;
  copy->m_DeadZone = m_DeadZone;
  return copy;
}

std::string InputSettingAnalog::ToDebugString() const {
  return std::to_string(m_Device) + ", " + std::to_string(m_Axis) + ", " + std::to_string(m_Direction) + ", " +
         std::to_string(m_Option) + ", " + BindingFloatText(m_Saturation) + ", " + BindingFloatText(m_DeadZone);
}

void InputSettingAnalog::ReadFromScript(const ScriptRef& keyword) {
  m_Device = BindingIntParam(keyword, 3);
  m_Axis = BindingIntParam(keyword, 4);
  m_Direction = BindingIntParam(keyword, 5);
  m_Option = BindingIntParam(keyword, 6);
  // The script value fills both the current setting and its default, so the two start equal and
  // the default remains known once the current one changes.
  m_DefaultSaturation = m_Saturation = keyword.GetFloat(7);
  m_DefaultDeadZone = m_DeadZone = keyword.GetFloat(8);
}

// Equal means the same half of the same axis with equal modifiers. Remap option, dead zone and
// saturation may differ.
bool InputSettingAnalog::Equals(const InputSetting& other) const {
  const auto* analog = dynamic_cast<const InputSettingAnalog*>(&other);
  return analog && InputSetting::Equals(other) && analog->m_Axis == m_Axis && analog->m_Direction == m_Direction;
}

// Current saturation and dead zone come first, then their defaults, seven own fields in all. Saved
// custom bindings rely on this layout, and ReadBindingOwn must change with it.
void InputSettingAnalog::Write(fs::ifile& file) const {
  InputSetting::Write(file);
  file.put_int(m_Axis);
  file.put_int(m_Direction);
  file.put_int(m_Option);
  file.put_float(m_Saturation);
  file.put_float(m_DeadZone);
  file.put_float(m_DefaultSaturation);
  file.put_float(m_DefaultDeadZone);
}

bool InputSettingAnalog::Read(fs::ifile& file) { return InputSetting::Read(file) && ReadBindingOwn(file, *this); }

qrv::wstring InputSettingAnalog::GetOwnDisplayText() const {
  return input_texts::PadAxis(m_Direction, m_Device, m_Axis);
}

// ---- pad hat

InputAction* InputSettingDigitalPOV::CreateInputAction(int actionIndex) const {
  // The created action hears the hat through events; its polled value is fixed at 0, so code that
  // polls it sees no press.
  return new InputDigitalPOV(m_Device, actionIndex, m_Hat, m_HatDirection, ModifierAction(m_Modifier, actionIndex),
                             ModifierAction(m_Modifier2, actionIndex));
}

InputSetting* InputSettingDigitalPOV::Clone() const {
  auto* copy = new InputSettingDigitalPOV;
  CopyBaseTo(*copy);
  copy->m_Hat = m_Hat;
  copy->m_HatDirection = m_HatDirection;
  return copy;
}

std::string InputSettingDigitalPOV::ToDebugString() const {
  return std::to_string(m_Device) + ", " + std::to_string(m_Hat) + ", " + std::to_string(m_HatDirection);
}

void InputSettingDigitalPOV::ReadFromScript(const ScriptRef& keyword) {
  m_Device = BindingIntParam(keyword, 3);
  m_Hat = BindingIntParam(keyword, 4);
  m_HatDirection = BindingIntParam(keyword, 5);
}

// The cast fails for a binding of another class, so a hat direction is not equal to a key even
// when their numbers agree.
bool InputSettingDigitalPOV::Equals(const InputSetting& other) const {
  const auto* pov = dynamic_cast<const InputSettingDigitalPOV*>(&other);
  return pov && InputSetting::Equals(other) && pov->m_Hat == m_Hat && pov->m_HatDirection == m_HatDirection;
}

void InputSettingDigitalPOV::Write(fs::ifile& file) const {
  InputSetting::Write(file);
  file.put_int(m_Hat);
  file.put_int(m_HatDirection);
}

bool InputSettingDigitalPOV::Read(fs::ifile& file) { return InputSetting::Read(file) && ReadBindingOwn(file, *this); }

qrv::wstring InputSettingDigitalPOV::GetOwnDisplayText() const {
  // Only the pads have hats.
  if (m_Device != 0 && m_Device != 1) return qrv::wstring();
  return input_texts::PadHat(m_Hat, m_HatDirection, m_Device);
}
