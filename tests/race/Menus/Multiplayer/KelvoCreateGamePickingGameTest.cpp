// The race game's LAN create-game screen on the booted game: a region and
// boost madness chosen by keys host the quarry with the race description
// set up for it; custom maps open the tournament browser in LAN picking,
// where Enter picks and unpicks events, the start button waits for a pick
// and hands the picks over as the map list; the picks survive in the
// profile's "chosen_mp_maps" and a blob that does not hold what it
// announces restores nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/profile_store.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/Levels/MultiplayerGameTypeSettings.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Multiplayer/MenuLanCreateGameKelvo.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace kelvo_create_game_picking_test {
namespace {

using namespace front_end_test;
using Browser = KelvoTournamentMenu;
constexpr int kRight = 205;
// This is the value the map row carries for the quarry, not its position in the row: ChooseMap
// steps until the selected value equals it.
constexpr int kQuarryMapId = 2;

// The picks live in a static list of the browser, not in a screen object, so they would pass from
// one test to the next. The shared state is therefore reset both before and after a test.
class KelvoCreateGamePickingGameTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    Browser::ResetSharedState();
  }
  void TearDown() override {
    engine::Network().Host().SetOpenSessionAnswer(true);
    g_KelvoLogic.currentRace = nullptr;
    Browser::ResetSharedState();
    FrontEndFixture::TearDown();
  }
  static MenuLanCreateGameKelvo* Lan() {
    return dynamic_cast<MenuLanCreateGameKelvo*>(Menu()->GetUIScreen(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, false));
  }
  static Browser* TheBrowser() {
    return dynamic_cast<Browser*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, false));
  }
  // The main menu hands over to the LAN create-game screen as the LAN hub does.
  MenuLanCreateGameKelvo* OpenLan() {
    // A step that fails here returns null instead of asserting, because gtest's ASSERT macros work
    // only in functions that return void. The caller asserts on the result.
    KelvoMainMenu* main = BootToMainMenu("-nologos -port 0");
    if (!main) return nullptr;
    main->SwitchToUI(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, nullptr, 0, false, true);
    // Keys are meant for a screen that has finished opening, so the helper waits until it is idle
    // as well as visible and then lets another half second of frames pass.
    if (!StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_LAN_CREATE_GAME); })) return nullptr;
    Frames(30);
    return Lan();
  }
  void FocusRow(MenuLanCreateGameKelvo* screen, const char* row) {
    // The limit on key presses turns a row that cannot be reached into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 12 && FocusName(screen) != row; ++i) PressKey(kDown);
    ASSERT_EQ(FocusName(screen), row);
  }
  void ChooseMap(MenuLanCreateGameKelvo* screen, int value) {
    FocusRow(screen, "ID_MAP_NAME");
    for (int i = 0; i < 6 && MenuLanCreateGameKelvo::SelectedValue(screen->GetMapRow()) != value; ++i) PressKey(kRight);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(MenuLanCreateGameKelvo::SelectedValue(screen->GetMapRow()), value);
    Frames(5);
  }
  // Custom maps and Enter: the browser in LAN picking, on its events.
  Browser* OpenPicking() {
    MenuLanCreateGameKelvo* screen = OpenLan();
    if (!screen) return nullptr;
    ChooseMap(screen, MenuLanCreateGameKelvo::kMapCustom);
    PressKey(kEnter);
    if (!StepUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU); })) return nullptr;
    Browser* browser = TheBrowser();
    // The tournament browser serves other uses too, so its mode is checked: only LAN picking lets
    // Enter pick events.
    if (!browser || browser->m_nMode != Browser::kModeLanPicking) return nullptr;
    // The first Enter opened the browser on its tournaments; this one goes into the focused
    // tournament and brings up its events.
    PressKey(kEnter);
    if (!StepUntil([browser] { return browser->m_nView == Browser::kViewEvents; })) return nullptr;
    return browser;
  }
  static std::wstring PickedCountText(const Browser* browser) {
    auto* text = dynamic_cast<IUIText*>(browser->m_pPickedRacesGroup->FindElement("T_PickedRacesNo", true));
    // The marker text keeps a missing element apart from one that shows nothing.
    return text ? text->GetShownText() : L"<none>";
  }
  static std::vector<uint8_t> StoredBlob() {
    const auto* value = engine::Profiles().Find(Browser::kChosenMpMapsBlob, CProfileStore::ValueKind::kBinary);
    // A missing value gives the single byte 0xEE, so it cannot be mistaken for a stored blob of
    // length 0, and it fails the check for seven bytes.
    return value ? value->bytes : std::vector<uint8_t>{0xEE};
  }
};

