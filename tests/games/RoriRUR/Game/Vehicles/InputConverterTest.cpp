/*
 * Feeds stick and button input to the converters and checks the key clicks that come out. A
 * handler call changes the pressed state at once, but the click, a down followed by an up, is
 * queued and reaches the key listener only when a frame runs. KeyLog is that listener, and the
 * fixture's Clicks runs one frame and counts what arrived, so it is also the clock for the repeat
 * tests. Input sent but not yet followed by a frame is therefore still pending when a test reads
 * the log.
 */
#include "games/RoriRUR/Game/Vehicles/InputConverter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"

namespace input_converter_test {
namespace {

// The log prints keys in decimal, so 0xF0B appears as 3851 and 0xF00 as 3840.
constexpr int kDown = 0xF0B;
constexpr int kPadA = 0xF00;

// Every key the converters sent: "key down source" and "key up source".
class KeyLog : public IGSObject {
 public:
  bool OnInputKey(int key, bool pressed, int source) override {
    log.push_back(std::to_string(key) + (pressed ? " down " : " up ") + std::to_string(source));
    return false;
  }
  std::vector<std::string> log;
};

class InputConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // The globals are pointed at the engine's services after the reset and before a converter is
    // created.
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    keys = std::make_unique<KeyLog>();
    keys->RegisterKeyRequest();
  }
  void TearDown() override {
    // The listener is registered with the engine, so it is destroyed before the engine is reset.
    keys.reset();
    engine::ResetEngine();
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
  }
  template <typename T>
  T* Make() {
    // The cast yields null if the created object is not a T. The first test asserts on that, while
    // the others use the pointer directly.
    return dynamic_cast<T*>(engine::ObjectManager().CreateObject(&T::s_RTTI, nullptr));
  }
  // The clicks sent since the last call, delivered by one frame.
  int Clicks() {
    engine::FrameLoop().RunFrame(nullptr);
    int clicks = 0;
    // Only the down half is counted, so a down and up pair makes one click.
    for (const std::string& entry : keys->log) clicks += entry.find(" down ") != std::string::npos;
    keys->log.clear();
    return clicks;
  }
  void Axis(InputConverterJoyAxis& converter, float value) {
    // The device state is set as well as the handler called, because a held axis is later polled
    // from the device rather than from events.
    engine::Devices().InjectJoyAxis(0, 1, value);
    converter.OnJoyAxis(0, 1, value);
  }

  std::unique_ptr<KeyLog> keys;
};

TEST_F(InputConverterTest, AnAxisPressesOncePerUpwardCrossingOfTheHalf) {
  auto* converter = Make<InputConverterJoyAxis>();
  ASSERT_NE(converter, nullptr);
  converter->Setup(0, 1, -1, 0, kDown);
  converter->SetEnabled(true);
  Axis(*converter, -0.8f);
  EXPECT_TRUE(converter->IsPressed());
  ASSERT_EQ(keys->log.size(), 0u) << "the click waits for the next input stage";
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(keys->log, (std::vector<std::string>{"3851 down 258", "3851 up 258"}));
  keys->log.clear();
  // Hovering about the threshold (-0.62 shapes to 0.5 past the stick's dead
  // zone): one press per crossing upwards, none for values that stay on one
  // side.
  const float hover[] = {-0.63f, -0.61f, -0.615f, -0.63f, -0.62f, -0.61f, 0.3f, -0.64f, 0.0f};
  int presses = 0;
  bool pressed = converter->IsPressed();
  for (float value : hover) {
    Axis(*converter, value);
    presses += !pressed && converter->IsPressed();
    pressed = converter->IsPressed();
  }
  EXPECT_EQ(presses, 2);
  // Both clicks were queued between frames and arrive together in one.
  EXPECT_EQ(Clicks(), 2);
  EXPECT_FALSE(converter->IsPressed());
  // The other half and other axes are not this converter's.
  Axis(*converter, 0.9f);
  converter->OnJoyAxis(0, 0, -0.9f);
  EXPECT_FALSE(converter->IsPressed());
  EXPECT_EQ(Clicks(), 0);
  EXPECT_TRUE(converter->IsSameBinding(0, 1, -1));
  EXPECT_FALSE(converter->IsSameBinding(0, 1, 1));
  EXPECT_FALSE(converter->IsSameBinding(0, 0, -1));
}

