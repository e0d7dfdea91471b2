// The race game's server-information dialog: on the machine that hosts a
// LAN game set up through the create-game screen it describes the hosted
// game; on a machine that joined one it describes the server's record and
// the race its game mode plays.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/texts_table.h"
#include "platform/engine/ui/ui_element.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Multiplayer/KelvoServerInfoDialog.h"
#include "race/Menus/Multiplayer/MenuLanCreateGameKelvo.h"
#include "race/Menus/Multiplayer/MenuNetPrepareRace.h"
#include "race/Network/NetGameInitInfo.h"
#include "race/Network/NetServerRunningInfo.h"
#include "race/Progression/RaceInfo.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/race/Network/NetPlayerKelvoFixture.h"
#include "ui/Menus/Multiplayer/ServerJoinInfo.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace kelvo_server_info_dialog_test {
namespace {

// Checks the dialog's texts in three steps: the text functions alone, then the dialog on a host
// and in the plain menus, then on a client that has joined. The network role decides where the
// texts come from: a host describes its own running game, a client combines the record with the
// rotation replicated in its game mode, and in the menus the record stands alone. The dialog
// belongs to the menu module, and a screen holds it from ShowServerInfoDialog until it is
// answered. The tests read what it shows through the names of its text elements.
constexpr int kServerInfoTestDialogId = 0x305A0;

std::wstring ServerInfoShown(const IUIElement* dialog, const char* name) {
  // The lookup needs a non-const element, so the const is cast away; the dialog is just read here.
  // The marker text keeps a missing element apart from an empty one, which some cases expect.
  auto* text = dialog ? dynamic_cast<IUIText*>(const_cast<IUIElement*>(dialog)->FindElement(name, true)) : nullptr;
  return text ? text->GetShownText() : L"<missing>";
}

KelvoServerInfoDialog* ModuleServerInfoDialog() {
  auto* module = dynamic_cast<MenuModule*>(g_GameMenuModules.mainMenuModule);
  return module ? dynamic_cast<KelvoServerInfoDialog*>(module->GetServerInfoDialog()) : nullptr;
}

// ---- the texts' rules ----

TEST(KelvoServerInfoTexts, MapsGoTwoToALineEachLineOneSpaceNarrower) {
  // A string and not a character, so that + joins it to the literals below; a wchar_t plus a
  // literal would move the literal's pointer instead.
  const std::wstring nbsp(1, L'\u00A0');
  struct Case {
    std::vector<std::wstring> maps;
    std::wstring text;
  };
  // After the non-breaking space a line gets one plain space fewer than the maps still to be
  // written. With four maps the first line has 4 - 1 = 3 and the second 2 - 1 = 1; with three maps
  // it is 2 and 0. A full pair ends in a line break, a single last map doesn't, and every map but
  // the last is followed by a comma and a space.
  const Case cases[] = {
      {{}, L""},
      {{L"A"}, nbsp + L"A"},
      {{L"A", L"B"}, nbsp + L" A, B\n"},
      {{L"A", L"B", L"C"}, nbsp + L"  A, B, \n" + nbsp + L"C"},
      {{L"A", L"B", L"C", L"D"}, nbsp + L"   A, B, \n" + nbsp + L" C, D\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maps.size());
    EXPECT_EQ(kelvo_server_info::MapLines(c.maps), c.text);
  }
}

TEST(KelvoServerInfoTexts, ModeKeysComeFromTheTableAndNothingOutsideIt) {
  // 3 and 5 lie between valid numbers and still have no key, so a range check alone isn't enough.
  // Numbers without an entry give an empty key, negative and very large ones included.
  const std::pair<int, std::string> cases[] = {{0, "&MP_MODE_simple&"}, {1, "&MP_MODE_detonator&"},
                                               {2, "&MP_MODE_stunt&"},  {3, ""},
                                               {4, "&MP_MODE_freerace&"}, {5, ""},
                                               {6, ""},               {-1, ""},
                                               {1 << 20, ""}};
  for (const auto& [number, key] : cases) EXPECT_EQ(kelvo_server_info::GameModeKey(number), key) << number;
}

TEST(KelvoServerInfoTexts, ARotationDecodesToTheMapsItWasEncodedFrom) {
  // The first entry only fills index 0, which stands for no map in a rotation; that is why the
  // value 0 decodes to an empty list below.
  const std::vector<std::string> list = {"none", "Quarry", "Meadow", "Oval", "Dunes"};
  const std::vector<std::string> rotation = {"Oval", "Quarry", "Dunes", "Meadow"};
  EXPECT_EQ(kelvo_server_info::DecodeMapRotation(race_mode::EncodeMapRotation(rotation, list), list), rotation);
  EXPECT_TRUE(kelvo_server_info::DecodeMapRotation(0, list).empty());
  // An index past the list names no map; the rest still do.
  EXPECT_EQ(kelvo_server_info::DecodeMapRotation(9u | (1u << 5), list), std::vector<std::string>{"Quarry"});
}

// ---- the hosting machine ----

using namespace front_end_test;
constexpr int kServerInfoRight = 205;
constexpr int kServerInfoQuarryMapId = 2;

class KelvoServerInfoHostGameTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    // The hosted race stays in this global, so it is cleared before the next test can find it.
    g_KelvoLogic.currentRace = nullptr;
    FrontEndFixture::TearDown();
  }
  static MenuLanCreateGameKelvo* Lan() {
    return dynamic_cast<MenuLanCreateGameKelvo*>(Menu()->GetUIScreen(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, false));
  }
  // The LAN create-game screen set to the quarry with boost madness, and
  // Enter: the game is hosted and its level loaded.
  bool HostQuarryWithBoostMadness() {
    KelvoMainMenu* main = BootToMainMenu("-nologos -port 0");
    if (!main) return false;
    main->SwitchToUI(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, nullptr, 0, false, true);
    if (!StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_LAN_CREATE_GAME); })) return false;
    Frames(30);
    MenuLanCreateGameKelvo* screen = Lan();
    if (!screen) return false;
    for (int i = 0; i < 12 && FocusName(screen) != "ID_MAP_NAME"; ++i) PressKey(kDown);
    // Steps by the row's value and not by its index, so the order of the maps doesn't matter. The
    // loop may also end because its six presses are used up, hence the check after it.
    for (int i = 0; i < 6 && MenuLanCreateGameKelvo::SelectedValue(screen->GetMapRow()) != kServerInfoQuarryMapId; ++i) {
      PressKey(kServerInfoRight);
    }
    if (MenuLanCreateGameKelvo::SelectedValue(screen->GetMapRow()) != kServerInfoQuarryMapId) return false;
    auto* boost = dynamic_cast<UIOptionTextSelect*>(screen->FindElement("ID_BOOST_MADNESS", true));
    if (!boost) return false;
    boost->SelectOption(1);
    // The flag race's points row, chosen though the game type hides it.
    auto* flagPoints = dynamic_cast<UIOptionTextSelect*>(screen->FindElement("ID_FLAG_POINTS_LIMIT", true));
    if (!flagPoints) return false;
    flagPoints->SelectOption(2);
    PressKey(kEnter);
    // The session, the race mode and the lobby screen don't appear together, so all three are
    // awaited. The long limit leaves room for loading the level.
    return StepUntil([] { return engine::Network().IsNetGame() && CurrentRaceMode() && FindShownPrepareRace(); },
                     3000);
  }
};

