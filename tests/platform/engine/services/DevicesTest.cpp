/*
 * Injects keyboard, mouse and pad events into CDevices and checks the two ways the game sees them.
 * Polled state changes as soon as an event is injected, while objects hear it only when the queue
 * is drained, by DeliverPending() or at the start of a frame. Listeners write what they hear into
 * one shared log, so its order shows both the order of events and the order of receivers. The rest
 * covers refused codes, clamped values, rumble, gamma, the cursor, lock keys and screen scale. The
 * engine is reset around each test, because devices and queue are shared by the whole process.
 */
#include "platform/engine/services/devices.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/tools.h"

namespace {

// Records every event it receives as one line, into a log shared by all.
class Listener : public IGSObject {
 public:
  // The log is kept by reference and must outlive the listener. The consume flag becomes the
  // result of every handler, and true keeps the event from receivers further down.
  Listener(std::string name, std::vector<std::string>& log, bool consume)
      : name_(std::move(name)), log_(log), consume_(consume) {}

  bool OnInputKey(int key, bool pressed) override { return Note("key " + std::to_string(key) + On(pressed)); }
  bool OnInputMouseButton(int button, bool pressed) override {
    return Note("mouse " + std::to_string(button) + On(pressed));
  }
  bool OnInputMouseAxis(int axis, float delta) override {
    // The cast drops any fraction, so 12.0 is logged as "12".
    return Note("maxis " + std::to_string(axis) + " " + std::to_string(static_cast<int>(delta)));
  }
  bool OnInputJoyButton(int pad, int code, bool pressed) override {
    return Note("pad" + std::to_string(pad) + " " + std::to_string(code) + On(pressed));
  }
  bool OnInputJoyAxis(int pad, int axis, float value) override {
    // Logged in whole hundredths to keep float formatting out of the expected text: -0.5 becomes
    // "-50".
    return Note("pad" + std::to_string(pad) + " axis " + std::to_string(axis) + " " +
                std::to_string(static_cast<int>(value * 100)));
  }
  bool OnInputJoyPOV(int pad, int hat, int value) override {
    return Note("pad" + std::to_string(pad) + " pov " + std::to_string(hat) + " " + std::to_string(value));
  }
  bool OnInputJoyState(int pad, bool connected) override {
    return Note("pad" + std::to_string(pad) + (connected ? " connected" : " gone"));
  }

 private:
  static std::string On(bool pressed) { return pressed ? " down" : " up"; }
  bool Note(const std::string& what) {
    // Written before the result is returned, so a listener that consumes an event still leaves its
    // line.
    log_.push_back(name_ + ": " + what);
    return consume_;
  }

  std::string name_;
  std::vector<std::string>& log_;
  bool consume_;
};

class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
  // Taken when the fixture is built, before SetUp() resets the engine, so the reset must not
  // replace the CDevices object.
  CDevices& devices = engine::Devices();
  std::vector<std::string> log;
};

