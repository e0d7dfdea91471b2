// The options screen's list on the race game's own menu module: the game
// booted without a level walks to the options, twelve rows fill the list of
// the bundled layout, and keys, the wheel and the scroll bar's buttons move
// it through the frame; the UI snapshot shows the selection, the first row
// and the thumb, and the menu screen takes every 4097 as its list's news.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UISlider.h"

namespace list_menu_test {
namespace {

constexpr int kUp = 200, kDown = 208, kEnter = 28, kPageDown = 209;

class UIListBoxMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    ui.reset();
    MenuGameFixture::TearDown();
  }
  // The game on the bundled data, on its options screen, the list host's
  // layout in the hub's place.
  UIListBox* BootToOptionsList() {
    std::ifstream host(ZX_TEST_DATA_DIR "/ui/options_list_host.xui", std::ios::binary);
    WriteDataFile("Data/menu/scr/GameOptionsMenu.xui", std::string(std::istreambuf_iterator<char>(host), {}));
    CopyBundledData();
    if (!StartGame("-nologos")) return nullptr;
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    if (!ui->RunUntil([] { return Menu() && Menu()->IsModuleActive(); }, 200)) return nullptr;
    ui->Tick(60);
    // From the first button of the main menu up round the column, past quit
    // and the hidden developer's buttons, to the options, and in.
    for (int i = 0; i < 2; ++i) ui->Key(kUp);
    ui->Key(kEnter);
    ui->Tick(120);
    if (Menu()->GetCurrentScreenId() != g_KelvoMenuScreenIds._UI_OPTIONS_MENU) return nullptr;
    return dynamic_cast<UIListBox*>(ui->Find("GameOptionsMenu/ID_LIST"));
  }
  // The options screen's focus; overlays above it hold none of their own.
  static std::string OptionsFocus() {
    IUIScreen* screen = Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU);
    IUIElementControl* focus = screen ? screen->GetFocusElement() : nullptr;
    return focus ? engine::ui::ElementPath(focus) : std::string();
  }
  static std::string DumpLine(const std::string& dump, const std::string& name) {
    const size_t at = dump.find(" \"" + name + "\" ");
    if (at == std::string::npos) return std::string();
    const size_t start = dump.rfind('\n', at) + 1;
    return dump.substr(start, dump.find('\n', at) - start);
  }
  static std::string ListState(const std::string& dump) {
    const std::string line = DumpLine(dump, "ID_LIST");
    const size_t at = line.find(" items=");
    return at == std::string::npos ? line : line.substr(at + 1, line.rfind('"') - at - 1);
  }

  std::unique_ptr<ui_driver::UIDriver> ui;
};

TEST_F(UIListBoxMenuGameTest, TwelveRowsOnTheOptionsScreenMoveByKeysWheelAndScrollBar) {
  UIListBox* list = BootToOptionsList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(OptionsFocus(), "GameOptionsMenu/ID_FOCUSED_BACK");
  EXPECT_EQ(list->GetCapacity(), 5);
  EXPECT_EQ(list->GetSpacing(), 5);
  for (int i = 0; i < 12; ++i) list->AddTextItem((L"Setting " + std::to_wstring(i)).c_str(), nullptr, "ButtonDummy");
  EXPECT_EQ(ListState(engine::ui::DumpUI()), "items=12 selected=0 focused=0 first=0 rows=5");
  // Up from the back button enters the list at the page's last row.
  ui->Key(kUp);
  EXPECT_EQ(OptionsFocus(), "GameOptionsMenu/ID_LIST/ID_LIST_ItemGroup/ButtonDummyID_LIST_4");
  ui->Key(kDown);
  ui->Key(kDown);
  EXPECT_EQ(ListState(engine::ui::DumpUI()), "items=12 selected=6 focused=6 first=2 rows=5");
  ui->Key(kPageDown);
  EXPECT_EQ(ListState(engine::ui::DumpUI()), "items=12 selected=11 focused=11 first=7 rows=5");
  // The wheel over the list moves the page alone.
  ui->MouseMove(200.0f, 320.0f);
  ui->Wheel(-1.0f);
  EXPECT_EQ(ListState(engine::ui::DumpUI()), "items=12 selected=11 focused=11 first=6 rows=5");
  // The scroll bar's up button steps a row; the thumb, 5/12 of its track, follows.
  ASSERT_TRUE(ui->ClickElement("GameOptionsMenu/ID_LIST/LBScrollBar/LeftBtn"));
  const std::string dump = engine::ui::DumpUI();
  EXPECT_EQ(ListState(dump), "items=12 selected=11 focused=11 first=5 rows=5");
  const UISlidingButton* thumb = list->GetScrollBar()->GetThumb();
  ASSERT_NE(thumb, nullptr);
  const float free = 215.0f - 215.0f * 5.0f / 12.0f;
  char place[64];
  std::snprintf(place, sizeof place, "pos=(706.0,%.1f) size=(30.0,%.1f)", 280.0f + free * 5.0f / 7.0f,
                215.0f * 5.0f / 12.0f);
  EXPECT_NE(DumpLine(dump, "SlidingBtn").find(place), std::string::npos) << DumpLine(dump, "SlidingBtn");
  // Rows 5..9 in sight, the selected one out of it.
  EXPECT_NE(DumpLine(dump, "ButtonDummyID_LIST_5").find("visible=1"), std::string::npos);
  EXPECT_NE(DumpLine(dump, "ButtonDummyID_LIST_11").find("visible=0"), std::string::npos);
  // Every selection reached the menu screen, which took it as its list's
  // (lists of other screens, filled as they load, tell their own).
  int heard = 0;
  for (const std::string& line : ui->Trace()) {
    if (line.rfind("Message 4097 GameOptionsMenu/", 0) != 0) continue;
    ++heard;
    EXPECT_EQ(line.substr(line.find("->")), "-> GameOptionsMenu") << line;
  }
  EXPECT_EQ(heard, 5);
}

}  // namespace
}  // namespace list_menu_test
