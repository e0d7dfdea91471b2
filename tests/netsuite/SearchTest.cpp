// Three dedicated servers of different modes, one with a player, found by the
// engine's search as the game's browser finds them. The search ports are this run's own, and
// only this run's servers, by their names, count all the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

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

TEST(SearchTest, FindsEveryServerAndAModeOrTrackFilterOnlyItsOwn) {
  const std::string s1 = RunName("S1");
  const std::string s2 = RunName("S2");
  const std::string s3 = RunName("S3");
  DedicatedServer first("S1", {s1, ""}, "simple");
  DedicatedServer second("S2", {s2, ""}, "stunt");
  DedicatedServer third("S3", {s3, ""}, "freerace");
  ASSERT_NE(first.Port(), 0) << first.Transcript();
  ASSERT_NE(second.Port(), 0) << second.Transcript();
  ASSERT_NE(third.Port(), 0) << third.Transcript();
  ProcessFolder browser("browser");
  // A player on the first: the answers count the players of now.
  ProcessFolder riderFolder("rider");
  ChildProcess rider(GameCommand(riderFolder, {"-realtime", "-seconds", "30", "-join", first.Address()}));
  ASSERT_TRUE(first.Process().WaitForLine(std::regex("^joined: owner [0-9]+$"), In(20s))) << first.Transcript();

  // A level named on the command line plays its first race: race number 0.
  const std::string map = "track=0 map=Data/Maps/Quarry/Quarry.exp";
  const auto expect = [&map](const std::string& name, DedicatedServer& server, int players, int mode) {
    return "SERVER name=\"" + name + "\" port=" + std::to_string(server.Port()) + " version=10001 players=" +
           std::to_string(players) + " slots=8 mode=" + std::to_string(mode) + " " + map;
  };
  const std::string expectFirst = expect(s1, first, 1, 0);
  const std::string expectSecond = expect(s2, second, 0, 1);
  const std::string expectThird = expect(s3, third, 0, 3);
  const std::vector<std::string> names = {s1, s2, s3};
  std::vector<std::string> all = FoundOf(Search(browser, {}), names);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{expectFirst, expectSecond, expectThird}));
  // One value of the mode filter: each server answers only its own type. The
  // free race is type 3 (its session kind code, 2, names no server here).
  EXPECT_EQ(FoundOf(Search(browser, {"0"}), names), std::vector<std::string>{expectFirst});
  EXPECT_EQ(FoundOf(Search(browser, {"1"}), names), std::vector<std::string>{expectSecond});
  EXPECT_EQ(FoundOf(Search(browser, {"3"}), names), std::vector<std::string>{expectThird});
  EXPECT_TRUE(FoundOf(Search(browser, {"2"}), names).empty());
  EXPECT_TRUE(FoundOf(Search(browser, {"4"}), names).empty());
  // The track filter names the race number; with a type both must hold.
  EXPECT_EQ(FoundOf(Search(browser, {"3", "0"}), names), std::vector<std::string>{expectThird});
  EXPECT_TRUE(FoundOf(Search(browser, {"-1", "1"}), names).empty());
}

}  // namespace
}  // namespace netsuite
