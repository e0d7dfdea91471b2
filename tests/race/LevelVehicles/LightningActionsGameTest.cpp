// The lightning actions on the bundled Oval, from its level file: one
// lightning whose thunder follows after its delay, and random lightning
// switched on with new spacing that only applies from the next one on.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "scripting/LevelScript/Trigger.h"
#include "scripting/LevelScript/Vehicles/LightningActions.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

constexpr const char* kLightningScript = R"(
object("act_Lightning", "Strike") {
  float("fThunderDelay", 2)
}
object("Trigger", "StormScript") {
  ref("aActions", "Strike")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("act_EnableRandomLightnings", "Storm") {
  float("fMinTimeBtwLightning", 100)
  float("fMaxTimeBtwLightning", 120)
}
object("Trigger", "RainScript") {
  ref("aActions", "Storm")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class LightningActionsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kLightningScript});
    ASSERT_NE(BootOval(1, 1), nullptr);
    module = dynamic_cast<BrimelModule*>(Module());
    ASSERT_NE(module, nullptr);
  }
  // Level time of the first thunder within `seconds`, or -1.
  double NextThunder(double seconds) {
    const double end = module->GetLevelTime() + seconds;
    while (module->GetLevelTime() < end) {
      Frames(1);
      if (module->IsThunderActive()) return module->GetLevelTime();
    }
    return -1.0;
  }
  void Start(const char* trigger) {
    auto* script = dynamic_cast<Trigger*>(module->GetObjectByName(trigger));
    ASSERT_NE(script, nullptr);
    script->Enable();
  }
  BrimelModule* module = nullptr;
};

TEST_F(LightningActionsGameTest, TheThunderFollowsTheStrikeAfterItsDelay) {
  const double start = module->GetLevelTime();
  Start("StormScript");
  const double thunder = NextThunder(5.0);
  ASSERT_GT(thunder, 0.0);
  EXPECT_GE(thunder - start, 2.0);
  EXPECT_LT(thunder - start, 3.0) << "the trigger's check and the delay, no more";
}

TEST_F(LightningActionsGameTest, NewSpacingAppliesFromTheNextRandomLightningOn) {
  const double start = module->GetLevelTime();
  Start("RainScript");
  const double first = NextThunder(20.0);
  ASSERT_GT(first, 0.0) << "the first one still comes within the level's 10 to 15 s";
  EXPECT_LT(first - start, 20.0);
  EXPECT_EQ(module->m_fRainMinLightningDelay, 100.0f);
  EXPECT_EQ(module->m_fRainMaxLightningDelay, 120.0f);
}

}  // namespace
}  // namespace ai_test
