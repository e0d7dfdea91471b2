// Focus, UI messages and input routing on a loaded screen: three buttons in
// a column, keys and the mouse going in as device events through the frame.
#include <gtest/gtest.h>

#include <utility>

#include "platform/engine/ui/ui_snapshot.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_field_stream.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_level.h"
#include "tests/support/ui/UIDriver.h"

namespace ui_test {
namespace {

using ui_driver::UITestMessageScreen;
using ui_driver::UITestNavControl;

constexpr const char* kMenu = ZX_TEST_DATA_DIR "/ui/menu.xui";
// These codes go to UI().Key, which plays a whole key press, except kShift: that one goes to
// InjectKey by itself, because it has to stay down while Tab is pressed.
constexpr int kEnter = 28, kUp = 200, kDown = 208, kTab = 15, kShift = 42, kF1 = 59;

// An object of the level asking for keys, as the game's input controller does.
class KeyListener : public IGSObject {
 public:
  // Only the press is written down, so one key stroke leaves one entry in keys; the release passes
  // unrecorded. Returning false in both cases leaves the key unclaimed.
  bool OnInputKey(int key, bool pressed) override {
    if (pressed) keys.push_back(key);
    return false;
  }
  std::vector<int> keys;
};

// A widget with a game field kept in the field stream, writing its OnInit.
class StreamedControl : public UITestNavControl, public IUISerializableObject {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  // LoadObjectFields names no fields when it reads, so both methods must keep the same order: the
  // row first, then the caption. A new field has to be added at the same place in each.
  void SaveObjectFields(IUIBinaryStream& stream) const override {
    stream.SaveInt("m_iRow", row);
    stream.SaveWString("m_sCaption", caption.c_str());
  }
  void LoadObjectFields(IUIBinaryStream& stream) override {
    row = stream.LoadInt(-1);
    caption = stream.LoadWString(L"?");
  }
  // Writes to the log that all UITestNavControl objects share, so one list shows in which order a
  // parent and its children were initialised.
  void OnInit() override { Log().push_back(std::string("init ") + GetName()); }
  int row = 0;
  std::wstring caption;
};
CRTTIObject* CreateStreamedControl() { return new StreamedControl; }
// The record is a local static, built on the first call and the same pointer on every later one.
// Its parent is UITestNavControl's record, and CreateStreamedControl is the factory through which
// the object manager makes an instance.
CRTTI* StreamedControl::GetNativeClass() {
  static CRTTI record("UITestStreamedControl", 0x1F112, nullptr, UITestNavControl::GetNativeClass(), nullptr, nullptr,
                      false, false, static_cast<int>(sizeof(StreamedControl)), &CreateStreamedControl);
  return &record;
}

// Each test starts from the same state: the menu loaded and shown, Top focused, the log empty and
// no frame run yet by the driver. The level, screen and control pointers are borrowed from the
// engine and dangle after the reset in TearDown; only the listener and the driver belong to the
// fixture.
class UIControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // The log is static and outlives a test, so entries of the previous test have to go before
    // this one loads its screen.
    UITestNavControl::Log().clear();
    level = dynamic_cast<ILevel*>(engine::ObjectManager().CreateObject(CUILevel::GetNativeClass(), "UI"));
    ASSERT_NE(level, nullptr);
    id = level->RegisterUIScreen(kMenu, 1, -1, "Menu", -1);
    level->ShowUIScreen(id, nullptr);
    screen = dynamic_cast<UITestMessageScreen*>(level->GetUIScreen(id));
    ASSERT_NE(screen, nullptr);
    top = Control("Top");
    middle = Control("Middle");
    bottom = Control("Bottom");
    // A failed assertion leaves SetUp at once, and gtest then skips the test body, so the tests
    // use these three pointers without checking them again.
    ASSERT_TRUE(top && middle && bottom);
    ASSERT_TRUE(top->SetFocus(true));
    listener = std::make_unique<KeyListener>();
    // The driver advances the engine through this callback; device events injected by hand wait
    // until a frame is run, by Tick, RunFrame or another driver call.
    driver = std::make_unique<ui_driver::UIDriver>([](int frames) { engine::FrameLoop().RunFrames(frames, nullptr); });
    // Cleared a second time to drop what the loading and the first SetFocus wrote; tests compare
    // the whole log, not just its tail.
    UITestNavControl::Log().clear();
  }
  void TearDown() override {
    // The driver and the listener go before the engine is reset, since both were made on top of
    // the running engine. After a SetUp that stopped early they are null, and reset does nothing.
    driver.reset();
    listener.reset();
    engine::ResetEngine();
  }

