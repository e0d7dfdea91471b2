// The race menus' icons on the booted menus: an achievement icon, an event
// card and a padlock from a menu screen's layout, filled from the game's
// own achievements and tournament data, read in the UI snapshot.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Achievements/AchievementsManager.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "ui/Widgets/Race/KelvoRaceIcons.h"

namespace race_icons_test {
namespace {

// The extra lines follow the default size, so a size given there takes its place: I_ProgressBkg
// becomes 200.0 wide, and the fill widths expected below are worked out from that.
std::string Image(const char* name, const std::string& extra = "") {
  return std::string("  element(\"IUIImage\", \"") + name + "\") {\n   size(20.0, 20.0)\n" + extra + "  }\n";
}
std::string Text(const char* name, const std::string& extra = "") {
  return std::string("  element(\"IUIText\", \"") + name + "\") {\n   size(100.0, 20.0)\n" + extra + "  }\n";
}

// Puts the three widgets under test on a single menu screen. Find searches that whole screen by
// name, so an element name read by a test has to be unique across the entire layout.
std::string Layout() {
  std::string card = "element(\"KelvoTournamentEventIcon\", \"Card\") {\n pos(500.0, 100.0)\n size(300.0, 200.0)\n"
                     " element(\"IUIGroup\", \"G_Icon\") {\n";
  // The card's pictures are looked up by these names, and Shown and Texture use what they find
  // without a null check. A picture that a test reads must therefore be listed here.
  for (const char* name : {"I_PadlockIcon", "I_ScreenshotDarkener", "I_Screenshot", "I_ScreenshotCover", "I_Star_1",
                           "I_Star_2", "I_Star_3", "I_StarBg_1", "I_StarBg_2", "I_StarBg_3", "I_GameMode",
                           "I_MP_Picked"}) {
    card += Image(name);
  }
  card += Text("T_PlaceNo") + Text("T_PlacePostfix") + Text("T_PlacePostfixBig") + " }\n" +
          " element(\"IUIGroup\", \"G_TutorialIndicator\") {\n }\n"
          " element(\"IUIGroup\", \"G_UnlockInfo\") {\n" + Image("I_Episode") + Text("T_Requirements") + " }\n"
          " element(\"IUIGroup\", \"G_CompletedImg\") {\n }\n}\n";
  // The padlock starts at x 0.0, left of the text at 20.0, so its later place beside the text
  // cannot come from the layout. Its y of 8.0 does come from here and must survive the move.
  return "screen(\"UIMainMenuScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
         "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
         "element(\"KelvoAchivmentIcon\", \"Ach\") {\n pos(100.0, 100.0)\n size(300.0, 80.0)\n focus()\n"
         " element(\"IUIGroup\", \"GrpProgress\") {\n" +
         Image("I_ProgressBkg", "   pos(10.0, 50.0)\n   size(200.0, 20.0)\n") + Image("I_ProgressFill") + " }\n" +
         Image("I_Icon") + Text("T_AchName") + "}\n" + card +
         "element(\"UIButton\", \"LockedRow\") {\n pos(100.0, 400.0)\n size(400.0, 40.0)\n"
         " element(\"IUIText\", \"TextPresenter\") {\n  pos(20.0, 0.0)\n  size(300.0, 40.0)\n  text(\"Locked track\")\n }\n"
         " element(\"KelvoPadlock\", \"Lock\") {\n  pos(0.0, 8.0)\n  size(24.0, 24.0)\n }\n}\n";
}

class KelvoRaceIconsMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can use screen_ and
  // tournaments_ without checking them again.
  void SetUp() override {
    MenuGameFixture::SetUp();
    screen_ = ShowLayoutScreen(Layout());
    ASSERT_NE(screen_, nullptr);
    tournaments_ = dynamic_cast<TournamentManager*>(g_KelvoManagers.tournamentManager);
    ASSERT_NE(tournaments_, nullptr);
  }
  void TearDown() override {
    // The event card test switches the language on the global tools object. Putting it back here
    // rather than at the end of that test also covers a test that stops early at an ASSERT. The
    // null check is needed because TearDown runs even after SetUp has failed.
    if (g_pTools) static_cast<CTools*>(g_pTools)->SetLanguageCode("en");
    MenuGameFixture::TearDown();
  }
  template <typename T = IUIElement>
  T* Find(const char* name) const {
    // The search has to go below the screen's direct children: I_ProgressFill, for example, lies
    // inside GrpProgress, which lies inside Ach. A wrong type gives null, just as a wrong name
    // does.
    return dynamic_cast<T*>(screen_->FindElement(name, true));
  }
  bool Shown(const char* name) const { return Find(name)->IsVisible(); }
  std::string Texture(const char* name) const { return Find<IUIImage>(name)->GetTexture(); }
  std::wstring TextOf(const char* name) const { return Find<IUIText>(name)->GetShownText(); }

