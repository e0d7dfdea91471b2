// The online hub and the quick join on the booted menus, reached the way a
// player goes: main menu, Multiplayer, Online, the garage's Continue. A quick
// match that finds nothing hosts a game of its own; found games are kept only
// while the scanning dialog shows, one is drawn and joined, another version
// refused. The quick join keeps the first game reported, holds the scanning
// dialog three seconds and hosts when nothing answers. The bundled
// recordings take both ways from the main menu to a game announced on this
// machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/net/net_client.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/online_service.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/Multiplayer/KelvoMenuMultiplayerJoin.h"
#include "race/Menus/Multiplayer/KelvoOnlineMenu.h"
#include "race/Menus/Multiplayer/MenuMultiplayerKelvo.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/race/Menus/Multiplayer/MultiplayerMenusFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerCreateGame.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace online_hub_test {
namespace {

// Drives the hub and the quick join with key presses and with direct calls to their search
// callbacks, then checks the state, dialogs and filters they leave. There are two ways in:
// BootToOnlineHub walks the menus and lets a test hand in search results itself, while
// BootOnRecording replays recorded input against whatever AnnounceGame has put on the discovery
// ports. The port range, the announcement, the host call log and the unlock flag are shared by the
// whole process, so the boot helpers and TearDown set or clear them around a run. Waits are
// counted in frames by Tick, RunUntil and StepUntil, and in seconds by Advance.
constexpr int kEnter = 28, kDown = 208;
namespace dsc = net::discovery;

class KelvoOnlineMenuGameTest : public multiplayer_menus_test::MultiplayerMenusFixture {
 protected:
  // Undoes what would outlive a test. An announcement left running could answer the next test's
  // search, and several tests depend on nothing answering; the unlock flag would change which
  // races the map row offers.
  void TearDown() override {
    g_BrimelGameState.debug.UnlockAllMaps = false;
    engine::Discovery().StopAnnouncing();
    MultiplayerMenusFixture::TearDown();
  }
  // The menus started on a recording, as "-online -input=... -play" starts
  // them; the profile gets its name before the recording's first key.
  bool BootOnRecording(const std::string& recording) {
    // The range is set before the game starts, and AnnounceGame uses the same first port and the
    // same count of two, so the search looks where the announcement is made.
    const int ports = test_support::OwnSearchFirstPort();
    if (engine::Discovery().GetFirstPort() != ports) engine::Discovery().SetPortRange(ports, 2);
    CopyBundledData();
    // Logged looks through the whole log, so entries of an earlier run have to go before this one
    // starts.
    engine::HostCallLog().Clear();
    if (!StartGame("-nologos -online -port 0 -input=Data/Recordings/" + recording + " -play")) return false;
    if (!StepUntilMenuRuns()) return false;
    KeepContentMask();
    if (g_pSettings) g_pSettings->m_GamerName = L"Rider";
    return true;
  }
  // A game of this machine on the search range of these runs.
  static bool AnnounceGame(const std::string& name) {
    engine::Discovery().SetPortRange(test_support::OwnSearchFirstPort(), 2);
    // The record carries this client's own network version, as another one would end in the
    // version dialog and not in a join.
    return engine::Discovery().Announce(Server(kelvo_hub::kNetworkVersion, name));
  }
  // Tests the condition before each frame, so one that already holds costs no frame, and once more
  // at the end for the result. The condition can therefore run again after it has come true and
  // must not change anything. With a count of 0 it is just evaluated.
  bool StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Frames(1);
    return done();
  }
  static bool Logged(const std::string& prefix) {
    const auto& entries = engine::HostCallLog().Entries();
    // rfind with position 0 can match at the start of the entry alone, which makes this a
    // starts-with test. The callers leave out the tail of an entry, such as what follows the
    // search filter.
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  }
  // Gives false at the first step that isn't reached. Each press waits for the screen it leads to,
  // because the next Press looks for a focus path that begins with that screen's name.
  bool BootToOnlineHub() {
    if (!BootToMainMenu(true, "-nologos -port 0")) return false;
    if (!Press("MenuMain/ID_BUTTONS/ID_MULTIPLAYER")) return false;
    if (!ui().RunUntil([] { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU); }, 300)) {
      return false;
    }
    ui().Tick(30);
    if (!Press("GameMultiplayerMenu/ID_BUTTONS/ID_ONLINE")) return false;
    if (!ui().RunUntil([] { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_GARAGE_MENU); }, 300)) {
      return false;
    }
    ui().Tick(40);
    if (!Press("GameGarageMenu/ID_CONTINUE")) return false;
    if (!ui().RunUntil([] { return Hub() && Hub()->IsActuallyVisible(); }, 300)) return false;
    ui().Tick(40);
    return true;
  }
  // Looked up anew on each call. It is null while there is no menu or when the screen under the id
  // has another class, so the first wait for the screen tests the pointer before it reads any
  // state.
  static KelvoOnlineMenu* Hub() {
    return Menu() ? dynamic_cast<KelvoOnlineMenu*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MPL)) : nullptr;
  }
  static KelvoMenuMultiplayerJoin* QuickJoin() {
    return Menu() ? dynamic_cast<KelvoMenuMultiplayerJoin*>(
                        Menu()->GetMenuScreenById(g_MainMenuScreenIds.menuMultiplayerJoin))
                  : nullptr;
  }
  static MenuMultiplayerCreateGame* OnlineCreate() {
    return Menu() ? dynamic_cast<MenuMultiplayerCreateGame*>(
                        Menu()->GetMenuScreenOfClass(g_MainMenuScreenIds._UI_MPL_CREATE_GAME, true))
                  : nullptr;
  }
  // Moves the focus down at most 16 times until it rests on the path, then presses Enter. If the
  // path isn't reached, Enter is not sent, so no other button is pressed by mistake; the callers
  // print the focus path to show where the walk ended. The 20 frames after Enter also count
  // towards a search the button has started.
  bool Press(const std::string& path) {
    for (int i = 0; i < 16 && ui().FocusPath() != path; ++i) ui().Key(kDown);
    if (ui().FocusPath() != path) return false;
    ui().Key(kEnter);
    ui().Tick(20);
    return true;
  }
  static int DialogType() {
    MenuYesNoDialog* dialog = VisibleDialog();
    // With no dialog up, -1 makes the comparison in the test fail instead of reading through a
    // null pointer.
    return dialog ? dialog->m_nType : -1;
  }
  // Builds a search answer with just the kind, the version and the name filled in. NameOf reads
  // the name back with the same field width of 64, so the two have to change together.
  static dsc::Record Server(int32_t version, const std::string& name) {
    dsc::Record record{};
    dsc::PutInt32(record, dsc::kKindOffset, dsc::kPlainServerKind);
    dsc::PutInt32(record, dsc::kVersionOffset, version);
    dsc::PutText(record, dsc::kNameOffset, 64, name);
    return record;
  }
  static std::string NameOf(const dsc::Record& record) { return dsc::GetText(record, dsc::kNameOffset, 64); }
};