TEST_F(DevicesTest, InjectedEventsArriveInOrderAtTheInputStage) {
  Listener first("first", log, false);
  // No request is made for hats or for pads coming and going, yet both are expected in the log
  // below.
  first.RegisterKeyRequest();
  first.RegisterMouseButtonRequest();
  first.RegisterMouseAxisRequest();
  first.RegisterJoyButtonRequest();
  first.RegisterJoyAxisRequest();

  // From another thread, as a device thread would.
  std::thread feeder([&] {
    EXPECT_TRUE(devices.InjectJoyState(1, true));
    EXPECT_TRUE(devices.InjectKey(57, true));
    EXPECT_TRUE(devices.InjectJoyButton(1, 3840, true));
    EXPECT_TRUE(devices.InjectMouseButton(1, true));
    EXPECT_TRUE(devices.InjectJoyAxis(1, 4, -0.5f));
    EXPECT_TRUE(devices.InjectMouseAxis(0, 12.0f));
    EXPECT_TRUE(devices.InjectJoyPOV(1, 0, 9000));
    EXPECT_TRUE(devices.InjectKey(57, false));
  });
  // Joining first means all eight events are queued before anything is checked, so the counts
  // below don't depend on timing.
  feeder.join();

  // Polling sees the device at once; objects only in the input stage.
  EXPECT_TRUE(engine::Tools().IsJoyButtonDown(1, 3840));
  EXPECT_TRUE(engine::Tools().IsAnyJoyButtonDown());
  // The key went down and up again before this poll, so only its last state shows; both changes
  // still wait in the queue.
  EXPECT_FALSE(engine::Tools().IsKeyDown(57));
  EXPECT_TRUE(log.empty());
  // The result is the number of events handed over. A second call finds the queue empty and
  // returns 0.
  EXPECT_EQ(engine::input::DeliverPending(), 8);
  const std::vector<std::string> expected = {
      "first: pad1 connected", "first: key 57 down",   "first: pad1 3840 down", "first: mouse 61441 down",
      "first: pad1 axis 4 -50", "first: maxis 0 12",   "first: pad1 pov 0 9000", "first: key 57 up",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(engine::input::DeliverPending(), 0);
}

TEST_F(DevicesTest, PriorityThenRequestOrderAndAConsumerStopsTheEvent) {
  Listener early("early", log, false);
  Listener late("late", log, false);
  Listener high("high", log, true);
  early.RegisterKeyRequest();
  late.RegisterKeyRequest();
  devices.InjectKey(28, true);
  engine::input::DeliverPending();
  EXPECT_EQ(log, (std::vector<std::string>{"early: key 28 down", "late: key 28 down"}));

  log.clear();
  // Registered last but with priority 5, it is asked before the two that registered with the
  // default. It consumes the event, so neither of them hears the key go up.
  high.RegisterKeyRequest(5);
  devices.InjectKey(28, false);
  engine::input::DeliverPending();
  EXPECT_EQ(log, (std::vector<std::string>{"high: key 28 up"}));

  log.clear();
  // Without this the consumer would swallow the next key as well, and the log would not show that
  // only the late listener is left.
  high.UnregisterKeyRequest();
  early.UnregisterKeyRequest();
  devices.InjectKey(1, true);
  engine::input::DeliverPending();
  EXPECT_EQ(log, (std::vector<std::string>{"late: key 1 down"}));
}

TEST_F(DevicesTest, ObjectsGoneBeforeDeliveryAreSkipped) {
  // Made on the heap so that it can be destroyed while an event it asked for is still waiting in
  // the queue.
  auto* gone = new Listener("gone", log, false);
  Listener stays("stays", log, false);
  gone->RegisterKeyRequest();
  stays.RegisterKeyRequest();
  devices.InjectKey(30, true);
  delete gone;
  engine::input::DeliverPending();
  EXPECT_EQ(log, (std::vector<std::string>{"stays: key 30 down"}));
}

TEST_F(DevicesTest, CodesOutsideTheirRangesAreRefused) {
  EXPECT_FALSE(devices.InjectKey(0, true));
  EXPECT_FALSE(devices.InjectKey(256, true));
  EXPECT_FALSE(devices.InjectMouseButton(-1, true));
  EXPECT_FALSE(devices.InjectMouseButton(256, true));
  EXPECT_FALSE(devices.InjectMouseButton(engine::input::kMouseButtonCodeBase + 256, true));
  EXPECT_FALSE(devices.InjectJoyButton(4, 3840, true));
  EXPECT_FALSE(devices.InjectJoyButton(0, 3839, true));
  EXPECT_FALSE(devices.InjectJoyButton(0, 3840 + 64, true));
  EXPECT_FALSE(devices.InjectJoyAxis(0, 8, 0.0f));
  // NaN compares false with everything, so range comparisons or a clamp could let it through; it
  // has to be refused explicitly.
  EXPECT_FALSE(devices.InjectJoyAxis(0, 0, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(devices.InjectJoyPOV(-1, 0, 0));
  EXPECT_FALSE(devices.InjectMouseAxis(3, 1.0f));
  // A refused event must not reach the queue either, or objects would hear codes outside the
  // ranges.
  EXPECT_EQ(devices.GetPendingCount(), 0);
  EXPECT_FALSE(engine::Tools().IsKeyDown(1000));
}

// One button, two names: the device's number, and the engine's code that
// objects hear and bindings store. Either name injects it and polls it.
TEST_F(DevicesTest, AMouseButtonIsItsNumberOnTheDeviceAndItsCodeToTheObjectsRequests) {
  // The base is 61440, so this is 61441, the code for device button 1.
  constexpr int kRightCode = engine::input::kMouseButtonCodeBase + 1;
  Listener object("object", log, false);
  object.RegisterMouseButtonRequest();
  struct Case {
    int injected;
    const char* heard;
  };
  // The first two cases are one button under both names and must be heard alike. Button 242 shows
  // that high numbers are offset the same way: 61440 + 242 = 61682.
  const Case cases[] = {{1, "object: mouse 61441 down"},
                        {kRightCode, "object: mouse 61441 down"},
                        {0, "object: mouse 61440 down"},
                        {242, "object: mouse 61682 down"}};
  for (const Case& c : cases) {
    log.clear();
    ASSERT_TRUE(devices.InjectMouseButton(c.injected, true)) << c.injected;
    EXPECT_TRUE(engine::Tools().IsMouseButtonDown(c.injected));
    // Brings either name down to the device number: 1 and 61441 both give 1.
    const int number = engine::input::MouseButtonNumber(c.injected);
    EXPECT_TRUE(engine::Tools().IsMouseButtonDown(number));
    EXPECT_TRUE(engine::Tools().IsMouseButtonDown(engine::input::kMouseButtonCodeBase + number));
    engine::input::DeliverPending();
    EXPECT_EQ(log, std::vector<std::string>{c.heard});
    // Released under the name it was pressed with, then polled by number. This also leaves button
    // 1 up before the next case presses it again.
    devices.InjectMouseButton(c.injected, false);
    engine::input::DeliverPending();
    EXPECT_FALSE(engine::Tools().IsMouseButtonDown(number)) << "let go by either name";
  }
  // 61441 + 300 = 61741 lies beyond the 256 codes above the base, so polling it must answer false.
  EXPECT_FALSE(engine::Tools().IsMouseButtonDown(kRightCode + 300));
}

TEST_F(DevicesTest, ADisconnectedPadHoldsNoButtons) {
  devices.InjectJoyState(0, true);
  devices.InjectJoyButton(0, 3847, true);
  EXPECT_TRUE(devices.IsAnyJoyButtonDown());
  // No release is ever injected for the button, so the disconnect itself has to let it go;
  // otherwise it would read as held for good.
  devices.InjectJoyState(0, false);
  EXPECT_FALSE(devices.IsAnyJoyButtonDown());
  EXPECT_FALSE(devices.IsPadConnected(0));
}

TEST_F(DevicesTest, RumbleIsRecordedAndGammaStaysInRange) {
  CTools& tools = engine::Tools();
  tools.SetPadMotors(0, 0.25f, 1.5f);
  tools.SetPadMotors(9, 1.0f, 1.0f);  // no such pad
  tools.StopPadMotors(0);
  const std::vector<engine::input::RumbleCall> rumble = devices.GetRumbleLog();
  // Two entries from three calls: the set and the stop on pad 0. The call for pad 9 leaves none,
  // and the 1.5 is recorded clamped to 1.0.
  ASSERT_EQ(rumble.size(), 2u);
  EXPECT_EQ(rumble[0].pad, 0);
  EXPECT_FLOAT_EQ(rumble[0].low, 0.25f);
  EXPECT_FLOAT_EQ(rumble[0].high, 1.0f);
  EXPECT_TRUE(rumble[1].stop);
  EXPECT_EQ(devices.GetPadMotors(0), (std::array<float, 2>{0.0f, 0.0f}));

  float low = 0.0f;
  float high = 0.0f;
  tools.GetGammaRange(low, high);
  // The default gamma is the middle of the range, which is also what a reset must bring back
  // further down.
  EXPECT_FLOAT_EQ(tools.GetGamma(), (low + high) / 2);
  tools.SetGamma(1.2f);
  EXPECT_FLOAT_EQ(tools.GetGamma(), 1.2f);
  tools.SetGamma(9.0f);
  EXPECT_FLOAT_EQ(tools.GetGamma(), high);
  engine::ResetEngine();
  EXPECT_FLOAT_EQ(tools.GetGamma(), (low + high) / 2);
  EXPECT_TRUE(devices.GetRumbleLog().empty());
}

}  // namespace

namespace {

// The frame loop hands injected events over before anything else of the frame.
TEST_F(DevicesTest, AFrameDeliversInjectedEventsBeforeItsInputStage) {
  Listener listener("l", log, false);
  listener.RegisterKeyRequest();
  devices.InjectKey(57, true);
  EXPECT_TRUE(log.empty()) << "injection alone delivers nothing";
  // A start value the log cannot reach here, so a hook that never ran fails the check instead of
  // passing by chance.
  size_t seen_at_stage = 99;
  // Samples the log as the Input stage runs; a size of 1 proves the key was delivered before the
  // hook.
  engine::FrameLoop().AddStageHook(EFrameStage::Input, [&] { seen_at_stage = log.size(); });
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(seen_at_stage, 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"l: key 57 down"}));
}

}  // namespace

