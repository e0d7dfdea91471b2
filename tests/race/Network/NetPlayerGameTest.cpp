// The game's own network players on a booted race server with clients that
// join it, in-process and over UDP on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_session.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"

namespace kelvo_test {
namespace {

// Runs each test once per transport: the bool parameter picks ENet or the in-process link. The
// helpers that take a Client pointer treat null as the server, so one expression can read the same
// player on any machine. A typical test calls BootWithTwoClients, checks HasFailure, then changes
// something on one machine and steps frames until the others show it.
class NetPlayerGameTest : public NetRaceFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The parameter goes into overEnet ahead of the base SetUp, so the choice of transport already
    // stands when the base prepares the test.
    overEnet = GetParam();
    NetRaceFixture::SetUp();
    // The base player alone: the race's own player reads nicks for its
    // client list, which would add checks to the schedule these tests pin.
    names.names[race_car_net::kNetPlayerClassName] = &NetPlayer::s_RTTI;
  }
  void TearDown() override {
    // This global outlives the fixture. The voice test turns it on and may stop at a failed check
    // before turning it off, which would leave it on for the next test.
    g_BrimelGameState.debug.VoiceChatTalkWithEveryone = false;
    NetRaceFixture::TearDown();
  }
  // Gives null for a null player as well as for one of another class, so a failed lookup passes
  // through as null.
  static NetPlayer* Net(INetPlayer* player) { return dynamic_cast<NetPlayer*>(player); }
  NetPlayer* LocalNet(Client& client) {
    return On(client, [] { return Net(session::GetLocalPlayer()); });
  }
  int OwnerOf(Client& client) {
    return On(client, [] { return engine::Network().GetLocalOwnerID(); });
  }
  // The player of the owner as the machine sees it.
  NetPlayer* PlayerOn(Client* client, int owner) {
    // The lookup captures the owner by value and runs either under On for a client or directly for
    // the server, since each machine has its own copy of the player.
    const auto find = [owner] { return Net(session::FindNetPlayerByOwnerID(owner)); };
    return client ? On(*client, find) : find();
  }
  // The list is sorted so that machines can be compared whatever order they hold their players in.
  // A player without a nick appears as "?", which keeps the list's size equal to the player count.
  std::vector<std::wstring> NicksOn(Client* client) {
    const auto nicks = [] {
      std::vector<std::wstring> out;
      for (INetPlayer* player : session::GetPlayerList()) out.push_back(player->HasNick() ? player->GetNick() : L"?");
      std::sort(out.begin(), out.end());
      return out;
    };
    return client ? On(*client, nicks) : nicks();
  }
  // Boots the server and lets two clients join; every machine agrees.
  void BootWithTwoClients() {
    // ASSERT only returns from this helper, not from the test that called it, which is why each
    // test checks HasFailure right after the call.
    server = BootQuarry();
    ASSERT_NE(server, nullptr);
    // The setting is shared by the whole process, so both clients join as "Rider" and the server
    // has to tell them apart.
    if (g_pSettings) g_pSettings->m_NetNick = L"Rider";
    a = &Join();
    b = &Join();
    // Checking only the first entry for "?" is enough: the list is sorted and '?' orders before
    // 'R', so {"?", "Rider"} still waits while {"Rider", "Rider2"} ends it.
    RunUntil([&] { return NicksOn(nullptr) == NicksOn(a) && NicksOn(a) == NicksOn(b) && NicksOn(b).size() == 2 &&
                          NicksOn(b)[0] != L"?"; },
             600);
  }
  // The times the server asks the owner of the player for its nick.
  std::vector<double> NickRequestTimes(NetPlayer* player, double seconds) {
    // Requests are found by counting exact matches in the host's call log after each frame; every
    // match beyond those already seen gets the player's current time. Requests logged before the
    // first frame are counted too and carry the time just after it, so a time can be about one
    // frame late.
    std::vector<double> times;
    const std::string entry = "Trace MsgSendClientRequestNick " + std::to_string(player->GetNetID());
    size_t seen = 0;
    // Frames step at 60 a second, so 9.0 seconds make 540 frames.
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      const auto& calls = engine::Network().Host().GetCalls();
      const size_t now = static_cast<size_t>(std::count(calls.begin(), calls.end(), entry));
      for (; seen < now; ++seen) times.push_back(player->GetTime());
    }
    return times;
  }

  GameModeKelvoSimpleRaceMultiplayer* server = nullptr;
  Client* a = nullptr;
  Client* b = nullptr;
};

