/*
 * Turns calls such as a key press or a click into device events, then steps the engine through the
 * caller's frame function so that the UI takes them in. Input other than a bare pointer move first
 * waits out the menus' scheduled "EnableInput". Reading works on live screens and engine logs, and
 * log positions noted at construction mark where a trace begins. Two test classes at the end
 * supply a control that sends messages and records callbacks, and a screen that consumes message
 * 1.
 */
#include "tests/support/ui/UIDriver.h"

#include <cctype>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_snapshot.h"

namespace ui_driver {
namespace {

constexpr int kLeftShift = 42;
constexpr int kLeftMouse = 0;
constexpr int kWheelAxis = 2;

// A menu screen on show counts the key delay down to its "EnableInput".
bool MenuInputBlocked() {
  for (IUIScreen* screen : engine::ui::LiveScreens()) {
    if (!screen->IsVisible()) continue;
    for (const SScheduledCall& call : engine::Scheduler().GetCalls(screen)) {
      if (call.method && std::string(call.method->GetName()) == "EnableInput") return true;
    }
  }
  return false;
}

}  // namespace

// The check comes before each frame, so no frame runs when the menus already listen. Checking
// again at the end counts a wait that succeeded on its last frame.
bool WaitUntilMenusListen(const std::function<void(int)>& frames, int maxFrames) {
  for (int frame = 0; frame < maxFrames && MenuInputBlocked(); ++frame) frames(1);
  return !MenuInputBlocked();
}

UIDriver::UIDriver(std::function<void(int)> frames)
    : frames_(std::move(frames)),
      hostLogStart_(engine::HostCallLog().Entries().size()),
      soundLogStart_(engine::Sound().GetLog().size()),
      crashLog_(std::make_unique<fs::crashlog::Capture>()) {}

// Down and up are queued together, so one frame brings the whole press. The wait's result is not
// used: after 120 blocked frames the key goes in anyway.
void UIDriver::Key(int key) {
  WaitUntilMenusListen(frames_);
  engine::Devices().InjectKey(key, true);
  engine::Devices().InjectKey(key, false);
  Tick();
}

void UIDriver::Type(const char* text) {
  WaitUntilMenusListen(frames_);
  for (const char* c = text; c && *c; ++c) {
    bool shift = false;
    // Characters without a scan code are skipped. For "Ab" the queue gets Shift down, A down, A
    // up, Shift up, B down, B up, all before the one frame below.
    const int key = engine::ui::ScanCodeOf(*c, &shift);
    if (!key) continue;
    if (shift) engine::Devices().InjectKey(kLeftShift, true);
    engine::Devices().InjectKey(key, true);
    engine::Devices().InjectKey(key, false);
    if (shift) engine::Devices().InjectKey(kLeftShift, false);
  }
  Tick();
}

void UIDriver::Pad(int code, int pad) {
  WaitUntilMenusListen(frames_);
  engine::Devices().InjectJoyButton(pad, code, true);
  engine::Devices().InjectJoyButton(pad, code, false);
  Tick();
}

void UIDriver::MouseMove(float x, float y) {
  float atX = 0.0f;
  float atY = 0.0f;
  engine::Devices().GetCursorPos(atX, atY);
  // The axes take distances, not positions: from (100, 50) to (130, 40) they get 30 and -10.
  engine::Devices().InjectMouseAxis(0, x - atX);
  engine::Devices().InjectMouseAxis(1, y - atY);
  Tick();
}

void UIDriver::Wheel(float notches) {
  WaitUntilMenusListen(frames_);
  engine::Devices().InjectMouseAxis(kWheelAxis, notches);
  Tick();
}

void UIDriver::Click(float x, float y) {
  // The move gets a frame of its own, so the UI can take in the new pointer position before the
  // button goes down.
  MouseMove(x, y);
  // The pointer may have moved the focus on its way.
  WaitUntilMenusListen(frames_);
  engine::Devices().InjectMouseButton(kLeftMouse, true);
  engine::Devices().InjectMouseButton(kLeftMouse, false);
  Tick();
}

bool UIDriver::ClickElement(const char* path) {
  const IUIElement* element = Find(path);
  if (!element) return false;
  Click(element->GetScreenX() + element->GetWidth() / 2.0f, element->GetScreenY() + element->GetHeight() / 2.0f);
  return true;
}

void UIDriver::Advance(double seconds) {
  // The small allowance keeps rounding in the clock from costing an extra frame when the time is a
  // whole number of frames.
  const double end = engine::Tools().GetTime() + seconds - 1e-9;
  while (engine::Tools().GetTime() < end) Tick();
}

bool UIDriver::RunUntil(const std::function<bool()>& done, int maxFrames) {
  // With maxFrames 0 the condition is still tested once, after the loop.
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    Tick();
  }
  return done();
}

