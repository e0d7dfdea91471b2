// Hosting from the LAN and online create-game screens of the booted race
// game, by keys: OK hosts the map list of the chosen mode and loads its
// map, the custom-maps entry opens the map choice instead, a host that
// fails leaves the screen ready to start again, quick random hosts without
// mutators, and a private online game keeps every slot private. The map
// selection behind the map row, and the server-information dialog shown
// from a data layout's screen and answered by keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuServerInfoDialog.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/profile_store.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/Levels/MultiplayerGameTypeSettings.h"
#include "race/Game/Levels/NetLevelContent.h"
#include "tests/ui/Menus/Options/OptionsGameFixture.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerCreateGame.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace create_game_host_test {
namespace {

using namespace options_test;
using CG = MenuMultiplayerCreateGame;
constexpr int kQuarryMapId = 2;

std::vector<int> HostRowValues(const UIOptionTextSelect* row) {
  std::vector<int> values;
  for (int i = 0; row && i < row->GetOptionCount(); ++i) values.push_back(row->GetOptionInfo(i)->GetValueInt());
  return values;
}

class MenuCreateGameHostGameTest : public OptionsGameFixture {
 protected:
  void TearDown() override {
    engine::Network().Host().SetOpenSessionAnswer(true);
    OptionsGameFixture::TearDown();
  }
  static int LanId() { return Menu()->GetUIScreenIdByScriptName("MenuLanCreateGame"); }
  static int MplId() { return Menu()->GetUIScreenIdByScriptName("MenuMplCreateGame"); }
  static CG* ScreenOf(int id) { return dynamic_cast<CG*>(Menu()->GetMenuScreenById(id)); }
  CG* OpenLan() {
    if (!BootToMainMenu("-port 0")) return nullptr;
    // The race's main menu leads to its own create-game screen; the
    // framework's is opened from the main menu as a screen switches to it.
    auto* main = dynamic_cast<UIMainMenuScreen*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MAIN));
    if (!main || LanId() < 0) return nullptr;
    main->SwitchToUI(LanId(), nullptr, 0, false, true);
    if (!ui->RunUntil([] { return MainMenuModule::IsScreenShown(LanId()); }, 300)) return nullptr;
    ui->Tick(30);
    return ScreenOf(LanId());
  }
  // Down to the map row, then Right until it shows that value.
  void ChooseMap(CG* screen, int value) {
    for (int i = 0; i < 4 && !ui->FocusPath().ends_with("/ID_MAP_NAME"); ++i) ui->Key(kDown);
    ASSERT_TRUE(ui->FocusPath().ends_with("/ID_MAP_NAME")) << ui->FocusPath();
    for (int i = 0; i < 6 && CG::SelectedValue(screen->GetMapRow()) != value; ++i) ui->Key(kRight);
    ASSERT_EQ(CG::SelectedValue(screen->GetMapRow()), value);
    ui->Tick(5);
  }
  // Enter on the focused row is OK; true once the host runs its level.
  bool PressOkAndHost() {
    ui->Key(kEnter);
    return ui->RunUntil([] { return engine::Network().IsNetGame() && !MainMenuModule::IsScreenShown(LanId()); }, 400);
  }
};

TEST_F(MenuCreateGameHostGameTest, TheMapRowListsTheCataloguesRegionOnceAndItsTracks) {
  CG* screen = OpenLan();
  ASSERT_NE(screen, nullptr);
  // Quarry's two races, "Quarry_00" and "Quarry_01", are one region.
  EXPECT_EQ(HostRowValues(screen->GetMapRow()), (std::vector<int>{CG::kMapCustom, CG::kMapRandom, kQuarryMapId}));
  ChooseMap(screen, kQuarryMapId);
  EXPECT_EQ(HostRowValues(screen->GetTrackRow()), (std::vector<int>{0, 1}));
  EXPECT_EQ(screen->GetTrackRow()->GetOptionInfo(1)->GetText(), TranslateKeyWide("&Quarry_01&"));
  EXPECT_EQ(screen->GetRememberedMap(), kQuarryMapId);
  EXPECT_TRUE(screen->CanStartGame());
  ChooseMap(screen, CG::kMapCustom);
  EXPECT_FALSE(screen->GetTrackRow()->IsVisible());
  EXPECT_FALSE(screen->GetTrackRow()->IsEnabled());
  // The player's map list of the mode holds Quarry's races: custom maps may start.
  EXPECT_TRUE(screen->CanStartGame());
  ProfileMapSelection()->GetTypeMaps(0)->SetSelected({});
  EXPECT_FALSE(screen->CanStartGame());
}

