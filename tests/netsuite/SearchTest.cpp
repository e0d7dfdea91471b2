// Two dedicated servers of different modes, one with a player, found by the
// engine's search as the game's browser finds them. The search ports are this run's own, and
// only this run's servers, by their names, count all the same.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "tests/netsuite/NetSuite.h"

namespace netsuite {
namespace {

using namespace std::chrono_literals;

// The SERVER lines of a finished search, for the servers named.
std::vector<std::string> FoundOf(const std::vector<std::string>& lines, const std::vector<std::string>& names) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    for (const std::string& name : names) {
      if (line.rfind("SERVER name=\"" + name + "\" ", 0) == 0) found.push_back(line);
    }
  }
  return found;
}

std::vector<std::string> Search(ProcessFolder& folder, const std::vector<std::string>& filter) {
  std::vector<std::string> args = {std::to_string(DiscoveryFirstPort())};
  args.insert(args.end(), filter.begin(), filter.end());
  ChildProcess search(folder.Command(SearchProgram(), args));
  EXPECT_EQ(search.WaitExit(In(20s)), 0) << search.StartError();
  EXPECT_TRUE(search.SawLine(std::regex("^END [0-9]+$")));
  return search.Lines();
}

TEST(SearchTest, FindsBothServersAndAModeFilterOnlyItsOwn) {
  const std::string s1 = RunName("S1");
  const std::string s2 = RunName("S2");
  DedicatedServer first("S1", {s1, ""}, "simple");
  DedicatedServer second("S2", {s2, ""}, "stunt");
  ASSERT_NE(first.Port(), 0) << first.Transcript();
  ASSERT_NE(second.Port(), 0) << second.Transcript();
  ProcessFolder browser("browser");
  // A player on the first: the answers count the players of now.
  ProcessFolder riderFolder("rider");
  ChildProcess rider(GameCommand(riderFolder, {"-realtime", "-seconds", "30", "-join", first.Address()}));
  ASSERT_TRUE(first.Process().WaitForLine(std::regex("^joined: owner [0-9]+$"), In(20s))) << first.Transcript();

  const std::string map = "map=Data/Maps/Quarry/Quarry.exp";
  const std::string expectFirst = "SERVER name=\"" + s1 + "\" port=" + std::to_string(first.Port()) +
                                  " version=10001 players=1 slots=8 mode=0 " + map;
  const std::string expectSecond = "SERVER name=\"" + s2 + "\" port=" + std::to_string(second.Port()) +
                                   " version=10001 players=0 slots=8 mode=1 " + map;
  std::vector<std::string> all = FoundOf(Search(browser, {}), {s1, s2});
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{expectFirst, expectSecond}));
  // One value of the mode filter: each server answers only its own.
  EXPECT_EQ(FoundOf(Search(browser, {"0"}), {s1, s2}), std::vector<std::string>{expectFirst});
  EXPECT_EQ(FoundOf(Search(browser, {"1"}), {s1, s2}), std::vector<std::string>{expectSecond});
  EXPECT_TRUE(FoundOf(Search(browser, {"3"}), {s1, s2}).empty());
}

}  // namespace
}  // namespace netsuite
