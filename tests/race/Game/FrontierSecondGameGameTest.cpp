// A second game in the same process plays the lap as the first did. Object
// ids grow with every level a process loads, so anything that seeds its own
// chances from its id (a cow's idles, a lamp's flicker, a gun's aim) plays
// another run in the second game, and in every game reached through the
// menus rather than straight from the command line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_second_game_test {
namespace {

class FrontierSecondGameGameTest : public frontier_test::FrontierGameFixture {
 protected:
  // The whole level's dump every second of the lap's first 20 s, without
  // the ids, which are the process's and not the game's.
  std::vector<std::string> PlayLap() {
    levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
    BootFrontier();
    static const std::regex ids(R"( id=[0-9]+|follower of [0-9]+|listener=[0-9]+)");
    std::vector<std::string> dumps;
    for (int frame = 1; frame <= 1200; ++frame) {
      Frames(1);
      if (frame % 60 != 0) continue;
      const std::string all = engine::world::DumpObjects(*engine::world::RunningLevel(), {});
      dumps.push_back(std::regex_replace(all, ids, ""));
    }
    return dumps;
  }
};

TEST_F(FrontierSecondGameGameTest, TheLapPlaysAlikeInASecondGameOfTheProcess) {
  const std::vector<std::string> first = PlayLap();
  TearDown();
  SetUp();
  const std::vector<std::string> second = PlayLap();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    if (first[i] == second[i]) continue;
    // Name the first line that went another way.
    std::istringstream a(first[i]), b(second[i]);
    std::string lineA, lineB;
    while (std::getline(a, lineA) && std::getline(b, lineB) && lineA == lineB) {
    }
    FAIL() << "second " << (i + 1) << " of the lap differs:\n first:  " << lineA << "\n second: " << lineB;
  }
}

}  // namespace
}  // namespace frontier_second_game_test
