#pragma once
// The bundled Frontier's storekeeper armed at run time as a level script
// arms her, and what a fire plan stages in her brain's queue: the fixture
// the fire-plan tests share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {

class StorekeeperFirePlanFixture : public FrontierGameFixture {
 protected:
  static AIControllerHuman* Brain() { return Find<AIControllerHuman>("Controller_of_Storekeeper"); }
  static NewAIHuman* Body() { return Find<NewAIHuman>("Storekeeper"); }
  static WeaponBullet* Gun() { return Find<WeaponBullet>("KeepersRevolver"); }
  static NewAI* Drifter() { return Find<NewAI>("Drifter"); }
  void ArmHer() {
    BootFrontier(60);
    ASSERT_TRUE(Brain() && Body() && Drifter());
    ASSERT_NE((HandGunTo<WeaponBullet>(Body(), "KeepersRevolver", "KeeperTakesTheRevolver")), nullptr);
  }
  // Out on the open ground south of town, the drifter `distance` further south.
  void FaceTheDrifterAt(float distance) {
    Body()->SetWorldPosition(vec3(23000, Module()->TerrainHeight(23000, 30000), 30000));
    const float z = 30000 - distance;
    Drifter()->SetWorldPosition(vec3(23000, Module()->TerrainHeight(23000, z), z));
    Brain()->SetActiveEnemy(Drifter());
    Frames(2);
  }
  // What the plan puts at the head of her queue: one entry a task, by
  // class, "kept " before a kept one, and a wrapped task after its wrapper.
  static std::string Describe(const Task* task) {
    std::string out = task->IsKept() ? "kept " : "";
    out += task->GetRTTI()->GetClassNameA();
    if (const auto* wrapper = dynamic_cast<const TaskConditionalAddTask*>(task); wrapper && wrapper->m_Task)
      out += "(" + std::to_string(wrapper->m_Mask) + "):" + wrapper->m_Task->GetRTTI()->GetClassNameA();
    return out;
  }
  std::vector<std::string> Staged(Task& plan) {
    AIControllerHuman* brain = Brain();
    // A kept step (her turn toward the enemy the alarm gave her) is not
    // cleared with the queue: let it end first.
    for (int i = 0; i < 180 && brain->GetCurrentTask() && brain->GetCurrentTask()->IsKept(); ++i) Frames(1);
    brain->ClearTasks(0);
    brain->GetTasks().Clear();
    EXPECT_EQ(brain->GetCurrentTask(), nullptr) << Describe(brain->GetCurrentTask());
    plan.SetOwner(Body());
    plan.Perform();
    std::vector<std::string> staged;
    for (int i = 0; i < brain->GetTasks().Size(); ++i) staged.push_back(Describe(brain->GetTasks().At(i)));
    return staged;
  }
  static int Count(const std::vector<std::string>& staged, const std::string& entry) {
    int n = 0;
    for (const std::string& s : staged) n += s == entry;
    return n;
  }
  static std::string Join(const std::vector<std::string>& staged) {
    std::string out;
    for (const std::string& s : staged) out += s + "; ";
    return out;
  }
};

}  // namespace frontier_test
