// The town's human AIs see the player's quad ride by: with the lap
// recording the quad sets off up Main Street, and each sight's search,
// served by the level's queues in the race's own frames, hands the player
// over while the quad passes the AI and not before or after.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_lap_sight_test {
namespace {

class FrontierLapSightGameTest : public frontier_test::FrontierGameFixture {};

TEST_F(FrontierLapSightGameTest, EachSightHandsThePlayerOverWhileTheQuadRidesByAndNoneBefore) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier();
  // Per sight: the frames it was seen handing the player over, looked at twice a second.
  std::map<std::string, std::set<int>> handing;
  std::map<std::string, std::string> at1800;
  for (int frame = 1; frame <= 2700; ++frame) {
    Frames(1);
    if (frame % 30 != 0) continue;
    const std::map<std::string, std::string> sights = Lines("ObjectsSense");
    if (frame == 1800) at1800 = sights;
    for (const auto& [name, line] : sights) {
      handing[name];
      if (Has(line, "handed=1")) handing[name].insert(frame);
    }
  }
  ASSERT_FALSE(handing.empty()) << "no AI of the Frontier carries a sight";
  ASSERT_TRUE(handing.count("Sight_of_Storekeeper"));
  // The lap rides up Main Street past the bank and the store: those who stand
  // there see it, and so does the coach's driver on his way up the street;
  // the others' sights look, but the quad never comes by them.
  std::set<std::string> handers;
  for (const auto& [name, frames] : handing) {
    if (frames.empty()) continue;
    handers.insert(name);
    EXPECT_GT(*frames.begin(), 900) << name << " handed the player over before the quad came near";
    EXPECT_LT(*frames.rbegin(), 2700) << name << " still hands the player over after the quad has gone";
  }
  EXPECT_EQ(handers, (std::set<std::string>{"Sight_of_Banker", "Sight_of_CoachDriver", "Sight_of_Courier",
                                            "Sight_of_Storekeeper"}));
  EXPECT_GE(handing.size(), 7u) << "each townsperson's human brain carries a sight";
  // Half a minute in the quad passes the store.
  EXPECT_TRUE(Has(at1800["Sight_of_Storekeeper"], "handed=1")) << at1800["Sight_of_Storekeeper"];
  EXPECT_TRUE(Has(at1800["Sight_of_Storekeeper"], "reach=5250")) << at1800["Sight_of_Storekeeper"];
}

}  // namespace
}  // namespace frontier_lap_sight_test
