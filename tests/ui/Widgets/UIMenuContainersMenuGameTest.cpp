// The menu containers on the booted menus: a menu screen's layout holds a
// horizontal bar, a vertical dialog menu and two plain containers; their
// children stand where the containers put them, and the arrow keys carry the
// focus into them from each side through the game's frames.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/UIMenuVertical.h"

namespace menu_containers_test {
namespace {

constexpr int kUp = 200, kDown = 208, kRight = 205;

std::string Button(const char* name, float x, float y, float w, float h, const std::string& extra = "") {
  return std::string(" element(\"UIButton\", \"") + name + "\") {\n  pos(" + std::to_string(x) + ", " +
         std::to_string(y) + ")\n  size(" + std::to_string(w) + ", " + std::to_string(h) + ")\n" + extra + " }\n";
}

std::string Layout() {
  return std::string("screen(\"UIMainMenuScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
                     "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
                     "element(\"UIButton\", \"Above\") {\n pos(100.0, 40.0)\n size(100.0, 30.0)\n focus()\n"
                     " nav(1, \"Bar\")\n}\n"
                     // Sorted by x the bar's three are B, A, C; unequal spacing
                     // puts them at 0, 90 and 180.
                     "element(\"UIMenuHorizontal\", \"Bar\") {\n pos(100.0, 100.0)\n size(200.0, 40.0)\n"
                     " prop(\"EqualSpacing\", \"false\")\n nav(0, \"Above\")\n nav(1, \"Below\")\n") +
         Button("A", 50, 0, 20, 20, "  nav(2, \"B\")\n  nav(3, \"C\")\n") + Button("B", 10, 0, 20, 20, "  nav(3, \"A\")\n") +
         Button("C", 150, 0, 20, 20, "  nav(2, \"A\")\n") +
         "}\n"
         "element(\"UIButton\", \"Below\") {\n pos(100.0, 200.0)\n size(100.0, 30.0)\n nav(0, \"Bar\")\n"
         " nav(3, \"Dlg\")\n}\n"
         // Rows 10 apart are two rows; 9 apart one.
         "element(\"UIMenuHorizontal\", \"Rows\") {\n pos(100.0, 300.0)\n size(200.0, 60.0)\n" +
         Button("R1", 0, 0, 50, 20) + Button("R2", 60, 10, 50, 20) + Button("R3", 120, 9, 50, 20) +
         "}\n"
         // The dialog buttons take the bottom row first, Cancel, Default, Ok;
         // the wide one fits no row and stands alone on the top one.
         "element(\"UIMenuVertical\", \"Dlg\") {\n pos(400.0, 100.0)\n size(300.0, 200.0)\n"
         " prop(\"Vertical\", \"false\")\n nav(3, \"Below\")\n" +
         Button("ButtonOk", 0, 0, 80, 30) + Button("Extra", 0, 40, 120, 30) + Button("ButtonCancel", 0, 80, 80, 30) +
         Button("ButtonDefault", 0, 120, 80, 30) + Button("Wide", 0, 160, 400, 30) +
         "}\n"
         "element(\"UIMenuHorizontal\", \"Lone\") {\n pos(100.0, 400.0)\n size(200.0, 40.0)\n"
         " prop(\"EqualSpacing\", \"false\")\n" +
         Button("L1", 80, 0, 30, 20) +
         "}\n"
         "element(\"UIMenuBase\", \"Pair\") {\n pos(800.0, 100.0)\n size(100.0, 100.0)\n" +
         Button("P1", 0, 0, 50, 20) + Button("P2", 0, 40, 50, 20) +
         "}\n"
         "element(\"UIMenuBase\", \"NamedPair\") {\n pos(800.0, 300.0)\n size(100.0, 100.0)\n"
         " prop(\"LeftElementId\", \"N2\")\n prop(\"AutoFindTopElement\", \"no\")\n"
         " prop(\"AutoFindBottomElement\", \"false\")\n" +
         Button("N1", 0, 0, 50, 20) + Button("N2", 0, 40, 50, 20) + "}\n";
}

class UIMenuContainersMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    screen_ = ShowLayoutScreen(Layout());
    ASSERT_NE(screen_, nullptr);
  }
  vec3 At(const char* name) const { return screen_->FindElement(name, true)->GetRelativePos(); }
  std::string Focus() const {
    const IUIElementControl* focus = screen_->GetFocusElement();
    return focus ? focus->GetName() : "";
  }
  template <typename T>
  T* Get(const char* name) const {
    return dynamic_cast<T*>(screen_->FindElement(name, true));
  }

