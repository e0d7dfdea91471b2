// How to play's pages on the booted game: a topic chosen on the topics
// screen pages through its loading hints by keys, each page's picture
// loaded as the page's texture and the one before let go; the arrows stop
// at either end; a feat's page tells its experience; the game modes' pages
// carry their lock marks; leaving unloads the page's picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "platform/engine/services/input_capture.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Loading/KelvoBackgroundLoadingScreen.h"
#include "race/Menus/Loading/LoadingHints.h"
#include "race/Menus/Options/KelvoHowToPlayMenu.h"
#include "race/Menus/Options/KelvoHowToPlayPagesMenu.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace how_to_play_pages_test {
namespace {

using namespace front_end_test;

// Opens a topic's pages through the real menus and checks which hints became pages, what each page
// shows and which picture is loaded. Pages are held as positions in the global hint list, so the
// tests work out the expected positions from that same list. OpenTopic boots the game itself, and
// a test that needs its own hints or feats writes the script files before calling it. The last
// test sends no keys and watches a recording play instead.
constexpr int kLeft = 203, kRight = 205;

class KelvoHowToPlayPagesMenuGameTest : public FrontEndFixture {
 protected:
  // The hint list outlives the game of one test. It is emptied so that the next test starts
  // without hints from this one's files.
  void TearDown() override {
    ClearLoadingHints();
    FrontEndFixture::TearDown();
  }
  static KelvoHowToPlayPagesMenu* Pages() {
    return dynamic_cast<KelvoHowToPlayPagesMenu*>(
        Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_HOW_TO_PLAY_PAGES_MENU, false));
  }
  static bool Stands(int id) { return IsUIScreenVisibleAndIdle(id); }
  // Main menu, options, how to play, then the topic's button by keys.
  bool OpenTopic(int topic) {
    // The boot happens in here, so data files must be written before the call.
    KelvoMainMenu* main = BootToMainMenu();
    if (!main || !OpenOptions(main)) return false;
    auto* hub = dynamic_cast<IUIElementControl*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, false));
    if (!hub) return false;
    Frames(20);
    // Nothing checks the focus after the loop. If the button was not reached, Enter does not open
    // the topics and the wait below returns false.
    for (int i = 0; i < 6 && FocusName(hub) != "ID_HOW_TO_PLAY"; ++i) {
      PressKey(kUp);
      Frames(20);
    }
    PressKey(kEnter);
    if (!StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_HOW_TO_PLAY_MENU); })) return false;
    // The first topic has the focus on arrival, so topic 2 takes two Downs.
    for (int i = 0; i < topic; ++i) {
      Frames(20);
      PressKey(kDown);
    }
    Frames(20);
    PressKey(kEnter);
    return StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_HOW_TO_PLAY_PAGES_MENU); });
  }
  // The hints of the list whose kinds the topic shows, in list order.
  static std::vector<int> HintsOfKinds(int lowest, int highest) {
    std::vector<int> indexes;
    for (size_t i = 0; i < LoadingHints().size(); ++i) {
      if (LoadingHints()[i].kind >= lowest && LoadingHints()[i].kind <= highest) indexes.push_back(static_cast<int>(i));
    }
    return indexes;
  }
  static std::wstring PageNumber() {
    auto* text = Pages() ? dynamic_cast<IUIText*>(Pages()->FindElement("T_PageNbr", true)) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
  // Searches inside the group because the groups repeat each other's element names:
  // T_BOOST_FEAT_PTS is looked for in both loading_boost_feat and loading_air_control.
  static IUIElement* InGroup(const char* group, const char* name) {
    IUIElement* in = Pages() ? Pages()->FindElement(group, true) : nullptr;
    return in ? in->FindElement(name, true) : nullptr;
  }
  static std::wstring TextIn(const char* group, const char* name) {
    auto* text = dynamic_cast<IUIText*>(InGroup(group, name));
    return text ? text->GetShownText() : L"<none>";
  }
  // An element that does not exist counts as not shown.
  static bool Shown(const char* group, const char* name) {
    IUIElement* element = InGroup(group, name);
    return element && element->IsVisible();
  }
  // The texture is named after the page's place within the topic, counted from 0, not after the
  // hint's position in the list.
  static bool Loaded(int page) { return Menu()->IsUITextureLoaded(("htp_" + std::to_string(page)).c_str()); }
  // Waits before the key so that the screen is ready to take it, and two frames after it so that
  // the page has turned before a check reads it.
  void PressAfterPause(int key) {
    Frames(20);
    PressKey(key);
    Frames(2);
  }
};