TEST_F(KelvoOnlineMenuGameTest, TheGaragesOnlineWayLeadsToTheHubWhoseQuickMatchHostsWhenNothingAnswers) {
  ASSERT_TRUE(BootToOnlineHub());
  KelvoOnlineMenu* hub = Hub();
  EXPECT_EQ(hub->GetPreviousUI(), g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU);
  // The framework's invitation buttons stay out of this screen.
  EXPECT_EQ(hub->m_pSendInvitesButton, nullptr);
  EXPECT_EQ(hub->m_pReceiveInvitesButton, nullptr);
  ASSERT_NE(hub->FindElement("ID_SEND_INVITES", true), nullptr);
  EXPECT_FALSE(hub->FindElement("ID_SEND_INVITES", true)->IsVisible());
  EXPECT_FALSE(hub->FindElement("ID_DEBUG_JOIN", true)->IsVisible()) << "no developer keys";

  ASSERT_TRUE(Press("MenuMpl/ID_BUTTONS/ID_QUICK_PLAYER_MATCH")) << ui().FocusPath();
  EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateSearching);
  EXPECT_GE(hub->m_nSearchHandle, 0);
  EXPECT_EQ(hub->m_SearchFilter[0], 1);
  EXPECT_EQ(hub->m_SearchFilter[6], 1);
  ASSERT_TRUE(hub->IsProgressDialogShown());
  // Nothing answers within the search's ten seconds: the hub hosts.
  ui().Advance(9.0);
  EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateSearching);
  ASSERT_TRUE(ui().RunUntil([] { return engine::Network().IsNetGame(); }, 600));
  EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateIdle);
  ASSERT_NE(OnlineCreate(), nullptr);
  EXPECT_TRUE(OnlineCreate()->IsQuickRandom());
}

