#include "platform/engine/ui/ui_snapshot.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_input.h"

namespace engine::ui {
namespace {

const char* LastNamedFrame(const IUIElement& element) {
  const char* last = "-";
  for (const auto& frame : element.GetNamedFrames()) {
    if (frame.time > element.GetAnimationTime()) break;
    if (const char* name = GetNFNameById(frame.id)) last = name;
  }
  return last;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return out;
}

void DumpElement(const IUIElement& element, int depth, std::string& out) {
  const auto* control = dynamic_cast<const IUIElementControl*>(&element);
  const auto* text = dynamic_cast<const IUIText*>(&element);
  const auto* image = dynamic_cast<const IUIImage*>(&element);
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", element.GetAnimationTime());
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + element.GetRTTI()->GetClassNameA() + " \"" + element.GetName() +
         "\" visible=" + (element.IsVisible() ? "1" : "0");
  if (control) {
    out += std::string(" enabled=") + (control->IsEnabled() ? "1" : "0") + " focus=" + (control->IsFocus() ? "1" : "0") +
           " selected=" + (control->IsSelected() ? "1" : "0");
  }
  if (text) out += " text=\"" + Narrow(text->GetShownText()) + "\"";
  if (image) out += std::string(" texture=\"") + image->GetTexture() + "\"";
  out += std::string(" frame=") + LastNamedFrame(element) + " time=" + time;
  const std::string state = element.GetDebugStateText();
  if (!state.empty()) out += " state=\"" + state + "\"";
  out += "\n";
  for (const IUIElement* child : element.GetChildren()) DumpElement(*child, depth + 1, out);
}

}  // namespace

std::string DumpUI() {
  std::vector<IUIScreen*> screens = ScreensTopmostFirst();
  auto levelId = [](const IUIScreen* screen) { return screen->GetLevel() ? screen->GetLevel()->GetID() : 0; };
  std::stable_sort(screens.begin(), screens.end(), [&](const IUIScreen* a, const IUIScreen* b) {
    return std::make_tuple(levelId(a), a->GetLayer(), a->GetShowOrder()) <
           std::make_tuple(levelId(b), b->GetLayer(), b->GetShowOrder());
  });
  std::string out = "UI: " + std::to_string(screens.size()) + " visible screen(s)\n";
  for (const IUIScreen* screen : screens) {
    const IGSObject* level = screen->GetLevel();
    out += "screen " + std::to_string(screen->GetScreenId()) + " level \"" + (level ? level->GetName() : "") +
           "\" layer " + std::to_string(screen->GetLayer()) + "\n";
    DumpElement(*screen, 1, out);
  }
  return out;
}

}  // namespace engine::ui
