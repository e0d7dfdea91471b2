// The option text selector on the booted game: a layout of the fade screen
// holds a selector with its arrows, the test fills it as a screen would, and
// keys, pad directions and clicks on the arrows step it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace widget_test {
namespace {

using namespace EUIElementState;

constexpr int kSelEnter = 28, kSelLeft = 203, kSelRight = 205, kSelDown = 208;
constexpr int kPadRight = 0xF0D;

std::string Selector(const std::string& frames = "") {
  return "element(\"UIOptionTextSelect\", \"Sel\") {\n pos(100.0, 100.0)\n size(300.0, 40.0)\n nav(1, \"Next\")\n" +
         frames +
         " element(\"IUIText\", \"OptionName\") {\n  text(\"Mode\")\n }\n"
         " element(\"IUIText\", \"OptionText\") {\n }\n"
         " element(\"IUIImage\", \"LeftArrowKelvo\") {\n  pos(0.0, 0.0)\n  size(40.0, 40.0)\n }\n"
         " element(\"IUIImage\", \"RightArrowKelvo\") {\n  pos(260.0, 0.0)\n  size(40.0, 40.0)\n }\n"
         " element(\"IUIGroup\", \"Grp_\") {\n }\n"
         "}\n"
         "element(\"UIButton\", \"Next\") {\n pos(100.0, 200.0)\n size(300.0, 40.0)\n nav(0, \"Sel\")\n}\n";
}

class UIOptionTextSelectGameTest : public WidgetGameFixture {
 protected:
  // Three difficulties with their values, as the options screen fills them.
  UIOptionTextSelect* Filled(const std::vector<int>& values = {0, 1, 2}) {
    auto* selector = Widget<UIOptionTextSelect>("Sel");
    if (!selector) return nullptr;
    for (int value : values) selector->AddOption(std::to_wstring(value).c_str(), new UIDataInt(value));
    return selector;
  }
  static std::wstring Shown(UIOptionTextSelect* selector) { return selector->FindTextPresenter(1)->GetShownText(); }
};

TEST_F(UIOptionTextSelectGameTest, ArrowKeysStepTheOptionsWithOneChangeEachAndNoPress) {
  WidgetTestScreen* screen = Boot(Selector());
  ASSERT_NE(screen, nullptr);
  UIOptionTextSelect* selector = Filled();
  ASSERT_NE(selector, nullptr);
  // The first option added is selected at once.
  EXPECT_EQ(selector->GetSelectedIndex(), 0);
  EXPECT_EQ(Shown(selector), L"0");
  EXPECT_EQ(selector->GetLeftArrowState(), UIOptionTextSelect::kArrowHidden);
  EXPECT_EQ(selector->GetRightArrowState(), UIOptionTextSelect::kArrowShown);

  ui->Advance(1.0);
  ASSERT_TRUE(selector->SetFocus(true));
  ui->Key(kSelLeft);  // no option on that side
  ui->Key(kSelRight);
  ui->Advance(0.2);
  ui->Pad(kPadRight);
  EXPECT_EQ(selector->GetSelectedIndex(), 2);
  EXPECT_EQ(Shown(selector), L"2");
  EXPECT_EQ(selector->GetRightArrowState(), UIOptionTextSelect::kArrowHidden);
  ui->Key(kSelRight);  // at the end without wrap: nothing
  selector->SetWrap(true);
  selector->UpdateButtonsState();
  ui->Advance(0.2);
  ui->Key(kSelRight);
  EXPECT_EQ(selector->GetSelectedIndex(), 0);
  EXPECT_EQ(screen->Received({1, 2, 4099}),
            (std::vector<std::string>{"4099:Sel:0", "4099:Sel:1", "4099:Sel:2", "4099:Sel:0"}));
  int toItself = 0;
  for (const std::string& line : ui->Trace()) toItself += line == "Message 6 Fade/Sel -> Fade/Sel";
  EXPECT_EQ(toItself, 3);
  // The focus sound plays whatever gave the focus; then each step clicks.
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"data\\sounds\\menu\\highlight", "data\\sounds\\menu\\click", "data\\sounds\\menu\\click",
                                                      "data\\sounds\\menu\\click"}));
  ui->Key(kSelEnter);
  EXPECT_EQ(screen->Received({1}), (std::vector<std::string>{"1:Sel:2"}));
  ui->Key(kSelDown);
  EXPECT_EQ(ui->FocusPath(), "Fade/Next");
}

