// The framework's single-player hub on the booted game, reached as a player
// reaches it: the race's main menu, its developer button, the framework's
// main menu and its single-player button. New game on medium starts the
// campaign at the Frontier; the stored difficulty and the news of extra
// missions show on the hub; the pad combination and Shift open the level
// start, whose rows go through the difficulty screen into a level; the
// difficulty screen marks very hard new once; the episode list ends at the
// progress reached.
#include "tests/ui/Menus/Story/SingleplayerHubFixture.h"

namespace singleplayer_hub_test {
namespace {

// Follows one difficulty value from the profile to the started game. The stored 1 decides which
// button has the focus, Enter confirms it, and the same 1 has to turn up in the start info and in
// g_Difficulty. The hub's two pages exclude each other here: when the difficulty page is visible,
// the button page is not.
TEST_F(MenuSingleplayerGameTest, NewGameOnMediumStartsTheCampaignAtTheFrontier) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->IsMainMode());
  EXPECT_TRUE(Visible(hub, "ID_MENU"));
  EXPECT_FALSE(Visible(hub, "ID_MENU_DIFF_LEVEL"));
  ASSERT_EQ(FocusName(hub), "ButtonNewGame");
  // The value has to be stored before Enter opens the page, because the page takes its initial
  // focus from it. With 1 the focus lands on ID_BTN_MEDIUM, so the next Enter starts the game
  // without an arrow key.
  g_pSettings->m_Difficulty = 1;
  PressKey(kEnter);
  // The page change is waited for, up to 60 steps, and asserted. If the test carried on without
  // it, the later Enter would act on the hub's buttons again.
  ASSERT_TRUE(StepUntil([hub] { return hub->IsDifficultyMode(); }, 60));
  EXPECT_FALSE(Visible(hub, "ID_MENU"));
  EXPECT_TRUE(Visible(hub, "ID_MENU_DIFF_LEVEL"));
  EXPECT_FALSE(Visible(hub, "ID_MENU_DIFF_LEVEL_EXTRA")) << "very hard waits for the completed story";
  ASSERT_EQ(FocusName(hub), "ID_BTN_MEDIUM") << "the stored difficulty holds the focus";
  PressKey(kEnter);
  ASSERT_TRUE(WaitForLevel());
  GameInitInfoSingle* info = StartedInfo();
  ASSERT_NE(info, nullptr);
  // The list, the index in it and the map are checked separately, since index 0 says nothing
  // without the list it belongs to. The comparison is by exact spelling, so the lower-case "data/"
  // matters here even though other tests write the file as "Data/LevelsSingle.scr".
  EXPECT_EQ(info->GetLevelsManager()->GetFileName(), "data/LevelsSingle.scr");
  EXPECT_EQ(info->GetLevelsManager()->GetCurrentIndex(), 0);
  EXPECT_EQ(StartedMap(), "Data/Maps/Frontier/Frontier.exp");
  EXPECT_EQ(info->GetDifficulty(), 1);
  EXPECT_EQ(g_Difficulty, 1);
}

// Tries both ways back from the page: its Back button, called through the handler so that the
// focus need not be moved there, and Escape, sent as a real key press.
TEST_F(MenuSingleplayerGameTest, BackFromTheDifficultyPageReturnsToTheHubsButtons) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([hub] { return hub->IsDifficultyMode(); }, 60));
  hub->OnButtonPressed(ButtonIn(hub, "ID_MENU_DIFF_LEVEL", "ID_BTN_BACK"), 0);
  Frames(2);
  EXPECT_TRUE(hub->IsMainMode());
  EXPECT_TRUE(Visible(hub, "ID_MENU"));
  EXPECT_FALSE(hub->IsDifficultyPageVisible());
  // Escape on the difficulty page goes back to the buttons, not off the hub.
  PressKey(kEnter);
  // The page must be open again before Escape is sent. In main mode the same key would test the
  // hub's own way out instead.
  ASSERT_TRUE(StepUntil([hub] { return hub->IsDifficultyMode(); }, 60));
  PressKey(kEscape);
  Frames(2);
  EXPECT_TRUE(hub->IsMainMode());
  // Main mode alone would not show that the hub was kept, so the screen itself must also still be
  // visible and idle.
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.singleplayerHub));
}

TEST_F(MenuSingleplayerGameTest, ShowClampsTheStoredDifficultyAndMarksExtraMissionsOnlyWhenMoreAreOpenThanSeen) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  auto* info = dynamic_cast<GameInitInfoSingle*>(game->CreateObject(FindGameClass("GameInitInfoSingle"), false, nullptr));
  ASSERT_NE(info, nullptr);
  // The game takes the start over as its current one.
  game->SetCurrentGameInitInfo(info);
  struct Case {
    int stored, shown;
  };
  // Values 0 to 2 are kept, and anything outside falls back to 0, not to the nearest bound: a
  // stored 3 shows 0, not 2. Both targets are set to 1 before each Show, a result none of the
  // cases expects, so a target that Show left untouched would fail.
  for (const Case& c : {Case{3, 0}, Case{-1, 0}, Case{2, 2}, Case{0, 0}}) {
    g_pSettings->m_Difficulty = c.stored;
    g_Difficulty = 1;
    info->SetDifficulty(1);
    hub->Show(nullptr);
    EXPECT_EQ(g_Difficulty, c.shown) << c.stored;
    EXPECT_EQ(info->GetDifficulty(), c.shown) << c.stored;
  }

  UIButton* extra = hub->m_pExtraMissionsButton;
  ASSERT_NE(extra, nullptr);
  // The count is read from the settings, so the test does not depend on how many extra missions
  // are open. The mark compares this count with the one last shown: equal counts give no mark, and
  // a shown count one lower gives it.
  const int open = g_pSettings->CountExtras();
  g_pSettings->m_ExtrasCountShown = open;
  // The button is disabled beforehand so that the enabled state checked below can come only from
  // Show.
  extra->SetDisabled(true);
  hub->Show(nullptr);
  EXPECT_TRUE(extra->IsVisible());
  EXPECT_TRUE(extra->IsEnabled());
  EXPECT_FALSE(extra->IsSelected()) << "every open extra mission seen";
  g_pSettings->m_ExtrasCountShown = open - 1;
  hub->Show(nullptr);
  EXPECT_TRUE(extra->IsSelected()) << "one open extra mission not seen yet";
}

