// A boss placed in the running Frontier beside a plain townsman: he takes a
// head shot at half and a leg shot at a fifth where the townsman takes them
// threefold and at four fifths, starts alarmed whatever his level asks and
// stays so through what calms others, until a script forces his level; and
// a level that allows him hit reactions still finds them off at the start.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierBossGameTest : public FrontierGameFixture {
 protected:
  template <class Body>
  Body* Place(const char* name, const vec3& at, bool hitReactions) {
    auto* body = dynamic_cast<Body*>(Module()->CreateObjectUncreated(&Body::s_RTTI, name));
    if (!body) return nullptr;
    body->m_sMeshName = "frontier_townsman_human.msh";
    body->bDisappearOnStart = false;
    body->bHitReactionAllowed = hitReactions;
    body->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    body->CompleteCreation(true);
    body->Appear(nullptr);
    return body;
  }
};

TEST_F(FrontierBossGameTest, TheBossTakesHitsInFractionsStartsAlarmedAndOnlyAForcedChangeMovesHim) {
  BootFrontier(60);
  auto* boss = Place<NewAIHumanBoss>("Boss", vec3(33000, 0, 20000), true);
  auto* townsman = Place<NewAIHuman>("Townsman", vec3(33500, 0, 20000), true);
  ASSERT_TRUE(boss && townsman);
  Frames(30);
  AIController* brain = boss->GetBrain();
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(townsman->GetBrain(), nullptr);

  struct Part {
    int index;
    float boss;
    float plain;
  };
  for (const Part& part : {Part{0, 0.35f, 1.0f}, Part{1, 0.5f, 3.0f}, Part{2, 0.5f, 3.0f}, Part{3, 0.2f, 0.8f},
                           Part{6, 0.2f, 0.8f}, Part{7, 1.0f, 1.0f}}) {
    EXPECT_FLOAT_EQ(boss->Pawn::GetDamageMultiplier(part.index), part.boss) << part.index;
    EXPECT_FLOAT_EQ(townsman->Pawn::GetDamageMultiplier(part.index), part.plain) << part.index;
  }
  EXPECT_FLOAT_EQ(boss->fHealth, 150.0f);
  EXPECT_FLOAT_EQ(boss->fTimeBTWDynamiteThrows, 2.0f);
  EXPECT_FALSE(boss->bPlayReloadAnim);

  ASSERT_NE(boss->GetAIData(), nullptr);
  EXPECT_TRUE(boss->GetAIData()->HitReactionsDisabled()) << "his level allowed them; a boss starts without";
  EXPECT_FALSE(townsman->GetAIData()->HitReactionsDisabled());

  EXPECT_EQ(brain->GetAlarmLevel(), 2);
  EXPECT_EQ(townsman->GetBrain()->GetAlarmLevel(), 0);
  brain->SetAlarmLevel(0);
  Frames(120);
  EXPECT_EQ(brain->GetAlarmLevel(), 2) << "what calms a townsman leaves him alarmed";
  brain->ForceAlarmLevel(1);
  EXPECT_EQ(brain->GetAlarmLevel(), 1) << "a script's forced level moves him";
}

}  // namespace
}  // namespace frontier_test