TEST_F(KelvoHowToPlayPagesMenuGameTest, TheStuntsPagesTurnByKeysWithTheirPicturesAndStopAtEitherEnd) {
  ASSERT_TRUE(OpenTopic(0));
  KelvoHowToPlayPagesMenu* pages = Pages();
  ASSERT_NE(pages, nullptr);
  const std::vector<int> feats = HintsOfKinds(1, 1);
  ASSERT_GE(feats.size(), 3u) << "the bundled hints give the stunts three pages";
  const std::wstring count = std::to_wstring(feats.size());
  EXPECT_EQ(pages->m_Pages, feats);
  // The number shown counts from 1 while m_nCurrentPage and the texture names count from 0: page 0
  // reads 1 and has htp_0.
  EXPECT_EQ(PageNumber(), L"Page\n1/" + count);
  EXPECT_TRUE(Loaded(0));
  EXPECT_STREQ(pages->m_pPicture->GetTexture(), "htp_0");
  EXPECT_TRUE(pages->m_pPicture->IsVisible());
  EXPECT_FALSE(pages->m_pPrevPage->IsEnabled());
  EXPECT_TRUE(pages->m_pNextPage->IsEnabled());
  // The back flip's page: its title, its experience and the button help.
  EXPECT_EQ(TextIn("loading_boost_feat", "T_TITLE"), L"Back flip");
  EXPECT_EQ(TextIn("loading_boost_feat", "T_BOOST_FEAT_PTS"), L"25 points");
  EXPECT_TRUE(Shown("loading_boost_feat", "I_BOOST_FEAT_PTS_BKG"));
  EXPECT_TRUE(Shown("loading_boost_feat", "T_HINT"));

  // No arrow key is needed first, as the focus is on the next-page arrow when the pages open.
  PressAfterPause(kEnter);
  EXPECT_EQ(PageNumber(), L"Page\n2/" + count);
  EXPECT_TRUE(Loaded(1));
  EXPECT_FALSE(Loaded(0)) << "the page before lets its picture go";
  EXPECT_TRUE(pages->m_pPrevPage->IsEnabled());
  // Starts at 2 because index 1 is already showing. With three pages that is one more Enter.
  for (size_t page = 2; page < feats.size(); ++page) PressAfterPause(kEnter);
  EXPECT_EQ(PageNumber(), L"Page\n" + count + L"/" + count);
  EXPECT_FALSE(pages->m_pNextPage->IsEnabled());
  const int last = static_cast<int>(feats.size()) - 1;
  PressAfterPause(kEnter);
  EXPECT_EQ(pages->m_nCurrentPage, last) << "the hidden arrow turns no page";
  // Asks for a page past the end directly, without the arrow: ShowPage itself has to refuse it and
  // keep the current page and its picture.
  pages->ShowPage(last + 1);
  EXPECT_EQ(pages->m_nCurrentPage, last);
  EXPECT_TRUE(Loaded(last));

  PressAfterPause(kLeft);
  EXPECT_EQ(FocusName(pages), "ID_PREV_PAGE");
  PressAfterPause(kEnter);
  EXPECT_EQ(pages->m_nCurrentPage, last - 1);
  EXPECT_TRUE(Loaded(last - 1));
  EXPECT_FALSE(Loaded(last));
  PressAfterPause(kRight);
  EXPECT_EQ(FocusName(pages), "ID_NEXT_PAGE");

  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_HOW_TO_PLAY_MENU); }));
  EXPECT_FALSE(Loaded(last - 1)) << "leaving unloads the page's picture";
  // 0 is the handle's value when no picture is held.
  EXPECT_EQ(pages->m_hPictureFile, 0);
}

