// The race menus' lists on the race game's own menu module: the display
// device screen's layout (the test's own) holds a leaderboard tree, a
// garage carousel, an option list, a text panel and free rows of every
// kind; the booted menu shows it, the owners' calls fill them, and keys and
// the engine's frames drive them, read back in the UI snapshot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Race/KelvoGarageListBox.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/KelvoListBoxTree.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Controls/UISlider.h"

namespace kelvo_lists_test {
namespace {

constexpr int kUp = 200, kDown = 208, kEnter = 28;

std::string Text(const char* name, float width) {
  return std::string("  element(\"IUIText\", \"") + name + "\") {\n   size(" + std::to_string(width) + ", 30.0)\n  }\n";
}
std::string Image(const char* name) {
  return std::string("  element(\"IUIImage\", \"") + name + "\") {\n   size(30.0, 30.0)\n  }\n";
}

// A region row: the label first (the button's text), the two region texts
// and the shading.
std::string RegionRow(const char* name, float width) {
  return std::string(" element(\"UIButtonListBoxKelvo\", \"") + name + "\") {\n  size(" + std::to_string(width) +
         ", 40.0)\n" + Text("TextPrezenter", width) + Text("MyText", width) + Text("MyText_Big", width) +
         Image("WhiteBackground") + " }\n";
}

std::string List(const char* cls, const char* name, float x, float y, const std::string& inside) {
  return std::string("element(\"") + cls + "\", \"" + name + "\") {\n pos(" + std::to_string(x) + ", " +
         std::to_string(y) + ")\n size(400.0, 300.0)\n element(\"IUIGroup\", \"ItemGroup\") {\n  size(400.0, 300.0)\n }\n" +
         " element(\"IUIGroup\", \"SpacingDummy\") {\n  size(10.0, 5.0)\n }\n" + inside + "}\n";
}

std::string ScrollBar() {
  return " element(\"UISlider\", \"LBScrollBar\") {\n  pos(370.0, 0.0)\n  size(30.0, 300.0)\n  prop(\"Vertical\", \"true\")\n"
         "  element(\"UIButton\", \"LeftBtn\") {\n   size(30.0, 30.0)\n  }\n"
         "  element(\"IUIImage\", \"Track\") {\n   pos(0.0, 30.0)\n   size(30.0, 240.0)\n"
         "   element(\"UISlidingButton\", \"SlidingBtn\") {\n    size(30.0, 60.0)\n   }\n  }\n"
         "  element(\"UIButton\", \"RightBtn\") {\n   pos(0.0, 270.0)\n   size(30.0, 30.0)\n  }\n }\n";
}

std::string OptionRow() {
  return " element(\"UIOptionTextSelect\", \"OptionRow\") {\n  size(400.0, 40.0)\n" + Text("OptionName", 200.0f) +
         Text("OptionText", 200.0f) + Image("eventmenu_tire_tracks") +
         "  element(\"IUIGroup\", \"visualKelvo\") {\n  }\n }\n";
}

// Seven slots that slide in 12 frames' time of their timelines.
std::string GarageSlots() {
  std::string out;
  for (int k = 0; k < 7; ++k) {
    out += " element(\"IUIGroup\", \"B" + std::to_string(k) + "\") {\n  pos(" + std::to_string(100 * k) +
           ".0, 0.0)\n  size(90.0, 120.0)\n  frame(\"SlideLeft\", 0.0)\n  stopframe(\"EndSlideLeft\", 12.0)\n"
           "  frame(\"SlideRight\", 20.0)\n  stopframe(\"EndSlideRight\", 32.0)\n  stopframe(\"Normal\", 40.0)\n" +
           Image("Image") + Image("Disabled") + Text("Subtitle", 90.0f) + Text("Subtitle2", 90.0f) + " }\n";
  }
  return out;
}

std::string FreeRow(const char* name, std::vector<const char*> texts, std::vector<const char*> images) {
  std::string out = std::string("element(\"UIButtonListBoxKelvo\", \"") + name + "\") {\n pos(20.0, 700.0)\n size(300.0, 40.0)\n";
  for (const char* text : texts) out += Text(text, 100.0f);
  for (const char* image : images) out += Image(image);
  return out + "}\n";
}

std::string ScreenLayout() {
  return "screen(\"UIMainMenuScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
         "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n" +
         List("KelvoListBoxTree", "Tree", 20.0f, 40.0f,
              // The leaderboard menu's tree: keys move the focus, a press picks.
              " prop(\"MoveSelection\", \"false\")\n" + RegionRow("ButtonRegions", 400.0f)) +
         List("KelvoListBox", "Options", 440.0f, 40.0f, OptionRow() + RegionRow("RegionRow", 400.0f)) +
         List("KelvoTextListBox", "Panel", 860.0f, 40.0f, RegionRow("ButtonDummy", 360.0f) + ScrollBar()) +
         "element(\"KelvoGarageListBox\", \"Garage\") {\n pos(20.0, 380.0)\n size(700.0, 200.0)\n" + GarageSlots() +
         Image("ArrowLeft") + Image("ArrowRight") + Image("Focus") + "}\n" +
         FreeRow("LeadRow", {"T_Index", "T_Name", "T_Rating"}, {}) +
         FreeRow("RlcRow", {"T_Name", "T_Position", "T_RLC"}, {}) +
         FreeRow("LobbyRow", {"T_PlayerName", "T_Ranking", "T_BestTime", "T_Status"}, {"I_Voice"}) +
         FreeRow("HudRow", {"T_Index", "T_Time", "T_Name"}, {"I_Arrow", "I_Bg"});
}

class KelvoListsMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    ui.reset();
    MenuGameFixture::TearDown();
  }
  // A table of the test's own replaces the bundled one when given.
  bool Boot(const std::string& leaderboards = std::string()) {
    WriteDataFile("Data/menu/scr/MenuDisplayDevice.xui", ScreenLayout());
    if (!leaderboards.empty()) WriteDataFile("Data/Leaderboards.scr", leaderboards);
    CopyBundledData();
    if (!StartGame("-nologos")) return false;
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    if (!ui->RunUntil([] { return Menu() && Menu()->IsModuleActive(); }, 200)) return false;
    ui->Tick(60);
    Menu()->ShowMenuScreen(g_MainMenuScreenIds.displayDevice, nullptr, false, -1);
    ui->Tick(60);
    return Menu()->GetCurrentScreenId() == g_MainMenuScreenIds.displayDevice;
  }
  template <typename T>
  T* Widget(const std::string& path) const {
    return dynamic_cast<T*>(ui->Find(("MenuDisplayDevice/" + path).c_str()));
  }
  static std::string Line(const std::string& dump, const std::string& name, size_t from = 0) {
    const size_t at = dump.find(" \"" + name + "\" ", from);
    if (at == std::string::npos) return std::string();
    const size_t start = dump.rfind('\n', at) + 1;
    return dump.substr(start, dump.find('\n', at) - start);
  }
  static std::string Field(const std::string& line, const std::string& field) {
    const size_t at = line.find(" " + field + "=\"");
    if (at == std::string::npos) return "?";
    const size_t start = at + field.size() + 3;
    return line.substr(start, line.find('"', start) - start);
  }
  // A child's line under the element's line in the snapshot.
  static std::string ChildLine(const std::string& dump, const std::string& parent, const std::string& child) {
    const size_t at = dump.find(" \"" + parent + "\" ");
    return at == std::string::npos ? std::string() : Line(dump, child, at);
  }
  // The list's rows as the snapshot shows them, in list order: the label of
  // each shown row.
  static std::vector<std::string> Rows(const std::string& dump, const UIListBox* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetCount(); ++i) {
      const std::string id = list->GetItem(i)->GetId();
      if (Line(dump, id).find(" visible=1") == std::string::npos) continue;
      rows.push_back(Field(ChildLine(dump, id, "TextPrezenter"), "text"));
    }
    return rows;
  }
  static std::string Focus() {
    IUIScreen* screen = Menu()->GetUIScreen(g_MainMenuScreenIds.displayDevice);
    IUIElementControl* focus = screen ? screen->GetFocusElement() : nullptr;
    return focus ? engine::ui::ElementPath(focus) : std::string();
  }
  // Up to the top, then down until the focused row of the list shows the label; false when it never does.
  bool FocusRow(const UIListBox* list, const std::string& label) {
    for (int i = 0; i < list->GetCount(); ++i) ui->Key(kUp);
    for (int i = 0; i <= list->GetCount(); ++i) {
      const UIButton* item = list->GetItem(list->GetFocused());
      const IUIText* text = item ? const_cast<UIButton*>(item)->FindTextPresenter(0) : nullptr;
      if (text && text->GetShownText() == std::wstring(label.begin(), label.end())) return true;
      ui->Key(kDown);
    }
    return false;
  }
  void Press() {
    ui->Key(kEnter);
    ui->Tick(30);
  }

  std::unique_ptr<ui_driver::UIDriver> ui;
};

