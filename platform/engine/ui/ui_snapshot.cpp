#include "platform/engine/ui/ui_snapshot.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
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

std::string Format(const char* format, double a, double b = 0.0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Only a scaled element gives its scale, as only a turned one its rotation.
std::string Scale(const IUIElement& element) {
  const vec3 scale = element.GetScale();
  if (scale.x == 1.0f && scale.y == 1.0f) return std::string();
  return Format(" scale=(%.3f,%.3f)", scale.x, scale.y);
}

std::string Place(const IUIElement& element) {
  return Format(" pos=(%.1f,%.1f)", element.GetScreenX(), element.GetScreenY()) +
         Format(" size=(%.1f,%.1f)", element.GetWidth(), element.GetHeight()) +
         Format(" opacity=%.3f", element.GetOpacity()) +
         // Only a turned element says so, so the lines of the still ones stay short.
         (element.GetRotation() != 0.0f ? Format(" rotation=%.2f", element.GetRotation()) : std::string()) +
         Scale(element);
}

// Only an image fed shader constants lists them, by index.
std::string ShaderConstants(const IUIImage& image) {
  std::string out;
  for (const auto& [index, v] : image.GetConsts()) {
    char text[112];
    std::snprintf(text, sizeof text, " const%d=(%.4f,%.4f,%.4f,%.4f)", index, v.x, v.y, v.z, v.w);
    out += text;
  }
  return out;
}

std::string Colour(const char* label, const vec4& c) {
  if (c.x == 1.0f && c.y == 1.0f && c.z == 1.0f && c.w == 1.0f) return std::string();
  char text[96];
  std::snprintf(text, sizeof text, " %s=(%.3f,%.3f,%.3f,%.3f)", label, c.x, c.y, c.z, c.w);
  return text;
}

// Only an image whose mask moved, or that shows the back buffer, says so.
std::string ImageMask(const IUIImage& image) {
  std::string out;
  if (image.IsMaskMoved()) {
    out += Format(" maskpos=(%.2f,%.2f)", image.GetMaskX(), image.GetMaskY()) +
           Format(" maskscale=(%.3f,%.3f)", image.GetMaskScaleX(), image.GetMaskScaleY()) +
           Format(" maskrot=%.3f", image.GetMaskRotation());
  }
  if (image.ShowsBackBuffer()) out += " backbuffer=1";
  return out;
}

// Only a view drawn with a material or mask of its own, or tinted, says so.
std::string ViewLook(const IUIElementView& view) {
  std::string out;
  if (*view.GetSpriteMaterial()) out += std::string(" material=\"") + view.GetSpriteMaterial() + "\"";
  if (*view.GetMaskTexture()) out += std::string(" mask=\"") + view.GetMaskTexture() + "\"";
  out += Colour("colour", view.GetColor());
  if (const auto* text = dynamic_cast<const IUIText*>(&view)) out += Colour("textcolour", text->GetTextColor());
  return out;
}

// Only an element whose timeline keys a property lists which ones.
std::string KeyedProperties(const IUIElement& element) {
  std::string out;
  for (const std::string& name : element.GetKeyedProperties()) out += (out.empty() ? " keys=" : ",") + name;
  return out;
}

// "visible" is what is drawn: an element shown under a hidden parent is not.
void DumpElement(const IUIElement& element, int depth, bool parentDrawn, std::string& out) {
  const bool drawn = parentDrawn && element.IsVisible();
  const auto* control = dynamic_cast<const IUIElementControl*>(&element);
  const auto* text = dynamic_cast<const IUIText*>(&element);
  const auto* image = dynamic_cast<const IUIImage*>(&element);
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + element.GetRTTI()->GetClassNameA() + " \"" + element.GetName() +
         "\" visible=" + (drawn ? "1" : "0");
  if (control) {
    out += std::string(" enabled=") + (control->IsEnabled() ? "1" : "0") + " focus=" + (control->IsFocus() ? "1" : "0") +
           " selected=" + (control->IsSelected() ? "1" : "0");
    // Only a control pressed by a pad button of its own names it.
    if (control->GetPressKey() >= 0) {
      char key[32];
      std::snprintf(key, sizeof key, " presskey=0x%X", static_cast<unsigned>(control->GetPressKey()));
      out += key;
    }
  }
  if (text) out += " text=\"" + Narrow(text->GetShownText()) + "\"";
  if (image) out += std::string(" texture=\"") + image->GetTexture() + "\"" + ShaderConstants(*image) + ImageMask(*image);
  if (const auto* html = dynamic_cast<const IUIHtml*>(&element); html && !html->GetCells().empty()) {
    out += " cells=\"";
    for (const IUIHtml::SCell& cell : html->GetCells()) {
      out += (&cell == &html->GetCells().front() ? "" : ";") + cell.name + "=" + cell.value;
    }
    out += "\"";
  }
  if (const auto* view = dynamic_cast<const IUIElementView*>(&element)) out += ViewLook(*view);
  out += KeyedProperties(element);
  out += std::string(" frame=") + LastNamedFrame(element) + Format(" time=%.3f", element.GetAnimationTime()) +
         Place(element);
  const std::string state = element.GetDebugStateText();
  if (!state.empty()) out += " state=\"" + state + "\"";
  out += "\n";
  for (const IUIElement* child : element.GetChildren()) DumpElement(*child, depth + 1, drawn, out);
}

std::string LevelName(const IUIScreen& screen) {
  const IGSObject* level = screen.GetLevel();
  return level ? level->GetName() : "";
}

// Who the screen is: its id, level, order, layer, class and layout.
std::string ScreenHeader(const IUIScreen& screen) {
  return "screen " + std::to_string(screen.GetScreenId()) + " level \"" + LevelName(screen) + "\" order " +
         std::to_string(screen.GetUIOrder()) + " layer " + std::to_string(screen.GetLayer()) + " class " +
         screen.GetRTTI()->GetClassNameA() + " \"" + screen.GetName() + "\" layout \"" + screen.GetLayoutFile() + "\"";
}

void DumpScreen(const IUIScreen& screen, std::string& out) {
  const IUIElementControl* focus = screen.GetFocusElement();
  out += ScreenHeader(screen) + " focus \"" + (focus ? ElementPath(focus) : std::string()) + "\"";
  if (screen.IsFocus()) out += " focused";
  const std::string state = screen.GetDebugStateText();
  if (!state.empty()) out += " state=\"" + state + "\"";
  out += "\n";
  for (const IUIElement* child : screen.GetChildren()) DumpElement(*child, 1, screen.IsVisible(), out);
}

}  // namespace

