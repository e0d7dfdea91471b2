// Boost feats on the bundled Oval, raced by the game's own quads with the
// game's own feat manager: the race mode makes it and registers its racers,
// drives its clock, and the level's feat actions reach it through a sensor
// and a trigger's chain.

#include <gtest/gtest.h>

#include <vector>

#include "race/BoostFeats/BoostFeatActions.h"
#include "race/BoostFeats/BoostFeatManager.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/TrackSensorBox.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace track_test {
namespace {

class AwardRecorder : public IBoostFeatListener {
 public:
  void OnFeat(IRaceModeRacer*, int, int, bool, bool) override {}
  void OnFeatScored(IRaceModeRacer* racer, int feat, float boost, int) override { awards.push_back({racer, feat, boost}); }
  struct Award {
    IRaceModeRacer* racer;
    int feat;
    float boost;
  };
  std::vector<Award> awards;
};

class BoostFeatGameTest : public OvalZoneFixture {
 protected:
  void SetUp() override {
    OvalZoneFixture::SetUp();
    names.names.erase("BoostFeatManager");
  }
  static BoostFeatManager* Manager(GameModeKelvo* mode) {
    return dynamic_cast<BoostFeatManager*>(mode->GetBoostFeatManager());
  }
};

// A box over the AI quads' grid, away from the player's spot, that gives
// each racer entering it the level's feat; it waits switched off.
const char* kGridFeatZone =
    "object(\"BoostFeatInstantAction\", \"GiveFeat\") {\n  enum(\"FeatType\", \"EBoostFeat::PRO\")\n}\n"
    "object(\"sensor_TrackBoxWithAI\", \"GridZone\") {\n  position([8000, 0, 5300])\n  scale([10, 10, 10])\n"
    "  bool(\"bEnabled\", 0)\n  ref(\"cOnEnter\", \"GiveFeat\")\n}\n"
    "object(\"BoostFeatEnterAction\", \"ZoneIn\") {\n  enum(\"FeatType\", \"EBoostFeat::LOOKING_DOWN_ON_THEM\")\n"
    "  float(\"m_OverrideMinSpeed\", 55)\n}\n"
    "object(\"BoostFeatLeaveAction\", \"ZoneOut\") {\n  enum(\"FeatType\", \"EBoostFeat::LOOKING_DOWN_ON_THEM\")\n}\n";

TEST_F(BoostFeatGameTest, TheRaceModesManagerRegistersTheQuadsAndASensorsActionRewardsTheQuadThatEntered) {
  GameModeKelvo* mode = BootOvalWith(kGridFeatZone);
  ASSERT_NE(mode, nullptr);
  BoostFeatManager* manager = Manager(mode);
  ASSERT_NE(manager, nullptr) << "the race mode made the game's manager by class";
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  AwardRecorder recorder;
  manager->AddListener(&recorder);
  EXPECT_FLOAT_EQ(manager->GetBoost(PRO), 0.2f) << "the bundled definitions";
  EXPECT_FLOAT_EQ(manager->GetBoost(21), -1.0f);

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Named<sensor_TrackBoxWithAI>("GridZone")->bEnabled = true;
  Seconds(1.0);
  int aiAwards = 0;
  for (const auto& award : recorder.awards) {
    EXPECT_NE(award.racer, static_cast<IRaceModeRacer*>(player)) << "the player never stood in the box";
    if (award.feat == PRO && award.racer->IsAIRacer()) ++aiAwards;
    if (award.feat == PRO) {
      EXPECT_FLOAT_EQ(award.boost, 0.2f);
    }
  }
  EXPECT_GT(aiAwards, 0) << "each AI quad on the grid earned the box's feat";

  // The player's quad waits on its spot, last: its own report of that
  // condition, counted on the race mode's 15 Hz clock, earns the feat once
  // its time is up, and only once within the repeat time.
  Seconds(4.0);
  const float progress = manager->GetProgress(SNAIL, player);
  EXPECT_GT(progress, 0.15f);
  EXPECT_LT(progress, 0.45f);
  EXPECT_EQ(manager->GetAwardCount(SNAIL), 0);
  Seconds(9.0);
  EXPECT_EQ(manager->GetAwardCount(SNAIL), 1);
  int snails = 0;
  for (const auto& award : recorder.awards) snails += award.feat == SNAIL && award.racer == player;
  EXPECT_EQ(snails, 1);
  manager->RemoveListener(&recorder);
}

TEST_F(BoostFeatGameTest, ZoneActionsActForThePlayerWhoeverRanThem) {
  GameModeKelvo* mode = BootOvalWith(kGridFeatZone);
  ASSERT_NE(mode, nullptr);
  BoostFeatManager* manager = Manager(mode);
  ASSERT_NE(manager, nullptr);
  IGSObject* player = dynamic_cast<IGSObject*>(mode->GetLocalRacer());
  IRaceModeRacer* ai = nullptr;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (racer->IsAIRacer()) ai = racer;
  }
  ASSERT_TRUE(player && ai);
  AwardRecorder recorder;
  manager->AddListener(&recorder);
  RunToStart(mode);

  // A leave without an enter: the zone flag is clear, nothing is given.
  ActionList leave;
  leave.push_back(Named<Action>("ZoneOut"));
  RunActionChainWithParam(leave, dynamic_cast<GameObject*>(ai));
  Frames(1);
  EXPECT_FALSE(manager->IsInZone(player, LOOKING_DOWN_ON_THEM));

  ActionList enter;
  enter.push_back(Named<Action>("ZoneIn"));
  RunActionChainWithParam(enter, dynamic_cast<GameObject*>(ai));
  Frames(1);
  EXPECT_TRUE(manager->IsInZone(player, LOOKING_DOWN_ON_THEM)) << "the AI quad ran it; the player is in the zone";
  EXPECT_FALSE(manager->IsInZone(dynamic_cast<IGSObject*>(ai), LOOKING_DOWN_ON_THEM));
  RunActionChainWithParam(leave, dynamic_cast<GameObject*>(ai));
  Frames(1);
  EXPECT_FALSE(manager->IsInZone(player, LOOKING_DOWN_ON_THEM));
  for (const auto& award : recorder.awards) EXPECT_NE(award.feat, LOOKING_DOWN_ON_THEM) << "no condition was held";
  manager->RemoveListener(&recorder);
}

}  // namespace
}  // namespace track_test
