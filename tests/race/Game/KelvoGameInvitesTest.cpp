#include <gtest/gtest.h>

#include "race/Game/SettingsKelvo.h"

#include "games/RoriRUR/Game/Network/Hosting.h"

#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"

#include <cstring>
#include <string>
#include <vector>

#include "KelvoGameFixture.h"
#include "games/RoriRUR/Game/Intro/IntroGameLink.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_host.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/presentation_services.h"
#include "platform/engine/core/scheduler.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoGameHooks.h"

namespace kelvo_test {
namespace {

std::vector<std::string> g_kiEvents;

// Stands in for the race mode under the name "GameModeKelvo". The network callbacks only log, each
// with its argument where it has one. The deferred method is empty because the tests look at
// whether it is still scheduled, not at what it does.
class KiRaceMode : public GameObject, public IKelvoRaceMode {
 public:
  static CRTTIGameScript<KiRaceMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IControlObject* GetPlayerVehicle() const override { return nullptr; }
  int GetRaceState() const override { return raceState; }
  void StartPreparing() override { raceState = 1; }
  void SetNetworkErrorCode(int code) override { g_kiEvents.push_back("mode error " + std::to_string(code)); }
  void EndNetworkRace(int reason) override { g_kiEvents.push_back("mode end " + std::to_string(reason)); }
  void ClearOnlineFlag() override { g_kiEvents.push_back("mode offline"); }
  void ToggleVehiclesDebugDraw() override {}
  void DeferredNextLevel() {}
  int raceState = 0;
};
CRTTIGameScript<KiRaceMode> KiRaceMode::s_RTTI("KiTestRaceMode", 0x2F7E8, &NoRTTIFields, &GameObject::s_RTTI);
const CRTTIVoidMethod s_kiNextLevel(&KiRaceMode::s_RTTI, "DefferedNextLevelAfterRaceEnd",
                                    &ScriptMethod<KiRaceMode, &KiRaceMode::DeferredNextLevel>);

// Answers with whatever mainState and mpState a test has set and logs the calls that matter. It
// never changes state by itself, so a test can put the game in front of any state directly without
// playing through the steps before it.
class KiManager : public GameObject, public IMpFromSpManager {
 public:
  static CRTTIGameScript<KiManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetMainState() const override { return mainState; }
  int GetMultiplayerState() const override { return mpState; }
  void Stop(bool reload) override { g_kiEvents.push_back(reload ? "mgr stop reload" : "mgr stop"); }
  void SetReloadFlag(bool) override { g_kiEvents.push_back("mgr reload flag"); }
  void OnNetworkEvent(int code) override { g_kiEvents.push_back("mgr net " + std::to_string(code)); }
  void DecisionStep() override { g_kiEvents.push_back("mgr decision step"); }
  void OnDecision(int decision) override { g_kiEvents.push_back("mgr decide " + std::to_string(decision)); }
  bool IsDecisionPending() const override { return false; }
  void NotEnoughPlayersStep() override {}
  void SetGameMode(int) override {}
  void Update() override {}
  int mainState = 0;
  int mpState = 0;
};
CRTTIGameScript<KiManager> KiManager::s_RTTI("KiTestMpFromSp", 0x2F7E9, &NoRTTIFields, &GameObject::s_RTTI);

// Needed only as a non-null active game module, which makes the game word its invitation question
// for a player inside a level.
class KiLevel : public ILevel {
 public:
  static CRTTIGameScript<KiLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<KiLevel> KiLevel::s_RTTI("KiTestLevel", 0x2F7EA, &NoRTTIFields, nullptr, ILevel::GetNativeClass());

// The kind goes into the first four bytes by memcpy, which avoids an unaligned or aliased write
// into the byte array. The rest is zero except for one byte.
KelvoGame::SessionRecord MakeRecord(int32_t kind) {
  KelvoGame::SessionRecord record{};
  std::memcpy(record.data(), &kind, sizeof(kind));
  // A mark well past the kind: comparing whole records then also notices a copy that kept only the
  // beginning.
  record[100] = 0x5A;
  return record;
}

class KelvoGameInvitesTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    // Has to follow the base SetUp, whose reset forgets the main thread again.
    game_thread::RecordMainThread();
    engine::ResetPresentationServices();
    g_kiEvents.clear();
    g_bIntroStartScreenDone = true;
    lookup.hideUnserved = true;
    lookup.names["GameModeKelvo"] = &KiRaceMode::s_RTTI;
  }
  void TearDown() override {
    // The fixture's process reset does not touch this flag, so it is put back here and no later
    // test inherits a finished start screen.
    g_bIntroStartScreenDone = false;
    KelvoGameFixture::TearDown();
  }
  const std::vector<engine::platform::MessageBoxRecord>& Boxes() { return engine::Platform().GetMessageBoxes(); }
  // Adds the class to the lookup and then has the game create or find its manager. A test may
  // first check the game without a manager, since an earlier failed search does not stop this one.
  // The result is null if the object is not a KiManager.
  KiManager* ServeManager(KelvoGame& made) {
    lookup.names["MpFromSpManager"] = &KiManager::s_RTTI;
    return dynamic_cast<KiManager*>(made.GetMpFromSpManager());
  }
};

TEST_F(KelvoGameInvitesTest, AnInvitationDuringTheLogoIsKeptAndReplayedAfterTheStartScreen) {
  // Overrides the true set by SetUp. The invitation is then only stored: HasPendingInvitation is
  // true while IsInvitePending stays false, and one OnFrame after the flag changes swaps the two.
  g_bIntroStartScreenDone = false;
  engine::Platform().SetCurrentUser(-1);
  KelvoGame& made = MakeGame();
  const KelvoGame::SessionRecord record = MakeRecord(1);
  made.OnInviteAccepted(record.data(), 2);
  EXPECT_TRUE(made.HasPendingInvitation());
  EXPECT_FALSE(made.IsInvitePending());
  EXPECT_TRUE(Boxes().empty());

  g_bIntroStartScreenDone = true;
  made.OnFrame();
  EXPECT_FALSE(made.HasPendingInvitation());
  EXPECT_TRUE(made.IsInvitePending());
  // Somebody else (here: nobody) is signed in, so the player is asked first.
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back().kind, KelvoGame::kInviteQuestionBoxKind);
}