std::string DumpUI() {
  std::vector<IUIScreen*> screens = ScreensTopmostFirst();
  std::reverse(screens.begin(), screens.end());
  std::string out = "UI: " + std::to_string(screens.size()) + " visible screen(s)\n";
  for (const IUIScreen* screen : screens) DumpScreen(*screen, out);
  // Loaded but hidden: one line each, so a run shows what waits to be shown.
  std::vector<const IUIScreen*> hidden;
  for (const IUIScreen* screen : LiveScreens()) {
    if (!screen->GetParent() && !screen->IsVisible()) hidden.push_back(screen);
  }
  std::stable_sort(hidden.begin(), hidden.end(), [](const IUIScreen* a, const IUIScreen* b) {
    const int levelA = a->GetLevel() ? a->GetLevel()->GetID() : 0;
    const int levelB = b->GetLevel() ? b->GetLevel()->GetID() : 0;
    return std::make_tuple(a->GetUIOrder(), levelA, a->GetScreenId(), a->GetID()) <
           std::make_tuple(b->GetUIOrder(), levelB, b->GetScreenId(), b->GetID());
  });
  for (const IUIScreen* screen : hidden) out += "hidden " + ScreenHeader(*screen) + "\n";
  // What a level's view was told not to draw (or to draw besides) stays
  // visible in a headless run only here.
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    const auto* level = dynamic_cast<const ILevel*>(object);
    if (!level) continue;
    const std::string changed = level->DescribeViewRender();
    if (!changed.empty()) out += std::string("level \"") + level->GetLevelFileName() + "\" view:" + changed + "\n";
  }
  // The global values the HUD's shaders read, once any was written.
  for (const auto& [name, value] : engine::Tools().GetGlobalShaderValues()) {
    out += "shader global \"" + name + "\" " + Format("%.4f", value) + "\n";
  }
  return out;
}

}  // namespace engine::ui
