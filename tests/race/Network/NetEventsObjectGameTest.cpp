// Events objects on the booted race server and its clients.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/Framework/NetEventsObject.h"
#include "platform/engine/level/level_module_services.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {

namespace {

using NetEventsObjectGameTest = NetFrameworkGameFixture;

TEST_F(NetEventsObjectGameTest, EventsObjectsShareOneProgressTemplateWhileAnyLives) {
  WriteDataFile("Data/Fx/Net/EventsObjectProgress.fx", "// progress\n");
  extraLevelObjects = "object(\"NetEventsObject\", \"EventsA\") {\n}\nobject(\"NetEventsObject\", \"EventsB\") {\n}\n"
                      "object(\"NetEventsObject\", \"EventsC\") {\n}\n";
  ASSERT_NE(BootQuarry(), nullptr);
  std::vector<NetEventsObject*> objects = ObjectsOn<NetEventsObject>(ServerLevel());
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(CountRequests(NetEventsObject::kProgressEffect), 1);
  const int shared = engine::FXManager().FindTemplateHandle(NetEventsObject::kProgressEffect);
  EXPECT_NE(shared, 0);
  for (size_t i = 0; i < objects.size(); ++i) {
    engine::ObjectManager().DeleteObject(objects[i]);
    EXPECT_EQ(engine::FXManager().FindTemplateHandle(NetEventsObject::kProgressEffect) != 0, i + 1 < objects.size());
  }
  EXPECT_EQ(engine::FXManager().FindTemplateHandle(NetEventsObject::kProgressEffect), 0);
  ASSERT_NE(ServerLevel()->CreateObject(&NetEventsObject::s_RTTI, true, "EventsD"), nullptr);
  EXPECT_EQ(CountRequests(NetEventsObject::kProgressEffect), 2) << "the fourth loads it again";
}

TEST_F(NetEventsObjectGameTest, TheLevelsPrecacheNamesTheProgressEffectForEachEventsObject) {
  auto countIn = [](const std::vector<std::string>& list) {
    return std::count(list.begin(), list.end(), std::string(NetEventsObject::kProgressEffect));
  };
  ASSERT_NE(BootQuarry(), nullptr);
  std::vector<std::string> without;
  ServerLevel()->GetResourcesUsed(without);
  EXPECT_EQ(countIn(without), 0) << "a level without events objects does not load it";
  TearDown();
  SetUp();
  extraLevelObjects = "object(\"NetEventsObject\", \"EventsA\") {\n}\nobject(\"NetEventsObject\", \"EventsB\") {\n}\n";
  ASSERT_NE(BootQuarry(), nullptr);
  EXPECT_EQ(countIn(engine::LevelServices().lastPrecacheResources), 2) << "the engine's precache of the level";
}

TEST_F(NetEventsObjectGameTest, TheProgressFlagMakesExactlyOneEffectAndItsEndRemovesIt) {
  WriteDataFile("Data/Fx/Net/EventsObjectProgress.fx", "// progress\n");
  extraLevelObjects = "object(\"NetEventsObject\", \"EventsA\") {\n  position([10, 0, 50])\n}\n";
  ASSERT_NE(BootQuarry(), nullptr);
  auto* events = dynamic_cast<NetEventsObject*>(ServerLevel()->GetObjectByName("EventsA"));
  ASSERT_NE(events, nullptr);
  const int shared = engine::FXManager().FindTemplateHandle(NetEventsObject::kProgressEffect);
  EXPECT_EQ(engine::FXManager().CountInstancesOf(shared), 0);
  events->SetShowProgress(true);
  Frames(10);
  EXPECT_EQ(engine::FXManager().CountInstancesOf(shared), 1);
  const IFXManager::SAttached* effect = engine::FXManager().FindAttached(events->GetProgressInstance());
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->position, events->GetWorldPosition());
  events->SetShowProgress(false);
  Frames(1);
  EXPECT_EQ(engine::FXManager().CountInstancesOf(shared), 0);
  EXPECT_EQ(events->GetProgressInstance(), 0);
}

// Made by the server while the game runs, as the events mode does; the
// client's copy starts from the class's own data, which says visible.
TEST_F(NetEventsObjectGameTest, AClientFollowsTheServersVisibilityAgainstItsOwnData) {
  WriteDataFile("Data/Fx/Net/EventsObjectProgress.fx", "// progress\n");
  ASSERT_NE(BootQuarry(), nullptr);
  Client& client = Join();
  auto* events = dynamic_cast<NetEventsObject*>(ServerLevel()->CreateObjectNet(&NetEventsObject::s_RTTI, 0, "Events"));
  ASSERT_NE(events, nullptr);
  Frames(3);
  NetEventsObject* copy = nullptr;
  On(client, [&] {
    std::vector<NetEventsObject*> found = ObjectsOn<NetEventsObject>(client.level);
    if (!found.empty()) copy = found.front();
  });
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->m_Visible);
  events->Disappear(nullptr);
  Frames(3);
  EXPECT_FALSE(copy->m_Visible);
  EXPECT_FALSE(copy->IsRenderingEnabled());
  events->Appear(nullptr);
  Frames(3);
  EXPECT_TRUE(copy->m_Visible);
  EXPECT_TRUE(copy->IsRenderingEnabled());
}

}  // namespace
}  // namespace kelvo_test
