/*
 * Drives MpFromSpManager, which turns a running lone race into a multiplayer game, through its
 * search, join, host, offer and shut-down states. A booted Oval race supplies the game, while
 * FakeMatchmaking stands in for the platform, logging the manager's calls and giving back what a
 * test scripts. A test sets a field or answers a search, runs frames so the manager takes it up,
 * then checks the state, the state log and the logged calls. The fake must be installed before the
 * boot, as the game makes no manager without matchmaking.
 */
#include "race/Progression/Online/MpFromSpManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/NetServerInfo.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_program.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/matchmaking.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/services/devices.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/HUD/Widgets/Network/HUDKelvoMpFromSp.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Modules/ModuleTestClasses.h"
#include "race/HUD/HUDManager.h"

namespace online_test {

// The menu's top screen as the takeover's boxes reach it.
class TakeoverScreenDouble : public GameObject, public IMenuScreenPlatform {
 public:
  static CRTTIGameScript<TakeoverScreenDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsVisible() const override { return visible; }
  // A shown box counts as open until the test clears `shown`, since nothing here closes one. That
  // is how a test decides whether a second box of the same kind meets an open one.
  bool IsShowingBox(int boxKind) const override {
    return std::find(shown.begin(), shown.end(), boxKind) != shown.end();
  }
  void ShowBox(int boxKind, const std::wstring& text) override {
    shown.push_back(boxKind);
    texts.push_back(text);
  }
  // Counted, not flagged, so a test can tell that a call hid the progress dialog even when it
  // opened no box.
  void HideProgressDialog() override { ++progressHidden; }
  void ShowTip(const std::wstring& text) override { tips.push_back(text); }

  bool visible = true;
  std::vector<std::wstring> tips;
  std::vector<int> shown;
  std::vector<std::wstring> texts;
  int progressHidden = 0;
};
CRTTIGameScript<TakeoverScreenDouble> TakeoverScreenDouble::s_RTTI("TestTakeoverScreen", 0x2FCE0, &NoRTTIFields,
                                                                   &GameObject::s_RTTI);

// Is an ILevel so that it can be stored as g_GameMenuModules.mainMenuModule, and an
// IMenuPlatformDialogs so that the top screen can be asked of it. It does not own `screen`, which
// is null until the test sets it; the test creates and deletes both objects itself.
class TakeoverMenuDouble : public ILevel, public IMenuPlatformDialogs {
 public:
  static CRTTIGameScript<TakeoverMenuDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IGSObject* GetCurrentMenuScreen() const override { return screen; }
  IGSObject* screen = nullptr;
};
CRTTIGameScript<TakeoverMenuDouble> TakeoverMenuDouble::s_RTTI("TestTakeoverMenu", 0x2FCE1, &NoRTTIFields, nullptr,
                                                               ILevel::GetNativeClass());

namespace {

namespace dsc = net::discovery;
using M = MpFromSpManager;

// The platform's matchmaking as a test scripts it. Workers call it too, so
// every member sits behind one lock.
class FakeMatchmaking final : public IMatchmaking {
 public:
  bool IsServiceAvailable() const override { return available; }
  bool IsOnlineRestricted() const override { return restricted; }
  bool HasClient() const override {
    std::lock_guard<std::mutex> hold(lock);
    return client;
  }
  bool CreateClient(int32_t service, int, int, int) override {
    Log("CreateClient " + std::to_string(service));
    std::lock_guard<std::mutex> hold(lock);
    client = true;
    return true;
  }
  void DestroyClient(int) override {
    Log("DestroyClient");
    std::lock_guard<std::mutex> hold(lock);
    client = false;
  }
  // Keeps the listener, filter and criteria and reports success at once, but finds nothing by
  // itself: the search stays open until the test calls Answer or the manager cancels it. Entry 6
  // of the filter is logged as the kind, 1 for the first search and 2 for the second.
  bool StartSearch(IServerSearchListener* heard, int, int b, const Filter& asked, int,
                   const SearchRecord& criteria) override {
    Log("StartSearch " + std::to_string(b) + " kind " + std::to_string(asked[6]));
    listener = heard;
    filter = asked;
    searched = criteria;
    return true;
  }
  void CancelSearch(const IServerSearchListener* heard) override {
    // Only the listener that is searching can cancel; a late cancel from another one leaves the
    // running search alone. After a matching cancel, Answer has nobody to tell and returns early.
    if (heard == listener) listener = nullptr;
  }
  bool JoinSession(const Record&, int, int) override { return Log("JoinSession"), true; }
  bool ConnectToServer(const Record&, const std::string& nick, int, int, int, int, int options) override {
    Log("Connect " + nick + " " + std::to_string(options));
    std::lock_guard<std::mutex> hold(lock);
    // Connecting leaves a client behind just as CreateClient does, so HasClient stays true until
    // DestroyClient.
    client = true;
    return true;
  }
  void NetworkGameStarted() override { Log("NetworkGameStarted"); }
  bool IsServerUp() const override { return serverUp; }
  bool IsServerRunning() const override {
    std::lock_guard<std::mutex> hold(lock);
    return serverRunning;
  }
  void StopServer() override {
    Log("StopServer");
    std::lock_guard<std::mutex> hold(lock);
    serverRunning = false;
  }
  bool HasSession() const override { return session; }
  bool CreateSession(const HostRecord& record) override {
    Log("CreateSession");
    // The session exists from here on, while IsSessionCreated answers from its own flag; a test
    // could therefore hold a creation unfinished. The record is kept so it can be compared byte
    // for byte with the hosted settings.
    session = true;
    advertised = record;
    return true;
  }
  bool IsSessionCreated() const override { return sessionCreated; }
  void SetPlayersToWaitFor(int count) override { Log("WaitFor " + std::to_string(count)); }
  void SetSessionValue(int32_t id, int32_t value) override {
    Log("SessionValue " + std::to_string(id) + " " + std::to_string(value));
  }
  void RefreshMembers() override {}
  int GetMemberCount() const override { return members; }
  int GetJoinedCount() const override { return joined; }
  int GetExpectedCount() const override { return expected; }
  void CloseForTakeover() override { Log("CloseForTakeover"); }
  void EndSession() override { Log("EndSession"); }
  // One flag answers for both the end and the deletion of a session. It is true by default, so a
  // manager polling either gets its yes on the first question.
  bool IsSessionEnded() const override { return sessionEnds; }
  void DeleteSession() override {
    Log("DeleteSession");
    session = false;
  }
  bool IsSessionDeleted() const override { return sessionEnds; }
  void LeaveSession() override { Log("LeaveSession"); }
  void ResetNetworkLayer() override { Log("ResetNetworkLayer"); }
  void Notify(engine::matchmaking::Notice notice) override {
    Log(std::string("Notify ") + engine::matchmaking::NoticeName(notice));
  }
  void RefreshSessions() override { Log("RefreshSessions"); }
  bool HasPendingSystemRequest() const override { return false; }
  void CancelSystemRequest() override {}