TEST_F(KelvoGameInvitesTest, TheInvitationQuestionNamesWhereThePlayerIsAndWaitsForAFreeBox) {
  engine::Platform().SetCurrentUser(-1);
  KelvoGame& made = MakeGame();
  auto* level = dynamic_cast<ILevel*>(made.CreateObject(&KiLevel::s_RTTI, true, nullptr));
  const KelvoGame::SessionRecord record = MakeRecord(1);

  // A busy platform cannot show the box, so the question must stay pending instead of being lost,
  // until a frame finds the platform free.
  engine::Platform().SetBusy(true);
  g_BrimelGameState.activeGameModule = level;
  made.OnInviteAccepted(record.data(), 1);
  EXPECT_TRUE(made.IsInvitationQuestionPending());
  EXPECT_TRUE(Boxes().empty());

  engine::Platform().SetBusy(false);
  made.OnFrame();
  EXPECT_FALSE(made.IsInvitationQuestionPending());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].kind, 11);
  EXPECT_EQ(Boxes()[0].text, L"&X_ConfirmInvitationProfileS_DlgQuestion&");
  EXPECT_EQ(Boxes()[0].title, L"&MenuDlg_WarningTitle&");

  // Without an active level the same invitation gets the main menu's wording. The first box is
  // answered and delivered before the second invitation arrives; the record list keeps it, so the
  // new box is at index 1.
  g_BrimelGameState.activeGameModule = nullptr;
  engine::Platform().AnswerMessageBox(1);
  engine::Platform().DeliverPending(&made);
  made.OnInviteAccepted(record.data(), 1);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text, L"&X_ConfirmInvitationProfileMMenu_Dlg&");
}

