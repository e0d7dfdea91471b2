#pragma once
// Drives the engine's UI the way a player would: keys, typed text, pad
// buttons and the mouse go in as device events and reach the UI in the next
// frame's input stage. Reads back what the UI shows (Dump) and what it did
// (Trace: shown and hidden screens, messages and who took them, focus
// changes, frame-end calls, sounds, crash-log lines).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "platform/engine/ui/ui_classes.h"

namespace ui_driver {

// After a focus move a menu screen stops listening for its key delay, so the
// key that moved the focus cannot also press what it landed on. A player's
// next press simply comes later: this steps frames until no shown screen
// waits to listen again, at most `maxFrames`; whether none waits.
bool WaitUntilMenusListen(const std::function<void(int)>& frames, int maxFrames = 120);

class UIDriver {
 public:
  // `frames` steps the engine by that many frames (the booted game's own
  // loop, or the bare frame loop).
  explicit UIDriver(std::function<void(int)> frames);

  // Every press waits, as a player does, until the menus listen again.
  void Key(int key);
  // Letters, digits and spaces; capitals through Shift.
  void Type(const char* text);
  void Pad(int code, int pad = 0);
  void MouseMove(float x, float y);
  // The mouse wheel by `notches` (up is positive) over the pointer.
  void Wheel(float notches);
  void Click(float x, float y);
  // Clicks the middle of the element "Screen/Child/..."; false when none.
  bool ClickElement(const char* path);
  void Tick(int frames = 1) { frames_(frames); }
  // Frames until the engine clock moved by `seconds`.
  void Advance(double seconds);
  // Frames until `done` holds, at most `maxFrames`; whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  // "Screen/Child/..." from a live screen's name down, a name a step.
  IUIElement* Find(const char* path) const;
  // The focus of the topmost screen, as a path; empty when none.
  std::string FocusPath() const;
  std::string Dump() const;
  std::vector<std::string> Trace() const;

 private:
  std::function<void(int)> frames_;
  size_t hostLogStart_ = 0;
  size_t soundLogStart_ = 0;
  std::unique_ptr<fs::crashlog::Capture> crashLog_;
};

// A control with the routing a button has: arrows, Tab and Shift+Tab send
// navigation messages 3..8, a press key sends message 1 (value 2, keys) and
// so does a left click (value 1). Every callback writes a line to Log().
class UITestNavControl : public IUIElementControl {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  static std::vector<std::string>& Log();

  bool OnKeyPressed(int key, wchar_t character) override;
  bool OnClickLB(float x, float y) override;
  void OnFocusSet(int reason) override;
  void OnFocusClear(int reason) override;
  void OnMouseEnter() override;
  void OnMouseMove(float x, float y) override { (void)x, (void)y, ++mouseMoves; }
  std::string GetDebugStateText() const override { return "presses " + std::to_string(presses); }
  int presses = 0;
  int mouseMoves = 0;
};

// A screen that consumes the press messages, counting them.
class UITestMessageScreen : public IUIScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  int pressed = 0;
  int lastSender = 0;
};

}  // namespace ui_driver