IUIElement* UIDriver::Find(const char* path) const {
  const std::string text = path ? path : "";
  const size_t slash = text.find('/');
  const std::string first = text.substr(0, slash);
  for (IUIScreen* screen : engine::ui::LiveScreens()) {
    if (first != screen->GetName()) continue;
    IUIElement* at = screen;
    // For "Menu/List/Row" the slashes are at 4 and 9: the first step looks up "List", the second
    // finds no further slash and takes the rest, "Row". A path without a slash gives the screen
    // itself.
    for (size_t from = slash; at && from != std::string::npos;) {
      const size_t next = text.find('/', from + 1);
      at = at->FindElement(text.substr(from + 1, next - from - 1).c_str(), false);
      from = next;
    }
    // A missing child does not end the search, as another live screen may carry the same name.
    if (at) return at;
  }
  return nullptr;
}

std::string UIDriver::FocusPath() const {
  // As the keys do, the path passes by the overlays above that hold no focus.
  for (IUIScreen* screen : engine::ui::ScreensTopmostFirst()) {
    if (screen->GetFocusElement()) return engine::ui::ElementPath(screen->GetFocusElement());
  }
  return std::string();
}

std::string UIDriver::Dump() const { return engine::ui::DumpUI(); }

std::vector<std::string> UIDriver::Trace() const {
  std::vector<std::string> trace;
  const auto& host = engine::HostCallLog().Entries();
  // The clamp covers a log that is now shorter than the noted start. Lines are grouped by source,
  // so their order says nothing about timing between host calls, sounds and crash lines.
  for (size_t i = std::min(hostLogStart_, host.size()); i < host.size(); ++i) {
    if (host[i].rfind("UI::", 0) == 0) trace.push_back(host[i].substr(4));
    if (host[i].rfind("FrameEnd ", 0) == 0) trace.push_back(host[i]);
  }
  const auto& sound = engine::Sound().GetLog();
  for (size_t i = std::min(soundLogStart_, sound.size()); i < sound.size(); ++i) trace.push_back("Sound " + sound[i]);
  for (const std::string& line : crashLog_->lines()) {
    if (!line.empty()) trace.push_back("CrashLog " + line);
  }
  return trace;
}

// ---- test classes ----

namespace {
constexpr int kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kTab = 15;

CRTTIObject* CreateNavControl() { return new UITestNavControl; }
CRTTIObject* CreateMessageScreen() { return new UITestMessageScreen; }
}  // namespace

CRTTI* UITestNavControl::GetNativeClass() {
  static CRTTI record("UITestNavControl", 0x1F110, nullptr, IUIElementControl::GetNativeClass(), nullptr, nullptr,
                      false, false, static_cast<int>(sizeof(UITestNavControl)), &CreateNavControl);
  return &record;
}

std::vector<std::string>& UITestNavControl::Log() {
  // Shared by all controls of this class, so lines from several controls stay in call order.
  static std::vector<std::string> log;
  return log;
}

bool UITestNavControl::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  const bool shift = engine::Devices().IsKeyDown(kLeftShift);
  int message = 0;
  if (key == kUp) message = 3;
  if (key == kDown) message = 4;
  if (key == kLeft) message = 5;
  if (key == kRight) message = 6;
  if (key == kTab) message = shift ? 8 : 7;
  if (message) {
    SendMessageA(message, GetID(), key);
    return true;
  }
  if (!IsPressKey(key)) return false;
  // Counted and logged before the message goes out, so a receiver already sees the new count.
  ++presses;
  Log().push_back(std::string("press ") + GetName());
  SendMessageA(1, GetID(), 2);
  return true;
}

bool UITestNavControl::OnClickLB(float x, float y) {
  (void)x, (void)y;
  ++presses;
  Log().push_back(std::string("click ") + GetName());
  SendMessageA(1, GetID(), 1);
  return true;
}

void UITestNavControl::OnFocusSet(int reason) {
  Log().push_back(std::string("focus ") + GetName() + " " + std::to_string(reason));
}
void UITestNavControl::OnFocusClear(int reason) {
  Log().push_back(std::string("blur ") + GetName() + " " + std::to_string(reason));
}
void UITestNavControl::OnMouseEnter() { Log().push_back(std::string("enter ") + GetName()); }

CRTTI* UITestMessageScreen::GetNativeClass() {
  static CRTTI record("UITestMessageScreen", 0x1F111, nullptr, IUIScreen::GetNativeClass(), nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(UITestMessageScreen)), &CreateMessageScreen);
  return &record;
}

bool UITestMessageScreen::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message || message->type != 1) return false;
  ++pressed;
  lastSender = message->senderId;
  return true;
}

namespace {
// Initializing these constants calls GetNativeClass, so both class records are built during static
// initialization and not at a test's first use.
[[maybe_unused]] const CRTTI* const kNavControlAtLoad = UITestNavControl::GetNativeClass();
[[maybe_unused]] const CRTTI* const kMessageScreenAtLoad = UITestMessageScreen::GetNativeClass();
}  // namespace

}  // namespace ui_driver