TEST_F(KelvoOnlineMenuGameTest, FoundGamesAreKeptOnlyWhileScanningAndTheOneDrawnIsJoinedOrRefused) {
  ASSERT_TRUE(BootToOnlineHub());
  KelvoOnlineMenu* hub = Hub();
  struct Case {
    int32_t version;
    const char* text;  // null: the join starts
    double endAfter;   // seconds from the start to the search's end
  };
  // The version 10000 stands for an older server, which gets the text about an updated client, and
  // 10002 for a newer one. The two numbers have to stay on either side of kNetworkVersion. The
  // joinable version comes last because it leaves the hub joining, while the refused ones go back
  // to idle.
  const Case cases[] = {{10000, "&TU_Updated_Client_Cannot_Join_$&", 1.0},
                        {10002, "&TU_NotUpdated_Client_Cannot_Join_$&", 5.0},
                        {kelvo_hub::kNetworkVersion, nullptr, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    hub->StartQuickMatch();
    const int query = hub->m_nSearchHandle;
    // The answer is handed straight to the hub, so the case doesn't depend on the network or on
    // the discovery ports.
    hub->OnServerFound(Server(c.version, "Only game"));
    ASSERT_EQ(hub->m_aFoundServers.size(), 1u);
    ui().Advance(c.endAfter);
    hub->OnServerFoundEnd();
    // An end after 1.0 second comes before the least scanning time: 1.0 + 1.0 = 2.0 seconds is
    // still searching, and 1.5 more make 3.5, past the three. An end after 5.0 seconds has nothing
    // left to wait for, so one frame settles it.
    if (c.endAfter < kelvo_hub::kLeastScanSeconds) {
      // The scanning dialog stays up to three seconds from the start.
      ui().Advance(1.0);
      EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateSearching);
      EXPECT_TRUE(hub->IsProgressDialogShown());
      ui().Advance(1.5);
    } else {
      ui().Tick(1);
    }
    // The only game found is always the one drawn.
    ASSERT_NE(hub->m_pChosenServer, nullptr);
    EXPECT_EQ(NameOf(*hub->m_pChosenServer), "Only game");
    // The list is empty while the chosen record can still be read, so that record must not be a
    // pointer into the list.
    EXPECT_TRUE(hub->m_aFoundServers.empty());
    if (c.text) {
      EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateIdle);
      ASSERT_EQ(DialogType(), kelvo_hub::kDlgVersionMismatch);
      EXPECT_EQ(VisibleDialog()->m_Question, TranslateKeyWide(c.text));
      // The dialog has to be gone before the next case, whose own dialog is looked up as the
      // visible one.
      hub->CloseAllYesNoDialogs(true);
      ui().Tick(10);
    } else {
      EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateJoining);
      // Going over from searching to joining keeps the handle of the search that found the game.
      EXPECT_EQ(hub->m_nSearchHandle, query);
      ASSERT_TRUE(hub->IsProgressDialogShown()) << "the joining dialog";
      // A join under way goes on through a cancel.
      hub->OnProgressDialogCancel(kelvo_hub::kDlgJoining);
      EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateJoining);
    }
  }
  // Cancelled, the search keeps nothing reported after.
  hub->StartQuickMatch();
  hub->OnProgressDialogCancel(kelvo_hub::kDlgScanning);
  EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateIdle);
  hub->OnServerFound(Server(kelvo_hub::kNetworkVersion, "Too late"));
  EXPECT_TRUE(hub->m_aFoundServers.empty());
  // The end of the search is reported after the cancel too, and 3.5 seconds carry the hub past the
  // least scanning time. Both are moments at which a running search would join or host.
  hub->OnServerFoundEnd();
  ui().Advance(3.5);
  // The last case left a chosen server behind, so null here also shows that it was dropped.
  EXPECT_EQ(hub->m_pChosenServer, nullptr);
  EXPECT_FALSE(engine::Network().IsNetGame()) << "a cancelled search neither joins nor hosts";
}

