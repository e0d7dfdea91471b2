// The blast by the livery stable, as a run of the Frontier shows it: the
// hostler stands unhurt before the level's script sets it off, and after it
// lies dead with what he carried lying beside him as objects of their own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/sound_layer.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_stable_blast_test {
namespace {

class FrontierStableBlastGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    ASSERT_NE(BootWithLevel("Frontier"), nullptr);
  }
  static std::string Line(const char* className, const char* name) {
    const CRTTI* record = engine::rtti::FindClassByName(className);
    std::istringstream in(engine::world::DumpObjects(*engine::world::RunningLevel(), {record}));
    const std::string key = std::string(className) + " \"" + name + "\"";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) return line;
    return "";
  }
  static IGSObject* Find(const char* name) { return engine::world::RunningLevel()->GetObjectByName(name); }
};

TEST_F(FrontierStableBlastGameTest, TheHostlerStandsUnhurtThenDiesOfTheBlastAndHisBoxesLieBesideHim) {
  // The frames a run counts, as "-dump-world-at 300,900" reads them.
  ASSERT_LT(engine::FrameLoop().GetFrameCount(), 300u);
  Frames(static_cast<int>(300 - engine::FrameLoop().GetFrameCount()));
  std::string hostler = Line("NewAI", "Hostler");
  ASSERT_FALSE(hostler.empty());
  EXPECT_NE(hostler.find(" calm health=100.0 controller AIController"), std::string::npos) << hostler;
  EXPECT_EQ(hostler.find(" dead"), std::string::npos) << hostler;
  EXPECT_EQ(hostler.find(" lasthit="), std::string::npos) << hostler;
  auto* box = dynamic_cast<InvObject*>(Find("HostlerCartridges"));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsRenderingEnabled()) << "carried out of sight";
  EXPECT_TRUE(box->HasHolder()) << "in his pocket";
  // On the level's difficulty each box came with half its rounds, and the
  // second was poured into the first as he took them.
  EXPECT_EQ(Find("HostlerShells"), nullptr);
  EXPECT_NE(Line("Ammo", "HostlerCartridges").find(" ammo=100/100"), std::string::npos);
  EXPECT_NE(hostler.find(" ammo=100 in 1 boxes scream=none"), std::string::npos) << hostler;

  Frames(600);
  hostler = Line("NewAI", "Hostler");
  EXPECT_NE(hostler.find(" health=0.0 dead"), std::string::npos) << hostler;
  EXPECT_NE(hostler.find(" source=StableBlast"), std::string::npos) << hostler;
  EXPECT_NE(hostler.find(" dropped 1 items"), std::string::npos) << hostler;
  // His death cry, the townsman's recording, spoken from his head and heard by the sound layer.
  EXPECT_NE(hostler.find(" scream=death"), std::string::npos) << hostler;
  auto* body = dynamic_cast<NewAI*>(Find("Hostler"));
  ASSERT_NE(body, nullptr);
  auto* body0 = dynamic_cast<NewAI*>(Find("Hostler"));
  ASSERT_NE(body0, nullptr);
  EXPECT_EQ(body0->GetLastSpeech().boneName, "Bip01 head");
  EXPECT_EQ(body0->GetLastSpeech().speechFile, "Sounds/AI/man_death_00.wav");
  bool heard = false;
  for (const std::string& entry : engine::Sound().GetLog())
    if (entry.find("Sounds/AI/man_death_00.wav") != std::string::npos) heard = true;
  EXPECT_TRUE(heard) << "the sound layer kept the death cry";
  for (const char* name : {"HostlerCartridges"}) {
    auto* item = dynamic_cast<InvObject*>(Find(name));
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(item->IsRenderingEnabled()) << name;
    EXPECT_FALSE(item->HasHolder()) << name;
    EXPECT_LT(vec3::DistanceXZ(item->GetWorldPosition(), body->GetWorldPosition()), 200.0f) << name;
    const std::string line = Line("Ammo", name);
    EXPECT_NE(line.find(" parent=- "), std::string::npos) << line;
  }
  EXPECT_TRUE(body->aItems.empty()) << "what he dropped is his no more";
  // The stable hand on his street is out of the blast's reach.
  EXPECT_EQ(Line("NewAI", "StableHand").find(" dead"), std::string::npos);
}

}  // namespace
}  // namespace frontier_stable_blast_test