TEST_F(KelvoServerInfoHostGameTest, TheHostedQuarryShowsItsMapModeAndMutatorsAndOkClosesTheInformation) {
  ASSERT_TRUE(HostQuarryWithBoostMadness());
  MenuNetPrepareRace* lobby = FindShownPrepareRace();
  ASSERT_NE(lobby, nullptr);
  const INetServerRunningInfo* running = GetRunningServerInfo();
  ASSERT_NE(running, nullptr);
  EXPECT_FALSE(running->GetServerName().empty());

  // No record is passed: a hosting machine describes its own running game.
  auto* dialog = dynamic_cast<KelvoServerInfoDialog*>(lobby->ShowServerInfoDialog(kServerInfoTestDialogId, 1, nullptr));
  ASSERT_NE(dialog, nullptr) << "the menu module's dialog is the race game's";
  EXPECT_EQ(dialog, ModuleServerInfoDialog());
  Frames(20);
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_EQ(ServerInfoShown(dialog, "TextServerName"), engine::texts::WidenUtf8(running->GetServerName()));
  // One line per level of the rotation the host plays, each with its mode.
  const auto* hosted = dynamic_cast<const NetServerRunningInfo*>(running);
  ASSERT_NE(hosted, nullptr);
  ASSERT_NE(hosted->GetInitInfo(), nullptr);
  const int levels = hosted->GetInitInfo()->GetNetLevels()->GetCount();
  ASSERT_GT(levels, 0);
  std::wstring maps;
  // The host's lines are joined by line breaks with none at the end, so two levels give "Quarry -
  // Race\nQuarry - Race". The number of levels is read from the hosted game instead of being fixed
  // here.
  for (int i = 0; i < levels; ++i) maps += std::wstring(i ? L"\n" : L"") + L"Quarry - Race";
  EXPECT_EQ(ServerInfoShown(dialog, "TextMaps"), maps);
  EXPECT_EQ(ServerInfoShown(dialog, "TextGameMode"), L"Race");
  EXPECT_EQ(ServerInfoShown(dialog, "TextMutators"), L"Boost Madness");

  PressKey(kEnter);
  EXPECT_TRUE(StepUntil([dialog] { return !dialog->IsVisible(); }));
  EXPECT_EQ(lobby->GetServerInfoDialog(), nullptr) << "the answer hands the dialog back";
}