  // Both pointers are only borrowed; the fixture never deletes what they point to.
  IUIScreen* screen_ = nullptr;
  TournamentManager* tournaments_ = nullptr;
};

TEST_F(KelvoRaceIconsMenuGameTest, TheAchievementIconShowsItsProgressOnlyWhenItIsACount) {
  auto* icon = Find<KelvoAchivmentIcon>("Ach");
  ASSERT_NE(icon, nullptr);
  struct SCase {
    int current, maximum;
    bool shown;
    float fillWidth;
  };
  // A maximum of 0 and a current value above the maximum both hide the bar. The full fill is 196,
  // the background's 200 less 2 on each side, and 1 of 2 gives half of that, 98.
  const SCase cases[] = {{5, 0, false, 0}, {4, 3, false, 0}, {3, 3, true, 196}, {1, 2, true, 98}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.maximum));
    icon->SetProgress(c.current, c.maximum);
    EXPECT_EQ(Shown("GrpProgress"), c.shown);
    // A hidden bar has no promised width or position, so nothing more is checked for it.
    if (!c.shown) continue;
    EXPECT_FLOAT_EQ(Find("I_ProgressFill")->GetWidth(), c.fillWidth);
    // The background's x of 10 plus the margin of 2. It holds for the half-full bar too, so the
    // fill grows from the left edge.
    EXPECT_FLOAT_EQ(Find("I_ProgressFill")->GetRelativePos().x, 12.0f);  // centred in the background
    EXPECT_FLOAT_EQ(Find("I_ProgressFill")->GetRelativePos().y, 52.0f);
  }
  // The game's first achievement, not yet won: dimmed, its name and picture.
  auto* achievements = dynamic_cast<CAchievementsManager*>(g_KelvoManagers.achievementsManager);
  ASSERT_NE(achievements, nullptr);
  const CKelvoAchievementNumber* first = achievements->GetAchievementAt(0);
  ASSERT_NE(first, nullptr);
  // A static call that takes the icon as an argument and fills its name, picture and opacity from
  // the achievement.
  KelvoAchivmentIcon::ShowAchievement(icon, *first);
  std::string name, texture;
  first->GetName(name);
  first->GetIconTexture(texture);
  // Widening byte by byte matches the shown text only while the name is plain ASCII.
  EXPECT_EQ(TextOf("T_AchName"), std::wstring(name.begin(), name.end()));
  EXPECT_EQ(Texture("I_Icon"), texture);
  EXPECT_FLOAT_EQ(Find("I_Icon")->GetOpacity(), first->IsUnlocked() ? 1.0f : 0.6f);
}

