// Notices on a booted race server with two clients, in-process and over UDP
// on 127.0.0.1: joins, chat and kicks reach every machine through the game
// mode's messages and the notice manager, a client can only ever chat, and
// a level script's debug line goes out from the server alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Network/Console/ServerConsole.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "games/RoriRUR/Game/Network/NetMessageManager.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/net/net_message.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Vehicles/ScreamDebugActions.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"
#include "race/HUD/HUDManager.h"

namespace kelvo_test {
namespace {

// Runs every notice test over both transports, on one server and two joined clients. A test acts
// on the server directly or on a client through On, pumps frames with RunUntil until the expected
// line appears in that machine's shown notices, and then checks the other machines. NoticeHud sits
// in front of the layout's own network screen and records what each display line was given.
// BootWithTwoClients has to run first, because the texts, nicks and ids that the tests compare
// come from it.
std::string ShownText(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Searching backwards from position 0 can only match at the start of a call, so "NetworkError"
// counts errors of every code while "NetworkError 12" narrows the count to one kind.
int CountNoticeHostCalls(CNetSession& session, const std::string& prefix) {
  const auto& calls = session.Host().GetCalls();
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

// The race HUD's network screen: what each of its three lines was given,
// passed on to the layout's own screen.
class NoticeHud : public HUDManagerKelvo, public INetHudScreen {
 public:
  static CRTTIGameScript<NoticeHud> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Returning this object instead of the layout's screen puts the recorder in the path of whoever
  // asks for the network screen. The method is const but hands out a mutable screen, hence the
  // cast.
  INetHudScreen* GetNetHudScreen() const override { return const_cast<NoticeHud*>(this); }
  // Real() is null when the layout has no network screen, so every forward tests it first and the
  // bool ones then answer false.
  bool UpdateNet(IGSObject* mode) override { return Real() && Real()->UpdateNet(mode); }
  void ShowChatMessage(const std::wstring& text, const NetColor& colour) override {
    // Recorded before forwarding and whether or not a real screen exists, so the log does not
    // depend on the layout.
    log.push_back(ShownText(text));
    if (Real()) Real()->ShowChatMessage(text, colour);
  }
  void ShowUrgentMessage(const std::wstring& text, const NetColor& colour) override {
    urgent.push_back(ShownText(text));
    if (Real()) Real()->ShowUrgentMessage(text, colour);
  }
  void ShowSymbolicMessage(const std::wstring& html, const NetColor& colour) override {
    symbolic.push_back(ShownText(html));
    if (Real()) Real()->ShowSymbolicMessage(html, colour);
  }
  void OpenChatEdit(int mode) override {
    if (Real()) Real()->OpenChatEdit(mode);
  }
  void ShowConnectionProblems(int value) override {
    if (Real()) Real()->ShowConnectionProblems(value);
  }
  bool IsNetHudVisible() const override { return Real() && Real()->IsNetHudVisible(); }
  void ShowNetScreen() override {
    if (Real()) Real()->ShowNetScreen();
  }
  bool OpenVoiceMenu() override { return Real() && Real()->OpenVoiceMenu(); }
  // Texts in order of arrival, one list per display line; a test clears them to look at a single
  // notice.
  std::vector<std::string> log, urgent, symbolic;

 private:
  // The qualified call bypasses the override above. An unqualified one would return this same
  // object, and every forward would call itself without end.
  INetHudScreen* Real() const { return HUDManagerKelvo::GetNetHudScreen(); }
};
// Adds no fields and names HUDManagerKelvo's type as its parent, so the object counts as that HUD
// type wherever types are checked.
CRTTIGameScript<NoticeHud> NoticeHud::s_RTTI("TestNoticeHud", 0x7E1F31, &NoRTTIFields, &HUDManagerKelvo::s_RTTI);

class NetNoticeGameTest : public NetRaceFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The test parameter picks the transport, and both flags are set before the base SetUp runs so
    // that it already finds them chosen.
    overEnet = GetParam();
    realPlayers = true;
    NetRaceFixture::SetUp();
    // Both class names lead to NoticeHud, so the recorder is created whichever of the two is
    // looked up. This has to happen before a test boots the level.
    names.names["HUDManagerKelvo"] = &NoticeHud::s_RTTI;
    names.names["HUDManager"] = &NoticeHud::s_RTTI;
  }
  void TearDown() override {
    // The texts belong to the engine's shared tools, so entries left behind would carry over into
    // the next test.
    engine::Tools().Texts().Clear();
    NetRaceFixture::TearDown();
  }
  // A failed ASSERT in here only returns from this helper, which is why each test checks
  // HasFailure right after the call; otherwise it would go on with null clients.
  void BootWithTwoClients() {
    server = BootQuarry();
    ASSERT_NE(server, nullptr);
    auto& texts = engine::Tools().Texts();
    // The expected lines are built from these formats: "%s was kicked %s" with Rider2 and the
    // reason idle reads "Rider2 was kicked (idle)", the brackets being added by the notice.
    texts.Set("NetMsg_PlayerJoinedGame", L"%s joined");
    texts.Set("NetMsg_YouJoinedGame_$", L"You joined");
    texts.Set("NetMsg_PlayerHasBeenKickedOut", L"%s was kicked %s");
    texts.Set("NetMsg_KickReasonIdle", L"idle");
    texts.Set("ChatTeamModeMsgPrefix", L"team");
    texts.Set("ChatInactiveModeMsgPrefix", L"inactive");
    // One nick is set ahead of both joins. The tests count on the first client ending up as Rider
    // and the second as Rider2, so the order of the two Join calls matters.
    if (g_pSettings) g_pSettings->m_NetNick = L"Rider";
    a = &Join();
    b = &Join();
    // Waits until each client knows the other's nick, since lines shown on one machine name the
    // player of the other.
    RunUntil([&] { return Nick(b, OwnerOf(*a)) == L"Rider" && Nick(a, OwnerOf(*b)) == L"Rider2"; }, 600);
    ASSERT_EQ(Nick(nullptr, OwnerOf(*b)), L"Rider2");
  }
  int OwnerOf(Client& client) {
    // engine::Network() answers for the machine that is current, so the question has to be asked
    // inside On.
    return On(client, [] { return engine::Network().GetLocalOwnerID(); });
  }
  std::wstring Nick(Client* client, int owner) {
    // An unknown player and one whose nick has not arrived both give an empty string, so a
    // RunUntil condition can poll this from the first frame.
    const auto find = [owner] {
      INetPlayer* player = session::FindNetPlayerByOwnerID(owner);
      return player && player->HasNick() ? player->GetNick() : std::wstring();
    };
    // A null client stands for the server, where the lookup runs directly.
    return client ? On(*client, find) : find();
  }
  std::vector<std::string> Shown(Client* client) {
    const auto shown = [] {
      std::vector<std::string> out;
      GameMode* mode = CurrentRaceMode();
      // A machine without a race mode yet gives an empty list, which keeps this usable as a
      // polling condition during a join.
      if (mode) {
        for (const std::wstring& text : mode->GetShownNotices()) out.push_back(ShownText(text));
      }
      return out;
    };
    return client ? On(*client, shown) : shown();
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    // Matches whole lines, so a different prefix or nick counts as a different line.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // What a client sends the server as its chat: any notice it likes.
  void SendFromClient(Client& client, const NetMessage& notice, int chatMode) {
    On(client, [&] {
      CNetSession& net = engine::Network();
      // A message that cannot be opened ends the lambda here, before anything is written or sent.
      ASSERT_TRUE(net.MessageNew(CurrentRaceMode(), game_mode::kMsgNoticeFromClient));
      // The type goes ahead of the notice's own record and the chat mode follows it; the receiver
      // has to read the three in this order.
      net.GetMessageWriter().WriteInt32(notice.GetType());
      notice.Write(net.GetMessageWriter());
      net.GetMessageWriter().WriteInt32(chatMode);
      net.SendToServer();
    });
  }

  GameModeKelvoSimpleRaceMultiplayer* server = nullptr;
  // Null until BootWithTwoClients. This is the first to join, so it plays as Rider, and b plays as
  // Rider2.
  Client* a = nullptr;
  Client* b = nullptr;
};

TEST_P(NetNoticeGameTest, TheGameCreatesTheNoticeClassesAndEveryMachineShowsTheJoins) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  EXPECT_NE(dynamic_cast<NetMessageManager*>(server->GetNoticeManager()), nullptr);
  EXPECT_NE(On(*a, [] { return dynamic_cast<NetMessageManager*>(CurrentRaceMode()->GetNoticeManager()); }), nullptr);
  RunUntil([&] { return Has(Shown(a), "Rider2 joined"); }, 600);
  // B joined after A: A reads B's join; B's own join is kept off its log.
  EXPECT_TRUE(Has(Shown(a), "Rider2 joined"));
  // The absent lines are checked after the wait above, so B has had the same frames in which a
  // wrong line could have appeared.
  EXPECT_FALSE(Has(Shown(b), "Rider2 joined"));
  EXPECT_FALSE(Has(Shown(b), "You joined")) << "the joiner's own join stays off its log";
  EXPECT_TRUE(Has(Shown(nullptr), "Rider joined"));
  EXPECT_TRUE(Has(Shown(nullptr), "Rider2 joined"));
}

TEST_P(NetNoticeGameTest, AClientsChatReachesTheOthersInItsOwnName) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  // The true argument is what gives the "(team)" prefix; the later tests pass false and get a bare
  // "<Rider> hello".
  On(*a, [] { CurrentRaceMode()->SendChat(L"hello", true); });
  // Both clients are awaited, because arrival at one says nothing about arrival at the other.
  RunUntil([&] { return Has(Shown(b), "<Rider> (team) hello") && Has(Shown(a), "<Rider> (team) hello"); }, 600);
  EXPECT_TRUE(Has(Shown(b), "<Rider> (team) hello"));
  EXPECT_TRUE(Has(Shown(nullptr), "<Rider> (team) hello"));
  EXPECT_TRUE(Has(Shown(a), "<Rider> (team) hello")) << "the sender reads its own line";
}

TEST_P(NetNoticeGameTest, AForgingClientCanOnlyEverChatAsItself) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  // Asked on B, where B's player is the local one; the same id then goes into both forged notices
  // and into the server's real kick.
  const int bId = On(*b, [] { return session::NetIdOf(session::GetLocalPlayer()); });
  // A kick notice naming B, dressed as chat: it goes on as A's chat.
  NetMessage kick = NetMsgPlayerKickedMode(nullptr, 4);
  // This is the false claim under test: whatever id is sent here, the line must come out under A's
  // nick.
  kick.player1_id = bId;
  kick.text = L"kick";
  SendFromClient(*a, kick, 0);
  // A chat line naming B, with every mode bit, a colour, a sound and a
  // server message's audience.
  NetMessage chat = NetMsgChatMode(nullptr, L"I am B", 0xFFFF);
  chat.player1_id = bId;
  chat.SetRequestedWave("Data/Sounds/Net/Msg/PlayerExcluded");
  chat.SetRequestedColor(net_notice::Gold());
  chat.SetMasks(0, 31, 31);
  SendFromClient(*a, chat, 1);
  // The two lines went on different channels: either may come first.
  RunUntil([&] { return Has(Shown(b), "<Rider> kick") && Has(Shown(b), "<Rider> (inactive) I am B"); }, 600);