  // Gives null both for a name the screen lacks and for an element of another class, as the
  // dynamic_cast fails quietly.
  UITestNavControl* Control(const char* name) const {
    return dynamic_cast<UITestNavControl*>(screen->FindElement(name));
  }
  ILevel* level = nullptr;
  int id = -1;
  UITestMessageScreen* screen = nullptr;
  UITestNavControl* top = nullptr;
  UITestNavControl* middle = nullptr;
  UITestNavControl* bottom = nullptr;
  std::unique_ptr<KeyListener> listener;
  std::unique_ptr<ui_driver::UIDriver> driver;
  ui_driver::UIDriver& UI() { return *driver; }
};

// The links form a circle: Up from Top lands on Bottom, and Tab from Bottom on Top. The reason
// passed to both hooks tells the way taken: 1 for Up, 2 for Down, 5 for Tab, 6 for Tab with Shift.
TEST_F(UIControlsTest, NavigationKeysFollowTheLinksPastDisabledControlsWithTheirReasons) {
  struct Case {
    const char* start;
    bool middleEnabled;
    int key;
    bool shift;
    const char* focus;
    int reason;
  };
  const Case cases[] = {
      {"Top", false, kDown, false, "menu/Bottom", 2},   // over the disabled middle
      {"Top", true, kDown, false, "menu/Middle", 2},
      {"Bottom", false, kUp, false, "menu/Top", 1},
      {"Top", false, kUp, false, "menu/Bottom", 1},
      {"Top", false, kTab, false, "menu/Bottom", 5},
      {"Bottom", false, kTab, false, "menu/Top", 5},
      {"Top", false, kTab, true, "menu/Bottom", 6},
      {"Bottom", true, kTab, true, "menu/Middle", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " key " + std::to_string(c.key) + (c.shift ? " shift" : ""));
    // The cases share one screen, so each sets Middle's state anew before it moves the focus to
    // its start. The log is cleared after that move, leaving only what the key causes.
    middle->SetEnable(c.middleEnabled);
    ASSERT_TRUE(Control(c.start)->SetFocus(true));
    UITestNavControl::Log().clear();
    // Shift is held around the whole Tab stroke and let go afterwards, or the next case would
    // start with it still down.
    if (c.shift) engine::Devices().InjectKey(kShift, true);
    UI().Key(c.key);
    if (c.shift) engine::Devices().InjectKey(kShift, false);
    EXPECT_EQ(UI().FocusPath(), c.focus);
    // Cuts the five characters of "menu/" off the path: "menu/Bottom" gives "Bottom". The first
    // case then expects "blur Top 2" followed by "focus Bottom 2", the loser heard before the
    // winner.
    const std::string landed = std::string(c.focus).substr(5);
    EXPECT_EQ(UITestNavControl::Log(), (std::vector<std::string>{std::string("blur ") + c.start + " " +
                                                                     std::to_string(c.reason),
                                                                 "focus " + landed + " " + std::to_string(c.reason)}));
  }
}

TEST_F(UIControlsTest, WithNoUsableTargetTheFocusStaysAndACircleOfUnusableLinksEnds) {
  middle->SetEnable(false);
  bottom->SetCanFocus(false);
  UI().Key(kDown);  // Middle disabled, Bottom unfocusable, then back to Top
  EXPECT_EQ(UI().FocusPath(), "menu/Top");
  // Bottom may take the focus again but is now hidden, so this time its visibility alone rules it
  // out; Middle is still disabled.
  bottom->SetVisible(false);
  bottom->SetCanFocus(true);
  UI().Key(kTab);
  EXPECT_EQ(UI().FocusPath(), "menu/Top");
  // Covers both keys: a search that comes back to its start must not blur and refocus Top on the
  // way.
  EXPECT_TRUE(UITestNavControl::Log().empty());
}