// The main menu's LAN game button, right of multiplayer, opens the race's
// own create-game screen, not the framework's it stands in for.
TEST_F(KelvoCreateGamePickingGameTest, TheMainMenusLanButtonOpensTheRacesCreateGameScreen) {
  KelvoMainMenu* main = BootToMainMenu("-nologos -port 0");
  ASSERT_NE(main, nullptr);
  for (int i = 0; i < 12 && FocusName(main) != "ID_MULTIPLAYER"; ++i) PressKey(kDown);
  ASSERT_EQ(FocusName(main), "ID_MULTIPLAYER");
  PressKey(kRight);
  ASSERT_EQ(FocusName(main), "ID_LAN_CREATE_GAME");
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_LAN_CREATE_GAME); }));
  EXPECT_NE(Lan(), nullptr);
  // The framework's screen is found by its script name. It has to exist and have an id of its own,
  // otherwise the last check would say nothing about which of the two screens opened.
  const int framework = Menu()->GetUIScreenIdByScriptName("MenuLanCreateGame");
  ASSERT_GE(framework, 0);
  ASSERT_NE(framework, g_MainMenuScreenIds._UI_LAN_CREATE_GAME);
  EXPECT_FALSE(Menu()->IsScreenVisible(framework));
}

TEST_F(KelvoCreateGamePickingGameTest, ARegionWithBoostMadnessHostsTheQuarryWithTheRaceSetUpForIt) {
  MenuLanCreateGameKelvo* screen = OpenLan();
  ASSERT_NE(screen, nullptr);
  // The test came here straight from the main menu, yet the way back leads to the LAN menu, as it
  // does for a player who came through it.
  EXPECT_EQ(screen->m_nForcePreviousUI, g_KelvoMenuScreenIds._UI_LAN_MENU);
  EXPECT_FALSE(screen->IsOnline());
  ChooseMap(screen, kQuarryMapId);
  // The mutator rows sit on the advanced page; the row's Yes as a Right gives it.
  auto* boost = dynamic_cast<UIOptionTextSelect*>(screen->FindElement("ID_BOOST_MADNESS", true));
  ASSERT_NE(boost, nullptr);
  boost->SelectOption(1);
  // The capture has to stand before Enter is pressed, since the lines wanted are written while the
  // game is being hosted.
  fs::crashlog::Capture log;
  PressKey(kEnter);
  // Both conditions are needed: the net game can be up while the create-game screen is still
  // closing.
  ASSERT_TRUE(StepUntil([] { return engine::Network().IsNetGame() && !MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_LAN_CREATE_GAME); }));
  EXPECT_NE(log.text().find("[hosting::StartNetGameLevel] loading data/maps/Quarry/Quarry.exp"), std::string::npos)
      << log.text();
  // This message belongs to hosting without a single map, as the test of the picks shows, so with
  // the quarry chosen it must be absent.
  EXPECT_EQ(log.text().find("No map mame found"), std::string::npos) << log.text();
  // The global holds the race as a general object; the dynamic_cast accepts it only if it really
  // is a race description.
  auto* race = dynamic_cast<RaceInfo*>(static_cast<IGSObject*>(g_KelvoLogic.currentRace));
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->GetGameMode(), 0);
  EXPECT_EQ(race->GetLoops(), 3);
  // The whole list is compared, so another mutator left switched on would fail here too.
  EXPECT_EQ(race->GetMutators(), std::vector<std::string>{"BoostMadness"});
  EXPECT_NE(race->m_StartScript.find("Quarry"), std::string::npos) << race->m_StartScript;
  EXPECT_FLOAT_EQ(race->m_SCPointDrain, 5.0f);
}