TEST_F(MenuSingleplayerGameTest, ThePadCombinationInMainModeReachesEveryLevelAndOpensTheLevelStart) {
  MenuSingleplayer* hub = WalkToHub("!UseDeveloperKeys()\nUseDeveloperKeys()\n!UseDeveloperCheats()\nUseDeveloperCheats()\n");
  ASSERT_NE(hub, nullptr);
  // First on the difficulty page: only the base's answer, very hard offered.
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([hub] { return hub->IsDifficultyMode(); }, 60));
  // Progress and its copy start at a low value that differs from kAllLevelsReached, so the check
  // for 2 further down proves that the combination left the progress alone on this page.
  g_pSettings->m_StoryProgress = g_pSettings->m_StoryProgressCopy = 2;
  // All three buttons go down before a frame runs, so they are held together as a combination.
  // They are released again with frames in between, which makes the second attempt below a fresh
  // press and not a continued hold.
  for (int button : {0xF0A, 0xF10, 0xF11}) engine::Devices().InjectJoyButton(0, button, true);
  Frames(2);
  for (int button : {0xF0A, 0xF10, 0xF11}) engine::Devices().InjectJoyButton(0, button, false);
  Frames(2);
  EXPECT_EQ(g_pSettings->m_StoryProgress, 2);
  // Progress is still 2, far from a completed story, yet the page with very hard is shown. It is
  // the combination that offers it here, not the progress.
  EXPECT_TRUE(Visible(hub, "ID_MENU_DIFF_LEVEL_EXTRA"));
  EXPECT_FALSE(Visible(hub, "ID_MENU_DIFF_LEVEL"));
  EXPECT_FALSE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.startLevel));

  // Back on the buttons the combination reaches every level.
  hub->OnKeyEscape();
  Frames(2);
  // What the combination does depends on the hub's mode, so the return to main mode is asserted
  // before the buttons are pressed again.
  ASSERT_TRUE(hub->IsMainMode());
  for (int button : {0xF0A, 0xF10, 0xF11}) engine::Devices().InjectJoyButton(0, button, true);
  Frames(2);
  for (int button : {0xF0A, 0xF10, 0xF11}) engine::Devices().InjectJoyButton(0, button, false);
  // No frame runs between the release and this check, so the progress has to be raised while the
  // buttons are held, not when they are let go or when the next screen opens.
  EXPECT_EQ(g_pSettings->m_StoryProgress, MenuSingleplayer::kAllLevelsReached);
  EXPECT_EQ(g_pSettings->m_StoryProgressCopy, MenuSingleplayer::kAllLevelsReached);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.startLevel));
  ASSERT_NE(LevelStart(), nullptr);
}

TEST_F(MenuSingleplayerGameTest, ShiftWithStoryModeOpensTheLevelStartOnlyWithTheDebugKeys) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  UIButton* story = hub->m_pStoryModeButton;
  ASSERT_NE(story, nullptr);
  // Shift is pressed once and stays down for the rest of the test. The two presses of the story
  // button therefore differ only in the UseDeveloperKeys flag, which is switched directly so that
  // one session covers both outcomes.
  engine::Devices().InjectKey(kLeftShift, true);
  Frames(1);
  g_DeveloperOptions.UseDeveloperKeys = false;
  hub->OnButtonPressed(story, 0);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.storyMode)) << "without the debug keys the story screen opens";
  EXPECT_FALSE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.startLevel));
  // Back from its difficulty page with nothing chosen goes back to the hub.
  auto* storyScreen = dynamic_cast<MenuStoryMode*>(Menu()->GetUIScreen(g_MainMenuScreenIds.storyMode, false));
  ASSERT_NE(storyScreen, nullptr);
  storyScreen->OnKeyEscape();
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.singleplayerHub));
  // Lets the hub settle after the return before its button is pressed a second time.
  Frames(30);
  g_DeveloperOptions.UseDeveloperKeys = true;
  hub->OnButtonPressed(story, 0);
  EXPECT_TRUE(WaitForScreen(g_MainMenuScreenIds.startLevel));
}