// The listener asks for keys beside the focused control. Top takes Enter and turns it into one
// message to the screen, so the listener hears F1 alone.
TEST_F(UIControlsTest, AConsumedEnterReachesTheScreenOnceAndNoRequestWhileOtherKeysGoOn) {
  engine::Devices().RegisterRequest(listener->GetID(), engine::input::RequestKind::kKey, 0);
  UI().Key(kEnter);
  UI().Key(kF1);
  EXPECT_EQ(screen->pressed, 1);
  EXPECT_EQ(screen->lastSender, top->GetID());
  EXPECT_EQ(listener->keys, (std::vector<int>{kF1}));
  const std::vector<std::string> trace = UI().Trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "Message 1 menu/Top -> menu"), trace.end());
}

// Top keeps the focus throughout the capture, yet Enter presses Bottom; the capture redirects keys
// without moving the focus.
TEST_F(UIControlsTest, ACaptureWinsOverTheFocusAndBlockedInputDoesNothing) {
  bottom->SetCapture(true);
  UI().Key(kEnter);
  EXPECT_EQ(bottom->presses, 1);
  EXPECT_EQ(top->presses, 0);
  bottom->SetCapture(false);

  engine::Devices().SetInputBlocked(true);
  UI().Key(kDown);
  UI().Key(kEnter);
  UI().Click(150.0f, 220.0f);
  EXPECT_EQ(UI().FocusPath(), "menu/Top");
  // The 1 is Bottom's press from the capture above; neither the blocked Enter nor the blocked
  // click added to it.
  EXPECT_EQ(top->presses + bottom->presses, 1);
  // A flag, not a count: one unblock undoes any number of blocks.
  engine::Devices().SetInputBlocked(true);
  engine::Devices().SetInputBlocked(false);
  // The same key that did nothing while blocked now moves the focus, past Middle, which the menu
  // loads disabled.
  UI().Key(kDown);
  EXPECT_EQ(UI().FocusPath(), "menu/Bottom");
}

// While the game turns the pads into keys, a pad press reaches the focus
// once: as the converted key, never as the raw button as well.
TEST_F(UIControlsTest, ConvertedPadsReachTheFocusAsKeysOnly) {
  constexpr int kPadAccept = 0xF00;
  UI().Pad(kPadAccept);
  EXPECT_EQ(top->presses, 1);
  engine::Devices().SetPadKeysConverted(true);
  UI().Pad(kPadAccept);
  EXPECT_EQ(top->presses, 1);
  // Stands in for the converter: the pad's code arrives as a key event. Press and release are
  // queued together and handled in a single frame, and the count still rises by just one, from 1
  // to 2.
  ASSERT_TRUE(engine::Devices().InjectKey(kPadAccept, true, 257));
  ASSERT_TRUE(engine::Devices().InjectKey(kPadAccept, false, 257));
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(top->presses, 2);
  engine::Devices().SetPadKeysConverted(false);
  UI().Pad(kPadAccept);
  EXPECT_EQ(top->presses, 3);
}

