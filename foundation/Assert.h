#pragma once
// Assertion reports: a failed check writes one report to the crash log, once
// per site, and the game goes on. Reports are built in one shared buffer under
// the file-system library's assertion lock.

#include <atomic>
#include <cstddef>

namespace assertion {

inline constexpr size_t kReportBufferSize = 16000;

// Both must be called with smart_assert::write_access_cs() held.
void AssertBegin(int line, const char* file, const char* condition);
void AssertInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The whole sequence of one assertion site; `reported` is the site's flag.
void ReportFailure(std::atomic<bool>& reported, int line, const char* file, const char* condition,
                   const char* format = nullptr, ...) __attribute__((format(printf, 5, 6)));

// The text of the most recent report (for tests).
const char* LastReport();

}  // namespace assertion

// A macro because a site needs its own flag, its file, its line and the
// condition's text. The optional arguments are a printf format and its values.
#define ZX_ASSERT(condition, ...)                                                               \
  do {                                                                                          \
    if (!(condition)) {                                                                         \
      static std::atomic<bool> zx_assert_reported{false};                                       \
      ::assertion::ReportFailure(zx_assert_reported, __LINE__, __FILE__,                        \
                                 #condition __VA_OPT__(, ) __VA_ARGS__);                        \
    }                                                                                           \
  } while (0)