// The level start, a row pressed twice, the
// difficulty screen titled for a level of no story, and the Oval started.
TEST_F(MenuSingleplayerGameTest, TheLevelStartsRowGoesThroughTheDifficultyScreenIntoTheLevel) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  // With -1 no row is remembered and the screen falls back to row 0. Going on with a row later
  // replaces the -1 with that row's index.
  g_pSettings->m_StartLevelChoice = -1;
  hub->OnStartLevel();
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.startLevel));
  MenuStartLevel* start = LevelStart();
  ASSERT_NE(start, nullptr);
  const std::vector<std::string> rows = Rows(start);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(start->GetCurrentLevel(), 0) << "no level started before: the first is current";
  int oval = -1;
  // Keeps the index of the row titled "Oval" and leaves -1 when there is none. The assertion below
  // stops the test before a -1 could be used as a list position.
  for (size_t i = 0; i < rows.size(); ++i) oval = rows[i] == "Oval" ? static_cast<int>(i) : oval;
  ASSERT_GE(oval, 0);
  auto* list = dynamic_cast<UIListBox*>(start->FindElement("ListAvailableLevels", true));
  ASSERT_NE(list, nullptr);
  // The index was found among the row titles but is used on the list box, so both must have the
  // same number of entries for it to mean the same row.
  ASSERT_EQ(list->GetCount(), static_cast<int>(rows.size()));
  // A row not selected is only selected; pressed again it goes on.
  start->OnButtonPressed(list->GetItem(oval), 0);
  Frames(2);
  EXPECT_EQ(start->GetCurrentLevel(), oval);
  EXPECT_EQ(start->GetPictureName(), "Oval_ss.dds");
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.startLevel));
  // This is the same call on the same row as before. The row is now the current one, and that
  // alone turns the press from a selection into a start.
  start->OnButtonPressed(list->GetItem(oval), 0);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.selectDifficulty));
  EXPECT_EQ(g_pSettings->m_StartLevelChoice, oval);
  MenuSelectDifficulty* difficulty = Difficulty();
  ASSERT_NE(difficulty, nullptr);
  EXPECT_EQ(difficulty->m_LevelKind, MenuSelectDifficulty::kKindOther);
  EXPECT_TRUE(difficulty->IsDifficultyMode());
  // The title is looked up inside its page and not from the screen, because the very hard page has
  // an element called T_ScreenName too and a search from the top could find that one.
  auto* title = dynamic_cast<IUIText*>(difficulty->FindElement("ID_MENU_DIFF_LEVEL", true)->FindElement("T_ScreenName", true));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetShownText(), L"Start level");
  difficulty->OnButtonPressed(ButtonIn(difficulty, "ID_MENU_DIFF_LEVEL", "ID_BTN_HARD"), 0);
  ASSERT_TRUE(WaitForLevel());
  EXPECT_EQ(StartedMap(), "Data/Maps/Oval/Oval.exp");
  // Hard is 2. The choice goes into the started game and also back into the profile, where the
  // next difficulty page would pick it up for its focus.
  EXPECT_EQ(StartedInfo()->GetDifficulty(), 2);
  EXPECT_EQ(g_pSettings->m_Difficulty, 2);
}

TEST_F(MenuSingleplayerGameTest, TheLevelStartSortsEqualIndexesByTitleAndSkipsXmlDescriptions) {
  // The descriptions are written before the game is walked to the hub, so they are on disk when
  // the level start looks for maps. The titles mix upper and lower case on purpose, and the file
  // named First has the title "zulu", which separates sorting by Index from sorting by title.
  WriteDataFile("Data/Maps/Pair/beta_StartProp.scr",
                "!Title(s)\n!Index(i)\n!LevelMap(s)\nTitle(\"beta\")\nIndex(4)\nLevelMap(\"Data/Maps/Pair/beta.exp\") {\n}\n");
  WriteDataFile("Data/Maps/Pair/Alpha_StartProp.scr",
                "!Title(s)\n!Index(i)\n!LevelMap(s)\nTitle(\"Alpha\")\nIndex(4)\nLevelMap(\"Data/Maps/Pair/Alpha.exp\") {\n}\n");
  WriteDataFile("Data/Maps/Pair/First_StartProp.scr",
                "!Title(s)\n!Index(i)\n!LevelMap(s)\nTitle(\"zulu\")\nIndex(0)\nLevelMap(\"Data/Maps/Pair/First.exp\") {\n}\n");
  // The content is an ordinary description like the three above, and only the file name contains
  // "xml". The skip therefore goes by the name and not by what the file holds.
  WriteDataFile("Data/Maps/Pair/xmlcopy_StartProp.scr",
                "!Title(s)\n!Index(i)\n!LevelMap(s)\nTitle(\"Copy\")\nIndex(4)\nLevelMap(\"Data/Maps/Pair/Copy.exp\") {\n}\n");
  // The capture has to exist before the level start opens, since the message about the skipped
  // file is written during its search for maps.
  fs::crashlog::Capture log;
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  hub->OnStartLevel();
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.startLevel));
  const std::vector<std::string> rows = Rows(LevelStart());
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], "zulu") << "the lowest Index first, whatever its title";
  // Other levels may stand between these three, so the rows are filtered first and only the
  // relative order is compared. A title listed twice would also fail, as it would be collected
  // twice.
  std::vector<std::string> four;
  for (const std::string& row : rows) {
    if (row == "Alpha" || row == "beta" || row == "Frontier") four.push_back(row);
  }
  // The order ignores case. In ASCII a capital F comes before a small b, so at an equal Index a
  // plain byte comparison would give Alpha, Frontier, beta.
  EXPECT_EQ(four, (std::vector<std::string>{"Alpha", "beta", "Frontier"}));
  for (const std::string& row : rows) EXPECT_NE(row, "Copy");
  EXPECT_NE(log.text().find("MenuStartLevel::FindAvailableMaps xml in Data/Maps/Pair/xmlcopy_StartProp.scr, skipping "
                            "this start prop!\n"),
            std::string::npos)
      << log.text();
}