  // The search hears a server, then ends.
  void Answer(const std::vector<dsc::Record>& servers) {
    // The listener is taken out before it is called. If a callback starts another search, the new
    // listener then survives this call, and a second Answer without a new search does nothing.
    IServerSearchListener* heard = listener;
    listener = nullptr;
    if (!heard) return;
    for (const dsc::Record& record : servers) heard->OnServerFound(record);
    heard->OnServerFoundEnd();
  }
  std::vector<std::string> Calls() const {
    // Returns a copy made under the lock, so a test can search it and hold iterators into it while
    // a worker goes on logging.
    std::lock_guard<std::mutex> hold(lock);
    return calls;
  }
  // Matches a whole log entry, arguments included: "Notify accept" or "WaitFor 1", not just the
  // method's name.
  bool Called(const std::string& what) const {
    const std::vector<std::string> all = Calls();
    return std::find(all.begin(), all.end(), what) != all.end();
  }

  bool available = true;
  bool restricted = false;
  bool serverUp = true;
  bool session = false;
  bool sessionCreated = true;
  bool sessionEnds = true;
  int members = 0;
  int joined = 0;
  // Starts above `joined`, so a host that is ready still waits. Tests raise `joined` to 1 to meet
  // it.
  int expected = 1;
  bool serverRunning = false;
  IServerSearchListener* listener = nullptr;
  Filter filter{};
  SearchRecord searched{};
  HostRecord advertised{};

 private:
  // Takes the lock itself, and std::mutex is not recursive. Methods that also guard a field of
  // their own therefore log first and lock afterwards; calling this with the lock held would hang
  // the test.
  void Log(const std::string& what) {
    std::lock_guard<std::mutex> hold(lock);
    calls.push_back(what);
  }
  // Mutable so that the const readers HasClient, IsServerRunning and Calls can lock it.
  mutable std::mutex lock;
  bool client = false;
  std::vector<std::string> calls;
};

// Reads four bytes, lowest first, as a signed number: FD FF FF FF gives 0xFFFFFFFD, which is -3,
// the hosted map checked below. The bytes are joined as unsigned so that no shift reaches a sign
// bit. The offset must leave four bytes in the record, since operator[] checks nothing.
template <size_t N>
int32_t Word(const std::array<uint8_t, N>& record, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
  return static_cast<int32_t>(value);
}

// The defaults describe a matchmaking session on this machine, which the manager may choose. Pass
// another address for a server it must pass over, or another kind for one it joins differently.
// Fields not set here stay zero.
dsc::Record SessionServer(const std::string& name, int32_t kind = dsc::kMatchmakingSessionKind,
                          uint32_t address = dsc::kLoopbackAddress) {
  dsc::Record record{};
  dsc::PutInt32(record, dsc::kKindOffset, kind);
  dsc::PutInt32(record, dsc::kAddressOffset, static_cast<int32_t>(address));
  dsc::PutText(record, dsc::kNameOffset, dsc::kNameSize, name);
  return record;
}

// The game's own Oval race, running, with the platform's matchmaking faked.
class MpFromSpManagerTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    // Installed after the fixture's own set-up but before any boot, since the tests boot the game
    // themselves.
    engine::SetMatchmaking(&service);
  }
  void TearDown() override {
    // The engine holds a plain pointer to `service`, a member of this test, so it is withdrawn
    // before the test object goes. The network is closed before the fixture takes the rest down.
    engine::SetMatchmaking(nullptr);
    engine::CloseProgramNetwork();
    OvalRaceFixture::TearDown();
  }
  // Boots the Oval and runs it until the race is under way; the game makes
  // its manager as it goes.
  M* BootRunning() {
    ai_test::TestRecordingRace* mode = BootOval(3, 0);
    if (!mode) return nullptr;
    RunToStart(mode);
    if (mode->GetRaceState() != race_mode::kRunning) return nullptr;
    // May be null as well when the game has made no manager, so one check by the caller covers the
    // boot, the start and the manager.
    return Manager();
  }
  // A lone race whose first search finds nobody and whose second finds
  // "Host", which the manager then joins; null when any step fails.
  M* BootJoiningAHost() {
    M* manager = BootRunning();
    if (!manager || !RunUntil(M::SEARCHING_SERVERS_MULTI)) return nullptr;
    // The empty answer ends the first search, and the frame lets the manager go from
    // SEARCHING_SERVERS_MULTI to SEARCHING_SERVERS_SINGLE with a listener in place again. Without
    // a new listener the next Answer would be dropped.
    service.Answer({});
    Frames(1);
    service.Answer({SessionServer("Host")});
    Frames(1);
    return manager->GetMainState() == M::CLIENT__JOINING ? manager : nullptr;
  }
  // The game goes as at the program's end: the engine lets go of it.
  void ShutDownAsTheProgramDoes() {
    UninitializeGameScript();
    // The fixture's pointer is cleared along with the game, so nothing later uses a game that is
    // gone.
    booted = nullptr;
  }
  static M* Manager() {
    // Looked up anew on each call, because the game makes its manager during the run and may be
    // gone at the end. It gives null without a game, and a null result passes through the cast as
    // null.
    return g_pKelvoGame ? dynamic_cast<M*>(g_pKelvoGame->FindMpFromSpManager()) : nullptr;
  }
  // Frames until the manager is in the state (at most `limit`).
  ::testing::AssertionResult RunUntil(int state, int limit = 600) {
    // The state is checked before a frame is run, so one already reached costs nothing. Waiting
    // for the worker first means that its result is there for the next frame, whatever the
    // thread's speed. Only states that last until a frame's end can be caught here; ones passed
    // within a frame, such as SEARCHING_SERVERS_MULTI__END, have to be read from the state log.
    for (int i = 0; i < limit; ++i) {
      if (Manager() && Manager()->GetMainState() == state) return ::testing::AssertionSuccess();
      if (Manager()) Manager()->WaitForWorker();
      Frames(1);
    }
    // The loop checks before each frame, so what the last frame brought about is seen only here.
    if (Manager() && Manager()->GetMainState() == state) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failed = ::testing::AssertionFailure();
    failed << "never reached " << M::StateName(state) << "; went";
    if (Manager()) {
      for (int entered : Manager()->GetStateLog()) failed << " " << M::StateName(entered);
    }
    return failed;
  }
  // The rider takes the offer with its ready choice; its confirmation box,
  // answered with its first button by the platform, accepts.
  static void TakeTheOffer(M* manager) {
    // This only begins the answer: the decision stays pending until the confirmation box comes at
    // the frame's end. Callers run frames before they expect CLIENT__JOINING or SERVER__READY, and
    // must not have told the platform to hold its boxes.
    manager->OnDecision(4);
  }
  // The states entered since `from`, repeats of the last dropped.
  static std::vector<int> StatesSince(size_t from) {
    const std::vector<int>& log = Manager()->GetStateLog();
    // The start is clamped to the log's length, so a `from` of 8 on a log of 3 gives an empty list
    // and not an iterator past the end.
    return std::vector<int>(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end());
  }

  FakeMatchmaking service;
};