// ---- the leaderboard tree ------------------------------------------------------------------

TEST_F(KelvoListsMenuGameTest, LeaderboardTreeEntersGroupsAndComesBackByEnter) {
  ASSERT_TRUE(Boot());
  auto* tree = Widget<KelvoListBoxTree>("Tree");
  ASSERT_NE(tree, nullptr);
  tree->SetCapacity(12, false);
  tree->FillLeaderbordsAll(false);
  tree->UpdateVisibleBySelection(nullptr);
  tree->SetFocus(true);
  ui->Tick();
  std::string dump = engine::ui::DumpUI();
  const std::vector<std::string> top = {"Experience - single player", "Experience - multiplayer", "Experience - overall",
                                        "Wins - single player", "Wins - multiplayer", "Podiums - overall",
                                        "Stunt points - overall", "Worldwide"};
  std::vector<std::string> rows = Rows(dump, tree);
  ASSERT_GE(rows.size(), top.size() + 1);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 8), top);
  // The track boards show their titles, not their keys.
  for (size_t i = 8; i < rows.size(); ++i) EXPECT_EQ(rows[i].find("map_"), std::string::npos) << rows[i];
  // Each row is a region row: shaded by its table position, its name on the big text at 1280 x 720.
  const std::string firstId = tree->GetItem(0)->GetId();
  EXPECT_NE(ChildLine(dump, firstId, "WhiteBackground").find(" visible=1"), std::string::npos);
  EXPECT_EQ(Field(ChildLine(dump, firstId, "MyText_Big"), "text"), "Experience - single player");
  EXPECT_NE(ChildLine(dump, tree->GetItem(1)->GetId(), "WhiteBackground").find(" visible=0"), std::string::npos);

  // Enter on "Worldwide" shows the root row and its member.
  ASSERT_TRUE(FocusRow(tree, "Worldwide"));
  Press();
  EXPECT_EQ(Rows(engine::ui::DumpUI(), tree), (std::vector<std::string>{"...", "Europe"}));
  ASSERT_NE(tree->GetCurrentNode(), nullptr);
  EXPECT_TRUE(tree->IsNavigated());
  EXPECT_TRUE(tree->IsRootButton(tree->GetItem(0)));
  // One level deeper, then a leaf press only notes the leaf.
  ASSERT_TRUE(FocusRow(tree, "Europe"));
  Press();
  EXPECT_EQ(Rows(engine::ui::DumpUI(), tree), (std::vector<std::string>{"...", "Northern Europe"}));
  ASSERT_TRUE(FocusRow(tree, "Northern Europe"));
  Press();
  EXPECT_EQ(Rows(engine::ui::DumpUI(), tree), (std::vector<std::string>{"...", "Northern Europe"}));
  EXPECT_FALSE(tree->IsNavigated());
  ASSERT_NE(tree->GetLastNode(), nullptr);
  EXPECT_EQ(tree->GetLastNode(), tree->FindNodeByName("europe_north"));
  // The root row goes up one level, and from a top-level group to the top.
  ASSERT_TRUE(FocusRow(tree, "..."));
  Press();
  EXPECT_EQ(Rows(engine::ui::DumpUI(), tree), (std::vector<std::string>{"...", "Europe"}));
  ASSERT_TRUE(FocusRow(tree, "..."));
  Press();
  rows = Rows(engine::ui::DumpUI(), tree);
  ASSERT_GE(rows.size(), top.size());
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 8), top);
  EXPECT_EQ(tree->GetCurrentNode(), nullptr);
  EXPECT_TRUE(tree->HasChildren(tree->FindNodeByName("worldwide")->row));
  EXPECT_FALSE(tree->HasChildren(tree->FindNodeByName("europe_north")->row));
  EXPECT_EQ(tree->FindNodeByName(""), nullptr);
}

