// The list box on the booted game: a list with its item group, spacing,
// row templates and scroll bar on the fade screen, filled as screens fill
// it and driven by keys, the wheel, the scroll bar and presses through the
// UI test driver; the screen's messages show what it was told.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/devices.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UISlider.h"

namespace widget_test {
namespace {

// Boots the game with a layout text holding one list box, fills the list, drives it with keys,
// wheel and clicks, then compares its state with the messages the fade screen received. Messages
// read as type, sender and parameter joined by colons; 4097 reports a new selection, so
// "4097:List:4" is row 4. The tests share one geometry: rows of 50 and gaps of 5 make a step of
// 55, which gives a page of five in a height of 275. Loops over cases tear the fixture down and
// set it up again, so that no state passes from one case to the next.
constexpr int kUp = 200, kDown = 208, kPageDown = 209, kEnter = 28;

// A list whose press handler removes the pressed row while the press is on
// its way to the screen, and looks at the row then.
class RemovingListBox : public UIListBox {
 public:
  // Goes through a function rather than a static member, so the record is built on first use
  // whichever caller comes first.
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  // The row is removed before the base class handles the message, so the base works on a press
  // whose sender has already left the list. A sender that is not a row gives a negative index and
  // passes through untouched.
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override {
    if (message && message->type == 1) {
      const int index = IndexOfItem(GetElementByObjectId(message->senderId));
      if (index >= 0) {
        RemoveItem(index, true);
        // Looks the row up by its id instead of keeping a pointer, because the question is whether
        // the object still exists after RemoveItem.
        removedAlive = engine::ObjectManager().FindObjectByID(message->senderId) != nullptr;
        // The id outlives the row, so the test can ask for the object again once the frame is
        // over.
        removedId = message->senderId;
      }
    }
    return UIListBox::ProcessMessage(message);
  }
  bool removedAlive = false;
  int removedId = 0;
};
CRTTIObject* CreateRemovingListBox() { return new RemovingListBox; }
CRTTI* RemovingListBox::GetNativeClass() {
  // The name given here is the one a layout must use in element() to get this class.
  static CRTTI record("ListTestRemovingListBox", 0x1F161, nullptr, &UIListBox::s_RTTI, nullptr, nullptr, false, false,
                      static_cast<int>(sizeof(RemovingListBox)), &CreateRemovingListBox);
  return &record;
}
// Nothing reads this constant; its initialiser builds the record at program start, before a test
// boots a layout that names the class.
[[maybe_unused]] const CRTTI* const kRemovingListAtLoad = RemovingListBox::GetNativeClass();

// Five rows of 50 with 5 between them; the bar's track is 215 high.
std::string ListLayout(const std::string& props = "", const char* listClass = "UIListBox") {
  // The props text lands inside the List element ahead of its children, so it can carry whole
  // child elements as well as prop lines; each piece needs its own line end. Five rows and four
  // gaps take 270 of the 275, and the track is what two end buttons of 30 leave of the bar. The
  // nav entry on Other is the way into the list by key.
  return std::string("element(\"") + listClass + "\", \"List\") {\n pos(100.0, 100.0)\n size(400.0, 275.0)\n" + props +
         " element(\"IUIGroup\", \"ItemGroup\") {\n  size(360.0, 275.0)\n }\n"
         " element(\"IUIGroup\", \"SpacingDummy\") {\n  size(10.0, 5.0)\n }\n"
         " element(\"UIButton\", \"ButtonDummy\") {\n  size(360.0, 50.0)\n"
         "  element(\"IUIText\", \"Label\") {\n   size(360.0, 50.0)\n  }\n }\n"
         " element(\"UIButton\", \"OptionTextDummy_Short1\") {\n  size(360.0, 50.0)\n }\n"
         " element(\"UIButton\", \"OptionTextDummy_Short2\") {\n  size(360.0, 50.0)\n }\n"
         " element(\"UISlider\", \"LBScrollBar\") {\n  pos(370.0, 0.0)\n  size(30.0, 275.0)\n  prop(\"Vertical\", \"true\")\n"
         "  element(\"UIButton\", \"LeftBtn\") {\n   size(30.0, 30.0)\n  }\n"
         "  element(\"IUIImage\", \"Track\") {\n   pos(0.0, 30.0)\n   size(30.0, 215.0)\n"
         "   element(\"UISlidingButton\", \"SlidingBtn\") {\n    size(30.0, 60.0)\n   }\n  }\n"
         "  element(\"UIButton\", \"RightBtn\") {\n   pos(0.0, 245.0)\n   size(30.0, 30.0)\n  }\n }\n"
         "}\n"
         "element(\"UIButton\", \"Other\") {\n pos(600.0, 100.0)\n size(100.0, 40.0)\n nav(0, \"List\")\n}\n";
}

class UIListBoxGameTest : public WidgetGameFixture {
 protected:
  UIListBox* List() const { return Widget<UIListBox>("List"); }
  // Rows get ids from the template, the list and their index, such as ButtonDummyList_4, which the
  // focus paths and clicks below rely on.
  void Fill(UIListBox* list, int count) {
    for (int i = 0; i < count; ++i) list->AddTextItem((L"Row " + std::to_wstring(i)).c_str(), nullptr, "ButtonDummy");
  }
  // Filling a list may already send one of these, so tests compare the count before and after a
  // step.
  static int Selections(const WidgetTestScreen* screen) { return static_cast<int>(screen->Received({4097}).size()); }
};

TEST_F(UIListBoxGameTest, EmptyListHandsArrowsToTheScreenAndSelectsNothing) {
  WidgetTestScreen* screen = Boot(ListLayout());
  ASSERT_NE(screen, nullptr);
  UIListBox* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetItemGroup(), nullptr);
  // The group's id gains the list's id as a prefix, while the layout calls it plain ItemGroup;
  // paths must use the long form.
  EXPECT_STREQ(list->GetItemGroup()->GetId(), "List_ItemGroup");
  EXPECT_FALSE(list->GetItemGroup()->AllowsJumpsFromParents());
  // Comes from the height of SpacingDummy, 5, not from its width of 10.
  EXPECT_EQ(list->GetSpacing(), 5);
  ASSERT_TRUE(list->SetFocus(true));
  ui->Key(kUp);
  ui->Key(kDown);
  EXPECT_EQ(screen->Received({3, 4}), (std::vector<std::string>{"3:List:200", "4:List:208"}));
  // Index 0 is out of range in an empty list, so the selection stays at -1 and no message goes
  // out.
  list->SetSelected(0);
  EXPECT_EQ(list->GetSelected(), -1);
  EXPECT_EQ(Selections(screen), 0);
}

// Only the last case, loose selection without focus, leaves the list unselected after filling.
TEST_F(UIListBoxGameTest, FiveRowsAddedSelectTheFirstOnceUnlessTheSelectionWaitsForTheFocus) {
  struct Case {
    bool loose;
    bool focused;
    int selected;
  };
  for (const Case& c : {Case{false, false, 0}, Case{false, true, 0}, Case{true, true, 0}, Case{true, false, -1}}) {
    WidgetTestScreen* screen = Boot(ListLayout(c.loose ? " prop(\"LooseSelectionOnFocusClear\", \"true\")\n" : ""));
    ASSERT_NE(screen, nullptr);
    UIListBox* list = List();
    // Focus has to be set before the rows arrive, since the test is about what adding them does.
    if (c.focused) {
      ASSERT_TRUE(list->SetFocus(true));
    }
    Fill(list, 5);
    EXPECT_EQ(list->GetSelected(), c.selected) << c.loose << c.focused;
    // Compares the whole list of messages, so five additions must yield exactly one selection
    // message.
    EXPECT_EQ(screen->Received({4097}),
              c.selected == 0 ? std::vector<std::string>{"4097:List:0"} : std::vector<std::string>{})
        << c.loose << c.focused;
    // A focused list hands the engine's focus to the selected row.
    if (c.focused) {
      EXPECT_EQ(ui->FocusPath(), "Fade/List/List_ItemGroup/ButtonDummyList_0");
    }
    // The framework runs its own TearDown after the body, so the closing SetUp of the last round
    // gives it a booted fixture to take down.
    TearDown();
    SetUp();
  }
}

TEST_F(UIListBoxGameTest, ScrollBarThumbAndStepsFollowTheRowsBeyondThePage) {
  struct Case {
    int count;
    float thumb;
    float button;
    float bar;
    bool enabled;
  };
  // With 12 rows and a page of 5 the first visible row can be 0 to 7, so one button step is 1/7 of
  // the travel and the thumb covers 5/12 of the track, about 89.6 of 215. Five rows leave nothing
  // to scroll: full thumb, no steps, bar disabled.
  const Case cases[] = {{12, 5.0f / 12.0f, 1.0f / 7.0f, 1.0f / 3.0f, true},
                        {8, 5.0f / 8.0f, 1.0f / 3.0f, 2.0f / 3.0f, true},
                        {6, 5.0f / 6.0f, 1.0f, 1.0f, true},
                        {5, 1.0f, 0.0f, 0.0f, false}};
  WidgetTestScreen* screen = Boot(ListLayout());
  ASSERT_NE(screen, nullptr);
  UIListBox* list = List();
  UISlider* bar = list->GetScrollBar();
  ASSERT_NE(bar, nullptr);
  for (const Case& c : cases) {
    // The same list serves all cases, so the bar must also shrink its range correctly after a
    // clear.
    list->RemoveAllItems();
    Fill(list, c.count);
    EXPECT_NEAR(bar->GetThumb()->GetHeight(), 215.0f * c.thumb, 1e-3f) << c.count;
    EXPECT_FLOAT_EQ(bar->GetButtonJumpAmount(), c.button) << c.count;
    EXPECT_FLOAT_EQ(bar->GetBarJumpAmount(), c.bar) << c.count;
    // Enable mode: the bar stays in sight and only takes input while there is more to see.
    EXPECT_TRUE(bar->IsVisible()) << c.count;
    EXPECT_EQ(bar->IsEnabled(), c.enabled) << c.count;
  }
}

TEST_F(UIListBoxGameTest, PageDownNearTheEndStopsAtTheLastEnabledRow) {
  for (bool lastDisabled : {false, true}) {
    WidgetTestScreen* screen = Boot(ListLayout());
    ASSERT_NE(screen, nullptr);
    UIListBox* list = List();
    ASSERT_TRUE(list->SetFocus(true));
    Fill(list, 12);
    if (lastDisabled) list->GetItem(11)->SetEnable(false);
    list->SetSelected(8);
    // Taken after SetSelected, so that only the messages of the key presses are counted.
    const int before = Selections(screen);
    ui->Key(kPageDown);
    // A full page down from 8 would be row 13, past the end; the selection stops at 11, or at 10
    // when row 11 is disabled.
    const int last = lastDisabled ? 10 : 11;
    EXPECT_EQ(list->GetSelected(), last);
    // The page goes to its end in both cases, 12 - 5 = 7, even when the selected row is 10.
    EXPECT_EQ(list->GetFirstVisible(), 7);
    EXPECT_EQ(Selections(screen), before + 1);
    // A second press has nowhere to go, so it must neither move the selection nor repeat the
    // message.
    ui->Key(kPageDown);
    EXPECT_EQ(list->GetSelected(), last);
    EXPECT_EQ(Selections(screen), before + 1);
    TearDown();
    SetUp();
  }
}

TEST_F(UIListBoxGameTest, RemovingTheSelectedRowSelectsTheNextOneAndTellsOnlyWhenTheIndexMoved) {
  struct Case {
    const char* what;
    bool wrapping;
    int removed;
    int selected;
    bool told;
  };
  // Removing row 4 of five leaves no row at that index: the selection falls back to 3, or wraps to
  // 0, and is reported. Removing row 2 moves the old row 3 into index 2, so the number is
  // unchanged and no message follows.
  const Case cases[] = {{"last", false, 4, 3, true}, {"last, wrapping", true, 4, 0, true}, {"middle", false, 2, 2, false}};
  for (const Case& c : cases) {
    WidgetTestScreen* screen = Boot(ListLayout(c.wrapping ? " prop(\"Wrapping\", \"true\")\n" : ""));
    ASSERT_NE(screen, nullptr);
    UIListBox* list = List();
    Fill(list, 5);
    list->SetSelected(c.removed);
    // Fetched before the removal, because the indexes shift afterwards. For the last row this asks
    // for index 5 and gets null, which the check further down allows for.
    UIButton* follower = list->GetItem(c.removed + 1);
    const int before = Selections(screen);
    EXPECT_EQ(list->RemoveItem(c.removed, true), nullptr);
    EXPECT_EQ(list->GetCount(), 4) << c.what;
    EXPECT_EQ(list->GetSelected(), c.selected) << c.what;
    EXPECT_EQ(Selections(screen), before + (c.told ? 1 : 0)) << c.what;
    if (c.told) {
      EXPECT_EQ(screen->Received({4097}).back(), "4097:List:" + std::to_string(c.selected)) << c.what;
    }
    if (follower) {
      EXPECT_TRUE(follower->IsSelected()) << c.what;
    }
    TearDown();
    SetUp();
  }
}

TEST_F(UIListBoxGameTest, TemplatesNumberTheShortOptionsAndMissingOnesMakeTheTestRow) {
  WidgetTestScreen* screen = Boot(ListLayout());
  ASSERT_NE(screen, nullptr);
  UIListBox* list = List();
  // The layout has only the numbered templates; the list completes the name itself. Rows 0 and 10
  // come out of Short1 and row 1 out of Short2.
  EXPECT_STREQ(list->AddItem("OptionTextDummy_Short", "", nullptr)->GetId(), "OptionTextDummy_Short1List_0");
  EXPECT_STREQ(list->AddItem("OptionTextDummy_Short", "", nullptr)->GetId(), "OptionTextDummy_Short2List_1");
  for (int i = 2; i < 10; ++i) list->AddPlainItem("ButtonDummy");
  EXPECT_STREQ(list->AddItem("OptionTextDummy_Short", "", nullptr)->GetId(), "OptionTextDummy_Short1List_10");
  UIButton* unknown = list->AddPlainItem("NoSuchTemplate");
  ASSERT_NE(unknown, nullptr);
  EXPECT_STREQ(unknown->GetId(), "UnknownDummy_11");
  EXPECT_EQ(unknown->GetParent(), list->GetItemGroup());
  // The item group's width less the spacing on each side, a page's share of its height.
  EXPECT_FLOAT_EQ(unknown->GetWidth(), 350.0f);
  // A page's share is 275 / 5 = 55, and taking off the spacing of 5 leaves 50.
  EXPECT_FLOAT_EQ(unknown->GetHeight(), 50.0f);
  EXPECT_EQ(list->GetCount(), 12);
  // A template is hidden once it served; the count numbers the clones again after a clear.
  EXPECT_FALSE(Widget<UIButton>("List/ButtonDummy")->IsVisible());
  list->RemoveAllItems();
  EXPECT_STREQ(list->AddPlainItem("ButtonDummy")->GetId(), "ButtonDummyList_0");
}

TEST_F(UIListBoxGameTest, VisibleRowsStackDownThePageAndShadeByTheirIndex) {
  WidgetTestScreen* screen = Boot(ListLayout());
  ASSERT_NE(screen, nullptr);
  UIListBox* list = List();
  Fill(list, 12);
  for (int first : {0, 3}) {
    list->ScrollToItem(first, false);
    // Scrolling moves the page just far enough to show a row. From page 0 to 4, row 3 is already
    // in sight and changes nothing; asking for row 7 then pushes the page to 3 to 7.
    list->ScrollToItem(first + 4, false);
    ASSERT_EQ(list->GetFirstVisible(), first);
    for (int i = 0; i < 12; ++i) {
      UIButton* item = list->GetItem(i);
      const bool shown = i >= first && i < first + 5;
      EXPECT_EQ(item->IsVisible(), shown) << first << " row " << i;
      if (!shown) continue;
      // The shade goes by the row's index in the list, not its place on the page: with row 3 on
      // top, the top row has 100.
      EXPECT_EQ(item->GetOpacityChange(), i % 2 ? 100 : 75) << first << " row " << i;
      // For example, row 7 on the page starting at 3 stands at 4 * 55 = 220.
      EXPECT_FLOAT_EQ(item->GetY(), static_cast<float>(i - first) * 55.0f) << first << " row " << i;
    }
  }
}

TEST_F(UIListBoxGameTest, KeysWheelAndScrollBarMoveTheSelectionAndThePage) {
  WidgetTestScreen* screen = Boot(ListLayout());
  ASSERT_NE(screen, nullptr);
  UIListBox* list = List();
  Fill(list, 12);
  // Up from the other button enters the list at the last visible row.
  ASSERT_TRUE(Widget<UIButton>("Other")->SetFocus(true));
  ui->Key(kUp);
  EXPECT_EQ(list->GetFocused(), 4);
  EXPECT_EQ(list->GetSelected(), 4);
  ui->Key(kDown);
  EXPECT_EQ(list->GetSelected(), 5);
  // Row 5 is just below the page 0 to 4, so the page moves by one.
  EXPECT_EQ(list->GetFirstVisible(), 1);
  EXPECT_EQ(ui->FocusPath(), "Fade/List/List_ItemGroup/ButtonDummyList_5");
  // Row 0 was selected by the filling, 4 by entering the list and 5 by the arrow.
  EXPECT_EQ(screen->Received({4097}), (std::vector<std::string>{"4097:List:0", "4097:List:4", "4097:List:5"}));
  // The wheel over a row scrolls the page, not the selection.
  ui->MouseMove(200.0f, 130.0f);
  ui->Wheel(1.0f);
  EXPECT_EQ(list->GetFirstVisible(), 2);
  EXPECT_EQ(list->GetSelected(), 5);
  // The bar's end button steps one row; the thumb follows the page.
  ASSERT_TRUE(ui->ClickElement("Fade/List/LBScrollBar/RightBtn"));
  EXPECT_EQ(list->GetFirstVisible(), 3);
  UISlidingButton* thumb = list->GetScrollBar()->GetThumb();
  // First row 3 out of seven possible steps puts the thumb at 3/7 of its travel.
  EXPECT_NEAR(thumb->GetLogicY(), 3.0f / 7.0f, 1e-3f);
  // Game time passes between the two clicks so that they are not taken for a double click.
  ui->Advance(1.0);
  ASSERT_TRUE(ui->ClickElement("Fade/List/LBScrollBar/LeftBtn"));
  EXPECT_EQ(list->GetFirstVisible(), 2);
  // Enter on the focused row presses it: the screen hears the row's press.
  EXPECT_EQ(screen->Received({4102}).size(), 2u);
  ui->Key(kUp);
  EXPECT_EQ(list->GetSelected(), 4);
  EXPECT_EQ(ui->FocusPath(), "Fade/List/List_ItemGroup/ButtonDummyList_4");
  ui->Advance(1.0);
  ui->Key(kEnter);
  ASSERT_FALSE(screen->Received({1}).empty());
  // The last field is 2 for a press by Enter; a mouse click on a row gives 1.
  EXPECT_EQ(screen->Received({1}).back(), "1:ButtonDummyList_4:2");
  const std::vector<std::string> sounds = SoundsPlayed();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "data\\sounds\\menu\\click"), sounds.end());
}

