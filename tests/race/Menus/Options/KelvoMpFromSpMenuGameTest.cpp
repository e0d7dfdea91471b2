// The single-to-multiplayer settings page on the booted game, reached by keys
// from the main menu through the options and the game settings: its two
// rows, the save that goes back, Back that asks before dropping a change, the
// switch refused when the player is not online or restricted, and inside a
// race the switch turned off while the manager searches, which waits for the
// manager to stop before going back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Options/KelvoMpFromSpMenu.h"
#include "race/Menus/Options/KelvoOptionsHubs.h"
#include "race/Progression/Online/MpFromSpManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/LoadingScreen.h"
#include "tests/support/RaceStart.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace mp_from_sp_menu_test {
namespace {

using namespace front_end_test;

constexpr int kMpLeft = 203, kMpRight = 205;

class KelvoMpFromSpMenuGameTest : public FrontEndFixture {
 protected:
  static KelvoMpFromSpMenu* Page() {
    return dynamic_cast<KelvoMpFromSpMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_MPFROMSP_MENU, false));
  }
  static bool Stands(int id) { return IsUIScreenVisibleAndIdle(id); }
  static bool PageStands() { return Stands(g_KelvoMenuScreenIds._UI_MPFROMSP_MENU); }
  static bool SettingsStand() { return Stands(g_KelvoMenuScreenIds._UI_SETTINGS_MENU); }
  static std::wstring Shown(const UIOptionTextSelect* row) {
    const OptionSelectOptionInfo* option = row ? row->GetSelectedOptionInfo() : nullptr;
    return option ? option->GetText() : L"<none>";
  }
  static std::wstring Caption(UIOptionTextSelect* row) {
    const IUIText* text = row ? row->FindTextPresenter(0, true) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
  static int DialogType() {
    const MenuYesNoDialog* dialog = VisibleDialog();
    return dialog ? dialog->m_nType : -1;
  }
  void PressInColumn(IUIElementControl* screen, const char* name) {
    for (int i = 0; i < 8 && FocusName(screen) != name; ++i) PressKey(kDown);
    ASSERT_EQ(FocusName(screen), name);
    PressKey(kEnter);
  }
  // From the options hub down through the settings to the page by keys.
  KelvoMpFromSpMenu* OpenPageFromHub() {
    auto* hub = dynamic_cast<IUIElementControl*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, false));
    if (!hub) return nullptr;
    PressInColumn(hub, "ID_SETTINGS");
    if (!StepUntil(SettingsStand)) return nullptr;
    auto* settings = dynamic_cast<IUIElementControl*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_SETTINGS_MENU, false));
    PressInColumn(settings, "ID_MPFROMSP");
    if (!StepUntil(PageStands)) return nullptr;
    // The rows take their arrows once the focus has settled.
    Frames(20);
    return Page();
  }
  // Back on the settings after the page: once their focus has settled,
  // Enter on the button the page was opened from opens it again.
  KelvoMpFromSpMenu* ReopenPage() {
    Frames(20);
    auto* settings = dynamic_cast<IUIElementControl*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_SETTINGS_MENU, false));
    PressInColumn(settings, "ID_MPFROMSP");
    if (!StepUntil(PageStands)) return nullptr;
    Frames(20);
    return Page();
  }
  KelvoMpFromSpMenu* OpenPage(const std::string& switches) {
    KelvoMainMenu* main = BootToMainMenu(switches);
    if (!main || !OpenOptions(main)) return nullptr;
    return OpenPageFromHub();
  }
  // The page as a player who may not switch the system on sees it.
  void ExpectSwitchRefused(int dialog, const char* text) {
    KelvoMpFromSpMenu* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetFocusElement(), page->m_pDifficultyRow);
    EXPECT_EQ(Shown(page->m_pOnOffRow), L"Off");
    EXPECT_EQ(page->m_pList->GetRelativePos().y, page->FindElement("Dummy_Inactive", true)->GetRelativePos().y);
    EXPECT_EQ(g_pSettings->m_MpFromSpOptionSet, 1);
    EXPECT_EQ(g_pSettings->m_MpFromSpOption, 0);

    FocusRow(page, page->m_pOnOffRow);
    PressKey(kMpLeft);
    ASSERT_TRUE(StepUntil([dialog] { return DialogType() == dialog; }));
    EXPECT_EQ(Shown(page->m_pOnOffRow), L"Off");
    const std::string ui = engine::ui::DumpUI();
    EXPECT_NE(ui.find(text), std::string::npos) << ui;
    CloseDialog();
    EXPECT_EQ(g_pSettings->m_MpFromSpOption, 0);
    EXPECT_TRUE(PageStands());
  }
  void FocusRow(KelvoMpFromSpMenu* page, UIOptionTextSelect* row) {
    for (int i = 0; i < 4 && page->GetFocusElement() != row; ++i) {
      PressKey(kDown);
      Frames(20);
    }
    ASSERT_EQ(page->GetFocusElement(), row) << FocusName(page);
  }
};

