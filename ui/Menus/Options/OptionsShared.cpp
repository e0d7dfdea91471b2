/*
 * Turns gamma into slider steps and back, scales option labels for narrow screens and loads the
 * list of display devices from a script. Both gamma conversions ask the engine for its range on
 * each call, so a step has no fixed gamma value. The device loader fills three things in one pass,
 * the control's options, the entries and the names, and keeps them in the same order so that an
 * option's value can index either list.
 */
#include "ui/Menus/Options/OptionsShared.h"

#include <algorithm>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/media/display_mode.h"
#include "platform/engine/services/tools.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace {

// Without the engine tools the range stays 0 to 1, so both conversions still work.
void GammaRange(float& minimum, float& maximum) {
  minimum = 0.0f;
  maximum = 1.0f;
  if (g_pTools) g_pTools->GetGammaRange(minimum, maximum);
}

// Checks the parameter's kind before anyone reads it as a number; a missing parameter counts as no
// integer.
bool IsIntParameter(const ScriptRef& keyword, int n) {
  const CWVPARSE_PARAM* parameter = keyword.Get() ? keyword.Get()->Param(n) : nullptr;
  return parameter && parameter->kind == CWVPARSE_KIND_INT;
}

}  // namespace

float GammaFromStep(int step) {
  float minimum, maximum;
  GammaRange(minimum, maximum);
  step = std::clamp(step, 0, kGammaSteps);
  return minimum + (maximum - minimum) * 0.1f * static_cast<float>(step);
}

int StepFromGamma(float gamma) {
  float minimum, maximum;
  GammaRange(minimum, maximum);
  // An empty or reversed range would divide by zero below and break the clamp.
  if (maximum <= minimum) return 0;
  gamma = std::clamp(gamma, minimum, maximum);
  // Adding 0.5 before the cut rounds to the nearest step, which works because the clamp leaves
  // nothing negative. In a range of 0 to 1, gamma 0.37 gives 3.7 + 0.5 = 4.2, so step 4.
  return static_cast<int>((gamma - minimum) / ((maximum - minimum) * 0.1f) + 0.5f);
}

float OptionLabelScale() {
  const int width = engine::display::ModeWidth(engine::display::GetDisplayMode());
  return width > 0 ? std::max(1.0f, (1280.0f / static_cast<float>(width) + 1.0f) * 0.5f) : 1.0f;
}

void FillDisplayDevices(uint8_t& defaultDevice, UIOptionTextSelect* control, std::vector<DisplayModeEntry>& entries,
                        std::vector<std::string>& names) {
  entries.clear();
  names.clear();
  if (control) control->ClearOptions();
  ScriptRef script = LoadScript(kDisplayDeviceTypesFile);
  // This path leaves defaultDevice as the caller set it.
  if (!script) {
    if (control) control->AddOptionByKey(kDefaultDisplayDeviceKey, new UIDataInt(0));
    DisplayModeEntry entry;
    entry.values[1] = entry.values[2] = entry.values[3] = 1.0f;
    entry.name = kDefaultDisplayDeviceKey;
    entries.push_back(entry);
    names.emplace_back(kDefaultDisplayDeviceKey);
    return;
  }
  int devices = 0;
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("Device")) {
      const qrv::string key = keyword.GetString(0);
      const std::string name = key.c_str() ? key.c_str() : "";
      // The value is the count before the increment, so the first device gets 0, its index in both
      // lists.
      if (control) control->AddOptionByKey(name.c_str(), new UIDataInt(devices));
      ++devices;
      DisplayModeEntry entry;
      for (int i = 0; i < 4; ++i) entry.values[i] = keyword.GetFloat(i + 1);
      const qrv::string text = keyword.GetString(5);
      entry.name = text.c_str() ? text.c_str() : "";
      entry.gammaOffset = keyword.GetFloat(6);
      entries.push_back(entry);
      names.push_back(name);
    } else if (keyword.IsKeyword("DefaultPCDevice")) {
      const int value = IsIntParameter(keyword, 0) ? keyword.GetInt(0) : 0;
      // Kept in a byte: a number that does not fit names no device.
      defaultDevice = value >= 0 && value <= 255 ? static_cast<uint8_t>(value) : 0;
    }
  }
  script.Release();
}
