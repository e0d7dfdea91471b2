/*
 * Runs focus, selection, input capture, messages and navigation for controls, and keeps the list
 * of live screens. A screen remembers its focused control by object id, and controls reach it by
 * climbing to their nearest screen. Messages climb from the sender through its owners until one
 * consumes them; those in the navigation range end in FollowNavigation, which moves the focus
 * along the links. Handlers called for focus changes and messages run inside a CDispatchScope,
 * since they may delete the elements being worked on.
 */
#include <algorithm>
#include <set>
#include <string>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_input.h"

namespace {

// Id 0 means none and is not looked up; an object of another class than T reads as null too.
template <typename T>
T* LiveById(int id) {
  return id ? dynamic_cast<T*>(engine::ObjectManager().FindObjectByID(id)) : nullptr;
}

// A function-local static is built on first use, so a screen constructed during static
// initialisation already finds the list.
std::vector<IUIScreen*>& Screens() {
  static std::vector<IUIScreen*> screens;
  return screens;
}

// The first order handed out is 1; the screen destructor's test of GetShowOrder relies on 0 never
// being given.
uint64_t& ShowCounter() {
  static uint64_t counter = 0;
  return counter;
}

// Navigation steps over what the player cannot use.
bool TakesNavigation(const IUIElementControl* control) {
  // IsActuallyVisible asks the ancestors as well, so a shown button in a hidden panel is stepped
  // over.
  return !control->IsScreen() && control->IsActuallyVisible() && control->IsEnabled() && control->CanFocus();
}

}  // namespace

namespace engine::ui {
// This is the list itself, not a copy: creating or deleting a screen while walking it invalidates
// the walk.
const std::vector<IUIScreen*>& LiveScreens() { return Screens(); }
}  // namespace engine::ui

IUIScreen::IUIScreen() {
  // Other methods test this flag and then static_cast to IUIScreen, so it must be true for screens
  // alone.
  isScreen_ = true;
  Screens().push_back(this);
}
IUIScreen::~IUIScreen() {
  // A module going with its screens takes them out of sight too.
  if (!GetParent() && IsVisible() && GetShowOrder()) engine::ui::TraceUI("Deleted " + engine::ui::ElementPath(this));
  std::erase(Screens(), this);
}

void IUIScreen::NoteShown() { showOrder_ = ++ShowCounter(); }

IUIElementControl* IUIScreen::GetFocusElement() const { return LiveById<IUIElementControl>(focusId_); }

// Null clears the focus. An element whose nearest screen is not this one is refused silently, and
// naming the present holder again calls no handler.
void IUIScreen::SetFocusElement(IUIElementControl* element, int reason) {
  if (element && (element == this || element->GetScreen() != this)) return;
  IUIElementControl* old = GetFocusElement();
  if (old == element) return;
  // Stored before any handler runs, so handlers see the new holder and a focus change they make is
  // not overwritten afterwards.
  focusId_ = element ? element->GetID() : 0;
  engine::ui::TraceUI("Focus " + (element ? engine::ui::ElementPath(element) : std::string("none")) + " " +
                      std::to_string(reason));
  // While this lives, DeleteThisRecursive puts deletion off to the frame's end, which keeps `old`
  // and `element` usable between the handlers.
  engine::ui::CDispatchScope scope;
  if (old) old->OnFocusClear(reason);
  // The old holder's handler may have moved the focus on already.
  if (!element || GetFocusElement() != element) {
    if (!element) OnFocusElementChange(reason);
    return;
  }
  element->OnFocusSet(reason);
  // Owners hear it nearest first, the screen among them, as it is a control too.
  for (IUIElementControl* up = element->GetControlOwner(); up; up = up->GetControlOwner()) up->OnFocusSetChild(element);
  OnFocusElementChange(reason);
}

// The climb starts at the parent, so a screen does not find itself and a root screen gets null;
// hence the isScreen_ branches in the methods below.
IUIScreen* IUIElementControl::GetScreen() const {
  for (IUIElement* up = GetParent(); up; up = up->GetParent()) {
    if (auto* screen = dynamic_cast<IUIScreen*>(up)) return screen;
  }
  return nullptr;
}

IUIElementControl* IUIElement::GetControlOwner() const {
  for (IUIElement* up = GetParent(); up; up = up->GetParent()) {
    if (auto* control = dynamic_cast<IUIElementControl*>(up)) return control;
  }
  return nullptr;
}