TEST_F(KelvoHowToPlayPagesMenuGameTest, TheGameModesPagesCarryTheirLockMarks) {
  ASSERT_TRUE(OpenTopic(1));
  KelvoHowToPlayPagesMenu* pages = Pages();
  ASSERT_NE(pages, nullptr);
  const std::vector<int> modes = HintsOfKinds(0, 0);
  ASSERT_EQ(pages->m_Pages, modes);
  TournamentManager* tournaments = GetTournamentManager();
  ASSERT_NE(tournaments, nullptr);
  bool sawFreeRace = false, sawTimeChallenge = false;
  // Page 0 is already up, so Enter is pressed only from the second round on, and each page is
  // matched with its hint through modes.
  for (size_t page = 0; page < modes.size(); ++page) {
    if (page > 0) PressAfterPause(kEnter);
    ASSERT_EQ(pages->m_nCurrentPage, static_cast<int>(page));
    const LoadingHint& hint = LoadingHints()[static_cast<size_t>(modes[page])];
    // The hint with subKind 4 is drawn with the air control group and the others with the boost
    // feat group, so the marks must be looked for in the right one.
    const char* group = hint.subKind == 4 ? "loading_air_control" : "loading_boost_feat";
    EXPECT_EQ(TextIn(group, "T_BOOST_FEAT_PTS"), L"") << hint.name;
    if (hint.name == "FreeRace") {
      sawFreeRace = true;
      EXPECT_FALSE(Shown(group, "G_Locked"));
      EXPECT_FALSE(Shown(group, "G_MultiOnly"));
      EXPECT_TRUE(Shown(group, "G_MultiOnlyFreeRace"));
    } else if (hint.name == "TimeChallenge") {
      // Its lock follows the tournament manager like the other modes, but unlike theirs its
      // G_MultiOnly mark stays hidden even while it is locked.
      sawTimeChallenge = true;
      EXPECT_FALSE(Shown(group, "G_MultiOnly"));
      EXPECT_EQ(Shown(group, "G_Locked"), !tournaments->IsGameModeCardUnlocked(hint.subKind));
      EXPECT_FALSE(Shown(group, "G_MultiOnlyFreeRace"));
    } else {
      // For the remaining modes the two marks go together: both show while the mode is locked and
      // both are gone once it is unlocked.
      const bool locked = !tournaments->IsGameModeCardUnlocked(hint.subKind);
      EXPECT_EQ(Shown(group, "G_Locked"), locked) << hint.name;
      EXPECT_EQ(Shown(group, "G_MultiOnly"), locked) << hint.name;
    }
  }
  // Without these flags a hint list lacking either mode would pass, because its branch would
  // simply never run.
  EXPECT_TRUE(sawFreeRace);
  EXPECT_TRUE(sawTimeChallenge);
}

