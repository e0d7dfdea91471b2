// The state-driven control on the booted game: layouts of the fade screen
// name the control, the layout's frames animate as many states as they like,
// and the game's frames carry the timelines to their end frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/UIData.h"

namespace widget_test {
namespace {

using namespace EUIElementState;

class UIElementStateControlGameTest : public WidgetGameFixture {
 protected:
  UIElementStateControl* Control(const char* name) const { return Widget<UIElementStateControl>(name); }
  // The states the control passes through over `frames` frames, each one once.
  std::vector<int> StatesOver(UIElementStateControl* control, int frames) {
    std::vector<int> seen{control->GetCurrentState()};
    for (int i = 0; i < frames; ++i) {
      ui->Tick();
      if (control->GetCurrentState() != seen.back()) seen.push_back(control->GetCurrentState());
    }
    return seen;
  }
};

std::string Element(const char* name, const std::string& body) {
  return std::string("element(\"UIElementStateControl\", \"") + name + "\") {\n size(100.0, 20.0)\n" + body + "}\n";
}

TEST_F(UIElementStateControlGameTest, WithoutFramesEveryStateCompletesAtOnce) {
  ASSERT_NE(Boot(Element("Plain", "") + Element("Off", " disabled(1)\n")), nullptr);
  UIElementStateControl* plain = Control("Plain");
  UIElementStateControl* off = Control("Off");
  ASSERT_TRUE(plain && off);
  // A disabled control without a disabled look shows Normal.
  EXPECT_EQ(plain->GetCurrentState(), Normal);
  EXPECT_EQ(off->GetCurrentState(), Normal);

  struct Step {
    const char* what;
    void (*act)(UIElementStateControl*);
    int state;
  };
  const Step steps[] = {
      {"focus", [](UIElementStateControl* c) { c->SetFocus(true); }, Focus},
      {"disable while focused", [](UIElementStateControl* c) { c->SetEnable(false); }, FocusDisable},
      {"enable again", [](UIElementStateControl* c) { c->SetEnable(true); }, Focus},
      {"unfocus", [](UIElementStateControl* c) { c->SetFocus(false); }, Normal},
      {"disable resting", [](UIElementStateControl* c) { c->SetEnable(false); }, Normal},
  };
  for (const Step& step : steps) {
    step.act(plain);
    EXPECT_EQ(plain->GetCurrentState(), step.state) << step.what;
    EXPECT_EQ(plain->GetNextState(), step.state) << step.what;
  }
}

TEST_F(UIElementStateControlGameTest, DisablingARestingControlPlaysItsWayIntoTheDisabledLook) {
  const std::string frames =
      " frame(\"KillNormal\", 0.0)\n frame(\"EndKillNormal\", 10.0)\n"
      " frame(\"InitNormalDisable\", 20.0)\n frame(\"EndInitNormalDisable\", 30.0)\n"
      " stopframe(\"NormalDisable\", 40.0)\n"
      " frame(\"InitFocusDisable\", 50.0)\n frame(\"EndInitFocusDisable\", 60.0)\n"
      " stopframe(\"FocusDisable\", 70.0)\n"
      " frame(\"KillFocusDisable\", 80.0)\n frame(\"EndKillFocusDisable\", 90.0)\n";
  ASSERT_NE(Boot(Element("Anim", frames)), nullptr);
  UIElementStateControl* control = Control("Anim");
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->GetCurrentState(), Normal);

  control->SetEnable(false);
  EXPECT_EQ(StatesOver(control, 60), (std::vector<int>{KillNormal, InitNormalDisable, NormalDisable}));
  // The resting look ignores the frames its timeline still passes.
  EXPECT_EQ(control->GetCurrentState(), NormalDisable);