TEST_F(KelvoCreateGamePickingGameTest, NetworkGameTypesPlayTheirRaceModesWithStuntAndDetonatorCrossed) {
  // Types 1 and 2 swap their numbers, 3 to 6 map to 4, 8, 6 and 9, and a number outside the list,
  // such as 7 or -1, gives -1 for no mode.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 4}, {4, 8}, {5, 6}, {6, 9}, {7, -1}, {-1, -1}};
  for (const auto& [type, mode] : cases) EXPECT_EQ(kelvo_create_game::RaceModeForGameType(type), mode) << type;
}

TEST_F(KelvoCreateGamePickingGameTest, EnterPicksAndUnpicksEventsAndStartHandsThePicksToTheCreateGameScreen) {
  Browser* browser = OpenPicking();
  ASSERT_NE(browser, nullptr);
  ASSERT_NE(browser->m_pStartTournamentButton, nullptr);
  ASSERT_NE(browser->m_pPickedRacesGroup, nullptr);
  EXPECT_TRUE(browser->m_pPickedRacesGroup->IsVisible());
  EXPECT_TRUE(browser->m_pStartTournamentButton->IsVisible());
  EXPECT_FALSE(browser->m_pStartTournamentButton->IsEnabled()) << "nothing picked yet";
  ASSERT_NE(browser->m_pFakeEpisodesFocus, nullptr);
  // Connection 1 is the way down and 0 the way up. The links follow the state of the start button:
  // while it is disabled, Down passes it by and goes to the back button.
  EXPECT_EQ(browser->m_pFakeEpisodesFocus->GetNavigationConnection(1), browser->m_pBackButton)
      << "down leads to back while there is nothing to create";
  ASSERT_GE(browser->GetIconCount(), 2);
  std::vector<TournamentEvent*> events;
  for (int i = 0; i < 2; ++i) {
    // The pad's right arrow, pressed as its button reports it.
    if (i > 0) browser->OnButtonPressed(browser->m_pRightButton, 4);
    // The move to the next card takes some frames. Enter acts on the focused event, so the focus
    // is checked before the key is pressed.
    Frames(20);
    ASSERT_EQ(browser->m_nFocusedEvent, i);
    events.push_back(browser->GetFocusedEvent());
    PressKey(kEnter);
    EXPECT_TRUE(Browser::IsEventPicked(events.back()));
    EXPECT_TRUE(browser->IsFocusPicked());
    IUIElement* mark = browser->GetEventIcon(i)->FindElement("I_MP_Picked", true);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsVisible()) << i;
  }
  // The comparison includes the order: picks are added at the end, in the order they were made.
  EXPECT_EQ(Browser::s_PickedRaces, events);
  EXPECT_EQ(PickedCountText(browser), L"2");
  EXPECT_TRUE(browser->m_pStartTournamentButton->IsEnabled());
  // A keyboard player reaches "Create game" once it can be pressed: Down
  // from the cards lands on it, and Up leads back.
  EXPECT_EQ(browser->m_pFakeEpisodesFocus->GetNavigationConnection(1), browser->m_pStartTournamentButton);
  EXPECT_EQ(browser->m_pStartTournamentButton->GetNavigationConnection(0), browser->m_pFakeEpisodesFocus);
  browser->FocusControl(browser->m_pFakeEpisodesFocus, true);
  PressKey(kDown);
  EXPECT_EQ(FocusName(browser), "B_StartTournament");
  // The focus has to return to the cards, because Enter on the start button would host the game
  // instead of changing a pick.
  browser->FocusControl(browser->m_pFakeEpisodesFocus, true);
  Frames(5);
  // A second Enter takes the focused one out again, a third puts it back last.
  PressKey(kEnter);
  // The second card still has the focus, so Enter takes out events[1] and leaves the first pick
  // alone.
  EXPECT_FALSE(Browser::IsEventPicked(events[1]));
  EXPECT_FALSE(browser->IsFocusPicked());
  EXPECT_EQ(PickedCountText(browser), L"1");
  PressKey(kEnter);
  // The event put back goes to the end. It was the last of two before, so the list equals the
  // original again.
  EXPECT_EQ(Browser::s_PickedRaces, events);

  // The create-game screen takes the picks as its rotation and hosts at once;
  // with no single map chosen the race description names none.
  fs::crashlog::Capture log;
  browser->OnButtonPressed(browser->m_pStartTournamentButton, 4);
  ASSERT_TRUE(StepUntil([] { return engine::Network().IsNetGame() && !MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_LAN_CREATE_GAME); }));
  EXPECT_NE(log.text().find("[MenuLanCreateGameKelvo::FillCurrentRaceInfo] No map mame found"), std::string::npos)
      << log.text();
  // Only the start of the line is checked, because the map comes from the picks and not from a
  // choice made in this test.
  EXPECT_NE(log.text().find("[hosting::StartNetGameLevel] loading"), std::string::npos) << log.text();
  EXPECT_EQ(Browser::s_PickedRaces, events) << "two picks keep their order";
  // The profile keeps the picks, and the next profile load brings them back.
  g_pKelvoGame->SaveProfileData();
  std::vector<uint8_t> blob = StoredBlob();
  // The blob is one count byte and three bytes for each pick, so two picks take 1 + 2 * 3 = 7
  // bytes.
  ASSERT_EQ(blob.size(), 7u);
  EXPECT_EQ(blob[0], 2);
  for (size_t k = 0; k < 2; ++k) {
    const TournamentManager::EventPlace place = GetTournamentManager()->LocateEvent(Browser::s_PickedRaces[k]);
    // Pick k starts at byte 1 + 3 * k: the first fills bytes 1 to 3, the second bytes 4 to 6, in
    // the order tournament, event, group.
    EXPECT_EQ(blob[1 + 3 * k], place.tournament) << k;
    EXPECT_EQ(blob[2 + 3 * k], place.event) << k;
    EXPECT_EQ(blob[3 + 3 * k], place.group) << k;
  }
  const std::vector<TournamentEvent*> saved = Browser::s_PickedRaces;
  // The list is emptied before the load, so the picks found afterwards can only have come from the
  // profile.
  Browser::s_PickedRaces.clear();
  g_pKelvoGame->OnProfileLoaded(true);
  EXPECT_EQ(Browser::s_PickedRaces, saved);
}

