/*
 * Checks the guards for texts from outside the code: a disk space message used as a printf format,
 * and a folder name that must stay below its parent. The format is first judged by its
 * conversions, and formatting falls back to a built-in sentence when it is refused.
 */
#include "platform/os/text_guards.h"

#include <gtest/gtest.h>

namespace os {
namespace {

TEST(FreeDiskSpaceWarningTest, OnlyOneStringThenOneNumberIsAccepted) {
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {
      {"Drive %s needs %d MB", true},
      {"100%% sure: %s, %d", true},
      {"", false},
      {"Drive %s", false},
      {"%d MB on %s", false},       // wrong order would read a number as a text
      {"%s %s %d", false},
      {"%s %d %d", false},
      {"%s %d %n", false},
      {"%s %5d", false},
      {"%s %d %", false},
      {"%s %ld", false},
      {"%x%s%d", false},
  };
  // "%%" takes no argument and may stand anywhere, but widths, length modifiers, a third
  // conversion or a lone "%" at the end are refused.
  for (const auto& c : cases) {
    EXPECT_EQ(IsFreeDiskSpaceFormat(c.text), c.accepted) << c.text;
  }
}

TEST(FreeDiskSpaceWarningTest, FormatsTheGoodTextAndFallsBackForAnyOther) {
  EXPECT_EQ(FormatFreeDiskSpaceWarning("%s: free %d MB (100%%)", "/games/out", 50),
            "/games/out: free 50 MB (100%)");
  const std::string fallback =
      "You have insufficient disk space on drive /games/out\nPlease free up 50 MB of disk space and run this "
      "game again.";
  EXPECT_EQ(FormatFreeDiskSpaceWarning("", "/games/out", 50), fallback);
  EXPECT_EQ(FormatFreeDiskSpaceWarning("%s%s%s%s%n", "/games/out", 50), fallback);
  // A directory holding conversions is data, not format.
  EXPECT_EQ(FormatFreeDiskSpaceWarning("%s %d", "/%s%n", 1), "/%s%n 1");
  // The 3000 letters are cut to 1023 characters, so an overlong directory shortens the message
  // instead of overflowing.
  EXPECT_EQ(FormatFreeDiskSpaceWarning("%s %d", std::string(3000, 'a'), 1).size(), 1023u);
}

TEST(ContainedFolderNameTest, RefusesAbsoluteAndParentComponents) {
  const struct {
    const char* name;
    bool accepted;
  } cases[] = {
      {"Zephyrix", true},           {"My Games\\Zephyrix", true}, {"saves/..hidden", true},
      {"a..b", true},               {"", false},                  {"..", false},
      {"../Zephyrix", false},       {"Zephyrix\\..\\..\\x", false}, {"a/../b", false},
      {"x/..", false},              {"/etc", false},              {"\\\\server\\share", false},
      {"C:\\Windows", false},       {"c:relative", false},
  };
  // Both slash kinds separate components, and only a component that is exactly ".." is refused:
  // "a..b" passes, "x/.." does not. "c:relative" fails although it has no slash after the drive.
  for (const auto& c : cases) {
    EXPECT_EQ(IsContainedFolderName(c.name), c.accepted) << c.name;
  }
}

}  // namespace
}  // namespace os
