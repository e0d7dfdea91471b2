#pragma once
// A text picture of the visible UI, for tests and the -dump-ui switch:
// the visible screens by level, layer and showing order, then one line per
// element below each. The same state always gives the same bytes.

#include <string>

#pragma GCC visibility push(default)

namespace engine::ui {
std::string DumpUI();
}  // namespace engine::ui

#pragma GCC visibility pop