  const std::vector<std::string> onB = Shown(b);
  EXPECT_TRUE(Has(onB, "<Rider> kick")) << "the kick notice reaches B as A's plain chat";
  EXPECT_TRUE(Has(onB, "<Rider> (inactive) I am B")) << "the line speaks for A, with A's chat bits only";
  EXPECT_EQ(std::count_if(onB.begin(), onB.end(), [](const std::string& l) { return l.find("kicked") != l.npos; }),
            0);
  // Looks for "Rider2>" rather than the nick alone, so a line signed by B is caught while "Rider2
  // joined" does not count.
  EXPECT_EQ(std::count_if(onB.begin(), onB.end(), [](const std::string& l) { return l.find("Rider2>") != l.npos; }),
            0);
  // Neither host was told of a network error, so the forged kick did not disconnect B and sending
  // it did not cost A its connection.
  EXPECT_EQ(CountNoticeHostCalls(b->session, "NetworkError"), 0) << "B stays";
  EXPECT_EQ(CountNoticeHostCalls(a->session, "NetworkError"), 0);

  // The server's own kick notice for B reaches A as text, and B as its kick.
  NetMsgPlayerKickedMode real(nullptr, 4);
  real.player1_id = bId;
  server->AnnounceNotice(real);
  // The condition only asks for at least one error, as it is polled; the exact count of 1 is
  // checked once the wait is over.
  RunUntil([&] {
    return Has(Shown(a), "Rider2 was kicked (idle)") && CountNoticeHostCalls(b->session, "NetworkError 12") > 0;
  }, 600);
  EXPECT_TRUE(Has(Shown(a), "Rider2 was kicked (idle)"));
  EXPECT_TRUE(Has(Shown(nullptr), "Rider2 was kicked (idle)"));
  EXPECT_EQ(CountNoticeHostCalls(b->session, "NetworkError 12"), 1);
}