// The custom maps value keeps the track row out of sight while the rows are
// laid out again for another game type; a region brings it back with the
// region's tracks.
TEST_F(MenuCreateGameHostGameTest, TheCustomMapsValueHidesTheTrackRowUntilARegionIsChosen) {
  CG* screen = OpenLan();
  ASSERT_NE(screen, nullptr);
  ChooseMap(screen, CG::kMapCustom);
  ASSERT_FALSE(screen->GetTrackRow()->IsVisible());
  for (int i = 0; i < 4 && !ui->FocusPath().ends_with("/ID_GAME_TYPE"); ++i) ui->Key(kUp);
  ASSERT_TRUE(ui->FocusPath().ends_with("/ID_GAME_TYPE")) << ui->FocusPath();
  const int type = CG::SelectedValue(screen->GetGameTypeRow());
  ui->Key(kRight);
  ui->Tick(10);
  ASSERT_NE(CG::SelectedValue(screen->GetGameTypeRow()), type);
  ASSERT_EQ(CG::SelectedValue(screen->GetMapRow()), CG::kMapCustom) << "the map stays the player's list";
  EXPECT_FALSE(screen->GetTrackRow()->IsVisible());
  EXPECT_FALSE(screen->GetTrackRow()->IsEnabled());
  ChooseMap(screen, kQuarryMapId);
  EXPECT_TRUE(screen->GetTrackRow()->IsVisible());
  EXPECT_TRUE(screen->GetTrackRow()->IsEnabled());
  EXPECT_EQ(HostRowValues(screen->GetTrackRow()), (std::vector<int>{0, 1}));
}

TEST_F(MenuCreateGameHostGameTest, OkOnARegionHostsTheModesMapListAndLoadsItsMap) {
  CG* screen = OpenLan();
  ASSERT_NE(screen, nullptr);
  ChooseMap(screen, kQuarryMapId);
  fs::crashlog::Capture log;
  ASSERT_TRUE(PressOkAndHost());
  EXPECT_EQ(screen->GetStartState(), CG::kStartHidden);
  EXPECT_NE(log.text().find("[hosting::StartNetGameLevel] loading data/maps/Quarry/Quarry.exp"), std::string::npos)
      << log.text();
  const MultiplayerServerSettings* stored = ProfileServerSettings();
  // A normal start plays the player's map list of the mode, every map of it.
  EXPECT_EQ(stored->GetMap(), CG::kMapCustom);
  EXPECT_EQ(stored->GetTrackNum(), 2);
  EXPECT_EQ(stored->GetMaxPlrs(), g_pSettings->m_MpMaxPlayers);
  EXPECT_EQ(ProfileMapSelection()->GetLevelsManager()->GetCount(), 2);
}

