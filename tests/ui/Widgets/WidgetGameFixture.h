#pragma once
// The Oval booted through the game with the race module's fade screen built
// from a widget layout of the test's own and shown; the UI test driver then
// presses, clicks and steps the game's frames.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/game_requests.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Screens/UIScreen.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace widget_test {

// What reached the screen: every message, none consumed, so the trace also
// shows where each went.
class WidgetTestScreen : public UIScreen {
 public:
  struct SReceived {
    int type;
    std::string sender;
    int value;
  };
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  // The messages of the types asked for, as "type:sender:value".
  std::vector<std::string> Received(std::initializer_list<int> types) const;
  std::vector<SReceived> received;
};

class WidgetGameFixture : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UIButton::ResetSharedState();
    UIOptionTextSelect::SetLastOptionFocusSoundTime(0.0);
  }
  void TearDown() override {
    ui.reset();
    UIButton::ResetSharedState();
    UIOptionTextSelect::SetLastOptionFocusSoundTime(0.0);
    engine::SetScreenSizeDirect(1280, 720);
    OvalRaceFixture::TearDown();
  }
  // `elements` is the body of a layout on the test screen; null when the
  // game did not stand.
  WidgetTestScreen* Boot(const std::string& elements, const std::string& screenClass = "WidgetTestScreen") {
    CopyBundledData();
    WriteDataFile("Data/menu/scr/Fade.xui", "!screen(s)\n!element(s, s)\n!pos(f, f)\n!size(f, f)\n!text(s)\n"
                                            "!disabled(i)\n!nav(i, s)\n!prop(s, s)\n!frame(s, f)\n"
                                            "!stopframe(s, f)\n!template(s)\n!skin(s)\n!texture(s)\n"
                                            "!fields()\n!bool(s, i)\n!byte(s, i)\n!int(s, i)\n!float(s, f)\n"
                                            "!string(s, s)\n!wstring(s, s)\n"
                                            "screen(\"" + screenClass + "\")\n" + elements);
    if (!BootOval(1, 1) || !Module()) return nullptr;
    // The widgets' timings run on the game's clock, which the Oval's intro
    // film stops.
    RunThroughIntroFilm();
    fadeId = Module()->GetUIScreenIdByScriptName("Fade");
    Module()->ShowUIScreen(fadeId, nullptr);
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return dynamic_cast<WidgetTestScreen*>(Module()->GetUIScreen(fadeId));
  }
  template <typename T = UIButton>
  T* Widget(const char* name) const {
    return dynamic_cast<T*>(ui->Find((std::string("Fade/") + name).c_str()));
  }
  // The trace's sound starts, by sound name.
  std::vector<std::pair<int, std::string>> WidgetSounds() const;
  std::vector<std::string> SoundsPlayed() const;
  std::vector<int> SoundHandles() const;
  // Steps of whole milliseconds, so the level's tick count moves by one a frame.
  static void MillisecondFrames() { engine::FrameLoop().SetStep(0.001); }

  std::unique_ptr<ui_driver::UIDriver> ui;
  int fadeId = -1;
};

}  // namespace widget_test
