#pragma once
// The engine UI classes beyond the plain views: controls (focusable, with
// navigation links), groups, html texts, scenes and screens. Layouts name
// them by these class names; game widgets and screens derive from them.

#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "platform/engine/ui/ui_element.h"

#pragma GCC visibility push(default)

namespace engine::ui {
// Why the focus moved. Navigation gives the message's direction (3..8 less
// two) and never 0, which the widgets read as "no focus sound".
enum EFocusReason : int {
  kFocusDirect = 0,
  kFocusUp = 1,
  kFocusDown = 2,
  kFocusLeft = 3,
  kFocusRight = 4,
  kFocusTab = 5,
  kFocusShiftTab = 6,
  kFocusMouse = 7,
};
// Navigation connections of a control.
enum ENavigation : int {
  kNavUp = 0,
  kNavDown = 1,
  kNavLeft = 2,
  kNavRight = 3,
  kNavNext = 4,
  kNavPrevious = 5,
  kNavFocusChain = 6,
};
inline constexpr int kMsgNavigateFirst = 3;
inline constexpr int kMsgNavigateLast = 8;
}  // namespace engine::ui

class IUIScreen;

// A control of a screen: it can hold the screen's one focus, be enabled,
// selected, take keys, pad buttons and the mouse, and send UI messages up
// the tree. The engine calls the On* operations; widgets override them.
class IUIElementControl : public IUIElement {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;

  // Focus: one control per screen holds it. SetFocus (true) is refused for
  // a control that cannot take the focus or stands in no screen.
  virtual bool SetFocus(bool on, int reason = engine::ui::kFocusDirect);
  // Takes the focus even where SetFocus would refuse it (can-focus off).
  virtual void ForceFocus();
  bool IsFocus() const;
  // Screens are controls; nothing else is one.
  bool IsScreen() const { return isScreen_; }
  // The focus of this control's screen; null clears it.
  void SetFocusElement(IUIElementControl* element, int reason = engine::ui::kFocusDirect);
  IUIElementControl* GetFocusElement() const;
  void SetCanFocus(bool canFocus) { canFocus_ = canFocus; }
  bool CanFocus() const { return canFocus_; }

  // As the layout says, without the callbacks.
  void SetDisabled(bool disabled) { disabled_ = disabled; }
  bool IsDisabled() const { return disabled_; }
  bool IsEnabled() const { return !disabled_; }
  // Enabling is refused while CanBeEnabled answers false.
  void SetEnable(bool enable);
  virtual bool CanBeEnabled() const { return true; }
  void Select();
  void Deselect();
  bool IsSelected() const { return selected_; }

  // Keys while another control holds the focus reach OnKeyPressedUnfocused.
  void SetUnfocusedInput(bool on) { unfocusedInput_ = on; }
  bool TakesUnfocusedInput() const { return unfocusedInput_; }
  // Mouse presses outside the control reach the *Out operations.
  void ProcessMouseBtnOutside(bool on) { mouseOutside_ = on; }
  bool ProcessesMouseBtnOutside() const { return mouseOutside_; }
  // Off: while this control holds the mouse its moves go nowhere, not even
  // here (a screen that captures only to keep presses to itself).
  void ProcessCapturedMouseMove(bool on) { capturedMouseMove_ = on; }
  bool ProcessesCapturedMouseMove() const { return capturedMouseMove_; }
  // While captured, every key, pad button and mouse event comes here first
  // and goes nowhere else.
  void SetCapture(bool on);
  // One kind alone: a fade holds all three, a key selector the keyboard.
  void CaptureMouse() { Capture(0, true); }
  void CaptureKeyboard() { Capture(1, true); }
  void CaptureJoy() { Capture(2, true); }
  void ClearCaptureMouse() { Capture(0, false); }
  void ClearCaptureKeyboard() { Capture(1, false); }
  void ClearCaptureJoy() { Capture(2, false); }
  // Holds any kind.
  bool HasCapture() const;

  // The engine's flag byte of the control; its bit 1 is the "state" bit
  // screens set on the controls whose look they drive themselves.
  static constexpr uint8_t kControlFlagState = 0x02;
  void SetControlFlag(uint8_t flag, bool on) {
    controlFlags_ = static_cast<uint8_t>(on ? (controlFlags_ | flag) : (controlFlags_ & ~flag));
  }
  uint8_t GetControlFlags() const { return controlFlags_; }
  // Enter, numpad Enter and the pad's accept button, unless the press keys
  // were cleared: then the accept button alone, and only while the A-press
  // default is on (a control that takes Enter for something else).
  virtual bool IsPressKey(int key) const;
  void ClearPressKey() { pressKeyCleared_ = true; }
  void SetAPressDefault(bool on) { aPressDefault_ = on; }
  // The pad button that presses the control in place of the accept button
  // (Enter still presses it); -1 gives the accept button back.
  void SetPressKey(int padKey) { padPressKey_ = padKey; }
  int GetPressKey() const { return padPressKey_; }

