#include "platform/engine/ui/ui_input.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_classes.h"

namespace engine::ui {
namespace {

using engine::input::Event;
using engine::input::EventKind;

constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;
constexpr int kMouseWheelAxis = 2;
constexpr int kLeftShift = 42;
constexpr int kRightShift = 54;

struct SInputState {
  std::array<int, 3> captureId{};  // by ECaptureKind
  int hoverId = 0;
  std::array<int, 2> pressedId{};
  int dispatchDepth = 0;
  std::vector<int> deferred;
  // Shift as the events so far left it: the keys of one frame come at once,
  // after the devices already hold their final state.
  std::array<bool, 2> shiftDown{};
};

SInputState& State() {
  static SInputState state;
  return state;
}

template <typename T>
T* LiveById(int id) {
  return id ? dynamic_cast<T*>(engine::ObjectManager().FindObjectByID(id)) : nullptr;
}

// The character of a letter, digit or space key, as the shift and lock
// keys make it; none for the others.
// A US keyboard: the letter rows follow Shift and Caps Lock, the digits and
// marks Shift alone.
struct SKeyRow {
  int first;
  const char* plain;
  const char* shifted;
};
constexpr SKeyRow kKeyRows[] = {{2, "1234567890-=", "!@#$%^&*()_+"},
                                {16, "qwertyuiop[]", "QWERTYUIOP{}"},
                                {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
                                {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"}};
constexpr int kSpaceKey = 57;

wchar_t CharacterOf(int key) {
  if (key == kSpaceKey) return L' ';
  const CDevices& devices = engine::Devices();
  const bool shift = State().shiftDown[0] || State().shiftDown[1];
  for (const SKeyRow& row : kKeyRows) {
    const int place = key - row.first;
    if (place < 0 || place >= static_cast<int>(std::char_traits<char>::length(row.plain))) continue;
    const char plain = row.plain[place];
    if (plain >= 'a' && plain <= 'z') {
      const bool upper = shift != devices.IsCapsLockOn();
      return static_cast<wchar_t>(upper ? plain - 'a' + 'A' : plain);
    }
    return static_cast<wchar_t>(shift ? row.shifted[place] : plain);
  }
  return 0;
}

bool TakesKind(const IUIElement* element, bool pad) { return pad ? element->IsProcessingJoy() : element->IsProcessingKb(); }

// A screen of a level whose inputs are off takes nothing.
bool LevelTakesInput(const IUIScreen* screen) {
  const ILevel* level = screen->GetLevel();
  return !level || level->AreInputsEnabled();
}

void CollectControls(IUIElement* element, std::vector<IUIElementControl*>& out) {
  for (IUIElement* child : element->GetChildren()) {
    if (auto* control = dynamic_cast<IUIElementControl*>(child)) out.push_back(control);
    CollectControls(child, out);
  }
}

bool Key(IUIElementControl& control, const Event& event, wchar_t character, bool focused) {
  if (focused) {
    return event.on ? control.OnKeyPressed(event.code, character) : control.OnKeyReleased(event.code, character);
  }
  return event.on ? control.OnKeyPressedUnfocused(event.code, character)
                  : control.OnKeyReleasedUnfocused(event.code, character);
}

// An overlay, a cursor or a fade above a menu has no focus of its own: the
// keys pass it by, to the first screen below whose focus takes them.
IUIElementControl* FirstFocusTaking(bool pad, IUIScreen** owner) {
  for (IUIScreen* screen : ScreensTopmostFirst()) {
    if (!TakesKind(screen, pad) || !LevelTakesInput(screen)) continue;
    IUIElementControl* focus = screen->GetFocusElement();
    if (!focus || !TakesKind(focus, pad) || !focus->IsActuallyVisible()) continue;
    if (owner) *owner = screen;
    return focus;
  }
  return nullptr;
}

bool RouteButton(const Event& event) {
  const bool pad = event.kind == EventKind::kJoyButton;
  const wchar_t character = pad ? 0 : CharacterOf(event.code);
  if (IUIElementControl* capture = GetCaptureControl(pad ? kCaptureJoy : kCaptureKeyboard)) {
    Key(*capture, event, character, true);
    return true;
  }
  IUIScreen* screen = nullptr;
  IUIElementControl* focus = FirstFocusTaking(pad, &screen);
  if (!focus) return false;
  const int screenId = screen->GetID();
  const int focusId = focus->GetID();
  if (Key(*focus, event, character, true)) return true;
  std::vector<int> unfocused;
  if (LiveById<IUIScreen>(screenId)) {
    std::vector<IUIElementControl*> controls;
    CollectControls(screen, controls);
    for (IUIElementControl* control : controls) {
      if (control->GetID() != focusId && control->TakesUnfocusedInput() && TakesKind(control, pad)) {
        unfocused.push_back(control->GetID());
      }
    }
  }
  for (int id : unfocused) {
    IUIElementControl* control = LiveById<IUIElementControl>(id);
    if (control && Key(*control, event, character, false)) return true;
  }
  return false;
}

void Hover(IUIElementControl* control, float x, float y) {
  SInputState& state = State();
  const int left = state.hoverId;
  if (left && (!control || left != control->GetID())) {
    state.hoverId = 0;
    if (IUIElementControl* previous = LiveById<IUIElementControl>(left)) previous->OnMouseMoveOut();
  }
  if (!control) return;
  if (state.hoverId != control->GetID()) {
    state.hoverId = control->GetID();
    control->OnMouseEnter();
  }
  if (LiveById<IUIElementControl>(state.hoverId) == control) control->OnMouseMove(x, y);
}

bool RouteMouseAxis(const Event& event, float x, float y) {
  IUIElementControl* capture = GetCaptureControl(kCaptureMouse);
  IUIElementControl* target = capture ? capture : ControlAt(x, y);
  if (event.code == kMouseWheelAxis) {
    if (target) target->OnMouseWheel(event.value);
    return target != nullptr;
  }
  if (capture && !capture->ProcessesCapturedMouseMove()) return true;
  Hover(target, x, y);
  return capture != nullptr;
}

void PressOutside(IUIElementControl* hit, int button, float x, float y) {
  std::vector<int> outside;
  for (IUIScreen* screen : ScreensTopmostFirst()) {
    std::vector<IUIElementControl*> controls;
    CollectControls(screen, controls);
    for (IUIElementControl* control : controls) {
      if (control != hit && control->ProcessesMouseBtnOutside()) outside.push_back(control->GetID());
    }
  }
  for (int id : outside) {
    IUIElementControl* control = LiveById<IUIElementControl>(id);
    if (!control) continue;
    if (button == kLeftButton) control->OnLBDownOut(x, y);
    if (button == kRightButton) control->OnRBDownOut(x, y);
  }
}

bool RouteMouseButton(const Event& event, float x, float y) {
  IUIElementControl* capture = GetCaptureControl(kCaptureMouse);
  IUIElementControl* hit = capture ? capture : ControlAt(x, y);
  const bool clickButton = event.code == kLeftButton || event.code == kRightButton;
  if (event.on && clickButton && !capture) PressOutside(hit, event.code, x, y);
  // A press that moved the focus may leave its screen deaf for a moment; the
  // button let go over the control that took the press still reaches it, or
  // the click would be lost.
  if (!event.on && clickButton && !capture) {
    auto* pressed = LiveById<IUIElementControl>(State().pressedId[static_cast<size_t>(event.code)]);
    const IUIScreen* deaf = pressed ? pressed->GetScreen() : nullptr;
    if (deaf && !deaf->IsProcessingMouse() && pressed->IsActuallyVisible() && pressed->InExtents(x, y)) hit = pressed;
  }
  if (!hit) return false;
  const int hitId = hit->GetID();
  if (hit->OnInputMouseButton(event.code, event.on, x, y) || !clickButton) return true;
  hit = LiveById<IUIElementControl>(hitId);
  if (!hit) return true;
  int& pressed = State().pressedId[static_cast<size_t>(event.code)];
  const bool left = event.code == kLeftButton;
  if (event.on) {
    pressed = hitId;
    if (left && hit->CanFocus() && !hit->IsFocus()) hit->SetFocus(true, kFocusDirect);
    if (LiveById<IUIElementControl>(hitId)) left ? hit->OnLBDown(x, y) : hit->OnRBDown(x, y);
  } else {
    if (left) hit->OnLBUp(x, y);
    hit = LiveById<IUIElementControl>(hitId);
    if (hit && pressed == hitId) {
      pressed = 0;
      left ? hit->OnClickLB(x, y) : hit->OnClickRB(x, y);
    }
  }
  return true;
}

// The sticks move what has the focus on the topmost screen that takes the
// pad; a control that does not answer leaves the axis to the game.
bool RouteJoyAxis(const Event& event) {
  for (IUIScreen* screen : ScreensTopmostFirst()) {
    if (!TakesKind(screen, true) || !LevelTakesInput(screen)) continue;
    IUIElementControl* focus = screen->GetFocusElement();
    if (!focus || !TakesKind(focus, true) || !focus->IsActuallyVisible()) continue;
    return focus->OnInputJoyAxis(event.pad, event.code, event.value);
  }
  return false;
}

IUIElementControl* DeepestAt(IUIElement* element, float x, float y) {
  const auto& children = element->GetChildren();
  // The last child is drawn on top, so it is asked first.
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (!(*child)->IsVisible() || !(*child)->IsProcessingMouse()) continue;
    if (IUIElementControl* found = DeepestAt(*child, x, y)) return found;
    auto* control = dynamic_cast<IUIElementControl*>(*child);
    if (control && control->InExtents(x, y)) return control;
  }
  return nullptr;
}

}  // namespace

int ScanCodeOf(char character, bool* shift) {
  if (shift) *shift = false;
  if (character == ' ') return kSpaceKey;
  if (character == 0) return 0;
  for (const SKeyRow& row : kKeyRows) {
    if (const char* at = std::strchr(row.plain, character)) return row.first + static_cast<int>(at - row.plain);
    if (const char* at = std::strchr(row.shifted, character)) {
      if (shift) *shift = true;
      return row.first + static_cast<int>(at - row.shifted);
    }
  }
  return 0;
}

bool RouteInput(const Event& event) {
  if (event.kind == EventKind::kKey && event.source <= 0 && (event.code == kLeftShift || event.code == kRightShift)) {
    State().shiftDown[event.code == kLeftShift ? 0 : 1] = event.on;
  }
  if (engine::Devices().IsInputBlocked()) return false;
  CDispatchScope scope;
  float x = 0.0f;
  float y = 0.0f;
  engine::Devices().GetCursorPos(x, y);
  switch (event.kind) {
    case EventKind::kKey:
      return RouteButton(event);
    case EventKind::kJoyButton:
      // The game's converters send the press on as a key of their own.
      return !engine::Devices().ArePadKeysConverted() && RouteButton(event);
    case EventKind::kMouseAxis:
      return RouteMouseAxis(event, x, y);
    case EventKind::kMouseButton:
      return RouteMouseButton(event, x, y);
    case EventKind::kJoyAxis:
      return RouteJoyAxis(event);
    default:
      return false;
  }
}

std::vector<IUIScreen*> ScreensTopmostFirst() {
  std::vector<IUIScreen*> screens;
  for (IUIScreen* screen : LiveScreens()) {
    if (!screen->GetParent() && screen->IsVisible()) screens.push_back(screen);
  }
  std::stable_sort(screens.begin(), screens.end(), [](const IUIScreen* a, const IUIScreen* b) {
    if (a->GetUIOrder() != b->GetUIOrder()) return a->GetUIOrder() > b->GetUIOrder();
    if (a->GetLayer() != b->GetLayer()) return a->GetLayer() > b->GetLayer();
    return a->GetShowOrder() > b->GetShowOrder();
  });
  return screens;
}

IUIElementControl* KeyFocusControl(bool pad) {
  if (IUIElementControl* capture = GetCaptureControl(pad ? kCaptureJoy : kCaptureKeyboard)) return capture;
  return FirstFocusTaking(pad, nullptr);
}

IUIElementControl* ControlAt(float x, float y) {
  for (IUIScreen* screen : ScreensTopmostFirst()) {
    if (!screen->IsProcessingMouse() || !LevelTakesInput(screen)) continue;
    if (IUIElementControl* found = DeepestAt(screen, x, y)) return found;
  }
  return nullptr;
}

void SetCaptureControl(IUIElementControl* control) {
  for (int kind = kCaptureMouse; kind <= kCaptureJoy; ++kind) SetCaptureControl(control, static_cast<ECaptureKind>(kind));
}

void SetCaptureControl(IUIElementControl* control, ECaptureKind kind) {
  State().captureId[static_cast<size_t>(kind)] = control ? control->GetID() : 0;
}

IUIElementControl* GetCaptureControl() {
  for (int kind = kCaptureMouse; kind <= kCaptureJoy; ++kind) {
    if (IUIElementControl* control = GetCaptureControl(static_cast<ECaptureKind>(kind))) return control;
  }
  return nullptr;
}

IUIElementControl* GetCaptureControl(ECaptureKind kind) {
  return LiveById<IUIElementControl>(State().captureId[static_cast<size_t>(kind)]);
}

CDispatchScope::CDispatchScope() { ++State().dispatchDepth; }
CDispatchScope::~CDispatchScope() { --State().dispatchDepth; }
bool IsDispatching() { return State().dispatchDepth > 0; }

void DeleteAtFrameEnd(IUIElement* element) {
  if (!element) return;
  element->Hide();
  std::vector<int>& deferred = State().deferred;
  if (std::find(deferred.begin(), deferred.end(), element->GetID()) == deferred.end()) {
    deferred.push_back(element->GetID());
  }
}

void DeleteDeferred() {
  std::vector<int> ids;
  ids.swap(State().deferred);
  for (int id : ids) {
    if (IUIElement* element = LiveById<IUIElement>(id)) element->DeleteThisRecursive();
  }
}

void RunScreenPostUpdates() {
  std::vector<int> visible;
  for (IUIScreen* screen : LiveScreens()) {
    if (screen->IsActuallyVisible() && !engine::FrameHandlers().IsRegistered(screen)) visible.push_back(screen->GetID());
  }
  for (int id : visible) {
    if (IUIScreen* screen = LiveById<IUIScreen>(id)) screen->OnPostUpdate();
  }
}

std::string ElementPath(const IUIElement* element) {
  std::string path;
  for (const IUIElement* up = element; up; up = up->GetParent()) {
    path = path.empty() ? std::string(up->GetName()) : std::string(up->GetName()) + "/" + path;
  }
  return path;
}

namespace {
bool& TracePrinted() {
  static bool printed = false;
  return printed;
}
void PrintTrace(const std::string& entry) {
  std::printf("[UI frame %llu] %s\n", static_cast<unsigned long long>(engine::FrameLoop().GetFrameCount()),
              entry.c_str());
}
}  // namespace

void TraceUI(const std::string& entry) {
  engine::HostCallLog().Add("UI::" + entry);
  if (TracePrinted()) PrintTrace(entry);
}

void TraceUISound(const std::string& sound) {
  if (TracePrinted()) PrintTrace("Sound2D " + sound);
}

void SetUITracePrinted(bool on) { TracePrinted() = on; }

bool IsPCPlatform() { return true; }
bool IsCursorShown() { return true; }
int GetAcceptKey() { return engine::input::kPadButtonBase; }

void ResetUIInput() {
  SInputState& state = State();
  state.captureId = {};
  state.hoverId = 0;
  state.pressedId = {};
  state.deferred.clear();
  state.shiftDown = {};
}

}  // namespace engine::ui
