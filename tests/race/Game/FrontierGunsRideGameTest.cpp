// Both of the town's mounted guns on the player's recorded ride through the
// ford, read from the world dump as a run prints it: the hill gun swings
// onto the ford and its rounds fly while the field passes; later the
// corral's gun picks the nearer straw dummy, shoots it down, turns onto the
// other and shoots that down too. (That two programs print the same lines
// is the launcher's ride test.)
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Aiming/AdvancedAimingController.h"
#include "games/RoriRUR/Game/Weapons/Aiming/AutonomicAimingController.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "games/RoriRUR/Game/Weapons/TargetObjects.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_guns_ride_test {
namespace {

using frontier_test::FrontierGameFixture;

// What the dump showed of the guns, their rounds and the dummies: the lines
// a second apart, and the frames at which the corral gun's choices changed.
struct SGunsRideLog {
  std::vector<std::string> lines;
  bool hillFired = false, roundsFlew = false;
  int nearChosenAt = -1, nearDownAt = -1, farChosenAt = -1, farDownAt = -1;
};

class FrontierGunsRideGameTest : public FrontierGameFixture {
 protected:
  static constexpr int kSeconds = 110;

  SGunsRideLog RideThroughTheFord() {
    levelSwitch = "-input=Data/Recordings/frontier_objectives.rec -play -level";
    BootFrontier();
    SGunsRideLog log;
    for (int frame = 1; frame <= kSeconds * 60; ++frame) {
      Frames(1);
      // The rounds live a fraction of a second: look for them every frame.
      for (const auto& [name, line] : Lines("Missile")) log.roundsFlew = log.roundsFlew || Has(line, "flying");
      if (frame % 6 != 0) continue;
      const std::map<std::string, std::string> guns = Lines("AimingController");
      const std::map<std::string, std::string> dummies = Lines({"FakeTarget", "DamageReceiver"});
      if (frame % 60 == 0) {
        for (const auto* group : {&guns, &dummies}) {
          for (const auto& [name, line] : *group) log.lines.push_back(std::to_string(frame) + " " + line);
        }
      }
      const auto line = [](const std::map<std::string, std::string>& lines, const char* name) {
        const auto found = lines.find(name);
        return found == lines.end() ? std::string() : found->second;
      };
      const std::string hill = line(guns, "HillGunner"), corral = line(guns, "CorralGunner");
      log.hillFired = log.hillFired || (Has(hill, "shooting=1") && !Has(hill, "shots=0"));
      const auto first = [frame](int& at, bool now) {
        if (now && at < 0) at = frame;
      };
      first(log.nearChosenAt, Has(corral, "target=CorralDummyNear"));
      first(log.farChosenAt, Has(corral, "target=CorralDummyFar"));
      // Down: its straw man shot through and the dummy switched off.
      first(log.nearDownAt, Has(line(dummies, "CorralStrawNear"), "alive=no") &&
                                Has(line(dummies, "CorralDummyNear"), "disabled"));
      first(log.farDownAt,
            Has(line(dummies, "CorralStrawFar"), "alive=no") && Has(line(dummies, "CorralDummyFar"), "disabled"));
    }
    return log;
  }
};

TEST_F(FrontierGunsRideGameTest, TheRecordedFordRideShowsBothGunsAtWork) {
  const SGunsRideLog first = RideThroughTheFord();
  EXPECT_TRUE(first.hillFired) << "the hill gun opens fire on the ford";
  EXPECT_TRUE(first.roundsFlew) << "its rounds show in the Missile lines";

  // The corral's gun: the nearer dummy first, down, then the farther one,
  // down as well; it is never chosen again once down.
  ASSERT_GT(first.nearChosenAt, 0);
  ASSERT_GT(first.nearDownAt, first.nearChosenAt);
  ASSERT_GE(first.farChosenAt, first.nearDownAt) << "the gun moves on only once the first is down";
  ASSERT_GT(first.farDownAt, first.farChosenAt);
  for (const std::string& line : first.lines) {
    if (std::stoi(line) > first.nearDownAt + 60 && Has(line, "CorralGunner")) {
      EXPECT_FALSE(Has(line, "target=CorralDummyNear")) << line;
    }
  }
  auto* gunner = Find<AutonomicAimingController>("CorralGunner");
  ASSERT_NE(gunner, nullptr);
  EXPECT_EQ(gunner->GetChosenTarget(), nullptr) << "nothing is left standing to shoot at";
}

}  // namespace
}  // namespace frontier_guns_ride_test