TEST_F(MenuSingleplayerGameTest, TheDifficultyScreenMarksVeryHardNewOnceAndTitlesAPreparedGameWithoutLevel) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  hub->OnStartLevel();
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.startLevel));
  // Goes on with whatever row is current, just to get the difficulty screen standing. The cases
  // below then call Show on it with data of their own.
  LevelStart()->OnOk();
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.selectDifficulty));
  MenuSelectDifficulty* screen = Difficulty();
  ASSERT_NE(screen, nullptr);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // A prepared game whose list has no current entry.
  auto* empty = dynamic_cast<GameInitInfoSingle*>(game->CreateObject(FindGameClass("GameInitInfoSingle"), false, nullptr));
  ASSERT_NE(empty, nullptr);
  // 999 is meant to lie beyond the end of the list, so there is no current level to take a title
  // from and the screen shows the general "Start level".
  empty->GetLevelsManager()->SetCurrentIndex(999);

  // 17 counts as a completed story and 16, used at the end, does not. The seen mark and the dirty
  // flag are cleared so that the changes checked below must come from this one Show.
  g_pSettings->m_StoryProgress = 17;
  g_pSettings->m_StoryCompletedSeen = 0;
  g_pSettings->m_Dirty = 0;
  screen->Show(static_cast<IUIData*>(empty));
  EXPECT_EQ(g_pSettings->m_StoryCompletedSeen, 1);
  EXPECT_NE(g_pSettings->m_Dirty, 0);
  EXPECT_TRUE(Visible(screen, "ID_MENU_DIFF_LEVEL_EXTRA"));
  EXPECT_FALSE(Visible(screen, "ID_MENU_DIFF_LEVEL"));
  // The selected state serves as the "new" mark. It depends on m_StoryCompletedSeen, which the
  // first Show sets to 1, so the second Show with the same data leaves the button unmarked.
  EXPECT_TRUE(ButtonIn(screen, "ID_MENU_DIFF_LEVEL_EXTRA", "ID_BTN_VERYHARD")->IsSelected());
  EXPECT_EQ(screen->m_LevelKind, MenuSelectDifficulty::kKindPreparedGame);
  auto* title = dynamic_cast<IUIText*>(screen->FindElement("ID_MENU_DIFF_LEVEL_EXTRA", true)->FindElement("T_ScreenName", true));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetShownText(), L"Start level");
  screen->Show(static_cast<IUIData*>(empty));
  EXPECT_FALSE(ButtonIn(screen, "ID_MENU_DIFF_LEVEL_EXTRA", "ID_BTN_VERYHARD")->IsSelected()) << "new only once";

  g_pSettings->m_StoryProgress = 16;
  screen->Show(nullptr);
  EXPECT_TRUE(Visible(screen, "ID_MENU_DIFF_LEVEL"));
  EXPECT_FALSE(Visible(screen, "ID_MENU_DIFF_LEVEL_EXTRA"));
  EXPECT_EQ(screen->m_LevelKind, MenuSelectDifficulty::kKindStory) << "no data: the campaign's first level";
}

TEST_F(MenuSingleplayerGameTest, TheEpisodeListStopsAtTheFirstEpisodeBeyondTheProgressUnlessShiftShowsAll) {
  // Three episodes at story positions 2, 5 and 9 (the files must exist).
  for (const char* map : {"VillaAttack", "MinersShooting", "ArizonaExploration"}) {
    WriteDataFile(std::string("Data/Maps/Story/") + map + ".exp", "// a stand-in\n");
  }
  // The script tree held for the level list is dropped before the file is replaced, so that a list
  // read earlier does not stand in for the new one. The other tests that write their own list keep
  // the same order: forget, write, then walk to the hub.
  ForgetLevelsSingleScriptTree();
  WriteDataFile("Data/LevelsSingle.scr",
                "!LevelMap(s)\n!EpisodeName(s)\n"
                "LevelMap(\"Data/Maps/Story/VillaAttack.exp\") {\n  EpisodeName(\"&Episode_Frontier&\")\n}\n"
                "LevelMap(\"Data/Maps/Story/MinersShooting.exp\") {\n  EpisodeName(\"&Episode_Oval&\")\n}\n"
                "LevelMap(\"Data/Maps/Story/ArizonaExploration.exp\") {\n  EpisodeName(\"&Episode_Oval&\")\n}\n");
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  const int id = g_MainMenuScreenIds.loadEpisode;
  // With progress 3 the episode at position 2 is reached, and the one at position 5 ends the list.
  // Only VillaAttack remains, at index 0.
  g_pSettings->m_StoryProgress = 3;
  hub->OnButtonPressed(dynamic_cast<UIButton*>(hub->FindElement("ButtonEpisodes", true)), 0);
  ASSERT_TRUE(WaitForScreen(id));
  auto* episodes = ScreenOf<MenuLoadEpisode>(id);
  ASSERT_NE(episodes, nullptr);
  EXPECT_EQ(Rows(episodes), std::vector<std::string>{"VillaAttack"});
  EXPECT_EQ(episodes->GetCurrentLevel(), 0) << "the latest episode reached";

  engine::Devices().InjectKey(kLeftShift, true);
  Frames(1);
  // The screen is already open, so Show is called again to rebuild the rows with Shift held. The
  // frame before it lets the injected key arrive. All three rows appear and the last one, index 2,
  // becomes current.
  episodes->Show(nullptr);
  EXPECT_EQ(Rows(episodes), (std::vector<std::string>{"VillaAttack", "MinersShooting", "ArizonaExploration"}));
  EXPECT_EQ(episodes->GetCurrentLevel(), 2);
}