TEST_F(KelvoMpFromSpMenuGameTest, OnlineThePageShowsTheStoredValuesAndEnterSavesTheSwitchAndGoesBack) {
  KelvoMpFromSpMenu* page = OpenPage("-nologos -online");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->m_pDifficultyRow, nullptr);
  ASSERT_NE(page->m_pOnOffRow, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  EXPECT_EQ(Caption(page->m_pDifficultyRow), L"Difficulty");
  EXPECT_EQ(Caption(page->m_pOnOffRow), L"Ride online");
  EXPECT_EQ(Shown(page->m_pDifficultyRow), L"Medium") << "the profile's difficulty 1";
  EXPECT_EQ(Shown(page->m_pOnOffRow), L"On") << "a switch never chosen reads on";
  EXPECT_TRUE(page->m_pOnOffRow->IsEnabled());
  EXPECT_FALSE(page->FindElement("SiteName", true)->IsVisible());
  ASSERT_NE(page->m_pSelectHint, nullptr);
  EXPECT_EQ(page->m_pSelectHint->FindTextPresenter(0, true)->GetShownText(), L"Save");
  EXPECT_EQ(page->m_pList->GetRelativePos().y, page->FindElement("Dummy_Active", true)->GetRelativePos().y);
  EXPECT_FALSE(page->HasUnsavedChanges());

  // A mask left from before is cleared by the save.
  g_pSettings->m_Preferences = 0x81;
  FocusRow(page, page->m_pOnOffRow);
  PressKey(kMpRight);
  Frames(20);
  ASSERT_EQ(Shown(page->m_pOnOffRow), L"Off");
  EXPECT_TRUE(page->HasUnsavedChanges());
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil(SettingsStand));
  EXPECT_EQ(g_pSettings->m_MpFromSpOptionSet, 1);
  EXPECT_EQ(g_pSettings->m_MpFromSpOption, 0);
  EXPECT_EQ(g_pSettings->m_Preferences, 0);
  int stored = -1;
  ASSERT_TRUE(g_pTools->GetProfileValueInt("preferences", stored));
  EXPECT_EQ(stored, 0);

  // Again: the stored off shows, and switching on stores it on.
  ASSERT_EQ(ReopenPage(), page);
  EXPECT_EQ(Shown(page->m_pOnOffRow), L"Off");
  FocusRow(page, page->m_pOnOffRow);
  PressKey(kMpLeft);
  Frames(20);
  ASSERT_EQ(Shown(page->m_pOnOffRow), L"On");
  EXPECT_EQ(VisibleDialog(), nullptr) << "a signed-in player may switch it on";
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil(SettingsStand));
  EXPECT_EQ(g_pSettings->m_MpFromSpOptionSet, 1);
  EXPECT_EQ(g_pSettings->m_MpFromSpOption, 1);
}

