// The list box variants on the race game's own menu module: the display
// device screen's layout (the test's own) holds a fixed list, a centred
// list, scrolled lists, an option list and an excludable list; the booted
// menu shows it, screens' calls fill them, and keys, the wheel, the arrows
// and clicks drive them through the frame, read back in the UI snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Lists/UIListBoxCentered.h"
#include "ui/Widgets/Lists/UIListBoxExcludable.h"
#include "ui/Widgets/Lists/UIListBoxFixed.h"
#include "ui/Widgets/Lists/UIOptionTextSelectList.h"
#include "ui/Widgets/Lists/UISingleSelectionScrolledList.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace list_variants_test {
namespace {

// Key codes passed to the driver's Key(). The tests send them one press at a time, so each press
// can be matched to one expected move of the selection.
constexpr int kUp = 200, kDown = 208, kRight = 205, kPageDown = 209, kPageUp = 201;

// Builds the row that a list clones, with a label filling the whole row. The height of 50 is part
// of the tests' arithmetic: with the 5 high SpacingDummy it gives the pitch of 55 seen in the
// expected y values. snprintf cuts the text at 255 characters, so a much longer name would lose
// the closing braces and break the layout around it.
std::string RowTemplate(const char* name, float width) {
  char text[256];
  std::snprintf(text, sizeof text,
                " element(\"UIButton\", \"%s\") {\n  size(%.1f, 50.0)\n"
                "  element(\"IUIText\", \"Label\") {\n   size(%.1f, 50.0)\n  }\n }\n",
                name, width, width);
  return text;
}

// Rows are named ITEM_0, ITEM_1 and so on, 40 apart and 36 high, and the list's row pitch of 40
// comes from this spacing. Seven rows end at 6 * 40 + 36 = 276, inside the 290 high MASK group.
// With zero rows the result is empty and the group has no children.
std::string ScrolledRows(int rows) {
  std::string out;
  for (int i = 0; i < rows; ++i) {
    out += "  element(\"UIButton\", \"ITEM_" + std::to_string(i) + "\") {\n   pos(0.0, " + std::to_string(40 * i) +
           ".0)\n   size(300.0, 36.0)\n"
           "   element(\"IUIImage\", \"RandomBack\") {\n    size(300.0, 36.0)\n   }\n"
           "   element(\"IUIText\", \"TextPrezenter\") {\n    size(300.0, 36.0)\n   }\n  }\n";
  }
  return out;
}

// The same child names are used in every list built here, so a lookup by bare name in the dump
// finds the first of them; full paths are needed to reach a particular list's child. ARROW_U lies
// above the mask and ARROW_D below it, so a click on an arrow does not land on a row.
std::string Scrolled(const char* name, float x, float y, int rows) {
  return std::string("element(\"UISingleSelectionScrolledList\", \"") + name + "\") {\n pos(" + std::to_string(x) +
         ", " + std::to_string(y) + ")\n size(300.0, 400.0)\n" +
         " element(\"IUIText\", \"Status\") {\n  size(300.0, 20.0)\n }\n"
         " element(\"IUIGroup\", \"MASK\") {\n  pos(0.0, 40.0)\n  size(300.0, 290.0)\n" +
         ScrolledRows(rows) + " }\n" +
         " element(\"UIButton\", \"ARROW_U\") {\n  pos(250.0, 0.0)\n  size(40.0, 30.0)\n }\n"
         " element(\"UIButton\", \"ARROW_D\") {\n  pos(250.0, 360.0)\n  size(40.0, 30.0)\n }\n}\n";
}

// No element takes the screen's focus at the start: the scrolled list's
// status line then names no focus element.
std::string ScreenLayout() {
  // The heights decide the row counts the tests expect. Fixed is 275 high, which is 5 rows of 55,
  // and its pool holds one spare more. Centered is 385 high, which is 7 rows of 55, so its middle
  // slot 3 stands at 40 + 3 * 55 = 205. Changing a size or the spacing changes the expected rows,
  // pool sizes and y values.
  return "screen(\"UIMainMenuScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
         "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
         "element(\"UIListBoxFixed\", \"Fixed\") {\n pos(20.0, 40.0)\n size(300.0, 275.0)\n"
         " element(\"IUIGroup\", \"ItemGroup\") {\n  size(270.0, 275.0)\n }\n"
         " element(\"IUIGroup\", \"SpacingDummy\") {\n  size(10.0, 5.0)\n }\n" +
         RowTemplate("ButtonDummy", 270.0f) +
         " element(\"UISlider\", \"LBScrollBar\") {\n  pos(270.0, 0.0)\n  size(30.0, 275.0)\n  prop(\"Vertical\", \"true\")\n"
         "  element(\"UIButton\", \"LeftBtn\") {\n   size(30.0, 30.0)\n  }\n"
         "  element(\"IUIImage\", \"Track\") {\n   pos(0.0, 30.0)\n   size(30.0, 215.0)\n"
         "   element(\"UISlidingButton\", \"SlidingBtn\") {\n    size(30.0, 60.0)\n   }\n  }\n"
         "  element(\"UIButton\", \"RightBtn\") {\n   pos(0.0, 245.0)\n   size(30.0, 30.0)\n  }\n }\n}\n"
         "element(\"UIListBoxCentered\", \"Centered\") {\n pos(340.0, 40.0)\n size(250.0, 385.0)\n"
         " element(\"IUIGroup\", \"ItemGroup\") {\n  size(250.0, 385.0)\n }\n"
         " element(\"IUIGroup\", \"SpacingDummy\") {\n  size(10.0, 5.0)\n }\n" +
         RowTemplate("ButtonDummy", 250.0f) + "}\n" + Scrolled("Scrolled", 610.0f, 40.0f, 7) +
         Scrolled("ScrolledOne", 940.0f, 40.0f, 1) + Scrolled("ScrolledNone", 940.0f, 460.0f, 0) +
         "element(\"UIOptionTextSelectList\", \"Options\") {\n pos(20.0, 460.0)\n size(300.0, 40.0)\n"
         " element(\"IUIText\", \"OptionName\") {\n  text(\"Quad\")\n }\n"
         " element(\"IUIText\", \"OptionText\") {\n }\n"
         " element(\"IUIGroup\", \"Neighbours\") {\n"
         "  element(\"IUIText\", \"OptionTextUp0\") {\n  }\n  element(\"IUIText\", \"OptionTextUp1\") {\n  }\n"
         "  element(\"IUIText\", \"OptionTextDown0\") {\n  }\n  element(\"IUIText\", \"OptionTextDown1\") {\n  }\n"
         " }\n}\n"
         "element(\"UIListBoxExcludable\", \"Excludable\") {\n pos(340.0, 460.0)\n size(250.0, 220.0)\n"
         " element(\"IUIGroup\", \"ItemGroup\") {\n  size(250.0, 220.0)\n }\n" +
         RowTemplate("ButtonDummy", 250.0f) + "}\n";
}

// Each test boots its own menu and fills the lists itself, so no records or selection carry over
// from one test to the next.
class ListBoxVariantsMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  // The driver goes first because its callback captures this fixture and calls Frames(); it must
  // not outlive what the base class takes down. If Boot() failed early the pointer is still null
  // and the reset does nothing.
  void TearDown() override {
    ui.reset();
    MenuGameFixture::TearDown();
  }
  // The menu booted on the bundled data with the test's screen shown on it.
  bool Boot() {
    // The layout has to be on disk before StartGame, since the booted menu loads the screen from
    // it.
    WriteDataFile("Data/menu/scr/MenuDisplayDevice.xui", ScreenLayout());
    CopyBundledData();
    if (!StartGame("-nologos")) return false;
    // The driver has no clock of its own: its ticks come back through this callback, so input and
    // waiting run on the fixture's frames.
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    // Menu() is tested for null first because the menu may not exist yet in the early frames. The
    // wait gives up after 200 and fails the boot.
    if (!ui->RunUntil([] { return Menu() && Menu()->IsModuleActive(); }, 200)) return false;
    ui->Tick(60);
    Menu()->ShowMenuScreen(g_MainMenuScreenIds.displayDevice, nullptr, false, -1);
    ui->Tick(60);
    // Asking for the screen is not enough; it has to be the current one after the frames have run.
    // Tests wrap this in ASSERT_TRUE because Widget() and Focus() use the driver and the menu
    // without checking them.
    return Menu()->GetCurrentScreenId() == g_MainMenuScreenIds.displayDevice;
  }
  // Gives null both for a path that finds nothing and for an element of another class, so a
  // caller's ASSERT_NE covers a missing widget and a wrong class name in the layout.
  template <typename T>
  T* Widget(const std::string& path) const {
    return dynamic_cast<T*>(ui->Find(("MenuDisplayDevice/" + path).c_str()));
  }
  // Returns the whole dump line of the first element with this name, or an empty string. The
  // quotes are part of the search, so "OptionText" does not match "OptionTextUp0". On the first
  // line rfind gives npos, and npos + 1 wraps to 0, the start of the dump; on the last line the
  // oversized count is clamped by substr.
  static std::string DumpLine(const std::string& dump, const std::string& name) {
    const size_t at = dump.find(" \"" + name + "\" ");
    if (at == std::string::npos) return std::string();
    const size_t start = dump.rfind('\n', at) + 1;
    return dump.substr(start, dump.find('\n', at) - start);
  }
  // Cuts the list's state out of its line, from "items=" up to the last quote, as in "items=100
  // selected=-1 ... pool=6". A line without that part is returned whole, so a failed comparison
  // prints what was there.
  static std::string State(const std::string& dump, const std::string& name) {
    const std::string line = DumpLine(dump, name);
    const size_t at = line.find(" items=");
    return at == std::string::npos ? line : line.substr(at + 1, line.rfind('"') - at - 1);
  }
  // The list's rows in pool order as the snapshot shows them: "text@y"
  // for a shown row, "-" for a hidden one.
  static std::vector<std::string> Rows(const std::string& dump, const UIListBoxFixed* list) {
    // Rows are looked up by id and the first match is taken, so this relies on the pool elements
    // having distinct ids. A "?" marks an element absent from the dump, which is kept apart from
    // the "-" of a hidden one.
    std::vector<std::string> rows;
    for (int k = 0; k < list->GetPoolSize(); ++k) {
      const std::string id = list->GetPoolElement(k)->GetId();
      const size_t at = dump.find(" \"" + id + "\" ");
      if (at == std::string::npos) {
        rows.push_back("?");
        continue;
      }
      const size_t end = dump.find('\n', at);
      const std::string line = dump.substr(at, end - at);
      // The row's label is the next line, its only child.
      const std::string label = dump.substr(end + 1, dump.find('\n', end + 1) - end - 1);
      // The label's text starts 6 characters after this point, past text=" itself.
      const size_t quote = label.find("text=\"");
      const size_t pos = line.find(" pos=(");
      if (line.find(" visible=1") == std::string::npos || quote == std::string::npos) {
        rows.push_back("-");
        continue;
      }
      // The y is what stands between the first comma after " pos=(" and the closing bracket. It is
      // a screen position: the second row of a list at 40 reads 40 + 55 = 95.
      rows.push_back(label.substr(quote + 6, label.find('"', quote + 6) - quote - 6) + "@" +
                     line.substr(line.find(',', pos) + 1, line.find(')', pos) - line.find(',', pos) - 1));
    }
    return rows;
  }
  // The cast is needed because FindTextPresenter is not const. A null row or a row without a text
  // gives an empty string, so the comparison fails instead of the test crashing.
  static std::wstring Label(const UIButton* row) {
    const IUIText* text = row ? const_cast<UIButton*>(row)->FindTextPresenter(0) : nullptr;
    return text ? text->GetShownText() : L"";
  }
  // The shown screen's own focus; the overlays above it hold none.
  static std::string Focus() {
    IUIScreen* screen = Menu()->GetUIScreen(g_MainMenuScreenIds.displayDevice);
    IUIElementControl* focus = screen ? screen->GetFocusElement() : nullptr;
    return focus ? engine::ui::ElementPath(focus) : std::string();
  }
  // Looks the element up by id, so a test can ask about one that has been deleted without touching
  // its old pointer. The ids must be collected while the elements still exist.
  static bool Alive(int id) { return engine::ObjectManager().FindObjectByID(id) != nullptr; }
  // Counts the messages this list itself sent to the screen over the whole trace. The entire line
  // has to match, so messages from the list's rows or arrows are not counted, and neither are
  // those of another list.
  int Heard(const std::string& sender) const {
    int heard = 0;
    for (const std::string& line : ui->Trace()) {
      heard += line == "Message 4097 MenuDisplayDevice/" + sender + " -> MenuDisplayDevice";
    }
    return heard;
  }