TEST_F(KelvoListsMenuGameTest, LeaderboardTreeSelectsBeforeEnteringAndFiltersBoards) {
  ASSERT_TRUE(Boot());
  auto* tree = Widget<KelvoListBoxTree>("Tree");
  ASSERT_NE(tree, nullptr);
  tree->SetCapacity(12, false);
  // The profile creation's tree: no track boards at all.
  tree->FillLeaderbordsAll(true);
  tree->UpdateVisibleBySelection(nullptr);
  EXPECT_EQ(tree->GetNodeCount(), 10);
  EXPECT_EQ(tree->FindNodeByName("map_oval_time"), nullptr);
  tree->SetSelectBeforeEnter(true);
  tree->SetFocus(true);
  ui->Tick();
  ASSERT_TRUE(FocusRow(tree, "Worldwide"));
  UIButton* worldwide = tree->GetItem(tree->GetFocused());
  ASSERT_FALSE(worldwide->IsSelected());
  Press();
  // The first press only picks the group.
  EXPECT_TRUE(worldwide->IsSelected());
  EXPECT_EQ(tree->GetCurrentNode(), nullptr);
  EXPECT_EQ(Rows(engine::ui::DumpUI(), tree).size(), 8u);
  Press();
  EXPECT_EQ(Rows(engine::ui::DumpUI(), tree), (std::vector<std::string>{"...", "Europe"}));

  // A member of a group no row names is not added, and says so in the log.
  const int nodes = tree->GetNodeCount();
  EXPECT_EQ(tree->AddTreeItemUnderGroup("no_such_group", "europe", new UIDataString("europe"), "ButtonRegions"), -1);
  EXPECT_EQ(tree->GetNodeCount(), nodes);

  // The chosen board's chain: the settings' default is the worldwide board alone.
  fs::crashlog::Capture log;
  tree->FillLeaderbords(false);
  tree->UpdateVisibleBySelection(nullptr);
  // The rows of the old tree go at the frame's end; their names come back.
  ui->Tick();
  EXPECT_EQ(Rows(engine::ui::DumpUI(), tree), (std::vector<std::string>{"Worldwide"}));
  EXPECT_EQ(log.text().find("Unable to create leaderbord tree item"), std::string::npos);
}

