// The common overlay on the booted game: rewards the progression queued pop
// up over the front-end menus one pop-up at a time, lowest kind first, never
// over the credits, the race intro or a system overlay, and the reward film
// fades out once the last pop-up has gone.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/AwardPopupDialog.h"
#include "race/Menus/FrontEnd/KelvoCommonMenu.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"

namespace kelvo_common_menu_test {
namespace {

using namespace front_end_test;

// Fixture for the reward pop-ups over the booted front end. A test boots to the main menu, puts
// records into the shared PendingAwards queue, then steps frames and reads the result from three
// places: the visible dialog, the overlay's own fields and the records still queued. Since taking
// records happens when a pop-up opens, the queue counts show which pop-up took what.
class KelvoCommonMenuGameTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    // The queue is static and outlives a test, so it is emptied on both sides; a leftover record
    // would open a pop-up in the next test or change its counts.
    PendingAwards::ResetForTests();
  }
  void TearDown() override {
    PendingAwards::ResetForTests();
    FrontEndFixture::TearDown();
  }
  // Null when there is no overlay or it is of another class, so each test asserts the result
  // before using it.
  static KelvoCommonMenu* Common() { return dynamic_cast<KelvoCommonMenu*>(MenuCommon::Find()); }
  // Null means no reward pop-up, not no dialog: a dialog of another class or another type code is
  // passed over.
  static AwardPopupDialog* OpenPopup() {
    auto* popup = dynamic_cast<AwardPopupDialog*>(VisibleDialog());
    return popup && popup->m_nType == MenuCommon::kCodeRewardNotice ? popup : nullptr;
  }
  bool StepUntilPopup() { return StepUntil([] { return OpenPopup() != nullptr; }); }
  // Names are unique within one call, so Queue(5, 3) adds award5_0 to award5_2; a second call for
  // the same kind would repeat them.
  static void Queue(int kind, int count) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "award" + std::to_string(kind) + "_" + std::to_string(i);
      PendingAwards::AddAward(kind, qrv::wstring(L"Award"), "icon_" + name, name);
    }
  }
  // Continue on the open pop-up until it has gone.
  bool AnswerPopup() {
    // One Continue may only bring up the next pop-up, so the 30 frames let it open before the loop
    // looks again. Twelve presses bound a chain that never ends.
    for (int presses = 0; presses < 12 && OpenPopup(); ++presses) {
      PressKey(kEnter);
      Frames(30);
    }
    return StepUntil([] { return OpenPopup() == nullptr; });
  }
};

TEST_F(KelvoCommonMenuGameTest, ALevelUpWithAGarageUnlockPopsUpOnTheHubLevelFirstAndTheFilmFadesAfterTheLastContinue) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoCommonMenu* common = Common();
  ASSERT_NE(common, nullptr) << "the data's common overlay is the race game's";
  ASSERT_NE(common->m_pRewardBackgroundMovie, nullptr);
  // While a system overlay stands over the game nothing pops up.
  engine::Platform().SetSystemOverlayOpen(true);
  ExperienceManager* experience = GetExperienceManager();
  ASSERT_NE(experience, nullptr);
  // Both levels are granted while the overlay is open, so their records gather in the queue and
  // one pop-up can take them together.
  experience->GrantNextLevel();
  experience->GrantNextLevel();
  ASSERT_FALSE(PendingAwards::Find(6).empty()) << "the level-ups are queued";
  ASSERT_TRUE(KelvoCommonMenu::AreAwardsPending()) << "the levels opened garage goods";
  Frames(30);
  EXPECT_EQ(OpenPopup(), nullptr);
  EXPECT_FALSE(common->m_bAwardPopupOpen);

  PressKey(kEnter);
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  ASSERT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); }));
  engine::Platform().SetSystemOverlayOpen(false);
  ASSERT_TRUE(StepUntilPopup());
  AwardPopupDialog* popup = OpenPopup();
  // Owner and pop-up point at each other while it is open; closing has to clear the overlay's
  // side.
  EXPECT_EQ(popup->m_pOwner, common);
  EXPECT_EQ(common->m_pAwardPopup, popup);
  EXPECT_EQ(popup->m_nKind, 6) << "the level comes first";
  EXPECT_FALSE(common->m_bLevelAwardShown) << "no kind-0 records were queued";
  EXPECT_TRUE(PendingAwards::Find(6).empty()) << "one pop-up takes up to ten levels";
  EXPECT_TRUE(common->m_pRewardBackgroundMovie->IsVisible());
  EXPECT_FLOAT_EQ(common->m_pRewardBackgroundMovie->GetOpacity(), 1.0f);
  // The pop-up fetches the unlocks of the same levels by itself.
  ASSERT_TRUE(StepUntil([popup] { return popup->m_nKind != 6; }));
  EXPECT_TRUE(popup->m_nKind >= 7 && popup->m_nKind <= 12) << popup->m_nKind;

  ASSERT_TRUE(AnswerPopup());
  EXPECT_FALSE(common->m_bAwardPopupOpen);
  EXPECT_EQ(common->m_pAwardPopup, nullptr);
  EXPECT_FALSE(KelvoCommonMenu::AreAwardsPending());
  IUIImage* film = common->m_pRewardBackgroundMovie;
  // A quarter of a second of frames at 4 a second, then hidden.
  const float step = common->GetTimeDelta();
  ASSERT_GT(step, 0.0f);
  // Upper bound for the fade: with a step of 0.02 s, 0.25 / 0.02 is 12.5, cut to 12, plus one
  // gives 13 frames. The assert above keeps the division from a zero step.
  const int fadeFrames = static_cast<int>(0.25f / step) + 1;
  int frames = 0;
  // Starts above full opacity so that the first comparison holds even for a film still at 1.0.
  float last = 2.0f;
  // Four times the bound, 52 frames in that example, ends the loop if the film never hides.
  // AnswerPopup has already run frames, so part of the fade may be over and the count is checked
  // only from above.
  while (frames < 4 * fadeFrames && film->IsVisible()) {
    EXPECT_LT(film->GetOpacity(), last) << "falls every frame";
    last = film->GetOpacity();
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(film->IsVisible());
  EXPECT_FLOAT_EQ(film->GetOpacity(), 0.0f);
  EXPECT_LE(frames, fadeFrames);
  Frames(30);
  EXPECT_EQ(OpenPopup(), nullptr) << "nothing is left to show";
}

