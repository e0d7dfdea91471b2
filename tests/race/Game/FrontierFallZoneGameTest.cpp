// The Frontier's fall zone beside the ford, booted as the program boots it:
// a rider touching it is hurt with the zone's damage, unless the zone spares
// him or a script has switched it off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Weapons/LethalObject.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/filesystem/crash_log.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

class FrontierFallZoneGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    fs::crashlog::set_sink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    fs::crashlog::set_sink({});
    OvalRaceFixture::TearDown();
  }
  static LethalObject* FindZone(const char* name) {
    for (IGSObject* object : engine::world::RunningLevel()->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<LethalObject*>(object);
    }
    return nullptr;
  }
  // The rider's own contact with the zone. A seated rider makes no contacts
  // of his own (his quad meets the world for him) and the race reseats a
  // rider thrown off a live quad in the next frame, so the contact is handed
  // to the rider's collision handler as the physics step would.
  bool TouchZone(RaceCarDriver& rider, LethalObject& zone) {
    log_.clear();
    rider.OnODECollision(zone.GetWorldPosition(), vec3(0.0f, 1.0f, 0.0f), 500.0f, &zone, 0, 0, 0, 0);
    return log_.find("hurt: damage 100000 of type 7") != std::string::npos;
  }
  std::string log_;
};

TEST_F(FrontierFallZoneGameTest, ARiderTouchingTheZoneIsHurtUnlessItSparesHimOrIsSwitchedOff) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  LethalObject* zone = FindZone("FordFallZone");
  ASSERT_NE(zone, nullptr);
  // The level's zone: the defaults, hidden, still colliding.
  EXPECT_TRUE(zone->IsEnabled());
  EXPECT_FLOAT_EQ(zone->fDamage, 100000.0f);
  EXPECT_EQ(zone->cDamageType, EDamageType::COLLISION_FROM_GAME_SCRIPT);
  EXPECT_FALSE(zone->IsRenderingEnabled());
  EXPECT_TRUE(zone->IsFlagSet(kControlFlagCollision));
  std::string state;
  zone->DescribeState(state);
  EXPECT_EQ(state, "enabled damage=100000");
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  auto* rider = dynamic_cast<RaceCarDriver*>(player->GetDriver());
  ASSERT_NE(rider, nullptr);
  const struct Case {
    const char* what;
    bool enabled;
    bool spared;
    bool hurt;
  } cases[] = {{"enabled", true, false, true},
               {"switched off", false, false, false},
               {"sparing him", true, true, false},
               {"on again", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.enabled) {
      zone->Enable();
    } else {
      zone->Disable();
    }
    zone->m_RejectedObjects.clear();
    if (c.spared) zone->m_RejectedObjects.push_back(rider);
    EXPECT_EQ(TouchZone(*rider, *zone), c.hurt) << log_;
  }
}

// The bundled recording rides the player's quad from the grid over the ford
// into the zone: the quad's contact is his rider's, who is hurt there and
// nowhere before it.
TEST_F(FrontierFallZoneGameTest, ARecordedRideOffTheFordHurtsThePlayersRiderInTheZone) {
  CopyBundledData();
  levelSwitch = "-input=Data/Recordings/FrontierFordFall.rec -play -level";
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  LethalObject* zone = FindZone("FordFallZone");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(zone, nullptr);
  auto* rider = dynamic_cast<RaceCarDriver*>(player->GetDriver());
  ASSERT_NE(rider, nullptr);
  const std::string hurt = std::string("[RaceCarDriver] ") + rider->GetName() + " hurt: damage 100000 of type 7";
  log_.clear();
  vec3 at;
  int frame = 0;
  for (; frame < 60 * 90 && log_.find(hurt) == std::string::npos; ++frame) {
    Frames(1);
    at = player->GetWorldPosition();
  }
  ASSERT_NE(log_.find(hurt), std::string::npos) << "the quad ended at " << at.x << ", " << at.z;
  // Where it was hurt: at the zone's edge, 16 m by 10 m round its middle,
  // with a quad's length to spare.
  const vec3 middle = zone->GetWorldPosition();
  EXPECT_LT(std::fabs(at.x - middle.x), 800.0f + 300.0f);
  EXPECT_LT(std::fabs(at.z - middle.z), 500.0f + 300.0f);
  EXPECT_GT(frame, 60 * 10) << "hurt long before the ride could reach the river";
}

}  // namespace
}  // namespace frontier_test