TEST_F(KelvoOnlineMenuGameTest, TheNewRacesButtonDoesNothingWithoutTheFirstPack) {
  ASSERT_TRUE(BootToOnlineHub());
  KelvoOnlineMenu* hub = Hub();
  // The rest of the test holds just for data without the pack, so this stops the test early if the
  // bundled data ever gains one.
  ASSERT_FALSE(kelvo_hub::HasFirstPack()) << "the bundled data has no pack";
  auto* dlc = dynamic_cast<UIButton*>(hub->FindElement("ID_CREATE_CUSTOM_DLC", true));
  ASSERT_NE(dlc, nullptr);
  EXPECT_FALSE(dlc->IsVisible());
  EXPECT_TRUE(hub->FindElement("ID_CREATE_CUSTOM", true)->IsVisible());
  // The handler is called directly because the button is hidden. The press has to be ignored by
  // the handler itself, not merely kept away by the button's visibility. The 60 frames give a
  // wrongly opened screen time to show.
  hub->OnButtonPressed(dlc, UIButton::kPressKeyboard);
  ui().Tick(60);
  EXPECT_TRUE(hub->IsActuallyVisible());
  EXPECT_FALSE(MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU));
  // The core races' button opens the tournament browser for online picking.
  ASSERT_TRUE(Press("MenuMpl/ID_BUTTONS/ID_CREATE_CUSTOM")) << ui().FocusPath();
  // Seeing the tournament screen appear here proves that the check above would have noticed it.
  EXPECT_TRUE(ui().RunUntil([] { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU); }, 300));
}