  // The n-th text directly below the control; the whole subtree in order
  // when `deep`.
  IUIText* FindTextPresenter(int n, bool deep = false);
  void SetText(const char* text);
  void SetTextExplicit(const wchar_t* text);
  IUIScreen* GetScreen() const;
  // The cursor, relative to the control's top-left corner.
  void GetMousePos(float& x, float& y) const;

  // Delivers the message to this control, then each control above it, then
  // the screen, until one consumes it. True when one did.
  bool SendMessageA(int type, int senderId, int value);
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  // Moves the focus for messages 3..8 along the connections, past hidden,
  // disabled and unfocusable controls; false when nothing takes it.
  bool ProcessNavigationMessage(const EUIMessage::SUIMessage* message);
  IUIElementControl* GetNavigationConnection(int direction) const;
  // Walks the connections of a direction, from this control (includeSelf)
  // or the one it leads to, to the first the player can use; with focus it
  // takes the focus. False when none can.
  bool FollowNavigation(int direction, bool focus, bool includeSelf);
  void SetNewNavigationConnection(int direction, IUIElementControl* target);
  // The element a direction leads to, by name as the layout gave it; empty
  // when the layout gave none.
  void SetNavigationLink(int direction, const char* target) { links_[direction] = target ? target : ""; }
  std::string GetNavigationLink(int direction) const;

  virtual int GetElementType() const { return 0; }

  // Engine callbacks. Keys and buttons answer whether they consumed.
  virtual void OnFocusSet(int reason) { (void)reason; }
  virtual void OnFocusClear(int reason) { (void)reason; }
  virtual void OnFocusSetChild(IUIElementControl* child) { (void)child; }
  virtual void OnSelectChild(IUIElementControl* child) { (void)child; }
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual bool OnKeyPressed(int key, wchar_t character) { return (void)key, (void)character, false; }
  virtual bool OnKeyReleased(int key, wchar_t character) { return (void)key, (void)character, false; }
  virtual bool OnKeyPressedUnfocused(int key, wchar_t character) { return (void)key, (void)character, false; }
  virtual bool OnKeyReleasedUnfocused(int key, wchar_t character) { return (void)key, (void)character, false; }
  virtual void OnMouseEnter() {}
  virtual void OnMouseMove(float x, float y) { (void)x, (void)y; }
  // The wheel goes to the control under the cursor; one that does not
  // scroll hands it to the control above (a list under its rows).
  virtual void OnMouseWheel(float delta);
  using IGSObject::OnInputMouseButton;
  virtual bool OnInputMouseButton(int button, bool pressed, float x, float y) {
    return (void)button, (void)pressed, (void)x, (void)y, false;
  }
  virtual void OnLBDown(float x, float y) { (void)x, (void)y; }
  // The left button came up over the control (before its click, if any).
  virtual void OnLBUp(float x, float y) { (void)x, (void)y; }
  // The cursor left the control it was over.
  virtual void OnMouseMoveOut() {}
  virtual void OnRBDown(float x, float y) { (void)x, (void)y; }
  virtual void OnLBDownOut(float x, float y) { (void)x, (void)y; }
  virtual void OnRBDownOut(float x, float y) { (void)x, (void)y; }
  virtual bool OnClickLB(float x, float y) { return (void)x, (void)y, false; }
  virtual bool OnClickRB(float x, float y) { return (void)x, (void)y, false; }
  // The console's on-screen keyboard closed with the player's text. The PC
  // has no such keyboard, so this engine never raises it.
  virtual void OnKeyboardClosed(const wchar_t* result) { (void)result; }

 protected:
  void CopyUIState(const IUIElement& from) override;
  bool isScreen_ = false;

 private:
  void Capture(int kind, bool on);
  uint8_t controlFlags_ = 0;
  bool pressKeyCleared_ = false;
  bool aPressDefault_ = false;
  int padPressKey_ = -1;
  bool disabled_ = false;
  bool canFocus_ = true;
  bool selected_ = false;
  bool unfocusedInput_ = false;
  bool mouseOutside_ = false;
  bool capturedMouseMove_ = true;
  std::map<int, std::string> links_;
  std::map<int, int> connections_;  // by id: a target deleted since reads as none
};

class IUIGroup : public IUIElement {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
};

class IUIHtml : public IUIElementView {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  // `parse` asks the renderer to lay the source out again at once; headless
  // only the flag of the last call is kept.
  // A new source drops the cells registered on the old one.
  void SetSourceString(const char* source, bool parse = false) {
    source_ = source ? source : "";
    parsed_ = parse;
    cells_.clear();
  }
  const std::string& GetSourceString() const { return source_; }
  bool WasSourceParsed() const { return parsed_; }
  // Space kept free between the frame and the laid-out source.
  void SetContentBorder(float x, float y) { border_ = {x, y}; }
  std::pair<float, float> GetContentBorder() const { return border_; }

