// The single-player hub on the booted game: the main menu's single player
// opens it and back returns there; the quick event and the frames' end hand
// the event set-up the right mode; the quick event and custom tournament
// choose a race first; the tournament buttons ready the browser, or lead to
// the welcome while the player has not seen it.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace kelvo_kelvara_menu_test {
namespace {

using namespace front_end_test;

// A screen the hub opens, standing in for screens of later work: it keeps
// what the switch handed it (the hub keeps the holder) and, as the
// tournament browser, the mode set.
class HubTargetProbe : public UIMainMenuScreen, public IKelvoTournamentBrowser {
 public:
  // The name in the definition below matches the screen() line of kProbeLayout, which is how a
  // layout file written by a test ends up as this class.
  static CRTTIGameScript<HubTargetProbe> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Records the hand-over before the base class runs. The base gets null instead of the data, so
  // the probe alone interprets what the hub passed.
  void Show(void* data) override {
    ++shows;
    // A void pointer carries no type, so it goes back through IUIData before dynamic_cast can ask
    // for the integer. Null or another data type ends as -1.
    auto* value = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data));
    received = value ? value->m_Value : -1;
    UIMainMenuScreen::Show(nullptr);
  }
  void SetBrowserMode(int value) override { mode = value; }
  TournamentManager* GetBrowserTournamentManager() override { return GetTournamentManager(); }
  // The tests never reset this, so they wait for it to pass an earlier count.
  int shows = 0;
  // -2 means not shown yet, -1 shown without an integer, and anything else is the value handed
  // over.
  int received = -2;
  // Set apart from Show, so a test can see that the hub readied the browser without opening it.
  int mode = -1;
};
CRTTIGameScript<HubTargetProbe> HubTargetProbe::s_RTTI("FrontEndHubTargetProbe", 0x301B0, &NoRTTIFields,
                                                       &UIMainMenuScreen::s_RTTI);

// The same text is written under several file names. Each name has its own screen id, so each
// stands for a different target with its own counters.
constexpr const char* kProbeLayout =
    "screen(\"FrontEndHubTargetProbe\")\n"
    "element(\"UIButton\", \"B_Back\") {\n  size(200.0, 40.0)\n  focus()\n}\n";

class KelvoKelvaraMenuGameTest : public FrontEndFixture {
 protected:
  // The quick event leaves this global pointing at a race owned by a logic record. It is cleared
  // before the base tears the game down, so it does not outlive that race.
  void TearDown() override {
    g_KelvoLogic.currentRace = nullptr;
    FrontEndFixture::TearDown();
  }
  // Single player from the booted main menu: the hub standing, or null.
  KelvoKelvaraMenu* OpenHub() {
    // Layouts a test supplies must be written before this call, because it boots the game. The
    // focus is checked first so that Enter is known to land on single player.
    KelvoMainMenu* main = BootToMainMenu();
    if (!main || FocusName(main) != "ID_SINGLEPLAYER") return nullptr;
    PressKey(kEnter);
    const int id = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
    if (!StepUntil([id] { return IsUIScreenVisibleAndIdle(id); })) return nullptr;
    return dynamic_cast<KelvoKelvaraMenu*>(Menu()->GetUIScreen(id, false));
  }
  // Null when the screen has not been made yet or is of another class, so the first lookup of a
  // layout needs a check.
  static HubTargetProbe* Probe(const char* layout) {
    return dynamic_cast<HubTargetProbe*>(Menu()->GetUIScreen(Menu()->GetMenuScreenId(layout), false));
  }
  // The probe shown once more since `before`.
  bool StepUntilShown(const char* layout, int before) {
    // The probe is looked up again on every step because it may not exist until the switch makes
    // it. With `before` at 1, the wait ends when shows reaches 2.
    return StepUntil([layout, before] { return Probe(layout) && Probe(layout)->shows > before; });
  }
  // Switches straight to the hub instead of pressing back. The result of the wait is dropped, so a
  // hub that fails to return shows up in the caller's next check.
  void BackToHub() {
    Menu()->ShowMenuScreen(g_KelvoMenuScreenIds._UI_KELVARA_MENU, nullptr, false, -1);
    const int id = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
    StepUntil([id] { return IsUIScreenVisibleAndIdle(id); });
  }
  // Calls the handler directly, past focus and the enabled state. That is how ID_DLC can be
  // pressed although the hub shows it disabled.
  static void Press(KelvoKelvaraMenu* hub, const char* name) {
    hub->OnButtonPressed(dynamic_cast<UIButton*>(hub->FindElement(name, true)), 0);
  }
  // `from` is a log size taken earlier, so sounds played before that moment do not count.
  static int Whooshes(size_t from) {
    int count = 0;
    const auto& log = engine::Sound().GetLog();
    for (size_t i = from; i < log.size(); ++i) {
      count += log[i].find(UIMainMenuScreen::kWhooshSound) != std::string::npos ? 1 : 0;
    }
    return count;
  }
};

