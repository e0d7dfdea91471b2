/*
 * Drives the menus' pad converter through the real engine loop and compares the key codes that
 * come out. Each test has the object manager make the converter by class name, injects raw button
 * or axis events, runs frames and reads what a listening object heard. The engine, its global
 * pointers and the listener are set up anew for each test, and the listener registers before any
 * input goes in.
 */
#include "games/RoriRUR/Game/Input/GameInputsConverter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Vehicles/InputConverter.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"

namespace inputs_converter_test {
namespace {

constexpr int kA = 0xF00;
constexpr int kB = 0xF01;
constexpr int kUp = 0xF0A;
constexpr int kDown = 0xF0B;

// The keys the engine delivers, as the menus would hear them.
class KeyLog : public IGSObject {
 public:
  bool OnInputKey(int key, bool pressed, int source) override {
    // Releases are dropped, so an empty result means that no press arrived, not that nothing
    // happened.
    if (pressed) keys.push_back({key, source});
    return false;
  }
  struct Key {
    int code;
    int source;
    bool operator==(const Key&) const = default;
  };
  std::vector<Key> keys;
};

class GameInputsConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    log = std::make_unique<KeyLog>();
    log->RegisterKeyRequest();
  }
  void TearDown() override {
    // The log goes first, while the engine it registered with still stands.
    log.reset();
    engine::ResetEngine();
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
  }
  // Null when the class name makes no object of this type.
  GameInputsConverter* Make() {
    return dynamic_cast<GameInputsConverter*>(
        engine::ObjectManager().CreateObjectByClassName("GameInputsConverter", nullptr));
  }
  // The pad's event goes in, and the frame after delivers the keys made of it.
  std::vector<int> Pad(int code, bool down) {
    engine::Devices().InjectJoyButton(0, code, down);
    return Keys();
  }
  std::vector<int> Stick(int axis, float value) {
    engine::Devices().InjectJoyAxis(0, axis, value);
    return Keys();
  }
  std::vector<int> Keys() {
    // Cleared first, so a call returns just the presses of its own two frames. The log stays
    // filled afterwards, which lets a test read the key sources too.
    log->keys.clear();
    engine::FrameLoop().RunFrames(2, nullptr);
    std::vector<int> codes;
    for (const KeyLog::Key& key : log->keys) codes.push_back(key.code);
    return codes;
  }

  std::unique_ptr<KeyLog> log;
};

using Codes = std::vector<int>;

TEST_F(GameInputsConverterTest, TheMenusPadConvertersAreMadeByClassNameAndGoWithIt) {
  GameInputsConverter* converter = Make();
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(converter->GetRTTI()->GetClassId(), 139625);
  EXPECT_EQ(converter->GetActiveConverters().size(), 20u);
  EXPECT_EQ(converter->GetNamingConverters().size(), 8u);
  EXPECT_EQ(GameInputsConverter::GetMenuConverter(), converter);
  // The ids are noted while the converters live: after the delete their pointers dangle, and a
  // lookup by id is the way left to show that they are gone.
  std::vector<int> ids;
  for (const auto* set : {&converter->GetActiveConverters(), &converter->GetNamingConverters()}) {
    for (const InputConverter* c : *set) ids.push_back(c->GetID());
  }
  EXPECT_FALSE(converter->IsEnabled());
  engine::ObjectManager().DeleteObject(converter);
  EXPECT_EQ(GameInputsConverter::GetMenuConverter(), nullptr);
  for (int id : ids) EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr);
}

