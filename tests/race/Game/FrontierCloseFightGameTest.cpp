// Close quarters in the running Frontier: hostile townsmen standing within
// a blow of the player's quad strike at it on their brains' own choice, the
// one facing away turning first; a townsman who finds a foe's lit stick
// lying by him goes for it to throw it back, its fuse lengthened once
// however often he goes back to it, and without a clip to throw it with he
// does not keep it from going off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponThrow.h"
#include "platform/engine/core/object_manager.h"
#include "tests/games/RoriRUR/Game/AI/Scenarios/BrainQueue.h"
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
  static std::string Scenario(AIController* brain) { return brain_queue::CurrentScenario(brain); }
  static bool Queued(AIController* brain, const char* name) { return brain_queue::IsQueued(brain, name); }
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


TEST_F(FrontierCloseFightGameTest, ATownsmanGoesForAFoesLitStickByHimItsFuseGainsOnceAndItStillGoesOff) {
  BootFrontier(600);
  // Open ground south of the start line, away from the town and the track.
  const vec3 spot(30000.0f, 0.0f, 6000.0f);
  NewAIHuman* catcher = Place("Catcher", spot, vec3(0, 0, 1), EConflictSide::_COUNTER_PLAYER);
  NewAIHuman* pitcher = Place("Pitcher", spot + vec3(0, 0, 1200), vec3(0, 0, -1), EConflictSide::_PRO_PLAYER);
  ASSERT_TRUE(catcher && pitcher);
  Frames(10);
  AIControllerHuman* catcherBrain = Brain(catcher);
  AIControllerHuman* pitcherBrain = Brain(pitcher);
  ASSERT_TRUE(catcherBrain && pitcherBrain);
  catcherBrain->SetActiveEnemy(pitcher);
  // The pitcher throws a stick of dynamite at him; lit in the hand, it
  // gains its time once the catcher goes back for it, however often he does.
  auto* throwing = new TaskThrowGrenade(catcher, 300.0f);
  pitcherBrain->ClearTasks(0);
  pitcherBrain->InsertTaskAt(throwing, 0);
  ASSERT_TRUE(pitcherBrain->PerformNextTask());
  WeaponExplosive* stick = nullptr;
  for (int frame = 0; frame < 240 && !stick; ++frame) {
    Frames(1);
    if (pitcherBrain->GetCurrentTask() == throwing) stick = throwing->GetGrenade();
  }
  ASSERT_NE(stick, nullptr) << "the stick is made in his hand";
  const int id = stick->GetID();
  auto alive = [id] { return engine::ObjectManager().FindObjectByID(id) != nullptr; };
  int gains = 0;
  bool threwBack = false;
  for (int frame = 0; frame < 60 * 4 && !threwBack && alive(); ++frame) {
    const float fuse = stick->m_TimeToExplosion;
    Frames(1);
    if (!alive()) break;
    if (fuse > 0.0f && stick->m_TimeToExplosion > fuse + 1.2f) ++gains;
    threwBack = Queued(catcherBrain, "TaskThrowBack") && Scenario(catcherBrain) == "TB";
  }
  ASSERT_TRUE(threwBack) << "a foe's stick by him, lit: he goes to throw it back: " << Scenario(catcherBrain);
  EXPECT_EQ(catcherBrain->GetObjectToThrowBack(), static_cast<IGSObject*>(stick));
  // This townsman has no clip to throw it with: going back to it again and
  // again, he must not keep it from going off.
  for (int frame = 0; frame < 60 * 5 && alive() && stick->m_TimeToExplosion > 0.0f; ++frame) {
    const float fuse = stick->m_TimeToExplosion;
    Frames(1);
    if (!alive()) break;
    if (fuse > 0.0f && stick->m_TimeToExplosion > fuse + 1.2f) ++gains;
  }
  EXPECT_EQ(gains, 1) << "the fuse gains its time once";
  EXPECT_TRUE(!alive() || !(stick->m_TimeToExplosion > 0.0f)) << "the stick still goes off";
}

}  // namespace
}  // namespace frontier_close_fight_test
