/*
 * Covers the binding settings: presets, custom presets, sensitivity levels, the saved stream,
 * display texts, stick dead zones and the search for a free key. Most tests work on a stand-alone
 * settings object with the fixture's short list of actions, where the expected defaults are known.
 * The last two go through the full settings object instead, since assigning a free key may replace
 * the input settings and write the profile.
 */
#include "games/RoriRUR/Game/Input/InputSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "InputTestFixture.h"
#include "platform/filesystem/fs_file.h"

namespace input_test {
namespace {

using InputSettingsTest = InputTest;

// Init fills the bindings from the presets, so it must run before a test reads any of them.
std::unique_ptr<TestInputSettings> MakeInput() {
  auto input = std::make_unique<TestInputSettings>();
  input->Init();
  return input;
}

TEST_F(InputSettingsTest, DefaultBindingsFollowThePresets) {
  auto input = MakeInput();
  ASSERT_EQ(input->GetBindingCount(), kActionCount);
  EXPECT_EQ(input->GetBinding(0)->GetCode(), kUp);
  EXPECT_TRUE(input->GetBinding(3)->IsMouse());
  EXPECT_TRUE(input->GetBinding(4)->IsPad());  // the keyboard preset has none: the pad's
  ASSERT_NE(input->GetBinding(2)->m_Modifier, nullptr);
  // An action no preset binds still has a binding, naming no key.
  const InputSetting* empty = input->GetBinding(10);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->IsKeyboard());
  EXPECT_EQ(empty->GetCode(), 0);

