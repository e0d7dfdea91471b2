/*
 * Supplies a control and a screen that write the engine's calls on them to one shared log, in the
 * order they come. Records built at load make both classes known by name, and the factories in
 * them create the objects. Nothing here empties the log, so entries stay until a caller clears
 * them.
 */
#include "tests/platform/engine/ui/UITestClasses.h"

#include "platform/engine/core/rtti.h"

namespace ui_test {

namespace {
CRTTIObject* CreateControl() { return new UITestControl; }
CRTTIObject* CreateScreen() { return new UITestScreen; }
[[maybe_unused]] const CRTTI* const kControlAtLoad = UITestControl::GetNativeClass();
[[maybe_unused]] const CRTTI* const kScreenAtLoad = UITestScreen::GetNativeClass();
}  // namespace

std::vector<std::string>& UILog() {
  // Built on first use, so it is ready even for code that runs during static initialisation.
  static std::vector<std::string> log;
  return log;
}

std::string FrameEntry(int frame, const IUIElementTimeLine* timeline) {
  // An unknown frame id or a null timeline is written as "?", giving "frame ? ?" when both are
  // missing.
  const char* name = engine::ui::GetNFNameById(frame);
  return std::string("frame ") + (name ? name : "?") + " " + (timeline ? timeline->GetName() : "?");
}

CRTTI* UITestControl::GetNativeClass() {
  static CRTTI record("UITestControl", 0x1F100, nullptr, IUIElementControl::GetNativeClass(), nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(UITestControl)), &CreateControl);
  return &record;
}

bool UITestControl::SetObjectProperty(const char* name, const char* value) {
  UILog().push_back(std::string("prop ") + name + "=" + value);
  // Every property counts as accepted, whatever its name.
  return true;
}

void UITestControl::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  UILog().push_back(FrameEntry(frame, timeline));
}

CRTTI* UITestScreen::GetNativeClass() {
  static CRTTI record("UITestScreen", 0x1F101, nullptr, IUIScreen::GetNativeClass(), nullptr, nullptr, false, false,
                      static_cast<int>(sizeof(UITestScreen)), &CreateScreen);
  return &record;
}

void UITestScreen::Show(void* data) {
  // Kept before the base runs, so anything the base calls while showing already sees it.
  shownWith = data;
  IUIScreen::Show(data);
}

void UITestScreen::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  UILog().push_back(FrameEntry(frame, timeline));
  if (afterFrame) afterFrame();
}

}  // namespace ui_test