TEST_F(MenuSingleplayerGameTest, TheHubsLoadButtonOpensTheLoadScreen) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  hub->OnButtonPressed(dynamic_cast<UIButton*>(hub->FindElement("ButtonLoad", true)), 0);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.loadGame));
  auto* load = ScreenOf<MenuLoad>(g_MainMenuScreenIds.loadGame);
  ASSERT_NE(load, nullptr);
  // MenuLoad can also act as a save screen, so its type alone does not prove that the button
  // opened it for loading.
  EXPECT_FALSE(load->IsSaveScreen());
}


TEST_F(MenuSingleplayerGameTest, StoryModeWithNoStoryYetOpensOnItsDifficultyPageAndMediumStartsTheFrontier) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  // Stored before the story screen opens, because its difficulty page also places the focus by
  // this value. That is why Enter can start on medium directly.
  g_pSettings->m_Difficulty = 1;
  PressKey(kDown);
  ASSERT_EQ(FocusName(hub), "ButtonStoryMode");
  PressKey(kEnter);
  const int id = g_MainMenuScreenIds.storyMode;
  ASSERT_TRUE(WaitForScreen(id));
  auto* story = ScreenOf<MenuStoryMode>(id);
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(story->m_Page, MenuSelectMap::kPageNewGame) << "no continue save and no progress: straight to a new game";
  // Mode 1 is the story and mode 2 the extra missions, the same numbers GetAutosavePath takes. A
  // continue index of -1 means that there is no level to continue.
  EXPECT_EQ(story->m_Mode, 1);
  EXPECT_EQ(story->m_ContinueIndex, -1);
  EXPECT_FALSE(Visible(story, "ID_MENU_CONTINUE"));
  EXPECT_TRUE(Visible(story, "ID_MENU_DIFF_LEVEL"));
  ASSERT_EQ(story->GetAvailableLevels().size(), 2u) << "the story list's levels with an episode";
  // m_Title holds the text key between its & signs, not the translated title, so the check does
  // not depend on the language.
  EXPECT_EQ(story->GetAvailableLevels()[0]->m_Title, "&Episode_Frontier&");
  ASSERT_EQ(FocusName(story), "ID_BTN_MEDIUM");
  PressKey(kEnter);
  ASSERT_TRUE(WaitForLevel());
  GameInitInfoSingle* info = StartedInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetLevelsManager()->GetFileName(), "data/LevelsSingle.scr");
  EXPECT_EQ(StartedMap(), "Data/Maps/Frontier/Frontier.exp");
  EXPECT_EQ(info->GetDifficulty(), 1);
}