TEST_F(KelvoGameInvitesTest, NetworkErrorsReachTheRaceModeExceptTheNoErrorCode) {
  KelvoGame& made = MakeGame();
  auto* mode = dynamic_cast<KiRaceMode*>(made.CreateObject(&KiRaceMode::s_RTTI, true, nullptr));
  ASSERT_NE(mode, nullptr);
  mode->CallMethodIn(&s_kiNextLevel, 10.0f);
  // Counted with the deferred call already in it. No frame runs afterwards, so a count lower by
  // one means the call was cancelled, not that it came due.
  const size_t scheduled = engine::Scheduler().GetPendingCount();

  // Code 23 is kept from the race mode but still raises the error flag, so the flag is cleared
  // before the next error to show that code 5 raises it by itself.
  made.OnNetworkError(23, "gone");
  EXPECT_TRUE(g_kiEvents.empty());
  EXPECT_TRUE(made.HasNetworkErrorOccurred());

  made.ClearNetworkErrorOccurred();
  made.OnNetworkError(5, "denied");
  EXPECT_EQ(g_kiEvents, (std::vector<std::string>{"mode error 5", "mode end 0", "mode offline"}));
  EXPECT_TRUE(made.HasNetworkErrorOccurred());
  // The race's deferred next level is cancelled with it.
  EXPECT_EQ(engine::Scheduler().GetPendingCount(), scheduled - 1);
}

TEST_F(KelvoGameInvitesTest, TheSingleToMultiplayerManagerTakesErrorsAndDecisionsByItsState) {
  KelvoGame& made = MakeGame();
  // Without the class nothing holds the game back in single player.
  EXPECT_TRUE(made.IsMpFromSpSystemInMPMode());
  EXPECT_FALSE(made.IsMpFromSpSystemStarted());
  EXPECT_EQ(made.GetMpFromSpOption(), 0);

  KiManager* manager = ServeManager(made);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(made.GetMpFromSpManager(), manager);
  EXPECT_FALSE(made.IsMpFromSpSystemInMPMode());

  // Started but not in multiplayer: the error is the manager's alone.
  manager->mainState = 3;
  made.OnNetworkError(7, "lost");
  EXPECT_EQ(g_kiEvents, std::vector<std::string>{"mgr net 7"});
  EXPECT_FALSE(made.HasNetworkErrorOccurred());

  // The decision depends on state, box kind and result together. In state 8 the result 1 gives
  // decision 0 from box 13 but decision 1 from box 14, while state 14 turns result 0 of box 13
  // into decision 1. In state 3 neither answer reaches the manager.
  const struct {
    int state;
    int boxKind;
    int result;
    const char* decision;
  } cases[] = {{14, 13, 0, "mgr decide 1"}, {8, 13, 1, "mgr decide 0"}, {8, 14, 1, "mgr decide 1"},
               {3, 13, 0, nullptr},         {3, 13, 1, nullptr}};
  for (const auto& c : cases) {
    g_kiEvents.clear();
    manager->mainState = c.state;
    made.OnMessageBoxResult(c.boxKind, c.result);
    const std::vector<std::string> expected = c.decision ? std::vector<std::string>{c.decision}
                                                         : std::vector<std::string>{};
    EXPECT_EQ(g_kiEvents, expected) << c.state << " " << c.boxKind << " " << c.result;
  }

  g_kiEvents.clear();
  // The multiplayer state alone switches the answer to true; mainState is still 3 from the last
  // case. The forced reload sets the flag before it stops the manager with reload, whereas loading
  // a multiplayer map stops it without one and keeps the map pending.
  manager->mpState = 1;
  EXPECT_TRUE(made.IsMpFromSpSystemInMPMode());
  made.GetRTTI()->FindMethod("ForceReloadMpFromSpManager")->Invoke(&made);
  made.OnLoadMultiplayerMap(4, 1, 2, 0);
  EXPECT_EQ(g_kiEvents, (std::vector<std::string>{"mgr reload flag", "mgr stop reload", "mgr stop"}));
  EXPECT_TRUE(made.HasPendingMultiplayerMap());
}