TEST_P(NetPlayerGameTest, AServerAndTwoClientsAcquireSlotsAndAgreeOnDistinctNicks) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  const std::vector<INetPlayer*>& slots = session::GetSlotList();
  // Slots 0 and 2 are read below, so the list needs at least three entries.
  ASSERT_GE(slots.size(), 3u);
  EXPECT_EQ(dynamic_cast<IGSObject*>(slots[0])->GetNetID() > 0, true);
  EXPECT_EQ(Net(slots[0])->GetSlotIndex(), 0);
  EXPECT_EQ(Net(slots[2])->GetSlotIndex(), 2);
  const std::vector<std::wstring> nicks = NicksOn(nullptr);
  // The booted server hosts without a player of its own.
  ASSERT_EQ(nicks.size(), 2u);
  // The set drops duplicates, so its size falls below 2 if both players ended up with the same
  // nick.
  EXPECT_EQ(std::set<std::wstring>(nicks.begin(), nicks.end()).size(), 2u) << "two players share a nick";
  EXPECT_EQ(nicks, (std::vector<std::wstring>{L"Rider", L"Rider2"}));
  EXPECT_EQ(NicksOn(a), nicks);
  EXPECT_EQ(NicksOn(b), nicks);
  // Each machine holds its own player, acquired under the server's number.
  for (Client* client : {a, b}) {
    NetPlayer* local = LocalNet(*client);
    ASSERT_NE(local, nullptr);
    NetPlayer* onServer = PlayerOn(nullptr, OwnerOf(*client));
    ASSERT_NE(onServer, nullptr);
    // Net id and acquisition must match across machines: the id names the object in messages, and
    // the acquisition tells one use of a slot from the next. Zero would mean a slot nobody holds.
    EXPECT_EQ(local->GetNetID(), onServer->GetNetID());
    EXPECT_EQ(local->GetAcquisition(), onServer->GetAcquisition());
    EXPECT_NE(local->GetAcquisition(), 0);
    EXPECT_EQ(local->GetNick(), onServer->GetNick());
    EXPECT_EQ(local->m_LocalClientID, OwnerOf(*client));
  }
}

TEST_P(NetPlayerGameTest, AServerRenameReachesTheOwnerAndAForgedRenameIsRefused) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  const int ownerB = OwnerOf(*b);
  NetPlayer* bOnServer = PlayerOn(nullptr, ownerB);
  ASSERT_NE(bOnServer, nullptr);
  // The rename starts on the server's copy, and both the owner and the other client have to pick
  // it up.
  bOnServer->SetNick(L"Renamed", true);
  RunUntil([&] { return LocalNet(*b)->GetNick() == L"Renamed"; }, 300);
  EXPECT_EQ(LocalNet(*b)->GetNick(), L"Renamed");
  EXPECT_EQ(PlayerOn(a, ownerB)->GetNick(), L"Renamed");
  ASSERT_NE(g_pSettings, nullptr);
  EXPECT_EQ(g_pSettings->m_NetNick, L"Rider") << "the profile keeps the player's own nick";

  // A names B: the server takes a nick only from the machine holding the player.
  On(*a, [&] {
    // The message is addressed through A's copy of B's player, so it names the right object but
    // comes from the wrong machine.
    NetPlayer* bOnA = Net(session::FindNetPlayerByOwnerID(ownerB));
    ASSERT_TRUE(engine::Network().MessageNew(bOnA, NetPlayer::kMsgNickFromClient));
    engine::Network().GetMessageWriter().WriteWText(L"Forged");
    engine::Network().SendToServer();
  });
  // The condition never holds, so this simply lets 30 steps pass. A refusal leaves nothing to wait
  // for, and the message needs time to arrive before the nick is checked.
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(bOnServer->GetNick(), L"Renamed");
  // A names itself: taken, cleaned and made unique on the server.
  On(*a, [&] {
    NetPlayer* own = Net(session::GetLocalPlayer());
    ASSERT_TRUE(engine::Network().MessageNew(own, NetPlayer::kMsgNickFromClient));
    engine::Network().GetMessageWriter().WriteWText(L"Renamed");
    engine::Network().SendToServer();
  });
  // B already holds "Renamed", so the same wish from A comes back with a number added.
  RunUntil([&] { return LocalNet(*a)->GetNick() == L"Renamed2"; }, 300);
  EXPECT_EQ(PlayerOn(nullptr, OwnerOf(*a))->GetNick(), L"Renamed2");
  EXPECT_EQ(LocalNet(*a)->GetNick(), L"Renamed2");
}

