// The tournament browser on the booted game: the hub's custom tournament
// opens the quick race's cards from data/, Enter opens the first card's
// events sliding in with their race information, and Enter on the focused
// event sets the race up for it and hands the garage 1; reopening with 3
// selects that event again, a change of mode starts afresh, and a level
// start makes the next opening start afresh too.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "platform/engine/media/sound_layer.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/LoadingScreen.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace kelvo_tournament_menu_test {
namespace {

using namespace front_end_test;

// The garage of later work: it keeps what the switch handed it, and its
// back returns to the browser's events with 2, as the garage's does.
class TournamentGarageProbe : public UIMainMenuScreen {
 public:
  void OnKeyEscape() override {
    SwitchToUIOwned(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, new UIDataInt(KelvoTournamentMenu::kOpenEvents), 0,
                    false, true);
  }
  static CRTTIGameScript<TournamentGarageProbe> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Show(void* data) override {
    ++shows;
    auto* value = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data));
    received = value ? value->m_Value : -1;
    UIMainMenuScreen::Show(nullptr);
  }
  int shows = 0;
  int received = -2;
};
CRTTIGameScript<TournamentGarageProbe> TournamentGarageProbe::s_RTTI("TournamentGarageProbe", 0x303C0,
                                                                     &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

constexpr const char* kGarageProbeLayout =
    "screen(\"TournamentGarageProbe\")\n"
    "element(\"UIButton\", \"B_Back\") {\n  size(200.0, 40.0)\n  focus()\n}\n";

class KelvoTournamentMenuGameTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    KelvoTournamentMenu::ResetSharedState();
  }
  void TearDown() override {
    g_KelvoLogic.currentRace = nullptr;
    KelvoTournamentMenu::ResetSharedState();
    FrontEndFixture::TearDown();
  }
  // The game booted to its hub with the garage stand-in in place; null when
  // the hub never stands.
  KelvoKelvaraMenu* OpenHub() {
    CopyBundledData();
    WriteDataFile("Data/menu/scr/GameGarageMenu.xui", kGarageProbeLayout);
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); });
    if (FocusName(Main()) != "ID_SINGLEPLAYER") return nullptr;
    PressKey(kEnter);
    const int id = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
    if (!StepUntil([id] { return IsUIScreenVisibleAndIdle(id); })) return nullptr;
    return dynamic_cast<KelvoKelvaraMenu*>(Menu()->GetUIScreen(id, false));
  }
  // The hub's custom tournament by the keys: the browser on its cards.
  KelvoTournamentMenu* OpenQuickRaceByKeys(KelvoKelvaraMenu* hub) {
    for (int i = 0; i < 6 && FocusName(hub) != "ID_CUSTOM_TOURNAMENT"; ++i) PressKey(kDown);
    if (FocusName(hub) != "ID_CUSTOM_TOURNAMENT") return nullptr;
    PressKey(kEnter);
    return StepUntilBrowserIdle() ? Browser() : nullptr;
  }
  static KelvoTournamentMenu* Browser() {
    return dynamic_cast<KelvoTournamentMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, false));
  }
  static TournamentGarageProbe* Garage() {
    return dynamic_cast<TournamentGarageProbe*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_GARAGE_MENU, false));
  }
  bool StepUntilBrowserIdle() {
    return StepUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU); });
  }
  // Back from the garage by its key: the browser's events again.
  bool BackFromGarage() {
    if (!StepUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_GARAGE_MENU); })) return false;
    PressKey(kEscape);
    return StepUntilBrowserIdle();
  }
  // The menus' return after a race: the quit fade reopens the browser with 3.
  bool ReturnAfterRace() {
    Menu()->MenuInGame_QuitFade();
    return StepUntilBrowserIdle();
  }
  static int SoundCount(size_t from, const char* name) {
    const auto& log = engine::Sound().GetLog();
    return static_cast<int>(
        std::count_if(log.begin() + static_cast<long>(from), log.end(), [name](const std::string& line) {
          return line.find(name) != std::string::npos;
        }));
  }
  static std::wstring ShownText(IUIElement* root, const char* name) {
    auto* text = root ? dynamic_cast<IUIText*>(root->FindElement(name, true)) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
};