  control->SetFocus(true);
  EXPECT_EQ(StatesOver(control, 60), (std::vector<int>{InitFocusDisable, FocusDisable}));
  control->SetFocus(false);
  // Frame 23, the end of KillFocusDisable, rests the control disabled.
  EXPECT_EQ(StatesOver(control, 30), (std::vector<int>{KillFocusDisable, NormalDisable}));
}

TEST_F(UIElementStateControlGameTest, FocusDuringKillFocusStartsInitFocusAtOnce) {
  const std::string frames =
      " frame(\"InitFocus\", 0.0)\n frame(\"EndInitFocus\", 10.0)\n stopframe(\"Focus\", 11.0)\n"
      " frame(\"KillFocus\", 20.0)\n frame(\"EndKillFocus\", 60.0)\n";
  ASSERT_NE(Boot(Element("Anim", frames)), nullptr);
  UIElementStateControl* control = Control("Anim");
  ASSERT_NE(control, nullptr);
  control->SetFocus(true);
  EXPECT_EQ(StatesOver(control, 20), (std::vector<int>{InitFocus, Focus}));
  control->SetFocus(false);
  ui->Tick(5);
  ASSERT_EQ(control->GetCurrentState(), KillFocus);
  control->SetFocus(true);
  EXPECT_EQ(control->GetCurrentState(), InitFocus);
  EXPECT_DOUBLE_EQ(control->GetAnimationTime(), 0.0);
  EXPECT_EQ(StatesOver(control, 60), (std::vector<int>{InitFocus, Focus}));
}

TEST_F(UIElementStateControlGameTest, SelectedFramesPlayOnlyWhileSelected) {
  const std::string selectedOnly =
      " frame(\"SelectedInitFocus\", 100.0)\n frame(\"EndSelectedInitFocus\", 110.0)\n"
      " stopframe(\"SelectedFocus\", 111.0)\n";
  ASSERT_NE(Boot(Element("Chosen", selectedOnly) + Element("Other", selectedOnly)), nullptr);
  UIElementStateControl* chosen = Control("Chosen");
  UIElementStateControl* other = Control("Other");
  ASSERT_TRUE(chosen && other);
  // Selecting a resting control replays its state with the selected look:
  // Normal has none here, so nothing moves.
  chosen->Select();
  EXPECT_EQ(chosen->GetCurrentState(), Normal);

  other->SetFocus(true);
  EXPECT_EQ(other->GetCurrentState(), Focus);  // no plain frames: at once

  chosen->SetFocus(true);
  EXPECT_EQ(chosen->GetCurrentState(), InitFocus);
  EXPECT_DOUBLE_EQ(chosen->GetAnimationTime(), 100.0);
  EXPECT_EQ(StatesOver(chosen, 20), (std::vector<int>{InitFocus, Focus}));
}

TEST_F(UIElementStateControlGameTest, FocusSetSelectionSelectsAndRestartsWithTheSelectedLook) {
  const std::string frames =
      " prop(\"FocusSetSelection\", \"true\")\n"
      " frame(\"InitFocus\", 0.0)\n frame(\"EndInitFocus\", 10.0)\n"
      " frame(\"SelectedInitFocus\", 100.0)\n frame(\"EndSelectedInitFocus\", 110.0)\n"
      " stopframe(\"SelectedFocus\", 111.0)\n";
  ASSERT_NE(Boot(Element("Auto", frames) + Element("Manual", " prop(\"FocusSetSelection\", \"yes\")\n" + frames.substr(frames.find('\n') + 1))),
            nullptr);
  UIElementStateControl* autoSelect = Control("Auto");
  UIElementStateControl* manual = Control("Manual");
  ASSERT_TRUE(autoSelect && manual);
  EXPECT_TRUE(autoSelect->IsFocusSetSelection());
  EXPECT_FALSE(manual->IsFocusSetSelection());  // only "true" sets it

  autoSelect->SetFocus(true);
  EXPECT_TRUE(autoSelect->IsSelected());
  EXPECT_EQ(autoSelect->GetCurrentState(), InitFocus);
  EXPECT_DOUBLE_EQ(autoSelect->GetAnimationTime(), 100.0);
  EXPECT_EQ(StatesOver(autoSelect, 20), (std::vector<int>{InitFocus, Focus}));

  manual->SetFocus(true);
  EXPECT_FALSE(manual->IsSelected());
  EXPECT_DOUBLE_EQ(manual->GetAnimationTime(), 0.0);
}

TEST_F(UIElementStateControlGameTest, TheMouseGivesTheFocusUnlessTheLayoutSaysOtherwise) {
  ASSERT_NE(Boot("element(\"UIElementStateControl\", \"Hover\") {\n pos(0.0, 0.0)\n size(100.0, 20.0)\n}\n"
                 "element(\"UIElementStateControl\", \"Still\") {\n pos(0.0, 100.0)\n size(100.0, 20.0)\n"
                 " prop(\"MouseSetsFocus\", \"false\")\n}\n"),
            nullptr);
  ui->MouseMove(50.0f, 10.0f);
  EXPECT_EQ(ui->FocusPath(), "Fade/Hover");
  EXPECT_EQ(Control("Hover")->GetCurrentState(), Focus);
  ui->MouseMove(50.0f, 110.0f);
  EXPECT_EQ(ui->FocusPath(), "Fade/Hover");
  const std::vector<std::string> trace = ui->Trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "Focus Fade/Hover 7"), trace.end());
  // The dump names each control's state.
  const std::string dump = ui->Dump();
  const size_t hover = dump.find("\"Hover\"");
  ASSERT_NE(hover, std::string::npos) << dump;
  const std::string line = dump.substr(hover, dump.find('\n', hover) - hover);
  EXPECT_NE(line.find("focus=1"), std::string::npos) << line;
  EXPECT_NE(line.find("state=\"EUIElementState::Focus\""), std::string::npos) << line;
}

