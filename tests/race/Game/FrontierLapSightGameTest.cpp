// The town's human AIs see the player's quad ride by: with the lap
// recording the quad sets off up Main Street, and each sight's search,
// served by the level's queues in the race's own frames, hands the player
// over while the quad passes the AI and not before or after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_lap_sight_test {
namespace {

class FrontierLapSightGameTest : public frontier_test::FrontierGameFixture {};

// The (x, z) of a dump line's "pos=(x,y,z)"; false for a line without one.
bool GroundPos(const std::string& line, double& x, double& z) {
  float px = 0, py = 0, pz = 0;
  if (!frontier_test::ReadPos(line, px, py, pz)) return false;
  x = px;
  z = pz;
  return true;
}

double GroundDistance(const std::string& a, const std::string& b) {
  double ax = 0.0, az = 0.0, bx = 0.0, bz = 0.0;
  if (!GroundPos(a, ax, az) || !GroundPos(b, bx, bz)) return -1.0;
  return std::hypot(ax - bx, az - bz);
}

// A sight's own range, from its dump line's "range=".
double SightRange(const std::string& line) {
  const size_t at = line.find(" range=");
  return at == std::string::npos ? 0.0 : std::stod(line.substr(at + 7));
}

TEST_F(FrontierLapSightGameTest, EachSightHandsThePlayerOverWhileTheQuadRidesByAndNoneBefore) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier();
  // Per sight: the frames it was seen handing the player over, looked at twice
  // a second, and how far the quad was from the sight's owner each time. The
  // quad's way through the moving street traffic is not the same in every
  // build of the level, so who sees it is judged by where it really rode.
  std::map<std::string, std::set<int>> handing;
  std::map<std::string, double> farthestHanding;
  std::map<std::string, std::string> lastLine;
  std::string storekeeperSight;
  for (int frame = 1; frame <= 2700; ++frame) {
    Frames(1);
    if (frame % 30 != 0) continue;
    const std::map<std::string, std::string> sights = Lines("ObjectsSense");
    const std::map<std::string, std::string> bodies = Lines({"NewAIHuman", "NewAI"});
    const std::string quad = Lines("RaceCarQuad")["PlayerQuad"];
    ASSERT_FALSE(quad.empty()) << "the player's quad is not in the dump";
    for (const auto& [name, line] : sights) {
      handing[name];
      if (name == "Sight_of_Storekeeper" && frame == 1800) storekeeperSight = line;
      if (!Has(line, "handed=1")) continue;
      lastLine[name] = line;
      handing[name].insert(frame);
      const auto owner = bodies.find(name.substr(std::string("Sight_of_").size()));
      ASSERT_NE(owner, bodies.end()) << name << " has no body in the dump";
      farthestHanding[name] = std::max(farthestHanding[name], GroundDistance(quad, owner->second));
    }
  }
  ASSERT_FALSE(handing.empty()) << "no AI of the Frontier carries a sight";
  ASSERT_TRUE(handing.count("Sight_of_Storekeeper"));
  // The lap rides up Main Street past the bank: those who stand there see it;
  // the others' sights look, but only see the quad while it is within their
  // range (the dump's "range=", 7000 for the townspeople), give or take what
  // the quad rides between two looks the level's queue serves.
  std::set<std::string> handers;
  for (const auto& [name, frames] : handing) {
    if (frames.empty()) continue;
    handers.insert(name);
    // The ridge's bandit sits at his gun by the start line: the quad sets
    // off within his sight.
    // The hill gunship's sight reaches over the whole course from the hill:
    // it hands the player over from the start to the end.
    const bool overTheCourse = name == "Sight_of_HillGunship";
    if (name != "Sight_of_RidgeGunner" && !overTheCourse) {
      EXPECT_GT(*frames.begin(), 900) << name << " handed the player over before the quad came near";
    }
    if (!overTheCourse) {
      EXPECT_LT(*frames.rbegin(), 2700) << name << " still hands the player over after the quad has gone";
    }
    EXPECT_GE(farthestHanding[name], 0.0) << name;
    EXPECT_LT(farthestHanding[name], SightRange(lastLine[name]) + 2500.0)
        << name << " handed the player over from beyond its range";
  }
  EXPECT_TRUE(handers.count("Sight_of_Banker")) << "the bank stands on the lap's way up Main Street";
  EXPECT_GE(handers.size(), 2u);
  EXPECT_LT(handers.size(), handing.size()) << "a sight the quad never came near handed it over";
  EXPECT_GE(handing.size(), 7u) << "each townsperson's human brain carries a sight";
  // Half a minute in, the storekeeper's sight reaches three quarters of its range.
  EXPECT_TRUE(Has(storekeeperSight, "reach=5250")) << storekeeperSight;
}

}  // namespace
}  // namespace frontier_lap_sight_test