  input->SetKeyboardPreset(1);
  EXPECT_EQ(input->GetBinding(0)->GetCode(), kW);
  // Preset 1 binds action 0 alone, so Down's binding falls back to code 0 and does not keep the
  // key of preset 0.
  EXPECT_EQ(input->GetBinding(1)->GetCode(), 0);
  // The custom presets were made from preset 0.
  EXPECT_EQ(input->GetCustomBinding(0)->GetCode(), kUp);
}

TEST_F(InputSettingsTest, RebindingGoesThroughTheCustomPresets) {
  auto input = MakeInput();
  // Changes the custom set; the binding in use is checked once that set has been selected.
  input->SetCustomBinding(1, Key(kW));
  input->SelectCustomPresets(0);
  EXPECT_EQ(input->GetKeyboardPreset(), InputPresets::kCustomKeyboard);
  EXPECT_EQ(input->GetBinding(1)->GetCode(), kW);
  EXPECT_EQ(input->GetBinding(0)->GetCode(), kUp);

  input->SelectCustomPresets(2);  // unknown: logged, nothing changes
  EXPECT_EQ(input->GetKeyboardPreset(), InputPresets::kCustomKeyboard);

  // Refills the custom set from the defaults but leaves it selected, so the binding in use changes
  // at once.
  input->RestoreDefaults();
  EXPECT_EQ(input->GetCustomBinding(1)->GetCode(), kDown);
  EXPECT_EQ(input->GetKeyboardPreset(), InputPresets::kCustomKeyboard);
  EXPECT_EQ(input->GetBinding(1)->GetCode(), kDown);
}

TEST_F(InputSettingsTest, ForcedGamepadInputReadsEveryPresetAsOne) {
  // Set before the object is made; the fixture clears the option again after the test.
  g_DeveloperOptions.ForceGamepadInput = true;
  auto input = MakeInput();
  input->SetPresets(0, 0);
  EXPECT_EQ(input->GetKeyboardPreset(), 1);
  EXPECT_EQ(input->GetPadPreset(), 1);
  EXPECT_EQ(input->GetBinding(0)->GetCode(), kW);
}

TEST_F(InputSettingsTest, ScaleAndAxisFactorLevels) {
  auto input = MakeInput();
  struct Case {
    int level;
    int stored;
    float scaleFactor;
    float engineScale;
    float axisFactor;
  };
  // Level 12 is held to 10. The scale factor is one line, 0.05 + 0.045 * level, so level 4 gives
  // 0.23. The other two bend at level 5, where both are 1: below it the engine scale is 0.5 + 0.1
  // * level, 0.9 at level 4, and the axis factor 0.25 + 0.15 * level, 0.85 at level 4. Both reach
  // 2 at level 10.
  const Case cases[] = {{10, 10, 0.5f, 2.0f, 2.0f}, {0, 0, 0.05f, 0.5f, 0.25f}, {12, 10, 0.5f, 2.0f, 2.0f},
                        {4, 4, 0.23f, 0.9f, 0.85f},   {5, 5, 0.275f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    input->SetScaleLevel(c.level);
    input->SetAxisFactorLevel(c.level);
    EXPECT_EQ(input->m_ScaleLevel, c.stored);
    EXPECT_NEAR(input->m_ScaleFactor, c.scaleFactor, 1e-6f) << c.level;
    EXPECT_NEAR(g_InputEngineScale, c.engineScale, 1e-6f) << c.level;
    EXPECT_NEAR(engine::Devices().GetInputScale()[1], c.engineScale, 1e-6f) << c.level;
    EXPECT_NEAR(input->m_AxisFactor, c.axisFactor, 1e-6f) << c.level;
  }
}

TEST_F(InputSettingsTest, CustomBindingsStreamRoundTripsEveryKind) {
  auto input = MakeInput();
  auto* analog = static_cast<InputSettingAnalog*>(Axis(3, -1));
  analog->m_Saturation = 0.9f;
  analog->m_Modifier = Key(kCtrl);
  input->SetCustomBinding(6, analog);
  auto* hat = new InputSettingDigitalPOV;
  hat->m_Device = 0;
  hat->m_Hat = 0;
  hat->m_HatDirection = 2;
  input->SetCustomBinding(7, hat);
  // An action without any binding has to come back as null, not as an empty binding.
  input->SetCustomBinding(8, nullptr);

  std::vector<uint8_t> bytes;
  fs::vectorfile out(bytes);
  input->SaveCustomBindings(out);
  auto back = MakeInput();
  fs::vectorfile in(bytes);
  ASSERT_TRUE(back->LoadCustomBindings(in));
  for (int i = 0; i < kActionCount; ++i) {
    const InputSetting* a = input->GetCustomBinding(i);
    const InputSetting* b = back->GetCustomBinding(i);
    // Stops the test when only one side is null, so both pointers can be used below.
    ASSERT_EQ(a == nullptr, b == nullptr) << i;
    if (a) {
      EXPECT_TRUE(a->Equals(*b) && a->ToDebugString() == b->ToDebugString()) << i;
    }
  }
  EXPECT_EQ(back->GetCustomBinding(6)->ToDebugString(), "0, 3, -1, 0, 0.9, 0.1");
  // The debug string does not show the modifier, so it needs a check of its own.
  ASSERT_NE(back->GetCustomBinding(6)->m_Modifier, nullptr);

  // A damaged stream fails whole and leaves the bindings as they were.
  bytes.resize(bytes.size() - 3);
  // Three bytes fewer leave the last value incomplete, so the failure shows only after the earlier
  // entries have been read.
  fs::vectorfile cut(bytes);
  EXPECT_FALSE(back->LoadCustomBindings(cut));
  EXPECT_NE(back->GetCustomBinding(7), nullptr);
}

TEST_F(InputSettingsTest, AStreamWithMoreEntriesThanActionsLoadsTheFirstOnes) {
  std::vector<uint8_t> bytes;
  fs::vectorfile out(bytes);
  out.put_int(kActionCount + 9);
  // Action i gets code i + 1, so the last one kept, index 19, must hold code 20. The temporary
  // pointer frees each binding once it is written.
  for (int i = 0; i < kActionCount + 9; ++i) WriteInputSettingWithType(out, std::unique_ptr<InputSetting>(Key(i + 1)).get());
  auto input = MakeInput();
  fs::vectorfile in(bytes);
  ASSERT_TRUE(input->LoadCustomBindings(in));
  EXPECT_EQ(static_cast<int>(input->m_CustomBindings.size()), kActionCount);
  EXPECT_EQ(input->GetCustomBinding(kActionCount - 1)->GetCode(), kActionCount);
}

TEST_F(InputSettingsTest, ModifiersNestedWithoutEndAreRefused) {
  std::vector<uint8_t> bytes;
  fs::vectorfile out(bytes);
  out.put_int(1);
  // Each round opens a further setting where the modifier of the one before is due, and none of
  // them is ever closed. The loader must give up and report failure.
  for (int depth = 0; depth < 64; ++depth) {
    out.put_int(kInputSettingDigital);
    out.put_int(-1);
    out.put_int(-1);
  }
  auto input = MakeInput();
  fs::vectorfile in(bytes);
  EXPECT_FALSE(input->LoadCustomBindings(in));
}

TEST_F(InputSettingsTest, DisplayTexts) {
  // Only these two texts are given a translation, which is why the joystick and hat cases below
  // expect their raw &...& marks.
  engine::Tools().Texts().Set("[A]", L"A button");
  engine::Tools().Texts().Set("LMB", L"Left mouse");
  struct Case {
    InputSetting* binding;
    std::wstring expected;
  };
  InputSetting* withModifier = Key(kSpace);
  withModifier->m_Modifier = Key(kCtrl);
  auto* hat = new InputSettingDigitalPOV;
  hat->m_Device = 1;
  hat->m_Hat = 0;
  hat->m_HatDirection = 3;
  const Case cases[] = {
      {Key(kUp), L"Up"},
      {withModifier, L"Space + Ctrl"},
      {Key(InputDevices::kMouseButtonBase, InputDevices::kMouse), L"Left mouse"},
      {Key(kPadA, 0), L"A button"},
      {Key(kPadA + 40, 1), L"&JoyButton&40 &OnJoy&1"},
      {Axis(4, -1), L"&Joy&0 &JoyAxis& 4 (-)"},
      {hat, L"&POV&0-3 &OnJoy&1"},
      {Key(kUp, InputDevices::kNone), L""},
  };
  for (const Case& c : cases) {
    // Takes over the binding made in the table, so that it is freed after its turn.
    std::unique_ptr<InputSetting> owned(c.binding);
    const qrv::wstring text = c.binding->GetDisplayText();
    EXPECT_EQ(std::wstring(text.c_str(), text.length()), c.expected);
  }
}

TEST_F(InputSettingsTest, RoundDeadZoneOfAPairedStick) {
  // The dead zone is a circle of radius r = 0.26516724 around the stick's rest. With the other
  // axis at r / 2, the part left for this one is sqrt(r * r - r * r / 4) = r * sqrt(0.75), about
  // 0.2296. At 0.5 the other axis is outside the circle and nothing is left.
  EXPECT_NEAR(input_dead_zone::ForAction(30, 3, 4, 0.26516724f * 0.5f), 0.26516724f * std::sqrt(0.75f), 1e-6f);
  EXPECT_FLOAT_EQ(input_dead_zone::ForAction(0, 3, 4, 0.2f), 0.26516724f);  // steering keeps its own
  EXPECT_FLOAT_EQ(input_dead_zone::ForAction(30, 0, 1, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(input_dead_zone::OfAxis(5), 0.11764706f);
  EXPECT_FLOAT_EQ(input_dead_zone::OfAxis(7), 0.04f);
}

TEST_F(InputSettingsTest, AssignFreeKeyTakesTheFirstDefaultNotInUse) {
  Settings& s = MakeSettings();
  InputSettings* input = s.GetInputSettings();
  input->SetBinding(1, Key(kW));  // Down is now free
  input->SetBinding(7, Key(0));
  // The defaults are tried in order: Up is still used by action 0, so Down, freed above, is the
  // first one available.
  s.AssignFreeKey(7);
  EXPECT_NE(s.GetInputSettings(), input);  // replaced by the copy
  // Read through the settings again, because the old pointer no longer leads to the settings in
  // use.
  EXPECT_EQ(s.GetInputSettings()->GetBinding(7)->GetCode(), kDown);
  EXPECT_FALSE(ProfileBytes("rider.pro").empty());  // and saved
}

TEST_F(InputSettingsTest, AssignFreeKeyWithEveryDefaultTakenChangesNothing) {
  Settings& s = MakeSettings();
  InputSettings* input = s.GetInputSettings();
  input->SetBinding(7, Key(0));
  s.AssignFreeKey(7);
  // With no key to give, no copy takes the old object's place and no profile is written.
  EXPECT_EQ(s.GetInputSettings(), input);
  EXPECT_EQ(input->GetBinding(7)->GetCode(), 0);
  EXPECT_TRUE(ProfileBytes("rider.pro").empty());
}

}  // namespace
}  // namespace input_test
