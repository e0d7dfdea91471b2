// Stacked screens of several levels: which one takes a key, how a screen
// shown or hidden by any path takes its place and reports it, and what the
// snapshot shows of screens shown and waiting. Keys go in as device events
// and reach the UI in the next frame's input stage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_level.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/support/ui/UIDriver.h"

namespace ui_stack_test {
namespace {

using ui_driver::UITestMessageScreen;
using ui_driver::UITestNavControl;

// ZX_TEST_DATA_DIR has to be a string literal macro, since each path is joined to it by the
// compiler. A layout's screen name, such as "menu", begins the element paths used below, as in
// "menu/Top".
constexpr const char* kMenu = ZX_TEST_DATA_DIR "/ui/menu.xui";
constexpr const char* kOverlay = ZX_TEST_DATA_DIR "/ui/overlay.xui";
constexpr const char* kDialog = ZX_TEST_DATA_DIR "/ui/dialog.xui";
constexpr const char* kRequests = ZX_TEST_DATA_DIR "/ui/requests.xui";
// The codes passed to ui->Key, which come back unchanged in OnInputKey and OnKeyPressed.
constexpr int kEscape = 1, kEnter = 28, kDown = 208;

// An object of a level asking for keys, as the game's input controller does.
class KeyListener : public IGSObject {
 public:
  bool OnInputKey(int key, bool pressed) override {
    // Releases are skipped, so each entry stands for one press. Returning false leaves the key
    // unconsumed.
    if (pressed) keys.push_back(key);
    return false;
  }
  std::vector<int> keys;
};

// A screen that asked for keys itself; it hears them as a control would,
// and takes nothing, so a second hearing would show.
class UITestRequestScreen : public IUIScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  bool OnKeyPressed(int key, wchar_t character) override {
    (void)character;
    // Each hearing adds an entry, so a key delivered twice would give two entries where the tests
    // expect one.
    pressed.push_back(key);
    return false;
  }
  void OnHide() override { ++hides; }
  std::vector<int> pressed;
  int hides = 0;
};
CRTTIObject* CreateRequestScreen() { return new UITestRequestScreen; }
CRTTI* UITestRequestScreen::GetNativeClass() {
  // The record is built on the first call and asks for its base's record while doing so, so the
  // base's record exists first whatever the load order. The factory in the last argument lets the
  // engine make the class from its record.
  static CRTTI record("UITestRequestScreen", 0x1F130, nullptr, IUIScreen::GetNativeClass(), nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(UITestRequestScreen)), &CreateRequestScreen);
  return &record;
}

// Layouts find classes by name: the record stands from the start.
[[maybe_unused]] const CRTTI* const kRequestScreenAtLoad = UITestRequestScreen::GetNativeClass();

// A level counting what it hears of its screens.
class UITestStackLevel : public CUILevel {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  void OnUIScreenHidden(int screen) override { hidden.push_back(screen); }
  void OnUIScreenShown(int screen) override { shown.push_back(screen); }
  std::vector<int> hidden;
  std::vector<int> shown;
};
// This class has no load-time constant like the request screen's: NewLevel passes the record
// itself, so no lookup by name is needed.
CRTTIObject* CreateStackLevel() { return new UITestStackLevel; }
CRTTI* UITestStackLevel::GetNativeClass() {
  static CRTTI record("UITestStackLevel", 0x1F131, nullptr, CUILevel::GetNativeClass(), nullptr, nullptr, false, false,
                      static_cast<int>(sizeof(UITestStackLevel)), &CreateStackLevel);
  return &record;
}

