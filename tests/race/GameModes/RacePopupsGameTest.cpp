// Achievement and online-session pop-ups on the bundled Oval booted through
// the game: the HUD's panels, its manager and the achievements manager are
// found by class name; an achievement waits while any HUD pop-up is busy, an
// unknown one is dropped, and session messages show only while racing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/GameModes/RaceModeFaces.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "race/HUD/HUDManager.h"

namespace kelvo_test {
namespace {

// A panel without a clock of its own: it stays in the state the last call gave it. Tests therefore
// end a pop-up by clearing the flags by hand, and read the counters to learn what the mode asked
// for.
class TestPopupPanel : public GameObject, public IRacePopupPanel {
 public:
  // A panel that is leaving still counts as busy, so both flags must be off.
  bool IsPopupFree() const override { return !visible && !leaving; }
  bool IsPopupVisible() const override { return visible; }
  bool IsPopupLeaving() const override { return leaving; }
  void ShowPopup(const std::wstring& value, float seconds) override {
    text = value, time = seconds, visible = true, ++shows;
  }
  // Visible stays set while leaving, so after this call the panel is both until a test clears the
  // flags.
  void PlayPopupLeave() override { leaving = true, ++leaves; }
  std::wstring text;
  float time = -1.0f;
  bool visible = false;
  bool leaving = false;
  int shows = 0;
  int leaves = 0;
};

// Makes panel classes that differ only in name and id, so each can be registered under its own HUD
// class name. The parent record is GameObject's because TestPopupPanel has no record of its own.
#define ZX_POPUP_PANEL(Name, Id)                                                          \
  class Name : public TestPopupPanel {                                                    \
   public:                                                                                \
    static CRTTIGameScript<Name> s_RTTI;                                                  \
    CRTTI* GetRTTI() const override { return &s_RTTI; }                                   \
  };                                                                                      \
  CRTTIGameScript<Name> Name::s_RTTI(#Name, Id, &NoRTTIFields, &GameObject::s_RTTI);
ZX_POPUP_PANEL(TestAchievementPopup, 0x7E1201)
ZX_POPUP_PANEL(TestMusicPopup, 0x7E1202)
ZX_POPUP_PANEL(TestSessionPopup, 0x7E1203)
#undef ZX_POPUP_PANEL

class TestPopupHud : public HUDManagerKelvo, public IRaceHudPopups {
 public:
  static CRTTIGameScript<TestPopupHud> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool HasPopupLayout() const override { return layout; }
  // A test turns this off to get a HUD that exists but has no place for pop-ups.
  bool layout = true;
};
CRTTIGameScript<TestPopupHud> TestPopupHud::s_RTTI("TestPopupHud", 0x7E1204, &NoRTTIFields, &HUDManagerKelvo::s_RTTI);

// Achievement 7 is unlocked, 8 under way; no other exists.
class TestAchievementBook : public GameObject, public IRaceAchievementPopups {
 public:
  static CRTTIGameScript<TestAchievementBook> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool HasAchievement(int id) const override { return id == 7 || id == 8; }
  bool IsAchievementComplete(int id) const override { return id == 7; }
};
CRTTIGameScript<TestAchievementBook> TestAchievementBook::s_RTTI("TestAchievementBook", 0x7E1205, &NoRTTIFields,
                                                                 &GameObject::s_RTTI);

// Boots the Oval race with the pop-up panels, the HUD manager and the achievements manager
// replaced by doubles under the class names the game asks for.
class RacePopupsGameTest : public ai_test::OvalRaceFixture {
 protected:
  // The base comes first because the name table belongs to it. The entries must be there before a
  // test calls BootOval, since the game makes its achievements manager as it starts. Both HUD
  // manager names lead to one double, so either lookup gives the same class.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names["HUDKelvoAchievement"] = &TestAchievementPopup::s_RTTI;
    names.names["HUDKelvoMusic"] = &TestMusicPopup::s_RTTI;
    names.names["HUDKelvoMpFromSp"] = &TestSessionPopup::s_RTTI;
    names.names["HUDManagerKelvo"] = &TestPopupHud::s_RTTI;
    names.names["HUDManager"] = &TestPopupHud::s_RTTI;
    names.names["CAchievementsManager"] = &TestAchievementBook::s_RTTI;
  }
  // The one the level already has, else a new one.
  template <typename T>
  static T* Find(const char* className) {
    if (auto* found = dynamic_cast<T*>(FindLiveObjectOfClass(className))) return found;
    return Make<T>();
  }
  // Creates the object through the module, so it is an engine object that the mode can find by
  // class. The result is null if creation fails or the type does not fit, which is why the tests
  // assert on it.
  template <typename T>
  static T* Make() {
    return dynamic_cast<T*>(Module()->CreateObject(&T::s_RTTI, true, nullptr));
  }
};

// Goes through the reasons to wait one at a time: another panel busy, the achievement panel itself
// still showing, and a HUD without its layout.
TEST_F(RacePopupsGameTest, AnAchievementWaitsForFreeHudPanelsAndAnUnknownOneIsDropped) {
  GameModeKelvo* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  RunThroughIntroFilm();
  auto* hud = dynamic_cast<TestPopupHud*>(Module()->GetHUDManager());
  auto* panel = Make<TestAchievementPopup>();
  auto* music = Make<TestMusicPopup>();
  ASSERT_TRUE(hud && panel && music);

  // The game made its achievements manager as it started.
  ASSERT_NE(dynamic_cast<TestAchievementBook*>(FindLiveObjectOfClass("CAchievementsManager")), nullptr);
  // Set before the first achievement is queued, so no frame finds the HUD free too early.
  music->visible = true;
  mode->QueueAchievementPopup(8);
  mode->QueueAchievementPopup(7);
  mode->QueueAchievementPopup(99);
  Frames(3);
  // 99 is already gone while the music panel still blocks, so dropping an unknown id does not wait
  // for a free HUD.
  EXPECT_EQ(mode->GetPendingAchievements(), (std::vector<int>{8, 7})) << "99 is no achievement";
  EXPECT_EQ(panel->shows, 0) << "the music pop-up holds the others up";

  music->visible = false;
  // One frame shows one achievement: 7 goes up and 8 stays queued although both were waiting.
  Frames(1);
  ASSERT_EQ(panel->shows, 1);
  EXPECT_EQ(panel->text, GameModeKelvo::AchievementPopupText(7, true)) << "the last one queued is taken first";
  EXPECT_EQ(mode->GetPendingAchievements(), std::vector<int>{8});
  Frames(2);
  EXPECT_EQ(panel->shows, 1) << "the next waits until the panel is free again";
  // Plays the part of the pop-up ending, which the double never does by itself.
  panel->visible = false;
  Frames(1);
  EXPECT_EQ(panel->shows, 2);
  // The book lists 8 as under way, hence false where 7 had true.
  EXPECT_EQ(panel->text, GameModeKelvo::AchievementPopupText(8, false));
  EXPECT_TRUE(mode->GetPendingAchievements().empty());

  hud->layout = false;
  // The panel is freed too, so the missing layout is all that can hold this one back; the
  // achievement stays queued instead of being lost.
  panel->visible = false;
  mode->QueueAchievementPopup(7);
  Frames(2);
  EXPECT_EQ(panel->shows, 2) << "a HUD without its pop-up layout shows none";
  EXPECT_EQ(mode->GetPendingAchievements().size(), 1u);
}

TEST_F(RacePopupsGameTest, TheAchievementTextNamesItsThreeDigitKeyAndItsStateInUpperCase) {
  const std::wstring unlocked = GameModeKelvo::AchievementPopupText(7, true);
  const std::wstring progress = GameModeKelvo::AchievementPopupText(7, false);
  EXPECT_NE(unlocked.find(L"ACH_007_NAME"), std::wstring::npos) << std::string(unlocked.begin(), unlocked.end());
  EXPECT_NE(unlocked.find(L"UNLOCKED"), std::wstring::npos);
  // The key's spelling is part of the expected text and has to match letter for letter.
  EXPECT_NE(progress.find(L"ACHIEVMENTICON_PROGRESS"), std::wstring::npos);
  // Looks for the letters a to z only, so digits, underscores and other signs may appear.
  for (wchar_t c : unlocked) EXPECT_FALSE(c >= L'a' && c <= L'z');
}

TEST_F(RacePopupsGameTest, SessionMessagesShowWhileRacingAndLeaveOtherwise) {
  GameModeKelvo* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(dynamic_cast<TestPopupHud*>(Module()->GetHUDManager()), nullptr);
  auto* session = Make<TestSessionPopup>();
  auto* achievement = Make<TestAchievementPopup>();
  ASSERT_TRUE(session && achievement);

  ASSERT_FALSE(mode->IsRacing());
  // Set by hand, since before the race the mode shows nothing that could be told to leave.
  session->visible = true;
  mode->ShowSessionMessage(L"Searching");
  EXPECT_EQ(session->shows, 0);
  EXPECT_EQ(session->leaves, 1) << "before the race a shown message leaves";

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  // The earlier leave set the leaving flag and the double keeps it, so without this reset the
  // panel would not count as free.
  session->visible = false, session->leaving = false;
  achievement->visible = true;
  mode->ShowSessionMessage(L"Searching");
  EXPECT_EQ(session->shows, 0) << "an achievement on screen keeps the message back";
  achievement->visible = false;
  mode->ShowSessionMessage(L"Found a game");
  ASSERT_EQ(session->shows, 1);
  EXPECT_EQ(session->text, L"Found a game");
  EXPECT_FLOAT_EQ(session->time, 10.0f);

  // Hiding: a visible panel leaves once; a hidden one only when forced.
  mode->HideSessionMessage(false);
  // Up from 1, because the message shown above had made the panel visible again.
  EXPECT_EQ(session->leaves, 2);
  mode->HideSessionMessage(false);
  EXPECT_EQ(session->leaves, 2) << "already leaving";
  // With both flags off the panel is hidden, which separates the unforced call, leaving the count
  // at 2, from the forced one that raises it to 3.
  session->visible = false, session->leaving = false;
  mode->HideSessionMessage(false);
  EXPECT_EQ(session->leaves, 2);
  mode->HideSessionMessage(true);
  EXPECT_EQ(session->leaves, 3);
}

}  // namespace
}  // namespace kelvo_test