TEST_F(KelvoTournamentMenuGameTest, CustomTournamentOpensTheCardsAndEnterSlidesTheFirstCardsEventsIn) {
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  KelvoTournamentMenu* browser = OpenQuickRaceByKeys(hub);
  ASSERT_NE(browser, nullptr);
  EXPECT_NE(engine::ui::DumpUI().find("class KelvoTournamentMenu \"GameTournamentMenu\""), std::string::npos);
  EXPECT_EQ(browser->m_nMode, KelvoTournamentMenu::kModeQuickRace);
  EXPECT_EQ(browser->m_nView, KelvoTournamentMenu::kViewEpisodes);
  std::string title;
  browser->GetMenuTitle(title, "");
  EXPECT_EQ(title, "&MenuTitle_UI_QUICK_RACE_MENU&");
  ASSERT_NE(browser->m_pContinueButton, nullptr);
  EXPECT_TRUE(browser->m_pContinueButton->IsEnabled());
  // The quick race shows no rank: the experience box takes its place.
  ASSERT_NE(browser->m_pPlayerRank, nullptr);
  EXPECT_FALSE(browser->m_pPlayerRank->IsVisible());
  EXPECT_FLOAT_EQ(browser->m_pPlayerXp->GetRelativePos().y, browser->m_pPlayerRank->GetRelativePos().y);

  const size_t sounds = engine::Sound().GetLog().size();
  PressKey(kEnter);
  EXPECT_EQ(SoundCount(sounds, "race_title.wav"), 1);
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nView == KelvoTournamentMenu::kViewEventsSliding; }));
  // Sliding: the first icon leaves the end marker and sweeps over it.
  KelvoTournamentEventIcon* first = browser->GetEventIcon(0);
  ASSERT_NE(first, nullptr);
  const float start = browser->m_pEndMarker->GetRelativePos().x;
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nView == KelvoTournamentMenu::kViewEvents; }));
  EXPECT_GE(SoundCount(sounds, "whoosh_map.wav"), 1);
  EXPECT_LT(first->GetRelativePos().x, start);
  EXPECT_FLOAT_EQ(first->GetRelativePos().x, browser->m_pIconTemplate->GetRelativePos().x);
  const int count = browser->GetIconCount();
  ASSERT_GT(count, 1);
  for (int i = 0; i < KelvoTournamentMenu::kIconCount; ++i) {
    EXPECT_EQ(browser->GetEventIcon(i)->IsVisible(), i < count) << i;
  }
  // Every icon stands right of the one before it.
  EXPECT_GT(browser->GetEventIcon(1)->GetRelativePos().x, first->GetRelativePos().x + first->GetWidth());
  EXPECT_EQ(ShownText(browser->m_pRaceInfoLower, "T_RaceName"), L"OVAL");
  EXPECT_EQ(ShownText(browser->m_pRaceInfoUpper, "T_GameMode"), L"RACE");
  EXPECT_EQ(ShownText(browser->m_pRaceInfoUpper, "T_RacingIn_Realm"), L"LOWLANDS");
  auto* modeIcon = dynamic_cast<IUIImage*>(browser->m_pRaceInfoUpper->FindElement("I_GameMode", true));
  ASSERT_NE(modeIcon, nullptr);
  EXPECT_STREQ(modeIcon->GetTexture(), "icon_gamemode_simplerace");
}

TEST_F(KelvoTournamentMenuGameTest, EnterOnTheFocusedEventSetsItsRaceUpAndHandsTheGarageOne) {
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  KelvoTournamentMenu* browser = OpenQuickRaceByKeys(hub);
  ASSERT_NE(browser, nullptr);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nView == KelvoTournamentMenu::kViewEvents; }));
  TournamentEvent* event = browser->GetFocusedEvent();
  ASSERT_NE(event, nullptr);
  ASSERT_TRUE(event->m_Available);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return Garage() && Garage()->shows == 1; }));
  EXPECT_EQ(Garage()->received, KelvoTournamentMenu::kGarageFromTournament);
  RaceInfo* race = dynamic_cast<RaceInfo*>(static_cast<IGSObject*>(g_KelvoLogic.currentRace));
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race, event->m_Race);
  EXPECT_EQ(race->m_ShowName, "&Race_Oval&");
  EXPECT_EQ(race->m_Event, event);
  EXPECT_EQ(race->m_GameMode, event->m_GameMode);
  EXPECT_EQ(race->m_Mutators, event->m_Mutators);
  EXPECT_EQ(race->m_FromEvent, 0) << "a quick race counts for no career";
  ASSERT_EQ(race->m_AiCars.size(), 9u);
  for (const AiCarEntry& car : race->m_AiCars) EXPECT_NE(car.car, nullptr);
  EXPECT_EQ(KelvoTournamentMenu::s_ChosenEventName, event->m_Name);
  EXPECT_NE(event->m_Played, 0);

  // Back from the garage the browser comes up on the events of that event.
  ASSERT_TRUE(BackFromGarage());
  EXPECT_EQ(browser->m_nView, KelvoTournamentMenu::kViewEvents);
  EXPECT_EQ(browser->GetFocusedEvent(), event);
}