TEST_F(MenuSingleplayerGameTest, TheStoryScreenUnlocksByProgressScrollsWithinItsListAndWarnsBeforeOverwriting) {
  // Five story levels at positions 0 to 4 of the game's story list (the files must exist).
  const char* const maps[] = {"IntroDungeons", "Battle", "VillaAttack", "MurderInUtah", "IntroVillageDefend"};
  std::string list = "!LevelMap(s)\n!EpisodeName(s)\n";
  for (const char* map : maps) {
    WriteDataFile(std::string("Data/Maps/Story/") + map + ".exp", "// a stand-in\n");
    list += std::string("LevelMap(\"Data/Maps/Story/") + map + ".exp\") {\n  EpisodeName(\"&Episode_" + map + "&\")\n}\n";
  }
  // This sixth entry has no EpisodeName. It must be left out of the story levels, which is why
  // five are expected below and not six.
  list += "LevelMap(\"Data/Maps/Story/NoEpisode.exp\")\n";
  ForgetLevelsSingleScriptTree();
  WriteDataFile("Data/LevelsSingle.scr", list);
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  g_pSettings->m_StoryProgress = 3;
  hub->OnButtonPressed(dynamic_cast<UIButton*>(hub->FindElement("ButtonStoryMode", true)), 0);
  const int id = g_MainMenuScreenIds.storyMode;
  ASSERT_TRUE(WaitForScreen(id));
  auto* story = ScreenOf<MenuStoryMode>(id);
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(story->GetLevels().size(), 5u) << "a level without an episode is no story level";
  EXPECT_EQ(story->GetAvailableLevels().size(), 4u) << "progress 3 reaches positions 0 to 3";
  EXPECT_EQ(story->m_Page, MenuSelectMap::kPageContinue) << "with progress the continue scene is the entry";
  EXPECT_FALSE(ButtonIn(story, "ID_MENU_CONTINUE", "ID_CONTINUE")->IsEnabled()) << "nothing to continue";
  EXPECT_EQ(FocusName(story), "ID_CHOOSE_MAP");

  // The flag is global, so it is raised for one rebuild only and cleared at once. The second
  // rebuild brings the list back to four levels, the number the map choice is expected to show.
  g_BrimelGameState.debug.ShowAllStoryMaps = true;
  story->RebuildAvailableLevels();
  g_BrimelGameState.debug.ShowAllStoryMaps = false;
  EXPECT_EQ(story->GetAvailableLevels().size(), 5u);
  story->RebuildAvailableLevels();

  // The map choice, a screen of its own, starts at the last level reached;
  // the ends hold; its Back returns to the story screen.
  PressKey(kEnter);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMap));
  MenuChooseMap* choice = ChooseMap();
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->m_Page, MenuSelectMap::kPageMapChoice);
  EXPECT_EQ(choice->GetAvailableLevels().size(), 4u);
  EXPECT_EQ(choice->m_SelectedIndex, 3);
  EXPECT_FALSE(ButtonIn(choice, "MENU_SELECT_MAP", "ID_ARROW_RIGHT")->IsEnabled());
  choice->Scroll(1);
  EXPECT_EQ(choice->m_SelectedIndex, 3);
  // Five steps back from index 3 go 2, 1, 0 and then stay at 0. If the list wrapped round, five
  // steps through four levels would end at 2.
  for (int i = 0; i < 5; ++i) choice->Scroll(-1);
  EXPECT_EQ(choice->m_SelectedIndex, 0);
  EXPECT_FALSE(ButtonIn(choice, "MENU_SELECT_MAP", "ID_ARROW_LEFT")->IsEnabled());
  EXPECT_TRUE(ButtonIn(choice, "MENU_SELECT_MAP", "ID_ARROW_RIGHT")->IsEnabled());
  ASSERT_EQ(FocusName(choice), "ID_BACK");
  PressKey(kEnter);
  ASSERT_TRUE(WaitForScreen(id));
  Frames(30);

  // A continue level: the restart warning names it; a damaged autosave is named instead.
  story->m_ContinueIndex = 2;
  // The title's key is built into the warning's key: "&Episode_VillaAttack&" at index 2 becomes
  // "&OnRestartMap_Episode_VillaAttack&". The unusable flag takes precedence, since the next check
  // gets the damaged-save text while the index is still 2.
  EXPECT_EQ(story->GetOverwriteText(), "&OnRestartMap_Episode_VillaAttack&");
  story->m_ContinueUnusable = true;
  EXPECT_EQ(story->GetOverwriteText(), "&X_SaveCorrupt&");
  story->StartSelectedLevel();
  MenuYesNoDialog* warning = VisibleDialog();
  ASSERT_NE(warning, nullptr) << "the warning comes before anything is deleted";
  EXPECT_EQ(warning->m_nType, MenuStoryMode::kDialogOverwrite);
  CloseDialog();

  // The damaged autosave's notice shows once per screen.
  story->m_ProblemDialogShown = false;
  story->ShowAutosaveProblemDialog();
  ASSERT_NE(VisibleDialog(), nullptr);
  EXPECT_EQ(VisibleDialog()->m_nType, MenuStoryMode::kDialogAutosaveProblem);
  CloseDialog();
  // The first call has set m_ProblemDialogShown, so this one must return without a dialog.
  story->ShowAutosaveProblemDialog();
  EXPECT_EQ(VisibleDialog(), nullptr);

  // A level without a map starts nothing.
  LevelContent empty;
  story->LoadLevel(&empty);
  // Here the wait is expected to run out. Only after 120 steps without an active game module does
  // the test accept that nothing was started, as a start could come some frames after the call.
  EXPECT_FALSE(StepUntil([] { return g_BrimelGameState.activeGameModule != nullptr; }, 120));
}

TEST_F(MenuSingleplayerGameTest, TheMapChoiceShowsEachLevelsScreenshotsAndTheContinueCaptionNamesThePlainDifficulties) {
  // Two story levels; the first names only its second picture, the second none.
  WriteDataFile("Data/Maps/Story/Ridge.exp", "// a stand-in\n");
  WriteDataFile("Data/Maps/Story/Gully.exp", "// a stand-in\n");
  ForgetLevelsSingleScriptTree();
  WriteDataFile("Data/LevelsSingle.scr",
                "!LevelMap(s)\n!EpisodeName(s)\n!DescriptionPicture2(s)\n"
                "LevelMap(\"Data/Maps/Story/Ridge.exp\") {\n  EpisodeName(\"&Episode_Ridge&\")\n"
                "  DescriptionPicture2(\"ridge_camp.dds\")\n}\n"
                "LevelMap(\"Data/Maps/Story/Gully.exp\") {\n  EpisodeName(\"&Episode_Gully&\")\n}\n");
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  // Progress 1 reaches positions 0 and 1, which is both levels of this list.
  g_pSettings->m_StoryProgress = 1;
  hub->OnButtonPressed(dynamic_cast<UIButton*>(hub->FindElement("ButtonStoryMode", true)), 0);
  const int id = g_MainMenuScreenIds.storyMode;
  ASSERT_TRUE(WaitForScreen(id));
  auto* story = ScreenOf<MenuStoryMode>(id);
  ASSERT_NE(story, nullptr);
  ASSERT_EQ(story->GetAvailableLevels().size(), 2u);
  // An unnamed first picture is the map's own screenshot; an unnamed later
  // one repeats the first.
  const std::string ridge[] = {"Ridge_ss.dds", "ridge_camp.dds", "Ridge_ss.dds"};
  const std::string gully[] = {"Gully_ss.dds", "Gully_ss.dds", "Gully_ss.dds"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(story->GetAvailableLevels()[0]->m_Pictures[i], ridge[i]) << i;
    EXPECT_EQ(story->GetAvailableLevels()[1]->m_Pictures[i], gully[i]) << i;
  }

  // The continue caption: the level's title and the save's difficulty, which
  // only easy, medium and hard have; a damaged save shows the title alone.
  Frames(30);
  auto* name = dynamic_cast<IUIText*>(story->FindElement("LEVEL_NAME", true));
  ASSERT_NE(name, nullptr);
  struct Case {
    int difficulty;
    bool unusable;
    const char* caption;
  };
  // The caption is the title, a space and then the difficulty if one applies, so the last two
  // cases keep the trailing space. In the last case the difficulty 1 would have a name, but the
  // unusable flag suppresses it.
  const Case cases[] = {{0, false, "&Episode_Ridge& &DifficultyLevelSG_Easy&"},
                        {1, false, "&Episode_Ridge& &DifficultyLevelSG_Medium&"},
                        {2, false, "&Episode_Ridge& &DifficultyLevelSG_Hard&"},
                        {3, false, "&Episode_Ridge& "},
                        {1, true, "&Episode_Ridge& "}};
  for (const Case& c : cases) {
    story->m_ContinueIndex = 0;
    story->m_ContinueDifficulty = c.difficulty;
    story->m_ContinueUnusable = c.unusable;
    story->ShowLevelInfo(0, true);
    EXPECT_EQ(std::string(name->GetText()), c.caption) << c.difficulty << " " << c.unusable;
  }
  // The values set by hand are taken back before the map choice opens, so that it does not start
  // out from a made-up continue level or a damaged save.
  story->m_ContinueIndex = -1;
  story->m_ContinueUnusable = false;

  // The map choice shows the selected level's first picture large and its
  // neighbour's beside it.
  ASSERT_EQ(FocusName(story), "ID_CHOOSE_MAP");
  PressKey(kEnter);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMap));
  MenuChooseMap* choice = ChooseMap();
  ASSERT_NE(choice, nullptr);
  auto image = [choice](const char* element) {
    auto* found = dynamic_cast<IUIImage*>(choice->FindElement(element, true));
    return found ? std::string(found->IsVisible() ? found->GetTexture() : "hidden") : std::string("<none>");
  };
  // Two steps back are enough to reach index 0 from either row of a two-level list, wherever the
  // choice opened. At index 0 there is no left neighbour, and at index 1 no right one, so that
  // picture is hidden.
  for (int i = 0; i < 2; ++i) choice->Scroll(-1);
  ASSERT_EQ(choice->m_SelectedIndex, 0);
  EXPECT_EQ(image("ImageBig"), "Ridge_ss.dds");
  EXPECT_EQ(image("ImageL"), "hidden");
  EXPECT_EQ(image("ImageR"), "Gully_ss.dds");
  choice->Scroll(1);
  ASSERT_EQ(choice->m_SelectedIndex, 1);
  EXPECT_EQ(image("ImageBig"), "Gully_ss.dds");
  EXPECT_EQ(image("ImageL"), "Ridge_ss.dds");
  EXPECT_EQ(image("ImageR"), "hidden");
}

