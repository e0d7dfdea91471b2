/*
 * Checks what a failed ZX_ASSERT writes to the crash log and how often. A site reports once per
 * run, so the tests that go through the macro each use a helper of their own; sharing one would
 * make the result depend on test order.
 */
#include "foundation/Assert.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/filesystem/crash_log.h"

namespace {

// Each call is one assertion site, so its flag is shared across calls.
constexpr int kLineWithMessage = __LINE__ + 1;
void FailingSiteWithMessage(int value) { ZX_ASSERT(value == 0, "value was %d", value); }
// __LINE__ + 1 means the helper on the very next line, so nothing may be put between the two.
constexpr int kLineWithoutMessage = __LINE__ + 1;
void FailingSiteWithoutMessage(bool ok) { ZX_ASSERT(ok); }
void SiteWithPercent(const char* text) { ZX_ASSERT(text == nullptr, "%s", text); }

std::string ExpectedHead(int line, const char* condition) {
  return std::string("\nAssertion failed !!! =8-O\n") + __FILE__ + "(" + std::to_string(line) +
         ") : \nCondition: " + condition + "\n";
}

TEST(AssertTest, ReportsOncePerSiteWithItsMessage) {
  fs::crashlog::Capture log;
  FailingSiteWithMessage(0);  // holds: nothing reported
  EXPECT_EQ(log.text(), "");

  FailingSiteWithMessage(7);
  EXPECT_EQ(log.text(), ExpectedHead(kLineWithMessage, "value == 0") + "Info: value was 7\n");

  log.clear();
  FailingSiteWithMessage(8);
  EXPECT_EQ(log.text(), "") << "a site reports once per run";
}

TEST(AssertTest, NullFormatWritesOnlyTheOpeningLines) {
  fs::crashlog::Capture log;
  FailingSiteWithoutMessage(false);
  EXPECT_EQ(log.text(), ExpectedHead(kLineWithoutMessage, "ok"));
}

TEST(AssertTest, PercentSignsAreLoggedVerbatim) {
  fs::crashlog::Capture log;
  // The text is an argument to "%s", so its own percent signs must reach the log unexpanded.
  SiteWithPercent("100% %s %n done");
  EXPECT_NE(log.text().find("Info: 100% %s %n done\n"), std::string::npos) << log.text();
}

TEST(AssertTest, OverlongReportIsCutAndTerminated) {
  fs::crashlog::Capture log;
  // These calls bypass the macro, so the test takes the write lock itself.
  std::lock_guard guard(smart_assert::write_access_cs());
  const std::string huge(assertion::kReportBufferSize * 2, 'x');
  assertion::AssertBegin(1, "f.cpp", "c");
  assertion::AssertInfo("%s", huge.c_str());
  // One byte of the buffer goes to the terminator.
  EXPECT_EQ(std::string(assertion::LastReport()).size(), assertion::kReportBufferSize - 1);
  EXPECT_EQ(log.text().size(), assertion::kReportBufferSize);  // "\n" plus the cut report
}

}  // namespace
