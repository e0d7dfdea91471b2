// The scenario choice in the booted Frontier: a townsman with the human
// brain and nothing to do stands waiting; a blast he hears through the
// engine's noise delivery upsets him, he answers the alarm, turns to look
// at the place of the blast, and stands down to calm when the alarm winds
// down. The townspeople on their walks walk on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_scenario_choice_test {
namespace {

class FrontierScenarioChoiceGameTest : public frontier_test::FrontierGameFixture {
 protected:
  NewAIHuman* PlaceTownsman(const char* name, const vec3& at) {
    auto* ai = dynamic_cast<NewAIHuman*>(Module()->CreateObjectUncreated(&NewAIHuman::s_RTTI, name));
    if (!ai) return nullptr;
    ai->m_sMeshName = "frontier_townsman_human.msh";
    ai->m_sSkinName = "sheriff";
    ai->bDisappearOnStart = false;
    // A neutral townsman does only what the designer gave him to do.
    ai->cConflictSide = EConflictSide::_PRO_PLAYER;
    ai->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    ai->CompleteCreation(true);
    ai->Appear(nullptr);
    return ai;
  }
  static std::string Scenario(const std::string& line) {
    const size_t at = line.find(" scenario ");
    return at == std::string::npos ? "" : line.substr(at + 10, line.find(' ', at + 10) - at - 10);
  }
};

TEST_F(FrontierScenarioChoiceGameTest, AHeardBlastUpsetsAWaitingTownsmanWhoLooksAtItAndCalmsDownAgain) {
  BootFrontier(600);
  auto* sheriff = Find<NewAI>("Sheriff");
  ASSERT_NE(sheriff, nullptr);
  const std::string sheriffBefore = Lines("NewAIHuman")["Sheriff"];
  NewAIHuman* lookout = PlaceTownsman("Lookout", sheriff->GetWorldPosition() + vec3(600, 0, 0));
  ASSERT_NE(lookout, nullptr);
  Frames(30);
  ASSERT_NE(dynamic_cast<AIControllerHuman*>(lookout->GetAIControllerObject()), nullptr);
  std::string line = Lines("NewAIHuman")["Lookout"];
  EXPECT_EQ(Scenario(line), "WfEA") << "handed nothing and nothing allowed: he waits for an enemy. " << line;
  EXPECT_TRUE(Has(line, " calm ")) << line;

  const vec3 blast = sheriff->GetWorldPosition();
  sheriff->MakeNoise(3000.0f, 7, nullptr);
  // Each change of scenario or alarm level, as "<scenario>/<level>".
  std::string steps;
  std::string last;
  bool lookTowardBlast = false;
  for (int frame = 0; frame < 60 * 25; ++frame) {
    Frames(1);
    line = Lines("NewAIHuman")["Lookout"];
    const std::string now =
        Scenario(line) + (Has(line, " upset ") ? "/1" : Has(line, " alarmed ") ? "/2" : Has(line, " calm ") ? "/0" : "/?");
    if (now != last) steps += (steps.empty() ? "" : " ") + now;
    last = now;
    // His looks turn toward the blast, give or take 10 degrees each; the
    // second waits inside its no-enemy condition.
    auto* brain = dynamic_cast<AIController*>(lookout->GetAIControllerObject());
    if (now == "RSSN/1" && brain && !lookTowardBlast) {
      std::vector<Task*> tasks;
      if (brain->GetCurrentTask()) tasks.push_back(brain->GetCurrentTask());
      for (int i = 0; i < brain->GetTasks().Size(); ++i) tasks.push_back(brain->GetTasks().At(i));
      for (Task* task : tasks) {
        auto* held = dynamic_cast<TaskConditionalAddTask*>(task);
        auto* turn = dynamic_cast<TaskTurnAtPos*>(held ? held->m_Task : task);
        if (!turn) continue;
        vec3 look = turn->m_Position - lookout->GetWorldPosition();
        vec3 toBlast = blast - lookout->GetWorldPosition();
        look.y = toBlast.y = 0.0f;
        look.Normalize();
        toBlast.Normalize();
        lookTowardBlast = look.x * toBlast.x + look.z * toBlast.z > std::cos(20.5f * 0.0174533f);
        break;
      }
    }
  }
  // Up to upset, not alarmed, by a blast alone; the rise and the fall of
  // the alarm each answered once; the strange sight looked at in between.
  // The rise comes after a delay drawn from the level's shared stream: when
  // it falls in the frame he notices the strange sight, the look takes over
  // from the rise's scenario within that frame.
  EXPECT_TRUE(steps == "WfEA/0 ALI/1 RSSN/1 WfEA/1 ALD/0 WfEA/0" || steps == "WfEA/0 RSSN/1 WfEA/1 ALD/0 WfEA/0")
      << steps;
  EXPECT_TRUE(lookTowardBlast) << "he turns to look at where it went off";
  // The sheriff on his round (at his office's cell door when it starts) was
  // not taken off it by the choice.
  EXPECT_TRUE(Has(sheriffBefore, "activity bhv_OpenDoor")) << sheriffBefore;
  EXPECT_TRUE(Has(Lines("NewAIHuman")["Sheriff"], "task GoToPos")) << Lines("NewAIHuman")["Sheriff"];
}

}  // namespace
}  // namespace frontier_scenario_choice_test
