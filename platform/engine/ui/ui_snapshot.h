#pragma once
// A text picture of the visible UI, for tests and the -dump-ui switches:
// the visible screens bottom first (by their level's UI order, layer and
// showing order), each with its level, class, layout and focus, then one
// line per element below it with its screen position, size and opacity;
// last one line for each loaded screen that is hidden. The same state
// always gives the same bytes.

#include <string>

#pragma GCC visibility push(default)

namespace engine::ui {
std::string DumpUI();
}  // namespace engine::ui

#pragma GCC visibility pop