TEST_F(KelvoCreateGamePickingGameTest, ABlobRestoresItsRacesOnlyWhenItHoldsWhatItAnnounces) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  TournamentManager* manager = GetTournamentManager();
  ASSERT_NE(manager, nullptr);
  TournamentEvent* first = manager->GetEvent(0, 0);
  TournamentEvent* second = manager->GetEvent(0, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The places are asked from the manager, so the blobs hold what saving would write for these two
  // events whatever their position in the lists.
  const TournamentManager::EventPlace a = manager->LocateEvent(first), b = manager->LocateEvent(second);
  const auto byte = [](int v) { return static_cast<uint8_t>(v); };
  const std::vector<uint8_t> twoTriples = {byte(a.tournament), byte(a.event), byte(a.group),
                                           byte(b.tournament), byte(b.event), byte(b.group)};
  struct Case {
    const char* what;
    std::vector<uint8_t> blob;
    std::vector<TournamentEvent*> restored;
  };
  std::vector<Case> cases = {
      {"two announced, two given", {}, {first, second}},
      {"three announced, two given", {}, {}},
      {"two given and a byte more", {}, {}},
      {"a triple naming no event is skipped", {}, {second}},
      {"no blob at all", {}, {}},
  };
  cases[0].blob = {2};
  cases[0].blob.insert(cases[0].blob.end(), twoTriples.begin(), twoTriples.end());
  cases[1].blob = cases[0].blob;
  // Three announced races would need 1 + 3 * 3 = 10 bytes, but the blob has 7. Nothing is
  // restored, not even the two triples that are complete.
  cases[1].blob[0] = 3;
  cases[2].blob = cases[0].blob;
  // The length has to match exactly: 8 bytes for two announced races is refused just like a blob
  // that is too short.
  cases[2].blob.push_back(0);
  cases[3].blob = cases[0].blob;
  // Byte 3 is the group of the first triple. The length still fits the count, so only that triple
  // is dropped and the second event is restored.
  cases[3].blob[3] = 200;  // list 200 does not exist
  for (const Case& c : cases) {
    // One pick stands in the list before the load, so a case that expects nothing also proves that
    // a refused or missing blob empties the list instead of leaving the old picks.
    Browser::s_PickedRaces = {first};
    // An empty vector stands for no stored value, so the entry is deleted rather than written with
    // length 0.
    if (c.blob.empty()) {
      engine::Profiles().Delete(Browser::kChosenMpMapsBlob);
    } else {
      engine::Profiles().SetBinary(Browser::kChosenMpMapsBlob, c.blob.data(), c.blob.size());
    }
    Browser::LoadChosenMpMaps();
    EXPECT_EQ(Browser::s_PickedRaces, c.restored) << c.what;
  }
}