  // The source's replaceable words and images by their names; each
  // registration answers an id of its own, -1 for a name the source lacks.
  struct SCell {
    int id = 0;
    std::string name;
    bool image = false;
    std::string value;
  };
  int RegisterTextElement(const wchar_t* name);
  int RegisterImageElement(const char* name);
  bool ReplaceText(int id, const wchar_t* text);
  bool ReplaceImage(int id, const char* texture);
  const std::vector<SCell>& GetCells() const { return cells_; }
  const SCell* FindCell(int id) const;

 protected:
  void CopyUIState(const IUIElement& from) override;

 private:
  int Register(const std::string& name, bool image);

  std::string source_;
  bool parsed_ = false;
  std::pair<float, float> border_{0.0f, 0.0f};
  std::vector<SCell> cells_;
  int nextCellId_ = 0;
};

// Scenes and screens are controls: a screen answers keys and buttons it
// asked for itself (the objects' input requests) with the control's own
// operations, and its focus is its level's focused screen.
class IUIScene : public IUIElementControl {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
};

// The root element of a screen. Its level's registry shows it through Show,
// with data the screen alone knows how to read.
class IUIScreen : public IUIScene {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  using IUIElement::Show;
  virtual void Show(void* data) {
    (void)data;
    SetVisible(true);
  }
  // The screen went out of sight, by whatever path.
  virtual void OnScreenHidden() {}
  // Files the screen may show beyond its elements' textures, gathered with
  // them when the level lists a screen's or a pack's resources.
  virtual void GetResourcesUsed(std::vector<std::string>& list) const { (void)list; }
  // Another control (or none) holds the screen's focus now.
  virtual void OnFocusElementChange(int reason) { (void)reason; }
  int GetScreenId() const { return screenId_; }
  void SetScreenId(int id) { screenId_ = id; }

  IUIScreen();
  ~IUIScreen() override;
  // The screen's one focus; null clears it. The old holder hears
  // OnFocusClear, the new one OnFocusSet, then the controls above it
  // OnFocusSetChild. The screen itself never holds it.
  void SetFocusElement(IUIElementControl* element, int reason = engine::ui::kFocusDirect);
  IUIElementControl* GetFocusElement() const;
  // The layout's focus, before anything of the screen is initialised: no
  // callbacks, the widget reads it in its OnInit.
  void SetInitialFocus(IUIElementControl* element);
  // (true, 0) makes the screen its level's focused screen, (false, 0) ends
  // that; a screen under no level has none to be focused in.
  bool SetFocus(bool on, int reason = engine::ui::kFocusDirect) override;
  void ForceFocus() override { SetFocus(true); }
  bool IsFocusedScreen() const;
  // Where the screen stands among the visible ones: its level's UI order,
  // its layer, and when it was last shown. Shown, a registered screen takes
  // its registration's layer again.
  void SetLayer(int layer) { layer_ = layer; }
  int GetLayer() const { return layer_; }
  void SetRegisteredLayer(int layer) { registeredLayer_ = layer; }
  void NoteShown();
  uint64_t GetShowOrder() const { return showOrder_; }
  int GetUIOrder() const;
  void SetLayoutFile(const char* path) { layoutFile_ = path ? path : ""; }
  const std::string& GetLayoutFile() const { return layoutFile_; }
  // Kept for the renderer: whether the screen shrinks into the display's
  // safe area (on by default), and whether it is a fade window drawn above
  // the rest of its level.
  void SetAllowScaleToSafeArea(bool allow) { scaleToSafeArea_ = allow; }
  bool IsScaledToSafeArea() const { return scaleToSafeArea_; }
  void SetFadeOutWindow(bool fade) { fadeOutWindow_ = fade; }
  bool IsFadeOutWindow() const { return fadeOutWindow_; }
  // The level's ShowUIScreen reports the show itself, once Show (data) is over.
  void SetShowingThroughLevel(bool on) { showingThroughLevel_ = on; }

  // A screen's own input requests arrive as the control's operations; the
  // mouse at the cursor.
  bool OnInputKey(int key, bool pressed) override;
  bool OnInputMouseButton(int button, bool pressed) override;
  using IUIElementControl::OnInputMouseButton;

 protected:
  void NoteVisibilityChange(bool visible) override;

 private:
  int screenId_ = -1;
  int focusId_ = 0;
  int layer_ = 0;
  int registeredLayer_ = -1;
  uint64_t showOrder_ = 0;
  bool showingThroughLevel_ = false;
  bool scaleToSafeArea_ = true;
  bool fadeOutWindow_ = false;
  std::string layoutFile_;
};

namespace engine::ui {
// Every screen alive, in creation order.
const std::vector<IUIScreen*>& LiveScreens();
}  // namespace engine::ui

#pragma GCC visibility pop