TEST_F(KelvoOnlineMenuGameTest, TheQuickJoinKeepsTheFirstGameWaitsThreeSecondsAndHostsWhenNothingAnswers) {
  ASSERT_TRUE(BootToOnlineHub());
  ASSERT_TRUE(Press("MenuMpl/ID_BUTTONS/ID_QUICK_JOIN")) << ui().FocusPath();
  ASSERT_TRUE(ui().RunUntil([] { return QuickJoin() && QuickJoin()->IsActuallyVisible(); }, 300));
  ui().Tick(30);
  KelvoMenuMultiplayerJoin* join = QuickJoin();
  ASSERT_NE(join->m_pMapOption, nullptr);
  ASSERT_NE(join->m_pGameTypeOption, nullptr);
  for (UIOptionTextSelect* row : {join->m_pMapOption, join->m_pGameTypeOption}) {
    // The option for any map or any game type carries no data, so a null pointer is how a row says
    // that it doesn't narrow the search.
    EXPECT_EQ(row->GetSelectedData(), nullptr) << "any";
  }
  EXPECT_EQ(join->GetPreviousUI(), g_MainMenuScreenIds._UI_MPL);

  // Two games answer: the first reported is kept; the search ended after a
  // second, so the scanning dialog stays to three.
  ASSERT_TRUE(Press("GameMenuMultiplayerJoin/ID_CONTINUE")) << ui().FocusPath();
  EXPECT_EQ(join->m_nJoinState, kelvo_hub::kStateSearching);
  EXPECT_EQ(join->m_SearchFilter[1], dsc::kAny);
  EXPECT_EQ(join->m_SearchFilter[2], dsc::kAny);
  // The first answer has a version that is refused and the second one that could be joined. The
  // version dialog further down can therefore appear only if the first was kept, even with a
  // better one at hand.
  join->OnServerFound(Server(10000, "First"));
  join->OnServerFound(Server(kelvo_hub::kNetworkVersion, "Second"));
  ASSERT_NE(join->m_pFoundServer, nullptr);
  EXPECT_EQ(NameOf(*join->m_pFoundServer), "First");
  ui().Advance(0.7);
  join->OnServerFoundEnd();
  // 0.7 + 1.5 = 2.2 seconds, plus the frames of Press, is still short of three, so the dialog
  // stays. The next 1.5 seconds bring the sum to 3.7 and the answer is acted on.
  ui().Advance(1.5);
  EXPECT_EQ(join->m_nJoinState, kelvo_hub::kStateSearching);
  EXPECT_TRUE(join->IsProgressDialogShown());
  ui().Advance(1.5);
  EXPECT_EQ(join->m_nJoinState, kelvo_hub::kStateIdle);
  ASSERT_EQ(DialogType(), kelvo_hub::kDlgVersionMismatch) << "the first runs an older version";
  EXPECT_EQ(VisibleDialog()->m_Question, TranslateKeyWide("&TU_Updated_Client_Cannot_Join_$&"));
  join->CloseAllYesNoDialogs(true);
  ui().Tick(30);

  // A cancelled search is idle again.
  join->StartQuickSearch();
  join->OnProgressDialogCancel(kelvo_hub::kDlgScanning);
  EXPECT_EQ(join->m_nJoinState, kelvo_hub::kStateIdle);
  ui().Tick(30);

  // Nothing answers: the quick join hosts an online game.
  ASSERT_TRUE(Press("GameMenuMultiplayerJoin/ID_CONTINUE")) << ui().FocusPath();
  ASSERT_TRUE(ui().RunUntil([] { return engine::Network().IsNetGame(); }, 600));
  EXPECT_EQ(join->m_nJoinState, kelvo_hub::kStateIdle);
  ASSERT_NE(OnlineCreate(), nullptr);
  EXPECT_TRUE(OnlineCreate()->IsQuickRandom());
}

TEST_F(KelvoOnlineMenuGameTest, TheQuickMatchRecordingFindsTheGameAnnouncedOnThisMachineAndJoinsIt) {
  ASSERT_TRUE(BootOnRecording("OnlineQuickMatch.rec"));
  // Announced once the multiplayer choice, which ends any game still described, is passed.
  ASSERT_TRUE(StepUntil([] { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_GARAGE_MENU); }, 900));
  ASSERT_TRUE(AnnounceGame("Quarry host"));
  ASSERT_TRUE(StepUntil([] { return Hub() && Hub()->m_nQuickMatchState == kelvo_hub::kStateSearching; }, 1200));
  // The seven numbers after the ten seconds line up with the search filter: the first and the last
  // are 1, as the hub test reads in m_SearchFilter[0] and [6], and the -1 between them leave those
  // slots open.
  EXPECT_TRUE(Logged("network client: search online 10.000000 1 -1 -1 -1 -1 -1 1 "));
  // At 60 frames a second this is twelve seconds, two more than the search lasts.
  ASSERT_TRUE(StepUntil([] { return Hub()->m_nQuickMatchState != kelvo_hub::kStateSearching; }, 60 * 12));
  EXPECT_EQ(Hub()->m_nQuickMatchState, kelvo_hub::kStateJoining);
  ASSERT_NE(Hub()->m_pChosenServer, nullptr);
  EXPECT_EQ(NameOf(*Hub()->m_pChosenServer), "Quarry host");
  EXPECT_TRUE(Logged("network client: profile "));
  EXPECT_TRUE(Logged("network client: join "));
  auto* kelvo = dynamic_cast<KelvoGame*>(g_pGame);
  ASSERT_NE(kelvo, nullptr);
  ASSERT_NE(kelvo->GetServerDescription(), nullptr);
  // The description is raw bytes, read here as a C string from the name's offset. That works
  // because the name is shorter than its field and ends in a zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kelvo->GetServerDescription()->data()) + dsc::kNameOffset),
            "Quarry host");
}