TEST_F(KelvoRaceIconsMenuGameTest, TheEventCardShowsTheEventsPictureStarsAndPlace) {
  auto* card = Find<KelvoTournamentEventIcon>("Card");
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->IsPressSelects());
  TournamentEvent* first = tournaments_->GetEvent(0, 0);
  ASSERT_NE(first, nullptr);
  // Places count from 0, so 1 is second place: the card shows "2" and two stars. This writes
  // through the manager's pointer, while the later cases change copies.
  first->m_BestPlace = 1;
  KelvoEventCardInfo info;
  info.event = first;
  // With both flags set, the padlock must stay hidden.
  info.unlocked = info.available = true;
  info.gameModeType = 0;
  // This number ends up in the requirement text as "Unlocks with 4".
  info.requirement = 4;
  info.episodeTexture = "episode_1";
  card->SetEventInfo(info, true);
  EXPECT_EQ(Texture("I_Screenshot"), "icon_" + first->m_Name);
  EXPECT_TRUE(Shown("I_Star_1"));
  EXPECT_TRUE(Shown("I_Star_2"));
  EXPECT_FALSE(Shown("I_Star_3")) << "second place earns two stars";
  EXPECT_TRUE(Shown("I_StarBg_3"));
  EXPECT_FALSE(Shown("I_PadlockIcon"));
  EXPECT_EQ(TextOf("T_PlaceNo"), L"2");
  EXPECT_TRUE(Shown("T_PlacePostfix"));
  EXPECT_FALSE(Shown("T_PlacePostfixBig"));
  EXPECT_NEAR(Find<IUIText>("T_PlaceNo")->GetTextColor().y, 0.5686275f, 1e-6f);
  EXPECT_EQ(TextOf("T_Requirements"), L"Unlocks with 4");
  // The icon name is the mode's type name in lower case behind a fixed prefix. The cast to
  // unsigned char is needed because tolower is undefined for negative char values.
  EXPECT_EQ(Texture("I_GameMode"), "icon_gamemode_" + [] {
    std::string n = GetGameModeTypeName(0).c_str();
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
  }());
  // Without a tournament screen whose start can be pressed, a press sounds
  // locked, once however often it is pressed in the same tenth of a second.
  const size_t sounds = engine::Sound().GetLog().size();
  // No frame runs between the two presses, so they fall within the same tenth of a second.
  card->PlayPressSound();
  card->PlayPressSound();
  const auto& log = engine::Sound().GetLog();
  std::vector<std::string> played;
  // Starts at the log length taken before the presses, so sounds from opening the menu are not
  // counted.
  for (size_t i = sounds; i < log.size(); ++i) {
    // rfind with position 0 tests only the start of the entry, so "Play2D" further along in a line
    // does not match.
    if (log[i].rfind("Play2D", 0) == 0) played.push_back(log[i]);
  }
  ASSERT_EQ(played.size(), 1u) << ::testing::PrintToString(played);
  EXPECT_NE(played[0].find("locked_click_menu"), std::string::npos) << played[0];

  // Focused: the card's look and the unlock information.
  card->SetFocusLook(true, true);
  EXPECT_STREQ(Find<IUIImage>("I_Screenshot")->GetSpriteMaterial(), "card_focus.mat");
  EXPECT_TRUE(Shown("G_UnlockInfo"));
  card->SetFocusLook(false, false);
  // Without focus only the picture takes the desaturated material; the padlock keeps the plain
  // sprite material.
  EXPECT_STREQ(Find<IUIImage>("I_Screenshot")->GetSpriteMaterial(), "sprite_desat.mat");
  EXPECT_STREQ(Find<IUIImage>("I_PadlockIcon")->GetSpriteMaterial(), "sprite.mat");
  EXPECT_FALSE(Shown("G_UnlockInfo"));

  // In German the place is its number alone; in Spanish the big postfix.
  static_cast<CTools*>(g_pTools)->SetLanguageCode("De");
  // The card is filled again after each language change, because the postfix is chosen while the
  // event is being shown. German leaves the postfix text empty, whereas Spanish swaps which of the
  // two postfix elements is visible.
  card->SetEventInfo(info, false);
  EXPECT_TRUE(TextOf("T_PlacePostfix").empty());
  static_cast<CTools*>(g_pTools)->SetLanguageCode("Es");
  card->SetEventInfo(info, false);
  EXPECT_TRUE(Shown("T_PlacePostfixBig"));
  EXPECT_FALSE(Shown("T_PlacePostfix"));

  // A shared picture, and a challenge never placed: grey, no stars, no place.
  TournamentEventData arena = *first;
  // The picture does not follow the event's own number: arena_03 uses the one named for arena_05.
  arena.m_Name = "arena_03";
  // The info holds a pointer, not a copy, so arena and challenge are locals that last until the
  // end of the test.
  info.event = &arena;
  card->SetEventInfo(info, false);
  EXPECT_EQ(Texture("I_Screenshot"), "icon_arena_05");
  TournamentEventData challenge = *first;
  // The texture name comes from the event name in lower case with the space turned into an
  // underscore: "Gate Run" becomes challenge_gate_run, and "_grey" is added while there is no
  // place.
  challenge.m_Name = "Gate Run";
  challenge.m_Kind = TournamentEventData::kChallenge;
  // -1 stands for never placed, since 0 would already mean first place.
  challenge.m_BestPlace = -1;
  info.event = &challenge;
  card->SetEventInfo(info, false);
  EXPECT_EQ(Texture("I_Screenshot"), "challenge_gate_run_grey");
  // The star backgrounds go as well, unlike on the second-place card, where the background of the
  // missing third star stayed visible.
  for (const char* star : {"I_Star_1", "I_StarBg_1", "I_Star_3", "I_StarBg_3"}) EXPECT_FALSE(Shown(star)) << star;
  EXPECT_FALSE(Shown("T_PlaceNo"));
  EXPECT_FALSE(Shown("I_ScreenshotCover")) << "an open challenge shows its picture bare";
  // The snapshot is read too, to show that the texture set on the element also reaches the dumped
  // UI.
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("texture=\"challenge_gate_run_grey\""), std::string::npos) << dump;
}

TEST_F(KelvoRaceIconsMenuGameTest, ThePadlockStandsJustRightOfItsRowsText) {
  auto* text = Find<IUIText>("TextPresenter");
  ASSERT_NE(text, nullptr);
  // Lets the menu run so that the padlock has been placed before its position is read.
  Frames(2);
  float width = 0.0f, height = 0.0f;
  text->GetTextExtent(width, height);
  // With a width of 0 the position check would compare against a bare 30.0 and say nothing about
  // following the text.
  ASSERT_GT(width, 0.0f);
  // The text's own x of 20, its measured width and a gap of 10. Measuring the width keeps the
  // check independent of the font.
  EXPECT_FLOAT_EQ(Find("Lock")->GetRelativePos().x, 20.0f + width + 10.0f);
  EXPECT_FLOAT_EQ(Find("Lock")->GetRelativePos().y, 8.0f);
  text->SetText("A much longer locked track name");
  // Nothing is called on the padlock itself; one frame is enough for it to follow the new text.
  Frames(1);
  float longer = 0.0f;
  text->GetTextExtent(longer, height);
  // Makes sure that the next check expects a different place from the first one, so a padlock that
  // stayed put would fail.
  EXPECT_GT(longer, width);
  EXPECT_FLOAT_EQ(Find("Lock")->GetRelativePos().x, 20.0f + longer + 10.0f);
}

}  // namespace
}  // namespace race_icons_test