// A control whose press keys are cleared ignores Enter; the pad's accept
// button presses it only with the A-press default on, and a clone keeps both.
TEST_F(UIControlsTest, ClearedPressKeysLeaveOnlyTheAcceptButtonWhileItsDefaultIsOn) {
  constexpr int kPadAccept = 0xF00, kNumpadEnter = 156;
  struct Case {
    bool cleared;
    bool aPress;
    int key;
    bool presses;
  };
  const Case cases[] = {
      {false, false, kEnter, true},      {false, false, kNumpadEnter, true}, {false, false, kPadAccept, true},
      {true, false, kEnter, false},      {true, false, kPadAccept, false},   {true, true, kEnter, false},
      {true, true, kNumpadEnter, false}, {true, true, kPadAccept, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + (c.cleared ? " cleared" : "") + (c.aPress ? " a-press" : ""));
    auto* control = dynamic_cast<UITestNavControl*>(
        engine::ObjectManager().CreateObject(UITestNavControl::GetNativeClass(), "Fresh"));
    ASSERT_NE(control, nullptr);
    if (c.cleared) control->ClearPressKey();
    control->SetAPressDefault(c.aPress);
    EXPECT_EQ(control->IsPressKey(c.key), c.presses);
    // The clone has no parent that would delete it, so the loop deletes it along with the
    // original.
    auto* copy = dynamic_cast<UITestNavControl*>(control->Clone(nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->IsPressKey(c.key), c.presses);
    copy->DeleteThisRecursive();
    control->DeleteThisRecursive();
  }
  // The same rule through real input: Enter adds nothing, the accept button presses once, hence a
  // total of 1.
  top->ClearPressKey();
  top->SetAPressDefault(true);
  UI().Key(kEnter);
  UI().Pad(kPadAccept);
  EXPECT_EQ(top->presses, 1);
}

// A pad press key of the control's own replaces the accept button among the
// pad's buttons; Enter still presses; a clone keeps it; the dump names it.
TEST_F(UIControlsTest, APadPressKeyOfItsOwnReplacesTheAcceptButton) {
  constexpr int kPadAccept = 0xF00, kPadX = 0xF02;
  // The last pair, 0xF01, is neither the control's own key nor the accept button, and shows that
  // other pad buttons stay without effect.
  const std::pair<int, bool> cases[] = {{kPadX, true}, {kPadAccept, false}, {kEnter, true}, {0xF01, false}};
  top->SetPressKey(kPadX);
  auto* copy = dynamic_cast<UITestNavControl*>(top->Clone(nullptr));
  ASSERT_NE(copy, nullptr);
  for (const auto& [key, presses] : cases) {
    EXPECT_EQ(top->IsPressKey(key), presses) << key;
    EXPECT_EQ(copy->IsPressKey(key), presses) << key;
  }
  copy->DeleteThisRecursive();
  EXPECT_NE(engine::ui::DumpUI().find("\"Top\" visible=1 enabled=1 focus=1 selected=0 presskey=0xF02"), std::string::npos)
      << engine::ui::DumpUI();
  UI().Pad(kPadAccept);
  EXPECT_EQ(top->presses, 0);
  UI().Pad(kPadX);
  EXPECT_EQ(top->presses, 1);
  // A key of -1 takes the control's own key away. The dump then has no presskey entry at all, as
  // the field is written only for a control that has one.
  top->SetPressKey(-1);
  EXPECT_TRUE(top->IsPressKey(kPadAccept)) << "the accept button is back";
  EXPECT_EQ(engine::ui::DumpUI().find("presskey="), std::string::npos);
}

// The column as these tests use it, at x 150: y 120 and 130 lie on Top, 160 and 170 on Middle, 210
// and 220 on Bottom. Moving over a control enters it but leaves the focus alone; the click moves
// the focus and presses.
TEST_F(UIControlsTest, TheMouseEntersFocusesAndClicksTheControlUnderTheCursorEvenWhenDisabled) {
  UI().MouseMove(150.0f, 170.0f);
  EXPECT_EQ(UITestNavControl::Log(), (std::vector<std::string>{"enter Middle"}));
  UI().Click(150.0f, 210.0f);
  EXPECT_EQ(UI().FocusPath(), "menu/Bottom");
  EXPECT_EQ(bottom->presses, 1);
  EXPECT_EQ(screen->pressed, 1);
  // Disabled controls hear the mouse too; a widget decides what that means.
  UI().Click(150.0f, 160.0f);
  EXPECT_EQ(middle->presses, 1);
  // Outside every control and screen nothing happens.
  UI().Click(1000.0f, 600.0f);
  // Two messages in all, from Bottom and from the disabled Middle; the click outside sent none.
  EXPECT_EQ(screen->pressed, 2);
}

TEST_F(UIControlsTest, AControlHoldingTheMouseHearsItsMovesUnlessItLeavesThemAlone) {
  // A move of the cursor comes as one event per axis.
  bottom->CaptureMouse();
  UI().MouseMove(150.0f, 120.0f);
  // The number of events in a move is not fixed here, so the count is kept and later compared with
  // itself.
  const int heard = bottom->mouseMoves;
  EXPECT_GT(heard, 0) << "the capture takes the move from the control under the cursor";
  EXPECT_EQ(top->mouseMoves, 0);
  bottom->ProcessCapturedMouseMove(false);
  UI().MouseMove(150.0f, 130.0f);
  EXPECT_EQ(bottom->mouseMoves, heard);
  EXPECT_EQ(top->mouseMoves, 0) << "a move left alone reaches no other control either";
  // ProcessCapturedMouseMove is still false at this point: it holds back moves only while the
  // mouse is captured.
  bottom->ClearCaptureMouse();
  UI().MouseMove(150.0f, 210.0f);
  EXPECT_GT(bottom->mouseMoves, heard) << "without the capture a move is an ordinary one";
}

TEST_F(UIControlsTest, AButtonLetGoOnThePressedControlOfAScreenThatWentDeafStillClicksIt) {
  // As a menu does after a press moved its focus: the screen stops
  // listening between the press and the release.
  UI().MouseMove(150.0f, 210.0f);
  engine::Devices().InjectMouseButton(0, true);
  // The frame between press and release is needed: Bottom must have taken the press before the
  // screen goes deaf.
  UI().Tick();
  ASSERT_EQ(UI().FocusPath(), "menu/Bottom");
  screen->ProcessInputs(false);
  engine::Devices().InjectMouseButton(0, false);
  UI().Tick();
  EXPECT_EQ(bottom->presses, 1);
  EXPECT_EQ(screen->pressed, 1);
  // Let go elsewhere, or pressed while deaf: no click.
  screen->ProcessInputs(true);
  engine::Devices().InjectMouseButton(0, true);
  UI().Tick();
  screen->ProcessInputs(false);
  // The press began on Bottom and ends over Top, so neither is clicked. The cursor stays over Top
  // for the next pair, which is pressed and released while the screen is deaf.
  UI().MouseMove(150.0f, 120.0f);
  engine::Devices().InjectMouseButton(0, false);
  UI().Tick();
  engine::Devices().InjectMouseButton(0, true);
  engine::Devices().InjectMouseButton(0, false);
  UI().Tick();
  EXPECT_EQ(bottom->presses, 1);
  EXPECT_EQ(top->presses, 0);
  EXPECT_EQ(screen->pressed, 1);
}

TEST_F(UIControlsTest, UnknownMessagesAndDeletedSendersNeverCrash) {
  EXPECT_FALSE(top->SendMessageA(4242, top->GetID(), 0));
  // A control that deletes itself while its own message travels stays
  // alive until the frame's end.
  const int bottomId = bottom->GetID();
  bottom->DeleteThisRecursive();  // outside a dispatch: at once
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(bottomId), nullptr);
  const int topId = top->GetID();
  {
    // While this scope is open a deletion detaches the control at once but leaves the object
    // alive, so the calls on top inside the block are still valid. The next frame removes it.
    engine::ui::CDispatchScope dispatch;
    top->DeleteThisRecursive();
    ASSERT_NE(engine::ObjectManager().FindObjectByID(topId), nullptr);
    EXPECT_FALSE(top->SendMessageA(1, topId, 2));  // detached: no screen above to take it
  }
  EXPECT_EQ(screen->FindElement("Top"), nullptr);
  UI().Tick();
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(topId), nullptr);
  EXPECT_EQ(screen->GetFocusElement(), nullptr);
  UI().Key(kEnter);  // the focus died with its control
  EXPECT_EQ(screen->pressed, 0);
}

