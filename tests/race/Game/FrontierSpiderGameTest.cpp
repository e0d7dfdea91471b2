// The spiders by the Frontier's stable, booted as the program boots the
// level: one crawls from the start and climbs the wall, the other waits for
// the level's script; spiders of the test's own show the crawl's rhythm, a
// fall with nothing below, a death in the river and two bites with one sound.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/Fauna/Spider.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_spider_test {
namespace {

class FrontierSpiderGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    ASSERT_NE(BootWithLevel("Frontier"), nullptr);
  }
  static Spider* Named(const char* name) {
    const ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<Spider*>(level->GetObjectByName(name)) : nullptr;
  }
  static std::string Line(const char* name) {
    std::istringstream in(
        engine::world::DumpObjects(*engine::world::RunningLevel(), {engine::rtti::FindClassByName("Spider")}));
    const std::string key = std::string("Spider \"") + name + "\"";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) return line;
    return "";
  }
  Spider* Place(const char* name, const vec3& at) {
    auto* spider = dynamic_cast<Spider*>(Module()->CreateObjectUncreated(&Spider::s_RTTI, name));
    if (!spider) return nullptr;
    spider->SetLocalPosition(at);
    spider->CompleteCreation(true);
    spider->InitObject(nullptr);
    return spider;
  }
  // A stand-in the module takes for its player, kept where the test puts it.
  IControlObject* StandInPlayer(const vec3& at) {
    auto* player = dynamic_cast<IControlObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, "SpiderStandIn"));
    if (!player) return nullptr;
    player->SetWorldPosition(at);
    if (auto* module = dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel()))
      module->SetPlayer(dynamic_cast<IGSObject*>(player));
    return player;
  }
  static bool Near(const vec3& a, const vec3& b) { return (a - b).Length() < 0.01f; }
};

TEST_F(FrontierSpiderGameTest, TheStableSpidersClimbItsWallOneFromTheStartTheOtherWhenTheScriptWakesIt) {
  Spider* north = Named("StableSpiderNorth");
  Spider* east = Named("StableSpiderSouth");
  ASSERT_NE(north, nullptr);
  ASSERT_NE(east, nullptr);
  Frames(60);
  EXPECT_TRUE(north->IsRunning());
  EXPECT_FALSE(east->IsRunning()) << "it waits for the level's script";
  EXPECT_NE(Line("StableSpiderSouth").find("stopped"), std::string::npos) << Line("StableSpiderSouth");

  // Crawls and pauses take turns, each crawl at its own drawn speed, until
  // the spider reaches the stable and goes up its north wall.
  struct SSpell {
    float speed;
    double start;
    double end;
  };
  std::vector<SSpell> spells;
  bool climbed = false;
  for (int frame = 0; frame < 60 * 15; ++frame) {
    Frames(1);
    if (north->IsInAir()) break;
    const double now = north->GetTime();
    if (spells.empty() || spells.back().speed != north->GetSpeed()) {
      if (!spells.empty()) spells.back().end = now;
      spells.push_back({north->GetSpeed(), now, -1.0});
    }
    climbed = climbed || Near(north->GetSurfaceNormal(), vec3(0.0f, 0.0f, 1.0f));
  }
  EXPECT_TRUE(climbed) << Line("StableSpiderNorth");
  ASSERT_GE(spells.size(), 4u);
  const double frame = 1.0 / 60.0 + 1e-6;
  for (size_t i = 1; i + 1 < spells.size(); ++i) {
    const SSpell& s = spells[i];
    const double length = s.end - s.start;
    if (s.speed > 0.0f) {
      EXPECT_GE(s.speed, 50.0f);
      EXPECT_LT(s.speed, 250.0f);
      EXPECT_GE(length, 0.5 - frame) << "crawl " << i;
      EXPECT_LE(length, 2.0 + frame) << "crawl " << i;
    } else {
      EXPECT_GE(length, 0.5 - frame) << "pause " << i;
      EXPECT_LE(length, 1.5 + frame) << "pause " << i;
    }
    EXPECT_NE(s.speed > 0.0f, spells[i - 1].speed > 0.0f) << "spell " << i << " takes turns";
  }

  // The script's wait is over 20 s after the start: the second spider goes
  // up the stable's east side, by its door.
  bool eastClimbed = false;
  for (int i = 0; i < 60 * 12 && !eastClimbed; ++i) {
    Frames(1);
    eastClimbed = east->GetSurfaceNormal().y < 0.5f;
  }
  EXPECT_TRUE(east->IsRunning());
  EXPECT_TRUE(eastClimbed) << Line("StableSpiderSouth");
}

TEST_F(FrontierSpiderGameTest, ASpiderWithNothingBelowFallsAndIsTakenOffAfterThreeSecondsOneInTheRiverDies) {
  RunThroughIntroFilm();
  // High over the plain, far from the player: nothing for its probes.
  Spider* high = Place("TestSpiderHigh", vec3(10000.0f, 6000.0f, 10000.0f));
  // Over the river's west reach, where the fish swim.
  Spider* river = Place("TestSpiderRiver", vec3(-3000.0f, 60.0f, 28000.0f));
  ASSERT_NE(high, nullptr);
  ASSERT_NE(river, nullptr);
  const double start = high->GetTime();
  double fell = -1.0;
  for (int frame = 0; frame < 60 * 8 && high->IsActiveOnModule(); ++frame) {
    Frames(1);
    if (fell < 0.0 && high->IsInAir()) fell = high->GetTime();
    if (high->IsActiveOnModule()) {
      EXPECT_LE(high->GetFallSpeed(), Spider::kMaxFallSpeed);
    }
  }
  ASSERT_GE(fell, 0.0) << "it loses its surface at once";
  EXPECT_FALSE(high->IsActiveOnModule());
  EXPECT_FALSE(high->IsRunning());
  EXPECT_GE(high->GetTime() - fell, 3.0 - 1.0 / 60.0) << "taken off only once its fall passes 1500";
  EXPECT_LT(high->GetWorldPosition().y, 6000.0f - 2000.0f) << "it fell under its gravity, from " << start;

  EXPECT_TRUE(river->IsDead()) << Line("TestSpiderRiver");
  EXPECT_NE(Line("TestSpiderRiver").find("dead"), std::string::npos);
}

TEST_F(FrontierSpiderGameTest, TwoSpidersBitingTogetherDamageThePlayerTwiceWithOneAttackSound) {
  RunThroughIntroFilm();
  const vec3 at(10000.0f, 0.0f, 12000.0f);
  IControlObject* player = StandInPlayer(at + vec3(0.0f, 5.0f, 0.0f));
  ASSERT_NE(player, nullptr);
  Spider* left = Place("TestSpiderLeft", at + vec3(-20.0f, 0.0f, 0.0f));
  Spider* right = Place("TestSpiderRight", at + vec3(20.0f, 0.0f, 0.0f));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  Frames(2);
  EXPECT_EQ(left->GetBites(), 1);
  EXPECT_EQ(right->GetBites(), 1);
  EXPECT_TRUE(left->IsAttacking());
  EXPECT_EQ(left->GetAttackSounds() + right->GetAttackSounds(), 1) << "one sound for both bites";
  EXPECT_GT(Spider::GetNextAttackSoundTime(), left->GetTime());

  // With the player gone the bite ends and the spiders crawl on, biting no one.
  if (auto* module = dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel())) module->SetPlayer(nullptr);
  Frames(90);
  EXPECT_FALSE(left->IsAttacking());
  EXPECT_EQ(left->GetBites(), 1);
  EXPECT_EQ(right->GetBites(), 1);
}

}  // namespace
}  // namespace frontier_spider_test
