// A townsperson killed in the Frontier leaves a body that goes once nobody
// sees it, at the latest two minutes after the death; a quick load carries
// the pending removal; a body the level keeps stays.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierHumanBodyGameTest : public FrontierGameFixture {
 protected:
  // The Frontier five seconds in and the townsperson killed by a hit; none
  // when it did not die. `keepBody` as a level would set it for the body.
  NewAIHuman* BootAndKill(const char* name, bool keepBody = false) {
    BootFrontier(300);
    NewAIHuman* human = Find<NewAIHuman>(name);
    if (!human) return nullptr;
    if (keepBody) human->bCanBodyDisappearAfterDeath = false;
    human->TakeDamage(100000.0f, 0, nullptr, human->GetAimPoint(), vec3(1, 0, 0), -1);
    Frames(1);
    return human->IsDead() ? human : nullptr;
  }
  // Steps frames until the body is hidden or the seconds pass; whether it was
  // seen or near the player at its last shown frame.
  struct BodyWatch {
    double hiddenAfter = -1.0;
    bool lastSeenOrNear = false;
  };
  BodyWatch StepUntilHidden(NewAIHuman* body, double seconds) {
    BodyWatch watch;
    const double start = body->m_fDeathTime;
    while (Module()->GetTime() - start < seconds) {
      const auto* player = dynamic_cast<const IControlObject*>(Module()->GetPlayer());
      const bool seen = body->GetLastVisibleFrame() == Module()->GetRenderCounter();
      const bool near = player && (player->GetWorldPosition() - body->GetWorldPosition()).Length() <=
                                      NewAIHuman::DisappearDistance();
      Frames(1);
      if (!body->IsRenderable()) {
        watch.hiddenAfter = Module()->GetTime() - start;
        watch.lastSeenOrNear = seen || near;
        return watch;
      }
    }
    return watch;
  }
  // Before two minutes only a body out of view and away from the player goes.
  static void ExpectRemovedByTheRule(const BodyWatch& watch) {
    if (watch.hiddenAfter > 0.0 && watch.hiddenAfter < NewAIHuman::kBodyKeptAtMost) {
      EXPECT_FALSE(watch.lastSeenOrNear) << "hidden after " << watch.hiddenAfter << " s while seen or near";
    }
  }
};

TEST_F(FrontierHumanBodyGameTest, AKilledTownspersonsBodyGoesOnceUnseenAndFarOrTwoMinutesAfterTheDeath) {
  NewAIHuman* banker = BootAndKill("Banker");
  ASSERT_NE(banker, nullptr);
  const float death = banker->m_fDeathTime;
  char removal[48];
  std::snprintf(removal, sizeof removal, " body removed by %.1f s", static_cast<double>(death + 120.0f));
  EXPECT_TRUE(Has(Lines("NewAIHuman").at("Banker"), removal)) << Lines("NewAIHuman").at("Banker");
  banker->Die();
  EXPECT_FLOAT_EQ(banker->m_fDeathTime, death) << "a second death changes nothing";

  const BodyWatch watch = StepUntilHidden(banker, NewAIHuman::kBodyKeptAtMost + 1.0);
  ASSERT_GT(watch.hiddenAfter, 0.0) << "gone within two minutes";
  EXPECT_GE(watch.hiddenAfter, NewAIHuman::DisappearDelay() - 0.05) << "not before the first check";
  ExpectRemovedByTheRule(watch);
  EXPECT_FALSE(Has(Lines("NewAIHuman").at("Banker"), " body removed")) << Lines("NewAIHuman").at("Banker");
  EXPECT_TRUE(banker->IsDead());
}

TEST_F(FrontierHumanBodyGameTest, ABodyTheLevelKeepsStaysPastTwoMinutes) {
  NewAIHuman* courier = BootAndKill("Courier", true);
  ASSERT_NE(courier, nullptr);
  EXPECT_TRUE(Has(Lines("NewAIHuman").at("Courier"), " body kept")) << Lines("NewAIHuman").at("Courier");
  const BodyWatch watch = StepUntilHidden(courier, NewAIHuman::kBodyKeptAtMost + 5.0);
  EXPECT_LT(watch.hiddenAfter, 0.0) << "kept for ever, yet hidden after " << watch.hiddenAfter << " s";
  EXPECT_TRUE(courier->IsRenderable());
}

TEST_F(FrontierHumanBodyGameTest, AQuickLoadCarriesThePendingRemovalOfABody) {
  NewAIHuman* banker = BootAndKill("Banker");
  ASSERT_NE(banker, nullptr);
  const float death = banker->m_fDeathTime;
  const std::vector<uint8_t> bytes = SaveToBytes("bodies");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("bodies", bytes));
  NewAIHuman* loaded = Find<NewAIHuman>("Banker");
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(loaded->IsDead() && loaded->IsRenderable());
  EXPECT_FLOAT_EQ(loaded->m_fDeathTime, death);
  const BodyWatch watch = StepUntilHidden(loaded, NewAIHuman::kBodyKeptAtMost + 1.0);
  EXPECT_GE(watch.hiddenAfter, NewAIHuman::DisappearDelay() - 0.05) << "the loaded body's removal still runs";
  ExpectRemovedByTheRule(watch);
  EXPECT_EQ(Find<NewAIHuman>("Banker"), loaded) << "the body is hidden, not deleted";
}

}  // namespace
}  // namespace frontier_test
