// A hosted server's answer to searches on this machine counts its players as
// they join and leave the booted network race, not as they were when the
// server first announced itself.

#include <gtest/gtest.h>
#include <unistd.h>

#include "games/RoriRUR/Game/Network/Hosting.h"
#include "platform/engine/net/net_discovery.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"
#include "tests/race/Network/DedicatedRunningInfo.h"

namespace kelvo_test {
namespace {

class NetSearchAnswerGameTest : public NetRaceFixture {
 protected:
  void TearDown() override {
    engine::Discovery().Reset();
    NetRaceFixture::TearDown();
    SetRunningServerInfo(nullptr);
  }
  static int AnsweredPlayers() { return engine::Discovery().GetAnnouncedRecord()[net::discovery::kPlayersOffset]; }
};

TEST_F(NetSearchAnswerGameTest, TheSearchAnswerCountsThePlayersAsTheyComeAndGo) {
  DedicatedRunningInfo info{4, -1.0f, INetServerRunningInfo::kUnset, "Yard"};
  SetRunningServerInfo(&info);
  // A range of this test process alone.
  engine::Discovery().SetPortRange(33000 + static_cast<int>(::getpid() % 800) * 8, 4);
  net::discovery::Record record{};
  hosting::FillQueryRecord(record, info);
  ASSERT_TRUE(engine::Discovery().Announce(record));
  ASSERT_NE(BootQuarry(), nullptr);
  EXPECT_EQ(AnsweredPlayers(), 0);
  Client& a = Join();
  EXPECT_EQ(AnsweredPlayers(), 1);
  Join();
  EXPECT_EQ(AnsweredPlayers(), 2);
  EXPECT_EQ(net::discovery::GetText(engine::Discovery().GetAnnouncedRecord(), net::discovery::kNameOffset,
                                    net::discovery::kNameSize),
            "Yard");
  a.session.Stop();
  Frames(3);
  EXPECT_EQ(AnsweredPlayers(), 1) << "the one who left no longer counts";
}

}  // namespace
}  // namespace kelvo_test