// ---- the garage carousel --------------------------------------------------------------------

TEST_F(KelvoListsMenuGameTest, GarageCarouselSlidesThroughTheGaragesVehicles) {
  ASSERT_TRUE(Boot());
  auto* garage = Widget<KelvoGarageListBox>("Garage");
  ASSERT_NE(garage, nullptr);
  const GarageDataManager* data = GetGarageDataManager();
  ASSERT_NE(data, nullptr);
  ASSERT_GE(data->m_Vehicles.size(), 3u);
  auto name = [&](size_t i) { return data->m_Vehicles[i].name; };
  for (size_t i = 0; i < data->m_Vehicles.size(); ++i) {
    garage->AddEntry(static_cast<int>(i) + 100, name(i).c_str(), ("garage_" + name(i)).c_str(), 1.0f, 0.5f, 0.0f);
  }
  garage->m_CurrentIndex = 0;
  garage->RefreshSlots();
  ui->Tick();
  auto slot = [&](const std::string& dump, int k, const char* child) {
    return ChildLine(dump, "B" + std::to_string(k), child);
  };
  std::string dump = engine::ui::DumpUI();
  EXPECT_EQ(Field(slot(dump, 3, "Subtitle"), "text"), name(0));
  EXPECT_EQ(Field(slot(dump, 3, "Image"), "texture"), "garage_" + name(0));
  EXPECT_EQ(Field(slot(dump, 4, "Subtitle"), "text"), name(1));
  EXPECT_NE(slot(dump, 2, "Image").find(" visible=0"), std::string::npos);
  EXPECT_EQ(Field(Line(dump, "ArrowLeft"), "texture"), "GarageHollowArrowLeft");
  EXPECT_EQ(Field(Line(dump, "ArrowRight"), "texture"), "GarageSmallArrowRight");
  // Not wrapping, the first vehicle has nothing to its left.
  EXPECT_EQ(garage->Slide(-1, 1.0f), -1);
  EXPECT_FALSE(garage->IsBusy());

  // Held right: one slide starts and holds until the centre slot ends it.
  EXPECT_EQ(garage->Slide(1, 2.0f), 101);
  EXPECT_TRUE(garage->IsBusy());
  EXPECT_EQ(garage->Slide(1, 2.0f), 101);
  EXPECT_EQ(garage->GetSelectedId(), 101);
  bool ended = false;
  for (int frame = 0; frame < 120 && !ended; ++frame) {
    garage->Slide(0, 1.0f);
    ui->Tick();
    ended = !garage->IsBusy();
  }
  ASSERT_TRUE(ended);
  dump = engine::ui::DumpUI();
  EXPECT_EQ(Field(slot(dump, 3, "Subtitle"), "text"), name(1));
  EXPECT_EQ(Field(slot(dump, 2, "Subtitle"), "text"), name(0));
  EXPECT_EQ(Field(Line(dump, "ArrowLeft"), "texture"), "GarageSmallArrowLeft");

  // A disabled neighbour: its arrow goes hollow, its picture grey, and no step reaches it.
  garage->GetEntry(2)->disabled = true;
  garage->RefreshSlots();
  dump = engine::ui::DumpUI();
  EXPECT_EQ(Field(Line(dump, "ArrowRight"), "texture"), "GarageHollowArrowRight");
  EXPECT_NE(slot(dump, 4, "Disabled").find(" visible=1"), std::string::npos);
  EXPECT_EQ(Field(slot(dump, 4, "Image"), "material"), "sprite_desat.mat");
  EXPECT_EQ(garage->Step(false), -1);
  EXPECT_EQ(garage->GetSelectedId(), 101);
  garage->SelectById(100);
  EXPECT_EQ(garage->GetSelectedId(), 100);

  // One entry with wrap: it stands on both sides of the centre and steps to itself.
  garage->ClearEntries();
  garage->AddEntry(7, "Solo", "garage_solo", 1.0f, 1.0f, 1.0f);
  garage->m_bWrap = true;
  garage->m_CurrentIndex = 0;
  garage->RefreshSlots();
  dump = engine::ui::DumpUI();
  for (int k : {2, 3, 4}) EXPECT_EQ(Field(slot(dump, k, "Subtitle"), "text"), "Solo") << k;
  EXPECT_NE(slot(dump, 1, "Subtitle").find(" visible=0"), std::string::npos);
  EXPECT_EQ(garage->Step(false), 7);
  EXPECT_EQ(garage->Step(false), -1) << "refused while that slide runs";

  // Without entries every step is refused and both arrows are hollow.
  for (int frame = 0; frame < 120 && garage->IsBusy(); ++frame) {
    garage->Slide(0, 1.0f);
    ui->Tick();
  }
  garage->ClearEntries();
  garage->RefreshSlots();
  EXPECT_EQ(garage->Step(true), -1);
  EXPECT_EQ(garage->Step(false), -1);
  EXPECT_EQ(garage->GetSelectedId(), -1);
  dump = engine::ui::DumpUI();
  EXPECT_EQ(Field(Line(dump, "ArrowLeft"), "texture"), "GarageHollowArrowLeft");
  EXPECT_EQ(Field(Line(dump, "ArrowRight"), "texture"), "GarageHollowArrowRight");
}

