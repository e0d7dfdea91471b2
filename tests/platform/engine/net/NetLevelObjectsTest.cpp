// Level-file objects of a class marked for the network take the same id on
// every peer from their place in the file, server and client alike; other
// objects of the file take none.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/core/process_binding.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "tests/platform/engine/FrameTestClasses.h"

namespace engine_test {
namespace {

class SharedProbe : public IGSObject {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIObject* CreateSharedProbe() { return new SharedProbe; }
CRTTI SharedProbe::s_RTTI("SharedProbe", 0x2F1F7, nullptr, nullptr, IGSObject::GetNativeClass(), nullptr, false, false,
                          static_cast<int>(sizeof(SharedProbe)), &CreateSharedProbe);

const std::wstring kLevel =
    L"!object(s, s)\n"
    L"object(\"Recorder\", \"Plain\")\n"
    L"object(\"SharedProbe\", \"A\")\n"
    L"object(\"Recorder\", \"Plain2\")\n"
    L"object(\"SharedProbe\", \"B\")\n";

class NetLevelObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    SharedProbe::s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag);
  }
  void TearDown() override { engine::ResetEngine(); }
  // The ids of the file's objects as this process's session gave them.
  static std::vector<int> LoadAndReadIds() {
    ILevel* level = engine::LoadLevelFromText("RecorderLevel", kLevel.c_str(), kLevel.size(), "shared.lvl");
    if (!level) return {};
    std::vector<int> ids;
    for (const char* name : {"Plain", "A", "Plain2", "B"}) ids.push_back(level->GetObjectByName(name)->GetNetID());
    EXPECT_EQ(engine::Network().FindObjectByNetID(ids[3]), level->GetObjectByName("B"));
    engine::UnloadLevel(level);
    return ids;
  }
};

TEST_F(NetLevelObjectsTest, MarkedObjectsTakeTheSameIdsOnTheServerAndOnAClientAndOthersNone) {
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink = network.Listen("server");
  std::unique_ptr<CInProcessTransport> clientLink = network.Connect("server");
  ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
  const std::vector<int> onServer = LoadAndReadIds();
  const std::vector<int> expected = {0, CNetSession::kLevelNetIdBase, 0, CNetSession::kLevelNetIdBase + 1};
  EXPECT_EQ(onServer, expected);
  // The same file loaded again takes the same ids.
  EXPECT_EQ(LoadAndReadIds(), expected);
  engine::Network().Stop();

  CNetSession server;
  ASSERT_TRUE(server.StartServer(serverLink.get()));
  ASSERT_TRUE(engine::Network().StartClient(clientLink.get()));
  EXPECT_EQ(LoadAndReadIds(), expected);
  engine::Network().Stop();
}

TEST_F(NetLevelObjectsTest, OfflineNoObjectOfTheFileTakesAnId) {
  ILevel* level = engine::LoadLevelFromText("RecorderLevel", kLevel.c_str(), kLevel.size(), "offline.lvl");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetObjectByName("A")->GetNetID(), 0);
  engine::UnloadLevel(level);
}

}  // namespace
}  // namespace engine_test