TEST_F(KelvoMpFromSpMenuGameTest, BackAfterADifficultyChangeAsksAndYesLeavesWithoutSaving) {
  KelvoMpFromSpMenu* page = OpenPage("-nologos -online");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetFocusElement(), page->m_pDifficultyRow) << FocusName(page) << engine::ui::DumpUI();
  PressKey(kMpRight);
  Frames(20);
  ASSERT_EQ(Shown(page->m_pDifficultyRow), L"Hard") << engine::ui::DumpUI();
  EXPECT_EQ(g_pSettings->m_Difficulty, 1) << "nothing is stored before the save";

  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return DialogType() == KelvoMpFromSpMenu::kDlgBackNoSave; }));
  EXPECT_TRUE(PageStands() || Page()->IsVisible()) << "the page waits for the answer";
  // Yes is the dialog's first button.
  CloseDialog();
  ASSERT_TRUE(StepUntil(SettingsStand));
  EXPECT_EQ(g_pSettings->m_Difficulty, 1);
  EXPECT_EQ(Shown(page->m_pDifficultyRow), L"Medium") << "the page holds the stored values again";
  EXPECT_EQ(g_pSettings->m_MpFromSpOptionSet, 1) << "the profile's load chose for a new player";

  // Without a change Back leaves at once.
  ASSERT_EQ(ReopenPage(), page);
  PressKey(kEscape);
  EXPECT_TRUE(StepUntil(SettingsStand));
  EXPECT_EQ(VisibleDialog(), nullptr);
}

// Not online or restricted: the page stands lower, the switch falls back to
// off and is saved so, and turning it on is refused with the reason.
TEST_F(KelvoMpFromSpMenuGameTest, NotSignedInOnlineTheSwitchStaysOffAndAsksToSignIn) {
  KelvoMpFromSpMenu* page = OpenPage("-nologos");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(VisibleDialog(), nullptr) << "nobody is asked before the player turns the switch";
  ExpectSwitchRefused(KelvoMpFromSpMenu::kDlgNotSignedIn, "Sign in to the online service to ride online.");
}

TEST_F(KelvoMpFromSpMenuGameTest, ARestrictedProfileKeepsTheSwitchOffAndSaysWhy) {
  KelvoMainMenu* main = BootToMainMenu("-nologos -online");
  ASSERT_NE(main, nullptr);
  engine::Platform().SetRatingRestricted(true);
  ASSERT_TRUE(OpenOptions(main));
  ASSERT_NE(OpenPageFromHub(), nullptr);
  ExpectSwitchRefused(KelvoMpFromSpMenu::kDlgRestricted,
                      "Online features are not allowed for this profile's content rating.");
}

TEST_F(KelvoMpFromSpMenuGameTest, TheRecordingSwitchesTheSystemOffAndOnAgainThroughTheSettings) {
  ASSERT_NE(BootToMainMenu("-nologos -online -input=Data/Recordings/MpFromSpSwitch.rec -play"), nullptr);
  ASSERT_TRUE(StepUntil(PageStands, 900));
  ASSERT_TRUE(StepUntil([] { return g_pSettings->m_MpFromSpOption == 0; }, 400)) << "switched off and saved";
  EXPECT_EQ(g_pSettings->m_MpFromSpOptionSet, 1);
  ASSERT_TRUE(StepUntil(SettingsStand));
  ASSERT_TRUE(StepUntil([] { return g_pSettings->m_MpFromSpOption == 1; }, 600)) << "switched on again and saved";
  EXPECT_TRUE(StepUntil(SettingsStand));
  EXPECT_EQ(g_pSettings->m_Preferences, 0);
}

TEST_F(KelvoMpFromSpMenuGameTest, StoredModePreferencesPackIntoTheSettingsMaskAndAreSaved) {
  ASSERT_NE(BootToMainMenu("-nologos"), nullptr);
  // Values 1 take each mode's first bit, 2 and above its second.
  const int values[7] = {1, 2, 0, 1, 0, 3, 1};
  StoreMpFromSpModePreferences(values);
  const int expected = 0x1 | 0x100 | 0x20 | 0x800 | 0x40;
  EXPECT_EQ(g_pSettings->m_Preferences, expected);
  int stored = -1;
  ASSERT_TRUE(g_pTools->GetProfileValueInt("preferences", stored));
  EXPECT_EQ(stored, expected);
}

// ---- inside a race -----------------------------------------------------------------------------