  // Null until Boot() has started the game.
  std::unique_ptr<ui_driver::UIDriver> ui;
};

// ---- the fixed list ---------------------------------------------------------------------------

TEST_F(ListBoxVariantsMenuGameTest, HundredRecordsScrollThroughSixElementsRecycledRowByRow) {
  ASSERT_TRUE(Boot());
  auto* fixed = Widget<UIListBoxFixed>("Fixed");
  ASSERT_NE(fixed, nullptr);
  // The texts are all different, so the returned index equals the loop counter; a repeated text
  // would answer with an earlier record.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(fixed->AddRecord((L"Record " + std::to_wstring(i)).c_str()), i);
  std::string dump = engine::ui::DumpUI();
  EXPECT_EQ(State(dump, "Fixed"), "items=100 selected=-1 focused=-1 first=0 rows=5 pool=6");
  // Five records shown 55 apart from the list's top, the spare hidden.
  EXPECT_EQ(Rows(dump, fixed), (std::vector<std::string>{"Record 0@40.0", "Record 1@95.0", "Record 2@150.0",
                                                                      "Record 3@205.0", "Record 4@260.0", "-"}));
  // Ids are kept in pool order so that later checks can tell a recycled element from a newly
  // created one.
  std::vector<int> pool;
  for (int k = 0; k < fixed->GetPoolSize(); ++k) pool.push_back(fixed->GetPoolElement(k)->GetID());
  const int firstRow = pool[0];

  // The screen selects the first record; Down walks the selection past the page.
  fixed->SetSelected(0);
  fixed->SetFocus(true);
  // Five presses take the selection from 0 to 5. The page showed records 0 to 4, so it has to move
  // by one and first becomes 1.
  for (int i = 0; i < 5; ++i) ui->Key(kDown);
  dump = engine::ui::DumpUI();
  EXPECT_EQ(State(dump, "Fixed"), "items=100 selected=5 focused=5 first=1 rows=5 pool=6");
  // One row scrolled: the spare came in at the bottom, the top row became the spare.
  EXPECT_EQ(fixed->GetPoolElement(4)->GetID(), pool[5]);
  EXPECT_EQ(fixed->GetPoolElement(5)->GetID(), firstRow);
  EXPECT_EQ(Rows(dump, fixed).back(), "-");
  EXPECT_EQ(Focus(), std::string("MenuDisplayDevice/Fixed/Fixed_ItemGroup/") + fixed->GetPoolElement(4)->GetId());
  // The wheel scrolls one more: the old top row comes back re-labelled at the bottom.
  ui->MouseMove(100.0f, 150.0f);
  // The pool turns by one again, so the element that began at the top is now in slot 4. With first
  // at 2 that slot shows record 2 + 4 = 6. The selection stays at 5.
  ui->Wheel(1.0f);
  EXPECT_EQ(fixed->GetFirstVisible(), 2);
  EXPECT_EQ(fixed->GetPoolElement(4)->GetID(), firstRow);
  EXPECT_EQ(Label(fixed->GetPoolElement(4)), L"Record 6");
  EXPECT_EQ(fixed->GetItem(6), fixed->GetPoolElement(4));
  EXPECT_EQ(fixed->IndexOfItem(fixed->GetPoolElement(4)), 6);
  // Paging down four times leaves first row 22; a screen's jump up by 20 re-labels in place.
  for (int i = 0; i < 4; ++i) ui->Key(kPageDown);
  EXPECT_EQ(fixed->GetSelected(), 25);
  ASSERT_EQ(fixed->GetFirstVisible(), 22);
  std::vector<int> before;
  for (int k = 0; k < fixed->GetPoolSize(); ++k) before.push_back(fixed->GetPoolElement(k)->GetID());
  fixed->ScrollToItem(2, false);
  std::vector<int> after;
  for (int k = 0; k < fixed->GetPoolSize(); ++k) after.push_back(fixed->GetPoolElement(k)->GetID());
  // The jump from 22 to 2 is longer than a page, so no row stays in view to be carried over. The
  // elements keep their slots and only their texts change.
  EXPECT_EQ(after, before);
  EXPECT_EQ(Rows(engine::ui::DumpUI(), fixed),
            (std::vector<std::string>{"Record 2@40.0", "Record 3@95.0", "Record 4@150.0", "Record 5@205.0",
                                      "Record 6@260.0", "-"}));
  // Still six elements, and the menu screen heard each new selection.
  EXPECT_EQ(fixed->GetPoolSize(), 6);
  // Scrolling has changed the order, so both lists are sorted before comparing; equal sets prove
  // that no element was created or replaced.
  std::sort(pool.begin(), pool.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, pool);
  // One for SetSelected(0), five for Down and four for the page key. The wheel and ScrollToItem
  // move the page without changing the selection and add nothing.
  EXPECT_EQ(Heard("Fixed"), 10);
  // A text already present answers its first record, though a record was added.
  EXPECT_EQ(fixed->AddRecord(L"Record 7"), 7);
  EXPECT_EQ(fixed->GetCount(), 101);
}