TEST_F(UIElementStateControlGameTest, FieldsRoundTripAndATemplateCopiesOnlyTheTwoFlags) {
  ASSERT_NE(Boot("template(\"Skin\") {\n prop(\"MouseSetsFocus\", \"false\")\n prop(\"FocusSetSelection\", \"true\")\n}\n" +
                 Element("Skinned", " skin(\"Skin\")\n")),
            nullptr);
  UIElementStateControl* skinned = Control("Skinned");
  ASSERT_NE(skinned, nullptr);
  EXPECT_FALSE(skinned->IsMouseSetsFocus());
  EXPECT_TRUE(skinned->IsFocusSetSelection());
  skinned->SetFocus(true);

  IUIBinaryStream saved;
  skinned->SaveObjectFields(saved);
  UIElementStateControl loaded;
  IUIBinaryStream reading(saved.GetBytes());
  EXPECT_EQ(reading.PeekName(), "m_bMouseSetsFocus");
  loaded.LoadObjectFields(reading);
  EXPECT_TRUE(reading.IsGood());
  EXPECT_EQ(reading.PeekName(), "");
  EXPECT_FALSE(loaded.IsMouseSetsFocus());
  EXPECT_TRUE(loaded.IsFocusSetSelection());
  EXPECT_EQ(loaded.GetCurrentState(), Focus);
  EXPECT_EQ(loaded.GetNextState(), Focus);
  IUIBinaryStream again;
  loaded.SaveObjectFields(again);
  EXPECT_EQ(again.GetBytes(), saved.GetBytes());
}

// Counts its deletions, to see who lets go of which holder.
struct CountedInt : UIDataInt {
  explicit CountedInt(int* deleted) : deleted_(deleted) {}
  ~CountedInt() override { ++*deleted_; }
  int* deleted_;
};
struct CountedVoid : UIDataVoid {
  explicit CountedVoid(int* deleted) : deleted_(deleted) {}
  ~CountedVoid() override { ++*deleted_; }
  int* deleted_;
};

TEST_F(UIElementStateControlGameTest, AControlDeletesOnlyTheHoldersThatBelongToIt) {
  ASSERT_NE(Boot(Element("Holder", "")), nullptr);
  UIElementStateControl* control = Control("Holder");
  ASSERT_NE(control, nullptr);
  int intsDeleted = 0;
  int voidsDeleted = 0;
  control->SetData(new CountedInt(&intsDeleted));
  control->SetData(new CountedInt(&intsDeleted));
  EXPECT_EQ(intsDeleted, 1);
  auto* borrowed = new CountedVoid(&voidsDeleted);
  control->SetData(borrowed);
  EXPECT_EQ(intsDeleted, 2);
  control->SetData(new UIDataInt(4));
  EXPECT_EQ(voidsDeleted, 0);  // not the control's to delete
  auto* value = dynamic_cast<UIDataInt*>(control->GetData());
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->m_Value, 4);
  delete borrowed;

  auto* lent = new CountedVoid(&voidsDeleted);
  lent->SetAutoDelete(true);
  control->SetData(lent);
  UIDataRTTIObject pointing(control);
  EXPECT_FALSE(pointing.IsAutoDelete());
  // Letting go of a holder that belongs to the control deletes it too.
  control->SetData(nullptr);
  EXPECT_EQ(voidsDeleted, 2);
}

TEST(UIDataTest, ValueHoldersAlwaysBelongToTheirHolderAndWrappersOnlyWhenAsked) {
  struct Case {
    IUIData* data;
    bool autoDelete;
  };
  UIDataVoid owning(UIDataVoid::AllocateBlock(64), true);
  const Case cases[] = {{new UIDataInt(3), true},
                        {new UIDataBool(true), true},
                        {new UIDataString("Oval"), true},
                        {new UIDataULongLong(1ull << 40), true},
                        {new UIDataWString(L"Oval"), true},
                        {new UIDataRTTIObject(nullptr), false},
                        {new UIDataVoid(nullptr, false), false}};
  for (const Case& item : cases) {
    EXPECT_EQ(item.data->IsAutoDelete(), item.autoDelete);
    item.data->SetAutoDelete(false);
    EXPECT_EQ(item.data->IsAutoDelete(), item.autoDelete) << "value holders ignore the mark";
    item.data->SetAutoDelete(true);
    EXPECT_TRUE(item.data->IsAutoDelete());
    ReleaseUIData(item.data);
  }
  EXPECT_EQ(std::string(UIDataWString::GetNativeClass()->GetClassNameA()), "UIDataWString");
  EXPECT_EQ(UIDataVoid::GetNativeClass()->GetClassId(), 0x20075);
}

}  // namespace
}  // namespace widget_test
