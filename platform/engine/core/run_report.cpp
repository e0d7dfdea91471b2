/*
 * Gathers timed effects and single notes into one static record and formats them as text, effects
 * first. Reading leaves the record as it is, so totals keep growing until a reset.
 */
#include "platform/engine/core/run_report.h"

#include <cstdio>
#include <vector>

namespace engine::run_report {
namespace {

struct Span {
  std::string what;
  int starts = 0;
  double seconds = 0.0;
};

struct Report {
  std::vector<Span> spans;  // in the order first seen
  std::vector<std::string> notes;
  size_t notesLeftOut = 0;
};

// A recording that presses one key all race long must not bury the results.
constexpr size_t kMaxNotes = 32;

Report& State() {
  static Report report;
  return report;
}

}  // namespace

void AddSpan(std::string_view what, bool started, double seconds) {
  std::vector<Span>& spans = State().spans;
  Span* span = nullptr;
  for (Span& known : spans) {
    if (known.what == what) span = &known;
  }
  if (!span) span = &spans.emplace_back(Span{std::string(what)});
  if (started) ++span->starts;
  // Zero, negative and NaN times all fail this test and leave the sum alone.
  if (seconds > 0.0) span->seconds += seconds;
}

void Note(std::string line) {
  Report& report = State();
  if (report.notes.size() < kMaxNotes) {
    report.notes.push_back(std::move(line));
  } else {
    ++report.notesLeftOut;
  }
}

std::string Lines() {
  const Report& report = State();
  std::string text;
  for (const Span& span : report.spans) {
    // Time added without any start stays out of the text.
    if (span.starts == 0) continue;
    char figures[64];
    std::snprintf(figures, sizeof(figures), " %d time%s (%.1f s)\n", span.starts, span.starts == 1 ? "" : "s",
                  span.seconds);
    // The name bypasses the fixed buffer, so a long one is not cut.
    text += span.what + figures;
  }
  for (const std::string& note : report.notes) text += note + "\n";
  // After 40 notes, 32 are listed and this says 8 more.
  if (report.notesLeftOut > 0) text += "(" + std::to_string(report.notesLeftOut) + " more of these)\n";
  return text;
}

void Reset() { State() = Report{}; }

}  // namespace engine::run_report
