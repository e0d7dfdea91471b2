// A screen root's place among the shown screens, its level focus, and the
// input it asked for itself.
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_input.h"

namespace {

// Typed characters come with the UI's routing; a screen's own key requests
// hear the key alone.
constexpr wchar_t kNoCharacter = 0;

}  // namespace

void IUIScreen::SetInitialFocus(IUIElementControl* element) {
  if (!element || element == this || element->GetScreen() != this) return;
  focusId_ = element->GetID();
  engine::ui::TraceUI("Focus " + engine::ui::ElementPath(element) + " layout");
}

bool IUIScreen::SetFocus(bool on, int reason) {
  (void)reason;
  ILevel* level = GetLevel();
  if (!level) return false;
  if (on) {
    level->SetFocusedUIScreen(this);
  } else if (level->GetFocusedUIScreen() == this) {
    level->SetFocusedUIScreen(nullptr);
  }
  return true;
}

bool IUIScreen::IsFocusedScreen() const {
  const ILevel* level = GetLevel();
  return level && level->GetFocusedUIScreen() == this;
}

int IUIScreen::GetUIOrder() const {
  const ILevel* level = GetLevel();
  return level ? level->GetUIOrder() : 0;
}

void IUIScreen::NoteVisibilityChange(bool visible) {
  if (GetParent()) return;
  ILevel* level = GetLevel();
  if (visible) {
    if (registeredLayer_ >= 0) layer_ = registeredLayer_;
    NoteShown();
    // The level's ShowUIScreen reports once the screen's Show is over.
    if (showingThroughLevel_) return;
    engine::ui::TraceUI("Shown " + engine::ui::ElementPath(this));
    if (level && screenId_ >= 0 && level->GetUIScreen(screenId_) == this) level->OnUIScreenShown(screenId_);
    return;
  }
  // A screen hidden before it was ever shown (a layout loading) was never in sight.
  if (!GetShowOrder()) return;
  engine::ui::TraceUI("Hidden " + engine::ui::ElementPath(this));
  const int id = GetID();
  OnScreenHidden();
  // The screen's own handler may have torn it down.
  if (!level || screenId_ < 0 || engine::ObjectManager().FindObjectByID(id) != this) return;
  if (level->GetUIScreen(screenId_) == this) level->OnUIScreenHidden(screenId_);
}

bool IUIScreen::OnInputKey(int key, bool pressed) {
  return pressed ? OnKeyPressed(key, kNoCharacter) : OnKeyReleased(key, kNoCharacter);
}

bool IUIScreen::OnInputMouseButton(int button, bool pressed) {
  float x = 0.0f;
  float y = 0.0f;
  engine::Devices().GetCursorPos(x, y);
  // The screen's controls take the button as the cursor's clicks give it.
  return OnInputMouseButton(engine::input::MouseButtonNumber(button), pressed, x, y);
}
