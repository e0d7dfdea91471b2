// An element tree's own answers: ids, vectors of place and size, the sizing
// a widget overrides, and the named-frame jumps a parent passes down, which
// a child may refuse for itself and what lies below it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/ui/ui_classes.h"

namespace ui_tree_test {
namespace {

// Remembers every size it was given, by whichever form.
class SizedGroup : public IUIGroup {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  using IUIGroup::SetSize;
  // Records the size, then hands it to the base so that the element really takes it. Leaving out
  // the base call would fill the log while GetSize kept the old value.
  void SetSize(const vec3& size) override {
    sizes.push_back(size);
    IUIGroup::SetSize(size);
  }
  std::vector<vec3> sizes;
};
CRTTIObject* CreateSizedGroup() { return new SizedGroup; }
CRTTI* SizedGroup::GetNativeClass() {
  // The function-local static is built on the first call and shared by later ones, so every caller
  // gets the same record address. It carries the base's record, the object's size and the function
  // that makes one.
  static CRTTI record("UITestSizedGroup", 0x1F171, nullptr, IUIGroup::GetNativeClass(), nullptr, nullptr, false, false,
                      static_cast<int>(sizeof(SizedGroup)), &CreateSizedGroup);
  return &record;
}
// Runs GetNativeClass while the program's statics are set up, so the record exists before a test
// asks for it. The constant itself is not read, hence the attribute.
[[maybe_unused]] const CRTTI* const kSizedGroupAtLoad = SizedGroup::GetNativeClass();

class UIElementTreeTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps objects and named frames registered by one test out of the next.
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
  template <typename T>
  T* Make(CRTTI* record, const char* name, IUIElement* parent) {
    // An object of another type casts to null, which is returned unattached. Callers therefore
    // assert on the pointers before using them.
    auto* element = dynamic_cast<T*>(engine::ObjectManager().CreateObject(record, name));
    if (element && parent) element->AttachToElement(parent);
    return element;
  }
};

TEST_F(UIElementTreeTest, IdsPlacesAndSizesAnswerAsVectorsAndTheOverrideHearsBothForms) {
  auto* screen = Make<IUIScreen>(IUIScreen::GetNativeClass(), "Menu", nullptr);
  auto* control = Make<IUIElementControl>(IUIElementControl::GetNativeClass(), "List", screen);
  auto* group = Make<SizedGroup>(SizedGroup::GetNativeClass(), "Rows", control);
  ASSERT_TRUE(screen && control && group);
  control->SetRelativePos(vec3(10.0f, 20.0f, 0.0f));
  group->SetRelativePos(5.0f, 6.0f);
  group->SetSize(100.0f, 40.0f);
  group->SetSize(vec3(80.0f, 30.0f, 2.0f));
  // The two-number form keeps the depth the element had.
  group->SetSize(70.0f, 20.0f);
  // Three calls give three entries, so the two-number form also ends in the vec3 override. The
  // last entry is (70, 20, 2), its depth left by the vec3 call before it.
  ASSERT_EQ(group->sizes.size(), 3u);
  EXPECT_FLOAT_EQ(group->sizes[2].z, 2.0f);
  EXPECT_FLOAT_EQ(group->GetSize().x, 70.0f);
  EXPECT_FLOAT_EQ(group->GetRelativePos().y, 6.0f);
  // Positions add up along the parents: 10 + 5 = 15 across and 20 + 6 = 26 down. The relative
  // position still reads as it was set.
  EXPECT_FLOAT_EQ(group->GetPos().x, 15.0f);
  EXPECT_FLOAT_EQ(group->GetPos().y, 26.0f);
  group->SetId("Rows_0");
  EXPECT_STREQ(group->GetId(), "Rows_0");
  // The path runs from the root down and uses the id just set, not the name the group was created
  // with.
  EXPECT_EQ(group->GetDebugId(), "Menu/List/Rows_0");
  EXPECT_EQ(group->GetControlParent(), control);
  std::vector<IUIElement*> children;
  control->FillChildList(children);
  EXPECT_EQ(children, std::vector<IUIElement*>{group});
}

TEST_F(UIElementTreeTest, AParentsJumpPassesByAChildThatRefusesItAndEverythingBelowThatChild) {
  auto* root = Make<IUIGroup>(IUIGroup::GetNativeClass(), "Root", nullptr);
  auto* follower = Make<IUIGroup>(IUIGroup::GetNativeClass(), "Follower", root);
  auto* refuser = Make<IUIGroup>(IUIGroup::GetNativeClass(), "Refuser", root);
  auto* below = Make<IUIGroup>(IUIGroup::GetNativeClass(), "Below", refuser);
  ASSERT_TRUE(root && follower && refuser && below);
  const int frame = engine::ui::RegisterNFName("TreeTestShow");
  for (IUIElement* element : {static_cast<IUIElement*>(root), static_cast<IUIElement*>(follower),
                              static_cast<IUIElement*>(refuser), static_cast<IUIElement*>(below)}) {
    // All four get the same frame at time 30, so an element's time of 30 or 0 tells whether a jump
    // reached it.
    element->AddNamedFrame(frame, 30.0, true);
  }
  // The second argument keeps the refusal to this element. "Below" has no refusal of its own and
  // stays at 0 only because the jump is not passed on through its parent.
  refuser->SetAllowJumpsFromParents(false, false);
  root->JumpToNamedFrameInHierarchy(frame, 0.0);
  EXPECT_DOUBLE_EQ(root->GetAnimationTime(), 30.0);
  EXPECT_DOUBLE_EQ(follower->GetAnimationTime(), 30.0);
  EXPECT_DOUBLE_EQ(refuser->GetAnimationTime(), 0.0);
  EXPECT_DOUBLE_EQ(below->GetAnimationTime(), 0.0);
  // Its own jumps through the hierarchy still reach what lies below it.
  refuser->JumpToNamedFrameInHierarchy(frame, 0.0);
  EXPECT_DOUBLE_EQ(below->GetAnimationTime(), 30.0);
  // The whole subtree alike, and a copy keeps the refusal.
  root->SetAllowJumpsFromParents(false, true);
  EXPECT_FALSE(below->AllowsJumpsFromParents());
  // The refuser was told to refuse twice, alone and with the whole tree, and the copy starts with
  // that setting although it has no parent.
  IUIElement* copy = refuser->Clone(nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->AllowsJumpsFromParents());
}

TEST_F(UIElementTreeTest, AnImageTakesATextureByItsBaseNameOrNoneAtAll) {
  auto* image = Make<IUIImage>(IUIImage::GetNativeClass(), "Slot", nullptr);
  ASSERT_NE(image, nullptr);
  // Only a dot after the last slash or backslash starts an extension, and only the last such dot
  // counts: "menu.race.dds" loses ".dds", while the dot in "Menu.v2" belongs to a folder and
  // stays.
  const std::pair<const char*, const char*> cases[] = {
      {"menu_race_oval.tga", "menu_race_oval"},
      {"menu.race.dds", "menu.race"},
      {"Data/Menu.v2/picture", "Data/Menu.v2/picture"},
      {"Data\\Menu.v2\\picture.png", "Data\\Menu.v2\\picture"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& [given, shown] : cases) {
    // A known texture goes in first, so a call that did nothing would show "before" and fail, the
    // empty name included.
    image->SetTexture("before");
    image->SetTextureTrimExtension(given);
    EXPECT_STREQ(image->GetTexture(), shown) << given;
  }
  // Null is taken like an empty name, and the getter still answers an empty string, not null.
  image->SetTextureTrimExtension(nullptr);
  EXPECT_STREQ(image->GetTexture(), "");
  image->SetTexture("menu_race_oval");
  image->SetNoTexture();
  EXPECT_STREQ(image->GetTexture(), "");
}

}  // namespace
}  // namespace ui_tree_test