TEST_P(NetNoticeGameTest, AVoiceLineReachesEveryMachineAsItsSpeakersAndAForgedOneSpeaksForItsSenderOnly) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  // Set before SendVoice, because the notice translates the key between the ampersands at the
  // moment it is made.
  engine::Tools().Texts().Set("Voice_FollowMe", L"Follow me");
  On(*a, [] { CurrentRaceMode()->SendVoice(NetVoiceItem{7, "&Voice_FollowMe&", "Data/Sounds/Voice/FollowMe"}); });
  // A's own copy is exactly "> Follow me", without its nick, while the other machines read
  // "<Rider> Follow me".
  RunUntil([&] { return Has(Shown(b), "<Rider> Follow me") && Has(Shown(a), "> Follow me"); }, 600);
  EXPECT_TRUE(Has(Shown(b), "<Rider> Follow me"));
  EXPECT_TRUE(Has(Shown(nullptr), "<Rider> Follow me"));
  EXPECT_TRUE(Has(Shown(a), "> Follow me")) << "the speaker reads its own line as its own";

  // A voice line naming B, as A's client could forge it.
  const int bId = On(*b, [] { return session::NetIdOf(session::GetLocalPlayer()); });
  NetMessage forged = NetVoiceMessage(nullptr, NetVoiceItem{1, "", "Data/Sounds/Net/Msg/PlayerExcluded"});
  forged.text = L"I am B";
  forged.player1_id = bId;
  // Clears the sounds of the genuine voice line, so the counts below concern the forged one alone.
  engine::Sound().Reset();
  SendFromClient(*a, forged, 0);
  RunUntil([&] { return Has(Shown(b), "<Rider> I am B"); }, 600);
  EXPECT_TRUE(Has(Shown(b), "<Rider> I am B")) << "the line speaks for its connection's player";
  EXPECT_FALSE(Has(Shown(b), "<Rider2> I am B"));
  // Counts every log entry that mentions the name, including mere checks for a file, so no sound
  // file has to exist for this test.
  const auto asked = [](const std::string& part) {
    const auto& log = engine::Sound().GetLog();
    return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
  };
  EXPECT_GT(asked("Net/Msg/Chat"), 0) << "the relayed line plays its type's own sound";
  EXPECT_EQ(asked("PlayerExcluded"), 0) << "never the file the client chose";
}

