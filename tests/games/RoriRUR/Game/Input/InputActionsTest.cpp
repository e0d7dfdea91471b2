/*
 * Exercises single input actions (keys, pad buttons, axes and hats) without the frame loop. A test
 * puts a state into the devices, hands the matching event to the action itself, and checks what a
 * recording target was sent. Device state and event are separate on purpose: polls and modifiers
 * read the devices, while sending starts from an event. The fixture adds settings and an input
 * controller, because pad numbers resolve through the controller.
 */
#include "games/RoriRUR/Game/Input/InputActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "InputTestFixture.h"
#include "games/RoriRUR/Game/Input/GameActionNames.h"

namespace input_test {
namespace {

constexpr int kShift = 42;
constexpr int kAction = 7;

// Records each action and value in the order sent. The onAction hook runs inside the dispatch, so
// a test can change the target list while the action is still walking it.
class Target : public IInputTarget {
 public:
  int GetInputGroup() const override { return 1; }
  bool IsInputActive() override { return active; }
  void OnInputAction(int action, float value) override {
    values.emplace_back(action, value);
    if (onAction) onAction();
  }

  bool active = true;
  std::vector<std::pair<int, float>> values;
  std::function<void()> onAction;
};

using Values = std::vector<std::pair<int, float>>;

class InputActionsTest : public InputTest {
 protected:
  void SetUp() override {
    // The base set-up resets the engine and the globals, so it has to come before the settings and
    // the controller are made.
    InputTest::SetUp();
    MakeSettings();
    // Pads resolve through the game's controller: pad 0 is the player's.
    controller = dynamic_cast<GameInputController*>(
        engine::ObjectManager().CreateObject(&GameInputController::s_RTTI, "Input"));
    ASSERT_NE(controller, nullptr);
    engine::Devices().SetAssignedPad(0);
    targets = {&target};
  }
  // The modifier and the exclusion are whole actions themselves; callers pass them in raw and keep
  // no pointer to them.
  static InputDigital* KeyAction(int key, InputAction* modifier = nullptr, InputAction* exclusion = nullptr) {
    return new InputDigital(InputDevices::kKeyboard, kAction, key, modifier, exclusion);
  }
  static InputAnalog* AxisAction(int axis, int half, int remap, float deadZone, float saturation,
                                 InputAction* modifier = nullptr, int paired = InputAnalog::kNoPairedAxis) {
    return new InputAnalog(0, kAction, modifier, nullptr, axis, half, remap, deadZone, saturation, paired);
  }
  // Changes the device state only. The action is told through a separate OnKey call, so state and
  // event can be tested apart.
  static void Hold(int key, bool down) { engine::Devices().InjectKey(key, down); }