TEST_F(UIListBoxGameTest, WithoutMoveSelectionArrowsWalkTheFocusWithItsSoundAndLeaveAtTheTop) {
  WidgetTestScreen* screen = Boot(ListLayout(" prop(\"MoveSelection\", \"false\")\n"));
  ASSERT_NE(screen, nullptr);
  UIListBox* list = List();
  ASSERT_TRUE(list->SetFocus(true));
  Fill(list, 6);
  list->GetItem(1)->SetEnable(false);
  ASSERT_EQ(list->GetFocused(), 0);
  ui->Key(kDown);
  // The disabled row is stepped over; the selection stays where it was.
  EXPECT_EQ(list->GetFocused(), 2);
  EXPECT_EQ(list->GetSelected(), 0);
  EXPECT_EQ(ui->FocusPath(), "Fade/List/List_ItemGroup/ButtonDummyList_2");
  const std::vector<std::string> sounds = SoundsPlayed();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "highlight.wav"), 1);
  ui->Key(kUp);
  EXPECT_EQ(list->GetFocused(), 0);
  // While the list can move the focus itself it consumes the arrow, so the screen has heard
  // nothing yet.
  EXPECT_TRUE(screen->Received({3}).empty());
  // At the first row the message goes on past the list.
  ui->Key(kUp);
  EXPECT_EQ(list->GetFocused(), 0);
  // The sender is the focused row here, whereas an empty list passes the arrow on under its own
  // id.
  EXPECT_EQ(screen->Received({3}), (std::vector<std::string>{"3:ButtonDummyList_0:200"}));
}

