#include "games/RoriRUR/Game/Input/GameInputController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "InputTestFixture.h"
#include "platform/engine/core/frame_loop.h"

namespace input_test {
namespace {

class Listener : public IInputTarget {
 public:
  explicit Listener(int group) : group_(group) {}
  int GetInputGroup() const override { return group_; }
  void OnInputAction(int action, float value) override { actions.emplace_back(action, value); }
  void OnInputReleased() override { notices += "R"; }
  void OnInputResetDone() override { notices += "D"; }
  void OnInputResetBegin() override { notices += "B"; }
  void OnInputActionsReset() override { notices += "A"; }

  std::vector<std::pair<int, float>> actions;
  std::string notices;

 private:
  int group_;
};

class GameInputControllerTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    MakeSettings();
    controller = MakeRunningController();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(g_pGameInputController, controller);
    controller->AddListener(&game);
    controller->AddListener(&menu);
  }
  void Frame() { engine::FrameLoop().RunFrame(nullptr); }

  GameInputController* controller = nullptr;
  Listener game{1};
  Listener menu{2};
};

TEST_F(GameInputControllerTest, InjectedKeysBecomeActionsOfTheirGroup) {
  engine::Devices().InjectKey(kUp, true);
  Frame();
  EXPECT_TRUE(controller->IsActionActive(0));
  engine::Devices().InjectKey(kUp, false);
  engine::Devices().InjectMouseButton(0, true);
  Frame();
  EXPECT_EQ(game.actions, (std::vector<std::pair<int, float>>{{0, 1.0f}, {0, 0.0f}, {3, 1.0f}}));
  EXPECT_TRUE(menu.actions.empty());

  // Space needs Ctrl held with it: alone it sends 0, and Ctrl's press sends
  // what Space holds.
  game.actions.clear();
  engine::Devices().InjectKey(kSpace, true);
  Frame();
  EXPECT_EQ(game.actions, (std::vector<std::pair<int, float>>{{2, 0.0f}}));
  EXPECT_FALSE(controller->IsActionActive(2));
  engine::Devices().InjectKey(kCtrl, true);
  Frame();
  EXPECT_EQ(game.actions, (std::vector<std::pair<int, float>>{{2, 0.0f}, {2, 1.0f}}));
  EXPECT_TRUE(controller->IsActionActive(2));
}

TEST_F(GameInputControllerTest, NothingReachesTheActionsWithoutARunningLevel) {
  g_RunningLevel.level = nullptr;
  engine::Devices().InjectKey(kUp, true);
  Frame();
  EXPECT_TRUE(game.actions.empty());
}

TEST_F(GameInputControllerTest, PadAxesGiveHalfAxisValuesAndRememberThePad) {
  engine::Devices().InjectJoyAxis(1, 0, 0.55f);
  Frame();
  // Before any pad is known the binding's own dead zone (0.1) applies.
  ASSERT_EQ(game.actions.size(), 1u);
  EXPECT_NEAR(game.actions[0].second, 0.5f, 1e-5f);
  EXPECT_EQ(controller->GetLastDevice(), 1);
  engine::Devices().InjectJoyButton(1, kPadA, true);
  engine::Devices().InjectJoyAxis(1, 0, 0.55f);
  Frame();
  EXPECT_TRUE(controller->IsActionActive(4));
  // The pad is known, so the stick's own round dead zone applies (pair at rest).
  const float deadZone = 0.23953247f;
  EXPECT_NEAR(controller->GetActionValue(6), (0.55f - deadZone) / (1.0f - deadZone), 1e-5f);
  engine::Devices().InjectJoyAxis(1, 0, -0.9f);  // the other half of the axis
  Frame();
  EXPECT_FLOAT_EQ(controller->GetActionValue(6), 0.0f);
}

TEST_F(GameInputControllerTest, AnotherPadTakesOverOnlyAfterTwoSeconds) {
  engine::Devices().InjectJoyButton(1, kPadA, true);
  Frame();
  engine::Devices().InjectJoyButton(1, kPadA, false);
  engine::Devices().InjectJoyButton(0, kPadA, true);
  Frame();
  EXPECT_EQ(controller->GetLastDevice(), 1);
  EXPECT_FALSE(controller->IsActionActive(4));
  engine::FrameLoop().RunSeconds(2.1, nullptr);
  engine::Devices().InjectJoyButton(0, kPadA, true);
  Frame();
  EXPECT_EQ(controller->GetLastDevice(), 0);
  EXPECT_TRUE(controller->IsActionActive(4));
}

TEST_F(GameInputControllerTest, AnAssignedPadIsTheOnlyOneHeard) {
  engine::Devices().SetAssignedPad(0);
  engine::FrameLoop().RunSeconds(3.0, nullptr);
  engine::Devices().InjectJoyButton(1, kPadA, true);
  Frame();
  EXPECT_FALSE(controller->IsActionActive(4));
  EXPECT_EQ(controller->GetActivePad(nullptr), 0);
  int networkPlayer = 0;
  EXPECT_EQ(controller->GetActivePad(&networkPlayer), -1);
}

