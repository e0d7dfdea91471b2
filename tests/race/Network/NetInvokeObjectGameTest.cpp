// Invoke objects of the level on the booted race server and a client that
// loaded the same level file.

#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Network/Framework/NetInvokeObject.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {

namespace {

// Boots the race server and one joined client on a level extended by two scripted objects, then
// compares the run counts of the server's objects with those of the client's copies. SetUp has to
// set the level text and the load flag before BootQuarry, and Find looks up the same names on
// either machine's level.
class NetInvokeObjectGameTest : public NetFrameworkGameFixture {
 protected:
  void SetUp() override {
    NetFrameworkGameFixture::SetUp();
    clientsLoadLevelFile = true;
    // OnceGate leaves m_IsOneTimeInvokeObject alone and Bell sets it to 0, so the test relies on
    // one-time being the default: two invokes give 1 run and 2 runs.
    extraLevelObjects =
        "!bool(s, i)\n"
        "object(\"NetInvokeObject\", \"OnceGate\") {\n}\n"
        "object(\"NetInvokeObject\", \"Bell\") {\n  bool(\"m_IsOneTimeInvokeObject\", 0)\n}\n";
  }
  NetInvokeObject* Find(IGSObject* level, const char* name) {
    // A null level or an object of another type comes out as null, which the tests catch with
    // ASSERT_TRUE before any use.
    auto* typed = dynamic_cast<ILevel*>(level);
    return typed ? dynamic_cast<NetInvokeObject*>(typed->GetObjectByName(name)) : nullptr;
  }
};

TEST_F(NetInvokeObjectGameTest, OneTimeRunsOnceOnEveryMachineAndRepeatableOnEveryInvoke) {
  ASSERT_NE(BootQuarry(), nullptr);
  Client& client = Join();
  NetInvokeObject* gate = Find(ServerLevel(), "OnceGate");
  NetInvokeObject* bell = Find(ServerLevel(), "Bell");
  ASSERT_TRUE(gate && bell);
  NetInvokeObject* gateCopy = Find(client.level, "OnceGate");
  NetInvokeObject* bellCopy = Find(client.level, "Bell");
  ASSERT_TRUE(gateCopy && bellCopy);
  Frames(3);

  gate->Invoke();
  gate->Invoke();
  bell->Invoke();
  bell->Invoke();
  Frames(5);
  EXPECT_EQ(gate->GetRuns(), 1);
  EXPECT_EQ(gateCopy->GetRuns(), 1) << "the client learns of the one invoke from the replicated flag";
  EXPECT_TRUE(gateCopy->WasPerformed());
  EXPECT_EQ(bell->GetRuns(), 2);
  EXPECT_EQ(bellCopy->GetRuns(), 2) << "each invoke of a repeatable object reaches the client";

  // A client's own copy never decides: only the server's invoke counts.
  On(client, [&] {
    bellCopy->Invoke();
    gateCopy->Invoke();
  });
  // These frames give a wrongly forwarded client invoke time to reach the server before the counts
  // are read again.
  Frames(5);
  EXPECT_EQ(bell->GetRuns(), 2);
  EXPECT_EQ(bellCopy->GetRuns(), 2);
}

}  // namespace
}  // namespace kelvo_test