TEST_F(KelvoGameInvitesTest, OnlyAServerFoundBySearchBecomesTheServerDescription) {
  KelvoGame& made = MakeGame();
  // A record of another kind must leave both the game's description and the engine's presentation
  // state empty. The matching kind fills both with the full record.
  const KelvoGame::SessionRecord other = MakeRecord(7);
  made.OnServerFound(other.data());
  EXPECT_EQ(made.GetServerDescription(), nullptr);
  EXPECT_TRUE(engine::GetPresentationState().foundServer.empty());

  const KelvoGame::SessionRecord found = MakeRecord(KelvoGame::kServerFoundRecordKind);
  made.OnServerFound(found.data());
  ASSERT_NE(made.GetServerDescription(), nullptr);
  EXPECT_EQ(*made.GetServerDescription(), found);
  const PresentationState state = engine::GetPresentationState();
  EXPECT_EQ(state.foundServer, std::vector<uint8_t>(found.begin(), found.end()));
}

TEST_F(KelvoGameInvitesTest, RegistersItsScriptMethodsAndShowsTheChatRestriction) {
  // Looks the methods up by name, so renaming one in the game's registration fails here.
  for (const char* name : {"OnCreateInternetGame", "ShowParentalMessage", "RecordRoute", "ForceReloadMpFromSpManager",
                           "ShowChatRestrictionMessage"}) {
    EXPECT_NE(KelvoGame::s_RTTI.FindMethod(name), nullptr) << name;
  }
  KelvoGame& made = MakeGame();
  KelvoGame::s_RTTI.FindMethod("ShowChatRestrictionMessage")->Invoke(&made);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].kind, KelvoGame::kChatRestrictionBoxKind);
  EXPECT_EQ(Boxes()[0].text, L"&Dlg_ChatRestriction_Info&");

  // The game hosts itself, through the hosting every network game starts by
  // (which first ends any network game still running); no menu takes part.
  CNetHost& host = engine::Network().Host();
  // Drops calls made earlier, because the list is compared as a whole below.
  host.ClearCalls();
  KelvoGame::s_RTTI.FindMethod("OnCreateInternetGame")->Invoke(&made);
  EXPECT_EQ(made.GetMenuStartState(), 6);
  EXPECT_EQ(host.GetCalls(), std::vector<std::string>{"EndNetworkGame"});
}

// An invitation's internet game is hosted by the profile's rules: the
// invitation's five values become them, and the profile keeps them.
TEST_F(KelvoGameInvitesTest, AnInternetGameOfAnInvitationHostsByTheInvitationsValues) {
  lookup.names["MultiplayerServerSettings"] = &MultiplayerServerSettings::s_RTTI;
  // Owned by the fixture from here on: its TearDown deletes g_pSettings after the game is gone.
  g_pSettings = new SettingsKelvo();
  MultiplayerServerSettings* rules = ProfileServerSettings();
  ASSERT_NE(rules, nullptr);
  // Differs from the 5 expected below, so the check passes only if hosting really overwrote the
  // profile's map.
  rules->SetMap(9);
  KelvoGame& made = MakeGame();
  ASSERT_NE(made.GetServerSettings(), nullptr);
  KelvoGame::s_RTTI.FindMethod("OnCreateInternetGame")->Invoke(&made);
  EXPECT_EQ(rules->GetGameType(), 1);
  EXPECT_EQ(rules->GetMap(), 5);
  EXPECT_EQ(rules->GetTrackNum(), 1);
  EXPECT_EQ(rules->GetLoops(), 1);
  // Hosting leaves this object behind and the fixture's resets do not name it, so the test removes
  // it itself.
  hosting::DestroyNetGameInitInfo();
}

}  // namespace
}  // namespace kelvo_test