TEST_F(ListBoxVariantsMenuGameTest, FixedSelectionSkipsDisabledRecordsAndTheEmptiedListKeepsItsPool) {
  ASSERT_TRUE(Boot());
  auto* fixed = Widget<UIListBoxFixed>("Fixed");
  ASSERT_NE(fixed, nullptr);
  for (int i = 0; i < 8; ++i) fixed->AddRecord((L"Rider " + std::to_wstring(i)).c_str());
  // One run of the search for a selectable record: which records are disabled, which one is asked
  // for and which one ends up selected.
  struct Case {
    std::vector<int> disabled;
    int asked;
    int selected;
  };
  // Past a disabled last record the search starts again at the top.
  const Case cases[] = {{{3}, 3, 4}, {{6, 7}, 6, 0}, {{0, 7}, 7, 1}, {{0, 1, 2, 3, 4, 5, 6, 7}, 2, -1}};
  for (const Case& c : cases) {
    for (int i = 0; i < 8; ++i) {
      // Every flag is written, both true and false, so nothing is left over from the case before.
      fixed->SetRecordDisabled(i, std::find(c.disabled.begin(), c.disabled.end(), i) != c.disabled.end());
    }
    // Clearing the selection first keeps the previous case's result from passing for this one's.
    fixed->SetSelected(-1);
    fixed->SetSelected(c.asked);
    EXPECT_EQ(fixed->GetSelected(), c.selected) << c.asked;
  }
  for (int i = 0; i < 8; ++i) fixed->SetRecordDisabled(i, i == 1);
  // A record's holder goes with the records; the rows' lent holders never.
  fixed->SetItemDataAt(0, new UIDataInt(40));
  fixed->SetItemDataAt(2, new UIDataInt(42));
  // The row hands out the record's own holder, so record 2 on the page gives the 42 stored with
  // it.
  EXPECT_EQ(dynamic_cast<UIDataInt*>(fixed->GetItem(2)->GetData())->m_Value, 42);
  fixed->SetSelected(0);
  fixed->SetFocus(true);
  ui->Key(kDown);  // over the disabled record
  EXPECT_EQ(fixed->GetSelected(), 2);
  EXPECT_EQ(dynamic_cast<UIDataInt*>(fixed->GetSelectedData())->m_Value, 42);
  // The records run from 0 to 7, so index 8 is just past the end and gives null.
  EXPECT_EQ(fixed->GetItemData(8), nullptr);
  EXPECT_EQ(fixed->GetItem(7), nullptr);  // off the page
  // The page starts at record 0, so pool element 1 is the row of disabled record 1.
  const std::string row = DumpLine(engine::ui::DumpUI(), fixed->GetPoolElement(1)->GetId());
  EXPECT_NE(row.find("enabled=0"), std::string::npos) << row;
  fixed->RemoveAllItems();
  ui->Tick();
  EXPECT_EQ(State(engine::ui::DumpUI(), "Fixed"), "items=0 selected=-1 focused=-1 first=0 rows=5 pool=6");
  EXPECT_EQ(Rows(engine::ui::DumpUI(), fixed), std::vector<std::string>(6, "-"));
  // The rows only borrowed the holders that went with the records, so their data pointers have to
  // be cleared when the list is emptied.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(fixed->GetPoolElement(k)->GetData(), nullptr);
}

