// The contract selectors on the booted menus: the map's cross-hair and the
// time-of-day cursor dragged by the mouse through the game's frames, their
// texts read in the UI snapshot.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/ContractSelectors.h"

namespace contract_selectors_test {
namespace {

// Each test boots the menus, shows a screen built from one layout string and works the selectors
// with pointer positions in screen coordinates. SetUp has to find the screen first, since the
// lookups in Find go through screen_. Press and Release split a click in two, and the MouseMove
// calls between them are the drag. Results are read from the controls' getters, from the positions
// of their child elements, from the text elements beside them and, in the last test, from the host
// call and sound logs.
constexpr int kLeftMouse = 0;

// The body is pasted in as it stands, so nested calls give nested elements and an empty body gives
// an empty block. Nothing is escaped.
std::string Element(const char* cls, const char* name, const std::string& body) {
  return std::string("element(\"") + cls + "\", \"" + name + "\") {\n" + body + "}\n";
}

// The numbers in the tests follow from these positions: the control's 100 plus MapLimit's 20 puts
// map x 0 at screen x 120, and 100 plus Dummy's 50 puts the start of the time track at 150. Moving
// an element here shifts the expected values.
std::string Layout() {
  // Both selectors get this group and a CursorGroup1, so each of these names occurs twice on the
  // screen.
  const std::string cursorGroup = Element("IUIGroup", "CursorGroup", " stopframe(\"Lock\", 0.0)\n stopframe(\"Unlock\", 100.0)\n");
  return "screen(\"UIMainMenuScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
         "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n" +
         // The map area is 300 × 200 at (120, 110) on screen.
         Element("ContractMapControl", "Map",
                 " pos(100.0, 100.0)\n size(400.0, 300.0)\n focus()\n" +
                     Element("IUIImage", "MapLimit", " pos(20.0, 10.0)\n size(300.0, 200.0)\n") +
                     Element("IUIImage", "MapCursorXImg", " pos(0.0, 0.0)\n size(2.0, 300.0)\n") +
                     Element("IUIImage", "MapCursorYImg", " pos(0.0, 0.0)\n size(400.0, 2.0)\n") + cursorGroup +
                     Element("IUIGroup", "CursorGroup1", " size(10.0, 10.0)\n") +
                     Element("IUIImage", "Jeep", " size(20.0, 20.0)\n")) +
         Element("IUIText", "GroundTextMoney", " pos(600.0, 100.0)\n size(100.0, 20.0)\n") +
         // The track is 480 wide from x 150 on screen.
         Element("ContractTimeSelection", "Time",
                 " pos(100.0, 500.0)\n size(600.0, 60.0)\n" +
                     Element("IUIImage", "Dummy", " pos(50.0, 0.0)\n size(480.0, 20.0)\n") +
                     Element("IUIImage", "SelectorBrackets", " size(20.0, 20.0)\n") + cursorGroup +
                     Element("IUIGroup", "CursorGroup1", " size(10.0, 10.0)\n") +
                     Element("IUIGroup", "Days", Element("IUIGroup", "DayGroup", ""))) +
         Element("IUIText", "ConditionTime", " pos(100.0, 600.0)\n size(100.0, 20.0)\n") +
         Element("IUIText", "ConditionText", " pos(300.0, 600.0)\n size(200.0, 20.0)\n");
}

class ContractSelectorsMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    screen_ = ShowLayoutScreen(Layout());
    // A fatal failure in SetUp keeps the test body from running, so the tests use screen_ without
    // a null check of their own.
    ASSERT_NE(screen_, nullptr);
  }
  template <typename T = IUIElement>
  T* Find(const char* name) const {
    // Null both for an unknown name and for an element that is not a T, so looking up a class
    // checks the type as well.
    return dynamic_cast<T*>(screen_->FindElement(name, true));
  }
  // Leaves the button down, so every MouseMove until Release is part of a drag. The pointer is
  // placed before the wait, and the button goes down only after it.
  void Press(float x, float y) {
    ui_.MouseMove(x, y);
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectMouseButton(kLeftMouse, true);
    ui_.Tick();
  }
  void Release() {
    engine::Devices().InjectMouseButton(kLeftMouse, false);
    ui_.Tick();
  }
  std::wstring Shown(const char* name) const { return Find<IUIText>(name)->GetShownText(); }

  IUIScreen* screen_ = nullptr;
  // The driver has no frame loop of its own here: the frames it asks for run through the fixture's
  // Frames, so input and game advance together.
  ui_driver::UIDriver ui_{[this](int frames) { Frames(frames); }};
};

