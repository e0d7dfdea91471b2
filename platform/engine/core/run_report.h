#pragma once
// What the player's keys did in a run, for its closing report: headless
// there is no screen to see the boost burn or the view turn, so the game
// tells the engine, and the report says it in a line each.

#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace engine::run_report {

// An effect that lasts (the boost): a frame of it adds `seconds`, and one
// that `started` it counts once more. The report sums them up: "boost spent
// 3 times (4.2 s)".
void AddSpan(std::string_view what, bool started, double seconds);
// A line of its own, in the order they came ("view changed to ...").
void Note(std::string line);
// The report's lines, each with its line feed; empty when nothing happened.
std::string Lines();
void Reset();

}  // namespace engine::run_report

#pragma GCC visibility pop