TEST_F(KelvoOnlineMenuGameTest, TheQuickJoinRecordingJoinsTheGameAnnouncedOnThisMachine) {
  ASSERT_TRUE(BootOnRecording("OnlineQuickJoin.rec"));
  // At 26 characters the nick is longer than a session takes; the check at the end expects its
  // first 15, "A rider whose n". It is set before the recording reaches the quick join, so the
  // join sees it.
  g_pSettings->m_NetNick = L"A rider whose name runs on";
  // Announced once the multiplayer choice, which ends any game still described, is passed.
  ASSERT_TRUE(StepUntil([] { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_GARAGE_MENU); }, 900));
  ASSERT_TRUE(AnnounceGame("Quarry host"));
  ASSERT_TRUE(StepUntil([] { return QuickJoin() && QuickJoin()->m_nJoinState == kelvo_hub::kStateSearching; }, 1400));
  // Compared with the hub's quick match, the search lasts five seconds instead of ten, and the
  // last two slots trade places: 1 and -1 here, -1 and 1 there.
  EXPECT_TRUE(Logged("network client: search online 5.000000 1 -1 -1 -1 -1 1 -1 "));
  // Seven seconds at 60 frames a second, enough for the five-second search and the three-second
  // dialog, which run side by side.
  ASSERT_TRUE(StepUntil([] { return QuickJoin()->m_nJoinState != kelvo_hub::kStateSearching; }, 60 * 7));
  EXPECT_EQ(QuickJoin()->m_nJoinState, kelvo_hub::kStateJoining);
  ASSERT_NE(QuickJoin()->m_pFoundServer, nullptr);
  EXPECT_EQ(NameOf(*QuickJoin()->m_pFoundServer), "Quarry host");
  EXPECT_TRUE(Logged("network client: join "));
  EXPECT_EQ(engine::GetLocalNetworkProfile().nick, "A rider whose n") << "no longer than a session's nick";
  EXPECT_FALSE(engine::Network().IsNetGame()) << "found, no game of its own";
}

// Plays the same input as the test before it but announces nothing, so the different ending comes
// from the missing answer alone.
TEST_F(KelvoOnlineMenuGameTest, TheQuickJoinRecordingHostsWhenNoGameAnswers) {
  ASSERT_TRUE(BootOnRecording("OnlineQuickJoin.rec"));
  ASSERT_TRUE(StepUntil([] { return QuickJoin() && QuickJoin()->m_nJoinState == kelvo_hub::kStateSearching; }, 1400));
  ASSERT_TRUE(StepUntil([] { return engine::Network().IsNetGame(); }, 60 * 12));
  EXPECT_EQ(QuickJoin()->m_nJoinState, kelvo_hub::kStateIdle);
  EXPECT_FALSE(Logged("network client: join "));
  ASSERT_NE(OnlineCreate(), nullptr);
  EXPECT_TRUE(OnlineCreate()->IsQuickRandom());
}

