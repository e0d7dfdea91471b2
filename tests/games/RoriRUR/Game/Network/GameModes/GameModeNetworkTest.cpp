/*
 * Runs a server and up to three clients in one process and checks what a game mode sends, accepts
 * and refuses between them. SetUp loads the server's level, creates the mode with short intervals
 * and joins A and then B, so owner 0 is the host, 1 is A and 2 is B. Time moves when a test calls
 * Step, which ticks the server, runs the frame loop that drives its network, and then pumps, ticks
 * and replicates each joined client. Code that must act as a client runs inside On, because
 * engine::Network() and the session functions otherwise speak for the server. Most checks read
 * text lines which the test doubles record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "GameModeTestDoubles.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Actors/PawnController.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/LevelScript/Control/RoundActions.h"

namespace gamemode_test {
namespace {

// rfind with start 0 can match at the first character alone, so this is a "starts with" test.
// Callers end a notice number with a space: "1 " then doesn't count a line such as "10 5 -1 0 ".
int CountWith(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                         [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

// A server (engine::Network()) hosting a game mode, and two clients with
// levels of their own, all in one process over in-process queues.
class GameModeNetworkTest : public rorirur_test::SaveTest {
 protected:
  // One client's side of the connection. The module pointer stays null until Join, and mode()
  // gives null until the module has its mode, so an unused machine can sit in the fixture.
  struct Machine {
    CNetSession session;
    std::unique_ptr<CInProcessTransport> link;
    TestModule* module = nullptr;
    GameMode* mode() const { return module ? module->gameMode : nullptr; }
  };

  void SetUp() override {
    SaveTest::SetUp();
    // Stands in for a later mode that spawns its players' pawns over the network.
    net::AllowCreatedClass(&TestPlayerPawn::s_RTTI);
    // The default classes are shared by the whole process. The copy is taken before anything
    // changes them, so that TearDown can put them back for the tests that follow.
    savedClasses = GameMode::DefaultClasses();
    UseTestClasses(GameMode::DefaultClasses());
    ChooseClasses(GameMode::DefaultClasses());
    SetRunningServerInfo(&info);
    // A fixed step of 0.1 s makes game time depend on the number of Step calls and not on the
    // speed of the machine running the test.
    engine::FrameLoop().SetStep(0.1);
    serverLink = network.Listen("server");
    ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
    engine::Network().AttachToFrameLoop(engine::FrameLoop());
    // The level file names the module; the module creates its mode on every machine.
    const std::wstring text = L"!object(s, s)\n";
    // The class is found by its registered name, "TestGameModeModule", which differs from the C++
    // name TestModule. Changing the string in the RTTI definition means changing it here too.
    serverModule = dynamic_cast<TestModule*>(
        engine::LoadLevelFromText("TestGameModeModule", text.c_str(), text.size(), "net_yard.lvl"));
    ASSERT_NE(serverModule, nullptr);
    auto* made = dynamic_cast<TestTimedMode*>(serverModule->CreateObjectNet(&TestTimedMode::s_RTTI, 0, "GameMode"));
    ASSERT_NE(made, nullptr);
    // The intervals are set before InitGameMode. At 0.1 s a step they last 10, 30 and 20 steps,
    // and the step counts in the tests are chosen around these numbers.
    made->m_GamePreInterval = 1.0f;
    made->m_GameInterval = 3.0f;
    made->m_GamePostInterval = 2.0f;
    made->InitGameMode();
    mode = made;
    ASSERT_EQ(serverModule->gameMode, mode);
    // The order matters: A joins first and becomes owner 1, B becomes owner 2, and the tests use
    // these numbers directly.
    for (Machine* client : {&a, &b}) Join(*client);
  }
  void TearDown() override {
    // Clients stop while the server's session and level still exist. C is in the list too, whether
    // or not the test joined it.
    for (Machine* client : {&a, &b, &c}) client->session.Stop();
    // The registered pointer leads to a member of this fixture, so it is withdrawn before the
    // fixture is destroyed.
    SetRunningServerInfo(nullptr);
    GameMode::DefaultClasses() = savedClasses;
    engine::Network().Reset();
    session::ResetAll();
    if (serverModule) engine::UnloadLevel(serverModule);
    SaveTest::TearDown();
  }
  // What a fixture changes of the classes before the server's mode is made.
  virtual void ChooseClasses(GameMode::Classes& classes) { (void)classes; }
  // Connects one more machine. The client's level and session are tied together before
  // StartClient, so that whatever the server replicates has a level to go into. The closing Step
  // gives both sides one round to handle the join.
  void Join(Machine& client) {
    client.link = network.Connect("server");
    client.module = dynamic_cast<TestModule*>(engine::ObjectManager().CreateObject(&TestModule::s_RTTI, "ClientLevel"));
    // With this pointer set, TestModule::Tick updates the mode under the client's own session. The
    // server's module leaves it null.
    client.module->network = &client.session;
    client.session.SetReplicationLevel(client.module);
    ASSERT_TRUE(client.session.StartClient(client.link.get()));
    Step();
  }
  // One round of 0.1 s. The server goes first, so what it sends can be read by the clients in the
  // same round, while something a client sends waits for the next round.
  void Step() {
    serverModule->Tick();
    engine::FrameLoop().RunFrame(nullptr);
    for (Machine* client : {&a, &b, &c}) {
      // A machine that hasn't joined, or whose module a test has set to null after stopping it, is
      // skipped.
      if (!client->module) continue;
      client->session.Pump();
      client->module->Tick();
      client->session.Replicate();
    }
  }
  void StepSeconds(float seconds) {
    // The half rounds to the nearest whole step, since a float product may fall just below it: 0.3
    // s gives 3.0 + 0.5, cut to 3 steps, and 3.5 s gives 35.
    for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) Step();
  }
  // Runs f while engine::Network() stands for the client's session, and switches back on return. R
  // has to be named by the caller, as it can't be deduced from the arguments.
  template <typename R, typename F>
  R On(Machine& client, F&& f) {
    engine::CNetworkScope scope(client.session);
    return f();
  }
  TestNoticeManager* Notices(GameMode* m) { return dynamic_cast<TestNoticeManager*>(m->GetNoticeManager()); }
  TestNetPlayer* LocalOf(Machine& client) {
    return On<TestNetPlayer*>(client, [] { return dynamic_cast<TestNetPlayer*>(session::GetLocalPlayer()); });
  }
  // Looks the player up on the server. The id is the same on every machine, so it can be compared
  // with notices recorded by a client.
  int NetIdOfOwner(int owner) {
    return session::NetIdOf(session::FindNetPlayerByOwnerID(owner));
  }

  GameMode::Classes savedClasses;
  TestRunningInfo info;
  // Declared before the links obtained from it. Members are destroyed in reverse order, so the
  // network outlives the server's link and those of the machines.
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
  TestModule* serverModule = nullptr;
  GameMode* mode = nullptr;
  Machine a, b, c;
};

TEST_F(GameModeNetworkTest, SlotsPlayersAndJoinNoticesReachEveryMachine) {
  const std::vector<INetPlayer*>& slots = session::GetSlotList();
  ASSERT_EQ(slots.size(), 12u);
  std::vector<std::string> names;
  // INetPlayer offers no name here, so the cast goes across to the object side of the same slot.
  for (INetPlayer* slot : slots) names.push_back(dynamic_cast<IGSObject*>(slot)->GetName());
  EXPECT_EQ(names.front(), "NetPlayer00");
  EXPECT_EQ(names[9], "NetPlayer09");
  EXPECT_EQ(names[10], "NetPlayer10");
  EXPECT_EQ(names[11], "NetPlayer11");

  // The host plays in the first slot; each client got the next free one.
  EXPECT_EQ(session::GetPlayerList().size(), 3u);
  EXPECT_EQ(session::OwnerOf(session::GetLocalPlayer()), 0);
  EXPECT_EQ(dynamic_cast<TestNetPlayer*>(session::FindNetPlayerByOwnerID(1))->slotIndex, 1);
  EXPECT_EQ(dynamic_cast<TestNetPlayer*>(session::FindNetPlayerByOwnerID(2))->slotIndex, 2);
  for (Machine* client : {&a, &b}) {
    ASSERT_NE(client->mode(), nullptr);
    // The server's own list was checked above. Inside On the same function reads the client's
    // list, which must have been filled by replication.
    EXPECT_EQ(On<size_t>(*client, [] { return session::GetPlayerList().size(); }), 3u);
    TestNetPlayer* local = LocalOf(*client);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->slotIndex, client == &a ? 1 : 2);
    EXPECT_EQ(On<GameMode*>(*client, [] { return CurrentGameMode(); }), client->mode());
  }
  // The server showed both joins; A heard of its own and of B's.
  EXPECT_EQ(CountWith(Notices(mode)->shown, "10 "), 2);
  // A recorded line holds type, first player, second player, value and text. A join is type 10
  // with no second player (-1), value 0 and an empty text, hence the space at the end.
  EXPECT_EQ(Notices(a.mode())->shown, (std::vector<std::string>{"10 " + std::to_string(NetIdOfOwner(1)) + " -1 0 ",
                                                                "10 " + std::to_string(NetIdOfOwner(2)) + " -1 0 "}));

  // A leaving frees its slot, which the next comer does not get first.
  a.session.Stop();
  // From here Step passes over A, and the next Step lets the server find that the connection has
  // gone.
  a.module = nullptr;
  Step();
  EXPECT_EQ(session::FindNetPlayerByOwnerID(1), nullptr);
  EXPECT_EQ(CountWith(Notices(mode)->shown, "11 "), 1);
  Join(c);
  // The new connection is owner 3, not the freed 1. TestNetPlayer::Release raised the useCounter
  // of slot 1, so the less used slot 3 is preferred although slot 1 has the lower index.
  EXPECT_EQ(dynamic_cast<TestNetPlayer*>(session::FindNetPlayerByOwnerID(3))->slotIndex, 3)
      << "slot 1 was used once more than slot 3";
}

// A level script's text notice leaves the authority for every machine; a
// mode without the authority, or with its notices blocked, sends none.
TEST_F(GameModeNetworkTest, AScriptsTextNoticeReachesEveryMachineOnlyFromTheAuthority) {
  auto* announce = dynamic_cast<actnet_Message*>(serverModule->CreateObject(&actnet_Message::s_RTTI, false, "Tell"));
  ASSERT_NE(announce, nullptr);
  announce->InitObject(nullptr);
  announce->sText = "Bridge is down";
  const auto invoke = [&] {
    ActionList chain;
    chain.push_back(announce);
    RunActionChain(chain);
    // Three steps leave time for a notice to cross, so an unchanged count means that none was sent
    // and not that it is still on its way.
    StepSeconds(0.3f);
  };
  const auto counts = [&] {
    return std::vector<size_t>{Notices(mode)->shown.size(), Notices(a.mode())->shown.size(),
                               Notices(b.mode())->shown.size()};
  };
  const std::vector<size_t> before = counts();
  mode->SetRole(2);  // as a client's copy of the mode
  invoke();
  EXPECT_EQ(counts(), before);
  // The authority is given back before notices are blocked, so that the block alone explains the
  // second silence.
  mode->SetRole(IGSObject::kRoleAuthority);
  mode->SetNoticesBlocked(true);
  invoke();
  EXPECT_EQ(counts(), before);
  mode->SetNoticesBlocked(false);
  invoke();
  for (GameMode* m : {mode, a.mode(), b.mode()}) {
    ASSERT_FALSE(Notices(m)->shown.empty());
    // Type 1 names no players, so both are -1, and the value is 0.
    EXPECT_EQ(Notices(m)->shown.back(), "1 -1 -1 0 Bridge is down");
  }
  // Exactly one more on each machine: the two refused attempts weren't kept for later, and the
  // accepted notice wasn't shown twice anywhere.
  EXPECT_EQ(counts(), (std::vector<size_t>{before[0] + 1, before[1] + 1, before[2] + 1}));
}

TEST_F(GameModeNetworkTest, AGameRunsThroughItsStatesOnEveryMachineAndChangesLevel) {
  // The name returns below as "shown: Quarry": TestNotice::Format puts "shown: " before the
  // notice's text, which here is the map name.
  info.mapName = "Quarry";
  EXPECT_EQ(mode->m_State, game_mode::kPre);
  EXPECT_EQ(a.mode()->m_State, game_mode::kPre);
  StepSeconds(1.0f);
  EXPECT_EQ(mode->m_State, game_mode::kPre) << "the pre-game interval must be exceeded";
  StepSeconds(0.3f);
  EXPECT_EQ(mode->m_State, game_mode::kInProgress);
  Step();
  EXPECT_EQ(a.mode()->m_State, game_mode::kInProgress);
  EXPECT_STREQ(b.mode()->GetGameStateName(), "_GAME_INPROGRESS");
  // The client holds the server's start time, not the moment at which it heard of the start
  // itself.
  EXPECT_FLOAT_EQ(a.mode()->m_GameStartTime, mode->m_GameStartTime);

  // 3.5 s passes the game interval of 3 s but stays well within the 2 s post interval that
  // follows, so the state is seen between the two changes.
  StepSeconds(3.5f);
  EXPECT_EQ(mode->m_State, game_mode::kPost);
  // The limit has to be exceeded and is looked at every 0.1 s, so the game ends near 3.1 s. The
  // tolerance covers one step and the rounding of added floats.
  EXPECT_NEAR(mode->GetGameLength(), 3.1f, 0.15f);
  for (Machine* client : {&a, &b}) {
    EXPECT_TRUE(client->mode()->IsGameFinishedFlag());
    EXPECT_EQ(CountWith(Notices(client->mode())->shown, "33 "), 1) << "the result notice crossed once";
    EXPECT_EQ(client->mode()->GetCustomRespawnText(), L"shown: Quarry") << "game over (61) reached the client";
  }

  StepSeconds(2.5f);
  EXPECT_EQ(mode->m_State, game_mode::kFinished);
  // The event lists hasNextMap, mode, delay and map name. The server's line has mode 0, and
  // because this is a prefix test its map name isn't compared.
  EXPECT_EQ(CountWith(serverModule->events, "level change 1 0 5"), 1);
  EXPECT_EQ(CountWith(serverModule->events, "close screen"), 1);
  for (Machine* client : {&a, &b}) {
    EXPECT_EQ(client->mode()->m_State, game_mode::kFinished);
    EXPECT_EQ(CountWith(client->module->events, "level change 1 1 5 ''"), 1) << "62 and the client's mode 1";
  }
  // A finished game is never reopened.
  mode->StartGame();
  EXPECT_EQ(mode->m_State, game_mode::kFinished);
}

TEST_F(GameModeNetworkTest, AClientJoiningAFinishedGameRunsTheFinishOnceAndGetsNoSlot) {
  StepSeconds(1.2f);
  // Finished by hand just after the start. The eight steps that follow, the one in Join included,
  // take 0.8 s, so the 2 s post interval is still running when C is checked.
  mode->FinishGame();
  Step();
  ASSERT_EQ(mode->m_State, game_mode::kPost);
  Join(c);
  Step();
  auto* late = dynamic_cast<TestTimedMode*>(c.mode());
  ASSERT_NE(late, nullptr);
  // The extra steps would raise the counter if the finish ran again on each update.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_TRUE(late->IsGameFinishedFlag());
  EXPECT_EQ(late->finishes, 1);
  EXPECT_EQ(late->starts, 0);
  EXPECT_EQ(dynamic_cast<TestTimedMode*>(a.mode())->starts, 1) << "A saw the start and the finish";
  EXPECT_EQ(dynamic_cast<TestTimedMode*>(a.mode())->finishes, 1);
  // Asked of the server, outside On: C is connected as owner 3, yet no slot belongs to it.
  EXPECT_EQ(session::FindNetPlayerByOwnerID(3), nullptr) << "no slot in a finished game";
  TestKicker* kicker = dynamic_cast<TestKicker*>(mode->GetPlayerKicker());
  ASSERT_NE(kicker, nullptr);
  EXPECT_TRUE(kicker->disconnected.empty()) << "nor is it kicked";
}

TEST_F(GameModeNetworkTest, ChatNicksAndConsoleLinesCrossTheWireInTheSendersName) {
  const int aId = NetIdOfOwner(1);
  // Drops the join notices, so that B's whole list can be compared below. The other machines keep
  // theirs and are counted by prefix.
  Notices(b.mode())->shown.clear();
  // Four lines for four paths: plain chat, team chat whose "/team " is taken off, a console
  // command, and an empty line that must send nothing.
  On<int>(a, [&] {
    a.mode()->HandleChatLine(L"hello", false);
    a.mode()->HandleChatLine(L"/team go left", false);
    a.mode()->HandleChatLine(L"/say hi", false);
    a.mode()->HandleChatLine(L"", false);
    return 0;
  });
  // Two rounds leave time for the way up to the server and for what it relays or answers.
  Step();
  Step();
  // B hears both chats from A, the team one flagged; the server shows them too.
  EXPECT_EQ(Notices(b.mode())->shown,
            (std::vector<std::string>{"31 " + std::to_string(aId) + " -1 0 hello",
                                      "31 " + std::to_string(aId) + " -1 0 go left"}));
  EXPECT_EQ(CountWith(Notices(mode)->shown, "31 " + std::to_string(aId)), 2);
  EXPECT_EQ(CountWith(Notices(a.mode())->shown, "31 "), 2) << "shown locally, not echoed back";
  // The console line ran on the server with A's connection as issuer, and
  // the reply went back to A only.
  auto* commands = dynamic_cast<TestConsoleCommands*>(mode->GetConsoleCommands());
  ASSERT_NE(commands, nullptr);
  EXPECT_EQ(commands->executedIssuers, (std::vector<int>{1}));
  EXPECT_EQ(dynamic_cast<TestConsoleCommands*>(a.mode()->GetConsoleCommands())->say.repliesShown, 1);
  EXPECT_EQ(dynamic_cast<TestConsoleCommands*>(b.mode()->GetConsoleCommands())->say.repliesShown, 0);

  // Two players wishing one nick: the second gets a number.
  mode->ChangeNick(1, L"Rider");
  mode->ChangeNick(2, L"rider");
  Step();
  // Nicks are compared without regard to case, so "rider" clashes with "Rider". The second player
  // keeps his own spelling and gets the 2. The nick itself reaches B as a replicated field.
  EXPECT_EQ(LocalOf(b)->nick, "rider2");
  EXPECT_EQ(CountWith(Notices(a.mode())->shown, "15 "), 2);
}

// A console message is acted on only when it was read whole: a reply cut
// short or carrying bytes past its end is never shown, a command cut short
// never runs.
TEST_F(GameModeNetworkTest, AConsoleMessageShortOrOverlongIsDropped) {
  auto* aCommands = dynamic_cast<TestConsoleCommands*>(a.mode()->GetConsoleCommands());
  auto* serverCommands = dynamic_cast<TestConsoleCommands*>(mode->GetConsoleCommands());
  ASSERT_NE(aCommands, nullptr);
  ASSERT_NE(serverCommands, nullptr);
  // In the two loops of this test, c is a row of the table and hides the fixture's third machine
  // of the same name.
  enum class Tail { Whole, Short, Overlong };
  const struct {
    const char* name;
    Tail tail;
    int shown;
  } replies[] = {{"whole", Tail::Whole, 1}, {"short", Tail::Short, 0}, {"overlong", Tail::Overlong, 0}};
  for (const auto& c : replies) {
    SCOPED_TRACE(c.name);
    // Both values are reset for each row, so a reply shown in an earlier row can't satisfy a later
    // one.
    aCommands->say.repliesShown = 0;
    aCommands->say.reply = L"before";
    CNetSession& net = engine::Network();
    ASSERT_TRUE(net.MessageNew(mode, game_mode::kMsgConsoleReply));
    // A reply message is the command's id followed by what WriteReply puts out, here one text.
    // Short stops after the id; Overlong adds four bytes after the text.
    net.GetMessageWriter().WriteInt32(aCommands->say.GetId());
    if (c.tail != Tail::Short) net.GetMessageWriter().WriteWText(L"answer");
    if (c.tail == Tail::Overlong) net.GetMessageWriter().WriteInt32(7);
    net.SendToClient(1);
    Step();
    EXPECT_EQ(aCommands->say.repliesShown, c.shown);
  }

  const struct {
    const char* name;
    bool withData;
    size_t runs;
  } commands[] = {{"whole", true, 1}, {"short", false, 0}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    serverCommands->executedIssuers.clear();
    On<int>(a, [&] {
      CNetSession& net = engine::Network();
      net.MessageNew(a.mode(), game_mode::kMsgConsoleCommand);
      net.GetMessageWriter().WriteInt32(aCommands->say.GetId());
      // This integer is what TestCommand::WriteData would send. Without it the id is known but
      // ReadData fails, and ExecuteOnServer must not be reached.
      if (c.withData) net.GetMessageWriter().WriteInt32(1);
      net.SendToServer();
      return 0;
    });
    Step();
    EXPECT_EQ(serverCommands->executedIssuers.size(), c.runs);
  }
}

TEST_F(GameModeNetworkTest, KicksAndForgedServerMessages) {
  // Mode 7 sends the kick but announces nothing; the client shows mode 0's reason.
  mode->KickPlayerWithMode(2, 7);
  Step();
  auto* kicker = dynamic_cast<TestKicker*>(mode->GetPlayerKicker());
  // TestKicker notes the owner in a list and leaves B's connection up, which is why B can still
  // receive messages and be kicked again further down.
  EXPECT_EQ(kicker->disconnected, (std::vector<int>{2}));
  EXPECT_EQ(CountWith(Notices(a.mode())->shown, "19 "), 0);
  EXPECT_EQ(b.mode()->GetKickedText(), L"&NetMsg_YouHaveBeenKickedOut_Reason& (&NetMsg_KickNoReason&)");
  EXPECT_EQ(b.module->kickedText, b.mode()->GetKickedText());
  mode->KickPlayerWithMode(0, 2);
  EXPECT_EQ(kicker->disconnected.size(), 1u) << "the host is never kicked";

  // A forging client: a kick notice naming B, a kick and a game over, sent
  // to the server's copy and dressed as chat from B.
  const int bId = NetIdOfOwner(2);
  On<int>(a, [&] {
    CNetSession& net = engine::Network();
    GameMode* copy = a.mode();
    // kMsgNotice and kMsgKick belong to the server's side of the talk. They are addressed to the
    // server here and must have no effect on it.
    net.MessageNew(copy, game_mode::kMsgNotice);
    // TestNotice::Write doesn't put out its type, so the type goes ahead of the notice for the
    // receiver to know what to create.
    net.GetMessageWriter().WriteInt32(game_mode::kNoticeKicked);
    TestNotice forged;
    forged.type = game_mode::kNoticeKicked;
    forged.first = bId;
    forged.Write(net.GetMessageWriter());
    net.SendToServer();
    net.MessageNew(copy, game_mode::kMsgKick);
    net.GetMessageWriter().WriteInt32(0);
    net.GetMessageWriter().WriteWText(L"");
    net.SendToServer();
    // This kind is one that clients do send, and it is passed on to others, so the test looks at B
    // as well as at the server.
    net.MessageNew(copy, game_mode::kMsgNoticeFromClient);
    net.GetMessageWriter().WriteInt32(game_mode::kNoticeKicked);
    forged.Write(net.GetMessageWriter());
    net.GetMessageWriter().WriteInt32(0);
    net.SendToServer();
    return 0;
  });
  Step();
  Step();
  // The one entry is the real kick from the start of the test.
  EXPECT_EQ(kicker->disconnected.size(), 1u);
  EXPECT_EQ(CountWith(engine::Network().Host().GetCalls(), "NetworkError"), 0);
  EXPECT_EQ(CountWith(b.session.Host().GetCalls(), "NetworkError"), 0) << "B does not leave";
  EXPECT_TRUE(mode->GetKickedText().empty());
  // The relayed notice speaks for A, whose connection sent it.
  EXPECT_EQ(CountWith(Notices(b.mode())->shown, "19 " + std::to_string(NetIdOfOwner(1)) + " "), 0);

  // A real kick notice for B makes B's client leave with error 12, and only B's.
  mode->KickPlayerWithMode(2, 4);
  Step();
  EXPECT_EQ(CountWith(b.session.Host().GetCalls(), "NetworkError 12"), 1);
  EXPECT_EQ(CountWith(a.session.Host().GetCalls(), "NetworkError"), 0);
  EXPECT_EQ(CountWith(Notices(a.mode())->shown, "19 "), 1) << "the others read that B was kicked";
}

TEST_F(GameModeNetworkTest, APingIsAnsweredToTheRequesterOnly) {
  On<int>(a, [&] {
    a.mode()->SendPingRequest();
    return 0;
  });
  Step();
  Step();
  // The time stamp has to go to the server and back, so at least some game time has passed by
  // then.
  EXPECT_GT(a.mode()->GetPing(), 0.0f);
  EXPECT_EQ(b.mode()->GetPing(), 0.0f) << "another client never takes A's time stamp as its ping";
}

TEST_F(GameModeNetworkTest, PawnsAreUpdatedLastFirstAtTheirIntervalAndSpawnPointsComeFromTheLevel) {
  // The log is shared by all pawns of the class and may hold lines from an earlier test.
  TestNetPawn::log().clear();
  auto* first = dynamic_cast<TestNetPawn*>(serverModule->CreateObject(&TestNetPawn::s_RTTI, true, "First"));
  auto* second = dynamic_cast<TestNetPawn*>(serverModule->CreateObject(&TestNetPawn::s_RTTI, true, "Second"));
  mode->RegisterPawn(first);
  mode->RegisterPawn(second);
  // The first call updates both pawns, Second before First. The next comes at 1.01, only 0.01 s
  // later and under the 0.02 s interval, so it adds nothing to the log.
  mode->UpdatePawnsNetwork(1.0, 0.1f);
  mode->UpdatePawnsNetwork(1.01, 0.01f);
  mode->BroadcastToPawns(3, second);
  EXPECT_EQ(TestNetPawn::log(), (std::vector<std::string>{"Second", "First", "First event 3"}))
      << "last first, not again within 0.02 s, never to the cause";

  // Any placed object will do as a spawn point: TestSpawnPoints::Collect goes by names that begin
  // with "Spawn".
  IGSObject* spawnA = serverModule->CreateObject(&TestNetPlayer::s_RTTI, true, "SpawnA");
  IGSObject* spawnB = serverModule->CreateObject(&TestNetPlayer::s_RTTI, true, "SpawnB");
  // The mode made its manager as it set the network game up, before these
  // points were placed: the manager looks at the level again.
  ISpawnPointManager* manager = mode->CreateSpawnPointManager();
  ASSERT_NE(manager, nullptr);
  manager->Collect(serverModule);
  EXPECT_EQ(mode->GetSpawnPoint(1), spawnB);
  // Indices start at 0, so with two points 1 is the last, and 2 gives null.
  EXPECT_EQ(mode->GetSpawnPoint(2), nullptr);
  EXPECT_EQ(mode->GetSpawnPointIndex(spawnA), 0);
  EXPECT_EQ(mode->ChooseSpawnPoint(first), spawnB);
}

TEST_F(GameModeNetworkTest, OnlyALocallyHeldShoutingPawnShoutsAndUnrankedGamesWriteNoStatistics) {
  // The number is the owner: 0 is this server, 1 is A. Mute is held here as well, but its class
  // isn't a shouting one, so each refusal has a single cause.
  auto* own = dynamic_cast<TestShoutPawn*>(serverModule->CreateObjectNet(&TestShoutPawn::s_RTTI, 0, "Own"));
  auto* remote = dynamic_cast<TestShoutPawn*>(serverModule->CreateObjectNet(&TestShoutPawn::s_RTTI, 1, "Remote"));
  auto* mute = dynamic_cast<TestPlayerPawn*>(serverModule->CreateObjectNet(&TestPlayerPawn::s_RTTI, 0, "Mute"));
  EXPECT_TRUE(mode->CanShout(own));
  EXPECT_FALSE(mode->CanShout(remote));
  EXPECT_FALSE(mode->CanShout(mute));

  struct Listener : IRankedStatsListener {
    void OnRankedStatsWritten() override { ++told; }
    int told = 0;
  } listener;
  mode->WriteRankedStats(&listener);
  EXPECT_EQ(listener.told, 1) << "an unranked game has nothing to write";
  EXPECT_EQ(CountWith(engine::Network().Host().GetCalls(), "WriteRankedStats"), 0);
  // Places run against the owner numbers, so a list left in slot order would fail: owner 2 with
  // place 1 must come first and owner 0 with place 3 last.
  dynamic_cast<TestNetPlayer*>(session::FindNetPlayerByOwnerID(0))->place = 3;
  dynamic_cast<TestNetPlayer*>(session::FindNetPlayerByOwnerID(1))->place = 2;
  dynamic_cast<TestNetPlayer*>(session::FindNetPlayerByOwnerID(2))->place = 1;
  const std::vector<INetPlayer*> ranked = mode->BuildRankedStatsList();
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(session::OwnerOf(ranked[0]), 2);
  EXPECT_EQ(session::OwnerOf(ranked[2]), 0);
}

TEST_F(GameModeNetworkTest, KillReportsStreaksAndWarnings) {
  auto* victim = dynamic_cast<TestPlayerPawn*>(serverModule->CreateObject(&TestPlayerPawn::s_RTTI, true, "Victim"));
  auto* killer = dynamic_cast<TestPlayerPawn*>(serverModule->CreateObject(&TestPlayerPawn::s_RTTI, true, "Killer"));
  // Stands in for a weapon; its object name becomes the end of the icon name.
  IGSObject* rifle = serverModule->CreateObject(&TestNetPlayer::s_RTTI, true, "Rifle");
  std::vector<std::string>& shown = Notices(mode)->shown;
  shown.clear();
  mode->OnBeingKilled(victim, killer, killer, rifle, 0);
  mode->OnBeingKilled(victim, victim, victim, rifle, 0);
  mode->OnBeingKilled(victim, killer, killer, nullptr, 0);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].find("hud_icon_idle_Rifle"), std::string::npos);
  EXPECT_NE(shown[1].find("hud_gun_icon_selfkill"), std::string::npos) << "a self kill";
  EXPECT_NE(shown[2].find("hud_gun_icon_selfkill"), std::string::npos) << "no weapon";
  Step();
  EXPECT_EQ(CountWith(Notices(a.mode())->shown, "16 "), 3) << "the died notices crossed";
  shown.clear();
  mode->AnnouncePlayerDied(1, 2, L"x", true, 300, 200);
  // The value packs two capped numbers: 300 becomes 255 in the low byte and 200 becomes 127 in the
  // seven bits above. With bit 0x8000 this gives 65535.
  EXPECT_EQ(shown.back(), "16 1 2 " + std::to_string(0x8000 | 255 | (127 << 8)) + " x");

  // Kill streaks: 16 without death is the 12-kill announcement, 6 is none.
  shown.clear();
  INetPlayer* player = session::FindNetPlayerByOwnerID(1);
  mode->AnnounceKillsWithoutDeath(player, 6);
  EXPECT_TRUE(shown.empty());
  mode->AnnounceKillsWithoutDeath(player, 16);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("&MP_PLAYER_KILLSWITHOUTDEATH_12&"), std::string::npos);
  mode->AnnounceKillsInRow(session::GetLocalPlayer(), 3);
  EXPECT_NE(shown.back().find("&MP_PLAYER_KILLSINROW_3&"), std::string::npos);

  // Blocked notices are neither sent nor shown.
  mode->SetNoticesBlocked(true);
  mode->ChangeNick(1, L"Quiet");
  // Unblocked before the Step, so a notice that had been held back rather than dropped would turn
  // up in the counts below.
  mode->SetNoticesBlocked(false);
  Step();
  EXPECT_EQ(CountWith(Notices(a.mode())->shown, "15 "), 0);
  EXPECT_EQ(CountWith(shown, "15 "), 0);

  // A warning shows its key's text; an index past the table reads its last,
  // empty entry.
  mode->SetNetWarning(0, 22);
  EXPECT_EQ(mode->GetNetWarningText(), L"&NetWarnMsg_TimeOut&");
  mode->SetNetWarning(0, 30);
  EXPECT_EQ(mode->GetNetWarningText(), L"");
  mode->SetNetWarning(0, 3);
  EXPECT_EQ(mode->GetNetWarningText(), L"&NetWarnMsg_BrimelObjectiveComplete&");
  mode->SetNetWarning(1, 2);
  // The first argument picks the side: 1 goes to the blue message and 0 to the one whose text was
  // read above.
  EXPECT_EQ(mode->m_NetWarningMsgBlue, 2);
  mode->ClearNetWarnings();
  EXPECT_EQ(mode->GetNetWarningText(), L"");
}

// A pawn whose state the observer moves on.
class StatePawn : public TestPlayerPawn, public INetPawnState {
 public:
  static CRTTIGameScript<StatePawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetPawnState() const override { return state; }
  void SetPawnState(int value) override { state = value; }
  // 1 is the state the observer moves on from; it takes such a pawn to 2.
  int state = 1;
};
CRTTIGameScript<StatePawn> StatePawn::s_RTTI("TestStatePawn", 0x2FB08, &NoRTTIFields, &TestPlayerPawn::s_RTTI);

TEST_F(GameModeNetworkTest, TheObserverMovesHumanPawnsFromTheirFirstStateWhenThePlayersChange) {
  ASSERT_NE(mode->GetObserver(), nullptr) << "the server's mode creates the framework's observer";
  auto* human = dynamic_cast<StatePawn*>(serverModule->CreateObject(&StatePawn::s_RTTI, true, "Human"));
  auto* computer = dynamic_cast<StatePawn*>(serverModule->CreateObject(&StatePawn::s_RTTI, true, "Computer"));
  auto* later = dynamic_cast<StatePawn*>(serverModule->CreateObject(&StatePawn::s_RTTI, true, "Later"));
  // Each of the two other pawns differs from Human in one point, so each unchanged state shows one
  // condition of the observer.
  computer->human = false;
  later->state = 3;
  for (StatePawn* pawn : {computer, later, human}) mode->RegisterPawn(pawn);
  EXPECT_EQ(human->state, 1) << "nothing moves until the players change";
  // A third client changes the player list, and this sets the observer to work.
  Join(c);
  Step();
  EXPECT_EQ(human->state, 2);
  EXPECT_EQ(computer->state, 1) << "a pawn nobody plays keeps its state";
  EXPECT_EQ(later->state, 3) << "only the first state moves on";
  // A client's mode has no observer: only the server moves states.
  EXPECT_EQ(a.mode()->GetObserver(), nullptr);
}

// A pooled pawn whose controller keeps the spawn data it is handed.
class ControlledTestPawn : public PawnArmed, public IControlledPawn, public IPawnSpawnController {
 public:
  static CRTTIGameScript<ControlledTestPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The pawn is its own controller. The getter is const but hands out a pointer that can be
  // changed, hence the cast.
  IPawnSpawnController* GetSpawnController() const override { return const_cast<ControlledTestPawn*>(this); }
  void SetSpawnData(int value) override { data = value; }
  void SetSpawnPoint(IGSObject*) override {}
  // Starts at a value the test doesn't pass, so a 9 proves that SetSpawnData was called.
  int data = -1;
};
CRTTIGameScript<ControlledTestPawn> ControlledTestPawn::s_RTTI("TestControlledPawn", 0x2FD43, &NoRTTIFields,
                                                               &PawnArmed::s_RTTI);

// Gives the mode a pool of ControlledTestPawn. The choice is made in ChooseClasses because SetUp
// calls it before the mode is created, and the pool is already filled when the test body starts.
class GameModeSpawnTest : public GameModeNetworkTest {
 protected:
  void ChooseClasses(GameMode::Classes& classes) override {
    net::AllowCreatedClass(&ControlledTestPawn::s_RTTI);
    classes.pooledPawn = "TestControlledPawn";
  }
};

TEST_F(GameModeSpawnTest, TheModeHearsOfEachPawnItSpawnedWithItsPlayerOnceThePawnStands) {
  auto* timed = dynamic_cast<TestTimedMode*>(mode);
  ASSERT_NE(timed, nullptr);
  ASSERT_NE(mode->GetNetObjectManager(), nullptr);
  ASSERT_EQ(mode->GetNetObjectManager()->GetPawns().size(), 12u);
  INetPlayer* player = session::FindNetPlayerByOwnerID(1);
  ASSERT_NE(player, nullptr);
  auto* pawn = dynamic_cast<ControlledTestPawn*>(mode->GetNetObjectManager()->GetPawns().front());
  ASSERT_NE(pawn, nullptr);
  // Switched off first, so that active in the record shows the pawn was switched on again before
  // the mode was told.
  pawn->DeactivateOnModule();

  EXPECT_EQ(mode->SpawnPlayerPawn(4, 9, player), pawn);
  EXPECT_EQ(pawn->data, 9);
  ASSERT_EQ(timed->spawned.size(), 1u);
  EXPECT_EQ(timed->spawned[0].player, player);
  EXPECT_EQ(timed->spawned[0].pawn, pawn);
  EXPECT_TRUE(timed->spawned[0].active);
  // No pawn, no news: nobody's spawn and an exhausted pool are not heard of.
  EXPECT_EQ(mode->SpawnPlayerPawn(0, 0, nullptr), nullptr);
  // Eleven more spawns use up the pool of twelve, so the next one gets null. The record then holds
  // 1 + 11 = 12 entries, none of them from the two failed calls.
  for (int i = 1; i < 12; ++i) ASSERT_NE(mode->SpawnPlayerPawn(i, 0, player), nullptr);
  EXPECT_EQ(mode->SpawnPlayerPawn(12, 0, player), nullptr);
  EXPECT_EQ(timed->spawned.size(), 12u);
}

}  // namespace
}  // namespace gamemode_test