TEST_F(MenuSingleplayerGameTest, TheMapChoiceTakesTheStorysSaveKeepsItBackFromTheDifficultyAndStartsItsRow) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  g_pSettings->m_StoryProgress = 1;
  g_pSettings->m_Difficulty = 1;
  hub->OnButtonPressed(dynamic_cast<UIButton*>(hub->FindElement("ButtonStoryMode", true)), 0);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.storyMode));
  auto* story = ScreenOf<MenuStoryMode>(g_MainMenuScreenIds.storyMode);
  ASSERT_NE(story, nullptr);
  Frames(30);
  ASSERT_EQ(FocusName(story), "ID_CHOOSE_MAP");
  // The save the story screen settled on, whatever it is, is the one the map
  // choice would overwrite.
  story->m_ContinueSavePath = "story_pick";
  PressKey(kEnter);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMap));
  MenuChooseMap* choice = ChooseMap();
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->m_ContinueSavePath, "story_pick");
  EXPECT_EQ(choice->m_AutosavePath, story->m_AutosavePath);
  ASSERT_EQ(choice->GetAvailableLevels().size(), 2u);
  for (int i = 0; i < 2; ++i) choice->Scroll(-1);
  PressKey(kRight);
  ASSERT_EQ(FocusName(choice), "ID_SELECT");
  PressKey(kEnter);
  // The save path handed over from the story screen is not empty at this point, so a path alone
  // does not raise the overwrite question.
  EXPECT_EQ(VisibleDialog(), nullptr) << "no save to overwrite: no question";
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.selectDifficulty));
  MenuSelectDifficulty* difficulty = Difficulty();
  ASSERT_NE(difficulty, nullptr);
  ASSERT_NE(difficulty->m_pLevelData, nullptr) << "the row's level goes with the switch";
  // The pointers are compared, not the contents. The difficulty screen refers to the very object
  // that the map choice's row holds, so that row must stay alive while the difficulty screen uses
  // it.
  EXPECT_EQ(difficulty->m_pLevelData, choice->GetAvailableLevels()[0]->m_Level.get());
  EXPECT_EQ(difficulty->m_pLevelData->m_MapPath, "Data/Maps/Frontier/Frontier.exp");

  // Back from the difficulty screen the map choice keeps what it had.
  Frames(30);
  difficulty->OnButtonPressed(ButtonIn(difficulty, "ID_MENU_DIFF_LEVEL", "ID_BTN_BACK"), 0);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMap));
  EXPECT_EQ(choice->m_ContinueSavePath, "story_pick");
  // A holder of the kind always starts from the kind's autosave.
  UIDataInt holder(1);
  // Adopting a holder with kind 1 replaces what was taken over from the story screen: the autosave
  // path becomes that of kind 1 and the continue path is emptied.
  choice->AdoptStorySelection(static_cast<IUIData*>(&holder));
  EXPECT_EQ(choice->m_AutosavePath, GetAutosavePath(1));
  EXPECT_EQ(choice->m_ContinueSavePath, "");

  // The row's level starts through the difficulty screen, the developer
  // keys notwithstanding: a campaign level is started from the campaign.
  Frames(30);
  for (int i = 0; i < 2; ++i) choice->Scroll(1);
  ASSERT_EQ(choice->m_SelectedIndex, 1);
  choice->StartSelected();
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.selectDifficulty));
  Frames(30);
  // The pointer from the first visit is still used here, since coming back shows the same screen
  // object again. The focus follows the stored difficulty 1, so no arrow key is needed.
  ASSERT_EQ(FocusName(difficulty), "ID_BTN_MEDIUM");
  PressKey(kEnter);
  ASSERT_TRUE(WaitForLevel());
  GameInitInfoSingle* info = StartedInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetLevelsManager()->GetFileName(), "data/LevelsSingle.scr");
  EXPECT_EQ(StartedMap(), "Data/Maps/Oval/Oval.exp");
  EXPECT_EQ(info->GetDifficulty(), 1);
}