TEST_F(UIControlsTest, EnablingIsRefusedWhileTheControlCannotBeEnabledAndSelectionTellsTheOwner) {
  // Lives on the stack and not in the object manager, so it is never passed to
  // DeleteThisRecursive.
  struct Locked : UITestNavControl {
    bool CanBeEnabled() const override { return false; }
  } locked;
  locked.SetDisabled(true);
  locked.SetEnable(true);
  EXPECT_TRUE(locked.IsDisabled());
  middle->SetEnable(true);
  EXPECT_TRUE(middle->IsEnabled());
  top->Select();
  EXPECT_TRUE(top->IsSelected());
  top->Deselect();
  EXPECT_FALSE(top->IsSelected());
  // No text is found for this name, so it is shown as written, with both ampersands.
  top->SetText("&Missing&");
  ASSERT_NE(top->FindTextPresenter(0), nullptr);
  EXPECT_EQ(top->FindTextPresenter(0)->GetShownText(), L"&Missing&");
  EXPECT_EQ(top->FindTextPresenter(1), nullptr);
}

TEST_F(UIControlsTest, TheSnapshotIsTheSameBytesTwiceAndShowsAFocusChange) {
  const std::string first = UI().Dump();
  // No frame runs between the two dumps, so any difference would come from the dump itself.
  EXPECT_EQ(first, UI().Dump());
  EXPECT_NE(first.find("UITestNavControl \"Top\" visible=1 enabled=1 focus=1"), std::string::npos) << first;
  EXPECT_NE(first.find("IUIText \"Label\" visible=1 text=\"Play\""), std::string::npos) << first;
  UI().Key(kDown);
  const std::string after = UI().Dump();
  EXPECT_NE(after.find("UITestNavControl \"Bottom\" visible=1 enabled=1 focus=1"), std::string::npos) << after;
  EXPECT_NE(after.find("UITestNavControl \"Top\" visible=1 enabled=1 focus=0"), std::string::npos) << after;
}