// ---- the option list and the text panel ----------------------------------------------------

TEST_F(KelvoListsMenuGameTest, OptionRowsComeInOneEveryTwentiethOfASecond) {
  ASSERT_TRUE(Boot());
  auto* list = Widget<KelvoListBox>("Options");
  ASSERT_NE(list, nullptr);
  // An empty list lays out nothing and its trans-in ends at its first step.
  list->StartItemsAnimation();
  ui->Advance(0.06);
  EXPECT_EQ(list->GetNextTransInIndex(), -1);
  for (int i = 0; i < 3; ++i) {
    auto* row = dynamic_cast<UIOptionTextSelect*>(list->AddItem("OptionRow", "", nullptr));
    ASSERT_NE(row, nullptr);
    row->SetTextExplicit((L"Option " + std::to_wstring(i)).c_str());
    row->AddOption(L"Off", nullptr);
    row->AddOption(L"On", nullptr);
  }
  list->ShowWithItemsHidden();
  list->StartItemsAnimation();
  auto tracks = [&]() {
    const std::string dump = engine::ui::DumpUI();
    std::vector<bool> shown;
    for (int i = 0; i < list->GetCount(); ++i) {
      const std::string texture = Field(ChildLine(dump, list->GetItem(i)->GetId(), "eventmenu_tire_tracks"), "texture");
      shown.push_back(texture.rfind("eventmenu_tire_tracks_", 0) == 0);
    }
    return shown;
  };
  EXPECT_EQ(tracks(), (std::vector<bool>{false, false, false}));
  ui->Advance(0.05);
  EXPECT_EQ(tracks(), (std::vector<bool>{true, false, false}));
  ui->Advance(0.05);
  EXPECT_EQ(tracks(), (std::vector<bool>{true, true, false}));
  ui->Advance(0.05);
  EXPECT_EQ(tracks(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(list->GetNextTransInIndex(), 3);
  ui->Advance(0.05);
  EXPECT_EQ(list->GetNextTransInIndex(), -1);

  // The display modes: 2 leaves the focus and presses to the rows, 0 lets
  // the focus pick; every row wraps so both its arrows stay lit.
  list->SetListMode(2);
  EXPECT_EQ(list->GetModeFlags() & (UIListBox::kFocusSelects | UIListBox::kPressSelects), 0);
  EXPECT_EQ(list->GetBehaviour() & (UIListBox::kMoveSelection | UIListBox::kLooseSelectionOnFocusClear), 0u);
  EXPECT_TRUE(dynamic_cast<UIOptionTextSelect*>(list->GetItem(0))->IsWrap());
  list->SetListMode(0);
  EXPECT_NE(list->GetModeFlags() & UIListBox::kFocusSelects, 0);
  EXPECT_NE(list->GetBehaviour() & UIListBox::kLooseSelectionOnFocusClear, 0u);
  EXPECT_EQ(list->GetBehaviour() & UIListBox::kAutoScrollBar, 0u);

  // Region rows below push the next rows down by their extra heights, and are shaded in turn.
  list->RemoveAllItems();
  ui->Tick();
  std::vector<UIButtonListBoxKelvo*> regions;
  const std::wstring longName = L"A region whose name is so very long that the row can only hold it on several lines of smaller text";
  for (const wchar_t* text : {L"North", longName.c_str(), L"South"}) {
    auto* row = dynamic_cast<UIButtonListBoxKelvo*>(list->AddItem("RegionRow", "", nullptr));
    ASSERT_NE(row, nullptr);
    row->m_SpecialIconType = UIButtonListBoxKelvo::kRegionName;
    row->SetRegionName(text);
    regions.push_back(row);
  }
  list->UpdateRowShading();
  list->Refresh(0);
  // A list of rows only: the trans-in has nothing to show.
  list->StartItemsAnimation();
  ui->Advance(0.06);
  EXPECT_EQ(list->GetNextTransInIndex(), -1);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_EQ(regions[1]->GetUserValue(), 2);
  auto* big = dynamic_cast<IUIText*>(regions[1]->FindElement("MyText_Big"));
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(big->IsMultiline());
  EXPECT_FLOAT_EQ(big->GetLineSpacingAdjust(), -2.0f);
  // Width over extent at font scale 1 (half the font's 16 pixels a character), times 1.2.
  EXPECT_FLOAT_EQ(big->GetFontScale(), 400.0f / (static_cast<float>(longName.size()) * 8.0f) * 1.2f);
  EXPECT_EQ(regions[0]->GetUserValue(), 0);
  auto y = [&](int i) { return regions[static_cast<size_t>(i)]->GetRelativePos().y; };
  EXPECT_FLOAT_EQ(y(0), 0.0f);
  EXPECT_FLOAT_EQ(y(1), 45.0f + 1.0f);
  EXPECT_FLOAT_EQ(y(2), 90.0f + 2.0f);
  for (int i = 0; i < 3; ++i) {
    const bool shaded = ChildLine(dump, regions[static_cast<size_t>(i)]->GetId(), "WhiteBackground").find(" visible=1") !=
                        std::string::npos;
    EXPECT_EQ(shaded, i % 2 == 0) << i;
  }
}

TEST_F(KelvoListsMenuGameTest, TextPanelOnlyScrollsAndTakesTheFocusWhenItMust) {
  ASSERT_TRUE(Boot());
  auto* panel = Widget<KelvoTextListBox>("Panel");
  ASSERT_NE(panel, nullptr);
  for (int i = 0; i < 2; ++i) panel->AddTextItem((L"Line " + std::to_wstring(i)).c_str(), nullptr, "ButtonDummy");
  std::string dump = engine::ui::DumpUI();
  // The list's bar is switched off rather than hidden: it then leads nowhere.
  EXPECT_NE(Line(dump, "LBScrollBar").find(" enabled=0"), std::string::npos);
  EXPECT_FALSE(panel->CanFocus());
  EXPECT_FLOAT_EQ(panel->GetScrollBar()->GetThumb()->GetLogicY(), 0.0f);
  for (int i = 2; i < 9; ++i) panel->AddTextItem((L"Line " + std::to_wstring(i)).c_str(), nullptr, "ButtonDummy");
  ASSERT_TRUE(panel->CanFocus());
  panel->SetSelected(-1);
  panel->SetFocus(true);
  const int page = panel->GetCapacity();
  // The first Down enters the panel at its top; each further one scrolls a row.
  for (int i = 0; i < 4; ++i) ui->Key(kDown);
  EXPECT_EQ(panel->GetFirstVisible(), 3);
  EXPECT_EQ(panel->GetSelected(), -1);
  EXPECT_EQ(Rows(engine::ui::DumpUI(), panel).front(), "Line 3");
  EXPECT_FALSE(panel->SelectPageDown());
  EXPECT_EQ(panel->GetFirstVisible(), 9 - page);
  EXPECT_FLOAT_EQ(panel->GetScrollBar()->GetThumb()->GetLogicY(), 1.0f);
}

// ---- the free rows ----------------------------------------------------------------------------

TEST_F(KelvoListsMenuGameTest, RowsFillByTheirKindAndRefuseOtherRecords) {
  ASSERT_TRUE(Boot());
  auto* lead = Widget<UIButtonListBoxKelvo>("LeadRow");
  auto* rlc = Widget<UIButtonListBoxKelvo>("RlcRow");
  auto* lobby = Widget<UIButtonListBoxKelvo>("LobbyRow");
  auto* hud = Widget<UIButtonListBoxKelvo>("HudRow");
  ASSERT_TRUE(lead && rlc && lobby && hud);
  auto text = [&](const char* row, const char* child) { return Field(ChildLine(engine::ui::DumpUI(), row, child), "text"); };

  // A record of the wrong kind is logged and changes nothing.
  {
    fs::crashlog::Capture log;
    lead->SetLeaderboardsInfo({4, L"Rider", 10, false, 0, false});
    EXPECT_NE(log.text().find("[UIButtonListBoxKelvo::SetLeaderboardsInfo] Try to use special icon type "
                              "LeaderboardButton, when 0 set"),
              std::string::npos);
    EXPECT_EQ(text("LeadRow", "T_Name"), "");
  }
  lead->m_SpecialIconType = UIButtonListBoxKelvo::kLeaderboardButton;
  lead->SetLeaderboardsInfo({0, L"Rider", 999999, true, 7, true});
  EXPECT_EQ(text("LeadRow", "T_Index"), "N/A");
  EXPECT_EQ(text("LeadRow", "T_Rating"), "00:00.00");
  EXPECT_TRUE(lead->IsHighlighted());
  lead->SetLeaderboardsInfo({3, L"Rider", 999999 - 6543, true, 7, false});
  EXPECT_EQ(text("LeadRow", "T_Index"), "3");
  EXPECT_EQ(text("LeadRow", "T_Rating"), "01:05.43");
  lead->SetLeaderboardsInfo({3, L"Rider", 1234, false, 2, false});
  EXPECT_EQ(text("LeadRow", "T_Rating"), "1234");

  rlc->m_SpecialIconType = UIButtonListBoxKelvo::kLeadRLCButton;
  rlc->SetLeadRLCInfo({L"Rider", -1, 5});
  EXPECT_EQ(text("RlcRow", "T_Position"), "No results");
  EXPECT_EQ(text("RlcRow", "T_RLC"), "-");
  rlc->SetLeadRLCInfo({L"Rider", 12, -3});
  EXPECT_EQ(text("RlcRow", "T_Position"), "12");
  EXPECT_EQ(text("RlcRow", "T_RLC"), " - 3");
  rlc->SetLeadRLCInfo({L"Rider", 12, 4});
  EXPECT_EQ(text("RlcRow", "T_RLC"), " + 4");
  rlc->SetLeadRLCUpdating(L"Rider");
  EXPECT_EQ(text("RlcRow", "T_Position"), "Updating...");

  // In the menus no race mode runs: a missing best time keeps the column as it was.
  lobby->m_SpecialIconType = UIButtonListBoxKelvo::kLobbyPlayerInfo;
  lobby->SetLobbyPlayerInfo({L"Host", 3, 6543, L"Ready"});
  EXPECT_EQ(text("LobbyRow", "T_BestTime"), "01:05.43");
  lobby->SetLobbyPlayerInfo({L"Host", -1, -1, L"Ready"});
  EXPECT_EQ(text("LobbyRow", "T_BestTime"), "01:05.43");
  EXPECT_EQ(text("LobbyRow", "T_Ranking"), "---");
  EXPECT_NE(ChildLine(engine::ui::DumpUI(), "LobbyRow", "T_BestTime").find(" visible=1"), std::string::npos);
  lobby->SetLobbyPlayerInfo({L"Host", 1, 0, L"Ready"});
  EXPECT_EQ(text("LobbyRow", "T_BestTime"), "N/A");
  lobby->SetVoiceState(2);
  EXPECT_EQ(Field(ChildLine(engine::ui::DumpUI(), "LobbyRow", "I_Voice"), "texture"), "PreGame_Lobby_icon_headset_talking");
  lobby->Hide();
  EXPECT_EQ(Field(ChildLine(engine::ui::DumpUI(), "LobbyRow", "I_Voice"), "texture"), "");

  // The local rider in fourth place: green time, arrow and background.
  hud->m_SpecialIconType = UIButtonListBoxKelvo::kHudTimesInfo;
  hud->SetHudTimesInfo({3, L"01:02.03", 0, L"Me", true});
  std::string dump = engine::ui::DumpUI();
  EXPECT_EQ(text("HudRow", "T_Index"), "4.");
  EXPECT_NE(ChildLine(dump, "HudRow", "I_Arrow").find(" visible=1"), std::string::npos);
  EXPECT_NE(ChildLine(dump, "HudRow", "I_Bg").find(" visible=1"), std::string::npos);
  auto* time = dynamic_cast<IUIText*>(hud->FindElement("T_Time"));
  ASSERT_NE(time, nullptr);
  EXPECT_FLOAT_EQ(time->GetTextColor().y, UIButtonListBoxKelvo::kHudLocalColour.y);
  hud->SetHudTimesInfo({1, L"01:02.03", 0, L"Other", false});
  dump = engine::ui::DumpUI();
  EXPECT_FLOAT_EQ(time->GetTextColor().y, UIButtonListBoxKelvo::kHudPodiumColour.y);
  EXPECT_NE(ChildLine(dump, "HudRow", "I_Arrow").find(" visible=0"), std::string::npos);
  EXPECT_NE(ChildLine(dump, "HudRow", "I_Bg").find(" visible=0"), std::string::npos);
}

TEST(UIButtonListBoxKelvoScales, FitAndStepScalesFollowTheExtent) {
  EXPECT_FLOAT_EQ(UIButtonListBoxKelvo::FitScale(100.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(UIButtonListBoxKelvo::FitScale(100.0f, 50.0f), 1.0f);
  EXPECT_FLOAT_EQ(UIButtonListBoxKelvo::FitScale(100.0f, 400.0f), 0.25f);
  struct Case {
    float extent;
    int screen;
    float scale;
  } const cases[] = {{190.0f, 1280, 0.5f}, {150.0f, 1280, 0.65f}, {130.0f, 1280, 0.8f},
                     {110.0f, 1280, 1.0f}, {110.0f, 1024, 0.8f},  {180.0f, 1280, 0.65f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(UIButtonListBoxKelvo::StepScale(100.0f, c.extent, c.screen), c.scale) << c.extent << " " << c.screen;
  }
}

TEST_F(KelvoListsMenuGameTest, LeaderboardTreeSkipsOrphansAndBoardsOfMissingContent) {
  ASSERT_TRUE(Boot("!AddLeaderboard(s, s, i, i)\n"
                   "AddLeaderboard(\"WORLDWIDE\", \"\", 0, 0)\n"
                   "AddLeaderboard(\"ORPHAN\", \"NOWHERE\", 0, 0)\n"
                   "AddLeaderboard(\"EUROPE\", \"WORLDWIDE\", -1, 0)\n"));
  auto* tree = Widget<KelvoListBoxTree>("Tree");
  ASSERT_NE(tree, nullptr);
  const uint32_t installed = g_KelvoLogic.installedContentMask;
  g_KelvoLogic.installedContentMask = 0;
  {
    fs::crashlog::Capture log;
    tree->FillLeaderbordsAll(false);
    EXPECT_NE(log.text().find("[KelvoListBoxTree::FillLeaderbordsAll] Unable to create leaderbord tree item."),
              std::string::npos);
  }
  tree->UpdateVisibleBySelection(nullptr);
  ui->Tick();
  EXPECT_EQ(Rows(engine::ui::DumpUI(), tree), (std::vector<std::string>{"Worldwide"}));
  // A board for any content shows once some pack is installed.
  EXPECT_FALSE(tree->HasChildren(tree->FindNodeByName("worldwide")->row));
  g_KelvoLogic.installedContentMask = 4;
  tree->FillLeaderbordsAll(false);
  tree->UpdateVisibleBySelection(tree->FindNodeByName("worldwide"));
  ui->Tick();
  EXPECT_EQ(Rows(engine::ui::DumpUI(), tree), (std::vector<std::string>{"...", "Europe"}));
  EXPECT_EQ(tree->FindNodeByName("orphan"), nullptr);
  // A press of kind 0 (no real press) navigates nowhere.
  UIButton* root = tree->GetRootButton();
  ASSERT_NE(root, nullptr);
  root->SendMessageA(1, root->GetID(), 0);
  EXPECT_NE(tree->GetCurrentNode(), nullptr);
  root->SendMessageA(1, root->GetID(), 2);
  EXPECT_EQ(tree->GetCurrentNode(), nullptr);
  g_KelvoLogic.installedContentMask = installed;
}

TEST(KelvoListBoxTreeContent, BoardsShowByTheirContentIndex) {
  struct Case {
    int content;
    unsigned int mask;
    bool shown;
  } const cases[] = {{0, 0u, true}, {0, 6u, true}, {-1, 0u, false}, {-1, 4u, true},
                     {2, 4u, true}, {2, 2u, false}, {1, 2u, true},  {40, ~0u, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(KelvoListBoxTree::IsContentAvailable(c.content, c.mask), c.shown) << c.content << " " << c.mask;
  }
}

}  // namespace
}  // namespace kelvo_lists_test
