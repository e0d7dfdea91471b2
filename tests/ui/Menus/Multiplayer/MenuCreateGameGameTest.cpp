// The create-game screens on the booted race game: the LAN one reached from
// the main menu by keys, its rows changed by keys and kept in the profile's
// server settings on Escape; the online one shown by its id; and the same
// class on a layout of rows without the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "tests/ui/Menus/Options/OptionsGameFixture.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerCreateGame.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace create_game_test {
namespace {

using namespace options_test;
using CG = MenuMultiplayerCreateGame;

// The values of a row's options, in order (-1 for an option without one).
std::vector<int> RowValues(const UIOptionTextSelect* row) {
  std::vector<int> values;
  for (int i = 0; row && i < row->GetOptionCount(); ++i) values.push_back(row->GetOptionInfo(i)->GetValueInt());
  return values;
}
std::vector<std::wstring> RowTexts(const UIOptionTextSelect* row) {
  std::vector<std::wstring> texts;
  for (int i = 0; row && i < row->GetOptionCount(); ++i) texts.push_back(row->GetOptionInfo(i)->GetText());
  return texts;
}
// The row's label as shown, against the translation of a key.
bool LabelIs(UIOptionTextSelect* row, const char* key) {
  const IUIText* label = row ? row->FindTextPresenter(0) : nullptr;
  return label && label->GetShownText() == TranslateKeyWide(key);
}
bool Listed(const CG* screen, const UIOptionTextSelect* row) {
  const KelvoListBox* list = screen->GetMainList();
  return list && row && list->IndexOfItem(row) >= 0;
}

class MenuCreateGameGameTest : public OptionsGameFixture {
 protected:
  static int LanId() { return Menu()->GetUIScreenIdByScriptName("MenuLanCreateGame"); }
  static int MplId() { return Menu()->GetUIScreenIdByScriptName("MenuMplCreateGame"); }
  static CG* ScreenOf(int id) { return dynamic_cast<CG*>(Menu()->GetMenuScreenById(id)); }
  // The race's main menu leads to its own create-game screen; the
  // framework's is opened from the main menu as a screen switches to it.
  CG* OpenLanByKeys() {
    auto* main = dynamic_cast<UIMainMenuScreen*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MAIN));
    if (!main || LanId() < 0) return nullptr;
    main->SwitchToUI(LanId(), nullptr, 0, false, true);
    if (!ui->RunUntil([] { return MainMenuModule::IsScreenShown(LanId()); }, 300)) return nullptr;
    ui->Tick(30);
    return ScreenOf(LanId());
  }
  // Up or down the list until that row has the focus.
  void FocusRow(const CG* screen, const UIOptionTextSelect* row) {
    const std::string id = std::string("/") + row->GetName();
    const KelvoListBox* list = screen->GetMainList();
    for (int i = 0; i < 10 && !ui->FocusPath().ends_with(id); ++i) {
      ui->Key(list->GetFocused() > list->IndexOfItem(row) ? kUp : kDown);
    }
    ASSERT_TRUE(ui->FocusPath().ends_with(id)) << ui->FocusPath();
  }
  // Right on the focused row until it shows that value.
  void StepTo(const UIOptionTextSelect* row, int value) {
    for (int i = 0; i < 12 && CG::SelectedValue(row) != value; ++i) ui->Key(kRight);
    ASSERT_EQ(CG::SelectedValue(row), value);
  }
};