// Public: the case tables' steps reach the fixture through a reference.
class UIStackTest : public ::testing::Test {
 public:
  // The tests that loop over cases call this again on a fixture already set up, so it starts from
  // a reset engine and replaces every member. Pointers and ids from an earlier case must not be
  // kept across it. An ASSERT failing here leaves only this function, not the loop that called it.
  void SetUp() override {
    engine::ResetEngine();
    UITestNavControl::Log().clear();
    game = NewLevel("Game", 0);
    fade = NewLevel("Fade", 40);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(fade, nullptr);
    // Ids are given per level in order of registration, from 0: menu 0, overlay 1, dialog 2,
    // requests 3. The snapshot test spells these numbers out, so changing the order here breaks
    // its strings. The second argument is the layer, which need not follow the id: requests has
    // the highest id and the lowest layer.
    menu = game->RegisterUIScreen(kMenu, 1, -1, "", -1);
    overlay = game->RegisterUIScreen(kOverlay, 2, -1, "", -1);
    dialog = game->RegisterUIScreen(kDialog, 3, -1, "", -1);
    requests = game->RegisterUIScreen(kRequests, 0, -1, "", -1);
    // The same layout as the overlay, at layer 0 of another level. The fade's order of 40 still
    // puts it over the game's layer 3, because a level's order counts before a layer.
    fadeScreen = fade->RegisterUIScreen(kOverlay, 0, -1, "", -1);
    listener = std::make_unique<KeyListener>();
    listener->RegisterKeyRequest();
    // The driver gets its frames from this callback. A key is sent as a device event and acts only
    // once a frame has run its input stage.
    ui = std::make_unique<ui_driver::UIDriver>([](int frames) { engine::FrameLoop().RunFrames(frames, nullptr); });
  }
  void TearDown() override {
    // After a looping test this runs once more with both pointers already empty, where reset does
    // nothing.
    ui.reset();
    listener.reset();
    engine::ResetEngine();
  }
  static UITestStackLevel* NewLevel(const char* name, int order) {
    // A failed creation and an object of another class both end as null here, which SetUp's
    // ASSERT_NE then reports.
    auto* level = dynamic_cast<UITestStackLevel*>(
        engine::ObjectManager().CreateObject(UITestStackLevel::GetNativeClass(), name));
    if (level) level->SetUIOrder(order);
    return level;
  }
  // The menu shown, its top button focused.
  void ShowMenu() {
    // The screen is shown before its button is looked up by path and focused. Showing also adds
    // the menu's id to game->shown, which tests that compare that list must count in.
    game->ShowUIScreen(menu, nullptr);
    ASSERT_TRUE(Control("menu/Top")->SetFocus(true));
  }
  // Null when the path finds nothing or finds another class. Callers that dereference the result
  // at once rely on the layout having that control.
  UITestNavControl* Control(const char* path) const { return dynamic_cast<UITestNavControl*>(ui->Find(path)); }
  UITestMessageScreen* Screen(ILevel* level, int id) const {
    return dynamic_cast<UITestMessageScreen*>(level->GetUIScreen(id));
  }
  std::vector<std::string> TraceOf(const char* kind) const {
    std::vector<std::string> lines;
    for (const std::string& line : ui->Trace()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // "Hidden" keeps "Hidden requests" and drops "Shown menu".
      if (line.rfind(kind, 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  // Plain pointers to objects made by the object manager; the fixture does not delete them. SetUp
  // sets them anew after each reset.
  UITestStackLevel* game = nullptr;
  UITestStackLevel* fade = nullptr;
  std::unique_ptr<KeyListener> listener;
  int menu = -1, overlay = -1, dialog = -1, requests = -1, fadeScreen = -1;
  std::unique_ptr<ui_driver::UIDriver> ui;
};

// Each case starts with the menu shown and menu/Top focused, adds its own screens, sends one key
// and checks every place the key could have gone. With the dialog on top and Enter sent,
// dialogPresses is 1, menuPresses is 0 and the listener's list stays empty, so a key that reached
// two receivers would fail the case.
TEST_F(UIStackTest, AKeyGoesToTheTopmostScreenWithAFocusAndTheRestToTheRequests) {
  struct Case {
    const char* name;
    std::function<void(UIStackTest&)> arrange;
    int key;
    const char* menuFocus;  // after the key
    int dialogPresses;
    int menuPresses;
    std::vector<int> listenerKeys;
  };
  const std::vector<Case> cases = {
      {"an unfocused layer-2 screen over the menu passes Down to it",
       [](UIStackTest& t) { t.game->ShowUIScreen(t.overlay, nullptr); }, kDown, "menu/Bottom", 0, 0, {}},
      {"a focused dialog over both takes Enter alone",
       [](UIStackTest& t) {
         t.game->ShowUIScreen(t.overlay, nullptr);
         t.game->ShowUIScreen(t.dialog, nullptr);
       },
       kEnter, "menu/Top", 1, 0, {}},
      {"a screen of the fade's level, higher than all, passes keys on",
       [](UIStackTest& t) { t.fade->ShowUIScreen(t.fadeScreen, nullptr); }, kDown, "menu/Bottom", 0, 0, {}},
      {"a key nobody on screen takes reaches the requests",
       [](UIStackTest& t) { t.game->ShowUIScreen(t.dialog, nullptr); }, kEscape, "menu/Top", 0, 0, {kEscape}},
      {"a capture wins over the dialog's focus",
       [](UIStackTest& t) {
         t.game->ShowUIScreen(t.dialog, nullptr);
         // The capture is set on a button of the menu, which lies under the dialog. Enter
         // therefore counts as a press of the menu and not of the dialog, whose own button has the
         // focus.
         t.Control("menu/Top")->SetCapture(true);
       },
       kEnter, "menu/Top", 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case, so no focus, capture or press count carries over.
    SetUp();
    ShowMenu();
    c.arrange(*this);
    ui->Key(c.key);
    EXPECT_EQ(ui->Find("menu") ? engine::ui::ElementPath(Screen(game, menu)->GetFocusElement()) : "", c.menuFocus);
    UITestMessageScreen* shownDialog = Screen(game, dialog);
    // Cases that never show the dialog never load it either, so GetUIScreen gives no screen and
    // the count is taken as 0.
    EXPECT_EQ(shownDialog ? shownDialog->pressed : 0, c.dialogPresses);
    EXPECT_EQ(Screen(game, menu)->pressed, c.menuPresses);
    EXPECT_EQ(listener->keys, c.listenerKeys);
    TearDown();
  }
}

TEST_F(UIStackTest, AScreensOwnKeyRequestHearsAnUnconsumedKeyOnceAsItsControlOperation) {
  ShowMenu();
  game->ShowUIScreen(requests, nullptr);
  auto* screen = dynamic_cast<UITestRequestScreen*>(game->GetUIScreen(requests));
  ASSERT_NE(screen, nullptr);
  // The screen can now be reached in two ways, as a shown screen and as a request. Escape is taken
  // by nobody, so it gets as far as the requests and must still be heard once.
  screen->RegisterKeyRequest(1);
  ui->Key(kEscape);
  EXPECT_EQ(screen->pressed, std::vector<int>{kEscape});
  // Down is the menu's: it moves the focus and goes no further.
  ui->Key(kDown);
  EXPECT_EQ(screen->pressed, std::vector<int>{kEscape});
  EXPECT_EQ(engine::ui::ElementPath(Screen(game, menu)->GetFocusElement()), "menu/Bottom");
}

TEST_F(UIStackTest, AScreenIsItsLevelsFocusedScreenAndNeverItsOwnFocusOrANavigationTarget) {
  ShowMenu();
  UITestMessageScreen* root = Screen(game, menu);
  EXPECT_FALSE(root->IsFocus());
  // Two kinds of focus are kept apart here: the screen focused in its level, which SetFocus on the
  // screen changes, and the control focused inside the screen, which stays menu/Top throughout.
  EXPECT_TRUE(root->SetFocus(true, 0));
  EXPECT_TRUE(root->IsFocus());
  EXPECT_EQ(game->GetFocusedUIScreen(), root);
  // The focused screen is kept per level, so focusing one in the game leaves the fade without any.
  EXPECT_EQ(fade->GetFocusedUIScreen(), nullptr);
  // Its controls keep their own focus.
  EXPECT_EQ(engine::ui::ElementPath(root->GetFocusElement()), "menu/Top");
  // A screen offered as its own focus element is ignored, and the earlier focus is kept rather
  // than cleared.
  root->SetFocusElement(root);
  EXPECT_EQ(engine::ui::ElementPath(root->GetFocusElement()), "menu/Top");
  EXPECT_TRUE(root->SetFocus(false, 0));
  EXPECT_FALSE(root->IsFocus());
  EXPECT_EQ(game->GetFocusedUIScreen(), nullptr);

  // A link that names the screen leads nowhere.
  UITestNavControl* bottom = Control("menu/Bottom");
  bottom->SetNewNavigationConnection(1, root);
  // The focus starts on the control that holds the link, so finding it there after the key means
  // the link was not followed.
  ASSERT_TRUE(bottom->SetFocus(true));
  ui->Key(kDown);
  EXPECT_EQ(engine::ui::ElementPath(root->GetFocusElement()), "menu/Bottom");
}

TEST_F(UIStackTest, EveryHidingPathTellsTheScreenTheLevelAndTheTraceOnce) {
  struct Path {
    const char* name;
    std::function<void(UIStackTest&)> hide;
  };
  // Layer -1 stands for all layers, and 0 is the layer requests was registered at, so both calls
  // reach the same screen.
  const std::vector<Path> paths = {
      {"HideUIScreen", [](UIStackTest& t) { t.game->HideUIScreen(t.requests); }},
      {"HideAllUIScreens", [](UIStackTest& t) { t.game->HideAllUIScreens(-1); }},
      {"HideAllUIScreens of its layer", [](UIStackTest& t) { t.game->HideAllUIScreens(0); }},
      {"its own Hide", [](UIStackTest& t) { t.game->GetUIScreen(t.requests)->Hide(); }},
      {"SetVisible (false)", [](UIStackTest& t) { t.game->GetUIScreen(t.requests)->SetVisible(false); }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    SetUp();
    game->ShowUIScreen(requests, nullptr);
    // The pointer is read again after the hiding, so the test also relies on a hidden screen
    // staying loaded.
    auto* screen = dynamic_cast<UITestRequestScreen*>(game->GetUIScreen(requests));
    ASSERT_NE(screen, nullptr);
    path.hide(*this);
    // Only a change from shown to hidden is reported. Were the second call reported too, hides
    // would be 2 and both lists would have two entries.
    path.hide(*this);  // a second time finds it hidden
    EXPECT_EQ(screen->hides, 1);
    EXPECT_EQ(game->hidden, std::vector<int>{requests});
    EXPECT_EQ(TraceOf("Hidden"), std::vector<std::string>{"Hidden requests"});
    EXPECT_FALSE(game->IsUIScreenVisible(requests));
    TearDown();
  }
}

TEST_F(UIStackTest, AScreenShownByItsFlagStandsAtItsLayerAndHidingALayerLeavesTheOthers) {
  ShowMenu();
  // Loading creates the screen without showing it: GetUIScreen finds it, yet game->shown holds
  // only the menu until SetVisible.
  game->LoadUIScreen(dialog);
  IUIScreen* shown = game->GetUIScreen(dialog);
  ASSERT_NE(shown, nullptr);
  shown->SetLayer(7);  // moved while hidden; showing takes the registration's layer again
  shown->SetVisible(true);
  EXPECT_EQ(shown->GetLayer(), 3);
  EXPECT_EQ(game->shown, (std::vector<int>{menu, dialog}));
  EXPECT_EQ(TraceOf("Shown"), (std::vector<std::string>{"Shown menu", "Shown dialog"}));
  // The menu, shown again later, still stands under the dialog's layer.
  game->ShowUIScreen(overlay, nullptr);
  // The stack goes by layer and not by the time of showing. The overlay came last, but its layer 2
  // puts it under the dialog's 3, so the dialog is in front.
  const std::vector<IUIScreen*> stack = engine::ui::ScreensTopmostFirst();
  ASSERT_EQ(stack.size(), 3u);
  EXPECT_EQ(stack.front(), shown);

  std::vector<int> layerOne;
  game->GetVisibleUIScreens(layerOne, 1);
  EXPECT_EQ(layerOne, std::vector<int>{menu});
  // Only the menu is at layer 1, so the overlay at 2 and the dialog at 3 stay visible.
  game->HideAllUIScreens(1);
  std::vector<int> left;
  game->GetVisibleUIScreens(left, -1);
  EXPECT_EQ(left, (std::vector<int>{overlay, dialog}));
}

TEST_F(UIStackTest, TheSnapshotListsScreensByUIOrderWithTheirPlaceAndTheHiddenOnesOnALineEach) {
  ShowMenu();
  fade->ShowUIScreen(fadeScreen, nullptr);
  game->ShowUIScreen(dialog, nullptr);
  // Three states are covered: shown screens, the overlay loaded but not shown, which gets a
  // "hidden screen" line, and requests, id 3, which was never loaded and gets no line.
  game->LoadUIScreen(overlay);
  const std::string dump = engine::ui::DumpUI();
  // Two dumps in a row must be equal, so taking a snapshot may not change the UI or print anything
  // that varies between calls.
  EXPECT_EQ(dump, engine::ui::DumpUI());
  const size_t menuLine = dump.find("screen 0 level \"Game\" order 0 layer 1 class UITestMessageScreen \"menu\"");
  const size_t dialogLine = dump.find("screen 2 level \"Game\" order 0 layer 3 class UITestMessageScreen \"dialog\"");
  const size_t fadeLine = dump.find("screen 0 level \"Fade\" order 40 layer 0");
  // These have to be ASSERTs: npos is the largest size_t, so a missing fade line would otherwise
  // pass the order check below.
  ASSERT_NE(menuLine, std::string::npos) << dump;
  ASSERT_NE(dialogLine, std::string::npos) << dump;
  ASSERT_NE(fadeLine, std::string::npos) << dump;
  // Bottom first: the fade's level stands over the game's dialog.
  EXPECT_LT(menuLine, dialogLine);
  EXPECT_LT(dialogLine, fadeLine);
  // No code here focused the button; the focus comes from the dialog's layout.
  EXPECT_NE(dump.find("focus \"dialog/Box/ButtonOk\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("UITestNavControl \"ButtonOk\" visible=1 enabled=1 focus=1"), std::string::npos) << dump;
  EXPECT_NE(dump.find("pos=(420.0,360.0) size=(200.0,40.0) opacity=1.000"), std::string::npos) << dump;
  EXPECT_NE(dump.find("hidden screen 1 level \"Game\" order 0 layer 2 class UITestMessageScreen \"overlay\""),
            std::string::npos)
      << dump;
  EXPECT_EQ(dump.find("hidden screen 3"), std::string::npos) << dump;  // never loaded
}

// The snapshot says what is drawn: a shown button inside a hidden group is
// not, and shows again with its group.
TEST_F(UIStackTest, TheSnapshotShowsAChildOfAHiddenParentAsNotVisible) {
  game->ShowUIScreen(dialog, nullptr);
  IUIElement* box = ui->Find("dialog/Box");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Control("dialog/Box/ButtonOk")->IsVisible());
  // Only the group is hidden and shown again. The button itself is never touched, so both changes
  // in its line come from its parent.
  box->Hide();
  const std::string hidden = engine::ui::DumpUI();
  EXPECT_NE(hidden.find("IUIGroup \"Box\" visible=0"), std::string::npos) << hidden;
  EXPECT_NE(hidden.find("UITestNavControl \"ButtonOk\" visible=0"), std::string::npos) << hidden;
  box->Show();
  const std::string shown = engine::ui::DumpUI();
  EXPECT_NE(shown.find("UITestNavControl \"ButtonOk\" visible=1"), std::string::npos) << shown;
}

TEST_F(UIStackTest, ALayoutsFocusStandsBeforeOnInitWithoutFocusCallbacks) {
  game->ShowUIScreen(dialog, nullptr);
  UITestNavControl* ok = Control("dialog/Box/ButtonOk");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->IsFocus());
  // SetUp cleared the log, so any "focus " line would come from this showing of the dialog. The
  // focus has to be in place without having been announced.
  for (const std::string& line : UITestNavControl::Log()) EXPECT_EQ(line.rfind("focus ", 0), std::string::npos) << line;
  // The focus must work as well as be reported: Enter reaches the button and its screen counts one
  // press.
  ui->Key(kEnter);
  EXPECT_EQ(Screen(game, dialog)->pressed, 1);
}

}  // namespace
}  // namespace ui_stack_test
