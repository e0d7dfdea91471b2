// What the engine's elements tell of their animations and their children: the
// running animation's progress and its resumption from a progress, the hooks
// a holder hears when its children come, go, show and hide, and films shown
// on images.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_movie_window.h"

namespace ui_animations_test {
namespace {

// A holder that writes down every child hook it hears.
class HookGroup : public IUIGroup {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  void OnChildShow(IUIElement* child) override { heard.push_back("show " + std::string(child->GetName())); }
  void OnChildHide(IUIElement* child) override { heard.push_back("hide " + std::string(child->GetName())); }
  void OnAttachChild(IUIElement* child) override { heard.push_back("attach " + std::string(child->GetName())); }
  void OnDetachChild(IUIElement* child) override { heard.push_back("detach " + std::string(child->GetName())); }
  std::vector<std::string> heard;
};

CRTTIObject* CreateHookGroup() { return new HookGroup; }
[[maybe_unused]] const CRTTI* const kHookGroupAtLoad = HookGroup::GetNativeClass();

CRTTI* HookGroup::GetNativeClass() {
  static CRTTI record("UITestHookGroup", 0x1F141, nullptr, IUIGroup::GetNativeClass(), nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(HookGroup)), &CreateHookGroup);
  return &record;
}

class UIAnimationsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
  template <typename T>
  static T* Make(CRTTI* record, const char* name) {
    return dynamic_cast<T*>(engine::ObjectManager().CreateObject(record, name));
  }
  static void Units(int frames) { engine::FrameLoop().RunFrames(frames, nullptr); }  // one unit a frame at 1/60 s
  static int Id(const char* name) { return engine::ui::RegisterNFName(name); }
};