// Follows the client's whole path: two searches, the join, the offer and the hand-over to the
// multiplayer map. The state log compared at the end starts from 0, so it also proves that no host
// state was entered on the way.
TEST_F(MpFromSpManagerTest, ALoneRacerFindsASessionAndJoinsItThenAcceptsAndWaitsForTheServer) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr) << "the game makes its manager once matchmaking is there";
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  EXPECT_TRUE(service.Called("CreateClient 10001"));
  EXPECT_EQ(service.filter[0], 1);
  EXPECT_EQ(service.filter[6], 1);
  // A second start while searching changes nothing.
  const size_t entered = manager->GetStateLog().size();
  manager->StartSearching();
  EXPECT_EQ(manager->GetStateLog().size(), entered);

  service.Answer({});
  Frames(1);
  EXPECT_EQ(manager->GetMainState(), M::SEARCHING_SERVERS_SINGLE);
  EXPECT_EQ(service.filter[6], 2);
  // The order matters. "Elsewhere" is heard first but has a foreign address, so being first is not
  // enough; "Later" is on this machine but comes after "Host", so it must not replace it.
  service.Answer({SessionServer("Elsewhere", dsc::kMatchmakingSessionKind, 0x0100000A),
                  SessionServer("Host"), SessionServer("Later")});
  ASSERT_TRUE(manager->GetChosenServer().has_value());
  EXPECT_EQ(dsc::GetText(*manager->GetChosenServer(), dsc::kNameOffset, dsc::kNameSize), "Host")
      << "a server outside this machine is never chosen; only the first on it is kept";
  Frames(1);
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__JOINING);
  EXPECT_TRUE(service.Called("JoinSession"));
  EXPECT_TRUE(service.Called("SessionValue 32779 0"));
  // The wait is drawn at random, so only its range can be checked: from 15 up to, but not
  // including, 40.
  EXPECT_GE(manager->GetTimeout(), 15.0f);
  EXPECT_LT(manager->GetTimeout(), 40.0f);

  // The game asks; nobody but the player answers.
  g_pKelvoGame->OnMakeMpFromSpDecision(0);
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_DECISION);
  // These frames give a wrong automatic answer time to happen; the state and the absent "Notify
  // accept" show that none did.
  Frames(2);
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_DECISION);
  EXPECT_FALSE(service.Called("Notify accept"));
  TakeTheOffer(manager);
  Frames(2);
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__JOINING);
  EXPECT_TRUE(service.Called("Notify accept"));
  // The multiplayer map loads: the manager lets go without a shut-down.
  g_pKelvoGame->OnLoadMultiplayerMap(1, 3, 0, 0);
  EXPECT_EQ(manager->GetMainState(), M::NONE);
  EXPECT_EQ(StatesSince(0), (std::vector<int>{M::SEARCHING_SERVERS_MULTI, M::SEARCHING_SERVERS_MULTI__END,
                                              M::SEARCHING_SERVERS_SINGLE, M::SEARCHING_SERVERS_SINGLE__END,
                                              M::CLIENT__JOINING, M::CLIENT__WAITING_FOR_DECISION,
                                              M::CLIENT__JOINING, M::NONE}));
}

// Unlike the test before, the question arrives as a platform event, and the client leaves the lone
// race because the server names a level. The log is read from the join onwards, so the searches do
// not appear in it.
TEST_F(MpFromSpManagerTest, TheJoinedClientIsAskedByThePlatformAndFollowsTheLevelTheServerNames) {
  M* manager = BootJoiningAHost();
  ASSERT_NE(manager, nullptr);
  const size_t joined = manager->GetStateLog().size();
  // The host closed its session for the takeover: the platform asks.
  engine::platform::Event asked;
  asked.kind = engine::platform::EventKind::kMakeMpFromSpDecision;
  ASSERT_TRUE(engine::Platform().Raise(asked));
  Frames(3);
  EXPECT_EQ(StatesSince(joined), (std::vector<int>{M::CLIENT__WAITING_FOR_DECISION}));
  TakeTheOffer(manager);
  Frames(2);
  EXPECT_EQ(StatesSince(joined), (std::vector<int>{M::CLIENT__WAITING_FOR_DECISION, M::CLIENT__JOINING}));
  EXPECT_TRUE(service.Called("Notify accept"));

  // The server's game starts and names its level: the lone race is left
  // for it, and the manager lets go without leaving the session.
  const std::string level = hosting::NetLevelFileOf(g_BrimelGameState.levelName);
  ASSERT_FALSE(level.empty());
  // Name and checksum are both worked out from the level now running, so they agree without a
  // fixed value in the test.
  g_pKelvoGame->OnServerLevel(level, static_cast<uint32_t>(server_info::ComputeLevelChecksum(level)));
  EXPECT_EQ(manager->GetMainState(), M::NONE);
  EXPECT_TRUE(service.Called("Notify takeover-end"));
  EXPECT_FALSE(service.Called("LeaveSession"));
  // With the lone race gone the manager stays idle, the same one; the
  // network level itself loads in the two-program run.
  Frames(5);
  EXPECT_EQ(Manager(), manager);
  EXPECT_EQ(manager->GetMainState(), M::NONE);
  EXPECT_FALSE(service.Called("LeaveSession"));
}

// The host's path: two empty searches, signing out as a client, creating server and session, then
// waiting for others. `members` brings the first player into the session, and `joined` later
// counts the one who has come over to the game.
TEST_F(MpFromSpManagerTest, FindingNobodyItHostsWaitsForAPlayerAndStartsTheGameOnAccept) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  service.Answer({});
  Frames(1);
  service.Answer({});
  // Sign-out worker, then the game hosts.
  ASSERT_TRUE(RunUntil(M::SERVER__WAITING_FOR_OTHER_PLAYERS, 50));
  EXPECT_TRUE(service.Called("Notify takeover-stop"));
  EXPECT_TRUE(service.Called("DestroyClient"));
  // The count leaves out the host: two players to start, less one, gives 1. In the test with the
  // player's own limits, three to start give 2.
  EXPECT_TRUE(service.Called("WaitFor 1"));
  EXPECT_NE(engine::GetListenPort(), 0) << "the server listens on this machine";
  // Two separate answers are compared. The engine's network is already hosting, while the game
  // still counts as a lone racer's; the game's own answer changes only after `joined` has met
  // `expected`.
  ASSERT_TRUE(engine::Network().IsNetGame());
  EXPECT_FALSE(g_pGame->IsNetGame()) << "the lone race stays a lone racer's: results, statistics, profile";
  // The player's settings say nothing of their own: the session's defaults.
  const MultiplayerServerSettings* hosted = manager->GetServerSettings();
  ASSERT_NE(hosted, nullptr);
  EXPECT_EQ(hosted->GetMaxPlrs(), 10);
  EXPECT_EQ(hosted->GetMinPlrs(), 0) << "no private slots";
  EXPECT_EQ(hosted->GetPlayersToStart(false), 2);
  // One member is enough for the manager to close the session to others and ask its own player on
  // the next frame.
  service.members = 1;
  Frames(1);
  EXPECT_EQ(manager->GetMainState(), M::SERVER__WAITING_FOR_DECISION);
  EXPECT_TRUE(service.Called("CloseForTakeover"));
  Frames(2);
  EXPECT_EQ(manager->GetMainState(), M::SERVER__WAITING_FOR_DECISION) << "the host's player is asked too";
  TakeTheOffer(manager);
  Frames(2);
  EXPECT_EQ(manager->GetMainState(), M::SERVER__READY);
  EXPECT_FALSE(g_pGame->IsNetGame()) << "accepted, still alone until everybody is there";
  service.joined = 1;
  Frames(1);
  EXPECT_EQ(manager->GetMainState(), M::NONE);
  EXPECT_TRUE(g_pGame->IsNetGame()) << "the game takes the session over";
  // The multiplayer game is not started inside this test; the entry in the engine's host call log
  // is the evidence that the start was asked for.
  const std::vector<std::string>& calls = engine::HostCallLog().Entries();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "platform: open mp-from-sp session accepted"), calls.end())
      << "the game starts the multiplayer game at the frame's end";
  EXPECT_EQ(StatesSince(0),
            (std::vector<int>{M::SEARCHING_SERVERS_MULTI, M::SEARCHING_SERVERS_MULTI__END, M::SEARCHING_SERVERS_SINGLE,
                              M::SEARCHING_SERVERS_SINGLE__END, M::CLIENT__DELETING, M::CREATE_SERVER,
                              M::SERVER__WAITING_FOR_SERVER, M::SERVER__WAITING_FOR_SESSION,
                              M::SERVER__WAITING_FOR_OTHER_PLAYERS, M::SERVER__WAITING_FOR_DECISION, M::SERVER__READY,
                              M::NONE}));
}

