// What a text keeps for the renderer beyond its characters: the outline's
// size and colour, the gap between its lines and whether it grows with the
// display. List rows are clones of a template, so a copy keeps all of it.
#include <gtest/gtest.h>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/ui/ui_classes.h"

namespace ui_text_look_test {
namespace {

class UITextLookTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
};

TEST_F(UITextLookTest, OutlineSpacingAndResolutionScalingSurviveAClone) {
  auto* row = dynamic_cast<IUIGroup*>(engine::ObjectManager().CreateObject(IUIGroup::GetNativeClass(), "Row"));
  auto* label = dynamic_cast<IUIText*>(engine::ObjectManager().CreateObject(IUIText::GetNativeClass(), "Label"));
  ASSERT_TRUE(row && label);
  label->AttachToElement(row);
  // A new text grows with the display and has no spacing of its own.
  EXPECT_TRUE(label->IsScaleToResolution());
  EXPECT_FLOAT_EQ(label->GetLineSpacingAdjust(), 0.0f);
  label->SetOutline(true);
  label->SetOutlineSize(1.5f);
  label->SetOutlineColor(vec4(0.1f, 0.2f, 0.3f, 1.0f));
  label->SetLineSpacingAdjust(-3.0f);
  label->SetScaleToResolution(false);
  IUIElement* copy = row->Clone(nullptr);
  ASSERT_NE(copy, nullptr);
  auto* copied = dynamic_cast<IUIText*>(copy->FindElement("Label"));
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copied, label);
  EXPECT_TRUE(copied->HasOutline());
  EXPECT_FLOAT_EQ(copied->GetOutlineSize(), 1.5f);
  EXPECT_FLOAT_EQ(copied->GetOutlineColor().y, 0.2f);
  EXPECT_FLOAT_EQ(copied->GetOutlineColor().z, 0.3f);
  EXPECT_FLOAT_EQ(copied->GetLineSpacingAdjust(), -3.0f);
  EXPECT_FALSE(copied->IsScaleToResolution());
}

}  // namespace
}  // namespace ui_text_look_test
