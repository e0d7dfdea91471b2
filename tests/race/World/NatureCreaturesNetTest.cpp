// The nature's creatures in a network game: each machine runs its own
// butterflies, fish and spiders, so they stay out of the level's actor lists
// there, while every other actor still joins them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "tests/race/Game/KelvoGameFixture.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace nature_net_test {
namespace {

// A level that keeps the actor lists the plain level leaves empty.
class NcLevel : public Level {
 public:
  static CRTTIGameScript<NcLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void RegisterActor(IGSObject* actor) override { heard.push_back(std::string("+") + actor->GetName()); }
  void UnregisterActor(IGSObject* actor) override { heard.push_back(std::string("-") + actor->GetName()); }
  std::vector<std::string> heard;
};
CRTTIGameScript<NcLevel> NcLevel::s_RTTI("NcTestLevel", 0x2E9C1, &NoRTTIFields, &Level::s_RTTI);

class NatureCreaturesNetTest : public kelvo_test::KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    created = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->Initialize("--wd -frames 2", 1, nullptr, 0, 0), 0);
    level = dynamic_cast<NcLevel*>(engine::LoadLevel("NcTestLevel", ZX_TEST_DATA_DIR "/levels/world.lvl"));
    ASSERT_NE(level, nullptr);
  }
  void TearDown() override {
    engine::Network().Stop();
    UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  // Each class's object made and deleted again in the level.
  void MakeAndDelete(const std::vector<const char*>& classes) {
    for (const char* name : classes) {
      CRTTI* record = FindGameClass(name);
      ASSERT_NE(record, nullptr) << name;
      IGSObject* object = level->CreateObject(record, true, name);
      ASSERT_NE(object, nullptr) << name;
      // As the level's load tells an object of its file.
      object->OnPostCreate();
      engine::ObjectManager().DeleteObject(object);
    }
  }
  IGame* created = nullptr;
  NcLevel* level = nullptr;
};

const std::vector<const char*> kCreatures = {"TreeBeetle", "FlyingBug", "JumpingFish"};

TEST_F(NatureCreaturesNetTest, ANetworkGameKeepsTheNaturesCreaturesOffTheLevelsActorListsAndOnlyThem) {
  MakeAndDelete(kCreatures);
  EXPECT_EQ(level->heard, (std::vector<std::string>{"+TreeBeetle", "-TreeBeetle", "+FlyingBug", "-FlyingBug",
                                                    "+JumpingFish", "-JumpingFish"}))
      << "a single-player level lists them as any actor";

  level->heard.clear();
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> server = network.Listen("server");
  std::unique_ptr<CInProcessTransport> link = network.Connect("server");
  ASSERT_TRUE(engine::Network().StartClient(link.get()));
  ASSERT_TRUE(g_pGame->IsNetGame());
  MakeAndDelete(kCreatures);
  EXPECT_TRUE(level->heard.empty()) << level->heard.front();
  MakeAndDelete({"ActorSinglePhysics"});
  EXPECT_EQ(level->heard, (std::vector<std::string>{"+ActorSinglePhysics", "-ActorSinglePhysics"}))
      << "every other actor still joins the lists";
}

}  // namespace
}  // namespace nature_net_test