// The source tree is Item, holding Inner, holding a copy of Top's Label. Item has no parent, while
// its clone goes straight onto the screen.
TEST_F(UIControlsTest, ACloneIsTheSameSubtreeWithItsStateAndFieldsInitialisedChildrenFirst) {
  auto* item = dynamic_cast<StreamedControl*>(
      engine::ObjectManager().CreateObject(StreamedControl::GetNativeClass(), "Item"));
  ASSERT_NE(item, nullptr);
  item->row = 4;
  item->caption = L"Row \u00e9";
  item->SetRelativePos(10.0f, 20.0f);
  item->SetSize(90.0f, 30.0f);
  item->SetDisabled(true);
  item->SetNavigationLink(engine::ui::kNavDown, "Bottom");
  item->AddNamedFrame(engine::ui::RegisterNFName("Blink"), 12.0, true);
  auto* inner = dynamic_cast<StreamedControl*>(
      engine::ObjectManager().CreateObject(StreamedControl::GetNativeClass(), "Inner"));
  ASSERT_TRUE(inner && inner->AttachToElement(item));
  ASSERT_TRUE(top->FindTextPresenter(0)->Clone(inner));
  UITestNavControl::Log().clear();

  auto* copy = dynamic_cast<StreamedControl*>(item->Clone(screen));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, item);
  EXPECT_EQ(copy->GetParent(), screen);
  // Label is an IUIText and writes no entry, so only the two StreamedControls show up, the child
  // ahead of its parent.
  EXPECT_EQ(UITestNavControl::Log(), (std::vector<std::string>{"init Inner", "init Item"}));
  // 4 differs from the initial 0 and from the -1 given to LoadInt, so a field that was not carried
  // over would show.
  EXPECT_EQ(copy->row, 4);
  EXPECT_EQ(copy->caption, L"Row \u00e9");
  EXPECT_FLOAT_EQ(copy->GetScreenX(), 10.0f);
  EXPECT_FLOAT_EQ(copy->GetHeight(), 30.0f);
  EXPECT_TRUE(copy->IsDisabled());
  // The link was set by name on an item outside any screen; on the copy it resolves to the Bottom
  // of the screen the copy was attached to.
  EXPECT_EQ(copy->GetNavigationConnection(engine::ui::kNavDown), bottom);
  EXPECT_EQ(copy->GetNamedFrameTime(engine::ui::GetNFIdByName("Blink")), 12.0);
  auto* label = dynamic_cast<IUIText*>(copy->FindElement("Label"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetShownText(), L"Play");
  EXPECT_EQ(label->GetParent()->GetParent(), copy);
  // The original stands as it was.
  EXPECT_EQ(item->GetParent(), nullptr);
  // Still the one Label: cloning neither moved it nor added a second.
  EXPECT_EQ(inner->GetChildren().size(), 1u);
  item->DeleteThisRecursive();
}

}  // namespace
}  // namespace ui_test
