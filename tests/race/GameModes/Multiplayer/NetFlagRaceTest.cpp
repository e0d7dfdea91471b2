// The flag race on the quarry track: taking the flag, the three seconds
// between changes, the carrier's limits, a respawn sending the flag home,
// places by flag time and the win at the hold time, on the server and on a
// client.

#include <gtest/gtest.h>

#include "NetRaceFixture.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFlag.h"
#include "race/GameModes/Multiplayer/TarskFlag.h"

namespace kelvo_test {
namespace {

// Who holds the flag, and for how long, decides this race. Boot creates the server's mode, two
// clients and their racers, and has to run before the other helpers. Tests place racers with
// MoveTo, start the race, then compare the server's carrier, flag position and flag times with the
// clients' after a few frames. Flag times live in the players' network records, so some tests
// write them there directly instead of waiting out the hold time.
class NetFlagRaceTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    NetRaceFixture::SetUp();
    netSource.netMode = 5;
    netSource.race.flagHoldTime = 60;
    // Has to be set before Boot creates the racers, since Racer casts to this class and would give
    // null for another.
    racerClass = &TestFlagRacer::s_RTTI;
  }
  GameModeKelvoFlag* Boot() {
    server = dynamic_cast<GameModeKelvoFlag*>(BootQuarry());
    if (!server) return nullptr;
    a = &Join();
    b = &Join();
    // The client's level places the flag as the server's did.
    On(*a, [&] {
      // Only A's level gets a flag object. B has none placed here, yet the last test reads the win
      // and the flag times from it.
      dynamic_cast<TarskFlag*>(a->level->CreateObject(&TarskFlag::s_RTTI, true, "Flag"))->SetWorldPosition(vec3(0, 0, 600));
    });
    GiveRacersEverywhere(server, 0.0f);
    return server;
  }
  TestFlagRacer* Racer(int owner) { return dynamic_cast<TestFlagRacer*>(ServerRecordOf(owner)->vehicle); }
  // Moves the racer on the server and on each client that has a copy of it, so the machines agree
  // on where it stands.
  void MoveTo(int owner, const vec3& at) {
    Racer(owner)->SetWorldPosition(at);
    for (auto& client : clients) {
      if (TestRacer* racer = RacerOf(*client, owner)) racer->SetWorldPosition(at);
    }
  }
  GameModeKelvoFlag* server = nullptr;
  Client* a = nullptr;
  Client* b = nullptr;
};

TEST_F(NetFlagRaceTest, TheFirstRacerInReachTakesTheFlagAndAnotherOnlyThreeSecondsLater) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(server->GetFlag(), nullptr);
  EXPECT_EQ(server->GetHoldTimeToWin(), 60);
  const vec3 home = server->GetFlag()->GetWorldPosition();
  // Both racers wait far from the flag, so that the race starts without a carrier.
  MoveTo(1, vec3(0, 0, 2000));
  MoveTo(2, vec3(0, 0, 2000));
  StartRaceEverywhere(server);
  ASSERT_TRUE(server->IsRacing());
  EXPECT_EQ(server->GetCarrier(), nullptr);
  // Both reach the flag in the same frame: the earlier in the list takes it.
  IRaceModeRacer* first = server->GetRacer(0);
  const int firstOwner = first == Racer(1) ? 1 : 2;
  // The owners are 1 and 2, so 3 - 1 = 2 and 3 - 2 = 1 give the other one.
  const int secondOwner = 3 - firstOwner;
  // Equal distances on opposite sides leave the list order as the only thing to decide between
  // them.
  MoveTo(1, home + vec3(100, 0, 0));
  MoveTo(2, home + vec3(-100, 0, 0));
  Frames(1);
  ASSERT_EQ(server->GetCarrier(), first);
  const float taken = server->GetLastFlagChange();
  EXPECT_FALSE(Racer(firstOwner)->nitroAllowed);
  EXPECT_FLOAT_EQ(Racer(firstOwner)->throttleReduction, 0.1f);
  Frames(2);
  GameModeKelvoFlag* clientMode = dynamic_cast<GameModeKelvoFlag*>(ModeOf(*a));
  ASSERT_NE(clientMode, nullptr);
  EXPECT_EQ(clientMode->GetCarrier(), RacerOf(*a, firstOwner)) << "the client follows the server";

  // The other racer rides beside the carrier: no change before 3 s.
  MoveTo(secondOwner, Racer(firstOwner)->GetWorldPosition());
  // Takes off the time already passed since the flag was taken. With 0.03 s gone it runs 2.86 s
  // and stops at 2.89 s, just short of the 3 s limit.
  Seconds(2.9 - (server->GetTime() - taken) - 0.01);
  EXPECT_EQ(server->GetCarrier(), Racer(firstOwner));
  RunUntil([&] { return server->GetCarrier() == Racer(secondOwner); }, 20);
  EXPECT_EQ(server->GetCarrier(), Racer(secondOwner));
  EXPECT_NEAR(server->GetLastFlagChange() - taken, 3.0f, 0.02f);
  EXPECT_TRUE(Racer(firstOwner)->nitroAllowed) << "the old carrier is free again";
  EXPECT_FLOAT_EQ(Racer(firstOwner)->throttleReduction, 0.0f);
  EXPECT_GT(ServerRecordOf(firstOwner)->m_FlagTime, 2.8f);
}