TEST_F(KelvoKelvaraMenuGameTest, SinglePlayerOpensTheHubFromTheDataAndBackReturnsToTheMainMenu) {
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class KelvoKelvaraMenu \"GameKelvaraMenu\""), std::string::npos) << dump;
  EXPECT_EQ(FocusName(hub), "ID_QUICK_EVENT");
  for (UIButton* button : {hub->m_pTimeAttackButton, hub->m_pQuickEventButton, hub->m_pTournamentButton,
                           hub->m_pCustomTournamentButton, hub->m_pGarageButton}) {
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsVisible() && button->IsEnabled()) << button->GetName();
  }
  // The bundled game has no downloadable pack 1: shown, but not to be chosen.
  ASSERT_FALSE(KelvoGame::IsContentInstalled(1));
  EXPECT_TRUE(hub->m_pDlcButton->IsVisible());
  EXPECT_FALSE(hub->m_pDlcButton->IsEnabled());
  PressKey(kEscape);
  EXPECT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); }));
}

TEST_F(KelvoKelvaraMenuGameTest, QuickEventHandsZeroWithOneWhooshAndTheFramesEndHandsTheEventModeChosen) {
  WriteDataFile("Data/menu/scr/GameEventMenu.xui", kProbeLayout);
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  // Before any quick event the frames' end opens the custom tournament's set-up.
  hub->HideMainMenuFramesEnd();
  ASSERT_TRUE(StepUntilShown("GameEventMenu.xui", 0));
  EXPECT_EQ(Probe("GameEventMenu.xui")->received, KelvoKelvaraMenu::kEventModeCustom);
  BackToHub();
  ASSERT_EQ(FocusName(hub), "ID_QUICK_EVENT");
  // Taken after the return to the hub, so the sounds of the earlier switches stay out of the
  // count.
  const size_t sounds = engine::Sound().GetLog().size();
  PressKey(kEnter);
  // Either state proves the hub is leaving: it may still be moving out or already be hidden once
  // the key press has run.
  EXPECT_TRUE(hub->IsInTransition() || !hub->IsVisible());
  ASSERT_TRUE(StepUntilShown("GameEventMenu.xui", 1));
  EXPECT_EQ(Probe("GameEventMenu.xui")->received, KelvoKelvaraMenu::kEventModeQuick);
  EXPECT_EQ(Whooshes(sounds), 1);
  BackToHub();
  // The same call that gave the custom mode at the start now gives the quick one, so the hub keeps
  // the mode of the last quick event after it is shown again.
  hub->HideMainMenuFramesEnd();
  ASSERT_TRUE(StepUntilShown("GameEventMenu.xui", 2));
  EXPECT_EQ(Probe("GameEventMenu.xui")->received, KelvoKelvaraMenu::kEventModeQuick);
}

TEST_F(KelvoKelvaraMenuGameTest, QuickEventChoosesTheFirstRaceAndDoesNothingWithoutAnyGameLogic) {
  WriteDataFile("Data/menu/scr/GameEventMenu.xui", kProbeLayout);
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  ASSERT_FALSE(g_KelvoLogic.logic.empty());
  g_KelvoLogic.currentRace = nullptr;
  // The records are moved aside and put back before the checks. A moved-from container has no
  // guaranteed content, hence the explicit clear.
  auto logic = std::move(g_KelvoLogic.logic);
  g_KelvoLogic.logic.clear();
  Press(hub, "ID_QUICK_EVENT");
  // Gives a wrongly started switch time to show itself before the checks.
  Frames(30);
  g_KelvoLogic.logic = std::move(logic);
  EXPECT_EQ(Probe("GameEventMenu.xui"), nullptr);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_KelvoMenuScreenIds._UI_KELVARA_MENU);
  EXPECT_EQ(g_KelvoLogic.currentRace, nullptr);
  // Starts from an index other than 0, so the 0 expected below can only come from the press.
  g_KelvoLogic.currentLogicIndex = 3;
  Press(hub, "ID_QUICK_EVENT");
  ASSERT_TRUE(StepUntilShown("GameEventMenu.xui", 0));
  EXPECT_EQ(g_KelvoLogic.currentLogicIndex, 0);
  IKelvoLogicRecord* first = KelvoGame::GetKelvoLogicAt(0);
  ASSERT_NE(first, nullptr);
  ASSERT_GT(first->GetRaceCount(), 0);
  EXPECT_EQ(g_KelvoLogic.currentRace, first->GetRace(0));
}