// Switching off succeeds even for a control without the focus. Switching on reports whether the
// focus really stayed here, since a handler may have passed it on.
bool IUIElementControl::SetFocus(bool on, int reason) {
  IUIScreen* screen = GetScreen();
  if (!screen) return false;
  if (!on) {
    if (IsFocus()) screen->SetFocusElement(nullptr, reason);
    return true;
  }
  if (!CanFocus()) return false;
  screen->SetFocusElement(this, reason);
  return IsFocus();
}

// Skips the CanFocus test that SetFocus makes; the control must still lie under a screen.
void IUIElementControl::ForceFocus() {
  if (IUIScreen* screen = GetScreen()) screen->SetFocusElement(this, engine::ui::kFocusDirect);
}

bool IUIElementControl::IsFocus() const {
  if (isScreen_) return static_cast<const IUIScreen*>(this)->IsFocusedScreen();
  const IUIScreen* screen = GetScreen();
  return screen && screen->GetFocusElement() == this;
}

void IUIElementControl::SetFocusElement(IUIElementControl* element, int reason) {
  IUIScreen* screen = isScreen_ ? static_cast<IUIScreen*>(this) : GetScreen();
  if (screen) screen->SetFocusElement(element, reason);
}

IUIElementControl* IUIElementControl::GetFocusElement() const {
  const IUIScreen* screen = isScreen_ ? static_cast<const IUIScreen*>(this) : GetScreen();
  return screen ? screen->GetFocusElement() : nullptr;
}

// CanBeEnabled can veto enabling but not disabling. The flag changes before the handler, which
// thus sees the new state.
void IUIElementControl::SetEnable(bool enable) {
  if (enable == IsEnabled()) return;
  if (enable && !CanBeEnabled()) return;
  disabled_ = !enable;
  if (enable) {
    OnEnable();
  } else {
    OnDisable();
  }
}

void IUIElementControl::Select() {
  if (selected_) return;
  selected_ = true;
  OnSelect();
  // Selecting is reported to all owners; Deselect tells the control alone.
  for (IUIElementControl* up = GetControlOwner(); up; up = up->GetControlOwner()) up->OnSelectChild(this);
}

void IUIElementControl::Deselect() {
  if (!selected_) return;
  selected_ = false;
  OnDeselect();
}

void IUIElementControl::SetCapture(bool on) {
  // Relies on the capture kinds being consecutive, from mouse to joy.
  for (int kind = engine::ui::kCaptureMouse; kind <= engine::ui::kCaptureJoy; ++kind) Capture(kind, on);
}

bool IUIElementControl::HasCapture() const {
  using namespace engine::ui;
  return GetCaptureControl(kCaptureMouse) == this || GetCaptureControl(kCaptureKeyboard) == this ||
         GetCaptureControl(kCaptureJoy) == this;
}

void IUIElementControl::Capture(int kind, bool on) {
  const auto which = static_cast<engine::ui::ECaptureKind>(kind);
  if (on) {
    engine::ui::SetCaptureControl(this, which);
  } else if (engine::ui::GetCaptureControl(which) == this) {
    engine::ui::SetCaptureControl(nullptr, which);
  }
}

bool IUIElementControl::IsPressKey(int key) const {
  constexpr int kEnter = 28;
  constexpr int kNumpadEnter = 156;
  // With a pad key of its own, a control judges keys from the accept key upwards by that alone, so
  // the accept key itself no longer presses it unless it is that key. Lower keys go on to the
  // tests below.
  if (padPressKey_ >= 0 && key >= engine::ui::GetAcceptKey()) return key == padPressKey_;
  // Clearing the press keys takes Enter away in any case, but the accept key stays if
  // aPressDefault_ is set.
  if (key == engine::ui::GetAcceptKey()) return !pressKeyCleared_ || aPressDefault_;
  return !pressKeyCleared_ && (key == kEnter || key == kNumpadEnter);
}

IUIText* IUIElementControl::FindTextPresenter(int n, bool deep) {
  if (n < 0) return nullptr;
  // A stack filled in reverse, so elements come off in drawing order. For a panel holding text a,
  // followed by text b, a deep search finds a as 0 and b as 1; a shallow one finds b as 0.
  std::vector<IUIElement*> pending(GetChildren().rbegin(), GetChildren().rend());
  while (!pending.empty()) {
    IUIElement* element = pending.back();
    pending.pop_back();
    if (auto* text = dynamic_cast<IUIText*>(element); text && n-- == 0) return text;
    if (deep) pending.insert(pending.end(), element->GetChildren().rbegin(), element->GetChildren().rend());
  }
  return nullptr;
}

