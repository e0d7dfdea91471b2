/*
 * Checks how a client estimates the server's clock from timed round trips and how it notices that
 * the server has gone quiet. The first test feeds samples straight into the time service; the
 * others run a server on the engine's frame loop and a client stepped by hand after each frame. A
 * probe leaves at the end of one step, is answered in the next server frame and is read by the
 * client's pump after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_message.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/net/net_time.h"
#include "platform/engine/services/tools.h"

namespace engine_test {
namespace {

TEST(NetTimeService, TrustsTheShortestRoundTripAndIgnoresImpossibleSamples) {
  CNetTimeService time;
  EXPECT_EQ(time.GetCompensationTime(), 0.0f);
  EXPECT_EQ(time.GetRoundTrip(), 0.0);
  // The arguments are local send time, server time and local receive time. The offset is the
  // server time less the midpoint of the other two: 12.5 - (10.0 + 10.4) / 2 = 2.3.
  time.AddSample(10.0, 12.5, 10.4);  // trip 0.4, offset 2.3
  time.AddSample(11.0, 13.1, 11.2);  // trip 0.2, offset 2.0
  time.AddSample(12.0, 15.0, 12.6);  // trip 0.6, offset 2.7
  EXPECT_NEAR(time.GetRoundTrip(), 0.2, 1e-9);
  // The offset comes from the sample with the shortest trip, 0.2, and is not an average of the
  // three.
  EXPECT_NEAR(time.GetCompensationTime(), 2.0f, 1e-5f);
  EXPECT_NEAR(time.GetLastTime(), 2.7f, 1e-5f) << "the latest sample, whatever its trip";
  const double nan = std::numeric_limits<double>::quiet_NaN();
  time.AddSample(13.0, nan, 13.1);
  time.AddSample(14.0, 14.0, 13.0);  // came back before it left
  EXPECT_EQ(time.GetSampleCount(), 3u);
  EXPECT_EQ(time.ServerTime(100.0), 100.0) << "the offset applies only while compensating";
  EXPECT_NEAR(time.EstimateServerTime(100.0), 102.0, 1e-9) << "a server's time stamp is read on its clock always";
  EXPECT_EQ(CNetTimeService().EstimateServerTime(100.0), 100.0) << "no sample yet: the local clock";
  time.StartCompensation();
  EXPECT_NEAR(time.ServerTime(100.0), 102.0, 1e-9);
  // Older samples give way: eight later slow trips push the quick one out.
  for (int i = 0; i < static_cast<int>(CNetTimeService::kSampleCount); ++i) time.AddSample(20.0 + i, 21.0 + i, 20.5 + i);
  EXPECT_NEAR(time.GetRoundTrip(), 0.5, 1e-9);
  EXPECT_NEAR(time.GetCompensationTime(), 0.75f, 1e-5f);
}

// A server on the frame loop and one client whose network stages run by
// hand after each server frame.
class NetTimeSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    serverLink = network.Listen("server");
    ASSERT_TRUE(server().StartServer(serverLink.get()));
    server().AttachToFrameLoop(engine::FrameLoop());
    clientLink = network.Connect("server");
    ASSERT_TRUE(client.StartClient(clientLink.get()));
    Step();
    ASSERT_EQ(client.GetLocalOwnerID(), 1);
  }
  void TearDown() override {
    // The client stops while the server's session still stands; the links are fixture members and
    // outlast both.
    client.Stop();
    engine::ResetEngine();
  }
  CNetSession& server() { return engine::Network(); }
  // The server's frame runs first, so what it sends is read by the client in the same step. What
  // the client sends in Replicate waits for the next step.
  void Step() {
    engine::FrameLoop().RunFrame(nullptr);
    client.Pump();
    client.Replicate();
  }

  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
  std::unique_ptr<CInProcessTransport> clientLink;
  CNetSession client;
};

TEST_F(NetTimeSessionTest, TheClientProbesTheServerAndKnowsWhenItFallsSilent) {
  engine::FrameLoop().SetStep(0.05);
  // Thirty steps of 0.05 make 1.5 seconds, enough for a probe sent about every second to be
  // answered.
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_GE(client.Time().GetSampleCount(), 1u) << "a probe about every second";
  EXPECT_GT(client.GetNetworkTime(), 0.0) << "a probe's answer comes a frame later at the soonest";
  EXPECT_LT(client.Time().GetCompensationTime(), 0.2f) << "one clock in one process";
  EXPECT_TRUE(client.HasServerRespondedRecently());
  EXPECT_EQ(server().GetNetworkTime(), 0.0);
  EXPECT_FALSE(server().HasServerRespondedRecently()) << "only a client waits for a server";
  EXPECT_EQ(server().GetConnectionValue(), 0);
  EXPECT_EQ(client.GetDroppedCount(), 0u);

  EXPECT_LE(client.GetConnectionValue(), 1000) << "the server's keep-alives come every second";

  // The server stops sending; the clock runs on until the answer is stale.
  server().DetachFromFrameLoop();
  int steps = 0;
  // The cap of 100 steps, 5 seconds, ends the loop even if silence is never noticed.
  while (client.HasServerRespondedRecently() && steps < 100) {
    Step();
    ++steps;
  }
  // The last keep-alive may already be a second old, which leaves 0.5 of the 1.5 seconds, or 10
  // steps.
  EXPECT_GE(steps, 10) << "at least half a second of silence goes unnoticed";
  EXPECT_GT(client.GetConnectionValue(), 1500);
  // The value is in milliseconds and grows by 50 a step, so the first one past 1500 is at most
  // 1550.
  EXPECT_LE(client.GetConnectionValue(), 1550) << "stale from the first step past 1.5 s";
  Step();
  EXPECT_NEAR(client.GetConnectionValue(), 1550, 51);
}

TEST_F(NetTimeSessionTest, AClientsForgedAnswerOrMalformedProbeChangesNothing) {
  engine::FrameLoop().SetStep(0.05);
  Step();
  const uint64_t dropped = server().GetDroppedCount();
  // An answer sent to the server, and a probe cut short.
  uint8_t answer[17] = {13};
  const double when = 1.0;
  std::memcpy(answer + 1, &when, sizeof(when));
  std::memcpy(answer + 9, &when, sizeof(when));
  ASSERT_TRUE(clientLink->Send(1, answer, sizeof(answer)));
  const uint8_t shortProbe[4] = {12, 0, 0, 0};
  ASSERT_TRUE(clientLink->Send(1, shortProbe, sizeof(shortProbe)));
  Step();
  EXPECT_EQ(server().GetDroppedCount(), dropped + 2);
  EXPECT_EQ(server().Time().GetSampleCount(), 0u);
}

}  // namespace
}  // namespace engine_test