TEST_P(NetNoticeGameTest, AKillTheServerAnnouncesReadsByWhoEachMachineIs) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  auto& texts = engine::Tools().Texts();
  texts.Set("NetMsg_PlayerKilledByYou", L"You killed %s");
  texts.Set("NetMsg_YouKilledByPlayer", L"%s killed you");
  texts.Set("NetMsg_PlayerKilledByPlayer", L"%s was killed by %s");
  const auto idOf = [&](Client& client) { return On(client, [] { return session::NetIdOf(session::GetLocalPlayer()); }); };
  // The victim comes first and the killer second: B is killed by A, and each machine picks its
  // wording from that pair.
  server->AnnouncePlayerDied(idOf(*b), idOf(*a), L"gun", true, 3, 0);
  // Each machine hears of the kill on its own connection: wait for both.
  RunUntil([&] { return Has(Shown(b), "Rider killed you") && Has(Shown(a), "You killed Rider2"); }, 600);
  EXPECT_TRUE(Has(Shown(a), "You killed Rider2"));
  EXPECT_TRUE(Has(Shown(b), "Rider killed you"));
  EXPECT_TRUE(Has(Shown(nullptr), "Rider2 was killed by Rider")) << "the server sees the icons line";
}

// The level's HUD shows each notice on the lines it is for, until HUD
// notices are switched off.
TEST_P(NetNoticeGameTest, TheServersHudShowsEachNoticeOnItsLines) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  // Reaching a NoticeHud here also proves that the names registered in SetUp were used for the
  // level's HUD.
  auto* hud = dynamic_cast<NoticeHud*>(Module()->GetHUDManager());
  ASSERT_NE(hud, nullptr);
  RunUntil([&] { return Has(Shown(nullptr), "Rider2 joined"); }, 600);
  EXPECT_TRUE(Has(hud->log, "Rider joined"));
  EXPECT_TRUE(Has(hud->log, "Rider2 joined"));

  // Drops the join lines, so the single symbolic entry expected below can only come from the kill.
  hud->log.clear();
  hud->urgent.clear();
  hud->symbolic.clear();
  engine::Tools().Texts().Set("NetMsg_PlayerKilledByPlayer", L"%s was killed by %s");
  const auto idOf = [&](Client& client) { return On(client, [] { return session::NetIdOf(session::GetLocalPlayer()); }); };
  server->AnnouncePlayerDied(idOf(*b), idOf(*a), L"gun", true, 3, 0);
  RunUntil([&] { return Has(Shown(nullptr), "Rider2 was killed by Rider"); }, 600);
  EXPECT_TRUE(hud->urgent.empty()) << "a third player's urgent line stays quiet";
  ASSERT_EQ(hud->symbolic.size(), 1u) << "only the icons";
  EXPECT_NE(hud->symbolic[0].find("<img src=\"gun\""), std::string::npos) << hud->symbolic[0];

  // Silences the HUD only. The chat still enters the shown notices, and waiting for it there
  // proves it was handled before its absence from the HUD log is checked.
  server->SetHudNoticesOn(false);
  On(*a, [] { CurrentRaceMode()->SendChat(L"quiet", false); });
  RunUntil([&] { return Has(Shown(nullptr), "<Rider> quiet"); }, 600);
  EXPECT_TRUE(Has(Shown(nullptr), "<Rider> quiet"));
  EXPECT_FALSE(Has(hud->log, "<Rider> quiet"));
}

