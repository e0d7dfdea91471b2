// The being controller as an input target: what it passes on, with and
// without a being, enabled or not, blocked or not, and with or without the
// game's input controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Being/BeingController.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Records what the base would hand a derived controller.
class RecordingController : public BeingController {
 public:
  // Stores the pair and does nothing else, so the size of the list tells how many actions got
  // through the checks in OnInputAction.
  void HandleInputAction(int action, float value) override { handled.emplace_back(action, value); }
  std::vector<std::pair<int, float>> handled;
};

class BeingControllerTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
    being = Make<GameObject>("Rider");
  }
  // Reads the global input controller, which must exist when this is called. Taking the target as
  // IInputTarget converts the pointer to the type the lists hold, so the search compares like with
  // like.
  static bool Listens(IInputTarget* target, int group) {
    const auto& list = g_pGameInputController->GetListeners()[static_cast<size_t>(group)];
    return std::find(list.begin(), list.end(), target) != list.end();
  }
  GameObject* being = nullptr;
};

TEST_F(BeingControllerTest, ForwardsOnlyWithABeingWhileEnabledAndCanControlOnlyUnblocked) {
  RecordingController controller;
  controller.OnInputAction(3, 1.0f);
  EXPECT_TRUE(controller.handled.empty()) << "no being: nothing, although enabled";
  EXPECT_FALSE(controller.CanControl());

  controller.SetBeing(being);
  controller.OnInputAction(3, 0.5f);
  ASSERT_EQ(controller.handled.size(), 1u);
  // Both the action number and the value arrive unchanged.
  EXPECT_EQ(controller.handled[0], (std::pair<int, float>{3, 0.5f}));
  EXPECT_TRUE(controller.CanControl());

  controller.SetInputBlocked(true);
  EXPECT_FALSE(controller.CanControl());
  controller.OnInputAction(4, 1.0f);
  EXPECT_EQ(controller.handled.size(), 2u) << "blocking stops control, not forwarding";
  // The reset lifts the block as well, so a block set earlier does not outlast it.
  controller.OnInputActionsReset();
  EXPECT_FALSE(controller.IsInputBlocked());

  controller.SetEnabled(false);
  controller.OnInputAction(5, 1.0f);
  // The count is still 2 from the blocked step above, so action 5 was dropped. Disabling does not
  // detach the being.
  EXPECT_EQ(controller.handled.size(), 2u) << "disabled, with the being still controlled";
  EXPECT_EQ(controller.GetBeing(), being);
  EXPECT_EQ(controller.GetInputPriority(), 1);
}

TEST_F(BeingControllerTest, RegistersWithTheInputControllerByItsPriorityAndLeavesWhenDestroyed) {
  // The first half relies on there being no input controller yet, so it has to run before one is
  // created below.
  ASSERT_EQ(g_pGameInputController, nullptr);
  auto* alone = Make<BeingController>("Alone");
  ASSERT_NE(alone, nullptr) << "works as an object without an input controller";
  alone->SetBeing(being);
  EXPECT_TRUE(alone->IsInputActive());
  engine::ObjectManager().DeleteObject(alone);

  // Creating this object also sets g_pGameInputController. It comes before the being controller,
  // which is then found in listener group 1, the same number as its input priority.
  auto* input = dynamic_cast<GameInputController*>(
      engine::ObjectManager().CreateObject(&GameInputController::s_RTTI, "Input"));
  ASSERT_EQ(g_pGameInputController, input);
  auto* controller = Make<BeingController>("Controller");
  EXPECT_TRUE(Listens(controller, 1));
  EXPECT_FALSE(Listens(controller, 0));
  std::string state;
  controller->SetBeing(being);
  controller->DescribeState(state);
  EXPECT_EQ(state, "being=Rider enabled");
  // The being controller goes first, because Listens still needs the input controller to look
  // through its lists.
  engine::ObjectManager().DeleteObject(controller);
  EXPECT_FALSE(Listens(controller, 1));
  engine::ObjectManager().DeleteObject(input);
}

}  // namespace
}  // namespace rorirur_test