TEST_F(MenuCreateGameHostGameTest, CustomMapsOpenTheChoiceAndAFailedHostLeavesTheScreenToStartAgain) {
  CG* screen = OpenLan();
  ASSERT_NE(screen, nullptr);
  ChooseMap(screen, CG::kMapCustom);
  ui->Key(kEnter);
  ui->Tick(30);
  EXPECT_EQ(screen->GetStartState(), CG::kStartIdle);
  EXPECT_FALSE(engine::Network().IsNetGame());
  EXPECT_EQ(screen->GetLapsRow()->GetOptionCount(), 0);
  EXPECT_EQ(ProfileServerSettings()->GetMap(), CG::kMapCustom);

  ChooseMap(screen, kQuarryMapId);
  engine::Network().Host().SetOpenSessionAnswer(false);
  ui->Key(kEnter);
  ASSERT_TRUE(ui->RunUntil([] { return VisibleDialogType() == CG::kDialogHostFailed; }, 300));
  EXPECT_EQ(screen->GetStartState(), CG::kStartIdle);
  EXPECT_TRUE(MainMenuModule::IsScreenShown(LanId()));
  ui->Key(kEnter);
  ASSERT_TRUE(ui->RunUntil([] { return VisibleDialog() == nullptr; }, 120));
  engine::Network().Host().SetOpenSessionAnswer(true);
  ui->Tick(30);
  screen->OnOk();
  EXPECT_EQ(screen->GetStartState(), CG::kStartFading);
  ASSERT_TRUE(ui->RunUntil([] { return !MainMenuModule::IsScreenShown(LanId()); }, 400));
}

TEST_F(MenuCreateGameHostGameTest, QuickRandomHostsARandomMapWithoutMutators) {
  CG* screen = OpenLan();
  ASSERT_NE(screen, nullptr);
  // A mutator chosen on the rows: the quick game takes none.
  screen->GetNoCollisionRow()->SelectOptionByValue(1);
  auto* quick = dynamic_cast<UIButton*>(screen->FindElement("ButtonQuickRandom", true));
  ASSERT_NE(quick, nullptr);
  screen->OnButtonPressed(quick, UIButton::kPressMouse);
  EXPECT_TRUE(screen->IsQuickRandom());
  ASSERT_TRUE(ui->RunUntil([] { return engine::Network().IsNetGame(); }, 400));
  const MultiplayerServerSettings* stored = ProfileServerSettings();
  EXPECT_EQ(stored->GetMutators(), 0);
  EXPECT_TRUE(stored->GetRandomMaps());
  EXPECT_TRUE(ProfileMapSelection()->GetRandomMaps());
  EXPECT_GE(ProfileMapSelection()->GetLevelsManager()->GetCount(), 1);
}

TEST_F(MenuCreateGameHostGameTest, APrivateOnlineGameMakesEverySlotPrivate) {
  ASSERT_TRUE(BootToMainMenu("-port 0"));
  g_pSettings->m_MpPrivateServer = 1;
  g_pSettings->m_MpMaxPlayers = 8;
  Menu()->ShowMenuScreen(MplId(), nullptr, false, -1);
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(MplId()); }, 300));
  CG* screen = ScreenOf(MplId());
  ASSERT_NE(screen, nullptr);
  screen->GetMapRow()->SelectOptionByValue(kQuarryMapId);
  screen->OnOk();
  ASSERT_TRUE(ui->RunUntil([] { return engine::Network().IsNetGame(); }, 400));
  const MultiplayerServerSettings* stored = ProfileServerSettings();
  EXPECT_EQ(stored->GetPrivateSlots(false, true), 8);
  EXPECT_EQ(stored->GetMaxPlrs(), 8);
}

// ---- the map selection ----