// The program ends while its lone race hosts: the game's destruction is the
// last word, so the session ends and is deleted then, not left for others
// to find.
TEST_F(MpFromSpManagerTest, AGameEndingWhileItHostsEndsAndDeletesItsSession) {
  ASSERT_NE(BootRunning(), nullptr);
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  service.Answer({});
  Frames(1);
  service.Answer({});
  ASSERT_TRUE(RunUntil(M::SERVER__WAITING_FOR_OTHER_PLAYERS, 50));
  ASSERT_TRUE(service.session);
  EXPECT_FALSE(service.Called("DeleteSession"));
  ShutDownAsTheProgramDoes();
  EXPECT_FALSE(service.session) << "deleted";
  const std::vector<std::string> calls = service.Calls();
  // Gives the first place of an entry, or end() when it is missing. A missing "DeleteSession"
  // would still pass the order check against "Notify host-stop", because end() comes after
  // everything, so its presence is checked separately at the end.
  const auto at = [&calls](const std::string& what) { return std::find(calls.begin(), calls.end(), what); };
  ASSERT_NE(at("EndSession"), calls.end());
  EXPECT_LT(at("EndSession"), at("Notify host-stop")) << "ended, the others told, then deleted";
  EXPECT_LT(at("Notify host-stop"), at("DeleteSession"));
  EXPECT_NE(at("DeleteSession"), calls.end());
}

// A client's game ending deletes no session: it hosts none.
TEST_F(MpFromSpManagerTest, AGameEndingWhileItJoinsDeletesNoSession) {
  // The client has reached CLIENT__JOINING by now, so the shut-down meets a manager in the middle
  // of a join and not an idle one.
  ASSERT_NE(BootJoiningAHost(), nullptr);
  ShutDownAsTheProgramDoes();
  EXPECT_FALSE(service.Called("DeleteSession"));
  EXPECT_FALSE(service.Called("EndSession"));
}

// The host starts the multiplayer game from a lone race whose in-game menu
// is open: the menu closes with the start, the game still follows.
TEST_F(MpFromSpManagerTest, TheHostsStartClosesTheOpenInGameMenu) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  service.Answer({});
  Frames(1);
  service.Answer({});
  ASSERT_TRUE(RunUntil(M::SERVER__WAITING_FOR_OTHER_PLAYERS, 50));
  service.members = 1;
  ASSERT_TRUE(RunUntil(M::SERVER__WAITING_FOR_DECISION, 10));
  TakeTheOffer(manager);
  ASSERT_TRUE(RunUntil(M::SERVER__READY, 10));

  // The in-game menus come later; this one answers as they do.
  struct MenuSwap {
    // Saves the module when declared and puts it back on leaving the test, also when an ASSERT
    // returns early. It must be declared before the global is changed, or it would save the test's
    // own menu.
    ILevel* kept = g_GameMenuModules.mainMenuModule;
    ~MenuSwap() { g_GameMenuModules.mainMenuModule = kept; }
  } swap;
  auto* menu = dynamic_cast<kelvo_test::TestMenuLevel*>(
      engine::ObjectManager().CreateObject(&kelvo_test::TestMenuLevel::s_RTTI, "InGameMenu"));
  ASSERT_NE(menu, nullptr);
  g_GameMenuModules.mainMenuModule = menu;
  auto* module = dynamic_cast<BrimelModule*>(CurrentRaceMode()->GetLevel());
  ASSERT_NE(module, nullptr);
  module->ShowInGameUi(3, false, true);
  // Without a menu that is really open, the check that the start closes it would pass for nothing.
  ASSERT_TRUE(module->IsInGameMenuShown());

  service.joined = 1;
  Frames(1);
  EXPECT_EQ(manager->GetMainState(), M::NONE);
  EXPECT_FALSE(module->IsInGameMenuShown()) << "the start closes the menu";
  EXPECT_NE(std::find(menu->calls.begin(), menu->calls.end(), "close 1"), menu->calls.end());
  EXPECT_FALSE(menu->currentVisible) << "and hides its screens";
  const std::vector<std::string>& calls = engine::HostCallLog().Entries();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "platform: open mp-from-sp session accepted"), calls.end())
      << "the game still starts the multiplayer game at the frame's end";
}