TEST_P(NetPlayerGameTest, ANickRequestIsAnsweredToTheAskingMachineOnly) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  const int ownerB = OwnerOf(*b);
  const std::wstring nickB = PlayerOn(nullptr, ownerB)->GetNick();
  // A forgot B's nick and asks for it; B, which knows it, gets no answer.
  NetPlayer* bOnA = PlayerOn(a, ownerB);
  // Only A's copy loses the nick; the server and B keep theirs, so HasNick turning true again on A
  // proves that an answer came.
  bOnA->m_bNickValid = false;
  bOnA->m_Nick.clear();
  // The log already holds the traffic of joining, so only entries after this position count as
  // answers.
  const size_t before = serverLog.size();
  On(*a, [&] { bOnA->RequestNickFromServer(); });
  RunUntil([&] { return bOnA->HasNick(); }, 300);
  EXPECT_EQ(bOnA->GetNick(), nickB);
  // The prefix matches whatever the receiver, so an answer sent to B as well would raise the count
  // to 2.
  const int answers = static_cast<int>(
      std::count_if(serverLog.begin() + static_cast<long>(before), serverLog.end(),
                    [](const std::string& entry) { return entry.rfind("52 to ", 0) == 0; }));
  EXPECT_EQ(answers, 1) << "the answer went to more than the asking machine";
}

TEST_P(NetPlayerGameTest, AClientFollowsAChangedAcquisitionByReleasingAndAcquiringAgain) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  const int ownerA = OwnerOf(*a);
  NetPlayer* onServer = PlayerOn(nullptr, ownerA);
  const int first = onServer->GetAcquisition();
  // The server gives the slot back and to the same client again at once.
  onServer->Release();
  ASSERT_TRUE(engine::Network().SetOwner(onServer, ownerA));
  onServer->Acquired();
  EXPECT_EQ(onServer->GetAcquisition(), first + 1);
  NetPlayer* local = LocalNet(*a);
  // Both conditions are needed: the new number alone would not show that the nick came back with
  // it.
  RunUntil([&] { return local->GetAcquisition() == first + 1 && local->HasNick(); }, 600);
  EXPECT_EQ(local->GetAcquisition(), first + 1);
  EXPECT_TRUE(local->HasNick()) << "the nick was not rebuilt after the new acquisition";
  // The client must reuse its player object, and the list must still hold two players rather than
  // an extra entry for the second acquisition.
  EXPECT_EQ(LocalNet(*a), local);
  EXPECT_EQ(On(*a, [] { return session::GetPlayerList().size(); }), 2u);
}

TEST_P(NetPlayerGameTest, AMissingNickIsAskedForAfterFourSecondsThenEveryTwo) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  // B's machine falls silent; the server gives a free slot to B.
  dynamic_cast<RecordingTransport*>(b->link.get())->muted = true;
  NetPlayer* slot = nullptr;
  for (INetPlayer* player : session::GetSlotList()) {
    // An acquisition of 0 marks a free slot; the search stops at the first one.
    if (player && player->GetAcquisition() == 0) slot = Net(player);
    if (slot) break;
  }
  ASSERT_NE(slot, nullptr);
  // The owner is set before Acquired, so the nick request has a machine to go to.
  ASSERT_TRUE(engine::Network().SetOwner(slot, OwnerOf(*b)));
  slot->Acquired();
  const double start = slot->GetTime();
  // Requests are due at about 0, 4, 6 and 8 seconds, so 9 seconds cover four of them.
  const std::vector<double> times = NickRequestTimes(slot, 9.0);
  ASSERT_GE(times.size(), 4u);
  EXPECT_NEAR(times[0] - start, 0.0, 0.05);
  EXPECT_NEAR(times[1] - times[0], 4.0, 0.05);
  EXPECT_NEAR(times[2] - times[1], 2.0, 0.05);
  EXPECT_NEAR(times[3] - times[2], 2.0, 0.05);
  EXPECT_FALSE(slot->HasNick());
  EXPECT_FALSE(slot->GetNick().empty()) << "an unnamed player shows the unnamed text";
}