TEST_F(MenuCreateGameGameTest, KeysSetUpAFreeRideThatEscapeStoresAndTheNextShowReadsBack) {
  ASSERT_TRUE(BootToMainMenu());
  CG* screen = OpenLanByKeys();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->IsOnline());
  EXPECT_EQ(screen->GetStartState(), CG::kStartIdle);
  // The mode's own limit rows are only listed for their mode.
  EXPECT_FALSE(Listed(screen, screen->GetFreeRaceTimeRow()));
  StepTo(screen->GetGameTypeRow(), CG::kFreeRaceGameType);
  ui->Tick(5);
  EXPECT_TRUE(Listed(screen, screen->GetFreeRaceTimeRow()));
  EXPECT_TRUE(screen->GetFreeRaceTimeRow()->IsVisible());
  EXPECT_FALSE(Listed(screen, screen->GetFlagPointsLimitRow()));
  EXPECT_EQ(screen->GetGameType(), CG::kFreeRaceGameType);

  FocusRow(screen, screen->GetMapRow());
  StepTo(screen->GetMapRow(), CG::kMapRandom);
  ui->Tick(5);
  // Random maps offer one to ten tracks.
  EXPECT_EQ(RowValues(screen->GetTrackRow()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(screen->GetTrackRow()->IsEnabled());
  FocusRow(screen, screen->GetPublicSlotsRow());
  StepTo(screen->GetPublicSlotsRow(), 8);

  ui->Key(kEscape);
  ASSERT_TRUE(ui->RunUntil([] { return !MainMenuModule::IsScreenShown(LanId()); }, 300));
  const MultiplayerServerSettings* stored = ProfileServerSettings();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetGameType(), CG::kFreeRaceGameType);
  EXPECT_EQ(stored->GetMap(), CG::kMapRandom);
  EXPECT_EQ(stored->GetMaxPlrs(), 8);
  // The event is part of every stored game, whatever its row shows.
  EXPECT_EQ(stored->GetMutators() & CG::kMutatorEvent, CG::kMutatorEvent);

  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN); }, 300));
  ui->Tick(30);
  screen = OpenLanByKeys();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(CG::SelectedValue(screen->GetGameTypeRow()), CG::kFreeRaceGameType);
  EXPECT_EQ(CG::SelectedValue(screen->GetMapRow()), CG::kMapRandom);
  EXPECT_EQ(CG::SelectedValue(screen->GetPublicSlotsRow()), 8);
  EXPECT_TRUE(Listed(screen, screen->GetFreeRaceTimeRow()));
}

TEST_F(MenuCreateGameGameTest, LanAndOnlineSlotsAndThePrivateRowNeverShown) {
  ASSERT_TRUE(BootToMainMenu());
  CG* lan = OpenLanByKeys();
  ASSERT_NE(lan, nullptr);
  EXPECT_EQ(RowValues(lan->GetPublicSlotsRow()), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(LabelIs(lan->GetPublicSlotsRow(), "&X_MultiSettings_MaxPlayers&"));
  for (CG* screen : {lan}) {
    EXPECT_FALSE(Listed(screen, screen->GetPrivateSlotsRow()));
    EXPECT_FALSE(screen->GetPrivateSlotsRow()->IsVisible());
    EXPECT_FALSE(screen->IsRowShown(screen->GetPrivateSlotsRow()));
  }
  ui->Key(kEscape);
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN); }, 300));

  Menu()->ShowMenuScreen(MplId(), nullptr, false, -1);
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(MplId()); }, 300));
  CG* online = ScreenOf(MplId());
  ASSERT_NE(online, nullptr);
  EXPECT_TRUE(online->IsOnline());
  EXPECT_TRUE(LabelIs(online->GetPublicSlotsRow(), "&MultiSettings_PublicSlots_$&"));
  // Its rows start at no public slot; the stored game's refill on showing
  // asks for two at least, as an unranked game needs.
  EXPECT_EQ(RowValues(online->GetPublicSlotsRow()), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_FALSE(Listed(online, online->GetPrivateSlotsRow()));
  // A ranked game needs six public slots at least; the choice is kept when offered.
  online->GetPublicSlotsRow()->SelectOptionByValue(3);
  online->FillPublicSlotsRow(0, true);
  EXPECT_EQ(RowValues(online->GetPublicSlotsRow()), (std::vector<int>{6, 7, 8, 9, 10}));
  EXPECT_EQ(CG::SelectedValue(online->GetPublicSlotsRow()), 6);
  online->GetPublicSlotsRow()->SelectOptionByValue(9);
  online->FillPublicSlotsRow(0, false);
  EXPECT_EQ(CG::SelectedValue(online->GetPublicSlotsRow()), 9);
}

TEST_F(MenuCreateGameGameTest, PlayersToStartAboveTheSlotsRaisesThemAndFewerSlotsLowerIt) {
  ASSERT_TRUE(BootToMainMenu());
  CG* screen = OpenLanByKeys();
  ASSERT_NE(screen, nullptr);
  UIOptionTextSelect* slots = screen->GetPublicSlotsRow();
  UIOptionTextSelect* toStart = screen->GetPlayersToStartRow();
  FocusRow(screen, slots);
  for (int i = 0; i < 10 && CG::SelectedValue(slots) != 4; ++i) ui->Key(kLeft);
  ASSERT_EQ(CG::SelectedValue(slots), 4);
  FocusRow(screen, toStart);
  StepTo(toStart, 6);
  ui->Tick(5);
  EXPECT_EQ(CG::SelectedValue(slots), 6);
  // Fewer slots than players to start: the players to start follow the slots.
  FocusRow(screen, slots);
  ui->Key(kLeft);
  ui->Tick(5);
  EXPECT_EQ(CG::SelectedValue(slots), 5);
  EXPECT_EQ(CG::SelectedValue(toStart), 5);
}