TEST_F(MpFromSpManagerTest, TheRaceHudsPanelAsksTheJoinedClientAndItsCloseDeclines) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  // The chain to the panel may break at the HUD or at its layout, so both are checked before
  // anything is asked of the panel.
  HUDManagerKelvo* hud = CurrentRaceMode()->GetHUDManager();
  HUDKelvoMpFromSp* panel = hud ? hud->GetMpFromSp() : nullptr;
  ASSERT_NE(panel, nullptr) << "the race HUD's layout carries the offer panel";
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  service.Answer({});
  Frames(1);
  service.Answer({SessionServer("Host")});
  Frames(1);
  ASSERT_EQ(manager->GetMainState(), M::CLIENT__JOINING);
  // Taken before the offer, because earlier boxes stay in the list; only growth beyond this count
  // would mean that the platform asked as well.
  const size_t boxes = engine::Platform().GetMessageBoxes().size();
  g_pKelvoGame->OnMakeMpFromSpDecision(0);
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_DECISION);
  const std::wstring offer = std::wstring(g_pTools->TranslateText("&MPlayer&").c_str()) + L" " +
                             std::wstring(g_pTools->TranslateText("&MpFromSp_Info_01&").c_str()) + L" ";
  EXPECT_EQ(panel->GetMessage(), offer);
  EXPECT_EQ(panel->GetInfoText()->GetShownText(), offer);
  EXPECT_FLOAT_EQ(panel->GetDisplayTime(), 11.0f) << "ten seconds and one to slide";
  EXPECT_TRUE(panel->IsVisible() && panel->IsShowing());
  EXPECT_FALSE(panel->IsLeaving()) << "a hidden panel is not slid out first";
  EXPECT_LT(manager->GetOfferEnd(), 0.0f) << "the panel, not the log, times the offer";
  Frames(2);
  EXPECT_EQ(engine::Platform().GetMessageBoxes().size(), boxes) << "the panel asks, not the platform";
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_DECISION) << "waiting for the player";

  // The player declines: the panel slides out once.
  manager->OnDecision(2);
  EXPECT_TRUE(panel->IsLeaving());
  EXPECT_EQ(manager->GetReloadFlag(), 1);
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_SESSION_DELETE);
  Frames(1);
  const double leaving = panel->GetAnimationTime();
  // Being past the start of "TransOut" makes the next check meaningful: a slide-out begun again by
  // Cancel would set the time back. No frame runs between the two readings, so they can be
  // compared exactly.
  ASSERT_GT(leaving, panel->GetNamedFrameTime(panel->GetNFIdByName("TransOut")));
  manager->Cancel();
  EXPECT_EQ(panel->GetAnimationTime(), leaving) << "a panel already leaving is left alone";
  Frames(60);
  EXPECT_FALSE(panel->IsVisible()) << "its slide-out's end hides it";
}

// Hosting has to take its limits from the player's settings and rewrite the game's race
// description. The values set first all differ from those expected afterwards, such as 7 loops
// against 3 and group 1 against group 0, so a step that did nothing would show.
TEST_F(MpFromSpManagerTest, HostingSetsUpItsServerFromThePlayersLimitsAndNamesTheHostedTrack) {
  names.names.erase("TournamentManager");
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_MpMaxPlayers = 6;
  g_pSettings->m_MpMinPlayers = 3;
  g_pSettings->m_MpPrivateServer = 1;
  TournamentManager* tournaments = GetTournamentManager();
  ASSERT_NE(tournaments, nullptr);
  ASSERT_GT(tournaments->GetGroupCount(), 1) << "the bundled tournament groups";
  tournaments->SelectGroup(1);
  ASSERT_EQ(tournaments->GetCurrentGroup(), 1);
  RaceInfo* gameRace = KelvoRaceSource::GetGameRace();
  ASSERT_NE(gameRace, nullptr);
  ASSERT_NE(g_KelvoLogic.currentRace, nullptr);
  // The two races must be different objects here. When the lone race rides the game's own
  // description, hosting leaves that description alone, as a later test checks.
  ASSERT_NE(gameRace, g_KelvoLogic.currentRace) << "the Oval rides the logic's race";
  const std::string riddenName = g_KelvoLogic.currentRace->GetName();
  gameRace->m_Loops = 7;
  gameRace->m_Mutators = {"NoBoost"};
  EXPECT_EQ(manager->GetServerSettings(), nullptr) << "made by the first hosting";

  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  service.Answer({});
  Frames(1);
  service.Answer({});
  ASSERT_TRUE(RunUntil(M::SERVER__WAITING_FOR_OTHER_PLAYERS, 50));
  EXPECT_TRUE(service.Called("WaitFor 2"));
  const MultiplayerServerSettings* hosted = manager->GetServerSettings();
  ASSERT_NE(hosted, nullptr);
  EXPECT_EQ(hosted->GetTrackNum(), 3);
  EXPECT_EQ(hosted->GetMap(), -3);
  EXPECT_EQ(hosted->GetMaxPlrs(), 6);
  EXPECT_EQ(hosted->GetPlayersToStart(false), 3);
  EXPECT_EQ(hosted->GetMinPlrs(), 6) << "a private server keeps every slot private";
  EXPECT_EQ(hosted->GetRanked(), manager->GetParamRanked());
  EXPECT_TRUE(hosted->IsMarkedChanged());
  const auto* game = dynamic_cast<const MultiplayerServerSettings*>(g_pKelvoGame->GetServerSettings());
  ASSERT_NE(game, nullptr);
  // The game has an object of its own with the same values, not the manager's.
  EXPECT_NE(game, hosted);
  EXPECT_EQ(game->GetMaxPlrs(), 6) << "the game holds what is hosted";
  EXPECT_EQ(game->GetMap(), -3);
  EXPECT_EQ(tournaments->GetCurrentGroup(), 0);
  EXPECT_STREQ(gameRace->GetName(), M::kHostedTrack);
  EXPECT_EQ(gameRace->m_Loops, 3);
  EXPECT_TRUE(gameRace->m_Mutators.empty());
  EXPECT_EQ(std::string(g_KelvoLogic.currentRace->GetName()), riddenName) << "the logic's race is left alone";

  // The session advertises what is hosted: a private server's slots count
  // as public ones in the record that opens it.
  uint8_t expected[mp_settings::kSessionRecordSize];
  // The expected record is made by the settings themselves. Single words are compared first
  // because they give a readable failure; the comparison of all bytes then covers the rest. The
  // buffer has no initial values, so it relies on this call to write the full record.
  hosted->FillSessionRecord(expected, false);
  EXPECT_EQ(Word(service.advertised, 4), 1);
  EXPECT_EQ(Word(service.advertised, 20), -3);
  // The public slots, 6 at offset 32, are checked only for an unranked game; the full comparison
  // below holds in both cases.
  if (!hosted->IsRanked()) {
    EXPECT_EQ(Word(service.advertised, 32), 6);
  }
  EXPECT_EQ(Word(service.advertised, 36), 0);
  EXPECT_TRUE(std::equal(service.advertised.begin(), service.advertised.end(), std::begin(expected)));
}

// The search asks with the player's custom-match criteria, whatever they
// are at the search's start.
TEST_F(MpFromSpManagerTest, TheSearchAsksWithThePlayersCustomMatchCriteria) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(g_pSettings && g_pSettings->GetMultiplayerSettings());
  MultiplayerCustomMatchSettings* criteria = g_pSettings->GetMultiplayerSettings()->GetCustomMatchSettings();
  ASSERT_NE(criteria, nullptr);
  // Set before the search begins, since the fake keeps the criteria it was handed at that moment
  // and later changes would not show in them.
  criteria->SetGameType(1);
  criteria->SetMap(7);
  criteria->SetMinPlrs(2);
  criteria->SetMaxPlrs(8);
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  // Each row is a byte offset and the number expected there: the map 7 sits at 8, the minimum 2 at
  // 16 and the maximum 8 at 20. The word at 24 is not compared.
  const struct {
    size_t offset;
    int32_t value;
  } words[] = {{0, 1}, {4, 1}, {8, 7}, {12, 0}, {16, 2}, {20, 8}, {28, 0}};
  for (const auto& w : words) EXPECT_EQ(Word(service.searched, w.offset), w.value) << "word at " << w.offset;
}

