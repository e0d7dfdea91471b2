/*
 * Builds the text of a failed assertion in one shared buffer and writes it to the crash log as a
 * warning. AssertBegin starts the report, and AssertInfo or ReportFailure adds the optional
 * message and sends it. The buffer and cursor are shared by all threads, so the lock must be held
 * from the beginning of a report to its end; ReportFailure takes it itself, while callers of the
 * other two must hold it.
 */
#include "foundation/Assert.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/filesystem/crash_log.h"

namespace assertion {
namespace {

// Touched only under smart_assert::write_access_cs().
char g_report[kReportBufferSize];
size_t g_cursor = 0;

// Appends to the report, cutting it at the buffer's end (the text stays terminated).
void AppendV(const char* format, va_list args) {
  if (g_cursor >= kReportBufferSize - 1) return;
  const int written = std::vsnprintf(g_report + g_cursor, kReportBufferSize - g_cursor, format, args);
  if (written < 0) return;
  // vsnprintf returns the length the full text would have had, so after a cut the cursor can pass
  // the end and is pulled back to the terminator.
  g_cursor += static_cast<size_t>(written);
  if (g_cursor > kReportBufferSize - 1) g_cursor = kReportBufferSize - 1;
}

void Append(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Append(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendV(format, args);
  va_end(args);
}

void FinishReport(const char* format, va_list args) {
  if (format != nullptr) {
    Append("Info: ");
    AppendV(format, args);
    Append("\n");
  }
  CrashLogWarning("\n");
  CrashLogWarning("%s", g_report);
}

}  // namespace

void AssertBegin(int line, const char* file, const char* condition) {
  g_cursor = 0;
  g_report[0] = '\0';
  Append("Assertion failed !!! =8-O\n");
  Append("%s(%i) : \n", file != nullptr ? file : "", line);
  Append("Condition: %s\n", condition != nullptr ? condition : "");
}

void AssertInfo(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FinishReport(format, args);
  va_end(args);
}

void ReportFailure(std::atomic<bool>& reported, int line, const char* file, const char* condition,
                   const char* format, ...) {
  // Each flag lets its failure through once; later calls return before taking the lock.
  if (reported.load(std::memory_order_relaxed)) return;
  std::lock_guard guard(smart_assert::write_access_cs());
  AssertBegin(line, file, condition);
  va_list args;
  va_start(args, format);
  FinishReport(format, args);
  va_end(args);
  reported.store(true, std::memory_order_relaxed);
}

// Points into the shared buffer, so the next report replaces the text.
const char* LastReport() { return g_report; }

}  // namespace assertion