TEST_F(KelvoServerInfoHostGameTest, TheHostedRaceTakesTheChosenFlagPointsAsItsHoldTime) {
  ASSERT_TRUE(HostQuarryWithBoostMadness());
  // The global is first turned into the base pointer, from which the dynamic_cast can then go down
  // to RaceInfo or give null.
  auto* race = dynamic_cast<RaceInfo*>(static_cast<IGSObject*>(g_KelvoLogic.currentRace));
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->GetFlagHoldTime(), 50) << "the third of the points row's values";
  // The race holds the mutator's identifier, written without a space; the dialog shows the same
  // one as "Boost Madness".
  EXPECT_EQ(race->GetMutators(), std::vector<std::string>{"BoostMadness"});
}

TEST_F(KelvoServerInfoHostGameTest, InTheMenusARecordAloneNamesTheServerAndOnlyATableTypeNamesAMode) {
  KelvoMainMenu* main = BootToMainMenu();
  ASSERT_NE(main, nullptr);
  // On a server the dialog would describe the hosted game and the record would not be tested.
  ASSERT_NE(engine::Network().GetRole(), CNetSession::ERole::Server);
  NetworkInfo::SERVER_JOIN_INFO record;
  using R = NetworkInfo::SERVER_JOIN_INFO;
  // A name filling its whole field runs on into the map name without an end mark.
  std::memset(record.bytes.data() + R::kNameOffset, 'N', R::kNameSize);
  std::memcpy(record.bytes.data() + R::kMapNameOffset, "Quarry", 6);
  const std::pair<int, std::wstring> types[] = {{2, L"Stunt challenge"}, {6, L""}, {-7, L""}};
  for (const auto& [type, shown] : types) {
    SCOPED_TRACE(type);
    record.PutInt32(R::kGameModeOffset, type);
    auto* dialog = dynamic_cast<KelvoServerInfoDialog*>(main->ShowServerInfoDialog(kServerInfoTestDialogId, 0, &record));
    ASSERT_NE(dialog, nullptr);
    Frames(20);
    EXPECT_EQ(dialog->GetMode(), MenuServerInfoDialog::kModeJoinQuestion);
    // Exactly kNameSize letters: reading on to an end mark would add bytes of the fields that
    // follow.
    EXPECT_EQ(ServerInfoShown(dialog, "TextServerName"), std::wstring(R::kNameSize, L'N'));
    EXPECT_EQ(ServerInfoShown(dialog, "TextGameMode"), shown);
    // The question's focus starts on No: Enter declines.
    PressKey(kEnter);
    EXPECT_TRUE(StepUntil([dialog] { return !dialog->IsVisible(); }));
    // The dialog is handed back before the next type, which shows it again through the same
    // screen.
    EXPECT_EQ(main->GetServerInfoDialog(), nullptr);
  }
}

