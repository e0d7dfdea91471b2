// The AI riders draw their chances from the race's own stream, and the
// physics solves each island on its own: a Frontier with one more light
// flickering on the shared stream every frame, or with one more loose body
// tumbling far from the track, rides the very race the bundled one rides.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_riders_chances_test {
namespace {

// A racer's place and where its quad stands, bit for bit.
struct RacerAt {
  std::wstring name;
  int place = 0;
  float x = 0, y = 0, z = 0;
  bool operator==(const RacerAt& o) const {
    return name == o.name && place == o.place && std::memcmp(&x, &o.x, sizeof(float) * 3) == 0;
  }
};

std::ostream& operator<<(std::ostream& out, const RacerAt& r) {
  return out << std::string(r.name.begin(), r.name.end()) << " #" << r.place << " (" << r.x << "," << r.y << ","
             << r.z << ")";
}

class FrontierRidersOwnChancesGameTest : public frontier_test::FrontierGameFixture {
 protected:
  // The bundled level, with `extra` appended to its file when given.
  void Boot(const char* extra) {
    CopyBundledData();
    if (extra) {
      std::ofstream level(dir_ / "data" / "Data" / "Maps" / "Frontier" / "Frontier.exp", std::ios::app);
      ASSERT_TRUE(level);
      level << extra;
      ASSERT_TRUE(level.good());
    }
    BootFrontier();
  }
  static std::vector<RacerAt> Racers() {
    std::vector<RacerAt> racers;
    GameModeKelvo* mode = CurrentRaceMode();
    if (!mode) return racers;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      IControlObject* body = racer->GetRacerBody();
      const vec3 at = body ? body->GetWorldPosition() : vec3();
      racers.push_back({racer->GetRacerName(), racer->GetPlace(), at.x, at.y, at.z});
    }
    return racers;
  }
  // The racers every five seconds over the first 45 s: through the grid's
  // start, the first bends, Main Street and the ford.
  std::vector<std::vector<RacerAt>> Ride() {
    std::vector<std::vector<RacerAt>> ride;
    for (int i = 0; i < 9; ++i) {
      Frames(300);
      ride.push_back(Racers());
    }
    return ride;
  }
};

// Another lantern by the stable, whose flicker draws from the shared stream
// every frame.
constexpr const char* kAnotherLantern = R"(
object("FireLightObject", "SpareLantern") {
  position([22830.0, 240, 24450.0])
  float("m_MaxDistance", 600)
  parent("Lights")
}
)";

TEST_F(FrontierRidersOwnChancesGameTest, ALanternFlickeringOnTheSharedStreamLeavesTheRidersRaceAsItWas) {
  Boot(nullptr);
  const std::vector<std::vector<RacerAt>> bundled = Ride();
  ASSERT_FALSE(bundled.empty());
  ASSERT_GE(bundled.back().size(), 7u) << "six AI riders and the player";
  const uint64_t sharedBundled = rnd::GetState();
  TearDown();
  SetUp();

  Boot(kAnotherLantern);
  ASSERT_NE(frontier_test::FrontierGameFixture::Find<IGSObject>("SpareLantern"), nullptr);
  const std::vector<std::vector<RacerAt>> more = Ride();
  EXPECT_NE(rnd::GetState(), sharedBundled) << "the lantern drew from the shared stream";
  ASSERT_EQ(more.size(), bundled.size());
  for (size_t i = 0; i < bundled.size(); ++i) {
    SCOPED_TRACE("after " + std::to_string(5 * (i + 1)) + " s");
    EXPECT_EQ(more[i], bundled[i]);
  }
  // The riders moved at all: the comparison is of a race, not of a grid.
  const RacerAt& first = bundled.front().front();
  const RacerAt& last = bundled.back().front();
  EXPECT_GT(std::abs(first.x - last.x) + std::abs(first.z - last.z), 5000.0f);
}

// A crate standing asleep inside the loop, clear of the corral's props,
// that a squib of its own wakes two seconds into the race: its body is made
// then, the newest in the physics, and tumbles in its own island while the
// riders race.
constexpr const char* kLooseCrate = R"(
object("ActorSinglePhysics", "LooseCrate") {
  parent("Props")
  text("m_sMeshName", "frontier_crate.msh")
  float("m_fMass", 20)
  float("fHealth", 100000)
  position([21000.0, 0, 31500.0])
}
object("ControlObject", "LooseCrateSquibSpot") {
  parent("Props")
  position([21000.0, 10, 31420.0])
}
object("InstantExplosion", "LooseCrateSquib") {
  ref("m_Marker", "LooseCrateSquibSpot")
  float("m_BlastDamage", 300)
  float("m_BlastRange", 300)
  float("m_PhysEffectRatio", 30)
}
object("act_Wait", "LooseCrateSquibHold") {
  float("fDelay", 12)
}
object("act_InstantActions", "DoLooseCrateSquib") {
  ref("aInstantActions", "LooseCrateSquib")
}
object("Trigger", "LooseCrateScript") {
  ref("aActions", "LooseCrateSquibHold")
  ref("aActions", "DoLooseCrateSquib")
}
)";

TEST_F(FrontierRidersOwnChancesGameTest, ALooseBodyTumblingFarFromTheTrackLeavesTheRidersRaceAsItWas) {
  Boot(nullptr);
  const std::vector<std::vector<RacerAt>> bundled = Ride();
  ASSERT_FALSE(bundled.empty());
  ASSERT_GE(bundled.back().size(), 7u) << "six AI riders and the player";
  TearDown();
  SetUp();

  Boot(kLooseCrate);
  auto* crate = frontier_test::FrontierGameFixture::Find<IControlObject>("LooseCrate");
  ASSERT_NE(crate, nullptr);
  const vec3 placed = crate->GetWorldPosition();
  const std::vector<std::vector<RacerAt>> more = Ride();
  const vec3 thrown = crate->GetWorldPosition();
  EXPECT_GT(std::hypot(thrown.x - placed.x, thrown.z - placed.z), 100.0f) << "the squib threw the crate";
  ASSERT_EQ(more.size(), bundled.size());
  for (size_t i = 0; i < bundled.size(); ++i) {
    SCOPED_TRACE("after " + std::to_string(5 * (i + 1)) + " s");
    EXPECT_EQ(more[i], bundled[i]);
  }
}

}  // namespace
}  // namespace frontier_riders_chances_test