// Growing to 8 rows gives 9 elements and shrinking to 3 leaves 4, one spare each time. The surplus
// leaves the pool at once but can still be found by id until the frame ends, so code holding such
// an element must drop it by then.
TEST_F(ListBoxVariantsMenuGameTest, ShrinkingThePageDeletesTheSurplusElementsAtTheFramesEnd) {
  ASSERT_TRUE(Boot());
  auto* fixed = Widget<UIListBoxFixed>("Fixed");
  ASSERT_NE(fixed, nullptr);
  for (int i = 0; i < 20; ++i) fixed->AddRecord((L"Track " + std::to_wstring(i)).c_str());
  fixed->SetCapacity(8, false);
  ASSERT_EQ(fixed->GetPoolSize(), 9);
  std::vector<int> ids;
  for (int k = 0; k < 9; ++k) ids.push_back(fixed->GetPoolElement(k)->GetID());
  fixed->SetCapacity(3, false);
  EXPECT_EQ(fixed->GetPoolSize(), 4);
  // The first four elements are kept in their old order; the cut is made at the pool's end.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(fixed->GetPoolElement(k)->GetID(), ids[static_cast<size_t>(k)]);
  // Still there until the frame ends.
  for (int k = 4; k < 9; ++k) EXPECT_TRUE(Alive(ids[static_cast<size_t>(k)]));
  ui->Tick();
  for (int k = 0; k < 9; ++k) EXPECT_EQ(Alive(ids[static_cast<size_t>(k)]), k < 4) << k;
  EXPECT_EQ(Rows(engine::ui::DumpUI(), fixed),
            (std::vector<std::string>{"Track 0@40.0", "Track 1@95.0", "Track 2@150.0", "-"}));
}