TEST_F(UIOptionTextSelectGameTest, AClickOnAnArrowStepsTheSelectorInsteadOfPressingIt) {
  WidgetTestScreen* screen = Boot(Selector());
  ASSERT_NE(screen, nullptr);
  UIOptionTextSelect* selector = Filled();
  ASSERT_NE(selector, nullptr);
  ui->Advance(1.0);
  ASSERT_TRUE(ui->ClickElement("Fade/Sel/RightArrowKelvo"));
  EXPECT_EQ(selector->GetSelectedIndex(), 1);
  EXPECT_EQ(selector->GetRightArrowState(), UIOptionTextSelect::kArrowHovered);
  ui->Advance(0.2);
  // This step hides the arrow under the cursor; the click stays the arrow's.
  ASSERT_TRUE(ui->ClickElement("Fade/Sel/LeftArrowKelvo"));
  EXPECT_EQ(selector->GetSelectedIndex(), 0);
  EXPECT_EQ(selector->GetLeftArrowState(), UIOptionTextSelect::kArrowHidden);
  // Between the arrows the selector is a button again.
  ui->Advance(0.5);
  ui->Click(250.0f, 120.0f);
  EXPECT_EQ(screen->Received({1, 2, 4099}), (std::vector<std::string>{"4099:Sel:0", "4099:Sel:1", "4099:Sel:0", "1:Sel:1"}));
  const std::vector<std::string> sounds = SoundsPlayed();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "data\\sounds\\menu\\click"), 3);
  EXPECT_GE(std::count(sounds.begin(), sounds.end(), "data\\sounds\\menu\\highlight"), 1);
}

// A wrapping row shows both arrows once it can step, and none while its one
// choice has nowhere to go (the quick event's one-mode row).
TEST_F(UIOptionTextSelectGameTest, AWrappingRowShowsArrowsOnlyWhenItHasSomewhereToStep) {
  struct Case {
    std::vector<int> values;
    uint8_t arrows;
  };
  const Case cases[] = {{{4}, UIOptionTextSelect::kArrowHidden},
                        {{4, 5}, UIOptionTextSelect::kArrowShown},
                        {{4, 5, 6}, UIOptionTextSelect::kArrowShown}};
  ASSERT_NE(Boot(Selector()), nullptr);
  auto* selector = Widget<UIOptionTextSelect>("Sel");
  ASSERT_NE(selector, nullptr);
  selector->SetWrap(true);
  ui->Advance(1.0);
  ASSERT_TRUE(selector->SetFocus(true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.size());
    selector->ClearOptions();
    for (int value : c.values) selector->AddOption(std::to_wstring(value).c_str(), new UIDataInt(value));
    EXPECT_EQ(selector->GetLeftArrowState(), c.arrows);
    EXPECT_EQ(selector->GetRightArrowState(), c.arrows);
    // What is drawn: the arrow elements follow the states.
    for (const char* arrow : {"Fade/Sel/LeftArrowKelvo", "Fade/Sel/RightArrowKelvo"}) {
      ASSERT_NE(ui->Find(arrow), nullptr) << arrow;
      EXPECT_EQ(ui->Find(arrow)->IsVisible(), c.arrows != UIOptionTextSelect::kArrowHidden) << arrow;
    }
    ui->Advance(0.2);
    ui->Key(kSelRight);
    EXPECT_EQ(selector->GetSelectedIndex(), c.values.size() > 1 ? 1 : 0);
  }
}

TEST_F(UIOptionTextSelectGameTest, SelectingByIndexValueAndTextSendsOnlyRealChanges) {
  WidgetTestScreen* screen = Boot(Selector());
  ASSERT_NE(screen, nullptr);
  UIOptionTextSelect* selector = Filled({2, 4, 8});
  ASSERT_NE(selector, nullptr);
  selector->AddOption(L"Named", new UIDataString("Oval"));
  screen->received.clear();

  selector->SelectOption(0);  // already selected
  selector->SelectOption(7);  // out of range
  EXPECT_EQ(selector->GetSelectedIndex(), 0);
  EXPECT_FALSE(selector->SelectOptionByValue(5));
  EXPECT_EQ(selector->GetSelectedIndex(), 0);
  EXPECT_TRUE(selector->SelectNearestOptionByValue(5, 2));  // 5, 6, then 4
  EXPECT_EQ(selector->GetSelectedIndex(), 1);
  EXPECT_FALSE(selector->SelectNearestOptionByValue(12, 2));
  EXPECT_TRUE(selector->SelectOptionByText("Oval"));
  EXPECT_FALSE(selector->SelectOptionByText(""));
  EXPECT_FALSE(selector->HasOptionWithText("oval"));
  EXPECT_EQ(selector->GetSelectedIndex(), 3);
  EXPECT_EQ(selector->GetSelectedOptionInfo()->GetString(), "Oval");
  EXPECT_EQ(selector->GetSelectedOptionInfo()->GetInt(), -1);
  selector->SetNotifyChange(false);
  selector->SelectOptionInfo(selector->GetOptionInfo(2));
  EXPECT_EQ(Shown(selector), L"8");
  EXPECT_TRUE(selector->GetOptionInfo(2)->GetBool());
  EXPECT_EQ(selector->GetOptionInfo(4), nullptr);
  EXPECT_EQ(screen->Received({4099}), (std::vector<std::string>{"4099:Sel:1", "4099:Sel:3"}));
}