  IUIScreen* screen_ = nullptr;
  ui_driver::UIDriver ui_{[this](int frames) { Frames(frames); }};
};

TEST_F(UIMenuContainersMenuGameTest, TheContainersPlaceTheirChildren) {
  struct SPlace {
    const char* name;
    float x, y;
  };
  const SPlace places[] = {
      {"B", 0, 0},      {"A", 90, 0},     {"C", 180, 0},                            // unequal spacing
      {"R1", 0, 0},     {"R3", 150, 0},   {"R2", 0, 10},                            // rows by y
      {"L1", -30, 0},                                                             // alone, unequal
      {"ButtonCancel", 0, 170}, {"ButtonDefault", 110, 170}, {"ButtonOk", 220, 170},  // the dialog row
      {"Extra", 0, 85}, {"Wide", 0, 0},
  };
  for (const SPlace& place : places) {
    SCOPED_TRACE(place.name);
    EXPECT_FLOAT_EQ(At(place.name).x, place.x);
    EXPECT_FLOAT_EQ(At(place.name).y, place.y);
  }
  auto* dialog = Get<UIMenuVertical>("Dlg");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetRowFlow().m_pFirstTopRowElement, Get<IUIElementControl>("Wide"));
  EXPECT_EQ(dialog->GetRowFlow().m_pLastBottomRowElement, Get<IUIElementControl>("ButtonOk"));

  // Two sharing the left edge leave it to the layout's naming.
  auto* pair = Get<UIMenuBase>("Pair");
  auto* named = Get<UIMenuBase>("NamedPair");
  ASSERT_NE(pair, nullptr);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(pair->GetLeftElement(), nullptr);
  EXPECT_EQ(pair->GetTopElement(), Get<IUIElementControl>("P1"));
  EXPECT_EQ(pair->GetBottomElement(), Get<IUIElementControl>("P2"));
  EXPECT_EQ(named->GetLeftElement(), Get<IUIElementControl>("N2"));
  EXPECT_EQ(named->GetTopElement(), Get<IUIElementControl>("N1")) << "only \"false\" turns a search off";
  EXPECT_EQ(named->GetBottomElement(), nullptr);
}

TEST_F(UIMenuContainersMenuGameTest, TheArrowsCarryTheFocusIntoTheContainersFromEachSide) {
  ASSERT_EQ(Focus(), "Above");
  // Down into the bar: its top is shared by all three, so the left one takes it.
  ui_.Key(kDown);
  EXPECT_EQ(Focus(), "B");
  ui_.Key(kRight);
  EXPECT_EQ(Focus(), "A");
  // A has no link down: the bar's own leads on.
  ui_.Key(kDown);
  EXPECT_EQ(Focus(), "Below");
  // Up from below: the bottom is shared too, the left one again.
  ui_.Key(kUp);
  EXPECT_EQ(Focus(), "B");
  ui_.Key(kDown);
  ASSERT_EQ(Focus(), "Below");
  // Right into the dialog menu: its left edge is shared, so its top control
  // stands in, and the flow's end of the bottom row takes the focus.
  ui_.Key(kRight);
  EXPECT_EQ(Focus(), "ButtonOk");
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("UIMenuVertical \"Dlg\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace menu_containers_test