// ---- the centred list -------------------------------------------------------------------------

TEST_F(ListBoxVariantsMenuGameTest, CentredListKeepsTheSelectionInTheMiddleSlot) {
  ASSERT_TRUE(Boot());
  auto* centred = Widget<UIListBoxCentered>("Centered");
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(centred->GetCapacity(), 1);
  centred->SetCapacity(5, false);
  // The asked capacity of 5 is not taken: only the middle row counts as the page, while the pool
  // of 7 comes from the list's height.
  EXPECT_EQ(centred->GetCapacity(), 1);
  EXPECT_EQ(centred->GetPoolSize(), 7);
  centred->AddRecord(L"Spring");
  centred->AddRecord(L"Summer");
  centred->SetSelected(0);
  std::string dump = engine::ui::DumpUI();
  // Record 0 is selected and stands in slot 3. The three slots above it have no records and stay
  // hidden, and Summer follows in slot 4.
  EXPECT_EQ(Rows(dump, centred),
            (std::vector<std::string>{"-", "-", "-", "Spring@205.0", "Summer@260.0", "-", "-"}));
  EXPECT_NE(DumpLine(dump, centred->GetPoolElement(3)->GetId()).find("selected=1"), std::string::npos);
  EXPECT_EQ(centred->GetItem(0), centred->GetPoolElement(3));
  // Summer is visible in slot 4, yet the answer is null, because with a capacity of 1 only the
  // middle row counts as being on the page.
  EXPECT_EQ(centred->GetItem(1), nullptr);

  for (const wchar_t* season : {L"Autumn", L"Winter", L"Thaw", L"Monsoon"}) centred->AddRecord(season);
  centred->SetFocus(true);
  ui->Key(kDown);
  ui->Key(kDown);
  EXPECT_EQ(centred->GetSelected(), 2);
  dump = engine::ui::DumpUI();
  // With record 2 in the middle, slot k shows record k - 1: slot 0 is empty, slot 1 holds Spring
  // and slot 6 holds Monsoon.
  EXPECT_EQ(Rows(dump, centred), (std::vector<std::string>{"-", "Spring@95.0", "Summer@150.0",
                                                                        "Autumn@205.0", "Winter@260.0",
                                                                        "Thaw@315.0", "Monsoon@370.0"}));
  EXPECT_EQ(Focus(), std::string("MenuDisplayDevice/Centered/Centered_ItemGroup/") + centred->GetPoolElement(3)->GetId());
  // The wheel moves the selection, not the window.
  ui->MouseMove(400.0f, 250.0f);
  ui->Wheel(1.0f);
  ui->Wheel(1.0f);
  ui->Wheel(-1.0f);
  // Up by two and back by one takes the selection 2, 3, 4, 3. Record 0 then moves into slot 0 at
  // the list's top.
  EXPECT_EQ(centred->GetSelected(), 3);
  EXPECT_EQ(Label(centred->GetPoolElement(3)), L"Winter");
  EXPECT_EQ(Rows(engine::ui::DumpUI(), centred).front(), "Spring@40.0");
  // The record count itself is taken as the first row: the middle is empty.
  centred->SetSelected(centred->GetCount());
  // The first row is 6 while the selection is held at the last record, 5. Slot k shows record 6 +
  // k - 3, so the first three slots hold records 3, 4 and 5 and the rest, from the middle down,
  // are empty.
  EXPECT_EQ(centred->GetFirstVisible(), 6);
  EXPECT_EQ(centred->GetSelected(), 5);
  EXPECT_EQ(Rows(engine::ui::DumpUI(), centred),
            (std::vector<std::string>{"Winter@40.0", "Thaw@95.0", "Monsoon@150.0", "-", "-", "-", "-"}));
  // One for SetSelected(0), two for Down, three for the wheel steps and one for the last
  // SetSelected.
  EXPECT_EQ(Heard("Centered"), 7);
}