// ---- a machine that joined ----

class KelvoServerInfoJoinGameTest : public kelvo_test::NetPlayerKelvoFixture {
 protected:
  GameModeKelvo* Boot() {
    // The target folder is made first because a recursive copy creates the last folder of its path
    // but not the parents. The menu files and the texts have to be in place before BootQuarry
    // starts the game on this folder.
    std::filesystem::create_directories(dir_ / "data/Data/menu");
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu", dir_ / "data/Data/menu", options);
    std::filesystem::copy_file(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/texts.scr", dir_ / "data/Data/texts.scr",
                               std::filesystem::copy_options::overwrite_existing);
    return BootQuarry();
  }
  void TearDown() override {
    // The map list is a global setting that the test fills, so it is emptied before the base
    // fixture shuts down.
    if (g_pSettings) g_pSettings->m_MultiplayerMaps.clear();
    kelvo_test::NetPlayerKelvoFixture::TearDown();
  }
  // A record as a search reports it: a name filling its whole field, with
  // no end mark before the map name that follows.
  static NetworkInfo::SERVER_JOIN_INFO Record(int gameType) {
    NetworkInfo::SERVER_JOIN_INFO record;
    using R = NetworkInfo::SERVER_JOIN_INFO;
    std::memset(record.bytes.data() + R::kNameOffset, 'N', R::kNameSize);
    std::memcpy(record.bytes.data() + R::kMapNameOffset, "Quarry", 6);
    record.PutInt32(R::kGameModeOffset, gameType);
    return record;
  }
};

TEST_F(KelvoServerInfoJoinGameTest, TheJoinedRaceShowsTheRotationTwoToALineAndNoMutatorsAndTheRecordsName) {
  GameModeKelvo* server = Boot();
  ASSERT_NE(server, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  // The empty first entry takes index 0, which a rotation can't use for a map, so the three maps
  // have the indices 1 to 3. The client decodes the replicated number with this same list.
  g_pSettings->m_MultiplayerMaps = {"", "Quarry", "Meadow", "Oval"};
  // Set on the server before the client joins, so the client can receive it with the game mode.
  // "Quarry" stands in it twice to show that a repeated map is kept.
  server->m_ReplicatedMaplistFlags =
      race_mode::EncodeMapRotation({"Quarry", "Meadow", "Oval", "Quarry"}, g_pSettings->m_MultiplayerMaps);
  Client& client = Join();
  Frames(10);
  KelvoServerInfoDialog* dialog = ModuleServerInfoDialog();
  ASSERT_NE(dialog, nullptr);

  // Init has to run as the client, since the role and the current race mode are the client's only
  // inside this call. An ASSERT that fails in here leaves the lambda alone, and the checks after
  // it still run.
  On(client, [&] {
    ASSERT_EQ(engine::Network().GetRole(), CNetSession::ERole::Client);
    GameModeKelvo* mode = CurrentRaceMode();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->m_ReplicatedMaplistFlags, server->m_ReplicatedMaplistFlags) << "the rotation replicates";
    ASSERT_TRUE(mode->GetMutators().empty());
    NetworkInfo::SERVER_JOIN_INFO record = Record(6);
    // The record ends with the lambda, so the texts checked below must already be held by the
    // dialog.
    dialog->Init(kServerInfoTestDialogId, 0, &record);
  });
  const std::wstring nbsp(1, L'\u00A0');
  EXPECT_EQ(ServerInfoShown(dialog, "TextServerName"), std::wstring(NetworkInfo::SERVER_JOIN_INFO::kNameSize, L'N'));
  // Four maps, so three spaces and then one, as in the MapLines cases above.
  EXPECT_EQ(ServerInfoShown(dialog, "TextMaps"), nbsp + L"   Quarry, Meadow, \n" + nbsp + L" Oval, Quarry\n");
  EXPECT_EQ(ServerInfoShown(dialog, "TextMutators"), L"No mutators");
  // The record's type 6 has no entry; the race the mode plays names the mode.
  EXPECT_EQ(ServerInfoShown(dialog, "TextGameMode"), L"Race");
}

}  // namespace
}  // namespace kelvo_server_info_dialog_test