TEST_F(KelvoTournamentMenuGameTest, SoloModesRaceNoOpponentsAndEveryOtherModeNine) {
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  KelvoTournamentMenu* browser = OpenQuickRaceByKeys(hub);
  ASSERT_NE(browser, nullptr);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nView == KelvoTournamentMenu::kViewEvents; }));
  struct Case {
    int type;
    size_t opponents;
    int ghostKind;
  };
  // Time challenge, time attack (without a recorded ghost), gate and ghost
  // challenges race alone.
  const Case cases[] = {{0, 9, -1}, {2, 9, -1}, {3, 0, -1}, {5, 0, 0}, {8, 9, -1}, {11, 0, -1}, {12, 0, 1}};
  int garageShows = 0;
  for (const Case& c : cases) {
    TournamentEvent* event = browser->GetFocusedEvent();
    ASSERT_NE(event, nullptr);
    event->m_GameMode = c.type;
    ASSERT_NE(browser->FindFocusedRaceInfo(), nullptr);
    event->m_Race->m_GhostKind = -1;
    PressKey(kEnter);
    ASSERT_TRUE(StepUntil([&garageShows] { return Garage() && Garage()->shows == garageShows + 1; })) << c.type;
    ++garageShows;
    EXPECT_EQ(event->m_Race->m_AiCars.size(), c.opponents) << c.type;
    EXPECT_EQ(event->m_Race->m_GhostKind, c.ghostKind) << c.type;
    EXPECT_EQ(event->m_Race->m_GameMode, c.type);
    ASSERT_TRUE(BackFromGarage()) << c.type;
  }
}

TEST_F(KelvoTournamentMenuGameTest, TheGaragesTwoKeepsTheEventTheReturnsThreeReselectsItAndAHideWithoutOneResets) {
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  KelvoTournamentMenu* browser = OpenQuickRaceByKeys(hub);
  ASSERT_NE(browser, nullptr);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nView == KelvoTournamentMenu::kViewEvents; }));
  ASSERT_GE(browser->GetIconCount(), 2);
  // The card's second event, opened as a played career would open it.
  browser->GetSelectedTournament()->m_Events[1]->m_Available = true;
  ASSERT_TRUE(ui_driver::UIDriver([this](int n) { Frames(n); }).ClickElement("GameTournamentMenu/G_Arrows/ID_RIGHT_GROUP/B_Right"));
  ASSERT_EQ(browser->m_nFocusedEvent, 1);
  const std::string second = browser->GetFocusedEvent()->m_Name;
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return Garage() && Garage()->shows == 1; }));
  ASSERT_EQ(KelvoTournamentMenu::s_ChosenEventName, second);
  ASSERT_TRUE(BackFromGarage());
  EXPECT_EQ(browser->m_nFocusedEvent, 1) << "the same mode keeps the selection";

  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return Garage() && Garage()->shows == 2; }));
  // The menus' return after the race: the same event, in the events view.
  ASSERT_TRUE(ReturnAfterRace());
  EXPECT_EQ(browser->m_nView, KelvoTournamentMenu::kViewEvents);
  EXPECT_EQ(browser->m_nFocusedEvent, 1);
  EXPECT_EQ(browser->GetFocusedEvent()->m_Name, second);
  EXPECT_TRUE(KelvoTournamentMenu::s_ChosenEventName.empty());

  // Back to the cards, back to the hub: that hide kept no event, so the
  // next opening starts from the first event.
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nView == KelvoTournamentMenu::kViewEpisodes; }));
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_KELVARA_MENU); }));
  ASSERT_EQ(OpenQuickRaceByKeys(hub), browser);
  EXPECT_EQ(browser->m_nFocusedEvent, 0);
  EXPECT_EQ(browser->m_nView, KelvoTournamentMenu::kViewEpisodes);
}