TEST_F(UIListBoxGameTest, ARowRemovedWhileItsPressIsDeliveredGoesAtTheFrameEnd) {
  WidgetTestScreen* screen = Boot(ListLayout("", "ListTestRemovingListBox"));
  ASSERT_NE(screen, nullptr);
  auto* list = Widget<RemovingListBox>("List");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->SetFocus(true));
  Fill(list, 3);
  // Long enough after the game's start for a first click to be a single one.
  ui->Advance(1.0);
  ASSERT_TRUE(ui->ClickElement("Fade/List/List_ItemGroup/ButtonDummyList_1"));
  EXPECT_TRUE(list->removedAlive);
  EXPECT_EQ(list->GetCount(), 2);
  // The click runs frames to completion, so the postponed deletion is already done when it
  // returns.
  EXPECT_EQ(list->GetDeferredCount(), 0);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(list->removedId), nullptr);
  // The press still reached the screen.
  EXPECT_EQ(screen->Received({1}), (std::vector<std::string>{"1:ButtonDummyList_1:1"}));
}

TEST_F(UIListBoxGameTest, OptionColumnsTakeTheWidestOptionTextCappedByTheRowPlusAMargin) {
  WidgetTestScreen* screen = Boot(ListLayout(" element(\"UIOptionTextSelect\", \"OptionRow\") {\n  size(360.0, 50.0)\n"
                                             "  element(\"IUIText\", \"OptionText\") {\n   size(200.0, 50.0)\n  }\n }\n"));
  ASSERT_NE(screen, nullptr);
  UIListBox* list = List();
  // A plain row has no option column and keeps out of the measure.
  list->AddPlainItem("ButtonDummy");
  struct Row {
    const wchar_t* longest;
    float frame;
  };
  // Eight pixels a character; 0.4 of the 360-pixel row is 144; the margin is 0.05 of 1280.
  for (const Row& row : {Row{L"Short", 40.0f + 64.0f}, Row{L"A much longer option text", 144.0f + 64.0f}}) {
    auto* option = dynamic_cast<UIOptionTextSelect*>(list->AddPlainItem("OptionRow"));
    ASSERT_NE(option, nullptr);
    option->AddOption(row.longest, nullptr);
    list->AlignOptionColumns();
    // Starts at 1 to skip the plain row. In the second round the first option row must widen to
    // 208 as well, as the column is shared.
    for (int i = 1; i < list->GetCount(); ++i) {
      EXPECT_FLOAT_EQ(dynamic_cast<UIOptionTextSelect*>(list->GetItem(i))->GetFrameWidth(), row.frame) << i;
    }
  }
}

