// What holds the player's quad when the game is saved holds it again once
// the save is loaded by a new program, which makes the race's quad afresh
// under another id: the brains' enemies, the guns' marks and the street
// chaser's chase, which his data keeps by the bare id.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonController.h"
#include "platform/engine/core/object_manager.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_quad_refs_test {
namespace {

using frontier_test::FrontierGameFixture;

class FrontierQuadRefsGameTest : public FrontierGameFixture {
 protected:
  static IGSObject* Quad() { return Find<IGSObject>("PlayerQuad"); }
  // Each holder's reference of that kind, by "holder kind".
  static std::map<std::string, IGSObject*> Refs() {
    std::map<std::string, IGSObject*> refs;
    for (IGSObject* object : engine::world::RunningLevel()->GetObjects()) {
      const std::string name = object->GetName();
      if (auto* brain = dynamic_cast<AIController*>(object)) refs[name + " enemy"] = brain->GetActiveEnemy();
      if (auto* gun = dynamic_cast<CannonController*>(object)) refs[name + " target"] = dynamic_cast<IGSObject*>(gun->GetTarget());
      if (auto* body = dynamic_cast<NewAI*>(object); body && body->GetAIData()) {
        refs[name + " chase"] = body->GetAIData()->ChaseTarget;
      }
    }
    return refs;
  }
};

TEST_F(FrontierQuadRefsGameTest, EveryReferenceToTheQuadSavedOnTheLapNamesTheNewProgramsQuad) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier();
  Frames(60 * 60);
  IGSObject* quad = Quad();
  ASSERT_NE(quad, nullptr);
  const int savedId = quad->GetID();
  std::vector<std::string> holders;
  for (const auto& [holder, ref] : Refs()) {
    if (ref == quad) holders.push_back(holder);
  }
  // The lap's riders, the gunships, the hare and the chaser all have it by now.
  for (const char* expected : {"RiverChaser chase", "Controller_of_Storekeeper enemy", "Controller_of_TrailHare enemy",
                               "Controller_of_Gunship enemy", "Controller_of_HillGunship enemy"}) {
    EXPECT_NE(std::find(holders.begin(), holders.end(), expected), holders.end()) << expected;
  }
  const std::vector<uint8_t> bytes = SaveToBytes("quad_refs");
  ASSERT_FALSE(bytes.empty());

  ASSERT_TRUE(LoadInFreshGame("quad_refs", bytes));
  ASSERT_NE(Quad(), nullptr);
  // The case in point: the new program's quad is not under its saved id.
  ASSERT_NE(Quad()->GetID(), savedId);
  std::map<std::string, IGSObject*> loaded = Refs();
  for (const std::string& holder : holders) {
    IGSObject* ref = loaded[holder];
    EXPECT_EQ(ref, Quad()) << holder << " holds " << (ref ? ref->GetName() : "nothing");
  }
}

}  // namespace
}  // namespace frontier_quad_refs_test
