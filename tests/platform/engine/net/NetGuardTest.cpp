#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/net/net_attempts.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

namespace engine_test {
namespace {

// The engine's own server on the frame loop's clock, and clients over
// in-process queues that the test pumps after each frame.
class NetGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    serverLink = network.Listen("server");
    ASSERT_TRUE(server().StartServer(serverLink.get()));
    server().AttachToFrameLoop(engine::FrameLoop());
  }
  void TearDown() override {
    clients.clear();
    engine::ResetEngine();
    serverLink.reset();
  }
  void Restart() {
    TearDown();
    SetUp();
  }
  CNetSession& server() { return engine::Network(); }

  struct Client {
    std::unique_ptr<CInProcessTransport> link;
    CNetSession session;
  };
  Client& AddClient(const std::string& password = std::string(), const std::string& address = std::string()) {
    clients.push_back(std::make_unique<Client>());
    Client& client = *clients.back();
    client.link = network.Connect("server", address);
    EXPECT_TRUE(client.session.StartClient(client.link.get()));
    client.session.SetJoinCredentials(net::kJoinVersion, password);
    return client;
  }
  // A connection that never says a word.
  std::unique_ptr<CInProcessTransport> AddSilent() { return network.Connect("server"); }

  void Frame() {
    engine::FrameLoop().RunFrame(nullptr);
    for (auto& client : clients) client->session.Pump();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  int FramesFor(double seconds) const { return static_cast<int>(seconds / engine::FrameLoop().GetStep()) + 1; }

  // A time probe as a client writes it: its kind and a send time.
  static std::vector<uint8_t> Probe() {
    std::vector<uint8_t> frame(9, 0);
    frame[0] = 12;
    const double at = 1.0;
    std::memcpy(frame.data() + 1, &at, sizeof at);
    return frame;
  }

  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
  std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(NetGuardTest, AConnectionOverItsBudgetIsDroppedThenDisconnectedWhileAnHonestOneIsNot) {
  const struct {
    const char* what;
    int probesPerFrame;
    int frames;
    bool throttled;
    bool kept;
  } cases[] = {
      {"a racer's pace", 3, 360, false, true},
      {"one burst within the allowance", 700, 1, false, true},
      {"a flood stopped within the grace", 40, 60, true, true},
      {"a flood that goes on", 40, 360, true, false},
      {"a torrent", 3000, 1, true, false},
  };
  for (const auto& c : cases) {
    Restart();
    fs::crashlog::Capture log;
    Client& honest = AddClient();
    Client& tested = AddClient();
    Frames(2);
    ASSERT_EQ(server().GetPeerOwnerIDs().size(), 2u) << c.what;
    const std::vector<uint8_t> probe = Probe();
    for (int frame = 0; frame < c.frames; ++frame) {
      for (int i = 0; i < c.probesPerFrame; ++i) tested.link->Send(1, probe.data(), probe.size());
      honest.link->Send(1, probe.data(), probe.size());
      Frame();
    }
    Frames(FramesFor(2.0));
    EXPECT_EQ(server().GetThrottledCount() > 0, c.throttled) << c.what;
    EXPECT_EQ(tested.session.IsConnectedToServer(), c.kept) << c.what;
    EXPECT_EQ(log.text().find("stayed over its budget") != std::string::npos, !c.kept) << c.what << log.text();
    EXPECT_TRUE(honest.session.IsConnectedToServer()) << c.what;
    EXPECT_EQ(server().GetPeerOwnerIDs().front(), honest.session.GetLocalOwnerID()) << c.what;
  }
}

// A flooder that reconnects at once would get a fresh budget every time:
// its address waits instead, longer after every cut, while other addresses
// join as ever.
TEST_F(NetGuardTest, AnAddressCutForFloodingIsHeldOffLongerEveryTimeWhileOthersJoin) {
  fs::crashlog::Capture log;
  const std::vector<uint8_t> probe = Probe();
  const auto floodUntilCut = [&](Client& flooder) {
    for (int frame = 0; frame < 360 && flooder.session.IsConnectedToServer(); ++frame) {
      for (int i = 0; i < 40; ++i) flooder.link->Send(1, probe.data(), probe.size());
      Frame();
    }
    Frames(2);
    return !flooder.session.IsConnectedToServer();
  };
  Client& honest = AddClient("", "10.0.0.1");
  Client& first = AddClient("", "10.0.0.9");
  Frames(2);
  ASSERT_TRUE(first.session.IsConnectedToServer());
  ASSERT_TRUE(floodUntilCut(first));
  EXPECT_NE(log.text().find("10.0.0.9 is held off for 15 s"), std::string::npos) << log.text();

  Client& again = AddClient("", "10.0.0.9");
  Client& other = AddClient("", "10.0.0.2");
  Frames(3);
  EXPECT_FALSE(again.session.IsConnectedToServer());
  EXPECT_EQ(again.session.GetRefusalState(), net::kRefusedHeldOff);
  EXPECT_TRUE(other.session.IsConnectedToServer());
  EXPECT_TRUE(honest.session.IsConnectedToServer());

  // Once the hold is over the address joins; a second cut holds it twice as long.
  Frames(FramesFor(net::kFloodHoldOff));
  Client& later = AddClient("", "10.0.0.9");
  Frames(3);
  ASSERT_TRUE(later.session.IsConnectedToServer());
  ASSERT_TRUE(floodUntilCut(later));
  EXPECT_NE(log.text().find("10.0.0.9 is held off for 30 s"), std::string::npos) << log.text();
  Frames(FramesFor(net::kFloodHoldOff));
  Client& early = AddClient("", "10.0.0.9");
  Frames(3);
  EXPECT_EQ(early.session.GetRefusalState(), net::kRefusedHeldOff) << "still within the longer hold";
  EXPECT_TRUE(honest.session.IsConnectedToServer());
}

TEST_F(NetGuardTest, AJoinNotAnsweredInTimeIsDroppedAndSilentCrowdsNeverStarveAPlayer) {
  server().EnableJoinChallenge("");
  std::vector<std::unique_ptr<CInProcessTransport>> silent;
  // More than may wait at once: the oldest make room for the newest.
  for (size_t i = 0; i < net::kMaxPendingJoins + 44; ++i) silent.push_back(AddSilent());
  Client& player = AddClient();
  Frames(3);
  EXPECT_EQ(player.session.GetLocalOwnerID(), 1) << "the player joins among the silent crowd";

  // Past the deadline every silent connection has been closed and told why.
  Frames(FramesFor(net::kJoinDeadline + 0.5));
  int closed = 0;
  int timedOut = 0;
  for (auto& link : silent) {
    std::vector<SNetEvent> events;
    link->Poll(events);
    for (const SNetEvent& event : events) {
      if (event.kind == SNetEvent::EKind::Disconnected) ++closed;
      if (event.kind == SNetEvent::EKind::Received && event.bytes.size() > 1 && event.bytes[0] == 10 &&
          event.bytes[1] == net::kRefusedTimedOut) {
        ++timedOut;
      }
    }
  }
  EXPECT_EQ(closed, static_cast<int>(silent.size()));
  // The player took one of the places; the rest waited their time out. All
  // come from one address here, so its share is the bound.
  EXPECT_EQ(timedOut, static_cast<int>(std::min(net::kMaxPendingJoins, net::kMaxPendingPerAddress)) - 1);
  EXPECT_EQ(server().GetPeerOwnerIDs(), (std::vector<int>{1}));
  EXPECT_TRUE(player.session.IsConnectedToServer());
}

// A joined peer must play the session's level: one that never sends a word
// of its objects, and one that played and then fell silent, are closed with
// a line each, while a player that keeps probing the clock stays.
TEST_F(NetGuardTest, JoinedPeersThatNeverLoadOrFallSilentAreClosedWithALineAndAPlayerStays) {
  server().EnableJoinChallenge(std::string());
  server().SetSessionLevel("levels/Quarry.lvl", 7);
  Client& never = AddClient();
  Client& quiet = AddClient();
  Client& player = AddClient();
  Frames(3);
  ASSERT_EQ(server().GetPeerOwnerIDs(), (std::vector<int>{1, 2, 3}));
  // An object message (for no object: the server only notes that it came).
  const uint8_t aboutObjects[] = {1, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0};
  quiet.link->Send(1, aboutObjects, sizeof aboutObjects);
  player.link->Send(1, aboutObjects, sizeof aboutObjects);
  fs::crashlog::Capture log;
  const std::vector<uint8_t> probe = Probe();
  const auto stepSeconds = [&](double seconds) {
    for (int second = 0; second < static_cast<int>(seconds); ++second) {
      player.link->Send(1, probe.data(), probe.size());
      Frames(FramesFor(1.0));
    }
  };
  stepSeconds(net::kLoadDeadline - 1.0);
  EXPECT_EQ(server().GetPeerOwnerIDs(), (std::vector<int>{1, 2, 3})) << "nobody is closed before the bounds";
  stepSeconds(3.0);
  EXPECT_EQ(server().GetPeerOwnerIDs(), (std::vector<int>{2, 3})) << log.text();
  EXPECT_NE(log.text().find("client 1 did not load the level in 20 s: disconnected"), std::string::npos)
      << log.text();
  EXPECT_FALSE(never.session.IsConnectedToServer());
  stepSeconds(net::kSilentPeerSeconds - net::kLoadDeadline - 3.0);
  EXPECT_EQ(server().GetPeerOwnerIDs(), (std::vector<int>{2, 3})) << "it played, and is silent only since";
  stepSeconds(3.0);
  EXPECT_EQ(server().GetPeerOwnerIDs(), (std::vector<int>{3})) << log.text();
  EXPECT_NE(log.text().find("client 2 said nothing in 60 s: disconnected"), std::string::npos) << log.text();
  EXPECT_FALSE(quiet.session.IsConnectedToServer());
  EXPECT_TRUE(player.session.IsConnectedToServer());

  // A new level gives every peer its deadline again: the player, who has not
  // played it yet, is not closed as silent meanwhile.
  server().SetSessionLevel("levels/Oval.lvl", 8);
  stepSeconds(net::kLoadDeadline - 2.0);
  EXPECT_EQ(server().GetPeerOwnerIDs(), (std::vector<int>{3}));
  stepSeconds(3.0);
  EXPECT_TRUE(server().GetPeerOwnerIDs().empty()) << "it never played the new level";
}

TEST_F(NetGuardTest, AServerWithoutRoomRefusesAProvedClientAsFull) {
  server().EnableJoinChallenge("");
  server().SetJoinGate([this] { return server().GetPeerOwnerIDs().size() < 1; });
  Client& first = AddClient();
  Frames(3);
  Client& second = AddClient();
  Frames(3);
  EXPECT_EQ(first.session.GetLocalOwnerID(), 1);
  EXPECT_EQ(second.session.GetLocalOwnerID(), net::kNoOwner);
  EXPECT_EQ(second.session.GetRefusalState(), net::kRefusedFull);
  EXPECT_EQ(second.session.GetRefusalReason(), "ServerFull");
  EXPECT_EQ(second.session.GetServerAnswerState(), 2);
  EXPECT_FALSE(second.session.IsConnectedToServer());
  EXPECT_EQ(server().GetPeerOwnerIDs(), (std::vector<int>{1}));
}

// All the connections here come from one address.
TEST_F(NetGuardTest, WrongJoinPasswordsWaitLongerEachTimeButTheRightOneOnAnotherConnectionComesIn) {
  server().EnableJoinChallenge("OpenSesame");
  const auto answer = [](Client& client) {
    return client.session.GetLocalOwnerID() != net::kNoOwner ? 1 : client.session.GetRefusalState();
  };
  for (int i = 0; i < 2; ++i) {
    Client& guess = AddClient("guess" + std::to_string(i));
    Frames(3);
    EXPECT_EQ(answer(guess), net::kRefusedPassword) << i;
  }
  // From the third wrong try on, the guesser waits for its verdict.
  Client& third = AddClient("guess2");
  Frames(3);
  EXPECT_EQ(answer(third), 0) << "no verdict yet";
  // Meanwhile the right password on another connection comes in at once.
  Client& player = AddClient("OpenSesame");
  Frames(3);
  EXPECT_EQ(answer(player), 1);
  EXPECT_EQ(answer(third), 0);
  Frames(FramesFor(1.0));
  EXPECT_EQ(answer(third), net::kRefusedPassword);
  // The next wrong verdict waits twice as long, and a right answer of the
  // address did not wipe the guesser's count.
  Client& fourth = AddClient("guess3");
  Frames(FramesFor(1.5));
  EXPECT_EQ(answer(fourth), 0);
  Frames(FramesFor(1.0));
  EXPECT_EQ(answer(fourth), net::kRefusedPassword);
  // A held connection has used its one try: another join on it is not heard.
  Client& fifth = AddClient("guess4");
  Frames(3);
  const uint8_t join[] = {9, 0x11, 0x27, 0, 0, 0};
  fifth.link->Send(1, join, sizeof join);
  Frames(FramesFor(5.0));
  EXPECT_EQ(answer(fifth), net::kRefusedPassword);
  Client& late = AddClient("OpenSesame");
  Frames(3);
  EXPECT_EQ(answer(late), 1) << "the right password is taken whenever it comes";
  EXPECT_EQ(server().GetPeerOwnerIDs().size(), 2u);
}

TEST(NetAttemptLimiterTest, FreeTriesThenDoublingHoldsUpToTheLongestPerKey) {
  net::CAttemptLimiter limiter(3, 2.0, 10.0);
  const struct {
    double at;
    const char* key;
    bool fail;
    double holdAfter;
  } steps[] = {
      {0.0, "a", true, 0.0},  {0.1, "a", true, 0.0},  {0.2, "a", true, 2.0},  {0.2, "b", true, 0.0},
      {2.5, "a", true, 4.0},  {7.0, "a", true, 8.0},  {16.0, "a", true, 10.0}, {27.0, "a", true, 10.0},
      {27.0, "b", false, 0.0},
  };
  for (const auto& step : steps) {
    if (step.fail) limiter.Failed(step.key, step.at);
    if (!step.fail) limiter.Succeeded(step.key);
    EXPECT_DOUBLE_EQ(limiter.HoldOff(step.key, step.at), step.holdAfter) << step.key << " at " << step.at;
  }
  EXPECT_DOUBLE_EQ(limiter.HoldOff("a", 30.0), 7.0);
}

}  // namespace
}  // namespace engine_test