  GameInputController* controller = nullptr;
  Target target;
  InputTargetList targets;
};

// Every event path sends 0 while the modifier is up; the modifier's own
// press re-sends what the action holds.
TEST_F(InputActionsTest, AModifierGatesEveryPathAndItsPressResendsTheValue) {
  std::unique_ptr<InputDigital> key(KeyAction(kW, KeyAction(kShift)));
  Hold(kW, true);
  ASSERT_TRUE(key->MatchesKey(-1, kW, true));
  key->OnKey(targets, -1, kW, true);
  // W is down, but the poll checks the modifier as well and gives 0.
  EXPECT_FLOAT_EQ(key->GetValue(), 0.0f);
  Hold(kShift, true);
  ASSERT_TRUE(key->MatchesKey(-1, kShift, true)) << "the modifier's key concerns the action";
  EXPECT_TRUE(key->OnKey(targets, -1, kShift, true));
  // The 0 comes from W pressed without Shift, the 1 from Shift pressed while W was still down.
  EXPECT_EQ(target.values, (Values{{kAction, 0.0f}, {kAction, 1.0f}}));
  EXPECT_TRUE(key->IsActive());

  target.values.clear();
  // Shift is up again before the axis and the hat get their events, so each sends 0 although its
  // own input is pushed.
  Hold(kShift, false);
  std::unique_ptr<InputAnalog> axis(AxisAction(5, 1, 0, 0.0f, 1.0f, KeyAction(kShift)));
  engine::Devices().InjectJoyAxis(0, 5, 0.75f);
  axis->OnJoyAxis(targets, 0, 5, 0.75f);
  std::unique_ptr<InputDigitalPOV> hat(new InputDigitalPOV(0, kAction, 0, 90, KeyAction(kShift), nullptr));
  hat->OnJoyPOV(targets, 0, 0, 90);
  EXPECT_EQ(target.values, (Values{{kAction, 0.0f}, {kAction, 0.0f}}));
  Hold(kShift, true);
  axis->OnKey(targets, -1, kShift, true);
  // With dead zone 0 and saturation 1 the held position passes unchanged: (0.75 - 0) / (1 - 0) =
  // 0.75.
  EXPECT_EQ(target.values.back(), std::make_pair(kAction, 0.75f));
}

// The mirror image of a modifier: pressing the exclusion's key makes the action send 0 while its
// own key stays down.
TEST_F(InputActionsTest, AHeldExclusionSilencesTheAction) {
  std::unique_ptr<InputDigital> key(KeyAction(kW, nullptr, KeyAction(kShift)));
  Hold(kW, true);
  key->OnKey(targets, -1, kW, true);
  EXPECT_FLOAT_EQ(key->GetValue(), 1.0f);
  Hold(kShift, true);
  ASSERT_TRUE(key->MatchesKey(-1, kShift, true));
  // The answer is false although the target was sent the 0, so the result does not tell whether
  // anything was sent.
  EXPECT_FALSE(key->OnKey(targets, -1, kShift, true));
  EXPECT_FLOAT_EQ(key->GetValue(), 0.0f);
  EXPECT_EQ(target.values, (Values{{kAction, 1.0f}, {kAction, 0.0f}}));
}

struct ShapeCase {
  int half;
  int remap;
  float deadZone;
  float saturation;
  float x;
  float expected;
  const char* what;
};

TEST_F(InputActionsTest, ShapeTakesTheHalfOrRemapsThenNormalises) {
  // Half 1 or -1 keeps one side of the axis and makes it positive; with half 0, remap 1 turns 0.5
  // into (1 - 0.5) / 2 = 0.25. What lies between dead zone and saturation is then stretched: (0.5
  // - 0.2) / (0.8 - 0.2) = 0.5. When the two limits are equal that divisor would be 0, and the
  // value passes through as it is, even below the dead zone.
  const ShapeCase cases[] = {
      {1, 0, 0.0f, 1.0f, -0.6f, 0.0f, "half 1 pushed negative"},
      {-1, 0, 0.0f, 1.0f, -0.6f, 0.6f, "half -1 pushed negative"},
      {0, -1, 0.0f, 1.0f, 0.0f, 0.5f, "whole axis remapped -1 at rest"},
      {0, 1, 0.0f, 1.0f, 0.5f, 0.25f, "whole axis remapped 1"},
      {0, 0, 0.0f, 1.0f, -0.4f, -0.4f, "whole axis as it is"},
      {1, 0, 0.2f, 0.8f, 0.5f, 0.5f, "between dead zone and saturation"},
      {1, 0, 0.2f, 0.8f, 0.8f, 1.0f, "equal to the saturation: scaled"},
      {0, 0, 0.2f, 0.8f, -0.8f, -1.0f, "equal to the negative saturation"},
      {1, 0, 0.2f, 0.8f, 0.9f, 1.0f, "past the saturation"},
      {1, 0, 0.2f, 0.8f, 0.2f, 0.0f, "equal to the dead zone"},
      {1, 0, 0.2f, 0.8f, 0.1f, 0.0f, "inside the dead zone"},
      {0, 0, 0.2f, 0.8f, -0.5f, -0.5f, "negative between: (v + lo) / (hi - lo)"},
      {1, 0, 0.3f, 0.3f, 0.2f, 0.2f, "dead zone equal to saturation"},
  };
  for (const ShapeCase& c : cases) {
    // No device input is needed: Shape gets the raw position as its argument.
    std::unique_ptr<InputAnalog> axis(AxisAction(2, c.half, c.remap, c.deadZone, c.saturation));
    EXPECT_NEAR(axis->Shape(c.x), c.expected, 1e-6f) << c.what;
  }
}

// An axis judged with the other axis of its stick: the other axis's event
// sends this axis's own value, under the round dead zone.
TEST_F(InputActionsTest, APairedAxisEventSendsTheOwnAxisValue) {
  // The action's own limits play no part once an axis is paired: with 0.5 and 0.9 the result below
  // would be (0.8 - 0.5) / (0.9 - 0.5) = 0.75, whereas the expected value uses the stick's dead
  // zone and a saturation of 1.
  std::unique_ptr<InputAnalog> axis(AxisAction(3, 1, 0, 0.5f, 0.9f, nullptr, 4));
  ASSERT_TRUE(axis->MatchesJoyAxis(0, 4, 0.1f));
  EXPECT_FALSE(axis->MatchesJoyAxis(0, 0, 0.1f));
  EXPECT_FALSE(axis->MatchesJoyAxis(1, 3, 0.1f));
  // The event for axis 4 carries only that axis's value, so the 0.8 has to be found in the device
  // state.
  engine::Devices().InjectJoyAxis(0, 3, 0.8f);
  engine::Devices().InjectJoyAxis(0, 4, 0.0f);
  axis->OnJoyAxis(targets, 0, 4, 0.0f);
  const float lo = input_dead_zone::OfAxis(3);
  ASSERT_EQ(target.values.size(), 1u);
  EXPECT_NEAR(target.values[0].second, (0.8f - lo) / (1.0f - lo), 1e-5f);
  EXPECT_NEAR(axis->GetValue(), target.values[0].second, 1e-6f) << "the poll reads the same state";
  // Pushing the other axis past its dead zone takes this one's away.
  engine::Devices().InjectJoyAxis(0, 4, 0.5f);
  axis->OnJoyAxis(targets, 0, 4, 0.5f);
  // The dead zone left for axis 3 is now 0, which gives (0.8 - 0) / (1 - 0) = 0.8.
  EXPECT_NEAR(target.values[1].second, 0.8f, 1e-5f);
}

TEST_F(InputActionsTest, PollsReadTheDevicesNotTheLastValueSent) {
  std::unique_ptr<InputDigital> key(KeyAction(kW));
  EXPECT_FLOAT_EQ(key->GetValue(), 0.0f);
  Hold(kW, true);
  EXPECT_FLOAT_EQ(key->GetValue(), 1.0f) << "nothing was sent, the key is down";
  std::unique_ptr<InputDigital> pad(new InputDigital(0, kAction, kPadA, nullptr, nullptr));
  engine::Devices().InjectJoyButton(0, kPadA, true);
  EXPECT_TRUE(pad->IsActive());
  std::unique_ptr<InputDigital> secondPad(new InputDigital(1, kAction, kPadA, nullptr, nullptr));
  EXPECT_FALSE(secondPad->IsActive()) << "no pad resolves for device 1";
  std::unique_ptr<InputAnalog> axis(AxisAction(5, 1, 0, 0.0f, 1.0f));
  engine::Devices().InjectJoyAxis(0, 5, 0.4f);
  EXPECT_NEAR(axis->GetValue(), 0.4f, 1e-6f);
  std::unique_ptr<InputDigitalPOV> hat(new InputDigitalPOV(0, kAction, 0, 0, nullptr, nullptr));
  // The event is taken and sent, yet the poll below stays at 0 because a hat does not read the
  // device.
  EXPECT_TRUE(hat->OnJoyPOV(targets, 0, 0, 0));
  EXPECT_FLOAT_EQ(hat->GetValue(), 0.0f) << "hats are heard through their events";
  EXPECT_FALSE(hat->Update(targets));
}

TEST_F(InputActionsTest, ADiagonalHoldsBothNeighboursAndTheCentreLetsGo) {
  std::vector<std::unique_ptr<InputDigitalPOV>> hats;
  // Each binding uses its direction as its action id, so the recorded values name the directions
  // directly.
  for (int direction : {0, 90, 180, 270}) hats.emplace_back(new InputDigitalPOV(0, direction, 0, direction, nullptr, nullptr));
  const auto values = [&](int angle) {
    target.values.clear();
    for (auto& hat : hats) {
      if (hat->MatchesJoyPOV(0, 0, angle)) hat->OnJoyPOV(targets, 0, 0, angle);
    }
    // The result pairs the number of values sent, zeros included, with those above 0. The number
    // shows that the other directions were told to let go, not just left out.
    Values held;
    for (const auto& [action, value] : target.values) {
      if (value > 0.0f) held.emplace_back(action, value);
    }
    return std::make_pair(target.values.size(), held);
  };
  EXPECT_EQ(values(45), std::make_pair(size_t{4}, Values{{0, 1.0f}, {90, 1.0f}}));
  // The directions wrap round: 315 lies 45 degrees from 270 and 45 from 0, so both count as held.
  EXPECT_EQ(values(315), std::make_pair(size_t{4}, Values{{0, 1.0f}, {270, 1.0f}}));
  EXPECT_EQ(values(180), std::make_pair(size_t{4}, Values{{180, 1.0f}})) << "a jump lets go of the old direction";
  EXPECT_EQ(values(-1), std::make_pair(size_t{4}, Values{})) << "centred: every binding of the hat cleared";
  EXPECT_FALSE(hats[0]->MatchesJoyPOV(0, 1, 0)) << "another hat";
  EXPECT_FALSE(hats[0]->MatchesJoyPOV(1, 0, 0)) << "another device";
}

TEST_F(InputActionsTest, ATargetRemovedDuringTheDispatchGetsNothing) {
  Target second;
  Target asleep;
  asleep.active = false;
  targets = {&target, &second, &asleep};
  // Takes the second target out while the first is being served. The dispatch has to notice the
  // change in the list, or it would go on to a target that has left.
  target.onAction = [&] { targets.erase(targets.begin() + 1); };
  std::unique_ptr<InputDigital> key(KeyAction(kW));
  // One target taking the value is enough for true; the sleeping one is passed over.
  EXPECT_TRUE(key->OnKey(targets, -1, kW, true));
  EXPECT_EQ(target.values.size(), 1u);
  EXPECT_TRUE(second.values.empty());
  EXPECT_TRUE(asleep.values.empty());
  target.onAction = nullptr;
  targets = {&asleep};
  EXPECT_FALSE(key->OnKey(targets, -1, kW, true)) << "no target took it";
}

TEST_F(InputActionsTest, DisplayTextsQuoteKeysButNotPadGlyphs) {
  std::unique_ptr<InputDigital> w(KeyAction(kW));
  EXPECT_EQ(w->GetDisplayText(), qrv::wstring(L"'W'"));
  EXPECT_EQ(w->GetBindingText(), qrv::wstring(L"W"));
  std::unique_ptr<InputDigital> a(new InputDigital(0, kAction, kPadA, nullptr, nullptr));
  EXPECT_TRUE(a->HasPadGlyph());
  const qrv::wstring glyph = a->GetBindingText();
  EXPECT_FALSE(glyph.empty());
  EXPECT_EQ(a->GetDisplayText(), glyph);
  // A keyboard modifier brings the quotes back, even though the main button is a pad glyph.
  std::unique_ptr<InputDigital> modified(new InputDigital(0, kAction, kPadA, KeyAction(kShift), nullptr));
  const qrv::wstring text = modified->GetDisplayText();
  EXPECT_EQ(text.c_str()[0], L'\'');
  EXPECT_NE(std::wstring(text.c_str()).find(L" + "), std::wstring::npos);
  // Code 0 names no key, and the text is then empty, not a pair of quotes.
  std::unique_ptr<InputDigital> unnamed(KeyAction(0));
  EXPECT_TRUE(unnamed->GetDisplayText().empty());
  EXPECT_FALSE(w->HasPadGlyph());
}

// The match is case sensitive, and -1 stands for a name that gives no action, the empty one
// included.
TEST_F(InputActionsTest, ActionIdsByExactName) {
  EXPECT_EQ(FindInputActionId("_ACTION_JUMP"), 121);
  EXPECT_EQ(FindInputActionId("_action_jump"), -1);
  EXPECT_EQ(FindInputActionId("_ACTION_KINECT_FIRST"), 30);
  EXPECT_EQ(FindInputActionId("_UNDEF"), -1);
  EXPECT_EQ(FindInputActionId(""), -1);
  EXPECT_EQ(FindInputActionId("_ACTION_NOPE"), -1);
}

}  // namespace
}  // namespace input_test