TEST_F(MenuCreateGameHostGameTest, StoredSelectionsKeepAByteAMapAndItsRaceAndGoneMapsArePruned) {
  ASSERT_TRUE(BootToMainMenu());
  MultiplayerGameTypeSettings* maps = ProfileMapSelection();
  ASSERT_NE(maps, nullptr);
  GameTypeMaps* simple = maps->GetTypeMaps(0);
  GameTypeMaps* all = maps->GetTypeMaps(GameTypeMaps::kAllTypes);
  ASSERT_EQ(simple->Available().size(), 2u);
  ASSERT_EQ(simple->Available()[0].sub, 0);
  ASSERT_EQ(simple->Available()[1].sub, 1);
  simple->SaveSelection();
  all->SaveSelection();
  const CProfileStore::Value* own = engine::Profiles().Find("MP_Maps_0", CProfileStore::ValueKind::kBinary);
  const CProfileStore::Value* combined = engine::Profiles().Find("MP_Maps_M", CProfileStore::ValueKind::kBinary);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(combined, nullptr);
  // The count, an id a map, then a race a map.
  EXPECT_EQ(own->bytes, (std::vector<uint8_t>{2, kQuarryMapId, kQuarryMapId, 0, 1}));
  const size_t n = all->Selected().size();
  EXPECT_EQ(combined->bytes.size(), 3 * n + 1);
  EXPECT_EQ(combined->bytes[0], n);

  // Two races of one map come back as the admin ordered them, in both lists.
  const std::vector<GameTypeMapEntry> reversed{simple->Available()[1], simple->Available()[0]};
  simple->SetSelected(reversed);
  simple->SaveSelection();
  all->SetSelected(reversed);
  all->SaveSelection();
  simple->LoadSelection(true);
  all->LoadSelection(true);
  EXPECT_EQ(simple->Selected(), reversed);
  EXPECT_EQ(all->Selected(), reversed);

  // A record written before the races were kept still reads, as the first race.
  const uint8_t older[] = {2, kQuarryMapId, kQuarryMapId};
  engine::Profiles().SetBinary("MP_Maps_0", older, sizeof older);
  simple->LoadSelection(true);
  EXPECT_EQ(simple->Selected(), (std::vector<GameTypeMapEntry>{{kQuarryMapId, 0, 0}, {kQuarryMapId, 0, 0}}));
  const uint8_t olderCombined[] = {1, kQuarryMapId, 0};
  engine::Profiles().SetBinary("MP_Maps_M", olderCombined, sizeof olderCombined);
  all->LoadSelection(true);
  EXPECT_EQ(all->Selected(), (std::vector<GameTypeMapEntry>{{kQuarryMapId, 0, 0}}));

  // A map id or race past a byte would come back as another map: it is left out, and said so.
  fs::crashlog::Capture log;
  simple->SetSelected({{300, 0, 0}, {kQuarryMapId, 0, 256}, {kQuarryMapId, 0, 1}});
  simple->SaveSelection();
  EXPECT_EQ(engine::Profiles().Find("MP_Maps_0")->bytes, (std::vector<uint8_t>{1, kQuarryMapId, 1}));
  EXPECT_NE(log.text().find("does not fit the record"), std::string::npos);

  // A stored map the catalogue no longer has loads, and goes on the next rebuild.
  const uint8_t gone[] = {1, 99};
  engine::Profiles().SetBinary("MP_Maps_0", gone, sizeof gone);
  simple->LoadSelection(true);
  ASSERT_EQ(simple->Selected().size(), 1u);
  EXPECT_EQ(simple->Selected()[0].id, 99);
  NetLevelList catalogue;
  maps->GetLevelsManager()->CopyCatalogueTo(catalogue);
  simple->RebuildMaps(catalogue);
  EXPECT_EQ(simple->Selected(), simple->Available());
}

