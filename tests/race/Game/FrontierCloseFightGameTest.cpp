// Close quarters in the running Frontier: hostile townsmen standing within
// a blow of the player's quad strike at it on their brains' own choice, the
// one facing away turning first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_close_fight_test {
namespace {


class FrontierCloseFightGameTest : public frontier_test::FrontierGameFixture {
 protected:
  NewAIHuman* Place(const char* name, const vec3& at, const vec3& facing, EConflictSide side) {
    auto* body = dynamic_cast<NewAIHuman*>(Module()->CreateObjectUncreated(&NewAIHuman::s_RTTI, name));
    if (!body) return nullptr;
    body->m_sMeshName = "frontier_townsman_human.msh";
    body->bDisappearOnStart = false;
    body->cConflictSide = side;
    body->FromUpForwardPos(vec3(0, 1, 0), facing, at);
    body->CompleteCreation(true);
    body->Appear(nullptr);
    return body;
  }
  static AIControllerHuman* Brain(NewAI* body) {
    return body ? dynamic_cast<AIControllerHuman*>(body->GetBrain()) : nullptr;
  }
  static std::string Scenario(AIController* brain) {
    const IAIScenario* scenario = brain ? brain->GetCurrScenario() : nullptr;
    return scenario ? scenario->GetShortName() : "NONE!";
  }
  static std::vector<std::string> Queue(AIController* brain) {
    std::vector<std::string> names;
    if (brain->GetCurrentTask()) names.push_back(brain->GetCurrentTask()->GetRTTI()->GetClassNameA());
    for (int i = 0; i < brain->GetTasks().Size(); ++i) names.push_back(brain->GetTasks().At(i)->GetRTTI()->GetClassNameA());
    return names;
  }
  static bool Queued(AIController* brain, const char* name) {
    for (const std::string& queued : Queue(brain))
      if (queued == name) return true;
    return false;
  }
};

TEST_F(FrontierCloseFightGameTest, HostileTownsmenBesideTheQuadStrikeAtItAndTheOneFacingAwayTurnsFirst) {
  BootFrontier(600);
  auto* quad = Find<IControlObject>("PlayerQuad");
  ASSERT_NE(quad, nullptr);
  const vec3 at = quad->GetWorldPosition();
  // Either side of the quad at the start line: the brawler faces it, the
  // drifter stands with his back to it.
  NewAIHuman* brawler = Place("Brawler", at + vec3(100, 0, 0), vec3(-1, 0, 0), EConflictSide::_COUNTER_PLAYER);
  NewAIHuman* drifter = Place("Drifter", at - vec3(100, 0, 0), vec3(-1, 0, 0), EConflictSide::_COUNTER_PLAYER);
  ASSERT_TRUE(brawler && drifter);
  Frames(10);
  AIControllerHuman* brawlerBrain = Brain(brawler);
  AIControllerHuman* drifterBrain = Brain(drifter);
  ASSERT_TRUE(brawlerBrain && drifterBrain);
  // Their quarrel with the rider is given; what they do about it is theirs.
  brawlerBrain->SetActiveEnemy(Find<IGSObject>("PlayerQuad"));
  drifterBrain->SetActiveEnemy(Find<IGSObject>("PlayerQuad"));

  bool brawlerStruck = false, brawlerMeleeFlag = false, drifterTurned = false, drifterStruckAfterTurn = false;
  for (int frame = 0; frame < 60 * 20 && !(brawlerStruck && drifterStruckAfterTurn); ++frame) {
    Frames(1);
    if (Scenario(brawlerBrain) == "MF" && Queued(brawlerBrain, "TaskPlayAnim") && !brawlerStruck) {
      brawlerStruck = true;
      // Whatever breaks into the blow, its flag comes down again.
      for (int i = 0; i < brawlerBrain->GetTasks().Size(); ++i) {
        auto* lower = dynamic_cast<TaskMeleeAttack*>(brawlerBrain->GetTasks().At(i));
        if (lower && !lower->m_Attacking) brawlerMeleeFlag = lower->IsKept();
      }
    }
    if (Scenario(drifterBrain) == "MF") {
      if (!drifterTurned && Queued(drifterBrain, "TaskTurnAtDir")) drifterTurned = true;
      if (drifterTurned && Queued(drifterBrain, "TaskMeleeAttack")) drifterStruckAfterTurn = true;
    }
  }
  EXPECT_EQ(brawlerBrain->GetActiveEnemy(), Find<IGSObject>("PlayerQuad")) << "the quad is his enemy";
  EXPECT_TRUE(brawlerStruck) << "facing him within reach, a blow: " << Scenario(brawlerBrain);
  EXPECT_TRUE(brawlerMeleeFlag) << "the flag's lowering is kept";
  EXPECT_FALSE(brawler->IsMeleeActive()) << "between blows the flag is down";
  EXPECT_TRUE(drifterTurned) << "his foe behind him, he turns before anything else: " << Scenario(drifterBrain);
  EXPECT_TRUE(drifterStruckAfterTurn) << "and strikes once he faces him";
  std::string line;
  brawlerBrain->DescribeState(line);
  EXPECT_NE(line.find("scenario MF"), std::string::npos) << line;
}

}  // namespace
}  // namespace frontier_close_fight_test