TEST_F(MenuSingleplayerGameTest, TheExtraMissionsMapChoiceAsksBeforeItsSaveIsOverwrittenAndYesDeletesIt) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  // The completed story opens the extra mission; without an autosave the
  // extra missions' screen hands over to their map choice.
  g_pSettings->m_StoryProgress = g_pSettings->m_StoryProgressCopy = MenuSingleplayer::kAllLevelsReached;
  // Two steps down lead from ButtonNewGame past ButtonStoryMode to ButtonExtraMissions. The
  // progress has to be raised before this.
  PressKey(kDown);
  PressKey(kDown);
  ASSERT_EQ(FocusName(hub), "ButtonExtraMissions");
  PressKey(kEnter);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMapExtra));
  // The fade into the screen ends before its questions take keys.
  Frames(60);
  MenuChooseMapExtra* extra = ChooseMapExtra();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->m_Mode, 2);
  EXPECT_EQ(extra->m_AutosavePath, GetAutosavePath(2));
  auto* title = dynamic_cast<IUIText*>(extra->FindElement("T_Text", true));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->GetText(), MenuChooseMapExtra::kTitleKey);
  ASSERT_EQ(extra->GetAvailableLevels().size(), 1u);
  EXPECT_EQ(extra->GetAvailableLevels()[0]->m_Level->m_MapPath, "Data/MapsExtra/FrontierDusk/FrontierDusk.exp");
  ASSERT_EQ(extra->m_SelectedIndex, 0);

  // An extra-mission autosave on disk; the screen read it as it opened.
  const std::string autosave = GetAutosavePath(2);
  // The content does not matter for this test, only that a file exists which can be kept or
  // deleted. Since the screen has already read the disk, writing it changes none of the screen's
  // fields, and the cases below set those by hand.
  const char bytes[] = "not a level this game saved";
  ASSERT_TRUE(engine::SaveManager().WriteSave(autosave.c_str(), L"junk", bytes, sizeof(bytes)));
  ASSERT_TRUE(SaveExists(autosave));
  struct Case {
    int continueIndex;
    bool unusable;
    const char* question;
  };
  // Either condition is enough to ask. A continue level at index 0 brings the new-mission warning,
  // while a damaged save brings the restart warning even with the index at -1.
  for (const Case& c : {Case{0, false, "&DestructActionNewMissionWarning_DlgInfo&"},
                        Case{-1, true, "&X_DestructActionRestartWarning_DlgInfo&"}}) {
    extra->m_ContinueIndex = c.continueIndex;
    extra->m_ContinueUnusable = c.unusable;
    extra->StartSelected();
    MenuYesNoDialog* warning = VisibleDialog();
    ASSERT_NE(warning, nullptr) << c.question;
    EXPECT_EQ(warning->m_nType, UIMainMenuScreen::kCodeDestructive);
    // The dialog holds translated wide text, so the key from the table is translated before the
    // two are compared.
    EXPECT_EQ(warning->m_Question, TranslateKeyWide(c.question));
    AnswerDialog(false);
    EXPECT_TRUE(SaveExists(autosave)) << "No keeps the save";
    EXPECT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMapExtra)) << "No stays on the map choice";
  }
  extra->m_ContinueIndex = 0;
  extra->m_ContinueUnusable = false;
  // Escape answers No, and only the question: the map choice under it stays.
  extra->StartSelected();
  ASSERT_NE(VisibleDialog(), nullptr);
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() == nullptr; }));
  // Waits well past the closing of the dialog, so that an Escape that also reached the map choice
  // would have time to show as a return to the hub.
  Frames(120);
  EXPECT_TRUE(SaveExists(autosave));
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.chooseMapExtra));
  EXPECT_FALSE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.singleplayerHub));
  extra->StartSelected();
  ASSERT_NE(VisibleDialog(), nullptr);
  AnswerDialog(true);
  // Checked right after the answer and before the difficulty screen is awaited: Yes deletes the
  // autosave at once, not when the new mission finally starts.
  EXPECT_FALSE(SaveExists(autosave));
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.selectDifficulty));
  MenuSelectDifficulty* difficulty = Difficulty();
  ASSERT_NE(difficulty, nullptr);
  ASSERT_NE(difficulty->m_pLevelData, nullptr);
  EXPECT_EQ(difficulty->m_pLevelData->m_MapPath, "Data/MapsExtra/FrontierDusk/FrontierDusk.exp");
  EXPECT_EQ(difficulty->m_LevelKind, MenuSelectDifficulty::kKindExtra);
}

}  // namespace
}  // namespace singleplayer_hub_test