// A level started without a race of the logic rides the game's own
// description: hosting leaves the race being ridden as it is.
TEST_F(MpFromSpManagerTest, HostingKeepsTheGamesOwnDescriptionWhileTheLoneRaceRidesIt) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  RaceInfo* gameRace = KelvoRaceSource::GetGameRace();
  ASSERT_NE(gameRace, nullptr);
  RaceInfo* logicRace = g_KelvoLogic.currentRace;
  // Makes the race being ridden and the game's description one object, the opposite of the limits
  // test. The name and the 7 loops set next must then survive hosting.
  g_KelvoLogic.currentRace = gameRace;
  gameRace->SetName("LoneOval");
  gameRace->m_Loops = 7;
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  service.Answer({});
  Frames(1);
  service.Answer({});
  ASSERT_TRUE(RunUntil(M::SERVER__WAITING_FOR_OTHER_PLAYERS, 50));
  EXPECT_NE(manager->GetServerSettings(), nullptr) << "it hosts all the same";
  EXPECT_STREQ(gameRace->GetName(), "LoneOval");
  EXPECT_EQ(gameRace->m_Loops, 7);
  // The logic gets its own race back before the fixture takes the game down.
  g_KelvoLogic.currentRace = logicRace;
}

TEST_F(MpFromSpManagerTest, NotEnoughPlayersAndATimedOutInvitationAreToldOnTheMenusTopScreenOnce) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  auto* menu = dynamic_cast<TakeoverMenuDouble*>(engine::ObjectManager().CreateObject(&TakeoverMenuDouble::s_RTTI, "Menu"));
  auto* screen =
      dynamic_cast<TakeoverScreenDouble*>(engine::ObjectManager().CreateObject(&TakeoverScreenDouble::s_RTTI, "Top"));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(screen, nullptr);
  menu->screen = screen;
  // From here the manager's dialogs find this menu and, through it, the test's screen.
  g_GameMenuModules.mainMenuModule = menu;
  const std::wstring timedOut(g_pTools->TranslateText("&InviteDlg_TimedOut&").c_str());
  const std::wstring notEnough(g_pTools->TranslateText("&MpFromSp_NotEnoughPlayers&").c_str());

  M::ShowInviteTimedOutDialog();
  // The second call meets the box still open: it hides the progress dialog again but adds no box,
  // which gives two hides and one entry.
  M::ShowInviteTimedOutDialog();
  EXPECT_EQ(screen->progressHidden, 2);
  EXPECT_EQ(screen->shown, (std::vector<int>{M::kTimedOutBoxKind})) << "one box 92 open at a time";
  EXPECT_EQ(screen->texts, (std::vector<std::wstring>{timedOut}));

  // Joined, the engine says too few came: the same box, on the same screen.
  screen->shown.clear();
  screen->texts.clear();
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  service.Answer({});
  Frames(1);
  service.Answer({SessionServer("Host")});
  Frames(1);
  ASSERT_EQ(manager->GetMainState(), M::CLIENT__JOINING);
  // Accepted: the screen tells the player to wait for the others.
  g_pKelvoGame->OnMakeMpFromSpDecision(0);
  TakeTheOffer(manager);
  Frames(2);
  ASSERT_EQ(manager->GetMainState(), M::CLIENT__JOINING);
  EXPECT_EQ(screen->tips, (std::vector<std::wstring>{std::wstring(
                              g_pTools->TranslateText("&TipWaitingForOtherPlayers&").c_str())}));
  // Two hides came from the timed-out calls above and the third from accepting the offer.
  EXPECT_EQ(screen->progressHidden, 3);
  const size_t platformBoxes = engine::Platform().GetMessageBoxes().size();
  g_pKelvoGame->HandleMpFromSpNotEnoughPlayers();
  EXPECT_EQ(manager->GetMainState(), M::STOP_AND_RELOAD);
  EXPECT_EQ(screen->texts, (std::vector<std::wstring>{notEnough}));
  EXPECT_EQ(engine::Platform().GetMessageBoxes().size(), platformBoxes) << "the menu shows it, not the platform";

  // A screen that cannot take a dialog only loses its progress dialog.
  screen->visible = false;
  screen->shown.clear();
  const int hidden = screen->progressHidden;
  M::ShowInviteTimedOutDialog();
  EXPECT_EQ(screen->progressHidden, hidden + 1);
  EXPECT_TRUE(screen->shown.empty());
  // The global is cleared before the objects are deleted, so it never points at a deleted menu.
  // The test made both objects, so it deletes them as well.
  g_GameMenuModules.mainMenuModule = nullptr;
  engine::ObjectManager().DeleteObject(screen);
  engine::ObjectManager().DeleteObject(menu);
}

TEST_F(MpFromSpManagerTest, WithoutMenusTooFewPlayersWhileJoiningIsToldByThePlatformsBox) {
  M* manager = BootJoiningAHost();
  ASSERT_NE(manager, nullptr);
  // The boot's menu double takes dialogs; a headless game has no menu module.
  struct MenuSwap {
    ILevel* kept = g_GameMenuModules.mainMenuModule;
    ~MenuSwap() { g_GameMenuModules.mainMenuModule = kept; }
  } swap;
  g_GameMenuModules.mainMenuModule = nullptr;
  // Held, the box is not answered by the platform, so nothing moves on while the test looks at the
  // list.
  engine::Platform().SetHoldMessageBoxes(true);
  const size_t boxes = engine::Platform().GetMessageBoxes().size();
  g_pKelvoGame->HandleMpFromSpNotEnoughPlayers();
  ASSERT_EQ(engine::Platform().GetMessageBoxes().size(), boxes + 1);
  // Here the text is compared with the key itself, while the test with menus compares with its
  // translation.
  EXPECT_EQ(engine::Platform().GetMessageBoxes().back().text, L"&MpFromSp_NotEnoughPlayers&");
  M::ShowInviteTimedOutDialog();
  EXPECT_EQ(engine::Platform().GetMessageBoxes().size(), boxes + 1) << "the timed-out box is the menus' own";
}

// Follows a host nobody joins through the whole shut-down and back to searching. NONE appears
// three times in the expected log: when the wait runs out, when the shut-down is done and just
// before the new search.
TEST_F(MpFromSpManagerTest, NobodyComingInTimeShutsTheHostDownAndSearchesAgainWithoutANewClock) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  // Read at the first search's start, because the delay before the next search is measured from
  // there and not from the end of hosting.
  const float firstStart = manager->GetClock();
  service.Answer({});
  Frames(1);
  service.Answer({});
  ASSERT_TRUE(RunUntil(M::SERVER__WAITING_FOR_OTHER_PLAYERS, 50));
  service.session = true;
  const size_t from = manager->GetStateLog().size();
  // Past the drawn wait, the host stops with a reload and shuts down.
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI, 60 * 70));
  EXPECT_EQ(StatesSince(from),
            (std::vector<int>{M::NONE, M::SERVER__WAITING_FOR_SESSION_END, M::SERVER__WAITING_FOR_SESSION_DELETE,
                              M::SERVER__WAITING_FOR_SHUTTINGDOWN, M::NONE, M::RELOAD, M::STOP_AND_RELOAD, M::NONE,
                              M::SEARCHING_SERVERS_MULTI}));
  EXPECT_TRUE(service.Called("Notify host-stop"));
  EXPECT_TRUE(service.Called("EndSession"));
  EXPECT_TRUE(service.Called("DeleteSession"));
  EXPECT_GE(manager->GetClock(), firstStart + M::kNextSearchDelay) << "25 s after the previous start";
  EXPECT_GT(manager->GetClock(), 15.0f) << "the clock was not restarted";
}

