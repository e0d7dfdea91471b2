// The explosive of the events games on the booted race server and a client
// that loaded the same level file.

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Network/Framework/NetEventsExplodingObject.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {

namespace {

class NetEventsExplodingObjectGameTest : public NetFrameworkGameFixture {
 protected:
  void SetUp() override {
    NetFrameworkGameFixture::SetUp();
    WriteDataFile("Data/Fx/Net/EventsObjectProgress.fx", "// progress\n");
    clientsLoadLevelFile = true;
    extraLevelObjects = "object(\"NetEventsExplodingObject\", \"BankCharge\") {\n  position([10, 0, 50])\n"
                        "  float(\"m_ExplosionDelay\", 3)\n  float(\"m_ExecuteUnplantTime\", 4)\n}\n";
  }
  static NetEventsExplodingObject* Find(IGSObject* level) {
    auto* typed = dynamic_cast<ILevel*>(level);
    return typed ? dynamic_cast<NetEventsExplodingObject*>(typed->GetObjectByName("BankCharge")) : nullptr;
  }
};

TEST_F(NetEventsExplodingObjectGameTest, APlantCountsDownAndExplodesOnBothMachinesAndADefuseStopsIt) {
  ASSERT_NE(BootQuarry(), nullptr);
  Client& client = Join();
  NetEventsExplodingObject* charge = Find(ServerLevel());
  NetEventsExplodingObject* copy = Find(client.level);
  ASSERT_TRUE(charge && copy);
  Frames(3);
  ASSERT_TRUE(charge->IsIdle());
  const float plantTime = charge->m_ExecuteProgressTime;

  // Planted, then defused before it blows: idle again, with the plant's use time back.
  charge->RunOnExecute(nullptr);
  EXPECT_TRUE(charge->IsCounting());
  EXPECT_EQ(charge->m_ExecuteProgressTime, 4.0f) << "defusing takes the longer time";
  Seconds(1.0);
  EXPECT_TRUE(copy->IsCounting()) << "the client sees the fuse burn";
  EXPECT_LT(copy->m_TimeToExplosion, 3.0f);
  charge->RunOnExecute(nullptr);
  EXPECT_TRUE(charge->IsIdle());
  EXPECT_EQ(charge->m_ExecuteProgressTime, plantTime);
  Seconds(4.0);
  EXPECT_FALSE(charge->HasExploded());
  EXPECT_FALSE(copy->HasExploded());
  EXPECT_TRUE(copy->IsIdle());

  // A client's own copy decides nothing.
  On(client, [&] { copy->RunOnExecute(nullptr); });
  Frames(3);
  EXPECT_TRUE(charge->IsIdle());

  // Planted and left: it explodes on both, and gone it cannot be used.
  charge->RunOnExecute(nullptr);
  RunUntil([&] { return charge->HasExploded() && copy->HasExploded(); }, 60 * 8);
  EXPECT_TRUE(charge->HasExploded());
  EXPECT_TRUE(copy->HasExploded()) << "the client's copy blew up when the replicated time crossed 0";
  EXPECT_FALSE(charge->CanBeUsedBy(nullptr));
  Frames(5);
  EXPECT_FALSE(copy->m_Visible) << "the server hid it for everybody";
}

}  // namespace
}  // namespace kelvo_test