TEST_F(UIListBoxGameTest, GuardsKeepThePageWhenRowsCannotSizeIt) {
  WidgetTestScreen* screen = Boot(ListLayout());
  ASSERT_NE(screen, nullptr);
  UIListBox* list = List();
  list->SetSpacing(0);
  UIButton* row = list->AddPlainItem("ButtonDummy");
  // No spacing and no height make a row step of zero, which cannot divide the list's height; the
  // capacity must stay at 5.
  row->SetSize(360.0f, 0.0f);
  list->SetCapacityFromHeight(275.0f);
  EXPECT_EQ(list->GetCapacity(), 5);
  row->SetSize(360.0f, 50.0f);
  list->SetCapacityFromHeight(275.0f);
  EXPECT_EQ(list->GetCapacity(), 5);
  // 275 / 50 also gives 5, the value already held; 160 / 50 = 3.2, cut to 3, shows that the
  // capacity is really computed.
  list->SetCapacityFromHeight(160.0f);
  EXPECT_EQ(list->GetCapacity(), 3);
  list->SetCapacity(5, false);
  list->GetScrollBar()->SetPosition(1.0f);
  // One row on a page of five leaves nothing to scroll, so a thumb at the far end must not move
  // the page.
  list->OnScrollBarMoved();
  EXPECT_EQ(list->GetFirstVisible(), 0);
}