TEST_F(KelvoCreateGamePickingGameTest, RemovingFillsTheGapWithTheLastAndClearingKeepsOtherListsRaces) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  TournamentManager* manager = GetTournamentManager();
  ASSERT_NE(manager, nullptr);
  TournamentEvent* e0 = manager->GetEvent(0, 0);
  TournamentEvent* e1 = manager->GetEvent(0, 1);
  TournamentEvent* e2 = manager->GetEvent(1, 0);
  ASSERT_TRUE(e0 && e1 && e2);
  Browser::s_PickedRaces = {e0, e1, e2};
  // The last pick moves into the freed place: from e0, e1, e2 the removal of e1 leaves e0, e2.
  Browser::RemovePickedRace(e1);
  EXPECT_EQ(Browser::s_PickedRaces, (std::vector<TournamentEvent*>{e0, e2}));

  // A race of another list stays through the clear and still goes into the blob.
  Tournament elsewhere;
  // Which list a race belongs to is decided by its tournament's group, so a group one above the
  // current one makes this race foreign to the browser.
  elsewhere.m_Group = manager->GetCurrentGroup() + 1;
  TournamentEvent other;
  other.m_Tournament = &elsewhere;
  Browser* browser = dynamic_cast<Browser*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, true));
  ASSERT_NE(browser, nullptr);
  browser->SetBrowserMode(Browser::kModeLanPicking);
  Browser::s_PickedRaces = {e0, &other, e1, e2};
  // Three of the four picks count. e2 is from another tournament than e0 and e1 but from the same
  // list, so it belongs to the count and also goes with the clear.
  EXPECT_EQ(browser->CountPickedInList(), 3);
  browser->ClearPickedRaces();
  EXPECT_EQ(Browser::s_PickedRaces, std::vector<TournamentEvent*>{&other});
  EXPECT_EQ(browser->CountPickedInList(), 0);
  // The list holds plain pointers, and one of them points to a local event, so it is emptied
  // before that event goes out of scope.
  Browser::s_PickedRaces.clear();
}

TEST_F(KelvoCreateGamePickingGameTest, TheShuffleKeepsOneOrTwoPicksInOrderAndTheLastOfMoreLast) {
  std::vector<TournamentEvent> events(5);
  for (size_t count = 1; count <= events.size(); ++count) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      // A fixed seed before each shuffle makes a failure repeatable; the message further down
      // names the count and the seed.
      RandomSetSeed(seed);
      std::vector<TournamentEvent*> picked;
      // The events lie next to each other in one vector, so their addresses rise with the index
      // and picked is already in sorted order. The last check relies on that.
      for (size_t i = 0; i < count; ++i) picked.push_back(&events[i]);
      Browser::s_PickedRaces = picked;
      // The argument is the index of the last pick, 4 for five picks. That pick keeps its place,
      // so with one or two picks there is nothing left to exchange.
      Browser::ShufflePickedRaces(count - 1);
      if (count <= 2) {
        EXPECT_EQ(Browser::s_PickedRaces, picked) << count;
      }
      EXPECT_EQ(Browser::s_PickedRaces.back(), picked.back()) << count << " seed " << seed;
      std::vector<TournamentEvent*> sorted = Browser::s_PickedRaces;
      std::sort(sorted.begin(), sorted.end());
      // Sorting undoes whatever order the shuffle made. If the result equals picked, the same
      // events are there, each exactly once.
      EXPECT_EQ(sorted, picked) << "a shuffle loses or doubles no pick";
    }
  }
  // The picks point into the local vector, so the shared list is emptied before the vector is
  // destroyed.
  Browser::s_PickedRaces.clear();
}

}  // namespace
}  // namespace kelvo_create_game_picking_test