TEST_F(KelvoTournamentMenuGameTest, ALevelStartingMarksTheBrowserAndAnotherModeStartsAfresh) {
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  KelvoTournamentMenu* browser = OpenQuickRaceByKeys(hub);
  ASSERT_NE(browser, nullptr);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nView == KelvoTournamentMenu::kViewEvents; }));
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return Garage() && Garage()->shows == 1; }));
  // What the garage's start does: the selected race loads.
  KelvoMainMenu::StartSelectedRace();
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nMode == KelvoTournamentMenu::kModeNone; }));
  test_support::RunThroughLoadingScreen([this](int n) { Frames(n); });
  // The race's end put its result screen up; the return must take it down,
  // or it stands under the browser until the next race loads.
  const int result = g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE;
  ASSERT_GE(result, 0);
  Menu()->ShowMenuScreenWith(result, nullptr, false, -1);
  ASSERT_TRUE(StepUntil([result] { return Menu()->IsScreenVisible(result); }));
  ASSERT_TRUE(ReturnAfterRace());
  EXPECT_FALSE(Menu()->IsScreenVisible(result));
  // The dump lists it among the hidden screens only.
  const std::string dump = engine::ui::DumpUI();
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("screen ")) continue;
    EXPECT_EQ(line.find("MenuInGameResultSimpleRace"), std::string::npos) << line;
  }
  EXPECT_NE(dump.find("\"MenuInGameResultSimpleRace\" layout"), std::string::npos) << "the screen is still registered";
  EXPECT_EQ(browser->m_nView, KelvoTournamentMenu::kViewEvents);
  EXPECT_EQ(browser->m_nFocusedEvent, 0);
  EXPECT_EQ(KelvoTournamentMenu::s_LastMode, KelvoTournamentMenu::kModeNone);
}

TEST_F(KelvoTournamentMenuGameTest, TheCareerCentresTheFirstTournamentAndRightStepsTheCarouselToTheLockedNext) {
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_SeenMask |= KelvoKelvaraMenu::kSeenTournamentWelcome;
  for (int i = 0; i < 6 && FocusName(hub) != "ID_TOURNAMENT"; ++i) PressKey(kDown);
  ASSERT_EQ(FocusName(hub), "ID_TOURNAMENT");
  PressKey(kEnter);
  ASSERT_TRUE(StepUntilBrowserIdle());
  KelvoTournamentMenu* browser = Browser();
  ASSERT_NE(browser, nullptr);
  // The bundled career counts two tournaments besides the challenges.
  ASSERT_EQ(browser->GetTournamentCount(), 2);
  for (int card = 0; card < 7; ++card) {
    EXPECT_EQ(browser->GetCard(card)->IsVisible(), card == 3 || card == 4) << card;
  }
  EXPECT_EQ(ShownText(browser->GetCard(3), "T_Stars"), L"0/6");
  EXPECT_TRUE(browser->GetCard(3)->FindElement("G_Stars_Unlocked", true)->IsVisible());
  EXPECT_EQ(ShownText(browser->GetCard(4), "T_StarsToUnlock"), L"5");
  auto* locked = dynamic_cast<IUIImage*>(browser->GetCard(4)->FindElement("I_Screenshot", true));
  EXPECT_STREQ(locked->GetTexture(), "card_event_locked_screen");
  auto* mode = dynamic_cast<IUIImage*>(browser->GetCard(3)->FindElement("I_GameMode_0", true));
  EXPECT_TRUE(mode->IsVisible());
  EXPECT_STREQ(mode->GetTexture(), "icon_gamemode_simplerace");
  EXPECT_FALSE(browser->GetCard(3)->FindElement("I_GameMode_2", true)->IsVisible()) << "two events, two icons";
  // One mark a counted tournament; the layout's third stands for none.
  for (int mark = 0; mark < 3; ++mark) {
    IUIElement* shown = browser->m_pTournamentProgress->FindElement(("G_Event" + std::to_string(mark)).c_str(), true);
    ASSERT_NE(shown, nullptr) << mark;
    EXPECT_EQ(shown->IsVisible(), mark < 2) << mark;
  }
  // Ten stars open the next episode; none earned yet.
  EXPECT_TRUE(browser->m_pUnlockNextEpisodeInfo->IsVisible());
  EXPECT_EQ(ShownText(browser->m_pUnlockNextEpisodeInfo, "T_ToUnlockHeader"), L"10 stars to open the next episode");

  const size_t sounds = engine::Sound().GetLog().size();
  ASSERT_TRUE(ui_driver::UIDriver([this](int n) { Frames(n); }).ClickElement("GameTournamentMenu/G_Arrows/ID_RIGHT_GROUP/B_Right"));
  EXPECT_EQ(browser->m_nSelected, 1);
  EXPECT_TRUE(browser->m_bCarouselMoving);
  EXPECT_EQ(SoundCount(sounds, "menu_tournament_whoosh_select_map_00.wav"), 1);
  ASSERT_TRUE(StepUntil([browser] { return !browser->m_bCarouselMoving; }));
  EXPECT_FALSE(browser->GetCard(4)->IsVisible());
  EXPECT_TRUE(browser->GetCard(2)->IsVisible());
  // The locked tournament does not open.
  PressKey(kEnter);
  Frames(30);
  EXPECT_EQ(browser->m_nView, KelvoTournamentMenu::kViewEpisodes);
  EXPECT_FALSE(browser->m_pContinueButton->IsEnabled());
}

}  // namespace
}  // namespace kelvo_tournament_menu_test