TEST_F(UIListBoxGameTest, LayoutPropertiesAndACopyKeepTheListsBehaviourButNotItsWrapping) {
  WidgetTestScreen* screen = Boot(ListLayout(" prop(\"Wrapping\", \"true\")\n prop(\"MoveSelection\", \"false\")\n"
                                             " prop(\"ItemsCanFocus\", \"true\")\n"));
  ASSERT_NE(screen, nullptr);
  UIListBox* list = List();
  EXPECT_EQ(list->GetBehaviour(), (UIListBox::kDefaultBehaviour | UIListBox::kWrapping) & ~UIListBox::kMoveSelection);
  EXPECT_TRUE(list->GetItemsCanFocus());
  // Differs from the 5 the layout gives, so the clone can only have it from this list.
  list->SetCapacity(3, false);
  list->SetSelectOnPress(true);
  // A clone takes the saved record: the page, the flags and the rows' flags.
  auto* copy = dynamic_cast<UIListBox*>(list->Clone(screen));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetCapacity(), 3);
  EXPECT_EQ(copy->GetBehaviour(), list->GetBehaviour());
  EXPECT_EQ(copy->GetModeFlags(), list->GetModeFlags());
  EXPECT_TRUE(copy->GetItemsCanFocus());
  EXPECT_TRUE(copy->AddPlainItem("ButtonDummy")->IsPressSelects());
  // Copied from another list, the behaviour comes along without Wrapping.
  auto* plain = dynamic_cast<UIListBox*>(list->Clone(screen));
  ASSERT_NE(plain, nullptr);
  // The clone starts with Wrapping on like its source; switching it off makes the two lists
  // differ, so the copy below shows whose bit survives.
  plain->SetObjectProperty("Wrapping", "false");
  plain->SetObjectProperty("AutoScrollBar", "false");
  plain->SetCapacity(7, false);
  list->SetObjectProperties(plain);
  EXPECT_EQ(list->GetCapacity(), 7);
  // The target keeps its own Wrapping bit, while AutoScrollBar is taken over from the source.
  EXPECT_EQ(list->GetBehaviour() & UIListBox::kWrapping, UIListBox::kWrapping);
  EXPECT_EQ(list->GetBehaviour() & UIListBox::kAutoScrollBar, 0u);
}

}  // namespace
}  // namespace widget_test