TEST_F(GameInputControllerTest, DisconnectingTheLastPadResetsEveryActionButOne) {
  engine::Devices().InjectKey(kEnter, true);
  engine::Devices().InjectKey(kUp, true);
  engine::Devices().InjectJoyButton(1, kPadA, true);
  Frame();
  game.notices.clear();
  engine::Devices().InjectJoyState(1, false);
  Frame();
  EXPECT_EQ(controller->GetLastDevice(), -1);
  // Every action but 19 sent its neutral value; the pad's button reads
  // released now that no pad resolves.
  std::vector<int> reset;
  for (const auto& [action, value] : game.actions) {
    if (value == 0.0f) reset.push_back(action);
  }
  EXPECT_NE(std::find(reset.begin(), reset.end(), 0), reset.end());
  EXPECT_NE(std::find(reset.begin(), reset.end(), 4), reset.end());
  EXPECT_EQ(std::find(reset.begin(), reset.end(), GameInputController::kResetExemptAction), reset.end());
  EXPECT_FALSE(controller->IsActionActive(4));
  EXPECT_TRUE(controller->IsActionActive(GameInputController::kResetExemptAction));
  EXPECT_EQ(game.notices, "BAD");
}

TEST_F(GameInputControllerTest, FunctionKeysWithCtrlOnly) {
  InputSettings* input = g_pSettings->GetInputSettings();
  input->SetBinding(8, Key(kF5));
  controller->RefreshBindings();
  g_DeveloperOptions.UseFKeysWithCtrl = true;
  engine::Devices().InjectKey(kF5, true);
  Frame();
  EXPECT_TRUE(game.actions.empty());
  engine::Devices().InjectKey(kCtrl, true);
  engine::Devices().InjectKey(kF5, true);
  Frame();
  // Ctrl is action 2's modifier as well, which re-sends its (released) value.
  EXPECT_EQ(game.actions, (std::vector<std::pair<int, float>>{{2, 0.0f}, {8, 1.0f}}));
}

TEST_F(GameInputControllerTest, ListenersChangeGroupsAndHearReleases) {
  controller->AddListener(&game);
  EXPECT_EQ(controller->GetListeners()[1].size(), 1u);
  controller->Disable();
  EXPECT_EQ(game.notices, "R");
  engine::Devices().InjectKey(kUp, true);
  Frame();
  EXPECT_TRUE(game.actions.empty());  // no longer registered for keys
  controller->RemoveListener(&game);
  EXPECT_TRUE(controller->GetListeners()[1].empty());
}

// A key that goes down while the controller cannot hear it (its requests
// given up under a fade, or the host's input block) reaches the listeners
// when the controller listens again, and again after every later reset while
// it stays down; a press the listeners heard is only reset, never repeated.
TEST_F(GameInputControllerTest, APressNobodyHeardIsSentWhenTheControllerListensAgain) {
  using Sent = std::vector<std::pair<int, float>>;
  const auto sentFor = [&](int action) {
    Sent only;
    for (const auto& entry : game.actions) {
      if (entry.first == action) only.push_back(entry);
    }
    return only;
  };
  struct Case {
    const char* name;
    bool disable;    // the fade's way: the requests are given up
    bool block;      // the host's input block
    bool heardUp;    // Up went down while the controller heard it
    bool releaseUp;  // and came up again before the controller listens
    Sent expected;   // what action 0 sent from the first press on
  };
  const Case cases[] = {
      {"pressed behind a fade", true, false, false, false, {{0, 0.0f}, {0, 1.0f}, {0, 0.0f}, {0, 1.0f}}},
      {"pressed in the host's block", false, true, false, false, {{0, 0.0f}, {0, 1.0f}, {0, 0.0f}, {0, 1.0f}}},
      {"pressed and let go behind a fade", true, false, false, true, {{0, 0.0f}, {0, 0.0f}}},
      {"heard before the reset", false, false, true, false, {{0, 1.0f}, {0, 0.0f}, {0, 0.0f}}},
      {"heard, then held through a fade", true, false, true, false,
       {{0, 1.0f}, {0, 0.0f}, {0, 1.0f}, {0, 0.0f}, {0, 1.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.actions.clear();
    if (c.heardUp) {
      engine::Devices().InjectKey(kUp, true);
      Frame();
    }
    if (c.disable) controller->Disable();
    if (c.block) g_pTools->SetInputBlocked(true);
    if (!c.heardUp) engine::Devices().InjectKey(kUp, true);
    Frame();
    if (c.releaseUp) {
      engine::Devices().InjectKey(kUp, false);
      Frame();
    }
    if (c.block) g_pTools->SetInputBlocked(false);
    // The fade's end refreshes the controller twice: its window and its module.
    controller->Reenable();
    controller->Reenable();
    EXPECT_EQ(sentFor(0), c.expected);
    EXPECT_EQ(controller->IsActionActive(0), !c.releaseUp);
    engine::Devices().InjectKey(kUp, false);
    Frame();
  }
}

TEST_F(GameInputControllerTest, KeyTextsAndPlaceholders) {
  EXPECT_EQ(GetInputActionKeyName(0, controller, false), L"Up");
  EXPECT_EQ(GetInputActionKeyName(99, controller, false), L"???");
  EXPECT_EQ(GetInputActionText(102, controller), L"Up / Down / ??? / ???");
  EXPECT_EQ(ExpandKeyPlaceholders(L"Press %KEY(Forward) or %KEY(Nope) %KEY(Jump", false),
            L"Press Up or %KEY(Nope) %KEY(Jump");
}

}  // namespace
}  // namespace input_test