TEST_F(KelvoKelvaraMenuGameTest, TournamentButtonsStayInertWithoutTheBrowser) {
  // A screen in the browser's place that is no browser.
  WriteDataFile("Data/menu/scr/GameTournamentMenu.xui",
                "screen(\"UIMainMenuScreen\")\nelement(\"UIButton\", \"B_Back\") {\n  size(200.0, 40.0)\n}\n");
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  for (const char* name : {"ID_TOURNAMENT", "ID_CUSTOM_TOURNAMENT", "ID_DLC"}) {
    Press(hub, name);
    Frames(30);
    // The switch must be refused as a whole: the hub stays current, and no dialog explains it.
    EXPECT_EQ(Menu()->GetCurrentScreenId(), g_KelvoMenuScreenIds._UI_KELVARA_MENU) << name;
    EXPECT_EQ(VisibleDialog(), nullptr) << name;
  }
}

TEST_F(KelvoKelvaraMenuGameTest, TournamentsLeadToTheWelcomeUntilSeenCustomAlwaysToTheBrowserAndTheDownloadedList) {
  WriteDataFile("Data/menu/scr/GameTournamentMenu.xui", kProbeLayout);
  WriteDataFile("Data/menu/scr/GameRaceIntroCutscene.xui", kProbeLayout);
  KelvoKelvaraMenu* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  TournamentManager* manager = GetTournamentManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  // Clears just the welcome bit, whatever the loaded settings hold, and leaves the other bits
  // alone.
  g_pSettings->m_SeenMask &= ~KelvoKelvaraMenu::kSeenTournamentWelcome;
  // Set to the opposite of what the button should leave, so the false checked below proves a
  // change.
  manager->SetEventsMode(true);
  Press(hub, "ID_TOURNAMENT");
  ASSERT_TRUE(StepUntilShown("GameRaceIntroCutscene.xui", 0));
  EXPECT_EQ(Probe("GameRaceIntroCutscene.xui")->received, 1);
  HubTargetProbe* browser = Probe("GameTournamentMenu.xui");
  ASSERT_NE(browser, nullptr);
  // The browser exists and has its mode although it was never shown: the hub readies it first,
  // then goes to the welcome.
  EXPECT_EQ(browser->shows, 0);
  EXPECT_EQ(browser->mode, KelvoKelvaraMenu::kBrowserTournaments);
  EXPECT_FALSE(manager->IsEventsMode());
  EXPECT_EQ(manager->GetCurrentGroup(), 0);

  BackToHub();
  // The test has not set the welcome bit yet, so this shows that the custom tournament does not
  // wait for it.
  Press(hub, "ID_CUSTOM_TOURNAMENT");
  ASSERT_TRUE(StepUntilShown("GameTournamentMenu.xui", 0));
  EXPECT_EQ(browser->mode, KelvoKelvaraMenu::kBrowserEventCards);
  EXPECT_TRUE(manager->IsEventsMode());
  EXPECT_EQ(browser->received, -1) << "the browser gets no data";

  BackToHub();
  g_pSettings->m_SeenMask |= KelvoKelvaraMenu::kSeenTournamentWelcome;
  Press(hub, "ID_TOURNAMENT");
  ASSERT_TRUE(StepUntilShown("GameTournamentMenu.xui", 1));
  // Still the one show from the first press, so the welcome was skipped this time.
  EXPECT_EQ(Probe("GameRaceIntroCutscene.xui")->shows, 1);

  // The bundled game holds the downloaded list: it opens in the browser.
  BackToHub();
  // The downloaded list is group 1, so at least two groups are needed for the index to be valid.
  ASSERT_GE(manager->GetGroupCount(), 2);
  Press(hub, "ID_DLC");
  ASSERT_TRUE(StepUntilShown("GameTournamentMenu.xui", 2));
  EXPECT_EQ(manager->GetCurrentGroup(), 1);
  EXPECT_EQ(browser->mode, KelvoKelvaraMenu::kBrowserTournaments);
  EXPECT_FALSE(manager->IsEventsMode());
}

}  // namespace
}  // namespace kelvo_kelvara_menu_test