TEST_F(KelvoCommonMenuGameTest, LevelRecordsWaitForACountedKindThenEachPopUpTakesItsKindsShareLowestFirst) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoCommonMenu* common = Common();
  ASSERT_NE(common, nullptr);
  Queue(0, 2);
  Frames(60);
  EXPECT_EQ(OpenPopup(), nullptr) << "level records alone open nothing";
  EXPECT_EQ(PendingAwards::Find(0).size(), 2u);

  // Kind 5 is queued before kind 1, so the order seen below must come from the kind and not from
  // arrival.
  Queue(5, 3);
  Queue(1, 2);
  ASSERT_TRUE(StepUntilPopup());
  EXPECT_EQ(OpenPopup()->m_nKind, 0) << "the level records come first";
  EXPECT_TRUE(common->m_bLevelAwardShown);
  EXPECT_EQ(PendingAwards::Find(0).size(), 1u) << "one level record a pop-up";
  EXPECT_EQ(PendingAwards::Find(1).size(), 2u) << "the other kinds stay queued";
  EXPECT_EQ(PendingAwards::Find(5).size(), 3u);
  Frames(30);
  EXPECT_EQ(VisibleDialog(), OpenPopup()) << "one pop-up at a time";

  // Each answer opens the next: the lowest kind with records, its share.
  struct SNext {
    int kind;
    // Records left in the queue once the pop-up of this row has opened and taken its share.
    size_t left0, left1, left5;
  };
  // The first pop-up left 1, 2 and 3 records. The second takes the last level record, the third
  // both of kind 1, the fourth two of kind 5 and the fifth the remaining one.
  const SNext next[] = {{0, 0, 2, 3}, {1, 0, 0, 3}, {5, 0, 0, 1}, {5, 0, 0, 0}};
  for (const SNext& expected : next) {
    // One Continue answers this pop-up; the next opens at once.
    PressKey(kEnter);
    Frames(30);
    ASSERT_NE(OpenPopup(), nullptr) << expected.kind;
    EXPECT_EQ(OpenPopup()->m_nKind, expected.kind);
    // The flag follows the pop-up now open: it drops again as soon as a counted kind replaces the
    // level records.
    EXPECT_EQ(common->m_bLevelAwardShown, expected.kind == 0) << expected.kind;
    EXPECT_EQ(PendingAwards::Find(0).size(), expected.left0) << expected.kind;
    EXPECT_EQ(PendingAwards::Find(1).size(), expected.left1) << expected.kind;
    EXPECT_EQ(PendingAwards::Find(5).size(), expected.left5) << expected.kind;
  }
  // Answers the fifth pop-up, which the last row left open.
  PressKey(kEnter);
  Frames(60);
  EXPECT_EQ(OpenPopup(), nullptr) << "the queue is empty";
}

TEST_F(KelvoCommonMenuGameTest, NothingPopsUpOverTheCreditsAndClosingThePopUpEndsItAsIfAnswered) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoCommonMenu* common = Common();
  ASSERT_NE(common, nullptr);
  ASSERT_GE(g_MainMenuScreenIds.credits, 0);
  Menu()->ShowMenuScreen(g_MainMenuScreenIds.credits, nullptr, false, -1);
  // Waits only for the credits to become the current screen, not for them to come to rest.
  ASSERT_TRUE(StepUntil([] { return Menu()->GetCurrentScreenId() == g_MainMenuScreenIds.credits; }));
  Queue(4, 1);
  Frames(60);
  EXPECT_EQ(OpenPopup(), nullptr) << "the credits run uninterrupted";
  // The record is held back, not dropped, which is why it can still pop up on the main menu below.
  EXPECT_EQ(PendingAwards::Find(4).size(), 1u);

  Menu()->ShowMenuScreen(g_MainMenuScreenIds._UI_MAIN, nullptr, false, -1);
  ASSERT_TRUE(StepUntilPopup()) << "the next screen shows it";
  AwardPopupDialog* popup = OpenPopup();
  EXPECT_EQ(popup->m_nKind, 4);
  // Closes from the overlay's side without a key press; the overlay must end in the same state as
  // after a Continue.
  common->CloseAwardPopup();
  EXPECT_FALSE(common->m_bAwardPopupOpen);
  EXPECT_EQ(common->m_pAwardPopup, nullptr);
  // The pointer is still readable after the close because the dialog object is kept for reuse;
  // only its owner is cleared.
  EXPECT_EQ(popup->m_pOwner, nullptr) << "back in the module's pool";
  Frames(30);
  EXPECT_EQ(OpenPopup(), nullptr);
  EXPECT_FALSE(common->m_pRewardBackgroundMovie->IsVisible());
  common->CloseAwardPopup();  // with none open: nothing to do
  EXPECT_FALSE(common->m_bAwardPopupOpen);
}

}  // namespace
}  // namespace kelvo_common_menu_test