TEST_F(UIOptionTextSelectGameTest, RemovingOptionsKeepsTheIndexOnItsRecordWithoutAMessage) {
  WidgetTestScreen* screen = Boot(Selector());
  ASSERT_NE(screen, nullptr);
  UIOptionTextSelect* selector = Filled({10, 20, 30, 40});
  ASSERT_NE(selector, nullptr);
  selector->SelectOption(2);
  screen->received.clear();
  struct Step {
    int remove;
    int index;
    int value;  // of the selected record; -2 for none
  };
  const Step steps[] = {
      {0, 1, 30},   // an earlier record goes: the index follows its record
      {5, 1, 30},   // out of range: ignored
      {1, 0, 20},   // the selected record goes: the first one is selected
      {0, 0, 40},
      {0, -1, -2},  // the last one goes: nothing is selected
  };
  for (const Step& step : steps) {
    selector->RemoveOption(step.remove);
    EXPECT_EQ(selector->GetSelectedIndex(), step.index) << step.remove;
    const OptionSelectOptionInfo* selected = selector->GetSelectedOptionInfo();
    EXPECT_EQ(selected ? selected->GetInt() : -2, step.value) << step.remove;
  }
  EXPECT_EQ(Shown(selector), L"");
  EXPECT_EQ(screen->Received({4099}), std::vector<std::string>{});
  selector->FillOffOn();
  EXPECT_EQ(selector->GetSelectedIndex(), 0);
  selector->RemoveOptionByValue(1);
  EXPECT_EQ(selector->GetOptionCount(), 1);
}

TEST_F(UIOptionTextSelectGameTest, ASelectorNeedsTwoOptionsToBeEnabled) {
  ASSERT_NE(Boot("element(\"UIOptionTextSelect\", \"Sel\") {\n size(300.0, 40.0)\n disabled(1)\n}\n"), nullptr);
  UIOptionTextSelect* selector = Filled({1});
  ASSERT_NE(selector, nullptr);
  selector->SetEnable(true);
  EXPECT_TRUE(selector->IsDisabled());
  selector->AddOption(L"more", nullptr);
  selector->SetEnable(true);
  EXPECT_TRUE(selector->IsEnabled());
  EXPECT_EQ(selector->GetElementType(), 2);
}

TEST_F(UIOptionTextSelectGameTest, LooksAreChosenByTheArrowsAndTheEndFramesByTheirPlainName) {
  const std::string frames =
      " frame(\"InitFocusND\", 0.0)\n frame(\"EndInitFocusND\", 10.0)\n stopframe(\"FocusND\", 11.0)\n"
      " stopframe(\"FocusNN\", 20.0)\n stopframe(\"FocusDN\", 30.0)\n";
  ASSERT_NE(Boot(Selector(frames)), nullptr);
  UIOptionTextSelect* selector = Filled();
  ASSERT_NE(selector, nullptr);
  selector->SetFocus(true);
  EXPECT_EQ(selector->GetCurrentState(), InitFocus);
  ui->Tick(12);
  EXPECT_EQ(selector->GetCurrentState(), Focus);
  EXPECT_DOUBLE_EQ(selector->GetAnimationTime(), 11.0);
  // Each step that changes an arrow replays the look drawn for it.
  selector->SelectOption(1);
  EXPECT_DOUBLE_EQ(selector->GetAnimationTime(), 20.0);
  selector->SelectOption(2);
  EXPECT_DOUBLE_EQ(selector->GetAnimationTime(), 30.0);
}

TEST_F(UIOptionTextSelectGameTest, TheOptionGroupTakesTheFrameWidth) {
  ASSERT_NE(Boot(Selector()), nullptr);
  UIOptionTextSelect* selector = Filled();
  ASSERT_NE(selector, nullptr);
  IUIElement* group = ui->Find("Fade/Sel/Grp_");
  ASSERT_NE(group, nullptr);
  // Built before the selector's own start, the group got the default width.
  EXPECT_FLOAT_EQ(group->GetWidth(), 100.0f);
  EXPECT_FLOAT_EQ(selector->GetFrameWidth(), 0.48f * 300.0f);
  selector->SetFrameWidth(120.0f);
  EXPECT_FLOAT_EQ(group->GetWidth(), 120.0f);
  selector->FindTextPresenter(1)->SetTextExplicit(L"stale");
  const auto posted = [this] {
    size_t count = 0;
    for (const std::string& line : ui->Trace()) count += line == "FrameEnd UIOptionTextSelect.SetTextSelected";
    return count;
  };
  const size_t before = posted();
  EXPECT_EQ(Shown(selector), L"stale") << "the text is refreshed at the frame's end, not at once";
  ui->Tick();
  EXPECT_EQ(Shown(selector), L"0");
  EXPECT_EQ(posted(), before + 1);
}

}  // namespace
}  // namespace widget_test