// ---- the scrolled list ------------------------------------------------------------------------

TEST_F(ListBoxVariantsMenuGameTest, ScrolledListGlidesTowardsTheSelectionAndTellsItsStatus) {
  ASSERT_TRUE(Boot());
  auto* list = Widget<UISingleSelectionScrolledList>("Scrolled");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 7);
  EXPECT_FLOAT_EQ(list->GetRowPitch(), 40.0f);
  std::string dump = engine::ui::DumpUI();
  const std::string back = DumpLine(dump, "RandomBack");
  EXPECT_NE(back.find("material=\"menu_button_back_mask_tex.mat\" mask=\"list_mask\""), std::string::npos) << back;
  const std::string label = DumpLine(dump, "TextPrezenter");
  EXPECT_NE(label.find("material=\"text_mask_vc.mat\" mask=\"list_mask\""), std::string::npos) << label;
  std::vector<std::string> resources;
  list->GetResourcesUsed(resources);
  EXPECT_EQ(resources, (std::vector<std::string>{"text_mask_vc.mat", "menu_button_back_mask_tex.mat"}));

  for (int i = 0; i < 12; ++i) {
    // The records are added straight to the list's own vector, which owns them through unique_ptr.
    list->GetRecords().push_back(std::make_unique<UIScrolledListRecord>(L"Lap " + std::to_wstring(i)));
  }
  list->SetSelectedIndex(4);
  // The approach: a sixth of the way each 1/60 s frame, but never more than the side rows away.
  const float t = std::min(static_cast<float>(engine::FrameLoop().GetStep()) * 10.0f, 1.0f);
  float position = (1.0f - t) * 0.0f + t * 4.0f;
  // With t at 1/6 the first step gives 0.67, which is 3.33 short of 4 and over the limit of 3, so
  // 2.00 is expected instead. The next frames give 2.33 and 2.61.
  if (4.0f - position > 3.0f) position = 2.0f;
  // Setting the index does not touch the status text; that changes only once a frame has run.
  ASSERT_TRUE(engine::ui::DumpUI().find("FV:4") == std::string::npos);
  for (int frame = 0; frame < 3; ++frame) {
    ui->Tick();
    char status[96];
    std::snprintf(status, sizeof status, "text=\"FV:4 C:%.2f FOC:4 SEL:4 null\"", static_cast<double>(position));
    const std::string line = DumpLine(engine::ui::DumpUI(), "Status");
    EXPECT_NE(line.find(status), std::string::npos) << line;
    // Worked out after the check, so this is the value expected on the next frame. It repeats the
    // list's own formula and has to change along with it.
    position = (1.0f - t) * position + t * 4.0f;
  }
  // Each frame leaves 5/6 of the distance, so two seconds are ample for the list to come to rest.
  ui->Advance(2.0);
  EXPECT_FLOAT_EQ(list->GetScrollPosition(), 4.0f);
  // Records 1..7 stand in the window, record 4 selected in its middle.
  dump = engine::ui::DumpUI();
  for (int i = 0; i < 7; ++i) {
    // A record always sits on the row whose number is the record's index modulo 7. Records 1 to 6
    // use rows 1 to 6, and record 7 wraps to row 0, which stands at the bottom at y 240.
    const UIButton* row = list->GetRow((i + 1) % 7);
    EXPECT_EQ(Label(row), L"Lap " + std::to_wstring(i + 1));
    EXPECT_FLOAT_EQ(row->GetRelativePos().y, 40.0f * static_cast<float>(i));
    EXPECT_EQ(row->IsSelected(), i + 1 == 4);
  }

  // Keys on the focused list move the selection; the rows take the focus.
  list->SetFocus(true);
  ui->Key(kDown);
  EXPECT_EQ(list->GetSelectedIndex(), 5);
  EXPECT_EQ(Focus(), "MenuDisplayDevice/Scrolled/MASK/ITEM_5");
  ui->Key(kPageDown);
  // A page step here is 3 records, not the full window of 7.
  EXPECT_EQ(list->GetSelectedIndex(), 8);
  ui->Key(kPageDown);
  ui->Key(kDown);
  ui->Key(kDown);  // at the last record: nothing
  EXPECT_EQ(list->GetSelectedIndex(), 11);
  ui->Key(kPageUp);
  EXPECT_EQ(list->GetSelectedIndex(), 8);
  ui->Key(kUp);
  EXPECT_EQ(list->GetSelectedIndex(), 7);
  // The arrow and the wheel step it too.
  ASSERT_TRUE(ui->ClickElement("MenuDisplayDevice/Scrolled/ARROW_D"));
  EXPECT_EQ(list->GetSelectedIndex(), 8);
  ui->MouseMove(700.0f, 200.0f);
  ui->Wheel(-1.0f);
  EXPECT_EQ(list->GetSelectedIndex(), 7);
  // The rows must be at rest before the click below, since its position is read from the row. At
  // position 7 the window holds records 4 to 10, so Lap 5 is in view on row 5.
  ui->Advance(2.0);
  EXPECT_EQ(list->GetTargetPosition(), 7);
  EXPECT_FLOAT_EQ(list->GetScrollPosition(), 7.0f);
  // A click on a row picks its record.
  const UIButton* lap5 = list->GetRow(5);
  ASSERT_EQ(Label(lap5), L"Lap 5");
  ui->Click(lap5->GetScreenX() + 20.0f, lap5->GetScreenY() + 10.0f);
  EXPECT_EQ(list->GetSelectedIndex(), 5);
  EXPECT_EQ(list->GetTargetPosition(), 5);
  // Every change reached the menu screen as a list's news.
  EXPECT_EQ(Heard("Scrolled"), 9);
}