// A profile loaded after the start (a player signing in) brings its own
// rotation; a partial read is the defaults, every map.
TEST_F(MenuCreateGameHostGameTest, AProfileLoadedLaterReadsItsOwnRotation) {
  ASSERT_TRUE(BootToMainMenu());
  MultiplayerGameTypeSettings* maps = ProfileMapSelection();
  ASSERT_NE(maps, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  GameTypeMaps* simple = maps->GetTypeMaps(0);
  ASSERT_EQ(simple->Available().size(), 2u);
  const uint8_t secondRaceFirst[] = {2, kQuarryMapId, kQuarryMapId, 1, 0};
  engine::Profiles().SetBinary("MP_Maps_0", secondRaceFirst, sizeof secondRaceFirst);
  ASSERT_EQ(simple->Selected(), simple->Available());
  g_pSettings->LoadSettings(true);
  EXPECT_EQ(simple->Selected(), (std::vector<GameTypeMapEntry>{simple->Available()[1], simple->Available()[0]}));
  g_pSettings->GetMultiplayerSettings()->Load(false);
  EXPECT_EQ(simple->Selected(), simple->Available());
}

TEST_F(MenuCreateGameHostGameTest, RandomPicksRepeatMapsToTheCountAndGiveUpWhenNoneFits) {
  ASSERT_TRUE(BootToMainMenu());
  MultiplayerGameTypeSettings* maps = ProfileMapSelection();
  ASSERT_NE(maps, nullptr);
  NetLevelList picked;
  maps->PickRandomMaps(0, picked, 5);
  ASSERT_EQ(picked.size(), 5u);
  for (const auto& level : picked) EXPECT_EQ(level->m_MapId, kQuarryMapId);
  // Quarry's races made arena races: no map of an arena mode may lack the word.
  NetLevelList arenaless;
  maps->GetLevelsManager()->CopyCatalogueTo(arenaless);
  for (auto& level : arenaless) level->m_NetGameMode = 4;
  maps->CreateTypeMaps(arenaless);
  maps->PickRandomMaps(4, picked, 3);
  EXPECT_TRUE(picked.empty());
  maps->PickRandomMaps(-1, picked, 3);
  EXPECT_EQ(picked.size(), 3u);
}

TEST_F(MenuCreateGameHostGameTest, TheMenusListsNameTheMapsAndTypesAndAMapsInfoComesOnlyForItsType) {
  ASSERT_TRUE(BootToMainMenu());
  MultiplayerGameTypeSettings* maps = ProfileMapSelection();
  ASSERT_NE(maps, nullptr);
  NetLevelList catalogue;
  maps->GetLevelsManager()->CopyCatalogueTo(catalogue);
  ASSERT_FALSE(catalogue.empty());
  // Three maps of type 1 whose titles sort against their order, two of them
  // alike, and one of type 2.
  NetLevelList levels;
  const struct {
    const char* title;
    int id, type;
  } made[] = {{"Mesa", 10, 1}, {"Canyon", 11, 1}, {"Mesa", 12, 1}, {"Ford", 13, 2}};
  for (const auto& m : made) {
    auto level = std::make_unique<NetLevelContent>(*catalogue.front());
    level->m_ModeMapTitle = m.title;
    level->m_MapId = m.id;
    level->m_NetGameMode = m.type;
    levels.push_back(std::move(level));
  }
  maps->CreateTypeMaps(levels);

  std::vector<GameTypeMapOption> names;
  maps->FillMapNames(1, names);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].text, L"Canyon");
  EXPECT_EQ(names[1].value, 10) << "alike titles keep their order";
  EXPECT_EQ(names[2].value, 12);
  maps->FillMapNames(-1, names);
  EXPECT_EQ(names.size(), 4u);
  maps->FillMapList(names);
  EXPECT_EQ(names.size(), 4u) << "the combined list names every map";
  for (int outside : {-2, 7}) {
    maps->FillMapNames(outside, names);
    EXPECT_TRUE(names.empty()) << outside;
  }

  // The network game types the bundled content offers (the four race
  // types, not the eliminator, flag or arena ones), by their names.
  std::vector<GameTypeMapOption> types;
  maps->FillGameTypeList(types);
  std::vector<int> values;
  for (const GameTypeMapOption& type : types) {
    values.push_back(type.value);
    EXPECT_EQ(type.text.find(L'&'), std::wstring::npos) << "translated: " << type.value;
  }
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3}));
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types[0].text, L"Race");

  std::unique_ptr<NetLevelContent> info;
  ASSERT_TRUE(maps->GetMapInfo(info, 2, 13, catalogue.front()->m_NetMapNumber));
  EXPECT_EQ(info->m_ModeMapTitle, "Ford");
  EXPECT_FALSE(maps->GetMapInfo(info, 1, 13, catalogue.front()->m_NetMapNumber)) << "not a map of that type";
  EXPECT_FALSE(maps->GetMapInfo(info, 7, 13, catalogue.front()->m_NetMapNumber));
  EXPECT_EQ(info, nullptr);
}

// ---- the server-information dialog ----