TEST_F(KelvoOnlineMenuGameTest, TheQuickJoinsMapRowNamesTheUnlockedRacesOfTheCatalogueMapsAndTheSearchCarriesTheChoice) {
  ASSERT_TRUE(BootToOnlineHub());
  auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  ASSERT_NE(logic, nullptr);
  RaceInfo* quarry = nullptr;
  RaceInfo* oval = nullptr;
  // The races are found by their menu picture and not by index, so their order in the data doesn't
  // matter. The quick join ties a race to a catalogue map by this picture too, which is why the
  // last case below can move the oval's race to the quarry by changing it.
  for (int i = 0; i < logic->GetRaceCount(); ++i) {
    RaceInfo* race = logic->GetRace(i);
    if (race && race->m_MenuTexture == "menu_race_quarry.tga") quarry = race;
    if (race && race->m_MenuTexture == "menu_race_oval.tga") oval = race;
  }
  ASSERT_NE(quarry, nullptr);
  ASSERT_NE(oval, nullptr);
  ASSERT_TRUE(quarry->m_Unlocked) << "the bundled quarry race starts open";
  // The catalogue holds the quarry alone: the oval's race names no map of it.
  struct Case {
    const char* what;
    bool quarryOpen;
    bool unlockAll;
    bool ovalOnQuarry;  // the oval's race pictured as the quarry's first track
    std::vector<std::wstring> options;
  };
  // The row starts with "Any" and then names races, not maps: one map named by two races gives two
  // entries. "Lowlands" turns up just in the last case, when the oval's race carries the quarry's
  // picture.
  const Case cases[] = {
      {"open", true, false, false, {L"Any", L"Highlands"}},
      {"locked", false, false, false, {L"Any"}},
      {"unlocked by the developer option", false, true, false, {L"Any", L"Highlands"}},
      {"a map two races name", false, true, true, {L"Any", L"Lowlands", L"Highlands"}},
  };
  const std::string ovalTexture = oval->m_MenuTexture;
  KelvoMenuMultiplayerJoin* join = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The three values are set before the quick join is opened, and each pass opens it again, so
    // the screen has to fill its map row anew on every visit.
    quarry->m_Unlocked = c.quarryOpen;
    g_BrimelGameState.debug.UnlockAllMaps = c.unlockAll;
    // The upper-case spelling means the last case holds only if the picture's name is matched
    // without regard to case.
    oval->m_MenuTexture = c.ovalOnQuarry ? "MENU_RACE_QUARRY.tga" : ovalTexture;
    ASSERT_TRUE(Press("MenuMpl/ID_BUTTONS/ID_QUICK_JOIN")) << ui().FocusPath();
    ASSERT_TRUE(ui().RunUntil([] { return QuickJoin() && QuickJoin()->IsActuallyVisible(); }, 300));
    ui().Tick(30);
    join = QuickJoin();
    std::vector<std::wstring> options;
    for (int i = 0; i < join->m_pMapOption->GetOptionCount(); ++i) {
      options.push_back(join->m_pMapOption->GetOptionInfo(i)->GetText());
    }
    EXPECT_EQ(options, c.options);
    // The last case stays on the quick join, whose rows the rest of the test uses. Comparing
    // addresses works because the loop variable is a reference; with a copy the test would go back
    // to the hub here. The index has to follow if a case is added.
    if (&c == &cases[3]) break;
    join->OnBack();
    ASSERT_TRUE(ui().RunUntil([] { return Hub() && Hub()->IsActuallyVisible(); }, 300));
    ui().Tick(30);
  }
  oval->m_MenuTexture = ovalTexture;
  quarry->m_Unlocked = true;
  // The game types one searches for: all but the stunt challenge.
  std::vector<int32_t> types;
  // Starts at 1 because option 0 is the "any" entry, which has no data to cast.
  for (int i = 1; i < join->m_pGameTypeOption->GetOptionCount(); ++i) {
    join->m_pGameTypeOption->SelectOption(i);
    const auto* value = dynamic_cast<const UIDataInt*>(join->m_pGameTypeOption->GetSelectedData());
    ASSERT_NE(value, nullptr);
    types.push_back(value->m_Value);
  }
  EXPECT_EQ(types, (std::vector<int32_t>{0, 1, 3, 4, 5, 6}));
  // The quarry (map 2) in the free race goes into the search.
  join->m_pMapOption->SelectOption(2);
  join->m_pGameTypeOption->SelectOption(2);
  ASSERT_TRUE(Press("GameMenuMultiplayerJoin/ID_CONTINUE")) << ui().FocusPath();
  EXPECT_EQ(join->m_nJoinState, kelvo_hub::kStateSearching);
  // Both rows stand on option 2 but carry different values, so swapped slots would show. Game type
  // option 2 is the second entry of the list above, value 1, and goes to slot 1; map option 2 is
  // "Highlands", map 2, and goes to slot 2.
  EXPECT_EQ(join->m_SearchFilter[1], 1);
  EXPECT_EQ(join->m_SearchFilter[2], 2);
  EXPECT_EQ(join->m_SearchFilter[3], dsc::kAny);
}

}  // namespace
}  // namespace online_hub_test