namespace {

// A key the game injects itself carries its source to the receivers, may be
// a pad-button code, and leaves the polled keyboard alone.
TEST_F(DevicesTest, InjectedKeysOfASourceReachReceiversWithTheirSource) {
  struct SourceListener : IGSObject {
    // Returns false so that the event travels on; the plain listener added later in this test
    // depends on it.
    bool OnInputKey(int key, bool pressed, int source) override {
      seen.push_back(std::to_string(key) + (pressed ? " down " : " up ") + std::to_string(source));
      return false;
    }
    std::vector<std::string> seen;
  } listener;
  listener.RegisterKeyRequest();
  // 0xF0B is 3851, a pad-button code. It is accepted here because a source is given and refused
  // below without one.
  EXPECT_TRUE(devices.InjectKey(0xF0B, true, 258));
  EXPECT_TRUE(devices.InjectKey(57, true, 256));
  // Without a source the key counts as the keyboard's own and arrives with source 0.
  EXPECT_TRUE(devices.InjectKey(57, false));
  EXPECT_FALSE(devices.InjectKey(0xF0B, true)) << "the keyboard has no pad codes";
  EXPECT_FALSE(devices.InjectKey(0x1000, true, 257));
  EXPECT_FALSE(devices.InjectKey(0, true, 257));
  EXPECT_FALSE(devices.IsKeyDown(57));
  // This key is never released, so the poll that follows would catch a sourced key being written
  // into the keyboard's state.
  devices.InjectKey(30, true, 256);
  EXPECT_FALSE(devices.IsKeyDown(30)) << "a game's key holds no key of the keyboard down";
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"3851 down 258", "57 down 256", "57 up 0", "30 down 256"}));
  // The receivers of the two-value form hear the game's keys too.
  Listener plain("plain", log, false);
  plain.RegisterKeyRequest();
  devices.InjectKey(0xF00, true, 257);
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"plain: key 3840 down"}));
}