// One row has no neighbour to measure the pitch from, so it is 0, yet the scroll still has to
// reach the selected record. With no rows the calls must pass without touching a row, and the list
// itself stays visible.
TEST_F(ListBoxVariantsMenuGameTest, ScrolledListsWithOneRowOrNoneNeitherDivideByZeroNorDraw) {
  ASSERT_TRUE(Boot());
  auto* one = Widget<UISingleSelectionScrolledList>("ScrolledOne");
  auto* none = Widget<UISingleSelectionScrolledList>("ScrolledNone");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(one->GetRowCount(), 1);
  EXPECT_FLOAT_EQ(one->GetRowPitch(), 0.0f);
  EXPECT_EQ(none->GetRowCount(), 0);
  for (auto* list : {one, none}) {
    for (int i = 0; i < 5; ++i) list->GetRecords().push_back(std::make_unique<UIScrolledListRecord>(L"Heat"));
    list->SetSelectedIndex(3);
    list->PrepareForSave();
  }
  ui->Advance(1.0);
  EXPECT_EQ(one->GetSelectedIndex(), 3);
  EXPECT_FLOAT_EQ(one->GetScrollPosition(), 3.0f);
  EXPECT_NE(DumpLine(engine::ui::DumpUI(), "ScrolledNone").find("visible=1"), std::string::npos);
  // The owner shrank the records: selection and focus stay inside them.
  one->GetRecords().resize(2);
  one->DrawRows(true);
  EXPECT_EQ(one->GetSelectedIndex(), 1);
  EXPECT_EQ(one->GetFocusedIndex(), 1);
}