// Held, the key repeats every 0.1 s once 0.5 s have passed, and stops when
// the stick comes back or the converter is switched off.
TEST_F(InputConverterTest, AHeldAxisRepeatsAfterHalfASecond) {
  auto* converter = Make<InputConverterJoyAxis>();
  converter->Setup(0, 1, -1, 0, kDown);
  converter->SetEnabled(true);
  Axis(*converter, -1.0f);
  EXPECT_EQ(Clicks(), 1);
  int clicks = 0;
  // The Clicks call above was frame 1, so 27 more make 28 frames, and 28/60 is 0.467 s.
  for (int frame = 0; frame < 27; ++frame) clicks += Clicks();  // to 0.467 s
  EXPECT_EQ(clicks, 0);
  // 52 frames reach 0.867 s, which leaves room for repeats at about 0.5, 0.6, 0.7 and 0.8 s.
  for (int frame = 0; frame < 24; ++frame) clicks += Clicks();  // to 0.867 s
  EXPECT_EQ(clicks, 4);
  // The repeat reads the stick itself: back at rest, it lets go.
  engine::Devices().InjectJoyAxis(0, 1, 0.0f);
  for (int frame = 0; frame < 12; ++frame) clicks += Clicks();
  EXPECT_FALSE(converter->IsPressed());
  const int atRelease = clicks;
  for (int frame = 0; frame < 60; ++frame) clicks += Clicks();
  EXPECT_EQ(clicks, atRelease);
  Axis(*converter, -1.0f);
  converter->SetEnabled(false);
  EXPECT_FALSE(converter->IsPressed());
  EXPECT_FLOAT_EQ(converter->GetLastValue(), 0.0f);
  // Takes out whatever was queued before the switch-off, so the loop below sees only new clicks.
  Clicks();
  for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(Clicks(), 0);
}

TEST_F(InputConverterTest, AButtonPressesOnChangesOnlyAndAKeylessConverterSendsNothing) {
  auto* button = Make<InputConverterJoyButton>();
  button->Setup(kPadA, kPadA);
  button->SetEnabled(true);
  button->OnJoyButton(0, kPadA, true);
  // A second press with no release between, and the release of another button, must both leave the
  // state alone.
  button->OnJoyButton(0, kPadA, true);
  button->OnJoyButton(0, 0xF01, false);
  EXPECT_TRUE(button->IsPressed());
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(keys->log, (std::vector<std::string>{"3840 down 257", "3840 up 257"}));
  keys->log.clear();
  for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(Clicks(), 0) << "buttons click once";
  button->OnJoyButton(0, kPadA, false);
  EXPECT_FALSE(button->IsPressed());

  auto* keyless = Make<InputConverterJoyButton>();
  // Key -1 means no key: the pressed state is still tracked, but nothing is sent.
  keyless->Setup(kPadA, -1);
  keyless->OnJoyButton(0, kPadA, true);
  EXPECT_TRUE(keyless->IsPressed());
  keyless->OnJoyButton(0, kPadA, false);
  EXPECT_FALSE(keyless->IsPressed());
  // The first button loses its key too, so the count below is taken with no keyed converter left.
  button->Setup(kPadA, -1);
  auto* base = Make<InputConverter>();
  base->Press();
  base->Release();
  EXPECT_EQ(Clicks(), 0);
  EXPECT_FALSE(base->MatchesAxis(0, 1, 1.0f));
  EXPECT_FALSE(base->MatchesButton(0, kPadA, true));
  EXPECT_EQ(base->GetKey(), -1);
}

}  // namespace
}  // namespace input_converter_test