TEST_P(NetNoticeGameTest, TheServersTerminalPrintsEachNoticeItsManagerShowsOnce) {
  std::vector<std::string> printed;
  // Installed before the boot so that the join lines are caught too.
  server_console::SetSinkForTests([&](const std::string& line) { printed.push_back(line); });
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  RunUntil([&] { return Has(Shown(nullptr), "Rider2 joined"); }, 600);
  On(*a, [] { CurrentRaceMode()->SendChat(L"hello", false); });
  RunUntil([&] { return Has(Shown(nullptr), "<Rider> hello"); }, 600);
  engine::Tools().Texts().Set("NetMsg_ServerMessage", L"server: %s");
  // The two blanks in the text check that the terminal line is not tidied up on its way.
  server->AdminSay(L"green  flag");
  server->ShowTextNotice(L"pit lane open");
  Frames(6);
  // Taken out while the list still exists, since the sink holds a reference to it.
  server_console::SetSinkForTests(nullptr);
  const auto count = [&](const std::string& line) { return std::count(printed.begin(), printed.end(), line); };
  EXPECT_EQ(count("Rider joined"), 1) << "a join waits for its player's nick, then prints";
  EXPECT_EQ(count("Rider2 joined"), 1) << ::testing::PrintToString(printed);
  EXPECT_EQ(count("<Rider> hello"), 1) << "a client's chat prints as the server shows it";
  EXPECT_EQ(count("pit lane open"), 1);
  EXPECT_EQ(count("server: green  flag"), 1) << "a server message prints once, as shown, blanks and all";
  // What the clients show stays off the server's terminal.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "You joined"), 0);
}

TEST_P(NetNoticeGameTest, AScriptsDebugLineOnTheServerReachesThePlayersAndAClientsStaysHome) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  g_DeveloperOptions.DebugActionEnabled = 1;
  // CurrentRaceMode follows the current machine, so the same lambda acts on the server when called
  // directly and on a client when called inside On.
  const auto runDebug = [](const char* text) {
    auto* debug = dynamic_cast<act_Debug*>(CurrentRaceMode()->GetLevel()->CreateObject(&act_Debug::s_RTTI, true, nullptr));
    ASSERT_NE(debug, nullptr);
    debug->sText = text;
    ActionList chain;
    chain.push_back(debug);
    RunActionChain(chain);
  };
  runDebug("lap three");
  On(*a, [&] { runDebug("from a client"); });
  // Blocking covers exactly one line and is lifted before any frames run, so the notices pumped
  // below are not held up by it.
  server->SetNoticesBlocked(true);
  runDebug("while blocked");
  server->SetNoticesBlocked(false);
  RunUntil([&] { return Has(Shown(b), "lap three"); }, 600);
  // The line that must arrive has been awaited; these extra frames give the two that must not
  // arrive time to show up.
  Frames(30);
  g_DeveloperOptions.DebugActionEnabled = -1;
  for (Client* client : {a, b}) {
    EXPECT_TRUE(Has(Shown(client), "lap three"));
    EXPECT_FALSE(Has(Shown(client), "from a client"));
    EXPECT_FALSE(Has(Shown(client), "while blocked"));
  }
}

// Each test runs once per value, and the lambda turns the value into the readable end of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Transports, NetNoticeGameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Enet" : "InProcess";
                         });

}  // namespace
}  // namespace kelvo_test