void IUIElementControl::SetText(const char* text) {
  if (IUIText* presenter = FindTextPresenter(0)) presenter->SetText(text);
}

void IUIElementControl::SetTextExplicit(const wchar_t* text) {
  if (IUIText* presenter = FindTextPresenter(0)) presenter->SetTextExplicit(text);
}

void IUIElementControl::GetMousePos(float& x, float& y) const {
  engine::Devices().GetCursorPos(x, y);
  x -= GetScreenX();
  y -= GetScreenY();
}

bool IUIElementControl::SendMessageA(int type, int senderId, int value) {
  const EUIMessage::SUIMessage message{type, senderId, value};
  // The way up is fixed before anyone hears the message: a handler that
  // moves or deletes elements changes nothing of it.
  // The screen is a control too: the way up ends with it.
  std::vector<int> route{GetID()};
  for (IUIElementControl* up = isScreen_ ? nullptr : GetControlOwner(); up; up = up->GetControlOwner()) {
    route.push_back(up->GetID());
    if (up->IsScreen()) break;
  }
  // Taken before the handlers run, as one of them may detach the sender and change its path.
  const std::string sender = engine::ui::ElementPath(this);
  engine::ui::CDispatchScope scope;
  // Ids are resolved at their turn: an element gone since is skipped and the message climbs on.
  for (int id : route) {
    IUIElement* element = LiveById<IUIElement>(id);
    if (!element || !element->ProcessMessage(&message)) continue;
    engine::ui::TraceUI("Message " + std::to_string(type) + " " + sender + " -> " + engine::ui::ElementPath(element));
    return true;
  }
  engine::ui::TraceUI("Message " + std::to_string(type) + " " + sender + " -> none");
  return false;
}

bool IUIElementControl::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return false;
  if (message->type < engine::ui::kMsgNavigateFirst || message->type > engine::ui::kMsgNavigateLast) return false;
  return ProcessNavigationMessage(message);
}

bool IUIElementControl::ProcessNavigationMessage(const EUIMessage::SUIMessage* message) {
  if (!message || message->type < engine::ui::kMsgNavigateFirst || message->type > engine::ui::kMsgNavigateLast) {
    return false;
  }
  // The direction is the type's offset in the range: kMsgNavigateFirst + 2 means direction 2.
  return FollowNavigation(message->type - engine::ui::kMsgNavigateFirst, true, false);
}

// Returns whether a usable control was found; with `focus` set, whether the first such control
// took the focus, and no later one is tried if it did not.
bool IUIElementControl::FollowNavigation(int direction, bool focus, bool includeSelf) {
  // Links may run in a circle of unusable controls; each is tried once.
  std::set<const IUIElementControl*> seen;
  IUIElementControl* next = includeSelf ? this : GetNavigationConnection(direction);
  if (!includeSelf) seen.insert(this);
  for (; next && seen.insert(next).second; next = next->GetNavigationConnection(direction)) {
    if (!TakesNavigation(next)) continue;
    // The focus reason is the direction plus one, so direction 0 arrives as reason 1.
    return !focus || next->SetFocus(true, direction + 1);
  }
  return false;
}

IUIElementControl* IUIElementControl::GetNavigationConnection(int direction) const {
  // A connection set in code wins over the named link even when it holds 0 or a deleted control:
  // the answer is then null, with no fall back to the name.
  if (const auto set = connections_.find(direction); set != connections_.end()) {
    return LiveById<IUIElementControl>(set->second);
  }
  const std::string name = GetNavigationLink(direction);
  IUIScreen* screen = GetScreen();
  if (name.empty() || !screen) return nullptr;
  return dynamic_cast<IUIElementControl*>(screen->FindElement(name.c_str()));
}

void IUIElementControl::SetNewNavigationConnection(int direction, IUIElementControl* target) {
  // A null target is stored as 0 rather than erased, which blocks the named link in that
  // direction.
  connections_[direction] = target ? target->GetID() : 0;
}

// Unless overridden on the way, the wheel climbs owner by owner and is dropped at the screen.
void IUIElementControl::OnMouseWheel(float delta) {
  if (isScreen_) return;
  if (IUIElementControl* owner = GetControlOwner()) owner->OnMouseWheel(delta);
}
