/*
 * Checks the race's input settings through their public calls: action names and groups, the
 * binding that a built-in preset gives, the dead zone per axis, and how a whole set is put
 * together from one keyboard and one pad preset. Some tests ask a plain settings object, others
 * start from CreateWithDefaults, change a preset or a custom binding and read the set back. The
 * preset queries hand over a new object that the test frees, while what GetBinding returns is only
 * looked at. The quick-key defaults are state outside any settings object, so the test that
 * changes them ends with them at zero.
 */
#include "games/RoriRUR/Game/Input/InputQuickKeys.h"
#include "race/Game/InputSettingsKelvo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KelvoSettingsFixture.h"

namespace kelvo_test {
namespace {

using InputSettingsKelvoTest = KelvoSettingsTest;

TEST_F(InputSettingsKelvoTest, ActionNamesCoverTheRaceAndTheFrameworkNumbers) {
  const InputSettingsKelvo input;
  const struct {
    int action;
    const char* name;
  } cases[] = {
      {0, "&ActionName_Forward&"},      {17, "&ActionName_InGameMenu&"},       {20, "&ActionName_InGameMenu&"},
      {35, "Unknown"},                  {36, "&ActionName_QuickLoad&"},        {40, "&ActionName_StopSpectator&"},
      {41, "&ActionName_Kick&"},        {55, "Unknown"},                       {70, "&ActionName_DragInWhip&"},
      {128, "&ActionName_RunToggle&"},  {129, "&ActionName_Run&"},             {131, "&ActionName_SelectPistolRight&"},
      {132, "Unknown"},                 {-1, "Unknown"},
  };
  for (const auto& c : cases) EXPECT_STREQ(input.GetActionName(c.action), c.name) << c.action;
  // The count bounds the actions that get a binding, not the names: numbers outside it, such as
  // 41, 70 and 128, still have a name of their own.
  EXPECT_EQ(input.GetActionCount(), 41);
  for (int action = 0; action < input.GetActionCount(); ++action) {
    // The in-game menu, the objectives, the logs and the quick load and save
    // go to the level module.
    const bool module = action == 17 || action == 20 || action == 33 || action == 34 || action == 36 || action == 37;
    // No number in the range goes without a group: action 35 has no name, yet it answers group 1.
    EXPECT_EQ(input.GetActionGroup(action), module ? 2 : 1) << action;
  }
}

enum class List { kKeyboard, kPad };

// One row asks a list for one preset and action and says what must come back. The trailing
// defaults let a row stop early, but a row with a count of 2 must write out the unused direction 0
// to reach that field.
struct Expected {
  List list;
  int preset;
  int action;
  int type;  // kInputSettingNone: no default
  int device = 0;
  // Compared with the code of a digital binding and with the axis number of an analog one.
  int codeOrAxis = 0;
  int direction = 0;  // analog only
  int count = 1;      // digital only
};

TEST_F(InputSettingsKelvoTest, PresetDefaultsBindTheDocumentedKeysButtonsAndAxes) {
  const InputSettingsKelvo input;
  constexpr int kKey = kInputSettingDigital;
  constexpr int kAxis = kInputSettingAnalog;
  constexpr int kNone = kInputSettingNone;
  // Two actions can share an axis and differ only in direction: in keyboard preset 1 both 14 and
  // 12 sit on axis 0, with -1 and 1.
  const Expected cases[] = {
      {List::kKeyboard, 0, 0, kKey, -1, 29},      {List::kKeyboard, 0, 40, kKey, -1, 57},
      {List::kKeyboard, 0, 19, kKey, -1, 13},     {List::kKeyboard, 0, 6, kNone},
      {List::kKeyboard, 1, 14, kAxis, 0, 0, -1},  {List::kKeyboard, 1, 12, kAxis, 0, 0, 1},
      {List::kKeyboard, 1, 13, kAxis, 0, 5, 1},   {List::kKeyboard, 2, 2, kAxis, 0, 4, -1},
      {List::kKeyboard, 2, 14, kAxis, 0, 0, -1},  {List::kKeyboard, 3, 1, kAxis, 0, 1, -1},
      {List::kKeyboard, 4, 0, kAxis, 0, 4, 1},    {List::kKeyboard, 6, 0, kNone},
      {List::kPad, 0, 0, kKey, -1, 54},           {List::kPad, 0, 17, kKey, -1, 1, 0, 2},
      {List::kPad, 0, 10, kNone},                 {List::kPad, 1, 17, kKey, 0, 3847, 0, 2},
      {List::kPad, 2, 20, kKey, -1, 1, 0, 2},     {List::kPad, 1, 0, kAxis, 0, 5, 1},
      {List::kPad, 2, 0, kAxis, 0, 2, 1},         {List::kPad, 1, 24, kKey, 0, 3852},
      {List::kPad, 2, 24, kKey, 0, 3841},         {List::kPad, 3, 10, kKey, 0, 3840},
      {List::kPad, 3, 0, kNone},                  {List::kPad, 2, 30, kNone},
  };
  for (const Expected& c : cases) {
    const std::string where = (c.list == List::kKeyboard ? "keyboard " : "pad ") + std::to_string(c.preset) +
                              " action " + std::to_string(c.action);
    // The query allocates its result, so the pointer frees it at the end of each row, also on the
    // early continue.
    std::unique_ptr<InputSetting> binding(c.list == List::kKeyboard ? input.GetKeyboardPresetBinding(c.preset, c.action)
                                                                    : input.GetPadPresetBinding(c.preset, c.action));
    // An action without a default gives a null pointer, not an object of type none, so these rows
    // must leave before the binding is read.
    if (c.type == kNone) {
      EXPECT_EQ(binding, nullptr) << where;
      continue;
    }
    ASSERT_NE(binding, nullptr) << where;
    // This stops the test on a wrong type because the static_cast further down checks nothing
    // itself.
    ASSERT_EQ(binding->GetType(), c.type) << where;
    EXPECT_EQ(binding->m_Device, c.device) << where;
    if (c.type == kKey) {
      EXPECT_EQ(binding->GetCode(), c.codeOrAxis) << where;
      EXPECT_EQ(binding->m_Mode, c.count) << where;
      continue;
    }
    const auto& axis = static_cast<const InputSettingAnalog&>(*binding);
    EXPECT_EQ(axis.m_Axis, c.codeOrAxis) << where;
    EXPECT_EQ(axis.m_Direction, c.direction) << where;
    EXPECT_FLOAT_EQ(axis.m_Saturation, 1.0f) << where;
    // The dead zone follows the axis, whatever the preset: a row on axis 5 expects 0.11764706, one
    // on axis 0 expects 0.23953247.
    EXPECT_FLOAT_EQ(axis.m_DeadZone, InputSettingsKelvo::DefaultDeadZone(axis.m_Axis)) << where;
    EXPECT_FLOAT_EQ(axis.m_DefaultDeadZone, axis.m_DeadZone) << where;
  }
}

TEST_F(InputSettingsKelvoTest, DeadZonesDependOnTheKindOfAxis) {
  const struct {
    int axis;
    float deadZone;
  } cases[] = {{0, 0.23953247f}, {1, 0.23953247f}, {3, 0.26516724f}, {4, 0.26516724f},
               {2, 0.11764706f},  {5, 0.11764706f}, {6, 0.04f},        {-1, 0.04f}};
  // Axes 0 and 1 share a value, as do 3 and 4, and 2 and 5. A number outside 0 to 5, the invalid
  // -1 included, gets 0.04.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(InputSettingsKelvo::DefaultDeadZone(c.axis), c.deadZone) << c.axis;
}

TEST_F(InputSettingsKelvoTest, CustomPresetsCopyThePlayersOwnBinding) {
  std::unique_ptr<InputSettingsKelvo> input(InputSettingsKelvo::CreateWithDefaults());
  auto* own = new InputSettingDigital;
  own->m_Device = InputDevices::kKeyboard;
  own->m_Code = 44;
  // The test keeps reading own after handing it over, so the object must stay alive until the loop
  // is done.
  input->SetCustomBinding(3, own);
  // Both custom presets, keyboard and pad, answer from the same custom binding of action 3. Each
  // gives its own copy, which the loop deletes without touching the original.
  for (InputSetting* copy : {input->GetKeyboardPresetBinding(InputPresets::kCustomKeyboard, 3),
                             input->GetPadPresetBinding(InputPresets::kCustomPad, 3)}) {
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, own);
    EXPECT_TRUE(copy->Equals(*own));
    delete copy;
  }
}

TEST_F(InputSettingsKelvoTest, ANewSetBindsEveryActionFromPresetsZeroAndFollowsAPresetChange) {
  std::unique_ptr<InputSettingsKelvo> input(InputSettingsKelvo::CreateWithDefaults());
  ASSERT_EQ(input->GetBindingCount(), 41);
  // Keyboard preset 0 wins over pad preset 0; the pad preset fills the rest.
  EXPECT_EQ(input->GetBinding(0)->GetCode(), 29);
  // Keyboard preset 0 has no default for action 6, so the code 14 comes from the pad preset.
  EXPECT_EQ(input->GetBinding(6)->GetCode(), 14);
  EXPECT_EQ(input->GetBinding(30)->GetCode(), 0);  // nothing bound: a key that names none
  input->SetPadPreset(1);
  EXPECT_TRUE(input->GetBinding(10)->IsPad());
  EXPECT_EQ(input->GetBinding(10)->GetCode(), InputDevices::kPadButtonBase);
  // The copy takes over the preset numbers as well as the bindings, which are compared by value.
  std::unique_ptr<InputSettingsKelvo> copy(InputSettingsKelvo::CreateCopy(input.get()));
  EXPECT_EQ(copy->GetPadPreset(), 1);
  EXPECT_TRUE(copy->GetBinding(10)->Equals(*input->GetBinding(10)));
}

// Quick load (36) on F6 and quick save (37) on F5, with the keyboard's own
// preset and with a stick preset on either pad layout.
// The quick keys are the game's quick-key defaults (the player's controls
// file gives them) in every built-in preset, a pad layout's too; so are the
// keys that show the objectives (33) and the logs (34).
TEST_F(InputSettingsKelvoTest, QuickLoadAndQuickSaveStayOnTheirKeysInEveryPreset) {
  struct Keys {
    int save, load, objectives, logs;
  };
  // Two rounds with different codes show that the presets follow the defaults set here and hold no
  // fixed keys.
  for (const Keys keys : {Keys{63, 64, 15, 23}, Keys{66, 67, 25, 38}}) {
    input_quick_keys::SetDefaults(keys.save, keys.load);
    input_quick_keys::SetShowDefaults(keys.objectives, keys.logs);
    struct Case {
      int keyboard, pad;
    };
    for (const Case c : {Case{0, 0}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{4, 2}}) {
      SCOPED_TRACE(testing::Message() << keys.save << ": " << c.keyboard << "/" << c.pad);
      std::unique_ptr<InputSettingsKelvo> input(InputSettingsKelvo::CreateWithDefaults());
      input->SetKeyboardPreset(c.keyboard);
      input->SetPadPreset(c.pad);
      // Mind the order: 36 takes the load key and 37 the save key, though Keys lists save first.
      // In the first round 36 gives 64 and 37 gives 63.
      for (const auto& [action, key] : {std::pair{36, keys.load}, std::pair{37, keys.save},
                                        std::pair{33, keys.objectives}, std::pair{34, keys.logs}}) {
        const InputSetting* binding = input->GetBinding(action);
        ASSERT_NE(binding, nullptr) << action;
        EXPECT_FALSE(binding->IsPad()) << action;
        EXPECT_EQ(binding->GetCode(), key) << action;
      }
    }
  }
  // Without a key from the controls file neither action has one.
  input_quick_keys::SetDefaults(0, 0);
  input_quick_keys::SetShowDefaults(0, 0);
  std::unique_ptr<InputSettingsKelvo> input(InputSettingsKelvo::CreateWithDefaults());
  // With a default of 0 the action still has a binding object, whose code is 0.
  EXPECT_EQ(input->GetBinding(37)->GetCode(), 0);
  EXPECT_EQ(input->GetBinding(33)->GetCode(), 0);
}

}  // namespace
}  // namespace kelvo_test
