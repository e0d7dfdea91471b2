// A pause-game hint's release conditions on the game's input controller and
// its bindings: held together, any input, the prompt from the bindings, the
// replay of the releasing presses into the controller, and the saved form.
#include "games/RoriRUR/Game/Hints/HintReleaseConditions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Input/InputTestFixture.h"

namespace hint_conditions_test {
namespace {

using input_test::kDown;
using input_test::kPadA;
using input_test::kUp;

// Bound in the test presets: 0 Up, 1 Down, 4 pad A. Action 7 has no key
// and none free.
constexpr int kFire = 0, kJump = 1, kPadAction = 4, kUnbound = 7;
constexpr int kDpadDown = 0xF0B;
constexpr int kConverterButtonSource = 257;

class Listener : public IInputTarget {
 public:
  int GetInputGroup() const override { return 1; }
  void OnInputAction(int action, float value) override { actions.emplace_back(action, value); }
  std::vector<std::pair<int, float>> actions;
};

HintReleaseCondition* Condition(std::initializer_list<int> actions) {
  auto* condition = new HintReleaseCondition;
  for (int id : actions) condition->AddAction(new HintReleaseAction(id));
  return condition;
}

class HintReleaseConditionsTest : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    MakeSettings();
    controller = MakeRunningController();
    ASSERT_NE(controller, nullptr);
    controller->AddListener(&listener);
  }
  // A key goes down or up on the keyboard and the hint hears it.
  static void Key(HintReleaseConditions& set, int key, bool down) {
    engine::Devices().InjectKey(key, down);
    set.OnKey(key, down, 0);
  }
  static void Frame() { engine::FrameLoop().RunFrame(nullptr); }
  static std::wstring BindingOf(int action) {
    return g_pGameInputController->GetAction(action)->GetBindingText().c_str();
  }

  GameInputController* controller = nullptr;
  Listener listener;
};

TEST_F(HintReleaseConditionsTest, AConditionHoldsOnlyWhileAllItsActionsAreHeldAndItsPressesReplayIntoTheGame) {
  HintReleaseConditions set;
  set.AddCondition(Condition({kFire, kJump}));
  Key(set, kUp, true);
  EXPECT_FALSE(set.IsSatisfied());
  // Fire let go before jump comes: not both at once.
  Key(set, kUp, false);
  Key(set, kDown, true);
  EXPECT_FALSE(set.IsSatisfied());
  std::unique_ptr<HintSavedInputList> none(set.TakeSavedInputs());
  EXPECT_EQ(none->GetCount(), 0);
  Key(set, kUp, true);
  EXPECT_TRUE(set.IsSatisfied());

  std::vector<InputAction*> released;
  set.CollectReleaseActions(released);
  EXPECT_EQ(released, (std::vector<InputAction*>{controller->GetAction(kFire), controller->GetAction(kJump)}));
  // The presses, in the condition's order, reach the game's actions.
  std::unique_ptr<HintSavedInputList> saved(set.TakeSavedInputs());
  ASSERT_EQ(saved->GetCount(), 2);
  EXPECT_EQ(saved->Get(0)->keyCode, kUp);
  EXPECT_EQ(saved->Get(1)->keyCode, kDown);
  EXPECT_EQ(saved->Get(2), nullptr);
  listener.actions.clear();
  saved->ReplayAll(*controller);
  EXPECT_EQ(listener.actions, (std::vector<std::pair<int, float>>{{kFire, 1.0f}, {kJump, 1.0f}}));

  // Reset forgets the presses and the mark.
  set.Reset();
  EXPECT_FALSE(set.GetCondition(0)->GetAction(0)->IsPressed());
  set.CollectReleaseActions(released);
  EXPECT_TRUE(released.empty());
}