class KelvoMpFromSpMenuRaceGameTest : public KelvoMpFromSpMenuGameTest {
 protected:
  GameModeKelvo* BootRacing() {
    CopyBundledData();
    // Its own discovery ports: another program's game on this machine is not
    // this race's to find.
    const int ports = 20000 + static_cast<int>(::getpid() % 4000) * net::discovery::kDefaultPortCount;
    if (!StartGame("-nologos -online -discovery-ports " + std::to_string(ports) + " -level Oval")) return nullptr;
    Frames(1);
    test_support::RunThroughLoadingScreen([this](int frames) { Frames(frames); });
    // The player's stored choice: the system off, so the race starts alone.
    if (!g_pSettings) return nullptr;
    g_pSettings->m_MpFromSpOptionSet = 1;
    g_pSettings->m_MpFromSpOption = 0;
    GameModeKelvo* mode = CurrentRaceMode();
    if (!mode) return nullptr;
    test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
    test_support::RunThroughFadeIn([this](int frames) { Frames(frames); });
    Frames(60);
    return mode->IsRacing() ? mode : nullptr;
  }
  static MpFromSpManager* Manager() {
    return g_pKelvoGame ? dynamic_cast<MpFromSpManager*>(g_pKelvoGame->GetMpFromSpManager()) : nullptr;
  }
  KelvoMpFromSpMenu* OpenPageFromPause() {
    PressKey(kEscape);
    if (!StepUntil([] { return Stands(g_MainMenuScreenIds.inGame); }, 1200)) return nullptr;
    auto* pause = dynamic_cast<IUIElementControl*>(Menu()->GetUIScreen(g_MainMenuScreenIds.inGame, false));
    PressInColumn(pause, "ID_OPTIONS");
    if (!StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); })) return nullptr;
    return OpenPageFromHub();
  }
};

TEST_F(KelvoMpFromSpMenuRaceGameTest, SwitchedOnTheManagerSearchesAndSwitchedOffItWaitsForTheManagerToStop) {
  ASSERT_NE(BootRacing(), nullptr);
  MpFromSpManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->GetMainState(), MpFromSpManager::NONE) << "the player had switched it off";

  KelvoMpFromSpMenu* page = OpenPageFromPause();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Shown(page->m_pOnOffRow), L"Off");
  FocusRow(page, page->m_pOnOffRow);
  PressKey(kMpLeft);
  Frames(20);
  PressKey(kEnter);
  EXPECT_EQ(g_pSettings->m_MpFromSpOption, 1);
  EXPECT_NE(manager->GetMainState(), MpFromSpManager::NONE) << "switched on in a running race, it looks at once";
  ASSERT_TRUE(StepUntil(SettingsStand));

  // Hosting, it waits for riders; switched off now it has a session to end.
  ASSERT_TRUE(StepUntil(
      [manager] { return manager->GetMainState() == MpFromSpManager::SERVER__WAITING_FOR_OTHER_PLAYERS; }, 1200));
  ASSERT_EQ(ReopenPage(), page);
  FocusRow(page, page->m_pOnOffRow);
  PressKey(kMpRight);
  Frames(20);
  ASSERT_EQ(Shown(page->m_pOnOffRow), L"Off");
  PressKey(kEnter);
  EXPECT_EQ(g_pSettings->m_MpFromSpOption, 0);
  ASSERT_NE(manager->GetMainState(), MpFromSpManager::NONE) << "the session ends over frames";
  EXPECT_TRUE(page->m_bWaitingForStop);
  EXPECT_TRUE(page->IsProgressDialogShown());
  EXPECT_TRUE(page->IsVisible()) << "the page waits for the manager";
  // It goes back on its own once the manager is idle.
  ASSERT_TRUE(StepUntil(SettingsStand, 1200));
  EXPECT_EQ(manager->GetMainState(), MpFromSpManager::NONE);
  EXPECT_FALSE(page->m_bWaitingForStop);
  EXPECT_FALSE(page->IsProgressDialogShown());
}

}  // namespace
}  // namespace mp_from_sp_menu_test