TEST_F(GameInputsConverterTest, SwitchedOnThePadClicksMenuKeysAndSwitchedOffNothing) {
  GameInputsConverter* converter = Make();
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(Pad(kA, true), Codes{});
  // Letting go here makes the press after SetEnabled a new one.
  Pad(kA, false);
  EXPECT_EQ(Stick(1, -1.0f), Codes{});
  Stick(1, 0.0f);
  converter->SetEnabled(true);
  EXPECT_TRUE(engine::Devices().ArePadKeysConverted());
  EXPECT_EQ(Pad(kA, true), Codes{kA});
  EXPECT_EQ(log->keys[0].source, InputConverter::kButtonKeySource);
  Pad(kA, false);
  EXPECT_EQ(Stick(1, -1.0f), Codes{kDown});
  EXPECT_EQ(log->keys[0].source, InputConverter::kAxisKeySource);
  // Axis 1 is still pushed to -1, yet its key does not come again within these two frames.
  EXPECT_EQ(Stick(2, 0.8f), Codes{0xF10}) << "left trigger";
  converter->Disable();
  EXPECT_FALSE(engine::Devices().ArePadKeysConverted());
  EXPECT_EQ(Keys(), Codes{}) << "switched off while held: the repeat stops";
  // Both axes return to rest, so the push to -1 below is a real change that a converter left on
  // would turn into a key.
  Stick(1, 0.0f);
  Stick(2, 0.0f);
  EXPECT_EQ(Pad(kB, true), Codes{});
  EXPECT_EQ(Stick(1, -1.0f), Codes{});
}

TEST_F(GameInputsConverterTest, ADpadPressEndsTheHeldOppositeAndOnlyTheDpadCountsAsHeld) {
  GameInputsConverter* converter = Make();
  converter->SetEnabled(true);
  Stick(1, 1.0f);
  EXPECT_FALSE(converter->IsPadKeyHeld(kUp)) << "the stick is not the D-pad";
  Stick(1, 0.0f);
  EXPECT_EQ(Pad(kDown, true), Codes{kDown});
  EXPECT_TRUE(converter->IsPadKeyHeld(kDown));
  EXPECT_EQ(Pad(kUp, true), Codes{kUp});
  EXPECT_FALSE(converter->IsPadKeyHeld(kDown)) << "up let go of down";
  EXPECT_TRUE(converter->IsPadKeyHeld(kUp));
  EXPECT_EQ(Pad(kDown, false), Codes{}) << "its own release changes nothing";
  EXPECT_FALSE(converter->IsPadKeyHeld(0xF30));
  // Reset forgets the held keys but leaves the converter switched on; after a release the same key
  // clicks again.
  converter->Reset();
  EXPECT_FALSE(converter->IsPadKeyHeld(kUp));
  EXPECT_TRUE(converter->IsEnabled());
  EXPECT_EQ(Pad(kUp, false), Codes{});
  EXPECT_EQ(Pad(kUp, true), Codes{kUp});
}

TEST_F(GameInputsConverterTest, StickDirectionsAreNamedByTheirPadKeys) {
  GameInputsConverter* converter = Make();
  EXPECT_EQ(converter->GetPadKeyForAxis(0, 4, -1), 0xF19);
  // Pushed the other way, this axis clicks kDown in the menus, but a lookup by name finds the
  // stick's own key.
  EXPECT_EQ(converter->GetPadKeyForAxis(0, 1, 1), 0xF14) << "the naming set answers first";
  EXPECT_EQ(converter->GetPadKeyForAxis(0, 5, 1), 0xF11);
  // Axis 5 has a key for its positive side only; -1 means no key.
  EXPECT_EQ(converter->GetPadKeyForAxis(0, 5, -1), -1);
  EXPECT_EQ(converter->GetPadKeyForAxis(0, 7, 1), -1);
  // The bindings name their axes with the same glyphs.
  InputSettingAnalog binding;
  binding.m_Device = 0;
  binding.m_Axis = 4;
  binding.m_Direction = -1;
  EXPECT_EQ(binding.GetDisplayText(), engine::Tools().TranslateText("&[RThumb]& &dir_down&"));
  // No pad key belongs to axis 7, so the text falls back to device, axis number and sign.
  binding.m_Axis = 7;
  EXPECT_EQ(binding.GetDisplayText(), engine::Tools().TranslateText("&Joy&0 &JoyAxis& 7 (-)"));
}

TEST_F(GameInputsConverterTest, APlatformThatAcceptsWithTheSecondButtonSwapsTheFaceButtons) {
  engine::Tools().SetPadAcceptButton(kB);
  GameInputsConverter* converter = Make();
  converter->SetEnabled(true);
  EXPECT_EQ(Pad(kA, true), Codes{kB});
  // The first button is still down here, and each press still yields exactly one key, the other
  // button's.
  EXPECT_EQ(Pad(kB, true), Codes{kA});
}

}  // namespace
}  // namespace inputs_converter_test