TEST_F(KelvoHowToPlayPagesMenuGameTest, TheGameplayTopicGathersKindsTwoToFiveInListOrder) {
  ASSERT_TRUE(OpenTopic(2));
  KelvoHowToPlayPagesMenu* pages = Pages();
  ASSERT_NE(pages, nullptr);
  const std::vector<int> gameplay = HintsOfKinds(2, 5);
  ASSERT_GE(gameplay.size(), 2u);
  EXPECT_EQ(pages->m_Pages, gameplay);
  for (int index : pages->m_Pages) {
    const int kind = LoadingHints()[static_cast<size_t>(index)].kind;
    EXPECT_TRUE(kind >= 2 && kind <= 5) << index;
  }
  EXPECT_EQ(PageNumber(), L"Page\n1/" + std::to_wstring(gameplay.size()));
  // The buggy's page carries the lock unless a buggy can be ridden; its
  // network mark never shows.
  for (size_t page = 0; page < gameplay.size(); ++page) {
    // Only kind 4 pages matter here. They are opened by index through ShowPage, which spares
    // turning all the pages before them.
    if (LoadingHints()[static_cast<size_t>(gameplay[page])].kind != 4) continue;
    pages->ShowPage(static_cast<int>(page));
    EXPECT_FALSE(Shown("loading_air_control", "G_MultiOnly"));
  }
}

TEST_F(KelvoHowToPlayPagesMenuGameTest, AFeatsExperienceComesFromTheBoostFeatsFileAndNoneShowsNoPoints) {
  // One entry for each case: a feat with 0, a name that is no feat, a feat without Experience, and
  // one that gives it twice in different case.
  WriteDataFile("BoostFeats.scr",
                "!BoostFeat(s, f)\n!Experience(i)\n!Time(f)\n"
                "BoostFeat(\"WHIP\", 0.4) { Time(1.0) Experience(0) }\n"
                "BoostFeat(\"NO_SUCH_FEAT\", 0.4) { Experience(70) }\n"
                "BoostFeat(\"FRONT_FLIP\", 0.4) { Time(1.0) }\n"
                "BoostFeat(\"BACK_FLIP\", 0.4) { Time(1.0) experience(40) Experience(99) }\n");
  // Both hints are of kind 1, so the stunts topic has exactly two pages. The second names a
  // picture that does not exist, to see what a failed load leaves behind.
  WriteDataFile("loading_hints.scr",
                "!ScreenEx(i, s, s, s, i)\n"
                "ScreenEx(1, \"WHIP\", \"loading_back_flip\", \"BackFlip\", 1)\n"
                "ScreenEx(1, \"BACK_FLIP\", \"no_such_picture\", \"BackFlip\", 1)\n");
  ASSERT_TRUE(OpenTopic(0));
  KelvoHowToPlayPagesMenu* pages = Pages();
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->m_Pages.size(), 2u);
  // For a stunt hint subKind is the feat's id, which is what GetBoostFeatExperience takes.
  const int whip = LoadingHints()[0].subKind, backFlip = LoadingHints()[1].subKind;
  EXPECT_EQ(KelvoHowToPlayPagesMenu::GetBoostFeatExperience(whip), 0);
  // The lines are read in order without regard to case: experience(40) is found first, so the 99
  // after it does not count.
  EXPECT_EQ(KelvoHowToPlayPagesMenu::GetBoostFeatExperience(backFlip), 40) << "the first Experience, any case";
  EXPECT_EQ(KelvoHowToPlayPagesMenu::GetBoostFeatExperience(GetBoostFeatByName("FRONT_FLIP")), 0)
      << "a feat without Experience earns nothing";
  EXPECT_EQ(KelvoHowToPlayPagesMenu::GetBoostFeatExperience(GetBoostFeatByName("PRO")), 0) << "nor one not listed";
  EXPECT_EQ(TextIn("loading_boost_feat", "T_BOOST_FEAT_PTS"), L"");
  EXPECT_FALSE(Shown("loading_boost_feat", "I_BOOST_FEAT_PTS_BKG"));
  EXPECT_TRUE(Loaded(0));

  PressAfterPause(kEnter);
  EXPECT_EQ(pages->m_nCurrentPage, 1);
  EXPECT_EQ(TextIn("loading_boost_feat", "T_BOOST_FEAT_PTS"), L"40 points");
  EXPECT_TRUE(Shown("loading_boost_feat", "I_BOOST_FEAT_PTS_BKG"));
  // The second page's picture is missing: the first is gone and none stands.
  EXPECT_FALSE(Loaded(0));
  EXPECT_FALSE(Loaded(1));
  EXPECT_EQ(pages->m_hPictureFile, 0);
}