TEST_F(ContractSelectorsMenuGameTest, TheMapsCrossHairFollowsTheDragAndStaysInsideTheMap) {
  auto* map = Find<ContractMapControl>("Map");
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->IsLocked());
  EXPECT_FALSE(Find("Jeep")->IsVisible());
  EXPECT_EQ(Shown("GroundTextMoney"), L"N/A");

  Press(170.0f, 150.0f);
  EXPECT_TRUE(map->IsDragging());
  EXPECT_FALSE(map->IsLocked());
  // The point is measured from the map area: 170 - 120 = 50 and 150 - 110 = 40.
  EXPECT_FLOAT_EQ(map->GetCursorX(), 50.0f);
  EXPECT_FLOAT_EQ(map->GetCursorY(), 40.0f);
  // The lines are placed relative to the control, so MapLimit's offset comes back in: 20 + 50 = 70
  // and, for y, 10 + 40 = 50.
  EXPECT_FLOAT_EQ(Find("MapCursorXImg")->GetRelativePos().x, 70.0f);
  EXPECT_FLOAT_EQ(Find("MapCursorYImg")->GetRelativePos().y, 50.0f);
  // The 10 wide marker is centred on the point: 70 - 5 = 65. The search by name has to return the
  // map's group here, not the time selector's.
  EXPECT_FLOAT_EQ(Find("CursorGroup1")->GetRelativePos().x, 65.0f);
  // Past the map area, inside the control: pinned to the edges.
  ui_.MouseMove(110.0f, 105.0f);
  // The pointer is 10 left of the area and 5 above it, but still inside the control that starts at
  // (100, 100), so the drag goes on.
  EXPECT_FLOAT_EQ(map->GetCursorX(), 0.0f);
  EXPECT_FLOAT_EQ(map->GetCursorY(), 0.0f);
  ui_.MouseMove(495.0f, 395.0f);
  // Unclamped this would be 495 - 120 = 375 and 395 - 110 = 285.
  EXPECT_FLOAT_EQ(map->GetCursorX(), 300.0f);
  EXPECT_FLOAT_EQ(map->GetCursorY(), 200.0f);
  Release();
  EXPECT_FALSE(map->IsDragging());
  EXPECT_TRUE(map->IsLocked());

  // A click moves the point and leaves it locked, not dragging.
  ui_.Click(220.0f, 210.0f);
  EXPECT_FLOAT_EQ(map->GetCursorX(), 100.0f);
  EXPECT_FLOAT_EQ(map->GetCursorY(), 100.0f);
  EXPECT_FALSE(map->IsDragging());
  EXPECT_TRUE(map->IsLocked());

  // Leaving the control while dragging ends the drag where the point was.
  Press(220.0f, 210.0f);
  // The control ends at (500, 400). Unlike the moves above, this one does not pull the point to an
  // edge: x stays 100 instead of becoming 300.
  ui_.MouseMove(900.0f, 650.0f);
  EXPECT_FALSE(map->IsDragging());
  EXPECT_TRUE(map->IsLocked());
  EXPECT_FLOAT_EQ(map->GetCursorX(), 100.0f);
  Release();
}

TEST_F(ContractSelectorsMenuGameTest, TheTimeCursorShowsTheTimeOfDayAndTheForecast) {
  auto* time = Find<ContractTimeSelection>("Time");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->GetSoundBehaviour(), 0);
  struct SCase {
    float x;
    const wchar_t* clock;
    const wchar_t* sky;
  };
  // The x positions are the track's start, its end at 630 and a third of the way along, 160 / 480.
  // The end reads 23:59, not 24:00.
  const SCase cases[] = {
      {150.0f, L"00:00", L"Fair"},
      {150.0f + 480.0f, L"23:59", L"Partly cloudy"},
      {150.0f + 160.0f, L"00:00", L"Fair"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.x);
    Press(c.x, 510.0f);
    Release();
    EXPECT_EQ(Shown("ConditionTime"), c.clock);
    EXPECT_EQ(Shown("ConditionText"), c.sky);
  }
  // Past the track's end, value 1; the cursor marker stands on the point.
  Press(640.0f, 510.0f);
  // 640 lies 10 past the track but inside the control, which reaches to 700, so the drag holds.
  EXPECT_TRUE(time->IsDragging());
  EXPECT_FLOAT_EQ(time->GetValue(), 1.0f);
  ui_.Tick();
  // Searched from the control, because the map has a CursorGroup1 too. The sum is the track
  // length, less half the marker's width, plus Dummy's offset: 525.
  EXPECT_FLOAT_EQ(time->FindElement("CursorGroup1", true)->GetRelativePos().x, 480.0f - 5.0f + 50.0f);
  Release();

  // A step of under 0.03 curve hours keeps the forecast it had.
  const float fair = 16.09f / 24.0f, cloudier = 16.11f / 24.0f;
  // One hour is 480 / 24 = 20 pixels, so the press at 321.8 along the track and the move to 322.2
  // are only 0.02 hours apart. The last move, to 16.2 hours, is far enough for the text to change.
  Press(150.0f + fair * 480.0f, 510.0f);
  EXPECT_EQ(Shown("ConditionText"), L"Fair");
  ui_.MouseMove(150.0f + cloudier * 480.0f, 510.0f);
  EXPECT_EQ(Shown("ConditionText"), L"Fair");
  ui_.MouseMove(150.0f + 16.2f / 24.0f * 480.0f, 510.0f);
  EXPECT_EQ(Shown("ConditionText"), L"Partly cloudy");
  Release();
}

TEST_F(ContractSelectorsMenuGameTest, AClickOnTheTimeSelectorPressesItSilently) {
  engine::HostCallLog().Clear();
  // Booting may have logged sounds already, so only entries from this index on are judged.
  const size_t sounds = engine::Sound().GetLog().size();
  ui_.Click(400.0f, 510.0f);
  ui_.Tick(10);
  bool pressed = false;
  for (const std::string& entry : engine::HostCallLog().Entries()) {
    // The space after the 1 keeps messages such as 10 or 12 from matching.
    pressed = pressed || (entry.rfind("UI::Message 1 ", 0) == 0 && entry.find("Time") != std::string::npos);
  }
  EXPECT_TRUE(pressed);
  const auto& log = engine::Sound().GetLog();
  for (size_t i = sounds; i < log.size(); ++i) EXPECT_EQ(log[i].find("click"), std::string::npos) << log[i];
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("ContractTimeSelection \"Time\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace contract_selectors_test