TEST_F(DevicesTest, TheHostKeepsAxesTheCursorOnTheDisplayAndTheLockKeysAsToggles) {
  // Axis values are clamped, so 7.0 is kept as 1.0. An axis that was never moved reads 0, and so
  // does one on a pad number that does not exist.
  devices.InjectJoyAxis(1, 3, 7.0f);
  EXPECT_FLOAT_EQ(devices.GetJoyAxis(1, 3), 1.0f);
  EXPECT_FLOAT_EQ(devices.GetJoyAxis(1, 2), 0.0f);
  EXPECT_FLOAT_EQ(devices.GetJoyAxis(9, 3), 0.0f);

  float x = 0.0f;
  float y = 0.0f;
  // Mouse axis events move the cursor by their delta. It starts at 0, so 300 to the right is kept
  // while -50 stops at the top edge.
  devices.InjectMouseAxis(0, 300.0f);
  devices.InjectMouseAxis(1, -50.0f);
  devices.GetCursorPos(x, y);
  EXPECT_FLOAT_EQ(x, 300.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);
  // Setting the position is clamped too: 5000 ends on the last column, the screen width minus one.
  devices.SetCursorPos(5000.0f, 400.0f);
  devices.GetCursorPos(x, y);
  EXPECT_FLOAT_EQ(x, static_cast<float>(engine::GameRequests().screenWidth - 1));
  EXPECT_FLOAT_EQ(y, 400.0f);

  constexpr int kCapsLock = 58;
  devices.InjectKey(kCapsLock, true);
  devices.InjectKey(kCapsLock, true);  // a held key repeats without toggling again
  EXPECT_TRUE(devices.IsCapsLockOn());
  // Only a change from up to down toggles the lock, so the key must be released before the next
  // press can switch it off.
  devices.InjectKey(kCapsLock, false);
  devices.InjectKey(kCapsLock, true);
  EXPECT_FALSE(devices.IsCapsLockOn());
  EXPECT_FALSE(devices.IsNumLockOn());
}

TEST_F(DevicesTest, TheResolutionScaleIsTheDisplayOverTheLayoutsSize) {
  IGame game;
  EXPECT_FLOAT_EQ(game.GetScreenResolutionScale(1), 1.0f);
  engine::SetScreenSizeDirect(1920, 1080);
  EXPECT_FLOAT_EQ(game.GetScreenResolutionScale(1), 1.5f);
  EXPECT_FLOAT_EQ(game.GetScreenResolutionScale(2), 1.5f);
  // Only the height changes here, so scale 2 follows the height: 1080 gave 1.5 and 360 gives 0.5,
  // both measured against a layout 720 high.
  engine::SetScreenSizeDirect(1920, 360);
  EXPECT_FLOAT_EQ(game.GetScreenResolutionScale(2), 0.5f);
}

}  // namespace