TEST_F(MenuCreateGameGameTest, LapCountRowGrowsAndShrinksToTheHighestLapSelected) {
  ASSERT_TRUE(BootToMainMenu());
  CG* screen = OpenLanByKeys();
  ASSERT_NE(screen, nullptr);
  UIOptionTextSelect* laps = screen->GetLapsRow();
  laps->ClearOptions();
  screen->SetLapCount(-1);
  EXPECT_EQ(RowTexts(laps), (std::vector<std::wstring>{L"1", L"2", L"3"}));
  EXPECT_EQ(laps->GetSelectedIndex(), 2);
  screen->SetLapCount(2);
  EXPECT_EQ(RowTexts(laps), (std::vector<std::wstring>{L"1", L"2"}));
  EXPECT_EQ(laps->GetSelectedIndex(), 1);
}

// The same LAN class on rows of its own layout, without the list.
constexpr const char* kCreateGameRowsLayout = R"(screen("MenuLanCreateGame")
element("IUIGroup", "Options") {
  pos(100.0, 0.0)
  size(800.0, 400.0)
  element("IUIGroup", "ID_FRAME") {
    size(800.0, 300.0)
    element("UIOptionTextSelect", "ID_GAME_TYPE") { size(600.0, 40.0) }
    element("UIOptionTextSelect", "ID_MAP_NAME") { size(600.0, 40.0) }
    element("UIOptionTextSelect", "ID_TRACK_NUM") { size(600.0, 40.0) }
    element("UIOptionTextSelect", "ID_MAX_PLAYERS") { size(600.0, 40.0) }
    element("UIOptionTextSelect", "ID_MIN_PLAYERS") { size(600.0, 40.0) }
    element("UIOptionTextSelect", "ID_PLAYERS_TO_START") { size(600.0, 40.0) }
  }
  element("IUIGroup", "ID_FRAME_ADVANCED") {
    size(800.0, 500.0)
    element("UIOptionTextSelect", "ID_DUMMY_EMPTY_LINE_1") { size(600.0, 40.0) }
  }
}
)";

TEST_F(MenuCreateGameGameTest, WithoutTheListRowsAreTheLayoutsAndTheFramesSwap) {
  IUIScreen* shown = ShowLayoutScreen(kCreateGameRowsLayout);
  ASSERT_NE(shown, nullptr);
  auto* screen = dynamic_cast<MenuLanCreateGame*>(shown);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetMainList(), nullptr);
  ASSERT_NE(screen->GetGameTypeRow(), nullptr);
  EXPECT_EQ(screen->GetGameTypeRow(), screen->FindElement("ID_GAME_TYPE", true));
  EXPECT_EQ(screen->GetLapsRow(), nullptr);
  IUIElement* frame = screen->FindElement("ID_FRAME", true);
  IUIElement* advanced = screen->FindElement("ID_FRAME_ADVANCED", true);
  IUIElement* options = screen->FindElement("Options", true);
  screen->SetAdvancedMode(true);
  EXPECT_FALSE(frame->IsVisible());
  EXPECT_TRUE(advanced->IsVisible());
  EXPECT_FLOAT_EQ(options->GetX(), 100.0f);
  EXPECT_FLOAT_EQ(options->GetY(), (screen->GetHeight() - 500.0f) * 0.5f);
  EXPECT_TRUE(screen->FindElement("ID_DUMMY_EMPTY_LINE_1", true)->IsVisible());
  screen->SetAdvancedMode(false);
  EXPECT_TRUE(frame->IsVisible());
  EXPECT_FALSE(advanced->IsVisible());
  EXPECT_FLOAT_EQ(options->GetY(), (screen->GetHeight() - 300.0f) * 0.5f);
  // A new game type leaves the pages as they are: only a list is rebuilt.
  screen->SetAdvancedMode(true);
  screen->GetGameTypeRow()->SelectOption(1);
  screen->OnGameTypeChanged();
  EXPECT_TRUE(advanced->IsVisible());
}

}  // namespace
}  // namespace create_game_test