TEST_F(HintReleaseConditionsTest, WithoutConditionsAnyRealPressReleasesButTheStickConvertersClicksDoNot) {
  struct Case {
    const char* what;
    std::function<void(HintReleaseConditions&)> input;
    bool releases;
  };
  const Case cases[] = {
      {"a stick click", [](HintReleaseConditions& s) { s.OnKey(kDpadDown, true, HintReleaseConditions::kStickKeySource); },
       false},
      {"a key let go", [](HintReleaseConditions& s) { s.OnKey(kUp, false, 0); }, false},
      {"a pad axis", [](HintReleaseConditions& s) { s.OnJoyAxis(0, 1, -1.0f); }, false},
      {"a button click", [](HintReleaseConditions& s) { s.OnKey(kDpadDown, true, kConverterButtonSource); }, true},
      {"a key", [](HintReleaseConditions& s) { s.OnKey(kUp, true, 0); }, true},
      {"a mouse button", [](HintReleaseConditions& s) { s.OnMouseButton(1, true); }, true},
      {"the D-pad", [](HintReleaseConditions& s) { s.OnJoyButton(0, kDpadDown, true); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HintReleaseConditions set(false);
    c.input(set);
    EXPECT_EQ(set.IsSatisfied(), c.releases);
  }
  // Made from the hints file, a set starts released until its menu resets it.
  HintReleaseConditions fromFile(true);
  EXPECT_TRUE(fromFile.IsSatisfied());
  fromFile.Reset();
  EXPECT_FALSE(fromFile.IsSatisfied());
}

TEST_F(HintReleaseConditionsTest, APadTheControllerDoesNotAcceptChangesNothing) {
  // Pad 1 is the player's; pad 0 only waits its turn.
  engine::Devices().InjectJoyButton(1, kPadA, true);
  Frame();
  engine::Devices().InjectJoyButton(1, kPadA, false);
  Frame();
  HintReleaseConditions set;
  set.AddCondition(Condition({kPadAction}));
  engine::Devices().InjectJoyButton(0, kPadA, true);
  set.OnJoyButton(0, kPadA, true);
  EXPECT_FALSE(set.IsSatisfied());
  HintReleaseConditions any(false);
  any.OnJoyButton(0, kPadA, true);
  EXPECT_FALSE(any.IsSatisfied());
  engine::Devices().InjectJoyButton(1, kPadA, true);
  set.OnJoyButton(1, kPadA, true);
  EXPECT_TRUE(set.IsSatisfied());
  std::unique_ptr<HintSavedInputList> saved(set.TakeSavedInputs());
  ASSERT_EQ(saved->GetCount(), 1);
  EXPECT_EQ(saved->Get(0)->kind, HintSavedInput::kPadButton);
  EXPECT_EQ(saved->Get(0)->joystick, 1);
}

TEST_F(HintReleaseConditionsTest, ConditionsThatCannotBeBoundLetThePlayerGo) {
  HintReleaseConditions unbound;
  unbound.AddCondition(Condition({kUnbound}));
  unbound.EnsureBindings();
  EXPECT_FALSE(unbound.GetCondition(0)->GetAction(0)->HasBinding());
  EXPECT_TRUE(unbound.IsSatisfied());
  // One bindable condition not held keeps the hint.
  HintReleaseConditions mixed;
  mixed.AddCondition(Condition({kUnbound}));
  mixed.AddCondition(Condition({kFire}));
  EXPECT_FALSE(mixed.IsSatisfied());
  // An action the controller has no input action for never counts.
  HintReleaseConditions missing;
  missing.AddCondition(Condition({kFire, 999}));
  Key(missing, kUp, true);
  EXPECT_FALSE(missing.GetCondition(0)->GetAction(1)->IsPressed());
  EXPECT_EQ(missing.GetCondition(0)->GetAction(5), nullptr);
  EXPECT_EQ(missing.GetCondition(3), nullptr);
}

TEST_F(HintReleaseConditionsTest, ThePromptNamesTheBoundKeysInQuotesJoinedByOr) {
  engine::Tools().SetTextEntry("MenuHint_PressKey", L"Press %s to go on", 0);
  engine::Tools().SetTextEntry("or", L"or", 0);
  HintReleaseConditions set;
  set.AddCondition(Condition({kFire}));
  set.AddCondition(Condition({kJump, kUnbound}));
  ASSERT_FALSE(BindingOf(kFire).empty());
  qrv::wstring prompt;
  set.GetPromptText(prompt);
  EXPECT_EQ(std::wstring(prompt.c_str()),
            L"Press '" + BindingOf(kFire) + L"' or '" + BindingOf(kJump) + L"' to go on");
  qrv::wstring key;
  set.GetCondition(1)->GetAction(1)->GetKeyText(key);
  EXPECT_TRUE(key.empty());
  // Two bound actions of one condition go together with "+".
  HintReleaseConditions both;
  both.AddCondition(Condition({kFire, kJump}));
  both.GetPromptText(prompt);
  EXPECT_EQ(std::wstring(prompt.c_str()), L"Press '" + BindingOf(kFire) + L"'+'" + BindingOf(kJump) + L"' to go on");
  // Nothing bound, nothing to say.
  HintReleaseConditions unbound;
  unbound.AddCondition(Condition({kUnbound}));
  unbound.GetPromptText(prompt);
  EXPECT_TRUE(prompt.empty());
}

TEST_F(HintReleaseConditionsTest, TheSavedFormBringsBackConditionsPressesAndTheirEvents) {
  HintReleaseConditions set;
  set.AddCondition(Condition({kFire, kJump}));
  set.AddCondition(Condition({kPadAction}));
  Key(set, kUp, true);
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  set.Save(*root);
  const std::vector<uint8_t> bytes(engine::savechunks::GetRootBytes(root.get()),
                                   engine::savechunks::GetRootBytes(root.get()) + root->GetSize());

  HintReleaseConditions loaded;
  loaded.AddCondition(Condition({kUnbound}));
  std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  loaded.Load(*in);
  EXPECT_FALSE(in->Failed());
  ASSERT_EQ(loaded.GetCount(), 2);
  ASSERT_EQ(loaded.GetCondition(0)->GetCount(), 2);
  EXPECT_EQ(loaded.GetCondition(0)->GetAction(1)->GetActionId(), kJump);
  EXPECT_EQ(loaded.GetCondition(1)->GetAction(0)->GetActionId(), kPadAction);
  const HintReleaseAction* fire = loaded.GetCondition(0)->GetAction(0);
  EXPECT_TRUE(fire->IsPressed());
  ASSERT_NE(fire->GetSavedInput(), nullptr);
  EXPECT_EQ(fire->GetSavedInput()->keyCode, kUp);
  EXPECT_TRUE(fire->GetSavedInput()->keyPressed);
  EXPECT_EQ(loaded.GetCondition(0)->GetAction(1)->GetSavedInput(), nullptr);
  // Held jump completes the loaded condition as it would have the saved one.
  Key(loaded, kDown, true);
  EXPECT_TRUE(loaded.IsSatisfied());

  // A cut-off form fails its chunk and leaves nothing half read.
  for (size_t cut : {size_t{3}, bytes.size() / 2, bytes.size() - 2}) {
    SCOPED_TRACE(cut);
    HintReleaseConditions partial;
    std::unique_ptr<ISGChunk> shortIn(engine::savechunks::OpenRootChunk(static_cast<int>(cut), bytes.data()));
    partial.Load(*shortIn);
    EXPECT_TRUE(shortIn->Failed());
    EXPECT_EQ(partial.GetCount(), 0);
    EXPECT_FALSE(partial.HasAnyInput());
  }
}

}  // namespace
}  // namespace hint_conditions_test
