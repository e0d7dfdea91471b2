/*
 * Builds a one-line text of how the level's view rendering differs from its defaults, from the
 * render switches and the post-process mode. The text is empty when nothing differs.
 */
#include <string>

#include "platform/engine/level/level.h"

std::string ILevel::DescribeViewRender() const {
  // A default-constructed set is the yardstick, so the defaults live in the struct alone.
  const SViewRenderSwitches fresh;
  struct Switch {
    const char* name;
    bool SViewRenderSwitches::*field;
  };
  // Pairs each printed name with a pointer to its member; a switch without a row here is not
  // reported.
  static constexpr Switch kSwitches[] = {
      {"trees", &SViewRenderSwitches::trees},         {"grass", &SViewRenderSwitches::grass},
      {"water", &SViewRenderSwitches::water},         {"sky", &SViewRenderSwitches::sky},
      {"fx", &SViewRenderSwitches::fx},               {"ode", &SViewRenderSwitches::odeDebug},
      {"terrain", &SViewRenderSwitches::terrain},     {"tiny-objects", &SViewRenderSwitches::tinyObjects},
      {"objects", &SViewRenderSwitches::objects},     {"simple-objects", &SViewRenderSwitches::simpleObjects},
  };
  std::string changed;
  for (const Switch& entry : kSwitches) {
    if (viewRender_.*entry.field == fresh.*entry.field) continue;
    // Each entry brings its own leading space, as in " grass=off".
    changed += std::string(" ") + entry.name + (viewRender_.*entry.field ? "=on" : "=off");
  }
  if (postProcessMode_ != kPostProcessNormal) changed += " postprocess=" + std::to_string(postProcessMode_);
  return changed;
}