TEST_F(KelvoHowToPlayPagesMenuGameTest, ATopicWithoutHintsShowsNoPageAndNeitherArrow) {
  // The only hint is of kind 2, while the stunts topic takes kind 1, so its page list stays empty.
  WriteDataFile("loading_hints.scr",
                "!Screen(i, s, s, s, i)\nScreen(2, \"\", \"loading_terrain\", \"Terrain\", 1)\n");
  ASSERT_TRUE(OpenTopic(0));
  KelvoHowToPlayPagesMenu* pages = Pages();
  ASSERT_NE(pages, nullptr);
  EXPECT_TRUE(pages->m_Pages.empty());
  EXPECT_FALSE(pages->m_pPrevPage->IsEnabled());
  EXPECT_FALSE(pages->m_pNextPage->IsEnabled());
  EXPECT_FALSE(Loaded(0));
  EXPECT_EQ(pages->m_hPictureFile, 0);
  PressAfterPause(kEnter);
  // With no pages 0 is just the resting value and must not be used as an index into m_Pages.
  EXPECT_EQ(pages->m_nCurrentPage, 0);
  EXPECT_FALSE(Loaded(0));
}

// The bundled recording: from the main menu through the options to the
// stunts, three pages forward, one back, then Back twice to the options hub.
TEST_F(KelvoHowToPlayPagesMenuGameTest, TheBundledRecordingPagesTheStuntsForwardAndBack) {
  ASSERT_NE(BootToMainMenu("-nologos -input=Data/Recordings/HowToPlayPages.rec -play"), nullptr);
  // Shows that the recording was really opened. The mode falls back to kNone when it ends, which
  // is what stops the wait below; without this check a recording that never started would look
  // finished at once.
  ASSERT_EQ(engine::capture::Capture().mode, engine::capture::Mode::kPlaying);
  std::vector<std::wstring> numbers;
  bool thirdWithoutSecond = false, lockSeen = false;
  // The condition is also the observer: it runs as the game steps, notes what is on screen and
  // turns true when the recording is over. What it looks for is gone by then, so it has to be
  // caught on the way.
  ASSERT_TRUE(StepUntil(
      [&] {
        KelvoHowToPlayPagesMenu* pages = Pages();
        if (pages && pages->IsVisible()) {
          // A number is added only when it differs from the last one, so a page that stands for
          // many frames counts once. Page 2 still appears twice, because page 3 comes between.
          if (numbers.empty() || numbers.back() != PageNumber()) numbers.push_back(PageNumber());
          // Stays true once seen. A single moment with the third picture loaded and the second
          // gone is enough.
          thirdWithoutSecond = thirdWithoutSecond || (Loaded(2) && !Loaded(1));
          lockSeen = lockSeen || Shown("loading_boost_feat", "G_Locked");
        }
        return engine::capture::Capture().mode == engine::capture::Mode::kNone;
      },
      2000));
  const std::wstring count = std::to_wstring(HintsOfKinds(1, 1).size());
  const std::vector<std::wstring> expected = {L"Page\n1/" + count, L"Page\n2/" + count, L"Page\n3/" + count,
                                              L"Page\n2/" + count};
  EXPECT_EQ(numbers, expected);
  EXPECT_TRUE(thirdWithoutSecond) << "the third page's picture replaced the second's";
  EXPECT_TRUE(lockSeen) << "a fresh profile has not opened the feats";
  // The recording can end while the last Back is still moving between screens, so the hub gets
  // more time to settle.
  EXPECT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }, 300));
  for (int page = 0; page < 3; ++page) EXPECT_FALSE(Loaded(page)) << page;
}

}  // namespace
}  // namespace how_to_play_pages_test