TEST_P(NetPlayerGameTest, TheLatencyMeanSkipsMissingSamplesAndReachesTheServer) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  NetPlayer* local = LocalNet(*a);
  On(*a, [] {
    CNetHost& host = engine::Network().Host();
    // The samples give these means in turn: -1 leaves nothing to average, so 0; then 100; the next
    // -1 is skipped and the mean stays 100; then (100 + 200) / 2 = 150.
    for (int sample : {-1, 100, -1, 200}) host.PushPingSample(net::kServerOwnerID, sample);
  });
  std::vector<int> seen;
  for (int i = 0; i < 60 * 8; ++i) {
    Frames(1);
    // Only changes are recorded, so the mean that stays at 100 over the skipped sample appears
    // once. Comparing the last three entries leaves out values seen before the samples were used.
    if (seen.empty() || seen.back() != local->GetLatencyToServer()) seen.push_back(local->GetLatencyToServer());
  }
  // The first sample is missing: a mean of nothing is 0.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(std::vector<int>(seen.end() - 3, seen.end()), (std::vector<int>{0, 100, 150}));
  NetPlayer* onServer = PlayerOn(nullptr, OwnerOf(*a));
  EXPECT_EQ(onServer->GetLatencyToServer(), 150);
}

TEST_P(NetPlayerGameTest, VoiceTalkersAreRegisteredOnlyForOtherPlayersWithAUserIdWhileTalkingWithEveryone) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  const int ownerB = OwnerOf(*b);
  // A's host learns which client each user id belongs to: 77 is B and 55 is A itself. B has not
  // announced an id yet, so the first check must find no registration even though the mapping
  // exists.
  On(*a, [&] { engine::Network().Host().SetUserClient(77, ownerB); });
  On(*a, [&] { engine::Network().Host().SetUserClient(55, OwnerOf(*a)); });
  On(*a, [] { engine::Network().Host().SetLocalUserId(55); });
  const auto talkerOnA = [&](uint64_t id) { return On(*a, [&] { return engine::Network().Host().IsRemoteTalker(id); }); };
  NetPlayer* bOnA = PlayerOn(a, ownerB);
  g_BrimelGameState.debug.VoiceChatTalkWithEveryone = true;
  // Three seconds with the switch on give a wrong registration time to show up.
  Frames(180);
  EXPECT_FALSE(bOnA->m_bVoiceRegistered) << "registered without a user id";
  EXPECT_FALSE(talkerOnA(55)) << "the local player is never its own talker";
  // B signs in as user 77; A reaches that user at B's client id.
  On(*b, [] { engine::Network().Host().SetLocalUserId(77); });
  RunUntil([&] { return talkerOnA(77); }, 300);
  EXPECT_EQ(bOnA->m_nMPLUID, 77u);
  EXPECT_TRUE(talkerOnA(77));
  EXPECT_TRUE(bOnA->m_bVoiceRegistered);
  EXPECT_FALSE(talkerOnA(55));
  g_BrimelGameState.debug.VoiceChatTalkWithEveryone = false;
  // Turning the switch off has to undo the registration, not merely prevent new ones.
  RunUntil([&] { return !talkerOnA(77); }, 300);
  EXPECT_FALSE(talkerOnA(77)) << "still registered with talking with everyone off";
  EXPECT_FALSE(bOnA->m_bVoiceRegistered);
}

