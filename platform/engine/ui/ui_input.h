#pragma once
// Input for the UI, ahead of the objects' input requests: a capture wins;
// keys and pad buttons go to the topmost screen whose input is on and whose
// focused control is actually visible and takes them (screens stand by
// their level's UI order, then layer, then the one shown last): that
// control first, then the screen's controls that take keys unfocused.
// Screens without such a focus are passed over. The mouse goes to the
// topmost visible control under the cursor. A consumed event goes no
// further; the rest reaches the objects' requests (a screen's own among
// them). While the game converts the pads into keys, raw pad buttons pass
// the UI by: the converted key is the press the UI hears.
// While the UI dispatches, deleted elements wait for the frame's end.

#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace engine::input {
struct Event;
}

class IUIElement;
class IUIElementControl;
class IUIScreen;

namespace engine::ui {

// Answers whether the UI consumed the event; the input stage hands the
// rest to the objects' requests.
bool RouteInput(const engine::input::Event& event);
// The key that types a character on the keyboard the UI reads (a US one),
// and whether it takes Shift; 0 for a character it has not.
int ScanCodeOf(char character, bool* shift);
// Visible screens, topmost first.
std::vector<IUIScreen*> ScreensTopmostFirst();
// The topmost visible control under the point, in a screen taking the mouse.
IUIElementControl* ControlAt(float x, float y);
// The control a key (or, with `pad`, a pad button) would reach first: the
// capture's holder, else the focus of the topmost screen taking it; null
// when none would.
IUIElementControl* KeyFocusControl(bool pad);

// The controls holding the captures, one a kind, by id; null when none or
// deleted. Keys follow the keyboard's capture, pad buttons the pad's, the
// mouse's events the mouse's.
enum ECaptureKind : int { kCaptureMouse = 0, kCaptureKeyboard = 1, kCaptureJoy = 2 };
// Every kind at once.
void SetCaptureControl(IUIElementControl* control);
void SetCaptureControl(IUIElementControl* control, ECaptureKind kind);
// The holder of any kind.
IUIElementControl* GetCaptureControl();
IUIElementControl* GetCaptureControl(ECaptureKind kind);

class CDispatchScope {
 public:
  CDispatchScope();
  ~CDispatchScope();
  CDispatchScope(const CDispatchScope&) = delete;
  CDispatchScope& operator=(const CDispatchScope&) = delete;
};
bool IsDispatching();
void DeleteAtFrameEnd(IUIElement* element);
// The frame's end: what was deleted during a dispatch goes now.
void DeleteDeferred();
// OnPostUpdate of every visible screen that is not a frame handler already.
void RunScreenPostUpdates();

// "Screen/Child/Grandchild" by element names.
std::string ElementPath(const IUIElement* element);
// A UI entry of the host-call log, prefixed "UI::"; also printed with its
// frame while the trace is on (-trace-ui).
void TraceUI(const std::string& entry);
// A 2D sound started, for the printed trace only.
void TraceUISound(const std::string& sound);
void SetUITracePrinted(bool on);

// The platform the UI runs on: a PC with its cursor shown, accepting with
// the pad's first button.
bool IsPCPlatform();
bool IsCursorShown();
int GetAcceptKey();

// Hover, presses and capture back to none.
void ResetUIInput();

}  // namespace engine::ui

#pragma GCC visibility pop
