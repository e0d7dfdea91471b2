#include "launcher/CommandLine.h"

#include <string>

#include <gtest/gtest.h>

namespace launcher {
namespace {

TEST(SplitCommandLine, ModulePathFirstThenTokensCutAtBlanksAndTabs) {
  CommandLineTable table;
  SplitCommandLine("/opt/zx/Zephyrix", "  -ami\t\tini=my game.ini  ", &table);
  ASSERT_EQ(table.argc(), 4);
  EXPECT_EQ(table.Arg(0), "/opt/zx/Zephyrix");
  EXPECT_EQ(table.Arg(1), "-ami");
  EXPECT_EQ(table.Arg(2), "ini=my");  // no quoting: a blank splits a path
  EXPECT_EQ(table.Arg(3), "game.ini");
  EXPECT_EQ(table.Arg(4), "");
  EXPECT_EQ(table.Arg(-1), "");
}

TEST(SplitCommandLine, SeventyTokensKeepTheFirstSixtyThree) {
  std::string line;
  for (int i = 0; i < 70; ++i) line += "t" + std::to_string(i) + " ";
  CommandLineTable table;
  SplitCommandLine("/z", line, &table);
  ASSERT_EQ(table.argc(), 64);
  EXPECT_EQ(table.Arg(1), "t0");
  EXPECT_EQ(table.Arg(63), "t62");
}

TEST(SplitCommandLine, BufferNeverOverflowsAndDropsEverythingBehindALongToken) {
  // 300-byte module path: cut to 255 bytes.
  const std::string module(300, 'm');
  const std::string big(600, 'b');
  CommandLineTable table;
  // 256 (path) + 2 + 601 = 859; the second big token no longer fits, and the
  // short one behind it is dropped with it.
  SplitCommandLine(module, "a " + big + " " + big + " z", &table);
  EXPECT_EQ(table.Arg(0).size(), kModulePathCapacity - 1);
  ASSERT_EQ(table.argc(), 3);
  EXPECT_EQ(table.Arg(2), big);
  EXPECT_LE(table.BufferUsed(), kArgumentBufferSize);

  // A token that fills the buffer exactly, terminating zero included.
  const std::string exact(kArgumentBufferSize - 2 - 1, 'x');
  SplitCommandLine("/", exact, &table);
  ASSERT_EQ(table.argc(), 2);
  EXPECT_EQ(table.BufferUsed(), kArgumentBufferSize);
  SplitCommandLine("/", exact + "y", &table);
  EXPECT_EQ(table.argc(), 1);
}

TEST(SplitCommandLine, ModulePathIsNotCutInsideACharacter) {
  // 254 ASCII bytes then a two-byte character that would straddle the cut.
  const std::string module = std::string(254, 'p') + "\xC3\xA9";
  CommandLineTable table;
  SplitCommandLine(module, "", &table);
  EXPECT_EQ(table.Arg(0), std::string(254, 'p'));
}

TEST(IniPathFromTable, LastIniTokenWinsElseTheDefault) {
  CommandLineTable table;
  SplitCommandLine("/z", "ini=first.ini -x ini=second.ini", &table);
  EXPECT_EQ(IniPathFromTable(table, "game.ini"), "second.ini");
  SplitCommandLine("/z", "-x xini=no.ini", &table);
  EXPECT_EQ(IniPathFromTable(table, "game.ini"), "game.ini");
}

TEST(HasCommandLineToken, MatchesWholeTokensOnly) {
  EXPECT_TRUE(HasCommandLineToken("-a -deleteSaves -b", "-deleteSaves"));
  EXPECT_TRUE(HasCommandLineToken("\t-deleteSaves", "-deleteSaves"));
  EXPECT_FALSE(HasCommandLineToken("ini=/x/-deleteSaves/game.ini", "-deleteSaves"));
  EXPECT_FALSE(HasCommandLineToken("-deleteSavesNow", "-deleteSaves"));
  EXPECT_FALSE(HasCommandLineToken("-deletesaves", "-deleteSaves"));
  EXPECT_FALSE(HasCommandLineToken("", "-deleteSaves"));
}

}  // namespace
}  // namespace launcher