// A screen of the test's own that keeps the dialog's answers.
class ServerInfoOwnerScreen : public UIMainMenuScreen {
 public:
  static CRTTIGameScript<ServerInfoOwnerScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnServerInfoDialogYes(int typeCode) override {
    answers.push_back("yes " + std::to_string(typeCode));
    UIMainMenuScreen::OnServerInfoDialogYes(typeCode);
  }
  void OnServerInfoDialogNo(int typeCode) override {
    answers.push_back("no " + std::to_string(typeCode));
    UIMainMenuScreen::OnServerInfoDialogNo(typeCode);
  }
  std::vector<std::string> answers;
};
CRTTIGameScript<ServerInfoOwnerScreen> ServerInfoOwnerScreen::s_RTTI("ServerInfoOwnerScreen", 0x302C0, &NoRTTIFields,
                                                                     &UIMainMenuScreen::s_RTTI);

constexpr const char* kServerInfoOwnerLayout = R"(screen("ServerInfoOwnerScreen")
element("UIButton", "B_Stay") {
  size(200.0, 40.0)
  focus()
}
)";

TEST_F(MenuCreateGameHostGameTest, TheServerInfoDialogAsksOrInformsAndAnswersItsScreenByKeys) {
  IUIScreen* shown = ShowLayoutScreen(kServerInfoOwnerLayout);
  auto* owner = dynamic_cast<ServerInfoOwnerScreen*>(shown);
  ASSERT_NE(owner, nullptr);
  ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
  auto* dialog = dynamic_cast<MenuServerInfoDialog*>(owner->ShowServerInfoDialog(7, 0, nullptr));
  ASSERT_NE(dialog, nullptr);
  ui->Tick(30);
  EXPECT_EQ(dialog->GetMode(), MenuServerInfoDialog::kModeJoinQuestion);
  EXPECT_TRUE(dialog->GetButton("ButtonYes")->IsVisible());
  EXPECT_TRUE(dialog->GetButton("ButtonNo")->IsVisible());
  // Right to No, Enter: the screen hears no.
  const auto focused = [dialog] {
    const IUIElementControl* focus = dialog->GetFocusElement();
    return std::string(focus && focus->GetName() ? focus->GetName() : "");
  };
  for (int i = 0; i < 3 && focused() != "ButtonNo"; ++i) ui->Key(kRight);
  ASSERT_EQ(focused(), "ButtonNo");
  ui->Key(kEnter);
  ui->Tick(30);
  EXPECT_EQ(owner->answers, (std::vector<std::string>{"no 7"}));
  EXPECT_FALSE(dialog->IsVisible());

  // Information: one OK button, and OK answers yes.
  ASSERT_EQ(owner->ShowServerInfoDialog(8, 1, nullptr), dialog);
  ui->Tick(30);
  EXPECT_EQ(dialog->GetMode(), MenuServerInfoDialog::kModeInformation);
  EXPECT_TRUE(dialog->GetButton("ButtonOk")->IsVisible());
  EXPECT_FALSE(dialog->GetButton("ButtonNo")->IsVisible());
  ui->Key(kEnter);
  ui->Tick(30);
  EXPECT_EQ(owner->answers, (std::vector<std::string>{"no 7", "yes 8"}));

  fs::crashlog::Capture log;
  dialog->Init(9, 5, nullptr);
  EXPECT_NE(log.text().find("[MenuServerInfoDialog::Init] Unknown mode."), std::string::npos);
  EXPECT_EQ(dialog->GetMode(), 5);
}

TEST(MenuServerInfoDialogScale, ButtonsGrowOnNarrowScreensUpToTwice) {
  const std::pair<int, float> cases[] = {{640, 1.5f}, {1280, 1.0f}, {1920, 1.0f}, {320, 2.0f}, {0, 1.0f}};
  for (const auto& [width, scale] : cases) {
    EXPECT_FLOAT_EQ(MenuServerInfoDialog::ButtonScaleForWidth(width), scale) << width;
  }
}

}  // namespace
}  // namespace create_game_host_test