TEST_F(MpFromSpManagerTest, TheSwitchTurnedOffMidSearchStopsTheManagerTheNextFrame) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_MpFromSpOptionSet = 1;
  g_pSettings->m_MpFromSpOption = 0;
  Frames(1);
  EXPECT_EQ(manager->GetMainState(), M::NONE);
  // No reload is asked for, which sets this stop apart from a decline or an expired wait: those
  // set out to search again.
  EXPECT_EQ(manager->GetReloadFlag(), 0);
  // Thirty seconds is longer than the 25 between two searches, so a search still planned would
  // have begun by now.
  engine::FrameLoop().RunSeconds(30.0, booted);
  EXPECT_EQ(manager->GetMainState(), M::NONE) << "switched off, it stays idle";
}

TEST_F(MpFromSpManagerTest, AClientsDeclineReloadsAndALeaveWaitsForTheDestructiveMessage) {
  M* manager = BootJoiningAHost();
  ASSERT_NE(manager, nullptr);
  manager->ShowDecisionPrompt();
  ASSERT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_DECISION);
  // Keeps the confirmation box open. Answered by the platform, it would accept at once, and there
  // would be no pending decision left to leave.
  engine::Platform().SetHoldMessageBoxes(true);
  const size_t boxes = engine::Platform().GetMessageBoxes().size();
  manager->OnDecision(4);
  EXPECT_TRUE(manager->IsDecisionPending());
  EXPECT_EQ(engine::Platform().GetMessageBoxes().size(), boxes) << "the message waits for the frame's end";
  Frames(1);
  ASSERT_GT(engine::Platform().GetMessageBoxes().size(), boxes);
  EXPECT_EQ(engine::Platform().GetMessageBoxes().back().text,
            std::wstring(g_pTools->TranslateText("&ConfirmInvitation_DlgInfo&").c_str()));
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_DECISION) << "a leave keeps the state";
  // Declining while the confirmation is pending drops it and takes the client out of the session.
  // It also marks the server as tried, which the rest of the test depends on.
  manager->OnDecision(2);
  EXPECT_FALSE(manager->IsDecisionPending());
  EXPECT_TRUE(manager->WasTriedRecently("Host"));
  EXPECT_EQ(manager->GetReloadFlag(), 1);
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_SESSION_DELETE);
  EXPECT_TRUE(service.Called("LeaveSession"));
  ASSERT_TRUE(RunUntil(M::NONE, 50));
  EXPECT_TRUE(service.Called("DestroyClient")) << "the client signs out";

  // The tried server is skipped by the next search...
  manager->StartSearching();
  ASSERT_EQ(manager->GetMainState(), M::SEARCHING_SERVERS_MULTI);
  service.Answer({SessionServer("Host")});
  EXPECT_FALSE(manager->GetChosenServer().has_value());
  Frames(1);
  ASSERT_EQ(manager->GetMainState(), M::SEARCHING_SERVERS_SINGLE);
  // ...until ten seconds have passed.
  engine::FrameLoop().RunSeconds(9.0, booted);
  EXPECT_TRUE(manager->WasTriedRecently("Host"));
  engine::FrameLoop().RunSeconds(2.0, booted);
  EXPECT_FALSE(manager->WasTriedRecently("Host"));
  // The second search has stayed open all this time, so the same server can be heard again and is
  // now accepted.
  service.Answer({SessionServer("Host")});
  EXPECT_TRUE(manager->GetChosenServer().has_value());
}

TEST_F(MpFromSpManagerTest, TheParameterFileIsReadWithoutCaseAndANonIntegerReadsAsZero) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetParamMaxPlayers(), 6) << "the bundled file";
  EXPECT_EQ(manager->GetParamMap(), 1);
  EXPECT_EQ(manager->GetParamRanked(), 0);
  // A second boot in one test needs the whole fixture taken down and set up again, with the file
  // replaced before that boot. The old manager pointer is dead from here and is fetched again.
  // `service` is a member, so it keeps its log and fields across both boots.
  TearDown();
  SetUp();
  ownDataFiles = {{"MpFromSpParams.scr",
                   "!setmaxplayers(i)\n!SETMAP(s)\n!SetRankedGame(i)\nsetmaxplayers(8)\nSETMAP(\"two\")\nSetRankedGame(1)\n"}};
  manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetParamMaxPlayers(), 8);
  // SETMAP is declared with a string here, so "two" reads as 0, while the integers 8 and 1 around
  // it come through.
  EXPECT_EQ(manager->GetParamMap(), 0);
  EXPECT_EQ(manager->GetParamRanked(), 1);
}

TEST_F(MpFromSpManagerTest, WithoutMatchmakingTheGameMakesNoManager) {
  // Undoes what SetUp installed, and has to do so before the boot.
  engine::SetMatchmaking(nullptr);
  ai_test::TestRecordingRace* mode = BootOval(3, 0);
  ASSERT_NE(mode, nullptr);
  // As many frames as RunUntil allows by default, in which the other tests do get their manager.
  Frames(600);
  EXPECT_EQ(Manager(), nullptr);
}

// Without the HUD's panel the offer is told on the log and nobody answers
// it for the player: it stays open for the panel's time, then runs out as a
// decline, and the lone race goes on.
// The race HUD's panel counts the offer down on the race clock and, run out,
// declines it for the player.
TEST_F(MpFromSpManagerTest, AnOfferNobodyTakesRunsOutOnThePanelAndTheRaceStaysSingle) {
  M* manager = BootJoiningAHost();
  ASSERT_NE(manager, nullptr);
  HUDKelvoMpFromSp* panel = CurrentRaceMode()->GetHUDManager()->GetMpFromSp();
  ASSERT_NE(panel, nullptr);
  const size_t boxes = engine::Platform().GetMessageBoxes().size();
  g_pKelvoGame->OnMakeMpFromSpDecision(0);
  ASSERT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_DECISION);
  EXPECT_TRUE(panel->IsShowing());
  EXPECT_LT(manager->GetOfferEnd(), 0.0f) << "the panel times it";
  // The panel shows the offer for 11 s: ten for the prompt and one to slide. After 10.5 s it must
  // still be open; the next 0.6 s bring it to 11.1, past the end.
  engine::FrameLoop().RunSeconds(M::kPromptSeconds + 0.5, booted);
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_DECISION) << "still open";
  EXPECT_EQ(engine::Platform().GetMessageBoxes().size(), boxes) << "no box answers in the player's place";
  engine::FrameLoop().RunSeconds(0.6, booted);
  EXPECT_NE(manager->GetMainState(), M::CLIENT__WAITING_FOR_DECISION);
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_TRUE(panel->IsLeaving()) << "it slides out";
  EXPECT_LT(manager->GetOfferEnd(), 0.0f);
  EXPECT_EQ(manager->GetReloadFlag(), 1);
  EXPECT_TRUE(service.Called("LeaveSession"));
  EXPECT_FALSE(service.Called("Notify accept"));
  // Letting the offer run out counts as a decline, so the server is skipped for a while just as
  // after a pressed refusal.
  EXPECT_TRUE(manager->WasTriedRecently("Host"));
  EXPECT_EQ(CurrentRaceMode()->GetRTTI(), &ai_test::TestRecordingRace::s_RTTI) << "the lone race goes on";
}