TEST_F(NetFlagRaceTest, ARespawnedCarrierSendsTheFlagHomeOnEveryMachine) {
  ASSERT_NE(Boot(), nullptr);
  const vec3 home = server->GetFlag()->GetWorldPosition();
  // Owner 2 is parked out of reach, so only owner 1 can take the flag.
  MoveTo(2, vec3(0, 0, 5000));
  MoveTo(1, home);
  StartRaceEverywhere(server);
  RunUntil([&] { return server->GetCarrier() != nullptr; }, 10);
  ASSERT_EQ(server->GetCarrier(), Racer(1));
  // Carrying the flag off to z 0 makes its return visible, because the check at the end compares z
  // with the home position.
  MoveTo(1, vec3(3000, 0, 0));
  Frames(1);
  EXPECT_EQ(server->GetFlag()->GetCarrier(), Racer(1)->GetRacerBody());
  // The racer's respawn reports itself to the mode.
  server->OnRacerRespawn(Racer(1), false);
  Frames(2);
  EXPECT_EQ(server->GetCarrier(), nullptr);
  const vec3 back = server->GetFlag()->GetWorldPosition();
  EXPECT_NEAR(back.z, home.z, 0.01f);
  EXPECT_EQ(dynamic_cast<GameModeKelvoFlag*>(ModeOf(*a))->GetCarrier(), nullptr);
}

TEST_F(NetFlagRaceTest, PlacesFollowFlagTimeWithTiesSharingAPlace) {
  ASSERT_NE(Boot(), nullptr);
  Join();
  GiveRacersEverywhere(server, 0.0f);
  // Owners 1 and 3 tie at 30 s and share place 0. Owner 2 has two racers ahead of it and gets
  // place 2, so place 1 stays empty.
  const float times[] = {30.0f, 10.0f, 30.0f};
  for (int owner = 1; owner <= 3; ++owner) ServerRecordOf(owner)->m_FlagTime = times[owner - 1];
  server->UpdatePlaces(false);
  EXPECT_EQ(Racer(1)->GetPlace(), 0);
  EXPECT_EQ(Racer(3)->GetPlace(), 0);
  EXPECT_EQ(Racer(2)->GetPlace(), 2);
}

TEST_F(NetFlagRaceTest, ACarrierReachingTheHoldTimeWinsAndTheRaceEndsEverywhere) {
  ASSERT_NE(Boot(), nullptr);
  MoveTo(2, vec3(0, 0, 5000));
  MoveTo(1, server->GetFlag()->GetWorldPosition());
  StartRaceEverywhere(server);
  RunUntil([&] { return server->GetCarrier() != nullptr; }, 10);
  ASSERT_EQ(server->GetCarrier(), Racer(1));
  // Laps finish nobody in this mode.
  server->OnRacerFinished(Racer(2), -1.0f);
  EXPECT_FALSE(Racer(2)->HasFinished());
  // Just below the hold time of 60, so that one more frame of carrying crosses it.
  ServerRecordOf(1)->m_FlagTime = 59.99f;
  Frames(1);
  EXPECT_TRUE(server->IsFlagWon());
  // The frame's overshoot is cut off: the stored time is the hold time itself.
  EXPECT_FLOAT_EQ(ServerRecordOf(1)->m_FlagTime, 60.0f);
  EXPECT_TRUE(server->IsRaceFinished());
  // The winner and the racer who never held the flag get the same finish time, the moment the race
  // ended.
  EXPECT_FLOAT_EQ(Racer(1)->finishTime, server->GetRaceTime());
  EXPECT_FLOAT_EQ(Racer(2)->finishTime, server->GetRaceTime());
  Frames(2);
  auto* clientMode = dynamic_cast<GameModeKelvoFlag*>(ModeOf(*b));
  EXPECT_TRUE(clientMode->IsFlagWon());
  EXPECT_TRUE(clientMode->IsRaceFinished());
  // B's own player stayed 5000 units away and never carried the flag, so its time is still 0.
  EXPECT_FLOAT_EQ(LocalOf(*b)->m_FlagTime, 0.0f);
  // The lookup runs inside On so that it finds B's record of owner 1, not the server's.
  EXPECT_FLOAT_EQ(On(*b, [] { return Record(session::FindNetPlayerByOwnerID(1))->m_FlagTime; }), 60.0f)
      << "flag times reach the clients";
}

}  // namespace
}  // namespace kelvo_test