TEST_F(UIAnimationsTest, AnAnimationRunsToItsNextStopFrameAndResumesFromAProgress) {
  auto* image = Make<IUIImage>(IUIImage::GetNativeClass(), "Window");
  ASSERT_NE(image, nullptr);
  image->AddNamedFrame(Id("Show"), 0.0, false);
  image->AddNamedFrame(Id("Marker"), 4.0, false);
  image->AddNamedFrame(Id("EndShow"), 10.0, true);
  image->AddNamedFrame(Id("Hide"), 20.0, false);
  image->AddNamedFrame(Id("EndHide"), 40.0, true);
  EXPECT_DOUBLE_EQ(image->GetCurrentanimationProgress(), 1.0);

  // A frame that does not stop the timeline does not end the animation.
  image->JumpToNamedFrame(Id("Show"), 0.0);
  Units(5);
  EXPECT_TRUE(image->IsAnimationPlaying());
  EXPECT_NEAR(image->GetCurrentanimationProgress(), 0.5, 1e-9);
  Units(10);
  EXPECT_FALSE(image->IsAnimationPlaying());
  EXPECT_DOUBLE_EQ(image->GetCurrentanimationProgress(), 1.0);

  struct Case {
    const char* name;
    double progress;
    double time;
  };
  for (const Case& c : {Case{"Hide", 0.25, 25.0}, Case{"Show", 0.0, 0.0}, Case{"Hide", 2.0, 40.0},
                        Case{"Marker", 0.5, 7.0}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(image->ResumeAnimation(c.name, c.progress));
    EXPECT_DOUBLE_EQ(image->GetAnimationTime(), c.time);
    EXPECT_TRUE(image->IsAnimationPlaying());
  }
  Units(1);
  EXPECT_NEAR(image->GetCurrentanimationProgress(), 4.0 / 6.0, 1e-9);

  // A frame the element lacks changes nothing.
  image->StopAnimation();
  EXPECT_FALSE(image->ResumeAnimation("NoSuchFrame", 0.5));
  EXPECT_FALSE(image->ResumeAnimation(nullptr, 0.5));
  EXPECT_DOUBLE_EQ(image->GetAnimationTime(), 8.0);
  EXPECT_FALSE(image->IsAnimationPlaying());
}

// The state a save keeps of a timeline: put on an element of the same
// layout, it plays on as the one it was taken from, its named frames passed
// on the same frames and its animation's progress the same; a state that is
// not finite changes nothing.
TEST_F(UIAnimationsTest, ATimelinesStatePutOnAnotherElementPlaysOnAsTheOneItWasTakenFrom) {
  auto* taken = Make<IUIImage>(IUIImage::GetNativeClass(), "Taken");
  auto* put = Make<IUIImage>(IUIImage::GetNativeClass(), "Put");
  ASSERT_NE(taken, nullptr);
  ASSERT_NE(put, nullptr);
  for (IUIImage* image : {taken, put}) {
    image->AddNamedFrame(Id("Show"), 0.0, false);
    image->AddNamedFrame(Id("Shown"), 6.0, false);
    image->AddNamedFrame(Id("EndShow"), 12.0, true);
    image->AddNamedFrame(Id("Hide"), 20.0, false);
  }
  taken->SetAnimationSpeed(0.5);
  taken->JumpToNamedFrame(Id("Show"), 0.0);
  Units(4);
  ASSERT_TRUE(taken->IsAnimationPlaying());
  ASSERT_TRUE(put->SetTimelineState(taken->GetTimelineState()));
  for (int frame = 0; frame < 24; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(put->GetAnimationTime(), taken->GetAnimationTime());
    EXPECT_EQ(put->IsAnimationPlaying(), taken->IsAnimationPlaying());
    EXPECT_EQ(put->GetCurrentanimationProgress(), taken->GetCurrentanimationProgress());
    Units(1);
  }
  EXPECT_FALSE(taken->IsAnimationPlaying()) << "both came to rest at the stop frame";
  EXPECT_DOUBLE_EQ(put->GetAnimationTime(), 12.0);

  IUIElementTimeLine::STimelineState broken = taken->GetTimelineState();
  for (double* value : {&broken.time, &broken.animStart, &broken.animEnd, &broken.speed}) {
    const double kept = *value;
    *value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(put->SetTimelineState(broken));
    *value = kept;
  }
  EXPECT_DOUBLE_EQ(put->GetAnimationTime(), 12.0);
  EXPECT_DOUBLE_EQ(put->GetAnimationSpeed(), 0.5);
}

TEST_F(UIAnimationsTest, AHolderHearsItsChildrenComeGoShowAndHide) {
  auto* group = Make<HookGroup>(HookGroup::GetNativeClass(), "Holder");
  auto* first = Make<IUIImage>(IUIImage::GetNativeClass(), "First");
  auto* second = Make<IUIText>(IUIText::GetNativeClass(), "Second");
  ASSERT_NE(group, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(first->AttachToElement(group));
  ASSERT_TRUE(second->AttachToElement(group));
  first->Hide();
  first->Hide();  // no change, nothing heard
  first->Show();
  second->SetVisible(false);
  second->DetachFromParent();
  second->Show();  // no parent any more
  first->AttachToElement(second);
  const std::vector<std::string> expected = {"attach First", "attach Second", "hide First", "show First",
                                             "hide Second", "detach Second", "detach First"};
  EXPECT_EQ(group->heard, expected);
  group->heard.clear();
  // Deleting a child takes it from its holder.
  auto* third = Make<IUIImage>(IUIImage::GetNativeClass(), "Third");
  third->AttachToElement(group);
  third->DeleteThisRecursive();
  EXPECT_EQ(group->heard, (std::vector<std::string>{"attach Third", "detach Third"}));
  EXPECT_TRUE(group->GetChildren().empty());
}

TEST_F(UIAnimationsTest, AFilmPlaysOnAMovieWindowAndOnNoPlainImage) {
  auto* window = Make<IUIMovieWindow>(IUIMovieWindow::GetNativeClass(), "Film");
  auto* image = Make<IUIImage>(IUIImage::GetNativeClass(), "Picture");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(image, nullptr);
  const char* film = ZX_TEST_DATA_DIR "/ui/fader.xui";
  EXPECT_FALSE(image->PlayAVI(film, 0, true, false, true));
  EXPECT_FALSE(image->IsAviFrame());

  IUIImage* asImage = window;
  int ended = 0;
  EXPECT_FALSE(asImage->PlayAVI(ZX_TEST_DATA_DIR "/ui/no_such_film.bik", 0, false, false, false));
  EXPECT_FALSE(asImage->IsAviFrame());
  ASSERT_TRUE(asImage->PlayAVI(film, 0, false, false, true, [&ended] { ++ended; }));
  EXPECT_TRUE(asImage->IsAviFrame());
  // The decoder's first frame is a moment away; a plain image never has one.
  EXPECT_FALSE(asImage->IsAviReady());
  EXPECT_FALSE(image->IsAviReady());
  EXPECT_TRUE(window->GetLastFlag());
  EXPECT_FALSE(window->Player().IsLooping());
  window->Player().SetLength(0.5);
  Units(8);
  EXPECT_TRUE(asImage->IsAviReady());
  Units(32);
  window->UpdateMovie();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(asImage->IsAviFrame());
  EXPECT_FALSE(asImage->IsAviReady());

  ASSERT_TRUE(asImage->PlayAVI(film, 0, true, false, false, [&ended] { ++ended; }));
  asImage->StopAVI();
  EXPECT_FALSE(asImage->IsAviFrame());
  window->UpdateMovie();
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace ui_animations_test