// A server without a session is waited on as long as a session: the
// time-out is drawn for its join too, not left from an earlier one.
TEST_F(MpFromSpManagerTest, AServerWithoutASessionIsGivenAJoinTimeOfItsOwn) {
  M* manager = BootRunning();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  service.Answer({});
  Frames(1);
  service.Answer({SessionServer("Plain", dsc::kPlainServerKind)});
  Frames(1);
  ASSERT_EQ(manager->GetMainState(), M::CLIENT__JOINING);
  // A plain server has no session to join, so the manager reaches the same state without this
  // call.
  EXPECT_FALSE(service.Called("JoinSession"));
  EXPECT_GE(manager->GetTimeout(), M::kMinWait);
  EXPECT_LT(manager->GetTimeout(), M::kMaxWait);
  // One second below the shortest possible draw, so the join must still be waiting whatever was
  // drawn.
  engine::FrameLoop().RunSeconds(M::kMinWait - 1.0, booted);
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__JOINING) << "the player can still be asked";
  // The limit is 2700 frames, 45 s at sixty a second and more than the longest draw, so the
  // time-out must fall within it.
  ASSERT_TRUE(RunUntil(M::NONE, 60 * 45));
  EXPECT_TRUE(manager->WasTriedRecently("Plain"));
}

// The player takes the offer with the ready key, on the program's own game:
// the key goes through the engine's devices and the input controller to the
// player's quad, whose answer opens the confirmation box; its yes accepts.
class MpFromSpPlayerTest : public MpFromSpManagerTest {
 protected:
  void SetUp() override {
    MpFromSpManagerTest::SetUp();
    // Chosen after the set-up and before the boot, which then uses the program's own game.
    UseTheProgramsGame();
  }
  void Key(int key, bool down) {
    // One frame follows each change, so a press and a release reach the game in separate frames.
    engine::Devices().InjectKey(key, down);
    Frames(1);
  }
};

TEST_F(MpFromSpPlayerTest, TheReadyKeyTakesTheOfferAndItsConfirmationAccepts) {
  constexpr int kReadyKey = 36;  // J
  // The data has to be in place before the boot reads it.
  CopyBundledData();
  BootAsTheProgram();
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  ASSERT_TRUE(RunUntil(M::SEARCHING_SERVERS_MULTI));
  M* manager = Manager();
  service.Answer({});
  Frames(1);
  service.Answer({SessionServer("Host")});
  Frames(1);
  ASSERT_EQ(manager->GetMainState(), M::CLIENT__JOINING);
  // A key before the offer answers nothing.
  Key(kReadyKey, true);
  Key(kReadyKey, false);
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__JOINING);

  engine::platform::Event asked;
  asked.kind = engine::platform::EventKind::kMakeMpFromSpDecision;
  ASSERT_TRUE(engine::Platform().Raise(asked));
  Frames(2);
  ASSERT_EQ(manager->GetMainState(), M::CLIENT__WAITING_FOR_DECISION);
  const size_t boxes = engine::Platform().GetMessageBoxes().size();
  Key(kReadyKey, true);
  Key(kReadyKey, false);
  Frames(2);
  ASSERT_GT(engine::Platform().GetMessageBoxes().size(), boxes);
  // The old count is the index of the first new box: with two boxes before, the new one is at 2.
  // The check above guarantees that it exists.
  EXPECT_EQ(engine::Platform().GetMessageBoxes()[boxes].text,
            std::wstring(g_pTools->TranslateText("&ConfirmInvitation_DlgInfo&").c_str()));
  EXPECT_EQ(manager->GetMainState(), M::CLIENT__JOINING);
  EXPECT_TRUE(service.Called("Notify accept"));
  EXPECT_EQ(CurrentRaceMode(), mode) << "the lone race runs on until the server's game starts";
}

// Needs no game or fixture, as the functions called here are static and work on their arguments
// alone.
TEST(MpFromSpManagerRules, JoinOptionsAddressesAndStateNames) {
  // Each row sets one of the seven values and names the bit it must give. A 1 picks one bit and
  // anything larger another, so 3 in the second place gives 0x100 and 9 in the last gives 0x2000;
  // a negative value gives none. The bits do not follow the order of the values: the fourth gives
  // 0x20 and the fifth 0x8.
  const struct {
    int values[7];
    int mask;
  } cases[] = {{{1, 0, 0, 0, 0, 0, 0}, 0x1},   {{2, 0, 0, 0, 0, 0, 0}, 0x80},   {{0, 1, 0, 0, 0, 0, 0}, 0x2},
               {{0, 3, 0, 0, 0, 0, 0}, 0x100}, {{0, 0, 1, 0, 0, 0, 0}, 0x4},   {{0, 0, 2, 0, 0, 0, 0}, 0x200},
               {{0, 0, 0, 1, 0, 0, 0}, 0x20},  {{0, 0, 0, 2, 0, 0, 0}, 0x1000}, {{0, 0, 0, 0, 1, 0, 0}, 0x8},
               {{0, 0, 0, 0, 2, 0, 0}, 0x400}, {{0, 0, 0, 0, 0, 1, 0}, 0x10},  {{0, 0, 0, 0, 0, 2, 0}, 0x800},
               {{0, 0, 0, 0, 0, 0, 1}, 0x40},  {{0, 0, 0, 0, 0, 0, 9}, 0x2000}, {{-1, 0, 0, 0, 0, 0, 0}, 0}};
  for (const auto& c : cases) EXPECT_EQ(M::JoinOptionMask(c.values), c.mask);
  EXPECT_EQ(M::FormatAddress(dsc::kLoopbackAddress), "127.0.0.1");
  // The lowest byte is printed first, so 0x01 leads and 0x04 comes last.
  EXPECT_EQ(M::FormatAddress(0x04030201u), "1.2.3.4");
  EXPECT_STREQ(M::StateName(M::CREATE_SERVER), "CREATE_SERVER");
  EXPECT_STREQ(M::StateName(M::SERVER__FROM_MP), "SERVER__FROM_MP");
  // A number without a state gives an empty string and not null, so callers can stream the result
  // as it is.
  EXPECT_STREQ(M::StateName(23), "");
}

}  // namespace
}  // namespace online_test