TEST_P(NetPlayerGameTest, TheAcquisitionCounterSkipsZeroAndARespawnTryNeedsSevenHundredMilliseconds) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  NetPlayer* slot = nullptr;
  for (INetPlayer* player : session::GetSlotList()) {
    if (player && player->GetAcquisition() == 0) slot = Net(player);
    if (slot) break;
  }
  ASSERT_NE(slot, nullptr);
  const struct {
    int counter;
    int acquired;
    int next;
  } cases[] = {{1, 1, 2}, {2, 2, 3}, {-1, -1, 1}};
  // Acquired takes the counter's value as the acquisition, and after the release the counter
  // stands at the next one. From -1 the next would be 0, but that means a free slot, so it goes to
  // 1.
  for (const auto& c : cases) {
    slot->m_AcquireCounter = c.counter;
    slot->Acquired();
    EXPECT_EQ(slot->GetAcquisition(), c.acquired);
    slot->Release();
    EXPECT_EQ(slot->GetAcquisition(), 0);
    EXPECT_EQ(slot->GetUseCounter(), c.next);
  }

  NetPlayer* host = PlayerOn(nullptr, OwnerOf(*a));
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->CanRespawn());
  // The first try is taken and starts the wait; the time read just below is what the second is
  // measured from.
  ASSERT_TRUE(host->TryRespawn());
  EXPECT_EQ(host->GetState(), 5);
  EXPECT_TRUE(host->m_bRespawnRequested);
  const double first = host->GetTime();
  // Tried every frame: refused until 700 ms have passed, then taken at once.
  double again = -1.0;
  // The loop gives up after 120 frames, or two seconds; -1 means no try has been taken yet.
  // Refused tries must not restart the wait, or trying every frame would never succeed.
  for (int i = 0; i < 120 && again < 0.0; ++i) {
    Frames(1);
    if (host->TryRespawn()) again = host->GetTime();
  }
  ASSERT_GT(again, 0.0);
  // At 60 frames a second 700 ms are 42 frames. The lower bound leaves a millisecond for rounding,
  // and the upper one allows about three frames more.
  EXPECT_GE(again - first, 0.699);
  EXPECT_LT(again - first, 0.75);
}

TEST_P(NetPlayerGameTest, TheServersArbitrationValueReachesTheOwningMachineWhichRegistersItsPlayer) {
  BootWithTwoClients();
  ASSERT_FALSE(HasFailure());
  // Set outside On, so the value belongs to the server's host; A can only log it if it was sent
  // across.
  engine::Network().Host().SetArbitrationValue(0x1122334455667788ull);
  NetPlayer* aOnServer = PlayerOn(nullptr, OwnerOf(*a));
  aOnServer->RequestArbitration();
  Frames(3);
  // The platform answers the registration a frame later: the player is in.
  RunUntil([&] { return LocalNet(*a)->m_bRegisteredInArbitration; }, 300);
  EXPECT_TRUE(LocalNet(*a)->m_bRegisteredInArbitration);
  EXPECT_FALSE(LocalNet(*a)->m_bArbitrationRequested);
  // The log holds the value in decimal, followed by the player's net id, which is the same number
  // on the server and on A.
  const std::string registered =
      "RegisterArbitration " + std::to_string(0x1122334455667788ull) + " " + std::to_string(aOnServer->GetNetID());
  const auto callsOf = [&](Client& client) { return On(client, [] { return engine::Network().Host().GetCalls(); }); };
  const std::vector<std::string> onA = callsOf(*a);
  EXPECT_EQ(std::count(onA.begin(), onA.end(), registered), 1);
  const std::vector<std::string> onB = callsOf(*b);
  EXPECT_EQ(std::count(onB.begin(), onB.end(), registered), 0) << "another machine registered A's player";
  // The server keeps asking for a remote player until the engine says it is in.
  EXPECT_FALSE(aOnServer->m_bArbitrationRequested);

  // A refusal leaves B's player out and its request standing.
  On(*b, [] { engine::Network().Host().SetArbitrationAnswer(false); });
  PlayerOn(nullptr, OwnerOf(*b))->RequestArbitration();
  RunUntil([&] { return LocalNet(*b)->m_bArbitrationRequested; }, 300);
  // The wait above ends as soon as the request stands, before the platform has answered. These
  // frames let the refusal arrive, so the checks see the state after it.
  Frames(3);
  EXPECT_TRUE(LocalNet(*b)->m_bArbitrationRequested);
  EXPECT_FALSE(LocalNet(*b)->m_bRegisteredInArbitration);
}

// Every TEST_P of the fixture runs with both values, and the name generator makes the transport
// readable in the test's name, ending in InProcess for false and Enet for true.
INSTANTIATE_TEST_SUITE_P(Transports, NetPlayerGameTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Enet" : "InProcess"; });

}  // namespace
}  // namespace kelvo_test