// ---- the option list and the excludable list --------------------------------------------------

TEST_F(ListBoxVariantsMenuGameTest, OptionListShowsTheNeighboursOfTheSelectedOption) {
  ASSERT_TRUE(Boot());
  auto* options = Widget<UIOptionTextSelectList>("Options");
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetUpTextCount(), 2);
  EXPECT_EQ(options->GetDownTextCount(), 2);
  for (const wchar_t* name : {L"Red", L"Green", L"Blue", L"Black"}) options->AddOption(name, nullptr);
  // Reads the five texts from top to bottom. Up1 and Down0 are the ones next to the selected
  // option, so at Blue the order is Red, Green, Blue, Black with Up0 as the far upper one.
  auto texts = [] {
    const std::string dump = engine::ui::DumpUI();
    std::vector<std::string> shown;
    for (const char* name : {"OptionTextUp0", "OptionTextUp1", "OptionText", "OptionTextDown0", "OptionTextDown1"}) {
      const std::string line = DumpLine(dump, name);
      const size_t at = line.find("text=\"");
      shown.push_back(line.find("visible=0") != std::string::npos
                          ? "-"
                          : line.substr(at + 6, line.find('"', at + 6) - at - 6));
    }
    return shown;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"-", "-", "Red", "Green", "Blue"}));
  ui->Advance(1.0);
  options->SetFocus(true);
  ui->Key(kRight);
  EXPECT_EQ(texts(), (std::vector<std::string>{"-", "Red", "Green", "Blue", "Black"}));
  ui->Advance(0.2);
  ui->Key(kRight);
  ui->Advance(0.2);
  ui->Key(kRight);
  // Black is the last option, so both lower texts are hidden rather than wrapping round to Red.
  EXPECT_EQ(texts(), (std::vector<std::string>{"Green", "Blue", "Black", "-", "-"}));
}

// An excluded row leaves the list but still exists and belongs to it: it can be put back, and it
// is deleted with the rest when the list is cleared.
TEST_F(ListBoxVariantsMenuGameTest, ExcludedRowsLeaveTheListSilentlyAndComeBackWhereAsked) {
  ASSERT_TRUE(Boot());
  auto* list = Widget<UIListBoxExcludable>("Excludable");
  ASSERT_NE(list, nullptr);
  std::vector<UIButton*> rows;
  for (const wchar_t* name : {L"Easy", L"Normal", L"Hard"}) rows.push_back(list->AddTextItem(name, nullptr, "ButtonDummy"));
  list->SetFocus(true);
  ui->Key(kDown);
  EXPECT_EQ(list->GetSelected(), 1);
  ui->Tick(30);
  // The focus passes from row to row as they go, without a sound.
  const size_t sounds = engine::Sound().GetLog().size();
  EXPECT_EQ(list->ExcludeAllItems(true), 3);
  EXPECT_EQ(engine::Sound().GetLog().size(), sounds);
  EXPECT_FALSE(UIButton::IsMenuTransition());
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetExcludedCount(), 3);
  for (UIButton* row : rows) EXPECT_FALSE(row->IsVisible());
  EXPECT_FALSE(list->ExcludeItem(rows[0], true));  // no row any more
  // Place 1 is asked for in an empty list and the row lands at 0. Easy then goes in at 0 and
  // pushes Hard to 1, which the GetItem check below confirms.
  EXPECT_EQ(list->IncludeItem(rows[2], 1, 0), 0);
  EXPECT_EQ(list->IncludeItem(rows[0], 0, 0), 0);
  EXPECT_EQ(list->IncludeItem(rows[0], 0, 0), -1);  // not excluded any more
  EXPECT_EQ(list->GetItem(1), rows[2]);
  ui->Tick();
  EXPECT_TRUE(rows[0]->IsVisible());
  EXPECT_TRUE(rows[2]->IsVisible());
  // Clearing the list deletes the excluded row too, at the frame's end.
  const int excluded = rows[1]->GetID();
  const int included = rows[0]->GetID();
  list->RemoveAllItems();
  EXPECT_EQ(list->GetExcludedCount(), 0);
  EXPECT_TRUE(Alive(excluded));
  ui->Tick();
  EXPECT_FALSE(Alive(excluded));
  EXPECT_FALSE(Alive(included));
}

}  // namespace
}  // namespace list_variants_test
