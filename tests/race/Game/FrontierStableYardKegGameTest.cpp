// The level's keg behind the stable, 20 s in: its blast is the first of the
// level's explosions the AI hears. The jail's watchman, standing with
// nothing to do, waits for an enemy, raises his guard, looks toward the stable yard and stands
// down again; the hill's wolves look around. The level's older blasts stay
// silent to the AI, as they were made.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "platform/engine/level/noise_log.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_stable_yard_keg_test {
namespace {

constexpr int kExplosionNoise = 7;

class FrontierStableYardKegGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static std::string Scenario(const std::string& line) {
    const size_t at = line.find(" scenario ");
    return at == std::string::npos ? "" : line.substr(at + 10, line.find(' ', at + 10) - at - 10);
  }
  static std::string Alarm(const std::string& line) {
    return Has(line, " upset ") ? "1" : Has(line, " alarmed ") ? "2" : Has(line, " calm ") ? "0" : "?";
  }
  // Blasts heard by the AI, made by the named marker.
  static int ExplosionNoisesOf(const char* marker) {
    const IGSObject* object = Find<IGSObject>(marker);
    if (!object) return -1;
    int count = 0;
    for (const SNoise& noise : engine::NoiseLog().GetNoises())
      count += noise.objectId == object->GetID() && noise.type == kExplosionNoise ? 1 : 0;
    return count;
  }
};

TEST_F(FrontierStableYardKegGameTest, TheKegUpsetsTheIdleWatchmanWhoLooksTowardItAndCalmsDownWhileTheWolvesLookAround) {
  BootFrontier();
  // Each change of the watchman's scenario or alarm, as "<scenario>/<level>",
  // and whether the wolves looked around, before and after the keg.
  std::string steps;
  std::string last;
  bool wolfLookedBefore = false;
  bool wolfLookedAfter = false;
  bool heard = false;
  // The smallest angle, in degrees, between his facing and the way to the
  // keg, before it and after.
  float offBefore = 180.0f;
  float offAfter = 180.0f;
  auto* watchmanBody = Find<NewAI>("JailWatchman");
  auto* spot = Find<IControlObject>("StableYardKegSpot");
  ASSERT_NE(watchmanBody, nullptr);
  ASSERT_NE(spot, nullptr);
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    if (!heard && ExplosionNoisesOf("StableYardKegSpot") > 0) heard = true;
    vec3 toKeg = spot->GetWorldPosition() - watchmanBody->GetWorldPosition();
    toKeg.y = 0.0f;
    toKeg.Normalize();
    const float off = std::fabs(watchmanBody->AngleTo(toKeg));
    float& least = heard ? offAfter : offBefore;
    if (off < least) least = off;
    const auto lines = Lines({"NewAIHuman", "NewAIWolfBeast"});
    const auto watchman = lines.find("JailWatchman");
    ASSERT_NE(watchman, lines.end());
    const std::string now = (Scenario(watchman->second).empty() ? "-" : Scenario(watchman->second)) + "/" +
                            Alarm(watchman->second);
    if (now != last) steps += (steps.empty() ? "" : " ") + now + (heard ? "" : "<");
    last = now;
    for (const char* wolf : {"HillWolfLead", "HillWolfLeft", "HillWolfRight"}) {
      const auto line = lines.find(wolf);
      if (line == lines.end() || Scenario(line->second) != "LAA") continue;
      (heard ? wolfLookedAfter : wolfLookedBefore) = true;
    }
  }
  ASSERT_TRUE(heard) << "the keg went off and was heard by nobody: " << steps;
  EXPECT_EQ(ExplosionNoisesOf("StableYardKegSpot"), 1);
  // The stable's own blast at 7 s and the props' squib stay silent.
  EXPECT_EQ(ExplosionNoisesOf("StableBlastSpot"), 0);

  // Calm and idle until the keg ("<" marks what came before it); then the
  // strange thing looked at, the wait, and the fall to calm answered. (The
  // rise's own answer ends in the frame it starts.)
  EXPECT_LT(steps.find("WfEA/0<"), steps.find("/1")) << "handed nothing, he waits for an enemy: " << steps;
  EXPECT_EQ(steps.find("/1<"), std::string::npos) << steps;
  EXPECT_EQ(steps.find("/2"), std::string::npos) << "a blast alone does not alarm him fully: " << steps;
  const size_t strange = steps.find("RSSN/1");
  ASSERT_NE(strange, std::string::npos) << steps;
  EXPECT_NE(steps.find("ALD/0", strange), std::string::npos) << steps;
  EXPECT_EQ(last, "WfEA/0") << "and goes on waiting: " << steps;

  // He turned from the street toward the stable yard, give or take the
  // look's own 10 degrees; what he took for strange is where the keg went off.
  EXPECT_GT(offBefore, 90.0f) << "he stood facing the street";
  EXPECT_LT(offAfter, 12.0f) << "he turned to look at the stable yard";
  auto* brain = dynamic_cast<AIController*>(watchmanBody->GetAIControllerObject());
  ASSERT_NE(brain, nullptr);
  EXPECT_LT((brain->GetLastSuspectPos() - spot->GetWorldPosition()).Length(), 1.0f);

  EXPECT_FALSE(wolfLookedBefore);
  EXPECT_TRUE(wolfLookedAfter) << "a wolf on the hill looks around after the keg";
}

// Saved while the keg still has him upset, a game loads with the place the
// blast made suspect and its time, where his reactions turn him.
TEST_F(FrontierStableYardKegGameTest, ASaveWhileTheKegHasHimUpsetKeepsWhereTheBlastWas) {
  BootFrontier(60);
  auto* watchman = Find<NewAI>("JailWatchman");
  ASSERT_NE(watchman, nullptr);
  AIController* brain = watchman->GetBrain();
  ASSERT_NE(brain, nullptr);
  ASSERT_EQ(brain->GetLastSuspectPos(), vec3()) << "nothing suspect before the keg";
  int frames = 0;
  while (brain->GetAlarmLevel() == 0 && frames++ < 60 * 40) Frames(1);
  ASSERT_GT(brain->GetAlarmLevel(), 0) << "the keg never upset him";
  const vec3 suspect = brain->GetLastSuspectPos();
  const float since = brain->GetLastSuspectPosTime();
  ASSERT_NE(suspect, vec3());
  const std::vector<uint8_t> bytes = SaveToBytes("keg_upset");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("keg_upset", bytes));
  AIController* loaded = Find<NewAI>("JailWatchman")->GetBrain();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetLastSuspectPos(), suspect);
  EXPECT_EQ(loaded->GetLastSuspectPosTime(), since);
}

}  // namespace
}  // namespace frontier_stable_yard_keg_test
